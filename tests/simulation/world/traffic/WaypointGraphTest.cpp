/*
 * Checks a waypoint graph from its bytes to its answers: loading, nearest and random choice,
 * street locations, lot entrances and debug drawing. The usual path is a WaypointsDesc filled by
 * the test, turned into bytes by Write, loaded by Graph into a WorldSpacePartition and then
 * queried by name or position; tests of odd bytes change what Write returned and build the graph
 * themselves. The exclusion list and the town layout are shared state, so the fixture resets them
 * after each test. A test with lots declares its layout before its graph, so the graph is
 * destroyed first.
 */
#include "simulation/base/tree/SimRand.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/primitives/DebugPrimitives.h"
#include "simulation/world/traffic/WaypointsFormat.h"
#include "tests/simulation/world/WaypointFixture.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using tavsdisc::WaypointRecord;
using tavsdisc::WaypointsDesc;
using Bytes = std::vector<std::uint8_t>;

using waytest::Point;

// A failed write is reported with the writer's error but does not stop the test, so the caller
// goes on with whatever bytes there are.
Bytes Write(const WaypointsDesc& desc)
{
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
    return bytes;
}

// The byte vector dies on return while tests go on using the graph, so the graph must not point
// into that buffer. A test that expects a load error cannot use this helper, because any error
// text fails here.
std::unique_ptr<WorldSpacePartition> Graph(const WaypointsDesc& desc)
{
    const Bytes bytes = Write(desc);
    auto graph = std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size());
    EXPECT_EQ(graph->GetLoadError(), "");
    return graph;
}

// Every test leaves the shared exclusion list and the layout as it found them.
class Waypoints : public testing::Test
{
protected:
    // Runs after the test body's locals are gone, so a layout declared in a test is already
    // destroyed here and only the pointer to it is dropped.
    ~Waypoints() override
    {
        WayPoint::ClearWaypointExclusionList();
        SetTownLayout(nullptr);
    }
};

