// What the front-end and pre-game states of the flow ask of the parts of the
// game around them: the console's language and screen, the controllers, the
// pictures and data sets they load, the background steps, the music, the
// game data's bytes and named UI values, the UI screens they hand the screen
// to, and the neighbourhood's households. The screens and the game data are
// the UI's; until it exists the game installs a stand-in
// (game/standins/FrontEndStandIns.h). Every operation of this base answers
// as a game with nothing loaded would: no picture, no press, every wait
// passed.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

class ERC;
class ERFont;

class FrontEndServices
{
public:
    // The background steps the states start and then poll.
    enum class BackgroundStep : int
    {
        kInitSystemLoad,
        kSetDefaults,
        kLoadMenuAnimation,
        kLoadDefaultNeighborhood,
        kMAKTargetInit,
        kCurHouseInit,
    };

    // The screens held in the game data's slots.
    enum class Screen : int
    {
        kLogo,
        kMainMenu,
        kSaveSlotMenu,
        kCreateAFamily,
        kCreateATav,
        kHUD,
    };

    // The bytes of the game data the states set and read.
    enum class Flag : int
    {
        kNewGame,
        kAuthorMode,
        kQuitRequest,
        kReturningToMenu,
        kMusicEnabled,
        kAlternativeMenu,
    };

    virtual ~FrontEndServices() = default;

    // The console's language (SC_LANG_...), the game's text language and
    // whether the display is 16:9; the 4:3 area's offset on a wide screen in
    // screen units.
    virtual int GetSystemLanguage() { return 1; }
    virtual int GetTextLanguage() { return 0; }
    virtual bool IsWideScreen() { return false; }
    virtual float GetWideScreenXOffset() { return 0.0f; }

    // A button of the mask is held on the player's controller.
    virtual bool IsButtonDown(int /*player*/, std::uint32_t /*mask*/) { return false; }
    // The command newly pressed on any controller, used up for later asks
    // of the frame.
    virtual bool IsCommandPressedOnAny(unsigned int /*command*/) { return false; }
    virtual void MapPlayerToController(int /*player*/, int /*controller*/) {}
    virtual void UnmapPlayer(int /*player*/) {}
    virtual void StopAllVibration() {}
    // The UI player's reading of the controllers and its button filters.
    virtual void AllowControllerReading(bool /*on*/) {}
    virtual void SetUseButtonFilters(bool /*on*/) {}
    virtual void SetUnmappedControllerRead(int /*controller*/) {}

    // A picture (shader) by name: its id with one reference taken, at once
    // (sync) or on the loader; 0 for none.
    virtual unsigned int AddPictureRef(const char* /*name*/, bool /*sync*/) { return 0; }
    virtual bool IsPictureLoaded(unsigned int /*id*/) { return false; }
    virtual void ReleasePicture(unsigned int /*id*/) {}
    // A quad in normalised screen coordinates, with the picture (0: none)
    // modulated by the colour.
    virtual void DrawQuad(ERC* /*rc*/, unsigned int /*picture*/, const EVec2& /*from*/, const EVec2& /*to*/,
                          const EVec4& /*colour*/)
    {
    }
    // A localised text, centred on the point, in the UI font with a drop
    // shadow.
    virtual void DrawText(ERC* /*rc*/, const char* /*key*/, const EVec2& /*at*/, float /*size*/,
                          const EVec4& /*colour*/)
    {
    }
    virtual void SetOrthoProjection(ERC* /*rc*/, bool /*on*/) {}
    // The game font with one reference taken for the caller, which keeps
    // it; null when the disc has none.
    virtual ERFont* AddGameFontRef() { return nullptr; }

    // Data sets by name. Loaded answers true when none could be loaded, so
    // that every wait passes, as the data-set manager does with loading off.
    virtual bool IsDataSetKnown(const char* /*name*/) { return false; }
    virtual void RequestDataSet(const char* /*name*/) {}
    virtual bool IsDataSetLoaded(const char* /*name*/) { return true; }
    virtual void ReleaseDataSet(const char* /*name*/) {}
    virtual void PreloadDataSet(const char* /*name*/) {}
    virtual void FreeUnreferencedResources() {}
    virtual void RequestUISound(const char* /*name*/) {}

    virtual void StartBackground(BackgroundStep /*step*/) {}
    virtual bool IsBackgroundComplete() { return true; }

    virtual void PlayMusic(const char* /*name*/) {}
    virtual void StopMusic() {}
    virtual void SetMusicVolume(float /*volume*/) {}
    virtual void SetEffectsVolume(float /*volume*/) {}
    // The options record's volume bytes, 0 to 100.
    virtual int GetOptionsMusicVolume() { return 100; }
    virtual int GetOptionsEffectsVolume() { return 100; }
    virtual void ResetOptionsToDefaults() {}
    virtual void SetSoundGameMode(int /*mode*/) {}
    // A UI sound by name, through the simulator's support or the UI player.
    virtual void PlayUISound(const char* /*name*/) {}
    // The frame-timing display, on or off, at a point in screen units.
    virtual void SetDisplayTiming(bool /*on*/, const EVec2& /*at*/) {}
    // The hard-disk streaming thread's priority goes up while the menus
    // wait on the disc.
    virtual void SetHDDPriorityHigh() {}

