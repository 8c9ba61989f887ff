// The simulator: frames turned into ticks, pauses and speeds, the clock and
// its events, the globals, global events, input listeners and the save
// record.
#include "TreeFixture.h"

#include "engine/EEngine.h"
#include "engine/console/EController.h"
#include "simulation/base/IsoHelpers.h"
#include "simulation/base/ReconBuffer.h"
#include "simulation/base/cSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using namespace treetest;

class TestGame : public SimGameServices
{
public:
    SimObject* GetSelectedPerson() override { return selected; }
    void GetLoadedObjects(std::vector<SimObject*>& out) override { out = loaded; }
    int GetPlayerCheatsValue() override { return cheats; }
    bool IsBuildBuyMode() override { return buildMode; }
    EController* GetPlayersController() override { return controller; }
    int GetCurrentLanguage() override { return 5; }
    void NotifySimulatorSpeedChanged(unsigned int state) override { speedStates.push_back(state); }
    void ShowLifetimeHappinessWindow(int mode, void (*callback)()) override
    {
        windows.push_back(mode);
        endCallback = callback;
    }
    void SetFlowRequest(int state) override { flowRequests.push_back(state); }

    SimObject* selected = nullptr;
    std::vector<SimObject*> loaded;
    int cheats = 0;
    bool buildMode = false;
    EController* controller = nullptr;
    std::vector<unsigned int> speedStates;
    std::vector<int> windows;
    void (*endCallback)() = nullptr;
    std::vector<int> flowRequests;
};

class TestHouse : public SimHouseServices
{
public:
    void ComputeAndStoreLotData() override { ++lotDataComputed; }
    int lotDataComputed = 0;
};

class Simulator : public testing::Test
{
protected:
    Simulator() : mServices({&house, nullptr, nullptr, nullptr, &game}), mModule(&module)
    {
        gRunLog.clear();
        sim.Init();
    }
    ~Simulator() override { _dt = 1.0f / 60.0f; }

    // One rendered frame of the given real time.
    void Frame(float seconds)
    {
        _dt = seconds;
        sim.Simulate();
        sim.RestoreTrueDt();
    }
    void Run() { sim.ReleasePause(); }

    TestGame game;
    TestHouse house;
    TestModule module;
    cSimulator sim;

private:
    ScopedSimServices mServices;
    ScopedObjectModule mModule;
};

// ---------------------------------------------------------------------------
// Frames and ticks

struct PaceCase
{
    const char* name;
    int speed;
    int frames;
    int ticks;
};

class Pacing : public Simulator, public testing::WithParamInterface<PaceCase>
{
};

