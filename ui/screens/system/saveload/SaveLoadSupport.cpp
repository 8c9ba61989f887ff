/*
 * Gives the save and load flows their dialog, interruption, controller, clock and background
 * helpers. A question goes through Ask, which sets body and buttons on the caller's dialog before
 * spawning it. Storage work goes through PostToBackground, which lowers the completion flag in _bg
 * and then queues the command, or runs it on the spot when no background thread is up. The clock
 * and the reload control are file-wide pointers that fall back to the engine's own when null is
 * installed, so they can be called unchecked.
 */
#include "ui/screens/system/saveload/SaveLoadSupport.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/Background.h"
#include "engine/resource/EResourceLoader.h"
#include "game/flow/BG.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "platform/os/OS.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/screens/system/dialogs/G2DTarget.h"

namespace SaveLoad
{

namespace
{
constexpr int kHomeBanX = 0;
constexpr int kHomeBanY = 200;
constexpr int kOlderScreensMode = 3;

BString2 Text(const char* key)
{
    BString2 text;
    text = _globals.GetPDAString(key, true).c_str();
    return text;
}

EController* PlayerController()
{
    return _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
}
double HostSeconds()
{
    return static_cast<double>(OSTicksToMilliseconds(OSGetTime())) / 1000.0;
}

double (*gClock)() = &HostSeconds;
} // namespace

double Now()
{
    return gClock();
}

void SetClock(double (*clock)())
{
    gClock = clock ? clock : &HostSeconds;
}

bool DialogInTransition()
{
    const G2DTarget* dialog = _globals.GetGenericDialog();
    return dialog && dialog->HasPendingTransition();
}

void SetBody(UIDialog& dialog, MemoryDevice_t device, const char* key)
{
    if (!key)
        return;
    dialog.body = Text(device == kMemoryDeviceFlash ? key : "");
}

void SetButtons(UIDialog& dialog, std::initializer_list<const char*> keys, int preselected)
{
    // At most three keys are taken and a fourth is dropped. Two keys fill options 0 and 1, clear
    // option 2 so no old text lingers, and give continueType 0 with cancelAllowed 1. No keys give
    // continueType 1, cancelAllowed 0 and preselected 0, whatever was passed.
    int count = 0;
    for (const char* key : keys)
        if (count < 3)
            dialog.options[count++] = Text(key);
    for (int i = count; i < 3; ++i)
        dialog.options[i] = BString2();
    dialog.number_of_selections = count;
    dialog.preselected = count > 0 ? preselected : 0;
    dialog.continueType = count > 0 ? 0 : 1;
    dialog.cancelAllowed = count > 0 ? 1 : 0;
}

void Ask(UIDialog& dialog, MemoryDevice_t device, const char* bodyKey, std::initializer_list<const char*> buttons,
         int selected, bool keepBody)
{
    if (!keepBody)
        dialog.HideDialog();
    SetBody(dialog, device, bodyKey);
    SetButtons(dialog, buttons, selected);
    dialog.SpawnDialog();
}

void PrepareDialog(UIDialog& dialog)
{
    dialog.mode = kOlderScreensMode;
    dialog.firstFlag = 0;
    dialog.mayTimeOut = 0;
}

void AllowInterruptions()
{
    TRCStateMachine::Monitor(true, 0);
    _wiiHomeButton.Enable();
}

void BlockInterruptions()
{
    TRCStateMachine::Monitor(false, 0);
    _wiiHomeButton.Disable(kHomeBanX, kHomeBanY);
}

std::uint32_t GrabController(const char* name)
{
    EController* controller = PlayerController();
    return controller ? controller->AddFilter(kAllButtons, name, kGrabPriority) : 0;
}

void ReleaseController(std::uint32_t& filter)
{
    if (filter != 0)
        if (EController* controller = PlayerController())
            controller->RemoveFilter(filter);
    // Zeroed even when the controller has gone, so a second release does nothing.
    filter = 0;
}

void PostToBackground(BackgroundCmd* command)
{
    // Must come before the command is queued: a command that finished at once would otherwise have
    // its completion wiped out by the late start.
    _bg.Start();
    if (_pBackground && _pBackground->IsInitialised())
    {
        // A full queue deletes the command unrun: the work did not happen,
        // and the flag goes up so that the flow reads its failure.
        if (!_pBackground->SendCommand(command))
            _bg.End();
        return;
    }
    // Here the work is over before the call returns. On either path the command is given up, so
    // the caller must not touch it afterwards.
    command->Execute();
    command->Delete();
}

namespace
{
const ReloadControl kEngineReloads{
    [] { return _pResLoader != nullptr; },
    [] { return _pResLoader && _pResLoader->AreReloadsEnabled(); },
    [](bool on) {
        if (_pResLoader)
            _pResLoader->EnableReloads(on);
    },
};
const ReloadControl* gReloads = &kEngineReloads;
} // namespace

void SetReloadControl(const ReloadControl* control)
{
    gReloads = control ? control : &kEngineReloads;
}

void ReloadSwitch::Stop()
{
    // A second Stop must not read the state again: it would find the reloads already off, remember
    // false, and Resume would then leave them off for good.
    if (mStopped || !gReloads->available())
        return;
    mWasEnabled = gReloads->enabled();
    gReloads->enable(false);
    mStopped = true;
}

void ReloadSwitch::Resume()
{
    if (!mStopped)
        return;
    // Asked again because the loader may have gone since Stop; the stop is forgotten either way.
    if (gReloads->available())
        gReloads->enable(mWasEnabled);
    mStopped = false;
}

} // namespace SaveLoad
