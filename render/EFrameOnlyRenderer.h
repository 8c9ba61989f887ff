// The renderer the engine runs on until the real one exists: it draws
// nothing but the movie that plays (its frames are otherwise black), and presents one frame per video retrace and gives
// the engine its frame event back when the frame has been shown, so frames are paced by the display as they will be
// with real drawing.
#pragma once

#include "engine/core/ERenderServices.h"
#include "platform/vi/VI.h"

#include <cstdint>

class EFrameOnlyRenderer : public ERenderServices
{
public:
    static constexpr int kMaxPendingEvents = 4;

    bool InitGraphics() override;
    void BeginFrame() override;
    void DrawTiming() override {}
    void EndFrame() override;
    void Flush() override {}
    void LoadSystemFont() override {}
    void DeleteSystemFont() override {}
    void QueueCompletionEvent(EEvent& event) override;
    void CheckRenderFIFOError() override {}
    void EffectsSetSeed2(int) override {}
    void EffectsPreComputeRand32Table() override {}
    void EffectsInitialize() override {}
    void EffectsShutdown() override {}
    const GXRenderModeObj* GetRenderMode() override;
    void InitVideo() override;
    void* GetExternalFrameBuffer() override;
    void DebugTextSetFrameBuffer(void* frameBuffer, int widthPixels, int sizeBytes) override;

    // Frame times between ends of frames, for the run's statistics.
    int GetFramesEnded() const { return mFramesEnded; }
    double GetMeanFrameSeconds() const;
    double GetWorstFrameSeconds() const { return mWorstFrameSeconds; }

private:
    static void PreRetrace(std::uint32_t retraceCount);

    void DrawMovie();

    bool mVideoInitialised = false;
    bool mMovieShown = false;
    GXRenderModeObj mRenderMode;

    int mFramesEnded = 0;
    std::int64_t mLastEndTime = 0;
    double mTotalFrameSeconds = 0.0;
    double mWorstFrameSeconds = 0.0;
    int mTimedFrames = 0;
    // Filled by the application thread and emptied by the retrace, both
    // with interrupts disabled.
    EEvent* mPending[kMaxPendingEvents] = {};
    int mPendingCount = 0;
    std::int64_t mPendingSince[kMaxPendingEvents] = {};
};
