#include "tests/anim/person/RouteFixture.h"

namespace
{

using animpersontest::At;
using animpersontest::Routes;

constexpr float kPi = animpersontest::kRoutePi;

TEST_F(Routes, AShortRouteOnlyTurnsToTheFinalFacingSnappedToEighths)
{
    const FTilePt start = At(5.5f, 5.5f);
    const struct
    {
        const char* name;
        FTilePt facingPoint;
        short direction;
        float facing;
    } cases[] = {
        {"a quarter turn", FTilePt(start.x, start.y - 16), 2, kPi / 2.0f},
        {"32 degrees snaps to 45", FTilePt(start.x + 16, start.y - 10), 2, kPi / 4.0f},
        {"already facing", FTilePt(start.x + 16, start.y), 2, 0.0f},
        {"a facing point on the final position keeps the facing", start, 4, -kPi / 2.0f},
    };
    for (const auto& c : cases)
    {
        Begin({start, start, c.facingPoint}, c.direction);
        ASSERT_EQ(Walk(), SAnimator::kStepArrived) << c.name;
        EXPECT_EQ(std::find(modes.begin(), modes.end(), SAnimator2::kFollowMiddle), modes.end())
            << c.name << ": no walking";
        EXPECT_EQ(person->GetLocation(), start) << c.name;
        EXPECT_FLOAT_EQ(animator->GetFacing(), c.facing) << c.name;
        EXPECT_FLOAT_EQ(animator->GetFacing(), Snap45(animator->GetFacing())) << c.name;
        EXPECT_TRUE(animator->EndFollow()) << c.name;
    }
}

TEST_F(Routes, ALongerRouteWithItsFirstTwoPointsEqualWalksTowardsTheThirdAtOnce)
{
    const FTilePt start = At(4.5f, 5.5f);
    const FTilePt goal = At(8.5f, 5.5f);
    // Facing away from the goal: no turn in place is asked for the zero
    // first segment, so the walk starts on the first frame.
    Begin({start, start, goal, At(8.5f, 9.5f)}, 6);
    Frame();
    EXPECT_EQ(animator->GetFollowMode(), SAnimator2::kFollowMiddle);
    EXPECT_EQ(animator->GetRouteNodeIndex(), 2);
    EXPECT_NE(animator->GetPos(), EVec3(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f))
        << "it has set off";
    EXPECT_FALSE(animator->EndFollow()) << "ended while walking";
    EXPECT_TRUE(animator->EndFollow()) << "a second end finds the walk over";
}

TEST_F(Routes, AWalkKeepsTheStyleSpeedAndBrakesOntoItsLastPoint)
{
    const FTilePt start = At(3.5f, 5.5f);
    const FTilePt goal = At(6.5f, 5.5f);
    Begin({start, goal, At(6.5f, 4.5f)});
    float fastest = 0.0f;
    float lastSpeed = 0.0f;
    int step = SAnimator::kStepMoved;
    int walkingFrames = 0;
    for (int i = 0; i < 1000 && step == SAnimator::kStepMoved; ++i)
    {
        const float before = animator->GetPos().x;
        Frame();
        if (animator->GetFollowMode() == SAnimator2::kFollowMiddle)
        {
            ++walkingFrames;
            fastest = std::max(fastest, animator->GetUseSpeed());
            lastSpeed = animator->GetUseSpeed();
            // The simulation's object follows the walk along the route.
            EXPECT_NEAR(static_cast<float>(person->GetLocation().x), animator->GetPos().x, 0.5f);
            EXPECT_LE(animator->GetPos().x - before, fastest / 60.0f + 1e-3f);
        }
        step = animator->FollowOneStep();
    }
    ASSERT_EQ(step, SAnimator::kStepArrived);
    const float v = animator->MovementVelocityOfStyle(0);
    EXPECT_FLOAT_EQ(fastest, v);
    // 48 sixteenths at 28.8 a second take 100 frames, a few more to speed up.
    EXPECT_GE(walkingFrames, 100);
    EXPECT_LE(walkingFrames, 106);
    EXPECT_GT(lastSpeed, 0.0f);
    EXPECT_LT(lastSpeed, v) << "braked onto the point";
    EXPECT_EQ(person->GetLocation(), goal);
    EXPECT_FLOAT_EQ(animator->GetFacing(), kPi / 2.0f);
    EXPECT_EQ(person->GetDirection(), 0);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_EQ(animator->GetFollowStatus(), 0);
}

TEST_F(Routes, APointCloserThanTwoSixteenthsIsPassedWithoutMoving)
{
    const FTilePt start = At(5.5f, 5.5f);
    Begin({start, FTilePt(start.x + 1, start.y + 1), FTilePt(start.x + 1, start.y - 15)});
    // The first frame finds the ground under the teleported person.
    Frame();
    ground.rays = 0;
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_NE(std::find(modes.begin(), modes.end(), SAnimator2::kFollowMiddle), modes.end());
    EXPECT_EQ(ground.rays, 0) << "no step was taken";
}

TEST_F(Routes, OffEveryLotThePersonIsPlacedWithoutATestUntilTheEnd)
{
    // A wall across the route's end off the lot: the end cannot be taken,
    // the way there can.
    const FTilePt start = At(14.5f, 3.5f);
    const FTilePt goal = At(16.5f, 3.5f);
    Begin({start, goal, At(17.5f, 3.5f)});
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_EQ(person->GetLocation(), goal);
}

TEST_F(Routes, ARefusedFinalPlacementArrivesOnlyWithinAPersonsWidth)
{
    const struct
    {
        const char* name;
        float row;
        float offset;
        int answer;
    } cases[] = {
        {"5 sixteenths short arrives", 5.5f, 5.0f, SAnimator::kStepArrived},
        {"6 sixteenths short fails", 8.5f, 6.0f, SAnimator::kStepFailed},
    };
    for (const auto& c : cases)
    {
        const FTilePt goal = At(7.5f, c.row);
        Begin({At(5.5f, c.row), goal, At(8.5f, c.row)});
        ASSERT_EQ(Walk(), SAnimator::kStepArrived) << c.name;
        // The person may stand nowhere now; its animation is left short
        // of the final point.
        person->SetData(4, 0);
        animator->SetPos(static_cast<float>(goal.x) - c.offset, static_cast<float>(goal.y));
        EXPECT_EQ(animator->FollowOneStep(), c.answer) << c.name;
        EXPECT_TRUE(animator->EndFollow());
        person->SetData(4, 0x1);
    }
}

TEST_F(Routes, TwoRoutesThroughADoorKeepPaceAndSkipTheTurnInPlace)
{
    CTilePt tile(At(5.5f, 5.5f), 1);
    person->GetRouteStack().push_back(std::make_shared<XRoute>(person, &tile, false));
    person->GetRouteStack().push_back(std::make_shared<XRoute>(person, &tile, false));
    const FTilePt start = At(4.5f, 14.5f);
    const FTilePt door = At(6.5f, 14.5f);
    ASSERT_TRUE(person->Place(start, 1, nullptr, 0));
    animator->Teleport(EVec3(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f));
    // The person counts as in the room while its route ends outside it:
    // the leg leads through the room's door.
    person->SetData(kFieldRoom, static_cast<short>(GetFixedWorld()->GetRoom(CTilePt(At(5.5f, 5.5f), 1))));
    ASSERT_NE(person->GetData(kFieldRoom), 0);
    person->GetDestList().assign({start, door, At(6.5f, 15.5f)});
    animator->BeginFollow(2.0f);
    EXPECT_EQ(animator->GetPortalMode(), 1);
    // At the door the walk keeps its full speed, even where it would keep
    // only some of it.
    person->SetData(9, 1);
    animator->SetRouteNodeIndex(1);
    animator->SetUseSpeed(animator->MovementVelocityOfStyle(0));
    const float v = animator->MovementVelocityOfStyle(0);
    EXPECT_FLOAT_EQ(animator->getUseSpeed(v, 0.1f, 0.5f, 1.0f / 60.0f), v);
    animator->SetRouteNodeIndex(0);
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_EQ(animator->GetPortalMode(), 1) << "the door state stands for the next leg";
    // The next leg, outside: no turn in place even facing away.
    person->SetData(kFieldRoom, 0);
    person->SetData(kFieldDirection, 6);
    person->GetDestList().assign({door, At(8.5f, 14.5f), At(8.5f, 15.5f)});
    animator->BeginFollow(3.0f);
    EXPECT_EQ(animator->GetPortalMode(), 2);
    Frame();
    EXPECT_EQ(animator->GetFollowMode(), SAnimator2::kFollowMiddle) << "walked on at once";
    EXPECT_EQ(animator->GetPortalMode(), 0) << "walking ends the door state";
    EXPECT_FALSE(animator->EndFollow());
    EXPECT_EQ(animator->GetPortalMode(), 0);
}

} // namespace
