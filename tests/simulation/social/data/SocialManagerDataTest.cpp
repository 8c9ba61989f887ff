/*
 * Compiles small JSON tables and checks the indexes that SocialManagerData builds over them. Each
 * test writes its rows as text, lets Indexed compile and index them, and then asks one of the
 * quick-data lookups. The cases settle which row wins when a key occurs twice, which keys lie
 * outside the accepted range, and what a lookup answers when it finds nothing: null, zero or
 * false. The rows found are used only while the Indexed object they came from is alive.
 */
#include "simulation/social/data/SocialManagerData.h"
#include "tests/simulation/social/SocialTables.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Simulation::Socializing;
using socialtest::Source;

// The social tables compiled from the given text, indexed.
class Indexed
{
public:
    explicit Indexed(const std::string& tables)
    {
        // A text that does not compile fails the test with the compiler's message, but the index
        // is still built afterwards because the check is not fatal.
        EXPECT_TRUE(compiled.Compile(Source(tables))) << compiled.Error();
        data = std::make_unique<SocialManagerData>(&compiled.Tables());
    }

    // Declared before the data, which holds on to a pointer into these tables at construction;
    // members are destroyed in reverse order, so the data goes first.
    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<SocialManagerData> data;
};

unsigned int Balloon(const SocialManagerData& data, int action)
{
    const SocialActionDataRow* row = data.GetActionQuickData().GetSocialAction(static_cast<Action::Names>(action));
    // A missing action and a row with balloon 0 give the same answer, so the tests that use this
    // helper give their rows balloons other than 0.
    return row ? row->Balloon() : 0;
}

TEST(SocialActions, FirstRowOfAnActionWinsAndKeysOutsideTheRangeAreSkipped)
{
    // The rows test both ends of the range: 362 is the last action accepted, while 363 and 0 are
    // dropped. Action 40 occurs twice with balloons 1 and 2, and the lookup must give 1.
    Indexed tables(socialtest::ActionTable(R"({"id": 40, "balloon": 1}, {"id": 40, "balloon": 2},
        {"id": 362, "balloon": 3}, {"id": 363, "balloon": 4}, {"id": 0, "balloon": 5})"));
    const ActionQuickData& actions = tables.data->GetActionQuickData();
    EXPECT_EQ(Balloon(*tables.data, 40), 1u);
    EXPECT_EQ(Balloon(*tables.data, 362), 3u);
    EXPECT_FALSE(actions.ActionExists(static_cast<Action::Names>(363)));
    EXPECT_FALSE(actions.ActionExists(Action::kNone));
    // Action 41 is within the range but has no row, and its commodity reads as 0 instead of
    // failing.
    EXPECT_EQ(actions.GetActionCommodity(static_cast<Action::Names>(41)), 0);
}

TEST(SocialActions, RowsReadEveryColumnInPlace)
{
    // Columns left out of the row, such as those behind NeverAutonomous, Repeatable and
    // ForbiddingTraits, must read as false or empty. The columns that are given hold values unlike
    // their defaults, so a wrong offset shows.
    Indexed tables(socialtest::ActionTable(R"({"id": 191, "nameKey": "objectsdb/misc:Hello", "ruleGroup": 3,
        "actorAges": "ya", "targetAges": "CTYAE", "householdAutonomy": 1, "commodity": 5,
        "requiredTraits": [7, 9], "encouragingTraits": [11], "test": "IsNotBusy", "coolDown": 2,
        "lowestLiking": -50, "highestLiking": 100, "lowestLoops": 1, "highestLoops": 3, "chances": 2,
        "recharges": 1, "leaveAfter": 1, "jealousy": 4, "topLevel": 1, "balloon": 3000000000})"));
    const SocialActionDataRow* row = tables.data->GetActionQuickData().GetSocialAction(static_cast<Action::Names>(191));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->NameKey(), "objectsdb/misc:Hello");
    EXPECT_EQ(row->RuleGroup(), 3);
    // Each letter adds one bit and case does not matter: "ya" gives 0x08 + 0x10 = 0x18, and the
    // five letters of "CTYAE" give the five bits of 0x3E.
    EXPECT_EQ(CharStringToAgeGenderType(row->ActorAges()), 0x18);
    EXPECT_EQ(CharStringToAgeGenderType(row->TargetAges()), 0x3E);
    EXPECT_TRUE(row->HouseholdAutonomy());
    EXPECT_FALSE(row->NeverAutonomous());
    EXPECT_EQ(tables.data->GetActionQuickData().GetActionCommodity(static_cast<Action::Names>(191)), 5);
    ASSERT_EQ(row->RequiredTraits().size(), 2u);
    EXPECT_EQ(row->RequiredTraits()[1], 9u);
    EXPECT_EQ(row->EncouragingTraits().size(), 1u);
    EXPECT_TRUE(row->ForbiddingTraits().empty());
    EXPECT_STREQ(row->TestName(), "IsNotBusy");
    EXPECT_EQ(row->CoolDownDays(), 2);
    EXPECT_EQ(row->LowestLiking(), -50);
    EXPECT_EQ(row->HighestLiking(), 100);
    EXPECT_EQ(row->HighestLoops(), 3);
    EXPECT_EQ(row->Chances(), 2);
    EXPECT_EQ(row->Recharges(), 1);
    EXPECT_TRUE(row->LeaveAfter());
    EXPECT_EQ(row->Jealousy(), 4);
    EXPECT_FALSE(row->Repeatable());
    EXPECT_TRUE(row->TopLevel());
    // The value is above 2147483647, the largest signed 32-bit number, so it survives only if the
    // column is read as unsigned.
    EXPECT_EQ(row->Balloon(), 3000000000u);
}

