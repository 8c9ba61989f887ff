/*
 * Loads a lot in numbered stages spread over frames, for the start of live mode and for a change
 * of house. Each load's Step does one stage and tells Update whether to go on in the same frame;
 * waiting is done by polling the background calls, the streamer, the resource loader and the
 * save/load machine through the load services, which can be exchanged as a whole. A change of
 * house demolishes, saves and unloads the old lot before its load begins. The house to load is
 * read from the globals, and a quit request breaks off either load once the background is idle.
 */
#include "game/states/level/LiveModeLoad.h"

#include "audio/front/cSoundPlayer.h"
#include "audio/manager/cBoxX.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "game/ETavsApp.h"
#include "game/GameDataServices.h"
#include "game/flow/BG.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/MUStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/globals/VurViewer.h"
#include "game/states/level/ELiveMode.h"
#include "interactors/core/InteractorManager.h"
#include "level/weather/WeatherManager.h"
#include "platform/os/OS.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/Glimmet.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

namespace
{

constexpr unsigned int kLoadFadeRate = 32;
constexpr int kSimulatorLive = 1;
constexpr int kSimulatorAuthor = 4;
constexpr int kGlobal24 = 24;
// The radius class of the objects streamed in at a lot's start.
constexpr unsigned int kStartupRadiusClass = 2;
// The loading screen of a change of house.
constexpr int kChangeHouseLoading = 7;
constexpr int kRequestLoadHouse = MUStateMachine::kRequestLoadHouse;
constexpr int kRequestSave = MUStateMachine::kRequestAutoSaveExisting;

LiveModeLoadServices gGameLoad;
// Null stands for the game's own services above; the pointer is borrowed, so an installed set must
// outlive its use.
LiveModeLoadServices* gLoad = nullptr;

LiveModeLoadServices& Load()
{
    return GetLiveModeLoadServices();
}

void FadeOutMusicAndEffects()
{
    if (!g_pBoxX)
        return;
    g_pBoxX->GetModeManager().FadeOutMusic(kLoadFadeRate);
    g_pBoxX->GetModeManager().FadeOutSFX(kLoadFadeRate);
}

Audio::cSoundPlayer* SoundPlayer()
{
    return dynamic_cast<Audio::cSoundPlayer*>(GetSoundPlayer());
}

void QuietSounds()
{
    if (Audio::cSoundPlayer* player = SoundPlayer())
        player->QuietAll();
}

void EnableSound(bool on)
{
    if (Audio::cSoundPlayer* player = SoundPlayer())
        player->EnableSound(on);
}

ELiveMode* Live()
{
    return GetGameDataServices().GetLiveMode();
}

void HandCameraOff(bool on)
{
    if (ELiveMode* live = Live())
        live->SetCameraHandedOff(on);
}

void StartMarkers()
{
    if (ELiveMode* live = Live())
        live->StartMarkers();
    else
        Glimmet::StartupAll();
}

void ShutdownMarkers()
{
    if (ELiveMode* live = Live())
        live->ShutdownMarkers();
    else
        Glimmet::ShutdownAll();
}

void ResetDirector()
{
    if (CameraDirector* director = _globals.GetCameraDirector())
        director->Reset();
}

void ClearDefinitionCaches()
{
    if (ObjectFolder* folder = GetObjectFolder())
        folder->ClearAllCaches();
}

void FreeUnreferencedResources()
{
    if (_pResLoader)
        _pResLoader->FreeUnreferencedResources();
}

// The simulator runs again: live, or author mode's own.
void StartSimulator()
{
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetMode(GetGameDataServices().IsAuthorMode() ? kSimulatorAuthor : kSimulatorLive);
        // Gives back the pause the demolish state took on a change of house.
        simulator->ReleasePause();
        simulator->SetGlobal(kGlobal24, 0);
    }
}

void ResumeWeather()
{
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Resume(GameTime::Now());
}

void SuspendWeather()
{
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Suspend();
}

