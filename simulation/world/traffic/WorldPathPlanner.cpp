#include "simulation/world/traffic/WorldPathPlanner.h"

#include "simulation/world/grid/LotsLayout.h"

namespace
{

WorldPathPlanner* gPlanner = nullptr;

LogicalLot* LotUnder(const EVec3& position)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetLogicalLotPtrFromPosition(EVec2(position.x, position.y)) : nullptr;
}

// A person enters a lot at its entrance nearest the start; elsewhere it takes
// the nearest waypoint of its kinds (no entrance off every lot).
const WayPoint* GetClosestWaypoint(const WorldSpacePartition& graph, const LogicalLot* lot, const EVec3& from,
                                   const EVec3& at, bool use3d, unsigned char kinds)
{
    if (lot && lot->GetLotWaypointList().HasEntrancePoints())
        return lot->GetLotWaypointList().GetClosestEntrancePoint(from);
    if (!lot)
        kinds &= static_cast<unsigned char>(~(WayPoint::kEntrance | WayPoint::kMainEntrance));
    const float square = WorldSpacePartition::kRTREE_QUERY_SQUARE_LENGTH;
    const WayPoint* found = graph.GetClosestWayPoint(at, use3d, kinds, square, nullptr, 25);
    if (!found && use3d)
        found = graph.GetClosestWayPoint(at, false, kinds, square, nullptr, 25);
    return found;
}

void StartSolver(PathSearchContext& context, AStar_State& initial, Environment& environment, A_Star& solver,
                 const WayPoint* startWp, const WayPoint* goalWp, PathSearchCostFunction cost, unsigned char kinds)
{
    AStarState_InitData data;
    data.startWayPoint = startWp;
    data.goalWayPoint = goalWp;
    data.costFunction = cost;
    data.environment = &environment;
    data.kinds = kinds;
    initial.Init(data);
    solver.Init(&initial);
    context.SetCurrentSearchState(kPathSearchRunning);
}

} // namespace

// The context.

void PathSearchContext::Init(const EVec3& start, const EVec3& dest, const WayPoint* startWp, const WayPoint* goalWp)
{
    mStart = start;
    mDest = dest;
    mStartWayPoint = startWp;
    mGoalWayPoint = goalWp;
    mEnvironment = Environment();
}

void PathSearchContext::Clear()
{
    mEnvironment = Environment();
    mSolver.Clear();
}

// People.

ePathSearchResult AStarPathSearch::InitFindPath(PathSearchContext& c, const EVec3& start, const EVec3& dest)
{
    LogicalLot* startLot = LotUnder(start);
    LogicalLot* goalLot = LotUnder(dest);
    const WayPoint* startWp = GetClosestWaypoint(mGraph, startLot, start, start, c.mUse3dRouting, c.mWaypointType);
    const WayPoint* goalWp = GetClosestWaypoint(mGraph, goalLot, start, dest, c.mUse3dRouting, c.mWaypointType);
    if (!startWp || !goalWp)
    {
        c.mSearchState = kPathSearchFailed;
        return c.mSearchState;
    }
    c.Init(start, dest, startWp, goalWp);
    c.mStartLot = startLot;
    c.mGoalLot = goalLot;
    StartSolver(c, c.mInitialState, c.mEnvironment, c.mSolver, startWp, goalWp, c.mCostFunction, c.mWaypointType);
    return c.mSearchState;
}

ePathSearchResult AStarPathSearch::AdvanceFindPath(PathSearchContext& c, PathNodeList& nodes)
{
    if (c.mSearchState != kPathSearchRunning)
        return c.mSearchState;
    std::vector<AStar_State> solution;
    ePathSearchResult result;
    if (c.mStartWayPoint != c.mGoalWayPoint)
        result = c.mSolver.solve(solution, kMaxExpansions);
    else
    {
        // Already there: a lot boundary is still crossed when the ends lie on
        // different lots.
        if (c.mGoalLot != c.mStartLot)
            solution.push_back(c.mInitialState);
        result = kPathSearchFound;
    }
    if (result == kPathSearchFound)
    {
        nodes.push_back(std::make_shared<PathNode>(c.mDest, false, true));
        for (const AStar_State& state : solution)
            nodes.push_back(std::make_shared<PathNode>(
                state.GetWayPoint(), (state.GetWayPoint()->GetType() & WayPoint::kEntrance) != 0, false));
    }
    c.mSearchState = result;
    return result;
}

