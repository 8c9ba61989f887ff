/*
 * Checks the path search over small waypoint graphs, from the choice of a waypoint at each end to
 * the finished node list. Make builds a graph and hands it to the planner singleton; InitFindPath
 * then prepares a context, and AdvanceFindPath is called slice by slice until it stops returning
 * kPathSearchRunning. Nodes come out in reverse, the destination end first and the start last, so
 * the expected lists read backwards. A context carries its search from slice to slice, and each
 * search here gets a fresh one. One test leaves the planner out and expands a single search state
 * directly.
 */
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/RoutingManager.h"
#include "tests/simulation/world/WaypointFixture.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using tavsdisc::WaypointRecord;
using tavsdisc::WaypointsDesc;

using waytest::Point;

std::unique_ptr<WorldSpacePartition> Graph(const WaypointsDesc& desc)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
    auto graph = std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size());
    EXPECT_EQ(graph->GetLoadError(), "");
    return graph;
}

// With equal steps the search order depends on the number of steps and the estimate to the goal,
// not on the lengths of the links.
float StepOfOne(const WayPoint*, const WayPoint*)
{
    return 1.0f;
}

// A person's search context, as the routing manager sets it up.
class PersonContext : public PathSearchContext
{
public:
    PersonContext()
    {
        SetCostFunction(&RoutingManager::PathSearchCostFunction);
        SetWaypointType(RoutingManager::kPersonWaypointKinds);
    }
};

// The planner over a graph of the test's own, and a layout of lots.
class Planner : public testing::Test
{
protected:
    // The layout is a member and dies after this body, so the planner goes and the layout pointer
    // is cleared while the lots still exist.
    ~Planner() override
    {
        WorldPathPlanner::DestroySingleton();
        SetTownLayout(nullptr);
    }

    // The graph's ownership moves to the planner, so tests reach its waypoints through the
    // context. A test that calls this twice goes on with the newer reference only.
    WorldPathPlanner& Make(const WaypointsDesc& desc)
    {
        WorldPathPlanner* planner = WorldPathPlanner::CreateSingleton(Graph(desc));
        planner->Init();
        return *planner;
    }

    // Advances until the search ends; the result.
    static ePathSearchResult Run(WorldPathPlanner& planner, PathSearchContext& context, PathNodeList& nodes)
    {
        // The limit of 1000 slices keeps a search that never ends from hanging the test;
        // kPathSearchRunning then comes back and fails the caller's check.
        ePathSearchResult result = kPathSearchRunning;
        for (int slice = 0; slice < 1000 && result == kPathSearchRunning; ++slice)
            result = planner.AdvanceFindPath(context, nodes);
        return result;
    }

    static std::vector<EVec3> Positions(const PathNodeList& nodes)
    {
        std::vector<EVec3> out;
        for (const auto& node : nodes)
            out.push_back(node->GetPosition());
        return out;
    }

    LotsLayout layout;
};

TEST_F(Planner, OneWaypointAtBothEndsGivesTheDestinationAndAnyLotBoundary)
{
    // Lot 1 west of x = 10, lot 2 east of it; the one entrance is lot 2's.
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0, 0, 10, 10));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 10, 0, 20, 10));
    SetTownLayout(&layout);
    WaypointsDesc desc;
    // This waypoint is both start and goal waypoint in the two searches below, so no link is
    // followed. They differ only in whether the start lies in the destination's lot.
    desc.records = {Point(1, 10, 5, 0, 1)};
    WorldPathPlanner& planner = Make(desc);

    PersonContext same;
    ASSERT_EQ(planner.InitFindPath(same, EVec3(12, 5, 0), EVec3(15, 5, 0)), kPathSearchRunning);
    PathNodeList nodes;
    EXPECT_EQ(planner.AdvanceFindPath(same, nodes), kPathSearchFound);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->GetPosition(), EVec3(15, 5, 0));
    EXPECT_TRUE(nodes[0]->IsEndPoint());

    PersonContext across;
    // The start at x = 5 is in lot 1 and the destination at x = 15 in lot 2, so the entrance
    // between them becomes a node where the router switches. It is passed before the destination
    // and therefore stands after it in the list.
    ASSERT_EQ(planner.InitFindPath(across, EVec3(5, 5, 0), EVec3(15, 5, 0)), kPathSearchRunning);
    nodes.clear();
    EXPECT_EQ(planner.AdvanceFindPath(across, nodes), kPathSearchFound);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]->GetPosition(), EVec3(10, 5, 0));
    EXPECT_TRUE(nodes[1]->SwitchesRouter());
    EXPECT_FALSE(nodes[1]->IsEndPoint());
    // A finished search only reports its result.
    EXPECT_EQ(planner.AdvanceFindPath(across, nodes), kPathSearchFound);
    EXPECT_EQ(nodes.size(), 2u);
}

