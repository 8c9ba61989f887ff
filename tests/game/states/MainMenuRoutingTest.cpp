// The main menu's ways into a game through the real game-flow machine and
// loading screen: each code's loading-screen mode and the states it passes,
// the household a new game plays, and the ways back to the menu.
#include "anim/person/core/TavAnimators.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/standins/FrontEndStandIns.h"
#include "game/states/pregame/CreateATavStates.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{

using Tavs = TheTavsStateMachine;
using LdSc = LoadingScreenStateMachine;
using Flag = FrontEndServices::Flag;
using Screen = FrontEndServices::Screen;
using Step = FrontEndServices::BackgroundStep;

constexpr float kMenuFrame = 1.0f / 60.0f;

class MainMenuRouting : public testing::Test
{
protected:
    void SetUp() override
    {
        uiUpdate = EGlobal::IsUIUpdateEnabled();
        uiDraw = EGlobal::IsUIDrawEnabled();
        preGameMode = _globals.GetPreGameMode();
        transitionType = _globals.GetTransitionType();
        skipMovies = _globals.skip_startup_movies;
        skipLogo = _globals.skip_lurel_logo;
        // The pending request is static and outlives a test. Posting 0 and accepting it at once
        // leaves nothing pending and makes 0 the last accepted code.
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(0));
        StateMachineFlow::AcceptFlowRequest();
        Tavs::Hooks hooks;
        // The hook reads levelEnds anew at each call, so a test ends the level by setting the
        // field. It captures the fixture, which is why TearDown has to replace the hooks before
        // the fixture goes.
        hooks.playDemoHouse = [this](float) { return levelEnds; };
        Tavs::SetHooks(hooks);
        SetFrontEndServices(&services);
        Tavs::UseFrontEndStates(true);
        machine.Startup();
        loading.Startup();
        // The menu is entered directly, without the notices or the menu's load. The frame that
        // follows makes the change, so the path of every test starts with kMainMenu.
        machine.SetNextState(Tavs::kMainMenu, 0.0f);
        Frame();
    }

    void TearDown() override
    {
        machine.Shutdown();
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        Tavs::UseFrontEndStates(false);
        SetFrontEndServices(nullptr);
        Tavs::SetHooks({});
        EGlobal::SetUIUpdateEnable(uiUpdate);
        EGlobal::SetUIDrawEnable(uiDraw);
        _globals.SetPreGameMode(preGameMode);
        _globals.SetTransitionType(transitionType);
        _globals.skip_startup_movies = skipMovies;
        _globals.skip_lurel_logo = skipLogo;
    }

    // One frame; a state entered joins the path, and the first mode a load
    // is announced in is kept.
    void Frame()
    {
        // The flow machine goes first, so a load it announces is picked up by the loading screen
        // in the same frame and its mode can be checked after a single Frame.
        machine.Update(kMenuFrame);
        loading.Update(kMenuFrame);
        // The state is sampled after the update: staying in a state adds nothing, coming back to
        // it later adds it again, and a state entered and left within one update does not appear.
        if (path.empty() || path.back() != machine.GetCurStateId())
            path.push_back(machine.GetCurStateId());
        // A negative firstMode means no loading screen has been seen yet. Once set it holds, so a
        // later change of mode during the same load does not replace it.
        if (firstMode < 0 && loading.GetLoadingScreen())
            firstMode = static_cast<int>(loading.GetLoadingScreen()->GetMode());
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    void Post(int code) { StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code)); }
    // Runs until the machine is in the state; false when not within the
    // limit.
    bool RunUntil(int state, int limit)
    {
        // The state is checked before each frame, so no frame runs when the machine is already
        // there. A wait for the state it is just about to leave would therefore succeed at once.
        for (int i = 0; i < limit && machine.GetCurStateId() != state; ++i)
            Frame();
        return machine.GetCurStateId() == state;
    }
    // Starts a new recording from the present state, so an expected path begins with the state the
    // request was posted in, and the mode of an earlier load is forgotten.
    void Restart()
    {
        path = {machine.GetCurStateId()};
        firstMode = -1;
    }

    GameStandIns::FrontEndStandIn services;
    Tavs machine;
    LdSc loading;
    bool levelEnds = false;
    std::vector<int> path;
    int firstMode = -1;
    // The game-wide values the states set, as the test found them.
    bool uiUpdate = true;
    bool uiDraw = true;
    std::uint32_t preGameMode = 0;
    int transitionType = 0;
    bool skipMovies = false;
    bool skipLogo = false;
};

