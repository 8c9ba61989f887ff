#include "game/flow/Fader.h"

void Fader::FadeIn(float seconds)
{
    mDuration = mRemaining = seconds;
    mRate = 1.0f / seconds;
    mFlags = (mFlags & ~(kFadingOut | kFadedIn | kFadedOut)) | kFadingIn;
}

void Fader::FadeOut(float seconds)
{
    mDuration = mRemaining = seconds;
    mRate = 1.0f / seconds;
    mFlags = (mFlags & ~(kFadingIn | kFadedIn | kFadedOut)) | kFadingOut;
}

void Fader::FadeUpdate(float dt)
{
    if (IsActive() && mRemaining != 0.0f)
    {
        mRemaining -= dt;
        if (mRemaining <= 0.0f)
        {
            mRemaining = 0.0f;
            if (IsFadingIn())
                mFlags = (mFlags & ~kFadingIn) | kFadedIn;
            else if (IsFadingOut())
                mFlags = (mFlags & ~kFadingOut) | kFadedOut;
        }
        return;
    }
    // The completion pulse ends here. A fade-in told to an inactive fader
    // keeps its flag and its time; a fade-out's flag goes.
    mFlags &= ~(kFadingOut | kFadedIn | kFadedOut);
}

float Fader::GetFadeOpacity() const
{
    if (IsFadingIn())
        return (mDuration - mRemaining) * mRate;
    if (IsFadingOut())
        return mRemaining * mRate;
    if (IsFadedIn())
        return 1.0f;
    return 0.0f;
}
