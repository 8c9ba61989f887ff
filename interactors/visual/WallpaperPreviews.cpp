/*
 * Draws the wallpaper tool's cursors and the paper it would hang, all read through a
 * WallpaperToolView. DrawWallpaperTool is the entry: it works out the pointer's place and turn,
 * then goes on to the room preview, the line preview or a bare cursor. The line preview selects a
 * shader, has DrawWallpaperRectPreview walk the tiles and uses the number of pieces that comes
 * back to choose the strip drawn after them. Pieces go out through the static render context of
 * InteractorVisualizer, so the shader has to be selected before the walk starts.
 */
#include "interactors/visual/WallpaperPreviews.h"

#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/math/EMat4.h"
#include "interactors/core/Interactor.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "interactors/visual/WallPreviews.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/town/services/Player.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <cmath>

namespace InteractorModule
{

namespace
{

const unsigned int kPaperBaseAnchored = EResourceManager::CalcId("CURSOR_WALLPAINTER_BASE_ANCHORED");
const unsigned int kPaperPointerAnchored = EResourceManager::CalcId("CURSOR_WALLPAINTER_POINTER_ANCHORED");
const unsigned int kPaperPointerUnanchored = EResourceManager::CalcId("CURSOR_WALLPAINTER_POINTER_UNANCHORED");
const unsigned int kRedGlow = EResourceManager::CalcId("LIGHTCONE_GRADIENT_RED");
const unsigned int kDepthOnly = EResourceManager::CalcId("SYSTEMDEPTH");

// Paper at the same depth as what is already drawn still passes; a strict comparison would drop
// it.
constexpr int kPaperCompareLessEqual = 2;
constexpr unsigned int kPaperGeometryMode = 8;
// The paper starts this high so that it does not fight the floor.
constexpr float kPaperBase = 0.05f;

// Looks the id up in the resource set of the tool's own interactor; null when that interactor has
// no set.
ERShader* PaperShader(InteractorVisualizer& visualizer, WallpaperToolView& tool, unsigned int id)
{
    InteractorResourceSet* set = visualizer.GetInteractorResourceSet(&tool.GetPaperInteractor());
    return set ? set->GetShader(id) : nullptr;
}

ETavsCam* PaperCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

// Compares exactly, without a tolerance, so the smallest difference between end and anchor counts
// as a move.
bool Same(const EVec3& a, const EVec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void DrawWallpaperTool(InteractorVisualizer& visualizer, WallpaperToolView& tool)
{
    Interactor& interactor = tool.GetPaperInteractor();
    if (!visualizer.GetInteractorResourceSet(&interactor))
        return;
    const EVec3& colour = Player::s_interactorColor;
    if (tool.GetIsAnchorDrawingOn())
    {
        EMat4 base;
        base.Translate(tool.GetAnchorDrawPos());
        visualizer.DrawResource(interactor, kPaperBaseAnchored, colour, base);
    }
    const EVec3& end = tool.GetEndPoint();
    EMat4 m;
    m.Translate(end);
    const bool moved = !Same(end, tool.GetAnchorPoint());
    if (moved || tool.IsValidAnchorPoint())
    {
        // After a move the pointer turns along the line from the drawn anchor to the end: from (2,
        // 3) to (2, 6) d is (0, 3) and the angle is pi/2 before the tool's adjustment. Without a
        // move it turns against the wall's normal, so it faces into the wall: a normal of (0, 1)
        // gives (0, -1) and -pi/2.
        EVec3 d;
        if (moved)
            d = end - tool.GetAnchorDrawPos();
        else if (EIWallPart* wall = tool.GetCurrentValidAnchorPoint())
        {
            wall->GetNormal(d);
            d = EVec3(-d.x, -d.y, -d.z);
        }
        m.PreRotateZ(std::atan2(d.y, d.x) + tool.GetCursorRotationAdjustment());
    }
    // Room mode is tested before the anchor, so an anchored tool in room mode draws no line of
    // paper.
    if (tool.IsRoomPreview())
    {
        if (tool.IsValidWallSegment())
        {
            DrawWallpaperRoomPreview(visualizer, tool);
            visualizer.DrawResource(interactor, kPaperPointerUnanchored, green, m);
        }
        else
            visualizer.DrawResource(interactor, kPaperPointerUnanchored, red, m);
        return;
    }
    // An anchored tool has three outcomes: a valid line gets paper and a green pointer, an invalid
    // one the glow and a red pointer, and an invalid one of no length keeps the player's colour,
    // since nothing has been dragged yet.
    if (tool.IsAnchored())
    {
        if (tool.IsValidWallSegment())
        {
            if (moved)
                DrawWallpaperPreviewOnAffectedWalls(visualizer, tool);
            visualizer.DrawResource(interactor, kPaperPointerAnchored, green, m);
        }
        else if (moved)
        {
            if (ERShader* glow = PaperShader(visualizer, tool, kRedGlow))
                DrawVerticalRect(glow, tool.GetAnchorPoint(), end, tool.GetPaperToolHeight(), 0, 0.0f);
            visualizer.DrawResource(interactor, kPaperPointerAnchored, red, m);
        }
        else
            visualizer.DrawResource(interactor, kPaperPointerAnchored, colour, m);
        return;
    }
    if (tool.IsValidAnchorPoint())
        visualizer.DrawResource(interactor, kPaperPointerAnchored, colour, m);
    else
    {
        visualizer.DrawResource(interactor, kPaperBaseAnchored, colour, m);
        visualizer.DrawResource(interactor, kPaperPointerAnchored, red, m);
    }
}

int DrawWallpaperPreviewOnAffectedWalls(InteractorVisualizer& visualizer, WallpaperToolView& tool)
{
    if (!visualizer.GetInteractorResourceSet(&tool.GetPaperInteractor()))
        return 0;
    // Removing paper walks the same walls with the removal pattern in place of the chosen paper.
    ERShader* shader = PaperShader(visualizer, tool, tool.IsSellMode() ? kRemoveWallpaperShaderId : tool.GetShaderID());
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!shader || !rc)
        return 0;
    shader->Select(rc, 0);
    EVec3 offset;
    // Both ends move by the same offset, so the paper lies on the side of the wall the camera
    // sees. The strip below keeps the unshifted points.
    GetVisibleSideOfWall(PaperCamera(), tool.GetAnchorPoint(), tool.GetEndPoint(), &offset);
    const int count = DrawWallpaperRectPreview(shader, tool.GetAnchorPoint() + offset, tool.GetEndPoint() + offset,
                                               TileDataSet::GetInteriorWallHeight());
    // A line of paper hides the glow behind it; one without shows the glow.
    ERShader* strip = PaperShader(visualizer, tool, count != 0 ? kDepthOnly : kRedGlow);
    DrawVerticalRect(strip, tool.GetAnchorPoint(), tool.GetEndPoint(), tool.GetPaperToolHeight(), 0, 0.0f);
    return count;
}

// Walks from a's tile towards b's and lays one quad on each full wall it meets; the result counts
// quads drawn, not tiles passed. It selects no shader itself, so the caller must have done so. A
// result of 0 also covers a missing context or world and a line without a direction.
int DrawWallpaperRectPreview(ERShader* shader, const EVec3& a, const EVec3& b, float height)
{
    (void)shader;
    ERC* rc = InteractorVisualizer::s_pERC;
    const cFixedWorld* world = GetFixedWorld();
    if (!rc || !world)
        return 0;
    CTilePt ta;
    CTilePt tb;
    ConvertVertsToTiles(a, b, ta, tb);
    const eCTilePtDir direction = CTilePt::GetTileDirection(ta, tb);
    if (direction == kCTilePtNone)
        return 0;
    const unsigned int segment = TileWalls::DirToWallSeg(direction);
    EVec3 p = a;
    EVec3 q = a;
    GetAdjacentTileCoordinates(direction, 1, q);
    CTilePt t = ta;
    ELights lights;
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    rc->Lights(&lights);
    int count = 0;
    // The end tile is left out: with tb three steps from ta, three wall segments are looked at.
    // The bounds test also stops a walk that never lands exactly on tb.
    while (!world->OutOfBounds(t) && t != tb)
    {
        // Fences and gaps take no paper, but the walk still steps past them. A failed allocation
        // is treated the same way and is not counted.
        const TileWalls walls = world->GetWall(t);
        auto* quad =
            walls.HasWallNotFence(segment) ? static_cast<EGEVert*>(rc->Alloc(4 * sizeof(EGEVert), 32)) : nullptr;
        if (quad)
        {
            // Top pair first, then bottom pair, as the four-vertex strip needs. With p (4, 7, 0),
            // q (5, 7, 0) and height 3 the quad runs from z 3 down to 0.05, and the texture spans
            // it exactly once.
            const EVec3 corner[4] = {EVec3(p.x, p.y, p.z + height), EVec3(q.x, q.y, q.z + height),
                                     EVec3(p.x, p.y, p.z + kPaperBase), EVec3(q.x, q.y, q.z + kPaperBase)};
            const float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
            for (int i = 0; i < 4; ++i)
            {
                EGEVert& v = quad[i];
                v = EGEVert();
                v.position = EVec4(corner[i].x, corner[i].y, corner[i].z, 1.0f);
                v.normal[0] = 0;
                v.normal[1] = 127;
                v.normal[2] = 0;
                v.normal[3] = static_cast<signed char>(-1);
                v.uv = EVec4(uv[i][0], uv[i][1], 0.0f, 0.0f);
                for (int k = 0; k < 4; ++k)
                    v.colour[k] = 128;
            }
            rc->ZTest(true, kPaperCompareLessEqual, 0, 0);
            // The corners are already in world space, so the model matrix has to be the identity.
            rc->ModelMatrixId();
            rc->TriStrip(quad, 4);
            ++count;
        }
        t += CTilePt::sDirections[direction];
        // The old far edge becomes the next near edge, which keeps neighbouring pieces joined
        // without a gap.
        p = q;
        GetAdjacentTileCoordinates(direction, 1, q);
    }
    return count;
}

void DrawWallpaperRoomPreview(InteractorVisualizer& visualizer, WallpaperToolView& tool)
{
    Interactor& interactor = tool.GetPaperInteractor();
    const LotsLayout* layout = GetTownLayout();
    ERoom* walls = GetWallManagerOf(layout ? layout->GetPlayerLogicalLot() : nullptr);
    ERShader* shader = PaperShader(visualizer, tool, tool.GetShaderID());
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!walls || !shader || !rc)
        return;
    shader->Select(rc, 0);
    rc->EnableGeometryModes(kPaperGeometryMode);
    ELights lights;
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = white;
    rc->Lights(&lights);
    const EVec3& anchor = tool.GetAnchorPoint();
    // The tile takes y first and x second, and the casts drop the fraction: an anchor at x 12.7, y
    // 5.2 gives tile (5, 12) on the interactor's story.
    CTilePt tile(static_cast<int>(anchor.y), static_cast<int>(anchor.x), interactor.GetActualStory());
    const unsigned char room = GetRoomIdFromPoint(tile);
    const EVec3 position = interactor.GetPosition();
    walls->DrawWallpaperPreview(rc, room, EVec2(position.x, position.y));
}

} // namespace InteractorModule
