// The load flow: once the save-slot menu knows the device and the slot it
// checks the storage step by step, explains every problem through the
// generic dialog, asks for confirmation, reads the save on the background
// thread and ends in a result code the menu polls once a frame.
//
// The background part only reads the save into the save file and checks
// it; the town is built from it on the application thread once the read has
// ended, so that no screen meets a half-built simulation.
#pragma once

#include "engine/core/EMemoryCard.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/system/saveload/MemCardSaveLoad.h"
#include "ui/screens/system/saveload/SaveLoadSupport.h"

#include <atomic>
#include <cstdint>

class M2MTarget;

// Up while the background load runs.
extern std::atomic<bool> g_backgroundLoadInProgress;

class LoadGameTarget : public UIObjectBase, public UIDialog, public MemCardSaveLoad
{
public:
    static constexpr const char* kName = "LoadGameTarget";
    static constexpr int kUpdatePriority = 75;
    static constexpr float kCheckingSeconds = 1.0f;

    enum Option : int
    {
        kOptionNoSaveNotice = 1,
        kOptionVerify = 2,
        kOptionCancelLeaves = 4,
    };
    enum Result : std::int32_t
    {
        kRunning = 0,
        kLoaded = 1,
        kCancelled = 2,
        kContinueWithout = 3,
        kLeave = 6,
    };
    enum State : int
    {
        kStart = -1,
        kChecking = 0,
        kRunChecks = 1,
        kConfirm = 2,
        kConfirmed = 3,
        kLoading = 4,
        kLoadFailed = 5,
        kStorageGone = 7,
        kNoSave = 8,
        kWrongDevice = 9,
        kDamaged = 10,
        kCorrupt = 11,
        kBrokenSave = 12,
        kFormatFirst = 13,
        kFormatSecond = 14,
        kFormatCancel = 15,
        kFormatFailed = 16,
        kFormatting = 18,
        kFormatSucceeded = 19,
        kDeleting = 20,
        kStorageGoneAsked = 21,
        kCancelling = 22,
        kCheckingMinimum = 23,
    };

    LoadGameTarget(M2MTarget* menu, const MemoryDevicePort_t& port, int options);
    ~LoadGameTarget() override;

    void SetVariable(const char*, const char*) override {}
    char* GetVariable(const char*) override { return nullptr; }
    unsigned short* GetLocalizable(const char*) override { return nullptr; }
    void Update() override;
    void Draw(ERC*) override {}

    void SelectionCallback(int choice) override;
    void ZeroInputCallback() override;
    void DialogClosedCallback() override {}

    std::int32_t GetResult() override { return mResult; }
    MemoryDevice_t GetDevice() const;

    void BGCall_PerformLoad();
    void BGExec_PerformLoad();
    // On the background thread: the save into the game's save file, and
    // with the verify option read once more on its own.
    bool PerformLoad();

    int GetState() const { return mState; }
    int GetLoadPhase() const { return mLoadPhase; }
    bool IsConfirmed() const { return mConfirmed; }

private:
    void SetResult(std::int32_t result);
    void Act();
    void PerformMemoryCardChecks();
    // False when the answer says the medium has gone (the flow then asks).
    bool Answered(int status);
    void Cancel();
    void PerformLoadPhase();
    void Format();
    void DeleteSave();

    void SpawnCheckingDialog(bool deleting);
    void SpawnWrongDeviceDialog();
    void SpawnCardDamagedDialog();
    void SpawnCardCorruptDialog();
    void SpawnWrongSaveDialog();
    void SpawnNoSaveDialog();
    void SpawnLoadConfirmDialog();
    void SpawnLoadingDialog();
    void SpawnLoadFailedDialog();
    void SpawnMemCardRemovedDialog();
    void SpawnFormatDecideDialog();
    void SpawnFormattingDialog();
    void SpawnFormatCancelDialog();
    void SpawnFormatFailDialog();
    void SpawnFormatSuccessDialog();
    // A new question: the previous one emptied first, unless told to keep
    // its body.
    void Ask(const char* bodyKey, std::initializer_list<const char*> buttons, int preselected, bool keepBody);
    void Progress(const char* bodyKey);

    std::int32_t mResult = kRunning;
    M2MTarget* mpMenu = nullptr;
    std::int32_t mDiscErrors = 0;
    MemoryDevicePort_t mPort;
    int mState = kStart;
    bool mStep = false;
    int mLoadPhase = 0;
    int mOptions = 0;
    bool mConfirmed = false;
    // Written on the background thread, read once the flag is up.
    std::atomic<bool> mLoaded{false};
    std::uint32_t mControllerFilter = 0;
    float mTimer = 0.0f;
    SaveLoad::ReloadSwitch mReloads;
};
