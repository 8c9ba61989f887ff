/*
 * Runs OS threads through their life: created suspended, resumed, then ended by returning, exiting
 * or being cancelled. The thread bodies report through objects on the test's own stack, so a test
 * must join or cancel its thread before it returns. Destructors that run on the way out show that
 * ending a thread unwinds its stack.
 */
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Shared between a test and its thread. The semaphores need OSInitSemaphore before a body uses
// them; ExitEarly touches neither, so its test leaves them alone.
struct Flags
{
    OSSemaphore started;
    OSSemaphore gate;
    std::atomic<int> progress{0};
    std::atomic<bool> destructorRan{false};
};

// Lives on the thread's stack and sets the flag when destroyed, which happens only if the stack is
// unwound.
struct Sentinel
{
    Flags* flags;
    ~Sentinel() { flags->destructorRan = true; }
};

void* BlockOnGate(void* arg)
{
    auto* flags = static_cast<Flags*>(arg);
    Sentinel sentinel{flags};
    OSSignalSemaphore(&flags->started);
    OSWaitSemaphore(&flags->gate);
    // Reached only if the gate is signalled; a cancelled thread must leave from inside the wait.
    flags->progress = 1;
    return nullptr;
}

void* ReturnArg(void* arg)
{
    return arg;
}

void* ExitEarly(void* arg)
{
    auto* flags = static_cast<Flags*>(arg);
    Sentinel sentinel{flags};
    OSExitThread(reinterpret_cast<void*>(7));
}

TEST(OSThread, RefusesPrioritiesOutsideTheRange)
{
    OSThread thread;
    for (OSPriority priority : {-1, 32, 100})
        EXPECT_FALSE(OSCreateThread(&thread, ReturnArg, nullptr, nullptr, 0, priority, 0)) << priority;
    // 31 is the last priority accepted. The thread was never resumed, so it is cancelled rather
    // than joined.
    EXPECT_TRUE(OSCreateThread(&thread, ReturnArg, nullptr, nullptr, 0, 31, 0));
    OSCancelThread(&thread);
}

TEST(OSThread, StartsSuspendedAndJoinsWithItsResult)
{
    OSThread thread;
    int token = 0;
    ASSERT_TRUE(OSCreateThread(&thread, ReturnArg, &token, nullptr, 0, 16, 0));
    EXPECT_TRUE(OSIsThreadSuspended(&thread));
    // The value returned is the suspend count before the call, 1 for a new thread.
    EXPECT_EQ(OSResumeThread(&thread), 1);
    void* result = nullptr;
    ASSERT_TRUE(OSJoinThread(&thread, &result));
    EXPECT_EQ(result, &token);
    EXPECT_TRUE(OSIsThreadTerminated(&thread));
    OSCancelThread(&thread);
}

TEST(OSThread, ExitUnwindsTheStackAndReportsTheValue)
{
    Flags flags;
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, ExitEarly, &flags, nullptr, 0, 16, 0));
    OSResumeThread(&thread);
    void* result = nullptr;
    ASSERT_TRUE(OSJoinThread(&thread, &result));
    EXPECT_EQ(result, reinterpret_cast<void*>(7));
    EXPECT_TRUE(flags.destructorRan);
}

TEST(OSThread, CancelWakesABlockedThreadAndUnwindsIt)
{
    Flags flags;
    OSInitSemaphore(&flags.started, 0);
    OSInitSemaphore(&flags.gate, 0);
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, BlockOnGate, &flags, nullptr, 0, 16, 0));
    OSResumeThread(&thread);
    // Without this wait the cancel could come before the body runs, and there would be no Sentinel
    // to destroy.
    OSWaitSemaphore(&flags.started);
    OSCancelThread(&thread);
    EXPECT_TRUE(OSIsThreadTerminated(&thread));
    EXPECT_TRUE(flags.destructorRan);
    EXPECT_EQ(flags.progress, 0);
}

TEST(OSThread, CancelOfANeverStartedThreadDropsIt)
{
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, ReturnArg, nullptr, nullptr, 0, 16, 0));
    OSCancelThread(&thread);
    EXPECT_TRUE(OSIsThreadTerminated(&thread));
    // A thread dropped before it ran has no result to join for.
    EXPECT_FALSE(OSJoinThread(&thread, nullptr));
}

void* SuspendSelf(void* arg)
{
    auto* progress = static_cast<std::atomic<int>*>(arg);
    progress->store(1);
    OSSuspendThread(OSGetCurrentThread());
    progress->store(2);
    return nullptr;
}

TEST(OSThread, SelfSuspensionLastsUntilResumed)
{
    std::atomic<int> progress{0};
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, SuspendSelf, &progress, nullptr, 0, 16, 0));
    OSResumeThread(&thread);
    // Both conditions are needed: progress becomes 1 just before the thread suspends itself, so on
    // its own it doesn't show that the thread has stopped.
    while (!OSIsThreadSuspended(&thread) || progress.load() != 1)
        std::this_thread::yield();
    // Gives a thread that failed to stop the time to store 2 and be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(progress.load(), 1);
    OSResumeThread(&thread);
    ASSERT_TRUE(OSJoinThread(&thread, nullptr));
    EXPECT_EQ(progress.load(), 2);
}

TEST(OSThread, PriorityIsRecorded)
{
    OSThread* self = OSGetCurrentThread();
    OSPriority before = OSGetThreadPriority(self);
    EXPECT_TRUE(OSSetThreadPriority(self, 3));
    EXPECT_EQ(OSGetThreadPriority(self), 3);
    EXPECT_FALSE(OSSetThreadPriority(self, -1));
    EXPECT_EQ(OSGetThreadPriority(self), 3);
    // The test's own thread goes on to run other tests, so its priority is put back.
    OSSetThreadPriority(self, before);
}

} // namespace