// Vehicles.

ePathSearchResult VehiclePathSearch::InitFindPath(PathSearchContext& c, const EVec3& start, const EVec3& dest)
{
    const WayPoint* startWp = mGraph.GetClosestWayPoint(start, c.mUse3dRouting, WayPoint::kStreet, 60.0f, nullptr, 25);
    EVec3 target = dest;
    if (const LogicalLot* lot = LotUnder(dest); lot && lot->GetLotWaypointList().HasEntrancePoints())
        target = lot->GetLotWaypointList().GetMainEntrancePoint()->GetPosition();
    const WayPoint* goalWp = mGraph.GetClosestWayPoint(target, c.mUse3dRouting, WayPoint::kStreet, 60.0f, nullptr, 25);
    if (!startWp || !goalWp)
    {
        c.mSearchState = kPathSearchFailed;
        return c.mSearchState;
    }
    c.Init(start, target, startWp, goalWp);
    StartSolver(c, c.mInitialState, c.mEnvironment, c.mSolver, startWp, goalWp, c.mCostFunction, c.mWaypointType);
    return c.mSearchState;
}

ePathSearchResult VehiclePathSearch::AdvanceFindPath(PathSearchContext& c, PathNodeList& nodes)
{
    if (c.mSearchState != kPathSearchRunning)
        return c.mSearchState;
    std::vector<AStar_State> solution;
    const ePathSearchResult result =
        c.mStartWayPoint != c.mGoalWayPoint ? c.mSolver.solve(solution, kMaxExpansions) : kPathSearchFound;
    if (result == kPathSearchFound && solution.size() == 1)
        nodes.push_back(std::make_shared<PathNode>(solution[0].GetWayPoint(), false, true));
    else if (result == kPathSearchFound && solution.size() > 1)
    {
        const std::size_t last = solution.size() - 1;
        EVec3 foot;
        if (GetClosestPointOnLine(solution[0].GetPosition(), solution[1].GetPosition(), c.mDest, foot))
            nodes.push_back(std::make_shared<PathNode>(foot, false, true));
        else
            nodes.push_back(std::make_shared<PathNode>(solution[0].GetWayPoint(), false, false));
        for (std::size_t i = 1; i < last; ++i)
            nodes.push_back(std::make_shared<PathNode>(solution[i].GetWayPoint(), false, false));
        if (GetClosestPointOnLine(solution[last - 1].GetPosition(), solution[last].GetPosition(), c.mStart, foot))
            nodes.push_back(std::make_shared<PathNode>(foot, false, true));
        else
            nodes.push_back(std::make_shared<PathNode>(solution[last].GetWayPoint(), false, false));
    }
    c.mSearchState = result;
    return result;
}

// The planner.

WorldPathPlanner::WorldPathPlanner(std::unique_ptr<WorldSpacePartition> graph)
    : mPartition(graph ? std::move(graph) : std::make_unique<WorldSpacePartition>()), mAStarSearch(*mPartition),
      mVehicleSearch(*mPartition)
{
}

WorldPathPlanner* WorldPathPlanner::GetInstance()
{
    if (!gPlanner)
        gPlanner = new WorldPathPlanner(nullptr);
    return gPlanner;
}

WorldPathPlanner* WorldPathPlanner::CreateSingleton(std::unique_ptr<WorldSpacePartition> graph)
{
    DestroySingleton();
    gPlanner = new WorldPathPlanner(std::move(graph));
    return gPlanner;
}

void WorldPathPlanner::DestroySingleton()
{
    delete gPlanner;
    gPlanner = nullptr;
}

void WorldPathPlanner::Init()
{
    if (mInitialized)
        return;
    mPartition->RegisterEntrancePoints();
    mInitialized = true;
}

PathSearch* WorldPathPlanner::GetPathSearchObject(PathSearchContext::eObjectType type)
{
    if (type == PathSearchContext::kPerson)
        return &mAStarSearch;
    return &mVehicleSearch;
}

ePathSearchResult WorldPathPlanner::InitFindPath(PathSearchContext& context, const EVec3& start, const EVec3& dest)
{
    return GetPathSearchObject(context.GetObjectType())->InitFindPath(context, start, dest);
}

ePathSearchResult WorldPathPlanner::AdvanceFindPath(PathSearchContext& context, PathNodeList& nodes)
{
    return GetPathSearchObject(context.GetObjectType())->AdvanceFindPath(context, nodes);
}
