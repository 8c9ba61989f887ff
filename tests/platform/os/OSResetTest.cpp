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

OSSemaphore gMarker;

void OnMarker(OSAlarm*)
{
    OSSignalSemaphore(&gMarker);
}

// Waits until the alarm thread has run everything due before now.
void AfterDueAlarms()
{
    OSAlarm marker;
    OSCreateAlarm(&marker);
    OSInitSemaphore(&gMarker, 0);
    OSSetAlarm(&marker, OSMillisecondsToTicks(1), OnMarker);
    OSWaitSemaphore(&gMarker);
}

// A press before the program has installed its callback (a run told to stop
// after its first frames, a termination signal during start-up, a game that
// presses reset before the console's event thread is up) waits for the
// callback instead of being lost; the host's reset forgets it.
TEST(OSReset, APressBeforeTheCallbackReachesItOnceItIsInstalled)
{
    struct Button
    {
        const char* name;
        void (*press)();
        void (*install)(void (*callback)());
    };
    const Button buttons[] = {
        {"power", OSHostPressPowerButton, [](void (*callback)()) { OSSetPowerCallback(callback); }},
        {"reset", OSHostPressResetButton, [](void (*callback)()) { OSSetResetCallback(callback); }},
    };
    OSPowerCallback oldPower = OSSetPowerCallback(nullptr);
    OSResetCallback oldReset = OSSetResetCallback(nullptr);
    for (const Button& button : buttons)
    {
        SCOPED_TRACE(button.name);
        OSInitSemaphore(&gPressed, 0);
        gInterruptsDisabled = false;
        button.install(nullptr);
        button.press();
        AfterDueAlarms();
        button.install(OnPower);
        AfterDueAlarms();
        EXPECT_EQ(OSTryWaitSemaphore(&gPressed), 1);
        EXPECT_TRUE(gInterruptsDisabled);

        button.install(nullptr);
        button.press();
        AfterDueAlarms();
        OSHostReset();
        button.install(OnPower);
        AfterDueAlarms();
        EXPECT_EQ(OSGetSemaphoreCount(&gPressed), 0);
        button.install(nullptr);
    }
    OSSetPowerCallback(oldPower);
    OSSetResetCallback(oldReset);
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

struct Restarted
{
    std::uint32_t code;
};

void ThrowRestarted(std::uint32_t code)
{
    throw Restarted{code};
}

// A restart handler takes the restart instead of the process ending, and the
// code stays for the next start to read; a fresh process has neither.
TEST(OSReset, ARestartGoesToTheRestartHandlerAndLeavesItsCode)
{
    EXPECT_EQ(OSGetResetCode(), 0u);
    OSHostSetRestartHandler(ThrowRestarted);
    std::uint32_t taken = 0;
    try
    {
        OSRestart(0xC0000000);
    }
    catch (const Restarted& restarted)
    {
        taken = restarted.code;
    }
    EXPECT_EQ(taken, 0xC0000000u);
    EXPECT_EQ(OSGetResetCode(), 0xC0000000u);
    OSHostReset();
    EXPECT_EQ(OSGetResetCode(), 0u);
    EXPECT_EQ(OSHostSetRestartHandler(nullptr), nullptr);
}

TEST(OSResetDeathTest, WithoutARestartHandlerARestartEndsTheProcess)
{
    EXPECT_EXIT(
        {
            OSHostSetExitHandler(ExitHandler);
            OSRestart(0);
        },
        testing::ExitedWithCode(0), "exit reason 1");
}

} // namespace
