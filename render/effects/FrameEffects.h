// The three full-screen frame effects (motion blur, bloom, depth of field):
// each ramps its current settings toward its target while fading in and
// toward its "off" values while fading out. This console draws none of them;
// their settings still follow the game. And the drawing of the last game
// picture behind the home menu.
#pragma once

#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"

#include <cstdint>

// Forward declarations are enough here, because the header uses these four types only through
// pointers and references.
class ERC;
class ENgcRenderStateCache;
struct GXRenderModeObj;
struct GXTexObj;

// The values are separate bits, but the tests in this header compare with ==, so a state must hold
// exactly one of them. A combined value would count as running and never as ramping.
enum EffectState : std::int32_t
{
    kEffectOff = 1,
    kEffectFadingIn = 2,
    kEffectOn = 4,
    kEffectFadingOut = 8,
};

// operator= is written by hand and the copy constructor goes through it, so a new field is copied
// only once operator= handles it too. The bloom and depth of field settings are built the same
// way.
struct MotionBlurSettings
{
    float colorOffset = 0.12f;
    float previousFrameBlendAmount = 0.7f;
    std::int32_t downSampleLevel = 0;
    MotionBlurSettings& operator=(const MotionBlurSettings& other);
    MotionBlurSettings() = default;
    // The default member values are set first and the assignment then overwrites them. A field
    // that operator= did not copy would therefore hold its default, not an undefined value.
    MotionBlurSettings(const MotionBlurSettings& other) { *this = other; }
};

struct BloomSettings
{
    float frameAmp = 1.0f;
    float bloomThreshold = 0.99f;
    float bloomAmp = 0.7f;
    // Four pairs, one for each first digit from 0 to 3. Each pair starts out as 0.5 and 1.0.
    float bloomFrameBlends00 = 0.5f;
    float bloomFrameBlends01 = 1.0f;
    float bloomFrameBlends10 = 0.5f;
    float bloomFrameBlends11 = 1.0f;
    float bloomFrameBlends20 = 0.5f;
    float bloomFrameBlends21 = 1.0f;
    float bloomFrameBlends30 = 0.5f;
    float bloomFrameBlends31 = 1.0f;
    BloomSettings& operator=(const BloomSettings& other);
    BloomSettings() = default;
    BloomSettings(const BloomSettings& other) { *this = other; }
};

struct DepthOfFieldSettings
{
    std::int32_t downSampleLevel = 0;
    float tintR = 0.7f;
    float tintG = 0.7f;
    float tintB = 0.7f;
    float blurFactor = 1.0f;
    DepthOfFieldSettings& operator=(const DepthOfFieldSettings& other);
    DepthOfFieldSettings() = default;
    DepthOfFieldSettings(const DepthOfFieldSettings& other) { *this = other; }
};

// `to` once within 0.001 of the end (or with no span), `from` within 0.001
// of the start, else the straight line between.
float InterpolateLinear(float from, float to, float t0, float t1, float t);
EVec3 InterpolateLinear(const EVec3& from, const EVec3& to, float t0, float t1, float t);

// The base holds the state and the fade times, while the settings live in the derived classes, so
// everything that depends on a settings type goes through the virtual methods. It cannot be
// copied.
class FrameEffect
{
public:
    FrameEffect() = default;
    virtual ~FrameEffect();
    FrameEffect(const FrameEffect&) = delete;
    FrameEffect& operator=(const FrameEffect&) = delete;

    virtual void UpdateTargetParameters(float rampTime) = 0;
    // The per-frame draw while running.
    virtual void Draw(ERC* rc) = 0;
    virtual void EffectStateChanged(EffectState state) = 0;
    // These two have a default answer, unlike the pure virtual methods around them, so a derived
    // effect overrides them only when it ends its fades by another rule.
    virtual bool EffectIsFinishedFadingIn(float t) const;
    virtual bool EffectIsFinishedFadingOut(float t) const;

    void Enable(bool on);
    void SetEffectState(EffectState state);
    void Update(float dt, ERC* rc);
    void UpdateEffectState();
    bool IsEffectRamping() const { return mState == kEffectFadingIn || mState == kEffectFadingOut; }
    // An effect that is fading out still counts as running. Disabling one with a fade therefore
    // does not make this false until the state reaches kEffectOff.
    bool IsEffectRunning() const { return mState != kEffectOff; }

    EffectState GetEffectState() const { return mState; }
    float GetRampTime() const { return mRampTime; }
    float GetFadeInTime() const { return mFadeInTime; }
    float GetFadeOutTime() const { return mFadeOutTime; }
    // The value is stored as given, with no range check. FadeTime() reads it anew on each call, so
    // a change made during a fade-in counts from the next read on.
    void SetFadeInTime(float seconds) { mFadeInTime = seconds; }
    void SetFadeOutTime(float seconds) { mFadeOutTime = seconds; }

protected:
    // The fade time of the fade under way.
    float FadeTime() const { return mState == kEffectFadingIn ? mFadeInTime : mFadeOutTime; }

