/*
 * Decides where an object may stand and carries it between being picked up and being put down. The
 * free functions make, destroy, test, shade and place objects; PlacementObject holds the one in
 * hand together with a grid object of matching footprint. Creating or grabbing fills object_ and
 * builds the grid, moves then alternate between the legality test and Place, and Drop, Destroy or
 * Reset ends the carrying. The legality test wants the object out of the world, so it is picked up
 * before each test and placed again afterwards. Reasons for a refusal travel through the shared
 * cXObject::gPlacementError.
 */
#include "interactors/build/Placement.h"

#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/BuildBuyServices.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/resource/ERLevel.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/house/ITavInstance.h"
#include "render/model/RaycastLastHit.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/PlacementServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/world/grid/FixedWorld.h"

#include <algorithm>
#include <cmath>

namespace InteractorModule
{

namespace
{

constexpr int kFieldAllowedHeights = 4;
constexpr int kFieldRotationStep = 23;
constexpr int kFieldSlotSize = 49;
constexpr unsigned short kDeletableFlag = 0x8;
constexpr unsigned int kGridPartMiscFlag = 0x80;
constexpr short kGridObjectEvent = 138;
constexpr float kWaterRayDistance = 100.0f;
// The build-mode kinds of the two staircases.
constexpr short kStaircaseKind = 13;

PlacementHost gDefaultPlacementHost;
// Not null at any time: SetPlacementHost turns null into the default host, so GetPlacementHost can
// dereference it unchecked.
PlacementHost* gPlacementHost = &gDefaultPlacementHost;

ObjectModule* Registry()
{
    return ObjectModule::Get();
}

// A point moved to the centre of its tile.
FTilePt TileCentre(FTilePt p)
{
    p.CenterOnTile();
    return p;
}

// The world point over a lot-grid point: world x runs along the grid's
// second coordinate.
EVec3 WorldPointOf(const FTilePt& p)
{
    // Sixteen grid units make one tile, so the grid point x 40, y 24 becomes world x 1.5, y 2.5.
    return EVec3(static_cast<float>(p.y) / 16.0f, static_cast<float>(p.x) / 16.0f, 0.0f);
}

// Only the low three bits of the direction count, so 8 means 0. The limit of eight turns ends the
// loop for an object whose turns skip the wanted direction.
void TurnTowards(cXObject* object, int direction)
{
    for (int i = 0; i < 8 && object->GetDirection() != (direction & 7); ++i)
        object->Turn(1);
}

// The objects stacked on slot 0, from the first one up.
template <class Fn>
void ForSlotZeroChain(cXObject* object, Fn&& fn)
{
    // The next object is read from held after fn returns, so fn must leave held alive and in its
    // place. A null object gives an empty chain.
    for (cXObject* held = object ? object->GetContainedObject(0) : nullptr; held; held = held->GetContainedObject(0))
        fn(held);
}

void Mark(cXObject* object, bool valid)
{
    if (ITavInstance* instance = object->GetITavInstance())
        instance->SetObjOrient();
    object->SetPlacementError(!valid);
}

} // namespace

// Casts a ray down from the point and looks at the shader it hits. Without a house level or a hit
// the answer is no water.
bool PlacementHost::IsWaterBelow(const EVec3& worldPoint)
{
    ERLevel* level = GetLevelSceneHooks().GetHouseLevel();
    if (!level)
        return false;
    RaycastLastHit hit;
    float height = 0.0f;
    return level->FindOuterLotIntersectionDown(worldPoint, kWaterRayDistance, height, &hit, false) &&
           IsWaterShader(hit.m_shaderId);
}

PlacementHost& GetPlacementHost()
{
    return *gPlacementHost;
}

void SetPlacementHost(PlacementHost* host)
{
    gPlacementHost = host ? host : &gDefaultPlacementHost;
}

// Remembers the earlier flag instead of assuming false, so a scope opened inside another does not
// clear the flag while the outer one still runs.
HandlingPlacementObject::HandlingPlacementObject() : was_(Globs::s_handlingPlacementObject)
{
    Globs::s_handlingPlacementObject = true;
}

HandlingPlacementObject::~HandlingPlacementObject()
{
    Globs::s_handlingPlacementObject = was_;
}

// The object is made from the master selector and starts out of the world; an id of 0 means that
// none was made.
cXObject* CreateObjectFromSelector(ObjSelector* selector)
{
    ObjectModule* registry = Registry();
    if (!selector || !registry)
        return nullptr;
    const short id = registry->MakeNewOutOfWorldObject(selector->GetMasterSelector(), nullptr);
    return id != 0 ? registry->GetXObjectFromID(id) : nullptr;
}

cXObject* CreateObjectFromInventory(Neighbor* person, InventoryItems* inventory, short index)
{
    InventoryItem* item = inventory ? inventory->GetItem(index) : nullptr;
    return item ? item->MakeObject(person, index) : nullptr;
}

cXObject* CreateObjectFromGUID(unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
    return selector ? CreateObjectFromSelector(selector) : nullptr;
}

// Needs the deletable flag or the setting that makes all objects moveable, and then nothing may
// rest on slot 0. For a multi-tile object the slot of each part is checked, so a single item on
// one end of a table keeps the whole table. A dynamic group passes without that check.
bool CanObjectBeDestroyed(cXObject* object)
{
    if (!object)
        return false;
    const bool deletable = (object->GetData(kFieldUserFlags) & kDeletableFlag) != 0;
    if (!deletable && !GetPlacementServices().GetEnableAllObjectsMoveable())
        return false;
    if (!object->IsReallyMultiTile())
        return object->GetContainedObject(0) == nullptr;
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (!group || group->IsDynamic())
        return true;
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        if (part->GetContainedObject(0))
            return false;
    return true;
}

bool DestroyObject(cXObject* object)
{
    ObjectModule* registry = Registry();
    if (!object || !registry)
        return false;
    InteractorManager* manager = InteractorManager::Instance();
    // While a place tool is active, the object may be destroyed whatever its flags or contents,
    // which lets a session be cancelled for an object that the ordinary rule would keep.
    const InteractorType tool = manager && manager->IsInitialized() ? manager->GetPlayerInteractorType(0) : -1;
    const bool waived = tool == kPlaceManipulator || tool == kHutPlaceManipulator;
    if (!waived && !CanObjectBeDestroyed(object))
        return false;
    registry->KillObject(object->GetID());
    // Lot data is computed after the kill so that it no longer counts the object.
    GetObjectWorldServices().ComputeAndStoreLotData();
    if (ObjectFolder* folder = GetObjectFolder())
        folder->FreeUnusedData();
    return true;
}

cXObject* GetObjectFromInt16(short id)
{
    ObjectModule* registry = Registry();
    return registry ? registry->GetXObjectFromID(id) : nullptr;
}

cXObject* GetLeadObjectImpl(cXObject* object)
{
    return object ? object->GetLeadObject() : nullptr;
}

bool IsObjectInRange(cXObject* object)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!object || !world)
        return false;
    const FTilePt at = object->GetLocation();
    // The shift rounds down where a division would round towards zero: -1 becomes tile -1 and is
    // refused, while -1 / 16 would give tile 0.
    const int x = at.x >> 4;
    const int y = at.y >> 4;
    return x >= 0 && x <= world->GetWidth() - 1 && y >= 0 && y <= world->GetHeight() - 1;
}

