#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

namespace
{

TEST(OSSemaphore, CountsAndTryWait)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 2);
    EXPECT_EQ(OSTryWaitSemaphore(&sem), 2);
    EXPECT_EQ(OSWaitSemaphore(&sem), 1);
    EXPECT_LE(OSTryWaitSemaphore(&sem), 0);
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 0);
    EXPECT_EQ(OSSignalSemaphore(&sem), 0);
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 1);
}

TEST(OSSemaphore, NoUnitIsLostBetweenManyProducersAndConsumers)
{
    constexpr int kThreads = 4;
    constexpr int kUnitsEach = 20000;
    OSSemaphore sem;
    OSInitSemaphore(&sem, 0);
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back([&] {
            for (int n = 0; n < kUnitsEach; ++n)
            {
                OSWaitSemaphore(&sem);
                taken.fetch_add(1);
            }
        });
        threads.emplace_back([&] {
            for (int n = 0; n < kUnitsEach; ++n)
                OSSignalSemaphore(&sem);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(taken.load(), kThreads * kUnitsEach);
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 0);
}

// A thread that waits on a semaphore of its own frees it once the wait
// returns: the signal must be done with it by then. Here the memory is at
// once taken by another semaphore with a sleeper, which a late signal would
// wake.
TEST(OSSemaphore, IsNoLongerTouchedOnceItsWaiterReturns)
{
    constexpr int kRounds = 20000;
    alignas(OSSemaphore) unsigned char storage[sizeof(OSSemaphore)];
    std::atomic<OSSemaphore*> toSignal{nullptr};
    std::atomic<int> signalled{0};
    std::thread signaller([&] {
        for (int round = 0; round < kRounds; ++round)
        {
            OSSemaphore* sem = nullptr;
            while (!(sem = toSignal.exchange(nullptr)))
            {
            }
            if (round % 2 == 0)
                OSSignalSemaphore(sem);
            else
                OSSignalSemaphoreBelow(sem, 1);
            signalled.store(round + 1);
        }
    });
    int touched = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto* sem = new (storage) OSSemaphore;
        OSInitSemaphore(sem, 0);
        toSignal.store(sem);
        OSWaitSemaphore(sem);
        // Reused at once: it now reads as having a sleeper.
        std::uint32_t wakes = sem->wakeSequence.load();
        sem->sleepers.store(1);
        while (signalled.load() != round + 1)
            std::this_thread::yield();
        if (sem->wakeSequence.load() != wakes || sem->count.load() != 0)
            ++touched;
        sem->~OSSemaphore();
    }
    signaller.join();
    EXPECT_EQ(touched, 0);
}

// Waiters that have stopped polling go straight to sleep: every signal then
// races a waiter between its last look at the count and its sleep, and none
// may be lost (a lost one hangs the exchange).
TEST(OSSemaphore, NoWakeUpIsLostBetweenTheLastLookAndTheSleep)
{
    constexpr int kRounds = 20000;
    OSSemaphore ping;
    OSSemaphore pong;
    OSInitSemaphore(&ping, 0);
    OSInitSemaphore(&pong, 0);
    std::thread other([&] {
        for (int round = 0; round < kRounds; ++round)
        {
            ping.pollWorth.store(0);
            OSWaitSemaphore(&ping);
            OSSignalSemaphore(&pong);
        }
    });
    for (int round = 0; round < kRounds; ++round)
    {
        OSSignalSemaphore(&ping);
        pong.pollWorth.store(0);
        OSWaitSemaphore(&pong);
    }
    other.join();
    EXPECT_EQ(OSGetSemaphoreCount(&ping), 0);
    EXPECT_EQ(OSGetSemaphoreCount(&pong), 0);
}