    virtual bool GetFlag(Flag /*flag*/) { return false; }
    virtual void SetFlag(Flag /*flag*/, bool /*on*/) {}
    virtual void SetFlowPhase(int /*phase*/) {}
    virtual int GetSelectedFamily() { return 0; }
    virtual void SetSelectedFamily(int /*family*/) {}
    virtual void SetSelectedPerson(int /*id*/) {}
    // The UI's named values.
    virtual int GetUIValue(const char* /*name*/) { return 0; }
    virtual void SetUIValue(const char* /*name*/, int /*value*/) {}
    virtual void SetUIText(const char* /*name*/, const char* /*key*/) {}

    // The legal-notice line of the start screen, which the frame updates
    // with its time and draws over everything else.
    virtual void CopyrightFadeIn() {}
    virtual void CopyrightFadeOut() {}
    virtual void CopyrightKill() {}
    virtual bool CopyrightIsFadedIn() { return false; }
    virtual bool CopyrightIsFadedOut() { return false; }
    virtual bool CopyrightIsFadingOut() { return false; }
    virtual bool CopyrightUpLongEnough() { return false; }
    virtual void UpdateLegalNotice(float /*dt*/) {}
    virtual void DrawLegalNotice(ERC* /*rc*/) {}
    // The start screen's title logo for the current language.
    virtual const char* GetTitleLogoName() { return "wii_start_screen_logo"; }

    // The stage timing only measures; the end's label tells a first load
    // from a restart.
    virtual void StageInitTiming(int /*steps*/) {}
    virtual void StageEndFrame(const char* /*label*/) {}
    virtual void StageEnd(const char* /*label*/) {}

    // The screens: made (false when it could not be), deleted, held.
    virtual bool CreateScreen(Screen /*screen*/) { return false; }
    virtual void DeleteScreen(Screen /*screen*/) {}
    virtual bool HasScreen(Screen /*screen*/) { return false; }
    // The maker-logo screen has finished.
    virtual bool IsScreenDone(Screen /*screen*/) { return true; }
    // The screen asks to close.
    virtual bool ScreenToExit(Screen /*screen*/) { return false; }
    // The create-a-family or create-a-person screen opens.
    virtual void LoadScreen(Screen /*screen*/) {}
    virtual void OnStartGameComplete(bool /*loaded*/) {}
    // The shared animated main menu's reference goes.
    virtual void UnrefAnimatedMainMenu() {}

    // The game data's game play and its ways into the level.
    virtual void GamePlayReset() {}
    virtual void GamePlayShutdown() {}
    virtual void InitGameSingletons() {}
    virtual void SetAuthorModeCheats() {}
    virtual void UseConfigOptions() {}
    virtual void PlayerEnterHouse() {}
    virtual void GotoLiveMode() {}
    virtual void PrepCreateAFamilyData(int /*mode*/) {}
    virtual void SaveCreateAFamily(bool /*save*/, int /*index*/) {}
    virtual void PrepareTavData(int /*neighbour*/, int /*kind*/) {}
    virtual bool FixedWorldExists() { return false; }
    virtual void ResetNeighborhoodFile() {}
    virtual void FlushAllHouseContents() {}
    virtual void SetPrimaryNeighbourLot(int /*lot*/) {}

    // The current house's level on the way back from create-a-person: its
    // load, the viewable region's start-up objects (by radius class) and
    // the streamer's state.
    virtual void StartLoadingLevel() {}
    virtual bool IsLevelLoaded() { return true; }
    virtual void OnLevelLoaded() {}
    virtual void InitStartupObjects(int /*radiusClass*/) {}
    virtual void InitStartupMidLotObjects() {}
    virtual bool IsStreamerWorking() { return false; }
    virtual bool IsStreamerMissingMemory() { return false; }
    virtual void RecalcHouse() {}
    virtual void ReleaseSimulatorPause() {}
    virtual void MakeHouseLevelCurrent() {}
    virtual void SuspendWeather() {}
    virtual void SetDefaultShaderState(int /*state*/) {}

    // The neighbourhood's households, numbered from 1 (0 is the author's).
    virtual bool HasNeighborhood() { return false; }
    virtual bool HasFamily(int /*family*/) { return false; }
    virtual void MakeNewFreePlayFamily(int /*family*/) {}
    // The household living in the house; 0 when none does.
    virtual int GetFamilyInHouse(int /*house*/) { return 0; }
    virtual void EvictFamily(int /*house*/) {}
    virtual void MoveInFamily(int /*house*/, int /*family*/) {}
    virtual int GetMemberCount(int /*family*/) { return 0; }
    // A new person added to the household, living on the lot; its id.
    virtual int AddNewCharacter(int /*family*/, int /*lot*/) { return 0; }
    // The index of the first member the neighbourhood knows; 0 with none.
    virtual int GetFirstKnownMember(int /*family*/) { return 0; }
    // -1 without a neighbourhood.
    virtual int GetNextUnusedFamily() { return -1; }

    // The application's start lot and its skip of the start screen.
    virtual int GetStartLot() { return 1; }
    virtual void SetStartLot(int /*lot*/) {}
    virtual bool SkipToMainMenu() { return false; }

    // Once a frame before the flow: the stand-in screens read the
    // controllers and post their codes as the UI's would in its update.
    virtual void UpdateScreens() {}
};

// The services the states use; null installs the base again.
void SetFrontEndServices(FrontEndServices* services);
FrontEndServices& GetFrontEndServices();
