// A timed fade of a front-end picture: the owner steps it once a frame and
// reads an opacity from 0 to 1. A finished fade shows as a pulse that lasts
// one update, so the owner reacts in the update in which it completes.
#pragma once

class Fader
{
public:
    static constexpr unsigned int kFadingIn = 1;
    static constexpr unsigned int kFadingOut = 2;
    static constexpr unsigned int kFadedIn = 4;
    static constexpr unsigned int kFadedOut = 8;
    static constexpr unsigned int kActive = 16;

    // Active with no fade: cancels one under way. A fade started before
    // this never advances.
    void FadeActivate() { mFlags = kActive; }
    // `seconds` is the fade's length and must be above 0.
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    void FadeUpdate(float dt);

    bool IsFadingIn() const { return (mFlags & kFadingIn) != 0; }
    bool IsFadingOut() const { return (mFlags & kFadingOut) != 0; }
    bool IsFadedIn() const { return (mFlags & kFadedIn) != 0; }
    bool IsFadedOut() const { return (mFlags & kFadedOut) != 0; }
    bool IsActive() const { return (mFlags & kActive) != 0; }
    float GetFadeOpacity() const;
    float GetRemaining() const { return mRemaining; }

private:
    float mDuration = 0.0f;
    float mRate = 0.0f;
    float mRemaining = 0.0f;
    unsigned int mFlags = 0;
};
