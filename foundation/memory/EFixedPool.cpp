/*
 * Threads a free list through storage the owner supplies, and drops the optional storage pointer
 * at the end.
 */
#include "foundation/memory/EFixedPool.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

EFixedPool::~EFixedPool()
{
    if (mpStorage)
        MainHeap()->Free(mpStorage);
}

void EFixedPool::Init(int blockSize, int count, void* storage)
{
    if (!storage || count < 1 || blockSize < static_cast<int>(sizeof(void*)))
        return;
    auto* bytes = static_cast<unsigned char*>(storage);
    void* next = nullptr;
    // Going from the last block down means the link to write is already known.
    for (int i = count - 1; i >= 0; --i)
    {
        void* block = bytes + static_cast<std::size_t>(i) * static_cast<std::size_t>(blockSize);
        WriteLink(block, next);
        next = block;
    }
    mpFreeList = next;
    mCapacity = count;
    mFreeBlocks = count;
}
