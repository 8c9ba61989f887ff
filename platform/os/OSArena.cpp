/*
 * Reserves two address ranges once per process and keeps a low and a high bound for each, which
 * callers read and move through the getters and setters. Whichever call needs a bound first
 * triggers the mapping in Get; OSInit merely forces it early. The size factor is read at that
 * moment, so it has to be set before any bound is touched. After that, a mutex guards every read
 * and write of a bound.
 */
#include "platform/os/OS.h"

#include <mutex>

#include <sys/mman.h>

namespace
{

struct Arena
{
    unsigned char* lo = nullptr;
    unsigned char* hi = nullptr;
};

struct Arenas
{
    Arena mem1;
    Arena mem2;
};

std::atomic<unsigned> gScale{2};
std::atomic<bool> gCreated{false};

Arena MapArena(std::size_t size)
{
    // Reserved, not committed: pages cost nothing until a heap touches them.
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        OSPanic(__FILE__, __LINE__, "cannot reserve a %zu-byte arena", size);
    auto* lo = static_cast<unsigned char*>(base);
    // hi is one past the last byte, so hi - lo is the size.
    return Arena{lo, lo + size};
}

// Built on first use, which may be the program's first allocation, before
// main; never unmapped, since the heaps live in it until the process ends.
Arenas& Get()
{
    static Arenas* arenas = [] {
        // Raised before the factor is read, so that a later OSHostSetArenaScale is refused instead
        // of storing a factor nobody will use.
        gCreated.store(true);
        static Arenas storage;
        unsigned scale = gScale.load();
        storage.mem1 = MapArena(OS_MEM1_CONSOLE_SIZE * scale);
        storage.mem2 = MapArena(OS_MEM2_CONSOLE_SIZE * scale);
        return &storage;
    }();
    return *arenas;
}

std::mutex& BoundsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The two member pointers pick the end and the arena, so one locked function serves all four
// getters.
void* Read(unsigned char* Arena::*end, Arena Arenas::*arena)
{
    Arenas& arenas = Get();
    std::lock_guard<std::mutex> lock(BoundsMutex());
    return (arenas.*arena).*end;
}

void Write(unsigned char* Arena::*end, Arena Arenas::*arena, void* value)
{
    Arenas& arenas = Get();
    std::lock_guard<std::mutex> lock(BoundsMutex());
    (arenas.*arena).*end = static_cast<unsigned char*>(value);
}

} // namespace

void OSInit()
{
    Get();
    OSGetTime();
}

void OSInitFastCast() {}

bool OSHostSetArenaScale(unsigned factor)
{
    // A factor of zero would ask mmap for an empty range, which it rejects.
    if (factor == 0 || gCreated.load())
        return false;
    gScale.store(factor);
    return true;
}

unsigned OSHostGetArenaScale()
{
    return gScale.load();
}

void* OSGetMEM1ArenaLo()
{
    return Read(&Arena::lo, &Arenas::mem1);
}
void* OSGetMEM1ArenaHi()
{
    return Read(&Arena::hi, &Arenas::mem1);
}
void* OSGetMEM2ArenaLo()
{
    return Read(&Arena::lo, &Arenas::mem2);
}
void* OSGetMEM2ArenaHi()
{
    return Read(&Arena::hi, &Arenas::mem2);
}
void OSSetMEM1ArenaLo(void* lo)
{
    Write(&Arena::lo, &Arenas::mem1, lo);
}
void OSSetMEM1ArenaHi(void* hi)
{
    Write(&Arena::hi, &Arenas::mem1, hi);
}
void OSSetMEM2ArenaLo(void* lo)
{
    Write(&Arena::lo, &Arenas::mem2, lo);
}
void OSSetMEM2ArenaHi(void* hi)
{
    Write(&Arena::hi, &Arenas::mem2, hi);
}
