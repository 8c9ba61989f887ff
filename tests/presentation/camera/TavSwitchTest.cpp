// The camera's transitions (tav switch, start-up, vehicle), the lock after
// them, the social camera and the shake, against a scripted world.
#include "tests/presentation/camera/CameraFixture.h"

#include <cmath>
#include <set>

namespace
{

class Transitions : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        services.frameTime = 0.04f;
        SelectTav(EVec3(10.0f, 10.0f, 0.0f));
        camera.Reset();
        camera.Update();
    }

    // Frames until the transition is over (or a bound), noting the states
    // it went through.
    std::set<int> RunToEnd(int bound = 5000)
    {
        std::set<int> seen;
        for (int i = 0; i < bound && camera.GetSwitchState() != 0; ++i)
        {
            seen.insert(camera.GetSwitchState());
            camera.Update();
        }
        return seen;
    }
};

TEST_F(Transitions, ANearSwitchRecentresAtOnceAndANearerOneFliesUnderOnePause)
{
    struct Case
    {
        float distance;
        bool flies;
    };
    for (const Case c : {Case{20.0f, false}, Case{40.0f, true}})
    {
        SCOPED_TRACE(c.distance);
        services.pausesTaken = services.pausesReleased = 0;
        services.gameSeconds += 1000;
        const float x = camera.GetTarget().x + c.distance;
        SelectTav(EVec3(x, camera.GetTarget().y, 0.0f));
        camera.SwitchPerson();
        if (!c.flies)
        {
            EXPECT_EQ(services.pausesTaken, 0);
            EXPECT_EQ(camera.GetSwitchState(), 0);
            EXPECT_NEAR(camera.GetTarget().x, x, 0.01f);
            EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
            // Recentred: a switch is refused for a game minute.
            EXPECT_TRUE(camera.IsTavSwitchingInProgress());
            services.gameSeconds += 60;
            EXPECT_FALSE(camera.IsTavSwitchingInProgress());
            continue;
        }
        EXPECT_EQ(services.pausesTaken, 1);
        EXPECT_EQ(services.pauses, 1);
        EXPECT_EQ(camera.GetMode(), ETavsCam::TavSwitch);
        EXPECT_FLOAT_EQ(camera.GetZoom(), 50.0f);
        const std::set<int> seen = RunToEnd();
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
        EXPECT_EQ(camera.GetSwitchState(), 0);
        EXPECT_EQ(services.pausesTaken, 1);
        EXPECT_EQ(services.pausesReleased, 1);
        EXPECT_EQ(services.pauses, 0);
        EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
        EXPECT_NEAR(camera.GetActualLookAt().x, x, 1.0f);
        // The transition's tuning is the default again.
        EXPECT_FLOAT_EQ(ETavsCam::s_params.m_maxZoom, TavsCameraParameters().m_maxZoom);
        EXPECT_FLOAT_EQ(ETavsCam::s_params.m_lookAtSpringMass, TavsCameraParameters().m_lookAtSpringMass);
        // A switch is refused for 60 game seconds after the finish.
        EXPECT_TRUE(camera.IsTavSwitchingInProgress());
        services.gameSeconds += 59;
        EXPECT_TRUE(camera.IsTavSwitchingInProgress());
        camera.SetMode(ETavsCam::TownView);
        EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
        services.gameSeconds += 1;
        EXPECT_FALSE(camera.IsTavSwitchingInProgress());
    }
}

TEST_F(Transitions, TheStartupCameraFliesInFromHighAboveAndReleasesNothing)
{
    camera.InitStartupCam();
    EXPECT_TRUE(camera.IsInInitStartupCam());
    EXPECT_EQ(camera.GetMode(), ETavsCam::TavSwitch);
    // It starts at (642, 511, 120) looking at the tav: that far away, from
    // that side.
    const EVec3 from = EVec3(642.0f, 511.0f, 120.0f) - services.tav->position;
    EXPECT_NEAR(camera.GetActualParams().m_zoom, std::sqrt(from * from), 1e-2f);
    EXPECT_NEAR(camera.GetActualParams().m_rotation,
                ETavsCam::CalcZAxisTheta(services.tav->position - EVec3(642.0f, 511.0f, 120.0f)) * 180.0f / 3.14159265f,
                1e-2f);
    EXPECT_FALSE(services.GetInputManager()->IsEnabled());
    RunToEnd();
    EXPECT_EQ(camera.GetSwitchState(), 0);
    EXPECT_FALSE(camera.IsInInitStartupCam());
    EXPECT_TRUE(services.GetInputManager()->IsEnabled());
    EXPECT_EQ(services.pausesTaken, 0);
    EXPECT_EQ(services.pausesReleased, 0);
}

