#include "simulation/objects/ObjectTownServices.h"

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
    s_town = services ? services : &s_defaultTown;
}
