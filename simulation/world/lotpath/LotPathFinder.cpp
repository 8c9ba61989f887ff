/*
 * Finds a walker's path by turning objects, walls and unusable tiles into penalty rectangles and
 * stepping a Path among them. FindPath checks lots and rooms and gathers the object rectangles,
 * StartSearch sets up the parameters, and ContinueFindingPath steps until the path completes, the
 * node budget is spent or the time slice ends. The answer is false both on failure and when a
 * slice ends, and mShallContinue tells the two apart. Searches share spare Path objects and
 * usually one collision grid, whose fill serial shows when another search has refilled it.
 * BuildRoomPartition makes the rectangles of a room's walls and unusable tiles.
 */
#include "simulation/world/lotpath/LotPathFinder.h"

#include "engine/core/EClock.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/rooms/cXPortal.h"

#include <algorithm>

namespace
{

// Also given to an impassable object that the owner already overlaps. CollapsePass leaves
// rectangles with this penalty unmerged.
constexpr int kPenaltyPortal = 10000;
constexpr int kPenaltyOverlappedPerson = 1000;
// Charged in a band of 6 sixteenths around walls and on both sides of door-like walls.
constexpr int kPenaltyWallNear = 50;
constexpr int kPenaltyPassableObject = 10;
constexpr int kOpenGroundPenalty = 3;
constexpr int kFreeRectCap = 128;
constexpr int kFieldPassable = 10;
constexpr int kFieldPlainOwner = 17;
// Room layer value that TILEROUTABLE accepts for whichever room is asked about.
constexpr int kDiagonalTile = 251;

LotPathSearch::Clock gClock = nullptr;

// A path reserves a few hundred kilobytes for its rectangles, nodes and
// successors, and a trapped person's route starts several searches a tick:
// a path finished with waits here for the next search (which starts it
// afresh) rather than being freed and its storage faulted in again. The
// searches run on the simulation's thread, as the shared grid does; the
// spares outlive every search, one ended at exit included.
std::vector<std::unique_ptr<Path>>& SparePaths()
{
    static auto* spares = new std::vector<std::unique_ptr<Path>>;
    return *spares;
}

std::unique_ptr<Path> TakePath()
{
    std::vector<std::unique_ptr<Path>>& spares = SparePaths();
    if (spares.empty())
        return std::make_unique<Path>();
    // The path still holds what its last search left in it, so InitPath must run before it is
    // stepped or read.
    std::unique_ptr<Path> path = std::move(spares.back());
    spares.pop_back();
    return path;
}

void GiveBack(std::unique_ptr<Path>& path)
{
    // The move leaves the caller's pointer null, which ContinueFindingPath reads as no search in
    // progress.
    if (path)
        SparePaths().push_back(std::move(path));
}
// Bumped by every filling of the persons' shared grid, so a search can tell
// whether the grid still holds its own rectangles.
uint64_t gGridFillSerial = 0;

float Now()
{
    return gClock ? gClock() : QTimer::RealTime();
}

PenaltyRect TileRect(int x0, int y0, int x1, int y1, int penalty)
{
    // Tiles to sixteenths: x from 2 to 3 becomes 32 to 48.
    return PenaltyRect(x0 * 16, y0 * 16, x1 * 16, y1 * 16, penalty);
}

EVec2 TilePosition(const FTilePt& p)
{
    return EVec2{static_cast<float>(p.x) / 16.0f, static_cast<float>(p.y) / 16.0f};
}

unsigned char RoomOf(const cXObject* object)
{
    return static_cast<unsigned char>(object->GetData(kFieldRoom) & 0xFF);
}

bool SameYSpan(const PenaltyRect& a, const PenaltyRect& b)
{
    return RectY0(a) == RectY0(b) && RectY1(a) == RectY1(b);
}

bool SameXSpan(const PenaltyRect& a, const PenaltyRect& b)
{
    return RectX0(a) == RectX0(b) && RectX1(a) == RectX1(b);
}

// a grows into the union of a and b when that union is a rectangle: one
// holds the other, or they share a span on one axis and touch or overlap on
// the other.
bool MergeInto(PenaltyRect& a, const PenaltyRect& b, bool alongX)
{
    // Rectangles of different cost stay apart, since the union can carry only one penalty.
    if (a.penalty != b.penalty)
        return false;
    if (IsRectInside(b, &a))
        return true;
    if (IsRectInside(a, &b))
    {
        a = b;
        return true;
    }
    // Touching is enough: 0 to 16 and 16 to 32 become 0 to 32, while a gap of one sixteenth
    // prevents the merge.
    if (alongX && SameYSpan(a, b) && RectX0(b) <= RectX1(a) && RectX0(a) <= RectX1(b))
    {
        RectX0(a) = std::min(RectX0(a), RectX0(b));
        RectX1(a) = std::max(RectX1(a), RectX1(b));
        return true;
    }
    if (!alongX && SameXSpan(a, b) && RectY0(b) <= RectY1(a) && RectY0(a) <= RectY1(b))
    {
        RectY0(a) = std::min(RectY0(a), RectY0(b));
        RectY1(a) = std::max(RectY1(a), RectY1(b));
        return true;
    }
    return false;
}

void CollapsePass(std::vector<PenaltyRect>& list, bool alongX)
{
    size_t n = list.size();
    // Written as k + 1 < n because n is unsigned: n - 1 would wrap round on an empty list.
    for (size_t k = 0; k + 1 < n; ++k)
    {
        if (list[k].penalty == kPenaltyPortal)
            continue;
        for (size_t l = k + 1; l < n;)
        {
            if (list[l].penalty != kPenaltyPortal && MergeInto(list[k], list[l], alongX))
            {
                // The last rectangle fills the hole and l stays put, so the one moved in is tested
                // as well. The order of the list is not kept.
                list[l] = list[n - 1];
                list.pop_back();
                --n;
                continue;
            }
            ++l;
        }
    }
}

} // namespace

