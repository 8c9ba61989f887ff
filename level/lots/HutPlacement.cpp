/*
 * Puts houses on lots from their recipes, swaps them for another level and tests where one may
 * stand. PlaceHut is the centre: ResetShellToRecipe and UpgradeShell clear the old shell and then
 * call it, and it turns recipe tiles into world tiles for the floor, wall and object helpers.
 * Things in the way end in AddObjectToInventoryOrSell, which destroys them, so pointers to them
 * are stale afterwards. A refused placement leaves its reason in a global that has to be read
 * before the next test. For the placement tool, MakeHutPlacementObject must add the parts before
 * IsValidFinalHutLocation can judge them.
 */
#include "level/lots/HUTIO.h"

#include "level/lots/HutRecipeFormat.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <set>

namespace
{

// Objects a recipe never places: the placement tool's own parts and kinds
// that only the game makes.
constexpr std::array<unsigned, 61> kExcludedGuids = {
    1079u,       1081u,       0x0019A5F7u, 0x0BC25FAFu, 0x0D4BA4C8u, 0x152C7A14u, 0x165C4227u, 0x1CD89442u, 0x270181F2u,
    0x30F0E1E1u, 0x37EDD197u, 0x38063D8Du, 0x38D059BFu, 0x3A6A0428u, 0x3E7470F6u, 0x3FD182D0u, 0x40E65EA3u, 0x43E957F2u,
    0x4A0C562Fu, 0x4DE114EEu, 0x50323DB5u, 0x50907E06u, 0x51424EBDu, 0x51696045u, 0x5314C3B0u, 0x60571058u, 0x61B89983u,
    0x63416BA1u, 0x63E93FBAu, 0x6660026Fu, 0x6ACAF6ADu, 0x6CB11C3Cu, 0x6E3EC49Du, 0x70F69082u, 0x711CB03Cu, 0x750CC3C9u,
    0x7C8B8C2Du, 0x7F907075u, 0x7FD96B54u, 0x81E6BEF9u, 0x829242E3u, 0x82EA227Bu, 0x898EA437u, 0x8D9D1F20u, 0x95D17248u,
    0x98301C41u, 0x9E12BF3Cu, 0xA0E59F03u, 0xAAB6C6A0u, 0xB1A41588u, 0xB3593868u, 0xB54AF253u, 0xB6FB9EBCu, 0xB906B10Cu,
    0xBF1C5EFCu, 0xC4BE2870u, 0xCD4ABF55u, 0xD688B524u, 0xD7A2D2C4u, 0xE25246D2u, 0xEDA366C9u,
};

// The segment bits of a tile's walls. 16 and 32 are the diagonals: they carry two half floors in
// PlaceHut, and the search for hanging objects leaves them out.
constexpr unsigned kSegments[] = {1, 2, 4, 8, 16, 32};
constexpr int kPlacementGUID = 1079;
// The placement error that means another try may succeed. PlaceHut answers it by moving the record
// to the next pass.
constexpr int kRetryLater = 24;
constexpr short kUserFlagsCleared = static_cast<short>(0xFFF4);
constexpr short kUserFlagsHut = 0x20;
constexpr unsigned kMiscPlacementPart = 128;

// Stands in whenever gpServices is null, so GetHutServices can return a reference in either case.
HutServices gDefaultServices;
HutServices* gpServices = nullptr;

ObjSelector* SelectorOf(int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetSelectorByGUID(guid) : nullptr;
}

// Clears bits 0, 1 and 3 of the user flags and sets bit 5, keeping the others: 0x0F becomes 0x04
// and then 0x24. PlaceHut uses it for the shell and for objects that stand half indoors and half
// outdoors.
void MarkHutObject(cXObject* object)
{
    object->SetData(kFieldUserFlags,
                    static_cast<short>((object->GetData(kFieldUserFlags) & kUserFlagsCleared) | kUserFlagsHut));
}

// Recipe tile to world: turned about the recipe's origin, moved by the
// building's tile, on the record's own level.
CTilePt ToWorld(const CTilePt& recipeTile, const CTilePt& tile, int direction)
{
    // Width and height 0 put the turning centre at the recipe's origin. With direction 2, recipe
    // tile (3, 1) turns to (-1, 3), and a building at (10, 20) puts it at (9, 23).
    CTilePt turned;
    HUTIO::RotatePoint(recipeTile, turned, 0, 0, static_cast<unsigned>(direction));
    return CTilePt(turned.GetX() + tile.GetX(), turned.GetY() + tile.GetY(), recipeTile.GetLevel());
}

// The live layout comes first and the town's is the fallback. The result can still be null, which
// the two lookups below pass on as no lot.
LotsLayout* Layout()
{
    return LotsLayout::Instance() ? LotsLayout::Instance() : GetTownLayout();
}

LogicalLot* LotUnder(const CTilePt& tile)
{
    LotsLayout* layout = Layout();
    return layout ? layout->GetLogicalLotPtrFromPosition(EVec2(tile.GetXf(), tile.GetYf())) : nullptr;
}

LogicalLot* PlayerLot()
{
    LotsLayout* layout = Layout();
    return layout ? layout->GetPlayerLogicalLot() : nullptr;
}

// Goes by the object's id through the module. Null objects and a missing module are ignored, so
// callers need no test of their own.
void Kill(cXObject* object)
{
    if (ObjectModule* module = ObjectModule::Get(); module && object)
        module->KillObject(object->GetID());
}

// The parts of an object: the lead and the parts after it, or the object.
std::vector<cXObject*> PartsOf(cXObject* object)
{
    // Starts from the first part, not from the one passed in, so a caller may hand over whichever
    // part it holds. The result has more than one entry only for a real multi-tile object.
    std::vector<cXObject*> parts;
    auto* multi = dynamic_cast<cXMTObject*>(object);
    if (multi && multi->IsReallyMultiTile())
        for (cXMTObject* part = multi->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            parts.push_back(part);
    else
        parts.push_back(object);
    return parts;
}

// The objects on a tile: its object and those standing beside it there.
std::vector<cXObject*> ObjectsOnTile(const CTilePt& tile)
{
    // The list is taken before the caller acts, since moving or killing an object would break the
    // sibling chain during the walk. Levels are not compared here; the callers do that themselves.
    std::vector<cXObject*> objects;
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return objects;
    for (cXObject* object = module->GetXObjectFromID(module->GetTileObjectID(tile)); object;
         object = object->GetNextObjectSibling())
        objects.push_back(object);
    return objects;
}

} // namespace

HutServices::~HutServices() = default;

cXObject* HutServices::CreateObjectFromSelector(ObjSelector* selector)
{
    ObjectModule* module = ObjectModule::Get();
    if (!module || !selector)
        return nullptr;
    // Id 0 means that the module could not make the object.
    const short id = module->MakeNewOutOfWorldObject(selector, nullptr);
    return id != 0 ? module->GetXObjectFromID(id) : nullptr;
}

// A refusal leaves its code in cXObject::gPlacementError, which AddObject reads straight after the
// call.
bool HutServices::IsLegalToPlaceAtLocation(cXObject* object, const FTilePt& at, int level)
{
    return object && object->CanPlace(at, level, nullptr, 0);
}

HutServices& GetHutServices()
{
    return gpServices ? *gpServices : gDefaultServices;
}

// Only the pointer is kept, with no ownership: an installed service must outlive its use here, or
// be replaced with null before it goes.
void SetHutServices(HutServices* services)
{
    gpServices = services;
}

// Quarter turns about the centre (width / 2, height / 2), halved as integers. About the origin,
// (3, 1) goes to (-1, 3) for direction 2, (-3, -1) for 4 and (1, -3) for 6. The level is carried
// over unchanged.
bool HUTIO::RotatePoint(const CTilePt& in, CTilePt& out, int width, int height, unsigned direction)
{
    const int cx = width / 2;
    const int cy = height / 2;
    const int dx = in.GetX() - cx;
    const int dy = in.GetY() - cy;
    int x = cx;
    int y = cy;
    // The mask drops bit 0 and wraps sums of two directions: 6 + 4 = 10 is handled as 2. Negative
    // or large values therefore also land on one of the four cases.
    switch (direction & 6)
    {
    case 0:
        x = in.GetX();
        y = in.GetY();
        break;
    case 2:
        x = cx - dy;
        y = cy + dx;
        break;
    case 4:
        x = cx - dx;
        y = cy - dy;
        break;
    case 6:
        x = cx + dy;
        y = cy - dx;
        break;
    default:
        break;
    }
    out = CTilePt(x, y, in.GetLevel());
    return true;
}

bool HUTIO::ValidateGuidForRecipeObject(int guid)
{
    return std::find(kExcludedGuids.begin(), kExcludedGuids.end(), static_cast<unsigned>(guid)) == kExcludedGuids.end();
}

bool HUTIO::IsUnwantedStairObject(int guid)
{
    // A GUID without a catalogue entry answers false here; AddObject then turns it down when it
    // looks for the same entry.
    ObjSelector* selector = SelectorOf(guid);
    return selector && selector->GetDefinition() &&
           selector->GetDefinition().Field(ObjDefinition::kBuildModeTypeOffset) == 13;
}

void HUTIO::AddObjectToInventoryOrSell(cXObject* object)
{
    if (!object)
        return;
    // Works on the lead, so passing a single part removes the whole object.
    cXObject* lead = object->GetLeadObject();
    if (!GetObjectWorldServices().IsAuthorMode())
    {
        // The receiving household is that of the selected person. With nobody selected, or a
        // person without a family, the object is neither stored nor sold and simply goes.
        cXObject* person = GetLotTreeServices().GetSelectedPerson();
        Neighbor* record = person ? person->GetNeighbor() : nullptr;
        Family* family = record ? record->GetFamily() : nullptr;
        if (family)
        {
            InventoryItems* inventory = family->GetFamilyInventory();
            // Selling is the fallback for a household without an inventory or with one that
            // refuses the item.
            if (!inventory || inventory->AddObjectItem(lead, 0) == InventoryItems::kInvalidIndex)
                family->SellObject(lead);
        }
    }
    // Comes last because the inventory and the sale both still need the live object.
    Kill(lead);
}

void HUTIO::AddFloor(const CTilePt& tile, unsigned char pattern)
{
    cFixedWorld* world = GetFixedWorld();
    // Only an empty tile takes the pattern, so a floor already there wins over the recipe's.
    if (world && world->GetFloor(tile) == 0)
        world->SetFloor(tile, pattern);
}

// The segment, its style and the near pattern go on the tile itself, the far pattern on the tile
// across under the opposite segment. The neighbour gets a pattern only, not a second segment. If
// the segment already stands, nothing of it changes, neither style nor patterns.
void HUTIO::AddWallToTile(const CTilePt& tile, unsigned segment, unsigned style, unsigned thisSide, unsigned otherSide,
                          unsigned side1, unsigned side2)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    TileWalls walls = world->GetWall(tile);
    if ((walls.segments & segment) != 0)
        return;
    walls.AddWall(segment);
    walls.SetStyle(static_cast<WallStyle>(style), segment);
    walls.SetPattern(static_cast<WallPattern>(thisSide), segment, side1);
    // TileWalls is a local copy, so the changes count only once written back. The neighbour is
    // read after this write; were it the same tile, reading it earlier would lose the new segment.
    world->SetWall(tile, walls);
    CTilePt across = tile;
    TileWalls::GetAdjacentTile(segment, &across);
    TileWalls neighbour = world->GetWall(across);
    neighbour.SetPattern(static_cast<WallPattern>(otherSide), TileWalls::GetOppositeSegment(segment), side2);
    world->SetWall(across, neighbour);
}

