#include "platform/vi/VI.h"

#include "platform/host/VideoSink.h"

#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include <pthread.h>

namespace
{

// Never destroyed: the retrace thread runs until the process ends.
struct VideoState
{
    std::mutex mutex;
    std::condition_variable retraced;
    std::atomic<std::uint32_t> retraceCount{0};
    std::atomic<VIRetraceCallback> preRetrace{nullptr};
    std::atomic<VIRetraceCallback> postRetrace{nullptr};
    std::atomic<std::int64_t> interval{OSMillisecondsToTicks(1000) / 60};
    void* nextFrameBuffer = nullptr;
    void* flushedFrameBuffer = nullptr;
    bool flushPending = false;
    std::atomic<void*> currentFrameBuffer{nullptr};
    std::atomic<bool> black{true};
    bool started = false;
    // Retraces run only when asked (VIHostRunRetrace); the thread idles.
    std::atomic<bool> manual{false};
    std::mutex retraceMutex; // one retrace at a time, from either side
    // The frame clock of a scripted run: each frame is one retrace of time.
    std::atomic<bool> frameClock{false};
    std::atomic<bool> frameWait{true};
    std::atomic<bool> framesEnded{false}; // no frame of the clock starts any more
    OSTime frameDeadline = 0;             // the host time the next frame may start; the game thread's
    std::uint64_t framesRun = 0;          // frames the clock has stepped; the game thread's
};

VideoState& State()
{
    alignas(VideoState) static unsigned char storage[sizeof(VideoState)];
    static VideoState* state = new (storage) VideoState;
    return *state;
}

void RunRetrace()
{
    VideoState& vi = State();
    std::lock_guard<std::mutex> one(vi.retraceMutex);
    {
        bool enabled = OSDisableInterrupts();
        std::uint32_t count = vi.retraceCount.load() + 1;
        if (VIRetraceCallback pre = vi.preRetrace.load())
            pre(count);
        {
            std::lock_guard<std::mutex> lock(vi.mutex);
            if (vi.flushPending)
            {
                vi.currentFrameBuffer.store(vi.flushedFrameBuffer);
                vi.flushPending = false;
            }
            vi.retraceCount.store(count);
        }
        if (VIRetraceCallback post = vi.postRetrace.load())
            post(count);
        OSRestoreInterrupts(enabled);
        vi.retraced.notify_all();
    }
}

// The host clock, whichever the time base is.
OSTime HostNow()
{
    constexpr std::int64_t kNsPerSecond = 1000000000;
    const std::int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return (ns / kNsPerSecond) * OS_TIMER_CLOCK + (ns % kNsPerSecond) * OS_TIMER_CLOCK / kNsPerSecond;
}

void* RetraceThread(void*)
{
    VideoState& vi = State();
    // Paced by the host's clock: a scripted run's virtual time base stands
    // still between frames.
    OSTime next = HostNow();
    for (;;)
    {
        next += vi.interval.load();
        OSTime now = HostNow();
        if (next > now)
            OSSleepTicks(next - now);
        else
            next = now; // fell behind: do not run a burst of late retraces
        // A frame clock's retraces come with its frames instead.
        if (!vi.manual.load() && !vi.frameClock.load())
            RunRetrace();
    }
    return nullptr;
}

} // namespace

void VIInit()
{
    VideoState& vi = State();
    std::lock_guard<std::mutex> lock(vi.mutex);
    if (vi.started)
        return;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int error = pthread_create(&thread, &attr, RetraceThread, nullptr);
    pthread_attr_destroy(&attr);
    if (error != 0)
        OSPanic(__FILE__, __LINE__, "the host refused the retrace thread (error %d)", error);
    vi.started = true;
}

namespace
{
GXRenderModeObj gConfiguredMode;
}

void VIConfigure(const GXRenderModeObj* renderMode)
{
    if (!renderMode)
        return;
    VideoState& vi = State();
    std::lock_guard<std::mutex> lock(vi.mutex);
    gConfiguredMode = *renderMode;
}

const GXRenderModeObj& VIGetConfiguredMode()
{
    return gConfiguredMode;
}

void VISetBlack(bool black)
{
    State().black.store(black);
}

bool VIIsBlack()
{
    return State().black.load();
}

std::uint32_t VIGetScanMode()
{
    return VI_SCAN_PROGRESSIVE;
}

void VISetNextFrameBuffer(void* frameBuffer)
{
    VideoState& vi = State();
    std::lock_guard<std::mutex> lock(vi.mutex);
    vi.nextFrameBuffer = frameBuffer;
}

namespace
{
std::atomic<VideoSink*> gVideoSink{nullptr};
std::atomic<std::uint32_t> gPresented{0};
} // namespace

void VIHostSetVideoSink(VideoSink* sink)
{
    gVideoSink.store(sink);
    gPresented.store(0);
}

bool VIHostKeepsNextFrame()
{
    VideoSink* sink = gVideoSink.load();
    return sink == nullptr || sink->Keeps(gPresented.load());
}

