// How each end of a wall segment meets the walls around it (joined,
// extending over a corner, or capped), which of the prefabricated models
// that makes it, and where the wall manager cuts a run of walls. Tiles are
// lot-local; a tile outside the lot has no walls.
#pragma once

#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <memory>

class LogicalLot;
class TileDataSet;

// End flags.
inline constexpr unsigned char kWallRightExtends = 1;
inline constexpr unsigned char kWallLeftExtends = 2;
inline constexpr unsigned char kWallRightCap = 4;
inline constexpr unsigned char kWallLeftCap = 8;

// The end variant (0 to 8) of a set of end flags; flags that cannot arise
// from the tests give 0.
int GetWallType(unsigned char flags);

using WallEndCapTestFn = int (*)(const CTilePt& tile, const TileWalls& walls, TileWallsSegment segment,
                                 DiagonalSideSelector side, const std::shared_ptr<TileDataSet>& tiles);

int _kTopLeftWallsEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                             const std::shared_ptr<TileDataSet>&);
int _kTopRightWallsEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                              const std::shared_ptr<TileDataSet>&);
int _kBottomRightWallsEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                 const std::shared_ptr<TileDataSet>&);
int _kBottomLeftWallsEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                const std::shared_ptr<TileDataSet>&);
int _kHorizDiagWallskTopEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                   const std::shared_ptr<TileDataSet>&);
int _kVertDiagWallskLeftEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                   const std::shared_ptr<TileDataSet>&);
int _kHorizDiagWallskBottomEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                      const std::shared_ptr<TileDataSet>&);
int _kVertDiagWallskRightEndCapTest(const CTilePt&, const TileWalls&, TileWallsSegment, DiagonalSideSelector,
                                    const std::shared_ptr<TileDataSet>&);

// By the segment's bit number; a diagonal's alternative half (sides 3 and
// 4) takes the entry two further on.
extern const WallEndCapTestFn _wallEndCapFnTab[8];

using WallSplitTestFn = bool (*)(TileWalls& walls, CTilePt& tile, LogicalLot* lot);

bool SplitWallTopLeft(TileWalls& walls, CTilePt& tile, LogicalLot* lot);
bool SplitWallTopRight(TileWalls& walls, CTilePt& tile, LogicalLot* lot);
bool SplitWallBottomRight(TileWalls& walls, CTilePt& tile, LogicalLot* lot);
bool SplitWallBottomLeft(TileWalls& walls, CTilePt& tile, LogicalLot* lot);
bool SplitWallHorizDiag(TileWalls& walls, CTilePt& tile, LogicalLot* lot);
bool SplitWallVertDiag(TileWalls& walls, CTilePt& tile, LogicalLot* lot);

// By the segment's bit number.
extern const WallSplitTestFn _WallSplitTestFnTab[6];

// The bit number of a one-bit segment (1 -> 0 ... 32 -> 5); -1 otherwise.
int WallSegmentBit(unsigned int segment);

// What a wall segment shows.
struct WallModelChoice
{
    unsigned int modelId = 0;
    bool door = false;
    bool window = false;
    int variant = 0;
    // Radians about z.
    float angle = 0.0f;
};

// The model of a segment from its ends and its style and, for a door or
// window, the portal standing in it; a door or window style whose portal
// has gone is set back to the plain style in walls.
WallModelChoice ChooseWallModel(const CTilePt& tile, TileWalls& walls, unsigned int segment, unsigned int side,
                                const std::shared_ptr<TileDataSet>& tiles);
