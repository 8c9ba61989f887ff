/*
 * Runs the show cars from creation to removal. CreateTraffic makes one car for each model it can
 * find and sends it off, Update gives every car that has arrived a new destination, and
 * DestroyTraffic removes them. The registry owns the cars and may drop them at any time, so each
 * is kept as a pointer with its id and checked before use.
 */
#include "simulation/world/traffic/TrafficManager.h"

#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/traffic/cXVehicle.h"

const EVec3 TrafficManager::kWayPoints[9] = {{16, 232, 12},  {72, 304, 12}, {120, 434, 12}, {344, 200, 4}, {456, 96, 1},
                                             {359, 472, 28}, {74, 90, 28},  {408, 502, 28}, {423, 208, 4}};

TrafficManager& TrafficManager::GetInstance()
{
    static TrafficManager instance;
    return instance;
}

void TrafficManager::CreateTraffic()
{
    mWayPoints.insert(mWayPoints.end(), std::begin(kWayPoints), std::end(kWayPoints));
    ObjectFolder* folder = GetObjectFolder();
    ObjectModule* registry = ObjectModule::Get();
    if (!folder || !registry)
        return;
    for (unsigned int i = 0; i < 5; ++i)
    {
        ObjSelector* selector = folder->GetSelectorByGUID(static_cast<int>(kCarModelArray[i]));
        // A model that is missing is skipped without shifting the others: car i still starts at
        // way-point i.
        if (!selector)
            continue;
        const short id = registry->MakeNewOutOfWorldObject(selector, nullptr);
        cXObject* object = registry->GetXObjectFromID(id);
        if (!object || !object->IsVehicle())
            continue;
        auto* car = dynamic_cast<cXVehicle*>(object);
        if (!car)
            continue;
        mVehicles.push_back({car, car->GetID()});
        car->PlaceOnGridAtDestination(false);
        car->SetPosition(mWayPoints[i]);
        car->GoToPosition(GetRandomDestination());
    }
}

EVec3 TrafficManager::GetRandomDestination() const
{
    if (mWayPoints.empty())
        return EVec3();
    // The pick ignores where the car is now, so it can be the way-point just reached.
    return mWayPoints[RangedRandInt(static_cast<unsigned int>(mWayPoints.size()))];
}

namespace
{
// A car the registry has let go of since (a house cleared before its traffic)
// is no longer one of ours to drive.
bool StillRegistered(const TrafficManager::VehicleReference& reference)
{
    ObjectModule* registry = ObjectModule::Get();
    // The pointer is only compared, not followed, so this works after the car has been freed.
    // Comparing the object also catches an id that has since been given to something else.
    return registry && reference.vehicle && registry->GetXObjectFromID(reference.id) == reference.vehicle;
}
} // namespace

void TrafficManager::Update()
{
    // The order of the test matters: ReachedDestination may be called only on a car known to be
    // registered.
    for (VehicleReference& reference : mVehicles)
        if (StillRegistered(reference) && reference.vehicle->ReachedDestination())
            reference.vehicle->GoToPosition(GetRandomDestination());
}

void TrafficManager::DestroyTraffic()
{
    // StillRegistered also proves that the registry exists, which the call through Get() relies
    // on.
    for (const VehicleReference& reference : mVehicles)
        if (StillRegistered(reference))
            ObjectModule::Get()->KillObject(reference.id);
    mVehicles.clear();
}
