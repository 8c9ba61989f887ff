/*
 * Runs the two screens where families and persons are made: one before the game and one inside a
 * level. The shared base state first loads its data set and screen one stage an update, then
 * serves flow requests from the menus, and ends with either the accepted or the cancelled flag
 * set. The two derived states call the base update first, then look at those flags and do their
 * own leaving work. The result goes to the owner as 2 for accepted and 1 for cancelled, and
 * accepted wins if both flags are set.
 */
#include "game/states/pregame/CreateATavStates.h"

#include "anim/person/core/TavAnimators.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/FlowSteps.h"

namespace
{

using Tavs = TheTavsStateMachine;
using Flow = StateMachineFlow;
using Step = FrontEndServices::BackgroundStep;
using Screen = FrontEndServices::Screen;
using Flag = FrontEndServices::Flag;
using namespace FlowSteps;

constexpr int kMakFamilyDataSetMode = 5;
// The start-up objects of every radius class.
constexpr int kAllRadiusClasses = 0xFFFF;

// Deletes the screen, accepts the request and answers true when the screen
// exists and asks to close.
bool CloseIfExiting(Screen screen)
{
    FrontEndServices& services = Services();
    // A false answer leaves the flow request pending, so a caller that gets it can try again on a
    // later update.
    if (!services.HasScreen(screen) || !services.ScreenToExit(screen))
        return false;
    services.DeleteScreen(screen);
    Flow::AcceptFlowRequest();
    return true;
}

} // namespace

CreateATavBaseState::CreateATavBaseState(int id) : StateMachineFlow(id, kMachineId) {}

// Mode 5 gives "createafamily"; every other value, negative ones included, gives "createatav".
std::string CreateATavBaseState::GetDatasetName(int makMode)
{
    // A household's editing has a set of its own.
    return static_cast<unsigned int>(makMode) == kMakFamilyDataSetMode ? "createafamily" : "createatav";
}

void CreateATavBaseState::Startup()
{
    Services().SetHDDPriorityHigh();
    AdultMaleTavAnimator::CreateBoneTranslationTable();
}

// Derived resets call this first and then prepare their own data. Setting the stage back to 0
// makes the next updates go through the whole loading sequence again.
void CreateATavBaseState::Reset()
{
    FrontEndServices& services = Services();
    services.SuspendWeather();
    mAccepted = mCancelled = false;
    // A value left from an earlier run would otherwise be taken by the first update as a fresh
    // result.
    OwnerResetReturnVal();
    mLoading = true;
    mWaitingForFade = false;
    mStage = 0;
    services.StageInitTiming(8);
}

// Undoes the shader state 1 that loading stage 0 sets.
void CreateATavBaseState::Shutdown()
{
    Services().SetDefaultShaderState(0);
}

// Handles one concern an update, in this order: a value returned to the owner, loading, the wait
// for the fade, then requests. A quit or menu request is therefore not looked at until loading has
// ended.
void CreateATavBaseState::Update(float)
{
    // The value is consumed whatever it is. 2 accepts; another value such as 1 is dropped and the
    // state carries on with the next update.
    if (const int returned = OwnerGetReturnVal(); returned != 0)
    {
        OwnerResetReturnVal();
        if (returned == 2)
            mAccepted = true;
        return;
    }
    if (mLoading)
    {
        UpdateLoading();
        return;
    }
    FrontEndServices& services = Services();
    if (mWaitingForFade)
    {
        // The quit flag stays set until the loading screen has faded in, and only then is it
        // exchanged for the return-to-menu flag. Until that happens no further requests are
        // served.
        if (LoadingScreenStateMachine::IsFadedIn())
        {
            mWaitingForFade = false;
            if (services.GetFlag(Flag::kQuitRequest))
            {
                services.SetFlag(Flag::kReturningToMenu, true);
                services.SetFlag(Flag::kQuitRequest, false);
            }
        }
        return;
    }
    UpdateRequests();
}

