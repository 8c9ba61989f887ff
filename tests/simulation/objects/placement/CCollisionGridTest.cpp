/*
 * Checks the bucket grid that answers which placement rectangle a point or a query rectangle
 * meets. Rectangles are added as whole vectors, listed in each bucket they touch, and later
 * returned as pointers into the caller's vector, so that vector must outlive the queries. The
 * tests cover the bucket arithmetic, the exclusive maximum edges, the choice among several
 * overlapping rectangles, and what happens outside the grid.
 */
#include "simulation/objects/placement/CCollisionGrid.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

// Rectangles and queries are given as (min x, min y, max x, max y).
PenaltyRect Rect(int minX, int minY, int maxX, int maxY, int penalty = 1)
{
    // The names are turned from what a screen rectangle suggests: x goes to top and bottom, y to
    // left and right. Rows therefore follow x, and a bucket's index is row times 10 plus column.
    PenaltyRect r;
    r.top = minX;
    r.left = minY;
    r.bottom = maxX;
    r.right = maxY;
    r.penalty = penalty;
    return r;
}

IRect Query(int minX, int minY, int maxX, int maxY)
{
    IRect q;
    q.top = minX;
    q.left = minY;
    q.bottom = maxX;
    q.right = maxY;
    return q;
}

class CollisionGridTest : public testing::Test
{
protected:
    // Each test gets its own fixture, so the grid starts empty every time.
    void SetUp() override { grid.Initialize(g_CollisionBucketSize, g_CollisionGridSize); }

    CCollisionGrid grid;
};

TEST_F(CollisionGridTest, DefaultsGiveTenBucketsASide)
{
    // A grid that was never initialized already reports ten buckets a side, so that number says
    // nothing about readiness; IsInitialized does.
    const CCollisionGrid fresh;
    EXPECT_FALSE(fresh.IsInitialized());
    EXPECT_EQ(fresh.GetBucketsPerSide(), 10);
    EXPECT_TRUE(grid.IsInitialized());
    // Buckets are 100 units wide: x 150 gives row 1 and y 20 gives column 0, so the index is 1 *
    // 10 + 0.
    EXPECT_EQ(grid.GetBucketIndex(150, 20), 10); // column 0, row 1
}

struct PointCase
{
    const char* name;
    FTilePt point;
    bool blocked;
};

class CollisionGridPoints : public CollisionGridTest, public testing::WithParamInterface<PointCase>
{
};

TEST_P(CollisionGridPoints, OffTheGridIsBlockedAndEdgesAreExclusive)
{
    // Ends exactly on the bucket edge at x 200, y 100.
    const std::vector<PenaltyRect> rects = {Rect(150, 50, 200, 100, PenaltyRect::kImpassable),
                                            Rect(300, 300, 400, 400, 5)};
    grid.AddRectsToBuckets(rects);
    EXPECT_EQ(grid.PointIsWithinImpassableRect(&GetParam().point), GetParam().blocked);
}

// A minimum edge belongs to the rectangle and a maximum edge doesn't: x 150 is blocked, x 200 is
// not. The passable rectangle never blocks a point. Off the grid every point is blocked, and 1000
// is already off, since 1000 / 100 is row 10 and the last one is 9.
INSTANTIATE_TEST_SUITE_P(
    Table, CollisionGridPoints,
    testing::Values(PointCase{"Inside", {160, 60}, true}, PointCase{"AtMinimum", {150, 50}, true},
                    PointCase{"AtExclusiveMaxX", {200, 60}, false}, PointCase{"AtExclusiveMaxY", {160, 100}, false},
                    PointCase{"InsidePassable", {350, 350}, false}, PointCase{"Empty", {500, 500}, false},
                    PointCase{"NegativeX", {-1, 60}, true}, PointCase{"NegativeY", {160, -1}, true},
                    PointCase{"RowPastGrid", {1000, 60}, true}, PointCase{"ColumnPastGrid", {0, 1000}, true},
                    PointCase{"FarColumn", {5, INT_MAX}, true}),
    [](const testing::TestParamInfo<PointCase>& row) { return row.param.name; });

TEST_F(CollisionGridTest, EdgeRectangleIsListedInTheNextBucketToo)
{
    // The bucket range includes the maximum edge: 150 / 100 to 200 / 100 gives rows 1 to 2, and 50
    // / 100 to 100 / 100 gives columns 0 to 1. Buckets list more than they need, and the exact
    // comparison afterwards sorts it out.
    const std::vector<PenaltyRect> rects = {Rect(150, 50, 200, 100, PenaltyRect::kImpassable)};
    grid.AddRectsToBuckets(rects);
    // Rows 1..2, columns 0..1.
    for (int index : {10, 11, 20, 21})
        EXPECT_EQ(grid.GetBucket(index)->size(), 1u) << index;
    EXPECT_TRUE(grid.GetBucket(0)->empty());
    // Touching the exclusive edge does not intersect.
    const IRect touching = Query(200, 50, 260, 100);
    EXPECT_EQ(grid.GetIntersectingRect(&touching), nullptr);
}

