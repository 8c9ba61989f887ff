// The flow's state of a game in progress (state 14): each update runs the
// game mode, then answers the requests the in-game screens post: close the
// dialogs and resume, create-a-person, back to the main menu, the save-slot
// menu, the naming keyboard, the build/buy screen opened.
#pragma once

#include "game/GameDataServices.h"
#include "game/flow/StateMachineFlow.h"
#include "simulation/base/tree/GameTime.h"

#include <memory>

class EGameStateMan;

class InLevelBaseState : public StateMachineFlow
{
public:
    static constexpr int kMachineId = static_cast<int>(0x46494E4C); // 'FINL'

    // The flow's codes the state answers.
    enum Code : int
    {
        kCodeExitToMainMenu = 1,
        kCodeCreateATav = 8,
        kCodeResume = 10,
        kCodeResumeAfterFlag = 13,
        kCodeFirstDialog = 15,
        kCodeLastDialog = 20,
        kCodeNamingKeyboard = 22,
        kCodeCloseSaveSlot = 23,
        kCodeSaveSlotMenu = 24,
        kCodeBuildBuyOpened = 33,
    };
    // The create-a-person state it calls.
    static constexpr int kCreateATavState = 15;
    // The interactor types a closed dialog may bring back; a build/buy
    // tool's comes back as the first.
    static constexpr int kLastRestoredInteractor = 2;

    InLevelBaseState(int id, EGameStateMan& modes);

    void Shutdown() override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ERC* rc) override;

    void HandleFlowToIngameDialog();
    void HandleExitToMainMenu();
    // The screens of the game go (the HUD takes the in-game screens with
    // it) and live mode is asked to leave the lot; its quit finishes over
    // the next frames behind the loading screen.
    static void RequestQuitToMainMenu();
    // The build/buy screen's opening and closing as the player's
    // interactor sees them: on opening the active tool forgets its input
    // and its type is kept (answered); on resuming, a player left without
    // one gets the kept type back (a build/buy tool's as the first).
    static int KeepPlayerInteractor();
    static void GiveBackPlayerInteractor(int savedType);

    // The update's work after the game mode's frame: the finished quit,
    // a call that returned, and the pending request.
    void HandleRequests();

    EGameStateMan& GetModes() { return mModes; }
    int GetSavedInteractorType() const { return mSavedInteractorType; }
    GameTime GetSavedGameTime() const { return mSavedGameTime; }
    bool HasOpenDialog() const { return mpOpenDialog != nullptr; }
    // The step create-a-person has reached.
    int GetCreateATavStep() const { return mCreateATavStep; }
    // A dialog that paused the game: the pause is released when it closes.
    void SetPausedByDialog(bool paused, bool release)
    {
        mPausedByDialog = paused;
        mPauseToRelease = release;
    }

private:
    void UpdateCreateATav();
    void Resume();
    void DeleteOpenDialog() { mpOpenDialog.reset(); }

    EGameStateMan& mModes;
    int mSavedInteractorType = 0;
    GameTime mSavedGameTime;
    std::unique_ptr<LevelDialogScreen> mpOpenDialog;
    int mValue = 0;
    unsigned int mResource = 0;
    bool mPausedByDialog = false;
    bool mPauseToRelease = false;
    int mCreateATavStep = 0;
};

// State 14.
class InLevelStoryState : public InLevelBaseState
{
public:
    using InLevelBaseState::InLevelBaseState;
};