void HUTIO::AddFloorToDiagonalWall(const CTilePt& tile, unsigned, unsigned side1, unsigned side2, unsigned char floor1,
                                   unsigned char floor2)
{
    cFixedWorld* world = GetFixedWorld();
    // A zero side names no half of the tile to hold a floor.
    if (!world || side1 == 0 || side2 == 0)
        return;
    TileWalls walls = world->GetWall(tile);
    walls.SetFloorValue(floor1, side1);
    walls.SetFloorValue(floor2, side2);
    world->SetWall(tile, walls);
    // The two half floors now live in the wall record. The tile's own floor is overwritten with
    // 255 whatever it was, unlike in AddFloor, and being non-zero it also keeps AddFloor from
    // filling the tile later.
    world->SetFloor(tile, 255);
}

// Tries the spot as it is first, and only when that fails for a reason other than kRetryLater
// empties the footprint and tries once more. The result is the lead part of the new object, or an
// object that already stood there.
cXObject* HUTIO::AddObject(const CTilePt& pos, int direction, int guid, int, int& error)
{
    ObjSelector* selector = SelectorOf(guid);
    if (!selector || !selector->GetDefinition())
        return nullptr;
    const ObjDefinition& def = selector->GetDefinition();
    if ((def.IsSingleTile() && def.GetType() == 9) || !ValidateGuidForRecipeObject(guid))
        return nullptr;
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return nullptr;
    // The same GUID on the same tile and level counts as already placed and is returned instead of
    // a second copy. Build mode type 10 is exempt, so such objects can be added more than once.
    if (module->GetTileObjectID(pos) != 0 && def.Field(ObjDefinition::kBuildModeTypeOffset) != 10)
        for (cXObject* standing : ObjectsOnTile(pos))
            if (standing->GetLevel() == pos.GetLevel() && static_cast<int>(standing->GetGUID()) == guid)
                return standing;
    HutServices& services = GetHutServices();
    cXObject* object = services.CreateObjectFromSelector(selector);
    if (!object)
        return nullptr;
    object = object->GetLeadObject();
    // The floor of 1 keeps the division below from a zero divisor. With a granularity of 2,
    // direction 6 becomes Turn(3).
    const int granularity = std::max<int>(1, object->GetData(23));
    object->Turn(direction / granularity);
    const FTilePt at = pos.ToFTilePt();
    auto place = [&] {
        error = 0;
        object->UserPlace(at, pos.GetLevel(), nullptr, 0);
        object->SetWasPlacedByPlayer(true);
        return object;
    };
    // The object was turned before this test, so it is judged in the direction it will stand in.
    if (services.IsLegalToPlaceAtLocation(object, at, pos.GetLevel()))
        return place();
    // Gives up before the footprint is cleared: nothing that stands there is sold for an object
    // that gets another try in a later pass.
    if (cXObject::gPlacementError == kRetryLater)
    {
        error = kRetryLater;
        Kill(object);
        return nullptr;
    }
    // Clear the footprint. Each tile's objects are listed before any of them
    // is moved, so that a person teleported onto the tile is not met again.
    for (cXObject* part : PartsOf(object))
    {
        CTilePt tile = pos;
        // A part's tile is the lead's tile plus the part's offsets, read after the turn. The level
        // offset counts too, so upper parts clear their own story.
        if (auto* multi = dynamic_cast<cXMTObject*>(part); multi && multi->IsReallyMultiTile())
            tile = CTilePt(pos.GetX() + multi->GetRotX(), pos.GetY() + multi->GetRotY(),
                           pos.GetLevel() + multi->GetLevelOff());
        for (cXObject* standing : ObjectsOnTile(tile))
        {
            // The list can hold several parts of one object, and selling the first kills them
            // together. Validity is therefore asked before the pointer is used for its level.
            if (!module->IsValidObject(standing) || standing->GetLevel() != tile.GetLevel())
                continue;
            if (standing->IsPerson())
            {
                if (auto* person = dynamic_cast<cXPerson*>(standing))
                    person->Teleport(pos.GetEVec3(), false, false, true, false, nullptr, false);
            }
            else
                AddObjectToInventoryOrSell(standing);
        }
    }
    if (services.IsLegalToPlaceAtLocation(object, at, pos.GetLevel()))
        return place();
    error = cXObject::gPlacementError;
    Kill(object);
    return nullptr;
}

