// A route: one leg of a moving object's journey, from where it stands to a
// target object (through one of the target's routing slots) or to a fixed
// point of the lot grid. The route turns the slot into a scored list of
// standing points around the target, judging each tile for rooms, walls,
// objects, people and seats; the path search then picks the best goal it can
// reach. The person's routing keeps its waiting and stepping-aside state on
// the route between frames. Routes are shared through reference-counted
// pointers held by the person.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/CCollisionGrid.h"

#include <memory>
#include <vector>

class cXObject;
class cXPerson;
class LotPathSearch;
class cXPortal;

// One candidate end point of a route.
struct RouteGoal
{
    FTilePt point{};
    // Larger is better; only goals above 0 take part in a path search.
    int priority = 0;
    // The chair the person sits on when the goal is reached; 0 for none.
    short seatObjectID = 0;
    // The door the goal lies on; 0 for none.
    short portalObjectID = 0;
    // One bit: the slot direction of a standing goal, the chair's approach
    // direction of a seat goal; 0 on the goal on top of an object.
    short facingBits = 0;

    RouteGoal() = default;
    RouteGoal(const FTilePt& at, int score, short seat, short portal, short facing)
        : point(at), priority(score), seatObjectID(seat), portalObjectID(portal), facingBits(facing)
    {
    }
};

// The points a path search writes and the person walks.
class TileList : public std::vector<FTilePt>
{
public:
    using std::vector<FTilePt>::vector;
    // Moves point onto the nearest point of the path's segments: segment
    // index - 1, or every segment but the last when index is negative.
    void FindNearestPoint(FTilePt* point, int index) const;
};

// What stopped the goal search, turned into a route result at the end.
struct RouteBlockers
{
    bool seatOnly;
    bool seatOccupied = false;
    bool unusableTile = false;
    bool objectInWay = false;
    bool personInWay = false;
    bool roomOrWallInWay = false;

    explicit RouteBlockers(bool wantsSeatOnly) : seatOnly(wantsSeatOnly) {}
    void ProcessTile(int verdict);
    int ComputeRouteResult() const;
};

class XRoute
{
public:
    static constexpr int kDefaultMaxGoals = 48;
    // A person standing in a room this large (in tiles) or larger keeps
    // fewer goals.
    static constexpr int kLargeRoomArea = 250;
    static constexpr int kLargeRoomMaxGoals = 8;
    // The farthest a slot may ask a person to stand, in sixteenths.
    static constexpr int kMaxSlotDistance = 512;
    static constexpr int kOnTopPriority = 100;
    // Person data: the footprint the person walks with, and the one the
    // placement test reads while goals are made.
    static constexpr int kPersonDataFootprint = 32;
    static constexpr int kPersonDataGoalFootprint = 33;
    // The object data field that, when zero, lets people walk through an
    // object that allows it.
    static constexpr int kFieldRouteObstacle = 10;
    // The entry point asked whether an object lets the route's owner pass.
    static constexpr int kEntryLetsPass = 5;

    // Verdicts of EvalTileForGoal.
    enum TileVerdict : int
    {
        kTileUnusable = 0,
        kTileObjectInWay = 1,
        kTileOtherRoom = 2,
        kTileWallInWay = 3,
        kTilePersonInWay = 4,
        kTileFree = 5,
    };
    // Route results; the person's routing writes further codes of its own.
    enum RouteResult : int
    {
        kResultNone = 0,
        kResultNoPath = 3,
        kResultNoGoals = 7,
        kResultObjectInWay = 8,
        kResultSeatTaken = 9,
        kResultNoSeat = 10,
        kResultRoomOrWallInWay = 11,
        kResultPersonInWay = 13,
    };

    // The slot's own failure-tree flag.
    XRoute(cXObject* owner, cXObject* target, const RoutingSlot* slot);
    XRoute(cXObject* owner, cXObject* target, const RoutingSlot* slot, bool allowFailureTrees);
    // To the centre of a tile, from any side.
    XRoute(cXObject* owner, CTilePt* tile, bool allowFailureTrees);
    XRoute(const XRoute&) = delete;
    XRoute& operator=(const XRoute&) = delete;

