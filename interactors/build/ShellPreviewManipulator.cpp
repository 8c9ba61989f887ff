/*
 * Runs the two tools that hold nothing, and registers creators for the build and buy tools. Both
 * share the helpers at the top: an input session carries just the camera stick, its two axes land
 * in cameraStick_, and the rest is left to RayManipulator::Update. What OnStart takes, OnStop
 * gives back: the session, the camera filter and, for the shell preview, the camera's zoom limit.
 * Visual resources last longer, from OnCreate to OnDestroy.
 */
#include "interactors/build/ShellPreviewManipulator.h"

#include "interactors/build/GrabManipulator.h"
#include "interactors/build/HutPlaceManipulator.h"
#include "interactors/build/PlaceManipulator.h"
#include "interactors/core/InteractorInputManager.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <iterator>

namespace InteractorModule
{

namespace
{

constexpr int kFilterPriority = 100;

// The last number of each row is the command UpdateCameraStick tests for, so the two must change
// together.
const InteractorInputManager::StickSemantic kCameraSticks[] = {
    {1, 0, 17},
    {1, 1, 18},
};

// Without an input manager no session opens and the tool simply gets no stick input.
void OpenCameraSession(Interactor& tool, const char* filterName)
{
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->OpenSession(tool.GetPlayerId(), &tool, 0, nullptr, static_cast<int>(std::size(kCameraSticks)),
                           kCameraSticks, filterName, kFilterPriority);
}

// The session is found by player alone, so the tool's player must still be the one it was opened
// for.
void CloseSession(Interactor& tool)
{
    if (InteractorInputManager* input = InteractorManager::GetInputManager())
        input->CloseSession(tool.GetPlayerId());
}

ETavsCam* FirstCamera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

void CreateToolResources(Interactor& tool)
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->CreateResources(tool);
}

void DestroyToolResources(Interactor& tool)
{
    if (InteractorVisualizer* visualizer = InteractorManager::GetVisualizer())
        visualizer->DestroyResources(tool);
}

// Only the camera stick moves these tools.
void UpdateCameraStick(EVec2& stick, InteractorCommand command, float value)
{
    // Each command sets one axis and leaves the other as it was; a release comes through here with
    // 0, without which the last push would stay in the stick.
    if (command == 17)
        stick.x = value;
    else if (command == 18)
        stick.y = value;
}

} // namespace

ShellPreviewManipulator::ShellPreviewManipulator() : RayManipulator(kShellPreviewManipulator) {}

void ShellPreviewManipulator::OnCreate()
{
    CreateToolResources(*this);
}

void ShellPreviewManipulator::OnDestroy()
{
    DestroyToolResources(*this);
}

void ShellPreviewManipulator::OnStart(const InteractorParams* params)
{
    // Null params or a negative player fall back to player 0. This is settled first because the
    // session and the camera filter below belong to that player.
    playerId_ = params && params->player >= 0 ? params->player : 0;
    OpenCameraSession(*this, "ShellPreviewManipulator");
    SetCameraFilter(playerId_);
    ClampActualStoryToLot();
    extents_ = EVec2(1.0f, 1.0f);
    if (ETavsCam* camera = FirstCamera())
        if (TavsCameraParameters* block = camera->GetParamsRecord())
        {
            // The old limit must be read before it is overwritten, since OnStop writes it back to
            // the camera.
            savedZoomLimit_ = block->m_minZoom;
            block->m_minZoom = kPreviewZoomLimit;
        }
    deflateBound_ = false;
    m_blueprintMode = false;
    EnableShowGrid(false);
    UpdateCameraMode(true);
    ZoomToLotSize();
    // Copies just the base part, so params of any derived type will do here.
    if (params)
        static_cast<InteractorParams&>(params_) = *params;
    if (params_.callback)
    {
        // Sent last, when the camera, grid and zoom are already set up for the client to rely on.
        CallbackData started;
        NotifyClient(kNotifyToolStarted, started, params_);
    }
}

void ShellPreviewManipulator::OnStop()
{
    ClearCameraFilter(playerId_);
    CloseSession(*this);
    if (ETavsCam* camera = FirstCamera())
        if (TavsCameraParameters* block = camera->GetParamsRecord())
            block->m_minZoom = savedZoomLimit_;
}

