/*
 * Follows objects as they are placed, moved, turned, picked up and held, and checks what each step
 * changes around them. The fixture installs a real registry over a fake world grid and records the
 * notices sent to the layers above. Most tests set a wall, room or ground height on the grid, move
 * an object, then read its data fields, since many effects such as room, elevation and wall
 * adjacency are brought up to date by the move itself. Others check wall blocks, distances and the
 * trees that run when a chair starts facing a tile.
 */
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/services/PlacementServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

// Guids 8960 to 8965 are 0x2300 to 0x2305 in the tests. The kinds differ in their function table
// entries: 26 makes a chair, 6 gives the shelf wall adjacency, and 9 is the placement tree of
// counter and stool. Only the counter also has entry 25, which decides whether that tree runs when
// the faced mark changes. The desk's one slot sits half a tile off its centre.
const char* kKinds = R"(,
    {"name": "sofa", "definitions": [{"id": 1, "guid": 8960}]},
    {"name": "desk", "definitions": [{"id": 1, "guid": 8961, "slotResource": 8}],
     "slots": [{"id": 8, "slots": [{"type": "object", "x": 0.5, "standardHeight": 1}]}]},
    {"name": "chair", "definitions": [{"id": 1, "guid": 8962}],
     "functionTables": [{"id": 1, "trees": {"26": 4096}}]},
    {"name": "shelf", "definitions": [{"id": 1, "guid": 8963}],
     "functionTables": [{"id": 1, "trees": {"6": 4097}}]},
    {"name": "counter", "definitions": [{"id": 1, "guid": 8964}],
     "functionTables": [{"id": 1, "trees": {"9": 4098, "25": 4099}}]},
    {"name": "stool", "definitions": [{"id": 1, "guid": 8965}],
     "functionTables": [{"id": 1, "trees": {"9": 4098}}]})";

// What a move tells the layers above.
class Moves : public PlacementServices
{
public:
    void NotifyPieMenuRemoveObj(cXObject* object) override { pieMenu.push_back(object); }
    // Called for each real change of location, also for the one that leaves the world. The pie
    // menu notice comes only with leaving.
    void OnInstancesMoveCB(cXObject* object, const EVec3&) override { moved.push_back(object); }

    std::vector<cXObject*> pieMenu;
    std::vector<cXObject*> moved;
};

class RoomEvents : public Commander
{
public:
    int DoCommand(short code, int argument) override
    {
        // Other commands are ignored, so the list holds just the room announcements, in the order
        // they came.
        if (code == 142)
            rooms.push_back(argument);
        return 0;
    }
    std::vector<int> rooms;
};

class Location : public testing::Test
{
protected:
    // The services are installed before the registry starts. The destructor goes the other way, so
    // they are still there while the registry takes its objects down.
    Location()
    {
        SetPlacementServices(&moves);
        SetObjectModule(&registry);
        registry.Init();
    }
    ~Location() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
        SetPlacementServices(nullptr);
    }
    // The registry gives the object an id and keeps it, so tests use the plain pointer and never
    // delete it.
    cXObject* Add(unsigned int guid = 0x2300)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // Middle of a tile in sixteenths: tile (3, 3) gives (56, 56).
    static FTilePt Centre(int x, int y) { return FTilePt{x * 16 + 8, y * 16 + 8}; }
    // The registry's second list holds the objects that are out of the world.
    bool ListedOutOfWorld(cXObject* object)
    {
        const auto& list = registry.GetSecondObjectList();
        return std::find(list.begin(), list.end(), object) != list.end();
    }

    Moves moves;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
};