// Moves the caller's point to the centre of its tile, even when the answer is no. The stricter
// user rules are asked only after the general ones have passed.
bool CoreIsLegalToPlace(cXObject* object, FTilePt& point, int level, bool user)
{
    if (!object)
        return false;
    point.CenterOnTile();
    if (!object->CanPlace(point, level, nullptr, 0))
        return false;
    return !user || object->UserCanPlace(point, level, nullptr, 0);
}

// The test is made on the lead object, so any part of the group may be passed in.
bool IsLegalToPlaceMultiTileAtLocation(cXObject* object, FTilePt& point, int level, bool user)
{
    return CoreIsLegalToPlace(GetLeadObjectImpl(object), point, level, user);
}

// Tries the tile itself first, then the slots of the objects standing on it. The first slot that
// fits wins and is reported through data; with autoRotate the object is also turned here, so a
// successful test can change its direction.
bool IsLegalToPlaceSingleTileAtLocation(cXObject* object, FTilePt& point, int level, bool user, PlacementData* data)
{
    if (CoreIsLegalToPlace(object, point, level, user))
        return true;
    // Slots are a remedy only for a taken tile; another refusal, such as one by the tile itself,
    // is final. The error read here was left by the test just above.
    if (!object || cXObject::gPlacementError != kErrTileTaken || object->IsMultiTile())
        return false;
    // The slot tests below can overwrite the global error, so the first reason is kept and put
    // back if no slot fits.
    const int kept = cXObject::gPlacementError;
    const unsigned int heights = static_cast<unsigned short>(object->GetData(kFieldAllowedHeights));
    ObjectIterator it;
    it.init(CTilePt(point, level), 0);
    for (; *it; ++it)
    {
        cXObject* container = *it;
        for (int s = 0; s < container->GetObjectSlotCount(); ++s)
        {
            const ObjectSlot* slot = container->GetObjectSlot(s);
            // The object's size must not exceed the slot's value, and the slot's height must be
            // among the heights in the object's mask.
            if (!slot || object->GetData(kFieldSlotSize) > slot->value)
                continue;
            if ((ObjectSlot::GetHeightMask(slot->GetHeight()) & heights) == 0)
                continue;
            if (!object->UserCanPlace(point, level, container, s))
                continue;
            if (data)
            {
                data->containerId = container->GetID();
                data->slotIndex = static_cast<short>(s);
                data->onSlot = true;
            }
            int facing = container->GetDirection();
            if (container->IsReallyMultiTile())
            {
                // The first quarter turn from the table's own facing whose
                // neighbouring tile is free; the table's facing when none is.
                int free = -1;
                // Directions go round in eighths, so adding 2 is a quarter turn and the mask wraps
                // 6 to 0. A container facing 4 is tried at 4, 6, 0 and 2.
                for (int i = 0, d = facing; i < 4 && free < 0; ++i, d = (d + 2) & 7)
                {
                    FTilePt next = container->GetLocation();
                    next += FTilePt(d);
                    if (!cXObject::GetObstacleAtLocation(next, level, false))
                        free = d;
                }
                facing = free >= 0 ? free : facing;
            }
            else
                facing = (facing + slot->direction) % 8;
            // Turns are counted in the object's own rotation step. For a facing of 6, an object at
            // 2 with a step of 2 gets (6 - 2) / 2 = 2 turns. A step of 0 means no turn, which also
            // avoids dividing by zero.
            const int step = object->GetData(kFieldRotationStep);
            if (data && data->autoRotate && step != 0)
                object->Turn((facing - object->GetDirection()) / step);
            return true;
        }
    }
    cXObject::gPlacementError = kept;
    // An object whose mask holds no height other than that of height 4 gets the more specific
    // error in place of the taken tile.
    if (heights != 0 && (heights & ~ObjectSlot::GetHeightMask(4)) == 0)
        cXObject::gPlacementError = kErrOnlyHeightFour;
    return false;
}

