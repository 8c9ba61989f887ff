// Whether an object may stand at a place: on a tile at a level, or in a
// containment slot of another object; and the build tools' rules on top.
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/PlacementServices.h"

#include <algorithm>
#include <cmath>

// Decides whether an object may stand at a spot by running a chain of tests, where the first
// refusal ends the chain and usually leaves its code in cXObject::gPlacementError. CanPlace and
// UserCanPlace both reach TestPlace through CanPlaceSingleTile; TestPlace then checks either the
// container's slot or, through TestIntersection, the neighbouring objects and walls. UserCanPickup
// and UserCanPlace clear the shared error and conflict before they add the player's rules on top.
// FindGoodLocation walks outward from a start tile and takes the first one that RefusesTile lets
// through. Family, parking and cheat answers come from a replaceable PlacementServices object.
bool PlacementSpec::sLookingForRoof = false;

namespace
{

// The fallback is an instance of the base class itself, so callers of GetPlacementServices need no
// null test.
PlacementServices gNoPlacementServices;
PlacementServices* gPlacementServices = &gNoPlacementServices;

// Refusal codes.
enum PlacementCode : int
{
    // Also given for tiles inside the grid that are blocked or may not be edited.
    kPlaceOutOfBounds = 1,
    kPlaceBadLevel = 2,
    kPlaceCrossesWall = 7,
    kPlaceMustBeOutdoors = 9,
    // Also given when sLookingForRoof is set and the tile has no roof.
    kPlaceMustBeIndoors = 10,
    // The general refusal: besides a real overlap it covers a second roof, an occupied slot, a
    // container cycle and the slot heights that players may not use.
    kPlaceInTheWay = 11,
    kPlaceNoSuchSlot = 13,
    kPlaceTooLarge = 14,
    kPlaceNotOffGrass = 19,
    kPlaceNotOnGrass = 20,
    kPlaceSegmentTaken = 22,
    kPlaceBadHeight = 24,
    kPickupNotAllowed = 37,
    kPickupInUse = 38,
    kPickupNotEditable = 39,
};

constexpr unsigned int kGuidWallPiece = 0x437;
constexpr unsigned int kGuidParkingCar = 0xC5EB9640;
constexpr unsigned int kGuidPickupKeepsContents1 = 0x0D4BA4C8;
constexpr unsigned int kGuidPickupKeepsContents2 = 0x152C7A14;

// Data fields the placement tests read.
constexpr int kFieldAllowedHeights = 4;
constexpr int kFieldWallPlacement = 13;
constexpr int kFieldSize = 27;
// Compared with the size field of the object going in; equal values fit.
constexpr int kFieldCapacity = 28;
constexpr int kFieldIndoorOutdoor = 30;
constexpr int kFieldSlotKind = 59;
constexpr int kFieldIntersectionMask = 63;
constexpr int kPersonFieldFootprint = 33;

// Returns false so that a test can record its code and leave in one statement. Success never
// resets the code, so gPlacementError means something only after a refusal.
bool Refuse(int code)
{
    cXObject::gPlacementError = code;
    return false;
}

CTilePt TileOf(const FTilePt& loc, int level)
{
    return CTilePt(loc, level);
}

// The chain of objects standing on a tile: the root, then what is stacked
// on it. Bounded, as a damaged chain must not hang the tests.
template <typename Visit>
bool ForEachOnTile(const FTilePt& loc, int level, Visit visit)
{
    cXObject* at = cXObject::GetRootObject(loc, level);
    // The next sibling is read after the visit, so a visitor must not unlink the object it is
    // given. A visitor that returns true ends the walk.
    for (int guard = 0; at && guard < 0x4000; ++guard, at = at->GetNextObjectSibling())
        if (visit(at))
            return true;
    return false;
}

bool IsPersonType(const cXObject* object)
{
    return object->IsPerson() || object->GetType() == cXObject::kTypePerson;
}

} // namespace

PlacementServices::~PlacementServices() = default;

PlacementServices& GetPlacementServices()
{
    return *gPlacementServices;
}

// The pointer is kept without taking ownership, so the services must outlive their use here.
// Passing null brings the fallback back.
void SetPlacementServices(PlacementServices* services)
{
    gPlacementServices = services ? services : &gNoPlacementServices;
}

