/*
 * Starts and stops the engine's services and paces its frames. Init brings the subsystems up and
 * gives the frame event two signals; PreFrameUpdate takes one a frame and FrameComplete gives it
 * back, which bounds the frames in flight. PreFrameUpdate also turns the measured duration into
 * the timing globals, and PostFrameUpdate stores the CPU time that later retrace counts may use.
 * The main thread sleeps in Idle until WakeIdle or EndIdle signals it. Services reached through
 * pointers are optional and skipped when null.
 */
#include "engine/core/EEngine.h"

#include "engine/core/Background.h"
#include "engine/core/EAudio.h"
#include "engine/core/EConsoleServices.h"
#include "engine/core/EMemoryCard.h"
#include "engine/core/ERenderServices.h"
#include "engine/resource/EResPrefetch.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/thread/EThread.h"
#include "platform/os/OS.h"

#include <algorithm>

EEngine* _pEngine = nullptr;
ERenderServices* _pRenderServices = nullptr;

double _time = 0.0;
int _framecount = 0;
int _evenodd = 0;
int _iVideoMode = 0;
float _retracetime = 1.0f / 60.0f;
int _d_retraces = 1;
int _retracecount = 0;
float _dt = 1.0f / 60.0f;
float _invdt = 60.0f;
float _frameTimeLimiter = 1.0f / 30.0f;
float _dtlim30 = 1.0f / 60.0f;
float _dtlim20 = 1.0f / 60.0f;
float _dtlim15 = 1.0f / 60.0f;
float _cputime = 1.0f / 60.0f;
float _cputime_m1 = 1.0f / 60.0f;
float _cputime_m2 = 1.0f / 60.0f;
float _rendtime = 1.0f / 60.0f;
float _rendtime_m1 = 1.0f / 60.0f;
bool _enable_trace_log = false;
EMat4 _mId;
EQuat _qId;
EVec3 _vZero;
EVec3 _vAxes[3];

void HeapUseInfo::Clear()
{
    *this = HeapUseInfo{};
}

void HeapInfo::Clear()
{
    *this = HeapInfo{};
}

EEngine::EEngine() : EGlobalManagerClient(kRegistryPriority)
{
    // The frame loop's globals start from their load values with every
    // engine, so that an engine made again in the same process (a restart,
    // a test) runs its first frame as the first engine did.
    _time = 0.0;
    _framecount = 0;
    _evenodd = 0;
    _d_retraces = 1;
    _retracecount = 0;
    _dt = 1.0f / 60.0f;
    _invdt = 60.0f;
    _frameTimeLimiter = 1.0f / 30.0f;
    _dtlim30 = _dtlim20 = _dtlim15 = 1.0f / 60.0f;
    _cputime = _cputime_m1 = _cputime_m2 = 1.0f / 60.0f;
    _rendtime = _rendtime_m1 = 1.0f / 60.0f;
    _enable_trace_log = false;
    // _iVideoMode is read but not reset here, so it must be set before the engine is made: mode 1
    // gives 0.02 s (50 retraces a second), other values 1/60 s.
    _retracetime = _iVideoMode == 1 ? 0.02f : 1.0f / 60.0f;
    _mId.Id();
    _qId.Id();
    _vZero = EVec3(0.0f, 0.0f, 0.0f);
    _vAxes[0] = EVec3(1.0f, 0.0f, 0.0f);
    _vAxes[1] = EVec3(0.0f, 1.0f, 0.0f);
    _vAxes[2] = EVec3(0.0f, 0.0f, 1.0f);
    mIdleWake.Create(1, 0);
}

EEngine::~EEngine()
{
    // The registry client's shutdown hook; the derived parts are gone by the
    // time the base destructor would run it.
    Shutdown();
    Unpublish();
}

void EEngine::ManagedShutdown()
{
    Unpublish();
}

void EEngine::Unpublish()
{
    // The retrace handler wakes the idle loop through the global with
    // interrupts disabled; taking it away under the same lock means no
    // handler is still inside an engine that is being torn down.
    bool enabled = OSDisableInterrupts();
    // Only the published engine clears the global, so a second call, as when the destructor
    // follows ManagedShutdown, changes nothing, nor does the end of an engine already replaced.
    if (_pEngine == this)
        _pEngine = nullptr;
    OSRestoreInterrupts(enabled);
}

bool EEngine::Init()
{
    if (!InitSubsystems())
        return false;
    _sysclock.Start();
    mEngineClock.Start();
    // The event starts empty, so without these two signals the first PreFrameUpdate would wait
    // forever.
    mFrameEvent.Release();
    mFrameEvent.Release();
    if (_pRenderServices)
    {
        _pRenderServices->EffectsSetSeed2(static_cast<int>(GetClockCycles()));
        _pRenderServices->EffectsPreComputeRand32Table();
    }
    EThread::PrintAllThreads();
    mInitialised = true;
    _enable_trace_log = true;
    return true;
}

