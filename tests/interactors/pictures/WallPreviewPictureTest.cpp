// The wall tool's previews drawn headless over the house lot of the wall
// tests: a fence line the tool can build, in green with its cap and the
// anchored cursors, and a line at an angle no wall takes, in red; the
// picture matches its golden.
#include "interactors/visual/WallPreviews.h"

#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "tests/interactors/tools/WallLot.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

class WallPreviewPicture : public PictureScene
{
protected:
    WallPreviewPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        if (lot)
            visualizer.DestroyResources(lot->tool);
        lot.reset();
        InteractorModule::InteractorVisualizer::s_pERC = nullptr;
        for (const auto& [manager, resource] : held)
            if (resource)
                manager->DelRef(resource, kDelRefDefault);
        // The tools give their models back through the loader: let it free
        // them while the renderer they were drawn with still stands.
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        PictureScene::TearDown();
    }

    InteractorModule::InteractorVisualizer visualizer;
    std::unique_ptr<walllot::WallLot> lot;
    std::vector<std::pair<EResourceManager*, EResource*>> held;
};

TEST_F(WallPreviewPicture, AValidFenceInGreenAndAnInvalidLineInRed)
{
    using walllot::WallLot;
    BeginFrame(GXColor{170, 170, 160, 255});
    // Held, so that the tool's set finds them loaded when it is made.
    for (const char* name : {"CURSOR_WALL_BASE_ANCHORED", "CURSOR_WALL_POINTER_ANCHORED"})
        held.push_back({&_modelman, _modelman.AddRef(name)});
    for (const char* name : {"BUILD_WALL_GREEN", "BUILD_WALL_RED"})
        held.push_back({&_shaderman, _shaderman.AddRef(name)});
    for (const auto& [manager, resource] : held)
        ASSERT_NE(resource, nullptr);
    lot = std::make_unique<WallLot>();
    InteractorModule::WallManipulator& tool = lot->tool;
    ASSERT_TRUE(visualizer.CreateResources(tool));
    visualizer.GetInteractorResourceSet(&tool)->AddShader(EResourceManager::CalcId("BUILD_WALL_GREEN"));
    lot->Start(true);
    lot->CursorAt(WallLot::Corner(5, 5));
    tool.OnCommandPressed(0, 1.0f);
    lot->Frame();

    E3DWindow camera;
    Aim(camera, EVec3(7.5f, -5.0f, 8.0f), EVec3(7.5f, 7.0f, 1.0f), 0.5f, 100.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    InteractorModule::InteractorVisualizer::s_pERC = rc;

    lot->CursorAt(WallLot::Corner(5, 10));
    ASSERT_TRUE(tool.IsValidWallSegment());
    InteractorModule::DrawWallTool(visualizer, tool);

    tool.SetAnchorPoint(WallLot::Corner(9, 5));
    tool.SetAnchorPointDrawPos(WallLot::Corner(9, 5));
    tool.SnapToPos(WallLot::Corner(10, 9));
    tool.ValidateWallSegment();
    ASSERT_FALSE(tool.IsValidWallSegment());
    InteractorModule::DrawWallTool(visualizer, tool);
    Execute(rc);
    ExpectGolden("wall-previews.png");
}

} // namespace