// The order is shell, floors, walls, half floors, rooms, then objects in three passes. The recipe
// is changed on the way: placed records are marked, so read it afresh before building from it
// again.
bool HUTIO::PlaceHut(HutRecipe* recipe, const CTilePt& tile, int direction, int shellGuid,
                     ProtectedObjectMap& protectedObjects, bool keepStairs)
{
    if (!recipe || !recipe->loaded)
        return false;
    LogicalLot* lot = LotUnder(tile);
    if (!lot)
        return false;
    int error = 0;
    // The shell goes to level 1 whatever the level of the tile. It comes first so that a failure
    // here returns before floors or walls are laid.
    cXObject* shell = AddObject(CTilePt(tile.GetX(), tile.GetY(), 1), direction, shellGuid, shellGuid, error);
    // Without its shell the building has nothing to stand for it.
    if (!shell)
        return false;
    MarkHutObject(shell);
    if (auto* body = dynamic_cast<cXShell*>(shell))
        body->SetupShellToLot();
    else
        lot->SetShell(shell);

    for (const auto& floor : recipe->floors)
        AddFloor(ToWorld(floor->tile, tile, direction), floor->pattern);

    // Quarter turns from the direction: 0, 2, 4 and 6 give 0, 1, 2 and 3.
    const int q = (direction / 2) & 3;
    HutServices& services = GetHutServices();
    for (const auto& wall : recipe->walls)
    {
        const CTilePt pos = ToWorld(wall->tile, tile, direction);
        const unsigned mask = TileWalls::RotateSegment(static_cast<unsigned>(wall->mask), q);
        const unsigned s1 =
            wall->side1 ? TileWalls::RotateDiagonal(static_cast<unsigned>(wall->side1), (4 - q) & 3) : 0;
        const unsigned s2 =
            wall->side2 ? TileWalls::RotateDiagonal(static_cast<unsigned>(wall->side2), (4 - q) & 3) : 0;
        // One wall record can hold several segments in its mask. Each is tested for conflicts and
        // added separately, since a segment that already stands must not stop the others.
        for (unsigned segment : kSegments)
        {
            if ((mask & segment) == 0)
                continue;
            cXObject* conflict = services.ConflictingArchitecture(pos, segment);
            // A person in the way is left alone; other objects are stored or sold before the
            // segment goes up.
            if (conflict && !conflict->IsPerson())
                AddObjectToInventoryOrSell(conflict);
            AddWallToTile(pos, segment, static_cast<unsigned>(wall->style),
                          static_cast<unsigned>(wall->patternThisSide), static_cast<unsigned>(wall->patternOtherSide),
                          s1, s2);
        }
    }
    // Half floors need a record whose mask is exactly one diagonal and which names both sides.
    // This runs after the floors, so the 255 mark replaces a plain floor the recipe put on the
    // same tile.
    for (const auto& wall : recipe->walls)
        if ((wall->mask == 16 || wall->mask == 32) && wall->side1 != 0 && wall->side2 != 0)
            AddFloorToDiagonalWall(
                ToWorld(wall->tile, tile, direction), TileWalls::RotateSegment(static_cast<unsigned>(wall->mask), q),
                TileWalls::RotateDiagonal(static_cast<unsigned>(wall->side1), q),
                TileWalls::RotateDiagonal(static_cast<unsigned>(wall->side2), q), wall->floor1, wall->floor2);
    // The walls are up by now, and the room layer has to reflect them before the objects come: it
    // decides below which parts count as indoors.
    lot->GetRoomManager()->ComputeRooms();

    const EBound3 bounds = lot->GetBounds();
    // A record is tried in the pass it names. One refused with kRetryLater moves on by one: from
    // pass 0 it is tried again in pass 1, once the rest of pass 0 stands. After a refusal in pass
    // 2 its number is 3, which no pass matches.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& record : recipe->objects)
        {
            if (record->guid == 0 || record->pass != pass)
                continue;
            if (!keepStairs && IsUnwantedStairObject(record->guid))
                continue;
            const CTilePt pos = ToWorld(record->tile, tile, direction);
            // Matched by GUID alone, because the key still holds the object's old tile.
            auto kept = std::find_if(protectedObjects.begin(), protectedObjects.end(), [&](const auto& entry) {
                return static_cast<int>(entry.second->GetGUID()) == record->guid;
            });
            if (kept != protectedObjects.end())
            {
                // The pointer is taken out before the erase, which invalidates the iterator. The
                // object then goes back in under its new tile, for RepositionProtectedObjects to
                // use. Its direction is wrapped into 0 to 6: 6 + 4 gives 2.
                cXObject* object = kept->second;
                protectedObjects.erase(kept);
                object->SetData(kFieldDirection, static_cast<short>((direction + record->direction) & 6));
                protectedObjects[{pos, record->guid}] = object;
                continue;
            }
            cXObject* object = AddObject(pos, direction + record->direction, record->guid, shellGuid, error);
            if (object && LotBounds::Contains(bounds, pos.GetXf(), pos.GetYf()))
            {
                // No pass matches -1, so the record is finished, also for a later call with the
                // same recipe object.
                record->pass = -1;
                const TileDataSet* data = lot->GetTileDataSet().get();
                const std::vector<cXObject*> parts = PartsOf(object);
                if (data && parts.size() > 1)
                {
                    // Room 0 counts as outdoors. Parts off the lot's tile data are left out of the
                    // test, and the object is marked only when it has parts on both sides, such as
                    // one in room 3 and one in room 0.
                    bool inside = false;
                    bool outside = false;
                    for (cXObject* part : parts)
                    {
                        const CTilePt local = data->WorldToLocal(part->GetCTilePt());
                        if (data->OutOfBounds(local))
                            continue;
                        (data->GetRoomLayer().At(local) == 0 ? outside : inside) = true;
                    }
                    if (inside && outside)
                        MarkHutObject(object);
                }
            }
            else if (!object && error == kRetryLater)
                ++record->pass;
        }
    lot->GetRoomManager()->ComputeRooms();
    RemovedObjectOutsideNotOnFirstFloor(*lot);
    GetLotTreeServices().RecalcHouse();
    return true;
}

