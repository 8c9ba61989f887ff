/*
 * Connects the message window to the dialogs, the requirement monitor and the screen manager, and
 * undoes this at shutdown. InstallSystemScreens only registers the two hooks; the start-up then
 * builds the set behind gpScreens, whose null state means not started. The other modules get raw
 * pointers to what that set owns, so the shutdown withdraws them before it frees the objects.
 */
#include "ui/screens/system/support/SystemScreens.h"

#include "game/flow/TRCStateMachine.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIServiceHooks.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/dialogs/TRCTarget.h"
#include "ui/screens/system/dialogs/TrcDialogServices.h"
#include "ui/screens/system/frontend/FrontEndSaves.h"

#include <memory>

namespace
{

// The screen manager's links with the message window's part filled in.
class SystemScreenLinks : public UIScreenManagerLinks
{
public:
    void ScreenToTopIfShowing(int screen) override
    {
        // With no window there is nothing to raise or clean up, and the call does nothing.
        if (UI::NewTrcTarget* window = UI::NewTrcTarget::Existing())
            window->ScreenToTopIfShowing(screen);
    }
    void CleanupCallerScreenWindows(int screen) override
    {
        if (UI::NewTrcTarget* window = UI::NewTrcTarget::Existing())
            window->CleanupCallerScreenWindows(static_cast<UIScreenID>(screen));
    }
    void ShowDefaultTutorialWindow(const unsigned short* text) override
    {
        UI::NewTrcTarget::GetSingleton().ShowDefaultTutorialWindow(text);
    }
};

struct SystemScreens
{
    std::unique_ptr<TrcDialogServices> dialogs;
    std::unique_ptr<TRCTarget> requirements;
    SystemScreenLinks links;
    UIScreenLinks* previousLinks = nullptr;
};

SystemScreens* gpScreens = nullptr;

} // namespace

void SystemScreensStartUp()
{
    // A second start-up would leak the first set and record that set's links as the previous ones.
    if (gpScreens)
        return;
    gpScreens = new SystemScreens;
    UI::NewTrcTarget& window = UI::NewTrcTarget::GetSingleton();
    gpScreens->dialogs = std::make_unique<TrcDialogServices>(window);
    SetDialogServices(gpScreens->dialogs.get());
    gpScreens->requirements = std::make_unique<TRCTarget>();
    TRCStateMachine::SetWindows(gpScreens->requirements.get());
    // The saving states wait while a menu's save is being written.
    TRCStateMachine::GetHooks().tryingToSave = [] { return UI::IsTryingToSave(); };
    gpScreens->previousLinks = GetUIScreenLinks();
    SetUIScreenLinks(&gpScreens->links);
}

void SystemScreensShutDown()
{
    if (!gpScreens)
        return;
    // Links installed by someone else since the start-up stay in place; only our own give way to
    // those found then.
    if (GetUIScreenLinks() == &gpScreens->links)
        SetUIScreenLinks(gpScreens->previousLinks);
    TRCStateMachine::SetWindows(nullptr);
    TRCStateMachine::GetHooks().tryingToSave = nullptr;
    gpScreens->requirements.reset();
    SetDialogServices(nullptr);
    gpScreens->dialogs.reset();
    // The dialog services were built on this window, so they are gone before it is shut down.
    UI::NewTrcTarget::Shutdown();
    delete gpScreens;
    gpScreens = nullptr;
}

void InstallSystemScreens()
{
    UIScreenHooks hooks;
    hooks.startUp = SystemScreensStartUp;
    hooks.shutDown = SystemScreensShutDown;
    SetUIScreenHooks(std::move(hooks));
}
