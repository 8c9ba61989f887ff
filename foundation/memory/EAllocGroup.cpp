/*
 * Hands out small pieces by advancing an offset through the tail block, and gives large or
 * strictly aligned requests blocks of their own at the head. Pieces are not freed singly; the
 * whole group goes at once. The frame group alternates between two such groups.
 */
#include "foundation/memory/EAllocGroup.h"

#include "foundation/memory/QZHeap.h"

#include <cstdint>

EFrameAllocGroup _frag;

EAllocGroup::EAllocGroup(int blockSize)
    : mBlockSize(blockSize > 0 ? blockSize : kDefaultBlockSize), mUsedOffset(2 * mBlockSize), mpHeap(MainHeap())
{
}

EAllocGroup::~EAllocGroup()
{
    DeallocateAll();
}

void* EAllocGroup::Alloc(int size, int alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (size < 0 || alignment < 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;

    // Adding at the head leaves the current tail block in place for further small pieces.
    if (size >= mBlockSize || alignment > kBlockAlignment)
    {
        void* block =
            mpHeap->MallocAlignedWrapper(static_cast<unsigned long>(size), static_cast<unsigned long>(alignment), 0, 0);
        if (!block)
            return nullptr;
        if (!AddHead(block))
        {
            mpHeap->Free(block);
            return nullptr;
        }
        return block;
    }

    // Offsets stay below twice the block size, so the rounding cannot
    // overflow.
    int offset = (mUsedOffset + alignment - 1) & ~(alignment - 1);
    // With 10 bytes used, a request for 100 at alignment 8 starts at 16 and leaves the offset at
    // 116. With no current block the offset is at least twice the block size, so the test fails
    // and a block is fetched.
    if (offset + size < mBlockSize)
    {
        mUsedOffset = offset + size;
        return static_cast<unsigned char*>(GetData(Tail())) + offset;
    }

    void* block = mpHeap->MallocAlignedWrapper(static_cast<unsigned long>(mBlockSize), kBlockAlignment, 0, 0);
    if (!block)
        return nullptr;
    if (!AddTail(block))
    {
        mpHeap->Free(block);
        return nullptr;
    }
    mUsedOffset = size;
    return block;
}

void EAllocGroup::AllocExternal(void* block)
{
    if (block)
        AddHead(block);
}

void EAllocGroup::RemoveAllocExternal(void* block)
{
    if (ENodeListNode* node = Search(block))
    {
        // The current block has to stay the tail while pieces come from it.
        if (node == Tail() && mUsedOffset <= mBlockSize)
            mUsedOffset = 2 * mBlockSize;
        Remove(node);
    }
}

void EAllocGroup::DeallocateAll()
{
    for (ENodeListNode* node = Tail(); node; node = Last(node))
        mpHeap->Free(GetData(node));
    // The nodes go last, since the walk above still reads them.
    RemoveAll();
    mUsedOffset = 2 * mBlockSize;
}

void EAllocGroup::MoveContents(EAllocGroup& other)
{
    // Moving a group onto itself would free the blocks it is meant to keep.
    if (&other == this)
        return;
    DeallocateAll();
    TNodeList<void*>::MoveContents(other);
    mUsedOffset = other.mUsedOffset;
    mBlockSize = other.mBlockSize;
    // The heap comes along because the blocks must be freed to the one they were taken from.
    mpHeap = other.mpHeap;
    other.mUsedOffset = 2 * other.mBlockSize;
}

EFrameAllocGroup::EFrameAllocGroup() : EGlobalManagerClient(kPriority) {}

EFrameAllocGroup::~EFrameAllocGroup()
{
    Shutdown();
}

void EFrameAllocGroup::ManagedShutdown()
{
    mGroups[0].DeallocateAll();
    mGroups[1].DeallocateAll();
    // A restarted registry finds the group as it was first made.
    mCurrent = 0;
}

void EFrameAllocGroup::Update()
{
    // A piece taken from group 1 survives the flip to group 0 and is freed at the flip after that.
    mCurrent ^= 1;
    mGroups[mCurrent].DeallocateAll();
}
