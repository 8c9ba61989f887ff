// The start screen, the main menu's load and the main menu. The start
// screen waits 5 s before it takes the start button and blinks its
// press-start line; the load of the menu runs in eight steps; the main
// menu turns the codes its screen and the save-slot menu post into calls of
// the pre-game, town-map and new-game states, behind the loading screen.
#pragma once

#include "foundation/math/EVector.h"
#include "game/flow/StateMachineFlow.h"

#include <memory>

class EWindow;

// What the start screen keeps while it exists.
struct StartScreenVars
{
    static constexpr float kBlinkSeconds = 0.43f;

    StartScreenVars();
    ~StartScreenVars();
    StartScreenVars(const StartScreenVars&) = delete;
    StartScreenVars& operator=(const StartScreenVars&) = delete;

    void Startup();
    void Reset();
    void Update(float dt);
    void Shutdown();

    float elapsed = 0.0f;
    [[maybe_unused]] float unread = 15.0f;
    float blink = 0.0f;
    bool showPressStart = true;
    EVec2 pressStartPosition{0.5f, 0.805f};
    float pressStartWidth = 0.6f;
    [[maybe_unused]] float zero = 0.0f;
    std::unique_ptr<EWindow> clip;
    bool bytes[4] = {};
    float timeOnStartScreen = 0.0f;

    // The one instance while the start screen exists.
    static StartScreenVars* s_pVars;
};

// 8: the start screen, a machine of one state.
class TheTavsStartScreenStateMachine : public StateMachine
{
public:
    static constexpr int kMachineId = 0x53545254; // 'STRT'

    TheTavsStartScreenStateMachine();
    ~TheTavsStartScreenStateMachine() override;
    void Startup() override;
    void Reset() override;
    void Update(float dt) override;
    void Shutdown() override;
};

// The start screen's state: the start picture and the title logo, and the
// wait for the start button.
class StartScreenStartState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = 0x46535441; // 'FSTA'
    static constexpr float kStartAfter = 5.0f;
    // The controller map's start button.
    static constexpr unsigned int kStartCommand = 53;
    // The press-start line's colour.
    static const EVec4 s_press_start_color;

    StartScreenStartState();
    void Startup() override;
    void Reset() override {}
    void Update(float dt) override;
    void Draw(ERC* rc) override;
    void Shutdown() override;

    unsigned int GetStartPicture() const { return mStartLoaded ? mStartPicture : 0; }
    unsigned int GetLogo() const { return mLogoLoaded ? mLogo : 0; }

private:
    unsigned int mStartPicture = 0;
    unsigned int mLogo = 0;
    bool mStartLoaded = false;
    bool mLogoLoaded = false;
};

// 9: the main menu's resources, in eight steps.
class TheTavsEnterMainMenuState : public StateMachineState
{
public:
    TheTavsEnterMainMenuState();
    void Startup() override;
    void Reset() override;
    void Update(float dt) override;
    void DrawTopmost(ERC*) override {}

    const char* GetMenuDataSetName() const { return mMenuName; }
    bool HasRunBefore() const { return mHasRunBefore; }

private:
    bool mMenuRequested = false;
    char mMenuName[64] = {};
    bool mHasRunBefore = false;
};

// 10: the main menu.
class TheTavsMainMenuState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = 0x464D4149; // 'FMAI'
    // The loading-screen modes of its ways out.
    static constexpr int kLoadModeNewGame = 4;
    static constexpr int kLoadModeGame = 3;

    TheTavsMainMenuState();
    void Startup() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC*) override {}
    void Shutdown() override;

private:
    void LeavingMainMenuCleanup();
};
