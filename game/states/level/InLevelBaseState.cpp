/*
 * Answers, once a frame, what the in-game screens ask of a running lot. Update runs the game mode
 * first and then HandleRequests, which takes up at most one pending flow code and opens a dialog,
 * resumes play, quits or works on towards create-a-person. Accepting a request ends it; one left
 * unaccepted stays pending and comes back next frame, which is how create-a-person spreads over
 * several. The HUD, the save-slot menu and the blocked-interactor flag live in the shared game
 * data services, where Resume takes back what the openings set.
 */
#include "game/states/level/InLevelBaseState.h"

#include "game/ETavsApp.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/EGameStateMan.h"
#include "interactors/core/InteractorManager.h"
#include "level/weather/WeatherManager.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/objects/services/UIDialog.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/world/traffic/TrafficManager.h"

namespace
{

// Set to 0 when a dialog, the quit or create-a-person takes over, and back to 1 by Resume.
constexpr const char* kAnalogNavigation = "DisableAnalogNavigation";
// The loading screen create-a-person comes up behind.
constexpr int kCreateATavLoading = 4;

InteractorModule::Interactor* PlayerInteractor()
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
}

// No app counts as idle, so the wait in UpdateCreateATav cannot hang on a streamer that does not
// exist.
bool StreamerIdle()
{
    ETavsApp* app = ETavsApp::Get();
    return !app || !app->GetStreamerMgr().IsWorking();
}

} // namespace

InLevelBaseState::InLevelBaseState(int id, EGameStateMan& modes) : StateMachineFlow(id, kMachineId), mModes(modes) {}

void InLevelBaseState::Reset()
{
    mPausedByDialog = false;
    mPauseToRelease = false;
    mValue = 0;
    mResource = 0;
    mCreateATavStep = 0;
    GetGameDataServices().SetInLevel(true);
    GetGameDataServices().SetInteractorBlocked(false);
}

void InLevelBaseState::Shutdown()
{
    GetGameDataServices().hud.reset();
    DeleteOpenDialog();
    mValue = 0;
    mResource = 0;
    GetGameDataServices().SetInLevel(false);
}

// Create-a-person clears the running flag in its first step, so the lot is not drawn here while
// the later steps take it down.
void InLevelBaseState::Draw(ERC* rc)
{
    if (GetGameDataServices().IsLiveModeRunning())
        mModes.Draw(rc);
}

void InLevelBaseState::HandleFlowToIngameDialog()
{
    AcceptFlowRequest();
    if (InteractorModule::Interactor* interactor = PlayerInteractor())
        interactor->ResetInputState();
    GetGameDataServices().SetUIValue(kAnalogNavigation, 0);
}

void InLevelBaseState::HandleExitToMainMenu()
{
    RequestQuitToMainMenu();
    DeleteOpenDialog();
}

// Static, so it cannot reach the open dialog; HandleExitToMainMenu drops that one itself.
void InLevelBaseState::RequestQuitToMainMenu()
{
    GetGameDataServices().hud.reset();
    GetGameDataServices().saveSlotMenu.reset();
    GetGameDataServices().SetQuitToMainMenu(true);
}

void InLevelBaseState::Update(float)
{
    mModes.Update();
    HandleRequests();
}

void InLevelBaseState::HandleRequests()
{
    // The quit asked for by RequestQuitToMainMenu has run its course: the flag is taken so that it
    // counts once, and the owner is answered 2.
    if (GetGameDataServices().quitFinished)
    {
        GetGameDataServices().quitFinished = false;
        OwnerReturnFromState(2);
        if (ETavsApp* app = ETavsApp::Get())
            app->SetGameState(0);
    }
    if (OwnerGetReturnVal() != 0)
        OwnerResetReturnVal();
    if (!IsFlowRequestPending())
    {
        // The resume posted here is answered at the next update, because this one returns right
        // after.
        if (_globals.IsResumeAfterFlag() && static_cast<int>(GetCurrentState()) == kCodeResumeAfterFlag)
            SetFlowRequest(static_cast<eGameState>(kCodeResume));
        return;
    }
    const int code = static_cast<int>(GetFlowRequest());
    switch (code)
    {
    case kCodeExitToMainMenu:
        AcceptFlowRequest();
        _globals.SetKeepGame(false);
        HandleExitToMainMenu();
        GetGameDataServices().SetUIValue(kAnalogNavigation, 0);
        break;
    // Not accepted here: the request must stay pending so that this case runs again each frame
    // until the last step accepts it.
    case kCodeCreateATav:
        UpdateCreateATav();
        break;
    case kCodeResume:
        Resume();
        break;
    case kCodeNamingKeyboard:
        HandleFlowToIngameDialog();
        // Emptied first, so that the old screen is gone before the new one is built; the
        // assignment alone would build the new one while the old still stood.
        DeleteOpenDialog();
        mpOpenDialog = MakeLevelDialogScreen("KBXTarget");
        GetGameDataServices().SetInteractorBlocked(true);
        break;
    case kCodeCloseSaveSlot:
        AcceptFlowRequest();
        GetGameDataServices().saveSlotMenu.reset();
        GetGameDataServices().secondScreen.reset();
        break;
    case kCodeSaveSlotMenu:
        AcceptFlowRequest();
        if (!GetGameDataServices().saveSlotMenu)
            GetGameDataServices().saveSlotMenu = MakeLevelDialogScreen("M2MTarget");
        GetGameDataServices().SetInteractorBlocked(true);
        break;
    case kCodeBuildBuyOpened:
        AcceptFlowRequest();
        mSavedInteractorType = KeepPlayerInteractor();
        mSavedGameTime = GameTime::Now();
        if (WeatherManager* weather = WeatherManager::Get())
            weather->Suspend();
        break;
    default:
        if (code >= kCodeFirstDialog && code <= kCodeLastDialog)
        {
            HandleFlowToIngameDialog();
            GetGameDataServices().SetInteractorBlocked(true);
        }
        // Any other code waits for a state that answers it.
        break;
    }
}

