/*
 * Takes the request found in MEM_source through the slot list to the flow request posted on
 * leaving. mTask says what is being done and mWidgetState which stage the screen is in; Update
 * handles a change of stage once no generic dialog is up. The list is filled, shown and, after a
 * slot is confirmed, hidden, and the hidden stage creates the load or save flow as mpChild.
 * PollLoadSaveTarget reads that flow's result on each update, and the ways out pass through
 * kLeaving, which posts the request, and kUnloading before kFinished.
 */
#include "ui/screens/system/saveload/M2MTarget.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/flow/StateMachineFlow.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/VurParagraph.h"
#include "ui/screens/system/dialogs/G2DTarget.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/saveload/CreateATavExit.h"
#include "ui/screens/system/saveload/LoadGameTarget.h"
#include "ui/screens/system/saveload/SaveGameTarget.h"
#include "ui/screens/system/saveload/SaveLoadSupport.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <cstring>
#include <string>

namespace
{

// GetVariable answers a name it has no value for with an empty string; among these that is
// M2M_body_text, whose text comes through GetLocalizable.
constexpr const char* kReadable[] = {"M2M_exists",         "M2M_swf_Type",       "M2M_swf_boxWidth",
                                     "M2M_swf_boxHeight1", "M2M_swf_boxHeight2", "M2M_swf_boxHeight3",
                                     "M2M_body_text"};
constexpr const char* kSettable[] = {"M2M_loaded",   "M2M_DPAD_UP",       "M2M_DPAD_DOWN",
                                     "M2M_X_BUTTON", "M2M_SELECT_BUTTON", "M2M_CANCEL_BUTTON"};
constexpr const char* kLocalised[] = {"M2M_body_text", "M2M_item_text0", "M2M_item_text1", "M2M_item_text2"};
constexpr const char* M2M_buttonN_Table[M2MTarget::kSlots] = {"M2M_button0", "M2M_button1", "M2M_button2"};
constexpr const char* kItemTextPrefix = "M2M_item_text";

// The flow requests the menu may post when it leaves.
constexpr int kPostedRequests[] = {1, 4, 7, 10, 25, 26, 27, 30, 32};
// Those that first drop the save file's cached sections.
constexpr int kFlushingRequests[] = {1, 4, 26};

// The sum of LoadGameTarget's three options, 1 + 2 + 4: tell the player when there is no save,
// verify, and let cancel leave.
constexpr int kLoadOptions = 7;
constexpr int kSaveOptions = 4;
constexpr int kSaveOptionsKeepHouse = 5;

bool Is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

template <std::size_t N>
bool Contains(const int (&list)[N], int value)
{
    for (int entry : list)
        if (entry == value)
            return true;
    return false;
}

BString2 Text(const char* key)
{
    BString2 text;
    text = _globals.GetPDAString(key, true).c_str();
    return text;
}

bool DialogSpawned()
{
    const G2DTarget* dialog = _globals.GetGenericDialog();
    return dialog && dialog->IsG2DSpawned();
}

void HideGenericDialog()
{
    if (G2DTarget* dialog = _globals.GetGenericDialog())
        dialog->HideDialog();
}

void PostRequest(int request)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
}

} // namespace

void M2MTarget::ResetPort(MemoryDevicePort_t& port)
{
    port.device = SaveLoad::kNoDevice;
    port.slot = SaveLoad::kNone;
}

bool M2MTarget::IsNone(std::int32_t value)
{
    return value == SaveLoad::kNone;
}

