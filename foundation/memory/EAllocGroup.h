// Allocation groups: many small pieces bumped out of large heap blocks and
// freed all at once. The frame group pairs two, so that memory handed out in
// one frame lives through the next and is then reclaimed wholesale.
#pragma once

#include "foundation/containers/ENodeList.h"
#include "foundation/memory/EGlobalManager.h"

class QZHeap;

// The list holds every block the group owns: pooled blocks of the block size
// at the tail (the last is the current block), separate blocks for large,
// strongly aligned or adopted memory at the head.
class EAllocGroup : public TNodeList<void*>
{
public:
    static constexpr int kDefaultBlockSize = 4096;
    // Pieces aligned more strictly than a pooled block get blocks of their own.
    static constexpr int kBlockAlignment = 32;

    explicit EAllocGroup(int blockSize = kDefaultBlockSize);
    ~EAllocGroup();
    EAllocGroup(const EAllocGroup&) = delete;
    EAllocGroup& operator=(const EAllocGroup&) = delete;

    // alignment is a power of two (0 counts as 1). Null when the heap has
    // nothing, or for a negative size or an alignment that is not a power of
    // two; the group is then as it was.
    void* Alloc(int size, int alignment);
    // Adopts a block taken from the group's heap; it is freed with the rest.
    void AllocExternal(void* block);
    // Forgets the block, if held, without freeing it.
    void RemoveAllocExternal(void* block);
    // Frees every block to the heap, from the tail to the head.
    void DeallocateAll();
    // Frees this group's blocks, then takes over the other's blocks, offset,
    // block size and heap; the other keeps its block size and is left empty.
    void MoveContents(EAllocGroup& other);
    void SetAllocHeap(QZHeap* heap) { mpHeap = heap; }

    QZHeap* GetAllocHeap() const { return mpHeap; }
    int GetBlockSize() const { return mBlockSize; }
    int GetUsedOffset() const { return mUsedOffset; }

private:
    int mBlockSize;
    // Twice the block size while there is no current block, which forces a
    // new block at the next small request.
    int mUsedOffset;
    QZHeap* mpHeap;
};

class EFrameAllocGroup : public EGlobalManagerClient
{
public:
    static constexpr int kPriority = 2;

    EFrameAllocGroup();
    ~EFrameAllocGroup() override;

    bool Startup() override { return true; }
    // Empties both groups.
    void ManagedShutdown() override;

    void* Alloc(int size, int alignment) { return mGroups[mCurrent].Alloc(size, alignment); }
    // At the start of a frame: the group of the frame before last becomes
    // current and is emptied.
    void Update();

    int GetCurrentIndex() const { return mCurrent; }
    EAllocGroup& GetGroup(int index) { return mGroups[index]; }

private:
    EAllocGroup mGroups[2];
    int mCurrent = 0;
};

// The program's frame group, flipped by the engine at the start of each frame.
extern EFrameAllocGroup _frag;
