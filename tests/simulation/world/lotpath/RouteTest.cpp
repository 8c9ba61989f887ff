/*
 * Checks how routes are made on a small lot: how the tiles round a target are judged, scored and
 * thinned into goals, where a route starts, what it ignores and how it finds a path. The fixture
 * installs a registry, a grid and services as globals; a test then builds its lot from wall
 * statements and sets walkers, lamps, chairs and doors on it. A route gets its goals from
 * BuildGoalList and is read back goal by goal; FindPath has to come after that, as it fails
 * without goals. Points are in sixteenths of a tile, and wall statements use lot coordinates, one
 * tile less than world coordinates.
 */
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/world/LotFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The numbers are written out again as guids in kKinds, so the two have to change together. The
// door's entry 9010, with subIndex -1, has no name here because no test constructs it.
enum Guid : unsigned int
{
    kWalker = 9001,
    kLamp = 9002,
    kChair = 9003,
    kDoorLead = 9011,
    kDoorPart = 9012,
};
constexpr short kLotId = 3;

// The lamp has no function table, so it has no trees to run; the ShouldIgnore cases rest on that.
// Slots and tables are tied to a definition by their ids.
const char* kKinds = R"(,
    {"name": "walker", "definitions": [{"id": 1, "guid": 9001, "type": 2}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9002}]},
    {"name": "chair", "definitions": [{"id": 1, "guid": 9003, "slotResource": 5, "fields": {"148": 69}}],
     "slots": [{"id": 5, "slots": [{"type": "object"}]}],
     "functionTables": [{"id": 1, "trees": {"26": 4096}}]},
    {"name": "door", "definitions": [
        {"id": 1, "guid": 9010, "type": 8, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 9011, "type": 8, "group": 21, "subIndex": [0, 0], "style": 3, "height": 2},
        {"id": 3, "guid": 9012, "type": 8, "group": 21, "subIndex": [1, 0], "style": 3, "height": 2}],
     "functionTables": [{"id": 2, "trees": {"15": 4096}}, {"id": 3, "trees": {"15": 4096}}]})";

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
};

// Has to give the same size as Services above: one world of 32 x 32 tiles seen through two
// interfaces.
class Grid : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 32; }
    int GetWorldRows() override { return 32; }
};

// A person as routes see it: person data, and a count of the times a new
// route made it forget what it walked through.
class Walker : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsPerson() const override { return true; }
    // The bound is the size of data: a read outside 0..39 gives 0 and a write there is dropped, so
    // routes may ask for any index.
    short GetPersonData(int index) const override { return index >= 0 && index < 40 ? data[index] : 0; }
    void SetPersonData(int index, short value) override
    {
        if (index >= 0 && index < 40)
            data[index] = value;
    }
    // Only counts; the base version is not called.
    void ClearIgnoringObject() override { ++forgotten; }

    short data[40] = {};
    int forgotten = 0;
};

// Tells what the owner looked like while the goals were made.
class Probe : public LotRoute
{
public:
    using LotRoute::LotRoute;
    void ConstructGoals() override
    {
        // Read before the goals are made, because the field is 0 again by the time BuildGoalList
        // returns. A value still at -1 would mean that ConstructGoals never ran.
        footprintSeen = mOwner->GetPersonData(kPersonDataGoalFootprint);
        XRoute::ConstructGoals();
    }
    short footprintSeen = -1;
};

using lottest::Centre;
using lottest::Stand;

// dx and dy are sixteenths of a tile, so 16 is one tile; negative dy is north.
FTilePt Offset(const FTilePt& from, int dx, int dy)
{
    return FTilePt{from.x + dx, from.y + dy};
}

// A slot that lets a person stand in the given directions, with distances in
// sixteenths.
RoutingSlot StandingSlot(std::initializer_list<int> directions, int minimum, int maximum, int optimal)
{
    RoutingSlot slot;
    // Directions count eighths of a turn from 0 at -y: 2 is +x, 4 is +y and 6 is -x. They are
    // relative to the target's facing, not to the world.
    for (int d : directions)
        slot.AllowDirection(d);
    slot.SetDistances(minimum, maximum, optimal);
    slot.SetResolution(16);
    // This multiplier makes it a slot for standing. The seat test sets kVerticalMiddle instead and
    // gets chairs only.
    slot.SetMultiplier(RoutingSlot::kVerticalLow, 1);
    return slot;
}

