/*
 * Keeps the town service that callers reach through one shared pointer, which starts at a built-in
 * default and which the setter can exchange. That default answers the three primitives with false.
 */
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/object/cXObject.h"

ObjectTownServices::~ObjectTownServices() = default;

namespace
{
ObjectTownServices s_defaultTown;
ObjectTownServices* s_town = &s_defaultTown;
} // namespace

ObjectTownServices& GetObjectTownServices()
{
    return *s_town;
}

void SetObjectTownServices(ObjectTownServices* services)
{
    // Only the pointer is kept, so the installed object must stay alive until it is replaced.
    s_town = services ? services : &s_defaultTown;
}

// Without a town nothing holds items, knows recipes or owns objects.
int ObjectTownServices::TryInventory(cXObject&, StackElem*, XPrimParam*)
{
    return cXObject::kPrimFalse;
}

int ObjectTownServices::TryFoodCooking(cXObject&, StackElem*, XPrimParam*)
{
    return cXObject::kPrimFalse;
}

int ObjectTownServices::TryOwnership(cXObject&, StackElem*, XPrimParam*)
{
    return cXObject::kPrimFalse;
}
