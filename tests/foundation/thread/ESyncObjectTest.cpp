/*
 * Checks the counting semaphore, the plain mutex, the recursive thread mutex and the scope guard.
 * Counts are read directly where one thread is enough; waiting and exclusion are shown with
 * std::thread helpers that are joined before the final checks.
 */
#include "foundation/thread/ESyncObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

struct CreateCase
{
    const char* name;
    int maximum;
    int initial;
    int expectedCount;
    friend void PrintTo(const CreateCase& row, std::ostream* os) { *os << row.name; }
};

class ESemaphoreCreate : public testing::TestWithParam<CreateCase>
{
};

TEST_P(ESemaphoreCreate, GivesTheStartingCount)
{
    ESemaphore sem;
    ASSERT_TRUE(sem.Create(GetParam().maximum, GetParam().initial));
    EXPECT_EQ(sem.GetCount(), GetParam().expectedCount);
}

INSTANTIATE_TEST_SUITE_P(Counts, ESemaphoreCreate,
                         testing::Values(CreateCase{"MinusOneMeansMaximum", 1, -1, 1},
                                         CreateCase{"MinusOneMeansMaximumOfFour", 4, -1, 4},
                                         CreateCase{"ExplicitZero", 4, 0, 0}, CreateCase{"ExplicitTwo", 4, 2, 2}),
                         [](const testing::TestParamInfo<CreateCase>& row) { return row.param.name; });

TEST(ESemaphore, SurplusReleasesAreDropped)
{
    ESemaphore sem;
    sem.Create(2, 0);
    // Five releases meet a maximum of 2. Each still reports success, but the count stops at 2, so
    // a true result does not mean that the count rose.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sem.Release());
    EXPECT_EQ(sem.GetCount(), 2);
    EXPECT_TRUE(sem.iRelease());
    EXPECT_EQ(sem.GetCount(), 2);
}

TEST(ESemaphore, AnyTimeoutButForeverIsASingleTry)
{
    ESemaphore sem;
    sem.Create(1, 0);
    for (unsigned int timeout : {0u, 1000u, 0xFFFFFFFEu})
    {
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(sem.Acquire(timeout)) << timeout;
        // A timeout of 1000 honoured in milliseconds would break this bound, so passing shows that
        // Acquire tried once and returned.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << timeout;
    }
    sem.Release();
    // Success here also shows that the failed tries above took nothing from the count.
    EXPECT_TRUE(sem.Acquire(0));
}

TEST(ESemaphore, ForeverWaitsForARelease)
{
    ESemaphore sem;
    sem.Create(1, 0);
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        sem.Acquire(kWaitForever);
        acquired = true;
    });
    // Gives the waiter time to block. If it has not run yet, the check below passes anyway, so a
    // slow machine cannot cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(acquired.load());
    sem.Release();
    waiter.join();
    EXPECT_TRUE(acquired.load());
}

TEST(EMutex, DoubleReleaseLeavesTheCountAtOne)
{
    EMutex mutex;
    // An EMutex needs no Create call: it starts free, with a count of 1.
    EXPECT_EQ(mutex.GetCount(), 1);
    mutex.Acquire(kWaitForever);
    EXPECT_EQ(mutex.GetCount(), 0);
    mutex.Release();
    mutex.Release();
    EXPECT_EQ(mutex.GetCount(), 1);
    // After the surplus release just one acquire may succeed; a count of 2 would let two holders
    // in.
    EXPECT_TRUE(mutex.Acquire(0));
    EXPECT_FALSE(mutex.Acquire(0)) << "not recursive: a second acquire must fail";
    mutex.Release("file", 1);
}

TEST(EThreadMutex, HeldThreeTimesIsFreeForOthersOnlyAfterTheThirdRelease)
{
    EThreadMutex mutex;
    for (int i = 0; i < 3; ++i)
        mutex.Acquire(0);
    EXPECT_EQ(mutex.GetRecursionCount(), 3);

    std::atomic<bool> otherHolds{false};
    std::thread other([&] {
        mutex.Acquire(0); // the timeout is ignored: this waits
        otherHolds = true;
        mutex.Release();
    });
    // The two releases bring the recursion count from 3 to 2 and then 1, so this thread still owns
    // the mutex and the other must keep waiting.
    for (int i = 0; i < 2; ++i)
    {
        mutex.Release();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(otherHolds.load()) << "after release " << i + 1;
    }
    mutex.Release();
    other.join();
    EXPECT_TRUE(otherHolds.load());
    EXPECT_EQ(mutex.GetRecursionCount(), 0);
    EXPECT_EQ(mutex.GetOwner(), nullptr);
}

TEST(EThreadMutex, KeepsACounterConsistentUnderContention)
{
    EThreadMutex mutex;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            EAutoMutex outer(mutex);
            // The second guard locks the mutex that this thread already holds, so the loop would
            // hang without recursion. The guards release in reverse order at the end of each pass.
            EAutoMutex inner(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    // The counter is a plain long, so 3 x 20000 is reached only if no two increments overlap.
    EXPECT_EQ(counter, 60000);
}

TEST(EAutoMutex, ReleasesOnScopeExit)
{
    EMutex mutex;
    {
        // The inner block ends the guard's life before the count is read again.
        EAutoMutex guard(mutex);
        EXPECT_EQ(mutex.GetCount(), 0);
    }
    EXPECT_EQ(mutex.GetCount(), 1);
}

} // namespace