LotRouteSearchHost::~LotRouteSearchHost() = default;

LotPathServices::~LotPathServices() = default;

CCollisionGrid* LotPathServices::GetCollisionGrid()
{
    // One grid for all searches that use these services, set up on the first call. Each search
    // overwrites its contents, which is why fills are numbered.
    static CCollisionGrid grid;
    if (!grid.IsInitialized())
        grid.Initialize(g_CollisionBucketSize, g_CollisionGridSize);
    return &grid;
}

namespace
{
LotPathServices gDefaultServices;
LotPathServices* gServices = &gDefaultServices;
} // namespace

LotPathServices& GetLotPathServices()
{
    return *gServices;
}

void SetLotPathServices(LotPathServices* services)
{
    // Null brings back the defaults. The pointer is kept without ownership, so the services must
    // outlive their use here.
    gServices = services ? services : &gDefaultServices;
}

int HalfPersonWidth()
{
    // Obstacles are grown by this much so that a person can be routed as a point. Integer division
    // drops the half of an odd width.
    return cXObject::GetPersonWidth() / 2;
}

// Turns one object into at most one rectangle. The answer is true when the start lies in the
// object's rectangle and the object is either a person or an obstacle the owner already overlaps;
// FindPath then has the route ignore that object.
bool AddObjectPenaltyRect(std::vector<PenaltyRect>& out, const FTileRect& footprint, bool isPerson, bool isPortal,
                          bool passable, unsigned int wallBlockFlags, const IPoint& start,
                          const FTileRect& ownerFootprint)
{
    const int half = HalfPersonWidth();
    const int l = footprint.left;
    const int t = footprint.top;
    const int r = footprint.right;
    const int b = footprint.bottom;
    PenaltyRect rect(l, t, r, b, passable ? kPenaltyPassableObject : PenaltyRect::kImpassable);
    if (isPortal)
    {
        // Each bit swaps the whole footprint for a strip one sixteenth wide along one side, and a
        // later bit replaces an earlier one. With bit 0x04, a footprint from 32 to 48 in x leaves
        // only 47 to 48.
        if (wallBlockFlags & 0x01)
            rect = PenaltyRect(l, t, r, t + 1, kPenaltyPortal);
        if (wallBlockFlags & 0x04)
            rect = PenaltyRect(r - 1, t, r, b, kPenaltyPortal);
        if (wallBlockFlags & 0x10)
            rect = PenaltyRect(l, b - 1, r, b, kPenaltyPortal);
        if (wallBlockFlags & 0x40)
            rect = PenaltyRect(l, t, l + 1, b, kPenaltyPortal);
        // A passable portal with none of the four bits set adds no rectangle.
        if (rect.penalty == kPenaltyPassableObject)
            return false;
    }
    if (isPerson || rect.IsImpassable())
        InflateRect(rect, half, half);
    // The usual case: the start is clear of the grown rectangle, which is kept as it is.
    if (!RectPointIn(rect, start))
    {
        out.push_back(rect);
        return false;
    }
    const IRect owner = MakeRect(ownerFootprint.left, ownerFootprint.top, ownerFootprint.right, ownerFootprint.bottom);
    if (isPerson)
    {
        // The growth is undone so that the start is not shut in by the margin alone. With a half
        // width of 4, a footprint from 32 to 48 grows to 28 to 52, and a start at 30 lies only in
        // the margin.
        InflateRect(rect, -half, -half);
        if (RectsOverlap(rect, owner))
            rect.penalty = kPenaltyOverlappedPerson;
        out.push_back(rect);
        return true;
    }
    if (rect.IsImpassable())
    {
        InflateRect(rect, -half, -half);
        // Only the margin reached the owner, so the object still blocks, but at its real size.
        if (!RectsOverlap(rect, owner))
        {
            out.push_back(rect);
            return false;
        }
        // The owner already stands in the object: crossing it becomes very dear instead of
        // impossible, so that a way out can exist.
        rect.penalty = kPenaltyPortal;
        out.push_back(rect);
        return true;
    }
    // A passable object that is not a person and holds the start adds nothing.
    return false;
}

