// The scripted director over a camera in a scripted world: cuts and easings
// to scene cameras, the hold, the cancel by a stick, the release and the
// letterbox.
#include "presentation/camera/CameraDirector.h"

#include "foundation/math/ENCamera.h"
#include "render/context/ERC.h"
#include "render/effects/FrameEffects.h"
#include "tests/presentation/camera/CameraFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{

// The director's and scene camera's fields of view are in radians, while ETavsCam's own are in
// degrees.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// A scene camera of one point at `eye` looking at `target`.
struct SceneCamera : ENCamera
{
    SceneCamera(const EVec3& eye, const EVec3& target, float fov)
    {
        ENCameraPoint point;
        point.transform.LookAtPos(eye, target, EVec3(0.0f, 0.0f, 1.0f));
        point.fieldOfView = fov;
        AddPoint(point);
    }
};

// Adds a director to the camera fixture and installs it in both places that hold one: the global
// SetCameraDirector and the camera manager. Being a member of the derived class, the director is
// destroyed before the camera, pad and services it works on.
class Director : public CameraTest
{
protected:
    // The base set-up goes first because it installs the services and the pad. The tav is selected
    // before the camera's reset and update, so the camera starts from a pose around that tav. The
    // filter count is taken last, so tests can count the director's filter relative to whatever
    // was there.
    void SetUp() override
    {
        CameraTest::SetUp();
        services.frameTime = 0.04f;
        SelectTav(EVec3(10.0f, 10.0f, 0.0f));
        camera.Reset();
        camera.Update();
        SetCameraDirector(&director);
        CameraManager::GetSingleton()->SetDirector(&director);
        CameraManager::GetSingleton()->SetCamera(&camera);
        filtersBefore = pad.GetFilterCount();
    }
    // The director is reset while the camera, pad and services are still installed. The manager
    // and the global director pointer outlive the fixture, so both are cleared before the members
    // they point at are destroyed.
    void TearDown() override
    {
        director.Reset();
        CameraManager::GetSingleton()->SetCamera(nullptr);
        CameraManager::GetSingleton()->SetDirector(nullptr);
        SetCameraDirector(nullptr);
        CameraTest::TearDown();
    }
    // One frame: the camera, then the director.
    void Frame(float seconds = 0.04f)
    {
        // Only the system clock moves by `seconds`. The frame time is separate and stays at what
        // the test put in services.frameTime, which matters for the hold, as that counts frame
        // time.
        services.systemSeconds += seconds;
        // The director steps last, so checks made after a frame read the camera as the director
        // left it.
        CameraManager::GetSingleton()->Update();
        director.Update();
    }

    CameraDirector director;
    // A field of view of 0 means the scene camera has none of its own, and the director then uses
    // 45 degrees.
    SceneCamera scene{EVec3(20.0f, 10.0f, 6.0f), EVec3(10.0f, 10.0f, 0.0f), 0.0f};
    int filtersBefore = 0;
};

TEST_F(Director, ACutTakesTheSceneCamerasShotAndFieldOfView)
{
    struct Case
    {
        const char* name;
        bool hasScene;
        float fov; // radians on the scene camera
        int state; // after the command
        float shotFovDegrees;
    };
    // Without a scene camera the command leaves the director idle with a shot of 50 degrees. A
    // scene camera of no field of view gives 45, and any other value is taken as it is.
    for (const Case c : {Case{"no scene camera", false, 0.0f, ICameraDirector::kIdle, 50.0f},
                         Case{"a scene camera of no field of view", true, 0.0f, ICameraDirector::kCut, 45.0f},
                         Case{"a scene camera of 30 degrees", true, 30.0f * kDegToRad, ICameraDirector::kCut, 30.0f}})
    {
        SCOPED_TRACE(c.name);
        director.Reset();
        director.RegisterCurrentCamera(&camera, false);
        SceneCamera shot{EVec3(20.0f, 10.0f, 6.0f), EVec3(10.0f, 10.0f, 0.0f), c.fov};
        director.SetCameraCut(c.hasScene ? &shot : nullptr);
        EXPECT_EQ(director.GetState(), c.state);
        EXPECT_NEAR(director.GetShotFov(), c.shotFovDegrees * kDegToRad, 1e-5f);
        if (!c.hasScene)
        {
            EXPECT_EQ(director.GetShot().GetRow(3).x, 0.0f);
            // There is no shot to drive to, so the checks on filter, lock and pose below don't
            // apply.
            continue;
        }
        // The pad filter is added by the command itself, before any frame has run.
        EXPECT_EQ(pad.GetFilterCount(), filtersBefore + 1);
        Frame();
        EXPECT_EQ(director.GetState(), ICameraDirector::kLocked);
        EXPECT_TRUE(director.IsInControl());
        // The first frame turns the cut into a lock. The second runs the camera's own update under
        // that lock, and the eye must still be on the scene camera afterwards.
        Frame();
        EXPECT_NEAR(camera.GetEye().x, 20.0f, 1e-3f);
        EXPECT_NEAR(camera.GetEye().z, 6.0f, 1e-3f);
        EXPECT_NEAR(camera.GetFov(), c.shotFovDegrees, 0.01f);
    }
}

