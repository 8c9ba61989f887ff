/*
 * Draws routing state as debug shapes, reading people, rooms and routes without changing them.
 * Draw goes from the way-point graph to the spawned people, the reserved people and last the
 * partitions around the selected person. Each spawned person passes through DrawPersonRoute to
 * DrawRoute, which shows path nodes, destinations, bounds and partitions. The class keeps no
 * state: the switches live in the collision services, which also supply the people and the ground
 * heights, and the shapes go to the shared debug primitives.
 */
#include "presentation/collision/NPCMgr.h"

#include "presentation/collision/CollisionServices.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/primitives/DebugPrimitives.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

#include <cmath>

namespace
{

// Fixed for the run.
constexpr bool kDrawEntranceNodeOnly = false;
constexpr bool kDrawConnection = true;
constexpr float kWayPointZOffset = 1.0f;
constexpr bool kDrawObjectPartition = true;
constexpr bool kDrawRoutingStack = false;
constexpr float kPartitionBoxHeight = 1.0f;
constexpr float kPartitionAlpha = 0.75f;

constexpr float kNodeRaise = 1.0f;
constexpr float kNodeVectorWidth = 0.4f;
constexpr float kNodeSphereRadius = 0.2f;
constexpr float kLotRouteWidth = 0.4f;
constexpr float kLotRouteAlpha = 0.9f;
constexpr float kTownRouteWidth = 0.2f;
constexpr float kTownRouteAlpha = 0.75f;
// Ground that lies above the point, by less than this, is still met by the downward ray.
constexpr float kGroundRayRaise = 100.0f;

bool On(const char* option)
{
    return GetCollisionServices().IsDebugOptionOn(option);
}

void Toggle(const char* option)
{
    GetCollisionServices().SetDebugOption(option, !On(option));
}

cXPerson* Selected()
{
    // Null when nobody is selected or the selection is not a cXPerson, so callers have to allow
    // for null.
    return dynamic_cast<cXPerson*>(GetObjectWorldServices().GetSelectedPerson());
}

// The object's packed red, green, blue and alpha bytes, each byte / 255.
EVec4 DebugColour(cXPerson* person)
{
    const unsigned int rgba = person->GetDebugDrawColor();
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

float ElevationHeight(const cXPerson* person)
{
    // One unit of elevation is a sixteenth of a world unit: 24 becomes 1.5.
    return person->GetElevation() * 0.0625f;
}

} // namespace

void NPCMgr::Draw(ERC* rc)
{
    // One of these two must be on before the other options have an effect. With only
    // kRoutingDebugDraw on, the graph and the selected person's partitions can appear, but
    // DrawRoute still draws nothing.
    if (!On(kRoutingDebugDraw) && !On(kDebugDrawRoute))
        return;
    if (On(kDrawWorldRoutingWayPoint))
        if (const WorldSpacePartition* graph = WorldPathPlanner::GetInstance()->GetSpacePartition())
            graph->DebugDraw(rc, kDrawEntranceNodeOnly, kDrawConnection, kWayPointZOffset);

    ObjectModule* registry = ObjectModule::Get();
    if (registry && registry->GetFirstXObject())
    {
        const CollisionServices& services = GetCollisionServices();
        // Counts null entries too and runs on into the reserved people: after three spawned
        // entries the first reserved one has index 3.
        int index = 0;
        std::vector<cXPerson*> people;
        services.GetSpawnedPeople(people);
        for (cXPerson* person : people)
        {
            if (person)
                DrawPersonRoute(rc, person, index, false);
            ++index;
        }
        people.clear();
        services.GetReservedPeople(people);
        for (cXPerson* person : people)
        {
            if (person)
                DrawPersonRoute(rc, person, index, true);
            ++index;
        }
    }

    cXPerson* selected = Selected();
    if (!On(kDrawPartitionOfSelectedTav) || !selected)
        return;
    // Two sets of boxes follow for the selected person: the partition of the room, then the
    // rectangles of the current route.
    DrawPartitionAroundTav(rc, selected);
    if (!kDrawObjectPartition)
        return;
    // The shared pointer keeps the route alive while its rectangles are being drawn.
    if (const std::shared_ptr<XRoute> route = selected->GetCurrentRoute())
        if (const std::vector<PenaltyRect>* rectangles = route->GetPartitionRects())
            DrawPartition(rc, *rectangles, ElevationHeight(selected));
}

void NPCMgr::ToggleDrawTextInfo()
{
    Toggle(kRoutingDebugDraw);
}

void NPCMgr::ToggleDrawRouteInfo()
{
    Toggle(kDebugDrawRoute);
}

void NPCMgr::DrawPersonRoute(ERC* rc, cXPerson* person, int index, bool reserved)
{
    DrawText(person, index, reserved);
    // Reserved people stop here, so their bounds and partitions are not drawn either.
    if (!reserved)
        DrawRoute(rc, person, index);
}

void NPCMgr::DrawText(cXPerson*, int, bool) {}

void NPCMgr::DrawRoute(ERC* rc, cXPerson* person, int)
{
    if (!On(kDebugDrawRoute) || !person)
        return;
    DebugPrimitives& draw = GetDebugPrimitives();
    const EVec4 colour = DebugColour(person);
    const std::vector<FTilePt>& destinations = person->GetDestList();
    // Leaving here also skips the bounds and the partition at the end, so a person without
    // destinations shows nothing. The front() call below relies on the list not being empty.
    if (destinations.empty())
        return;

    if (person->GetRouteStackSize() > 0)
    {
        if (const PathNodeList* nodes = person->GetPathNodeList(); nodes && !nodes->empty())
        {
            EVec3 previous;
            for (std::size_t i = 0; i < nodes->size(); ++i)
            {
                const PathNode* node = (*nodes)[i].get();
                if (!node)
                    continue;
                // The town router keeps its positions with the plane axes
                // exchanged.
                const EVec3& p = node->GetPosition();
                // A node stored at (3, 7, 1) is drawn at (7, 3, 2).
                const EVec3 at(p.y, p.x, p.z + kNodeRaise);
                if (i > 0)
                {
                    // The vector runs from this node back to the one before it. The first node has
                    // no predecessor and gets neither a vector nor a sphere.
                    draw.Vector(rc, at, previous, kNodeVectorWidth, colour);
                    if (node->SwitchesRouter() || node->IsEndPoint())
                        draw.Sphere(rc, EBoundSphere(at, kNodeSphereRadius), colour, 16, 1, 1);
                }
                previous = at;
            }
        }
        if (kDrawRoutingStack)
            for (const std::shared_ptr<XRoute>& route : person->GetRouteStack())
                if (route)
                    draw.Sphere(
                        rc,
                        EBoundSphere(FTileToWorldSpace3WithZRayCast(route->GetDestLocation(), 1.0f), kNodeSphereRadius),
                        colour, 16, 1, 1);
    }

    const CollisionServices& services = GetCollisionServices();
    // The height for the person's own tile is used for the whole line, whatever tiles the
    // destinations lie on.
    const float storyHeight = services.GetInsideHeightFromGroundOfStory(person->GetCTilePt());
    const std::shared_ptr<XRoute> current = person->GetCurrentRoute();
    // Without a current route the destinations are drawn in the wider, more opaque lot style.
    const bool lotRoute = current ? current->IsLotRoute() : true;
    const float width = lotRoute ? kLotRouteWidth : kTownRouteWidth;
    EVec4 lineColour = colour;
    lineColour.w = lotRoute ? kLotRouteAlpha : kTownRouteAlpha;
    EVec3 previous = FTileToWorldSpace3WithZRayCast(destinations.front(), 1.0f + storyHeight);
    for (std::size_t i = 1; i < destinations.size(); ++i)
    {
        EVec3 point = FTileToWorldSpace3WithZRayCast(destinations[i], 1.0f + storyHeight);
        // Only the last stretch is shortened, to length 1: from (10, 0, 0) toward (50, 0, 0) the
        // line ends at (11, 0, 0).
        if (!lotRoute && i + 1 == destinations.size())
        {
            // A town route's far end may lie across the town: only its
            // direction is shown.
            const EVec3 step = point - previous;
            const float length = std::sqrt(step * step);
            if (length > 0.0f)
                point = previous + step * (1.0f / length);
        }
        // Repeated destinations give a vector without length or direction, so they are skipped.
        if (!(point == previous))
            draw.Vector(rc, previous, point, width, lineColour);
        previous = point;
    }

    EBoundSphere bound;
    if (On(kDrawRoutePersonBound) && services.GetPersonBoundSphere(person, bound))
        draw.WireSphere(rc, bound, colour, 16, 3);
    // The selected person is left out because Draw handles that partition under an option of its
    // own.
    if (On(kDrawPartitionOfEachNpc) && person != Selected())
        DrawPartitionAroundTav(rc, person);
}

void NPCMgr::DrawPartitionAroundTav(ERC* rc, cXPerson* person)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || !person)
        return;
    // The room field is cut to its low byte to fit the room argument.
    Room* room = world->GetRoomFromPosition(person->GetLocation(),
                                            static_cast<unsigned char>(person->GetData(kFieldRoom) & 0xFF));
    if (room)
        DrawPartition(rc, room->GetPartition(), ElevationHeight(person));
}

