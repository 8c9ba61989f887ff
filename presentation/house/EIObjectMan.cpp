/*
 * Turns a simulated object into a display instance in two steps: AllocTavsObjectInstance chooses a
 * class from the definition and makes the instance, then AddObject files it in the set and in the
 * level. The callbacks registered there carry an object id, look the object up again when called,
 * and answer with its room, lighting group or hidden state. The set serves listing, reorienting
 * and clearing the lot, while CountObjects walks the simulation's registry instead. The model
 * factory is a single static pointer shared by all managers.
 */
#include "presentation/house/EIObjectMan.h"

#include "foundation/containers/ENodeList.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"

#include <vector>

namespace
{

// The object persons create to make others step aside has nothing to show.
constexpr unsigned int kStepAsideGUID = 1988;
// The build tools' placement object.
constexpr unsigned int kPlacementGUID = 1079;
constexpr short kShellType = 10;
// Definition flags that say the object casts no shadow.
constexpr unsigned short kNoShadowFlags = 0x2 | 0x4;
constexpr unsigned short kUncountedFlag = 0x10;
// Object data field 8, bit 0: the object is being killed.
constexpr short kKilledBit = 0x1;
constexpr int kHiddenField = kFieldNoInteractions;

// Keys are the objects' ids: a 32-bit key cannot hold a host pointer.
unsigned int KeyOf(const cXObject* object)
{
    // The step through unsigned short keeps a negative id from spreading its sign over the key: -2
    // becomes 65534, and ObjectOf's cast to short turns it back into -2.
    return static_cast<unsigned short>(object->GetID());
}

// Key 0 stands for no object. The result is null for it or without a registry, so callers must
// test it.
cXObject* ObjectOf(unsigned int key)
{
    ObjectModule* registry = ObjectModule::Get();
    return registry && key != 0 ? registry->GetXObjectFromID(static_cast<short>(key)) : nullptr;
}

// The room manager of the object's logical lot.
const RoomManager* AssociatedRoomManager(const cXObject* object)
{
    LotsLayout* layout = LotsLayout::Instance();
    LogicalLot* lot = layout ? layout->GetLogicalLotFromID(object->GetData(kFieldLotID)) : nullptr;
    return lot ? lot->GetRoomManager() : nullptr;
}

// Leaves `group` as it was when the object has no lot, the room id is outside 0 to 250 or the room
// is not found; callers therefore set a fallback first.
void GroupOfRoom(const cXObject* object, short room, short& group)
{
    const RoomManager* rooms = AssociatedRoomManager(object);
    const Room* found = rooms && EHouse::VALIDROOMID(room) ? rooms->GetRoom(room) : nullptr;
    if (found)
        group = found->GetLightingGroup();
}

} // namespace

// The order of the tests decides: wall mounting wins over counter top, and both win over the tile
// count, so a single-tile wall object gets kWallObjectModel and not kObjectModel.
EIObjectMan::eInstanceClass EIObjectMan::ChooseInstanceClass(const ObjDefinition& definition)
{
    if (!definition.IsValid() || definition.GetGUID() == kStepAsideGUID)
        return kNoInstance;
    const ObjDefinitionExtension display = definition.GetExtension();
    std::vector<ObjAnimDef> defs;
    // Without a model in the first animation definition there is nothing to display; later
    // definitions are not looked at.
    if (!display.IsValid() || !display.GetAnimDefs(defs, nullptr) || defs.empty() || defs[0].GetModelID() == 0)
        return kNoInstance;
    if (display.IsWallMounted())
        return kWallObjectModel;
    if (display.IsCounterTop())
        return kCounterTopObject;
    if (definition.IsSingleTile())
        return definition.GetType() == kShellType ? kShellModel : kObjectModel;
    return display.IsSwimmingPool() ? kSwimmingPoolModel : kMultiTileObjectModel;
}

