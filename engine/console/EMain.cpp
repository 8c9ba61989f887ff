// The program's start-up behind main: memory, console, the start-up
// registry, the arguments; then the application thread, while the main
// thread becomes the idle thread. A restart inside the process comes back
// to the main thread, which starts the game again.
#include "engine/console/ENgcEngine.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/core/ERenderServices.h"
#include "foundation/memory/EGlobalManager.h"
#include "platform/PlatformHost.h"
#include "platform/os/OS.h"

#include <atomic>

EThread _idleThread;
void (*_pExitFunc)() = nullptr;

namespace
{

int sArgc = 0;
char** sArgv = nullptr;
void (*sMakeGame)() = nullptr;
void (*sUnmakeGame)() = nullptr;
std::atomic<bool> sRestarting{false};
// The thread other than the application's that carried the restart out; it
// is still ending when the main thread's idle loop sees the restart.
std::atomic<OSThread*> sRestartingThread{nullptr};

[[noreturn]] void RestartInProcess(std::uint32_t)
{
    if (!(_pApp && _pApp->IsCallingThread()))
        sRestartingThread.store(OSGetCurrentThread());
    sRestarting.store(true);
    if (_pEngine)
        _pEngine->EndIdle();
    // The application thread gives its frame up and shuts the game down.
    if (_pApp && _pApp->IsCallingThread())
        throw EApp::Restart{};
    // Any other thread (the event thread carrying out the reset button)
    // asks the application thread to, and ends: the console starts it
    // again with the game.
    if (_pApp)
        _pApp->RequestRestart();
    if (_pRenderServices)
        _pRenderServices->ReleaseFrameWait();
    OSExitThread(nullptr);
}

// On the main thread, once its idle loop has ended.
void RestartGame()
{
    if (_pApp)
        OSJoinThread(_pApp->GetHandle(), nullptr);
    // The game must not be unmade under that thread, and the console can
    // only start its event thread again once the old one has ended: one seen
    // still running would be left to end, and the new start would have none
    // to carry out its buttons.
    if (OSThread* thread = sRestartingThread.exchange(nullptr))
        OSJoinThread(thread, nullptr);
    EGlobalManager::Shutdown();
    sUnmakeGame();
    PlatformHostRestart();
    ENgcEngine::RestartConsole();
    sMakeGame();
    EGlobalManager::Startup();
    if (_pApp)
        _pApp->SetArgs(sArgc, sArgv);
}

} // namespace

void SetGameMaker(void (*make)(), void (*unmake)())
{
    sMakeGame = make;
    sUnmakeGame = unmake;
}

int MainInit(int argc, char** argv)
{
    ENgcEngine::InitMemoryManager();
    // Without the disc's index nothing can start; the caller reports it.
    if (!ENgcEngine::InitConsole())
        return -1;
    EGlobalManager::Startup();
    sArgc = argc;
    sArgv = argv;
    if (_pApp)
        _pApp->SetArgs(argc, argv);
    if (sMakeGame && sUnmakeGame)
        OSHostSetRestartHandler(RestartInProcess);
    _idleThread.AttachToCallingThread();
    _idleThread.SetThreadName("Idle");
    return 0;
}

int StartMainThread(int)
{
    for (;;)
    {
        if (_pApp)
            _pApp->CreateAndStartAppThread();
        _idleThread.SetPriority(0);
        _pEngine->Idle();
        if (!sRestarting.exchange(false))
            break;
        RestartGame();
    }
    // Not reached while the console runs: the idle loop ends only for a
    // restart.
    EGlobalManager::Shutdown();
    if (_pExitFunc)
        _pExitFunc();
    return 0;
}
