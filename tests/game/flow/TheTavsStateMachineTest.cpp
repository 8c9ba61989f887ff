#include "game/flow/TheTavsStateMachine.h"

#include "audio/manager/cBoxX.h"
#include "game/GameDataServices.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/states/level/LiveModeLoad.h"
#include "simulation/base/tree/cSimulator.h"

#include "platform/dvd/DVD.h"
#include "simulation/objects/services/SubstitutionTokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Tavs = TheTavsStateMachine;

// The machine started with stand-in hooks: the demo house plays until a
// case ends it, and the drive reports what the case sets. The loading
// screen's machine runs after it, as the application adds them.
class TavsFlow : public testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(0));
        StateMachineFlow::AcceptFlowRequest();
        Tavs::Hooks hooks;
        hooks.playDemoHouse = [this](float) {
            ++houseFrames;
            return houseEnded;
        };
        hooks.driveStatus = [this] { return drive; };
        hooks.startSystemLoad = [this] { ++systemLoads; };
        hooks.systemLoadComplete = [this] { return systemLoaded; };
        Tavs::SetHooks(hooks);
        machine.Startup();
        loading.Startup();
    }

    void TearDown() override
    {
        machine.Shutdown();
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        Tavs::SetHooks({});
    }

    void Frame()
    {
        machine.Update(kFrame);
        loading.Update(kFrame);
    }

    // The state after each of `count` updates.
    std::vector<int> Run(int count)
    {
        std::vector<int> states;
        for (int i = 0; i < count; ++i)
        {
            Frame();
            states.push_back(machine.GetCurStateId());
        }
        return states;
    }

    // The notices, the pre-start loading's system load and its end, the
    // main menu twice and the level.
    void ReachTheLevel() { Run(5); }

    void Post(int code) { StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code)); }

    Tavs machine;
    LoadingScreenStateMachine loading;
    int houseFrames = 0;
    bool houseEnded = false;
    int systemLoads = 0;
    bool systemLoaded = true;
    int drive = DVD_STATE_END;
};

TEST_F(TavsFlow, StartsAtTheNoticesAndReachesTheDemoHouseThroughTheMainMenu)
{
    EXPECT_EQ(machine.GetCurStateId(), -1);
    // The notices and logos pass on in their first update; the pre-start
    // loading starts the system load in its first update and goes on once
    // the load is complete; the main menu asks to enter the lot, announces
    // the load, goes on once the loading screen is up, and the new game
    // jumps to the level inside the menu's call.
    EXPECT_EQ(Run(6), (std::vector<int>{Tavs::kPreStartScreenLoading, Tavs::kPreStartScreenLoading, Tavs::kMainMenu,
                                        Tavs::kMainMenu, Tavs::kInLevel, Tavs::kInLevel}));
    EXPECT_EQ(systemLoads, 1);
    EXPECT_EQ(machine.GetCallDepth(), 1);
    EXPECT_EQ(houseFrames, 2);
    // The start screen is skipped when the application asks.
    machine.Shutdown();
    machine.DeleteAllStates();
    Tavs::GetHooks().skipToMainMenu = [] { return true; };
    machine.Startup();
    Run(3);
    EXPECT_EQ(machine.GetPrevState()->GetId(), Tavs::kEnterMainMenu);
}

// The texts' substitution words are in place from the flow's start, before
// the system load or any game's defaults.
TEST(TavsFlowStart, SetsUpTheSubstitutionWords)
{
    const unsigned short* hour = _sHoursLookup;
    _sHoursLookup = nullptr;
    _sButton3NGC = nullptr;
    Tavs machine;
    machine.Startup();
    EXPECT_EQ(_sHoursLookup, hour);
    EXPECT_NE(_sButton3NGC, nullptr);
    machine.Shutdown();
}

// The pre-start loading waits behind the loading screen for as long as the
// system load runs, polling it once an update; the screen goes at once when
// the load is complete.
TEST_F(TavsFlow, ThePreStartLoadingWaitsForTheSystemLoadBehindTheLoadingScreen)
{
    systemLoaded = false;
    // As in the game, where the logo plays first, the loading screen's
    // machine waits for a load before the flow reaches the loading.
    loading.Update(kFrame);
    EXPECT_EQ(Run(4), std::vector<int>(4, Tavs::kPreStartScreenLoading));
    EXPECT_EQ(systemLoads, 1) << "one system load, polled";
    EXPECT_TRUE(LoadingScreenStateMachine::LoadInProgress());
    ASSERT_NE(loading.GetLoadingScreen(), nullptr);
    EXPECT_EQ(static_cast<int>(loading.GetLoadingScreen()->GetMode()), 0);
    systemLoaded = true;
    Run(1);
    EXPECT_EQ(loading.GetLoadingScreen(), nullptr) << "taken down at once";
    EXPECT_EQ(Run(1).back(), Tavs::kMainMenu) << "through the start screen and the menu's entry";
    EXPECT_EQ(machine.GetPrevState()->GetId(), Tavs::kEnterMainMenu);
    EXPECT_EQ(systemLoads, 1);
}