int ComputeNodeBudget(const Room* room, int goalRects, int budget)
{
    // Without a room an area of 5 is assumed. An area of 40 with 3 goals gives 40 * 3 + 50 = 170
    // nodes, or 100 if the budget is 100. The product is taken in 64 bits so that it cannot
    // overflow before the comparison.
    const int area = room ? room->GetArea() : 5;
    const int64_t scaled = static_cast<int64_t>(area) * goalRects + 50;
    return scaled < budget ? static_cast<int>(scaled) : budget;
}

void LotPathSearch::SetClock(Clock clock)
{
    gClock = clock;
}

LotPathSearch::~LotPathSearch()
{
    CleanupRoutingStructures();
}

// Ends a search and leaves the object ready for another. The obstacle and partition lists are not
// emptied here; the next search clears them before filling them.
void LotPathSearch::CleanupRoutingStructures()
{
    mGoalIndices.clear();
    mGoalRects.clear();
    mShallContinue = false;
    mParams.reset();
    GiveBack(mPath);
}

// Any search still in progress is dropped first. The early exits below return false with
// mShallContinue unset, so there is nothing to continue after them.
bool LotPathSearch::FindPath(LotRouteSearchHost& route, std::vector<FTilePt>& points, int budget, bool timeSliced)
{
    CleanupRoutingStructures();
    bool ignoreRooms = route.IgnoreRooms();
    cXObject* owner = route.GetOwner();
    bool ghost = false;
    if (owner && owner->IsPersonObject() && owner->IsGhost())
    {
        // A ghost takes no account of rooms, and further down it gets no object rectangles either.
        ghost = true;
        ignoreRooms = true;
    }
    const bool plainOwner = owner && owner->GetData(kFieldPlainOwner) == 0;

    if (route.CountGoals() == 0)
    {
        // Only a result of 1 is replaced; any other result already set on the route stands.
        if (route.GetRouteResult() == 1)
            route.SetRouteResult(7);
        return false;
    }
    const FTilePt start = owner ? owner->GetLocation() : route.GetStartPt();
    const FTilePt dest = route.GetDestLocation();
    const LotsLayout* lots = GetTownLayout();
    // Start and goal on different lots end the search without clearing the current goal, unlike
    // the room checks below.
    if (!ignoreRooms && lots && !lots->IsOnSameLogicalLot(TilePosition(start), TilePosition(dest)))
        return false;

    const unsigned char ownerRoom = owner ? RoomOf(owner) : 0;
    if (!ignoreRooms)
    {
        cXObject* target = route.GetTargetObject();
        if (target && RoomOf(target) != ownerRoom)
        {
            route.ClearCurrentGoal();
            return false;
        }
    }
    cFixedWorld* world = GetFixedWorld();
    // The owner's room is passed along with the goal position. No room found there is a failure
    // unless rooms are ignored.
    Room* room = world ? world->GetRoomFromPosition(dest, ownerRoom) : nullptr;
    if (!ignoreRooms && !room)
    {
        route.ClearCurrentGoal();
        return false;
    }

    mPenaltyRects.clear();
    // Without an owner, or with a start off every logical lot, the search runs with no object
    // rectangles.
    if (!ghost && owner && lots && lots->GetLogicalLotPtrFromPosition(TilePosition(start)))
    {
        std::vector<cXObject*> objects;
        route.GetLotObjects(objects);
        const FTilePt from = route.GetStartPt();
        for (cXObject* object : objects)
        {
            // Only objects in the owner's own room become obstacles; the owner and whatever the
            // route ignores are passed over.
            if (!object || object == owner || RoomOf(object) != ownerRoom || route.ShouldIgnore(object))
                continue;
            const bool isPortal = object->IsPortal();
            if (AddObjectPenaltyRect(mPenaltyRects, object->GetRect(), object->IsPersonObject(), isPortal,
                                     object->GetData(kFieldPassable) != 0, isPortal ? object->GetWallBlockFlags() : 0,
                                     IPoint{from.x, from.y}, owner->GetRect()))
                route.SetIgnoringObject(object);
        }
    }
    return StartSearch(route, room, ignoreRooms, ghost, plainOwner, points, budget, timeSliced);
}

