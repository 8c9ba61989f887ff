/*
 * Runs the level while a lot is played. Each update first settles quitting, starting and leaving,
 * then steps the house, the simulator, the tutorials, the director, the intro camera, saves and
 * the cameras in that order. Quitting is spread over updates: a loading screen is started, objects
 * are killed in batches, and the switch to the dummy mode calls Reset here to release the rest.
 * Flags in the globals and the game data services carry requests from one update to the next.
 */
#include "game/states/level/ELiveMode.h"

#include "anim/person/core/SAnimator2.h"
#include "audio/front/cSoundPlayer.h"
#include "audio/manager/cBoxX.h"
#include "engine/console/input/EVibrate.h"
#include "engine/core/EEngine.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "game/GameDataServices.h"
#include "game/flow/CLoadingScreen.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "level/lots/WorldLayout.h"
#include "level/weather/WeatherManager.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/tav/ETav.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"

#include <algorithm>

namespace
{

constexpr unsigned int kFadeRate = 32;
constexpr const char* kEmptyShader = "EMPTY";
constexpr const char* kCeilingShader = "CEILING";
constexpr const char* kThumbShader = "NPC_BIGTHUMB_GENERIC";
// The sound player's game mode of the menus.
constexpr int kMenuSoundMode = 3;
// The fixed world while no lot is loaded.
constexpr int kEmptyWorldSize = 8;

// The level's two shaders, held while a lot is loaded.
EResource* sCeiling = nullptr;
EResource* sThumb = nullptr;

void FadeOutSound()
{
    if (!g_pBoxX)
        return;
    g_pBoxX->GetModeManager().FadeOutMusic(kFadeRate);
    g_pBoxX->GetModeManager().FadeOutSFX(kFadeRate);
}

void StopVibration()
{
    if (EVibrate* vibrate = _globals.GetVibrate())
        vibrate->StopAllVibration();
}

void QuietAllSounds()
{
    if (auto* player = dynamic_cast<Audio::cSoundPlayer*>(GetSoundPlayer()))
        player->QuietAll();
}

void FreeUnusedDefinitions()
{
    if (ObjectFolder* folder = GetObjectFolder())
        folder->FreeUnusedData();
}

// Takes the pointer by reference and nulls it, so a second release does nothing. Reset and the
// destructor can therefore both release mpEmptyShader.
void ReleaseShader(EResource*& shader)
{
    if (shader)
        _shaderman.DelRef(shader, kDelRefDefault);
    shader = nullptr;
}

// The director holds the camera in any state but idle.
bool InControl(const CameraDirector& director)
{
    return director.GetState() != ICameraDirector::kIdle;
}

bool LoadInProgress()
{
    return LoadingScreenStateMachine::LoadInProgress();
}

void CallFlowState(int state)
{
    if (TheTavsStateMachine* flow = TheTavsStateMachine::Find())
        flow->CallState(state);
}

} // namespace

bool LiveModePresentation::HasHouse()
{
    return _globals.GetCurHouse() != nullptr;
}

void LiveModePresentation::StartMarkers()
{
    Glimmet::StartupAll();
}

void LiveModePresentation::ShutdownMarkers()
{
    Glimmet::ShutdownAll();
}

// A null presentation is replaced by the mode's own mNone, so the methods below call
// mpPresentation without a check.
ELiveMode::ELiveMode(LiveModePresentation* presentation)
    : EGameState(kGameStateLive), mpPresentation(presentation ? presentation : &mNone)
{
    GetGameDataServices().SetLiveMode(this);
}

ELiveMode::~ELiveMode()
{
    ReleaseShader(mpEmptyShader);
    // Another live mode may have registered itself since, and its entry has to survive this one's
    // destruction.
    if (GetGameDataServices().GetLiveMode() == this)
        GetGameDataServices().SetLiveMode(nullptr);
}

