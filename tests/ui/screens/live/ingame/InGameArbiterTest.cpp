// The in-game arbiter: its table, who may open over what, the openers'
// own conditions, the load steps and the refresh cycle, the clock and day,
// and the answers it leaves for the behaviour trees.
#include "game/globals/EGlobal.h"
#include "game/standins/TownStandIns.h"
#include "simulation/objects/services/ScreenServices.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"
#include "ui/screens/system/hud/KickOutTarget.h"
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include <functional>

namespace
{

using namespace ingametest;
using UI::InGameArbiter;

constexpr std::uint64_t Bit(int id)
{
    return 1ull << id;
}

TEST(InGameTargetInfo, RowsAreStoredInTheirOldOrderAndFoundById)
{
    const int order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 29, 15,
                         16, 17, 18, 19, 20, 21, 22, 26, 23, 24, 25, 27, 28, 30, 31, 32};
    for (int i = 0; i < InGameArbiter::eIGT_Count; ++i)
        EXPECT_EQ(UI::kInGameTargetInfo[i].id, order[i]) << i;
    for (int id = 0; id < InGameArbiter::eIGT_Count; ++id)
        EXPECT_EQ(InGameArbiter::GetTargetInfo(id)->id, id);

    // The rows with anything but defaults.
    EXPECT_EQ(InGameArbiter::GetTargetPriority(InGameArbiter::eIGT_CareerAction), 3);
    EXPECT_EQ(InGameArbiter::GetAllowTargetList(InGameArbiter::eIGT_CareerAction), Bit(7));
    EXPECT_TRUE(InGameArbiter::ShouldLiveModeToTop(InGameArbiter::eIGT_CareerAction));
    EXPECT_TRUE(InGameArbiter::ShouldTNSToTop(InGameArbiter::eIGT_CareerSelection));
    EXPECT_FALSE(InGameArbiter::ShouldLiveModeToTop(InGameArbiter::eIGT_CareerSelection));
    EXPECT_EQ(InGameArbiter::GetBlockTargetList(InGameArbiter::eIGT_InWater), Bit(6) | Bit(31) | Bit(32));
    EXPECT_EQ(InGameArbiter::GetBlockTargetList(InGameArbiter::eIGT_BusyWithObject), Bit(1) | Bit(32));
    EXPECT_EQ(InGameArbiter::GetAllowTargetList(InGameArbiter::eIGT_PauseMenu), Bit(31));
    EXPECT_EQ(InGameArbiter::GetTargetPriority(InGameArbiter::eIGT_LifetimeHappiness), 1);

    // An empty list is bit 34, which no id matches; an id without a row is
    // priority 4 with empty lists and no flags.
    EXPECT_EQ(InGameArbiter::GetAllowTargetList(InGameArbiter::eIGT_TavMenu), 0x400000000ull);
    EXPECT_FALSE(InGameArbiter::IsTargetInList(InGameArbiter::eIGT_None, Bit(0)));
    EXPECT_TRUE(InGameArbiter::IsTargetInList(34, UI::kEmptyTargetList)) << "only the none id matches";
    for (int unknown : {33, 34, 40, -1})
    {
        EXPECT_EQ(InGameArbiter::GetTargetInfo(unknown), nullptr) << unknown;
        EXPECT_EQ(InGameArbiter::GetTargetPriority(unknown), 4) << unknown;
        EXPECT_EQ(InGameArbiter::GetBlockTargetList(unknown), UI::kEmptyTargetList) << unknown;
        EXPECT_FALSE(InGameArbiter::ShouldTNSToTop(unknown)) << unknown;
    }
}

TEST(InGameTargetInfo, BlockTest)
{
    // Equal priority, not allowed: a screen stops its own kind.
    EXPECT_TRUE(InGameArbiter::ShouldBlockTarget(0, 0));
    // A weaker candidate passes a stronger row's priority.
    EXPECT_FALSE(InGameArbiter::ShouldBlockTarget(InGameArbiter::eIGT_CareerSelection, InGameArbiter::eIGT_TavMenu));
    // The allow list lets an otherwise stopped id through; the block list
    // stops whatever its priority.
    EXPECT_FALSE(InGameArbiter::ShouldBlockTarget(7, InGameArbiter::eIGT_CareerAction));
    EXPECT_TRUE(InGameArbiter::ShouldBlockTarget(11, InGameArbiter::eIGT_SystemMessage));
    EXPECT_TRUE(InGameArbiter::ShouldBlockTarget(11, InGameArbiter::eIGT_BuildBuy));
    // Priority 7 stops only what it names (no one asks for the other
    // priority-7 conditions).
    for (int id = 0; id < InGameArbiter::eIGT_Count; ++id)
        if (InGameArbiter::GetTargetPriority(id) < 7)
        {
            EXPECT_EQ(InGameArbiter::ShouldBlockTarget(id, InGameArbiter::eIGT_InWater),
                      id == 6 || id == 31 || id == 32)
                << id;
        }
}

