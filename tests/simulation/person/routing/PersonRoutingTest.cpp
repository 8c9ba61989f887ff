// Persons walking on a lot through their routing state machine: arriving
// at a slot, sitting, losing the target, being refused a place, and taking
// turns for path searches.
#include <algorithm>

#include "foundation/io/ByteOrder.h"
#include "simulation/objects/placement/FindGoodLocationParam.h"
#include "simulation/person/routing/StepAside.h"
#include "simulation/world/traffic/WayPoint.h"
#include "tests/simulation/person/RoutingFixture.h"

using namespace routetest;

namespace
{

// The first simulator tick at which the walker's machine ran the state.
int TickOf(const std::vector<std::pair<int, int>>& steps, int state)
{
    // A machine can run the same state several times, as after a restart; the steps are in tick
    // order, so the first match is the earliest.
    for (const auto& [tick, s] : steps)
        if (s == state)
            return tick;
    // No tick is negative, so -1 marks a state that was never run. A caller comparing two ticks
    // should first check that they are real ones.
    return -1;
}

} // namespace

TEST_F(Walking, ToAStandingSlotThePersonArrivesFacingTheObject)
{
    BuildLot();
    // Directions count in eighths of a turn from 0 in the north, and y grows to the south. The
    // slot at 4 therefore lies one tile south of the lamp: from (15, 10) the person ends at (15,
    // 11) and looks back north, direction 0.
    cXObject* lamp = AddLamp(15, 10, 4);
    Walker* walker = AddWalker(5, 11, lamp, GotoSlot());
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    EXPECT_EQ(walker->GetLocation(), Centre(15, 11));
    EXPECT_EQ(walker->GetDirection(), 0) << "facing the lamp, north of it";
    // The full list of a plain walk. State 3 is the walking itself; in these tests a machine that
    // succeeds ends in 8 and one that fails ends in 7.
    EXPECT_EQ(walker->states, (std::vector<int>{1, 18, 12, 3, 9, 8}));
    EXPECT_EQ(walker->GetPersonData(cXPerson::kRouteResultEntry), 0);
    EXPECT_FALSE(walker->IsRouting());
    EXPECT_FALSE(walker->IsInRoutingQueue());
    // The queue is static and outlives the test, so an entry left in it would reach the next one.
    EXPECT_TRUE(PersonQueues::s_RoutingQueue.IsEmpty());
}

TEST_F(Walking, ToAChairThePersonSits)
{
    BuildLot();
    cXObject* lamp = Add(kLamp, 15, 15);
    cXObject* chair = Add(kChair, 15, 13, 4);
    RoutingSlot seat;
    seat.AllowDirection(0);
    // Distances are in sixteenths of a tile, so the slot takes places one to two tiles north of
    // the lamp, best at one and a half. The chair at (15, 13) is two tiles from the lamp at (15,
    // 15), just within the range, and faces south towards it.
    seat.SetDistances(16, 32, 24);
    // The weight goes to the middle height, where a seat is. The standing slots of this file weigh
    // kVerticalLow instead.
    seat.SetMultiplier(RoutingSlot::kVerticalMiddle, 1);
    lamp->SetRoutingSlot(0, seat);
    Walker* walker = AddWalker(4, 4, lamp, GotoSlot());
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    EXPECT_EQ(walker->states, (std::vector<int>{1, 18, 4, 8}));
    EXPECT_EQ(walker->GetPersonData(cXPerson::kIdleStateEntry), 1);
    // Sitting makes the chair the person's container, and the idle state alone would not show
    // which seat was taken.
    EXPECT_EQ(walker->GetContainer(), chair);

    // Already sitting there: no standing up, no search.
    Go(walker, lamp, GotoSlot());
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    EXPECT_EQ(walker->states, (std::vector<int>{1, 8}));

    // Elsewhere: it stands up first.
    cXObject* other = AddLamp(5, 20, 4);
    Go(walker, other, GotoSlot());
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    // State 5 gets the person up, after which the machine starts over from 1 and runs like any
    // walk from a standing start.
    EXPECT_EQ(walker->states, (std::vector<int>{1, 5, 1, 18, 12, 3, 9, 8}));
    EXPECT_EQ(walker->GetPersonData(cXPerson::kIdleStateEntry), 0);
    EXPECT_EQ(walker->GetContainer(), nullptr);
    EXPECT_EQ(walker->GetLocation(), Centre(5, 21));
}

TEST_F(Walking, ATargetRemovedWhileWalkingMakesThePrimitiveAnswerFalse)
{
    BuildLot();
    cXObject* lamp = AddLamp(25, 10, 4);
    Walker* walker = AddWalker(3, 11, lamp, GotoSlot());
    // The states are empty until the machine first runs, so that is tested before back() is read.
    // The limit of 40 ticks ends the loop if walking never begins; the assertion after it then
    // fails.
    for (int i = 0; i < 40 && (walker->states.empty() || walker->states.back() != cXPerson::kRouteWalking); ++i)
        ASSERT_TRUE(RunTicks(1));
    ASSERT_TRUE(RunTicks(2));
    ASSERT_EQ(walker->states.back(), cXPerson::kRouteWalking);
    // A default location takes the lamp out of the world while the object itself still exists, so
    // the walker has to notice that its target has no place any more.
    lamp->SetLocation(FTilePt{});
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeFalse);
    // Only the end matters here: out of walking, through 20 and 19, to the failing 7.
    const std::vector<int> tail(walker->states.end() - 4, walker->states.end());
    EXPECT_EQ(tail, (std::vector<int>{3, 20, 19, 7}));
    EXPECT_EQ(walker->GetPersonData(cXPerson::kRouteResultEntry), 1);
    EXPECT_FALSE(walker->IsRouting());
}

