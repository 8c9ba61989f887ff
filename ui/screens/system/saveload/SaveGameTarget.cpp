/*
 * Runs one save to a slot as a state machine that is stepped once per update. Update() watches for
 * the storage going away, and when mStep is up it lets Act() do the work of mState; a dialog is
 * then left open, and its answer comes back through ZeroInputCallback() or SelectionCallback(),
 * which choose the next state and raise mStep again. PerformSaveGame() is a second machine inside
 * kSaving, counted by mSavePhase, that hands the write to the background and waits for it. The
 * flow is over once mResult is no longer kRunning, and from then on Update() does nothing. Pause,
 * music, reset and controller are held along the way, with a flag or filter for each, so that
 * either the normal end or the destructor can give them back.
 */
#include "ui/screens/system/saveload/SaveGameTarget.h"

#include "audio/front/cSoundPlayer.h"
#include "engine/console/ENgcEngine.h"
#include "engine/console/input/EVibrate.h"
#include "engine/core/EAudio.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "game/flow/BG.h"
#include "game/flow/BackgroundCommands.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/saveload/M2MTarget.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

namespace
{

void AllowReset(bool allowed)
{
    if (_pEngine)
        _pEngine->SetResetAllowed(allowed);
}
} // namespace

SaveGameTarget::SaveGameTarget(M2MTarget* menu, const MemoryDevicePort_t& port, int flowOptions)
    : mpMenu(menu), mPort(port), mOptions(flowOptions)
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    SaveLoad::PrepareDialog(*this);
    selectionCallback = makeFunctor(&selectionCallback, *this, &SaveGameTarget::SelectionCallback);
    zeroInputCallback = makeFunctor(&zeroInputCallback, *this, &SaveGameTarget::ZeroInputCallback);
    dialogClosedCallback = makeFunctor(&dialogClosedCallback, *this, &SaveGameTarget::DialogClosedCallback);
    InstallUpdate(kUpdatePriority);
}

SaveGameTarget::~SaveGameTarget()
{
    // A flow deleted while it still asks takes its question with it: the
    // dialog would otherwise answer into a record that has gone.
    if (mResult == kRunning)
        HideDialog();
    // The calls below can follow a normal end as well: Pause() and Music() return at once when
    // nothing is held, and the reset is allowed again only if mResetRefused is still set.
    UIObjectBaseClean();
    // A flow deleted half-way gives back what it held.
    SaveLoad::ReleaseController(mControllerFilter);
    Pause(false);
    Music(false);
    if (mResetRefused)
        AllowReset(true);
    _wiiHomeButton.Enable();
    if (mResult != kSaved)
        TRCStateMachine::Monitor(true, 0);
}

bool SaveGameTarget::FromCreateATav() const
{
    // A flow made without a menu counts as not coming from there, so it takes the screen-clear
    // steps in PerformSaveGame().
    return mpMenu && mpMenu->IsFromCreateATav();
}

float SaveGameTarget::GetSavingTime() const
{
    return static_cast<float>(SaveLoad::Now() - mTimerMark);
}

void SaveGameTarget::Pause(bool on)
{
    // The simulator's pause is raised and released in pairs, so the flag lets this flow add one
    // pause at most and take back no more than its own. Pause(true), Pause(true), Pause(false)
    // comes to one IncPause() and one ReleasePause().
    if (on == mPauseHeld)
        return;
    if (cSimulator* simulator = GetSimulator())
        on ? simulator->IncPause() : simulator->ReleasePause();
    mPauseHeld = on;
}

void SaveGameTarget::Music(bool paused)
{
    // Several steps ask for silence and several end it; the flag folds repeated requests into one
    // PauseMusic() and one RestoreMusic().
    if (paused == mMusicPaused)
        return;
    paused ? PauseMusic() : RestoreMusic();
    mMusicPaused = paused;
}

void SaveGameTarget::PauseMusic()
{
    if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
    {
        player->PauseMusic();
        player->PauseSounds();
    }
    if (_pActualAudio)
    {
        _pActualAudio->PauseMusic();
        _pActualAudio->Update();
        _pActualAudio->Update();
    }
    gAudioEnabled.store(0);
}

