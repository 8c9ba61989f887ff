// The gameplay camera's pose: modes, easing, the orbit, the window it
// writes, its field of view and planes, and its guards against bad frames.
#include "tests/presentation/camera/CameraFixture.h"

#include "engine/resource/EResourceManager.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace
{

// Checks the pose the gameplay camera arrives at and the window it writes from it. The camera
// keeps a target pose, changed by modes, input and following, and an actual pose that eases
// towards it; Update moves the second after the first and then rebuilds the window. Tests that
// need the actual pose at once snap it, and others step Update with a chosen frame time. The
// tuning in ETavsCam::s_params is shared by all cameras, so several tests change it in place and
// look at what Validate or Reset makes of it.
constexpr float kPi = std::numbers::pi_v<float>;

TEST_F(CameraTest, PreviousTwiceSwapsTheLastTwoModes)
{
    camera.SetMode(ETavsCam::Blueprint);
    camera.SetMode(ETavsCam::Ray);
    // Previous is a request and never becomes the mode itself. It swaps the current mode with the
    // remembered one, so asking twice ends where it began.
    camera.SetMode(ETavsCam::Previous);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Blueprint);
    EXPECT_EQ(camera.GetPrevMode(), ETavsCam::Ray);
    camera.SetMode(ETavsCam::Previous);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray);
    EXPECT_EQ(camera.GetPrevMode(), ETavsCam::Blueprint);

    // While the director is in control SetMode leaves the mode alone, so a request made during a
    // scene has no effect.
    services.director = true;
    camera.SetMode(ETavsCam::Static);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray) << "the director holds the mode";
}

TEST_F(CameraTest, WithTheDirectorInControlUpdateOnlyRebuildsTheWindow)
{
    SelectTav(EVec3(30.0f, 30.0f, 0.0f));
    camera.Reset();
    // One update without the director first, so that there is a followed target and a zoom to
    // compare with.
    camera.Update();
    const EVec3 target = camera.GetTarget();
    const float zoom = camera.GetZoom();

    services.director = true;
    // The tav, the cursor and the stick all change at once; any of them getting through would move
    // the target or the zoom.
    services.tav->position = EVec3(50.0f, 50.0f, 0.0f);
    services.interactor.cursor = services.tav->position;
    Stick(kCameraButton, 1.0f, -1.0f);
    camera.Update();
    EXPECT_TRUE(Near(camera.GetTarget(), target)) << "nothing is followed";
    EXPECT_EQ(camera.GetZoom(), zoom) << "no input is read";
    EXPECT_TRUE(Near(camera.GetWin().GetLookPos(), camera.GetEye()));
    EXPECT_TRUE(Near(camera.GetActualLookAt(), camera.GetTarget())) << "the window's pose is the target's";
}

TEST_F(CameraTest, FirstEasingStepSnapsThenRotationEasesTheShortWayRound)
{
    camera.SetRotAng(350.0f);
    camera.SetZoom(5.0f);
    // There is no earlier pose to ease from, so the first step takes the target over whole. Easing
    // over zero time would otherwise leave the pose where it was.
    camera.InterpolateActualCameraParamsToTarget(0.0f);
    EXPECT_TRUE(camera.GetEasingStarted());
    EXPECT_EQ(camera.GetActualParams().m_rotation, 350.0f) << "the first step snaps, even with no time";
    EXPECT_EQ(camera.GetActualParams().m_zoom, 5.0f);

    // From 350 to 10 the short way is 20 degrees up through 360, while the plain difference would
    // be 340 degrees down.
    camera.SetRotAng(10.0f);
    float travelled = 0.0f;
    float last = 350.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        camera.InterpolateActualCameraParamsToTarget(0.033f);
        const float now = camera.GetActualParams().m_rotation;
        EXPECT_TRUE(now >= 350.0f || now <= 10.0f) << "frame " << frame << " at " << now;
        float step = now - last;
        // Passing 360 makes the plain difference strongly negative: from 359 to 1 it is -358, and
        // adding 360 gives the real step of 2.
        if (step < -180.0f)
            step += 360.0f;
        travelled += step;
        last = now;
    }
    EXPECT_NEAR(camera.GetActualParams().m_rotation, 10.0f, 1e-3f);
    // The sum shows that the camera went round once by the short way, without overshooting into a
    // second turn.
    EXPECT_NEAR(travelled, 20.0f, 1e-2f);
}

