/*
 * Decides where float-tree nodes live. A request that fits a pool block goes to the pool whose
 * registered test claims the calling thread; other requests, and those a pool cannot serve, go to
 * the main heap. Release goes by the block's address instead, so each block returns to the storage
 * it came from, whichever tests are registered by then.
 */
#include "foundation/containers/EFloatTree.h"

#include "foundation/memory/QZHeap.h"

#include <atomic>

// Constant initialisation makes both pools usable before any dynamic initialiser runs.
constinit EFloatTreeNodePool g_EFloatTreeObjectsBackground("EFloatTreeBackGround");
constinit EFloatTreeNodePool g_EFloatTreeObjectsResloader("EFloatTreeResLoader");

namespace
{

using ThreadTest = bool (*)();

std::atomic<ThreadTest> s_isBackgroundThread{nullptr};
std::atomic<ThreadTest> s_isResLoaderThread{nullptr};

bool IsThread(const std::atomic<ThreadTest>& test)
{
    // Loaded once, so the null check and the call see the same pointer even if the tests are
    // replaced meanwhile.
    ThreadTest answer = test.load(std::memory_order_acquire);
    return answer && answer();
}

} // namespace

void* EFloatTreeNodePool::Alloc()
{
    // No lock guards this flag or the pool, so calls must stay on the owning thread.
    if (!mThreaded)
    {
        mPool.Init(kBlockSize, kBlockCount, mBlocks);
        mThreaded = true;
    }
    return mPool.Alloc();
}

void EFloatTreeNodePool::Free(void* block)
{
    mPool.Free(block);
}

bool EFloatTreeNodePool::BlockIsInPool(const void* block) const
{
    // Compared as integers, because the block may belong to another object, where ordering raw
    // pointers is unspecified.
    auto address = reinterpret_cast<std::uintptr_t>(block);
    auto first = reinterpret_cast<std::uintptr_t>(mBlocks);
    return address >= first && address <= first + sizeof(mBlocks) - 1;
}

int EFloatTreeNodePool::GetFreeBlocks() const
{
    // Before the first Alloc the pool is not set up, yet all its blocks are available.
    return mThreaded ? mPool.GetFreeBlocks() : kBlockCount;
}

void EFloatTreeSetPoolThreads(bool (*isBackgroundThread)(), bool (*isResLoaderThread)())
{
    s_isBackgroundThread.store(isBackgroundThread, std::memory_order_release);
    s_isResLoaderThread.store(isResLoaderThread, std::memory_order_release);
}

namespace EFloatTreeNodeMemory
{

void* Allocate(std::size_t size) noexcept
{
    if (size <= static_cast<std::size_t>(EFloatTreeNodePool::kBlockSize))
    {
        void* block = nullptr;
        if (IsThread(s_isBackgroundThread))
            block = g_EFloatTreeObjectsBackground.Alloc();
        else if (IsThread(s_isResLoaderThread))
            block = g_EFloatTreeObjectsResloader.Alloc();
        if (block)
            return block;
    }
    return MainHeap()->MallocWrapper(size, 0);
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    if (g_EFloatTreeObjectsBackground.BlockIsInPool(block))
        g_EFloatTreeObjectsBackground.Free(block);
    else if (g_EFloatTreeObjectsResloader.BlockIsInPool(block))
        g_EFloatTreeObjectsResloader.Free(block);
    else
        MainHeap()->Free(block);
}

} // namespace EFloatTreeNodeMemory