// The width is in sixteenths of a tile: a definition that leaves it at 0 gets a full tile of 16. A
// ghost has width 0, which is a real result and not a missing one.
int cXObject::GetTileWidth() const
{
    if (IsPersonType(this))
        return IsGhost() ? 0 : gPersonWidth;
    const short width = GetDefField(ObjDefinition::kTileWidthOffset);
    return width == 0 ? 16 : width;
}

// Starts from a square centred on loc, then moves each edge by one 4-bit part of the footprint,
// turned with the object's current facing. A positive part pulls its edge inward.
void cXObject::ComputeRect(const FTilePt& loc, FTileRect* rect)
{
    const int half = GetTileWidth() / 2;
    rect->SetWhole(loc.x - half, loc.y - half, loc.x + half, loc.y + half);
    const unsigned int footprint = static_cast<unsigned short>(GetDefField(ObjDefinition::kFootprintOffset));
    const int facing = GetDirection();
    unsigned int widen = 0;
    // For people at even facings these parts are subtracted from the footprint's, so they push the
    // edges outward.
    if (IsPersonType(this) && (facing & 1) == 0)
        widen = static_cast<unsigned short>(GetPersonDataField(kPersonFieldFootprint));
    if (footprint == 0 && widen == 0)
        return;
    int n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = static_cast<int>((footprint >> (4 * i)) & 0xF) - static_cast<int>((widen >> (4 * i)) & 0xF);
    // Picks which part belongs to the top edge; the other edges take the following ones. A
    // footprint of 0x0003 adds 3 to top at facing 0 (k is 4, so n[0]), but takes 3 from right at
    // facing 2 (k is 3, so right uses n[0]). An odd facing gives the same k as the even one above
    // it, and the double modulo keeps negative facings in range.
    const int k = (8 - (((facing % 8) + 8) % 8)) / 2;
    rect->top += n[k % 4];
    rect->right -= n[(k + 1) % 4];
    rect->bottom -= n[(k + 2) % 4];
    rect->left += n[(k + 3) % 4];
}

// Gives the wall side a zero-extent object occupies, turned to its facing. TestIntersection uses
// it to let two such objects share a tile on different sides.
unsigned int cXObject::GetRequiredSegment() const
{
    // Only bits 0x1 and 0x4 count here. With both set, p is 5 and no single side is required, the
    // same as with neither.
    const int p = GetData(kFieldWallPlacement) & 5;
    TileWallsSegment segment = p == 1 ? kWallNorth : p == 4 ? kWallSouth : kWallNone;
    const int facing = GetDirection();
    // Facings run in eighths of a turn and wall sides in quarters, hence the halving: facing 6 is
    // three rotation steps.
    if (segment != kWallNone && facing != 0)
        segment = TileWalls::RotateSegment(segment, facing / 2);
    return segment;
}

cXObject* cXObject::GetRootObject(const FTilePt& loc, int level)
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return nullptr;
    return registry->GetXObjectFromID(registry->GetTileObjectID(TileOf(loc, level)));
}

// The first object that people cannot pass through wins, even if a door came earlier in the chain.
// A door is reported only when nothing blocks and the caller asked for one.
cXObject* cXObject::GetObstacleAtLocation(const FTilePt& loc, int level, bool wantDoor)
{
    cXObject* door = nullptr;
    cXObject* obstacle = nullptr;
    ForEachOnTile(loc, level, [&](cXObject* at) {
        if (!at->CanIntersectPeople())
        {
            obstacle = at;
            return true;
        }
        if (at->IsDoor())
            door = at;
        return false;
    });
    if (obstacle)
        return obstacle;
    return wantDoor ? door : nullptr;
}

// People do not block here if the object can intersect them; UserCanPlace asks for the stricter
// test.
bool cXObject::CanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    return CanPlaceSingleTile(loc, level, container, slot, false);
}

bool cXObject::CanPlaceSingleTile(const FTilePt& loc, int level, cXObject* container, int slot, bool peopleBlock)
{
    PlacementSpec spec(loc, level, container, slot);
    return TestPlace(&spec, peopleBlock);
}

