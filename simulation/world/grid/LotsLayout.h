// The buildable lots of the town as the world grid sees them: each a
// rectangle of world tiles holding its tile data, and the layout that lists
// them in order and finds the one under a point. The house owns the layout.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/traffic/WayPoint.h"

#include <map>
#include <memory>
#include <vector>

class ReconBuffer;
class cXObject;
class cXPortal;

// A node of the lot tree as persons see it: the persons standing on it. Lot
// id 0 is the root, the ground outside every lot, which keeps no persons.
class AbstractLot
{
public:
    explicit AbstractLot(int id) : mID(id) {}
    virtual ~AbstractLot() = default;
    AbstractLot(const AbstractLot&) = delete;
    AbstractLot& operator=(const AbstractLot&) = delete;

    int GetLogicalLotID() const { return mID; }
    int GetAbstractLotID() const { return mID; }
    bool IsRoot() const { return mID == 0; }
    virtual void RegisterTav(cXObject* person);
    virtual void UnregisterTav(cXObject* person);
    const std::vector<cXObject*>& GetTavs() const { return mTavs; }
    // The town's waypoints that lie off screen. Nothing draws the town
    // here, so the list holds what was set.
    void FindWaypointsOutsideScreen(std::vector<EVec3>& out) const { out = mOffScreenWaypoints; }
    void SetWaypointsOutsideScreen(std::vector<EVec3> points) { mOffScreenWaypoints = std::move(points); }
    // A community lot, where nobody is a visitor.
    bool IsPublic() const { return mPublic; }
    void SetPublic(bool on) { mPublic = on; }
    // The lot's kind, a plain number; 0 until the level gives one.
    int GetLotKind() const { return mKind; }
    void SetLotKind(int kind) { mKind = kind; }
    // What a community lot serves as; 0 for a house lot.
    int GetCommunityLotType() const { return mCommunityType; }
    void SetCommunityLotType(int type) { mCommunityType = type; }

private:
    int mID;
    bool mPublic = false;
    int mKind = 0;
    int mCommunityType = 0;
    std::vector<cXObject*> mTavs;
    std::vector<EVec3> mOffScreenWaypoints;
};

class LogicalLot
{
public:
    // An empty lot: no rectangle and no tile data.
    LogicalLot() = default;
    LogicalLot(int id, float minX, float minY, float maxX, float maxY, CTilePt elevationTile = CTilePt(0, 0, 1))
        : mId(id), mMinX(minX), mMinY(minY), mMaxX(maxX), mMaxY(maxY), mElevationTile(elevationTile)
    {
    }
    LogicalLot(const LogicalLot&) = delete;
    LogicalLot& operator=(const LogicalLot&) = delete;

    int GetLogicalLotID() const { return mId; }
    float GetMinX() const { return mMinX; }
    float GetMinY() const { return mMinY; }
    float GetMaxX() const { return mMaxX; }
    float GetMaxY() const { return mMaxY; }
    bool Contains(const EVec2& p) const { return p.x >= mMinX && p.x < mMaxX && p.y >= mMinY && p.y < mMaxY; }

