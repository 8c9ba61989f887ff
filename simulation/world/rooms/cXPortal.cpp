/*
 * Scores attempts to pass portals under a route key, searches chains of known portals for a way to
 * a target's room, and keeps the walls under a portal in step with its placement.
 * BeginningPortalTree and FailedPortalTree write the scores on a portal and its other side; of
 * those scores only kGivenUp turns PortalRouteSearch away. A search can leave its first portal
 * only after AddKnownPortal has filled mKnownPortals. Place and Pickup restyle the walls, clear
 * the lot's room partitions and wipe the scores of the module's portals, so routing starts afresh.
 */
#include "simulation/world/rooms/cXPortal.h"

#include "foundation/text/Printf.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"

namespace
{
constexpr int kVersionDiscardedWords = 15;
constexpr int kVersionStampedStyles = 52;
constexpr WallStyle kPlainWall = 1;

cXPortal* AsPortal(cXObject* object)
{
    return dynamic_cast<cXPortal*>(object);
}

// FTilePt counts sixteenths of a tile, so x = 24 becomes 1.5 tiles.
EVec2 TilePlane(const FTilePt& p)
{
    return EVec2(static_cast<float>(p.x) / 16.0f, static_cast<float>(p.y) / 16.0f);
}

// Attempts run from 1001 to 1100; given up (1101), locked (10000) and no score (10001) all fall
// outside.
bool IsAttempt(float score)
{
    return score >= cXPortal::kFirstAttempt && score <= cXPortal::kLastAttempt;
}
} // namespace

cXPortal::cXPortal(ObjSelector* selector, cXMTObject* lead) : cXMTObject(selector, lead) {}

cXPortal::~cXPortal() = default;

cXObject* cXPortal::Construct(ObjSelector* selector, cXMTObject* lead)
{
    return new cXPortal(selector, lead);
}

void cXPortal::InstallPortalClass()
{
    SetObjectConstructor(ObjectClass::kPortal, &cXPortal::Construct);
}

void cXPortal::UninstallPortalClass()
{
    SetObjectConstructor(ObjectClass::kPortal, nullptr);
}

float cXPortal::GetRouteScore(short key) const
{
    // Keys are widened through unsigned short here, in SetRouteScore and in the erase alike, so a
    // negative key such as -1 is always entry 65535 of the map.
    const auto found = mRouteScores.find(static_cast<unsigned short>(key));
    return found == mRouteScores.end() ? kNoScore : found->second;
}

void cXPortal::ClearRouteScores(short key)
{
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return;
    for (cXObject* object : module->GetPortalList())
        if (cXPortal* portal = AsPortal(object))
            portal->mRouteScores.erase(static_cast<unsigned short>(key));
}

// Wipes the scores of every key, where ClearRouteScores drops a single one; given-up portals can
// then be tried again.
void cXPortal::DirtyAllRoutes(ObjectModule* module)
{
    if (!module)
        return;
    for (cXObject* object : module->GetPortalList())
        if (cXPortal* portal = AsPortal(object))
            portal->mRouteScores.clear();
}

short cXPortal::InitPortalRoute(ObjectModule*, cXObject* object)
{
    if (!object)
        return 0;
    if (object->GetData(kFieldRouteKey) == 0)
        object->SetData(kFieldRouteKey, object->GetID());
    const short key = object->GetData(kFieldRouteKey);
    ClearRouteScores(key);
    return key;
}

// Moves the score one step towards kGivenUp: 1005 becomes 1006, and anything below 1000 becomes
// 1001. A portal without a score (10001) is first cut to 1100 and so is given up at its first
// failure; one already at 1101 stays there.
void IncreasePortalFailed(cXPortal* portal, short key)
{
    if (!portal)
        return;
    float score = portal->GetRouteScore(key);
    if (score == cXPortal::kLockedDistance)
        return;
    if (score < 1000.0f)
        score = 1000.0f;
    if (score > cXPortal::kLastAttempt)
        score = cXPortal::kLastAttempt;
    portal->SetRouteScore(key, score + 1.0f);
}

