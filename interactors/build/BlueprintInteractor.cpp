/*
 * Keeps the blueprint view and its grid alive across the build tools. The mode flags, the saved
 * camera and the object in hand are static, so a change made through one tool is seen by the next.
 * A tool sets m_blueprintMode, and UpdateCameraMode compares it with m_lastBlueprintMode to enter
 * or leave the view. The grid splits the lot's bound into 64-texel segments; a new object in hand
 * raises a flag, and the next Draw repaints and uploads the texels before drawing them.
 */
#include "interactors/build/BlueprintInteractor.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/text/Printf.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "render/context/ERC.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace InteractorModule
{

namespace
{

// Truncated towards zero and kept to 16 bits, as the grid's spans are.
std::int32_t GridInt(float v)
{
    // 63.9 gives 63 and -3.7 gives -3; a value above 32767 wraps round to a negative one, so the
    // bound has to fit 16 bits.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v));
}

constexpr unsigned int kBlueprintGeometryMode = 8;

// Red goes in the top byte and alpha in the lowest: {255, 0, 0, 63} becomes 0xFF00003F. Upload
// takes the bytes apart in the same order.
std::uint32_t Pack(const unsigned char (&rgba)[4])
{
    const unsigned int alpha = 255u * rgba[3] / 255u;
    return (static_cast<std::uint32_t>(rgba[0]) << 24) | (static_cast<std::uint32_t>(rgba[1]) << 16) |
           (static_cast<std::uint32_t>(rgba[2]) << 8) | alpha;
}

} // namespace

// The pointer is null in a moved-from segment and in one whose shader could not be made.
GridSegment::~GridSegment()
{
    if (shader)
        shader->DelRef();
}

GridSegment::GridSegment(GridSegment&& other) noexcept
    : x0(other.x0), x1(other.x1), y0(other.y0), y1(other.y1), shader(other.shader), texels(std::move(other.texels))
{
    // The reference has moved to the new segment; left in place, both destructors would give it
    // back.
    other.shader = nullptr;
}

void GridSegment::InitializeShader(const char* name)
{
    (void)name;
    // A segment that already has a shader keeps it, since replacing it would lose the reference
    // held.
    if (!_pGfx || shader)
        return;
    ETextureDef def;
    def.width = kSide;
    def.height = kSide;
    def.format = kTexFormatRGBA32;
    def.mipCount = 1;
    ETexture* texture = _pGfx->CreateTexture(def, false);
    if (!texture)
        return;
    auto* made = new (std::nothrow) ERShader;
    if (!made)
    {
        // No shader has taken the texture yet, so it has to be destroyed here.
        _pGfx->Destroy(texture);
        return;
    }
    // A new resource holds the one reference it is made with; the last one
    // given back deletes the shader and its texture.
    made->CreateEShaderForTexture(texture);
    // Set only after everything has succeeded; Upload and Draw skip a segment whose shader is
    // null.
    shader = made;
}

void GridSegment::Upload()
{
    ERTexture* resource = shader ? shader->GetTexture(0) : nullptr;
    ETexture* texture = resource ? resource->GetTexture() : nullptr;
    if (!texture || !texture->UpdateBegin(kTextureUpdateLinear))
        return;
    int pitch = 0;
    int rows = 0;
    unsigned char* pixels = texture->UpdateMipLevel(0, pitch, rows);
    // A row needs 64 * 4 = 256 bytes. The pitch may be larger, which is why rows are stepped by
    // pitch below and not by 256.
    if (pixels && rows >= kSide && pitch >= kSide * 4)
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
            {
                const std::uint32_t c = texels[static_cast<std::size_t>(row * kSide + column)];
                // Split by shifts, so the bytes land as red, green, blue, alpha whatever the
                // machine's byte order.
                const unsigned char rgba[4] = {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
                                               static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
                std::memcpy(pixels + row * pitch + column * 4, rgba, 4);
            }
    // Closes the update even when the level was refused and nothing was written.
    texture->UpdateEnd();
}

cXObject* BluePrintGrid::m_pObjectInHand = nullptr;
bool BluePrintGrid::m_bGridModeHasChanged = true;
std::uint32_t BluePrintGrid::m_Palette[BluePrintGrid::kColourCount] = {};

bool BlueprintInteractor::m_blueprintMode = false;
bool BlueprintInteractor::m_lastBlueprintMode = false;
bool BlueprintInteractor::m_blueprintModeChangeInteractor = false;
float BlueprintInteractor::m_lastMaxZoom = 0.0f;
float BlueprintInteractor::m_lastTilt = 0.0f;
float BlueprintInteractor::m_lastRotAng = 0.0f;
EVec3 BlueprintInteractor::m_vUp;
bool BlueprintInteractor::m_cameraSaved = false;

BluePrintGrid::BluePrintGrid(const EBound3& bound) : bound_(bound)
{
    const float width = bound.max.x - bound.min.x;
    const float height = bound.max.y - bound.min.y;
    // The added 1 counts both end points: a width of 63 gives 64 / 64 = 1 column, a width of 64
    // gives 65 / 64, rounded up to 2.
    columns_ = static_cast<int>(std::ceil((width + 1.0f) / GridSegment::kSide));
    rows_ = static_cast<int>(std::ceil((height + 1.0f) / GridSegment::kSide));
    // An inverted bound could give a negative count, which the resize below would turn into a huge
    // size.
    columns_ = std::max(columns_, 0);
    rows_ = std::max(rows_, 0);
    segmentCount_ = columns_ * rows_;
    segments_.resize(static_cast<std::size_t>(segmentCount_));
    InitializePalette();
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
        {
            GridSegment& s = segments_[static_cast<std::size_t>(r * columns_ + c)];
            // With a bound from 1 to 100, column 0 spans 1 to 64 and column 1 spans 65 to 100, cut
            // short by the bound.
            s.x0 = GridSegment::kSide * c + GridInt(bound.min.x);
            s.x1 = std::min(s.x0 + GridSegment::kSide - 1, GridInt(bound.max.x));
            s.y0 = GridSegment::kSide * r + GridInt(bound.min.y);
            s.y1 = std::min(s.y0 + GridSegment::kSide - 1, GridInt(bound.max.y));
            s.texels.assign(static_cast<std::size_t>(GridSegment::kSide * GridSegment::kSide), 0u);
            char name[32];
            Snprintf(name, sizeof name, "*blueprintgrid_%d*", r * columns_ + c);
            s.InitializeShader(name);
        }
    // An earlier grid may have lowered the shared flag, and these new texels are still blank.
    m_bGridModeHasChanged = true;
    BuildTextures();
}

void BluePrintGrid::InitializePalette()
{
    for (int i = 0; i < kColourCount; ++i)
        m_Palette[i] = Pack(m_Colors[i]);
}

// Raises the flag even for the same object, so handing it in again repaints the tiles on the next
// Draw. The pointer is only borrowed and is never deleted here.
void BluePrintGrid::SetObjectInHand(cXObject* object)
{
    m_pObjectInHand = object;
    m_bGridModeHasChanged = true;
}

void BluePrintGrid::BuildTextures()
{
    // With an empty hand the flag stays as it is, so a pending repaint waits for the next object.
    if (!m_pObjectInHand || !m_bGridModeHasChanged)
        return;
    m_bGridModeHasChanged = false;
    const cFixedWorld* world = GetFixedWorld();
    const bool floorMode = !m_pObjectInHand->IsMultiTile() && m_pObjectInHand->GetType() == kFloorObjectType;
    for (GridSegment& s : segments_)
        for (int v = s.y0; v < s.y1; ++v)
            for (int u = s.x0; u < s.x1; ++u)
            {
                // The lot grid takes world y first.
                const CTilePt tile(v, u, 1);
                bool accepts = false;
                // The bounds are checked before the tile is asked about. Without a world every
                // tile painted counts as refused.
                if (world && !world->OutOfBounds(tile))
                    accepts = floorMode ? world->IsBuildable(tile) : world->IsPlaceable(tile);
                // Counted from the segment's own corner: 3 rows down and 5 across is texel 3 * 64
                // + 5 = 197.
                const std::size_t at = static_cast<std::size_t>((v - s.y0) * GridSegment::kSide + (u - s.x0));
                // Entry 0 is fully transparent, so accepted ground shows through; entry 1 is the
                // translucent red.
                s.texels[at] = m_Palette[accepts ? 0 : 1];
            }
    for (GridSegment& s : segments_)
        s.Upload();
}

void BluePrintGrid::Draw(ERC* rc)
{
    if (!m_pObjectInHand)
        return;
    // Comes before the context check, so a pending repaint is done even when nothing can be drawn.
    BuildTextures();
    if (!rc)
        return;
    const float z = GetGridDrawOffset();
    constexpr float kSide = static_cast<float>(GridSegment::kSide);
    for (GridSegment& s : segments_)
    {
        if (!s.shader)
            continue;
        const float x0 = static_cast<float>(s.x0);
        const float x1 = static_cast<float>(s.x1);
        const float y0 = static_cast<float>(s.y0);
        const float y1 = static_cast<float>(s.y1);
        s.shader->Select(rc, 0);
        // Dividing by 64 keeps one texel to one grid unit: a span of 35 uses 35 / 64 of the
        // texture instead of stretching it.
        DrawFlatQuad(rc, x0, y0, x1, y1, z, (x1 - x0) / kSide, (y1 - y0) / kSide, 255, 128);
    }
}

BlueprintInteractor::~BlueprintInteractor() = default;

EBound3 BlueprintInteractor::GetBound() const
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    if (!lot)
        return EBound3();
    EBound3 b = lot->GetBounds();
    // Takes one unit off each side and leaves the height alone: 0 to 64 becomes 1 to 63.
    if (deflateBound_)
    {
        b.min += EVec3(1.0f, 1.0f, 0.0f);
        b.max -= EVec3(1.0f, 1.0f, 0.0f);
    }
    // From the lot grid's order to the world's.
    return EBound3(EVec3(b.min.y, b.min.x, b.min.z), EVec3(b.max.y, b.max.x, b.max.z));
}

ETavsCam* BlueprintInteractor::FindCamera()
{
    if (!camera_)
        if (CameraManager* cameras = CameraManager::GetSingleton())
            camera_ = cameras->GetCamera();
    return camera_;
}

void BlueprintInteractor::UpdateCameraMode(bool force)
{
    if (m_blueprintMode == m_lastBlueprintMode && !force)
        return;
    ETavsCam* camera = FindCamera();
    // Returns before m_lastBlueprintMode is updated, so the change is still seen as new and tried
    // again on the next call.
    if (!camera)
        return;
    if (m_blueprintMode)
    {
        camera->SetMode(static_cast<ETavsCam::CameraMode>(kBlueprintCameraMode));
        EnterBlueprintMode(force);
    }
    else
    {
        camera->SetMode(static_cast<ETavsCam::CameraMode>(kRayCameraMode));
        ExitBlueprintMode();
    }
    m_lastBlueprintMode = m_blueprintMode;
}

void BlueprintInteractor::EnterBlueprintMode(bool reapply)
{
    ETavsCam* camera = FindCamera();
    if (!camera)
        return;
    // A re-application keeps what the first entry saved; with nothing saved
    // yet it saves, so that leaving has a camera to go back to.
    const bool save = !reapply || !m_cameraSaved;
    TavsCameraParameters* params = camera->GetParamsRecord();
    if (params)
    {
        // Read before it is overwritten; saving on a re-application would store the blueprint's
        // own 80 as the player's zoom.
        if (save)
            m_lastMaxZoom = params->m_maxZoom;
        params->m_maxZoom = kBlueprintMaxZoom;
    }
    if (save)
        m_lastTilt = camera->GetTilt();
    camera->SetTilt(kBlueprintTilt);
    if (save)
    {
        // Read before AlignCameraToWorld, which can change them.
        m_lastRotAng = camera->GetRotAng();
        m_vUp = camera->GetUp();
        m_cameraSaved = true;
    }
    camera->AlignCameraToWorld();
    SnapPositionToTile(position_, position_, kSnapTileCentre);
    g_heightFade.SetCeilingForceInvisible(true);
}

void BlueprintInteractor::ExitBlueprintMode()
{
    m_blueprintModeChangeInteractor = false;
    // A tool's start leaves blueprint mode even when it was never entered:
    // only a saved camera goes back, never the zero up vector of none.
    ETavsCam* camera = m_cameraSaved ? FindCamera() : nullptr;
    if (camera)
    {
        if (TavsCameraParameters* params = camera->GetParamsRecord())
            params->m_maxZoom = m_lastMaxZoom;
        camera->SetTilt(m_lastTilt);
        camera->SetUp(m_vUp);
        // Cleared only when a camera was restored; without one the saved values stay for a later
        // exit.
        m_cameraSaved = false;
    }
    g_heightFade.SetCeilingForceInvisible(false);
}

// Called between two tools. The mode and the saved camera stay as they are, and the flag tells
// CheckAndReapplyBlueprintMode to put the view back.
void BlueprintInteractor::SetBlueprintModeInteractorChanging()
{
    m_blueprintModeChangeInteractor = true;
    g_heightFade.SetCeilingForceInvisible(false);
}

void BlueprintInteractor::CheckAndReapplyBlueprintMode()
{
    if (!m_blueprintModeChangeInteractor)
        return;
    m_blueprintMode = true;
    // Forced, because both mode flags may already be true and a plain call would then return at
    // once. The force also reaches EnterBlueprintMode as a re-application, which spares the saved
    // camera.
    UpdateCameraMode(true);
    m_blueprintModeChangeInteractor = false;
}

void BlueprintInteractor::BlueprintNotifyQuittingBuildbuy()
{
    if (!m_blueprintMode)
        return;
    g_heightFade.SetCeilingForceInvisible(false);
    m_blueprintMode = false;
    // Lowered together with the mode, so the next unforced UpdateCameraMode sees no change and
    // leaves the camera alone.
    m_lastBlueprintMode = false;
    m_blueprintModeChangeInteractor = false;
}

void BlueprintInteractor::EnableShowGrid(bool show)
{
    gridShowing_ = show;
    if (show)
        CreateBluePrintGrid();
    else
        DestroyBluePrintGrid();
}

void BlueprintInteractor::CreateBluePrintGrid()
{
    DestroyBluePrintGrid();
    // The bound is taken once, here; a later SetDeflateBound shows only after the grid is created
    // again.
    s_pBPG = new BluePrintGrid(GetBound());
}

void BlueprintInteractor::DestroyBluePrintGrid()
{
    delete s_pBPG;
    // The pointer is shared by the tools, and DrawBPGrid tests it before drawing.
    s_pBPG = nullptr;
}

void BlueprintInteractor::ResetBlueprintState()
{
    m_blueprintMode = false;
    m_lastBlueprintMode = false;
    m_blueprintModeChangeInteractor = false;
    m_lastMaxZoom = 0.0f;
    m_lastTilt = 0.0f;
    m_lastRotAng = 0.0f;
    m_vUp = EVec3();
    m_cameraSaved = false;
    DestroyBluePrintGrid();
    BluePrintGrid::SetObjectInHand(nullptr);
}

void DrawBPVisuals(InteractorVisualizer& visualizer, Interactor& interactor)
{
    DrawBPGrid(visualizer, interactor);
}

void DrawBPGrid(InteractorVisualizer& visualizer, Interactor& interactor)
{
    BluePrintGrid* grid = Interactor::GetBluePrintGrid();
    ERC* rc = InteractorVisualizer::s_pERC;
    if (!grid || !rc)
        return;
    // The corners below are already world coordinates, so no model transform may be left over.
    rc->ModelMatrixId();
    ELights lights;
    // With white ambient light alone, the grid's colours do not depend on the scene's lights.
    lights.numDirLights = 0;
    lights.numPointLights = 0;
    lights.ambient.colour = white;
    rc->EnableGeometryModes(kBlueprintGeometryMode);
    rc->Lights(&lights);
    if (!visualizer.SelectShader(interactor, kBlueprintModeGridShaderId))
        return;
    const float x0 = static_cast<float>(std::min(grid->GetX0(), grid->GetX1()));
    const float x1 = static_cast<float>(std::max(grid->GetX0(), grid->GetX1()));
    const float y0 = static_cast<float>(std::min(grid->GetY0(), grid->GetY1()));
    const float y1 = static_cast<float>(std::max(grid->GetY0(), grid->GetY1()));
    const float z = GetInsideElevatedHeightOfStory(interactor) + GetGridDrawOffset();
    // The base repeats its texture once per unit, 62 times over a span of 62, and at least once
    // when the span is zero.
    DrawFlatQuad(rc, x0, y0, x1, y1, z, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f), 255, 128);
    grid->Draw(rc);
}

} // namespace InteractorModule
