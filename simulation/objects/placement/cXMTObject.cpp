/*
 * Links the parts of one many-tile object into a chain and lets a call on one part act on the
 * group. AssignOffsets turns the offsets from the definitions by the lead's facing, and
 * GetPartLocation adds the result to a point, so it has to run after a change of facing and before
 * CanPlace or Place. The base class moves the single parts; the trees that report a move run from
 * here, so that they see the group as a whole. Dynamic pieces join the chains of like neighbours
 * when placed and leave them when picked up.
 */
#include "simulation/objects/placement/cXMTObject.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/PlacementServices.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

// Facing counts eighths of a turn, so the even values are quarter turns: (1, 0) becomes (0, 1) at
// 2, (-1, 0) at 4 and (0, -1) at 6. Turning by (-facing) & 7 undoes a turn, which MergeDynamic
// relies on.
template <typename T>
void RotateCardinal(int facing, T& x, T& y)
{
    const T x0 = x;
    const T y0 = y;
    switch (facing & 7)
    {
    case 0:
        break;
    case 2:
        x = -y0;
        y = x0;
        break;
    case 4:
        x = -x0;
        y = -y0;
        break;
    case 6:
        x = y0;
        y = -x0;
        break;
    default:
        x = 0;
        y = 0;
        break;
    }
}

} // namespace

void CardinalRotateCoords(int facing, int& x, int& y)
{
    RotateCardinal(facing, x, y);
}

void CardinalRotateCoords(int facing, float& x, float& y)
{
    RotateCardinal(facing, x, y);
}

cXMTObject::cXMTObject(ObjSelector* selector, cXMTObject* lead) : cXObject(selector)
{
    SetLeader(lead);
}

cXMTObject::~cXMTObject()
{
    RemoveFromChain();
}

// Stores lead as given, and GetFirstMultiTileObject follows that link just once, so lead must be
// the first part of its chain. The part's own next link is dropped; followers do not come along.
void cXMTObject::SetLeader(cXMTObject* lead)
{
    mpLeader = lead;
    mpNextPart = nullptr;
    if (!lead)
        return;
    cXMTObject* last = lead;
    while (last->mpNextPart)
        last = last->mpNextPart;
    // The walk ends at this part when it is its own lead or already the end of the chain; linking
    // then would tie it to itself.
    if (last != this)
        last->mpNextPart = this;
}

// With a chain A, B, C: when B leaves, A links to C; when A leaves, B gets a null leader and C
// gets B. The turned offsets stay as they were, which is enough because GetPartLocation uses just
// the differences between parts.
void cXMTObject::RemoveFromChain()
{
    if (mpLeader && mpLeader != this)
    {
        for (cXMTObject* part = mpLeader; part; part = part->mpNextPart)
        {
            if (part->mpNextPart == this)
            {
                part->mpNextPart = mpNextPart;
                break;
            }
        }
    }
    else if (mpNextPart)
    {
        cXMTObject* heir = mpNextPart;
        for (cXMTObject* part = heir; part; part = part->mpNextPart)
            part->mpLeader = heir;
        heir->mpLeader = nullptr;
    }
    mpNextPart = nullptr;
    mpLeader = nullptr;
}

void cXMTObject::Initialize()
{
    cXObject::Initialize();
    GetDef().GetMultiTileOffsets(mOffsetX, mOffsetY);
    mOffsetLevel = GetDefField(ObjDefinition::kSubTileKeyOffset);
}

void cXMTObject::Reset(bool runMain)
{
    // The whole group resets through its lead. Running the parts' init trees
    // after the offsets are assigned comes with the placement of groups.
    if (!IsLeadObject())
    {
        GetFirstMultiTileObject()->Reset(runMain);
        return;
    }
    // The qualified call resets one part through the base class; a virtual call would come back
    // here and be sent to the lead again, without end.
    for (cXMTObject* part = this; part; part = part->mpNextPart)
        part->cXObject::Reset(runMain);
    AssignOffsets();
    for (cXMTObject* part = this; part; part = part->mpNextPart)
    {
        part->RunTree(0, 0, nullptr);
        if (!GetObjectWorldServices().IsAuthorMode())
        {
            part->RunTree(35, 0, nullptr);
            if (runMain)
                part->Simulate(0);
        }
        part->UpdateTavFlags();
    }
}