TEST_F(Director, ACutWithoutASceneCameraKeepsTheState)
{
    director.RegisterCurrentCamera(&camera, false);
    director.SetCameraCut(&scene);
    Frame();
    ASSERT_EQ(director.GetState(), ICameraDirector::kLocked);
    // A null cut is not a complete no-op: the lock stays, but the shot's field of view goes from
    // the scene's 45 degrees to 50.
    director.SetCameraCut(nullptr);
    EXPECT_EQ(director.GetState(), ICameraDirector::kLocked);
    EXPECT_NEAR(director.GetShotFov(), 50.0f * kDegToRad, 1e-5f);
}

TEST_F(Director, TheReleaseGivesTheCameraBackAsItWas)
{
    // Any setting other than -1 will do here, so that the release putting it back to -1 can be
    // seen.
    camera.SetActiveNoiseSetting(0);
    director.RegisterCurrentCamera(&camera, false);
    // Closer near planes while it drives.
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMinZoom, 0.5f);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMaxZoom, 0.6f);
    director.SetCameraCut(&scene);
    Frame();
    // The director drives the field of view through the shared tuning, so the zoom limits
    // themselves change and must be put back by the release.
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_fovMinZoom, 45.0f);
    EXPECT_TRUE(director.ReleaseToGameCamera());
    // Freshly constructed parameters are the right reference because the fixture's set-up gives
    // the shared tuning these same values.
    const TavsCameraParameters defaults;
    EXPECT_EQ(director.GetState(), ICameraDirector::kIdle);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_fovMinZoom, defaults.m_fovMinZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_fovMaxZoom, defaults.m_fovMaxZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMinZoom, defaults.m_nearPlaneMinZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMaxZoom, defaults.m_nearPlaneMaxZoom);
    EXPECT_EQ(camera.GetActiveNoiseSetting(), -1);
    EXPECT_FLOAT_EQ(camera.GetZoom(), ETavsCam::s_params.GetMinZoom());
    EXPECT_EQ(pad.GetFilterCount(), filtersBefore);
    // The release also lets go of the camera, so it has to be registered again before the director
    // can drive it.
    EXPECT_EQ(director.GetCamera(), nullptr);
}

TEST_F(Director, AnEasingByTimeEndsOnTimePivotingOnTheGroundPlane)
{
    director.RegisterCurrentCamera(&camera, false);
    EVec3 startEye;
    EVec3 startTarget;
    EVec3 up;
    camera.GetPos(startEye, startTarget, up);
    // By time, the second argument is the duration in seconds; by speed, as in the next test, it
    // is a speed from which the duration follows.
    director.SetCameraInterp(&scene, 2.0f, ICameraDirector::CamDirInterpByTime);
    EXPECT_EQ(director.GetState(), ICameraDirector::kEasingToShot);
    EXPECT_FLOAT_EQ(director.GetInterpDuration(), 2.0f);
    EXPECT_FLOAT_EQ(director.GetPivotHeight(), 0.5f);
    // Where a pose's view meets z = 0.5.
    auto pivot = [](const EVec3& eye, const EVec3& target) {
        EVec3 view = target - eye;
        view.Normalize();
        // Follows the view ray from the eye until z is 0.5, which needs a view that isn't level.
        // For the scene camera, z falls from 6 to 0.5 while falling 6 for every 10 in x, so the
        // pivot lies at x = 20 - 5.5 * 10 / 6, about 10.83.
        return eye + view * ((0.5f - eye.z) / view.z);
    };
    const EVec3 startPivot = pivot(startEye, startTarget);
    const EVec3 shotPivot = pivot(EVec3(20.0f, 10.0f, 6.0f), EVec3(10.0f, 10.0f, 0.0f));
    // Three frames of 0.5 s out of 2 s put the pivot at 0.25, 0.5 and 0.75 of its way in a
    // straight line at constant speed. It is the pivot that moves linearly, so the eye is not
    // compared.
    for (int i = 1; i <= 3; ++i)
    {
        Frame(0.5f);
        EXPECT_EQ(director.GetState(), ICameraDirector::kEasingToShot) << i;
        EVec3 eye;
        EVec3 target;
        camera.GetPos(eye, target, up);
        const EVec3 at = pivot(eye, target);
        const float t = 0.25f * static_cast<float>(i);
        const EVec3 want = startPivot + (shotPivot - startPivot) * t;
        // Height needs no check, since the helper puts every pivot at z = 0.5.
        EXPECT_NEAR(at.x, want.x, 1e-2f) << i;
        EXPECT_NEAR(at.y, want.y, 1e-2f) << i;
    }
    // The fourth frame reaches 2 s: the state locks and the camera stands on the shot within that
    // same frame.
    Frame(0.5f);
    EXPECT_EQ(director.GetState(), ICameraDirector::kLocked);
    EXPECT_NEAR(camera.GetEye().x, 20.0f, 1e-3f);
    EXPECT_NEAR(camera.GetEye().z, 6.0f, 1e-3f);
}

