/*
 * Works out where an object may go to use a target, and makes the route objects that hold those
 * goals. Construct resets a route's state, then BuildGoalList picks the starting point and has
 * ConstructGoals try places around or on the target. Each place goes through EvalTileForGoal,
 * whose verdicts either allow a goal or are collected in RouteBlockers, which names the reason
 * when no goal is left. World routes skip the path search and join start and destination directly.
 * RouteLegs is the replaceable factory through which routes are made.
 */
#include "simulation/world/lotpath/XRoute.h"

#include "foundation/math/EMath.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace
{

// Wraps any direction into 0 to 7, negative ones too: -1 gives 7 and 11 gives 3.
int Compass(int direction)
{
    return ((direction % 8) + 8) % 8;
}

unsigned int ChairDirections(const cXObject* chair)
{
    // The field is a mask with one bit for each of the chair's own eight directions; the unsigned
    // cast keeps the sign from spreading into the higher bits.
    return static_cast<unsigned short>(chair->GetDefField(ObjDefinition::kChairDirectionsOffset));
}

unsigned char RoomOf(const cXObject* object)
{
    return static_cast<unsigned char>(object->GetData(kFieldRoom) & 0xFF);
}

template <class Route, class... Args>
std::shared_ptr<XRoute> MakeOnMainHeap(Args&&... args)
{
    // The route is built in the main heap, so the pointer needs a deleter that destroys it and
    // frees it in that same heap; a plain delete would not match. The deleter holds an XRoute
    // pointer, so it relies on a virtual destructor to reach the derived class.
    Route* route = new (MainHeap()) Route(std::forward<Args>(args)...);
    return std::shared_ptr<XRoute>(route, [](XRoute* r) {
        r->~XRoute();
        MainHeap()->Free(r);
    });
}

} // namespace

// Flags only accumulate over the places tried, so the order of the places does not affect the
// result. A free tile sets nothing.
void RouteBlockers::ProcessTile(int verdict)
{
    switch (verdict)
    {
    case XRoute::kTileUnusable:
        unusableTile = true;
        break;
    case XRoute::kTileObjectInWay:
        objectInWay = true;
        break;
    case XRoute::kTileOtherRoom:
    case XRoute::kTileWallInWay:
        roomOrWallInWay = true;
        break;
    case XRoute::kTilePersonInWay:
        personInWay = true;
        break;
    default:
        break;
    }
}

// Several flags may be set at once, and the order of these tests decides which is reported: a
// search that met both a person and a wall reports the person. The missing seat comes last, when
// nothing else explains the failure.
int RouteBlockers::ComputeRouteResult() const
{
    if (seatOccupied)
        return XRoute::kResultSeatTaken;
    if (personInWay)
        return XRoute::kResultPersonInWay;
    if (objectInWay)
        return XRoute::kResultObjectInWay;
    if (roomOrWallInWay)
        return XRoute::kResultRoomOrWallInWay;
    if (seatOnly)
        return XRoute::kResultNoSeat;
    return XRoute::kResultNone;
}

XRoute::XRoute(cXObject* owner, cXObject* target, const RoutingSlot* slot)
{
    Construct(owner, target, slot, slot ? slot->GetAllowFailureTrees() : false);
}

XRoute::XRoute(cXObject* owner, cXObject* target, const RoutingSlot* slot, bool allowFailureTrees)
{
    Construct(owner, target, slot, allowFailureTrees);
}

XRoute::XRoute(cXObject* owner, CTilePt* tile, bool allowFailureTrees)
{
    // Set before Construct, which leaves mDestPt alone. With no target object, GetDestLocation
    // falls back to this point.
    if (tile)
        mDestPt = tile->ToFTilePt();
    Construct(owner, nullptr, nullptr, allowFailureTrees);
}

XRoute::~XRoute() = default;