    virtual void ConstructGoals();
    virtual ~XRoute();
    // The lot path search; true with the path in `list` and the goal reached
    // as the current goal.
    virtual bool FindPath(TileList& list, int budget, bool timeSliced);
    // A sliced search goes on where the last call stopped.
    bool ContinueFindingPath(TileList& list, bool timeSliced);
    // Drops a running search's structures.
    void CleanupRoutingStructures();

    // Goal list.
    void BuildGoalList();
    int CountGoals() const { return static_cast<int>(mGoals.size()); }
    // Null outside the list.
    const RouteGoal* GetNthGoal(int n) const;
    void AddGoal(const RouteGoal& goal);
    void ResetGoals();
    void SetCurrentGoal(int n) { mCurrentGoal = n; }
    bool HasCurrentGoal() const { return mCurrentGoal != -1; }
    // Null without a current goal.
    const RouteGoal* GetCurrentGoal() const { return GetNthGoal(mCurrentGoal); }
    int GetCurrentGoalIndex() const { return mCurrentGoal; }
    // The goal reached no longer counts in a search.
    void ClearCurrentGoal();
    int GetMaxGoalPriority() const { return mMaxGoalPriority; }
    int GetMaxGoals() const { return mMaxGoals; }
    bool IsPersonSittingOnChairGoal(cXObject* person) const;

    // Destination and start.
    FTilePt GetDestLocation() const;
    FTilePt GetStartLocation() const;
    unsigned char GetDestinationRoom() const;
    const FTilePt& GetStartPt() const { return mStartPt; }
    void SetStartPt(const FTilePt& point) { mStartPt = point; }
    int GetExitDirFlag() const { return mExitDirFlag; }
    void SetExitDirFlag(int flag) { mExitDirFlag = flag; }
    // The starting point and, for a seated owner, the chair exit it uses.
    void ChooseStartingPoint();

    // Judging single tiles; direction -1 means none.
    int EvalTileForGoal(FTilePt& point, int direction);
    // True when the object never blocks this route.
    bool ShouldIgnore(cXObject* object);

    // What the route was made for.
    cXObject* GetOwner() const { return mOwner; }
    cXObject* GetTargetObject() const { return mTargetObject; }
    const RoutingSlot& GetSlot() const { return mSlot; }
    RoutingSlot& GetMutableSlot() { return mSlot; }
    const FTilePt& GetDestPt() const { return mDestPt; }

    // State the person's routing keeps on the route.
    bool GetValid() const { return mValid; }
    void SetValid(bool valid) { mValid = valid; }
    short GetFootprintMask() const { return mFootprintMask; }
    int GetTrapCount() const { return mTrapCount; }
    void SetTrapCount(int count) { mTrapCount = count; }
    const FTilePt& GetLastLocation() const { return mLastLocation; }
    void SetLastLocation(const FTilePt& location) { mLastLocation = location; }
    int GetWaitStartTicks() const { return mWaitStartTicks; }
    void SetWaitStartTicks(int ticks) { mWaitStartTicks = ticks; }
    bool GetMoveSuccess() const { return mMoveSuccess; }
    void SetMoveSuccess(bool success) { mMoveSuccess = success; }
    short GetBlockingObjectID() const { return mBlockingObjectID; }
    cXPerson* GetMovingPerson() const { return mMovingPerson; }
    int GetMovingPersonValue() const { return mMovingPersonValue; }
    void SetMovingPerson(cXPerson* person, int value)
    {
        mMovingPerson = person;
        mMovingPersonValue = value;
    }
    bool GetIgnoreAllPeople() const { return mIgnoreAllPeople; }
    void SetIgnoreAllPeople(bool ignore) { mIgnoreAllPeople = ignore; }
    bool IgnoreRooms() const { return mIgnoreRooms; }
    void SetIgnoreRooms(bool ignore) { mIgnoreRooms = ignore; }
    bool IsLotRoute() const { return mIsLotRoute; }
    // The penalty rectangles the route's lot search worked over; null
    // without a search.
    const std::vector<PenaltyRect>* GetPartitionRects() const;
    bool ShallContinueFindingPath() const { return mShallContinue; }
    int GetRouteResult() const { return mRouteResult; }
    void SetRouteResult(int result) { mRouteResult = result; }
    cXPortal* GetPortal() const { return mPortal; }
    void SetPortal(cXPortal* portal) { mPortal = portal; }

protected:
    void Construct(cXObject* owner, cXObject* target, const RoutingSlot* slot, bool allowFailureTrees);
    // The ring search around the target for every slot that is not on top
    // of the object.
    void ConstructRingGoals(const FTilePt& dest, int objectFacing, int level);
    // Keeps at most mMaxGoals goals spread evenly over the list.
    void ThinGoals();