TEST_F(CameraTest, PitchOfVerticalVectorsIsDefined)
{
    struct Row
    {
        EVec3 v;
        float pitch;
    };
    // The pitch counts downwards from the horizontal and stays positive: straight down is a
    // quarter turn, and straight up is three quarters instead of minus one. The vertical and the
    // zero vectors have no horizontal part to divide by, so they need answers of their own.
    const Row rows[] = {
        {EVec3(0.0f, 0.0f, 1.0f), 3.0f * kPi / 2.0f},
        {EVec3(0.0f, 0.0f, -1.0f), kPi / 2.0f},
        {EVec3(1.0f, 0.0f, 0.0f), 0.0f},
        {EVec3(0.0f, 0.0f, 0.0f), 0.0f},
        {EVec3(1.0f, 0.0f, -1.0f), kPi / 4.0f},
    };
    for (const Row& row : rows)
    {
        const float pitch = ETavsCam::CalcPitch(row.v);
        EXPECT_FALSE(std::isnan(pitch));
        EXPECT_NEAR(pitch, row.pitch, 1e-4f) << row.v.x << " " << row.v.y << " " << row.v.z;
    }
}

TEST_F(CameraTest, StaticModeLooksFromTheStoredEyeUnchanged)
{
    camera.SetMode(ETavsCam::Static);
    const EVec3 eye(10.0f, 12.0f, 8.0f);
    const EVec3 lookAt(20.0f, 12.0f, 1.0f);
    // The eye and look-at are stored here and only reach the window with the next Update, which
    // must not ease, shake or follow anything on the way.
    camera.UpdateStaticCamera(eye, lookAt);
    camera.Update();
    EXPECT_TRUE(Near(camera.GetWin().GetLookPos(), eye));
    EVec3 along = lookAt - eye;
    along.Normalize();
    EXPECT_TRUE(Near(camera.GetWin().GetLookDir(), along));
    EXPECT_FALSE(camera.GetEasingStarted()) << "no easing in mode Static";
}

TEST_F(CameraTest, OrbitDirectionForTiltAndRotation)
{
    const float angles[][2] = {{0.0f, 0.0f}, {30.0f, 0.0f}, {1.17f, 90.0f}, {35.0f, 225.0f}, {89.0f, 300.0f}};
    for (const auto& a : angles)
    {
        const float t = a[0] * kPi / 180.0f;
        const float r = a[1] * kPi / 180.0f;
        // The direction runs from the look-at to the eye, hence the minus signs: at rotation 0 the
        // eye lies on the -x side. Tilt 30 with rotation 0 gives (-0.866, 0, 0.5).
        const EVec3 expected(-std::cos(t) * std::cos(r), -std::cos(t) * std::sin(r), std::sin(t));
        EXPECT_TRUE(Near(camera.CalcDirection(a[0], a[1]), expected)) << "tilt " << a[0] << " rotation " << a[1];
    }
}

TEST_F(CameraTest, ResetTurnsTheCameraBehindTheTav)
{
    struct Row
    {
        float facing;
        float rotation;
    };
    // The rotation is the facing in degrees plus 90. A facing of -90 degrees would give 0 and is
    // answered as 360.
    for (const Row& row : {Row{0.0f, 90.0f}, Row{kPi, 270.0f}, Row{-kPi / 2.0f, 360.0f}})
    {
        SelectTav(EVec3(20.0f, 20.0f, 0.0f)).facing = row.facing;
        camera.Reset();
        EXPECT_NEAR(camera.GetRotAng(), row.rotation, 1e-3f) << "facing " << row.facing;
        EXPECT_EQ(camera.GetZoom(), ETavsCam::s_params.m_defaultZoom);
        EXPECT_EQ(camera.GetTilt(), ETavsCam::s_params.m_defaultTilt);
    }
    // With no tav to stand behind, Reset still has to give a usable pose and falls back to a fixed
    // look-at.
    services.tav.reset();
    camera.Reset();
    EXPECT_EQ(camera.GetRotAng(), 90.0f) << "without a tav the facing is 0";
    EXPECT_TRUE(Near(camera.GetTarget(), EVec3(1.0f, 0.0f, 1.52f))) << "the reference look-at, raised";
}

