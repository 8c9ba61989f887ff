/*
 * Exercises portals together with the rooms, walls, placement rules and path search they work
 * with, on small lots built from text. The fixture makes its own registry, world services and town
 * layout the current ones, and a test then builds a lot, adds objects, computes rooms where it
 * needs them and queries the result. Doors are built as a lead and a second part; setting the kind
 * of both to 0 turns them into a passage whose two parts are each other's other side. Three
 * coordinate forms mix here: local lot tiles, world tiles (local plus the origin of 2) and points
 * at 16 to a tile, so world tile 5 has its centre at 5 * 16 + 8 = 88.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/LotFixture.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

constexpr unsigned int kDoorLead = 6001;
constexpr unsigned int kDoorPart = 6002;
constexpr short kLotId = 5;

// The text opens with a comma because it continues a list of kinds and is no complete document
// alone. The two door parts share group 21 and differ in subIndex, and their style 3 is what
// WallStylesFollowTheDoor expects to find on the wall.
const char* kDoorKinds = R"(,
    {"name": "door", "definitions": [
        {"id": 1, "guid": 6000, "type": 8, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 6001, "type": 8, "group": 21, "subIndex": [0, 0], "style": 3},
        {"id": 3, "guid": 6002, "type": 8, "group": 21, "subIndex": [1, 0], "style": 3}],
     "functionTables": [{"id": 2, "trees": {"15": 4096}}, {"id": 3, "trees": {"15": 4096}}]},
    {"name": "visitor", "definitions": [{"id": 1, "guid": 5120, "type": 2}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 7000}]})";

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 16; }
    int GetWorldLayoutHeight() const override { return 16; }
    // A model id of 0 means that the wall shows no model. With the lot's origin at 2, local column
    // 4 is world column 6, which is where the second part of Door(5, 5) stands; PlacementRefusals
    // relies on that.
    int GetWallModelId(const CTilePt& local, unsigned int, unsigned int) const override
    {
        return local.GetX() == 4 ? 0 : 9;
    }
};

// A person as the portals see it: a record whose home lot they compare.
class Walker : public cXObject
{
public:
    // The record is borrowed, not owned: it must outlive the walker. A test therefore declares its
    // records before its walkers, so that they are destroyed after them.
    explicit Walker(Neighbor* record) : cXObject(nullptr), mRecord(record) {}
    bool IsPerson() const override { return true; }
    Neighbor* GetNeighbor() override { return mRecord; }

private:
    Neighbor* mRecord;
};

// A registry over door kinds, and a 10 x 10 lot on world tiles 2..11 whose
// local row 3 has a wall along its -y edge in style `style` on columns 2..6.
class Portals : public testing::Test
{
protected:
    Portals()
    {
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
    }
    // The order matters: objects are killed while the world, the town and the services are still
    // installed, since their removal may ask for any of these. The global pointers are then
    // cleared because the members they point to are destroyed right after this body.
    ~Portals() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    void BuildLot(int style)
    {
        // The wall runs between grid corners, from (2, 3) to (7, 3), so it borders the five tiles
        // 2..6. In world tiles that is row 5, columns 4..8, which is why tests put their doors on
        // row 5.
        lottest::InstallLot(layout, kLotId, "lot 10 10\norigin 2 2\nwall 1 2 3 7 3 " + std::to_string(style) + "\n",
                            2.0f, 2.0f, 12.0f, 12.0f);
    }
    // The same 10 x 10 lot with other statements, in the town but neither
    // the player's nor the active lot.
    void LotOnly(const std::string& statements)
    {
        // A failed ASSERT leaves just this function, not the test that called it. A test that must
        // stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
        std::string error;
        auto data = lottext::Build("lot 10 10\norigin 2 2\n" + statements, error);
        ASSERT_TRUE(data) << error;
        auto made = std::make_unique<LogicalLot>(kLotId, 2.0f, 2.0f, 12.0f, 12.0f);
        made->SetTileDataSet(data);
        // The tile data has to be set before this line, as the move leaves `made` empty.
        layout.AddLogicalLot(std::move(made));
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    // A door of two parts side by side on world row y, from column x, each
    // needing the wall along its -y edge.
    cXPortal* Door(int x, int y)
    {
        // The lead has to exist first, because the second part is constructed with it as its lead.
        // Both go through cXPortal::Construct directly, since the registry builds portals for
        // these kinds only while the portal class is installed.
        auto* lead = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorLead), nullptr));
        auto* part = dynamic_cast<cXPortal*>(cXPortal::Construct(catalog.Guid(kDoorPart), lead));
        int i = 0;
        for (cXPortal* p : {lead, part})
        {
            EXPECT_NE(registry.AddObject(p, 0), 0);
            p->Initialize();
            // A wall in front, and any floor.
            p->SetData(13, 1);
            p->SetData(42, 0x3);
            p->SetData(4, 1);
            p->SetData(cXPortal::kFieldKind, cXPortal::kKindDoor);
            p->SetData(cXPortal::kFieldLot, kLotId);
            // Puts each part at the centre of its tile: Door(5, 5) gives the lead (88, 88) and the
            // second part (104, 88). This sets the location without entering the part as the
            // tile's object, so tests that need the tile to hold the door set its id themselves.
            p->SetLocation(FTilePt{16 * (x + i) + 8, 16 * y + 8});
            p->SetLevel(1);
            ++i;
        }
        // Called on the lead after the loop, when both parts are registered and located.
        // DoorRecordBytes later finds the result in the second part's record as offset 1, 0.
        lead->AssignOffsets();
        return lead;
    }
    // The same two parts as a passage that is no door: each part is the
    // other's other side, the lead opening into room 1 and the part into 2.
    cXPortal* Passage(int x, int y)
    {
        cXPortal* lead = Door(x, y);
        cXObject* part = lead->GetNextMultiTileObject();
        // Both parts must change kind, as either may be asked for its other side. The rooms have
        // to differ too: AddKnownPortal refuses an other side that lies in the same room.
        lead->SetData(cXPortal::kFieldKind, 0);
        part->SetData(cXPortal::kFieldKind, 0);
        lead->SetData(kFieldRoom, 1);
        part->SetData(kFieldRoom, 2);
        return lead;
    }

    // Members are built in this order and destroyed in reverse. The installer holds the address of
    // `world`, so `world` must stay declared before it.
    Services services;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kDoorKinds)};
    ObjectModule registry;
    LotsLayout layout;
};

// Follows one walker's score on a portal. An unmarked portal reads 10001, a first attempt marks it
// 1001, a failure after that attempt raises it to 1002, and a portal that is given up reads 1101.
// Both parts of the passage are checked after a first attempt and after giving up, because the two
// sides must agree.
TEST_F(Portals, RouteScoresMarkAttemptsAndFailures)
{
    cXPortal* door = Door(5, 5);
    EXPECT_EQ(door->GetOtherSide(), nullptr) << "no door across the wall";
    auto* other = dynamic_cast<cXPortal*>(door->GetNextMultiTileObject());
    ASSERT_NE(other, nullptr);
    door->SetData(cXPortal::kFieldKind, 0);
    other->SetData(cXPortal::kFieldKind, 0);
    ASSERT_EQ(door->GetOtherSide(), other) << "a portal that is no door: its other part";
    cXObject* walker = registry.ConstructObject(catalog.Guid(5120), nullptr);
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    walker->Initialize();
    // The key is the walker's own id, and it is also stored in the walker's data, where
    // PortalRouteSearch finds it again. A walker therefore needs this call before its first
    // search.
    const short key = cXPortal::InitPortalRoute(&registry, walker);
    EXPECT_EQ(key, walker->GetID());
    EXPECT_EQ(walker->GetData(cXPortal::kFieldRouteKey), key);

    EXPECT_EQ(door->GetRouteScore(key), 10001.0f);
    // No attempt was begun under this key, so there is no mark to count up from and the portal
    // goes from 10001 straight to 1101.
    cXPortal::FailedPortalTree(&registry, walker, door);
    EXPECT_EQ(door->GetRouteScore(key), 1101.0f) << "an unset key gives up at once";
    EXPECT_EQ(other->GetRouteScore(key), 1101.0f);

    // Back to the unmarked state, so that the next steps show the usual order of an attempt
    // followed by its failure.
    cXPortal::ClearRouteScores(key);
    EXPECT_EQ(door->GetRouteScore(key), 10001.0f);
    cXPortal::BeginningPortalTree(&registry, walker, door);
    EXPECT_EQ(door->GetRouteScore(key), 1001.0f);
    EXPECT_EQ(other->GetRouteScore(key), 1001.0f);
    cXPortal::FailedPortalTree(&registry, walker, door);
    EXPECT_EQ(door->GetRouteScore(key), 1002.0f);

    // A second portal in the same room is marked after the first.
    cXPortal* second = Door(8, 8);
    // Neither door had its room set, so both portals are in the same one. The first stands at 1002
    // there, and the mark for this attempt comes one after it, at 1003.
    second->SetData(cXPortal::kFieldKind, 0);
    second->GetNextMultiTileObject()->SetData(cXPortal::kFieldKind, 0);
    cXPortal::BeginningPortalTree(&registry, walker, second);
    EXPECT_EQ(second->GetRouteScore(key), 1003.0f);

    // Tried before: given up, on both sides.
    cXPortal::BeginningPortalTree(&registry, walker, door);
    EXPECT_EQ(door->GetRouteScore(key), 1101.0f);
    EXPECT_EQ(other->GetRouteScore(key), 1101.0f);
    // Beginning once more on a portal already given up must leave 1101 as it is, not count on from
    // it.
    cXPortal::BeginningPortalTree(&registry, walker, door);
    EXPECT_EQ(door->GetRouteScore(key), 1101.0f);

    // A score of 10000 is a ceiling that a further failure must not raise. The call with a null
    // portal checks that it is accepted and does nothing harmful.
    door->SetRouteScore(key, 10000.0f);
    IncreasePortalFailed(door, key);
    EXPECT_EQ(door->GetRouteScore(key), 10000.0f);
    IncreasePortalFailed(nullptr, key);

    cXPortal::DirtyAllRoutes(&registry);
    EXPECT_EQ(second->GetRouteScore(key), 10001.0f);
}

// A door in wall style 4 is locked to a person whose home lot is not the door's lot. The two
// walkers differ in nothing but the home lot in their records, so that alone must decide the
// answer.
TEST_F(Portals, DoorsInTheLockedStyleStopVisitorsOnly)
{
    BuildLot(4);
    // The parts stand on world columns 4 and 5, both inside the walled columns 4..8, so at first
    // both have the locked style in front of them.
    cXPortal* door = Door(4, 5);
    Neighbor visitorRecord(1, nullptr);
    Neighbor residentRecord(2, nullptr);
    residentRecord.SetNeighborPersonData(cXPortal::kHomeLotPersonData, kLotId);
    // Objects end only through DestroyObject.
    std::unique_ptr<Walker, void (*)(Walker*)> visitorObject(new Walker(&visitorRecord),
                                                             [](Walker* w) { w->DestroyObject(); });
    std::unique_ptr<Walker, void (*)(Walker*)> residentObject(new Walker(&residentRecord),
                                                              [](Walker* w) { w->DestroyObject(); });
    Walker& visitor = *visitorObject;
    Walker& resident = *residentObject;
    EXPECT_TRUE(door->IsLocked(&visitor));
    EXPECT_FALSE(door->IsLocked(&resident));

    // One part in an unlocked style opens the door.
    TileWalls walls = GetFixedWorld()->GetWall(CTilePt(5, 5, 1));
    walls.SetStyle(3, kWallNorth);
    GetFixedWorld()->SetWall(CTilePt(5, 5, 1), walls);
    EXPECT_FALSE(door->IsLocked(&visitor));

    door->SetData(cXPortal::kFieldKind, 0);
    door->GetNextMultiTileObject()->SetData(cXPortal::kFieldKind, 0);
    // Copies column 4's walls over column 5, so both parts are in the locked style again. The
    // changed kind is then the one thing left that can explain an unlocked result.
    GetFixedWorld()->SetWall(CTilePt(5, 5, 1), GetFixedWorld()->GetWall(CTilePt(4, 5, 1)));
    EXPECT_FALSE(door->IsLocked(&visitor)) << "only doors lock";
}

// The room's light asks every frame; the count behind it must follow every
// placement and removal though the room itself is not rebuilt.
TEST_F(Portals, ARoomsLightCountsThePortalsOnItsTilesAfterEveryChange)
{
    // The four walls join the corners (2, 2) and (8, 8) and enclose 6 x 6 = 36 tiles, world tiles
    // 4..9 both ways. Both parts of Door(5, 5) fall inside.
    LotOnly("wall 1 2 2 8 2\nwall 1 2 8 8 8\nwall 1 2 2 2 8\nwall 1 8 2 8 8\n");
    RoomManager* rooms = layout.GetLogicalLotFromID(kLotId)->GetRoomManager();
    rooms->ComputeRooms();
    const Room* room = rooms->GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetArea(), 36);
    EXPECT_FLOAT_EQ(room->GetAmbientLightMultiplier(), 1.0f);
    cXPortal* door = Door(5, 5);
    cXObject* part = door->GetNextMultiTileObject();
    // Every portal on the room's tiles adds 0.25 / area: two give 1 + 0.5 / 36, about 1.0139, and
    // one gives about 1.0069. The steps take away one part, then both, then bring back the other,
    // so a count that is not renewed shows up at some step.
    const struct
    {
        short lead, part;
        float multiplier;
    } kSteps[] = {
        {door->GetID(), part->GetID(), 1.0f + 0.25f * 2.0f / 36.0f},
        {door->GetID(), 0, 1.0f + 0.25f / 36.0f},
        {0, 0, 1.0f},
        {0, part->GetID(), 1.0f + 0.25f / 36.0f},
    };
    for (const auto& step : kSteps)
    {
        // Only the tiles' object ids change here and ComputeRooms is not run again, so the room
        // has to notice the change by itself.
        registry.SetTileObjectID(CTilePt(5, 5, 1), step.lead);
        registry.SetTileObjectID(CTilePt(6, 5, 1), step.part);
        EXPECT_FLOAT_EQ(room->GetAmbientLightMultiplier(), step.multiplier) << step.lead << " " << step.part;
        // The second question comes with no change in between, so an answer kept from the first
        // must equal a fresh one.
        EXPECT_FLOAT_EQ(room->GetAmbientLightMultiplier(), step.multiplier) << "asked again";
    }
}

// The lot's wall has style 1 and the door's definitions have style 3. Applying it through the lead
// must change the wall in front of both parts but leave the neighbouring column 7 alone, and
// picking the door up must bring style 1 back on both tiles.
TEST_F(Portals, WallStylesFollowTheDoor)
{
    BuildLot(1);
    cXPortal* door = Door(5, 5);
    door->ApplyWallStyle();
    EXPECT_EQ(GetFixedWorld()->GetWall(CTilePt(5, 5, 1)).GetStyle(kWallNorth), 3u);
    EXPECT_EQ(GetFixedWorld()->GetWall(CTilePt(6, 5, 1)).GetStyle(kWallNorth), 3u);
    EXPECT_EQ(GetFixedWorld()->GetWall(CTilePt(7, 5, 1)).GetStyle(kWallNorth), 1u);
    door->Pickup();
    EXPECT_EQ(GetFixedWorld()->GetWall(CTilePt(5, 5, 1)).GetStyle(kWallNorth), 1u);
    EXPECT_EQ(GetFixedWorld()->GetWall(CTilePt(6, 5, 1)).GetStyle(kWallNorth), 1u);
}

TEST_F(Portals, PlacementRefusals)
{
    BuildLot(1);
    cXPortal* door = Door(5, 5);
    // The door is lifted before the tests, so it is not standing on the very tiles it asks for.
    // Clearing the error makes any later value the result of a call in this test.
    door->Pickup();
    cXObject::gPlacementError = 0;
    // The parts' walls are tested on the world: a wall in front of each.
    EXPECT_TRUE(door->CanPlace(FTilePt{5 * 16 + 8, 5 * 16 + 8}, 1, nullptr, -1)) << cXObject::gPlacementError;
    // 5 * 16 + 3 = 83 is off the tile's centre at 88, and a portal is refused there with error 3
    // although the wall is right.
    EXPECT_FALSE(door->CanPlace(FTilePt{5 * 16 + 3, 5 * 16 + 8}, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 3);
    // A part forwards the test to its lead.
    EXPECT_FALSE(door->GetNextMultiTileObject()->CanPlace(FTilePt{6 * 16 + 3, 5 * 16 + 8}, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 3);
    // World row 7 is local row 5, which has no wall, while the point itself is centred, so the
    // refusal moves on from error 3 to error 6.
    EXPECT_FALSE(door->CanPlace(FTilePt{5 * 16 + 8, 7 * 16 + 8}, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 6) << "no wall in front";
    // A part standing where the wall shows no model: local column 4 is
    // world column 6.
    EXPECT_FALSE(door->UserCanPlace(FTilePt{5 * 16 + 8, 5 * 16 + 8}, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 47);
}

TEST_F(Portals, KnownPortalsAndTheSearch)
{
    cXPortal* door = Door(5, 5);
    cXPortal* other =
        door->GetNextMultiTileObject() ? dynamic_cast<cXPortal*>(door->GetNextMultiTileObject()) : nullptr;
    ASSERT_NE(other, nullptr);
    door->SetData(cXPortal::kFieldKind, 0);
    other->SetData(cXPortal::kFieldKind, 0);
    EXPECT_FALSE(door->AddKnownPortal(other)) << "its other side in the same room";
    other->SetData(kFieldRoom, 2);
    EXPECT_TRUE(door->AddKnownPortal(other));
    ASSERT_EQ(door->GetKnownPortals().size(), 1u);
    // The stored distance is the short distance between the two portals plus 1 for the step
    // through. The search below adds this value to its total.
    EXPECT_FLOAT_EQ(door->GetKnownPortals()[0].distance, 1.0f + door->CalcShortDistance(other));

    cXObject* walker = registry.ConstructObject(catalog.Guid(5120), nullptr);
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    walker->Initialize();
    cXPortal::InitPortalRoute(&registry, walker);
    walker->SetLocation(FTilePt{9 * 16 + 8, 5 * 16 + 8});
    std::unordered_map<unsigned char, bool> visited;
    // The search adds to the distance it is given instead of starting at zero; the 2 put in here
    // must still be part of the result.
    float distance = 2.0f;
    EXPECT_EQ(door->PortalRouteSearch(walker, visited, distance), door) << "the target is in this room";
    EXPECT_FLOAT_EQ(distance, 2.0f + door->CalcShortDistance(walker));

    // The target is now in the room of the known portal, so the search answers with that portal.
    // The total is the leg from the door to it plus the leg from it to the walker.
    walker->SetData(kFieldRoom, 2);
    distance = 0.0f;
    EXPECT_EQ(door->PortalRouteSearch(walker, visited, distance), other);
    EXPECT_FLOAT_EQ(distance, other->CalcShortDistance(walker) + door->GetKnownPortals()[0].distance);
    // Room 0 must not stay marked as visited once the search is over. Reading a missing key of the
    // map also gives false, so a room never entered passes as well.
    EXPECT_FALSE(visited[0]);

    // A score of 1101 under the walker's key means given up, and the search passes over such a
    // portal. With no other way into room 2 it returns null and sets the distance to 10000.
    other->SetRouteScore(walker->GetData(cXPortal::kFieldRouteKey), 1101.0f);
    distance = 0.0f;
    EXPECT_EQ(door->PortalRouteSearch(walker, visited, distance), nullptr);
    EXPECT_EQ(distance, 10000.0f);
}

TEST_F(Portals, AfterLoadADoorBetweenOutsideAndARoomIsMarked)
{
    BuildLot(1);
    cXPortal* door = Door(5, 5);
    // A room behind the wall on row 4 needs walls round it.
    GetTownLayout()->GetLogicalLotFromID(kLotId)->GetRoomManager()->ComputeRooms();
    door->SetData(cXPortal::kFieldPortalFlags, 0x0F);
    door->PostLoad(60, 0);
    EXPECT_EQ(door->GetData(cXPortal::kFieldPortalFlags), 0x0F) << "both parts outside";
    CTilePt part(6, 5, 1);
    // Writes the room number straight into the layer, with no walls behind it. ComputeRooms must
    // not run after this, as it would work the rooms out from the walls again.
    GetFixedWorld()->GetTileDataSetFromTile(part)->GetRoomLayer().SetValueWorld(part, 3);
    door->PostLoad(60, 0);
    // The mask clears bits 0, 1 and 3 and keeps bit 2, then 0x20 is set: 0x0F becomes 0x04 and
    // then 0x24.
    EXPECT_EQ(door->GetData(cXPortal::kFieldPortalFlags), (0x0F & 0xFFF4) | 0x20);
}

// Compares a door part's saved bytes one by one, then reads them back with good and bad word
// counts, and last checks the shorter old form. The door's own bytes follow the common object
// record, so offsets are taken from `at`, the end of that record.
TEST_F(Portals, DoorRecordBytes)
{
    cXPortal* door = Door(5, 5);
    auto* part = dynamic_cast<cXPortal*>(door->GetNextMultiTileObject());
    ASSERT_NE(part, nullptr);
    const std::vector<std::uint8_t> base = regtest::BaseRecord(part, 60);
    const std::size_t at = base.size();
    // The filler 0xEE differs from every fixed byte expected below, so a byte that the writer
    // skipped does not pass for a written 0.
    std::vector<std::uint8_t> out(at + 64, 0xEE);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    part->ReconStream(&writer, 60, false);
    ASSERT_FALSE(writer.Failed());
    out.resize(static_cast<size_t>(writer.GetPosition()));
    // The multi-tile part (turned offset 1, 0, level 0; offset 1, 0, level
    // 0; the lead's id), then a count of 0 words.
    const std::uint8_t lo = static_cast<std::uint8_t>(door->GetID() & 0xFF);
    const std::uint8_t hi = static_cast<std::uint8_t>(door->GetID() >> 8);
    std::vector<std::uint8_t> expected = base;
    // Six 4-byte numbers make 24 bytes and the lead's id adds 2, so the 4-byte count begins at
    // `at` + 26. The low byte comes first throughout.
    const std::vector<std::uint8_t> own = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0, 1, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, lo, hi, 0, 0, 0, 0};
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(part->ReconType(), 0x444F4F52u);

    // Stored words are read and dropped; a count past the record's end
    // fails the stream.
    std::vector<std::uint8_t> words = expected;
    // A count of 2 goes with the 8 bytes appended below, since a word takes 4 bytes. Dropping the
    // words must still move the position past them, or whatever follows in a stream would be read
    // from the wrong place.
    words[at + 26] = 2;
    for (int i = 0; i < 8; ++i)
        words.push_back(0x5A);
    ReconBuffer reader(words.data(), static_cast<int>(words.size()), ReconBuffer::kRead);
    part->ReconStream(&reader, 60, false);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(words.size()));
    EXPECT_EQ(part->GetRotX(), 1);

    // Three words need 12 bytes where 8 are left. The second case makes the count 0x7F0000FF,
    // whose size in bytes no longer fits in 32 bits, so a check that multiplies in 32 bits could
    // wrap round and miss it.
    for (const std::uint8_t count : {std::uint8_t{3}, std::uint8_t{0xFF}})
    {
        words[at + 26] = count;
        words[at + 29] = count == 3 ? 0 : 0x7F;
        ReconBuffer shortReader(words.data(), static_cast<int>(words.size()), ReconBuffer::kRead);
        part->ReconStream(&shortReader, 60, false);
        EXPECT_TRUE(shortReader.Failed()) << int(count);
    }

    // Before version 15 there is no count.
    const std::size_t oldBase = regtest::BaseRecord(part, 14).size();
    std::vector<std::uint8_t> old(oldBase + 64, 0xEE);
    ReconBuffer oldWriter(old.data(), static_cast<int>(old.size()), ReconBuffer::kWrite);
    part->ReconStream(&oldWriter, 14, false);
    EXPECT_EQ(oldWriter.GetPosition(), static_cast<int>(oldBase) + 10);
}

// Objects on a room's tiles feed its score: room impacts 2, 0 and -1 on the
// open ground, and a light in a room of 20 tiles.
TEST_F(Portals, ObjectsScoreTheirRooms)
{
    BuildLot(1);
    LogicalLot& lot = *GetTownLayout()->GetLogicalLotFromID(kLotId);
    // Builds a lamp, sets its impact and places it. Unlike Door, this goes through Place, which
    // puts the object on its tile, where the room's count can find it.
    auto stand = [&](int x, int y, short impact) {
        cXObject* object = registry.ConstructObject(catalog.Guid(7000), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetData(kFieldRoomScoreImpact, impact);
        object->SetLocation(FTilePt{16 * x + 8, 16 * y + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
        return object;
    };
    stand(3, 10, 2);
    stand(4, 10, 0);
    stand(5, 10, -1);
    // Runs after the lamps are placed, so that the rooms are counted with them on their tiles. The
    // lot's single wall encloses nothing, which leaves the lamps in room 0, the outside.
    lot.GetRoomManager()->ComputeRooms();
    const Room* outside = lot.GetRoomManager()->GetRoom(static_cast<unsigned char>(0));
    EXPECT_EQ(outside->mObjectCount, 3);
    EXPECT_FLOAT_EQ(outside->BasicScore(), 4.0f);
    EXPECT_FLOAT_EQ(lot.GetRoomManager()->GetOutdoorScore(), 4.0f / 3.0f) << "daylight adds nothing";
}

TEST_F(Portals, LightsLightTheirRoom)
{
    // The walls join (1, 1) and (5, 6) and enclose 4 x 5 = 20 tiles, world columns 3..6 and rows
    // 3..7. The lamp on world tile (5, 5) stands inside.
    ASSERT_NO_FATAL_FAILURE(LotOnly("wall 1 1 1 5 1\nwall 1 1 6 5 6\nwall 1 1 1 1 6\nwall 1 5 1 5 6\n"));
    cXObject* lamp = registry.ConstructObject(catalog.Guid(7000), nullptr);
    ASSERT_NE(registry.AddObject(lamp, 0), 0);
    lamp->Initialize();
    lamp->SetData(kFieldAbilityFlags, 0x400);
    lamp->SetData(kFieldLightingContribution, 200);
    lamp->SetData(kFieldLightSource, 1);
    lamp->SetLocation(FTilePt{16 * 5 + 8, 16 * 5 + 8});
    PlacementSpec spec(lamp->GetLocation(), 1, nullptr, -1);
    lamp->Place(&spec);
    RoomManager& rooms = *layout.GetLogicalLotFromID(kLotId)->GetRoomManager();
    rooms.ComputeRooms();
    const Room* room = rooms.GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetArea(), 20);
    EXPECT_EQ(room->mLightObjectCount, 1);
    // 200 / 100 / 20 x 30 comes to 3, well over the limit, so the ambient light is exactly 1.
    EXPECT_EQ(room->GetAmbientLight(), 1.0f) << "200 / 100 / 20 x 30 is clamped";
    ASSERT_EQ(room->GetLightPositions().size(), 1u);
    // The light is placed 5 units above the point where the lamp stands, not on the floor.
    EXPECT_FLOAT_EQ(room->GetLightPositions()[0].y - IsoToWorld(lamp->GetLocation(), 0.0f).y, 5.0f);
}

// A room recounted at every choice of a person reads again only the tiles
// that held an object while no tile's object changed: a placing or a taking
// away in between must show in the next count.
TEST_F(Portals, ARecountFindsObjectsPlacedAndTakenAwaySinceTheLast)
{
    ASSERT_NO_FATAL_FAILURE(LotOnly("wall 1 1 1 5 1\nwall 1 1 6 5 6\nwall 1 1 1 1 6\nwall 1 5 1 5 6\n"));
    RoomManager& rooms = *layout.GetLogicalLotFromID(kLotId)->GetRoomManager();
    rooms.ComputeRooms();
    Room* room = rooms.GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(room, nullptr);
    // The room is marked dirty first so that UpdateRoomData counts it again. ComputeRooms is not
    // repeated in this test, so a changed result comes from the recount alone.
    const auto recount = [&] {
        room->SetDirty(true);
        rooms.UpdateRoomData(room);
        return std::pair{room->mObjectCount, room->mImpactSum};
    };
    EXPECT_EQ(recount(), std::pair(0, 0));
    cXObject* object = registry.ConstructObject(catalog.Guid(7000), nullptr);
    ASSERT_NE(registry.AddObject(object, 0), 0);
    object->Initialize();
    object->SetData(kFieldRoomScoreImpact, 3);
    const auto place = [&](int x, int y) {
        object->SetLocation(FTilePt{16 * x + 8, 16 * y + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
    };
    place(3, 3);
    EXPECT_EQ(recount(), std::pair(1, 3)) << "placed on a tile that held nothing";
    // The object's data changes while every tile keeps its object, so the short recount must read
    // the object itself again and not reuse the old sum of 3.
    object->SetData(kFieldRoomScoreImpact, 4);
    EXPECT_EQ(recount(), std::pair(1, 4)) << "an object counted is read again";
    // Takes the object off its tile but leaves it alive in the registry, which is why it can be
    // placed again on another tile below.
    object->HierSever();
    EXPECT_EQ(recount(), std::pair(0, 0)) << "taken away";
    place(4, 5);
    EXPECT_EQ(recount(), std::pair(1, 4)) << "placed on another tile";
}

TEST_F(Portals, TheLotIntroducesItsPortals)
{
    BuildLot(1);
    // Each part knows its other side and the other passage's part in its
    // own room.
    cXPortal* first = Passage(4, 5);
    cXPortal* second = Passage(7, 5);
    LogicalLot& lot = *GetTownLayout()->GetLogicalLotFromID(kLotId);
    lot.GetRoomManager()->ComputeRooms();
    lot.InitPortals();
    // Two passages of two parts give 4 portals. The first lead, in room 1, knows its own other
    // part and the second lead, which is also in room 1, and that makes 2.
    EXPECT_EQ(lot.GetPortals().size(), 4u);
    EXPECT_EQ(first->GetKnownPortals().size(), 2u);
    EXPECT_EQ(second->GetKnownPortals().size(), 2u);
    lot.InitPortals();
    EXPECT_EQ(first->GetKnownPortals().size(), 2u) << "the lists are made anew";
    // A door with nothing across its wall leads nowhere: not the lot's.
    Door(4, 8);
    // The registry now holds six portal parts, but the new door's two have no other side, so the
    // count stays at 4.
    lot.InitPortals();
    EXPECT_EQ(lot.GetPortals().size(), 4u);
}

// As the game does: a portal's kill asks the lot for new lists.
class LotWorld : public regtest::World
{
public:
    // A lot id that the town does not have is passed over without a word, as the lookup then gives
    // null.
    void ReinitLotPortals(int lot) override
    {
        if (LogicalLot* at = GetTownLayout()->GetLogicalLotFromID(lot))
            at->InitPortals();
    }
};

// Killing one of two passages must take its entries out of the other's list. The kill reaches the
// lot through the installed world services: KillObject leads to ReinitLotPortals, which runs
// InitPortals for the lot.
TEST_F(Portals, AKilledDoorLeavesTheOtherPortalsLists)
{
    LotWorld lotWorld;
    SetObjectWorldServices(&lotWorld);
    BuildLot(1);
    cXPortal* kept = Passage(4, 5);
    cXPortal* killed = Passage(7, 5);
    LogicalLot& lot = *GetTownLayout()->GetLogicalLotFromID(kLotId);
    lot.GetRoomManager()->ComputeRooms();
    lot.InitPortals();
    EXPECT_EQ(kept->GetKnownPortals().size(), 2u);
    registry.KillObject(killed->GetID());
    EXPECT_EQ(kept->GetKnownPortals().size(), 1u) << "only the door's own other part";
    // A search for a target in no portal's room reads every portal the kept
    // door knows.
    cXObject* walker = registry.ConstructObject(catalog.Guid(5120), nullptr);
    ASSERT_NE(registry.AddObject(walker, 0), 0);
    walker->Initialize();
    cXPortal::InitPortalRoute(&registry, walker);
    // No portal opens into room 9, so the search cannot stop early at a match. An entry left over
    // from the killed passage would be read here.
    walker->SetData(kFieldRoom, 9);
    std::unordered_map<unsigned char, bool> visited;
    float distance = 0.0f;
    EXPECT_EQ(kept->PortalRouteSearch(walker, visited, distance), nullptr);
    // `lotWorld` ends with this test, but the fixture kills the remaining objects later. The
    // fixture's own world has to be back by then, or those kills would call a destroyed object.
    SetObjectWorldServices(&world);
}

TEST_F(Portals, TheRegistryBuildsPortalKindsAsPortals)
{
    cXPortal::InstallPortalClass();
    cXObject* built = registry.ConstructObject(catalog.Guid(kDoorLead), nullptr);
    // Comes before the assertions, so a failing one cannot leave the portal class installed for
    // the tests that follow.
    cXPortal::UninstallPortalClass();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(dynamic_cast<cXPortal*>(built), nullptr);
    // Once in the registry, the object is ended by the fixture's KillAllObjects.
    EXPECT_NE(registry.AddObject(built, 0), 0);
    cXObject* standIn = registry.ConstructObject(catalog.Guid(kDoorLead), nullptr);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(dynamic_cast<cXPortal*>(standIn), nullptr) << "uninstalled, the registry's stand-in";
    EXPECT_NE(registry.AddObject(standIn, 0), 0);
}

// An object's placement asks the world's walls: a lamp over a diagonal is
// refused by the wall flags, then by the wall crossing its footprint, unless
// it may stand across walls.
TEST_F(Portals, PlacementAsksTheWorldsWalls)
{
    ASSERT_NO_FATAL_FAILURE(LotOnly("diagonal 1 4 4 up\n"));
    cXObject* lamp = registry.ConstructObject(catalog.Guid(7000), nullptr);
    ASSERT_NE(registry.AddObject(lamp, 0), 0);
    lamp->Initialize();
    lamp->SetData(42, 0x3);
    lamp->SetData(4, 1);
    // Local tile (4, 4) with the diagonal is world tile (6, 6), so this point is (104, 104). The
    // tile next to it, at column 7, has no wall and accepts the same lamp.
    const FTilePt diagonal{16 * 6 + 8, 16 * 6 + 8};
    EXPECT_TRUE(lamp->CanPlace(FTilePt{16 * 7 + 8, 16 * 6 + 8}, 1, nullptr, -1)) << cXObject::gPlacementError;
    cXObject::gPlacementError = 0;
    EXPECT_FALSE(lamp->CanPlace(diagonal, 1, nullptr, -1));
    EXPECT_EQ(cXObject::gPlacementError, 7);
    // This satisfies the first test, the one on wall flags, but the second one still refuses. Both
    // report 7, so the error is cleared before each call to show that it was set anew.
    lamp->SetData(13, 0x80);
    cXObject::gPlacementError = 0;
    EXPECT_FALSE(lamp->CanPlace(diagonal, 1, nullptr, -1)) << "the diagonal crosses the footprint";
    EXPECT_EQ(cXObject::gPlacementError, 7);
    // Adds 0x400 to the earlier 0x3. This is the bit that lets the lamp stand across walls, and
    // with it the second test passes too.
    lamp->SetData(42, 0x403);
    EXPECT_TRUE(lamp->CanPlace(diagonal, 1, nullptr, -1)) << cXObject::gPlacementError;
}

TEST_F(Portals, ADoorTileOfTheNextRoomIsRoutableFromTheRoomItOpensInto)
{
    BuildLot(1);
    cXPortal* door = Door(5, 5);
    auto* other = dynamic_cast<cXPortal*>(door->GetNextMultiTileObject());
    ASSERT_NE(other, nullptr);
    // Not a door kind: each part's other side is the other part.
    door->SetData(cXPortal::kFieldKind, 0);
    other->SetData(cXPortal::kFieldKind, 0);
    ASSERT_EQ(door->GetOtherSide(), other);
    other->SetData(kFieldRoom, 7);
    // The door stands on its tile as placement would leave it.
    registry.SetTileObjectID(CTilePt(5, 5, 1), door->GetID());
    auto tiles = GetFixedWorld()->GetTileDataSetFromTile(CTilePt(5, 5, 1));
    ASSERT_NE(tiles, nullptr);
    // The door's own tile (local 3, 3) belongs to room 4.
    tiles->GetRoomLayer().At(3, 3, 0) = 4;
    EXPECT_TRUE(TILEROUTABLE(tiles, 3, 3, 1, 4)) << "its own room";
    EXPECT_TRUE(TILEROUTABLE(tiles, 3, 3, 1, 7)) << "the room the door opens into";
    EXPECT_FALSE(TILEROUTABLE(tiles, 3, 3, 1, 8));
    // This tile gets the same room number 4 but no object id, which shows that room 7 was accepted
    // above because of the door and not because of the tile's room.
    tiles->GetRoomLayer().At(2, 3, 0) = 4;
    EXPECT_FALSE(TILEROUTABLE(tiles, 2, 3, 1, 7)) << "no door there";
}

// A route on the lot, the way a person's route answers the search.
class SearchedRoute : public LotRouteSearchHost
{
public:
    // Answers the search from plain fields that a test fills in, and keeps what the search reports
    // back. `owner` and at least one goal must be set before FindPath, since the start point and
    // the destination are read from them without a check.
    int CountGoals() const override { return static_cast<int>(goals.size()); }
    FTilePt GetGoalPoint(int goal) const override { return goals[static_cast<size_t>(goal)]; }
    int GetGoalPriority(int) const override { return 1; }
    int GetMaxGoalPriority() const override { return 1; }
    int GetRouteResult() const override { return result; }
    void SetRouteResult(int value) override { result = value; }
    void SetCurrentGoal(int goal) override { current = goal; }
    void ClearCurrentGoal() override { current = -1; }
    FTilePt GetStartPt() const override { return owner->GetLocation(); }
    bool IgnoreRooms() const override { return false; }
    cXObject* GetOwner() const override { return owner; }
    cXObject* GetTargetObject() const override { return nullptr; }
    FTilePt GetDestLocation() const override { return goals.front(); }
    // Nothing is excused beforehand, so what ends up in `ignored` was put there by the search.
    bool ShouldIgnore(cXObject*) override { return false; }
    void GetLotObjects(std::vector<cXObject*>& objects) override { objects = around; }
    void SetIgnoringObject(cXObject* object) override { ignored.push_back(object); }
    CCollisionGrid* GetCollisionGrid() override { return &grid; }

    cXObject* owner = nullptr;
    std::vector<cXObject*> around;
    std::vector<cXObject*> ignored;
    std::vector<FTilePt> goals;
    int result = 0;
    // Starts at -2, which is neither a goal's index nor the -1 of a cleared goal, so a test can
    // tell that the search has set it.
    int current = -2;
    CCollisionGrid grid;
};

TEST_F(Portals, APersonOverlappingAnotherWalksAwayAndIgnoresIt)
{
    BuildLot(1);
    GetTownLayout()->GetLogicalLotFromID(kLotId)->GetRoomManager()->ComputeRooms();
    auto person = [&](int x, int y) {
        cXObject* p = registry.ConstructObject(catalog.Guid(5120), nullptr);
        EXPECT_NE(registry.AddObject(p, 0), 0);
        p->Initialize();
        p->SetLocation(FTilePt{x, y});
        p->SetLevel(1);
        p->SetData(kFieldRoom, 0);
        // The box reaches 3 units to either side. The two people stand at x 136 and 140, so their
        // boxes cover 133..139 and 137..143 and overlap at the very start of the route.
        FTileRect rect;
        rect.SetWhole(x - 3, y - 3, x + 3, y + 3);
        p->SetRect(rect);
        return p;
    };
    SearchedRoute route;
    route.grid.Initialize(100, 1000);
    route.owner = person(16 * 8 + 8, 16 * 8 + 8);
    cXObject* other = person(16 * 8 + 12, 16 * 8 + 8);
    // The owner is in the list as well, yet the test expects just the other person in `ignored`:
    // the search must leave the owner out of its own obstacles.
    route.around = {route.owner, other};
    route.goals = {FTilePt{16 * 10 + 8, 16 * 10 + 8}};
    LotPathSearch search;
    std::vector<FTilePt> points;
    ASSERT_TRUE(search.FindPath(route, points, 5000, false));
    EXPECT_EQ(route.current, 0);
    EXPECT_EQ(points.front(), route.owner->GetLocation());
    EXPECT_EQ(points.back(), route.goals[0]);
    EXPECT_EQ(route.ignored, (std::vector<cXObject*>{other}));
    // Its own copy of the obstacles stays behind for the walk: the other
    // person at 1000, no longer grown.
    ASSERT_EQ(search.GetPenaltyRects().size(), 1u);
    EXPECT_EQ(search.GetPenaltyRects()[0].penalty, 1000);
}

// A ghost walks through walls and people alike.
class Ghost : public cXObject
{
public:
    Ghost() : cXObject(nullptr) {}
    bool IsPerson() const override { return true; }
    bool IsGhost() const override { return true; }
};

TEST_F(Portals, AGhostIgnoresRoomsAndObjects)
{
    BuildLot(1);
    GetTownLayout()->GetLogicalLotFromID(kLotId)->GetRoomManager()->ComputeRooms();
    // The ghost never joins the registry, so KillAllObjects would not reach it; the deleter ends
    // it when the test returns.
    std::unique_ptr<Ghost, void (*)(Ghost*)> owned(new Ghost, [](Ghost* g) { g->DestroyObject(); });
    Ghost& ghost = *owned;
    ghost.SetLocation(FTilePt{16 * 8 + 8, 16 * 8 + 8});
    FTileRect rect;
    rect.SetWhole(16 * 8 + 5, 16 * 8 + 5, 16 * 8 + 11, 16 * 8 + 11);
    ghost.SetRect(rect);
    cXObject* other = registry.ConstructObject(catalog.Guid(5120), nullptr);
    ASSERT_NE(registry.AddObject(other, 0), 0);
    other->Initialize();
    other->SetLocation(FTilePt{16 * 8 + 12, 16 * 8 + 8});
    // The other person gets the ghost's own rectangle, a full overlap that made a walking person
    // ignore the other in the test before. Here it must leave no obstacle and no ignored object.
    other->SetRect(rect);
    SearchedRoute route;
    route.grid.Initialize(100, 1000);
    route.owner = &ghost;
    route.around = {other};
    // Straight across the wall on local row 3.
    route.goals = {FTilePt{16 * 4 + 8, 16 * 2 + 8}};
    LotPathSearch search;
    std::vector<FTilePt> points;
    ASSERT_TRUE(search.FindPath(route, points, 5000, false));
    EXPECT_TRUE(search.GetPenaltyRects().empty());
    EXPECT_TRUE(route.ignored.empty());
    EXPECT_EQ(points.back(), route.goals[0]);
}

} // namespace
