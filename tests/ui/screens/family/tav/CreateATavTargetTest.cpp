// The create-a-Tav screen: its layouts by mode, the entries the tav's age
// and gender disable, the held-button gate, the pause menu and the ways out.
#include "tests/ui/screens/family/tav/CreateATavFixture.h"
#include "ui/screens/family/tav/panels/CSTraitTarget.h"

namespace
{

using namespace tavtest;
using UI::CreateATavTarget;

// Opens each mode with the layout kind that GetLayoutKindForMode gives it and walks through its
// sections the way the movie does, by writing lvl0_ and the section's number to CS1_Highlight.
// Titles and entry counts are then read back for the section just chosen.
TEST_F(TavScreen, EachModeOpensItsLayoutAndAKindPastFourIsTheWholeTav)
{
    struct Row
    {
        int mode;
        const char* level0;
        std::vector<std::string> sections;
        std::vector<int> level1;
    };
    const std::vector<std::string> all = {"CS1_basics", "cs1_hair", "cs1_looks", "cs1_clothes", "DEF_done"};
    const Row rows[] = {{0, "5", all, {4, 4, 6, 5, 1}},
                        {1, "2", {"cs1_clothes", "DEF_done"}, {5, 1}},
                        {2, "3", {"cs1_hair", "cs1_looks", "DEF_done"}, {4, 6, 1}},
                        {3, "2", {"CS1_basics", "DEF_done"}, {2, 1}},
                        {4, "2", {"CS1_basics", "DEF_done"}, {1, 1}},
                        {6, "5", all, {4, 4, 6, 5, 1}},
                        {7, "5", all, {4, 4, 6, 5, 1}}};
    // Mode 5 has no layout kind, so the rows above skip it.
    EXPECT_EQ(CreateATavTarget::GetLayoutKindForMode(5), -1);
    for (const Row& row : rows)
    {
        Open(row.mode, static_cast<unsigned int>(CreateATavTarget::GetLayoutKindForMode(row.mode)));
        EXPECT_EQ(Read("CS1_lvl0_maxItems"), row.level0) << row.mode;
        for (std::size_t section = 0; section < row.sections.size(); ++section)
        {
            const std::string name = "lvl0_" + std::to_string(section);
            Write("CS1_Highlight", name.c_str());
            EXPECT_TRUE(screen->IsCurrentTitle(0, static_cast<unsigned int>(section), row.sections[section].c_str()))
                << row.mode << " " << section;
            // The "done" section lists nothing: the movie shows its panel at once.
            const int listed = row.sections[section] == "DEF_done" ? 0 : row.level1[section];
            EXPECT_EQ(Read("CS1_lvl1_maxItems"), std::to_string(listed)) << row.mode << " " << section;
            EXPECT_EQ(screen->GetCreateATavLayout().GetCurrent().count, static_cast<unsigned int>(row.level1[section]));
        }
        EXPECT_EQ(Read("CS1_menuType"), "7") << row.mode;
    }
    // Kind 8 is kind 0.
    Open(0, 8);
    EXPECT_EQ(Read("CS1_lvl0_maxItems"), "5");
    // The wish layout lists the lifetime wish before the traits.
    Open(3, 3);
    EXPECT_TRUE(screen->IsCurrentTitle(1, 0, "CS1_LifetimeWish"));
    EXPECT_TRUE(screen->IsCurrentTitle(1, 1, "cs1_trait"));
    // Entry 0 is current without a highlight, so the lifetime wish panel is up; its type 4 is the
    // one the whole tav shows for its fourth basics entry.
    EXPECT_EQ(Read("CS1_menuType"), "4");
}

// The sections' entries the tav's age and gender disable, and the entry a
// disabled one that was chosen falls back to.
struct DisableRow
{
    const char* name;
    int species;
    int section;
    // The entry chosen under the section before it is shown again.
    const char* chosen;
    // Positions within the section, in the order the calls must come.
    Lines disabled;
    // What CS1_lvl1_selected reads once the section is shown again: the chosen entry if it is
    // still allowed, otherwise 0.
    const char* selection;
};

class Disabling : public TavScreen, public testing::WithParamInterface<DisableRow>
{
};

// Chooses an entry, leaves the section and comes back, since the fallback is read after the
// return. For an adult female's hair: lvl0_1, then lvl1_2, the beard, then away to lvl0_0; back on
// lvl0_1 the movie is told to update its menu and to disable position 2, and the selection reads
// 0.
TEST_P(Disabling, TheSectionDisablesWhatTheTavMayNotHave)
{
    const DisableRow& row = GetParam();
    Open(6, 0, row.species);
    const std::string section = "lvl0_" + std::to_string(row.section);
    Write("CS1_Highlight", section.c_str());
    Write("CS1_Highlight", row.chosen);
    Write("CS1_Highlight", row.section == 0 ? "lvl0_1" : "lvl0_0");
    // Empties the recorded calls, so the comparison covers the return alone.
    Movie();
    Write("CS1_Highlight", section.c_str());
    Lines expected = {"call Engine_updateMenuLvl1_Flash _root.CS1 0"};
    for (const std::string& position : row.disabled)
        expected.push_back("call Engine_setLvl1Enable_Flash _root.CS1 2 " + position + " 0");
    EXPECT_EQ(Movie(), expected);
    EXPECT_EQ(Read("CS1_lvl1_selected"), row.selection);
}

// Hair: 2 is the beard. Looks: 4 make-up, 5 tattoo. Basics: 3 the wish.
INSTANTIATE_TEST_SUITE_P(
    Tavs, Disabling,
    testing::Values(DisableRow{"FemaleAdultHairNoBeard", Character::kAdultFemale, 1, "lvl1_2", {"2"}, "0"},
                    DisableRow{"MaleAdultHairBeard", Character::kAdultMale, 1, "lvl1_2", {}, "2"},
                    DisableRow{"MaleTeenHairNoBeard", Character::kTeenMale, 1, "lvl1_2", {"2"}, "0"},
                    DisableRow{"MaleChildHairNoBeard", Character::kChildMale, 1, "lvl1_1", {"2"}, "1"},
                    DisableRow{"MaleChildLooksNeither", Character::kChildMale, 2, "lvl1_4", {"4", "5"}, "0"},
                    DisableRow{"MaleChildLooksTattooChosen", Character::kChildMale, 2, "lvl1_5", {"4", "5"}, "0"},
                    DisableRow{"MaleAdultLooksNoMakeUp", Character::kAdultMale, 2, "lvl1_5", {"4"}, "5"},
                    DisableRow{"FemaleChildLooksNoTattoo", Character::kChildFemale, 2, "lvl1_4", {"5"}, "4"},
                    DisableRow{"FemaleAdultLooksAll", Character::kAdultFemale, 2, "lvl1_5", {}, "5"},
                    DisableRow{"MaleTeenBasicsNoWish", Character::kTeenMale, 0, "lvl1_3", {"3"}, "0"},
                    DisableRow{"FemaleTeenBasicsTraits", Character::kTeenFemale, 0, "lvl1_2", {"3"}, "2"},
                    DisableRow{"FemaleElderBasicsAll", Character::kElderFemale, 0, "lvl1_3", {}, "3"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TavScreen, WithoutARecordEveryTavTestIsFalse)
{
    Open(6, 0);
    // The screen was opened with a record and loses it afterwards, so questions about age and
    // gender now meet a null.
    tav->Drop();
    EXPECT_EQ(screen->GetGenderFlags(), 0u);
    Write("CS1_Highlight", "lvl0_1");
    // Not male: the beard goes.
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateMenuLvl1_Flash _root.CS1 0",
                              "call Engine_setLvl1Enable_Flash _root.CS1 2 2 0"}));
}

