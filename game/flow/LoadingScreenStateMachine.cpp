/*
 * Takes the loading screen through a cycle of four states: waiting, iris-in, update, iris-out and
 * back to waiting. The states keep no data of their own; they read and change the flags and the
 * view held by the machine that owns them. Callers drive it through the static functions, which
 * set those flags on the registered instance, and the states notice them in their next update.
 * Entering the iris-in switches the monitor and home menu off, and leaving the iris-out switches
 * them on again.
 */
#include "game/flow/LoadingScreenStateMachine.h"

#include <utility>

LoadingScreenStateMachine* LoadingScreenStateMachine::s_pSM = nullptr;

namespace
{

using LdSc = LoadingScreenStateMachine;

LoadingScreenStateMachine::Hooks sHooks;

// Where the home-button menu's ban icon shows while it is blocked.
constexpr int kBanIconX = 0;
constexpr int kBanIconY = 200;

// The cast holds because the state classes are private to this source file and are added only by
// this machine's Startup.
LdSc& Owner(const StateMachineState& state)
{
    return *static_cast<LdSc*>(state.GetOwner());
}

class LoadingScreenWaitingForLoadState : public StateMachineState
{
public:
    LoadingScreenWaitingForLoadState() : StateMachineState(LdSc::kWaitingForLoad, -1) {}
    void Update(float) override
    {
        if (Owner(*this).IsReadyToLoad())
            OwnerSetNextState(LdSc::kIrisTransitionIn, 0.0f);
    }
};

class LoadingScreenUpdateState : public StateMachineState
{
public:
    LoadingScreenUpdateState() : StateMachineState(LdSc::kLoadingUpdate, -1) {}
    void Update(float dt) override
    {
        LdSc& machine = Owner(*this);
        if (CLoadingScreen* view = machine.GetLoadingScreen())
            view->Update(dt);
        // Tested after the view's update, so the view still advances in the update that ends the
        // load. The state moves on even when there is no view.
        if (machine.IsLoadComplete())
            OwnerSetNextState(LdSc::kIrisTransitionOut, 0.0f);
    }
    void DrawTopmost(ERC* rc) override
    {
        if (CLoadingScreen* view = Owner(*this).GetLoadingScreen())
            view->DrawTopmost(rc, 1.0f);
    }
};

class IrisTransitionInState : public StateMachineState
{
public:
    IrisTransitionInState() : StateMachineState(LdSc::kIrisTransitionIn, -1) {}
    void Startup() override
    {
        LdSc::MonitorRequirements(false);
        LdSc::BlockHomeMenu();
    }
    void Update(float) override
    {
        LdSc& machine = Owner(*this);
        // The second test is true as soon as the machine has a current state, and here that is
        // state 2, so the first update already passes.
        if (machine.IsLoadComplete() || machine.IsIrisTransitionInComplete())
        {
            // Clears the ready flag, which would otherwise start a second cycle once the machine
            // is waiting again. IsLoading stays true, because the state is no longer the waiting
            // one.
            machine.LoadStarted();
            OwnerSetNextState(LdSc::kLoadingUpdate, 0.0f);
        }
    }
};

class IrisTransitionOutState : public StateMachineState
{
public:
    IrisTransitionOutState() : StateMachineState(LdSc::kIrisTransitionOut, -1) {}
    void Shutdown() override
    {
        LdSc::MonitorRequirements(true);
        LdSc::UnblockHomeMenu();
    }
    void Update(float) override
    {
        LdSc& machine = Owner(*this);
        // The view goes first, so none is left when the resource set is unloaded.
        machine.DeleteLoadingScreen();
        machine.HandleResources();
        OwnerSetNextState(LdSc::kWaitingForLoad, 0.0f);
    }
    void DrawTopmost(ERC* rc) override
    {
        if (CLoadingScreen* view = Owner(*this).GetLoadingScreen())
            view->DrawTopmost(rc, 1.0f);
    }
};

} // namespace

