#include "simulation/objects/ObjectSceneServices.h"

#include "simulation/objects/ObjSelector.h"
#include "simulation/objects/RecordManagers.h"
#include "simulation/objects/cXObject.h"

namespace
{
ObjectSceneServices s_defaults;
ObjectSceneServices* s_services = nullptr;
} // namespace

ITavsObjectModel::~ITavsObjectModel() = default;
ObjectSceneServices::~ObjectSceneServices() = default;
Simulation::Careers::CareerManager::~CareerManager() = default;
Simulation::Opportunities::OpportunityManager::~OpportunityManager() = default;
Simulation::LifetimeRewardManager::~LifetimeRewardManager() = default;

ObjectSceneServices& GetObjectSceneServices()
{
    return s_services ? *s_services : s_defaults;
}

void SetObjectSceneServices(ObjectSceneServices* services)
{
    s_services = services;
}

bool ObjectSceneServices::HasAnimationTable(cXObject* object)
{
    ObjSelector* kind = object ? object->GetSelector() : nullptr;
    if (!kind)
        return false;
    for (int index = 0; index < ObjSelector::kAnimTableCount; ++index)
        if (kind->GetAnimTable(index))
            return true;
    return false;
}
