/*
 * Answers the HUD's questions and carries out its orders by looking up the game's own objects at
 * the moment of each call: the simulator, the selected tav, player 0's controller, the dialogs and
 * the active lot. Callers go through GetHUDServices, which hands out whichever object
 * SetHUDServices last installed, so a replacement takes effect at the next call. Where a lookup is
 * checked and finds nothing, the method does nothing or returns 0, false, null or an empty list.
 * The trace writer is kept apart from the services, so replacing them leaves the trace as it was.
 */
#include "ui/screens/system/hud/HUDServices.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "presentation/camera/CameraDirector.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/dialogs/G2DTarget.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <cstdlib>

namespace
{

// The person data entry that says the tav rests and the game may run fast.
constexpr int kRestingPersonData = 101;

// This object lasts as long as the program, so the pointer below can fall back to it at any time
// and never owns what it points at.
HUDServices sGameHUDServices;
HUDServices* sHUDServices = &sGameHUDServices;

// Looked up anew on every call, so a change of selection shows at once and no stale tav is kept
// here.
cXPerson* SelectedTav()
{
    return _globals.GetSelectedPerson();
}

} // namespace

HUDServices& GetHUDServices()
{
    return *sHUDServices;
}

// The pointer is borrowed, so the caller must keep its object alive until another one, or null, is
// set.
void SetHUDServices(HUDServices* services)
{
    sHUDServices = services ? services : &sGameHUDServices;
}

namespace
{
// Null until a writer is set, which leaves the trace off by default.
HUDLineWriter sHUDLineWriter = nullptr;
}

void SetHUDLineWriter(HUDLineWriter writer)
{
    sHUDLineWriter = writer;
}

// With a writer set, the text "clock 1:05 pm" in frame 120 goes out as "hud 120 clock 1:05 pm" and
// a newline.
void TraceHUD(const char* what)
{
    // Tested before any formatting, so a run without a trace pays only for this check.
    if (!sHUDLineWriter)
        return;
    // The line lives on this call's stack, so a writer that wants to keep it must copy it.
    char line[96];
    Snprintf(line, sizeof line, "hud %d %s\n", _framecount, what);
    sHUDLineWriter(line);
}

bool HUDServices::HasSimulator()
{
    return GetSimulator() != nullptr;
}

void HUDServices::IncPause()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->IncPause();
}

void HUDServices::ReleasePause()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->ReleasePause();
}

bool HUDServices::IsPaused()
{
    const cSimulator* simulator = GetSimulator();
    // Without a simulator the game counts as not paused.
    return simulator && simulator->IsPaused();
}

int HUDServices::GetSpeed()
{
    const cSimulator* simulator = GetSimulator();
    // The 0 given without a simulator equals H2DTarget::kSpeedNormal, so callers see normal speed.
    return simulator ? simulator->GetSpeed() : 0;
}

void HUDServices::SetSpeed(int speed)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetSpeed(speed);
}

void HUDServices::NotifyTavOfCancel()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->NotifyTavOfCancel();
}

// A missing simulator and a global that holds 0 look the same here; a caller that must tell them
// apart asks HasSimulator first, as HUDTarget::UpdateClock does.
short HUDServices::GetSimGlobal(int index)
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(index) : 0;
}

bool HUDServices::IsAuthorMode()
{
    return _gd.IsAuthorMode();
}

bool HUDServices::IsFastForwardEnabled()
{
    return _globals.IsFastForwardEnabled();
}

bool HUDServices::IsPointerReadingStopped()
{
    return _globals.stop_reading_DPD;
}

bool HUDServices::IsWideScreen()
{
    return _pGfx && _pGfx->GetWiiWideScreen();
}

float HUDServices::FrameSeconds()
{
    return _dt;
}

bool HUDServices::HasSelectedTav()
{
    return SelectedTav() != nullptr;
}

// Either sign of rest is enough: a sleeping tav needs no record, while a waking one needs a record
// whose entry is exactly 1.
bool HUDServices::IsTavResting()
{
    cXPerson* tav = SelectedTav();
    if (!tav)
        return false;
    if (tav->IsSleeping())
        return true;
    Neighbor* record = tav->GetNeighbor();
    return record && record->GetNeighborPersonData(kRestingPersonData) == 1;
}

bool HUDServices::IsTavKiteSurfing()
{
    const cXPerson* tav = SelectedTav();
    const SAnimator* animator = tav ? tav->GetAnimator() : nullptr;
    return animator && animator->IsKiteSurfing();
}

bool HUDServices::CancelTavLastAction()
{
    cXPerson* tav = SelectedTav();
    if (!tav)
        return false;
    // Set before the cancel, and only once a tav is known, so a call without a selection leaves
    // the dialog answer alone.
    cXObject::SetOverrideDialogReturnCode(0);
    return tav->CancelLastAction();
}

void HUDServices::AttachTavToHUD(bool attach)
{
    if (cXPerson* tav = SelectedTav())
        tav->AttachToHUD(attach);
}

void HUDServices::CloseObjectActionMenu()
{
    // The direct tool's object menu is the in-game pie menu.
    if (UI::PieMenuView* menu = UI::GetInGamePieMenu())
        menu->CloseMenu(false, false, true);
}

Neighbor* HUDServices::GetSelectedRecord()
{
    cXPerson* tav = SelectedTav();
    return tav ? tav->GetNeighbor() : nullptr;
}

// Goes through the virtual GetSelectedRecord, so a subclass that replaces the record changes the
// family with it.
Family* HUDServices::GetSelectedFamily()
{
    const Neighbor* record = GetSelectedRecord();
    return record ? record->GetFamily() : nullptr;
}

