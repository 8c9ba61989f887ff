// Seeding the C library's generator once a frame for code that draws from
// std::rand: most frames come back with the seed they left with and nothing
// drawn since, where a full reseed (hundreds of discarded draws) would give
// back the very state the generator already holds.
#pragma once

// Leaves std::rand drawing exactly what it would after std::srand(seed).
// The generator keeps its state in a buffer of its own from the first call;
// the reseed is skipped only when that buffer, position included, is still
// what the same seed left in it.
void SeedCRand(unsigned int seed);