// Refuses an object that is still in the world, so callers pick it up first. Without user only the
// basic placement test counts; the vehicle and water rules below apply to the player's placements.
bool IsLegalToPlaceAtLocation(cXObject* object, FTilePt& point, int level, bool user, PlacementData* data)
{
    if (!object || object->IsInWorld())
        return false;
    bool legal = false;
    if (object->IsMultiTile())
        legal = (object->GetGUID() != kGroundFloorOnlyGUID || level == 1) &&
                IsLegalToPlaceMultiTileAtLocation(object, point, level, user);
    else
        legal = IsLegalToPlaceSingleTileAtLocation(object, point, level, user, data);
    if (!legal || !user)
        return legal;
    // A vehicle is accepted only on level 1 and with a room field of 0.
    if (object->IsVehicle() && (object->GetData(kFieldRoom) != 0 || level != 1))
        return false;
    const unsigned int guid = object->GetGUID();
    if (object->IsShell() ||
        std::find(std::begin(kNoWaterTestGUIDs), std::end(kNoWaterTestGUIDs), guid) != std::end(kNoWaterTestGUIDs))
        return true;
    // The placement test has centred the point by now, so the ray falls through the middle of the
    // tile. One kind of object needs water there; the others that reach this line must not have
    // it.
    const bool water = GetPlacementHost().IsWaterBelow(WorldPointOf(point));
    return guid == kWaterOnlyGUID ? water : !water;
}

