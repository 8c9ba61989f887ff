/*
 * Forwards the front end's requests to the engine, the game data and the town, falling back on the
 * FrontEndStandIn base class where the running game has no answer of its own. Many setters tell
 * the base first and then the real service, so the base's record stays current even when a service
 * such as the audio or the graphics is absent. Household calls test for a town on each call and
 * switch over as soon as one exists. Background steps are started here and then polled, and the
 * poll also hands a screen built by a step over to the application thread. UpdateScreens runs once
 * a frame and waits for the loads asked for since the last one.
 */
#include "game/standins/GameFrontEnd.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/console/storage/HDDThread.h"
#include "engine/core/EAudio.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "game/GameDataServices.h"
#include "game/GameStartup.h"
#include "game/flow/BG.h"
#include "game/globals/EGlobal.h"
#include "game/save/HoodManager.h"
#include "game/save/TavsMemCardWrap.h"
#include "platform/sc/SC.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <cstring>

namespace GameStandIns
{

namespace
{
// Passed with each asynchronous release below; the destructor's synchronous release uses the
// default mode instead.
constexpr DelRefMode kRelease = static_cast<DelRefMode>(1);
// The person-data field of a person's home lot.
constexpr int kHomeLotData = 43;
// "MAK_mode" of a household's editing.
constexpr int kMakFamilyMode = 5;

// The member's town record; null for an empty slot or a person the town
// does not know.
Neighbor* MemberRecord(Family* family, int index)
{
    // A null family is accepted, so callers may pass on a failed household lookup unchecked.
    // Members are stored by guid, and the town record has to be looked up from it.
    const FamilyMember* member = family ? family->GetIndexedMember(index) : nullptr;
    return member ? GUIDToNeighbor(member->guid) : nullptr;
}
} // namespace

// Any of the hooks may be left empty: each use tests the function before calling it, because
// calling an empty std::function throws.
GameFrontEnd::GameFrontEnd(Hooks hooks) : mHooks(std::move(hooks))
{
    // The main menu's new game asks for the first tav: until the played
    // game has that screen, she is taken as she stands.
    acceptPerson = true;
}

GameFrontEnd::~GameFrontEnd()
{
    // Only pictures taken synchronously are released here, one reference for each map entry.
    // References taken asynchronously are not tracked by this class, so whoever asked for them
    // must release them.
    for (auto& [id, shader] : mSyncPictures)
        _shaderman.DelRef(shader, kDelRefDefault);
}

int GameFrontEnd::GetSystemLanguage()
{
    return SCGetLanguage();
}

int GameFrontEnd::GetTextLanguage()
{
    return _quickdataman.GetCurrentLanguage();
}

bool GameFrontEnd::IsWideScreen()
{
    return _pGfx && _pGfx->GetWiiWideScreen();
}

float GameFrontEnd::GetWideScreenXOffset()
{
    return _pGfx ? _pGfx->GetWiiWideScreenXOffsetScaled() : 0.0f;
}

bool GameFrontEnd::IsButtonDown(int player, std::uint32_t mask)
{
    // The controller manager may be absent, which reads as nothing pressed.
    if (!_pCtrlMan)
        return false;
    // Before the player is mapped the first remote stands for it.
    EController* controller = _pCtrlMan->GetPlayerController(player);
    // Only player 0 falls back to the first remote; any other unmapped player reads as not
    // pressing.
    if (!controller && player == 0)
        controller = _pCtrlMan->GetController(0);
    // One button of the mask is enough: with 0x6 asked and 0x2 held, the result is 0x2 and the
    // answer is true.
    return controller && (controller->GetBtnDownMask(kNoFilter) & mask) != 0;
}

bool GameFrontEnd::IsCommandPressedOnAny(unsigned int command)
{
    if (!_pCtrlMan)
        return false;
    // Goes through the controller slots and not the players, so a remote that no player is mapped
    // to can answer too.
    for (int index = 0; index < EControllerManager::kMaxControllers; ++index)
    {
        EController* controller = _pCtrlMan->GetController(index);
        if (controller && controller->GetCmdResult(command, controller->GetBtnPressedMask(kNoFilter),
                                                   controller->GetBtnDownMask(kNoFilter), false))
            return true;
    }
    return false;
}

void GameFrontEnd::MapPlayerToController(int player, int controller)
{
    if (_pCtrlMan)
        _pCtrlMan->MapPlayerToController(static_cast<unsigned int>(player), controller);
}

void GameFrontEnd::UnmapPlayer(int player)
{
    if (_pCtrlMan)
        _pCtrlMan->UnmapPlayer(player);
}

void GameFrontEnd::StopAllVibration()
{
    if (EVibrate* vibrate = _globals.GetVibrate())
        vibrate->StopAllVibration();
}

// Returns the id by which the picture is later polled, drawn and released, or 0 when there is
// none. A synchronous picture holds one reference however often it is asked for, so one release
// ends it. Each asynchronous request adds its own reference and needs its own release.
unsigned int GameFrontEnd::AddPictureRef(const char* name, bool sync)
{
    const unsigned int id = EResourceManager::CalcId(name, true);
    if (id == 0)
        return 0;
    if (sync)
    {
        // Already held: adding another reference here would leave one over, since the map has a
        // single entry per id and ReleasePicture drops one reference.
        if (mSyncPictures.count(id))
            return id;
        auto* shader = static_cast<ERShader*>(_shaderman.AddRef(name));
        if (!shader)
            return 0;
        // The raw pointer stays usable because the reference just taken is held until
        // ReleasePicture or the destructor drops it.
        mSyncPictures[id] = shader;
        return id;
    }
    _shaderman.AddRefAsync(id);
    // Makes the next UpdateScreens flush the loader's queue, after which IsPictureLoaded can find
    // the picture.
    mAsyncAsked = true;
    return id;
}

bool GameFrontEnd::IsPictureLoaded(unsigned int id)
{
    // A synchronous picture was loaded before its id was returned. For the others the manager
    // gives null until the load is done, so callers can poll this.
    return mSyncPictures.count(id) != 0 || _shaderman.GetRef(id) != nullptr;
}

void GameFrontEnd::ReleasePicture(unsigned int id)
{
    // AddPictureRef gives 0 for a failed request, so its result can be released without a check.
    if (id == 0)
        return;
    if (const auto found = mSyncPictures.find(id); found != mSyncPictures.end())
    {
        // The entry goes before the reference does. Left in the map, it would let DrawQuad use a
        // shader no longer held, and the destructor would drop the same reference twice.
        mSyncPictures.erase(found);
        _shaderman.DelRefAsync(id, kRelease);
        return;
    }
    _shaderman.DelRefAsync(id, kRelease);
}

// Draws a picture, or a plain coloured quad when the id is 0. A picture that is not loaded yet
// draws nothing, so a screen may ask for it each frame while it is on its way.
void GameFrontEnd::DrawQuad(ERC* rc, unsigned int picture, const EVec2& from, const EVec2& to, const EVec4& colour)
{
    if (!rc)
        return;
    ERShader* shader = nullptr;
    if (picture != 0)
    {
        const auto found = mSyncPictures.find(picture);
        // Synchronous pictures come from the map without asking the manager; the rest are looked
        // up on each draw, because an asynchronous load may finish between two frames.
        shader = found != mSyncPictures.end() ? found->second : static_cast<ERShader*>(_shaderman.GetRef(picture));
        if (!shader)
            return;
    }
    else
        shader = _globals.GetWhiteLineShader();
    // The last early return stands before the projection is changed, so no path leaves the
    // function with a projection it switched on itself.
    if (!shader)
        return;
    // Screen units run down the screen from the top left, as the 2-D
    // projection has them.
    const bool ortho = mOrtho;
    // The state is copied first because SetOrthoProjection overwrites mOrtho. The projection is
    // put back only if this call switched it on: a caller that draws several quads within its own
    // projection keeps it.
    if (!ortho)
        SetOrthoProjection(rc, true);
    shader->Select(rc, 0);
    // A picture of the flat screens lies at the nearest depth: writing it
    // would hide the text drawn over it at the fonts' depth.
    rc->ZTest(false, 0, 0, 0);
    // The picture's first row at the top.
    rc->Rect(from, to, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), colour, 0.0f);
    if (!ortho)
        SetOrthoProjection(rc, false);
}