// Undoes the first stages of a load, which handed the camera off and stopped the UI's updates.
void CameraBackToThePlayer()
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->UpdateWin();
    EGlobal::SetUIUpdateEnable(true);
    HandCameraOff(false);
}

int HouseNumber()
{
    return _globals.GetHouseToEnter();
}

// The selected person's record as the simulator's selection names it.
void InitialSelectionFromSimulator()
{
    const cSimulator* simulator = GetSimulator();
    cXObject* person =
        simulator ? cXObject::GetObjectFromID(simulator->GetGlobal(cSimulator::kGlobalSelectedPerson)) : nullptr;
    // A missing simulator, person or record ends as id 0.
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    GetGameDataServices().SetSelectedNeighborID(record ? record->GetID() : short{0});
}

// A house-contents load the save/load machine keeps refusing is given up as
// a quit to the main menu is; true when it was.
bool GiveUpAfterRefusals(int& refusals)
{
    // Counts first and compares after: were the limit 3, refusals 1 and 2 would ask again and the
    // third would give up. The caller's stage stays where it is, so the next frame polls the new
    // request.
    if (++refusals < LiveModeInitState::kLoadRefusals)
    {
        Load().Request(kRequestLoadHouse);
        return false;
    }
    FaultPrintf("Tavs: the contents of house %d were refused %d times; back to the main menu\n", HouseNumber(),
                refusals);
    // The load then ends through the quit branch of its Update on a following frame.
    GetGameDataServices().SetQuitToMainMenu(true);
    return true;
}

// A scripted run's frames keep their own clock: there the start's polls of
// the loader's work wait for what was queued, as the background's poll does
// for its step, so that a stage ends in the same frame however busy the host
// is.
void SettleUnderVirtualTime()
{
    if (OSHostIsVirtualTime() && _pResLoader)
        _pResLoader->FlushCommandQueue();
}

} // namespace

bool LiveModeLoadServices::IsBackgroundIdle()
{
    return BGCall_IsComplete();
}

bool LiveModeLoadServices::IsStreamerIdle()
{
    SettleUnderVirtualTime();
    ETavsApp* app = ETavsApp::Get();
    return !app || !app->GetStreamerMgr().IsWorking();
}

bool LiveModeLoadServices::IsStreamerMissingMemory()
{
    SettleUnderVirtualTime();
    ETavsApp* app = ETavsApp::Get();
    return app && app->GetStreamerMgr().IsMissingMemory();
}

bool LiveModeLoadServices::IsResourceLoaderBusy()
{
    SettleUnderVirtualTime();
    return _pResLoader && _pResLoader->IsBusy();
}

bool LiveModeLoadServices::IsPersonDataIdle()
{
    SettleUnderVirtualTime();
    // Progress below zero is read as nothing loading; 0.0 still counts as busy.
    return _datasetman.GetLoadProgress() < 0.0f;
}

void LiveModeLoadServices::SetCurHouse()
{
    BGCall_SetCurHouse();
}

void LiveModeLoadServices::LoadHouse()
{
    BGCall_LoadHouse();
}

void LiveModeLoadServices::CurHouseInit()
{
    BGCall_CurHouseInit();
}

void LiveModeLoadServices::FlushResQueue()
{
    BGCall_FlushResQueue();
}

void LiveModeLoadServices::SetGameModeAndResumeSounds()
{
    BGCall_SetGameModeAndResumeSounds();
}

void LiveModeLoadServices::Request(int request)
{
    MUStateMachine::MURequest(static_cast<MUStateMachine::eMURequest>(request));
}

int LiveModeLoadServices::PollResult(int request)
{
    return MUStateMachine::MUPollForResult(static_cast<MUStateMachine::eMURequest>(request));
}

EResource* LiveModeLoadServices::RequestDataset(const char* name)
{
    return _datasetman.AddRefAsync(name);
}