// Runs the tests from general to specific, so the code reported is that of the first rule broken,
// not of every one. The object's current facing is used throughout, so it must be turned before
// the call.
bool cXObject::TestPlace(PlacementSpec* spec, bool peopleBlock)
{
    WorldGrid& world = GetWorldGrid();
    const int level = spec->level;
    const CTilePt tile = TileOf(spec->location, level);
    if (world.OutOfBounds(tile))
        return Refuse(kPlaceOutOfBounds);
    const unsigned int flags = world.GetFlags(tile);
    const bool person = IsPersonType(this);
    const bool wallPiece = GetGUID() == kGuidWallPiece;

    if (person)
    {
        // Such a person passes once the tile is in bounds: level, slot, height and intersection
        // are not looked at.
        if (!GetPlacementServices().IsTavSpawned(this))
            return true;
        if ((flags & WorldGrid::kTileBlocked) && !IsGhost() && !GetDirectControl())
        {
            const CTilePt own = GetCTilePt();
            if (world.OutOfBounds(own))
                return Refuse(kPlaceOutOfBounds);
            // Someone already standing on a blocked tile may move to another one. From an
            // unblocked tile, only the selected person may enter, and only where IsLocationGood
            // agrees.
            if (!(world.GetFlags(own) & WorldGrid::kTileBlocked))
            {
                ObjectModule* registry = ObjectModule::Get();
                const bool selected = registry && registry->GetSelectedPerson() == this;
                if (!selected || !world.IsLocationGood(tile, IsGhost(), true))
                    return Refuse(kPlaceOutOfBounds);
            }
        }
    }
    else if ((flags & WorldGrid::kTileNotEditable) && (flags & WorldGrid::kTileBlocked) && !wallPiece)
        return Refuse(kPlaceOutOfBounds);

    // The tile flags have already been read by now; this bounds the level for the tests that
    // follow.
    if (level < 1 || level > 4)
        return Refuse(kPlaceBadLevel);

    if (IsRoof())
    {
        if (world.HasRoof(tile))
            return Refuse(kPlaceInTheWay);
        if (ForEachOnTile(spec->location, level, [&](cXObject* at) { return !IsPartOfMe(at) && at->IsRoof(); }))
            return Refuse(kPlaceInTheWay);
    }
    else if ((IsStructure() || IsPortal()) && GetLeadObject() == this)
    {
        const int facing = GetDirection();
        // Compares the lead part with parts of other multi-tile objects on the tile. Another lead
        // clashes at the same facing, any other part at the opposite one: for facing 2, a lead
        // facing 2 or a non-lead part facing 6, since (6 + 4) % 8 is 2.
        const bool clash = ForEachOnTile(spec->location, level, [&](cXObject* at) {
            if (IsPartOfMe(at) || !at->IsMultiTile())
                return false;
            if (at->GetLeadObject() == at)
                return at->GetDirection() == facing;
            return (at->GetDirection() + 4) % 8 == facing;
        });
        if (clash)
            return Refuse(kPlaceInTheWay);
    }

    if (PlacementSpec::sLookingForRoof && !world.HasRoof(tile))
        return Refuse(kPlaceMustBeIndoors);

    if (!person && !wallPiece)
    {
        if (!GetPlacementServices().CheckForZeroExtentOverride(tile, this))
            return Refuse(kPlaceInTheWay);
    }
    else if (GetDefField(ObjDefinition::kFlagsOffset) & 0x6)
    {
        // Reached by people and wall pieces only. Windows and wall pieces do not count as
        // occupying the tile.
        const bool taken = ForEachOnTile(spec->location, level, [&](cXObject* at) {
            return at != this && !at->IsWindow() && at->GetGUID() != kGuidWallPiece;
        });
        if (taken)
            return Refuse(kPlaceInTheWay);
    }

    if (!person && !world.CheckWallFlags(spec->location, level, GetDirection(), GetData(kFieldWallPlacement)))
        return false;

    // Bit 0x1 permits tiles without grass and bit 0x2 permits grass, which is refused only on
    // level 1. An object with neither bit therefore fails everywhere on level 1.
    const int placement = GetData(kFieldPlacementFlags);
    const bool grass = world.IsGrassAt(tile);
    if (!(placement & 0x1) && !grass)
        return Refuse(kPlaceNotOffGrass);
    if (!(placement & 0x2) && level == 1 && grass)
        return Refuse(kPlaceNotOnGrass);

    // 1 demands outdoors and 2 demands indoors; other values accept both.
    const int where = GetData(kFieldIndoorOutdoor);
    if (where == 1 && !world.IsOutside(tile))
        return Refuse(kPlaceMustBeOutdoors);
    if (where == 2 && world.IsOutside(tile))
        return Refuse(kPlaceMustBeIndoors);

    // A tile counts as height 1, so objects on the ground and objects in slots go through the same
    // height test at the end.
    int height = 1;
    if (!spec->container)
    {
        FTilePt loc = spec->location;
        if (!TestIntersection(loc, level, peopleBlock))
            return false;
    }
    else
    {
        cXObject* container = spec->container;
        const ObjectSlot* slot = container->GetObjectSlot(spec->slot);
        if (!slot)
            return Refuse(kPlaceNoSuchSlot);
        // The object may already be in this very slot, so testing it in its own place succeeds.
        cXObject* held = container->GetContainedObject(spec->slot);
        if (held && held != this)
            return Refuse(kPlaceInTheWay);
        height = slot->GetHeight();
        // A slot at the container's origin shares its space with the other slots of the same
        // height. If it is filled they are refused, and if one of them is filled it is refused;
        // two slots that are both off the origin can be filled together.
        const bool slotAtOrigin = slot->GetXOffset() == 0.0f && slot->GetYOffset() == 0.0f;
        for (int other = 0; other < container->CountObjectSlots(); ++other)
        {
            if (other == spec->slot)
                continue;
            const ObjectSlot* near = container->GetObjectSlot(other);
            cXObject* occupant = container->GetContainedObject(other);
            if (near->GetHeight() != height || !occupant || occupant == this)
                continue;
            if (slotAtOrigin || (near->GetXOffset() == 0.0f && near->GetYOffset() == 0.0f))
                return Refuse(kPlaceInTheWay);
        }
        if (container->GetData(kFieldCapacity) < GetData(kFieldSize))
            return Refuse(kPlaceTooLarge);
        // Walks up through the containers so that an object cannot end up inside itself, directly
        // or through something it holds.
        cXObject* up = container;
        for (int guard = 0; up && guard < 0x4000; ++guard, up = up->GetContainer())
            if (up == this)
                return Refuse(kPlaceInTheWay);
        if (up)
            return Refuse(kPlaceInTheWay); // a loop among the containers themselves
    }

    // Bit n - 1 permits height n: 0x1 is the ground, and 0x9 is the ground and height 4. The field
    // has 16 bits, hence the limit of 16, and the cast keeps a set top bit from becoming a
    // negative number. A value of 0 permits nothing.
    const int allowed = static_cast<unsigned short>(GetData(kFieldAllowedHeights));
    if (allowed == 0 || height < 1 || height > 16 || !(allowed & (1 << (height - 1))))
        return Refuse(kPlaceBadHeight);
    return true;
}

