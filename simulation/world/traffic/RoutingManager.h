// Each person's routing manager decides how a journey goes: one lot leg on
// the same lot, a straight hop for the player's person close by, or a chain
// of lot and town legs found by the town path planner over as many updates
// as the search needs.
#pragma once

#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

class cXObject;
class LogicalLot;

// What a routed person remembers of the waypoints it used, so that its next
// town search avoids them. The person fills it in.
class TownRoutingMemory
{
public:
    virtual ~TownRoutingMemory();
    // Fills the shared exclusion list with the waypoints still remembered.
    virtual void UpdateWaypointExclusionList() = 0;
    virtual void AddKnownWaypoint(const WayPoint* waypoint, unsigned int minutes) = 0;
};

class RoutingManager : public PathSearchContext
{
public:
    enum State
    {
        kIdle = 0,
        kReady = 1,
        kSearching = 2,
    };

    // The kinds of waypoint a person may walk on: never streets.
    static constexpr unsigned char kPersonWaypointKinds = 0x6D;
    // A known waypoint is avoided for this many game minutes.
    static constexpr unsigned int kKnownWaypointMinutes = 5;
    // A straight hop is at most 2 tiles long.
    static constexpr float kMaxStraightDistanceSquared = 4.0f;

    RoutingManager();
    ~RoutingManager() override = default;

    void SetOwner(cXObject* owner) { mOwner = owner; }
    void SetRoutingHaltedCallback(void (*callback)(void*), void* data)
    {
        GetAStarSolver().SetRoutingHaltedCallback(callback, data);
    }

    // 0 with neither a target nor a position, 1 when the legs are ready, 2
    // when a town search has started.
    int InitRoute(cXObject* router, cXObject* target, EVec3* position, const RoutingSlot* slot, bool allowFailureTrees);
    int InitRoute(cXObject* router, cXObject* target, const RoutingSlot* slot, bool allowFailureTrees)
    {
        return InitRoute(router, target, nullptr, slot, allowFailureTrees);
    }
    int InitRoute(cXObject* router, EVec3* position, const RoutingSlot* slot, bool allowFailureTrees)
    {
        return InitRoute(router, nullptr, position, slot, allowFailureTrees);
    }
    // One slice of a running search: 2 while it runs, 0 when it failed, 1
    // with the legs in routes.
    int ComputeRoute(XRouteList& routes);
    // The town path, destination first, once the legs are ready.
    const PathNodeList* GetPathNodeList() const { return mState == kReady ? &mPathNodes : nullptr; }
    void Reset();
    bool CanGoStraightToDestination(EVec3& out) const;

    // Stepping into a: the squared distance, sixteen times over into an
    // entrance.
    static float PathSearchCostFunction(const WayPoint* a, const WayPoint* b);

    // The legs, from the one that ends at the destination back to the one
    // that leaves the start.
    void GenerateSolution(const PathNodeList& nodes, XRouteList& routes) const;
    void GenerateStraightSolution(XRouteList& routes) const;

    int GetState() const { return mState; }
    LogicalLot* GetStartLot() const { return mStartLot; }
    LogicalLot* GetDestLot() const { return mDestLot; }
    bool GoesStraight() const { return mGoStraight; }

private:
    bool SameLot() const { return mStartLot && mStartLot == mDestLot; }

    LogicalLot* mStartLot = nullptr;
    LogicalLot* mDestLot = nullptr;
    cXObject* mRouter = nullptr;
    cXObject* mTarget = nullptr;
    EVec3 mStartPos;
    EVec3 mDestPos;
    RoutingSlot mSlot;
    bool mAllowFailureTrees = false;
    PathNodeList mPathNodes;
    int mState = kIdle;
    bool mGoStraight = false;
    EVec3 mStraightDest;
    cXObject* mOwner = nullptr;
};
