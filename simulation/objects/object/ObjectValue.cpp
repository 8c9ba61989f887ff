// What an object is worth, what it adds to its room's score, how weather
// damage reaches it, how it names itself in the catalogue, its highlights,
// where the presentation layer shows it, its debug drawing and the two wall
// calls of the trees.
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "simulation/base/common/WeatherDamage.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectPrimitiveServices.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kEntryDamage = 32;
constexpr int kDamageKindsApplied = 3;
constexpr short kFirstGeneratedCatalogId = 2000;
constexpr short kLastGeneratedCatalogId = 2063;
constexpr int kFieldCatalogId = 68;
constexpr int kFieldWallExclusion = 13;
constexpr short kBuildModeTypeBoosted = 9;
constexpr float kBoundsRadius = 0.5f;
constexpr float kFrontVectorRise = 0.5f;
constexpr float kFrontVectorWidth = 0.05f;
constexpr float kPi = 3.14159265358979323846f;

cXMTObject* AsMultiTile(cXObject* object)
{
    return dynamic_cast<cXMTObject*>(object);
}

// Every part of a group in chain order, or the object alone.
template <typename Visit>
void ForEachPart(cXObject* object, Visit visit)
{
    // An object that is not multi-tile is its own only part. Otherwise the walk starts at the
    // first part of the chain, whichever part was passed in.
    cXMTObject* multi = AsMultiTile(object);
    if (!multi)
    {
        visit(object);
        return;
    }
    // Stops the walk after 0x4000 parts, so a chain that links back on itself still ends.
    int guard = 0;
    for (cXMTObject* part = multi->GetFirstMultiTileObject(); part && guard < 0x4000;
         part = part->GetNextMultiTileObject(), ++guard)
        visit(part);
}

// Unpacks from the top byte down and leaves each channel in 0 to 255, not 0 to 1: 0xFF800040 gives
// 255, 128, 0, 64.
EVec4 Colour(unsigned int rgba)
{
    return {static_cast<float>((rgba >> 24) & 0xFF), static_cast<float>((rgba >> 16) & 0xFF),
            static_cast<float>((rgba >> 8) & 0xFF), static_cast<float>(rgba & 0xFF)};
}

} // namespace

// A group takes its value from the first part of the chain alone, but one broken part anywhere in
// it halves that value. The halving is integer division, so 301 becomes 150.
int cXObject::GetCurrentValue()
{
    int value = 0;
    bool broken = false;
    if (IsMultiTile())
    {
        bool first = true;
        ForEachPart(this, [&](cXObject* part) {
            if (first)
                value = part->GetData(kFieldCurrentValue);
            first = false;
            broken = broken || part->GetData(kFieldBroken) != 0;
        });
    }
    else
    {
        // An object on its own is worth 0 without a selector whose GUID the services accept; the
        // group branch does not ask this.
        if (!mpSelector || !GetObjectPrimitiveServices().GuidIsOk(mpSelector->GetGUID()))
            return 0;
        value = GetData(kFieldCurrentValue);
        broken = GetData(kFieldBroken) != 0;
    }
    return broken ? value / 2 : value;
}

// Fills the room score field once: a value other than 0 is left as it stands, so the field must be
// set back to 0 before a new style can count. In a group only the lead object gets a score.
void cXObject::CalcRoomScoreImpact()
{
    if (IsMultiTile() && GetLeadObject() != this)
        return;
    if (GetData(kFieldRoomScoreImpact) != 0)
        return;
    float effect = GetStyle();
    if (effect == 0.0f)
        effect = 1.0f;
    // The first matching case wins, so a structure, portal or roof is halved even if its build
    // mode type is the boosted one.
    if (IsStructure() || IsPortal() || IsRoof())
        effect *= 0.5f;
    else if (IsPersonObject())
        effect = 0.0f;
    else if (GetBuildModeType() == kBuildModeTypeBoosted)
        effect *= 1.25f;
    // Adding 0.5 before the cut to int rounds to the nearest whole number. A style of 5 with the
    // boost is 6.25 and stores 6; a structure with style 0 counts as 1, is halved to 0.5 and
    // stores 1.
    SetData(kFieldRoomScoreImpact, static_cast<short>(static_cast<int>(0.5f + effect)));
}

