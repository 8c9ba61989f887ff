// The town progression's view of the displayed level: its mid-lot objects
// whose streaming priority is a building identifier rise a level as the town
// grows, and the streaming reloads them.
#pragma once

#include "simulation/life/townlife/TownProgressionManager.h"

class ERLevel;

namespace GameStandIns
{

class TownProgressionLevel : public Simulation::TownProgressionServices
{
public:
    // The house played; 0 while none is.
    explicit TownProgressionLevel(const int* playedHouse) : mPlayedHouse(playedHouse) {}

    bool HasCurrentHouse() override;
    // Every mid-lot object of the shown level whose streaming priority is
    // the identifier goes one level up; the count of them. None without a
    // shown level.
    int AdvanceMidLotObjects(unsigned int progressionId, bool reload) override;
    // The same in a given level; none for null.
    static int AdvanceMidLotObjects(ERLevel* level, unsigned int progressionId, bool reload);

    // The town building a building identifier names; null for another.
    static const char* BuildingName(unsigned int progressionId);

private:
    const int* mPlayedHouse;
};

} // namespace GameStandIns
