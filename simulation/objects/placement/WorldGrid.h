// What objects need of the world grid and the lots beneath them: tile
// bounds and flags, floors and roofs, walls, rooms, the routing test of a
// tile, the lot under a point and the downward ray against the lot's ground.
// The world and lot subsystems install their implementation when a house is
// built; without one, every tile is outside the world.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/object/FTileRect.h"
#include "simulation/objects/placement/WallStyle.h"

// The walls of one tile, a bit a segment: the four edges and two diagonals.
// West is the -x edge, north -y, east +x, south +y; diagonal A runs from
// corner (0, 1) to (1, 0), diagonal B from (0, 0) to (1, 1).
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

// One half of a tile cut by a diagonal; 0 for edges. 1 (-x, +y) and 3
// (+x, -y) are the halves of diagonal B, 2 (+x, +y) and 4 (-x, -y) of A.
enum DiagonalSideSelector : unsigned int
{
    kSideNone = 0,
    kSideMinusXPlusY = 1,
    kSidePlusXPlusY = 2,
    kSidePlusXMinusY = 3,
    kSideMinusXMinusY = 4,
};

using WallPattern = unsigned int;

// Set by the placement tool while it moves a placement object; wall writes
// wait until it lets go.
extern bool gHandlingPlacementObject;

// The packed 8-byte form of a tile's walls kept in the wall layer and in
// saves. A tile owns the style and placement of its -x and -y edges; those of
// its +x and +y edges live in its neighbours. Its own four faces' patterns
// stay here. A diagonal tile reuses the bytes for the diagonal's style, the
// patterns and the floor codes of its two halves.
struct TileWallStorage
{
    unsigned char bytes[8] = {};

    bool HasDiagonal() const { return (bytes[0] & 0x30) != 0; }
    bool HasWalls(unsigned int segments) const { return (bytes[0] & segments) == segments; }
    bool HasDiagonalFence() const { return HasDiagonal() && IsFenceStyle(bytes[3]); }
    bool operator==(const TileWallStorage&) const = default;
};
static_assert(sizeof(TileWallStorage) == 8);

// The working record of one tile's walls, unpacked from its storage and its
// neighbours'. It can be turned by quarter turns to compare walls in an
// object's frame; the neighbour-diagonal flags always refer to the unturned
// tile.
struct TileWalls
{
    // Edge index i (0..3 for segments 1, 2, 4, 8) has its placement code in
    // bits 2i..2i+1.
    enum SheerPlacement : unsigned int
    {
        kPlacementNone = 0,
    };

    unsigned int segments = 0;
    unsigned int placements = 0;
    // 0..3 by edge index, 4 diagonal A, 5 diagonal B. With a diagonal, slot
    // 0's low byte is the floor code of halves 1 and 2.
    unsigned short styles[6] = {};
    // A face each: 0..3 this tile's face of each edge, 4/5 diagonal A halves
    // 2/4, 6/7 diagonal B halves 1/3. With a diagonal, slot 0's low byte is
    // the floor code of halves 3 and 4.
    unsigned short patterns[8] = {};
    unsigned int rotation = 0;
    // Across +y, +x, -x, -y: the neighbour holds a diagonal.
    unsigned char neighbourDiagonal[4] = {};

    TileWalls() = default;
    TileWalls(const TileWallStorage& storage, bool acrossMinusX, bool acrossMinusY, bool acrossPlusY, bool acrossPlusX);

    bool HasWall(unsigned int segment) const { return (segments & segment) == segment; }
    bool HasDiagonal() const { return (segments & (kWallDiagonalA | kWallDiagonalB)) != 0; }
    bool HasWallNotFence(unsigned int segment) const { return HasWall(segment) && !IsFenceStyle(GetStyle(segment)); }
    bool HasFenceNotWall(unsigned int segment) const { return HasWall(segment) && IsFenceStyle(GetStyle(segment)); }
    unsigned int First() const;
    unsigned int Next(unsigned int segment) const;
    // Whether the segment may join the walls already here: a diagonal
    // stands alone, and an edge may not meet a neighbour's diagonal.
    bool CanAdd(unsigned int segment) const;
    // Does not test CanAdd. A diagonal clears its halves' floor codes.
    void AddWall(unsigned int segment);
    void RemoveWall(unsigned int segment) { segments &= ~segment; }
    WallStyle GetStyle(unsigned int segment) const;
    // Every style slot whose bit is in the set.
    void SetStyle(WallStyle style, unsigned int segments);
    WallPattern GetPattern(unsigned int segment, unsigned int side) const;
    void SetPattern(WallPattern pattern, unsigned int segment, unsigned int side);
    // A diagonal's placement is always 3.
    unsigned int GetPlacement(unsigned int segment) const;
    void SetPlacement(unsigned int placement, unsigned int segment);
    unsigned int GetFloorValue(unsigned int side) const;
    // Returns the old value.
    unsigned int SetFloorValue(unsigned int value, unsigned int side);
    // Quarter turns, each one -x to -y to +x to +y; the diagonals trade
    // places on odd turns and their halves move with them.
    void Rotate(int quarterTurns);
    // Undoes every turn since the record was read.
    void ConvertToWorldCoords();
    bool operator==(const TileWalls&) const = default;

    static void GenerateRotationLookups();
    static TileWallsSegment RotateSegment(TileWallsSegment segment, int quarterTurns);
    static unsigned int RotateSegment(unsigned int segment, int quarterTurns)
    {
        return RotateSegment(static_cast<TileWallsSegment>(segment), quarterTurns);
    }
    static unsigned int RotateDiagonal(unsigned int side, int quarterTurns);
    static void GetAdjacentTile(unsigned int segment, CTilePt* tile);
    static unsigned int GetOppositeSegment(unsigned int segment);
    static unsigned int DirToWallSeg(int direction);
    // The edge of each of two side-by-side tiles that lies between them;
    // false, both none, for tiles that do not share an edge.
    static bool GetWallSegsBetweenTiles(const CTilePt* a, const CTilePt* b, TileWallsSegment& segA,
                                        TileWallsSegment& segB);
    // Slot of a segment (and diagonal half) in the pattern list; 8 for none.
    static unsigned int SegmentToIndex(unsigned int segment, unsigned int side);
    static unsigned int IndexToSegment(unsigned int index, unsigned int* side);
    static bool IsSingleWall(unsigned int segment);

    static unsigned int sSegmentTable[4][64];
    static unsigned int sSideTable[4][5];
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
    virtual void SetWall(const CTilePt&, const TileWalls&) {}
    // A tile's flag byte written back; wall changes made through SetWall
    // taken into the rooms; a wall taken down through the lot's tile data.
    virtual void SetFlags(const CTilePt&, unsigned char) {}
    virtual void CommitWallChanges() {}
    virtual void DeleteWallAtTile(const CTilePt& tile, unsigned int segment);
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
    // The kind of ground a ray straight down from start hits: 0 other, 1 sand,
    // 2 wet sand, 3 water; 0 without a hit.
    virtual int GetRaycastSurfaceType(const EVec3& /*from*/, float /*maxDistance*/) const { return 0; }
    // The cursor's tile position, for searches with no start given.
    virtual FTilePt GetCursorPosAsFtile() const { return FTilePt{-16, -16}; }
};

WorldGrid& GetWorldGrid();
// Null restores the empty world.
void SetWorldGrid(WorldGrid* world);
