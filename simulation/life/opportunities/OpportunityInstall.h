// The opportunities' part of a game: each record's manager in place of the
// town's stand-in, and the person's calls into it.
#pragma once

#include "simulation/life/careers/CareerServices.h"

class Neighbor;

namespace Simulation
{
namespace Opportunities
{

class OpportunityNeighborServices : public Careers::CareerNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
};

// Installs the record services above (after the careers' own).
void InstallOpportunityServices();

// What the person asks every step and once a day.
void UpdateOpportunityManager(Neighbor* record);
void UpdateOpportunities(Neighbor* record);

} // namespace Opportunities
} // namespace Simulation
