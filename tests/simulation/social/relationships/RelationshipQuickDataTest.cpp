/*
 * Checks the lookup tables behind relationship states and short-term contexts, built from small
 * tables written as text. Each test compiles its text into a table set, builds the quick data on
 * it and asks for rows, ranges, ladder steps or liking changes. The two kinds treat repeated rows
 * in opposite ways: for a context the later row replaces the earlier, for a long-term state the
 * first one stays.
 */
#include "simulation/social/relationships/RelationshipQuickData.h"
#include "tests/simulation/social/RelationshipTables.h"
#include "tools/disc/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Simulation::Socializing;

// The friendly ladder: Friendly from 1 to 50, Very Friendly from 50 to 200;
// the funny one: Amusing from 1 to 100; the amorous one: Hot from 30 past
// the ceiling, its earlier row replaced.
const char* const kContexts = R"(
    {"name": "Friendly", "commodity": "Friendly", "min": 1, "max": 50, "low": -1.0, "boundLow": -20, "mid": 1.0,
     "boundMid": 40, "high": 2.0, "mood": 5},
    {"name": "very friendly", "commodity": "Friendly", "min": 50, "max": 200},
    {"name": "Amusing", "commodity": "Funny", "min": 1, "max": 100},
    {"name": "OK", "commodity": "Neutral", "min": 1, "max": 10000},
    {"name": "Cheerful", "commodity": "Friendly", "min": 0, "max": 10000},
    {"name": "Hot", "commodity": "Amorous", "min": 10, "max": 30},
    {"name": "Hot", "commodity": "Amorous", "min": 30, "max": 10001})";

// The quick data is built on the compiled tables, so it is declared after them and destroyed
// before them.
class Contexts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(compiled.Compile(socialtest::Source(socialtest::STCTable(kContexts)))) << compiled.Error();
        data = std::make_unique<ShortTermContextQuickData>(&compiled.Tables());
    }

    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<ShortTermContextQuickData> data;
};

// Commodities and contexts are plain numbers here: 5 is the friendly commodity and 7 the amorous
// one; 13 is Friendly, 14 Very Friendly, 20 Hot and 12 OK. The label becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct ValueCase
{
    const char* label;
    int commodity;
    float value;
    int context;
};

class ContextOfValue : public Contexts, public testing::WithParamInterface<ValueCase>
{
};

