/*
 * Sends a person through a two-lot town and checks the legs that RoutingManager hands back. The
 * fixture compiles kTown into waypoint bytes, builds the planner from them and installs fakes for
 * the selection and the level, which the tests steer through their fields. InitRoute settles
 * whether a route is ready or needs a search; ComputeRoute then fills the list of legs,
 * destination first, and is called again for as long as it answers kSearching. Row points stand 10
 * tiles apart, so sidewalk point 202 is at (20, 4), linked to lot 1's entrance 500, and 205 is at
 * (50, 4), linked to lot 2's entrance 501.
 */
#include "simulation/world/traffic/RoutingManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

// Two lots north of a street, each entered from the sidewalk by its main
// entrance on its front edge.
const char* const kTown = "row 100 0 0 70 0 0 8 street\n"
                          "row 200 0 4 70 4 0 8 sidewalk\n"
                          "point 500 20 8 0 main\n"
                          "point 501 50 8 0 main\n"
                          "link 202 500\n"
                          "link 205 501\n";

// The selection starts as null, nobody selected, so a straight hop stays ruled out until a test
// names the walker here.
class Selection : public ObjectWorldServices
{
public:
    cXObject* GetSelectedPerson() override { return selected; }
    cXObject* selected = nullptr;
};

// Plays the level's geometry: a test sets how far along a ray something is met, and reads back the
// rays that were asked for.
class Level : public WorldServices
{
public:
    bool FindOuterLotIntersection(const EVec3& from, const EVec3& direction, float& distance) const override
    {
        // Recorded before the answer is chosen, so a ray that meets nothing shows up in the list
        // too.
        rays.emplace_back(from, direction);
        // A negative hitAt means nothing is met; distance then keeps the caller's value.
        if (hitAt < 0.0f)
            return false;
        distance = hitAt;
        return true;
    }
    float hitAt = -1.0f;
    mutable std::vector<std::pair<EVec3, EVec3>> rays;
};

// An object the test owns outright: it counts as released, as the
// registry's own deletion would leave it.
class Local : public cXObject
{
public:
    Local() : cXObject(nullptr) {}
    ~Local() override { mReleased = true; }
};

// A person that remembers the waypoints it used.
class Walker : public Local, public TownRoutingMemory
{
public:
    // The exclusion list is static in WayPoint, not held by this walker, so whatever is added here
    // stays until someone clears it; the fixture's destructor does so at the latest.
    void UpdateWaypointExclusionList() override
    {
        calls.push_back("update");
        for (const WayPoint* known : remembered)
            WayPoint::AddToWaypointExclusionList(known);
    }
    void AddKnownWaypoint(const WayPoint* waypoint, unsigned int minutes) override
    {
        // Gives texts such as "add 500 for 5"; a null waypoint is logged as 0 instead of being
        // dereferenced.
        calls.push_back("add " + std::to_string(waypoint ? waypoint->GetName() : 0) + " for " +
                        std::to_string(minutes));
    }
    std::vector<const WayPoint*> remembered;
    std::vector<std::string> calls;
};

void Place(cXObject& object, float x, float y)
{
    // Locations count sixteenths of a tile, so tile 15 becomes 240; anything finer than a
    // sixteenth is cut off.
    object.SetLocation(FTilePt(static_cast<int>(x * 16.0f), static_cast<int>(y * 16.0f)));
    object.SetElevation(0.0f);
}

enum class LegKind
{
    kLotLeg,
    kTownLeg,
};

struct Leg
{
    LegKind leg;
    int x;
    int y;
    bool operator==(const Leg&) const = default;
};

// Reduces routes to their kind and whole destination tile, so that a list compares in one line: a
// destination of (28.5, 9.25) reads as tile (28, 9). The order stays that of the route list, last
// leg of the walk first.
std::vector<Leg> Legs(const XRouteList& routes)
{
    std::vector<Leg> out;
    for (const auto& route : routes)
    {
        const CTilePt tile(route->GetDestPt(), 1);
        out.push_back({route->IsLotRoute() ? LegKind::kLotLeg : LegKind::kTownLeg, tile.GetX(), tile.GetY()});
    }
    return out;
}