// The steps run on one screen and build on each other. Input goes off when a watched button goes
// down and stays off without a further line while one is held, even as 0x0400 becomes 0x0404.
// Letting go turns it on again, but not while the view's state is 1; that waits for the next
// update with state 0. The button 0x0001 is not watched and changes nothing.
TEST_F(TavScreen, AHeldButtonStopsTheMenusInputUntilItIsLetGo)
{
    Open(6, 0);
    struct Step
    {
        unsigned int held;
        int state;
        Lines log;
    };
    const Step steps[] = {{0, 0, {}},
                          {0x0400, 0, {"input 3 off"}},
                          {0x0400, 0, {}},
                          {0x0404, 0, {}},
                          {0, 0, {"input 3 on"}},
                          {0x0004, 0, {"input 3 off"}},
                          // While the engine is busy the gate waits.
                          {0, 1, {}},
                          {0, 0, {"input 3 on"}},
                          {0x0001, 0, {}}};
    for (const Step& step : steps)
    {
        game.held = step.held;
        tav->state = step.state;
        screen->Update();
        EXPECT_EQ(Log(), step.log) << step.held;
    }
    EXPECT_TRUE(game.played.count(UI::kTutorialHeldButtons));
}

TEST_F(TavScreen, TheEntryTutorialIsShownOnceForTheFirstTavOfANewGame)
{
    Open(6, 0);
    screen->Update();
    EXPECT_TRUE(game.windows.empty()) << "not before the movie is ready";
    Write("qlm7_main_create_tav_ready", "");
    screen->Update();
    // The second update adds nothing, as the tutorial now counts as played.
    screen->Update();
    EXPECT_EQ(game.windows, (Lines{"tutorial Tutorial_MAKEntry"}));
    // Forgetting the tutorial leaves the number of tavs as the one thing that can hold it back.
    game.played.clear();
    game.windows.clear();
    screen->SetNumberOfTavs(1);
    screen->Update();
    EXPECT_TRUE(game.windows.empty());
}

