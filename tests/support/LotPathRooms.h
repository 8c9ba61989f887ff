// Generated rooms for the lot path search: a walled square of floor with
// furniture scattered over a share of it, a start, several goals and one
// goal under a piece of furniture that no route can reach.
#pragma once

#include "simulation/world/lotpath/SpacePartition.h"

#include <vector>

namespace lotpath_rooms
{

struct GeneratedRoom
{
    int tiles = 0;
    std::vector<PenaltyRect> obstacles;
    std::vector<PenaltyRect> goals;
    IPoint start;
};

// The same arguments always give the same room. Some furniture is passable
// at a penalty, the rest impassable; the last goal lies under furniture.
GeneratedRoom MakeRoom(int tiles, int coverPercent, unsigned int seed);

// Routing parameters for the room over a grid the caller has filled with
// room.obstacles.
RoutingParams MakeParams(const GeneratedRoom& room, CCollisionGrid* grid, bool capFreeRects);

// A grid large enough for the largest generated room.
void InitGrid(CCollisionGrid& grid);

} // namespace lotpath_rooms
