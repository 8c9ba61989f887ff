/*
 * Checks that the host's setters refuse values out of range and that a refusal leaves the earlier
 * setting in place.
 */
#include "platform/sc/SC.h"

#include <gtest/gtest.h>

namespace
{

TEST(SC, SettingsOutsideTheConsolesRangesAreRefused)
{
    // The sound and Rgb60 values expected below are defaults, so they depend on this reset.
    SCHostReset();
    EXPECT_EQ(SCGetLanguage(), SC_LANG_ENGLISH) << "the host's default";
    EXPECT_TRUE(SCHostSetLanguage(SC_LANG_DUTCH));
    EXPECT_FALSE(SCHostSetLanguage(10));
    EXPECT_EQ(SCGetLanguage(), SC_LANG_DUTCH);
    EXPECT_FALSE(SCHostSetSoundMode(3));
    EXPECT_EQ(SCGetSoundMode(), SC_SOUND_STEREO);
    EXPECT_TRUE(SCHostSetAspectRatio(SC_ASPECT_WIDE));
    EXPECT_FALSE(SCHostSetAspectRatio(2));
    EXPECT_EQ(SCGetAspectRatio(), SC_ASPECT_WIDE);
    EXPECT_FALSE(SCHostSetEuRgb60Mode(2));
    EXPECT_EQ(SCGetEuRgb60Mode(), 0);
}

} // namespace