TEST_F(Waypoints, ResourceBytesAreLittleEndianWithTheTileYFirst)
{
    WaypointsDesc desc;
    desc.records = {Point(0x01020304, 2.0f, 1.0f, 0.5f, 8, {7}), Point(7, -1.0f, 0.0f, 0.0f, 0)};
    // A waypoint record takes 17 bytes and a link record 5 bytes plus 4 for each link, which makes
    // 4 + 2 * 17 + 9 + 5 = 52 bytes here. The waypoint records all come before the first link
    // record, so a link can name a waypoint listed later, as the first one does with 7.
    const Bytes expected = {
        0x02, 0x00, 0x00, 0x00,                      // two waypoints
        0x04, 0x03, 0x02, 0x01,                      // name
        0x00, 0x00, 0x80, 0x3F,                      // tile y 1.0
        0x00, 0x00, 0x00, 0x40,                      // tile x 2.0
        0x00, 0x00, 0x00, 0x3F,                      // height 0.5
        0x08,                                        // kind code 8
        0x07, 0x00, 0x00, 0x00,                      // name 7
        0x00, 0x00, 0x00, 0x00,                      // tile y 0
        0x00, 0x00, 0x80, 0xBF,                      // tile x -1.0
        0x00, 0x00, 0x00, 0x00,                      // height 0
        0x00,                                        // kind code 0
        0x04, 0x03, 0x02, 0x01, 0x01, 0x07, 0, 0, 0, // links of the first: 7
        0x07, 0x00, 0x00, 0x00, 0x00,                // links of 7: none
    };
    const Bytes bytes = Write(desc);
    EXPECT_EQ(bytes, expected);

    // Reads the same bytes back: y stands first in the bytes, yet the position must return as x 2,
    // y 1. A swap made by the writer or the reader alone would show here.
    const WorldSpacePartition graph(bytes.data(), bytes.size());
    const WayPoint* first = graph.GetWayPointFromName(0x01020304);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPosition(), EVec3(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(first->GetType(), 0x81);
    ASSERT_EQ(first->GetLinks().size(), 1u);
    EXPECT_EQ(first->GetLinks()[0]->GetName(), 7u);
    EXPECT_TRUE(graph.GetWayPointFromName(7)->GetLinks().empty());
}

TEST_F(Waypoints, KindCodesMapToKindBits)
{
    // The codes listed from 1 to 7 give bit code - 1, so 3 gives 0x04 and 7 gives 0x40. Code 0
    // gives the same bit as 2, and 8 gives 0x80 together with the bit of code 1. Code 9 would need
    // bit 8, which a byte has no room for, and gives 0.
    const struct
    {
        unsigned int code;
        unsigned char kind;
    } kCases[] = {{0, 0x02},
                  {1, 0x01},
                  {2, 0x02},
                  {3, 0x04},
                  {7, 0x40},
                  {8, 0x81},
                  {9, 0x00},
                  {64, 0x00},
                  // Beyond 64 the shift would be undefined; those codes carry no kind either.
                  {65, 0x00},
                  {255, 0x00}};
    WaypointsDesc desc;
    // The code doubles as the waypoint's name, so one graph holds every case. A code listed twice
    // would be dropped as a repeated name.
    for (const auto& c : kCases)
        desc.records.push_back(Point(c.code, 0, 0, 0, static_cast<std::uint8_t>(c.code)));
    const auto graph = Graph(desc);
    for (const auto& c : kCases)
    {
        // The conversion is checked by itself and through a loaded graph; if only the loaded one
        // fails, look at the writing or loading.
        EXPECT_EQ(waypointsformat::KindFromCode(c.code), c.kind) << c.code;
        ASSERT_NE(graph->GetWayPointFromName(c.code), nullptr);
        EXPECT_EQ(graph->GetWayPointFromName(c.code)->GetType(), c.kind) << c.code;
    }
}

TEST_F(Waypoints, ARepeatedNameKeepsTheFirstAndLinksFromIt)
{
    WaypointsDesc desc;
    // The two records named 1 differ in place, kind and links, so each check below tells which of
    // them was used.
    desc.records = {Point(1, 0, 0, 0, 0), Point(2, 5, 0, 0, 0), Point(1, 9, 9, 0, 1, {2, 2})};
    const auto graph = Graph(desc);
    EXPECT_EQ(graph->GetWayPoints().size(), 2u);
    const WayPoint* one = graph->GetWayPointFromName(1);
    EXPECT_EQ(one->GetPosition(), EVec3(0, 0, 0));
    EXPECT_EQ(one->GetType(), 0x02);
    // The repeated name's link record links from the first, once.
    ASSERT_EQ(one->GetLinks().size(), 1u);
    EXPECT_EQ(one->GetLinks()[0]->GetName(), 2u);
    // The tree holds only the first.
    std::vector<WayPoint*> found;
    float min[3];
    float max[3];
    // The box lies round (9, 9, 0), where only the dropped record stood.
    GenerateSquare3d(EVec3(9, 9, 0), 1, 1, min, max);
    EXPECT_EQ(graph->GetTree().Search(min, max, nullptr, nullptr), 0);
}

TEST_F(Waypoints, MalformedBytesLeaveAnEmptyGraphWithTheReason)
{
    WaypointsDesc desc;
    // This makes 56 bytes: the count, waypoint records from offset 4 to 37, and two link records
    // of 9 bytes at 38 and 47. The cuts and offsets below follow from that.
    desc.records = {Point(1, 0, 0, 0, 0, {2}), Point(2, 5, 0, 0, 0, {1})};
    const Bytes good = Write(desc);
    // The size must not exceed that of the good bytes, or the iterator range would run past their
    // end.
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    Bytes huge = good;
    // Byte 3 is the top byte of the little-endian count, so 2 becomes 0x40000002.
    huge[3] = 0x40;
    Bytes longList = good;
    // Index 42 is the count byte after the link record's name. The list starts at 43 and now needs
    // 200 * 4 = 800 bytes, the two numbers in the expected reason.
    longList[4 + 2 * 17 + 4] = 200; // the first link record claims 200 names
    const struct
    {
        const char* name;
        Bytes bytes;
        // Looked for as a part of the error, so it may stop short of the byte counts. The cut
        // record case keeps 26 bytes with the first record whole, yet the error names offset 4:
        // the records are checked as one block.
        const char* reason;
    } kCases[] = {
        {"nothing", {}, "the waypoint count at offset 0: 4 bytes needed, 0 remain"},
        {"a cut count", cut(3), "the waypoint count"},
        {"a count beyond the bytes", huge, "the waypoint records at offset 4"},
        {"a cut record", cut(4 + 17 + 5), "the waypoint records at offset 4"},
        {"no link records", cut(4 + 2 * 17 + 5 + 5), "a link record at offset"},
        {"a cut link list", cut(good.size() - 1), "a link list at offset"},
        {"a link list beyond the bytes", longList, "a link list at offset 43: 800 bytes needed"},
    };
    for (const auto& c : kCases)
    {
        // An empty vector's data() may be null, so the constructor has to accept a null pointer
        // with size 0.
        WorldSpacePartition graph(c.bytes.data(), c.bytes.size());
        EXPECT_NE(graph.GetLoadError().find(c.reason), std::string::npos) << c.name << ": " << graph.GetLoadError();
        EXPECT_TRUE(graph.GetWayPoints().empty()) << c.name;
        // A graph that failed to load must still answer queries. The kinds 0xFF let every kind bit
        // through, so null means there is no waypoint and not that a filter removed it.
        EXPECT_EQ(graph.GetClosestWayPoint(EVec3(0, 0, 0), false, 0xFF, 70, nullptr, 25), nullptr) << c.name;
    }
}

TEST_F(Waypoints, LinksNamingNoWaypointAreSkipped)
{
    WaypointsDesc desc;
    desc.records = {Point(1, 0, 0, 0, 0, {99, 2, 1}), Point(2, 5, 0, 0, 0, {1})};
    // The last link record takes 9 bytes: its name, a count of 1 and one link. The byte at size -
    // 9 is therefore the low byte of its name, and changing it takes waypoint 2's links away.
    Bytes bytes = Write(desc);
    // The second link record is from a waypoint that has no record.
    bytes[bytes.size() - 9] = 42;
    const WorldSpacePartition graph(bytes.data(), bytes.size());
    EXPECT_EQ(graph.GetLoadError(), "");
    const WayPoint* one = graph.GetWayPointFromName(1);
    // Of the links 99, 2 and 1 only 99 is dropped. The order stays, and a waypoint may link to
    // itself.
    ASSERT_EQ(one->GetLinks().size(), 2u);
    EXPECT_EQ(one->GetLinks()[0]->GetName(), 2u);
    EXPECT_EQ(one->GetLinks()[1]->GetName(), 1u);
    EXPECT_TRUE(graph.GetWayPointFromName(2)->GetLinks().empty());
}

TEST_F(Waypoints, QueryAndWaypointBoxesBothCountTowardTheReach)
{
    // The cases stand on both sides of the edge: found at 42.4 tiles but not at 42.6, and at
    // height 3 but not at 3.5. Without use3d the height no longer matters.
    const struct
    {
        const char* name;
        EVec3 at;
        bool use3d;
        bool found;
    } kCases[] = {
        {"42.4 tiles along x", {42.4f, 0, 0}, true, true},  {"42.4 tiles along y", {0, -42.4f, 0}, true, true},
        {"42.6 tiles along x", {42.6f, 0, 0}, true, false}, {"3 higher", {0, 0, 3.0f}, true, true},
        {"3.5 higher", {0, 0, 3.5f}, true, false},          {"3.5 higher, plane only", {0, 0, 3.5f}, false, true},
    };
    for (const auto& c : kCases)
    {
        WaypointsDesc desc;
        desc.records = {Point(1, c.at.x, c.at.y, c.at.z, 0)};
        const auto graph = Graph(desc);
        const WayPoint* found = graph->GetClosestWayPoint(EVec3(0, 0, 0), c.use3d, WayPoint::kStreet,
                                                          WorldSpacePartition::kRTREE_QUERY_SQUARE_LENGTH, nullptr, 25);
        EXPECT_EQ(found != nullptr, c.found) << c.name;
    }
}

TEST_F(Waypoints, ClosestChoiceWeighsHeightAndExclusion)
{
    const EVec3 asker(10, 10, 0);
    {
        // 1 away and 1 higher scores 1 + 1 + 5 = 7; 2.5 away level scores 6.25.
        WaypointsDesc desc;
        // By plane distance alone waypoint 1 would win with 1 against 6.25, so choosing 2 shows
        // that height counts.
        desc.records = {Point(1, 11, 10, 1, 0), Point(2, 10, 12.5f, 0, 0)};
        const auto graph = Graph(desc);
        EXPECT_EQ(graph->GetClosestWayPoint(asker, true, WayPoint::kStreet, 70, nullptr, 25)->GetName(), 2u);
    }
    {
        // An excluded waypoint at the asker (4096) loses to a free one 60
        // tiles away (3600); the list is empty after every choice.
        WaypointsDesc desc;
        // Beyond 64 tiles the free waypoint would score more than 64 * 64 = 4096 and lose, so
        // exclusion is a penalty and not a ban.
        desc.records = {Point(1, 10, 10, 0, 0), Point(2, 70, 10, 0, 0)};
        const auto graph = Graph(desc);
        std::vector<WayPoint*> list = {graph->GetWayPointFromName(1), graph->GetWayPointFromName(2)};
        WayPoint::AddToWaypointExclusionList(list[0]);
        EXPECT_EQ(GetClosestWayPointFromList(list, asker, WayPoint::kStreet, nullptr), list[1]);
        EXPECT_TRUE(WayPoint::GetWaypointExclusionList().empty());
        // The same call now takes waypoint 1, because an exclusion lasts for one choice.
        EXPECT_EQ(GetClosestWayPointFromList(list, asker, WayPoint::kStreet, nullptr), list[0]);
        // Empty even when nothing matches.
        WayPoint::AddToWaypointExclusionList(list[0]);
        EXPECT_EQ(GetClosestWayPointFromList(list, asker, WayPoint::kEntrance, nullptr), nullptr);
        EXPECT_TRUE(WayPoint::GetWaypointExclusionList().empty());
        // Of two equally near, the earlier in the list.
        std::vector<WayPoint*> tie = {list[1], graph->GetWayPointFromName(1)};
        // From (40, 10) both are 30 tiles away and score 900. The list is turned round here, so
        // its order decides and not the waypoint names.
        EXPECT_EQ(GetClosestWayPointFromList(tie, EVec3(40, 10, 0), WayPoint::kStreet, nullptr), list[1]);
    }
}

TEST_F(Waypoints, ClosestChoiceKeepsToTheKindsAndTheLot)
{
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0, 0, 10, 10));
    SetTownLayout(&layout);
    WaypointsDesc desc;
    // Waypoints 1 and 2 share kind 0x04, but only 1 lies inside the lot, which ends at x = 10.
    // Waypoint 3 is the one with kind 0x02.
    desc.records = {Point(1, 1, 1, 0, 3), Point(2, 12, 1, 0, 3), Point(3, 1, 2, 0, 0)};
    const auto graph = Graph(desc);
    // Waypoint 2 is 1 tile from the asker and waypoint 1 is 10 away, so 1 can win only when the
    // lot is given as a filter.
    EXPECT_EQ(graph->GetClosestWayPoint(EVec3(11, 1, 0), true, 0x04, 70, nullptr, 25)->GetName(), 2u);
    EXPECT_EQ(graph->GetClosestWayPoint(EVec3(11, 1, 0), true, 0x04, 70, layout.GetLogicalLotFromID(1), 25)->GetName(),
              1u);
    EXPECT_EQ(graph->GetClosestWayPoint(EVec3(11, 1, 0), true, 0x02, 70, nullptr, 25)->GetName(), 3u);
    EXPECT_EQ(graph->GetClosestWayPoint(EVec3(11, 1, 0), true, 0x10, 70, nullptr, 25), nullptr);
}

