/*
 * Answers the town's questions about relationships, sight and wishes by asking the record
 * concerned, with 0, false or no action when there is no record to ask. The town reaches these
 * defaults through GetNeighborhoodServices unless SetNeighborhoodServices has installed another
 * object.
 */
#include "simulation/town/services/NeighborhoodServices.h"

#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/SocialStandIns.h"

NeighborhoodServices::~NeighborhoodServices() = default;

void NeighborhoodServices::RemoveRelationshipsTo(Neighbor* owner, short id)
{
    // Clears one direction only: what the other person's matrix holds about the owner stays.
    if (owner && owner->GetRelMatrix())
        owner->GetRelMatrix()->RemoveArray(id);
}

void NeighborhoodServices::RemoveAllRelationships(Neighbor* record)
{
    if (record)
        record->RemoveAllRelationships();
}

int NeighborhoodServices::CalculateRelationshipLevel(Neighbor* owner, const Neighbor* other)
{
    return owner ? owner->CalculateRelationshipLevel(other) : 0;
}

bool NeighborhoodServices::RelCountsAsRel(int level, int type)
{
    return Neighbor::RelCountsAsRel(level, type);
}

bool NeighborhoodServices::CanSeeTav(const Neighbor* viewer, const Neighbor* other)
{
    return viewer && viewer->CanSeeTav(other);
}

namespace
{
NeighborhoodServices gDefaultServices;
NeighborhoodServices* gpServices = &gDefaultServices;
} // namespace

NeighborhoodServices& GetNeighborhoodServices()
{
    return *gpServices;
}

void SetNeighborhoodServices(NeighborhoodServices* services)
{
    gpServices = services ? services : &gDefaultServices;
}

int NeighborhoodServices::NotifyWishes(Neighbor* record, const Wishes::Notification& notification)
{
    // The cast matches this one manager class and those derived from it. Services that give
    // records another kind of wishes manager must override this and ChangeWishesTree, or both
    // answer 0.
    auto* wishes = record ? dynamic_cast<Simulation::WishesManagerStandIn*>(record->GetWishesManager()) : nullptr;
    return wishes ? wishes->Notify(notification) : 0;
}

int NeighborhoodServices::ChangeWishesTree(Neighbor* record)
{
    auto* wishes = record ? dynamic_cast<Simulation::WishesManagerStandIn*>(record->GetWishesManager()) : nullptr;
    return wishes ? wishes->ChangeWishesTree() : 0;
}