TEST_F(TavScreen, TheQuitConfirmationLeavesWithoutSavingOnlyOnYes)
{
    Open(6, 0);
    // The choice -1 is the way back: it asks first and does not leave by itself.
    Write("CS1_Choice", "-1");
    EXPECT_EQ(game.windows, (Lines{"yes/no 3 MAK_quitConfirm"}));
    // 1 is no and keeps the screen; 0 is yes and leaves without saving the tav.
    game.pendingAnswer(1);
    EXPECT_FALSE(screen->ToExit());
    game.pendingAnswer(0);
    EXPECT_TRUE(screen->ToExit());
    EXPECT_FALSE(screen->ToSave());
    EXPECT_EQ(tav->state, UI::CSView::kLeaving);
    // New game: the family screen takes it from here, and the first tav's
    // last name is the family's.
    EXPECT_EQ(Log(), (Lines{"windows reset"}));
    EXPECT_EQ(tav->log, (Lines{"state 2", "save name 8"}));

    Open(7, 0);
    Write("CS1_Choice", "-1");
    // Mode 7 asks with another text. Open does not clear the windows, so the newest is at the
    // back.
    EXPECT_EQ(game.windows.back(), "yes/no 3 MAK_Quitconfirm_edit");
}

// Mode 0 returns to the running game. Both ways out send the same transition and flow request; the
// kept one copies the tav to neighbour 12 before them and answers the tree 1, the dropped one
// copies nothing and answers 0.
TEST_F(TavScreen, InGameLeavingCopiesOnlyKeptChangesAndTellsTheTreeWhich)
{
    UIDB::UIDBSetInt("MAK_neighborID", 12);
    game.neighbours.insert(12);
    // Dropped: the neighbour keeps its record, the game still returns.
    Open(0, 0);
    screen->SetNumberOfTavs(1);
    Write("CS1_Choice", "-1");
    game.pendingAnswer(0);
    EXPECT_EQ(Log(), (Lines{"windows reset", "transition 2", "flow 2", "tree answer 0"}));
    // Kept through the validation panel.
    Open(0, 0);
    screen->SetNumberOfTavs(1);
    Write("CS1_Highlight", "lvl0_4");
    Write("CS1_Choice", "validate");
    // The choice just leaves a request with the panel; the screen picks it up in its next update.
    screen->Update();
    EXPECT_TRUE(screen->ToExit());
    EXPECT_TRUE(screen->ToSave());
    EXPECT_EQ(Log(), (Lines{"windows reset", "copy to neighbour 12", "transition 2", "flow 2", "tree answer 1"}));
    // The request is taken once: later frames leave nothing again.
    screen->Update();
    EXPECT_TRUE(Log().empty());
}

