// The build/buy mode screen: opening and closing through the arbiter, the
// level-0 menu and its sub-menus, the tools it starts, what the tools'
// notifications do, the movie's variables and the indexed names.
#include "game/standins/ShellStandIns.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/GameData.h"

namespace
{

using namespace buildbuytest;
using UI::BuildBuyTarget;
using UI::InGameArbiter;

// Opened through the arbiter's build/buy opener, with the maker installed.
class BuildBuyThroughArbiter : public ingametest::Arbiter
{
protected:
    // The fakes are members, so they already exist when this body hands out their addresses. Both
    // services are in place before the screens' maker is installed.
    BuildBuyThroughArbiter()
    {
        UI::BuildBuyTarget::SetServices(&bb);
        UI::BBCatalogTarget::SetServices(&folder);
        UI::InstallBuildBuyScreens();
    }
    ~BuildBuyThroughArbiter() override
    {
        // The arbiter goes first, so a screen it still holds closes while both services can
        // answer. The pointers are then cleared before the fakes they point to are destroyed as
        // members.
        arbiter.reset();
        UI::BBCatalogTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
    }

    FakeBuildBuy bb;
    FakeFolder folder;
};

TEST_F(BuildBuyThroughArbiter, OpeningAndClosingSaveAndRestoreTheGame)
{
    Loaded();
    // A Tav in water: the table refuses slot 6 and nothing is made.
    game.inWater = true;
    arbiter->CreateBuildBuyTarget(0);
    EXPECT_FALSE(arbiter->IsTargetActive(6));
    // An empty log shows the refusal comes before any change to the game: no mode switch, no
    // loading, no camera move.
    EXPECT_TRUE(bb.log.empty());
    game.inWater = false;

    // The argument is the menu item to open with; it comes back below as selectedItem 2.
    arbiter->CreateBuildBuyTarget(2);
    ASSERT_TRUE(arbiter->IsTargetActive(6));
    auto* screen = dynamic_cast<BuildBuyTarget*>(arbiter->GetBuildBuy().get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(BuildBuyTarget::Existing(), screen);
    // The lines are compared as one list, so their order is part of the check. The camera enters
    // at zoom 20 and tilt 20 because its earlier pose, zoom 30 and tilt 10, lies outside the new
    // limits: 30 is cut to the upper 20, and 10 is raised to the lower 20.
    EXPECT_EQ(bb.log, (Lines{"build buy mode on", "data set BUILDBUY", "music", "load 14", "load 15", "flow 33",
                             "camera mode 2 zoom 20.0 tilt 20.0 limits 8.0-20.0 20.0-60.0", "tool 13 player 0",
                             "control", "filter build buy"}));
    EXPECT_EQ(screen->GetStatus().selectedItem, 2u);
    bb.log.clear();

    // A change of the household's funds reaches the open screen's display.
    host.calls.clear();
    // The notification carries no amount, so the new funds must be in the services before it is
    // sent.
    bb.funds = 42;
    InGameArbiter::NotifyFamilyFundChanged();
    const Lines funds = host.Calls("call");
    ASSERT_FALSE(funds.empty());
    // (The amount's text comes from the game's money format, which this
    // test leaves unloaded.)
    EXPECT_EQ(funds.back().rfind("call Engine_setFunds_Flash _root.BAB 1 ", 0), 0u) << funds.back();

    // The choice "-1" asks to leave; the arbiter's next sweep releases it.
    movie.Write("BAB_Choice", "-1");
    EXPECT_TRUE(screen->ToExit());
    arbiter->RefreshTargets();
    // Closing may take several updates. The bound of 8 makes a screen that does not close fail the
    // next check instead of hanging the test.
    for (int i = 0; i < 8 && arbiter->IsTargetActive(6); ++i)
        arbiter->Update();
    EXPECT_FALSE(arbiter->IsTargetActive(6));
    EXPECT_EQ(BuildBuyTarget::Existing(), nullptr);
    // Leaving undoes the entry: what was loaded is unloaded, the mode goes off, and the camera
    // gets back the pose and limits it had before, not the clamped ones used inside the mode.
    EXPECT_EQ(bb.log, (Lines{"event 330 0", "music off", "control off", "unload 14", "unload 15", "flow 10",
                             "build buy mode off", "build buy player -1", "blueprint quit",
                             "camera mode 2 zoom 30.0 tilt 10.0 limits 2.5-40.0 5.0-80.0", "centre on tav", "no tool",
                             "filter live mode", "portals"}));
}

TEST_F(BuildBuy, ALeaveRequestWaitsForTheLoadingIconAndACameraInsideTheLimitsKeepsItsPose)
{
    // Zoom 12 lies within the mode's 8 to 20 and tilt 45 within its 20 to 60, so neither needs
    // clamping and both must survive the opening.
    game.camera = {1, 12.0f, 45.0f, 2.5f, 40.0f, 5.0f, 80.0f};
    // Made directly, so that the camera above and the starting item 9 are this test's own choice.
    screen = std::make_unique<BuildBuyTarget>(9);
    EXPECT_EQ(screen->GetStatus().selectedItem, 0u) << "an item from 8 leaves item 0";
    EXPECT_EQ(game.camera.zoom, 12.0f);
    EXPECT_EQ(game.camera.tilt, 45.0f);
    game.loadingIcon = true;
    movie.Write("BAB_Choice", "-1");
    EXPECT_FALSE(screen->ToExit());
    game.loadingIcon = false;
    // The choice is written again once the icon is gone, so the test does not rely on the refused
    // request being remembered.
    movie.Write("BAB_Choice", "-1");
    EXPECT_TRUE(screen->ToExit());
}

TEST(BuildBuyMode, TheSimulatorSeesBuildBuyModeOnlyWhileTheScreenSaysSo)
{
    // The two objects are not given to each other. What one sets can reach the other only through
    // shared state, which is why _gd is checked beside the simulator.
    GameStandIns::HeadlessGameServices simulator;
    UI::BuildBuyTarget::Services game;
    EXPECT_FALSE(simulator.IsBuildBuyMode());
    game.SetBuildBuyMode(true);
    EXPECT_TRUE(simulator.IsBuildBuyMode());
    EXPECT_TRUE(_gd.IsBuildBuyMode());
    // Besides being checked, this leaves the shared flag off for the tests that follow.
    game.SetBuildBuyMode(false);
    EXPECT_FALSE(simulator.IsBuildBuyMode());
    EXPECT_FALSE(_gd.IsBuildBuyMode());
}

TEST_F(BuildBuy, TheToolsStartThroughTheInteractorManagerForPlayerZero)
{
    Open();
    movie.Write("BAB_Choice", "lvl0_3");
    // The list counts from the opened screen, so index 0 is the grab tool and the sub-menu's tools
    // follow it in the order they are chosen.
    ASSERT_EQ(game.tools.size(), 1u);
    const auto* grab = dynamic_cast<InteractorModule::GrabManipulator::GrabManipulatorParams*>(game.tools[0].get());
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->player, 0);
    EXPECT_NE(grab->callback, nullptr);
    EXPECT_TRUE(grab->canMove);
    EXPECT_EQ(screen->GetStatus().activeTool, 3u);
    EXPECT_FALSE(game.input[14]) << "the controls are off while the grab tool runs";

    // Sell opens its sub-menu; a sub-item starts that tool.
    movie.Write("BAB_Choice", "lvl0_4");
    // The count is still 1: opening a sub-menu starts nothing by itself.
    EXPECT_EQ(game.tools.size(), 1u);
    EXPECT_TRUE(screen->GetStatus().subMenuOpen);
    struct Row
    {
        const char* name;
        int type;
    };
    const Row rows[] = {{"hammer_0", 6}, {"hammer_1", 4}, {"hammer_2", 3}};
    for (const Row& row : rows)
    {
        movie.Write("BAB_Choice", row.name);
        // Guards the back() calls below, which need a non-empty list.
        ASSERT_FALSE(game.tools.empty());
        EXPECT_EQ(game.tools.back()->type, row.type) << row.name;
        EXPECT_EQ(game.tools.back()->player, 0) << row.name;
        EXPECT_NE(game.tools.back()->callback, nullptr) << row.name;
    }
    // The grab tool holds index 0, so hammer_0, hammer_1 and hammer_2 sit at 1, 2 and 3.
    const auto* floor = dynamic_cast<InteractorModule::FloorPainter::FloorPainterParams*>(game.tools[1].get());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->item, &game.floor);
    // Removing floors uses the same painter as laying them, with floor index 0 and placeMode off.
    // Its count is a fixed large number, not one worked out from the funds and a price.
    EXPECT_EQ(floor->floorIndex, 0);
    EXPECT_EQ(floor->availableCount, 0x3FFFFFFF);
    EXPECT_FALSE(floor->placeMode);
    const auto* wall = dynamic_cast<InteractorModule::WallManipulator::WallManipulatorParams*>(game.tools[2].get());
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->fenceMode);
    // The wall tool is shared with building too: destroyMode is true here and false when the build
    // catalogue starts it.
    EXPECT_TRUE(wall->destroyMode);
    EXPECT_EQ(wall->item, &game.fence);
    EXPECT_EQ(wall->style, 1);
    EXPECT_EQ(wall->availableCount, -1);
    // Selling an object uses the same parameter type as the grab tool. The flag canMove tells them
    // apart: true for lvl0_3, false here.
    const auto* sell = dynamic_cast<InteractorModule::GrabManipulator::GrabManipulatorParams*>(game.tools[3].get());
    ASSERT_NE(sell, nullptr);
    EXPECT_FALSE(sell->canMove) << "the sell-object tool's last flag";

    // The shell: no tool, a dialog; a yes deletes it and closes the screen.
    movie.Write("BAB_Choice", "hammer_3");
    EXPECT_EQ(game.tools.size(), 4u);
    ASSERT_EQ(game.windows, Lines{"<BB_delete_shell>"});
    // The dialog's answer arrives later through this stored callback; 0 is yes and 1 is no. Until
    // it is called, the screen only has a question open.
    game.pendingAnswer(0);
    EXPECT_TRUE(screen->ToExit());
    // The controls were switched off when the grab tool started; they have to be on again before
    // the screen leaves.
    EXPECT_TRUE(game.input[14]);

    // The default tool is not asked again while it is already active.
    game.activeType = InteractorModule::kBuildBuyDefaultManipulator;
    game.tools.clear();
    screen->StartBuildBuyDefaultManipulator();
    EXPECT_TRUE(game.tools.empty());
}