TEST_F(Transitions, AFinishLeavesAPauseItDidNotTake)
{
    // The pause menu holds a pause; a start-up camera whose flag a reset
    // cleared finishes on its next frame.
    services.simulator = true;
    services.pauses = 1;
    camera.InitStartupCam();
    camera.Reset();
    EXPECT_FALSE(camera.IsInInitStartupCam());
    camera.Update();
    EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
    EXPECT_EQ(services.pauses, 1);
    EXPECT_EQ(services.pausesReleased, 0);
}

TEST_F(Transitions, AResetDuringAFlyingSwitchGivesItsPauseBack)
{
    SelectTav(EVec3(60.0f, 10.0f, 0.0f));
    camera.SwitchPerson();
    ASSERT_EQ(services.pauses, 1);
    camera.Reset();
    EXPECT_EQ(services.pauses, 0);
    EXPECT_FALSE(camera.HoldsSwitchPause());
}

TEST_F(Transitions, TheVehicleCameraWaitsForTheCueAndTheTeleport)
{
    // Someone else (the pause menu) holds a pause all along.
    services.pauses = 1;
    const EVec3 before = camera.GetTarget();
    camera.InitTransportation();
    EXPECT_EQ(camera.GetMode(), ETavsCam::Transport);
    // The passenger rides off; the look-at stays where it was.
    SelectTav(EVec3(40.0f, 30.0f, 0.0f));
    for (int i = 0; i < 400; ++i)
        camera.Update();
    EXPECT_EQ(camera.GetSwitchState(), 2);
    EXPECT_NEAR(camera.GetTarget().x, before.x, 1e-4f);
    EXPECT_NEAR(camera.GetTarget().y, before.y, 1e-4f);
    // The cue with a teleport pending keeps it waiting.
    services.teleportPending = true;
    camera.SignalTavSwitchingCue();
    for (int i = 0; i < 10; ++i)
        camera.Update();
    EXPECT_EQ(camera.GetSwitchState(), 2);
    services.teleportPending = false;
    camera.Update();
    EXPECT_EQ(camera.GetSwitchState(), 3);
    EXPECT_NEAR(camera.GetTarget().x, 40.0f, 1e-4f);
    RunToEnd();
    EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
    // It ends with the pause count it began with.
    EXPECT_EQ(services.pauses, 1);
    EXPECT_EQ(services.pausesTaken, 0);
    EXPECT_EQ(services.pausesReleased, 0);
}

TEST_F(Transitions, LosingTheTavEndsATransitionAtOnce)
{
    SelectTav(EVec3(60.0f, 10.0f, 0.0f));
    camera.SwitchPerson();
    services.tav.reset();
    camera.Update();
    EXPECT_EQ(camera.GetSwitchState(), 0);
    EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
    EXPECT_EQ(services.pauses, 0);
}

TEST_F(Transitions, TheSocialCameraHoldsWhileTheTavTurnsAndStepsWhenItStands)
{
    CameraTav& tav = *services.tav;
    tav.inSocialMode = true;
    tav.facing = 0.0f;
    camera.Update();
    ASSERT_EQ(camera.GetMode(), ETavsCam::Social);
    // Turning on the spot: the rotation is held.
    const float held = camera.GetRotAng();
    for (int i = 0; i < 5; ++i)
    {
        services.tav->facing += 0.1f;
        camera.Update();
        EXPECT_FLOAT_EQ(camera.GetRotAng(), held);
    }
    // Standing still: 2.5-degree steps until the view meets its side at 60
    // degrees.
    float last = camera.GetRotAng();
    int steps = 0;
    for (int i = 0; i < 200; ++i)
    {
        camera.Update();
        float step = std::fabs(camera.GetRotAng() - last);
        if (step > 180.0f)
            step = 360.0f - step;
        if (step == 0.0f)
            break;
        EXPECT_NEAR(step, 2.5f, 1e-3f);
        last = camera.GetRotAng();
        ++steps;
    }
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 200);
    EXPECT_FLOAT_EQ(camera.GetZoom(), ETavsCam::s_params.GetMinZoom());
}

TEST_F(Transitions, TheSocialCameraTurnsTowardItsAngle)
{
    struct Case
    {
        float rotation;
        float facing;
        int direction;
    };
    // x = rotation - 180 - facing, wrapped: below 180 turns +1 up to the
    // angle (60); above, +1 while 360 - x reaches it.
    for (const Case c : {Case{180.0f, 0.0f, 1}, Case{240.0f, 0.0f, 1}, Case{241.0f, 0.0f, -1}, Case{300.0f, 0.0f, -1},
                         Case{0.0f, 0.0f, 1}, Case{150.0f, 0.0f, -1}, Case{120.0f, 0.0f, 1}, Case{10.0f, 100.0f, -1},
                         Case{90.0f, 270.0f, 1}})
        EXPECT_EQ(camera.getCameraDirection(c.rotation, c.facing), c.direction) << c.rotation << " " << c.facing;
}

class Shake : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        services.frameTime = 0.04f;
        SelectTav(EVec3(10.0f, 10.0f, 0.0f));
        camera.Reset();
    }
};

