/*
 * Carves one stretch of the main heap into sixteen block pools and records their starts and order,
 * which FindPoolForBlock searches to map an address back to its pool.
 */
#include "foundation/memory/AllocPoolManager.h"

#include "foundation/memory/QZHeap.h"

template <typename Pool>
void AllocPoolManager<Pool>::InitAllocPools(const unsigned int* counts)
{
    // A failed allocation leaves mpStart null, so a later call tries again.
    if (mpStart)
        return;
    unsigned long total = 0;
    for (unsigned int i = 0; i < kPoolCount; ++i)
        total += 8ul * (i + 1) * counts[i];
    auto* memory = static_cast<char*>(MainHeap()->MallocAlignedWrapper(total, 64, 0, 0));
    if (!memory)
        return;
    mpStart = memory;

    bool placed[kPoolCount] = {};
    unsigned int next = 0;
    // The passes take sizes 128 and 64, then 96 and 32, then 112, 80, 48 and 16, then the
    // remaining eight. Each pool's length is a multiple of its pass's alignment, so the next pool
    // starts aligned too.
    for (unsigned int alignment = 64; alignment >= 8; alignment /= 2)
    {
        for (unsigned int size = kMaxBlockSize; size >= 8; size -= 8)
        {
            unsigned int index = size / 8 - 1;
            if (size % alignment != 0 || placed[index])
                continue;
            placed[index] = true;
            mpPoolStarts[next] = memory;
            memory = InitPoolByIndex(index, counts, memory);
            mOrder[next++] = static_cast<std::uint8_t>(index);
        }
    }
    mpEnd = memory;
}

template <typename Pool>
char* AllocPoolManager<Pool>::InitPoolByIndex(unsigned int index, const unsigned int* counts, char* memory)
{
    unsigned int blockSize = 8 * (index + 1);
    mPools[index].Init(memory, blockSize, counts[index]);
    return memory + static_cast<unsigned long>(blockSize) * counts[index];
}

template class AllocPoolManager<ProtectedAllocPool>;
