#include "tests/support/EngineTest.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/core/ERenderServices.h"
#include "foundation/memory/EGlobalManager.h"
#include "platform/PlatformHost.h"

bool EngineBoot::Start()
{
    PlatformHostReset();
    mEngine = std::make_unique<ENgcEngine>();
    return EGlobalManager::Startup();
}

void EngineBoot::Stop()
{
    // The end of the application thread, then the registry's shutdown: what
    // a test started (audio, loader, managers) stops as the program's would.
    if (mEngine)
        mEngine->ShutdownThreads(true);
    EGlobalManager::Shutdown();
    mEngine.reset();
    _pRenderServices = nullptr;
    PlatformHostReset();
}

void EngineTest::SetUp()
{
    // The controllers belong to an engine run: ones still here were started
    // by an earlier test that never stopped them, and would answer as
    // connected remotes in this one.
    for (EController* controller : EControllerManager::_ctrlPads)
        ASSERT_EQ(controller, nullptr) << "controllers left running by an earlier test";
    ASSERT_TRUE(mBoot.Start());
}

void EngineTest::TearDown()
{
    mBoot.Stop();
}