// Collects objects above or below level 1 that stand in room 0. One part there is enough to take
// the whole object, since the lead is what gets collected.
void HUTIO::RemovedObjectOutsideNotOnFirstFloor(LogicalLot& lot)
{
    std::vector<cXObject*> objects;
    lot.GetObjects(objects);
    std::vector<cXObject*> collected;
    for (cXObject* object : objects)
    {
        // Only the low byte of the field is compared with room 0.
        if (object->IsPerson() || object->GetLevel() == 1 || (object->GetData(kFieldRoom) & 0xFF) != 0)
            continue;
        cXObject* lead = object->GetLeadObject();
        if (std::find(collected.begin(), collected.end(), lead) == collected.end())
            collected.push_back(lead);
    }
    // Selling waits until the walk is done: it kills objects, and the first list may still hold
    // pointers to their other parts.
    for (cXObject* object : collected)
        AddObjectToInventoryOrSell(object);
}

void TeleportTavsToMailbox(LogicalLot* lot)
{
    cXObject* mailbox = lot ? lot->GetMailBoxOnLot() : nullptr;
    if (!mailbox || !lot->GetOwner())
        return;
    // In the order a teleport that swaps its axes takes.
    const EVec3 at = lot->GetMailBoxPosition();
    // A copy of the list, so that teleporting cannot disturb the walk.
    const std::vector<cXObject*> persons = lot->GetOwner()->GetTavList();
    for (cXObject* person : persons)
    {
        person->SetData(kFieldRoom, 0);
        if (auto* live = dynamic_cast<cXPerson*>(person))
            live->Teleport(at, true, true, true, true, lot->GetOwner(), false);
    }
}

