#include "uiplayer/memory/VurValueGC_PoolManager.h"

#include <cstring>

const std::uint32_t VurValueSizesByVType[39] = {
    0,  4,  0,  8,  12, 12, 12, 12, 12, 36, // 0-9
    32, 8,  40, 32, 44, 32, 32, 32, 36, 32, // 10-19
    32, 32, 32, 32, 40, 40, 36, 32, 64, 16, // 20-29
    32, 32, 40, 36, 52, 52, 68, 40, 0,      // 30-38
};

namespace
{

constexpr std::uint32_t kLiveBit = 0x80000000u;
constexpr int kExtensionObject = 29;
constexpr std::uint32_t kExtensionSizeOffset = 8;

std::uint32_t Word(const void* block, std::uint32_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, static_cast<const std::uint8_t*>(block) + offset, 4);
    return word;
}

} // namespace

std::uint32_t VurGetSizeOfVurValue(const void* value)
{
    // The type code is the header word's low 7 bits, read as signed.
    const int type = static_cast<std::int8_t>(static_cast<std::uint8_t>(Word(value, 4) << 1)) >> 1;
    if (type == kExtensionObject)
        return Word(value, kExtensionSizeOffset);
    return type >= 0 && type < 39 ? VurValueSizesByVType[type] : 0;
}

bool _VurValueGC_MemItem::IsAllocated(const void* block)
{
    return (Word(block, VurValueGC_PoolManager::snOffsetToStoreSize) & kLiveBit) != 0;
}

std::uint32_t _VurValueGC_MemItem::GetSize(const void* block)
{
    return Word(block, VurValueGC_PoolManager::snOffsetToStoreSize) & ~kLiveBit;
}

void _VurValueGC_MemItem::SetIsAllocated(void* block, bool allocated)
{
    std::uint32_t word = Word(block, VurValueGC_PoolManager::snOffsetToStoreSize);
    word = allocated ? word | kLiveBit : word & ~kLiveBit;
    std::memcpy(static_cast<std::uint8_t*>(block) + VurValueGC_PoolManager::snOffsetToStoreSize, &word, 4);
}

std::uint8_t VurValueGC_PoolManager::snOffsetToStoreNext = 0;
std::uint8_t VurValueGC_PoolManager::snOffsetToStoreSize = 4;
std::uint32_t VurValueGC_PoolManager::snMaxAllocation = 0;
std::uint32_t VurValueGC_PoolManager::snMinAllocation = 0;

void VurValueGC_PoolManager::StaticInitialize()
{
    snOffsetToStoreNext = 0;
    snOffsetToStoreSize = 4;
    snMaxAllocation = 0;
    snMinAllocation = 0xffffffffu;
    for (int type = 1; type <= 37; ++type)
    {
        if (VurValueSizesByVType[type] > snMaxAllocation)
            snMaxAllocation = VurValueSizesByVType[type];
        if (VurValueSizesByVType[type] < snMinAllocation)
            snMinAllocation = VurValueSizesByVType[type];
    }
}

VurValueGC_PoolManager::VurValueGC_PoolManager(std::uint32_t initialPoolSize, std::uint32_t growthPoolSize)
    : NOLKA_PoolManager(initialPoolSize, growthPoolSize, snMinAllocation, snMaxAllocation, snOffsetToStoreNext, true,
                        snOffsetToStoreSize, true)
{
    SetGranule(8);
}

void* VurValueGC_PoolManager::AllocateVurValueGC(std::uint32_t size)
{
    void* block = Allocate(size);
    if (block)
        _VurValueGC_MemItem::SetIsAllocated(block, true);
    return block;
}

bool VurValueGC_PoolManager::DeallocateVurValueGC(void* value, std::uint32_t size)
{
    // Deallocate writes the block size over the header word, live bit clear.
    return Deallocate(value, size);
}

void* VurValueGC_PoolManager::WalkFrom(_NOLKA_MemPool* pool, std::uint8_t* at) const
{
    for (; pool; pool = pool->older, at = pool ? pool->Data() : nullptr)
    {
        while (pool->Contains(at))
        {
            if (_VurValueGC_MemItem::IsAllocated(at))
                return at;
            const std::uint32_t step = _VurValueGC_MemItem::GetSize(at);
            if (step == 0)
                break; // a block nothing describes: the rest of the chunk cannot be walked
            at += step;
        }
    }
    return GetFirstOutsideAllocation();
}

void* VurValueGC_PoolManager::GetFirstVurValue() const
{
    _NOLKA_MemPool* pool = CurrentPool();
    return pool ? WalkFrom(pool, pool->Data()) : GetFirstOutsideAllocation();
}

void* VurValueGC_PoolManager::GetNextVurValue(void* value) const
{
    for (_NOLKA_MemPool* pool = CurrentPool(); pool; pool = pool->older)
    {
        if (!pool->Contains(value))
            continue;
        auto* at = static_cast<std::uint8_t*>(value);
        const std::uint32_t size = _VurValueGC_MemItem::IsAllocated(at)
                                       ? BlockSize(ToNextValidSize(VurGetSizeOfVurValue(at)))
                                       : _VurValueGC_MemItem::GetSize(at);
        if (size == 0)
            return WalkFrom(pool->older, pool->older ? pool->older->Data() : nullptr);
        return WalkFrom(pool, at + size);
    }
    return GetNextOutsideAllocation(value);
}
