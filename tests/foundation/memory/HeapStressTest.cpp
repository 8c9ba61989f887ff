/*
 * Runs the heaps and their pools under load from several threads and checks by accounting that
 * nothing is lost, then tests the heap lock on its own. In the first test each worker runs Churn
 * with its own seed and releases whatever it still holds at the end, so free memory per heap and
 * free blocks per pool must return to the values read before the threads started. Workers return
 * their error counts, which are summed in an atomic and asserted after the joins. The lock test
 * guards a non-atomic counter and compares it with the number of visits.
 */
#include "foundation/memory/AllocPoolManager.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{

// Measures each pool by emptying it: blocks are taken until Alloc returns null, and the number
// taken is the free count. Call it while no other thread uses the pools, since a block taken or
// returned meanwhile would change the result.
std::vector<unsigned int> CountFreePoolBlocks()
{
    auto& pools = QZHeap::GetProtectedPoolManager();
    std::vector<unsigned int> counts;
    std::vector<void*> held;
    for (unsigned int i = 0; i < 16; ++i)
    {
        unsigned int count = 0;
        while (void* block = pools.GetPool(i).Alloc())
        {
            held.push_back(block);
            ++count;
        }
        counts.push_back(count);
    }
    // Blocks go back after the counting; freeing one inside the loop would let Alloc hand it out
    // again, and the loop would not end. The owning pool is looked up from the address, so held
    // need not record it.
    for (void* block : held)
        pools.FindPoolForBlock(block)->Free(block);
    return counts;
}

struct Block
{
    unsigned char* data;
    unsigned long size;
    unsigned char fill;
    // Index into the heaps vector given to Churn, or -1 for a block from VurHeap, which the caller
    // does not put in that vector.
    int heap;
};

enum Kind
{
    kPlain,
    kAligned,
    kZeroed,
    kNoPool,
    kUiPlayer,
    kKindCount
};

// One thread's churn: random sizes (mostly pool-sized), random heaps and
// entry points, frees in random order, every byte checked before it goes.
int Churn(unsigned int seed, int operations, const std::vector<QZHeap*>& heaps)
{
    std::mt19937 random(seed);
    std::vector<Block> live;
    int errors = 0;
    // Removal copies the last entry over the released slot and pops, since the order of live does
    // not matter. The fill check has to come before Free, because afterwards the bytes belong to
    // the heap.
    auto release = [&](std::size_t index) {
        Block block = live[index];
        live[index] = live.back();
        live.pop_back();
        if (std::any_of(block.data, block.data + block.size, [&](unsigned char b) { return b != block.fill; }))
            ++errors;
        if (block.heap < 0)
            VurHeap()->Free(block.data);
        else if (random() % 2)
            MainHeap()->Free(block.data); // the global delete path
        else
            heaps[static_cast<std::size_t>(block.heap)]->Free(block.data);
    };
    for (int op = 0; op < operations; ++op)
    {
        // An empty list forces an allocation and 200 live blocks force a release; in between a
        // random draw decides. So live never grows past 200.
        if (!live.empty() && (live.size() >= 200 || random() % 2))
        {
            release(random() % live.size());
            continue;
        }
        unsigned int roll = random() % 100;
        // Rolls 0 to 69 give 1 to 128 bytes, 70 to 96 give 129 to 2128, and 97 to 99 give 2200 to
        // 16199.
        unsigned long size = roll < 70   ? 1 + random() % 128
                             : roll < 97 ? 129 + random() % 2000
                                         : 2200 + random() % 14000;
        int heap = static_cast<int>(random() % heaps.size());
        QZHeap* target = heaps[static_cast<std::size_t>(heap)];
        void* data = nullptr;
        switch (random() % kKindCount)
        {
        case kPlain:
            data = target->MallocWrapper(size, 0);
            break;
        case kAligned:
        {
            // Shifting 16 by 0, 1 or 2 gives an alignment of 16, 32 or 64. A null result passes
            // the modulo test and is counted once, further down.
            unsigned long alignment = 16ul << (random() % 3);
            data = target->MallocAlignedWrapper(size, alignment, 0, 0);
            errors += reinterpret_cast<std::uintptr_t>(data) % alignment != 0;
            break;
        }
        case kZeroed:
        {
            data = target->CallocWrapper(size, 1, 0);
            auto* bytes = static_cast<unsigned char*>(data);
            errors += std::any_of(bytes, bytes + size, [](unsigned char b) { return b != 0; });
            break;
        }
        case kNoPool:
            data = target->MallocWrapper(size, QZHeap::kFlagNoPool);
            break;
        case kUiPlayer:
            data = VurHeap()->Malloc(size, 0);
            heap = -1;
            break;
        }
        if (!data)
        {
            ++errors;
            continue;
        }
        auto fill = static_cast<unsigned char>(random());
        std::memset(data, fill, size);
        live.push_back(Block{static_cast<unsigned char*>(data), size, fill, heap});
    }
    while (!live.empty())
        release(live.size() - 1);
    return errors;
}

