/*
 * Checks how a tile's wall record behaves when it is turned, unpacked, queried and asked to take
 * another wall. Edges are the segment bits 1, 2, 4 and 8, and the diagonals are 16 and 32; a
 * diagonal splits the tile into halves, sides 2 and 4 for 16, sides 1 and 3 for 32. A generator
 * feeds whole records through a turn and back into a shared comparison, while the other tests pin
 * single results with hand-worked values. Each test builds its own records, so they depend on no
 * order.
 */
#include "simulation/objects/placement/WorldGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Every record a tile can hold: any set of edges with its own styles,
// patterns and placements, or one diagonal with its floor codes and the
// patterns of both halves.
std::vector<TileWalls> EveryValidRecord()
{
    // Ends up with 18 records: 16 edge sets, the empty one included, and one for each diagonal.
    std::vector<TileWalls> records;
    for (unsigned int edges = 0; edges < 16; ++edges)
    {
        TileWalls w;
        for (unsigned int i = 0; i < 4; ++i)
            if (edges & (1u << i))
            {
                const unsigned int s = 1u << i;
                w.AddWall(s);
                // Style, pattern and placement differ from edge to edge, so slots mixed up by a
                // turn cannot compare equal. Placements run from 0 to 3, which is all their two
                // bits hold.
                w.SetStyle(10 + i, s);
                w.SetPattern(20 + i, s, 0);
                w.SetPlacement(i, s);
            }
        records.push_back(w);
    }
    for (const unsigned int diagonal : {16u, 32u})
    {
        TileWalls w;
        w.AddWall(diagonal);
        w.SetStyle(5, diagonal);
        const unsigned int a = diagonal == 16 ? 2 : 1;
        const unsigned int b = diagonal == 16 ? 4 : 3;
        w.SetPattern(31, diagonal, a);
        w.SetPattern(32, diagonal, b);
        w.SetFloorValue(41, a);
        w.SetFloorValue(42, b);
        records.push_back(w);
    }
    return records;
}

// Visits only the segments of the expected record, so it relies on the equal masks asserted first;
// otherwise a surplus wall in the result would go unnoticed. The turn count only labels failures.
void ExpectSameWalls(const TileWalls& got, const TileWalls& want, int r)
{
    // A fatal assertion leaves this helper alone; the calling loop still goes on to the next turn.
    ASSERT_EQ(got.segments, want.segments) << "turns " << r;
    EXPECT_EQ(got.rotation, 0u);
    for (unsigned int s = want.First(); s != 0; s = want.Next(s))
    {
        EXPECT_EQ(got.GetStyle(s), want.GetStyle(s)) << s << " turns " << r;
        EXPECT_EQ(got.GetPlacement(s), want.GetPlacement(s)) << s;
        // Side 0 addresses the single pattern of an edge. A diagonal has one pattern per half,
        // compared below.
        if (s < 16)
        {
            EXPECT_EQ(got.GetPattern(s, 0), want.GetPattern(s, 0)) << s;
        }
    }
    for (const unsigned int s : {16u, 32u})
    {
        if (!want.HasWall(s))
            continue;
        for (const unsigned int side : s == 16 ? std::vector<unsigned int>{2, 4} : std::vector<unsigned int>{1, 3})
        {
            EXPECT_EQ(got.GetPattern(s, side), want.GetPattern(s, side)) << s << " side " << side;
            EXPECT_EQ(got.GetFloorValue(side), want.GetFloorValue(side)) << s << " side " << side;
        }
    }
}

// ConvertToWorldCoords gets no turn count, so it has to undo the turn from the rotation that
// Rotate stored, and leave that at 0.
TEST(TileWalls, EveryRecordTurnsBackToItself)
{
    for (const TileWalls& record : EveryValidRecord())
        for (int r = 0; r < 4; ++r)
        {
            TileWalls w = record;
            w.Rotate(r);
            EXPECT_EQ(w.rotation, static_cast<unsigned int>(r));
            w.ConvertToWorldCoords();
            ExpectSameWalls(w, record, r);
            // Two part turns add up like one.
            TileWalls twice = record;
            twice.Rotate(r);
            // For r = 2 this makes five quarter turns, the same position as one, so the stored
            // rotation has to wrap at 4.
            twice.Rotate(3);
            twice.ConvertToWorldCoords();
            ExpectSameWalls(twice, record, r);
        }
}

