/*
 * A small menu with two tabs is driven by the item names the Flash side would send, such as lvl1_2
 * for level 1, index 2. LevelTargetBase parses a name, moves the selection in SmallLayout, and the
 * layout's row decides which panel is loaded, entered or left. The panels write these calls into
 * one shared event list, while RecordingUIHost keeps the calls made to the screen, so the tests
 * can check both sides. Parser has no layout and covers the name parsing and selection bounds
 * alone.
 */
#include "ui/core/menus/LevelMenus.h"

#include "engine/resource/EResourceManager.h"
#include "tests/support/uiplayer/RecordingUIHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace menutest
{

using Row = UI::LevelLayoutBase::stLevelLayout;

// One list for the whole process, shared by the panels of every layout, so the order of calls
// between panels can be checked. It outlives a test, which is why the fixture clears it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A panel that notes what the framework tells it.
class Panel : public UI::Level2Base
{
public:
    explicit Panel(const char* tag) : mTag(tag) {}
    void OnHighlight(const char* name) override { Note("highlight", name); }
    void OnButtonSelect(const char* name) override { Note("select", name); }
    void OnButtonBack(const char* name) override { Note("back", name); }
    void OnLoad() override { Note("load"); }
    void OnEnter() override { Note("enter"); }
    void OnExit() override { Note("exit"); }

private:
    // Gives entries such as "A load" without a name and "B select lvl2_1" with one.
    void Note(const char* what, const char* name = nullptr)
    {
        Events().push_back(mTag + " " + what + (name ? std::string(" ") + name : ""));
    }
    std::string mTag;
};

// Two tabs: the first lists three rows (menu types 1, 1, 2), the second one
// row with icon 0 (a tab with nothing to list). Menu type 1 is panel A's,
// 2 panel B's.
Row gTabs[2] = {{11, "tab_a", 0, -1}, {12, "tab_b", 0, -1}};
// The first two rows lead to the same panel and the third to another, so moving between rows
// covers both kinds of change.
Row gListA[3] = {{21, "a_one", 1, 0}, {22, "a_two", 1, 1}, {23, "a_three", 2, 2}};
Row gListB[1] = {{0, "b_only", 1, -1}};

class SmallLayout : public UI::LevelLayoutBase
{
public:
    // The tables and counts are filled in before the maximum is calculated from them and before
    // the base Init runs. There must be one row table and one count for each of the two tabs. The
    // layout points at the global tables and does not copy them.
    void Init(unsigned int type) override
    {
        mLevel0Count = 2;
        mLevel0Rows = gTabs;
        mLevel1Rows = {gListA, gListB};
        mLevel1Counts = {3, 1};
        CalcMaxItemsLevel1();
        LevelLayoutBase::Init(type);
    }
    // A row of any other menu type, such as the tabs with type 0, has no panel. The panels belong
    // to the layout, so the pointer is valid as long as the layout is.
    UI::Level2Base* GetLevel2(Row* row) override
    {
        return row->menuType == 1 ? static_cast<UI::Level2Base*>(&a) : row->menuType == 2 ? &b : nullptr;
    }

    Panel a{"A"};
    Panel b{"B"};
};

class SmallMenu : public UI::LevelTargetBase
{
public:
    // The base constructor gets the address of a member that is not constructed yet, so it may
    // store it but not use it. Init therefore waits for the constructor body.
    explicit SmallMenu(unsigned int levels = 3) : LevelTargetBase(levels, &layout)
    {
        // This name comes back as the first argument of the calls recorded by the host.
        SetName("TST");
        SetMaxLevelItems(0, 2);
        SetMaxLevelItems(1, 3);
        SetMaxLevelItems(2, 5);
        layout.Init(0);
    }
    SmallLayout layout;
};

// Only the parser: no layout at all.
class Parser : public UI::LevelTargetBase
{
public:
    explicit Parser(unsigned int levels) : LevelTargetBase(levels, nullptr)
    {
        SetMaxLevelItems(0, 4);
        SetMaxLevelItems(1, 3);
        SetMaxLevelItems(2, 6);
    }
};

// A layout whose tables do not match its counts: it stays invalid and every
// lookup answers as for a missing row.
class BrokenLayout : public SmallLayout
{
public:
    // The base fills everything in first; dropping one count then leaves two tabs with a single
    // count.
    void Init(unsigned int type) override
    {
        SmallLayout::Init(type);
        mLevel1Counts.pop_back();
    }
};

class LevelMenu : public testing::Test
{
protected:
    // Drops events left by an earlier test.
    LevelMenu() { Events().clear(); }
    // Hands over the events and empties the list, so each expectation covers what happened since
    // the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken = Events();
        Events().clear();
        return taken;
    }

    // Declared before menu, so the host is there before the menu is constructed and until after it
    // is destroyed.
    RecordingUIHost host;
    SmallMenu menu;
};

} // namespace menutest