// Puts the object down for good at the place where it now stands. On failure it stays picked up,
// and the caller has to place it again or destroy it. The slot found by the test is kept in a
// local copy, so the caller's data is not changed.
bool FinalUserPlaceObject(cXObject* object, PlacementData* data)
{
    if (!object)
        return false;
    // Location and range are taken before the pickup, while the object still has its place in the
    // world.
    const FTilePt kept = object->GetLocation();
    const bool inRange = IsObjectInRange(object);
    if (object->IsInWorld())
    {
        HandlingPlacementObject handling;
        object->Pickup();
    }
    FTilePt point = TileCentre(kept);
    PlacementData local = data ? *data : PlacementData{};
    const int level = object->GetLevel();
    if (!IsLegalToPlaceAtLocation(object, point, level, true, &local) || !inRange)
        return false;
    cXObject* container = local.onSlot ? GetObjectFromInt16(local.containerId) : nullptr;
    object->UserPlace(point, level, container, local.onSlot ? local.slotIndex : 0);
    ShadeModelToShowValidState(object, true);
    UpdateAllObjectsInWorldAfterFirstPickupOrFinalPlace(object);
    return true;
}

void UpdateAllObjectsInWorldAfterFirstPickupOrFinalPlace(cXObject* object)
{
    if (!object)
        return;
    // The lots keep no lighting of their own yet: only the house is
    // recalculated, for what changes its rooms' light.
    if (object->IsPortal() || object->GetData(kFieldLightSource) == 1)
        GetObjectWorldServices().ReCalcHouse();
}

// An object in the world is lifted for the turn and put back only if it still fits on that tile;
// otherwise it is left out of the world. It goes back without a container, so one that stood in a
// slot is not returned to it here.
void SetDirection(int direction, cXObject* object)
{
    if (!object || object->GetDirection() == direction)
        return;
    const FTilePt at = object->GetLocation();
    const int level = object->GetLevel();
    const bool wasIn = object->IsInWorld();
    if (wasIn)
        object->Pickup();
    TurnTowards(object, direction);
    if (wasIn && object->CanPlace(at, level, nullptr, 0))
        object->Place(at, level, nullptr, 0);
}

void GetObjectInstancesList(cXObject* object, std::vector<ITavInstance*>& out)
{
    out.clear();
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (group && group->IsReallyMultiTile() && !group->IsDynamic())
    {
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            ITavInstance* instance = part->GetITavInstance();
            // Parts can share one instance, so duplicates are dropped and each instance is handled
            // once.
            if (instance && std::find(out.begin(), out.end(), instance) == out.end())
                out.push_back(instance);
        }
        return;
    }
    if (object && object->GetITavInstance())
        out.push_back(object->GetITavInstance());
}