// The fallback in AllocTavsObjectInstance derives a type key from these strings, so they must
// match the registered class names exactly; a mismatch ends in a plain ITavInstance.
const char* EIObjectMan::GetInstanceClassName(eInstanceClass kind)
{
    switch (kind)
    {
    case kWallObjectModel:
        return "ITavsWallObjectModel";
    case kCounterTopObject:
        return "ITavsCounterTopObject";
    case kShellModel:
        return "IShellModel";
    case kObjectModel:
        return "ITavsObjectModel";
    case kSwimmingPoolModel:
        return "ISwimmingPoolModel";
    case kMultiTileObjectModel:
        return "ITavsMultiTileObjectModel";
    case kNoInstance:
        break;
    }
    return "none";
}

namespace
{
EIObjectMan::ModelFactory s_modelFactory = nullptr;
}

void EIObjectMan::SetModelFactory(ModelFactory factory)
{
    s_modelFactory = factory;
}

// Tries the installed factory first, then the type registry, then a bare ITavInstance. Null comes
// back only for a null object or a definition that asks for no instance. The result is not yet in
// the set or the level; AddObject does that.
ITavInstance* EIObjectMan::AllocTavsObjectInstance(cXObject* object, eLevelOfDetailInstance lod)
{
    if (!object)
        return nullptr;
    const ObjDefinition definition = object->GetDef();
    const eInstanceClass kind = ChooseInstanceClass(definition);
    if (kind == kNoInstance)
        return nullptr;
    ITavInstance* made = s_modelFactory ? s_modelFactory(object, kind, m_pOwner, lod) : nullptr;
    if (made)
    {
        // The object is set before CreateShadow, which takes no argument, so that an override can
        // reach the object through the instance.
        made->SetXOb(object);
        if ((static_cast<unsigned short>(definition.Field(ObjDefinition::kFlagsOffset)) & kNoShadowFlags) == 0)
            made->CreateShadow();
        return made;
    }
    // Else the class registered under the chosen name (the shell's model);
    // a class not built yet is a plain display instance.
    ITavInstance* instance = nullptr;
    const ETypeInfo* type = ETypeInfo::Find(ETypeInfo::CalcKey(GetInstanceClassName(kind)));
    // The derivation check is what makes the static_cast below valid, since New returns an object
    // of whatever class holds that name.
    if (type && type->IsDerivedFrom(&ITavInstance::m_typeInfo))
        instance = static_cast<ITavInstance*>(type->New());
    if (!instance)
        instance = new ITavInstance();
    instance->SetXOb(object);
    if ((static_cast<unsigned short>(definition.Field(ObjDefinition::kFlagsOffset)) & kNoShadowFlags) == 0)
        instance->CreateShadow();
    return instance;
}

void EIObjectMan::AddObject(ITavInstance* instance, ERLevel* level)
{
    if (!instance)
        return;
    // Without a level the instance is still recorded in the set, but gets no callbacks and no
    // portal lights.
    m_instances.insert(instance);
    if (!level)
        return;
    ERLevel* house = m_pOwner ? m_pOwner->GetCurrentERLevel() : nullptr;
    // A skydome goes to the owner's current level even when another level was passed in; the
    // passed level serves only when the owner has none.
    if (instance->IsSkydome())
        (house ? house : level)->InsertSkydomeInstance(instance);
    else
        level->InsertInstance(instance, nullptr);
    instance->InsertSubModelsInHouse(level);
    cXObject* object = instance->GetXOb();
    if (!object)
        return;
    if (!object->IsVehicle())
    {
        instance->RegisterThisSideFn(KeyOf(object), ThisSide);
        instance->RegisterOtherSideFn(KeyOf(object), OtherSide);
    }
    // Vehicles skip the two side callbacks above but still get this one, so they can be hidden
    // like other objects.
    instance->RegisterHiddenFn(KeyOf(object), Hidden);
    if (!object->IsWindow())
        return;
    if (instance->GetPortalSize() == 0)
        instance->SetPortalSize(1);
    WorldLighting* lighting = level->GetWorldLighting();
    for (int side = 0; side < 2; ++side)
    {
        // The instance owns both lights: its destructor takes them out of the world lighting and
        // deletes them.
        auto* light = new EIPortalPointLight();
        light->SetPortal(instance, side != 0);
        instance->SetPortalLight(side, light);
        if (lighting)
            lighting->InsertLight(light);
    }
}

