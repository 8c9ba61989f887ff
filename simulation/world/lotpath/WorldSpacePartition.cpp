/*
 * Loads the town's waypoints from bytes, owns them, and answers nearest, random and
 * beside-the-street queries. Read fills two views of the same objects: the map by name, which owns
 * them, and the tree, which holds plain pointers for the spatial search. A query gathers
 * candidates whose tree boxes touch its own box, through a static callback fed by two static
 * members, and then filters or scores them by exact distance. RegisterEntrancePoints lends the
 * entrances to the lots, so Clear takes them back before it deletes the waypoints.
 */
#include "simulation/world/lotpath/WorldSpacePartition.h"

#include "engine/formats/data/ERBinary.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/primitives/DebugPrimitives.h"
#include "simulation/world/traffic/WaypointsFormat.h"

#include <algorithm>
#include <cfloat>

unsigned char WorldSpacePartition::mSearchWPType = 0;
unsigned int WorldSpacePartition::mMaxWaypointsToQuery = 0;

namespace
{

// Compared with squared lengths, so anything shorter than about 0.00035 tiles counts as having no
// length.
constexpr float kFloatEpsilon = 1.1920929e-7f;

// The lot a waypoint stands on, for the queries that keep to one lot.
const LogicalLot* LotOf(const WayPoint* waypoint)
{
    // Without a layout this gives null, which matches no lot asked for, so a query limited to a
    // lot then finds nothing.
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetLogicalLotPtrFromPosition(waypoint->GetPosition2d()) : nullptr;
}

float DistanceSquared(const EVec3& a, const EVec3& b)
{
    const EVec3 d = a - b;
    return d * d;
}

} // namespace

// The waypoint.

void WayPoint::ConnectWayPoint(WayPoint* other)
{
    // The link runs one way, from this waypoint to the other; the way back needs its own call. A
    // link that is already there is not stored twice.
    if (std::find(mLinks.begin(), mLinks.end(), other) == mLinks.end())
        mLinks.push_back(other);
}

// The list is shared by the whole class, not kept per waypoint. Being on it does not remove a
// waypoint from a query; it only worsens its score in GetClosestWayPointFromList, which empties
// the list once it has picked.
void WayPoint::AddToWaypointExclusionList(const WayPoint* waypoint)
{
    WaypointExclusionList().push_back(waypoint);
}

void WayPoint::ClearWaypointExclusionList()
{
    WaypointExclusionList().clear();
}

bool WayPoint::IsInWaypointExclusionList(const WayPoint* waypoint)
{
    const auto& list = WaypointExclusionList();
    return std::find(list.begin(), list.end(), waypoint) != list.end();
}

const std::vector<const WayPoint*>& WayPoint::GetWaypointExclusionList()
{
    return WaypointExclusionList();
}

// The lot's entrances.

void LotWaypointList::AddWayPoint(WayPoint* waypoint)
{
    if (std::find(mEntrances.begin(), mEntrances.end(), waypoint) != mEntrances.end())
        return;
    mEntrances.push_back(waypoint);
    // If several entrances carry the main flag, the last one added wins.
    if (waypoint->GetType() & WayPoint::kMainEntrance)
        mMainEntrance = waypoint;
}

WayPoint* LotWaypointList::GetMainEntrancePoint() const
{
    if (mMainEntrance)
        return mMainEntrance;
    // With no flagged entrance the first one added stands in, so null means that the lot has no
    // entrances at all.
    return mEntrances.empty() ? nullptr : mEntrances.front();
}

WayPoint* LotWaypointList::GetClosestEntrancePoint(const EVec3& position) const
{
    return GetClosestWayPointFromList(mEntrances, position, WayPoint::kEntrance, nullptr);
}

// Free helpers.

void GenerateSquare3d(const EVec3& centre, float side, float height, float* min, float* max)
{
    // Side and height are full extents: side 70 and height 3 reach 35 and 1.5 to either side of
    // the centre.
    const EVec3 half(side / 2.0f, side / 2.0f, height / 2.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        min[axis] = centre[axis] - half[axis];
        max[axis] = centre[axis] + half[axis];
    }
}

