/*
 * Turns the area of each passive influence into a list of grid tiles, and keeps for each reached
 * tile the items that reach it. The tile list inside the item and the cells of the map mirror each
 * other: adding fills both, and removal walks the item's list to find its cells. Areas are
 * polygons or squares, and each candidate tile must pass the room and lot test before it is
 * recorded. Targets are not listed in the cells; they look up their own tiles there, and the first
 * matching influence runs a tree on the target's object.
 */
#include "simulation/person/influence/PassiveInfluenceMap.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <algorithm>
#include <cmath>

namespace Simulation
{

PassiveInfluenceMap* PassiveInfluenceMap::s_passiveInfluenceMap = nullptr;

namespace
{

// Widths in steps of 60 degrees, indexed by shape: 60, 120 and 180 degrees, then the full turn.
constexpr int kShapeArcSizes[4] = {1, 2, 3, 6};
// One step ahead for each facing, in the same order as kFacingAngles: facing 0 points to -y (270
// degrees), facing 2 to +x (0 degrees). The tables must change together.
constexpr int kAheadX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kAheadY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr double kPi = 3.14159265358979323846;

// Positions come in sixteenths of a tile: 40 gives tile 2, and -8 gives tile 0.
int WholeTile(int sixteenths)
{
    // Rounded toward zero, as the grid's own tile of a point is.
    return sixteenths / 16;
}

int Truncated(float value)
{
    return static_cast<int>(value);
}

} // namespace

// For example, 9 gives 1 and -1 gives 7.
int PassiveInfluenceFacing(const cXObject* object)
{
    // A negative facing would index outside the tables; the low three bits
    // are the facing modulo 8 for every sane value.
    return object->GetDirection() & 7;
}

PassiveInfluenceMap::PassiveInfluenceMap(int width, int height) : mWidth(width), mHeight(height)
{
    // The newest map becomes the registered one.
    s_passiveInfluenceMap = this;
}

PassiveInfluenceMap::~PassiveInfluenceMap()
{
    EmptyMap();
    // A map that has since been replaced must not unregister its successor.
    if (s_passiveInfluenceMap == this)
        s_passiveInfluenceMap = nullptr;
}

void PassiveInfluenceMap::InstallFactory()
{
    SetPassiveInfluenceMapFactory([](int w, int h) -> std::unique_ptr<::PassiveInfluenceMap> {
        return std::make_unique<PassiveInfluenceMap>(w, h);
    });
}

// Also serves to refresh an item that has moved or turned: its old cells are cleared first,
// because the recalculation overwrites the only record of where it was listed. An item whose area
// comes out empty is listed nowhere.
void PassiveInfluenceMap::AddItemToMap(PassiveInfluenceItem* item)
{
    if (!item->GetTileVector().empty())
        RemoveItemFromMap(item);
    CalculateAffectedArea(item);
    for (const PassiveInfluenceTile& tile : item->GetTileVector())
        mCells[GetTileIndex(tile.x, tile.y)].push_back(item);
}

void PassiveInfluenceMap::RemoveItemFromMap(PassiveInfluenceItem* item)
{
    for (const PassiveInfluenceTile& tile : item->GetTileVector())
    {
        auto cell = mCells.find(GetTileIndex(tile.x, tile.y));
        // EmptyMap drops the cells but leaves the items' tile lists alone, so a recorded tile may
        // have no cell left.
        if (cell == mCells.end())
            continue;
        std::vector<PassiveInfluenceItem*>& list = cell->second;
        auto found = std::find(list.begin(), list.end(), item);
        if (found != list.end())
            list.erase(found);
        // Empty cells are dropped, so a lookup gives null rather than an empty list.
        if (list.empty())
            mCells.erase(cell);
    }
    item->GetTileVector().clear();
}

const std::vector<PassiveInfluenceItem*>* PassiveInfluenceMap::GetListForTile(int x, int y) const
{
    // The index does not check its range: with a height of 100, (0, 100) and (1, 0) both give 100,
    // so the caller must pass a tile inside the grid.
    auto cell = mCells.find(GetTileIndex(x, y));
    return cell == mCells.end() ? nullptr : &cell->second;
}

void PassiveInfluenceMap::EmptyMap()
{
    mCells.clear();
}

// Rebuilds only the item's own tile list; the cells are untouched, so a listed item goes through
// AddItemToMap instead. The list stays empty without an object, for an object outside the grid,
// for types without an area, and for shapes other than 0 to 4.
void PassiveInfluenceMap::CalculateAffectedArea(PassiveInfluenceItem* item)
{
    item->GetTileVector().clear();
    const cXObject* object = item->GetObject();
    if (!object)
        return;
    const FTilePt location = object->GetLocation();
    const int x = WholeTile(location.x);
    const int y = WholeTile(location.y);
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight)
        return;
    int shape = 0;
    int radius = 0;
    switch (item->GetType())
    {
    case PassiveInfluenceItem::kPersonCustom:
    case PassiveInfluenceItem::kPersonTemplate:
    {
        const auto* person = static_cast<const PassiveInfluencePerson*>(item);
        shape = person->GetShape();
        radius = person->GetRadiusInTiles();
        break;
    }
    case PassiveInfluenceItem::kObject:
    {
        const auto* influence = static_cast<const PassiveInfluenceObject*>(item);
        shape = influence->GetShape();
        radius = influence->GetRadiusInTiles();
        break;
    }
    default:
        return;
    }
    const int facing = PassiveInfluenceFacing(object);
    // Set before any filling, since FilledArc_Line builds its tiles on this level.
    mLevel = object->GetLevel();
    if (shape >= 0 && shape <= 2)
    {
        FilledArc(kShapeArcSizes[shape], radius, kFacingAngles[facing], x, y, item);
    }
    else if (shape == 3)
    {
        // A full turn ignores the facing.
        FilledArc(kShapeArcSizes[shape], radius, 0, x, y, item);
    }
    else if (shape == 4)
    {
        // A square lying ahead of the object, with the object's tile on its near edge, or at its
        // corner for a diagonal facing. Radius 3 gives half 2: from (10, 10) facing +x the centre
        // is (12, 10), and the square covers x 10 to 14 and y 8 to 12.
        const int half = (radius + 1) / 2;
        const int centreX = x + half * kAheadX[facing];
        const int centreY = y + half * kAheadY[facing];
        for (int tx = centreX - half; tx <= centreX + half; ++tx)
        {
            for (int ty = centreY - half; ty <= centreY + half; ++ty)
            {
                if (tx < 0 || tx >= mWidth || ty < 0 || ty >= mHeight)
                    continue;
                if (TestRoomLotLimitations(CTilePt(tx, ty, mLevel), object, item))
                    item->GetTileVector().push_back({tx, ty});
            }
        }
    }
}

