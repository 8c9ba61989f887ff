// The fade volumes the level asks whether a piece stands between the camera
// and the person it follows.
#include "render/window/EFadeVolumes.h"

#include <gtest/gtest.h>

namespace
{

// A pyramid from an eye at the origin looking along +x toward a person at
// x = 10: its corners stand at x = 12, 4 units apart, in the order the
// camera hands them.
PyramidFade MakePyramid()
{
    PyramidFade fade;
    const EVec3 corners[4] = {{12.0f, -2.0f, -2.0f}, {12.0f, -2.0f, 2.0f}, {12.0f, 2.0f, 2.0f}, {12.0f, 2.0f, -2.0f}};
    fade.Setup(EVec3(0.0f, 0.0f, 0.0f), corners);
    fade.SetTavPos(EVec3(10.0f, 0.0f, 0.0f));
    fade.SetInterestFade(PyramidFade::kInterestFadeOn);
    fade.SetPointTest(false);
    return fade;
}

EBound3 BoxAround(const EVec3& centre, float half)
{
    return {centre - EVec3(half, half, half), centre + EVec3(half, half, half)};
}

TEST(CullPlane, TestsTheBoxCornerNearestAgainstTheNormal)
{
    ECullPlane plane;
    plane.SetPlane(EVec4(1.0f, 0.0f, 0.0f, -5.0f));
    // The box reaching back to x = 4 still has a corner inside.
    EXPECT_FALSE(plane.IsBoxOutside({{4.0f, 0.0f, 0.0f}, {6.0f, 1.0f, 1.0f}}));
    EXPECT_TRUE(plane.IsBoxOutside({{5.5f, 0.0f, 0.0f}, {6.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(plane.GetNearestIndex(0), 0);
    EXPECT_EQ(plane.GetNearestIndex(1), 4);
}

TEST(PyramidFade, AnsweringWithoutTheVolume)
{
    PyramidFade fade = MakePyramid();
    const EBound3 between = BoxAround(EVec3(5.0f, 0.0f, 0.0f), 0.2f);
    ASSERT_FALSE(fade.IsOutsideFadeVolume(nullptr, between, false)) << "the box between eye and person fades";

    // Type 0: every box is outside, whatever the planes say.
    fade.SetInterestFade(PyramidFade::kInterestFadeOff);
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, between, false));

    // Type 1: an instance the caller flags is outside; a piece that is no
    // instance is not excused.
    fade.SetInterestFade(PyramidFade::kInterestFadeSkipFlagged);
    auto* someone = reinterpret_cast<EInstance*>(std::uintptr_t{0x40});
    EXPECT_TRUE(fade.IsOutsideFadeVolume(someone, between, true));
    EXPECT_FALSE(fade.IsOutsideFadeVolume(PyramidFade::kNotAnInstance, between, true));
    EXPECT_FALSE(fade.IsOutsideFadeVolume(someone, between, false));

    // The excluded instances never fade.
    fade.SetExcluded(someone, nullptr);
    EXPECT_TRUE(fade.IsOutsideFadeVolume(someone, between, false));
}

TEST(PyramidFade, BoxesOutsideThePlanes)
{
    const PyramidFade fade = MakePyramid();
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(5.0f, 6.0f, 0.0f), 0.2f), false));
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(5.0f, 0.0f, -6.0f), 0.2f), false));
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(-3.0f, 0.0f, 0.0f), 0.2f), false));
    // Beyond the far quad.
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(14.0f, 0.0f, 0.0f), 0.2f), false));
}

TEST(PyramidFade, DisabledInPointTestModeEverythingIsOutside)
{
    PyramidFade fade;
    fade.SetInterestFade(PyramidFade::kInterestFadeOn);
    fade.SetPointTest(true);
    fade.SetEnabled(false);
    for (const EBound3& box : {BoxAround(EVec3(), 1.0f), BoxAround(EVec3(5.0f, -3.0f, 2.0f), 10.0f)})
        EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, box, false));
}

