/*
 * Checks how walls and the other tile layers are kept in memory, by writing through the array
 * classes and looking at both the raw bytes and the values read back. A tile's record holds its
 * west and north edges in full, while the style and placement of an east or south edge live in the
 * neighbour on that side. One write therefore touches up to five records, and the tests look at
 * the neighbours as well as the tile itself. Tile points count levels from 1, while At() counts
 * them from 0.
 */
#include "simulation/world/grid/LotArrays.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using Bytes = std::array<unsigned char, 8>;

// Takes the level counted from 1, like CTilePt, and turns it into At()'s index from 0. The bytes
// are copied into an array because std::array can be compared and printed as a whole in an
// expectation.
Bytes StorageAt(const CWallArray& walls, int x, int y, int level = 1)
{
    Bytes out{};
    const TileWallStorage& s = walls.At(x, y, level - 1);
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] = s.bytes[i];
    return out;
}

TEST(WallArray, OutsideTheArrayReadsNoWallsAndWritesNothing)
{
    CWallArray walls(8, 8, 0, 0, 2);
    TileWalls w;
    w.AddWall(kWallWest);
    // One point for each way of missing an 8 x 8 array of two levels: x below 0, x and y one past
    // the end, level 0 and level 3. The scan afterwards covers the whole array, so a write that
    // was clamped or wrapped onto a real tile would show up.
    for (const CTilePt t : {CTilePt(-1, 0, 1), CTilePt(8, 0, 1), CTilePt(0, 8, 1), CTilePt(0, 0, 0), CTilePt(0, 0, 3)})
    {
        walls.SetWallTile(t, w);
        EXPECT_EQ(walls.GetWallTile(t).segments, 0u);
    }
    for (int l = 1; l <= 2; ++l)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(StorageAt(walls, x, y, l), Bytes{}) << x << "," << y;
}

