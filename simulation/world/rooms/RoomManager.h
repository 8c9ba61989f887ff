// The rooms of one lot. Walls divide every level of the lot's tile grid into
// regions a person can walk between without crossing a wall; the region
// grown from a level's corner tile is the outside, room 0, and every other
// region is a Room with an id unique across the lot's levels. A tile cut by a
// diagonal wall may belong to two rooms, one a half; the room layer marks it
// and the manager keeps both halves. Rooms are never saved: they are
// detected again from the walls whenever the house is loaded or rebuilt.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/CCollisionGrid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class cXObject;
class LogicalLot;
class Neighbor;
class ObjectIterator;
class ObjectModule;
class RoomManager;
class TileDataSet;
class CFloorArray;
class CRoomArray;
class CWallArray;
class CFlagArray;

// 0 is the outside; 1 to 250 are rooms. Above that only the room layer holds
// markers.
inline bool VALIDROOMID(unsigned int id)
{
    return id <= 250;
}

class Room
{
public:
    // The half of a diagonal tile; 0 for a whole tile. 1 and 3 are the halves
    // of diagonal segment 32, 4 and 2 those of segment 16.
    enum Sides : unsigned int
    {
        kNoSide = 0,
        kSide1 = 1,
        kSide2 = 2,
        kSide3 = 3,
        kSide4 = 4,
    };
    static Sides OppositeSide(Sides side);

    Room(unsigned char id, RoomManager* manager);

    unsigned char GetID() const { return mId; }
    unsigned char GetLightingGroup() const { return mLightingGroup; }
    void SetLightingGroup(unsigned char group) { mLightingGroup = group; }
    const std::vector<CTilePt>& GetTiles() const { return mTiles; }
    const EBound3& GetBounds() const { return mBounds; }
    int GetLevel() const { return mLevel; }
    int GetUsed() const { return mUsed; }
    unsigned int GetStyle(int index) const { return mStyles[index & 1]; }
    void SetStyles(unsigned int style) { mStyles[0] = mStyles[1] = style; }
    RoomManager* GetManager() const { return mManager; }

    void SetUsed(int used);
    void ClearRoomData();
    void ClearData();
    void SetDirty(bool dirty) { mDirty = dirty; }
    bool IsDirty() const { return mDirty; }
    void SetIsPool(bool pool) { mIsPool = pool; }
    void AbsorbNewRoomList(const std::vector<CTilePt>& list);
    bool IsOutside() const { return mUsed != 0 && mIsOutside; }
    bool IsTileInRoom(const CTilePt& tile) const;
    void SetIsConnectedWithPortal(bool on) { mConnectedWithPortal = on; }
    bool IsConnectedWithPortal() const { return mConnectedWithPortal; }

    // The spawned persons standing in this room of this lot, ghosts left out.
    void GetPeople(std::vector<cXObject*>& people) const;
    int GetPeopleCount() const;
    // Four people or more crowd a room for those who mind crowds.
    void TestForTooManyPeople() const;

    // The room's free-space partition, built on first request.
    const std::vector<PenaltyRect>& GetPartition();
    void ClearPartition() { mPartition.clear(); }

    void SetRoomIntensityScale(const EVec3& scale)
    {
        mIntensityScale = scale;
        mIntensityScaleDirty = true;
    }
    const EVec3& GetRoomIntensityScale() const { return mIntensityScale; }
    bool IsRoomIntensityScaleDirty() const { return mIntensityScaleDirty; }
    void ClearRoomIntensityScaleDirty() { mIntensityScaleDirty = false; }

    CFloorArray& GetFloorLayer() const;
    CRoomArray& GetRoomLayer() const;
    CWallArray& GetWallLayer() const;
    CFlagArray& GetFlagLayer() const;