M2MTarget::M2MTarget()
{
    SaveLoad::PrepareDialog(*this);
    ResetPort(mPort);
    BindCallbacks();
    // Bound before the switch below, because the questions asked there hand this functor to the
    // dialog.
    selectionCallback = makeFunctor(&selectionCallback, *this, &M2MTarget::SelectionCallback);
    dialogClosedCallback = makeFunctor(&dialogClosedCallback, *this, &M2MTarget::DialogClosedCallback);
    SetName(kName);
    UIObjectBaseInit();
    for (const char* name : kReadable)
        InstallGetVariableCommand(name);
    for (const char* name : kSettable)
        InstallSetVariableCommand(name);
    for (const char* name : kLocalised)
        InstallGetLocalizableCommand(name);
    Install2DObject("M2M_icon", EResourceManager::CalcId("EMPTY", true), 0);
    InstallAudio("M2M_NAVIGATE_SOUND", EResourceManager::CalcId("UI_BROWSE", true));
    InstallAudio("M2M_SELECT_SOUND", EResourceManager::CalcId("UI_SELECT", true));
    InstallAudio("M2M_BADSELECT_SOUND", EResourceManager::CalcId("UI_BACK", true));
    mSource = UIDB::UIDBGetInt("MEM_source");
    mFromCreateATav = mSource == kSourceCreateATav;
    mFromSource8Or10 = mSource == kSourceSave8 || mSource == kSourceSave10;
    // Stays pushed until UnloadDialog pops it.
    mButtonFilter = pushVurButtonFilterALL(kName);
    InstallUpdate(kUpdatePriority);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        if (!screens->IsScreenManaged(kScreen))
            screens->LoadUIScreen(kScreen);
    // A load is only noted here and prepared by Update once the movie has loaded. Saving goes
    // straight to the slot list, while leaving create-a-person or the game begins with a question.
    switch (mSource)
    {
    case kSourceLoad:
        mTask = kTaskLoadRequested;
        mPending = true;
        break;
    case kSourceCreateATav:
        mTask = kTaskSaveBeforeLeaving;
        SpawnSaveBeforeQuitMAKDialog();
        break;
    case kSourceSave:
    case kSourceSave8:
    case kSourceSave9:
    case kSourceSave10:
        StartSaving();
        break;
    case kSourceQuit:
        if (CanSaveBeforeQuit())
        {
            mTask = kTaskSaveBeforeLeaving;
            SpawnSaveBeforeQuitGameDialog();
        }
        else
        {
            mTask = kTaskLeaveWithoutSaving;
            SpawnNoSaveBeforeQuitDialog();
        }
        break;
    default:
        // Nobody asked for anything: the menu stays idle.
        mTask = 0xFFFFFFFFu;
        break;
    }
    mInitialTask = mTask;
    // Whoever reads the result finds 0 unless a save succeeds or the player chooses to go on
    // without saving.
    UIDB::UIDBSetInt("MEM_result", 0);
    mBody = BString2();
    for (BString2& item : mItems)
        item = BString2();
}

M2MTarget::~M2MTarget()
{
    // A finished menu has already given back its filter and screen in Update; one destroyed
    // earlier does it here.
    if (mWidgetState != kFinished)
        UnloadDialog();
    UIObjectBaseClean();
    mpChild.reset();
}

void M2MTarget::StartSaving()
{
    // The slot is still open, so SetCurrState turns kHidden into kFill at once and the list is
    // built on a later update, when the movie is ready.
    mTask = kTaskSaving;
    mPort.device = kMemoryDeviceFlash;
    mWidgetState = kHidden;
    SetCurrState(kHidden);
}

bool M2MTarget::CanSaveBeforeQuit() const
{
    if (!_globals.IsSaveGameEnabled())
        return false;
    if (_globals.IsPlayerInSocialMode(0) || _globals.IsPlayerInSocialMode(1))
        return false;
    const cSimulator* simulator = GetSimulator();
    // A missing simulator does not forbid saving; only one whose global 24 is not zero does.
    return !(simulator && simulator->GetGlobal(24) != 0);
}

