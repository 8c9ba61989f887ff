/*
 * Checks that a key generator puts a zero-padded number into its pattern for each index below its
 * count, answers null outside that range, and drops its old keys when a pattern is generated again
 * or deleted. The free padding function pads in the same way but never shortens a number.
 */
#include "ui/screens/system/support/UIStringGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(UIStringGenerator, TwelveDayKeysOfTwoDigitsAndNothingPastThem)
{
    UIStringGenerator keys("day_%s", 12, 2);
    ASSERT_EQ(keys.GetCount(), 12);
    for (int i = 0; i < 12; ++i)
    {
        const std::string expected = std::string("day_") + (i < 10 ? "0" : "") + std::to_string(i);
        ASSERT_NE(keys[i], nullptr) << i;
        EXPECT_EQ(std::string(keys.GetString(i)), expected);
    }
    EXPECT_EQ(keys.GetString(12), nullptr);
    EXPECT_EQ(keys[-1], nullptr);
}

TEST(UIStringGenerator, APatternMadeAgainReplacesItsKeys)
{
    UIStringGenerator keys("day_%s", 8, 1);
    EXPECT_STREQ(keys[7], "day_7");
    keys.GenerateString("TNS_contentText_%s", 2, 1);
    EXPECT_EQ(keys.GetCount(), 2);
    EXPECT_STREQ(keys[1], "TNS_contentText_1");
    EXPECT_EQ(keys[2], nullptr);
    keys.DeleteString();
    EXPECT_EQ(keys[0], nullptr);
}

TEST(UIStringGenerator, ANumberWiderThanItsRoomIsCutNotWrittenPast)
{
    // One digit leaves room for three: key 1000 loses its last digit.
    UIStringGenerator keys("k%s", 1001, 1);
    EXPECT_STREQ(keys[999], "k999");
    EXPECT_STREQ(keys[1000], "k100");
}

TEST(FillNumberField, PadsToTheDigitsAndKeepsAWiderNumberWhole)
{
    // The digit count is only a minimum here: 12345 asked for 2 digits still needs five characters
    // and a terminator.
    char out[kNumberFieldSize];
    FillNumberField(out, 7, 3);
    EXPECT_STREQ(out, "007");
    FillNumberField(out, 12345, 2);
    EXPECT_STREQ(out, "12345");
}

} // namespace
