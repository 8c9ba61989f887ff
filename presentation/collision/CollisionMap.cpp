/*
 * Sweeps a moving circle against walls, object footprints and the ground mesh, and works out where
 * the mover ends up instead. The wall and object queries each gather the closest contact and hand
 * it to Respond, which stops or slides the move. Where a flagged tile is judged by the mesh,
 * FindRoutingBoundary searches between the last good ground hit and the bad one. World positions
 * are (x, y) but tiles and footprints take (y, x), so axes are swapped at those calls. The ground
 * rays share the static m_lastHit, so one query overwrites what the previous one left there.
 */
#include "presentation/collision/CollisionMap.h"

#include "presentation/collision/CollisionServices.h"
#include "presentation/collision/Intersection.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <cmath>

// Shared by all callers: IsMeshUnroutable fills it, and the boundary search then takes it as its
// unroutable end.
RaycastLastHit CollisionMap::m_lastHit;

namespace
{

constexpr float kEdgeSlack = 0.01f;
constexpr float kSlideMargin = 1.01f;
constexpr float kBoundaryTolerance = 0.001f;
// Stop this share of the way to the ground's edge, on the routable side.
constexpr float kBoundaryShortfall = 0.9f;

int Trunc(float v)
{
    // Rounds toward zero, so -0.4 gives 0 and not -1; the extra cell in CellRange makes up for
    // that at the low end.
    return static_cast<int>(v);
}

// The cells a step of a circle can touch along one axis, one beyond each end.
void CellRange(float from, float to, float radius, int& low, int& high)
{
    // The ends are ordered by direction so that low stays below high. Moving from 2.3 to 2.6 with
    // radius 0.3 gives Trunc(2.01) - 1 = 1 and Trunc(2.89) + 1 = 3; the slack keeps a circle that
    // just touches a cell line from counting the cell behind it.
    if (to - from < 0.0f)
    {
        low = Trunc(to - radius + kEdgeSlack) - 1;
        high = Trunc(from + radius - kEdgeSlack) + 1;
    }
    else
    {
        low = Trunc(from - radius + kEdgeSlack) - 1;
        high = Trunc(to + radius - kEdgeSlack) + 1;
    }
}

const Family* FamilyOf(cXObject* object)
{
    auto* person = dynamic_cast<cXPerson*>(object);
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

// A locked door keeps out the household of the person the player steers.
bool LockedOutOf(cXPerson* person)
{
    const Family* mover = FamilyOf(person);
    const Family* selected = FamilyOf(GetObjectWorldServices().GetSelectedPerson());
    // The null test matters: a mover without a family and a missing selected person would
    // otherwise compare equal and be locked out.
    return mover && mover == selected;
}

// contact.time is the share of the move done at contact. Without slide the move ends there. With
// slide, only the part that goes into the wall is taken back, plus one percent: a move of (1, 1)
// from the origin, normal (-1, 0) and time 0.5 gives (1 - 0.505, 1) = (0.495, 1), just short of
// the wall and with all of its y travel. The normal must have unit length.
EVec2 Respond(const EVec2& from, const EVec2& to, const Intersection& contact, bool slide)
{
    const EVec2 d = to - from;
    if (!slide)
        return from + d * contact.time;
    const EVec2& n = contact.normal;
    return to + n * ((-(d * n)) * (1.0f - contact.time) * kSlideMargin);
}

// Moves one coordinate so that the circle crosses neither the cell's borders nor its middle line.
// With radius 0.2, 2.1 becomes 2.2 and 2.6 becomes 2.7, while exactly 2.5 stays. One branch runs,
// so both limits can hold only for a radius up to 0.25.
void KeepClear(float& v, float radius)
{
    const float a = std::floor(v);
    const float m = a + 0.5f;
    if (v - radius < a)
        v = a + radius;
    else if (v + radius > a + 1.0f)
        v = a + 1.0f - radius;
    else if (v > m && v - radius < m)
        v = m + radius;
    else if (v < m && v + radius > m)
        v = m - radius;
}

} // namespace

bool CollisionMap::DoesCollideEnvironment(const EVec2& from, const EVec2& to, cXPerson* person, float radius,
                                          bool slide, bool ignoreWalls, bool checkMesh, EVec2& out,
                                          RaycastLastHit* lastHit)
{
    const int level = person ? person->GetLevel() : 1;
    // No move, no collision; as with each false result, out is not written.
    if (from == to)
        return false;
    const EVec2 d = to - from;
    int y0 = 0;
    int y1 = 0;
    int x0 = 0;
    int x1 = 0;
    CellRange(from.y, to.y, radius, y0, y1);
    CellRange(from.x, to.x, radius, x0, x1);

    const WorldGrid& world = GetWorldGrid();
    const EVec3 target(to.x, to.y, 0.0f);
    bool hit = false;
    bool meshBlocked = false;
    bool diagonal = false;
    Intersection closest;

    // A wall edge of the cell: blocked for this person, then swept.
    const auto edge = [&](int X, int Y, TileWallsSegment segment, const EVec2& a, const EVec2& b) {
        // The mesh is asked about the move's destination, whichever cell is being tested, and the
        // tile takes Y first.
        if (!IsMoveBlocked(target, Y, X, level, ignoreWalls, checkMesh, meshBlocked, segment, person))
            return;
        if (meshBlocked)
        {
            // The mesh answer needs no contact, so closest stays unset and the loops end early.
            hit = true;
            return;
        }
        Intersection scratch;
        if (GetCircleSegmentClosedIX(from, radius, d, a, b, scratch, false))
        {
            hit = true;
            closest.AssignIfCloser(scratch);
        }
    };

    for (int Y = y0; Y <= y1 && !meshBlocked; ++Y)
    {
        for (int X = x0; X <= x1 && !meshBlocked; ++X)
        {
            const float fx = static_cast<float>(X);
            const float fy = static_cast<float>(Y);
            // Only the edge facing the move is tested per axis: the low x side when moving up in
            // x, the high side otherwise, including when x does not change.
            if (d.x > 0.0f)
                edge(X, Y, kWallNorth, EVec2(fx, fy + 1.0f), EVec2(fx, fy));
            else
                edge(X, Y, kWallSouth, EVec2(fx + 1.0f, fy), EVec2(fx + 1.0f, fy + 1.0f));
            if (meshBlocked)
                break;
            if (d.y > 0.0f)
                edge(X, Y, kWallWest, EVec2(fx, fy), EVec2(fx + 1.0f, fy));
            else
                edge(X, Y, kWallEast, EVec2(fx + 1.0f, fy + 1.0f), EVec2(fx, fy + 1.0f));
            if (meshBlocked)
                break;

            const CTilePt tile(Y, X, level);
            if (world.OutOfBounds(tile) || ignoreWalls)
                continue;
            // Diagonal walls block whatever their style.
            const TileWalls walls = world.GetWall(tile);
            Intersection scratch;
            bool touched = false;
            if (walls.HasWall(kWallDiagonalA))
                touched = GetCircleSegmentClosedIX(from, radius, d, EVec2(fx, fy + 1.0f), EVec2(fx + 1.0f, fy), scratch,
                                                   true);
            else if (walls.HasWall(kWallDiagonalB))
                touched = GetCircleSegmentClosedIX(from, radius, d, EVec2(fx, fy), EVec2(fx + 1.0f, fy + 1.0f), scratch,
                                                   true);
            if (touched)
            {
                hit = true;
                // Set by any diagonal touched, even if a straight wall proves closer.
                diagonal = true;
                closest.AssignIfCloser(scratch);
            }
        }
    }

    if (!hit)
        return false;
    if (meshBlocked)
    {
        const CollisionServices& services = GetCollisionServices();
        // A last hit beyond the world layout (or none) gives nothing to search
        // from: the person stays where it was.
        if (lastHit && lastHit->m_point.x < services.GetWorldExtentX() &&
            lastHit->m_point.y < services.GetWorldExtentY())
            FindRoutingBoundary(4, *lastHit, m_lastHit, radius, EVec3(d.x, d.y, 0.0f), out);
        else
            out = from;
        return true;
    }
    out = Respond(from, to, closest, slide);
    if (diagonal)
        HandleDiagonalCollision(out, radius);
    return true;
}

bool CollisionMap::DoesCollideObject(const EVec2& from, const EVec2& to, int level, float radius, bool slide,
                                     EVec2& out)
{
    // Objects keep their footprints in tile axes.
    const EVec2 f(from.y, from.x);
    // Swapped like f, so the sweep below runs wholly in tile axes.
    const EVec2 g(to.y, to.x);
    const float lowX = std::min(f.x, g.x) - radius;
    const float lowY = std::min(f.y, g.y) - radius;
    const float highX = std::max(f.x, g.x) + radius;
    const float highY = std::max(f.y, g.y) + radius;
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return false;

    bool hit = false;
    Intersection closest;
    for (int x = Trunc(lowX); x <= Trunc(highX); ++x)
    {
        for (int y = Trunc(lowY); y <= Trunc(highY); ++y)
        {
            const short first = registry->GetTileObjectID(CTilePt(x, y, level));
            for (cXObject* object = first ? cXObject::GetObjectFromID(first) : nullptr; object;
                 object = object->GetNextObjectSibling())
            {
                // Doors are passed over here; IsMoveBlocked decides doorways by their wall style.
                if (object->CanIntersectPeople() || !object->IsInWorld() || object->GetLevel() != level ||
                    object->IsPerson() || object->IsDoor())
                    continue;
                FTileRect rect;
                object->ComputeRect(object->GetLocation(), &rect);
                // Footprints are in sixteenths of a tile: 40 becomes 2.5.
                const EVec2 lo(static_cast<float>(rect.left) / 16.0f, static_cast<float>(rect.top) / 16.0f);
                const EVec2 hi(static_cast<float>(rect.right) / 16.0f, static_cast<float>(rect.bottom) / 16.0f);
                Intersection scratch;
                if (GetCircleRectangleIX(f, radius, g - f, lo, hi, scratch))
                {
                    hit = true;
                    closest.AssignIfCloser(scratch);
                }
            }
        }
    }
    if (!hit)
        return false;
    Intersection world = closest;
    // Back to world axes for Respond; the contact time is the same in both.
    world.normal = EVec2(closest.normal.y, closest.normal.x);
    out = Respond(from, to, world, slide);
    return true;
}

// The tests run from bounds to tile flag to wall to door, and the first that settles the matter
// returns. meshBlocked is written only when the mesh is asked, so the caller must start it at
// false.
bool CollisionMap::IsMoveBlocked(const EVec3& position, int tileX, int tileY, int level, bool ignoreWalls,
                                 bool checkMesh, bool& meshBlocked, TileWallsSegment segment, cXPerson* person)
{
    const WorldGrid& world = GetWorldGrid();
    const CTilePt tile(tileX, tileY, level);
    if (world.OutOfBounds(tile))
        return true;
    if ((world.GetFlags(tile) & WorldGrid::kTileBlocked) != 0 && !ignoreWalls)
    {
        if (!checkMesh)
            return true;
        // On a flagged tile the mesh has the last word: routable ground lets the move through
        // without a look at the walls.
        meshBlocked = IsMeshUnroutable(position);
        return meshBlocked;
    }
    if (ignoreWalls)
        return false;
    const TileWalls walls = world.GetWall(tile);
    if (!walls.HasWall(segment))
        return false;
    const WallStyle style = walls.GetStyle(segment);
    if (!IsDoorlikeStyle(style))
        return true;
    if (GetCollisionServices().IsDebugOptionOn(kAllowOtherRoomOption))
        return false;
    return IsDoorLocked(style) && LockedOutOf(person);
}

bool CollisionMap::IsLocationGood(const CTilePt& tile, bool ignoreFlags, bool checkMesh)
{
    const WorldGrid& world = GetWorldGrid();
    if (world.OutOfBounds(tile))
        return false;
    if (ignoreFlags || (world.GetFlags(tile) & WorldGrid::kTileBlocked) == 0)
        return true;
    if (!checkMesh)
        return false;
    // This also replaces m_lastHit, although the caller only asked a question.
    return !IsMeshUnroutable(tile.GetEVec3());
}

bool CollisionMap::IsMeshUnroutable(const EVec3& position)
{
    float height = 0.0f;
    // No ground below counts as unroutable.
    if (!GetCollisionServices().FindOuterLotIntersectionDown(position, kGroundRayRaise, height, &m_lastHit))
        return true;
    return IsUnroutableSurface(m_lastHit);
}

void CollisionMap::HandleDiagonalCollision(EVec2& position, float radius)
{
    KeepClear(position.x, radius);
    KeepClear(position.y, radius);
}

void CollisionMap::FindRoutingBoundary(int iterations, const RaycastLastHit& good, RaycastLastHit& bad, float radius,
                                       const EVec3& /*move*/, EVec2& out)
{
    // Set first, so that the early return below leaves the mover at the good point.
    out = EVec2(good.m_point.x, good.m_point.y);
    if (!good.m_valid || !bad.m_valid || IsUnroutableSurface(good))
        return;
    const CollisionServices& services = GetCollisionServices();
    RaycastLastHit high = bad;
    RaycastLastHit probe = bad;
    for (int pass = 0; pass < iterations; ++pass)
    {
        // A probe that found no ground is as unroutable as one on bad ground.
        const bool unroutable = !probe.m_valid || IsUnroutableSurface(probe);
        if (unroutable)
        {
            high = probe;
            if (TestForRoutingBoundary(good, bad, radius, out))
            {
                // The test's own ray has just written m_lastHit; this puts the unroutable hit
                // back.
                m_lastHit = high;
                return;
            }
        }
        // Halve toward the good side from an unroutable probe, toward the
        // unroutable side from a routable one.
        const EVec3& other = unroutable ? good.m_point : probe.m_point;
        const EVec3 middle((high.m_point.x + other.x) * 0.5f, (high.m_point.y + other.y) * 0.5f,
                           (high.m_point.z + other.z) * 0.5f);
        RaycastLastHit next;
        float height = 0.0f;
        if (!services.FindOuterLotIntersectionDown(middle, kGroundRayRaise, height, &next))
        {
            // A miss still needs a position, since the next pass halves from it, and must be
            // invalid to count as unroutable.
            next.m_point = middle;
            next.Invalidate();
        }
        probe = next;
    }
}

bool CollisionMap::TestForRoutingBoundary(const RaycastLastHit& good, const RaycastLastHit& bad, float& /*radius*/,
                                          EVec2& out)
{
    const CollisionServices& services = GetCollisionServices();
    EVec3 shared[3];
    const int count = services.CoincidenceTest(good, bad, shared);
    const EVec2 A(good.m_point.x, good.m_point.y);
    const EVec2 B(bad.m_point.x, bad.m_point.y);
    EVec2 crossing;
    if (count == 2)
    {
        const EVec2 C(shared[0].x, shared[0].y);
        const EVec2 D(shared[1].x, shared[1].y);
        // Crosses the move A-B with the shared edge C-D; zero means they are parallel. For A (0,
        // 0), B (2, 0), C (1, -1), D (1, 1) it is 4, ua and ub are both 0.5, and the crossing is
        // (1, 0), which puts out at (0.9, 0).
        const float denominator = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
        if (denominator == 0.0f)
            return false;
        const float ua = ((D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x)) / denominator;
        const float ub = ((B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x)) / denominator;
        const auto within = [](float u) { return u >= -kBoundaryTolerance && u <= 1.0f + kBoundaryTolerance; };
        if (!within(ua) || !within(ub))
            return false;
        // The tolerance admits a ua slightly outside 0 to 1; the clamp keeps the crossing on the
        // move.
        crossing = A + (B - A) * std::clamp(ua, 0.0f, 1.0f);
    }
    else if (count == 1)
    {
        // The corner must lie on the move's line; a move along y alone has no
        // slope to measure it by.
        const EVec2 C(shared[0].x, shared[0].y);
        if (B.x == A.x)
            return false;
        const float yAtC = A.y + (B.y - A.y) * ((C.x - A.x) / (B.x - A.x));
        if (std::fabs(yAtC - C.y) > kBoundaryTolerance)
            return false;
        crossing = C;
    }
    else
    {
        return false;
    }
    out = A + (crossing - A) * kBoundaryShortfall;
    float height = 0.0f;
    // The shortened point counts only if there is ground under it.
    return services.FindOuterLotIntersectionDown(EVec3(out.x, out.y, good.m_point.z), kGroundRayRaise, height,
                                                 &m_lastHit);
}

void CollisionMap::ResetCollisionMap()
{
    // An invalid hit makes FindRoutingBoundary return at once, so a stale one is not searched
    // from.
    m_lastHit.Invalidate();
}
