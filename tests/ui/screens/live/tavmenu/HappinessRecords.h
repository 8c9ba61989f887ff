// Records that carry a tav's own wishes and opportunities, for the
// lifetime-happiness page's statistics.
#pragma once

#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/wishes/WishesInstall.h"

namespace tavmenutest
{

struct HappinessRecords : Simulation::WishesNeighborServices
{
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kOpportunity)
            return new Simulation::Opportunities::PersonOpportunityManager(record);
        return WishesNeighborServices::CreateManager(kind, record);
    }
};

} // namespace tavmenutest