// The first action of each state's row for topic 5 and context 13.
std::vector<int> FirstActions(const SocialManagerData& data)
{
    // One entry per relationship state, with -1 where no row answers. The context index is
    // compared with the topic index state by state on the way, so a caller that checks the
    // returned list has checked both.
    std::vector<int> out;
    for (int state = LTR::kFirst; state <= LTR::kLast; ++state)
    {
        const ATActionDataRow* topic = data.GetATActionQuickData().GetATAction(static_cast<ActiveTopics::Names>(5),
                                                                               static_cast<LTR::Names>(state));
        const STCActionDataRow* context =
            data.GetSTCActionQuickData().GetSTCAction(STC::kFriendly, static_cast<LTR::Names>(state));
        // Takes the first element without a look at the size, so every row given to this helper
        // needs a "first" list that is not empty.
        out.push_back(topic ? topic->FirstActions()[0].Value() : -1);
        EXPECT_EQ(context ? context->FirstActions()[0].Value() : -1, out.back()) << "state " << state;
    }
    return out;
}

struct OrderCase
{
    // Also becomes the name of the test case, so it may hold only letters, digits and underscores
    // and must be unique.
    const char* label;
    const char* rows;
};

class ListedActions : public testing::TestWithParam<OrderCase>
{
};

// Explicit rows override catch-alls whatever their order; the first of two
// catch-alls wins.
TEST_P(ListedActions, ExplicitStatesOverrideCatchAllsInEitherOrder)
{
    const std::string rows = GetParam().rows;
    std::string stcRows = rows;
    // Turns the topic rows into context rows by changing key 5 to key 13. The 8 is the length of
    // the text searched for, and the loop ends because the replacement no longer contains that
    // text.
    for (std::size_t at = stcRows.find("\"key\": 5"); at != std::string::npos; at = stcRows.find("\"key\": 5", at))
        stcRows.replace(at, 8, "\"key\": 13");
    Indexed tables(socialtest::ATActionTable(rows) + ", " + socialtest::STCActionTable(stcRows));
    // States 1 and 2 take 20 from the explicit rows, and the other 15 of the 17 states take 10
    // from the catch-all. A 30 anywhere would mean that the second catch-all had replaced the
    // first.
    std::vector<int> expected(17, 10);
    expected[0] = 20;
    expected[1] = 20;
    EXPECT_EQ(FirstActions(*tables.data), expected);
    EXPECT_EQ(tables.data->GetATActionQuickData().GetATAction(static_cast<ActiveTopics::Names>(6), LTR::kFriend),
              nullptr);
    // A catch-all covers the real states only: the state None finds nothing even though the key
    // has a row without states.
    EXPECT_EQ(tables.data->GetSTCActionQuickData().GetSTCAction(STC::kFriendly, LTR::kNone), nullptr);
}