void XRoute::Construct(cXObject* owner, cXObject* target, const RoutingSlot* slot, bool allowFailureTrees)
{
    mOwner = owner;
    mTargetObject = target;
    if (slot)
    {
        // The slot is copied, so setting the failure flag does not change the caller's slot.
        mSlot = *slot;
        mSlot.SetAllowFailureTrees(allowFailureTrees);
    }
    else
        mSlot = RoutingSlot::GetSlotAnyDirection();
    mCurrentGoal = -1;
    mMaxGoalPriority = -1;
    mTrapCount = 0;
    mWaitStartTicks = 0;
    mRouteResult = kResultNone;
    mBlockingObjectID = 0;
    mFootprintMask = 0;
    mPortal = nullptr;
    mMovingPerson = nullptr;
    mLastLocation = owner ? owner->GetLocation() : FTilePt{};
    mValid = true;
    mIsLotRoute = true;
    mMoveSuccess = false;
    mIgnoreAllPeople = false;
    mIgnoreRooms = false;
    mShallContinue = false;
    mMaxGoals = kDefaultMaxGoals;
    if (owner && owner->IsPerson())
    {
        // Kept here and lent to the owner only while the goals are built.
        mFootprintMask = owner->GetPersonData(kPersonDataFootprint);
        owner->ClearIgnoringObject();
    }
}

// The pointer leads into the goal list, so it is good only until goals are added, thinned or
// reset.
const RouteGoal* XRoute::GetNthGoal(int n) const
{
    if (n < 0 || n >= CountGoals())
        return nullptr;
    return &mGoals[static_cast<std::size_t>(n)];
}

void XRoute::AddGoal(const RouteGoal& goal)
{
    mGoals.push_back(goal);
    if (goal.priority > mMaxGoalPriority)
        mMaxGoalPriority = goal.priority;
}

void XRoute::ResetGoals()
{
    mGoals.clear();
    mCurrentGoal = -1;
    mMaxGoalPriority = -1;
}

void XRoute::ClearCurrentGoal()
{
    if (mCurrentGoal == -1)
        return;
    // The goal is spent by zeroing its priority, not by erasing it, so the indexes of the other
    // goals stay the same.
    if (mCurrentGoal >= 0 && mCurrentGoal < CountGoals())
        mGoals[static_cast<std::size_t>(mCurrentGoal)].priority = 0;
    mCurrentGoal = -1;
    mMaxGoalPriority = -1;
}

bool XRoute::IsPersonSittingOnChairGoal(cXObject* person) const
{
    if (!person || !mTargetObject)
        return false;
    cXObject* container = person->GetContainer();
    for (const RouteGoal& goal : mGoals)
    {
        if (goal.seatObjectID == 0)
            continue;
        // Goals keep the seat's ID, not a pointer, so a seat that no longer exists is simply
        // passed over. A person in no container never matches, because the seat must not be null.
        cXObject* seat = cXObject::GetObjectFromID(goal.seatObjectID);
        if (seat && seat->IsChair() && seat == container)
            return true;
    }
    return false;
}

const std::vector<PenaltyRect>* XRoute::GetPartitionRects() const
{
    return mSearch ? &mSearch->GetPenaltyRects() : nullptr;
}

FTilePt XRoute::GetDestLocation() const
{
    // Read afresh from the target on each call, so a target that moves is followed.
    return mTargetObject ? mTargetObject->GetLocation() : mDestPt;
}

FTilePt XRoute::GetStartLocation() const
{
    return mOwner ? mOwner->GetLocation() : mStartPt;
}

unsigned char XRoute::GetDestinationRoom() const
{
    if (mTargetObject)
        return RoomOf(mTargetObject);
    const cFixedWorld* world = GetFixedWorld();
    return world ? world->GetRoom(CTilePt(mDestPt, 1)) : 0;
}

void XRoute::BuildGoalList()
{
    // Must come before the goals, which earn extra priority when they lie on the starting point.
    ChooseStartingPoint();
    if (!mOwner)
        return;
    const bool person = mOwner->IsPerson();
    if (person)
    {
        const cFixedWorld* world = GetFixedWorld();
        const Room* room = world ? world->GetRoomFromPosition(mOwner->GetLocation(), RoomOf(mOwner)) : nullptr;
        if (room && room->GetArea() > kLargeRoomArea)
            mMaxGoals = kLargeRoomMaxGoals;
    }
    // The placement test of each tile uses the owner's facing and footprint
    // as they would be at the goal, so both are lent out and given back.
    const short facing = mOwner->GetData(kFieldDirection);
    if (person)
        mOwner->SetPersonData(kPersonDataGoalFootprint, mFootprintMask);
    ConstructGoals();
    if (person)
        mOwner->SetPersonData(kPersonDataGoalFootprint, 0);
    mOwner->SetData(kFieldDirection, facing);
}

