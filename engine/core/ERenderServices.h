// What the engine core needs of the renderer and its effects system. The
// renderer sits above the engine, so it fills this in at start-up (static
// construction) rather than the engine linking upwards. Until a renderer is
// installed the engine runs without one.
#pragma once

class EEvent;
class EMovie;
struct GXRenderModeObj;

class ERenderServices
{
public:
    virtual ~ERenderServices() = default;

    // Graphics device start-up; false stops the engine's start-up.
    virtual bool InitGraphics() = 0;
    virtual void BeginFrame() = 0;
    // Draws the timing display; called before EndFrame.
    virtual void DrawTiming() = 0;
    // Closes the frame; the renderer's end of frame calls
    // EEngine::FrameComplete.
    virtual void EndFrame() = 0;
    // Finishes all queued rendering.
    virtual void Flush() = 0;
    virtual void LoadSystemFont() = 0;
    virtual void DeleteSystemFont() = 0;
    // Releases the event once, when the rendering queued before it has
    // completed.
    virtual void QueueCompletionEvent(EEvent& event) = 0;
    // Called every millisecond by the idle loop of the main thread.
    virtual void CheckRenderFIFOError() = 0;

    // The video: its mode (null until the video is set up), the set-up
    // itself, and the external frame buffer being shown. The console's disc
    // error screen draws into that buffer when the renderer cannot run.
    virtual const GXRenderModeObj* GetRenderMode() { return nullptr; }
    virtual void InitVideo() {}
    virtual void* GetExternalFrameBuffer() { return nullptr; }
    // The debug text writer's target, handed over with the disc error screen.
    virtual void DebugTextSetFrameBuffer(void* frameBuffer, int widthPixels, int sizeBytes)
    {
        (void)frameBuffer;
        (void)widthPixels;
        (void)sizeBytes;
    }

    // Movies play without full-scene antialiasing and fog.
    virtual void ForceDisableFullSceneAA(bool disable) { (void)disable; }
    virtual void ForceDisableFog(bool disable) { (void)disable; }

    // A restart asked from another thread: the frame the application thread
    // ends may wait for its predecessor to reach the screen, which the
    // reset's preparation (the system taking the retraces) keeps from it.
    // The wait is let go so that the thread comes to its frame's end.
    virtual void ReleaseFrameWait() {}

    // The graphics processor's performance counters.
    virtual void DrawDone() {}
    virtual void SetGPMetric(int perf0, int perf1)
    {
        (void)perf0;
        (void)perf1;
    }
    virtual void ClearGPMetric() {}

    // Movie players: the console's by default (engine/console/ENgcMovie).
    virtual EMovie* CreateMovie();
    virtual void Destroy(EMovie* movie);
    // The horizontal widescreen offset in pixels.
    virtual int GetWidescreenOffset() { return 0; }

    // The particle-effects system.
    virtual void EffectsSetSeed2(int seed) = 0;
    virtual void EffectsPreComputeRand32Table() = 0;
    virtual void EffectsInitialize() = 0;
    virtual void EffectsShutdown() = 0;
};

extern ERenderServices* _pRenderServices;

// The render time of the last two frames in seconds, written by the renderer.
extern float _rendtime;
extern float _rendtime_m1;