TEST_F(Walking, AtTheEndAStandingPersonThatCannotBePlacedFailsAndASittingOneDoesNot)
{
    BuildLot();
    const struct
    {
        const char* name;
        short idleState;
        short outcome;
        short routeResult;
    } cases[] = {
        {"standing", 0, kOutcomeFalse, 1},
        {"sitting", 1, kOutcomeTrue, 0},
    };
    int row = 3;
    for (const auto& c : cases)
    {
        cXObject* lamp = AddLamp(15, row, 4);
        Walker* walker = AddWalker(5, row + 1, lamp, GotoSlot());
        while (walker->states.empty() || walker->states.back() != cXPerson::kRouteWalking)
            ASSERT_TRUE(RunTicks(1));
        // Set only once the person is walking, so that the refusal meets it at the end of the
        // route and not at the start.
        walker->refusePlace = true;
        // The sitting case writes the entry by hand, with no chair involved. The outcome at the
        // end thus hangs on this entry alone.
        walker->SetPersonData(cXPerson::kIdleStateEntry, c.idleState);
        ASSERT_TRUE(RunUntilDone(walker)) << c.name;
        EXPECT_EQ(walker->outcome, c.outcome) << c.name;
        EXPECT_EQ(walker->GetPersonData(cXPerson::kRouteResultEntry), c.routeResult) << c.name;
        EXPECT_FALSE(walker->IsRouting()) << c.name;
        // Six rows further down, 3 and then 9, the second walk has its own lamp and stays clear of
        // the first person, who is still on the lot.
        row += 6;
    }
}

TEST_F(Walking, TwoPersonsRoutingInOneTickSearchInTurnInArrivalOrder)
{
    BuildLot();
    cXObject* east = AddLamp(20, 5, 4);
    cXObject* west = AddLamp(8, 15, 4);
    Walker* first = AddWalker(3, 3, east, GotoSlot());
    Walker* second = AddWalker(3, 20, west, GotoSlot());
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(first->outcome, kOutcomeTrue);
    EXPECT_EQ(second->outcome, kOutcomeTrue);
    const int a = TickOf(first->steps, cXPerson::kRouteFoundPath);
    const int b = TickOf(second->steps, cXPerson::kRouteFoundPath);
    // TickOf answers -1 for a state never reached. Without this check a -1 here and a 0 for the
    // second person would satisfy the comparison below.
    ASSERT_GT(a, 0);
    EXPECT_EQ(b, a + 1) << "the second waited one tick in the queue";
    EXPECT_TRUE(PersonQueues::s_RoutingQueue.IsEmpty());
}

TEST_F(Walking, ThePersonAFullQueueRefusesIsNotMarkedAndRoutesLater)
{
    BuildLot("", true);
    std::vector<Walker*> walkers;
    // Twenty-six persons split into one who searches at once, 24 who fill the queue and one for
    // whom there is no place.
    for (int i = 0; i < 26; ++i)
    {
        // Each person has a column to itself, from 2 to 27, and walks straight down it, so the
        // walkers do not cross and the order of the searches is all that differs.
        cXObject* lamp = AddLamp(2 + i, 20, 4);
        walkers.push_back(AddWalker(2 + i, 4, lamp, GotoSlot()));
    }
    // Each starts, computes its legs and builds its goals; in the fourth
    // tick the first searches and the others ask for a turn.
    ASSERT_TRUE(RunTicks(4));
    // The tick counter has already moved on when RunTicks returns, so the last tick run is one
    // less than its value.
    EXPECT_EQ(TickOf(walkers[0]->steps, cXPerson::kRouteFoundPath), simulator.GetTicks() - 1);
    EXPECT_EQ(PersonQueues::s_RoutingQueue.Count(), 24u);
    EXPECT_TRUE(walkers[24]->IsInRoutingQueue());
    // The mark says that a turn is coming. Set on a refused person, it would leave that person
    // waiting for a turn the queue does not hold; unmarked, it asks again.
    EXPECT_FALSE(walkers[25]->IsInRoutingQueue()) << "refused, and not marked";
    for (Walker* walker : walkers)
        ASSERT_TRUE(RunUntilDone(walker, 400));
    for (Walker* walker : walkers)
        EXPECT_EQ(walker->outcome, kOutcomeTrue);
    // One search a tick, in the order the persons asked.
    for (std::size_t i = 1; i < walkers.size(); ++i)
        EXPECT_LT(TickOf(walkers[i - 1]->steps, cXPerson::kRouteFoundPath),
                  TickOf(walkers[i]->steps, cXPerson::kRouteFoundPath))
            << i;
    EXPECT_TRUE(PersonQueues::s_RoutingQueue.IsEmpty());
}

TEST_F(Walking, APersonWhoseMachineEndsWhileQueuedLeavesTheQueue)
{
    BuildLot();
    cXObject* east = AddLamp(20, 5, 4);
    cXObject* lost = AddLamp(8, 15, 4);
    cXObject* third = AddLamp(25, 25, 4);
    Walker* first = AddWalker(3, 3, east, GotoSlot());
    Walker* second = AddWalker(3, 20, lost, GotoSlot());
    // After four ticks the first person has had the search of that tick and the second is waiting,
    // which the next two checks confirm before the target is taken away.
    ASSERT_TRUE(RunTicks(4));
    ASSERT_TRUE(second->IsInRoutingQueue());
    ASSERT_EQ(second->states.back(), cXPerson::kRouteFoundGoals);
    // Its target leaves the world while it waits for its turn.
    lost->SetLocation(FTilePt{});
    // Added after the second person, so it asks for its turn later. An entry left behind by the
    // second would stand before it, and its arrival shows that none was.
    Walker* late = AddWalker(20, 25, third, GotoSlot());
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second->outcome, kOutcomeFalse);
    const std::vector<int> tail(second->states.end() - 2, second->states.end());
    EXPECT_EQ(tail, (std::vector<int>{19, 7}));
    EXPECT_FALSE(second->IsInRoutingQueue());
    EXPECT_TRUE(PersonQueues::s_RoutingQueue.IsEmpty());
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(RunUntilDone(late));
    EXPECT_EQ(late->outcome, kOutcomeTrue) << "the next person had its turn";
}

