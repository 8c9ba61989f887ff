// Moving an object: its location with everything derived from it, placing,
// picking up and turning, chairs and the tiles they face, and the walls
// around it.
#include "foundation/math/EMat4.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/PlacementServices.h"

#include <cmath>

namespace
{

constexpr short kEventRoomChanged = 142;
constexpr int kFieldRoomScore = 7;
constexpr int kFieldWallAdjacency = 5;
constexpr int kFieldTurnStep = 23;
constexpr int kFieldWallBlock = 53;
constexpr int kFieldSlotKind = 59;
constexpr int kEntryWallAdjacency = 6;
constexpr int kEntryPlacementChanged = 9;
constexpr int kEntryPickedUp = 10;
constexpr int kEntryUserPlaced = 11;
constexpr int kEntryUserPickedUp = 12;
constexpr int kEntryChairFaced = 25;
constexpr float kRayLength = 100.0f;

// Pickup writes (-1, -1) as the location of an object that stands nowhere.
bool IsNowhere(const FTilePt& loc)
{
    return loc.x == -1 && loc.y == -1;
}

// A slot's offset, in tiles in the object's own frame, turned by the facing
// into grid points.
FTilePt TurnedOffset(float x, float y, int facing)
{
    const EVec3 w = IsoFracsToWorld(x * 16.0f, y * 16.0f, 0.0f);
    const EMat4 turn = ObjectRotationTf(facing);
    const EVec3 r{w.x * turn.m[0][0] + w.y * turn.m[1][0] + w.z * turn.m[2][0],
                  w.x * turn.m[0][1] + w.y * turn.m[1][1] + w.z * turn.m[2][1],
                  w.x * turn.m[0][2] + w.y * turn.m[1][2] + w.z * turn.m[2][2]};
    return WorldToIso(r);
}

// Turns a mask with one bit per direction: 0x41 by 2 gives 0x05, as the top bits come round to the
// bottom. RotateRight8 undoes it.
unsigned int RotateLeft8(unsigned int mask, int by)
{
    by &= 7;
    mask &= 0xFF;
    return ((mask << by) | (mask >> (8 - by))) & 0xFF;
}

unsigned int RotateRight8(unsigned int mask, int by)
{
    by &= 7;
    mask &= 0xFF;
    return ((mask >> by) | (mask << (8 - by))) & 0xFF;
}

template <typename Visit>
void ForEachOnTile(const FTilePt& loc, int level, Visit visit)
{
    cXObject* at = cXObject::GetRootObject(loc, level);
    for (int guard = 0; at && guard < 0x4000; ++guard, at = at->GetNextObjectSibling())
        visit(at);
}

FTilePt TileCentre(int x, int y)
{
    return FTilePt{x * 16 + 8, y * 16 + 8};
}

} // namespace

// The new location and level are stored first because the rest is worked out from them. Held
// objects follow through the same method, so nested ones move along; at (-1, -1) they get that
// mark itself, with no slot offset.
void cXObject::SetLocation(const FTilePt& loc, int level)
{
    const FTilePt old = mLocation;
    const EVec3 oldPosition = GetLocationVec();
    mLocation = loc;
    SetLevel(static_cast<short>(level));

    // A person keeps its elevation unless none is set; other objects are put on the surface below
    // whenever they get a real place.
    if ((!IsPerson() || mElevation == kNoElevation) && !IsNowhere(loc))
    {
        if (mElevation == kNoElevation)
            mElevation = 0.0f;
        UpdateLastElevationHit();
        mElevation = 16.0f * mLastElevationHit;
    }

    ComputeRect(mLocation, &mRect);

    const short oldRoom = GetData(kFieldRoom);
    const short room = static_cast<short>(GetWorldGrid().ResolveRoomID(loc, level) & 0xFF);
    SetData(kFieldRoom, room);
    if (room != oldRoom && GetData(kFieldRoomScore) != 0)
    {
        GlobalDispatch(kEventRoomChanged, oldRoom);
        GlobalDispatch(kEventRoomChanged, room);
    }

    for (int slot = 0; slot < CountObjectSlots(); ++slot)
    {
        cXObject* held = GetContainedObject(slot);
        if (!held || held == this)
            continue;
        FTilePt at = loc;
        if (!IsNowhere(loc))
        {
            const ObjectSlot* s = GetObjectSlot(slot);
            const FTilePt offset = TurnedOffset(s->GetXOffset(), s->GetYOffset(), GetDirection());
            at = FTilePt{loc.x + offset.x, loc.y + offset.y};
        }
        held->SetLocation(at, level);
    }

    if (!(old == loc))
    {
        PlacementServices& services = GetPlacementServices();
        if (loc.x < 0 && loc.y < 0)
            services.NotifyPieMenuRemoveObj(this);
        services.MoveInPassiveInfluenceMap(this);
        services.OnInstancesMoveCB(this, oldPosition);
    }
    if (ObjectModule* registry = ObjectModule::Get())
        registry->ObjectPositionChanged(this);
}

