#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/storage/EWiiMemoryCard.h"
#include "engine/console/storage/HDDThread.h"
#include "engine/core/Background.h"
#include "engine/core/EConsoleServices.h"
#include "engine/resource/EResourceTypes.h"

#include "engine/console/ENgcMovie.h"
#include "engine/console/XOSFont.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/console/storage/ENgcDvdError.h"
#include "engine/core/ERenderServices.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/FastAllocPool.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GXBackend.h"
#include "platform/os/OS.h"
#include "platform/os/OSFrameTimes.h"
#include "platform/thp/THPPlayer.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"

#include <cstring>

std::atomic<ResetType> s_RequestedReset{kResetNone};
std::atomic<bool> s_bShuttingDown{false};
std::atomic<bool> g_backgroundSaveInProgress{false};
std::atomic<bool> s_DiskError{false};
std::atomic<std::int32_t> gNumDiskErrors{0};
std::atomic<std::int32_t> gAudioEnabled{1};
std::uint32_t sEventAlarmTicks = (OS_BUS_CLOCK / 4 / 1000) * 10;
bool (*_pHomeButtonDiskEjectUpdate)() = nullptr;

ESoundPlayerServices* _pSoundPlayerServices = nullptr;
EAudioDeviceServices* _pAudioDeviceServices = nullptr;
void (*_pMoviePauseSound)(bool pause) = nullptr;

std::atomic<bool> ENgcEngine::m_displayingErrorMessage{false};
std::atomic<bool> ENgcEngine::m_PausedSoundPlayer{false};
std::atomic<bool> ENgcEngine::m_PausedActualAudio{false};