    // Scoring.
    int GetArea() const { return mArea2 / 2; }
    float GetObjectDensity() const;
    float GetAmbientLight() const;
    float GetAmbientLightMultiplier() const;
    void SetOverheadLights(bool on);
    bool GetOverheadLights() const { return mOverheadLights; }
    void ComputeRoom();
    void CollectTileStats(const TileDataSet& data, const CTilePt& tile);
    void CollectObjectStats(ObjectIterator iterator);
    // Counts every tile of the room as CollectTileStats does, and the objects
    // standing on them as CollectObjectStats does. A tile whose cells read as
    // they did at its last count adds what it added then: a person's every
    // choice recounts its room, and walls and floors hardly ever change
    // between two.
    void CountTiles(const TileDataSet& data, const ObjectModule* registry);
    float BasicScore() const { return mScore; }
    const std::vector<EVec3>& GetLightPositions() const { return mLightPositions; }

    // The statistics, for those who read them.
    int mArea2 = 0;
    int mFloor2 = 0;
    int mObjectCount = 0;
    int mPortalLight = 0;
    int mOtherLight = 0;
    int mObjectValueSum = 0;
    int mImpactSum = 0;
    int mNonNegativeImpactCount = 0;
    int mKind4Count = 0;
    int mKind5To7Count = 0;
    int mScoredWalls = 0;
    int mPatternedWalls = 0;
    float mScore = 0.0f;
    float mAmbientLight = 0.0f;
    int mLightObjectCount = 0;
    int mPersonCount = 0;

private:
    unsigned int mStyles[2] = {};
    unsigned char mId;
    unsigned char mLightingGroup = 0;
    std::vector<CTilePt> mTiles;
    // The portals standing on the room's tiles, counted for the registry's
    // tile change count and the tile list it was counted on: the lights ask
    // every frame, and the count changes only when an object is placed,
    // taken away or the room is rebuilt.
    struct PortalCount
    {
        unsigned int tileChanges = 0;
        const TileDataSet* data = nullptr;
        std::size_t tiles = 0;
        int portals = 0;
    };
    mutable PortalCount mPortalCount;
    // A tile's last count: the cells CollectTileStats read for it and what
    // it added. The cells are the whole of its input, so equal cells give
    // an equal count whatever wrote them. An entry that names another tile
    // is of an older list.
    struct TileCount
    {
        // The tile, its floor and whether it is the outside's ground, one
        // word; 0 for an entry never counted.
        std::uint64_t cell = 0;
        std::uint64_t wall = 0;
        std::uint64_t wallPlusX = 0;
        std::uint64_t wallPlusY = 0;
        CTilePt world;
        signed char area2 = 0;
        signed char floor2 = 0;
        signed char scoredWalls = 0;
        signed char patternedWalls = 0;
        // Where the cells were read, a cell of zeros for one not read: while
        // the layers' blocks and shapes are the ones of the count, these are
        // the cells the tile's count reads, and the next count compares
        // them without working out the tile's place again. Null for an
        // entry whose places are not known.
        const unsigned char* floorAt = nullptr;
        const unsigned char* wallAt = nullptr;
        const unsigned char* wallPlusXAt = nullptr;
        const unsigned char* wallPlusYAt = nullptr;

