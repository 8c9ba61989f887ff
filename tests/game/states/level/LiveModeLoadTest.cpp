// The live-mode start and the change of house inside a flow of their own,
// over stand-in background, streamer, loader and save/load machine: the
// stages each update reaches, what they wait for, and how a refused load
// and a failed save end.
#include "game/states/level/LiveModeLoad.h"
#include "presentation/overhead/Glimmet.h"

#include "engine/core/EEngine.h"
#include "game/GameDataServices.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/ELiveMode.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/tree/cSimulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Everything idle and loaded at once; the save/load machine answers what
// the test sets.
class IdleLoad : public LiveModeLoadServices
{
public:
    bool IsBackgroundIdle() override { return backgroundIdle; }
    bool IsStreamerIdle() override { return true; }
    bool IsStreamerMissingMemory() override { return false; }
    bool IsResourceLoaderBusy() override { return false; }
    bool IsPersonDataIdle() override { return true; }
    void SetCurHouse() override { calls.push_back("set house"); }
    void LoadHouse() override { calls.push_back("load house"); }
    void CurHouseInit() override { calls.push_back("house init"); }
    void FlushResQueue() override {}
    void SetGameModeAndResumeSounds() override {}
    void Request(int request) override { requests.push_back(request); }
    // Request 1 is the house load and any other number, here 2, the save. Result 1 lets the
    // machines go on, while the tests use 2 and 3 as refusals.
    int PollResult(int request) override { return request == 1 ? loadResult : saveResult; }
    // No dataset is handed out, and IsDatasetLoaded still answers true for the null, so the stages
    // that wait for data pass at once.
    EResource* RequestDataset(const char*) override { return nullptr; }
    bool IsDatasetLoaded(EResource*) override { return true; }
    void ReleaseDataset(EResource*, int) override {}
    EResource* RequestHousePreload(int) override { return nullptr; }
    void BuildLotTree() override {}
    void StartupRegionObjects() override {}
    void StartupRegionShells() override {}

    // Cleared by a test to hold back a quit that must wait for the background work.
    bool backgroundIdle = true;
    int loadResult = 1;
    int saveResult = 1;
    // Kept apart from the calls, so that the order of saves and loads and the number of retries
    // can be compared directly.
    std::vector<int> requests;
    std::vector<std::string> calls;
};

// The flow around the two: state 14 calls them.
class Flow : public StateMachineFlow
{
public:
    Flow() : StateMachineFlow(0, 0x54455354)
    {
        // Plays the level that calls the two machines, and is the state they return to.
        AddState(new StateMachineState(14, -1));
        start = static_cast<LiveModeInitState*>(AddState(new LiveModeInitState));
        change = static_cast<LiveModeChangeHouseStateMachine*>(AddState(new LiveModeChangeHouseStateMachine));
        SetState(FindStateById(14));
    }
    LiveModeInitState* start = nullptr;
    LiveModeChangeHouseStateMachine* change = nullptr;
};

class LiveModeLoad : public testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The services are installed before the flow runs, and the loading screen gets one update so
    // that it is started but idle. House 2 is the one to enter unless a test changes it.
    LiveModeLoad()
    {
        GetGameDataServices().ClearFlowData();
        SetLiveModeLoadServices(&load);
        loading.Startup();
        loading.Update(kFrame);
        _globals.SetHouseToEnter(2);
    }
    ~LiveModeLoad() override
    {
        // The flow goes first, since its states may still use the load services and the loading
        // screen taken down below.
        flow.Shutdown();
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        InteractorModule::ShutdownInteractorModule();
        InteractorModule::InteractorManager::DestroySingleton();
        // The pointer is global and refers to a member of this fixture, so it is cleared before
        // that member is destroyed.
        SetLiveModeLoadServices(nullptr);
        _globals.SetHouseToEnter(0);
        _globals.SetTransitioningNeighborID(0);
        GetGameDataServices().ClearFlowData();
        // The start's last stage put up the selection marker.
        Glimmet::ShutdownAll();
    }
    void Frame()
    {
        flow.Update(kFrame);
        loading.Update(kFrame);
    }
    // The start's stage after each update until it returned.
    std::vector<int> RunStart()
    {
        std::vector<int> stages;
        // Runs until the start has returned, or for 200 frames at most, so a stage that hangs
        // shows up as a failed expectation.
        for (int i = 0; i < 200 && flow.GetCurStateId() == LiveModeInitState::kId; ++i)
        {
            Frame();
            // Read after the update, so a stage passed through within one update leaves no entry.
            // The stage tests rely on this to tell which stages run on into the next.
            stages.push_back(flow.start->GetStage());
        }
        return stages;
    }
    void LoadingScreenUp()
    {
        for (int i = 0; i < 600 && !LoadingScreenStateMachine::IsFadedIn(); ++i)
            Frame();
        ASSERT_TRUE(LoadingScreenStateMachine::IsFadedIn());
    }

    cSimulator simulator;
    IdleLoad load;
    ELiveMode live;
    LoadingScreenStateMachine loading;
    // Declared last and so destroyed first, while the services, live mode and loading screen are
    // still there.
    Flow flow;
};