// A 30 x 30 lot on world tiles 1..30 of a 32 x 32 world, written in the lot
// language with its origin at world tile (1, 1); a registry over walkers,
// lamps, chairs and doors.
class Routes : public testing::Test
{
protected:
    // The members are already built when this body runs, so the catalogue and the grid exist
    // before the registry starts. No lot exists yet: each test calls BuildLot before it adds
    // objects.
    Routes()
    {
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
    }
    // Runs while the members still live, so the globals are cleared before what they point to is
    // destroyed. Objects go first, while the registry, world and services are still installed.
    ~Routes() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        // These two are statics that outlive the fixture; a placement that failed in one test
        // would otherwise still show in the next.
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
    }

    void BuildLot(const std::string& statements = "", bool detectRooms = false)
    {
        // A statement "wall 1 x0 y0 x1 y1" names corners in lot coordinates. With the lot's origin
        // at world tile (1, 1), "wall 1 19 19 22 19" runs along the -y edge of world row 20, over
        // columns 20 to 22.
        lottest::BuildLot(layout, kLotId, statements, detectRooms);
    }

    cXObject* Add(unsigned int guid, int x, int y, short facing = 0)
    {
        return lottest::Add(registry, catalog.Guid(guid), x, y, facing);
    }
    Walker* AddWalker(int x, int y)
    {
        // Made with new rather than through Add, since the tests need their own subclass. The
        // registry is handed the pointer, and no test deletes it.
        auto* walker = new Walker(catalog.Guid(kWalker));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_NE(registry.AddObject(walker, 0), 0);
        lottest::Settle(walker, x, y);
        return walker;
    }
    // A door's lead part on the tile, its other part east of it; people
    // pass through it.
    cXPortal* AddDoor(int x, int y)
    {
        auto* lead = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorLead), nullptr));
        // The second part is given the lead, so the lead has to be constructed first.
        auto* part = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorPart), lead));
        int i = 0;
        for (cXPortal* p : {lead, part})
        {
            EXPECT_NE(registry.AddObject(p, 0), 0);
            p->Initialize();
            p->SetData(kFieldFlags, cXObject::kFlagPeopleMayPass);
            p->SetLocation(Centre(x + i, y));
            p->SetLevel(1);
            ++i;
        }
        // Comes after the loop, when both parts have their location and level.
        lead->AssignOffsets();
        return lead;
    }

    // Copies the goals' points in goal order, so that a whole list can be compared at once, order
    // included.
    static std::vector<FTilePt> Points(const XRoute& route)
    {
        std::vector<FTilePt> points;
        for (int n = 0; n < route.CountGoals(); ++n)
            points.push_back(route.GetNthGoal(n)->point);
        return points;
    }

    // The order of these members matters: the installer takes the address of grid, so grid is
    // built before it and destroyed after it.
    Services services;
    Grid grid;
    lottest::GridInstaller installer{&grid};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    LotsLayout layout;
};

TEST(RouteHelpers, TransformToWorldCoordsTurnsTheSlotFrame)
{
    struct Case
    {
        const char* name;
        float x, y;
        int direction;
        FTilePt expected;
    };
    // Facing +x turns (x, y) into (-y, x), so (0, -16) becomes (16, 0). On the diagonal 16 becomes
    // 11.3 on both axes, giving 111. In the last case 100 - 0.5 = 99.5 is cut to 99; cutting the
    // offset before adding it would give 100.
    const Case cases[] = {
        {"facing -y keeps the offset", 16.0f, -16.0f, 0, {116, 84}},
        {"facing +x turns +x to +y", 16.0f, 0.0f, 2, {100, 116}},
        {"facing +x turns -y to +x", 0.0f, -16.0f, 2, {116, 100}},
        {"facing +x truncates the x it moves", 16.9f, 0.0f, 2, {100, 116}},
        {"facing +y mirrors both", 16.0f, -16.0f, 4, {84, 116}},
        {"facing -x turns +x to -y", 16.0f, 0.0f, 6, {100, 84}},
        {"a diagonal turns an eighth", 16.0f, 0.0f, 1, {111, 111}},
        {"the sum is truncated towards zero", 0.5f, -0.5f, 0, {100, 99}},
    };
    const FTilePt origin{100, 100};
    for (const Case& c : cases)
    {
        FTilePt out;
        TransformToWorldCoords(&origin, c.x, c.y, c.direction, &out);
        EXPECT_EQ(out, c.expected) << c.name << ": (" << out.x << ", " << out.y << ")";
    }
}

// Running to 15 shows that directions wrap: 9 steps like 1. A diagonal step moves the full
// distance on both axes, (3, -3) for direction 1, unlike the true eighth turn of
// TransformToWorldCoords.
TEST(RouteHelpers, OffsetCoordsInDirectionStepsAlongTheCompass)
{
    const int expected[8][2] = {{0, -3}, {3, -3}, {3, 0}, {3, 3}, {0, 3}, {-3, 3}, {-3, 0}, {-3, -3}};
    for (int direction = 0; direction < 16; ++direction)
    {
        int x = 0;
        int y = 0;
        OffsetCoordsInDirection(direction, x, y, 3);
        EXPECT_EQ(x, expected[direction & 7][0]) << direction;
        EXPECT_EQ(y, expected[direction & 7][1]) << direction;
    }
}

