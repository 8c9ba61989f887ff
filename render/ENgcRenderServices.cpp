/*
 * Answers the engine's rendering requests by handing them to the scheduler, the device and
 * _ngcRenderer. InitGraphics has to succeed before the frame calls reach the device: mInitialised
 * records that, and BeginFrame, DrawTiming, EndFrame, Flush and the GX calls test it. Queries
 * about the video ask the renderer instead, whose own flag tells whether GX is up. EndFrame also
 * times the run from one end of frame to the next, and the mean and worst figures come from those
 * intervals.
 */
#include "render/ENgcRenderServices.h"

#include "engine/console/ENgcPerf.h"
#include "engine/core/EEngine.h"
#include "engine/core/EEvent.h"
#include "engine/core/EGraphics.h"
#include "platform/gx/GX.h"
#include "platform/os/OS.h"
#include "render/ENgcGraphics.h"
#include "render/ENgcScheduler.h"
#include "render/console/XFONT.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERCFontRenderer.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/EffectsRandom.h"

namespace
{
// As long-lived as the device: the fonts draw through it to the end.
} // namespace

ENgcRenderServices::ENgcRenderServices() = default;

ENgcRenderServices::~ENgcRenderServices()
{
    // The device and the scheduler live as long as the process: the retrace
    // and the processor's callbacks may still name them at exit.
}

// Objects made by a failed attempt are kept, so another call repeats the device's Init without
// making a second scheduler or device. The scheduler is made first, and its constructor sets
// _pSched before the device exists. The fonts get their renderer only once the device has started.
bool ENgcRenderServices::InitGraphics()
{
    if (mInitialised)
        return true;
    if (!mpScheduler)
        mpScheduler = new ENgcScheduler(&_ngcRenderer);
    if (!mpGraphics)
        mpGraphics = new ENgcGraphics(&_ngcRenderer);
    mInitialised = mpGraphics->Init();
    if (mInitialised)
        SetFontRenderer(&GetRCFontRenderer());
    return mInitialised;
}

void ENgcRenderServices::InitVideo()
{
    // The disc error screen asks for the video before the device started:
    // the video set-up alone gives it its frame buffer.
    if (_ngcRenderer.IsGXInitialised())
        return;
    int width = 0;
    int height = 0;
    _ngcRenderer.InitVideo(width, height);
}

const GXRenderModeObj* ENgcRenderServices::GetRenderMode()
{
    return _ngcRenderer.IsGXInitialised() ? &_ngcRenderer.GetCurrentRenderMode() : nullptr;
}

void* ENgcRenderServices::GetExternalFrameBuffer()
{
    return _ngcRenderer.IsGXInitialised() ? _ngcRenderer.GetExternalFrameBuffer() : nullptr;
}

void ENgcRenderServices::DebugTextSetFrameBuffer(void* frameBuffer, int widthPixels, int sizeBytes)
{
    // XFONTDrawRGBPixel checks offsets against this size, so the size is set before the buffer it
    // describes.
    XFONTInit(widthPixels, sizeBytes);
    XFONTSetFrameBuffer(frameBuffer);
}

void ENgcRenderServices::BeginFrame()
{
    ENgcPerf::ClearMetrics();
    if (mInitialised)
        _pGfx->BeginFrame();
}

void ENgcRenderServices::DrawTiming()
{
    if (mInitialised)
        _pGfx->DrawTiming();
}

void ENgcRenderServices::EndFrame()
{
    if (mInitialised)
    {
        _pGfx->EndFrame();
    }
    else if (_pEngine)
    {
        // With no device to finish the frame, the engine is told here that it is complete.
        _pEngine->FrameComplete();
    }

    std::int64_t now = OSGetTime();
    // The first end of a frame has no earlier one to measure from, so it only sets mLastEndTime.
    // Ends at 0, 16 and 50 ms give two intervals, a mean of 25 ms and a worst of 34 ms.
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

void ENgcRenderServices::Flush()
{
    if (mInitialised)
        _pGfx->Flush();
}

void ENgcRenderServices::LoadSystemFont()
{
    _pGfx->LoadSystemFont();
}

void ENgcRenderServices::DeleteSystemFont()
{
    _pGfx->DeleteSystemFont();
}

void ENgcRenderServices::QueueCompletionEvent(EEvent& event)
{
    // Without a scheduler nothing would pass the event on, so it is released at once.
    if (mpScheduler)
        mpScheduler->QueueCompletionEvent(event);
    else
        event.iRelease();
}

// The leading :: in the body picks the free function; a plain call would find this member and
// recurse.
void ENgcRenderServices::CheckRenderFIFOError()
{
    ::CheckRenderFIFOError();
}

void ENgcRenderServices::ForceDisableFullSceneAA(bool disable)
{
    _ngcRenderer.GetAA().ForceDisableAA(disable);
}

void ENgcRenderServices::ForceDisableFog(bool disable)
{
    _ngcRenderer.GetFog().ForceDisable(disable);
}

void ENgcRenderServices::ReleaseFrameWait()
{
    ENgcRenderer::ReleaseCopyWait();
}

void ENgcRenderServices::DrawDone()
{
    if (mInitialised)
        GXDrawDone();
}

void ENgcRenderServices::SetGPMetric(int perf0, int perf1)
{
    if (mInitialised)
        GXSetGPMetric(perf0, perf1);
}

void ENgcRenderServices::ClearGPMetric()
{
    if (mInitialised)
        GXClearGPMetric();
}

int ENgcRenderServices::GetWidescreenOffset()
{
    return static_cast<int>(_pGfx->GetWiiWideScreenXOffset());
}

double ENgcRenderServices::GetMeanFrameSeconds() const
{
    // Zero until two frames have ended.
    return mTimedFrames > 0 ? mTotalFrameSeconds / mTimedFrames : 0.0;
}

int ENgcRenderServices::GetFramesPerSecond() const
{
    return _fps;
}

void ENgcRenderServices::EffectsSetSeed2(int seed)
{
    Effects::SetSeed2(seed);
}

void ENgcRenderServices::EffectsPreComputeRand32Table()
{
    Effects::PreComputeRand32Table();
}

void ENgcRenderServices::EffectsInitialize()
{
    Effects::InitializeEffectsSystem();
}

void ENgcRenderServices::EffectsShutdown()
{
    Effects::ShutdownEffectsSystem();
}