// A null set counts as loaded, so that a stage does not wait for one that was not handed out. The
// queue is flushed only for a set still missing, and the flag is then read again.
bool LiveModeLoadServices::IsDatasetLoaded(EResource* dataset)
{
    if (dataset && !dataset->IsLoadedFlagSet())
        SettleUnderVirtualTime();
    return !dataset || dataset->IsLoadedFlagSet();
}

void LiveModeLoadServices::ReleaseDataset(EResource* dataset, int mode)
{
    if (dataset)
        _datasetman.DelRef(dataset, static_cast<DelRefMode>(mode));
}

EResource* LiveModeLoadServices::RequestHousePreload(int house)
{
    // The house's own set, by the name the preload gives it.
    char name[32];
    // Numbers are padded to two digits: house 5 asks for "lot_05", house 12 for "lot_12".
    Snprintf(name, sizeof name, "lot_%02d", house);
    return _datasetman.AddRefAsync(name);
}

void LiveModeLoadServices::BuildLotTree()
{
    if (LotsLayout* layout = GetTownLayout())
    {
        if (AbstractLot* root = layout->GetRoot())
            root->BuildTreeLOMs();
        layout->BuildTreeModifiersAt(GameTime::Now());
    }
}

void LiveModeLoadServices::StartupRegionObjects()
{
    if (ETavsApp* app = ETavsApp::Get())
        app->GetViewableRegionMgr().InitStartupObjects(kStartupRadiusClass);
}

void LiveModeLoadServices::StartupRegionShells()
{
    if (ETavsApp* app = ETavsApp::Get())
        app->GetViewableRegionMgr().InitStartupShells();
}

LiveModeLoadServices& GetLiveModeLoadServices()
{
    return gLoad ? *gLoad : gGameLoad;
}

void SetLiveModeLoadServices(LiveModeLoadServices* services)
{
    gLoad = services;
}

// ---------------------------------------------------------------------------
// The live-mode start

void LiveModeInitState::Reset()
{
    FadeOutMusicAndEffects();
    _globals.GetVurViewer().SetUseButtonFilters(true);
    mpPending = nullptr;
    mpGlobal = nullptr;
    mRefusals = 0;
    mStage = 0;
}

// The way out of a load broken off: the set is released with mode 1, where a stage that has waited
// for it uses 0.
void LiveModeInitState::DatasetFinishAddRefAsync()
{
    Load().ReleaseDataset(mpPending, 1);
    mpPending = nullptr;
}

// A quit waits for the background call in progress before the state returns, since that call may
// still be working on the house being loaded.
void LiveModeInitState::Update(float dt)
{
    if (GetGameDataServices().IsQuitToMainMenuRequested())
    {
        if (Load().IsBackgroundIdle())
        {
            if (DatasetPendingAddRefAsync())
                DatasetFinishAddRefAsync();
            OwnerReturnFromState(0);
        }
        return;
    }
    while (Step(dt))
    {
    }
}

