/*
 * Checks the bounding box and sphere, the quad and sector tests and a few small helpers against
 * results worked out by hand. The ray and sector checks are table-driven: a row struct carries the
 * inputs and the expected outcome, and the parameterised body runs once per row under the row's
 * name. No test shares state with another.
 */
#include "tests/foundation/math/MathTestUtil.h"

#include "foundation/math/EBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

// A fresh box already contains the origin, so adding (1, 2, 3) leaves min at zero. Assigning a
// point starts the box over, with min and max both at that point.
TEST(EBound3, DefaultBoxIsTheOriginNotEmpty)
{
    EBound3 box;
    box += EVec3(1, 2, 3);
    EXPECT_EQ(box.min, EVec3(0, 0, 0));
    EXPECT_EQ(box.max, EVec3(1, 2, 3));

    box = EVec3(5, 5, 5);
    const float records[] = {1, 9, 5, 1000, 6, 4, 7, -1000}; // the fourth float of each is unused
    // The count is in records of four floats. Read three floats apart, the second record would
    // start at 1000 and spoil max.x.
    box.Add(records, 2);
    EXPECT_EQ(box.min, EVec3(1, 4, 5));
    EXPECT_EQ(box.max, EVec3(6, 9, 7));
}

// Bit 0 of the index picks max over min for x, bit 1 for y and bit 2 for z: 6 is binary 110, so x
// stays 0 while y and z are 2 and 3.
TEST(EBound3, CornersFollowTheIndexBits)
{
    EBound3 box({0, 0, 0}, {1, 2, 3});
    EVec3 corners[8];
    box.GetCorners(corners);
    EXPECT_EQ(corners[0], EVec3(0, 0, 0));
    EXPECT_EQ(corners[1], EVec3(1, 0, 0));
    EXPECT_EQ(corners[6], EVec3(0, 2, 3));
    EXPECT_EQ(corners[7], EVec3(1, 2, 3));
}

TEST(EBound3, TransformedBoxHoldsEveryTransformedCorner)
{
    EBound3 box({-1, -2, -3}, {1, 2, 3});
    EMat4 m;
    // The quarter turn swaps the half extents 1 and 2 of x and y, and the shift then gives x = 10
    // ± 2 and y = 0 ± 1.
    m.RotateZ(std::numbers::pi_v<float> / 2).PostTranslate({10, 0, 0});
    EBound3 moved;
    moved.Compute(box, m);
    // The far-away origin of the default box must not leak into the result.
    EXPECT_TRUE(Near(moved.min, {8, -1, -3}));
    EXPECT_TRUE(Near(moved.max, {12, 1, 3}));

    EBoundSphere sphere;
    moved.CalcBoundSphere(sphere);
    EXPECT_TRUE(Near(sphere.centre, {10, 0, 0}));
    EXPECT_NEAR(sphere.radius, std::sqrt(14.0f), 1e-5f);
}

struct RayCase
{
    const char* name;
    EVec3 origin;
    EVec3 direction;
    bool hit;
    // Counted in multiples of direction, not in length: the Diagonal row takes 4 steps of (1, 1,
    // 0) from (-3, -3, 0) to (1, 1, 0). Compared just for rows that hit.
    float distance;
    EVec3 point;
    friend void PrintTo(const RayCase& row, std::ostream* os) { *os << row.name; }
};

class RayAgainstBox : public testing::TestWithParam<RayCase>
{
};

TEST_P(RayAgainstBox, ReportsTheExitPoint)
{
    const RayCase& row = GetParam();
    EBound3 box({-1, -1, -1}, {1, 1, 1});
    float distance = -123.0f;
    EVec3 point(-9, -9, -9);
    ASSERT_EQ(box.IntersectRay(row.origin, row.direction, distance, point), row.hit);
    if (!row.hit)
        return;
    EXPECT_NEAR(distance, row.distance, 1e-5f);
    EXPECT_TRUE(Near(point, row.point));
}

// A ray from z = -5 enters the box at 4 and leaves it at 6, and 6 is the answer wanted. The nearly
// parallel ray still drifts in x by 6 * 0.00005 = 0.0003.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayAgainstBox,
    testing::Values(
        RayCase{"ThroughAlongZ", {0, 0, -5}, {0, 0, 1}, true, 6, {0, 0, 1}},
        RayCase{"FromInside", {0, 0.5f, 0}, {0, 1, 0}, true, 0.5f, {0, 1, 0}},
        RayCase{"Diagonal", {-3, -3, 0}, {1, 1, 0}, true, 4, {1, 1, 0}},
        RayCase{"BoxBehind", {0, 0, 5}, {0, 0, 1}, false, 0, {}},
        RayCase{"ParallelOutsideSlab", {2, 0, -5}, {0, 0, 1}, false, 0, {}},
        RayCase{"ParallelInsideSlab", {0.5f, 0.5f, -5}, {0, 0, 1}, true, 6, {0.5f, 0.5f, 1}},
        RayCase{"NearlyParallelCountsAsParallel", {0.5f, 0, -5}, {0.00005f, 0, 1}, true, 6, {0.5f + 0.0003f, 0, 1}},
        RayCase{"PassesBeside", {-3, 2.5f, 0}, {1, 0.5f, 0}, false, 0, {}}),
    [](const testing::TestParamInfo<RayCase>& row) { return row.param.name; });

