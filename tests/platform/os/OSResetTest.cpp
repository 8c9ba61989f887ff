#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

OSSemaphore gPressed;
bool gInterruptsDisabled = false;

void OnPower()
{
    gInterruptsDisabled = OSInterruptsDisabled();
    OSSignalSemaphore(&gPressed);
}

TEST(OSReset, PowerButtonRunsTheCallbackAsAnInterrupt)
{
    OSInitSemaphore(&gPressed, 0);
    OSPowerCallback old = OSSetPowerCallback(OnPower);
    OSHostPressPowerButton();
    OSWaitSemaphore(&gPressed);
    EXPECT_TRUE(gInterruptsDisabled);
    EXPECT_EQ(OSSetPowerCallback(old), &OnPower);
}

TEST(OSReset, TerminationSignalPressesThePowerButton)
{
    OSInitSemaphore(&gPressed, 0);
    OSPowerCallback old = OSSetPowerCallback(OnPower);
    OSHostCatchPowerSignals();
    std::raise(SIGTERM);
    OSWaitSemaphore(&gPressed);
    OSSetPowerCallback(old);
}

void ExitHandler(OSHostExitReason reason)
{
    std::fprintf(stderr, "exit reason %d\n", static_cast<int>(reason));
}

TEST(OSResetDeathTest, ShutdownEndsTheProcessWithCodeZeroAfterTheHandler)
{
    EXPECT_EXIT(
        {
            OSHostSetExitHandler(ExitHandler);
            OSShutdownSystem();
        },
        testing::ExitedWithCode(0), "exit reason 0");
}

} // namespace