using namespace menutest;

TEST(LevelMenuNames, ParseToLevelAndIndex)
{
    struct Case
    {
        unsigned int levels;
        const char* name;
        int level;
        int index;
    };
    const Case cases[] = {
        {3, "lvl1_3", 1, 0}, // not below the level-1 maximum of 3
        {3, "lvl1_2", 1, 2}, {3, "lvl0_3", 0, 3},  {3, "lvl2_5", 2, 5},
        {3, "-1", 0, -1},    {3, "  -4", 0, -4},   {2, "7", 1, 0}, // no prefix: the last level; a short name is index 0
        {2, "item_2", 1, 2},                                       // the index still follows the first five characters
        {3, "lvl2_6", 2, 0}, {1, "lvl1_1", 0, -9}, // a level beyond the screen's: level 0, the index kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Parser parser(c.levels);
        // Sets a recognisable index first. For lvl1_1 on a one-level screen the result is still
        // -9, which shows that the index was left alone and not reset to 0.
        parser.UpdateFromFlash("-9");
        parser.UpdateFromFlash(c.name);
        EXPECT_EQ(parser.GetCurrentLevel(), c.level);
        EXPECT_EQ(parser.GetCurrentIndex(), c.index);
    }
}

TEST(LevelMenuNames, TheLevelCountIsClampedAndSelectionsNeedTheirLevel)
{
    Parser parser(5);
    EXPECT_EQ(parser.GetLevelCount(), 3u);
    // The five levels asked for became three, so level 3 does not exist and the call changes
    // nothing; level 2 keeps its 6.
    parser.SetMaxLevelItems(3, 9);
    EXPECT_EQ(parser.GetMaxLevelItems(2), 6);
    // One remembered level-1 selection per level-0 item; a second level-1
    // count appends another set.
    EXPECT_TRUE(parser.IsLevel0SelectionValid(3));
    EXPECT_FALSE(parser.IsLevel0SelectionValid(4));
    parser.SetMaxLevelItems(1, 3);
    EXPECT_TRUE(parser.IsLevel0SelectionValid(7));
    parser.SetLevel1Selected(9, 1);
    EXPECT_EQ(parser.GetLevel1Selected(9), 0u);
    // Slot 4 exists by now, but level 0 still has just four items, so the selection is refused and
    // stays at 0.
    parser.SetLevel0Selected(4);
    EXPECT_EQ(parser.GetLevel0Selected(), 0u);
}

// Each tab keeps its own level-1 selection: tab 0 stays at row 2 while tab 1 shows its own 0. The
// recorded calls show that a level-0 highlight refreshes the level-1 list, while a level-1
// highlight refreshes the menu type.
TEST_F(LevelMenu, ATabRemembersItsLastLevel1Entry)
{
    menu.OnHighlight("lvl0_0");
    menu.OnHighlight("lvl1_2");
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 2u);
    menu.OnHighlight("lvl0_1");
    EXPECT_EQ(menu.GetLevel0Selected(), 1u);
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 0u);
    menu.OnHighlight("lvl0_0");
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 2u);
    EXPECT_STREQ(menu.layout.GetCurLevel1Layout()->titleKey, "a_three");
    EXPECT_EQ(host.Calls("call"), (std::vector<std::string>{
                                      "call Engine_updateMenuLvl1_Flash TST 0",
                                      "call Engine_updateMenuType_Flash TST 0",
                                      "call Engine_updateMenuLvl1_Flash TST 0",
                                      "call Engine_updateMenuLvl1_Flash TST 0",
                                  }));
}

TEST_F(LevelMenu, APanelExitsBeforeTheNextLoadsAndEntersOnce)
{
    menu.OnHighlight("lvl0_0");
    // Nothing was loaded before, so there is no exit. Later an exit follows a load even if the
    // panel was never entered.
    EXPECT_EQ(Take(), std::vector<std::string>{"A load"});
    // Another row of the same panel still exits and loads it again.
    menu.OnHighlight("lvl1_1");
    EXPECT_EQ(Take(), (std::vector<std::string>{"A exit", "A load"}));
    menu.OnHighlight("lvl1_2");
    EXPECT_EQ(Take(), (std::vector<std::string>{"A exit", "B load"}));
    menu.OnButtonSelect("lvl2_1");
    // B was entered by the first select, so the second one is passed on without another enter.
    menu.OnButtonSelect("lvl2_3");
    EXPECT_EQ(Take(), (std::vector<std::string>{"B enter", "B select lvl2_1", "B select lvl2_3"}));
    menu.OnHighlight("lvl2_4");
    menu.OnButtonBack("lvl2_3");
    // A back on level 0 does not reach the panel; only the one on level 2 is in the list.
    menu.OnButtonBack("lvl0_1");
    EXPECT_EQ(Take(), (std::vector<std::string>{"B highlight lvl2_4", "B back lvl2_3"}));
    // Leaving the row clears its entered flag: the next visit enters again.
    menu.OnHighlight("lvl1_0");
    menu.OnHighlight("lvl1_2");
    menu.OnButtonSelect("lvl2_0");
    EXPECT_EQ(Take(), (std::vector<std::string>{"B exit", "A load", "A exit", "B load", "B enter", "B select lvl2_0"}));
}