// There are three ways out: false from inside a case leaves the stage to be polled again next
// frame; true, after setting mStage by hand, goes on at once; break moves to the next stage for
// the next frame. So stage 3 sets 4 and the loader is polled in the same frame, while stage 4 ends
// the frame when done.
bool LiveModeInitState::Step(float dt)
{
    LiveModeLoadServices& load = Load();
    switch (mStage)
    {
    case 0:
        if (!LoadingScreenStateMachine::LoadInProgress())
            return false;
        SuspendWeather();
        HandCameraOff(true);
        mpPending = load.RequestDataset("PLAYERINTERACTORSET");
        break;
    case 1:
        if (!load.IsDatasetLoaded(mpPending))
            return false;
        // The interactors are set up while their data set is still held; it is let go only
        // afterwards.
        InteractorModule::InitializeInteractorModule();
        load.ReleaseDataset(mpPending, 0);
        mpPending = nullptr;
        break;
    case 2:
        EGlobal::SetUIUpdateEnable(false);
        ResetDirector();
        break;
    case 3:
        ClearDefinitionCaches();
        mStage = 4;
        return true;
    case 4:
        // Waits for the loader, so that no load it reports is under way when unreferenced
        // resources are dropped.
        if (load.IsResourceLoaderBusy())
            return false;
        FreeUnreferencedResources();
        // Only "global" is kept and waited for at the next stage; "gameglobal" is asked for and
        // not polled.
        load.RequestDataset("gameglobal");
        mpGlobal = load.RequestDataset("global");
        QuietSounds();
        break;
    case 5:
        if (!load.IsDatasetLoaded(mpGlobal))
            return false;
        QuietSounds();
        EnableSound(false);
        ELiveMode::LoadLevelGlobalData();
        if (NghResFile* file = GetNghResFile())
            file->SetCurrentHouse(static_cast<unsigned>(HouseNumber()));
        mStage = 6;
        return true;
    case 6:
        // Background calls go one at a time: each stage that posts one waits for idle first, and
        // the stage after it waits for it to finish. Here stage 6 posts SetCurHouse and stage 7
        // goes on when it is done.
        if (!load.IsBackgroundIdle())
            return false;
        load.SetCurHouse();
        break;
    case 7:
        if (!load.IsBackgroundIdle())
            return false;
        if (Neighborhood* town = GetNeighborhood())
            town->DelRefObjectsInLot(HouseNumber());
        break;
    case 8:
        load.Request(kRequestLoadHouse);
        break;
    case 9:
    {
        // 0 is still working, 1 is done and anything else a refusal, after which the load is asked
        // for again or the quit requested; either way the stage holds.
        const int result = load.PollResult(kRequestLoadHouse);
        if (result == 0)
            return false;
        if (result != 1)
        {
            GiveUpAfterRefusals(mRefusals);
            return false;
        }
        break;
    }
    case 10:
        if (load.IsResourceLoaderBusy())
            return false;
        break;
    case 11:
        if (!load.IsBackgroundIdle() || !load.IsStreamerIdle())
            return false;
        load.LoadHouse();
        break;
    case 12:
        if (!load.IsBackgroundIdle())
            return false;
        break;
    case 13:
        if (load.IsResourceLoaderBusy())
            return false;
        load.BuildLotTree();
        break;
    case 14:
        mpPending = nullptr;
        break;
    case 15:
        mpPending = nullptr;
        mStage = 16;
        return true;
    case 16:
        InitialSelectionFromSimulator();
        break;
    case 17:
        // The person the loaded house was saved with takes the selection
        // back as it was: a fresh selection would cancel what it had queued.
        if (ObjectModule* registry = ObjectModule::Get())
            registry->SelectPlayerTavs(true);
        break;
    case 18:
        // The simulator is let go only with the streamer quiet, and with the selection of stages
        // 16 and 17 already made.
        if (!load.IsStreamerIdle())
            return false;
        StartSimulator();
        ResumeWeather();
        mStage = 19;
        return true;
    case 19:
        if (!load.IsBackgroundIdle())
            return false;
        load.CurHouseInit();
        break;
    case 20:
        if (!load.IsBackgroundIdle())
            return false;
        mStage = 22;
        return true;
    case 22:
        if (!load.IsBackgroundIdle())
            return false;
        CameraBackToThePlayer();
        break;
    case 23:
        if (!load.IsBackgroundIdle())
            return false;
        break;
    case 25:
        // Old save requests are cleared before live mode runs, so that they are not answered on
        // the new lot.
        _globals.SetSaveAndLeave(false);
        _globals.SetSaveOnly(false);
        break;
    case 26:
        if (!load.IsBackgroundIdle())
            return false;
        load.FlushResQueue();
        break;
    case 27:
        if (!load.IsBackgroundIdle())
            return false;
        mStage = 28;
        return true;
    case 28:
        if (!load.IsStreamerIdle())
            return false;
        load.StartupRegionObjects();
        break;
    case 29:
        if (!load.IsStreamerIdle())
            return false;
        break;
    case 30:
        // A streamer that is short of memory is not waited for, but the resource loader must be
        // quiet in either case. Working and short of memory with an idle loader passes; working
        // with memory to spare waits.
        if ((!load.IsStreamerIdle() && !load.IsStreamerMissingMemory()) || load.IsResourceLoaderBusy())
            return false;
        break;
    case 31:
        mpPending = load.RequestDataset("UITARGETS");
        break;
    case 32:
        if (!load.IsDatasetLoaded(mpPending))
            return false;
        // An intro step other than 0 means the intro has moved on already, and the shot is not
        // triggered again. Only a new game also gets the 10-second timer.
        if (ELiveMode* live = Live(); live && live->GetIntroStep() == 0)
        {
            live->TriggerIntroCamera(_globals.GetCameraDirector());
            if (GetGameDataServices().newGame)
                live->SetIntroTimer(ELiveMode::kIntroSeconds);
        }
        if (House* house = GetHouse())
            house->EnterLiveMode();
        mStage = 33;
        return true;
    case 33:
        // Ends the silence begun at stage 5: the sound is switched on before the background call
        // resumes the sounds. Without a current house the stage passes with nothing done.
        if (_globals.GetCurHouse())
        {
            if (!load.IsBackgroundIdle())
                return false;
            EnableSound(true);
            load.SetGameModeAndResumeSounds();
        }
        break;
    case 34:
    {
        if (!load.IsBackgroundIdle())
            return false;
        StartMarkers();
        if (InteractorModule::InteractorManager* interactors = InteractorModule::InteractorManager::Instance())
            interactors->Update(dt);
        if (!GetGameDataServices().hud)
            GetGameDataServices().hud = MakeLevelHUDScreen();
        load.ReleaseDataset(mpPending, 0);
        mpPending = nullptr;
        if (ELiveMode* live = Live())
            live->SetInitialized(true);
        // Flushes the contents of the other houses unless the game is to be kept: with five houses
        // and house 3 entered, 1, 2, 4 and 5 go. House numbers start at 1, so the bound is
        // inclusive.
        if (NghResFile* file = GetNghResFile(); file && !_globals.IsKeepGame())
            for (unsigned house = 1; house <= NghResFile::GetNumHouses(); ++house)
                if (static_cast<int>(house) != HouseNumber())
                    file->FlushHouseContents(house);
        OwnerReturnFromState(0);
        load.StartupRegionShells();
        mStage = kStages;
        return false;
    }
    default:
        // Stages without work of their own (21, 24) and the end.
        if (mStage >= kStages)
            return false;
        break;
    }
    ++mStage;
    return false;
}

