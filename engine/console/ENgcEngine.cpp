#include "engine/console/ENgcEngine.h"

#include "foundation/ENgcFileSystem.h"
#include "foundation/Printf.h"
#include "foundation/QZHeap.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"

std::atomic<ResetType> s_RequestedReset{kResetNone};
std::atomic<bool> s_bShuttingDown{false};
std::atomic<bool> g_backgroundSaveInProgress{false};
std::uint32_t sEventAlarmTicks = (OS_BUS_CLOCK / 4 / 1000) * 10;

bool ENgcEngine::m_displayingErrorMessage = false;
bool ENgcEngine::m_PausedSoundPlayer = false;
bool ENgcEngine::m_PausedActualAudio = false;

namespace
{

constexpr OSPriority sEventThreadPriority = 0;
constexpr OSPriority sEventIdleThreadPriority = 1;
constexpr std::uint32_t kEventStackSize = 4096;

OSThread sEventThread;
OSThread sEventIdleThread;
alignas(32) unsigned char sEventStack[kEventStackSize];
alignas(32) unsigned char sEventIdleStack[kEventStackSize];
OSAlarm sEventAlarm;
DVDFileInfo s_forceRead;

VIRetraceCallback sEventOldPostRetrace = nullptr;
VIRetraceCallback sEventOldPreRetrace = nullptr;

void EmptyRetraceCallback(std::uint32_t) {}

void EventAlarmHandler(OSAlarm*)
{
    OSResumeThread(&sEventThread);
}

// While a disc error screen is up, this thread takes every cycle the event
// thread leaves so that no game thread runs. Host threads do not yield to
// priorities, so here it only waits to be resumed again; the frame loop
// still freezes by itself on the error status.
void* EventIdleThread(void*)
{
    for (;;)
        OSSuspendThread(OSGetCurrentThread());
}

void* EventThread(void*)
{
    OSCreateThread(&sEventIdleThread, EventIdleThread, nullptr, sEventIdleStack + kEventStackSize, kEventStackSize,
                   sEventIdleThreadPriority, OS_THREAD_ATTR_DETACH);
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
        ResetCheck();
    }
}

} // namespace

ENgcEngine _ngcEngine;

ENgcEngine::ENgcEngine()
{
    _pEngine = this;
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
}

void ENgcEngine::ExitMovieMode()
{
    EEngine::ExitMovieMode();
}

void ENgcEngine::PreFrameUpdate()
{
    EEngine::PreFrameUpdate();
}

unsigned int ENgcEngine::GetClockCycles()
{
    return OSGetTick();
}

bool ENgcEngine::InitMemoryManager()
{
    return ::InitMemoryManager();
}

int ENgcEngine::InitConsole()
{
    static bool sNeedsInit = true;
    if (!sNeedsInit)
        return 1;
    sNeedsInit = false;
    DVDInit();
    OSCreateThread(&sEventThread, EventThread, nullptr, sEventStack + kEventStackSize, kEventStackSize,
                   sEventThreadPriority, OS_THREAD_ATTR_DETACH);
    OSResumeThread(&sEventThread);
    // The forced read that tells when a removed disc is back. A host folder
    // without the index will not grow one later, so this is not retried.
    if (!DVDOpen("data/index.ind", &s_forceRead))
        Printf("tavs: the disc has no data/index.ind\n");
    return 1;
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
    if ((_pEngine && !_pEngine->IsResetAllowed()) || g_backgroundSaveInProgress.load())
    {
        OSRestoreInterrupts(enabled);
        return false;
    }
    sEventOldPostRetrace = VISetPostRetraceCallback(EmptyRetraceCallback);
    sEventOldPreRetrace = VISetPreRetraceCallback(EmptyRetraceCallback);
    OSRestoreInterrupts(enabled);

    s_bShuttingDown.store(true);
    _eorFileSys.ShutdownResetList();
    OSSleepTicks(OSMillisecondsToTicks(50));
    VISetBlack(true);
    VIFlush();
    VIWaitForRetrace();
    VIWaitForRetrace();
    return true;
}
