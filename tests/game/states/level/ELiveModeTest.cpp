// Live mode over a registry of objects and a simulator: when it runs its
// frame, what its frame gives the interactors, the free will it sets, the
// saves it answers and the quit that tears the lot down over frames.
#include "game/states/level/ELiveMode.h"

#include "engine/core/EEngine.h"
#include "game/GameDataServices.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/interactors/core/TestInteractor.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace InteractorModule;

// Player 0's direct control, which writes down the time of each update.
class TimedInteractor : public testsupport::TestInteractor
{
public:
    TimedInteractor() : TestInteractor(kDirectControl) {}
    void Update(float dt) override
    {
        // The time is noted before the base class runs, exactly as the manager handed it over.
        times.push_back(dt);
        TestInteractor::Update(dt);
    }
    std::vector<float> times;
};

// SetCreator takes a plain function pointer, so the interactor is built by a free function without
// arguments.
Interactor* MakeTimed()
{
    return new TimedInteractor;
}

// A lot is shown; what live mode asks of it is counted.
class CountedPresentation : public LiveModePresentation
{
public:
    bool HasHouse() override { return house; }
    void UpdateHouse(float) override { order.push_back("house"); }
    void UpdateDirector(float) override { order.push_back("director"); }
    void UpdateRoomsAndSprites(float) override { order.push_back("rooms"); }
    bool UpdateCameras(float) override
    {
        order.push_back("cameras");
        return false;
    }
    void DrawMain(ERC*) override { ++draws; }
    void StartMarkers() override { ++markersUp; }
    void ShutdownMarkers() override { ++markersDown; }
    // Tests clear this to play a lot-less presentation; HasHouse answers with it.
    bool house = true;
    int markersUp = 0;
    int markersDown = 0;
    // The four update calls share one list so that a test can compare their order, not just their
    // number.
    std::vector<std::string> order;
    int draws = 0;
};

// Builds a live mode that is already running, with its loading screen started but idle, on top of
// the object registry. Much of what it touches is global, so the destructor puts back each flag,
// creator and pointer that a test may have changed.
class LiveMode : public regtest::Registry
{
protected:
    LiveMode()
    {
        GetGameDataServices().ClearFlowData();
        // The global frame time is fixed at a thirtieth of a second, so that tests can compare the
        // times handed out with it exactly.
        _dt = 1.0f / 30.0f;
        // The mode manager takes ownership in AddState; the fixture keeps the plain pointer just
        // to reach live mode's own methods.
        live = new ELiveMode(&presentation);
        modes.AddState(live);
        modes.AddState(new DummyMode);
        GetGameDataServices().SetGameStateMan(&modes);
        modes.SetState(kGameStateLive);
        // Set by hand in place of the start sequence. Without the initialised flag the frame is
        // skipped, and with the camera locked nothing is drawn.
        live->SetInitialized(true);
        live->SetCameraLocked(false);
        loading.Startup();
        // One update lets the loading screen settle. The check after it matters because a load in
        // progress would change what the frames under test do.
        loading.Update(1.0f / 60.0f);
        EXPECT_FALSE(LoadingScreenStateMachine::LoadInProgress());
    }
    ~LiveMode() override
    {
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        // The manager goes first, then the creator and the host it was set up with, so that the
        // next test starts without any of them.
        InteractorManager::DestroySingleton();
        InteractorManager::SetCreator(kDirectControl, nullptr);
        SetInteractorHost(nullptr);
        _globals.SetSaveAndLeave(false);
        _globals.SetSaveOnly(false);
        _globals.SetChangeHouse(false);
        GetGameDataServices().SetGameStateMan(nullptr);
        GetGameDataServices().ClearFlowData();
        cXObject::SetFreeWill(true);
        cXObject::SetFreeWillClassic(true);
    }

