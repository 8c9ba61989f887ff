/*
 * Saves small towns to bytes, loads them into fresh towns and compares the results, both for the
 * current record and for the older layout of one resource a level. A Town installs global services
 * and a global layout and creates the world. Build fills its lots, Stream and Read pass the world
 * through a ReconBuffer, and Save and Load go through a fake resource file. Loading is what gives
 * most of these lots their tile data, so whether a lot has data afterwards shows how far a refused
 * load got.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 24; }
    void ReleaseLevelMasks() override { ++masksReleased; }
    void ResetCollisionMap() override { ++collisionResets; }
    int masksReleased = 0;
    int collisionResets = 0;
};

struct LotShape
{
    int id;
    float minX, minY, maxX, maxY;
};

// A town whose lots have no tile data until something gives them some.
class Town
{
public:
    // The services and the layout have to be in place before the world is created. The first lot
    // in the list becomes the active one, and an empty list leaves none active.
    explicit Town(const std::vector<LotShape>& lots)
    {
        SetWorldServices(&services);
        for (const LotShape& s : lots)
            layout.AddLogicalLot(std::make_unique<LogicalLot>(s.id, s.minX, s.minY, s.maxX, s.maxY));
        if (!lots.empty())
            layout.SetActiveLogicalLot(lots.front().id);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    ~Town()
    {
        // Takes things down in reverse. The members are destroyed after this body has run, so the
        // world is gone and the globals are cleared while the layout and services they pointed to
        // still exist.
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    // The world is global, so whichever town is asked, the same one comes back, serving the layout
    // set last. With two towns alive, the bytes of the first must be streamed before the second is
    // constructed.
    cFixedWorld& world() { return *GetFixedWorld(); }
    TileDataSet& data(int index)
    {
        return *layout.GetLogicalLotFromIndex(static_cast<unsigned int>(index))->GetTileDataSet();
    }
    bool hasData(int index)
    {
        return layout.GetLogicalLotFromIndex(static_cast<unsigned int>(index))->GetTileDataSet() != nullptr;
    }

    Services services;
    LotsLayout layout;
};

// Lot 1 is 6 x 4 tiles with its corner at world tile (2, 3), lot 2 is 4 x 4 at (12, 10). Several
// expectations below rest on these corners when they turn local tiles into world tiles.
const std::vector<LotShape> kTwoLots = {{1, 2.0f, 3.0f, 8.0f, 7.0f}, {2, 12.0f, 10.0f, 16.0f, 14.0f}};

// Two lots with floors, flags, rooms, edge walls with styles and both
// diagonals with their halves' floor codes.
void Build(Town& town)
{
    town.layout.GetLogicalLotFromIndex(0)->InitTileDataSet(2);
    town.layout.GetLogicalLotFromIndex(1)->InitTileDataSet(1);
    TileDataSet& a = town.data(0);
    a.GetFloorLayer().Clear(5);
    a.GetFlagLayer().Clear(0x05);
    a.GetRoomLayer().At(1, 1, 0) = 3;
    TileWalls edge;
    edge.AddWall(kWallWest | kWallSouth);
    edge.SetStyle(1, kWallWest);
    edge.SetStyle(13, kWallSouth);
    edge.SetPattern(44, kWallWest, 0);
    // Local tile (2, 1) of the first lot is world tile (4, 4), where the tests look for style 13
    // again. The style of a south edge is stored in the tile below, so finding it proves that the
    // neighbour's record was loaded as well.
    a.GetWallLayer().SetWallTile(CTilePt(2, 1, 1), edge);
    TileWalls diagonal;
    diagonal.AddWall(kWallDiagonalB);
    diagonal.SetStyle(1, kWallDiagonalB);
    diagonal.SetFloorValue(9, 1);
    diagonal.SetFloorValue(10, 3);
    a.GetWallLayer().SetWallTile(CTilePt(4, 2, 2), diagonal);
    TileDataSet& b = town.data(1);
    TileWalls other;
    other.AddWall(kWallDiagonalA);
    other.SetFloorValue(21, 2);
    other.SetFloorValue(22, 4);
    // Local (0, 3) of the second lot is world tile (12, 13).
    b.GetWallLayer().SetWallTile(CTilePt(0, 3, 1), other);
    b.GetFloorLayer().At(3, 3, 0) = 8;
}

std::vector<unsigned char> Stream(cFixedWorld& world)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { world.DoStream(buffer, 226); });
}

// The bytes are taken by value because the buffer wants a pointer it may write through, and the
// caller's vector stays as it was for the next read. A refusal is known from the buffer's failed
// state.
bool Read(cFixedWorld& world, std::vector<unsigned char> bytes)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    world.DoStream(&reader, 226);
    return !reader.Failed();
}

TEST(WorldSave, ATwoLotTownRoundTripsAndSavesAgainByteForByte)
{
    std::vector<unsigned char> first;
    {
        Town town(kTwoLots);
        Build(town);
        first = Stream(town.world());
        FakeResFile file;
        ASSERT_EQ(town.world().Save(&file, 226), 0);
        ASSERT_EQ(file.mEntries.count({cFixedWorld::kArryType, cFixedWorld::kWorldResID}), 1u);

        Town loaded(kTwoLots);
        ASSERT_EQ(loaded.world().Load(&file, 226), 0);
        // Comparing the whole stream also covers what is not looked at one by one below, such as
        // the room layer.
        EXPECT_EQ(Stream(loaded.world()), first);
        EXPECT_EQ(loaded.data(0).GetLevels(), 2);
        EXPECT_EQ(loaded.data(1).GetLevels(), 1);
        const TileWallStorage& diag = loaded.data(0).GetWallLayer().At(4, 2, 1);
        EXPECT_EQ(diag.bytes[0], 32);
        EXPECT_EQ(diag.bytes[2], 9);
        EXPECT_EQ(diag.bytes[4], 10);
        const TileWalls other = loaded.world().GetWall(CTilePt(12, 13, 1));
        EXPECT_EQ(other.segments, static_cast<unsigned int>(kWallDiagonalA));
        EXPECT_EQ(other.GetFloorValue(2), 21u);
        EXPECT_EQ(other.GetFloorValue(4), 22u);
        EXPECT_EQ(loaded.world().GetWall(CTilePt(4, 4, 1)).GetStyle(kWallSouth), 13u);
        EXPECT_EQ(loaded.world().GetXSize(), 32);
        EXPECT_EQ(loaded.services.masksReleased, 1);
        EXPECT_EQ(loaded.services.collisionResets, 1);
    }
}

TEST(WorldSave, TheRecordsBytes)
{
    Town town({{1, 0.0f, 0.0f, 2.0f, 1.0f}});
    town.layout.GetLogicalLotFromIndex(0)->InitTileDataSet(1);
    TileDataSet& data = town.data(0);
    data.GetFloorLayer().Clear(3);
    data.GetFlagLayer().At(1, 0, 0) = 0x05;
    TileWalls w;
    w.AddWall(kWallEast);
    w.SetStyle(1, kWallEast);
    w.SetPattern(7, kWallEast, 0);
    data.GetWallLayer().SetWallTile(CTilePt(0, 0, 1), w);

    // The array record of one level: lead, rows, row length, cell size, packed.
    auto head = [](unsigned char rows, unsigned char cells, unsigned char size) {
        // x runs over the rows and y along a row, so a lot of 2 x 1 tiles is two rows of one cell.
        return std::vector<unsigned char>{1,     0, 0, 0, 0,    0, 0, 0, rows, 0, 0, 0,
                                          cells, 0, 0, 0, size, 0, 0, 0, 1,    0, 0, 0};
    };
    std::vector<unsigned char> expected = {1, 0, 0, 0, 1, 0, 0, 0}; // lots, levels
    auto add = [&expected](const std::vector<unsigned char>& part) {
        expected.insert(expected.end(), part.begin(), part.end());
    };
    add(head(2, 1, 1));
    // A block starts with its length in two bytes, low byte first, followed by that many plain
    // bytes. Two tiles of one byte give 0x02, 0x00.
    add({0x02, 0x00, 3, 3}); // floor: two bytes, too short to repeat
    add(head(2, 1, 1));
    add({0x02, 0x00, 0, 0}); // rooms
    // A wall cell takes eight bytes, so the two tiles make one block of 0x10 = 16.
    add(head(2, 1, 8));
    // Walls: the +x edge on (0, 0) with its face's pattern, its style on (1, 0).
    add({0x10, 0x00, 4, 0, 0, 0, 0, 0, 0, 7, 1, 0, 1, 0, 0, 0, 0, 0});
    add(head(2, 1, 1));
    add({0x02, 0x00, 0, 5}); // flags
    EXPECT_EQ(Stream(town.world()), expected);
}

TEST(WorldSave, FewerOrMoreLotRecordsThanTheLayout)
{
    std::vector<unsigned char> oneLot;
    std::vector<unsigned char> twoLots;
    {
        Town town(kTwoLots);
        Build(town);
        twoLots = Stream(town.world());
        Town single({kTwoLots[0]});
        single.layout.GetLogicalLotFromIndex(0)->InitTileDataSet(2);
        single.data(0).GetFloorLayer().Clear(6);
        oneLot = Stream(single.world());
    }
    {
        // The stream holds one lot but the town has two. The second lot still gets tile data, one
        // empty level in its own size, so it is usable after the load.
        Town town(kTwoLots);
        ASSERT_TRUE(Read(town.world(), oneLot));
        EXPECT_EQ(town.data(0).GetFloorLayer().At(5, 3, 1), 6);
        ASSERT_TRUE(town.hasData(1));
        EXPECT_EQ(town.data(1).GetLevels(), 1);
        EXPECT_EQ(town.data(1).GetXSize(), 4);
        EXPECT_EQ(town.data(1).GetFloorLayer().At(3, 3, 0), 0);
    }
    {
        // The record of a lot the layout does not have must not spoil the read, nor disturb the
        // lot before it.
        Town town({kTwoLots[0]});
        ASSERT_TRUE(Read(town.world(), twoLots));
        EXPECT_EQ(town.data(0).GetWallLayer().At(4, 2, 1).bytes[0], 32);
    }
}

// A house loaded over one with an upper storey: the record is the whole
// lot, so the storey it does not hold is empty afterwards.
TEST(WorldSave, ARecordWithFewerLevelsEmptiesTheUpperOnes)
{
    std::vector<unsigned char> oneLevel;
    {
        Town town(kTwoLots);
        town.layout.GetLogicalLotFromIndex(0)->InitTileDataSet(1);
        town.layout.GetLogicalLotFromIndex(1)->InitTileDataSet(1);
        town.data(0).GetFloorLayer().Clear(6);
        oneLevel = Stream(town.world());
    }
    Town town(kTwoLots);
    Build(town);
    // Puts a known non-zero floor on both levels, so the 0 expected on the upper one can only come
    // from the load.
    town.data(0).GetFloorLayer().Clear(5);
    ASSERT_TRUE(Read(town.world(), oneLevel));
    EXPECT_EQ(town.data(0).GetLevels(), 2) << "the lot keeps its level count";
    EXPECT_EQ(town.data(0).GetFloorLayer().At(1, 1, 0), 6);
    EXPECT_EQ(town.data(0).GetFloorLayer().At(1, 1, 1), 0);
    EXPECT_EQ(town.data(0).GetWallLayer().At(4, 2, 1).bytes[0], 0) << "the upper storey's diagonal is gone";
    EXPECT_EQ(town.data(0).GetFlagLayer().At(0, 0, 1), 0);
}

TEST(WorldSave, LevelCountsBeyondTheLotAreRefused)
{
    std::vector<unsigned char> bytes;
    {
        Town town(kTwoLots);
        Build(town);
        bytes = Stream(town.world());
    }
    // The first lot's level count: above four.
    std::vector<unsigned char> five = bytes;
    // The stream starts with the number of lots in four bytes, so byte 4 is the low byte of the
    // first lot's level count.
    five[4] = 5;
    {
        Town town(kTwoLots);
        EXPECT_FALSE(Read(town.world(), five));
        // The count is refused before the lot is given any tile data.
        EXPECT_FALSE(town.hasData(0));
    }
    // A lot whose tile data has one level is offered two.
    {
        Town town(kTwoLots);
        town.layout.GetLogicalLotFromIndex(0)->InitTileDataSet(1);
        EXPECT_FALSE(Read(town.world(), bytes));
        EXPECT_EQ(town.data(0).GetLevels(), 1);
    }
    // The record says one level but its floor layer holds two.
    std::vector<unsigned char> layers = bytes;
    // Here the count passes the check and the lot is set up with one level. The read fails later,
    // when the floor layer turns out to hold two, so the one-level data stays behind.
    layers[4] = 1;
    {
        Town town(kTwoLots);
        EXPECT_FALSE(Read(town.world(), layers));
        EXPECT_EQ(town.data(0).GetLevels(), 1);
    }
}

// Older files: world-sized layers, one resource a level, written the way
// they are read.
void WriteLegacy(FakeResFile& file, int levels, const std::vector<cFixedWorld::LotId>* stories)
{
    Town town(kTwoLots);
    Build(town);
    // No flags a fresh layer would have: if the loader took the flags from the file, 0xFF would
    // show up in place of the fresh values the tests expect.
    town.data(0).GetFlagLayer().Clear(0xFF);
    ASSERT_EQ(town.world().WriteLayerInfo(&file, levels), 0);
    if (stories)
    {
        ASSERT_EQ(cFixedWorld::WriteStoryCountInfo(&file, *stories), 0);
    }
}

TEST(WorldLegacyLoad, BeforeLevelsEveryLotHasOneLevelAndFreshFlags)
{
    FakeResFile file;
    WriteLegacy(file, 1, nullptr);
    EXPECT_EQ(file.mEntries.count({cFixedWorld::kArryType, 11}), 1u);
    EXPECT_EQ(file.mEntries.count({cFixedWorld::kArryType, 12}), 1u);
    EXPECT_EQ(file.mEntries.count({cFixedWorld::kArryType, 8}), 1u);
    Town town(kTwoLots);
    ASSERT_EQ(town.world().Load(&file, 133), 0);
    EXPECT_EQ(town.data(0).GetLevels(), 1);
    EXPECT_EQ(town.data(1).GetLevels(), 1);
    // Floor 5 covers the first lot, and its tile starts with 0x4F. Tile (0, 0) of the second lot
    // has no floor and starts with 0x01.
    EXPECT_EQ(town.data(0).GetFlagLayer().At(3, 2, 0), 0x4F);
    EXPECT_EQ(town.data(1).GetFlagLayer().At(0, 0, 0), 0x01);
    EXPECT_EQ(town.data(0).GetFloorLayer().At(3, 2, 0), 5);
    EXPECT_EQ(town.world().GetWall(CTilePt(4, 4, 1)).GetStyle(kWallSouth), 13u);
    EXPECT_EQ(town.data(1).GetWallLayer().At(0, 3, 0).bytes[0], 16);
}

TEST(WorldLegacyLoad, StoryCountsCutTheLevels)
{
    FakeResFile file;
    // An entry is the lot's world corner followed by its storeys. Three storeys are taken as they
    // are, while nine are cut to the four levels a lot can have.
    const std::vector<cFixedWorld::LotId> stories = {{2, 3, 3}, {12, 10, 9}};
    WriteLegacy(file, 4, &stories);
    EXPECT_EQ(file.mEntries.count({cFixedWorld::kArryType, static_cast<short>(0x8000 | 3)}), 1u);
    {
        Town town(kTwoLots);
        ASSERT_EQ(town.world().Load(&file, 160), 0);
        EXPECT_EQ(town.data(0).GetLevels(), 3);
        EXPECT_EQ(town.data(1).GetLevels(), 4);
        EXPECT_EQ(town.data(0).GetWallLayer().At(4, 2, 1).bytes[0], 32);
        EXPECT_EQ(town.data(0).GetFlagLayer().At(0, 0, 1), 0x4F);
        // The third level was never built and so has no floor, which gives the flags 0x01, whereas
        // the floored second level has 0x4F.
        EXPECT_EQ(town.data(0).GetFlagLayer().At(0, 0, 2), 0x01);
    }
    // A lot missing from the table, or stored with no storeys, has one.
    FakeResFile zero;
    // Covers both cases at once: the first lot is listed with 0 storeys, and the second is not
    // listed at all.
    const std::vector<cFixedWorld::LotId> none = {{2, 3, 0}};
    WriteLegacy(zero, 4, &none);
    Town town(kTwoLots);
    ASSERT_EQ(town.world().Load(&zero, 160), 0);
    EXPECT_EQ(town.data(0).GetLevels(), 1);
    EXPECT_EQ(town.data(1).GetLevels(), 1);
}

TEST(WorldLegacyLoad, TheStoryTableIsLittleEndian)
{
    FakeResFile file;
    // 0x0102 has two different bytes, so their order can be seen: it is written as 0x02, 0x01, 0,
    // 0. Three numbers of four bytes make the block of 12.
    ASSERT_EQ(cFixedWorld::WriteStoryCountInfo(&file, {{0x0102, 7, 3}}), 0);
    cFixedWorld::StoryCounts counts;
    ASSERT_EQ(cFixedWorld::LoadStoryCountInfo(&file, counts), 0);
    EXPECT_EQ((counts[{0x0102, 7}]), 3);
    const Memory::HandleNode* handle = file.mEntries.at({cFixedWorld::kArryType, cFixedWorld::kStoryRsrcID}).handle;
    const auto* bytes = static_cast<const unsigned char*>(handle->data);
    // After the array record's 20-byte head: one literal block of 12 bytes.
    const std::vector<unsigned char> cells(bytes + 20, bytes + handle->size);
    EXPECT_EQ(cells, (std::vector<unsigned char>{0x0C, 0x00, 0x02, 0x01, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(WorldLegacyLoad, AMissingResourceFailsTheLoad)
{
    // Takes one resource away at a time from an otherwise complete file, so each of the four is
    // shown to be needed by itself.
    for (const int missing : {0x4000 | 2, 0x2000, 0x8000 | 3, 0x1000})
    {
        FakeResFile file;
        const std::vector<cFixedWorld::LotId> stories = {{2, 3, 2}};
        WriteLegacy(file, 4, &stories);
        file.mEntries.erase({cFixedWorld::kArryType, static_cast<short>(missing)});
        Town town(kTwoLots);
        EXPECT_NE(town.world().Load(&file, 160), 0) << missing;
        // A failed load leaves the lot without tile data, yet the world keeps its size and the
        // collision map has been reset once.
        EXPECT_FALSE(town.hasData(0)) << missing;
        EXPECT_EQ(town.world().GetXSize(), 32);
        EXPECT_EQ(town.services.collisionResets, 1);
    }
    FakeResFile empty;
    Town town(kTwoLots);
    EXPECT_NE(town.world().Load(&empty, 200), 0);
}

} // namespace
