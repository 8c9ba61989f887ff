/*
 * Checks how a lot's tile data answers questions about height, bounds and rooms, and how its
 * layers are saved and loaded. A stub stands in for the world while a set is being built, because
 * the ground elevation is taken in the constructor and kept from then on. Changing the level
 * heights also resizes the layers, so the tests read both after each change. Tile points count
 * levels from 1, while direct layer access counts them from 0. The stream tests write a layer into
 * bytes and load those into another one, which must match in levels, shape and cell size.
 */
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/services/WorldServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Reports ground at 12.5 wherever it is asked, and keeps the last query so that a test can check
// the point and distance passed in.
class Ground : public WorldServices
{
public:
    bool FindOuterLotIntersectionDown(const EVec3& from, float distance, float& height) const override
    {
        asked = from;
        askedDistance = distance;
        height = 12.5f;
        return true;
    }
    // Mutable because the overridden query is const yet has to record its arguments.
    mutable EVec3 asked;
    mutable float askedDistance = 0.0f;
};

TEST(TileDataSet, ElevationComesFromTheGroundUnderTheWorldTile)
{
    Ground ground;
    SetWorldServices(&ground);
    // The tile's world position is origin plus local tile: x 20 + 1 = 21 and y 30 + 2 = 32. The
    // services are removed before the elevation is read, so a lazy lookup would fail here.
    const TileDataSet set(10, 8, 20, 30, 2, CTilePt(1, 2, 1));
    SetWorldServices(nullptr);
    EXPECT_FLOAT_EQ(set.GetElevation(), 12.5f);
    EXPECT_FLOAT_EQ(ground.asked.x, 32.0f); // world y first
    EXPECT_FLOAT_EQ(ground.asked.y, 21.0f);
    EXPECT_FLOAT_EQ(ground.askedDistance, 100.0f);

    // With no world services installed at construction, the elevation falls back to 0.
    const TileDataSet noGround(10, 8, 20, 30, 2, CTilePt(1, 2, 1));
    EXPECT_FLOAT_EQ(noGround.GetElevation(), 0.0f);
}