TEST_F(Walking, OnLevelOneOpenAirAndFlaggedSurfacesAreNotRoutable)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    // The ground is cut into bands by x: open air up to 10, flagged surface up to 20, plain
    // beyond. Columns 5, 15 and 25 fall one into each.
    ground.airBelowX = 10.0f;
    ground.flaggedBelowX = 20.0f;
    const struct
    {
        const char* name;
        FTilePt point;
        int level;
        bool routable;
    } cases[] = {
        {"open air", Centre(5, 5), 1, false},
        {"a surface flagged 0x10", Centre(15, 5), 1, false},
        {"plain ground", Centre(25, 5), 1, true},
        {"open air on an upper level", Centre(5, 5), 2, true},
    };
    // The last case repeats the spot of the first on level 2 and gets the opposite answer, so the
    // look at the ground applies to level 1 and not to that upper level.
    for (const auto& c : cases)
        EXPECT_EQ(walker->IsLocationRoutable(c.point, c.level), c.routable) << c.name;
}

TEST_F(Walking, ThePersonsSurfaceIsTheGroundTheRayHitsWhereItStands)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    // The bands overlap below 10, where the wet sand wins: column 5 gives 2, column 15 gives 3 for
    // water, and column 25, past both, gives 0.
    ground.wetSandBelowX = 10.0f;
    ground.waterBelowX = 20.0f;
    const struct
    {
        int column;
        int surface;
    } cases[] = {{5, 2}, {15, 3}, {25, 0}};
    for (const auto& c : cases)
    {
        walker->SetLocation(Centre(c.column, 5), 1);
        EXPECT_EQ(walker->GetCurrentSurfaceType(), c.surface) << c.column;
    }
}

TEST_F(Walking, AFollowerNearItsTargetWaitsThenRoutesAndKeepsFollowingAfterArriving)
{
    BuildLot("", true);
    cXObject* lamp = AddLamp(25, 25, 4);
    Walker* target = AddWalker(10, 10, lamp, treetest::Node(kWaitOpcode, 0, 0));
    // One place only: direction 4 with least, greatest and best distance all 16, that is exactly
    // one tile south. For a target at (10, 10) it is (10, 11), and after the move to (20, 15) it
    // is (20, 16).
    RoutingSlot behind;
    behind.AllowDirection(4);
    behind.SetDistances(16, 16, 16);
    behind.SetResolution(16);
    behind.SetMultiplier(RoutingSlot::kVerticalLow, 1);
    behind.FaceTowardsObject();
    target->SetRoutingSlot(0, behind);
    // Within two tiles but not within one.
    Walker* follower = AddWalker(11, 11, target, treetest::Node(71, 1, 2, {0, 1, 0, kYesTree}));
    // A follower this near does not plan at once. Seven runs leave the primitive in its restart
    // state and the eighth begins to route.
    for (int run = 1; run <= 7; ++run)
    {
        ASSERT_TRUE(RunTicks(1));
        EXPECT_EQ(follower->GetCurElem()->primitiveState, cXPerson::kRouteRestart) << "run " << run;
    }
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(follower->GetCurElem()->primitiveState, cXPerson::kRouteComputingRoute) << "routes on the 8th run";
    for (int i = 0; i < 30 && follower->GetLocation() != Centre(10, 11); ++i)
        ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(follower->GetLocation(), Centre(10, 11));
    // A few more ticks, so that a follow which ended shortly after arriving would be caught. An
    // outcome of 0 means the tree is still running.
    ASSERT_TRUE(RunTicks(3));
    EXPECT_EQ(follower->outcome, 0) << "arriving does not end the follow";
    EXPECT_EQ(follower->GetCurElem()->primitiveState, cXPerson::kRouteRestart);

    // The target moves away: the follower goes after it.
    Stand(target, 20, 15);
    for (int i = 0; i < 60 && follower->GetLocation() != Centre(20, 16); ++i)
        ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(follower->GetLocation(), Centre(20, 16));
    EXPECT_EQ(follower->outcome, 0);
}

TEST_F(Walking, AFollowStopsWhenItsCheckTreeSaysSo)
{
    BuildLot("", true);
    cXObject* lamp = AddLamp(25, 25, 4);
    Walker* target = AddWalker(10, 10, lamp, treetest::Node(kWaitOpcode, 0, 0));
    target->SetRoutingSlot(0, RoutingSlot::GetSlotAnyDirection());
    // Same start as in the test before, but with a check tree that says no. The seven waiting runs
    // pass first, hence a limit of 20 ticks is ample.
    Walker* follower = AddWalker(11, 11, target, treetest::Node(71, 1, 2, {0, 1, 0, kNoTree}));
    // The check runs on the eighth run and stops the waiting follower.
    ASSERT_TRUE(RunUntilDone(follower, 20));
    // Being stopped by the check tree counts as success for the primitive, not as failure.
    EXPECT_EQ(follower->outcome, kOutcomeTrue);
    EXPECT_EQ(follower->GetFollowState().stop, 1);
}

