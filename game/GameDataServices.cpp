#include "game/GameDataServices.h"

#include "simulation/town/neighborhood/Neighborhood.h"

namespace
{
GameDataServices gNoGameData;
GameDataServices* gGameData = &gNoGameData;
} // namespace

GameDataServices& GetGameDataServices()
{
    return *gGameData;
}

void SetGameDataServices(GameDataServices* services)
{
    gGameData = services ? services : &gNoGameData;
}

void GameScreenServices::SetNeighborToBeNamed(short id)
{
    const Neighborhood* town = GetNeighborhood();
    SetRecordToBeNamed(town ? town->FindNeighborByID(id) : nullptr);
}