TEST_F(MainMenuRouting, EachCodeTakesTheLoadingScreenUpInItsModeAndGoesItsWayToTheLevel)
{
    // The field lastAccepted is the last request taken by the time the level runs. It often
    // differs from the code posted, because states on the way post requests of their own.
    struct Case
    {
        int code;
        bool newGame;
        int mode;
        std::vector<int> path;
        int lastAccepted;
    };
    const Case cases[] = {
        // Continue: the pre-game, its set-up, request 9 and the level.
        {Tavs::kCodeNewGame, false, 3, {Tavs::kMainMenu, Tavs::kPreGame, Tavs::kPreGameSetup, Tavs::kInLevel}, 9},
        // The town map enters the level on whatever it posts.
        {Tavs::kCodeTownMap, false, 3, {Tavs::kMainMenu, Tavs::kNeighborhood, Tavs::kInLevel}, 4},
        // A new game on the default neighbourhood.
        {Tavs::kCodeGoToGame, false, 4, {Tavs::kMainMenu, Tavs::kNewGame, Tavs::kInLevel}, 10},
        // A saved slot.
        {Tavs::kCodeLoadSlot, false, 4, {Tavs::kMainMenu, Tavs::kPreGame, Tavs::kPreGameSetup, Tavs::kInLevel}, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        // From the second case on, the machine is still in kEnterMainMenu from the level just
        // ended, so the menu has to be reached again before the recording restarts.
        ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 120));
        Run(2);
        Restart();
        services.SetFlag(Flag::kNewGame, c.newGame);
        Post(c.code);
        Frame();
        EXPECT_EQ(firstMode, c.mode);
        EXPECT_EQ(machine.GetCurStateId(), Tavs::kMainMenu) << "the menu waits for the loading screen";
        // The town map stays where it is until a request comes, so the test posts 4 itself; that
        // is the 4 expected as last accepted.
        if (c.code == Tavs::kCodeTownMap)
        {
            ASSERT_TRUE(RunUntil(Tavs::kNeighborhood, 30));
            Run(3);
            Post(4);
        }
        ASSERT_TRUE(RunUntil(Tavs::kInLevel, 60));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetCurrentState()), c.lastAccepted);
        EXPECT_EQ(machine.GetCallDepth(), 1) << "the level runs inside the menu's call";
        // The level ends: back through the menu's load, now a restart.
        levelEnds = true;
        ASSERT_TRUE(RunUntil(Tavs::kEnterMainMenu, 10));
        // Has to go back to false before the next case, or the hook would end the next level as
        // soon as it was asked.
        levelEnds = false;
    }
    ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 30));
    EXPECT_EQ(services.stageLabels.back(), "Restart");
    // One shutdown for each level left: four cases, four shutdowns.
    EXPECT_EQ(services.gamePlayShutdowns, 4);
}

