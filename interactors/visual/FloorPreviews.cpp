/*
 * Draws the floor tool's cursor and its preview each time DrawFloorTool is called, reading the
 * tool's state through FloorToolView. Without an anchor both cursor parts share one spot, and a
 * fill previews the room under the cursor; with an anchor, GetFloorCorners pulls the parts apart
 * and the dragged rectangle is previewed. DrawFloorTool sets the ambient light and selects the
 * shader before it calls a preview function, which then only supplies geometry. Both preview
 * functions rely on that state and draw with whatever shader and light are current.
 */
#include "interactors/visual/FloorPreviews.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/math/EMat4.h"
#include "interactors/core/Interactor.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/ERC.h"
#include "simulation/town/services/Player.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <cmath>

namespace InteractorModule
{

namespace
{

const unsigned int kFloorBaseAnchored = EResourceManager::CalcId("CURSOR_FLOORPAINTER_BASE_ANCHORED");
const unsigned int kFloorPointerAnchored = EResourceManager::CalcId("CURSOR_FLOORPAINTER_POINTER_ANCHORED");

constexpr unsigned int kFloorGeometryMode = 8;
constexpr float kCornerOffset = 0.125f;
constexpr float kCornerLift = 0.1f;
constexpr float kRoomTileHeight = 0.05f;
constexpr float kFloorPi = 3.14159265f;

// With no directional or point lights the ambient colour alone lights the preview, so white shows
// the floor plainly and red tints it evenly.
void FloorAmbient(ERC* rc, const EVec3& colour)
{
    ELights lights;
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = colour;
    rc->Lights(&lights);
}

// The angle is in radians; at 0 the matrix is a plain translation.
EMat4 FloorAt(const EVec3& p, float angle)
{
    EMat4 m;
    m.Translate(p);
    if (angle != 0.0f)
        m.PreRotateZ(angle);
    return m;
}

} // namespace

// The turn is chosen from the tile centres, so movement within one tile does not flip the cursor,
// while the offsets are added to the positions as passed in.
FloorCorners GetFloorCorners(const EVec3& anchor, const EVec3& cursor)
{
    EVec3 a;
    EVec3 c;
    SnapPositionToTile(anchor, a, kSnapTileCentre);
    SnapPositionToTile(cursor, c, kSnapTileCentre);
    float dx = c.x - a.x;
    float dy = c.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dragging within one tile gives a length of 0, which must not be divided by; dx and dy then
    // stay 0 and the unturned default applies.
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    float ax = -kCornerOffset;
    float ay = -kCornerOffset;
    float angle = 0.0f;
    // Each quadrant owns one of its bordering axes, so a straight drag matches exactly one case:
    // +y takes the first turn, -x the second, -y the third and +x the last. For a drag from (5, 5)
    // to (2, 5), dx is -1 and dy 0, which gives a quarter turn, the anchor part at (5.125, 4.875)
    // and the cursor part at (1.875, 5.125), each pushed outwards from the other.
    if (dx == 0.0f && dy == 0.0f)
    {
    }
    else if (dx >= 0.0f && dy > 0.0f)
    {
    }
    else if (dx < 0.0f && dy >= 0.0f)
    {
        ax = kCornerOffset;
        angle = kFloorPi / 2.0f;
    }
    else if (dx <= 0.0f && dy < 0.0f)
    {
        ax = kCornerOffset;
        ay = kCornerOffset;
        angle = kFloorPi;
    }
    else
    {
        ay = kCornerOffset;
        angle = 3.0f * kFloorPi / 2.0f;
    }
    FloorCorners out;
    out.anchor = anchor + EVec3(ax, ay, kCornerLift);
    // The negated offset puts this part on the opposite corner, so the pair encloses the rectangle
    // whichever way it is dragged.
    out.cursor = cursor + EVec3(-ax, -ay, kCornerLift);
    out.angle = angle;
    return out;
}

void DrawFloorTool(InteractorVisualizer& visualizer, FloorToolView& tool)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    Interactor& interactor = tool.GetFloorInteractor();
    const EVec3 cursor = tool.GetEndPoint();
    const EVec3& colour = Player::s_interactorColor;
    const float h = GetInsideElevatedHeightOfStory(interactor) + GetFloorPreviewDrawOffset();
    const EMat4 m = FloorAt(EVec3(cursor.x, cursor.y, h), 0.0f);
    if (!tool.IsInAnchorState())
    {
        if (tool.GetIsAnchorDrawingOn())
        {
            visualizer.DrawResource(interactor, kFloorBaseAnchored, colour, m);
            visualizer.DrawResource(interactor, kFloorPointerAnchored, colour, m);
        }
        // The cursor models above go through the visualizer and need no render context here; the
        // room preview does, so it is skipped without one.
        if (tool.IsInFillState() && rc)
        {
            FloorAmbient(rc, tool.IsInInvalidState() ? red : white);
            const unsigned int shader = tool.IsInPlaceMode() ? tool.GetSelectedFloorShader() : kRemoveFloorShaderId;
            if (visualizer.SelectShader(interactor, shader))
            {
                rc->EnableGeometryModes(kFloorGeometryMode);
                DrawFloorRoomPreview(interactor, cursor);
            }
        }
        return;
    }
    const FloorCorners corners = GetFloorCorners(tool.GetAnchorPos(), cursor);
    visualizer.DrawResource(interactor, kFloorBaseAnchored, colour, FloorAt(corners.anchor, corners.angle));
    visualizer.DrawResource(interactor, kFloorPointerAnchored, green, FloorAt(corners.cursor, corners.angle));
    if (!rc)
        return;
    FloorAmbient(rc, tool.IsInInvalidState() ? red : white);
    // Shader 0 remains when the tool is neither building nor removing; the rectangle is drawn only
    // if the visualizer accepts the selection.
    unsigned int shader = 0;
    if (tool.IsInBuildState())
        shader = tool.GetSelectedFloorShader();
    else if (tool.IsInRemoveState())
        shader = kRemoveFloorShaderId;
    if (!visualizer.SelectShader(interactor, shader))
        return;
    DrawFloorRectPreview(tool.GetAnchorPos(), cursor);
}

