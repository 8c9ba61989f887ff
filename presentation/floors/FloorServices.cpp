/*
 * Holds the one process-wide pointer to the floors' services, kept non-null by falling back to a
 * static default.
 */
#include "presentation/floors/FloorServices.h"

namespace
{
FloorServices gHeadless;
FloorServices* gServices = &gHeadless;
} // namespace

FloorServices::~FloorServices() = default;

FloorServices& GetFloorServices()
{
    return *gServices;
}

void SetFloorServices(FloorServices* services)
{
    gServices = services ? services : &gHeadless;
}
