/*
 * Keeps the level flow's shared game data and makes its in-game screens, using a plain named
 * screen when no maker is set or the maker returns null.
 */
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

namespace
{
InGameScreenMaker sInGameScreenMaker = nullptr;
} // namespace

void SetInGameScreenMaker(InGameScreenMaker maker)
{
    sInGameScreenMaker = maker;
}

std::unique_ptr<InGameScreen> MakeInGameScreen(const std::string& kind)
{
    if (sInGameScreenMaker)
        if (std::unique_ptr<InGameScreen> screen = sInGameScreenMaker(kind))
            return screen;
    return std::make_unique<InGameScreen>(kind);
}

void GameData::Clear()
{
    // The assignment below resets every member, so the two registered raw pointers are carried
    // across it.
    ELiveMode* live = mpLiveMode;
    EGameStateMan* modes = mpModes;
    *this = GameData();
    mpLiveMode = live;
    mpModes = modes;
}

} // namespace GameStandIns