TEST_F(Waypoints, RandomChoiceKeepsOutsideTheInnerDistance)
{
    WaypointsDesc desc;
    desc.records = {Point(1, 1, 0, 0, 0), Point(2, 5, 0, 0, 0), Point(3, 8, 0, 0, 0), Point(4, 9, 0, 0, 1)};
    const auto graph = Graph(desc);
    // A fixed seed gives the same twenty picks on each run.
    SeedRand(3);
    for (int i = 0; i < 20; ++i)
    {
        // The inner distance of 4 rules out waypoint 1 at distance 1, and waypoint 4 is no street.
        // Either of the other two is accepted; the test does not ask that both turn up.
        const WayPoint* picked = graph->GetRandomWayPoint(EVec3(0, 0, 0), true, WayPoint::kStreet, 4, 10, nullptr, 25);
        ASSERT_NE(picked, nullptr);
        EXPECT_TRUE(picked->GetName() == 2 || picked->GetName() == 3) << picked->GetName();
    }
    // With an inner distance of 9 no street is left, as the farthest stands at 8.
    EXPECT_EQ(graph->GetRandomWayPoint(EVec3(0, 0, 0), true, WayPoint::kStreet, 9, 10, nullptr, 25), nullptr);
}

TEST_F(Waypoints, StreetLocationStandsBesideTheStreetOnTheAskersSide)
{
    WaypointsDesc desc;
    desc.records = {Point(1, 0, 0, 0, 0, {2}), Point(2, 10, 0, 0, 0)};
    const auto graph = Graph(desc);
    // The asker's nearest point on the street is (5, 0), and the location lies 3.5 tiles from it
    // towards the asker. The direction follows the street and turns round with the asker's side.
    const struct
    {
        EVec3 asker;
        EVec3 location;
        EVec3 direction;
    } kCases[] = {
        {{5, 5, 0}, {5, 3.5f, 0}, {1, 0, 0}},
        {{5, -5, 0}, {5, -3.5f, 0}, {-1, 0, 0}},
    };
    for (const auto& c : kCases)
    {
        EVec3 location;
        EVec3 direction;
        ASSERT_TRUE(graph->GetClosestLocationOnStreet(c.asker, location, direction));
        EXPECT_NEAR(location.x, c.location.x, 1e-5f);
        EXPECT_NEAR(location.y, c.location.y, 1e-5f);
        EXPECT_NEAR(location.z, c.location.z, 1e-5f);
        EXPECT_EQ(direction, c.direction);
    }
}

