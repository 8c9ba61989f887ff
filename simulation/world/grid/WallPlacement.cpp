/*
 * Answers two placement questions from the world's walls: whether a rectangle is crossed by a
 * wall, and whether the walls of a tile suit an object's placement flags and direction. SectWall
 * gives a plain yes or no. CheckWallFlags also leaves the reason for a refusal in
 * cXObject::gPlacementError, which it does not touch on success.
 */
#include "simulation/world/grid/WallPlacement.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/world/grid/FixedWorld.h"

namespace
{
// Ties a wall segment, as seen after turning the walls to facing 0, to its two flags and to the
// unturned neighbour tile for each facing. The north side at facing 2 looks at the tile to the
// east, (1, 0).
struct Side
{
    unsigned int segment;
    int required;
    int open;
    // The neighbour beyond the side, for facings 0, 2, 4 and 6.
    int dx[4];
    int dy[4];
};

constexpr Side kSides[4] = {
    {kWallNorth, kWallOnSide0, kOpenSide0, {0, 1, 0, -1}, {-1, 0, 1, 0}},
    {kWallWest, kWallOnSide1, kOpenSide1, {-1, 0, 1, 0}, {0, -1, 0, 1}},
    {kWallEast, kWallOnSide2, kOpenSide2, {1, 0, -1, 0}, {0, 1, 0, -1}},
    {kWallSouth, kWallOnSide3, kOpenSide3, {0, -1, 0, 1}, {1, 0, -1, 0}},
};

bool Fail(int code)
{
    cXObject::gPlacementError = code;
    return false;
}
} // namespace

bool SectWall(const FTileRect* rect, int level)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || !rect)
        return false;
    const FTileRect& r = *rect;
    // Right and bottom are exclusive, hence the minus one: a right edge of 32 ends in tile 1, not
    // tile 2.
    for (int ty = r.top >> 4; ty <= (r.bottom - 1) >> 4; ++ty)
        for (int tx = r.left >> 4; tx <= (r.right - 1) >> 4; ++tx)
        {
            const TileWalls walls = world->GetWall(CTilePt(tx, ty, level));
            for (unsigned int s = walls.First(); s != 0; s = walls.Next(s))
            {
                // Door-like segments never block the rectangle.
                if (IsDoorlikeStyle(walls.GetStyle(s)))
                    continue;
                bool crosses = false;
                // The comparisons are strict, so a rectangle that only touches the wall line does
                // not cross it.
                if (s == kWallWest)
                    crosses = r.left < 16 * tx && 16 * tx < r.right;
                else if (s == kWallNorth)
                    crosses = r.top < 16 * ty && 16 * ty < r.bottom;
                else if (s == kWallDiagonalA)
                {
                    // On this diagonal x + y is constant. For tile (2, 3) it is 96, and a
                    // rectangle from (40, 50) to (50, 60) spans sums 90 to 110, so it crosses.
                    const int line = 16 * (tx + ty + 1);
                    crosses = r.left + r.top < line && line < r.right + r.bottom;
                }
                else if (s == kWallDiagonalB)
                {
                    // Here y - x is constant: 16 for tile (2, 3), inside the 0 to 20 that the same
                    // rectangle spans.
                    const int line = 16 * (ty - tx);
                    crosses = r.top - r.right < line && line < r.bottom - r.left;
                }
                if (crosses)
                    return true;
            }
        }
    return false;
}

bool CheckWallFlags(const FTilePt& position, int level, int direction, int flags)
{
    const cFixedWorld* world = GetFixedWorld();
    const CTilePt tile(position, level);
    TileWalls walls = world ? world->GetWall(tile) : TileWalls{};
    if ((flags & kMustBeDiagonal) && !walls.HasDiagonal())
        return Fail(kErrNoDiagonal);
    if (!(flags & kDiagonalAllowed) && walls.HasDiagonal())
        return Fail(kErrWallInTheWay);
    // Comes after the diagonal tests, so an object without flags is still refused on a diagonal.
    if (flags == 0)
        return true;
    // Turns the walls back to facing 0, so that the tests below need no case per direction:
    // direction 2 gives 3 turns, direction 6 gives 1.
    const int turns = ((8 - direction) >> 1) & 3;
    if (turns != 0)
        walls.Rotate(turns);
    // Two adjoining sides make a corner; two opposite walls do not.
    const bool corner = (walls.HasWall(kWallWest) && walls.HasWall(kWallNorth)) ||
                        (walls.HasWall(kWallWest) && walls.HasWall(kWallSouth)) ||
                        (walls.HasWall(kWallNorth) && walls.HasWall(kWallEast)) ||
                        (walls.HasWall(kWallSouth) && walls.HasWall(kWallEast));
    if ((flags & kMustBeCorner) && !corner)
        return Fail(kErrNotACorner);
    if ((flags & kNotACorner) && corner)
        return Fail(kErrIsACorner);
    const bool straight = direction == 0 || direction == 2 || direction == 4 || direction == 6;
    for (const Side& side : kSides)
    {
        const bool has = walls.HasWall(side.segment);
        const WallStyle style = has ? walls.GetStyle(side.segment) : 0;
        const bool suitable = style == 1 || IsWindowStyle(style);
        const int facing = straight ? direction / 2 : 0;
        // The tile was not turned, so the neighbour is chosen by facing. A direction that is not
        // straight checks the tile itself.
        const CTilePt beyond(tile.GetX() + (straight ? side.dx[facing] : 0),
                             tile.GetY() + (straight ? side.dy[facing] : 0), level);
        const bool out = !world || world->OutOfBounds(beyond);
        // An open side needs no wall of any style and a tile inside the world beyond it.
        if ((flags & side.open) && (has || out))
            return Fail(kErrWallInTheWay);
        if (flags & side.required)
        {
            if (!has)
                return Fail(kErrWallMissing);
            // An accepted fence skips the style test below, but the remaining sides are still
            // checked.
            if (IsFenceStyle(style) && (flags & kFenceCountsAsWall))
                continue;
            if (!suitable)
                return Fail(kErrUnsuitableWall);
        }
    }
    return true;
}
