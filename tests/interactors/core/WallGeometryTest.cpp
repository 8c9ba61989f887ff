/*
 * Checks the wall geometry helpers with fixed tables of inputs and expected results. They cover
 * the side of a wall that faces the camera, the ordering of a wall's ends, sell counts for
 * patterns, steps to adjacent tiles and the half of a tile that a diagonal wall selects. Most of
 * the helpers write their results through their arguments, so the tests pass copies or preset
 * values and then compare them. Just the visible-side tests need a camera.
 */
#include "interactors/core/WallGeometry.h"

#include "presentation/camera/ETavsCam.h"

#include <gtest/gtest.h>

using namespace InteractorModule;

namespace
{

// A camera looking down from the given side of the lot.
class Camera
{
public:
    explicit Camera(const EVec3& eye) { camera.SetPos(eye, EVec3(), EVec3(0.0f, 0.0f, 1.0f)); }
    ETavsCam camera;
};

// One wall from a to b, the eye it is seen from, and the expected side number and offset.
struct WallCase
{
    EVec3 a, b, eye;
    int side;
    EVec3 offset;
};

} // namespace

// The offset points from the wall towards the eye and is 0.25 long. On a diagonal it is split
// evenly, 0.25 / 1.4142 = 0.1768 on each axis. Swapping the ends must change neither the side nor
// the offset, so each row runs both ways.
TEST(WallGeometryTest, VisibleSideIsTheSameForEitherOrderOfTheEnds)
{
    const WallCase cases[] = {
        // Along the second axis, along the first, and both slopes of a diagonal.
        {{2, 1, 0}, {2, 5, 0}, {10, 0, 10}, 1, {0.25f, 0, 0}},
        {{2, 1, 0}, {2, 5, 0}, {-10, 0, 10}, 0, {-0.25f, 0, 0}},
        {{1, 3, 0}, {6, 3, 0}, {0, 10, 10}, 0, {0, 0.25f, 0}},
        {{1, 3, 0}, {6, 3, 0}, {0, -10, 10}, 1, {0, -0.25f, 0}},
        {{1, 1, 0}, {3, 3, 0}, {10, -10, 10}, 1, {0.1768f, -0.1768f, 0}},
        {{1, 3, 0}, {3, 1, 0}, {-10, -10, 10}, 0, {-0.1768f, -0.1768f, 0}},
    };
    for (const WallCase& c : cases)
    {
        Camera view(c.eye);
        for (bool reversed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "wall (" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y
                                            << ") reversed " << reversed);
            // Filled with 9 so that an offset left unwritten fails, z included.
            EVec3 offset(9, 9, 9);
            const int side = reversed ? GetVisibleSideOfWall(&view.camera, c.b, c.a, &offset)
                                      : GetVisibleSideOfWall(&view.camera, c.a, c.b, &offset);
            EXPECT_EQ(side, c.side);
            EXPECT_NEAR(offset.x, c.offset.x, 1e-3f);
            EXPECT_NEAR(offset.y, c.offset.y, 1e-3f);
            EXPECT_EQ(offset.z, 0.0f);
        }
    }
}

// Without a length there is no direction to normalise, and dividing by zero would give NaN. The
// function has to answer side 0 and overwrite the preset 9s with zeros.
TEST(WallGeometryTest, ZeroLengthWallHasNoSideAndNoOffset)
{
    Camera view(EVec3(10, 0, 10));
    EVec3 offset(9, 9, 9);
    EXPECT_EQ(GetVisibleSideOfWall(&view.camera, EVec3(2, 2, 0), EVec3(2, 2, 0), &offset), 0);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_FALSE(std::isnan(offset.x));
}