void GameFrontEnd::DrawText(ERC* rc, const char* key, const EVec2& at, float size, const EVec4& colour)
{
    ERFont* font = _globals.GetUIFont();
    if (!rc || !font)
        return;
    // Size and colour are set on each call, since the shared UI font may have been left with
    // another text's settings.
    font->SetSize(size, 1.0f, true);
    font->SetColor(colour);
    // Whatever was drawn since the last text left its own shader selected:
    // the font must select its page again.
    font->Select(rc);
    // The point is in screen units, as the quads are.
    font->DrawDs(rc, _globals.GetNewUIString(key).c_str(), at, kFontAlignCentreX, kFontAlignCentreY, nullptr, 2.0f,
                 1.0f, true);
}

void GameFrontEnd::SetOrthoProjection(ERC*, bool on)
{
    // Recorded even without graphics, as DrawQuad relies on it to tell whether a caller has
    // already set the projection.
    mOrtho = on;
    if (_pGfx)
        SetOrthoProjectionMode(on);
}

ERFont* GameFrontEnd::AddGameFontRef()
{
    return static_cast<ERFont*>(_fontman.AddRef(GetGameFontID()));
}

bool GameFrontEnd::IsDataSetKnown(const char* name)
{
    return _datasetman.IsValid(EResourceManager::CalcId(name, true));
}

