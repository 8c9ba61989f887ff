/*
 * These tests ask single objects whether they may stand on a tile, lie in a container slot, or be
 * picked up or deleted by the player, and check both the answer and the code it leaves behind. The
 * fixture makes objects that are allowed nearly everything, and each test then takes away one
 * permission or changes one tile, so a refusal has one cause. Scenes are built by writing location
 * and footprint directly, while the object under test goes through CanPlace or its player
 * variants. The code and the object in the way are static members shared by all objects, so they
 * are cleared before a try and when a fixture ends. The last part repeats some questions with
 * placement services installed, which can refuse or accept by their own rules.
 */
#include "simulation/objects/services/PlacementServices.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The catalogue text below holds the same numbers in decimal, 0x2100 being 8448, and the two must
// be changed together.
enum Guid : unsigned int
{
    kChair = 0x2100,
    kNarrow = 0x2101,
    kPicture = 0x2102,
    kWallPiece = 0x2103,
    kTable = 0x2104,
    kWalker = 0x2105,
    kRoof = 0x2106,
};

// Begins with a comma because it continues a list of entries. The table's slots are numbered from
// 0 to 3 in the order written, with heights 1, 1, 3 and 5, and the container tests rely on those
// positions. The footprint 33 is 0x21, one hexadecimal digit for each side.
const char* kKinds = R"(,
    {"name": "chair", "definitions": [{"id": 1, "guid": 8448}]},
    {"name": "narrow", "definitions": [{"id": 1, "guid": 8449, "tileWidth": 15, "footprint": 33}]},
    {"name": "picture", "definitions": [{"id": 1, "guid": 8450}]},
    {"name": "wallpiece", "definitions": [{"id": 1, "guid": 8451, "type": 5}]},
    {"name": "table", "definitions": [{"id": 1, "guid": 8452, "slotResource": 7}],
     "slots": [{"id": 7, "slots": [
        {"type": "object", "standardHeight": 1},
        {"type": "object", "x": 0.25, "standardHeight": 1},
        {"type": "object", "x": 0.5, "standardHeight": 3},
        {"type": "object", "y": 0.5, "standardHeight": 5}]}]},
    {"name": "walker", "definitions": [{"id": 1, "guid": 8453, "type": 2}]},
    {"name": "roof", "definitions": [{"id": 1, "guid": 8454, "type": 14}]})";

// A person whose person data widens its footprint.
class Walker : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsPerson() const override { return true; }
    // Answers only for index 33, the one the footprint test varies; every other index reads as 0.
    short GetPersonDataField(int index) const override { return index == 33 ? widen : 0; }
    short widen = 0;
};

