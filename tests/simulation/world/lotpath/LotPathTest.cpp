/*
 * Tests the route search inside a lot, from its small helpers up to the driver that spreads a
 * search over several calls. Obstacles and goals are rectangles with a penalty. Obstacles go into
 * a collision grid, a Path is set up from RoutingParams and advanced step by step, and its goal,
 * points and free rectangles are then examined. LotPathSearch wraps this and talks to its caller
 * through a LotRouteSearchHost, which Route stands in for here. The last tests cover the
 * rectangles a room contributes as obstacles. Coordinates are in sixteenths of a tile unless a
 * helper says tiles.
 */
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/lotpath/SpacePartition.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/support/LotPathOracle.h"
#include "tests/support/LotPathRooms.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr int kImp = PenaltyRect::kImpassable;

// A plain copy of a PenaltyRect for writing expected values as lists. Together with the equality
// and PrintTo below it lets whole vectors be compared and printed.
struct Rect
{
    int x0, y0, x1, y1, penalty;
};

std::vector<PenaltyRect> Rects(const std::vector<Rect>& list)
{
    std::vector<PenaltyRect> out;
    for (const Rect& r : list)
        out.push_back(PenaltyRect(r.x0, r.y0, r.x1, r.y1, r.penalty));
    return out;
}

Rect Plain(const PenaltyRect& r)
{
    return Rect{RectX0(r), RectY0(r), RectX1(r), RectY1(r), r.penalty};
}

// The penalty counts as part of the value, so a rectangle in the right place with the wrong cost
// is a mismatch.
bool operator==(const Rect& a, const Rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.penalty == b.penalty;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Rect. Without it a failed comparison would print raw bytes.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << " @" << r.penalty << ")";
}

std::vector<Rect> Plain(const std::vector<PenaltyRect>& list)
{
    std::vector<Rect> out;
    for (const PenaltyRect& r : list)
        out.push_back(Plain(r));
    return out;
}

// A search over a list of obstacles on a grid of its own.
class Search
{
public:
    // The parameters point at this object's own goals, obstacles and grid. A copied or moved
    // Search would still point into the old one, so it is built where it is used.
    Search(std::vector<PenaltyRect> obstacles, std::vector<PenaltyRect> goals, IPoint start)
        : mObstacles(std::move(obstacles)), mGoals(std::move(goals))
    {
        lotpath_rooms::InitGrid(mGrid);
        mGrid.AddRectsToBuckets(mObstacles);
        mParams.mGoalRects = &mGoals;
        mParams.mObstacleRects = &mObstacles;
        mParams.mStart = start;
        mParams.mSmooth = true;
        mParams.mCollisionGrid = &mGrid;
    }
    // InitPath reads the parameters here and not in the constructor, so a test may change mParams
    // in between. The budget stops a search that never completes. Such a path is returned
    // unfinished, and the tests tell by the goal index.
    Path& Run(int budget = 5000)
    {
        mPath.InitPath(&mParams);
        while (!mPath.PathComplete() && mPath.GetStepCount() <= budget)
            mPath.AdvancePath();
        return mPath;
    }

    std::vector<PenaltyRect> mObstacles;
    std::vector<PenaltyRect> mGoals;
    CCollisionGrid mGrid;
    RoutingParams mParams;
    Path mPath;
};

// Closes the square from 0 to size with four impassable slabs 16 units thick. The top and bottom
// ones reach 16 units past both sides, which fills the corners so that no route can slip out
// there.
std::vector<PenaltyRect> Walls(int size)
{
    return Rects({{-16, -16, size + 16, 0, kImp},
                  {-16, size, size + 16, size + 16, kImp},
                  {-16, 0, 0, size, kImp},
                  {size, 0, size + 16, size, kImp}});
}

TEST(LotPath, StartInsideItsGoalGivesTheStartAndTheGoalCentre)
{
    // Goal 32..64 has its centre at (48, 48). The start lies within it, so no search is needed,
    // but the route still leads on to the centre.
    Search search(Walls(160), Rects({{32, 32, 64, 64, 0}}), IPoint{40, 40});
    Path& path = search.Run();
    EXPECT_EQ(path.GetGoalIndexReached(), 0);
    ASSERT_EQ(path.GetPoints().size(), 2u);
    EXPECT_EQ(path.GetPoints()[0], (IPoint{40, 40}));
    EXPECT_EQ(path.GetPoints()[1], (IPoint{48, 48}));
}

TEST(LotPath, OfTwoGoalsAtEqualDistanceTheOneWithoutPenaltyWins)
{
    // The goals' left edges, at x 200 and 40, are both 80 units from the start at 120. Running
    // both list orders shows that the penalty decides and not the position in the list.
    for (bool cheapFirst : {false, true})
    {
        const Rect cheap{200, 100, 201, 101, 0};
        const Rect dear{40, 100, 41, 101, 50};
        Search search(Walls(320), Rects(cheapFirst ? std::vector<Rect>{cheap, dear} : std::vector<Rect>{dear, cheap}),
                      IPoint{120, 100});
        EXPECT_EQ(search.Run().GetGoalIndexReached(), cheapFirst ? 0 : 1) << cheapFirst;
    }
}

