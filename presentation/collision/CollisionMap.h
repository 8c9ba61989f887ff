// Whether a directly controlled person's step runs into walls, locked doors,
// the edge of the routable ground or solid objects, and where the person may
// go instead. Positions are world tile units; a tile point's x runs along
// world y and its y along world x, so the cell with world corner (X, Y) is
// the tile (Y, X). The wall-style predicates and the object accessors these
// tests read live with the world grid and the objects.
#pragma once

#include "foundation/math/EVector.h"
#include "render/model/RaycastLastHit.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

class cXPerson;

class CollisionMap
{
public:
    // The debug option that lets everyone through every door and gate.
    static constexpr const char* kAllowOtherRoomOption = "enable_allow_piemenu_for_object_in_other_room";
    // How far above a point the downward ground ray starts.
    static constexpr float kGroundRayRaise = 2.0f;

    // Walls, doors and unroutable ground. False leaves `out` alone; true puts
    // the position to use there. `lastHit` is the person's own last ground
    // hit, or null.
    static bool DoesCollideEnvironment(const EVec2& from, const EVec2& to, cXPerson* person, float radius, bool slide,
                                       bool ignoreWalls, bool checkMesh, EVec2& out, RaycastLastHit* lastHit);
    // Solid objects on the level.
    static bool DoesCollideObject(const EVec2& from, const EVec2& to, int level, float radius, bool slide, EVec2& out);
    static bool IsMoveBlocked(const EVec3& position, int tileX, int tileY, int level, bool ignoreWalls, bool checkMesh,
                              bool& meshBlocked, TileWallsSegment segment, cXPerson* person);
    static bool IsLocationGood(const CTilePt& tile, bool ignoreFlags, bool checkMesh);
    static bool IsMeshUnroutable(const EVec3& position);
    // Keeps a circle clear of its tile's edges and middle lines after it met
    // a diagonal wall.
    static void HandleDiagonalCollision(EVec2& position, float radius);
    static void FindRoutingBoundary(int iterations, const RaycastLastHit& good, RaycastLastHit& bad, float radius,
                                    const EVec3& move, EVec2& out);
    static bool TestForRoutingBoundary(const RaycastLastHit& good, const RaycastLastHit& bad, float& radius,
                                       EVec2& out);
    // A world was loaded: the last ground hit no longer describes it.
    static void ResetCollisionMap();

    // The last downward ray onto the outer-lot ground, shared by every caller.
    static RaycastLastHit m_lastHit;
};

// The surface flag of a ground hit that people may not walk on.
constexpr unsigned int kSurfaceUnroutable = 0x10;
inline bool IsUnroutableSurface(const RaycastLastHit& hit)
{
    return (hit.m_vertexFlags & kSurfaceUnroutable) != 0;
}