// Starts from the unturned offsets, so repeated calls do not add up turns. The lead comes out at
// (0, 0); a part at (1, 0) beside a lead at (0, 0) lands at (0, 1) when the lead faces 2. Levels
// are subtracted but not turned.
void cXMTObject::AssignOffsets()
{
    cXMTObject* lead = GetFirstMultiTileObject();
    const int facing = lead->GetDirection();
    for (cXMTObject* part = lead; part; part = part->mpNextPart)
    {
        part->mRotX = part->mOffsetX - lead->mOffsetX;
        part->mRotY = part->mOffsetY - lead->mOffsetY;
        part->mRotLevel = part->mOffsetLevel - lead->mOffsetLevel;
        CardinalRotateCoords(facing, part->mRotX, part->mRotY);
    }
}

bool cXMTObject::IsPartOfMe(cXObject* other)
{
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        if (part == other)
            return true;
    }
    return false;
}

namespace
{

// Must stay the same number as the tree that IsDynamic asks for in the header, since
// UpdateDynAdjacency runs this one.
constexpr int kEntryAdjacency = 8;
constexpr int kEntryPlaced = 9;
constexpr int kEntryPickedUp = 10;
constexpr int kEntryUserPlaced = 11;
constexpr int kEntryUserPickedUp = 12;
constexpr unsigned int kAnchorOffset = 58;
constexpr int kVersionRotLevel = 58;
constexpr int kVersionOffsets = 40;
constexpr int kErrorInContainer = 16;
constexpr int kErrorOutOfWorld = 1;
constexpr int kErrorNotPlaceable = 20;
constexpr int kFieldPlacementBits = 42;
constexpr int kFieldTurnStep = 23;

FTilePt Step(const FTilePt& from, int direction)
{
    return FTilePt{from.x + cXObject::sXDirTable[direction & 7] * 16,
                   from.y + cXObject::sYDirTable[direction & 7] * 16};
}

// The next sibling is read after visit returns, so visit must not unlink the object it is given.
// The count ends the walk after 0x4000 objects even if the links form a ring.
template <typename Visit>
void ForEachOnTile(const FTilePt& loc, int level, Visit visit)
{
    cXObject* at = cXObject::GetRootObject(loc, level);
    for (int guard = 0; at && guard < 0x4000; ++guard, at = at->GetNextObjectSibling())
        if (at->GetLevel() == level)
            visit(at);
}

void RunOnPartAndHeld(cXObject* part, int entry)
{
    part->RunTree(entry, 0, nullptr);
    for (int slot = 0; slot < part->CountObjectSlots(); ++slot)
        if (cXObject* held = part->GetContainedObject(slot); held && held != part)
            held->RunTree(entry, 0, nullptr);
}

} // namespace

void cXMTObject::GetPartLocation(const cXMTObject* part, const FTilePt& loc, int level, FTilePt* out,
                                 int* outLevel) const
{
    // Steps back from this part to the point the turned offsets count from, then out to the other
    // part. If this part has offset (1, 0) and is to stand at (40, 24), the base is (24, 24), and
    // a part with offset (0, 1) goes to (24, 40).
    const FTilePt base{loc.x - mRotX * 16, loc.y - mRotY * 16};
    *out = FTilePt{base.x + part->mRotX * 16, base.y + part->mRotY * 16};
    *outLevel = level - mRotLevel + part->mRotLevel;
}

FTilePt cXMTObject::GetAverageLocation()
{
    long long x = 0;
    long long y = 0;
    long long count = 0;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart, ++count)
    {
        x += part->mLocation.x;
        y += part->mLocation.y;
    }
    return count ? FTilePt{static_cast<int>(x / count), static_cast<int>(y / count)} : mLocation;
}

FTilePt cXMTObject::GetNearestLocation(const FTilePt& p)
{
    FTilePt best = mLocation;
    long long bestDistance = -1;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        const long long dx = part->mLocation.x - p.x;
        const long long dy = part->mLocation.y - p.y;
        const long long d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance)
        {
            bestDistance = d;
            best = part->mLocation;
        }
    }
    return best;
}

ObjectIterator cXMTObject::ObjectsAtTile(const FTilePt& p, int level) const
{
    ObjectIterator it;
    it.init(CTilePt(p, level), 0);
    return it;
}

// Measures the unturned offsets from 0, so the facing does not swap w and h. Offsets (0, 0), (1,
// 0) and (1, 1) give 2 by 2.
void cXMTObject::GetNumTiles(int& w, int& h)
{
    w = 1;
    h = 1;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        w = std::max(w, part->mOffsetX + 1);
        h = std::max(h, part->mOffsetY + 1);
    }
}