void GameFrontEnd::RequestDataSet(const char* name)
{
    FrontEndStandIn::RequestDataSet(name);
    // Takes a reference by name, which ReleaseDataSet later drops by the id worked out from the
    // same name.
    _datasetman.AddRefAsync(name);
    mAsyncAsked = true;
}

bool GameFrontEnd::IsDataSetLoaded(const char* name)
{
    // A set the disc does not hold never loads: nothing waits for it.
    return !IsDataSetKnown(name) || _datasetman.GetRef(name) != nullptr;
}

void GameFrontEnd::ReleaseDataSet(const char* name)
{
    _datasetman.DelRefAsync(EResourceManager::CalcId(name, true), kRelease);
}

void GameFrontEnd::PreloadDataSet(const char* name)
{
    _datasetman.PreloadResource(name);
}

void GameFrontEnd::FreeUnreferencedResources()
{
    if (_pResLoader)
        _pResLoader->FreeUnreferencedResources();
}

// Starts one step and returns; the flow then polls IsBackgroundComplete. Steps without a case of
// their own go to the base, and each step started is added to backgroundSteps.
void GameFrontEnd::StartBackground(BackgroundStep step)
{
    switch (step)
    {
    case BackgroundStep::kInitSystemLoad:
        BGCall_InitSystemLoad();
        break;
    case BackgroundStep::kSetDefaults:
        // The defaults start the services layer once (the object catalogue,
        // the sound front end, the tuning): the hooks it makes them through
        // must be there first, or the game keeps what it made without them.
        GameStartup::InstallSubsystems();
        BGCall_SetDefaults();
        break;
    case BackgroundStep::kLoadDefaultNeighborhood:
        // Set before the step starts, and on the calling thread. It says only that the default was
        // asked for; whether it could be read is known from mDefaultRead, which the step writes.
        mStartFromDefault = true;
        BGCall_LoadDefaultNeighborhood();
        break;
    case BackgroundStep::kCurHouseInit:
        BGCall_CurHouseInit();
        break;
    case BackgroundStep::kMAKTargetInit:
        // A household's editing is the UI's screen once installed; a
        // person's is still the stand-in's.
        if (GetMAKMode() == kMakFamilyMode && HasCreateAFamilyTargetMaker())
        {
            // Must be set before the step starts: IsBackgroundComplete takes over the built screen
            // only when this is set.
            mFamilyScreenAsked = true;
            BGCall_MAKTargetInit(false);
        }
        else
            FrontEndStandIn::StartBackground(step);
        break;
    default:
        // The menu's animation and the screen objects are the stand-in's.
        FrontEndStandIn::StartBackground(step);
        break;
    }
    backgroundSteps.push_back(step);
}