TEST_F(Waypoints, StreetLocationWithoutLinksOrStreets)
{
    WaypointsDesc desc;
    desc.records = {Point(1, 0, 0, 0, 0), Point(2, 30, 30, 0, 3)};
    const auto graph = Graph(desc);
    EVec3 location;
    EVec3 direction;
    // A street waypoint without links is the location itself.
    ASSERT_TRUE(graph->GetClosestLocationOnStreet(EVec3(3, 3, 0), location, direction));
    EXPECT_EQ(location, EVec3(0, 0, 0));
    // Without a link there is no street line to take a direction from, so the result is the x
    // axis.
    EXPECT_EQ(direction, EVec3(1, 0, 0));
    // No street within the wide square: none.
    EXPECT_FALSE(graph->GetClosestLocationOnStreet(EVec3(400, 400, 0), location, direction));
    EVec3 foot;
    // Both ends of this line are the same point, so it has no direction to measure along.
    EXPECT_FALSE(GetClosestPointOnLine(EVec3(1, 1, 0), EVec3(1, 1, 0), EVec3(2, 2, 0), foot));
    // The foot of (11, 2) would be (11, 0), past the line's end at x = 10. It is refused, not
    // moved back to the end.
    EXPECT_FALSE(GetClosestPointOnLine(EVec3(0, 0, 0), EVec3(10, 0, 0), EVec3(11, 2, 0), foot));
}

