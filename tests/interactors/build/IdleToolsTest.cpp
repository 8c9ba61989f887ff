/*
 * Runs the shell preview tool and the default build and buy tool on a test lot and checks what
 * they leave in the camera, the grid, the story and the stick values. The fixture registers its
 * own camera with the camera manager, and the tests read zoom and limits back from that camera.
 * Blueprint mode is static state shared by the tools, so a test that starts them in a loop has to
 * reset it.
 */
#include "interactors/build/ShellPreviewManipulator.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;

namespace
{

class IdleTools : public BuildLot
{
protected:
    IdleTools()
    {
        // A copy by value, taken before a test or tool writes through the record pointer; the
        // destructor puts it back.
        savedParams_ = *camera.GetParamsRecord();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    ~IdleTools() override
    {
        // The camera is a member of this fixture, so the manager must let go of it before it is
        // destroyed.
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
    }
    LogicalLot& Lot() { return *layout.GetPlayerLogicalLot(); }

    ETavsCam camera;

private:
    TavsCameraParameters savedParams_;
};

TEST_F(IdleTools, TheShellPreviewZoomsToNineTenthsOfTheLotWithinItsLimits)
{
    // Nine tenths of the size, held between 25 and 80: 20 gives 18 and is raised to 25, 28 gives
    // 25.2 and stays, 89 gives 80.1 and is cut to 80.
    const struct
    {
        int size;
        float zoom;
    } cases[] = {{20, 25.0f}, {50, 45.0f}, {100, 80.0f}, {28, 25.2f}, {89, 80.0f}};
    ShellPreviewManipulator tool;
    for (const auto& c : cases)
    {
        Lot().SetTileDataSet(std::make_shared<TileDataSet>(c.size, c.size, 2, 2, 2, CTilePt()));
        tool.ZoomToLotSize();
        EXPECT_FLOAT_EQ(camera.GetZoom(), c.zoom) << c.size;
    }
}

TEST_F(IdleTools, LeavingTheShellPreviewRestoresTheZoomLimitAfterEveryStart)
{
    TavsCameraParameters& block = *camera.GetParamsRecord();
    block.m_minZoom = 4.0f;
    ShellPreviewManipulator tool;
    tool.SetCamera(&camera);
    ShellPreviewManipulator::ShellPreviewManipulatorParams params;
    params.player = 0;
    // One tool goes through three rounds: if a later start saved the preview limit as the one to
    // restore, the second or third stop would not return to 4.
    for (int start = 0; start < 3; ++start)
    {
        tool.OnStart(&params);
        EXPECT_EQ(block.m_minZoom, ShellPreviewManipulator::kPreviewZoomLimit) << start;
        EXPECT_FALSE(tool.IsGridShowing()) << start;
        EXPECT_FALSE(BlueprintInteractor::GetIsBlueprintModeEnabled()) << start;
        // The lot of the fixture: 12 tiles give the lowest zoom.
        EXPECT_EQ(camera.GetZoom(), ShellPreviewManipulator::kLotZoomLow) << start;
        tool.OnStop();
        EXPECT_EQ(block.m_minZoom, 4.0f) << start;
    }
}

TEST_F(IdleTools, TheIdleToolStartsOnItsStoryAndRefusesOneTheLotHasNot)
{
    const struct
    {
        const char* name;
        int story;
        bool grid;
        // The story the tool ends on. Stories 0 and 3 are refused with a sound and leave it on 1,
        // while the grid still follows showGrid.
        int kept;
        std::vector<std::string> sounds;
    } cases[] = {
        {"story 2 with the grid", 2, true, 2, {}},
        {"story 1", 1, false, 1, {}},
        {"story 0", 0, false, 1, {"UI_OUT_OF_BOUNDS"}},
        {"above the lot", 3, true, 1, {"UI_OUT_OF_BOUNDS"}},
    };
    for (const auto& c : cases)
    {
        host.sounds.clear();
        BuildBuyDefaultManipulator tool;
        tool.SetCamera(&camera);
        BuildBuyDefaultManipulator::BuildBuyDefaultManipulatorParams params;
        params.player = 0;
        params.showGrid = c.grid;
        params.story = c.story;
        tool.OnStart(&params);
        EXPECT_EQ(tool.GetActualStory(), c.kept) << c.name;
        EXPECT_EQ(tool.IsGridShowing(), c.grid) << c.name;
        EXPECT_EQ(host.sounds, c.sounds) << c.name;
        tool.OnStop();
        // Keeps one case's blueprint state from reaching the next.
        BlueprintInteractor::ResetBlueprintState();
    }
}

TEST_F(IdleTools, OnlyTheCameraStickMovesThem)
{
    ShellPreviewManipulator shell;
    BuildBuyDefaultManipulator idle;
    for (Interactor* tool : {static_cast<Interactor*>(&shell), static_cast<Interactor*>(&idle)})
    {
        // Commands 17 and 18 set the two axes of the camera stick; 7 and 29 must leave the move
        // stick and pointer at zero.
        tool->OnCommandUpdate(17, 0.5f);
        tool->OnCommandUpdate(18, -0.25f);
        tool->OnCommandUpdate(7, 1.0f);
        tool->OnCommandUpdate(29, 100.0f);
        EXPECT_EQ(tool->GetCameraStick().x, 0.5f);
        EXPECT_EQ(tool->GetCameraStick().y, -0.25f);
        EXPECT_EQ(tool->GetMoveStick().x, 0.0f);
        EXPECT_EQ(tool->GetPointerX(), 0.0f);
        // Releasing one axis clears that axis only, so y keeps its -0.25.
        tool->OnCommandReleased(17);
        EXPECT_EQ(tool->GetCameraStick().x, 0.0f);
        EXPECT_EQ(tool->GetCameraStick().y, -0.25f);
    }
}

} // namespace