void M2MTarget::UnloadDialog()
{
    // The flow goes first, as it holds a pointer to this menu.
    mpChild.reset();
    if (mButtonFilter != 0)
        popVurButtonFilter(mButtonFilter);
    // Zero means no filter is pushed, so a second call does not pop it again.
    mButtonFilter = 0;
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    mBody = BString2();
    for (BString2& item : mItems)
        item = BString2();
}

// ---------------------------------------------------------------------------
// The movie's side

char* M2MTarget::GetVariable(const char* name)
{
    // The answer is a new block from TavsVurMalloc, handed over to the caller. Null means the
    // allocation failed; a null or unknown name still gets an empty string.
    auto* answer = static_cast<char*>(TavsVurMalloc(kAnswerSize));
    if (!answer)
        return nullptr;
    answer[0] = 0;
    if (!name)
        return answer;
    if (Is(name, "M2M_exists"))
        Snprintf(answer, kAnswerSize, "loaded");
    else if (Is(name, "M2M_swf_boxWidth"))
        Snprintf(answer, kAnswerSize, "%i", kBoxWidth);
    else if (Is(name, "M2M_swf_Type"))
        Snprintf(answer, kAnswerSize, "%i", 2);
    else if (Is(name, "M2M_swf_boxHeight1"))
        Snprintf(answer, kAnswerSize, "%i", mFrameHeight < 0 ? 0 : mFrameHeight + 32);
    else if (Is(name, "M2M_swf_boxHeight2"))
        Snprintf(answer, kAnswerSize, "%i", 0);
    else if (Is(name, "M2M_swf_boxHeight3"))
        Snprintf(answer, kAnswerSize, "%i", mListTop);
    return answer;
}

void M2MTarget::SetVariable(const char* name, const char* /*value*/)
{
    if (!name)
        return;
    // The name alone is the event and its value is ignored. Update does nothing before M2M_loaded
    // arrives. The pad and cancel events count only while the list is shown; OnConfirm makes that
    // test itself.
    if (Is(name, "M2M_loaded"))
        mLoaded = true;
    else if (Is(name, "M2M_X_BUTTON"))
        OnConfirm();
    else if (Is(name, "M2M_DPAD_UP") && mWidgetState == kShown)
        UpdateSelection(-1);
    else if (Is(name, "M2M_DPAD_DOWN") && mWidgetState == kShown)
        UpdateSelection(+1);
    else if (Is(name, "M2M_CANCEL_BUTTON") && mWidgetState == kShown)
        OnCancel();
}

unsigned short* M2MTarget::GetLocalizable(const char* name)
{
    static const BString2 kEmpty;
    if (!name)
        return G2DTarget::LocalisedAnswer(kEmpty);
    // The text is withheld while the list is hidden.
    if (Is(name, "M2M_body_text"))
        return G2DTarget::LocalisedAnswer(mWidgetState == kHidden ? kEmpty : mBody);
    const std::size_t prefix = std::strlen(kItemTextPrefix);
    // Accepts exactly one digit below kSlots after the prefix: M2M_item_text1 gives the second
    // item, and M2M_item_text10 falls through to the empty answer. Once a slot is chosen the items
    // read as empty too.
    if (std::strncmp(name, kItemTextPrefix, prefix) == 0 && name[prefix] >= '0' && name[prefix] < '0' + kSlots &&
        name[prefix + 1] == 0 && IsNone(mPort.slot))
        return G2DTarget::LocalisedAnswer(mItems[name[prefix] - '0']);
    return G2DTarget::LocalisedAnswer(kEmpty);
}

// ---------------------------------------------------------------------------
// The list

bool M2MTarget::IsItemEnabled(int item) const
{
    if (item < 0 || item >= kSlots)
        return false;
    // Saving may write to any slot, an empty one included; loading needs a slot whose save was
    // found valid when the list was filled.
    return mTask == kTaskSaving || mSlotValid[item];
}