    const std::shared_ptr<TileDataSet>& GetTileDataSet() const { return mTileData; }
    void SetTileDataSet(std::shared_ptr<TileDataSet> data) { mTileData = std::move(data); }
    // Makes tile data for the lot's whole-tile rectangle when it has none;
    // the level count of the lot's tile data.
    int InitTileDataSet(int levels);
    // The lot record: a level count, then the tile data.
    void DoStream(ReconBuffer* buffer, int version);
    // The entrance waypoints that lead onto the lot.
    LotWaypointList& GetLotWaypointList() { return mWaypoints; }
    const LotWaypointList& GetLotWaypointList() const { return mWaypoints; }
    RoomManager* GetRoomManager() { return &mRoomManager; }
    const RoomManager* GetRoomManager() const { return &mRoomManager; }
    // Every portal of the registry on this lot learns the others of the lot,
    // and every room beside a door learns it touches one.
    void InitPortals();
    // The objects standing on the lot, one list per chunk of kChunkTiles
    // square in rows from the lot's corner, each in the registry's order.
    // The lists are built again only after the registry changed.
    static constexpr int kChunkTiles = 8;
    void GetObjects(std::vector<const std::vector<cXObject*>*>& out) const;
    // Routes are not checked here: every object counts as reachable.
    bool IsObjectReachable(const cXObject*, const cXObject*) const { return true; }
    // The portal of the room through which the mover best leaves towards
    // the target, by the portals' chains; null when none leads there.
    cXPortal* FindBestPortal(cXObject* mover, const FTilePt& target, unsigned char room);
    cXPortal* FindBestPortal(cXObject* mover, cXObject* target);
    // The prefabricated house body and the one swimming pool bound to the
    // lot; null when none.
    cXObject* GetShell() const { return mpShell; }
    void SetShell(cXObject* shell) { mpShell = shell; }
    cXObject* GetSwimmingPool() const { return mpSwimmingPool; }
    void SetSwimmingPool(cXObject* pool) { mpSwimmingPool = pool; }
    // The lot's mailbox: the first object of the mailbox kind standing on
    // the lot; null when it has none.
    static constexpr unsigned int kMailboxGUID = 0x0402ED15;
    cXObject* GetMailBoxOnLot() const;
    // Where the mailbox stands, in the presentation's order (tile y first,
    // as a teleport that swaps its axes takes it); the lot's centre, in the
    // same order, when it has no mailbox.
    EVec3 GetMailBoxPosition() const;

private:
    int mId = 0;
    cXObject* mpShell = nullptr;
    cXObject* mpSwimmingPool = nullptr;
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    CTilePt mElevationTile{0, 0, 1};
    std::shared_ptr<TileDataSet> mTileData;
    LotWaypointList mWaypoints;
    RoomManager mRoomManager{this};
    mutable std::vector<std::vector<cXObject*>> mChunks;
    mutable std::vector<const std::vector<cXObject*>*> mChunkLists;
    mutable const void* mpChunksRegistry = nullptr;
    mutable unsigned int mChunksChanges = 0;
};

class LotsLayout
{
public:
    LotsLayout() = default;
    virtual ~LotsLayout() = default;
    LotsLayout(const LotsLayout&) = delete;
    LotsLayout& operator=(const LotsLayout&) = delete;

    // The lot-tree node under the x and y of a position, by the world
    // grid's lot there; the root where no lot lies.
    virtual AbstractLot* GetLotAt(const EVec3& position);
    AbstractLot* GetLot(int id);
    AbstractLot* GetRoot() { return GetLot(0); }

    // Takes the lots in layout order.
    void AddLogicalLot(std::unique_ptr<LogicalLot> lot) { mLots.push_back(std::move(lot)); }
    int GetNumLogicalLots() const { return static_cast<int>(mLots.size()); }
    LogicalLot* GetLogicalLotFromIndex(unsigned int index) const
    {
        return index < mLots.size() ? mLots[index].get() : nullptr;
    }
    LogicalLot* GetLogicalLotFromID(int id) const;
    bool IsValidLot(int id) const { return GetLogicalLotFromID(id) != nullptr; }
    // The lot whose rectangle holds a point in tile coordinates; null off
    // every lot.
    LogicalLot* GetLogicalLotPtrFromPosition(const EVec2& p) const;
    bool IsInsideLogicalLot(const EVec2& p) const { return GetLogicalLotPtrFromPosition(p) != nullptr; }
    // The lot whose rectangle lies nearest a point (0 inside it); the first
    // of equally near lots; null when there are none.
    LogicalLot* GetClosestLogicalLot(const EVec2& p) const;
    // Both on one lot, or both on none.
    bool IsOnSameLogicalLot(const EVec2& a, const EVec2& b) const
    {
        return GetLogicalLotPtrFromPosition(a) == GetLogicalLotPtrFromPosition(b);
    }
    LogicalLot* GetActiveLogicalLot() const { return GetLogicalLotFromID(mActiveLot); }
    LogicalLot* GetPlayerLogicalLot() const { return GetLogicalLotFromID(mPlayerLot); }
    void SetActiveLogicalLot(int id) { mActiveLot = id; }
    void SetPlayerLogicalLot(int id) { mPlayerLot = id; }

private:
    std::vector<std::unique_ptr<LogicalLot>> mLots;
    std::map<int, std::unique_ptr<AbstractLot>> mTreeLots;
    int mActiveLot = 0;
    int mPlayerLot = 0;
};

// The layout persons register on; a default one until a game installs its
// own. Null restores the default.
LotsLayout& GetLotsLayout();
void SetLotsLayout(LotsLayout* layout);

// The current house's layout; null when there is no house.
LotsLayout* GetTownLayout();
void SetTownLayout(LotsLayout* layout);
