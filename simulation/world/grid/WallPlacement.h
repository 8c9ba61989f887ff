// The wall questions of object placement, asked of the world's walls in
// world tiles: whether a wall crosses the inside of a footprint, and whether
// a tile's walls suit an object mounted on or against them.
#pragma once

#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/FTileRect.h"

// Bits of an object's wall requirements. Sides are in the object's frame:
// 0 the front, 3 the back.
enum WallPlacementFlag : int
{
    kWallOnSide0 = 0x0001,
    kWallOnSide2 = 0x0002,
    kWallOnSide3 = 0x0004,
    kWallOnSide1 = 0x0008,
    kNotACorner = 0x0010,
    kMustBeCorner = 0x0020,
    kMustBeDiagonal = 0x0040,
    kDiagonalAllowed = 0x0080,
    kOpenSide0 = 0x0100,
    kOpenSide2 = 0x0200,
    kOpenSide3 = 0x0400,
    kOpenSide1 = 0x0800,
    kFenceCountsAsWall = 0x1000,
};

// Reasons left in the placement error.
enum WallPlacementError : int
{
    kErrNotACorner = 4,
    kErrIsACorner = 5,
    kErrWallMissing = 6,
    kErrWallInTheWay = 7,
    kErrUnsuitableWall = 22,
    kErrNoDiagonal = 23,
};

// A wall that is not a door or gate lies strictly inside the rectangle
// (sixteenths of a tile) on the level; a wall on its border does not count.
bool SectWall(const FTileRect* rect, int level);
// The tile under the position meets every requirement for an object facing
// the compass direction; otherwise the reason is left in the placement error
// and the answer is false.
bool CheckWallFlags(const FTilePt& position, int level, int direction, int flags);