TEST_F(CameraTest, FieldOfViewFollowsTheZoom)
{
    camera.SetZoom(2.5f);
    // The field of view is read from the actual pose, so the target zoom has to be snapped into it
    // first.
    camera.SnapActualCameraParamsToTarget();
    EXPECT_FLOAT_EQ(camera.GetFov(), 55.0f);
    camera.SetZoom(20.0f);
    camera.SnapActualCameraParamsToTarget();
    EXPECT_FLOAT_EQ(camera.GetFov(), 65.0f);
    camera.SetFov(60.0f);
    // The inverse of the mapping above: 60 is halfway from 55 to 65, and halfway from 2.5 to 20 is
    // 11.25.
    EXPECT_FLOAT_EQ(camera.GetZoom(), 11.25f) << "halfway between the zooms";

    camera.SetMode(ETavsCam::TownView);
    camera.UpdateWin();
    // SetFov changed only the target zoom. The window is built from the actual pose, still at 65
    // degrees from the last snap, which gives 65 * 0.75 = 48.75.
    EXPECT_NEAR(camera.GetWin().GetFOV(), 65.0f * 480.0f / 640.0f, 1e-3f) << "the screen's shape turns it";
}

// The camera looks along +x from (0, 0, 1.6) at the minimum zoom; the tav's
// bones are placed ahead of it.
struct NearRow
{
    const char* name;
    short personData11;
    int bone;
    float ahead;
    float nearPlane;
};

// Joins the camera fixture with the test parameter, so each row gets a fresh camera and services.
class NearPlaneTest : public CameraTest, public testing::WithParamInterface<NearRow>
{
};

// At the minimum zoom the near plane is 1.0. It is pulled in to 0.15 when the tav's data word is
// set and a bone lies close ahead, so that the near plane does not cut into the body.
TEST_P(NearPlaneTest, NearPlane)
{
    const NearRow& row = GetParam();
    CameraTav& tav = SelectTav(EVec3(3.0f, 0.0f, 0.0f));
    tav.personData11 = row.personData11;
    if (row.bone >= 0)
    {
        tav.hasBone[row.bone] = true;
        tav.bones[row.bone] = EVec3(row.ahead, 0.0f, 1.6f);
    }
    camera.SetMode(ETavsCam::TownView);
    camera.SetPos(EVec3(0.0f, 0.0f, 1.6f), EVec3(5.0f, 0.0f, 1.6f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetZoom(2.5f);
    EXPECT_NEAR(camera.GetNearPlane(), row.nearPlane, 1e-5f);
}

// The rows at 1.5 and 1.9 ahead count as close, the ones at 2.5 and at -1 do not. The last row
// repeats the first close one with the data word clear, to show that distance alone is not enough.
// The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Camera, NearPlaneTest,
    testing::Values(NearRow{"Plain", 0, -1, 0.0f, 1.0f}, NearRow{"BodyCloseUnderDirectControl", 1, 3, 1.5f, 0.15f},
                    NearRow{"HeadClose", 1, 2, 1.9f, 0.15f}, NearRow{"BodyFarther", 1, 3, 2.5f, 1.0f},
                    NearRow{"BodyBehind", 1, 3, -1.0f, 1.0f}, NearRow{"DataWordClear", 0, 3, 1.5f, 1.0f}),
    [](const testing::TestParamInfo<NearRow>& row) { return row.param.name; });

TEST_F(CameraTest, NearPlaneAtTheMaximumZoomAndDuringTransitions)
{
    camera.SetZoom(20.0f);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 1.5f);
    camera.SetZoom(2.5f);
    // The zoom is the one that otherwise gives 1.0; the flag alone brings the plane in.
    camera.SetInterpolatingToOrFromSocialModeCameraFlag(true);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 0.15f);
}

TEST_F(CameraTest, ValidateWidensANarrowZoomRangeOnTheNextFrame)
{
    camera.SetMode(ETavsCam::TownView);
    // A maximum of 2.0 lies below the minimum zoom of 2.5. It is lifted to the minimum plus 1, so
    // that the zoom range is never empty or reversed.
    ETavsCam::s_params.m_maxZoom = 2.0f;
    ETavsCam::s_params.m_petMaxZoom = 3.0f;
    camera.Update();
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_maxZoom, 3.5f);
    // The pet's range is repaired differently: it goes back to its constant.
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_petMaxZoom, TerrainCameraTweakTool::kHomeLotPetCamMaxZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_defaultZoom, 2.5f);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_defaultTilt, 1.17f);
}