// The search ignores case but the base keeps its own: "Villa_UP03" gives "Villa" and 3. A null
// shell or name gives an empty base at level 1.
void GetShellNameAndLevel(cXObject* shell, std::string& base, int& level)
{
    const std::string name = shell && shell->GetName() ? shell->GetName() : "";
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The level is the name's last "_up": an earlier one belongs to the base.
    const std::size_t at = lower.rfind("_up");
    if (at == std::string::npos)
    {
        // Names of shells that cannot be upgraded carry no level: the first.
        base = name;
        level = 1;
        return;
    }
    base = name.substr(0, at);
    // Skips the three characters of "_up". Leading zeros are fine, and with no digits after the
    // token the level is 0.
    level = std::atoi(name.c_str() + at + 3);
}

// Rebuilds the shell from the recipe of its own name or, when that has none, of the nearest lower
// level that has one. The stairs of the recipe are kept.
void HUTIO::ResetShellToRecipe(LogicalLot* lot, bool furnished)
{
    cXObject* shell = lot ? lot->GetShell() : nullptr;
    if (!shell)
        return;
    std::string name = shell->GetName() ? shell->GetName() : "";
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t split = lower.rfind(std::string(hutformat::SHELL_TOKEN_SEP) + hutformat::SHELL_UP_TOKEN);
    const std::size_t at = split == std::string::npos ? split : split + 1;
    unsigned id = GetHutRecipeId(name, furnished);
    // The name is split just after the separator and its last four characters are counted down by
    // their final digit: "villa_up03" tries "villa_up02" and then "villa_up01". At 1 the search
    // ends. The name changes along with the id, so the catalogue lookup below asks for the shell
    // that matches the recipe.
    if (id == 0 && at != std::string::npos && name.size() >= 4)
    {
        const std::string prefix = name.substr(0, at);
        std::string suffix = name.substr(name.size() - 4);
        while (id == 0 && std::isdigit(static_cast<unsigned char>(suffix.back())) && suffix.back() > '1')
        {
            --suffix.back();
            name = prefix + suffix;
            id = GetHutRecipeId(name, furnished);
        }
    }
    HutRecipe recipe;
    ReadHutRecipe(&recipe, id);
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByName(name.c_str()) : nullptr;
    if (!selector)
        return;
    // Tile and direction are taken while the shell still exists; RemoveShell comes next.
    const CTilePt tile = shell->GetCTilePt();
    const int direction = shell->GetDirection();
    lot->RemoveShell(false);
    ProtectedObjectMap none;
    PlaceHut(&recipe, tile, direction, static_cast<int>(selector->GetDefinition().GetGUID()), none, true);
}

