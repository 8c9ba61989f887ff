// The population manager's view of the game's globals: the debug option
// "max spawned tavs", and the selected tav's display instance, a headless
// one while nothing draws.
#pragma once

#include "simulation/life/spawner/SpawnerManager.h"

namespace GameStandIns
{

class GameSpawnerServices : public Simulation::SpawnerGameServices
{
public:
    unsigned char GetMaxSpawnedTavs() override { return maxSpawnedTavs; }

    // "Maximum of Tav instances."
    unsigned char maxSpawnedTavs = kDefaultMaxSpawnedTavs;
};

} // namespace GameStandIns