    // Gives player 0 a direct control that records its times. Creator and host are set before the
    // manager is initialised, and the zero-time update lets the requested change take place before
    // the slot is read. The manager keeps the interactor, so the reference ends with
    // DestroySingleton.
    TimedInteractor& DirectControl()
    {
        InteractorManager::SetCreator(kDirectControl, &MakeTimed);
        SetInteractorHost(&host);
        InteractorManager::InteractorParams params{1, 2};
        InteractorManager::GetSingleton()->Initialize(params);
        Interactor::InteractorParams change;
        change.type = kDirectControl;
        change.player = 0;
        InteractorManager::GetSingleton()->ChangeActiveInteractor(&change);
        InteractorManager::GetSingleton()->Update(0.0f);
        return *static_cast<TimedInteractor*>(InteractorManager::GetSingleton()->GetSlot(0, kDirectControl));
    }
    // The loading screen all the way up.
    void LoadingScreenUp()
    {
        // The bound of 600 updates is ten seconds at 1/60 each. A screen that fails to come up
        // then ends in the assertion below instead of an endless loop.
        for (int i = 0; i < 600 && loading.GetCurStateId() != LoadingScreenStateMachine::kLoadingUpdate; ++i)
            loading.Update(1.0f / 60.0f);
        ASSERT_EQ(loading.GetCurStateId(), LoadingScreenStateMachine::kLoadingUpdate);
    }

    cSimulator simulator;
    CountedPresentation presentation;
    EGameStateMan modes;
    ELiveMode* live = nullptr;
    LoadingScreenStateMachine loading;
    testsupport::RecordingInteractorHost host;
};

TEST_F(LiveMode, AFrameRunsTheLotThenTheSimulatorThenTheCamerasLast)
{
    const int ticks = simulator.GetTicks();
    live->Update();
    EXPECT_EQ(presentation.order, (std::vector<std::string>{"house", "director", "rooms", "cameras"}));
    // The simulator does not write to the presentation's list, so its part is checked by the tick
    // count, which may stand still in a single frame but must not fall.
    EXPECT_GE(simulator.GetTicks(), ticks);
    EXPECT_TRUE(GetGameDataServices().IsLiveModeRunning());
}

TEST_F(LiveMode, WhileTheSimulatorIsPausedTheInteractorsGetNoTime)
{
    TimedInteractor& direct = DirectControl();
    // DirectControl has already run an update of its own, so the list is emptied to make the two
    // frames below entries 0 and 1.
    direct.times.clear();
    simulator.IncPause();
    live->Update();
    simulator.ReleasePause();
    live->Update();
    ASSERT_EQ(direct.times.size(), 2u);
    // A paused frame still updates the interactor, but with a time of 0. The next frame hands over
    // the plain _dt, while the speed multiplier goes into GetGameDt alone.
    EXPECT_EQ(direct.times[0], 0.0f);
    EXPECT_EQ(direct.times[1], _dt);
    EXPECT_EQ(live->GetGameDt(), _dt * simulator.GetSpeedMultiplier());
}

TEST_F(LiveMode, NotStartedOrReleasingItsPauseItSkipsTheFrame)
{
    live->SetInitialized(false);
    EXPECT_FALSE(live->IsReadyForUpdate());
    EXPECT_FALSE(GetGameDataServices().IsLiveModeRunning());
    live->SetInitialized(true);
    simulator.IncPause();
    live->SetReleasePausePending(true);
    // Asking has an effect here: the first call lets the pending pause go and answers false, which
    // costs one frame, and the second call answers true.
    EXPECT_FALSE(live->IsReadyForUpdate());
    EXPECT_FALSE(simulator.IsPausedAtAll());
    EXPECT_TRUE(live->IsReadyForUpdate());
}

TEST_F(LiveMode, FreeWillFollowsGlobal39ClampedOrTheOptionsWhenMinusOne)
{
    // Global 39 decides unless it is -1: 2 and 1 give on, 0 and -5 give off. In those four rows
    // the options say the opposite, so reading them by mistake would fail the row. The two rows
    // with -1 follow the options.
    struct Case
    {
        short global;
        bool options;
        bool on;
    } kCases[] = {{2, false, true},  {1, false, true},   {0, true, false},
                  {-5, true, false}, {-1, false, false}, {-1, true, true}};
    for (const Case& c : kCases)
    {
        simulator.SetGlobal(39, c.global);
        GetOptionsRecon().freeWill = c.options;
        GetOptionsRecon().freeWillClassic = c.options;
        // Starts from the opposite value, so that the expectation holds only if the update really
        // wrote it.
        cXObject::SetFreeWill(!c.on);
        live->Update();
        EXPECT_EQ(cXObject::GetFreeWill(), c.on) << c.global;
    }
    // The options record outlives the test, so both settings are turned on again.
    GetOptionsRecon().freeWill = true;
    GetOptionsRecon().freeWillClassic = true;
    simulator.SetGlobal(39, 0);
}

