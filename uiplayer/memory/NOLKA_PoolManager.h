// The player's pool manager: every block the UI player uses comes from one of
// two of these, and each takes its raw memory only through the allocation
// slots of the host record. Small requests are served from 4-byte size
// classes, reused last freed first, and carved from bump-allocated chunks
// that go back to the host only when the pool manager dies; requests above
// the largest pooled size go straight to the host and, in tracked mode, are
// listed so that they can be walked.
//
// This host has 8-byte pointers where the player's own layouts have 4-byte
// words, so two things differ from a 32-bit pool: a freed block does not
// carry its link (a 4-byte block cannot hold a pointer); each size class
// keeps its freed blocks on a stack of its own instead. And a block whose
// class is a multiple of 8 bytes is placed on an 8-byte boundary, so that
// records holding pointers may live in it; the 4 bytes skipped to get there
// become a free block of the 4-byte class when the pool has one.
#pragma once

#include <cstdint>

namespace vurmemory
{

// The host asked for memory gave none: reported once per failed request,
// through the player's debug print, and counted. The caller then gets null.
void ReportOutOfMemory(const char* what, std::uint64_t size);
// Host allocations refused since start-up.
int OutOfMemoryCount();

} // namespace vurmemory

class NOLKA_PoolManager
{
public:
    NOLKA_PoolManager(std::uint32_t initialPoolSize, std::uint32_t growthPoolSize, std::uint32_t minSize,
                      std::uint32_t largestPooledSize, std::uint8_t nextOffset, bool storeSize, std::uint8_t sizeOffset,
                      bool trackOutside);
    ~NOLKA_PoolManager();
    NOLKA_PoolManager(const NOLKA_PoolManager&) = delete;
    NOLKA_PoolManager& operator=(const NOLKA_PoolManager&) = delete;

    // Whether the constructor got its head array and first chunk from the host.
    bool IsValid() const { return mFreeLists != nullptr && mCurrentPool != nullptr; }

    // A block of at least `size` bytes, or null when the host has no memory.
    void* Allocate(std::uint32_t size);
    // `size` is the size that was allocated. True when the block went back to
    // a free list, false when it went back to the host.
    bool Deallocate(void* block, std::uint32_t size);

    // `size` rounded up to a multiple of 4, then raised to the minimum block.
    std::uint32_t ToNextValidSize(std::uint32_t size) const;

    // The large blocks, newest first; null in untracked mode or at the end.
    void* GetFirstOutsideAllocation() const;
    void* GetNextOutsideAllocation(void* block) const;

    std::int32_t GetLiveAllocationCount() const { return mLiveAllocations; }
    std::int32_t GetFreeBlockCount() const { return mFreeBlocks; }
    std::uint32_t GetMinimumBlockSize() const { return mMinimumBlockSize; }
    std::uint32_t GetLargestPooledSize() const { return mLargestPooledSize; }
    // Chunks taken from the host so far.
    int GetPoolCount() const;

protected:
    // A chunk: this header, then its data area, filled from the front.
    struct _NOLKA_MemPool
    {
        _NOLKA_MemPool* older;
        std::uint32_t capacity;  // the chunk's size less the header and 3 bytes never used
        std::uint32_t remaining; // bytes not yet handed out
        std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
        bool Contains(const void* block)
        {
            const std::uint8_t* at = static_cast<const std::uint8_t*>(block);
            return at >= Data() && at < Data() + (capacity - remaining);
        }
    };
    static_assert(sizeof(_NOLKA_MemPool) % 8 == 0, "chunk data starts on a pointer boundary");

    // The storage a pooled block of valid size `s` takes in its chunk: `s`
    // rounded up to the pool's granule (4, or 8 for a pool of pointer records).
    std::uint32_t BlockSize(std::uint32_t s) const { return (s + mGranule - 1) & ~(mGranule - 1); }
    void SetGranule(std::uint32_t granule) { mGranule = granule; }
    // Marks a freed pooled block for a walk of the chunks (the size word).
    void StoreFreeSize(void* block, std::uint32_t s) const;
    std::uint32_t StoredFreeSize(const void* block) const;

    _NOLKA_MemPool* CurrentPool() const { return mCurrentPool; }
    std::uint32_t SizeWordOffset() const { return mSizeWordIndex * 4; }

private:
    // The freed blocks of one class, last freed on top.
    struct FreeStack
    {
        void** blocks;
        std::uint32_t count;
        std::uint32_t capacity;
    };

    _NOLKA_MemPool* NewPool(std::uint32_t size, _NOLKA_MemPool* older);
    void* Carve(_NOLKA_MemPool* pool, std::uint32_t size);
    bool Push(std::uint32_t s, void* block);
    std::uint32_t ClassCount() const { return mLargestPooledSize / 4 + 1; }

    FreeStack* mFreeLists = nullptr;
    _NOLKA_MemPool* mCurrentPool = nullptr;
    std::uint32_t mGrowthPoolSize;
    std::uint32_t mLargestPooledSize;
    std::uint32_t mSizeWordIndex;
    std::uint32_t mMinimumBlockSize;
    std::uint32_t mGranule = 4;
    bool mStoreSize;
    bool mTrackOutside;
    void* mOutsideHead = nullptr;
    std::int32_t mLiveAllocations = 0;
    std::int32_t mFreeBlocks = 0;
};
