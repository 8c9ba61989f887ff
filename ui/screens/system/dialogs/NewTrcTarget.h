// The message window: the one modal pop-up of the game, on the shell's
// sub-screen 20 ("TRC"), which the screen manager never puts to sleep. Every
// part of the game that must tell the player something or ask a yes/no
// question queues a request here; the window keeps them in a priority queue
// and shows one at a time, the most urgent kind first and, within a kind, the
// oldest. A more urgent request takes a showing window down and shows it
// again afterwards. Clean-ups drop the windows of a screen that goes, never
// the system ones, and never call the callbacks of what they drop.
#pragma once

#include "engine/core/EClock.h"
#include "simulation/objects/services/DialogServices.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/core/screens/UIScreenManager.h"

#include <vector>

namespace UI
{

// One queued or showing window: the request, when it was queued, whether it
// was closed for good, and its three texts copied and substituted.
struct stTRCQueueElement
{
    static constexpr int kTextUnits = 4096;

    stTRCQueueElement() = default;
    // The request copied, its texts into the buffers; stamped now.
    explicit stTRCQueueElement(const stTRCParams& request);

    stTRCParams params;
    QTimer timer;
    // The real time it was queued at, and the queue's count then, which
    // orders two requests of one clock tick.
    float queuedAt = 0.0f;
    unsigned int serial = 0;
    unsigned char removed = 0;
    unsigned short text[kTextUnits] = {};
    unsigned short button0[kTextUnits] = {};
    unsigned short button1[kTextUnits] = {};
};

// The UI text of a key for a request; a key the tables lack shows as
// itself. It lives as long as this value, long enough for a request, which
// copies its texts.
class TRCText
{
public:
    explicit TRCText(const char* key);
    TRCText(const TRCText&) = delete;
    TRCText& operator=(const TRCText&) = delete;
    operator const unsigned short*() const { return mText; }

private:
    std::vector<unsigned short> mKey;
    const unsigned short* mText = nullptr;
};

// True when a ranks below b: a larger mode, or the same mode queued later.
struct PrioritizeTRCQueue
{
    bool operator()(const stTRCQueueElement& a, const stTRCQueueElement& b) const;
};

// The system and storage messages, which no clean-up drops.
inline bool IsTRCWindowMode(unsigned int mode)
{
    return mode < kTRCModeImportant;
}

class NewTrcTarget : public MouseEventBase
{
public:
    static constexpr int kScreen = kScreenMessageWindow;
    static constexpr const char* kMoviePath = "_root.TRC";
    static constexpr int kUpdatePriority = 75;
    // Labels longer than this in a two-button window need the wide layout.
    static constexpr unsigned int kShortLabel = 20;
    static constexpr int kNumberAnswerSize = 32;
    static constexpr int kTextAnswerSize = 8192;

    // The window of this run, made on first use.
    static NewTrcTarget& GetSingleton();
    // The one made by GetSingleton, or null.
    static NewTrcTarget* Existing();
    // The game's reset takes the UI's tables, and the window's registrations
    // with them.
    static void Shutdown();

    NewTrcTarget();
    ~NewTrcTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void OnButtonBack(const char*) override {}

    // Requests; each is copied at once and shown from the next update on.
    void ShowTRCWindow(const unsigned short* text);
    void ShowDefaultTutorialWindow(const unsigned short* text);
    void ShowTutorialWindow(const unsigned short* text, unsigned int buttons, const CBFunctor1<int>& callback);
    void ShowDefaultImportantTextWindow(const unsigned short* text, UIScreenID caller);
    void ShowYesNoWindow(const unsigned short* text, const CBFunctor1<int>& callback, UIScreenID caller);
    void SpawnDialog(const stTRCParams& request);

    void RemoveDialog();
    void HideDialog();
    void ResetWindow();
    void CleanupCallerScreenWindows(UIScreenID screen);
    void CleanupWindowsExcept(UIScreenID screen);
    void CleanupQueuedNonTrcWindows(bool keepImportant);

    bool IsShowing() const;
    bool IsShowing(unsigned int mode) const;
    bool IsUnloading() const;
    bool IsUnloading(unsigned int mode) const;
    bool IsUIScreenQueuedForLoad() const { return !mQueue.empty(); }
    bool HasHigherPriorityMessageInQueue() const;
    // May a window of the mode load now: the in-game arbiter's say, yes
    // without one.
    bool CanLoadUI(unsigned int mode) const;

    void ScreenToTopIfShowing(int screen);

    // The "TRC_windowMode" layout of the current window.
    int GetWindowLayout() const;
    const stTRCQueueElement& GetCurrent() const { return mCurrent; }
    const std::vector<stTRCQueueElement>& GetQueue() const { return mQueue; }
    int GetChosenButton() const { return mChosen; }

private:
    void LoadUI();
    void UnLoadUI();
    // The screen manager holds a load of the window's screen for later.
    bool IsLoadQueued() const;
    // The storage position of the queue's most urgent element; -1 when empty.
    int TopIndex() const;
    // Drops the queued non-system elements the test picks.
    template <class Pick>
    void CleanupQueued(Pick pick);
    void RestoreFocus(int screen, bool input);
    void NameCommands(bool install);

    stTRCQueueElement mCurrent;
    std::vector<stTRCQueueElement> mQueue;
    unsigned int mSerial = 0;
    int mChosen = 0;
    int mFocusScreen = 0;
    bool mFocusInput = true;
    int mOtherScreen = 0;
    bool mOtherInput = true;
    // The screen manager's unload of screen 20 comes back here through its
    // clean-up of the screen's windows.
    bool mUnloading = false;
};

} // namespace UI