namespace
{

constexpr OSPriority sEventThreadPriority = 0;
constexpr OSPriority sEventIdleThreadPriority = 1;
constexpr std::uint32_t kEventStackSize = 4096;
constexpr int kErrorMessageLine = 180;

bool sNeedsConsoleInit = true;
OSThread sEventThread;
OSThread sEventIdleThread;
std::atomic<bool> sEventIdleThreadCreated{false};
alignas(32) unsigned char sEventStack[kEventStackSize];
alignas(32) unsigned char sEventIdleStack[kEventStackSize];
OSAlarm sEventAlarm;

DVDFileInfo s_forceRead;
std::atomic<bool> s_forceReadOpen{false};
std::atomic<bool> s_doneRead{false};
alignas(32) unsigned char s_dummyReadLocation[32];

// Written with interrupts disabled only.
VIRetraceCallback sEventOldPostRetrace = nullptr;
VIRetraceCallback sEventOldPreRetrace = nullptr;
bool sRetraceCallbacksSaved = false;

void EmptyRetraceCallback(std::uint32_t) {}

// Interrupts must be disabled.
void SaveAndReplaceRetraceCallbacks()
{
    if (sRetraceCallbacksSaved)
        return;
    sEventOldPostRetrace = VISetPostRetraceCallback(EmptyRetraceCallback);
    sEventOldPreRetrace = VISetPreRetraceCallback(EmptyRetraceCallback);
    sRetraceCallbacksSaved = true;
}

void StopRemoteMotors()
{
    for (std::int32_t channel = 0; channel < WPAD_MAX_CONTROLLERS; ++channel)
        WPADControlMotor(channel, WPAD_MOTOR_STOP);
}

void EventAlarmHandler(OSAlarm*)
{
    OSResumeThread(&sEventThread);
}

// On the console this thread spins at the priority just below the event
// thread while the disc error screen is up, so that no game thread runs.
// Host threads do not yield by priority, so here it only waits to be resumed
// again: the game freezes because the frame loop skips every frame while the
// drive reports the error, and the renderer's retrace handlers are swapped
// out.
void* EventIdleThread(void*)
{
    for (;;)
        OSSuspendThread(OSGetCurrentThread());
}

void* EventThread(void*)
{
    if (OSCreateThread(&sEventIdleThread, EventIdleThread, nullptr, sEventIdleStack + kEventStackSize, kEventStackSize,
                       sEventIdleThreadPriority, OS_THREAD_ATTR_DETACH))
        sEventIdleThreadCreated.store(true);
    OSSetPowerCallback(PowerButtonCallback);
    OSSetResetCallback(ResetCallback);
    OSCreateAlarm(&sEventAlarm);
    for (;;)
    {
        // Arming and sleeping form one step: the alarm's resume cannot slip
        // in between and be lost, since its handler needs interrupts.
        bool enabled = OSDisableInterrupts();
        OSSetAlarm(&sEventAlarm, sEventAlarmTicks, EventAlarmHandler);
        OSSuspendThread(OSGetCurrentThread());
        OSRestoreInterrupts(enabled);
        bool clear;
        do
        {
            if (_pAudioDeviceServices)
                _pAudioDeviceServices->Update();
            ResetCheck();
            clear = DvdCheck();
            // While the error screen is up the drive is polled without the
            // alarm. The console spins here; a host thread would take a
            // whole core, so it naps a millisecond between polls.
            if (!clear)
                OSSleepTicks(OSMillisecondsToTicks(1));
        } while (!clear);
    }
}

void ForceReadCallback(std::int32_t, DVDFileInfo*)
{
    s_doneRead.store(true);
}

void PresentFrameBuffer(void* frameBuffer)
{
    VISetNextFrameBuffer(frameBuffer);
    VIFlush();
}

void ShowDiscErrorScreen(std::int32_t status)
{
    bool enabled = OSDisableInterrupts();
    if (_pSoundPlayerServices && !_pSoundPlayerServices->IsPaused())
    {
        ENgcEngine::SetHasPausedSoundPlayer(true);
        _pSoundPlayerServices->PauseMusic();
        _pSoundPlayerServices->PauseSounds();
    }
    if (_pAudioDeviceServices)
    {
        if (_pAudioDeviceServices->IsPlayingMusic())
        {
            ENgcEngine::SetHasPausedActualAudio(true);
            _pAudioDeviceServices->PauseMusic();
        }
        _pAudioDeviceServices->PauseEffects();
        _pAudioDeviceServices->Update();
        _pAudioDeviceServices->Update();
    }
    if (_pMoviePauseSound)
        _pMoviePauseSound(true);
    ENgcEngine::SetIsDisplayingErrorMessage(true);
    gAudioEnabled.store(0);
    SaveAndReplaceRetraceCallbacks();
    if (sEventIdleThreadCreated.load())
        OSResumeThread(&sEventIdleThread);
    OSRestoreInterrupts(enabled);

    VISetBlack(true);
    VIFlush();
    VIWaitForRetrace();
    VIWaitForRetrace();
    VISetBlack(false);

    StopRemoteMotors();

    const GXRenderModeObj* mode = _pRenderServices ? _pRenderServices->GetRenderMode() : nullptr;
    if (!mode && _pRenderServices)
    {
        _pRenderServices->InitVideo();
        mode = _pRenderServices->GetRenderMode();
    }
    OSSleepTicks(OSMillisecondsToTicks(33));

    void* frameBuffer = _pRenderServices ? _pRenderServices->GetExternalFrameBuffer() : nullptr;
    if (mode && frameBuffer)
    {
        int width = mode->fbWidth;
        int size = static_cast<int>(((mode->fbWidth + 15u) & ~15u) * mode->xfbHeight * 2u);
        XOSFontStartup();
        XOSFontSetXFB(frameBuffer, width, size);
        _pRenderServices->DebugTextSetFrameBuffer(frameBuffer, width, size);
        XOSFontClearScreen();

        const std::uint16_t* message = ENgcGetDVDErrorString(status);
        int widest = 0;
        int units = 0;
        XOSFontGetStringLineSize(message, widest, units);
        XOSFontDrawString((width - widest) / 2, kErrorMessageLine, message);
        PresentFrameBuffer(frameBuffer);
    }
    else
    {
        // No video to draw into: the screen stays black.
        Printf("DvdCheck: drive status %d, no frame buffer for the message\n", static_cast<int>(status));
    }
    s_DiskError.store(true);
    gNumDiskErrors.fetch_add(1);
}

} // namespace

// The audio and the memory card install themselves while the statics are
// built; naming them here keeps them in every program with a console engine.
extern const void* const gConsoleDevices[];
const void* const gConsoleDevices[] = {&_ngcAudio, &_wiiMemoryCard};

