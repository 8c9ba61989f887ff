#include "simulation/life/wishes/WishesInstall.h"

#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"

namespace Simulation
{

WishesManager* GetPersonWishesManager(Neighbor* record)
{
    return record ? dynamic_cast<WishesManager*>(record->GetWishesManager()) : nullptr;
}

NeighborManager* WishesNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    if (kind == NeighborManager::kWishes)
        return new WishesManager(record);
    return OpportunityNeighborServices::CreateManager(kind, record);
}

bool WishesNeighborServices::IsSelectedPerson(const Neighbor* record)
{
    return record && GetHouseholdServices().GetSelectedRecord() == record;
}

void WishesNeighborServices::UpdateWishes(Neighbor* record)
{
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->Update();
}

void InstallWishesServices()
{
    static WishesNeighborServices neighbors;
    SetNeighborServices(&neighbors);
}

int NotifyPersonWishes(Neighbor* record, const Wishes::Notification& notification)
{
    WishesManager* wishes = GetPersonWishesManager(record);
    return wishes ? wishes->Notify(notification) : 0;
}

void InitPersonWishes(Neighbor* record)
{
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->ResetAllWishes();
}

void CleanUpPersonWishes(Neighbor* owner, short tavId)
{
    if (WishesManager* wishes = GetPersonWishesManager(owner))
        wishes->CleanUpWishesReferencingNeighbor(tavId);
}

} // namespace Simulation
