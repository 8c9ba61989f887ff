/*
 * Keeps one replaceable town implementation for the whole program, reached through a pointer that
 * is never null, and supplies default primitives that raise an unknown-primitive tree error.
 */
#include "simulation/objects/ObjectTownServices.h"
#include "simulation/objects/cXObject.h"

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
    // Only the pointer is kept, so an installed town must outlive its use here.
    s_town = services ? services : &s_defaultTown;
}

int ObjectTownServices::TryInventory(cXObject& object, StackElem*, XPrimParam*)
{
    return object.RaiseTreeError(cXObject::kErrUnknownPrimitive);
}

int ObjectTownServices::TryFoodCooking(cXObject& object, StackElem*, XPrimParam*)
{
    return object.RaiseTreeError(cXObject::kErrUnknownPrimitive);
}

int ObjectTownServices::TryOwnership(cXObject& object, StackElem*, XPrimParam*)
{
    return object.RaiseTreeError(cXObject::kErrUnknownPrimitive);
}
