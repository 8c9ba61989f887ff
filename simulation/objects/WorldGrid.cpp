/*
 * Hands out the installed world grid, or an empty one when none is set, and does the bit
 * arithmetic of tile walls: turning segments by quarter turns and finding the edge two
 * neighbouring tiles share.
 */
#include "simulation/objects/WorldGrid.h"

namespace
{

WorldGrid gNoWorld;
WorldGrid* gWorld = &gNoWorld;

} // namespace

WorldGrid::~WorldGrid() = default;

WorldGrid& GetWorldGrid()
{
    return *gWorld;
}

void SetWorldGrid(WorldGrid* world)
{
    gWorld = world ? world : &gNoWorld;
}

TileWallsSegment TileWalls::RotateSegment(TileWallsSegment segment, int quarterTurns)
{
    // C++ keeps the sign of a remainder, so -1 stays -1 and becomes 3 here.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    unsigned int edges = segment & 0x0Fu;
    // South, 0x08, turned once shifts out to 0x10 and is masked off, while 0x08 >> 3 brings it
    // back as west, 0x01.
    edges = ((edges << turns) | (edges >> (4 - turns))) & 0x0Fu;
    unsigned int diagonals = segment & 0x30u;
    if (turns % 2 == 1)
        diagonals = ((diagonals & kWallDiagonalA) ? kWallDiagonalB : 0u) | ((diagonals & kWallDiagonalB) ? kWallDiagonalA : 0u);
    return static_cast<TileWallsSegment>(edges | diagonals);
}

void TileWalls::Rotate(int quarterTurns)
{
    segments = RotateSegment(static_cast<TileWallsSegment>(segments & 0x3Fu), quarterTurns);
}

bool TileWalls::GetWallSegsBetweenTiles(const CTilePt* a, const CTilePt* b, TileWallsSegment& segA,
                                        TileWallsSegment& segB)
{
    segA = kWallNone;
    segB = kWallNone;
    if (!a || !b)
        return false;
    const int dx = a->GetX() - b->GetX();
    const int dy = a->GetY() - b->GetY();
    // The differences are a minus b: a at (5, 5) and b at (5, 6) give dy = -1, so b lies south of
    // a.
    if (dx == 0 && dy == -1)
        segA = kWallSouth, segB = kWallNorth;
    else if (dx == 0 && dy == 1)
        segA = kWallNorth, segB = kWallSouth;
    else if (dx == -1 && dy == 0)
        segA = kWallEast, segB = kWallWest;
    else if (dx == 1 && dy == 0)
        segA = kWallWest, segB = kWallEast;
    else
        return false;
    return true;
}
