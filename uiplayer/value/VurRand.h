// The player's one random number generator: a Mersenne twister shared by the
// random opcode and Math.random. Nothing seeds it but its first use, so every
// run draws the same sequence.
#pragma once

#include <cstdint>

// Seeds with the seed forced odd, each further word the previous times 69069.
void VurSeedRand(std::uint32_t seed);
// The next 32-bit number; the first use of a never-seeded generator seeds it
// with 4357.
std::uint32_t VurRand();
// Back to the never-seeded state of program start, for tests that want the
// first draw again.
void VurResetRand();