    // FadeTime() picks this one only while fading in. In the other three states, off and on
    // included, it answers with mFadeOutTime.
    float mFadeInTime = 0.0f;
    float mFadeOutTime = 0.0f;
    float mRampTime = -1.0f;
    EffectState mState = kEffectOff;
};

// Draw stays pure here, so this class cannot be created itself; a platform class has to supply the
// drawing. Bloom and DepthOfField follow the same pattern.
class MotionBlur : public FrameEffect
{
public:
    void UpdateTargetParameters(float rampTime) override;
    void EffectStateChanged(EffectState state) override;
    // Only the target changes. GetCurrent() gives the same values as before until the effect
    // itself next updates them.
    void SetTargetSettings(const MotionBlurSettings& settings) { mTarget = settings; }
    // The three getters return references into the effect, not copies. They show later changes and
    // must not be kept longer than the effect lives.
    const MotionBlurSettings& GetTarget() const { return mTarget; }
    const MotionBlurSettings& GetCurrent() const { return mCurrent; }
    const MotionBlurSettings& GetStart() const { return mStart; }

protected:
    MotionBlurSettings mTarget;
    MotionBlurSettings mCurrent;
    MotionBlurSettings mStart;
};

class Bloom : public FrameEffect
{
public:
    void UpdateTargetParameters(float rampTime) override;
    void EffectStateChanged(EffectState state) override;
    void SetTargetSettings(const BloomSettings& settings) { mTarget = settings; }
    const BloomSettings& GetTarget() const { return mTarget; }
    const BloomSettings& GetCurrent() const { return mCurrent; }
    const BloomSettings& GetStart() const { return mStart; }

protected:
    BloomSettings mTarget;
    BloomSettings mCurrent;
    BloomSettings mStart;
};

class DepthOfField : public FrameEffect
{
public:
    void UpdateTargetParameters(float rampTime) override;
    void EffectStateChanged(EffectState state) override;
    void SetTargetSettings(const DepthOfFieldSettings& settings) { mTarget = settings; }
    const DepthOfFieldSettings& GetTarget() const { return mTarget; }
    const DepthOfFieldSettings& GetCurrent() const { return mCurrent; }
    const DepthOfFieldSettings& GetStart() const { return mStart; }

protected:
    DepthOfFieldSettings mTarget;
    DepthOfFieldSettings mCurrent;
    DepthOfFieldSettings mStart;
};

// The console's classes: this console has no full-screen passes, so they
// draw nothing.
class MotionBlurNGC : public MotionBlur
{
public:
    ~MotionBlurNGC() override;
    // The empty body is what makes the class concrete. The context is not read, so its value does
    // not matter here.
    void Draw(ERC*) override {}
};

class BloomNGC : public Bloom
{
public:
    ~BloomNGC() override;
    void Draw(ERC*) override {}
};

class DepthOfFieldNGC : public DepthOfField
{
public:
    ~DepthOfFieldNGC() override;
    void Draw(ERC*) override {}
};

// Copying is deleted because a copy would hold the same three raw pointers as the first manager.
class FrameEffectsManager
{
public:
    FrameEffectsManager() = default;
    ~FrameEffectsManager();
    FrameEffectsManager(const FrameEffectsManager&) = delete;
    FrameEffectsManager& operator=(const FrameEffectsManager&) = delete;

    void Init();
    void Shutdown();
    // Null in a newly built manager, so code that can run that early has to check the result. The
    // same goes for the other two getters.
    MotionBlur* GetMotionBlur() const { return mpMotionBlur; }
    Bloom* GetBloom() const { return mpBloom; }
    DepthOfField* GetDepthOfField() const { return mpDepthOfField; }

private:
    MotionBlur* mpMotionBlur = nullptr;
    Bloom* mpBloom = nullptr;
    DepthOfField* mpDepthOfField = nullptr;
};

// The previous frame's copy over the whole screen (the home menu's
// background).
void DrawPrevFrameBufferToScreen();
// Overwrites the cached states without saving them; a caller that needs the old ones must save
// them first.
void SetDefaultRenderStates(ENgcRenderStateCache& cache, const GXRenderModeObj& mode);
// A null dst means draw only, with no copy back into memory. The rect is given in fractions of the
// full size, not in pixels.
void CopyBufferToBufferScaled(void* dst, GXTexObj* texture, float vw, float vh, float sw, float sh,
                              const TRect<float>& rect, ENgcRenderStateCache& cache, const EVec2& offset,
                              const EVec2& size);
void CopyEFBToBuffer(void* dst, float sw, float sh, const TRect<float>& rect, const EVec2& offset);