// Besides answering the poll, this moves the built family screen to the application thread. The
// flow has to poll until it gets true, or the screen stays in mBuiltFamilyScreen and HasScreen
// does not see it.
bool GameFrontEnd::IsBackgroundComplete()
{
    const bool complete = BGCall_IsComplete();
    // The screen built on the background thread is the application
    // thread's from the step's end on.
    if (complete && mFamilyScreenAsked)
    {
        // Cleared so that the move happens once. A later poll would otherwise move the now empty
        // mBuiltFamilyScreen over the held screen and destroy it while it is shown.
        mFamilyScreenAsked = false;
        mFamilyScreen = std::move(mBuiltFamilyScreen);
        if (!mFamilyScreen)
            Printf("Tavs: the create-a-family screen could not be made\n");
    }
    return complete;
}

int GameFrontEnd::GetMAKMode()
{
    return GetUIValue("MAK_mode");
}

void GameFrontEnd::SetCreateAFamilyTarget(std::unique_ptr<UI::CreateAFamilyTargetBase> target)
{
    // Stores into the background step's own pointer and leaves mFamilyScreen alone, which the
    // application thread may be reading at this moment.
    mBuiltFamilyScreen = std::move(target);
}

bool GameFrontEnd::HasScreen(Screen screen)
{
    if (screen == Screen::kCreateAFamily && mFamilyScreen)
        return true;
    return FrontEndStandIn::HasScreen(screen);
}

void GameFrontEnd::LoadScreen(Screen screen)
{
    if (screen == Screen::kCreateAFamily && mFamilyScreen)
    {
        mFamilyScreen->LoadMainScreen();
        return;
    }
    FrontEndStandIn::LoadScreen(screen);
}

void GameFrontEnd::PlayMusic(const char* name)
{
    FrontEndStandIn::PlayMusic(name);
    if (_pActualAudio)
        _pActualAudio->PlayMusic(EPMDesc(name, true));
}

void GameFrontEnd::StopMusic()
{
    FrontEndStandIn::StopMusic();
    if (_pActualAudio)
        _pActualAudio->StopMusic();
}

void GameFrontEnd::SetMusicVolume(float volume)
{
    FrontEndStandIn::SetMusicVolume(volume);
    if (_pActualAudio)
        _pActualAudio->SetMusicVolume(volume);
}

void GameFrontEnd::SetSoundGameMode(int mode)
{
    // The base keeps its record of the mode, and the object sound player gets the same number.
    FrontEndStandIn::SetSoundGameMode(mode);
    GetObjectSoundPlayer().SetGameMode(mode);
}

void GameFrontEnd::SetDisplayTiming(bool on, const EVec2& at)
{
    FrontEndStandIn::SetDisplayTiming(on, at);
    if (_pGfx)
        _pGfx->DisplayTiming(on, at);
}

void GameFrontEnd::SetHDDPriorityHigh()
{
    FrontEndStandIn::SetHDDPriorityHigh();
    g_hddThread.SetPriorityHigh();
}

void GameFrontEnd::GamePlayReset()
{
    FrontEndStandIn::GamePlayReset();
    GetGameDataServices().GamePlayReset();
    // Both marks belong to one game's start. If they outlived the reset, a saved game loaded next
    // would be taken for one begun on the default neighbourhood.
    mStartFromDefault = false;
    mDefaultRead = false;
}

void GameFrontEnd::InitGameSingletons()
{
    FrontEndStandIn::InitGameSingletons();
    Globs::InitGameSingletons();
}

void GameFrontEnd::PlayerEnterHouse()
{
    FrontEndStandIn::PlayerEnterHouse();
    GetGameDataServices().PlayerEnterHouse();
}

void GameFrontEnd::LoadDefaultNeighborhood()
{
    // Runs on the background thread, hence the atomic. The result is kept for
    // ReadDefaultNeighborhood, as the call itself returns nothing.
    mDefaultRead = GetGameDataServices().LoadDefaultNeighborhood(mHooks.nghName.c_str());
}

namespace
{

// The slots are wanted once there is a town to make a household in.
void EnsureSlots()
{
    // Called ahead of each of the prepare calls below, so it runs many times in a session. Without
    // a town it does nothing and the prepare call still goes ahead.
    if (GetNeighborhood())
        _globals.EnsureFamilyConstructData();
}

} // namespace

void GameFrontEnd::PrepCreateAFamilyData(int family)
{
    EnsureSlots();
    GetGameDataServices().PrepCreateAFamilyData(family);
}