TEST_F(TavsFlow, TheLevelIsEnteredBehindTheLoadingScreenWhichGoesOnceTheHousePlays)
{
    bool plays = false;
    Tavs::GetHooks().demoHousePlays = [&plays] { return plays; };
    Run(2);
    ASSERT_FALSE(LoadingScreenStateMachine::LoadInProgress()) << "the pre-start loading went at once";
    Run(1);
    ASSERT_TRUE(LoadingScreenStateMachine::LoadInProgress());
    ASSERT_NE(loading.GetLoadingScreen(), nullptr);
    EXPECT_EQ(static_cast<int>(loading.GetLoadingScreen()->GetMode()), 4);
    EXPECT_EQ(Run(6).back(), Tavs::kInLevel);
    EXPECT_EQ(loading.GetCurStateId(), LoadingScreenStateMachine::kLoadingUpdate) << "up while the house loads";
    plays = true;
    Run(3);
    EXPECT_FALSE(LoadingScreenStateMachine::LoadInProgress());
    EXPECT_EQ(loading.GetLoadingScreen(), nullptr);
}

TEST_F(TavsFlow, ThePreGameSetupEntersTheLevelOnlyBehindTheLoadingScreen)
{
    ReachTheLevel();
    houseEnded = true;
    Post(Tavs::kCodeNewGame);
    Run(6);
    ASSERT_EQ(machine.GetCurStateId(), Tavs::kPreGameSetup);
    houseEnded = false;
    LoadingScreenStateMachine::LoadFinishNow();
    Run(1);
    ASSERT_FALSE(LoadingScreenStateMachine::LoadInProgress());
    Post(Tavs::kCodeEnterLevel);
    EXPECT_EQ(Run(1).back(), Tavs::kPreGameSetup) << "the setup announces the load and waits";
    ASSERT_NE(loading.GetLoadingScreen(), nullptr);
    EXPECT_EQ(static_cast<int>(loading.GetLoadingScreen()->GetMode()), 7);
    EXPECT_EQ(Run(2), (std::vector<int>{Tavs::kPreGameSetup, Tavs::kInLevel}));
}

TEST_F(TavsFlow, ARequestNoStateAcceptsWaitsForTheFirstThatDoes)
{
    ReachTheLevel();
    // A new game is the main menu's to take; the level leaves it pending.
    Post(Tavs::kCodeNewGame);
    EXPECT_EQ(Run(2), (std::vector<int>{Tavs::kInLevel, Tavs::kInLevel}));
    EXPECT_TRUE(StateMachineFlow::IsFlowRequestPending());
    // The house's run ends: back in the menu, which takes the request and
    // calls the pre-game, on to its setup.
    houseEnded = true;
    EXPECT_EQ(Run(5), (std::vector<int>{Tavs::kInLevel, Tavs::kMainMenu, Tavs::kMainMenu, Tavs::kMainMenu,
                                        Tavs::kPreGameSetup}));
    EXPECT_EQ(machine.GetCallDepth(), 1);
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_EQ(StateMachineFlow::GetCurrentState(), Tavs::kCodeNewGame);
}

// Leaving for the main menu is live mode's quit: the house goes on being
// played (its frames tear the lot down behind the loading screen) until the
// quit has finished, and only then does the level return to the menu and
// give up the house's run.
TEST_F(TavsFlow, TheMainMenuRequestLeavesTheLevelOnceLiveModesQuitHasFinished)
{
    int ended = 0;
    Tavs::GetHooks().endDemoHouse = [&ended] { ++ended; };
    ReachTheLevel();
    const int before = houseFrames;
    Post(Tavs::kCodeMainMenu);
    EXPECT_EQ(Run(3), (std::vector<int>{Tavs::kInLevel, Tavs::kInLevel, Tavs::kInLevel}));
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_TRUE(GetGameDataServices().IsQuitToMainMenuRequested());
    EXPECT_EQ(houseFrames, before + 3);
    EXPECT_EQ(ended, 0);
    // Live mode's last step of the quit.
    GetGameDataServices().SetQuitToMainMenu(false);
    GetGameDataServices().quitFinished = true;
    Run(2);
    EXPECT_EQ(machine.GetCurStateId(), Tavs::kMainMenu);
    EXPECT_FALSE(GetGameDataServices().quitFinished);
    EXPECT_EQ(ended, 1);
}

TEST_F(TavsFlow, TheSameCodeTwiceHasOneEffect)
{
    ReachTheLevel();
    // Accepted in one update, the call is taken in the next.
    Post(Tavs::kCodeCreateATav);
    EXPECT_EQ(Run(2), (std::vector<int>{Tavs::kInLevel, Tavs::kInLevelCreateATav}));
    EXPECT_EQ(machine.GetCallDepth(), 2);
    Post(Tavs::kCodeCreateATav);
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_EQ(Run(2).back(), Tavs::kInLevelCreateATav);
    EXPECT_EQ(machine.GetCallDepth(), 2);
    // Cancelled: back in the level, which is not called away again.
    Post(Tavs::kCodeCancel);
    EXPECT_EQ(Run(2), (std::vector<int>{Tavs::kInLevelCreateATav, Tavs::kInLevel}));
    EXPECT_EQ(Run(2).back(), Tavs::kInLevel);
    EXPECT_EQ(machine.GetCallDepth(), 1);
}

