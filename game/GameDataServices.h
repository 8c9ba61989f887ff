// The game data as the game below the UI reaches it: the flags that say
// which mode the game is in, the live mode and the game-mode manager the
// level runs, the selected neighbour, the in-game screens the level flow
// keeps, the UI's named values and the notices, and the simulation's hooks
// into it (the selected neighbour the lot transitions keep, the full-screen
// UI modes the trees open). The UI core's game data (`_gd`) is one and
// installs itself at start-up; until it does, and in programs without it,
// a plain one keeps the flow's values and opens no mode.
#pragma once

#include "engine/core/EClock.h"
#include "game/states/level/LevelScreens.h"
#include "simulation/objects/services/ScreenServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EFamilyConstructData;
class ELiveMode;
class EGameStateMan;

class GameDataServices
{
public:
    // Legal-notice flags.
    static constexpr std::uint32_t kCopyrightFadingIn = 1;
    static constexpr std::uint32_t kCopyrightFadingOut = 2;
    static constexpr std::uint32_t kCopyrightFadedIn = 4;
    static constexpr std::uint32_t kCopyrightFadedOut = 8;
    // The longest step a fade takes, whatever the frame lasted.
    static constexpr float kCopyrightMaxStep = 1.0f / 30.0f;
    static constexpr float kCopyrightShownLongEnough = 5.0f;

    GameDataServices() = default;
    GameDataServices(const GameDataServices&) = delete;
    GameDataServices& operator=(const GameDataServices&) = delete;
    virtual ~GameDataServices() = default;

    // The neighbour the player controls.
    virtual void SetSelectedNeighborID(int id) { mSelectedNeighborID = id; }
    int GetSelectedNeighborID() const { return mSelectedNeighborID; }
    // The household the player plays.
    int GetSelectedFamily() const { return mSelectedFamily; }
    void SetSelectedFamily(int family) { mSelectedFamily = family; }
    // False when no mode opens.
    virtual bool CustomUiMode(int /*kind*/) { return false; }
    virtual bool GotoXamMode(int /*mode*/, int /*lot*/, int /*unused*/) { return false; }

    // Create-a-family: the household's members into the slots, one person
    // into a slot (false when there is none), the slots into the town (true
    // when nothing was to be stored). Without the UI's game data there are
    // no slots.
    virtual void PrepCreateAFamilyData(int /*family*/) {}
    virtual bool PrepareTavData(int /*neighborID*/, int /*slot*/) { return false; }
    virtual bool SaveCreateAFamily(bool /*forNewGame*/, int /*chosenSlot*/) { return true; }
    // The slots the screens fill and the store reads; not owned (the game's
    // defaults make the game's).
    EFamilyConstructData* GetFamilyConstructData() const { return mpConstructData; }
    void SetFamilyConstructData(EFamilyConstructData* data) { mpConstructData = data; }

    // A new game's town: the disc's neighbourhood file `name` copied into the
    // save cache and loaded, the playable households' thumbnails, the
    // town's first two variables cleared, the weather reset and the town
    // saved back into the cache. False, with the reason logged, when the file
    // cannot be read or its town loaded (the town is then not saved).
    bool LoadDefaultNeighborhood(const char* name);
    // The flow's flags of the last game go and the player record is reset.
    virtual void GamePlayReset();
    // The house is about to be entered: the displayed lot goes (live mode's
    // start makes the house to enter), the town notes the entry and the
    // player controls the transitioning neighbour of a travel, else the
    // player's primary neighbour (0 for none).
    void PlayerEnterHouse();

    // Modes of the flow.
    bool IsInLevel() const { return mInLevel; }
    void SetInLevel(bool on) { mInLevel = on; }
    // Live mode is ready to update and its world is drawn.
    bool IsLiveModeRunning() const { return mLiveModeRunning; }
    void SetLiveModeRunning(bool on) { mLiveModeRunning = on; }
    // The player asked to quit to the main menu; live mode turns it into the
    // quit.
    bool IsQuitToMainMenuRequested() const { return mQuitToMainMenu; }
    void SetQuitToMainMenu(bool on) { mQuitToMainMenu = on; }
    // A dialog shows: the interactors wait.
    bool IsInteractorBlocked() const { return mInteractorBlocked; }
    void SetInteractorBlocked(bool on) { mInteractorBlocked = on; }
    bool IsAuthorMode() const { return mAuthorMode; }
    void SetAuthorMode(bool on) { mAuthorMode = on; }
    // Live mode registers itself while it exists.
    ELiveMode* GetLiveMode() const { return mpLiveMode; }
    void SetLiveMode(ELiveMode* live) { mpLiveMode = live; }
    // The level's game-mode manager that live mode is entered through; not
    // owned.
    EGameStateMan* GetGameStateMan() const { return mpModes; }
    void SetGameStateMan(EGameStateMan* modes) { mpModes = modes; }
    // Live mode is entered and is not running until it says so.
    void GotoLiveMode();

