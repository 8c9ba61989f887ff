// The engine object: start-up and shutdown of every engine service, the
// per-frame clock and pacing, and the idle loop of the main thread.
#pragma once

#include "engine/core/EClock.h"
#include "engine/core/EEvent.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EQuat.h"
#include "foundation/memory/EGlobalManager.h"
#include "foundation/thread/ESyncObject.h"

#include <atomic>

class ERLevel;

// Records of the engine's memory reports; only the name and heap number are
// filled in.
struct HeapUseInfo
{
    const char* name;
    unsigned int counters[6];
    unsigned int word;
    unsigned char heapNumber;
    void Clear();
};

struct HeapInfo
{
    const char* name;
    unsigned char heapNumber;
    void Clear();
};

class EEngine : public EGlobalManagerClient
{
public:
    static constexpr int kRegistryPriority = 5;
    static constexpr int kMaxRetraces = 15;

    EEngine();
    ~EEngine() override;

    bool Startup() override { return true; }
    void ManagedShutdown() override;
    virtual bool Init();
    virtual void EnterMovieMode();
    virtual void ExitMovieMode();
    virtual void PreFrameUpdate();
    virtual void PostFrameUpdate();
    // The main thread's loop; returns only once EndIdle asked it to (the
    // game restarting inside the process).
    virtual void Idle();
    void EndIdle();
    // Asks the idle loop for another look at the renderer's FIFO check.
    // Safe from a retrace or alarm handler.
    void WakeIdle();
    virtual void ShutdownThreads(bool all);
    virtual void Reserved11() {}
    virtual unsigned int GetClockCycles() { return 0; }
    virtual void GetMemoryUseSystemInfo(HeapUseInfo* info);
    virtual void GetSystemHeapInfo(HeapInfo* info);
    virtual void GetDMARingMemoryUseInfo(HeapUseInfo* info);
    virtual void GetDMARingHeapInfo(HeapInfo* info);
    virtual void GetTextureRingMemoryUseInfo(HeapUseInfo* info);
    virtual void GetTextureRingHeapInfo(HeapInfo* info);
    virtual void Reserved19() {}
    virtual bool InitSubsystems();
    virtual bool InitFileSystem();
    virtual bool InitResourceManagers();
    virtual bool ShutdownResourceManagers();
    virtual void Reserved24() {}

    // Steps 4 to 8 of the frame start for a measured frame duration d:
    // running time, retraces, _dt and its limits. PreFrameUpdate feeds it the
    // engine clock's reading.
    void UpdateFrameTiming(float d);
    void RetraceUpdate(float seconds);
    int GetMinRetraces() const;
    // Called by the renderer once a frame: the frame event comes back when
    // the frame's rendering is done.
    void FrameComplete();
    void ClearCurrentLevel(ERLevel* level);

    bool IsInitialised() const { return mInitialised; }
    bool IsResetAllowed() const { return mResetAllowed; }
    void SetResetAllowed(bool allowed) { mResetAllowed = allowed; }
    void SetFramePacingFromMeasuredTime(bool on) { mFramePacingFromMeasuredTime = on; }
    bool GetFramePacingFromMeasuredTime() const { return mFramePacingFromMeasuredTime; }
    EEvent& GetFrameEvent() { return mFrameEvent; }
    ERLevel* GetCurrentLevel() const { return mpCurrentLevel; }
    void SetCurrentLevel(ERLevel* level) { mpCurrentLevel = level; }

private:
    void Unpublish();

    bool mInitialised = false;
    bool mFramePacingFromMeasuredTime = false;
    std::atomic<bool> mIdleEnds{false};
    // The check's outcome can only change at a retrace, so the loop sleeps
    // until the renderer says one may have made it due (or until it ends)
    // rather than waking every millisecond to find nothing to do.
    ESemaphore mIdleWake;
    bool mResetAllowed = true;
    EClock mEngineClock;
    EClock mCPUClock;
    ERLevel* mpCurrentLevel = nullptr;
    EEvent mFrameEvent{2};
    // The moving average's history, for frame pacing from measured time.
    bool mPacingHistoryPrimed = false;
    float mPacingHistory[2] = {0.0f, 0.0f};
};

extern EEngine* _pEngine;

// Timing globals of the frame loop, written by the application thread (the
// render times by the renderer) and read by everyone without locks.
extern double _time;
extern int _framecount;
extern int _evenodd;
extern int _iVideoMode;
extern float _retracetime;
extern int _d_retraces;
extern int _retracecount;
extern float _dt;
extern float _invdt;
extern float _frameTimeLimiter;
extern float _dtlim30;
extern float _dtlim20;
extern float _dtlim15;
extern float _cputime;
extern float _cputime_m1;
extern float _cputime_m2;
extern bool _enable_trace_log;

// Shared math constants, set by the engine's constructor.
extern EMat4 _mId;
extern EQuat _qId;
extern EVec3 _vZero;
extern EVec3 _vAxes[3];
