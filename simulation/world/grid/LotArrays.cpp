/*
 * Reads and writes the packed wall records of a lot, and masks its flag cells. A straight wall
 * lies between two tiles: both carry its mark and the pattern of their own face, while style and
 * placement are stored once, on the tile with the higher x or y. SetWallTile therefore writes to
 * neighbours, and ReadWallTile collects from them, so the two must agree on the byte layout. A
 * diagonal reuses the same bytes with other meanings.
 */
#include "simulation/world/grid/LotArrays.h"

CFloorArray::~CFloorArray() = default;
CRoomArray::~CRoomArray() = default;
CFlagArray::~CFlagArray() = default;
CWallArray::~CWallArray() = default;

// Clears the bits that are 0 in the mask on every level: 0xFE drops bit 0 and keeps the other
// seven.
void CFlagArray::AndAll(unsigned char mask)
{
    for (int l = 0; l < GetZSize(); ++l)
        for (int x = 0; x < GetXSize(); ++x)
            for (int y = 0; y < GetYSize(); ++y)
                At(x, y, l) &= mask;
}

void CFlagArray::Init()
{
    for (int l = 0; l < GetZSize(); ++l)
        for (int x = 0; x < GetXSize(); ++x)
            for (int y = 0; y < GetYSize(); ++y)
            {
                unsigned char& cell = At(x, y, l);
                // Keeps bits 1, 2, 3 and 6, clears the rest and sets bit 0: 0xFF becomes 0x4F,
                // 0x30 becomes 0x01.
                cell = static_cast<unsigned char>((cell & 0x4E) | 0x01);
            }
}

TileWalls CWallArray::GetWallTile(const CTilePt& tile) const
{
    return ReadWallTile(tile, true);
}

TileWalls CWallArray::GetWallFaces(const CTilePt& tile) const
{
    return ReadWallTile(tile, false);
}

bool CWallArray::IsWallFree(const CTilePt& tile) const
{
    const int x = tile.GetX();
    const int y = tile.GetY();
    const int level = tile.GetLevel();
    // The level has to be tested here because At clamps it: level 0 would otherwise answer for
    // level 1. At does not check x and y at all.
    if (x < 0 || x > GetXSize() - 1 || y < 0 || y > GetYSize() - 1 || level < 1 || level > GetZSize())
        return true;
    return At(x, y, level - 1).bytes[0] == 0;
}

TileWalls CWallArray::ReadWallTile(const CTilePt& tile, bool neighbourDiagonals) const
{
    const int x = tile.GetX();
    const int y = tile.GetY();
    const int X = GetXSize();
    const int Y = GetYSize();
    const int level = tile.GetLevel();
    if (x < 0 || x > X - 1 || y < 0 || y > Y - 1 || level < 1 || level > GetZSize())
        return TileWalls{};
    const cArray<TileWallStorage>& grid = Level(level - 1);
    // Neighbours beyond the array count as having no diagonal. With neighbourDiagonals false the
    // test stops before any neighbour is read.
    auto diagonalAt = [&](int nx, int ny) {
        return neighbourDiagonals && nx >= 0 && nx < X && ny >= 0 && ny < Y && grid.At(nx, ny).HasDiagonal();
    };
    TileWalls walls(grid.At(x, y), diagonalAt(x - 1, y), diagonalAt(x, y - 1), diagonalAt(x, y + 1),
                    diagonalAt(x + 1, y));
    // The tile at y + 1 owns this edge, so its style and placement come from there. Byte 1 packs
    // two placements: 0x0B holds 2 for the north edge in bits 2 and 3, and 3 for the west edge in
    // bits 0 and 1. On the last row there is no owner to ask.
    if (y < Y - 1 && (grid.At(x, y + 1).bytes[0] & kWallNorth))
    {
        const TileWallStorage& below = grid.At(x, y + 1);
        walls.SetStyle(below.bytes[3], kWallSouth);
        walls.SetPlacement((below.bytes[1] >> 2) & 3u, kWallSouth);
    }
    if (x < X - 1 && (grid.At(x + 1, y).bytes[0] & kWallWest))
    {
        const TileWallStorage& right = grid.At(x + 1, y);
        walls.SetStyle(right.bytes[2], kWallEast);
        walls.SetPlacement(right.bytes[1] & 3u, kWallEast);
    }
    return walls;
}

namespace
{
unsigned char Byte(unsigned int v)
{
    return static_cast<unsigned char>(v & 0xFFu);
}

// The placement of an edge replaces the old bits and goes with the wall, so
// that a wall built again on the edge starts clean.
void PutPlacement(TileWallStorage& s, int shift, unsigned int placement)
{
    // With shift 2 and placement 1, 0x0E becomes 0x06: the north bits are replaced and the west
    // bits stay.
    s.bytes[1] = Byte((s.bytes[1] & ~(3u << shift)) | ((placement & 3u) << shift));
}
} // namespace

