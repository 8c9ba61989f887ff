// The smallest drawable thing a level draws: an alpha, the visibility bits
// the level writes each frame and the fade switches. Level instances and the
// distant lots' light-weight instances both build on it.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"

class ELevelDrawData;
class E3DWindow;
struct InstanceData;

class EBaseInstance
{
public:
    enum VisibilityBits : unsigned char
    {
        kNotVisible = 0x1,
        kFadeToMinimum = 0x2,
        kFadeOut = 0x4,
    };

    EBaseInstance() = default;
    EBaseInstance(const EBaseInstance&) = default;
    EBaseInstance& operator=(const EBaseInstance&) = default;

    virtual ~EBaseInstance() = default;
    virtual void DrawShadow(ELevelDrawData& data) = 0;
    virtual void DrawWithShadow(ELevelDrawData&, EMat4&, float) {}
    virtual int VisibilityTest(E3DWindow& window) = 0;
    virtual const EBound3& GetBounds() const = 0;
    virtual void GetBoundSphere(EBoundSphere&) {}
    virtual unsigned int GetInstanceFlags() { return 0; }
    virtual InstanceData* GetInstanceData() { return nullptr; }
    virtual float GetInstAlpha() const { return m_alpha; }
    // The instance whose own alpha GetInstAlpha answers: this one, unless it
    // fades with another. Found once, it spares a cull the search for each
    // read of the alpha.
    virtual const EBaseInstance* GetAlphaSource() const { return this; }
    float GetOwnAlpha() const { return m_alpha; }

    // Kept within 0..1.
    void SetInstAlpha(float alpha) { m_alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha; }
    unsigned char GetVisibility() const { return m_visibility; }
    void SetVisibility(unsigned char bits) { m_visibility = bits; }
    void ShouldFrontPlaneFade(bool fade) { m_frontPlaneFade = fade; }
    bool ShouldFrontPlaneFade() const { return m_frontPlaneFade; }
    void ShouldInterestFade(bool fade) { m_interestFade = fade; }
    bool ShouldInterestFade() const { return m_interestFade; }
    void SetVisibilityTested(bool tested) { m_visibilityTested = tested; }
    bool IsVisibilityTested() const { return m_visibilityTested; }

protected:
    float m_alpha = 0.0f;
    unsigned char m_visibility = 0;
    bool m_frontPlaneFade = true;
    bool m_interestFade = true;
    bool m_visibilityTested = true;
};