// On a miss the last hit stays as it was, and SetLocation goes on using it. From height 3 with a
// distance of 2 the hit is 1.
void cXObject::UpdateLastElevationHit()
{
    float distance = 0.0f;
    unsigned int surface = 0;
    const EVec3 from = GetLocationVec();
    const bool shellMode = IsShell() || IsSwimmingPool();
    if (GetWorldGrid().FindOuterLotIntersectionDown(from, kRayLength, distance, surface, shellMode))
        mLastElevationHit = from.z - distance;
}

// Works in two halves: the object is taken out of its old place, then put in the new one.
// Multi-tile parts skip their own tree and report, because cXMTObject::Place does both once the
// whole group stands.
bool cXObject::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    if (container)
        level = container->GetLevel();
    // Old tile and facing are read before the move, so that a chair's former front tile can be
    // checked again once the chair is gone.
    const CTilePt oldTile = GetCTilePt();
    const int oldFacing = GetDirection() & 7;
    PlacementSpec out(false);
    Place(&out);
    if (IsChair())
        UpdateChairFacing(oldTile.GetX() + sXDirTable[oldFacing], oldTile.GetY() + sYDirTable[oldFacing], level);

    PlacementSpec spec(loc, level, container, slot);
    Place(&spec);
    SetData(kFieldContainerID, container ? container->GetID() : 0);
    SetData(kFieldSlotNumber, static_cast<short>(container ? slot : -1));
    // Takes the spec's values, not the arguments, as Place gets the spec by pointer and may adjust
    // it.
    SetLocation(spec.location, spec.level);

    const CTilePt tile = GetCTilePt();
    // A chair next to the new tile may already face it, so this check is made for chairs and other
    // objects alike; a chair also changes the tile in front of it.
    UpdateChairFacing(tile.GetX(), tile.GetY(), level);
    if (IsChair())
    {
        const int facing = GetDirection() & 7;
        UpdateChairFacing(tile.GetX() + sXDirTable[facing], tile.GetY() + sYDirTable[facing], level);
    }
    UpdateWallAdjacency();
    if (!IsMultiTile())
    {
        RunTree(kEntryPlacementChanged, 0, nullptr);
        if (container)
            container->RunTree(kEntryPlacementChanged, 0, nullptr);
        TavObjectPlaced(this, mpInstance);
    }
    else if (container)
        container->RunTree(kEntryPlacementChanged, 0, nullptr);
    return true;
}

bool cXObject::Pickup()
{
    // Runs before the removal, while the object still has its tile and container. A group runs
    // this tree for its parts in cXMTObject::Pickup.
    if (!IsMultiTile())
        RunTree(kEntryPickedUp, 0, nullptr);
    const CTilePt oldTile = GetCTilePt();
    const int oldFacing = GetDirection() & 7;
    cXObject* container = GetContainer();
    PlacementSpec out(false);
    Place(&out);
    SetData(kFieldContainerID, 0);
    SetData(kFieldSlotNumber, -1);
    SetLocation(FTilePt{-1, -1}, GetLevel());
    SetFlag(kFieldFlags, kFlagFacedByChair, false);
    if (IsChair())
        UpdateChairFacing(oldTile.GetX() + sXDirTable[oldFacing], oldTile.GetY() + sYDirTable[oldFacing],
                          oldTile.GetLevel());
    if (container)
        container->RunTree(kEntryPlacementChanged, 0, nullptr);
    return true;
}