void VIFlush()
{
    VideoState& vi = State();
    void* frameBuffer = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    {
        std::lock_guard<std::mutex> lock(vi.mutex);
        vi.flushedFrameBuffer = vi.nextFrameBuffer;
        vi.flushPending = true;
        frameBuffer = vi.nextFrameBuffer;
        width = gConfiguredMode.fbWidth;
        height = gConfiguredMode.xfbHeight;
    }
    // Outside the lock: a sink may take its time (a file) or never return
    // (the console switching off). A blacked-out screen shows nothing.
    VideoSink* sink = gVideoSink.load();
    if (sink && frameBuffer && !vi.black.load())
        sink->Present(frameBuffer, width, height, gPresented.fetch_add(1));
}

void* VIGetCurrentFrameBuffer()
{
    return State().currentFrameBuffer.load();
}

void VIWaitForRetrace()
{
    VideoState& vi = State();
    VIInit();
    // Under test, and under a frame clock, the wait is the retrace itself.
    if (vi.manual.load() || vi.frameClock.load())
    {
        RunRetrace();
        return;
    }
    // Interrupts are given up while waiting, as on the console: the retrace
    // itself needs them.
    bool enabled = OSEnableInterrupts();
    {
        std::unique_lock<std::mutex> lock(vi.mutex);
        std::uint32_t seen = vi.retraceCount.load();
        vi.retraced.wait(lock, [&] { return vi.retraceCount.load() != seen; });
    }
    if (!enabled)
        OSDisableInterrupts();
}

std::uint32_t VIGetRetraceCount()
{
    return State().retraceCount.load();
}

VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback callback)
{
    return State().preRetrace.exchange(callback);
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback)
{
    return State().postRetrace.exchange(callback);
}

void VIHostSetRetraceInterval(std::int64_t ticks)
{
    State().interval.store(ticks > 0 ? ticks : 1);
}

std::int64_t VIHostGetRetraceInterval()
{
    return State().interval.load();
}

void VIHostSetManualRetrace(bool manual)
{
    State().manual.store(manual);
}

void VIHostRunRetrace()
{
    RunRetrace();
}

namespace
{

// One retrace at 60 Hz in time-base ticks.
constexpr std::int64_t kRetraceTicks = OSMillisecondsToTicks(1000) / 60;
// The renderer shows a drawn frame no sooner than two retraces after the
// one before: two a frame let each frame be shown at the next one's start.
constexpr int kRetracesPerFrame = 2;
// A frame lasts its retraces, for the time base and the sound alike: the
// game's own frame time is counted from them.
constexpr std::int64_t kFrameTicks = kRetracesPerFrame * kRetraceTicks;

// The audio frames of `frames` frames, counted from the clock's start so
// that no fraction is lost.
std::uint64_t AudioFramesBy(std::uint64_t frames)
{
    return frames * kRetracesPerFrame * AI_SAMPLE_RATE / (60 * AI_FRAME_SAMPLES);
}

} // namespace

void VIHostSetFrameClock(bool on, bool wait)
{
    VideoState& vi = State();
    vi.frameWait.store(wait);
    vi.frameDeadline = 0;
    vi.framesRun = 0;
    vi.framesEnded.store(false);
    vi.frameClock.store(on);
    vi.interval.store(kRetraceTicks);
    OSHostSetVirtualTime(on);
    AIHostSetManualClock(on);
}

bool VIHostHasFrameClock()
{
    return State().frameClock.load();
}

int VIHostGetFrameClockRetraces()
{
    return kRetracesPerFrame;
}

void VIHostBeginFrame()
{
    VideoState& vi = State();
    if (!vi.frameClock.load())
        return;
    if (vi.frameWait.load())
    {
        const OSTime now = HostNow();
        if (vi.frameDeadline > now)
            OSSleepTicks(vi.frameDeadline - now);
        vi.frameDeadline = std::max(vi.frameDeadline, now) + kFrameTicks;
    }
    OSHostAdvanceTime(kFrameTicks);
    const std::uint64_t before = AudioFramesBy(vi.framesRun);
    ++vi.framesRun;
    // The disc completes its reads on its own thread, and the sound hangs on
    // them: a music stream's first read starts its voice, later ones refill
    // its buffer. Each audio frame plays only once the reads asked for before
    // it (by the last frame's update, or by the audio frame before) are in,
    // and the frame's update finds those of its audio frames in too, so that
    // what the run hears never depends on when the host ran the drive.
    for (std::uint64_t frame = before; frame < AudioFramesBy(vi.framesRun); ++frame)
    {
        DVDHostFinishQueued();
        AIHostStepFrames(1);
    }
    DVDHostFinishQueued();
    // On the game's thread, so that every frame sees the same retraces
    // (and so the same swaps and vblank counts) however fast the host is.
    for (int i = 0; i < kRetracesPerFrame; ++i)
        RunRetrace();
    // The console is switching off: the frame never starts, so that every
    // run ends on the same frame however soon the switching off comes.
    if (vi.framesEnded.load())
    {
        OSSemaphore never;
        OSInitSemaphore(&never, 0);
        for (;;)
            OSWaitSemaphore(&never);
    }
}

void VIHostEndFrames()
{
    State().framesEnded.store(true);
}

void VIHostReset()
{
    VideoState& vi = State();
    if (vi.frameClock.load())
        VIHostSetFrameClock(false, true);
    vi.manual.store(false);
    vi.framesEnded.store(false);
    const VideoState fresh;
    vi.interval.store(fresh.interval.load());
    vi.preRetrace.store(nullptr);
    vi.postRetrace.store(nullptr);
    vi.black.store(true);
    VIHostSetVideoSink(nullptr);
}