TEST_P(ContextOfValue, IsTheFirstRangeThatHoldsIt)
{
    // The value is first held to the span from 1 to 10000, then looked up in ranges that include
    // their minimum but not their maximum. So 0.2 counts as 1.0 and gives Friendly, 50 gives Very
    // Friendly, and 20000 counts as 10000, still below Hot's 10001.
    EXPECT_EQ(data->GetSTCForCommodity(static_cast<Commodity::Names>(GetParam().commodity), GetParam().value),
              GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ContextOfValue,
    testing::Values(ValueCase{"Bottom", 5, 1.0f, 13}, ValueCase{"BelowTheFloorHeldToIt", 5, 0.2f, 13},
                    ValueCase{"RangeMaxStartsTheNext", 5, 50.0f, 14}, ValueCase{"JustBelowTheMax", 5, 49.9f, 13},
                    // No range of the commodity past 200: the neutral context.
                    ValueCase{"PastTheLadder", 5, 300.0f, 12}, ValueCase{"AboveTheCeilingHeldToIt", 7, 20000.0f, 20},
                    ValueCase{"LaterRowOfANameReplacesTheEarlier", 7, 15.0f, 12}, ValueCase{"NeutralIsOK", 1, 5.0f, 12},
                    ValueCase{"NoCommodityIsOK", 0, 5.0f, 12}, ValueCase{"CommodityWithoutRows", 8, 5.0f, 12}),
    [](const testing::TestParamInfo<ValueCase>& row) { return row.param.label; });

TEST_F(Contexts, UnknownNamesAreFiledUnderNoContextAndNeverFound)
{
    EXPECT_NE(data->STCDataMapBegin(), data->STCDataMapEnd());
    EXPECT_EQ(data->STCDataMapBegin()->first, 0) << "the row named Cheerful";
    // Cheerful's minimum of 0 identifies the row filed here.
    EXPECT_EQ(data->GetSTCData(STC::kNone)->RangeMin(), 0u);
    // Cheerful's range of 0 to 10000 would hold 300, but a row without a known context is passed
    // over, which leaves the neutral answer.
    EXPECT_EQ(data->GetSTCForCommodity(Commodity::kFriendly, 300.0f), STC::kOK);
}

TEST_F(Contexts, LadderStepsAndTheirEnds)
{
    // Friendly's maximum of 50 is Very Friendly's minimum, so the two steps lead to each other.
    EXPECT_EQ(data->GetNextSTC(STC::kFriendly), STC::kVeryFriendly);
    EXPECT_EQ(data->GetPreviousSTC(STC::kVeryFriendly), STC::kFriendly);
    // Below 1.0 the ladder ends; above 10000 too.
    EXPECT_EQ(data->GetPreviousSTC(STC::kFriendly), STC::kNone);
    // Hot ends at 10001, past the highest value, so nothing can follow it.
    EXPECT_EQ(data->GetNextSTC(STC::kHot), STC::kNone);
    EXPECT_EQ(data->GetNextSTC(STC::kSteamed), STC::kNone) << "no row";
    EXPECT_EQ(data->GetCommodity(STC::kAmusing), Commodity::kFunny);
    EXPECT_EQ(data->GetCommodity(STC::kSteamed), Commodity::kNone);
}

TEST_F(Contexts, LikingChangeFollowsTheTwoBounds)
{
    // Each bound belongs to the band above it: -20.5 is low, -20 and 39.9 are in the middle, 40 is
    // high. A context without a row changes nothing.
    EXPECT_FLOAT_EQ(data->GetLikingChange(STC::kFriendly, -20.5f), -1.0f);
    EXPECT_FLOAT_EQ(data->GetLikingChange(STC::kFriendly, -20.0f), 1.0f);
    EXPECT_FLOAT_EQ(data->GetLikingChange(STC::kFriendly, 39.9f), 1.0f);
    EXPECT_FLOAT_EQ(data->GetLikingChange(STC::kFriendly, 40.0f), 2.0f);
    EXPECT_FLOAT_EQ(data->GetLikingChange(STC::kSteamed, 40.0f), 0.0f);
    EXPECT_EQ(data->GetSTCData(STC::kFriendly)->AcceptMoodThreshold(), 5);
}

// State 5 has two rows with bounds 40 and 10, and the 40 must survive. The ids 0 and 18 are there
// to be skipped, while 17, the spouse state, is kept.
TEST(LongTermStates, FirstRowOfAStateWinsAndOthersAreSkipped)
{
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(socialtest::Source(socialtest::LTRTable(R"(
        {"id": 5, "friends": 1, "likingBound": 40, "flags": 3, "minDays": 2, "forcedMin": 30, "forcedMax": 50,
         "multiplier": 1.5, "partner": 1},
        {"id": 5, "likingBound": 10}, {"id": 0}, {"id": 18}, {"id": 17, "romantic": 1, "likingBound": -50})"))))
        << compiled.Error();
    const LongTermRelationshipQuickData data(&compiled.Tables());
    const SocialLTRData* friendRow = data.GetLTRData(LTR::kFriend);
    ASSERT_NE(friendRow, nullptr);
    EXPECT_EQ(friendRow->LikingBound(), 40);
    EXPECT_TRUE(friendRow->IsFriends());
    EXPECT_EQ(friendRow->RequiredFlags(), 3u);
    EXPECT_EQ(friendRow->MinDays(), 2);
    EXPECT_EQ(friendRow->ForcedLikingMin(), 30);
    EXPECT_EQ(friendRow->ForcedLikingMax(), 50);
    EXPECT_FLOAT_EQ(friendRow->SocialMultiplier(), 1.5f);
    EXPECT_TRUE(friendRow->SetsPartner());
    EXPECT_EQ(data.GetLTRData(LTR::kSpouse)->LikingBound(), -50);
    EXPECT_EQ(data.GetLTRData(LTR::kNone), nullptr);
    // A real state that the table leaves out reads as null, just as kNone does, so callers must
    // check.
    EXPECT_EQ(data.GetLTRData(LTR::kEnemy), nullptr);
}

TEST(RelationshipTables, MissingTablesLeaveTheIndexesEmpty)
{
    // A null table set is accepted by both constructors.
    const LongTermRelationshipQuickData states(nullptr);
    const ShortTermContextQuickData contexts(nullptr);
    EXPECT_EQ(states.GetLTRData(LTR::kStranger), nullptr);
    EXPECT_EQ(contexts.STCDataMapBegin(), contexts.STCDataMapEnd());
    // OK is the answer even with no rows at all, so it is a fixed fallback and not read from a
    // table.
    EXPECT_EQ(contexts.GetSTCForCommodity(Commodity::kFriendly, 10.0f), STC::kOK);
}

} // namespace