// Holds a complete small world for each test, together with the helpers that build scenes. The
// registry is the last member, so it is destroyed before the catalogue, grid and world it was used
// with.
class Placement : public testing::Test
{
protected:
    Placement()
    {
        SetObjectModule(&registry);
        registry.Init();
    }
    ~Placement() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
        // These statics outlive the fixture. The conflict pointer would otherwise go on naming an
        // object from a registry that has been emptied.
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
    }

    // Registered, initialised, allowed on and off grass, at every height,
    // picked up and deleted by the player.
    cXObject* Add(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        // A result of 0 would mean that the object did not get into the registry.
        EXPECT_NE(registry.AddObject(object, 0), 0);
        Ready(object);
        return object;
    }
    static void Ready(cXObject* object)
    {
        // Initialize runs first, so the permissions written afterwards are the ones that hold
        // during the test.
        object->Initialize();
        object->SetData(kFieldPlacementFlags, 0x3);
        // All sixteen height bits are set. Bit 0 stands for height 1, bit 2 for height 3.
        object->SetData(4, static_cast<short>(0xFFFF));
        // Bit 0x2 lets the player pick the object up; the pickup test takes it away to get code
        // 37.
        object->SetData(kFieldUserFlags, 0x2 | 0x8);
    }
    static FTilePt Centre(int x, int y) { return FTilePt{x * 16 + 8, y * 16 + 8}; }
    // Standing on a tile with its footprint.
    static void Stand(cXObject* object, int x, int y, float elevation = 0.0f)
    {
        // The location is written first, because the footprint and the placement spec below are
        // both worked out from it.
        object->SetLocation(Centre(x, y));
        FTileRect rect;
        object->ComputeRect(object->GetLocation(), &rect);
        object->SetRect(rect);
        object->SetElevation(elevation);
        // A null container with slot -1 means the floor. No CanPlace is asked here, so a scene may
        // put two objects on one tile.
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
    }
    static void ZeroExtent(cXObject* object, short wallPlacement, short mask = 0)
    {
        // The flag is added to those already set. The two fields after it are compared with the
        // same fields of the other object: field 13 names the wall segment, field 63 is a mask in
        // which a shared bit collides.
        object->SetData(kFieldFlags, static_cast<short>(object->GetFlags() | cXObject::kFlagZeroExtent));
        object->SetData(13, wallPlacement);
        object->SetData(63, mask);
    }
    // Into a containment slot of the container.
    static void Hold(cXObject* container, int slot, cXObject* object)
    {
        // The spec takes the container's own location, so the container must already stand where
        // it is meant to be.
        PlacementSpec spec(container->GetLocation(), 1, container, slot);
        object->Place(&spec);
    }
    bool TryAt(cXObject* object, int x, int y, int level = 1)
    {
        // Cleared so that a successful try is seen to leave 0 and null, and not what an earlier
        // refusal left.
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
        return object->CanPlace(Centre(x, y), level, nullptr, -1);
    }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
};

// The facing goes into the direction field, and widen matters only for the walker row.
struct RectCase
{
    const char* name;
    unsigned int guid;
    short facing;
    short widen;
    FTileRect expected;
};

class Footprints : public Placement, public testing::WithParamInterface<RectCase>
{
};

TEST_P(Footprints, RectangleAroundTheLocation)
{
    const RectCase& row = GetParam();
    cXObject* object = nullptr;
    if (row.guid == kWalker)
    {
        // Built directly instead of through ConstructObject, since only a Walker has the widen
        // value that the row sets.
        auto* walker = new Walker(catalog.Guid(kWalker));
        EXPECT_NE(registry.AddObject(walker, 0), 0);
        Ready(walker);
        walker->widen = row.widen;
        object = walker;
    }
    else
        object = Add(row.guid);
    object->SetData(kFieldDirection, row.facing);
    FTileRect rect;
    // The location is passed in, so the object need not stand anywhere. Left and right lie on the
    // y axis, top and bottom on the x axis: a whole tile around (100, 200) gives 200 + 8 = 208 for
    // left and 100 + 8 = 108 for top.
    object->ComputeRect(FTilePt{100, 200}, &rect);
    EXPECT_EQ(rect.left, row.expected.left);
    EXPECT_EQ(rect.top, row.expected.top);
    EXPECT_EQ(rect.right, row.expected.right);
    EXPECT_EQ(rect.bottom, row.expected.bottom);
}

// The digits of 0x21 turn with the object. Facing north the narrow one starts as 207, 107, 193,
// 93; north draws 193 in to 194 and east draws 107 in to 105. Facing east the same digits act on
// east and south, giving 106 and 205. The person starts 3 units each way, and the third digit of
// 0x0100 moves its south side from 203 to 204, but not at the odd facing 1.
INSTANTIATE_TEST_SUITE_P(Table, Footprints,
                         testing::Values(RectCase{"WholeTile", kChair, 0, 0, {208, 108, 192, 92}},
                                         // Width 15 gives +-7; footprint 0x21 draws north in by 1 and east by 2.
                                         RectCase{"NarrowFacingNorth", kNarrow, 0, 0, {207, 105, 194, 93}},
                                         RectCase{"NarrowFacingEast", kNarrow, 2, 0, {205, 106, 193, 93}},
                                         RectCase{"NarrowFacingSouth", kNarrow, 4, 0, {206, 107, 193, 95}},
                                         // A person is six wide; person data 33 of 0x0100 widens its south side.
                                         RectCase{"PersonWidened", kWalker, 0, 0x0100, {204, 103, 197, 97}},
                                         RectCase{
                                             "PersonOddFacingNotWidened", kWalker, 1, 0x0100, {203, 103, 197, 97}}),
                         [](const testing::TestParamInfo<RectCase>& row) { return row.param.name; });

