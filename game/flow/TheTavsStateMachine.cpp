#include "game/flow/TheTavsStateMachine.h"

#include "audio/manager/cBoxX.h"
#include "game/ETavsApp.h"
#include "game/GameDataServices.h"
#include "game/flow/BG.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/globals/EGlobal.h"
#include "game/states/FrontEndServices.h"
#include "game/states/frontend/MenuStates.h"
#include "game/states/frontend/NoticeStates.h"
#include "game/states/level/EGameStateMan.h"
#include "game/states/level/InLevelBaseState.h"
#include "game/states/level/LiveModeLoad.h"
#include "game/states/pregame/CreateATavStates.h"
#include "game/states/pregame/PreGameStates.h"
#include "platform/dvd/DVD.h"

#include <utility>

namespace
{

TheTavsStateMachine::Hooks sHooks;
bool sFrontEnd = false;

using Flow = StateMachineFlow;
using Tavs = TheTavsStateMachine;

bool Pending(int code)
{
    return Flow::IsFlowRequestPending() && Flow::GetFlowRequest() == code;
}

using LdSc = LoadingScreenStateMachine;

CLoadingScreen::eLoadingScreenMode LoadingMode(int mode)
{
    return static_cast<CLoadingScreen::eLoadingScreenMode>(mode);
}

// A request that tears down or builds a level goes on only behind the
// loading screen: the first asking announces the load, a later one goes on
// once the screen is up.
bool LoadingScreenUp(int mode)
{
    if (!LdSc::LoadInProgress())
    {
        LdSc::StartingLoad(LoadingMode(mode));
        return false;
    }
    return LdSc::IsFadedIn();
}

// A state that passes on to the next at once, as the notices and logos do
// while their screens are not built.
class PassOnState : public StateMachineState
{
public:
    PassOnState(int id, int next) : StateMachineState(id, -1), mNext(next) {}
    void Startup() override { OwnerSetNextState(mNext, 0.0f); }

private:
    int mNext;
};

// 4: the maker-logo screen, the logo movie until its screen exists; left
// once it played or when movies are skipped.
class QZMovieState : public StateMachineState
{
public:
    QZMovieState() : StateMachineState(Tavs::kQZMovie, -1) {}
    void Startup() override
    {
        const bool skipped = sHooks.skipMovies && sHooks.skipMovies();
        if (skipped || !sHooks.startLogoMovie || !sHooks.startLogoMovie())
            OwnerSetNextState(Tavs::kLurelLogo, 0.0f);
    }
    void Update(float) override
    {
        if (!sHooks.logoMoviePlaying || !sHooks.logoMoviePlaying())
            OwnerSetNextState(Tavs::kLurelLogo, 0.0f);
    }
};

// 7: the pre-start loading: the globals' system load on the background
// thread behind the loading screen, which goes at once when it ends; the
// start screen next, or, when the application skips it, the main menu's
// entry with the loading screen straight up.
class PreStartScreenLoadingState : public StateMachineState
{
public:
    PreStartScreenLoadingState() : StateMachineState(Tavs::kPreStartScreenLoading, -1) {}
    void Startup() override
    {
        if (!LdSc::LoadInProgress())
            LdSc::StartingLoad(LoadingMode(0));
        mStage = 0;
    }
    void Update(float) override
    {
        if (mStage == 0)
        {
            if (sHooks.startSystemLoad)
                sHooks.startSystemLoad();
            else
                BGCall_InitSystemLoad();
            mStage = 1;
            return;
        }
        if (!(sHooks.systemLoadComplete ? sHooks.systemLoadComplete() : BGCall_IsComplete()))
            return;
        LdSc::LoadFinishNow();
        const bool skip = sHooks.skipToMainMenu && sHooks.skipToMainMenu();
        if (skip)
        {
            LdSc::StartingLoad(LoadingMode(1));
            if (LdSc* loading = LdSc::GetSingleton())
                loading->CallState(LdSc::kLoadingUpdate);
        }
        OwnerSetNextState(skip ? Tavs::kEnterMainMenu : Tavs::kStartScreen, 0.0f);
    }
};

// 10: the main menu. Without its screen, the first time it shows it asks
// to enter the lot (the demo house), as the menu's enter-lot choice would,
// once the loading screen that brought it is down.
class MainMenuState : public StateMachineState
{
public:
    MainMenuState() : StateMachineState(Tavs::kMainMenu, -1) {}
    void Reset() override { LdSc::LoadFinishing(); }
    void Update(float) override
    {
        if (!mShown && !LdSc::LoadInProgress())
        {
            Flow::SetFlowRequest(static_cast<Flow::eGameState>(Tavs::kCodeGoToGame));
            mShown = true;
        }
        if (const int returned = OwnerGetReturnVal(); returned != 0)
        {
            OwnerResetReturnVal();
            if (returned == 1)
                Reset();
            else
                OwnerSetNextState(Tavs::kEnterMainMenu, 0.0f);
            return;
        }
        if (!Flow::IsFlowRequestPending())
            return;
        switch (static_cast<int>(Flow::GetFlowRequest()))
        {
        case Tavs::kCodeMainMenu:
            Flow::AcceptFlowRequest();
            break;
        case Tavs::kCodeLoadSlot:
        case Tavs::kCodeNewGame:
            if (!LoadingScreenUp(static_cast<int>(Flow::GetFlowRequest()) == Tavs::kCodeLoadSlot ? 4 : 3))
                break;
            Flow::AcceptFlowRequest();
            OwnerCallState(Tavs::kPreGame);
            break;
        case Tavs::kCodeTownMap:
            if (!LoadingScreenUp(3))
                break;
            Flow::AcceptFlowRequest();
            OwnerCallState(Tavs::kNeighborhood);
            break;
        case Tavs::kCodeGoToGame:
            if (!LoadingScreenUp(4))
                break;
            Flow::AcceptFlowRequest();
            OwnerCallState(Tavs::kNewGame);
            break;
        default:
            break;
        }
    }

private:
    bool mShown = false;
};

// 13: the pre-game setup; create-a-family on 6, the level on 9 behind the
// loading screen; a cancelled create-a-family takes the screen down and goes
// back to the menu.
class PreGameSetupPassState : public StateMachineState
{
public:
    PreGameSetupPassState() : StateMachineState(Tavs::kPreGameSetup, -1) {}
    void Update(float) override
    {
        if (const int returned = OwnerGetReturnVal(); returned != 0)
        {
            OwnerResetReturnVal();
            if (returned == 2)
                Flow::SetFlowRequest(static_cast<Flow::eGameState>(Tavs::kCodeEnterLevel));
            else
            {
                LdSc::LoadFinishing();
                OwnerReturnFromState(1);
            }
            return;
        }
        if (Pending(Tavs::kCodeEnterLevel))
        {
            if (!LoadingScreenUp(7))
                return;
            Flow::AcceptFlowRequest();
            OwnerSetNextState(Tavs::kInLevel, 0.0f);
        }
        else if (Pending(Tavs::kCodeCreateAFamily))
        {
            Flow::AcceptFlowRequest();
            OwnerCallState(Tavs::kPreGameCreateAFamily);
        }
    }
};

// 12 and 15: the create-a-family and create-a-person screens; a cancel
// returns 1, going on to the game 2.
class CreateATavState : public StateMachineState
{
public:
    explicit CreateATavState(int id) : StateMachineState(id, -1) {}
    void Update(float) override
    {
        if (Pending(Tavs::kCodeCancel))
        {
            Flow::AcceptFlowRequest();
            OwnerReturnFromState(1);
        }
        else if (Pending(Tavs::kCodeGoToGame))
        {
            Flow::AcceptFlowRequest();
            OwnerReturnFromState(2);
        }
    }
};

// 17: the town map enters the level on any request.
class NeighborhoodPassState : public StateMachineState
{
public:
    NeighborhoodPassState() : StateMachineState(Tavs::kNeighborhood, -1) {}
    void Update(float) override
    {
        if (!Flow::IsFlowRequestPending())
            return;
        Flow::AcceptFlowRequest();
        OwnerSetNextState(Tavs::kInLevel, 0.0f);
    }
};

// 14: in the level, the demo house played frame by frame; create-a-person
// on 8, back to the main menu on 1 or when the house's run ends (a house
// that cannot be played goes back to the menu rather than leave the game
// standing). The loading screen that brought the level goes once the
// house plays.
class InLevelState : public StateMachineState
{
public:
    InLevelState() : StateMachineState(Tavs::kInLevel, -1) {}
    // Live mode is where the home menu may open until the screens that
    // allow it exist.
    // The screens ask whether a level is up, as the level's own states
    // tell them.
    void Startup() override
    {
        mLoadEnded = false;
        _wiiHomeButton.Enable();
        GetGameDataServices().SetInLevel(true);
    }
    void Shutdown() override
    {
        GetGameDataServices().SetInLevel(false);
        _wiiHomeButton.Disable(0, 200);
        if (sHooks.endDemoHouse)
            sHooks.endDemoHouse();
    }
    void Update(float dt) override
    {
        if (OwnerGetReturnVal() != 0)
            OwnerResetReturnVal();
        if (Pending(Tavs::kCodeCreateATav))
        {
            Flow::AcceptFlowRequest();
            OwnerCallState(Tavs::kInLevelCreateATav);
            return;
        }
        if (Pending(Tavs::kCodeMainMenu))
        {
            Flow::AcceptFlowRequest();
            if (!sHooks.playDemoHouse)
            {
                OwnerReturnFromState(2);
                return;
            }
            // The lot is left by live mode itself, over the next frames
            // behind the loading screen: the house's objects go before the
            // game that defines them.
            _globals.SetKeepGame(false);
            InLevelBaseState::RequestQuitToMainMenu();
            GetGameDataServices().SetUIValue("DisableAnalogNavigation", 0);
        }
        if (!sHooks.playDemoHouse || sHooks.playDemoHouse(dt))
        {
            OwnerReturnFromState(2);
            return;
        }
        // Build/buy's pair, after live mode's frame as in the level's own
        // state: the tool it kills on closing has gone by then, and live
        // mode's interactor is given back.
        if (Pending(Tavs::kCodeBuildBuyOpened))
        {
            Flow::AcceptFlowRequest();
            mSavedInteractor = InLevelBaseState::KeepPlayerInteractor();
        }
        else if (Pending(Tavs::kCodeGoToGame))
        {
            Flow::AcceptFlowRequest();
            InLevelBaseState::GiveBackPlayerInteractor(mSavedInteractor);
        }
        if (GetGameDataServices().quitFinished)
        {
            GetGameDataServices().quitFinished = false;
            OwnerReturnFromState(2);
            if (ETavsApp* app = ETavsApp::Get())
                app->SetGameState(0);
            return;
        }
        if (!mLoadEnded && (!sHooks.demoHousePlays || sHooks.demoHousePlays()))
        {
            LdSc::LoadFinishing();
            mLoadEnded = true;
        }
    }

private:
    bool mLoadEnded = false;
    int mSavedInteractor = 0;
};

// 14 over the game's modes: the level's own state. A run that plays the
// house (the game's) does the host's frame and runs the modes inside it, so
// that the town's load comes before live mode and the frame's reports and
// streaming after; without one the state runs them itself. The requests are
// the level's. The loading screen that brought the level goes once the
// house plays.
class InLevelPlayState : public InLevelStoryState
{
public:
    explicit InLevelPlayState(EGameStateMan& modes) : InLevelStoryState(Tavs::kInLevel, modes) {}
    // Live mode is where the home menu may open until the screens that
    // allow it exist.
    void Startup() override
    {
        InLevelStoryState::Startup();
        mLoadEnded = false;
        _wiiHomeButton.Enable();
    }
    void Shutdown() override
    {
        InLevelStoryState::Shutdown();
        _wiiHomeButton.Disable(0, 200);
        if (sHooks.endDemoHouse)
            sHooks.endDemoHouse();
    }
    void Update(float dt) override
    {
        if (!sHooks.playDemoHouse)
            GetModes().Update();
        else if (sHooks.playDemoHouse(dt))
        {
            // A house that cannot be played goes back to the menu rather
            // than leave the game standing.
            OwnerReturnFromState(2);
            return;
        }
        HandleRequests();
        if (!mLoadEnded && (!sHooks.demoHousePlays || sHooks.demoHousePlays()))
        {
            LdSc::LoadFinishing();
            mLoadEnded = true;
        }
    }
    // The run draws the lot in its own frame.
    void Draw(ERC*) override {}

private:
    bool mLoadEnded = false;
};

// The level's state: over the game's modes when the game has them, else
// the stand-in.
StateMachineState* MakeInLevelState()
{
    if (EGameStateMan* modes = GetGameDataServices().GetGameStateMan())
        return new InLevelPlayState(*modes);
    return new InLevelState;
}

} // namespace