// A reversed line is swapped and then shifted: (2,7)-(2,3) becomes (2,3)-(2,7) and then
// (2,4)-(2,8). On the falling diagonal the ordered form starts at the larger first coordinate, so
// (2,5)-(5,2) is swapped to (5,2)-(2,5) and shifted to (4,3)-(1,6).
TEST(WallGeometryTest, ForcePointDirOrdersALineAndMovesItOnlyWhenReversed)
{
    struct Case
    {
        CTilePt a, b, wantA, wantB;
    };
    const Case cases[] = {
        // Horizontal: ordered stays, reversed is ordered and shifted one tile.
        {{2, 3, 1}, {2, 7, 1}, {2, 3, 1}, {2, 7, 1}},
        {{2, 7, 1}, {2, 3, 1}, {2, 4, 1}, {2, 8, 1}},
        {{3, 2, 1}, {7, 2, 1}, {3, 2, 1}, {7, 2, 1}},
        {{7, 2, 1}, {3, 2, 1}, {4, 2, 1}, {8, 2, 1}},
        // Rising diagonal reversed: all four coordinates gain one.
        {{5, 5, 1}, {2, 2, 1}, {3, 3, 1}, {6, 6, 1}},
        // Falling diagonal reversed: second coordinates gain, first lose.
        {{2, 5, 1}, {5, 2, 1}, {4, 3, 1}, {1, 6, 1}},
        {{5, 2, 1}, {2, 5, 1}, {5, 2, 1}, {2, 5, 1}},
    };
    for (const Case& c : cases)
    {
        // Both ends are rewritten in place, so the constant row is copied first.
        CTilePt a = c.a;
        CTilePt b = c.b;
        ForcePointDir(a, b);
        SCOPED_TRACE(testing::Message() << "from (" << c.a.GetX() << "," << c.a.GetY() << ")-(" << c.b.GetX() << ","
                                        << c.b.GetY() << ")");
        EXPECT_EQ(a.GetX(), c.wantA.GetX());
        EXPECT_EQ(a.GetY(), c.wantA.GetY());
        EXPECT_EQ(b.GetX(), c.wantB.GetX());
        EXPECT_EQ(b.GetY(), c.wantB.GetY());
    }
}

// A new pattern is appended with a count of 1 and a known one is raised where it stands. The list
// therefore keeps the order of first use: 40 stays ahead of 12.
TEST(WallGeometryTest, SellCountAppendsThenCounts)
{
    std::vector<PatternSellCount> counts;
    IncrementSellCountForPattern(40, counts);
    EXPECT_EQ(counts, (std::vector<PatternSellCount>{{40, 1}}));
    IncrementSellCountForPattern(40, counts);
    IncrementSellCountForPattern(12, counts);
    EXPECT_EQ(counts, (std::vector<PatternSellCount>{{40, 2}, {12, 1}}));
}

// A step of 2 shows that the distance is applied on both axes of a diagonal. Direction 4 takes (5,
// 5) to (3, 3), while direction 8 leaves the point where it is.
TEST(WallGeometryTest, AdjacentTileStepsByDirection)
{
    const struct
    {
        int direction;
        EVec3 want;
    } cases[] = {{0, {3, 5, 1}}, {1, {7, 5, 1}}, {2, {5, 3, 1}}, {3, {5, 7, 1}}, {4, {3, 3, 1}},
                 {5, {7, 7, 1}}, {6, {3, 7, 1}}, {7, {7, 3, 1}}, {8, {5, 5, 1}}};
    for (const auto& c : cases)
    {
        // Built anew for each row because the step is added to it in place.
        EVec3 at(5, 5, 1);
        GetAdjacentTileCoordinates(static_cast<eCTilePtDir>(c.direction), 2, at);
        EXPECT_EQ(at.x, c.want.x) << c.direction;
        EXPECT_EQ(at.y, c.want.y) << c.direction;
        EXPECT_EQ(at.z, 1.0f) << c.direction;
    }
}

TEST(WallGeometryTest, DiagonalSegmentsPickTheirHalf)
{
    const struct
    {
        TileWallsSegment segment;
        int side;
        DiagonalSideSelector want;
    } cases[] = {{kWallDiagonalA, 1, kSidePlusXPlusY},
                 {kWallDiagonalA, 0, kSideMinusXMinusY},
                 {kWallDiagonalB, 1, kSideMinusXPlusY},
                 {kWallDiagonalB, 0, kSidePlusXMinusY}};
    for (const auto& c : cases)
    {
        TileWallsSegment segment = c.segment;
        // Starts as kSideNone, which no row expects, so the answer has to come from the call. The
        // segment and the first point are passed in changeable form too, but must come back as
        // they were.
        DiagonalSideSelector diagonal = kSideNone;
        CTilePt p(2, 2, 1), q(3, 3, 1);
        EorGetAdjacentTile(segment, c.side, diagonal, p, q);
        EXPECT_EQ(diagonal, c.want);
        EXPECT_EQ(segment, c.segment);
        EXPECT_EQ(p, CTilePt(2, 2, 1));
    }
}
