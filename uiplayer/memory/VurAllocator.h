// The player's two pool managers and their start-up: every block the player
// uses comes from `gpNonGCPoolManager` (texts, tables, simple values, value
// vectors) or, for collected script values, from `gpGCPoolManager`.
#pragma once

#include "uiplayer/memory/NOLKA_PoolManager.h"
#include "uiplayer/memory/VurValueGC_PoolManager.h"

#include <cstdint>

extern NOLKA_PoolManager* gpNonGCPoolManager;
extern VurValueGC_PoolManager* gpGCPoolManager;

// The sizes the host passes at start-up.
constexpr std::uint32_t kVurGCPoolInitialSize = 0x10000;
constexpr std::uint32_t kVurGCPoolGrowthSize = 0x4000;
constexpr std::uint32_t kVurNonGCPoolInitialSize = 0x10000;
constexpr std::uint32_t kVurNonGCPoolGrowthSize = 0x4000;

// Builds both pool managers from the host's allocation slots; false, with
// nothing left built, when the host cannot supply them.
bool VurAllocatorInitialize(std::uint32_t gcInitialSize = kVurGCPoolInitialSize,
                            std::uint32_t gcGrowthSize = kVurGCPoolGrowthSize,
                            std::uint32_t nonGCInitialSize = kVurNonGCPoolInitialSize,
                            std::uint32_t nonGCGrowthSize = kVurNonGCPoolGrowthSize);
// Destroys the non-collected pool manager, then the collected one, whatever
// they still hold.
void VurAllocatorShutdown();

// Non-collected blocks whose size the releasing code does not keep: the size
// is stored in front of the block (8 bytes here, so that the block stays on a
// pointer boundary). Null when the pool has no memory; freeing null does
// nothing.
void* VurNonGCAllocSaveSize(std::uint32_t size);
void VurNonGCFreeSavedSize(void* block);
// The size a block of VurNonGCAllocSaveSize was asked with.
std::uint32_t VurNonGCSavedSize(const void* block);

// A non-collected block of exactly `size` bytes (null when the pool has no
// memory or does not exist), and its release with the same size.
void* VurNonGCAlloc(std::uint32_t size);
void VurNonGCFree(void* block, std::uint32_t size);