TEST_F(MainMenuRouting, ANewGameThroughCreateAFamilyEntersTheLevelOnAcceptAndGoesBackOnCancel)
{
    services.SetFlag(Flag::kNewGame, true);
    Post(Tavs::kCodeNewGame);
    ASSERT_TRUE(RunUntil(Tavs::kPreGameCreateAFamily, 60));
    EXPECT_EQ(path,
              (std::vector<int>{Tavs::kMainMenu, Tavs::kPreGame, Tavs::kPreGameSetup, Tavs::kPreGameCreateAFamily}));
    // The menu calls the pre-game, which is depth 1, and the set-up calls create-a-family, which
    // is depth 2. Accepting returns to the set-up at depth 1; cancelling unwinds to the menu at 0.
    EXPECT_EQ(machine.GetCallDepth(), 2);
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetCurrentState()), Tavs::kCodeCreateAFamily);
    EXPECT_EQ(services.backgroundSteps.front(), Step::kLoadDefaultNeighborhood);
    // Household 1 lives in house 1.
    EXPECT_EQ(services.GetFamilyInHouse(1), 1);
    // The screen accepts the household: back behind the loading screen,
    // request 9 and the level.
    ASSERT_TRUE(RunUntil(Tavs::kInLevel, 120));
    EXPECT_EQ(path.back(), Tavs::kInLevel);
    EXPECT_EQ(path[path.size() - 2], Tavs::kPreGameSetup);
    EXPECT_EQ(machine.GetCallDepth(), 1);

    // Again, cancelled this time: the set-up tells the loading screen the
    // load is over and the menu builds itself again.
    levelEnds = true;
    ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 60));
    levelEnds = false;
    Run(2);
    services.acceptHousehold = false;
    services.SetFlag(Flag::kNewGame, true);
    Post(Tavs::kCodeNewGame);
    ASSERT_TRUE(RunUntil(Tavs::kPreGameCreateAFamily, 60));
    Run(8);
    // Counted just before the cancel, so that only the reset made on the way back to the menu is
    // measured.
    const int resets = services.gamePlayResets;
    Post(Tavs::kCodeCancel);
    ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 60));
    EXPECT_EQ(machine.GetCallDepth(), 0);
    EXPECT_EQ(services.gamePlayResets, resets + 1) << "the menu's own Reset rebuilt it";
    // Leaves the loading screen time to go down; a set-up that failed to report the end of the
    // load would keep it up.
    Run(30);
    EXPECT_FALSE(LdSc::LoadInProgress());
}

TEST_F(MainMenuRouting, ANewGamesHouseholdWithoutMembersGetsOneCharacter)
{
    for (int members : {0, 2})
    {
        SCOPED_TRACE(members);
        ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 120));
        Run(2);
        // Household 1 is the only one, with 0 members and then 2. The empty one is given a
        // character and ends with 1; the other keeps its 2.
        services.families = {{1, members}};
        services.savedCreateAFamily.clear();
        // A lot other than house 1, so that finding the household in house 3 shows that the start
        // lot was followed.
        services.startLot = 3;
        Post(Tavs::kCodeGoToGame);
        ASSERT_TRUE(RunUntil(Tavs::kInLevel, 60));
        EXPECT_EQ(services.families[1], members == 0 ? 1 : members);
        EXPECT_EQ(services.GetFamilyInHouse(3), 1) << "the household moves into the start lot";
        EXPECT_EQ(services.savedCreateAFamily, std::vector<int>{0});
        EXPECT_EQ(services.startLot, 3);
        levelEnds = true;
        ASSERT_TRUE(RunUntil(Tavs::kEnterMainMenu, 10));
        levelEnds = false;
    }
}

TEST_F(MainMenuRouting, CreateAPersonLoadsOverFiveUpdatesAndReturnsWithItsStepBackAtZero)
{
    Post(Tavs::kCodeGoToGame);
    ASSERT_TRUE(RunUntil(Tavs::kInLevel, 60));
    services.SetUIValue("MAK_mode", 0);
    // The screen's start-up builds the adult male's bone offsets again and
    // raises the disc thread's priority.
    for (int& id : AdultMaleTavAnimator::s_BoneTranslationIds)
        id = 0;
    const int raises = services.hddPriorityRaises;
    Post(Tavs::kCodeCreateATav);
    ASSERT_TRUE(RunUntil(Tavs::kInLevelCreateATav, 5));
    // Copied before the table is built again below; the other way round, the rebuild would hide a
    // start-up that left the zeros. The rebuild leaves the static table filled for later tests
    // whatever the comparison says.
    const std::vector<int> bones(std::begin(AdultMaleTavAnimator::s_BoneTranslationIds),
                                 std::end(AdultMaleTavAnimator::s_BoneTranslationIds));
    AdultMaleTavAnimator::CreateBoneTranslationTable();
    EXPECT_EQ(bones, (std::vector<int>{28, 33, 29, 34, 30, 35}));
    EXPECT_EQ(services.hddPriorityRaises, raises + 1);
    auto* state = static_cast<InLevelCreateATavState*>(machine.FindStateById(Tavs::kInLevelCreateATav));
    // The update that entered it ran the first step already.
    std::vector<int> stages = {state->GetStage()};
    // The entering update leaves stage 1, the next three leave 3, 5 and 8, and the fifth ends the
    // load, recorded as -1. The bound of 20 keeps a load that never ends from hanging the test.
    while (state->IsLoading() && stages.size() < 20)
    {
        Frame();
        stages.push_back(state->IsLoading() ? state->GetStage() : -1);
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 3, 5, 8, -1}));
    EXPECT_TRUE(services.HasScreen(Screen::kCreateATav));
    // Cancelled: back into the level in its steps.
    Post(Tavs::kCodeCancel);
    ASSERT_TRUE(RunUntil(Tavs::kInLevel, 30));
    // The state object is kept by the machine and used again, so its step must be back at 0 for
    // the next visit to start from the beginning.
    EXPECT_EQ(state->GetStep(), 0);
    EXPECT_FALSE(services.HasScreen(Screen::kCreateATav));
    EXPECT_TRUE(services.HasScreen(Screen::kHUD));
}