TEST(LotPath, GoalsUnderImpassableRectanglesAreNeverReached)
{
    Search search(Rects({{0, 0, 32, 32, kImp}, {100, 100, 140, 140, kImp}}),
                  Rects({{10, 10, 11, 11, 0}, {120, 120, 121, 121, 0}}), IPoint{60, 60});
    Path& path = search.Run();
    // The cast picks the plain vector type, so the comparison with an ordinary std::vector<int>
    // compiles. An entry of -1 means that no node was made for that goal.
    EXPECT_EQ(static_cast<const std::vector<int>&>(path.GetGoalRectNodes()), (std::vector<int>{-1, -1}));
    EXPECT_EQ(path.GetGoalIndexReached(), -1);
    EXPECT_TRUE(path.GetPoints().empty());
}

TEST(LotPath, CappedFreeRectanglesStayWithinTheCap)
{
    Search search(Walls(1024), Rects({{1000, 1000, 1001, 1001, 0}}), IPoint{8, 8});
    search.mParams.mLimitFreeRects = true;
    search.mParams.mFreeRectCap = 128;
    Path& path = search.Run();
    EXPECT_EQ(path.GetGoalIndexReached(), 0);
    // Makes sure the loop below has something to check. A free rectangle may span at most 128 of
    // the room's 1024 units, so crossing the room takes a good number of them.
    ASSERT_GT(path.GetFreeRects().size(), 4u);
    for (const PenaltyRect& r : path.GetFreeRects())
    {
        EXPECT_LE(RectX1(r) - RectX0(r), 128) << testing::PrintToString(Plain(r));
        EXPECT_LE(RectY1(r) - RectY0(r), 128) << testing::PrintToString(Plain(r));
    }
}

// Length of the route through point i of the points.
float LengthThrough(const std::vector<IPoint>& points, size_t i, IPoint at)
{
    // Needs a point on both sides of i, so it may not be called for the first or the last point.
    return PointDistance(points[i - 1], at) + PointDistance(at, points[i + 1]);
}

TEST(LotPath, SmoothingThroughADoorwayLeavesNoShorterUnitMove)
{
    // A wall across the room with a doorway 16 units wide.
    std::vector<PenaltyRect> obstacles = Walls(320);
    // The two pieces end at x 152 and begin again at 168, and reach the room's sides, so the
    // doorway is the one way from the upper half to the lower.
    for (const PenaltyRect& r : Rects({{0, 152, 152, 168, kImp}, {168, 152, 320, 168, kImp}}))
        obstacles.push_back(r);
    Search search(obstacles, Rects({{40, 280, 41, 281, 0}}), IPoint{280, 40});
    Path& path = search.Run();
    ASSERT_EQ(path.GetGoalIndexReached(), 0);
    const std::vector<IPoint>& points = path.GetPoints();
    const ASTNodeRefList& chain = path.GetRectChain();
    ASSERT_GE(points.size(), 3u);
    // Without this the checks on x could pass simply because no point ever lay between y 152 and
    // 168.
    bool doorway = false;
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const IPoint p = points[i];
        if (p.y >= 152 && p.y <= 168)
        {
            doorway = true;
            EXPECT_GE(p.x, 152);
            EXPECT_LE(p.x, 168);
        }
        IRect strip;
        // Bend i lies where the route crosses from rectangle i - 1 of the chain into rectangle i.
        // The strip is the stretch the two share, and smoothing may slide the point along it but
        // not off it.
        path.FindInterfaceRect(path.GetNode(chain[i - 1])->rect, path.GetNode(chain[i])->rect, &strip);
        for (IPoint moved : {IPoint{p.x + 1, p.y}, IPoint{p.x - 1, p.y}, IPoint{p.x, p.y + 1}, IPoint{p.x, p.y - 1}})
        {
            // The moves smoothing may make: along a strip wider than two
            // units, staying strictly inside it.
            const bool alongX = moved.y == p.y && RectX1(strip) - RectX0(strip) > 2 && RectX0(strip) < moved.x &&
                                moved.x < RectX1(strip);
            // A strip from 10 to 12 is too narrow to move in. One from 10 to 13 allows 11 and 12
            // but not its ends.
            const bool alongY = moved.x == p.x && RectY1(strip) - RectY0(strip) > 2 && RectY0(strip) < moved.y &&
                                moved.y < RectY1(strip);
            if (alongX || alongY)
            {
                // If a permitted move of one unit made the route shorter, smoothing would have
                // stopped too early.
                EXPECT_GE(LengthThrough(points, i, moved), LengthThrough(points, i, p)) << i;
            }
        }
    }
    EXPECT_TRUE(doorway);
}

TEST(LotPath, SmoothingStepsShrinkByLevel)
{
    std::vector<PenaltyRect> obstacles = Walls(320);
    for (const PenaltyRect& r : Rects({{0, 152, 152, 168, kImp}, {168, 152, 320, 168, kImp}}))
        obstacles.push_back(r);
    Search search(obstacles, Rects({{40, 280, 41, 281, 0}}), IPoint{280, 40});
    Path& path = search.Run();
    // Converged: the last level tried used a step of 1, the 8th level or later.
    EXPECT_GE(path.GetSmoothingLevel(), 8);
}

