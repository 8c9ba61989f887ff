#include "platform/vi/VI.h"
#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/host/VideoSink.h"
#include "platform/os/OS.h"
#include "tests/support/DiscFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

std::atomic<int> gPreCalls{0};
std::atomic<bool> gInterruptsDisabledInCallback{false};

void CountPre(std::uint32_t)
{
    gPreCalls.fetch_add(1);
    gInterruptsDisabledInCallback = OSInterruptsDisabled();
}

TEST(VI, RetracesTickAndRunCallbacksWithInterruptsDisabled)
{
    VIInit();
    VIRetraceCallback old = VISetPreRetraceCallback(CountPre);
    std::uint32_t start = VIGetRetraceCount();
    VIWaitForRetrace();
    VIWaitForRetrace();
    EXPECT_GE(VIGetRetraceCount() - start, 2u);
    EXPECT_GE(gPreCalls.load(), 1);
    EXPECT_TRUE(gInterruptsDisabledInCallback.load());
    EXPECT_EQ(VISetPreRetraceCallback(old), &CountPre);
}

TEST(VI, FlushedFrameBufferIsShownFromTheNextRetrace)
{
    static unsigned char frameA[16], frameB[16];
    VIInit();
    VISetNextFrameBuffer(frameA);
    VIFlush();
    VIWaitForRetrace();
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameA);
    VISetNextFrameBuffer(frameB);
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameA) << "nothing changes before the flush";
    VIFlush();
    VIWaitForRetrace();
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameB);
}

TEST(VI, RetraceIntervalFollowsTheHostSetting)
{
    std::int64_t saved = VIHostGetRetraceInterval();
    EXPECT_EQ(saved, OSMillisecondsToTicks(1000) / 60);
    VIHostSetRetraceInterval(OSMillisecondsToTicks(1));
    VIInit();
    OSTime start = OSGetTime();
    for (int i = 0; i < 100; ++i)
        VIWaitForRetrace();
    EXPECT_LT(OSGetTime() - start, OSMillisecondsToTicks(1000))
        << "100 short retraces take far less than 100 at 60 Hz (1.7 s)";
    VIHostSetRetraceInterval(saved);
}

struct Presented
{
    const void* frameBuffer;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t frame;
    bool operator==(const Presented&) const = default;
};

class RecordingSink : public VideoSink
{
public:
    void Present(const void* frameBuffer, std::uint32_t width, std::uint32_t height, std::uint32_t frame) override
    {
        seen.push_back(Presented{frameBuffer, width, height, frame});
    }
    std::vector<Presented> seen;
};

TEST(VI, FlushedFramesReachTheSinkUnlessTheScreenIsBlack)
{
    GXRenderModeObj mode;
    mode.fbWidth = 320;
    mode.xfbHeight = 240;
    VIConfigure(&mode);
    RecordingSink sink;
    VIHostSetVideoSink(&sink);
    std::uint16_t first[4] = {};
    std::uint16_t second[4] = {};
    VISetBlack(true);
    VISetNextFrameBuffer(first);
    VIFlush(); // a blacked-out screen shows nothing
    VISetBlack(false);
    VIFlush();
    VISetNextFrameBuffer(second);
    VIFlush();
    VIHostSetVideoSink(nullptr);
    VIFlush();
    EXPECT_EQ(sink.seen, (std::vector<Presented>{{first, 320, 240, 0}, {second, 320, 240, 1}}));
}