TEST_F(Planner, NoWaypointAtEitherEndFailsAtOnce)
{
    WaypointsDesc desc;
    desc.records = {Point(1, 0, 0, 0, 0), Point(2, 5, 0, 0, 3)};
    // The goal at x = 300 used below is 295 tiles from the nearest waypoint, so the search has
    // nothing to aim for at that end.
    WorldPathPlanner& planner = Make(desc);
    PersonContext person;
    // The only waypoint near the start is a street.
    EXPECT_EQ(planner.InitFindPath(person, EVec3(-3, 0, 0), EVec3(300, 0, 0)), kPathSearchFailed);
    PathNodeList nodes;
    // The context keeps its failure, so advancing it reports the same result and adds no node.
    EXPECT_EQ(planner.AdvanceFindPath(person, nodes), kPathSearchFailed);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(Planner, AnExpansionMakesAtMostTenSuccessors)
{
    WaypointsDesc desc;
    std::vector<std::uint32_t> links;
    for (std::uint32_t i = 0; i < 16; ++i)
    {
        // Two of the sixteen are streets, which a person may not take.
        desc.records.push_back(Point(100 + i, static_cast<float>(i), 5, 0, i == 1 || i == 4 ? 0 : 3));
        links.push_back(100 + i);
    }
    desc.records.push_back(Point(1, 0, 0, 0, 3, links));
    desc.records.push_back(Point(2, 50, 50, 0, 3));
    const auto graph = Graph(desc);
    Environment environment;
    AStarState_InitData data;
    data.startWayPoint = graph->GetWayPointFromName(1);
    data.goalWayPoint = graph->GetWayPointFromName(2);
    data.costFunction = &RoutingManager::PathSearchCostFunction;
    data.environment = &environment;
    data.kinds = RoutingManager::kPersonWaypointKinds;
    AStar_State start;
    start.Init(data);
    // The start's estimate is a fixed 1, not the block distance of 50 + 50 to the goal.
    EXPECT_FLOAT_EQ(start.h, 1.0f);

    AStar_State successors[A_Star::kMaxSuccessors];
    ASSERT_EQ(start.Branch(successors, A_Star::kMaxSuccessors), 10u);
    // The streets 101 and 104 are passed over without using up a place, so the ten successors run
    // as far as 111.
    const std::uint32_t expected[] = {100, 102, 103, 105, 106, 107, 108, 109, 110, 111};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(successors[i].GetWayPoint()->GetName(), expected[i]) << i;
    // The step cost and the block distance to the goal.
    EXPECT_FLOAT_EQ(successors[1].g, 4.0f + 25.0f);
    EXPECT_FLOAT_EQ(successors[1].h, 48.0f + 45.0f);
    // Visited waypoints are not offered again.
    successors[0].SetAsVisited();
    successors[1].SetAsVisited();
    // Branch writes over the same array, yet the marks on 100 and 102 hold, so they cannot live in
    // the array's entries alone. The ten now run from 103 to 113, again without 104.
    ASSERT_EQ(start.Branch(successors, A_Star::kMaxSuccessors), 10u);
    EXPECT_EQ(successors[0].GetWayPoint()->GetName(), 103u);
    EXPECT_EQ(successors[9].GetWayPoint()->GetName(), 113u);
}

TEST_F(Planner, APersonNeverWalksAStreetWaypoint)
{
    // The short way from 1 to 2 runs over street waypoint 3; the sidewalk
    // goes round by 4 and 5.
    WaypointsDesc desc;
    desc.records = {Point(1, 0, 0, 0, 3, {3, 4}), Point(3, 10, 0, 0, 0, {2}), Point(4, 0, 20, 0, 3, {5}),
                    Point(5, 20, 20, 0, 3, {2}), Point(2, 20, 0, 0, 3)};
    WorldPathPlanner& planner = Make(desc);
    PersonContext person;
    ASSERT_EQ(planner.InitFindPath(person, EVec3(0, 0, 0), EVec3(20, 0, 0)), kPathSearchRunning);
    PathNodeList nodes;
    ASSERT_EQ(Run(planner, person, nodes), kPathSearchFound);
    // The point (20, 0) comes twice: once as the destination itself and once as goal waypoint 2,
    // which stands at the same place.
    EXPECT_EQ(Positions(nodes), (std::vector<EVec3>{{20, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {0, 0, 0}}));

    // A vehicle takes only the street, and cannot get there.
    WaypointsDesc only;
    // Waypoint 1 leads only to street 3, so this person context runs out of waypoints to expand.
    // The search must then end as failed and not go on running.
    only.records = {Point(1, 0, 0, 0, 3, {3}), Point(3, 10, 0, 0, 0, {2}), Point(2, 20, 0, 0, 3)};
    WorldPathPlanner& streetOnly = Make(only);
    PersonContext stuck;
    ASSERT_EQ(streetOnly.InitFindPath(stuck, EVec3(0, 0, 0), EVec3(20, 0, 0)), kPathSearchRunning);
    nodes.clear();
    EXPECT_EQ(Run(streetOnly, stuck, nodes), kPathSearchFailed);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(Planner, AGoalAtTheSamePlanePositionAtAnotherHeightEndsTheSearch)
{
    WaypointsDesc desc;
    // No link leads to waypoint 3, the goal, but waypoint 2 stands 3 above it. The search can
    // succeed only if reaching the goal is judged by x and y alone.
    desc.records = {Point(1, 0, 0, 0, 3, {2}), Point(2, 10, 0, 3, 3), Point(3, 10, 0, 0, 3)};
    WorldPathPlanner& planner = Make(desc);
    PersonContext person;
    ASSERT_EQ(planner.InitFindPath(person, EVec3(0, 0, 0), EVec3(10, 0, 0)), kPathSearchRunning);
    EXPECT_EQ(person.GetGoalWayPoint()->GetName(), 3u);
    PathNodeList nodes;
    ASSERT_EQ(Run(planner, person, nodes), kPathSearchFound);
    ASSERT_EQ(nodes.size(), 3u);
    // The path goes through the waypoint really reached, at height 3. The destination comes before
    // it in the list and the start after it.
    EXPECT_EQ(nodes[1]->GetPosition(), EVec3(10, 0, 3));
}

TEST_F(Planner, TheElementPastTheSearchsShareHaltsItOnce)
{
    // A ten-way tree four levels deep whose every fourth-level waypoint
    // leads to the same ten waypoints; all steps cost the same, so the
    // search goes level by level and every expansion adds ten elements.
    WaypointsDesc desc;
    // A waypoint's name equals its index in the records, which the link loop below relies on, so 0
    // has to be added first.
    desc.records.push_back(Point(0, 0, 0, 0, 3));
    // The root and three levels below it: 1 + 10 + 100 + 1000. The 10000 waypoints of the fourth
    // level bring the sum to 11111.
    const std::uint32_t inner = 1111;
    const std::uint32_t fourth = 11111;
    // These share one position and so one estimate, which leaves the step count to decide the
    // order. They are also 500 tiles from the start, so waypoint 0 is the one chosen there.
    for (std::uint32_t i = 1; i < fourth + 10; ++i)
        desc.records.push_back(Point(i, 500, 0, 0, 3));
    // Waypoint i leads to 10 * i + 1 up to 10 * i + 10, so the last inner one, 1110, ends at
    // 11110. Fourth-level waypoints lead to 11111 up to 11120, the ten extra records.
    for (std::uint32_t i = 0; i < fourth; ++i)
        for (std::uint32_t k = 1; k <= 10; ++k)
            desc.records[i].links.push_back(i < inner ? 10 * i + k : fourth - 1 + k);
    // No link leads here, so the search cannot end by finding its goal.
    desc.records.push_back(Point(99999, 2000, 0, 0, 3));
    WorldPathPlanner& planner = Make(desc);

    PathSearchContext context;
    context.SetCostFunction(StepOfOne);
    context.SetWaypointType(RoutingManager::kPersonWaypointKinds);
    int halted = 0;
    context.GetAStarSolver().SetRoutingHaltedCallback([](void* count) { ++*static_cast<int*>(count); }, &halted);
    // Read before InitFindPath, so that it counts nothing of this search.
    const int poolBefore = A_Star::GetPoolUsedBlocks();
    ASSERT_EQ(planner.InitFindPath(context, EVec3(0, 0, 0), EVec3(2000, 0, 0)), kPathSearchRunning);
    PathNodeList nodes;
    std::size_t most = 0;
    int slices = 0;
    while (halted == 0 && slices < 100)
    {
        // Sampled before the slice, because the halting slice gives its elements back and leaves a
        // count of 0.
        most = std::max(most, context.GetAStarSolver().GetElementCount());
        // The slice that halts still returns running; the failure is reported by the next call.
        EXPECT_EQ(planner.AdvanceFindPath(context, nodes), kPathSearchRunning);
        ++slices;
    }
    EXPECT_EQ(halted, 1);
    // The tree gives 11111 elements. Some 1200 fourth-level expansions of ten each take that past
    // 23000, long before the level's 10000 waypoints are used up.
    EXPECT_GT(most, 23000u);
    EXPECT_LE(most, static_cast<std::size_t>(A_Star::kMaxElementsPerSearch));
    // The search's elements went back to the pool at once.
    EXPECT_EQ(context.GetAStarSolver().GetElementCount(), 0u);
    EXPECT_EQ(A_Star::GetPoolUsedBlocks(), poolBefore);
    EXPECT_EQ(planner.AdvanceFindPath(context, nodes), kPathSearchFailed);
    EXPECT_EQ(halted, 1);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(Planner, AGridOfSidewalksIsCrossedCornerToCorner)
{
    // Every crossing of a 16 x 16 grid is reached by many equally short
    // ways; only the first copy of a waypoint taken from the queue grows.
    const int side = 16;
    WaypointsDesc desc;
    // Numbers the crossings row by row from 1: (0, 0) is 1, (15, 0) is 16 and (15, 15) is 256.
    const auto name = [](int x, int y) { return static_cast<std::uint32_t>(y * side + x + 1); };
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            std::vector<std::uint32_t> links;
            if (x > 0)
                links.push_back(name(x - 1, y));
            if (x + 1 < side)
                links.push_back(name(x + 1, y));
            if (y > 0)
                links.push_back(name(x, y - 1));
            if (y + 1 < side)
                links.push_back(name(x, y + 1));
            desc.records.push_back(
                Point(name(x, y), static_cast<float>(x * 5), static_cast<float>(y * 5), 0, 3, links));
        }
    }
    WorldPathPlanner& planner = Make(desc);
    PersonContext person;
    ASSERT_EQ(planner.InitFindPath(person, EVec3(0, 0, 0), EVec3(75, 75, 0)), kPathSearchRunning);
    PathNodeList nodes;
    int slices = 0;
    ePathSearchResult result = kPathSearchRunning;
    std::size_t most = 0;
    // Does the work of Run but also notes the element count after each slice.
    while (result == kPathSearchRunning && slices < 100)
    {
        result = planner.AdvanceFindPath(person, nodes);
        most = std::max(most, person.GetAStarSolver().GetElementCount());
        ++slices;
    }
    ASSERT_EQ(result, kPathSearchFound);
    // A shortest way between the two crossings the search chose (the
    // nearest of the first 25 the tree offers at each end).
    const EVec3 start = person.GetStartWayPoint()->GetPosition();
    const EVec3 goal = person.GetGoalWayPoint()->GetPosition();
    EXPECT_EQ(nodes.back()->GetPosition(), start);
    EXPECT_EQ(nodes[1]->GetPosition(), goal);
    // One node for each waypoint, which is one more than the steps, plus the destination. From (0,
    // 0) to (75, 75) that would be 15 + 15 steps and 32 nodes.
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(2 + (goal.x - start.x) / 5 + (goal.y - start.y) / 5));
    // Makes sure the chosen ends lie far apart, since a short path would pass the other checks
    // too.
    EXPECT_GT(goal.x - start.x, 40.0f);
    // Each of the 256 waypoints grows once and has at most 4 links, which gives 1024. Growing
    // every copy of a waypoint would go far beyond that.
    EXPECT_LE(most, 4u * side * side);
    // Starts at 2 because node 0 is the destination itself, which need not be one step from the
    // goal waypoint.
    for (std::size_t i = 2; i < nodes.size(); ++i)
    {
        const EVec3 step = nodes[i]->GetPosition() - nodes[i - 1]->GetPosition();
        EXPECT_FLOAT_EQ(step * step, 25.0f) << i;
    }
}

TEST_F(Planner, AVehicleJoinsAndLeavesTheStreetWhereItPassesNearest)
{
    WaypointsDesc desc;
    // The start (3, 2) is nearest to waypoint 1 and the goal (17, -2) to waypoint 3. Waypoint 4 is
    // no street, so a vehicle may not use it.
    desc.records = {Point(1, 0, 0, 0, 0, {2}), Point(2, 10, 0, 0, 0, {1, 3}), Point(3, 20, 0, 0, 0, {2}),
                    Point(4, 10, 3, 0, 3)};
    WorldPathPlanner& planner = Make(desc);
    PathSearchContext vehicle;
    vehicle.SetObjectType(PathSearchContext::kVehicle);
    vehicle.SetWaypointType(WayPoint::kStreet);
    vehicle.SetCostFunction(StepOfOne);
    ASSERT_EQ(planner.InitFindPath(vehicle, EVec3(3, 2, 0), EVec3(17, -2, 0)), kPathSearchRunning);
    PathNodeList nodes;
    ASSERT_EQ(Run(planner, vehicle, nodes), kPathSearchFound);
    // The end waypoints at x = 0 and x = 20 are replaced by the nearest points on the street, x =
    // 3 and x = 17, so the vehicle does not drive back to one or past its goal. Unlike a person's
    // path, this one does not contain the destination off the street.
    EXPECT_EQ(Positions(nodes), (std::vector<EVec3>{{17, 0, 0}, {10, 0, 0}, {3, 0, 0}}));
    EXPECT_TRUE(nodes[0]->IsEndPoint());
    EXPECT_FALSE(nodes[1]->IsEndPoint());
    EXPECT_TRUE(nodes[2]->IsEndPoint());

    // Start and goal at one waypoint: found, with no node.
    PathSearchContext hop;
    hop.SetObjectType(PathSearchContext::kVehicle);
    hop.SetWaypointType(WayPoint::kStreet);
    // Both points are nearest to waypoint 1. A person would still get the destination as a node in
    // this case; a vehicle gets an empty list, so a found result does not promise a node.
    ASSERT_EQ(planner.InitFindPath(hop, EVec3(1, 1, 0), EVec3(-1, 1, 0)), kPathSearchRunning);
    nodes.clear();
    EXPECT_EQ(planner.AdvanceFindPath(hop, nodes), kPathSearchFound);
    EXPECT_TRUE(nodes.empty());
}

} // namespace