bool LotPathSearch::StartSearch(LotRouteSearchHost& route, Room* room, bool ignoreRooms, bool ghost, bool plainOwner,
                                std::vector<FTilePt>& points, int budget, bool timeSliced)
{
    mGoalIndices.clear();
    mGoalRects.clear();
    mShallContinue = false;
    GiveBack(mPath);
    mGhost = ghost;
    // Merging comes before the parameters and the grid are given the list, because it moves and
    // removes entries.
    CollapsePenaltyRects(mPenaltyRects);

    mParams = std::make_unique<RoutingParams>();
    // The parameters point to this object's own lists, so the lists and the object must stay in
    // place while the search runs.
    mParams->mObstacleRects = &mPenaltyRects;
    // The search keeps the room's partition as it was when it began: the
    // shared grid points into it for as long as the search runs, over
    // frames in which the rooms may be rebuilt.
    mRoomPartition.clear();
    if (!ignoreRooms && room)
    {
        mRoomPartition = room->GetPartition();
        mParams->mRoomPartition = &mRoomPartition;
    }
    // A missing room counts as outdoors.
    const bool outdoors = !room || room->IsOutside();
    mParams->mOpenGroundPenalty = plainOwner && outdoors ? kOpenGroundPenalty : 0;

    const int maxPriority = route.GetMaxGoalPriority();
    for (int n = 0; n < route.CountGoals(); ++n)
    {
        const int priority = route.GetGoalPriority(n);
        // Goals without a positive priority are left out, so places in mGoalRects can differ from
        // the route's goal numbers, and mGoalIndices maps them back. Priorities 5, 0 and 3 with a
        // maximum of 5 give penalties 0 and 32 and indices 0 and 2.
        if (priority <= 0)
            continue;
        const FTilePt p = route.GetGoalPoint(n);
        mGoalRects.push_back(PenaltyRect(p.x, p.y, p.x + 1, p.y + 1, (maxPriority - priority) * 16));
        mGoalIndices.push_back(n);
    }
    mParams->mGoalRects = &mGoalRects;

    // The cap on free rectangles applies when rooms are ignored, or in a room of area 100 or more
    // with an object density of at most 0.2.
    if (ignoreRooms || (room && room->GetObjectDensity() <= 0.2f && room->GetArea() >= 100))
    {
        mParams->mLimitFreeRects = true;
        mParams->mFreeRectCap = kFreeRectCap;
    }
    const FTilePt start = route.GetStartPt();
    mParams->mStart = IPoint{start.x, start.y};
    mParams->mFlag2 = false;
    mParams->mFlag1 = true;
    mParams->mSmooth = true;
    mParams->mFlag0 = false;

    mPath = TakePath();
    // Counts only the goals kept above, so it has to follow the loop.
    mNodeBudget = ComputeNodeBudget(room, static_cast<int>(mGoalRects.size()), budget);

    mCollisionGrid = route.GetCollisionGrid();
    mParams->mCollisionGrid = mCollisionGrid;
    // Needs the merged obstacles, the partition and the grid pointer, all of which are set by now.
    FillCollisionGrid();

    mPath->InitPath(mParams.get());
    return ContinueFindingPath(route, points, timeSliced);
}