TEST_P(Pacing, TicksFollowTheScaledFrameTime)
{
    Run();
    sim.SetSpeed(GetParam().speed);
    for (int i = 0; i < GetParam().frames; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_NEAR(sim.GetTicks(), GetParam().ticks, 1);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 2 * sim.GetTicks()) << "two game seconds a tick";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Pacing,
                         testing::Values(PaceCase{"NormalEvery2Point52Frames", 0, 2520, 1000},
                                         PaceCase{"SlowAtHalf", -1, 2520, 500}, PaceCase{"FastAtFive", -2, 252, 500},
                                         PaceCase{"FastestAtThirty", -3, 84, 1000},
                                         PaceCase{"PauseSettingRunsAtNormal", -4, 252, 100}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Simulator, LongFrameIsCutAndTheFrameSeesTheSimulatedTime)
{
    Run();
    _dt = 0.1f;
    sim.Simulate();
    EXPECT_NEAR(_dt, 0.06667f, 1e-6f);
    EXPECT_EQ(sim.GetTicks(), 1);
    sim.RestoreTrueDt();
    EXPECT_FLOAT_EQ(_dt, 0.1f);
    sim.RestoreTrueDt();
    EXPECT_FLOAT_EQ(_dt, 0.1f) << "nothing saved: left alone";
}

TEST_F(Simulator, FastestFrameFillsTheAccumulatorUpToItsCap)
{
    Run();
    sim.SetSpeed(-3);
    Frame(0.06667f);
    EXPECT_EQ(sim.GetTicks(), 47);
    EXPECT_NEAR(sim.GetAccumulator(), 2000.1f - 47 * 42, 0.01f);

    sim.SetAccumulator(1000.0f);
    _dt = 0.06667f;
    sim.Simulate();
    EXPECT_NEAR(_dt, (66.67f - 480.0f / 30.0f) / 1000.0f, 1e-5f);
    sim.RestoreTrueDt();
    EXPECT_EQ(sim.GetTicks(), 47 + 60) << "the cap bounds a frame to 60 ticks";
    EXPECT_LT(sim.GetAccumulator(), 42.0f);
}

TEST_F(Simulator, PausedFramesRunOneTickForObjectsThatRunWhilePaused)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kNoteTick, 1, E), Node(kWait, 0, E, {1})}});
    TestObject runs(1, &behavior), sleeps(2, &behavior);
    runs.Initialize(4, nullptr);
    sleeps.Initialize(4, nullptr);
    runs.Reset(&behavior, 4096);
    sleeps.Reset(&behavior, 4096);
    module.Add(&runs);
    module.Add(&sleeps);
    module.SetTavFlag(1, SimObjectModule::kTavFlagRunsWhilePaused, true);

    ASSERT_TRUE(sim.IsPausedAtAll()) << "a new house starts paused";
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_EQ(runs.ticksSeen.size(), 5u) << "one tick a paused frame";
    EXPECT_TRUE(sleeps.ticksSeen.empty());
    EXPECT_EQ(sim.GetTicks(), 0);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 0) << "the clock stands";
}

TEST_F(Simulator, PauseDuringTheTickLoopEndsTheFrame)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kPauseSimulator, 1, E), Node(kWait, 1, E, {1000})}});
    TestObject pauser(1, &behavior);
    pauser.Initialize(4, nullptr);
    pauser.Reset(&behavior, 4096);
    module.Add(&pauser);
    Run();
    sim.SetSpeed(-3);
    Frame(0.06667f);
    EXPECT_EQ(pauser.primitivesRun, 2) << "one tick ran of the 47 due";
    EXPECT_EQ(sim.GetTicks(), 0) << "the tick ended paused: the clock did not move";
    EXPECT_EQ(sim.GetAccumulator(), 0.0f);
    EXPECT_EQ(sim.GetSpeed(), 0) << "a paused tick leaves fast speeds";
    EXPECT_TRUE(sim.IsPausedAtAll());
}

TEST_F(Simulator, PauseRequestsCount)
{
    EXPECT_EQ(sim.GetPauseCount(), 1);
    sim.IncPause();
    sim.ReleasePause();
    EXPECT_TRUE(sim.IsPausedAtAll()) << "one request left";
    sim.ReleasePause();
    EXPECT_FALSE(sim.IsPausedAtAll());
    sim.ReleasePause();
    EXPECT_EQ(sim.GetPauseCount(), 0);
    EXPECT_FALSE(sim.IsPausedAtAll());
    EXPECT_FLOAT_EQ(sim.GetSpeedMultiplier(), 1.0f);
    sim.IncPause();
    EXPECT_FLOAT_EQ(sim.GetSpeedMultiplier(), 0.0f);
    EXPECT_EQ(game.speedStates.back(), 2u);
}

