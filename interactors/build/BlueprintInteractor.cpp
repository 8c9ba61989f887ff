#include "interactors/build/BlueprintInteractor.h"

#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cmath>

namespace InteractorModule
{

namespace
{

// Truncated towards zero and kept to 16 bits, as the grid's spans are.
std::int32_t GridInt(float v)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v));
}

std::uint32_t Pack(const unsigned char (&rgba)[4])
{
    const unsigned int alpha = 255u * rgba[3] / 255u;
    return (static_cast<std::uint32_t>(rgba[0]) << 24) | (static_cast<std::uint32_t>(rgba[1]) << 16) |
           (static_cast<std::uint32_t>(rgba[2]) << 8) | alpha;
}

} // namespace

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

BluePrintGrid::BluePrintGrid(const EBound3& bound) : bound_(bound)
{
    const float width = bound.max.x - bound.min.x;
    const float height = bound.max.y - bound.min.y;
    columns_ = static_cast<int>(std::ceil((width + 1.0f) / GridSegment::kSide));
    rows_ = static_cast<int>(std::ceil((height + 1.0f) / GridSegment::kSide));
    columns_ = std::max(columns_, 0);
    rows_ = std::max(rows_, 0);
    segmentCount_ = columns_ * rows_;
    segments_.resize(static_cast<std::size_t>(segmentCount_));
    InitializePalette();
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
        {
            GridSegment& s = segments_[static_cast<std::size_t>(r * columns_ + c)];
            s.x0 = GridSegment::kSide * c + GridInt(bound.min.x);
            s.x1 = std::min(s.x0 + GridSegment::kSide - 1, GridInt(bound.max.x));
            s.y0 = GridSegment::kSide * r + GridInt(bound.min.y);
            s.y1 = std::min(s.y0 + GridSegment::kSide - 1, GridInt(bound.max.y));
            s.texels.assign(static_cast<std::size_t>(GridSegment::kSide * GridSegment::kSide), 0u);
        }
    m_bGridModeHasChanged = true;
    BuildTextures();
}

void BluePrintGrid::InitializePalette()
{
    for (int i = 0; i < kColourCount; ++i)
        m_Palette[i] = Pack(m_Colors[i]);
}

void BluePrintGrid::SetObjectInHand(cXObject* object)
{
    m_pObjectInHand = object;
    m_bGridModeHasChanged = true;
}

void BluePrintGrid::BuildTextures()
{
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
                if (world && !world->OutOfBounds(tile))
                    accepts = floorMode ? world->IsBuildable(tile) : world->IsPlaceable(tile);
                const std::size_t at = static_cast<std::size_t>((v - s.y0) * GridSegment::kSide + (u - s.x0));
                s.texels[at] = m_Palette[accepts ? 0 : 1];
            }
}

void BluePrintGrid::Draw(ERC* rc)
{
    (void)rc;
    if (!m_pObjectInHand)
        return;
    BuildTextures();
}

BlueprintInteractor::~BlueprintInteractor() = default;

EBound3 BlueprintInteractor::GetBound() const
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    if (!lot)
        return EBound3();
    EBound3 b = lot->GetBounds();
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
    TavsCameraParameters* params = camera->GetParamsRecord();
    if (params)
    {
        if (!reapply)
            m_lastMaxZoom = params->m_maxZoom;
        params->m_maxZoom = kBlueprintMaxZoom;
    }
    if (!reapply)
        m_lastTilt = camera->GetTilt();
    camera->SetTilt(kBlueprintTilt);
    if (!reapply)
    {
        m_lastRotAng = camera->GetRotAng();
        m_vUp = camera->GetUp();
    }
    camera->AlignCameraToWorld();
    SnapPositionToTile(position_, position_, kSnapTileCentre);
    g_heightFade.SetCeilingForceInvisible(true);
}

void BlueprintInteractor::ExitBlueprintMode()
{
    m_blueprintModeChangeInteractor = false;
    if (ETavsCam* camera = FindCamera())
    {
        if (TavsCameraParameters* params = camera->GetParamsRecord())
            params->m_maxZoom = m_lastMaxZoom;
        camera->SetTilt(m_lastTilt);
        camera->SetUp(m_vUp);
    }
    g_heightFade.SetCeilingForceInvisible(false);
}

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
    UpdateCameraMode(true);
    m_blueprintModeChangeInteractor = false;
}

void BlueprintInteractor::BlueprintNotifyQuittingBuildbuy()
{
    if (!m_blueprintMode)
        return;
    g_heightFade.SetCeilingForceInvisible(false);
    m_blueprintMode = false;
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
    s_pBPG = new BluePrintGrid(GetBound());
}

void BlueprintInteractor::DestroyBluePrintGrid()
{
    delete s_pBPG;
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
    DestroyBluePrintGrid();
    BluePrintGrid::SetObjectInHand(nullptr);
}

} // namespace InteractorModule