// Picks the waypoint with the lowest score among those that share a bit with kinds and, if a lot
// is given, stand on it. On equal scores the earlier one in the list stays. Null when none
// qualifies.
WayPoint* GetClosestWayPointFromList(const std::vector<WayPoint*>& list, const EVec3& position, unsigned char kinds,
                                     const LogicalLot* lot)
{
    float best = FLT_MAX;
    int bestIndex = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const WayPoint* waypoint = list[i];
        if (!(waypoint->GetType() & kinds))
            continue;
        if (lot && LotOf(waypoint) != lot)
            continue;
        // Height is already part of the squared distance and is added five times more, so a
        // waypoint on the same level is preferred. One straight above by 2 tiles scores 4 + 5 * 4
        // = 24, about as bad as a level one 5 tiles away with 25.
        const float height = position.z - waypoint->GetPosition().z;
        float score =
            DistanceSquared(position, waypoint->GetPosition()) + WorldSpacePartition::kHeightWeight * height * height;
        // The penalty equals a distance of 64 tiles squared, so an excluded waypoint can still win
        // when nothing else comes close to it.
        if (WayPoint::IsInWaypointExclusionList(waypoint))
            score += WorldSpacePartition::kExclusionPenalty;
        if (score < best)
        {
            best = score;
            bestIndex = static_cast<int>(i);
        }
    }
    // The exclusions are used up by this one pick, even if nothing qualified; a caller that wants
    // them again must add them again.
    WayPoint::ClearWaypointExclusionList();
    return bestIndex < 0 ? nullptr : list[static_cast<std::size_t>(bestIndex)];
}

bool GetClosestPointOnLine(const EVec3& a, const EVec3& b, const EVec3& p, EVec3& out)
{
    // Projects p on the segment. For a (0,0,0), b (10,0,0) and p (4,3,0), the squared length is
    // 100, the dot product 40 and t 0.4, so the foot is (4,0,0).
    const EVec3 d = b - a;
    const float length = d * d;
    if (length <= kFloatEpsilon)
        return false;
    const float t = ((p - a) * d) / length;
    // Written as a negated range so that a NaN is refused too. On false, out keeps its old value.
    if (!(t >= 0.0f && t <= 1.0f))
        return false;
    out = a + d * t;
    return true;
}

// The partition.

WorldSpacePartition::WorldSpacePartition()
{
    auto* resource = static_cast<ERBinary*>(_binaryman.AddRef(waypointsformat::kResourceName));
    if (!resource)
        return;
    Read(resource->GetData(), resource->GetSize());
    // Read has copied the values it needs into waypoints of its own, so the resource can go at
    // once.
    _binaryman.DelRef(resource, kDelRefDefault);
}

WorldSpacePartition::WorldSpacePartition(const unsigned char* bytes, std::size_t size)
{
    Read(bytes, size);
}

WorldSpacePartition::~WorldSpacePartition()
{
    Clear();
}

void WorldSpacePartition::Clear()
{
    // The lots of the current layout must not keep entrances of a graph
    // that is going: the planner can be made again while the house stays.
    if (const LotsLayout* layout = GetTownLayout(); layout && !mWayPoints.empty())
    {
        for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
        {
            LotWaypointList& list = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i))->GetLotWaypointList();
            const auto& entrances = list.GetEntrances();
            // One entrance from this graph is enough to empty the lot's whole list. The test reads
            // names and looks them up in the map, so it must run before the deletes below.
            if (std::any_of(entrances.begin(), entrances.end(),
                            [this](const WayPoint* w) { return GetWayPointFromName(w->GetName()) == w; }))
                list.Clear();
        }
    }
    for (auto& entry : mWayPoints)
        delete entry.second;
    mWayPoints.clear();
    mTree.Reset();
}