void DrawFloorRectPreview(const EVec3& anchor, const EVec3& cursor)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!rc)
        return;
    // The lots lie in world tiles: the house adds no offset of its own.
    const EVec3 o;
    // The cast cuts the fraction off towards zero, so the corners are expected to be snapped
    // already.
    const int ax = static_cast<int>(anchor.x - o.x);
    const int ay = static_cast<int>(anchor.y - o.y);
    const int cx = static_cast<int>(cursor.x - o.x);
    const int cy = static_cast<int>(cursor.y - o.y);
    // Tiles are centred on whole numbers, so half a tile is added on both sides to cover the end
    // tiles fully. With the anchor at x 5 and the cursor at x 2 the quad runs from 1.5 to 5.5,
    // four tiles wide; min and max make the drag direction irrelevant.
    const float x0 = static_cast<float>(std::min(ax, cx)) - 0.5f + o.x;
    const float x1 = static_cast<float>(std::max(ax, cx)) + 0.5f + o.x;
    const float y0 = static_cast<float>(std::min(ay, cy)) - 0.5f + o.y;
    const float y1 = static_cast<float>(std::max(ay, cy)) + 0.5f + o.y;
    // The corners are already world coordinates, so a model matrix left by an earlier draw must
    // not move them.
    rc->ModelMatrixId();
    DrawFlatQuad(rc, x0, y0, x1, y1, anchor.z + GetFloorPreviewDrawOffset(), std::max(x1 - x0, 1.0f),
                 std::max(y1 - y0, 1.0f), 128, 128);
}

void DrawFloorRoomPreview(Interactor& interactor, const EVec3& end)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    const cFixedWorld* world = GetFixedWorld();
    if (!rc || !world)
        return;
    const int story = interactor.GetActualStory();
    // The arguments are swapped on purpose: a tile's X follows world y and its Y follows world x,
    // and the drawing below swaps them back.
    const CTilePt t(static_cast<int>(end.y), static_cast<int>(end.x), story);
    unsigned char id = world->GetRoom(t);
    RoomManager* rooms = world->GetRoomManagerFromPosition(
        EVec3(static_cast<float>(t.GetX()), static_cast<float>(t.GetY()), static_cast<float>(story)));
    const std::shared_ptr<TileDataSet> data = rooms ? rooms->GetTileData() : nullptr;
    if (!rooms || !data)
        return;
    // A tile cut by a diagonal wall belongs to two rooms and carries this marker in place of a
    // room id. The preview takes the first room the diagonal resolves to.
    if (id == TileDataSet::kSplitRoom)
    {
        unsigned char first = 0;
        unsigned char second = 0;
        Room::Sides a = Room::kNoSide;
        Room::Sides b = Room::kNoSide;
        rooms->ResolveDiagonal(data->WorldToLocal(t), &first, &second, &a, &b);
        id = first;
    }
    // Id 0 means no room, so nothing is drawn there.
    const Room* room = id != 0 ? rooms->GetRoom(id) : nullptr;
    if (!room || room->GetTiles().empty())
        return;
    rc->SetMipMap(0.2f, 0);
    // Room tiles are counted from the tile data's origin, so the matrix carries that origin, with
    // X and Y swapped as above, and the story's height. With the origin at X 10, Y 20, a tile at X
    // 3, Y 7 covers world x 26.5 to 27.5 and world y 12.5 to 13.5.
    EMat4 m;
    m.Translate(EVec3(static_cast<float>(data->GetOriginY()), static_cast<float>(data->GetOriginX()),
                      GetInsideElevatedHeightOfStory(interactor) + GetFloorPreviewDrawOffset()));
    rc->ModelMatrices(&m, 1);
    const EVec3 o;
    for (const CTilePt& tile : room->GetTiles())
    {
        // A room's tile list can name other levels; their tiles would otherwise be drawn at this
        // story's height.
        if (tile.GetLevel() != story)
            continue;
        const float ty = static_cast<float>(tile.GetY());
        const float tx = static_cast<float>(tile.GetX());
        DrawFlatQuad(rc, ty - 0.5f + o.x, tx - 0.5f + o.y, ty + 0.5f + o.x, tx + 0.5f + o.y, kRoomTileHeight, 1.0f,
                     1.0f, 128, 128);
    }
}

} // namespace InteractorModule