TEST_F(Waypoints, EntrancesGoToTheLotUnderThemOrTheNearest)
{
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 10, 10, 20, 20));
    layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 40, 10, 50, 20));
    SetTownLayout(&layout);
    WaypointsDesc desc;
    // Waypoint 3 lies in no lot and goes to lot 2, whose corner (40, 10) is nearer than lot 1's at
    // (20, 10). Waypoint 4 has kind 0x04 and is no entrance, so no lot lists it.
    desc.records = {Point(1, 15, 10, 0, 1), Point(2, 45, 10, 0, 8), Point(3, 38, 9, 0, 1), Point(4, 15, 9, 0, 3)};
    const auto graph = Graph(desc);
    graph->RegisterEntrancePoints();
    const LotWaypointList& one = layout.GetLogicalLotFromID(1)->GetLotWaypointList();
    const LotWaypointList& two = layout.GetLogicalLotFromID(2)->GetLotWaypointList();
    ASSERT_EQ(one.GetEntrances().size(), 1u);
    // Lot 1 has no entrance with bit 0x80, so its plain one serves as the main one. In lot 2 the
    // waypoint with 0x81 is chosen.
    EXPECT_EQ(one.GetMainEntrancePoint()->GetName(), 1u);
    ASSERT_EQ(two.GetEntrances().size(), 2u);
    EXPECT_EQ(two.GetMainEntrancePoint()->GetName(), 2u);
    EXPECT_EQ(two.GetClosestEntrancePoint(EVec3(30, 9, 0))->GetName(), 3u);
    // Registering again lists nothing twice.
    graph->RegisterEntrancePoints();
    EXPECT_EQ(two.GetEntrances().size(), 2u);
    LotWaypointList none;
    EXPECT_FALSE(none.HasEntrancePoints());
    EXPECT_EQ(none.GetMainEntrancePoint(), nullptr);
}

