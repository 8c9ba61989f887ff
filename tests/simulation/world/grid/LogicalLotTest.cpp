// A buildable lot's own rules: its tile data, the resets and the protected
// objects that survive them, its usable portals and who reaches what.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/LotFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr short kLotId = 5;
// The same number as guid 67300629 in the text below, written in hexadecimal. The two must stay
// equal, or the catalogue finds no mailbox.
constexpr unsigned int kMailbox = 0x0402ED15;
constexpr unsigned int kLamp = 7000;
constexpr unsigned int kGateLead = 6101;
constexpr unsigned int kGatePart = 6102;

// A fragment that opens with a comma, as it continues a list begun elsewhere. The gate has three
// definitions: 6100 with subIndex -1, then its two parts at [0, 0] and [1, 0], which are the ones
// the tests construct.
const char* kKinds = R"(,
    {"name": "mailbox", "definitions": [{"id": 1, "guid": 67300629}]},
    {"name": "gate", "definitions": [
        {"id": 1, "guid": 6100, "type": 8, "group": 22, "subIndex": -1},
        {"id": 2, "guid": 6101, "type": 8, "group": 22, "subIndex": [0, 0]},
        {"id": 3, "guid": 6102, "type": 8, "group": 22, "subIndex": [1, 0]}],
     "functionTables": [{"id": 2, "trees": {"15": 4096}}, {"id": 3, "trees": {"15": 4096}}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 7000, "price": 40}]})";

TEST(LogicalLotTiles, TwelveTilesFromAHundredMakeDataTwelveWideAtOriginAHundred)
{
    LogicalLot lot(1, 100.0f, 40.5f, 112.0f, 48.0f);
    EXPECT_EQ(lot.GetNbStory(), 0);
    // InitTileDataSet returns the story count the lot ends up with, which need not be the count
    // asked for, as the second call below shows.
    EXPECT_EQ(lot.InitTileDataSet(2), 2);
    const TileDataSet& data = *lot.GetTileDataSet();
    EXPECT_EQ(data.GetXSize(), 12);
    EXPECT_EQ(data.GetOriginX(), 100);
    EXPECT_EQ(data.GetYSize(), 8) << "48 - (int)40.5";
    EXPECT_EQ(data.GetOriginY(), 40);
    // A data set once made is kept whatever story count is asked.
    const TileDataSet* first = lot.GetTileDataSet().get();
    // Asking for 4 stories still answers 2, and the pointer is unchanged, so nothing already drawn
    // on the lot is thrown away.
    EXPECT_EQ(lot.InitTileDataSet(4), 2);
    EXPECT_EQ(lot.GetTileDataSet().get(), first);
}

TEST(LogicalLotTiles, ASaveOfAnotherStoryCountStreamsIntoTheExistingData)
{
    LogicalLot saved(1, 0.0f, 0.0f, 3.0f, 2.0f);
    saved.InitTileDataSet(1);
    // One marked cell, to be found again at the same place after loading.
    saved.GetTileDataSet()->GetFloorLayer().At(1, 1, 0) = 6;
    std::vector<std::uint8_t> bytes =
        recordtest::WriteRecord([&](ReconBuffer* buffer) { saved.DoStream(buffer, 226); });

    // The loading lot has three stories and the record only one. The data set must be kept, not
    // replaced: its story count stays 3 and the record fills the story it has.
    LogicalLot loaded(1, 0.0f, 0.0f, 3.0f, 2.0f);
    loaded.InitTileDataSet(3);
    const TileDataSet* existing = loaded.GetTileDataSet().get();
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(loaded.GetTileDataSet().get(), existing);
    EXPECT_EQ(loaded.GetNbStory(), 3);
    EXPECT_EQ(loaded.GetTileDataSet()->GetFloorLayer().At(1, 1, 0), 6);
}