TEST(HeapStress, ThreadsAllocatingAcrossHeapsAndPoolsLoseNothing)
{
    const std::vector<QZHeap*> heaps = {MainHeap(),    Mem2MainHeap(), ResourceHeap(), ModelHeap(),
                                        TextureHeap(), ShaderHeap(),   AudioHeap()};
    std::vector<QZHeap*> watched = heaps;
    watched.push_back(VurHeap());
    watched.push_back(FlashesHeap());
    watched.push_back(AnimationHeap());

    // One round trip through the main heap precedes both baselines, so whatever a first allocation
    // may set up is already part of them.
    MainHeap()->Free(MainHeap()->MallocWrapper(8, 0));
    std::vector<int> freeBefore;
    for (QZHeap* heap : watched)
        freeBefore.push_back(heap->GetRuntimeFreeMem());
    std::vector<unsigned int> poolsBefore = CountFreePoolBlocks();

    constexpr int kThreads = 8;
    constexpr int kOperations = 30000;
    std::atomic<int> errors{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // A start gate: no worker begins until all eight have arrived, so their runs overlap
            // instead of the first finishing before the last is created.
            while (ready.load() < kThreads)
                std::this_thread::yield();
            errors.fetch_add(Churn(1234u + static_cast<unsigned int>(t), kOperations, heaps));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(errors.load(), 0);
    for (std::size_t i = 0; i < watched.size(); ++i)
        EXPECT_EQ(watched[i]->GetRuntimeFreeMem(), freeBefore[i]) << watched[i]->GetName();
    EXPECT_EQ(CountFreePoolBlocks(), poolsBefore);
}

// The using-declaration makes the nested mutex type public under this name, so the lock can be
// tested without a heap around it.
struct AllocatorLock : QZ::Allocator::GeneralAllocator
{
    using GeneralAllocator::PPMMutex;
};

// A read and a later write, so that two threads inside at once lose one.
void SlowIncrement(long& counter)
{
    const long value = counter;
    // The empty asm emits no instructions, but its memory clobber keeps the compiler from merging
    // the read and the write across the loop. If two threads both read 5, both write 6 and one
    // increment is gone.
    for (int spin = 0; spin < 20; ++spin)
        asm volatile("" ::: "memory");
    counter = value + 1;
}

// The heap lock favours the first thread that takes it; the counter is a
// plain int, so any moment two threads are inside at once loses increments.
// Few visits by another thread keep the favour; many make it give the
// favour up while the favoured thread is still busy.
TEST(HeapLock, FavouredThreadAndOthersNeverHoldItTogether)
{
    struct Case
    {
        int otherThreads;
        int otherRounds;
    };
    for (const Case& c : {Case{1, 60}, Case{3, 20000}})
    {
        AllocatorLock::PPMMutex mutex;
        mutex.Create();
        long counter = 0;
        // This must happen before the other threads start, or one of them could be first. The
        // nested Lock also shows that the count follows the depth: 2 after two calls, 0 after two
        // unlocks.
        mutex.Lock(); // this thread takes the favour
        mutex.Lock();
        EXPECT_EQ(mutex.GetCount(), 2);
        mutex.Unlock();
        mutex.Unlock();
        EXPECT_EQ(mutex.GetCount(), 0);

        std::atomic<bool> othersDone{false};
        std::vector<std::thread> others;
        for (int t = 0; t < c.otherThreads; ++t)
        {
            others.emplace_back([&] {
                for (int i = 0; i < c.otherRounds; ++i)
                {
                    mutex.Lock();
                    SlowIncrement(counter);
                    mutex.Unlock();
                }
            });
        }
        long mine = 0;
        // Joining is left to a separate thread because this one has to keep taking the lock while
        // the others run. The loop below ends once they are done and it has made at least 1000
        // visits itself.
        std::thread watcher([&] {
            for (std::thread& other : others)
                other.join();
            othersDone = true;
        });
        while (!othersDone.load() || mine < 1000)
        {
            mutex.Lock();
            mutex.Lock(); // recursion on the favoured path
            SlowIncrement(counter);
            mutex.Unlock();
            mutex.Unlock();
            ++mine;
        }
        watcher.join();
        mutex.Lock();
        // Each visit adds one, however deep the lock was taken. With 1000 visits here and one
        // other thread doing 60, the counter must be 1060.
        EXPECT_EQ(counter, mine + static_cast<long>(c.otherThreads) * c.otherRounds)
            << c.otherThreads << " other threads";
        mutex.Unlock();
    }
}

} // namespace
