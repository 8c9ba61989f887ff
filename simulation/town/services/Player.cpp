#include "simulation/town/services/Player.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

Neighbor* Player::GetSelectedNeighbor()
{
    // Only a person answers a neighbour record; the town's own record of
    // that id is the one the callers compare and change.
    ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetSelectedPerson() : nullptr;
    Neighbor* record = object ? object->GetNeighbor() : nullptr;
    Neighborhood* town = GetNeighborhood();
    return record && town ? town->FindNeighborByID(record->GetID()) : nullptr;
}
