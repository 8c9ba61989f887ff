// The town path planner: finds a path over the waypoint graph from one place
// of the town to another. People and vehicles each own a search context; the
// one planner starts a search in it and advances it by one slice at each of
// their updates (60 expansions for people, 30 for vehicles).
#pragma once

#include "simulation/world/lotpath/A_Star.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"

#include <cstddef>
#include <memory>
#include <vector>

class LogicalLot;

// One node of a town path.
class PathNode
{
public:
    PathNode(const WayPoint* waypoint, bool switchesRouter, bool isEndPoint)
        : mPosition(waypoint->GetPosition()), mSwitchesRouter(switchesRouter), mIsEndPoint(isEndPoint)
    {
    }
    PathNode(const EVec3& position, bool switchesRouter, bool isEndPoint)
        : mPosition(position), mSwitchesRouter(switchesRouter), mIsEndPoint(isEndPoint)
    {
    }
    virtual ~PathNode() = default;

    const EVec3& GetPosition() const { return mPosition; }
    // A lot boundary: the route kind changes here.
    bool SwitchesRouter() const { return mSwitchesRouter; }
    // A free end of the path rather than a waypoint of the graph.
    bool IsEndPoint() const { return mIsEndPoint; }

private:
    EVec3 mPosition;
    bool mSwitchesRouter;
    bool mIsEndPoint;
};

using PathNodeList = std::vector<std::shared_ptr<PathNode>>;

// The working context of one searching person or vehicle.
class PathSearchContext
{
public:
    enum eObjectType
    {
        kPerson = 0,
        kVehicle = 1,
    };

    PathSearchContext() = default;
    virtual ~PathSearchContext() = default;
    PathSearchContext(const PathSearchContext&) = delete;
    PathSearchContext& operator=(const PathSearchContext&) = delete;

    void SetWaypointType(unsigned char kinds) { mWaypointType = kinds; }
    unsigned char GetWaypointType() const { return mWaypointType; }
    bool Use3dRouting() const { return mUse3dRouting; }
    void SetCurrentSearchState(ePathSearchResult state) { mSearchState = state; }
    ePathSearchResult GetCurrentSearchState() const { return mSearchState; }
    Environment& GetAStarEnvironment() { return mEnvironment; }
    A_Star& GetAStarSolver() { return mSolver; }
    // Stores the ends of the search and starts a fresh environment.
    void Init(const EVec3& start, const EVec3& dest, const WayPoint* startWp, const WayPoint* goalWp);
    void Clear();

    eObjectType GetObjectType() const { return mObjectType; }
    void SetObjectType(eObjectType type) { mObjectType = type; }
    void SetCostFunction(PathSearchCostFunction function) { mCostFunction = function; }
    const WayPoint* GetStartWayPoint() const { return mStartWayPoint; }
    const WayPoint* GetGoalWayPoint() const { return mGoalWayPoint; }

protected:
    friend class AStarPathSearch;
    friend class VehiclePathSearch;

    EVec3 mStart;
    EVec3 mDest;
    const WayPoint* mStartWayPoint = nullptr;
    const WayPoint* mGoalWayPoint = nullptr;
    LogicalLot* mStartLot = nullptr;
    LogicalLot* mGoalLot = nullptr;
    PathSearchCostFunction mCostFunction = nullptr;
    Environment mEnvironment;
    A_Star mSolver;
    AStar_State mInitialState;
    bool mUse3dRouting = true;
    ePathSearchResult mSearchState = kPathSearchFailed;
    eObjectType mObjectType = kPerson;
    unsigned char mWaypointType = 255;
};

class PathSearch
{
public:
    virtual ~PathSearch() = default;
    virtual ePathSearchResult InitFindPath(PathSearchContext& context, const EVec3& start, const EVec3& dest) = 0;
    virtual ePathSearchResult AdvanceFindPath(PathSearchContext& context, PathNodeList& nodes) = 0;
};

// People: from the lot's entrance or the nearest waypoint at either end;
// the path ends with the destination itself.
class AStarPathSearch : public PathSearch
{
public:
    static constexpr unsigned int kMaxExpansions = 60;

    explicit AStarPathSearch(const WorldSpacePartition& graph) : mGraph(graph) {}
    ePathSearchResult InitFindPath(PathSearchContext& context, const EVec3& start, const EVec3& dest) override;
    ePathSearchResult AdvanceFindPath(PathSearchContext& context, PathNodeList& nodes) override;

private:
    const WorldSpacePartition& mGraph;
};

// Vehicles: streets only; they join and leave the street where it passes
// nearest their ends.
class VehiclePathSearch : public PathSearch
{
public:
    static constexpr unsigned int kMaxExpansions = 30;

    explicit VehiclePathSearch(const WorldSpacePartition& graph) : mGraph(graph) {}
    ePathSearchResult InitFindPath(PathSearchContext& context, const EVec3& start, const EVec3& dest) override;
    ePathSearchResult AdvanceFindPath(PathSearchContext& context, PathNodeList& nodes) override;

private:
    const WorldSpacePartition& mGraph;
};

class WorldPathPlanner
{
public:
    // Made on first call, reading the waypoint graph from the disc.
    static WorldPathPlanner* GetInstance();
    // Makes the planner over a graph held in memory, replacing any other.
    static WorldPathPlanner* CreateSingleton(std::unique_ptr<WorldSpacePartition> graph);
    static void DestroySingleton();

    explicit WorldPathPlanner(std::unique_ptr<WorldSpacePartition> graph);
    ~WorldPathPlanner() = default;
    WorldPathPlanner(const WorldPathPlanner&) = delete;
    WorldPathPlanner& operator=(const WorldPathPlanner&) = delete;

    // Gives the lots their entrances, once per planner.
    void Init();
    const WorldSpacePartition* GetSpacePartition() const { return mPartition.get(); }
    PathSearch* GetPathSearchObject(PathSearchContext::eObjectType type);
    ePathSearchResult InitFindPath(PathSearchContext& context, const EVec3& start, const EVec3& dest);
    ePathSearchResult AdvanceFindPath(PathSearchContext& context, PathNodeList& nodes);

private:
    std::unique_ptr<WorldSpacePartition> mPartition;
    AStarPathSearch mAStarSearch;
    VehiclePathSearch mVehicleSearch;
    bool mInitialized = false;
};
