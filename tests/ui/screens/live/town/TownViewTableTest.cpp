// The map's flags in screen order and the lot lookups: which picture and
// flag type a lot gets, where its flag stands, and what an unknown id or
// filter answers.
#include "ui/screens/live/town/TownViewTable.h"
#include "engine/resource/EResourceManager.h"
#include "tests/ui/screens/live/town/TownFixture.h"
#include "ui/core/base/UIObjectBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using UI::TownViewList;
using UI::TownViewTable;

// Lets the expected pictures be written by name and compared with the ids the table returns.
unsigned int Picture(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

// One row of FlagOrder: screen[i] is where the flag of lot i + 1 stands, ids[i] the flag id that
// lot must have after Sort. Keep both lists the same length: a shorter ids leaves flags unchecked,
// a longer one asks for a lot without a node and dereferences null.
struct OrderCase
{
    const char* name;
    std::vector<EVec2> screen;
    // The order the flags were added in, by their new ids.
    std::vector<unsigned int> ids;
};

class FlagOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(FlagOrder, IdsFollowScreenYThenX)
{
    TownViewList list;
    for (unsigned int i = 0; i < GetParam().screen.size(); ++i)
    {
        TownViewList::stNodeParams params;
        params.lotId = static_cast<int>(i) + 1;
        params.screenPos = GetParam().screen[i];
        list.Add(params, UI::eTVFT_LotNoShell);
    }
    list.Sort();
    // Ids are read back by lot, not by position in the list, so the check doesn't depend on how
    // the list stores its nodes.
    for (unsigned int i = 0; i < GetParam().ids.size(); ++i)
        EXPECT_EQ(list.GetNodeByLotID(static_cast<int>(i) + 1)->flagId, GetParam().ids[i]) << "flag added " << i;
}

// ByY traced: the flags stand at y 30, 10 and 20, so the second gets id 0, the third 1 and the
// first 2. EqualYByX ties on y and is decided by x 40, 20, 30. In YBeforeX the flag at x 90 still
// comes first because its y is 10; the two at y 11 follow by x, 0 before 5. None checks that
// sorting an empty list is harmless.
INSTANTIATE_TEST_SUITE_P(TownViewList, FlagOrder,
                         testing::Values(OrderCase{"ByY", {{10, 30}, {50, 10}, {0, 20}}, {2, 0, 1}},
                                         OrderCase{"EqualYByX", {{40, 10}, {20, 10}, {30, 10}}, {2, 0, 1}},
                                         OrderCase{"YBeforeX", {{0, 11}, {90, 10}, {5, 11}}, {1, 0, 2}},
                                         OrderCase{"Single", {{300, 300}}, {0}}, OrderCase{"None", {}, {}}),
                         [](const testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

TEST(TownViewList, IdsAreGivenBySortAloneAndUpdateFindsThemAfterTheFlagsMove)
{
    TownViewList list;
    TownViewList::stNodeParams params;
    params.lotId = 7;
    params.screenPos = {100, 100};
    list.Add(params, UI::eTVFT_Home);
    params.lotId = 8;
    params.screenPos = {0, 0};
    list.Add(params, UI::eTVFT_Venue);
    EXPECT_EQ(list.GetFilter(), TownViewList::kNoFilter);
    // Lot 8 at (0, 0) gets id 0 although it was added last, and lot 7 at (100, 100) gets 1.
    list.Sort();
    ASSERT_EQ(list.GetNodeByLotID(8)->flagId, 0u);
    // The camera moves: the flags swap places on the screen, the ids stay.
    EXPECT_TRUE(list.Update(0, {200, 200}));
    // Flag 0 now stands at y 200, below flag 1 at y 5. Numbering them afresh would swap the ids,
    // and a name such as flag_0 that the movie already holds would then mean another lot.
    EXPECT_TRUE(list.Update(1, {5, 5}));
    EXPECT_EQ(list.GetNodeByLotID(8)->flagId, 0u);
    EXPECT_EQ(list.GetNodeByFlagId(0)->screenPos.x, 200.0f);
    EXPECT_EQ(list.GetNodeByFlagId(1)->type, UI::eTVFT_Home);
    // Unknown ids.
    EXPECT_FALSE(list.Update(2, {1, 1}));
    EXPECT_EQ(list.GetNodeByFlagId(2), nullptr);
    EXPECT_EQ(list.GetNodeByLotID(9), nullptr);
    // A new node is unset until Add gives it its type.
    EXPECT_EQ(UI::TownViewNode{}.type, UI::eTVFT_Unset);
    EXPECT_TRUE(UI::TownViewNode{}.visible);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
}

TEST(TownViewTable, FiltersAndFlagPicturesOfKnownAndUnknownIds)
{
    const TownViewTable& table = TownViewTable::GetSingleton();
    // Indexed by filter: filter 0 shows flag type 4, filter 3 shows type 7.
    const unsigned int expected[] = {4, 5, 6, 7};
    for (unsigned int f = 0; f < 4; ++f)
        EXPECT_EQ(table.GetFilterFlagType(f), expected[f]) << f;
    // Filter 4 is one past the last. It falls back to type 2 and to a name that is empty but not
    // null, since its first character is read below.
    EXPECT_EQ(table.GetFilterFlagType(4), 2u);
    EXPECT_EQ(table.GetFilterName(4)[0], 0);

    struct Row
    {
        UI::eTownViewFlagTypes type;
        const char* picture;
    };
    // Pictures are not unique: a friend's flag shares M_FULLHOUSE with a full shell, so a picture
    // can't be turned back into a type. Types without a picture of their own answer with the id of
    // EMPTY.
    const Row rows[] = {{UI::eTVFT_LotNoShell, "M_CHANGINGHOUSE"},
                        {UI::eTVFT_LotEmptyShell, "M_EMPTYHOUSE"},
                        {UI::eTVFT_LotFullShell, "M_FULLHOUSE"},
                        {UI::eTVFT_Home, "M_HOME"},
                        {UI::eTVFT_Friend, "M_FULLHOUSE"},
                        {UI::eTVFT_Workplace, "M_WORKPLACE"},
                        {UI::eTVFT_Opportunity, "M_OPPORTUNITIES"},
                        {UI::eTVFT_Tav, "EMPTY"},
                        {UI::eTVFT_Venue, "EMPTY"},
                        {UI::eTVFT_AvailableJob, "EMPTY"},
                        {UI::eTVFT_None, "EMPTY"}};
    for (const Row& row : rows)
        EXPECT_EQ(table.GetFlagShader(row.type), Picture(row.picture)) << row.type;
    // Has to come last, because the reference held in table dangles from here on.
    TownViewTable::DestroySingleton();
    EXPECT_FALSE(TownViewTable::Exists());
}

class TownLots : public testing::Test, public towntest::TownFixture
{
protected:
    // Fetched anew for each test, since gtest builds a new fixture object each time and TearDown
    // has destroyed the previous singleton.
    const TownViewTable& table = TownViewTable::GetSingleton();
    void TearDown() override { TownViewTable::DestroySingleton(); }
};

TEST_F(TownLots, PrivateLotTypeByShellAndHousehold)
{
    struct Row
    {
        towntest::LotSpec spec;
        UI::eTownViewFlagTypes type;
    };
    // What matters are the four booleans after the corners. Either of the first two gives None,
    // for lot 5 even with the last two set. Otherwise the third decides between no shell and a
    // shell, and the fourth only splits the shells into empty and full: lot 2 has it without a
    // shell and is still LotNoShell.
    const Row rows[] = {
        {{1, 0, 0, 10, 10, false, false, true, false}, UI::eTVFT_LotEmptyShell},
        {{2, 10, 0, 20, 10, false, false, false, true}, UI::eTVFT_LotNoShell},
        {{3, 20, 0, 30, 10, false, false, true, true}, UI::eTVFT_LotFullShell},
        {{4, 30, 0, 40, 10, false, false, false, false}, UI::eTVFT_LotNoShell},
        {{5, 40, 0, 50, 10, true, false, true, true}, UI::eTVFT_None},
        {{6, 50, 0, 60, 10, false, true, false, false}, UI::eTVFT_None},
    };
    for (const Row& row : rows)
        EXPECT_EQ(table.GetPrivateLotFlagType(Add(row.spec)), row.type) << "lot " << row.spec.id;
    EXPECT_EQ(table.GetPrivateLotFlagType(nullptr), UI::eTVFT_None);
    // A lot that was never added to the layout answers like a null one.
    LogicalLot orphan(9, 0, 0, 1, 1);
    EXPECT_EQ(table.GetPrivateLotFlagType(&orphan), UI::eTVFT_None);
}

TEST_F(TownLots, LotPicturesHomeFirstThenTheLotsOwnThenItsFlagType)
{
    Add({1, 0, 0, 10, 10, false, false, false, false});
    Add({2, 10, 0, 20, 10, true, false, false, false, Picture("PARK_ICON")});
    Add({3, 20, 0, 30, 10, true, true, false, false, Picture("LIBRARY_ICON")});
    // No picture is given here, so the answer comes from the flag type: a full shell, hence
    // M_FULLHOUSE.
    Add({4, 30, 0, 40, 10, false, false, true, true});
    // Same booleans as lot 4, so the blank picture expected below can only come from the lot being
    // out of town.
    Add({54, 40, 0, 50, 10, false, false, true, true});
    // By its type lot 1 would show M_CHANGINGHOUSE; being the player's lot takes precedence.
    layout.SetPlayerLogicalLot(1);

    EXPECT_EQ(table.GetLotShader(1), Picture("M_HOME")) << "the player's own lot, whatever it holds";
    EXPECT_EQ(table.GetLotShader(2), Picture("PARK_ICON"));
    EXPECT_EQ(table.GetLotShader(3), Picture("LIBRARY_ICON"));
    EXPECT_EQ(table.GetLotShader(4), Picture("M_FULLHOUSE"));
    EXPECT_EQ(table.GetLotShader(54), UIObjectBase::get_blank_shader_id()) << "out of town";
    EXPECT_EQ(table.GetLotShader(77), UIObjectBase::get_blank_shader_id()) << "no such lot";
    EXPECT_EQ(table.GetLotPtrFromLotID(54), nullptr);
    EXPECT_EQ(table.GetLotPtrFromLotID(4), lots[3]);
}

TEST_F(TownLots, TheFlagStandsAtTheLotsCentreInWorldOrder)
{
    // The corners span 10 to 20 and 40 to 60, so the centre is 15 and 50. The position swaps the
    // two: x takes the 50 and y the 15. The lot is deliberately not square, as equal centres would
    // hide a missing swap.
    LogicalLot* lot = Add({1, 10, 40, 20, 60});
    EVec3 at{-1, -1, -1};
    table.GetLotPosition(at, nullptr);
    EXPECT_EQ(at.x, -1.0f) << "a null lot leaves the position alone";
    table.GetLotPosition(at, lot);
    EXPECT_EQ(at.x, 50.0f);
    EXPECT_EQ(at.y, 15.0f);
    EXPECT_EQ(at.z, lot->GetElevation());
}

TEST_F(TownLots, ACareerOrGuidWithoutALiveObjectHasNoLot)
{
    // With a lot in the layout, the null answers below don't merely come from an empty town.
    Add({1, 0, 0, 10, 10});
    EXPECT_EQ(table.GetLotPtrFromCareer(nullptr), nullptr);
    EXPECT_EQ(table.GetLotPtrFromRabbitholdGuid(0x7E57), nullptr);
}

} // namespace
