/*
 * Turns each data cache call into a notice to one replaceable hook, with the range passed on
 * unaltered. Flushing, storing and invalidating are all reported alike.
 */
#include "platform/os/OSCache.h"

#include <atomic>

namespace
{
std::atomic<OSHostRangeChangedHook> gRangeChanged{nullptr};

void Changed(const void* start, std::uint32_t bytes)
{
    // Loaded once into a local, so a hook cleared by another thread between test and call cannot
    // become a null call.
    if (OSHostRangeChangedHook hook = gRangeChanged.load())
        hook(start, bytes);
}
} // namespace

void DCFlushRange(const void* start, std::uint32_t bytes)
{
    Changed(start, bytes);
}

void DCFlushRangeNoSync(const void* start, std::uint32_t bytes)
{
    Changed(start, bytes);
}

void DCInvalidateRange(const void* start, std::uint32_t bytes)
{
    Changed(start, bytes);
}

void DCStoreRange(const void* start, std::uint32_t bytes)
{
    Changed(start, bytes);
}

void PPCSync() {}

OSHostRangeChangedHook OSHostSetRangeChangedHook(OSHostRangeChangedHook hook)
{
    return gRangeChanged.exchange(hook);
}
