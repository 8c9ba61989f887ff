/*
 * Exercises threads, sleeping, the QZ::Thread helpers and the message queue. Thread tests follow a
 * fixed path: Create prepares a suspended thread and lists it, Start lets Main run, a join waits
 * for it, and Destroy takes it off the list and clears its handle. Queue tests run on one thread
 * first, then between two, with the receiver on a thread of its own.
 */
#include "foundation/thread/EThread.h"
#include "foundation/thread/EMsgQueue.h"
#include "foundation/thread/ESleep.h"
#include "foundation/thread/QZThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>

namespace
{

class LambdaThread : public EThread
{
public:
    // The body runs on the new thread and often captures locals by reference. The tests declare
    // those locals before the thread object, so they are destroyed after it.
    explicit LambdaThread(std::function<void()> body) : mBody(std::move(body)) {}
    void Main() override { mBody(); }

private:
    std::function<void()> mBody;
};

// Walks the global thread list and counts matches instead of stopping at the first, so a thread
// linked twice would also show.
int CountListed(const EThread* thread)
{
    int count = 0;
    for (EThread* node = _threadList.GetHead(); node; node = EThreadList::Next(node))
        count += node == thread;
    return count;
}

TEST(EThread, PriorityTableMapsPortableIndices)
{
    // The values do not follow the index in order: index 4 gives 22 but index 5 gives 24. A
    // formula cannot stand in for the table.
    const int expected[] = {30, 27, 26, 24, 22, 24, 23, 18, 17, 3};
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(EThread::ConvertPriority(index), expected[index]) << index;
    // An index on either side of 0 to 9 gives -1, which is what makes Create refuse index 10 in
    // the next test.
    EXPECT_EQ(EThread::ConvertPriority(10), -1);
    EXPECT_EQ(EThread::ConvertPriority(-1), -1);
}

TEST(EThread, PriorityIndexTenIsRefusedAndLeavesNothingBehind)
{
    LambdaThread thread([] {});
    EXPECT_FALSE(thread.Create(10, 4096, nullptr));
    // A refused Create must leave no stack, no handle and no list entry behind.
    EXPECT_EQ(thread.GetStack(), nullptr);
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_EQ(CountListed(&thread), 0);
}

TEST(EThread, NewStackReadsPaintInEveryByte)
{
    LambdaThread thread([] {});
    ASSERT_TRUE(thread.Create(5, 16 * 1024, nullptr));
    auto* stack = static_cast<const unsigned char*>(thread.GetStack());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stack) % 64, 0u);
    EXPECT_EQ(thread.GetStackSize(), 16u * 1024u);
    // The paint is checked while the thread is still suspended, because running code would
    // overwrite part of its stack.
    EXPECT_TRUE(std::all_of(stack, stack + thread.GetStackSize(), [](unsigned char b) { return b == 0xDB; }));
    EXPECT_EQ(OSGetThreadPriority(thread.GetHandle()), 24);
}

TEST(EThread, UsesAGivenStackWithoutOwningIt)
{
    // The buffer is static and so outlives the thread object, whose destructor runs at the end of
    // the inner block.
    alignas(64) static unsigned char stack[4096];
    {
        LambdaThread thread([] {});
        ASSERT_TRUE(thread.Create(3, sizeof(stack), stack));
        EXPECT_EQ(thread.GetStack(), stack);
        EXPECT_EQ(stack[0], 0xDB);
        EXPECT_EQ(stack[sizeof(stack) - 1], 0xDB);
    }
    // The destructor must not have freed a stack it does not own; the
    // sanitizer build reports it if it did.
    SUCCEED();
}

TEST(EThread, RunsMainAfterStartAndStaysListed)
{
    std::atomic<int> runs{0};
    LambdaThread thread([&] { runs.fetch_add(1); });
    ASSERT_TRUE(thread.Create(5, 8192, nullptr));
    EXPECT_EQ(CountListed(&thread), 1);
    EXPECT_EQ(runs.load(), 0) << "a created thread starts suspended";
    thread.Start();
    // The join makes sure that Main has returned before runs is read. It does not unlist the
    // thread; that takes the Destroy below.
    ASSERT_TRUE(OSJoinThread(thread.GetHandle(), nullptr));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(CountListed(&thread), 1) << "a thread whose Main returned stays in the list";
    thread.Destroy();
    EXPECT_EQ(CountListed(&thread), 0);
}