// Records that the object starts through the portal, numbering attempts in rising order within the
// object's room. A portal whose last attempt is still on record when a new one begins is given up
// on both sides.
void cXPortal::BeginningPortalTree(ObjectModule* module, cXObject* object, cXPortal* portal)
{
    if (!object || !portal)
        return;
    const short key = object->GetData(kFieldRouteKey);
    const float score = portal->GetRouteScore(key);
    cXPortal* other = portal->GetOtherSide();
    if (!other)
    {
        portal->SetRouteScore(key, kGivenUp);
        return;
    }
    if (IsAttempt(score))
    {
        portal->SetRouteScore(key, kGivenUp);
        other->SetRouteScore(key, kGivenUp);
        return;
    }
    if (score == kGivenUp)
        return;
    // Ends one above the highest attempt in the room, whatever the list order: scores of 1001 and
    // 1004 give 1005. With 1100 already present the result is 1101, which is kGivenUp.
    float running = kFirstAttempt;
    const LotsLayout* layout = GetTownLayout();
    const unsigned char room = static_cast<unsigned char>(object->GetData(kFieldRoom) & 0xFF);
    if (module)
        for (cXObject* candidate : module->GetPortalList())
        {
            cXPortal* q = AsPortal(candidate);
            if (!q || q->GetPortalRoom() != room)
                continue;
            // Room numbers alone are not enough here, so portals on another logical lot are left
            // out; without a layout this test is skipped.
            if (layout &&
                !layout->IsOnSameLogicalLot(TilePlane(q->GetAverageLocation()), TilePlane(object->GetLocation())))
                continue;
            const float s = q->GetRouteScore(key);
            if (IsAttempt(s) && s >= running)
                running = s + 1.0f;
        }
    // Both sides carry the same score, so a later start from either one is recognised as a repeat.
    portal->SetRouteScore(key, running);
    other->SetRouteScore(key, running);
}

void cXPortal::FailedPortalTree(ObjectModule*, cXObject* object, cXPortal* portal)
{
    if (!object || !portal)
        return;
    const short key = object->GetData(kFieldRouteKey);
    IncreasePortalFailed(portal, key);
    IncreasePortalFailed(portal->GetOtherSide(), key);
}

// A door's other side is a separate object on the tile across its wall segment, on the same level;
// any other portal's is another part of its own multi-tile object. Either must have a kPortalEntry
// tree. Returns null when there is none.
cXPortal* cXPortal::GetOtherSide()
{
    if (IsDoorKind())
    {
        CTilePt tile = GetCTilePt();
        TileWalls::GetAdjacentTile(GetRequiredSegment(), &tile);
        ObjectModule* module = ObjectModule::Get();
        if (!module)
            return nullptr;
        for (cXObject* object = module->GetXObjectFromID(module->GetTileObjectID(tile)); object;
             object = object->GetNextObjectSibling())
            if (object->IsPortal() && object->GetTreeID(kPortalEntry) != 0 && object->GetLevel() == GetLevel())
                if (cXPortal* portal = AsPortal(object))
                    return portal;
        return nullptr;
    }
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        if (part != this && part->IsPortal() && part->GetTreeID(kPortalEntry) != 0)
            if (cXPortal* portal = AsPortal(part))
                return portal;
    return nullptr;
}

// Hands apply a local copy of the tile's walls, so a caller that changes them must write them back
// with SetWall. Parts out of bounds or without a wall on their segment are skipped.
template <typename Apply>
void cXPortal::ForWallParts(Apply apply)
{
    const WorldGrid& world = GetWorldGrid();
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
    {
        const WallStyle style = static_cast<unsigned short>(part->GetStyle());
        const unsigned int segment = part->GetRequiredSegment();
        if (style == 0 || segment == 0)
            continue;
        const CTilePt tile = part->GetCTilePt();
        if (world.OutOfBounds(tile))
            continue;
        TileWalls walls = world.GetWall(tile);
        if (!walls.HasWall(segment))
            continue;
        apply(tile, walls, segment, style);
    }
}