namespace
{

// A level of 1 or more is used as given; otherwise it is the one after the shell's own, so 0 on an
// "_up02" shell gives 3. The base is filled in either way.
int TargetLevel(cXObject* shell, int level, std::string& base)
{
    int current = 1;
    GetShellNameAndLevel(shell, base, current);
    return level >= 1 ? level : current + 1;
}

} // namespace

// Changes nothing: it lays the target recipe's footprint at the present shell's tile and direction
// and tests that those tiles lie on the lot and can be built on. A player lot without a shell
// answers true.
bool HUTIO::CanUpgradeShell(int level)
{
    LogicalLot* lot = PlayerLot();
    if (!lot || !lot->GetShell())
        return true;
    cXObject* shell = lot->GetShell();
    std::string base;
    const int target = TargetLevel(shell, level, base);
    HutRecipe recipe;
    std::string name;
    ReadHutRecipeForShellLevel(base, target, recipe, name);
    cFixedWorld* world = GetFixedWorld();
    const TileDataSet* data = lot->GetTileDataSet().get();
    const CTilePt at = shell->GetCTilePt();
    for (const CTilePt& foot : recipe.footprint)
    {
        const CTilePt t = ToWorld(foot, at, shell->GetDirection());
        if (!data || data->WorldPosOutOfBounds(t) || (world && !world->IsBuildable(t)))
            return false;
    }
    return true;
}

// Resolves the target level once, so the test and the recipe read use the same one. The steps
// after the selector test change the lot, and the function has no way back from there.
void HUTIO::UpgradeShell(int level)
{
    LogicalLot* lot = PlayerLot();
    if (!lot || !lot->GetShell())
        return;
    cXObject* shell = lot->GetShell();
    std::string base;
    const int target = TargetLevel(shell, level, base);
    if (!CanUpgradeShell(target))
        return;
    HutRecipe recipe;
    std::string name;
    ReadHutRecipeForShellLevel(base, target, recipe, name);
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByName(name.c_str()) : nullptr;
    if (!selector)
        return;
    ProtectedObjectMap kept;
    // Protected objects are picked up before floors and walls are cleared, so that the clearing
    // does not sell them. PlaceHut re-keys those the recipe places, and they are set down again at
    // the end.
    lot->PickupProtectedObjects(kept);
    const CTilePt tile = shell->GetCTilePt();
    const int direction = shell->GetDirection();
    // A recipe of 2 levels passes 3: objects on level 3 and above go, and stair kinds on level 2
    // as well.
    ClearInvalidFloors(recipe.levels + 1);
    ShellUpgradeWallFtor walls(lot);
    ForAllLotWalls(*lot, walls);
    for (cXObject* object : walls.objects)
        if (ObjectModule::Get() && ObjectModule::Get()->IsValidObject(object))
            AddObjectToInventoryOrSell(object);
    if (cFixedWorld* world = GetFixedWorld())
        world->CommitWallChanges();
    // The lot lets go of the shell before it is killed, so it does not keep a pointer to a dead
    // object. Tile and direction were saved above for the same reason.
    lot->SetShell(nullptr);
    Kill(shell);
    PlaceHut(&recipe, tile, direction, static_cast<int>(selector->GetDefinition().GetGUID()), kept, false);
    lot->RepositionProtectedObjects(kept);
    TeleportTavsToMailbox(lot);
}