class Routing : public testing::Test
{
protected:
    Routing()
    {
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 10, 8, 30, 28));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 40, 8, 60, 28));
        // The layout has to be in place before the planner's Init below, which gives the lots
        // their entrances from the graph.
        SetTownLayout(&layout);
        tavsdisc::WaypointsDesc desc;
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileWaypointsText(kTown, desc, error) && tavsdisc::WriteWaypoints(desc, bytes, error))
            << error;
        // The byte vector ends with this constructor, so the partition must have taken what it
        // needs from it by then.
        WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()))->Init();
        SetObjectWorldServices(&selection);
        SetWorldServices(&level);
        manager.SetOwner(&walker);
    }
    ~Routing() override
    {
        // The services point at members of this fixture, so they are unset before those members
        // go; the planner goes while the layout is still set.
        SetWorldServices(nullptr);
        SetObjectWorldServices(nullptr);
        WorldPathPlanner::DestroySingleton();
        SetTownLayout(nullptr);
        WayPoint::ClearWaypointExclusionList();
    }

    // Slices until the search ends.
    int Compute(XRouteList& routes)
    {
        // The limit of 100 slices turns a search that never ends into a failed check, since
        // kSearching is then returned, instead of a hanging test.
        int state = RoutingManager::kSearching;
        for (int slice = 0; slice < 100 && state == RoutingManager::kSearching; ++slice)
            state = manager.ComputeRoute(routes);
        return state;
    }

    const WayPoint* Named(unsigned int name) const
    {
        return WorldPathPlanner::GetInstance()->GetSpacePartition()->GetWayPointFromName(name);
    }

    LotsLayout layout;
    Selection selection;
    Level level;
    Walker walker;
    RoutingManager manager;
};

TEST_F(Routing, ATargetOnTheSameLotIsOneLotLeg)
{
    Local fridge;
    Place(walker, 15, 15);
    Place(fridge, 25, 20);
    EXPECT_EQ(manager.InitRoute(&walker, &fridge, nullptr, true), RoutingManager::kReady);
    ASSERT_NE(manager.GetPathNodeList(), nullptr);
    // A route within one lot has a node list, but an empty one; a null list means that no finished
    // route is held, as during a search or after Reset.
    EXPECT_TRUE(manager.GetPathNodeList()->empty());
    XRouteList routes;
    EXPECT_EQ(manager.ComputeRoute(routes), RoutingManager::kReady);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_TRUE(routes[0]->IsLotRoute());
    EXPECT_EQ(routes[0]->GetTargetObject(), &fridge);
    // The last argument of InitRoute, true in this case, comes out again on the leg's slot.
    EXPECT_TRUE(routes[0]->GetSlot().GetAllowFailureTrees());
    EXPECT_TRUE(walker.calls.empty());

    // A position on the same lot: one lot leg to its tile.
    EVec3 spot(28.5f, 9.25f, 0);
    EXPECT_EQ(manager.InitRoute(&walker, &spot, nullptr, false), RoutingManager::kReady);
    EXPECT_EQ(manager.ComputeRoute(routes), RoutingManager::kReady);
    EXPECT_EQ(Legs(routes), (std::vector<Leg>{{LegKind::kLotLeg, 28, 9}}));
    manager.Reset();
    EXPECT_EQ(manager.GetPathNodeList(), nullptr);
    // With no target of any kind the answer is 0.
    EXPECT_EQ(manager.InitRoute(&walker, nullptr, nullptr, nullptr, false), 0);
}

