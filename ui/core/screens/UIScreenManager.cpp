/*
 * Tracks the shell movie's sub-screens in a fixed set of slots and sends the root movie the
 * commands that change them. A load puts other screens to sleep under a new group number, then
 * records the screen with that group and the current focus number. An unload wakes the group at
 * once but leaves the slot taken until the movie's report reaches SetVariable, which frees it and
 * steps the focus number back. Loads of a screen that still holds a slot wait in a queue, which
 * Update retries.
 */
#include "ui/core/screens/UIScreenManager.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/screens/WidgetScreenFormat.h"

#include <cstring>

namespace
{

constexpr const char* kCmdProc = "cmdProc";
constexpr const char* kBogusName = "BOGUS";
constexpr const char* kAlphaMask = "UI_ALPHA_MASK";

// What the kinds that sleep only some screens put to sleep.
constexpr int kKind3Suspends[] = {kScreenLiveHUD, kScreenPieMenu, kScreenEnd};
constexpr int kKind4Suspends[] = {kScreenLiveHUD, kScreenUpperLeft, kScreenEnd};
constexpr int kKind5Suspends[] = {kScreenLiveHUD, kScreenNotifications, kScreenUpperLeft, kScreenPieMenu, kScreenEnd};

UIScreenManager* sManager = nullptr;

// The list must finish with kScreenEnd, because that value is what stops the scan.
bool InList(const int* ids, int id)
{
    for (; *ids < kScreenEnd; ++ids)
        if (*ids == id)
            return true;
    return false;
}

// The text after "<scid>" in a widget layout, scanning no further than its
// "</scr>".
const char* WidgetScreenName(const char* const* layout)
{
    for (; *layout && std::strcmp(*layout, "</scr>") != 0; ++layout)
        if (std::strcmp(*layout, "<scid>") == 0)
            return layout[1];
    return nullptr;
}

// A movie name wins over a layout; a row with neither gives null.
const char* ScreenName(const UIScreenData& row)
{
    if (row.movieName)
        return row.movieName;
    return row.widgetLayout ? WidgetScreenName(row.widgetLayout) : nullptr;
}

} // namespace

// The second column is the kind that LoadUIScreen switches on: 1 suspends every active screen that
// may sleep, 3 to 5 suspend only those in their list, and 2 suspends none and shares the current
// focus number. Searches stop at the kScreenEnd row, so it must stay last. Row order matters too,
// since a reported name is matched to the first row that bears it.
const UIScreenData UIScreenManager::UIScreenDataTable[] = {
    {1, 2, true, nullptr, "CF1"},       {2, 1, true, nullptr, "RSC"},
    {3, 1, false, nullptr, "CS1"},      {4, 1, true, nullptr, "GEN"},
    {5, 2, true, nullptr, "IGO"},       {6, 2, true, nullptr, "HLM"},
    {7, 5, true, nullptr, "TV1"},       {8, 2, false, nullptr, "TVW"},
    {9, 2, false, nullptr, "LAR"},      {10, 2, true, nullptr, "CA1"},
    {11, 2, true, nullptr, "PPC"},      {12, 2, true, nullptr, "PPO"},
    {13, 1, true, nullptr, "SHP"},      {14, 4, true, nullptr, "BAB"},
    {15, 4, true, nullptr, "BBI"},      {16, 4, true, nullptr, "PHO"},
    {17, 1, true, nullptr, "SSW"},      {18, 1, true, nullptr, "PPL"},
    {19, 2, true, nullptr, "TNS"},      {20, 2, true, nullptr, "TRC"},
    {21, 2, true, nullptr, "YNP"},      {22, 4, true, nullptr, "KO1"},
    {23, 2, true, nullptr, "HPW"},      {24, 2, false, nullptr, "PM1"},
    {25, 1, true, nullptr, "SM1"},      {26, 1, true, nullptr, "PA1"},
    {27, 1, false, nullptr, "AMM"},     {28, 1, true, nullptr, "QZL"},
    {29, 2, true, nullptr, "K2Y"},      {30, 3, true, Widget_G2D, nullptr},
    {31, 2, true, Widget_M2M, nullptr}, {32, 2, true, Widget_TRC, nullptr},
    {33, 1, true, Widget_H2D, nullptr}, {kScreenEnd, 0, false, nullptr, nullptr},
};

