/*
 * Follows a finished frame from the end of drawing, through the retrace that shows it, to the
 * watchdog that notices when frames stop coming. Some tests set the shared frame state by hand and
 * call the retrace callback with counts of their choosing; others run the whole video set-up and
 * ask the host for retraces. The copy mutex and the frame event tie the two sides together: the
 * mutex is taken when a frame is finished, and the retrace that shows the frame releases it and
 * signals the event. All this state is static, so it is reset around each test.
 */
#include "engine/core/EEngine.h"
#include "engine/core/EEvent.h"
#include "engine/core/EGraphics.h"
#include "foundation/thread/ESyncObject.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXYuv.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/host/VideoSink.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/ENgcScheduler.h"
#include "render/console/exec/ENgcRenderer.h"

#include "tests/support/IdleLoopProbe.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

class FrameCycle : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        VIHostReset();
        // Blanks then come only when a test asks for one, so the counts do not depend on real
        // time.
        VIHostSetManualRetrace(true);
        ENgcRenderStateCache::ResetStacks();
        ENgcRenderer::ResetFrameCycle();
        mRenderer = std::make_unique<ENgcRenderer>();
    }
    void TearDown() override
    {
        // Taken out first, so that no retrace runs the frame cycle while the objects behind it are
        // being destroyed.
        VISetPreRetraceCallback(nullptr);
        mDevice.reset();
        mScheduler.reset();
        mRenderer.reset();
        ENgcRenderer::ResetFrameCycle();
        GXHostReset();
        VIHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    // A frame the processor has finished, waiting for the retrace, as the
    // end of a frame and the breakpoint leave it.
    void FinishFrame()
    {
        // Only a retrace that shows the frame gives the mutex back. A second call before then
        // would wait forever, so each test lets one frame be shown before finishing the next.
        s_copyMutex.Acquire(kWaitForever);
        s_frameEvent = &mEvent;
        s_frameAvailable = 1;
    }
    // Calls the callback directly, so a test can pick any retrace number, with gaps if it likes.
    static void Retrace(std::uint32_t count) { ENgcRenderer::VIPreRetraceCallback(count); }
    // The whole video set-up with retraces on demand.
    void StartVideo()
    {
        mScheduler = std::make_unique<ENgcScheduler>(mRenderer.get());
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        int width = 0;
        int height = 0;
        ASSERT_TRUE(mRenderer->Init(width, height));
        mDevice->SetScreenSize(width, height);
    }

    EEvent mEvent{2};
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcScheduler> mScheduler;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(FrameCycle, AFrameIsShownNoSoonerThanTwoRetracesAfterTheLastSwap)
{
    FinishFrame();
    Retrace(99); // the last swap
    // A successful wait also uses up the signal, so the next check can report only the next frame.
    ASSERT_TRUE(mEvent.Wait(false));

    FinishFrame();
    // Only 100 - 99 = 1 retrace has passed, so the frame stays available and the mutex stays held.
    // The blank does not count as missed, because a frame was waiting.
    Retrace(100);
    EXPECT_EQ(s_frameAvailable, 1);
    EXPECT_EQ(s_missedVBlanks, 0);
    EXPECT_EQ(ENgcRenderer::GetMissedVBlankCount(), 0);
    EXPECT_FALSE(mEvent.Wait(false));
    EXPECT_EQ(s_copyMutex.GetCount(), 0);

    Retrace(101);
    EXPECT_EQ(s_frameAvailable, 0);
    EXPECT_EQ(_d_retraces, 2);
    // The rate is 60 blanks a second over the retraces between swaps: 60 / 2 = 30 here, and 60 / 5
    // = 12 for a frame that is five retraces late.
    EXPECT_EQ(_fps, 30);
    EXPECT_TRUE(mEvent.Wait(false));
    EXPECT_EQ(s_copyMutex.GetCount(), 1);
}

TEST_F(FrameCycle, ALateFrameIsShownAtOnceAndLowersTheRate)
{
    FinishFrame();
    Retrace(200);
    mEvent.Wait(false);
    FinishFrame();
    Retrace(205);
    EXPECT_TRUE(mEvent.Wait(false));
    EXPECT_EQ(_d_retraces, 5);
    EXPECT_EQ(_fps, 12);
}

TEST_F(FrameCycle, BlanksAreNotCountedBeforeTheFirstFrame)
{
    for (std::uint32_t count = 1; count <= 100; ++count)
        Retrace(count);
    // -1 stands for no frame shown yet. It keeps the watchdog quiet during start-up, even after
    // 100 blanks.
    EXPECT_EQ(s_missedVBlanks, -1);
    EXPECT_EQ(ENgcRenderer::GetMissedVBlankCount(), -1);
    CheckRenderFIFOError();
    EXPECT_EQ(s_frameAvailable, 0);
}

TEST_F(FrameCycle, TheWatchdogMarksAFrameTheProcessorStillReadsAfterSixtyOneBlanks)
{
    struct Case
    {
        int blanks;
        bool readBusy;
        int missedAfter;
        std::uint8_t availableAfter;
    };
    // Past the limit of 60 the count goes back to 0 whether or not the processor is reading, but a
    // frame is marked available only if it is. At exactly 60 nothing changes.
    const Case cases[] = {
        {61, true, 0, 1},
        {61, false, 0, 0},
        {60, true, 60, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.blanks << " blanks, read busy " << c.readBusy);
        ENgcRenderer::ResetFrameCycle();
        FinishFrame();
        // Showing a frame moves the count from -1 to 0, so the blanks that follow, from 11 on, are
        // counted from nothing.
        Retrace(10);
        mEvent.Wait(false);
        for (int i = 0; i < c.blanks; ++i)
            Retrace(11 + static_cast<std::uint32_t>(i));
        EXPECT_EQ(ENgcRenderer::GetMissedVBlankCount(), c.blanks);
        GXHostForceReadBusy(c.readBusy);
        CheckRenderFIFOError();
        // Lifted straight after the check, so that the forced state does not carry over into the
        // next case.
        GXHostForceReadBusy(false);
        EXPECT_EQ(s_missedVBlanks, c.missedAfter);
        EXPECT_EQ(s_frameAvailable, c.availableAfter);
        s_frameAvailable = 0;
    }
}

TEST_F(FrameCycle, EndOfFrameCopiesOutArmsTheBreakpointAndTheRetraceShowsIt)
{
    StartVideo();
    void* first = mRenderer->GetCurrentExternalFrameBuffer();
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        // Read before anything is queued, because the swap makes the other buffer current and this
        // one becomes the frame to show.
        void* target = mRenderer->GetCurrentExternalFrameBuffer();
        EXPECT_NE(mRenderer->GetExternalFrameBuffer(), target);
        mScheduler->QueueSetupFrameBuffer(frame & 1);
        mScheduler->QueueCompletionEvent(mEvent);
        mScheduler->QueueSwapBuffer(frame & 1, 1);
        EXPECT_EQ(s_frameXfb, target);
        EXPECT_NE(mRenderer->GetCurrentExternalFrameBuffer(), target);
        EXPECT_NE(mRenderer->GetExternalFrameBuffer(), mRenderer->GetCurrentExternalFrameBuffer());
        // The processor reaches the breakpoint once it has run the frame.
        GXDrawDone();
        EXPECT_EQ(s_frameAvailable, 1);
        // With manual retraces nothing else moves time on, so the loop itself runs blanks until
        // one of them shows the frame and signals the event.
        while (!mEvent.Wait(false))
            VIHostRunRetrace();
        EXPECT_EQ(VIGetCurrentFrameBuffer(), target);
        // The first frame counts from the start of the video.
        if (frame > 0)
        {
            EXPECT_EQ(_fps, 30);
        }
    }
    EXPECT_EQ(_ngcFrameCount, 4);
}