void SaveGameTarget::RestoreMusic()
{
    if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
    {
        player->ResumeSounds();
        player->ResumeMusic();
    }
    if (_pActualAudio)
        _pActualAudio->ResumeMusic();
    gAudioEnabled.store(1);
}

void SaveGameTarget::SetScreenClear(bool clear)
{
    if (!_pGfx)
        return;
    EVec3 colour;
    int alpha = 0;
    // Colour and alpha are read back and written unchanged, because the clear flag can only be set
    // together with them.
    _pGfx->GetBackgroundColor(colour, alpha);
    _pGfx->SetBackgroundColor(colour, alpha, clear);
}

void SaveGameTarget::Update()
{
    if (mResult != kRunning || SaveLoad::DialogInTransition())
        return;
    // Tested before mStep, since the places that set kMediumGone do not all raise it. Moving to
    // kStorageGoneAsked first makes the question appear once and not on every update.
    if (mState == kMediumGone)
    {
        mState = kStorageGoneAsked;
        mStep = false;
        SpawnMemCardRemovedDialog();
        return;
    }
    // The range tests rely on the order of the state enum: a new state placed between
    // kFormattingShown and kStartSave, or after kSaveFailed, is left unwatched too.
    const bool unwatched = mState == kStart || mState == kStorageGoneAsked ||
                           (mState >= kFormattingShown && mState <= kStartSave) || mState >= kSaveFailed;
    // While the background write runs, the storage is not queried from here; PerformSaveGame()
    // raises this flag before posting the write and drops it after the write has ended.
    if (!unwatched && !g_backgroundSaveInProgress.load())
    {
        bool present = true;
        const int answer = GetSaveSlotDevice().IsCardInSlot(mPort.device, present);
        // A loss during kSaving is only noted. Leaving the state here would skip the later phases,
        // which release the controller, the pause and the music; the note decides which failure is
        // shown at the end.
        if (mState == kSaving && !present)
            mMediumGoneDuringSave = true;
        else if (answer == 1 && !present)
        {
            HideDialog();
            mState = kMediumGone;
            return;
        }
    }
    if (mStep)
    {
        // Lowered before Act() runs, so that a step which raises it again gets another turn on the
        // next update.
        mStep = false;
        Act();
    }
}

void SaveGameTarget::Act()
{
    switch (mState)
    {
    case kStart:
        SpawnCheckingDialog();
        break;
    case kRunChecks:
        PerformMemoryCardChecks();
        break;
    case kFormatDecide:
        SpawnFormatDecideDialog();
        break;
    case kFormatConfirm:
        SpawnFormatConfirmDialog();
        break;
    case kFormatCancel:
        SpawnFormatCancelDialog();
        break;
    case kFormatFailed:
        SpawnFormatFailDialog();
        break;
    case kFormattingShown:
        SpawnFormattingDialog();
        break;
    case kFormatNow:
        Format();
        break;
    case kFormatSucceeded:
        SpawnFormatSuccessDialog();
        break;
    case kStartSave:
        // A check-only flow has passed every test by now and ends as kSaved without writing
        // anything.
        if (mOptions & kOptionCheckOnly)
        {
            HideDialog();
            mResult = kSaved;
            break;
        }
        HideDialogCursor(true);
        SpawnSavingDialog();
        mMediumGoneDuringSave = false;
        // PerformSaveGame() leaves the phase at kIdlePhase when it ends, so each new save has to
        // be wound back to 0 here.
        mSavePhase = 0;
        break;
    case kSaving:
        // Every phase comes back on the next update until the last.
        mStep = true;
        // The last phase lowers mStep itself, which is why it is raised before this call and not
        // after it.
        PerformSaveGame();
        break;
    case kSaveFailed:
        SpawnSaveFailedDialog();
        break;
    case kStop:
        mResult = kStopped;
        break;
    default:
        break;
    }
}

// Turns a device status into "carry on" or "give up". Only kMediumGoneAnswer gives up: it closes
// the dialog and sets kMediumGone, so the caller must return at once without touching mState. Any
// other status carries on, and the finding keeps its preset value if the call did not write one.
bool SaveGameTarget::Answered(int status)
{
    if (status != SaveLoad::kMediumGoneAnswer)
        return true;
    HideDialog();
    mState = kMediumGone;
    return false;
}

