/*
 * Holds the current vehicle services behind one pointer that is never null, and implements the
 * defaults, whose calls mostly end up as entries in the ServiceLog.
 */
#include "simulation/world/services/VehicleServices.h"

#include "simulation/objects/object/cXObject.h"

namespace
{
VehicleServices gDefaults;
VehicleServices* gServices = &gDefaults;
} // namespace

VehicleServices::~VehicleServices() = default;

void VehicleServices::ForceObjectLoading(cXObject* object, bool on)
{
    Record(on ? "force loading" : "stop force loading", object ? object->GetID() : 0);
}

void VehicleServices::SetTutorialPlayed(int tutorial)
{
    // Keeps each tutorial in the list once, however often it is marked.
    if (!IsTutorialPlayed(tutorial))
        mTutorialsPlayed.push_back(tutorial);
}

bool VehicleServices::IsTutorialPlayed(int tutorial) const
{
    for (int played : mTutorialsPlayed)
        if (played == tutorial)
            return true;
    return false;
}

int ServiceLog::Count(const char* what, short source) const
{
    int count = 0;
    // event.what is a std::string, so names are compared by content and not by address.
    for (const Event& event : mEvents)
        if (event.what == what && (source == 0 || event.source == source))
            ++count;
    return count;
}

void ServiceLog::Record(const char* what, short source, const EVec3& where)
{
    mEvents.push_back({what ? what : "", source, where});
}

VehicleServices& GetVehicleServices()
{
    return *gServices;
}

void SetVehicleServices(VehicleServices* services)
{
    // The pointer is kept without taking ownership, so installed services must outlive their use
    // or be replaced first.
    gServices = services ? services : &gDefaults;
}