void ELiveMode::Init(int)
{
    FreeUnusedDefinitions();
    mLit = false;
    mReleasePausePending = false;
    mPauseOverlay = false;
    // The shader is still held when live mode is entered from itself, because Reset then returns
    // early. Releasing it first keeps the mode at one reference.
    ReleaseShader(mpEmptyShader);
    mpEmptyShader = _shaderman.AddRef(kEmptyShader);
    GetGameDataServices().cameraRecentre = false;
    GetGameDataServices().cameraRecentreCounter = 0;
}

void ELiveMode::Reset(int newId)
{
    // Entering live mode again keeps the level's data, camera and house. Any other id, the
    // kGameStateNone of DeleteAllStates included, tears the level down.
    if (newId == kGameStateLive)
        return;
    FadeOutSound();
    UnloadLevelGlobalData();
    StopVibration();
    ReleaseShader(mpEmptyShader);
    ShutdownMarkers();
    InteractorModule::ShutdownInteractorModule();
    _globals.SetCam(nullptr);
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Suspend();
    if (_globals.GetCurHouse())
        _globals.ClearCurHouse();
    // With this cleared, IsReadyForUpdate asks the flow for its start state before the mode runs
    // again, and the locked camera keeps Draw from showing anything.
    mInitialized = false;
    mCameraLocked = true;
    if (ObjectModule* registry = ObjectModule::Get())
        registry->ClearKillQueue();
    FreeUnusedDefinitions();
}

void ELiveMode::ChangeHouse()
{
    CallFlowState(kChangeHouseState);
}

void ELiveMode::LoadLevelGlobalData()
{
    // The null checks keep a repeated call from taking further references, as the unload gives
    // back just one of each.
    if (!sCeiling)
        sCeiling = _shaderman.AddRef(kCeilingShader);
    if (!sThumb)
        sThumb = _shaderman.AddRef(kThumbShader);
    EIFloor::LoadCeilingShader();
    SAnimator2::InitStaticAnimationElements();
    if (cFixedWorld* world = GetFixedWorld())
    {
        const WorldLayout& layout = WorldLayout::GetInstance();
        world->SetSize(static_cast<int>(layout.GetColExtent()), static_cast<int>(layout.GetRowExtent()), false);
    }
}

void ELiveMode::UnloadLevelGlobalData()
{
    ReleaseShader(sCeiling);
    ReleaseShader(sThumb);
    cXPerson::DeleteCollisionGrid();
    EIFloor::UnloadCeilingShader();
    SAnimator2::DeallocateStaticAnimationElements();
    if (cFixedWorld* world = GetFixedWorld())
    {
        world->DeleteArrays();
        world->SetSize(kEmptyWorldSize, kEmptyWorldSize, false);
    }
}

// Settles what must come before a normal update and returns true only when the rest of Update may
// run. The quit request is tested first, so it goes ahead of a start, a recentring or a leave
// pending at the same time.
bool ELiveMode::IsReadyForUpdate()
{
    if (GetGameDataServices().IsQuitToMainMenuRequested())
    {
        // Teardown waits for the loading screen: with no load running GotoStartMode starts one,
        // and QuitToMainMenu is called only while that machine stands in kLoadingUpdate. In its
        // other states the update just passes.
        if (!LoadInProgress())
            GotoStartMode();
        else if (LoadingScreenStateMachine* loading = LoadingScreenStateMachine::GetSingleton();
                 loading && loading->GetCurStateId() == LoadingScreenStateMachine::kLoadingUpdate)
            QuitToMainMenu();
        return false;
    }
    if (!mInitialized)
    {
        CallFlowState(kStartState);
        return false;
    }
    GetGameDataServices().SetLiveModeRunning(true);
    // The counter drops only while the flag is set, as && stops at a false flag. A counter of 3
    // recentres on the third update, one of 0 or 1 on the first.
    if (GetGameDataServices().cameraRecentre && --GetGameDataServices().cameraRecentreCounter <= 0)
    {
        GetGameDataServices().cameraRecentre = false;
        mpPresentation->CenterOnSelectedTav();
    }
    if (mGoingToNeighborhood)
    {
        // Changing house only calls the flow and lets this update go on. Quitting ends it, since
        // QuitToMainMenu may have switched the manager to the dummy mode and reset this one.
        if (_globals.IsChangeHouse())
            ChangeHouse();
        else
        {
            QuitToMainMenu();
            return false;
        }
    }
    if (mReleasePausePending)
    {
        mReleasePausePending = false;
        if (cSimulator* simulator = GetSimulator())
            simulator->ReleasePause();
        return false;
    }
    return true;
}

