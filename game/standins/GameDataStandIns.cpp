#include "game/standins/GameDataStandIns.h"

#include "game/states/level/EGameStateMan.h"

namespace GameStandIns
{

GameData _gd;

void GameData::GotoLiveMode()
{
    worldVisible = false;
    if (mpModes)
        mpModes->SetState(kGameStateLive);
}

void GameData::Clear()
{
    ELiveMode* live = mpLiveMode;
    EGameStateMan* modes = mpModes;
    *this = GameData();
    mpLiveMode = live;
    mpModes = modes;
}

} // namespace GameStandIns