TEST(RouteHelpers, BlockersGiveTheFirstResultThatHolds)
{
    struct Case
    {
        const char* name;
        bool seatOnly;
        std::vector<int> verdicts;
        bool seatOccupied;
        int expected;
    };
    // The order of the tiles does not matter, only the rank of what was met: {3, 1} gives the
    // object's 8 although the wall came first. A blocker also outranks the seats-only answer, so
    // {3} with seatOnly gives 11 and not 10.
    const Case cases[] = {
        {"nothing", false, {5, 5}, false, 0},
        {"unusable tiles alone say nothing", false, {0}, false, 0},
        {"a taken seat before a person", false, {4}, true, 9},
        {"a person before an object", false, {1, 4}, false, 13},
        {"an object before a wall", false, {3, 1}, false, 8},
        {"another room", false, {2}, false, 11},
        {"a wall", false, {3}, false, 11},
        {"seats only, none found", true, {5}, false, 10},
        {"a wall before seats only", true, {3}, false, 11},
    };
    for (const Case& c : cases)
    {
        RouteBlockers blockers(c.seatOnly);
        for (int verdict : c.verdicts)
            blockers.ProcessTile(verdict);
        // Set after all tiles are processed and still decisive, since the result is worked out
        // only when it is asked for.
        blockers.seatOccupied = c.seatOccupied;
        EXPECT_EQ(blockers.ComputeRouteResult(), c.expected) << c.name;
    }
}

TEST_F(Routes, EvalTileForGoalJudgesEachTile)
{
    // A closed 3 x 3 room on world tiles 20..22 by 20..22.
    BuildLot("wall 1 19 19 22 19\nwall 1 19 22 22 22\nwall 1 19 19 19 22\nwall 1 22 19 22 22\n", true);
    // Without a detected room, number 0, the case for another room would prove nothing.
    ASSERT_NE(GetFixedWorld()->GetRoom(CTilePt(21, 21, 1)), 0);
    Walker* owner = AddWalker(5, 5);
    cXObject* lamp = Add(kLamp, 8, 5);
    Walker* other = AddWalker(10, 5);
    struct Case
    {
        const char* name;
        FTilePt point;
        int direction;
        int expected;
        short blocker;
    };
    // Row 19 lies just north of the room, whose wall stands at y = 320. A direction of 0 puts the
    // goal north of its target, so the way to the target crosses that wall; -1 leaves the check
    // out. Centre(21, 19) is at y = 312, 8 clear of the wall, while 20 * 16 - 1 = 319 is so close
    // that the owner would overlap it.
    const Case cases[] = {
        {"out of the world", Centre(31, 5), -1, XRoute::kTileUnusable, 0},
        {"another room", Centre(21, 21), -1, XRoute::kTileOtherRoom, 0},
        {"a wall between the tile and the target", Centre(21, 19), 0, XRoute::kTileWallInWay, 0},
        {"a wall beside the tile does not count without a direction", Centre(21, 19), -1, XRoute::kTileFree, 0},
        {"a wall the owner would stand across", FTilePt{21 * 16 + 8, 20 * 16 - 1}, -1, XRoute::kTileWallInWay, 0},
        {"an object", Centre(8, 5), -1, XRoute::kTileObjectInWay, lamp->GetID()},
        {"a person", Centre(10, 5), -1, XRoute::kTilePersonInWay, other->GetID()},
        {"free", Centre(12, 12), 3, XRoute::kTileFree, 0},
    };
    for (const Case& c : cases)
    {
        // A new route for each case, so that a blocking object found for one tile is not reported
        // for the next.
        LotRoute route(owner, nullptr, nullptr, false);
        FTilePt point = c.point;
        EXPECT_EQ(route.EvalTileForGoal(point, c.direction), c.expected) << c.name;
        EXPECT_EQ(route.GetBlockingObjectID(), c.blocker) << c.name;
    }
}

