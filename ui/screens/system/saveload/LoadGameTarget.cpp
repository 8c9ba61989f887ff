/*
 * Runs one slot's load as a state machine: Update advances mState frame by frame, and Act does the
 * current state's work only when mStep has been raised. Dialog callbacks and finished work pick
 * the next state and raise mStep, so a question on screen holds the flow until it is answered. The
 * storage checks lead to the confirmation, then to a load in phases whose reading is done on the
 * background thread. Each end is recorded by SetResult, after which Update does nothing more.
 */
#include "ui/screens/system/saveload/LoadGameTarget.h"

#include "engine/console/ENgcEngine.h"
#include "engine/core/EEngine.h"
#include "foundation/text/Printf.h"
#include "game/flow/BG.h"
#include "game/flow/BackgroundCommands.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/saveload/M2MTarget.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <string>

// Raised just before the load is posted and lowered on the application thread when phase 1 sees
// the background work complete.
std::atomic<bool> g_backgroundLoadInProgress{false};

LoadGameTarget::LoadGameTarget(M2MTarget* menu, const MemoryDevicePort_t& port, int flowOptions)
    : mpMenu(menu), mDiscErrors(gNumDiskErrors.load()), mPort(port), mOptions(flowOptions)
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    SaveLoad::PrepareDialog(*this);
    selectionCallback = makeFunctor(&selectionCallback, *this, &LoadGameTarget::SelectionCallback);
    zeroInputCallback = makeFunctor(&zeroInputCallback, *this, &LoadGameTarget::ZeroInputCallback);
    dialogClosedCallback = makeFunctor(&dialogClosedCallback, *this, &LoadGameTarget::DialogClosedCallback);
    InstallUpdate(kUpdatePriority);
}

LoadGameTarget::~LoadGameTarget()
{
    // A flow deleted while it still asks takes its question with it: the
    // dialog would otherwise answer into a record that has gone.
    if (mResult == kRunning)
        HideDialog();
    UIObjectBaseClean();
    SaveLoad::ReleaseController(mControllerFilter);
    _wiiHomeButton.Enable();
    // Called for every end but a completed load, a flow deleted while still running included.
    if (mResult != kLoaded)
        TRCStateMachine::Monitor(true, 0);
}

MemoryDevice_t LoadGameTarget::GetDevice() const
{
    // The menu's device wins over the one in the port; the port's counts only when the flow was
    // made without a menu.
    return mpMenu ? mpMenu->GetDevice() : mPort.device;
}

void LoadGameTarget::SetResult(std::int32_t result)
{
    // Any value but kRunning stops the flow: Update returns at once from then on, and the owner
    // reads the code through GetResult.
    mResult = result;
    // Whatever the end, the loader may reload again.
    mReloads.Resume();
}

void LoadGameTarget::Update()
{
    // A state chosen by a callback waits here until the dialog has finished its transition, so a
    // new dialog is not put up over one still opening or closing.
    if (mResult != kRunning || SaveLoad::DialogInTransition())
        return;
    switch (mState)
    {
    // Also the way back for a retry answer and for a new disc error: everything is checked again
    // from the top.
    case kStart:
        mState = kChecking;
        SpawnCheckingDialog(false);
        break;
    case kCancelling:
        SetResult(kCancelled);
        return;
    // The state moves on before the question goes up, so it is asked once. kStorageGoneAsked is
    // not watched below, or the missing medium would be found again behind its own question.
    case kStorageGone:
        mState = kStorageGoneAsked;
        SpawnMemCardRemovedDialog();
        break;
    case kCheckingMinimum:
        if (mTimer > 0.0f)
            mTimer -= _dt;
        if (mTimer < 0.0f)
        {
            mState = kRunChecks;
            mStep = true;
        }
        return;
    default:
        break;
    }
    // These states work behind a progress dialog or already ask about the missing medium, so a
    // restart from here would cut into them. The states that returned above never get this far.
    const bool watched = mState != kChecking && mState != kLoading && mState != kFormatting && mState != kDeleting &&
                         mState != kStorageGoneAsked && mState != kCancelling;
    if (watched)
    {
        // A count that differs from the noted one, say 3 against 2, restarts the flow. The new
        // count is stored at once, so one error causes one restart.
        if (gNumDiskErrors.load() != mDiscErrors)
        {
            HideDialog();
            mState = kStart;
            mDiscErrors = gNumDiskErrors.load();
            return;
        }
        bool present = true;
        // Either a status that says the medium has gone or a plain absence leads to the same
        // question. The pending step is dropped because it belonged to the state being left.
        if (GetSaveSlotDevice().IsCardInSlot(GetDevice(), present) == SaveLoad::kMediumGoneAnswer || !present)
        {
            HideDialog();
            mState = kStorageGone;
            mStep = false;
            return;
        }
    }
    if (mStep)
    {
        // Lowered before Act, since Act's handlers raise it again to ask for another step on the
        // next update; the other order would lose that request.
        mStep = false;
        Act();
    }
}