// ---------------------------------------------------------------------------
// The object rules: what the mover finds around itself.

struct ObstacleCase
{
    // Becomes part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    bool person;
    bool portal;
    bool passable;
    // A bit mask that says which sides of a portal are blocked. Each such side becomes a thin
    // strip instead of the whole footprint.
    unsigned int wallBlock;
    IPoint start;
    // The mover's own footprint. Whether it overlaps the object is judged by this rectangle, apart
    // from the start point above.
    FTileRect owner;
    std::vector<Rect> expected;
    // The return value expected from AddObjectPenaltyRect. It is separate from the rectangles: a
    // person who is near but apart stays impassable and still gives true.
    bool ignores;
};

FTileRect Foot(int l, int t, int r, int b)
{
    FTileRect f;
    f.SetWhole(l, t, r, b);
    return f;
}

// Has no state of its own. It ties the table of cases to the one test body below.
class ObjectObstacles : public testing::TestWithParam<ObstacleCase>
{
};

TEST_P(ObjectObstacles, FollowTheRules)
{
    const ObstacleCase& c = GetParam();
    std::vector<PenaltyRect> out;
    // The object stays at 100..106 in all cases, and the mover is placed around it, so the cases
    // differ in distance and kind alone.
    const bool ignores = AddObjectPenaltyRect(out, Foot(100, 100, 106, 106), c.person, c.portal, c.passable,
                                              c.wallBlock, c.start, c.owner);
    EXPECT_EQ(Plain(out), c.expected);
    EXPECT_EQ(ignores, c.ignores);
}

// An object's footprint of 100..106 normally grows by 3 on each side to 97..109, half a person. If
// the start lies inside that grown box, as (108, 103) does, the footprint keeps its size. If the
// mover also overlaps it, the rectangle becomes passable at a price, 1000 for a person and 10000
// for an object, so that the mover can get out. Touching at x 106 is no overlap. Passable objects
// never grow and cost 10. For a portal with mask 0x05, the strip of bit 0x04 replaces that of bit
// 0x01.
INSTANTIATE_TEST_SUITE_P(
    LotPath, ObjectObstacles,
    testing::Values(
        ObstacleCase{"PersonAwayGrows",
                     true,
                     false,
                     false,
                     0,
                     {50, 50},
                     Foot(47, 47, 53, 53),
                     {{97, 97, 109, 109, kImp}},
                     false},
        ObstacleCase{"PersonOverlappingMeetsAt1000",
                     true,
                     false,
                     false,
                     0,
                     {107, 103},
                     Foot(104, 100, 110, 106),
                     {{100, 100, 106, 106, 1000}},
                     true},
        ObstacleCase{"PersonNearButApartIsKept",
                     true,
                     false,
                     false,
                     0,
                     {108, 103},
                     Foot(106, 100, 112, 106),
                     {{100, 100, 106, 106, kImp}},
                     true},
        ObstacleCase{"PassableObjectStaysItsSize",
                     false,
                     false,
                     true,
                     0,
                     {50, 50},
                     Foot(47, 47, 53, 53),
                     {{100, 100, 106, 106, 10}},
                     false},
        ObstacleCase{"PassableObjectOverTheStartIsLeftOut",
                     false,
                     false,
                     true,
                     0,
                     {102, 102},
                     Foot(99, 99, 105, 105),
                     {},
                     false},
        ObstacleCase{"ImpassableOverlappingBecomes10000",
                     false,
                     false,
                     false,
                     0,
                     {107, 103},
                     Foot(104, 100, 110, 106),
                     {{100, 100, 106, 106, 10000}},
                     true},
        ObstacleCase{"ImpassableNearButApartIsKept",
                     false,
                     false,
                     false,
                     0,
                     {108, 103},
                     Foot(106, 100, 112, 106),
                     {{100, 100, 106, 106, kImp}},
                     false},
        ObstacleCase{"PortalStripsLaterBitsWin",
                     false,
                     true,
                     false,
                     0x05,
                     {50, 50},
                     Foot(47, 47, 53, 53),
                     {{105, 100, 106, 106, 10000}},
                     false},
        ObstacleCase{"PortalBottomStrip",
                     false,
                     true,
                     true,
                     0x10,
                     {50, 50},
                     Foot(47, 47, 53, 53),
                     {{100, 105, 106, 106, 10000}},
                     false},
        ObstacleCase{
            "PassablePortalWithoutStripsIsSkipped", false, true, true, 0, {50, 50}, Foot(47, 47, 53, 53), {}, false}),
    [](const testing::TestParamInfo<ObstacleCase>& row) { return std::string(row.param.name); });