// The result is handed back through `armour`, which is the part of each amount that is kept off
// the object; the return value is always 0.
int cXObject::CalcArmorAgainstDamage(const Weather::DamageEvent& event, Weather::Armor& armour)
{
    // A roof shelters nothing of itself.
    bool enclosed = false;
    bool roofed = false;
    if (IsRoof())
        enclosed = roofed = false;
    else if (IsStructure() || IsPortal())
    {
        // A structure or portal counts as enclosed only when the first two parts of its chain both
        // have a room other than 0. One with a single part therefore never does, and this branch
        // never sets `roofed`.
        int inRoom = 0;
        int parts = 0;
        ForEachPart(this, [&](cXObject* part) {
            if (parts < 2 && part->GetData(kFieldRoom) != 0)
                ++inRoom;
            ++parts;
        });
        enclosed = inRoom == 2;
    }
    else
    {
        GetObjectPrimitiveServices().GetRoomShelter(this, GetData(kFieldRoom), &enclosed, &roofed);
        // The world grid is asked about the object's tile only when the room reports no roof.
        if (!roofed)
            roofed = GetWorldGrid().HasRoof(GetCTilePt());
    }
    const short* amount = event.amounts;
    short* kept = armour.amounts;
    armour = Weather::Armor{};
    // Walls and roof together hold off amounts 0, 1 and 3 in full. Walls alone hold off half of
    // amount 0, and a roof alone amounts 1 and 3. Amount 2 is not held off in any case.
    if (enclosed && roofed)
    {
        kept[0] = amount[0];
        kept[1] = amount[1];
        kept[3] = amount[3];
    }
    else if (enclosed)
        kept[0] = static_cast<short>(amount[0] / 2);
    else if (roofed)
    {
        kept[1] = amount[1];
        kept[3] = amount[3];
    }
    return 0;
}

void cXObject::ApplyDamage(const Weather::DamageEvent& event, int level)
{
    if (GetTreeID(kEntryDamage) == 0)
        return;
    Weather::Armor armour;
    CalcArmorAgainstDamage(event, armour);
    int total = 0;
    // Adds up what gets past the armour for kinds 0 to 2; amount 3 has no part in the total. A
    // kind whose armour reaches level * 255 is left out whole. At level 1, event amounts of 300,
    // 40 and 10 against armour of 150, 0 and 0 give 150 + 40 + 10 = 200.
    for (int kind = 0; kind < kDamageKindsApplied; ++kind)
        if (armour.amounts[kind] < level * 255)
            total = std::max(0, total + event.amounts[kind] - armour.amounts[kind]);
    if (total <= 0)
        return;
    // The tree takes its parameters as shorts, so the total is capped at 32767 instead of wrapping
    // to a negative number.
    short params[4] = {static_cast<short>(std::min(total, 0x7FFF)), 0, 0, 0};
    RunTree(static_cast<ObjEntryPoint>(kEntryDamage), 0, params);
}

// A generated entry lives only until the next call on this object, which the two name getters
// below also make, so callers must not hold on to the pointer. The result is null without a
// selector.
CatalogResource* cXObject::GetObjectCatalogResource()
{
    // The entry made on the call before is let go: only the last one is
    // kept, and nothing else holds it.
    ClearCachedObjectCatalogResource();
    if (!mpSelector)
        return nullptr;
    ObjSelector* master = mpSelector->GetMasterSelector();
    const short id = GetData(kFieldCatalogId);
    // Ids 2000 to 2063 get an entry built for this object, and the flag records that it must be
    // deleted here. For other ids the pointer is borrowed from the master selector.
    if (id >= kFirstGeneratedCatalogId && id <= kLastGeneratedCatalogId)
    {
        mpCatalogResource = CatalogResource::CreateInstance();
        mpCatalogResource->Load(master, id, master->GetIsPerson());
        mOwnsCatalogResource = true;
    }
    else
        mpCatalogResource = master->GetSelectorCatalogResource();
    return mpCatalogResource;
}