// ---------------------------------------------------------------------------
// The change of house

namespace
{

// The machine's states return from the machine's own call.
LiveModeChangeHouseStateMachine* Machine(const StateMachineState& state)
{
    // The cast holds because these states are added only by that machine's Startup.
    return static_cast<LiveModeChangeHouseStateMachine*>(state.GetOwner());
}

// Takes the old lot down behind the loading screen. Reset brings the screen up, and Update does
// nothing until it has faded in, so the player does not see the objects go.
class ChangeHouseDemolishHouse : public StateMachineState
{
public:
    ChangeHouseDemolishHouse() : StateMachineState(LiveModeChangeHouseStateMachine::kDemolish, -1) {}
    void Reset() override
    {
        LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(kChangeHouseLoading));
    }
    void Update(float) override
    {
        if (!LoadingScreenStateMachine::IsFadedIn())
            return;
        if (ELiveMode* live = Live())
            live->SetCameraLocked(true);
        if (cSimulator* simulator = GetSimulator())
        {
            simulator->SetMode(0);
            // Held through the save, the unload and most of the load; StartSimulator releases it
            // at stage 23.
            simulator->IncPause();
        }
        ShutdownMarkers();
        if (ObjectModule* registry = ObjectModule::Get())
            registry->KillAllObjects();
        OwnerSetNextState(LiveModeChangeHouseStateMachine::kSave, 0.0f);
    }
};