TEST(LotPath, NodeBudgetScalesWithTheRoom)
{
    Room room(1, nullptr);
    // The field holds twice the area, so 20 means 10 tiles. With 3 goals the budget is 10 * 3 + 50
    // = 80, unless the caller's limit is lower, as the 60 on the second call is. Without a room it
    // is 5 * 2 + 50 = 60.
    room.mArea2 = 20;
    EXPECT_EQ(ComputeNodeBudget(&room, 3, 5000), 80);
    EXPECT_EQ(ComputeNodeBudget(&room, 3, 60), 60);
    EXPECT_EQ(ComputeNodeBudget(nullptr, 2, 5000), 60) << "no room counts as 5 tiles";
}

// ---------------------------------------------------------------------------

struct CollapseCase
{
    const char* name;
    std::vector<Rect> in;
    std::vector<Rect> out;
};

// Runs the one test body below once for each row of the table.
class Collapse : public testing::TestWithParam<CollapseCase>
{
};

TEST_P(Collapse, MergesOnlyIntoExactUnions)
{
    std::vector<PenaltyRect> rects = Rects(GetParam().in);
    CollapsePenaltyRects(rects);
    // The order is compared too: rectangles that are left alone have to stay where they were in
    // the list.
    EXPECT_EQ(Plain(rects), GetParam().out);
}

// Two rectangles are joined if they have the same penalty and their union is itself a rectangle,
// or if one lies inside the other. Joining across the gap at 16..17, or joining heights 16 and 20,
// would block ground that is free. Penalty 10000 is left out even where the union would be exact.
// In the chain of three, the first two do not touch until the third has been joined to one of
// them, so a single look at each pair in order is not enough.
INSTANTIATE_TEST_SUITE_P(
    LotPath, Collapse,
    testing::Values(CollapseCase{"SideBySide", {{0, 0, 16, 16, 10}, {16, 0, 32, 16, 10}}, {{0, 0, 32, 16, 10}}},
                    CollapseCase{"Stacked", {{0, 0, 16, 16, kImp}, {0, 16, 16, 40, kImp}}, {{0, 0, 16, 40, kImp}}},
                    CollapseCase{"PortalStripsNeverMerge",
                                 {{0, 0, 16, 16, 10000}, {16, 0, 32, 16, 10000}},
                                 {{0, 0, 16, 16, 10000}, {16, 0, 32, 16, 10000}}},
                    CollapseCase{"FirstInsideSecond", {{8, 0, 16, 16, 10}, {0, 0, 32, 16, 10}}, {{0, 0, 32, 16, 10}}},
                    CollapseCase{"SecondInsideFirst", {{0, 0, 32, 16, 10}, {8, 0, 16, 16, 10}}, {{0, 0, 32, 16, 10}}},
                    CollapseCase{"InsideOnNoSharedEdge", {{4, 4, 8, 8, 10}, {0, 0, 32, 32, 10}}, {{0, 0, 32, 32, 10}}},
                    CollapseCase{"PenaltiesDiffer",
                                 {{0, 0, 16, 16, 10}, {16, 0, 32, 16, kImp}},
                                 {{0, 0, 16, 16, 10}, {16, 0, 32, 16, kImp}}},
                    CollapseCase{"PassableInsideImpassableKeepsBoth",
                                 {{8, 0, 16, 16, 10}, {0, 0, 32, 16, kImp}},
                                 {{8, 0, 16, 16, 10}, {0, 0, 32, 16, kImp}}},
                    CollapseCase{"GapLeftAlone",
                                 {{0, 0, 16, 16, 10}, {17, 0, 32, 16, 10}},
                                 {{0, 0, 16, 16, 10}, {17, 0, 32, 16, 10}}},
                    CollapseCase{"UnequalHeightsLeftAlone",
                                 {{0, 0, 16, 16, 10}, {16, 0, 32, 20, 10}},
                                 {{0, 0, 16, 16, 10}, {16, 0, 32, 20, 10}}},
                    CollapseCase{"ChainOfThree",
                                 {{0, 0, 16, 16, 10}, {32, 0, 48, 16, 10}, {16, 0, 32, 16, 10}},
                                 {{0, 0, 48, 16, 10}}}),
    [](const testing::TestParamInfo<CollapseCase>& row) { return std::string(row.param.name); });

TEST(LotPath, WallPenaltyHelpers)
{
    std::vector<PenaltyRect> out;
    // The input is in tiles: the edge from (1, 2) to (2, 2), with no height. Times 16 it becomes
    // 16..32 at y 32 and stays impassable. A second rectangle, 6 units wider on every side and
    // with penalty 50, makes passing close to the wall dearer without forbidding it.
    PenaltyRect r(1, 2, 2, 2, kImp);
    AddCTileWallPenaltyRect(&out, r);
    EXPECT_EQ(Plain(out), (std::vector<Rect>{{16, 32, 32, 32, kImp}, {10, 26, 38, 38, 50}}));
}

struct NearestCase
{
    const char* name;
    // Picks the segments to look at: 0 the first one, 2 the one that ends at point 2, and a
    // negative value all but the last.
    int index;
    FTilePt point;
    FTilePt expected;
};

class NearestPoint : public testing::TestWithParam<NearestCase>
{
};