// Puts up the loading screen and stops play behind it. The objects and the house stay as they are
// until QuitToMainMenu.
void ELiveMode::GotoStartMode()
{
    _globals.SetChangeHouse(false);
    CLoadingScreen::LoadResources();
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(kQuitLoading));
    StopVibration();
    _globals.SetListenFlag(false);
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetMode(0);
        simulator->IncPause();
    }
    GetGameDataServices().SetLiveModeRunning(false);
    ShutdownMarkers();
    mGoingToNeighborhood = false;
}

// Tears the level down, over several calls if need be: the early return in the kill loop leaves
// the request that led here set, so IsReadyForUpdate comes back on a later update.
void ELiveMode::QuitToMainMenu()
{
    ObjectModule* registry = ObjectModule::Get();
    if (registry)
    {
        // A clothing change halfway would outlive its person.
        for (SimObject* object : registry->GetPersonList())
            if (auto* person = dynamic_cast<cXPerson*>(object))
                if (auto* tav = dynamic_cast<ETav*>(person->GetITavInstance()))
                    tav->AbortClothingChange();
        int kills = 0;
        while (cXObject* first = registry->GetFirstXObject())
        {
            // Tested with an object still in hand, so a batch of exactly kKillsPerFrame objects
            // goes on to the rest of the teardown in the same call, while one more object puts it
            // off.
            if (kills == kKillsPerFrame)
                return;
            registry->KillObject(first->GetID());
            ++kills;
        }
    }
    InteractorModule::ShutdownInteractorModule();
    if (House* house = GetHouse())
        house->SetFamilyToNull();
    _globals.ClearTavCacheUnlessKeepingGame();
    _datasetman.DelRefAsync(EResourceManager::CalcId("gameglobal"), kDelRefDefault);
    _datasetman.DelRefAsync(EResourceManager::CalcId("global"), kDelRefDefault);
    QuietAllSounds();
    GetGameDataServices().quitFinished = true;
    // The manager calls this mode's Reset with the dummy id, which unloads the level data and
    // clears the house and the camera, so the work on objects and the family comes before it.
    if (EGameStateMan* modes = GetManager())
        modes->KillState();
    if (cSoundPlayer* player = GetSoundPlayer())
        player->SetGameMode(kMenuSoundMode);
    GetGameDataServices().returningToMenu = true;
    // Cleared only at the end, so a teardown cut short by the kill limit is taken up again.
    GetGameDataServices().SetQuitToMainMenu(false);
}

