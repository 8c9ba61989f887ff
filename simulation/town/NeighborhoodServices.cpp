/*
 * Hands questions about relationships between persons on to the Neighbor record concerned, and
 * keeps the pointer through which callers reach these services. A null owner or viewer is accepted
 * and gives 0, false or no action.
 */
#include "simulation/town/NeighborhoodServices.h"

#include "simulation/town/Neighbor.h"

NeighborhoodServices::~NeighborhoodServices() = default;

void NeighborhoodServices::RemoveRelationshipsTo(Neighbor* owner, short id)
{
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

// The object is only pointed at, so it must outlive its use here; null puts the default back.
void SetNeighborhoodServices(NeighborhoodServices* services)
{
    gpServices = services ? services : &gDefaultServices;
}