// Posts the save once on entry and polls it each frame. Success and refusal both lead on to the
// unload; they differ in which house is loaded after it and in what the machine answers at the
// end.
class ChangeHouseSaveHouse : public StateMachineState
{
public:
    ChangeHouseSaveHouse() : StateMachineState(LiveModeChangeHouseStateMachine::kSave, -1) {}
    void Reset() override { Load().Request(kRequestSave); }
    void Update(float) override
    {
        const int result = Load().PollResult(kRequestSave);
        if (result == 0)
            return;
        if (result == 1)
        {
            OwnerSetNextState(LiveModeChangeHouseStateMachine::kUnload, 0.0f);
            return;
        }
        // The old lot is demolished already: rather than leave the game
        // without one, the house the player was leaving is loaded again and
        // the change still answers that it failed.
        LiveModeChangeHouseStateMachine* machine = Machine(*this);
        FaultPrintf("Tavs: the game could not be saved before the change of house; house %d is loaded again\n",
                    machine->GetOldHouse());
        // The load state reads its house from here, so the way back uses the same stages as the
        // way forward.
        _globals.SetHouseToEnter(machine->GetOldHouse());
        machine->SetSaveFailed(true);
        OwnerSetNextState(LiveModeChangeHouseStateMachine::kUnload, 0.0f);
    }
};

// Does all its work on entry, and Update only passes on to the load. The family, the house and the
// camera go before the level data and the interactor module, which stages 4 and 1 of the load
// bring back.
class ChangeHouseUnloadHouse : public StateMachineState
{
public:
    ChangeHouseUnloadHouse() : StateMachineState(LiveModeChangeHouseStateMachine::kUnload, -1) {}
    void Reset() override
    {
        FadeOutMusicAndEffects();
        if (House* house = GetHouse())
            house->SetFamilyToNull();
        SuspendWeather();
        if (_globals.GetCurHouse())
            _globals.ClearCurHouse();
        _globals.SetCam(nullptr);
        GetGameDataServices().houseUnloaded = true;
        ELiveMode::UnloadLevelGlobalData();
        ClearDefinitionCaches();
        InteractorModule::ShutdownInteractorModule();
    }
    void Update(float) override { OwnerSetNextState(LiveModeChangeHouseStateMachine::kLoad, 0.0f); }
};

// Loads the new house by the same stepping rules as the live-mode start but with its own stages:
// it preloads the lot's set, calls the house's Update itself and ends by answering for the whole
// machine.
class ChangeHouseLoadHouse : public StateMachineState
{
public:
    // One past the last stage, 26; at this value Step does nothing more.
    static constexpr int kStages = 27;
    ChangeHouseLoadHouse() : StateMachineState(LiveModeChangeHouseStateMachine::kLoad, -1) {}
    void Reset() override
    {
        FadeOutMusicAndEffects();
        mpPending = nullptr;
        mpPreobj = nullptr;
        mRefusals = 0;
        mStage = 0;
    }
    void Update(float) override
    {
        if (GetGameDataServices().IsQuitToMainMenuRequested())
        {
            if (Load().IsBackgroundIdle())
            {
                Load().ReleaseDataset(mpPending, 1);
                mpPending = nullptr;
                // Returns from the machine's own call, not just from this state, so the quit ends
                // the whole change.
                Machine(*this)->OwnerReturnFromState(LiveModeChangeHouseStateMachine::kFailed);
            }
            return;
        }
        while (Step())
        {
        }
    }

private:
    bool Step();

    EResource* mpPending = nullptr;
    // Held from stage 3 until the lot's preload set has come in at stage 4.
    EResource* mpPreobj = nullptr;
    int mRefusals = 0;
};

