/*
 * Answers autonomy's questions about lots, selection and walls from the lots layout, the object
 * registry and the world services. An object belongs to the lot under its location, and both the
 * lot listing and the pooling of interactions build on that lookup. Callers reach the services
 * through one pointer, which falls back to the default instance when null is installed.
 */
#include "simulation/person/AutonomyServices.h"

#include "simulation/objects/ObjectModule.h"
#include "simulation/objects/ObjectWorldServices.h"
#include "simulation/person/PersonLots.h"
#include "simulation/person/cXPerson.h"
#include "simulation/world/XRoute.h"

namespace
{
AutonomyServices sDefaultAutonomyServices;
AutonomyServices* sAutonomyServices = &sDefaultAutonomyServices;
constexpr int kPlainWallStyle = 1;
} // namespace

namespace InteractorModule
{

InteractorManager& InteractorManager::GetSingleton()
{
    static InteractorManager sManager;
    return sManager;
}

bool IsNormalStyle(int wallStyle)
{
    return wallStyle == kPlainWallStyle;
}

// The leading :: selects the global function, called with a step of 1. Without it the lookup would
// stop at this three-argument function and the call would not compile.
void OffsetCoordsInDirection(int direction, int& x, int& y)
{
    ::OffsetCoordsInDirection(direction, x, y, 1);
}

} // namespace InteractorModule

AutonomyServices::~AutonomyServices() = default;

cXObject* AutonomyServices::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

AbstractLot* AutonomyServices::GetLotOf(cXObject* object)
{
    return object ? GetLotsLayout().GetLotAt(object->GetLocationVec()) : nullptr;
}

bool AutonomyServices::IsLogicalLot(AbstractLot* lot)
{
    return lot && !lot->IsRoot();
}

bool AutonomyServices::IsValidLot(int id)
{
    return GetLotsLayout().GetLogicalLotFromID(id) != nullptr;
}

void AutonomyServices::GetLotObjects(AbstractLot* lot, std::vector<cXObject*>& out)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry || !lot)
        return;
    // Ids start at 1 and may have gaps, hence the null check. Objects are appended in id order and
    // out is not emptied first.
    for (int id = 1; id <= registry->GetNumObjects(); ++id)
    {
        cXObject* object = cXObject::GetObjectFromID(static_cast<short>(id));
        if (object && object->IsInWorld() && GetLotOf(object) == lot)
            out.push_back(object);
    }
}

bool AutonomyServices::PoolLotInteractions(AbstractLot* lot, cXPerson* person, Simulation::CommodityKind need)
{
    ObjectModule* registry = ObjectModule::Get();
    std::vector<cXObject*> objects;
    GetLotObjects(lot, objects);
    bool any = false;
    for (cXObject* object : objects)
    {
        // A null registry never gets here, because GetLotObjects then leaves the list empty. The
        // person is skipped as a source for its own need.
        if (object == person || !registry->GetTavFlag(object->GetID(), ObjectModule::kAutonomous))
            continue;
        // No early exit: the remaining objects must still pool after one has succeeded.
        if (object->PoolInteractions(person, need))
            any = true;
    }
    return any;
}

AutonomyServices& GetAutonomyServices()
{
    return *sAutonomyServices;
}

void SetAutonomyServices(AutonomyServices* services)
{
    sAutonomyServices = services ? services : &sDefaultAutonomyServices;
}