TEST_F(Shake, APrimarySettingStaysUntilSomethingSelectsNone)
{
    camera.Update();
    const int own = camera.GetActiveNoiseSetting();
    EXPECT_TRUE(own == 5 || own == 6) << own;
    camera.SetActiveNoiseSetting(0);
    EXPECT_EQ(camera.GetActiveNoiseSetting(), 0);
    for (int cameras : {4, 5, 6})
    {
        camera.SetActiveNoiseSetting(cameras);
        EXPECT_EQ(camera.GetActiveNoiseSetting(), 0) << cameras;
    }
    // Another primary setting, of the same priority, does replace it.
    camera.SetActiveNoiseSetting(2);
    EXPECT_EQ(camera.GetActiveNoiseSetting(), 2);
    camera.SetActiveNoiseSetting(0);
    services.tav->objectData17 = 1;
    services.tav->routing = true;
    for (int i = 0; i < 3; ++i)
    {
        camera.Update();
        EXPECT_EQ(camera.GetActiveNoiseSetting(), 0);
    }
    camera.SetActiveNoiseSetting(-1);
    camera.Update();
    EXPECT_EQ(camera.GetActiveNoiseSetting(), 4);
}

TEST_F(Shake, AuthorModeHasNoShake)
{
    services.authorMode = true;
    for (int setting : {0, 3, 4, 6})
    {
        camera.SetActiveNoiseSetting(setting);
        EXPECT_EQ(camera.GetActiveNoiseSetting(), -1) << setting;
    }
    camera.Update();
    EXPECT_EQ(camera.GetActiveNoiseSetting(), -1);
}

TEST_F(Shake, TheShippedTuningLeavesTheEyeWhereItIs)
{
    const EVec3 eye(1.0f, 2.0f, 3.0f);
    for (int setting = 0; setting < 7; ++setting)
    {
        camera.SetActiveNoiseSetting(-1);
        camera.SetActiveNoiseSetting(setting);
        for (int i = 0; i < 50; ++i)
        {
            const EVec3 shaken = camera.ApplyNoise(eye, EVec3(), EVec3(0.0f, 0.0f, 1.0f));
            ASSERT_EQ(shaken.x, eye.x);
            ASSERT_EQ(shaken.y, eye.y);
            ASSERT_EQ(shaken.z, eye.z);
        }
    }
}

TEST_F(Shake, ATunedAmplitudeWandersWithinItAndRestartsWhilePaused)
{
    ETavsCam::s_params.m_noiseAmplitude[0] = EVec4(0.2f, 0.1f, 0.05f, 0.5f);
    camera.SetActiveNoiseSetting(0);
    const EVec3 eye(5.0f, 5.0f, 5.0f);
    float reach = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        const EVec3 offset = camera.ApplyNoise(eye, EVec3(), EVec3(0.0f, 0.0f, 1.0f)) - eye;
        // The wander turns toward each goal, so it may swing a little past
        // the straight line between two of them.
        EXPECT_LE(std::fabs(offset.x), 0.2f * 1.1f) << i;
        EXPECT_LE(std::fabs(offset.y), 0.1f * 1.1f) << i;
        EXPECT_LE(std::fabs(offset.z), 0.05f * 1.1f) << i;
        reach = std::max(reach, std::fabs(offset.x));
    }
    EXPECT_GT(reach, 0.05f);
    // Paused: the eye stays and the wander starts again from nothing.
    services.simulator = true;
    services.pauses = 1;
    const EVec3 shaken = camera.ApplyNoise(eye, EVec3(), EVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(shaken.x, eye.x);
    EXPECT_EQ(camera.GetNoiseTime(), 0.0f);
    EXPECT_EQ(camera.GetNoiseBase().x, 0.0f);
}

TEST_F(Shake, AForcedSettingOverridesTheSelection)
{
    camera.SetActiveNoiseSetting(6);
    ETavsCam::s_params.m_noiseForced[2] = true;
    camera.ApplyNoise(EVec3(), EVec3(), EVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(camera.GetActiveNoiseSetting(), 2);
}

TEST_F(Transitions, ATransitionWhoseModeIsRefusedDoesNotStart)
{
    // The lock after a recentring switch refuses the vehicle camera's mode:
    // a transition started anyway would never be stepped.
    SelectTav(EVec3(camera.GetTarget().x + 5.0f, camera.GetTarget().y, 0.0f));
    camera.SwitchPerson();
    ASSERT_TRUE(camera.IsTavSwitchingInProgress());
    camera.InitTransportation();
    camera.InitStartupCam();
    EXPECT_EQ(camera.GetSwitchState(), 0);
    EXPECT_EQ(camera.GetMode(), ETavsCam::DirectControl);
    EXPECT_FALSE(camera.IsInInitStartupCam());
    services.gameSeconds += 60;
    EXPECT_FALSE(camera.IsTavSwitchingInProgress());
}

} // namespace