// Raised before use, so the first pass is number 1 and 0 is free to mean no group.
int UIScreenManager::m_groupNumber = 0;

UIScreenManager::UIScreenManager()
{
    BindCallbacks();
    SetName("UIScreenManager");
    UIObjectBaseInit();
    InstallSetVariableCommand(kUnloadedVariable);
    Install2DObject("USM_maskAdd", EResourceManager::CalcId(kAlphaMask), 0);
    Install2DObject("USM_maskSub", EResourceManager::CalcId(kAlphaMask), 0);
    InstallUpdate(kUpdatePriority);
    sManager = this;
}

UIScreenManager::~UIScreenManager()
{
    // Only the registered manager clears the pointer, so destroying an older one leaves a newer
    // one reachable.
    if (sManager == this)
        sManager = nullptr;
    UIObjectBaseClean();
}

UIScreenManager* UIScreenManager::Existing()
{
    return sManager;
}

void UIScreenManager::SendCommand(const char* command, const char* screen, const char* flag)
{
    const char* arguments[3] = {command, screen, flag};
    // Without a flag only two arguments are counted, so the null third entry is not passed on as
    // one.
    VurViewer_CallFunction(kCmdProc, nullptr, nullptr, flag ? 3 : 2, arguments);
}

// Expects an id that has a table row, as the name sent to the movie comes from there.
void UIScreenManager::SendScreenCommand(const char* command, int id, const char* flag)
{
    char name[kNameSize];
    GetScreenFlashName(name, sizeof(name), id);
    SendCommand(command, name, flag);
}

const UIScreenData* UIScreenManager::FindDataByID(int id)
{
    for (const UIScreenData* row = UIScreenDataTable; row->id != kScreenEnd; ++row)
        if (row->id == id)
            return row;
    return nullptr;
}

bool UIScreenManager::GetScreenFlashName(char* buffer, int size, int id)
{
    const UIScreenData* row = FindDataByID(id);
    if (!row || !buffer || size <= 0)
        return false;
    const char* name = ScreenName(*row);
    Snprintf(buffer, static_cast<unsigned long>(size), "%s", name ? name : kBogusName);
    return name != nullptr;
}

// Free slots carry id 0, so searching for 0 finds a free slot; real screen ids start at 1.
int UIScreenManager::FindRecordIndexByID(int id) const
{
    for (int i = 0; i < kSlots; ++i)
        if (mSlots[i].id == id)
            return i;
    return -1;
}

// Stays true while a screen is unloading, which is what makes a new load of it wait.
bool UIScreenManager::IsScreenManaged(int id) const
{
    return FindRecordIndexByID(id) >= 0;
}

bool UIScreenManager::IsUIScreenUnloaded(int id) const
{
    return !IsScreenManaged(id);
}

bool UIScreenManager::IsUIScreenMarkedForUnloading(int id) const
{
    const int i = FindRecordIndexByID(id);
    return i >= 0 && mSlots[i].state == kUnloading;
}

bool UIScreenManager::ScreenHasFocus(int id) const
{
    const int i = FindRecordIndexByID(id);
    // Several screens can hold the focus at once: a kind 2 screen loaded while the counter is 5
    // records 5 as well, beside the screen that raised it.
    return i < 0 || mSlots[i].focusNumber == mFocusCounter;
}

bool UIScreenManager::GetHandleInputStatus(int id) const
{
    const int i = FindRecordIndexByID(id);
    return i >= 0 && mSlots[i].handlesInput;
}

bool UIScreenManager::SetHandlesInput(int id, bool on)
{
    if (id == 0)
        return false;
    // The movie is told even when no slot holds the screen; only the local record depends on a
    // slot.
    SendScreenCommand("SetHandlesInput", id, on ? "1" : "0");
    if (const int i = FindRecordIndexByID(id); i >= 0)
        mSlots[i].handlesInput = on;
    return true;
}

void UIScreenManager::SetScreenFocus(int id, bool focus, bool remember)
{
    if (id == 0)
        return;
    SendScreenCommand(focus ? "FocusScreen" : "BlurScreen", id);
    // A remembered blur clears the remembered screen whichever id it was. mFocusCounter is not
    // touched here: it follows loads and removals, not these commands.
    if (remember)
        mFocusedScreen = focus ? id : 0;
}