TEST_F(BuildBuy, IndexedNamesOutsideTheirListsAreEmptySlots)
{
    Open();
    // Each name misses in its own way: just past the end (hammer_4, lvl0_8, floor_4, buy_3), far
    // past it, negative, without a number, or a valid number followed by a letter. The last kind
    // matters because a lenient parse would take lvl0_2a for item 2.
    const char* const names[] = {"hammer_4", "hammer_9", "hammer_-1", "hammer_1x", "hammer_", "hammer_99999",
                                 "lvl0_8",   "lvl0_12",  "floor_4",   "buy_3",     "lvl0_2a"};
    for (const char* name : names)
    {
        movie.Write("BAB_Choice", name);
        // A bad name must leave no trace: no tool, no request to leave, no panel and no change of
        // story.
        EXPECT_TRUE(game.tools.empty()) << name;
        EXPECT_FALSE(screen->ToExit()) << name;
        EXPECT_EQ(screen->GetCurrentPanel(), nullptr) << name;
        EXPECT_EQ(screen->GetCurrentStory(), 1) << name;
    }
    EXPECT_EQ(screen->GetStatus().selectedItem, 0u);
    // Only the four instruction names are installed; asked directly, the
    // others answer an empty text.
    for (const char* name : {"BBI_instruction_4", "BBI_instruction_x", "BBI_instruction_"})
    {
        // The text is a buffer the caller owns, even when it is empty, so each one is given back
        // with TavsVurFreeFunc.
        unsigned short* text = screen->GetLocalizable(name);
        EXPECT_EQ(text[0], 0) << name;
        TavsVurFreeFunc(text);
    }
    EXPECT_EQ(movie.Fetch("getloc:BBI_instruction_1"), u"<BBI_TopView>");
}