TEST_P(NearestPoint, LooksOnlyAtTheChosenSegments)
{
    // Three sides of a square, open on the left, so the nearest point differs with the segments
    // that are allowed.
    const std::vector<FTilePt> list = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    FTilePt p = GetParam().point;
    FindNearestPoint(list, &p, GetParam().index);
    EXPECT_EQ(p, GetParam().expected);
}

// Without the restriction the answers would differ. From (50, 90) the closest place is (50, 100)
// on the last segment, 10 units away, but index -1 leaves that segment out and the result is (100,
// 90), 50 units away. Index 3 changes nothing, so the point comes back as given.
INSTANTIATE_TEST_SUITE_P(LotPath, NearestPoint,
                         testing::Values(NearestCase{"IndexTwoUsesSegmentOneToTwo", 2, {50, 10}, {100, 10}},
                                         NearestCase{"IndexZeroUsesTheFirst", 0, {50, 10}, {50, 0}},
                                         NearestCase{"NegativeSkipsTheLastSegment", -1, {50, 90}, {100, 90}},
                                         NearestCase{"IndexPastTheEndLeavesThePoint", 3, {50, 90}, {50, 90}}),
                         [](const testing::TestParamInfo<NearestCase>& row) { return std::string(row.param.name); });

TEST(LotPath, ShortListsAreLeftAlone)
{
    FTilePt p{5, 5};
    // Two points make a single segment, and with -1 the last segment is not looked at, so p keeps
    // its value.
    FindNearestPoint({{0, 0}, {10, 0}}, &p, -1);
    EXPECT_EQ(p, (FTilePt{5, 5}));
}

// ---------------------------------------------------------------------------
// The fast search against the plain one.

struct RoomCase
{
    // The side of the room in tiles, then the share of it to cover with obstacles in percent, then
    // whether free rectangles are capped.
    int tiles;
    int cover;
    bool cap;
};

// Takes its room from the table and keeps no state between runs.
class SameRoutes : public testing::TestWithParam<RoomCase>
{
};

TEST_P(SameRoutes, AsThePlainSearch)
{
    const RoomCase& c = GetParam();
    // Three seeds a case, so agreement does not hang on one lucky layout. The seed is printed when
    // an expectation fails, and the same seed can be run again alone.
    for (unsigned int seed = 1; seed <= 3; ++seed)
    {
        const lotpath_rooms::GeneratedRoom room = lotpath_rooms::MakeRoom(c.tiles, c.cover, seed);
        CCollisionGrid grid;
        lotpath_rooms::InitGrid(grid);
        grid.AddRectsToBuckets(room.obstacles);
        const RoutingParams params = lotpath_rooms::MakeParams(room, &grid, c.cap);
        const lotpath_oracle::Result expected = lotpath_oracle::Run(params, 5000);

        Path path;
        path.InitPath(&params);
        // Has to use the same limit as the plain search above, because the step counts are
        // compared and would differ for a search cut off at another point.
        while (!path.PathComplete() && path.GetStepCount() <= 5000)
            path.AdvancePath();
        EXPECT_EQ(path.GetGoalIndexReached(), expected.goal) << seed;
        EXPECT_EQ(path.GetPoints(), expected.points) << seed;
        EXPECT_EQ(path.GetStepCount(), expected.steps) << seed;
        EXPECT_EQ(static_cast<int>(path.GetFreeRects().size()), expected.freeRects) << seed;
        // The last goal of a generated room is the hidden one, so its index is one less than the
        // number of goals.
        EXPECT_NE(expected.goal, static_cast<int>(room.goals.size()) - 1) << "the hidden goal is never reached";
    }
}

INSTANTIATE_TEST_SUITE_P(LotPath, SameRoutes,
                         testing::Values(RoomCase{16, 0, false}, RoomCase{16, 25, true}, RoomCase{16, 40, false},
                                         RoomCase{32, 0, true}, RoomCase{32, 25, false}, RoomCase{32, 40, true},
                                         RoomCase{48, 25, true}, RoomCase{64, 0, false}, RoomCase{64, 25, true},
                                         RoomCase{64, 40, false}, RoomCase{64, 40, true}),
                         [](const testing::TestParamInfo<RoomCase>& row) {
                             // The names must be unique within the suite. The two 64-tile rooms
                             // with 40 percent cover differ in the cap alone and would clash
                             // without the suffix.
                             return std::to_string(row.param.tiles) + "Tiles" + std::to_string(row.param.cover) +
                                    "Percent" + (row.param.cap ? "Capped" : "");
                         });

// ---------------------------------------------------------------------------
// The driver.