// The filter id is ignored: the button mask is read with kNoFilter, so the answer does not depend
// on the HUD's filter having been added.
bool HUDServices::IsFastForwardHeld(unsigned int)
{
    // The HUD's button filter lets command 50 through to the movie; the
    // game reads the same command on player 0's controller.
    constexpr unsigned int kFastForwardCommand = 50;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!controller)
        return false;
    const std::uint32_t down = controller->GetBtnDownMask(kNoFilter);
    return controller->GetCmdResult(kFastForwardCommand, down, down, false);
}

// A temporary UIObjectBase does the reading, so no HUD object is needed; when it fails, x and y
// keep the values the caller gave them.
bool HUDServices::ReadPointer(float& x, float& y)
{
    UIObjectBase reader;
    if (!reader.ReadControllerCursorPosition(_pCtrlMan))
        return false;
    x = reader.GetCursorX();
    y = reader.GetCursorY();
    return true;
}

bool HUDServices::IsPointerInputBlocked()
{
    const G2DTarget* dialog = _globals.GetGenericDialog();
    // Either cause blocks by itself, and a missing generic dialog counts as one that is not up.
    return _gd.IsInteractorBlocked() || (dialog && dialog->IsG2DSpawned());
}

bool HUDServices::IsGenericDialogActive()
{
    const G2DTarget* dialog = _globals.GetGenericDialog();
    return dialog && dialog->IsG2DActive();
}

void HUDServices::Rumble()
{
    // The options record has no vibration switch; the debug option that
    // turns it off by default stands for it.
    if (EVibrate* vibrate = _globals.GetVibrate(); vibrate && !_globals.default_vibration_off)
        vibrate->VibrateMotorOne(0, 1.0f, 0.05f);
}

void HUDServices::SetCursorAlpha(float alpha)
{
    // The cast drops the fraction, so 62.9 sets 62.
    CURTarget::Instance()->SetCursorAlpha(static_cast<int>(alpha));
}

// The commands array must hold at least count entries and is read only during this call.
unsigned int HUDServices::AddPlayerFilter(const char* name, unsigned int priority, const int* commands, int count)
{
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!controller)
        return 0;
    const std::uint32_t id = controller->AddFilter(0, name, priority);
    // The id is part of the loop's condition, so no command is added to a filter that could not be
    // made.
    for (int i = 0; id != 0 && i < count; ++i)
        controller->AddCmdToFilter(id, static_cast<std::uint32_t>(commands[i]));
    return id;
}

// Id 0 means no filter was added and is ignored, so callers can release without checking first.
void HUDServices::RemovePlayerFilter(unsigned int id)
{
    if (EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr; controller && id != 0)
        controller->RemoveFilter(id);
}

void HUDServices::PlaySound(const char* name)
{
    // Existing may give null, and then the sound is dropped rather than kept for later.
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(EResourceManager::CalcId(name, true));
}

// The simulator and level flags come first, then the camera, then the transition; any one of them
// can hide live mode.
bool HUDServices::IsLiveModeShowing()
{
    if (!GetSimulator() || !_gd.IsInLevel() || !_gd.IsLiveModeRunning())
        return false;
    // A letterbox hides the HUD only while the director is in control, whereas the forced switch
    // hides it either way. Without a director the camera has no say.
    if (const CameraDirector* director = _globals.GetCameraDirector())
        if ((director->IsInControl() && director->GetLetterBox()) || director->IsForceDisableHud())
            return false;
    return !_globals.IsTransitionLoad();
}

float HUDServices::GetFireMeterUsage()
{
    return _gd.GetMemoryMeter().GetFireMeterUsage();
}

bool HUDServices::IsBuildPastFireCodeOn()
{
    return _globals.enable_build_past_fire_code;
}

// The caller chooses only the message; the window has a single button, whose label is always
// DEF_continue.
void HUDServices::SpawnFirecodeDialog(const char* key)
{
    const UI::TRCText text(key);
    const UI::TRCText button("DEF_continue");
    UI::stTRCParams request;
    request.text = text;
    request.buttonCount = 1;
    request.button0Text = button;
    request.windowMode = UI::kTRCModeImportant;
    UI::NewTrcTarget::GetSingleton().SpawnDialog(request);
}

// The screen travels as a plain int and is cast here, which keeps the screen enum out of the
// class's header.
void HUDServices::ShowYesNoWindow(const char* key, const CBFunctor1<int>& callback, int callerScreen)
{
    const UI::TRCText text(key);
    UI::NewTrcTarget::GetSingleton().ShowYesNoWindow(text, callback, static_cast<UIScreenID>(callerScreen));
}

void HUDServices::SetDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

void HUDServices::DespawnTav(short id)
{
    GetSpawnerManager().DespawnTav(id, true);
}

ObjSelector* HUDServices::FindFireSelector(unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
}

// The list is a snapshot of raw pointers that it does not own, so use it at once and do not keep
// it across frames. Without an active lot it is empty.
std::vector<HUDServices::FireCandidate> HUDServices::GetActiveLotObjects()
{
    std::vector<FireCandidate> candidates;
    const LotsLayout* layout = LotsLayout::Instance();
    const LogicalLot* lot = layout ? layout->GetActiveLogicalLot() : nullptr;
    if (!lot)
        return candidates;
    std::vector<cXObject*> objects;
    lot->GetObjects(objects);
    // Null entries are left out, so each candidate returned has an object.
    for (cXObject* object : objects)
        if (object)
            candidates.push_back({object, object->IsPersonObject(), object->CanBurn()});
    return candidates;
}

int HUDServices::Rand()
{
    // The draw is the C library's, as the fire always took it.
    return std::rand(); // NOLINT(cert-msc30-c)
}

void HUDServices::StartFireAt(cXObject* object, ObjSelector* fire)
{
    StartFireAtObjectLoc(object, fire);
}
