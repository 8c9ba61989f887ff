/*
 * Keeps no world state of its own: the level and the registry are looked up afresh when a call
 * needs them, and while they are missing the live-object queries give null or zero and the mid-lot
 * calls do nothing.
 */
#include "game/GameStreaming.h"

#include "game/GameHouse.h"
#include "level/instances/InstanceData.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/HouseServices.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"

bool GameStreamingServices::IsAuthorMode()
{
    return GetHouseServices().IsAuthorMode();
}

// The counter is read through its pointer at each call, so it must outlive its use here; 100
// frames give 4.2 seconds.
double GameStreamingServices::Now()
{
    return mpFrames ? static_cast<double>(*mpFrames) * kFrameSeconds : StreamingServices::Now();
}

cXObject* GameStreamingServices::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

cXObject* GameStreamingServices::GetFirstLiveObject()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? registry->GetFirstXObject() : nullptr;
}

int GameStreamingServices::CountLiveObjects()
{
    int count = 0;
    for (cXObject* object = GetFirstLiveObject(); object; object = object->GetNextObject())
        ++count;
    return count;
}

// With a level the old contents of out are replaced; without one they stay.
void GameStreamingServices::GetMidLotObjects(std::vector<MidLotObject*>& out)
{
    if (ERLevel* level = GameHouse::GetLevel())
        out.assign(level->GetMidLotObjectListBegin(), level->GetMidLotObjectListEnd());
}

void GameStreamingServices::AddMidLotInstanceInLevel(EMidLotInstance* instance)
{
    ERLevel* level = GameHouse::GetLevel();
    InstanceData* data = instance ? instance->GetInstanceData() : nullptr;
    // An instance whose data has no model is skipped silently, as is one arriving before the house
    // exists.
    if (level && GameHouse::Get() && data && data->model)
        level->RegisterMidLotInstance(instance);
}

void GameStreamingServices::RemoveMidLotInstanceInLevel(EMidLotInstance* instance)
{
    if (ERLevel* level = GameHouse::GetLevel(); level && instance)
        level->UnRegisterMidLotInstance(instance);
}
