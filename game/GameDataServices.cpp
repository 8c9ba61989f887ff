#include "game/GameDataServices.h"

#include "foundation/text/Printf.h"
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/EGameStateMan.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/Player.h"

#include <string>

namespace
{
GameDataServices gNoGameData;
// A constant address, set before any start-up code runs, so an early registration is not
// overwritten.
GameDataServices* gGameData = &gNoGameData;

// The town's variables a new game starts without, and the one that notes a
// house was entered.
constexpr int kNghVarFirst = 1;
constexpr int kNghVarSecond = 2;
constexpr int kNghVarHouseEntered = 7;
constexpr int kTransitionTravel = 4;
} // namespace

bool GameDataServices::LoadDefaultNeighborhood(const char* name)
{
    NghResFile* file = GetNghResFile();
    if (!file)
    {
        file = new NghResFile;
        SetNghResFile(file);
    }
    file->FlushAllData();
    std::string why;
    // The tests run in order: a null or empty name stops before the copy, and the cache is read
    // only after the copy returned 1. Success is 1 here, but 0 for the town's Load and Save below.
    if (!name || !*name || file->CopyDefaultNghToCache(name, &why) != 1 || file->LoadFromMemoryCardCache() != 1)
    {
        Printf("Tavs: the default neighbourhood %s is not read for the new game: %s\n", name && *name ? name : "(none)",
               why.empty() ? "its sections do not unpack" : why.c_str());
        return false;
    }
    Neighborhood* town = GetNeighborhood();
    if (!town || town->Load(file) != 0)
    {
        Printf("Tavs: the town of the default neighbourhood %s cannot be loaded\n", name);
        return false;
    }
    LoadPlayerFamilyThumbnails(true);
    // Cleared before the save, so the cached town already holds the zeros.
    town->SetNeighborhoodVar(kNghVarFirst, 0);
    town->SetNeighborhoodVar(kNghVarSecond, 0);
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Reset();
    // A failed save is logged but does not fail the load: the town is already in memory.
    if (town->Save(file, GetSaveFileVersion()) != 0)
        Printf("Tavs: the default neighbourhood %s is loaded but cannot be stored in the save cache\n", name);
    return true;
}

void GameDataServices::GamePlayReset()
{
    mInteractorBlocked = false;
    mAuthorMode = false;
    GamePlayer::Get().Reset(0);
}

void GameDataServices::PlayerEnterHouse()
{
    _globals.ClearCurHouse();
    _globals.SetEnteringHouse(true);
    if (Neighborhood* town = GetNeighborhood())
        town->SetNeighborhoodVar(kNghVarHouseEntered, 1);
    ObjectShellServices& shell = GetObjectShellServices();
    // A travel names its own neighbour, and the early return keeps the primary neighbour below
    // from replacing it.
    if (shell.GetTransitionType() == kTransitionTravel)
    {
        SetSelectedNeighborID(shell.GetTransitioningNeighborID());
        return;
    }
    const Neighbor* primary = GamePlayer::Get().GetPrimaryNeighbor();
    SetSelectedNeighborID(primary ? primary->GetID() : 0);
}

void GameDataServices::GotoLiveMode()
{
    // Lowered before the state change, so whatever SetState starts finds live mode not yet
    // running.
    mLiveModeRunning = false;
    if (mpModes)
        mpModes->SetState(kGameStateLive);
}

// The construct data's pointer and the legal notice's flags, alpha and timer also keep their
// values.
void GameDataServices::ClearFlowData()
{
    mSelectedNeighborID = 0;
    mSelectedFamily = 0;
    mInLevel = false;
    mLiveModeRunning = false;
    mQuitToMainMenu = false;
    mInteractorBlocked = false;
    mAuthorMode = false;
    quitFinished = false;
    returningToMenu = false;
    houseUnloaded = false;
    newGame = false;
    cameraRecentre = false;
    cameraRecentreCounter = 0;
    hud.reset();
    h2d.reset();
    saveSlotMenu.reset();
    secondScreen.reset();
    mValues.clear();
    mNotices.clear();
    mTutorials.clear();
}

void GameDataServices::CopyrightFadeIn()
{
    // The alpha is not touched, so the fade starts from wherever the last one left it.
    mCopyrightFlags = kCopyrightFadingIn;
}

void GameDataServices::CopyrightFadeOut()
{
    mCopyrightFlags =
        (mCopyrightFlags & ~(kCopyrightFadingIn | kCopyrightFadedIn | kCopyrightFadedOut)) | kCopyrightFadingOut;
}

void GameDataServices::CopyrightKill()
{
    mCopyrightAlpha = 0.0f;
    mCopyrightFlags = 0;
}

bool GameDataServices::CopyrightUpLongEnough() const
{
    return CopyrightIsFadedIn() && mCopyrightShown.Time() > kCopyrightShownLongEnough;
}

bool GameDataServices::CopyrightUpdate(float seconds)
{
    if ((mCopyrightFlags & (kCopyrightFadingIn | kCopyrightFadingOut)) == 0)
        return false;
    // A frame of 0.5 seconds counts as 1/30: the alpha then rises by about 0.067, and a full fade
    // in takes about 15 updates or more.
    const float step = seconds < kCopyrightMaxStep ? seconds : kCopyrightMaxStep;
    if (mCopyrightFlags & kCopyrightFadingIn)
    {
        mCopyrightAlpha += 2.0f * step;
        if (mCopyrightAlpha >= 1.0f)
        {
            mCopyrightFlags = (mCopyrightFlags & ~kCopyrightFadingIn) | kCopyrightFadedIn;
            mCopyrightShown.Reset();
            mCopyrightAlpha = 1.0f;
            return true;
        }
        return false;
    }
    mCopyrightAlpha -= step;
    // Exactly 0 does not end the fade; the next update with a positive step does.
    if (mCopyrightAlpha < 0.0f)
    {
        mCopyrightFlags = (mCopyrightFlags & ~kCopyrightFadingOut) | kCopyrightFadedOut;
        mCopyrightAlpha = 0.0f;
        return true;
    }
    return false;
}

GameDataServices& GetGameDataServices()
{
    return *gGameData;
}

void SetGameDataServices(GameDataServices* services)
{
    // Not owned: whoever installs an object must replace it here before destroying it.
    gGameData = services ? services : &gNoGameData;
}

HUDScreen* GameScreenServices::GetHUD()
{
    LevelHUDScreen* hud = GetGameDataServices().hud.get();
    return hud ? hud->GetTreeHUD() : nullptr;
}

void GameScreenServices::SetNeighborToBeNamed(short id)
{
    const Neighborhood* town = GetNeighborhood();
    SetRecordToBeNamed(town ? town->FindNeighborByID(id) : nullptr);
}

namespace
{
NamingTarget gNamingTarget = nullptr;
} // namespace

void SetNamingTarget(NamingTarget target)
{
    gNamingTarget = target;
}

void GameScreenServices::SetRecordToBeNamed(Neighbor* record)
{
    // Without a target the record is dropped, not kept for one set later.
    if (gNamingTarget)
        gNamingTarget(record);
}
