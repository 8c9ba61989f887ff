/*
 * Checks the lookups from text to commodity and context numbers, the bounds of topic and action
 * numbers, and the letters that make up an age mask. Each name is looked up in both tables, and 0
 * stands for not found. The two tables of cases drive one small parameterised test each.
 */
#include "simulation/social/vocabulary/SocialNames.h"
#include "simulation/social/data/SocialManagerData.h"

#include <gtest/gtest.h>

namespace
{

using namespace Simulation::Socializing;

struct NameCase
{
    const char* label;
    const char* text;
    int commodity;
    int context;
};

class SocialNames : public testing::TestWithParam<NameCase>
{
};

// Both lookups get the same text, so a row also proves that a name from one table is not found in
// the other.
TEST_P(SocialNames, LookUpInTheirOwnTable)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(Commodity::ConvertNameToId(c.text), c.commodity);
    EXPECT_EQ(STC::ConvertNameToId(c.text), c.context);
}

// Case is ignored, but otherwise the whole text must match: a doubled or trailing blank, or just
// the start of a name, finds nothing. Null is accepted and finds nothing either.
INSTANTIATE_TEST_SUITE_P(
    Names, SocialNames,
    testing::Values(NameCase{"Neutral", "Neutral", 1, 0}, NameCase{"NeutralShouted", "NEUTRAL", 1, 0},
                    NameCase{"NeutralMixed", "nEuTrAl", 1, 0}, NameCase{"FunnyLower", "funny", 6, 16},
                    NameCase{"VeryFriendlyMixed", "very FRIENDLY", 0, 14},
                    NameCase{"TwoBlanksFindNothing", "Very  Friendly", 0, 0},
                    NameCase{"TrailingBlankFindsNothing", "Friendly ", 0, 0},
                    // One text, two numbers: the tables are looked up apart.
                    NameCase{"CreepyInBoth", "Creepy", 3, 6}, NameCase{"SteamedInBoth", "Steamed", 9, 23},
                    NameCase{"AwkwardInBoth", "Awkward", 8, 21},
                    NameCase{"InsufferablyTedious", "Insufferably tedious", 0, 4}, NameCase{"OK", "ok", 0, 12},
                    NameCase{"Hot", "Hot", 0, 20}, NameCase{"Empty", "", 0, 0}, NameCase{"Null", nullptr, 0, 0},
                    NameCase{"Unknown", "Grumpy", 0, 0}, NameCase{"Prefix", "Neut", 0, 0}),
    [](const testing::TestParamInfo<NameCase>& row) { return row.param.label; });

// Zero is invalid for both; 254 is the last valid topic and 362 the last valid action.
TEST(SocialNumbers, TopicsAndActionsHaveTheirBounds)
{
    EXPECT_FALSE(ActiveTopics::IsValid(0));
    EXPECT_TRUE(ActiveTopics::IsValid(254));
    EXPECT_FALSE(ActiveTopics::IsValid(255));
    EXPECT_TRUE(Action::IsValid(362));
    EXPECT_FALSE(Action::IsValid(363));
    EXPECT_FALSE(Action::IsValid(0));
}

struct AgeCase
{
    const char* text;
    int mask;
};

class AgeLetters : public testing::TestWithParam<AgeCase>
{
};

TEST_P(AgeLetters, MakeAnAgeMask)
{
    EXPECT_EQ(CharStringToAgeGenderType(GetParam().text), GetParam().mask);
}

// Letters are combined by OR, in either case: y is 0x08 and a is 0x10, so "ya" gives 0x18. A
// repeated letter adds nothing, so "tt" stays 0x04, and characters that are no age letter are
// skipped, so "x-y b" gives the 0x08 of y alone.
INSTANTIATE_TEST_SUITE_P(Letters, AgeLetters,
                         testing::Values(AgeCase{"ya", 0x18}, AgeCase{"YA", 0x18}, AgeCase{"", 0}, AgeCase{nullptr, 0},
                                         AgeCase{"CTYAE", 0x3E}, AgeCase{"x-y b", 0x08}, AgeCase{"tt", 0x04}));

} // namespace