TEST(TileWalls, QuarterTurnsMoveSegmentsHalvesAndFloorCodes)
{
    TileWalls edge;
    edge.AddWall(1);
    edge.SetStyle(7, 1);
    edge.SetPattern(9, 1, 0);
    // One turn moves an edge to the next bit, 1 to 2, and its style and pattern must go with it.
    edge.Rotate(1);
    EXPECT_EQ(edge.segments, 2u);
    EXPECT_EQ(edge.GetStyle(2), 7u);
    EXPECT_EQ(edge.GetPattern(2, 0), 9u);

    TileWalls diagonal;
    diagonal.AddWall(32);
    diagonal.SetFloorValue(11, 1);
    diagonal.SetFloorValue(33, 3);
    TileWalls once = diagonal;
    // One turn swaps the diagonals and moves each half on by one: side 1 becomes 2 and side 3
    // becomes 4.
    once.Rotate(1);
    EXPECT_EQ(once.segments, 16u);
    EXPECT_EQ(once.GetFloorValue(2), 11u);
    EXPECT_EQ(once.GetFloorValue(4), 33u);
    TileWalls half = diagonal;
    half.SetPattern(5, 32, 1);
    half.SetPattern(6, 32, 3);
    // Two turns bring back segment 32 but exchange its halves, which a check of the segment mask
    // alone would miss.
    half.Rotate(2);
    EXPECT_EQ(half.segments, 32u);
    EXPECT_EQ(half.GetFloorValue(1), 33u);
    EXPECT_EQ(half.GetFloorValue(3), 11u);
    EXPECT_EQ(half.GetPattern(32, 1), 6u);
    EXPECT_EQ(half.GetPattern(32, 3), 5u);
}

TEST(TileWalls, RotationTables)
{
    struct Case
    {
        unsigned int segment;
        int r;
        unsigned int turned;
    };
    // A mask turns bit by bit: 5 (1 and 4) becomes 10 (2 and 8), and 9 turned twice becomes 6, as
    // 8 goes to 2 and 1 to 4. Edge 8 wraps to 1 and not to 16.
    for (const Case c : {Case{1, 1, 2}, Case{8, 1, 1}, Case{1, 3, 8}, Case{5, 1, 10}, Case{16, 1, 32}, Case{32, 2, 32},
                         Case{0x3F, 1, 0x3F}, Case{0, 3, 0}, Case{9, 2, 6}})
        EXPECT_EQ(TileWalls::RotateSegment(c.segment, c.r), c.turned) << c.segment << " by " << c.r;
    // Sides cycle through 1, 2, 3, 4 and back to 1, so 2 moved by 3 is 1. Side 0 stays outside the
    // cycle.
    EXPECT_EQ(TileWalls::RotateDiagonal(4, 1), 1u);
    EXPECT_EQ(TileWalls::RotateDiagonal(2, 3), 1u);
    EXPECT_EQ(TileWalls::RotateDiagonal(0, 2), 0u);
}

TEST(TileWalls, CanAddKeepsDiagonalsAloneAndEdgesOffNeighbourDiagonals)
{
    TileWalls empty;
    EXPECT_TRUE(empty.CanAdd(16));
    TileWalls edge;
    edge.AddWall(1);
    EXPECT_FALSE(edge.CanAdd(16));
    EXPECT_TRUE(edge.CanAdd(2));

    TileWallStorage plain;
    // The tile across its -y edge holds a diagonal.
    TileWalls nextToDiagonal(plain, false, true, false, false);
    EXPECT_FALSE(nextToDiagonal.CanAdd(2));
    EXPECT_TRUE(nextToDiagonal.CanAdd(4));
    // The neighbour's diagonal must follow the turn: the blocked edge 2 becomes 4, and 2 is free
    // again.
    nextToDiagonal.Rotate(1);
    EXPECT_FALSE(nextToDiagonal.CanAdd(4));
    EXPECT_TRUE(nextToDiagonal.CanAdd(2));
}

