// The collision map over a lot written in the lot language: which cell
// edges a step examines, walls and the doors a household locks, slide and
// stop responses, the routing boundary of unroutable ground, diagonal walls,
// and the objects that stop a step.
#include "presentation/collision/CollisionMap.h"
#include "simulation/world/rooms/cXPortal.h"
#include "tests/presentation/collision/CollisionFixture.h"
#include "tests/simulation/objects/FakeWorldGrid.h"

#include <gtest/gtest.h>

using namespace collisiontest;

namespace
{

constexpr float kRadius = 0.45f;

// Counts every tile question a step asks of the world.
class CountingGrid : public worldtest::FakeWorldGrid
{
public:
    bool OutOfBounds(const CTilePt& t) const override
    {
        ++asked;
        return FakeWorldGrid::OutOfBounds(t);
    }
    unsigned int GetFlags(const CTilePt& t) const override
    {
        ++asked;
        return FakeWorldGrid::GetFlags(t);
    }
    TileWalls GetWall(const CTilePt& t) const override
    {
        ++asked;
        return FakeWorldGrid::GetWall(t);
    }
    mutable int asked = 0;
};

TileWalls Wall(unsigned int segment, WallStyle style = 1)
{
    TileWalls walls;
    walls.AddWall(segment);
    walls.SetStyle(style, segment);
    return walls;
}

} // namespace

TEST(CollisionCells, AStepOfZeroLengthAsksNothing)
{
    CountingGrid grid;
    EVec2 out(-1.0f, -1.0f);
    EXPECT_FALSE(CollisionMap::DoesCollideEnvironment(EVec2(5.5f, 5.5f), EVec2(5.5f, 5.5f), nullptr, kRadius, true,
                                                      false, true, out, nullptr));
    EXPECT_EQ(grid.asked, 0);
    EXPECT_EQ(out, EVec2(-1.0f, -1.0f));
}

struct EdgeRow
{
    const char* name;
    // The cell (world X) whose record holds the wall, and its segment.
    int cellX;
    TileWallsSegment segment;
    float toX;
    bool blocked;
};

class CollisionEdges : public testing::TestWithParam<EdgeRow>
{
};

// The wall between world cells X = 5 and X = 6, on the line x = 6, is kept
// by one cell only. A step along +x looks at each cell's low-x edge
// (segment 2), a step along -x at each cell's high-x edge (segment 8).
TEST_P(CollisionEdges, AStepLooksOnlyAtTheEdgesItFaces)
{
    const EdgeRow& row = GetParam();
    worldtest::FakeWorldGrid grid;
    // The cell with world corner (X, Y) is the tile (Y, X).
    grid.At(5, row.cellX).walls = Wall(row.segment);
    const EVec2 from(row.toX > 6.0f ? 4.5f : 7.5f, 5.5f);
    const EVec2 to(row.toX, 5.5f);
    EVec2 out = to;
    EXPECT_EQ(CollisionMap::DoesCollideEnvironment(from, to, nullptr, kRadius, false, false, false, out, nullptr),
              row.blocked);
    if (row.blocked)
    {
        // Stopped with the circle touching x = 6.
        EXPECT_NEAR(out.x, row.toX > 6.0f ? 6.0f - kRadius : 6.0f + kRadius, 1e-4f);
        EXPECT_FLOAT_EQ(out.y, 5.5f);
    }
    else
    {
        EXPECT_EQ(out, to);
    }
}

INSTANTIATE_TEST_SUITE_P(Collision, CollisionEdges,
                         testing::Values(EdgeRow{"PlusXLowEdgeOfTheFarCell", 6, kWallNorth, 6.5f, true},
                                         EdgeRow{"PlusXHighEdgeOfTheNearCell", 5, kWallSouth, 6.5f, false},
                                         EdgeRow{"MinusXHighEdgeOfTheFarCell", 5, kWallSouth, 5.5f, true},
                                         EdgeRow{"MinusXLowEdgeOfTheNearCell", 6, kWallNorth, 5.5f, false}),
                         [](const testing::TestParamInfo<EdgeRow>& tested) { return tested.param.name; });

