/*
 * Runs full-screen effects that fade in and out, and owns one of each through a manager. Enable
 * starts a fade and resets the ramp clock; each Update then advances the clock, recomputes the
 * current settings while ramping, draws if running, and last moves the state on. Every state
 * change passes through SetEffectState, whose hook lets an effect record where its fade begins.
 * Fades blend from that recorded start, not from a fixed value, so reversing one halfway causes no
 * jump in the blended settings.
 */
#include "render/effects/FrameEffects.h"

#include <cmath>

MotionBlurSettings& MotionBlurSettings::operator=(const MotionBlurSettings& other)
{
    // Copies field by field, so a field added to the struct must be added here too or assignment
    // will leave it behind.
    colorOffset = other.colorOffset;
    previousFrameBlendAmount = other.previousFrameBlendAmount;
    downSampleLevel = other.downSampleLevel;
    return *this;
}

BloomSettings& BloomSettings::operator=(const BloomSettings& other)
{
    frameAmp = other.frameAmp;
    bloomThreshold = other.bloomThreshold;
    bloomAmp = other.bloomAmp;
    bloomFrameBlends00 = other.bloomFrameBlends00;
    bloomFrameBlends01 = other.bloomFrameBlends01;
    bloomFrameBlends10 = other.bloomFrameBlends10;
    bloomFrameBlends11 = other.bloomFrameBlends11;
    bloomFrameBlends20 = other.bloomFrameBlends20;
    bloomFrameBlends21 = other.bloomFrameBlends21;
    bloomFrameBlends30 = other.bloomFrameBlends30;
    bloomFrameBlends31 = other.bloomFrameBlends31;
    return *this;
}

DepthOfFieldSettings& DepthOfFieldSettings::operator=(const DepthOfFieldSettings& other)
{
    downSampleLevel = other.downSampleLevel;
    tintR = other.tintR;
    tintG = other.tintG;
    tintB = other.tintB;
    blurFactor = other.blurFactor;
    return *this;
}

float InterpolateLinear(float from, float to, float t0, float t1, float t)
{
    // The order matters: a span under 0.001 returns the end value before anything divides by it,
    // so a zero-length fade lands at once. Times outside the span are held at the ends. Going from
    // 2 to 6 over 0 to 4, t = 1 gives 2 + 4 * 1 / 4 = 3.
    if (std::fabs(t1 - t0) < 0.001f || t > t1 - 0.001f)
        return to;
    if (t < t0 + 0.001f)
        return from;
    return from + (to - from) * (t - t0) / (t1 - t0);
}

EVec3 InterpolateLinear(const EVec3& from, const EVec3& to, float t0, float t1, float t)
{
    return {InterpolateLinear(from.x, to.x, t0, t1, t), InterpolateLinear(from.y, to.y, t0, t1, t),
            InterpolateLinear(from.z, to.z, t0, t1, t)};
}

FrameEffect::~FrameEffect() = default;

bool FrameEffect::EffectIsFinishedFadingIn(float t) const
{
    return t >= mFadeInTime;
}

bool FrameEffect::EffectIsFinishedFadingOut(float t) const
{
    return t >= mFadeOutTime;
}

void FrameEffect::Enable(bool on)
{
    // Switching off what is off starts no fade.
    if (!on && mState == kEffectOff)
        return;
    // Enabling an effect that is already on or fading starts a new fade in, with the full fade
    // time ahead of it.
    SetEffectState(on ? kEffectFadingIn : kEffectFadingOut);
    mRampTime = 0.0f;
}

void FrameEffect::SetEffectState(EffectState state)
{
    // The state is stored before the hook runs, so an override that reads mState sees the new
    // value.
    mState = state;
    EffectStateChanged(state);
}

void FrameEffect::Update(float dt, ERC* rc)
{
    mRampTime += dt;
    // Parameters are computed before the state moves on, so the update that passes the end still
    // writes the final values. With a fade of 1 and steps of 0.4, the clock reads 0.4, 0.8, 1.2,
    // and the third update lands on the target. Changing state first would leave the settings at
    // the 0.8 mark.
    if (IsEffectRamping())
        UpdateTargetParameters(mRampTime);
    if (IsEffectRunning())
        Draw(rc);
    UpdateEffectState();
}

void FrameEffect::UpdateEffectState()
{
    if (mState == kEffectFadingIn && EffectIsFinishedFadingIn(mRampTime))
        SetEffectState(kEffectOn);
    else if (mState == kEffectFadingOut && EffectIsFinishedFadingOut(mRampTime))
        SetEffectState(kEffectOff);
}