bool ChangeHouseLoadHouse::Step()
{
    LiveModeLoadServices& load = Load();
    switch (mStage)
    {
    case 0:
        SuspendWeather();
        HandCameraOff(true);
        EGlobal::SetUIUpdateEnable(false);
        mpPending = load.RequestDataset("PLAYERINTERACTORSET");
        if (GetGameDataServices().hud)
            GetGameDataServices().hud->NotifyLotEndOccured();
        // Code 10 is the resume request, which InLevelBaseState answers by closing its dialogs and
        // unblocking the interactors.
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(10));
        _globals.GetVurViewer().NewCallFunction("hideBlackPoly");
        break;
    case 1:
        if (!load.IsDatasetLoaded(mpPending))
            return false;
        InteractorModule::InitializeInteractorModule();
        load.ReleaseDataset(mpPending, 0);
        mpPending = nullptr;
        break;
    case 2:
        ResetDirector();
        break;
    case 3:
    {
        if (load.IsResourceLoaderBusy())
            return false;
        FreeUnreferencedResources();
        char name[32];
        Snprintf(name, sizeof name, "lot_preobj%02d", HouseNumber());
        // For house 7 this is "lot_preobj07". Stage 4 waits for the house preload alone, not for
        // this set or for "gameglobal".
        mpPreobj = load.RequestDataset(name);
        load.RequestDataset("gameglobal");
        mpPending = load.RequestHousePreload(HouseNumber());
        break;
    }
    case 4:
        if (!load.IsDatasetLoaded(mpPending))
            return false;
        // The lot's objects get their own references before the preload set is released; stage 6
        // gives them back once the current house is set.
        if (Neighborhood* town = GetNeighborhood())
            town->AddRefObjectsInLot(HouseNumber());
        load.ReleaseDataset(mpPending, 0);
        load.ReleaseDataset(mpPreobj, 1);
        mpPreobj = nullptr;
        GetGameDataServices().houseUnloaded = false;
        ELiveMode::LoadLevelGlobalData();
        if (NghResFile* file = GetNghResFile())
            file->SetCurrentHouse(static_cast<unsigned>(HouseNumber()));
        mStage = 5;
        return true;
    case 5:
        if (!load.IsBackgroundIdle())
            return false;
        load.SetCurHouse();
        break;
    case 6:
        if (!load.IsBackgroundIdle())
            return false;
        if (Neighborhood* town = GetNeighborhood())
            town->DelRefObjectsInLot(HouseNumber());
        load.Request(kRequestLoadHouse);
        QuietSounds();
        break;
    case 7:
    {
        const int result = load.PollResult(kRequestLoadHouse);
        if (result == 0)
            return false;
        if (result != 1)
        {
            GiveUpAfterRefusals(mRefusals);
            return false;
        }
        QuietSounds();
        EnableSound(false);
        if (House* house = GetHouse())
            house->SetFamilyToNull();
        break;
    }
    case 8:
        mStage = 9;
        return true;
    case 9:
        if (!load.IsPersonDataIdle() || load.IsResourceLoaderBusy())
            return false;
        mStage = 10;
        return true;
    case 10:
        if (!load.IsBackgroundIdle())
            return false;
        load.LoadHouse();
        break;
    case 11:
        if (!load.IsBackgroundIdle() || load.IsResourceLoaderBusy())
            return false;
        break;
    case 12:
        mpPending = nullptr;
        // Moves to 14 by hand and ends the frame without the common increment, which would make it
        // 15.
        mStage = 14;
        return false;
    case 14:
        mStage = 16;
        return true;
    case 16:
        if (!load.IsBackgroundIdle())
            return false;
        load.CurHouseInit();
        break;
    case 17:
        if (!load.IsBackgroundIdle())
            return false;
        CameraBackToThePlayer();
        break;
    case 18:
        if (!load.IsBackgroundIdle())
            return false;
        // The house is updated three times over two frames: here, at stage 19 in the same frame
        // and at stage 20 in the next.
        if (EHouse* house = _globals.GetCurHouse())
            house->Update();
        mStage = 19;
        return true;
    case 19:
    case 20:
        if (EHouse* house = _globals.GetCurHouse())
            house->Update();
        break;
    case 21:
        if (House* house = GetHouse())
            house->EnterLiveMode();
        mStage = 22;
        return true;
    case 22:
        EnableSound(true);
        if (!load.IsBackgroundIdle())
            return false;
        load.SetGameModeAndResumeSounds();
        mpPending = load.RequestDataset("UITARGETS");
        break;
    case 23:
        if (!load.IsBackgroundIdle() || !load.IsDatasetLoaded(mpPending))
            return false;
        // The simulator starts only now, with the background idle and the UI's data loaded, unlike
        // at the live-mode start, where it runs from stage 18.
        StartSimulator();
        StartMarkers();
        _globals.SetSaveAndLeave(false);
        if (ObjectFolder* folder = GetObjectFolder())
            folder->FreeUnusedData();
        break;
    case 24:
    {
        ResumeWeather();
        ELiveMode* live = Live();
        if (live)
        {
            live->SetGoingToNeighborhoodMode(false);
            live->SetCameraLocked(false);
        }
        if (ETavsCam* camera = _globals.GetCam())
            camera->Reset();
        EGlobal::SetUIUpdateEnable(true);
        EGlobal::SetUIDrawEnable(true);
        // Startup noted who was selected in the old house. That person is selected again here and
        // the note cleared, so that the next change does not find an old id; 0 means nobody, and
        // the selection is emptied.
        if (const short moved = _globals.GetTransitioningNeighborID(); moved != 0)
        {
            GetGameDataServices().SetSelectedNeighborID(moved);
            if (ObjectModule* registry = ObjectModule::Get())
                registry->SelectPlayerTavs();
            _globals.SetTransitioningNeighborID(0);
        }
        else
            GetGameDataServices().SetSelectedNeighborID(0);
        break;
    }
    case 26:
    {
        GetGameDataServices().cameraRecentre = true;
        GetGameDataServices().cameraRecentreCounter = 1;
        // A HUD kept from the old lot is told of the new start, to match the end it heard at stage
        // 0; a fresh one has heard neither.
        if (GetGameDataServices().hud)
            GetGameDataServices().hud->NotifyLotStartOccured();
        else
            GetGameDataServices().hud = MakeLevelHUDScreen();
        load.ReleaseDataset(mpPending, 0);
        mpPending = nullptr;
        LiveModeChangeHouseStateMachine* machine = Machine(*this);
        // After a failed save a lot is running again, yet the answer is failure, because it is the
        // old house and not the one asked for.
        machine->OwnerReturnFromState(machine->IsSaveFailed() ? LiveModeChangeHouseStateMachine::kFailed
                                                              : LiveModeChangeHouseStateMachine::kChanged);
        mStage = kStages;
        return false;
    }
    // Of the numbers without a case only 25 is reached, as 13 and 15 are jumped over; it costs one
    // frame.
    default:
        if (mStage >= kStages)
            return false;
        break;
    }
    ++mStage;
    return false;
}

} // namespace

