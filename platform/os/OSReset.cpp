#include "platform/os/OSInternal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace
{

std::atomic<OSResetCallback> gResetCallback{nullptr};
std::atomic<OSPowerCallback> gPowerCallback{nullptr};
std::atomic<OSHostExitHandler> gExitHandler{nullptr};
std::atomic<OSHostRestartHandler> gRestartHandler{nullptr};
std::atomic<std::uint32_t> gResetCode{0};

// Button presses reach the game as the console's would: from an interrupt,
// that is on the alarm thread with interrupts disabled.
OSAlarm gPowerAlarm;
OSAlarm gResetAlarm;

// A press made before the program installs its callback (during start-up)
// is kept for it rather than lost: the console's event thread installs them
// on its own thread, which a quick game can outrun to its first press.
bool gPowerPending = false; // with interrupts disabled
bool gResetPending = false; // with interrupts disabled

void PowerAlarm(OSAlarm*)
{
    if (OSPowerCallback callback = gPowerCallback.load())
        callback();
    else
        gPowerPending = true;
}

void ResetAlarm(OSAlarm*)
{
    if (OSResetCallback callback = gResetCallback.load())
        callback();
    else
        gResetPending = true;
}

sem_t gSignalSemaphore;

void OnSignal(int)
{
    int saved = errno;
    sem_post(&gSignalSemaphore); // async-signal-safe
    errno = saved;
}

void* SignalWatcher(void*)
{
    for (;;)
    {
        if (sem_wait(&gSignalSemaphore) == 0)
            OSHostPressPowerButton();
    }
    return nullptr;
}

[[noreturn]] void EndProcess(OSHostExitReason reason)
{
    if (OSHostExitHandler handler = gExitHandler.load())
        handler(reason);
    std::fflush(nullptr);
    // The console is off: every thread ends with the process, and no static
    // destructor runs under threads that are still there.
    std::_Exit(0);
}

} // namespace

OSResetCallback OSSetResetCallback(OSResetCallback callback)
{
    OSInterruptGuard guard;
    OSResetCallback old = gResetCallback.exchange(callback);
    if (callback && gResetPending)
    {
        gResetPending = false;
        OSSetAlarm(&gResetAlarm, 0, ResetAlarm);
    }
    return old;
}

OSPowerCallback OSSetPowerCallback(OSPowerCallback callback)
{
    // The alarm handler runs with interrupts disabled, so a press cannot
    // fall between the exchange and the look at a waiting one.
    OSInterruptGuard guard;
    OSPowerCallback old = gPowerCallback.exchange(callback);
    if (callback && gPowerPending)
    {
        gPowerPending = false;
        OSSetAlarm(&gPowerAlarm, 0, PowerAlarm);
    }
    return old;
}

void OSHostPressPowerButton()
{
    OSSetAlarm(&gPowerAlarm, 0, PowerAlarm);
}

void OSHostPressResetButton()
{
    OSSetAlarm(&gResetAlarm, 0, ResetAlarm);
}

void OSHostCatchPowerSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sem_init(&gSignalSemaphore, 0, 0);
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        if (pthread_create(&thread, &attr, SignalWatcher, nullptr) != 0)
            OSPanic(__FILE__, __LINE__, "the host refused the signal watcher thread");
        pthread_attr_destroy(&attr);
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    });
}

OSHostExitHandler OSHostSetExitHandler(OSHostExitHandler handler)
{
    return gExitHandler.exchange(handler);
}

void OSShutdownSystem()
{
    EndProcess(OSHostExitReason::PowerOff);
}

void OSRestart(std::uint32_t resetCode)
{
    gResetCode.store(resetCode);
    if (OSHostRestartHandler handler = gRestartHandler.load())
        handler(resetCode);
    EndProcess(OSHostExitReason::Restart);
}

std::uint32_t OSGetResetCode()
{
    return gResetCode.load();
}

OSHostRestartHandler OSHostSetRestartHandler(OSHostRestartHandler handler)
{
    return gRestartHandler.exchange(handler);
}

void OSReturnToMenu()
{
    EndProcess(OSHostExitReason::ReturnToMenu);
}

void OSReturnToDataManager()
{
    EndProcess(OSHostExitReason::ReturnToDataManager);
}

namespace
{
char gExeclPath[256];
}

void OSExecl(const char* path, const char* arg)
{
    std::snprintf(gExeclPath, sizeof(gExeclPath), "%s", path ? path : "");
    (void)arg;
    EndProcess(OSHostExitReason::Execl);
}

const char* OSHostGetExeclPath()
{
    return gExeclPath;
}

void OSHostReset()
{
    // The reset and power callbacks stay: the console's event thread sets
    // them once, and it lives as long as the process.
    gExitHandler.store(nullptr);
    gRestartHandler.store(nullptr);
    gResetCode.store(0);
    {
        OSInterruptGuard guard;
        gPowerPending = false;
        gResetPending = false;
    }
    OSHostSetReportEnabled(false);
}