// Two closed rooms side by side, x 2..9 and 10..17 by y 2..9, and a
// passage of two parts across the middle wall, one in each room.
class ThroughADoor : public Walking
{
protected:
    void SetUp() override
    {
        // The lot language counts from the lot's origin, world tile (1, 1).
        BuildLot("wall 1 1 1 17 1\nwall 1 1 9 17 9\nwall 1 1 1 1 9\nwall 1 9 1 9 9\nwall 1 17 1 17 9\n", true);
        roomA = GetFixedWorld()->GetRoom(CTilePt(4, 5, 1));
        roomB = GetFixedWorld()->GetRoom(CTilePt(15, 5, 1));
        // Guards the tests below: if the wall did not part the rooms, a person could reach the
        // lamp without the door.
        ASSERT_NE(roomA, roomB);
        lead = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorLead), nullptr));
        part = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorPart), lead));
        int column = 9;
        for (cXPortal* p : {lead, part})
        {
            // The piece must have its ID from the registry before it is initialized and given its
            // data.
            ASSERT_NE(registry.AddObject(p, 0), 0);
            p->Initialize();
            p->SetData(kFieldFlags, cXObject::kFlagPeopleMayPass);
            p->SetData(cXPortal::kFieldLot, kLotId);
            p->SetLocation(Centre(column, 5));
            p->SetLevel(1);
            // The room is written by hand from the world's answer for the piece's own tile, so the
            // lead belongs to roomA and the part to roomB.
            p->SetData(kFieldRoom, static_cast<short>(GetFixedWorld()->GetRoom(CTilePt(column, 5, 1))));
            ++column;
        }
        // Both pieces must be in place first, as the offsets between them come from where they
        // stand. The lot looks for its portals after that, and the single known portal shows that
        // the pair was linked.
        lead->AssignOffsets();
        layout.GetLogicalLotFromID(kLotId)->InitPortals();
        ASSERT_EQ(lead->GetKnownPortals().size(), 1u);
    }

    // The world's numbers for the two rooms are looked up in SetUp rather than assumed, and the
    // tests compare persons' rooms with them.
    int roomA = 0;
    int roomB = 0;
    // The piece in roomA, at column 9, and the one the other is constructed with as its lead.
    cXPortal* lead = nullptr;
    cXPortal* part = nullptr;
};

TEST_F(ThroughADoor, ToAStandingSlotInTheNextRoom)
{
    cXObject* lamp = AddLamp(15, 5, 4);
    Walker* walker = AddWalker(4, 5, lamp, GotoSlot());
    // The far side is given by hand here: tile (11, 5) in roomB. The next test leaves both values
    // unset and lets the door's own tree do the passing.
    walker->passTo = Centre(11, 5);
    walker->passRoom = static_cast<short>(roomB);
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    // State 2 is the wait at the portal. After it the machine starts over from 1 and makes an
    // ordinary walk inside the second room.
    EXPECT_EQ(walker->states, (std::vector<int>{1, 2, 1, 18, 12, 3, 9, 8}));
    EXPECT_EQ(walker->GetLocation(), Centre(15, 6));
    EXPECT_EQ(walker->GetDirection(), 0) << "facing the lamp";
    EXPECT_EQ(walker->GetData(kFieldRoom), roomB);
}

// The door's own tree, of the primitives every object has: it walks up to
// the piece on the person's side, takes the next part of the door (the
// other side) as its stack object and snaps onto that part's routing slot,
// which ignores the wall between. The walk up may go to the piece's own
// routing slot (as the demo door does) or beside it.
TEST_F(ThroughADoor, ByTheDoorsOwnTreeThePersonEndsInTheNextRoom)
{
    // The two pieces are parted by the wall, so a slot that minded rooms would turn down a person
    // coming from the other side. Both pieces get it, since either may be the far one.
    RoutingSlot across;
    across.SetIgnoreRooms(true);
    for (cXPortal* p : {lead, part})
        p->SetRoutingSlot(0, across);
    treetest::NodeSpec nextPart = treetest::Node(31, 2, treetest::F);
    nextPart.operands[4] = 3;
    const signed char anySide = -1;
    const signed char facingIt = -2;
    treetest::NodeSpec beside = treetest::Node(27, 1, treetest::F);
    // The operands are bytes, so the negative codes are stored as 0xFF and 0xFE and are read back
    // as signed.
    beside.operands[2] = static_cast<std::uint8_t>(anySide);
    beside.operands[3] = static_cast<std::uint8_t>(facingIt);
    treetest::NodeSpec ontoItsSlot = GotoSlot();
    // GotoSlot brings targets of its own. As the first node here it must go on to node 1 when it
    // succeeds and end the tree false when it fails.
    ontoItsSlot.trueTarget = 1;
    ontoItsSlot.falseTarget = treetest::F;
    const struct
    {
        const char* name;
        treetest::NodeSpec walkUp;
        FTilePt before;
    } cases[] = {
        {"beside the near piece", beside, Centre(8, 5)},
        {"onto the near piece's slot", ontoItsSlot, Centre(9, 5)},
    };
    int column = 15;
    for (const auto& c : cases)
    {
        // Node 0 walks up, node 1 makes the next part the stack object, and node 2 snaps onto that
        // part's slot. The order matters because node 2 acts on whatever node 1 found.
        Tree(doorTrees, kDoorTree, {c.walkUp, nextPart, treetest::Node(46, treetest::T, treetest::F, {0, 3, 0})});
        cXObject* lamp = AddLamp(column, 5, 4);
        Walker* walker = AddWalker(4, 5, lamp, GotoSlot());
        // Where the person stood, tick by tick, to see it come up to the
        // door before it is put on the far piece.
        std::vector<FTilePt> path{walker->GetLocation()};
        for (int i = 0; i < 400 && walker->outcome == 0; ++i)
        {
            ASSERT_TRUE(RunTicks(1)) << c.name;
            // Only changes of place are kept, so the entry before the far piece is the last
            // different place the person stood on, however many ticks it waited there.
            if (walker->GetLocation() != path.back())
                path.push_back(walker->GetLocation());
        }
        EXPECT_EQ(walker->outcome, kOutcomeTrue) << c.name;
        EXPECT_EQ(walker->GetLocation(), Centre(column, 6)) << c.name;
        EXPECT_EQ(walker->GetData(kFieldRoom), roomB) << c.name;
        const auto onFarPiece = std::find(path.begin(), path.end(), part->GetLocation());
        ASSERT_NE(onFarPiece, path.end()) << c.name << ": never on the far piece";
        // Needed before the step back below, which would leave the list if the far piece were its
        // first entry.
        ASSERT_NE(onFarPiece, path.begin()) << c.name;
        // Walking up beside the lead at column 9 ends at column 8; going onto its slot ends on
        // column 9 itself.
        EXPECT_EQ(*(onFarPiece - 1), c.before) << c.name << ": it came up to the door first";
        // The leg waits for the portal (2); the door's tree walks the person
        // up to the door on a machine of its own (1 to 8); back in the next
        // room the leg starts again and arrives.
        EXPECT_EQ(walker->states, (std::vector<int>{1, 2, 1, 18, 12, 3, 9, 8, 2, 1, 18, 12, 3, 9, 8})) << c.name;
        // The door is not left marked as in use.
        EXPECT_EQ(lead->GetData(kFieldInUse), 0) << c.name;
        EXPECT_EQ(part->GetData(kFieldInUse), 0) << c.name;
        // Takes the person out of the world, so that it does not stand in the way of the next
        // case, whose lamp is one column further on.
        walker->Pickup();
        ++column;
    }
}