int M2MTarget::CalcNumItems() const
{
    // FillWidget calls this in kFill, before a slot is chosen, and so gets kSlots. Zero means that
    // both device and slot are settled and there is nothing left to pick.
    if (mWidgetState == kHidden)
        return 1;
    if (!IsNone(mPort.device) && !IsNone(mPort.slot))
        return 0;
    return kSlots;
}

void M2MTarget::FillWidget()
{
    // Each slot is judged whole once a fill: the list shows what would load.
    for (int i = 0; i < kSlots; ++i)
    {
        const MemoryDevicePort_t slot{kMemoryDeviceFlash, i};
        mSlotValid[i] = GetSaveSlotDevice().HasValidSavedGame(slot);
        // Slots count from 0 and the text keys from 1: slot 0 uses ps2_info_gameselect1 with a
        // valid save and ps2_info_gameselect_nosave1 without one.
        const std::string key =
            std::string(mSlotValid[i] ? "ps2_info_gameselect" : "ps2_info_gameselect_nosave") + std::to_string(i + 1);
        mItems[i] = Text(key.c_str());
    }
    // The first usable slot is preselected. With none usable the selection stays at 0, which is
    // neither highlighted nor accepted by OnConfirm.
    mSelection = 0;
    for (int i = 0; i < kSlots; ++i)
        if (IsItemEnabled(i))
        {
            mSelection = i;
            break;
        }
    // Counted before the layout and the highlighting below, which both work from mItemCount.
    mItemCount = CalcNumItems();
    mPointer.SetLastIndex(static_cast<unsigned int>(mSelection));
    SetupWidgetLayout();
    ReflowButtonSelection();
    mReflow.ResetSwfAnimation("M2M_swf", "a0");
}

void M2MTarget::SetupWidgetLayout()
{
    // The body as the movie reads it, tags put in place.
    if (unsigned short* text = GetLocalizable("M2M_body_text"))
    {
        mBody = text;
        // GetLocalizable hands over a block of its own, which has to be given back here.
        TavsVurFreeFunc(text);
    }
    float paragraph = 0.0f;
    if (mBody.length() > 0)
    {
        VurParagraph layout;
        layout.Build(EVec2(0.0f, 0.0f), EVec2(kTextBoxWidth, kTextBoxHeight), kBodyFontSize,
                     EVec4(1.0f, 1.0f, 1.0f, 1.0f), kVurAlignLeft, mBody.c_str());
        paragraph = layout.size.y;
    }
    // The height is the text plus, when there are items, one gap and a row for each. Taking the
    // rows off again gives the list's top: with no text and three items h is kItemsGap + 3 *
    // kItemHeight, and mListTop is kItemsGap.
    const int n = mItemCount;
    float h = paragraph;
    if (n > 0)
        h += static_cast<float>(kItemsGap + kItemHeight * n);
    mFrameHeight = static_cast<int>(static_cast<unsigned int>(kFrameMargin + h));
    mListTop = static_cast<int>(static_cast<unsigned int>(h - static_cast<float>(kItemHeight * n)));

    mReflow.OpenReflowBlock();
    mReflow.Reflow_Id("M2M_swf_container");
    mReflow.Reflow_X(104);
    // The box is 32 taller than mFrameHeight, as GetVariable also reports it, and is centred on
    // kCentreY. For a frame height of 200 its top is 116 above the centre, and the body below
    // starts 84 above it, which is 32 inside the box.
    mReflow.Reflow_Y(kCentreY - (mFrameHeight + 32) / 2);
    const int y = kCentreY - mFrameHeight / 2 + 12;
    mReflow.Reflow_Id("M2M_body");
    mReflow.Reflow_X(152);
    mReflow.Reflow_Y(y + 4);
    mReflow.Reflow_W(kTextBoxWidth);
    if (n > 0)
    {
        mReflow.Reflow_Id("M2M_items");
        mReflow.Reflow_X(116);
        mReflow.Reflow_Y(y + static_cast<int>(paragraph) + 16);
    }
    // Bounded by kSlots as well as by the count, since the button table has no more entries than
    // that.
    for (int i = 0; i < n && i < kSlots; ++i)
    {
        mReflow.Reflow_Id(M2M_buttonN_Table[i]);
        mReflow.Reflow_Action(IsItemEnabled(i) ? "Enable" : "DisableWithError");
    }
    mReflow.SubmitReflowBlock();
}