TEST_F(TavScreen, AnAdultWithoutALifetimeWishCannotLeaveANewFamily)
{
    InstalledLifetimeWishes wishes;
    // Counted as played, so that the missing wish is the one thing that keeps the adult here.
    game.played.insert(UI::kTutorialTraitsAndWishes);
    Open(6, 0);
    Write("qlm7_main_create_tav_ready", "");
    Write("CS1_Highlight", "lvl0_4");
    EXPECT_EQ(Read("CS1_menuType"), "7");
    Write("CS1_Choice", "validate");
    screen->Update();
    EXPECT_FALSE(screen->ToExit()) << "no lifetime wish yet";
    // Anything but "validate" is no request to leave.
    Write("CS1_Choice", "cancel");
    screen->Update();
    EXPECT_FALSE(screen->ToExit());

    // The basics' fourth entry is the lifetime wish; its second wish is 5074.
    Write("CS1_Highlight", "lvl0_0");
    Write("CS1_Highlight", "lvl1_3");
    EXPECT_EQ(Read("CS1_menuType"), "4");
    // wish_1 is an index from 0 into the wishes ordered by event id, 777, 5074, 38410, and so
    // means 5074, although the text lists that one first.
    Write("CS1_Choice", "wish_1");
    ASSERT_TRUE(tav->record->GetWishesManager().IsLifetimeWishChosen());
    EXPECT_EQ(tav->record->GetWishesManager().GetLifeState().lifetimeWish.GetEventId(), 5074);

    Write("CS1_Highlight", "lvl0_4");
    Write("CS1_Choice", "validate");
    screen->Update();
    EXPECT_TRUE(screen->ToExit());
    EXPECT_TRUE(screen->ToSave());
    // The family screen takes the tav: the game is not asked to return.
    for (const std::string& line : Log())
        EXPECT_NE(line.rfind("flow", 0), 0u) << line;
}

TEST_F(TavScreen, WithTheTraitsTutorialUnplayedEvenAWishedAdultStays)
{
    InstalledLifetimeWishes wishes;
    Open(7, 0);
    // Section 0 is current from the start, so its fourth entry is reached without choosing a
    // section.
    Write("CS1_Highlight", "lvl1_3");
    Write("CS1_Choice", "wish_1");
    Write("CS1_Highlight", "lvl0_4");
    Write("CS1_Choice", "validate");
    screen->Update();
    EXPECT_FALSE(screen->ToExit());
    // The traits panel marks it played when it loads.
    Write("CS1_Highlight", "lvl0_0");
    // Choosing the traits entry loads its panel, which is enough to mark the tutorial; the wish
    // chosen before still counts.
    Write("CS1_Highlight", "lvl1_2");
    Write("CS1_Highlight", "lvl0_4");
    Write("CS1_Choice", "validate");
    screen->Update();
    EXPECT_TRUE(screen->ToExit());
}

// No wish is chosen in these rows. The teen of mode 6 and the child of mode 3 leave all the same;
// an adult stays in those two modes and leaves in mode 2.
TEST_F(TavScreen, AChildOrTeenLeavesWithoutAWishButNotInTheWishMode)
{
    struct Row
    {
        int mode;
        unsigned int kind;
        int species;
        bool leaves;
    };
    const Row rows[] = {{6, 0, Character::kTeenMale, true},
                        {6, 0, Character::kAdultMale, false},
                        {3, 3, Character::kAdultMale, false},
                        {3, 3, Character::kChildFemale, true},
                        {2, 1, Character::kAdultMale, true}};
    game.played.insert(UI::kTutorialTraitsAndWishes);
    for (const Row& row : rows)
    {
        Open(row.mode, row.kind, row.species);
        // The done section is the last one, so its number is the count less one: 5 sections give
        // lvl0_4, 2 give lvl0_1.
        const std::string done = "lvl0_" + std::to_string(screen->GetCreateATavLayout().GetLevel0ItemCount() - 1);
        Write("CS1_Highlight", done.c_str());
        Write("CS1_Choice", "validate");
        screen->Update();
        EXPECT_EQ(screen->ToExit(), row.leaves) << row.mode << " " << row.species;
    }
}