// Tearing the whole world down takes the objects in id order. A person
// still inside a door's tree is not sent back through the trees of objects
// that went before the door.
TEST_F(Walking, DestroyingTheWorldDoesNotUnwindPersonsIntoObjectsAlreadyGone)
{
    BuildLot();
    // Added before the door to get the lower ID, which the check below confirms; the teardown then
    // reaches the lamp first.
    cXObject* lamp = AddLamp(4, 5, 0);
    auto* door = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorLead), nullptr));
    ASSERT_NE(registry.AddObject(door, 0), 0);
    door->Initialize();
    ASSERT_LT(lamp->GetID(), door->GetID());
    Walker* walker = AddWalker(6, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    // The person now has two trees on top of its own, the lamp's and above it the door's. Entering
    // the lamp's tree raises its use mark to 1, and unwinding back through it would lower that
    // mark.
    ASSERT_TRUE(walker->GosubObjectTree(lamp, nullptr, kFeedbackTree, false, false));
    ASSERT_TRUE(walker->GosubObjectTree(door, nullptr, kDoorTree, false, false));
    ASSERT_EQ(lamp->GetData(kFieldInUse), 1);

    // Keeps the removed objects alive in the grid, so that the lamp can still be read after
    // Destroy. The loop below then destroys them by hand.
    grid.keepRemoved = true;
    registry.Destroy();
    EXPECT_EQ(lamp->GetData(kFieldInUse), 1) << "the person's tree stack was unwound after the lamp went";
    for (cXObject* object : grid.removed)
        object->DestroyObject();
    grid.removed.clear();
    grid.keepRemoved = false;
}

TEST_F(Walking, ABlockerInACorridorStepsAsideAndTheAskerArrives)
{
    // A corridor one tile wide along y 5 from x 2 to 15, with an alcove
    // two tiles deep below x 8.
    BuildLot("wall 1 1 4 15 4\nwall 1 1 5 7 5\nwall 1 8 5 15 5\nwall 1 1 4 1 5\nwall 1 15 4 15 5\n"
             "wall 1 7 5 7 7\nwall 1 8 5 8 7\nwall 1 7 7 8 7\n",
             true);
    // The machine finds these trees by name: one is run when a person is asked to move, the other
    // while waiting for it.
    walkerTrees.names["sg_route ask to move animation"] = kAskTree;
    walkerTrees.names["sg_route waiting animation"] = kWaitTree;
    cXObject* lamp = AddLamp(15, 5, 6);
    // Persons further than a wall's height never block a search: the asker
    // starts close.
    Walker* asker = AddWalker(6, 5, lamp, GotoSlot());
    // On tile (8, 5), right above the alcove, the only way out of the asker's path that does not
    // lead along the corridor.
    Walker* blocker = AddWalker(8, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    for (int i = 0; i < 40 && !IsAskedToMove(blocker); ++i)
        ASSERT_TRUE(RunTicks(1));
    ASSERT_TRUE(IsAskedToMove(blocker));
    EXPECT_EQ(blocker->GetPersonData(cXPerson::kAskedToMoveEntry) & 1, 1);
    // The list is cut to its first three entries, because the asker may already have gone on from
    // 6, the state reached when it found the way blocked.
    const std::vector<int> asked(asker->states.begin(), asker->states.begin() + 3);
    EXPECT_EQ(asked, (std::vector<int>{1, 18, 6}));
    // A shared pointer of the test's own keeps this route alive, so it can still be asked after
    // the asker's machine has moved on to another.
    const std::shared_ptr<XRoute> route = asker->GetCurrentRoute();
    ASSERT_TRUE(route);
    EXPECT_EQ(route->GetMovingPerson(), blocker);

    // The blocker's action: to the marker's slot, at right angles to the
    // corridor.
    Interaction* move = blocker->GetIndAction(0, true);
    ASSERT_NE(move, nullptr);
    cXObject* marker = move->GetObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetGUID(), kMarker);
    // The marker stands where the blocker stood when asked, and the slot's distances are measured
    // from there.
    EXPECT_EQ(marker->GetLocation(), Centre(8, 5));
    const RoutingSlot* slot = marker->GetRoutingSlot(0);
    ASSERT_NE(slot, nullptr);
    // The corridor runs east and west, so the way out is north or south. Direction 2 would keep
    // the blocker in the asker's path.
    EXPECT_TRUE(slot->IsDirectionAllowed(0));
    EXPECT_TRUE(slot->IsDirectionAllowed(4));
    EXPECT_FALSE(slot->IsDirectionAllowed(2));
    // One to five tiles, best at one: the blocker goes no further than it must.
    EXPECT_EQ(slot->GetMinDistance(), 16);
    EXPECT_EQ(slot->GetMaxDistance(), 80);
    EXPECT_EQ(slot->GetOptimalDistance(), 16);
    EXPECT_FALSE(blocker->MoveOutOfWay(99)) << "asked once at a time";

    // The blocker runs the marker's action, as its queue starts it.
    const short markerId = marker->GetID();
    // The action has to count as the current one before its tree is entered, since the blocker's
    // queue does not start it in this test.
    blocker->SetHasCurrentAction(true);
    blocker->ResetCurrentAction();
    ASSERT_TRUE(blocker->GosubObjectTree(marker, nullptr, move->GetActionTreeID(), false, true));
    for (int i = 0; i < 40 && registry.GetXObjectFromID(markerId); ++i)
        ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(registry.GetXObjectFromID(markerId), nullptr) << "the marker's tree deleted it";
    EXPECT_EQ(blocker->GetLocation(), Centre(8, 6)) << "one tile into the alcove";
    // Checked before the asker is run to its end: the cleared person and the success flag on the
    // route are how it learns that the way is free.
    EXPECT_EQ(route->GetMovingPerson(), nullptr) << "the asker was told";
    EXPECT_TRUE(route->GetMoveSuccess());
    ASSERT_TRUE(RunUntilDone(asker));
    EXPECT_EQ(asker->outcome, kOutcomeTrue);
    EXPECT_EQ(asker->GetLocation(), Centre(14, 5));
}