TEST_F(Location, LeavingTheWorldKeepsTheElevationAndTellsThePieMenu)
{
    cXObject* sofa = Add();
    grid.ground = -0.5f;
    sofa->SetLocation(Centre(3, 3), 1);
    EXPECT_FLOAT_EQ(sofa->GetElevation(), -8.0f); // 16 x the ground's height
    EXPECT_EQ(sofa->GetRect().left, 3 * 16);
    EXPECT_TRUE(moves.pieMenu.empty());
    ASSERT_EQ(moves.moved.size(), 1u);

    // The new ground height would give an elevation of 32. It stays at -8, because a move out of
    // the world doesn't read the ground.
    grid.ground = 2.0f;
    sofa->SetLocation(FTilePt{-1, -1}, 1);
    EXPECT_FLOAT_EQ(sofa->GetElevation(), -8.0f);
    EXPECT_EQ(moves.pieMenu, std::vector<cXObject*>{sofa});
    EXPECT_EQ(moves.moved.size(), 2u);
    EXPECT_TRUE(ListedOutOfWorld(sofa));
}

TEST_F(Location, TheSameLocationAgainStillReachesTheRegistry)
{
    cXObject* sofa = Add();
    sofa->SetLocation(Centre(3, 3), 1);
    EXPECT_FALSE(ListedOutOfWorld(sofa));
    moves.moved.clear();
    // Moved behind the registry's back; setting it again where it already
    // is sends no move notice, but the registry hears of it.
    sofa->SetLocation(FTilePt{-16, -16});
    sofa->SetLocation(FTilePt{-16, -16}, 1);
    EXPECT_TRUE(moves.moved.empty());
    EXPECT_TRUE(ListedOutOfWorld(sofa));
}

TEST_F(Location, RoomChangesAreAnnouncedOnlyForObjectsThatScoreRooms)
{
    RoomEvents events;
    grid.At(3, 3).room = 2;
    grid.At(4, 3).room = 5;
    cXObject* sofa = Add();
    sofa->SetLocation(Centre(3, 3), 1);
    // The room field follows the move even when the object doesn't affect room scores; only the
    // announcement is left out.
    EXPECT_TRUE(events.rooms.empty());
    EXPECT_EQ(sofa->GetData(kFieldRoom), 2);
    sofa->SetData(kFieldRoomScoreImpact, 1);
    sofa->SetLocation(Centre(4, 3), 1);
    // Both rooms are told, the one it left first and then the one it entered. Setting the same
    // place again tells neither.
    EXPECT_EQ(events.rooms, (std::vector<int>{2, 5}));
    sofa->SetLocation(Centre(4, 3), 1);
    EXPECT_EQ(events.rooms.size(), 2u);
}

TEST_F(Location, HeldObjectsFollowTurnedBySlot)
{
    cXObject* desk = Add(0x2301);
    cXObject* lamp = Add();
    desk->Place(Centre(3, 3), 1, nullptr, -1);
    lamp->Place(desk->GetLocation(), 1, desk, 0);
    EXPECT_EQ(lamp->GetContainer(), desk);
    EXPECT_EQ(lamp->GetData(kFieldContainerID), desk->GetID());
    EXPECT_EQ(lamp->GetData(kFieldSlotNumber), 0);
    // Put in, it takes the container's location; the slot's offset follows
    // the container's next move.
    EXPECT_EQ(lamp->GetLocation(), desk->GetLocation());
    // Setting the desk where it already stands is enough to carry its contents along. The slot is
    // 0.5 of a tile away, which is 8 sixteenths along one axis.
    desk->SetLocation(desk->GetLocation(), 1);
    const FTilePt facingNorth = lamp->GetLocation();
    EXPECT_NE(facingNorth, desk->GetLocation());
    EXPECT_EQ(std::abs(facingNorth.x - desk->GetLocation().x) + std::abs(facingNorth.y - desk->GetLocation().y), 8);
    // A half turn puts it on the other side.
    desk->SetData(kFieldDirection, 4);
    desk->SetLocation(desk->GetLocation(), 1);
    EXPECT_EQ(lamp->GetLocation().x - desk->GetLocation().x, desk->GetLocation().x - facingNorth.x);
    EXPECT_EQ(lamp->GetLocation().y - desk->GetLocation().y, desk->GetLocation().y - facingNorth.y);
    // Out of the world, the held object goes with it to the same place.
    desk->SetLocation(FTilePt{-1, -1}, 1);
    EXPECT_EQ(lamp->GetLocation(), (FTilePt{-1, -1}));
}

