// The town's own services in a game: the life rules' achievements reach the
// town progression, and trees' calls for service persons reach the factory.
#pragma once

#include "simulation/life/rewards/RewardInstall.h"

namespace Simulation
{

class TownLifeServices : public RewardLifeServices
{
public:
    // The event is still noted, then the buildings grow.
    void NotifyTownProgression(int event) override;
};

// Installs the life services above (after the rewards') and the service
// person maker.
void InstallTownLifeServices();

} // namespace Simulation
