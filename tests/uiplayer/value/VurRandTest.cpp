#include "uiplayer/value/VurRand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{

// Hands the standard twister the 69069-style state words, so that its
// regeneration and tempering check ours.
struct MultiplierSeeding
{
    using result_type = std::uint32_t;
    std::uint32_t seed;
    template <typename It>
    void generate(It first, It last) const
    {
        std::uint32_t word = seed | 1u;
        for (It it = first; it != last; ++it)
        {
            *it = word;
            word *= 69069u;
        }
    }
};

std::vector<std::uint32_t> Draws(int count)
{
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(VurRand());
    return draws;
}

std::vector<std::uint32_t> Reference(std::uint32_t seed, int count)
{
    MultiplierSeeding seeding{seed};
    std::mt19937 reference(seeding);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(reference());
    return draws;
}

// Past two regenerations, so the carry from one batch of 624 to the next shows.
constexpr int kDraws = 1400;

TEST(VurRand, NeverSeededDrawsTheTwisterSequenceOfSeed4357)
{
    VurResetRand();
    EXPECT_EQ(Draws(kDraws), Reference(4357, kDraws));
}

TEST(VurRand, SeedingForcesTheSeedOddAndStartsAFreshSequence)
{
    VurResetRand();
    Draws(5);
    VurSeedRand(0);
    const auto fromZero = Draws(kDraws);
    VurSeedRand(1);
    EXPECT_EQ(Draws(kDraws), fromZero);
    EXPECT_EQ(fromZero, Reference(1, kDraws));
    VurSeedRand(4357);
    EXPECT_EQ(Draws(3), Reference(4357, 3));
}

} // namespace
