#include "foundation/memory/EFixedPool.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

namespace
{

// Links are read and written bytewise: the owner's storage need not be
// aligned for a pointer.
void* ReadLink(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}

} // namespace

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

void* EFixedPool::Alloc()
{
    void* block = mpFreeList;
    if (!block)
    {
        ++mFailedCount;
        return nullptr;
    }
    mpFreeList = ReadLink(block);
    ++mAllocCount;
    ++mUsedBlocks;
    --mFreeBlocks;
    return block;
}

void EFixedPool::Free(void* block)
{
    if (!block)
        return;
    WriteLink(block, mpFreeList);
    mpFreeList = block;
    ++mFreeCount;
    --mUsedBlocks;
    ++mFreeBlocks;
}