TEST_F(TavScreen, ASecondPauseWhileTheMenuIsUpIsIgnored)
{
    Open(6, 0);
    Write("CS1_Pause", "");
    Write("CS1_Pause", "");
    // One pair of lines for two presses: the sub-screen gives up its focus before the menu is
    // made, and the second press adds nothing.
    EXPECT_EQ(Log(), (Lines{"focus 3 off", "pause menu"}));
    EXPECT_TRUE(screen->HasPauseMenu());
    // Plays the player leaving the menu: it is dropped, the focus returns and a later pause works
    // again.
    game.pauseQuit();
    EXPECT_FALSE(screen->HasPauseMenu());
    EXPECT_EQ(Log(), (Lines{"focus 3 on"}));
    Write("CS1_Pause", "");
    EXPECT_TRUE(screen->HasPauseMenu());
}

TEST_F(TavScreen, TheScreenKeepsAndGivesBackTheButtonFiltersAndTheCursor)
{
    struct Row
    {
        int mode;
        bool stopReading;
        bool cursor;
    };
    // The cursor reference is taken in modes 7 and 0 but not in 6, and the stop_reading_DPD option
    // keeps mode 0 from taking it.
    const Row rows[] = {{6, false, false}, {7, false, true}, {0, false, true}, {0, true, false}};
    for (const Row& row : rows)
    {
        game.options.clear();
        if (row.stopReading)
            game.options.insert("stop_reading_DPD");
        game.buttonFilters = true;
        UIDB::UIDBSetInt("MAK_mode", row.mode);
        // Built here and not through Open, which would clear the lines the constructor logs.
        auto made = std::make_unique<CreateATavTarget>(0, std::make_unique<FakeView>());
        EXPECT_FALSE(game.buttonFilters);
        made.reset();
        EXPECT_TRUE(game.buttonFilters);
        const Lines expected = row.cursor ? Lines{"cursor ref CreateATavTarget::CreateATavTarget", "cursor state 0",
                                                  "unload 3", "cursor unref CreateATavTarget::~CreateATavTarget"}
                                          : Lines{"unload 3"};
        EXPECT_EQ(Log(), expected) << row.mode;
    }
}

TEST_F(TavScreen, ThePointerReachesTheCurrentPanelOnlyAtItsLevel)
{
    Open(6, 0);
    // The traits entry: its panel is current; the pointer over an archetype
    // names it in the information area.
    Write("CS1_Highlight", "lvl1_2");
    Write("CS1_mouseOver", "traits_cat_3");
    // The information area's title is fetched by name, as the movie would; the target numbered 3
    // gives the key ending in 2.
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_3"), u"<CS1_archetype2>");
    Write("CS1_mouseOut", "");
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_3"), u"");
    // Over a level-1 entry the panel hears nothing.
    Write("CS1_mouseOver", "lvl1_1");
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_3"), u"");
}

TEST_F(TavScreen, TitlesAndIconsFollowTheCurrentSection)
{
    Open(6, 0);
    Write("qlm7_main_create_tav_ready", "");
    EXPECT_EQ(movie.Fetch("getloc:CS1_lvl0_title_4"), u"<DEF_done>");
    EXPECT_EQ(movie.Fetch("getloc:CS1_lvl1_title_3"), u"<CS1_LifetimeWish>");
    // The done section lists no entries, so level-1 titles come back empty, for 0 as for 5.
    Write("CS1_Highlight", "lvl0_4");
    EXPECT_EQ(movie.Fetch("getloc:CS1_lvl1_title_0"), u"");
    EXPECT_EQ(movie.Fetch("getloc:CS1_lvl1_title_5"), u"");
    EXPECT_EQ(Read("CS1_exists"), "loaded");
    EXPECT_EQ(Read("CS1_unknown_name"), "<none>");
}

} // namespace
