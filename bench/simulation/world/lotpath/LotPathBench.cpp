// One lot route search over generated rooms, three ways on the same rooms:
// ours (the search the game runs), heap (a textbook A* with a binary heap
// and lazy deletion over the same lazily grown free-rectangle graph) and
// linear (the plain search with a linear open list and scans). Smoothing is
// off so that only the search is measured.
#include "simulation/world/lotpath/SpacePartition.h"
#include "tests/support/LotPathOracle.h"
#include "tests/support/LotPathRooms.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

namespace
{

enum Kind
{
    kOurs,
    kHeap,
    kLinear,
};

constexpr int kBudget = 5000;

// Textbook A*: a priority queue of (f, node) with stale entries skipped on
// pop, over the graph a SpacePartition grows as it is asked.
int HeapSearch(const RoutingParams& params)
{
    SpacePartition graph;
    graph.Init(&params);
    std::vector<float> g(6000, 0.0f);
    std::vector<IPoint> point(6000);
    std::vector<unsigned char> state(6000, 0); // 1 open, 2 closed
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    auto estimate = [&](int n) {
        const ASTNode* node = graph.GetNode(n);
        if (n <= 1 || node->tag < 0 || node->rect < 0)
            return 0.0f;
        return PointDistance(point[static_cast<size_t>(n)],
                             RectCentre((*params.mGoalRects)[static_cast<size_t>(node->tag)]));
    };
    point[0] = params.mStart;
    open.push({0.0f, 0});
    state[0] = 1;
    int steps = 0;
    while (!open.empty() && steps <= kBudget)
    {
        const int c = open.top().second;
        open.pop();
        if (state[static_cast<size_t>(c)] == 2)
            continue;
        ++steps;
        if (c == 1)
            return steps;
        state[static_cast<size_t>(c)] = 2;
        const int count = graph.CountSuccessors(c);
        if (static_cast<size_t>(graph.GetNodeCount()) > g.size())
        {
            g.resize(static_cast<size_t>(graph.GetNodeCount()) * 2, 0.0f);
            point.resize(g.size());
            state.resize(g.size(), 0);
        }
        const ASTNode x = *graph.GetNode(c);
        for (int i = 0; i < count; ++i)
        {
            const int s = graph.GetNthSuccessor(c, i);
            const ASTNode& y = *graph.GetNode(s);
            IPoint entry = point[static_cast<size_t>(c)];
            float cost = 0.0f;
            if (c == 0)
            {
                entry = params.mStart;
                cost = static_cast<float>(y.penalty);
            }
            else if (s != 1)
            {
                if (x.rect != y.rect)
                    entry = graph.FindInterfacePoint(x.rect, y.rect);
                cost = (1.0f + PointDistance(entry, point[static_cast<size_t>(c)])) *
                       static_cast<float>((static_cast<int64_t>(x.penalty) + y.penalty + 2) >> 1);
            }
            const float ng = g[static_cast<size_t>(c)] + cost;
            if (state[static_cast<size_t>(s)] != 0 && !(ng < g[static_cast<size_t>(s)]))
                continue;
            g[static_cast<size_t>(s)] = ng;
            point[static_cast<size_t>(s)] = entry;
            state[static_cast<size_t>(s)] = 1;
            open.push({ng + estimate(s), s});
        }
    }
    return steps;
}

void BM_LotPath(benchmark::State& state, Kind kind)
{
    const int tiles = static_cast<int>(state.range(0));
    const int cover = static_cast<int>(state.range(1));
    std::vector<lotpath_rooms::GeneratedRoom> rooms;
    for (unsigned int seed = 1; seed <= 4; ++seed)
        rooms.push_back(lotpath_rooms::MakeRoom(tiles, cover, seed));
    std::vector<CCollisionGrid> grids(rooms.size());
    std::vector<RoutingParams> params;
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        lotpath_rooms::InitGrid(grids[i]);
        grids[i].AddRectsToBuckets(rooms[i].obstacles);
        // Open rooms get capped free rectangles, as the driver gives them.
        params.push_back(lotpath_rooms::MakeParams(rooms[i], &grids[i], cover == 0));
        params.back().mSmooth = false;
    }
    Path path;
    int64_t searches = 0;
    for (auto _ : state)
    {
        for (const RoutingParams& p : params)
        {
            if (kind == kOurs)
            {
                path.InitPath(&p);
                while (!path.PathComplete() && path.GetStepCount() <= kBudget)
                    path.AdvancePath();
                benchmark::DoNotOptimize(path.GetGoalIndexReached());
            }
            else if (kind == kHeap)
            {
                benchmark::DoNotOptimize(HeapSearch(p));
            }
            else
            {
                benchmark::DoNotOptimize(lotpath_oracle::Run(p, kBudget).goal);
            }
            ++searches;
        }
    }
    // Seconds a search: the reporter prints them scaled (us, ms).
    state.counters["s/search"] =
        benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Rooms(benchmark::internal::Benchmark* b)
{
    for (int tiles : {16, 32, 64})
        for (int cover : {0, 25, 40})
            b->Args({tiles, cover});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_LotPath, ours, kOurs)->Apply(Rooms);
BENCHMARK_CAPTURE(BM_LotPath, heap, kHeap)->Apply(Rooms);
BENCHMARK_CAPTURE(BM_LotPath, linear, kLinear)->Apply(Rooms);

} // namespace
