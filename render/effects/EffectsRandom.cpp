/*
 * Produces random words in bulk and then hands them out one by one. The state is global, so all
 * effects share one sequence and an extra draw in one shifts what the next gets. SetSeed2 with a
 * nonzero seed has to run before the first refill: zeros only add up to zeros.
 */
#include "render/effects/EffectsRandom.h"

#include <bit>

namespace Effects
{

std::int32_t gRand = 0;
std::int32_t gRandTable2[kRandTable2Size] = {};
std::int32_t gRandIndexk2 = 0;
std::int32_t gPrecomputedRand32Table[kPreComputedTableSize] = {};
std::int32_t gPrecomputedTableIndex = 0;

std::int32_t PMRand()
{
    // The product split into 16-bit halves so that no division is needed;
    // a sum that reaches the sign bit is brought back by 2^31 - 1.
    const auto x = static_cast<std::uint32_t>(gRand);
    // 2^31 counts as 1 in this modulus, so bits from 31 up are added back at the bottom: x =
    // 131072 gives high = 33614, then 846 << 16 plus 1, which is 55443457.
    std::uint32_t low = 16807u * (x & 0xFFFFu);
    const std::uint32_t high = 16807u * (x >> 16);
    low += (high & 0x7FFFu) << 16;
    low += high >> 15;
    if (low > 0x7FFFFFFFu)
        low -= 0x7FFFFFFFu;
    gRand = static_cast<std::int32_t>(low);
    return gRand;
}

void SetSeed2(int seed)
{
    gRand = seed;
    gRandIndexk2 = kRandTable2Size;
    for (std::int32_t& word : gRandTable2)
        word = PMRand();
}

std::int32_t Compute32BitRand()
{
    int k = gRandIndexk2 - 1;
    if (k < 0)
        k = kRandTable2Size - 1;
    // The index steps down, so slot k was written 20 calls ago and slot k + 3 three calls ago. The
    // sum is unsigned because it may wrap, which signed arithmetic must not.
    int j = k + 3;
    if (j >= kRandTable2Size)
        j -= kRandTable2Size;
    gRandTable2[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(gRandTable2[k]) +
                                               static_cast<std::uint32_t>(gRandTable2[j]));
    gRandIndexk2 = k;
    return gRandTable2[k];
}

void PreComputeRand32Table()
{
    for (std::int32_t& word : gPrecomputedRand32Table)
        word = Compute32BitRand();
    gPrecomputedTableIndex = 0;
}

std::int32_t Rand2()
{
    const int i = gPrecomputedTableIndex & (kPreComputedTableSize - 1);
    gPrecomputedTableIndex = i + 1;
    return gPrecomputedRand32Table[i];
}

float Uint32Rand2f(std::uint32_t word)
{
    return std::bit_cast<float>((word & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
}

float Rand2f()
{
    return Uint32Rand2f(static_cast<std::uint32_t>(Rand2()));
}

} // namespace Effects