TEST_F(Director, AnEasingOfNoSpeedLandsAtOnce)
{
    // Zero and negative speeds can't give a travel time, so both must yield a duration of 0 and
    // lock after one frame.
    for (float speed : {0.0f, -1.0f})
    {
        director.Reset();
        director.RegisterCurrentCamera(&camera, false);
        director.SetCameraInterp(&scene, speed, ICameraDirector::CamDirInterpBySpeed);
        EXPECT_EQ(director.GetInterpDuration(), 0.0f);
        Frame();
        EXPECT_EQ(director.GetState(), ICameraDirector::kLocked) << speed;
        EXPECT_NEAR(camera.GetEye().x, 20.0f, 1e-3f);
    }
}

TEST_F(Director, AStickMovedWhileTheCancelIsArmedEasesBackAndLocksOutCommands)
{
    director.RegisterCurrentCamera(&camera, false);
    director.CancelEnable();
    director.SetCameraCut(&scene);
    // A centred stick comes first, so that the frame which locks the shot sees no movement.
    Stick(0, 0.0f, 0.0f);
    Frame();
    ASSERT_EQ(director.GetState(), ICameraDirector::kLocked);
    // A small move does nothing.
    Stick(0, 0.1f, 0.0f);
    Frame();
    EXPECT_EQ(director.GetState(), ICameraDirector::kLocked);
    // The threshold lies somewhere between the 0.1 that was ignored and this 0.4.
    Stick(0, 0.4f, 0.0f);
    Frame();
    EXPECT_EQ(director.GetState(), ICameraDirector::kEasingBackAfterCancel);
    EXPECT_TRUE(director.IsCancelTriggered());
    EXPECT_TRUE(director.IsInterpolating());
    // Every command is ignored while the cancel is triggered.
    director.SetCameraCut(&scene);
    // The release reports its refusal by returning false, whereas the ignored cut and hold show
    // only in the unchanged state.
    EXPECT_FALSE(director.ReleaseToGameCamera());
    director.SetHoldState(3.0f);
    EXPECT_EQ(director.GetState(), ICameraDirector::kEasingBackAfterCancel);
    Frame();
    EXPECT_EQ(camera.GetActiveNoiseSetting(), 0);
    // At 0.1 s a frame the loop gives the easing 20 s, so one that never ends fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 200 && director.GetState() != ICameraDirector::kIdle; ++i)
        Frame(0.1f);
    EXPECT_EQ(director.GetState(), ICameraDirector::kIdle);
    // Reaching idle does not clear the cancel: the cut is still ignored. Commands are taken again
    // only after the cancel is disabled and the camera registered anew.
    director.SetCameraCut(&scene);
    EXPECT_EQ(director.GetState(), ICameraDirector::kIdle);
    director.CancelDisable();
    director.RegisterCurrentCamera(&camera, false);
    director.SetCameraCut(&scene);
    EXPECT_EQ(director.GetState(), ICameraDirector::kCut);
}

TEST_F(Director, AHoldCountsFrameTimeCappedAtAFifteenth)
{
    director.RegisterCurrentCamera(&camera, false);
    director.SetCameraCut(&scene);
    Frame();
    director.SetHoldState(1.0f);
    // A frame of 0.1 s is longer than the cap of 1/15 s, about 0.067. Uncapped, the hold would be
    // over in about 10 frames; capped, 15 steps come to about 1 s and it ends in the sixteenth.
    services.frameTime = 0.1f;
    int frames = 0;
    // The limit of 100 frames keeps a hold that never runs out from looping forever.
    while (director.GetState() == ICameraDirector::kHold && frames < 100)
    {
        Frame(0.1f);
        ++frames;
    }
    // 1 s at 1/15 s a frame, not 0.1 s.
    EXPECT_EQ(frames, 16);
    // A hold that runs out gives up control by itself, without a release.
    EXPECT_EQ(director.GetState(), ICameraDirector::kIdle);
}