class Route : public LotRouteSearchHost
{
public:
    // The grid is borrowed, not owned. Several routes of a test may share one, and it has to
    // outlive them.
    explicit Route(CCollisionGrid* grid) : mGrid(grid) {}
    int CountGoals() const override { return static_cast<int>(mGoals.size()); }
    FTilePt GetGoalPoint(int goal) const override { return mGoals[static_cast<size_t>(goal)].first; }
    int GetGoalPriority(int goal) const override { return mGoals[static_cast<size_t>(goal)].second; }
    int GetMaxGoalPriority() const override
    {
        // Starts below any priority used here, so a route without goals gives -1 and not a valid
        // priority.
        int best = -1;
        for (const auto& g : mGoals)
            best = std::max(best, g.second);
        return best;
    }
    int GetRouteResult() const override { return mResult; }
    void SetRouteResult(int result) override { mResult = result; }
    void SetCurrentGoal(int goal) override { mCurrentGoal = goal; }
    void ClearCurrentGoal() override { mCurrentGoal = -1; }
    FTilePt GetStartPt() const override { return mStart; }
    bool IgnoreRooms() const override { return true; }
    cXObject* GetOwner() const override { return nullptr; }
    cXObject* GetTargetObject() const override { return nullptr; }
    // Falls back to the start because there is no first element to read when the list of goals is
    // empty.
    FTilePt GetDestLocation() const override { return mGoals.empty() ? mStart : mGoals[0].first; }
    bool ShouldIgnore(cXObject*) override { return false; }
    void GetLotObjects(std::vector<cXObject*>&) override {}
    void SetIgnoringObject(cXObject*) override {}
    CCollisionGrid* GetCollisionGrid() override { return mGrid; }

    std::vector<std::pair<FTilePt, int>> mGoals;
    FTilePt mStart;
    int mResult = 0;
    // Starts at -2, which no call writes, so a test that expects -1 knows that ClearCurrentGoal
    // has really been called.
    int mCurrentGoal = -2;
    CCollisionGrid* mGrid;
};

float gFakeTime = 0.0f;
float SteppingClock()
{
    // Time moves on with each reading and not by itself, so a sliced search is cut at the same
    // places on a fast and on a slow machine. The value carries on from one test to the next.
    gFakeTime += 0.004f;
    return gFakeTime;
}

class Driver : public testing::Test
{
protected:
    Driver() { lotpath_rooms::InitGrid(grid); }
    // The clock belongs to the LotPathSearch class and not to one search, so a stepping clock left
    // in place would affect later tests.
    ~Driver() override { LotPathSearch::SetClock(nullptr); }

    // A search of a generated room through the driver, ignoring rooms.
    bool Start(LotPathSearch& search, Route& route, const lotpath_rooms::GeneratedRoom& room,
               std::vector<FTilePt>& points, bool sliced)
    {
        route.mStart = FTilePt{room.start.x, room.start.y};
        route.mGoals.clear();
        // Stops one short to leave out the last goal, the hidden one. Writing i + 1 < size also
        // holds for an empty list, where size - 1 would wrap round to a huge number. Priorities
        // alternate between 3 and 2.
        for (size_t i = 0; i + 1 < room.goals.size(); ++i)
            route.mGoals.push_back(
                {FTilePt{RectX0(room.goals[i]), RectY0(room.goals[i])}, 3 - static_cast<int>(i % 2)});
        search.GetPenaltyRects() = room.obstacles;
        return search.StartSearch(route, nullptr, true, false, false, points, 5000, sliced);
    }

    CCollisionGrid grid;
};

TEST_F(Driver, OnlyBlockedGoalsFailWithResult3)
{
    Route route(&grid);
    route.mStart = FTilePt{60, 60};
    route.mGoals = {{FTilePt{10, 10}, 5}, {FTilePt{120, 120}, 5}};
    LotPathSearch search;
    // Each goal lies under one of these rectangles: (10, 10) under the first and (120, 120) under
    // the second.
    search.GetPenaltyRects() = Rects({{0, 0, 32, 32, kImp}, {100, 100, 140, 140, kImp}});
    std::vector<FTilePt> points;
    EXPECT_FALSE(search.StartSearch(route, nullptr, true, false, false, points, 5000, false));
    EXPECT_EQ(route.mResult, 3);
    EXPECT_EQ(route.mCurrentGoal, -1);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(search.ShallContinueFindingPath());
    EXPECT_EQ(search.GetPath(), nullptr) << "nothing of the search outlives it";
}

TEST_F(Driver, GoalRectanglesCarryThePriorityGap)
{
    Route route(&grid);
    route.mStart = FTilePt{40, 40};
    // The highest priority is 9. The goal with priority 0 is dropped, leaving indices 0 and 2. A
    // goal's penalty is 16 for each step it falls short of the best: (9 - 4) * 16 = 80 for the
    // first and 0 for the last.
    route.mGoals = {{FTilePt{100, 40}, 4}, {FTilePt{200, 40}, 0}, {FTilePt{40, 100}, 9}};
    LotPathSearch search;
    search.GetPenaltyRects() = Walls(320);
    std::vector<FTilePt> points;
    // Together with slicing, the stepping clock makes StartSearch return before the search has
    // finished. A finished search gives up its path and would leave nothing to look at here.
    LotPathSearch::SetClock(&SteppingClock);
    search.StartSearch(route, nullptr, true, false, false, points, 5000, true);
    ASSERT_TRUE(search.ShallContinueFindingPath());
    EXPECT_EQ(search.GetGoalIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Plain(search.GetGoalRects()), (std::vector<Rect>{{100, 40, 101, 41, 80}, {40, 100, 41, 101, 0}}));
    EXPECT_TRUE(search.GetParams()->mLimitFreeRects) << "rooms ignored";
    EXPECT_EQ(search.GetParams()->mFreeRectCap, 128);
    EXPECT_EQ(search.GetNodeBudget(), 5 * 2 + 50);
}