// Zooms in proportion to the lot's x size, held between the two limits: 20 tiles give 18, raised
// to 25; 60 give 54; 100 give 90, cut to 80. With no lot, tile data or camera the zoom stays as it
// is.
void ShellPreviewManipulator::ZoomToLotSize()
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
    ETavsCam* camera = FirstCamera();
    if (!lot || !lot->GetTileDataSet() || !camera)
        return;
    const float size = static_cast<float>(lot->GetTileDataSet()->GetXSize());
    camera->SetZoom(std::clamp(kLotZoomShare * size, kLotZoomLow, kLotZoomHigh));
}

void ShellPreviewManipulator::OnCommandUpdate(InteractorCommand command, float value)
{
    UpdateCameraStick(cameraStick_, command, value);
}

void ShellPreviewManipulator::OnCommandReleased(InteractorCommand command)
{
    UpdateCameraStick(cameraStick_, command, 0.0f);
}

void ShellPreviewManipulator::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FileToolEntry(*this, true);
}

// OnStart switches the grid off, so nothing is drawn here unless it is switched on again while the
// tool runs.
void ShellPreviewManipulator::Draw(InteractorVisualizer& visualizer)
{
    if (IsGridShowing())
        DrawBPVisuals(visualizer, *this);
}

BuildBuyDefaultManipulator::BuildBuyDefaultManipulator() : RayManipulator(kBuildBuyDefaultManipulator) {}

void BuildBuyDefaultManipulator::OnCreate()
{
    CreateToolResources(*this);
}

void BuildBuyDefaultManipulator::OnDestroy()
{
    DestroyToolResources(*this);
}

void BuildBuyDefaultManipulator::OnStart(const InteractorParams* params)
{
    // Null for params of another type as well as for no params; the tool then starts with the grid
    // hidden and on story 0, though the player is still taken from the base params.
    const auto* own = dynamic_cast<const BuildBuyDefaultManipulatorParams*>(params);
    playerId_ = params && params->player >= 0 ? params->player : 0;
    OpenCameraSession(*this, "BuildBuyDefaultManipulator");
    SetCameraFilter(playerId_);
    ClampActualStoryToLot();
    extents_ = EVec2(1.0f, 1.0f);
    deflateBound_ = true;
    UpdateCameraMode(true);
    EnableShowGrid(own && own->showGrid);
    OnChangeStory(own ? own->story : 0);
}

void BuildBuyDefaultManipulator::OnStop()
{
    ClearCameraFilter(playerId_);
    CloseSession(*this);
}

void BuildBuyDefaultManipulator::Update(float dt)
{
    // The camera mode is brought up to date before the base class's update runs; OnStart passes
    // true for the same call, the frames pass false.
    UpdateCameraMode(false);
    RayManipulator::Update(dt);
}

void BuildBuyDefaultManipulator::OnCommandUpdate(InteractorCommand command, float value)
{
    UpdateCameraStick(cameraStick_, command, value);
}

void BuildBuyDefaultManipulator::OnCommandReleased(InteractorCommand command)
{
    UpdateCameraStick(cameraStick_, command, 0.0f);
}

void BuildBuyDefaultManipulator::PreDraw(InteractorVisualizer& visualizer)
{
    visualizer.FileToolEntry(*this, true);
}

void BuildBuyDefaultManipulator::Draw(InteractorVisualizer& visualizer)
{
    if (IsGridShowing())
        DrawBPVisuals(visualizer, *this);
}

// Hands over a function for each tool type, each returning a new object as a plain Interactor
// pointer. The hut tool registers through its own installer, so a new tool needs an entry here or
// there.
void InstallBuildBuyTools()
{
    InteractorManager::SetCreator(kGrabManipulator, [] { return static_cast<Interactor*>(new GrabManipulator()); });
    InteractorManager::SetCreator(kPlaceManipulator, [] { return static_cast<Interactor*>(new PlaceManipulator()); });
    InteractorManager::SetCreator(kShellPreviewManipulator,
                                  [] { return static_cast<Interactor*>(new ShellPreviewManipulator()); });
    InteractorManager::SetCreator(kBuildBuyDefaultManipulator,
                                  [] { return static_cast<Interactor*>(new BuildBuyDefaultManipulator()); });
    InstallHutPlaceManipulator();
}

} // namespace InteractorModule
