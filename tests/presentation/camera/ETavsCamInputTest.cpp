// The camera's following and the player's input: the zoom push, the
// rotation stick, the dead zone, the world's edge and the screen tests.
#include "tests/presentation/camera/CameraFixture.h"

#include <cmath>

namespace
{

// Sets the stick, the frame time, the tav and the cursor in the scripted services, calls one of
// the camera's handling or following methods, and reads the resulting pose. The methods remember
// things between calls, such as how long the zoom has been pushed, whether the stick was released
// and how fast the springs move, so the order and number of calls in a test matter. The later
// tests cover the ground quads and the looks that depend on the window, and these need UpdateWin
// after a change of pose.
TEST_F(CameraTest, ZoomPushNeedsHalfASecondAgainstTheMinimum)
{
    camera.Reset();
    services.frameTime = 0.1f;
    // Zooming in from the minimum, which was not resting there.
    for (int frame = 0; frame < 4; ++frame)
    {
        Stick(kCameraButton, 0.0f, 1.0f);
        camera.HandleZoom();
    }
    EXPECT_EQ(camera.GetLookUpAngle(), 0.0f) << "0.4 s";
    EXPECT_EQ(camera.GetZoom(), 2.5f) << "clamped at the minimum";
    // The stick stays as it was. Two more frames bring the push to 0.6 s, past the half second,
    // and the look-up angle appears.
    for (int frame = 0; frame < 2; ++frame)
        camera.HandleZoom();
    EXPECT_EQ(camera.GetLookUpAngle(), 10.0f) << "0.6 s";
    EXPECT_FLOAT_EQ(camera.GetEyeDrop(), 0.6f);

    // The zoom is still pushed; it is the sideways 0.95 that ends the look up, and the eye's drop
    // goes with it.
    Stick(kCameraButton, 0.95f, 1.0f);
    camera.HandleZoom();
    EXPECT_EQ(camera.GetLookUpAngle(), 0.0f) << "the rotation stick past 0.9 ends it";
    EXPECT_EQ(camera.GetEyeDrop(), 0.0f);
}

TEST_F(CameraTest, ZoomPushStartsAtOnceFromRest)
{
    camera.Reset();
    // A call with the stick at rest lets the camera note that the zoom lies at its minimum.
    // Without this call the push would have to last half a second, as in the test above.
    Stick(0, 0.0f, 0.0f);
    camera.HandleZoom();
    EXPECT_EQ(camera.GetLookUpAngle(), 0.0f);
    Stick(kCameraButton, 0.0f, 1.0f);
    camera.HandleZoom();
    EXPECT_EQ(camera.GetLookUpAngle(), 10.0f) << "the zoom rested at the minimum";
}

TEST_F(CameraTest, ZoomFollowsTheStickOnlyWithTheCameraButton)
{
    camera.Reset();
    camera.SetZoom(10.0f);
    // The stick is pushed fully but without the button, so the zoom must not move.
    Stick(0, 0.0f, 1.0f);
    camera.HandleZoom();
    EXPECT_EQ(camera.GetZoom(), 10.0f);
    // Pulling the stick back zooms out, here by 0.74 in one call. The tilt is not set by the stick
    // but follows from the new zoom.
    Stick(kCameraButton, 0.0f, -1.0f);
    camera.HandleZoom();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 10.74f);
    EXPECT_FLOAT_EQ(camera.GetTilt(), camera.CalcTiltFromZoom(10.74f));
}

TEST_F(CameraTest, BlueprintTurnsByOneQuarterAPush)
{
    camera.SetMode(ETavsCam::Blueprint);
    camera.SetRotAng(0.0f);
    services.frameTime = 0.1f;
    // The first frame turns the camera by 90 degrees; the other four find the stick still held and
    // change nothing.
    for (int frame = 0; frame < 5; ++frame)
    {
        Stick(kCameraButton, 1.0f, 0.0f);
        camera.HandleRotation();
    }
    EXPECT_EQ(camera.GetRotAng(), 90.0f) << "a held stick turns exactly one quarter";
    // The centred stick turns nothing, hence the false, but this call is what allows the next
    // quarter. Skipping it would leave the camera at 90.
    Stick(kCameraButton, 0.0f, 0.0f);
    EXPECT_FALSE(camera.HandleRotation());
    Stick(kCameraButton, 1.0f, 0.0f);
    EXPECT_TRUE(camera.HandleRotation());
    EXPECT_EQ(camera.GetRotAng(), 180.0f) << "after a release, the next quarter";
    // Swinging straight to the other side is not a release, so the turn is refused in that
    // direction too.
    Stick(kCameraButton, -1.0f, 0.0f);
    EXPECT_FALSE(camera.HandleRotation()) << "no release in between";
}