void LoadGameTarget::Act()
{
    // States that only wait for an answer, such as kNoSave or kDamaged, have no case here, so a
    // step taken in them does nothing.
    switch (mState)
    {
    case kRunChecks:
        PerformMemoryCardChecks();
        break;
    case kConfirm:
        SpawnLoadConfirmDialog();
        break;
    // The load does not start here: the loading dialog goes up first, and its ZeroInputCallback
    // raises the step that enters phase 0.
    case kConfirmed:
        mState = kLoading;
        mLoadPhase = 0;
        SpawnLoadingDialog();
        break;
    case kLoading:
        PerformLoadPhase();
        break;
    case kLoadFailed:
        SpawnLoadFailedDialog();
        break;
    case kCorrupt:
        mState = kFormatFirst;
        SpawnFormatDecideDialog();
        break;
    case kFormatFirst:
        mState = kFormatSecond;
        SpawnFormatDecideDialog();
        break;
    case kFormatSecond:
        mState = kFormatting;
        SpawnFormattingDialog();
        break;
    case kFormatCancel:
        SpawnFormatCancelDialog();
        break;
    case kFormatFailed:
        SpawnFormatFailDialog();
        break;
    case kFormatting:
        Format();
        break;
    case kFormatSucceeded:
        SpawnFormatSuccessDialog();
        break;
    case kDeleting:
        DeleteSave();
        break;
    default:
        break;
    }
}

bool LoadGameTarget::Answered(int status)
{
    // Every other status counts as an answer, errors included, and the caller goes on to its out
    // value. On false the caller must return at once, because mState has already changed.
    if (status != SaveLoad::kMediumGoneAnswer)
        return true;
    HideDialog();
    mState = kStorageGone;
    return false;
}

void LoadGameTarget::PerformMemoryCardChecks()
{
    // The checks go from the device to the card to the save, each one relying on those before it.
    // The first problem sets its state, puts up its dialog and ends the pass; SelectionCallback
    // then decides whether a new pass begins.
    SaveSlotDevice& device = GetSaveSlotDevice();
    const MemoryDevice_t number = GetDevice();
    bool finding = false;
    if (!Answered(device.IsWrongDevice(number, finding)))
        return;
    if (finding)
    {
        mState = kWrongDevice;
        SpawnWrongDeviceDialog();
        return;
    }
    if (!Answered(device.IsCardDamaged(mPort, finding)))
        return;
    if (finding)
    {
        mState = kDamaged;
        SpawnCardDamagedDialog();
        return;
    }
    if (!Answered(device.IsCardCorrupted(mPort, finding)))
        return;
    if (finding)
    {
        mState = kCorrupt;
        SpawnCardCorruptDialog();
        return;
    }
    bool save = false;
    const int formatted = device.IsCardFormatted(number, finding);
    // Tested before Answered, which would let this status through as an ordinary answer.
    if (formatted == SaveLoad::kFormatAnsweredCorrupt)
    {
        mState = kCorrupt;
        SpawnCardCorruptDialog();
        return;
    }
    if (!Answered(formatted))
        return;
    // An unformatted card is not asked for a save: save stays false and the card is treated as one
    // without a saved game.
    if (finding && !Answered(device.HasSavedGame(mPort, save)))
        return;
    if (!save)
    {
        if (mOptions & kOptionNoSaveNotice)
        {
            mState = kNoSave;
            SpawnNoSaveDialog();
        }
        else
        {
            HideDialog();
            SetResult(kContinueWithout);
        }
        return;
    }
    // The save is judged whole before any of it is used: a refused one is
    // the broken save the player may delete, and the log keeps why.
    std::string why;
    const int check = device.CheckSavedGame(mPort, why);
    if (check != MemoryCardCache::kSaveGood)
    {
        Printf("LoadGameTarget: the save of slot %d is refused: %s\n", static_cast<int>(mPort.slot),
               why.empty() ? "it has gone" : why.c_str());
        mState = kBrokenSave;
        SpawnWrongSaveDialog();
        return;
    }
    // A player who has said yes is not asked again when a disc error or a retry sends the flow
    // through the checks once more, since mConfirmed is never lowered.
    mState = mConfirmed ? kConfirmed : kConfirm;
    mStep = true;
}