TEST_F(Routing, AJourneyBetweenLotsIsLotTownAndLotLegsFromTheDestinationBack)
{
    Place(walker, 20, 20);
    // Point 203 is at (30, 4), right on the way. The walk still passes it below, because InitRoute
    // leaves the exclusion list empty before the first search slice runs.
    walker.remembered = {Named(203)};
    EVec3 destination(50, 20, 0);
    EXPECT_EQ(manager.InitRoute(&walker, &destination, nullptr, false), RoutingManager::kSearching);
    // The memory is asked first, then the entrance by which the walker leaves its lot is
    // remembered.
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"update", "add 500 for 5"}));
    EXPECT_TRUE(WayPoint::GetWaypointExclusionList().empty());
    EXPECT_EQ(manager.GetPathNodeList(), nullptr);

    XRouteList routes;
    ASSERT_EQ(Compute(routes), RoutingManager::kReady);
    using L = LegKind;
    // Read from the bottom for the walk itself: over lot 1 to its entrance (20, 8), down to the
    // sidewalk, along it from x 20 to 50, up to entrance (50, 8), then over lot 2 to the target.
    EXPECT_EQ(Legs(routes), (std::vector<Leg>{{L::kLotLeg, 50, 20},
                                              {L::kTownLeg, 50, 8},
                                              {L::kTownLeg, 50, 4},
                                              {L::kTownLeg, 40, 4},
                                              {L::kTownLeg, 30, 4},
                                              {L::kTownLeg, 20, 4},
                                              {L::kLotLeg, 20, 8}}));
    const PathNodeList* nodes = manager.GetPathNodeList();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 7u);
    EXPECT_TRUE((*nodes)[0]->IsEndPoint());
    // Nodes 1 and 6 are the two entrances, where the walk passes between lot and town routing;
    // node 2 is plain sidewalk.
    EXPECT_TRUE((*nodes)[1]->SwitchesRouter());
    EXPECT_FALSE((*nodes)[2]->SwitchesRouter());
    EXPECT_TRUE((*nodes)[6]->SwitchesRouter());
    // Ready legs are built again on every call.
    EXPECT_EQ(manager.ComputeRoute(routes), RoutingManager::kReady);
    EXPECT_EQ(routes.size(), 7u);
}

TEST_F(Routing, AJourneyIntoTheStreetEndsWithATownLeg)
{
    Place(walker, 20, 20);
    // At y 3 the target is outside both lots, which begin at y 8, so no lot leg follows the town
    // legs.
    EVec3 kerb(30, 3, 0);
    ASSERT_EQ(manager.InitRoute(&walker, &kerb, nullptr, false), RoutingManager::kSearching);
    XRouteList routes;
    ASSERT_EQ(Compute(routes), RoutingManager::kReady);
    using L = LegKind;
    EXPECT_EQ(
        Legs(routes),
        (std::vector<Leg>{{L::kTownLeg, 30, 3}, {L::kTownLeg, 30, 4}, {L::kTownLeg, 20, 4}, {L::kLotLeg, 20, 8}}));
}

// The sidewalk starts on tile column 0 and the street runs along row 0, both
// out of the world: a walk there stops on the first tile inside.
TEST_F(Routing, ATownLegNeverEndsOnTheWorldsEdgeTiles)
{
    Place(walker, 20, 20);
    using L = LegKind;
    // In the first case the sidewalk point nearest to (3, 4) is 200 at (0, 4), whose leg is moved
    // to column 1. In the second the destination's own tile (20, 0) is moved to row 1.
    struct Case
    {
        EVec3 destination;
        std::vector<Leg> legs;
    } const cases[] = {
        {EVec3(3, 4, 0),
         {{L::kTownLeg, 3, 4}, {L::kTownLeg, 1, 4}, {L::kTownLeg, 10, 4}, {L::kTownLeg, 20, 4}, {L::kLotLeg, 20, 8}}},
        {EVec3(20.5f, 0.5f, 0), {{L::kTownLeg, 20, 1}, {L::kTownLeg, 20, 4}, {L::kLotLeg, 20, 8}}},
    };
    for (const Case& c : cases)
    {
        EVec3 destination = c.destination;
        ASSERT_EQ(manager.InitRoute(&walker, &destination, nullptr, false), RoutingManager::kSearching);
        XRouteList routes;
        ASSERT_EQ(Compute(routes), RoutingManager::kReady);
        EXPECT_EQ(Legs(routes), c.legs) << destination.x << "," << destination.y;
        manager.Reset();
    }
}