void SaveGameTarget::Stop()
{
    HideDialog();
    mState = kStop;
    mStep = true;
}

// The tests run from the medium inwards: wrong device, damaged, corrupt, unformatted, existing
// save, space. The first finding ends the pass, either with its question or, under
// kOptionNoProblemDialogs, with Stop(). States that ask a question here leave mStep down, so
// nothing moves until the player answers.
void SaveGameTarget::PerformMemoryCardChecks()
{
    SaveSlotDevice& device = GetSaveSlotDevice();
    const bool quiet = (mOptions & kOptionNoProblemDialogs) != 0;
    bool finding = false;
    if (!Answered(device.IsWrongDevice(mPort.device, finding)))
        return;
    if (finding)
    {
        quiet ? Stop() : (mState = kWrongDevice, SpawnWrongDeviceDialog());
        return;
    }
    if (!Answered(device.IsCardDamaged(mPort, finding)))
        return;
    if (finding)
    {
        quiet ? Stop() : (mState = kDamaged, SpawnCardDamagedDialog());
        return;
    }
    bool corrupt = false;
    if (!Answered(device.IsCardCorrupted(mPort, corrupt)))
        return;
    // Preset to true so that storage already known to be corrupt, for which the format test is
    // skipped, is reported as corrupt and never as unformatted.
    bool formatted = true;
    if (!corrupt)
    {
        const int answer = device.IsCardFormatted(mPort.device, formatted);
        // The format test can itself discover corruption; that status is sorted out before
        // Answered(), which would otherwise take it as an ordinary answer.
        if (answer == SaveLoad::kFormatAnsweredCorrupt)
            corrupt = true;
        else if (!Answered(answer))
            return;
    }
    if (corrupt)
    {
        quiet ? Stop() : (mState = kCorrupt, SpawnCardCorruptDialog());
        return;
    }
    if (!formatted)
    {
        quiet ? Stop() : (mState = kFormatDecide, SpawnFormatDecideDialog());
        return;
    }
    bool exists = false;
    if (!Answered(device.HasSavedGame(mPort, exists)))
        return;
    // Any file in the slot is a save the player may still want, valid or
    // damaged: it is replaced only after the question. Checking alone
    // replaces nothing and asks nothing.
    if (exists && !(mOptions & kOptionCheckOnly))
    {
        if (!device.HasValidSavedGame(mPort))
            Printf("SaveGameTarget: slot %d holds a save that does not load; asking before it is replaced\n",
                   static_cast<int>(mPort.slot));
        mState = kOverwrite;
        SpawnOverwriteDialog();
        return;
    }
    bool enough = false;
    unsigned reasons = 0;
    if (!Answered(device.HasSpaceForSave(mPort.device, enough, &reasons)))
        return;
    if (!enough)
    {
        // Ends the flow with its own result and no question, so the caller can tell lack of space
        // from a plain stop. This option is looked at before the quiet one and wins when both are
        // set.
        if (mOptions & kOptionNoSpaceEnds)
        {
            HideDialog();
            mState = kStop;
            mResult = kNoSpace;
        }
        else if (quiet)
            Stop();
        else
        {
            mState = kNotEnoughSpace;
            SpawnNoSpaceDialog(reasons == 1 ? kNoSpaceFiles : kNoSpaceGeneric);
        }
        return;
    }
    mState = kStartSave;
    mStep = true;
}

// Moves on from the three dialogs that have no buttons: checking, formatting and saving. Because
// the work starts from here and not from the step that opened the dialog, the notice is raised
// before the long operation begins.
void SaveGameTarget::ZeroInputCallback()
{
    if (mState == kStart)
    {
        bool present = true;
        // kStart is not watched by Update(), so this is where a medium missing from the beginning
        // is caught, and only when the caller asked for it. The flow then ends with kMediumMissing
        // instead of asking about the loss.
        if ((mOptions & kOptionMediumAfterCheck) && GetSaveSlotDevice().IsCardInSlot(mPort.device, present) == 1 &&
            !present)
        {
            HideDialog();
            mResult = kMediumMissing;
            mStep = false;
            return;
        }
        mState = kRunChecks;
        mStep = true;
    }
    else if (mState == kFormattingShown)
    {
        mFormatted = false;
        mState = kFormatNow;
        mStep = true;
    }
    else if (mState == kStartSave)
    {
        mState = kSaving;
        mStep = true;
    }
}

