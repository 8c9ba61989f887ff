/*
 * Steps a Fader by hand through fades in and out and checks the opacity, the remaining time and
 * the one-update pulse that marks a finished fade. FadeUpdate moves a fade only after
 * FadeActivate, which also cancels a fade given earlier, so activation has to come first.
 */
#include "game/flow/Fader.h"

#include <gtest/gtest.h>

namespace
{

TEST(Fader, AFadeInRisesThenPulsesFadedInForOneUpdate)
{
    Fader fader;
    fader.FadeActivate();
    fader.FadeIn(1.0f);
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 0.0f);
    // Opacity while fading in is the elapsed share of the duration: 0.25 of 1.0 gives 0.25, and
    // 0.5 more gives 0.75.
    fader.FadeUpdate(0.25f);
    EXPECT_TRUE(fader.IsFadingIn());
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 0.25f);
    fader.FadeUpdate(0.5f);
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 0.75f);
    // The last step overshoots: the fade ends at exactly 0 remaining.
    fader.FadeUpdate(0.4f);
    EXPECT_FALSE(fader.IsFadingIn());
    EXPECT_TRUE(fader.IsFadedIn());
    EXPECT_EQ(fader.GetRemaining(), 0.0f);
    EXPECT_EQ(fader.GetFadeOpacity(), 1.0f);
    fader.FadeUpdate(0.1f);
    EXPECT_FALSE(fader.IsFadedIn());
    EXPECT_EQ(fader.GetFadeOpacity(), 0.0f) << "the pulse lasts one update";
    EXPECT_TRUE(fader.IsActive());
}

TEST(Fader, AFadeOutFallsThenPulsesFadedOutForOneUpdate)
{
    Fader fader;
    fader.FadeActivate();
    fader.FadeOut(0.5f);
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 1.0f);
    // Fading out, opacity is the remaining share: 0.375 of 0.5 is left, which gives 0.75. The next
    // step uses up exactly that rest.
    fader.FadeUpdate(0.125f);
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 0.75f);
    fader.FadeUpdate(0.375f);
    EXPECT_TRUE(fader.IsFadedOut());
    EXPECT_FALSE(fader.IsFadingOut());
    EXPECT_EQ(fader.GetFadeOpacity(), 0.0f);
    fader.FadeUpdate(0.1f);
    EXPECT_FALSE(fader.IsFadedOut());
}

TEST(Fader, AnInactiveFaderDoesNotAdvance)
{
    Fader fader;
    fader.FadeIn(1.0f);
    // The fade is stored but its time stands still, so the full 1.0 remains.
    fader.FadeUpdate(0.5f);
    EXPECT_TRUE(fader.IsFadingIn());
    EXPECT_EQ(fader.GetRemaining(), 1.0f);
    EXPECT_EQ(fader.GetFadeOpacity(), 0.0f);
    // Activating cancels the fade told before.
    fader.FadeActivate();
    EXPECT_FALSE(fader.IsFadingIn());
    fader.FadeUpdate(0.5f);
    EXPECT_EQ(fader.GetFadeOpacity(), 0.0f);
}

TEST(Fader, ANewFadeReplacesTheOneUnderWay)
{
    Fader fader;
    fader.FadeActivate();
    fader.FadeIn(1.0f);
    fader.FadeUpdate(1.0f);
    ASSERT_TRUE(fader.IsFadedIn());
    // Given during the pulse of the finished fade in, the new fade clears that pulse at once and
    // starts from full opacity without another FadeActivate.
    fader.FadeOut(1.0f);
    EXPECT_FALSE(fader.IsFadedIn());
    EXPECT_TRUE(fader.IsFadingOut());
    EXPECT_TRUE(fader.IsActive());
    EXPECT_FLOAT_EQ(fader.GetFadeOpacity(), 1.0f);
}

} // namespace
