#include "simulation/town/services/Player.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectWorldServices.h"

Neighbor* Player::GetSelectedNeighbor()
{
    cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
    return selected ? selected->GetNeighbor() : nullptr;
}