void LoadGameTarget::ZeroInputCallback()
{
    // Serves the states whose dialogs have no buttons. Checking first enters its minimum wait,
    // with the timer set to one second; the working states step straight on to Act.
    if (mState == kChecking)
    {
        mState = kCheckingMinimum;
        mTimer = kCheckingSeconds;
    }
    else if (mState == kLoading || mState == kFormatting || mState == kDeleting)
        mStep = true;
}

void LoadGameTarget::Cancel()
{
    // Leaving ends the flow at once, so the step raised by SelectionCallback is taken back.
    // Otherwise the next update turns kCancelling into the result kCancelled.
    if (mOptions & kOptionCancelLeaves)
    {
        SetResult(kLeave);
        mStep = false;
    }
    else
        mState = kCancelling;
}

void LoadGameTarget::SelectionCallback(int choice)
{
    // Raised for every answer, so one that leaves mState unchanged runs that state's own step in
    // Act.
    mStep = true;
    const bool notice = (mOptions & kOptionNoSaveNotice) != 0;
    auto restartDeleting = [this] {
        // Set before the dialog goes up, so that its ZeroInputCallback finds the deleting state
        // and not the one that asked.
        mState = kDeleting;
        mStep = true;
        SpawnCheckingDialog(true);
    };
    switch (mState)
    {
    case kConfirm:
        if (choice == 0)
        {
            mConfirmed = true;
            mState = kConfirmed;
        }
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kCancelling;
        break;
    case kLoadFailed:
    case kBrokenSave:
        // The number is a button position, and the buttons depend on the option. With the notice
        // they are delete and cancel, so 0 deletes; without it they are continue and delete, so 0
        // ends with kContinueWithout and 1 deletes.
        if (choice == 0)
            notice ? restartDeleting() : SetResult(kContinueWithout);
        else if (choice == 1)
            notice ? Cancel() : restartDeleting();
        else if (choice == 2 || choice == kCancelAnswer)
            mState = kCancelling;
        break;
    case kNoSave:
        SetResult(kLeave);
        break;
    case kWrongDevice:
    case kDamaged:
    case kFormatFailed:
        // Retry is 0 in both layouts, while cancel is 1 of two buttons with the notice and 2 of
        // three without. Backing out with kCancelAnswer goes to kCancelling and ends with
        // kCancelled even when kOptionCancelLeaves is set.
        if (choice == 0)
            mState = kStart;
        else if (choice == 1)
            notice ? Cancel() : SetResult(kContinueWithout);
        else if (choice == 2 && !notice)
            Cancel();
        else if (choice == kCancelAnswer)
            mState = kCancelling;
        break;
    case kCorrupt:
        if (choice == 0)
            mState = kStart;
        else if (choice == 1 && !notice)
            SetResult(kContinueWithout);
        else if (choice == 2 && notice)
            Cancel();
        else if (choice == kCancelAnswer)
            mState = kCancelling;
        break;
    case kFormatFirst:
    case kFormatSecond:
        // Yes changes nothing here: the raised step lets Act go from the first question to the
        // second, and from the second to formatting, so it takes two yes answers.
        if (choice == 1 || choice == kCancelAnswer)
            mState = kFormatCancel;
        break;
    case kFormatCancel:
        if (choice == 0)
            Cancel();
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kCorrupt;
        break;
    case kFormatSucceeded:
        mState = kRunChecks;
        break;
    case kStorageGoneAsked:
        if (choice == 0)
            mState = kStart;
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kCancelling;
        break;
    default:
        mState = kCancelling;
        break;
    }
}

void LoadGameTarget::Format()
{
    const int answer = GetSaveSlotDevice().FormatCard(GetDevice());
    HideDialog();
    // Undoes the ban set by SpawnFormattingDialog, before the answer is looked at, so that no
    // outcome leaves reset forbidden.
    if (_pEngine)
        _pEngine->SetResetAllowed(true);
    if (answer == 1)
    {
        bool formatted = false;
        if (GetSaveSlotDevice().IsCardFormatted(GetDevice(), formatted) == SaveLoad::kMediumGoneAnswer)
            mState = kStorageGone;
        else
        {
            mState = formatted ? kFormatSucceeded : kFormatFailed;
            mStep = true;
        }
    }
    else if (answer == SaveLoad::kMediumGoneAnswer)
        mState = kStorageGone;
    else
    {
        mState = kFormatFailed;
        mStep = true;
    }
}