void LotPathSearch::FillCollisionGrid()
{
    // Taken even without a grid, so that the comparison in ContinueFindingPath holds for this
    // search. The new number also makes other unfinished searches refill before they step again.
    mGridFill = ++gGridFillSerial;
    if (!mCollisionGrid)
        return;
    mCollisionGrid->ClearAllBuckets();
    // A ghost's grid leaves out the object rectangles. The partition goes in only when StartSearch
    // set it, that is, when rooms count.
    if (!mGhost)
        mCollisionGrid->AddRectsToBuckets(mPenaltyRects);
    if (mParams && mParams->mRoomPartition)
        mCollisionGrid->AddRectsToBuckets(*mParams->mRoomPartition);
}

bool LotPathSearch::ContinueFindingPath(LotRouteSearchHost& route, std::vector<FTilePt>& points, bool timeSliced)
{
    // Reached when a search is continued after it has ended or before one was started.
    if (!mPath || !mParams)
    {
        route.SetRouteResult(3);
        return false;
    }
    // Another search may have refilled the shared grid since this one's
    // last slice; its rectangles are not this room's.
    if (mGridFill != gGridFillSerial)
        FillCollisionGrid();

    const float began = Now();
    while (!mPath->PathComplete())
    {
        // Running over budget is not a failure in itself: whatever goal and points the path has
        // are still read below.
        if (mPath->GetStepCount() > mNodeBudget)
            break;
        if (timeSliced && Now() - began > kSliceSeconds)
        {
            // The path, parameters and lists are kept for the next call, and neither the points
            // nor the route's goal are touched yet.
            mShallContinue = true;
            return false;
        }
        mPath->AdvancePath();
    }

    // The index refers to the kept goals. It must be translated before the cleanup empties
    // mGoalIndices.
    const int reached = mPath->GetGoalIndexReached();
    if (reached < 0 || static_cast<size_t>(reached) >= mGoalIndices.size())
        route.ClearCurrentGoal();
    else
        route.SetCurrentGoal(mGoalIndices[static_cast<size_t>(reached)]);
    const size_t before = points.size();
    // Points are added after those already in the list, and success means that at least one was
    // added. Copying comes before the cleanup, which gives the path away.
    for (const IPoint& p : mPath->GetPoints())
        points.push_back(FTilePt{p.x, p.y});
    const bool found = points.size() > before;
    CleanupRoutingStructures();
    if (found)
        return true;
    route.SetRouteResult(3);
    return false;
}

// ---------------------------------------------------------------------------