// The scene is a function because table rows are created before any fixture exists. It takes the
// base fixture, since the derived one needs this type for its parameter and is declared later.
struct PlaceCase
{
    const char* name;
    // Builds the scene and answers the object to place at tile (3, 3).
    std::function<cXObject*(Placement&)> scene;
    bool placed;
    int code;
};

// The helpers are protected in the base, and the scene lambdas are not members of the fixture. The
// using declarations make them reachable from outside.
class PlaceTable : public Placement, public testing::WithParamInterface<PlaceCase>
{
public:
    using Placement::Add;
    using Placement::Stand;
    using Placement::ZeroExtent;
    worldtest::FakeWorldGrid& Grid() { return grid; }
};

TEST_P(PlaceTable, RefusalsLeaveTheirCode)
{
    // The scene runs inside the fixture of this very test, so what it builds is gone before the
    // next row.
    cXObject* object = GetParam().scene(*this);
    EXPECT_EQ(TryAt(object, 3, 3), GetParam().placed);
    EXPECT_EQ(cXObject::gPlacementError, GetParam().code);
}

PlaceTable& As(Placement& p)
{
    // The cast is not checked at run time. It holds because the one caller that runs a scene
    // passes a PlaceTable.
    return static_cast<PlaceTable&>(p);
}

// The first kind and segment belong to the object already standing, the second to the one being
// placed, and the order matters. On one shared segment a picture may join a wall piece, but a wall
// piece may not join a picture; two of the same sort are refused as well. All those refusals leave
// 22.
cXObject* ZeroPair(Placement& p, unsigned int standing, unsigned int placed, short standingSegment, short placedSegment)
{
    PlaceTable& t = As(p);
    cXObject* there = t.Add(standing);
    PlaceTable::ZeroExtent(there, standingSegment);
    PlaceTable::Stand(there, 3, 3);
    cXObject* object = t.Add(placed);
    PlaceTable::ZeroExtent(object, placedSegment);
    return object;
}

