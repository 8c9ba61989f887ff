// The engine started and shut down twice in one process: everything a start
// sets up is taken down again, so the second start finds and leaves exactly
// what the first did.
#include "engine/console/audio/ENgcAudio.h"
#include "engine/core/Background.h"
#include "engine/core/EApp.h"
#include "engine/core/EAudio.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/memory/EGlobalManager.h"
#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

namespace
{

class FrameCounter : public EApp
{
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// What a start and a shutdown may change, seen from outside.
struct EngineState
{
    bool engineSet = false;
    bool initialised = false;
    int startedClients = 0;
    bool fileSystem = false;
    bool loader = false;
    bool background = false;
    bool binaries = false;
    bool audio = false;
    int frameGroup = 0;
    int framecount = 0;
    int retracecount = 0;
    float dt = 0.0f;
    bool traceLog = false;
    int updates = 0;
    int refs = 0;

    bool operator==(const EngineState&) const = default;
    friend void PrintTo(const EngineState& s, std::ostream* os)
    {
        *os << "engine " << s.engineSet << " init " << s.initialised << " clients " << s.startedClients << " fs "
            << s.fileSystem << " loader " << s.loader << " background " << s.background << " binaries " << s.binaries
            << " audio " << s.audio << " group " << s.frameGroup << " frames " << s.framecount << " retraces "
            << s.retracecount << " dt " << s.dt << " trace " << s.traceLog << " updates " << s.updates << " refs "
            << s.refs;
    }
};

// The frame loop's globals keep their last values until the next engine is
// made; `frames` leaves them out.
EngineState Observe(const FrameCounter* app, int refs, bool frames)
{
    EngineState s;
    s.engineSet = _pEngine != nullptr;
    s.initialised = _pEngine && _pEngine->IsInitialised();
    s.startedClients = EGlobalManager::m_nStartedUpClients;
    s.fileSystem = _eorFileSys.IsInitialized();
    s.loader = _resLoader.IsInitialised();
    s.background = _pBackground && _pBackground->IsInitialised();
    s.binaries = _binaryman.IsInitialised();
    s.audio = gAudioInitialised.load() != 0;
    s.frameGroup = _frag.GetCurrentIndex();
    if (frames)
    {
        s.framecount = _framecount;
        s.retracecount = _retracecount;
        s.dt = _dt;
        s.traceLog = _enable_trace_log;
    }
    s.updates = app ? app->updates : 0;
    s.refs = refs;
    return s;
}

struct Round
{
    EngineState running;
    EngineState stopped;
};

// One life of the program on `disc`: start, Init, three frames with a
// resource held, the application's shutdown, the registry's.
void RunOnce(const DiscFolder& disc, Round& round)
{
    EngineBoot boot;
    EXPECT_TRUE(boot.Start());
    EXPECT_TRUE(DVDHostSetRoot(disc.Disc().c_str()));
    // The audio device's frame clock would otherwise run a thread.
    AIHostSetManualClock(true);
    FrameCounter app;
    if (!_pEngine->Init())
    {
        // A failed start never lets a frame begin: the frames below would
        // wait for ever.
        boot.Stop();
        FAIL() << "the engine did not start";
    }
    EResource* binary = _binaryman.AddRef("x");
    EXPECT_NE(binary, nullptr);
    for (int frame = 0; frame < 3; ++frame)
        app.SystemUpdate();
    round.running = Observe(&app, binary ? binary->GetNumRefs() : -1, true);
    if (binary)
        _binaryman.DelRef(binary, kDelRefDefault);
    boot.Stop();
    round.stopped = Observe(nullptr, 0, false);
}

TEST(EngineLifecycle, StartingAndShuttingDownTwiceLeavesTheSameStateBothTimes)
{
    DiscFolder disc;
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(
        tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "payload")}}}, {}}, disc.Disc(),
        error))
        << error;

    Round first;
    ASSERT_NO_FATAL_FAILURE(RunOnce(disc, first));
    EXPECT_TRUE(first.running.engineSet);
    EXPECT_TRUE(first.running.initialised);
    EXPECT_TRUE(first.running.fileSystem);
    EXPECT_TRUE(first.running.loader);
    EXPECT_TRUE(first.running.audio);
    EXPECT_EQ(first.running.updates, 3);
    EXPECT_EQ(first.running.framecount, 3);
    EXPECT_EQ(first.running.refs, 1);
    EXPECT_EQ(first.stopped, EngineState{}) << "nothing of the run is left";

    Round second;
    ASSERT_NO_FATAL_FAILURE(RunOnce(disc, second));
    // Frames are paced by the time they measured, so a busy machine counts
    // more retraces in one run than in the other: each frame waits for at
    // least one, and the rest of the state must match exactly.
    EXPECT_GE(first.running.retracecount, 3);
    EXPECT_GE(second.running.retracecount, 3);
    second.running.retracecount = first.running.retracecount;
    EXPECT_EQ(second.running, first.running);
    EXPECT_EQ(second.stopped, first.stopped);
}

} // namespace