TEST_F(LiveMode, ASaveThatFailsLeavesThePlayerOnTheLotAndSaysSo)
{
    // No save file to write into: both saves fail.
    for (const bool leave : {true, false})
    {
        // One flag is up in each pass: first save and leave, then save alone.
        _globals.SetSaveAndLeave(leave);
        _globals.SetSaveOnly(!leave);
        live->Update();
        // The request is dropped although the save failed; left up, it would be tried again on the
        // next frame.
        EXPECT_FALSE(_globals.IsSaveAndLeave());
        EXPECT_FALSE(_globals.IsSaveOnly());
        EXPECT_FALSE(live->IsGoingToNeighborhood());
        EXPECT_FALSE(LoadingScreenStateMachine::LoadInProgress());
    }
    // One notice for each of the two failed saves.
    EXPECT_EQ(GetGameDataServices().GetNotices().size(), 2u);
}

TEST_F(LiveMode, AQuitStartsTheLoadingScreenFirstAndKillsOnlyOnceItIsUp)
{
    for (int i = 0; i < 5; ++i)
        Add();
    GetGameDataServices().SetQuitToMainMenu(true);
    live->Update();
    // The first frame only brings up the loading screen, so all five objects are still in the
    // registry, though the mode no longer counts as running.
    EXPECT_TRUE(LoadingScreenStateMachine::LoadInProgress());
    EXPECT_EQ(ListIds().size(), 5u);
    EXPECT_FALSE(GetGameDataServices().IsLiveModeRunning());
    LoadingScreenUp();
    // Five objects are below the number removed in one frame, so this single update empties the
    // lot and finishes the quit.
    live->Update();
    EXPECT_TRUE(ListIds().empty());
    EXPECT_TRUE(GetGameDataServices().quitFinished);
    // The request is cleared while quitFinished stays up, since that is the flag the in-level
    // state waits for before it returns to the menu.
    EXPECT_FALSE(GetGameDataServices().IsQuitToMainMenuRequested());
    EXPECT_EQ(modes.GetCurrent()->GetState(), kGameStateDummy);
    EXPECT_FALSE(live->IsInitialized());
}

TEST_F(LiveMode, AQuitOfAHundredAndTwentyObjectsKillsFiftyOneAFrame)
{
    for (int i = 0; i < 120; ++i)
        Add();
    GetGameDataServices().SetQuitToMainMenu(true);
    std::vector<std::size_t> left;
    std::vector<bool> finished;
    for (int frame = 0; frame < 3; ++frame)
    {
        // Called directly rather than through Update, so no loading screen has to come up and each
        // call is one frame of the teardown.
        live->QuitToMainMenu();
        left.push_back(ListIds().size());
        finished.push_back(GetGameDataServices().quitFinished);
    }
    // 120 less 51 leaves 69, less 51 leaves 18, and the third call takes the rest. The finish is
    // reported by the call that empties the registry, not one later.
    EXPECT_EQ(left, (std::vector<std::size_t>{69, 18, 0}));
    EXPECT_EQ(finished, (std::vector<bool>{false, false, true}));
}

// The game's overhead follows the selection with its marker only while live
// mode has the markers up: leaving, and starting the quit, tell it.
TEST_F(LiveMode, LeavingOrStartingTheQuitTakesTheMarkersDownThroughThePresentation)
{
    live->GotoStartMode();
    EXPECT_EQ(presentation.markersDown, 1);
    // Setting the running mode again resets it with its own id. The reset must tell that from a
    // real change, or the markers would be taken down a second time.
    modes.SetState(kGameStateLive);
    EXPECT_EQ(presentation.markersDown, 1) << "set again, live mode is not left";
    // This reset carries the dummy mode's id, so live mode is left and the markers go down.
    modes.KillState();
    EXPECT_EQ(presentation.markersDown, 2);
    // Entering live mode does not raise the markers; the start sequence does that in its last
    // stage.
    EXPECT_EQ(presentation.markersUp, 0);
}

