// A small world grid in memory for the placement tests: a square of tiles,
// each with flags, a floor kind, an outside bit, a room and walls; wall
// rectangles that SectWall reports; and a wall-flag test that refuses with a
// chosen code.
#pragma once

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <map>
#include <utility>
#include <vector>

namespace worldtest
{

// Answers the placement code from plain fields that a test sets directly. Tiles are stored
// sparsely: writes go through At, which creates a tile, and reads go through Get, which falls back
// to the defaults.
class FakeWorldGrid : public WorldGrid
{
public:
    // An untouched tile is bare, outside, editable, in room 0 and without flags.
    struct Tile
    {
        unsigned int flags = 0;
        bool grass = false;
        bool outside = true;
        bool editable = true;
        int room = 0;
        TileWalls walls;
    };

    // Installs itself as the world grid, and the destructor installs null. Only one should live at
    // a time: a second replaces the first, and the end of either leaves none installed.
    explicit FakeWorldGrid(int size = 16) : mSize(size) { SetWorldGrid(this); }
    ~FakeWorldGrid() override { SetWorldGrid(nullptr); }
    FakeWorldGrid(const FakeWorldGrid&) = delete;
    FakeWorldGrid& operator=(const FakeWorldGrid&) = delete;

    // Creates the tile on first use. References stay valid as more tiles are added, since a map
    // does not move its nodes. Coordinates are not checked against the size.
    Tile& At(int x, int y) { return mTiles[{x, y}]; }

    int GetWidth() const override { return mSize; }
    int GetHeight() const override { return mSize; }
    bool OutOfBounds(const CTilePt& t) const override { return OutOfGrid(t); }
    bool OutOfGrid(const CTilePt& t) const override
    {
        // With the default size of 16 the valid coordinates are 0 to 15; the level plays no part.
        return t.GetX() < 0 || t.GetY() < 0 || t.GetX() >= mSize || t.GetY() >= mSize;
    }
    bool IsInsideLogicalLot(const CTilePt& t) const override { return !OutOfGrid(t); }
    bool FindOuterLotIntersectionDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surface,
                                      bool shellMode) const override
    {
        lastRayShellMode = shellMode;
        // Only height counts: from z 2.5 over ground 0 the distance is 2.5, a hit when maxDistance
        // is 3. A start below the ground gives a negative distance and a miss. Both outputs are
        // written even on a miss.
        distance = from.z - ground;
        surface = groundSurface;
        return distance >= 0.0f && distance <= maxDistance;
    }
    unsigned int GetFlags(const CTilePt& t) const override { return OutOfGrid(t) ? 0 : Get(t).flags; }
    // Remembers the tiles asked about, in order.
    bool MayEditTile(const CTilePt& t) const override
    {
        // Logged before the bounds test, so refused and off-grid tiles appear in the list as well.
        asked.emplace_back(t.GetX(), t.GetY());
        return !OutOfGrid(t) && Get(t).editable;
    }
    bool IsGrassAt(const CTilePt& t) const override { return Get(t).grass; }
    bool IsOutside(const CTilePt& t) const override { return Get(t).outside; }
    // The level goes into the tile point, but tiles are keyed by x and y alone, so all levels
    // share one room number.
    int ResolveRoomID(const FTilePt& p, int level) const override { return Get(CTilePt(p, level)).room; }
    bool HasRoomManager(const CTilePt&) const override { return roomManager; }
    bool IsRoomConnectedToPortal(const CTilePt&, int room) const override
    {
        for (int r : portalRooms)
            if (r == room)
                return true;
        return false;
    }
    TileWalls GetWall(const CTilePt& t) const override { return Get(t).walls; }
    void SetWall(const CTilePt& t, const TileWalls& w) override { At(t.GetX(), t.GetY()).walls = w; }
    void SetFlags(const CTilePt& t, unsigned char flags) override { At(t.GetX(), t.GetY()).flags = flags; }
    void CommitWallChanges() override { ++wallCommits; }
    // Ignores its arguments. A nonzero wallCode is copied to the global placement error and
    // refuses; zero passes and leaves that error as it was.
    bool CheckWallFlags(const FTilePt&, int, int, int) override
    {
        if (wallCode == 0)
            return true;
        cXObject::gPlacementError = wallCode;
        return false;
    }
    bool SectWall(const FTileRect* rect, int) const override
    {
        for (const FTileRect& wall : walls)
            if (wall.Sect(*rect))
                return true;
        return false;
    }
    bool IsLocationGood(const CTilePt& t, bool ignoreBlocked, bool) const override
    {
        // Off-grid tiles fail even with ignoreBlocked, which waives just the blocked flag.
        return !OutOfBounds(t) && (ignoreBlocked || !(GetFlags(t) & kTileBlocked));
    }
    // Splits the world in half by x: with size 16, x below 8 is lot 1 and the rest lot 2.
    int GetLotIDAt(const EVec3& p) const override { return p.x < static_cast<float>(mSize) / 2 ? 1 : 2; }
    FTilePt GetCursorPosAsFtile() const override { return cursor; }

    // Rectangles for SectWall only. They are independent of the walls kept in each Tile, so
    // SetWall does not change what SectWall reports.
    std::vector<FTileRect> walls;
    int wallCode = 0;
    bool roomManager = false;
    std::vector<int> portalRooms;
    // Minus sixteen sixteenths on each axis, one whole tile before the origin, so the cursor
    // starts off the grid.
    FTilePt cursor{-16, -16};
    float ground = 0.0f;
    mutable bool lastRayShellMode = false;
    unsigned int groundSurface = 0;
    mutable std::vector<std::pair<int, int>> asked;
    int wallCommits = 0;

private:
    // Returns a copy and never inserts, which keeps the const queries from growing the map;
    // changes must go through At.
    Tile Get(const CTilePt& t) const
    {
        const auto found = mTiles.find({t.GetX(), t.GetY()});
        return found == mTiles.end() ? Tile{} : found->second;
    }

    int mSize;
    std::map<std::pair<int, int>, Tile> mTiles;
};

} // namespace worldtest
