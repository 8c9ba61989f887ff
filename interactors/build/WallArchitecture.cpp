/*
 * Decides whether a wall segment may go on a tile, and names the object that stops it. The world's
 * own rules come first, then the objects on the tile, then those across the edge. An object's wish
 * for an open side is stored relative to its own facing, so the segment is turned into the
 * object's frame before the bits are compared.
 */
#include "interactors/build/WallArchitecture.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/FixedWorld.h"

namespace InteractorModule
{

namespace
{

constexpr int kFieldFacing = 1;
constexpr int kFieldWallPlacement = 13;
constexpr short kTypePerson = 2;
// The only kind of object that may share a tile with a diagonal wall.
constexpr short kTypeDiagonalFriendly = 9;

// The wall-placement bit of an object that keeps a wall off that side of it.
unsigned int OpenSideBit(unsigned int rotated)
{
    switch (rotated)
    {
    case kWallWest:
        return 0x800;
    case kWallSouth:
        return 0x400;
    case kWallNorth:
        return 0x100;
    case kWallEast:
        return 0x200;
    default:
        return 0;
    }
}

// Returns the first object that wants this side open, or null. People are passed over, so they
// keep no side open.
cXObject* WantsSideOpen(const CTilePt& tile, unsigned int segment, int extraQuarterTurns)
{
    for (cXObject* object : ObjectsOnTile(tile))
    {
        if (IsPersonLike(object))
            continue;
        // Zero means the turned segment matches none of the four sides, and the object then has no
        // say.
        const unsigned int bit = OpenSideBit(SegmentInObjectFrame(segment, object, extraQuarterTurns));
        if (bit && (static_cast<unsigned short>(object->GetData(kFieldWallPlacement)) & bit))
            return object;
    }
    return nullptr;
}

} // namespace

std::vector<cXObject*> ObjectsOnTile(const CTilePt& tile)
{
    std::vector<cXObject*> out;
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return out;
    // The tile's objects form one chain that can span levels, hence the level test. Without a
    // registry the list is empty, which callers read as nothing in the way.
    for (cXObject* object = registry->GetXObjectFromID(registry->GetTileObjectID(tile)); object;
         object = object->GetNextObjectSibling())
        if (object->GetLevel() == tile.GetLevel())
            out.push_back(object);
    return out;
}

unsigned int SegmentInObjectFrame(unsigned int segment, const cXObject* object, int extraQuarterTurns)
{
    const int facing = object->GetData(kFieldFacing);
    // Facing counts in eighths of a turn, halved into quarter turns and wrapped to 0..3. Facing 2
    // gives 3 turns; with 2 extra it gives 5, wrapped to 1, the opposite side.
    return TileWalls::RotateSegment(segment, ((8 - facing) / 2 + extraQuarterTurns) & 3);
}

// Every segment but west gets the same step, so east and south must be dealt with before asking,
// as the conflict test does.
CTilePt EdgeNeighbourOf(const CTilePt& tile, unsigned int segment)
{
    const CTilePt& step = CTilePt::sDirections[segment == kWallWest ? 2 : 0];
    return CTilePt(tile.GetX() + step.GetX(), tile.GetY() + step.GetY(), tile.GetLevel());
}

bool IsPersonLike(const cXObject* object)
{
    return object->IsPerson() || object->GetType() == kTypePerson;
}

bool DoesNotConflictWithExistingArchitecture(const CTilePt& tile, unsigned int segment, cXObject** object, int* reason)
{
    if (object)
        *object = nullptr;
    if (reason)
        *reason = 0;
    const cFixedWorld* world = GetFixedWorld();
    // A refusal here leaves the object null and the reason 0, which tells it apart from an object
    // in the way.
    if (!world || !world->MayEditTile(tile) || !world->GetWall(tile).CanAdd(segment))
        return false;
    // A tile's +x and +y edges stand against objects of the tiles beyond,
    // which that tile's own -x and -y tests see.
    if (segment == kWallEast || segment == kWallSouth)
        return true;
    cXObject* conflict = nullptr;
    // Any object of another type blocks a diagonal, whatever its open sides; people are not exempt
    // here.
    if (segment == kWallDiagonalA || segment == kWallDiagonalB)
        for (cXObject* each : ObjectsOnTile(tile))
            if (each->GetType() != kTypeDiagonalFriendly)
            {
                conflict = each;
                break;
            }
    if (!conflict)
        conflict = WantsSideOpen(tile, segment, 0);
    if (!conflict)
    {
        const CTilePt neighbour = EdgeNeighbourOf(tile, segment);
        if (!world->MayEditTile(neighbour))
            return false;
        // Seen from the neighbour the same edge lies on the opposite side, hence the two extra
        // quarter turns.
        conflict = WantsSideOpen(neighbour, segment, 2);
    }
    if (!conflict)
        return true;
    if (object)
        *object = conflict;
    if (reason)
        *reason = kErrWallBlockedByObject;
    return false;
}

} // namespace InteractorModule
