// The program's own pseudo-random generator in the shape callers of the C
// library's rand expect: values 0 to 32767 (RAND_MAX 32767), seeded through
// SeedRand. The host library's rand has a far larger range and its own sequence,
// so nothing of the game calls it: one seed reproduces a whole run.
#pragma once

inline constexpr int kRandMax = 32767;

// Next value in 0..kRandMax.
int Rand();
// Restarts the sequence; the sequence at program start is that of seed 1.
void SeedRand(unsigned int seed);
