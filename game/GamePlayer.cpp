#include "game/GamePlayer.h"

#include "game/ETavsApp.h"

#include "game/GameDataServices.h"
#include "game/GameHouse.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/ELiveMode.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/types/DisplayTypes.h"

#include "anim/controller/EAnimController.h"
#include "anim/person/core/SAnimator2.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "interactors/core/InteractorManager.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/Player.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/tav/ETav.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/world/services/VehicleServices.h"

namespace GamePlayer
{

namespace
{

Player gPlayer;
bool gEntered = false;

CameraDirector* Director()
{
    return _globals.GetCameraDirector();
}

// The camera's world as the game has it: the game data's camera, the
// frame's time and, in a run that keeps its own time, its clock.
class GameCameraServices : public CameraServices
{
public:
    float GetFrameTime() override { return frameTime; }
    // Live mode is started once its start has run.
    bool IsLiveModeStarted() override
    {
        const ELiveMode* live = GetGameDataServices().GetLiveMode();
        return live && live->IsInitialized();
    }
    ETavsCam* GetPlayerCamera() override { return _globals.GetCam(); }
    float GetSystemSeconds() override { return clock ? *clock : CameraServices::GetSystemSeconds(); }

    // The player's interactors are the manager's.
    InteractorModule::CameraInteractor* GetPlayerInteractor(int player, int type) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        return manager ? manager->GetPlayerInteractor(player, type) : nullptr;
    }
    int GetPlayerInteractorType(int player) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        return manager ? manager->GetPlayerInteractorType(player) : InteractorModule::kAnyInteractor;
    }
    // Asked of the interactor itself, so that the walls see where it is now
    // and not where the last update left it.
    InteractorModule::InteractorInfo GetPlayerInteractorInfo(int player) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        InteractorModule::InteractorInfo info;
        if (InteractorModule::Interactor* interactor =
                manager ? manager->GetPlayerInteractor(player, InteractorModule::kAnyInteractor) : nullptr)
            interactor->GetInteractorInfo(info);
        return info;
    }
    InteractorModule::InputGate* GetInputManager() override
    {
        if (InteractorModule::InputGate* input = InteractorModule::InteractorManager::GetInputManager())
            return input;
        return CameraServices::GetInputManager();
    }

    float frameTime = 0.0f;
    const float* clock = nullptr;
};

GameCameraServices gServices;

// What the simulation asks of the camera and of a person's display
// instance and animation controller.
class GamePersonShell : public PersonShellServices
{
public:
    bool HasDisplayObject(const cXPerson* person) override { return Display(person) != nullptr; }
    // The person's controller is its animator's: the idle counts its runs on
    // it and the animations start on its rig.
    bool IsTrackAnimComplete(cXPerson* person, unsigned int track) override
    {
        const EAnimController* controller = Controller(person);
        return !controller || controller->IsTrackAnimComplete(static_cast<eTrackFlags>(track));
    }
    void RestartTrack(cXPerson* person, unsigned int track) override
    {
        if (EAnimController* controller = Controller(person))
            controller->RestartTrack(static_cast<eTrackFlags>(track));
    }
    unsigned int GetControllerRig(cXPerson* person) override
    {
        const EAnimController* controller = Controller(person);
        if (!controller)
            return PersonShellServices::GetControllerRig(person);
        return controller->GetCharacter() ? controller->GetCharacter()->GetResId() : 0u;
    }
    void ShutdownController(cXPerson* person) override
    {
        if (EAnimController* controller = Controller(person))
            controller->Shutdown(Owner(person));
        else
            PersonShellServices::ShutdownController(person);
    }
    void InitController(cXPerson* person, unsigned int rig) override
    {
        if (EAnimController* controller = Controller(person))
            controller->Init(Owner(person), rig, kAnimatedPerson, 0);
        else
            PersonShellServices::InitController(person, rig);
    }
    void SetControllerSpeed(cXPerson* person, float speed) override
    {
        if (EAnimController* controller = Controller(person))
            controller->SetGlobalSpeed(speed);
    }
    void UpdateTavModel(cXPerson* person) override
    {
        if (ETav* tav = Display(person))
            tav->UpdateTavModel();
    }
    void DrawTav(cXPerson* person, bool draw) override
    {
        if (ETav* tav = Display(person))
            tav->DrawTav(draw);
    }

    bool HasHouseLevel() override
    {
        EHouse* house = _globals.GetCurHouse();
        return house && house->GetCurrentERLevel() && house->GetObjectManager();
    }
    ITavInstance* AllocTavInstance(cXPerson* person, int) override { return person ? new ETav(person) : nullptr; }
    void AttachObject(ITavInstance* instance) override
    {
        if (EIObjectMan* objects = Objects())
            objects->AttachObject(instance);
    }
    // The instance and its shadow go into the shown level; the shadow is a
    // static model, not an object's instance, so it is filed here with the
    // instance and answers the level's side and hidden questions as the
    // person does.
    void InsertInstance(ITavInstance* instance) override
    {
        ERLevel* level = GameHouse::GetLevel();
        if (!level || !instance)
            return;
        level->InsertInstance(instance, nullptr);
        auto* tav = dynamic_cast<ETav*>(instance);
        if (ETavShadow* shadow = tav ? tav->GetTavShadow() : nullptr)
            level->InsertInstance(shadow, nullptr);
    }
    void AddInstanceFlags(ITavInstance* instance, unsigned int flags) override
    {
        if (instance)
            instance->AddFlags(flags);
    }
    void RegisterThisSideFn(ITavInstance* instance, unsigned int context, ThisSideFn fn) override
    {
        if (!instance)
            return;
        instance->RegisterThisSideFn(context, fn);
        if (auto* tav = dynamic_cast<ETav*>(instance); tav && tav->GetTavShadow())
            tav->GetTavShadow()->RegisterThisSideFn(context, fn);
    }
    // A person is lit by its room and hidden as an object is.
    void ThisSide(cXPerson* person, bool reset, short& location, short& group) override
    {
        EIObjectMan::ThisSide(static_cast<unsigned short>(person->GetID()), reset, location, group);
    }
    bool IsHidden(cXPerson* person) override
    {
        return EIObjectMan::Hidden(static_cast<unsigned short>(person->GetID()));
    }
    void RegisterHiddenFn(ITavInstance* instance, unsigned int context, HiddenFn fn) override
    {
        if (!instance)
            return;
        instance->RegisterHiddenFn(context, fn);
        if (auto* tav = dynamic_cast<ETav*>(instance); tav && tav->GetTavShadow())
            tav->GetTavShadow()->RegisterHiddenFn(context, fn);
    }