TEST(EThread, DestroyFromItselfDoesNotReturn)
{
    std::atomic<bool> pastDestroy{false};
    // The lambda is written before the thread object exists, so it reaches the thread through this
    // pointer, which has to be set before Start.
    LambdaThread* self = nullptr;
    LambdaThread thread([&] {
        self->Destroy();
        pastDestroy = true;
    });
    self = &thread;
    ASSERT_TRUE(thread.Create(5, 8192, nullptr));
    // Destroy clears the handle from inside the thread, so GetHandle could already return null
    // after Start. The copy keeps something to join on.
    OSThread* handle = thread.GetHandle();
    thread.Start();
    ASSERT_TRUE(OSJoinThread(handle, nullptr));
    EXPECT_FALSE(pastDestroy.load());
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_EQ(CountListed(&thread), 0);
}

TEST(EThread, DestroyCancelsABlockedThread)
{
    ESemaphore never;
    never.Create(1, 0);
    std::atomic<bool> woke{false};
    LambdaThread thread([&] {
        never.Acquire(kWaitForever);
        woke = true;
    });
    ASSERT_TRUE(thread.Create(8, 8192, nullptr));
    thread.Start();
    // Destroy may arrive before the thread reaches Acquire or while it is blocked there. As the
    // semaphore is never released, woke has to stay false in both cases.
    thread.Destroy();
    EXPECT_FALSE(woke.load());
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_EQ(thread.GetStack(), nullptr);
}

TEST(EThread, AttachAdoptsTheCallingThread)
{
    EThread idle;
    // Attaching wraps the thread that is already running: it gets a list entry and a handle, but
    // GetStack stays null because no stack was created for it.
    idle.AttachToCallingThread();
    EXPECT_TRUE(idle.IsCallingThread());
    EXPECT_EQ(idle.GetStack(), nullptr);
    EXPECT_EQ(CountListed(&idle), 1);
    idle.SetThreadName("Idle");
    EXPECT_STREQ(idle.GetName(), "Idle");
    idle.SetPriority(0);
    EXPECT_EQ(OSGetThreadPriority(idle.GetHandle()), 30);
    // Unlike a created thread that destroys itself, an attached one returns from Destroy and
    // carries on; the object is only unlisted.
    idle.Destroy();
    EXPECT_EQ(CountListed(&idle), 0);
}

TEST(ESleep, BlocksRoughlyTheTimeAsked)
{
    ESleep sleep;
    for (unsigned int ms : {16u, 40u})
    {
        auto start = std::chrono::steady_clock::now();
        sleep.Sleep(ms);
        auto elapsed = std::chrono::steady_clock::now() - start;
        // The lower bound is strict because a sleep must not end early. The upper one allows a
        // full second for a busy machine.
        EXPECT_GE(elapsed, std::chrono::milliseconds(ms));
        EXPECT_LT(elapsed, std::chrono::milliseconds(ms + 1000));
    }
}

TEST(QZThread, ThreadSleepZeroOnlyYieldsAndOtherValuesSleep)
{
    auto start = std::chrono::steady_clock::now();
    QZ::Thread::ThreadSleep(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    start = std::chrono::steady_clock::now();
    QZ::Thread::ThreadSleep(15);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
}

TEST(QZThread, AtomicIntReportsPreviousAndNewValues)
{
    QZ::Thread::AtomicInt<unsigned long long> value(5);
    // SetValue returns the value it replaced, 5, while Increment and Decrement return the value
    // after the change, 10 and 9.
    EXPECT_EQ(value.SetValue(9), 5u);
    EXPECT_EQ(value.Increment(), 10u);
    EXPECT_EQ(value.Decrement(), 9u);
    EXPECT_EQ(static_cast<unsigned long long>(value), 9u);
}

TEST(QZThread, FutexIsRecursiveAndExcludesOthers)
{
    QZ::Thread::Futex futex;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            futex.Lock();
            // Locking again on the same thread would hang here if the futex were not recursive;
            // each pass needs two unlocks to let the others in.
            futex.Lock();
            ++counter;
            futex.Unlock();
            futex.Unlock();
        }
    };
    LambdaThread a(work), b(work);
    ASSERT_TRUE(a.Create(5, 8192, nullptr));
    ASSERT_TRUE(b.Create(5, 8192, nullptr));
    a.Start();
    b.Start();
    // The test's own thread is the third contender, which gives 3 x 20000 = 60000 increments.
    work();
    OSJoinThread(a.GetHandle(), nullptr);
    OSJoinThread(b.GetHandle(), nullptr);
    EXPECT_EQ(counter, 60000);
    EXPECT_EQ(futex.GetOwner(), nullptr);
}

