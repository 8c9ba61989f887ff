// The world: the grid of the whole town in tiles. It holds no tiles itself;
// each tile query finds the lot whose rectangle holds the tile and answers
// from that lot's tile data, or neutrally where no lot's tile data covers it
// (no walls, floor 0, room 0, flags 0, writes do nothing). It also owns the
// town-wide influence grids and the one-step undo buffers of the wall and
// floor tools.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/world/grid/LotsLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class iResFile;
class ReconBuffer;

// The town-wide map of the objects that act around a tile; the world keeps
// one of its own size. The presentation installs the maker of its own kind;
// without one the world keeps a bare map that only knows its size.
class WorldInfluenceMap
{
public:
    WorldInfluenceMap(int w, int h) : mWidth(w), mHeight(h) {}
    virtual ~WorldInfluenceMap() = default;
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

protected:
    int mWidth;
    int mHeight;
};
using InfluenceMapFactory = std::function<std::unique_ptr<WorldInfluenceMap>(int w, int h)>;
// An empty factory restores the bare map.
void SetInfluenceMapFactory(InfluenceMapFactory factory);

// The persons' passive influence grid, made by a factory the person code
// installs; without one the world has none.
class PassiveInfluenceMap
{
public:
    virtual ~PassiveInfluenceMap() = default;
};
using PassiveInfluenceMapFactory = std::function<std::unique_ptr<PassiveInfluenceMap>(int w, int h)>;
void SetPassiveInfluenceMapFactory(PassiveInfluenceMapFactory factory);

class cFixedWorld : public Commander, public WorldGrid
{
public:
    // Resource type and ids of the grid in a house file.
    static constexpr int kArryType = static_cast<int>(MakeMagic("Arry"));
    static constexpr short kWorldResID = 1;
    static constexpr short kExtFloorRsrcID = 11;
    static constexpr short kExtWallRsrcID = 12;
    static constexpr short kFlagLayrerRsrcID = 8;
    static constexpr int kExtFloorRsrcID_new = 0x4000;
    static constexpr int kExtWallRsrcID_new = 0x2000;
    static constexpr int kFlagLayrerRsrcID_new = 0x8000;
    static constexpr short kStoryRsrcID = 0x1000;

    cFixedWorld(int w, int h);
    ~cFixedWorld() override;

    // The world of the world layout's size, installed as the grid objects ask.
    static void CreateTheWorld();
    static void DestroyTheWorld();

    // False, changing nothing, below 8 or beyond the world layout.
    bool SetSize(int w, int h, bool unused);
    void DeleteArrays();
    int GetXSize() const { return mXSize; }
    int GetYSize() const { return mYSize; }
    // The whole world in world order (tile y first), one unit a tile, at
    // height 0: what a view of the whole island frames.
    EBound3 GetBounds() const
    {
        return {EVec3{0.0f, 0.0f, 0.0f}, EVec3{static_cast<float>(mYSize), static_cast<float>(mXSize), 0.0f}};
    }
    WorldInfluenceMap* GetInfluenceMap() const { return mInfluenceMap.get(); }
    const PassiveInfluenceMap* GetPassiveInfluenceMap() const { return mPassiveMap.get(); }

    bool OutOfBounds(const CTilePt& tile) const override;
    bool OutOfBounds(const FTilePt& point) const { return OutOfBounds(CTilePt(point, 1)); }
    bool OutOfGrid(const CTilePt& tile) const override;
    bool OutOfBuildingBounds(const CTilePt& tile, bool unused) const;

    LogicalLot* GetLogicalLotFromTile(const CTilePt& tile) const;
    // Null where no lot holds the tile.
    std::shared_ptr<TileDataSet> GetTileDataSetFromTile(const CTilePt& tile) const;
    std::shared_ptr<TileDataSet> GetTileDataSetFromActiveLot() const;
    CFloorArray* GetFloorLayer() const;
    CWallArray* GetWallLayer() const;
    CFlagArray* GetFlagLayer() const;