TEST_F(LevelMenu, SelectsExitOnANegativeNameAndMoveThereUnderThePointer)
{
    menu.OnHighlight("-1");
    EXPECT_FALSE(menu.ToExit());
    EXPECT_TRUE(host.Calls("call").empty()) << "a negative index refreshes nothing";
    menu.OnButtonSelect("-1");
    EXPECT_TRUE(menu.ToExit());

    menu.OnHighlight("lvl0_0");
    // Discards the load of panel A, which is not part of this check.
    Take();
    menu.OnMouseOver("lvl1_2");
    EXPECT_TRUE(menu.IsMouseOver());
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 0u) << "pointing alone only parses";
    menu.OnButtonSelect("lvl1_2");
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 2u);
    // Selecting under the pointer first moves to the row, which swaps the panels, and then enters
    // B. The select itself is not forwarded, since the name is from level 1.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A exit", "B load", "B enter"}));
    menu.OnMouseOut();
    menu.OnButtonSelect("lvl1_0");
    EXPECT_EQ(menu.GetCurrentLevel1Selected(), 2u) << "without the pointer a select does not move";
}

TEST_F(LevelMenu, AOneRowListWithoutAnIconCountsNoItems)
{
    menu.OnHighlight("lvl0_0");
    EXPECT_EQ(menu.layout.GetCurLevel1ItemCount(), 3u);
    EXPECT_EQ(menu.layout.GetCurLevel1MenuType(), 1);
    menu.OnHighlight("lvl0_1");
    EXPECT_EQ(menu.layout.GetCurLevel1ItemCount(), 0u);
    // Row 0 exists and answers with its own icon, 0. Row 1 is past the end of the list and answers
    // with the EMPTY icon instead, so the two cases can be told apart.
    EXPECT_EQ(menu.layout.GetCurLeve1ShaderIDAt(0), 0u);
    EXPECT_EQ(menu.layout.GetCurLeve1ShaderIDAt(1), EResourceManager::CalcId("EMPTY", true));
    EXPECT_STREQ(menu.layout.GetLevel1UITitleString(0), "b_only");
    EXPECT_STREQ(menu.layout.GetLevel1UITitleString(1), "");
}

TEST_F(LevelMenu, AnIncompleteLayoutStaysInvalid)
{
    BrokenLayout layout;
    layout.Init(4);
    EXPECT_EQ(layout.GetLayoutType(), 4u);
    EXPECT_EQ(layout.GetLevel0ShaderIDAt(0), EResourceManager::CalcId("EMPTY", true)) << "not verified yet";
    // Init alone does not check the tables; moving the selection does, and here it finds two tabs
    // but one count.
    layout.SetCurrentTo(0, 0, 1);
    EXPECT_FALSE(layout.IsValid());
    EXPECT_EQ(layout.GetCurLevel1Layout(), nullptr);
    EXPECT_EQ(layout.GetLevel0LayoutAt(0), nullptr);
    // A missing title is an empty string that can still be read, not a null pointer.
    EXPECT_EQ(layout.GetLevel0TitleAt(0)[0], 0);
    // With no valid row there is no panel to load.
    EXPECT_TRUE(Take().empty());

    // A complete layout, once verified, answers its rows and falls back to
    // row 0 for indices out of range.
    menu.layout.SetCurrentTo(0, 7, 9);
    EXPECT_TRUE(menu.layout.IsValid());
    EXPECT_EQ(menu.layout.GetLevel0ShaderIDAt(1), 12u);
    EXPECT_EQ(menu.layout.GetCurrent().rows, gListA);
    EXPECT_EQ(menu.layout.GetCurrent().index, 0u);
    // Tab 1 lists a single row, so row 1 is past its end and its title is empty.
    EXPECT_EQ(menu.layout.GetLevel1TitleAt(1, 1)[0], 0);
}
