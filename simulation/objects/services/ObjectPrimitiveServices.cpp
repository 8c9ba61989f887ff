/*
 * Supplies the behaviour used until a subsystem installs its own: stepping through spawned persons
 * by id, and storing debug shapes in a list that grows until it is cleared. Callers reach the
 * active implementation through one shared pointer, which starts at a built-in object. The setter
 * only redirects that pointer and takes no ownership.
 */
#include "simulation/objects/services/ObjectPrimitiveServices.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/PlacementServices.h"

ObjectPrimitiveServices::~ObjectPrimitiveServices() = default;

short ObjectPrimitiveServices::GetNextTavID(short previous)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return 0;
    short next = 0;
    // The whole list is scanned on each call, so its order does not matter: with spawned persons
    // 7, 3 and 5, a previous of 3 gives 5, then 7, then 0. Zero in next means nothing found yet.
    for (cXObject* at = registry->GetFirstXObject(); at; at = at->GetNextObject())
    {
        const short id = at->GetID();
        if (id > previous && (next == 0 || id < next) && at->IsPersonObject() &&
            GetPlacementServices().IsTavSpawned(at))
            next = id;
    }
    return next;
}

void ObjectPrimitiveServices::Vector(ERC*, const EVec3& from, const EVec3& to, float width, const EVec4& colour)
{
    DrawnShape shape;
    shape.from = from;
    shape.to = to;
    shape.width = width;
    shape.colour = colour;
    mDrawn.push_back(shape);
}

void ObjectPrimitiveServices::Cube(ERC*, const EBound3& box, const EVec4& colour)
{
    DrawnShape shape;
    shape.cube = true;
    shape.box = box;
    shape.colour = colour;
    mDrawn.push_back(shape);
}

namespace
{
ObjectPrimitiveServices s_defaultPrimitives;
ObjectPrimitiveServices* s_primitives = &s_defaultPrimitives;
} // namespace

ObjectPrimitiveServices& GetObjectPrimitiveServices()
{
    return *s_primitives;
}

void SetObjectPrimitiveServices(ObjectPrimitiveServices* services)
{
    s_primitives = services ? services : &s_defaultPrimitives;
}