TEST_F(Walking, ABlockerThatDoesNotMoveEndsInTheTargetsFailureFeedback)
{
    BuildLot("wall 1 1 4 15 4\nwall 1 1 5 15 5\nwall 1 1 4 1 5\nwall 1 15 4 15 5\n", true);
    walkerTrees.names["sg_route ask to move animation"] = kAskTree;
    walkerTrees.names["sg_route waiting animation"] = kWaitTree;
    lampTrees.names["ct_route failure feedback"] = kFeedbackTree;
    // The lamp offers the corridor from one to seven tiles west of it.
    cXObject* lamp = Add(kLamp, 15, 5);
    RoutingSlot slot;
    slot.AllowDirection(6);
    // From 16 to 112 in steps of 16, westwards from column 15, gives the places at columns 14 down
    // to 8. The blocker stands on column 8, seven tiles off, between the asker and the other six.
    slot.SetDistances(16, 112, 16);
    slot.SetResolution(16);
    slot.SetMultiplier(RoutingSlot::kVerticalLow, 1);
    slot.FaceTowardsObject();
    // Without this the target's failure feedback tree would not be run for this slot, and the
    // route would just fail.
    slot.SetAllowFailureTrees(true);
    lamp->SetRoutingSlot(0, slot);
    Walker* asker = AddWalker(6, 5, lamp, GotoSlot());
    // On the farthest of those places, in the way of the others.
    Walker* blocker = AddWalker(8, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    for (int i = 0; i < 40 && (asker->states.empty() || asker->states.back() != cXPerson::kRouteWaitingForPersonToMove);
         ++i)
        ASSERT_TRUE(RunTicks(1));
    ASSERT_TRUE(IsAskedToMove(blocker));
    // Noted now because the request, and with it the marker, is gone by the time the test looks
    // again.
    const short markerId = blocker->GetIndAction(0, true)->GetObject()->GetID();
    const int asked = simulator.GetTicks();
    ASSERT_TRUE(RunUntilDone(asker, 400));
    // The blocker only waits and never starts the action, so the asker has to sit out the whole
    // waiting time before it gives up on it.
    EXPECT_GE(simulator.GetTicks() - asked, cXPerson::kMoveWaitTicks);
    EXPECT_EQ(asker->outcome, kOutcomeFalse);
    // Waited, trapped again, tried once more without asking, then the
    // feedback.
    const std::vector<int> tail(asker->states.end() - 8, asker->states.end());
    EXPECT_EQ(tail, (std::vector<int>{14, 6, 1, 18, 6, 16, 17, 7}));
    // The route result and the person found on one of the places.
    EXPECT_EQ(asker->feedback, (std::vector<short>{XRoute::kResultNoPath, blocker->GetID()}));
    EXPECT_EQ(asker->GetPersonData(cXPerson::kRouteResultEntry), XRoute::kResultNoPath);
    EXPECT_FALSE(IsAskedToMove(blocker)) << "the request was withdrawn";
    // The marker removes itself from within its own tree, so it needs one more tick after the
    // request was dropped.
    ASSERT_TRUE(RunTicks(1));
    EXPECT_EQ(registry.GetXObjectFromID(markerId), nullptr) << "the dropped request's marker deleted itself";
}

TEST_F(Walking, TheGoToPrimitivesRefuseBadOperands)
{
    BuildLot();
    cXObject* lamp = AddLamp(15, 10, 4);
    Walker* walker = AddWalker(5, 11, lamp, treetest::Node(kWaitOpcode, 0, 0));
    // The answers are those of a primitive: -1 is an error, with its code in the last column, 0 is
    // plain false with no error set, and 2 means still running. For opcode 45 the second operand
    // says where the slot number comes from: 0 a parameter, 1 a literal, 2 the global slots.
    const struct
    {
        const char* name;
        short opcode;
        std::vector<short> operands;
        bool withTarget;
        int answer;
        short error;
    } cases[] = {
        {"no target", 45, {0, 1, 0}, false, -1, 53},
        {"a slot number from a parameter the frame lacks", 45, {0, 0, 0}, true, -1, 8},
        {"an unknown slot source", 45, {0, 3, 0}, true, -1, 37},
        {"a slot the target lacks", 45, {1, 1, 0}, true, -1, 37},
        {"a global slot that does not exist", 45, {99, 2, 0}, true, -1, 37},
        {"a facing code past 7", 27, {0, 9}, true, 0, 0},
        {"a facing code below -2", 27, {0, -3 & 0xFF}, true, 0, 0},
        {"a location code past 7 acts as any side", 27, {9 << 8, -1 & 0xFF}, true, 2, 0},
    };
    for (const auto& c : cases)
    {
        // Each case starts on a new frame, with the error of the case before cleared, so that
        // neither can pass for this one's result.
        Go(walker, c.withTarget ? lamp : nullptr, treetest::Node(kWaitOpcode, 0, 0));
        walker->ClearError();
        XPrimParam operands{};
        // Operands are shorts stored high byte first. A value such as 9 therefore lands in the odd
        // byte of its pair, and for opcode 27 the second short puts the facing code into byte 3.
        for (std::size_t i = 0; i < c.operands.size(); ++i)
            WriteU16BE(operands.bytes + 2 * i, static_cast<std::uint16_t>(c.operands[i]));
        StackElem* frame = walker->GetCurElem();
        // The primitive is called directly on the waiting frame, so one call gives its first
        // answer without a simulator tick.
        EXPECT_EQ(walker->TryElement(frame, c.opcode, &operands), c.answer) << c.name;
        EXPECT_EQ(walker->GetError(), c.error) << c.name;
        if (c.answer == 2)
        {
            EXPECT_EQ(frame->primitiveState, cXPerson::kRouteComputingRoute) << c.name;
        }
        // The routing state lives in the frame. It is put back to 0 so that a primitive left
        // running is not taken up again.
        frame->primitiveState = 0;
    }
}

TEST_F(Walking, ToAPositionGivenByOperands)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    // x and y literal, z not given.
    Go(walker, nullptr, treetest::Node(80, 1, 2, {(kScopeLiteral << 8) | kScopeLiteral, 0x06, 20, 8, 0}));
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    // The squared distance is in sixteenths: 256 is 16 times 16, exactly one tile straight to a
    // side. A diagonal neighbour would give 512.
    EXPECT_EQ(walker->GetLocation().SquareDist(Centre(20, 8)), 256) << "a tile beside the position";
}