void ELiveMode::Update()
{
    if (!IsReadyForUpdate())
        return;
    const bool hasHouse = mpPresentation->HasHouse();
    if (!mCameraHandedOff)
        mpPresentation->InstallCamera();
    if (hasHouse)
        mpPresentation->UpdateHouse(_dt);
    cSimulator* simulator = GetSimulator();
    if (simulator)
        simulator->Simulate();
    UpdateTutorials();
    mpPresentation->UpdateDirector(_dt);
    if (mIntroStep != 0)
        UpdateIntroCamera();
    mpPresentation->UpdateRoomsAndSprites(_dt);
    // IsReadyForUpdate turns away a request made earlier, so one found here came up during this
    // update. Saves and camera work are skipped, and the next update deals with the quit.
    if (GetGameDataServices().IsQuitToMainMenuRequested())
        return;
    const bool paused = simulator && simulator->IsPausedAtAll();
    // Game time stands still while the camera is handed off or the simulator is paused. Otherwise
    // a _dt of 0.02 at a multiplier of 3 gives 0.06.
    if (mCameraHandedOff || paused)
        mGameDt = 0.0f;
    else
        mGameDt = _dt * (simulator ? simulator->GetSpeedMultiplier() : 1.0f);
    mpPresentation->UpdatePictureInPicture(_dt);
    if (simulator)
        simulator->RestoreTrueDt();
    UpdateFreeWill();
    SaveRequests();
    if (_globals.GetStartMode() == 1)
    {
        if (!LoadInProgress())
            GotoStartMode();
        else if (LoadingScreenStateMachine::IsFadedIn())
            _globals.SetStartMode(0);
    }
    if (hasHouse && !mCameraHandedOff)
    {
        // In a pause the interactors get a step of zero instead of being skipped.
        if (InteractorModule::InteractorManager* interactors = InteractorModule::InteractorManager::Instance())
            interactors->Update(paused ? 0.0f : _dt);
        if (mpPresentation->UpdateCameras(_dt))
            mpPresentation->ViewChanged();
    }
}

void ELiveMode::UpdateFreeWill()
{
    const cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    const short value = simulator->GetGlobal(FBA::kFreeWillOverrideGlobal);
    // -1 leaves the choice to the player's options. Any other value is clamped and rules both
    // settings: 0 and -5 turn them off, 1 and 7 turn them on.
    if (value == -1)
    {
        const OptionsRecon& options = GetOptionsRecon();
        cXObject::SetFreeWill(options.freeWill);
        cXObject::SetFreeWillClassic(options.freeWillClassic);
        return;
    }
    const bool on = std::clamp<int>(value, 0, 1) == 1;
    cXObject::SetFreeWill(on);
    cXObject::SetFreeWillClassic(on);
}

void ELiveMode::SaveRequests()
{
    const bool leave = _globals.IsSaveAndLeave();
    if (!leave && !_globals.IsSaveOnly())
        return;
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    // Without a file or a town the result is -1, and the town is saved only after the lot returned
    // 0, so a failed lot is not followed by a town save.
    const int house = file && town ? town->SaveHouse(file) : -1;
    const int all = house == 0 ? town->Save(file, Globs::iSaveFileVersion) : -1;
    if (house != 0 || all != 0)
    {
        // A lot left unsaved would lose the game since the last save: the
        // player stays on it and is told.
        FaultPrintf("Tavs: the game could not be saved (house %d, neighbourhood %d); the lot is not left\n", house,
                    all);
        GetGameDataServices().Notify("save failed");
        // Both requests are dropped, or the failed save would be tried again on the next update.
        _globals.SetSaveAndLeave(false);
        _globals.SetSaveOnly(false);
        return;
    }
    if (leave)
    {
        _globals.SetSaveAndLeave(false);
        // The leaving itself comes later: IsReadyForUpdate finds this flag and either changes
        // house or quits.
        mGoingToNeighborhood = true;
        LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(kSaveAndLeaveLoading));
        StopVibration();
        return;
    }
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetMode(0);
        simulator->IncPause();
    }
    _globals.SetSaveAndLeave(false);
    _globals.SetSaveOnly(false);
}