// Records the instance in the set only, without touching a level or registering callbacks. Adding
// one that is already there changes nothing.
void EIObjectMan::AttachObject(ITavInstance* instance)
{
    if (instance)
        m_instances.insert(instance);
}

void EIObjectMan::RemoveObject(ITavInstance* instance)
{
    m_instances.erase(instance);
}

void EIObjectMan::RemoveObjectsFromHouse(ERLevel* level)
{
    // Destroying an instance takes it out of the set: walk a copy.
    const std::vector<ITavInstance*> instances(m_instances.begin(), m_instances.end());
    for (ITavInstance* instance : instances)
    {
        // The level and the sub-models let go first, because the instance may no longer exist
        // after DestroyInstance.
        if (level)
            level->RemoveInstance(instance);
        instance->RemoveSubModelsFromHouse(level);
        if (cXObject* object = instance->GetXOb())
            object->DestroyInstance();
    }
    // Drops what is left, such as instances without an object, which the loop took out of the
    // level but did not destroy.
    m_instances.clear();
}

void EIObjectMan::GetObjects(TNodeList<ITavInstance*>& out) const
{
    for (ITavInstance* instance : m_instances)
        out.AddTail(instance);
}

void EIObjectMan::ReOrientHouse(bool)
{
    for (ITavInstance* instance : m_instances)
        if (!instance->GetIsPerson())
            instance->SetObjOrient();
}

// Persons, objects being killed, flagged definitions, objects without a selector and the placement
// object are left out. A registry with one person, one dying chair and two ordinary lamps gives 2;
// no registry gives 0.
void EIObjectMan::CountObjects(float& count) const
{
    count = 0.0f;
    ObjectModule* registry = ObjectModule::Get();
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
    {
        const ObjDefinition definition = object->GetDef();
        if (!definition.IsValid() || object->IsPerson() || (object->GetData(kFieldFlags) & kKilledBit) != 0)
            continue;
        if ((static_cast<unsigned short>(definition.Field(ObjDefinition::kFlagsOffset)) & kUncountedFlag) != 0)
            continue;
        if (!object->GetSelector() || object->GetGUID() == kPlacementGUID)
            continue;
        count += 1.0f;
    }
}

void EIObjectMan::ThisSide(unsigned int key, bool, short& room, short& group)
{
    const cXObject* object = ObjectOf(key);
    // The room is the low byte of the field, so 0x0103 reads as room 3. A key whose object is gone
    // answers room 0 and group 0.
    room = object ? static_cast<short>(object->GetData(kFieldRoom) & 0xFF) : 0;
    // The room number itself is the fallback group when GroupOfRoom finds no room.
    group = room;
    if (object)
        GroupOfRoom(object, room, group);
}

void EIObjectMan::OtherSide(unsigned int key, bool, short& room, short& group)
{
    // Only an object model in a wall knows the room behind it.
    room = -1;
    group = room;
    if (const cXObject* object = ObjectOf(key))
        GroupOfRoom(object, room, group);
}

// An object is hidden when it or a container around it has the field set, so a plate on a hidden
// table is hidden too. The walk tests at most 64 objects, the first one included.
bool EIObjectMan::Hidden(unsigned int key)
{
    // A chain of containers ends within the registry's objects; the bound
    // stops a damaged chain that loops.
    const cXObject* object = ObjectOf(key);
    for (int depth = 0; object && depth < 64; ++depth)
    {
        if (object->GetData(kHiddenField) != 0)
            return true;
        object = object->GetContainer();
    }
    return false;
}
