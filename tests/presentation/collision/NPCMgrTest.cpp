// The routing debug drawing, recorded: the master options, each person's
// route, bound and partition, the selected person's partitions, the shape of
// town and lot routes, and the partition boxes' greys.
#include "presentation/collision/NPCMgr.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/primitives/DebugPrimitives.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/presentation/collision/CollisionFixture.h"
#include "tests/simulation/world/WaypointFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

using namespace collisiontest;
using Shape = DebugPrimitives::Shape;

namespace
{

// Every room's partition is one box from world (2, 1) to (4, 3).
void OneBoxPartition(RoomManager*, unsigned char, std::vector<PenaltyRect>* out)
{
    // The corners are in sixteenths of a tile, and world x comes from tile y: 32 and 64 give world
    // x 2 and 4, while 16 and 48 give world y 1 and 3.
    out->push_back(PenaltyRect(16, 32, 48, 64, 0));
}

// Points two global hooks, the primitive sink and the room partition builder, at test doubles for
// the length of one test. What NPCMgr::Draw emits then lands in the recorder, and a room partition
// has a known box.
class RoutingDraw : public World
{
protected:
    RoutingDraw()
    {
        SetDebugPrimitives(&recorder);
        SetRoomPartitionBuilder(&OneBoxPartition);
    }
    ~RoutingDraw() override
    {
        // Runs also for tests that made no planner. The hooks are reset here because the recorder
        // is a member and dies right after this body.
        WorldPathPlanner::DestroySingleton();
        SetRoomPartitionBuilder(nullptr);
        SetDebugPrimitives(nullptr);
    }

    // A walled room over world tiles 3..6, the person standing in it on
    // world tile (4, 4), walking nowhere yet.
    cXPerson* Walker()
    {
        // The lot is built when there is none yet, so a second Walker() in the same test joins the
        // first one in the same room.
        if (!GetFixedWorld())
        {
            // Wall corners are in lot tiles and the lot starts at world tile 1, so lot tiles 2..5
            // become world tiles 3..6. The rooms must be computed before GetRoom below can tell
            // this room from its surroundings.
            BuildLot("wall 1 2 2 6 2\nwall 1 2 6 6 6\nwall 1 2 2 2 6\nwall 1 6 2 6 6\n");
            GetFixedWorld()->ComputeRoomsOnAllLogicalLot();
        }
        cXPerson* person = AddPerson(&household);
        // 4 * 16 + 8 = 72 sixteenths, the middle of tile 4 on both axes.
        person->SetLocation(FTilePt{4 * 16 + 8, 4 * 16 + 8});
        person->SetElevation(0.0f);
        person->SetData(kFieldRoom, static_cast<short>(GetFixedWorld()->GetRoom(CTilePt(4, 4, 1))));
        return person;
    }
    // One entrance linked to one plain way-point: a sphere, a line, a cube.
    static void WayPoints()
    {
        tavsdisc::WaypointsDesc desc;
        desc.records = {waytest::Point(1, 1, 2, 3, 1, {2}), waytest::Point(2, 5, 6, 0, 0)};
        std::vector<std::uint8_t> bytes;
        std::string error;
        // A failed ASSERT returns from this helper alone: the test goes on with whatever planner
        // was there before.
        ASSERT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
        WorldPathPlanner::DestroySingleton();
        WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()));
    }
    // Sets just the options named and leaves the others as they are, so a test can switch a single
    // one between two draws.
    void Options(std::initializer_list<std::pair<const char*, bool>> options)
    {
        for (const auto& [name, on] : options)
            ground.SetDebugOption(name, on);
    }
    // Counts over everything recorded since the last Clear, whatever the order; tests that care
    // about order index GetRecorded instead.
    int Count(Shape shape) const
    {
        int n = 0;
        for (const DebugPrimitives::Recorded& recorded : recorder.GetRecorded())
            n += recorded.shape == shape ? 1 : 0;
        return n;
    }

    DebugPrimitives recorder;
};

// Destinations in sixteenths of a tile, with the axes swapped in the world: tile x 2, tile y 6 is
// world (6, 2). All three share world y 2, so the routes run straight along world x.
const FTilePt kA{2 * 16, 2 * 16};    // world (2, 2)
const FTilePt kB{2 * 16, 6 * 16};    // world (6, 2)
const FTilePt kFar{2 * 16, 14 * 16}; // world (14, 2)

} // namespace

// Way-points, a route, a bound and a selected person are all at hand and their own options are on,
// so an empty recording can only come from the two master options.
TEST_F(RoutingDraw, BothMasterOptionsOffDrawNothing)
{
    WayPoints();
    cXPerson* walker = Walker();
    walker->GetDestList() = {kA, kB};
    ground.spawned = {walker};
    ground.hasBound = true;
    objects.selected = walker;
    Options({{NPCMgr::kRoutingDebugDraw, false},
             {NPCMgr::kDebugDrawRoute, false},
             {NPCMgr::kDrawRoutePersonBound, true},
             {NPCMgr::kDrawPartitionOfEachNpc, true},
             {NPCMgr::kDrawPartitionOfSelectedTav, true},
             {NPCMgr::kDrawWorldRoutingWayPoint, true}});
    NPCMgr::Draw(nullptr);
    EXPECT_TRUE(recorder.GetRecorded().empty());
}