TEST_F(Routes, ASlotOnOneSideGivesItsGoalsOnThatSideOnly)
{
    BuildLot();
    struct Case
    {
        const char* name;
        int x, y;
        short targetFacing;
        // Offsets from the target in the order the rings give them.
        std::vector<std::pair<int, int>> offsets;
    };
    // Between 16 and 32 the corners (-16, -16) and (16, -16) pass at 22.6 and (0, -32) at exactly
    // 32, while (16, -32) is out at 35.8. For the target facing +x the same four cells are turned
    // a quarter, in the same order.
    const Case cases[] = {
        {"target facing -y", 15, 15, 0, {{-16, -16}, {0, -16}, {16, -16}, {0, -32}}},
        {"target facing +x", 22, 22, 2, {{16, -16}, {16, 0}, {16, 16}, {32, 0}}},
    };
    Walker* owner = AddWalker(4, 4);
    // Any value but 0 would do; it lets the probe tell the lent footprint from an empty field.
    owner->data[XRoute::kPersonDataFootprint] = 0x0101;
    int routes = 0;
    for (const Case& c : cases)
    {
        // Set again for each case, so a facing changed while goals are made and not put back would
        // be noticed.
        owner->SetData(kFieldDirection, 5);
        cXObject* target = Add(kLamp, c.x, c.y, c.targetFacing);
        const RoutingSlot slot = StandingSlot({0}, 16, 32, 24);
        Probe route(owner, target, &slot, false);
        route.BuildGoalList();

        ASSERT_EQ(route.CountGoals(), static_cast<int>(c.offsets.size())) << c.name;
        const FTilePt at = target->GetLocation();
        for (int n = 0; n < route.CountGoals(); ++n)
        {
            const RouteGoal* goal = route.GetNthGoal(n);
            EXPECT_EQ(goal->point, Offset(at, c.offsets[n].first, c.offsets[n].second)) << c.name << " goal " << n;
            // The bit is 1 for both targets, though their sides lie in different world directions,
            // so it is counted from the target's facing.
            EXPECT_EQ(goal->facingBits, 1) << c.name;
            EXPECT_EQ(goal->seatObjectID, 0) << c.name;
        }
        // 100, less 3 points a tile from 24 sixteenths, 10 for standing, 25
        // away from walls.
        EXPECT_EQ(route.GetNthGoal(0)->priority, 135) << c.name;
        // This goal is 16 from the target, 8 short of the optimal 24: half a tile, worth 1.5
        // points, which leaves 134. The corner at 22.6 loses about a quarter of a point and stays
        // at 135.
        EXPECT_EQ(route.GetNthGoal(1)->priority, 134) << c.name;
        EXPECT_EQ(route.GetMaxGoalPriority(), 135) << c.name;
        EXPECT_EQ(route.GetRouteResult(), XRoute::kResultNone) << c.name;
        EXPECT_EQ(route.footprintSeen, 0x0101) << c.name << ": the footprint is lent while goals are made";
        EXPECT_EQ(owner->data[XRoute::kPersonDataGoalFootprint], 0) << c.name;
        EXPECT_EQ(owner->GetData(kFieldDirection), 5) << c.name << ": the owner's facing comes back";
        // One more for each route built. The increment may stand inside the macro, since gtest
        // evaluates each argument once.
        EXPECT_EQ(owner->forgotten, ++routes) << c.name;
    }

    // Standing on a goal already is worth 20 more.
    cXObject* target = Add(kLamp, 8, 8);
    // The tile north of the target is the goal at offset (0, -16), second in ring order. The owner
    // does not block its own goal, and the other goals keep their score.
    Stand(owner, 8, 7);
    const RoutingSlot slot = StandingSlot({0}, 16, 32, 24);
    LotRoute route(owner, target, &slot, false);
    route.BuildGoalList();
    ASSERT_EQ(route.CountGoals(), 4);
    EXPECT_EQ(route.GetNthGoal(1)->point, Centre(8, 7));
    EXPECT_EQ(route.GetNthGoal(1)->priority, 134 + 20);
    EXPECT_EQ(route.GetNthGoal(0)->priority, 135);
}

TEST_F(Routes, SeatSlotsFindChairsFacingTheTarget)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    cXObject* target = Add(kLamp, 15, 15);
    // Not made with StandingSlot, as that would allow standing too, and then the empty case below
    // would find goals.
    RoutingSlot slot;
    slot.AllowDirection(0);
    slot.SetDistances(16, 32, 24);
    slot.SetMultiplier(RoutingSlot::kVerticalMiddle, 1);

    {
        LotRoute route(owner, target, &slot, false);
        route.BuildGoalList();
        EXPECT_EQ(route.CountGoals(), 0);
        EXPECT_EQ(route.GetRouteResult(), XRoute::kResultNoSeat) << "seats only, and none";
    }

    // Two tiles north of the target, facing it.
    cXObject* chair = Add(kChair, 15, 13, 4);
    ASSERT_TRUE(chair->IsChair());
    {
        LotRoute route(owner, target, &slot, false);
        route.BuildGoalList();
        const FTilePt at = target->GetLocation();
        ASSERT_EQ(route.CountGoals(), 3);
        // One goal for each side the chair can be entered from: its front first, then its
        // direction 2, which is west for a chair facing south, then its direction 6. The side
        // tiles are 35.8 from the target, past the maximum of 32, so it is the chair that has to
        // lie within the distances.
        const std::vector<FTilePt> expected = {Offset(at, 0, -16), Offset(at, -16, -32), Offset(at, 16, -32)};
        EXPECT_EQ(Points(route), expected);
        // Bits for directions 0, 2 and 6, counted from the chair's facing.
        const short facings[] = {0x01, 0x04, 0x40};
        for (int n = 0; n < 3; ++n)
        {
            EXPECT_EQ(route.GetNthGoal(n)->seatObjectID, chair->GetID());
            EXPECT_EQ(route.GetNthGoal(n)->facingBits, facings[n]) << n;
            // All three share one score: the chair is 32 from the target, 8 past the optimal,
            // which costs 1.5 points of 135.
            EXPECT_EQ(route.GetNthGoal(n)->priority, 134) << n;
        }
        EXPECT_FALSE(route.IsPersonSittingOnChairGoal(owner));
    }

    // Someone else sits there.
    Walker* sitter = AddWalker(20, 20);
    PlacementSpec seat(chair->GetLocation(), 1, chair, 0);
    sitter->Place(&seat);
    ASSERT_EQ(chair->GetContainedObject(0), sitter);
    {
        LotRoute route(owner, target, &slot, false);
        route.BuildGoalList();
        EXPECT_EQ(route.CountGoals(), 0);
        // A taken seat gives its own result, not the kResultNoSeat of the empty lot, and the
        // blocker named is the sitter rather than the chair.
        EXPECT_EQ(route.GetRouteResult(), XRoute::kResultSeatTaken);
        EXPECT_EQ(route.GetBlockingObjectID(), sitter->GetID());
        EXPECT_FALSE(route.IsPersonSittingOnChairGoal(sitter)) << "no goals";
    }

    // The sitter asks for the same slot: its own chair counts.
    {
        // The same slot and chair as above; only the owner differs, which shows that the check is
        // on who sits there.
        LotRoute route(sitter, target, &slot, false);
        route.BuildGoalList();
        EXPECT_EQ(route.CountGoals(), 3);
        EXPECT_TRUE(route.IsPersonSittingOnChairGoal(sitter));
    }
}

