// The blueprint grid drawn headless from above over the small build lot: a
// floor tile in hand, so that only the room's tiles are clear and the rest
// of the lot inside its edge is washed red; and the idle tool showing its
// grid, the grid's pale base under those tiles across the lot. The pictures
// match their goldens.
#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "interactors/visual/InteractorVisualizer.h"

#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"

#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "tests/support/BuildLot.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class BlueprintGridPicture : public PictureScene
{
protected:
    BlueprintGridPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        InteractorModule::InteractorVisualizer::s_pERC = nullptr;
        InteractorModule::BlueprintInteractor::ResetBlueprintState();
        lot.reset();
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        PictureScene::TearDown();
    }

    std::unique_ptr<buildlot::BuildLot> lot;
};

TEST_F(BlueprintGridPicture, OnlyTheRoomIsClearForAFloorTile)
{
    BeginFrame(GXColor{200, 200, 200, 255});
    lot = std::make_unique<buildlot::BuildLot>();
    InteractorModule::BluePrintGrid grid(EBound3(EVec3(3.0f, 3.0f, 0.0f), EVec3(13.0f, 13.0f, 0.0f)));
    ASSERT_NE(grid.GetSegment(0).shader, nullptr) << "the device made the segment's texture";
    InteractorModule::BluePrintGrid::SetObjectInHand(lot->Make(buildlot::kFloorTile));

    E3DWindow camera;
    Aim(camera, EVec3(8.0f, 7.99f, 14.0f), EVec3(8.0f, 8.0f, 0.0f), 0.5f, 100.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    // The previews draw unlit: the grid's colours are its own.
    rc->DisableGeometryModes(ENgcRenderer::kGeomLighting);
    grid.Draw(rc);
    Execute(rc);
    ExpectGolden("blueprint-grid.png");
}

TEST_F(BlueprintGridPicture, TheIdleToolShowsTheGridsBaseUnderItsTiles)
{
    BeginFrame(GXColor{200, 200, 200, 255});
    lot = std::make_unique<buildlot::BuildLot>();
    // Held, so that the tool's set finds it loaded.
    EResource* base = _shaderman.AddRef("TAVS_FLOOR_GRID");
    ASSERT_NE(base, nullptr);
    InteractorModule::InteractorVisualizer visualizer;
    InteractorModule::BuildBuyDefaultManipulator idle;
    ASSERT_TRUE(visualizer.CreateResources(idle));
    idle.EnableShowGrid(true);
    ASSERT_NE(InteractorModule::Interactor::GetBluePrintGrid(), nullptr);
    InteractorModule::BluePrintGrid::SetObjectInHand(lot->Make(buildlot::kFloorTile));

    E3DWindow camera;
    Aim(camera, EVec3(8.0f, 7.99f, 14.0f), EVec3(8.0f, 8.0f, 0.0f), 0.5f, 100.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    InteractorModule::InteractorVisualizer::s_pERC = rc;
    idle.Draw(visualizer);
    Execute(rc);
    idle.EnableShowGrid(false);
    visualizer.DestroyResources(idle);
    _shaderman.DelRef(base, kDelRefDefault);
    ExpectGolden("blueprint-grid-base.png");
}

} // namespace
