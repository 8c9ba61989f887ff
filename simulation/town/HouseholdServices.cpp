/*
 * Hands out one shared services object, a built-in default until another is set, and strips the
 * mark from household names.
 */
#include "simulation/town/HouseholdServices.h"

#include "simulation/base/common/BString.h"
#include "simulation/town/HouseholdRecord.h"

HouseholdServices::~HouseholdServices() = default;

namespace
{
HouseholdServices gDefaultServices;
HouseholdServices* gpServices = &gDefaultServices;
} // namespace

HouseholdServices& GetHouseholdServices()
{
    return *gpServices;
}

void SetHouseholdServices(HouseholdServices* services)
{
    // Null brings the default back, so the getter's dereference stays valid.
    gpServices = services ? services : &gDefaultServices;
}

void CleanHouseholdName(BString2& name)
{
    if (name.length() == 0 || name[0u] != u'#')
        return;
    // Drops the leading '#' and keeps at most kHouseholdNameKept characters after it.
    name = name.substr(1, kHouseholdNameKept);
}