TEST_F(Routes, ARingBehindAWallEndsTheSearchThatWay)
{
    // A wall along the -y edge of world row 14, from column 10 to 20: the
    // second ring north of the target stands behind it. And a wall along
    // the north side of tile (25, 25).
    BuildLot("wall 1 9 13 20 13\nwall 1 24 24 25 24\n");
    Walker* owner = AddWalker(4, 4);
    cXObject* target = Add(kLamp, 15, 15);
    const FTilePt at = target->GetLocation();

    const RoutingSlot north = StandingSlot({0}, 16, 48, 16);
    LotRoute blocked(owner, target, &north, false);
    blocked.BuildGoalList();
    const std::vector<FTilePt> nearRing = {Offset(at, -16, -16), Offset(at, 0, -16), Offset(at, 16, -16)};
    EXPECT_EQ(Points(blocked), nearRing) << "the wall ring and everything beyond it give nothing";

    // The other way round the target is open for all three rings.
    const RoutingSlot south = StandingSlot({4}, 16, 48, 16);
    LotRoute open(owner, target, &south, false);
    open.BuildGoalList();
    // Ring one gives 3 cells. Ring two gives 5, its corners (32, 32) being 45.3 away. Ring three
    // gives only (0, 48), since (16, 48) is already 50.6 and past 48.
    EXPECT_EQ(open.CountGoals(), 3 + 5 + 1);

    // A wall right against the target's north side stops that direction at
    // once.
    cXObject* walled = Add(kLamp, 25, 25);
    LotRoute against(owner, walled, &north, false);
    against.BuildGoalList();
    EXPECT_EQ(against.CountGoals(), 0);
    EXPECT_EQ(against.GetRouteResult(), XRoute::kResultRoomOrWallInWay);
}

TEST_F(Routes, AWallBesideTheTargetCostsTheDirectionsNextToItTheirBonus)
{
    // A wall along the east side of tile (25, 25).
    BuildLot("wall 1 25 24 25 25\n");
    Walker* owner = AddWalker(4, 4);
    cXObject* target = Add(kLamp, 25, 25);
    // Minimum, maximum and optimal are all 32, so each direction has at most one goal. On a
    // diagonal 32 becomes 22.6 on each axis, which is rounded to 23.
    const RoutingSlot slot = StandingSlot({1, 2, 7}, 32, 32, 32);
    LotRoute route(owner, target, &slot, false);
    route.BuildGoalList();

    const FTilePt at = target->GetLocation();
    ASSERT_EQ(route.CountGoals(), 2) << "none towards the wall";
    EXPECT_EQ(route.GetNthGoal(0)->point, Offset(at, 23, -23));
    // 100 and 10 for standing; the 25 for being away from walls is missing because direction 1
    // lies next to direction 2, where the wall is. Direction 7 is two steps off and keeps it.
    EXPECT_EQ(route.GetNthGoal(0)->priority, 110) << "beside the wall";
    EXPECT_EQ(route.GetNthGoal(0)->facingBits, 0x02);
    EXPECT_EQ(route.GetNthGoal(1)->point, Offset(at, -23, -23));
    EXPECT_EQ(route.GetNthGoal(1)->priority, 135) << "away from it";
}

TEST_F(Routes, SixtyCandidatesThinToFortySeven)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    cXObject* target = Add(kLamp, 15, 15);
    // Rings 2 to 4 tiles out give 15 cells a side within the distances.
    const RoutingSlot slot = StandingSlot({0, 2, 4, 6}, 32, 68, 32);
    LotRoute route(owner, target, &slot, false);
    route.BuildGoalList();

    // The candidates kept are spread over the whole list and not cut off at the end. The first
    // five are those where n * 47 / 60, cut to a whole number, takes a new value: 1 gives 0 again
    // and 5 gives 3 again, so both are dropped.
    ASSERT_EQ(route.CountGoals(), 47);
    const FTilePt at = target->GetLocation();
    // Candidates n = 0, 2, 3, 4, 6 of the north side, and the last of all.
    const std::vector<FTilePt> first = {Offset(at, -32, -32), Offset(at, 0, -32), Offset(at, 16, -32),
                                        Offset(at, 32, -32), Offset(at, -32, -48)};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(route.GetNthGoal(n)->point, first[static_cast<std::size_t>(n)]) << n;
    // The last cell of the north side is (16, -64); turned to the west side, the last to be tried,
    // it is (-64, -16).
    EXPECT_EQ(route.GetNthGoal(46)->point, Offset(at, -64, -16));
}