// One row of the arbitration table: the state the game is in, then whether
// a screen (or a window, or the pie menu) may come up, or an action run.
struct Case
{
    const char* name;
    std::function<void(FakeGame&, InGameArbiter&, RecordingPieMenu&)> set;
    bool action;
    int id;
    bool allowed;
};

void OpenPause(FakeGame&, InGameArbiter& a, RecordingPieMenu&)
{
    a.CreatePauseMenuTarget(static_cast<UI::ePauseMenuFlags>(0), CBFunctor0());
}
void OpenTavMenu(FakeGame&, InGameArbiter& a, RecordingPieMenu&)
{
    a.CreateTavMenuTarget(0, 0);
}
void OpenCareerAction(FakeGame&, InGameArbiter& a, RecordingPieMenu&)
{
    a.StartCareerAction(1, 1, false);
}
void InWater(FakeGame& g, InGameArbiter&, RecordingPieMenu&)
{
    g.inWater = true;
}
void Switching(FakeGame& g, InGameArbiter&, RecordingPieMenu&)
{
    g.switching = true;
}
void KarmaTool(FakeGame& g, InGameArbiter&, RecordingPieMenu&)
{
    g.interactor = 11;
}
void BusyWith(FakeGame& g, int category)
{
    g.idle = false;
    g.category = category;
}
std::function<void(FakeGame&, InGameArbiter&, RecordingPieMenu&)> Message(unsigned int type)
{
    return [type](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.messages.insert(type); };
}

class Arbitration : public Arbiter, public testing::WithParamInterface<Case>
{
};

TEST_P(Arbitration, AsTheTableSays)
{
    const Case& c = GetParam();
    Loaded();
    c.set(game, *arbiter, *pieMenu);
    const bool allowed = c.action ? arbiter->CanDoAction(c.id) : arbiter->CanCreateTarget(c.id);
    EXPECT_EQ(allowed, c.allowed);
}

constexpr bool kAction = true;
constexpr bool kScreen = false;

