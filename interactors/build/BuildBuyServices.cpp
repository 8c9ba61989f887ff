/*
 * Answers the object tools through a replaceable service object. gServices is never null: it
 * starts at gDefault and returns there when null is installed, which lets GetBuildBuyServices hand
 * out a reference.
 */
#include "interactors/build/BuildBuyServices.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"

namespace InteractorModule
{

namespace
{

BuildBuyServices gDefault;
BuildBuyServices* gServices = &gDefault;

} // namespace

int BuildBuyServices::GetPrice(ObjSelector* selector)
{
    return selector ? selector->GetMasterSelector()->GetDefinition().Field(ObjDefinition::kPriceOffset) : 0;
}

int BuildBuyServices::GetObjectValue(cXObject* object)
{
    return object ? object->GetData(kFieldCurrentValue) : 0;
}

InventoryItems* BuildBuyServices::GetInventoryFromCurrentFamily()
{
    Family* family = GetSelectedHousehold();
    return family ? family->GetFamilyInventory() : nullptr;
}

// Any link may be missing: no registry, nobody selected, a selected object that is no person, or a
// person without a record. The first null runs through to the result.
Family* GetSelectedHousehold()
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

BuildBuyServices& GetBuildBuyServices()
{
    return *gServices;
}

void SetBuildBuyServices(BuildBuyServices* services)
{
    // Only the pointer is kept, so the installed object must outlive its use or be replaced first.
    gServices = services ? services : &gDefault;
}

} // namespace InteractorModule