TEST_F(LiveModeLoad, TheStartWaitsForTheLoadTheCallerAnnounced)
{
    // No StartingLoad comes before this call, unlike in the tests below, so the start must stay in
    // stage 0.
    flow.CallState(LiveModeInitState::kId);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(flow.GetCurStateId(), LiveModeInitState::kId);
    EXPECT_EQ(flow.start->GetStage(), 0);
}

TEST_F(LiveModeLoad, TheStartRunsItsStagesToInitialisedLiveModeAndReturnsZero)
{
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(7));
    flow.CallState(LiveModeInitState::kId);
    // CallState is carried out by the flow's next update. Without this frame the loop in RunStart
    // would find state 14 still current and stop at once.
    Frame();
    const std::vector<int> stages = RunStart();
    EXPECT_EQ(flow.GetCurStateId(), 14);
    EXPECT_EQ(flow.GetReturnVal(), 0);
    EXPECT_TRUE(live.IsInitialized());
    EXPECT_FALSE(live.IsCameraHandedOff());
    EXPECT_EQ(load.calls, (std::vector<std::string>{"set house", "load house", "house init"}));
    // The house load was asked for once, and no save is part of a start.
    EXPECT_EQ(load.requests, std::vector<int>{1});
    // Stage 20 runs on through 21 and 22 in its update; stages 3, 5, 15, 18,
    // 27 and 32 run on into the next.
    for (int stage : {4, 6, 16, 19, 21, 22, 28, 33})
        EXPECT_EQ(std::count(stages.begin(), stages.end(), stage), 0) << stage;
    // The run through 21 and 22 ends at 23, which is therefore seen after an update.
    EXPECT_NE(std::find(stages.begin(), stages.end(), 23), stages.end());
}

// The markers come up with the start's last stage, through live mode, so
// that the game's overhead hears of it.
TEST_F(LiveModeLoad, TheStartsLastStageBringsTheMarkersUpThroughLiveMode)
{
    struct Markers : LiveModePresentation
    {
        // Three outcomes can be told apart: -2 if the markers were not started, -1 if they came up
        // before the stage was being tracked, and otherwise the stage itself.
        void StartMarkers() override { stageAtStart = stage ? *stage : -1; }
        const int* stage = nullptr;
        int stageAtStart = -2;
    } markers;
    live.SetPresentation(&markers);
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(7));
    flow.CallState(LiveModeInitState::kId);
    Frame();
    int stage = 0;
    markers.stage = &stage;
    for (int i = 0; i < 200 && flow.GetCurStateId() == LiveModeInitState::kId; ++i)
    {
        // Taken before the frame, so StartMarkers sees the stage in which the running update
        // began; reading it afterwards would give the stage that follows.
        stage = flow.start->GetStage();
        Frame();
    }
    live.SetPresentation(nullptr);
    EXPECT_EQ(markers.stageAtStart, 34);
}

TEST_F(LiveModeLoad, AHouseLoadRefusedThreeTimesEndsTheStartAsAQuit)
{
    load.loadResult = 2;
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(7));
    flow.CallState(LiveModeInitState::kId);
    Frame();
    RunStart();
    // The first request and two more, each answered with 2; after the third refusal the start
    // gives up and raises the quit.
    EXPECT_EQ(load.requests, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(GetGameDataServices().IsQuitToMainMenuRequested());
    EXPECT_EQ(flow.GetCurStateId(), 14);
    EXPECT_FALSE(live.IsInitialized());
}