TEST_F(CameraTest, PetCameraAnswersThePetValues)
{
    TavsCameraParameters& p = ETavsCam::s_params;
    // The getters choose by camera type, so code that asks them needs no test for pets of its own.
    p.m_cameraType = TavsCameraParameters::kPetCamera;
    EXPECT_EQ(p.GetMinZoom(), p.m_petMinZoom);
    EXPECT_EQ(p.GetMaxZoom(), p.m_petMaxZoom);
    EXPECT_EQ(p.GetMinTilt(), 24.5f);
    EXPECT_EQ(p.GetMaxTilt(), 40.0f);
    EXPECT_EQ(p.GetLookatHeight(), 0.3f);
    camera.SetZoom(p.m_petMinZoom);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 2.5f);
}

// The parameters are static and outlive a transition that changed them, so Reset has to put them
// back. It does so for a fixed list of fields and leaves the others as they are.
TEST_F(CameraTest, ResetRestoresTheTuningTransitionsChange)
{
    TavsCameraParameters& p = ETavsCam::s_params;
    p.m_fovMinZoom = 20.0f;
    p.m_eyeSpringMass = 800.0f;
    p.m_minZoom = 50.0f;
    p.m_petMinZoom = 5.6f;
    p.m_lookAtHeight = 2.0f;
    camera.Reset();
    EXPECT_EQ(p.m_fovMinZoom, 55.0f);
    EXPECT_EQ(p.m_eyeSpringMass, 1.0f);
    EXPECT_EQ(p.m_minZoom, TerrainCameraTweakTool::kHomeLotTavCamMinZoom);
    EXPECT_EQ(p.m_petMinZoom, TerrainCameraTweakTool::kHomeLotPetCamMinZoom);
    EXPECT_EQ(p.m_lookAtHeight, 2.0f) << "not on the reset list";
}

TEST_F(CameraTest, ZeroTimeSpringStepLeavesPositionAndVelocity)
{
    float x = 2.0f;
    float v = -1.0f;
    // The position and the speed are passed by reference and changed in place, the position being
    // measured from a goal at 0. With no time passed both must come back exactly the same.
    ETavsCam::solved_damped_spring(x, v, 0.0f, 1.0f, 500.0f, 1.0f);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(v, -1.0f);
    ETavsCam::solved_damped_spring(x, v, 0.02f, 1.0f, 500.0f, 1.0f);
    EXPECT_LT(std::fabs(x), 2.0f) << "a real step pulls toward the goal";
}

TEST_F(CameraTest, ZeroTimeFrameKeepsTheEye)
{
    SelectTav(EVec3(20.0f, 20.0f, 0.0f));
    camera.Reset();
    services.frameTime = 0.033f;
    for (int frame = 0; frame < 5; ++frame)
        camera.Update();
    // The jump sets the eye in motion, so the frame without time arrives while the springs still
    // have speed. A division by that time would give an eye that is not finite.
    services.tav->position = EVec3(22.0f, 20.0f, 0.0f);
    camera.Update();
    const EVec3 eye = camera.GetEye();
    ASSERT_TRUE(Finite(eye));
    services.frameTime = 0.0f;
    camera.Update();
    EXPECT_TRUE(Finite(camera.GetEye()));
    EXPECT_TRUE(Near(camera.GetEye(), eye));
    // The eye is carried from frame to frame, so one bad value would stay. A normal frame
    // afterwards shows that nothing of the kind was stored.
    services.frameTime = 0.033f;
    camera.Update();
    EXPECT_TRUE(Finite(camera.GetEye())) << "the next frame goes on from a sound eye";
    EXPECT_TRUE(Finite(camera.GetWin().GetLookPos()));
}

TEST_F(CameraTest, LookAtHeightBeyond5000BecomesZero)
{
    camera.SetMode(ETavsCam::TownView);
    services.frameTime = 0.0f;
    // The limit holds on both sides: 6000 and -6000 become 0, while 4999 is kept as it is.
    for (float height : {6000.0f, -6000.0f, 4999.0f})
    {
        camera.UpdateCameraLookAtManually(EVec3(4.0f, 4.0f, height));
        camera.Update();
        EXPECT_EQ(camera.GetActualLookAt().z, std::fabs(height) > 5000.0f ? 0.0f : height) << height;
    }
}

TEST_F(CameraTest, TerrainGuardLiftsAnEyeBelowTheGround)
{
    services.ground = 3.0f;
    EVec3 eye(10.0f, 10.0f, 1.0f);
    ETavsCam::CameraParameters params;
    camera.UpdateCameraPositionForTerrainDetection(eye, EVec3(-1.0f, 0.0f, 0.0f), params);
    // The eye is lifted to half a unit above the ground, 3.0 + 0.5, and not just onto it. Only its
    // height is checked.
    EXPECT_FLOAT_EQ(eye.z, 3.5f);
    eye.z = 4.0f;
    camera.UpdateCameraPositionForTerrainDetection(eye, EVec3(-1.0f, 0.0f, 0.0f), params);
    EXPECT_FLOAT_EQ(eye.z, 4.0f) << "above the ground the eye stays";
}