// Without kOptionRefusalLeaves this only sets kStop and counts on mStep being up already, as
// SelectionCallback() leaves it; the next update then turns kStop into kStopped.
void SaveGameTarget::Refuse()
{
    if (mOptions & kOptionRefusalLeaves)
    {
        mResult = kRefused;
        mStep = false;
    }
    else
        mState = kStop;
}

void SaveGameTarget::SelectionCallback(int choice)
{
    // Raised first, so the branches below need only pick a state; those that end or leave the flow
    // lower it again. Choices count the buttons from 0 in the order the Spawn method listed them,
    // and kCancelAnswer stands for backing out.
    mStep = true;
    switch (mState)
    {
    case kWrongDevice:
    case kDamaged:
    case kCorrupt:
        Refuse();
        break;
    case kOverwrite:
        if (choice == 0)
            mState = kStartSave;
        else if (choice == 1 || choice == kCancelAnswer)
            Refuse();
        break;
    case kNotEnoughSpace:
        // Choice 1 exists only when kOptionManageStorage added the second button; it asks for a
        // reset into the console's menu.
        if (choice == 0)
            mResult = kContinueWithout;
        else if (choice == 1)
        {
            RequestReset(kResetReturnToMenu);
            mStep = false;
        }
        else
            Refuse();
        break;
    case kFormatDecide:
        if (choice == 0)
            mState = kFormatConfirm;
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kFormatCancel;
        break;
    case kFormatConfirm:
        if (choice == 0)
            mState = kFormattingShown;
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kFormatCancel;
        break;
    case kFormatCancel:
        // This question is about giving up the format, so "yes" refuses and "no" returns to the
        // first format question.
        if (choice == 0)
            Refuse();
        else if (choice == 1 || choice == kCancelAnswer)
            mState = kFormatDecide;
        break;
    case kFormatFailed:
        // A retry goes back to kStart, so the checking dialog and all the tests run again before
        // another format is offered.
        if (choice == 0)
            mState = kStart;
        else if (choice == 1)
            mResult = kContinueWithout;
        else if (choice == kCancelAnswer)
            Refuse();
        break;
    case kFormatSucceeded:
        mState = kStart;
        break;
    default:
        mState = kStop;
        break;
    }
}

void SaveGameTarget::Format()
{
    mFormatSucceeded = false;
    const int answer = GetSaveSlotDevice().FormatCard(mPort.device);
    mFormatted = true;
    // Undoes what SpawnFormattingDialog() set up, whatever the outcome, before the answer is
    // looked at.
    HideDialog();
    AllowReset(true);
    mResetRefused = false;
    Music(false);
    mStep = true;
    if (answer == 1)
    {
        mFormatSucceeded = true;
        // A reported success is checked by asking the storage again. The preset false means a
        // check that yields no finding counts as a failed format.
        bool formatted = false;
        const int check = GetSaveSlotDevice().IsCardFormatted(mPort.device, formatted);
        mState = check == SaveLoad::kMediumGoneAnswer ? kMediumGone : formatted ? kFormatSucceeded : kFormatFailed;
    }
    else if (answer == SaveLoad::kMediumGoneAnswer)
        mState = kMediumGone;
    else
        mState = kFormatFailed;
}