// Advances the stages 0, 1, 2, 3, 5, 8. Only the step from 1 to 2 happens within one update, so
// even with the data loaded and the background idle it takes five updates: 0; 1 and 2; 3; 5; 8.
void CreateATavBaseState::UpdateLoading()
{
    FrontEndServices& services = Services();
    for (bool again = true; again;)
    {
        again = false;
        switch (mStage)
        {
        case 0:
            services.SetDefaultShaderState(1);
            mDataSet = GetDatasetName(services.GetUIValue("MAK_mode"));
            // Remembers whether this state made the request, so that stage 1 releases only what
            // was requested here and leaves a set that was already loaded alone.
            mDataSetRequested = !services.IsDataSetLoaded(mDataSet.c_str());
            if (mDataSetRequested)
                services.RequestDataSet(mDataSet.c_str());
            mStage = 1;
            break;
        case 1:
            if (services.IsDataSetLoaded(mDataSet.c_str()))
            {
                if (mDataSetRequested)
                    services.ReleaseDataSet(mDataSet.c_str());
                mStage = 2;
                again = true;
            }
            break;
        case 2:
            // Background work still running must end before the next step is started; stage 3 then
            // waits for that step before loading the screen.
            if (services.IsBackgroundComplete())
            {
                services.StartBackground(Step::kMAKTargetInit);
                mStage = 3;
            }
            break;
        case 3:
            if (services.IsBackgroundComplete())
            {
                if (services.HasScreen(Screen::kCreateAFamily))
                    services.LoadScreen(Screen::kCreateAFamily);
                else if (services.HasScreen(Screen::kCreateATav))
                    services.LoadScreen(Screen::kCreateATav);
                mStage = 5;
            }
            break;
        case 4:
            mStage = 5;
            break;
        case 5:
        case 6:
        case 7:
            mStage = 8;
            break;
        default:
            mLoading = false;
            services.StageEnd("MAKNew");
            EGlobal::SetUIUpdateEnable(true);
            EGlobal::SetUIDrawEnable(true);
            LoadingScreenStateMachine::LoadFinishing();
            break;
        }
    }
    services.StageEndFrame("CreateATavBaseState::Update()");
}

void CreateATavBaseState::UpdateRequests()
{
    FrontEndServices& services = Services();
    if (services.GetFlag(Flag::kQuitRequest))
    {
        // Stops request handling from the next update on, so the quit flag is acted on once. A
        // request pending now is still served below.
        mWaitingForFade = true;
        services.SetUseButtonFilters(false);
        mCancelled = true;
    }
    if (!Flow::IsFlowRequestPending())
        return;
    if (Pending(Tavs::kCodeSaveSlotResult))
    {
        const int result = services.GetUIValue("MEM_result");
        if (result == 1)
        {
            Flow::AcceptFlowRequest();
            Post(Tavs::kCodeGoToGame);
        }
        else if (result == 0)
            services.DeleteScreen(Screen::kSaveSlotMenu);
    }
    // The request is read again here because the block above may have accepted one and posted
    // another.
    switch (static_cast<int>(Flow::GetFlowRequest()))
    {
    case Tavs::kCodeGoToGame:
    {
        const int result = services.GetUIValue("MEM_result");
        if (result == 1)
        {
            // The family screen is closed at once, while the person screen must first ask to exit.
            // Until it does, the request stays pending and is tried again.
            if (services.HasScreen(Screen::kCreateAFamily))
            {
                Flow::AcceptFlowRequest();
                services.DeleteScreen(Screen::kCreateAFamily);
                mAccepted = true;
            }
            else if (services.HasScreen(Screen::kCreateATav) && services.ScreenToExit(Screen::kCreateATav))
            {
                Flow::AcceptFlowRequest();
                services.DeleteScreen(Screen::kCreateATav);
                mAccepted = true;
            }
        }
        else if (result == 0)
        {
            Flow::AcceptFlowRequest();
            services.DeleteScreen(Screen::kSaveSlotMenu);
        }
        break;
    }
    case Tavs::kCodePrepCreateAFamily:
        Flow::AcceptFlowRequest();
        services.PrepCreateAFamilyData(static_cast<int>(_globals.GetPreGameMode()));
        break;
    case Tavs::kCodeCancel:
        // The family screen is tried first, and at most one screen is closed. If neither is ready
        // to exit, nothing is cancelled yet.
        if (CloseIfExiting(Screen::kCreateAFamily) || CloseIfExiting(Screen::kCreateATav))
            mCancelled = true;
        break;
    case Tavs::kCodeSaveSlotMenu:
        // Accepted even when the menu is already up, so a repeated request is used up without
        // creating a second menu.
        Flow::AcceptFlowRequest();
        if (!services.HasScreen(Screen::kSaveSlotMenu))
        {
            services.SetUIValue("MEM_source", 2);
            services.CreateScreen(Screen::kSaveSlotMenu);
        }
        break;
    default:
        break;
    }
}