// The walker has destinations and a bound, and its options are on, yet it must leave no line, wire
// sphere or cube while route drawing is off. The other master option still lets the way-points and
// the selected person's partition through.
TEST_F(RoutingDraw, WithoutRouteDrawingNoPersonsRouteBoundOrPartition)
{
    WayPoints();
    cXPerson* walker = Walker();
    walker->GetDestList() = {kA, kB};
    cXPerson* selected = Walker();
    ground.spawned = {walker};
    ground.hasBound = true;
    objects.selected = selected;
    Options({{NPCMgr::kRoutingDebugDraw, true},
             {NPCMgr::kDebugDrawRoute, false},
             {NPCMgr::kDrawRoutePersonBound, true},
             {NPCMgr::kDrawPartitionOfEachNpc, true},
             {NPCMgr::kDrawPartitionOfSelectedTav, true},
             {NPCMgr::kDrawWorldRoutingWayPoint, true}});
    NPCMgr::Draw(nullptr);
    const auto& shapes = recorder.GetRecorded();
    // Three way-point shapes and one partition box. The ASSERT also guards the indexing below.
    ASSERT_EQ(shapes.size(), 4u);
    // The way-points first, then the selected person's room partition.
    EXPECT_EQ(shapes[0].shape, Shape::kSphere);
    EXPECT_EQ(shapes[1].shape, Shape::kLineStrips);
    EXPECT_EQ(shapes[2].shape, Shape::kCube);
    EXPECT_EQ(shapes[3].shape, Shape::kCube);
    EXPECT_EQ(shapes[3].box.min, EVec3(2, 1, 0));
    EXPECT_EQ(shapes[3].box.max, EVec3(4, 3, 1));
    EXPECT_EQ(Count(Shape::kVector), 0);
    EXPECT_EQ(Count(Shape::kWireSphere), 0);

    // The way-points keep to their own option.
    recorder.Clear();
    // Of the four shapes the three way-point ones go, which leaves the partition cube.
    Options({{NPCMgr::kDrawWorldRoutingWayPoint, false}});
    NPCMgr::Draw(nullptr);
    EXPECT_EQ(recorder.GetRecorded().size(), 1u);
}

TEST_F(RoutingDraw, APersonWithoutDestinationsOrInReserveDrawsNothing)
{
    cXPerson* idle = Walker();
    cXPerson* reserved = Walker();
    reserved->GetDestList() = {kA, kB};
    // The null entry checks that the walk over spawned people skips empty places. The reserved
    // person has a route, so it would show up if the reserve list were drawn as well.
    ground.spawned = {idle, nullptr};
    ground.reserved = {reserved};
    ground.hasBound = true;
    Options({{NPCMgr::kDebugDrawRoute, true},
             {NPCMgr::kDrawRoutePersonBound, true},
             {NPCMgr::kDrawPartitionOfEachNpc, true}});
    NPCMgr::Draw(nullptr);
    EXPECT_TRUE(recorder.GetRecorded().empty());

    // With destinations the same person draws its route, bound and partition.
    idle->GetDestList() = {kA, kB};
    NPCMgr::Draw(nullptr);
    // Nothing was recorded before, so no Clear is needed. Two destinations make one line.
    EXPECT_EQ(Count(Shape::kVector), 1);
    EXPECT_EQ(Count(Shape::kWireSphere), 1);
    EXPECT_EQ(Count(Shape::kCube), 1);
}

// One combination of the two partition options. The name becomes the end of the test's name, and
// cubes is the number of partition boxes expected.
struct PartitionRow
{
    const char* name;
    bool eachNpc;
    bool selectedOption;
    int cubes;
};

class SelectedPartition : public RoutingDraw, public testing::WithParamInterface<PartitionRow>
{
};

// The selected person walks too: its room partition comes only through its
// own option, never through the every-person one.
TEST_P(SelectedPartition, TheSelectedPersonsPartitionHasItsOwnOption)
{
    const PartitionRow& row = GetParam();
    cXPerson* selected = Walker();
    selected->GetDestList() = {kA, kB};
    ground.spawned = {selected};
    objects.selected = selected;
    Options({{NPCMgr::kDebugDrawRoute, true},
             {NPCMgr::kDrawPartitionOfEachNpc, row.eachNpc},
             {NPCMgr::kDrawPartitionOfSelectedTav, row.selectedOption}});
    NPCMgr::Draw(nullptr);
    EXPECT_EQ(Count(Shape::kCube), row.cubes);
    // The route is drawn in every row, so a row with 0 cubes means that the partition was held
    // back, not that the person was skipped.
    EXPECT_EQ(Count(Shape::kVector), 1);
}