TEST_F(CollisionGridTest, ImpassableWinsOverAnEarlierPassableOne)
{
    const std::vector<PenaltyRect> rects = {Rect(10, 10, 50, 50, 3), Rect(20, 20, 60, 60, PenaltyRect::kImpassable),
                                            Rect(30, 30, 40, 40, 4)};
    grid.AddRectsToBuckets(rects);
    // Overlaps all three rectangles. The impassable one in the middle wins over the one before it
    // and the one after it.
    const IRect q = Query(25, 25, 35, 35);
    EXPECT_EQ(grid.GetIntersectingRect(&q), &rects[1]);

    // Without an impassable one, the last overlapping rectangle visited.
    grid.ClearAllBuckets();
    const std::vector<PenaltyRect> passable = {Rect(10, 10, 50, 50, 3), Rect(30, 30, 40, 40, 4)};
    grid.AddRectsToBuckets(passable);
    EXPECT_EQ(grid.GetIntersectingRect(&q), &passable[1]);
    // The count is 2 and not 5, so clearing resets it along with the buckets.
    EXPECT_EQ(grid.GetRectCount(), 2u);
}

TEST_F(CollisionGridTest, EmptyGridAndClearedGridFindNothing)
{
    const IRect q = Query(0, 0, 999, 999);
    EXPECT_EQ(grid.GetIntersectingRect(&q), nullptr);
    const std::vector<PenaltyRect> rects = {Rect(10, 10, 50, 50, PenaltyRect::kImpassable)};
    grid.AddRectsToBuckets(rects);
    EXPECT_NE(grid.GetIntersectingRect(&q), nullptr);
    grid.ClearAllBuckets();
    EXPECT_EQ(grid.GetIntersectingRect(&q), nullptr);
    EXPECT_EQ(grid.GetRectCount(), 0u);
    // Inside the rectangle that was just cleared, so only the clearing can make it free.
    const FTilePt p{20, 20};
    EXPECT_FALSE(grid.PointIsWithinImpassableRect(&p));
}

TEST_F(CollisionGridTest, RectanglesPastTheGridStayInItsLastCells)
{
    // Buckets past the end are pulled back to the last row or column. The second rectangle starts
    // at y 1000, column 10, and lands in column 9 of row 0. Bucket 9 then holds both rectangles
    // and bucket 99 only the huge one.
    const std::vector<PenaltyRect> rects = {Rect(0, 0, INT_MAX, INT_MAX, 7), Rect(10, 1000, 20, 1010, 2)};
    grid.AddRectsToBuckets(rects);
    // The query is pulled back the same way, so it reaches bucket 9 and finds the rectangle
    // although both lie past the grid.
    const IRect there = Query(12, 1002, 14, 1004);
    EXPECT_EQ(grid.GetIntersectingRect(&there), &rects[1]);
    // The huge one is in every bucket once, and nowhere else.
    EXPECT_EQ(grid.GetBucket(99)->size(), 1u);
    EXPECT_EQ(grid.GetBucket(9)->size(), 2u);
    // An index past the last bucket gives an empty bucket instead of failing.
    EXPECT_TRUE(grid.GetBucket(100)->empty());
    // Negative minimums are accepted too, and the search starts at the first cells.
    const IRect huge = Query(-50, -50, INT_MAX, INT_MAX);
    EXPECT_NE(grid.GetIntersectingRect(&huge), nullptr);
}

// A vector added twice lies in its buckets twice, but its rectangles are
// counted once, and the answer is still the last overlap seen.
TEST_F(CollisionGridTest, AVectorAddedTwiceCountsItsRectanglesOnce)
{
    const std::vector<PenaltyRect> rects = {Rect(10, 10, 50, 50, 3), Rect(30, 30, 40, 40, 4)};
    const std::vector<PenaltyRect> more = {Rect(35, 35, 38, 38, 5)};
    grid.AddRectsToBuckets(rects);
    grid.AddRectsToBuckets(more);
    grid.AddRectsToBuckets(rects);
    EXPECT_EQ(grid.GetRectCount(), 3u);
    // 2 + 1 + 2 entries, while the distinct rectangles number 3.
    EXPECT_EQ(grid.GetBucket(0)->size(), 5u);
    // Overlaps all of them. The last entry in the bucket is the second listing of rects[1], so
    // that one is the answer, not the later vector's.
    const IRect q = Query(36, 36, 37, 37);
    EXPECT_EQ(grid.GetIntersectingRect(&q), &rects[1]);
}

} // namespace