void PassiveInfluenceMap::CalculateTargetArea(PassiveInfluenceItem* item)
{
    if (item->GetType() != PassiveInfluenceItem::kTarget || !item->GetObject())
        return;
    const FTilePt location = item->GetObject()->GetLocation();
    // Appends to whatever tiles the item already has, without clearing them.
    item->GetTileVector().push_back({WholeTile(location.x), WholeTile(location.y)});
}

bool PassiveInfluenceMap::TestRoomLotLimitations(const CTilePt& tile, const cXObject* object,
                                                 const PassiveInfluenceItem* item)
{
    // The cast below holds only for these three types, which all derive from
    // PassiveInfluencePerson; other items are never confined.
    const int type = item->GetType();
    // Movables are confined as their callers ask, like area influences.
    if (type != PassiveInfluenceItem::kPersonCustom && type != PassiveInfluenceItem::kPersonTemplate &&
        type != PassiveInfluenceItem::kMovable)
        return true;
    const auto* person = static_cast<const PassiveInfluencePerson*>(item);
    const EVec2 position(static_cast<float>(tile.GetX()), static_cast<float>(tile.GetY()));
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(position) : nullptr;
    switch (person->GetLimitation())
    {
    case PassiveInfluencePerson::kRoom:
    {
        // A tile on no lot, or outside its lot's tile data, has no room to compare and fails.
        const TileDataSet* data = lot ? lot->GetTileDataSet().get() : nullptr;
        if (!data)
            return false;
        const CTilePt local = data->WorldToLocal(tile);
        if (data->OutOfBounds(local))
            return false;
        return data->GetRoomLayer().GetValue(local) == object->GetData(kFieldRoom);
    }
    case PassiveInfluencePerson::kLot:
        // A tile on no lot counts as lot 0, so it matches only an object whose own lot field is 0.
        return object->GetData(kFieldLotID) == (lot ? lot->GetLogicalLotID() : 0);
    default:
        return true;
    }
}

