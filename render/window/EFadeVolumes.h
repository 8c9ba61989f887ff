// What stands between the camera and the person it follows must not hide
// them. The camera fills these volumes once a frame; the level's draw asks
// them, box by box, whether a piece should fade toward a minimum alpha.
#pragma once

#include "engine/core/ECullPlane.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class EInstance;

// A pyramid from the eye toward the person, cut by five planes and a depth
// test: a box inside it fades.
class PyramidFade
{
public:
    enum InterestFadeType : int
    {
        // The volume is off: every box is outside.
        kInterestFadeOff = 0,
        // Instances the caller flags (those the player can use) are outside.
        kInterestFadeSkipFlagged = 1,
        kInterestFadeOn = 2,
    };

    PyramidFade() = default;

    // The eye and four corners of the far quad around the person.
    void Setup(const EVec3& eye, const EVec3* corners);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void DeriveDepthData();
    // True means: do not fade. `instance` is null or kNotAnInstance for
    // pieces that are no instance.
    bool IsOutsideFadeVolume(EInstance* instance, const EBound3& box, bool flag) const;

    void SetTavPos(const EVec3& pos) { m_interestPos = pos; }
    void SetPointTest(bool on) { m_pointTest = on; }
    void SetAlphaMin(float alpha) { m_alphaMin = alpha; }
    float GetAlphaMin() const { return m_alphaMin; }
    void SetInstantFade(bool on) { m_instantFade = on; }
    bool GetInstantFade() const { return m_instantFade; }
    void SetInterestFade(InterestFadeType type) { m_interestFade = type; }
    InterestFadeType GetInterestFade() const { return m_interestFade; }
    void SetMinFadeHeight(float height) { m_minFadeHeight = height; }
    float GetMinFadeHeight() const { return m_minFadeHeight; }
    void SetExcluded(EInstance* first, EInstance* second)
    {
        m_excluded[0] = first;
        m_excluded[1] = second;
    }
    const ECullPlane& GetPlane(int i) const { return m_planes[i]; }

    // The instance the level passes for pieces that are not instances.
    static EInstance* const kNotAnInstance;

private:
    EInstance* m_excluded[2] = {nullptr, nullptr};
    ECullPlane m_planes[5];
    float m_depthCentre[2] = {0.0f, 0.0f};
    float m_depthOffset[2] = {0.0f, 0.0f};
    float m_depthSign[2] = {0.0f, 0.0f};
    EVec3 m_eye;
    EVec3 m_interestPos;
    std::uint8_t m_depthSelector[2] = {0, 1};
    bool m_enabled = true;
    bool m_pointTest = true;
    float m_minFadeHeight = 0.0f;
    float m_alphaMin = 0.0f;
    bool m_instantFade = false;
    InterestFadeType m_interestFade = kInterestFadeOff;
};

// The segment from the eye to a point just above the person: boxes it
// crosses fade.
class LineFade
{
public:
    LineFade() = default;

    void Setup(const EVec3& start, const EVec3& end);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    bool IsLineIntersected(const EBound3& box) const;
    bool IsInterestPointInside2D(const EBound3& box) const;

    const EVec3& GetInverseDirection() const { return m_inverse; }
    const EVec3& GetInterestPoint() const { return m_interest; }

private:
    EVec3 m_start;
    EVec3 m_end;
    EVec3 m_direction;
    EVec3 m_inverse;
    EVec3 m_interest;
    bool m_enabled = true;
};

// The ceiling fades out as the point of interest rises through a storey.
class HeightFade
{
public:
    HeightFade() = default;

    void Setup(const EVec3& pos, int level);
    void SetCeilingForceInvisible(bool invisible) { m_forceInvisible = invisible; }
    float GetCeilingAlpha() const { return m_forceInvisible ? 0.0f : m_ceilingAlpha; }
    int GetLevel() const { return m_level; }
    float GetHeight() const { return m_height; }

private:
    int m_level = 1;
    float m_height = 0.0f;
    float m_ceilingAlpha = 0.0f;
    bool m_forceInvisible = false;
};

// The plane of the walls' alpha-by-depth pass and its two parameters.
class DepthFade
{
public:
    DepthFade() = default;

    void SetAlphaPlaneParms(const EVec4& plane, float first, float second)
    {
        m_plane = plane;
        m_first = first;
        m_second = second;
        m_flag = false;
    }
    const EVec4& GetPlane() const { return m_plane; }
    float GetFirst() const { return m_first; }
    float GetSecond() const { return m_second; }

private:
    EVec3 m_a;
    EVec3 m_b;
    float m_first = 0.0f;
    float m_second = 0.0f;
    bool m_flag = false;
    EVec4 m_plane;
};

extern PyramidFade g_pyramidFade;
extern LineFade g_lineFade;
extern HeightFade g_heightFade;
extern DepthFade g_depthFade;