// Sets or clears the placement error on the object and on what it carries. When the instance is
// part of a multi-tile model, the owners of all the group's instances are marked instead and the
// slots are not walked. An object without an instance is left as it is.
void ShadeModelToShowValidState(cXObject* object, bool valid)
{
    ITavInstance* instance = object ? object->GetITavInstance() : nullptr;
    if (!instance)
        return;
    if (instance->IsMultiTilePart())
    {
        std::vector<ITavInstance*> instances;
        GetObjectInstancesList(object, instances);
        for (ITavInstance* each : instances)
        {
            each->SetObjOrient();
            if (cXObject* owner = each->GetXOb())
                owner->SetPlacementError(!valid);
        }
        return;
    }
    object->SetPlacementError(!valid);
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (!group || !group->IsReallyMultiTile())
        ForSlotZeroChain(object, [valid](cXObject* held) { Mark(held, valid); });
    else if (!group->IsDynamic())
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            ForSlotZeroChain(part, [valid](cXObject* held) { Mark(held, valid); });
}

// Gives the height difference between the object and its parts on level 1. Parts on other levels
// are skipped, because a staircase's upper end would otherwise count as a slope. A single-tile
// object gives 0.
float ComputeZSpanOnFirstLevel(cXObject* object)
{
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (!group || !group->IsReallyMultiTile())
        return 0.0f;
    float low = object->GetElevation();
    float high = low;
    for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
    {
        if (part->GetLevel() != 1)
            continue;
        low = std::min(low, part->GetElevation());
        high = std::max(high, part->GetElevation());
    }
    return high - low;
}

bool PlacementObject::CanCreateNewPlacementObject() const
{
    // A fire value of exactly 1 still passes. This is looser than the limit for a follow-on copy:
    // at 0.99 a fresh object can be made, but the place tool offers no further one.
    return !object_ && GetPlacementHost().GetCompositeFireValue() <= 1.0f;
}

bool PlacementObject::CreateNewPlacementObjectFromGuid(unsigned int guid, int colour, bool withGrid)
{
    if (!CanCreateNewPlacementObject())
        return false;
    ShowHiddenObjects();
    object_ = CreateObjectFromGUID(guid);
    return CreateNewPlacementObject(colour, withGrid);
}

bool PlacementObject::CreateNewPlacementObjectFromFamilyInventory(short index, int colour, bool withGrid)
{
    if (!CanCreateNewPlacementObject())
        return false;
    ShowHiddenObjects();
    ObjectModule* registry = Registry();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    cXPerson* person = selected ? selected->AsPerson() : nullptr;
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    // Each link to the selected person may be missing; the record is then null and is passed on as
    // such.
    object_ = CreateObjectFromInventory(record, GetBuildBuyServices().GetInventoryFromCurrentFamily(), index);
    return CreateNewPlacementObject(colour, withGrid);
}

// Finishes both ways of creating. A failed creation left object_ null, so it ends here with the
// hand still empty.
bool PlacementObject::CreateNewPlacementObject(int colour, bool withGrid)
{
    if (!object_)
        return false;
    SetObjectColor(object_, colour);
    if (withGrid)
        CreateGridObject(object_->GetLocation(), object_);
    drawOverridePos_ = object_->GetLocation();
    return true;
}

bool PlacementObject::GrabExistingObjectInstanceFromId(short id)
{
    ShowHiddenObjects();
    // Taking hold of any part takes the whole group, since the lead object is what goes into the
    // hand.
    cXObject* lead = GetLeadObjectImpl(GetObjectFromInt16(id));
    if (!lead || !lead->UserCanPickup())
        return false;
    object_ = lead;
    // Must be saved before CreateGridObject, which picks the object up; Reset relies on these
    // values to return it.
    originalPos_ = lead->GetLocation();
    originalDir_ = lead->GetDirection();
    originalLevel_ = lead->GetLevel();
    CreateGridObject(originalPos_, lead);
    UpdateAllObjectsInWorldAfterFirstPickupOrFinalPlace(lead);
    return true;
}

void PlacementObject::SetObjectColor(cXObject* object, int colour)
{
    if (!object)
        return;
    // The colour is cut to one byte, so 257 becomes 1. Multi-tile parts hold their own colour and
    // are set one by one.
    object->SetColorIndex(static_cast<unsigned char>(colour));
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (group && group->IsReallyMultiTile())
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            part->SetColorIndex(static_cast<unsigned char>(colour));
}

