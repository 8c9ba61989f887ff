/*
 * Moves one alpha value between 0 and 1 under four state bits, at most one set at a time: FadeIn
 * and FadeOut choose the direction, Update does the stepping.
 */
#include "game/standins/LegalNoticeOverlay.h"

#include <algorithm>

namespace GameStandIns
{

namespace
{
constexpr std::uint32_t kStateBits = LegalNoticeOverlay::kFadingIn | LegalNoticeOverlay::kFadingOut |
                                     LegalNoticeOverlay::kFadedIn | LegalNoticeOverlay::kFadedOut;
} // namespace

void LegalNoticeOverlay::FadeIn()
{
    // Alpha is kept, so a fade that interrupts another carries on from the current value.
    mFlags = (mFlags & ~kStateBits) | kFadingIn;
}

void LegalNoticeOverlay::FadeOut()
{
    mFlags = (mFlags & ~kStateBits) | kFadingOut;
}

void LegalNoticeOverlay::Kill()
{
    mAlpha = 0.0f;
    mFlags = 0;
}

bool LegalNoticeOverlay::Update(float seconds)
{
    if (IsFadedIn())
        mShownFor += seconds;
    if ((mFlags & (kFadingIn | kFadingOut)) == 0)
        return false;
    const float step = std::min(seconds, kMaxStep);
    if (mFlags & kFadingIn)
    {
        // A two-second frame is capped to 1/30, adding about 0.067 here instead of 4.
        mAlpha += 2.0f * step;
        if (mAlpha < 1.0f)
            return false;
        mFlags = (mFlags & ~kFadingIn) | kFadedIn;
        mShownFor = 0.0f;
        mAlpha = 1.0f;
        return true;
    }
    mAlpha -= step;
    if (mAlpha >= 0.0f)
        return false;
    mFlags = (mFlags & ~kFadingOut) | kFadedOut;
    mAlpha = 0.0f;
    return true;
}

} // namespace GameStandIns