TEST_F(Simulator, FastForwardOnlyWhileEnabled)
{
    Run();
    sim.SetSpeed(-2);
    EXPECT_TRUE(sim.IsInFastFowardState());
    sim.SetFastForwardEnable(false);
    EXPECT_EQ(sim.GetSpeed(), 0);
    EXPECT_EQ(game.speedStates.back(), 0u);
    sim.SetSpeed(-3);
    EXPECT_EQ(sim.GetSpeed(), 0);
    sim.SetSpeed(-1);
    EXPECT_FLOAT_EQ(sim.GetSpeedMultiplier(), 0.5f);
    sim.SetFastForwardEnable(true);
    sim.SetSpeed(-3);
    EXPECT_FLOAT_EQ(sim.GetSpeedMultiplier(), 30.0f);
    EXPECT_FLOAT_EQ(cSimulator::TranslateSpeedToFloat(7), 1.0f);
}

// ---------------------------------------------------------------------------
// The clock

TEST_F(Simulator, ThirtyTicksAMinuteEighteenHundredAnHour)
{
    Run();
    for (int i = 0; i < cSimulator::TICKS_PER_MINUTE; ++i)
        sim.SimulateOneTick();
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 31);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalSecond), 0);
    for (int i = cSimulator::TICKS_PER_MINUTE; i < cSimulator::TICKS_PER_HOUR; ++i)
        sim.SimulateOneTick();
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 7);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 30);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 3600);
}

TEST_F(Simulator, LastTickOfTheYearRollsEverything)
{
    Run();
    sim.SetGameTime(2010, 12, 28, 23, 59, 58);
    sim.SimulateOneTick();
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), GameTime(2011, 1, 1, 0, 0, 0).GetSeconds());
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalYear), 2011);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMonth), 1);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDay), 1);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 0);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDaysElapsed), 1);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDaysInMonth), 28);
    EXPECT_EQ(module.daysChanged, 1);
    EXPECT_EQ(house.lotDataComputed, 1);
}

TEST_F(Simulator, NewHourAnnouncesAChangedTimeOfDay)
{
    struct Listener : Commander
    {
        int DoCommand(short code, int) override
        {
            if (code == kTimeOfDayChanged)
                ++heard;
            return 0;
        }
        int heard = 0;
    } listener;
    Run();
    sim.SetGameTime(2010, 1, 1, 16, 59, 58);
    sim.SimulateOneTick();
    EXPECT_EQ(listener.heard, 0) << "17:00 is still day";
    sim.SetGameTime(2010, 1, 1, 17, 59, 58);
    sim.SimulateOneTick();
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(sim.GetTimeOfDay(), GameTime::kEvening);
}

TEST_F(Simulator, GameTimeFormKeepsTheSplitUntilTheNextRollOver)
{
    Run();
    sim.SetGameTime(GameTime(86399)); // 06:29:59 of day 2, split as day 1 29:89:59
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 29);
    EXPECT_EQ(sim.GetTimeOfDay(), GameTime::kNight);
    sim.SimulateOneTick();
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDay), 2);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 6);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 30);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 86401);
}

TEST_F(Simulator, EndOfTheSpanIsShownOnEveryTickFromItsMoment)
{
    Run();
    sim.SetGameTime(2010, 2, 23, 6, 29, 56);
    sim.SimulateOneTick();
    EXPECT_TRUE(game.windows.empty()) << "06:29:58";
    for (int i = 0; i < 20; ++i)
        sim.SimulateOneTick();
    EXPECT_EQ(game.windows, std::vector<int>(20, 1)) << "from 06:30:00 on";
    ASSERT_NE(game.endCallback, nullptr);
    game.endCallback();
    EXPECT_EQ(game.flowRequests, (std::vector<int>{1}));
}

// ---------------------------------------------------------------------------
// Globals and global events

