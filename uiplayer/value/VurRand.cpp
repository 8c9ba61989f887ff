/*
 * Produces random numbers in batches of 624 state words, each tempered as it is drawn. s_RandLeft
 * counts the undrawn words of the batch, and also tells a fresh seed (0) from no seed (-1).
 */
#include "uiplayer/value/VurRand.h"

namespace
{

constexpr int kStateWords = 624;
constexpr int kShift = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7FFFFFFFu;
constexpr std::uint32_t kDefaultSeed = 4357;

struct RandState
{
    std::uint32_t words[kStateWords];
    int next;
};

RandState s_RandState;
// -1 marks a generator that was never seeded.
int s_RandLeft = -1;

std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t shifted)
{
    const std::uint32_t y = (upper & kUpper) | (lower & kLower);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

void Regenerate()
{
    std::uint32_t* mt = s_RandState.words;
    // Works in place, so the order matters: from i = 227 on, the third word is one already renewed
    // in this pass.
    for (int i = 0; i < kStateWords; ++i)
        mt[i] = Twist(mt[i], mt[(i + 1) % kStateWords], mt[(i + kShift) % kStateWords]);
}

std::uint32_t Temper(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace

void VurSeedRand(std::uint32_t seed)
{
    s_RandState.words[0] = seed | 1u;
    for (int i = 1; i < kStateWords; ++i)
        s_RandState.words[i] = s_RandState.words[i - 1] * 69069u;
    s_RandLeft = 0;
}

std::uint32_t VurRand()
{
    if (--s_RandLeft >= 0)
        return Temper(s_RandState.words[s_RandState.next++]);
    // The decrement above leaves -1 for a used-up batch or fresh seed, but -2 for an unseeded
    // generator.
    if (s_RandLeft < -1)
        VurSeedRand(kDefaultSeed);
    s_RandLeft = kStateWords - 1;
    Regenerate();
    // Word 0 is returned at once, which leaves 623 to draw from word 1 on.
    s_RandState.next = 1;
    return Temper(s_RandState.words[0]);
}

void VurResetRand()
{
    s_RandLeft = -1;
}