// A lot nobody built on has no tile data; its record is that of one empty
// story, since a record of no stories does not load.
TEST(LogicalLotTiles, AnUnbuiltLotSavesOneEmptyStoryAndLoadsIt)
{
    LogicalLot unbuilt(1, 0.0f, 0.0f, 3.0f, 2.0f);
    ASSERT_EQ(unbuilt.GetNbStory(), 0);
    std::vector<std::uint8_t> bytes =
        recordtest::WriteRecord([&](ReconBuffer* buffer) { unbuilt.DoStream(buffer, 226); });
    // The reference is a lot that really has one empty story. Equal bytes prove that the unbuilt
    // lot's record cannot be told from it.
    LogicalLot empty(1, 0.0f, 0.0f, 3.0f, 2.0f);
    empty.InitTileDataSet(1);
    EXPECT_EQ(bytes, recordtest::WriteRecord([&](ReconBuffer* buffer) { empty.DoStream(buffer, 226); }));
    ASSERT_GE(bytes.size(), 4u);
    // The record opens with its story count as four bytes, lowest first, so 1, 0, 0, 0 means one.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<std::uint8_t>{1, 0, 0, 0}))
        << "one story";

    LogicalLot loaded(1, 0.0f, 0.0f, 3.0f, 2.0f);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    loaded.DoStream(&reader, 226);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(loaded.GetNbStory(), 1);
}

// A 16 x 16 world leaves room around the lot on tiles 2..11, so a test can also stand a gate
// beside it, at x 13.
class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 16; }
    int GetWorldLayoutHeight() const override { return 16; }
};

// The lot's answers to the layers above, as the test sets them.
class LotAnswers : public LotTreeServices
{
public:
    // Installs itself for as long as it lives, so a test gets these answers just by declaring one.
    // Tests that declare none run without tree services.
    LotAnswers() { SetLotTreeServices(this); }
    ~LotAnswers() override { SetLotTreeServices(nullptr); }
    bool IsPlayerUsingObject(int) override { return holding; }
    void OnLotLayersReset(LogicalLot&) override { ++layersReset; }
    bool holding = false;
    int layersReset = 0;
};

// Gives every object the same home lot, 0 unless the test sets another, and is installed for its
// own lifetime like LotAnswers.
class HomeLot : public LifeServices
{
public:
    HomeLot() { SetLifeServices(this); }
    ~HomeLot() override { SetLifeServices(nullptr); }
    int GetHomeLot(const cXObject*) override { return home; }
    int home = 0;
};

// Zero-terminated text in 16-bit units, the form the AbstractLot constructor takes for a name.
const unsigned short kName[] = {'l', 'o', 't', 0};

// A 10 x 10 lot on world tiles 2..11, owned by a tree node of its rectangle.
// Two rooms side by side on its ground floor: local (1, 1) to (5, 6) and
// (5, 1) to (9, 6).
class Lot : public testing::Test
{
protected:
    Lot()
    {
        // The registry and the services are installed before the lot, and the rooms are computed
        // after its walls exist; only then can the room numbers be read.
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
        // The text draws an outer rectangle and one dividing wall at local x 5, on a lot whose
        // local (0, 0) is world tile (2, 2).
        lottest::InstallLot(layout, kLotId,
                            "lot 10 10\norigin 2 2\nlevels 2\n"
                            "wall 1 1 1 9 1\nwall 1 1 6 9 6\nwall 1 1 1 1 6\nwall 1 5 1 5 6\nwall 1 9 1 9 6\n",
                            2.0f, 2.0f, 12.0f, 12.0f);
        lot = layout.GetLogicalLotFromID(kLotId);
        lot->SetOwner(&owner);
        GetFixedWorld()->ComputeRoomsOnAllLogicalLot();
        // World tile (4, 4) is local (2, 2), left of the dividing wall, and (9, 4) is local (7,
        // 2), right of it. The numbers are looked up because the room computation assigns them.
        leftRoom = static_cast<unsigned char>(GetFixedWorld()->GetRoom(CTilePt(4, 4, 1)));
        rightRoom = static_cast<unsigned char>(GetFixedWorld()->GetRoom(CTilePt(9, 4, 1)));
    }
    ~Lot() override
    {
        // Objects are killed while the registry is still the installed module and the world still
        // stands; the globals are cleared only afterwards.
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    // A two-part gate (no door: each part is the other's other side) from
    // world tile (x, y), its parts in the rooms given.
    cXPortal* Gate(int x, int y, int level, unsigned char room, unsigned char otherRoom)
    {
        // The lead is constructed without a leader, and the second part is given the lead, which
        // ties the two into one object.
        auto* lead = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kGateLead), nullptr));
        auto* part = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kGatePart), lead));
        int i = 0;
        for (cXPortal* p : {lead, part})
        {
            EXPECT_NE(registry.AddObject(p, 0), 0);
            p->Initialize();
            p->SetData(cXPortal::kFieldKind, 0);
            p->SetData(cXPortal::kFieldLot, kLotId);
            // Rooms are written by hand instead of being derived from the tile, so a test can
            // claim any room for either part.
            p->SetData(kFieldRoom, i == 0 ? room : otherRoom);
            // A tile is 16 units wide and 8 is its centre, and the second part stands one tile
            // further on x. Gate(4, 9, ...) puts its parts at (72, 152) and (88, 152).
            p->SetLocation(FTilePt{16 * (x + i) + 8, 16 * y + 8});
            p->SetLevel(static_cast<short>(level));
            ++i;
        }
        // Runs once both parts have their places, since the offsets between the parts depend on
        // them.
        lead->AssignOffsets();
        return lead;
    }
    // A lamp that stands in for a person or an object in the reachability cases. It is never
    // placed on a tile: its room and lot are just the two fields set here.
    cXObject* Thing(unsigned char room, short lotId)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(kLamp), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetData(kFieldRoom, room);
        object->SetData(kFieldLotID, lotId);
        return object;
    }

    Services services;
    // The installer holds the address of world, so world is declared first and destroyed after it.
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    LotsLayout layout;
    // The rectangle matches the lot's bounds, 2 to 12 on both axes.
    AbstractLot owner{nullptr, kName, 2, 2, 12, 12, 0};
    LogicalLot* lot = nullptr;
    unsigned char leftRoom = 0;
    unsigned char rightRoom = 0;
};