    // The flow's own bytes: live mode finished the quit (the in-level state
    // returns to the menu), the menu is being returned to, the house was
    // unloaded, the game is a new one.
    bool quitFinished = false;
    bool returningToMenu = false;
    bool houseUnloaded = false;
    bool newGame = false;
    // Live mode's start-up: the camera centres on the selected person when
    // the counter runs out.
    bool cameraRecentre = false;
    int cameraRecentreCounter = 0;

    // The in-game screens the flow keeps here.
    std::unique_ptr<LevelHUDScreen> hud;
    std::unique_ptr<LevelH2DScreen> h2d;
    std::unique_ptr<LevelDialogScreen> saveSlotMenu;
    std::unique_ptr<LevelDialogScreen> secondScreen;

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

    // The legal notice of the start screen: it fades in, stays and fades
    // out (at half the rate), or goes at once.
    void CopyrightFadeIn();
    void CopyrightFadeOut();
    void CopyrightKill();
    bool CopyrightIsFadeOut() const { return (mCopyrightFlags & kCopyrightFadingOut) != 0; }
    bool CopyrightIsFadedOut() const { return (mCopyrightFlags & kCopyrightFadedOut) != 0; }
    bool CopyrightIsFadedIn() const { return (mCopyrightFlags & kCopyrightFadedIn) != 0; }
    bool CopyrightUpLongEnough() const;
    // True on the update that completes a fade.
    bool CopyrightUpdate(float seconds);
    float GetCopyrightAlpha() const { return mCopyrightAlpha; }
    std::uint32_t GetCopyrightFlags() const { return mCopyrightFlags; }

    // Back to game data that knows no game; live mode and the game-mode
    // manager stay registered.
    void ClearFlowData();

protected:
    // Without the UI there are no thumbnails.
    virtual void LoadPlayerFamilyThumbnails(bool /*load*/) {}

private:
    int mSelectedNeighborID = 0;
    int mSelectedFamily = 0;
    EFamilyConstructData* mpConstructData = nullptr;
    bool mInLevel = false;
    bool mLiveModeRunning = false;
    bool mQuitToMainMenu = false;
    bool mInteractorBlocked = false;
    bool mAuthorMode = false;
    ELiveMode* mpLiveMode = nullptr;
    EGameStateMan* mpModes = nullptr;
    std::map<std::string, int> mValues;
    std::vector<std::string> mNotices;
    std::vector<std::string> mTutorials;
    std::uint32_t mCopyrightFlags = 0;
    float mCopyrightAlpha = 0.0f;
    QTimer mCopyrightShown;
};

GameDataServices& GetGameDataServices();

// The naming keyboard, when the UI has one, hears the person the next
// naming dialog names (null for none); null: nobody hears it.
using NamingTarget = void (*)(Neighbor* record);
void SetNamingTarget(NamingTarget target);
// Null restores the plain game data, which keeps the flow's values.
void SetGameDataServices(GameDataServices* services);

// The trees' full-screen UI modes open through the game data, and the person
// they name is found by its id; the HUD is the played lot's; the in-game
// screens are still none.
class GameScreenServices : public ScreenServices
{
public:
    // The HUD of the lot being played, while there is one.
    HUDScreen* GetHUD() override;
    bool GotoXamMode(int mode, short lot, short unused) override
    {
        return GetGameDataServices().GotoXamMode(mode, lot, unused);
    }
    bool CustomUiMode(int kind) override { return GetGameDataServices().CustomUiMode(kind); }
    void SetNeighborToBeNamed(short id) override;
    void SetRecordToBeNamed(Neighbor* record) override;
};