bool WorldSpacePartition::Read(const unsigned char* bytes, std::size_t size)
{
    using namespace waypointsformat;
    Clear();
    mLoadError.clear();
    char reason[160];
    // Leaves no half-read graph behind: whatever was added before the failure is deleted again.
    // Clear does not touch mLoadError, so the reason survives it.
    const auto refuse = [&](std::size_t offset, const char* what, std::size_t need) {
        Snprintf(reason, sizeof(reason), "waypoints: %s at offset %lu: %lu bytes needed, %lu remain", what,
                 static_cast<unsigned long>(offset), static_cast<unsigned long>(need),
                 static_cast<unsigned long>(size - offset));
        mLoadError = reason;
        Clear();
        return false;
    };
    // Null bytes are treated as empty input and refused at the count.
    if (!bytes)
        size = 0;
    if (size < kCountSize)
        return refuse(0, "the waypoint count", kCountSize);
    const std::uint32_t count = ReadU32LE(bytes);
    std::size_t at = kCountSize;
    // Every waypoint has a record and a link record of at least five bytes.
    if (count > (size - at) / (kRecordSize + kLinkHeadSize))
        return refuse(at, "the waypoint records", static_cast<std::size_t>(count) * (kRecordSize + kLinkHeadSize));
    // The count check above covers this whole block, so the records need no check of their own. It
    // divides the remaining bytes rather than multiplying the count, since a product could
    // overflow on a huge count.
    for (std::uint32_t i = 0; i < count; ++i, at += kRecordSize)
    {
        const unsigned char* record = bytes + at;
        const unsigned int name = ReadU32LE(record);
        // The record stores y before x: y at byte 4, x at 8, z at 12.
        const EVec3 position(ReadF32LE(record + 8), ReadF32LE(record + 4), ReadF32LE(record + 12));
        auto* waypoint = new WayPoint(position, KindFromCode(record[16]), name);
        // The first waypoint with a name is kept. A later one was not taken over, so it is deleted
        // here.
        if (!AddWayPointInternal(waypoint))
            delete waypoint;
    }
    // Links follow all the records, so a link may name a waypoint whose record comes later than
    // its own. Their lists vary in length, which is why each step checks the bytes left.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (size - at < kLinkHeadSize)
            return refuse(at, "a link record", kLinkHeadSize);
        // An unknown name here still has its list walked below, because the next link record
        // starts right after it.
        WayPoint* from = GetWayPointFromName(ReadU32LE(bytes + at));
        const std::size_t links = bytes[at + 4];
        at += kLinkHeadSize;
        if (size - at < links * kLinkNameSize)
            return refuse(at, "a link list", links * kLinkNameSize);
        for (std::size_t l = 0; l < links; ++l, at += kLinkNameSize)
        {
            WayPoint* to = GetWayPointFromName(ReadU32LE(bytes + at));
            if (from && to)
                from->ConnectWayPoint(to);
        }
    }
    return true;
}

// On true the partition owns the waypoint and deletes it in Clear; on false it stays with the
// caller.
bool WorldSpacePartition::AddWayPointInternal(WayPoint* waypoint)
{
    if (!mWayPoints.emplace(waypoint->GetName(), waypoint).second)
        return false;
    float min[3];
    float max[3];
    GenerateSquare3d(waypoint->GetPosition(), kWayPointBoxSide, kWayPointBoxHeight, min, max);
    mTree.Insert(min, max, waypoint);
    return true;
}

WayPoint* WorldSpacePartition::GetWayPointFromName(unsigned int name) const
{
    const auto at = mWayPoints.find(name);
    return at == mWayPoints.end() ? nullptr : at->second;
}

bool WorldSpacePartition::resultCallback(WayPoint* waypoint, void* list)
{
    auto* found = static_cast<std::vector<WayPoint*>*>(list);
    // Sharing one bit with the mask is enough to match.
    if ((waypoint->GetType() & mSearchWPType) && found->size() < mMaxWaypointsToQuery)
    {
        found->push_back(waypoint);
        return true;
    }
    // False tells the tree to stop, so the search ends at the first hit after the list is full.
    return found->size() < mMaxWaypointsToQuery;
}

// Finds waypoints by box overlap, so they can lie outside the square itself: with side 70, up to
// 35 + 7.5 = 42.5 tiles away on each plane axis. The limit cuts in the tree's order, not by
// distance, so the callers choose only among those gathered.
void WorldSpacePartition::Gather(const EVec3& position, float side, bool use3d, unsigned char kinds,
                                 unsigned int maxCount, std::vector<WayPoint*>& list) const
{
    float min[3];
    float max[3];
    GenerateSquare3d(position, side, use3d ? 3.0f : 1000.0f, min, max);
    // The callback has no other way to learn the kinds and the limit, so both must be set right
    // before the search, and no other gather may start until it ends.
    mSearchWPType = kinds;
    mMaxWaypointsToQuery = maxCount;
    mTree.Search(min, max, &WorldSpacePartition::resultCallback, &list);
}

WayPoint* WorldSpacePartition::GetClosestWayPoint(const EVec3& position, bool use3d, unsigned char kinds, float square,
                                                  const LogicalLot* lot, unsigned int maxCount) const
{
    std::vector<WayPoint*> list;
    Gather(position, square, use3d, kinds, maxCount, list);
    if (list.empty())
        return nullptr;
    const WayPoint* best = GetClosestWayPointFromList(list, position, kinds, lot);
    return best ? GetWayPointFromName(best->GetName()) : nullptr;
}

WayPoint* WorldSpacePartition::GetRandomWayPoint(const EVec3& position, bool use3d, unsigned char kinds,
                                                 float minDistance, float maxDistance, const LogicalLot* lot,
                                                 unsigned int maxCount) const
{
    std::vector<WayPoint*> list;
    // maxDistance only sizes the square, while minDistance is tested exactly below.
    Gather(position, 2.0f * maxDistance, use3d, kinds, maxCount, list);
    std::vector<WayPoint*> kept;
    for (WayPoint* waypoint : list)
    {
        if (!(waypoint->GetType() & kinds))
            continue;
        if (lot && LotOf(waypoint) != lot)
            continue;
        if (DistanceSquared(position, waypoint->GetPosition()) < minDistance * minDistance)
            continue;
        kept.push_back(waypoint);
    }
    // Also keeps the modulo below from dividing by zero, and no random number is drawn.
    if (kept.empty())
        return nullptr;
    return kept[static_cast<std::size_t>(Rand()) % kept.size()];
}

