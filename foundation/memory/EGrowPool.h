// A pool of equal blocks that grows by 4096-byte segments taken from a named
// heap and gives back the segments whose blocks are all free. Blocks larger
// than half a segment's payload are single heap blocks instead.
//
// Segment layout: word 0 links to the next segment, word 1 is a scratch free
// list used only while FreeUnusedSegments sorts the free blocks, and the rest
// holds kSegmentPayload / block size blocks. A word is a host pointer here, so
// the header is 16 bytes and the smallest block (which must hold the
// free-list link) 8 bytes.
#pragma once

class QZHeap;

class EGrowPool
{
public:
    static constexpr int kSegmentSize = 4096;
    static constexpr int kSegmentPayload = kSegmentSize - 2 * static_cast<int>(sizeof(void*));
    static constexpr int kMaxSegmentBlock = kSegmentPayload / 2;
    static constexpr int kMinBlockSize = static_cast<int>(sizeof(void*));
    // Every byte of a freed block but its link, so that a use after free
    // shows a clear pattern.
    static constexpr unsigned char kFreeFill = 0xDD;

    // A null heap means the main heap.
    explicit EGrowPool(QZHeap* heap);
    // Resets: every block handed out from a segment becomes invalid.
    ~EGrowPool();
    EGrowPool(const EGrowPool&) = delete;
    EGrowPool& operator=(const EGrowPool&) = delete;

    void SetBlockSize(int size);
    // Empties every list and counter; memory already taken is forgotten, so
    // call it on a new pool only.
    void Init();

    // Pops the free list, taking a new segment (or a single heap block for
    // large sizes) when it is empty; null when the heap has nothing.
    void* Alloc();
    // Null is ignored.
    void Free(void* block);
    // Small blocks: frees every segment and forgets every block. Large
    // blocks: the same as FreeUnusedSegments.
    void Reset();
    void FreeUnusedSegments();

    int GetBlockSize() const { return mBlockSize; }
    int GetBlocksPerSegment() const { return mBlockSize ? kSegmentPayload / mBlockSize : 0; }
    int GetAllocCount() const { return mAllocCount; }
    int GetFreeCount() const { return mFreeCount; }
    int GetFailedCount() const { return mFailedCount; }
    int GetSegmentCount() const { return mSegmentCount; }
    int GetUsedBlocks() const { return mUsedBlocks; }
    int GetFreeBlocks() const { return mFreeBlocks; }
    int GetTotalBlocks() const { return mTotalBlocks; }
    int GetLargeBlocks() const { return mLargeBlocks; }

private:
    bool IsLarge() const { return mBlockSize > kMaxSegmentBlock; }
    bool AddSegment();

    void* mpFreeList;
    void* mpSegments;
    int mBlockSize;
    int mAllocCount;
    int mFreeCount;
    int mFailedCount;
    int mSegmentCount;
    int mSegmentsTaken;
    int mUsedBlocks;
    int mFreeBlocks;
    int mTotalBlocks;
    int mLargeBlocks;
    QZHeap* mpHeap;
};

template <typename T>
class TGrowPool : public EGrowPool
{
public:
    explicit TGrowPool(QZHeap* heap = nullptr) : EGrowPool(heap) { SetBlockSize(static_cast<int>(sizeof(T))); }
};
