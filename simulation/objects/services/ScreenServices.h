// The screens that behaviour trees drive: the HUD, the in-game screen arbiter
// with its person picker, the tav maker, town view and shopping, and the
// game flow's full-screen modes. The UI subsystems install theirs when a
// game is set up; by default there is no HUD, no in-game screen, and no mode
// opens, so the primitives answer as they do for missing screens.
#pragma once

class Neighbor;

class HUDScreen
{
public:
    virtual ~HUDScreen();
    // A handle for a new HUD of a type; 0 when refused.
    virtual short RequestHUD(int type, short value, int flags) = 0;
    // The new control's id in `id`; false when refused.
    virtual bool AddHUDControl(int controlType, short handle, short control, short* id) = 0;
    virtual bool RemoveHUDControl(short handle, short control) = 0;
    virtual bool ApplyMotiveCurveArray(unsigned int behaviorNamespace, short curves) = 0;
    virtual bool ManageHUD(short handle, int mask, short value) = 0;
};

// The in-game screen arbiter as the trees' custom screens use it (the
// person layer's InGameActionScreens are its screens seen by the action
// queue).
class InGameScreen
{
public:
    virtual ~InGameScreen();
    virtual void CreateTavPickerTarget(int kind, short filter, int flags, bool option) = 0;
    virtual void LaunchMAKInGame(Neighbor* record, int mode) = 0;
    virtual void CreateTownView(int mode, short a, short b) = 0;
    virtual void StartShopping(short kind, short objectId) = 0;
    virtual void CreateTarget(int kind) = 0;
    // What the screen that closed leaves: the picked person id (-1 for
    // none), whether it was cancelled, and its second result value.
    virtual short GetPickedTavID() = 0;
    virtual bool WasCancelled() = 0;
    virtual short GetSecondResult() = 0;
};

// The in-game screen registers itself here while it lives; null outside
// play.
InGameScreen* GetLiveInGameScreen();
void SetLiveInGameScreen(InGameScreen* screen);

class ScreenServices
{
public:
    virtual ~ScreenServices();
    virtual HUDScreen* GetHUD() { return nullptr; }
    // The in-game screen while one lives, else null.
    virtual InGameScreen* GetInGame() { return GetLiveInGameScreen(); }
    // Full-screen modes of the game flow; false when none opens.
    virtual bool GotoXamMode(int, short, short) { return false; }
    virtual bool CustomUiMode(int) { return false; }
    // The person the naming dialog names next: by the trees' neighbour id,
    // or the record itself.
    virtual void SetNeighborToBeNamed(short) {}
    virtual void SetRecordToBeNamed(Neighbor*) {}
};

ScreenServices& GetScreenServices();
// Null restores the default, which has no screen.
void SetScreenServices(ScreenServices* services);

// The job meter's control names, "bar0" to "bar4" and "mood/job score";
// null outside 0 to 5.
const char* GetJobHUDControlName(short index);