// Each row starts from a free tile and an object with full permissions. Tile (3, 3) covers 48 to
// 64 on both axes, which is the range the rectangles below are measured against.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceTable,
    testing::Values(
        PlaceCase{"FreeTile", [](Placement& p) { return As(p).Add(kChair); }, true, 0},
        PlaceCase{"NotEditableAndBlocked",
                  [](Placement& p) {
                      As(p).Grid().At(3, 3).flags = 0x30;
                      return As(p).Add(kChair);
                  },
                  false, 1},
        PlaceCase{"NonStructureAgainstStructure", [](Placement& p) { return ZeroPair(p, kWallPiece, kPicture, 1, 1); },
                  true, 0},
        PlaceCase{"StructureAgainstNonStructure", [](Placement& p) { return ZeroPair(p, kPicture, kWallPiece, 1, 1); },
                  false, 22},
        PlaceCase{"TwoNonStructures", [](Placement& p) { return ZeroPair(p, kPicture, kPicture, 1, 1); }, false, 22},
        PlaceCase{"TwoStructures", [](Placement& p) { return ZeroPair(p, kWallPiece, kWallPiece, 4, 4); }, false, 22},
        PlaceCase{"DifferentSegments", [](Placement& p) { return ZeroPair(p, kPicture, kPicture, 1, 4); }, true, 0},
        PlaceCase{"ZeroExtentMaskOnCentre",
                  [](Placement& p) {
                      cXObject* there = As(p).Add(kPicture);
                      PlaceTable::ZeroExtent(there, 0, 1);
                      PlaceTable::Stand(there, 3, 3);
                      cXObject* object = As(p).Add(kChair);
                      // Both objects have bit 0 in field 63. The shared bit makes them collide
                      // even though the one standing there has zero extent.
                      object->SetData(63, 1);
                      return object;
                  },
                  false, 11},
        PlaceCase{"ZeroExtentRulesOnlyOnTheCentreTile",
                  [](Placement& p) {
                      cXObject* there = As(p).Add(kPicture);
                      PlaceTable::ZeroExtent(there, 0, 1);
                      // The same shared mask as in the row above, but one tile to the east, so the
                      // two do not meet on the tile of the chair's centre. The footprint set next
                      // covers 40 to 80 on both axes and so overlaps the chair.
                      PlaceTable::Stand(there, 4, 3);
                      // Its footprint reaches over, but zero extent skips the full test.
                      there->SetRect(FTileRect{80, 80, 40, 40});
                      cXObject* object = As(p).Add(kChair);
                      object->SetData(63, 1);
                      return object;
                  },
                  true, 0},
        PlaceCase{"NeighbourReachingOver",
                  [](Placement& p) {
                      cXObject* there = As(p).Add(kChair);
                      PlaceTable::Stand(there, 4, 3);
                      // Set after Stand, which writes a footprint of its own. This one covers x 60
                      // to 80 and y 50 to 62, so it reaches 4 units into tile (3, 3) from the
                      // neighbouring tile.
                      there->SetRect(FTileRect{62, 80, 50, 60});
                      return As(p).Add(kChair);
                  },
                  false, 11},
        PlaceCase{"NeighbourTouchingOnly",
                  [](Placement& p) {
                      // The neighbour covers x 64 to 80 and the chair would cover 48 to 64. They
                      // share the edge at 64, and an edge alone is no overlap.
                      PlaceTable::Stand(As(p).Add(kChair), 4, 3);
                      return As(p).Add(kChair);
                  },
                  true, 0},
        PlaceCase{"VerticalGapOf32SharesATile",
                  [](Placement& p) {
                      // The footprints are the same and only the elevation keeps the two apart: 32
                      // units is the first gap that is enough, and the next row shows that 31 is
                      // not.
                      PlaceTable::Stand(As(p).Add(kChair), 3, 3, 32.0f);
                      cXObject* object = As(p).Add(kChair);
                      object->SetElevation(0.0f);
                      return object;
                  },
                  true, 0},
        PlaceCase{"VerticalGapOf31Collides",
                  [](Placement& p) {
                      PlaceTable::Stand(As(p).Add(kChair), 3, 3, 31.0f);
                      cXObject* object = As(p).Add(kChair);
                      // The elevation of the object being placed counts as well, so it is set here
                      // and the gap is exactly 31.
                      object->SetElevation(0.0f);
                      return object;
                  },
                  false, 11},
        PlaceCase{"WallCrossed",
                  [](Placement& p) {
                      // The wall covers x 48 to 64 and y 40 to 72, so it runs over the whole of
                      // tile (3, 3).
                      As(p).Grid().walls.push_back(FTileRect{72, 64, 40, 48});
                      return As(p).Add(kChair);
                  },
                  false, 7},
        PlaceCase{"WallTestOwnCode",
                  [](Placement& p) {
                      // No wall is added here. The grid's own wall test answers with 5, and that
                      // number must come through unchanged instead of becoming 7.
                      As(p).Grid().wallCode = 5;
                      return As(p).Add(kChair);
                  },
                  false, 5},
        PlaceCase{"OffGrassOnly",
                  [](Placement& p) {
                      // Bit 0x1 alone admits tiles without grass, so the tile is given grass to be
                      // refused.
                      As(p).Grid().At(3, 3).grass = true;
                      cXObject* object = As(p).Add(kChair);
                      object->SetData(kFieldPlacementFlags, 0x1);
                      return object;
                  },
                  false, 20},
        PlaceCase{"GrassOnly",
                  [](Placement& p) {
                      // The fake grid's tiles have no grass unless told otherwise, so an object
                      // with only bit 0x2 is refused without touching the tile.
                      cXObject* object = As(p).Add(kChair);
                      object->SetData(kFieldPlacementFlags, 0x2);
                      return object;
                  },
                  false, 19},
        PlaceCase{"MustBeOutdoors",
                  [](Placement& p) {
                      // Tiles of the fake grid count as outside by default. This row has to change
                      // that, while the indoor row below is refused on an untouched tile.
                      As(p).Grid().At(3, 3).outside = false;
                      cXObject* object = As(p).Add(kChair);
                      // Field 30 with 1 asks for a tile outside, with 2 for one that is not.
                      object->SetData(30, 1);
                      return object;
                  },
                  false, 9},
        PlaceCase{"MustBeIndoors",
                  [](Placement& p) {
                      cXObject* object = As(p).Add(kChair);
                      object->SetData(30, 2);
                      return object;
                  },
                  false, 10},
        PlaceCase{"RoofOnRoofedTile",
                  [](Placement& p) {
                      As(p).Grid().At(3, 3).flags = 0x08;
                      return As(p).Add(kRoof);
                  },
                  false, 11},
        PlaceCase{"NoHeightAllowed",
                  [](Placement& p) {
                      // The mask 0x2 allows height 2 only, and the floor counts as height 1.
                      cXObject* object = As(p).Add(kChair);
                      object->SetData(4, 0x2);
                      return object;
                  },
                  false, 24}),
    [](const testing::TestParamInfo<PlaceCase>& row) { return row.param.name; });