// Tests the rectangle the object would have at loc against objects on nine tiles, then against
// walls. Neighbouring tiles matter because an object's rectangle can reach beyond the tile it is
// listed on.
bool cXObject::TestIntersection(FTilePt& loc, int level, bool peopleBlock)
{
    const bool person = IsPersonType(this);
    // Ghosts skip the wall test as well.
    if (person && IsGhost())
        return true;
    FTileRect rect;
    ComputeRect(loc, &rect);
    const bool zero = HasZeroExtent();
    const int mask = GetData(kFieldIntersectionMask);
    WorldGrid& world = GetWorldGrid();
    const CTilePt centre = TileOf(loc, level);

    for (int d = 0; d < 9; ++d)
    {
        const CTilePt tile(centre.GetX() + sXDirTable[d], centre.GetY() + sYDirTable[d], level);
        if (world.OutOfBounds(tile))
            continue;
        int code = 0;
        ForEachOnTile(tile.ToFTilePt(), level, [&](cXObject* other) {
            if (IsPartOfMe(other) || other->GetLevel() != level)
                return false;
            const bool otherPerson = IsPersonType(other);
            // People pass through whatever allows it, and through the one object they are
            // currently told to ignore.
            if (person && (other->CanIntersectPeople() || other == IgnoringObject()))
                return false;
            if (otherPerson)
            {
                if (other->IsGhost())
                    return false;
                // With peopleBlock set, a person in the way stops even an object that people can
                // walk through.
                if (!peopleBlock && CanIntersectPeople())
                    return false;
            }
            // If either object has no extent, overlap of rectangles says nothing, so intersection
            // masks and wall sides decide instead. These pairs are judged only at the last of the
            // nine offsets and never reach the rectangle test.
            if (!person && !otherPerson && (zero || other->HasZeroExtent()))
            {
                if (d != 8)
                    return false;
                // A mask bit counts only when both objects have it set. Bit 0x1 always conflicts;
                // bit 0x2 conflicts only if exactly one of the two has zero extent.
                const int both = mask & other->GetData(kFieldIntersectionMask);
                if (both & 0x1)
                {
                    code = kPlaceInTheWay;
                    return true;
                }
                if (zero && other->HasZeroExtent())
                {
                    const unsigned int mine = GetRequiredSegment();
                    if (mine == 0 || mine != other->GetRequiredSegment())
                        return false;
                    // The rule depends on who is being placed: a non-structure may join a
                    // structure on the same wall side, but a structure may not be added where that
                    // side is used.
                    if (!IsStructure() && other->IsStructure())
                        return false;
                    code = kPlaceSegmentTaken;
                    return true;
                }
                if (both & 0x2)
                {
                    code = kPlaceInTheWay;
                    return true;
                }
                return false;
            }
            // Either object can allow the overlap by returning nonzero from its tree 5. This runs
            // before the rectangle test, so the trees are also asked about neighbours that do not
            // touch.
            if (RunTree(5, other->GetID(), nullptr) != 0 || other->RunTree(5, GetID(), nullptr) != 0)
                return false;
            if (!other->GetRect().Sect(rect))
                return false;
            // Objects whose elevations differ by 32 or more pass above one another, as 32 * 0.0625
            // is 2. An object that has no elevation yet gets no such exemption.
            if (std::fabs(GetElevation() - other->GetElevation()) * 0.0625f < 2.0f || GetElevation() == kNoElevation)
            {
                // Set only for this kind of overlap; the zero-extent refusals above leave the
                // conflict as it was.
                gPlacementConflict = other;
                code = kPlaceInTheWay;
                return true;
            }
            return false;
        });
        if (code != 0)
            return Refuse(code);
    }

    // Placement bit 0x400 lets an object cross walls.
    if (!(GetData(kFieldPlacementFlags) & 0x400) && world.SectWall(&rect, level))
        return Refuse(kPlaceCrossesWall);
    return true;
}

