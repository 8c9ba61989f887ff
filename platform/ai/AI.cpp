#include "platform/ai/AI.h"

#include "platform/host/AudioSink.h"
#include "platform/os/OS.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{

// Everything below is guarded by the interrupt lock, like the hardware
// registers it stands for, except the thread's own handle and flags.
AIDMACallback sCallback = nullptr;
bool sInitialised = false;
AudioSink* sSink = nullptr;
bool sSubmitted = false;
// The frame being built while the callback runs: a callback chained after
// the one that submitted may still add to it, so it is written out only
// once the callback has returned.
bool sInFrame = false;
std::int16_t sFrame[AI_FRAME_SAMPLES * 2] = {};

std::atomic<std::uint64_t> sFrameCount{0};
std::atomic<bool> sManual{false};
std::atomic<bool> sStop{false};
std::mutex sThreadLock;
// Never destroyed: a clock still running when the process ends (the program
// is switched off, never unwound) must not end it with an error.
std::thread& sThread = *new std::thread;

// Interrupts disabled.
void WriteFrame(const std::int16_t* interleaved)
{
    if (sSink)
        sSink->Write(interleaved);
}

// One audio frame: what the interrupt would do.
void PlayFrame()
{
    bool enabled = OSDisableInterrupts();
    sSubmitted = false;
    sInFrame = true;
    if (sCallback)
        sCallback();
    sInFrame = false;
    if (!sSubmitted)
        std::memset(sFrame, 0, sizeof(sFrame));
    WriteFrame(sFrame);
    OSRestoreInterrupts(enabled);
    sFrameCount.fetch_add(1);
}

void ClockThread()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000ull * AI_FRAME_SAMPLES / AI_SAMPLE_RATE);
    auto next = Clock::now();
    while (!sStop.load())
    {
        next += period;
        std::this_thread::sleep_until(next);
        if (sStop.load())
            break;
        PlayFrame();
        // A host that fell far behind (a debugger stop, a loaded machine)
        // drops the lost time instead of playing it back in a burst.
        if (Clock::now() - next > std::chrono::milliseconds(200))
            next = Clock::now();
    }
}

void StartThread()
{
    std::lock_guard<std::mutex> guard(sThreadLock);
    if (sThread.joinable() || sManual.load())
        return;
    sStop.store(false);
    sThread = std::thread(ClockThread);
}

void StopThread()
{
    std::lock_guard<std::mutex> guard(sThreadLock);
    if (!sThread.joinable())
        return;
    sStop.store(true);
    sThread.join();
}

} // namespace

void AIInit(void*)
{
    bool enabled = OSDisableInterrupts();
    bool first = !sInitialised;
    sInitialised = true;
    OSRestoreInterrupts(enabled);
    if (first)
        StartThread();
}

bool AICheckInit()
{
    bool enabled = OSDisableInterrupts();
    bool initialised = sInitialised;
    OSRestoreInterrupts(enabled);
    return initialised;
}

AIDMACallback AIRegisterDMACallback(AIDMACallback callback)
{
    bool enabled = OSDisableInterrupts();
    AIDMACallback old = sCallback;
    sCallback = callback;
    OSRestoreInterrupts(enabled);
    return old;
}

void AIHostSubmitFrame(const std::int16_t* interleaved)
{
    bool enabled = OSDisableInterrupts();
    sSubmitted = true;
    if (sInFrame)
    {
        if (interleaved)
            std::memcpy(sFrame, interleaved, sizeof(sFrame));
        else
            std::memset(sFrame, 0, sizeof(sFrame));
    }
    else if (interleaved)
    {
        WriteFrame(interleaved);
    }
    OSRestoreInterrupts(enabled);
}

std::int16_t* AIHostGetFrame()
{
    if (!sInFrame)
        return nullptr;
    if (!sSubmitted)
    {
        std::memset(sFrame, 0, sizeof(sFrame));
        sSubmitted = true;
    }
    return sFrame;
}

AudioSink* AIHostSetAudioSink(AudioSink* sink)
{
    bool enabled = OSDisableInterrupts();
    AudioSink* previous = sSink;
    sSink = sink;
    OSRestoreInterrupts(enabled);
    return previous;
}

void AIHostSetManualClock(bool manual)
{
    sManual.store(manual);
    if (manual)
        StopThread();
    else if (AICheckInit())
        StartThread();
}

void AIHostStepFrames(int count)
{
    for (int i = 0; i < count; ++i)
        PlayFrame();
}

std::uint64_t AIHostGetFrameCount()
{
    return sFrameCount.load();
}

void AIHostReset()
{
    StopThread();
    bool enabled = OSDisableInterrupts();
    sInitialised = false;
    sCallback = nullptr;
    OSRestoreInterrupts(enabled);
    sManual.store(false);
    AIHostSetAudioSink(nullptr);
}