// The third order puts the catch-all between two explicit rows, so one of them has to survive it
// and the other has to override it.
INSTANTIATE_TEST_SUITE_P(Orders, ListedActions,
                         testing::Values(OrderCase{"ExplicitFirst", R"({"key": 5, "states": [1, 2], "first": [20]},
                                                  {"key": 5, "first": [10], "second": [11]},
                                                  {"key": 5, "first": [30]})"},
                                         OrderCase{"CatchAllFirst", R"({"key": 5, "first": [10], "second": [11]},
                                                  {"key": 5, "states": [1, 2], "first": [20]},
                                                  {"key": 5, "first": [30]})"},
                                         OrderCase{"CatchAllBetween", R"({"key": 5, "states": [1], "first": [20]},
                                                    {"key": 5, "first": [10]},
                                                    {"key": 5, "states": [2], "first": [20]})"}),
                         [](const testing::TestParamInfo<OrderCase>& row) { return row.param.label; });

TEST(ListedActions, KeysOutsideTheirRangeAreSkipped)
{
    // Topic keys 0 and 255 are both dropped, which leaves that index empty. Of the context keys, 1
    // and 24 are dropped and 23 stays.
    Indexed tables(socialtest::ATActionTable(R"({"key": 255, "first": [1]}, {"key": 0, "first": [1]})") + ", " +
                   socialtest::STCActionTable(R"({"key": 1, "first": [1]}, {"key": 24, "first": [1]},
                                                 {"key": 23, "first": [2]})"));
    EXPECT_TRUE(tables.data->GetATActionQuickData().Index().Map().empty());
    // The size counts keys and not states: the one row answers for every state but is a single
    // entry.
    EXPECT_EQ(tables.data->GetSTCActionQuickData().Index().Map().size(), 1u);
    EXPECT_NE(tables.data->GetSTCActionQuickData().GetSTCAction(STC::kSteamed, LTR::kSpouse), nullptr);
}

struct ScoreCase
{
    // The first commodity, which selects the table row by its name.
    int row;
    // The second commodity, which selects one of the score columns.
    int column;
    float score;
};

class CommodityScores : public testing::TestWithParam<ScoreCase>
{
};

// The Friendly row holds 1 to 10 in its columns: Awkward and Steamed skip
// the eighth.
TEST_P(CommodityScores, ReadTheColumnOfTheSecondCommodity)
{
    // Names are matched without regard to case, since "friendly" serves commodity 5, and the later
    // "FRIENDLY" must not replace its s1 with 100. The 200 of "Grumpy" must not turn up under any
    // commodity, and "Funny" has a row without scores, which reads as 0.
    Indexed tables(socialtest::CommodityTabTable(
        R"({"name": "friendly", "s1": 1, "s2": 2, "s3": 3, "s4": 4, "s5": 5, "s6": 6, "s7": 7, "s8": 8, "s9": 9,
            "s10": 10},
           {"name": "FRIENDLY", "s1": 100}, {"name": "Grumpy", "s1": 200}, {"name": "Funny"})"));
    EXPECT_EQ(tables.data->GetCommodityTabQuickData().GetSocialScoreFromCommodityTab(
                  static_cast<Commodity::Names>(GetParam().row), static_cast<Commodity::Names>(GetParam().column)),
              GetParam().score);
}

// Columns 1 to 7 read s1 to s7, then 8 reads s9 and 9 reads s10. Columns 0 and 10 lie outside and
// give 0, as do rows 0 and 12.
INSTANTIATE_TEST_SUITE_P(Columns, CommodityScores,
                         testing::Values(ScoreCase{5, 1, 1.0f}, ScoreCase{5, 7, 7.0f}, ScoreCase{5, 8, 9.0f},
                                         ScoreCase{5, 9, 10.0f}, ScoreCase{5, 10, 0.0f}, ScoreCase{5, 0, 0.0f},
                                         ScoreCase{6, 1, 0.0f},
                                         // A first commodity without a row.
                                         ScoreCase{7, 1, 0.0f}, ScoreCase{0, 1, 0.0f}, ScoreCase{12, 1, 0.0f}));

TEST(CommodityDefinitions, FirstRowInRangeWinsAndPositiveIsFalseWithoutARow)
{
    // Ids 0 and 10 are dropped, and the second row of id 6 is ignored, so its "positive": 0 has no
    // effect.
    Indexed tables(socialtest::CommodityDefTable(R"({"id": 6, "positive": 1, "shown": 1}, {"id": 6, "positive": 0},
        {"id": 5, "positive": 1}, {"id": 2, "positive": 0}, {"id": 0, "positive": 1}, {"id": 10, "positive": 1})"));
    const CommodityDefQuickData& defs = tables.data->GetCommodityDefQuickData();
    EXPECT_TRUE(defs.IsCommodityPositive(Commodity::kFunny));
    EXPECT_TRUE(defs.GetSocialCommodityDef(Commodity::kFunny)->IsShown());
    EXPECT_FALSE(defs.IsCommodityPositive(Commodity::kBoring));
    EXPECT_FALSE(defs.IsCommodityPositive(Commodity::kAmorous));
    EXPECT_FALSE(defs.CommodityExists(Commodity::kNone));
    // The walk goes by ascending id and not by the order of the rows, which were written as 6, 5,
    // 2.
    std::vector<int> order;
    for (auto it = defs.CommodityDefDataMapBegin(); it != defs.CommodityDefDataMapEnd(); ++it)
        order.push_back(it->first);
    EXPECT_EQ(order, (std::vector<int>{2, 5, 6}));
}

TEST(ActiveTopics, TopicsUpTo254AreIndexedWithTheirColumns)
{
    // 254 is the highest topic accepted; 255 is dropped although its row is otherwise valid.
    Indexed tables(socialtest::ActiveTopicTable(R"({"id": 254, "shareable": 1, "maxAgeHours": 48, "importance": 3,
        "limitedEvent": 1, "test": "HasJob", "strangers": 1, "once": 1}, {"id": 255}, {"id": 0})"));
    const ActiveTopicQuickData& topics = tables.data->GetActiveTopicQuickData();
    const ActiveTopicDataRow* row = topics.GetActiveTopicData(static_cast<ActiveTopics::Names>(254));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Shareable());
    EXPECT_EQ(row->MaxAgeHours(), 48u);
    EXPECT_EQ(row->Importance(), 3u);
    EXPECT_TRUE(row->LimitedEvent());
    EXPECT_STREQ(row->TestName(), "HasJob");
    EXPECT_TRUE(row->OfferedToStrangers());
    EXPECT_TRUE(row->OncePerConversation());
    EXPECT_EQ(topics.GetActiveTopicData(static_cast<ActiveTopics::Names>(255)), nullptr);
}

// Every lookup answers none over a database without the tables, or with a
// table whose rows are shorter than their layout.
TEST(SocialTables, MissingOrRefusedTablesLeaveTheirIndexesEmpty)
{
    // The table is present and has a row for action 40, so only the refusal of its row layout can
    // make the lookup below fail.
    const std::string shortActions =
        socialtest::Table("SocialActionData", 40, socialtest::Field("id", "u16", 0), R"({"id": 40})");
    // The first text is a valid database that has none of the social tables. It is wrapped in
    // std::string because both elements of the list must have the same type for the loop to
    // compile.
    for (const std::string& tables : {std::string(R"({"name": "Other", "fields": [], "rows": []})"), shortActions})
    {
        Indexed indexed(tables);
        const SocialManagerData& data = *indexed.data;
        EXPECT_FALSE(data.GetActionQuickData().ActionExists(static_cast<Action::Names>(40)));
        EXPECT_FALSE(data.GetCommodityDefQuickData().CommodityExists(Commodity::kFriendly));
        EXPECT_EQ(
            data.GetCommodityTabQuickData().GetSocialScoreFromCommodityTab(Commodity::kFriendly, Commodity::kFriendly),
            0.0f);
        EXPECT_EQ(data.GetActiveTopicQuickData().GetActiveTopicData(static_cast<ActiveTopics::Names>(1)), nullptr);
        EXPECT_TRUE(data.GetATActionQuickData().Index().Map().empty());
        EXPECT_TRUE(data.GetSTCActionQuickData().Index().Map().empty());
    }
    // A null database is accepted as well and behaves like one without tables.
    SocialManagerData none(nullptr);
    EXPECT_FALSE(none.GetActionQuickData().ActionExists(static_cast<Action::Names>(40)));
}

} // namespace