// The tools' notification codes and what reaches the movie.
struct CodeCase
{
    const char* name;
    // Picks the callback under test: true for the grab tool's, false for the remove tool's. The
    // same code can mean different things to each; code 7 is unhandled by the first and handled by
    // the second.
    bool grab;
    int code;
    // The callback's return value, which is separate from its effect: GrabSwapped returns false
    // and still switches the controls on.
    bool handled;
    // Compared in full and in order, so an empty list demands that nothing is sent to the movie.
    Lines movie;
    Lines sounds;
};

class Codes : public BuildBuy, public testing::WithParamInterface<CodeCase>
{
};

TEST_P(Codes, ReachTheMovie)
{
    Open();
    const CodeCase& row = GetParam();
    // Left at its defaults, so the rows cover notifications that name no object.
    InteractorModule::Interactor::CallbackData data;
    const bool handled = row.grab ? screen->GrabManipulatorCallback(row.code, &data)
                                  : screen->RemoveManipulatorCallback(row.code, &data);
    EXPECT_EQ(handled, row.handled);
    EXPECT_EQ(Movie(), row.movie);
    EXPECT_EQ(game.sounds, row.sounds);
}

// What the screen sends to give the menu back after a tool: mouse events on, then items 3 and 4,
// grab and sell, enabled by the final 1.
const Lines kControlsOn = {"call Engine_setMouseEvent_Flash _root.BAB 1 1",
                           "call Engine_enableLvl0Button_Flash _root.BAB 2 3 1",
                           "call Engine_enableLvl0Button_Flash _root.BAB 2 4 1"};

