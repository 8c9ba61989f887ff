// What the in-game HUD screens read from and do to the running game: the
// simulator's pause, speed and clock, the selected tav, the pointer and the
// fast-forward button, the lot's objects for a fire, the selected household.
// The game's answers by default; tests put their own in.
#pragma once

#include "foundation/callbacks/CBFunctor.h"

#include <vector>

class Family;
class Neighbor;
class ObjSelector;
class cXObject;

class HUDServices
{
public:
    // One object of the active lot as the random fire weighs it.
    struct FireCandidate
    {
        cXObject* object = nullptr;
        bool person = false;
        bool canBurn = false;
    };

    virtual ~HUDServices() = default;

    // The simulator; the operations do nothing without one.
    virtual bool HasSimulator();
    virtual void IncPause();
    virtual void ReleasePause();
    virtual bool IsPaused();
    virtual int GetSpeed();
    virtual void SetSpeed(int speed);
    virtual void NotifyTavOfCancel();
    virtual short GetSimGlobal(int index);

    virtual bool IsAuthorMode();
    virtual bool IsFastForwardEnabled();
    // The debug option that stops the pointer being read.
    virtual bool IsPointerReadingStopped();
    virtual bool IsWideScreen();
    virtual float FrameSeconds();

    // The selected tav.
    virtual bool HasSelectedTav();
    // Asleep, or its person data 101 says it rests.
    virtual bool IsTavResting();
    virtual bool IsTavKiteSurfing();
    // The tav's dialog answer 0, then its last action cancelled: whether
    // anything was.
    virtual bool CancelTavLastAction();
    virtual void AttachTavToHUD(bool attach);
    // Player 0's direct tool closes its object action menu.
    virtual void CloseObjectActionMenu();
    virtual Neighbor* GetSelectedRecord();
    virtual Family* GetSelectedFamily();

    // Input: controller command 50 down for player 0 through the filter.
    virtual bool IsFastForwardHeld(unsigned int filter);
    // The raw pointer, -1 to 1 each way; false when it cannot be read.
    virtual bool ReadPointer(float& x, float& y);
    // The interactors wait on a dialog, or the generic dialog is up.
    virtual bool IsPointerInputBlocked();
    virtual bool IsGenericDialogActive();
    virtual void Rumble();
    virtual void SetCursorAlpha(float alpha);
    // A filter on player 0's controller that lets the commands through; its
    // id, 0 when none was added.
    virtual unsigned int AddPlayerFilter(const char* name, unsigned int priority, const int* commands, int count);
    virtual void RemovePlayerFilter(unsigned int id);
    virtual void PlaySound(const char* name);

    // Live mode is shown: the simulator, the live-mode flags, no camera
    // shot that hides the HUD, no lot transition.
    virtual bool IsLiveModeShowing();

    // The fire code: the memory meter's fire share, the debug option that
    // lets building go past it, and its warnings in the message window.
    virtual float GetFireMeterUsage();
    virtual bool IsBuildPastFireCodeOn();
    virtual void SpawnFirecodeDialog(const char* key);

    // The kick-out screen: the yes/no question, the answer to the tree
    // that opened it, and a spawned member taken out of the world.
    virtual void ShowYesNoWindow(const char* key, const CBFunctor1<int>& callback, int callerScreen);
    virtual void SetDialogReturnCode(int code);
    virtual void DespawnTav(short id);

    // The random fire.
    virtual ObjSelector* FindFireSelector(unsigned int guid);
    virtual std::vector<FireCandidate> GetActiveLotObjects();
    virtual int Rand();
    virtual void StartFireAt(cXObject* object, ObjSelector* fire);
};

HUDServices& GetHUDServices();
// Null restores the game's.
void SetHUDServices(HUDServices* services);

// Where a scripted run's trace goes: each new clock text the HUD shows and
// each change of the game's speed its layer makes. Null for nowhere.
using HUDLineWriter = void (*)(const char* line);
void SetHUDLineWriter(HUDLineWriter writer);
// One line of that trace, "hud <frame> <what>".
void TraceHUD(const char* what);
