// The swept-circle tests: the contact window at the end of a step, parallel
// motion and end points, one-sided walls, ties, the box's edges before its
// corners, and the quadratic's roots.
#include "presentation/collision/Intersection.h"

#include <gtest/gtest.h>

namespace
{

// The root estimate the tests run on is good to about 0.2%.
constexpr float kRootError = 0.005f;

struct WallRow
{
    const char* name;
    float wallX;
    bool contact;
    float time;
};

class WallWindow : public testing::TestWithParam<WallRow>
{
};

// A circle of radius 0.5 at the origin steps one unit along +x toward a wall
// across x = wallX; its leading point reaches the wall at wallX - 0.5.
TEST_P(WallWindow, ContactTimeIsKeptToTheStep)
{
    const WallRow& row = GetParam();
    Intersection out;
    out.time = 0.75f;
    const bool hit = GetCircleSegmentIX(EVec2(0.0f, 0.0f), 0.5f, EVec2(1.0f, 0.0f), EVec2(row.wallX, 1.0f),
                                        EVec2(row.wallX, -1.0f), out, false);
    EXPECT_EQ(hit, row.contact);
    EXPECT_NEAR(out.time, row.time, 1e-5f);
    if (hit)
    {
        EXPECT_FLOAT_EQ(out.normal.x, -1.0f);
        // The leading point where the clamped time leaves it.
        EXPECT_NEAR(out.point.x, 0.5f + row.time, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Swept, WallWindow,
                         testing::Values(WallRow{"Halfway", 1.0f, true, 0.5f},
                                         // 0.0005 past the step's end: inside the window, clamped.
                                         WallRow{"JustPastTheEnd", 1.5005f, true, 1.0f},
                                         WallRow{"BeyondTheWindow", 1.502f, false, 0.75f},
                                         WallRow{"JustBehindTheStart", 0.4995f, true, 0.0f},
                                         WallRow{"WellBehindTheStart", 0.49f, false, 0.75f}),
                         [](const testing::TestParamInfo<WallRow>& tested) { return tested.param.name; });

TEST(Swept, ParallelMotionMissesTheLineButMeetsAnEndPoint)
{
    // The segment lies on y = 0 from x = 1 to 2; the circle slides along
    // y = 0.3 with radius 0.5 and meets the corner (1, 0) when its centre is
    // 0.4 short of x = 1.
    const EVec2 a(1.0f, 0.0f);
    const EVec2 b(2.0f, 0.0f);
    const EVec2 c(0.0f, 0.3f);
    const EVec2 v(3.0f, 0.0f);
    for (bool twoSided : {false, true})
    {
        Intersection open;
        EXPECT_FALSE(GetCircleSegmentIX(c, 0.5f, v, a, b, open, twoSided));
        EXPECT_FLOAT_EQ(open.time, 1.0f);
        Intersection closed;
        ASSERT_TRUE(GetCircleSegmentClosedIX(c, 0.5f, v, a, b, closed, twoSided));
        EXPECT_NEAR(closed.time, 0.6f / 3.0f, kRootError);
        EXPECT_NEAR(closed.normal.x, -0.8f, kRootError);
        EXPECT_NEAR(closed.normal.y, 0.6f, kRootError);
    }
    // Farther from the line than its radius: nothing at all.
    Intersection far;
    EXPECT_FALSE(GetCircleSegmentClosedIX(EVec2(0.0f, 0.6f), 0.5f, v, a, b, far, true));
}

struct SideRow
{
    const char* name;
    EVec2 a;
    EVec2 b;
    EVec2 from;
    EVec2 step;
    bool blocks;
};

class OneSided : public testing::TestWithParam<SideRow>
{
};

TEST_P(OneSided, BlocksOnlyFromTheSideItsNormalFaces)
{
    const SideRow& row = GetParam();
    Intersection out;
    EXPECT_EQ(GetCircleSegmentIX(row.from, 0.25f, row.step, row.a, row.b, out, false), row.blocks);
    // Two-sided, it blocks from either side.
    Intersection both;
    EXPECT_TRUE(GetCircleSegmentIX(row.from, 0.25f, row.step, row.a, row.b, both, true));
    EXPECT_LT(both.normal * row.step, 0.0f);
}

// The segment on x = 0 from y = -1 to y = 1 faces +x; given the other way
// round it faces -x.
INSTANTIATE_TEST_SUITE_P(Swept, OneSided,
                         testing::Values(SideRow{"UpFromPlusX", {0, -1}, {0, 1}, {1, 0}, {-2, 0}, true},
                                         SideRow{"UpFromMinusX", {0, -1}, {0, 1}, {-1, 0}, {2, 0}, false},
                                         SideRow{"DownFromPlusX", {0, 1}, {0, -1}, {1, 0}, {-2, 0}, false},
                                         SideRow{"DownFromMinusX", {0, 1}, {0, -1}, {-1, 0}, {2, 0}, true}),
                         [](const testing::TestParamInfo<SideRow>& tested) { return tested.param.name; });

TEST(Swept, AssignIfCloserKeepsTheFirstOfEqualTimes)
{
    Intersection first;
    first.time = 0.5f;
    first.point = EVec2(1.0f, 1.0f);
    Intersection tie;
    tie.time = 0.5f;
    tie.point = EVec2(2.0f, 2.0f);
    EXPECT_FALSE(first.AssignIfCloser(tie));
    EXPECT_EQ(first.point, EVec2(1.0f, 1.0f));

    Intersection later;
    later.time = 0.7f;
    EXPECT_FALSE(first.AssignIfCloser(later));
    Intersection earlier;
    earlier.time = 0.25f;
    earlier.point = EVec2(3.0f, 3.0f);
    EXPECT_TRUE(first.AssignIfCloser(earlier));
    EXPECT_EQ(first.point, EVec2(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(first.time, 0.25f);

    first.Reset();
    EXPECT_FLOAT_EQ(first.time, 1.0f);
}

TEST(Swept, ABoxAnswersByItsEdgesBeforeItsCorners)
{
    const EVec2 lo(0.0f, 0.0f);
    const EVec2 hi(4.0f, 1.0f);
    // Down onto the top edge: the edge answers with its outward normal, not
    // the corner the circle also sweeps over.
    Intersection edge;
    ASSERT_TRUE(GetCircleRectangleIX(EVec2(3.8f, 2.0f), 0.5f, EVec2(0.0f, -2.0f), lo, hi, edge));
    EXPECT_FLOAT_EQ(edge.time, 0.25f);
    EXPECT_FLOAT_EQ(edge.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(edge.normal.y, 1.0f);
    // The corner (4, 1) alone would be met later along this step, and is not
    // taken over the edge.
    Intersection corner;
    ASSERT_TRUE(GetCirclePointIX(EVec2(3.8f, 2.0f), 0.5f, EVec2(0.0f, -2.0f), hi, corner));
    EXPECT_GT(corner.time, edge.time);

    // Past the corner, no edge line is met within its length: the corner
    // answers, its normal pointing from the corner to the circle.
    Intersection cornerOnly;
    ASSERT_TRUE(GetCircleRectangleIX(EVec2(5.0f, 1.6f), 0.5f, EVec2(-4.0f, -1.2f), lo, hi, cornerOnly));
    EXPECT_GT(cornerOnly.normal.x, 0.0f);
    EXPECT_GT(cornerOnly.normal.y, 0.0f);
    EXPECT_NEAR(cornerOnly.time, 0.1726f, kRootError);

    // Moving away from the box: nothing, and the record keeps its time.
    Intersection none;
    none.time = 0.9f;
    EXPECT_FALSE(GetCircleRectangleIX(EVec2(2.0f, 2.0f), 0.5f, EVec2(0.0f, 1.0f), lo, hi, none));
    EXPECT_FLOAT_EQ(none.time, 0.9f);
}

struct QuadraticRow
{
    const char* name;
    float a;
    float b;
    float c;
    int count;
    float first;
    float second;
};

class Quadratic : public testing::TestWithParam<QuadraticRow>
{
};

TEST_P(Quadratic, RootsComeSmallestFirst)
{
    const QuadraticRow& row = GetParam();
    float roots[2] = {-99.0f, -99.0f};
    ASSERT_EQ(SolveQuadratic(row.a, row.b, row.c, roots), row.count);
    const float expected[2] = {row.first, row.second};
    for (int i = 0; i < row.count; ++i)
        EXPECT_NEAR(roots[i], expected[i], kRootError) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Swept, Quadratic,
    testing::Values(QuadraticRow{"PositiveRoots", 1, -3, 2, 2, 1, 2}, QuadraticRow{"NegativeRoots", 1, 3, 2, 2, -2, -1},
                    QuadraticRow{"OpensDownward", -1, 3, -2, 2, 1, 2},
                    QuadraticRow{"StraddlesZero", 2, 0, -8, 2, -2, 2}, QuadraticRow{"DoubleRoot", 1, -2, 1, 2, 1, 1},
                    QuadraticRow{"NoRealRoot", 1, 0, 1, 0, 0, 0}, QuadraticRow{"Linear", 0, 2, -4, 1, 2, 0}),
    [](const testing::TestParamInfo<QuadraticRow>& tested) { return tested.param.name; });

TEST(Swept, CirclesMeetWhereTheirRadiiTouch)
{
    // Head on, closing at 4 units a step from 3 apart with radii summing to 1.
    Intersection out;
    ASSERT_TRUE(GetCircleCircleIX(EVec2(0, 0), 0.5f, EVec2(2, 0), EVec2(3, 0), 0.5f, EVec2(-2, 0), out));
    EXPECT_NEAR(out.time, 0.5f, kRootError);
    EXPECT_NEAR(out.normal.x, -1.0f, kRootError);
    // Standing still together: no relative motion, no contact.
    Intersection still;
    EXPECT_FALSE(GetCircleCircleIX(EVec2(0, 0), 0.5f, EVec2(1, 1), EVec2(3, 0), 0.5f, EVec2(1, 1), still));
}

} // namespace