// The first list is taken by value, so appending to it leaves the caller's own list, such as
// kControlsOn, as it was.
Lines Join(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Code 15 and an unknown code are both unhandled, but they differ in effect: 15 sends nothing,
// while 40 still switches the controls on. The row names become test names, which googletest
// restricts to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Codes,
    testing::Values(CodeCase{"GrabPlaced",
                             true,
                             0,
                             true,
                             Join({"call Engine_setOption_Flash _root.BAB 2 2 1"}, kControlsOn),
                             {"UI_PLACE_OBJECT"}},
                    CodeCase{"GrabCancelled", true, 1, true, kControlsOn, {}},
                    CodeCase{"GrabStarted", true, 4, true, {"call Engine_setOption_Flash _root.BAB 2 2 1"}, {}},
                    CodeCase{"GrabPlacementCancelled", true, 5, true, kControlsOn, {"UI_BACK"}},
                    CodeCase{"GrabSwapped", true, 6, false, kControlsOn, {}},
                    CodeCase{"GrabCountChanged", true, 7, false, kControlsOn, {}},
                    CodeCase{"GrabUndo", true, 11, true, {"call Engine_setOption_Flash _root.BAB 2 2 1"}, {}},
                    CodeCase{"GrabFifteen", true, 15, false, {}, {}},
                    CodeCase{"GrabUnknown", true, 40, false, kControlsOn, {}},
                    CodeCase{"SellDone", false, 0, true, {}, {"UI_PLACE_OBJECT"}},
                    CodeCase{"SellRemovedWithoutObject", false, 2, true, {}, {}},
                    CodeCase{"SellCancelled", false, 5, true, {}, {"UI_BACK"}},
                    CodeCase{"SellSwapped", false, 6, false, kControlsOn, {}},
                    CodeCase{"SellCountChanged", false, 7, true, {}, {}},
                    CodeCase{"SellBackWithoutPanel",
                             false,
                             9,
                             true,
                             Join(Join(kControlsOn, {"call Engine_showMenu_Flash _root.BAB 0"}),
                                  {"call Engine_setInstructionsVisibility_Flash _root.BBI 1 0"}),
                             {"UI_BACK"}},
                    CodeCase{"SellFifteen", false, 15, false, {}, {}}),
    [](const testing::TestParamInfo<CodeCase>& row) { return std::string(row.param.name); });

TEST_F(BuildBuy, TheUndoOptionFollowsPlacementAndEachUndo)
{
    Open();
    InteractorModule::Interactor::CallbackData data;
    // A placement sets the undo state. Each undo notification then flips it: true after placing,
    // false after the first undo, true again after the second.
    screen->GrabManipulatorCallback(0, &data);
    EXPECT_TRUE(screen->GetUndoState());
    screen->GrabManipulatorCallback(11, &data);
    EXPECT_FALSE(screen->GetUndoState());
    // Called for its side effect: it empties the collected calls, so the next check sees the
    // second undo alone.
    Movie();
    screen->GrabManipulatorCallback(11, &data);
    EXPECT_EQ(Movie(), Lines{"call Engine_setOption_Flash _root.BAB 2 2 1"});
}

TEST_F(BuildBuy, TheOptionTogglesSendTheirOptions)
{
    Open();
    struct Row
    {
        const char* choice;
        Lines movie;
        Lines log;
    };
    // Day (0) becomes night, then day again; the grid toggles its bit.
    const Row rows[] = {{"lvl0_6", {}, {"time of day 2"}},
                        {"lvl0_6", {}, {"time of day 0"}},
                        {"lvl0_7", {}, {"tool 13 player 0"}},
                        {"lvl0_7", {}, {"tool 13 player 0"}}};
    for (const Row& row : rows)
    {
        movie.Write("BAB_Choice", row.choice);
        EXPECT_EQ(Movie(), row.movie) << row.choice;
        EXPECT_EQ(Log(), row.log) << row.choice;
    }
    // Two presses cancel out, so the grid is back to hidden, as it was on opening.
    EXPECT_FALSE(screen->IsGridShown());

    // First update: funds, the tools, build, the floors, options 0 and 1.
    game.funds = 1234;
    // This write is how the movie reports itself ready, and it sets off the first full update.
    // With day restored and the grid off, option 0 goes out as 1 and option 1 as 0.
    movie.Write("qlm7_build_buy_ready", "1");
    const Lines calls = Movie();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().rfind("call Engine_setFunds_Flash _root.BAB 1 ", 0), 0u) << calls.front();
    EXPECT_EQ(calls[calls.size() - 2], "call Engine_setOption_Flash _root.BAB 2 0 1");
    EXPECT_EQ(calls.back(), "call Engine_setOption_Flash _root.BAB 2 1 0");
}

