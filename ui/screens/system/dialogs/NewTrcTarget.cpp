/*
 * Shows queued message windows one at a time through a movie. Requests made through the Show
 * functions end in SpawnDialog, which copies them into mQueue; nothing loads there. Update later
 * copies the most urgent element into mCurrent, and LoadUI takes control and input away from the
 * focused screen. The movie then reads mCurrent through GetVariable and GetLocalizable and reports
 * back through SetVariable, where a choice reaches OnButtonSelect. UnLoadUI undoes what LoadUI
 * took. mCurrent keeps its contents after its window has gone, so by itself it does not tell what
 * is on the screen.
 */
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/text/UIQDTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace UI
{

namespace
{

NewTrcTarget* sWindow = nullptr;

// NameCommands walks these three tables both to install and to remove, so the two stay paired. A
// name handled in SetVariable, GetVariable or GetLocalizable needs its entry here as well, or it
// is not registered by this class.
constexpr const char* kSetNames[] = {"qlm7_trc_window_ready", "TRC_mouseOver", "TRC_mouseOut",
                                     "TRC_Highlight",         "TRC_Choice",    "TRC_showTRC"};
constexpr const char* kGetNames[] = {"TRC_exists", "TRC_nbButtons", "TRC_lvl0_selected", "TRC_windowMode"};
constexpr const char* kTextNames[] = {"TRC_windowTitle", "TRC_btn0", "TRC_btn1"};
constexpr const char kButtonPrefix[] = "lvl0_trc_";

// At most the buffer's units less one, always terminated; a null text gives
// the empty one. Then the live values go into its tags.
void CopyText(unsigned short* buffer, const unsigned short* text)
{
    buffer[0] = 0;
    if (!text)
        return;
    int i = 0;
    for (; i < stTRCQueueElement::kTextUnits - 1 && text[i]; ++i)
        buffer[i] = text[i];
    buffer[i] = 0;
    UIQDTarget::UIQDSubstitutionStrings(buffer, stTRCQueueElement::kTextUnits, nullptr, nullptr);
}

// Neither text may be null. The loop stops at the first difference or at the end of a, so "ab"
// against "abc" ends on 0 against 'c' and is unequal.
bool SameText(const unsigned short* a, const unsigned short* b)
{
    for (; *a && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

unsigned int Length(const unsigned short* text)
{
    unsigned int n = 0;
    while (text[n])
        ++n;
    return n;
}

// The answer is a fresh block from the movie heap on each call, and nothing here frees it. 32
// bytes hold the longest int, "-2147483648", with its terminator. A failed allocation gives null.
char* NumberAnswer(int value)
{
    auto* answer = static_cast<char*>(TavsVurMalloc(NewTrcTarget::kNumberAnswerSize));
    if (answer)
        Snprintf(answer, NewTrcTarget::kNumberAnswerSize, "%d", value);
    return answer;
}

char* StringAnswer(const char* text)
{
    auto* answer = static_cast<char*>(TavsVurMalloc(NewTrcTarget::kNumberAnswerSize));
    if (answer)
        Snprintf(answer, NewTrcTarget::kNumberAnswerSize, "%s", text);
    return answer;
}

} // namespace

TRCText::TRCText(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    if (text.text)
        mText = text.text;
    else
    {
        // The key is widened one character to one unit. mText is taken only after the terminator
        // is pushed, because that push may move the vector's storage.
        mKey.assign(key, key + std::strlen(key));
        mKey.push_back(0);
        mText = mKey.data();
    }
}

// Three buffers of 4096 two-byte units make an element about 24 KB, and every copy into or out of
// the queue moves all of it. The texts are read and substituted here, so the caller may free its
// strings once the request returns.
stTRCQueueElement::stTRCQueueElement(const stTRCParams& request) : params(request)
{
    timer.SetLastTime();
    queuedAt = QTimer::RealTime();
    CopyText(text, request.text);
    CopyText(button0, request.button0Text);
    CopyText(button1, request.button1Text);
    // The caller's texts are not kept past the call.
    params.text = nullptr;
    params.button0Text = nullptr;
    params.button1Text = nullptr;
}

// The order is that of a standard heap comparator: true means a is shown after b. Mode 2 against
// mode 0 gives true, so mode 0 goes first. Within a mode the later stamp ranks below, and serial
// settles equal stamps, so 5 ranks below 4.
bool PrioritizeTRCQueue::operator()(const stTRCQueueElement& a, const stTRCQueueElement& b) const
{
    if (a.params.windowMode != b.params.windowMode)
        return a.params.windowMode > b.params.windowMode;
    if (a.queuedAt != b.queuedAt)
        return a.queuedAt > b.queuedAt;
    return a.serial > b.serial;
}

NewTrcTarget& NewTrcTarget::GetSingleton()
{
    if (!sWindow)
        sWindow = new NewTrcTarget;
    return *sWindow;
}

NewTrcTarget* NewTrcTarget::Existing()
{
    return sWindow;
}

// May be called when no window was made. A later GetSingleton builds a new one with an empty
// queue.
void NewTrcTarget::Shutdown()
{
    delete sWindow;
    sWindow = nullptr;
}

NewTrcTarget::NewTrcTarget()
{
    BindCallbacks();
    SetName("NewTrcTarget");
    UIObjectBaseInit();
    NameCommands(true);
    InstallUpdate(kUpdatePriority);
}

NewTrcTarget::~NewTrcTarget()
{
    NameCommands(false);
    // A window destroyed while it is up would otherwise leave the control taken in LoadUI held.
    UIReleaseControl();
    UIObjectBaseClean();
}

void NewTrcTarget::NameCommands(bool install)
{
    for (const char* name : kSetNames)
        install ? InstallSetVariableCommand(name) : UnInstallSetVariableCommand(name);
    for (const char* name : kGetNames)
        install ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    for (const char* name : kTextNames)
        install ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
}

void NewTrcTarget::SetVariable(const char* name, const char* value)
{
    if (varcmp(name, "qlm7_trc_window_ready"))
    {
        SetFlashReady(kScreen);
        VurViewer_CallFunction("Engine_init_flash", nullptr, kMoviePath, 0, nullptr);
    }
    else if (varcmp(name, "TRC_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "TRC_mouseOut"))
        OnMouseOut();
    else if (varcmp(name, "TRC_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "TRC_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "TRC_showTRC"))
    {
        // Runs each time the movie sends the name; unlike onSelect, this callback is not cleared
        // after its first call.
        if (mCurrent.params.onShown)
            mCurrent.params.onShown();
    }
}

char* NewTrcTarget::GetVariable(const char* name)
{
    if (varcmp(name, "TRC_exists"))
        return StringAnswer("loaded");
    if (varcmp(name, "TRC_nbButtons"))
        return NumberAnswer(static_cast<int>(mCurrent.params.buttonCount));
    // This is the button the request preselected, not mChosen, which follows the highlight.
    if (varcmp(name, "TRC_lvl0_selected"))
        return NumberAnswer(mCurrent.params.selectedButton);
    if (varcmp(name, "TRC_windowMode"))
        return NumberAnswer(GetWindowLayout());
    // An unknown name is answered with an empty string rather than null.
    return StringAnswer("");
}

unsigned short* NewTrcTarget::GetLocalizable(const char* name)
{
    const unsigned short* source = nullptr;
    if (varcmp(name, "TRC_windowTitle"))
        source = mCurrent.text;
    else if (varcmp(name, "TRC_btn0"))
        source = mCurrent.button0;
    else if (varcmp(name, "TRC_btn1"))
        source = mCurrent.button1;
    constexpr int kUnits = kTextAnswerSize / 2;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kTextAnswerSize));
    if (!answer)
        return nullptr;
    answer[0] = 0;
    if (source)
    {
        // The texts were already substituted when queued; the second pass works on the copy, so
        // mCurrent stays as it was. A name that matches none of the three gets an empty text.
        WideStrCopy(answer, source, kUnits);
        UIQDTarget::UIQDSubstitutionStrings(answer, kUnits, nullptr, nullptr);
        // The movie's text fields take no more than the window's buffers.
        answer[stTRCQueueElement::kTextUnits - 1] = 0;
    }
    return answer;
}

// The label test comes first, so a system window with two buttons can also get layout 2. With two
// buttons, a label of 21 units gives 2, while labels of 20 or fewer leave the choice to the mode:
// 0 for system and storage messages, 1 for the rest.
int NewTrcTarget::GetWindowLayout() const
{
    if (mCurrent.params.buttonCount > 1 &&
        (Length(mCurrent.button0) > kShortLabel || Length(mCurrent.button1) > kShortLabel))
        return 2;
    return IsTRCWindowMode(mCurrent.params.windowMode) ? 0 : 1;
}

void NewTrcTarget::ShowTRCWindow(const unsigned short* text)
{
    // The skip flag is tested in the Show functions that use it, not in SpawnDialog. Important and
    // yes/no windows, and requests given straight to SpawnDialog, are queued whatever the flag
    // says.
    if (_globals.skip_tutorial_boxes)
        return;
    stTRCParams request;
    request.text = text;
    // With no button to answer, taking this window down is left to RemoveDialog or HideDialog.
    request.buttonCount = 0;
    request.windowMode = kTRCModeSystem;
    SpawnDialog(request);
}

void NewTrcTarget::ShowDefaultTutorialWindow(const unsigned short* text)
{
    if (_globals.skip_tutorial_boxes)
        return;
    stTRCParams request;
    const TRCText label("DEF_continue");
    request.text = text;
    request.buttonCount = 1;
    request.button0Text = label;
    request.windowMode = kTRCModeTutorial;
    request.unique = true;
    SpawnDialog(request);
}

void NewTrcTarget::ShowTutorialWindow(const unsigned short* text, unsigned int buttons, const CBFunctor1<int>& callback)
{
    if (_globals.skip_tutorial_boxes)
        return;
    stTRCParams request;
    request.text = text;
    request.buttonCount = buttons;
    // The request holds bare pointers into these labels, so they must live until SpawnDialog has
    // copied them. Making them temporaries in the assignments would leave the pointers dangling
    // for keys the tables lack.
    const TRCText label0("DEF_continue");
    const TRCText label1("DEF_cancel");
    request.button0Text = label0;
    if (buttons == 2)
        request.button1Text = label1;
    request.windowMode = kTRCModeTutorial;
    request.unique = true;
    request.onSelect = callback;
    SpawnDialog(request);
}

void NewTrcTarget::ShowDefaultImportantTextWindow(const unsigned short* text, UIScreenID caller)
{
    stTRCParams request;
    request.text = text;
    request.buttonCount = 1;
    const TRCText label("DEF_continue");
    request.button0Text = label;
    request.windowMode = kTRCModeImportant;
    request.callerScreen = caller;
    request.unique = true;
    SpawnDialog(request);
}

void NewTrcTarget::ShowYesNoWindow(const unsigned short* text, const CBFunctor1<int>& callback, UIScreenID caller)
{
    stTRCParams request;
    request.text = text;
    request.buttonCount = 2;
    const TRCText yes("DEF_yes");
    const TRCText no("DEF_no");
    request.button0Text = yes;
    request.button1Text = no;
    // Button 1, "no", is preselected. LoadUI starts mCurrentIndex from it, so a choice made before
    // the movie names another button reports 1 to the callback.
    request.selectedButton = 1;
    request.windowMode = kTRCModeImportant;
    request.callerScreen = caller;
    request.unique = true;
    request.onSelect = callback;
    SpawnDialog(request);
}

void NewTrcTarget::SpawnDialog(const stTRCParams& request)
{
    stTRCQueueElement element(request);
    element.serial = mSerial++;
    // The comparison uses the substituted text of the waiting elements and ignores buttons, caller
    // and callback. A request dropped here is gone for good, and its onSelect is never called.
    if (request.unique)
        for (const stTRCQueueElement& queued : mQueue)
            if (SameText(queued.text, element.text))
                return;
    mQueue.push_back(element);
}

// A linear scan over unsorted storage, so pre-emption can append and clean-ups can erase anywhere
// without restoring a heap order.
int NewTrcTarget::TopIndex() const
{
    int top = -1;
    const PrioritizeTRCQueue below;
    for (int i = 0; i < static_cast<int>(mQueue.size()); ++i)
        if (top < 0 || below(mQueue[top], mQueue[i]))
            top = i;
    return top;
}

// Only a strictly smaller mode counts. With a mode 2 window up, a queued mode 2 request waits its
// turn, while a mode 0 request takes the window down.
bool NewTrcTarget::HasHigherPriorityMessageInQueue() const
{
    const int top = TopIndex();
    return top >= 0 && mQueue[top].params.windowMode < mCurrent.params.windowMode;
}

bool NewTrcTarget::CanLoadUI(unsigned int mode) const
{
    // The in-game screen arbiter decides with its entries 15 to 18 (one a
    // mode) while it lives; without it, as in the front end, every window
    // may load.
    InGameTarget* arbiter = _gd.GetInGameTarget();
    if (!arbiter || mode > 3)
        return true;
    return arbiter->CanCreateTarget(InGameTarget::eIGT_SystemMessage + static_cast<int>(mode));
}

bool NewTrcTarget::IsLoadQueued() const
{
    const UIScreenManager* manager = UIScreenManager::Existing();
    if (!manager)
        return false;
    for (int i = 0; i < UIScreenManager::kQueueLength; ++i)
        if (manager->GetQueued(i) == kScreen)
            return true;
    return false;
}

// Runs on each update and makes at most one change of window. An empty queue returns at once,
// because closing a window is the work of the answer, hide and clean-up paths, not of this method.
void NewTrcTarget::Update()
{
    if (mQueue.empty())
        return;
    const bool showing = IsShowing();
    // The current window waits for the screen's slot, which the one before
    // it has just let go: it is not replaced before it has loaded.
    if (!showing && IsLoadQueued())
        return;
    if (showing && !HasHigherPriorityMessageInQueue())
        return;
    if (showing && !IsUnloading())
    {
        // Pre-empted: shown again later with the stamp it was queued with.
        // A window already going (answered, hidden, cleaned up) is not.
        if (!mCurrent.removed)
            mQueue.push_back(mCurrent);
        UnLoadUI();
    }
    const int top = TopIndex();
    // The element is copied but stays queued until the load is allowed, so a refused window is
    // tried again on a later update.
    mCurrent = mQueue[top];
    if (!CanLoadUI(mCurrent.params.windowMode))
        return;
    LoadUI();
    // The index was found before LoadUI, so nothing that LoadUI calls may add to or remove from
    // mQueue in a way that shifts it.
    mQueue.erase(mQueue.begin() + top);
}

void NewTrcTarget::LoadUI()
{
    UITakeControl(kControlAllPaused);
    mChosen = mCurrent.params.selectedButton;
    mCurrentIndex = mCurrent.params.selectedButton;
    UIScreenManager* manager = UIScreenManager::Existing();
    if (!manager)
        return;
    // The focus and its input status are read before either is switched off, since UnLoadUI hands
    // back exactly these values. When one window replaces another, UnLoadUI has already restored
    // them, so the real state is saved again.
    mFocusScreen = manager->GetFocusedScreen();
    mFocusInput = manager->GetHandleInputStatus(mFocusScreen);
    if (mFocusScreen != kScreen)
    {
        if (UIScreenLinks* links = GetUIScreenLinks())
            links->SetScreenFocus(mFocusScreen, false, true);
        manager->SetHandlesInput(mFocusScreen, false);
    }
    manager->LoadUIScreen(kScreen);
}

void NewTrcTarget::RestoreFocus(int screen, bool input)
{
    if (screen == kScreen || screen == 0)
        return;
    UIScreenManager* manager = UIScreenManager::Existing();
    if (UIScreenLinks* links = GetUIScreenLinks())
        links->SetScreenFocus(screen, true, true);
    // Input is set only when the screen does not handle it at present, so a screen that has been
    // given input meanwhile keeps it, even if the saved status was false.
    if (manager && !manager->GetHandleInputStatus(screen))
        manager->SetHandlesInput(screen, input);
}

void NewTrcTarget::UnLoadUI()
{
    if (mUnloading)
        return;
    mUnloading = true;
    if (UIScreenManager* manager = UIScreenManager::Existing())
        manager->UnloadUIScreen(kScreen);
    // Control is kept when another window is queued and may load, so the game is not let go
    // between two windows. It is released when the queue is empty or its top is refused.
    const int top = TopIndex();
    if (top < 0 || !CanLoadUI(mQueue[top].params.windowMode))
        UIReleaseControl();
    RestoreFocus(mFocusScreen, mFocusInput);
    if (mOtherScreen != 0)
        RestoreFocus(mOtherScreen, mOtherInput);
    // Cleared so that a second unload does not hand focus back to screens saved for an earlier
    // window; RestoreFocus ignores screen 0.
    mFocusScreen = 0;
    mFocusInput = true;
    mOtherScreen = 0;
    mOtherInput = true;
    mUnloading = false;
}

void NewTrcTarget::UpdateFromFlash(const char* value)
{
    if (!value)
        return;
    // A negative number means no button and is stored as it is. "lvl0_trc_1" converts to 0 here,
    // passes the prefix test, and gives 1 from the digits after its nine characters. A plain "1"
    // has no prefix and leaves mCurrentIndex unchanged.
    const int number = std::atoi(value);
    if (number < 0)
        mCurrentIndex = number;
    else if (std::strncmp(value, kButtonPrefix, sizeof(kButtonPrefix) - 1) == 0)
        mCurrentIndex = std::atoi(value + sizeof(kButtonPrefix) - 1);
}

void NewTrcTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    // Losing the highlight sets a negative index, but mChosen keeps the last real button.
    if (mCurrentIndex >= 0)
        mChosen = mCurrentIndex;
}

void NewTrcTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    mChosen = mCurrentIndex;
    // Answered: it never comes back, even when a more urgent window arrives
    // while it goes.
    mCurrent.removed = 1;
    // The unload comes before the callback, so the callback runs with the former screen's focus
    // already handed back.
    UnLoadUI();
    if (mCurrent.params.onSelect)
    {
        // The callback may queue a window, or even be answered twice by a
        // movie that repeats its choice: it runs once.
        const CBFunctor1<int> callback = mCurrent.params.onSelect;
        mCurrent.params.onSelect = CBFunctor1<int>();
        callback(mChosen);
    }
}

// The mark is set even when nothing is showing. It is what stops Update from queueing this window
// again if a more urgent one arrives.
void NewTrcTarget::RemoveDialog()
{
    mCurrent.removed = 1;
    HideDialog();
}

void NewTrcTarget::HideDialog()
{
    if (IsShowing())
        UnLoadUI();
}

// Drops the waiting tutorial and important windows, then the current one unless it is a system or
// storage message.
void NewTrcTarget::ResetWindow()
{
    CleanupQueuedNonTrcWindows(false);
    if (!IsTRCWindowMode(mCurrent.params.windowMode))
        RemoveDialog();
}

template <class Pick>
void NewTrcTarget::CleanupQueued(Pick pick)
{
    // The system and storage messages stay whatever the test says: a
    // controller message must outlive the screen that was up.
    std::erase_if(mQueue, [&](const stTRCQueueElement& element) {
        return !IsTRCWindowMode(element.params.windowMode) && pick(element);
    });
}

void NewTrcTarget::CleanupCallerScreenWindows(UIScreenID screen)
{
    // The queue and the current window are handled separately, because Update has already erased a
    // loaded element from mQueue.
    CleanupQueued([screen](const stTRCQueueElement& e) { return e.params.callerScreen == screen; });
    if (!IsTRCWindowMode(mCurrent.params.windowMode) && mCurrent.params.callerScreen == screen)
        RemoveDialog();
}

void NewTrcTarget::CleanupWindowsExcept(UIScreenID screen)
{
    CleanupQueued([screen](const stTRCQueueElement& e) { return e.params.callerScreen != screen; });
    if (!IsTRCWindowMode(mCurrent.params.windowMode) && mCurrent.params.callerScreen != screen)
        RemoveDialog();
}

// Works on the queue only; the current window stays. With keepImportant true, just the tutorial
// windows go.
void NewTrcTarget::CleanupQueuedNonTrcWindows(bool keepImportant)
{
    CleanupQueued([keepImportant](const stTRCQueueElement& e) {
        return e.params.windowMode == kTRCModeTutorial || (!keepImportant && e.params.windowMode == kTRCModeImportant);
    });
}

// A managed screen may also be marked for unloading, so this can be true together with
// IsUnloading; Update and ScreenToTopIfShowing test both.
bool NewTrcTarget::IsShowing() const
{
    const UIScreenManager* manager = UIScreenManager::Existing();
    return manager && manager->IsScreenManaged(kScreen);
}

bool NewTrcTarget::IsShowing(unsigned int mode) const
{
    return IsShowing() && mCurrent.params.windowMode == mode;
}

bool NewTrcTarget::IsUnloading() const
{
    const UIScreenManager* manager = UIScreenManager::Existing();
    return manager && manager->IsUIScreenMarkedForUnloading(kScreen);
}

bool NewTrcTarget::IsUnloading(unsigned int mode) const
{
    return IsUnloading() && mCurrent.params.windowMode == mode;
}

void NewTrcTarget::ScreenToTopIfShowing(int screen)
{
    if (!IsShowing() || IsUnloading())
        return;
    UIScreenManager* manager = UIScreenManager::Existing();
    if (manager && screen != kScreen && screen != 0)
    {
        // There is room for one extra screen besides the one saved in LoadUI. Before a different
        // screen takes that place, the earlier one gets its focus and input back, since its saved
        // status is about to be overwritten.
        if (mOtherScreen != 0 && mOtherScreen != screen)
            RestoreFocus(mOtherScreen, mOtherInput);
        mOtherScreen = screen;
        mOtherInput = manager->GetHandleInputStatus(screen);
        if (UIScreenLinks* links = GetUIScreenLinks())
            links->SetScreenFocus(screen, false, true);
        manager->SetHandlesInput(screen, false);
    }
    VurViewer_CallFunction("Engine_setScreenToTop_Flash", nullptr, kMoviePath, 0, nullptr);
}

} // namespace UI