cXMTObject* cXMTObject::GetAnchorTile()
{
    for (cXMTObject* part = this; part; part = part->mpNextPart)
        if (part->GetDefField(kAnchorOffset) > 0)
            return part;
    return nullptr;
}

// A part with an instance of its own answers with that. Otherwise an ordinary group lends the
// first instance found in its chain, while a dynamic piece, one of the two listed GUIDs or a
// definition that shares its instance goes on to the lead value.
ITavInstance* cXMTObject::GetITavInstance()
{
    if (mpInstance)
        return mpInstance;
    const ObjDefinition def = GetDef();
    const ObjDefinitionExtension extension = def.GetExtension();
    const bool flagged = extension.IsValid() && extension.SharesInstance();
    const unsigned int guid = def.GetGUID();
    if (!IsDynamic() && guid != 1079 && guid != 1081 && !flagged)
    {
        for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
            if (part->mpInstance)
                return part->mpInstance;
        return nullptr;
    }
    const int key = def.Field(ObjDefinition::kLeadValueOffset);
    // Without the sharing mark these kinds have no instance but their own. With it, a key of 2
    // finds a part whose lead value is 2 or -2.
    if (!flagged || key < 0)
        return nullptr;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        if (part->mpInstance && std::abs(part->GetDefField(ObjDefinition::kLeadValueOffset)) == key)
            return part->mpInstance;
    return nullptr;
}

// Tests the group as it would stand with this part at loc. The turned offsets must already fit the
// present facing, and a container is refused outright.
bool cXMTObject::CanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    if (container)
    {
        gPlacementError = kErrorInContainer;
        return false;
    }
    WorldGrid& world = GetWorldGrid();
    const FTilePt base{loc.x - mRotX * 16, loc.y - mRotY * 16};
    if (world.OutOfBounds(CTilePt(base, level - mRotLevel)))
    {
        gPlacementError = kErrorOutOfWorld;
        return false;
    }
    const bool mayMoveAnything =
        GetObjectWorldServices().IsAuthorMode() || GetPlacementServices().GetEnableAllObjectsMoveable();
    int error = 0;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        FTilePt at{};
        int atLevel = 0;
        GetPartLocation(part, loc, level, &at, &atLevel);
        const CTilePt tile(at, atLevel);
        const int storeys = world.GetLotLevelCount(tile);
        if (storeys > 0 && atLevel > storeys)
        {
            gPlacementError = error;
            return false;
        }
        PlacementSpec spec(at, atLevel, container, slot);
        if (!part->TestPlace(&spec, false))
        {
            // The first error is kept, but a later 30 or 31 replaces it, so the loop goes on after
            // a failure: 5, then 30, then 5 reports 30.
            if (error == 0 || gPlacementError == 30 || gPlacementError == 31)
                error = gPlacementError;
            continue;
        }
        if (!mayMoveAnything && IsMultiTile() && !(world.GetFlags(tile) & WorldGrid::kTilePlaceable) &&
            !(part->GetData(kFieldPlacementBits) & 0x2000) && error == 0)
        {
            error = kErrorNotPlaceable;
            break;
        }
    }
    if (error != 0)
    {
        gPlacementError = error;
        return false;
    }
    return true;
}

// Does not test the place itself; Turn calls CanPlace first. A part that would fall outside the
// world is picked up while the others are placed. The qualified calls handle one part each instead
// of starting the whole group again.
bool cXMTObject::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    WorldGrid& world = GetWorldGrid();
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        FTilePt at{};
        int atLevel = 0;
        GetPartLocation(part, loc, level, &at, &atLevel);
        if (world.OutOfBounds(CTilePt(at, atLevel)))
            part->cXObject::Pickup();
        else
            part->cXObject::Place(at, atLevel, container, slot);
    }
    ITavInstance* instance = GetITavInstance();
    if (instance && GetPlacementServices().IsMultiTilePart(instance))
    {
        if (IsDynamic())
            TavObjectPlaced(this, instance);
        else
            for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
                if (part->mpInstance)
                    TavObjectPlaced(this, part->mpInstance);
    }
    else
        TavObjectPlaced(this, instance);
    // cXObject::Place leaves this tree out for multi-tile objects, so it runs here, after the last
    // part is in position.
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        part->RunTree(kEntryPlaced, 0, nullptr);
    if (IsDynamic())
        MergeInPlace();
    return true;
}