TEST_F(BuildBuy, DuskOrNightTurnsToDayFirst)
{
    // Either start value leads to 0 in one press; night, 2, is reached from day alone.
    for (int start : {1, 2})
    {
        game.timeOfDay = start;
        Open();
        movie.Write("BAB_Choice", "lvl0_6");
        EXPECT_EQ(Log(), Lines{"time of day 0"}) << start;
        // The screen is destroyed before the next start value is set, so the next Open() begins
        // afresh with it.
        screen.reset();
    }
}

// The lot's answers to the movie.
struct LotCase
{
    const char* name;
    int lotId;
    bool shell;
    int stories;
    // Counted from 1, while the movie's floor names count from 0: story 3 is chosen with floor_2
    // and read back as "2".
    int story;
    // The number of stories as text when the lot has a shell, and "0" when it has none, whatever
    // the story count says.
    std::string maxItems;
    // "1" needs a shell and a lot that allows it: lot 25 and lot -1 both answer "0" although they
    // have a shell.
    std::string canDelete;
    std::string floorSelected;
};

class Lots : public BuildBuy, public testing::WithParamInterface<LotCase>
{
};

TEST_P(Lots, AnswerTheMovie)
{
    const LotCase& row = GetParam();
    // The lot is described before Open(), so the screen meets it complete from its first question.
    game.lotId = row.lotId;
    game.shell = row.shell;
    game.stories = row.stories;
    Open();
    // The screen opens on story 1, so that case needs no choice.
    if (row.story != 1)
        movie.Write("BAB_Choice", ("floor_" + std::to_string(row.story - 1)).c_str());
    EXPECT_EQ(movie.Read("BAB_floor_maxItems"), row.maxItems);
    EXPECT_EQ(movie.Read("BAB_can_delete_shell"), row.canDelete);
    EXPECT_EQ(movie.Read("BAB_floor_selected"), row.floorSelected);
}

INSTANTIATE_TEST_SUITE_P(Table, Lots,
                         testing::Values(LotCase{"TwoStories", 3, true, 2, 1, "2", "1", "0"},
                                         LotCase{"ThirdStory", 3, true, 4, 3, "4", "1", "2"},
                                         LotCase{"LotTwentyFive", 25, true, 2, 1, "2", "0", "0"},
                                         LotCase{"NoShell", 3, false, 2, 1, "0", "0", "0"},
                                         LotCase{"NoLot", -1, true, 1, 1, "1", "0", "0"}),
                         [](const testing::TestParamInfo<LotCase>& row) { return std::string(row.param.name); });

TEST_F(BuildBuy, OneStoryDisablesTheFloorsItem)
{
    game.stories = 1;
    Open();
    // With a single story there is nothing to switch between; the final 0 disables item 5, the
    // floors entry.
    screen->UpdateStoryButton();
    EXPECT_EQ(Movie(), Lines{"call Engine_enableLvl0Button_Flash _root.BAB 2 5 0"});
}

TEST_F(BuildBuy, TheInventoryAnswer)
{
    struct Row
    {
        bool record;
        bool inventory;
        bool empty;
        std::string answer;
    };
    // Without a household record the answer is "0", even though nothing can be listed. With a
    // record, a missing inventory counts as empty and answers "1", just as an existing empty one
    // does.
    const Row rows[] = {
        {false, true, false, "0"}, {true, false, false, "1"}, {true, true, true, "1"}, {true, true, false, "0"}};
    Open();
    for (const Row& row : rows)
    {
        // The fake is changed under an open screen, so the answer has to be worked out at each
        // read and not kept from the opening.
        game.record = row.record;
        game.inventory = row.inventory;
        game.inventoryEmpty = row.empty;
        EXPECT_EQ(movie.Read("BAB_is_inventory_empty"), row.answer);
    }
}

