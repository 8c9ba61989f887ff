/*
 * Draws the wall tool's cursor and a preview of the walls it is working on. DrawWallTool is the
 * entry point: it places the base and pointer models, then hands over to DrawWallRectPreview for
 * one segment or DrawRoomPreview for four sides. Both build their upright faces with
 * DrawVerticalRect, and in sell mode DrawPreviewOnAffectedWalls covers existing walls along the
 * run. Strips go to the render context in InteractorVisualizer::s_pERC, so the drawing belongs
 * inside the order-table callback, and shaders come from the interactor's resource set.
 */
#include "interactors/visual/WallPreviews.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/math/EMat4.h"
#include "interactors/core/Interactor.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/town/services/Player.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/TileDataSet.h"

#include <cmath>
#include <cstdlib>

namespace InteractorModule
{

namespace
{

const unsigned int kBaseAnchored = EResourceManager::CalcId("CURSOR_WALL_BASE_ANCHORED");
const unsigned int kPointerUnanchored = EResourceManager::CalcId("CURSOR_WALL_POINTER_UNANCHORED");
const unsigned int kPointerAnchored = EResourceManager::CalcId("CURSOR_WALL_POINTER_ANCHORED");
const unsigned int kGreenWall = EResourceManager::CalcId("BUILD_WALL_GREEN");
const unsigned int kRedWall = EResourceManager::CalcId("BUILD_WALL_RED");
const unsigned int kConstructionWall = EResourceManager::CalcId("WALLCONSTRUCTIONSHD");
const unsigned int kSellWall = EResourceManager::CalcId("TAVS_WALL_PAPER_SELL");

// The engine's less-or-equal depth compare, and its geometry mode of the
// strips.
constexpr int kCompareLessEqual = 2;
constexpr unsigned int kStripGeometryMode = 8;
// The cap stands this far off the wall's line on each side; the highlight
// starts this high so that it does not fight the floor.
constexpr float kCapHalfThickness = 0.05f;
constexpr float kHighlightBase = 0.05f;

ERShader* Shader(InteractorVisualizer& visualizer, WallToolView& tool, unsigned int id)
{
    InteractorResourceSet* set = visualizer.GetInteractorResourceSet(&tool.GetInteractor());
    return set ? set->GetShader(id) : nullptr;
}

// The state both strips draw with: depth tested, not written, lit only by
// white ambient light, in the world's own frame.
void StripState(ERC* rc, ERShader* shader)
{
    shader->Select(rc, 0);
    rc->ZTest(true, kCompareLessEqual, 1, 0);
    ELights lights;
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    rc->Lights(&lights);
    rc->SetGeometryModes(kStripGeometryMode);
    rc->ModelMatrixId();
}

EMat4 Turned(const EVec3& at, float angle)
{
    EMat4 m;
    m.Translate(at);
    if (angle != 0.0f)
        m.PreRotateZ(angle);
    return m;
}

ETavsCam* FirstCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

} // namespace

void DrawWallTool(InteractorVisualizer& visualizer, WallToolView& tool)
{
    if (!tool.GetIsDrawingEnabled())
        return;
    Interactor& interactor = tool.GetInteractor();
    const bool drawing = tool.IsAnchored() || tool.IsRoomPreview();
    const EVec3 anchorDraw = tool.GetAnchorDrawPos();
    const EVec3 end = tool.GetEndPoint();
    float angle = 0.0f;
    if (drawing)
    {
        // The angle is taken from the anchor's draw position, while the wall itself starts at
        // GetAnchorPoint further down. A run straight along y gives pi/2; with both points equal
        // atan2 gives 0.
        const EVec3 d = end - anchorDraw;
        angle = std::atan2(d.y, d.x);
    }
    const EVec3& colour = Player::s_interactorColor;
    visualizer.DrawResource(interactor, kBaseAnchored, colour, Turned(anchorDraw, angle));
    if (!drawing)
    {
        visualizer.DrawResource(interactor, kPointerUnanchored, colour, Turned(end, 0.0f));
        return;
    }
    const EMat4 pointer = Turned(end, angle);
    if (tool.IsValidWallSegment())
    {
        visualizer.DrawResource(interactor, kPointerAnchored, green, pointer);
        // A room's highlights are left to DrawRoomPreview, because its walls run along four sides
        // and not along the line from anchor to end.
        if (tool.IsSellMode() && !tool.IsRoomPreview())
            DrawPreviewOnAffectedWalls(visualizer, tool, tool.GetAnchorPoint(), end);
    }
    else
        visualizer.DrawResource(interactor, kPointerAnchored, red, pointer);
    const EVec3 anchor = tool.GetAnchorPoint();
    // Without a run there is no wall to show. The cursor models are drawn before this test and so
    // stay visible.
    if (anchor.x == end.x && anchor.y == end.y && anchor.z == end.z)
        return;
    if (tool.IsRoomPreview())
        DrawRoomPreview(visualizer, tool);
    else
        DrawWallRectPreview(visualizer, tool);
}

void DrawWallRectPreview(InteractorVisualizer& visualizer, WallToolView& tool)
{
    if (!visualizer.GetInteractorResourceSet(&tool.GetInteractor()))
        return;
    // Validity is asked first, so an invalid segment takes the red shader in every mode.
    const unsigned int id =
        tool.IsValidWallSegment() ? (tool.IsFenceMode() ? kGreenWall : kConstructionWall) : kRedWall;
    ERShader* shader = Shader(visualizer, tool, id);
    if (!shader)
        return;
    const EVec3 a = tool.GetAnchorPoint();
    const EVec3 b = tool.GetEndPoint();
    const float height = TileDataSet::GetInteriorWallHeight();
    DrawVerticalRect(shader, a, b, height, tool.GetTexGenMode(), 1.0f);
    // Half the cap's thickness along the wall, turned a quarter below to point across it. From (2,
    // 3) to (5, 3) c is (0.05, 0), the offset is (0, 0.05), and the cap spans y from 2.95 to 3.05.
    // With zero length c stays as it is and nothing is divided.
    EVec2 c(b.x - a.x, b.y - a.y);
    const float length = std::sqrt(c.x * c.x + c.y * c.y);
    if (length > 0.0f)
        c = EVec2(c.x / length * kCapHalfThickness, c.y / length * kCapHalfThickness);
    DrawWallCapQuad(shader, a, b, EVec2(-c.y, c.x), height);
}

// The corners must come in ring order, since each side joins one corner to the next and the modulo
// closes the last side back to corner 0.
void DrawRoomPreview(InteractorVisualizer& visualizer, WallToolView& tool)
{
    if (!visualizer.GetInteractorResourceSet(&tool.GetInteractor()))
        return;
    EVec3 corners[4];
    tool.FillRoomEndpointsArray(corners);
    ERShader* shader = Shader(visualizer, tool, tool.IsValidWallSegment() ? kConstructionWall : kRedWall);
    if (!shader)
        return;
    if (tool.IsValidWallSegment() && tool.IsSellMode())
        for (int i = 0; i < 4; ++i)
            DrawPreviewOnAffectedWalls(visualizer, tool, corners[i], corners[(i + 1) % 4]);
    const float height = TileDataSet::GetInteriorWallHeight();
    for (int i = 0; i < 4; ++i)
        DrawVerticalRect(shader, corners[i], corners[(i + 1) % 4], height, tool.GetTexGenMode(), 1.0f);
}

// Walks the tiles along the run and lays one quad over each wall segment the tool's mode concerns.
// Returns the number of quads drawn, not of walls found: without a render context, or when its
// allocation fails, a matching segment is not counted.
int DrawPreviewOnAffectedWalls(InteractorVisualizer& visualizer, WallToolView& tool, const EVec3& from, const EVec3& to)
{
    ERShader* shader = Shader(visualizer, tool, kSellWall);
    const cFixedWorld* world = GetFixedWorld();
    if (!shader || !world)
        return 0;
    visualizer.SetDefaultLights();
    EVec3 offset;
    GetVisibleSideOfWall(FirstCamera(), from, to, &offset);
    const EVec3 a = from + offset;
    const EVec3 b = to + offset;
    CTilePt ta;
    CTilePt tb;
    ConvertVertsToTiles(a, b, ta, tb);
    const eCTilePtDir direction = CTilePt::GetTileDirection(ta, tb);
    if (direction == kCTilePtNone)
        return 0;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    ERC* rc = InteractorVisualizer::s_pERC;
    EVec3 p = a;
    // p and q are the two ends of the current tile's edge, with q one tile ahead. They and t must
    // advance together, also past tiles without a quad, or the quads would drift off the walls.
    EVec3 q = a;
    GetAdjacentTileCoordinates(direction, 1, q);
    CTilePt t = ta;
    if (rc)
        shader->Select(rc, 0);
    const float height = TileDataSet::GetInteriorWallHeight();
    int count = 0;
    // The end tile is left out: ends three tiles apart along the direction give three tiles to
    // look at. The bounds test keeps GetWall to tiles inside the world, and it also ends a walk
    // that misses tb.
    while (!world->OutOfBounds(t) && t != tb)
    {
        const TileWalls walls = world->GetWall(t);
        // Destruct mode is tested first, so it takes precedence over fence mode.
        const bool counts = tool.IsDestructMode() ? walls.HasWall(segment)
                            : tool.IsFenceMode()  ? walls.HasFenceNotWall(segment)
                                                  : walls.HasWallNotFence(segment);
        auto* quad = counts && rc ? static_cast<EGEVert*>(rc->Alloc(4 * sizeof(EGEVert), 32)) : nullptr;
        if (quad)
        {
            const EVec3 corner[4] = {EVec3(p.x, p.y, p.z + height), EVec3(q.x, q.y, q.z + height),
                                     EVec3(p.x, p.y, p.z + kHighlightBase), EVec3(q.x, q.y, q.z + kHighlightBase)};
            const float uv[4][2] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
            for (int i = 0; i < 4; ++i)
            {
                EGEVert& v = quad[i];
                v = EGEVert();
                v.position = EVec4(corner[i].x, corner[i].y, corner[i].z, 1.0f);
                v.normal[0] = 0;
                v.normal[1] = 127;
                v.normal[2] = 0;
                v.uv = EVec4(uv[i][0], uv[i][1], 0.0f, 0.0f);
                for (int k = 0; k < 4; ++k)
                    v.colour[k] = 128;
            }
            rc->ZTest(true, kCompareLessEqual, 0, 0);
            rc->ModelMatrixId();
            rc->TriStrip(quad, 4);
            ++count;
        }
        t += CTilePt::sDirections[direction];
        p = q;
        GetAdjacentTileCoordinates(direction, 1, q);
    }
    return count;
}

// Builds the face as columns of two vertices. The number of spans is the larger rounded distance:
// 3 for a run from (0, 0) to (3, 0), hence 8 vertices, and also 3 for the diagonal to (3, 3). Both
// heights are measured from a.z, so the face stays level whatever b.z is.
void DrawVerticalRect(ERShader* shader, const EVec3& a, const EVec3& b, float height, int mode, float step)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!shader || !rc)
        return;
    StripState(rc, shader);
    const int n =
        std::max(static_cast<int>(std::fabs(b.x - a.x) + 0.5f), static_cast<int>(std::fabs(b.y - a.y) + 0.5f));
    // Ends less than half a unit apart on both axes give zero spans; leaving here avoids dividing
    // by zero below.
    if (n == 0)
        return;
    const int count = 2 * (n + 1);
    auto* pos = static_cast<float*>(rc->Alloc(count * 4 * static_cast<int>(sizeof(float)), 32));
    auto* uv = static_cast<float*>(rc->Alloc(count * 2 * static_cast<int>(sizeof(float)), 32));
    auto* normals = static_cast<signed char*>(rc->Alloc(count * 4, 32));
    if (!pos || !uv || !normals)
        return;
    const float sx = (b.x - a.x) / static_cast<float>(n);
    const float sy = (b.y - a.y) / static_cast<float>(n);
    // Integer division rounds toward zero, so the start is a whole number: -1 for 3 spans, -2 for
    // 4. With a step of 1 the texture's repeats then meet the columns.
    const float h0 = static_cast<float>(-n / 2);
    EVec2 first(0.5f, 0.5f);
    EVec2 top;
    EVec2 along;
    // Mode 2 runs v along the wall and u up it; mode 1 has them the other way round. In both the
    // texture covers the height once, however tall the wall is.
    if (mode == 2)
    {
        first = EVec2(0.0f, h0);
        top = EVec2(1.0f, 0.0f);
        along = EVec2(0.0f, step);
    }
    else if (mode == 1)
    {
        first = EVec2(h0, 0.0f);
        top = EVec2(0.0f, 1.0f);
        along = EVec2(step, 0.0f);
    }
    for (int i = 0; i <= n; ++i)
    {
        const float x = a.x + static_cast<float>(i) * sx;
        const float y = a.y + static_cast<float>(i) * sy;
        const EVec2 bottomUv(first.x + static_cast<float>(i) * along.x, first.y + static_cast<float>(i) * along.y);
        for (int k = 0; k < 2; ++k)
        {
            // Even numbers are the bottom and odd ones the top, the zigzag a triangle strip needs:
            // column 2 holds vertices 4 and 5.
            const int v = 2 * i + k;
            pos[4 * v + 0] = x;
            pos[4 * v + 1] = y;
            pos[4 * v + 2] = k == 0 ? a.z : a.z + height;
            pos[4 * v + 3] = 0.0f;
            uv[2 * v + 0] = bottomUv.x + (k == 0 ? 0.0f : top.x);
            uv[2 * v + 1] = bottomUv.y + (k == 0 ? 0.0f : top.y);
            normals[4 * v + 0] = 0;
            normals[4 * v + 1] = 127;
            normals[4 * v + 2] = 0;
            normals[4 * v + 3] = 127;
        }
    }
    rc->TriStrip(count, pos, uv, nullptr, normals, nullptr, nullptr, false);
}

