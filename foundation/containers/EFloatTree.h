// An ordered map from float keys to one-word values. Its nodes come from two
// per-thread block pools on the background and resource loader threads,
// sparing those threads the main heap's lock for their many short-lived
// nodes, and from the main heap elsewhere.
#pragma once

#include "foundation/containers/TRedBlackTreeCore.h"
#include "foundation/memory/EFixedPool.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

namespace EFloatTreeNodeMemory
{
void* Allocate(std::size_t size) noexcept;
void Release(void* block) noexcept;
} // namespace EFloatTreeNodeMemory

template <typename Value>
struct TFloatTreeNode
{
    TFloatTreeNode* mpLeft;
    TFloatTreeNode* mpRight;
    TFloatTreeNode* mpParent;
    TFloatTreeNode* mpPrev;
    TFloatTreeNode* mpNext;
    int mColour;
    Value mValue;
    float mKey;

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        return EFloatTreeNodeMemory::Allocate(size);
    }
    static void operator delete(void* block) noexcept { EFloatTreeNodeMemory::Release(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { EFloatTreeNodeMemory::Release(block); }
};

// NaN keys compare unequal to everything, so they are never found by key;
// they always descend to the right and every number sorts before them, so a
// NaN never stands between two numbers and lookups of numbers stay correct.
struct EFloatKeyOrder
{
    static bool Less(float a, float b) { return a < b || (std::isnan(b) && !std::isnan(a)); }
    static bool Equal(float a, float b) { return a == b; }
};

template <typename Value>
class TFloatTree : public TRedBlackTreeCore<TFloatTreeNode<Value>, EFloatKeyOrder>
{
    static_assert(sizeof(Value) <= sizeof(std::uintptr_t), "float tree values are one word");

public:
    using FTIteratorPtrType = TFloatTreeNode<Value>;

    TFloatTree() = default;
    TFloatTree& operator=(const TFloatTree& other)
    {
        TRedBlackTreeCore<TFloatTreeNode<Value>, EFloatKeyOrder>::operator=(other);
        return *this;
    }
};

using EFloatTreeNode = TFloatTreeNode<std::uintptr_t>;
using EFloatTree = TFloatTree<std::uintptr_t>;

// A pool of float-tree nodes tied to one thread: only that thread takes
// blocks from it and gives them back.
class EFloatTreeNodePool
{
public:
    static constexpr int kBlockCount = 10000;
    static constexpr int kBlockSize = static_cast<int>(sizeof(EFloatTreeNode));

    constexpr explicit EFloatTreeNodePool(const char* name) : mpName(name) {}
    EFloatTreeNodePool(const EFloatTreeNodePool&) = delete;
    EFloatTreeNodePool& operator=(const EFloatTreeNodePool&) = delete;

    void* Alloc();
    void Free(void* block);
    // From the first block to the last byte of the storage, inclusive.
    bool BlockIsInPool(const void* block) const;
    int GetFreeBlocks() const;
    const char* GetName() const { return mpName; }

private:
    const char* mpName;
    // Threaded on first use, on the owning thread, rather than at start-up,
    // so that programs that never use the pool never touch its pages.
    bool mThreaded = false;
    EFixedPool mPool;
    alignas(EFloatTreeNode) unsigned char mBlocks[static_cast<std::size_t>(kBlockCount) * kBlockSize] = {};
};

extern EFloatTreeNodePool g_EFloatTreeObjectsBackground;
extern EFloatTreeNodePool g_EFloatTreeObjectsResloader;

// The engine tells the float tree which threads own the pools, since those
// threads live above this library. Until it does, every node comes from the
// main heap. Each test answers whether the calling thread is that thread.
void EFloatTreeSetPoolThreads(bool (*isBackgroundThread)(), bool (*isResLoaderThread)());