void ELiveMode::UpdateTutorials()
{
    if (GetGameDataServices().IsAuthorMode())
        return;
    OptionsRecon& options = GetOptionsRecon();
    const int now = static_cast<int>(GameTime::Now().GetSeconds());
    // Zero stands for not started, so the delay of tutorial 1 counts from the first pass outside
    // author mode.
    if (mTutorialTime == 0)
        mTutorialTime = now;
    if (!options.GetTutorialPlayed(static_cast<Tutorial>(1)) && now - mTutorialTime > kFirstTutorialDelay)
        options.SetTutorialPlayed(static_cast<Tutorial>(1), 1);
    cXPerson* selected = _globals.GetSelectedPerson();
    const Neighbor* record = selected ? selected->GetNeighbor() : nullptr;
    Family* household = record ? record->GetFamily() : nullptr;
    // The later tutorials form a chain: 4 waits on 5, the person switcher on 4, and 36 on the
    // person switcher. Without a household the switcher stays pending.
    if (!options.GetTutorialPlayed(kTutorialSwitchPerson) && household &&
        options.WasTutorialDisplayedSince(static_cast<Tutorial>(4), kNextTutorialDelay))
    {
        if (household->CountMembers() > 1)
            GetGameDataServices().ShowTutorialWindow("Tutorial_TavSwitcher");
        // Marked for a household of one too, where no window is shown, since tutorial 36 waits on
        // this one.
        options.SetTutorialPlayed(kTutorialSwitchPerson, 1);
    }
    if (!options.GetTutorialPlayed(static_cast<Tutorial>(4)) &&
        options.WasTutorialDisplayedSince(static_cast<Tutorial>(5), kNextTutorialDelay))
    {
        options.SetTutorialPlayed(static_cast<Tutorial>(4), 1);
        GetGameDataServices().ShowTutorialWindow("Tutorial_TownView");
    }
    if (!options.GetTutorialPlayed(static_cast<Tutorial>(36)) &&
        options.WasTutorialDisplayedSince(kTutorialSwitchPerson, kNextTutorialDelay))
    {
        options.SetTutorialPlayed(static_cast<Tutorial>(36), 1);
        GetGameDataServices().ShowTutorialWindow("tutorial.changeclothes");
    }
}

void ELiveMode::TriggerIntroCamera(CameraDirector* director)
{
    // Set even without a director, so UpdateIntroCamera still runs and can reach EndIntro.
    mIntroStep = 1;
    if (!director)
        return;
    director->SetLockState();
    director->Disable();
    mCameraLocked = true;
    director->SetIsIntroPlaying(true);
}

// Gives the camera back to the game and unlocks it, which lets Draw show the level again.
// finishLoading decides whether the loading screen is finished and its resources unloaded as well.
void ELiveMode::EndIntro(bool finishLoading)
{
    mIntroStep = 0;
    mIntroTimer = 0.0f;
    _globals.SetIntroCameraRunning(false);
    if (CameraDirector* director = _globals.GetCameraDirector())
    {
        director->Reset();
        director->LetterBox(false);
    }
    if (ETavsCam* camera = _globals.GetCam())
        camera->Reset();
    mpPresentation->CenterOnSelectedTav();
    // A house just entered has the camera fly in to the selected tav, once:
    // the intro ends every frame while there is none to play.
    if (_globals.IsEnteringHouse())
    {
        _globals.SetEnteringHouse(false);
        if (ETavsCam* camera = _globals.GetCam())
            camera->InitStartupCam();
    }
    mCameraLocked = false;
    EGlobal::SetUIUpdateEnable(true);
    EGlobal::SetUIDrawEnable(true);
    if (finishLoading)
    {
        LoadingScreenStateMachine::LoadFinishing();
        CLoadingScreen::UnloadResources();
    }
}