void M2MTarget::ReflowButtonSelection()
{
    const int shown = mItemCount < kSlots ? mItemCount : kSlots;
    if (shown <= 0)
        return;
    mReflow.OpenReflowBlock();
    for (int i = 0; i < shown; ++i)
    {
        // A slot that cannot be used is never highlighted, even when mSelection rests on it
        // because no slot is usable.
        const bool selected = i == mSelection && IsItemEnabled(i);
        mReflow.Reflow_Id(M2M_buttonN_Table[i]);
        mReflow.Reflow_Action(selected ? "Select" : "Unselect");
        mItemSelected[i] = selected ? 1 : 0;
    }
    mReflow.SubmitReflowBlock();
}

void M2MTarget::UpdateSelection(int direction)
{
    if (mItemCount <= 0)
        return;
    const int start = mSelection;
    int next = start;
    // Steps past unusable slots and wraps at both ends. With slots 0 and 2 usable, down from 0
    // skips 1 and stops at 2, and down again wraps to 0. Coming back to the start ends the search,
    // so a list without another usable slot keeps its selection.
    do
    {
        next += direction;
        if (next < 0)
            next = mItemCount - 1;
        else if (next >= mItemCount)
            next = 0;
    } while (!IsItemEnabled(next) && next != start);
    if (next != mSelection)
    {
        mSelection = next;
        ReflowButtonSelection();
    }
}

void M2MTarget::DoPointerDpadEmulation()
{
    EController* controller = _pCtrlMan ? _pCtrlMan->GetController(_pCtrlMan->GetPlayerControllerIndex(0)) : nullptr;
    if (!controller || mItemCount <= 0)
        return;
    unsigned int item = static_cast<unsigned int>(mSelection);
    // The pointer follows the rule of the pad: only a usable item other than the present one
    // becomes the selection.
    if (mPointer.CheckForPointerDpadEmulation(*controller, static_cast<unsigned int>(mItemCount), item, false, false) &&
        static_cast<int>(item) != mSelection && IsItemEnabled(static_cast<int>(item)))
    {
        mSelection = static_cast<int>(item);
        ReflowButtonSelection();
    }
}

void M2MTarget::OnConfirm()
{
    if (mWidgetState != kShown || !IsItemEnabled(mSelection))
        return;
    // The slot the player picked, and only that one, is used.
    if (IsNone(mPort.slot))
        mPort.slot = mSelection;
    // What is stored is the device; the slot reaches the load or save flow through mPort.
    UIDB::UIDBSetInt("SelectedSaveGame", static_cast<int>(mPort.device));
    // Hiding is also what starts the work: the next update sees the change to kHidden with device
    // and slot both set, and SetCurrState creates the flow.
    HideWidget();
}

void M2MTarget::HideWidget()
{
    // Callers that want to leave must set kLeaving after this call, because it overwrites the
    // stage.
    mWidgetState = kHidden;
    mReflow.OpenReflowBlock();
    for (const char* element : {"M2M", "M2M_items", "M2M_body"})
    {
        mReflow.Reflow_Id(element);
        mReflow.Reflow_Visibility(false);
    }
    mReflow.SubmitReflowBlock();
}

// ---------------------------------------------------------------------------
// The steps

