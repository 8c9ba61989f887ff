/*
 * Hands out equal blocks from one free list that runs through all segments, and carves up a new
 * segment when the list is empty. A block carries nothing that names its segment, so Free only
 * pushes it on the list; FreeUnusedSegments later sorts the list by segment, returns the wholly
 * free segments to the heap and rebuilds both lists. Large blocks share the free list but belong
 * to no segment. The block size has to be set before the first Alloc and kept while blocks exist.
 */
#include "foundation/memory/EGrowPool.h"

#include "foundation/memory/QZHeap.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace
{

// With 4096-byte segments this clears the low 12 bits: a block at 0x12345678 belongs to the
// segment at 0x12345000.
constexpr std::uintptr_t kSegmentMask = ~static_cast<std::uintptr_t>(EGrowPool::kSegmentSize - 1);

// Blocks need not be pointer-aligned (any block size from 8 up is allowed),
// so links are copied bytewise.
void* ReadWord(const void* at)
{
    void* word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

void WriteWord(void* at, void* word)
{
    std::memcpy(at, &word, sizeof(word));
}

void* NextSegment(void* segment)
{
    return ReadWord(segment);
}

void SetNextSegment(void* segment, void* next)
{
    WriteWord(segment, next);
}

void* ScratchList(void* segment)
{
    return ReadWord(static_cast<unsigned char*>(segment) + sizeof(void*));
}

void SetScratchList(void* segment, void* list)
{
    WriteWord(static_cast<unsigned char*>(segment) + sizeof(void*), list);
}

unsigned char* FirstBlock(void* segment)
{
    return static_cast<unsigned char*>(segment) + 2 * sizeof(void*);
}

std::uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

EGrowPool::EGrowPool(QZHeap* heap)
{
    Init();
    // Size 0 marks a pool not yet set up: Alloc counts a failure and FreeUnusedSegments returns at
    // once.
    mBlockSize = 0;
    mpHeap = heap ? heap : MainHeap();
}

EGrowPool::~EGrowPool()
{
    Reset();
}

void EGrowPool::SetBlockSize(int size)
{
    // A free block has to hold a whole link, so a size of 3 is raised to 8.
    mBlockSize = size < kMinBlockSize ? kMinBlockSize : size;
}

void EGrowPool::Init()
{
    mpFreeList = nullptr;
    mpSegments = nullptr;
    mAllocCount = 0;
    mFreeCount = 0;
    mFailedCount = 0;
    mSegmentCount = 0;
    mSegmentsTaken = 0;
    mUsedBlocks = 0;
    mFreeBlocks = 0;
    mTotalBlocks = 0;
    mLargeBlocks = 0;
}

bool EGrowPool::AddSegment()
{
    // On a segment boundary a block's segment is found by masking its
    // address; any other placement still works, through a search.
    void* segment = mpHeap->MallocAlignedWrapper(kSegmentSize, kSegmentSize, 0, 0);
    if (!segment)
        segment = mpHeap->MallocWrapper(kSegmentSize, 0);
    if (!segment)
        return false;
    SetNextSegment(segment, mpSegments);
    SetScratchList(segment, nullptr);
    mpSegments = segment;
    ++mSegmentCount;
    ++mSegmentsTaken;

    // For 48-byte blocks 4080 / 48 gives 85. They are linked from the last to the first, so the
    // lowest address is handed out first.
    int count = GetBlocksPerSegment();
    unsigned char* first = FirstBlock(segment);
    void* next = mpFreeList;
    for (int i = count - 1; i >= 0; --i)
    {
        void* block = first + static_cast<std::size_t>(i) * static_cast<std::size_t>(mBlockSize);
        WriteWord(block, next);
        next = block;
    }
    mpFreeList = next;
    mTotalBlocks += count;
    mFreeBlocks += count;
    return true;
}

void* EGrowPool::Alloc()
{
    if (mBlockSize == 0)
    {
        ++mFailedCount;
        return nullptr;
    }
    if (!mpFreeList)
    {
        // Sizes above 2040 bytes come straight from the heap. Such a block joins the free list
        // when it is freed, and later calls reuse it from there.
        if (IsLarge())
        {
            void* block = mpHeap->MallocWrapper(static_cast<unsigned long>(mBlockSize), 0);
            if (!block)
            {
                ++mFailedCount;
                return nullptr;
            }
            ++mTotalBlocks;
            ++mLargeBlocks;
            ++mUsedBlocks;
            ++mAllocCount;
            return block;
        }
        if (!AddSegment())
        {
            ++mFailedCount;
            return nullptr;
        }
    }
    void* block = mpFreeList;
    mpFreeList = ReadWord(block);
    --mFreeBlocks;
    ++mUsedBlocks;
    ++mAllocCount;
    return block;
}

void EGrowPool::Free(void* block)
{
    if (!block)
        return;
    // The fill covers the whole block, so it has to come before the link is written or it would
    // wipe the link out.
    std::memset(block, kFreeFill, static_cast<std::size_t>(mBlockSize));
    WriteWord(block, mpFreeList);
    mpFreeList = block;
    ++mFreeCount;
    --mUsedBlocks;
    ++mFreeBlocks;
}

void EGrowPool::Reset()
{
    if (IsLarge())
    {
        // Large blocks in use are on no list, so only those on the free list can go back to the
        // heap here.
        FreeUnusedSegments();
        return;
    }
    for (void* segment = mpSegments; segment;)
    {
        // The link lies in the segment's own first word, so it is read before the segment is
        // freed.
        void* next = NextSegment(segment);
        mpHeap->Free(segment);
        segment = next;
    }
    mpFreeList = nullptr;
    mpSegments = nullptr;
    mSegmentCount = 0;
    mUsedBlocks = 0;
    mFreeBlocks = 0;
    mTotalBlocks = 0;
}

void EGrowPool::FreeUnusedSegments()
{
    if (mBlockSize == 0)
        return;
    if (IsLarge())
    {
        for (void* block = mpFreeList; block;)
        {
            void* next = ReadWord(block);
            mpHeap->Free(block);
            --mTotalBlocks;
            --mLargeBlocks;
            block = next;
        }
        mpFreeList = nullptr;
        mFreeBlocks = 0;
        return;
    }

    // Segments that are not on a boundary cannot be found by masking; every
    // block below the end of the highest of them is looked up among the
    // segments that lie below that end.
    bool anyUnaligned = false;
    std::uintptr_t highestUnaligned = 0;
    for (void* segment = mpSegments; segment; segment = NextSegment(segment))
    {
        SetScratchList(segment, nullptr);
        if ((Address(segment) & ~kSegmentMask) != 0 && Address(segment) >= highestUnaligned)
        {
            anyUnaligned = true;
            highestUnaligned = Address(segment);
        }
    }
    // If the highest unaligned segment is at 0x20010, the limit is 0x21010: a block at 0x22010 is
    // masked to 0x22000, while one at 0x20100 is searched for. Without unaligned segments the
    // limit is 0 and every block is masked.
    std::uintptr_t limit = anyUnaligned ? highestUnaligned + kSegmentSize : 0;

    void* searchList = nullptr;
    void* otherList = nullptr;
    for (void* segment = mpSegments; segment;)
    {
        void* next = NextSegment(segment);
        void*& list = Address(segment) < limit ? searchList : otherList;
        SetNextSegment(segment, list);
        list = segment;
        segment = next;
    }

    // A block found in no segment was never this pool's: it stays on the
    // free list rather than being written into memory that is not a segment.
    void* strays = nullptr;
    for (void* block = mpFreeList; block;)
    {
        void* next = ReadWord(block);
        void* owner = nullptr;
        if (Address(block) >= limit)
        {
            owner = reinterpret_cast<void*>(Address(block) & kSegmentMask); // NOLINT(performance-no-int-to-ptr)
        }
        else
        {
            for (void* segment = searchList; segment; segment = NextSegment(segment))
            {
                if (Address(block) >= Address(segment) && Address(block) < Address(segment) + kSegmentSize)
                {
                    owner = segment;
                    break;
                }
            }
        }
        if (owner)
        {
            // The block moves to its segment's scratch list through its own link word, which is
            // why next was read beforehand.
            WriteWord(block, ScratchList(owner));
            SetScratchList(owner, block);
        }
        else
        {
            WriteWord(block, strays);
            strays = block;
        }
        block = next;
    }
    mpFreeList = strays;
    mpSegments = nullptr;

    int perSegment = GetBlocksPerSegment();
    for (void* list : {searchList, otherList})
    {
        for (void* segment = list; segment;)
        {
            void* next = NextSegment(segment);
            int freeInSegment = 0;
            for (void* block = ScratchList(segment); block; block = ReadWord(block))
                ++freeInSegment;
            // A full count means that no block of the segment is in use. With 85 blocks to a
            // segment, 85 free ones release it and 84 keep it.
            if (freeInSegment == perSegment)
            {
                mpHeap->Free(segment);
                --mSegmentCount;
                mFreeBlocks -= perSegment;
                mTotalBlocks -= perSegment;
            }
            else
            {
                // A segment with a block still in use stays, and its free blocks go back to the
                // common list.
                for (void* block = ScratchList(segment); block;)
                {
                    void* nextBlock = ReadWord(block);
                    WriteWord(block, mpFreeList);
                    mpFreeList = block;
                    block = nextBlock;
                }
                SetScratchList(segment, nullptr);
                SetNextSegment(segment, mpSegments);
                mpSegments = segment;
            }
            segment = next;
        }
    }
}