void CollapsePenaltyRects(std::vector<PenaltyRect>& rects)
{
    // Each axis gets two passes because a rectangle that has grown is not compared again with
    // those it already failed to join. With spans 0 to 16, 32 to 48 and 16 to 32 in that order,
    // the first pass joins the first and third into 0 to 32, and the second pass takes in 32 to
    // 48.
    CollapsePass(rects, true);
    CollapsePass(rects, true);
    CollapsePass(rects, false);
    CollapsePass(rects, false);
}

void AddFTileWallPenaltyRect(std::vector<PenaltyRect>* out, PenaltyRect& r)
{
    // Two entries per wall: the blocking rectangle, then a band 6 sixteenths wider on each side
    // with the lesser penalty. A wall from 32 to 48 in x at y 64 gets a band from 26 to 54 and 58
    // to 70. The caller's r ends up as the band.
    out->push_back(r);
    r.penalty = kPenaltyWallNear;
    InflateRect(r, 6, 6);
    out->push_back(r);
}

void AddCTileWallPenaltyRect(std::vector<PenaltyRect>* out, PenaltyRect& r)
{
    // Takes whole tiles and scales the caller's rectangle in place, so r must not be scaled
    // beforehand.
    RectX0(r) *= 16;
    RectY0(r) *= 16;
    RectX1(r) *= 16;
    RectY1(r) *= 16;
    AddFTileWallPenaltyRect(out, r);
}

bool TILEROUTABLE(const std::shared_ptr<TileDataSet>& tiles, int x, int y, int level, unsigned char roomID,
                  House* /*house*/)
{
    if (!tiles)
        return false;
    const CTilePt local(x, y, level);
    // Levels count from 1. The bounds are checked before any layer is read.
    if (level < 1 || level > tiles->GetLevels() || tiles->OutOfBounds(local))
        return false;
    // The flag outranks the room: a tile marked this way is refused even inside the wanted room.
    if (tiles->GetFlagLayer().GetValue(local) & TileDataSet::kFlagNotRoutable)
        return false;
    const unsigned char room = tiles->GetRoomLayer().GetValue(local);
    if (room == roomID || room == kDiagonalTile)
        return true;
    ObjectIterator objects;
    // A tile of another room still counts when a portal on it has its other side in the wanted
    // room, so that the doorway stays open. The iterator gets world coordinates, hence the
    // conversion.
    objects.init(tiles->LocalToWorld(local), 0);
    for (cXObject* object = objects.Get(); object; object = *++objects)
    {
        if (!object->IsPortal() || object->GetTreeID(static_cast<ObjEntryPoint>(cXPortal::kPortalEntry)) == 0)
            continue;
        auto* portal = dynamic_cast<cXPortal*>(object);
        cXPortal* other = portal ? portal->GetOtherSide() : nullptr;
        if (other && RoomOf(other) == roomID)
            return true;
    }
    return false;
}

void BuildRoomPartition(RoomManager* rooms, unsigned char roomID, std::vector<PenaltyRect>* out, bool /*unused*/)
{
    BuildRoomPartition(rooms, roomID, out);
}

