#include "game/GameDataServices.h"

#include "game/states/level/EGameStateMan.h"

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

GameDataServices& GetGameDataServices()
{
    return *gGameData;
}

void SetGameDataServices(GameDataServices* services)
{
    gGameData = services ? services : &gNoGameData;
}