TEST_F(MainMenuRouting, TheMenusLoadShowsTheFrameTimingOnlyWithTheDevelopersOption)
{
    const bool option = _globals.display_performance_metrics;
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        _globals.display_performance_metrics = on;
        // Starts as the opposite of the expected value, so the check passes only if the menu's
        // load really writes it.
        services.displayTiming = !on;
        machine.SetNextState(Tavs::kEnterMainMenu, 0.0f);
        // Waiting for the load state first matters: the machine is still in kMainMenu here, so
        // waiting for that alone would succeed without a frame run.
        ASSERT_TRUE(RunUntil(Tavs::kEnterMainMenu, 2));
        ASSERT_TRUE(RunUntil(Tavs::kMainMenu, 30));
        EXPECT_EQ(services.displayTiming, on);
        EXPECT_EQ(services.displayTimingAt.x, 0.05f);
        EXPECT_EQ(services.displayTimingAt.y, 0.05f);
    }
    // The fixture does not save this option, so the test restores it itself.
    _globals.display_performance_metrics = option;
}

TEST_F(MainMenuRouting, AnUnknownCodeStaysPendingAndTheSaveSlotCodesAreTaken)
{
    Run(2);
    Post(99);
    Run(10);
    EXPECT_TRUE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_EQ(machine.GetCurStateId(), Tavs::kMainMenu);
    EXPECT_FALSE(LdSc::LoadInProgress());
    // The save-slot menu opens on 24 for the next unused household and
    // closes on 28.
    services.families = {{1, 2}, {2, 1}};
    // Replaces the 99 still pending; there is one request at a time, not a queue.
    Post(Tavs::kCodeSaveSlotMenu);
    Run(1);
    EXPECT_TRUE(services.HasScreen(Screen::kSaveSlotMenu));
    // Households 1 and 2 are in use, so the next is 3.
    EXPECT_EQ(services.selectedFamily, 3);
    Post(Tavs::kCodeCloseSaveSlot);
    Run(1);
    EXPECT_FALSE(services.HasScreen(Screen::kSaveSlotMenu));
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
}

TEST_F(MainMenuRouting, TheStandInMenuPostsTheCodeOfTheChosenLine)
{
    struct Case
    {
        bool saveExists;
        bool down;
        int code;
    };
    for (const Case& c : {Case{true, false, Tavs::kCodeNewGame}, Case{true, true, Tavs::kCodeGoToGame},
                          Case{false, false, Tavs::kCodeGoToGame}, Case{false, true, Tavs::kCodeNewGame}})
    {
        SCOPED_TRACE(testing::Message() << "save " << c.saveExists << ", down " << c.down);
        services.saveExists = c.saveExists;
        // Creating the screen puts the choice back on the first line and posts the menu's own
        // code, which is accepted here so that the request checked later can only come from the
        // button.
        services.CreateScreen(Screen::kMainMenu);
        ASSERT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), Tavs::kCodeMainMenu);
        StateMachineFlow::AcceptFlowRequest();
        if (c.down)
        {
            services.buttonsPressed = GameStandIns::FrontEndStandIn::kButtonDown;
            services.UpdateScreens();
        }
        services.buttonsPressed = GameStandIns::FrontEndStandIn::kButtonA;
        services.UpdateScreens();
        EXPECT_TRUE(StateMachineFlow::IsFlowRequestPending());
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), c.code);
        StateMachineFlow::AcceptFlowRequest();
    }
}

} // namespace

