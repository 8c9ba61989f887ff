#include "appearance/record/LooksRandom.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace
{

std::atomic<bool> s_seeded{false};
std::uint64_t s_state = 0;

} // namespace

namespace Appearance
{

void SeedLooksRand(unsigned int seed)
{
    s_state = seed;
    s_seeded.store(true, std::memory_order_relaxed);
}

void UnseedLooksRand()
{
    s_seeded.store(false, std::memory_order_relaxed);
}

int LooksRand()
{
    if (!s_seeded.load(std::memory_order_relaxed))
        return std::rand();
    // A 64-bit linear congruential step; its high bits are the good ones.
    s_state = s_state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>(s_state >> 33);
}

} // namespace Appearance