// Blurs the HUD without changing the remembered screen. LoadUIScreen ends with this, so the HUD is
// blurred after each successful load, its own included.
void UIScreenManager::ResetLiveModeHUD()
{
    if (IsScreenManaged(kScreenLiveHUD) && !IsUIScreenMarkedForUnloading(kScreenLiveHUD))
        SetScreenFocus(kScreenLiveHUD, false, false);
}

bool UIScreenManager::AddScreen(int id, int group)
{
    for (Slot& slot : mSlots)
        if (slot.state == kFree)
        {
            slot.id = id;
            slot.ownGroup = group;
            // Takes the counter as it stands, so the caller must raise it first for the new screen
            // to hold the focus alone.
            slot.focusNumber = mFocusCounter;
            slot.state = kActive;
            return true;
        }
    return false;
}

int UIScreenManager::SuspendPass(const int* ids)
{
    const int group = ++m_groupNumber;
    bool any = false;
    for (Slot& slot : mSlots)
    {
        // Screens already asleep are skipped and keep the group of the pass that first suspended
        // them, so only the end of that group wakes them. A null list means all active screens.
        if (slot.state != kActive || !CanBeSuspended(slot.id) || (ids && !InList(ids, slot.id)))
            continue;
        slot.state = kSuspended;
        slot.suspendedBy = group;
        SendScreenCommand("SuspendScreen", slot.id);
        SetScreenFocus(slot.id, false, false);
        any = true;
    }
    // A pass that suspended nothing returns 0, so the later unload has no group to look for.
    return any ? group : 0;
}

int UIScreenManager::SuspendAllActiveScreens()
{
    return SuspendPass(nullptr);
}

int UIScreenManager::SuspendScreenList(const int* ids)
{
    return SuspendPass(ids);
}

bool UIScreenManager::LoadUIScreen(int id)
{
    if (IsScreenManaged(id))
    {
        // Used entries sit together at the front, so an id already waiting is met before the first
        // 0 and is not queued twice. If other ids fill all eight entries, the request is not kept.
        for (int& queued : mQueue)
            if (queued == id || queued == 0)
            {
                queued = id;
                break;
            }
        return false;
    }
    const UIScreenData* row = FindDataByID(id);
    if (!row)
        return false;
    // A screen the manager could not record would never be removed or woken
    // again, so it is not loaded at all.
    bool slotFree = false;
    for (const Slot& slot : mSlots)
        slotFree = slotFree || slot.state == kFree;
    if (!slotFree)
    {
        Printf("UIScreenManager: no slot left for screen %d, not loaded\n", id);
        return false;
    }

    // The others are suspended before the new screen gets its slot, otherwise a kind 1 load would
    // put itself to sleep.
    int group = 0;
    switch (row->kind)
    {
    case 1:
        group = SuspendAllActiveScreens();
        break;
    case 3:
        group = SuspendScreenList(kKind3Suspends);
        break;
    case 4:
        group = SuspendScreenList(kKind4Suspends);
        break;
    case 5:
        group = SuspendScreenList(kKind5Suspends);
        break;
    default:
        break;
    }
    // Raising the counter takes the focus from every screen loaded so far; kind 2 leaves it, and
    // so joins the current holders.
    if (row->kind != 2)
        ++mFocusCounter;

    if (row->movieName)
        SendCommand("LoadCustomScreen", row->movieName, "0");
    else if (row->widgetLayout)
    {
        WidgetScreenFormat format;
        format.LaunchWidgetScreenLayout(row->widgetLayout, "0");
    }

    AddScreen(id, group);
    // Must follow AddScreen, since the setting is stored in the slot that call fills.
    SetHandlesInput(id, row->handlesInput);
    ResetLiveModeHUD();
    return true;
}

