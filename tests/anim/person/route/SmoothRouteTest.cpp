#include "tests/anim/person/RouteFixture.h"

#include "anim/person/route/SmoothRoute.h"

namespace
{

using animpersontest::At;
using animpersontest::Routes;

TEST_F(Routes, NearPointsMergeIntoTheirMidpointUnlessOnlyThreeWouldRemain)
{
    SmoothRouteInterpolator smoother(animator);
    const struct
    {
        const char* name;
        std::vector<FTilePt> in;
        std::vector<FTilePt> out;
    } cases[] = {
        {"a pair mid-route merges, its midpoint pushed off the corner",
         {At(1, 1), At(3, 1), FTilePt(49, 17), At(3, 4), At(3, 5)},
         {At(1, 1), FTilePt(49, 15), At(3, 4), At(3, 5)}},
        {"a pair at the start merges into its midpoint",
         {At(1, 1), FTilePt(17, 17), At(3, 1), At(3, 4), At(3, 5)},
         {FTilePt(16, 16), At(3, 1), At(3, 4), At(3, 5)}},
        {"four points: three would remain",
         {At(1, 1), At(3, 1), FTilePt(49, 17), At(3, 4)},
         {At(1, 1), At(3, 1), FTilePt(49, 17), At(3, 4)}},
        {"apart enough",
         {At(1, 1), At(3, 1), FTilePt(51, 16), At(3, 4), At(3, 5)},
         {At(1, 1), At(3, 1), FTilePt(51, 16), At(3, 4), At(3, 5)}},
    };
    for (const auto& c : cases)
    {
        std::vector<FTilePt> list = c.in;
        smoother.TrimNearPoints(0, &list);
        EXPECT_EQ(list, c.out) << c.name;
    }
}

TEST_F(Routes, OnOpenGroundCornersGoButTheFirstPointsStay)
{
    SmoothRouteInterpolator smoother(animator);
    const struct
    {
        const char* name;
        int start;
        std::vector<FTilePt> in;
        std::vector<FTilePt> out;
    } cases[] = {
        {"a zig-zag becomes one line",
         0,
         {At(1, 1), At(2, 2), At(3, 1), At(4, 2), At(5, 5)},
         {At(1, 1), At(4, 2), At(5, 5)}},
        {"a short route keeps its first two points",
         1,
         {At(1, 1), At(1, 1), At(2, 2), At(3, 1), At(4, 2), At(5, 5)},
         {At(1, 1), At(1, 1), At(4, 2), At(5, 5)}},
        {"the final and facing points stay", 0, {At(1, 1), At(4, 1), At(4, 4)}, {At(1, 1), At(4, 1), At(4, 4)}},
    };
    for (const auto& c : cases)
    {
        std::vector<FTilePt> list = c.in;
        smoother.TrimNearLinearSegments(c.start, &list);
        EXPECT_EQ(list, c.out) << c.name;
    }
}

TEST_F(Routes, TurnsTooTightForTheWalkAreRefused)
{
    const struct
    {
        const char* name;
        float distance;
        float delta;
        bool ok;
        float omega;
    } cases[] = {
        {"straight on", 1.0f, 0.0f, true, 2.0f * animpersontest::kRoutePi},
        {"a wide bend turns at pi", 4.0f, 0.5f, true, animpersontest::kRoutePi},
        {"a quarter turn within a tenth of a tile", 0.1f, animpersontest::kRoutePi / 4.0f, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        bool ok = false;
        const float omega = SmoothRouteTester::GetAngularVelocity(1.8f, c.distance, c.delta, ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok)
        {
            EXPECT_FLOAT_EQ(omega, c.omega) << c.name;
        }
    }
}

// A simulated walk at the walk's speed: a target it can steer to arrives,
// also one behind it; one beside it, nearer than the walk can turn, fails.
TEST_F(Routes, AWalkThatCannotReachItsTargetFails)
{
    const struct
    {
        const char* name;
        EVec2 to;
        bool ok;
    } cases[] = {
        {"ahead", EVec2(5.3f, 5.0f), true},
        {"far behind: out and back round", EVec2(2.0f, 5.0f), true},
        {"close behind", EVec2(4.8f, 5.0f), true},
        {"close beside", EVec2(5.0f, 4.8f), false},
    };
    animator->SetWalkRunStyle(SAnimator2::kStyleWalk);
    SmoothRouteTester tester(animator);
    for (const auto& c : cases)
    {
        bool ok = !c.ok;
        tester.SimulateWalk(EVec2(5.0f, 5.0f), c.to, 0.0f, ok, 1.0f / 30.0f);
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

TEST_F(Routes, ChildrenSwimmersAndTheSecondRunNeverSmooth)
{
    EXPECT_TRUE(animator->IsSmoothRouteEnabled()) << "an adult walking on land";
    animator->SetWalkRunStyle(SAnimator2::kStyleRun2);
    EXPECT_FALSE(animator->IsSmoothRouteEnabled());
    animator->SetWalkRunStyle(SAnimator2::kStyleWalk);
    animator->SetLocomotionState(SAnimator2::kLocomotionSwim);
    EXPECT_FALSE(animator->IsSmoothRouteEnabled());
    animator->SetLocomotionState(SAnimator2::kLocomotionLand);
    animator->DisableSmoothRoute();
    EXPECT_FALSE(animator->IsSmoothRouteEnabled()) << "for the rest of the route";
    animator->EnableSmoothRoute();
    EXPECT_TRUE(animator->IsSmoothRouteEnabled());
    cXPerson* child = Spawned(70, Neighbor::kChild);
    ASSERT_NE(Animator(child), nullptr);
    EXPECT_FALSE(Animator(child)->IsSmoothRouteEnabled());
    child->DestroyInstance();
}

} // namespace
