// The needs panel over a selected tav's commodities: the five-step state
// by each need's thresholds, the bar, the hidden fun of a baby, the texts
// and the movie's names; and the icon table the career screen shares.
#include "engine/resource/EResourceManager.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "ui/screens/live/tavmenu/panels/SMNeedsTarget.h"

namespace
{

using namespace tavmenutest;
using UI::NeedTable;
using UI::SMNeedsTarget;

// Sets one commodity of a selected tav, loads the needs panel and checks what it reports, both by
// direct calls and through the names the movie reads. Needs are addressed by position, 0 to 5, and
// the panel turns a position into the commodity kind that holds the value. Load does the set-up
// for every panel test: select the tav, set the value, then load. The last test leaves the panel
// aside and asks the shared need table for pictures by kind.
constexpr unsigned int kHunger = 0;
constexpr unsigned int kHygiene = 4;
constexpr unsigned int kFun = 5;

class NeedsPanel : public TavMenuTest
{
protected:
    // The panel loaded for a tav of the stage whose need at `position` is
    // `value`.
    void Load(int tavType, unsigned int position, float value)
    {
        // The tav must be selected first, because the commodities written next are that tav's. The
        // value is in place before OnLoad, so the panel never loads with an older one.
        Select(tavType);
        Commodities().SetCommodity(
            static_cast<Simulation::CommodityKind>(SMNeedsTarget::GetNeedsCommodityKind(position)), value);
        panel.OnLoad();
    }

    SMNeedsTarget panel;
};

struct StateRow
{
    const char* name;
    unsigned int position;
    float value;
    int state;
};

class NeedStates : public NeedsPanel, public testing::WithParamInterface<StateRow>
{
};

// Each threshold is the lowest value of its step; values in between are cut
// toward zero before they are compared.
TEST_P(NeedStates, TheValueFallsIntoItsStep)
{
    const StateRow& row = GetParam();
    Load(Neighbor::kAdult, row.position, row.value);
    EXPECT_EQ(panel.GetNeedsState(row.position), row.state);
    EXPECT_EQ(movie.Read(("SM1_needsState_" + std::to_string(row.position)).c_str()), std::to_string(row.state));
    // The bar maps -100 to 100 onto 0 to 1, so a value of -30 fills 0.35 of it. It uses the uncut
    // value, unlike the state.
    EXPECT_FLOAT_EQ(panel.GetNeedsPercentage(row.position), (row.value + 100.0f) / 200.0f);
}

// Hunger reaches step 5 only at 100, step 4 from -30 and step 2 from -80. -30.9 is cut to -30 and
// so stays in step 4, while -31 drops to 3. The value -40 gives 3 for hygiene but 2 for fun, which
// shows that each need has marks of its own. The row names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, NeedStates,
    testing::Values(StateRow{"HungerFull", kHunger, 100.0f, 5}, StateRow{"HungerJustBelowFull", kHunger, 99.0f, 4},
                    StateRow{"HungerAtSecondMark", kHunger, -30.0f, 4},
                    StateRow{"HungerBelowSecondMark", kHunger, -31.0f, 3},
                    StateRow{"HungerCutTowardZero", kHunger, -30.9f, 4},
                    StateRow{"HungerAtLastMark", kHunger, -80.0f, 2},
                    StateRow{"HungerBelowLastMark", kHunger, -81.0f, 1}, StateRow{"HungerEmpty", kHunger, -100.0f, 1},
                    StateRow{"HygieneLow", kHygiene, -40.0f, 3}, StateRow{"FunLow", kFun, -40.0f, 2}),
    [](const testing::TestParamInfo<StateRow>& row) { return std::string(row.param.name); });

TEST_F(NeedsPanel, ABabysFunIsHiddenAndTheMovieToldOnce)
{
    Load(Neighbor::kBaby, kFun, 80.0f);
    EXPECT_EQ(Movie(), Lines{"call Engine_setNeedEnable _root.SM1 2 5 0"});
    EXPECT_FALSE(panel.CanShowNeed(kFun));
    // The stored value is 80, which for an adult reads as state 4 and 0.9. A hidden need ignores
    // it and reports the lowest state and an empty bar.
    EXPECT_EQ(movie.Read("SM1_needsState_5"), "1");
    EXPECT_EQ(movie.Read("SM1_needsPercentage_5"), "0.000000");
    // Every other need shows as for anyone.
    EXPECT_TRUE(panel.CanShowNeed(kHygiene));
    EXPECT_EQ(movie.Read("SM1_needsPercentage_0"), "1.000000") << "a new record's hunger is full";
}

TEST_F(NeedsPanel, AnAdultsFunShowsAndTheMovieIsToldNothing)
{
    Load(Neighbor::kAdult, kFun, 80.0f);
    EXPECT_TRUE(Movie().empty());
    EXPECT_EQ(movie.Read("SM1_needsState_5"), "4");
    EXPECT_EQ(movie.Read("SM1_needsPercentage_5"), "0.900000");
}

