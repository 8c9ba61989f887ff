// The debug drawing of the town's routing and population: the way-point
// graph, the routes of the people the population manager has out, their
// bounds, and the route partitions around them and around the selected
// person. Everything is switched by debug options; the displayed lot calls
// Draw once a frame.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/placement/CCollisionGrid.h"

#include <vector>

class ERC;
class cXPerson;

class NPCMgr
{
public:
    static constexpr const char* kRoutingDebugDraw = "enable_routing_debug_draw";
    static constexpr const char* kDebugDrawRoute = "enable_debug_draw_route";
    static constexpr const char* kDrawRoutePersonBound = "enable_debug_draw_route_person_bound";
    static constexpr const char* kDrawPartitionOfEachNpc = "enable_draw_partition_of_each_npc";
    static constexpr const char* kDrawPartitionOfSelectedTav = "enable_draw_partition_of_selected_tav";
    static constexpr const char* kDrawWorldRoutingWayPoint = "enable_draw_world_routing_way_point";

    static void Draw(ERC* rc);
    static void ToggleDrawTextInfo();
    static void ToggleDrawRouteInfo();
    static void DrawPersonRoute(ERC* rc, cXPerson* person, int index, bool reserved);
    // Shows nothing: no label or population count has a place on screen.
    static void DrawText(cXPerson* person, int index, bool reserved);
    static void DrawRoute(ERC* rc, cXPerson* person, int index);
    static void DrawPartitionAroundTav(ERC* rc, cXPerson* person);
    // The point on the outer-lot ground below it, raised by offset.
    static EVec3 FTileToWorldSpace3WithZRayCast(const FTilePt& point, float offset);
};

// Boxes over the rectangles from `height` up, grey by penalty.
void DrawPartition(ERC* rc, const std::vector<PenaltyRect>& rectangles, float height);