        bool SameCells(const TileCount& o) const
        {
            return cell == o.cell && wall == o.wall && wallPlusX == o.wallPlusX && wallPlusY == o.wallPlusY;
        }
    };
    std::vector<TileCount> mTileCounts;
    // Every layer cell the tiles' counts read, copied at the end of a count
    // that walked the tiles, in runs of bytes of one block (runs a little
    // apart joined with the bytes between), and what the tiles added in all.
    // While the places hold and every run reads as copied, each tile's own
    // check would pass: the room adds the sums without walking its tiles.
    // The cells of zeros of a read left out are not copied: nothing writes
    // them.
    struct CellRun
    {
        const unsigned char* at = nullptr;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct CellCopy
    {
        std::vector<CellRun> runs;
        std::vector<unsigned char> bytes;
        std::size_t tiles = 0;
        bool valid = false;
        int area2 = 0;
        int floor2 = 0;
        int scoredWalls = 0;
        int patternedWalls = 0;
    };
    CellCopy mCellCopy;
    // The walk of every tile: a tile whose cells read as at its last count
    // adds what it added then, any other is counted again.
    void CountTileCells(const TileDataSet& data, bool placesHold, bool placeable);
    bool CellsAsCopied() const;
    void CopyCells();
    void JoinNearRuns(std::vector<CellRun>& runs) const;
    // Where the registry's table keeps the root object id of each tile on
    // the table, in tile order: known while the tiles' world places and the
    // table are the ones they were taken for.
    std::vector<const short*> mObjectSlots;
    bool mObjectSlotsKnown = false;
    // Those of the slots that held an object, in the same order, taken at
    // the registry's tile entry change count.
    std::vector<const short*> mOccupiedSlots;
    unsigned int mOccupiedEntryChanges = 0;
    bool mOccupiedKnown = false;
    // The registry tile table the counts' object places were taken in.
    unsigned int mCountedTableId = 0;
    // The lot's origin the world tiles of the counts were taken at.
    int mCountedOriginX = 0;
    int mCountedOriginY = 0;
    // What places a tile's cells in the layers: each level's block and
    // shape, the layers' sizes and whether the room is the outside. The
    // counts' cell places hold while it is unchanged.
    struct CellPlaces
    {
        static constexpr int kLevels = 4;
        const void* floorBlock[kLevels] = {};
        const void* wallBlock[kLevels] = {};
        // Rows, cells a row and a cell's size.
        int floorShape[kLevels][3] = {};
        int wallShape[kLevels][3] = {};
        int xSize = -1;
        int ySize = -1;
        int floorLevels = -1;
        int wallLevels = -1;
        bool outside = false;
        bool operator==(const CellPlaces&) const = default;
    };
    CellPlaces mCountedPlaces;
    EBound3 mBounds;
    std::vector<EVec3> mLightPositions;
    std::vector<PenaltyRect> mPartition;
    int mUsed = 0;
    int mLevel = 0;
    bool mConnectedWithPortal = false;
    EVec3 mIntensityScale{1.0f, 1.0f, 1.0f};
    bool mIntensityScaleDirty = false;
    bool mDirty = false;
    bool mOutsideKnown = false;
    bool mIsOutside = false;
    bool mOverheadLights = false;
    bool mIsPool = false;
    RoomManager* mManager;
};

// One half of a diagonal tile: its room (255 while unassigned) and side.
struct DiagonalNode
{
    unsigned char room = 255;
    Room::Sides side = Room::kNoSide;
};

class RoomManager
{
public:
    explicit RoomManager(LogicalLot* lot) : mLot(lot) {}
    ~RoomManager();
    RoomManager(const RoomManager&) = delete;
    RoomManager& operator=(const RoomManager&) = delete;

    // The manager of the lot the player is on; null when none.
    static void SetPlayerLotInstance(RoomManager* manager) { sRoomMgr = manager; }
    static RoomManager* GetRoomManager() { return sRoomMgr; }

    // Detects the rooms of the lot's tile data again; nothing without tile
    // data.
    void ComputeRooms();
    Room* GetNewRoom(unsigned char id);
    Room* GetRoom(unsigned char id) const;
    Room* GetRoom(short id) const { return GetRoom(static_cast<unsigned char>(id & 0xFF)); }
    bool ResolveDiagonal(const CTilePt& tile, unsigned char* room1, unsigned char* room2, Room::Sides* side1,
                         Room::Sides* side2) const;
    bool ResolveDiagonal(const CTilePt& tile, Room** room1, Room** room2, Room::Sides* side1, Room::Sides* side2) const;
    bool ProcessDegenerateTile(const CTilePt& tile, unsigned char room, Room::Sides side);
    void ChangeLightingGroup(unsigned char from, unsigned char to);
    void RoomScoreChanged(int id);
    void AllRoomsLightingChanged();
    bool IsRoomConnectedToPortal(unsigned char id) const;
    void ResetRooms();
    void ResetRoomManager();
    void ClearRoomPartitions();
    void ResetRoomStyles();
    std::shared_ptr<TileDataSet> GetTileData() const;
    LogicalLot* GetLot() const { return mLot; }
    int GetMaxRoomId() const;
    int GetRoomCount() const;
    const std::map<unsigned char, std::unique_ptr<Room>>& GetRooms() const { return mRooms; }
    size_t GetDiagonalCount() const { return mDiagonals.size(); }

