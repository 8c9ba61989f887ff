// What the engine asks of the renderer, answered by the console's graphics
// device, its scheduler and the one renderer: frames are bracketed by the
// device, a finished frame is shown by the retrace, and the engine's frame
// event comes back when it is on the screen.
#pragma once

#include "engine/core/ERenderServices.h"

#include <cstdint>

class ENgcGraphics;
class ENgcScheduler;

class ENgcRenderServices : public ERenderServices
{
public:
    ENgcRenderServices();
    ~ENgcRenderServices() override;
    ENgcRenderServices(const ENgcRenderServices&) = delete;
    ENgcRenderServices& operator=(const ENgcRenderServices&) = delete;

    // Makes the scheduler and the device and starts the device, which sets
    // up the video and the processor; false when any of it fails.
    bool InitGraphics() override;
    void BeginFrame() override;
    void DrawTiming() override;
    void EndFrame() override;
    void Flush() override;
    void LoadSystemFont() override;
    void DeleteSystemFont() override;
    void QueueCompletionEvent(EEvent& event) override;
    void CheckRenderFIFOError() override;
    // The effects' random generator and their system (manager and pool).
    void EffectsSetSeed2(int seed) override;
    void EffectsPreComputeRand32Table() override;
    void EffectsInitialize() override;
    void EffectsShutdown() override;
    const GXRenderModeObj* GetRenderMode() override;
    void InitVideo() override;
    void* GetExternalFrameBuffer() override;
    void DebugTextSetFrameBuffer(void* frameBuffer, int widthPixels, int sizeBytes) override;
    void ForceDisableFullSceneAA(bool disable) override;
    void ForceDisableFog(bool disable) override;
    void DrawDone() override;
    void ReleaseFrameWait() override;
    void SetGPMetric(int perf0, int perf1) override;
    void ClearGPMetric() override;
    int GetWidescreenOffset() override;

    // The run's figures: frames ended, the time between ends of frames
    // (which the wait on the frame event ties to the frames shown), and the
    // frame cycle's frames a second of the last frame shown.
    int GetFramesEnded() const { return mFramesEnded; }
    double GetMeanFrameSeconds() const;
    double GetWorstFrameSeconds() const { return mWorstFrameSeconds; }
    int GetFramesPerSecond() const;

private:
    ENgcScheduler* mpScheduler = nullptr;
    ENgcGraphics* mpGraphics = nullptr;
    bool mInitialised = false;

    int mFramesEnded = 0;
    std::int64_t mLastEndTime = 0;
    double mTotalFrameSeconds = 0.0;
    double mWorstFrameSeconds = 0.0;
    int mTimedFrames = 0;
};
