// The start screen's legal-notice line: its fades, the time it counts as
// fully shown, and its removal at once.
#include "game/standins/LegalNoticeOverlay.h"

#include <gtest/gtest.h>

namespace
{

using GameStandIns::LegalNoticeOverlay;

// Updates until the fade ends; the number of the update that ended it, or
// -1 when none did within the limit.
int UpdatesToFinish(LegalNoticeOverlay& line, float seconds, int limit)
{
    for (int update = 1; update <= limit; ++update)
        if (line.Update(seconds))
            return update;
    return -1;
}

TEST(LegalNoticeOverlay, FadesInAtTwiceTheRateItFadesOutWithLongFramesCapped)
{
    LegalNoticeOverlay line;
    EXPECT_FALSE(line.Update(0.1f)) << "nothing moves before the fade-in";
    EXPECT_EQ(line.GetAlpha(), 0.0f);
    line.FadeIn();
    // Frames of 0.1 s count as 1/30 s: up by 1/15 each, in on the 15th.
    EXPECT_FALSE(line.Update(0.1f));
    EXPECT_NEAR(line.GetAlpha(), 1.0f / 15.0f, 1e-6f);
    EXPECT_EQ(UpdatesToFinish(line, 0.1f, 20), 14);
    EXPECT_EQ(line.GetFlags(), LegalNoticeOverlay::kFadedIn);
    EXPECT_EQ(line.GetAlpha(), 1.0f);
    EXPECT_FALSE(line.Update(0.1f)) << "a fade ends once";
    EXPECT_EQ(line.GetAlpha(), 1.0f);

    // Out over 30 frames of 1/30 s, down to nothing, never below.
    line.FadeOut();
    EXPECT_EQ(line.GetFlags(), LegalNoticeOverlay::kFadingOut);
    const int out = UpdatesToFinish(line, 1.0f / 30.0f, 40);
    EXPECT_GE(out, 30);
    EXPECT_LE(out, 31);
    EXPECT_EQ(line.GetFlags(), LegalNoticeOverlay::kFadedOut);
    EXPECT_EQ(line.GetAlpha(), 0.0f);
}

TEST(LegalNoticeOverlay, IsUpLongEnoughOnlyAfterFiveSecondsFullyShown)
{
    LegalNoticeOverlay line;
    line.FadeIn();
    ASSERT_EQ(UpdatesToFinish(line, 1.0f / 30.0f, 20), 15);
    // The fade-in's own time does not count: 150 frames of 1/30 s are
    // exactly 5 s, and only more than that is long enough.
    for (int frame = 0; frame < 150; ++frame)
    {
        EXPECT_FALSE(line.UpLongEnough()) << frame;
        line.Update(1.0f / 30.0f);
    }
    line.Update(1.0f / 30.0f);
    EXPECT_TRUE(line.UpLongEnough());
    // Faded in again, it counts from 0.
    line.FadeIn();
    UpdatesToFinish(line, 1.0f / 30.0f, 20);
    EXPECT_FALSE(line.UpLongEnough());
}

TEST(LegalNoticeOverlay, AKillTakesTheLineAwayAtOnceFromAnyState)
{
    for (int fadeUpdates : {0, 3, 20})
    {
        SCOPED_TRACE(fadeUpdates);
        LegalNoticeOverlay line;
        line.FadeIn();
        for (int i = 0; i < fadeUpdates; ++i)
            line.Update(1.0f / 30.0f);
        line.Kill();
        EXPECT_EQ(line.GetFlags(), 0u);
        EXPECT_EQ(line.GetAlpha(), 0.0f);
        EXPECT_FALSE(line.IsFadedIn());
        EXPECT_FALSE(line.IsFadedOut()) << "killed is none, not faded out";
        EXPECT_FALSE(line.Update(1.0f / 30.0f));
    }
}

} // namespace
