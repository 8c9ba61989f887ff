// Start-up and shutdown of the value model on top of the two pools: the
// release list, the string pool, the undefined value, the booleans and the
// register and lookup tables.
#pragma once

#include <cstdint>

struct VurValueParams
{
    std::int32_t releaseListCapacity = 0x8000;
    std::uint32_t stringPoolBuckets = 1024;
    std::int32_t maxLookups = 2048;
    std::int32_t maxRegisters = 128;
};

// Needs VurAllocatorInitialize first. False, with nothing left built, when
// the pools have no memory.
bool VurValueInitialize(const VurValueParams& params = VurValueParams());
// Releases what the value model holds and frees the recycled values; after
// it every block the value model took is back in its pool.
void VurValueShutdown();
// The shared values every script may name: the undefined value, the
// booleans and the register and lookup tables (part of the shutdown above).
void VurValueShutdownRemaining();
// The player's release point: frees the values queued for release.
void VurReleaseQueuedValues();
// Frees the recycled numbers and strings (after each collection, and at
// shutdown).
void VurClearRecycledValues();