// A separate overload, chosen by the argument's type alone: an int argument means a household, an
// unsigned one a pre-game mode. Changing a caller's variable from one type to the other silently
// changes which is called.
void GameFrontEnd::PrepCreateAFamilyData(unsigned int preGameMode)
{
    EnsureSlots();
    GetGameDataServices().PrepCreateAFamilyData(static_cast<int>(preGameMode));
}

void GameFrontEnd::PrepareTavData(int neighbour, int slot)
{
    EnsureSlots();
    // Create-a-person edits a person of the town when the screen names
    // one; a new person has none to copy.
    GetGameDataServices().PrepareTavData(neighbour, slot);
}

void GameFrontEnd::SaveCreateAFamily(bool newGame, int index)
{
    FrontEndStandIn::SaveCreateAFamily(newGame, index);
    if (!GetGameDataServices().SaveCreateAFamily(newGame, index))
        Printf("Tavs: the household made in create-a-family is not stored\n");
}

int GameFrontEnd::GetSelectedFamily()
{
    return GetGameDataServices().GetSelectedFamily();
}

void GameFrontEnd::SetSelectedFamily(int family)
{
    FrontEndStandIn::SetSelectedFamily(family);
    GetGameDataServices().SetSelectedFamily(family);
}

void GameFrontEnd::SetSelectedPerson(int id)
{
    FrontEndStandIn::SetSelectedPerson(id);
    GetGameDataServices().SetSelectedNeighborID(id);
}

void GameFrontEnd::GotoLiveMode()
{
    FrontEndStandIn::GotoLiveMode();
    GetGameDataServices().GotoLiveMode();
}

bool GameFrontEnd::GetFlag(Flag flag)
{
    const GameDataServices& data = GetGameDataServices();
    switch (flag)
    {
    case Flag::kNewGame:
        return data.newGame;
    case Flag::kAuthorMode:
        return data.IsAuthorMode();
    case Flag::kQuitRequest:
        return data.IsQuitToMainMenuRequested();
    case Flag::kReturningToMenu:
        return data.returningToMenu;
    default:
        return FrontEndStandIn::GetFlag(flag);
    }
}

void GameFrontEnd::SetFlag(Flag flag, bool on)
{
    GameDataServices& data = GetGameDataServices();
    switch (flag)
    {
    case Flag::kNewGame:
        data.newGame = on;
        break;
    case Flag::kAuthorMode:
        data.SetAuthorMode(on);
        break;
    case Flag::kQuitRequest:
        data.SetQuitToMainMenu(on);
        break;
    case Flag::kReturningToMenu:
        data.returningToMenu = on;
        break;
    default:
        FrontEndStandIn::SetFlag(flag, on);
        break;
    }
}

void GameFrontEnd::CopyrightFadeIn()
{
    GetGameDataServices().CopyrightFadeIn();
}

void GameFrontEnd::CopyrightFadeOut()
{
    GetGameDataServices().CopyrightFadeOut();
}

void GameFrontEnd::CopyrightKill()
{
    GetGameDataServices().CopyrightKill();
}

bool GameFrontEnd::CopyrightIsFadedIn()
{
    return GetGameDataServices().CopyrightIsFadedIn();
}

bool GameFrontEnd::CopyrightIsFadedOut()
{
    return GetGameDataServices().CopyrightIsFadedOut();
}

bool GameFrontEnd::CopyrightIsFadingOut()
{
    return GetGameDataServices().CopyrightIsFadeOut();
}

bool GameFrontEnd::CopyrightUpLongEnough()
{
    return GetGameDataServices().CopyrightUpLongEnough();
}

// Advances the notice's fade by the frame's time; the drawing below then takes the resulting alpha
// from the game data.
void GameFrontEnd::UpdateLegalNotice(float dt)
{
    GetGameDataServices().CopyrightUpdate(dt);
}

void GameFrontEnd::DrawLegalNotice(ERC* rc)
{
    DrawLegalNoticeLine(rc, GetGameDataServices().GetCopyrightAlpha());
}

namespace
{
// The UI's own screen of a kind; null where the UI makes none.
std::unique_ptr<LevelDialogScreen> MakeUIScreen(const char* kind)
{
    const LevelDialogScreenMaker maker = GetLevelDialogScreenMaker();
    // No maker is installed until the UI provides one, so null here is normal and sends the caller
    // to its fallback.
    return maker ? maker(kind) : nullptr;
}
} // namespace

