#include "engine/core/EEngine.h"
#include "engine/console/ENgcEngine.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EAudio.h"
#include "engine/core/EMemoryCard.h"
#include "engine/core/ERenderServices.h"
#include "tests/support/IdleLoopProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

struct TimingCase
{
    const char* name;
    float measured;
    int retraces;
    float dt;
    float dtlim30;
    float dtlim20;
    float dtlim15;
    float invdt;
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

// Every engine starts the frame loop's globals afresh, so each case begins
// where a new program would.
class FrameTiming : public testing::TestWithParam<TimingCase>
{
};

TEST_P(FrameTiming, RetracesAndFrameTimeFromTheMeasuredDuration)
{
    const TimingCase& c = GetParam();
    EEngine engine;
    engine.UpdateFrameTiming(c.measured);
    EXPECT_EQ(_d_retraces, c.retraces);
    EXPECT_EQ(_retracecount, c.retraces);
    EXPECT_FLOAT_EQ(_dt, c.dt);
    EXPECT_FLOAT_EQ(_dtlim30, c.dtlim30);
    EXPECT_FLOAT_EQ(_dtlim20, c.dtlim20);
    EXPECT_FLOAT_EQ(_dtlim15, c.dtlim15);
    EXPECT_FLOAT_EQ(_invdt, c.invdt);
    EXPECT_DOUBLE_EQ(_time, static_cast<double>(c.measured));
    EXPECT_EQ(_framecount, 1);
    EXPECT_EQ(_evenodd, 1);
}

INSTANTIATE_TEST_SUITE_P(PacingOff, FrameTiming,
                         testing::Values(
                             // 0.05 s at 60 Hz: three retraces.
                             TimingCase{"FiftyMilliseconds", 0.05f, 3, 0.05f, 1.0f / 30.0f, 0.05f, 0.05f, 20.0f},
                             // Too short for a retrace: raised to one, then to the 1/30 limiter.
                             TimingCase{"OneMillisecond", 0.001f, 1, 1.0f / 30.0f, 1.0f / 30.0f, 1.0f / 30.0f,
                                        1.0f / 30.0f, 30.0f},
                             // A long frame (a skipped stretch) is capped at fifteen retraces.
                             TimingCase{"OneSecond", 1.0f, 15, 0.25f, 1.0f / 30.0f, 0.05f, 1.0f / 15.0f, 4.0f}),
                         [](const testing::TestParamInfo<TimingCase>& row) { return row.param.name; });

TEST(FrameTimingPacing, FirstFrameAveragesWithTwoRetraceTimes)
{
    EEngine engine;
    _frameTimeLimiter = 0.0f;
    engine.SetFramePacingFromMeasuredTime(true);
    engine.UpdateFrameTiming(0.05f);
    EXPECT_FLOAT_EQ(_dt, (0.05f + 2.0f / 60.0f) / 3.0f);
    engine.UpdateFrameTiming(0.05f);
    EXPECT_FLOAT_EQ(_dt, (0.05f + 0.05f + 1.0f / 60.0f) / 3.0f);
    // A duration beyond fifteen retraces is clamped before it is averaged.
    engine.UpdateFrameTiming(10.0f);
    EXPECT_FLOAT_EQ(_dt, (0.25f + 0.05f + 0.05f) / 3.0f);
    EXPECT_EQ(engine.GetMinRetraces(), _d_retraces);
}

TEST(FrameTimingPacing, RetracesFollowCpuAndRenderTimesWhenPacingIsOn)
{
    EEngine engine;
    engine.SetFramePacingFromMeasuredTime(true);
    _cputime = 0.02f;
    _cputime_m1 = 0.01f;
    _rendtime = 0.04f;
    _rendtime_m1 = 0.03f;
    engine.RetraceUpdate(0.001f);
    EXPECT_EQ(_d_retraces, 2); // 0.04 s is 2.4 retraces
}

TEST(EEngine, FrameEventLetsTheCpuRunTwoFramesAhead)
{
    EEngine engine;
    EEvent& frame = engine.GetFrameEvent();
    EXPECT_FALSE(frame.Wait(false)) << "no token before Init";
    frame.Release();
    frame.Release();
    frame.Release();
    EXPECT_TRUE(frame.Wait(false));
    EXPECT_TRUE(frame.Wait(false));
    EXPECT_FALSE(frame.Wait(false)) << "the event holds at most two tokens";
}

TEST(EEngine, MemoryReportsFillOnlyNameAndNumber)
{
    EEngine engine;
    HeapUseInfo use;
    use.counters[2] = 77;
    engine.GetDMARingMemoryUseInfo(&use);
    EXPECT_STREQ(use.name, "DMA Ring");
    EXPECT_EQ(use.heapNumber, 28);
    EXPECT_EQ(use.counters[2], 0u);
    HeapInfo info;
    engine.GetSystemHeapInfo(&info);
    EXPECT_STREQ(info.name, "System Heap");
    EXPECT_EQ(info.heapNumber, 31);
    engine.GetTextureRingHeapInfo(&info);
    EXPECT_EQ(info.heapNumber, 29);
}

// The file system and the resource managers stand in, answering true, so
// that the subsystem steps after them run in a test.
class StagedEngine : public EEngine
{
public:
    bool InitFileSystem() override { return true; }
    bool InitResourceManagers() override { return true; }
};

class AnsweringControllers : public EControllerManager
{
public:
    explicit AnsweringControllers(bool answer) : mAnswer(answer) {}
    bool Init() override { return mAnswer; }

private:
    bool mAnswer;
};

class CountingAudio : public EAudio
{
public:
    void InitAudio() override { ++inits; }
    int inits = 0;
};

TEST(EEngine, AControllerStartUpThatFailsStopsTheSubsystems)
{
    // One engine for the program: destroying one stops the start-up registry.
    static StagedEngine engine;
    // The core reaches the controllers through what the console registered.
    ENgcEngine::RegisterServices();
    EControllerManager* controllers = _pCtrlMan;
    EMemoryCard* card = _pMemoryCard;
    EAudio* audio = _pActualAudio;
    ERenderServices* renderer = _pRenderServices;
    _pMemoryCard = nullptr;
    _pRenderServices = nullptr;
    for (bool answer : {true, false})
    {
        AnsweringControllers answering(answer);
        CountingAudio counting;
        _pCtrlMan = &answering;
        _pActualAudio = &counting;
        EXPECT_EQ(engine.InitSubsystems(), answer);
        EXPECT_EQ(counting.inits, answer ? 1 : 0) << "no step after a failed one runs";
    }
    _pCtrlMan = controllers;
    _pMemoryCard = card;
    _pActualAudio = audio;
    _pRenderServices = renderer;
}

TEST(EEngineIdle, AnEndAskedBeforeTheLoopStartsLetsItReturn)
{
    EEngine engine;
    IdleLoopProbe probe(engine);
    engine.EndIdle();
    probe.Start();
    probe.Stop();
    EXPECT_TRUE(probe.Returned());
}

TEST(EEngineIdle, AWakeGivenBeforeTheLoopSleepsIsNotLost)
{
    EEngine engine;
    IdleLoopProbe probe(engine);
    engine.WakeIdle();
    probe.Start();
    EXPECT_TRUE(probe.AwaitChecks(2));
}

TEST(EEngineIdle, TheLoopSleepsUntilWokenAndChecksOnceAWake)
{
    EEngine engine;
    IdleLoopProbe probe(engine);
    probe.Start();
    ASSERT_TRUE(probe.AwaitChecks(1));
    // Nothing wakes it: it must not be looking again on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(probe.Checks(), 1);
    engine.WakeIdle();
    ASSERT_TRUE(probe.AwaitChecks(2));
    EXPECT_FALSE(probe.Returned());
    probe.Stop();
    EXPECT_TRUE(probe.Returned());
}

} // namespace