// Appends the room's obstacles to out in three steps: a closed border, blocks of unusable tiles,
// then walls and diagonals. Work is done in the lot's own tiles; only the last loop moves the new
// entries to world coordinates and grows them.
void BuildRoomPartition(RoomManager* rooms, unsigned char roomID, std::vector<PenaltyRect>* out)
{
    if (!rooms || !out)
        return;
    const std::shared_ptr<TileDataSet> tiles = rooms->GetTileData();
    Room* room = rooms->GetRoom(roomID);
    if (!tiles || !room || tiles->GetLevels() < 1)
        return;
    const int level = std::clamp(room->GetLevel(), 1, tiles->GetLevels());
    const int half = HalfPersonWidth();

    EBound3 bounds = room->GetBounds();
    // One tile more on each side takes in the walls and doorways at the room's edge. The clamping
    // below keeps the range within the lot.
    bounds.Inflate(EVec3{1.0f, 1.0f, 0.0f});
    const auto limits = tiles->GetBounds();
    const float minX = static_cast<float>(limits.first.GetX());
    const float minY = static_cast<float>(limits.first.GetY());
    const float maxX = static_cast<float>(limits.second.GetX());
    const float maxY = static_cast<float>(limits.second.GetY());
    const int x0 = static_cast<int>(std::clamp(bounds.min.x, minX, maxX));
    const int y0 = static_cast<int>(std::clamp(bounds.min.y, minY, maxY));
    const int x1 = static_cast<int>(std::clamp(bounds.max.x, minX, maxX));
    const int y1 = static_cast<int>(std::clamp(bounds.max.y, minY, maxY));

    const size_t first = out->size();
    PenaltyRect border[4] = {
        TileRect(x0 - 1, y0 - 1, x0, y1 + 2, PenaltyRect::kImpassable),
        TileRect(x1 + 1, y0 - 1, x1 + 2, y1 + 2, PenaltyRect::kImpassable),
        TileRect(x0, y0 - 1, x1 + 1, y0, PenaltyRect::kImpassable),
        TileRect(x0, y1 + 1, x1 + 1, y1 + 2, PenaltyRect::kImpassable),
    };
    for (PenaltyRect& r : border)
    {
        // Shrunk now because the last loop grows every new entry by the same amount, which puts
        // the border's inner edge exactly on the tile edge.
        InflateRect(r, -half, -half);
        out->push_back(r);
    }

    auto usable = [&](int x, int y) { return TILEROUTABLE(tiles, x, y, level, roomID); };
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1;)
        {
            if (usable(x, y))
            {
                ++x;
                continue;
            }
            PenaltyRect r = TileRect(x, y, x + 1, y + 1, PenaltyRect::kImpassable);
            // A tile already covered by an earlier block is not covered again. This scan must run
            // before the walls are added, as their bands would pass for covered tiles.
            const int met = FindIntersectingRect(&r, *out);
            if (met != -1)
            {
                // Jumps to the first tile past the rectangle met: a right edge at 80 gives tile 5.
                // The fallback of x + 1 makes sure the loop moves on.
                const int next = RectX1((*out)[static_cast<size_t>(met)]) / 16;
                x = next > x ? next : x + 1;
                continue;
            }
            int right = x;
            // The block grows to the right first, then downwards for as long as the full width is
            // unusable. Unusable tiles 3 to 5 in rows 2 and 3 give one rectangle from 48, 32 to
            // 96, 64.
            while (right + 1 <= x1 && !usable(right + 1, y))
                ++right;
            int bottom = y;
            for (;;)
            {
                const int row = bottom + 1;
                // Growth stops short of row y1, which gets its own blocks when the outer loop
                // reaches it.
                if (row >= y1)
                    break;
                bool all = true;
                for (int cx = x; cx <= right && all; ++cx)
                    all = !usable(cx, row);
                if (!all)
                    break;
                bottom = row;
            }
            r = TileRect(x, y, right + 1, bottom + 1, PenaltyRect::kImpassable);
            out->push_back(r);
            // The next tile, if it belongs to this block, meets the rectangle just added and jumps
            // past it.
            ++x;
        }
    }

    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            const TileWalls walls = tiles->GetWallLayer().GetWallTile(CTilePt(x, y, level));
            // Only the south and east sides are read. The north and west edges of a tile are the
            // south and east edges of its neighbours, which the widened bounds bring in.
            if (walls.HasWall(kWallSouth))
            {
                if (IsDoorlikeStyle(walls.GetStyle(kWallSouth)))
                {
                    // A door-like wall gets no blocking line, only a dearer strip across the
                    // opening. For tile (2, 3) it runs from 32 to 48 in x and 58 to 70 in y.
                    PenaltyRect r = TileRect(x, y + 1, x + 1, y + 1, kPenaltyWallNear);
                    InflateRect(r, 0, 6);
                    out->push_back(r);
                }
                else
                {
                    PenaltyRect r(x, y + 1, x + 1, y + 1, PenaltyRect::kImpassable);
                    AddCTileWallPenaltyRect(out, r);
                }
            }
            if (walls.HasWall(kWallEast))
            {
                if (IsDoorlikeStyle(walls.GetStyle(kWallEast)))
                {
                    PenaltyRect r = TileRect(x + 1, y, x + 1, y + 1, kPenaltyWallNear);
                    InflateRect(r, 6, 0);
                    out->push_back(r);
                }
                else
                {
                    PenaltyRect r(x + 1, y, x + 1, y + 1, PenaltyRect::kImpassable);
                    AddCTileWallPenaltyRect(out, r);
                }
            }
            // A diagonal is approximated by three blocks of 2 by 2 sixteenths, at two opposite
            // corners and in the centre, each with its own band. The gaps of 5 between them are
            // narrowed when the last loop grows each block.
            if (walls.HasDiagonal())
            {
                const PenaltyRect tile = TileRect(x, y, x + 1, y + 1, PenaltyRect::kImpassable);
                PenaltyRect a = tile;
                PenaltyRect b = tile;
                PenaltyRect c = tile;
                if (walls.HasWall(kWallDiagonalA))
                {
                    // Bottom-left and top-right corners.
                    RectX1(a) -= 14;
                    RectY0(a) += 14;
                    RectX0(b) += 14;
                    RectY1(b) -= 14;
                }
                else
                {
                    // Top-left and bottom-right corners.
                    RectY1(a) -= 14;
                    RectX1(a) -= 14;
                    RectX0(b) += 14;
                    RectY0(b) += 14;
                }
                // Taking 7 off each side of a 16 wide tile leaves 7 to 9, the centre.
                InflateRect(c, -7, -7);
                AddFTileWallPenaltyRect(out, a);
                AddFTileWallPenaltyRect(out, b);
                AddFTileWallPenaltyRect(out, c);
            }
        }
    }

    const int dx = tiles->GetOriginX() * 16;
    const int dy = tiles->GetOriginY() * 16;
    // Starts at first, so entries that were in out before the call are neither moved nor grown.
    for (size_t i = first; i < out->size(); ++i)
    {
        OffsetRect((*out)[i], dx, dy);
        InflateRect((*out)[i], half, half);
    }
}