// Stands in for the render context and keeps the corners and colour of each rectangle in drawing
// order, so a draw can be checked without a screen.
class RecordingRC : public ERC
{
public:
    void Rect(const EVec2& p0, const EVec2& p1, const EVec2&, const EVec2&, const EVec4& colour, float) override
    {
        rects.push_back({p0, p1, colour});
    }
    struct Drawn
    {
        EVec2 from;
        EVec2 to;
        EVec4 colour;
    };
    std::vector<Drawn> rects;
};

TEST_F(Director, TheLetterboxIsTwoBlackBars)
{
    RecordingRC rc;
    director.Draw(&rc);
    EXPECT_TRUE(rc.rects.empty());
    director.LetterBox(true);
    director.Draw(&rc);
    ASSERT_EQ(rc.rects.size(), 2u);
    // Corners are fractions of the screen: the top bar covers 0 to 0.2 of the height and the
    // bottom one 0.8 to 1, leaving the middle 60 percent free.
    const float want[2][4] = {{0.0f, 0.0f, 1.0f, 0.2f}, {0.0f, 0.8f, 1.0f, 1.0f}};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(rc.rects[i].from.x, want[i][0]);
        EXPECT_FLOAT_EQ(rc.rects[i].from.y, want[i][1]);
        EXPECT_FLOAT_EQ(rc.rects[i].to.x, want[i][2]);
        EXPECT_FLOAT_EQ(rc.rects[i].to.y, want[i][3]);
        EXPECT_EQ(rc.rects[i].colour.x, 0.0f);
        // Full alpha makes the bars hide the picture rather than dim it.
        EXPECT_EQ(rc.rects[i].colour.w, 1.0f);
    }
}

TEST_F(Director, TheManagerMakesTheDirectorCurrentAndKeepsTheRotation)
{
    SetCameraDirector(nullptr);
    camera.SetRotAng(123.0f);
    CameraManager::GetSingleton()->Update();
    // Compared with the camera's angle after the update, not with 123, so the check holds even if
    // the update changes the angle.
    EXPECT_NEAR(CameraManager::GetSingleton()->GetCameraRotation(), camera.GetRotAng(), 1e-4f);
    EXPECT_EQ(GetInstalledCameraDirector(), nullptr);
    SetCameraDirector(&director);
}

TEST_F(Director, TheDirectorOwnsTheFrameEffects)
{
    FrameEffectsManager* effects = director.GetFrameEffectsManager();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(effects->GetMotionBlur(), nullptr);
    director.MotionBlurOn();
    EXPECT_TRUE(effects->GetMotionBlur()->IsEffectRunning());
    EXPECT_FLOAT_EQ(effects->GetMotionBlur()->GetTarget().previousFrameBlendAmount, 0.5f);
    director.MotionBlurOff();
    // Switching off sets a fade-out time, so the blur is meant to fade over 0.3 s.
    EXPECT_FLOAT_EQ(effects->GetMotionBlur()->GetFadeOutTime(), 0.3f);
}

// While it drives, the director hides the left stick from the filters below
// its priority of 100; one of higher priority still sees it.
TEST_F(Director, TheLeftStickIsMaskedWhileTheDirectorDrives)
{
    // Priorities 99 and 101 lie on either side of the director's 100, and the two filters claim
    // different bits, so a mask tells which filter hid what.
    const std::uint32_t below = pad.AddFilter(0x1, "below", 99);
    const std::uint32_t above = pad.AddFilter(0x2, "above", 101);
    director.RegisterCurrentCamera(&camera, false);
    // An id of 0 means no filter: registering a camera alone must not hide the stick, only a
    // command does.
    ASSERT_EQ(director.GetFilterId(), 0u);
    director.SetCameraCut(&scene);
    const std::uint32_t id = director.GetFilterId();
    ASSERT_NE(id, 0u);
    // A filter's mask is what the filters above it hide from it.
    EXPECT_EQ(pad.GetFilterMask(below), 0x000F0000u | 0x2u);
    // The director's own filter loses only 0x2 to the one above it; the 0x1 claimed below doesn't
    // reach up. The lower filter loses both, 0x000F0002.
    EXPECT_EQ(pad.GetFilterMask(id), 0x2u);
    // A second command keeps the one filter.
    director.SetCameraCut(&scene);
    EXPECT_EQ(director.GetFilterId(), id);
    // The three are the two added here and a single one for the director, despite its two
    // commands.
    EXPECT_EQ(pad.GetFilterCount(), filtersBefore + 3);
    EXPECT_TRUE(director.ReleaseToGameCamera());
    EXPECT_EQ(director.GetFilterId(), 0u);
    // A negative index means the pad no longer knows the filter.
    EXPECT_LT(pad.GetFilterIndex(id), 0);
    EXPECT_EQ(pad.GetFilterMask(below), 0x2u);
    pad.RemoveFilter(below);
    pad.RemoveFilter(above);
}

} // namespace
