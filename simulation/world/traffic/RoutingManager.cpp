/*
 * Plans a journey in two stages: InitRoute fixes the end points and picks a mode, then
 * ComputeRoute is called until it no longer returns kSearching. A journey within one lot or a
 * straight hop is ready at once, while any other waits for the shared WorldPathPlanner to fill
 * mPathNodes slice by slice. The finished legs are listed destination first. Router and target are
 * held as plain pointers between the calls, so both must stay alive until the legs are made.
 */
#include "simulation/world/traffic/RoutingManager.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"

#include <algorithm>

TownRoutingMemory::~TownRoutingMemory() = default;

namespace
{

LogicalLot* LotUnder(const EVec3& position)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetLogicalLotPtrFromPosition(EVec2(position.x, position.y)) : nullptr;
}

// Tile row and column 0 mark an object as out of the world: a person whose
// town leg ends there (a waypoint on the town's edge) drops out of the
// simulation on arrival and never walks on, so such a leg stops one tile in.
CTilePt InWorldTile(const EVec3& position)
{
    CTilePt tile(position);
    // Tile (0, 7) becomes (1, 7); tiles already at 1 or above are unchanged.
    tile.Set(std::max<int>(tile.GetX(), 1), std::max<int>(tile.GetY(), 1));
    return tile;
}

} // namespace

RoutingManager::RoutingManager()
{
    SetCostFunction(&RoutingManager::PathSearchCostFunction);
    SetWaypointType(kPersonWaypointKinds);
}

float RoutingManager::PathSearchCostFunction(const WayPoint* a, const WayPoint* b)
{
    // The factor is applied before squaring, so a 3 tile step costs 9 normally and 144 into an
    // entrance. This steers the search away from paths that cut through lots.
    const float k = (a->GetType() & (WayPoint::kEntrance | WayPoint::kMainEntrance)) ? 4.0f : 1.0f;
    const EVec3 step = (a->GetPosition() - b->GetPosition()) * k;
    return step * step;
}

int RoutingManager::InitRoute(cXObject* router, cXObject* target, EVec3* position, const RoutingSlot* slot,
                              bool allowFailureTrees)
{
    if (!target && !position)
        return 0;
    mRouter = router;
    mTarget = target;
    mAllowFailureTrees = allowFailureTrees;
    mSlot = slot ? *slot : RoutingSlot::GetSlotAnyDirection();
    mStartPos = router->GetLocationVec();
    // A target takes precedence over a position. Its location is copied here, so a target that
    // moves later does not change the planned end point.
    mDestPos = target ? target->GetLocationVec() : *position;
    mStartLot = LotUnder(mStartPos);
    mDestLot = LotUnder(mDestPos);
    mPathNodes.clear();
    mGoStraight = false;
    // Two points that are both off any lot do not count as the same lot, because SameLot needs a
    // start lot; they go on to the straight test or the search.
    if (SameLot())
    {
        mState = kReady;
        return mState;
    }
    if (CanGoStraightToDestination(mStraightDest))
    {
        mGoStraight = true;
        mState = kReady;
        return mState;
    }
    auto* memory = dynamic_cast<TownRoutingMemory*>(router);
    // The exclusion list is shared by all searches. It is filled just before InitFindPath, which
    // picks the waypoints, and cleared right after, so one person's memory cannot affect another's
    // search. The start waypoint is remembered only afterwards, once the planner has chosen it.
    if (memory)
        memory->UpdateWaypointExclusionList();
    WorldPathPlanner::GetInstance()->InitFindPath(*this, mStartPos, mDestPos);
    WayPoint::ClearWaypointExclusionList();
    if (memory)
        memory->AddKnownWaypoint(GetStartWayPoint(), kKnownWaypointMinutes);
    // Even a search that could not start runs: its first slice reports the
    // failure.
    mState = kSearching;
    return mState;
}

