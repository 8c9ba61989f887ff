// What the lot tree answers about arrivals and sight: where visitors can
// appear unseen, where they walk onto a lot, and what a tav on a lot notices.
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WayPoint.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

namespace
{

// Half the side of a square, not a circle's radius, because GetLotsInRadius tests a square. Around
// a centre of (0, 0) it reaches from -75 to 75 on both axes.
constexpr float kOffScreenRadius = 75.0f;
constexpr float kOffScreenWaypointRange = 70.0f;
constexpr float kEntranceRange = 128.0f;
constexpr unsigned kWaypointSearchLimit = 25;

const WorldSpacePartition* Partition()
{
    const WorldPathPlanner* planner = WorldPathPlanner::GetInstance();
    return planner ? planner->GetSpacePartition() : nullptr;
}

// Tile order and world order differ by a swap of x and y. A waypoint at (12, 40, 1) comes out as
// (40, 12, 1).
EVec3 WorldOrder(const EVec3& tileOrder)
{
    return {tileOrder.y, tileOrder.x, tileOrder.z};
}

} // namespace

// Tries one random point per nearby lot and appends what it finds to the caller's list, which is
// not cleared. A lot without a usable waypoint adds nothing, so the list can stay empty.
void AbstractLot::FindWaypointsOutsideScreen(std::vector<EVec3>& out)
{
    // Without a selected person the search centres on the world's origin.
    EVec2 centre{0.0f, 0.0f};
    if (const cXObject* person = GetLotTreeServices().GetSelectedPerson())
        centre = person->GetLocation().ToWorldSpace2();
    std::vector<AbstractLot*> lots;
    GetLotsInRadius(&lots, centre, kOffScreenRadius, false);
    if (lots.empty())
        return;
    // May be null. The search by range is then skipped and a lot can only offer its own main
    // entrance.
    const WorldSpacePartition* partition = Partition();
    for (AbstractLot* node : lots)
    {
        const EBound3& bounds = node->GetBounds();
        const float u = Simulation::RandomUtil::GetFloat(0.0f, 1.0f);
        const float v = Simulation::RandomUtil::GetFloat(0.0f, 1.0f);
        const EVec3 sample{bounds.min.x + (bounds.max.x - bounds.min.x) * u,
                           bounds.min.y + (bounds.max.y - bounds.min.y) * v, 0.0f};
        const WayPoint* waypoint =
            partition ? partition->GetClosestWayPoint(sample, false, WayPoint::kKind04, kOffScreenWaypointRange,
                                                      nullptr, kWaypointSearchLimit)
                      : nullptr;
        if (!waypoint && node->IsLogicalLot() && node->GetLogicalLot())
            waypoint = node->GetLogicalLot()->GetLotWaypointList().GetMainEntrancePoint();
        if (!waypoint)
            continue;
        const EVec3 at = WorldOrder(waypoint->GetPosition());
        EVec2 screen;
        // A false answer is what qualifies a waypoint here: a point that does land on the screen
        // is dropped.
        if (!GetLotTreeServices().TransformToScreen(at, screen))
            out.push_back(at);
    }
}

// Returns the first match in the order of the lists, not the nearest one. Null comes back when
// nothing matches or when either argument is null.
cXObject* AbstractLot::CanSeeObject(const Neighbor* tav, ObjectPredicate predicate) const
{
    if (!tav || !predicate)
        return nullptr;
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
        {
            // Furniture counts only as the mess left on it; everything else
            // is judged by the predicate alone.
            const bool admitted =
                !IsObjectValidFurniture(object) || object->IsPuddleOrAshPileObject() || object->IsTrashPile();
            // The sight test stands last, so it is asked only for objects that already passed the
            // predicate.
            if (admitted && (object->*predicate)() && tav->CanSeeObject(object))
                return object;
        }
    return nullptr;
}

// Falls back in steps: main entrance, then plain entrance, then mailbox. The result is in world
// order on each path.
EVec3 LogicalLot::GetEntrancePosition() const
{
    // The lot's limits are in tile order: 10 to 30 by 20 to 60 gives (20, 40).
    const EVec3 centre{(mMinX + mMaxX) / 2.0f, (mMinY + mMaxY) / 2.0f, 0.0f};
    if (const WorldSpacePartition* partition = Partition())
    {
        const WayPoint* waypoint = partition->GetClosestWayPoint(centre, false, WayPoint::kMainEntrance, kEntranceRange,
                                                                 this, kWaypointSearchLimit);
        if (!waypoint)
            waypoint = partition->GetClosestWayPoint(centre, false, WayPoint::kEntrance, kEntranceRange, this,
                                                     kWaypointSearchLimit);
        if (waypoint)
            return WorldOrder(waypoint->GetPosition());
    }
    // Needs no WorldOrder, since GetMailBoxPosition has already swapped the axes.
    return GetMailBoxPosition();
}