TEST_F(Routes, APersonInALargeRoomKeepsEightGoals)
{
    // A closed room of 16 x 16 tiles on world tiles 8..23.
    BuildLot("wall 1 7 7 23 7\nwall 1 7 23 23 23\nwall 1 7 7 7 23\nwall 1 23 7 23 23\n", true);
    const unsigned char room = GetFixedWorld()->GetRoom(CTilePt(15, 15, 1));
    ASSERT_NE(room, 0);
    const Room* inside = GetFixedWorld()->GetRoomFromPosition(Centre(15, 15), room);
    ASSERT_NE(inside, nullptr);
    // Guards the premise: the room has 256 tiles, and with a higher limit the owner would get the
    // usual number of goals.
    ASSERT_GT(inside->GetArea(), XRoute::kLargeRoomArea);

    Walker* owner = AddWalker(9, 9);
    cXObject* target = Add(kLamp, 15, 15);
    // The slot that gives 60 candidates on an open lot. Four tiles out from (15, 15) stays inside
    // the walls, so the 8 come from the limit and not from lack of space.
    const RoutingSlot slot = StandingSlot({0, 2, 4, 6}, 32, 68, 32);
    LotRoute route(owner, target, &slot, false);
    route.BuildGoalList();
    EXPECT_EQ(route.GetMaxGoals(), XRoute::kLargeRoomMaxGoals);
    EXPECT_EQ(route.CountGoals(), 8);
    EXPECT_EQ(route.GetDestinationRoom(), room);
}

TEST_F(Routes, OnTopSlotsStandOnTheTarget)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    cXPortal* door = AddDoor(10, 10);
    cXObject* lamp = Add(kLamp, 15, 15);
    RoutingSlot onTop;
    onTop.SetIsOnTopOfObject();

    LotRoute throughDoor(owner, door, &onTop, false);
    throughDoor.BuildGoalList();
    ASSERT_EQ(throughDoor.CountGoals(), 1);
    const RouteGoal* goal = throughDoor.GetNthGoal(0);
    EXPECT_EQ(goal->point, door->GetLocation());
    // The bare 100: no distance, standing or wall points are added, and no facing is asked for.
    EXPECT_EQ(goal->priority, 100);
    EXPECT_EQ(goal->portalObjectID, door->GetID());
    EXPECT_EQ(goal->seatObjectID, 0);
    EXPECT_EQ(goal->facingBits, 0);

    // A tile beside the lamp: the lamp is not a portal.
    onTop.x = 16.0f;
    LotRoute beside(owner, lamp, &onTop, false);
    beside.BuildGoalList();
    ASSERT_EQ(beside.CountGoals(), 1);
    EXPECT_EQ(beside.GetNthGoal(0)->point, Offset(lamp->GetLocation(), 16, 0));
    EXPECT_EQ(beside.GetNthGoal(0)->portalObjectID, 0);

    // On the lamp itself: it is in the way.
    onTop.x = 0.0f;
    LotRoute onLamp(owner, lamp, &onTop, false);
    onLamp.BuildGoalList();
    EXPECT_EQ(onLamp.CountGoals(), 0);
    EXPECT_EQ(onLamp.GetRouteResult(), XRoute::kResultObjectInWay);
    EXPECT_EQ(onLamp.GetBlockingObjectID(), lamp->GetID());
}

TEST_F(Routes, RandomScoringDrawsFromTheSimulatorAndShunsDoors)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    cXObject* target = Add(kLamp, 15, 15);
    // One cell: the tile north of the target.
    RoutingSlot slot = StandingSlot({0}, 16, 16, 16);
    slot.SetHasRandomScoring(true);

    // The generator is shared, so its seed is put back at the end.
    const unsigned int seed = GetSRandSeed();
    SetSRandSeed(77);
    LotRoute scored(owner, target, &slot, false);
    scored.BuildGoalList();
    ASSERT_EQ(scored.CountGoals(), 1);
    // Seeding again repeats the draw the route made. The sum comes out right only if the goal's
    // draw is the first one after seeding.
    SetSRandSeed(77);
    const int drawn = static_cast<int>(SRand(20)) - 10;
    EXPECT_EQ(scored.GetNthGoal(0)->priority, 100 + 10 + 25 + drawn);

    // A door on that tile lets people through, but a randomly scored slot
    // does not send them to stand in it.
    cXPortal* door = AddDoor(15, 14);
    Stand(door, 15, 14);
    // Without the door as obstacle on that tile, the plain slot's single goal would prove nothing
    // about passable doors.
    ASSERT_EQ(cXObject::GetObstacleAtLocation(Centre(15, 14), 1, true), door);
    LotRoute shunned(owner, target, &slot, false);
    shunned.BuildGoalList();
    EXPECT_EQ(shunned.CountGoals(), 0);
    slot.SetHasRandomScoring(false);
    LotRoute plain(owner, target, &slot, false);
    plain.BuildGoalList();
    EXPECT_EQ(plain.CountGoals(), 1);
    SetSRandSeed(seed);
}