TEST_F(CameraTest, PausedSimulatorStopsTheCameraOnlyBeyondOnePause)
{
    camera.SetMode(ETavsCam::TownView);
    services.simulator = true;
    services.pauses = 2;
    camera.Update();
    // The easing flag is used as a sign that Update did its work: the first full update sets it,
    // and one that returns early leaves it clear.
    EXPECT_FALSE(camera.GetEasingStarted());
    services.pauses = 1;
    camera.Update();
    EXPECT_TRUE(camera.GetEasingStarted()) << "a single pause, as a tav switch takes, lets it move";
}

TEST_F(CameraTest, ConstructionNamesTheShakeAnimations)
{
    EXPECT_EQ(camera.GetParamsRecord(), &ETavsCam::s_params);
    // The ids are worked out from the names when the camera is made, in the order of the shake
    // settings, so the index of a setting is also the index of its animation.
    EXPECT_EQ(camera.GetNoiseAnimIds()[0], EResourceManager::CalcId("CAM_NOISE_PRIM0"));
    EXPECT_EQ(camera.GetNoiseAnimIds()[6], EResourceManager::CalcId("CAM_NOISE_CONTROL"));
    // A place outside the world, so that no real position of a tav is mistaken for the last one.
    EXPECT_TRUE(Near(camera.GetLastTavPos(), EVec3(-1.0f, -1.0f, 0.0f)));
    EXPECT_EQ(camera.GetActiveNoiseSetting(), -1);
}

TEST(CameraParameters, TransitionSetsShareTheSwitcherSprings)
{
    using namespace DefaultTavsCameraParameters;
    EXPECT_EQ(vehiculeParam.m_springMass, tavSwitcherParam.m_springMass);
    EXPECT_EQ(vehiculeParam.m_zoomInTolerance, 0.1f);
    EXPECT_EQ(startupParam.m_zoom, 120.0f);
    EXPECT_EQ(tavSwitcherParam.m_teleportDistance, 1024.0f);
}

} // namespace

namespace
{

TEST_F(CameraTest, TheDebugLinesReadThePoseTheFieldOfViewAndTheDirector)
{
    camera.SetPos(EVec3(1.0f, 2.0f, 3.0f), EVec3(4.0f, 5.0f, 1.5f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetZoom(2.5f);
    for (const bool director : {false, true})
    {
        services.director = director;
        ETavsCam::InfoLine lines[ETavsCam::kInfoLines];
        camera.GetCameraInfo(lines);
        EVec3 eye;
        EVec3 look;
        EVec3 up;
        // The pose is read back from the camera and not taken from the values set above, so the
        // lines are compared with what the camera really holds.
        camera.GetPos(eye, look, up);
        char pos[2][64];
        // The casts spell out the conversion to double that a float undergoes anyway in a variable
        // argument list.
        std::snprintf(pos[0], sizeof pos[0], "Camera Pos: %.4f %.4f %.4f", static_cast<double>(eye.x),
                      static_cast<double>(eye.y), static_cast<double>(eye.z));
        std::snprintf(pos[1], sizeof pos[1], "Target Pos: %.4f %.4f %.4f", static_cast<double>(look.x),
                      static_cast<double>(look.y), static_cast<double>(look.z));
        char fov[32];
        std::snprintf(fov, sizeof fov, "FOV: %.2f", static_cast<double>(camera.GetFov()));
        const struct
        {
            float y;
            std::string text;
        } kWant[ETavsCam::kInfoLines] = {
            {0.1f, pos[0]},
            {0.15f, pos[1]},
            {0.2f, "Up vector: 0.0000 0.0000 1.0000"},
            {0.25f, fov},
            {0.3f, "ZOOM: 2.5000"},
            {0.4f, "MIN FOV: 55.00"},
            {0.45f, "MAX FOV: 65.00"},
            {0.5f, director ? "CAM DIR: 1" : "CAM DIR: 0"},
        };
        for (int i = 0; i < ETavsCam::kInfoLines; ++i)
        {
            EXPECT_FLOAT_EQ(lines[i].y, kWant[i].y);
            EXPECT_EQ(lines[i].text, kWant[i].text);
        }
    }
}

} // namespace
