/*
 * Keeps one global pointer to the services in use, which is never null because it starts at a
 * static default and returns to it; installed services are not owned and must outlive their use.
 */
#include "presentation/house/HouseServices.h"

#include "simulation/world/grid/LotsLayout.h"

namespace
{

HouseServices gDefaults;
HouseServices* gServices = &gDefaults;

} // namespace

HouseServices::~HouseServices() = default;

std::unique_ptr<LotsLayout> HouseServices::CreateLotsLayout(int, WorldLighting*)
{
    return std::make_unique<LotsLayout>();
}

HouseServices& GetHouseServices()
{
    return *gServices;
}

void SetHouseServices(HouseServices* services)
{
    gServices = services ? services : &gDefaults;
}
