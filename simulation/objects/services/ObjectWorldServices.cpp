/*
 * Supplies the default behaviour of the world services and keeps two replaceable things: the
 * current service pointer and a table with one constructor for each ObjectClass. Both start at
 * built-in defaults, and a null passed to either setter brings the default back. The remaining
 * functions forward to the application, the simulator's passive influences, the selector's folder
 * or the object itself, and do nothing or answer zero or false when that target is absent.
 */
#include "simulation/objects/services/ObjectWorldServices.h"

#include "engine/core/EApp.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"

ObjectWorldServices::~ObjectWorldServices() = default;

int ObjectWorldServices::GetGameState()
{
    return _pApp ? _pApp->GetGameState() : 0;
}

void ObjectWorldServices::RemoveDeletedObject(cXObject* object)
{
    // An object that answers false to CanDestroy is left as it is: nothing is queued here and no
    // later attempt is made.
    if (object && object->CanDestroy())
        object->DestroyObject();
}

namespace
{
ObjectWorldServices s_defaultWorld;
ObjectWorldServices* s_world = &s_defaultWorld;

// Stand-ins for the classes that arrive with the subsystems above: each
// answers its class's kind test and is otherwise a plain object.
class StandInPerson : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsPerson() const override { return true; }
    // A person keeps its own person data, which the registry writes as it
    // makes one; an index beyond it reads 0 and writes nothing.
    short GetPersonData(int index) const override { return InData(index) ? mPersonData[index] : 0; }
    void SetPersonData(int index, short value) override
    {
        if (InData(index))
            mPersonData[index] = value;
    }

private:
    // Valid indices run from 0 to 36, and InData guards both accessors, so -1 and 37 never reach
    // the array.
    static constexpr int kPersonDataCount = 37;
    static bool InData(int index) { return index >= 0 && index < kPersonDataCount; }
    short mPersonData[kPersonDataCount] = {};
};

class StandInVehicle : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsVehicle() const override { return true; }
};

class StandInShell : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsShell() const override { return true; }
};

class StandInSwimmingPool : public cXMTObject
{
public:
    using cXMTObject::cXMTObject;
    bool IsSwimmingPool() const override { return true; }
};

cXObject* MakePerson(ObjSelector* selector, cXMTObject*)
{
    return new StandInPerson(selector);
}
cXObject* MakePortal(ObjSelector* selector, cXMTObject* lead)
{
    return new cXMTObject(selector, lead);
}
cXObject* MakeVehicle(ObjSelector* selector, cXMTObject*)
{
    return new StandInVehicle(selector);
}
cXObject* MakeShell(ObjSelector* selector, cXMTObject*)
{
    return new StandInShell(selector);
}
cXObject* MakePool(ObjSelector* selector, cXMTObject* lead)
{
    return new StandInSwimmingPool(selector, lead);
}

// Both tables are indexed by ObjectClass, so their entries must follow the enumerators' order, and
// a new kind needs an entry in each. This one stays constant so that a replaced constructor can be
// restored.
constexpr ObjectConstructor kStandIns[] = {MakePerson, MakePortal, MakeVehicle, MakeShell, MakePool};
ObjectConstructor s_constructors[] = {MakePerson, MakePortal, MakeVehicle, MakeShell, MakePool};
} // namespace

ObjectWorldServices& GetObjectWorldServices()
{
    return *s_world;
}

void SetObjectWorldServices(ObjectWorldServices* services)
{
    // Ownership stays with the caller: the previous service is not deleted, and the new one must
    // outlive its time as the current one.
    s_world = services ? services : &s_defaultWorld;
}

void SetObjectConstructor(ObjectClass kind, ObjectConstructor constructor)
{
    const auto index = static_cast<std::size_t>(kind);
    // A null for kVehicle, index 2, puts MakeVehicle back. The index is not range-checked, so kind
    // must be one of the enumerators.
    s_constructors[index] = constructor ? constructor : kStandIns[index];
}

ObjectConstructor GetObjectConstructor(ObjectClass kind)
{
    return s_constructors[static_cast<std::size_t>(kind)];
}

void CatalogCreatingInstance(ObjSelector* selector)
{
    // The deleting counterpart tests the same two conditions, so a selector without a folder is
    // skipped on both sides and the folder's notices stay paired.
    if (selector && selector->mpFolder)
        selector->mpFolder->CreatingInstance(selector);
}

void CatalogDeletingInstance(ObjSelector* selector)
{
    if (selector && selector->mpFolder)
        selector->mpFolder->DeletingInstance(selector);
}

bool IsPlaceholderKind(const ObjSelector* selector)
{
    // Compares identity, not content: only the very selector its own folder names as placeholder
    // qualifies.
    return selector && selector->mpFolder && selector->mpFolder->GetPlaceholder() == selector;
}

void ObjectWorldServices::RemoveFromPassiveInfluences(cXObject* object)
{
    cSimulator* simulator = GetSimulator();
    if (PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr)
        influences->RemoveObjectFromMap(object);
}

bool ObjectWorldServices::AddToPassiveInfluences(cXObject* object, const PassiveInfluenceRequest& request)
{
    cSimulator* simulator = GetSimulator();
    PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr;
    // False also covers a missing simulator or influence system, so the caller cannot tell that
    // from a refusal by the map.
    return influences && influences->AddObjectToMap(object, request);
}

void ObjectWorldServices::FlushPassiveInfluences()
{
    cSimulator* simulator = GetSimulator();
    if (PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr)
        influences->FlushSystem();
}

void ObjectWorldServices::MoveIntoPassiveInfluences(cXObject* object)
{
    cSimulator* simulator = GetSimulator();
    if (PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr)
        influences->MoveObjectInWorld(object);
}

void ObjectWorldServices::InvalidateRoutes(cXObject* person)
{
    if (person)
        person->InvalidateRoutes();
}
