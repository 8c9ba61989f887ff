// The burn primitive: sets fire to the stack object, to what stands in front
// of it, or to an empty tile.
#include "foundation/math/EBound.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <limits>

namespace
{

// Decides whether something may burn and starts the fires. TryBurn finds the tile, checks walls,
// scans what stands there and compares the world's count with the limit before it changes
// anything. An empty tile gets a fire directly, while an object, each part of a multi-tile group
// or a person goes through StartFireAtObjectLoc, which refuses a tile already burning. The count
// is taken once, so a group's parts are added to it before the first one is lit.
constexpr short kErrFireNotLoaded = 68;
// Byte 0 of the operands: the tile in front of the stack object.
constexpr int kTargetInFront = 1;
// Byte 1: burn even an occupied or protected object.
constexpr int kBurnAnyway = 0x1;

bool IsFire(const cXObject* object)
{
    return object && object->GetGUID() == Fire::kFireGUID;
}

// The low four bits are the place inside the tile: {5, 31} becomes {8, 24}.
FTilePt TileCentre(const FTilePt& at)
{
    return FTilePt{(at.x & ~15) | 8, (at.y & ~15) | 8};
}

// Every object standing on the tile at the level, from the tile's root up.
template <typename Visit>
void ForEachOnTile(const CTilePt& tile, Visit visit)
{
    // The sibling chain may hold objects of other levels, hence the filter. The guard ends the
    // walk if the chain never does.
    const FTilePt at = tile.ToFTilePt();
    cXObject* object = cXObject::GetRootObject(at, tile.GetLevel());
    for (int guard = 0; object && guard < 0x4000; ++guard, object = object->GetNextObjectSibling())
        if (object->GetLevel() == tile.GetLevel())
            visit(object);
}

bool TileHasDoor(const CTilePt& tile)
{
    bool door = false;
    ForEachOnTile(tile, [&door](cXObject* at) { door = door || at->IsDoor(); });
    return door;
}

EBound3 WorldBounds()
{
    const ObjectModule* registry = ObjectModule::Get();
    const float columns = registry ? static_cast<float>(registry->GetTileColumns()) : 0.0f;
    const float rows = registry ? static_cast<float>(registry->GetTileRows()) : 0.0f;
    // Height is left unbounded, so the area covers the whole map in x and y. Without a registry it
    // shrinks to nothing.
    constexpr float kHigh = std::numeric_limits<float>::max();
    return EBound3(EVec3(0.0f, 0.0f, -kHigh), EVec3(columns, rows, kHigh));
}

} // namespace

int CountWorldFires(const EBound3& area)
{
    const ObjectModule* registry = ObjectModule::Get();
    int count = 0;
    for (cXObject* at = registry ? registry->GetFirstXObject() : nullptr; at; at = at->GetNextObject())
    {
        // A burning person counts as one fire, as a fire object does.
        if (!IsFire(at) && !(at->IsPersonObject() && at->IsBurning()))
            continue;
        const FTilePt loc = at->GetLocation();
        const EVec3 tile(static_cast<float>(loc.x >> 4), static_cast<float>(loc.y >> 4), 0.0f);
        if (area.Overlap2D(tile))
            ++count;
    }
    return count;
}

int StartFireAtObjectLoc(cXObject* object, ObjSelector* fireKind)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!object || !fireKind || !registry)
        return 0;
    const CTilePt tile = object->GetCTilePt();
    bool burning = false;
    ForEachOnTile(tile, [&burning](cXObject* at) { burning = burning || IsFire(at); });
    if (burning)
        return 0;
    const short id = registry->MakeNewOutOfWorldObject(fireKind, nullptr);
    cXObject* fire = id != 0 ? cXObject::GetObjectFromID(id) : nullptr;
    if (!fire)
        return 0;
    const FTilePt centre = TileCentre(object->GetLocation());
    if (!fire->CanPlace(centre, tile.GetLevel(), nullptr, 0))
    {
        // A fire that fits nowhere would stay behind outside the world, so it is removed.
        registry->KillObject(id);
        return 0;
    }
    fire->Place(centre, tile.GetLevel(), nullptr, 0);
    return 1;
}

