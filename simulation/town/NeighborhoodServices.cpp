#include "simulation/town/NeighborhoodServices.h"

NeighborhoodServices::~NeighborhoodServices() = default;

namespace
{
NeighborhoodServices gDefaultServices;
NeighborhoodServices* gpServices = &gDefaultServices;
} // namespace

NeighborhoodServices& GetNeighborhoodServices()
{
    return *gpServices;
}

void SetNeighborhoodServices(NeighborhoodServices* services)
{
    gpServices = services ? services : &gDefaultServices;
}
