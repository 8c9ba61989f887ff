// The sixteen block pools in front of the named heaps: pool i holds blocks of
// 8 × (i + 1) bytes, 8 to 128, all in one stretch of the main heap.
#pragma once

#include "foundation/memory/FastAllocPool.h"

#include <cstdint>

// Blocks per pool, by block size 8, 16, ..., 128: 237,300 blocks in
// 7,291,200 bytes.
inline constexpr unsigned int kAllocPoolBlockCounts[16] = {
    30000, 44000, 80000, 28000, 6500, 20000, 7250, 7000, 600, 1000, 3800, 4500, 500, 900, 150, 3100,
};

template <typename Pool>
class AllocPoolManager
{
public:
    static constexpr unsigned int kPoolCount = 16;
    static constexpr unsigned int kMaxBlockSize = 128;
    static_assert(kPoolCount == 16, "the pool search takes four steps");

    AllocPoolManager() = default;
    AllocPoolManager(const AllocPoolManager&) = delete;
    AllocPoolManager& operator=(const AllocPoolManager&) = delete;

    // Takes the pools' memory from the main heap, once, and lays the pools
    // out from the most aligned block size to the least, so that every block
    // is aligned to the largest power of two (at most 64) dividing its size.
    void InitAllocPools(const unsigned int* counts);
    // Lays pool `index` out at `memory`; returns the memory after it.
    char* InitPoolByIndex(unsigned int index, const unsigned int* counts, char* memory);

    // A block from the request's own pool or, when that is empty, the next
    // larger one whose blocks are aligned enough; null above 128 bytes.
    void* AttemptPoolAlloc(unsigned long size, unsigned long alignment)
    {
        if (size == 0 || size > kMaxBlockSize)
            return nullptr;
        for (unsigned long index = (size - 1) / 8; index < kPoolCount; ++index)
        {
            if (mPools[index].GetAlignment() < alignment)
                continue;
            if (void* block = mPools[index].Alloc())
                return block;
        }
        return nullptr;
    }

    // A binary search over the pools in memory order, without branches: the
    // sizes freed in a row are random, so branches would mostly mispredict.
    Pool* FindPoolForBlock(const void* pointer)
    {
        auto* address = static_cast<const char*>(pointer);
        if (address < mpStart || address >= mpEnd)
            return nullptr;
        unsigned int i = 0;
        i += static_cast<unsigned int>(address >= mpPoolStarts[i + 8]) * 8;
        i += static_cast<unsigned int>(address >= mpPoolStarts[i + 4]) * 4;
        i += static_cast<unsigned int>(address >= mpPoolStarts[i + 2]) * 2;
        i += static_cast<unsigned int>(address >= mpPoolStarts[i + 1]);
        Pool& pool = mPools[mOrder[i]];
        return address <= pool.GetLast() ? &pool : nullptr;
    }

    Pool& GetPool(unsigned int index) { return mPools[index]; }
    // Pool indices in the order the pools lie in memory.
    const std::uint8_t* GetOrder() const { return mOrder; }
    char* GetStart() const { return mpStart; }
    char* GetEnd() const { return mpEnd; }

private:
    char* mpStart = nullptr;
    char* mpEnd = nullptr;
    Pool mPools[kPoolCount];
    std::uint8_t mOrder[kPoolCount] = {};
    // The pools' starts in memory order (an empty pool starts where the next
    // one does, so the search lands on the later, non-empty one).
    const char* mpPoolStarts[kPoolCount] = {};
};

extern template class AllocPoolManager<ProtectedAllocPool>;