TEST_F(Placement, LevelsAndBounds)
{
    cXObject* chair = Add(kChair);
    // Level 1 is good, while 0 and 5 are both refused with 2.
    EXPECT_FALSE(TryAt(chair, 3, 3, 5));
    EXPECT_EQ(cXObject::gPlacementError, 2);
    EXPECT_FALSE(TryAt(chair, 3, 3, 0));
    EXPECT_EQ(cXObject::gPlacementError, 2);
    // The grid has tiles 0 to 15 in each direction, so 16 is the first one outside and 15 the last
    // that is accepted.
    EXPECT_FALSE(TryAt(chair, 16, 3));
    EXPECT_EQ(cXObject::gPlacementError, 1);
    EXPECT_TRUE(TryAt(chair, 15, 15));
}

TEST_F(Placement, CollisionNamesTheObjectInTheWay)
{
    cXObject* there = Add(kChair);
    Stand(there, 3, 3);
    cXObject* chair = Add(kChair);
    EXPECT_FALSE(TryAt(chair, 3, 3));
    // Besides the code, the refusal names the object that was hit.
    EXPECT_EQ(cXObject::gPlacementConflict, there);
    // Not against itself.
    Stand(chair, 5, 5);
    EXPECT_TRUE(TryAt(chair, 5, 5));
}