// Stops at the first step that fails, and Init then leaves the clocks unstarted. An absent service
// or hook counts as success; the memory card must answer exactly 1, and audio has no say.
bool EEngine::InitSubsystems()
{
    if (!InitFileSystem())
        return false;
    if (_pRenderServices && !_pRenderServices->InitGraphics())
        return false;
    _scratchBuffMan.Init();
    if (!InitResourceManagers())
        return false;
    if (_pRenderServices)
        _pRenderServices->EffectsInitialize();
    if (_consoleServices.initControllers && !_consoleServices.initControllers())
        return false;
    if (_pMemoryCard && _pMemoryCard->InitMemoryCard() != 1)
        return false;
    if (_pActualAudio)
        _pActualAudio->InitAudio();
    return true;
}

bool EEngine::InitFileSystem()
{
    return _eorFileSys.Init(EFile::eDeviceAny);
}

bool EEngine::InitResourceManagers()
{
    InstallResourceHeapHandlers(true);
    if (_pResLoader)
        _pResLoader->Init();
    // The background thread's shutdown clears _pBackground; an engine started
    // again finds the one object by name.
    (_pBackground ? _pBackground : &_background)->Init();
    int count = 0;
    const EResourceManagerStart* managers = GetEngineResourceManagers(count);
    for (int i = 0; i < count; ++i)
        managers[i].manager->Init(managers[i].folder);
    _resPrefetch.Init();
    if (_pRenderServices)
        _pRenderServices->LoadSystemFont();
    return true;
}

// Undoes InitResourceManagers in reverse, so the loader and background thread outlast the
// managers. The IsInitialised test skips managers that are not running.
bool EEngine::ShutdownResourceManagers()
{
    if (_pRenderServices)
        _pRenderServices->DeleteSystemFont();
    _resPrefetch.Shutdown();
    int count = 0;
    const EResourceManagerStart* managers = GetEngineResourceManagersShutdownOrder(count);
    for (int i = 0; i < count; ++i)
    {
        if (managers[i].manager->IsInitialised())
            managers[i].manager->Shutdown();
    }
    if (_pBackground)
        _pBackground->Shutdown();
    if (_pResLoader)
        _pResLoader->Shutdown();
    InstallResourceHeapHandlers(false);
    return true;
}

void EEngine::ShutdownThreads(bool all)
{
    if (_consoleServices.stopControllers)
        _consoleServices.stopControllers();
    if (_pActualAudio)
        _pActualAudio->Shutdown();
    if (_pRenderServices)
        _pRenderServices->EffectsShutdown();
    ShutdownResourceManagers();
    // The scratch buffer was made by InitSubsystems; a later start makes it
    // again at the size the application then asks for.
    _scratchBuffMan.Shutdown();
    if (all)
        Reserved24();
}

void EEngine::EnterMovieMode()
{
    if (_pResLoader)
        _pResLoader->PauseLoads();
}

void EEngine::ExitMovieMode()
{
    if (_pResLoader)
        _pResLoader->UnPauseLoads();
}

void EEngine::PreFrameUpdate()
{
    // At most two frames ahead of the renderer.
    mFrameEvent.Wait(true);
    // Started after the wait, so _cputime leaves out time blocked on the renderer. The engine
    // clock runs from one frame start to the next, so d includes that wait.
    mCPUClock.Start();
    float d = mEngineClock.GetSec();
    mEngineClock.Start();
    UpdateFrameTiming(d);
    _frag.Update();
    // The one controller snapshot every query of the frame reads.
    if (_consoleServices.updateControllers)
        _consoleServices.updateControllers();
    if (_pRenderServices)
        _pRenderServices->BeginFrame();
}

