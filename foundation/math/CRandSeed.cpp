#include "foundation/math/CRandSeed.h"

#include <cstdlib>
#include <cstring>

namespace
{

// The generator's own state, 32 words with the rear index in the first;
// the C library reads and writes it in place.
constexpr std::size_t kStateBytes = 128;
alignas(8) char gState[kStateBytes];
// The state right after seeding with gSeed, position included.
char gSeeded[kStateBytes];
unsigned int gSeed = 0;
bool gHaveSeeded = false;

// Switching to the buffer that is already current stores its read position
// in its first word and reads it back: the whole state is then in gState.
// Answers false when someone had given the generator another buffer, which
// leaves gState current again.
bool SyncState()
{
    return setstate(gState) == gState;
}

} // namespace

void SeedCRand(unsigned int seed)
{
    if (!gHaveSeeded)
    {
        initstate(seed, gState, kStateBytes);
        gHaveSeeded = true;
    }
    else if (SyncState() && seed == gSeed && std::memcmp(gState, gSeeded, kStateBytes) == 0)
    {
        return;
    }
    std::srand(seed);
    SyncState();
    std::memcpy(gSeeded, gState, kStateBytes);
    gSeed = seed;
}
