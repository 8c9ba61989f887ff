/*
 * Builds, places and draws a fence part. The constructor records tile, segment and side, joins the
 * displayed level, turns the style into a model id, orients the model by its segment's set-up and
 * then resolves the rooms, on which the shadow model depends. Visibility and drawing bypass the
 * wall part's own versions, so neither face culling nor the up and down state affects how a fence
 * is drawn.
 */
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "engine/resource/EResourceManager.h"
#include "level/resource/ERLevel.h"
#include "presentation/walls/WallRemap.h"
#include "presentation/walls/WallServices.h"
#include "render/window/E3DWindow.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <numbers>

DISPLAY_TYPE_DEFINE(EIFenceWall, EIWallPart)

std::atomic<int> EIFenceWall::m_nInstances{0};

// Entries 0 to 3 move the fence half a tile along one axis; 4 and 5 leave it in place and differ
// by a quarter turn.
const EWallSetup g_wallConfigs[6] = {
    {0.5f, 0.0f, 0.0f, 0.0f},  {0.0f, -0.5f, 2.0f, 0.0f}, {0.0f, 0.5f, 2.0f, 0.0f},
    {-0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f, 0.0f},  {0.0f, 0.0f, 0.0f, 0.0f},
};

namespace
{

// Columns x and y exchanged in all four rows: the fence set-ups are written
// in tile order.
void SwapXY(EMat4& m)
{
    // Row 3, the translation, is swapped too, so a position given as tile (x, y) ends up as world
    // (y, x).
    for (int r = 0; r < 4; ++r)
        std::swap(m.m[r][0], m.m[r][1]);
}

} // namespace

const char* EIFenceWall::GetFenceModelName(WallStyle style, bool diagonal)
{
    switch (style)
    {
    case 2:
    case 14:
        return diagonal ? "FENCE_WHITE_PICKET_45" : "FENCE_WHITE_PICKET";
    case 12:
        return diagonal ? "FENCE_EXPENSIVE_45" : "FENCE_EXPENSIVE";
    case 13:
        return diagonal ? "FENCE_JAPANESE_45" : "FENCE_JAPANESE_STRAIGHT";
    case 16:
        return diagonal ? "FENCEEXPENSIVE45" : "FENCEEXPENSIVE";
    default:
        return nullptr;
    }
}

EIFenceWall::EIFenceWall(TileWallsSegment& segment, CTilePt& tile, WallStyle style, LogicalLot* lot,
                         DiagonalSideSelector side)
{
    ++m_nInstances;
    m_tile = tile;
    m_segment = segment;
    m_side = side;

    CTilePt first = tile;
    CTilePt second = tile;
    // Reads m_tile, m_segment and m_side, so all three must be set by now.
    GetPoints(first, second, true);
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    WallServices& services = GetWallServices();
    const EVec2 lotPosition = services.GetDisplayedLotPosition();
    const float originX = tiles ? static_cast<float>(tiles->GetOriginX()) : 0.0f;
    const float originY = tiles ? static_cast<float>(tiles->GetOriginY()) : 0.0f;
    const float floor = tiles ? tiles->GetInsideElevatedHeightOfLevel(tile) : 0.0f;
    AddWallPartToLevel(
        EVec3(tile.GetYf() + 0.5f + lotPosition.y + originY, tile.GetXf() + 0.5f + lotPosition.x + originX, floor));

    const char* name = GetFenceModelName(style, isDiagonal(segment));
    // A style without a model name gives id 0, and SetModel is then skipped.
    m_wallModelId = name ? EResourceManager::CalcId(name, true) : 0u;

    // Fences are only built on the six segments that have a set-up.
    const int entry = RemapWallId(segment);
    const EWallSetup setup = entry >= 0 ? g_wallConfigs[entry] : EWallSetup{0.0f, 0.0f, 0.0f, 0.0f};
    EMat4 orient;
    orient.RotateZ(std::numbers::pi_v<float> / 4.0f * setup.rotation);
    // Entry 1 (yOffset -0.5, rotation 2) gives a turn of pi / 2 and, after the swap, moves the
    // fence by -0.5 along world y.
    orient.PostTranslate(EVec3(tile.GetXf() + setup.yOffset + lotPosition.x + originX,
                               tile.GetYf() + setup.xOffset + lotPosition.y + originY, floor));
    SwapXY(orient);
    if (m_wallModelId != 0)
        SetModel(m_wallModelId, false, nullptr, nullptr);
    ReleaseShadowModel();
    SetOrient(orient);

    // Must precede GetShadowModel, which chooses by the room ids.
    ResolveRooms(first, second, tiles);
    GetShadowModel();
}

EIFenceWall::~EIFenceWall()
{
    --m_nInstances;
}

int EIFenceWall::VisibilityTest(E3DWindow& window)
{
    return window.Test(GetBounds());
}

void EIFenceWall::Draw(ELevelDrawData& data)
{
    EIStaticModel::Draw(data);
}