void LiveModeChangeHouseStateMachine::Startup()
{
    // Noted before anything is torn down, since the demolish state kills the objects and the
    // unload clears the house. The old house is the displayed one, or the house to enter when none
    // is shown.
    if (cXPerson* selected = _globals.GetSelectedPerson())
        if (const Neighbor* record = selected->GetNeighbor())
            _globals.SetTransitioningNeighborID(record->GetID());
    mOldHouse = _globals.GetCurHouse() ? _globals.GetCurHouse()->GetHouseIndex() : _globals.GetHouseToEnter();
    mSaveFailed = false;
    StateMachine::Startup();
    // The machine holds these from here on; Shutdown has them deleted.
    AddState(new ChangeHouseDemolishHouse);
    AddState(new ChangeHouseSaveHouse);
    AddState(new ChangeHouseUnloadHouse);
    AddState(new ChangeHouseLoadHouse);
}

void LiveModeChangeHouseStateMachine::Reset()
{
    StateMachine::Reset();
    // With this off, InLevelBaseState no longer draws the lot while the change is under way.
    GetGameDataServices().SetLiveModeRunning(false);
    SetNextState(kDemolish, 0.0f);
    ResetDirector();
}

void LiveModeChangeHouseStateMachine::Shutdown()
{
    StateMachine::Shutdown();
    DeleteAllStates();
}