TEST_F(Location, PickupTakesItOutOfTheWorld)
{
    cXObject* sofa = Add();
    sofa->Place(Centre(5, 5), 1, nullptr, -1);
    // Confirms that the tile was really occupied, so that the empty answer after the pickup means
    // something.
    EXPECT_EQ(cXObject::GetRootObject(Centre(5, 5), 1), sofa);
    EXPECT_TRUE(sofa->Pickup());
    EXPECT_EQ(sofa->GetLocation(), (FTilePt{-1, -1}));
    EXPECT_EQ(cXObject::GetRootObject(Centre(5, 5), 1), nullptr);
    // A slot number of -1 means that the object is in no slot.
    EXPECT_EQ(sofa->GetData(kFieldSlotNumber), -1);
}

// Field 23 holds how far one turn goes, and the direction wraps within 8. Step 2 from 7 gives 9,
// which is 1; one step back from 0 gives 6; three steps of 1 from 3 give 6. A kind with step 0
// can't be turned.
struct TurnCase
{
    short step;
    short facing;
    int steps;
    short expected;
};

class Turning : public Location, public testing::WithParamInterface<TurnCase>
{
};

TEST_P(Turning, StepsOfTheKindsTurn)
{
    cXObject* sofa = Add();
    sofa->SetData(23, GetParam().step);
    sofa->SetData(kFieldDirection, GetParam().facing);
    sofa->Turn(GetParam().steps);
    EXPECT_EQ(sofa->GetDirection(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Turning,
                         testing::Values(TurnCase{2, 7, 1, 1}, TurnCase{2, 0, -1, 6}, TurnCase{1, 3, 3, 6},
                                         TurnCase{0, 3, 1, 3}, TurnCase{2, 3, 0, 3}));

TEST_F(Location, WallBlocksAtATileTurnIntoTheFacingsFrame)
{
    grid.At(3, 3).walls.AddWall(kWallNorth);
    // One bit for each of the eight directions, counted from the facing. A north wall is bit 0
    // when facing north; facing east it lies two places back, bit 6, which is 0x40. A tile off the
    // grid has no blocks.
    EXPECT_EQ(cXObject::GetWallBlockFlagsAtTile(CTilePt(3, 3, 1), 0), 0x01u);
    EXPECT_EQ(cXObject::GetWallBlockFlagsAtTile(CTilePt(3, 3, 1), 2), 0x40u);
    EXPECT_EQ(cXObject::GetWallBlockFlagsAtTile(CTilePt(30, 3, 1), 0), 0u);
    // An object's own blocked directions, turned by its facing.
    cXObject* screen = Add();
    screen->Place(Centre(3, 3), 1, nullptr, -1);
    // 0x81 turned one place left, with the top bit coming round to the bottom, gives 0x03.
    screen->SetData(53, 0x81);
    screen->SetData(kFieldDirection, 1);
    EXPECT_EQ(screen->GetWallBlockFlags(), 0x03u);
    // The tile's answer joins the wall with the object's own blocks. The north wall's 0x01 is
    // already contained in 0x03, so it doesn't show as an extra bit.
    EXPECT_EQ(cXObject::GetWallBlockFlagsAtTile(CTilePt(3, 3, 1), 0), 0x03u);
}

TEST_F(Location, AChairMarksTheTileItFaces)
{
    cXObject* table = Add();
    table->Place(Centre(4, 4), 1, nullptr, -1);
    cXObject* lamp = Add();
    // The mark applies to the whole stack on the faced tile, so this lamp must get and lose it
    // together with the table.
    lamp->Place(Centre(4, 4), 1, nullptr, -1); // stacked on the table
    EXPECT_EQ(table->GetFlags() & cXObject::kFlagFacedByChair, 0);
    // A sofa beside it faces it, but is no chair.
    cXObject* sofa = Add();
    sofa->SetData(kFieldDirection, 2);
    sofa->Place(Centre(3, 4), 1, nullptr, -1);
    EXPECT_EQ(table->GetFlags() & cXObject::kFlagFacedByChair, 0);

    cXObject* chair = Add(0x2302);
    ASSERT_TRUE(chair->IsChair());
    chair->SetData(kFieldDirection, 6); // west, towards the table
    chair->Place(Centre(5, 4), 1, nullptr, -1);
    EXPECT_NE(table->GetFlags() & cXObject::kFlagFacedByChair, 0);
    EXPECT_NE(lamp->GetFlags() & cXObject::kFlagFacedByChair, 0);
    // Turned away, the table's tile is no longer faced.
    chair->SetData(23, 1);
    chair->Turn(2);
    EXPECT_EQ(table->GetFlags() & cXObject::kFlagFacedByChair, 0);
    chair->Turn(-2);
    EXPECT_NE(table->GetFlags() & cXObject::kFlagFacedByChair, 0);
    chair->Pickup();
    EXPECT_EQ(lamp->GetFlags() & cXObject::kFlagFacedByChair, 0);
}

TEST_F(Location, WallAdjacencyInTheObjectsFrame)
{
    grid.At(3, 3).walls.AddWall(kWallNorth);
    cXObject* shelf = Add(0x2303);
    // The high bits are there to show that an update touches only the adjacency bits. The wall
    // ahead adds 0x4, and after the turn to the east it is on the left, which is 0x1 instead.
    shelf->SetData(5, 0x140);
    shelf->Place(Centre(3, 3), 1, nullptr, -1);
    EXPECT_EQ(shelf->GetData(5), 0x144);
    shelf->SetData(23, 1);
    shelf->Turn(2); // facing east, the wall is on its left
    EXPECT_EQ(shelf->GetData(5), 0x141);
    // Without an adjacency tree nothing is kept.
    cXObject* sofa = Add();
    // The sofa stands by the same wall but has no entry 6 in its table, so its field stays 0.
    sofa->Place(Centre(3, 3), 1, nullptr, -1);
    EXPECT_EQ(sofa->GetData(5), 0);
    // The wall taken down behind the objects' backs: the registry's command
    // brings every adjacency up to date.
    grid.At(3, 3).walls = TileWalls{};
    // Changing the grid alone doesn't reach the object: its field is stored, not worked out when
    // read, and stays stale until the command runs.
    EXPECT_EQ(shelf->GetData(5), 0x141);
    EXPECT_EQ(registry.DoCommand(ObjectModule::kUpdateWallAdjacencies, 0), 1);
    EXPECT_EQ(shelf->GetData(5), 0x140);
    EXPECT_EQ(sofa->GetData(5), 0);
}

struct StepCase
{
    const char* name;
    // Each entry is a tile and the wall segments to put there, which replace whatever the tile
    // had.
    std::vector<std::pair<std::pair<int, int>, unsigned int>> walls;
    CTilePt from;
    CTilePt to;
    bool blocked;
};

class WallSteps : public Location, public testing::WithParamInterface<StepCase>
{
};

TEST_P(WallSteps, StraightAndDiagonalSteps)
{
    for (const auto& [tile, segments] : GetParam().walls)
        grid.At(tile.first, tile.second).walls.segments = segments;
    CTilePt from = GetParam().from;
    CTilePt to = GetParam().to;
    EXPECT_EQ(cXObject::IsWallBlockInDirection(from, to), GetParam().blocked);
}

// A straight step is blocked by a wall on the shared edge, kept on either of the two tiles, or by
// a diagonal wall in the target. A diagonal step from (3, 3) to (4, 4) also looks at the corner
// tiles (4, 3) and (3, 4): a diagonal wall in one of them blocks it, and so does a wall between a
// corner tile and the target. Tiles that aren't neighbours, or lie on different levels, are never
// reported as blocked, whatever walls there are.
INSTANTIATE_TEST_SUITE_P(
    Table, WallSteps,
    testing::Values(
        StepCase{"StraightOpen", {}, CTilePt(3, 3, 1), CTilePt(4, 3, 1), false},
        StepCase{"StraightFromsEdge", {{{3, 3}, kWallEast}}, CTilePt(3, 3, 1), CTilePt(4, 3, 1), true},
        StepCase{"StraightTosEdge", {{{4, 3}, kWallWest}}, CTilePt(3, 3, 1), CTilePt(4, 3, 1), true},
        StepCase{"StraightIntoDiagonal", {{{4, 3}, kWallDiagonalA}}, CTilePt(3, 3, 1), CTilePt(4, 3, 1), true},
        StepCase{"StraightOtherEdge", {{{3, 3}, kWallNorth}}, CTilePt(3, 3, 1), CTilePt(4, 3, 1), false},
        StepCase{"NotNeighbours", {{{3, 3}, kWallEast}}, CTilePt(3, 3, 1), CTilePt(5, 3, 1), false},
        StepCase{"OtherLevel", {{{3, 3}, kWallEast}}, CTilePt(3, 3, 1), CTilePt(4, 3, 2), false},
        StepCase{"DiagonalOpen", {}, CTilePt(3, 3, 1), CTilePt(4, 4, 1), false},
        StepCase{"DiagonalCornerDiagonal", {{{4, 3}, kWallDiagonalB}}, CTilePt(3, 3, 1), CTilePt(4, 4, 1), true},
        StepCase{"DiagonalToSharesEdgeWithA", {{{4, 4}, kWallNorth}}, CTilePt(3, 3, 1), CTilePt(4, 4, 1), true},
        StepCase{"DiagonalBSharesEdgeWithTo", {{{3, 4}, kWallEast}}, CTilePt(3, 3, 1), CTilePt(4, 4, 1), true},
        StepCase{"DiagonalEdgeNotOnTheWay", {{{3, 3}, kWallWest}}, CTilePt(3, 3, 1), CTilePt(4, 4, 1), false}),
    [](const testing::TestParamInfo<StepCase>& row) { return row.param.name; });

// The one kind that asks the ground below whether it may go somewhere.
class Raft : public cXObject
{
public:
    using cXObject::cXObject;
    // The object is built on the sofa's selector, so this GUID is the only thing that sets it
    // apart from the sofa in the test.
    unsigned int GetGUID() const override { return 0xEF046632u; }
};

TEST_F(Location, OnlyTheRaftAsksTheGroundWhetherItCanGo)
{
    cXObject* sofa = Add();
    auto* raft = new Raft(catalog.Guid(0x2300));
    ASSERT_NE(registry.AddObject(raft, 0), 0);
    raft->Initialize();
    // The ray starts at the asked level and looks down. Ground at 1.0 is above the start for level
    // 1, so the raft is refused; level 2 starts higher and hits it. The sofa is accepted without a
    // hit.
    grid.ground = 1.0f; // above the ray's start: no hit
    EXPECT_TRUE(sofa->IsLocationRoutable(Centre(3, 3), 1));
    EXPECT_FALSE(raft->IsLocationRoutable(Centre(3, 3), 1));
    EXPECT_TRUE(raft->IsLocationRoutable(Centre(3, 3), 2));
    grid.ground = -1.0f;
    EXPECT_TRUE(raft->IsLocationRoutable(Centre(3, 3), 1));
    // The ray still hits the ground here; it is the kind of surface that refuses the raft.
    grid.groundSurface = 0x10;
    EXPECT_FALSE(raft->IsLocationRoutable(Centre(3, 3), 1));
    EXPECT_FALSE(grid.lastRayShellMode);
}

TEST_F(Location, DistancesAndDirections)
{
    // Zero and negative input both give 0, so a caller gets neither a NaN nor an error.
    EXPECT_FLOAT_EQ(cXObject::ApproxSqrt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(cXObject::ApproxSqrt(-4.0f), 0.0f);
    // Two Newton steps from 1 + x / 20: coarse far from 1.
    EXPECT_NEAR(cXObject::ApproxSqrt(1.0f), 1.0f, 1e-4f);
    // The first guess is 1 + 25 / 20 = 2.25. One step gives (2.25 + 25 / 2.25) / 2 = 6.68 and the
    // second 5.21, where the true root is 5. The exact digits are expected because the distances
    // below carry the same error.
    EXPECT_FLOAT_EQ(cXObject::ApproxSqrt(25.0f), 5.2113795f);
    cXObject* a = Add();
    cXObject* b = Add();
    a->SetLocation(Centre(1, 1), 1);
    b->SetLocation(Centre(4, 5), 1);
    // 3 tiles across and 4 down make 25 under the root. In sixteenths that is 48 and 64, so 6400,
    // and the coarse root of it is not 16 times the other distance.
    EXPECT_FLOAT_EQ(a->CalcShortDistance(b), 5.2113795f);
    EXPECT_FLOAT_EQ(a->CalcShortDistanceIn16thsOfTiles(b), cXObject::ApproxSqrt(6400.0f));
    a->SetData(kFieldDirection, 3);
    EXPECT_FLOAT_EQ(a->GetDirectionVector().x, 0.70710677f);
    // The reverse is four eighths further: 3 + 4 = 7.
    EXPECT_EQ(a->GetReverseDirection(), 7);
    // A direction this far out of range gives a zero vector and no wrapped one.
    a->SetData(kFieldDirection, -9);
    EXPECT_EQ(a->GetDirectionVector(), (EVec3{0.0f, 0.0f, 0.0f}));
}

} // namespace

namespace
{

// Notes the primitives its trees run.
class Noting : public cXObject
{
public:
    using cXObject::cXObject;
    // Runs nothing: it notes the opcode and reports success, so the tree takes its true exit.
    int TryElement(StackElem*, short opcode, XPrimParam*) override
    {
        ran.push_back(opcode);
        return kPrimTrue;
    }
    std::vector<short> ran;
};

TEST_F(Location, OnlyObjectsWhoseFacedBitChangedAndCareRunTheirPlacementTree)
{
    treetest::TestBehavior behavior;
    treetest::TreeSpec spec;
    // A tree of one node. The 9 is the node's opcode, which is what the objects note; that the
    // table entry is also 9 is a coincidence.
    spec.nodes = {treetest::Node(9, treetest::T, treetest::F)};
    behavior.Add(4098, spec);
    ObjSelector* counterKind = catalog.Guid(0x2304);
    ObjSelector* stoolKind = catalog.Guid(0x2305);
    counterKind->mpBehavior = &behavior;
    stoolKind->mpBehavior = &behavior;
    auto make = [this](ObjSelector* kind) {
        auto* object = new Noting(kind);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        // Both objects go to the same tile, so a single chair changes the mark of both at once.
        object->Place(Centre(4, 4), 1, nullptr, -1);
        // Placing the object may already have run its tree, and only what the chair causes is to
        // be counted.
        object->ran.clear();
        return object;
    };
    Noting* counter = make(counterKind);
    Noting* stool = make(stoolKind);

    cXObject* chair = Add(0x2302);
    chair->SetData(kFieldDirection, 6);
    chair->Place(Centre(5, 4), 1, nullptr, -1);
    EXPECT_NE(counter->GetFlags() & cXObject::kFlagFacedByChair, 0);
    EXPECT_NE(stool->GetFlags() & cXObject::kFlagFacedByChair, 0);
    // The stool got the mark as well and has the same placement tree, but it lacks entry 25 and so
    // runs nothing.
    EXPECT_EQ(counter->ran, std::vector<short>{9});
    EXPECT_TRUE(stool->ran.empty());
    // Faced again: no change, no tree.
    cXObject::UpdateChairFacing(4, 4, 1);
    EXPECT_EQ(counter->ran.size(), 1u);

    // The selectors belong to the fixture's catalog and live longer than the local behavior.
    // Without the reset they would still point at it when the fixture takes the registry down.
    counterKind->mpBehavior = nullptr;
    stoolKind->mpBehavior = nullptr;
}

} // namespace