int RoutingManager::ComputeRoute(XRouteList& routes)
{
    if (mState == kSearching)
        mState = WorldPathPlanner::GetInstance()->AdvanceFindPath(*this, mPathNodes);
    // Idle, failed and running states return here with routes untouched. Once ready, a further
    // call builds the legs anew from the stored path.
    if (mState != kReady)
        return mState;
    if (mGoStraight)
        GenerateStraightSolution(routes);
    else
        GenerateSolution(mPathNodes, routes);
    return kReady;
}

void RoutingManager::Reset()
{
    mState = kIdle;
    mPathNodes.clear();
    Clear();
}

void RoutingManager::GenerateSolution(const PathNodeList& nodes, XRouteList& routes) const
{
    RouteLegs& legs = GetRouteLegs();
    routes.clear();
    if (SameLot())
    {
        if (mTarget)
            routes.push_back(legs.LotRoute(mRouter, mTarget, mSlot, mAllowFailureTrees));
        else
            routes.push_back(legs.CreateRoute(true, mRouter, InWorldTile(mDestPos), mAllowFailureTrees));
        return;
    }
    // A found town path always holds its destination node.
    if (nodes.empty())
        return;
    // The walk goes backwards from the destination, and each node that switches the router flips
    // between lot and town legs. For destination, entrance B, waypoint W, entrance A, with the
    // destination on a lot, the legs are lot, town, town, lot.
    bool onLot = mDestLot != nullptr;
    if (mTarget)
        routes.push_back(legs.LotRoute(mRouter, mTarget, mSlot, mAllowFailureTrees));
    else
        routes.push_back(legs.CreateRoute(onLot, mRouter, InWorldTile(nodes[0]->GetPosition()), mAllowFailureTrees));
    for (std::size_t i = 1; i < nodes.size(); ++i)
    {
        if (nodes[i]->SwitchesRouter())
            onLot = !onLot;
        routes.push_back(legs.CreateRoute(onLot, mRouter, InWorldTile(nodes[i]->GetPosition()), mAllowFailureTrees));
    }
}

void RoutingManager::GenerateStraightSolution(XRouteList& routes) const
{
    RouteLegs& legs = GetRouteLegs();
    routes.clear();
    if (mTarget)
        routes.push_back(legs.LotRoute(mRouter, mTarget, mSlot, mAllowFailureTrees));
    else
        routes.push_back(legs.LotRoute(mRouter, CTilePt(mStraightDest), mAllowFailureTrees));
    if (!routes.empty() && routes.back() && mRouter && mRouter->GetData(kFieldRoom) == 0 &&
        (!mTarget || mTarget->GetData(kFieldRoom) == 0))
        routes.back()->SetIgnoreRooms(true);
}

bool RoutingManager::CanGoStraightToDestination(EVec3& out) const
{
    out = EVec3();
    if (!mOwner || mOwner != GetObjectWorldServices().GetSelectedPerson())
        return false;
    // Compared as squares, height included: a hop of exactly 2 tiles passes, and one of 2.1 gives
    // 4.41 and fails.
    const EVec3 apart = mDestPos - mStartPos;
    if (apart * apart > kMaxStraightDistanceSquared)
        return false;
    out = mDestPos;
    EVec2 goal;
    if (mTarget && GetRouteLegs().FirstGoal(mRouter, mTarget, mSlot, mAllowFailureTrees, goal))
        out = EVec3(goal.x, goal.y, mDestPos.z);
    // The level works in the presentation's space, which swaps the plane
    // axes.
    const EVec3 from(mStartPos.y, mStartPos.x, mStartPos.z + 0.5f);
    const EVec3 to(out.y, out.x, out.z + 0.5f);
    EVec3 direction = to - from;
    // Holds the squared length, taken before Normalize changes direction; the hit distance is
    // squared to match. A wall beyond the goal does not block the hop.
    const float length = direction * direction;
    direction.Normalize();
    float distance = 0.0f;
    if (GetWorldServices().FindOuterLotIntersection(from, direction, distance) && distance * distance < length)
        return false;
    return true;
}