// For an owner sitting in a chair, the start becomes the neighbouring place nearest the
// destination among those the chair lets out to. If none will do, the start stays at the owner's
// location and the exit flag stays 0.
void XRoute::ChooseStartingPoint()
{
    if (!mOwner)
        return;
    mStartPt = mOwner->GetLocation();
    mExitDirFlag = 0;
    cXObject* chair = mOwner->GetContainer();
    if (!chair || !chair->IsChair() || !chair->GetSelector())
        return;
    const unsigned int exits = ChairDirections(chair);
    const FTilePt dest = GetDestLocation();
    const FTilePt seat = mOwner->GetLocation();
    bool found = false;
    int best = 0;
    for (int i = 0; i < 8; ++i)
    {
        if (!(exits & (1u << i)))
            continue;
        // The mask is relative to the chair: bit 3 of a chair facing 6 leads out in direction 9,
        // which wraps to 1.
        const int direction = Compass(i + chair->GetDirection());
        FTilePt p = seat;
        p += FTilePt(direction);
        const int verdict = EvalTileForGoal(p, direction);
        // A person standing there does not rule the exit out; an object, a wall or another room
        // does.
        if (verdict != kTilePersonInWay && verdict != kTileFree)
            continue;
        const int distance = p.SquareDist(dest);
        if (!found || distance < best)
        {
            found = true;
            best = distance;
            mStartPt = p;
            mExitDirFlag = 1 << i;
        }
    }
}

void XRoute::ConstructGoals()
{
    ResetGoals();
    cXObject* target = mTargetObject;
    // An absolute slot counts its directions from 0, whichever way the target is turned.
    const int objectFacing = target && !mSlot.Absolute() ? target->GetData(kFieldDirection) : 0;
    FTilePt dest = GetDestLocation();
    if (mSlot.GetUseAverageObjectLocation() && target)
        dest = target->GetAverageLocation();
    const int level = target ? target->GetLevel() : 1;

    if (!mSlot.IsOnTopOfObject())
    {
        ConstructRingGoals(dest, objectFacing, level);
        return;
    }

    FTilePt p;
    TransformToWorldCoords(&dest, mSlot.GetXOffset(), mSlot.GetYOffset(), objectFacing, &p);
    // Stays at -1 while the offset point lies in the destination's own tile, which makes
    // EvalTileForGoal leave out the wall test.
    int direction = -1;
    if (!(p == dest) && (p.X().Integer() != dest.X().Integer() || p.Y().Integer() != dest.Y().Integer()))
        direction = dest.GetApproximateDirection(p);
    SetDirectionForGoalSearch(mOwner, static_cast<short>(objectFacing), 0, &mSlot);
    RouteBlockers blockers(false);
    const int verdict = EvalTileForGoal(p, direction);
    blockers.ProcessTile(verdict);
    if (verdict == kTileFree)
    {
        const short portal = target && target->IsPortal() ? target->GetID() : 0;
        AddGoal(RouteGoal(p, kOnTopPriority, 0, portal, 0));
    }
    else
        mRouteResult = blockers.ComputeRouteResult();
}

