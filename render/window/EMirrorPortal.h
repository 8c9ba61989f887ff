// A plane mirror in a four-cornered quad of the world. Around the drawing of
// what the mirror reflects, StartRendering turns the window's view into the
// view reflected in the quad's plane and prepares the depth buffer so that
// only pixels inside the quad can be drawn; StopRendering restores the view,
// resets depth and draws the mirror's surface over the quad.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class E3DWindow;
class ERC;
class ERShader;
struct EGEVert;

class EMirrorPortal
{
public:
    static constexpr int kMaxCorners = 4;
    // Beyond this angle from +z the normal is turned onto y instead of z.
    static constexpr float kFlipAngleDegrees = 175.0f;

    EMirrorPortal();
    ~EMirrorPortal();
    EMirrorPortal(const EMirrorPortal&) = delete;
    EMirrorPortal& operator=(const EMirrorPortal&) = delete;

    // The quad always has four corners; more are not kept.
    void SetNumCorners(int count);
    void SetCorner(int index, const EVec3& p);
    void SetProjectionParams(float fov, float nearDist, float farDist);
    // Drops the shader held and takes the resource of the id (which may be
    // missing: then no surface is drawn).
    void SetMirrorShader(unsigned int id);

    // Reflects the window's view and masks the quad; does nothing while
    // rendering, or for a quad whose first three corners span no plane.
    void StartRendering(E3DWindow& window, ERC* rc);
    // Restores the view, resets depth and draws the surface; does nothing
    // unless rendering.
    void StopRendering(E3DWindow& window, ERC* rc);

    // The reflection through the quad's plane; false (leaving the matrix)
    // when the first three corners are collinear.
    bool CalcMirrorMatrix();
    void BuildPortalGeometry();
    void PushPortal(E3DWindow& window);
    void PopPortal(E3DWindow& window);
    void InitRC(ERC* rc);

    bool IsRendering() const { return m_rendering; }
    const EMat4& GetMirrorMatrix() const { return *m_mirrorMatrix; }
    const EMat4& GetSavedLookAt() const { return *m_savedLookAt; }
    const EGEVert* GetVertices() const { return m_vertices; }
    float GetFov() const { return m_fov; }
    // The field of view of the mask projection on the device's screen.
    float GetMaskFov() const;
    ERShader* GetMirrorShader() const { return m_mirrorShader; }

private:
    float m_fov = 45.0f;
    EVec3 m_corners[kMaxCorners];
    EGEVert* m_vertices = nullptr;
    int m_numCorners = kMaxCorners;
    EMat4* m_savedLookAt = nullptr;
    EMat4* m_mirrorMatrix = nullptr;
    ERShader* m_mirrorShader = nullptr;
    float m_nearDist = 0.0001f;
    float m_farDist = 1000.0f;
    bool m_rendering = false;
};
