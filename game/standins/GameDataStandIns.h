// The game data of the UI's game bridge, as far as the level's flow reads
// and writes it, until the flow reaches the UI core's: the bytes that carry a game in
// progress from the in-level state to live mode and back, the in-game screens
// the flow opens and closes (each a stand-in that notes what it is told), the
// UI's named values, and the notices the UI would show.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class ELiveMode;
class EGameStateMan;

namespace GameStandIns
{

// The heads-up screen of live mode: counts the lot's ends and starts.
class HUDScreen
{
public:
    void NotifyLotEndOccured() { ++lotEnds; }
    void NotifyLotStartOccured() { ++lotStarts; }
    int lotEnds = 0;
    int lotStarts = 0;
};

// The in-game 2-D heads-up screen: a fire waits on it until the dialogs
// close.
class H2DScreen
{
public:
    void StartFire() { ++firesStarted; }
    bool startFire = false;
    int firesStarted = 0;
};

// A screen the flow opens and deletes and nothing else: the save-slot
// menu, the naming keyboard, the second screen slot. The UI makes the real
// screen of a kind it has built inside one; the others stay names.
class InGameScreen
{
public:
    explicit InGameScreen(std::string name) : kind(std::move(name)) {}
    virtual ~InGameScreen() = default;
    std::string kind;
};

using InGameScreenMaker = std::unique_ptr<InGameScreen> (*)(const std::string& kind);
// Null goes back to screens that are only names.
void SetInGameScreenMaker(InGameScreenMaker maker);
std::unique_ptr<InGameScreen> MakeInGameScreen(const std::string& kind);

// The level flow's game data; the UI core's own is a class of the same
// name outside this namespace.
class GameData
{
public:
    // Live mode: its world is drawn.
    bool worldVisible = false;
    // The player asked to quit to the main menu; live mode turns it into the
    // quit.
    bool quitRequest = false;
    // Live mode finished the quit; the in-level state returns to the menu.
    bool quitFinished = false;
    bool returningToMenu = false;
    bool dialogOpen = false;
    bool houseUnloaded = false;
    bool newGame = false;
    bool authorMode = false;
    // The camera centres on the selected person when the counter runs out.
    bool cameraRecentre = false;
    int cameraRecentreCounter = 0;
    // 2 continue, 3 story mode, 4 free play.
    int flowPhase = 0;
    // The selected person's neighbour id the start of live mode chose.
    short selectedPerson = 0;

    void SetInLevel(bool on) { mInLevel = on; }
    bool IsInLevel() const { return mInLevel; }
    bool IsAuthorMode() const { return authorMode; }

    // Live mode registers itself while it exists.
    void SetLiveMode(ELiveMode* live) { mpLiveMode = live; }
    ELiveMode* GetLiveMode() const { return mpLiveMode; }
    // The game-mode manager the level runs; not owned.
    void SetGameStateMan(EGameStateMan* modes) { mpModes = modes; }
    EGameStateMan* GetGameStateMan() const { return mpModes; }
    // The world is hidden until live mode shows it; live mode is entered.
    void GotoLiveMode();

    // The in-game screens the flow keeps here.
    std::unique_ptr<GameStandIns::HUDScreen> hud;
    std::unique_ptr<GameStandIns::H2DScreen> h2d;
    std::unique_ptr<GameStandIns::InGameScreen> saveSlotMenu;
    std::unique_ptr<GameStandIns::InGameScreen> secondScreen;

    // The UI's named values; 0 for a name never set.
    void SetUIValue(const std::string& name, int value) { mValues[name] = value; }
    int GetUIValue(const std::string& name) const
    {
        const auto found = mValues.find(name);
        return found == mValues.end() ? 0 : found->second;
    }
    // What the UI's notification would tell the player, in order.
    void Notify(const std::string& text) { mNotices.push_back(text); }
    const std::vector<std::string>& GetNotices() const { return mNotices; }
    // The tutorial windows shown, by text key.
    void ShowTutorialWindow(const std::string& key) { mTutorials.push_back(key); }
    const std::vector<std::string>& GetTutorialWindows() const { return mTutorials; }

    // Back to a game data that knows no game.
    void Clear();

private:
    bool mInLevel = false;
    ELiveMode* mpLiveMode = nullptr;
    EGameStateMan* mpModes = nullptr;
    std::map<std::string, int> mValues;
    std::vector<std::string> mNotices;
    std::vector<std::string> mTutorials;
};

extern GameData _gd;

} // namespace GameStandIns
