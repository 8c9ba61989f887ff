// The game's player camera while a house is shown: the camera calls of the
// simulation reach it, and leaving the house puts it away.
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/ELiveMode.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/services/Player.h"
#include "simulation/world/services/VehicleServices.h"

#include <gtest/gtest.h>

namespace
{

// Live mode's two camera steps of a frame, in its order.
void CameraSteps(float seconds)
{
    GamePlayer::UpdateDirector(seconds);
    GamePlayer::UpdateCameraManager(seconds);
}

TEST(GamePlayer, TheHousesCameraAnswersTheSimulationUntilTheHouseIsLeft)
{
    EXPECT_EQ(_globals.GetCam(), nullptr);
    GamePlayer::Get().Reset(0);
    GamePlayer::InstallServices(1);
    // As live mode's start resets it once the house is in.
    _globals.GetCam()->Reset();
    ETavsCam* camera = _globals.GetCam();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(GetCameraServices().GetPlayerCamera(), camera);
    // The fly-in is live mode's, at its intro's end; it ends at once without
    // a selected person.
    EXPECT_FALSE(camera->IsInInitStartupCam());
    camera->InitStartupCam();
    EXPECT_TRUE(camera->IsInInitStartupCam());
    EXPECT_EQ(camera->GetMode(), ETavsCam::TavSwitch);
    CameraSteps(0.033f);
    EXPECT_EQ(camera->GetMode(), ETavsCam::DirectControl);
    // Live mode is started once its start has run, not when the camera
    // comes.
    EXPECT_FALSE(GetCameraServices().IsLiveModeStarted());
    {
        ELiveMode live;
        live.SetInitialized(true);
        EXPECT_TRUE(GetCameraServices().IsLiveModeStarted());
    }
    EXPECT_FALSE(GetCameraServices().IsLiveModeStarted());

    GetVehicleServices().SetCameraTarget(EVec3(12.0f, 7.0f, 0.5f));
    EXPECT_EQ(camera->GetTarget(), EVec3(12.0f, 7.0f, 0.5f)) << "a car's camera target is the camera's";
    GetPersonShellServices().CenterCameraOnSelected();
    EXPECT_EQ(camera->GetTarget(), EVec3(12.0f, 7.0f, 0.5f)) << "nobody selected: nothing to centre on";

    CameraSteps(0.033f);
    EXPECT_TRUE(camera->GetEasingStarted()) << "the frame updates the camera";

    GamePlayer::RemoveServices();
    EXPECT_EQ(_globals.GetCam(), nullptr);
    EXPECT_EQ(GetCameraServices().GetPlayerCamera(), nullptr);
    EXPECT_FALSE(GetCameraServices().IsLiveModeStarted());
    CameraSteps(0.033f);
}

} // namespace

namespace
{

TEST(GamePlayer, TheDirectorTakesTheCallsOfTheSimulationAndTheFrame)
{
    _globals.SetDefaults();
    GamePlayer::InstallDirector();
    CameraDirector* director = _globals.GetCameraDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(GetInstalledCameraDirector(), director);
    EXPECT_NE(GetCameraDirector().GetFrameEffectsManager(), nullptr) << "the director owns the frame effects";
    GamePlayer::Get().Reset(0);
    GamePlayer::InstallServices(1);
    // As live mode's start resets it once the house is in.
    _globals.GetCam()->Reset();
    ETavsCam* camera = _globals.GetCam();
    ASSERT_NE(camera, nullptr);
    // Live mode flies the camera in as its intro ends.
    camera->InitStartupCam();

    GetPersonShellServices().LetterBox(true);
    EXPECT_TRUE(director->GetLetterBox());
    GetPersonShellServices().LetterBox(false);
    EXPECT_FALSE(director->GetLetterBox());

    // After the fly-in a game minute passes before another transition.
    CameraSteps(0.033f);
    GetVehicleServices().InitTransportation();
    EXPECT_EQ(camera->GetMode(), ETavsCam::DirectControl);
    camera->Reset();
    GetVehicleServices().InitTransportation();
    EXPECT_EQ(camera->GetMode(), ETavsCam::Transport);
    GetVehicleServices().SignalTavSwitchingCue();
    EXPECT_TRUE(camera->GetTavSwitchingCue());

    // A shot taken through the trees' interface is moved on by the frame.
    director->RegisterCurrentCamera(camera, false);
    director->SetCameraInterp(nullptr, 0.0f, ICameraDirector::CamDirInterpBySpeed);
    EXPECT_EQ(director->GetState(), ICameraDirector::kEasingToShot);
    CameraSteps(0.033f);
    EXPECT_EQ(director->GetState(), ICameraDirector::kLocked);

    // The next live-mode start resets the director; the camera goes.
    GamePlayer::RemoveServices();
    EXPECT_EQ(_globals.GetCam(), nullptr);
    GamePlayer::RemoveDirector();
    EXPECT_EQ(GetInstalledCameraDirector(), nullptr);
    _globals.Reset();
    EXPECT_EQ(_globals.GetCameraDirector(), nullptr);
}

} // namespace
