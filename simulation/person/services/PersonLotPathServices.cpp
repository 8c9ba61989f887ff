// What the lot path search asks of persons: the objects standing on the
// mover's lot, the object a person walks through from now on, and the
// collision grid every person shares.
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"

namespace
{

class PersonLotPathServices final : public LotPathServices
{
public:
    void GetLotObjects(cXObject* owner, std::vector<cXObject*>& objects) override
    {
        ObjectModule* registry = ObjectModule::Get();
        const LotsLayout* layout = GetTownLayout();
        if (!owner || !registry || !layout)
            return;
        const EVec3 at = owner->GetLocationVec();
        const LogicalLot* lot = layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
        if (!lot)
            return;
        for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        {
            if (!object->IsInWorld())
                continue;
            const EVec3 where = object->GetLocationVec();
            if (lot->Contains(EVec2(where.x, where.y)))
                objects.push_back(object);
        }
    }
    void SetIgnoringObject(cXObject* owner, cXObject* object) override
    {
        if (auto* person = PersonCast(owner))
            person->SetIgnoringObject(object);
    }
    CCollisionGrid* GetCollisionGrid() override { return cXPerson::GetStaticCollisionGrid(); }
};

PersonLotPathServices s_lotPathServices;

} // namespace

void cXPerson::InstallPersonLotPathServices(bool install)
{
    SetLotPathServices(install ? &s_lotPathServices : nullptr);
}