// Moves the point to the nearest place on the route. A negative index searches all segments but
// the last, 0 or 1 picks the first segment, and a higher index picks segment index - 1.
void FindNearestPoint(const std::vector<FTilePt>& points, FTilePt* point, int index)
{
    const int count = static_cast<int>(points.size());
    int first;
    int last;
    if (index >= 1)
        first = last = index - 1;
    else if (index == 0)
        first = last = 0;
    else
    {
        first = 0;
        last = count - 3;
    }
    // Segments run up to count - 3, so fewer than three points, or an index too far along, leave
    // the point unchanged.
    if (!point || first < 0 || first > count - 3 || last < 0 || last > count - 3)
        return;
    FTilePt best = points[static_cast<size_t>(first)];
    int bestDistance = point->SquareDist(best);
    for (int i = first; i <= last; ++i)
    {
        const FTilePt& a = points[static_cast<size_t>(i)];
        const FTilePt& b = points[static_cast<size_t>(i + 1)];
        const float ax = static_cast<float>(a.x - b.x);
        const float ay = static_cast<float>(a.y - b.y);
        const float length = ax * ax + ay * ay;
        float u = 0.0f;
        // u runs from 0 at b to 1 at a. With a at (0, 0), b at (16, 0) and the point at (4, 8), it
        // is 192 / 256 = 0.75, which is (4, 0). For two equal points u stays 0, avoiding a
        // division by zero.
        if (length > 0.0f)
            u = (static_cast<float>(point->x - b.x) * ax + static_cast<float>(point->y - b.y) * ay) / length;
        // Keeps the candidate on the segment when the point lies beyond one of its ends.
        u = std::clamp(u, 0.0f, 1.0f);
        const FTilePt candidate(b, a, u);
        const int distance = point->SquareDist(candidate);
        // On a tie the earlier candidate stays.
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    *point = best;
}
