/*
 * Shows a single 640 by 480 buffer and paces the engine by the video retrace. EndFrame draws any
 * movie picture, hands the buffer to the video interface and tells the engine that the frame is
 * complete. Frame events wait in a short queue filled by QueueCompletionEvent, and PreRetrace
 * releases the oldest one at each retrace.
 */
#include "render/EFrameOnlyRenderer.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/ENgcMovie.h"
#include "engine/console/ENgcPerf.h"
#include "engine/core/EEngine.h"
#include "engine/core/EEvent.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "render/console/XFONT.h"

#include <cstdio>

namespace
{

EFrameOnlyRenderer* sInstance = nullptr;
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
// What the video shows: black, apart from what the console's disc error
// screen draws into it.
alignas(32) std::uint16_t sFrameBuffer[VIPadFrameBufferWidth(kWidth) * kHeight];

void ClearFrameBuffer()
{
    // The video buffer holds YUV data, in which zero is not black, so a plain zero fill would not
    // do.
    for (std::uint16_t& unit : sFrameBuffer)
        unit = VI_XFB_BLACK;
}

} // namespace

bool EFrameOnlyRenderer::InitGraphics()
{
    // PreRetrace is static and finds the queue only through this pointer, so it is set before the
    // callback is registered.
    sInstance = this;
    InitVideo();
    VISetBlack(false);
    VISetPreRetraceCallback(PreRetrace);
    return true;
}

void EFrameOnlyRenderer::InitVideo()
{
    // InitGraphics calls this too, so an earlier direct call must not set the video up twice.
    if (mVideoInitialised)
        return;
    mRenderMode = GXRenderModeObj{};
    mRenderMode.fbWidth = kWidth;
    mRenderMode.efbHeight = kHeight;
    mRenderMode.xfbHeight = kHeight;
    ClearFrameBuffer();
    VIInit();
    VIConfigure(&mRenderMode);
    VISetNextFrameBuffer(sFrameBuffer);
    VIFlush();
    mVideoInitialised = true;
}

const GXRenderModeObj* EFrameOnlyRenderer::GetRenderMode()
{
    return mVideoInitialised ? &mRenderMode : nullptr;
}

void* EFrameOnlyRenderer::GetExternalFrameBuffer()
{
    return sFrameBuffer;
}

void EFrameOnlyRenderer::BeginFrame()
{
    ENgcPerf::ClearMetrics();
}

void EFrameOnlyRenderer::DrawMovie()
{
    ENgcMovie* movie = ENgcGraphicsGetMovie();
    if (movie)
    {
        ClearFrameBuffer();
        movie->GetNextFrame();
        mMovieShown = true;
    }
    else if (mMovieShown)
    {
        // The last picture of a movie does not stay on the screen.
        ClearFrameBuffer();
        // Resetting the flag limits this clear to the first frame after the movie.
        mMovieShown = false;
    }
}

void EFrameOnlyRenderer::EndFrame()
{
    // A game frame replaces the disc error message.
    if (ENgcEngine::IsDisplayingErrorMessage())
        ClearFrameBuffer();
    DrawMovie();
    VISetNextFrameBuffer(sFrameBuffer);
    VIFlush();
    if (_pEngine)
        _pEngine->FrameComplete();

    std::int64_t now = OSGetTime();
    // The first end has no predecessor and only stores its time, so three ended frames give two
    // timed intervals.
    if (mFramesEnded > 0)
    {
        double seconds = static_cast<double>(now - mLastEndTime) / OS_TIMER_CLOCK;
        mTotalFrameSeconds += seconds;
        ++mTimedFrames;
        if (seconds > mWorstFrameSeconds)
            mWorstFrameSeconds = seconds;
    }
    mLastEndTime = now;
    ++mFramesEnded;
}

void EFrameOnlyRenderer::QueueCompletionEvent(EEvent& event)
{
    // The previous interrupt state is kept and restored, so a caller that already had interrupts
    // off keeps them off.
    bool enabled = OSDisableInterrupts();
    if (mPendingCount < kMaxPendingEvents)
    {
        mPendingSince[mPendingCount] = OSGetTime();
        mPending[mPendingCount++] = &event;
    }
    else
    {
        event.iRelease(); // cannot fall further behind than this
    }
    OSRestoreInterrupts(enabled);
}

double EFrameOnlyRenderer::GetMeanFrameSeconds() const
{
    return mTimedFrames > 0 ? mTotalFrameSeconds / mTimedFrames : 0.0;
}

void EFrameOnlyRenderer::PreRetrace(std::uint32_t)
{
    EFrameOnlyRenderer* self = sInstance;
    // An empty queue also leaves a displayed error message alone, so its pause lasts until a game
    // frame's event arrives.
    if (!self || self->mPendingCount == 0)
        return;
    // One frame is shown per retrace: its event goes back to the engine.
    EEvent* event = self->mPending[0];
    _rendtime_m1 = _rendtime;
    // Seconds the oldest event waited, taken before the loop overwrites slot 0.
    _rendtime = static_cast<float>(OSGetTime() - self->mPendingSince[0]) / OS_TIMER_CLOCK;
    // Shifting keeps the oldest event in slot 0: with three pending, entries 1 and 2 move to 0 and
    // 1.
    for (int i = 1; i < self->mPendingCount; ++i)
    {
        self->mPending[i - 1] = self->mPending[i];
        self->mPendingSince[i - 1] = self->mPendingSince[i];
    }
    --self->mPendingCount;
    // Released only after it has left the queue, so the array and count are already consistent if
    // the release leads to further work.
    event->iRelease();
    // The first game frame after a disc error ends the error's pause.
    if (ENgcEngine::IsDisplayingErrorMessage())
    {
        ENgcEngine::ResumeMusic();
        ENgcEngine::SetIsDisplayingErrorMessage(false);
    }
}

void EFrameOnlyRenderer::DebugTextSetFrameBuffer(void* frameBuffer, int widthPixels, int sizeBytes)
{
    XFONTInit(widthPixels, sizeBytes);
    XFONTSetFrameBuffer(frameBuffer);
}