TEST_F(TavsFlow, ADiscErrorFreezesUpdateAndDraw)
{
    ReachTheLevel();
    const int frames = houseFrames;
    for (int status : {DVD_STATE_NO_DISK, DVD_STATE_COVER_OPEN, DVD_STATE_WRONG_DISK, DVD_STATE_RETRY})
    {
        drive = status;
        Post(Tavs::kCodeCreateATav);
        EXPECT_EQ(Run(3).back(), Tavs::kInLevel) << status;
        EXPECT_EQ(houseFrames, frames) << status;
        machine.Draw(nullptr);
        EXPECT_FALSE(StateMachine::IsSceneDrawn()) << status;
    }
    // The drive recovers: the flow goes on where it stood.
    drive = DVD_STATE_BUSY;
    EXPECT_EQ(Run(2).back(), Tavs::kInLevelCreateATav);
    machine.Draw(nullptr);
    EXPECT_TRUE(StateMachine::IsSceneDrawn());
}

// The machine's live-mode start and change of house over a background,
// streamer and loader that are idle at once, and a save/load machine that
// answers at once: the start fades out the music and the effects as it
// begins, the change of house as it unloads the old lot and as it loads the
// next; a quit hands each back at the next idle background (the start with
// 0, the change of house with 1).
class IdleLoad : public LiveModeLoadServices
{
public:
    bool IsBackgroundIdle() override { return true; }
    bool IsStreamerIdle() override { return true; }
    bool IsStreamerMissingMemory() override { return false; }
    bool IsResourceLoaderBusy() override { return false; }
    bool IsPersonDataIdle() override { return true; }
    void SetCurHouse() override {}
    void LoadHouse() override {}
    void CurHouseInit() override {}
    void FlushResQueue() override {}
    void SetGameModeAndResumeSounds() override {}
    void Request(int) override {}
    int PollResult(int) override { return 1; }
    EResource* RequestDataset(const char*) override { return nullptr; }
    bool IsDatasetLoaded(EResource*) override { return true; }
    void ReleaseDataset(EResource*, int) override {}
    EResource* RequestHousePreload(int) override { return nullptr; }
    void BuildLotTree() override {}
    void StartupRegionObjects() override {}
    void StartupRegionShells() override {}
};

TEST_F(TavsFlow, LiveModesStartAndChangeOfHouseFadeOutMusicAndEffects)
{
    ReachTheLevel();
    ASSERT_EQ(machine.GetCurStateId(), Tavs::kInLevel);
    IdleLoad load;
    SetLiveModeLoadServices(&load);
    cSimulator simulator;
    const auto fading = [](cBoxX& box) {
        return box.GetModeManager().IsFadingMusic() && box.GetModeManager().IsFadingSFX();
    };
    {
        cBoxX box;
        ASSERT_TRUE(box.Init());
        machine.CallState(Tavs::kLiveModeInit);
        machine.Update(kFrame);
        EXPECT_EQ(machine.GetCurStateId(), Tavs::kLiveModeInit);
        EXPECT_TRUE(fading(box));
        GetGameDataServices().SetQuitToMainMenu(true);
        Run(2);
        EXPECT_EQ(machine.GetCurStateId(), Tavs::kInLevel);
        EXPECT_EQ(machine.GetReturnVal(), 0);
        GetGameDataServices().SetQuitToMainMenu(false);
        box.Shutdown();
    }
    {
        cBoxX box;
        ASSERT_TRUE(box.Init());
        machine.CallState(Tavs::kLiveModeChangeHouse);
        auto* change = static_cast<LiveModeChangeHouseStateMachine*>(machine.FindStateById(Tavs::kLiveModeChangeHouse));
        // The old lot is demolished behind the loading screen, then saved,
        // with nothing faded yet.
        int unloadAt = -1;
        for (int i = 0; i < 600 && change->GetCurStateId() < LiveModeChangeHouseStateMachine::kUnload; ++i)
        {
            EXPECT_FALSE(box.GetModeManager().IsFadingMusic()) << i;
            Frame();
            unloadAt = i;
        }
        ASSERT_GE(change->GetCurStateId(), LiveModeChangeHouseStateMachine::kUnload) << unloadAt;
        EXPECT_TRUE(fading(box));
        for (int i = 0; i < 3 && change->GetCurStateId() != LiveModeChangeHouseStateMachine::kLoad; ++i)
            Frame();
        ASSERT_EQ(change->GetCurStateId(), LiveModeChangeHouseStateMachine::kLoad);
        EXPECT_TRUE(fading(box));
        GetGameDataServices().SetQuitToMainMenu(true);
        Run(2);
        EXPECT_EQ(machine.GetCurStateId(), Tavs::kInLevel);
        GetGameDataServices().SetQuitToMainMenu(false);
        box.Shutdown();
    }
    SetLiveModeLoadServices(nullptr);
    GetGameDataServices().ClearFlowData();
}

} // namespace
