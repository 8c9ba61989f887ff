// The waypoint graph's nearest-waypoint query through its R-tree against a
// plain scan of every waypoint, and a person's town search sliced as the
// routing manager slices it, on a grid town of sidewalks.
#include "simulation/world/traffic/RoutingManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <memory>
#include <random>
#include <vector>

namespace
{

// A side x side grid of sidewalk waypoints 5 tiles apart, linked both ways to
// their four neighbours.
std::unique_ptr<WorldSpacePartition> GridTown(int side)
{
    tavsdisc::WaypointsDesc desc;
    // Names count row by row from 1: with side 16, the waypoint at (3, 2) is 2 * 16 + 3 + 1 = 36.
    // Links can therefore name a neighbour whose record comes later.
    const auto name = [side](int x, int y) { return static_cast<std::uint32_t>(y * side + x + 1); };
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            tavsdisc::WaypointRecord record;
            record.name = name(x, y);
            record.x = static_cast<float>(x * 5);
            record.y = static_cast<float>(y * 5);
            record.code = 3;
            // The four bounds tests drop links that would leave the grid, so a corner gets two
            // links, an edge three and an inner waypoint four.
            if (x > 0)
                record.links.push_back(name(x - 1, y));
            if (x + 1 < side)
                record.links.push_back(name(x + 1, y));
            if (y > 0)
                record.links.push_back(name(x, y - 1));
            if (y + 1 < side)
                record.links.push_back(name(x, y + 1));
            desc.records.push_back(record);
        }
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    tavsdisc::WriteWaypoints(desc, bytes, error);
    return std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size());
}

std::vector<EVec3> Askers(int side, int count)
{
    std::mt19937 random(7);
    // The range goes one spacing past the last waypoint: with side 16 the waypoints end at 75 but
    // places reach up to 80, so some askers stand outside the grid.
    std::uniform_real_distribution<float> place(0.0f, static_cast<float>(side * 5));
    std::vector<EVec3> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(place(random), place(random), 0.0f);
    return out;
}

void BM_ClosestWaypoint_ours(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto graph = GridTown(side);
    const auto askers = Askers(side, 256);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // The mask wraps the index only because there are 256 askers, a power of two; another
        // count needs another mask.
        const EVec3& at = askers[i++ & 255];
        benchmark::DoNotOptimize(graph->GetClosestWayPoint(at, true, 0x04, 70.0f, nullptr, 25));
    }
}
BENCHMARK(BM_ClosestWaypoint_ours)->Name("BM_ClosestWaypoint/ours")->Arg(16)->Arg(64);

void BM_ClosestWaypoint_scan(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto graph = GridTown(side);
    const auto askers = Askers(side, 256);
    // The pointers are gathered outside the timed loop and stay valid because graph lives to the
    // end of the function.
    std::vector<const WayPoint*> all;
    for (const auto& entry : graph->GetWayPoints())
        all.push_back(entry.second);
    std::size_t i = 0;
    for (auto _ : state)
    {
        const EVec3& at = askers[i++ & 255];
        const WayPoint* best = nullptr;
        float bestScore = FLT_MAX;
        for (const WayPoint* waypoint : all)
        {
            const EVec3 d = at - waypoint->GetPosition();
            // Squared distance with height weighted extra, without a square root since only the
            // order matters. An offset of (3, 4, 2) scores 29 + 5 * 4 = 49. On a tie the strict
            // comparison below keeps the earlier waypoint.
            const float score = d * d + 5.0f * d.z * d.z;
            if (score < bestScore)
            {
                bestScore = score;
                best = waypoint;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_ClosestWaypoint_scan)->Name("BM_ClosestWaypoint/scan")->Arg(16)->Arg(64);

// Corner to corner across the grid, 60 expansions a slice.
void BM_TownSearch(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    WorldPathPlanner planner(GridTown(side));
    // The far corner is the last waypoint itself: 15 for side 4, 315 for side 64.
    const float far = static_cast<float>((side - 1) * 5);
    std::size_t slices = 0;
    std::size_t found = 0;
    for (auto _ : state)
    {
        // Context and node list are new in each iteration, so no search resumes an earlier one;
        // the planner and its graph are shared.
        RoutingManager context;
        PathNodeList nodes;
        planner.InitFindPath(context, EVec3(0, 0, 0), EVec3(far, far, 0));
        ePathSearchResult result;
        // Only calls that leave the search running are counted, so one that ends in its first call
        // adds no slice.
        while ((result = planner.AdvanceFindPath(context, nodes)) == kPathSearchRunning)
            ++slices;
        found += result == kPathSearchFound;
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["slices"] = benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kAvgIterations);
    // Averaged over iterations, this reads 1 when every search found a path and less when some did
    // not.
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TownSearch)->Arg(4)->Arg(8)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