// Builds one grid tile for each part of the object and lifts the object through UserPickup. If the
// registry, the tile's selector or the object is missing, it returns before the lift.
void PlacementObject::CreateGridObject(const FTilePt& at, cXObject* object)
{
    (void)at;
    BluePrintGrid::SetObjectInHand(object);
    ObjectModule* registry = Registry();
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* tile = folder ? folder->GetSelectorByGUID(static_cast<int>(kGridTileGUID)) : nullptr;
    if (!registry || !tile || !object)
        return;
    auto makeTile = [&](cXMTObject* lead) -> cXMTObject* {
        auto* made = dynamic_cast<cXMTObject*>(registry->ConstructObject(tile, lead));
        if (!made)
            return nullptr;
        registry->AddObject(made, 0);
        made->Initialize();
        return made;
    };
    auto* group = dynamic_cast<cXMTObject*>(object);
    if (group && group->IsReallyMultiTile())
    {
        cXMTObject* first = nullptr;
        std::vector<cXMTObject*> tiles;
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            // The first tile is made with a null lead and becomes the lead of the rest. Copying
            // each part's offsets gives the grid the same footprint as the object.
            cXMTObject* made = makeTile(first);
            if (!made)
                continue;
            if (!first)
                first = made;
            made->SetMultiTileOffset(part->GetOffsetX(), part->GetOffsetY(), part->GetOffsetLevel());
            tiles.push_back(made);
        }
        gridObject_ = first;
        group->GetFirstMultiTileObject()->UserPickup(false);
    }
    else
    {
        gridObject_ = makeTile(nullptr);
        object->UserPickup(false);
        if (gridObject_)
            gridObject_->SetMultiTileOffset(0, 0, 0);
    }
    if (!gridObject_)
        return;
    for (cXMTObject* part = gridObject_; part; part = part->GetNextMultiTileObject())
    {
        part->Reset(true);
        part->SetLevel(object->GetLevel());
        part->SetMiscFlag(kGridPartMiscFlag, true);
    }
    GlobalDispatch(kGridObjectEvent, gridObject_->GetID());
}

// The blueprint grid is told that the hand is empty even when there was no grid object to kill.
void PlacementObject::DestroyGridObject()
{
    BluePrintGrid::SetObjectInHand(nullptr);
    if (gridObject_)
        if (ObjectModule* registry = Registry())
            registry->KillObject(gridObject_->GetID());
    gridObject_ = nullptr;
}

// Can be called repeatedly, since both lifts are skipped for what is already out of the world.
// Lifting a shell first turns off interactions with the objects indoors.
void PlacementObject::Pickup()
{
    if (object_ && object_->IsInWorld())
    {
        if (object_->IsShell())
            HideIndoorObjects();
        HandlingPlacementObject handling;
        object_->Pickup();
    }
    if (gridObject_ && gridObject_->IsInWorld())
        gridObject_->Pickup();
}

bool PlacementObject::IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData& data)
{
    if (!object_)
        return false;
    // The free function of the same name refuses an object in the world, so the hand is lifted
    // first. It stays lifted afterwards, whatever the answer; a call to Place shows it again.
    Pickup();
    const bool legal = InteractorModule::IsLegalToPlaceAtLocation(object_, tile, object_->GetLevel(), true, &data);
    SetShaderToValidState(legal);
    return legal;
}

void PlacementObject::Place(const FTilePt& tile, const PlacementData& data)
{
    if (!object_)
        return;
    const int level = object_->GetLevel();
    // With a grid, the grid's own test decides, not the object's, so the object can be shown on a
    // tile where it may not finally stand. On an early return both stay as they were.
    if (gridObject_)
    {
        if (!canMove_ || !gridObject_->CanPlace(tile, gridObject_->GetLevel(), nullptr, 0))
            return;
    }
    else if (!object_->CanPlace(tile, level, nullptr, 0))
        return;
    {
        HandlingPlacementObject handling;
        cXObject* container = data.onSlot ? GetObjectFromInt16(data.containerId) : nullptr;
        object_->Place(tile, level, container, data.onSlot ? data.slotIndex : 0);
    }
    if (gridObject_)
        gridObject_->Place(tile, gridObject_->GetLevel(), nullptr, 0);
}

