#include "platform/ai/AI.h"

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
std::FILE* sWav = nullptr;
std::uint64_t sWavFrames = 0;
std::uint64_t sFramesSinceHeader = 0;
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

constexpr std::uint32_t kBytesPerFrame = AI_FRAME_SAMPLES * 2 * 2;
// The header is brought up to date about once a second, so that a run that
// ends without closing still leaves a playable file.
constexpr std::uint64_t kHeaderRefreshFrames = AI_SAMPLE_RATE / AI_FRAME_SAMPLES;

void PutLE(unsigned char* out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

void WriteWavHeader(std::FILE* file, std::uint64_t frames)
{
    std::uint64_t bytes64 = frames * kBytesPerFrame;
    auto bytes = static_cast<std::uint32_t>(bytes64 > 0xFFFFFFD0u ? 0xFFFFFFD0u : bytes64);
    unsigned char header[44];
    std::memcpy(header, "RIFF", 4);
    PutLE(header + 4, 36 + bytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLE(header + 16, 16, 4);
    PutLE(header + 20, 1, 2); // integer PCM
    PutLE(header + 22, 2, 2);
    PutLE(header + 24, AI_SAMPLE_RATE, 4);
    PutLE(header + 28, AI_SAMPLE_RATE * 4, 4);
    PutLE(header + 32, 4, 2);
    PutLE(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLE(header + 40, bytes, 4);
    long position = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
    if (position > 0)
        std::fseek(file, position, SEEK_SET);
    std::fflush(file);
}

// Interrupts disabled.
void WriteFrame(const std::int16_t* interleaved)
{
    if (!sWav)
        return;
    unsigned char bytes[kBytesPerFrame];
    for (std::uint32_t i = 0; i < AI_FRAME_SAMPLES * 2; ++i)
        PutLE(bytes + 2 * i, static_cast<std::uint16_t>(interleaved[i]), 2);
    std::fwrite(bytes, 1, sizeof(bytes), sWav);
    ++sWavFrames;
    if (++sFramesSinceHeader >= kHeaderRefreshFrames)
    {
        sFramesSinceHeader = 0;
        WriteWavHeader(sWav, sWavFrames);
    }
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

bool AIHostSetOutput(const std::string& spec, std::string& error)
{
    std::FILE* file = nullptr;
    if (spec.rfind("wav:", 0) == 0)
    {
        std::string path = spec.substr(4);
        if (path.empty())
        {
            error = "audio output 'wav:' needs a file name";
            return false;
        }
        file = std::fopen(path.c_str(), "wb");
        if (!file)
        {
            error = "cannot write the audio file '" + path + "'";
            return false;
        }
        WriteWavHeader(file, 0);
        std::fseek(file, 44, SEEK_SET);
    }
    else if (spec != "none")
    {
        error = "audio output must be wav:FILE or none, not '" + spec + "'";
        return false;
    }
    AIHostCloseOutput();
    bool enabled = OSDisableInterrupts();
    sWav = file;
    sWavFrames = 0;
    sFramesSinceHeader = 0;
    OSRestoreInterrupts(enabled);
    return true;
}

void AIHostCloseOutput()
{
    bool enabled = OSDisableInterrupts();
    std::FILE* file = sWav;
    std::uint64_t frames = sWavFrames;
    sWav = nullptr;
    OSRestoreInterrupts(enabled);
    if (!file)
        return;
    WriteWavHeader(file, frames);
    std::fclose(file);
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
    AIHostCloseOutput();
}