// The virtual Place does the work; multi-tile objects leave the user tree to
// cXMTObject::UserPlace, which runs it for the group.
bool cXObject::UserPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    const bool placed = Place(loc, level, container, slot);
    if (!IsMultiTile())
    {
        RunTree(kEntryUserPlaced, 0, nullptr);
        for (int i = 0; i < CountObjectSlots(); ++i)
            if (cXObject* held = GetContainedObject(i); held && held != this)
                held->RunTree(kEntryUserPlaced, 0, nullptr);
    }
    return placed;
}

bool cXObject::UserPickup(bool)
{
    if (!IsMultiTile())
    {
        RunTree(kEntryUserPickedUp, 0, nullptr);
        for (int i = 0; i < CountObjectSlots(); ++i)
            if (cXObject* held = GetContainedObject(i); held && held != this)
                held->RunTree(kEntryUserPickedUp, 0, nullptr);
    }
    return Pickup();
}

void cXObject::Turn(int steps)
{
    const int step = GetData(kFieldTurnStep);
    if (steps == 0 || step == 0)
        return;
    const CTilePt tile = GetCTilePt();
    const int before = GetDirection() & 7;
    // The mask wraps both ways: with a turn step of 2, one step on from 6 gives 0 and one back
    // from 0 gives 6. It is stored before the chair checks, which read the chair's present facing.
    SetData(kFieldDirection, static_cast<short>((steps * step + GetDirection()) & 7));
    if (IsChair())
    {
        UpdateChairFacing(tile.GetX() + sXDirTable[before], tile.GetY() + sYDirTable[before], tile.GetLevel());
        const int now = GetDirection() & 7;
        UpdateChairFacing(tile.GetX() + sXDirTable[now], tile.GetY() + sYDirTable[now], tile.GetLevel());
    }
    UpdateWallAdjacency();
}

void cXObject::UpdateChairFacing(int x, int y, int level)
{
    if (cXObject* root = GetRootObject(TileCentre(x, y), level))
        root->UpdateChairFacing();
}

// Works out whether a chair on one of the four sides looks at this tile and marks the objects here
// with the answer. The chair must face back: one found in direction 0 has to face 4.
void cXObject::UpdateChairFacing()
{
    const CTilePt tile = GetCTilePt();
    const int level = GetLevel();
    WorldGrid& world = GetWorldGrid();
    bool faced = false;
    for (int d = 0; d < 8 && !faced; d += 2)
    {
        const CTilePt next(tile.GetX() + sXDirTable[d], tile.GetY() + sYDirTable[d], level);
        if (world.OutOfBounds(next))
            continue;
        cXObject* first = GetRootObject(next.ToFTilePt(), level);
        // Objects without extent are passed over; the first one with extent decides, so a chair
        // behind it in the list does not count.
        for (int guard = 0; first && first->HasZeroExtent() && guard < 0x4000; ++guard)
            first = first->GetNextObjectSibling();
        if (first && first->IsChair() && (first->GetDirection() & 7) == ((d + 4) & 7))
            faced = true;
    }
    ForEachOnTile(tile.ToFTilePt(), level, [faced](cXObject* at) {
        const bool was = (at->GetFlags() & kFlagFacedByChair) != 0;
        at->SetFlag(kFieldFlags, kFlagFacedByChair, faced);
        if (was != faced && at->GetTreeID(kEntryChairFaced) != 0)
            at->RunTree(kEntryPlacementChanged, 0, nullptr);
    });
}

