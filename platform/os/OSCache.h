// The data cache between the CPU and the graphics processor. The host has
// none, but the processor stand-in keeps converted copies of what it reads
// from memory (textures, vertex arrays, lists): these calls tell it that a
// range changed. PPCSync orders nothing on the host.
#pragma once

#include <cstdint>

void DCFlushRange(const void* start, std::uint32_t bytes);
void DCFlushRangeNoSync(const void* start, std::uint32_t bytes);
void DCInvalidateRange(const void* start, std::uint32_t bytes);
void DCStoreRange(const void* start, std::uint32_t bytes);
void PPCSync();

// Host: who hears of changed ranges (the graphics processor stand-in); null:
// nobody. Returns the hook it replaces.
using OSHostRangeChangedHook = void (*)(const void* start, std::uint32_t bytes);
OSHostRangeChangedHook OSHostSetRangeChangedHook(OSHostRangeChangedHook hook);
