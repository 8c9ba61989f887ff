// The pool of collected script values. It hands out blocks like any pool
// manager, but it can also walk every live value it holds, which is how the
// collector finds the heap: bit 31 of a block's second word (a value's header
// word) is set on every block handed out and clear on every freed one, whose
// second word holds its block size instead. Values are found by walking the
// chunks block by block, stepping over a live value by the size of its type.
//
// Every block of this pool is a multiple of 8 bytes on this host, so that
// each value in it lies on a pointer boundary; the pooled/outside decision
// still follows the value sizes of the table below.
#pragma once

#include "uiplayer/memory/NOLKA_PoolManager.h"

#include <cstdint>

// Storage size of a script value by its type code (0 to 38). A collected
// value class allocates exactly its entry, which is how the walk steps over
// it; a class whose layout on this host outgrows its entry enlarges it (the
// member-table classes, whose pointers are 8 bytes here: 9, 10, 14-26, 28,
// 30-33 and the script functions, 34 to 36) and the handle that
// stands for no clip (37), which is a movie-clip holder (12).
inline constexpr std::uint32_t VurValueSizesByVType[39] = {
    0,  4,  0,  8,  12,  12,  12,  12, 12, 64, // 0-9
    56, 8,  64, 32, 72,  56,  56,  56, 64, 56, // 10-19
    56, 80, 56, 56, 72,  72,  72,  32, 96, 16, // 20-29
    56, 56, 72, 64, 144, 144, 144, 64, 0,      // 30-38
};
// The value's size by its type; an extension object (code 29) carries its
// own size in its third word.
std::uint32_t VurGetSizeOfVurValue(const void* value);

// The view of a block of this pool.
struct _VurValueGC_MemItem
{
    static bool IsAllocated(const void* block);
    static std::uint32_t GetSize(const void* block);
    static void SetIsAllocated(void* block, bool allocated);
};

class VurValueGC_PoolManager : public NOLKA_PoolManager
{
public:
    static std::uint8_t snOffsetToStoreNext;
    static std::uint8_t snOffsetToStoreSize;
    static std::uint32_t snMaxAllocation;
    static std::uint32_t snMinAllocation;
    // Sets the four statics from the size table; before either pool exists.
    static void StaticInitialize();

    VurValueGC_PoolManager(std::uint32_t initialPoolSize, std::uint32_t growthPoolSize);

    // A block marked live, or null when the host has no memory.
    void* AllocateVurValueGC(std::uint32_t size);
    // A block that went back to its free list loses the live mark.
    bool DeallocateVurValueGC(void* value, std::uint32_t size);

    // The live values, chunks newest first and each from its front, then the
    // large ones newest first. A value may be freed while the walk stands on
    // it: the next one is still found from the freed block.
    void* GetFirstVurValue() const;
    void* GetNextVurValue(void* value) const;

private:
    void* WalkFrom(_NOLKA_MemPool* pool, std::uint8_t* at) const;
};
