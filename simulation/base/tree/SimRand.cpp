#include "simulation/base/tree/SimRand.h"

namespace
{

// The classic portable linear congruential generator: its high bits are the
// usable ones, so the value is taken from bits 16 to 30.
unsigned int s_randState = 1;

} // namespace

int Rand()
{
    s_randState = s_randState * 1103515245u + 12345u;
    return static_cast<int>((s_randState >> 16) & 0x7FFFu);
}

void SeedRand(unsigned int seed)
{
    s_randState = seed;
}
