// The save flow: once the save-slot menu knows the device and the slot it
// checks the storage step by step, explains every problem through the
// generic dialog, asks before a save is replaced, and writes the game on the
// background thread while the simulation is paused, the controller held,
// the sounds paused and the console's reset and home-button menu refused.
// It ends in a result code the menu polls once a frame.
//
// The saving notice stays up at least three seconds, counted while the
// frames go on; the sounds are paused and resumed on the application thread.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/system/saveload/MemCardSaveLoad.h"
#include "ui/screens/system/saveload/SaveLoadSupport.h"

#include <atomic>
#include <cstdint>

class M2MTarget;

class SaveGameTarget : public UIObjectBase, public UIDialog, public MemCardSaveLoad
{
public:
    static constexpr const char* kName = "SaveGameTarget";
    static constexpr int kUpdatePriority = 75;
    static constexpr float kSavingSeconds = 3.0f;
    static constexpr int kFramesBeforeSave = 5;
    static constexpr int kFramesAfterSave = 1;

    enum Option : int
    {
        kOptionKeepHouse = 1,
        kOptionCheckOnly = 2,
        kOptionManageStorage = 4,
        kOptionMediumAfterCheck = 8,
        kOptionRefusalLeaves = 16,
        kOptionNoSpaceEnds = 32,
        kOptionNoProblemDialogs = 64,
    };
    enum Result : std::int32_t
    {
        kRunning = 0,
        kSaved = 1,
        kStopped = 2,
        kContinueWithout = 4,
        kMediumMissing = 5,
        kRefused = 6,
        kNoSpace = 7,
    };
    enum State : int
    {
        kStart = 0,
        kRunChecks = 1,
        kMediumGone = 3,
        kStorageGoneAsked = 4,
        kWrongDevice = 5,
        kDamaged = 6,
        kCorrupt = 7,
        kOverwrite = 8,
        kNotEnoughSpace = 9,
        kFormatDecide = 10,
        kFormatConfirm = 11,
        kFormatCancel = 12,
        kFormatFailed = 13,
        kFormattingShown = 14,
        kFormatNow = 15,
        kFormatSucceeded = 16,
        kStartSave = 17,
        kSaving = 18,
        kSaveFailed = 19,
        kStop = 21,
    };
    enum NoSpaceType : int
    {
        kNoSpaceGeneric = 0,
        kNoSpaceRemovable = 1,
        kNoSpaceFiles = 2,
    };
    static constexpr int kIdlePhase = 11;

    SaveGameTarget(M2MTarget* menu, const MemoryDevicePort_t& port, int options);
    ~SaveGameTarget() override;

    void SetVariable(const char*, const char*) override {}
    char* GetVariable(const char*) override { return nullptr; }
    unsigned short* GetLocalizable(const char*) override { return nullptr; }
    void Update() override;
    void Draw(ERC*) override {}

    void SelectionCallback(int choice) override;
    void ZeroInputCallback() override;
    void DialogClosedCallback() override {}

    std::int32_t GetResult() override { return mResult; }
    virtual void Hide() { HideDialog(); }

    // One save phase; the saved byte once the last has run.
    bool PerformSaveGame();
    void BGCall_SaveGame();
    void BGExec_SaveGame();
    static void PauseMusic();
    static void RestoreMusic();

    int GetState() const { return mState; }
    int GetSavePhase() const { return mSavePhase; }
    // Seconds since the save began.
    float GetSavingTime() const;

private:
    void Act();
    void PerformMemoryCardChecks();
    bool Answered(int status);
    void Stop();
    void Refuse();
    void Format();
    bool FromCreateATav() const;
    void SetScreenClear(bool clear);
    void Pause(bool on);
    void Music(bool paused);

    void SpawnCheckingDialog();
    void SpawnWrongDeviceDialog();
    void SpawnCardDamagedDialog();
    void SpawnCardCorruptDialog();
    void SpawnOverwriteDialog();
    void SpawnNoSpaceDialog(NoSpaceType type);
    void SpawnFormatDecideDialog();
    void SpawnFormatConfirmDialog();
    void SpawnFormattingDialog();
    void SpawnFormatCancelDialog();
    void SpawnFormatFailDialog();
    void SpawnFormatSuccessDialog();
    void SpawnSavingDialog();
    void SpawnSaveFailedDialog();
    void SpawnMemCardRemovedDialog();
    void Ask(const char* bodyKey, std::initializer_list<const char*> buttons, int preselected, bool keepBody);

    std::int32_t mResult = kRunning;
    M2MTarget* mpMenu = nullptr;
    MemoryDevicePort_t mPort;
    int mState = kStart;
    bool mStep = true;
    int mSavePhase = kIdlePhase;
    int mOptions = 0;
    // Written on the background thread, read once the flag is up.
    std::atomic<int> mSaveAnswer{0};
    bool mSaved = false;
    bool mFormatted = false;
    bool mFormatSucceeded = false;
    bool mMediumGoneDuringSave = false;
    // The clock's seconds at the save's start.
    double mTimerMark = 0.0;
    std::uint32_t mControllerFilter = 0;
    int mFrameCounter = 0;
    // What this flow holds, so that it gives each back once.
    bool mPauseHeld = false;
    bool mMusicPaused = false;
    bool mResetRefused = false;
    bool mSaveEnded = false;
    SaveLoad::ReloadSwitch mReloads;
};