// Only doors lock, and a person whose home lot is the door's lot always gets through. For others a
// single wall part with an unlocked style opens the door; with no wall part to look at, it counts
// as locked.
bool cXPortal::IsLocked(const cXObject* person)
{
    if (!IsDoorKind())
        return false;
    if (person && const_cast<cXObject*>(person)->IsPersonObject())
    {
        const Neighbor* record = const_cast<cXObject*>(person)->GetNeighbor();
        if (record && record->GetNeighborPersonData(kHomeLotPersonData) == GetData(kFieldLot))
            return false;
    }
    bool locked = true;
    ForWallParts([&locked](const CTilePt&, TileWalls& walls, unsigned int segment, WallStyle) {
        if (!IsDoorLocked(walls.GetStyle(segment)))
            locked = false;
    });
    return locked;
}

// Refuses null, doors on another level, and an other side that lies in the same room and so leads
// nowhere new. Other kinds may link levels.
bool cXPortal::AddKnownPortal(cXPortal* portal)
{
    if (!portal)
        return false;
    if (portal->GetLevel() != GetLevel() && portal->IsDoorKind())
        return false;
    float extra = 0.0f;
    if (portal == GetOtherSide())
    {
        if (portal->GetPortalRoom() == GetPortalRoom())
            return false;
        // Crossing to the other side costs one extra unit on top of the short distance.
        extra = 1.0f;
    }
    mKnownPortals.push_back(PortalRouteData{portal, extra + CalcShortDistance(portal)});
    return true;
}

void cXPortal::PrintKnownPortals() const
{
    Printf("[%4d] Room %2d Portals: ", GetID(), GetPortalRoom());
    for (const PortalRouteData& known : mKnownPortals)
        Printf("%4d[r%d] ", known.portal->GetID(), known.portal->GetPortalRoom());
    Printf("\n");
}

// Searches depth first, with distance holding the starting length on entry and the result on
// return. From 0, a known portal 5 away that stands in the target's room 3 from the target gives 3
// + 5 = 8. When no chain is found, distance becomes kLockedDistance.
cXPortal* cXPortal::PortalRouteSearch(cXObject* target, std::unordered_map<unsigned char, bool>& visited,
                                      float& distance)
{
    if (!target)
        return nullptr;
    if (IsLocked(target))
    {
        distance = kLockedDistance;
        return nullptr;
    }
    const short key = target->GetData(kFieldRouteKey);
    if (key == 0)
        return nullptr;
    if (GetRouteScore(key) == kGivenUp)
    {
        distance = kGivenUp;
        return nullptr;
    }
    const unsigned char room = GetPortalRoom();
    if (room == static_cast<unsigned char>(target->GetData(kFieldRoom) & 0xFF))
    {
        distance += CalcShortDistance(target);
        return this;
    }
    // visited marks only the rooms on the current chain. The mark is set around each recursive
    // call and put back afterwards, so another branch may still go through this room.
    const bool remembered = visited[room];
    float best = kLockedDistance;
    cXPortal* bestPortal = nullptr;
    for (const PortalRouteData& known : mKnownPortals)
    {
        const auto seen = visited.find(known.portal->GetPortalRoom());
        if (seen != visited.end() && seen->second)
            continue;
        visited[room] = true;
        // Each branch works on its own copy, so a failed one cannot spoil the length used for the
        // next.
        float reached = distance;
        cXPortal* found = known.portal->PortalRouteSearch(target, visited, reached);
        visited[room] = remembered;
        // Filters out the failure values 10000 and 1101, and also chains whose length beyond this
        // step exceeds 1000.
        if (reached <= 1000.0f || reached == kNoScore)
        {
            reached += known.distance;
            if (reached < best)
            {
                best = reached;
                bestPortal = found;
            }
        }
    }
    visited[room] = false;
    distance = best;
    return bestPortal;
}

void cXPortal::ApplyWallStyle(bool)
{
    cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    ForWallParts([world](const CTilePt& tile, TileWalls& walls, unsigned int segment, WallStyle style) {
        walls.SetStyle(style, segment);
        world->SetWall(tile, walls);
    });
}

void cXPortal::ClearLotPartitions()
{
    const LotsLayout* layout = GetTownLayout();
    if (LogicalLot* lot = layout ? layout->GetLogicalLotFromID(GetData(kFieldLot)) : nullptr)
        lot->GetRoomManager()->ClearRoomPartitions();
}

