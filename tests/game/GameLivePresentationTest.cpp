// Live mode's view of the game's displayed lot: before a house is entered
// it moves nothing; once entered, the house's camera is put back as the
// game's each frame, and the director's and the cameras' steps run apart.
#include "game/GameLivePresentation.h"
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/town/services/Player.h"

#include <gtest/gtest.h>

namespace
{

constexpr float kFrame = 0.033f;

class GameLivePresentationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        _globals.SetDefaults();
        GamePlayer::InstallDirector();
    }
    void TearDown() override
    {
        GamePlayer::RemoveServices();
        GamePlayer::RemoveDirector();
        _globals.Reset();
    }

    GameLivePresentation presentation;
};

TEST_F(GameLivePresentationTest, BeforeTheHouseIsEnteredNoCameraIsInstalledOrMoved)
{
    presentation.InstallCamera();
    EXPECT_EQ(_globals.GetCam(), nullptr);
    EXPECT_FALSE(presentation.UpdateCameras(kFrame));
    presentation.UpdateDirector(kFrame);
    presentation.CenterOnSelectedTav();
    presentation.DrawMain(nullptr);
}

TEST_F(GameLivePresentationTest, TheEnteredHousesCameraIsTheGamesAgainEachFrame)
{
    GamePlayer::Get().Reset(0);
    GamePlayer::InstallServices(1);
    // As live mode's start resets it once the house is in.
    _globals.GetCam()->Reset();
    ETavsCam* camera = _globals.GetCam();
    ASSERT_NE(camera, nullptr);
    // A scripted view took the camera away for a while.
    _globals.SetCam(nullptr);
    CameraManager::GetSingleton()->SetCamera(nullptr);
    CameraManager::GetSingleton()->SetDirector(nullptr);
    presentation.InstallCamera();
    EXPECT_EQ(_globals.GetCam(), camera);
    EXPECT_EQ(CameraManager::GetSingleton()->GetCamera(), camera);
    EXPECT_EQ(CameraManager::GetSingleton()->GetDirector(), _globals.GetCameraDirector());
}

TEST_F(GameLivePresentationTest, TheDirectorsStepMovesTheShotAndTheCamerasStepTheCamera)
{
    GamePlayer::Get().Reset(0);
    GamePlayer::InstallServices(1);
    // As live mode's start resets it once the house is in.
    _globals.GetCam()->Reset();
    ETavsCam* camera = _globals.GetCam();
    CameraDirector* director = _globals.GetCameraDirector();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(director, nullptr);
    // Live mode's start resets the director before the house comes in.
    director->Reset();
    // The fly-in (live mode's, as its intro ends) ends (nobody selected)
    // only at the cameras' step.
    camera->InitStartupCam();
    ASSERT_TRUE(camera->IsInInitStartupCam());
    presentation.UpdateDirector(kFrame);
    EXPECT_EQ(camera->GetMode(), ETavsCam::TavSwitch);
    presentation.UpdateCameras(kFrame);
    EXPECT_EQ(camera->GetMode(), ETavsCam::DirectControl);

    // A shot the trees took waits for the director's step.
    director->RegisterCurrentCamera(camera, false);
    director->SetCameraInterp(nullptr, 0.0f, ICameraDirector::CamDirInterpBySpeed);
    presentation.UpdateCameras(kFrame);
    EXPECT_EQ(director->GetState(), ICameraDirector::kEasingToShot);
    presentation.UpdateDirector(kFrame);
    EXPECT_EQ(director->GetState(), ICameraDirector::kLocked);
}

} // namespace