bool GameFrontEnd::CreateScreen(Screen screen)
{
    if (screen == Screen::kLogo && !mLogo)
    {
        mLogo = MakeUIScreen("QZLTarget");
        if (!mLogo && !(mHooks.startLogoMovie && mHooks.startLogoMovie()))
            return false;
    }
    // An existing menu is kept, so asking again does not throw away its state.
    if (screen == Screen::kMainMenu && !mMainMenu)
        mMainMenu = MakeUIScreen("MainMenuTarget");
    // The stand-in menu's continue line is there for a save that would
    // load: one the checks refuse is not offered.
    if (screen == Screen::kMainMenu && !mMainMenu)
    {
        std::string why;
        saveExists = TavsMemCardWrap::CheckSavedGame(MemoryDevicePort_t(), why) == MemoryCardCache::kSaveGood;
    }
    // Unlike the logo and the main menu, this one is made afresh on each request, and the
    // assignment destroys the one held before.
    if (screen == Screen::kSaveSlotMenu && GetLevelUIValues())
        mSaveSlotMenu = MakeLevelDialogScreen("M2MTarget");
    return FrontEndStandIn::CreateScreen(screen);
}

void GameFrontEnd::DeleteScreen(Screen screen)
{
    if (screen == Screen::kSaveSlotMenu)
        mSaveSlotMenu.reset();
    if (screen == Screen::kCreateAFamily)
        mFamilyScreen.reset();
    if (screen == Screen::kLogo)
        mLogo.reset();
    if (screen == Screen::kMainMenu)
        mMainMenu.reset();
    FrontEndStandIn::DeleteScreen(screen);
}

namespace
{
// The save screens' values and the editing screens' ("MAK_mode") are the
// UI's, which its screens read themselves.
bool IsUIsOwnValue(const char* name)
{
    // The prefix decides: "MAK_mode" matches on its first four characters, while "mode" does not.
    // The last test makes the result true only when the UI's values exist, so both callers use the
    // pointer without checking it.
    return name && (std::strncmp(name, "MEM_", 4) == 0 || std::strncmp(name, "MAK_", 4) == 0) && GetLevelUIValues();
}
} // namespace

int GameFrontEnd::GetUIValue(const char* name)
{
    if (IsUIsOwnValue(name))
        return GetLevelUIValues()->get(name);
    return FrontEndStandIn::GetUIValue(name);
}

void GameFrontEnd::SetUIValue(const char* name, int value)
{
    if (IsUIsOwnValue(name))
        GetLevelUIValues()->set(name, value);
    FrontEndStandIn::SetUIValue(name, value);
}

bool GameFrontEnd::IsScreenDone(Screen screen)
{
    // Only the logo is waited for; every other screen reports done at once.
    if (screen != Screen::kLogo)
        return true;
    if (mLogo)
        return mLogo->IsDone();
    // A missing hook counts as a movie that has ended, otherwise the flow would wait on the logo
    // for ever.
    return !(mHooks.logoMoviePlaying && mHooks.logoMoviePlaying());
}

void GameFrontEnd::OnStartGameComplete(bool loaded)
{
    if (mMainMenu)
        mMainMenu->OnStartGameComplete(loaded);
}

void GameFrontEnd::UpdateScreens()
{
    // The loader's answers reach the flow once a frame, at this one point,
    // so that a scripted run sees them on the same frames each time.
    if (mAsyncAsked && _pResLoader)
        _pResLoader->FlushCommandQueue();
    // Cleared even when there is no loader to flush. Only picture and data-set requests set it
    // again; releases and preloads do not bring on a wait.
    mAsyncAsked = false;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!controller && _pCtrlMan)
        controller = _pCtrlMan->GetController(0);
    // The UI's menu reads the remote itself.
    buttonsPressed = controller && !mMainMenu ? controller->GetBtnPressedMask(kNoFilter) : 0;
    FrontEndStandIn::UpdateScreens();
}

bool GameFrontEnd::HasNeighborhood()
{
    return GetNeighborhood() != nullptr || FrontEndStandIn::HasNeighborhood();
}

bool GameFrontEnd::HasFamily(int family)
{
    if (const Neighborhood* town = GetNeighborhood())
        return town->GetFamily(family) != nullptr;
    return FrontEndStandIn::HasFamily(family);
}