// Tries places in widening rows in each allowed direction around the target, standing or on seats
// next to them, and scores those that are free. Offsets are in the slot's frame, where negative y
// leads away from the target; TransformToWorldCoords turns them to the direction tried.
void XRoute::ConstructRingGoals(const FTilePt& dest, int objectFacing, int level)
{
    const int minDistance = mSlot.GetMinDistance();
    const int maxDistance = mSlot.GetMaxDistance();
    const int optimal = mSlot.GetOptimalDistance();
    // Distances that make no sense end the search with no goals and leave mRouteResult as it was.
    if (minDistance < 0 || minDistance > kMaxSlotDistance || maxDistance < 1 || maxDistance > kMaxSlotDistance ||
        minDistance > maxDistance || optimal < minDistance || optimal > maxDistance)
        return;
    const int seatScore = mSlot.GetMultiplier(RoutingSlot::kVerticalMiddle) * 10;
    const int standScore =
        10 * std::max(mSlot.GetMultiplier(RoutingSlot::kVerticalLow), mSlot.GetMultiplier(RoutingSlot::kVerticalHigh));
    // Seats are looked for one step of 16 from the standing place, and the shifts by 4 below turn
    // offsets into rows of that size, so seats force this step.
    int resolution = seatScore != 0 ? 16 : mSlot.GetResolution();
    // The step comes from the object's data: a step of nothing would never
    // leave the object.
    if (resolution <= 0)
        return;
    const float weight = mSlot.rate;

    unsigned int wallMask = 0;
    if (!mSlot.GetIgnoreRooms() && mTargetObject)
        wallMask = cXObject::GetWallBlockFlagsAtTile(mTargetObject->GetCTilePt(), objectFacing) & 0xFF;
    // Marks each walled direction and its two neighbours: a wall at 0 gives bits 7, 0 and 1.
    // Places in these directions miss the bonus of 25 below.
    unsigned int nearWallMask = 0;
    for (int d = 0; d < 8; ++d)
        if (wallMask & (1u << d))
            nearWallMask |= (1u << d) | (1u << Compass(d + 1)) | (1u << Compass(d - 1));

    const float step = static_cast<float>(resolution);
    // Rows are negative and the division drops the fraction: distances 16 to 40 with a step of 16
    // give rows -1 to -2.
    int firstRing = static_cast<int>(-static_cast<float>(minDistance) / step);
    int lastRing = static_cast<int>(-static_cast<float>(maxDistance) / step);
    if (seatScore > 0)
    {
        // A seat lies up to one step from the place beside it, so the rows start one nearer, but
        // never on the target itself, and end one farther.
        firstRing = std::min(firstRing + 1, -1);
        lastRing -= 1;
    }

    RouteBlockers blockers(seatScore > 0 && standScore == 0);
    const cFixedWorld* world = GetFixedWorld();
    const bool randomScoring = mSlot.HasRandomScoring();
    const float slotX = mSlot.GetXOffset();
    const float slotY = mSlot.GetYOffset();

    for (int d = 0; d < 8; ++d)
    {
        if (!mSlot.IsDirectionAllowed(d))
            continue;
        // A wall on this side of the target's own tile shuts out the whole direction.
        if (wallMask & (1u << d))
        {
            blockers.roomOrWallInWay = true;
            continue;
        }
        const int direction = Compass(objectFacing + d);
        const int opposite = Compass(direction + 4);
        const bool nearWall = (nearWallMask & (1u << d)) != 0;
        SetDirectionForGoalSearch(mOwner, static_cast<short>(objectFacing), static_cast<short>(direction), &mSlot);
        bool wallHit = false;
        // After a wall the current row is finished, but the rows behind it are not tried.
        for (int j = firstRing; j >= lastRing && !wallHit; --j)
        {
            // Each row is as wide as it is far: row -1 tries 3 places and row -2 tries 5.
            for (int i = j; i <= -j; ++i)
            {
                const float offsetX = static_cast<float>(i * resolution) + slotX;
                const float offsetY = static_cast<float>(j * resolution) + slotY;
                FTilePt p;
                TransformToWorldCoords(&dest, offsetX, offsetY, direction, &p);
                // Standing first when standing scores at least as well as a
                // seat, after the seats otherwise.
                for (int k = -1; k <= 8; ++k)
                {
                    int x = static_cast<int>(offsetX);
                    int y = static_cast<int>(offsetY);
                    int bonus = 0;
                    short seat = 0;
                    int facing = 0;
                    if (k == -1 || k == 8)
                    {
                        // Only one of the two standing turns gets a score. With 50 for standing
                        // and 30 for a seat it is the one at -1, before the seats; with the scores
                        // swapped it is the one at 8.
                        if ((standScore >= seatScore && k == -1) || (standScore < seatScore && k == 8))
                            bonus = standScore;
                        facing = 1 << d;
                    }
                    else
                    {
                        if (seatScore == 0)
                            continue;
                        OffsetCoordsInDirection(k, x, y, 16);
                        const int lateral = x >> 4;
                        const int row = y >> 4;
                        // Without a slot offset this keeps the seat inside the wedge at its own
                        // row. From row -2, a seat in row -1 counts at laterals -1 to 1, and one
                        // in row -2 at laterals -2 to 2.
                        const bool counts = (row == j && lateral >= j && lateral <= -j) || row < j ||
                                            (row > j && lateral > j && lateral < -j);
                        if (!counts)
                            continue;
                        FTilePt seatPoint;
                        TransformToWorldCoords(&dest, static_cast<float>(x), static_cast<float>(y), direction,
                                               &seatPoint);
                        if (!world || world->OutOfBounds(seatPoint))
                            continue;
                        cXObject* chair = cXObject::GetObstacleAtLocation(seatPoint, level, false);
                        // The chair must face the target, so it is turned by 4 from the direction
                        // tried. The standing place lies at k + 4 from the seat, and seen from the
                        // turned chair that is k again, which is why bit k is the side to enter
                        // by.
                        if (!chair || !chair->IsChair() || chair->GetDirection() != opposite ||
                            !(ChairDirections(chair) & (1u << k)))
                            continue;
                        facing = 1 << k;
                        cXObject* occupant = chair->GetContainedObject(0);
                        // The owner's own seat counts as free. One taken by somebody else scores
                        // nothing, but is remembered as the reason.
                        if (!occupant || occupant == mOwner)
                        {
                            bonus = seatScore;
                            seat = chair->GetID();
                        }
                        else
                        {
                            blockers.seatOccupied = true;
                            mBlockingObjectID = occupant->GetID();
                        }
                    }
                    if (bonus == 0)
                        continue;

                    // For a seat, x and y are now the seat's offset, so the distance limits and
                    // the score apply to the seat and not to the place beside it.
                    const int squared = x * x + y * y;
                    if (squared < minDistance * minDistance || squared > maxDistance * maxDistance)
                        continue;
                    const int distance = static_cast<int>(fastsqrtf(static_cast<float>(squared)));
                    // At distance 30 with an optimum of 24, a rate of 0.5 and a bonus of 10 this
                    // gives 100 - 3 + 10 = 107, and 132 away from walls.
                    int priority =
                        100 - static_cast<int>(static_cast<float>(std::abs(distance - optimal)) * weight) + bonus;
                    if (randomScoring)
                        priority += static_cast<int>(SRand(20)) - 10;
                    if (!nearWall)
                        priority += 25;
                    FTilePt standing;
                    TransformToWorldCoords(&dest, static_cast<float>(x), static_cast<float>(y), direction, &standing);
                    if (standing == mStartPt)
                        priority += 20;

                    // The place tested is the standing one even when the goal is a seat, since it
                    // has to be reached first.
                    const int verdict = EvalTileForGoal(p, direction);
                    blockers.ProcessTile(verdict);
                    if (verdict == kTileWallInWay)
                        wallHit = true;
                    if (verdict != kTileFree)
                        continue;
                    if (randomScoring)
                    {
                        cXObject* door = cXObject::GetObstacleAtLocation(standing, level, true);
                        if (door && door->IsDoor())
                            continue;
                    }
                    AddGoal(RouteGoal(p, priority, seat, 0, static_cast<short>(facing)));
                    // The first goal accepted for a place ends its turns, so in each direction a
                    // place gives one goal at most.
                    break;
                }
            }
        }
    }

    // The result is set only when no goal is left; otherwise the blockers met on the way do not
    // matter.
    ThinGoals();
    if (mGoals.empty())
        mRouteResult = blockers.ComputeRouteResult();
}

