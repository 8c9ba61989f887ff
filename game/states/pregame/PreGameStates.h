// The states between the main menu and the level: the pre-game that makes
// the game's singletons (and loads the default neighbourhood for a new
// game), its set-up that sends a new game through create-a-family and any
// game into the level, the town map, and the new game on the default
// neighbourhood. The menu calls them with the loading screen up; each ends
// by jumping to the level inside that call or by returning to the menu.
#pragma once

#include "game/flow/StateMachineFlow.h"

// 11.
class PreGameState : public StateMachineState
{
public:
    PreGameState();
    void Reset() override;
    void Update(float dt) override;
};

// 13.
class PreGameSetupState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = 0x46505355; // 'FPSU'
    static constexpr int kLoadModeLevel = 7;
    static constexpr int kLoadModeCreateAFamily = 6;

    PreGameSetupState();
    void Startup() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC*) override {}
    void Shutdown() override {}
};

// 17.
class NeighborhoodState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = 0x4E424844; // 'NBHD'

    NeighborhoodState();
    void Startup() override;
    void Reset() override {}
    void Update(float dt) override;
    void Draw(ERC*) override {}
    void Shutdown() override {}

    bool IsLoading() const { return mLoading; }

private:
    bool mLoading = false;
};

// 18.
class QuovModeNewGameState : public StateMachineState
{
public:
    QuovModeNewGameState();
    void Reset() override;
    void Update(float dt) override;

private:
    // The start lot as the household set-up found it.
    static int s_oldLot;
};
