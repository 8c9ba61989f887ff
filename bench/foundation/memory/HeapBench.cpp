// The main heap against the host's malloc on the same scripts of requests,
// and the pieces of the small-block path (pool, mutex) on their own.
#include "foundation/memory/AllocPoolManager.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/thread/ESyncObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace
{

// A fixed script shared by both allocators: at step i, free whatever lives
// in slots[i] (so frees come in random order) and put a block of sizes[i]
// bytes there.
struct Script
{
    unsigned int slotCount;
    std::vector<unsigned int> slots;
    std::vector<unsigned int> sizes;
};

Script MakeScript(unsigned int smallest, unsigned int largest, unsigned int slotCount)
{
    constexpr unsigned int kLength = 1 << 16;
    std::mt19937 random(42);
    std::uniform_int_distribution<unsigned int> size(smallest, largest);
    std::uniform_int_distribution<unsigned int> slot(0, slotCount - 1);
    Script script{slotCount, {}, {}};
    for (unsigned int i = 0; i < kLength; ++i)
    {
        script.slots.push_back(slot(random));
        script.sizes.push_back(size(random));
    }
    return script;
}

const Script& SmallScript()
{
    static const Script script = MakeScript(8, 256, 4096);
    return script;
}

const Script& FastBinScript()
{
    static const Script script = MakeScript(8, 64, 4096);
    return script;
}

const Script& PoolScript()
{
    static const Script script = MakeScript(8, 128, 4096);
    return script;
}

const Script& LargeScript()
{
    static const Script script = MakeScript(4096, 256 * 1024, 64);
    return script;
}

struct Ours
{
    unsigned int flags;
    void* Allocate(unsigned int size) const { return MainHeap()->MallocWrapper(size, flags); }
    void Release(void* block) const { MainHeap()->Free(block); }
};

struct Glibc
{
    void* Allocate(unsigned int size) const { return std::malloc(size); }
    void Release(void* block) const { std::free(block); }
};

// One iteration is one free (once the slots have filled) and one allocation;
// the first byte is written so that the block is really there.
template <typename Allocator>
void Churn(benchmark::State& state, const Script& script, Allocator allocator)
{
    InitMemoryManager();
    std::vector<void*> live(script.slotCount, nullptr);
    std::size_t step = 0;
    for (auto _ : state)
    {
        void*& slot = live[script.slots[step]];
        if (slot)
            allocator.Release(slot);
        slot = allocator.Allocate(script.sizes[step]);
        *static_cast<volatile char*>(slot) = 1;
        if (++step == script.slots.size())
            step = 0;
    }
    for (void* block : live)
    {
        if (block)
            allocator.Release(block);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SmallChurn(benchmark::State& state, bool ours)
{
    if (ours)
        Churn(state, SmallScript(), Ours{0});
    else
        Churn(state, SmallScript(), Glibc{});
}
BENCHMARK_CAPTURE(BM_SmallChurn, ours, true);
BENCHMARK_CAPTURE(BM_SmallChurn, glibc, false);

// Up to 128 bytes: every request is a pool block.
void BM_PoolChurn(benchmark::State& state, bool ours)
{
    if (ours)
        Churn(state, PoolScript(), Ours{0});
    else
        Churn(state, PoolScript(), Glibc{});
}
BENCHMARK_CAPTURE(BM_PoolChurn, ours, true);
BENCHMARK_CAPTURE(BM_PoolChurn, glibc, false);

// Up to 64 bytes past the pools: the general allocator's fast bins.
void BM_FastBinChurn(benchmark::State& state, bool ours)
{
    if (ours)
        Churn(state, FastBinScript(), Ours{QZHeap::kFlagNoPool});
    else
        Churn(state, FastBinScript(), Glibc{});
}
BENCHMARK_CAPTURE(BM_FastBinChurn, ours, true);
BENCHMARK_CAPTURE(BM_FastBinChurn, glibc, false);

void BM_LargeChurn(benchmark::State& state, bool ours)
{
    if (ours)
        Churn(state, LargeScript(), Ours{0});
    else
        Churn(state, LargeScript(), Glibc{});
}
BENCHMARK_CAPTURE(BM_LargeChurn, ours, true);
BENCHMARK_CAPTURE(BM_LargeChurn, glibc, false);

// ---------------------------------------------------------------------------
// What a small block costs, piece by piece: one allocation and one free of
// a pool block in the plain pool and in the shared (lock-free) one, and one
// acquire and release of each lock the heaps could use.

void* Kept(void* block)
{
    benchmark::DoNotOptimize(block);
    return block;
}

alignas(64) unsigned char gPoolMemory[64 * 1024];

void BM_PoolPair(benchmark::State& state, bool locked)
{
    if (locked)
    {
        ProtectedAllocPool pool("bench", gPoolMemory, 32, sizeof(gPoolMemory) / 32);
        for (auto _ : state)
            pool.Free(Kept(pool.Alloc()));
    }
    else
    {
        FastAllocPool pool("bench", gPoolMemory, 32, sizeof(gPoolMemory) / 32);
        for (auto _ : state)
            pool.Free(Kept(pool.Alloc()));
    }
}
BENCHMARK_CAPTURE(BM_PoolPair, unlocked, false);
BENCHMARK_CAPTURE(BM_PoolPair, shared, true);

void BM_LockPair_EMutex(benchmark::State& state)
{
    EMutex mutex;
    for (auto _ : state)
    {
        mutex.Acquire(kWaitForever);
        mutex.Release();
    }
}
BENCHMARK(BM_LockPair_EMutex)->Name("BM_LockPair/EMutex");

// The semaphore beneath EMutex without the interrupt mask round its release.
void BM_LockPair_OSSemaphore(benchmark::State& state)
{
    OSSemaphore semaphore;
    OSInitSemaphore(&semaphore, 1);
    for (auto _ : state)
    {
        OSWaitSemaphore(&semaphore);
        OSSignalSemaphore(&semaphore);
    }
}
BENCHMARK(BM_LockPair_OSSemaphore)->Name("BM_LockPair/OSSemaphore");

void BM_LockPair_Interrupts(benchmark::State& state)
{
    for (auto _ : state)
        OSRestoreInterrupts(OSDisableInterrupts());
}
BENCHMARK(BM_LockPair_Interrupts)->Name("BM_LockPair/interrupt-mask");

// The OS layer's recursive mutex, which the allocator's own lock replaces.
void BM_LockPair_OSMutex(benchmark::State& state)
{
    OSMutex mutex;
    OSInitMutex(&mutex);
    for (auto _ : state)
    {
        OSLockMutex(&mutex);
        OSUnlockMutex(&mutex);
    }
}
BENCHMARK(BM_LockPair_OSMutex)->Name("BM_LockPair/OSMutex");

struct AllocatorLock : QZ::Allocator::GeneralAllocator
{
    using GeneralAllocator::PPMMutex;
};

void BM_LockPair_PPMMutex(benchmark::State& state)
{
    AllocatorLock::PPMMutex mutex;
    mutex.Create();
    for (auto _ : state)
    {
        mutex.Lock();
        mutex.Unlock();
    }
}
BENCHMARK(BM_LockPair_PPMMutex)->Name("BM_LockPair/PPMMutex");

} // namespace