TEST_F(Simulator, GlobalsAreBoundsCheckedAndSomeAreReadOnlyToTrees)
{
    sim.SetGlobal(46, 123);
    EXPECT_EQ(sim.GetGlobal(46), 0);
    short* ref = nullptr;
    for (int index : {11, 32, 46, 48, -1, 1000, -32768})
        EXPECT_EQ(sim.GetGlobalRef(index, &ref), 0) << index;
    EXPECT_EQ(ref, nullptr);
    ASSERT_EQ(sim.GetGlobalRef(47, &ref), 1);
    *ref = 9;
    EXPECT_EQ(sim.GetGlobal(47), 9);
    sim.SetGlobal(-1, 5);
    sim.SetGlobal(48, 5);
    EXPECT_EQ(sim.GetGlobal(-1), 0);
    EXPECT_EQ(sim.GetGlobal(48), 0);

    game.cheats = 0x12345678;
    EXPECT_EQ(sim.GetPlayerCheatsValue(), 0x12345678);
    EXPECT_EQ(sim.GetGlobal(32), 0x1234);
    EXPECT_EQ(sim.GetGlobal(46), 0) << "still reads 0";
    sim.SetObjectsValue(123456);
    EXPECT_EQ(sim.GetGlobal(33), 3456);
    EXPECT_EQ(sim.GetGlobal(34), 12);
}

TEST_F(Simulator, InitSetsTheStartState)
{
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalYear), 2010);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 6);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 30);
    EXPECT_EQ(sim.GetTimeOfDay(), GameTime::kMorning);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalRestoreSpeed), -1);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalKept39), -1);
    EXPECT_EQ(sim.GetGlobal(12), 4);
    EXPECT_EQ(sim.GetGlobal(20), 3);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalLanguage), 5);
    EXPECT_EQ(sim.GetLotValue(), 8500);
    EXPECT_EQ(sim.GetSpeed(), 0);
}

TEST(GlobalDispatch, CallsEveryReceiverNewestFirst)
{
    std::vector<int> order;
    struct Receiver : Commander
    {
        Receiver(std::vector<int>& o, int n, int h) : log(o), name(n), handles(h) {}
        int DoCommand(short code, int) override
        {
            log.push_back(name);
            if (victim && (killOn == 0 || code == killOn))
                victim.reset();
            return handles;
        }
        std::vector<int>& log;
        int name;
        int handles;
        short killOn = 0;
        std::unique_ptr<Commander> victim;
    };
    Receiver oldest(order, 1, 1);
    Receiver middle(order, 2, 0);
    Receiver newest(order, 3, 0);
    EXPECT_EQ(GlobalDispatch(200, 0), 1) << "only the oldest handles it";
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

    // A receiver that destroys the next one in line during the dispatch.
    order.clear();
    auto doomed = std::make_unique<Receiver>(order, 4, 0);
    Receiver killer(order, 5, 0);
    killer.victim = std::move(doomed);
    EXPECT_EQ(GlobalDispatch(200, 0), 1);
    EXPECT_EQ(order, (std::vector<int>{5, 3, 2, 1}));

    // The same from inside a nested dispatch: the outer one must step over
    // the receiver destroyed in the inner one.
    struct Announcer : Commander
    {
        int DoCommand(short code, int) override
        {
            if (code == 200)
                GlobalDispatch(201, 0);
            return 0;
        }
    };
    order.clear();
    Receiver below(order, 6, 0);
    auto doomedToo = std::make_unique<Receiver>(order, 7, 0);
    Announcer announcer;
    Receiver killer2(order, 8, 0);
    killer2.victim = std::move(doomedToo);
    killer2.killOn = 201;
    GlobalDispatch(200, 0);
    EXPECT_EQ(order, (std::vector<int>{8, 8, 6, 5, 3, 2, 1, 6, 5, 3, 2, 1}));
}

TEST_F(Simulator, ObjectAboutToBeDestroyedMovesTheCurrentObjectOn)
{
    sim.SimulateObject(nullptr, false);
    EXPECT_EQ(GlobalDispatch(Commander::kObjectAboutToBeDestroyed, 0), 1);
    EXPECT_EQ(sim.GetCurrentObjectID(), 1);
    EXPECT_TRUE(sim.IsStopped());
    EXPECT_EQ(GlobalDispatch(Commander::kObjectDestroyed, 1), 0);
}

// ---------------------------------------------------------------------------
// Objects in the tick