bool PlacementObject::Drop(PlacementData* data)
{
    ShowHiddenObjects();
    // The slope is measured after the placement, because the elevations depend on where the parts
    // stand. An object that fails this last test has been put down but remains in object_, and
    // Drop still answers false.
    if (object_ && FinalUserPlaceObject(object_, data) && IsObjectHorizontal())
    {
        // A staircase cuts the floors above it.
        const short kind = object_->GetDefField(ObjDefinition::kBuildModeTypeOffset);
        if (kind == kStaircaseKind || kind == kStaircaseKind + 1)
            EIFloor::m_bRebuildFloors = true;
        // The object now belongs to the world; forgetting it here keeps a later Destroy from
        // removing it and frees the hand for the next one.
        object_ = nullptr;
        DestroyGridObject();
        ClearDrawOverride();
        return true;
    }
    GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
    return false;
}

bool PlacementObject::Destroy()
{
    ShowHiddenObjects();
    bool destroyed = false;
    if (object_)
    {
        HandlingPlacementObject handling;
        destroyed = DestroyObject(object_);
        object_ = nullptr;
        ClearDrawOverride();
    }
    DestroyGridObject();
    return destroyed;
}

void PlacementObject::Reset()
{
    ShowHiddenObjects();
    // Direction and location need object_, and the shading done on the way uses the grid, so both
    // are cleared only afterwards.
    ResetDirection();
    ResetLocation();
    DestroyGridObject();
    object_ = nullptr;
    ClearDrawOverride();
}

void PlacementObject::SetDirection(int direction)
{
    HandlingPlacementObject handling;
    InteractorModule::SetDirection(direction, object_);
}

void PlacementObject::ResetLocation()
{
    if (!object_)
        return;
    FTilePt at = originalPos_;
    PlacementData data;
    // The test is run for the slot it writes into data: an object that came off a table can go
    // back onto a fitting slot. Its verdict is not used, as the object is returned to its original
    // tile either way.
    const bool legal = IsLegalToPlaceAtLocation(at, data);
    Pickup();
    {
        HandlingPlacementObject handling;
        cXObject* container = data.onSlot ? GetObjectFromInt16(data.containerId) : nullptr;
        object_->Place(originalPos_, originalLevel_, container, data.onSlot ? data.slotIndex : 0);
    }
    (void)legal;
    UpdateAllObjectsInWorldAfterFirstPickupOrFinalPlace(object_);
    SetShaderToValidState(true);
}

void PlacementObject::Rotate(RotateDirection direction)
{
    if (!object_)
        return;
    // A quarter turn is two steps of direction, wrapped by the lines below: 6 + 2 = 8 becomes 0,
    // and 0 - 2 = -2 becomes 6.
    int target = object_->GetDirection() + (direction == kRotateCounterClockwise ? -2 : 2);
    if (target < 0)
        target = 6;
    else if (target > 6)
        target = 0;
    if (object_->GetDirection() == target)
        return;
    const FTilePt at = object_->GetLocation();
    {
        HandlingPlacementObject handling;
        if (object_->IsInWorld())
            object_->Pickup();
        if (gridObject_ && gridObject_->IsInWorld())
            gridObject_->Pickup();
        // Object and grid turn together so that their footprints keep matching.
        for (int i = 0; i < 8 && object_->GetDirection() != target; ++i)
        {
            object_->Turn(1);
            if (gridObject_)
                gridObject_->Turn(1);
        }
    }
    FTilePt point = at;
    PlacementData data;
    // A legal spot takes the object directly, with its slot if one was found. Otherwise Place
    // tries to show it on the old tile, where the grid's test decides.
    if (InteractorModule::IsLegalToPlaceAtLocation(object_, point, object_->GetLevel(), true, &data))
    {
        HandlingPlacementObject handling;
        cXObject* container = data.onSlot ? GetObjectFromInt16(data.containerId) : nullptr;
        object_->Place(point, object_->GetLevel(), container, data.onSlot ? data.slotIndex : 0);
    }
    else
        Place(at, data);
    // The legal branch above places the object alone, so the grid follows here; Place has already
    // handled it if it succeeded.
    if (gridObject_ && !gridObject_->IsInWorld() && gridObject_->CanPlace(at, gridObject_->GetLevel(), nullptr, 0))
        gridObject_->Place(at, gridObject_->GetLevel(), nullptr, 0);
    if (ITavInstance* instance = object_->GetITavInstance())
        instance->SetObjOrient();
}