TEST_F(Lot, ResetToEmptyPutsTheMailboxBackOnItsTileCentreAndLevel)
{
    LotAnswers answers;
    // The mailbox is a protected kind and the lamp is not, so a reset that keeps protected objects
    // must separate the two.
    cXObject* mailbox = lottest::Add(registry, catalog.Guid(kMailbox), 8, 9);
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 7, 9);
    // Nudged off the centre of its tile.
    mailbox->SetLocation(FTilePt{16 * 8 + 3, 16 * 9 + 13});
    // True asks to keep protected objects. The mailbox, nudged to (131, 157), has to come back at
    // the centre (136, 152) of the same tile, on level 1.
    ASSERT_TRUE(lot->ResetToEmpty(true));
    EXPECT_FALSE(registry.IsValidObject(lamp));
    ASSERT_TRUE(registry.IsValidObject(mailbox));
    EXPECT_EQ(mailbox->GetLocation(), lottest::Centre(8, 9));
    EXPECT_EQ(mailbox->GetLevel(), 1);
    EXPECT_EQ(lot->GetMailBoxOnLot(), mailbox);
    // The layers above are told exactly once about the reset.
    EXPECT_EQ(answers.layersReset, 1);
    EXPECT_EQ(lot->GetRoomManager()->GetRooms().count(leftRoom), 0u) << "the walls went, and their rooms";

    // Without keeping, the mailbox goes too.
    ASSERT_TRUE(lot->ResetToEmpty(false));
    EXPECT_FALSE(registry.IsValidObject(mailbox));
}

TEST_F(Lot, ResetToEmptyIsRefusedWhileThePlayerHoldsAnObject)
{
    LotAnswers answers;
    answers.holding = true;
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 7, 9);
    // The refusal comes before any change: the lamp, the rooms and the reset count are all as they
    // were. RemoveShell obeys the same condition.
    EXPECT_FALSE(lot->ResetToEmpty(true));
    EXPECT_FALSE(lot->RemoveShell(true));
    EXPECT_TRUE(registry.IsValidObject(lamp));
    EXPECT_EQ(answers.layersReset, 0);
    EXPECT_EQ(lot->GetRoomManager()->GetRooms().count(leftRoom), 1u);
}