// Runs the walk of the upgrade with the counting functor. A multi-tile object counts once, because
// leads are collected without duplicates.
int HUTIO::GetNumObjectsToRemoveOnUpgrade()
{
    LogicalLot* lot = PlayerLot();
    if (!lot)
        return 0;
    ShellWallObjectCountFtor count(lot);
    ForAllLotWalls(*lot, count);
    return static_cast<int>(count.objects.size());
}

// Levels is the first level that is no longer allowed. Objects at or above it are stored or sold,
// while persons are brought down to level 1 at the same x and y.
void HUTIO::ClearInvalidFloors(int levels)
{
    LogicalLot* lot = PlayerLot();
    if (!lot)
        return;
    std::vector<cXObject*> objects;
    lot->GetObjects(objects);
    std::vector<cXObject*> collected;
    auto collect = [&](cXObject* object) {
        if (std::find(collected.begin(), collected.end(), object) == collected.end())
            collected.push_back(object);
    };
    for (cXObject* object : objects)
    {
        const int level = object->GetLevel();
        if (auto* multi = dynamic_cast<cXMTObject*>(object); multi && multi->IsReallyMultiTile())
        {
            // A multi-tile object is judged once, by its lead and the lead's level; its other
            // parts are passed over.
            cXObject* lead = multi->GetLeadObject();
            if (lead != object)
                continue;
            const short kind = lead->GetDefField(ObjDefinition::kBuildModeTypeOffset);
            // Build mode types 13 and 14 also go from the highest allowed level. With levels 3,
            // such an object on level 2 is removed and one on level 1 stays.
            if (level >= levels || (level == levels - 1 && (kind == 13 || kind == 14)))
                collect(lead);
        }
        else if (object->IsPerson())
        {
            if (level >= levels)
            {
                object->SetLevel(1);
                if (auto* person = dynamic_cast<cXPerson*>(object))
                    person->Teleport(CTilePt(object->GetCTilePt().GetX(), object->GetCTilePt().GetY(), 1).GetEVec3M(),
                                     true, true, true, false, nullptr, false);
            }
        }
        else if (level >= levels)
            collect(object);
    }
    // Kept apart from the walk because selling kills objects that the first list still points to.
    for (cXObject* object : collected)
        AddObjectToInventoryOrSell(object);
}

WallFtor::~WallFtor() = default;

void WallFtor::operator()(TileWalls, unsigned, const CTilePt&) {}

void ForAllLotWalls(LogicalLot& lot, WallFtor& ftor)
{
    const TileDataSet* data = lot.GetTileDataSet().get();
    cFixedWorld* world = GetFixedWorld();
    if (!data || !world)
        return;
    // Column by column, each tile's stories together, as the wall manager
    // walks the lot.
    for (int x = 0; x < data->GetXSize(); ++x)
        for (int y = 0; y < data->GetYSize(); ++y)
            for (int level = 1; level <= data->GetLevels(); ++level)
            {
                // The loop counts in the lot's own tiles and the origin moves them into the world:
                // local x 2 on a lot with origin 40 is world x 42. Levels start at 1.
                const CTilePt tile(x + data->GetOriginX(), y + data->GetOriginY(), level);
                const TileWalls walls = world->GetWall(tile);
                for (unsigned segment : kSegments)
                    if ((walls.segments & segment) != 0)
                        ftor(walls, segment, tile);
            }
}

void ShellUpgradeWallFtor::operator()(TileWalls walls, unsigned segment, const CTilePt& tile)
{
    Handle(walls, segment, tile, true);
}

void ShellWallObjectCountFtor::operator()(TileWalls walls, unsigned segment, const CTilePt& tile)
{
    Handle(walls, segment, tile, false);
}