TEST_F(Placement, ContainerSlots)
{
    cXObject* table = Add(kTable);
    Stand(table, 3, 3);
    // Field 28 is how much the table can bear and field 27 how much an object weighs, so a cup of
    // 4 fits within 10 and a cup of 11 is refused with 14.
    table->SetData(28, 10);
    cXObject* cup = Add(kChair);
    cup->SetData(27, 4);
    const FTilePt at = table->GetLocation();

    EXPECT_TRUE(cup->CanPlace(at, 1, table, 1));
    // The slots run from 0 to 3, so 4 is the first number without a slot.
    EXPECT_FALSE(cup->CanPlace(at, 1, table, 4));
    EXPECT_EQ(cXObject::gPlacementError, 13);
    cup->SetData(27, 11);
    EXPECT_FALSE(cup->CanPlace(at, 1, table, 1));
    EXPECT_EQ(cXObject::gPlacementError, 14);
    cup->SetData(27, 4);
    // Height 3 only when the object allows it.
    cup->SetData(4, 0x1);
    EXPECT_FALSE(cup->CanPlace(at, 1, table, 2));
    EXPECT_EQ(cXObject::gPlacementError, 24);
    // Bit 2 is height 3, the height of slot 2. The mask 0x1 before it allowed only height 1.
    cup->SetData(4, 0x4);
    EXPECT_TRUE(cup->CanPlace(at, 1, table, 2));
    // All heights are allowed again, so the refusals that follow can only come from the slots
    // being occupied.
    cup->SetData(4, static_cast<short>(0xFFFF));

    // Slot 0 sits at the origin: something in slot 0 blocks slot 1 of the
    // same height, and an occupied slot is taken.
    cXObject* plate = Add(kChair);
    // Slot 0 lies at the origin and slot 1 only a quarter away, both at height 1, so the plate is
    // in the way of either.
    Hold(table, 0, plate);
    EXPECT_FALSE(cup->CanPlace(at, 1, table, 1));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    EXPECT_FALSE(cup->CanPlace(at, 1, table, 0));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    // Slot 2 is at height 3, and the plate at height 1 does not block it.
    EXPECT_TRUE(cup->CanPlace(at, 1, table, 2));
}

TEST_F(Placement, ContainmentLoopIsRefused)
{
    cXObject* outer = Add(kTable);
    Stand(outer, 3, 3);
    cXObject* inner = Add(kTable);
    // Gives the inner table room, so that the refusal below is about the loop and not about
    // weight.
    inner->SetData(28, 10);
    Hold(outer, 2, inner);
    inner->SetLocation(outer->GetLocation()); // a held object is where its container is
    ASSERT_EQ(inner->GetContainer(), outer);
    // The outer table already holds the inner one, so putting it into the inner one would make
    // each contain the other.
    EXPECT_FALSE(outer->CanPlace(outer->GetLocation(), 1, inner, 2));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    // The shortest loop, an object as its own container, gets the same code.
    EXPECT_FALSE(outer->CanPlace(outer->GetLocation(), 1, outer, 2));
    EXPECT_EQ(cXObject::gPlacementError, 11);
}

