/*
 * Checks how Interests::SetInterests deals fourteen levels into slots 18 to 31 of a person's data.
 * One test runs the seeded generator over 500 seeds and counts the levels in each band; two pass
 * in a fixed generator, so that both levels and slots can be foretold.
 */
#include "simulation/town/record/Interests.h"

#include "simulation/base/tree/IsoHelpers.h"

#include <gtest/gtest.h>

namespace
{

unsigned int Zero(unsigned int)
{
    return 0;
}

// The largest draw every time.
unsigned int Top(unsigned int n)
{
    // For n = 0, n - 1 would wrap to the largest unsigned value.
    return n != 0 ? n - 1 : 0;
}

TEST(Interests, EverySetHasThreeThreeFiveAndThreeLevelsByBand)
{
    const unsigned int saved = GetSRandSeed();
    for (unsigned int seed = 0; seed < 500; ++seed)
    {
        SetSRandSeed(seed * 2654435761u);
        short data[109];
        // -7 lies outside 0 to 1000, so a slot left undealt fails the range check, and slots 17
        // and 32 show that nothing spills over.
        for (short& cell : data)
            cell = -7;
        Interests::SetInterests(data);
        int bands[4] = {};
        for (int i = 18; i <= 31; ++i)
        {
            ASSERT_GE(data[i], 0) << seed;
            ASSERT_LE(data[i], 1000) << seed;
            ++bands[data[i] <= 299 ? 0 : data[i] <= 499 ? 1 : data[i] <= 799 ? 2 : 3];
        }
        ASSERT_EQ(bands[0], 3) << seed;
        ASSERT_EQ(bands[1], 3) << seed;
        ASSERT_EQ(bands[2], 5) << seed;
        ASSERT_EQ(bands[3], 3) << seed;
        ASSERT_EQ(data[17], -7);
        ASSERT_EQ(data[32], -7);
    }
    SetSRandSeed(saved);
}

TEST(Interests, AGeneratorOfZerosDealsFromTheEndOfTheMap)
{
    short data[109] = {};
    // Each band yields its lowest level, low band first: 0 goes to slots 18, 31 and 30, then 300
    // to 29 down to 27, 500 to 26 down to 22, and 800 to 21 down to 19.
    Interests::SetInterests(data, Zero);
    // Levels in drawn order go to 18, then the last slot moved forward each time.
    const short expected[14] = {0, 800, 800, 800, 500, 500, 500, 500, 500, 300, 300, 300, 0, 0};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(data[18 + i], expected[i]) << 18 + i;
}

TEST(Interests, TheLargestDrawsReachEachBandsTop)
{
    short data[109] = {};
    Interests::SetInterests(data, Top);
    // Each draw takes the last remaining slot, so the map fills from its end.
    const short expected[14] = {1000, 1000, 1000, 799, 799, 799, 799, 799, 499, 499, 499, 299, 299, 299};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(data[18 + i], expected[i]) << 18 + i;
}

} // namespace