TEST_F(Routing, OnlyTheSelectedPersonHopsStraightAcrossAShortClearGap)
{
    selection.selected = &walker;
    Place(walker, 5, 3);
    EVec3 street(5, 1.5f, 0);
    // The hop from y 3 to y 1.5 is 1.5 tiles long, and no search is needed.
    EXPECT_EQ(manager.InitRoute(&walker, &street, nullptr, false), RoutingManager::kReady);
    EXPECT_TRUE(manager.GoesStraight());
    XRouteList routes;
    ASSERT_EQ(manager.ComputeRoute(routes), RoutingManager::kReady);
    EXPECT_EQ(Legs(routes), (std::vector<Leg>{{LegKind::kLotLeg, 5, 1}}));
    EXPECT_TRUE(routes[0]->IgnoreRooms());
    // The level's ray runs in the presentation's space, half a tile up.
    ASSERT_EQ(level.rays.size(), 1u);
    // The presentation swaps x and y: (5, 3) becomes (3, 5), and the way towards smaller y becomes
    // (-1, 0, 0), of unit length.
    EXPECT_EQ(level.rays[0].first, EVec3(3, 5, 0.5f));
    EXPECT_EQ(level.rays[0].second, EVec3(-1, 0, 0));

    // Standing in a room, the hop keeps to the rooms.
    walker.SetData(kFieldRoom, 3);
    ASSERT_EQ(manager.InitRoute(&walker, &street, nullptr, false), RoutingManager::kReady);
    ASSERT_EQ(manager.ComputeRoute(routes), RoutingManager::kReady);
    EXPECT_FALSE(routes[0]->IgnoreRooms());
    walker.SetData(kFieldRoom, 0);

    // Something of the level in between, or a longer hop: a town search.
    level.hitAt = 1.0f;
    // A hit at 1.0 lies within the 1.5 tiles of the hop and blocks it; the hit at 1.6 tried next
    // lies beyond the target and does not.
    EXPECT_EQ(manager.InitRoute(&walker, &street, nullptr, false), RoutingManager::kSearching);
    level.hitAt = 1.6f;
    EXPECT_EQ(manager.InitRoute(&walker, &street, nullptr, false), RoutingManager::kReady);
    EVec3 far(5, 0.9f, 0);
    EXPECT_EQ(manager.InitRoute(&walker, &far, nullptr, false), RoutingManager::kSearching);
}

TEST_F(Routing, AnyOtherPersonNeverGoesStraight)
{
    Walker other;
    selection.selected = &other;
    Place(walker, 5, 3);
    // Just 0.1 tiles away, so distance cannot be what rules the hop out.
    EVec3 street(5, 2.9f, 0);
    EXPECT_EQ(manager.InitRoute(&walker, &street, nullptr, false), RoutingManager::kSearching);
    EVec3 out(1, 1, 1);
    // A refusal overwrites the output with zeros, and comes before the level is asked for a ray.
    EXPECT_FALSE(manager.CanGoStraightToDestination(out));
    EXPECT_EQ(out, EVec3(0, 0, 0));
    EXPECT_TRUE(level.rays.empty());
}

TEST_F(Routing, StepCostIsTheSquaredDistanceSixteenTimesIntoAnEntrance)
{
    const WayPoint street(EVec3(0, 0, 0), WayPoint::kStreet, 1);
    const WayPoint entrance(EVec3(3, 0, 0), WayPoint::kEntrance, 2);
    const WayPoint main(EVec3(0, 3, 0), WayPoint::kEntrance | WayPoint::kMainEntrance, 3);
    const WayPoint sidewalk(EVec3(3, 0, 0), WayPoint::kKind04, 4);
    // The first argument is the point stepped onto, the second the one left. Three tiles cost 9,
    // also when leaving an entrance; stepping onto one costs 9 times 16, or 144, which makes a
    // path through an entrance a costly shortcut.
    EXPECT_FLOAT_EQ(RoutingManager::PathSearchCostFunction(&sidewalk, &street), 9.0f);
    EXPECT_FLOAT_EQ(RoutingManager::PathSearchCostFunction(&street, &entrance), 9.0f);
    EXPECT_FLOAT_EQ(RoutingManager::PathSearchCostFunction(&entrance, &street), 144.0f);
    EXPECT_FLOAT_EQ(RoutingManager::PathSearchCostFunction(&main, &street), 144.0f);
    EXPECT_EQ(manager.GetWaypointType(), 0x6D);
}

TEST_F(Routing, ASearchThatCannotStartFailsOnItsFirstSlice)
{
    // Replaces the fixture's planner with one whose graph has no data.
    WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(nullptr, 0));
    Place(walker, 20, 20);
    EVec3 destination(50, 20, 0);
    // InitRoute does not notice the empty graph; the failure shows when ComputeRoute answers kIdle
    // and leaves no legs.
    EXPECT_EQ(manager.InitRoute(&walker, &destination, nullptr, false), RoutingManager::kSearching);
    XRouteList routes;
    EXPECT_EQ(manager.ComputeRoute(routes), RoutingManager::kIdle);
    EXPECT_TRUE(routes.empty());
}

} // namespace