void ENgcEngine::RegisterServices()
{
    _consoleServices.driveStatus = &ENgcEngine::NgcDvdGetDriveStatus;
    _consoleServices.isResetting = &ENgcEngine::IsResetting;
    _consoleServices.initControllers = [] { return !_pCtrlMan || _pCtrlMan->Init(); };
    _consoleServices.updateControllers = [] {
        if (_pCtrlMan)
            _pCtrlMan->Update();
    };
    _consoleServices.stopControllers = [] {
        if (_pCtrlMan)
            _pCtrlMan->Stop();
    };
    _consoleServices.archiveOnHardDisk = [](const char* path) { return g_hddThread.ArcIsCurrent(path); };
    _consoleServices.allocMovie = &ENgcGraphicsAllocMovie;
    _consoleServices.freeMovie = &ENgcGraphicsFreeMovie;
    _consoleServices.samples = _pAudiosampleman;
    // The samples start after the models and stop after the datasets.
    RegisterEngineResourceManager({&_ngcAudioSampleMan, "samples"}, "models", "datasets");
}

ENgcEngine::ENgcEngine()
{
    RegisterServices();
    _pEngine = this;
    // What the console's event thread and the save screens left from an
    // earlier engine of this process does not carry over: requests, the
    // shutdown in progress, the disc error screen and its count.
    s_RequestedReset.store(kResetNone);
    s_bShuttingDown.store(false);
    g_backgroundSaveInProgress.store(false);
    s_DiskError.store(false);
    gNumDiskErrors.store(0);
    gAudioEnabled.store(1);
    m_displayingErrorMessage.store(false);
    m_PausedSoundPlayer.store(false);
    m_PausedActualAudio.store(false);
    // The movies' own start of the audio hardware is due again: the
    // hardware of an earlier engine may have been stopped since.
    ENgcMovie::miniaudioboot = false;
    _retracetime = 1.0f / 60.0f;
    DVDSetAutoFatalMessaging(true);
}

ENgcEngine::~ENgcEngine() = default;

bool ENgcEngine::Init()
{
    SetFramePacingFromMeasuredTime(false);
    OSInitFastCast();
    return EEngine::Init();
}

void ENgcEngine::EnterMovieMode()
{
    EEngine::EnterMovieMode();
    if (_pRenderServices)
    {
        _pRenderServices->ForceDisableFullSceneAA(true);
        _pRenderServices->ForceDisableFog(true);
    }
}

void ENgcEngine::ExitMovieMode()
{
    EEngine::ExitMovieMode();
    if (_pRenderServices)
    {
        _pRenderServices->ForceDisableFullSceneAA(false);
        _pRenderServices->ForceDisableFog(false);
    }
}

void ENgcEngine::PreFrameUpdate()
{
    // A scripted run's frame is two retraces of time, whatever the host
    // took: the movie moves on by those retraces too, waiting for its decoders
    // instead of dropping what they have not finished. The frame's retraces
    // show the frame drawn before, once the processor has reached its end.
    // What the background thread was given ends before the frame, so that a
    // load is seen finished on the same frame in every run.
    OSHostFrameBegins(static_cast<std::uint32_t>(_framecount + 1));
    const bool frameClock = VIHostHasFrameClock();
    if (frameClock)
    {
        THPHostSetManualTiming(true);
        THPHostWaitForRetraceSound();
        GXHostWaitIdle();
        OSHostFramePhaseEnds(OSFramePhase::kDrawWait);
        if (_pBackground)
            _pBackground->Flush();
        OSHostFramePhaseEnds(OSFramePhase::kLoads);
    }
    VIHostBeginFrame();
    if (frameClock)
        THPHostStepRetraces(VIHostGetFrameClockRetraces());
    OSHostFramePhaseEnds(OSFramePhase::kPresent);
    EEngine::PreFrameUpdate();
    // Paced, the engine's own wait for the renderer is the frame before's
    // drawing.
    OSHostFramePhaseEnds(OSFramePhase::kDrawWait);
}

unsigned int ENgcEngine::GetClockCycles()
{
    return OSGetTick();
}

namespace
{
std::atomic<ProtectedAllocPool*> gDLPool{nullptr};
} // namespace

void* ENgcEngine::mpTextureWorkBuffer = nullptr;
void* ENgcEngine::mpSwizzledTextureWorkBuffer = nullptr;

void* ENgcEngine::GetTextureWorkBuffer()
{
    if (mpTextureWorkBuffer)
        std::memset(mpTextureWorkBuffer, 0, kTextureWorkBufferSize);
    return mpTextureWorkBuffer;
}

void* ENgcEngine::GetSwizzledTextureWorkBuffer()
{
    if (mpSwizzledTextureWorkBuffer)
        std::memset(mpSwizzledTextureWorkBuffer, 0, kTextureWorkBufferSize);
    return mpSwizzledTextureWorkBuffer;
}