TEST_F(Lot, AProtectedObjectWhoseTileIsTakenGoesToTheNearestFreePlace)
{
    cXObject* mailbox = lottest::Add(registry, catalog.Guid(kMailbox), 8, 9);
    ProtectedObjectMap kept;
    // Lifting takes the mailbox out of the world but keeps it alive, and the map is what remembers
    // it until it is put back.
    lot->PickupProtectedObjects(kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(mailbox->IsInWorld());
    // Takes the mailbox's tile while it is lifted, so its old place is no longer free when it
    // returns.
    cXObject* lamp = lottest::Add(registry, catalog.Guid(kLamp), 8, 9);
    ASSERT_TRUE(lamp->IsInWorld());
    lot->RepositionProtectedObjects(kept);
    EXPECT_TRUE(mailbox->IsInWorld()) << "not lost out of the world";
    EXPECT_NE(mailbox->GetLocation(), lottest::Centre(8, 9));
}

TEST_F(Lot, ASecondProtectedObjectOfOneKindOnOneTileStaysWhereItIs)
{
    cXObject* first = lottest::Add(registry, catalog.Guid(kMailbox), 8, 9);
    cXObject* second = lottest::Add(registry, catalog.Guid(kMailbox), 8, 9);
    ProtectedObjectMap kept;
    lot->PickupProtectedObjects(kept);
    // Two mailboxes share kind and tile but the map holds one entry, so only one may be lifted.
    // One lifted without an entry could not be put back.
    ASSERT_EQ(kept.size(), 1u);
    cXObject* lifted = kept.begin()->second;
    // Which of the two is lifted is left open; the test only needs the other to be untouched.
    ASSERT_TRUE(lifted == first || lifted == second);
    cXObject* left = lifted == first ? second : first;
    EXPECT_FALSE(lifted->IsInWorld());
    EXPECT_EQ(left->GetLocation(), lottest::Centre(8, 9)) << "not lifted, so not lost";
}

TEST_F(Lot, ValueIsTheTerrainAndEachObjectOnce)
{
    lot->SetTerrainPrice(3000);
    for (cXObject* lamp :
         {lottest::Add(registry, catalog.Guid(kLamp), 7, 9), lottest::Add(registry, catalog.Guid(kLamp), 8, 8)})
        lamp->SetData(kFieldCurrentValue, 40);
    // Both parts get a value of their own, 100 and 7, so counting the part again would change the
    // sum.
    cXPortal* gate = Gate(4, 9, 1, 0, 0);
    gate->SetData(kFieldCurrentValue, 100);
    gate->GetNextMultiTileObject()->SetData(kFieldCurrentValue, 7);
    // Asked from the gate itself, so the test does not fix how the lead's value takes in its part.
    // The total is then 3000 for the land, 2 x 40 for the lamps, and this.
    const int gateValue = gate->GetCurrentValue();
    ASSERT_GE(gateValue, 100);
    // The gate counts once, through its lead, not again for its part.
    EXPECT_EQ(lot->ComputeCurrentValue(), 3000 + 80 + gateValue);
}

TEST_F(Lot, AnUpperFloorGateOutsideEveryRoomIsDeletedWithItsParts)
{
    // The two gates differ in level and tile but both claim room 0, outside. That is fine on the
    // ground, while on level 2 it means deletion for the whole gate.
    cXPortal* kept = Gate(4, 9, 1, 0, 0);
    cXPortal* doomed = Gate(7, 9, 2, 0, 0);
    cXObject* doomedPart = doomed->GetNextMultiTileObject();
    lot->InitPortals();
    EXPECT_TRUE(registry.IsValidObject(kept));
    EXPECT_FALSE(registry.IsValidObject(doomed));
    EXPECT_FALSE(registry.IsValidObject(doomedPart));
    // Portals are listed by part, so one gate makes two entries.
    EXPECT_EQ(lot->GetPortals().size(), 2u) << "both parts of the ground-floor gate";
}

TEST_F(Lot, PortalsThatKnowEachOtherMarkTheirRoomConnected)
{
    ASSERT_NE(leftRoom, 0);
    ASSERT_NE(rightRoom, 0);
    ASSERT_NE(leftRoom, rightRoom);
    // Both gates lie wholly in the left room, at rows 3 and 5. With two parts each, the first
    // gate's lead can know at most the two parts of the other besides its own other side.
    cXPortal* first = Gate(3, 3, 1, leftRoom, leftRoom);
    Gate(3, 5, 1, leftRoom, leftRoom);
    lot->InitPortals();
    EXPECT_EQ(first->GetKnownPortals().size(), 2u) << "the other gate's parts, not its own other side";
    const RoomManager& rooms = *lot->GetRoomManager();
    EXPECT_TRUE(rooms.GetRoom(leftRoom)->IsConnectedWithPortal());
    // No gate claims the right room, so it stays unconnected although it shares a wall with the
    // left one.
    EXPECT_FALSE(rooms.GetRoom(rightRoom)->IsConnectedWithPortal());
    EXPECT_TRUE(rooms.IsRoomConnectedToPortal(0)) << "outside always is";
}

TEST_F(Lot, AGateIsNotTheLotsWhenItStandsOnAnother)
{
    // Tiles 13 and 14 are past the lot's last column 11. The gate's lot field still names this
    // lot, so the portal list must go by where the gate stands.
    Gate(13, 3, 1, 0, 0);
    lot->InitPortals();
    EXPECT_TRUE(lot->GetPortals().empty());
}

// One row of the reachability table. Rooms use the codes 0 for outside, 1 for the left and 2 for
// the right; home is the lot every person calls home, 0 for none.
struct Reach
{
    const char* name;
    unsigned char personRoom;
    short personLot;
    unsigned char objectRoom;
    short objectLot;
    bool publicLot;
    int home;
    bool outsideGate;
    bool reachable;
};

class Reachability : public Lot, public testing::WithParamInterface<Reach>
{
};

// Room 1 stands for the left room (connected to a gate when the case has
// one), room 2 for the right one (never connected).
TEST_P(Reachability, FollowsTheRulesInOrder)
{
    const Reach& c = GetParam();
    // Turns the codes 1 and 2 into the room numbers computed for this lot; 0 passes through as
    // outside.
    auto room = [&](unsigned char r) { return r == 1 ? leftRoom : r == 2 ? rightRoom : r; };
    HomeLot homes;
    homes.home = c.home;
    owner.SetPublic(c.publicLot);
    // A gate inside the left room makes it connected.
    Gate(3, 3, 1, leftRoom, leftRoom);
    Gate(3, 5, 1, leftRoom, leftRoom);
    if (c.outsideGate)
        Gate(4, 9, 1, 0, 0);
    // Has to follow the last gate, since this is the step that collects the portals and marks
    // rooms connected.
    lot->InitPortals();
    cXObject* person = Thing(room(c.personRoom), c.personLot);
    cXObject* object = Thing(room(c.objectRoom), c.objectLot);
    EXPECT_EQ(lot->IsObjectReachable(person, object), c.reachable);
}

// A shared room on one lot is enough by itself. Otherwise the object's room must be connected,
// which is why the right room fails even on a public home lot with an outside gate. Past that, one
// of these suffices: a public lot, the person's home, a person in a room of the lot, or a gate
// outside. Outside counts as connected, so the person in room 2 reaches an object in room 0.
INSTANTIATE_TEST_SUITE_P(
    LogicalLot, Reachability,
    testing::Values(Reach{"same_room_same_lot", 2, kLotId, 2, kLotId, false, 0, false, true},
                    // Rule 1 fails on the lot; the right room has no door.
                    Reach{"same_room_other_lot", 2, kLotId, 2, 6, true, 0, true, false},
                    Reach{"other_lot_connected_room_public", 1, 6, 1, kLotId, true, 0, false, true},
                    Reach{"private_not_home", 0, 6, 1, kLotId, false, 0, false, false},
                    Reach{"private_home", 0, 6, 1, kLotId, false, kLotId, false, true},
                    Reach{"in_a_room_of_the_lot", 2, kLotId, 0, kLotId, false, 0, false, true},
                    Reach{"outside_person_through_outside_gate", 0, 6, 1, kLotId, false, 0, true, true},
                    Reach{"disconnected_room_even_at_home", 0, kLotId, 2, kLotId, true, kLotId, true, false}),
    [](const testing::TestParamInfo<Reach>& row) { return std::string(row.param.name); });

} // namespace
