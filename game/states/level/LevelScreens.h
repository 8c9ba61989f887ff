// The in-game screens the level flow opens and closes, as far as the flow
// itself tells them anything, until the UI's own screens take their place:
// each notes what it is told.
#pragma once

#include <memory>
#include <string>
#include <utility>

class HUDScreen;

// The heads-up screen of live mode as the flow tells it of the lot's ends
// and starts and asks it for the fire its 2-D layer requested. The UI makes
// the real one; without it a stand-in counts what it hears.
class LevelHUDScreen
{
public:
    virtual ~LevelHUDScreen() = default;
    virtual void NotifyLotEndOccured() { ++lotEnds; }
    virtual void NotifyLotStartOccured() { ++lotStarts; }
    // True once for a fire the 2-D layer asked for; the request is taken.
    virtual bool TakeFireRequest() { return false; }
    // Sets one object of the lot on fire; whether one was.
    virtual bool StartFire() { return false; }
    // The HUD the trees' requests go to; the stand-in refuses them.
    virtual HUDScreen* GetTreeHUD() { return nullptr; }
    int lotEnds = 0;
    int lotStarts = 0;
};

using LevelHUDScreenMaker = std::unique_ptr<LevelHUDScreen> (*)();
// Null goes back to the counting stand-in.
void SetLevelHUDScreenMaker(LevelHUDScreenMaker maker);
std::unique_ptr<LevelHUDScreen> MakeLevelHUDScreen();

// The in-game 2-D heads-up screen: a fire waits on it until the dialogs
// close.
class LevelH2DScreen
{
public:
    void StartFire() { ++firesStarted; }
    bool startFire = false;
    int firesStarted = 0;
};

// A screen the flow opens and deletes and nothing else: the save-slot
// menu, the naming keyboard, the second screen slot. The UI makes the real
// screen of a kind it has built inside one; the others stay names.
class LevelDialogScreen
{
public:
    explicit LevelDialogScreen(std::string name) : kind(std::move(name)) {}
    virtual ~LevelDialogScreen() = default;
    // A screen that ends by itself (the maker's logo) says when it has.
    virtual bool IsDone() const { return true; }
    // The flow's word to a menu that a game it started is under way (or
    // that the load it asked for was refused).
    virtual void OnStartGameComplete(bool /*loaded*/) {}
    std::string kind;
};

using LevelDialogScreenMaker = std::unique_ptr<LevelDialogScreen> (*)(const std::string& kind);
// Null goes back to screens that are only names. A maker installed over
// another asks the one before for the kinds it does not make.
void SetLevelDialogScreenMaker(LevelDialogScreenMaker maker);
LevelDialogScreenMaker GetLevelDialogScreenMaker();

// The UI's own named values ("MEM_source", "MEM_result"), which the screens
// made above read and write, for the flows that keep values of their own;
// null while the UI has installed none.
struct LevelUIValues
{
    void (*set)(const char* name, int value) = nullptr;
    int (*get)(const char* name) = nullptr;
};
void SetLevelUIValues(const LevelUIValues* values);
const LevelUIValues* GetLevelUIValues();
std::unique_ptr<LevelDialogScreen> MakeLevelDialogScreen(const std::string& kind);
