// The stand-in level's mid-lot objects, as the town progression sees them:
// the demo town's public buildings, each at a progression level, and the
// reloads the viewable-region manager would make of them.
#pragma once

#include "simulation/life/townlife/TownProgressionManager.h"

#include <string>
#include <vector>

namespace GameStandIns
{

class TownProgressionLevel : public Simulation::TownProgressionServices
{
public:
    struct MidLotObject
    {
        std::string name;
        unsigned int progressionId = 0;
        int currentProgressionLevel = 0;
        // ForceUpdateMidLotObject requests.
        int reloads = 0;

        void IncreaseCurrentProgressionLevel() { ++currentProgressionLevel; }
    };

    // The house played; 0 while none is.
    explicit TownProgressionLevel(const int* playedHouse) : mPlayedHouse(playedHouse) {}

    bool HasCurrentHouse() override { return mPlayedHouse && *mPlayedHouse > 0; }
    int AdvanceMidLotObjects(unsigned int progressionId, bool reload) override
    {
        int advanced = 0;
        for (MidLotObject& object : objects)
            if (object.progressionId == progressionId)
            {
                object.IncreaseCurrentProgressionLevel();
                if (reload)
                    ++object.reloads;
                ++advanced;
            }
        return advanced;
    }

    // The level as it loads: the demo town's town hall and hotel at their
    // first level.
    void LoadDemoLevel()
    {
        objects = {
            {"town hall", 2, 0, 0},
            {"hotel", 5, 0, 0},
        };
    }

    std::vector<MidLotObject> objects;

private:
    const int* mPlayedHouse;
};

} // namespace GameStandIns
