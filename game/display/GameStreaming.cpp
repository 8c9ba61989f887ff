#include "game/display/GameStreaming.h"

#include "game/ETavsApp.h"
#include "game/GameHouse.h"
#include "level/instances/InstanceData.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/HouseServices.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"

bool GameStreamingServices::IsAuthorMode()
{
    return GetHouseServices().IsAuthorMode();
}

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

void GameStreamingServices::GetMidLotObjects(std::vector<MidLotObject*>& out)
{
    if (ERLevel* level = GameHouse::GetLevel())
        out.assign(level->GetMidLotObjectListBegin(), level->GetMidLotObjectListEnd());
}

void GameStreamingServices::AddMidLotInstanceInLevel(EMidLotInstance* instance)
{
    ERLevel* level = GameHouse::GetLevel();
    InstanceData* data = instance ? instance->GetInstanceData() : nullptr;
    if (level && GameHouse::Get() && data && data->model)
        level->RegisterMidLotInstance(instance);
}

void GameStreamingServices::RemoveMidLotInstanceInLevel(EMidLotInstance* instance)
{
    if (ERLevel* level = GameHouse::GetLevel(); level && instance)
        level->UnRegisterMidLotInstance(instance);
}

void UpdateWorldStreaming()
{
    ETavsApp* app = ETavsApp::Get();
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!GameHouse::GetLevel() || !app || !window)
        return;
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    region.UpdateMidLotObjects(window->GetLookPos());
    region.UpdateLoad();
    region.UpdateUnLoad();
}

WorldStreamingFigures GetWorldStreamingFigures()
{
    WorldStreamingFigures figures;
    ETavsApp* app = ETavsApp::Get();
    if (!app)
        return figures;
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    figures.radius = region.GetStreamingRadius(0.0f, false);
    StreamingServices& services = GetStreamingServices();
    for (cXObject* object : region.GetLoadedObjectList())
    {
        ++figures.objects;
        figures.tavs += services.IsPerson(object) ? 1 : 0;
    }
    return figures;
}