// The count follows selectedOption alone. "Both" expects 1 and not 2: the selected person's box
// must not be drawn a second time by the every-person option.
INSTANTIATE_TEST_SUITE_P(RoutingDraw, SelectedPartition,
                         testing::Values(PartitionRow{"EveryPersonOnly", true, false, 0},
                                         PartitionRow{"SelectedOnly", false, true, 1},
                                         PartitionRow{"Both", true, true, 1}, PartitionRow{"Neither", false, false, 0}),
                         [](const testing::TestParamInfo<PartitionRow>& tested) { return tested.param.name; });

// Four destinations make three pairs, and the pair kA, kA has no length, so two lines remain. The
// same list is drawn first without a route and then with a town route, where just the last line is
// compared.
TEST_F(RoutingDraw, ATownRouteEndsInAUnitStepTowardItsDestination)
{
    cXPerson* walker = Walker();
    walker->GetDestList() = {kA, kA, kB, kFar};
    ground.spawned = {walker};
    Options({{NPCMgr::kDebugDrawRoute, true}});

    // No current route counts as a lot route: drawn to the last point. The
    // repeated first point draws nothing.
    NPCMgr::Draw(nullptr);
    // A copy, not a reference, so it has to be fetched again after the second draw.
    auto shapes = recorder.GetRecorded();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].points, (std::vector<EVec3>{{2, 2, 1}, {6, 2, 1}}));
    EXPECT_EQ(shapes[1].points, (std::vector<EVec3>{{6, 2, 1}, {14, 2, 1}}));
    EXPECT_FLOAT_EQ(shapes[1].width, 0.4f);
    // The object's debug colour, green, at the lot route's alpha.
    EXPECT_EQ(shapes[1].colour, EVec4(0, 1, 0, 0.9f));

    recorder.Clear();
    CTilePt target(2, 14, 1);
    // Puts a route on the stack that is not a lot route, which the ASSERT confirms before the draw
    // relies on it.
    walker->GetRouteStack().push_back(CreateRoute(false, walker, target, false));
    ASSERT_FALSE(walker->GetCurrentRoute()->IsLotRoute());
    NPCMgr::Draw(nullptr);
    shapes = recorder.GetRecorded();
    ASSERT_EQ(shapes.size(), 2u);
    // The last leg runs from (6, 2) to (14, 2), 8 units long, but is cut to one unit in that
    // direction and ends at (7, 2). It is also half as wide and more transparent than on a lot
    // route.
    EXPECT_EQ(shapes[1].points, (std::vector<EVec3>{{6, 2, 1}, {7, 2, 1}}));
    EXPECT_FLOAT_EQ(shapes[1].width, 0.2f);
    EXPECT_EQ(shapes[1].colour, EVec4(0, 1, 0, 0.75f));
    // Drops the route while the walker and the local target still exist.
    walker->GetRouteStack().clear();
}

// Calls DrawPartition directly, without the fixture. The height 2 becomes the bottom of the box
// and the top lies one unit above. Penalty 0 gives middle grey, kImpassable white within rounding,
// and INT_MIN black.
TEST(RoutingDrawPartition, PenaltyGreysAndBoxes)
{
    DebugPrimitives recorder;
    SetDebugPrimitives(&recorder);
    DrawPartition(nullptr,
                  {PenaltyRect(16, 32, 48, 64, 0), PenaltyRect(0, 0, 16, 16, PenaltyRect::kImpassable),
                   PenaltyRect(0, 0, 16, 16, INT_MIN)},
                  2.0f);
    const auto& shapes = recorder.GetRecorded();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].box.min, EVec3(2, 1, 2));
    EXPECT_EQ(shapes[0].box.max, EVec3(4, 3, 3));
    EXPECT_EQ(shapes[0].colour, EVec4(0.5f, 0.5f, 0.5f, 0.75f));
    EXPECT_NEAR(shapes[1].colour.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(shapes[2].colour.x, 0.0f);
    EXPECT_FLOAT_EQ(shapes[2].colour.w, 0.75f);
    // The recorder is a local, so the global pointer to it must be cleared before it goes out of
    // scope.
    SetDebugPrimitives(nullptr);
}

// Fresh services start with both options off, so the first toggle switches on and the second off.
// The last check before the cleanup shows that the route toggle leaves the routing option alone.
TEST(RoutingDrawOptions, TogglesFlipTheMasterOptions)
{
    CollisionServices services;
    SetCollisionServices(&services);
    NPCMgr::ToggleDrawTextInfo();
    EXPECT_TRUE(services.IsDebugOptionOn(NPCMgr::kRoutingDebugDraw));
    NPCMgr::ToggleDrawTextInfo();
    EXPECT_FALSE(services.IsDebugOptionOn(NPCMgr::kRoutingDebugDraw));
    NPCMgr::ToggleDrawRouteInfo();
    EXPECT_TRUE(services.IsDebugOptionOn(NPCMgr::kDebugDrawRoute));
    EXPECT_FALSE(services.IsDebugOptionOn(NPCMgr::kRoutingDebugDraw));
    SetCollisionServices(nullptr);
}
