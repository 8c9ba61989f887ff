/*
 * Checks the fixed-point tile coordinates, in which 16 units make one tile, and the tile,
 * rectangle and map ordering built on them. Each test makes its own values and shares no state
 * with the others. The single-axis type comes first, since its rule of rounding down is what the
 * negative coordinates in the later tests depend on. Points are then stepped, blended, compared
 * and turned into world space, and rectangles are probed at the edges where a unit more or less
 * changes the answer.
 */
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/object/FTileRect.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

TEST(FInt, IntegerRoundsDownAndFractionStaysInRange)
{
    struct Case
    {
        int value, integer, frac;
    };
    // The integer part is a floor and the fraction lies in 0 to 15, so integer * 16 + frac gives
    // the value back for negatives too: -17 is -2 * 16 + 15.
    for (const Case c : {Case{-1, -1, 15}, Case{-16, -1, 0}, Case{-17, -2, 15}, Case{0, 0, 0}, Case{24, 1, 8}})
    {
        const FInt f(c.value);
        EXPECT_EQ(f.Integer(), c.integer) << c.value;
        EXPECT_EQ(f.Frac(), c.frac) << c.value;
    }
    FInt f(-1);
    // Setting one part keeps the other: the 15 left from -1 survives here, giving 63. SetFrac then
    // uses just the low four bits, so 0x12 becomes 2 and cannot spill into the integer part.
    f.SetInteger(3);
    EXPECT_EQ(f.value, 3 * 16 + 15);
    f.SetFrac(0x12);
    EXPECT_EQ(f.value, 3 * 16 + 2);

    struct FloatCase
    {
        float in;
        int value;
    };
    // Floats are scaled by 16 and cut toward zero, unlike the floor above: -0.03 becomes -0.48 and
    // then 0, and 0.99 becomes 15.84 and then 15.
    for (const FloatCase c : {FloatCase{-0.03f, 0}, FloatCase{0.99f, 15}, FloatCase{-1.5f, -24}, FloatCase{2.0f, 32}})
    {
        f.SetFromFloat(c.in);
        EXPECT_EQ(f.value, c.value) << c.in;
    }
    EXPECT_FLOAT_EQ(FInt(-24).ToFloat(), -1.5f);
}

TEST(FTilePt, MinusOneLiesInTileMinusOne)
{
    // A division that cuts toward zero would put -1 in tile 0.
    const CTilePt tile(FTilePt{-1, -1}, 2);
    EXPECT_EQ(tile.GetX(), -1);
    EXPECT_EQ(tile.GetY(), -1);
    EXPECT_EQ(tile.GetLevel(), 2);
    // Going back from a tile gives its centre, 8 units in: 3 * 16 + 8 = 56 and -2 * 16 + 8 = -24.
    EXPECT_EQ(CTilePt(3, -2, 1).ToFTilePt(), (FTilePt{56, -24}));
}

TEST(FTilePt, CompassStepsTakeTheDirectionModuloEight)
{
    const FTilePt steps[8] = {{0, -16}, {16, -16}, {16, 0}, {16, 16}, {0, 16}, {-16, 16}, {-16, 0}, {-16, -16}};
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ(FTilePt(d), steps[d & 7]) << d;
    EXPECT_EQ(FTilePt(9), (FTilePt{16, -16}));
}

TEST(FTilePt, InterpolationRoundsHalfUpThenTruncates)
{
    struct Case
    {
        int ax, bx;
        float t;
        int x;
    };
    // Half is added before the cut: 1.5 becomes 2.0 and gives 2, while -1.5 becomes -1.0 and gives
    // -1. At t 0 and 1 the end points come back exactly.
    for (const Case c : {Case{0, 3, 0.5f, 2}, Case{0, -3, 0.5f, -1}, Case{16, 32, 0.0f, 16}, Case{16, 32, 1.0f, 32}})
        EXPECT_EQ(FTilePt(FTilePt{c.ax, 0}, FTilePt{c.bx, 0}, c.t).x, c.x) << c.ax << ".." << c.bx;
}

TEST(FTilePt, ApproximateDirection)
{
    struct Case
    {
        int x, y, code;
    };
    // A straight code (0, 2, 4, 6) needs one axis to be more than twice the other. At exactly
    // twice the step is still diagonal, so (10, 5) gives 3 and (10, 4) gives 2. No distance at all
    // gives 3.
    for (const Case c :
         {Case{10, 5, 3}, Case{10, 4, 2}, Case{0, 0, 3}, Case{-10, -30, 0}, Case{-10, 30, 4}, Case{-10, 5, 5},
          Case{-10, -5, 7}, Case{10, -5, 1}, Case{-10, 4, 6}, Case{0, -1, 0}, Case{5, 10, 3}, Case{5, 11, 4}})
    {
        // The three forms must agree: from the origin to a point, the point taken as an offset
        // itself, and two points whose difference is that offset.
        EXPECT_EQ(FTilePt{}.GetApproximateDirection(FTilePt{c.x, c.y}), c.code) << c.x << "," << c.y;
        EXPECT_EQ((FTilePt{c.x, c.y}).GetApproximateDirection(), c.code);
        EXPECT_EQ((FTilePt{100, 100}).GetApproximateDirection(FTilePt{100 + c.x, 100 + c.y}), c.code);
    }
}