TEST(EMsgQueue, FullQueueRefusesANonWaitingSendAndKeepsOrder)
{
    EMsgQueue queue;
    ASSERT_TRUE(queue.Create(32));
    // Sending m * 3 makes each value differ from its neighbours, so a lost or swapped message
    // shows in the loop below.
    for (EMsgQueue::Message m = 0; m < 32; ++m)
        ASSERT_TRUE(queue.Send(m * 3, false)) << m;
    EXPECT_EQ(queue.GetCount(), 32);
    // With false as the second argument a full queue refuses at once. The 999 must not turn up
    // later among the received values.
    EXPECT_FALSE(queue.Send(999, false));
    for (EMsgQueue::Message m = 0; m < 32; ++m)
    {
        EMsgQueue::Message out = 0;
        ASSERT_TRUE(queue.Receive(&out, false));
        EXPECT_EQ(out, m * 3);
    }
    EXPECT_TRUE(queue.IsEmpty());
    // The output pointer may be null, and an empty queue reports false without waiting.
    EXPECT_FALSE(queue.Receive(nullptr, false));
}

TEST(EMsgQueue, CountWrapsRoundTheRing)
{
    EMsgQueue queue;
    ASSERT_TRUE(queue.Create(3));
    // Ten rounds of two messages pass 20 through a capacity of 3, so the count has to stay right
    // each time the positions wrap.
    for (int round = 0; round < 10; ++round)
    {
        EXPECT_TRUE(queue.Send(1, false));
        EXPECT_TRUE(queue.Send(2, false));
        EXPECT_EQ(queue.GetCount(), 2);
        EXPECT_TRUE(queue.Receive(nullptr, false));
        EXPECT_TRUE(queue.Receive(nullptr, false));
        EXPECT_EQ(queue.GetCount(), 0);
    }
}

TEST(EMsgQueue, CarriesAPointer)
{
    EMsgQueue queue;
    ASSERT_TRUE(queue.Create(1));
    int payload = 42;
    // A message is an integer wide enough for a pointer. Only the address travels, so payload has
    // to live until the receiver has used it.
    ASSERT_TRUE(queue.Send(reinterpret_cast<EMsgQueue::Message>(&payload), true));
    EMsgQueue::Message out = 0;
    ASSERT_TRUE(queue.Receive(&out, true));
    EXPECT_EQ(*reinterpret_cast<int*>(out), 42);
}

TEST(EMsgQueue, BlockedReceiverWakesAndCapacityHoldsAcrossThreads)
{
    constexpr EMsgQueue::Message kCount = 2000;
    EMsgQueue queue;
    ASSERT_TRUE(queue.Create(4));
    std::atomic<int> maxSeen{0};
    std::atomic<bool> inOrder{true};
    LambdaThread receiver([&] {
        // Messages start at 1, so the 0 that out is set to cannot pass for a received value.
        for (EMsgQueue::Message expected = 1; expected <= kCount; ++expected)
        {
            // Sampled before each receive, so a sender that overfills the queue is seen as a count
            // above 4.
            int count = queue.GetCount();
            if (count > maxSeen.load())
                maxSeen = count;
            EMsgQueue::Message out = 0;
            queue.Receive(&out, true);
            if (out != expected)
                inOrder = false;
        }
    });
    ASSERT_TRUE(receiver.Create(8, 8192, nullptr));
    receiver.Start();
    // The sender blocks whenever four messages are waiting, so 2000 messages make both sides wait
    // on each other.
    for (EMsgQueue::Message m = 1; m <= kCount; ++m)
        ASSERT_TRUE(queue.Send(m, true));
    ASSERT_TRUE(OSJoinThread(receiver.GetHandle(), nullptr));
    EXPECT_TRUE(inOrder.load());
    EXPECT_LE(maxSeen.load(), 4);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(EMsgQueue, RefusesANonPositiveCapacity)
{
    EMsgQueue queue;
    EXPECT_FALSE(queue.Create(0));
    EXPECT_FALSE(queue.Create(-3));
    // A refused Create leaves the queue in its uncreated state.
    EXPECT_FALSE(queue.IsCreated());
}

} // namespace