TEST_F(Driver, NoGoalsTurnsResult1Into7)
{
    Route route(&grid);
    route.mResult = 1;
    LotPathSearch search;
    std::vector<FTilePt> points;
    EXPECT_FALSE(search.FindPath(route, points, 5000, true));
    EXPECT_EQ(route.mResult, 7);
}

TEST_F(Driver, ASpentBudgetEndsWithWhatThePathHolds)
{
    const lotpath_rooms::GeneratedRoom room = lotpath_rooms::MakeRoom(32, 25, 7);
    Route route(&grid);
    route.mStart = FTilePt{room.start.x, room.start.y};
    // The single goal keeps the limit at 55 steps although 5000 are offered. With all its
    // reachable goals the same room is solved in the next test.
    route.mGoals = {{FTilePt{RectX0(room.goals[0]), RectY0(room.goals[0])}, 1}};
    LotPathSearch search;
    search.GetPenaltyRects() = room.obstacles;
    std::vector<FTilePt> points;
    // Room-less searches may take 5 x 1 + 50 steps: not enough to cross.
    EXPECT_FALSE(search.StartSearch(route, nullptr, true, false, false, points, 5000, false));
    EXPECT_EQ(route.mResult, 3);
    EXPECT_EQ(route.mCurrentGoal, -1);
}

TEST_F(Driver, ASlicedSearchEndsWithTheUnslicedPoints)
{
    const lotpath_rooms::GeneratedRoom room = lotpath_rooms::MakeRoom(32, 25, 7);
    std::vector<FTilePt> whole;
    {
        Route route(&grid);
        LotPathSearch search;
        ASSERT_TRUE(Start(search, route, room, whole, false));
    }

    LotPathSearch::SetClock(&SteppingClock);
    Route route(&grid);
    LotPathSearch search;
    std::vector<FTilePt> sliced;
    // Starts at 1 because Start already runs the first slice.
    int calls = 1;
    bool done = Start(search, route, room, sliced, true);
    // A search can also end without success. Then done stays false but nothing is left to
    // continue, and the second condition ends the loop.
    while (!done && search.ShallContinueFindingPath())
    {
        done = search.ContinueFindingPath(route, sliced, true);
        ++calls;
    }
    EXPECT_TRUE(done);
    // Guards the test itself: if the search fitted into one or two calls, equal points would say
    // little about slicing.
    EXPECT_GT(calls, 3);
    EXPECT_EQ(sliced, whole);
}