// c points from the wall's line to one edge of the cap, so the full width is twice its length. The
// cap lies level at a.z plus height, which is where DrawVerticalRect ends its top edge.
void DrawWallCapQuad(ERShader* shader, const EVec3& a, const EVec3& b, const EVec2& c, float height)
{
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!shader || !rc)
        return;
    StripState(rc, shader);
    auto* pos = static_cast<float*>(rc->Alloc(4 * 4 * static_cast<int>(sizeof(float)), 32));
    auto* uv = static_cast<float*>(rc->Alloc(4 * 2 * static_cast<int>(sizeof(float)), 32));
    auto* normals = static_cast<signed char*>(rc->Alloc(4 * 4, 32));
    if (!pos || !uv || !normals)
        return;
    const float z = a.z + height;
    const EVec2 corner[4] = {EVec2(a.x + c.x, a.y + c.y), EVec2(b.x + c.x, b.y + c.y), EVec2(a.x - c.x, a.y - c.y),
                             EVec2(b.x - c.x, b.y - c.y)};
    const float texture[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (int v = 0; v < 4; ++v)
    {
        pos[4 * v + 0] = corner[v].x;
        pos[4 * v + 1] = corner[v].y;
        pos[4 * v + 2] = z;
        pos[4 * v + 3] = 0.0f;
        uv[2 * v + 0] = texture[v][0];
        uv[2 * v + 1] = texture[v][1];
        normals[4 * v + 0] = 0;
        normals[4 * v + 1] = 0;
        // The cap's normal points up the z axis, while the upright strips use one along y.
        normals[4 * v + 2] = 127;
        normals[4 * v + 3] = 0;
    }
    rc->TriStrip(4, pos, uv, nullptr, normals, nullptr, nullptr, false);
}

} // namespace InteractorModule
