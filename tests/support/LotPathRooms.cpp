/*
 * Builds reproducible test rooms on a grid of tiles 16 units wide and turns them into routing
 * parameters. MakeRoom reserves the start and goal tiles first, then drops furniture at random
 * until the wanted share is covered or the tries run out. MakeParams only points at the room's
 * lists, so the room must outlive the parameters.
 */
#include "tests/support/LotPathRooms.h"

#include <random>

namespace lotpath_rooms
{

GeneratedRoom MakeRoom(int tiles, int coverPercent, unsigned int seed)
{
    GeneratedRoom room;
    room.tiles = tiles;
    const int size = tiles * 16;
    // Walls one tile thick just outside the floor.
    room.obstacles.push_back(PenaltyRect(-16, -16, size + 16, 0, PenaltyRect::kImpassable));
    room.obstacles.push_back(PenaltyRect(-16, size, size + 16, size + 16, PenaltyRect::kImpassable));
    room.obstacles.push_back(PenaltyRect(-16, 0, 0, size, PenaltyRect::kImpassable));
    room.obstacles.push_back(PenaltyRect(size, 0, size + 16, size, PenaltyRect::kImpassable));

    // The raw generator output is used with %, because its sequence is fixed by the standard while
    // that of the library distributions is not. Adding or reordering draws changes every room.
    std::mt19937 random(seed);
    // 0 is free, 1 furniture, 2 reserved.
    std::vector<unsigned char> used(static_cast<size_t>(tiles * tiles), 0);
    auto at = [&](int x, int y) -> unsigned char& { return used[static_cast<size_t>(y * tiles + x)]; };
    // Keep the start's and the goals' tiles free.
    const int startTile = 1;
    at(startTile, startTile) = 2;
    // Needs at least 3 tiles, or tiles - 3 turns negative and indexes outside used.
    const int goalTiles[4][2] = {{tiles - 2, tiles - 2}, {tiles - 2, 1}, {1, tiles - 2}, {tiles / 2, tiles - 3}};
    for (const auto& g : goalTiles)
        at(g[0], g[1]) = 2;

    // 20 tiles at 30 percent give 120; the last piece may overshoot this by up to 5.
    const int target = tiles * tiles * coverPercent / 100;
    int covered = 0;
    int tries = 0;
    PenaltyRect underFurniture;
    bool haveHidden = false;
    // The limit on tries ends the loop when the remaining gaps cannot take enough furniture.
    while (covered < target && tries++ < tiles * tiles * 20)
    {
        const int w = 1 + static_cast<int>(random() % 3);
        const int h = 1 + static_cast<int>(random() % 2);
        const int x = static_cast<int>(random() % static_cast<unsigned int>(tiles - w + 1));
        const int y = static_cast<int>(random() % static_cast<unsigned int>(tiles - h + 1));
        bool free = true;
        for (int cx = x; cx < x + w && free; ++cx)
            for (int cy = y; cy < y + h && free; ++cy)
                free = at(cx, cy) == 0;
        if (!free)
            continue;
        for (int cx = x; cx < x + w; ++cx)
            for (int cy = y; cy < y + h; ++cy)
                at(cx, cy) = 1;
        covered += w * h;
        const bool passable = random() % 5 == 0;
        PenaltyRect r(x * 16, y * 16, (x + w) * 16, (y + h) * 16, passable ? 10 : PenaltyRect::kImpassable);
        // Furniture grows by half a person, as the route search sees it.
        if (!passable)
        {
            // Reaches 3 units into the neighbouring tiles; starts and goals sit 8 units in, so
            // they stay clear.
            InflateRect(r, 3, 3);
            if (!haveHidden)
            {
                underFurniture = r;
                haveHidden = true;
            }
        }
        room.obstacles.push_back(r);
    }
    // Without any impassable piece, a block is added so that the hidden goal still has something
    // over it.
    if (!haveHidden)
    {
        underFurniture = PenaltyRect(size / 2, size / 2, size / 2 + 16, size / 2 + 16, PenaltyRect::kImpassable);
        room.obstacles.push_back(underFurniture);
    }

    room.start = IPoint{startTile * 16 + 8, startTile * 16 + 8};
    int priority = 0;
    for (const auto& g : goalTiles)
    {
        const int x = g[0] * 16 + 8;
        const int y = g[1] * 16 + 8;
        // Penalties alternate 0, 16, 0, 16, so the nearest goal need not be the cheapest.
        room.goals.push_back(PenaltyRect(x, y, x + 1, y + 1, 16 * (priority++ % 2)));
    }
    const IPoint hidden = RectCentre(underFurniture);
    room.goals.push_back(PenaltyRect(hidden.x, hidden.y, hidden.x + 1, hidden.y + 1, 0));
    return room;
}

RoutingParams MakeParams(const GeneratedRoom& room, CCollisionGrid* grid, bool capFreeRects)
{
    RoutingParams params;
    // Pointers into the room: adding goals or obstacles later shows through, and a temporary room
    // would leave them dangling.
    params.mGoalRects = &room.goals;
    params.mObstacleRects = &room.obstacles;
    params.mStart = room.start;
    params.mFlag1 = true;
    params.mLimitFreeRects = capFreeRects;
    params.mFreeRectCap = capFreeRects ? 128 : 0;
    params.mOpenGroundPenalty = capFreeRects ? 3 : 0;
    params.mSmooth = true;
    params.mCollisionGrid = grid;
    return params;
}

void InitGrid(CCollisionGrid& grid)
{
    grid.Initialize(100, 1100);
}

} // namespace lotpath_rooms