void XRoute::ThinGoals()
{
    const int count = CountGoals();
    if (count <= mMaxGoals)
        return;
    const std::vector<RouteGoal> all = mGoals;
    mGoals.clear();
    // Keeps goals at even steps in their old order, plus the last one and those with a portal.
    // With 100 goals and a limit of 11 the step is 10, so 0, 10, 20 up to 90 and then 99 stay, 11
    // in all.
    const float step = static_cast<float>(count) / static_cast<float>(mMaxGoals - 1);
    float threshold = 0.0f;
    for (int n = 0; n < count; ++n)
    {
        const RouteGoal& goal = all[static_cast<std::size_t>(n)];
        if (static_cast<float>(n) >= threshold || goal.portalObjectID > 0 || n == count - 1)
        {
            mGoals.push_back(goal);
            threshold += step;
        }
    }
}

// Judges one place for the owner, from the cheaper room and wall tests to the full placement test.
// The owner's facing must already be set for this goal. A conflicting object is noted in
// mBlockingObjectID as a side effect.
int XRoute::EvalTileForGoal(FTilePt& point, int direction)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || !mOwner || world->OutOfBounds(point))
        return kTileUnusable;
    const int level = mOwner->GetLevel();
    if (!mSlot.GetIgnoreRooms())
    {
        const CTilePt tile(point, level);
        if (world->GetRoom(tile) != RoomOf(mOwner))
            return kTileOtherRoom;
        if (direction != -1)
        {
            // Looks back towards where the direction came from. Bit 0 is straight back; on a
            // diagonal the two neighbours, bits 1 and 7, block as well. For direction 1 that means
            // 5, and also 4 and 6.
            const unsigned int flags = cXObject::GetWallBlockFlagsAtTile(tile, (direction + 4) & 7);
            if (flags & 0x01)
                return kTileWallInWay;
            if ((direction & 1) && (flags & 0x82))
                return kTileWallInWay;
        }
    }
    // The placement test reports through globals, so an old conflict must not be left to be taken
    // for this one.
    cXObject::gPlacementConflict = nullptr;
    if (mOwner->CanPlace(point, level, nullptr, 0))
        return kTileFree;
    switch (cXObject::gPlacementError)
    {
    case 7:
        return kTileWallInWay;
    case 11:
    {
        cXObject* conflict = cXObject::gPlacementConflict;
        // With this error and no conflicting object to name, the place counts as free.
        if (!conflict)
            return kTileFree;
        mBlockingObjectID = conflict->GetID();
        return conflict->GetType() == cXObject::kTypePerson ? kTilePersonInWay : kTileObjectInWay;
    }
    default:
        return kTileUnusable;
    }
}