TEST_F(Routes, ASeatedOwnerStartsFromTheChairExitNearestTheGoal)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    // Facing -y; sat on from -y, +x and -x (directions 0, 2 and 6).
    cXObject* chair = Add(kChair, 10, 10, 0);
    PlacementSpec seat(chair->GetLocation(), 1, chair, 0);
    owner->Place(&seat);
    owner->SetLocation(chair->GetLocation());
    ASSERT_EQ(owner->GetContainer(), chair);
    CTilePt east(14, 10, 1);

    LotRoute route(owner, &east, false);
    route.ChooseStartingPoint();
    // The exits are the tiles north, east and west of the chair. From (14, 10) they are 4.1, 3 and
    // 5 tiles away, so east comes first and north second.
    EXPECT_EQ(route.GetStartPt(), Centre(11, 10));
    // The flag is one bit for the exit's direction: 1 << 2 for east, and 1 << 0 for north below.
    EXPECT_EQ(route.GetExitDirFlag(), 0x04);

    // A lamp in the east exit: north is nearer the goal than west.
    Add(kLamp, 11, 10);
    LotRoute blocked(owner, &east, false);
    blocked.ChooseStartingPoint();
    EXPECT_EQ(blocked.GetStartPt(), Centre(10, 9));
    EXPECT_EQ(blocked.GetExitDirFlag(), 0x01);

    // Standing up, the start is where the owner stands.
    owner->HierSever();
    owner->SetLocation(Centre(6, 6));
    LotRoute standing(owner, &east, false);
    standing.ChooseStartingPoint();
    EXPECT_EQ(standing.GetStartPt(), Centre(6, 6));
    EXPECT_EQ(standing.GetExitDirFlag(), 0);
}

TEST_F(Routes, ShouldIgnoreKnowsWhatNeverBlocks)
{
    BuildLot();
    Walker* owner = AddWalker(10, 10);
    // Each object differs from its neighbours in one respect only, so a case that fails points at
    // a single rule.
    cXObject* passable = Add(kLamp, 12, 10);
    passable->SetData(kFieldFlags, cXObject::kFlagPeopleMayPass);
    cXObject* passableObstacle = Add(kLamp, 13, 10);
    passableObstacle->SetData(kFieldFlags, cXObject::kFlagPeopleMayPass);
    passableObstacle->SetData(XRoute::kFieldRouteObstacle, 1);
    cXObject* solid = Add(kLamp, 14, 10);
    cXObject* chair = Add(kChair, 15, 10);
    cXObject* held = Add(kLamp, 16, 10);
    PlacementSpec inChair(chair->GetLocation(), 1, chair, 0);
    held->Place(&inChair);
    Walker* near = AddWalker(12, 12);
    Walker* far = AddWalker(20, 10);

    struct Case
    {
        const char* name;
        cXObject* object;
        bool ignoreAllPeople;
        bool expected;
    };
    // The obstacle's tree would decide, but a lamp has none, so it blocks. The near person is 2.8
    // tiles from the owner and the far one 10, on either side of the limit.
    const Case cases[] = {
        {"people walk through it", passable, false, true},
        {"an obstacle people may pass asks its tree", passableObstacle, false, false},
        {"a solid object without a tree blocks", solid, false, false},
        {"a held object", held, false, true},
        {"a person within the wall height", near, false, false},
        {"a person farther than the wall height", far, false, true},
        {"people ignored", near, true, true},
    };
    for (const Case& c : cases)
    {
        LotRoute route(owner, nullptr, nullptr, false);
        route.SetIgnoreAllPeople(c.ignoreAllPeople);
        EXPECT_EQ(route.ShouldIgnore(c.object), c.expected) << c.name;
    }
}

