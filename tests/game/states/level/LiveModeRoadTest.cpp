// Live mode on the game's own road: the flow 'TAVS' takes the player into
// the level, whose state runs the game modes; live mode, not started yet,
// calls the flow's live-mode start, which loads the house's contents through
// the storage machine 'MUST' behind the loading screen 'LdSc' and hands the
// level back once live mode is initialised. The background, streamer and
// loader stand idle; the storage answers at once.
#include "game/GameDataServices.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/MUStateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/ELiveMode.h"
#include "game/states/level/LiveModeLoad.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "presentation/overhead/Glimmet.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/interactors/core/TestInteractor.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Tavs = TheTavsStateMachine;
using namespace InteractorModule;

constexpr float kRoadFrame = 1.0f / 60.0f;

// Idle at once; the house-contents load and the save go to the real
// storage machine.
class RoadBackground : public LiveModeLoadServices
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
    EResource* RequestDataset(const char*) override { return nullptr; }
    bool IsDatasetLoaded(EResource*) override { return true; }
    void ReleaseDataset(EResource*, int) override {}
    EResource* RequestHousePreload(int) override { return nullptr; }
    void BuildLotTree() override {}
    void StartupRegionObjects() override {}
    void StartupRegionShells() override {}
};

class RoadStorage : public MUStateMachine::Storage
{
public:
    RoadStorage() { MUStateMachine::SetStorage(this); }
    ~RoadStorage() override { MUStateMachine::SetStorage(nullptr); }
    int LoadHouse(int house) override
    {
        houses.push_back(house);
        return 1;
    }
    int CurrentHouse() override { return 1; }
    std::vector<int> houses;
};

// A lot is shown.
class RoadLot : public LiveModePresentation
{
public:
    bool HasHouse() override { return true; }
};

// Player 0's direct control, which writes down the time of each update.
class RoadInteractor : public testsupport::TestInteractor
{
public:
    RoadInteractor() : TestInteractor(kDirectControl) {}
    void Update(float dt) override
    {
        times.push_back(dt);
        TestInteractor::Update(dt);
    }
    std::vector<float> times;
};

Interactor* MakeRoadInteractor()
{
    return new RoadInteractor;
}

class LiveModeRoad : public regtest::Registry
{
protected:
    void SetUp() override
    {
        GetGameDataServices().ClearFlowData();
        _dt = kRoadFrame;
        MUStateMachine::ClearRequests();
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(0));
        StateMachineFlow::AcceptFlowRequest();
        SetLiveModeLoadServices(&background);
        InteractorManager::SetCreator(kDirectControl, &MakeRoadInteractor);
        SetInteractorHost(&host);
        live = new ELiveMode(&lot);
        modes.AddState(live);
        modes.AddState(new DummyMode);
        GetGameDataServices().SetGameStateMan(&modes);
        modes.SetState(kGameStateLive);
        _globals.SetHouseToEnter(1);
        // The level's state runs the game modes; the house plays once live
        // mode is started.
        Tavs::Hooks hooks;
        hooks.demoHousePlays = [this] { return live->IsInitialized(); };
        hooks.startSystemLoad = [] {};
        hooks.systemLoadComplete = [] { return true; };
        Tavs::SetHooks(hooks);
        StateMachineManager::Startup();
        StateMachineManager::AddMachine(&tavs);
        StateMachineManager::AddMachine(&storageMachine);
        StateMachineManager::AddMachine(&loading);
    }
    void TearDown() override
    {
        tavs.Shutdown();
        storageMachine.Shutdown();
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        StateMachineManager::Shutdown();
        Tavs::SetHooks({});
        InteractorManager::DestroySingleton();
        InteractorManager::SetCreator(kDirectControl, nullptr);
        SetInteractorHost(nullptr);
        SetLiveModeLoadServices(nullptr);
        MUStateMachine::ClearRequests();
        _globals.SetHouseToEnter(0);
        GetGameDataServices().SetGameStateMan(nullptr);
        GetGameDataServices().ClearFlowData();
        // The start's last stage put up the selection marker.
        Glimmet::ShutdownAll();
    }
    void Frame() { StateMachineManager::UpdateMachines(kRoadFrame); }
    // Into the level behind the loading screen, the start run and the
    // loading screen down: the stage after each of the start's updates.
    std::vector<int> ToTheHouse()
    {
        std::vector<int> stages;
        for (int i = 0; i < 20 && tavs.GetCurStateId() != Tavs::kInLevel; ++i)
            Frame();
        EXPECT_EQ(tavs.GetCurStateId(), Tavs::kInLevel);
        EXPECT_TRUE(LoadingScreenStateMachine::LoadInProgress());
        // The level's first update runs live mode, which calls the start.
        Frame();
        EXPECT_EQ(tavs.GetCurStateId(), LiveModeInitState::kId);
        for (int i = 0; i < 300 && tavs.GetCurStateId() == LiveModeInitState::kId; ++i)
        {
            Frame();
            stages.push_back(StartStage());
        }
        EXPECT_EQ(tavs.GetCurStateId(), Tavs::kInLevel);
        EXPECT_EQ(tavs.GetReturnVal(), 0);
        // The house plays: the level takes the loading screen down.
        for (int i = 0; i < 600 && LoadingScreenStateMachine::LoadInProgress(); ++i)
            Frame();
        EXPECT_FALSE(LoadingScreenStateMachine::LoadInProgress());
        return stages;
    }
    int StartStage() const
    {
        const auto* start = static_cast<const LiveModeInitState*>(tavs.FindStateById(LiveModeInitState::kId));
        return start ? start->GetStage() : -1;
    }

    cSimulator simulator;
    RoadBackground background;
    RoadStorage storage;
    RoadLot lot;
    EGameStateMan modes;
    ELiveMode* live = nullptr;
    Tavs tavs;
    MUStateMachine storageMachine{0, MUStateMachine::kMachineId};
    LoadingScreenStateMachine loading;
    testsupport::RecordingInteractorHost host;
};

