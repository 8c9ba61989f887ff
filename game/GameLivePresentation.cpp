/*
 * Forwards live mode's per-frame steps to the house, overhead, player and frame code, holding no
 * state of its own. The camera and director steps do nothing until GamePlayer::InstallServices has
 * run, so a frame before that leaves both where they were.
 */
#include "game/GameLivePresentation.h"

#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/display/GameOverhead.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/EGameStateMan.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "render/window/E3DWindow.h"

void GameLivePresentation::InstallCamera()
{
    GamePlayer::InstallCamera();
}

void GameLivePresentation::UpdateHouse(float dt)
{
    GameHouse::Update(dt);
}

void GameLivePresentation::UpdateDirector(float dt)
{
    GamePlayer::UpdateDirector(dt);
}

void GameLivePresentation::UpdateRoomsAndSprites(float dt)
{
    GameOverhead::Frame(dt);
}

// Returns true when the eye differs after the update, by exact comparison with a copy taken before
// it; without a camera beforehand, a default EVec3 is compared instead.
bool GameLivePresentation::UpdateCameras(float dt)
{
    const ETavsCam* camera = CameraManager::GetSingleton()->GetCamera();
    const EVec3 before = camera ? camera->GetEye() : EVec3();
    GamePlayer::UpdateCameraManager(dt);
    // Asked again so that the answer concerns the camera the manager holds after its update.
    camera = CameraManager::GetSingleton()->GetCamera();
    return camera && camera->GetEye() != before;
}

void GameLivePresentation::CenterOnSelectedTav()
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->CenterOnSelectedTav();
}

void GameLivePresentation::DrawMain(ERC* rc)
{
    if (E3DWindow* window = GameFrame::GetViewWindow())
        GameFrame::Draw(rc, *window);
}

void GameLivePresentation::TakeSunColour()
{
    ERLevel* level = GameHouse::GetLevel();
    WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr;
    EIDirLight* sun = lighting ? lighting->GetSun() : nullptr;
    // Without a level, lighting or sun the background keeps its last colour.
    if (!sun)
        return;
    // Only the two colours are used below: a sun red of 1.0 and a cast red of 0.5 give 0.95.
    EVec3 direction;
    EVec3 position;
    EVec3 colour;
    float range = 0.0f;
    sun->LightingParameters(direction, range, position, colour);
    EVec3 ambient;
    EDirLight light;
    lighting->GetSunLight(ambient, light);
    // Mostly the sun's own colour, tinted by the light it casts.
    _globals.SetBackgroundColor(0.9f * colour.x + 0.1f * light.colour.x, 0.9f * colour.y + 0.1f * light.colour.y,
                                0.9f * colour.z + 0.1f * light.colour.z);
}

// The overhead's markers follow the selection only while live mode has them.
void GameLivePresentation::StartMarkers()
{
    GameOverhead::EnterLiveMode();
}

void GameLivePresentation::ShutdownMarkers()
{
    GameOverhead::LeaveLiveMode();
}

// mOwn is declared before mLive, so it is already built when its address is passed on.
EnteredLiveMode::EnteredLiveMode(GameLivePresentation* presentation) : mLive(presentation ? presentation : &mOwn)
{
    mLive.Init(kGameStateLive);
    mLive.SetInitialized(true);
    mLive.SetCameraLocked(false);
}