int cXObject::TryBurn(StackElem*, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& param = params ? *params : kZeros;
    cXObject* stack = GetStackObject();
    if (!stack)
        return RaiseTreeError(kErrNoStackObjectData);
    if (!stack->IsInWorld())
        return kPrimFalse;

    const int facing = stack->GetDirection() & 7;
    FTilePt at = stack->GetLocation();
    if (param.bytes[0] == kTargetInFront)
        at = FTilePt{at.x + 16 * sXDirTable[facing], at.y + 16 * sYDirTable[facing]};
    const CTilePt tile(at, stack->GetLevel());
    WorldGrid& world = GetWorldGrid();
    if (world.OutOfBounds(tile))
        return kPrimFalse;

    if (param.bytes[0] == kTargetInFront)
    {
        // Fire does not pass through a wall, only through a door in it.
        const TileWalls walls = world.GetWall(tile);
        // Halving turns the eight facings into quarter turns. The side tested is the one of the
        // target tile that faces back: facing 4 turns south by two quarters.
        const unsigned int facingBack = TileWalls::RotateSegment(kWallSouth, facing / 2);
        if (walls.HasWall(facingBack) && !TileHasDoor(tile) && !TileHasDoor(stack->GetCTilePt()))
            return kPrimFalse;
        if (walls.HasDiagonal())
            return kPrimFalse;
    }

    bool refused = false;
    cXObject* target = nullptr;
    // One fireproof object or one fire protects the whole tile. Among several burnable objects the
    // last one visited becomes the target.
    ForEachOnTile(tile, [&](cXObject* object) {
        if (object->IsFireproof() || IsFire(object))
            refused = true;
        else if (object->CanBurn())
            target = object;
    });
    if (refused)
        return kPrimFalse;
    const int fires = CountWorldFires(WorldBounds());
    if (fires >= Fire::kMaxFires)
        return kPrimFalse;

    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* fireKind = folder ? folder->GetSelectorByGUID(static_cast<int>(Fire::kFireGUID)) : nullptr;
    // On a bare tile the fire keeps the stack object's offset inside the tile instead of moving to
    // the centre. This branch is also the one that reports a kind that is not loaded.
    if (!target)
    {
        if (!fireKind || !fireKind->IsPreloaded())
            return RaiseTreeError(kErrFireNotLoaded);
        ObjectModule* registry = ObjectModule::Get();
        const short id = registry ? registry->MakeNewOutOfWorldObject(fireKind, nullptr) : 0;
        cXObject* fire = id != 0 ? GetObjectFromID(id) : nullptr;
        if (!fire)
            return kPrimFalse;
        if (!fire->CanPlace(at, tile.GetLevel(), nullptr, 0))
        {
            registry->KillObject(id);
            return kPrimFalse;
        }
        fire->Place(at, tile.GetLevel(), nullptr, 0);
        return kPrimTrue;
    }

    if (!target->CanBurn())
        return kPrimFalse;
    // The override bit skips both the occupancy and the in-use test.
    if ((param.bytes[1] & kBurnAnyway) == 0 && (target->IsOccupied() || target->GetData(kFieldInUse) >= 1))
        return kPrimFalse;
    if (target->IsReallyMultiTile())
    {
        auto* group = dynamic_cast<cXMTObject*>(target);
        if (!group || group->IsDynamic())
            return kPrimFalse;
        int parts = 0;
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            ++parts;
        // The group burns whole or not at all as far as the limit goes: 27 fires and 3 parts make
        // 30 and pass, 28 and 3 do not.
        if (fires + parts > Fire::kMaxFires)
            return kPrimFalse;
        bool started = false;
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            started = StartFireAtObjectLoc(part, fireKind) == 1 || started;
        return started ? kPrimTrue : kPrimFalse;
    }
    if (target->IsPersonObject())
    {
        // The clean-up would dress the person again; it keeps what it wore.
        const int outfit = target->GetAnimatorLastCostume();
        target->Cleanup(nullptr);
        target->SetAnimatorLastCostume(outfit);
        // The person is put back at the same tile centre where the fire will be placed.
        target->Place(TileCentre(target->GetLocation()), target->GetLevel(), nullptr, 0);
        target->ForceLocation();
    }
    // The helper's 1 or 0 becomes the primitive's answer.
    return StartFireAtObjectLoc(target, fireKind);
}
