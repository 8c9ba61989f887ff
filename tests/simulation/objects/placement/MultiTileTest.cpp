/*
 * These tests drive groups of linked tile parts through the real object registry, standing on a
 * fake tile grid. The fixture builds a group from a small catalogue; a test then places, turns,
 * merges, streams or displays it and compares where the parts stand, how they face and which
 * refusal code is left. A group is walked from its first part along the chain, so expected lists
 * are in chain order. Rotated offsets are worked out from the lead's facing by AssignOffsets, so a
 * test that changes a facing by hand calls it again before relying on positions. Refusal codes are
 * read from a static member straight after the refused call, since later calls share it.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/services/PlacementServices.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace
{

// The master's value is what Make is given. The catalogue text below repeats these numbers in
// decimal, because JSON has no hexadecimal: 0x2400 is 9216 and 0x2410 is 9232. Change both
// together.
enum Guid : unsigned int
{
    kCouch = 0x2400,
    kCouchLead = 0x2401,
    kBench = 0x2410,
    kBenchLead = 0x2411,
    kBenchEnd = 0x2412,
    kFence = 0x2420,
    kFencePiece = 0x2421,
    kArchway = 0x2430,
};

// A fragment that begins with a comma, so it only parses when it follows earlier entries in a
// list. In each group the definition with subIndex -1 is the master, and the others give their
// column and row. The couch runs over columns 0 to 1 and rows 0 to 2. The fence has a single part
// and is the one kind with a function table; its groups form when pieces are placed side by side.
const char* kKinds = R"(,
    {"name": "couch", "definitions": [
        {"id": 1, "guid": 9216, "group": 11, "subIndex": -1},
        {"id": 2, "guid": 9217, "group": 11, "subIndex": [0, 0], "lead": 1},
        {"id": 3, "guid": 9218, "group": 11, "subIndex": [1, 0]},
        {"id": 4, "guid": 9219, "group": 11, "subIndex": [0, 1]},
        {"id": 5, "guid": 9220, "group": 11, "subIndex": [1, 1]},
        {"id": 6, "guid": 9221, "group": 11, "subIndex": [0, 2]},
        {"id": 7, "guid": 9222, "group": 11, "subIndex": [1, 2]}]},
    {"name": "bench", "definitions": [
        {"id": 1, "guid": 9232, "group": 12, "subIndex": -1},
        {"id": 2, "guid": 9233, "group": 12, "subIndex": [0, 0], "lead": 1},
        {"id": 3, "guid": 9234, "group": 12, "subIndex": [1, 0]}]},
    {"name": "fence", "definitions": [
        {"id": 1, "guid": 9248, "group": 13, "subIndex": -1},
        {"id": 2, "guid": 9249, "group": 13, "subIndex": [0, 0], "lead": 1}],
     "functionTables": [{"id": 2, "trees": {"8": 4096}}]},
    {"name": "archway", "definitions": [
        {"id": 1, "guid": 9264, "group": 15, "subIndex": -1, "type": 5},
        {"id": 2, "guid": 9265, "group": 15, "subIndex": [0, 0], "lead": 1, "type": 5},
        {"id": 3, "guid": 9266, "group": 15, "subIndex": [1, 0], "type": 5}]})";

// Sets up the world, grid, catalogue and registry anew for each test. Members are built before the
// constructor body runs and destroyed after the destructor body, so the registry can be
// initialised and emptied while everything else still exists.
class MultiTile : public testing::Test
{
protected:
    MultiTile()
    {
        // The module is announced before Init, so that code reached from Init already finds it.
        SetObjectModule(&registry);
        registry.Init();
    }
    ~MultiTile() override
    {
        // Objects are destroyed while the module is still set; clearing the pointer first would
        // leave their teardown without a registry.
        registry.Destroy();
        SetObjectModule(nullptr);
    }

    // The whole group, ready to stand anywhere at height 1.
    cXMTObject* Make(unsigned int master)
    {
        const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(master), nullptr);
        auto* lead = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
        EXPECT_NE(lead, nullptr);
        // The new group's chain starts at the lead, so following the next links from there reaches
        // every part. A part left out would refuse on behalf of the whole group.
        for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        {
            // The low bits 0x1 and 0x2 admit tiles without and with grass. Bit 0x2000 lifts the
            // need for a placeable tile; a later test clears it on one part to bring that need
            // back.
            part->SetData(kFieldPlacementFlags, 0x2003);
            // Field 4 is a mask of allowed heights, with bit 0 for height 1, so the value 1 allows
            // height 1 and no other.
            part->SetData(4, 1);
            // Field 23 is the step of a turn in eighths of a circle: with 2, Turn(1) takes facing
            // 0 to 2 and Turn(2) takes it to 4.
            part->SetData(23, 2);
        }
        lead->AssignOffsets();
        return lead;
    }
    // A tile is 16 units wide and its centre lies 8 units in, so Centre(5, 5) is (88, 88).
    static FTilePt Centre(int x, int y) { return FTilePt{x * 16 + 8, y * 16 + 8}; }
    static std::vector<FTilePt> Locations(cXMTObject* any)
    {
        // Starts again from the first part whichever part is passed in, so the result has the same
        // order for every member of a group.
        std::vector<FTilePt> out;
        for (cXMTObject* part = any->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            out.push_back(part->GetLocation());
        return out;
    }
    static std::vector<short> Facings(cXMTObject* any)
    {
        std::vector<short> out;
        for (cXMTObject* part = any->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            out.push_back(part->GetDirection());
        return out;
    }

    regtest::World world;
    // Takes the address of the world, so the world must be declared above it. The registry is
    // declared last and is therefore the first member to be destroyed.
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
};

TEST_F(MultiTile, OffsetsFollowTheLeadsFacing)
{
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    ASSERT_NE(end, nullptr);
    // The end part is defined at column 1, row 0, and facing 0 leaves that offset as it is.
    EXPECT_EQ(end->GetRotX(), 1);
    bench->SetData(kFieldDirection, 4);
    // Setting the field does not by itself move the offsets; this call works them out anew. Facing
    // 4 is half a turn, so (1, 0) becomes (-1, 0).
    bench->AssignOffsets();
    EXPECT_EQ(end->GetRotX(), -1);
    EXPECT_EQ(end->GetRotY(), 0);
    int w = 0;
    int h = 0;
    // The size counts columns and rows from the definitions: columns 0 to 1 give 2, rows 0 to 2
    // give 3.
    Make(kCouch)->GetNumTiles(w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
}

TEST_F(MultiTile, PlacedAsAWholeAroundThePartAsked)
{
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    // Asked for the end part at (5, 5), the lead goes west of it.
    ASSERT_TRUE(end->CanPlace(Centre(5, 5), 1, nullptr, 0));
    ASSERT_TRUE(end->Place(Centre(5, 5), 1, nullptr, 0));
    EXPECT_EQ(Locations(bench), (std::vector<FTilePt>{Centre(4, 5), Centre(5, 5)}));
    // The centres are at x 72 and 88, whose mean is 80, and both have y 88.
    EXPECT_EQ(bench->GetAverageLocation(), (FTilePt{4 * 16 + 16, 5 * 16 + 8}));
    // Equally near both: the lead comes first.
    EXPECT_EQ(bench->GetNearestLocation(FTilePt{4 * 16 + 16, 5 * 16 + 8}), Centre(4, 5));
    // Centre(9, 5) has x 152, which is 64 from the end part and 80 from the lead.
    EXPECT_EQ(bench->GetNearestLocation(Centre(9, 5)), Centre(5, 5));

    // Into a container, and off the world, is refused with the group's codes.
    EXPECT_FALSE(bench->CanPlace(Centre(1, 1), 1, bench, 0));
    EXPECT_EQ(cXObject::gPlacementError, 16);
    // The end part itself would fit at x 0, but its offset of 1 puts the lead at x -1, and one
    // part off the world refuses the group.
    EXPECT_FALSE(end->CanPlace(Centre(0, 1), 1, nullptr, 0));
    EXPECT_EQ(cXObject::gPlacementError, 1);
}

TEST_F(MultiTile, PartsNeedPlaceableTilesUnlessTheyMayGoAnywhere)
{
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    // Only the end part loses bit 0x2000. The lead on (3, 3) still needs no placeable tile, so the
    // refusal comes from the end part on (4, 3).
    end->SetData(kFieldPlacementFlags, 0x3);
    EXPECT_FALSE(bench->CanPlace(Centre(3, 3), 1, nullptr, 0));
    EXPECT_EQ(cXObject::gPlacementError, 20);
    // Marking the end part's tile alone is enough, which shows that each part is tested on its own
    // tile.
    grid.At(4, 3).flags = WorldGrid::kTilePlaceable;
    EXPECT_TRUE(bench->CanPlace(Centre(3, 3), 1, nullptr, 0));
    // A part's own refusal is the group's.
    end->SetData(4, 0);
    // With an empty height mask the end part fits at no height, and its code 24 comes back
    // although the lead was the part asked.
    EXPECT_FALSE(bench->CanPlace(Centre(3, 3), 1, nullptr, 0));
    EXPECT_EQ(cXObject::gPlacementError, 24);
}

TEST_F(MultiTile, TurningWithStepZeroLeavesItPickedUp)
{
    cXMTObject* bench = Make(kBench);
    ASSERT_TRUE(bench->Place(Centre(5, 5), 1, nullptr, 0));
    // Every part's step is cleared, not just the lead's, so no part can supply a step for the
    // turn.
    for (cXMTObject* part = bench; part; part = part->GetNextMultiTileObject())
        part->SetData(23, 0);
    bench->Turn(1);
    // The location (-1, -1) marks an object that is out of the world. Turn has taken the group up
    // and, with no step to turn by, does not put it down again.
    EXPECT_EQ(Locations(bench), (std::vector<FTilePt>{FTilePt{-1, -1}, FTilePt{-1, -1}}));
}

TEST_F(MultiTile, ABlockedTurnRestoresTheFacingsAndPlacesItBack)
{
    // Facing 0, the group covers (5, 5) and (6, 5). The lead keeps its tile through a turn and the
    // end part swings round it.
    cXMTObject* bench = Make(kBench);
    ASSERT_TRUE(bench->Place(Centre(5, 5), 1, nullptr, 0));
    // A quarter turn would put the end at (5, 6), where a wall runs.
    grid.walls.push_back(FTileRect{6 * 16 + 12, 5 * 16 + 12, 6 * 16 + 4, 5 * 16 + 4});
    // The wall covers x 84 to 92 and y 100 to 108, inside tile (5, 6) and clear of the tiles now
    // occupied. The first and third numbers of a rectangle are the high and low y, the second and
    // fourth the high and low x.
    bench->Turn(1);
    // Both facings must be back at 0, not only the lead's; otherwise the parts would disagree with
    // the offsets they stand at.
    EXPECT_EQ(Facings(bench), (std::vector<short>{0, 0}));
    EXPECT_EQ(Locations(bench), (std::vector<FTilePt>{Centre(5, 5), Centre(6, 5)}));
    // A half turn is free: the end goes west.
    bench->Turn(2);
    // The blocked turn left facing 0 behind, so two steps of 2 give 4. Had the failed turn kept
    // its facing of 2, this would be 6.
    EXPECT_EQ(Facings(bench), (std::vector<short>{4, 4}));
    EXPECT_EQ(Locations(bench), (std::vector<FTilePt>{Centre(5, 5), Centre(4, 5)}));
}

TEST_F(MultiTile, FencePiecesMergeSideBySideAndSplitOnPickup)
{
    cXMTObject* a = Make(kFence);
    cXMTObject* b = Make(kFence);
    // Two separate objects are made here, each its own lead. They become one group only through
    // being placed next to each other.
    ASSERT_TRUE(a->IsDynamic());
    // With facing 2 the pieces line up from north to south, so the neighbour at (5, 6) joins. At
    // facing 0 the joining neighbour lies to the east, as in the display test below.
    a->SetData(kFieldDirection, 2);
    b->SetData(kFieldDirection, 2);
    ASSERT_TRUE(a->Place(Centre(5, 5), 1, nullptr, 0));
    ASSERT_TRUE(b->Place(Centre(5, 6), 1, nullptr, 0));
    EXPECT_TRUE(a->IsPartOfMe(b));
    // The piece that stood first stays first, and the offsets of the newcomer are counted from it:
    // one tile south is (0, 1).
    EXPECT_EQ(a->GetFirstMultiTileObject(), a);
    EXPECT_EQ(b->GetRotX(), 0);
    EXPECT_EQ(b->GetRotY(), 1);
    // Facing 2, the other piece lies to its direction 4 (south): bit 2.
    EXPECT_EQ(a->UpdateDynAdjacency(), 0x4);
    // The first piece lies to direction 0 of this one. Taken relative to facing 2 that is -2, or 6
    // out of 8, and bit 6 is 0x40.
    EXPECT_EQ(b->UpdateDynAdjacency(), 0x40);

    // Picking up one piece of a dynamic group takes only that piece. It leaves the chain, and the
    // other one stays on its tile as a lone object with no neighbour bits.
    b->Pickup();
    EXPECT_FALSE(a->IsPartOfMe(b));
    EXPECT_FALSE(a->IsReallyMultiTile());
    EXPECT_EQ(a->GetLocation(), Centre(5, 5));
    EXPECT_EQ(b->GetLocation(), (FTilePt{-1, -1}));
    EXPECT_EQ(a->UpdateDynAdjacency(), 0);
}

// The group's record after the object's own: rot x, rot y, [rot level from
// version 58], [the three definition offsets from 40], the lead's id.
struct RecordCase
{
    int version;
    // Only the bytes between the object's own record and the lead's id belong here. The id is
    // added by the test, since the registry chooses it at run time.
    std::vector<std::uint8_t> bytes;
};

// Uses the same fixture, so every version is written and read in a fresh registry.
class MultiTileRecord : public MultiTile, public testing::WithParamInterface<RecordCase>
{
};

TEST_P(MultiTileRecord, BytesByVersion)
{
    cXMTObject* couch = Make(kCouch);
    cXMTObject* part = couch;
    // Five steps from the lead reach the sixth and last part, defined at column 1, row 2. Its
    // offsets differ from each other, so a swap of x and y would show.
    for (int i = 0; i < 5; ++i)
        part = part->GetNextMultiTileObject();
    ASSERT_EQ(part->GetOffsetX(), 1);
    ASSERT_EQ(part->GetOffsetY(), 2);
    couch->SetData(kFieldDirection, 2);
    // A quarter turn takes (x, y) to (-y, x), so (1, 2) becomes (-2, 1). The negative value also
    // checks that the sign survives the stream.
    couch->AssignOffsets(); // rot (-2, 1)

    std::vector<std::uint8_t> expected = regtest::BaseRecord(part, GetParam().version);
    // There is room for 64 bytes beyond the object's own record. The filler is not zero, so a byte
    // that was counted but not written cannot pass for one of the many zeros expected.
    std::vector<std::uint8_t> out(expected.size() + 64, 0xEE);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    part->ReconStream(&writer, GetParam().version, false);
    ASSERT_FALSE(writer.Failed());
    // Cut to what the writer reports, so that a record of the wrong length fails the comparison
    // below.
    out.resize(static_cast<size_t>(writer.GetPosition()));
    expected.insert(expected.end(), GetParam().bytes.begin(), GetParam().bytes.end());
    const short lead = couch->GetID();
    // The id ends the record in two bytes, low byte first.
    expected.push_back(static_cast<std::uint8_t>(lead & 0xFF));
    expected.push_back(static_cast<std::uint8_t>((lead >> 8) & 0xFF));
    EXPECT_EQ(out, expected);

    // Read into a lone part: it joins the lead's chain at the end.
    cXMTObject* bench = Make(kBench);
    cXMTObject* loner = bench->GetNextMultiTileObject();
    loner->RemoveFromChain();
    ReconBuffer reader(out.data(), static_cast<int>(out.size()), ReconBuffer::kRead);
    loner->ReconStream(&reader, GetParam().version, false);
    ASSERT_FALSE(reader.Failed());
    // The end part of a bench has the offset (1, 0), so both rotated values must have been read
    // from the stream.
    EXPECT_EQ(loner->GetRotX(), -2);
    EXPECT_EQ(loner->GetRotY(), 1);
    EXPECT_EQ(loner->GetFirstMultiTileObject(), couch);
    // Older records do not carry the definition offsets. From 40 on, the 2 can only come from the
    // record, since a bench part is defined in row 0.
    if (GetParam().version >= 40)
    {
        EXPECT_EQ(loner->GetOffsetY(), 2);
    }
}

// Each value takes four bytes, low byte first, so 0xFE 0xFF 0xFF 0xFF is -2. Version 39 holds -2
// and 1, version 57 adds the definition offsets 1, 2 and 0, and version 58 puts one more 0 before
// those three. That makes 8, 20 and 24 bytes.
INSTANTIATE_TEST_SUITE_P(Table, MultiTileRecord,
                         testing::Values(RecordCase{39, {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
                                         RecordCase{57, {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
                                                         0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
                                         RecordCase{58, {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
                                                         0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                                         0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}));

TEST_F(MultiTile, ARecordNamingNoGroupLeavesThePartAlone)
{
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    end->RemoveFromChain();
    const short self = end->GetID();
    const short stranger = registry.MakeNewOutOfWorldObject(catalog.Guid(regtest::kLamp), nullptr);
    // Tries the part's own id, the id of a separately created lamp, and a number that was not
    // taken from any object here. None may link the part into a chain, so it starts each round
    // alone.
    for (short id : {self, stranger, short{999}})
    {
        std::vector<std::uint8_t> bytes = regtest::BaseRecord(end, 39);
        // Eight zero bytes are the two rotated offsets, which is all version 39 holds before the
        // id. The id 999 is 0x03E7 and is stored as 0xE7, 0x03.
        const std::vector<std::uint8_t> own = {
            0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
        bytes.insert(bytes.end(), own.begin(), own.end());
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        end->ReconStream(&reader, 39, false);
        EXPECT_FALSE(end->IsReallyMultiTile()) << id;
    }
}

} // namespace

namespace
{

TEST_F(MultiTile, APartWithoutADisplayBorrowsTheFirstPartsOne)
{
    // An address that is only compared and points at no instance.
    auto* shown = reinterpret_cast<ITavInstance*>(0x40);
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    EXPECT_EQ(bench->GetITavInstance(), nullptr);
    end->SetInstance(shown);
    // The lead has no display of its own and answers with the one its end part holds.
    EXPECT_EQ(bench->GetITavInstance(), shown);
    EXPECT_EQ(end->GetITavInstance(), shown);
    // Taken back before the fixture destroys the objects, so that no teardown code meets the
    // made-up address.
    end->SetInstance(nullptr);

    // A dynamic piece only shows its own.
    cXMTObject* a = Make(kFence);
    cXMTObject* b = Make(kFence);
    ASSERT_TRUE(a->Place(Centre(5, 5), 1, nullptr, 0));
    ASSERT_TRUE(b->Place(Centre(6, 5), 1, nullptr, 0));
    // Without the merge the null result below would prove nothing, as two separate objects have
    // nothing to borrow.
    ASSERT_TRUE(a->IsPartOfMe(b));
    b->SetInstance(shown);
    EXPECT_EQ(a->GetITavInstance(), nullptr);
    EXPECT_EQ(b->GetITavInstance(), shown);
    b->SetInstance(nullptr);
}

} // namespace

namespace
{

TEST_F(MultiTile, StructuresOfOneFacingDoNotShareATile)
{
    auto flat = [](cXMTObject* lead, short facing) {
        for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        {
            // This replaces all the flags. Every part gets the flag and the facing before the lead
            // works out the offsets from its own facing.
            part->SetData(kFieldFlags, static_cast<short>(cXObject::kFlagZeroExtent));
            part->SetData(kFieldDirection, facing);
        }
        lead->AssignOffsets();
    };
    cXMTObject* first = Make(kArchway);
    flat(first, 0);
    ASSERT_TRUE(first->Place(Centre(5, 5), 1, nullptr, 0)); // parts at (5, 5) and (6, 5)
    cXMTObject* second = Make(kArchway);
    flat(second, 0);
    // A lead meeting a lead of its own facing is refused; of another facing
    // it is allowed.
    EXPECT_FALSE(second->CanPlace(Centre(5, 5), 1, nullptr, 0));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    // CanPlace leaves the object where it was, so one second archway can be turned and asked again
    // for each case. Facing 2 puts its parts at (5, 5) and (5, 6).
    flat(second, 2);
    EXPECT_TRUE(second->CanPlace(Centre(5, 5), 1, nullptr, 0));
    // A lead meeting a non-lead part is refused when it faces that part's
    // reverse: half turned at (6, 5), it meets the first one's end part.
    flat(second, 4);
    // Its lead would stand on (6, 5), where the first archway's end part faces 0; the reverse of 0
    // is 4.
    EXPECT_FALSE(second->CanPlace(Centre(6, 5), 1, nullptr, 0));
    EXPECT_EQ(cXObject::gPlacementError, 11);
    // Facing 6 is not the reverse of 0. The end part now goes north to (6, 4), clear of the first
    // archway.
    flat(second, 6);
    EXPECT_TRUE(second->CanPlace(Centre(6, 5), 1, nullptr, 0));
}

} // namespace

namespace
{

TEST_F(MultiTile, ObjectsAtTileStartAtThePartStandingThere)
{
    cXMTObject* bench = Make(kBench);
    cXMTObject* end = bench->GetNextMultiTileObject();
    ASSERT_TRUE(bench->Place(Centre(5, 5), 1, nullptr, 0));
    // Asked of either part, the walk names the part on the tile asked.
    EXPECT_EQ(*bench->ObjectsAtTile(Centre(6, 5), 1), end);
    // The point (81, 95) is in a corner of tile (5, 5), so the walk goes by tile and not by exact
    // location.
    EXPECT_EQ(*end->ObjectsAtTile(FTilePt{5 * 16 + 1, 5 * 16 + 15}, 1), bench);
    ObjectIterator it = bench->ObjectsAtTile(Centre(6, 5), 1);
    // One object stands on the tile, so the next step ends the walk with null.
    EXPECT_EQ(*++it, nullptr);
    // The end part is on (6, 5). One tile further there is no part, and the walk is empty from the
    // start instead of falling back to the part asked.
    EXPECT_EQ(*bench->ObjectsAtTile(Centre(7, 5), 1), nullptr);
    EXPECT_EQ(bench->ObjectsAtTile(Centre(6, 5), 1).GetType(), 0);
}

// Answers the same for every display, so each case decides whether its displays count as parts of
// a model of several tiles.
class ModelParts : public PlacementServices
{
public:
    bool IsMultiTilePart(ITavInstance*) override { return multiTileModel; }
    bool multiTileModel = false;
};

// Which parts show a display instance, whether that display is one part of a
// model of several tiles, and the part asked to place the group.
struct AnnounceCase
{
    const char* name;
    unsigned int kind;
    // One entry for each part in chain order; its length must equal the size of the group, which
    // the test asserts before using it.
    std::vector<bool> shown;
    bool multiTileModel;
    int asked;
    int announcements;
};

// GoogleTest finds this by name and argument type, so a failing case is reported by its name.
void PrintTo(const AnnounceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MultiTileAnnouncements : public MultiTile, public testing::WithParamInterface<AnnounceCase>
{
protected:
    // The base fixture is already set up here. The destructor clears the pointer before the member
    // it points to goes away and before the registry is emptied.
    MultiTileAnnouncements() { SetPlacementServices(&parts); }
    ~MultiTileAnnouncements() override { SetPlacementServices(nullptr); }
    ModelParts parts;
};

// Each announcement pushes the flags of the announcing part's own display.
TEST_P(MultiTileAnnouncements, CountedPerPlace)
{
    const AnnounceCase& c = GetParam();
    parts.multiTileModel = c.multiTileModel;
    cXMTObject* lead = Make(c.kind);
    // A fence has one part, so a second piece must be placed beside it before the chain has the
    // two parts the table speaks of.
    if (c.kind == kFence)
    {
        // A dynamic group of two pieces side by side.
        cXMTObject* other = Make(kFence);
        ASSERT_TRUE(lead->Place(Centre(5, 5), 1, nullptr, 0));
        ASSERT_TRUE(other->Place(Centre(6, 5), 1, nullptr, 0));
        ASSERT_TRUE(lead->IsPartOfMe(other));
    }
    std::vector<cXMTObject*> all;
    for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        all.push_back(part);
    ASSERT_EQ(all.size(), c.shown.size());
    // A different made-up address for each part, 0x40, 0x50 and so on, so the comparison can tell
    // whose display was pushed.
    auto display = [](size_t i) { return reinterpret_cast<ITavInstance*>(0x40 + 0x10 * i); };
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->SetInstance(c.shown[i] ? display(i) : nullptr);
    const size_t askedIndex = static_cast<size_t>(c.asked);
    cXMTObject* asked = all[askedIndex];
    // Building the fence group has already placed objects; the record is emptied so that only the
    // next Place is counted.
    world.flaggedInstances.clear();

    ASSERT_TRUE(asked->Place(Centre(5, 8), 1, nullptr, 0));
    // The shown parts and the kind of model decide how many entries there are, while every entry
    // is the display of the part that was asked.
    const std::vector<ITavInstance*> expected(static_cast<size_t>(c.announcements), display(askedIndex));
    EXPECT_EQ(world.flaggedInstances, expected);
    for (cXMTObject* part : all)
        part->SetInstance(nullptr);
}

// With a model of several tiles a fixed group announces once for each shown part: the couch shows
// parts 0, 2 and 5, which makes 3. If the display is not such a part, or the group is dynamic, two
// shown parts still give one. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MultiTileAnnouncements,
    testing::Values(AnnounceCase{"OncePerShownPart", kBench, {true, true}, true, 0, 2},
                    AnnounceCase{"OnlyShownPartsCount", kCouch, {true, false, true, false, false, true}, true, 0, 3},
                    AnnounceCase{"OneModelOnce", kBench, {true, true}, false, 0, 1},
                    AnnounceCase{"AskedThroughAnyPart", kBench, {false, true}, true, 1, 1},
                    AnnounceCase{"NothingShownNothingPushed", kBench, {false, false}, true, 0, 0},
                    AnnounceCase{"DynamicGroupOnce", kFence, {true, true}, true, 0, 1}),
    [](const testing::TestParamInfo<AnnounceCase>& row) { return row.param.name; });

} // namespace