int InLevelBaseState::KeepPlayerInteractor()
{
    if (InteractorModule::Interactor* interactor = PlayerInteractor())
        interactor->ResetInputState();
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager ? manager->GetPlayerInteractorType(0) : 0;
}

// Does nothing when the player already holds an interactor. Kept types 0 to 2 come back as they
// are; a kept 5, or a negative value, comes back as type 0.
void InLevelBaseState::GiveBackPlayerInteractor(int savedType)
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    if (!manager || PlayerInteractor())
        return;
    InteractorModule::Interactor::InteractorParams params;
    params.player = 0;
    params.type = savedType >= 0 && savedType <= kLastRestoredInteractor
                      ? static_cast<InteractorModule::InteractorType>(savedType)
                      : static_cast<InteractorModule::InteractorType>(0);
    manager->ChangeActiveInteractor(&params);
}

// Takes at most one step per call: cover the lot, close the dialogs, wait for the fade, then wait
// for the streamer and leave. The step counter carries the progress between frames.
void InLevelBaseState::UpdateCreateATav()
{
    if (mCreateATavStep == 0)
    {
        LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(kCreateATavLoading));
        GetGameDataServices().SetLiveModeRunning(false);
        mPausedByDialog = false;
        mPauseToRelease = false;
        GetGameDataServices().hud.reset();
        DeleteOpenDialog();
        if (cSimulator* simulator = GetSimulator())
            simulator->IncPause();
        mCreateATavStep = 1;
    }
    // A question still up is closed first, and its answer comes before the
    // level goes.
    else if (mCreateATavStep == 1)
    {
        UIDialogScreen* dialogs = GetUIDialogScreen();
        if (!dialogs || !dialogs->ServiceG2DShutdown())
            mCreateATavStep = 2;
    }
    else if (mCreateATavStep == 2)
    {
        // The traffic and the queued loads go only behind the full loading screen, and step 3 then
        // waits for the streamer to come to rest.
        if (LoadingScreenStateMachine::IsFadedIn())
        {
            TrafficManager::GetInstance().DestroyTraffic();
            if (ETavsApp* app = ETavsApp::Get())
                app->GetStreamerMgr().CancelAllLoadingRequest();
            mCreateATavStep = 3;
        }
    }
    else if (mCreateATavStep == 3 && StreamerIdle())
    {
        // Back to 0 before the call, so that a later request starts from the first step.
        mCreateATavStep = 0;
        if (EHouse* house = _globals.GetCurHouse())
            house->Cleanup();
        AcceptFlowRequest();
        OwnerCallState(kCreateATavState);
    }
    GetGameDataServices().SetUIValue(kAnalogNavigation, 0);
}

void InLevelBaseState::Resume()
{
    AcceptFlowRequest();
    mValue = 0;
    mResource = 0;
    DeleteOpenDialog();
    GetGameDataServices().SetInteractorBlocked(false);
    if (mPausedByDialog)
    {
        mPausedByDialog = false;
        // SetPausedByDialog(true, false) leaves the simulator's pause alone; only with both flags
        // set is one pause released and the speed sound played.
        if (mPauseToRelease)
        {
            if (cSimulator* simulator = GetSimulator())
                simulator->ReleasePause();
            if (cSoundPlayer* player = GetSoundPlayer())
                player->PlayBySource("UI_SPEED_0_TO_1", 0, 0, false);
            mPauseToRelease = false;
        }
    }
    GiveBackPlayerInteractor(mSavedInteractorType);
    GetGameDataServices().saveSlotMenu.reset();
    if (!GetGameDataServices().hud)
        GetGameDataServices().hud = MakeLevelHUDScreen();
    GetGameDataServices().SetUIValue(kAnalogNavigation, 1);
    // A fire waiting on the 2-D screen goes first; the HUD is then not asked, so its own request
    // stays for a later resume.
    if (GetGameDataServices().h2d && GetGameDataServices().h2d->startFire)
    {
        GetGameDataServices().h2d->startFire = false;
        GetGameDataServices().h2d->StartFire();
    }
    else if (GetGameDataServices().hud && GetGameDataServices().hud->TakeFireRequest())
        GetGameDataServices().hud->StartFire();
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Resume(GameTime::Now());
}