TEST(TileDataSet, HeightsAndLevels)
{
    Ground ground;
    SetWorldServices(&ground);
    TileDataSet set(4, 4, 0, 0, 2, CTilePt(0, 0, 1));
    SetWorldServices(nullptr);
    const float e = set.GetElevation();
    EXPECT_EQ(set.GetLevelHeights(), (std::vector<float>{0.0f, 3.0f}));
    struct Case
    {
        float height;
        int level;
    };
    // A height just short of a level still counts as on it: 2.9995 reaches the level at 3.0, but
    // 2.99 does not. Heights above the top or below the ground clamp to the last and first level.
    for (const Case c : {Case{e + 2.9995f, 2}, Case{e + 2.99f, 1}, Case{e + 100.0f, 2}, Case{e - 5.0f, 1}})
        EXPECT_EQ(set.GetLevelFromHeight(c.height), c.level) << c.height - e;

    // Six heights are cut to four levels, and the layers follow. Asking for level 9 then clamps to
    // the top one, at 7.5.
    set.SetLevelHeights({0.0f, 2.5f, 5.0f, 7.5f, 10.0f, 12.5f});
    EXPECT_EQ(set.GetLevels(), 4);
    EXPECT_EQ(set.GetLevelHeights().size(), 4u);
    EXPECT_EQ(set.GetWallLayer().GetZSize(), 4);
    EXPECT_EQ(set.GetFlagLayer().GetZSize(), 4);
    EXPECT_FLOAT_EQ(set.GetHeightFromGroundOfLevel(9), 7.5f);

    // An empty list is one level on the ground rather than none to read.
    set.SetLevelHeights({});
    EXPECT_EQ(set.GetLevels(), 1);
    EXPECT_EQ(set.GetLevelHeights(), (std::vector<float>{0.0f}));
    EXPECT_EQ(set.GetFloorLayer().GetZSize(), 1);
    EXPECT_FLOAT_EQ(set.GetHeightFromGroundOfLevel(1), 0.0f);
    EXPECT_EQ(set.GetLevelFromHeight(e + 50.0f), 1);

    // The arguments are room, then level. Room 0 stays at ground height on level 1 even though
    // that level starts at 1.0; other rooms get the level's own height.
    set.SetLevelHeights({1.0f, 4.0f});
    EXPECT_FLOAT_EQ(set.GetInsideHeightFromGroundOfLevel(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(set.GetInsideHeightFromGroundOfLevel(3, 1), 1.0f);
    // Layer index 1 is level 2, so the tile overload below finds room 2 there and returns 4.0.
    set.GetRoomLayer().At(1, 1, 1) = 2;
    EXPECT_FLOAT_EQ(set.GetInsideHeightFromGroundOfLevel(CTilePt(1, 1, 2)), 4.0f);
    EXPECT_FLOAT_EQ(set.GetInsideElevatedHeightOfLevel(0, 1), e);
}

TEST(TileDataSet, BoundsAndCoordinates)
{
    const TileDataSet set(5, 3, 10, 20, 2, CTilePt(0, 0, 1));
    struct Case
    {
        int x, y, level;
        bool out;
    };
    // On a 5 by 3 lot, x 5 and y 3 are the first tiles outside. Level 3 exceeds the two levels,
    // but level 0 is accepted.
    for (const Case c : {Case{5, 0, 1, true}, Case{4, 2, 2, false}, Case{0, 0, 3, true}, Case{-1, 0, 1, true},
                         Case{0, 3, 1, true}, Case{0, 0, 0, false}})
        EXPECT_EQ(set.OutOfBounds(CTilePt(c.x, c.y, c.level)), c.out) << c.x << "," << c.y << "," << c.level;
    EXPECT_TRUE(set.WorldPosOutOfBounds(CTilePt(15, 20, 1)));
    EXPECT_FALSE(set.WorldPosOutOfBounds(CTilePt(14, 22, 1)));
    EXPECT_EQ(set.LocalToWorld(CTilePt(1, 2, 2)), CTilePt(11, 22, 2));
    // Fine coordinates have 16 units to a tile, so the origin (10, 20) takes off 160 and 320.
    EXPECT_EQ(set.WorldToLocal(FTilePt{168, 330}), (FTilePt{8, 10}));
}

TEST(TileDataSet, ResolveRoomIdTakesTheNeighbourOnThePointsSideOfTheDiagonal)
{
    TileDataSet set(5, 5, 0, 0, 1, CTilePt(0, 0, 1));
    CRoomArray& rooms = set.GetRoomLayer();
    // The marker means that a diagonal wall divides the tile, so its room has to come from a
    // neighbour.
    rooms.At(2, 2, 0) = TileDataSet::kSplitRoom;
    rooms.At(1, 2, 0) = 4; // -x
    rooms.At(3, 2, 0) = 5; // +x
    rooms.At(2, 1, 0) = 6; // -y
    rooms.At(2, 3, 0) = 7; // +y
    TileWalls diagonal;
    diagonal.AddWall(kWallDiagonalA);
    set.GetWallLayer().SetWallTile(CTilePt(2, 2, 1), diagonal);
    // Takes an offset of 0 to 15 within the split tile (2, 2).
    auto at = [](int fx, int fy) { return FTilePt{2 * 16 + fx, 2 * 16 + fy}; };
    // This diagonal groups +x with +y, so the offsets' sum decides: 7 + 8 = 15 falls on the -x
    // side, while 8 + 8 = 16 lies on the line and goes to +x.
    EXPECT_EQ(set.ResolveRoomID(at(7, 8), 1), 4);
    EXPECT_EQ(set.ResolveRoomID(at(8, 8), 1), 5);
    // The first neighbour split too: the second one answers.
    rooms.At(3, 2, 0) = TileDataSet::kSplitRoom;
    EXPECT_EQ(set.ResolveRoomID(at(8, 8), 1), 7);

    TileWalls other;
    other.AddWall(kWallDiagonalB);
    set.GetWallLayer().SetWallTile(CTilePt(2, 2, 1), other);
    // The other diagonal compares x with y instead. (3, 9) and (9, 3) have the same sum but land
    // on opposite sides.
    EXPECT_EQ(set.ResolveRoomID(at(3, 9), 1), 4);
    rooms.At(3, 2, 0) = 5;
    EXPECT_EQ(set.ResolveRoomID(at(9, 3), 1), 5);

    // A missing level or a point off the lot gives room 0. A tile that isn't split returns its own
    // room.
    EXPECT_EQ(set.ResolveRoomID(at(8, 8), 2), 0);
    EXPECT_EQ(set.ResolveRoomID(FTilePt{-1, 8}, 1), 0);
    EXPECT_EQ(set.ResolveRoomID(FTilePt{1 * 16 + 4, 2 * 16}, 1), 4);
    // A split tile on the lot's edge whose neighbour lies outside stays split.
    rooms.At(0, 0, 0) = TileDataSet::kSplitRoom;
    set.GetWallLayer().SetWallTile(CTilePt(0, 0, 1), diagonal);
    EXPECT_EQ(set.ResolveRoomID(FTilePt{2, 2}, 1), TileDataSet::kSplitRoom);
}

TEST(TileDataSet, UpdateRoomStylesClearsTheRoof)
{
    TileDataSet set(2, 2, 0, 0, 2, CTilePt(0, 0, 1));
    // 0x0D becomes 0x05: only bit 0x08 is cleared, and the other flags must survive.
    set.GetFlagLayer().Clear(0x0D);
    set.UpdateRoomStyles();
    EXPECT_EQ(set.GetFlagLayer().At(1, 1, 1), 0x05);
    set.GetFloorLayer().Clear(3);
    set.GetWallLayer().At(0, 0, 0).bytes[0] = 1;
    set.ClearFloorsAndWalls();
    EXPECT_EQ(set.GetFloorLayer().At(1, 0, 1), 0);
    EXPECT_EQ(set.GetWallLayer().At(0, 0, 0).bytes[0], 0);
}

// Streams the layer twice: first into a buffer without storage to learn the size, then for real.
// The 64 spare bytes are trimmed to what was written.
std::vector<unsigned char> Write(CFloorArray& layer)
{
    ReconBuffer counter;
    layer.DoStream(&counter);
    std::vector<unsigned char> bytes(static_cast<size_t>(counter.GetSize() + 64));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    layer.DoStream(&writer);
    bytes.resize(static_cast<size_t>(writer.GetPosition()));
    return bytes;
}

TEST(LayerStream, OneByteEverywhereIsOneRepeatRun)
{
    CFloorArray floor(8, 8, 0, 0, 1);
    floor.Clear(0x2A);
    // The 8 by 8 cells collapse into one run. Its little-endian head 0x8040 is the repeat bit
    // 0x8000 plus the count 64, followed by the value and a byte of padding to reach a multiple of
    // four.
    const std::vector<unsigned char> expected = {
        0x01, 0x00, 0x00, 0x00, // levels
        0x00, 0x00, 0x00, 0x00, // array record lead
        0x08, 0x00, 0x00, 0x00, // rows
        0x08, 0x00, 0x00, 0x00, // cells per row
        0x01, 0x00, 0x00, 0x00, // cell size
        0x01, 0x00, 0x00, 0x00, // packed
        0x40, 0x80, 0x2A, 0x00, // repeat 64 of 0x2A, padded
    };
    const std::vector<unsigned char> bytes = Write(floor);
    EXPECT_EQ(bytes, expected);

    CFloorArray back(8, 8, 0, 0, 1);
    std::vector<unsigned char> in = bytes;
    ReconBuffer reader(in.data(), static_cast<int>(in.size()), ReconBuffer::kRead);
    back.DoStream(&reader);
    EXPECT_FALSE(reader.Failed());
    // The last cell shows that the run filled the whole level.
    EXPECT_EQ(back.At(7, 7, 0), 0x2A);
}

TEST(LayerStream, RefusesMoreLevelsOrAnotherShape)
{
    CFloorArray two(4, 4, 0, 0, 2);
    two.Clear(1);
    const std::vector<unsigned char> twoLevels = Write(two);
    CFloorArray one(4, 4, 0, 0, 1);
    std::vector<unsigned char> in = twoLevels;
    ReconBuffer reader(in.data(), static_cast<int>(in.size()), ReconBuffer::kRead);
    // The stream announces two levels and the target has one. The load must fail and leave both
    // the level count and the zeroed cells as they were.
    one.DoStream(&reader);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(one.GetZSize(), 1);
    EXPECT_EQ(one.At(0, 0, 0), 0);

    CFloorArray wide(5, 4, 0, 0, 2);
    in = twoLevels;
    ReconBuffer shapeReader(in.data(), static_cast<int>(in.size()), ReconBuffer::kRead);
    wide.DoStream(&shapeReader);
    EXPECT_TRUE(shapeReader.Failed());
    // Rows count along x, so the refused 4 by 4 record leaves the width of 5 in place.
    EXPECT_EQ(wide.Level(0).GetRows(), 5);

    // Wall cells are eight bytes; a one-byte record is not a wall layer.
    CWallArray walls(4, 4, 0, 0, 2);
    in = twoLevels;
    ReconBuffer cellReader(in.data(), static_cast<int>(in.size()), ReconBuffer::kRead);
    walls.DoStream(&cellReader);
    EXPECT_TRUE(cellReader.Failed());
    EXPECT_EQ(walls.Level(0).GetCellSize(), 8);
    EXPECT_EQ(walls.GetWallTile(CTilePt(3, 3, 1)).segments, 0u);
}

} // namespace