// Decides whether an object may be left out as an obstacle. Objects other than people are asked
// through their own tree, with the owner's ID, and only after the simpler tests have failed to
// settle it.
bool XRoute::ShouldIgnore(cXObject* object)
{
    if (!object)
        return true;
    if (object->CanIntersectPeople() && object->GetData(kFieldRouteObstacle) == 0)
        return true;
    if (object->IsContained())
        return true;
    if (object->GetType() != cXObject::kTypePerson)
        return object->RunTree(kEntryLetsPass, mOwner ? mOwner->GetID() : 0, nullptr) != 0;
    if (mIgnoreAllPeople)
        return true;
    // People on another floor are out of reach.
    return mOwner && mOwner->CalcShortDistance(object) > TileDataSet::GetWallHeight();
}

LotRoute::~LotRoute() = default;

WorldRoute::WorldRoute(cXObject* owner, CTilePt* tile, bool allowFailureTrees) : XRoute(owner, tile, allowFailureTrees)
{
    // Set after the base constructor, because Construct has just put in the values for a lot
    // route.
    mIgnoreRooms = true;
    mIsLotRoute = false;
}

WorldRoute::~WorldRoute() = default;

void WorldRoute::ConstructGoals()
{
    XRoute::ConstructGoals();
}

bool WorldRoute::FindPath(TileList& list, int, bool)
{
    if (mGoals.empty())
        return false;
    // No search takes place: the path is just the two end points, with the last goal taken as the
    // current one. Without goals the caller's list is left untouched.
    mCurrentGoal = CountGoals() - 1;
    list.clear();
    list.push_back(GetStartLocation());
    list.push_back(GetDestLocation());
    return true;
}

std::shared_ptr<XRoute> CreateRoute(bool onLot, cXObject* owner, CTilePt& tile, bool allowFailureTrees)
{
    // The route reads the tile while it is being built and does not keep the pointer.
    if (onLot)
        return MakeOnMainHeap<LotRoute>(owner, &tile, allowFailureTrees);
    return MakeOnMainHeap<WorldRoute>(owner, &tile, allowFailureTrees);
}

namespace
{
RouteLegs gDefaultLegs;
// Borrowed, not owned: installed legs must outlive their use. Null means the default legs.
RouteLegs* gInstalledLegs = nullptr;
} // namespace

RouteLegs::~RouteLegs() = default;

