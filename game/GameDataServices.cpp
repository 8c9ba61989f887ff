#include "game/GameDataServices.h"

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
