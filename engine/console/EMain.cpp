// The program's start-up behind main: memory, console, the start-up
// registry, the arguments; then the application thread, while the main
// thread becomes the idle thread.
#include "engine/console/ENgcEngine.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "foundation/memory/EGlobalManager.h"

EThread _idleThread;
void (*_pExitFunc)() = nullptr;

int MainInit(int argc, char** argv)
{
    ENgcEngine::InitMemoryManager();
    // Without the disc's index nothing can start; the caller reports it.
    if (!ENgcEngine::InitConsole())
        return -1;
    EGlobalManager::Startup();
    if (_pApp)
        _pApp->SetArgs(argc, argv);
    _idleThread.AttachToCallingThread();
    _idleThread.SetThreadName("Idle");
    return 0;
}

int StartMainThread(int)
{
    if (_pApp)
        _pApp->CreateAndStartAppThread();
    _idleThread.SetPriority(0);
    _pEngine->Idle();
    // Not reached while the console runs: the idle loop never ends.
    EGlobalManager::Shutdown();
    if (_pExitFunc)
        _pExitFunc();
    return 0;
}