namespace
{

// Create-a-family with its screen open, as the new game's way brings it.
class CreateAFamily : public MainMenuRouting
{
protected:
    void SetUp() override
    {
        MainMenuRouting::SetUp();
        services.acceptHousehold = false;
        services.SetFlag(Flag::kNewGame, true);
        Post(Tavs::kCodeNewGame);
        ASSERT_TRUE(RunUntil(Tavs::kPreGameCreateAFamily, 60));
        state = static_cast<CreateATavBaseState*>(machine.FindStateById(Tavs::kPreGameCreateAFamily));
        for (int i = 0; i < 10 && state->IsLoading(); ++i)
            Frame();
        ASSERT_FALSE(state->IsLoading());
        // Lets the loading screen of the way in go down, so that a load seen in a test is one the
        // test caused.
        Run(30);
        ASSERT_FALSE(LdSc::LoadInProgress());
    }
    CreateATavBaseState* state = nullptr;
};

TEST_F(CreateAFamily, AQuitRequestCancelsAndWaitsForTheLoadingScreenBeforeReturningToTheMenu)
{
    // Drops the mode recorded on the way in; otherwise firstMode would already be set and the 5
    // expected below would not be recorded.
    Restart();
    services.SetFlag(Flag::kQuitRequest, true);
    Frame();
    EXPECT_TRUE(state->IsWaitingForFade());
    EXPECT_FALSE(state->MAKCanceled()) << "not while the loading screen comes up";
    EXPECT_FALSE(services.GetFlag(Flag::kReturningToMenu));
    EXPECT_TRUE(LdSc::LoadInProgress()) << "announced in mode 5 at once";
    EXPECT_EQ(firstMode, 5);
    // The byte is set once the screen is up, until the menu's own Reset
    // takes it back.
    bool returning = false;
    // Written out instead of using RunUntil because the flag has to be looked at after every
    // frame: it is taken back by the time the menu has rebuilt itself.
    for (int i = 0; i < 30 && machine.GetCurStateId() != Tavs::kMainMenu; ++i)
    {
        Frame();
        returning = returning || services.GetFlag(Flag::kReturningToMenu);
    }
    EXPECT_EQ(machine.GetCurStateId(), Tavs::kMainMenu);
    EXPECT_TRUE(returning);
    EXPECT_FALSE(services.GetFlag(Flag::kQuitRequest));
    EXPECT_EQ(machine.GetCallDepth(), 0);
}

TEST_F(CreateAFamily, RequestsItCannotTakeStayPending)
{
    struct Case
    {
        int code;
        int memResult;
        bool screenExits;
    };
    // A cancel with no screen asking to close, and the save-slot menu's
    // answers other than 0 and 1.
    for (const Case& c : {Case{Tavs::kCodeCancel, 1, false}, Case{Tavs::kCodeSaveSlotResult, 2, true},
                          Case{Tavs::kCodeGoToGame, 2, true}})
    {
        SCOPED_TRACE(c.code);
        services.SetUIValue("MEM_result", c.memResult);
        // Deleting the screen leaves nothing that could ask to close, which is what holds the
        // cancel back. It is created again below for the next case.
        if (!c.screenExits)
            services.DeleteScreen(Screen::kCreateAFamily);
        Post(c.code);
        Run(5);
        EXPECT_TRUE(StateMachineFlow::IsFlowRequestPending());
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), c.code);
        EXPECT_EQ(machine.GetCurStateId(), Tavs::kPreGameCreateAFamily);
        services.CreateScreen(Screen::kCreateAFamily);
        // Takes the place of the refused request and is accepted, so the next case starts with
        // nothing pending.
        Post(Tavs::kCodePrepCreateAFamily);
        Run(1);
        EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending()) << "3 is always taken";
    }
    // A save-slot yes on 7 becomes 10, which accepts the household.
    services.SetUIValue("MEM_result", 1);
    Post(Tavs::kCodeSaveSlotResult);
    Frame();
    // One frame does both steps: 7 is turned into 10 and 10 is accepted, so the last accepted code
    // is 10 and the screen is already gone.
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetCurrentState()), Tavs::kCodeGoToGame);
    EXPECT_FALSE(services.HasScreen(Screen::kCreateAFamily));
    ASSERT_TRUE(RunUntil(Tavs::kInLevel, 60));
}

} // namespace