void LoadGameTarget::DeleteSave()
{
    const int answer = GetSaveSlotDevice().DeleteFile(mPort);
    if (answer != 1)
        Printf("LoadGameTarget: the save of slot %d could not be deleted (status %d)\n", static_cast<int>(mPort.slot),
               answer);
    // The checks run again whether or not the deletion worked: a save that has gone takes the
    // no-save branch, and one that stayed is judged anew.
    mState = kRunChecks;
    mStep = true;
}

void LoadGameTarget::PerformLoadPhase()
{
    // Every phase comes back on the next update until the load has ended.
    mStep = true;
    switch (mLoadPhase)
    {
    case 0:
        // Waits for earlier background work to end, so that the same test in phase 1 speaks of
        // this load.
        if (!BGCall_IsComplete())
            return;
        // Resumed only in SetResult, so after a failed load reloads stay stopped while the player
        // is being asked.
        mReloads.Stop();
        mControllerFilter = SaveLoad::GrabController("BackGroundLoadGrabControl");
        g_backgroundLoadInProgress.store(true);
        BGCall_PerformLoad();
        mLoadPhase = 1;
        break;
    case 1:
        if (!BGCall_IsComplete())
            return;
        g_backgroundLoadInProgress.store(false);
        SaveLoad::ReleaseController(mControllerFilter);
        // The town is built from the save here, on the application thread,
        // now that the background read has ended.
        if (mLoaded.load())
            _gd.LoadSavedNeighborhood();
        mLoadPhase = 2;
        break;
    default:
        HideDialog();
        // Back to 0 so that a later attempt starts from the first phase. On success the step is
        // taken back; on failure it stays raised, and the next update asks through kLoadFailed.
        mLoadPhase = 0;
        if (mLoaded.load())
        {
            mStep = false;
            SetResult(kLoaded);
        }
        else
            mState = kLoadFailed;
        break;
    }
}

void LoadGameTarget::BGCall_PerformLoad()
{
    // The command keeps a pointer to this flow, which therefore has to stay alive until the
    // background work is complete.
    SaveLoad::PostToBackground(
        new ExecuteMemberRoutineBackgroundCmd<LoadGameTarget>(this, &LoadGameTarget::BGExec_PerformLoad));
}

void LoadGameTarget::BGExec_PerformLoad()
{
    PerformLoad();
    // Comes after PerformLoad has stored mLoaded, so whoever waits for the end finds the answer
    // already written.
    _bg.End();
}

bool LoadGameTarget::PerformLoad()
{
    NghResFile::ResetChecksums();
    bool loaded = true;
    const int answer = GetSaveSlotDevice().LoadGame(mPort);
    if (answer != 1)
    {
        // Nothing half-read stays behind.
        if (NghResFile* file = GetNghResFile())
            file->FlushAllData();
        Printf("LoadGameTarget: the save of slot %d did not load (status %d)\n", static_cast<int>(mPort.slot), answer);
        loaded = false;
    }
    // The second read needs both the verify option and the absence of a save file object;
    // otherwise the answer 1 from LoadGame is enough.
    if (loaded && (mOptions & kOptionVerify) && !GetNghResFile())
        loaded = GetSaveSlotDevice().VerifySavedGame(mPort) == 1;
    mLoaded.store(loaded);
    return loaded;
}

void LoadGameTarget::Ask(const char* bodyKey, std::initializer_list<const char*> buttons, int selected, bool keepBody)
{
    SaveLoad::Ask(*this, GetDevice(), bodyKey, buttons, selected, keepBody);
}

void LoadGameTarget::Progress(const char* bodyKey)
{
    HideDialog();
    SaveLoad::SetBody(*this, GetDevice(), bodyKey);
    SaveLoad::SetButtons(*this, {}, 0);
    // Work is under way behind this dialog. The questions that can follow a check or a load call
    // AllowInterruptions before they ask.
    SaveLoad::BlockInterruptions();
    SpawnDialog();
}