TEST_F(Simulator, TickRunsPersonsThenLoadedObjectsThenTheRest)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    TestObject person(1, &behavior), loaded(2, &behavior), other(3, &behavior), loadedPerson(4, &behavior);
    person.person = true;
    loadedPerson.person = true;
    for (TestObject* o : {&person, &loaded, &other, &loadedPerson})
    {
        o->Initialize(4, nullptr);
        o->Reset(&behavior, 4096);
    }
    module.Add(&other);
    module.Add(&person);
    game.loaded = {&loadedPerson, &loaded};
    module.SetTavFlag(2, SimObjectModule::kTavFlagSimulated, true);
    module.SetTavFlag(4, SimObjectModule::kTavFlagSimulated, true);
    Run();
    EXPECT_EQ(sim.SimulateOneTick(), 1);
    EXPECT_EQ(gRunLog, (std::vector<short>{1, 2, 3})) << "the loaded person is not run again";
    EXPECT_EQ(sim.GetCurrentObjectID(), 0);
}

TEST_F(Simulator, FailingObjectHandlesItsErrorAndTheTickGoesOn)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    behavior.Add(4097, {{Node(kRaiseError, T, F, {42})}});
    TestObject bad(1, &behavior), good(2, &behavior), idle(3, &behavior);
    bad.Initialize(4, nullptr);
    good.Initialize(4, nullptr);
    idle.Initialize(4, nullptr);
    bad.Reset(&behavior, 4097);
    good.Reset(&behavior, 4096);
    idle.Reset(&behavior, 4096);
    module.Add(&bad);
    module.Add(&good);
    module.Add(&idle);
    module.SetIdleStatus(3, 2);
    Run();
    EXPECT_EQ(sim.SimulateOneTick(), 0);
    EXPECT_EQ(gRunLog, (std::vector<short>{2})) << "the idle one skips";
    EXPECT_EQ(bad.GetError(), 42) << "the failed Simulate leaves it to the check flag";
    EXPECT_EQ(module.GetIdleStatus(3), 1);

    module.SetTavFlag(1, SimObjectModule::kTavFlagCheckError, true);
    EXPECT_EQ(sim.SimulateOneTick(), 0);
    EXPECT_EQ(bad.handledErrors, 1);
    EXPECT_EQ(bad.GetError(), 0);
    EXPECT_TRUE(module.GetTavFlag(1, SimObjectModule::kTavFlagCheckError));
}

TEST_F(Simulator, ObjectsRunAsPausedOutsideLiveModeWhileAHouseIsLoaded)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    TestObject o(1, &behavior);
    o.Initialize(4, nullptr);
    o.Reset(&behavior, 4096);
    module.Add(&o);
    Run();
    sim.SetMode(2);
    sim.SimulateOneTick();
    EXPECT_EQ(gRunLog.size(), 1u) << "no house loaded";
    gRunLog.clear();
    sim.SetGlobal(cSimulator::kGlobalHouseNumber, 3);
    sim.SimulateOneTick();
    EXPECT_TRUE(gRunLog.empty());
    sim.SetMode(cSimulator::kModeLive);
    sim.SimulateOneTick();
    EXPECT_EQ(gRunLog.size(), 1u);
    EXPECT_EQ(sim.GetTicks(), 3) << "the clock runs either way";
}

TEST_F(Simulator, BuildModeChangesAreToldToObjectsWithTheEntryPoint)
{
    TestBehavior behavior;
    behavior.Add(4600, {{Node(kTrue, T, F)}});
    TestObject listens(1, &behavior), deaf(2, &behavior);
    listens.entryTrees[kEntryBuildModeChange] = 4600;
    module.Add(&listens);
    module.Add(&deaf);
    Run();
    game.buildMode = true;
    sim.SimulateOneTick();
    sim.SimulateOneTick();
    game.buildMode = false;
    sim.SimulateOneTick();
    ASSERT_EQ(listens.ranTrees.size(), 2u);
    EXPECT_EQ(listens.ranTrees[0].param0, 1);
    EXPECT_EQ(listens.ranTrees[1].param0, 0);
    EXPECT_TRUE(deaf.ranTrees.empty());
}