void CWallArray::SetWallTile(const CTilePt& tile, TileWalls walls)
{
    // While this is set the write is dropped, and the caller is not told.
    if (gHandlingPlacementObject)
        return;
    const int x = tile.GetX();
    const int y = tile.GetY();
    const int X = GetXSize();
    const int Y = GetYSize();
    const int level = tile.GetLevel();
    if (x < 0 || x > X - 1 || y < 0 || y > Y - 1 || level < 1 || level > GetZSize())
        return;
    const int l = level - 1;
    // walls is a copy, so the caller's record keeps its own orientation; the edge tests below all
    // use world directions.
    walls.ConvertToWorldCoords();
    TileWallStorage& s = At(x, y, l);

    if (walls.HasWall(kWallDiagonalA))
    {
        // Under a diagonal, bytes 2 and 4 hold the floors of the two halves instead of the west
        // wall's style and pattern, and bytes 6 and 7 the patterns of its two faces.
        s.bytes[0] = kWallDiagonalA;
        s.bytes[3] = Byte(walls.GetStyle(kWallDiagonalA));
        s.bytes[6] = Byte(walls.GetPattern(kWallDiagonalA, kSidePlusXPlusY));
        s.bytes[7] = Byte(walls.GetPattern(kWallDiagonalA, kSideMinusXMinusY));
        s.bytes[2] = Byte(walls.GetFloorValue(kSidePlusXPlusY));
        s.bytes[4] = Byte(walls.GetFloorValue(kSideMinusXMinusY));
    }
    else
        s.bytes[0] = Byte(s.bytes[0] & ~kWallDiagonalA);
    if (walls.HasWall(kWallDiagonalB))
    {
        s.bytes[0] = kWallDiagonalB;
        s.bytes[3] = Byte(walls.GetStyle(kWallDiagonalB));
        s.bytes[6] = Byte(walls.GetPattern(kWallDiagonalB, kSideMinusXPlusY));
        s.bytes[7] = Byte(walls.GetPattern(kWallDiagonalB, kSidePlusXMinusY));
        s.bytes[2] = Byte(walls.GetFloorValue(kSideMinusXPlusY));
        s.bytes[4] = Byte(walls.GetFloorValue(kSidePlusXMinusY));
    }
    else
        s.bytes[0] = Byte(s.bytes[0] & ~kWallDiagonalB);

    // -x edge: owned here.
    if (walls.HasWall(kWallWest))
    {
        s.bytes[0] |= kWallWest;
        s.bytes[2] = Byte(walls.GetStyle(kWallWest));
        s.bytes[4] = Byte(walls.GetPattern(kWallWest, 0));
        PutPlacement(s, 0, walls.GetPlacement(kWallWest));
        // The neighbour gets the mark alone; the pattern on its face, in its byte 7, is left to
        // its own write.
        if (x > 0)
            At(x - 1, y, l).bytes[0] |= kWallEast;
    }
    else if (s.bytes[0] & kWallWest)
    {
        s.bytes[0] = Byte(s.bytes[0] & ~kWallWest);
        PutPlacement(s, 0, 0);
        if (x > 0)
        {
            TileWallStorage& left = At(x - 1, y, l);
            left.bytes[0] = Byte(left.bytes[0] & ~kWallEast);
            left.bytes[7] = 0;
        }
    }
    // -y edge: owned here.
    if (walls.HasWall(kWallNorth))
    {
        s.bytes[0] |= kWallNorth;
        s.bytes[3] = Byte(walls.GetStyle(kWallNorth));
        s.bytes[5] = Byte(walls.GetPattern(kWallNorth, 0));
        PutPlacement(s, 2, walls.GetPlacement(kWallNorth));
        if (y > 0)
            At(x, y - 1, l).bytes[0] |= kWallSouth;
    }
    else if (s.bytes[0] & kWallNorth)
    {
        s.bytes[0] = Byte(s.bytes[0] & ~kWallNorth);
        PutPlacement(s, 2, 0);
        if (y > 0)
        {
            TileWallStorage& above = At(x, y - 1, l);
            above.bytes[0] = Byte(above.bytes[0] & ~kWallSouth);
            above.bytes[6] = 0;
        }
    }
    // +x edge: owned by the tile at x + 1.
    if (walls.HasWall(kWallEast))
    {
        // An east wall on (4, 2) puts its mark and pattern here, and its west mark, style and
        // placement on (5, 2). In the last column there is no such tile, so only the mark and
        // pattern are stored.
        s.bytes[0] |= kWallEast;
        s.bytes[7] = Byte(walls.GetPattern(kWallEast, 0));
        if (x < X - 1)
        {
            TileWallStorage& right = At(x + 1, y, l);
            right.bytes[0] |= kWallWest;
            right.bytes[2] = Byte(walls.GetStyle(kWallEast));
            PutPlacement(right, 0, walls.GetPlacement(kWallEast));
        }
    }
    else if (s.bytes[0] & kWallEast)
    {
        s.bytes[0] = Byte(s.bytes[0] & ~kWallEast);
        if (x < X - 1)
        {
            TileWallStorage& right = At(x + 1, y, l);
            right.bytes[0] = Byte(right.bytes[0] & ~kWallWest);
            // Clears the pattern on the far face too, so a wall built here later does not start
            // with the old one.
            right.bytes[4] = 0;
            PutPlacement(right, 0, 0);
        }
    }
    // +y edge: owned by the tile at y + 1.
    if (walls.HasWall(kWallSouth))
    {
        s.bytes[0] |= kWallSouth;
        s.bytes[6] = Byte(walls.GetPattern(kWallSouth, 0));
        if (y < Y - 1)
        {
            TileWallStorage& below = At(x, y + 1, l);
            below.bytes[0] |= kWallNorth;
            below.bytes[3] = Byte(walls.GetStyle(kWallSouth));
            // Shift 2, because this is the north edge of the tile below; its west placement shares
            // the byte and must survive.
            PutPlacement(below, 2, walls.GetPlacement(kWallSouth));
        }
    }
    else if (s.bytes[0] & kWallSouth)
    {
        s.bytes[0] = Byte(s.bytes[0] & ~kWallSouth);
        if (y < Y - 1)
        {
            TileWallStorage& below = At(x, y + 1, l);
            below.bytes[0] = Byte(below.bytes[0] & ~kWallNorth);
            below.bytes[5] = 0;
            PutPlacement(below, 2, 0);
        }
    }
}
