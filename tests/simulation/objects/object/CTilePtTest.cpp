/*
 * Tests the tile point: how coordinates are narrowed to 16 bits, converted to and from finer grid
 * points, compared, added and turned into directions. The direction codes 0 to 8 tie the last
 * tests together: the table fixes the step each code stands for, and GetTileDirection must answer
 * with the same codes.
 */
#include "simulation/objects/object/CTilePt.h"

#include <gtest/gtest.h>

namespace
{

TEST(CTilePt, CoordinatesOutsideSixteenBitsBecomeZero)
{
    // 40000 exceeds 32767, the largest 16-bit value, and becomes 0 instead of wrapping to a
    // negative number. The other coordinate is unaffected.
    const CTilePt p(40000, 5, 1);
    EXPECT_EQ(p.GetX(), 0);
    EXPECT_EQ(p.GetY(), 5);
    // Fractions are cut toward zero, so -2.9 gives -2, not -3.
    const CTilePt f(-2.9f, 70000.0f, 2);
    EXPECT_EQ(f.GetX(), -2);
    EXPECT_EQ(f.GetY(), 0);
    EXPECT_EQ(f.GetLevel(), 2);
    const CTilePt v(EVec3(3.7f, -1.2f, 9.0f));
    EXPECT_EQ(v.GetX(), 3);
    EXPECT_EQ(v.GetY(), -1);
    // The vector's height of 9 is not used; the level is 1.
    EXPECT_EQ(v.GetLevel(), 1);
}

TEST(CTilePt, GridPointsAndCentres)
{
    // A tile is 16 grid units wide, so 63 lies in tile 3. Here -1 must round down to tile -1, as
    // cutting toward zero would give 0.
    const CTilePt p(FTilePt{16 * 3 + 15, -1}, 2);
    EXPECT_EQ(p.GetX(), 3);
    EXPECT_EQ(p.GetY(), -1);
    // The centre is half a tile in: 3 * 16 + 8 = 56 and 4 * 16 + 8 = 72.
    EXPECT_EQ(CTilePt(3, 4, 1).ToFTilePt(), (FTilePt{56, 72}));
    const EVec3 m = CTilePt(3, 4, 2).GetEVec3M();
    // The vector has the axes exchanged: its x is the tile's y.
    EXPECT_EQ(m.x, 4.0f);
    EXPECT_EQ(m.y, 3.0f);
}

TEST(CTilePt, LevelTakesNoPartInComparison)
{
    EXPECT_EQ(CTilePt(2, 3, 1), CTilePt(2, 3, 4));
    EXPECT_TRUE(CTilePt(1, 9, 0) < CTilePt(2, 0, 0));
    EXPECT_TRUE(CTilePt(2, 0, 0) < CTilePt(2, 1, 0));
    const CTilePt sum = CTilePt(1, 2, 3) + CTilePt(30000, 1, 1);
    EXPECT_EQ(sum.GetX(), 30001);
    // The sum keeps the left operand's level.
    EXPECT_EQ(sum.GetLevel(), 3);
    EXPECT_EQ((CTilePt(32000, 0, 1) + CTilePt(1000, 0, 1)).GetX(), 0); // 16-bit check
}

TEST(CTilePt, DirectionTable)
{
    const int expected[9][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {0, 0}};
    for (int d = 0; d <= 8; ++d)
    {
        const CTilePt p(static_cast<eCTilePtDir>(d), 2);
        EXPECT_EQ(p.GetX(), expected[d][0]) << d;
        EXPECT_EQ(p.GetY(), expected[d][1]) << d;
        EXPECT_EQ(p.GetLevel(), 2) << d;
    }
}

struct DirectionCase
{
    const char* name;
    CTilePt a, b;
    int expected;
};

// Each row's expected number is an index into the table above, such as 3 for the step {1, 0}.
// Points that differ only in level give 8, no step.
class TileDirection : public testing::TestWithParam<DirectionCase>
{
};

TEST_P(TileDirection, LeadsMostDirectly)
{
    EXPECT_EQ(CTilePt::GetTileDirection(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TileDirection,
                         testing::Values(DirectionCase{"East", {0, 0, 0}, {3, 1, 0}, 3},
                                         DirectionCase{"SouthEast", {0, 0, 0}, {2, 2, 0}, 5},
                                         DirectionCase{"SouthWest", {0, 0, 0}, {-2, 2, 0}, 7},
                                         DirectionCase{"North", {0, 0, 0}, {0, -4, 0}, 0},
                                         DirectionCase{"South", {5, 5, 0}, {5, 9, 0}, 1},
                                         DirectionCase{"West", {5, 5, 0}, {1, 5, 0}, 2},
                                         DirectionCase{"NorthWest", {0, 0, 0}, {-3, -3, 0}, 4},
                                         DirectionCase{"NorthEast", {0, 0, 0}, {2, -2, 0}, 6},
                                         DirectionCase{"Same", {4, 4, 1}, {4, 4, 2}, 8}),
                         [](const testing::TestParamInfo<DirectionCase>& row) { return row.param.name; });

TEST(CTilePt, GetDirectionOfNeighbours)
{
    // Same row: 3 whichever lies left; same column: 1.
    EXPECT_EQ(CTilePt::GetDirection({1, 2, 0}, {4, 2, 0}), 3);
    EXPECT_EQ(CTilePt::GetDirection({4, 2, 0}, {1, 2, 0}), 3);
    EXPECT_EQ(CTilePt::GetDirection({2, 2, 0}, {2, 2, 0}), 3);
    EXPECT_EQ(CTilePt::GetDirection({2, 1, 0}, {2, 5, 0}), 1);
    EXPECT_EQ(CTilePt::GetDirection({3, 3, 0}, {2, 2, 0}), 4); // a south of b
    EXPECT_EQ(CTilePt::GetDirection({2, 2, 0}, {3, 3, 0}), 5);
    EXPECT_EQ(CTilePt::GetDirection({3, 2, 0}, {2, 3, 0}), 7); // same row, a east
    EXPECT_EQ(CTilePt::GetDirection({2, 3, 0}, {3, 2, 0}), 6);
}

} // namespace
