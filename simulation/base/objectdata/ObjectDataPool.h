// A fixed pool of reader objects of one class in front of the main heap:
// readers that come and go in numbers (behaviour constants, resource trees)
// take a block while one is free and fall back to the heap when none is, or
// when asked for a size that is not the class's.
#pragma once

#include "foundation/memory/EFixedPool.h"

#include <cstddef>
#include <new>

template <std::size_t kBlock, int kCount>
class ObjectDataPool
{
public:
    explicit ObjectDataPool(const char* name) : mName(name) { mPool.Init(kRounded, kCount, mStorage); }
    ObjectDataPool(const ObjectDataPool&) = delete;
    ObjectDataPool& operator=(const ObjectDataPool&) = delete;

    void* Alloc(std::size_t size)
    {
        if (size == kBlock)
        {
            if (void* block = mPool.Alloc())
                return block;
        }
        return ::operator new(size);
    }
    void Free(void* block)
    {
        if (!block)
            return;
        if (Holds(block))
            mPool.Free(block);
        else
            ::operator delete(block);
    }
    bool Holds(const void* block) const
    {
        const auto* at = static_cast<const unsigned char*>(block);
        return at >= mStorage && at < mStorage + sizeof mStorage;
    }
    int GetUsedBlocks() const { return mPool.GetUsedBlocks(); }
    const char* GetName() const { return mName; }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr int kRounded = static_cast<int>((kBlock + kAlign - 1) / kAlign * kAlign);

    alignas(kAlign) unsigned char mStorage[static_cast<std::size_t>(kRounded) * kCount];
    EFixedPool mPool;
    const char* mName;
};