void M2MTarget::Update()
{
    if (!mLoaded || mWidgetState == kFinished)
        return;
    if (SaveLoad::DialogInTransition())
        return;
    // Stages wait while a generic dialog is up, so a question is not drawn over by the list. kFill
    // is handled even when it does not count as a change.
    if (!DialogSpawned() && (mWidgetState != mPrevWidgetState || mWidgetState == kFill))
        UpdateWidgetState();
    if (mWidgetState == kUnloading)
    {
        const UIScreenManager* screens = UIScreenManager::Existing();
        if (!screens || screens->IsUIScreenUnloaded(kScreen))
        {
            UnloadDialog();
            mWidgetState = kFinished;
        }
        // Returns before the tasks and the poll, so nothing further is started or read while the
        // menu is going away.
        return;
    }
    if (mPending)
    {
        // Lowered first, as PrepareLoadGame raises it again. That does not prepare twice, because
        // the task has by then moved on to kTaskLoading.
        mPending = false;
        if (mTask == kTaskLoadRequested)
            PrepareLoadGame();
    }
    if (mTask == kTaskLoaded)
        StartLoadedGame();
    if (mWidgetState == kShown)
        if (const UIScreenManager* screens = UIScreenManager::Existing(); screens && screens->ScreenHasFocus(kScreen))
            DoPointerDpadEmulation();
    PollLoadSaveTarget();
}

void M2MTarget::UpdateWidgetState()
{
    if (mWidgetState == kFill)
        FillWidget();
    else if (mWidgetState == kShown)
    {
        HideGenericDialog();
        mReflow.OpenReflowBlock();
        mReflow.Reflow_Id("M2M");
        // Made transparent before it becomes visible, so that the list fades in from 0 to 255 and
        // does not appear at full strength first.
        mReflow.Reflow_Alpha(0);
        mReflow.Reflow_Visibility(true);
        mReflow.Reflow_Id("M2M_items");
        mReflow.Reflow_Visibility(true);
        mReflow.Reflow_Id("M2M_body");
        mReflow.Reflow_Visibility(true);
        mReflow.SubmitReflowBlock();
        mReflow.OpenTweenBlock("M2M", 250, 0, "show_callback_M2M");
        mReflow.Tween_Alpha(255);
        mReflow.SubmitTweenBlock();
        mReflow.OpenReflowBlock();
        for (int i = 0; i < kSlots; ++i)
        {
            mReflow.Reflow_Id(M2M_buttonN_Table[i]);
            // Rows beyond the item count are hidden.
            mReflow.Reflow_Visibility(i < mItemCount);
        }
        mReflow.SubmitReflowBlock();
        ReflowButtonSelection();
    }
    // Noted before SetCurrState, which may move the stage on; the new stage then differs from the
    // noted one and is handled on the next update. In this way kFill leads to kShown, which is
    // drawn one update later.
    mPrevWidgetState = mWidgetState;
    SetCurrState(mWidgetState);
}

void M2MTarget::SetCurrState(int state)
{
    switch (state)
    {
    case kHidden:
        // An open device or slot sends the menu to the list first. Once both are set one flow is
        // created, and the test for mpChild keeps a later return to kHidden, such as a flow hiding
        // the menu, from making a second.
        if ((mTask == kTaskLoading || mTask == kTaskSaving) && (IsNone(mPort.device) || IsNone(mPort.slot)))
            mWidgetState = kFill;
        else if (mTask == kTaskLoading && !mpChild)
            mpChild = std::make_unique<LoadGameTarget>(this, mPort, kLoadOptions);
        else if (mTask == kTaskSaving && !mpChild)
            mpChild = std::make_unique<SaveGameTarget>(
                this, mPort, mFromCreateATav || mFromSource8Or10 ? kSaveOptionsKeepHouse : kSaveOptions);
        else if (mTask == kTaskLeave)
            ReturnFailureDestination();
        break;
    case kFill:
        mWidgetState = kShown;
        break;
    case kShown:
        HideGenericDialog();
        break;
    case kLeaving:
        HideWidget();
        HideGenericDialog();
        // The cached sections are dropped before the request goes out. Request 25, which starts a
        // loaded game, is not among the flushing ones, so what the load has just read is kept.
        if (Contains(kFlushingRequests, mExitRequest))
            if (NghResFile* file = GetNghResFile())
                file->FlushAllData();
        // A request outside the list is not posted, and the menu then simply closes.
        if (Contains(kPostedRequests, mExitRequest))
            PostRequest(mExitRequest);
        mWidgetState = kUnloading;
        break;
    default:
        break;
    }
}