void PassiveInfluenceMap::FilledArc_Polygon(int arcSize, int radius, int angle, int x, int y, int* count,
                                            vert2* vertices)
{
    if (angle > 359)
        angle %= 360;
    // Start at the far end of the arc, half its width past the facing; the rim loop then steps
    // back by 60 degrees. Width 2 at angle 0 gives rim points at 60, 0 and -60.
    angle += arcSize * 30;
    int n = 0;
    // Narrow wedges need the centre as their tip. The half disc does not, as its straight side
    // already runs through the centre, and the full turn is a closed hexagon.
    if (arcSize == 1 || arcSize == 2)
        vertices[n++] = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    int rim = 0;
    switch (arcSize)
    {
    case 1:
        rim = 2;
        break;
    case 2:
        rim = 3;
        break;
    case 3:
        rim = 4;
        break;
    case 6:
        rim = 6;
        break;
    default:
        break;
    }
    for (int i = 0; i < rim; ++i, angle -= 60)
    {
        const float a = static_cast<float>(angle * kPi / 180.0);
        // The added half puts the outline around the middle of the object's tile.
        vertices[n++] = {static_cast<float>(x) + static_cast<float>(radius) * std::cos(a) + 0.5f,
                         static_cast<float>(y) + static_cast<float>(radius) * std::sin(a) + 0.5f};
    }
    *count = n;
}

// Fills the convex outline row by row from its top vertex, with one walker going down each side.
// Width 1, radius 4, angle 0 at (10, 10) gives (10.5, 10.5), (13.96, 12.5) and (13.96, 8.5). Rows
// 8 to 12 then cover x 13, 12 to 13, 10 to 13, 12 to 13, and 13: ten tiles.
void PassiveInfluenceMap::FilledArc(int arcSize, int radius, int angle, int x, int y, PassiveInfluenceItem* item)
{
    if (radius <= 0)
    {
        // Without a radius only the object's own tile is left.
        FilledArc_Line(x, x, y, item);
        return;
    }
    vert2 v[kMaxVertices];
    int count = 0;
    FilledArc_Polygon(arcSize, radius, angle, x, y, &count, v);
    // An arc size the polygon does not know yields no vertices and so no tiles.
    if (count < 3)
        return;
    int top = 0;
    for (int i = 1; i < count; ++i)
    {
        if (v[i].y < v[top].y)
            top = i;
    }
    struct Walker
    {
        int vertex;
        int previous;
        float x;
        float slope;
    };
    // Both walkers start having come from the top vertex: a walker that
    // meets the other's previous vertex has gone round the whole outline.
    Walker forward{top, top, 0.0f, 0.0f};
    // Rim angles fall with the index while y grows downwards, so forward follows the left side and
    // backward the right, which is the order FilledArc_Line expects.
    Walker backward{top, top, 0.0f, 0.0f};
    int row = Truncated(v[top].y);
    auto edge = [&v](Walker& walker) {
        const vert2& from = v[walker.previous];
        const vert2& to = v[walker.vertex];
        walker.x = from.x;
        // Called only when the two ends lie in different rows, so the height is never zero. The
        // slope is the change of x per row.
        walker.slope = (to.x - from.x) / (to.y - from.y);
    };
    // A row per step; the outline cannot take more rows than its height.
    for (int guard = 0; guard <= 2 * radius + 4; ++guard)
    {
        // Passes every vertex in this row, so flat edges are skipped and the walker ends on an
        // edge that leads further down.
        while (Truncated(v[forward.vertex].y) == row)
        {
            forward.previous = forward.vertex;
            forward.vertex = (forward.vertex + 1) % count;
            if (forward.vertex == backward.previous)
            {
                FilledArc_Line(Truncated(forward.x), Truncated(backward.x), row, item);
                return;
            }
            if (Truncated(v[forward.vertex].y) != row)
                edge(forward);
        }
        while (Truncated(v[backward.vertex].y) == row)
        {
            backward.previous = backward.vertex;
            backward.vertex = (backward.vertex + count - 1) % count;
            if (backward.vertex == forward.previous)
            {
                FilledArc_Line(Truncated(forward.x), Truncated(backward.x), row, item);
                return;
            }
            if (Truncated(v[backward.vertex].y) != row)
                edge(backward);
        }
        FilledArc_Line(Truncated(forward.x), Truncated(backward.x), row, item);
        forward.x += forward.slope;
        backward.x += backward.slope;
        ++row;
    }
}

