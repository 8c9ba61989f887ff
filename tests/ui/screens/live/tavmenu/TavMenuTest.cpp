// The Tav menu over the recording host: where it opens, what it tells the
// movie of its levels, the pictures of the sub-entries, the panels it
// switches between, and the world it holds still while open.
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"

namespace
{

using namespace tavmenutest;
using UI::TavMenu;

// The tav is selected in the constructor, so each menu a test opens already finds one.
class Menu : public TavMenuTest
{
protected:
    Menu() { Select(); }

    // Stands in for the movie: the menu is made first, then the ready variable is written as the
    // movie would once loaded. The caller owns the menu, and letting it go closes it.
    std::unique_ptr<TavMenu> Open(unsigned short level0, unsigned short level1)
    {
        auto menu = std::make_unique<TavMenu>(level0, level1);
        movie.Write("qlm7_main_tav_menu_ready", "1");
        return menu;
    }
};

// One start and what the movie should then read. The expected values are text because the movie's
// variables are read as text.
struct StartRow
{
    const char* name;
    unsigned short level0;
    unsigned short level1;
    const char* selected0;
    const char* selected1;
    const char* menuType;
};

class MenuStarts : public Menu, public testing::WithParamInterface<StartRow>
{
};

// A start outside the menu falls back to the first entry of its level.
TEST_P(MenuStarts, TheMenuOpensAtItsStart)
{
    const StartRow& row = GetParam();
    auto menu = Open(row.level0, row.level1);
    EXPECT_EQ(movie.Read("SM1_exists"), "loaded");
    EXPECT_EQ(movie.Read("SM1_lvl0_selected"), row.selected0);
    EXPECT_EQ(movie.Read("SM1_lvl1_selected"), row.selected1);
    EXPECT_EQ(movie.Read("SM1_menuType"), row.menuType);
}

// Category 10 and 65535, the largest 16-bit value, both fall back to 0, and the far one's
// sub-entry 3 is dropped too. A bad sub-entry alone keeps its category: 6 has two entries, so 6
// and 2 become 6 and 0. Entry 4 of category 8 is the last of five and stands.
INSTANTIATE_TEST_SUITE_P(Starts, MenuStarts,
                         testing::Values(StartRow{"WishesOfTheSecondCategory", 2, 1, "2", "1", "0"},
                                         StartRow{"TheLifetimeWish", 2, 2, "2", "2", "3"},
                                         StartRow{"TheNeeds", 0, 0, "0", "0", "1"},
                                         StartRow{"CategoryPastTheLast", 10, 0, "0", "0", "1"},
                                         StartRow{"FarCategory", 65535, 3, "0", "0", "1"},
                                         StartRow{"SubEntryPastTheCategorys", 6, 2, "6", "0", "5"},
                                         StartRow{"LastSubEntry", 8, 4, "8", "4", "0"}),
                         [](const testing::TestParamInfo<StartRow>& row) { return std::string(row.param.name); });

// A highlight named "lvl0_N" selects category N, and the count is read back straight after the
// write with no frame between. The rows run on one menu, so the last, "lvl0_4", is what the final
// check finds selected.
TEST_F(Menu, TheCountOfSubEntriesFollowsTheHighlightedCategory)
{
    auto menu = Open(0, 0);
    EXPECT_EQ(movie.Read("SM1_lvl1_maxItems"), "1");
    const struct
    {
        const char* highlight;
        const char* count;
    } rows[] = {{"lvl0_8", "5"}, {"lvl0_2", "3"}, {"lvl0_5", "4"}, {"lvl0_9", "1"}, {"lvl0_10", "1"}, {"lvl0_4", "2"}};
    for (const auto& row : rows)
    {
        movie.Write("SM1_Highlight", row.highlight);
        EXPECT_EQ(movie.Read("SM1_lvl1_maxItems"), row.count) << row.highlight;
    }
    EXPECT_EQ(movie.Read("SM1_lvl0_selected"), "4");
}

// Each category's sub-entries show their pictures; the names past them
// show the blank picture.
TEST_F(Menu, TheSubEntryPicturesFollowTheCategory)
{
    auto menu = Open(0, 0);
    // Movie() hands over the calls recorded so far and forgets them, so each check sees just what
    // happened since the one before.
    EXPECT_EQ(Movie(), Lines{"call Engine_updateMenuLvl1_Flash _root.SM1 0"});
    movie.Write("SM1_Highlight", "lvl0_6");
    EXPECT_EQ(Movie(), Lines{"call Engine_updateMenuLvl1_Flash _root.SM1 0"});
    EXPECT_EQ(Picture("SM1_lvl1Icon_0"), EResourceManager::CalcId("SM_TAVOLOGY_AGE", true));
    EXPECT_EQ(Picture("SM1_lvl1Icon_1"), EResourceManager::CalcId("SM_TAVOLOGY_TRAITS", true));
    // Tavology has two sub-entries, 0 and 1, which leaves the names 2 to 4 without a picture of
    // their own.
    for (const char* name : {"SM1_lvl1Icon_2", "SM1_lvl1Icon_3", "SM1_lvl1Icon_4"})
        EXPECT_EQ(Picture(name), UIObjectBase::get_blank_shader_id()) << name;

    // A sub-entry's highlight tells the movie the panel changed.
    movie.Write("SM1_Highlight", "lvl1_1");
    EXPECT_EQ(Movie(), Lines{"call Engine_updateMenuType_Flash _root.SM1 0"});
    EXPECT_EQ(movie.Read("SM1_lvl1_selected"), "1");
    EXPECT_EQ(movie.Read("SM1_menuType"), "0");
}

// The needs panel answers while its entry is current and goes quiet when
// another becomes current; the choice made under a category is kept.
TEST_F(Menu, TheCurrentEntrysPanelIsTheOneLoaded)
{
    // A needs variable serves as the probe: it has a value while the needs panel is loaded and
    // none once another panel takes over.
    auto menu = Open(0, 0);
    EXPECT_TRUE(movie.Read("SM1_needsState_0").has_value());
    movie.Write("SM1_Highlight", "lvl0_2");
    movie.Write("SM1_Highlight", "lvl1_2");
    EXPECT_FALSE(movie.Read("SM1_needsState_0").has_value());
    movie.Write("SM1_Highlight", "lvl0_0");
    EXPECT_TRUE(movie.Read("SM1_needsState_0").has_value());
    // Sub-entry 2 was chosen here before the visit to category 0, so coming back has to give 2
    // again and not the first entry.
    movie.Write("SM1_Highlight", "lvl0_2");
    EXPECT_EQ(movie.Read("SM1_lvl1_selected"), "2") << "the category remembers its sub-entry";
}

// Choosing the sub-entry leaves the menu open, while "-1" means back. The menu merely raises its
// exit flag and does not destroy itself; whoever owns it has to act on ToExit().
TEST_F(Menu, ABackChoiceAtTheTopAsksToClose)
{
    auto menu = Open(3, 0);
    movie.Write("SM1_Choice", "lvl1_0");
    EXPECT_FALSE(menu->ToExit());
    movie.Write("SM1_Choice", "-1");
    EXPECT_TRUE(menu->ToExit());
}

TEST_F(Menu, ItsMusicStreamingAndButtonsLastAsLongAsItDoes)
{
    // Either of two tracks may play, so the test accepts both ids but insists on exactly one loop
    // call.
    const unsigned int first = EResourceManager::CalcId("ui_music_sm01", true);
    const unsigned int second = EResourceManager::CalcId("ui_music_sm02", true);
    {
        // Made directly and without the ready write: the music, the pushed buttons and the held
        // streaming all come from the constructor.
        TavMenu menu(0, 0);
        const Lines loops = host.Calls("loop");
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_TRUE(loops[0] == "loop " + std::to_string(first) || loops[0] == "loop " + std::to_string(second))
            << loops[0];
        EXPECT_EQ(host.Calls("push"), Lines{"push TavMenu"});
        EXPECT_EQ(game.streaming, Lines{"held small"});
        // The host's calls are cleared so that the checks after the block see only what the
        // destructor did. The streaming record is left alone and therefore holds both steps at the
        // end.
        host.calls.clear();
    }
    EXPECT_EQ(host.Calls("loop"), Lines{"loop stop"});
    EXPECT_EQ(host.Calls("pop"), Lines{"pop 1"});
    EXPECT_EQ(game.streaming, (Lines{"held small", "let grow"}));
}

TEST_F(Menu, TheSimulationStandsStillWhileTheMenuIsOpen)
{
    cSimulator simulator;
    // Ticks advance only while nothing holds a pause, so the simulator's own is released before
    // counting.
    simulator.ReleasePause();
    // Sets a frame time of 1/30 second afresh for every step, because simulating may alter the
    // global _dt and RestoreTrueDt puts it back afterwards.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
        {
            _dt = 1.0f / 30.0f;
            simulator.Simulate();
            simulator.RestoreTrueDt();
        }
    };
    frames(10);
    const int before = simulator.GetTicks();
    // Proves that the clock runs at all; without this, the equality below would also hold for a
    // simulator that never ticked.
    ASSERT_GT(before, 0);
    {
        auto menu = Open(0, 0);
        // Thirty frames are a full second, three times what was enough to make ticks before the
        // menu opened.
        frames(30);
        EXPECT_EQ(simulator.GetTicks(), before);
    }
    // With the menu destroyed at the end of the block its hold is gone, and the same simulator has
    // to move on from where it stood.
    frames(10);
    EXPECT_GT(simulator.GetTicks(), before);
}

} // namespace

