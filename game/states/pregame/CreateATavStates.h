// The create-a-family and create-a-person states. Their base loads the
// create-a-person data set, makes the screen objects on the background
// thread, opens the screen and then watches the codes that the screens and
// the save-slot menu post; a state ends by returning 2 when the player
// accepted and 1 when the player cancelled.
#pragma once

#include "game/flow/StateMachineFlow.h"

#include <string>

class CreateATavBaseState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = 0x464D414B; // 'FMAK'
    static constexpr int kLoadModeBack = 5;
    static constexpr int kLoadModeLevel = 7;

    explicit CreateATavBaseState(int id);
    void Startup() override;
    void Shutdown() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC*) override {}

    // The data set of the UI's "MAK_mode".
    static std::string GetDatasetName(int makMode);

    bool MAKAccepted() const { return mAccepted && !mWaitingForFade; }
    bool MAKCanceled() const { return mCancelled && !mWaitingForFade; }
    bool IsLoading() const { return mLoading; }
    bool IsWaitingForFade() const { return mWaitingForFade; }

protected:
    bool mLoading = false;
    bool mWaitingForFade = false;
    bool mAccepted = false;
    bool mCancelled = false;

private:
    void UpdateLoading();
    void UpdateRequests();
    std::string mDataSet;
    bool mDataSetRequested = false;
};

// 12: called by the pre-game set-up for a new game.
class PreGameCreateAFamilyState : public CreateATavBaseState
{
public:
    PreGameCreateAFamilyState();
    void Reset() override;
    void Update(float dt) override;
};

// 15: called from the level to edit a person in the middle of a game.
class InLevelCreateATavState : public CreateATavBaseState
{
public:
    InLevelCreateATavState();
    void Reset() override;
    void Update(float dt) override;

    int GetStep() const { return mStep; }

private:
    // The way back into the game, 0 to 4; back at 0 after each return.
    int mStep = 0;
};