// Whether the next frame is looked at is asked of the sink with the number
// that frame will be handed with: frames a blacked-out screen swallowed are
// not counted.
class OddFramesSink : public VideoSink
{
public:
    void Present(const void*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool Keeps(std::uint32_t frame) const override { return frame % 2 == 1; }
};

TEST(VI, TheSinkIsAskedWhetherItKeepsTheFrameItIsHandedNext)
{
    std::uint16_t frame[4] = {};
    VIHostSetVideoSink(nullptr);
    EXPECT_TRUE(VIHostKeepsNextFrame()) << "without a sink a frame buffer may be read directly";
    OddFramesSink sink;
    VIHostSetVideoSink(&sink);
    VISetNextFrameBuffer(frame);
    VISetBlack(false);
    EXPECT_FALSE(VIHostKeepsNextFrame());
    VIFlush();
    EXPECT_TRUE(VIHostKeepsNextFrame());
    VISetBlack(true);
    VIFlush();
    EXPECT_TRUE(VIHostKeepsNextFrame()) << "a blacked-out flush hands the sink nothing";
    VISetBlack(false);
    VIFlush();
    EXPECT_FALSE(VIHostKeepsNextFrame());
    VIHostSetVideoSink(nullptr);
}

// A scripted run's frames each see two retraces of time, the two retraces
// that run on the frame's own thread, so that which frame a swap falls in
// never depends on the host; the retrace thread meanwhile runs none of its
// own.
TEST(VI, AFrameClocksFramesEachRunTwoRetracesOnTheirOwnThread)
{
    VIInit();
    VIHostSetFrameClock(true, false);
    // A retrace the thread had begun before the clock came on ends first.
    OSSleepTicks(OSMillisecondsToTicks(20));
    const std::uint32_t start = VIGetRetraceCount();
    const OSTime time = OSGetTime();
    const std::uint64_t sound = AIHostGetFrameCount();
    OSSleepTicks(OSMillisecondsToTicks(50));
    EXPECT_EQ(VIGetRetraceCount(), start) << "the retrace thread idles";
    VIHostBeginFrame();
    VIHostBeginFrame();
    EXPECT_EQ(VIGetRetraceCount() - start, 4u);
    EXPECT_EQ(OSGetTime() - time, 4 * (OSMillisecondsToTicks(1000) / 60));
    // The sound of the same 4/60 s: 13 whole frames of 160 samples at 32 kHz.
    EXPECT_EQ(AIHostGetFrameCount() - sound, 13u);
    VIWaitForRetrace();
    EXPECT_EQ(VIGetRetraceCount() - start, 5u) << "a wait runs its retrace itself";
    VIHostSetFrameClock(false, true);
}

// A scripted run's sound must not depend on when the host runs the disc
// drive's thread: a music stream's first read starts its voice from the
// read's completion. Each audio frame of the frame clock plays once the
// reads asked for before it are in. The completion is an interrupt, so
// holding interrupts off stands for a drive that has not come round to it
// yet; a read the drive holds (the disc is out) does not hold up the frame.
std::atomic<bool> gReadDone{false};
std::vector<bool> gDoneInAudioFrames;

void RecordReadDone()
{
    gDoneInAudioFrames.push_back(gReadDone.load());
}

TEST(VI, AFrameClocksAudioFramesPlayOnceTheDiscReadsAskedForBeforeThemAreIn)
{
    DiscFolder folder;
    DiscFolder::Write(folder.Disc() / "music.arc", DiscFolder::Pattern(4096));
    ASSERT_TRUE(DVDHostSetRoot(folder.Disc().c_str()));
    DVDInit();
    struct Case
    {
        const char* name;
        std::int32_t driveStatus;
        bool heard;
    };
    const Case cases[] = {
        {"a read the drive carries out", DVD_STATE_END, true},
        {"a read the drive holds while its cover is open", DVD_STATE_COVER_OPEN, false},
    };
    VIInit();
    VIHostSetFrameClock(true, false);
    const AIDMACallback old = AIRegisterDMACallback(RecordReadDone);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DVDHostSetDriveStatus(c.driveStatus, false);
        DVDFileInfo file;
        ASSERT_TRUE(DVDOpen("music.arc", &file));
        static unsigned char buffer[4096];
        gReadDone = false;
        gDoneInAudioFrames.clear();
        const bool enabled = OSDisableInterrupts();
        ASSERT_TRUE(DVDReadAsyncPrio(
            &file, buffer, sizeof(buffer), 0, [](std::int32_t, DVDFileInfo*) { gReadDone = true; }, 1));
        VIHostBeginFrame();
        OSRestoreInterrupts(enabled);
        ASSERT_FALSE(gDoneInAudioFrames.empty());
        EXPECT_EQ(gDoneInAudioFrames, std::vector<bool>(gDoneInAudioFrames.size(), c.heard));
        DVDHostSetDriveStatus(DVD_STATE_END, false);
        DVDClose(&file);
    }
    AIRegisterDMACallback(old);
    VIHostSetFrameClock(false, true);
}

} // namespace
