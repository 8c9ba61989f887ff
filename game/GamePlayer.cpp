#include "game/GamePlayer.h"

#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/Player.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/world/services/VehicleServices.h"

namespace GamePlayer
{

namespace
{

Player gPlayer;
bool gEntered = false;

// The camera's world as the game has it: the game data's camera and the
// frame's time.
class GameCameraServices : public CameraServices
{
public:
    float GetFrameTime() override { return frameTime; }
    ETavsCam* GetPlayerCamera() override { return gEntered ? gPlayer.GetCamera() : nullptr; }

    float frameTime = 0.0f;
};

GameCameraServices gServices;

// What the simulation asks of the camera.
class GamePersonShell : public PersonShellServices
{
public:
    void CenterCameraOnSelected() override
    {
        if (ETavsCam* camera = GetCamera())
            camera->CenterOnSelectedTav();
    }
};

class GameVehicleServices : public VehicleServices
{
public:
    void SetCameraTarget(const EVec3& target) override
    {
        if (ETavsCam* camera = GetCamera())
            camera->SetTarget(target);
    }
};

GamePersonShell gShell;
GameVehicleServices gVehicles;

} // namespace

Player& Get()
{
    return gPlayer;
}

ETavsCam* GetCamera()
{
    return gEntered ? gPlayer.GetCamera() : nullptr;
}

void Enter(int familyNumber)
{
    SetCameraServices(&gServices);
    SetPersonShellServices(&gShell);
    SetVehicleServices(&gVehicles);
    gServices.SetCurrentFamilyNumber(familyNumber);
    gServices.SetLiveModeStarted(false);
    gPlayer.Reset(0);
    gEntered = true;
    gPlayer.GetCamera()->Reset();
    gServices.SetLiveModeStarted(true);
}

void Frame(float seconds)
{
    if (!gEntered)
        return;
    gServices.frameTime = seconds;
    gPlayer.GetCamera()->Update();
}

void Leave()
{
    if (!gEntered)
        return;
    gEntered = false;
    gServices.SetLiveModeStarted(false);
    SetVehicleServices(nullptr);
    SetPersonShellServices(nullptr);
    SetCameraServices(nullptr);
}

} // namespace GamePlayer
