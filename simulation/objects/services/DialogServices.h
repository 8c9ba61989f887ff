// What the dialogs of behaviour trees need of the subsystems above the
// objects: the message-window and notification queues of the UI, the game
// screen that shows heads-up texts, the scripted camera's letterbox, the
// game-wide dialog suppression, the game flow's pending request, and the
// textures of icons. The UI, camera and game-shell subsystems install their
// implementation when a game is set up.
//
// The headless default keeps the least behaviour: no camera, no suppression,
// no pending request, no textures; every window and notification is written
// down in `shown`, and a queued message window is answered with its first
// button the next time AnswerWindows runs (once a tick), so that a tree
// waiting on it never hangs.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "foundation/text/ELocString.h"
#include "simulation/base/common/BString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ObjSelector;

enum UIScreenID : int;

namespace UI
{

// The kinds of message window, the most urgent first: the console's system
// messages, the storage messages, important texts (every yes/no question)
// and tutorial boxes. The first two are system modes, which no clean-up
// drops.
enum eTRCWindowMode : unsigned int
{
    kTRCModeSystem = 0,
    kTRCModeStorage = 1,
    kTRCModeImportant = 2,
    kTRCModeTutorial = 3,
};

// A message-window request: built with these defaults, then filled by the
// caller. The texts are read only while the request is queued (they are
// copied at once); a null text gives an empty one.
struct stTRCParams
{
    int selectedButton = 0;
    // 0 to 2.
    unsigned int buttonCount = 2;
    unsigned int windowMode = kTRCModeTutorial;
    const unsigned short* text = kNoText[0];
    const unsigned short* button0Text = kNoText[1];
    const unsigned short* button1Text = kNoText[2];
    // The screen that asked; the clean-ups by screen drop its windows.
    UIScreenID callerScreen = static_cast<UIScreenID>(0);
    // Dropped when a queued window has the same text.
    bool unique = false;
    // The chosen button's index, when the player picks one.
    CBFunctor1<int> onSelect;
    // The window has finished appearing.
    CBFunctor0 onShown;

private:
    static constexpr unsigned short kNoText[3][1] = {{0}, {0}, {0}};
};

// The kinds of notification: the type orders the stack's queue (the
// smallest first) and chooses the title; 24 and above are "other".
enum eTNSTypes : std::int32_t
{
    kTNSTavCriticalStage = 0,
    kTNSOpportunity = 3,
    kTNSFirstTutorial = 5,
    kTNSLastTutorial = 10,
    kTNSSkillLevelUp = 11,
    kTNSWorkRelatedEvent = 13,
    kTNSTownEvolvedActionResult = 20,
    kTNSCurfew = 22,
    kTNSDoor = 23,
    kTNSOther = 24,
    kTNSDefault = 25,
};

// A notification as a producer asks for it. The message is the localised
// handle's text when it holds one, else the text pointed at (copied when the
// request is queued, so it need only live through AddToQueue).
struct stTNSParams
{
    eTNSTypes type = kTNSDefault;
    ELocString text;
    const unsigned short* message = nullptr;
    // Carried with the request and not read by the stack: the icons'
    // resource ids and a value of the object dialog that asked.
    std::uint32_t iconResource = 0;
    std::uint32_t icon = 0;
    std::uint32_t value = 0;
    std::uint32_t spare = 0;
};

} // namespace UI

class DialogServices
{
public:
    // One window, heads-up text or notification as the player would see it.
    struct Shown
    {
        enum Kind
        {
            kMessageWindow,
            kHeadsUp,
            kNotification,
        };
        Kind kind = kMessageWindow;
        std::u16string message;
        std::u16string secondText;
        std::u16string button1;
        std::u16string button2;
        int buttonCount = 0;
        int timeout = -1;
        int category = 0;
        unsigned int icon = 0;
    };

    virtual ~DialogServices();

    // The message-window queue.
    virtual void SpawnDialog(const UI::stTRCParams& params);
    // A tutorial box: a continue button, and a cancel button when there are
    // two; the callback hears 0 for the first.
    virtual void ShowTutorialWindow(const unsigned short* text, unsigned int buttons, const CBFunctor1<int>& callback);
    // The notification stack of the in-game screens, when it exists. The
    // headless default always has one, and writes each notification down.
    virtual bool HasNotificationTarget() { return true; }
    virtual void AddToQueue(const UI::stTNSParams& params);
    // The message a notification shows: the handle's text, else the text
    // pointed at, else nothing.
    static std::u16string NotificationMessage(const UI::stTNSParams& params);
    // The current game screen shows a heads-up text (or the warning of a
    // dialog kind no longer supported).
    virtual void RefreshScreen(const Shown& text);

    // The scripted camera director exists, is in control and letterboxes.
    virtual bool IsLetterBoxed() { return false; }
    // The game-wide globals' dialog-suppression flag.
    virtual bool IsDialogSuppressed() { return false; }
    // A game-flow request waits to be served.
    virtual bool IsFlowRequestPending() { return false; }

    // Icons: a texture by resource id with one more reference (false when
    // there is none), its release, and the thumbnail of a kind (0 none).
    virtual bool AddRefTexture(unsigned int) { return false; }
    virtual void DelRefTexture(unsigned int) {}
    virtual unsigned int GetThumbnail(ObjSelector*) { return 0; }

    // Answers every queued message window with its first button. The game
    // runs it once a tick.
    virtual void AnswerWindows();
    // A message window is up or waiting for its turn.
    virtual bool IsMessageWindowShowing() const { return !mWaiting.empty(); }

    // The loading clock, up while a lot loads; headless, only kept.
    virtual void ShowLoadingClock(bool on) { mLoadingClock = on; }
    bool IsLoadingClockShown() const { return mLoadingClock; }

    std::vector<Shown> shown;

private:
    std::vector<CBFunctor1<int>> mWaiting;
    bool mLoadingClock = false;
};

DialogServices& GetDialogServices();
// Null restores the headless default.
void SetDialogServices(DialogServices* services);

std::u16string ToU16(const BString2& text);
