/*
 * Turns wall lines, given as two end points, into what the building tools need: the side facing
 * the camera, the tiles along the line, the room of a tile. A line drawn either way must give the
 * same answer, so GetVisibleSideOfWall and ForcePointDir share one order: increasing y for equal x
 * or a negative slope, otherwise increasing x. World positions and tiles order their coordinates
 * differently, so x and y change places where one becomes the other.
 */
#include "interactors/core/WallGeometry.h"

#include "presentation/camera/ETavsCam.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <cmath>
#include <utility>

namespace InteractorModule
{

namespace
{

EVec2 Normalised(const EVec2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? EVec2(v.x / length, v.y / length) : EVec2();
}

int InsideStory(const EVec3& at)
{
    const LotsLayout* layout = GetTownLayout();
    return layout ? layout->GetInsideStoryFromHeight(EVec3(at.y, at.x, at.z)) : 1;
}

} // namespace

int GetVisibleSideOfWall(ETavsCam* camera, const EVec3& a, const EVec3& b, EVec3* offsetOut)
{
    if (offsetOut)
        *offsetOut = EVec3();
    EVec2 from(a.x, a.y);
    EVec2 to(b.x, b.y);
    if (from.x == to.x && from.y == to.y)
        return 0;
    // Either way round, a wall has one normal.
    bool swap = false;
    if (a.x == b.x)
        swap = a.y > b.y;
    else if (a.y == b.y)
        swap = a.x > b.x;
    else if ((b.y - a.y) / (b.x - a.x) > 0.0f)
        swap = a.x > b.x;
    else
        swap = a.y > b.y;
    if (swap)
        std::swap(from, to);
    const EVec2 d(to.x - from.x, to.y - from.y);
    // The normal is the line turned by a quarter: a wall from (2, 5) to (2, 3) is swapped, giving
    // d = (0, 2) and n = (1, 0). Seen from larger x the side is 1 and the offset is 0.25 in x.
    const EVec2 n = Normalised(EVec2(d.y, -d.x));
    EVec2 view;
    if (camera)
    {
        const EVec3 v = camera->GetEye() - camera->GetTarget();
        view = Normalised(EVec2(v.x, v.y));
    }
    // Only the horizontal part of the view counts. Without a camera, or when it looks straight
    // down or along the wall, the product is 0 and so is the side.
    const int side = view.x * n.x + view.y * n.y > 0.0f ? 1 : 0;
    if (offsetOut)
    {
        const float sign = side == 1 ? 0.25f : -0.25f;
        *offsetOut = EVec3(n.x * sign, n.y * sign, 0.0f);
    }
    return side;
}

// For ends on grid corners, the shifts land each point in the middle of a tile, with tileB one
// past the last tile. A line from (2, 5) to (2, 3) covers rows 4 and 3 and gives (2.5, 4.5) and
// (2.5, 2.5); drawn the other way it gives (2.5, 3.5) and (2.5, 5.5).
void ConvertVertsToTiles(const EVec3& a, const EVec3& b, CTilePt& tileA, CTilePt& tileB)
{
    EVec2 p(a.x - 0.5f, a.y + 0.5f);
    EVec2 q(b.x - 0.5f, b.y + 0.5f);
    const float sx = b.x - a.x < 0.0f ? -1.0f : 1.0f;
    const float sy = b.y - a.y < 0.0f ? -1.0f : 1.0f;
    auto first = [&](float by) { p.x += by, q.x += by; };
    auto second = [&](float by) { p.y += by, q.y += by; };
    if (b.x == a.x)
    {
        if (sy > 0.0f)
            second(1.0f);
        first(1.0f);
        second(-1.0f);
    }
    else if (b.y == a.y)
    {
        if (sx <= 0.0f)
            first(-1.0f);
        first(1.0f);
    }
    else if (sx < 0.0f && sy < 0.0f)
        second(-1.0f);
    else if (sx > 0.0f && sy < 0.0f)
    {
        first(1.0f);
        second(-1.0f);
    }
    else if (sx > 0.0f && sy > 0.0f)
        first(1.0f);
    tileA.Set(p.y, p.x, InsideStory(a));
    tileB.Set(q.y, q.x, InsideStory(b));
}

void GetAdjacentTileCoordinates(eCTilePtDir direction, int n, EVec3& position)
{
    // Indexed by the value of eCTilePtDir: direction 5 with n = 2 moves the position by (2, 2),
    // and a negative n steps the opposite way.
    static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    const int index = static_cast<int>(direction);
    if (index < 0 || index > 7)
        return;
    position.x += static_cast<float>(kSteps[index][0] * n);
    position.y += static_cast<float>(kSteps[index][1] * n);
}

unsigned char GetRoomIdFromPoint(CTilePt& tile)
{
    const cFixedWorld* world = GetFixedWorld();
    if (!world || world->OutOfBounds(tile))
        return 0;
    // A tile split by a diagonal answers 251; the world resolves it to the
    // first of its two rooms.
    const unsigned char room = world->GetRoom(tile);
    if (room != 251)
        return room;
    return static_cast<unsigned char>(world->ResolveRoomID(FTilePt(tile.GetX(), tile.GetY()), tile.GetLevel()));
}

// Reorders a line of tiles whose second point is one past the end. After a swap both points move
// one step forward so that the same tiles stay covered: (2, 4) to (2, 2) covers rows 4 and 3 and
// becomes (2, 3) to (2, 5).
void ForcePointDir(CTilePt& a, CTilePt& b)
{
    auto shift = [](CTilePt& t, int dx, int dy) { t.Set(t.GetX() + dx, t.GetY() + dy); };
    if (a.GetX() == b.GetX())
    {
        if (a.GetY() > b.GetY())
        {
            std::swap(a, b);
            shift(a, 0, 1);
            shift(b, 0, 1);
        }
        return;
    }
    if (a.GetY() == b.GetY())
    {
        if (a.GetX() > b.GetX())
        {
            std::swap(a, b);
            shift(a, 1, 0);
            shift(b, 1, 0);
        }
        return;
    }
    const float slope = static_cast<float>(b.GetY() - a.GetY()) / static_cast<float>(b.GetX() - a.GetX());
    if (slope > 0.0f)
    {
        if (a.GetX() > b.GetX())
        {
            std::swap(a, b);
            shift(a, 1, 1);
            shift(b, 1, 1);
        }
    }
    else if (a.GetY() > b.GetY())
    {
        std::swap(a, b);
        shift(a, -1, 1);
        shift(b, -1, 1);
    }
}

void EorGetAdjacentTile(TileWallsSegment& segment, int side, DiagonalSideSelector& diagonal, CTilePt& p, CTilePt& q)
{
    // A diagonal wall has both its sides within one tile, so the side picks a half and the points
    // stay where they are.
    if (segment == kWallDiagonalA)
    {
        diagonal = side != 0 ? kSidePlusXPlusY : kSideMinusXMinusY;
        return;
    }
    if (segment == kWallDiagonalB)
    {
        diagonal = side != 0 ? kSideMinusXPlusY : kSidePlusXMinusY;
        return;
    }
    static constexpr int kDirectionIndex[8] = {2, 3, 1, 0, 7, 6, 4, 5};
    const int direction = static_cast<int>(CTilePt::GetTileDirection(p, q));
    if (direction < 0 || direction > 7)
        return;
    const CTilePt& step = CTilePt::sDirections[kDirectionIndex[direction]];
    int sign = 0;
    if (segment == kWallWest && side == 0)
        sign = -1;
    else if (segment == kWallNorth && side == 1)
        sign = 1;
    if (sign == 0)
        return;
    // The flip and the step belong together: the wall is now named from the neighbouring tile, by
    // the opposite segment.
    segment = static_cast<TileWallsSegment>(TileWalls::GetOppositeSegment(segment));
    p.Set(p.GetX() + sign * step.GetX(), p.GetY() + sign * step.GetY());
    q.Set(q.GetX() + sign * step.GetX(), q.GetY() + sign * step.GetY());
}

// Entries keep the order in which patterns were first seen: 7, 7, 3 gives 7 with count 2, then 3
// with count 1.
void IncrementSellCountForPattern(int pattern, std::vector<PatternSellCount>& counts)
{
    for (PatternSellCount& entry : counts)
    {
        if (entry.pattern == pattern)
        {
            ++entry.count;
            return;
        }
    }
    counts.push_back({pattern, 1});
}

bool IsCameraDirectorInControl()
{
    const ICameraDirector* director = GetInstalledCameraDirector();
    return director && director->IsInControl();
}

} // namespace InteractorModule