TEST(CollisionCells, AStepAlongYLooksAtTheYEdges)
{
    worldtest::FakeWorldGrid grid;
    // The line y = 6 between world cells Y = 5 and Y = 6 at X = 5: segment 1
    // of the cell above it, segment 4 of the cell below.
    grid.At(6, 5).walls = Wall(kWallWest);
    EVec2 out;
    EXPECT_TRUE(CollisionMap::DoesCollideEnvironment(EVec2(5.5f, 4.5f), EVec2(5.5f, 6.5f), nullptr, kRadius, false,
                                                     false, false, out, nullptr));
    EXPECT_NEAR(out.y, 6.0f - kRadius, 1e-4f);
    EXPECT_FALSE(CollisionMap::DoesCollideEnvironment(EVec2(5.5f, 7.5f), EVec2(5.5f, 5.5f), nullptr, kRadius, false,
                                                      false, false, out, nullptr));
    // Walls ignored: nothing stops the step.
    EXPECT_FALSE(CollisionMap::DoesCollideEnvironment(EVec2(5.5f, 4.5f), EVec2(5.5f, 6.5f), nullptr, kRadius, false,
                                                      true, false, out, nullptr));
}

struct DoorRow
{
    const char* name;
    WallStyle style;
    bool selectedHousehold;
    bool allowOption;
    bool blocked;
};

class CollisionDoors : public World, public testing::WithParamInterface<DoorRow>
{
};