EVec3 NPCMgr::FTileToWorldSpace3WithZRayCast(const FTilePt& point, float offset)
{
    EVec3 position = point.ToWorldSpace3();
    float height = 0.0f;
    // The result is not checked: without a level, the default services leave height at 0 and the
    // point ends up at offset. The point's own z serves only to place the start of the ray.
    GetCollisionServices().FindOuterLotIntersectionDown(position, kGroundRayRaise, height, nullptr);
    position.z = height + offset;
    return position;
}

// Serves both room partitions and route rectangles. All boxes of one call share the same floor
// height, whatever the ground below them.
void DrawPartition(ERC* rc, const std::vector<PenaltyRect>& rectangles, float height)
{
    DebugPrimitives& draw = GetDebugPrimitives();
    for (const PenaltyRect& rectangle : rectangles)
    {
        // The router keeps y in left and right, x in top and bottom.
        const FTilePt low{rectangle.top, rectangle.left};
        const FTilePt high{rectangle.bottom, rectangle.right};
        EVec3 a = low.ToWorldSpace3();
        EVec3 b = high.ToWorldSpace3();
        a.z = height;
        b.z = height + kPartitionBoxHeight;
        // Penalty 0 gives grey 0.5, 1073741824 gives 0.75, and values near 2147483648 approach
        // white.
        const float grey = 0.5f + 0.5f * static_cast<float>(static_cast<double>(rectangle.penalty) / 2147483648.0);
        draw.Cube(rc, EBound3(a, b), EVec4(grey, grey, grey, kPartitionAlpha));
    }
}
