#include "game/GamePlayer.h"

#include "game/GameOverhead.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/types/DisplayTypes.h"

#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/Player.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/world/services/VehicleServices.h"

#include <memory>

namespace GamePlayer
{

namespace
{

Player gPlayer;
bool gEntered = false;
std::unique_ptr<CameraDirector> gDirector;

// The camera's world as the game has it: the game data's camera, the
// frame's time and, in a run that keeps its own time, its clock.
class GameCameraServices : public CameraServices
{
public:
    float GetFrameTime() override { return frameTime; }
    ETavsCam* GetPlayerCamera() override { return gEntered ? gPlayer.GetCamera() : nullptr; }
    float GetSystemSeconds() override { return clock ? *clock : CameraServices::GetSystemSeconds(); }

    float frameTime = 0.0f;
    const float* clock = nullptr;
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
    void LetterBox(bool on) override
    {
        PersonShellServices::LetterBox(on);
        if (gDirector)
            gDirector->LetterBox(on);
    }
};

class GameVehicleServices : public VehicleServices
{
public:
    // A shell's model cuts its walls into pieces once it has its instance.
    void FinalizeShell(ITavInstance* instance) override
    {
        if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
            static_cast<IShellModel*>(instance)->FinalizeShell();
    }
    void SetCameraTarget(const EVec3& target) override
    {
        if (ETavsCam* camera = GetCamera())
            camera->SetTarget(target);
    }
    void InitTransportation() override
    {
        VehicleServices::InitTransportation();
        if (ETavsCam* camera = GetCamera())
            camera->InitTransportation();
    }
    void SignalTavSwitchingCue() override
    {
        VehicleServices::SignalTavSwitchingCue();
        if (ETavsCam* camera = GetCamera())
            camera->SignalTavSwitchingCue();
    }
    // The car's model follows the car.
    void SetInstanceMatrix(ITavInstance* instance, const EMat4& matrix) override
    {
        VehicleServices::SetInstanceMatrix(instance, matrix);
        if (instance)
            instance->SetOrient(matrix);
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
    // A change of house starts the director afresh on this camera.
    if (gDirector)
        gDirector->Reset();
    CameraManager::GetSingleton()->SetCamera(gPlayer.GetCamera());
    CameraManager::GetSingleton()->SetDirector(gDirector.get());
    gServices.SetLiveModeStarted(true);
    // Live mode starts with the camera flying in to the selected person.
    gPlayer.GetCamera()->InitStartupCam();
    GameOverhead::EnterLiveMode();
}

void Frame(float seconds)
{
    if (!gEntered)
        return;
    gServices.frameTime = seconds;
    CameraManager::GetSingleton()->Update();
    if (gDirector)
        gDirector->Update();
}

void Leave()
{
    if (!gEntered)
        return;
    gEntered = false;
    GameOverhead::LeaveLiveMode();
    if (gDirector)
        gDirector->Reset();
    CameraManager::GetSingleton()->SetCamera(nullptr);
    gServices.SetLiveModeStarted(false);
    SetVehicleServices(nullptr);
    SetPersonShellServices(nullptr);
    SetCameraServices(nullptr);
}

void CreateDirector()
{
    if (!gDirector)
        gDirector = std::make_unique<CameraDirector>();
    SetCameraDirector(gDirector.get());
    CameraManager::GetSingleton()->SetDirector(gDirector.get());
}

void DestroyDirector()
{
    CameraManager::GetSingleton()->SetDirector(nullptr);
    SetCameraDirector(nullptr);
    gDirector.reset();
}

CameraDirector* GetDirector()
{
    return gDirector.get();
}

void DrawDirector(ERC* rc)
{
    if (gDirector)
        gDirector->Draw(rc);
    // The camera's debug lines lie over the letterbox.
    if (ETavsCam* camera = GetCamera())
        camera->DrawCameraInfo(rc);
}

void SetDirectorClock(const float* seconds)
{
    gServices.clock = seconds;
}

void SwitchPerson()
{
    if (ETavsCam* camera = GetCamera())
        camera->SwitchPerson();
}

} // namespace GamePlayer