TEST_F(Simulator, ResumingDepreciatesObjectsAtTheirThresholdUnlessSwitchedOff)
{
    TestBehavior behavior;
    TestObject below(0, &behavior), at(1, &behavior), last(2, &behavior);
    below.data41 = 4;
    below.threshold = 5;
    at.data41 = 5;
    at.threshold = 5;
    last.data41 = -1;
    last.threshold = -3;
    module.Add(&below);
    module.Add(&at);
    module.Add(&last);
    sim.SetGlobal(cSimulator::kGlobalNoInitialDepreciation, 1);
    Run();
    EXPECT_EQ(at.depreciated, 0) << "switched off";
    sim.SetGlobal(cSimulator::kGlobalNoInitialDepreciation, 0);
    sim.IncPause();
    sim.ReleasePause();
    EXPECT_EQ(below.depreciated, 0);
    EXPECT_EQ(at.depreciated, 1);
    EXPECT_EQ(last.depreciated, 1) << "ids 0 to the object count, inclusive, signed";
    sim.Resume();
    EXPECT_EQ(at.depreciated, 1) << "only when leaving a pause";
}

TEST_F(Simulator, TicksDrawFromTheSimulatorsOwnSeed)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kDrawRandom, 1, E), Node(kWait, 0, E, {1})}});
    TestObject o(1, &behavior);
    o.Initialize(4, nullptr);
    o.Reset(&behavior, 4096);
    module.Add(&o);
    Run();
    SetSRandSeed(4242);
    unsigned int before = sim.GetRandomSeed();
    sim.SimulateOneTick();
    EXPECT_EQ(GetSRandSeed(), 4242u) << "the shared seed is put back";
    SetSRandSeed(before);
    GetNextRandomNumber();
    EXPECT_EQ(sim.GetRandomSeed(), GetSRandSeed()) << "the tick drew once from its own seed";
}

// ---------------------------------------------------------------------------
// Input listeners

constexpr std::uint32_t kCmdWave = 12;

void PressFrame(EController& controller, std::uint32_t raw)
{
    controller.ResetControllerData(true);
    controller.UpdateButtonData(raw);
    controller.Update();
}

TEST_F(Simulator, ListenerTreeRunsWhenTheSelectedPersonsCommandIsPressed)
{
    EController controller;
    EBtnToCmdAssoc table[] = {{kCmdWave, kBtnA}};
    controller.SetCommandMap(table, 1);
    game.controller = &controller;
    TestBehavior behavior;
    behavior.Add(4700, {{Node(kTrue, T, F)}});
    TestObject person(1, &behavior), listener(2, &behavior);
    person.person = true;
    listener.entryTrees[kEntryInputListener] = 4700;
    module.Add(&person);
    module.Add(&listener);
    game.selected = &person;
    Run();

    EXPECT_EQ(sim.AddListener(2, 1, kCmdWave, 77), 1);
    EXPECT_EQ(sim.GetFilter(), 0u) << "person 1 is not listened to yet";
    Frame(0.0f);
    EXPECT_EQ(sim.GetListeningPerson(), 1);
    EXPECT_NE(sim.GetFilter(), 0u);
    EXPECT_EQ(sim.GetActiveEvents(), 1);
    EXPECT_EQ(sim.AddListener(2, 1, kCmdWave, 77), 1);
    EXPECT_EQ(sim.GetListeners().size(), 1u) << "no duplicate";

    PressFrame(controller, kBtnA);
    Frame(0.0f);
    ASSERT_EQ(listener.ranTrees.size(), 1u);
    EXPECT_EQ(listener.ranTrees[0].entry, kEntryInputListener);
    EXPECT_EQ(listener.ranTrees[0].argument, 1);
    EXPECT_EQ(listener.ranTrees[0].param0, 77);

    sim.IncPause();
    Frame(0.0f);
    EXPECT_EQ(sim.GetFilter(), 0u) << "paused: the filter is dropped";
    EXPECT_EQ(controller.GetFilterCount(), 0);
    sim.ReleasePause();
    Frame(0.0f);
    EXPECT_NE(sim.GetFilter(), 0u) << "and rebuilt when running again";
    EXPECT_EQ(sim.GetActiveEvents(), 1);

    sim.RemoveListener(2, 1, kCmdWave, 77);
    EXPECT_TRUE(sim.GetListeners().empty());
    EXPECT_EQ(sim.GetFilter(), 0u);
    EXPECT_EQ(controller.GetFilterCount(), 0);
    EXPECT_EQ(sim.GetListeningPerson(), 0);
}