TEST_F(CameraTest, RotationStickTurnsBySpeedAndTime)
{
    camera.SetRotAng(100.0f);
    services.frameTime = 0.1f;
    Stick(kCameraButton, 0.5f, 0.0f);
    EXPECT_TRUE(camera.HandleRotation());
    // 0.5 squared is 0.25, and 70 degrees a second for 0.1 s gives 1.75, so the angle becomes
    // 101.75.
    EXPECT_FLOAT_EQ(camera.GetRotAng(), 100.0f + 70.0f * 0.25f * 0.1f) << "the squared stick at the slow speed";
    Stick(kCameraButton, -1.0f, 0.0f);
    camera.HandleRotation();
    // A full stick turns at 100 degrees a second, 10 degrees in this frame, and the sign of the
    // stick gives the direction: 91.75.
    EXPECT_FLOAT_EQ(camera.GetRotAng(), 101.75f - 10.0f) << "past 0.8 the fast speed";
}

TEST_F(CameraTest, AlignCameraToWorldSnapsDownToAQuarter)
{
    // Angles within a quarter go down to its start, so 89.5 becomes 0. The ends differ: 270 and 0
    // stay, while 360 goes down to 270 and not to 0.
    const float rows[][2] = {{89.5f, 0.0f}, {179.5f, 90.0f}, {360.0f, 270.0f}, {270.0f, 270.0f}, {0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        camera.SetRotAng(row[0]);
        camera.AlignCameraToWorld();
        EXPECT_EQ(camera.GetRotAng(), row[1]) << row[0];
    }
}

TEST_F(CameraTest, DeadZoneHoldsTheTargetWhileTheSpringsRest)
{
    camera.SetMode(ETavsCam::DirectControl);
    camera.SetZoom(2.5f);
    camera.SetTarget(EVec3(10.0f, 10.0f, 1.52f));
    // The tav stands 0.3 from the target. The dead zone is compared with the squared distance, 0.3
    // * 0.3 = 0.09.
    SelectTav(EVec3(10.3f, 10.0f, 0.0f)).hasAnimator = false;
    camera.FollowTavStiffWithPrediction();
    EXPECT_TRUE(Near(camera.GetTarget(), EVec3(10.0f, 10.0f, 1.52f))) << "0.09 is inside the dead zone of 0.2";

    // The tav has not moved since. Only the spring's speed changes, and that alone lifts the dead
    // zone.
    camera.SetSpringVelocities(EVec3(0.2f, 0.0f, 0.0f), EVec3());
    camera.FollowTavStiffWithPrediction();
    EXPECT_TRUE(Near(camera.GetTarget(), EVec3(10.3f, 10.0f, 1.52f))) << "a moving spring lets it follow";

    camera.SetSpringVelocities(EVec3(), EVec3());
    // From 10.3 to 11 is 0.7, squared 0.49, which is beyond 0.2, so the target follows although
    // the springs rest again.
    services.tav->position = EVec3(11.0f, 10.0f, 0.0f);
    // The cursor is moved along with the tav, since under direct control the interactor's cursor
    // is the position that is followed.
    services.interactor.cursor = services.tav->position;
    camera.FollowTavStiffWithPrediction();
    EXPECT_TRUE(Near(camera.GetTarget(), EVec3(11.0f, 10.0f, 1.52f))) << "beyond the dead zone it follows";
}

TEST_F(CameraTest, TavOutOfTheWorldIsFollowedAtFiveFive)
{
    camera.SetMode(ETavsCam::DirectControl);
    CameraTav& tav = SelectTav(EVec3(1.5f, 30.0f, 0.0f));
    tav.hasAnimator = false;
    tav.inWorld = false;
    camera.FollowTavStiffWithPrediction();
    EXPECT_EQ(camera.GetTarget().x, 5.0f);
    EXPECT_EQ(camera.GetTarget().y, 5.0f);

    // The target keeps the 5 from the step before. A NaN let through here would spread into each
    // value computed from the target.
    services.interactor.cursor = EVec3(NAN, 4.0f, 0.0f);
    services.tav->inWorld = true;
    camera.FollowTavStiffWithPrediction();
    EXPECT_EQ(camera.GetTarget().x, 5.0f) << "a position that is not a number is ignored";
}

TEST_F(CameraTest, PredictionLeadsAWalkingTav)
{
    camera.SetMode(ETavsCam::DirectControl);
    SelectTav(EVec3(20.0f, 20.0f, 0.0f));
    camera.Reset();
    services.frameTime = 0.04f;
    // One whole update starts the easing, so the steps below measure a tav that walks and not the
    // jump of the first placement.
    camera.Update();
    ASSERT_TRUE(camera.GetEasingStarted());
    for (int frame = 1; frame <= 10; ++frame)
    {
        // 0.1 in each frame of 0.04 s is a walk of 2.5 a second along x, so the lead has an x part
        // and no y part.
        services.tav->position = EVec3(20.0f + 0.1f * frame, 20.0f, 0.0f);
        camera.FollowTavStiffWithPrediction();
    }
    EXPECT_GT(camera.GetLeadVelocity().x, 0.0f) << "the lead points where the tav walks";
    EXPECT_NEAR(camera.GetLeadVelocity().y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, PointOutsideScreenRectSetsABitASide)
{
    camera.SetMode(ETavsCam::TownView);
    camera.SetPos(EVec3(0.0f, 0.0f, 5.0f), EVec3(10.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    camera.UpdateWin();
    const EVec3 centre(10.0f, 0.0f, 0.0f);
    // The look-at falls on the middle of the screen, (0.5, 0.5). The answer is a set of bits: 5 is
    // 1 + 4 and 10 is 2 + 8, one bit for a horizontal side and one for a vertical side in each.
    EXPECT_EQ(camera.PointOutsideScreenRect(centre, 0.6f, 0.6f, 0.9f, 0.9f), 5) << "left of and above";
    EXPECT_EQ(camera.PointOutsideScreenRect(centre, 0.1f, 0.1f, 0.4f, 0.4f), 10) << "right of and below";
    EXPECT_EQ(camera.PointOutsideScreenRect(centre, 0.1f, 0.1f, 0.9f, 0.9f), 0);
    // A point behind the eye has no useful place on the screen, so all four bits are set, 15,
    // whatever the rectangle.
    EXPECT_EQ(camera.PointOutsideScreenRect(EVec3(-10.0f, 0.0f, 5.0f), 0.1f, 0.1f, 0.9f, 0.9f), 15) << "behind the eye";
}

TEST_F(CameraTest, ZoomBasedHeightOffset)
{
    // Only a zoom below 2.5 raises the height; at 2.5 exactly the offset is already 0.
    const float rows[][2] = {{2.4f, 0.2f}, {2.5f, 0.0f}, {10.0f, 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(camera.GetZoomBasedHeightOffset(row[0]), row[1]) << row[0];
}

TEST_F(CameraTest, LookAtHeightFromTheStoryAndTheRoom)
{
    CameraTav& tav = SelectTav(EVec3(20.0f, 20.0f, 0.0f));
    tav.elevation = 8.0f;
    camera.AdjustLookAtHeight();
    // The base height is 1.52, and the tav's elevation of 8 adds 0.5.
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 1.52f + 0.5f);
    services.room = 3;
    camera.AdjustLookAtHeight();
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 1.52f + 0.5f + 0.05f) << "indoors a little higher";
    services.interactor.story = 2;
    camera.AdjustLookAtHeight();
    // From the second story on the story's floor at 3.0 counts; the elevation's 0.5 and the indoor
    // 0.05 no longer come in.
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 3.0f + 1.52f) << "the second story's floor";
}

TEST_F(CameraTest, CenterOnSelectedTavBeforeLiveModeTakesTheTav)
{
    CameraTav& tav = SelectTav(EVec3(20.4f, 30.6f, 0.0f));
    tav.hasBone[2] = true;
    tav.bones[2] = EVec3(20.5f, 30.5f, 1.7f);
    camera.CenterOnSelectedTav();
    EXPECT_FLOAT_EQ(camera.GetTarget().x, 20.5f);
    EXPECT_FLOAT_EQ(camera.GetTarget().y, 30.5f);
    // The bone gives x and y only. The height is the usual 1.52 and not the bone's 1.7.
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 1.52f);

    // A bone this close to the origin counts as not placed yet. The tav's own position is used
    // instead, moved to the middle of its tile: 20.4 becomes 20.5 and 30.6 becomes 30.5.
    services.tav->bones[2] = EVec3(0.1f, 0.1f, 0.0f);
    camera.CenterOnSelectedTav();
    EXPECT_FLOAT_EQ(camera.GetTarget().x, 20.5f) << "a bone at the origin gives way to the tile";
    EXPECT_FLOAT_EQ(camera.GetTarget().y, 30.5f);
}

} // namespace

namespace
{

TEST_F(CameraTest, FollowTrapezoidLiesAcrossTheViewAtTheLookAt)
{
    camera.SetMode(ETavsCam::TownView);
    camera.SetTarget(EVec3(10.0f, 10.0f, 0.0f));
    camera.SetRotAng(0.0f);
    camera.SetTilt(30.0f);
    camera.SetZoom(5.0f);
    camera.UpdateWin();
    // The eye lies toward -x of the look-at: the near edge is on its side.
    const EVec3 expected[4] = {EVec3(9.5f, 10.625f, 0.01f), EVec3(9.5f, 9.375f, 0.01f), EVec3(10.5f, 9.375f, 0.01f),
                               EVec3(10.5f, 10.625f, 0.01f)};
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_TRUE(Near(camera.GetFollowQuad().corners[corner], expected[corner])) << "corner " << corner;
}

TEST_F(CameraTest, PointerCursorBeyondTheCursorQuadPushesTheView)
{
    camera.SetMode(ETavsCam::TownView);
    camera.SetPos(EVec3(0.0f, 10.0f, 8.0f), EVec3(10.0f, 10.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    camera.UpdateWin();
    // This call works out the cursor quad from the window, so it has to come after UpdateWin.
    camera.ValidateCursorPosition(nullptr);
    const Quad quad = camera.GetCursorQuad();
    // The screen's lower edge on the ground, and a reach beyond it toward
    // the view: the quad lies ahead of the eye, across the view.
    EXPECT_LT(quad.corners[2].x, quad.corners[1].x);
    EXPECT_GT(quad.corners[1].y, quad.corners[0].y);
    EXPECT_TRUE(quad.corners[0].z == 0.0f && quad.corners[1].z == 0.0f);
    // The mean of the four corners of a convex quad lies inside it, which gives a cursor that must
    // not push.
    const EVec3 inside = (quad.corners[0] + quad.corners[1] + quad.corners[2] + quad.corners[3]) * 0.25f;
    EXPECT_TRUE(quad.IsInQuad(inside));

    camera.SetMode(ETavsCam::TavPointer);
    services.hasInteractor = true;
    services.interactor.type = 5;
    services.interactor.cursor = EVec3(60.0f, 10.0f, 0.0f);
    EVec3 pinned = services.interactor.cursor;
    // Pinning a copy brings it back to the quad; the difference from the real cursor is how far
    // that cursor has gone beyond.
    quad.PinToQuad(pinned);
    ASSERT_GT(services.interactor.cursor.x - pinned.x, 0.0f);
    camera.FollowPlayerInteractor();
    // The look-at moves by 0.6 of the overshoot, not by all of it.
    const EVec3 pushed = EVec3(10.0f, 10.0f, 0.0f) + (services.interactor.cursor - pinned) * 0.6f;
    EXPECT_TRUE(Near(camera.GetTarget(), pushed, 1e-3f));
    EXPECT_TRUE(Near(camera.GetActualLookAt(), camera.GetTarget())) << "the view jumps with it";

    services.interactor.cursor = inside;
    camera.FollowPlayerInteractor();
    EXPECT_TRUE(Near(camera.GetTarget(), pushed, 1e-3f)) << "a cursor within the quad moves nothing";
}

TEST_F(CameraTest, RayModeLooksAtTheGroundUnderTheCursor)
{
    camera.SetMode(ETavsCam::Ray);
    services.hasInteractor = true;
    services.interactor.type = InteractorModule::kRayInteractor;
    services.interactor.cursor = EVec3(12.3f, 7.8f, 0.0f);
    // The cursor itself lies at height 0, so the 0.75 read below can come only from the ground.
    services.ground = 0.75f;
    camera.FollowPlayerInteractor();
    EXPECT_FLOAT_EQ(camera.GetFloorHeight(), 0.75f);
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 0.75f);
    // Ground and interactor are both taken away. The target must keep its last height and not fall
    // back to 0.
    services.ground.reset();
    services.hasInteractor = false;
    camera.FollowPlayerInteractor();
    EXPECT_FLOAT_EQ(camera.GetTarget().z, 0.75f) << "without an interactor nothing moves";
}

} // namespace