void cXObject::UpdateWallAdjacency()
{
    if (GetTreeID(kEntryWallAdjacency) == 0)
        return;
    const short before = GetData(kFieldWallAdjacency);
    // Clears the low six bits, which are rebuilt from the walls, and keeps the higher ones. Out of
    // bounds they stay 0.
    unsigned int flags = static_cast<unsigned short>(before) & ~0x3Fu;
    const CTilePt tile = GetCTilePt();
    WorldGrid& world = GetWorldGrid();
    if (!world.OutOfBounds(tile))
    {
        TileWalls walls = world.GetWall(tile);
        // Turns the walls into the object's own frame: facing 2 is one quarter turn, and (-1) & 3
        // is 3, which amounts to one quarter back.
        walls.Rotate((-(GetDirection() / 2)) & 3);
        if (walls.HasWall(kWallWest))
            flags |= 0x1;
        if (walls.HasWall(kWallNorth))
            flags |= 0x4;
        if (walls.HasWall(kWallEast))
            flags |= 0x2;
        if (walls.HasWall(kWallSouth))
            flags |= 0x8;
    }
    // Runs the tree just on a change, and after the field is stored, so that the tree reads the
    // new value.
    if (static_cast<short>(flags) != before)
    {
        SetData(kFieldWallAdjacency, static_cast<short>(flags));
        RunTree(kEntryWallAdjacency, 0, nullptr);
    }
}

// The field is given in the object's own frame and the result in the grid's: 0x01 at facing 2
// becomes 0x04.
unsigned int cXObject::GetWallBlockFlags() const
{
    const unsigned int mask = static_cast<unsigned int>(GetData(kFieldWallBlock)) & 0xFF;
    return mask == 0 ? 0 : RotateLeft8(mask, GetDirection());
}

// North, east, south and west sit at bits 0, 2, 4 and 6, unlike the bits in UpdateWallAdjacency.
// The objects' masks are already turned to the grid, so they can be joined before the whole is
// turned back by facing: an east wall, 0x04, seen at facing 2 is 0x01. Tiles outside the world or
// the lot give 0.
unsigned int cXObject::GetWallBlockFlagsAtTile(const CTilePt& tile, int facing)
{
    WorldGrid& world = GetWorldGrid();
    if (world.OutOfBounds(tile) || !world.IsInsideLogicalLot(tile))
        return 0;
    const TileWalls walls = world.GetWall(tile);
    unsigned int mask = 0;
    if (walls.HasWall(kWallWest))
        mask |= 0x40;
    if (walls.HasWall(kWallNorth))
        mask |= 0x01;
    if (walls.HasWall(kWallEast))
        mask |= 0x04;
    if (walls.HasWall(kWallSouth))
        mask |= 0x10;
    ForEachOnTile(tile.ToFTilePt(), tile.GetLevel(), [&mask](cXObject* at) {
        if (at->GetData(kFieldWallBlock) != 0)
            mask |= at->GetWallBlockFlags();
    });
    return facing != 0 ? RotateRight8(mask, facing) : mask;
}

// Tiles more than one step apart or on different levels count as not blocked.
bool cXObject::IsWallBlockInDirection(CTilePt& from, CTilePt& to)
{
    const int dx = to.GetX() - from.GetX();
    const int dy = to.GetY() - from.GetY();
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || from.GetLevel() != to.GetLevel())
        return false;
    WorldGrid& world = GetWorldGrid();
    const TileWalls fromWalls = world.GetWall(from);
    const TileWalls toWalls = world.GetWall(to);
    const int d = CTilePt::GetDirection(from, to);
    if (d == 1 || d == 3)
    {
        TileWallsSegment mine = kWallNone;
        TileWallsSegment theirs = kWallNone;
        if (!TileWalls::GetWallSegsBetweenTiles(&from, &to, mine, theirs))
            return false;
        return fromWalls.HasWall(mine) || toWalls.HasWall(theirs) || toWalls.HasDiagonal();
    }
    int ax = 0, ay = 0, bx = 0, by = 0;
    // Picks the two tiles beside a diagonal step; for d = 7 they lie one tile back in x and one
    // tile on in y from the start.
    switch (d)
    {
    case 7:
        ax = -1, by = 1;
        break;
    case 6:
        ay = -1, bx = 1;
        break;
    case 4:
        ay = -1, bx = -1;
        break;
    case 5:
        ax = 1, by = 1;
        break;
    default:
        return false;
    }
    CTilePt a(from.GetX() + ax, from.GetY() + ay, from.GetLevel());
    CTilePt b(from.GetX() + bx, from.GetY() + by, from.GetLevel());
    const TileWalls aWalls = world.GetWall(a);
    const TileWalls bWalls = world.GetWall(b);
    if (fromWalls.HasDiagonal() || aWalls.HasDiagonal() || bWalls.HasDiagonal())
        return true;
    // Checks the edge between the target and one side tile in the wall records of both; a wall in
    // either is enough.
    auto shared = [&to, &toWalls](CTilePt& side, const TileWalls& sideWalls) {
        TileWallsSegment mine = kWallNone;
        TileWallsSegment theirs = kWallNone;
        return TileWalls::GetWallSegsBetweenTiles(&to, &side, mine, theirs) &&
               (toWalls.HasWall(mine) || sideWalls.HasWall(theirs));
    };
    return shared(a, aWalls) || shared(b, bWalls);
}