bool ENgcEngine::InitMemoryManager()
{
    bool result = ::InitMemoryManager();
    if (!mpTextureWorkBuffer)
        mpTextureWorkBuffer = TextureHeap()->MallocAlignedWrapper(kTextureWorkBufferSize, 32, 0, 0);
    if (!mpSwizzledTextureWorkBuffer)
    {
        mpSwizzledTextureWorkBuffer = TextureHeap()->MallocAlignedWrapper(kTextureWorkBufferSize, 32, 0, 0);
        if (mpSwizzledTextureWorkBuffer)
            std::memset(mpSwizzledTextureWorkBuffer, 0, kTextureWorkBufferSize);
    }
    if (!gDLPool.load(std::memory_order_acquire))
    {
        // 64 spare bytes so that the blocks can start on a 64-byte boundary.
        void* area = ResourceHeap()->MallocAlignedWrapper(kDLPoolBlocks * kDLPoolBlockSize + 64, 64, 0, 0);
        if (area)
            gDLPool.store(new ProtectedAllocPool("EDL", area, kDLPoolBlockSize, kDLPoolBlocks),
                          std::memory_order_release);
    }
    return result;
}

ProtectedAllocPool* ENgcEngine::GetDLProtectedPool()
{
    return gDLPool.load(std::memory_order_acquire);
}

int ENgcEngine::InitConsole()
{
    if (!sNeedsConsoleInit)
        return 1;
    DVDInit();
    // The index is what the event thread's forced read targets: the read's
    // completion tells that a removed disc is back. Opened before the thread
    // starts, so that a disc without one starts nothing.
    if (!DVDOpen("data/index.ind", &s_forceRead))
    {
        Printf("InitConsole: the disc has no data/index.ind\n");
        return 0;
    }
    s_forceReadOpen.store(true);
    sNeedsConsoleInit = false;
    OSCreateThread(&sEventThread, EventThread, nullptr, sEventStack + kEventStackSize, kEventStackSize,
                   sEventThreadPriority, OS_THREAD_ATTR_DETACH);
    OSResumeThread(&sEventThread);
    return 1;
}

void ENgcEngine::RestartConsole()
{
    {
        OSInterruptGuard guard;
        if (sRetraceCallbacksSaved)
        {
            VISetPostRetraceCallback(sEventOldPostRetrace);
            VISetPreRetraceCallback(sEventOldPreRetrace);
            // The screen the reset's preparation blacked out is the new
            // start's again, whose video is set up already.
            VISetBlack(false);
        }
        sEventOldPostRetrace = nullptr;
        sEventOldPreRetrace = nullptr;
        sRetraceCallbacksSaved = false;
    }
    if (sNeedsConsoleInit || !OSIsThreadTerminated(&sEventThread))
        return;
    // The request the old event thread carried out is never cleared; the new
    // one would carry it out again before the new engine exists to forget it.
    s_RequestedReset.store(kResetNone);
    s_bShuttingDown.store(false);
    OSCreateThread(&sEventThread, EventThread, nullptr, sEventStack + kEventStackSize, kEventStackSize,
                   sEventThreadPriority, OS_THREAD_ATTR_DETACH);
    OSResumeThread(&sEventThread);
}

bool ENgcEngine::IsResetting()
{
    return s_bShuttingDown.load();
}

std::int32_t ENgcEngine::NgcDvdGetDriveStatus()
{
    std::int32_t status = DVDGetDriveStatus();
    if (_pEngine && !_pEngine->IsResetAllowed() &&
        (status == DVD_STATE_NO_DISK || status == DVD_STATE_WRONG_DISK || status == DVD_STATE_RETRY))
        return DVD_STATE_PAUSING;
    return status;
}

void ENgcEngine::ResumeMusic()
{
    gAudioEnabled.store(1);
    if (m_PausedSoundPlayer && _pSoundPlayerServices)
    {
        _pSoundPlayerServices->ResumeSounds();
        _pSoundPlayerServices->ResumeMusic();
    }
    m_PausedSoundPlayer = false;
    if (m_PausedActualAudio && _pAudioDeviceServices)
        _pAudioDeviceServices->ResumeMusic();
    m_PausedActualAudio = false;
    if (_pAudioDeviceServices)
        _pAudioDeviceServices->ResumeEffects();
    if (_pMoviePauseSound)
        _pMoviePauseSound(false);
}

void RequestReset(ResetType type)
{
    s_RequestedReset.store(type);
}

void PowerButtonCallback()
{
    s_RequestedReset.store(kResetPowerButton);
}

