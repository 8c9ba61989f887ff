// One lot's tile data: its rectangle of world tiles, 1 to 4 levels with the
// height of each above the lot's ground, the ground's elevation, and four
// layers with a cell per tile and level (floor codes, room ids, packed walls
// and flags).
#pragma once

#include "simulation/objects/object/CTilePt.h"
#include "simulation/world/grid/LotArrays.h"

#include <memory>
#include <utility>
#include <vector>

class ReconBuffer;
class RoomManager;

class TileDataSet
{
public:
    // Tile flag bits.
    enum : unsigned char
    {
        kFlagBuildable = 0x01,
        kFlagOutdoors = 0x04,
        kFlagRoofed = 0x08,
        kFlagNotRoutable = 0x10,
        kFlagNotEditable = 0x20,
        kFlagBlocksBuilding = 0x80,
    };
    static constexpr int kMaxLevels = 4;
    static constexpr unsigned char kSplitRoom = 251;
    static constexpr float kLevelHeight = 3.0f;

    // The elevation is measured at the lot-local tile.
    TileDataSet(int xSize, int ySize, int originX, int originY, int levels, CTilePt elevationTile);
    TileDataSet(const TileDataSet&) = delete;
    TileDataSet& operator=(const TileDataSet&) = delete;

    int GetXSize() const { return mXSize; }
    int GetYSize() const { return mYSize; }
    int GetOriginX() const { return mOriginX; }
    int GetOriginY() const { return mOriginY; }
    int GetLevels() const { return mLevels; }
    float GetElevation() const { return mElevation; }
    const std::vector<float>& GetLevelHeights() const { return mLevelHeights; }

    // Keeps at most four heights; an empty list is one level on the ground.
    void SetLevelHeights(const std::vector<float>& heights);
    void ResetLevelHeights();
    void SetElevation(CTilePt local);

    CTilePt LocalToWorld(const CTilePt& local) const;
    CTilePt WorldToLocal(const CTilePt& world) const;
    FTilePt WorldToLocal(const FTilePt& world) const;
    // Corner tiles of the box, both included: local (0, 0) to the last tile
    // on level 0; in world tiles from level 1 to the top level.
    std::pair<CTilePt, CTilePt> GetBounds() const;
    std::pair<CTilePt, CTilePt> GetWorldBounds() const;
    // Levels below 1 are not refused: the layers clamp them to level 1.
    bool OutOfBounds(const CTilePt& local) const;
    bool WorldPosOutOfBounds(const CTilePt& world) const { return OutOfBounds(WorldToLocal(world)); }

    float GetHeightFromGroundOfLevel(int level) const;
    float GetHeightFromGroundOfLevel(const CTilePt& tile) const { return GetHeightFromGroundOfLevel(tile.GetLevel()); }
    // The open ground (room 0 on level 1) is at 0 whatever level 1's height.
    float GetInsideHeightFromGroundOfLevel(int room, int level) const;
    float GetInsideHeightFromGroundOfLevel(const CTilePt& local) const;
    float GetElevatedHeightOfLevel(const CTilePt& tile) const { return GetHeightFromGroundOfLevel(tile) + mElevation; }
    float GetInsideElevatedHeightOfLevel(int room, int level) const
    {
        return GetInsideHeightFromGroundOfLevel(room, level) + mElevation;
    }
    float GetInsideElevatedHeightOfLevel(const CTilePt& local) const
    {
        return GetInsideHeightFromGroundOfLevel(local) + mElevation;
    }
    int GetLevelFromHeight(float height) const;
    // The level of a world position's height; outside every room (the
    // world's room 0 there) it is the ground.
    int GetInsideLevelFromHeight(const EVec3& position) const;

    CFloorArray& GetFloorLayer() { return mFloor; }
    CRoomArray& GetRoomLayer() { return mRoom; }
    CWallArray& GetWallLayer() { return mWall; }
    CFlagArray& GetFlagLayer() { return mFlag; }
    const CFloorArray& GetFloorLayer() const { return mFloor; }
    const CRoomArray& GetRoomLayer() const { return mRoom; }
    const CWallArray& GetWallLayer() const { return mWall; }
    const CFlagArray& GetFlagLayer() const { return mFlag; }

    // The room under a point of the lot (lot-local); a tile split by a
    // diagonal answers the room of the neighbour on the point's side.
    unsigned char ResolveRoomID(const FTilePt& local, int level) const;
    // Clears the roofed flag everywhere.
    void UpdateRoomStyles();
    // The same, then the rooms of the manager take their default styles.
    void UpdateRoomStyles(RoomManager* manager);
    // Empties the floors and walls.
    void ClearFloorsAndWalls();
    // Room detection: rewrites the room layer, the buildable, reserved and
    // outdoors flags and the manager's rooms from the walls, then rescores.
    void ComputeLayersData(RoomManager& manager);
    // Empties floors and walls and detects the rooms again.
    void ResetLayers(RoomManager& manager);
    // The four layers: floor, room, wall, flag. Tile data read only to be
    // dropped takes layers of any shape.
    void DoStream(ReconBuffer* buffer, int version, bool anyShape = false);

    static float GetWallHeight() { return 3.0f; }
    static float GetInteriorWallHeight() { return 3.0f - 0.3f; }

    static const std::shared_ptr<TileDataSet> m_SharedNullDataSet;

private:
    int mXSize;
    int mYSize;
    int mOriginX;
    int mOriginY;
    int mLevels;
    CFloorArray mFloor;
    CRoomArray mRoom;
    CWallArray mWall;
    CFlagArray mFlag;
    float mElevation = 0.0f;
    std::vector<float> mLevelHeights;
};
