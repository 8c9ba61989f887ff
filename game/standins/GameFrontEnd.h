// The front end's services as the running game gives them: the console's
// language and screen, the remotes, the shader and data-set managers, the
// flow's background steps, the music and the renderer, beside the stand-in
// screens and game data of FrontEndStandIn. The maker-logo screen and the
// main menu are the UI's where it made them; else the logo movie plays and
// is done when it ends, and the stand-in's menu chooses.
#pragma once

#include "game/flow/BG.h"
#include "game/flow/MakTargets.h"
#include "game/standins/FrontEndStandIns.h"
#include "game/states/level/LevelScreens.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ERShader;

namespace GameStandIns
{

class GameFrontEnd : public FrontEndStandIn, public BGGameData
{
public:
    // The logo movie starts (false when none plays) and whether it still
    // plays; the application's skip of the start screen; the disc's default
    // neighbourhood file.
    struct Hooks
    {
        std::function<bool()> startLogoMovie;
        std::function<bool()> logoMoviePlaying;
        std::function<bool()> skipToMainMenu;
        std::string nghName;
    };
    explicit GameFrontEnd(Hooks hooks);
    ~GameFrontEnd() override;

    int GetSystemLanguage() override;
    // The language of the quick-data texts.
    int GetTextLanguage() override;
    bool IsWideScreen() override;
    float GetWideScreenXOffset() override;
    bool IsButtonDown(int player, std::uint32_t mask) override;
    bool IsCommandPressedOnAny(unsigned int command) override;
    void MapPlayerToController(int player, int controller) override;
    void UnmapPlayer(int player) override;
    void StopAllVibration() override;

    unsigned int AddPictureRef(const char* name, bool sync) override;
    bool IsPictureLoaded(unsigned int id) override;
    void ReleasePicture(unsigned int id) override;
    void DrawQuad(ERC* rc, unsigned int picture, const EVec2& from, const EVec2& to, const EVec4& colour) override;
    void DrawText(ERC* rc, const char* key, const EVec2& at, float size, const EVec4& colour) override;
    void SetOrthoProjection(ERC* rc, bool on) override;
    ERFont* AddGameFontRef() override;

    bool IsDataSetKnown(const char* name) override;
    void RequestDataSet(const char* name) override;
    bool IsDataSetLoaded(const char* name) override;
    void ReleaseDataSet(const char* name) override;
    void PreloadDataSet(const char* name) override;
    void FreeUnreferencedResources() override;

    void StartBackground(BackgroundStep step) override;
    bool IsBackgroundComplete() override;

    void PlayMusic(const char* name) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetSoundGameMode(int mode) override;
    void SetDisplayTiming(bool on, const EVec2& at) override;
    void SetHDDPriorityHigh() override;

    // The save-slot menu is the UI's own screen once the UI has installed
    // it; its named values ("MEM_...") are then the UI's too.
    bool CreateScreen(Screen screen) override;
    void DeleteScreen(Screen screen) override;
    int GetUIValue(const char* name) override;
    void SetUIValue(const char* name, int value) override;
    bool IsScreenDone(Screen screen) override;
    // The create-a-family screen is the UI's once the UI has installed its
    // maker: the background step builds it, the game data holds it from the
    // step's end, the flow shows it and deletes it (it asks to close
    // whenever it is held: it posts its own request when done).
    bool HasScreen(Screen screen) override;
    void LoadScreen(Screen screen) override;
    int GetMAKMode() override;
    void SetCreateAFamilyTarget(std::unique_ptr<UI::CreateAFamilyTargetBase> target) override;
    UI::CreateAFamilyTargetBase* GetCreateAFamilyTarget() override { return mFamilyScreen.get(); }
    void OnStartGameComplete(bool loaded) override;