namespace
{

// A grid sub-entry hands its grid kind to the panel it opens; the grid
// answers the movie only while its sub-entry is current.
TEST_F(Menu, AGridSubEntryTellsItsPanelWhichGridItIs)
{
    auto menu = Open(6, 0);
    // Age is not a grid, so its own variable answers while the grid's total has no value yet.
    EXPECT_TRUE(movie.Read("SM1_tavologyAgePercentage").has_value());
    EXPECT_FALSE(movie.Read("SM1_grid1_totalNumber").has_value());
    movie.Write("SM1_Highlight", "lvl1_1");
    EXPECT_EQ(menu->GetMenuLayout().GetTavologyTraits().GetSubMenuType(), 5u);
    // "0" differs from no value: the grid is now loaded and answers, but has no items.
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    // Throws away the calls caused by the highlights, so that the next check sees only the grid's
    // reply to its ready variable.
    Movie();
    movie.Write("SM1_0_ready", "1");
    // The list's properties have to be announced before the list itself. The closing 5 is the grid
    // kind that GetSubMenuType() gave above.
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateGrid1ListProperties_Flash _root.SM1 1 5",
                              "call Engine_updateGrid1List_Flash _root.SM1 1 5"}));
    movie.Write("SM1_Highlight", "lvl0_3");
    EXPECT_EQ(menu->GetMenuLayout().GetSkills().GetSubMenuType(), 2u);
    EXPECT_EQ(menu->GetMenuLayout().GetCurLevel2(), &menu->GetMenuLayout().GetSkills());
    // The category has to come first: "lvl1_1" names a sub-entry of whichever category is selected
    // at that moment.
    movie.Write("SM1_Highlight", "lvl0_4");
    movie.Write("SM1_Highlight", "lvl1_1");
    EXPECT_EQ(menu->GetMenuLayout().GetCurLevel2(), &menu->GetMenuLayout().GetCareerHistory());
    EXPECT_EQ(menu->GetMenuLayout().GetCareerHistory().GetSubMenuType(), 3u);
    // The details are not a grid: the career panel kind opens them.
    movie.Write("SM1_Highlight", "lvl1_0");
    EXPECT_EQ(menu->GetMenuLayout().GetCurLevel2(), &menu->GetMenuLayout().GetCareerDetails());
    EXPECT_EQ(movie.Read("SM1_menuType"), "4");
    // One panel serves each filtered category and is told its filter.
    movie.Write("SM1_Highlight", "lvl0_5");
    // Index 3 is the last of the four relationship entries. The filter, 19, tells it apart from
    // its neighbours, while the grid kind, 4, belongs to the panel.
    movie.Write("SM1_Highlight", "lvl1_3");
    auto& layout = menu->GetMenuLayout();
    EXPECT_EQ(layout.GetCurLevel2(), &layout.GetRelationships());
    EXPECT_EQ(layout.GetRelationships().GetFilter(), 19u);
    EXPECT_EQ(layout.GetRelationships().GetSubMenuType(), 4u);
    movie.Write("SM1_Highlight", "lvl0_8");
    // The same holds for the inventory: entry 2 of five gives filter 13 on the panel of grid kind
    // 8.
    movie.Write("SM1_Highlight", "lvl1_2");
    EXPECT_EQ(layout.GetCurLevel2(), &layout.GetInventory());
    EXPECT_EQ(layout.GetInventory().GetFilter(), 13u);
    EXPECT_EQ(layout.GetInventory().GetSubMenuType(), 8u);
}

} // namespace
