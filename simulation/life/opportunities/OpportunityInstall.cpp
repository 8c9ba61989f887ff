/*
 * Plugs the opportunity managers into the record services: once InstallOpportunityServices has
 * run, managers of the opportunity kind are created here, and the two update calls do nothing for
 * a record that has none.
 */
#include "simulation/life/opportunities/OpportunityInstall.h"

#include "simulation/life/opportunities/PersonOpportunityManager.h"

namespace Simulation
{
namespace Opportunities
{

NeighborManager* OpportunityNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    if (kind == NeighborManager::kOpportunity)
        return new PersonOpportunityManager(record);
    return CareerNeighborServices::CreateManager(kind, record);
}

void InstallOpportunityServices()
{
    // Static, so that the object outlives the call that hands its address over.
    static OpportunityNeighborServices neighbors;
    SetNeighborServices(&neighbors);
}

void UpdateOpportunityManager(Neighbor* record)
{
    if (PersonOpportunityManager* manager = GetPersonOpportunityManager(record))
        manager->Update();
}

void UpdateOpportunities(Neighbor* record)
{
    if (PersonOpportunityManager* manager = GetPersonOpportunityManager(record))
        manager->UpdateOpportunities();
}

} // namespace Opportunities
} // namespace Simulation
