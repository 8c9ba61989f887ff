// The driver of a lot route's path search: it turns the room into penalty
// rectangles (the objects around the mover, the room's walls and unusable
// tiles, one small rectangle per goal), picks the search's budget, runs the
// search in slices of real time and hands back the route's points and the
// goal reached. It also builds a room's partition for the room manager and
// answers whether a person of a room may use a tile.
#pragma once

#include "simulation/objects/object/FTileRect.h"
#include "simulation/world/lotpath/SpacePartition.h"

#include <cstdint>
#include <memory>
#include <vector>

class cXObject;
class Room;
class RoomManager;
class TileDataSet;
class House;

// What the search reads and writes of the route it runs for, and of the
// world above it: the route's goal list and result, and the persons'
// shared collision grid and ignored objects. A route owns a LotPathSearch
// and answers this for it; its FindPath, ContinueFindingPath and
// CleanupRoutingStructures hand over to the search's.
class LotRouteSearchHost
{
public:
    virtual ~LotRouteSearchHost();
    virtual int CountGoals() const = 0;
    virtual FTilePt GetGoalPoint(int goal) const = 0;
    virtual int GetGoalPriority(int goal) const = 0;
    virtual int GetMaxGoalPriority() const = 0;
    virtual int GetRouteResult() const = 0;
    virtual void SetRouteResult(int result) = 0;
    virtual void SetCurrentGoal(int goal) = 0;
    virtual void ClearCurrentGoal() = 0;
    virtual FTilePt GetStartPt() const = 0;
    virtual bool IgnoreRooms() const = 0;
    virtual cXObject* GetOwner() const = 0;
    virtual cXObject* GetTargetObject() const = 0;
    virtual FTilePt GetDestLocation() const = 0;
    // The object never blocks this route.
    virtual bool ShouldIgnore(cXObject* object) = 0;
    // The objects of the lot the owner stands on; none off every lot.
    virtual void GetLotObjects(std::vector<cXObject*>& objects) = 0;
    // The owner, a person, no longer collides with the object.
    virtual void SetIgnoringObject(cXObject* object) = 0;
    // The grid all persons share.
    virtual CCollisionGrid* GetCollisionGrid() = 0;
};

// What the search needs of the persons and the level above the world: the
// objects standing on the mover's lot, the object a person may walk
// through, and the collision grid all persons share. The person subsystem
// installs its own; the default knows no objects and keeps a grid of its
// own.
class LotPathServices
{
public:
    virtual ~LotPathServices();
    virtual void GetLotObjects(cXObject* /*owner*/, std::vector<cXObject*>& /*objects*/) {}
    virtual void SetIgnoringObject(cXObject* /*owner*/, cXObject* /*object*/) {}
    virtual CCollisionGrid* GetCollisionGrid();
};
LotPathServices& GetLotPathServices();
// Null restores the default.
void SetLotPathServices(LotPathServices* services);

// Half a person's width, by which obstacles grow so the person's centre
// may walk the free space.
int HalfPersonWidth();

// One object's obstacle rectangle, appended to out by the rules for what
// stands around the mover. Returns true when the mover, already overlapping
// it, must ignore the object from now on.
bool AddObjectPenaltyRect(std::vector<PenaltyRect>& out, const FTileRect& footprint, bool isPerson, bool isPortal,
                          bool passable, unsigned int wallBlockFlags, const IPoint& start,
                          const FTileRect& ownerFootprint);

// The number of search steps: the room's area in tiles (5 without a room)
// times the goals, plus 50, or the caller's budget when smaller.
int ComputeNodeBudget(const Room* room, int goalRects, int budget);

// The search state a route keeps while a search runs over several frames.
class LotPathSearch
{
public:
    using Clock = float (*)();
    // The real-time clock a sliced search measures itself by; null
    // restores the engine's.
    static void SetClock(Clock clock);
    static constexpr float kSliceSeconds = 0.01f;

    LotPathSearch() = default;
    ~LotPathSearch();
    LotPathSearch(const LotPathSearch&) = delete;
    LotPathSearch& operator=(const LotPathSearch&) = delete;

    bool FindPath(LotRouteSearchHost& route, std::vector<FTilePt>& points, int budget, bool timeSliced);
    // The part of FindPath after the world has been read: the obstacles are
    // in mPenaltyRects, room is the destination's room or null.
    bool StartSearch(LotRouteSearchHost& route, Room* room, bool ignoreRooms, bool ghost, bool plainOwner,
                     std::vector<FTilePt>& points, int budget, bool timeSliced);
    bool ContinueFindingPath(LotRouteSearchHost& route, std::vector<FTilePt>& points, bool timeSliced);
    void CleanupRoutingStructures();
    bool ShallContinueFindingPath() const { return mShallContinue; }

    std::vector<PenaltyRect>& GetPenaltyRects() { return mPenaltyRects; }
    const RoutingParams* GetParams() const { return mParams.get(); }
    const Path* GetPath() const { return mPath.get(); }
    int GetNodeBudget() const { return mNodeBudget; }
    const std::vector<int>& GetGoalIndices() const { return mGoalIndices; }
    const std::vector<PenaltyRect>& GetGoalRects() const { return mGoalRects; }

private:
    // Puts this search's rectangles into the shared grid.
    void FillCollisionGrid();

    std::vector<PenaltyRect> mPenaltyRects;
    std::vector<PenaltyRect> mRoomPartition;
    CCollisionGrid* mCollisionGrid = nullptr;
    std::unique_ptr<Path> mPath;
    bool mShallContinue = false;
    bool mGhost = false;
    std::vector<int> mGoalIndices;
    std::vector<PenaltyRect> mGoalRects;
    int mNodeBudget = 0;
    std::unique_ptr<RoutingParams> mParams;
    // Which filling of the shared grid is this search's own.
    uint64_t mGridFill = 0;
};

void BuildRoomPartition(RoomManager* rooms, unsigned char roomID, std::vector<PenaltyRect>* out);
void BuildRoomPartition(RoomManager* rooms, unsigned char roomID, std::vector<PenaltyRect>* out, bool unused);
// Whether a person of the room may use the lot-local tile.
bool TILEROUTABLE(const std::shared_ptr<TileDataSet>& tiles, int x, int y, int level, unsigned char roomID,
                  House* house = nullptr);
// Merges rectangles of equal penalty whose union is a rectangle.
void CollapsePenaltyRects(std::vector<PenaltyRect>& rects);
void AddFTileWallPenaltyRect(std::vector<PenaltyRect>* out, PenaltyRect& r);
void AddCTileWallPenaltyRect(std::vector<PenaltyRect>* out, PenaltyRect& r);
// Moves point onto the nearest point of the polyline's segments; index
// picks one segment (index - 1), or every one but the last when negative.
void FindNearestPoint(const std::vector<FTilePt>& points, FTilePt* point, int index);