void cXObject::ClearCachedObjectCatalogResource()
{
    // A borrowed entry must not be deleted. Pointer and flag are cleared together, so a second
    // call does nothing.
    if (mOwnsCatalogResource)
        delete mpCatalogResource;
    mpCatalogResource = nullptr;
    mOwnsCatalogResource = false;
}

BString2 cXObject::GetObjectCatalogName(bool gender)
{
    CatalogResource* entry = GetObjectCatalogResource();
    const unsigned short* name = entry ? entry->GetName(gender) : nullptr;
    // A kind without a catalogue entry goes by the name its file gives it.
    return name ? BString2(name) : GetSelectorCatalogName(mpSelector, gender);
}

BString2 cXObject::GetObjectCatalogShortName(bool gender)
{
    CatalogResource* entry = GetObjectCatalogResource();
    const unsigned short* name = entry ? entry->GetShortName(gender) : nullptr;
    // Without a short name the selector's name is used, not the entry's full name.
    return name ? BString2(name) : GetSelectorCatalogName(mpSelector, gender);
}

// Replaces the bits under the hilite mask and keeps the other flags; bits of `index` outside the
// mask are dropped. A group is marked on every part unless it is dynamic, in which case only this
// object changes.
void cXObject::SetHilite(int index)
{
    auto set = [index](cXObject* part) {
        part->mMiscFlags = (part->mMiscFlags & ~kMiscHiliteMask) | (static_cast<unsigned int>(index) & kMiscHiliteMask);
    };
    cXMTObject* multi = AsMultiTile(this);
    if (multi && !multi->IsDynamic())
        ForEachPart(this, set);
    else
        set(this);
}

// Adds or removes the given bits on this object alone, leaving the other bits of mCurFlags as they
// were.
void cXObject::SetHighlight(unsigned short bits, bool on)
{
    mCurFlags = static_cast<unsigned short>(on ? mCurFlags | bits : mCurFlags & ~bits);
}

EVec3 cXObject::GetObjectPosition()
{
    return GetAverageLocation().ToWorldSpace3();
}

EBound3 cXObject::GetObjectBoundingBox()
{
    EBound3 box;
    if (mpInstance && GetObjectPrimitiveServices().GetInstanceBounds(this, &box))
        return box;
    // With no instance, or no bounds from it, the box is a unit cube around the average location:
    // a centre of (3, 4, 0) gives (2.5, 3.5, -0.5) to (3.5, 4.5, 0.5).
    const EVec3 at = GetAverageLocation().ToWorldSpace3();
    const EVec3 half{kBoundsRadius, kBoundsRadius, kBoundsRadius};
    return EBound3(at - half, at + half);
}

EMat4 cXObject::BuildDebugDrawMatrix()
{
    // Directions count eighths of a turn, so direction 2 turns by pi / 2. The position goes in the
    // fourth row, where DebugDraw reads it back.
    EMat4 matrix = RotationTf(kRotationAxisZ, static_cast<float>(GetDirection()) * kPi / 4.0f);
    const EVec3 at = mLocation.ToWorldSpace3();
    matrix.m[3][0] = at.x;
    matrix.m[3][1] = at.y;
    matrix.m[3][2] = at.z;
    return matrix;
}

