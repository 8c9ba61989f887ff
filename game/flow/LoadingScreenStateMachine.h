// The top machine 'LdSc' that shows the loading screen while the game's flow
// loads: a caller announces a load with a loading-screen mode, the machine
// brings the view up, updates and draws it over everything every frame, and
// takes it down once the caller says the load is over. While the view is up
// the console-requirements monitor is off and the home-button menu blocked.
//
// The machine lives for the whole run; its static operations work on the
// one instance and do nothing (or answer false) while there is none.
#pragma once

#include "game/flow/CLoadingScreen.h"
#include "game/flow/StateMachine.h"

#include <functional>

class LoadingScreenStateMachine : public StateMachine
{
public:
    static constexpr int kMachineId = 0x4C645363; // 'LdSc'

    enum StateId : int
    {
        kWaitingForLoad = 0,
        kLoadingUpdate = 1,
        kIrisTransitionIn = 2,
        kIrisTransitionOut = 3,
    };

    // What the machine asks of the requirements monitor and the home-button
    // menu, which are not built yet. Empty: nothing is switched.
    struct Hooks
    {
        // The requirements monitor on or off (its second value is 0 here).
        std::function<void(bool on, int)> monitor;
        // The home-button menu blocked, its ban icon at the point given.
        std::function<void(int x, int y)> disableHomeMenu;
        std::function<void()> enableHomeMenu;
    };
    static void SetHooks(Hooks hooks);

    // Registers the instance. The view is not the destructor's to delete.
    LoadingScreenStateMachine(int stateId = 0, int machineId = kMachineId);
    ~LoadingScreenStateMachine() override;

    // Adds the four states and asks for the first at once.
    void Startup() override;

    // A load announced: the mode for a view still to be made, and the cycle
    // (re)started at the iris-in unless the machine is waiting for one.
    void StartLoad(CLoadingScreen::eLoadingScreenMode mode, const char* name);
    // Only when no view exists.
    void CreateLoadingScreen(const char* name);
    void DeleteLoadingScreen();
    // Releases the loading screen's resource set when it was marked so.
    void HandleResources();
    void SetResourcesToUnload() { mResourcesToUnload = true; }
    void LoadFinished() { mLoadFinished = true; }
    void LoadStarted() { mReadyToLoad = false; }
    // The view goes and the machine waits again, skipping the iris-out: the
    // monitor and the home-button menu stay as they are.
    void LoadFinishedNow();
    bool IsReadyToLoad() const { return mReadyToLoad; }
    bool IsLoadComplete() const { return mLoadFinished; }
    bool IsLoading() const { return GetCurStateId() != kWaitingForLoad || mReadyToLoad; }
    // The iris-in lasts one update and draws nothing: the view counts as up
    // in every state once the machine has entered its first.
    bool IsIrisTransitionInComplete() const { return GetCurStateId() >= 0; }

    CLoadingScreen* GetLoadingScreen() const { return mpLoadingScreen; }
    CLoadingScreen::eLoadingScreenMode GetMode() const { return mMode; }

    // The operations the rest of the game calls, on the one instance.
    static void StartingLoad(CLoadingScreen::eLoadingScreenMode mode);
    static void LoadFinishing();
    static void LoadFinishNow();
    static bool LoadInProgress();
    static bool IsFadedIn();
    // Called by the requirements monitor.
    static bool IsFadingIn();
    static LoadingScreenStateMachine* GetSingleton() { return s_pSM; }

    // What the states do to the monitor and the home-button menu.
    static void MonitorRequirements(bool on);
    static void BlockHomeMenu();
    static void UnblockHomeMenu();

private:
    CLoadingScreen* mpLoadingScreen = nullptr;
    CLoadingScreen::eLoadingScreenMode mMode{};
    bool mReadyToLoad = false;
    bool mLoadFinished = false;
    bool mResourcesToUnload = false;

    static LoadingScreenStateMachine* s_pSM;
};