void M2MTarget::PrepareLoadGame()
{
    mPending = true;
    // Sections of the previous game are dropped before another save is read, and s_loadedGame
    // stays false until StartLoadedGame.
    if (NghResFile* file = GetNghResFile())
        file->FlushAllData();
    TavsMemCardWrap::s_loadedGame = false;
    mTask = kTaskLoading;
    mPort.device = kMemoryDeviceFlash;
    mWidgetState = kHidden;
    SetCurrState(kHidden);
}

void M2MTarget::PollLoadSaveTarget()
{
    if (!mpChild)
        return;
    switch (mpChild->GetResult())
    {
    case 0:
        break;
    case 1:
        OnSaveLoadSucceed();
        break;
    case 2:
    case 3:
    case 5:
    case 7:
        // For a load these include the player's cancel, 2, and going on without the save, 3; both
        // take the failure road.
        OnSaveLoadFailed(false);
        break;
    case 4:
        if (mTask == kTaskSaving)
            OnSaveLoadSucceed();
        else
            OnSaveLoadFailed(false);
        break;
    case 6:
        // The flow is not destroyed here but in UnloadDialog. Polling it again before then only
        // sets the same destination once more.
        ReturnFailureDestination();
        break;
    default:
        break;
    }
}

void M2MTarget::OnSaveLoadSucceed()
{
    // The result has been read by now, so the flow can go before the menu chooses its way out.
    mpChild.reset();
    if (mTask == kTaskSaving)
    {
        UIDB::UIDBSetInt("MEM_result", 1);
        // The way out depends on who asked for the save. A source without a case leaves
        // mExitRequest as it was.
        switch (mSource)
        {
        case kSourceQuit:
        case kSourceSave8:
        case kSourceSave9:
            mExitRequest = 1;
            break;
        case kSourceCreateATav:
            mExitRequest = CreateATavExitRequest();
            break;
        case kSourceSave10:
            mExitRequest = 30;
            TRCStateMachine::Monitor(true, 0);
            break;
        default:
            break;
        }
        HideWidget();
        mWidgetState = kLeaving;
    }
    else if (mTask == kTaskLoading)
    {
        // The game is not started from here: the next update sees kTaskLoaded and calls
        // StartLoadedGame.
        mTask = kTaskLoaded;
        HideWidget();
    }
}

void M2MTarget::OnSaveLoadFailed(bool)
{
    mpChild.reset();
    // Any other task has no failure road from here; the flow is gone and the menu stays as it is.
    if (mTask == kTaskLoading || mTask == kTaskSaving)
        ReturnFailureDestination();
}

void M2MTarget::StartLoadedGame()
{
    TavsMemCardWrap::s_loadedGame = true;
    mExitRequest = 25;
    HideWidget();
    mWidgetState = kLeaving;
}

void M2MTarget::ReturnFailureDestination()
{
    // A failed or abandoned save goes back to where it was asked for: 10 for create-a-person, 32
    // with the game kept for sources 8 and 10. Any other task leaves with 26, which also drops the
    // cached sections.
    if (mTask == kTaskSaving)
    {
        UIDB::UIDBSetInt("MEM_result", 0);
        if (mSource == kSourceCreateATav)
            mExitRequest = 10;
        else if (mFromSource8Or10)
        {
            _globals.SetKeepGame(true);
            mExitRequest = 32;
        }
    }
    else
        mExitRequest = 26;
    HideWidget();
    mWidgetState = kLeaving;
}