TEST(TileWalls, SlotsAndHelpers)
{
    TileWalls w;
    w.SetStyle(7, 255);
    for (const unsigned short style : w.styles)
        EXPECT_EQ(style, 7u);
    // Mask 255 reached every style slot above, but for patterns with side 0 it writes slot 0
    // alone.
    w.SetPattern(9, 255, 0);
    EXPECT_EQ(w.patterns[0], 9u);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(w.patterns[i], 0u) << i;

    w.placements = 0xFF;
    EXPECT_EQ(w.GetPlacement(16), 3u);
    // Each edge has two bits, and edge 4 owns bits 4 and 5: 0xFF with 01 written there is 0xDF. A
    // diagonal, as in the next call, changes nothing.
    w.SetPlacement(1, 4);
    EXPECT_EQ(w.placements, 0xDFu);
    w.SetPlacement(0, 32);
    EXPECT_EQ(w.placements, 0xDFu);

    TileWalls diagonal;
    diagonal.AddWall(16);
    EXPECT_EQ(diagonal.First(), 16u);
    EXPECT_EQ(diagonal.Next(16), 0u);
    TileWalls edges;
    edges.AddWall(1 | 4 | 8);
    EXPECT_EQ(edges.Next(1), 4u);
    EXPECT_EQ(edges.Next(8), 0u);

    // Both start as a real wall so that the reset shows. The tiles (5, 5) and (6, 6) meet only at
    // a corner and have no edge between them.
    TileWallsSegment a = kWallWest;
    TileWallsSegment b = kWallWest;
    const CTilePt p(5, 5, 1);
    const CTilePt q(6, 6, 1);
    EXPECT_FALSE(TileWalls::GetWallSegsBetweenTiles(&p, &q, a, b));
    EXPECT_EQ(a, kWallNone);
    EXPECT_EQ(b, kWallNone);

    struct IndexCase
    {
        unsigned int segment, side, index;
    };
    // Edges take indices 0 to 3 and diagonal halves 4 to 7. Segment 0 gives 8, one past the last
    // slot, so it is not converted back.
    for (const IndexCase c : {IndexCase{1, 0, 0}, IndexCase{8, 0, 3}, IndexCase{16, 2, 4}, IndexCase{16, 4, 5},
                              IndexCase{32, 1, 6}, IndexCase{32, 3, 7}, IndexCase{0, 0, 8}})
    {
        EXPECT_EQ(TileWalls::SegmentToIndex(c.segment, c.side), c.index);
        if (c.index < 8)
        {
            // 99 is no side, so a call that fails to write the output is caught even for edges,
            // whose side is 0.
            unsigned int side = 99;
            EXPECT_EQ(TileWalls::IndexToSegment(c.index, &side), c.segment);
            EXPECT_EQ(side, c.side);
        }
    }
    // Without a side to fill, the index counts whole segments: 5 is diagonal 32 here, but segment
    // 16, side 4 in the loop above.
    EXPECT_EQ(TileWalls::IndexToSegment(5, nullptr), 32u);
    EXPECT_TRUE(TileWalls::IsSingleWall(32));
    EXPECT_FALSE(TileWalls::IsSingleWall(64));
    EXPECT_FALSE(TileWalls::IsSingleWall(3));
    EXPECT_EQ(TileWalls::GetOppositeSegment(2), 8u);
    // A diagonal is its own opposite, while a mask of two segments has none and gives 0.
    EXPECT_EQ(TileWalls::GetOppositeSegment(16), 16u);
    EXPECT_EQ(TileWalls::GetOppositeSegment(3), 0u);
    EXPECT_EQ(TileWalls::DirToWallSeg(3), 2u);
    EXPECT_EQ(TileWalls::DirToWallSeg(5), 32u);
    EXPECT_EQ(TileWalls::DirToWallSeg(6), 16u);
    EXPECT_EQ(TileWalls::DirToWallSeg(8), 1u);
    CTilePt t(3, 5, 1);
    TileWalls::GetAdjacentTile(4, &t);
    EXPECT_EQ(t, CTilePt(4, 5, 1));
    // A diagonal leads to no neighbour, so the tile keeps the position from the step along x.
    TileWalls::GetAdjacentTile(16, &t);
    EXPECT_EQ(t, CTilePt(4, 5, 1));
}

TEST(TileWalls, UnpacksStorage)
{
    // Byte 0 is the segment mask and byte 1 the placements: 0x09 is binary 1001, so edge 1 reads
    // 01 and edge 2 reads 10.
    TileWallStorage edges{{0x0F, 0x09, 3, 4, 5, 6, 7, 8}};
    const TileWalls w(edges, true, false, true, false);
    EXPECT_EQ(w.segments, 0x0Fu);
    EXPECT_EQ(w.GetPlacement(1), 1u);
    EXPECT_EQ(w.GetPlacement(2), 2u);
    EXPECT_EQ(w.GetStyle(1), 3u);
    EXPECT_EQ(w.GetStyle(2), 4u);
    EXPECT_EQ(w.GetPattern(1, 0), 5u);
    EXPECT_EQ(w.GetPattern(2, 0), 6u);
    // The last two bytes are crossed against the bit order: byte 6 belongs to edge 8 and byte 7 to
    // edge 4.
    EXPECT_EQ(w.GetPattern(4, 0), 8u);
    EXPECT_EQ(w.GetPattern(8, 0), 7u);
    EXPECT_EQ(w.neighbourDiagonal[0], 1); // +y
    EXPECT_EQ(w.neighbourDiagonal[2], 1); // -x
    EXPECT_EQ(w.neighbourDiagonal[1] + w.neighbourDiagonal[3], 0);

    // With a diagonal the same bytes change meaning: 2 and 4 hold the floor codes of the halves, 3
    // the style, and 6 and 7 their patterns.
    TileWallStorage diagonal{{0x20, 0, 41, 1, 42, 0, 31, 32}};
    const TileWalls d(diagonal, false, false, false, false);
    EXPECT_TRUE(diagonal.HasDiagonal());
    EXPECT_FALSE(diagonal.HasDiagonalFence());
    EXPECT_EQ(d.GetStyle(32), 1u);
    EXPECT_EQ(d.GetFloorValue(1), 41u);
    EXPECT_EQ(d.GetFloorValue(3), 42u);
    EXPECT_EQ(d.GetPattern(32, 1), 31u);
    EXPECT_EQ(d.GetPattern(32, 3), 32u);
    // Byte 3 is the diagonal's style, and the style alone decides whether it counts as a fence: 1
    // does not, 12 does.
    diagonal.bytes[3] = 12;
    EXPECT_TRUE(diagonal.HasDiagonalFence());
}

} // namespace
