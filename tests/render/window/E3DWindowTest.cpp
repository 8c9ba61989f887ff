// Windows and cameras: the window matrix and clip, the current-window
// statics, projections and fade plane, frustum tests and the transforms
// between world and screen.
#include "render/window/E3DWindow.h"
#include "render/context/ERC.h"
#include "tests/engine/formats/graphics/TestGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// Counts the output changes a window is told of.
class CountingWindow : public EWindow
{
public:
    void OutputCoordinatesChanged() override { ++changes; }
    int changes = 0;
};

// A camera at the origin looking down -z with y up, seeing the unit input
// rectangle.
void LookDownZ(E3DWindow& camera, float fov = 90.0f, float nearDist = 1.0f)
{
    camera.SetProjection(fov, 1.0f, nearDist, 100.0f);
    camera.SetLookAt(EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
}

TEST(Window, AZeroWidthInputMapsWithAScaleOfOne)
{
    EWindow window;
    window.SetInputCoordinates(TRect<float>{5.0f, 0.0f, 5.0f, 2.0f});
    window.SetOutputCoordinates(TRect<float>{10.0f, 0.0f, 650.0f, 480.0f});
    EXPECT_FLOAT_EQ(window.GetWindowMat().m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(window.GetWindowMat().m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(window.GetWindowMat().m[1][1], 240.0f);
    float x = 0.0f;
    float y = 0.0f;
    window.Transform(5.0f, 1.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    window.TransformInv(x, y, &x, &y);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST(Window, TheClipIsLimitedToTheOutputOnEachAxisEvenReversed)
{
    EWindow window;
    window.SetOutputCoordinates(TRect<float>{0.0f, 480.0f, 640.0f, 0.0f});
    window.SetClip(TRect<float>{-0.5f, 0.25f, 0.5f, 2.0f});
    EXPECT_EQ(window.GetClipOutRect(), (TRect<float>{-320.0f, 360.0f, 320.0f, -480.0f}));
    // Cut to the output on both axes, whichever way each runs.
    EXPECT_EQ(window.GetClip(), (TRect<float>{0.0f, 360.0f, 320.0f, 0.0f}));
}

TEST(Window, AnUnchangedOutputRectangleIsNotReported)
{
    CountingWindow window;
    window.SetOutputCoordinates(TRect<float>{0.0f, 0.0f, 640.0f, 480.0f});
    EXPECT_EQ(window.changes, 1);
    window.SetOutputCoordinates(TRect<float>{0.0f, 0.0f, 640.0f, 480.0f});
    EXPECT_EQ(window.changes, 1);
    window.SetOutputCoordinates(TRect<float>{0.0f, 0.0f, 640.0f, 481.0f});
    EXPECT_EQ(window.changes, 2);
}

TEST(Window, SelectingA2DWindowLeavesNoCurrentCamera)
{
    E3DWindow camera;
    LookDownZ(camera);
    camera.Select(nullptr);
    EXPECT_EQ(EWindow::GetCurrentWindow(), &camera);
    EXPECT_EQ(EWindow::GetCurrent3DWindow(), &camera);
    {
        EWindow flat;
        flat.Select(nullptr);
        EXPECT_EQ(EWindow::GetCurrentWindow(), &flat);
        EXPECT_EQ(EWindow::GetCurrent3DWindow(), nullptr);
    }
    // A window that goes is no longer current.
    EXPECT_EQ(EWindow::GetCurrentWindow(), nullptr);
    camera.Select(nullptr);
    {
        E3DWindow other;
        other.Select(nullptr);
    }
    EXPECT_EQ(EWindow::GetCurrent3DWindow(), nullptr);
}

// Notes the scissors a selection hands the context.
class ScissorLog : public ERC
{
public:
    void Scissor(TRect<float>* rect) override { scissors.push_back(*rect); }
    std::vector<TRect<float>> scissors;
};

// A window on part of the screen is cut to its part from its first
// selection on, and follows the screen when its size changes.
TEST(Window, APartWindowIsScissoredToItsPartFromItsFirstSelection)
{
    TestGraphics graphics;
    GraphicsScope scope(graphics);
    graphics.SetScreenSize(640, 480);
    E3DWindow part;
    LookDownZ(part);
    part.SetViewport(TRect<float>{0.25f, 0.5f, 0.75f, 1.0f});
    E3DWindow whole;
    LookDownZ(whole);
    ScissorLog rc;
    part.Select(&rc);
    part.Select(&rc);
    whole.Select(&rc);
    graphics.SetScreenSize(320, 240);
    part.Select(&rc);
    ASSERT_EQ(rc.scissors.size(), 4u);
    EXPECT_EQ(rc.scissors[0], (TRect<float>{160.0f, 240.0f, 480.0f, 480.0f}));
    EXPECT_EQ(rc.scissors[1], rc.scissors[0]);
    EXPECT_EQ(rc.scissors[2], (TRect<float>{0.0f, 0.0f, 640.0f, 480.0f}));
    EXPECT_EQ(rc.scissors[3], (TRect<float>{80.0f, 120.0f, 240.0f, 240.0f}));
}

struct FadeCase
{
    const char* name;
    bool ortho;
    float nearDist;
    float fade;
};

class FadePlane : public testing::TestWithParam<FadeCase>
{
};

TEST_P(FadePlane, IsTheNearDistanceCappedAt3Point2ForPerspective)
{
    const FadeCase& c = GetParam();
    E3DWindow camera;
    if (c.ortho)
        camera.SetOrthoProjection(-10.0f, 10.0f, 10.0f, -10.0f, c.nearDist, 100.0f);
    else
        camera.SetProjection(60.0f, 1.0f, c.nearDist, 100.0f);
    EXPECT_FLOAT_EQ(camera.GetFadePlane(), c.fade);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), c.nearDist);
    EXPECT_FLOAT_EQ(camera.GetFOV(), c.ortho ? 0.0f : 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Camera, FadePlane,
                         testing::Values(FadeCase{"PerspectiveNear10", false, 10.0f, 3.2f},
                                         FadeCase{"PerspectiveNear1", false, 1.0f, 1.0f},
                                         FadeCase{"OrthoNear10", true, 10.0f, 10.0f}),
                         [](const testing::TestParamInfo<FadeCase>& row) { return std::string(row.param.name); });

TEST(Camera, OrthographicProjectionsNormaliseIntoTextureSpace)
{
    E3DWindow camera;
    camera.SetOrthoProjection(0.0f, 4.0f, 2.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    // Clip x -1 .. 1 to 0 .. 1, and clip y 1 .. -1 (top to bottom) to
    // 0 .. 1.
    const EVec4 topLeft = EVec4(0.0f, 0.0f, -1.0f, 1.0f) * camera.GetNormalizedProjection();
    const EVec4 bottomRight = EVec4(4.0f, 2.0f, -1.0f, 1.0f) * camera.GetNormalizedProjection();
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.x, 1.0f, 1e-6f);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.y, 1.0f, 1e-6f);
}

TEST(Camera, ABoxWithItsNearCornerOnASidePlaneIsNotOutside)
{
    E3DWindow camera;
    LookDownZ(camera);
    const EVec4 left = camera.GetPlane(E3DWindow::kLeft);
    ASSERT_LT(left.x, 0.0f);
    ASSERT_GT(left.z, 0.0f);
    // A corner on the plane by construction: the products cancel exactly.
    const float x = -8.0f * left.z;
    const float z = 8.0f * left.x;
    const float y0 = left.y >= 0.0f ? 0.0f : -0.5f;
    const float y1 = left.y >= 0.0f ? 0.5f : 0.0f;
    const EBound3 touching(EVec3(x - 1.0f, y0, z), EVec3(x, y1, z + 1.0f));
    EXPECT_EQ(camera.Test(touching), 0);
    const EBound3 beyond(EVec3(x - 1.0f, y0, z), EVec3(x - 0.01f, y1, z + 1.0f));
    EXPECT_EQ(camera.Test(beyond), E3DWindow::kOutside);
}

struct BoxCase
{
    const char* name;
    EBound3 box;
    int result;
};

class Frustum : public testing::TestWithParam<BoxCase>
{
};

TEST_P(Frustum, ClassifiesBoxes)
{
    E3DWindow camera;
    LookDownZ(camera, 90.0f, 1.0f);
    EXPECT_EQ(camera.Test(GetParam().box), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Frustum,
    testing::Values(BoxCase{"Inside", EBound3(EVec3(-1, -1, -6), EVec3(1, 1, -5)), 0},
                    BoxCase{"AcrossTheEyePlane", EBound3(EVec3(-0.1f, -0.1f, -2), EVec3(0.1f, 0.1f, 1)),
                            E3DWindow::kBehindEye | E3DWindow::kNearFade},
                    BoxCase{"NearerThanTheFadePlane", EBound3(EVec3(-0.1f, -0.1f, -1.5f), EVec3(0.1f, 0.1f, -0.9f)),
                            E3DWindow::kNearFade},
                    BoxCase{"LeftOfTheFrustum", EBound3(EVec3(-20, -1, -6), EVec3(-10, 1, -5)), E3DWindow::kOutside},
                    BoxCase{"AboveTheFrustum", EBound3(EVec3(-1, 10, -6), EVec3(1, 20, -5)), E3DWindow::kOutside},
                    BoxCase{"BehindTheCamera", EBound3(EVec3(-1, -1, 1), EVec3(1, 1, 5)), E3DWindow::kOutside},
                    BoxCase{"BeyondTheFarPlane", EBound3(EVec3(-1, -1, -300), EVec3(1, 1, -200)), E3DWindow::kOutside}),
    [](const testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

TEST(Camera, SpheresAreOutsideOnlyBeyondTheirRadius)
{
    E3DWindow camera;
    LookDownZ(camera);
    EXPECT_FALSE(camera.Test(EBoundSphere(EVec3(0, 0, -10), 1.0f)));
    EXPECT_FALSE(camera.Test(EBoundSphere(EVec3(-10.5f, 0, -10), 1.0f)));
    EXPECT_TRUE(camera.Test(EBoundSphere(EVec3(-12.0f, 0, -10), 1.0f)));
    EXPECT_TRUE(camera.Test(EBoundSphere(EVec3(0, 0, 3), 1.0f)));
    EXPECT_TRUE(camera.Test(EBoundSphere(EVec3(0, 0, -102), 1.0f)));
}

TEST(Camera, PointsOnTheEyePlaneHaveNoScreenPosition)
{
    E3DWindow camera;
    LookDownZ(camera);
    EVec2 screen;
    EXPECT_FALSE(camera.TransformToScreen(EVec3(1.0f, 0.0f, 0.0f), screen));
    EXPECT_FALSE(camera.TransformToScreen(EVec3(0.0f, 0.0f, 5.0f), screen));
    ASSERT_TRUE(camera.TransformToScreen(EVec3(0.0f, 0.0f, -5.0f), screen));
    EXPECT_FLOAT_EQ(screen.x, 0.5f);
    EXPECT_FLOAT_EQ(screen.y, 0.5f);
    // Up in the world is up on the screen (smaller y); the left edge is x 0.
    ASSERT_TRUE(camera.TransformToScreen(EVec3(-5.0f, 2.5f, -5.0f), screen));
    EXPECT_NEAR(screen.x, 0.0f, 1e-6f);
    EXPECT_NEAR(screen.y, 0.25f, 1e-6f);
    EVec3 deep;
    ASSERT_TRUE(camera.TransformToScreen(EVec3(0.0f, 0.0f, -100.0f), deep, 0.0f));
    EXPECT_NEAR(deep.z, 0.0f, 1e-6f) << "the far plane is clip depth 0";
}

TEST(Camera, ScreenPointsTurnIntoRaysInsideTheViewportOnly)
{
    E3DWindow camera;
    LookDownZ(camera);
    EVec3 dir;
    ASSERT_TRUE(camera.TransformToWorld(EVec2(0.5f, 0.5f), dir));
    EXPECT_NEAR(dir.z, -1.0f, 1e-6f);
    ASSERT_TRUE(camera.TransformToWorld(EVec2(0.0f, 0.0f), dir));
    EXPECT_NEAR(dir.x, -std::sqrt(1.0f / 3.0f), 1e-5f);
    EXPECT_NEAR(dir.y, std::sqrt(1.0f / 3.0f), 1e-5f);
    EXPECT_TRUE(camera.TransformToWorld(EVec2(1.0f, 1.0f), dir));
    EXPECT_FALSE(camera.TransformToWorld(EVec2(-0.001f, 0.5f), dir));
    EXPECT_FALSE(camera.TransformToWorld(EVec2(0.5f, 1.001f), dir));
}

TEST(Camera, ProjectingOntoAHeightFallsBackToADirectionBelowTenDegrees)
{
    E3DWindow camera;
    camera.SetProjection(60.0f, 1.0f, 1.0f, 1000.0f);
    const EVec3 eye(0.0f, 0.0f, 10.0f);
    camera.SetLookAt(eye, EVec3(10.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    auto below = [&](float degrees) {
        const float a = degrees * kPi / 180.0f;
        return eye - EVec3(std::cos(a), 0.0f, std::sin(a)) * 20.0f;
    };
    EVec3 out;
    camera.ProjectToZPlane(&out, 0.0f, below(9.0f));
    EXPECT_NEAR(out.x, -1.0f, 1e-6f);
    EXPECT_NEAR(out.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.z, -1.0f);

    camera.ProjectToZPlane(&out, 0.0f, below(30.0f));
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    EXPECT_NEAR(out.x, -10.0f / std::tan(30.0f * kPi / 180.0f), 1e-3f);

    camera.MakeLineOnPlane(&out, 2.0f, below(30.0f));
    EXPECT_FLOAT_EQ(out.z, 1.0f);
}

TEST(Camera, HalfFrustumsCutAlongTheDiagonal)
{
    E3DWindow camera;
    LookDownZ(camera);
    const EBound3 upperRight(EVec3(3.0f, 3.0f, -6.0f), EVec3(4.0f, 4.0f, -5.0f));
    const EBound3 lowerLeft(EVec3(-4.0f, -4.0f, -6.0f), EVec3(-3.0f, -3.0f, -5.0f));
    EXPECT_EQ(camera.Test(upperRight), 0);
    EXPECT_EQ(camera.Test(lowerLeft), 0);
    // Type 2 keeps the half on the right and top edges' side of the
    // diagonal from the top-left corner, type 3 the other half.
    camera.SetFrustumType(2);
    EXPECT_EQ(camera.Test(upperRight), 0);
    EXPECT_EQ(camera.Test(lowerLeft), E3DWindow::kOutside);
    camera.SetFrustumType(3);
    EXPECT_EQ(camera.Test(upperRight), E3DWindow::kOutside);
    EXPECT_EQ(camera.Test(lowerLeft), 0);
}

// The planes are kept while their inputs repeat bit for bit. Every input
// that changes shows in the next planes, even one whose setter does not redo
// them itself (the clip) once the camera sets its unchanged projection
// again, and a projection set back to an earlier one gives that one's
// planes again.
TEST(Camera, PlanesFollowEveryInputWhileRepeatedCallsKeepThem)
{
    auto planes = [](const E3DWindow& camera) {
        std::vector<float> out;
        for (int i = 0; i < E3DWindow::kPlanes; ++i)
        {
            const EVec4 p = camera.GetPlane(i);
            out.insert(out.end(), {p.x, p.y, p.z, p.w});
        }
        return out;
    };
    struct Step
    {
        const char* name;
        void (*change)(E3DWindow&);
        bool moves;
    };
    const Step steps[] = {
        {"clip",
         [](E3DWindow& c) {
             c.SetClip(TRect<float>{0.25f, 0.25f, 0.75f, 0.75f});
         },
         true},
        {"field of view", [](E3DWindow& c) { c.SetProjection(60.0f, 1.0f, 1.0f, 100.0f); }, true},
        {"field of view and back",
         [](E3DWindow& c) {
             c.SetProjection(60.0f, 1.0f, 1.0f, 100.0f);
             c.SetProjection(90.0f, 1.0f, 1.0f, 100.0f);
         },
         false},
        {"eye",
         [](E3DWindow& c) { c.SetLookAt(EVec3(1.0f, 2.0f, 3.0f), EVec3(1.0f, 2.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f)); },
         true},
        {"frustum type", [](E3DWindow& c) { c.SetFrustumType(2); }, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        E3DWindow camera;
        LookDownZ(camera);
        const std::vector<float> before = planes(camera);
        step.change(camera);
        // The camera's next frame sets its projection as it stands.
        camera.SetProjection(camera.GetFOV(), 1.0f, 1.0f, 100.0f);
        if (step.moves)
            EXPECT_NE(planes(camera), before);
        else
            EXPECT_EQ(planes(camera), before);
    }
}

// Whoever keeps a box's answer under the stamp must see it move with every
// input Test reads, the distances set alone among them, and hold when the
// camera sets its frame again as it stands.
TEST(Camera, TheTestStampMovesWithWhatTestReadsAndHoldsForARepeatedFrame)
{
    struct Step
    {
        const char* name;
        void (*change)(E3DWindow&);
        bool moves;
    };
    const Step steps[] = {
        {"the same frame again",
         [](E3DWindow& c) {
             c.SetProjection(90.0f, 1.0f, 1.0f, 100.0f);
             c.SetLookAt(EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f));
             c.Select(nullptr);
         },
         false},
        {"eye",
         [](E3DWindow& c) { c.SetLookAt(EVec3(1.0f, 2.0f, 3.0f), EVec3(1.0f, 2.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f)); },
         true},
        // The planes take the clip when the camera's next frame sets its
        // projection as it stands.
        {"clip",
         [](E3DWindow& c) {
             c.SetClip(TRect<float>{0.25f, 0.25f, 0.75f, 0.75f});
             c.SetProjection(90.0f, 1.0f, 1.0f, 100.0f);
         },
         true},
        {"frustum type", [](E3DWindow& c) { c.SetFrustumType(2); }, true},
        {"near distance", [](E3DWindow& c) { c.SetNearPlaneDistance(2.0f); }, true},
        {"fade distance", [](E3DWindow& c) { c.SetFadePlane(0.5f); }, true},
        {"far distance", [](E3DWindow& c) { c.SetFarPlane(50.0f); }, true},
        {"far distance through the projection", [](E3DWindow& c) { c.SetProjection(90.0f, 1.0f, 1.0f, 50.0f); }, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        E3DWindow camera;
        LookDownZ(camera);
        const unsigned long long before = camera.GetTestStamp();
        EXPECT_NE(before, 0u);
        step.change(camera);
        if (step.moves)
            EXPECT_NE(camera.GetTestStamp(), before);
        else
            EXPECT_EQ(camera.GetTestStamp(), before);
    }
    // Two windows set up alike were still worked out apart.
    E3DWindow first;
    E3DWindow second;
    LookDownZ(first);
    LookDownZ(second);
    EXPECT_NE(first.GetTestStamp(), second.GetTestStamp());
}

} // namespace