    // Trees light rooms through the player's lot.
    static void SetRoomIntensityScale(int id, bool allOthers, float scale);
    static void SetRoomIntensityColorScale(int id, bool allOthers, int component, float value);

    // Scoring.
    void UpdateRoomsData();
    void UpdateRoomData(Room* room);
    float GetHouseScore() const;
    float GetRoomEnvironmentScore(const Room* room) const;
    float GetRoomEnvironmentScore(unsigned char id) const { return GetRoomEnvironmentScore(GetRoom(id)); }
    static float GetOutsideAmbientLevel();
    float GetOutdoorScore() const { return mOutdoorScore; }
    bool GetRoomsChanged() const { return mRoomsChanged; }

private:
    std::map<unsigned char, std::unique_ptr<Room>> mRooms;
    std::map<CTilePt, std::pair<DiagonalNode, DiagonalNode>, LessTileWithLevel> mDiagonals;
    bool mRoomsChanged = false;
    float mOutdoorScore = 0.0f;
    float mOutdoorScoreSum = 0.0f;
    LogicalLot* mLot;

    static RoomManager* sRoomMgr;
};

// What rooms need of persons, who live above the world: the spawned persons,
// the room each last stood in and their moodlets. The person subsystem
// installs its own; the default knows no persons.
class RoomPersonServices
{
public:
    virtual ~RoomPersonServices();
    virtual void GetSpawnedPeople(std::vector<cXObject*>& /*people*/) {}
    virtual int GetCurrentRoom(const cXObject* /*person*/) { return 251; }
    virtual void AddMoodlet(Neighbor* /*record*/, int /*moodlet*/, int /*origin*/) {}
    virtual void RemoveMoodlet(Neighbor* /*record*/, int /*moodlet*/) {}
};
RoomPersonServices& GetRoomPersonServices();
// Null restores the default.
void SetRoomPersonServices(RoomPersonServices* services);

// Builds a room's partition in place of the lot path finder's own (tests);
// null restores the path finder's.
using RoomPartitionBuilder = void (*)(RoomManager* manager, unsigned char room, std::vector<PenaltyRect>* out);
void SetRoomPartitionBuilder(RoomPartitionBuilder builder);

// The room scoring's tuning, read once from constants table 3; each holds
// its default until then.
extern float sLightContributionFactor;
extern float sAreaScoreClip;
extern float sAreaScoreLowLimit;
extern float sAreaScoreRange;
extern float sLightScoreLowLimit;
extern float sLightScoreRange;
extern float sEffectiveAreaLowClip;
extern float sEffectiveAreaHighClip;
extern float sRoomImpactMultiplier;
extern float sOutdoorBadMultiplier;
extern float sOutdoorGoodMultiplier;
extern float sOutdoorObjectDivisor;
extern float sOutdoorDaylightBonus;
extern float sOutdoorDawnDuskBonus;
extern float sOutdoorNightBonus;
extern float sFloorScoreLowLimit;
extern float sFloorScoreRange;
extern float sWallScoreLowLimit;
extern float sWallScoreRange;
// Reads the constants now; the first rescoring of any lot does it otherwise.
void ReadRoomScoreConstants();
// Lets the next rescoring read them again (a new global file, tests).
void ForgetRoomScoreConstants();