bool WorldSpacePartition::GetClosestLocationOnStreet(const WayPoint* waypoint, const EVec3& position, EVec3& point)
{
    const auto& links = waypoint->GetLinks();
    if (links.empty())
        return false;
    // The order of the links decides, not the distance: the first segment that has a foot ends the
    // search.
    for (const WayPoint* link : links)
        if (GetClosestPointOnLine(waypoint->GetPosition(), link->GetPosition(), position, point))
            return true;
    point = links.front()->GetPosition();
    return true;
}

bool WorldSpacePartition::GetClosestLocationOnStreet(const EVec3& position, EVec3& location, EVec3& direction) const
{
    // A small search near the asker's height comes first; the second is wider and reaches 500
    // tiles up and down, so height hardly limits it.
    const WayPoint* waypoint = GetClosestWayPoint(position, true, WayPoint::kStreet, 70.0f, nullptr, 25);
    if (!waypoint)
        waypoint = GetClosestWayPoint(position, false, WayPoint::kStreet, 350.0f, nullptr, 100);
    if (!waypoint)
        return false;
    EVec3 foot;
    if (!GetClosestLocationOnStreet(waypoint, position, foot))
    {
        // A street waypoint without links has no line to stand beside, so the place is the
        // waypoint itself with a fixed direction.
        location = waypoint->GetPosition();
        direction = EVec3(1.0f, 0.0f, 0.0f);
        return true;
    }
    direction = foot - waypoint->GetPosition();
    // A foot on the waypoint itself gives no direction to normalise, so there is no answer.
    if (direction * direction <= kFloatEpsilon)
        return false;
    direction.Normalize();
    // Perpendicular to the street in the plane; the sign of its product with the way to the foot
    // tells the asker's side. With the waypoint at (0,0), a link to (10,0) and the asker at (4,3),
    // side is (0,-1) and the place (4,3.5). From (4,-3) the direction turns to (-1,0) and the
    // place is (4,-3.5).
    const EVec3 side(direction.y, -direction.x, 0.0f);
    EVec3 toward = foot - position;
    toward.Normalize();
    if (side * toward >= 0.0f)
        location = foot - side * kStreetOffset;
    else
    {
        direction = -direction;
        location = foot + side * kStreetOffset;
    }
    return true;
}

void WorldSpacePartition::RegisterEntrancePoints()
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return;
    // Goes in order of name, which settles the order of each lot's entrances. Calling it again is
    // harmless, as a list refuses a waypoint it already has.
    for (const auto& entry : mWayPoints)
    {
        WayPoint* waypoint = entry.second;
        if (!(waypoint->GetType() & WayPoint::kEntrance))
            continue;
        LogicalLot* lot = layout->GetLogicalLotPtrFromPosition(waypoint->GetPosition2d());
        if (!lot)
            lot = layout->GetClosestLogicalLot(waypoint->GetPosition2d());
        if (lot)
            lot->GetLotWaypointList().AddWayPoint(waypoint);
    }
}

void WorldSpacePartition::DebugDraw(ERC* rc, bool drawEntranceNodeOnly, bool drawConnection, float zOffset) const
{
    DebugPrimitives& draw = GetDebugPrimitives();
    const EVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // Drawing works in the presentation's space, which swaps the plane axes.
    const auto drawn = [zOffset](const WayPoint* waypoint) {
        const EVec3& p = waypoint->GetPosition();
        return EVec3(p.y, p.x, p.z + zOffset);
    };
    for (const auto& entry : mWayPoints)
    {
        const WayPoint* waypoint = entry.second;
        const EVec3 at = drawn(waypoint);
        if (waypoint->GetType() & WayPoint::kEntrance)
            draw.Sphere(rc, EBoundSphere(at, 0.2f), white, 16, 0, 0);
        else if (!drawEntranceNodeOnly)
            draw.Cube(rc, EBound3(at - EVec3(0.2f, 0.2f, 0.2f), at + EVec3(0.2f, 0.2f, 0.2f)), white);
        // Connections are drawn even for waypoints whose own shape was left out above.
        if (drawConnection)
            for (const WayPoint* link : waypoint->GetLinks())
                draw.LineStrips(rc, {at, drawn(link)}, white);
    }
}