TEST_F(Driver, ASlicedSearchSurvivesAnotherSearchRefillingTheGrid)
{
    const lotpath_rooms::GeneratedRoom room = lotpath_rooms::MakeRoom(32, 25, 11);
    const lotpath_rooms::GeneratedRoom other = lotpath_rooms::MakeRoom(16, 40, 12);
    std::vector<FTilePt> whole;
    {
        Route route(&grid);
        LotPathSearch search;
        ASSERT_TRUE(Start(search, route, room, whole, false));
    }

    LotPathSearch::SetClock(&SteppingClock);
    Route route(&grid);
    LotPathSearch search;
    std::vector<FTilePt> sliced;
    int interruptions = 0;
    bool done = Start(search, route, room, sliced, true);
    while (!done && search.ShallContinueFindingPath())
    {
        // Someone steps aside: an unsliced probe of its own fills the grid.
        Route probeRoute(&grid);
        // This search uses the same grid for a different room while the first one is waiting. The
        // first must therefore not count on finding its own rectangles there when it goes on. The
        // outcome of the probe is of no interest.
        LotPathSearch probe;
        std::vector<FTilePt> probePoints;
        Start(probe, probeRoute, other, probePoints, false);
        ++interruptions;
        done = search.ContinueFindingPath(route, sliced, true);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(interruptions, 2);
    EXPECT_EQ(sliced, whole);
}

// ---------------------------------------------------------------------------
// Room partitions.

class Partition : public testing::Test
{
protected:
    // Returns void because ASSERT_TRUE needs that, and puts the error text from the lot text into
    // the failure message.
    void Build(const std::string& text)
    {
        std::string error;
        auto data = lottext::Build(text, error);
        ASSERT_TRUE(data) << error;
        lot = std::make_unique<LogicalLot>(1, static_cast<float>(data->GetOriginX()),
                                           static_cast<float>(data->GetOriginY()),
                                           static_cast<float>(data->GetOriginX() + data->GetXSize()),
                                           static_cast<float>(data->GetOriginY() + data->GetYSize()));
        lot->SetTileDataSet(data);
        // Rooms are worked out from the walls, so this has to come after the tile data has been
        // set. Until then there are no room ids for RoomAt to read.
        lot->GetRoomManager()->ComputeRooms();
    }
    unsigned char RoomAt(int x, int y) { return lot->GetTileDataSet()->GetRoomLayer().At(x, y, 0); }

    std::unique_ptr<LogicalLot> lot;
};

TEST_F(Partition, BordersLieJustOutsideTheGrownBox)
{
    // A room of tiles 4..7 x 5..8 on a 16 x 16 lot at world tile (2, 3).
    Build("lot 16 16\norigin 2 3\nwall 1 4 5 8 5\nwall 1 4 9 8 9\nwall 1 4 5 4 9\nwall 1 8 5 8 9\n");
    const unsigned char id = RoomAt(5, 6);
    // Room 0 is the outside, so the walls in the text must have closed off a room of its own.
    ASSERT_NE(id, 0);
    std::vector<PenaltyRect> out;
    BuildRoomPartition(lot->GetRoomManager(), id, &out);
    ASSERT_GE(out.size(), 4u);
    // Grown box 3..8 x 4..9; borders a tile beyond it, moved by the origin.
    const int ox = 2 * 16;
    // With the origin added, the left border runs from (64, 96) to (80, 224). The left and right
    // borders cover the corners, and the top and bottom ones fit between them. The order is left,
    // right, top, bottom.
    const int oy = 3 * 16;
    EXPECT_EQ(Plain(std::vector<PenaltyRect>(out.begin(), out.begin() + 4)),
              (std::vector<Rect>{{2 * 16 + ox, 3 * 16 + oy, 3 * 16 + ox, 11 * 16 + oy, kImp},
                                 {9 * 16 + ox, 3 * 16 + oy, 10 * 16 + ox, 11 * 16 + oy, kImp},
                                 {3 * 16 + ox, 3 * 16 + oy, 9 * 16 + ox, 4 * 16 + oy, kImp},
                                 {3 * 16 + ox, 10 * 16 + oy, 9 * 16 + ox, 11 * 16 + oy, kImp}}));
    // The tiles outside the room are unusable and the walls impassable:
    // the room's own floor is free.
    CCollisionGrid grid;
    grid.Initialize(100, 1000);
    grid.AddRectsToBuckets(out);
    // One unit square near the middle of tile (6, 7), a floor tile of the room. The two probes
    // after it lie in the same row, at tile 1 beyond the left border and at tile 3 just outside
    // the room's wall.
    const PenaltyRect inside(6 * 16 + 8 + ox, 7 * 16 + 8 + oy, 6 * 16 + 9 + ox, 7 * 16 + 9 + oy, 0);
    EXPECT_EQ(grid.GetIntersectingRect(&inside), nullptr);
    const PenaltyRect outside(1 * 16 + 8 + ox, 7 * 16 + 8 + oy, 1 * 16 + 9 + ox, 7 * 16 + 9 + oy, 0);
    EXPECT_EQ(grid.GetIntersectingRect(&outside), nullptr) << "beyond the scanned box";
    const PenaltyRect nextDoor(3 * 16 + 8 + ox, 7 * 16 + 8 + oy, 3 * 16 + 9 + ox, 7 * 16 + 9 + oy, 0);
    ASSERT_NE(grid.GetIntersectingRect(&nextDoor), nullptr);
    EXPECT_TRUE(grid.GetIntersectingRect(&nextDoor)->IsImpassable());
    // The room caches it.
    Room* room = lot->GetRoomManager()->GetRoom(id);
    // BuildRoomPartition both fills the caller's list and keeps a copy in the room, and the two
    // have to be the same.
    EXPECT_EQ(Plain(room->GetPartition()), Plain(out));
}

TEST_F(Partition, NotRoutableTilesAreUnusable)
{
    Build("lot 12 12\nwall 1 2 2 8 2\nwall 1 2 8 8 8\nwall 1 2 2 2 8\nwall 1 8 2 8 8\nflags 1 4 4 6 5 16\n");
    const unsigned char id = RoomAt(3, 3);
    auto tiles = lot->GetTileDataSet();
    EXPECT_TRUE(TILEROUTABLE(tiles, 3, 3, 1, id));
    // The flagged tiles are 4 and 5 in row 4, inside the room, so the flag alone makes the answer
    // false. The next two calls fail for the room and for the position instead, and x = 40 must be
    // refused without reading outside the 12 x 12 lot.
    EXPECT_FALSE(TILEROUTABLE(tiles, 4, 4, 1, id)) << "flag 0x10";
    EXPECT_FALSE(TILEROUTABLE(tiles, 0, 0, 1, id)) << "another room";
    EXPECT_FALSE(TILEROUTABLE(tiles, 40, 0, 1, id)) << "off the lot";
    std::vector<PenaltyRect> out;
    BuildRoomPartition(lot->GetRoomManager(), id, &out);
    // The two flagged tiles become one rectangle, grown by half a person.
    const Rect merged{4 * 16 - 3, 4 * 16 - 3, 6 * 16 + 3, 5 * 16 + 3, kImp};
    const std::vector<Rect> plain = Plain(out);
    // Searched for anywhere in the list, because its place among the borders and wall rectangles
    // is not what this test is about.
    EXPECT_NE(std::find(plain.begin(), plain.end(), merged), plain.end());
}

} // namespace