// A step machine, run once per update while mIntroStep is not 0. Step 1 ends through EndIntro;
// step 3 leads to 4, then by way of 5 or straight to 6, which sets it back to 0.
void ELiveMode::UpdateIntroCamera()
{
    if (!_globals.IsTransitionLoad() || _globals.skip_lot_intro)
    {
        EndIntro(true);
        return;
    }
    CameraDirector* director = _globals.GetCameraDirector();
    switch (mIntroStep)
    {
    case 1:
    {
        const cSimulator* simulator = GetSimulator();
        // Counts only while a simulator runs unpaused, and by at most _dtlim30, so a long frame
        // cannot use up the wait at once. From a timer of 0, the first such update with _dt above
        // 0 ends the intro.
        if (simulator && !simulator->IsPausedAtAll())
            mIntroTimer -= std::min(_dt, _dtlim30);
        if (mIntroTimer < 0.0f)
            EndIntro(_globals.GetTransitionType() == 2);
        break;
    }
    case 2:
        // The scripted intro is not played: the camera starts as the game's.
        StartIntroCamera();
        mIntroStep = 0;
        if (director)
            director->Reset();
        mCameraLocked = false;
        break;
    case 3:
        if (director && (!InControl(*director) || director->GetState() == ICameraDirector::kLocked))
        {
            mIntroStep = 4;
            director->SetHoldState(0.0f);
            director->Enable();
            mIntroTimer = kIntroSeconds;
        }
        break;
    case 4:
        // A director that is neither idle nor holding has moved on to another shot, so the wait is
        // cut off.
        if (director && InControl(*director) && director->GetState() != ICameraDirector::kHold)
        {
            _globals.SetIntroCameraRunning(true);
            mIntroStep = 6;
            break;
        }
        if (const cSimulator* simulator = GetSimulator(); !simulator || !simulator->IsPausedAtAll())
            mIntroTimer -= _dt;
        // The step stays at 4 until EndIntroCamera reports a release, so it is tried again on
        // later updates.
        if (mIntroTimer <= 0.0f && EndIntroCamera())
            mIntroStep = 5;
        break;
    case 5:
        if (!director || !InControl(*director))
            mIntroStep = 6;
        break;
    case 6:
        if (director)
            director->Enable();
        mIntroStep = 0;
        _globals.SetIntroCameraRunning(false);
        break;
    default:
        mIntroStep = 0;
        break;
    }
}

bool ELiveMode::StartIntroCamera()
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->Reset();
    if (CameraDirector* director = _globals.GetCameraDirector())
    {
        director->Enable();
        director->RegisterCurrentCamera(_globals.GetCam(), false);
    }
    // The intro's scripted shot is not there to start.
    return false;
}

bool ELiveMode::EndIntroCamera()
{
    CameraDirector* director = _globals.GetCameraDirector();
    if (!director)
        return false;
    director->Enable();
    const bool released = director->ReleaseToGameCamera();
    if (ETavsCam* camera = _globals.GetCam())
        camera->SetActiveNoiseSetting(-1);
    return released;
}

void ELiveMode::Draw(ERC* rc)
{
    // Reset and TriggerIntroCamera set the lock; EndIntro and intro step 2 lift it.
    if (mCameraLocked || !mInitialized)
        return;
    // The player's tool files its preview into the lot's draw first.
    if (mpPresentation->HasHouse())
        if (InteractorModule::InteractorVisualizer* visualizer = InteractorModule::InteractorManager::GetVisualizer())
            visualizer->SetupDrawCallback(_globals.GetCurHouse(), 0);
    mpPresentation->DrawMain(rc);
    if (mReleasePausePending)
    {
        if (mPauseOverlay)
            mpPresentation->DrawPauseOverlay(rc);
        else
        {
            // The prompt blinks once a second.
            mBlinkTime += _dt;
            // The time goes back to 0, not down by 1: in steps of 0.4 s it passes the limit at 1.2
            // s and the extra 0.2 s is dropped.
            if (mBlinkTime > 1.0f)
            {
                mBlinkTime = 0.0f;
                mBlinkOn = !mBlinkOn;
            }
            if (mBlinkOn)
                mpPresentation->DrawStoryModePrompt(rc);
        }
    }
    else if (mGoingToNeighborhood)
        mpPresentation->DrawBlankFrame();
    else if (mpPresentation->HasHouse())
    {
        // Reached only with a house, no pause release pending and no leave under way, so mLit
        // stays false from Init until the first such frame.
        mLit = true;
        mpPresentation->TakeSunColour();
    }
}
