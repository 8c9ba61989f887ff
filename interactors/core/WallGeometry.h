// The geometry the wall, wallpaper and floor tools share: which side of a
// wall the camera sees, the tiles that own a wall line, neighbouring tiles,
// a tile's room, a line's canonical order and the per-pattern sale counter.
// Wall positions take the tile grid's second coordinate first.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <vector>

class ETavsCam;

struct PatternSellCount
{
    int pattern = 0;
    int count = 0;
    bool operator==(const PatternSellCount&) const = default;
};

namespace InteractorModule
{

// 1 when the camera looks at the wall's side that its normal points to, else
// 0; the offset is a quarter tile towards that side. A zero-length line has
// no side: 0 and a zero offset.
int GetVisibleSideOfWall(ETavsCam* camera, const EVec3& a, const EVec3& b, EVec3* offsetOut);
void ConvertVertsToTiles(const EVec3& a, const EVec3& b, CTilePt& tileA, CTilePt& tileB);
void GetAdjacentTileCoordinates(eCTilePtDir direction, int n, EVec3& position);
unsigned char GetRoomIdFromPoint(CTilePt& tile);
void ForcePointDir(CTilePt& a, CTilePt& b);
void EorGetAdjacentTile(TileWallsSegment& segment, int side, DiagonalSideSelector& diagonal, CTilePt& p, CTilePt& q);
void IncrementSellCountForPattern(int pattern, std::vector<PatternSellCount>& counts);
bool IsCameraDirectorInControl();

} // namespace InteractorModule