// An object can be picked up only if everything it holds can be too, checked by recursion through
// its slots. Author mode cheats skip all the rules.
bool cXObject::UserCanPickup()
{
    gPlacementError = 0;
    gPlacementConflict = nullptr;
    if (GetPlacementServices().GetAuthorModeCheats())
        return true;
    if (!(GetData(kFieldUserFlags) & 0x2))
        return Refuse(kPickupNotAllowed);
    if (GetData(kFieldInUse) > 0 || IsOccupied())
        return Refuse(kPickupInUse);
    if (cXObject* holder = GetContainer(); holder && IsPersonType(holder))
        return Refuse(kPickupInUse);
    const unsigned int guid = GetGUID();
    // These two kinds are picked up without asking about their contents.
    if (guid != kGuidPickupKeepsContents1 && guid != kGuidPickupKeepsContents2)
    {
        for (int slot = CountObjectSlots() - 1; slot >= 0; --slot)
        {
            cXObject* held = GetContainedObject(slot);
            // Returns without Refuse so that the code set by the nested call survives.
            if (held && held != this && !held->UserCanPickup())
                return false;
        }
    }
    const CTilePt tile = GetCTilePt();
    WorldGrid& world = GetWorldGrid();
    // Objects outside the grid have no tile to check and pass.
    if (!world.OutOfGrid(tile) && !world.MayEditTile(tile))
        return Refuse(kPickupNotEditable);
    return true;
}

// Stricter than pickup: user flag 0x8 is needed as well, and every slot must be empty. Those two
// refusals set no code, so the result must be read from the return value.
bool cXObject::UserCanDelete()
{
    if (GetPlacementServices().GetAuthorModeCheats())
        return true;
    if (!UserCanPickup() || !(GetData(kFieldUserFlags) & 0x8))
        return false;
    for (int slot = 0; slot < CountObjectSlots(); ++slot)
        if (GetContainedObject(slot))
            return false;
    if (GetGUID() == kGuidParkingCar)
        return TestHomeParkingLotsConsistency();
    return true;
}