TEST_F(BuildBuy, ToolsChosenWhileACatalogueIsOpenUnderThePointerLeaveTheSelection)
{
    folder.Add(1, 29, 100);
    Open();
    movie.Write("BAB_Choice", "lvl0_2");
    movie.Write("BAB_Choice", "buy_0");
    ASSERT_TRUE(screen->IsCatalogOpened());
    EXPECT_EQ(screen->GetStatus().selectedItem, 2u);
    // The pointer is placed on the grab item first, as it would be for a real click. The tool then
    // starts, yet the selection stays on the buy item whose catalogue is open, so activeTool and
    // selectedItem can differ.
    movie.Write("BAB_mouseOver", "lvl0_3");
    movie.Write("BAB_Choice", "lvl0_3");
    EXPECT_EQ(screen->GetStatus().selectedItem, 2u);
    EXPECT_EQ(screen->GetStatus().activeTool, 3u);
}

} // namespace

namespace
{

using namespace buildbuytest;

TEST_F(BuildBuy, ASofaChosenInTheBuyCatalogueStartsThePlacementToolAndItsEndBringsTheIdleToolBack)
{
    folder.Add(10, 29, 800);
    Open();
    auto write = [this](const char* name, const char* value) { movie.Write(name, value); };
    write("BAB_Choice", "lvl0_2");
    write("BAB_Choice", "buy_1");
    // Three levels deep: a category, a kind within it, then the object. Slot numbers count within
    // the level on show, and each slot is highlighted before it is chosen.
    for (const char* slot : {"catalog_1", "catalog_4", "catalog_0"})
    {
        write("BAB_Highlight", slot);
        write("BAB_Choice", slot);
    }
    // One tool after three choices: the first two merely go down a level.
    ASSERT_EQ(game.tools.size(), 1u);
    const auto* place = dynamic_cast<InteractorModule::PlaceManipulator::PlaceManipulatorParams*>(game.tools[0].get());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->type, InteractorModule::kPlaceManipulator);
    EXPECT_EQ(place->player, 0);
    EXPECT_EQ(place->guid, 10u);
    // The tool is handed the address of the screen's own fire marshall, not a separate one.
    EXPECT_EQ(place->fireMarshall, &screen->GetFireMarshall());
    EXPECT_NE(place->callback, nullptr);
    EXPECT_TRUE(screen->GetBuyCatalog().IsCatalogSuspended());

    // Placed, with no money for another: the tool ends and the catalogue
    // comes back; the screen's next update restores the idle tool.
    Log();
    InteractorModule::PlaceManipulator::CallbackData placed;
    placed.state = InteractorModule::kNotifySuccess;
    placed.guid = 10;
    // The room flag keeps its default here. The message names money alone, so that default must
    // stand for room being left.
    placed.canAffordAnother = false;
    place->callback(&placed);
    EXPECT_FALSE(screen->GetBuyCatalog().IsCatalogSuspended());
    // The callback merely marks the tool as finished. Restoring the idle tool waits for the
    // screen's Update(), which also clears the mark.
    EXPECT_TRUE(screen->GetBuyCatalog().IsManipulatorDone());
    EXPECT_EQ(game.sounds, Lines{"UI_PLACE_OBJECT"});
    EXPECT_EQ(game.windows, Lines{"message BB_No_More_Money"});
    screen->Update();
    EXPECT_EQ(Log(), (Lines{"lot data", "tool 13 player 0"}));
    EXPECT_FALSE(screen->GetBuyCatalog().IsManipulatorDone());

    // Which of money and room ran out names the message; a placement with
    // both left keeps the tool and says nothing.
    struct Row
    {
        bool money;
        bool room;
        const char* message;
    };
    for (const Row row : {Row{false, false, "message BB_No_More_Money_and_Room"},
                          Row{true, false, "message BB_No_More_Room"}, Row{true, true, nullptr}})
    {
        game.windows.clear();
        placed.canAffordAnother = row.money;
        placed.fireCodeOk = row.room;
        place->callback(&placed);
        EXPECT_EQ(game.windows, row.message ? Lines{row.message} : Lines{}) << row.money << row.room;
        EXPECT_EQ(screen->GetBuyCatalog().IsManipulatorDone(), row.message != nullptr);
        // Clears the finished mark between rows. Without it the last row, which expects the tool
        // to go on, would still see the mark left by the row before.
        screen->Update();
    }
}

} // namespace