TEST_F(Walking, APersonIsSentAsideWithoutAnAskerOnce)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    EXPECT_TRUE(walker->MoveOutOfWay(40));
    EXPECT_TRUE(IsAskedToMove(walker));
    EXPECT_EQ(walker->GetPersonData(cXPerson::kAskedToMoveEntry) & 1, 1);
    Interaction* move = walker->GetIndAction(0, true);
    ASSERT_NE(move, nullptr);
    // With no asker the request still takes its priority from the argument.
    EXPECT_EQ(move->GetPriority(), 40);
    EXPECT_EQ(move->GetEntryIndex(), cXPerson::kMoveOutOfWayEntry);
    ASSERT_NE(move->GetObject(), nullptr);
    EXPECT_EQ(move->GetObject()->GetLocation(), Centre(5, 5));
    EXPECT_TRUE(move->GetObject()->GetRoutingSlot(0)->HasRandomScoring());
    // Counted after the first call, so the number includes its marker. The refused second call
    // must leave it unchanged.
    const int objects = static_cast<int>(registry.GetNumObjects());
    EXPECT_FALSE(walker->MoveOutOfWay(40)) << "already asked";
    EXPECT_EQ(static_cast<int>(registry.GetNumObjects()), objects) << "no marker left behind";
}

TEST_F(Walking, AWaypointIsAvoidedForFiveGameMinutes)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    WayPoint used(EVec3(1.0f, 2.0f, 0.0f), WayPoint::kKind04, 1);
    WayPoint other(EVec3(3.0f, 2.0f, 0.0f), WayPoint::kKind04, 2);
    // The clock is set before the waypoint is added, because the time it is forgotten counts from
    // then: five minutes are 300 seconds, so at 1300 it is still avoided and at 1301 no longer.
    town.SetNowSeconds(1000);
    walker->AddKnownWaypoint(&used, RoutingManager::kKnownWaypointMinutes);
    // Put into the shared list directly, without the walker knowing it. The update builds the list
    // from the person's own known waypoints, so this one must drop out.
    WayPoint::AddToWaypointExclusionList(&other);
    const struct
    {
        unsigned int now;
        bool avoided;
    } cases[] = {{1000, true}, {1300, true}, {1301, false}};
    for (const auto& c : cases)
    {
        town.SetNowSeconds(c.now);
        walker->UpdateWaypointExclusionList();
        EXPECT_EQ(WayPoint::IsInWaypointExclusionList(&used), c.avoided) << c.now;
        EXPECT_FALSE(WayPoint::IsInWaypointExclusionList(&other)) << "the list is made anew";
    }
    EXPECT_TRUE(walker->GetKnownWaypoints().empty()) << "forgotten";
    // The list is static, while both waypoints are local to this test, so it must not keep them.
    WayPoint::ClearWaypointExclusionList();
}

TEST_F(Walking, TheFurtherTheFollowedTheMoreItMustMoveBeforeAFreshPlan)
{
    BuildLot();
    cXObject* lamp = AddLamp(25, 25, 4);
    Walker* target = AddWalker(15, 15, lamp, treetest::Node(kWaitOpcode, 0, 0));
    target->SetRoutingSlot(0, RoutingSlot::GetSlotAnyDirection());
    // Follows on its first run: the follow state is set and the last known
    // place of the target is kept.
    Walker* follower = AddWalker(5, 15, target, treetest::Node(71, 1, 2, {0, 1, 0, kYesTree}));
    ASSERT_TRUE(RunTicks(1));
    // The allowed movement shrinks with the distance: 48 sixteenths at ten tiles, 32 at seven, 16
    // at five. At three tiles the limit is a square of 128, so 11 (121) passes and 12 (144) does
    // not. One tile away the smallest move counts, while within the same tile 12 sixteenths do
    // not.
    const struct
    {
        const char* name;
        int followerX;
        int moved; // sixteenths along y, across the line to the follower
        bool replan;
    } cases[] = {
        {"ten tiles away, moved three tiles", 5, 48, false},
        {"ten tiles away, moved a little more", 5, 49, true},
        {"seven tiles away, moved two tiles", 8, 32, false},
        {"seven tiles away, moved a little more", 8, 33, true},
        {"five tiles away, moved one tile", 10, 16, false},
        {"five tiles away, moved a little more", 10, 17, true},
        {"three tiles away, moved the root of 128", 12, 11, false},
        {"three tiles away, moved a little more", 12, 12, true},
        {"a tile away, not moved", 14, 0, false},
        {"a tile away, moved a sixteenth", 14, 1, true},
        {"within a tile, moved most of it", 15, 12, false},
    };
    for (const auto& c : cases)
    {
        // Both persons are set anew for each case, but the remembered place of the target stays at
        // (15, 15). Asking does not shift it: after a case answered true, a target moved by 0
        // still counts as unmoved.
        follower->SetLocation(Centre(c.followerX, 15), 1);
        target->SetLocation(FTilePt{15 * 16 + 8, 15 * 16 + 8 + c.moved}, 1);
        EXPECT_EQ(follower->FollowIsPathUpdated(target), c.replan) << c.name;
    }
    // Another room is always a fresh plan.
    target->SetData(kFieldRoom, 7);
    EXPECT_TRUE(follower->FollowIsPathUpdated(target));
}