// A wall of the row's style on the line x = 6 across world y 5..6.
TEST_P(CollisionDoors, ALockedDoorKeepsOutTheSelectedHousehold)
{
    const DoorRow& row = GetParam();
    BuildLot("wall 1 4 5 5 5 " + std::to_string(row.style) + "\n");
    if (HasFatalFailure())
        return;
    cXPerson* selected = AddPerson(&household);
    cXPerson* mover = row.selectedHousehold ? AddPerson(&household) : AddPerson(&neighbours);
    objects.selected = selected;
    ground.SetDebugOption(CollisionMap::kAllowOtherRoomOption, row.allowOption);
    EVec2 out(6.5f, 5.5f);
    EXPECT_EQ(CollisionMap::DoesCollideEnvironment(EVec2(4.5f, 5.5f), EVec2(6.5f, 5.5f), mover, kRadius, false, false,
                                                   false, out, nullptr),
              row.blocked);
    if (row.blocked)
    {
        EXPECT_NEAR(out.x, 6.0f - kRadius, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Collision, CollisionDoors,
                         testing::Values(DoorRow{"LockedDoorSelectedHousehold", 4, true, false, true},
                                         DoorRow{"LockedDoorOtherHousehold", 4, false, false, false},
                                         DoorRow{"LockedDoorAllowedEverywhere", 4, true, true, false},
                                         DoorRow{"OpenDoorSelectedHousehold", 3, true, false, false},
                                         DoorRow{"GateSelectedHousehold", 17, true, false, false},
                                         DoorRow{"GateAllowedEverywhere", 21, false, true, false},
                                         DoorRow{"PlainWallOtherHousehold", 1, false, false, true},
                                         DoorRow{"PlainWallAllowedEverywhere", 1, false, true, true}),
                         [](const testing::TestParamInfo<DoorRow>& tested) { return tested.param.name; });

TEST_F(World, ASlideTakesBackTheRestOfTheStepAndOnePercentMore)
{
    BuildLot("wall 1 4 5 5 5\n");
    ASSERT_FALSE(HasFatalFailure());
    // Leading point at 5.5, wall at 6: met halfway along a step of 1.
    const EVec2 from(5.05f, 5.5f);
    const EVec2 to(6.05f, 5.5f);
    EVec2 slid;
    ASSERT_TRUE(CollisionMap::DoesCollideEnvironment(from, to, nullptr, kRadius, true, false, false, slid, nullptr));
    EXPECT_NEAR(slid.x - from.x, 0.495f, 1e-4f);
    EXPECT_FLOAT_EQ(slid.y, 5.5f);
    EVec2 stopped;
    ASSERT_TRUE(
        CollisionMap::DoesCollideEnvironment(from, to, nullptr, kRadius, false, false, false, stopped, nullptr));
    EXPECT_NEAR(stopped.x - from.x, 0.5f, 1e-4f);

    // Sliding along the wall keeps the motion parallel to it.
    EVec2 along;
    ASSERT_TRUE(CollisionMap::DoesCollideEnvironment(from, EVec2(6.05f, 6.5f), nullptr, kRadius, true, false, false,
                                                     along, nullptr));
    EXPECT_NEAR(along.x, 5.545f, 1e-3f);
    EXPECT_FLOAT_EQ(along.y, 6.5f);
}

struct DiagonalRow
{
    float value;
    float radius;
    float expected;
};

class DiagonalClearance : public testing::TestWithParam<DiagonalRow>
{
};

TEST_P(DiagonalClearance, KeepsTheCircleOffTheEdgesAndMiddleLine)
{
    const DiagonalRow& row = GetParam();
    // The same on both axes, x first.
    EVec2 position(row.value, row.value);
    CollisionMap::HandleDiagonalCollision(position, row.radius);
    EXPECT_NEAR(position.x, row.expected, 1e-5f);
    EXPECT_NEAR(position.y, row.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Collision, DiagonalClearance,
                         testing::Values(DiagonalRow{3.55f, 0.1f, 3.6f}, DiagonalRow{3.45f, 0.1f, 3.4f},
                                         DiagonalRow{3.05f, 0.1f, 3.1f}, DiagonalRow{3.95f, 0.1f, 3.9f},
                                         DiagonalRow{3.3f, 0.1f, 3.3f}, DiagonalRow{-0.3f, 0.1f, -0.3f}));

TEST_F(World, ADiagonalWallStopsTheStepOffItsTileLines)
{
    // World cell (6, 5) holds a diagonal from its corner (6, 6) to (7, 5).
    BuildLot("diagonal 1 4 5 up\n");
    ASSERT_FALSE(HasFatalFailure());
    EVec2 out;
    ASSERT_TRUE(CollisionMap::DoesCollideEnvironment(EVec2(4.5f, 5.2f), EVec2(7.5f, 5.2f), nullptr, 0.1f, false, false,
                                                     false, out, nullptr));
    for (float v : {out.x, out.y})
    {
        const float inTile = v - std::floor(v);
        EXPECT_GE(inTile, 0.1f - 1e-5f) << v;
        EXPECT_LE(inTile, 0.9f + 1e-5f) << v;
        EXPECT_GE(std::fabs(inTile - 0.5f), 0.1f - 1e-5f) << v;
    }
    EXPECT_LT(out.x, 7.0f);
}

struct MeshRow
{
    const char* name;
    // The person's last ground hit: none, inside the world layout, beyond it.
    int lastHit;
    float fromX;
    float expectedX;
};

class CollisionMesh : public World, public testing::WithParamInterface<MeshRow>
{
};

// Every tile of the lot leaves its walkability to the ground mesh, which
// is unroutable from world x = 5 on.
TEST_P(CollisionMesh, UnroutableGroundStopsTheStepAtItsEdge)
{
    const MeshRow& row = GetParam();
    BuildLot("flags 1 0 0 14 14 16\n");
    ASSERT_FALSE(HasFatalFailure());
    ground.unroutableFromX = 5.0f;
    cXPerson* mover = AddPerson(&household);
    const EVec2 from(row.fromX, 5.5f);
    RaycastLastHit own = ground.HitAt(row.lastHit == 2 ? 40.0f : row.fromX, 5.5f);
    EVec2 out(-1.0f, -1.0f);
    ASSERT_TRUE(CollisionMap::DoesCollideEnvironment(from, EVec2(5.3f, 5.5f), mover, kRadius, true, false, true, out,
                                                     row.lastHit == 0 ? nullptr : &own));
    EXPECT_NEAR(out.x, row.expectedX, 1e-4f);
    EXPECT_FLOAT_EQ(out.y, 5.5f);
}

INSTANTIATE_TEST_SUITE_P(Collision, CollisionMesh,
                         testing::Values(
                             // 0.9 of the way from 4.5 to the shared edge at x = 5.
                             MeshRow{"OnTheBoundary", 1, 4.5f, 4.95f}, MeshRow{"WithoutALastHit", 0, 4.5f, 4.5f},
                             // Beyond the layout there is nothing to search from.
                             MeshRow{"LastHitBeyondTheLayout", 2, 4.5f, 4.5f},
                             // The last good ground shares no edge with the bad:
                             // the search gives up at the good position.
                             MeshRow{"NoSharedEdge", 1, 3.9f, 3.9f}),
                         [](const testing::TestParamInfo<MeshRow>& tested) { return tested.param.name; });

TEST_F(World, RoutableGroundOnAMeshTileLetsTheStepThrough)
{
    BuildLot("flags 1 0 0 14 14 16\n");
    ASSERT_FALSE(HasFatalFailure());
    ground.unroutableFromX = 9.0f;
    EVec2 out(-1.0f, -1.0f);
    EXPECT_FALSE(CollisionMap::DoesCollideEnvironment(EVec2(4.5f, 5.5f), EVec2(5.3f, 5.5f), nullptr, kRadius, true,
                                                      false, true, out, nullptr));
    EXPECT_EQ(out, EVec2(-1.0f, -1.0f));
    // Without the mesh, such a tile is a wall all round.
    EXPECT_TRUE(CollisionMap::DoesCollideEnvironment(EVec2(4.5f, 5.5f), EVec2(5.3f, 5.5f), nullptr, kRadius, true,
                                                     false, false, out, nullptr));
}

TEST_F(World, LocationsAreGoodByTheirFlagsOrTheMesh)
{
    // World tiles with y 1 and 2 leave their walkability to the mesh.
    BuildLot("flags 1 0 0 14 2 16\n");
    ASSERT_FALSE(HasFatalFailure());
    ground.unroutableFromX = 9.0f;
    EXPECT_TRUE(CollisionMap::IsLocationGood(CTilePt(5, 5, 1), false, false));
    EXPECT_FALSE(CollisionMap::IsLocationGood(CTilePt(5, 1, 1), false, false));
    EXPECT_TRUE(CollisionMap::IsLocationGood(CTilePt(5, 1, 1), true, false));
    EXPECT_TRUE(CollisionMap::IsLocationGood(CTilePt(5, 1, 1), false, true));
    EXPECT_FALSE(CollisionMap::IsLocationGood(CTilePt(0, 0, 1), true, true));
    // The mesh is asked at the tile point taken as it stands, (5, 1).
    ground.unroutableFromX = 4.5f;
    EXPECT_FALSE(CollisionMap::IsLocationGood(CTilePt(5, 1, 1), false, true));
    // A world load forgets the last ground hit.
    EXPECT_TRUE(CollisionMap::m_lastHit.m_valid);
    CollisionMap::ResetCollisionMap();
    EXPECT_FALSE(CollisionMap::m_lastHit.m_valid);
}

struct ObjectRow
{
    const char* name;
    unsigned int guid;
    unsigned short flags;
    bool stops;
};

class CollisionObjects : public World, public testing::WithParamInterface<ObjectRow>
{
};

// The object stands on world cell (6, 5) (tile (5, 6)); the step runs along
// +x through it.
TEST_P(CollisionObjects, OnlySolidObjectsStopAStep)
{
    const ObjectRow& row = GetParam();
    BuildLot("");
    ASSERT_FALSE(HasFatalFailure());
    // Kinds of type 8 are built as portals.
    cXPortal::InstallPortalClass();
    cXObject* object = row.guid == regtest::kVisitor ? AddPerson(&neighbours) : Add(row.guid);
    cXPortal::UninstallPortalClass();
    ASSERT_NE(object, nullptr);
    Stand(object, 5, 6);
    object->SetData(kFieldFlags, static_cast<short>(object->GetFlags() | row.flags));
    EVec2 out(-1.0f, -1.0f);
    EXPECT_EQ(CollisionMap::DoesCollideObject(EVec2(4.5f, 5.5f), EVec2(7.5f, 5.5f), 1, kRadius, false, out), row.stops);
    if (row.stops)
    {
        // The footprint starts at x = 6.
        EXPECT_NEAR(out.x, 6.0f - kRadius, 1e-3f);
        EXPECT_FLOAT_EQ(out.y, 5.5f);
    }
    // Another level is never in the way.
    EXPECT_FALSE(CollisionMap::DoesCollideObject(EVec2(4.5f, 5.5f), EVec2(7.5f, 5.5f), 2, kRadius, false, out));
}

INSTANTIATE_TEST_SUITE_P(Collision, CollisionObjects,
                         testing::Values(ObjectRow{"Crate", kCrate, 0, true},
                                         ObjectRow{"CratePeopleMayPass", kCrate, 0x10, false},
                                         ObjectRow{"ZeroExtentCrate", kCrate, 0x4, false},
                                         ObjectRow{"ZeroExtentCrateBlockingPeople", kCrate, 0x6, true},
                                         ObjectRow{"Door", kDoor, 0, false},
                                         ObjectRow{"Person", regtest::kVisitor, 0, false}),
                         [](const testing::TestParamInfo<ObjectRow>& tested) { return tested.param.name; });
