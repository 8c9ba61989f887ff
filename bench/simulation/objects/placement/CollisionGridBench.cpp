// The shared collision grid against a plain scan of the same rectangles, the
// way a route search asks it: overlap queries for small boxes and point tests.
#include "simulation/objects/placement/CCollisionGrid.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// The comparisons are strict, so boxes that only share an edge do not overlap: a query with right
// 16 and a rectangle with left 16 fail at 16 > 16.
bool Overlaps(const IRect& q, const IRect& r)
{
    return q.left < r.right && q.right > r.left && q.top < r.bottom && q.bottom > r.top;
}

// Rectangles of one to two tiles (16 to 32 grid units a side) over the grid.
std::vector<PenaltyRect> MakeRects(int count)
{
    // The seed is fixed, so the grid and scan benchmarks of one count get identical rectangles and
    // their times compare. Adding, removing or reordering a draw below changes the whole set.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> where(0, 960);
    std::uniform_int_distribution<int> side(16, 32);
    std::vector<PenaltyRect> rects(static_cast<size_t>(count));
    for (size_t i = 0; i < rects.size(); ++i)
    {
        PenaltyRect& r = rects[i];
        r.top = where(random);
        r.left = where(random);
        r.bottom = r.top + side(random);
        r.right = r.left + side(random);
        // Every fourth rectangle blocks, starting with the first: 50 of 200, 500 of 2000. The
        // others carry a penalty of 10.
        r.penalty = i % 4 == 0 ? PenaltyRect::kImpassable : 10;
    }
    return rects;
}

std::vector<IRect> MakeQueries()
{
    std::mt19937 random(99);
    // A top or left of at most 980 plus the side of 16 keeps each query within 996.
    std::uniform_int_distribution<int> where(0, 980);
    std::vector<IRect> queries(512);
    for (IRect& q : queries)
    {
        q.top = where(random);
        q.left = where(random);
        q.bottom = q.top + 16;
        q.right = q.left + 16;
    }
    return queries;
}

// An impassable overlap ends the scan at once. Otherwise the last passable overlap wins, which
// takes a full pass, and null means nothing overlapped. The result points into rects, so it lasts
// only as long as that vector is unchanged.
const PenaltyRect* ScanIntersecting(const std::vector<PenaltyRect>& rects, const IRect& q)
{
    const PenaltyRect* found = nullptr;
    for (const PenaltyRect& r : rects)
    {
        if (!Overlaps(q, r))
            continue;
        if (r.IsImpassable())
            return &r;
        found = &r;
    }
    return found;
}

// Here x runs between top and bottom and y between left and right. Ranges are half-open: with top
// 100 and bottom 120, x = 100 is inside and x = 120 is not.
bool ScanPoint(const std::vector<PenaltyRect>& rects, const FTilePt& p)
{
    for (const PenaltyRect& r : rects)
        if (r.IsImpassable() && r.left <= p.y && p.y < r.right && r.top <= p.x && p.x < r.bottom)
            return true;
    return false;
}

void BM_GetIntersectingRect_Grid(benchmark::State& state)
{
    const std::vector<PenaltyRect> rects = MakeRects(static_cast<int>(state.range(0)));
    const std::vector<IRect> queries = MakeQueries();
    CCollisionGrid grid;
    grid.Initialize(g_CollisionBucketSize, g_CollisionGridSize);
    // The grid is sized first, then filled, both before the timed loop, so only the queries are
    // measured.
    grid.AddRectsToBuckets(rects);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.GetIntersectingRect(&queries[i++ % queries.size()]));
}

void BM_GetIntersectingRect_Scan(benchmark::State& state)
{
    const std::vector<PenaltyRect> rects = MakeRects(static_cast<int>(state.range(0)));
    const std::vector<IRect> queries = MakeQueries();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanIntersecting(rects, queries[i++ % queries.size()]));
}

void BM_PointIsWithinImpassableRect_Grid(benchmark::State& state)
{
    const std::vector<PenaltyRect> rects = MakeRects(static_cast<int>(state.range(0)));
    const std::vector<IRect> queries = MakeQueries();
    CCollisionGrid grid;
    grid.Initialize(g_CollisionBucketSize, g_CollisionGridSize);
    grid.AddRectsToBuckets(rects);
    size_t i = 0;
    for (auto _ : state)
    {
        const IRect& q = queries[i++ % queries.size()];
        // The point is a query's top left corner, top first, the same order the scan benchmark
        // uses, so both test the same 512 points in turn.
        const FTilePt p{q.top, q.left};
        benchmark::DoNotOptimize(grid.PointIsWithinImpassableRect(&p));
    }
}

void BM_PointIsWithinImpassableRect_Scan(benchmark::State& state)
{
    const std::vector<PenaltyRect> rects = MakeRects(static_cast<int>(state.range(0)));
    const std::vector<IRect> queries = MakeQueries();
    size_t i = 0;
    for (auto _ : state)
    {
        const IRect& q = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(ScanPoint(rects, FTilePt{q.top, q.left}));
    }
}

} // namespace

BENCHMARK(BM_GetIntersectingRect_Grid)->Name("BM_GetIntersectingRect/grid")->Arg(200)->Arg(2000);
BENCHMARK(BM_GetIntersectingRect_Scan)->Name("BM_GetIntersectingRect/scan")->Arg(200)->Arg(2000);
BENCHMARK(BM_PointIsWithinImpassableRect_Grid)->Name("BM_PointIsWithinImpassableRect/grid")->Arg(200)->Arg(2000);
BENCHMARK(BM_PointIsWithinImpassableRect_Scan)->Name("BM_PointIsWithinImpassableRect/scan")->Arg(200)->Arg(2000);