TEST_F(Placement, UserPlacementWantsTileCentres)
{
    cXObject* chair = Add(kChair);
    EXPECT_TRUE(chair->UserCanPlace(Centre(3, 3), 1, nullptr, -1));
    // The point (55, 56) is one unit west of the centre. The player's variant refuses it without
    // leaving a code, unlike the refusals that follow.
    EXPECT_FALSE(chair->UserCanPlace(FTilePt{3 * 16 + 7, 3 * 16 + 8}, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 0);
    // The tile is otherwise free; being not editable is enough to refuse the player.
    grid.At(3, 3).editable = false;
    EXPECT_FALSE(chair->UserCanPlace(Centre(3, 3), 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 1);

    cXObject* table = Add(kTable);
    Stand(table, 5, 5);
    table->SetData(28, 10);
    // In a container the point asked is the container's own location, here the centre of (5, 5).
    EXPECT_TRUE(chair->UserCanPlace(table->GetLocation(), 1, table, 1));
    // Height 5 slots are not for the player.
    EXPECT_FALSE(chair->UserCanPlace(table->GetLocation(), 1, table, 3));
    EXPECT_EQ(cXObject::gPlacementError, 11);
}

TEST_F(Placement, PickupRefusals)
{
    cXObject* chair = Add(kChair);
    Stand(chair, 3, 3);
    EXPECT_TRUE(chair->UserCanPickup());
    EXPECT_TRUE(chair->UserCanDelete());

    // Drops bit 0x2 and keeps 0x8. Each condition in this test is undone before the next is set,
    // so one cause at a time is in force and its code can be told from the others.
    chair->SetData(kFieldUserFlags, 0x8);
    EXPECT_FALSE(chair->UserCanPickup());
    EXPECT_EQ(cXObject::gPlacementError, 37);
    chair->SetData(kFieldUserFlags, 0xA);

    chair->SetData(kFieldInUse, 1);
    EXPECT_FALSE(chair->UserCanPickup());
    EXPECT_EQ(cXObject::gPlacementError, 38);
    chair->SetData(kFieldInUse, 0);
    // The occupied flag is added to the other flags and later removed with a mask. It gives the
    // same code 38 as the in-use field, though either is enough by itself.
    chair->SetData(kFieldFlags, static_cast<short>(chair->GetFlags() | cXObject::kFlagOccupied));
    EXPECT_FALSE(chair->UserCanPickup());
    EXPECT_EQ(cXObject::gPlacementError, 38);
    chair->SetData(kFieldFlags, static_cast<short>(chair->GetFlags() & ~cXObject::kFlagOccupied));

    // The tile under the chair matters for pickup too, not only for placing.
    grid.At(3, 3).editable = false;
    EXPECT_FALSE(chair->UserCanPickup());
    EXPECT_EQ(cXObject::gPlacementError, 39);
    grid.At(3, 3).editable = true;

    // What it holds must be picked up too; and a full object is not deleted.
    cXObject* table = Add(kTable);
    Stand(table, 6, 6);
    cXObject* cup = Add(kChair);
    Hold(table, 1, cup);
    // The cup has all permissions, so holding it does not stop the pickup, but the table cannot be
    // deleted while it holds something.
    EXPECT_TRUE(table->UserCanPickup());
    EXPECT_FALSE(table->UserCanDelete());
    // The table's own flags are unchanged. The 37 comes from the cup inside, because picking up
    // the table would take the cup along.
    cup->SetData(kFieldUserFlags, 0);
    EXPECT_FALSE(table->UserCanPickup());
    EXPECT_EQ(cXObject::gPlacementError, 37);
}

TEST_F(Placement, APersonIsNoContainerForTheBuildTools)
{
    auto* walker = new Walker(catalog.Guid(kWalker));
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    Ready(walker);
    Stand(walker, 2, 2);
    cXObject* cup = Add(kChair);
    // Refused with no code left, even though the cup has every permission.
    EXPECT_FALSE(cup->UserCanPlace(Centre(2, 2), 1, walker, 0));
    EXPECT_EQ(cXObject::gPlacementError, 0);
}

TEST_F(Placement, ObstaclesOnATile)
{
    cXObject* rug = Add(kChair);
    // Replaces all the flags with the one that lets people walk over the object.
    rug->SetData(kFieldFlags, static_cast<short>(cXObject::kFlagPeopleMayPass));
    Stand(rug, 3, 3);
    EXPECT_EQ(cXObject::GetRootObject(Centre(3, 3), 1), rug);
    // The rug is still the first object on the tile, but it does not count as an obstacle.
    EXPECT_EQ(cXObject::GetObstacleAtLocation(Centre(3, 3), 1, false), nullptr);
    cXObject* box = Add(kChair);
    Stand(box, 3, 3);
    // The search goes past the rug to the box, so an object people may pass does not end it.
    EXPECT_EQ(cXObject::GetObstacleAtLocation(Centre(3, 3), 1, false), box);
    EXPECT_EQ(cXObject::GetRootObject(Centre(4, 3), 1), nullptr);
}

} // namespace

namespace
{

// Stands in for the services around the placement code, with plain members that a test sets before
// it asks. The tile override answers no for every tile with x 7, which gives one column where
// placement is refused, and the owned objects are simply the ids listed in cars.
class Services : public PlacementServices
{
public:
    bool CheckForZeroExtentOverride(const CTilePt& tile, cXObject*) override { return tile.GetX() != 7; }
    bool IsTavSpawned(cXObject*) override { return spawned; }
    FamilyImpl* GetSelectedFamily() override { return family; }
    bool CheckForOwnedObject(FamilyImpl*, short id) override
    {
        for (short owned : cars)
            if (owned == id)
                return true;
        return false;
    }
    int GetParkingLots(cXObject*) override { return parking; }

    bool spawned = true;
    FamilyImpl* family = nullptr;
    std::vector<short> cars;
    int parking = 0;
};

class PlacementWithServices : public Placement
{
protected:
    // Installed after the base fixture is set up and removed before the services object is
    // destroyed, so the pointer is never left on a dead object.
    PlacementWithServices() { SetPlacementServices(&services); }
    ~PlacementWithServices() override { SetPlacementServices(nullptr); }

    Services services;
};

TEST_F(PlacementWithServices, PersonsOnBlockedTiles)
{
    auto* walker = new Walker(catalog.Guid(kWalker));
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    Ready(walker);
    Stand(walker, 2, 2);
    grid.At(3, 3).flags = WorldGrid::kTileBlocked;
    // Only the selected person may step from a free tile onto a blocked one,
    // and only where routing allows it.
    EXPECT_FALSE(TryAt(walker, 3, 3));
    EXPECT_EQ(cXObject::gPlacementError, 1);
    // Being selected is not enough: the next try is still refused, and direct control is what
    // turns the answer.
    world.selected = walker;
    EXPECT_FALSE(TryAt(walker, 3, 3));
    walker->SetDirectControl(true);
    EXPECT_TRUE(TryAt(walker, 3, 3));
    walker->SetDirectControl(false);
    // From a blocked tile it may go on.
    grid.At(2, 2).flags = WorldGrid::kTileBlocked;
    EXPECT_TRUE(TryAt(walker, 3, 3));
    // A person the spawner did not make is accepted at once.
    services.spawned = false;
    // Level 9 would otherwise be out of range, so accepting it shows that the usual tests are
    // skipped for such a person.
    EXPECT_TRUE(walker->CanPlace(Centre(3, 3), 9, nullptr, -1));
}

TEST_F(PlacementWithServices, TheTilesZeroExtentOverrideRefuses)
{
    cXObject* chair = Add(kChair);
    // The tile is free and the chair has every permission, so the 11 comes from the override
    // alone; one column to the west the same chair is accepted.
    EXPECT_FALSE(TryAt(chair, 7, 3));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    EXPECT_TRUE(TryAt(chair, 6, 3));
}

TEST_F(PlacementWithServices, ParkingPlacesAgainstTheHouseholdsCars)
{
    cXObject* chair = Add(kChair);
    // No selected household: consistent.
    EXPECT_TRUE(chair->TestHomeParkingLotsConsistency());
    // A made-up address that serves only as a family that is not null. The services hand it on
    // without looking into it.
    services.family = reinterpret_cast<FamilyImpl*>(0x10);
    // No selected person: consistent.
    EXPECT_TRUE(chair->TestHomeParkingLotsConsistency());
    auto* walker = new Walker(catalog.Guid(kWalker));
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    Ready(walker);
    // Now both a household and a person are selected, which is when the places are really counted.
    world.selected = walker;
    // The list of cars is empty, so zero places is inconsistent even for a household without cars,
    // and a single place is enough to settle it.
    EXPECT_FALSE(chair->TestHomeParkingLotsConsistency()); // no places at all
    services.parking = 1;
    EXPECT_TRUE(chair->TestHomeParkingLotsConsistency());
}

} // namespace