TEST_F(Simulator, DestroyedSimulatorTakesItsFilterOffTheController)
{
    EController controller;
    game.controller = &controller;
    {
        cSimulator other;
        other.Init();
        other.ReleasePause();
        EXPECT_EQ(other.AddListener(2, 0, kCmdWave, 1), 1);
        EXPECT_EQ(controller.GetFilterCount(), 1);
    }
    EXPECT_EQ(controller.GetFilterCount(), 0);
}

TEST_F(Simulator, ListenerForTheListeningPersonNeedsAController)
{
    EXPECT_EQ(sim.AddListener(2, 0, kCmdWave, 1), 0) << "person 0 is listened to, and there is no controller";
    EXPECT_TRUE(sim.GetListeners().empty());
    EXPECT_EQ(sim.AddListener(2, 5, kCmdWave, 1), 1) << "another person's listener waits switched off";
    EXPECT_EQ(GlobalDispatch(Commander::kRemoveAllListeners, 0), 1);
    EXPECT_TRUE(sim.GetListeners().empty());
}

// ---------------------------------------------------------------------------
// The save record

std::vector<std::uint8_t> WriteRecord(cSimulator& sim, int version)
{
    ReconBuffer counter;
    sim.DoStream(&counter, version);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    sim.DoStream(&writer, version);
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), counter.GetPosition());
    return bytes;
}

TEST_F(Simulator, SaveRecordRoundTrips)
{
    for (int version : {63, 100, 207})
    {
        SCOPED_TRACE(version);
        cSimulator saved;
        saved.Init();
        saved.ReleasePause();
        saved.SetGameTime(2010, 3, 4, 10, 11, 12);
        saved.SetGlobal(cSimulator::kGlobalRestoreSpeed, -2);
        saved.SetGlobal(40, 321);
        saved.SetGlobal(cSimulator::kGlobalPauseBits, 2);
        saved.SetObjectsValue(54321);
        saved.SetArchValue(777);
        for (int i = 0; i < 5; ++i)
            saved.SimulateOneTick();
        SetSRandSeed(99);
        std::vector<std::uint8_t> bytes = WriteRecord(saved, version);

        sim.SetGlobal(25, 11);
        sim.SetGlobal(39, 12);
        SetSRandSeed(1);
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        sim.DoStream(&reader, version);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
        EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), saved.GetCurrentGameTime().GetSeconds());
        EXPECT_EQ(sim.GetGlobal(40), 321);
        EXPECT_EQ(sim.GetGlobal(25), 11) << "kept across a load";
        EXPECT_EQ(sim.GetGlobal(39), 12) << "kept across a load";
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalPauseBits), 1) << "loads paused; bit 1 is the loader's";
        EXPECT_EQ(sim.GetTicks(), 1);
        EXPECT_EQ(sim.GetRandomSeed(), saved.GetRandomSeed());
        EXPECT_EQ(GetSRandSeed(), 99u);
        EXPECT_EQ(sim.GetObjectsValue(), 54321);
        EXPECT_EQ(sim.GetArchValue(), 777);
        EXPECT_EQ(sim.GetGlobal(34), 5);
        EXPECT_EQ(sim.GetSpeed(), version < 64 ? 0 : -2);
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDaysInMonth), 28);
        EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalFreeWill), 1);
        EXPECT_TRUE(sim.IsPausedAtAll());
    }
}