void MotionBlur::EffectStateChanged(EffectState state)
{
    // A fade in to 0.8 that is interrupted at 0.4 then fades out from 0.4. The settled states
    // leave mStart alone, as nothing interpolates in them.
    if (state == kEffectFadingIn || state == kEffectFadingOut)
        mStart = mCurrent;
}

void MotionBlur::UpdateTargetParameters(float t)
{
    const float span = FadeTime();
    if (mState == kEffectFadingIn)
    {
        mCurrent.colorOffset = InterpolateLinear(mStart.colorOffset, mTarget.colorOffset, 0.0f, span, t);
        mCurrent.previousFrameBlendAmount =
            InterpolateLinear(mStart.previousFrameBlendAmount, mTarget.previousFrameBlendAmount, 0.0f, span, t);
        mCurrent.downSampleLevel = mTarget.downSampleLevel;
    }
    else if (mState == kEffectFadingOut)
    {
        mCurrent.colorOffset = InterpolateLinear(mStart.colorOffset, 0.0f, 0.0f, span, t);
        mCurrent.previousFrameBlendAmount = InterpolateLinear(mStart.previousFrameBlendAmount, 0.0f, 0.0f, span, t);
        // The level drops to 0 on the first fading update, while the other two settings are still
        // blending down.
        mCurrent.downSampleLevel = 0;
    }
}

void Bloom::EffectStateChanged(EffectState state)
{
    if (state == kEffectFadingIn || state == kEffectFadingOut)
        mStart = mCurrent;
}

void Bloom::UpdateTargetParameters(float t)
{
    const float span = FadeTime();
    if (mState == kEffectFadingIn)
    {
        const float threshold = InterpolateLinear(mStart.bloomThreshold, mTarget.bloomThreshold, 0.0f, span, t);
        // Only the threshold fades; the rest take their target values at once. This copy
        // overwrites the threshold as well, so the blended one is put back after it. From 1 to 0.6
        // over 2, t = 0.5 gives 0.9.
        mCurrent = mTarget;
        mCurrent.bloomThreshold = threshold;
    }
    else if (mState == kEffectFadingOut)
        mCurrent.bloomThreshold = InterpolateLinear(mStart.bloomThreshold, 1.0f, 0.0f, span, t);
}

void DepthOfField::EffectStateChanged(EffectState state)
{
    if (state == kEffectFadingIn || state == kEffectFadingOut)
        mStart = mCurrent;
}

void DepthOfField::UpdateTargetParameters(float t)
{
    const float span = FadeTime();
    const EVec3 start(mStart.tintR, mStart.tintG, mStart.tintB);
    EVec3 tint;
    if (mState == kEffectFadingIn)
    {
        mCurrent.downSampleLevel = mTarget.downSampleLevel;
        tint = InterpolateLinear(start, EVec3(mTarget.tintR, mTarget.tintG, mTarget.tintB), 0.0f, span, t);
        mCurrent.blurFactor = InterpolateLinear(mStart.blurFactor, mTarget.blurFactor, 0.0f, span, t);
    }
    else if (mState == kEffectFadingOut)
    {
        // White is the neutral tint and 0 the absence of blur. downSampleLevel keeps its value
        // throughout the fade out.
        tint = InterpolateLinear(start, EVec3(1.0f, 1.0f, 1.0f), 0.0f, span, t);
        mCurrent.blurFactor = InterpolateLinear(mStart.blurFactor, 0.0f, 0.0f, span, t);
    }
    else
        return;
    mCurrent.tintR = tint.x;
    mCurrent.tintG = tint.y;
    mCurrent.tintB = tint.z;
}

MotionBlurNGC::~MotionBlurNGC() = default;
BloomNGC::~BloomNGC() = default;
DepthOfFieldNGC::~DepthOfFieldNGC() = default;

FrameEffectsManager::~FrameEffectsManager()
{
    Shutdown();
}

void FrameEffectsManager::Init()
{
    // Each effect is created only if absent, so a repeated call keeps the existing ones and their
    // state, and a call after Shutdown builds new ones.
    if (!mpMotionBlur)
        mpMotionBlur = new MotionBlurNGC;
    if (!mpBloom)
        mpBloom = new BloomNGC;
    if (!mpDepthOfField)
        mpDepthOfField = new DepthOfFieldNGC;
}

void FrameEffectsManager::Shutdown()
{
    // Clearing each pointer lets the destructor call this again after an explicit Shutdown, since
    // deleting null does nothing, and lets Init see that the effect is gone.
    delete mpMotionBlur;
    mpMotionBlur = nullptr;
    delete mpBloom;
    mpBloom = nullptr;
    delete mpDepthOfField;
    mpDepthOfField = nullptr;
}