bool cXPortal::CanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    if (!IsLeadObject())
    {
        // The part's offset from the lead is in tiles, hence the 16: a part at x = 40 with
        // GetRotX() of 1 puts the lead at 24. The lead then decides for the whole object.
        const FTilePt lead{loc.x - GetRotX() * 16, loc.y - GetRotY() * 16};
        return GetFirstMultiTileObject()->CanPlace(lead, level - GetLevelOff(), container, slot);
    }
    if (!cXMTObject::CanPlace(loc, level, container, slot))
        return false;
    // Accepts tile centres only: 24 & 15 is 8 and passes, 32 & 15 is 0 and is refused.
    if ((loc.x & 15) != 8 || (loc.y & 15) != 8)
    {
        gPlacementError = kLockedPlacement;
        return false;
    }
    return true;
}

bool cXPortal::UserCanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    const TileDataSet* data = lot ? lot->GetTileDataSet().get() : nullptr;
    if (data)
        for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            FTilePt at{};
            int atLevel = 0;
            GetPartLocation(part, loc, level, &at, &atLevel);
            const CTilePt local = data->WorldToLocal(CTilePt(at, atLevel));
            // Every part needs a wall model on side 0 of its segment; one id of 0 refuses the
            // whole object. Wall models are looked up in lot-local tiles, hence the conversion.
            if (GetWorldServices().GetWallModelId(local, part->GetRequiredSegment(), 0) == 0)
            {
                gPlacementError = kNoWallModelPlacement;
                return false;
            }
        }
    return cXMTObject::UserCanPlace(loc, level, container, slot);
}

bool cXPortal::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    // The base placement comes first because the wall stamping reads each part's tile.
    const bool placed = cXMTObject::Place(loc, level, container, slot);
    ApplyWallStyle();
    ClearLotPartitions();
    DirtyAllRoutes(ObjectModule::Get());
    return placed;
}

bool cXPortal::Pickup()
{
    // Runs before the base pickup, while the parts' tiles still lead to the walls they were set
    // into.
    if (cFixedWorld* world = GetFixedWorld())
        ForWallParts([world](const CTilePt& tile, TileWalls& walls, unsigned int segment, WallStyle) {
            walls.SetStyle(kPlainWall, segment);
            world->SetWall(tile, walls);
        });
    ClearLotPartitions();
    const bool picked = cXMTObject::Pickup();
    DirtyAllRoutes(ObjectModule::Get());
    return picked;
}

void cXPortal::PostLoad(int version, int transition)
{
    cXMTObject::PostLoad(version, transition);
    // Saves older than version 52 get their wall styles stamped again on load.
    if (version < kVersionStampedStyles)
        ApplyWallStyle();
    if (!IsLeadObject())
        return;
    const cFixedWorld* world = GetFixedWorld();
    if (!world)
        return;
    bool outside = false;
    bool inside = false;
    // Room 0 counts as outside, so a portal with parts on both sides of that line joins the house
    // to the outdoors.
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        (world->GetRoom(part->GetCTilePt()) == 0 ? outside : inside) = true;
    if (outside && inside)
        SetData(kFieldPortalFlags, static_cast<short>((GetData(kFieldPortalFlags) & 0xFFF4) | 0x20));
}

void cXPortal::ReconStream(ReconBuffer* buffer, int version, bool flag)
{
    cXMTObject::ReconStream(buffer, version, flag);
    if (version < kVersionDiscardedWords || buffer->Failed())
        return;
    int count = 0;
    buffer->ReconInt(&count);
    if (buffer->IsReading())
    {
        // The words are dropped, but only as many as the record holds.
        if (count < 0 || count > 0x1FFFFFFF || !buffer->CheckCount(count * 4))
        {
            buffer->CheckCount(-1);
            return;
        }
        for (int i = 0; i < count && !buffer->Failed(); ++i)
        {
            int word = 0;
            // Reading each word moves the buffer past the list to whatever follows; when writing,
            // the list is just a count of 0.
            buffer->ReconInt(&word);
        }
    }
}