void GameFrontEnd::MakeNewFreePlayFamily(int family)
{
    if (Neighborhood* town = GetNeighborhood())
        town->MakeNewFreePlayFamily(family);
    else
        FrontEndStandIn::MakeNewFreePlayFamily(family);
}

int GameFrontEnd::GetFamilyInHouse(int house)
{
    if (const Neighborhood* town = GetNeighborhood())
    {
        const Family* living = town->GetFamilyInHouse(house);
        // An empty house gives 0, so 0 stands for no household.
        return living ? living->GetFamilyNumber() : 0;
    }
    return FrontEndStandIn::GetFamilyInHouse(house);
}

void GameFrontEnd::EvictFamily(int house)
{
    if (GetNeighborhood())
        HoodManager::EvictFamily(house, true);
    else
        FrontEndStandIn::EvictFamily(house);
}

void GameFrontEnd::MoveInFamily(int house, int family)
{
    if (const Neighborhood* town = GetNeighborhood())
    {
        if (!HoodManager::MoveInFamily(house, town->GetFamily(family)))
            Printf("Tavs: household %d cannot move into house %d\n", family, house);
        return;
    }
    FrontEndStandIn::MoveInFamily(house, family);
}

int GameFrontEnd::GetMemberCount(int family)
{
    if (const Neighborhood* town = GetNeighborhood())
    {
        const Family* found = town->GetFamily(family);
        return found ? found->CountMembers() : 0;
    }
    return FrontEndStandIn::GetMemberCount(family);
}

// Makes a person, puts them in the household and sets their home lot. Returns the new record's id,
// or 0 when the household is missing or no person could be made.
int GameFrontEnd::AddNewCharacter(int family, int lot)
{
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return FrontEndStandIn::AddNewCharacter(family, lot);
    Family* household = town->GetFamily(family);
    Neighbor* record = nullptr;
    // The order matters: the household is tested first, so no person is created in the town
    // without a household to join. A result other than 0 from the town means failure.
    if (!household || town->AddNewCharacter(&record, false) != 0 || !record)
    {
        Printf("Tavs: household %d gets no new person: none could be made\n", family);
        return 0;
    }
    town->AddToFamily(record, household);
    record->SetNeighborPersonData(kHomeLotData, static_cast<short>(lot));
    return record->GetID();
}

// Gives the index of the first member the town has a record for: if members 0 and 1 have none and
// member 2 has, the result is 2. When nobody is known the result is 0 as well, so 0 alone does not
// prove that the first member is known.
int GameFrontEnd::GetFirstKnownMember(int family)
{
    const Neighborhood* town = GetNeighborhood();
    if (!town)
        return FrontEndStandIn::GetFirstKnownMember(family);
    Family* household = town->GetFamily(family);
    for (int index = 0; household && index < household->CountMembers(); ++index)
        if (MemberRecord(household, index))
            return index;
    return 0;
}

int GameFrontEnd::GetNextUnusedFamily()
{
    if (const Neighborhood* town = GetNeighborhood())
        return town->GetNextUnusedFamilyNum();
    return FrontEndStandIn::GetNextUnusedFamily();
}

void GameFrontEnd::SetPrimaryNeighbourLot(int lot)
{
    const Neighborhood* town = GetNeighborhood();
    if (!town)
        return;
    // The player's primary neighbour is the first member of the selected
    // household whose record the town holds.
    Family* household = town->GetFamily(GetSelectedFamily());
    for (int index = 0; household && index < household->CountMembers(); ++index)
        if (Neighbor* record = MemberRecord(household, index))
        {
            // Writes the same field that AddNewCharacter fills for a new person, and returns so
            // that the other members keep their home lots.
            record->SetNeighborPersonData(kHomeLotData, static_cast<short>(lot));
            return;
        }
}

void GameFrontEnd::ResetNeighborhoodFile()
{
    // The file is looked up on each call and not kept, so a save file that has been closed since
    // is simply passed over.
    if (NghResFile* file = GetNghResFile())
        file->reset();
}

void GameFrontEnd::FlushAllHouseContents()
{
    if (NghResFile* file = GetNghResFile())
        file->FlushAllHouseContents();
}

} // namespace GameStandIns