void TheTavsStateMachine::UseFrontEndStates(bool on)
{
    sFrontEnd = on;
}

bool TheTavsStateMachine::UsesFrontEndStates()
{
    return sFrontEnd;
}

void TheTavsStateMachine::SetHooks(Hooks hooks)
{
    sHooks = std::move(hooks);
}

TheTavsStateMachine::Hooks& TheTavsStateMachine::GetHooks()
{
    return sHooks;
}

bool TheTavsStateMachine::IsDriveInError(int status)
{
    return status == DVD_STATE_NO_DISK || status == DVD_STATE_COVER_OPEN || status == DVD_STATE_WRONG_DISK ||
           status == DVD_STATE_RETRY;
}

TheTavsStateMachine* TheTavsStateMachine::Find()
{
    return static_cast<TheTavsStateMachine*>(StateMachineManager::FindMachineById(kMachineId));
}

void TheTavsStateMachine::Startup()
{
    StateMachineFlow::Startup();
    if (sFrontEnd)
    {
        AddState(new TheTavsNGCHealthWarningState);
        AddState(new TheTavsWiiNunchuckRequiredState);
        AddState(new TheTavsMemCardCheckState);
        AddState(new TheTavsQZMovieState);
        AddState(new TheTavsLurelLogoState);
        AddState(new TheTavsTavsIntroMovieState);
        AddState(new TheTavsPreStartScreenLoading);
        AddState(new TheTavsStartScreenStateMachine);
        AddState(new TheTavsEnterMainMenuState);
        AddState(new TheTavsMainMenuState);
        AddState(new PreGameState);
        AddState(new PreGameSetupState);
        AddState(new NeighborhoodState);
        AddState(new PreGameCreateAFamilyState);
        AddState(MakeInLevelState());
        AddState(new QuovModeNewGameState);
        AddState(new LiveModeInitState);
        AddState(new LiveModeChangeHouseStateMachine);
        AddState(new InLevelCreateATavState);
    }
    else
    {
        AddState(new PassOnState(kHealthWarning, kNunchuckRequired));
        AddState(new PassOnState(kNunchuckRequired, kMemCardCheck));
        AddState(new PassOnState(kMemCardCheck, kQZMovie));
        AddState(new QZMovieState);
        AddState(new PassOnState(kLurelLogo, kIntroMovie));
        AddState(new PassOnState(kIntroMovie, kPreStartScreenLoading));
        AddState(new PreStartScreenLoadingState);
        AddState(new PassOnState(kStartScreen, kEnterMainMenu));
        AddState(new PassOnState(kEnterMainMenu, kMainMenu));
        AddState(new MainMenuState);
        AddState(new PassOnState(kPreGame, kPreGameSetup));
        AddState(new PreGameSetupPassState);
        AddState(new NeighborhoodPassState);
        AddState(new CreateATavState(kPreGameCreateAFamily));
        AddState(MakeInLevelState());
        AddState(new PassOnState(kNewGame, kInLevel));
        AddState(new LiveModeInitState);
        AddState(new LiveModeChangeHouseStateMachine);
        AddState(new CreateATavState(kInLevelCreateATav));
    }
    _globals.SetupSubstitutionStrings();
    _globals.SetListenFlag(false);
    SetNextState(kHealthWarning, 0.0f);
}

void TheTavsStateMachine::Shutdown()
{
    StateMachineFlow::Shutdown();
}

void TheTavsStateMachine::Update(float dt)
{
    if (IsDriveInError(sHooks.driveStatus ? sHooks.driveStatus() : DVD_STATE_END))
        return;
    // The front end's screens post their codes in the UI's update, before
    // the flow reads them.
    if (sFrontEnd)
        GetFrontEndServices().UpdateScreens();
    StateMachineFlow::Update(dt);
}

void TheTavsStateMachine::Draw(ERC* rc)
{
    const bool drawn = !IsDriveInError(sHooks.driveStatus ? sHooks.driveStatus() : DVD_STATE_END);
    SetSceneDrawn(drawn);
    if (drawn)
        StateMachineFlow::Draw(rc);
}
