/*
 * Checks two random number sources and the grid, rotation, direction and rectangle helpers against
 * fixed values. The sources hold separate global state: SetSRandSeed drives GetNextRandomNumber
 * and SRand, while SeedRand drives Rand and RangedRandInt. A test must therefore seed the source
 * it uses before drawing, and two of the tests also prove that drawing from one leaves the other
 * where it was. The geometry tests pin down conventions that callers depend on, such as grid x
 * running along world z and the answers given for directions outside the table.
 */
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct SeedCase
{
    const char* name;
    unsigned int seed;
    unsigned int answer;
    unsigned int nextSeed;
};

class NextRandomNumber : public testing::TestWithParam<SeedCase>
{
};

// The step is seed * 1103515245 + 12345 in 64 bits. The answer is bits 16 to 47 and the low 32
// bits become the next seed. From seed 1 the sum is 0x41C67EA6, so the answer is 0x41C6. From
// 12345 the sum passes 32 bits, and a 32-bit product would lose the 0x0C63 at the top of the
// answer.
TEST_P(NextRandomNumber, AnswersBits16To47AndKeepsTheLow32)
{
    SetSRandSeed(GetParam().seed);
    EXPECT_EQ(GetNextRandomNumber(), GetParam().answer);
    EXPECT_EQ(GetSRandSeed(), GetParam().nextSeed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NextRandomNumber,
                         testing::Values(SeedCase{"Zero", 0, 0, 12345}, SeedCase{"One", 1, 0x41C6, 0x41C67EA6},
                                         SeedCase{"Twelve345", 12345, 0x0C63D3DC, 0xD3DC167E}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SRand, IsTheSimulatorsNextNumberModuloN)
{
    // Notes what the library generator gives first after seed 5 and then rewinds it, so that the
    // last check can tell whether SRand drew from it.
    SeedRand(5);
    int libraryNext = Rand();
    SeedRand(5);
    struct Case
    {
        unsigned int seed;
        unsigned int n;
        unsigned int answer;
        unsigned int nextSeed;
    };
    // The case with n = 0 answers 0 instead of dividing by zero, yet it still advances the seed as
    // the others do.
    for (Case c : {Case{1, 10, 0x41C6u % 10, 0x41C67EA6}, Case{12345, 1000, 0x0C63D3DCu % 1000, 0xD3DC167E},
                   Case{12345, 1, 0, 0xD3DC167E}, Case{1, 0, 0, 0x41C67EA6}})
    {
        SetSRandSeed(c.seed);
        EXPECT_EQ(SRand(c.n), c.answer) << c.seed << " % " << c.n;
        EXPECT_EQ(GetSRandSeed(), c.nextSeed) << "one number drawn";
    }
    EXPECT_EQ(Rand(), libraryNext) << "the library generator is not touched";
}

TEST(Rand, StaysInTheCLibraryRangeAndRepeatsPerSeed)
{
    SeedRand(1);
    // The portable generator's first values for seed 1.
    EXPECT_EQ(Rand(), 16838);
    EXPECT_EQ(Rand(), 5758);
    EXPECT_EQ(Rand(), 10113);
    // Records 64 draws while tracking their extremes, then reseeds and expects the same 64 again.
    SeedRand(77);
    int first[64];
    int low = kRandMax, high = 0;
    for (int& v : first)
    {
        v = Rand();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, kRandMax);
    SeedRand(77);
    for (int v : first)
        EXPECT_EQ(Rand(), v);
}

TEST(RangedRandInt, UsesRandAndLeavesTheSimulatorSeedAlone)
{
    SetSRandSeed(99);
    SeedRand(1);
    // The first draw for seed 1 is 16838, so the answer is 8. Ranges of 1 and 0 both give 0.
    EXPECT_EQ(RangedRandInt(10), 16838u % 10);
    EXPECT_EQ(RangedRandInt(1), 0u);
    EXPECT_EQ(RangedRandInt(0), 0u);
    EXPECT_EQ(GetSRandSeed(), 99u);
}

struct IsoCase
{
    const char* name;
    float worldX;
    int gridY;
};

class WorldToIsoRounding : public testing::TestWithParam<IsoCase>
{
};

// A grid step is 3/16 of a world unit, so 0.28125 is exactly 1.5 steps and 3.0 is 16. The halves
// are exact in binary, which makes the rounding rule itself the thing tested: 1.5 goes to 2 and
// -1.5 to -2.
TEST_P(WorldToIsoRounding, RoundsHalvesAwayFromZero)
{
    // The height of 123 must have no effect on the grid point.
    const FTilePt p = WorldToIso(EVec3(GetParam().worldX, 123.0f, 0.0f));
    EXPECT_EQ(p.y, GetParam().gridY);
    EXPECT_EQ(p.x, 0);
    // Grid x runs along world z.
    EXPECT_EQ(WorldToIso(EVec3(0.0f, 0.0f, GetParam().worldX)).x, GetParam().gridY);
}

INSTANTIATE_TEST_SUITE_P(Values, WorldToIsoRounding,
                         testing::Values(IsoCase{"OneAndAHalf", 0.28125f, 2},
                                         IsoCase{"MinusOneAndAHalf", -0.28125f, -2}, IsoCase{"Half", 0.09375f, 1},
                                         IsoCase{"MinusHalf", -0.09375f, -1}, IsoCase{"WholeTile", 3.0f, 16},
                                         IsoCase{"Zero", 0.0f, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IsoToWorld, SwapsAxesAndScales)
{
    // Grid x 16 becomes world z 16 * 0.1875 = 3 and grid y 32 becomes world x 6, and WorldToIso
    // undoes the swap.
    const EVec3 w = IsoToWorld(FTilePt{16, 32}, 0.0f);
    EXPECT_FLOAT_EQ(w.x, 6.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
    EXPECT_FLOAT_EQ(w.z, 3.0f);
    EXPECT_EQ(WorldToIso(w), (FTilePt{16, 32}));
    EXPECT_NEAR(AltToIso(1.0f), 0.2041241f, 0.001f);
    EXPECT_FLOAT_EQ(AltToWorld(2.0f), 6.0f * AltToIso(1.0f));
}

TEST(Rotation, ObjectDirectionsTurnAboutY)
{
    // There are eight directions to a full turn, so direction 2 is 90 degrees.
    const EMat4 quarter = ObjectRotationTf(2);
    EXPECT_NEAR(quarter.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.m[0][2], -1.0f, 1e-6f);
    EXPECT_NEAR(quarter.m[2][0], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(quarter.m[1][1], 1.0f);
    // 3 is not an axis, and the answer is then the identity matrix whatever the angle.
    const EMat4 none = RotationTf(static_cast<RotationAxis>(3), 1.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(none.m[r][c], r == c ? 1.0f : 0.0f);
    const EMat4 x = RotationTf(kRotationAxisX, 0.5f);
    EXPECT_FLOAT_EQ(x.m[1][2], std::sin(0.5f));
    EXPECT_FLOAT_EQ(x.m[2][1], -std::sin(0.5f));
    const EMat4 z = RotationTf(kRotationAxisZ, 0.5f);
    EXPECT_FLOAT_EQ(z.m[0][1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(z.m[1][0], -std::sin(0.5f));
}

TEST(Directions, EveryTableVectorMapsBackToItsDirection)
{
    for (short d = 0; d < 8; ++d)
        EXPECT_EQ(GetObjectDirectionFromWorldDirectionVector(GetWorldDirectionVectorFromObjectDirection(d)), d)
            << "direction " << d;
    EXPECT_EQ(GetObjectDirectionFromWorldDirectionVector(EVec3(1, 0, 0)), 6);
    // A vector pointing straight down has no heading on the ground, and direction 4 is the answer
    // for it.
    EXPECT_EQ(GetObjectDirectionFromWorldDirectionVector(EVec3(0, -1, 0)), 4);
    EXPECT_EQ(GetWorldDirectionVectorFromObjectDirection(8), EVec3(0, 0, 0));
    EXPECT_EQ(GetWorldDirectionVectorFromObjectDirection(-1), EVec3(0, 0, 0));
    // Compared exactly: the table holds the rounded 0.7071, not the full square root of one half.
    EXPECT_EQ(GetWorldDirectionVectorFromObjectDirection(7).x, 0.7071f);
}

TEST(IRect, IntersectsOverlapsOnly)
{
    const IRect a{0, 0, 10, 10};
    const IRect touching{10, 0, 20, 10};
    const IRect overlapping{5, -5, 15, 5};
    const IRect empty{3, 3, 3, 3};
    IRect out{1, 1, 1, 1};
    // Right and bottom edges are exclusive, so rectangles that merely touch do not intersect. The
    // result is then cleared, which is why right goes from 1 to 0.
    EXPECT_FALSE(out.Intersect(&a, &touching));
    EXPECT_EQ(out.right, 0);
    EXPECT_TRUE(out.Intersect(&a, &a));
    EXPECT_EQ(out.right, 10);
    EXPECT_EQ(out.bottom, 10);
    // The result takes the larger left and top and the smaller right and bottom: 5, 0, 10 and 5.
    EXPECT_TRUE(out.Intersect(&a, &overlapping));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 10);
    EXPECT_EQ(out.bottom, 5);
    EXPECT_FALSE(out.Intersect(&empty, &a));
    EXPECT_TRUE(empty.IsContained(&a));
    EXPECT_FALSE(a.IsContained(&overlapping));
}

} // namespace