void cXObject::DebugDraw(ERC* rc)
{
    const EMat4 matrix = BuildDebugDrawMatrix();
    // Only the position is taken from the matrix, so the cube stays aligned to the axes whichever
    // way the object faces.
    const EVec3 at{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
    const float r = GetDebugDrawRadius();
    const EVec3 half{r, r, r};
    GetObjectPrimitiveServices().Cube(rc, EBound3(at - half, at + half), Colour(GetDebugDrawColor()));
}

void cXObject::DrawFrontVector(ERC* rc)
{
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    const EVec4 leading{255.0f, 255.0f, 0.0f, 1.0f};
    const EVec4 other{0.0f, 255.0f, 255.0f, 1.0f};
    auto draw = [&](cXObject* object, bool lead) {
        EVec3 from = object->GetLocation().ToWorldSpace3();
        // Lifts the line half a unit above the ground height of the object's storey.
        from.z += kFrontVectorRise + services.GetInsideHeightFromGroundOfStory(object->GetCTilePt());
        const EVec3 to = from + object->GetDirectionVector();
        services.Vector(rc, from, to, kFrontVectorWidth, lead ? leading : other);
    };
    ForEachPart(this, [&](cXObject* part) {
        // Persons and the lead part of a group get the leading colour. Objects held in a part's
        // slots are drawn too, but not what those hold in turn.
        draw(part, part->IsPersonObject() || (IsMultiTile() && part->GetLeadObject() == part));
        for (int slot = 0; slot < part->CountObjectSlots(); ++slot)
            if (cXObject* held = part->GetContainedObject(slot))
                draw(held, held->IsPersonObject());
    });
}

// Works out on which sides the stack object's tile meets tiles of its own group, and stores them
// as a mask in its wall exclusion field. Only the stack object is written; the other parts need
// calls of their own.
int cXObject::MultiTileWallExclude(StackElem* frame)
{
    cXObject* target = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!target)
        return RaiseTreeError(kErrNoStackObjectData);
    cXMTObject* multi = AsMultiTile(target);
    // An object that is not multi-tile has no inner sides, so the call succeeds and leaves its
    // field alone.
    if (!multi)
        return kPrimTrue;
    unsigned short mask = 0;
    const short key = multi->GetDefField(ObjDefinition::kSubTileKeyOffset);
    ForEachPart(multi, [&](cXObject* part) {
        cXMTObject* other = AsMultiTile(part);
        if (!other || other == multi || other->GetDefField(ObjDefinition::kSubTileKeyOffset) != key)
            return;
        // Offsets are the target's minus the other part's, and only direct neighbours set a bit. A
        // target at (1, 0) between parts at (0, 0) and (2, 0) sees dx of 1 and -1, giving 0x800 |
        // 0x200 = 0xA00.
        const int dx = multi->GetOffsetX() - other->GetOffsetX();
        const int dy = multi->GetOffsetY() - other->GetOffsetY();
        if (dx == 1 && dy == 0)
            mask |= 0x800;
        else if (dx == -1 && dy == 0)
            mask |= 0x200;
        else if (dx == 0 && dy == 1)
            mask |= 0x100;
        else if (dx == 0 && dy == -1)
            mask |= 0x400;
    });
    multi->SetData(kFieldWallExclusion, static_cast<short>(mask));
    return kPrimTrue;
}

// Takes its arguments from the temps: 0 and 1 hold the ids of two objects, and 2 holds the style
// for the wall between their tiles.
int cXObject::SetWallStyle()
{
    cXObject* first = GetObjectFromID(GetTemp(0));
    cXObject* second = GetObjectFromID(GetTemp(1));
    if (!first || !second)
        return RaiseTreeError(kErrNoSuchObject);
    const WallStyle style = static_cast<unsigned short>(GetTemp(2));
    const CTilePt a = first->GetCTilePt();
    const CTilePt b = second->GetCTilePt();
    TileWallsSegment segA = kWallNone;
    TileWallsSegment segB = kWallNone;
    // Tiles with no segment between them answer false to the tree rather than raising an error.
    if (!TileWalls::GetWallSegsBetweenTiles(&a, &b, segA, segB))
        return kPrimFalse;
    WorldGrid& world = GetWorldGrid();
    // Each of the two tiles keeps its own record of the wall, so the style is set on both.
    for (const auto& [tile, segment] : {std::pair{a, segA}, std::pair{b, segB}})
    {
        TileWalls walls = world.GetWall(tile);
        if (!walls.HasWall(segment))
            return kPrimFalse;
        walls.SetStyle(style, segment);
        // `walls` is a local copy, so the new style reaches the grid only through this call.
        world.SetWall(tile, walls);
    }
    return kPrimTrue;
}