std::shared_ptr<XRoute> RouteLegs::LotRoute(cXObject* router, cXObject* target, const RoutingSlot& slot,
                                            bool allowFailureTrees)
{
    // The word class is needed because the member function of the same name hides the type here.
    return MakeOnMainHeap<class LotRoute>(router, target, &slot, allowFailureTrees);
}

std::shared_ptr<XRoute> RouteLegs::LotRoute(cXObject* router, const CTilePt& tile, bool allowFailureTrees)
{
    // A copy, because the route's constructor takes a pointer to a tile that is not const.
    CTilePt dest = tile;
    return MakeOnMainHeap<class LotRoute>(router, &dest, allowFailureTrees);
}

std::shared_ptr<XRoute> RouteLegs::CreateRoute(bool onLot, cXObject* router, const CTilePt& tile,
                                               bool allowFailureTrees)
{
    CTilePt dest = tile;
    // The leading colons choose the free function; without them the name would find this member.
    return ::CreateRoute(onLot, router, dest, allowFailureTrees);
}

bool RouteLegs::FirstGoal(cXObject* router, cXObject* target, const RoutingSlot& slot, bool allowFailureTrees,
                          EVec2& goal)
{
    // A throwaway route, built only for its goals. The first goal is the first in list order, not
    // the one with the highest priority. The output is left alone when there is none.
    class LotRoute route(router, target, &slot, allowFailureTrees);
    route.BuildGoalList();
    const RouteGoal* first = route.GetNthGoal(0);
    if (!first)
        return false;
    goal = EVec2(first->point.X().ToFloat(), first->point.Y().ToFloat());
    return true;
}

RouteLegs& GetRouteLegs()
{
    return gInstalledLegs ? *gInstalledLegs : gDefaultLegs;
}

void SetRouteLegs(RouteLegs* legs)
{
    gInstalledLegs = legs;
}

// Turns the owner to the facing it would have at the goal, for the placement test that follows.
// The first matching rule wins. On top of an object facing 6 it becomes 10, wrapped to 2. If any
// facing will do, the owner keeps the one it has.
void SetDirectionForGoalSearch(cXObject* owner, short objectFacing, short direction, RoutingSlot* slot)
{
    if (!owner || !slot)
        return;
    int facing = 0;
    if (slot->IsOnTopOfObject())
        facing = objectFacing + 4;
    else if (slot->IsFacingAwayFromObject())
        facing = direction;
    else if (slot->IsFacingTowardsObject())
        facing = direction + 4;
    else if (slot->IsAnyFacingAllowed())
        return;
    else
        facing = objectFacing + slot->GetFacingDirection();
    owner->SetData(kFieldDirection, static_cast<short>(Compass(facing)));
}

void OffsetCoordsInDirection(int direction, int& x, int& y, int n)
{
    // Direction 0 leads towards negative y and each next one is an eighth of a turn further:
    // direction 3 with n 16 takes (0,0) to (16,16).
    static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const int* s = kSteps[direction & 7];
    x += s[0] * n;
    y += s[1] * n;
}

// Turns an offset by the direction and adds it to the origin. Quarter turns only swap and negate,
// so (0,-16) in direction 2 becomes (16,0), the same way as a step in OffsetCoordsInDirection.
void TransformToWorldCoords(const FTilePt* origin, float x, float y, int direction, FTilePt* out)
{
    float tx = x;
    float ty = y;
    switch (direction)
    {
    case 0:
        break;
    case 2:
        tx = -y;
        ty = std::trunc(x);
        break;
    case 4:
        tx = -x;
        ty = -y;
        break;
    case 6:
        tx = y;
        ty = -std::trunc(x);
        break;
    default:
    {
        // Diagonals cannot be had by swapping axes, so they go through a world rotation and are
        // rounded back to tile coordinates.
        const EVec3 turned = IsoFracsToWorld(x, y, 0.0f) * ObjectRotationTf(direction);
        const FTilePt rounded = WorldToIso(turned);
        tx = static_cast<float>(rounded.x);
        ty = static_cast<float>(rounded.y);
        break;
    }
    }
    out->x = static_cast<int>(static_cast<float>(origin->x) + tx);
    out->y = static_cast<int>(static_cast<float>(origin->y) + ty);
}
