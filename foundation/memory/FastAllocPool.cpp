/*
 * Sets up a pool by checking its limits and then freeing every block once, which builds the free
 * list and its tags.
 */
#include "foundation/memory/FastAllocPool.h"

#include "foundation/memory/QZHeap.h"

FastAllocPool::FastAllocPool(const char*, void* region, unsigned int blockSize, unsigned int count)
    : mID(QZHeap::s_nNextHeapID++)
{
    if (region && blockSize && count)
        Init(region, blockSize, count);
}

void FastAllocPool::Init(void* region, unsigned int blockSize, unsigned int count)
{
    mpStart = static_cast<char*>(region);
    mFreeHead = kNullLink;
    // Offsets must stay below kNullLink, which marks the end of the list.
    if (!region || blockSize < 8 || count == 0 || static_cast<unsigned long long>(blockSize) * count >= kNullLink)
    {
        mBlockCount = mBlockSize = mAlignment = 0;
        mpLast = mpStart;
        return;
    }
    mBlockCount = count;
    mBlockSize = blockSize;
    mpLast = mpStart + static_cast<unsigned long>(blockSize) * count - 1;
    unsigned int bits = blockSize | static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(region) & 0xFFFFFF);
    // Keeps the lowest set bit: 24-byte blocks at 0x40 give 0x58 and so 8.
    mAlignment = bits & (0u - bits);
    for (unsigned int i = 0; i < count; ++i)
        Free(mpStart + static_cast<unsigned long>(i) * blockSize);
}