TEST(WallArray, AnEastEdgeIsStoredAsTheNeighboursWestEdge)
{
    CWallArray walls(8, 8, 0, 0, 1);
    TileWalls w;
    w.AddWall(kWallEast);
    w.SetStyle(12, kWallEast);
    w.SetPattern(9, kWallEast, 0);
    w.SetPlacement(2, kWallEast);
    walls.SetWallTile(CTilePt(3, 5, 1), w);
    // The neighbour's pattern of its own face of the edge comes from the
    // neighbour; set it the way a wall tool paints both faces.
    walls.At(4, 5, 0).bytes[4] = 7;

    // Byte 0 holds the edge bits, and 0x04 is east. Tile (3, 5) keeps just that bit and the
    // pattern of its own face, in byte 7. The same edge is the west edge of (4, 5), bit 0x01, and
    // that record carries placement 2 in byte 1 and style 12 in byte 2.
    EXPECT_EQ(StorageAt(walls, 3, 5), (Bytes{0x04, 0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(StorageAt(walls, 4, 5), (Bytes{0x01, 0x02, 12, 0, 7, 0, 0, 0}));
    const TileWalls here = walls.GetWallTile(CTilePt(3, 5, 1));
    EXPECT_EQ(here.segments, static_cast<unsigned int>(kWallEast));
    EXPECT_EQ(here.GetStyle(kWallEast), 12u);
    EXPECT_EQ(here.GetPlacement(kWallEast), 2u);
    EXPECT_EQ(here.GetPattern(kWallEast, 0), 9u);
    const TileWalls there = walls.GetWallTile(CTilePt(4, 5, 1));
    EXPECT_EQ(there.segments, static_cast<unsigned int>(kWallWest));
    EXPECT_EQ(there.GetStyle(kWallWest), 12u);

    // Removing the edge from one side has to clear it on both. Byte 4 of the neighbour is checked
    // too, because that pattern was put there directly and not by the tile that now drops the
    // wall.
    TileWalls removed = here;
    removed.RemoveWall(kWallEast);
    walls.SetWallTile(CTilePt(3, 5, 1), removed);
    EXPECT_EQ(StorageAt(walls, 3, 5)[0], 0);
    EXPECT_EQ(StorageAt(walls, 4, 5)[0], 0);
    EXPECT_EQ(StorageAt(walls, 4, 5)[4], 0);
}

TEST(WallArray, EdgesOnEveryFaceMirrorIntoTheirNeighbours)
{
    CWallArray walls(8, 8, 0, 0, 1);
    TileWalls w;
    w.AddWall(0x0F);
    w.SetStyle(1, kWallWest);
    w.SetStyle(2, kWallNorth);
    w.SetStyle(22, kWallEast);
    w.SetStyle(13, kWallSouth);
    for (unsigned int s = 1; s <= 8; s <<= 1)
    {
        // The values differ from edge to edge, so a mix-up shows: s runs through 1, 2, 4 and 8,
        // giving patterns 31, 32, 34 and 38 and placements 1, 2, 0 and 0. Byte 1 packs two bits an
        // edge, west lowest, so west 1 and north 2 make 1 + 2 * 4 = 0x09. The pattern bytes 4 to 7
        // run west, north, south, east, which is why 38 stands before 34.
        w.SetPattern(30 + s, s, 0);
        w.SetPlacement(s & 3u, s);
    }
    walls.SetWallTile(CTilePt(3, 3, 1), w);
    EXPECT_EQ(StorageAt(walls, 3, 3), (Bytes{0x0F, 0x09, 1, 2, 31, 32, 38, 34}));
    EXPECT_EQ(StorageAt(walls, 2, 3), (Bytes{0x04, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StorageAt(walls, 3, 2), (Bytes{0x08, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StorageAt(walls, 4, 3), (Bytes{0x01, 0x00, 22, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StorageAt(walls, 3, 4), (Bytes{0x02, 0x00, 0, 13, 0, 0, 0, 0}));
    const TileWalls back = walls.GetWallTile(CTilePt(3, 3, 1));
    for (unsigned int s = 1; s <= 8; s <<= 1)
    {
        EXPECT_EQ(back.GetStyle(s), w.GetStyle(s)) << s;
        EXPECT_EQ(back.GetPattern(s, 0), w.GetPattern(s, 0)) << s;
        EXPECT_EQ(back.GetPlacement(s), w.GetPlacement(s)) << s;
    }
}

TEST(WallArray, TheLastColumnKeepsNoStyleForItsEastEdge)
{
    CWallArray walls(8, 8, 0, 0, 1);
    TileWalls w;
    w.AddWall(kWallEast);
    w.SetStyle(5, kWallEast);
    // Column 7 is the last of eight, so there is no tile at x = 8 to hold the style. The east bit
    // itself is in the tile's own record and survives, and the style reads back as 0.
    walls.SetWallTile(CTilePt(7, 2, 1), w);
    const TileWalls back = walls.GetWallTile(CTilePt(7, 2, 1));
    EXPECT_TRUE(back.HasWall(kWallEast));
    EXPECT_EQ(back.GetStyle(kWallEast), 0u);
}

TEST(WallArray, DiagonalsPackTheirHalvesAndWarnTheNeighbours)
{
    CWallArray walls(8, 8, 0, 0, 1);
    for (const unsigned int diagonal : {16u, 32u})
    {
        TileWalls w;
        w.AddWall(diagonal);
        w.SetStyle(1, diagonal);
        // Diagonal 16 splits the tile into quarters 2 and 4 for its two halves, diagonal 32 into 1
        // and 3. The same record layout serves both: bytes 2 and 4 hold the floor values of the
        // two halves, byte 3 the style, and bytes 6 and 7 the patterns.
        const unsigned int a = diagonal == 16 ? 2 : 1;
        const unsigned int b = diagonal == 16 ? 4 : 3;
        w.SetPattern(61, diagonal, a);
        w.SetPattern(62, diagonal, b);
        w.SetFloorValue(71, a);
        w.SetFloorValue(72, b);
        // Written turned, stored as the world sees it.
        w.Rotate(3);
        walls.SetWallTile(CTilePt(2, 2, 1), w);
        EXPECT_EQ(StorageAt(walls, 2, 2), (Bytes{static_cast<unsigned char>(diagonal), 0, 71, 1, 72, 0, 61, 62}));
        const TileWalls back = walls.GetWallTile(CTilePt(2, 2, 1));
        EXPECT_EQ(back.GetFloorValue(a), 71u);
        EXPECT_EQ(back.GetFloorValue(b), 72u);
        EXPECT_EQ(back.GetPattern(diagonal, b), 62u);
        // The tile above shares its south edge with the diagonal's tile, so that edge may not take
        // a wall, while its north edge still may. The answer comes from the neighbour's own
        // TileWalls, which must have learned of the diagonal when it was read.
        const TileWalls above = walls.GetWallTile(CTilePt(2, 1, 1));
        EXPECT_FALSE(above.CanAdd(kWallSouth));
        EXPECT_TRUE(above.CanAdd(kWallNorth));
        // Empties the tile so that the second diagonal starts from a blank record.
        walls.SetWallTile(CTilePt(2, 2, 1), TileWalls{});
    }
}

// A wall's placement goes with it: a wall built again on the same edge starts
// from its own placement, whichever tile wrote the edge.
TEST(WallArray, PlacementIsReplacedAndClearedWithTheWall)
{
    struct Case
    {
        unsigned int segment;
        int x, y;
    };
    for (const Case c : {Case{kWallWest, 3, 3}, Case{kWallNorth, 3, 3}, Case{kWallEast, 3, 3}, Case{kWallSouth, 3, 3}})
    {
        CWallArray walls(8, 8, 0, 0, 1);
        TileWalls w;
        w.AddWall(c.segment);
        w.SetPlacement(3, c.segment);
        walls.SetWallTile(CTilePt(c.x, c.y, 1), w);
        // Placement 1 after 3 tells replacing from merging: if the new bits were just or-ed onto
        // the old ones, 3 | 1 would still read 3.
        w.SetPlacement(1, c.segment);
        walls.SetWallTile(CTilePt(c.x, c.y, 1), w);
        EXPECT_EQ(walls.GetWallTile(CTilePt(c.x, c.y, 1)).GetPlacement(c.segment), 1u) << c.segment;

        walls.SetWallTile(CTilePt(c.x, c.y, 1), TileWalls{});
        // For an east or south wall the placement bits sit in the neighbour's record, so byte 1 is
        // checked over the whole array and not just on the tile that was written.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(StorageAt(walls, x, y)[1], 0) << c.segment << " at " << x << "," << y;
    }
}

TEST(WallArray, NothingIsWrittenWhilePlacementHoldsAnObject)
{
    CWallArray walls(4, 4, 0, 0, 1);
    TileWalls w;
    w.AddWall(kWallWest);
    // This flag is global and stays set until someone clears it. It has to go back to false before
    // the test ends, or SetWallTile would ignore the writes of later tests.
    gHandlingPlacementObject = true;
    walls.SetWallTile(CTilePt(1, 1, 1), w);
    gHandlingPlacementObject = false;
    EXPECT_EQ(StorageAt(walls, 1, 1), Bytes{});
}

TEST(LayerArrays, LevelsClampAndWorldAccessSubtractsTheOrigin)
{
    CFloorArray floor(4, 3, 10, 20, 2);
    // World tile (11, 22) less the origin (10, 20) is local (1, 2), and level 2 is index 1.
    // GetValue takes local tiles and clamps the level instead of failing: 9 becomes 2 and finds
    // the 5, while 0 becomes 1 and finds the empty ground level.
    floor.SetValueWorld(CTilePt(11, 22, 2), 5);
    EXPECT_EQ(floor.At(1, 2, 1), 5);
    EXPECT_EQ(floor.GetValue(CTilePt(1, 2, 9)), 5);
    EXPECT_EQ(floor.GetValue(CTilePt(1, 2, 0)), 0);
    floor.SetZSize(3);
    EXPECT_EQ(floor.GetZSize(), 3);
    EXPECT_EQ(floor.At(1, 2, 1), 5);
    EXPECT_EQ(floor.At(1, 2, 2), 0);
    // With one level left, asking for level 2 is clamped to level 1, which was never written, so
    // the old 5 cannot be seen any more.
    floor.SetZSize(1);
    EXPECT_EQ(floor.GetValue(CTilePt(1, 2, 2)), 0);

    CFlagArray flags(2, 2, 0, 0, 1);
    flags.Clear(0xFF);
    flags.Init();
    EXPECT_EQ(flags.At(1, 1, 0), 0x4F);
    flags.AndAll(0x0D);
    EXPECT_EQ(flags.At(0, 1, 0), 0x0D);

    CRoomArray copy(2, 2, 0, 0, 3);
    CRoomArray from(2, 2, 0, 0, 2);
    from.At(1, 0, 1) = 7;
    copy.CopyFrom(from);
    EXPECT_EQ(copy.GetZSize(), 2);
    EXPECT_EQ(copy.At(1, 0, 1), 7);
}

// A room's wall count reads the faces and the wall-free test instead of the
// full tile: they must agree with it on every tile, those beside a diagonal,
// a neighbour's shared edge and those off the array included.
TEST(WallArray, TheFacesAndTheWallFreeTestAgreeWithTheFullTile)
{
    CWallArray walls(6, 6, 0, 0, 2);
    // Reads the tile, adds one wall and writes it back. Starting from an empty TileWalls would
    // wipe the edges already there, such as the north wall of (1, 1) when its west wall is added.
    const auto build = [&](int x, int y, int level, unsigned int segment, WallStyle style) {
        TileWalls w = walls.GetWallTile(CTilePt(x, y, level));
        w.AddWall(segment);
        w.SetStyle(style, segment);
        w.SetPattern(40 + style, segment, 0);
        walls.SetWallTile(CTilePt(x, y, level), w);
    };
    build(1, 1, 1, kWallNorth, 3);
    build(1, 1, 1, kWallWest, 4);
    // This east wall and the south wall on the next line both border (3, 3), which is never
    // written itself. It gets its west and north edges purely from its neighbours.
    build(2, 3, 1, kWallEast, 5);
    build(3, 2, 1, kWallSouth, 6);
    build(4, 4, 1, kWallDiagonalA, 7);
    build(5, 5, 2, kWallDiagonalB, 8);
    // The loops run one step past the array on each side, and over levels 0 and 3 of an array with
    // two, so the shortcuts are also compared where there is no tile to read.
    for (int level = 0; level <= 3; ++level)
        for (int x = -1; x <= 6; ++x)
            for (int y = -1; y <= 6; ++y)
            {
                const CTilePt tile(x, y, level);
                const TileWalls full = walls.GetWallTile(tile);
                const TileWalls faces = walls.GetWallFaces(tile);
                SCOPED_TRACE(testing::Message() << x << "," << y << " level " << level);
                EXPECT_EQ(walls.IsWallFree(tile), full.segments == 0);
                EXPECT_EQ(faces.segments, full.segments);
                EXPECT_EQ(faces.placements, full.placements);
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(faces.styles[i], full.styles[i]);
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(faces.patterns[i], full.patterns[i]);
            }
}

} // namespace