bool PlacementObject::IsObjectHorizontal() const
{
    // Parts at elevations 0.0 and 0.3 span 0.3 and count as sloping; below 0.1 the object is
    // level. An empty hand counts as level.
    return !object_ || ComputeZSpanOnFirstLevel(object_) < 0.1f;
}

void PlacementObject::ValidateCoplanarity()
{
    if (!IsObjectHorizontal())
        ForceShaderToValidState(false);
}

// Paints the whole grid in one state, unlike SetShaderToValidState, which can judge a multi-tile
// object's tiles separately.
void PlacementObject::ForceShaderToValidState(bool valid)
{
    ShadeModelToShowValidState(object_, valid);
    for (cXMTObject* part = gridObject_; part; part = part->GetNextMultiTileObject())
        part->SetHilite(valid ? kGridValid : kGridInvalid);
}

void PlacementObject::SetShaderToValidState(bool valid)
{
    ShadeModelToShowValidState(object_, valid);
    if (!object_ || !gridObject_)
        return;
    const cFixedWorld* world = GetFixedWorld();
    for (cXMTObject* part = gridObject_; part; part = part->GetNextMultiTileObject())
    {
        // A valid or single-tile object gets one state throughout. For a refused multi-tile object
        // each tile is judged alone, so the player sees which part is over unbuildable ground.
        if (valid || !object_->IsReallyMultiTile())
        {
            part->SetHilite(valid ? kGridValid : kGridInvalid);
            continue;
        }
        const FTilePt at = object_->GetLocation();
        // The part's offset is added in whole tiles: an object at x 40 is on tile 2, and a part
        // with offset 1 is tested on tile 3.
        const CTilePt tile((at.x >> 4) + part->GetOffsetX(), (at.y >> 4) + part->GetOffsetY(),
                           object_->GetLevel() + part->GetOffsetLevel());
        const bool buildable = world && !world->OutOfBounds(tile) && world->IsBuildable(tile);
        part->SetHilite(buildable ? kGridValid : kGridInvalid);
    }
}

void PlacementObject::HideIndoorObjects()
{
    hiddenObjects_.clear();
    ObjectModule* registry = Registry();
    if (!registry)
        return;
    for (cXObject* each = registry->GetFirstXObject(); each; each = each->GetNextObject())
    {
        // A room of 0 leaves an object out, and so does being the one in hand. The list keeps bare
        // pointers, so the objects in it must stay alive until ShowHiddenObjects has run.
        if (each == object_ || each->GetData(kFieldRoom) == 0)
            continue;
        each->SetData(kFieldNoInteractions, 1);
        hiddenObjects_.push_back(each);
    }
}

void PlacementObject::ShowHiddenObjects()
{
    // Runs at the start of each new carry and of each way to end one; with an empty list it does
    // nothing.
    for (cXObject* each : hiddenObjects_)
        each->SetData(kFieldNoInteractions, 0);
    hiddenObjects_.clear();
}

bool PlacementObject::CanObjectBeDestroyed() const
{
    return object_ && InteractorModule::CanObjectBeDestroyed(object_);
}

EVec3 PlacementObject::GetObjectInHandPos() const
{
    return object_ ? object_->GetLocationVecWorldOrder() : EVec3();
}

} // namespace InteractorModule
