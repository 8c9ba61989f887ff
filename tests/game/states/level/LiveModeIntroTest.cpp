// Live mode's intro camera on a lot change, step by step against the
// globals' director: the scripted shot that is not there hands the camera
// back at once; the hold waits for the director; the timer ends the intro
// by releasing the director to the game's camera; and a load that is no lot
// change ends the intro in its first update.
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/ELiveMode.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/services/Player.h"

#include <gtest/gtest.h>

namespace
{

constexpr float kFrame = 1.0f / 30.0f;

// The director's state before the step.
enum class Director
{
    kIdle,
    kLocked,
    kHolding,
};

class LiveModeIntro : public testing::Test
{
protected:
    void SetUp() override
    {
        _globals.SetDefaults();
        GamePlayer::InstallDirector();
        _globals.SetTransitionType(Globs::kTransitionLot);
        _globals.SetIntroCameraRunning(false);
        _dt = kFrame;
        GamePlayer::Get().Reset(0);
        GamePlayer::InstallServices(1);
    }
    void TearDown() override
    {
        GamePlayer::RemoveServices();
        GamePlayer::RemoveDirector();
        _globals.SetIntroCameraRunning(false);
        _globals.SetTransitionType(0);
        _globals.Reset();
    }
    CameraDirector& TheDirector() { return *_globals.GetCameraDirector(); }
    void Put(Director state)
    {
        CameraDirector& director = TheDirector();
        director.Reset();
        if (state == Director::kLocked)
            director.SetLockState();
        else if (state == Director::kHolding)
            director.SetHoldState(0.0f);
    }

    ELiveMode live;
};

TEST_F(LiveModeIntro, EachStepWaitsForTheDirectorOrMovesOn)
{
    const struct
    {
        int step;
        Director director;
        float timer;
        int next;
        int directorAfter;
        bool running;
    } kCases[] = {
        // No scripted shot to start: back to no intro, the director reset.
        {2, Director::kLocked, 0.0f, 0, ICameraDirector::kIdle, false},
        // The hold starts once the director is free or locked...
        {3, Director::kIdle, 0.0f, 4, ICameraDirector::kHold, false},
        {3, Director::kLocked, 0.0f, 4, ICameraDirector::kHold, false},
        // ...and not while it holds a shot of its own.
        {3, Director::kHolding, 0.0f, 3, ICameraDirector::kHold, false},
        // The director took a shot: the intro plays it.
        {4, Director::kLocked, 5.0f, 6, ICameraDirector::kLocked, true},
        // Holding, the timer runs; at its end the camera goes back.
        {4, Director::kHolding, 5.0f, 4, ICameraDirector::kHold, false},
        {4, Director::kHolding, kFrame / 2, 5, ICameraDirector::kIdle, false},
        // The camera given back, the intro ends once the director is idle.
        {5, Director::kLocked, 0.0f, 5, ICameraDirector::kLocked, false},
        {5, Director::kIdle, 0.0f, 6, ICameraDirector::kIdle, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " director " << static_cast<int>(c.director));
        Put(c.director);
        _globals.SetIntroCameraRunning(false);
        live.SetCameraLocked(true);
        live.SetIntroStep(c.step);
        live.SetIntroTimer(c.timer);
        live.UpdateIntroCamera();
        EXPECT_EQ(live.GetIntroStep(), c.next);
        EXPECT_EQ(TheDirector().GetState(), c.directorAfter);
        EXPECT_EQ(_globals.IsIntroCameraRunning(), c.running);
        EXPECT_TRUE(TheDirector().IsEnabled());
    }
}

TEST_F(LiveModeIntro, TheHoldGivesTheIntroItsTenSecondsAndUnlocksOnlyWithoutAShot)
{
    Put(Director::kIdle);
    live.SetCameraLocked(true);
    live.SetIntroStep(3);
    live.UpdateIntroCamera();
    EXPECT_FLOAT_EQ(live.GetIntroTimer(), ELiveMode::kIntroSeconds);
    EXPECT_TRUE(live.IsCameraLocked());
    live.SetIntroStep(2);
    live.UpdateIntroCamera();
    EXPECT_FALSE(live.IsCameraLocked());
}

TEST_F(LiveModeIntro, ALoadThatIsNoLotChangeEndsTheIntroAtOnce)
{
    for (const int type : {Globs::kTransitionNewGame, Globs::kTransitionLaunchOrReturn})
    {
        _globals.SetTransitionType(type);
        live.TriggerIntroCamera(&TheDirector());
        EXPECT_TRUE(live.IsCameraLocked());
        live.UpdateIntroCamera();
        EXPECT_EQ(live.GetIntroStep(), 0) << type;
        EXPECT_FALSE(live.IsCameraLocked()) << type;
        EXPECT_EQ(TheDirector().GetState(), ICameraDirector::kIdle) << type;
    }
}

// The house's entry asks for the camera's fly-in; the intro's end gives it,
// and only while asked: it ends every frame of a load with no intro.
TEST_F(LiveModeIntro, TheIntrosEndFliesTheCameraInOnlyWhenAHouseWasEntered)
{
    for (const bool entering : {false, true})
    {
        GamePlayer::Get().Reset(0);
        GamePlayer::InstallServices(1);
        ETavsCam* camera = _globals.GetCam();
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->IsInInitStartupCam()) << entering;
        _globals.SetTransitionType(Globs::kTransitionNewGame);
        _globals.SetEnteringHouse(entering);
        live.UpdateIntroCamera();
        EXPECT_EQ(camera->IsInInitStartupCam(), entering) << entering;
        EXPECT_FALSE(_globals.IsEnteringHouse()) << entering;
        GamePlayer::RemoveServices();
    }
}

} // namespace