// Call it after the move, with the position from before. Lot 0 means no lot and is not registered.
// With force and an unchanged lot the object is removed and then added; the other order would
// leave it unregistered. Vehicles are left out and get 0.
int cXObject::UpdateAndRegisterLot(EVec3 oldPosition, bool force)
{
    if (IsVehicle())
        return 0;
    WorldGrid& world = GetWorldGrid();
    const int before = world.GetLotIDAt(oldPosition);
    const int now = world.GetLotIDAt(GetLocationVec());
    if (before == now && !force)
        return now;
    PlacementServices& services = GetPlacementServices();
    if (before != 0)
        services.RemoveObjectFromLOM(before, this);
    if (now != 0)
        services.AddObjectToLOM(now, this);
    return now;
}

bool cXObject::ShouldIgnoreRooms()
{
    // A group's parts are asked by the group's own override.
    if (GetBuildModeType() == 12 && !IsMultiTile())
        return false;
    return GetData(kFieldSlotKind) == 68;
}

// Takes two Newton steps from the guess 1 + 0.05x, which is above 1 here, so the division never
// meets 0. For 4 the guess 1.2 becomes about 2.27 and then 2.016. Large input reads high: 10000
// gives about 149.
float cXObject::ApproxSqrt(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    float g = 1.0f + 0.05f * x;
    g = 0.5f * (g + x / g);
    return 0.5f * (g + x / g);
}

float cXObject::CalcShortDistance(const cXObject* other) const
{
    return CalcShortDistance(&other->mLocation);
}

float cXObject::CalcShortDistance(const FTilePt* point) const
{
    const float dx = static_cast<float>(mLocation.x - point->x);
    const float dy = static_cast<float>(mLocation.y - point->y);
    // 256 is 16 squared, so the result is in tiles. Dividing before the root also keeps the input
    // small, where ApproxSqrt is closer.
    return ApproxSqrt((dx * dx + dy * dy) / 256.0f);
}

float cXObject::CalcShortDistanceIn16thsOfTiles(cXObject* other)
{
    auto corner = [](cXObject* object) {
        FTilePt at = object->GetLocation();
        cXObject* holder = object->GetContainer();
        // An object that is no person and not held by one is measured from a point half a tile
        // further on both axes.
        if (!object->IsPerson() && !(holder && holder->IsPerson()))
        {
            at.x += 8;
            at.y += 8;
        }
        return at;
    };
    const FTilePt a = corner(this);
    const FTilePt b = corner(other);
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return ApproxSqrt(dx * dx + dy * dy);
}

// The diagonals use half the root of 2 on each axis, so the eight vectors have length 1. Adding 8
// before the remainder brings a direction of -1 to 7.
EVec3 cXObject::GetDirectionVector() const
{
    constexpr float d = 0.70710677f;
    switch ((GetDirection() + 8) % 8)
    {
    case 0:
        return {-1.0f, 0.0f, 0.0f};
    case 1:
        return {-d, d, 0.0f};
    case 2:
        return {0.0f, 1.0f, 0.0f};
    case 3:
        return {d, d, 0.0f};
    case 4:
        return {1.0f, 0.0f, 0.0f};
    case 5:
        return {d, -d, 0.0f};
    case 6:
        return {0.0f, -1.0f, 0.0f};
    case 7:
        return {-d, -d, 0.0f};
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}
