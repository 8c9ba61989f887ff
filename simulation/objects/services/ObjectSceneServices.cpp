/*
 * Answers questions about an object's display model and animation tables when no other services
 * are installed. The model comes from a separately installed finder function, so replacing the
 * services leaves the finder in place.
 */
#include "simulation/objects/services/ObjectSceneServices.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/RecordManagers.h"

namespace
{
ObjectSceneServices s_defaults;
ObjectSceneServices* s_services = nullptr;
} // namespace

IObjectAnimationModel::~IObjectAnimationModel() = default;

namespace
{
IObjectAnimationModel* (*g_modelFinder)(cXObject*) = nullptr;
}

void SetObjectModelFinder(IObjectAnimationModel* (*finder)(cXObject*))
{
    g_modelFinder = finder;
}

IObjectAnimationModel* ObjectSceneServices::GetObjectModel(cXObject* object)
{
    // The finder is not called for a null object.
    return g_modelFinder && object ? g_modelFinder(object) : nullptr;
}
ObjectSceneServices::~ObjectSceneServices() = default;
// These three managers have their out-of-line destructors defined here; the program needs exactly
// one definition of each to link.
Simulation::Careers::CareerManager::~CareerManager() = default;
Simulation::Opportunities::OpportunityManager::~OpportunityManager() = default;
Simulation::LifetimeRewardManager::~LifetimeRewardManager() = default;

ObjectSceneServices& GetObjectSceneServices()
{
    // A null pointer stands for the defaults, so the choice is made on each call.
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
    // One filled slot is enough, whichever index it has.
    for (int index = 0; index < ObjSelector::kAnimTableCount; ++index)
        if (kind->GetAnimTable(index))
            return true;
    return false;
}