// Applies edit rights and TestPlace first, then the rules for players. Cheats lift only the slot
// height rules at the end, not the placement tests or the centring.
bool cXObject::UserCanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    gPlacementError = 0;
    gPlacementConflict = nullptr;
    WorldGrid& world = GetWorldGrid();
    const CTilePt tile = TileOf(loc, level);
    if (world.OutOfBounds(tile) || !world.MayEditTile(tile))
        return Refuse(kPlaceOutOfBounds);
    if (container && IsPersonType(container))
        return false;
    if (!CanPlaceSingleTile(loc, level, container, slot, true))
        return false;
    // Positions have 16 units to a tile and the centre is at 8: x = 24 passes, since 24 & 15 is 8,
    // while x = 20 gives 4 and is refused without a code.
    if ((loc.x & 15) != 8 || (loc.y & 15) != 8)
        return false;
    if (GetPlacementServices().GetAuthorModeCheats())
        return true;
    if (container)
    {
        const ObjectSlot* held = container->GetObjectSlot(slot);
        const int height = held ? held->GetHeight() : 0;
        // Slots of these heights can still be filled through CanPlace, but not by the player.
        if (height == 5 || height == 6 || height == 7)
            return Refuse(kPlaceInTheWay);
        if (height == 9)
            return GetData(kFieldSlotKind) == 26;
        if (height == 10)
            return GetType() == kTypeVehicleLike && TestHomeParkingLotsConsistency();
    }
    return true;
}

bool cXObject::IsDeletedByEvict()
{
    return GetObjectWorldServices().IsDeletedByEvict(this);
}

// Counts the selected family's vehicles that are in the world and asks whether a lot is left. With
// two lots, one car passes and two do not. Without a family, registry or selected person there is
// nothing to compare, and the answer is true.
bool cXObject::TestHomeParkingLotsConsistency()
{
    PlacementServices& services = GetPlacementServices();
    FamilyImpl* family = services.GetSelectedFamily();
    ObjectModule* registry = ObjectModule::Get();
    if (!family || !registry)
        return true;
    int cars = 0;
    for (cXObject* vehicle : registry->GetVehicleList())
        if (vehicle && vehicle->IsInWorld() && services.CheckForOwnedObject(family, vehicle->GetID()))
            ++cars;
    cXObject* person = registry->GetSelectedPerson();
    if (!person)
        return true;
    return cars < services.GetParkingLots(person);
}

// Restricts a single kind of object, and only on level 1; it must find a surface below that lacks
// bit 0x10.
bool cXObject::IsLocationRoutable(const FTilePt& loc, int level)
{
    constexpr unsigned int kGuidWaterCraft = 0xEF046632;
    if (GetGUID() != kGuidWaterCraft || level != 1)
        return true;
    float distance = 0.0f;
    unsigned int surface = 0;
    // In the frame of GetLocationVec, as the elevation ray is.
    const EVec3 from{static_cast<float>(loc.x) / 16.0f, static_cast<float>(loc.y) / 16.0f, 0.0f};
    // Finding nothing within the distance refuses the tile.
    if (!GetWorldGrid().FindOuterLotIntersectionDown(from, 100.0f, distance, surface, false))
        return false;
    return (surface & 0x10) == 0;
}

namespace
{

// The next offset of a walk; false for a direction the search does not
// know, which would test the same tile for ever.
bool NextOffset(int direction, int& dx, int& dy)
{
    switch (direction)
    {
    // From (0,0) the walk goes (-1,0), (-1,1), (0,1), (1,1), (1,0), (1,-1), (0,-1), (-1,-1), then
    // (-2,-1) starts the next ring.
    case -1: // a square spiral, west first
        if (dy <= -dx && dy <= dx)
            --dx;
        else if (dy <= dx && dy > -dx)
            --dy;
        else if (dy > dx && dy >= -dx)
            ++dx;
        else
            ++dy;
        return true;
    // The straight walks alternate between both sides, and the direction only decides which comes
    // first: here dy runs -1, 1, -2, 2, while direction 4 runs 1, -1, 2, -2.
    case 0:
        dy = dy >= 0 ? -(dy + 1) : -dy;
        return true;
    case 4:
        dy = dy > 0 ? -dy : 1 - dy;
        return true;
    case 2:
        dx = dx > 0 ? -dx : 1 - dx;
        return true;
    case 6:
        dx = dx >= 0 ? -(dx + 1) : -dx;
        return true;
    default:
        return false;
    }
}

} // namespace