void ResetCallback()
{
    s_RequestedReset.store(kResetButton);
}

bool ResetCheck()
{
    ResetType requested = s_RequestedReset.load();
    if (requested == kResetNone)
        return false;
    return PerformReset(requested);
}

bool PerformReset(ResetType type)
{
    if (type == kResetNone || !TryPrepareForShutdown())
        return false;
    switch (type)
    {
    case kResetPowerButton:
        OSShutdownSystem();
    case kResetButton:
        if (ENgcEngine::IsDisplayingErrorMessage())
            OSReturnToMenu();
        OSRestart(0);
    case kResetReturnToMenu:
        OSReturnToMenu();
    case kResetDataManager:
        OSReturnToDataManager();
    case kResetNone:
        break;
    }
    return true;
}

bool TryPrepareForShutdown()
{
    bool enabled = OSDisableInterrupts();
    if ((_pEngine && !_pEngine->IsResetAllowed()) || g_backgroundSaveInProgress.load() ||
        EWiiMemoryCard::IsNandOperationInProgress())
    {
        OSRestoreInterrupts(enabled);
        return false;
    }
    SaveAndReplaceRetraceCallbacks();
    OSRestoreInterrupts(enabled);

    s_bShuttingDown.store(true);
    _eorFileSys.ShutdownResetList();
    OSSleepTicks(OSMillisecondsToTicks(50));
    VISetBlack(true);
    VIFlush();
    VIWaitForRetrace();
    VIWaitForRetrace();
    StopRemoteMotors();
    if (_pAudioDeviceServices)
        _pAudioDeviceServices->Shutdown();
    return true;
}

bool DvdCheck()
{
    std::int32_t status = ENgcEngine::NgcDvdGetDriveStatus();
    switch (status)
    {
    case DVD_STATE_NO_DISK:
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        if (!s_DiskError.load())
            ShowDiscErrorScreen(status);
        break;
    case DVD_STATE_END:
    case DVD_STATE_WAITING:
    case DVD_STATE_PAUSING:
        break;
    default:
        s_DiskError.store(false);
        break;
    }

    if (s_DiskError.load())
    {
        if (s_forceReadOpen.load() && DVDGetCommandBlockStatus(&s_forceRead.cb) == DVD_STATE_END)
        {
            s_doneRead.store(false);
            DVDReadAsyncPrio(&s_forceRead, s_dummyReadLocation, sizeof(s_dummyReadLocation), 0, ForceReadCallback, 2);
        }
        if (_pHomeButtonDiskEjectUpdate && _pHomeButtonDiskEjectUpdate() && _pRenderServices)
        {
            if (void* frameBuffer = _pRenderServices->GetExternalFrameBuffer())
                PresentFrameBuffer(frameBuffer);
        }
    }

    if (s_doneRead.exchange(false))
    {
        XOSFontShutdown();
        bool enabled = OSDisableInterrupts();
        if (sRetraceCallbacksSaved)
        {
            VISetPostRetraceCallback(sEventOldPostRetrace);
            VISetPreRetraceCallback(sEventOldPreRetrace);
            sEventOldPostRetrace = nullptr;
            sEventOldPreRetrace = nullptr;
            sRetraceCallbacksSaved = false;
        }
        // The host's idle thread has suspended itself already.
        OSRestoreInterrupts(enabled);
    }
    return !s_DiskError.load();
}

namespace
{
std::atomic<int> sResetHolds{0};
std::atomic<int> sBackgroundHolds{0};
} // namespace

EResetHold::EResetHold(bool background) : mBackground(background)
{
    bool enabled = OSDisableInterrupts();
    if (sResetHolds.fetch_add(1) == 0 && _pEngine)
        _pEngine->SetResetAllowed(false);
    if (mBackground && sBackgroundHolds.fetch_add(1) == 0)
        g_backgroundSaveInProgress.store(true);
    OSRestoreInterrupts(enabled);
}

EResetHold::~EResetHold()
{
    bool enabled = OSDisableInterrupts();
    if (mBackground && sBackgroundHolds.fetch_sub(1) == 1)
        g_backgroundSaveInProgress.store(false);
    if (sResetHolds.fetch_sub(1) == 1 && _pEngine)
        _pEngine->SetResetAllowed(true);
    OSRestoreInterrupts(enabled);
}

void ChangeExecutable(const char* path, const char* arg, ...)
{
    if (!TryPrepareForShutdown())
        return;
    OSExecl(path, arg);
}