// 12: create-a-family.

PreGameCreateAFamilyState::PreGameCreateAFamilyState() : CreateATavBaseState(Tavs::kPreGameCreateAFamily) {}

void PreGameCreateAFamilyState::Reset()
{
    CreateATavBaseState::Reset();
    Services().PrepCreateAFamilyData(static_cast<int>(_globals.GetPreGameMode()));
}

void PreGameCreateAFamilyState::Update(float dt)
{
    CreateATavBaseState::Update(dt);
    // The loading screen is asked for only once a flag is set, and the owner gets the result only
    // when it is up.
    if ((mAccepted || mCancelled) && LoadingScreenUp(kLoadModeBack))
        OwnerReturnFromState(mAccepted ? 2 : 1);
    if (Pending(Tavs::kCodeEnterLevel) && !LoadingScreenStateMachine::LoadInProgress())
        StartingLoad(kLoadModeLevel);
}

// 15: create-a-person in the level.

InLevelCreateATavState::InLevelCreateATavState() : CreateATavBaseState(Tavs::kInLevelCreateATav) {}

void InLevelCreateATavState::Reset()
{
    CreateATavBaseState::Reset();
    FrontEndServices& services = Services();
    services.PrepareTavData(services.GetUIValue("MAK_neighborID"), 0);
    mStep = 0;
}

// After the base update, brings the level back in steps, each waiting for the work started by the
// one before. Accepting and cancelling take the same path and differ only in the value returned.
void InLevelCreateATavState::Update(float dt)
{
    CreateATavBaseState::Update(dt);
    if (!mAccepted && !mCancelled)
        return;
    FrontEndServices& services = Services();
    switch (mStep)
    {
    case 0:
        StartingLoad(kLoadModeLevel);
        // Interface updates and drawing stay off until the last step, which turns them on again
        // once the level is back.
        EGlobal::SetUIUpdateEnable(false);
        EGlobal::SetUIDrawEnable(false);
        services.StartLoadingLevel();
        mStep = 1;
        break;
    case 1:
        if (services.IsLevelLoaded())
        {
            services.OnLevelLoaded();
            services.StartBackground(Step::kCurHouseInit);
            mStep = 2;
        }
        break;
    case 2:
        if (services.IsBackgroundComplete())
        {
            services.InitStartupObjects(2);
            mStep = 3;
        }
        break;
    case 3:
        // The second round of start-up objects waits until the streamer has finished the work
        // under way.
        if (!services.IsStreamerWorking())
        {
            services.InitStartupObjects(kAllRadiusClasses);
            services.InitStartupMidLotObjects();
            mStep = 4;
        }
        break;
    default:
        // Short of memory the streamer may never finish: the game goes on.
        if (services.IsStreamerWorking() && !services.IsStreamerMissingMemory())
            break;
        services.RecalcHouse();
        if (!services.HasScreen(Screen::kHUD))
            services.CreateScreen(Screen::kHUD);
        LoadingScreenStateMachine::LoadFinishing();
        EGlobal::SetUIUpdateEnable(true);
        EGlobal::SetUIDrawEnable(true);
        services.GotoLiveMode();
        services.ReleaseSimulatorPause();
        services.MakeHouseLevelCurrent();
        OwnerReturnFromState(mAccepted ? 2 : 1);
        mStep = 0;
        break;
    }
}