// Returns true to reject a tile. The cheap filters run first, as CanPlace may run object trees.
bool cXObject::RefusesTile(const FindGoodLocationParams& params, const CTilePt& tile, int targetRoom)
{
    WorldGrid& world = GetWorldGrid();
    const int level = tile.GetLevel();
    const FTilePt centre = tile.ToFTilePt();
    if (params.GetEditableTilesOnly() && !world.MayEditTile(tile))
        return true;
    // Despite the word prefer, any object on the tile rejects it. The roof rule looks only at the
    // root of the chain, not at what is stacked on it.
    if (cXObject* root = GetRootObject(centre, level))
        if (params.GetPreferEmptyTiles() || (params.GetRoofObjectsOnly() && !root->IsRoof()))
            return true;
    if (world.GetWall(tile).HasDiagonal())
        return true;
    const int room = world.ResolveRoomID(centre, level);
    if (params.GetStayInRoom() && room != targetRoom)
        return true;
    if (params.GetLot() != 0 && world.GetLotIDAt(tile.GetEVec3M()) != params.GetLot())
        return true;
    // This option replaces the final test: CanPlace and IsLocationRoutable are not consulted, and
    // a tile without a room manager is accepted.
    if (params.GetRoomMustBeConnectedWithPortal())
        return world.HasRoomManager(tile) && !world.IsRoomConnectedToPortal(tile, room);
    return !CanPlace(centre, level, nullptr, 0) || !IsLocationRoutable(centre, level);
}

// Writes result only on success. Tiles rejected on the way may leave their code in
// gPlacementError, so a successful search does not mean that it is 0.
bool cXObject::FindGoodLocation(const FindGoodLocationParams& params, FTilePt* result)
{
    const int direction = params.GetDirection();
    if (direction != -1 && direction != 0 && direction != 2 && direction != 4 && direction != 6)
        return false;
    WorldGrid& world = GetWorldGrid();
    const int width = world.GetWidth();
    const int height = world.GetHeight();
    // The clamps below need an upper bound of at least 1; a width of 3 gives exactly the range 1
    // to 1.
    if (width < 3 || height < 3)
        return false;

    FTilePt start{};
    int level = params.GetLevel();
    // Without a start in the parameters the search begins at the cursor, or at the middle of level
    // 1 if the cursor is out of bounds.
    if (!params.GetStartLocation(&start))
    {
        start = world.GetCursorPosAsFtile();
        if (world.OutOfBounds(CTilePt(start, level)))
        {
            start = CTilePt(width / 2, height / 2, 1).ToFTilePt();
            level = 1;
        }
    }
    CTilePt origin(start, level);
    const int sx = std::clamp<int>(origin.GetX(), 1, width - 2);
    const int sy = std::clamp<int>(origin.GetY(), 1, height - 2);
    const int targetRoom = params.GetRoom() == FindGoodLocationParams::kRoomAtLocation
                               ? world.ResolveRoomID(CTilePt(sx, sy, level).ToFTilePt(), level)
                               : params.GetRoom();

    int dx = 0;
    int dy = 0;
    // Counts tiles out of bounds in a row. A spiral started near an edge leaves the grid and comes
    // back, so one miss must not end the search; a 64 by 64 grid allows 512.
    int misses = 0;
    const int limit = 4 * (width + height);
    while (misses < limit)
    {
        const CTilePt tile(sx + dx, sy + dy, level);
        bool refused = true;
        if (world.OutOfBounds(tile))
            ++misses;
        else
        {
            misses = 0;
            refused = RefusesTile(params, tile, targetRoom);
        }
        if (!refused)
        {
            *result = tile.ToFTilePt();
            return true;
        }
        // Caps the walk on large grids. The check follows the test of the tile, so one at offset
        // -65 is still tried before giving up.
        if (dy < -64 || dx < -64)
            return false;
        NextOffset(direction, dx, dy);
    }
    return false;
}

// Does nothing while there is no simulator or it has no influence system.
void PlacementServices::MoveInPassiveInfluenceMap(cXObject* object)
{
    cSimulator* simulator = GetSimulator();
    if (PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr)
        influences->MoveObjectInWorld(object);
}