    std::vector<RouteGoal> mGoals;
    RoutingSlot mSlot;
    cXObject* mTargetObject = nullptr;
    FTilePt mDestPt{};
    cXObject* mOwner = nullptr;
    int mCurrentGoal = -1;
    int mMaxGoalPriority = -1;
    int mTrapCount = 0;
    int mWaitStartTicks = 0;
    FTilePt mLastLocation{};
    cXPortal* mPortal = nullptr;
    FTilePt mStartPt{};
    int mExitDirFlag = 0;
    bool mValid = true;
    cXPerson* mMovingPerson = nullptr;
    bool mMoveSuccess = false;
    int mRouteResult = kResultNone;
    short mBlockingObjectID = 0;
    bool mIgnoreAllPeople = false;
    int mMovingPersonValue = 0;
    short mFootprintMask = 0;
    int mMaxGoals = kDefaultMaxGoals;

    // The path search's state.
    // Holds the obstacles, goal rectangles and the running search.
    std::unique_ptr<LotPathSearch> mSearch;
    bool mIgnoreRooms = false;
    bool mIsLotRoute = true;
    bool mShallContinue = false;
};

// A route searched on the lot grid.
class LotRoute : public XRoute
{
public:
    using XRoute::XRoute;
    ~LotRoute() override;
};

// A straight leg between two points of the town's waypoint path, never
// searched on the grid.
class WorldRoute : public XRoute
{
public:
    WorldRoute(cXObject* owner, CTilePt* tile, bool allowFailureTrees);
    void ConstructGoals() override;
    ~WorldRoute() override;
    // The last goal, walked as one straight segment from the owner.
    bool FindPath(TileList& list, int budget, bool timeSliced) override;
};

// A lot route or a town leg to the centre of a tile, from the main heap.
std::shared_ptr<XRoute> CreateRoute(bool onLot, cXObject* owner, CTilePt& tile, bool allowFailureTrees);

using XRouteList = std::vector<std::shared_ptr<XRoute>>;

// The narrow interface through which the routing manager asks for legs, so
// that its own tests can see which legs it asks for. The default makes the
// routes above.
class RouteLegs
{
public:
    virtual ~RouteLegs();
    // A lot leg to one of the target's routing slots.
    virtual std::shared_ptr<XRoute> LotRoute(cXObject* router, cXObject* target, const RoutingSlot& slot,
                                             bool allowFailureTrees);
    // A lot leg to a tile.
    virtual std::shared_ptr<XRoute> LotRoute(cXObject* router, const CTilePt& tile, bool allowFailureTrees);
    // A lot leg when onLot, else a town leg, to a tile.
    virtual std::shared_ptr<XRoute> CreateRoute(bool onLot, cXObject* router, const CTilePt& tile,
                                                bool allowFailureTrees);
    // The first goal, in tiles, of a lot leg to the target's slot; false when
    // the leg has no goal.
    virtual bool FirstGoal(cXObject* router, cXObject* target, const RoutingSlot& slot, bool allowFailureTrees,
                           EVec2& goal);
};

RouteLegs& GetRouteLegs();
// Null restores the default.
void SetRouteLegs(RouteLegs* legs);

// Turns the owner to the facing it would have at a goal in direction
// `direction` from an object facing `objectFacing`.
void SetDirectionForGoalSearch(cXObject* owner, short objectFacing, short direction, RoutingSlot* slot);
// Moves (x, y) n sixteenths along compass direction (direction & 7).
void OffsetCoordsInDirection(int direction, int& x, int& y, int n);
// The slot-frame offset (x, y), in sixteenths, turned to `direction` and
// added to the origin.
void TransformToWorldCoords(const FTilePt* origin, float x, float y, int direction, FTilePt* out);