void LoadingScreenStateMachine::SetHooks(Hooks hooks)
{
    sHooks = std::move(hooks);
}

void LoadingScreenStateMachine::MonitorRequirements(bool on)
{
    if (sHooks.monitor)
        sHooks.monitor(on, 0);
}

void LoadingScreenStateMachine::BlockHomeMenu()
{
    if (sHooks.disableHomeMenu)
        sHooks.disableHomeMenu(kBanIconX, kBanIconY);
}

void LoadingScreenStateMachine::UnblockHomeMenu()
{
    if (sHooks.enableHomeMenu)
        sHooks.enableHomeMenu();
}

LoadingScreenStateMachine::LoadingScreenStateMachine(int stateId, int machineId) : StateMachine(stateId, machineId)
{
    s_pSM = this;
}

LoadingScreenStateMachine::~LoadingScreenStateMachine()
{
    // A machine constructed later takes over the registration; destroying the older one must not
    // clear it.
    if (s_pSM == this)
        s_pSM = nullptr;
}

void LoadingScreenStateMachine::Startup()
{
    StateMachine::Startup();
    AddState(new LoadingScreenWaitingForLoadState);
    AddState(new LoadingScreenUpdateState);
    AddState(new IrisTransitionInState);
    AddState(new IrisTransitionOutState);
    SetNextState(kWaitingForLoad, 0.0f);
}

void LoadingScreenStateMachine::StartLoad(CLoadingScreen::eLoadingScreenMode mode, const char* name)
{
    mMode = mode;
    mReadyToLoad = true;
    // Nothing else clears this flag, so after one load it stays true. Left set, it would end the
    // new load in its first update.
    mLoadFinished = false;
    // The waiting state picks up the ready flag by itself. The other states do not look at it, so
    // they have to be sent to the iris-in from here.
    if (GetCurStateId() != kWaitingForLoad)
        SetNextState(kIrisTransitionIn, 0.0f);
    CreateLoadingScreen(name);
}

void LoadingScreenStateMachine::CreateLoadingScreen(const char* name)
{
    if (!mpLoadingScreen)
        mpLoadingScreen = new CLoadingScreen(mMode, name);
}

void LoadingScreenStateMachine::DeleteLoadingScreen()
{
    // Returning early leaves no ready flag behind: StartLoad sets the flag and makes sure of a
    // view in the same call, so the flag is not set without one.
    if (!mpLoadingScreen)
        return;
    delete mpLoadingScreen;
    mpLoadingScreen = nullptr;
    mReadyToLoad = false;
}

void LoadingScreenStateMachine::HandleResources()
{
    if (!mResourcesToUnload)
        return;
    CLoadingScreen::UnloadResources();
    mResourcesToUnload = false;
}

void LoadingScreenStateMachine::LoadFinishedNow()
{
    // Resources marked for unloading are not released on this path; the mark stays until
    // HandleResources next runs.
    DeleteLoadingScreen();
    SetNextState(kWaitingForLoad, 0.0f);
}

void LoadingScreenStateMachine::StartingLoad(CLoadingScreen::eLoadingScreenMode mode)
{
    if (s_pSM)
        s_pSM->StartLoad(mode, nullptr);
}

void LoadingScreenStateMachine::LoadFinishing()
{
    if (s_pSM)
        s_pSM->LoadFinished();
}

void LoadingScreenStateMachine::LoadFinishNow()
{
    if (s_pSM)
        s_pSM->LoadFinishedNow();
}

bool LoadingScreenStateMachine::LoadInProgress()
{
    return s_pSM && s_pSM->IsLoading();
}

bool LoadingScreenStateMachine::IsFadedIn()
{
    return s_pSM && s_pSM->IsIrisTransitionInComplete();
}

// True from StartLoad until the iris-in's update calls LoadStarted, or until the view is deleted.
bool LoadingScreenStateMachine::IsFadingIn()
{
    return s_pSM && s_pSM->IsReadyToLoad();
}