// Runs as many phases as it can in one call: a phase with nothing to wait for falls through to the
// next, and one that must wait returns false and is entered again on the next update. mSavePhase
// is advanced before each fall-through, so work already done is not repeated.
bool SaveGameTarget::PerformSaveGame()
{
    switch (mSavePhase)
    {
    case 0:
        mTimerMark = SaveLoad::Now();
        mSaveEnded = false;
        Pause(true);
        if (EVibrate* rumble = _globals.GetVibrate())
            rumble->StopAllVibration();
        // The current house is brought up to date first, lot data and then the house into the
        // neighborhood file, so that the save to come includes it. kOptionKeepHouse leaves the
        // stored house as it is.
        if (!(mOptions & kOptionKeepHouse))
        {
            if (House* house = GetHouse())
                house->ComputeAndStoreLotData();
            if (Neighborhood* town = GetNeighborhood())
                town->SaveHouse(GetNghResFile());
        }
        mSavePhase = 3;
        [[fallthrough]];
    case 3:
        // Earlier background work must finish first; otherwise the completion test in phase 7
        // could not be tied to this save.
        if (!BGCall_IsComplete())
            return false;
        mSaveAnswer.store(0);
        mReloads.Stop();
        mControllerFilter = SaveLoad::GrabController("BackGroundSaveGrabControl");
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        if (!FromCreateATav())
            SetScreenClear(false);
        mFrameCounter = kFramesBeforeSave;
        mSavePhase = 4;
        [[fallthrough]];
    case 4:
        // Lets exactly the set number of updates pass: starting from 2, the calls see 2 and 1 and
        // return, and the third sees 0 and goes on.
        if (mFrameCounter-- > 0)
            return false;
        mSavePhase = 5;
        [[fallthrough]];
    case 5:
        // Must be up before the command is posted, or Update() could query the storage while the
        // write is using it.
        g_backgroundSaveInProgress.store(true);
        // The sounds stop here, on the application thread, before the write
        // starts; they come back once it has ended.
        Music(true);
        BGCall_SaveGame();
        mSavePhase = 7;
        return false;
    case 7:
        if (!BGCall_IsComplete())
            return false;
        g_backgroundSaveInProgress.store(false);
        mFrameCounter = kFramesAfterSave;
        mSavePhase = 8;
        [[fallthrough]];
    case 8:
        if (mFrameCounter-- > 0)
            return false;
        mSavePhase = 9;
        [[fallthrough]];
    case 9:
        // Tests the same condition as phase 3, so the clear is turned back on just where it was
        // turned off.
        if (!FromCreateATav())
            SetScreenClear(true);
        SaveLoad::ReleaseController(mControllerFilter);
        mSavePhase = 10;
        [[fallthrough]];
    case 10:
        // This phase is entered on every update until the notice has been up long enough;
        // mSaveEnded keeps the pause, the answer and the reloads from being handled more than
        // once.
        if (!mSaveEnded)
        {
            mSaveEnded = true;
            Pause(false);
            mSaved = mSaveAnswer.load() == 1;
            if (mSaved)
                UIDB::UIDBSetInt("SelectedSaveGame", static_cast<int>(mPort.device));
            // The game goes on under the notice while its minimum runs.
            mReloads.Resume();
        }
        // The time counts from phase 0, preparation included. A save that took longer than
        // kSavingSeconds closes its notice at once, while a quicker one waits out the rest.
        if (GetSavingTime() < kSavingSeconds)
            return false;
        break;
    default:
        return false;
    }
    mStep = false;
    HideDialog();
    AllowReset(true);
    mResetRefused = false;
    Music(false);
    HideDialogCursor(false);
    if (mSaved)
        mResult = kSaved;
    else
    {
        const int answer = mSaveAnswer.load();
        Printf("SaveGameTarget: the save to slot %d failed (status %d)\n", static_cast<int>(mPort.slot), answer);
        // A loss seen by Update() counts even if the write reported some other status, so the
        // player gets the save-failed notice and not the damaged one.
        if (answer == SaveLoad::kMediumGoneAnswer || mMediumGoneDuringSave)
        {
            mState = kSaveFailed;
            mStep = true;
        }
        else
        {
            mState = kDamaged;
            SpawnCardDamagedDialog();
        }
    }
    mSavePhase = kIdlePhase;
    return mSaved;
}

void SaveGameTarget::BGCall_SaveGame()
{
    SaveLoad::PostToBackground(
        new ExecuteMemberRoutineBackgroundCmd<SaveGameTarget>(this, &SaveGameTarget::BGExec_SaveGame));
}

void SaveGameTarget::BGExec_SaveGame()
{
    // The answer is stored before End() because the application thread reads it once
    // BGCall_IsComplete() reports the work done.
    mSaveAnswer.store(GetSaveSlotDevice().SaveGame(mPort, false));
    _bg.End();
}

void SaveGameTarget::Ask(const char* bodyKey, std::initializer_list<const char*> buttons, int selected, bool keepBody)
{
    SaveLoad::Ask(*this, mPort.device, bodyKey, buttons, selected, keepBody);
}