// Keeps every other frame and notes the luma of the first pixel of each
// frame it is handed, kept or not.
class EveryOtherFrameSink : public VideoSink
{
public:
    void Present(const void* frameBuffer, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        // The first 16-bit unit has luma in its high byte. The sink notes the value at once and
        // keeps no pointer to the buffer.
        luma.push_back(static_cast<const std::uint16_t*>(frameBuffer)[0] >> 8);
    }
    bool Keeps(std::uint32_t frame) const override { return frame % 2 == 0; }
    std::vector<int> luma;
};

// A frame the video's sink will not keep is cleared but not read back, so
// that its frame buffer still holds what it held; the frames kept each show
// their own picture, not one a skipped copy left behind.
TEST_F(FrameCycle, OnlyTheFramesTheSinkKeepsAreReadBack)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    // Limits the software rasteriser's threads. It has to be set before the backend is created,
    // and the final 0 leaves a value already in the environment alone.
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    std::unique_ptr<GXGLBackend> gl = GXGLBackend::Create(640, 480, error);
    ASSERT_NE(gl, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
    // Declared after the backend's owner and so destroyed before it, which uninstalls the backend
    // while it still exists, also when a check returns early.
    struct Installed
    {
        explicit Installed(GXBackend* backend) { GXHostSetBackend(backend); }
        ~Installed() { GXHostSetBackend(nullptr); }
    } installed(gl.get());
    StartVideo();
    EveryOtherFrameSink sink;
    VIHostSetVideoSink(&sink);
    VISetBlack(false);
    std::vector<int> expected;
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        mScheduler->QueueSetupFrameBuffer(frame & 1);
        // The frame's picture: the whole frame buffer in a grey of its own.
        const auto grey = static_cast<std::uint8_t>(40 + 50 * frame);
        GXSetCopyClear(GXColor{grey, grey, grey, 255}, 0xFFFFFF);
        // Clears the frame buffer to the grey just set without copying anything out, so the grey
        // is what the swap below finds there.
        GXHostCopyDispUnread(nullptr, true);
        mScheduler->QueueCompletionEvent(mEvent);
        mScheduler->QueueSwapBuffer(frame & 1, 1);
        GXDrawDone();
        while (!mEvent.Wait(false))
            VIHostRunRetrace();
        std::uint32_t yuv[3];
        GXRGBToYUV(grey, grey, grey, yuv);
        // The unkept frames' buffer was never written: the black the video
        // set-up cleared it to.
        expected.push_back(frame % 2 == 0 ? static_cast<int>(yuv[0]) : VI_XFB_BLACK >> 8);
    }
    // The sink is a local, so the host must let go of it before the test ends.
    VIHostSetVideoSink(nullptr);
    // Comparing whole vectors also checks that each of the four frames was presented once and in
    // order. Frames 1 and 3 share a buffer that frames 0 and 2 never write, so both come out
    // black.
    EXPECT_EQ(sink.luma, expected);
}

TEST_F(FrameCycle, TheIdleLoopIsWokenOnlyOnceTheBlanksPassTheWatchdogsLimit)
{
    struct Published
    {
        EEngine engine;
        // Initialised before the constructor's body replaces the global pointer, so the destructor
        // can put the old one back.
        EEngine* saved = _pEngine;
        Published() { _pEngine = &engine; }
        ~Published() { _pEngine = saved; }
    } published;
    EEngine& engine = published.engine;
    {
        IdleLoopProbe probe(engine);
        FinishFrame();
        Retrace(10);
        mEvent.Wait(false);
        probe.Start();
        // Waits until the idle loop has made its first check; otherwise that check could be
        // mistaken for a wake-up.
        ASSERT_TRUE(probe.AwaitChecks(1));
        // Counts 11 to 70 are 60 blanks, just at the limit; 71 is the first beyond it.
        for (std::uint32_t count = 11; count < 11 + 60; ++count)
            Retrace(count);
        // Gives a loop woken too early the time to make its second check before the count is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(probe.Checks(), 1) << "woken before the limit";
        Retrace(71);
        EXPECT_TRUE(probe.AwaitChecks(2)) << "the 61st blank did not wake the idle loop";
    }
}

} // namespace