    // Tile queries on world tiles.
    TileWalls GetWall(const CTilePt& tile) const override;
    void SetWall(const CTilePt& tile, const TileWalls& walls) override;
    bool HasWalls(const CTilePt& tile) const;
    unsigned char GetFloor(const CTilePt& tile) const;
    unsigned char SetFloor(const CTilePt& tile, unsigned char floor);
    bool IsGrassAt(const CTilePt& tile) const override;
    unsigned char GetRoom(const CTilePt& tile) const;
    int ResolveRoomID(const FTilePt& point, int level) const override;
    bool IsOutside(const CTilePt& tile) const override;
    unsigned int GetFlags(const CTilePt& tile) const override;
    void SetFlags(const CTilePt& tile, unsigned char flags) override;
    bool MayEditTile(const CTilePt& tile) const override;
    bool IsBuildable(const CTilePt& tile) const;
    bool IsPlaceable(const CTilePt& tile) const;
    bool IsInsideLogicalLot(const CTilePt& tile) const override;
    int GetLotLevelCount(const CTilePt& tile) const override;
    int GetWidth() const override { return mXSize; }
    int GetHeight() const override { return mYSize; }

    // Rooms of the lots.
    void ComputeRoomsOnAllLogicalLot();
    void RebuildRoomsOnPlayerLot();
    void CommitWallChanges() override { RebuildRoomsOnPlayerLot(); }
    // The room of a tile; a split tile answers the room of its first half.
    unsigned char GetRoomIdFromPoint(const CTilePt& tile) const;
    RoomManager* GetRoomManagerFromPosition(const EVec3& position) const;
    Room* GetRoomFromPosition(const FTilePt& point, unsigned char id) const;
    bool HasRoomManager(const CTilePt& tile) const override;
    bool IsRoomConnectedToPortal(const CTilePt& tile, int room) const override;
    bool CheckWallFlags(const FTilePt& position, int level, int facing, int wallFlags) override;
    bool SectWall(const FTileRect* rect, int level) const override;
    bool IsLocationGood(const CTilePt& tile, bool ignoreFlags, bool checkMesh) const override;
    // The logical lot under a point in tile coordinates; 0 off every lot.
    int GetLotIDAt(const EVec3& position) const override;
    bool FindOuterLotIntersectionDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surfaceFlags,
                                      bool shellMode) const override;
    int GetRaycastSurfaceType(const EVec3& from, float maxDistance) const override;
    int ComputeArchValue(bool* out)
    {
        *out = false;
        return 0;
    }

    CWallArray* CreateWallUndoBuffer() const;
    void PrepareWallUndoBuffer(CWallArray* source);
    void UndoWallChanges();
    void DestroyWallUndoBuffer(CWallArray* array = nullptr);
    void PrepareFloorUndoBuffer();
    void UndoFloorChanges();
    void DestroyFloorUndoBuffer();
    const CWallArray* GetWallUndoBuffer() const { return mWallUndo.get(); }

    // The grid in a house file: the world record from version 175, the
    // world-sized layer arrays (and from 155 the lots' story counts) before.
    int Save(iResFile* file, int version);
    // 0, or the first error of a resource read.
    int Load(iResFile* file, int version);
    void DoStream(ReconBuffer* buffer, int version);
    int LoadLayerInfo(iResFile* file, int version);
    using StoryCounts = std::map<std::pair<int, int>, int>;
    static int LoadStoryCountInfo(iResFile* file, StoryCounts& counts);

    // The older files' resources, written the way they are read.
    struct LotId
    {
        int originX;
        int originY;
        int levels;
    };
    static int WriteStoryCountInfo(iResFile* file, const std::vector<LotId>& lots);
    // World-sized layers of the lots' tile data, from level 1 up; levels
    // of 1 writes the single-level ids.
    int WriteLayerInfo(iResFile* file, int levels) const;

private:
    // The lot-local tile and its tile data; false where no lot's tile data
    // covers the tile.
    TileDataSet* Find(const CTilePt& tile, CTilePt& local) const;
    void MakeMaps(int w, int h);

    int mXSize = 0;
    int mYSize = 0;
    std::unique_ptr<WorldInfluenceMap> mInfluenceMap;
    std::unique_ptr<PassiveInfluenceMap> mPassiveMap;
    std::unique_ptr<CWallArray> mWallUndo;
    std::unique_ptr<CFloorArray> mFloorUndo;
};

// The world of the running house; null without one.
cFixedWorld* GetFixedWorld();
