// The effects' random numbers: a Park-Miller generator seeds an additive
// lagged generator, which fills a table of 128 words once a frame; effects
// draw from the table, so a frame's draws cost a load each.
#pragma once

#include <cstdint>

namespace Effects
{

inline constexpr int kRandTable2Size = 20;
inline constexpr int kPreComputedTableSize = 128;

extern std::int32_t gRand;
extern std::int32_t gRandTable2[kRandTable2Size];
extern std::int32_t gRandIndexk2;
extern std::int32_t gPrecomputedRand32Table[kPreComputedTableSize];
extern std::int32_t gPrecomputedTableIndex;

// The next state of the minimal standard generator, 16807 x mod (2^31 - 1).
std::int32_t PMRand();
// Resets both generators from the seed.
void SetSeed2(int seed);
std::int32_t Compute32BitRand();
// 128 fresh words; the read index back to the first.
void PreComputeRand32Table();

// The next word of the table; the 129th of a frame is the first again.
std::int32_t Rand2();
// [0, 1) from the word's low 23 bits.
float Uint32Rand2f(std::uint32_t word);
float Rand2f();

} // namespace Effects
