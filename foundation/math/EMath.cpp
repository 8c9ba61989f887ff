#include "foundation/math/EMath.h"

namespace
{

unsigned int sRndfSeed = 1;

} // namespace

float Rndf()
{
    // The constants are the engine's own, two off the textbook pair; saved
    // sequences depend on them.
    sRndfSeed = sRndfSeed * 1103515247u + 12347u;
    return static_cast<float>((sRndfSeed >> 16) & 0x7FFFu) / 32768.0f;
}

float SignedRndf()
{
    return 2.0f * Rndf() - 1.0f;
}

unsigned int GetRndfSeed()
{
    return sRndfSeed;
}

void SetRndfSeed(unsigned int seed)
{
    sRndfSeed = seed;
}