INSTANTIATE_TEST_SUITE_P(
    Rows, Arbitration,
    testing::Values(
        Case{"PauseMenuLetsSaving", OpenPause, kAction, 31, true},
        Case{"PauseMenuStopsTavMenu", OpenPause, kScreen, 0, false},
        Case{"PauseMenuStopsJobOffer", OpenPause, kScreen, 2, false},
        Case{"PauseMenuStopsReserved10", OpenPause, kScreen, 10, false},
        Case{"PauseMenuStopsASecondPauseMenu", OpenPause, kScreen, 11, false},
        Case{"PauseMenuLetsSystemWindow", OpenPause, kScreen, 15, true},
        Case{"PauseMenuLetsYesNoWindow", OpenPause, kScreen, 16, true},
        Case{"PauseMenuLetsImportantWindow", OpenPause, kScreen, 17, true},
        Case{"PauseMenuStopsTutorialWindow", OpenPause, kScreen, 18, false},
        Case{"SystemWindowStopsPauseMenu", Message(0), kScreen, 11, false},
        Case{"TutorialWindowStopsPauseMenu", Message(3), kScreen, 11, false},
        Case{"YesNoWindowStopsSaving", Message(1), kAction, 31, false},
        Case{"TavMenuStopsTownView", OpenTavMenu, kScreen, 1, false},
        Case{"TavMenuStopsSwitcher", OpenTavMenu, kScreen, 7, false},
        Case{"TavMenuStopsPieMenu", OpenTavMenu, kScreen, 13, false},
        Case{"TavMenuLetsJobOffer", OpenTavMenu, kScreen, 2, true},
        Case{"CareerActionLetsSwitcher", OpenCareerAction, kScreen, 7, true},
        Case{"CareerActionStopsTavMenu", OpenCareerAction, kScreen, 0, false},
        Case{"InWaterStopsBuildBuy", InWater, kScreen, 6, false},
        Case{"InWaterStopsSaving", InWater, kAction, 31, false},
        Case{"InWaterStopsPieMenuTrigger", InWater, kAction, 32, false},
        Case{"InWaterLetsTavMenu", InWater, kScreen, 0, true}, Case{"InWaterLetsTownView", InWater, kScreen, 1, true},
        Case{"SwitchingLetsCareerAction", Switching, kScreen, 3, true},
        Case{"SwitchingLetsPauseMenu", Switching, kScreen, 11, true},
        Case{"SwitchingStopsTavMenu", Switching, kScreen, 0, false},
        Case{"SwitchingStopsTutorialWindow", Switching, kScreen, 18, false},
        Case{"SwitchingStopsSaving", Switching, kAction, 31, false},
        Case{"BusyWithCategory48StopsOnlyTheTrigger",
             [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { BusyWith(g, 48); }, kScreen, 1, true},
        Case{"BusyWithCategory48StopsTheTrigger",
             [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { BusyWith(g, 48); }, kAction, 32, false},
        Case{"BusyWithAnotherObjectStopsTownView",
             [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { BusyWith(g, 12); }, kScreen, 1, false},
        Case{"KarmaToolLetsTavMenuThroughTheArbiter", KarmaTool, kScreen, 0, true},
        Case{"KarmaToolStopsTownView", KarmaTool, kScreen, 1, false},
        Case{"OtherToolStopsTavMenu", [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.interactor = 3; }, kScreen,
             0, false},
        Case{"DyingStopsPriority3", [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.dying = true; }, kScreen, 8,
             false},
        Case{"DyingLetsPauseMenu", [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.dying = true; }, kScreen, 11,
             true},
        Case{"LifetimeHappinessStopsPauseMenu",
             [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.lifetimeHappiness = true; }, kScreen, 11, false},
        Case{"CustomUiFlowStopsSaving", [](FakeGame& g, InGameArbiter&, RecordingPieMenu&) { g.flowRequest = 22; },
             kAction, 31, false},
        Case{"PieMenuVisibleStopsTavMenu", [](FakeGame&, InGameArbiter&, RecordingPieMenu& p) { p.visible = true; },
             kScreen, 0, false},
        Case{"PieMenuVisibleLetsPauseMenu", [](FakeGame&, InGameArbiter&, RecordingPieMenu& p) { p.visible = true; },
             kScreen, 11, true},
        Case{"SwitchedOffPauseMenu", [](FakeGame&, InGameArbiter& a, RecordingPieMenu&) { a.EnableTarget(11, false); },
             kScreen, 11, false},
        Case{"SwitchOffDoesNotReachActions",
             [](FakeGame&, InGameArbiter& a, RecordingPieMenu&) { a.EnableTarget(11, false); }, kAction, 11, true}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST_F(Arbiter, OpenersAndTheirOwnConditions)
{
    Loaded();
    // The karma tool lets the Tav menu through the table, but its opener
    // wants a level-0 entry.
    game.interactor = 11;
    arbiter->CreateTavMenuTarget(0, 2);
    EXPECT_FALSE(arbiter->IsTargetActive(0));
    arbiter->CreateTavMenuTarget(1, 2);
    EXPECT_TRUE(arbiter->IsTargetActive(0));
    EXPECT_EQ(game.tutorials, std::vector<int>{1});
    arbiter->DestoryTarget(0);
    game.interactor = 0;

    // A household member not yet spawned: no switcher and no message.
    game.householdSpawned = false;
    movie.Write("IGO_TavSwitcher", "1");
    EXPECT_FALSE(arbiter->IsTargetActive(7));
    EXPECT_TRUE(game.windows.empty());
    game.householdSpawned = true;
    movie.Write("IGO_TavSwitcher", "1");
    EXPECT_TRUE(arbiter->IsTargetActive(7));
    arbiter->DestoryTarget(7);

    // Build/buy explains only its own two refusals.
    game.homeLot = false;
    movie.Write("IGO_BuildBuy", "1");
    game.homeLot = true;
    game.fires = 1;
    movie.Write("IGO_BuildBuy", "1");
    EXPECT_EQ(game.windows, (Lines{"<BuildBuy_StartFromHomeLot>", "<BuildBuy_DontPlayWithFire>"}));
    EXPECT_FALSE(arbiter->IsTargetActive(6));
    game.fires = 0;
    game.homeLot = false;
    game.authorMode = true;
    movie.Write("IGO_BuildBuy", "1");
    EXPECT_TRUE(arbiter->IsTargetActive(6));

    // The town view from the movie: only with the camera near the Tav; the
    // tutorial is recorded even when the view is refused (build/buy is up).
    game.tutorials.clear();
    game.cameraFar = true;
    movie.Write("IGO_TownView", "1");
    EXPECT_TRUE(game.tutorials.empty());
    game.cameraFar = false;
    movie.Write("IGO_TownView", "1");
    EXPECT_EQ(game.tutorials, std::vector<int>{4});
    EXPECT_FALSE(arbiter->IsTargetActive(1));

    // Ids outside the slots never reach one.
    arbiter->SetTarget(13, std::make_shared<PlainScreen>(made, "stray"));
    EXPECT_FALSE(arbiter->IsTargetActive(13));
    EXPECT_EQ(made.back(), "gone stray");
    EXPECT_EQ(movie.Read("IGO_exists"), "loaded");
}

TEST_F(Arbiter, WhileAnyMessageWindowShowsThePauseButtonDoesNothing)
{
    Loaded();
    for (unsigned int type = 0; type < 4; ++type)
    {
        game.messages = {type};
        movie.Write("IGO_Pause", "1");
        EXPECT_FALSE(arbiter->IsTargetActive(11)) << type;
    }
    game.messages.clear();
    movie.Write("IGO_Pause", "1");
    EXPECT_TRUE(arbiter->IsTargetActive(11));
}

TEST_F(Arbiter, LoadStepsMakeTheResidentScreensOneAFrame)
{
    game.newGame = true;
    EXPECT_EQ(arbiter->GetPieMenu(), nullptr);
    arbiter->Update();
    EXPECT_EQ(arbiter->GetPieMenu(), pieMenu);
    EXPECT_EQ(arbiter->GetLiveMode(), nullptr);
    arbiter->Update();
    EXPECT_EQ(arbiter->GetLiveMode(), display);
    EXPECT_TRUE(arbiter->HasHUD());
    arbiter->Update();
    ASSERT_NE(arbiter->GetUpperLeft(), nullptr);
    EXPECT_EQ(GetInGameActionScreens()->GetAction(), arbiter->GetUpperLeft().get());
    EXPECT_EQ(arbiter->GetTNS(), nullptr);
    arbiter->Update();
    EXPECT_NE(arbiter->GetTNS(), nullptr);
    EXPECT_FALSE(arbiter->IsTargetActive(1));
    arbiter->Update();
    // A new game opens the town view in its entry mode.
    EXPECT_EQ(made, Lines{"made town view 0"});
    EXPECT_EQ(arbiter->GetLoadStep(), 5u);
    EXPECT_TRUE(hud.empty()) << "no refresh while loading";
}

// A new game's entry map refused at the load: what held it back, and whether
// a later update then opens it.
struct EntryMapCase
{
    const char* name;
    std::function<void(FakeGame&)> hold;
    bool opensLater;
};

class EntryMapAfterTheLoad : public Arbiter, public testing::WithParamInterface<EntryMapCase>
{
};

TEST_P(EntryMapAfterTheLoad, OpensOnceNothingWouldHideIt)
{
    const EntryMapCase& c = GetParam();
    game.newGame = true;
    game.switching = true;
    c.hold(game);
    Loaded();
    EXPECT_TRUE(made.empty()) << "the load's own request is refused";
    game.switching = game.stillSwitching;
    arbiter->Update();
    arbiter->Update();
    EXPECT_EQ(made, c.opensLater ? Lines{"made town view 0"} : Lines{}) << "one map, asked for until it opens";
}

INSTANTIATE_TEST_SUITE_P(
    Holds, EntryMapAfterTheLoad,
    testing::Values(EntryMapCase{"CameraStillFlyingIn", [](FakeGame&) {}, true},
                    EntryMapCase{"TavBusyWithAnObject",
                                 [](FakeGame& g) {
                                     g.idle = false;
                                     g.category = 4;
                                 },
                                 true},
                    EntryMapCase{"MessageWindowShows", [](FakeGame& g) { g.messages = {0}; }, false},
                    EntryMapCase{"CameraStillSwitching",
                                 [](FakeGame& g) {
                                     g.idle = false;
                                     g.category = 4;
                                     g.stillSwitching = true;
                                 },
                                 false},
                    EntryMapCase{"NoLongerANewGame", [](FakeGame& g) { g.newGame = false; }, false}),
    [](const testing::TestParamInfo<EntryMapCase>& row) { return row.param.name; });

TEST_F(Arbiter, TheEntryMapWaitsForAnOpenScreenToClose)
{
    game.newGame = true;
    game.switching = true;
    Loaded();
    game.switching = false;
    OpenSlot(0);
    arbiter->Update();
    EXPECT_FALSE(arbiter->IsTargetActive(1)) << "the tav menu hides it";
    arbiter->DestoryTarget(0);
    arbiter->Update();
    EXPECT_TRUE(arbiter->IsTargetActive(1));
}

TEST_F(Arbiter, RefreshCycle)
{
    Loaded();
    hud.clear();
    // Nothing open: the display, the panel, the stack, the sweep.
    for (int i = 0; i < 8; ++i)
        arbiter->RefreshTargets();
    EXPECT_EQ(hud, (Lines{"hud refresh", "hud refresh"}));

    // The career action screen keeps the display refreshing, every 4th
    // frame, and brings it on top as it opens.
    hud.clear();
    OpenSlot(InGameArbiter::eIGT_CareerAction);
    EXPECT_EQ(hud, Lines{"hud to top"});
    hud.clear();
    for (int i = 0; i < 8; ++i)
        arbiter->RefreshTargets();
    EXPECT_EQ(hud, (Lines{"hud refresh", "hud refresh"}));
    arbiter->DestoryTarget(3);

    // With the Tav menu open only the sweep runs; a flag set is swept on the
    // next cycle, and then the display refreshes again.
    OpenSlot(InGameArbiter::eIGT_TavMenu);
    hud.clear();
    arbiter->RefreshTargets();
    arbiter->RefreshTargets();
    EXPECT_TRUE(hud.empty());
    EXPECT_TRUE(arbiter->IsTargetActive(0));
    Slot(0)->Close();
    arbiter->RefreshTargets();
    EXPECT_FALSE(arbiter->IsTargetActive(0));
    EXPECT_EQ(made.back(), "gone tav menu 0 0");
    arbiter->RefreshTargets();
    EXPECT_EQ(hud, Lines{"hud refresh"});
}

// A screen that opens in play covers the display; only a row with the
// display-on-top flag brings it back over the screen. The pause menu,
// build/buy and the town view do not: the display stays under them.
TEST_F(Arbiter, OnlyARowWithTheDisplayOnTopFlagBringsTheDisplayOverItsScreen)
{
    Loaded();
    struct Row
    {
        int id;
        bool onTop;
    };
    const Row rows[] = {{InGameArbiter::eIGT_PauseMenu, false},       {InGameArbiter::eIGT_BuildBuy, false},
                        {InGameArbiter::eIGT_TownView, false},        {InGameArbiter::eIGT_CareerAction, true},
                        {InGameArbiter::eIGT_CareerSelection, false}, {InGameArbiter::eIGT_TavMenu, false}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(InGameArbiter::ShouldLiveModeToTop(row.id), row.onTop) << row.id;
        hud.clear();
        arbiter->SetTarget(row.id, std::make_shared<PlainScreen>(made, "screen"));
        EXPECT_EQ(hud, row.onTop ? Lines{"hud to top"} : Lines{}) << row.id;
        arbiter->DestoryTarget(row.id);
    }
    // Every other slot's row alike: the flag alone decides.
    for (int id = 0; id < InGameArbiter::kSlots; ++id)
    {
        hud.clear();
        arbiter->SetTarget(id, std::make_shared<PlainScreen>(made, "screen"));
        EXPECT_EQ(!hud.empty(), InGameArbiter::ShouldLiveModeToTop(id)) << id;
        arbiter->DestoryTarget(id);
    }
}

TEST_F(Arbiter, ResetAllExceptKeepsOneAndKillAllDropsTheResidents)
{
    Loaded();
    OpenSlot(InGameArbiter::eIGT_TavMenu);
    arbiter->DestoryTarget(0);
    OpenSlot(InGameArbiter::eIGT_CareerAction);
    OpenSlot(InGameArbiter::eIGT_TavSwitcher);
    arbiter->ResetAllExcept(InGameArbiter::eIGT_TavSwitcher);
    EXPECT_FALSE(arbiter->IsTargetActive(3));
    EXPECT_TRUE(arbiter->IsTargetActive(7));
    EXPECT_EQ(pieMenu->closed, 1);
    arbiter->KillAll();
    EXPECT_FALSE(arbiter->IsTargetActive(7));
    EXPECT_EQ(arbiter->GetLiveMode(), nullptr);
    EXPECT_EQ(arbiter->GetUpperLeft(), nullptr);
    EXPECT_EQ(GetInGameActionScreens()->GetAction(), nullptr);
    EXPECT_EQ(UI::GetInGamePieMenu(), nullptr);
    EXPECT_EQ(game.singletonsDestroyed, 1);
}

// The game's own clean-up at the end of play takes the lifetime-happiness
// window down and destroys it with the relationship and need tables.
TEST_F(Arbiter, TheGamesSingletonsGoWithKillAll)
{
    UI::LifetimeHappinessTarget::GetSingleton();
    ASSERT_NE(UI::LifetimeHappinessTarget::Existing(), nullptr);
    UI::NeedTable::GetSingleton();
    InGameArbiter::Services real;
    real.DestroyInGameSingletons();
    EXPECT_EQ(UI::LifetimeHappinessTarget::Existing(), nullptr);
    EXPECT_EQ(UI::NeedTable::Existing(), nullptr);
}

TEST_F(Arbiter, FirstUpdateSendsDayAndTime)
{
    Loaded();
    game.globals = {{0, 9}, {1, 3}, {5, 7}, {7, 1}};
    game.day = 0;
    arbiter->Update();
    EXPECT_EQ(game.uidb["dayofweek"], "<day_1>") << "day 0 clamps to 1";
    EXPECT_EQ(hud, (Lines{"hud refresh", "hud day", "hud time 9:07"}));
    // Unchanged globals send nothing (this frame refreshes the panel); a
    // later day clamps to 7.
    hud.clear();
    arbiter->Update();
    EXPECT_TRUE(hud.empty());
    hud.clear();
    game.globals[1] = 4;
    game.day = 9;
    arbiter->Update();
    EXPECT_EQ(game.uidb["dayofweek"], "<day_7>");
    EXPECT_EQ(hud, Lines{"hud day"});

    // A minute that passes while refreshing is held back is not shown late.
    OpenSlot(InGameArbiter::eIGT_TavMenu);
    hud.clear();
    game.globals[5] = 8;
    arbiter->Update();
    EXPECT_TRUE(hud.empty());
    EXPECT_EQ(arbiter->GetLastRefreshValue().minute, 8);
    arbiter->DestoryTarget(0);
    for (int i = 0; i < 4; ++i)
        arbiter->Update();
    EXPECT_EQ(hud, Lines{"hud refresh"}) << "the held-back minute is not sent";

    // Paused, or without a ready display, the clock stands.
    game.paused = true;
    game.globals[5] = 9;
    hud.clear();
    arbiter->Update();
    EXPECT_EQ(arbiter->GetLastRefreshValue().minute, 8);
}

TEST_F(Arbiter, TheTimeTextIsCutOnACharacterBoundary)
{
    Loaded();
    // Thirty ASCII letters then a two-byte letter: 32 bytes, one too many.
    game.timeText = std::u16string(30, u'a') + u"\u00e9";
    game.globals[5] = 1;
    arbiter->UpdateTime();
    EXPECT_EQ(std::string(arbiter->GetLastRefreshValue().timeText), std::string(30, 'a'));
    game.timeText = std::u16string(29, u'a') + u"\u00e9";
    game.globals[5] = 2;
    arbiter->UpdateTime();
    EXPECT_EQ(std::string(arbiter->GetLastRefreshValue().timeText), std::string(29, 'a') + "\xc3\xa9");
}

TEST_F(Arbiter, LaunchMAKInGameFillsTheDatabaseAndAsksTheFlow)
{
    Loaded();
    arbiter->LaunchMAKInGame(2, static_cast<short>(5));
    EXPECT_EQ(game.uidb["MAK_mode"], "2");
    EXPECT_EQ(game.uidb["MAK_neighborID"], "5");
    EXPECT_EQ(game.uidb["MAK_lotnumber"], "3");
    EXPECT_EQ(game.uidb["MAK_CurrentGameTime"], "7200");
    EXPECT_EQ(game.makNeighbor, 12);
    EXPECT_EQ(game.flowRequest, 8);

    // A tree asks for its own person.
    Neighbor treePerson(21, nullptr);
    GetScreenServices().GetInGame()->LaunchMAKInGame(&treePerson, 1);
    EXPECT_EQ(game.uidb["MAK_mode"], "1");
    EXPECT_EQ(game.uidb["MAK_neighborID"], "21");
}

// The trees reach the arbiter as the in-game screen; a refusal answers only
// the tree that asked for that very screen.
TEST_F(Arbiter, TreesReadTheResultAndOnlyTheirOwnRefusal)
{
    Loaded();
    ASSERT_EQ(GetScreenServices().GetInGame(), static_cast<InGameScreen*>(arbiter.get()));
    InGameScreen& trees = *GetScreenServices().GetInGame();

    trees.CreateTavPickerTarget(3, 20, 0, false);
    ASSERT_TRUE(arbiter->IsTargetActive(8));
    EXPECT_EQ(made.back(), "made picker 3");
    EXPECT_TRUE(game.codes.empty()) << "the picker answers when it closes";
    EXPECT_EQ(trees.GetPickedTavID(), -1) << "opening resets the result";
    arbiter->GetResult().valueA = 17;
    EXPECT_EQ(trees.GetPickedTavID(), 17);

    // While the tree waits on the picker, other refusals leave it waiting:
    // a second picker, a message window, a town view.
    EXPECT_FALSE(arbiter->CanCreateTarget(8));
    arbiter->CreateTavPickerTarget(1, 0, 0, false);
    game.switching = true;
    EXPECT_FALSE(arbiter->CanCreateTarget(18));
    game.switching = false;
    EXPECT_TRUE(game.codes.empty());
    arbiter->DestoryTarget(8);

    // A tree's own request refused answers it with 0, and the result is
    // none rather than an earlier pick.
    arbiter->GetResult().valueA = 17;
    OpenSlot(InGameArbiter::eIGT_PauseMenu);
    trees.StartShopping(1, 2);
    EXPECT_FALSE(arbiter->IsTargetActive(5));
    EXPECT_EQ(game.codes, std::vector<int>{0});
    EXPECT_EQ(trees.GetPickedTavID(), -1);
    EXPECT_EQ(arbiter->GetTreeRequest(), InGameArbiter::eIGT_None);
    arbiter->DestoryTarget(11);

    // The kick-out screen is a tree's too.
    game.codes.clear();
    OpenSlot(InGameArbiter::eIGT_PauseMenu);
    trees.CreateTarget(InGameArbiter::eIGT_KickOut);
    EXPECT_FALSE(arbiter->IsTargetActive(InGameArbiter::eIGT_KickOut));
    EXPECT_EQ(game.codes, std::vector<int>{0});
    arbiter->DestoryTarget(11);
    trees.CreateTarget(InGameArbiter::eIGT_KickOut);
    EXPECT_TRUE(arbiter->IsTargetActive(InGameArbiter::eIGT_KickOut));

    // With no maker for the screen nothing comes, and the tree is told so.
    game.codes.clear();
    UI::InGameArbiter::GetFactories().townView = nullptr;
    trees.CreateTownView(1, 2, 3);
    EXPECT_EQ(game.codes, std::vector<int>{0});
}

TEST_F(Arbiter, ARefusalEndsARelationshipWaitingToHide)
{
    Loaded();
    std::shared_ptr<UI::UpperLeftTarget> panelScreen = arbiter->GetUpperLeft();
    Neighbor other;
    panel.hasRelationship = false;
    panelScreen->ShowRelation(true, &other, true);
    EXPECT_TRUE(panelScreen->IsOccupated());
    // While occupied the panel (priority 5) stops the weaker rows only.
    EXPECT_TRUE(arbiter->CanCreateTarget(0));
    panelScreen->ShowRelation(false, nullptr, true);
    EXPECT_TRUE(panelScreen->IsRelationWaitingToHide());
    arbiter->CanCreateTarget(7);
    EXPECT_TRUE(panelScreen->IsIdleState());
}

std::vector<std::pair<int, InGameArbiter::Answer>> gAnswers;

// A screen asked about every frame is told once when it is refused and once
// when it may open again; the first yes is not news, and each screen keeps
// its own answer (in water build/buy is refused, the pie menu and the tav
// menu are not). A screen opened into its slot is told too.
TEST_F(Arbiter, ARefusalIsToldOncePerChangeOfTheAnswer)
{
    using Answer = InGameArbiter::Answer;
    Loaded();
    gAnswers.clear();
    InGameArbiter::SetAnswerObserver([](int id, Answer answer) { gAnswers.emplace_back(id, answer); });
    for (int frame = 0; frame < 3; ++frame)
        arbiter->CanCreateTarget(InGameArbiter::eIGT_PieMenu);
    EXPECT_TRUE(gAnswers.empty());
    game.inWater = true;
    for (int frame = 0; frame < 3; ++frame)
    {
        arbiter->CanCreateTarget(InGameArbiter::eIGT_PieMenu);
        arbiter->CanCreateTarget(InGameArbiter::eIGT_BuildBuy);
        arbiter->CanCreateTarget(InGameArbiter::eIGT_TavMenu);
    }
    game.inWater = false;
    for (int frame = 0; frame < 3; ++frame)
        arbiter->CanCreateTarget(InGameArbiter::eIGT_BuildBuy);
    arbiter->CreateTavMenuTarget(0, 0);
    InGameArbiter::SetAnswerObserver(nullptr);
    EXPECT_EQ(gAnswers, (std::vector<std::pair<int, Answer>>{{InGameArbiter::eIGT_BuildBuy, Answer::kRefused},
                                                             {InGameArbiter::eIGT_BuildBuy, Answer::kAllowedAgain},
                                                             {InGameArbiter::eIGT_TavMenu, Answer::kOpened}}));
    EXPECT_STREQ(InGameArbiter::TargetName(InGameArbiter::eIGT_BuildBuy), "build/buy");
    EXPECT_STREQ(InGameArbiter::TargetName(InGameArbiter::eIGT_PieMenuTrigger), "pie menu trigger");
}

} // namespace

namespace
{

using namespace ingametest;

// What the install routine binds: the HUD layer's factory, the switch of the
// controlled Tav, and the households' funds.
TEST_F(Arbiter, TheInstalledHooksReachTheLiveArbiter)
{
    Loaded();
    const EGlobal::SelectionHooks saved = _globals.GetSelectionHooks();
    UI::InstallInGameScreens();
    std::unique_ptr<InGameTarget> fromFactory = MakeInGameTarget();
    EXPECT_NE(dynamic_cast<UI::InGameArbiter*>(fromFactory.get()), nullptr);
    fromFactory.reset();
    // The newest arbiter went with its destruction; this one is back.
    arbiter.reset();
    arbiter = std::make_unique<UI::InGameArbiter>();
    Loaded();

    OpenSlot(UI::InGameArbiter::eIGT_TavSwitcher);
    OpenSlot(UI::InGameArbiter::eIGT_CareerAction);
    hud.clear();
    _globals.GetSelectionHooks().closeScreens();
    EXPECT_TRUE(arbiter->IsTargetActive(UI::InGameArbiter::eIGT_TavSwitcher));
    EXPECT_FALSE(arbiter->IsTargetActive(UI::InGameArbiter::eIGT_CareerAction));
    EXPECT_EQ(hud, Lines{"hud reset"});

    hud.clear();
    GameStandIns::GameHouseholdServices households;
    households.NotifyFamilyFundChanged();
    EXPECT_EQ(hud, Lines{"hud funds"});

    // The pause menu and the kick-out window are the system screens' own.
    arbiter->CreateTarget(UI::InGameArbiter::eIGT_KickOut);
    EXPECT_NE(dynamic_cast<UI::KickOutTarget*>(arbiter->GetTarget(UI::InGameArbiter::eIGT_KickOut).get()), nullptr);
    arbiter->ResetAll();
    arbiter->CreatePauseMenuTarget(static_cast<UI::ePauseMenuFlags>(0), CBFunctor0());
    EXPECT_NE(dynamic_cast<UI::PauseMenuTarget*>(arbiter->GetPauseMenu().get()), nullptr);
    arbiter->ResetAll();
    UI::InGameArbiter::GetFactories().pauseMenu = nullptr;
    UI::InGameArbiter::GetFactories().kickOut = nullptr;

    GameStandIns::GameHouseholdServices::SetFundsChangedHook(nullptr);
    _globals.SetSelectionHooks(saved);
    SetInGameTargetFactory(nullptr);
}

} // namespace