void SaveGameTarget::SpawnCheckingDialog()
{
    // The menu's own list is hidden first so that it does not stay up behind the flow's dialogs.
    if (mpMenu)
        mpMenu->HideWidget();
    SaveLoad::BlockInterruptions();
    Ask("ngc_info_checkingdata_body", {}, 0, false);
}

void SaveGameTarget::SpawnWrongDeviceDialog()
{
    Ask("", {"retry", "ngc_continue"}, 0, false);
}

void SaveGameTarget::SpawnCardDamagedDialog()
{
    HideDialog();
    body = _globals.GetNewUIString("option_generic_no_save", true, nullptr).c_str();
    SaveLoad::SetButtons(*this, {"retry", "ngc_continue"}, 0);
    SpawnDialog();
}

void SaveGameTarget::SpawnCardCorruptDialog()
{
    Ask("ngc_ok_corrupt_body", {"ok"}, 0, false);
}

void SaveGameTarget::SpawnOverwriteDialog()
{
    SaveLoad::AllowInterruptions();
    // Starts on "no", as do the first two format questions, so a hasty confirm does not replace
    // the save.
    Ask("ngc_yesno_overwrite_body", {"yes", "no"}, 1, false);
}

void SaveGameTarget::SpawnNoSpaceDialog(NoSpaceType type)
{
    SaveLoad::AllowInterruptions();
    const bool removable = mPort.device != kMemoryDeviceFlash;
    // Only a file shortage on the console's own storage gets the "wii_nospace" text. With reasons
    // == 1 and kMemoryDeviceFlash the key is "wii_nospace"; the same shortage on another device,
    // or any other reason, gives "ngc_ok_nospace_body".
    const char* key = type == kNoSpaceGeneric               ? "ngc_ok_nospace_body"
                      : type == kNoSpaceFiles && !removable ? "wii_nospace"
                      : type == kNoSpaceFiles               ? "ngc_ok_nospace_body"
                                                            : "";
    HideDialog();
    body = _globals.GetPDAString(key, true).c_str();
    if (mOptions & kOptionManageStorage)
        SaveLoad::SetButtons(*this, {"ngc_continue", "ngc_manage_memcard"}, 0);
    else
        SaveLoad::SetButtons(*this, {"ngc_continue"}, 0);
    SpawnDialog();
}

void SaveGameTarget::SpawnFormatDecideDialog()
{
    Ask("", {"yes", "no"}, 1, false);
}

void SaveGameTarget::SpawnFormatConfirmDialog()
{
    Ask(nullptr, {"yes", "no"}, 1, true);
}

void SaveGameTarget::SpawnFormattingDialog()
{
    AllowReset(false);
    // Remembers that reset is refused, so the destructor can allow it again if the flow is deleted
    // before Format() runs.
    mResetRefused = true;
    Music(true);
    Ask(nullptr, {}, 0, true);
}

void SaveGameTarget::SpawnFormatCancelDialog()
{
    Ask(nullptr, {"yes", "no"}, 0, true);
}

void SaveGameTarget::SpawnFormatFailDialog()
{
    Ask(nullptr, {"retry", "ngc_continue"}, 0, true);
}

void SaveGameTarget::SpawnFormatSuccessDialog()
{
    Ask(nullptr, {"ok"}, 0, true);
}

void SaveGameTarget::SpawnSavingDialog()
{
    // The sound is held from the moment the notice opens; when phase 5 asks again, the guard in
    // Music() makes that request do nothing.
    Music(true);
    SaveLoad::BlockInterruptions();
    AllowReset(false);
    mResetRefused = true;
    Ask("ngc_info_savingdata_body", {}, 0, false);
}

void SaveGameTarget::SpawnSaveFailedDialog()
{
    SaveLoad::AllowInterruptions();
    Ask("save_failed", {"ok"}, 0, false);
}

void SaveGameTarget::SpawnMemCardRemovedDialog()
{
    if (mpMenu)
        mpMenu->HideWidget();
    // The console's storage has no text of its own for this question, and a
    // dialog without a body never shows.
    Ask(SaveLoad::kStorageGoneBody, {"retry", "cancel"}, 0, false);
}