void PassiveInfluenceMap::FilledArc_Line(int x0, int x1, int y, PassiveInfluenceItem* item)
{
    // Clipped before the loop, so no tile outside the grid gets into an item's list.
    if (y < 0 || y >= mHeight || x1 < 0 || x0 >= mWidth)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, mWidth - 1);
    const cXObject* object = item->GetObject();
    for (int x = x0; x <= x1; ++x)
    {
        if (TestRoomLotLimitations(CTilePt(x, y, mLevel), object, item))
            item->GetTileVector().push_back({x, y});
    }
}

bool PassiveInfluenceMap::CheckObjectInfluence(PassiveInfluenceTarget* target)
{
    // The lists may change while a tree runs; work from a copy of the tiles.
    const PassiveInfluenceTiles tiles = target->GetTileVector();
    for (const PassiveInfluenceTile& tile : tiles)
    {
        const std::vector<PassiveInfluenceItem*>* list = GetListForTile(tile.x, tile.y);
        if (!list)
            continue;
        for (PassiveInfluenceItem* item : *list)
        {
            if (item->GetType() != PassiveInfluenceItem::kObject)
                continue;
            auto* influence = static_cast<PassiveInfluenceObject*>(item);
            // One side stores the kind signed, the other unsigned; without the cast, kinds above
            // 127 would never compare equal.
            if (static_cast<unsigned char>(influence->GetTargetKind()) != target->GetTargetKind())
                continue;
            if (target->IsLockedOut(influence->GetObject()))
                continue;
            // At most one influence acts per call. Returning here also means the cell's list,
            // which the tree may have changed, is not read again.
            return ApplyInfluence(influence, target);
        }
    }
    return true;
}

bool PassiveInfluenceMap::ApplyInfluence(PassiveInfluenceObject* influence, PassiveInfluenceTarget* target)
{
    cXObject* object = target->GetObject();
    // The tree may take the influence away; its object stays until the
    // tick ends.
    cXObject* source = influence->GetObject();
    if (object->RunTree(kEntryPassiveInfluence, source->GetID(), nullptr) != 1)
        return false;
    // An object the tree took out of the world gets no lockout, and the target is not touched
    // again.
    if (!object->IsInWorld())
        return true;
    const short temp = object->GetTemp(0);
    // The tree sets the lockout through temp 0: 45 locks this source out for 45 ticks, 0 for the
    // default 30.
    target->GetLockouts().emplace_back(source, temp != 0 ? temp : kDefaultLockoutTicks);
    return true;
}

PassiveInfluenceItem* PassiveInfluenceMap::NotifySimulator(cXPerson* person, int x, int y,
                                                           std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                           std::vector<ActiveTopicNumber>& topics,
                                                           std::vector<Skills::SkillIncrement>& skills)
{
    PassiveInfluenceSystem* system = PassiveInfluenceSystem::s_passiveInfluenceSystem;
    // Without a system the three lists stay as the caller passed them.
    return system ? system->NotifySimulator(person, x, y, moodlets, topics, skills) : nullptr;
}

} // namespace Simulation