TEST_F(Routes, RoutesAreMadeForTheirKindOfLeg)
{
    BuildLot();
    Walker* owner = AddWalker(4, 4);
    owner->data[XRoute::kPersonDataFootprint] = 0x0202;
    CTilePt tile(12, 7, 1);

    // The first argument chooses the kind: true gives a LotRoute, which keeps to rooms, false a
    // WorldRoute, which ignores them.
    std::shared_ptr<XRoute> lot = CreateRoute(true, owner, tile, false);
    ASSERT_TRUE(lot);
    EXPECT_NE(dynamic_cast<LotRoute*>(lot.get()), nullptr);
    EXPECT_TRUE(lot->IsLotRoute());
    EXPECT_FALSE(lot->IgnoreRooms());
    EXPECT_EQ(lot->GetDestLocation(), Centre(12, 7));
    EXPECT_EQ(lot->GetLastLocation(), Centre(4, 4));
    EXPECT_EQ(lot->GetFootprintMask(), 0x0202);
    EXPECT_EQ(lot->GetMaxGoals(), XRoute::kDefaultMaxGoals);
    EXPECT_TRUE(lot->GetValid());
    EXPECT_FALSE(lot->HasCurrentGoal());
    // -1 means that no goals were made yet, which differs from the 0 a used goal gets.
    EXPECT_EQ(lot->GetMaxGoalPriority(), -1);
    // Without a slot a route may end on any side.
    EXPECT_TRUE(lot->GetSlot().IsDirectionAllowed(0));
    EXPECT_TRUE(lot->GetSlot().IsDirectionAllowed(6));
    EXPECT_FALSE(lot->GetSlot().IsDirectionAllowed(1));

    std::shared_ptr<XRoute> leg = CreateRoute(false, owner, tile, false);
    ASSERT_TRUE(leg);
    EXPECT_NE(dynamic_cast<WorldRoute*>(leg.get()), nullptr);
    EXPECT_FALSE(leg->IsLotRoute());
    EXPECT_TRUE(leg->IgnoreRooms());
    TileList path;
    EXPECT_FALSE(leg->FindPath(path, 100, false)) << "no goals yet";
    leg->BuildGoalList();
    ASSERT_GT(leg->CountGoals(), 1);
    // A leftover point shows that FindPath replaces what is in the list. A world route's path is
    // just start and goal, with no search between them.
    path.push_back(Centre(1, 1));
    ASSERT_TRUE(leg->FindPath(path, 100, false));
    EXPECT_EQ(path, (TileList{Centre(4, 4), Centre(12, 7)}));
    EXPECT_EQ(leg->GetCurrentGoalIndex(), leg->CountGoals() - 1);

    // The goal reached drops out of later searches.
    const int reached = leg->GetCurrentGoalIndex();
    leg->ClearCurrentGoal();
    EXPECT_FALSE(leg->HasCurrentGoal());
    EXPECT_EQ(leg->GetNthGoal(reached)->priority, 0);
    // Back to the value it had before there were goals, although the other goals are still in the
    // list.
    EXPECT_EQ(leg->GetMaxGoalPriority(), -1);

    // The routing manager's straight hop aims at the first goal, in tiles.
    cXObject* target = Add(kLamp, 15, 15);
    const RoutingSlot north = StandingSlot({0}, 16, 16, 16);
    EVec2 first;
    ASSERT_TRUE(GetRouteLegs().FirstGoal(owner, target, north, false, first));
    // The target's centre is (15.5, 15.5) in tiles and the goal one tile north of it. Halves are
    // exact in a float, so comparing for equality works.
    EXPECT_EQ(first, EVec2(15.5f, 14.5f));
    std::shared_ptr<XRoute> toSlot = GetRouteLegs().LotRoute(owner, target, north, true);
    ASSERT_NE(dynamic_cast<LotRoute*>(toSlot.get()), nullptr);
    EXPECT_EQ(toSlot->GetTargetObject(), target);
    EXPECT_TRUE(toSlot->GetSlot().GetAllowFailureTrees());

    // A slot keeps its own failure-tree flag only when asked to.
    RoutingSlot slot = StandingSlot({0}, 16, 32, 24);
    slot.SetAllowFailureTrees(true);
    // Leaving out the last argument keeps the slot's own flag; passing it, here as false,
    // overrides the slot.
    LotRoute withFlag(owner, nullptr, &slot);
    EXPECT_TRUE(withFlag.GetSlot().GetAllowFailureTrees());
    LotRoute overridden(owner, nullptr, &slot, false);
    EXPECT_FALSE(overridden.GetSlot().GetAllowFailureTrees());
}

float gRouteClock = 0.0f;
float RouteClock()
{
    // Each reading moves time on by a fixed step, so the search uses up its time after the same
    // number of readings on any machine.
    gRouteClock += 0.004f;
    return gRouteClock;
}

TEST_F(Routes, ALotRouteWalksRoundAWallToItsGoal)
{
    // A wall across the lot with a gap at its east end.
    BuildLot("wall 1 0 10 20 10\n", true);
    Walker* owner = AddWalker(4, 4);
    CTilePt tile(4, 16, 1);
    std::shared_ptr<XRoute> route = CreateRoute(true, owner, tile, false);
    route->BuildGoalList();
    ASSERT_GT(route->CountGoals(), 0);
    LotPathSearch::SetClock(&RouteClock);
    TileList path;
    bool found = route->FindPath(path, 5000, true);
    int calls = 1;
    while (!found && route->ShallContinueFindingPath())
    {
        found = route->ContinueFindingPath(path, true);
        ++calls;
    }
    // Taken out before the assertions below, which could leave the test early with the clock still
    // installed.
    LotPathSearch::SetClock(nullptr);
    ASSERT_TRUE(found);
    // Shows that the search really was interrupted and taken up again, not finished in one go.
    EXPECT_GT(calls, 1);
    ASSERT_TRUE(route->HasCurrentGoal());
    EXPECT_EQ(path.front(), route->GetStartPt());
    EXPECT_EQ(path.back(), route->GetCurrentGoal()->point);
    // The wall runs along world y = 11 tiles, x = 1 to 21; the path passes
    // it east of its end.
    bool crossed = false;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const int wallY = 16 * 11;
        if ((path[i - 1].y < wallY) != (path[i].y < wallY))
        {
            crossed = true;
            // Finds where the step meets the wall's line. A step from (330, 170) to (350, 182) has
            // t = 6 / 12, so it crosses at x = 340, past the wall's end at 336.
            const float t = static_cast<float>(wallY - path[i - 1].y) / static_cast<float>(path[i].y - path[i - 1].y);
            EXPECT_GE(static_cast<float>(path[i - 1].x) + t * static_cast<float>(path[i].x - path[i - 1].x), 16.0f * 21)
                << i;
        }
    }
    // Without a crossing the check in the loop would never have run.
    EXPECT_TRUE(crossed);
}

} // namespace
