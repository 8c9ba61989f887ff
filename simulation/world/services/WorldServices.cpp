/*
 * Holds the current world services; null selects the built-in default, so GetWorldServices always
 * has an object to return.
 */
#include "simulation/world/services/WorldServices.h"

namespace
{
WorldServices gNoServices;
WorldServices* gServices = &gNoServices;
} // namespace

WorldServices::~WorldServices() = default;

WorldServices& GetWorldServices()
{
    return *gServices;
}

void SetWorldServices(WorldServices* services)
{
    gServices = services ? services : &gNoServices;
}