TEST_F(NeedsPanel, TextsByPositionAndUnknownPastTheTable)
{
    Load(Neighbor::kAdult, kHunger, 0.0f);
    EXPECT_EQ(movie.Fetch("getloc:SM1_needsName2"), u"<sm1_Social>");
    EXPECT_EQ(movie.Fetch("getloc:SM1_needsDescription_4"), u"<sm1_HygieneDescription>");
    // Position 6 is the first past the table. Texts fall back to the unknown key, the kind to 0
    // and the state to 1, so a bad position still gets an answer.
    EXPECT_EQ(Narrow(panel.GetNeedsName(6)), "<DEF_unknown>");
    EXPECT_EQ(Narrow(panel.GetNeedsDesc(9)), "<DEF_unknown>");
    EXPECT_EQ(SMNeedsTarget::GetNeedsCommodityKind(6), 0u);
    EXPECT_EQ(panel.GetNeedsState(6), 1);
    EXPECT_EQ(movie.Read("SM1_needsMoodletEffect_0"), "");
}

struct SelectionRow
{
    const char* item;
    unsigned int selected;
};

// The selection follows "needs_<n>" only; anything else leaves it alone.
TEST_F(NeedsPanel, TheSelectionFollowsOnlyWellFormedNeedItems)
{
    Load(Neighbor::kAdult, kHunger, 0.0f);
    // The rows run in order on one panel, so each rejected item has to leave the value of the row
    // before. "needs_9" is past the table, "needs_-1" and "needs_2x" are not plain numbers, and
    // "needs_00001" would select 1 if it were taken but leaves 5.
    const SelectionRow rows[] = {
        {"needs_3", 3}, {"needs_9", 3}, {"needs_", 3},  {"needs_-1", 3},    {"needs_2x", 3},
        {"lvl1_4", 3},  {nullptr, 3},   {"needs_5", 5}, {"needs_00001", 5}, {"needs_0", 0},
    };
    for (const SelectionRow& row : rows)
    {
        panel.OnHighlight(row.item);
        EXPECT_EQ(panel.GetSelected(), row.selected) << (row.item ? row.item : "null");
    }
    // Pressing a need moves the selection just as highlighting does.
    panel.OnButtonSelect("needs_1");
    EXPECT_EQ(movie.Read("SM1_needs_selected"), "1");
}

TEST_F(NeedsPanel, LeavingRemovesTheNamesAndTheIcons)
{
    Load(Neighbor::kAdult, kHunger, 0.0f);
    ASSERT_TRUE(movie.Read("SM1_needsState_0").has_value());
    ASSERT_TRUE(panel.Install2DObject("tav_menu_need2", 7u, 0));
    panel.OnExit();
    EXPECT_FALSE(movie.Read("SM1_needsState_0").has_value());
    EXPECT_FALSE(movie.Fetch("getloc:SM1_needsName0").has_value());
    // False means there was no entry left to remove, so OnExit had already taken the icon away.
    EXPECT_FALSE(panel.UnInstall2DObject("tav_menu_need2")) << "already gone";
}

// Each shown need beside the picture its kind has in the need table; a
// baby's hidden fun gets the blank one.
TEST_F(NeedsPanel, EachNeedShowsItsKindsPicture)
{
    // A name without an entry gives 0, which is how the check after OnExit sees that the icon is
    // gone.
    const auto picture = [](const char* name) {
        const UI2D::Record* record = UI2D::Instance()->FindEntry(name);
        return record ? record->shaderId : 0u;
    };
    Load(Neighbor::kAdult, kHunger, 0.0f);
    EXPECT_EQ(picture("tav_menu_need0"), EResourceManager::CalcId("BALLOON_NEEDFOOD", true));
    EXPECT_EQ(picture("tav_menu_need1"), EResourceManager::CalcId("MOODLET_WELLRESTED", true));
    EXPECT_EQ(picture("tav_menu_need3"), EResourceManager::CalcId("BALLOON_NEEDTOILET", true));
    EXPECT_EQ(picture("tav_menu_need5"), EResourceManager::CalcId("BALLOON_NEEDFUN", true));
    panel.OnExit();
    EXPECT_EQ(picture("tav_menu_need0"), 0u);
    // The same panel is loaded a second time, so OnExit must leave it fit for another tav.
    Load(Neighbor::kBaby, kFun, 0.0f);
    EXPECT_EQ(picture("tav_menu_need5"), UIObjectBase::get_blank_shader_id());
}

TEST(NeedIcons, EachKindHasItsPictureAndAnyOtherTheBlank)
{
    NeedTable& table = NeedTable::GetSingleton();
    EXPECT_EQ(table.GetNeedShader(0x01000002), EResourceManager::CalcId("MOODLET_WELLRESTED", true));
    EXPECT_EQ(table.GetNeedShader(0x0100000B), EResourceManager::CalcId("BALLOON_NEEDSOCIAL", true));
    EXPECT_EQ(table.GetNeedShader(0x01000007), EResourceManager::CalcId("BALLOON_NEEDSLEEP", true));
    EXPECT_EQ(table.GetNeedShader(0x01000005), UIObjectBase::get_blank_shader_id());
    EXPECT_EQ(table.GetNeedShader(0), UIObjectBase::get_blank_shader_id());
    // The table reference taken above is dead after this. Existing only looks and does not create
    // a new table, so it can show that the old one is gone.
    NeedTable::DestroySingleton();
    EXPECT_EQ(NeedTable::Existing(), nullptr);
}

} // namespace
