/*
 * Answers autonomy's questions about a person's household record, the lots and the objects on
 * them. Callers go through GetAutonomyServices, which returns the installed implementation or the
 * static default. The record queries fetch the person's Neighbor and find nothing without one,
 * while the lot queries use the town's lot layout and the object registry. PoolLotInteractions
 * builds on GetLotObjects, which builds on GetLotOf, so overriding either of those also changes
 * what gets pooled.
 */
#include "simulation/person/services/AutonomyServices.h"

#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/lotpath/XRoute.h"

namespace
{
AutonomyServices sDefaultAutonomyServices;
// Never null: it starts at the default and SetAutonomyServices swaps null for the default, so
// GetAutonomyServices dereferences it unchecked.
AutonomyServices* sAutonomyServices = &sDefaultAutonomyServices;
constexpr int kPlainWallStyle = 1;
} // namespace

namespace InteractorModule
{

PersonInteractors& PersonInteractors::GetSingleton()
{
    static PersonInteractors sManager;
    return sManager;
}

bool IsNormalStyle(int wallStyle)
{
    return wallStyle == kPlainWallStyle;
}

// Moves x and y in place by one step. The leading :: is needed because this function hides the
// global one of the same name, which takes the distance as a fourth argument.
void OffsetCoordsInDirection(int direction, int& x, int& y)
{
    ::OffsetCoordsInDirection(direction, x, y, 1);
}

} // namespace InteractorModule

AutonomyServices::~AutonomyServices() = default;

void AutonomyServices::GetBabiesIAmResponsibleFor(cXPerson* person, std::vector<cXPerson*>& babies)
{
    std::vector<Neighbor*> records;
    if (const Neighbor* record = person ? person->GetNeighbor() : nullptr)
        record->GetBabiesIAmCurrentlyResponsibleFor(records);
    // Appends to the caller's list without clearing it, and leaves out a record for which
    // PersonCast yields no person.
    for (Neighbor* baby : records)
        if (auto* live = PersonCast(baby->GetPerson()))
            babies.push_back(live);
}

cXPerson* AutonomyServices::FindBabyFromCommodity(cXPerson* person, Simulation::CommodityKind need)
{
    float value = 0.0f;
    const Neighbor* baby =
        ::FindBabyFromCommodity(person ? person->GetNeighbor() : nullptr, static_cast<unsigned int>(need), value);
    return baby ? PersonCast(baby->GetPerson()) : nullptr;
}

bool AutonomyServices::IsToddlerDependingOnMe(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record && record->IsToddlerDependingOnMe(true, true);
}

bool AutonomyServices::LivesInSelectedHome(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record && record->IsInSelectedHousehold();
}

bool AutonomyServices::IsViolatingCurfew(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record && record->IsViolatingCurfew(0);
}

AbstractLot* AutonomyServices::GetHomeLot(cXPerson* person)
{
    return person ? person->GetHomeLot() : nullptr;
}

bool AutonomyServices::IsHome(cXPerson* person)
{
    return person && person->IsHome();
}

bool AutonomyServices::IsTeleportPending(cXPerson* person)
{
    return person && person->IsTeleportPending();
}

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
    // Ids start at 1, so the object count itself is still a valid id to try; an id that yields no
    // object is skipped.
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
    // Without a registry the default GetLotObjects leaves the list empty, so the loop never
    // reaches the null pointer; an override must keep to that. The loop does not stop at the first
    // success, because each remaining object still has to pool its own interactions.
    for (cXObject* object : objects)
    {
        if (object == person || !registry->GetTavFlag(object->GetID(), ObjectModule::kAutonomous))
            continue;
        if (object->PoolInteractions(person, need))
            any = true;
    }
    return any;
}

AutonomyServices& GetAutonomyServices()
{
    return *sAutonomyServices;
}

// The pointer is kept, not owned: the caller's object must outlive its use here, or be replaced
// first by passing null.
void SetAutonomyServices(AutonomyServices* services)
{
    sAutonomyServices = services ? services : &sDefaultAutonomyServices;
}