bool cXMTObject::Pickup()
{
    // A piece leaving its group is picked up alone.
    if (IsDynamic())
        RemoveFromDynamic();
    // The trees run before the first part moves, while the group still has its location.
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        part->RunTree(kEntryPickedUp, 0, nullptr);
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        part->cXObject::Pickup();
    return true;
}

void cXMTObject::Turn(int steps)
{
    const FTilePt at = mLocation;
    const int level = GetLevel();
    Pickup();
    const int change = (steps * GetData(kFieldTurnStep)) & 7;
    if (change == 0)
        return;
    // The facing of every part changes before AssignOffsets reads the lead's, and both must be
    // done before CanPlace looks at the new tiles.
    auto turnAll = [this](int by) {
        for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
            part->SetData(kFieldDirection, static_cast<short>((part->GetDirection() + by) & 7));
        AssignOffsets();
    };
    turnAll(change);
    // A turn that does not fit is undone. Where the place itself is out of bounds, the new facing
    // is kept.
    if (!CanPlace(at, level, nullptr, 0) && !GetWorldGrid().OutOfBounds(CTilePt(at, level)))
        turnAll(-change);
    if (CanPlace(at, level, nullptr, 0))
        Place(at, level, nullptr, 0);
}

bool cXMTObject::UserCanPlace(const FTilePt& loc, int level, cXObject*, int)
{
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        FTilePt at{};
        int atLevel = 0;
        GetPartLocation(part, loc, level, &at, &atLevel);
        if (!part->cXObject::UserCanPlace(at, atLevel, nullptr, 0))
            return false;
    }
    return true;
}

bool cXMTObject::UserPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    // The base class calls the virtual Place, so this places the whole group. It skips the user
    // tree for multi-tile objects, which is why the loop below runs it for the parts and what they
    // hold.
    const bool placed = cXObject::UserPlace(loc, level, container, slot);
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        RunOnPartAndHeld(part, kEntryUserPlaced);
    if (IsDynamic())
        MergeInPlace();
    return placed;
}

bool cXMTObject::UserCanPickup()
{
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        if (!part->cXObject::UserCanPickup())
            return false;
    return true;
}

bool cXMTObject::UserCanDelete()
{
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        if (!part->cXObject::UserCanDelete())
            return false;
    return true;
}

bool cXMTObject::UserPickup(bool leaveGroup)
{
    // Leaving first keeps the rest of the group from running the tree, since the loop below
    // follows the chain.
    if (leaveGroup && IsDynamic())
        RemoveFromDynamic();
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        RunOnPartAndHeld(part, kEntryUserPickedUp);
    return cXObject::UserPickup(false);
}

bool cXMTObject::ShouldIgnoreRooms()
{
    if (GetBuildModeType() == 12)
    {
        for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
            if (part->GetData(kFieldRoom) == 0)
                return true;
        return GetData(59) == 68;
    }
    return cXObject::ShouldIgnoreRooms();
}

// The same calls read and write, so their order is the record's layout. A version 50 record holds
// two turned offsets and three unturned ones but no turned level, which PostLoad then works out
// again.
void cXMTObject::ReconStream(ReconBuffer* buffer, int version, bool flag)
{
    cXObject::ReconStream(buffer, version, flag);
    buffer->ReconInt(&mRotX);
    buffer->ReconInt(&mRotY);
    if (version >= kVersionRotLevel)
        buffer->ReconInt(&mRotLevel);
    if (version >= kVersionOffsets)
    {
        buffer->ReconInt(&mOffsetX);
        buffer->ReconInt(&mOffsetY);
        buffer->ReconInt(&mOffsetLevel);
    }
    short leadID = IsLeadObject() ? 0 : GetFirstMultiTileObject()->GetID();
    buffer->Recon16(&leadID);
    if (!buffer->IsReading() || buffer->Failed() || leadID == 0)
        return;
    // A damaged record may name any object: only another group part can
    // lead this one, and never this part itself.
    auto* lead = dynamic_cast<cXMTObject*>(GetObjectFromID(leadID));
    if (!lead)
        return;
    lead = lead->GetFirstMultiTileObject();
    // A second SetLeader on a part already in the chain would clear its next link and cut off the
    // parts behind it.
    if (lead == this || IsPartOfMe(lead))
        return;
    SetLeader(lead);
}

