// What objects need of the world grid and the lots beneath them: tile
// bounds and flags, floors and roofs, walls, rooms, the routing test of a
// tile, the lot under a point and the downward ray against the lot's ground.
// The world and lot subsystems install their implementation when a house is
// built; without one, every tile is outside the world.
#pragma once

#include "foundation/EVector.h"
#include "simulation/base/IsoHelpers.h"
#include "simulation/objects/CTilePt.h"
#include "simulation/objects/FTileRect.h"

// The walls of one tile, a bit a segment: the four edges and two diagonals.
enum TileWallsSegment : unsigned int
{
    kWallNone = 0,
    kWallWest = 0x01,
    kWallNorth = 0x02,
    kWallEast = 0x04,
    kWallSouth = 0x08,
    kWallDiagonalA = 0x10,
    kWallDiagonalB = 0x20,
};

struct TileWalls
{
    unsigned int segments = 0;

    bool HasWall(TileWallsSegment segment) const { return segment != 0 && (segments & segment) == segment; }
    void AddWall(TileWallsSegment segment) { segments |= segment & 0x3Fu; }
    bool HasDiagonal() const { return (segments & (kWallDiagonalA | kWallDiagonalB)) != 0; }
    // Quarter turns clockwise (west to north to east to south); the two
    // diagonals trade places on an odd number of turns.
    static TileWallsSegment RotateSegment(TileWallsSegment segment, int quarterTurns);
    void Rotate(int quarterTurns);
    // The edge of each of two side-by-side tiles that lies between them;
    // false, both none, for tiles that do not share an edge.
    static bool GetWallSegsBetweenTiles(const CTilePt* a, const CTilePt* b, TileWallsSegment& segA,
                                        TileWallsSegment& segB);
};

class WorldGrid
{
public:
    // Tile flag bits.
    enum TileFlag : unsigned int
    {
        kTilePlaceable = 0x01, // a part of a group may stand here
        kTileRoofed = 0x08,
        kTileBlocked = 0x10, // blocked for routing
        kTileNotEditable = 0x20,
    };

    virtual ~WorldGrid();

    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }
    // Outside the playable bounds.
    virtual bool OutOfBounds(const CTilePt&) const { return true; }
    // Outside the grid itself.
    virtual bool OutOfGrid(const CTilePt&) const { return true; }
    // The tile's flag byte on its level; 0 outside.
    virtual unsigned int GetFlags(const CTilePt&) const { return 0; }
    bool HasRoof(const CTilePt& tile) const { return (GetFlags(tile) & kTileRoofed) != 0; }
    // True with the author-mode cheats; false where there is no tile data.
    virtual bool MayEditTile(const CTilePt&) const { return false; }
    virtual bool IsGrassAt(const CTilePt&) const { return false; }
    // True where there is no tile data.
    virtual bool IsOutside(const CTilePt&) const { return true; }
    virtual bool IsInsideLogicalLot(const CTilePt&) const { return false; }
    // The number of storeys of the lot holding the tile; 0 where no lot is.
    virtual int GetLotLevelCount(const CTilePt&) const { return 0; }
    // The room of a position; 0 outside rooms.
    virtual int ResolveRoomID(const FTilePt&, int /*level*/) const { return 0; }
    // A room manager exists where the tile is, and whether its room reaches
    // a portal.
    virtual bool HasRoomManager(const CTilePt&) const { return false; }
    virtual bool IsRoomConnectedToPortal(const CTilePt&, int /*room*/) const { return false; }
    virtual TileWalls GetWall(const CTilePt&) const { return {}; }
    // The walls at a position accept an object of those wall-placement
    // flags at that facing; a refusal leaves its own placement code.
    virtual bool CheckWallFlags(const FTilePt&, int /*level*/, int /*facing*/, int /*wallFlags*/) { return true; }
    // A wall crosses the inside of the rectangle on the level.
    virtual bool SectWall(const FTileRect*, int /*level*/) const { return false; }
    // The routing map's test of a tile.
    virtual bool IsLocationGood(const CTilePt&, bool /*ignoreBlocked*/, bool /*useNavMesh*/) const { return false; }
    // The lot under a world point; 0 for none.
    virtual int GetLotIDAt(const EVec3&) const { return 0; }
    // A ray straight down from start against the lot's ground: true on a hit
    // within maxDistance, with the distance and the surface's flags. Shells
    // and pools cast in the ray test's other mode.
    virtual bool FindOuterLotIntersectionDown(const EVec3&, float /*maxDistance*/, float& /*distance*/,
                                              unsigned int& /*surfaceFlags*/, bool /*shellMode*/) const
    {
        return false;
    }
    // The cursor's tile position, for searches with no start given.
    virtual FTilePt GetCursorPosAsFtile() const { return FTilePt{-16, -16}; }
};

WorldGrid& GetWorldGrid();
// Null restores the empty world.
void SetWorldGrid(WorldGrid* world);