TEST(EBoundSphere, CombineKeepsAContainingSphereAndOtherwiseSpansBoth)
{
    EBoundSphere big({0, 0, 0}, 10);
    EBoundSphere small({1, 1, 0}, 2);
    EBoundSphere result;
    result.Combine(big, small);
    EXPECT_EQ(result.centre, big.centre);
    EXPECT_EQ(result.radius, 10.0f);
    result.Combine(small, big);
    EXPECT_EQ(result.centre, big.centre);
    EXPECT_EQ(result.radius, 10.0f);

    // Along x the spheres cover -5 to -3 and 1 to 7, so the result must cover -5 to 7: centre 1,
    // radius 6.
    result.Combine(EBoundSphere({-4, 0, 0}, 1), EBoundSphere({4, 0, 0}, 3));
    EXPECT_TRUE(Near(result.centre, {1, 0, 0}));
    EXPECT_NEAR(result.radius, 6.0f, 1e-5f);

    // Coincident centres give no direction to grow along; the larger radius is the answer.
    result.Combine(EBoundSphere({2, 2, 2}, 1), EBoundSphere({2, 2, 2}, 3));
    EXPECT_EQ(result.radius, 3.0f);

    // Combining into one of the operands must read it before writing.
    EBoundSphere a({-4, 0, 0}, 1);
    a.Combine(a, EBoundSphere({4, 0, 0}, 3));
    EXPECT_NEAR(a.radius, 6.0f, 1e-5f);
}

// Both calls ignore z. PinToQuad returns true for a point that is not strictly inside, even when
// an edge point needs no move, and it changes x and y alone.
TEST(Quad, EdgePointsAreOutsideAndPinnedInPlace)
{
    Quad quad;
    quad.corners[0] = {0, 0, 0};
    quad.corners[1] = {4, 0, 0};
    quad.corners[2] = {4, 2, 0};
    quad.corners[3] = {0, 2, 0};
    EXPECT_TRUE(quad.IsInQuad({1, 1, 99}));
    EXPECT_FALSE(quad.IsInQuad({2, 0, 0}));
    EXPECT_FALSE(quad.IsInQuad({5, 1, 0}));

    EVec3 onEdge(2, 0, 0);
    EXPECT_TRUE(quad.PinToQuad(onEdge));
    EXPECT_EQ(onEdge, EVec3(2, 0, 0));

    EVec3 inside(1, 1, 7);
    EXPECT_FALSE(quad.PinToQuad(inside));
    EXPECT_EQ(inside, EVec3(1, 1, 7));

    EVec3 beyondCorner(6, 5, 3);
    EXPECT_TRUE(quad.PinToQuad(beyondCorner));
    EXPECT_TRUE(Near(beyondCorner, {4, 2, 3}));
}

struct ArcCase
{
    const char* name;
    EVec2 apex;
    EVec2 direction;
    // In radians: from (0, 5) the corner (4, 1) lies 0.785 off the x axis, inside 1.2 but outside
    // 0.1.
    float halfAngle;
    bool touches;
    friend void PrintTo(const ArcCase& row, std::ostream* os) { *os << row.name; }
};

class ArcAgainstRect : public testing::TestWithParam<ArcCase>
{
};

// The rectangle is (2, -1) to (4, 1).
TEST_P(ArcAgainstRect, TouchesOnlyWhatLiesInTheSector)
{
    const ArcCase& row = GetParam();
    EXPECT_EQ(IsRectTouchingArc(row.apex, row.direction, row.halfAngle, {2, -1}, {4, 1}), row.touches);
}

INSTANTIATE_TEST_SUITE_P(Sectors, ArcAgainstRect,
                         testing::Values(ArcCase{"ApexInside", {3, 0}, {-1, 0}, 0.1f, true},
                                         ArcCase{"FacingIt", {0, 0}, {1, 0}, 0.2f, true},
                                         ArcCase{"FacingAway", {0, 0}, {-1, 0}, 1.0f, false},
                                         ArcCase{"NarrowConeAbove", {0, 5}, {1, 0}, 0.1f, false},
                                         ArcCase{"WideConeAbove", {0, 5}, {1, 0}, 1.2f, true},
                                         ArcCase{"SectorHasNoRadius", {-1000, 0}, {1, 0}, 0.01f, true}),
                         [](const testing::TestParamInfo<ArcCase>& row) { return row.param.name; });

TEST(PlaneTests, RightOfAndLog2Down)
{
    EXPECT_TRUE(IsOnRightOf({1, -1}, {0, 0}, {2, 0}));
    EXPECT_FALSE(IsOnRightOf({1, 1}, {0, 0}, {2, 0}));
    EXPECT_FALSE(IsOnRightOf({1, 0}, {0, 0}, {2, 0}));

    // Rounds down, and 0 is defined to give 0.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {1023, 9}, {1024, 10}, {0x7FFFFFFF, 30}};
    for (const auto& row : cases)
        EXPECT_EQ(log2down(row[0]), row[1]) << row[0];
}

TEST(EVec2, StarIsTheDotProduct)
{
    EXPECT_EQ(EVec2(2, 3) * EVec2(4, -1), 5.0f);
}

} // namespace
