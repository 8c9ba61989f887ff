/*
 * Keeps the process-wide services pointer, which falls back to a static default on null.
 */
#include "simulation/objects/services/GenericCallServices.h"

namespace
{
GenericCallServices gDefault;
GenericCallServices* gServices = &gDefault;
} // namespace

GenericCallServices::~GenericCallServices() = default;

void GenericCallServices::UIDBSetInt(const char* name, int value)
{
    // A std::string cannot be built from null, hence the empty name. Repeated names add entries
    // rather than replace them.
    uiInts.emplace_back(name ? name : "", value);
}

GenericCallServices& GetGenericCallServices()
{
    return *gServices;
}

void SetGenericCallServices(GenericCallServices* services)
{
    gServices = services ? services : &gDefault;
}