// A thread that waits for a timer each time stops polling for it; the wait
// still ends with each signal. The timer signals only once the waiter is
// asleep and then some: on a loaded machine a timer that merely sleeps
// first can be late enough for its unit to be waiting when the waiter
// comes, which is a wait the poll does win.
TEST(OSSemaphore, WaitsThatOutlastThePollStopPolling)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 0);
    EXPECT_GT(sem.pollWorth.load(), 0);
    constexpr int kWaits = 24;
    std::atomic<int> waited{0};
    std::thread timer([&] {
        for (int n = 0; n < kWaits; ++n)
        {
            // The waiter has left the last wait's sleepers before it counts.
            while (waited.load() != n || sem.sleepers.load() == 0)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            OSSignalSemaphore(&sem);
        }
    });
    for (int n = 0; n < kWaits; ++n)
    {
        OSWaitSemaphore(&sem);
        waited.fetch_add(1);
    }
    timer.join();
    EXPECT_EQ(sem.pollWorth.load(), 0);
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 0);
}

TEST(OSMutex, IsRecursiveAndReportsItsCount)
{
    OSMutex mutex;
    OSInitMutex(&mutex);
    OSLockMutex(&mutex);
    OSLockMutex(&mutex);
    EXPECT_EQ(OSGetMutexCount(&mutex), 2);
    std::thread other([&] { EXPECT_FALSE(OSTryLockMutex(&mutex)); });
    other.join();
    OSUnlockMutex(&mutex);
    OSUnlockMutex(&mutex);
    EXPECT_EQ(OSGetMutexCount(&mutex), 0);
    std::thread again([&] {
        EXPECT_TRUE(OSTryLockMutex(&mutex));
        OSUnlockMutex(&mutex);
    });
    again.join();
}

TEST(OSMutexDeathTest, UnlockByANonOwnerPanics)
{
    OSMutex mutex;
    OSInitMutex(&mutex);
    EXPECT_DEATH(OSUnlockMutex(&mutex), "does not own");
}

TEST(OSInterrupts, NestedDisableRestoresOnlyAtTheOuterLevel)
{
    ASSERT_FALSE(OSInterruptsDisabled());
    bool outer = OSDisableInterrupts();
    bool inner = OSDisableInterrupts();
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    OSRestoreInterrupts(inner);
    EXPECT_TRUE(OSInterruptsDisabled());
    OSRestoreInterrupts(outer);
    EXPECT_FALSE(OSInterruptsDisabled());
}

TEST(OSInterrupts, AGuardRestoresOnEveryWayOutAndNests)
{
    auto leaveEarly = [](bool early) {
        OSInterruptGuard guard;
        if (early)
            return OSInterruptsDisabled();
        OSInterruptGuard inner;
        return OSInterruptsDisabled();
    };
    EXPECT_TRUE(leaveEarly(true));
    EXPECT_FALSE(OSInterruptsDisabled());
    {
        OSInterruptGuard outer;
        EXPECT_TRUE(leaveEarly(false));
        EXPECT_TRUE(OSInterruptsDisabled()) << "the inner guards restore to disabled";
    }
    EXPECT_FALSE(OSInterruptsDisabled());
}

TEST(OSInterrupts, ExcludeOtherThreads)
{
    std::atomic<bool> otherIn{false};
    bool enabled = OSDisableInterrupts();
    std::thread other([&] {
        bool was = OSDisableInterrupts();
        otherIn = true;
        OSRestoreInterrupts(was);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(otherIn.load());
    OSRestoreInterrupts(enabled);
    other.join();
    EXPECT_TRUE(otherIn.load());
}

TEST(OSInterrupts, AreGivenUpWhileTheHolderBlocks)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 0);
    std::thread other([&] {
        bool was = OSDisableInterrupts();
        OSSignalSemaphore(&sem);
        OSRestoreInterrupts(was);
    });
    bool enabled = OSDisableInterrupts();
    OSWaitSemaphore(&sem); // would deadlock if the wait kept the lock
    EXPECT_TRUE(OSInterruptsDisabled());
    OSRestoreInterrupts(enabled);
    other.join();
}

} // namespace

namespace
{

TEST(OSSemaphore, SignalBelowNeverPassesTheMaximumUnderContention)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 0);
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < 5000; ++n)
                added += OSSignalSemaphoreBelow(&sem, 3) ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 3);
    EXPECT_EQ(added.load(), 3);
}

} // namespace
