#include "game/GameDataServices.h"

#include "game/states/level/EGameStateMan.h"
#include "simulation/town/neighborhood/Neighborhood.h"

namespace
{
GameDataServices gNoGameData;
GameDataServices* gGameData = &gNoGameData;
} // namespace

void GameDataServices::GotoLiveMode()
{
    mLiveModeRunning = false;
    if (mpModes)
        mpModes->SetState(kGameStateLive);
}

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
    if (gNamingTarget)
        gNamingTarget(record);
}