void UIScreenManager::UnloadUIScreen(int id)
{
    const int i = FindRecordIndexByID(id);
    if (i >= 0 && mSlots[i].state != kUnloading)
    {
        if (UIScreenLinks* links = GetUIScreenLinks())
            links->CleanupCallerScreenWindows(id);
        SetHandlesInput(id, false);
        // A movie may report the removal from inside the command: the slot is
        // marked and its group taken first, so that report frees this slot
        // and the screens its load put to sleep still wake.
        Slot& slot = mSlots[i];
        slot.state = kUnloading;
        const int group = slot.ownGroup;
        slot.ownGroup = 0;
        SendScreenCommand("RemoveScreen", id);
        if (group != 0)
        {
            for (Slot& other : mSlots)
            {
                // For example, if loading screen 13 made group 7 and put 6 and 9 to sleep, both
                // carry 7 here and wake now, without waiting for the movie to report 13 gone.
                if (other.suspendedBy != group)
                    continue;
                // A sleeper that is itself being removed must not be restored; it only loses its
                // group mark.
                if (other.state != kUnloading)
                {
                    SendScreenCommand("RestoreScreen", other.id);
                    SetScreenFocus(other.id, true, false);
                    other.state = kActive;
                }
                other.suspendedBy = 0;
            }
        }
        return;
    }
    // A second unload of a screen already going does nothing, and a reload waiting in the queue is
    // kept.
    if (i >= 0)
        return;
    // With no slot held, the screen can at most be waiting, so its queued request is withdrawn.
    for (int q = 0; q < kQueueLength; ++q)
        if (mQueue[q] == id)
        {
            PopQueue(q);
            break;
        }
}

void UIScreenManager::PopQueue(int i)
{
    if (i < 0 || i >= kQueueLength)
        return;
    // Closing the gap keeps the order of requests and leaves the zeros at the end, where Update
    // and LoadUIScreen expect them.
    for (int q = i; q + 1 < kQueueLength; ++q)
        mQueue[q] = mQueue[q + 1];
    mQueue[kQueueLength - 1] = 0;
}

// Steps the counter down to the highest number still held, or to 0. With 1 and 2 held and the
// counter at 4 it stops at 2, and the screens loaded under 2 have the focus again. Slots still
// unloading count as holders.
void UIScreenManager::FixCurrentFocusNumber()
{
    for (;;)
    {
        for (const Slot& slot : mSlots)
            if (slot.state != kFree && slot.focusNumber == mFocusCounter)
                return;
        if (mFocusCounter <= 0)
            return;
        --mFocusCounter;
    }
}

void UIScreenManager::SetVariable(const char* name, const char* value)
{
    if (!varcmp(name, kUnloadedVariable) || !value)
        return;
    // The first row of that name: screens 20 and 32 are both "TRC", and the
    // movie's report always means the message window's.
    for (const UIScreenData* row = UIScreenDataTable; row->id != kScreenEnd; ++row)
    {
        const char* screen = ScreenName(*row);
        if (!screen || std::strcmp(screen, value) != 0)
            continue;
        const int i = FindRecordIndexByID(row->id);
        if (i < 0)
            return;
        Slot& slot = mSlots[i];
        // Read before the slot is reset, because the reset wipes its focus number.
        const bool heldFocus = slot.focusNumber == mFocusCounter;
        // A default slot is a free one, so a queued load of this screen can go through at the next
        // Update.
        slot = Slot();
        if (heldFocus)
            FixCurrentFocusNumber();
        return;
    }
}

void UIScreenManager::Update()
{
    int q = 0;
    // Entries whose screen still holds a slot are stepped over, so they don't block those behind
    // them. With 13 still unloading and 17 gone, a queue of 13, 17 loads 17 and keeps 13. The
    // count limits one update to eight entries.
    for (int passed = 0; q < kQueueLength && mQueue[q] != 0 && passed < kQueueLength; ++passed)
    {
        if (IsScreenManaged(mQueue[q]))
        {
            ++q;
            continue;
        }
        LoadUIScreen(mQueue[q]);
        // Removed whether or not the load succeeded, so a failed one is not tried again. The next
        // entry moves into this place, which is why q stays put.
        PopQueue(q);
    }
}

void UIScreenManagerLinks::SetScreenFocus(int screen, bool focus, bool remember)
{
    // Without a manager the request is dropped.
    if (UIScreenManager* manager = UIScreenManager::Existing())
        manager->SetScreenFocus(screen, focus, remember);
}