TEST(PyramidFade, PointTestLeavesBoxesFartherThanThePersonOutside)
{
    PyramidFade fade = MakePyramid();
    fade.SetPointTest(true);
    // Inside every plane; the depth test's planes lie beyond the quad.
    EXPECT_FALSE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(5.0f, 0.0f, 0.0f), 0.1f), false));
    // 10.5 is within 1.1 times the person's distance of 10; 12 is 1.2 times.
    EXPECT_FALSE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(10.5f, 0.0f, 0.0f), 0.1f), false));
    EXPECT_TRUE(fade.IsOutsideFadeVolume(nullptr, BoxAround(EVec3(12.0f, 0.0f, 0.0f), 0.1f), false));
}

TEST(LineFade, TinyComponentsUseTheLargeInverse)
{
    LineFade line;
    line.Setup(EVec3(0.0f, 0.0f, 0.0f), EVec3(10.0f, 1e-6f, -2e-6f));
    EXPECT_FLOAT_EQ(line.GetInverseDirection().x, 0.1f);
    EXPECT_FLOAT_EQ(line.GetInverseDirection().y, 10000.0f);
    EXPECT_FLOAT_EQ(line.GetInverseDirection().z, 10000.0f);
    // Crossed in its interior, found by the x faces.
    EXPECT_TRUE(line.IsLineIntersected({{4.0f, -1.0f, -1.0f}, {5.0f, 1.0f, 1.0f}}));
    EXPECT_FALSE(line.IsLineIntersected({{4.0f, 0.5f, -1.0f}, {5.0f, 1.0f, 1.0f}}));
}

TEST(LineFade, SegmentsEndingAndStartingInsideABox)
{
    const EBound3 box{{4.0f, -1.0f, -1.0f}, {6.0f, 1.0f, 1.0f}};
    struct Row
    {
        const char* name;
        EVec3 start;
        EVec3 end;
        bool intersected;
    };
    const Row rows[] = {
        {"ends inside", {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, true},
        {"starts inside and leaves", {5.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, false},
        {"stops short", {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, false},
        {"passes beside", {0.0f, 3.0f, 0.0f}, {10.0f, 3.0f, 0.0f}, false},
    };
    for (const Row& row : rows)
    {
        LineFade line;
        line.Setup(row.start, row.end);
        EXPECT_EQ(line.IsLineIntersected(box), row.intersected) << row.name;
    }
}

TEST(LineFade, DisablingMovesTheInterestPointAway)
{
    LineFade line;
    line.Setup(EVec3(0.0f, 0.0f, 0.0f), EVec3(5.0f, 0.0f, 1.0f));
    const EBound3 box{{4.0f, -1.0f, -1.0f}, {6.0f, 1.0f, 1.0f}};
    EXPECT_TRUE(line.IsInterestPointInside2D(box));
    line.SetEnabled(false);
    EXPECT_FALSE(line.IsInterestPointInside2D(box));
    EXPECT_FLOAT_EQ(line.GetInterestPoint().x, -10000.0f);
    EXPECT_FLOAT_EQ(line.GetInverseDirection().x, 10000.0f);
    line.SetEnabled(true);
    EXPECT_TRUE(line.IsInterestPointInside2D(box));
}

TEST(HeightFade, CeilingAlphaByHeight)
{
    const struct
    {
        float height;
        float alpha;
    } rows[] = {{0.0f, 1.0f}, {2.49f, 1.0f}, {2.5f, 1.0f}, {2.75f, 0.5f}, {3.0f, 0.0f}, {7.0f, 0.0f}};
    for (const auto& row : rows)
    {
        HeightFade fade;
        fade.Setup(EVec3(0.0f, 0.0f, row.height), 2);
        EXPECT_NEAR(fade.GetCeilingAlpha(), row.alpha, 1e-5f) << row.height;
        fade.SetCeilingForceInvisible(true);
        EXPECT_EQ(fade.GetCeilingAlpha(), 0.0f) << row.height;
    }
}

} // namespace