TEST_F(LiveModeLoad, AQuitDuringTheStartReturnsOnlyOnceTheBackgroundIsIdle)
{
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(7));
    flow.CallState(LiveModeInitState::kId);
    Frame();
    GetGameDataServices().SetQuitToMainMenu(true);
    // With the background busy, the start has to hold on even though the quit is already
    // requested.
    load.backgroundIdle = false;
    Frame();
    Frame();
    EXPECT_EQ(flow.GetCurStateId(), LiveModeInitState::kId);
    load.backgroundIdle = true;
    // Two frames are run: the return is asked for in one update and taken by the flow in the next.
    Frame();
    Frame();
    EXPECT_EQ(flow.GetCurStateId(), 14);
}

// The change of house until it returns; the load state's stage after each
// update.
class ChangeOfHouse : public LiveModeLoad
{
protected:
    std::vector<int> RunChange()
    {
        std::vector<int> stages;
        flow.CallState(LiveModeChangeHouseStateMachine::kId);
        Frame();
        // The limit is higher than for the start alone, since a change of house also saves and
        // brings the loading screen up.
        for (int i = 0; i < 800 && flow.GetCurStateId() != 14; ++i)
        {
            Frame();
            // The stage is noted just while the load state is current, as the machine's other
            // states have stages of their own.
            if (flow.change->GetCurStateId() == LiveModeChangeHouseStateMachine::kLoad)
                stages.push_back(flow.change->GetCurState()->GetStage());
        }
        return stages;
    }
};

TEST_F(ChangeOfHouse, ReturnsTwoAndSelectsTheMovingPersonAgain)
{
    _globals.SetTransitioningNeighborID(7);
    const std::vector<int> stages = RunChange();
    EXPECT_EQ(flow.GetCurStateId(), 14);
    EXPECT_EQ(flow.GetReturnVal(), LiveModeChangeHouseStateMachine::kChanged);
    EXPECT_EQ(GetGameDataServices().GetSelectedNeighborID(), 7);
    EXPECT_EQ(_globals.GetTransitioningNeighborID(), 0);
    // The save, 2, comes before the load, 1, so the house being left is stored before the new one
    // replaces it.
    EXPECT_EQ(load.requests, (std::vector<int>{2, 1}));
    // Stage 12 ends its update at 14; 14 runs on into 16 and does its work.
    EXPECT_NE(std::find(stages.begin(), stages.end(), 14), stages.end());
    for (int stage : {13, 15, 16})
        EXPECT_EQ(std::count(stages.begin(), stages.end(), stage), 0) << stage;
    EXPECT_TRUE(GetGameDataServices().cameraRecentre);
}

TEST_F(ChangeOfHouse, AFailedSaveLoadsTheOldHouseAgainAndReturnsOne)
{
    // The player was on the way to house 3 from house 2, and the refused save must turn the target
    // back to 2.
    _globals.SetHouseToEnter(3);
    load.saveResult = 2;
    flow.CallState(LiveModeChangeHouseStateMachine::kId);
    Frame();
    // Set after the first frame, when the machine has been entered, so that entering it cannot
    // overwrite the value.
    flow.change->SetOldHouse(2);
    for (int i = 0; i < 800 && flow.GetCurStateId() != 14; ++i)
        Frame();
    EXPECT_EQ(flow.GetCurStateId(), 14);
    // The inner machine has no current state left after its return.
    EXPECT_EQ(flow.change->GetCurStateId(), -1);
    EXPECT_EQ(flow.GetReturnVal(), LiveModeChangeHouseStateMachine::kFailed);
    EXPECT_EQ(_globals.GetHouseToEnter(), 2);
    // A single load is made, that of the old house; the new one is not loaded after a failed save.
    EXPECT_EQ(std::count(load.calls.begin(), load.calls.end(), "load house"), 1);
}

TEST_F(ChangeOfHouse, AHouseLoadRefusedThreeTimesEndsAsAQuitReturningOne)
{
    // A different refusal from the 2 used for the start; it too is retried until the third answer.
    load.loadResult = 3;
    RunChange();
    EXPECT_TRUE(GetGameDataServices().IsQuitToMainMenuRequested());
    EXPECT_EQ(flow.GetReturnVal(), LiveModeChangeHouseStateMachine::kFailed);
    // Counted instead of compared as a whole list, because the save's request is in the list as
    // well.
    EXPECT_EQ(std::count(load.requests.begin(), load.requests.end(), 1), 3);
}

} // namespace
