#include "uiplayer/memory/VurAllocator.h"

#include "uiplayer/host/VurFuncs.h"

#include <cstring>
#include <new>

NOLKA_PoolManager* gpNonGCPoolManager = nullptr;
VurValueGC_PoolManager* gpGCPoolManager = nullptr;

namespace
{

constexpr std::uint32_t kSavedSizeWord = 8;

template <typename T>
void DestroyPoolManager(T*& manager)
{
    if (!manager)
        return;
    manager->~T();
    vurhost::SizedFree(manager, sizeof(T));
    manager = nullptr;
}

template <typename T, typename... Args>
T* CreatePoolManager(Args... args)
{
    void* memory = gVurFuncs.allocate ? gVurFuncs.allocate(sizeof(T)) : nullptr;
    if (!memory)
    {
        vurmemory::ReportOutOfMemory("a pool manager", sizeof(T));
        return nullptr;
    }
    T* manager = new (memory) T(args...);
    if (!manager->IsValid())
        DestroyPoolManager(manager);
    return manager;
}

} // namespace

bool VurAllocatorInitialize(std::uint32_t gcInitialSize, std::uint32_t gcGrowthSize, std::uint32_t nonGCInitialSize,
                            std::uint32_t nonGCGrowthSize)
{
    VurAllocatorShutdown();
    VurValueGC_PoolManager::StaticInitialize();
    gpNonGCPoolManager = CreatePoolManager<NOLKA_PoolManager>(nonGCInitialSize, nonGCGrowthSize, 4u, 256u,
                                                              std::uint8_t{0}, false, std::uint8_t{0}, true);
    if (gpNonGCPoolManager)
        gpGCPoolManager = CreatePoolManager<VurValueGC_PoolManager>(gcInitialSize, gcGrowthSize);
    if (!gpGCPoolManager)
    {
        VurAllocatorShutdown();
        return false;
    }
    return true;
}

void VurAllocatorShutdown()
{
    DestroyPoolManager(gpNonGCPoolManager);
    DestroyPoolManager(gpGCPoolManager);
}

void* VurNonGCAlloc(std::uint32_t size)
{
    if (!gpNonGCPoolManager)
    {
        vurmemory::ReportOutOfMemory("a block before the pools exist", size);
        return nullptr;
    }
    return gpNonGCPoolManager->Allocate(size);
}

void VurNonGCFree(void* block, std::uint32_t size)
{
    if (block && gpNonGCPoolManager)
        gpNonGCPoolManager->Deallocate(block, size);
}

void* VurNonGCAllocSaveSize(std::uint32_t size)
{
    if (size > 0xffffffffu - kSavedSizeWord)
    {
        vurmemory::ReportOutOfMemory("a sized block", size);
        return nullptr;
    }
    auto* block = static_cast<std::uint8_t*>(VurNonGCAlloc(size + kSavedSizeWord));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, 4);
    return block + kSavedSizeWord;
}

std::uint32_t VurNonGCSavedSize(const void* block)
{
    std::uint32_t size;
    std::memcpy(&size, static_cast<const std::uint8_t*>(block) - kSavedSizeWord, 4);
    return size;
}

void VurNonGCFreeSavedSize(void* block)
{
    if (!block)
        return;
    VurNonGCFree(static_cast<std::uint8_t*>(block) - kSavedSizeWord, VurNonGCSavedSize(block) + kSavedSizeWord);
}