TEST_F(Walking, StaircaseInteractionsAreQueuedForEveryLevelPassedOrNotAtAll)
{
    BuildLot();
    Walker* walker = AddWalker(5, 5, nullptr, treetest::Node(kWaitOpcode, 0, 0));
    cXObject* first = Add(kStairs, 10, 10);
    // Going from level 1 to 3 takes a staircase on level 1 and one on level 2. With the second
    // missing nothing may be queued, or the person would climb one floor and be stranded there.
    EXPECT_EQ(walker->QueueStaircaseInteractions(1, 3), nullptr) << "no staircase on level 2";
    EXPECT_EQ(walker->CountActions(true), 0);
    cXObject* second = Add(kStairs, 12, 10);
    second->SetLevel(2);
    std::vector<cXObject*> down;
    // Going down, the list begins with the staircase nearest the start, so the one on level 2
    // comes before the one on level 1.
    EXPECT_EQ(walker->GetStaircaseList(3, 1, down), 2);
    EXPECT_EQ(down, (std::vector<cXObject*>{second, first}));
    // The answer is the staircase to be taken first, and the action for it is also first in the
    // queue.
    EXPECT_EQ(walker->QueueStaircaseInteractions(1, 3), first);
    ASSERT_EQ(walker->CountActions(true), 2);
    EXPECT_EQ(walker->GetIndAction(0, true)->GetObject(), first) << "run in the order of the levels";
    EXPECT_EQ(walker->GetIndAction(1, true)->GetObject(), second);
    EXPECT_EQ(walker->GetIndAction(0, true)->GetPriority(), 50);
}

// The route is invalidated by hand, or as the registry does for every
// person when the world changes under the routes.
class WalkingInvalidated : public Walking, public testing::WithParamInterface<bool>
{
};

TEST_P(WalkingInvalidated, ARouteInvalidatedWhileWalkingIsSearchedAgain)
{
    BuildLot();
    cXObject* lamp = AddLamp(25, 10, 4);
    Walker* walker = AddWalker(3, 11, lamp, GotoSlot());
    // The route has to be in use when it is invalidated, so the test waits for the walking state
    // first.
    for (int i = 0; i < 40 && (walker->states.empty() || walker->states.back() != cXPerson::kRouteWalking); ++i)
        ASSERT_TRUE(RunTicks(1));
    ASSERT_TRUE(walker->GetCurrentRoute());
    // True goes through the registry, which reaches the routes of all persons; false marks just
    // this one. The walker must react the same way to both.
    if (GetParam())
        registry.InvalidateAllRoutes();
    else
        walker->GetCurrentRoute()->SetValid(false);
    EXPECT_FALSE(walker->GetCurrentRoute()->GetValid());
    ASSERT_TRUE(RunUntilDone(walker));
    EXPECT_EQ(walker->outcome, kOutcomeTrue);
    // Walking notices the invalid route and passes through 15 back to 1; the second half is a
    // complete new search and walk to the same place.
    EXPECT_EQ(walker->states, (std::vector<int>{1, 18, 12, 3, 15, 1, 18, 12, 3, 9, 8}));
    EXPECT_EQ(walker->GetLocation(), Centre(25, 11));
}

// Runs the test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(ByHandOrByTheRegistry, WalkingInvalidated, testing::Bool());

// A walking person that a tree puts down with the good-location search
// forgets where it was going; with the facing taken from temp 0 its
// animator turns with it.
TEST_F(Walking, APersonPutDownByTheSearchDropsItsRoutesAndItsAnimatorTurns)
{
    BuildLot();
    cXObject* lamp = AddLamp(25, 10, 4);
    Walker* walker = AddWalker(3, 11, lamp, GotoSlot());
    for (int i = 0; i < 40 && !walker->IsRouting(); ++i)
        ASSERT_TRUE(RunTicks(1));
    ASSERT_TRUE(walker->IsRouting());
    // The animator may not exist yet, and without one there would be nothing to turn and no log to
    // read.
    if (!walker->GetAnimator())
        walker->CreateSAnimator();
    ASSERT_NE(walker->GetAnimator(), nullptr);
    // The animator may have turned during the walk already, so the count before the search is kept
    // and exactly one more is expected after it.
    const int turned = HeadlessOf(walker)->log.Count("setAnimationDirectionToPersonDirection");

    // The frame is made by hand: the lamp runs the primitive, and the stack object, here the
    // walker, is what gets put down. The facing is therefore read from the lamp's temp 0.
    StackElem frame;
    frame.stackObject = walker->GetID();
    XPrimParam operands{};
    operands.bytes[2] = 0x08; // facing from temp 0
    lamp->SetTemp(0, 3);
    TFGL_ACTIONS action = kTFGLNone;
    FTilePt at{};
    int level = 0;
    short relative = 0;
    ASSERT_EQ(lamp->TryFindGoodLocation(&frame, &operands, &action, &at, &level, &relative), TreeTav::kPrimTrue);
    EXPECT_EQ(action, kTFGLPlainSearch);
    // The old route began from a place where the person no longer stands, so being put down must
    // end it.
    EXPECT_FALSE(walker->IsRouting());
    // The odd number 3 is a diagonal facing, and it has to come through unrounded.
    EXPECT_EQ(walker->GetDirection(), 3) << "a person keeps an odd facing";
    EXPECT_EQ(HeadlessOf(walker)->log.Count("setAnimationDirectionToPersonDirection"), turned + 1);
}
