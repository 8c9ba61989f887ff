// The one object that loads, removes, suspends, restores, focuses and blurs
// the shell movie's sub-screens, through the root movie's "cmdProc". A
// screen object asks for its screen by id when it is made and gives it back
// when it closes; the kind of a screen decides which others go to sleep
// while it is up, and they wake when it goes. The movie takes a while to
// remove a screen and says so through "USM_screen_unloaded": until then the
// slot stays taken, and a new load of the same screen waits in a queue.
#pragma once

#include "ui/core/base/UIObjectBase.h"
#include "ui/core/base/UIObjectLinks.h"

enum UIScreenID : int
{
    kScreenNone = 0,
    kScreenCreateAFamily = 1,
    kScreenLiveHUD = 6,
    kScreenUpperLeft = 9,
    kScreenNotifications = 19,
    kScreenMessageWindow = 20,
    kScreenPieMenu = 24,
    kScreenG2D = 30,
    kScreenM2M = 31,
    kScreenTRCWidget = 32,
    kScreenH2D = 33,
    // Ends the table and every list of ids.
    kScreenEnd = 34,
};

// One screen of the table: what it is called, what loading it suspends and
// whether it takes input once loaded.
struct UIScreenData
{
    int id;
    int kind;
    bool handlesInput;
    // The tag list the root movie builds a widget screen from, or null.
    const char* const* widgetLayout;
    // Null for a widget screen, which is named by its layout.
    const char* movieName;
};

class UIScreenManager : public UIObjectBase
{
public:
    static constexpr int kSlots = 24;
    static constexpr int kQueueLength = 8;
    static constexpr int kUpdatePriority = 75;
    // A screen's name: the longest movie or layout name fits with room over.
    static constexpr int kNameSize = 32;
    static constexpr const char* kUnloadedVariable = "USM_screen_unloaded";

    enum SlotState : int
    {
        kFree = 0,
        kActive = 1,
        kSuspended = 2,
        kUnloading = 3,
    };

    struct Slot
    {
        int id = 0;
        int state = kFree;
        // The pass that put this screen to sleep, 0 for none.
        int suspendedBy = 0;
        // The pass this screen's load made, whose sleepers wake when it goes.
        int ownGroup = 0;
        int focusNumber = 0;
        bool handlesInput = true;
    };

    // 33 rows and the end row.
    static const UIScreenData UIScreenDataTable[];
    // How many suspension passes were made, process-wide.
    static int m_groupNumber;

    UIScreenManager();
    ~UIScreenManager() override;

    // The manager of this run; null before start-up and after the reset.
    static UIScreenManager* Existing();

    void SetVariable(const char* name, const char* value) override;
    void Update() override;

    // False when the screen waits in the queue instead, and for an id the
    // table lacks; also when no slot is left to record it, and then nothing
    // is loaded.
    bool LoadUIScreen(int id);
    void UnloadUIScreen(int id);

    bool IsScreenManaged(int id) const;
    bool IsUIScreenUnloaded(int id) const;
    bool IsUIScreenMarkedForUnloading(int id) const;
    // A screen no slot holds counts as focused.
    bool ScreenHasFocus(int id) const;
    bool GetHandleInputStatus(int id) const;
    bool SetHandlesInput(int id, bool on);
    void SetScreenFocus(int id, bool focus, bool remember);
    void ResetLiveModeHUD();
    // Writes at most size - 1 characters and a terminator. "BOGUS" and false
    // for a row without a name; nothing and false for an id with no row.
    static bool GetScreenFlashName(char* buffer, int size, int id);
    static const UIScreenData* FindDataByID(int id);
    int FindRecordIndexByID(int id) const;
    bool AddScreen(int id, int group);
    int SuspendAllActiveScreens();
    int SuspendScreenList(const int* ids);
    void FixCurrentFocusNumber();
    void PopQueue(int i);

    static bool CanBeSuspended(int id) { return id != kScreenMessageWindow; }

    const Slot& GetSlot(int i) const { return mSlots[i]; }
    int GetQueued(int i) const { return mQueue[i]; }
    int GetFocusCounter() const { return mFocusCounter; }
    int GetFocusedScreen() const { return mFocusedScreen; }

private:
    // The suspension pass over the active screens, all of them or those
    // of the list.
    int SuspendPass(const int* ids);
    void SendCommand(const char* command, const char* screen, const char* flag = nullptr);
    void SendScreenCommand(const char* command, int id, const char* flag = nullptr);

    Slot mSlots[kSlots];
    int mQueue[kQueueLength] = {};
    int mFocusedScreen = 0;
    int mFocusCounter = 0;
};

// The screens' shared services as the UI objects reach them: a screen whose
// movie reports ready takes the focus through the manager of the run. The
// message window's part does nothing until there is a message window.
class UIScreenManagerLinks : public UIScreenLinks
{
public:
    void SetScreenFocus(int screen, bool focus, bool remember) override;
    void ScreenToTopIfShowing(int) override {}
    void CleanupCallerScreenWindows(int) override {}
    void ShowDefaultTutorialWindow(const unsigned short*) override {}
};