void cXMTObject::PostLoad(int version, int transition)
{
    cXObject::PostLoad(version, transition);
    if (version < kVersionRotLevel)
        AssignOffsets();
    if (IsDynamic())
        MergeInPlace();
}

// Each neighbour found takes this piece's whole group in, so the group that was there keeps its
// lead. Between groups A and B a new piece first joins A, and then the enlarged A joins B.
// Adjacency is updated even when nothing joined.
void cXMTObject::MergeInPlace()
{
    if (!IsInWorld())
        return;
    const int level = GetLevel();
    for (int d = 0; d < 8; d += 2)
    {
        std::vector<cXMTObject*> neighbours;
        ForEachOnTile(Step(mLocation, d), level, [&](cXObject* at) {
            if (at != this && at->GetSelector() == GetSelector())
                if (auto* piece = dynamic_cast<cXMTObject*>(at))
                    neighbours.push_back(piece);
        });
        for (cXMTObject* piece : neighbours)
            piece->MergeDynamic(this);
    }
    UpdateAllAdjacecy();
}

void cXMTObject::MergeDynamic(cXMTObject* other)
{
    cXMTObject* lead = GetFirstMultiTileObject();
    if (!other || other->GetFirstMultiTileObject() == lead)
        return;
    // Listed first because the loop below clears the next links that this walk follows.
    std::vector<cXMTObject*> joining;
    for (cXMTObject* part = other->GetFirstMultiTileObject(); part && joining.size() < 0x4000; part = part->mpNextPart)
        joining.push_back(part);
    cXMTObject* last = lead;
    while (last->mpNextPart)
        last = last->mpNextPart;
    const int facing = lead->GetDirection();
    for (cXMTObject* part : joining)
    {
        part->mpNextPart = nullptr;
        part->mpLeader = lead;
        last->mpNextPart = part;
        last = part;
        part->SetData(kFieldDirection, static_cast<short>(facing));
        // The distance in tiles is added to the lead's own turned offset, which need not be 0 once
        // an earlier lead has left. With a lead facing 2 at (0, 0) and a part one tile on in y,
        // the turned offset is (0, 1); turning it back by 6 gives the unturned (1, 0), from which
        // AssignOffsets reaches (0, 1) again.
        part->mRotX = ((part->mLocation.x - lead->mLocation.x) >> 4) + lead->mRotX;
        part->mRotY = ((part->mLocation.y - lead->mLocation.y) >> 4) + lead->mRotY;
        part->mOffsetX = part->mRotX;
        part->mOffsetY = part->mRotY;
        CardinalRotateCoords((-facing) & 7, part->mOffsetX, part->mOffsetY);
    }
}

void cXMTObject::RemoveFromDynamic()
{
    cXMTObject* first = GetFirstMultiTileObject();
    // Found before leaving, as RemoveFromChain clears the links. Null means that the piece stood
    // alone.
    cXMTObject* remaining = first != this ? first : mpNextPart;
    RemoveFromChain();
    if (remaining)
        remaining->UpdateAllAdjacecy();
    if (IsInWorld())
        UpdateAllAdjacecy();
}

void cXMTObject::UpdateAllAdjacecy()
{
    if (!IsInWorld())
        return;
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        part->UpdateDynAdjacency();
}

// Bit k stands for the direction k steps on from the part's own facing, diagonals included. For a
// part facing 2, a neighbour in direction 4 sets bit 2, so the mask is 4. Outside the world it
// returns 0 and runs no tree.
unsigned short cXMTObject::UpdateDynAdjacency()
{
    if (!IsInWorld())
        return 0;
    unsigned short mask = 0;
    const int level = GetLevel();
    for (int k = 0; k < 8; ++k)
    {
        const int d = (GetDirection() + k) & 7;
        bool mine = false;
        ForEachOnTile(Step(mLocation, d), level, [&](cXObject* at) { mine = mine || IsPartOfMe(at); });
        if (mine)
            mask = static_cast<unsigned short>(mask | (1u << k));
    }
    short params[4] = {static_cast<short>(mask), 0, 0, 0};
    RunTree(kEntryAdjacency, 0, params);
    return mask;
}

SimObject* cXMTObject::GetInteractionLeader()
{
    if (IsInteractionLeader())
        return this;
    const int value = GetDefField(ObjDefinition::kLeadValueOffset);
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
        if (part->GetDefField(ObjDefinition::kLeadValueOffset) + value == 0)
            return part;
    return this;
}