TEST_F(Waypoints, LotsForgetTheEntrancesOfAGraphThatGoes)
{
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 10, 10, 20, 20));
    SetTownLayout(&layout);
    WaypointsDesc desc;
    desc.records = {Point(1, 15, 10, 0, 8)};
    auto graph = Graph(desc);
    graph->RegisterEntrancePoints();
    const LotWaypointList& list = layout.GetLogicalLotFromID(1)->GetLotWaypointList();
    ASSERT_TRUE(list.HasEntrancePoints());
    // Another graph going leaves them be.
    Graph(desc).reset();
    EXPECT_TRUE(list.HasEntrancePoints());
    // The lot's list points at waypoints of this graph and would dangle if they stayed listed. The
    // graph dropped just before had a waypoint of the same name, so removal must go by the
    // waypoint itself and not by its name.
    graph.reset();
    EXPECT_FALSE(list.HasEntrancePoints());
    EXPECT_EQ(list.GetMainEntrancePoint(), nullptr);
}

TEST_F(Waypoints, DebugDrawRecordsEntrancesNodesAndLinks)
{
    DebugPrimitives recorder;
    SetDebugPrimitives(&recorder);
    WaypointsDesc desc;
    desc.records = {Point(1, 1, 2, 3, 1, {2}), Point(2, 5, 6, 0, 0)};
    const auto graph = Graph(desc);
    graph->DebugDraw(nullptr, false, true, 0.5f);
    const auto& shapes = recorder.GetRecorded();
    // Shapes come waypoint by waypoint: the entrance's sphere, its link, then the cube of the
    // plain waypoint.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].shape, DebugPrimitives::Shape::kSphere);
    // Drawing swaps x and y and adds the 0.5 passed in to the height, so (1, 2, 3) is drawn at (2,
    // 1, 3.5).
    EXPECT_EQ(shapes[0].sphere.centre, EVec3(2, 1, 3.5f));
    EXPECT_FLOAT_EQ(shapes[0].sphere.radius, 0.2f);
    EXPECT_EQ(shapes[0].segments, 16);
    EXPECT_EQ(shapes[0].colour, EVec4(1, 1, 1, 1));
    EXPECT_EQ(shapes[1].shape, DebugPrimitives::Shape::kLineStrips);
    EXPECT_EQ(shapes[1].points, (std::vector<EVec3>{{2, 1, 3.5f}, {6, 5, 0.5f}}));
    EXPECT_EQ(shapes[2].shape, DebugPrimitives::Shape::kCube);
    // The cube reaches 0.2 each way from its centre (6, 5, 0.5).
    EXPECT_NEAR(shapes[2].box.min.x, 5.8f, 1e-5f);
    EXPECT_NEAR(shapes[2].box.min.y, 4.8f, 1e-5f);
    EXPECT_NEAR(shapes[2].box.max.z, 0.7f, 1e-5f);
    recorder.Clear();
    graph->DebugDraw(nullptr, true, false, 0.0f);
    EXPECT_EQ(recorder.GetRecorded().size(), 1u);
    // The fixture does not reset this pointer, and the recorder is a local of this test.
    SetDebugPrimitives(nullptr);
}

} // namespace
