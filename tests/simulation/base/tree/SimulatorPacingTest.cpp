// The simulator's frames turned into ticks, its pauses and speeds, and its clock.
#include "tests/simulation/base/tree/SimulatorFixture.h"

namespace
{

using namespace simtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// Frames and ticks

struct PaceCase
{
    const char* name;
    // 0 is normal speed and the negative settings select the others.
    int speed;
    int frames;
    int ticks;
};

class Pacing : public Simulator, public testing::WithParamInterface<PaceCase>
{
};

// A tick is due for every 42 ms of scaled time. 2520 frames of 1/60 s are 42000 ms, or 1000 ticks,
// at normal speed and 500 at half. At thirty times, 84 frames are enough for 1000. Rounding in the
// accumulator may move the last tick, hence the tolerance of one.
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
    // A frame is cut to 66.67 ms before anything is simulated, so one tick of 42 ms runs and the
    // rest waits in the accumulator.
    EXPECT_NEAR(_dt, 0.06667f, 1e-6f);
    EXPECT_EQ(sim.GetTicks(), 1);
    sim.RestoreTrueDt();
    EXPECT_FLOAT_EQ(_dt, 0.1f);
    // The first call used up the saved value, so a second must not write a stale one.
    sim.RestoreTrueDt();
    EXPECT_FLOAT_EQ(_dt, 0.1f) << "nothing saved: left alone";
}

TEST_F(Simulator, FastestFrameFillsTheAccumulatorUpToItsCap)
{
    Run();
    sim.SetSpeed(-3);
    Frame(0.06667f);
    EXPECT_EQ(sim.GetTicks(), 47);
    // 66.67 ms at thirty times is 2000.1 ms. 47 ticks use 1974 of it and 26.1 stay for the next
    // frame.
    EXPECT_NEAR(sim.GetAccumulator(), 2000.1f - 47 * 42, 0.01f);

    sim.SetAccumulator(1000.0f);
    _dt = 0.06667f;
    sim.Simulate();
    // 1000 + 2000.1 ms exceeds the cap of 60 * 42 = 2520 by about 480. That excess, divided by the
    // speed of 30, is 16 ms of real time, and it is taken off the frame time so that _dt matches
    // what was simulated.
    EXPECT_NEAR(_dt, (66.67f - 480.0f / 30.0f) / 1000.0f, 1e-5f);
    sim.RestoreTrueDt();
    EXPECT_EQ(sim.GetTicks(), 47 + 60) << "the cap bounds a frame to 60 ticks";
    EXPECT_LT(sim.GetAccumulator(), 42.0f);
}

TEST_F(Simulator, PausedFramesRunOneTickForObjectsThatRunWhilePaused)
{
    TestBehavior behavior;
    // The tree goes round from the note to the wait and back, so ticksSeen grows by one for each
    // tick the object is run.
    behavior.Add(4096, {{Node(kNoteTick, 1, E), Node(kWait, 0, E, {1})}});
    TestObject runs(1, &behavior), sleeps(2, &behavior);
    runs.Initialize(4, nullptr);
    sleeps.Initialize(4, nullptr);
    runs.Reset(&behavior, 4096);
    sleeps.Reset(&behavior, 4096);
    module.Add(&runs);
    module.Add(&sleeps);
    // The flag is the sole difference between the two objects.
    module.SetTavFlag(1, SimObjectModule::kTavFlagRunsWhilePaused, true);

    ASSERT_TRUE(sim.IsPausedAtAll()) << "a new house starts paused";
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_EQ(runs.ticksSeen.size(), 5u) << "one tick a paused frame";
    EXPECT_TRUE(sleeps.ticksSeen.empty());
    // The paused tick runs objects but is not counted and does not move the clock.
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
    // The pausing node and the wait after it make the two. A second tick would have raised the
    // count, so the loop checks for a pause between ticks.
    EXPECT_EQ(pauser.primitivesRun, 2) << "one tick ran of the 47 due";
    EXPECT_EQ(sim.GetTicks(), 0) << "the tick ended paused: the clock did not move";
    // The time still due is thrown away, or the other 46 ticks would run as soon as the pause is
    // released.
    EXPECT_EQ(sim.GetAccumulator(), 0.0f);
    EXPECT_EQ(sim.GetSpeed(), 0) << "a paused tick leaves fast speeds";
    EXPECT_TRUE(sim.IsPausedAtAll());
}

// Pauses are counted, not switched: the simulator runs once every request has been released. The
// count starts at 1 and stops at 0, so a release too many does not cancel a later request.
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
    // The game is told 2 for paused, as against 0 for normal speed.
    EXPECT_EQ(game.speedStates.back(), 2u);
}

TEST_F(Simulator, FastForwardOnlyWhileEnabled)
{
    Run();
    sim.SetSpeed(-2);
    EXPECT_TRUE(sim.IsInFastFowardState());
    // Switching fast forward off also ends it at once. Later requests for a fast speed are then
    // refused, while slow motion at -1 still works.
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
    // A setting outside the known ones runs at normal speed.
    EXPECT_FLOAT_EQ(cSimulator::TranslateSpeedToFloat(7), 1.0f);
}

// ---------------------------------------------------------------------------
// The clock

TEST_F(Simulator, ThirtyTicksAMinuteEighteenHundredAnHour)
{
    // Ticks are called directly here, so frame time and the accumulator play no part. A tick is
    // two seconds: 30 of them turn 06:30 into 06:31, and 1800 make the hour.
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
    // Two seconds before midnight on the last day of the year, as December has 28 days too. One
    // tick carries through every unit, and the change of day is passed on once to the module and
    // once to the house.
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
    // A new hour alone is not announced: hour 17 still belongs to the day. At 18:00 the part of
    // the day changes, and the command goes out once.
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
    // The hour is wrapped before the part of the day is looked up: 29 - 24 = 5, which is night.
    EXPECT_EQ(sim.GetTimeOfDay(), GameTime::kNight);
    // Two seconds on 59 roll the minute to 90, and the carry then runs on through the hour: 90
    // becomes 30, 29 becomes 30 and then 6, and the day goes to 2. The clock reads 06:30:01, which
    // is count 86401.
    sim.SimulateOneTick();
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalDay), 2);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalHour), 6);
    EXPECT_EQ(sim.GetGlobal(cSimulator::kGlobalMinute), 30);
    EXPECT_EQ(sim.GetCurrentGameTime().GetSeconds(), 86401);
}

TEST_F(Simulator, EndOfTheSpanIsShownOnEveryTickFromItsMoment)
{
    Run();
    // Two ticks before 06:30 on 23 February, exactly 50 days after the epoch. The first tick stops
    // short at 06:29:58.
    sim.SetGameTime(2010, 2, 23, 6, 29, 56);
    sim.SimulateOneTick();
    EXPECT_TRUE(game.windows.empty()) << "06:29:58";
    for (int i = 0; i < 20; ++i)
        sim.SimulateOneTick();
    // The window request is repeated on each tick and not sent once, so twenty ticks give twenty
    // entries of mode 1.
    EXPECT_EQ(game.windows, std::vector<int>(20, 1)) << "from 06:30:00 on";
    ASSERT_NE(game.endCallback, nullptr);
    // Closing the window is what asks the game for the change of flow. Showing it does not.
    game.endCallback();
    EXPECT_EQ(game.flowRequests, (std::vector<int>{1}));
}

} // namespace