    // The game about to be played was set up on the disc's default
    // neighbourhood (a new game asked for it since the menu last reset the
    // game play), so its house starts fresh even where a save exists.
    bool StartsFromDefault() const { return mStartFromDefault; }
    // The background step of a new game: the disc's default neighbourhood
    // is read into the save file (made when there is none), and into the
    // town when one exists. Whether the last read succeeded: the played
    // house then takes the save file as the flow left it.
    void LoadDefaultNeighborhood() override;
    bool ReadDefaultNeighborhood() const { return mDefaultRead.load(); }
    // The game data's, besides the stand-in's counts.
    void GamePlayReset() override;
    // The town's singletons, where the player makes the household: it is
    // written into the town before any house is entered.
    void InitGameSingletons() override;
    void PlayerEnterHouse() override;

    // The neighbourhood's households and its save file are the town's once
    // the game layer holds one: the households are looked up and made in
    // it, moved in and out through the household manager (which writes the
    // save file), and the save file is reset and its houses' contents
    // flushed. Before the town exists the stand-in's values answer.
    bool HasNeighborhood() override;
    bool HasFamily(int family) override;
    void MakeNewFreePlayFamily(int family) override;
    int GetFamilyInHouse(int house) override;
    void EvictFamily(int house) override;
    void MoveInFamily(int house, int family) override;
    int GetMemberCount(int family) override;
    int AddNewCharacter(int family, int lot) override;
    int GetFirstKnownMember(int family) override;
    int GetNextUnusedFamily() override;
    void SetPrimaryNeighbourLot(int lot) override;
    // Only a save file that is open.
    void ResetNeighborhoodFile() override;
    void FlushAllHouseContents() override;

    // The game data's part of create-a-family and the selected household
    // are the game data's (the UI's once installed); the stand-in's record
    // of what was saved is kept beside.
    void PrepCreateAFamilyData(int family) override;
    void PrepCreateAFamilyData(unsigned int preGameMode) override;
    void PrepareTavData(int neighbour, int slot) override;
    void SaveCreateAFamily(bool newGame, int index) override;
    int GetSelectedFamily() override;
    void SetSelectedFamily(int family) override;
    void SetSelectedPerson(int id) override;
    // Live mode is entered through the game data; the stand-in counts it.
    void GotoLiveMode() override;
    // The game data's bytes (new game, author mode, the quit request, the
    // return to the menu) are the game data's; the front end's own (music,
    // the other menu) the stand-in's.
    bool GetFlag(Flag flag) override;
    void SetFlag(Flag flag, bool on) override;
    // The legal notice is the game data's.
    void CopyrightFadeIn() override;
    void CopyrightFadeOut() override;
    void CopyrightKill() override;
    bool CopyrightIsFadedIn() override;
    bool CopyrightIsFadedOut() override;
    bool CopyrightIsFadingOut() override;
    bool CopyrightUpLongEnough() override;
    void UpdateLegalNotice(float dt) override;
    void DrawLegalNotice(ERC* rc) override;

    bool SkipToMainMenu() override { return mHooks.skipToMainMenu && mHooks.skipToMainMenu(); }
    void UpdateScreens() override;

private:
    Hooks mHooks;
    std::unique_ptr<LevelDialogScreen> mSaveSlotMenu;
    // The create-a-family screen as the background step left it (written
    // there only), and as the application thread holds it once the step
    // has ended: the frame's drawing never reads what the step writes.
    std::unique_ptr<UI::CreateAFamilyTargetBase> mBuiltFamilyScreen;
    std::unique_ptr<UI::CreateAFamilyTargetBase> mFamilyScreen;
    // A family screen is on its way from the background step.
    bool mFamilyScreenAsked = false;
    // The UI's logo and main menu once the UI has installed them; without
    // them the logo movie plays and the stand-in's menu chooses.
    std::unique_ptr<LevelDialogScreen> mLogo;
    std::unique_ptr<LevelDialogScreen> mMainMenu;
    // The pictures taken at once, by id, with the references held.
    std::map<unsigned int, ERShader*> mSyncPictures;
    // A load was asked of the loader since the frame's last wait for it.
    bool mAsyncAsked = false;
    bool mOrtho = false;
    bool mStartFromDefault = false;
    // Written on the background thread.
    std::atomic<bool> mDefaultRead{false};
};

} // namespace GameStandIns
