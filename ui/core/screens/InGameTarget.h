// The in-game screen arbiter as the screens below live mode's own see it:
// the system screens (the HUD layer, the pause menu, the message windows,
// the kick-out and lifetime-happiness windows) ask it whether they may open
// or act, and reach the resident screens through it. The live-mode screens
// build the arbiter itself and install the factory through which the HUD
// layer makes its single instance when a lot is entered; without one (every
// headless run) there is no arbiter and the callers answer as the Parts do
// for a missing one.
#pragma once

#include "foundation/callbacks/CBFunctor.h"

#include <memory>

class UIObjectBase;

namespace UI
{
class PieMenuView;
class TNSTarget;
// The pause menu's opening flags; the pause menu defines the values.
enum ePauseMenuFlags : int;

// The live-mode heads-up display as the HUD layer uses it.
class LiveModeView
{
public:
    virtual ~LiveModeView();
    virtual float GetSuperMoodStartValue() = 0;
    // 0 normal speed, 1 fast.
    virtual void NotifySimulatorSpeedChanged(int state) = 0;
};
} // namespace UI

class InGameTarget
{
public:
    // Everything the arbiter knows: screens 0-12 held in its slots, the pie
    // menu (13), conditions that can stand in the way (14-29) and actions a
    // caller asks about (30-32).
    enum eInGameTargets : int
    {
        eIGT_TavMenu = 0,
        eIGT_TownView = 1,
        eIGT_CareerSelection = 2,
        eIGT_CareerAction = 3,
        eIGT_Opportunity = 4,
        eIGT_Shopping = 5,
        eIGT_BuildBuy = 6,
        eIGT_TavSwitcher = 7,
        eIGT_TavPicker = 8,
        eIGT_Reserved9 = 9,
        eIGT_Reserved10 = 10,
        eIGT_PauseMenu = 11,
        eIGT_KickOut = 12,
        eIGT_PieMenu = 13,
        eIGT_UpperLeftBusy = 14,
        eIGT_SystemMessage = 15,
        eIGT_YesNoMessage = 16,
        eIGT_ImportantMessage = 17,
        eIGT_TutorialMessage = 18,
        eIGT_KarmaPowerTool = 19,
        eIGT_OtherTool = 20,
        eIGT_Vehicle = 21,
        eIGT_Dying = 22,
        eIGT_InWater = 23,
        eIGT_Busy = 24,
        eIGT_BusyWithObject = 25,
        eIGT_TavSwitching = 26,
        eIGT_BurningOrFailing = 27,
        eIGT_CustomUiFlow = 28,
        eIGT_LifetimeHappiness = 29,
        eIGT_OlderHudAction = 30,
        eIGT_SaveGame = 31,
        eIGT_PieMenuTrigger = 32,
        eIGT_Count = 33,
        eIGT_None = 34,
    };

    virtual ~InGameTarget();

    // Whether a screen or condition may come up now.
    virtual bool CanCreateTarget(int id) = 0;
    // Whether an action (30-32) may run now.
    virtual bool CanDoAction(int action) = 0;
    virtual void CreatePauseMenuTarget(UI::ePauseMenuFlags flags, CBFunctor0 onClose) = 0;
    virtual void CreateTarget(int id) = 0;
    // Puts a screen into slot id (0-12) and brings the display and the
    // notifications on top as its row asks.
    virtual void SetTarget(int id, std::shared_ptr<UIObjectBase> screen) = 0;
    virtual void KillAll() = 0;
    // Copies of the resident screens' owners; empty when one is not up.
    virtual std::shared_ptr<UI::PieMenuView> GetPieMenu() = 0;
    virtual std::shared_ptr<UI::LiveModeView> GetLiveMode() = 0;
    virtual std::shared_ptr<UI::TNSTarget> GetTNS() = 0;
    virtual std::shared_ptr<UIObjectBase> GetPauseMenu() = 0;
    // One resident screen a frame in rotation, then the sweep.
    virtual void RefreshTargets() = 0;
    // Releases the screens whose exit flag is set.
    virtual void ExitNDelete() = 0;
};

using InGameTargetFactory = std::unique_ptr<InGameTarget> (*)();
// Null takes the factory away.
void SetInGameTargetFactory(InGameTargetFactory factory);
// A new arbiter from the installed factory; null without one.
std::unique_ptr<InGameTarget> MakeInGameTarget();
