/*
 * Supplies the default household services and the pointer through which callers reach the current
 * ones. The pointer is never null, and an installed object stays the caller's to keep alive.
 */
#include "simulation/town/services/HouseholdServices.h"

#include "simulation/base/common/BString.h"
#include "simulation/town/household/HouseholdRecord.h"

HouseholdServices::~HouseholdServices() = default;

bool HouseholdServices::GuidIsOk(int guid)
{
    static constexpr unsigned int kKeptOnEviction[] = {
        0x37edd197, 0xc4be2870, 0xaab6c6a0, 0x98301c41, 0x82ea227b, 0x81e6bef9, 0x9e12bf3c, 0xbf1c5efc, 0xb906b10c,
        0xbf6cb56a, 0x0bc25faf, 0xe25246d2, 0xd688b524, 0xced26913, 0xeda366c9, 0x165c4227, 0x13470f00, 0x1cd89442,
        0x61b89983, 0x4a0c562f, 0x3dbf6753, 0x3a6a0428, 0x38d059bf, 0x3fd182d0, 0x50323db5, 0x4de114ee, 0x50907e06,
        0x6cb11c3c, 0x6660026f, 0x63e93fba, 0x6acaf6ad, 0x70f69082, 0x6e3ec49d, 0x711cb03c};
    // The comparison is unsigned because many listed values exceed the range of a signed int.
    for (unsigned int kept : kKeptOnEviction)
        if (static_cast<unsigned int>(guid) == kept)
            return false;
    return true;
}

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
    gpServices = services ? services : &gDefaultServices;
}

void CleanHouseholdName(BString2& name)
{
    if (name.length() == 0 || name[0u] != u'#')
        return;
    // Drops the leading mark and keeps at most kHouseholdNameKept characters after it: #Smith
    // becomes Smith if the limit allows five. Names without the mark are not shortened.
    name = name.substr(1, kHouseholdNameKept);
}