namespace
{

using namespace buildbuytest;

TEST_F(BuildBuy, TheBuildCatalogueStartsTheWallPaintAndFloorTools)
{
    // Two kinds are mixed on purpose, so that an item's place in its filtered list differs from
    // its index in the whole set.
    folder.floors.resize(3);
    folder.floors[0].type = 1; // tile
    folder.floors[1].type = 3; // wood
    folder.floors[1].price = 12;
    folder.floors[2].type = 3;
    folder.walls.resize(2);
    folder.walls[0].wallType = 1; // wallpaper
    folder.walls[1].wallType = 0; // paint
    folder.walls[1].price = 4;
    Open();
    auto choose = [this](std::initializer_list<const char*> slots) {
        // Each run starts again from the build item, so its slots count from the catalogue's top
        // level.
        movie.Write("BAB_Choice", "lvl0_1");
        for (const char* slot : slots)
        {
            movie.Write("BAB_Highlight", slot);
            movie.Write("BAB_Choice", slot);
        }
    };
    // Walls: one item at the wall tool's price of 50 a piece.
    choose({"catalog_0", "catalog_0"});
    ASSERT_EQ(game.tools.size(), 1u);
    const auto* wall = dynamic_cast<InteractorModule::WallManipulator::WallManipulatorParams*>(game.tools[0].get());
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->destroyMode);
    EXPECT_EQ(wall->style, 1);
    // 400 pieces at 50 each use up 20000. The item's own price in the catalogue, checked next, is
    // 1 and plays no part in that count.
    EXPECT_EQ(wall->availableCount, 400);
    EXPECT_EQ(screen->GetBuildCatalog().GetItemPrice(0), 1);

    // Floors, wood: the two wood tiles, the second chosen.
    choose({"catalog_2", "catalog_3", "catalog_1"});
    // The wood filter keeps floors 1 and 2. Slot catalog_1 is the second entry of that list, so
    // the tool gets floor index 2 and not the slot number 1.
    ASSERT_EQ(screen->GetBuildCatalog().GetFloorIndexes(), (std::vector<int>{1, 2}));
    ASSERT_EQ(game.tools.size(), 2u);
    const auto* floor = dynamic_cast<InteractorModule::FloorPainter::FloorPainterParams*>(game.tools[1].get());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->floorIndex, 2);
    // The tool points straight into the folder's vector, so the vector must not be resized while a
    // tool holds an item.
    EXPECT_EQ(floor->item, &folder.floors[2]);
    EXPECT_TRUE(floor->placeMode);

    // Wall coverings, paint: the one paint at 4.
    choose({"catalog_1", "catalog_0", "catalog_0"});
    ASSERT_EQ(game.tools.size(), 3u);
    const auto* paint = dynamic_cast<InteractorModule::WallPainter::WallPainterParams*>(game.tools[2].get());
    ASSERT_NE(paint, nullptr);
    // The paint is the first entry on show but row 1 of the wall set, and the tool is given the
    // row.
    EXPECT_EQ(paint->pattern, 1);
    EXPECT_EQ(paint->item, &folder.walls[1]);
    EXPECT_EQ(paint->availableCount, game.funds / 4);
    EXPECT_TRUE(screen->GetBuildCatalog().IsCatalogSuspended());

    // A stroke laid: the lot is recomputed; the count change is accepted.
    Log();
    InteractorModule::Interactor::CallbackData done;
    done.state = InteractorModule::kNotifySuccess;
    paint->callback(&done);
    // A stroke logs the lot's update and nothing else: no idle tool is started, since the painter
    // goes on for the next stroke.
    EXPECT_EQ(Log(), Lines{"lot data"});
    EXPECT_TRUE(screen->GetBuildCatalog().PlaceModeCallback(InteractorModule::kNotifyItemCountChanged, &done));
    EXPECT_TRUE(screen->GetBuildCatalog().IsCatalogSuspended());
    // Back from the tool brings the catalogue back.
    EXPECT_TRUE(screen->GetBuildCatalog().PlaceModeCallback(9, &done));
    EXPECT_FALSE(screen->GetBuildCatalog().IsCatalogSuspended());
    EXPECT_TRUE(screen->GetBuildCatalog().IsManipulatorDone());
}

} // namespace

namespace
{

using namespace buildbuytest;

TEST_F(BuildBuy, PlacingTheLastInventoryItemGoesBackAsForBuy)
{
    folder.inventory.resize(2);
    folder.inventory[0].guid = 10;
    folder.inventory[1].guid = 20;
    Open();
    movie.Write("BAB_Choice", "lvl0_2");
    movie.Write("BAB_Choice", "buy_2");
    UI::BBBuyCatalogTarget& buy = screen->GetBuyCatalog();
    ASSERT_TRUE(buy.IsFamilyInventory());
    EXPECT_TRUE(screen->IsAccessingFamilyInventory());
    // The inventory has a single level, which is both the first and the last. A choice there picks
    // an object at once, without categories in between.
    EXPECT_EQ(buy.GetCatalogCurrentLevel(), 0);
    EXPECT_TRUE(buy.IsLastLevel());
    EXPECT_FALSE(buy.GetHasPrice());
    EXPECT_EQ(movie.Read("BAB_catalog_totalNumber"), "2");
    EXPECT_EQ(movie.Read("BAB_catalogEnoughMoney_1"), "1") << "the inventory is paid for";

    movie.Write("BAB_Highlight", "catalog_1");
    movie.Write("BAB_Choice", "catalog_1");
    ASSERT_EQ(game.tools.size(), 1u);
    const auto* place = dynamic_cast<InteractorModule::PlaceManipulator::PlaceManipulatorParams*>(game.tools[0].get());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->guid, 20u);
    // The tool gets the place in the inventory as well as the guid: catalog_1 is index 1, the
    // entry with guid 20.
    EXPECT_EQ(place->inventoryIndex, 1);

