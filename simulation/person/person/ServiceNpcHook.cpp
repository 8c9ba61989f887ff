/*
 * Keeps a single maker: setting another replaces it, and the getter may return null.
 */
#include "simulation/person/person/ServiceNpcHook.h"

namespace Simulation
{

namespace
{
ServiceNpcMaker gMaker = nullptr;
}

void SetServiceNpcMaker(ServiceNpcMaker maker)
{
    gMaker = maker;
}

ServiceNpcMaker GetServiceNpcMaker()
{
    return gMaker;
}

} // namespace Simulation