void M2MTarget::OnCancel()
{
    if (mTask == kTaskSaveBeforeLeaving || mTask == kTaskLeaveWithoutSaving || mTask == kTaskSaving)
    {
        ReturnFailureDestination();
        return;
    }
    // Leaving the load list takes a detour: the list is hidden, the next update handles kHidden
    // with kTaskLeave, and SetCurrState then calls ReturnFailureDestination, which gives request
    // 26.
    ResetPort(mPort);
    HideWidget();
    mTask = kTaskLeave;
    mPending = true;
}

// ---------------------------------------------------------------------------
// The questions

void M2MTarget::SpawnQuestion(const char* key, int selected)
{
    // The three texts are held in locals because the request takes pointers from them, which must
    // stay valid until SpawnDialog has been called.
    const ELocString text = _globals.GetPDAString(key, true);
    const ELocString yes = _globals.GetPDAString("yes", true);
    const ELocString no = _globals.GetPDAString("no", true);
    UI::stTRCParams request;
    request.buttonCount = 2;
    request.windowMode = UI::kTRCModeTutorial;
    request.selectedButton = selected;
    request.text = text.c_str();
    request.button0Text = yes.c_str();
    request.button1Text = no.c_str();
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect = selectionCallback;
    UI::NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void M2MTarget::SpawnSaveBeforeQuitMAKDialog()
{
    SpawnQuestion("ngc_yesno_savebeforecasexit_body", 0);
}

void M2MTarget::SpawnSaveBeforeQuitGameDialog()
{
    SpawnQuestion("ngc_yesno_savebeforequit_body", 0);
}

void M2MTarget::SpawnNoSaveBeforeQuitDialog()
{
    // No is preselected here, unlike in the other two questions, since yes would leave without a
    // save.
    SpawnQuestion("ngc_yesno_nosavebeforequit_body", 1);
}

void M2MTarget::SelectionCallback(int choice)
{
    mPending = true;
    if (mTask == kTaskSaveBeforeLeaving)
    {
        if (choice == 0)
        {
            // Yes does not leave yet: the slot list follows, and the exit is chosen when the save
            // has ended.
            mInitialTask = kTaskSaving;
            StartSaving();
        }
        else if (choice == 1)
        {
            // Declining to save still counts as success, so the leaving goes ahead: 7 or 10 from
            // create-a-person, 1 when quitting and 4 for source 8.
            UIDB::UIDBSetInt("MEM_result", 1);
            if (mSource == kSourceCreateATav)
                mExitRequest = CreateATavExitRequest();
            else if (mSource == kSourceQuit)
                mExitRequest = 1;
            else if (mSource == kSourceSave8)
                mExitRequest = 4;
            HideWidget();
            mWidgetState = kLeaving;
        }
        else if (choice == -1)
        {
            // Backing out reports 0 and returns: 10 to create-a-person, or 30 with the game kept
            // for source 8.
            UIDB::UIDBSetInt("MEM_result", 0);
            if (mSource == kSourceCreateATav)
                mExitRequest = 10;
            else if (mSource == kSourceSave8)
            {
                _globals.SetKeepGame(true);
                mExitRequest = 30;
            }
            HideWidget();
            mWidgetState = kLeaving;
        }
    }
    else if (mTask == kTaskLeaveWithoutSaving)
    {
        if (choice == 0)
            mExitRequest = 1;
        // Each of these answers closes the menu, but only yes sets the request to quit.
        if (choice == 0 || choice == 1 || choice == kCancelAnswer)
        {
            HideWidget();
            mWidgetState = kLeaving;
        }
    }
    DialogClosedCallback();
}

void M2MTarget::DialogClosedCallback()
{
    // Does something only under kTaskLeave, so after an answer to one of the questions above it
    // changes nothing.
    if (mTask == kTaskLeave)
        ReturnFailureDestination();
}
