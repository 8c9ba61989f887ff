// The game data's legal-notice line, until the UI core holds the game data:
// it fades in on the start screen, stays while the flow wants it and fades
// out, or is removed at once when the player presses start. The frame
// updates it with the frame time and draws it over everything else.
#pragma once

#include <cstdint>

namespace GameStandIns
{

class LegalNoticeOverlay
{
public:
    // The state bits of the line's flags.
    static constexpr std::uint32_t kFadingIn = 1;
    static constexpr std::uint32_t kFadingOut = 2;
    static constexpr std::uint32_t kFadedIn = 4;
    static constexpr std::uint32_t kFadedOut = 8;
    // Seconds fully shown after which the flow may take the line away.
    static constexpr float kUpLongEnough = 5.0f;
    // A long frame (a load) moves the fade no further than this.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    void FadeIn();
    void FadeOut();
    // Gone at once: no fade, no state.
    void Kill();
    bool IsFadingOut() const { return (mFlags & kFadingOut) != 0; }
    bool IsFadedOut() const { return (mFlags & kFadedOut) != 0; }
    bool IsFadedIn() const { return (mFlags & kFadedIn) != 0; }
    bool UpLongEnough() const { return mShownFor > kUpLongEnough; }

    // The frame's seconds; true on the update that ends a fade. The fade in
    // takes half the time the fade out does.
    bool Update(float seconds);

    std::uint32_t GetFlags() const { return mFlags; }
    float GetAlpha() const { return mAlpha; }

private:
    std::uint32_t mFlags = 0;
    float mAlpha = 0.0f;
    // The time fully shown, counted in frame time so that a scripted run
    // takes the line away on the same frame every time.
    float mShownFor = 0.0f;
};

} // namespace GameStandIns