// Shared by the upgrade and the count, which differ only in the remove flag. Results gather in the
// functor's object list across the whole walk.
void ShellUpgradeWallFtor::Handle(TileWalls walls, unsigned segment, const CTilePt& tile, bool remove)
{
    const TileDataSet* data = mpLot ? mpLot->GetTileDataSet().get() : nullptr;
    cFixedWorld* world = GetFixedWorld();
    if (!data || !world)
        return;
    // The wall model is asked for in lot coordinates, while reading and writing walls uses world
    // ones.
    const CTilePt local = data->WorldToLocal(tile);
    // Only the shell's own wall pieces (model 0) go with the old shell.
    if (GetWorldServices().GetWallModelId(local, segment, 0) != 0)
        return;
    if (remove)
        walls.RemoveWall(segment);
    world->SetWall(tile, walls);
    if (segment == 16 || segment == 32)
        return;
    // What hangs on the wall stands on one of the two tiles at its ends.
    CTilePt across = tile;
    TileWalls::GetAdjacentTile(segment, &across);
    for (const CTilePt& end : {tile, across})
        for (cXObject* object : ObjectsOnTile(end))
            if (object->GetLevel() == end.GetLevel() && (object->GetData(13) & 0xF) != 0)
            {
                cXObject* lead = object->GetLeadObject();
                if (std::find(objects.begin(), objects.end(), lead) == objects.end())
                    objects.push_back(lead);
            }
}

// Needs the placement object set beforehand. It adds one part per footprint tile, and a failed
// part does not stop the others: the rest are still made and the result is false.
bool HUTIO::MakeHutPlacementObject(HutRecipe* recipe)
{
    if (!mpPlacementObject || !recipe || !recipe->loaded)
        return false;
    ObjectModule* module = ObjectModule::Get();
    ObjSelector* selector = SelectorOf(kPlacementGUID);
    bool all = true;
    for (const CTilePt& tile : recipe->footprint)
    {
        cXObject* made = module && selector ? module->ConstructObject(selector, mpPlacementObject) : nullptr;
        auto* part = dynamic_cast<cXMTObject*>(made);
        // Id 0 means the module did not take the part, so it is deleted here. Deleting null is
        // harmless when construction itself failed.
        if (!part || module->AddObject(part, 0) == 0)
        {
            delete made;
            all = false;
            continue;
        }
        part->Initialize();
        // The recipe tile is stored unturned with direction 0.
        part->SetMultiTileOffset(tile.GetX(), tile.GetY(), 0);
        part->SetData(kFieldDirection, 0);
        part->SetData(kFieldPlacementFlags, 2);
        part->SetData(4, 1);
    }
    mpPlacementObject->Reset(true);
    mpPlacementObject->SetLevel(1);
    // The whole object is reset and its offsets assigned once, after the loop, when the parts have
    // been added.
    mpPlacementObject->AssignOffsets();
    for (cXMTObject* part = mpPlacementObject->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        part->SetMiscFlag(kMiscPlacementPart, true);
    return all;
}

// Tests the lot first and then the ground under each part, shading parts by their own result. Only
// the lead's offset is turned by the direction here; the parts' turned offsets are read as they
// stand, so the placement object must already face the same way.
bool HUTIO::IsValidFinalHutLocation(HutRecipe* recipe, const CTilePt& tile, int direction)
{
    if (!recipe || !recipe->loaded || !mpPlacementObject)
        return false;
    HutServices& services = GetHutServices();
    CTilePt a;
    RotatePoint(CTilePt(mpPlacementObject->GetOffsetX(), mpPlacementObject->GetOffsetY(), 1), a, 0, 0,
                static_cast<unsigned>(direction & 6));
    a = CTilePt(a.GetX() + tile.GetX(), a.GetY() + tile.GetY(), 1);
    const LogicalLot* lot = LotUnder(tile);
    // The lot must be at least the recipe's size both ways and have no shell yet. Size 10 fits a
    // lot 10 by 12 but not one 9 by 12.
    bool ok = lot && lot->GetMaxX() - lot->GetMinX() >= static_cast<float>(recipe->header.size) &&
              lot->GetMaxY() - lot->GetMinY() >= static_cast<float>(recipe->header.size) && !lot->GetShell();
    const bool unrestricted = services.CanPlaceWithoutRestriction();
    // A lot that fails ends the test early with only the lead shaded. With the unrestricted option
    // the walk goes on, so the parts still get their shading.
    if (!ok && !unrestricted)
    {
        services.ShadeModelToShowValidState(mpPlacementObject, false);
        return false;
    }
    cFixedWorld* world = GetFixedWorld();
    ObjectModule* module = ObjectModule::Get();
    for (cXMTObject* part = mpPlacementObject->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
    {
        const CTilePt t(a.GetX() + part->GetRotX(), a.GetY() + part->GetRotY(), 1);
        bool valid = world && !world->HasWalls(t) && world->IsBuildable(t);
        if (valid && module)
            if (cXObject* standing = module->GetXObjectFromID(module->GetTileObjectID(t)))
            {
                const short type = standing->GetType();
                // Objects of types 16, 9 and 2 may stay in the way without making the tile
                // invalid.
                valid = type == 16 || type == 9 || type == 2;
            }
        // One bad part fails the whole, yet the loop continues so that the remaining parts are
        // shaded too.
        ok = ok && valid;
        services.ShadeModelToShowValidState(part, valid);
    }
    return unrestricted || ok;
}
