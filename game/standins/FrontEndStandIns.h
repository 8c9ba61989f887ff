// The front end's UI until the UI's screens exist: the least each screen
// must do for the flow to go its way. The maker-logo screen is done at
// once; the main menu has two lines, continue (when a save exists) and new
// game, and posts the code of the line the player's A chooses (DOWN and UP
// move between them); the create-a-family screen accepts the household as
// it stands once it is open. The game data's bytes, the UI's named values
// and the neighbourhood's households are kept here as plain values, and what the states asked is recorded for
// the log and the tests. The console, the pictures, the data sets and the
// background steps answer at once: the game fills them from the engine.
#pragma once

#include "game/standins/LegalNoticeOverlay.h"
#include "game/states/FrontEndServices.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace GameStandIns
{

class FrontEndStandIn : public FrontEndServices
{
public:
    // The remote's buttons the menu reads (the engine's bits).
    static constexpr std::uint32_t kButtonA = 0x0040;
    static constexpr std::uint32_t kButtonUp = 0x1000;
    static constexpr std::uint32_t kButtonDown = 0x4000;

    // One quad or text the states drew.
    struct Drawn
    {
        std::string picture; // the picture's name; empty for a plain quad, the key for a text
        EVec2 from;
        EVec2 to;
        EVec4 colour;
        bool text = false;
    };

    FrontEndStandIn();

    // The player's controller: the buttons held this frame and those newly
    // pressed (the menu's choice); the start command on any controller.
    // The game's own answers replace these; the tests set them.
    std::uint32_t buttonsDown = 0;
    std::uint32_t buttonsPressed = 0;
    bool startPressed = false;
    int systemLanguage = 1;
    int textLanguage = 0;
    bool wide = false;
    // Whether a saved game exists for the menu's continue line.
    bool saveExists = false;
    // The maker-logo screen can be made.
    bool logoScreenAvailable = true;
    // The create-a-family screen accepts the household once open; the
    // create-a-person screen, where asked, the person as she stands.
    bool acceptHousehold = true;
    bool acceptPerson = false;

    int GetSystemLanguage() override { return systemLanguage; }
    int GetTextLanguage() override { return textLanguage; }
    bool IsWideScreen() override { return wide; }
    bool IsButtonDown(int player, std::uint32_t mask) override { return player == 0 && (buttonsDown & mask) != 0; }
    bool IsCommandPressedOnAny(unsigned int command) override;

    unsigned int AddPictureRef(const char* name, bool sync) override;
    bool IsPictureLoaded(unsigned int id) override { return id != 0 && id <= mPictures.size(); }
    void ReleasePicture(unsigned int id) override;
    void DrawQuad(ERC* rc, unsigned int picture, const EVec2& from, const EVec2& to, const EVec4& colour) override;
    void DrawText(ERC* rc, const char* key, const EVec2& at, float size, const EVec4& colour) override;
    // The picture of an id; empty for none.
    std::string PictureName(unsigned int id) const;
    int GetPictureRefs(const std::string& name) const;
    ERFont* AddGameFontRef() override
    {
        ++gameFontRefs;
        return gameFont;
    }
    ERFont* gameFont = nullptr;
    int gameFontRefs = 0;

    // What was drawn since the last clear.
    std::vector<Drawn> drawn;

    bool IsDataSetKnown(const char* name) override { return name != nullptr; }
    void RequestDataSet(const char* name) override { dataSetsRequested.emplace_back(name); }
    std::vector<std::string> dataSetsRequested;

    // The screen objects' step makes the create-a-family screen for a
    // household's editing ("MAK_mode" 5), the create-a-person one else.
    void StartBackground(BackgroundStep step) override;
    std::vector<BackgroundStep> backgroundSteps;

    void PlayMusic(const char* name) override { music.emplace_back(name); }
    void StopMusic() override { music.emplace_back(); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void PlayUISound(const char* name) override { uiSounds.emplace_back(name); }
    void SetSoundGameMode(int mode) override { soundGameMode = mode; }
    void SetDisplayTiming(bool on, const EVec2& at) override
    {
        displayTiming = on;
        displayTimingAt = at;
    }
    void SetHDDPriorityHigh() override { ++hddPriorityRaises; }
    bool displayTiming = false;
    EVec2 displayTimingAt;
    int hddPriorityRaises = 0;
    // Music started, an empty name where it was stopped.
    std::vector<std::string> music;
    std::vector<std::string> uiSounds;
    float musicVolume = 0.0f;
    int soundGameMode = 0;

    bool GetFlag(Flag flag) override { return mFlags.count(flag) != 0; }
    void SetFlag(Flag flag, bool on) override;
    void SetFlowPhase(int phase) override { flowPhase = phase; }
    int GetSelectedFamily() override { return selectedFamily; }
    void SetSelectedFamily(int family) override { selectedFamily = family; }
    void SetSelectedPerson(int id) override { selectedPerson = id; }
    int GetUIValue(const char* name) override;
    void SetUIValue(const char* name, int value) override { uiValues[name] = value; }
    void SetUIText(const char* name, const char* key) override { uiTexts[name] = key ? key : ""; }
    int flowPhase = 0;
    int selectedFamily = 0;
    int selectedPerson = 0;
    std::map<std::string, int> uiValues;
    std::map<std::string, std::string> uiTexts;

    void CopyrightFadeIn() override { legalNotice.FadeIn(); }
    void CopyrightFadeOut() override { legalNotice.FadeOut(); }
    void CopyrightKill() override { legalNotice.Kill(); }
    bool CopyrightIsFadedIn() override { return legalNotice.IsFadedIn(); }
    bool CopyrightIsFadedOut() override { return legalNotice.IsFadedOut(); }
    bool CopyrightIsFadingOut() override { return legalNotice.IsFadingOut(); }
    bool CopyrightUpLongEnough() override { return legalNotice.UpLongEnough(); }
    void UpdateLegalNotice(float dt) override { legalNotice.Update(dt); }
    // The UI text "legal_notice", centred low on the screen, as opaque as
    // the line's fade has it; nothing while it is not seen at all.
    void DrawLegalNotice(ERC* rc) override { DrawLegalNoticeLine(rc, legalNotice.GetAlpha()); }
    void DrawLegalNoticeLine(ERC* rc, float alpha);
    static constexpr float kLegalNoticeSize = 16.0f;
    static constexpr EVec2 kLegalNoticeAt{0.5f, 0.92f};
    LegalNoticeOverlay legalNotice;

    void StageEnd(const char* label) override { stageLabels.emplace_back(label); }
    std::vector<std::string> stageLabels;

    bool CreateScreen(Screen screen) override;
    void DeleteScreen(Screen screen) override { mScreens.erase(screen); }
    bool HasScreen(Screen screen) override { return mScreens.count(screen) != 0; }
    bool ScreenToExit(Screen screen) override { return HasScreen(screen); }
    void LoadScreen(Screen screen) override { mOpened.insert(screen); }
    // The main menu's line, 0 (continue) or 1 (new game).
    int GetMenuLine() const { return mMenuLine; }
    void UpdateScreens() override;

    void GamePlayReset() override { ++gamePlayResets; }
    void GamePlayShutdown() override { ++gamePlayShutdowns; }
    void InitGameSingletons() override { ++singletonInits; }
    void PlayerEnterHouse() override { ++houseEntries; }
    void GotoLiveMode() override { ++liveModeEntries; }
    void SaveCreateAFamily(bool, int index) override { savedCreateAFamily.push_back(index); }
    int gamePlayResets = 0;
    int gamePlayShutdowns = 0;
    int singletonInits = 0;
    int houseEntries = 0;
    int liveModeEntries = 0;
    std::vector<int> savedCreateAFamily;

    // The neighbourhood: each household's number of members, and which
    // household lives in each house.
    std::map<int, int> families;
    std::map<int, int> houses;
    bool HasNeighborhood() override { return true; }
    bool HasFamily(int family) override { return families.count(family) != 0; }
    void MakeNewFreePlayFamily(int family) override { families.emplace(family, 0); }
    int GetFamilyInHouse(int house) override;
    void EvictFamily(int house) override { houses.erase(house); }
    void MoveInFamily(int house, int family) override { houses[house] = family; }
    int GetMemberCount(int family) override { return HasFamily(family) ? families[family] : 0; }
    int AddNewCharacter(int family, int lot) override;
    int GetNextUnusedFamily() override;

    int GetStartLot() override { return startLot; }
    void SetStartLot(int lot) override { startLot = lot; }
    bool SkipToMainMenu() override { return skipToMainMenu; }
    int startLot = 1;
    bool skipToMainMenu = false;

private:
    std::vector<std::string> mPictures;
    std::map<std::string, int> mRefs;
    std::set<Flag> mFlags;
    std::set<Screen> mScreens;
    std::set<Screen> mOpened;
    int mMenuLine = 0;
    int mNextPerson = 1;
};

} // namespace GameStandIns