void LoadGameTarget::SpawnCheckingDialog(bool deleting)
{
    if (mpMenu)
        mpMenu->HideWidget();
    const bool removable = GetDevice() != kMemoryDeviceFlash;
    HideDialog();
    // The deleting text is used for removable storage only; a deletion on flash shows the checking
    // text.
    body =
        _globals.GetPDAString(removable && deleting ? "ngc_info_deletingdata_body" : "ngc_info_checkingdata_body", true)
            .c_str();
    SaveLoad::SetButtons(*this, {}, 0);
    SaveLoad::BlockInterruptions();
    SpawnDialog();
}

void LoadGameTarget::SpawnWrongDeviceDialog()
{
    SaveLoad::AllowInterruptions();
    // The order of the buttons is an agreement with SelectionCallback, which knows them only by
    // position; a button added or moved here needs its case changed there.
    if (mOptions & kOptionNoSaveNotice)
        Ask("", {"retry", "cancel"}, 0, false);
    else
        Ask("", {"retry", "ngc_continue", "cancel"}, 0, false);
}

void LoadGameTarget::SpawnCardDamagedDialog()
{
    SaveLoad::AllowInterruptions();
    if (mOptions & kOptionNoSaveNotice)
        Ask("ngc_ok_damaged_body", {"retry", "cancel"}, 0, false);
    else
        Ask("ngc_ok_damaged_body", {"retry", "ngc_continue", "cancel"}, 0, false);
}

void LoadGameTarget::SpawnCardCorruptDialog()
{
    SaveLoad::AllowInterruptions();
    // The single button answers 0, which sends the flow back to kStart, so the storage is examined
    // again.
    Ask("ngc_ok_corrupt_body", {"ok"}, 0, false);
}

void LoadGameTarget::SpawnWrongSaveDialog()
{
    SaveLoad::AllowInterruptions();
    if (mOptions & kOptionNoSaveNotice)
        Ask("ngc_ok_wrongsavedgame_body", {"ngc_deletefile", "cancel"}, 0, false);
    else
        Ask("ngc_ok_wrongsavedgame_body", {"ngc_continue", "ngc_deletefile"}, 0, false);
}

void LoadGameTarget::SpawnNoSaveDialog()
{
    SaveLoad::AllowInterruptions();
    Ask("ngc_ok_nosavedgame_body", {"ok"}, 0, false);
}

void LoadGameTarget::SpawnLoadConfirmDialog()
{
    SaveLoad::AllowInterruptions();
    Ask("ngc_yesno_loadgame_confirm_memcard_body", {"yes", "no"}, 0, false);
}

void LoadGameTarget::SpawnLoadingDialog()
{
    Progress("ngc_info_loadingdata_body");
}

void LoadGameTarget::SpawnLoadFailedDialog()
{
    SaveLoad::AllowInterruptions();
    if (mOptions & kOptionNoSaveNotice)
        Ask("ngc_ok_loadfailed_body", {"ngc_deletefile", "cancel"}, 0, false);
    else
        Ask("ngc_ok_loadfailed_body", {"ngc_continue", "ngc_deletefile"}, 0, false);
}

void LoadGameTarget::SpawnMemCardRemovedDialog()
{
    if (mpMenu)
        mpMenu->HideWidget();
    SaveLoad::AllowInterruptions();
    // The dialog was emptied when the medium was found gone, and a dialog
    // without a body never shows: the question carries its own text.
    Ask(SaveLoad::kStorageGoneBody, {"retry", "cancel"}, 0, true);
}

void LoadGameTarget::SpawnFormatDecideDialog()
{
    // No is preselected, so pressing confirm without moving does not agree to formatting.
    Ask(nullptr, {"yes", "no"}, 1, true);
}

void LoadGameTarget::SpawnFormattingDialog()
{
    // Reset stays forbidden until Format has its answer.
    if (_pEngine)
        _pEngine->SetResetAllowed(false);
    SaveLoad::SetButtons(*this, {}, 0);
    SpawnDialog();
}

void LoadGameTarget::SpawnFormatCancelDialog()
{
    Ask(nullptr, {"yes", "no"}, 0, true);
}

void LoadGameTarget::SpawnFormatFailDialog()
{
    if (mOptions & kOptionNoSaveNotice)
        Ask(nullptr, {"retry", "cancel"}, 0, true);
    else
        Ask(nullptr, {"retry", "ngc_continue", "cancel"}, 0, true);
}

void LoadGameTarget::SpawnFormatSuccessDialog()
{
    Ask(nullptr, {"ok"}, 0, true);
}