TEST(FTilePt, ArithmeticDistancesAndWorldSpace)
{
    FTilePt p{24, -8};
    p += FTilePt{8, 8};
    p *= 2;
    EXPECT_EQ(p, (FTilePt{64, 0}));
    p -= FTilePt{64, 16};
    EXPECT_EQ(p, (FTilePt{0, -16}));
    EXPECT_EQ((FTilePt{0, 0}).SquareDist(FTilePt{16, 0}), 256);
    EXPECT_EQ((FTilePt{5, 9}).GetWholeXDelta(FTilePt{-3, 2}), 8);
    EXPECT_EQ((FTilePt{5, 9}).GetWholeYDelta(FTilePt{-3, 2}), 7);

    FTilePt c{-3, 37};
    // -3 lies in tile -1, which spans -16 to -1 with its centre at -8; 37 lies in tile 2, centred
    // at 40.
    c.CenterOnTile();
    EXPECT_EQ(c, (FTilePt{-8, 40}));

    const FTilePt w{40, -24};
    // The axes swap on the way to world space: world x comes from tile y (-24 / 16 = -1.5) and
    // world y from tile x (40 / 16 = 2.5). SetFromWorldSpace has to undo the same swap.
    const EVec3 v = w.ToWorldSpace3();
    EXPECT_FLOAT_EQ(v.x, -1.5f);
    EXPECT_FLOAT_EQ(v.y, 2.5f);
    EXPECT_FLOAT_EQ(w.ToWorldSpace2Inverted().x, 2.5f);
    FTilePt back;
    back.SetFromWorldSpace(v);
    EXPECT_EQ(back, w);
}

TEST(FTileRect, HalfOpenEdgesAndOverlap)
{
    FTileRect r;
    r.Set(1, 1, 3, 2); // sixteenths 16..48 by 16..32
    struct Case
    {
        int x, y;
        bool inside;
    };
    // Left and top edges belong to the rectangle, right and bottom do not, so (47, 31) is the last
    // point inside.
    for (const Case c : {Case{16, 16, true}, Case{47, 31, true}, Case{48, 20, false}, Case{20, 32, false},
                         Case{15, 20, false}, Case{20, 15, false}})
        EXPECT_EQ(r.ContainsPt(FTilePt{c.x, c.y}), c.inside) << c.x << "," << c.y;

    FTileRect right;
    right.Set(3, 1, 4, 2);
    FTileRect below;
    below.Set(1, 2, 3, 3);
    FTileRect overlap;
    // SetWhole takes sixteenths where Set takes tiles. This rectangle shares just the point (47,
    // 31) with r, the smallest possible overlap, while the two neighbours merely touch an edge.
    overlap.SetWhole(47, 31, 60, 60);
    EXPECT_FALSE(r.Sect(right));
    EXPECT_FALSE(r.Sect(below));
    EXPECT_TRUE(r.Sect(overlap));

    r += FTilePt{-16, 8};
    IRect whole;
    r.GetWholeRect(&whole);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 24);
    EXPECT_EQ(whole.right, 32);
    EXPECT_EQ(whole.bottom, 40);
}

TEST(FTileRect, RotateTurnsOnlyOnQuarterSteps)
{
    struct Case
    {
        int direction, left, top, right, bottom;
    };
    // Directions 2, 4 and 6 turn about the origin and put the edges back in order: for 2, (x, y)
    // goes to (-y, x), so 0..32 by 0..16 becomes -16..0 by 0..32. The odd direction 1 leaves the
    // rectangle alone, as do 0 and 8.
    for (const Case c : {Case{2, -16, 0, 0, 32}, Case{4, -32, -16, 0, 0}, Case{6, 0, -32, 16, 0}, Case{1, 0, 0, 32, 16},
                         Case{0, 0, 0, 32, 16}, Case{8, 0, 0, 32, 16}})
    {
        FTileRect r;
        r.SetWhole(0, 0, 32, 16);
        r.Rotate(c.direction);
        FTileRect want;
        want.SetWhole(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(r, want) << c.direction;
    }
}

TEST(LessTileWithLevel, OrdersByXThenYThenLevel)
{
    const LessTileWithLevel less;
    EXPECT_TRUE(less(CTilePt(1, 2, 1), CTilePt(1, 2, 2)));
    EXPECT_FALSE(less(CTilePt(1, 2, 2), CTilePt(1, 2, 1)));
    // A key must not be less than itself, or std::map could not recognise equal keys.
    EXPECT_FALSE(less(CTilePt(1, 2, 1), CTilePt(1, 2, 1)));
    EXPECT_TRUE(less(CTilePt(0, 9, 4), CTilePt(1, 0, 1)));
    EXPECT_TRUE(less(CTilePt(1, 0, 4), CTilePt(1, 1, 1)));
    std::map<CTilePt, int, LessTileWithLevel> keys{{CTilePt(1, 2, 1), 1}, {CTilePt(1, 2, 2), 2}};
    EXPECT_EQ(keys.size(), 2u);
}

} // namespace
