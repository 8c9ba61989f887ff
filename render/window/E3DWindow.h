// The camera: a window with view, camera and projection matrices, a
// viewport, five frustum planes for culling, and the transforms between
// world and screen.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/EViewport.h"
#include "foundation/math/EBound.h"
#include "render/window/EWindow.h"

class E3DWindow : public EWindow
{
public:
    static constexpr int kPlanes = 5;
    enum Plane
    {
        kLeft = 0,
        kRight = 1,
        kTop = 2,
        kBottom = 3,
        kDepth = 4,
    };
    // Test(EBound3) answers.
    static constexpr int kOutside = 1;
    static constexpr int kNearFade = 2;
    static constexpr int kBehindEye = 4;

    E3DWindow();
    ~E3DWindow() override;

    void Select(ERC* rc) override;
    void InputCoordinatesChanged() override;
    void OutputCoordinatesChanged() override;
    E3DWindow* Get3DWindow() override { return this; }

    void SetProjection(float fovDegrees, float aspect, float nearDist, float farDist);
    void SetOrthoProjection(float left, float right, float bottom, float top, float nearDist, float farDist);
    void SetOrthoProjectionForUIHD(float left, float right, float bottom, float top, float nearDist, float farDist,
                                   float sx, float sy, float sz, float ox, float oy);
    // Plain stores, with nothing recomputed.
    void SetProjection(EMat4& projection) { m_projection = projection; }
    // After SetProjection: the derived matrices and planes follow it.
    void MarkProjectionChanged() { ProjectionMatrixChanged(); }
    void SetNearPlaneDistance(float d) { SetDistances(d, m_fadePlane, m_farPlane); }
    void SetFadePlane(float d) { SetDistances(m_nearPlane, d, m_farPlane); }
    void SetFarPlane(float d) { SetDistances(m_nearPlane, m_fadePlane, d); }
    void SetLookAt(const EMat4& view);
    void SetLookAt(const EVec3& eye, const EVec3& target, const EVec3& up);
    void SetViewport(const TRect<float>& rect);
    void SetFrustumType(signed char type);

    // True when the sphere is outside.
    bool Test(const EBoundSphere& sphere) const;
    // kOutside, or 0 or'ed with kNearFade and kBehindEye.
    int Test(const EBound3& box) const;
    // Names what Test reads (planes, corners, distances): the number moves
    // whenever any of it is worked out again, and no two windows share
    // one. Never 0.
    unsigned long long GetTestStamp() const { return m_testStamp; }
    // A box's answer kept with the stamp and the box it was for: a still
    // camera asks the same of every wall and object each frame.
    struct KeptTest
    {
        unsigned long long stamp = 0;
        EBound3 box;
        int result = 0;
    };
    int Test(const EBound3& box, KeptTest& kept) const
    {
        if (kept.stamp != m_testStamp || std::memcmp(&kept.box, &box, sizeof box) != 0)
            kept = KeptTest{m_testStamp, box, Test(box)};
        return kept.result;
    }
    bool TransformToScreen(const EVec3& world, EVec2& screen) const;
    bool TransformToScreen(const EVec3& world, EVec3& screen, float depthOffset) const;
    bool TransformToWorld(const EVec2& screen, EVec3& direction) const;
    void GetFOVLengths(float* horizontal, float* vertical) const;
    // A point's projection onto the plane of height z along the line from
    // the eye, or, when that line rises less than about 10 degrees, the
    // horizontal direction with z set to z - 1.
    void ProjectToZPlane(EVec3* out, float z, const EVec3& point) const;
    void MakeLineOnPlane(EVec3* out, float z, const EVec3& point) const;
    void Get3DQuadFromScreenTrapAtZ(float z, const float* trapezoid, Quad* quad) const;

    const EMat4& GetLookAt() const { return m_lookAt; }
    const EMat4& GetLookAtPos() const { return m_lookAtPos; }
    const EMat4& GetLookAtDotProjection() const { return m_lookAtDotProjection; }
    const EMat4& GetProjection() const { return m_projection; }
    const EMat4& GetNormalizedProjection() const { return m_normalizedProjection; }
    const EVec3& GetLookPos() const { return m_lookPos; }
    const EVec3& GetLookDir() const { return m_lookDir; }
    float GetFOV() const { return m_fov; }
    float GetAspect() const { return m_aspect; }
    float GetNearPlane() const { return m_nearPlane; }
    float GetFadePlane() const { return m_fadePlane; }
    float GetFarPlane() const { return m_farPlane; }
    const EVec4& GetPlane(int i) const { return m_planes[i]; }
    const EViewport& GetViewport() const { return m_viewport; }
    const EViewport& GetViewportOut() const { return m_viewportOut; }
    const TRect<float>& GetViewportRect() const { return m_viewportRect; }
    const TRect<float>& GetViewportOutRect() const { return m_viewportOutRect; }

protected:
    void ProjectionMatrixChanged();
    void LookAtMatrixChanged();
    void CalcLookAtDotProjection();
    void CalcViewportStructures();
    void CalcViewport();
    void CalcViewportInv();
    void SetPlane(int i, const EVec3& normal);

    EMat4 m_lookAt;
    EMat4 m_lookAtPos;
    EMat4 m_lookAtDotProjection;
    EMat4 m_projection;
    EMat4 m_projectionInv;
    EMat4 m_normalizedProjection;
    TRect<float> m_viewportRect;
    TRect<float> m_viewportOutRect;
    EViewport m_viewport;
    EViewport m_viewportOut;
    EVec3 m_lookPos;
    float m_fov = 0.0f;
    EVec3 m_lookDir{0.0f, 0.0f, -1.0f};
    float m_aspect = 1.0f;
    EVec4 m_planes[kPlanes];
    float m_nearPlane = 0.0f;
    float m_fadePlane = 0.0f;
    float m_farPlane = 0.0f;
    // Per plane and axis: 0 takes the box's minimum, 1 its maximum.
    unsigned char m_planeNearCorner[kPlanes][3] = {};
    unsigned char m_planeFarCorner[kPlanes][3] = {};
    signed char m_frustumType = 1;
    EVec3 m_corners[4];

private:
    // The camera sets its viewport, projection and look-at every frame, and
    // each lands in the inverse and the planes: what they were last worked
    // out from, bit for bit, so the same inputs keep them.
    using StructureInputs = std::array<std::uint32_t, 47>;
    StructureInputs CurrentStructureInputs() const;
    void NewTestStamp();
    // The camera sets them every frame, mostly to what they were.
    void SetDistances(float nearDist, float fadeDist, float farDist);

    StructureInputs m_structureInputs{};
    unsigned long long m_testStamp = 0;
    bool m_structuresKnown = false;
    EMat4 m_invertedProjection;
    bool m_inversionKnown = false;
};