TEST_F(LiveModeRoad, TheLevelsLiveModeStartsThroughTheFlowsStartAndTheStorageMachineAndThenRuns)
{
    const std::vector<int> stages = ToTheHouse();
    EXPECT_TRUE(live->IsInitialized());
    // The house's contents came through the storage machine, once.
    EXPECT_EQ(storage.houses, std::vector<int>{1});
    // The stage after each update: the storage machine takes its frames
    // over the contents while stage 9 waits; stage 20 runs on through 21
    // and 22 in one update, as the stages marked to run on do into the next.
    EXPECT_EQ(stages, (std::vector<int>{2,  3,  5,  7,  8,  9,  9,  9,  9,  9,  9,  10, 11, 12, 13, 14,
                                        15, 17, 18, 20, 23, 24, 25, 26, 27, 29, 30, 31, 32, 34, 35, 35}));

    // Started, live mode runs its frames from the level; while the simulator
    // is paused the interactors get no time.
    RoadInteractor* direct =
        dynamic_cast<RoadInteractor*>(InteractorManager::GetSingleton()->GetSlot(0, kDirectControl));
    ASSERT_NE(direct, nullptr);
    direct->times.clear();
    simulator.IncPause();
    Frame();
    simulator.ReleasePause();
    Frame();
    ASSERT_GE(direct->times.size(), 2u);
    EXPECT_EQ(direct->times.front(), 0.0f);
    EXPECT_EQ(direct->times.back(), kRoadFrame);
}

// The player leaves for the main menu: the level raises the quit, live mode
// brings the loading screen up and then tears the lot's 120 objects down,
// no more than 51 a frame; only the frame of the last kills finishes the
// quit, and the level returns to the main menu, which goes round by the
// menu's loading as after any game.
TEST_F(LiveModeRoad, AQuitTearsTheLotDownOverThreeFramesAndTheFlowGoesBackToTheMainMenu)
{
    ToTheHouse();
    for (int i = 0; i < 120; ++i)
        Add();
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(Tavs::kCodeMainMenu));
    std::vector<std::size_t> left;
    for (int i = 0; i < 600 && tavs.GetCurStateId() == Tavs::kInLevel; ++i)
    {
        const std::size_t before = ListIds().size();
        Frame();
        if (ListIds().size() != before)
            left.push_back(ListIds().size());
        // Nothing returns before the last kill.
        if (!ListIds().empty())
        {
            EXPECT_EQ(tavs.GetCurStateId(), Tavs::kInLevel);
        }
    }
    EXPECT_EQ(left, (std::vector<std::size_t>{69, 18, 0}));
    EXPECT_EQ(tavs.GetCurStateId(), Tavs::kMainMenu);
    EXPECT_EQ(modes.GetCurrent()->GetState(), kGameStateDummy);
    EXPECT_FALSE(live->IsInitialized());
    EXPECT_FALSE(GetGameDataServices().IsQuitToMainMenuRequested());
    // The game was left: the menu goes round by its loading again.
    auto cameBy = [this] { return tavs.GetPrevState() ? tavs.GetPrevState()->GetId() : -1; };
    for (int i = 0; i < 5 && cameBy() != Tavs::kEnterMainMenu; ++i)
        Frame();
    EXPECT_EQ(cameBy(), Tavs::kEnterMainMenu);
    EXPECT_EQ(tavs.GetCurStateId(), Tavs::kMainMenu);
}

} // namespace