    void CenterCameraOnSelected() override
    {
        if (ETavsCam* camera = _globals.GetCam())
            camera->CenterOnSelectedTav();
    }
    void LetterBox(bool on) override
    {
        PersonShellServices::LetterBox(on);
        if (CameraDirector* director = Director())
            director->LetterBox(on);
    }

private:
    static ETav* Display(const cXPerson* person)
    {
        return person ? dynamic_cast<ETav*>(const_cast<cXPerson*>(person)->GetITavInstance()) : nullptr;
    }
    // Only a person with a display instance runs its animator's controller;
    // the others keep the headless bookkeeping.
    static EAnimController* Controller(cXPerson* person)
    {
        return Display(person) && person->GetAnimator() ? person->GetAnimController() : nullptr;
    }
    // The animator owns its controller, under its own address.
    static void* Owner(cXPerson* person) { return dynamic_cast<SAnimator2*>(person->GetAnimator()); }
    static EIObjectMan* Objects()
    {
        EHouse* house = _globals.GetCurHouse();
        return house ? house->GetObjectManager() : nullptr;
    }
};

class GameVehicleServices : public VehicleServices
{
public:
    // Boarding takes the controller away from the interactors.
    void SetInputEnable(bool on) override
    {
        if (InteractorModule::InteractorInputManager* input = InteractorModule::InteractorManager::GetInputManager())
            input->SetEnable(on);
    }
    // Nothing the player was steering keeps going once aboard.
    void StopPlayerInteractor() override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        if (InteractorModule::Interactor* interactor =
                manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr)
            interactor->ResetInputState();
    }
    // A car waiting for its passengers stays loaded wherever the view is.
    void ForceObjectLoading(cXObject* object, bool on) override
    {
        VehicleServices::ForceObjectLoading(object, on);
        if (ETavsApp* app = ETavsApp::Get())
        {
            if (on)
                app->GetViewableRegionMgr().ForceObjectLoading(object);
            else
                app->GetViewableRegionMgr().RemoveForceObjectLoading(object);
        }
    }
    // A shell's model cuts its walls into pieces once it has its instance.
    void FinalizeShell(ITavInstance* instance) override
    {
        if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
            static_cast<IShellModel*>(instance)->FinalizeShell();
    }
    void SetCameraTarget(const EVec3& target) override
    {
        if (ETavsCam* camera = _globals.GetCam())
            camera->SetTarget(target);
    }
    void InitTransportation() override
    {
        VehicleServices::InitTransportation();
        if (ETavsCam* camera = _globals.GetCam())
            camera->InitTransportation();
    }
    void SignalTavSwitchingCue() override
    {
        VehicleServices::SignalTavSwitchingCue();
        if (ETavsCam* camera = _globals.GetCam())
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

void InstallVehicleServices()
{
    SetVehicleServices(&gVehicles);
}

void InstallServices(int familyNumber)
{
    SetCameraServices(&gServices);
    SetPersonShellServices(&gShell);
    InstallVehicleServices();
    gServices.SetCurrentFamilyNumber(familyNumber);
    gEntered = true;
    InstallCamera();
}

void UpdateDirector(float seconds)
{
    if (!gEntered)
        return;
    gServices.frameTime = seconds;
    if (CameraDirector* director = Director())
        director->Update();
}

void UpdateCameraManager(float seconds)
{
    if (!gEntered)
        return;
    gServices.frameTime = seconds;
    CameraManager::GetSingleton()->Update();
}

void InstallCamera()
{
    if (!gEntered)
        return;
    _globals.SetCam(gPlayer.GetCamera());
    CameraManager* cameras = CameraManager::GetSingleton();
    cameras->SetCamera(gPlayer.GetCamera());
    cameras->SetDirector(Director());
}

void RemoveServices()
{
    if (!gEntered)
        return;
    gEntered = false;
    CameraManager::GetSingleton()->SetCamera(nullptr);
    _globals.SetCam(nullptr);
    SetVehicleServices(nullptr);
    SetPersonShellServices(nullptr);
    SetCameraServices(nullptr);
}

void InstallDirector()
{
    SetCameraDirector(Director());
    CameraManager::GetSingleton()->SetDirector(Director());
}

void RemoveDirector()
{
    CameraManager::GetSingleton()->SetDirector(nullptr);
    SetCameraDirector(nullptr);
}

void DrawDirector(ERC* rc)
{
    if (CameraDirector* director = Director())
        director->Draw(rc);
    // The camera's debug lines lie over the letterbox.
    if (ETavsCam* camera = _globals.GetCam())
        camera->DrawCameraInfo(rc);
}

void SetDirectorClock(const float* seconds)
{
    gServices.clock = seconds;
}

void SwitchPerson()
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->SwitchPerson();
}

} // namespace GamePlayer