TEST_F(LiveMode, NothingIsDrawnWhileTheCameraIsLockedOrBeforeTheStart)
{
    // The two conditions are tried apart: first locked but initialised, then unlocked but not
    // initialised. Either one alone stops the drawing.
    live->SetCameraLocked(true);
    live->Draw(nullptr);
    live->SetCameraLocked(false);
    live->SetInitialized(false);
    live->Draw(nullptr);
    EXPECT_EQ(presentation.draws, 0);
    live->SetInitialized(true);
    live->Draw(nullptr);
    EXPECT_EQ(presentation.draws, 1);
    EXPECT_TRUE(live->IsLit());
}

TEST_F(LiveMode, EachDrawnFrameHandsThePlayersToolToTheVisualizerFirst)
{
    InstallInteractorVisualizer();
    TimedInteractor& direct = DirectControl();
    ASSERT_NE(InteractorManager::GetVisualizer(), nullptr);
    live->Draw(nullptr);
    live->Draw(nullptr);
    EXPECT_EQ(direct.preDraws, 2);
    EXPECT_EQ(presentation.draws, 2);
    // Without a lot there is nothing to file a preview into.
    presentation.house = false;
    live->Draw(nullptr);
    EXPECT_EQ(direct.preDraws, 2);
    // The manager goes before the hooks are emptied, and the hooks are global, so later tests
    // would otherwise still find a visualizer.
    InteractorManager::DestroySingleton();
    InteractorManager::SetVisualizerHooks({});
}

// The game's clock on the first day.
void SetClock(cSimulator& simulator, int hour, int minute, int second)
{
    simulator.SetGlobal(cSimulator::kGlobalYear, 2010);
    simulator.SetGlobal(cSimulator::kGlobalMonth, 1);
    simulator.SetGlobal(cSimulator::kGlobalDay, 1);
    simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
    simulator.SetGlobal(cSimulator::kGlobalMinute, static_cast<short>(minute));
    simulator.SetGlobal(cSimulator::kGlobalSecond, static_cast<short>(second));
}

TEST_F(LiveMode, TutorialsFollowEachOtherByGameTimeInTheOptionsRecord)
{
    // The options record is shared by the whole process, so it is copied here and put back at the
    // end.
    const OptionsRecon saved = GetOptionsRecon();
    GetOptionsRecon().tutorialsPlayed = 0;
    SetClock(simulator, 8, 0, 0);
    live->UpdateTutorials();
    SetClock(simulator, 10, 0, 0);
    live->UpdateTutorials();
    EXPECT_FALSE(GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(1))) << "two hours exactly";
    // One second past two hours is enough, where two hours exactly was not: the comparison is
    // strict.
    SetClock(simulator, 10, 0, 1);
    live->UpdateTutorials();
    EXPECT_TRUE(GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(1)));
    EXPECT_TRUE(GetGameDataServices().GetTutorialWindows().empty()) << "the first is marked without a window";

    // Number 5 is marked by hand while the clock stands at 10:00:01. At 10:09:00 that is 8 minutes
    // 59 seconds ago and number 4 stays unplayed; at 10:10:02 it is 10 minutes 1 second ago and
    // number 4 is played.
    GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(5), 1);
    SetClock(simulator, 10, 9, 0);
    live->UpdateTutorials();
    EXPECT_FALSE(GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(4)));
    SetClock(simulator, 10, 10, 2);
    live->UpdateTutorials();
    EXPECT_TRUE(GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(4)));
    EXPECT_EQ(GetGameDataServices().GetTutorialWindows(), std::vector<std::string>{"Tutorial_TownView"});
    GetOptionsRecon() = saved;
}

} // namespace