    // One placed: one left, the highlight moves onto it.
    folder.inventory.pop_back();
    InteractorModule::PlaceManipulator::CallbackData placed;
    placed.state = InteractorModule::kNotifySuccess;
    place->callback(&placed);
    // The highlight stood on entry 1. With one entry left that is past the end, so it moves to 0.
    EXPECT_EQ(buy.GetHighlighted(), 0u);
    EXPECT_EQ(buy.GetTotalInPages(), 1u);
    EXPECT_FALSE(buy.IsCloseSubMenu());

    // The last placed: the list is empty, the sub-menu closes.
    folder.inventory.clear();
    // The same callback and data as before; the empty list alone makes the difference. It asks for
    // the sub-menu to close, and the next Update() sends that to the movie and clears the request.
    place->callback(&placed);
    EXPECT_EQ(buy.GetTotalInPages(), 0u);
    EXPECT_TRUE(buy.IsCloseSubMenu());
    // Cleared so that the last call seen below comes from this update.
    host.calls.clear();
    screen->Update();
    EXPECT_EQ(host.Calls("call").back(), "call Engine_closeSubMenu_Flash _root.BAB 0");
    EXPECT_FALSE(buy.IsCloseSubMenu());
}

} // namespace

namespace
{

using namespace buildbuytest;

TEST_F(BuildBuy, ThePathLineFollowsTheMenuAndTheCatalogue)
{
    folder.Add(10, 29, 800);
    Open();
    // The "?" stands in when the movie gets no answer, which keeps that case apart from an empty
    // text.
    auto path = [this] { return Narrow(movie.Fetch("getloc:BAB_currentPath").value_or(u"?")); };
    EXPECT_EQ(path(), "<COLOR_FF07306A><Build&Buy_Menu_Tabs_Shell>");
    movie.Write("BAB_Choice", "lvl0_2");
    movie.Write("BAB_Highlight", "buy_1");
    movie.Write("BAB_Choice", "buy_1");
    EXPECT_EQ(path(), "<COLOR_FF07306A><Build&Buy_Menu_Tabs_Buy_ByCategory>");
    for (const char* slot : {"catalog_1"})
    {
        movie.Write("BAB_Highlight", slot);
        movie.Write("BAB_Choice", slot);
    }
    // Highlighting is enough to change the line: it shows the level entered, then the slot under
    // the highlight. Once the slot is chosen, it becomes the level entered and the part after the
    // bar starts anew.
    movie.Write("BAB_Highlight", "catalog_4");
    EXPECT_EQ(path(), "<COLOR_FF07306A><B_Confort> | <B_Sofas>");
    movie.Write("BAB_Choice", "catalog_4");
    EXPECT_EQ(path(), "<COLOR_FF07306A><B_Sofas> | ") << "a kind without a catalogue name";
}

} // namespace

namespace
{

using namespace buildbuytest;

TEST_F(BuildBuy, DeletingTheShellWarnsOfAFullInventoryAndANoKeepsTheScreen)
{
    // Makes the services report more objects than the inventory can take, which selects the longer
    // warning.
    game.overflow = true;
    Open();
    movie.Write("BAB_Choice", "lvl0_4");
    movie.Write("BAB_Choice", "hammer_3");
    ASSERT_EQ(game.windows, Lines{"<BB_delete_shell_too_many_objects>"});
    // The two counts are stored under these names before the dialog is shown, where its text can
    // pick them up.
    EXPECT_EQ(game.uidb["ObjectsInHouse"], 12);
    EXPECT_EQ(game.uidb["ObjectsIntoInventory"], 4);
    // 1 is the dialog's no. The screen stays open, nothing is logged, and the controls are on
    // again so that play in the mode can continue.
    game.pendingAnswer(1);
    EXPECT_FALSE(screen->ToExit());
    EXPECT_TRUE(Log().empty()) << "a no deletes nothing";
    EXPECT_TRUE(game.input[14]);
}

} // namespace