// With the default pacing, d = 0.05 at 1/60 s a retrace gives 3 retraces and _dt = 0.05; _dtlim30
// is cut to 1/30, the other two limits stay at 0.05 and _invdt is 20. _time adds the raw d, so it
// can drift from the sum of _dt.
void EEngine::UpdateFrameTiming(float d)
{
    _evenodd ^= 1;
    ++_framecount;
    _time += d;
    RetraceUpdate(d);
    if (mFramePacingFromMeasuredTime)
    {
        // Averages this frame with the two before it, so one slow frame is spread out. The history
        // starts at one retrace: at 1/60 s, a first d of 0.05 gives (0.05 + 0.0167 + 0.0167) / 3 =
        // 0.0278, which a _frameTimeLimiter of 1/30 then raises to 0.0333.
        float clamped = std::clamp(d, _retracetime, kMaxRetraces * _retracetime);
        if (!mPacingHistoryPrimed)
        {
            mPacingHistory[0] = mPacingHistory[1] = _retracetime;
            mPacingHistoryPrimed = true;
        }
        _dt = (clamped + mPacingHistory[0] + mPacingHistory[1]) / 3.0f;
        mPacingHistory[1] = mPacingHistory[0];
        mPacingHistory[0] = clamped;
    }
    else
    {
        _dt = static_cast<float>(_d_retraces) * _retracetime;
    }
    if (_dt < _frameTimeLimiter)
        _dt = _frameTimeLimiter;
    _dtlim30 = std::min(_dt, 1.0f / 30.0f);
    _dtlim20 = std::min(_dt, 1.0f / 20.0f);
    _dtlim15 = std::min(_dt, 1.0f / 15.0f);
    _invdt = _dt != 0.0f ? 1.0f / _dt : 0.0f;
}

void EEngine::RetraceUpdate(float seconds)
{
    float t = seconds;
    // Measured pacing ignores the argument and takes the longest of the last two CPU and render
    // times, so one quick frame does not lower the count at once.
    if (mFramePacingFromMeasuredTime)
        t = std::max(std::max(_cputime, _cputime_m1), std::max(_rendtime, _rendtime_m1));
    // Adding 0.5 rounds to the nearest retrace: 0.04 s at 1/60 is 2.4, so 2. The clamp keeps at
    // least 1 and turns a 0.3 s stall (18) into 15.
    int n = static_cast<int>(t / _retracetime + 0.5f);
    n = std::clamp(n, 1, kMaxRetraces);
    _d_retraces = n;
    _retracecount += n;
}

int EEngine::GetMinRetraces() const
{
    return mFramePacingFromMeasuredTime ? _d_retraces : 1;
}

void EEngine::PostFrameUpdate()
{
    if (_pRenderServices)
    {
        _pRenderServices->DrawTiming();
        _pRenderServices->EndFrame();
    }
    else
    {
        FrameComplete(); // nothing to render: the frame is complete now
    }
    // Oldest first, or a value would be overwritten before it is passed on.
    _cputime_m2 = _cputime_m1;
    _cputime_m1 = _cputime;
    _cputime = mCPUClock.GetSec();
}

// Each PreFrameUpdate uses up a signal, so this must run once for each frame; after two frames
// without it the next wait would not return.
void EEngine::FrameComplete()
{
    if (_pRenderServices)
        _pRenderServices->QueueCompletionEvent(mFrameEvent);
    else
        mFrameEvent.Release();
}

void EEngine::ClearCurrentLevel(ERLevel* level)
{
    // A level torn down late cannot clear the pointer to its successor.
    if (mpCurrentLevel == level)
        mpCurrentLevel = nullptr;
}

void EEngine::Idle()
{
    // A signal sent between this test and Acquire stays pending, so the wake is not lost. Nothing
    // sets the flag back: once EndIdle has run, Idle returns at once.
    while (!mIdleEnds.load())
    {
        if (_pRenderServices)
            _pRenderServices->CheckRenderFIFOError();
        mIdleWake.Acquire(kWaitForever);
    }
}

void EEngine::EndIdle()
{
    // The flag goes first: were the signal sent before it, Idle could wake, see no end and sleep
    // again.
    mIdleEnds.store(true);
    mIdleWake.Release();
}

void EEngine::WakeIdle()
{
    mIdleWake.iRelease();
}

namespace
{

template <typename Info>
void FillReport(Info* info, const char* name, unsigned char heapNumber)
{
    // Clear wipes the name and heap number too, so it must come before they are set.
    info->Clear();
    info->name = name;
    info->heapNumber = heapNumber;
}

} // namespace

void EEngine::GetMemoryUseSystemInfo(HeapUseInfo* info)
{
    FillReport(info, "System Heap", 31);
}

void EEngine::GetSystemHeapInfo(HeapInfo* info)
{
    FillReport(info, "System Heap", 31);
}

void EEngine::GetDMARingMemoryUseInfo(HeapUseInfo* info)
{
    FillReport(info, "DMA Ring", 28);
}

void EEngine::GetDMARingHeapInfo(HeapInfo* info)
{
    FillReport(info, "DMA Ring", 28);
}

void EEngine::GetTextureRingMemoryUseInfo(HeapUseInfo* info)
{
    FillReport(info, "Texture Ring", 29);
}

void EEngine::GetTextureRingHeapInfo(HeapInfo* info)
{
    FillReport(info, "Texture Ring", 29);
}