// The version-207 record, byte by byte (numbers least significant byte
// first), of a simulator with no passive influences, relationships,
// conversations or spawner to add their records. The pass that sizes the
// record has already set global 12, the language (global 15) and the value
// globals 33 to 36 when the bytes are written.
TEST_F(Simulator, SaveRecordBytes)
{
    // Bytes as text, so a mismatch shows where.
    auto hex = [](const std::vector<std::uint8_t>& bytes) {
        std::string text;
        for (std::uint8_t b : bytes)
            text += "0123456789ABCDEF"[b >> 4], text += "0123456789ABCDEF"[b & 15], text += ' ';
        return text;
    };
    SetSRandSeed(0x11223344);
    cSimulator saved;
    saved.Init();
    saved.ReleasePause();
    for (int i = 0; i < 3; ++i)
        saved.SimulateOneTick();
    for (int i = 0; i < cSimulator::kNumGlobals; ++i)
        saved.SetGlobal(i, 0);
    saved.SetGlobal(cSimulator::kGlobalHour, 10);
    saved.SetGlobal(cSimulator::kGlobalMonth, 3);
    saved.SetGlobal(cSimulator::kGlobalYear, 2011);
    saved.SetGlobal(40, 321);
    saved.SetGlobal(cSimulator::kGlobalCheatsLow, -2);
    saved.SetObjectsValue(54321);
    saved.SetArchValue(777);
    SetSRandSeed(0x55667788);
    const std::vector<std::uint8_t> expected = {
        // globals 0 to 47
        0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, // 0-7
        0xDB, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, // 8-15
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 16-23
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 24-31
        0x00, 0x00, 0xE1, 0x10, 0x05, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 32-39
        0x41, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, // 40-47
        0x03, 0x00, 0x00, 0x00, // ticks
        0x00, 0x00,             // current object
        0x00, 0x00, 0x00, 0x00, // unused
        0x00, 0x00, 0x00, 0x00, // unused since version 101
        0x44, 0x33, 0x22, 0x11, // the simulator's seed
        0x88, 0x77, 0x66, 0x55, // the shared generator's seed
        0x34, 0x21, 0x00, 0x00, // lot value 8500
        0x31, 0xD4, 0x00, 0x00, // objects value
        0x09, 0x03, 0x00, 0x00, // architecture value
    };
    EXPECT_EQ(hex(WriteRecord(saved, 207)), hex(expected));
}

TEST_F(Simulator, SaveRecordFallsBackToTheGameStartAndNormalSpeed)
{
    cSimulator saved;
    saved.Init();
    saved.SetGameTime(2009, 5, 5, 5, 5, 5);
    saved.SetGlobal(cSimulator::kGlobalRestoreSpeed, 9);
    std::vector<std::uint8_t> bytes = WriteRecord(saved, 207);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    sim.DoStream(&reader, 207);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 0);
    EXPECT_EQ(sim.GetSpeed(), 0);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalRestoreSpeed), 0);
}

TEST_F(Simulator, TruncatedSaveRecordChangesNothing)
{
    cSimulator saved;
    saved.Init();
    saved.SetGameTime(2011, 2, 3, 4, 5, 6);
    saved.SetArchValue(5);
    std::vector<std::uint8_t> bytes = WriteRecord(saved, 207);
    sim.SetGlobal(40, 66);
    sim.SetArchValue(31);
    bytes.resize(bytes.size() - 2);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    sim.DoStream(&reader, 207);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(sim.GetGlobal(40), 66);
    EXPECT_EQ(sim.GetArchValue(), 31);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 0);
}

} // namespace
