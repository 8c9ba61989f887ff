// The floor and wallpaper tools' previews drawn headless over the house lot
// of the wall tests: a rectangle of floor to take up, with its two corner
// cursors, and three pieces of the shell's west wall to strip, with the
// depth-only strip along them; each picture matches its golden.
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallPainter.h"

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

using walllot::WallLot;

// Both tests follow one sequence: hold the models and shaders, build the lot, create the tool's
// resources, drive the tool into a preview state, then open the camera, draw, execute and compare.
// The fixture owns both tools although a test drives just one of them.
class SurfacePreviewPicture : public PictureScene
{
protected:
    SurfacePreviewPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        // Both tests build the lot just before CreateResources, so without a lot neither tool has
        // resources to give back.
        if (lot)
        {
            visualizer.DestroyResources(floors);
            visualizer.DestroyResources(papers);
        }
        // The tools were given the address of the lot's camera, so they are stopped before the lot
        // is destroyed.
        floors.OnStop();
        papers.OnStop();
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
    // Keeps the result of each AddRef, null ones too, so the last loop can report a name that
    // failed and TearDown can drop one reference per entry. Call it before CreateResources, so
    // that the tool's set finds these loaded.
    void Hold(std::initializer_list<const char*> models, std::initializer_list<const char*> shaders)
    {
        for (const char* name : models)
            held.push_back({&_modelman, _modelman.AddRef(name)});
        for (const char* name : shaders)
            held.push_back({&_shaderman, _shaderman.AddRef(name)});
        for (const auto& [manager, resource] : held)
            ASSERT_NE(resource, nullptr);
    }
    ERC* OpenOverTheHouse(E3DWindow& camera)
    {
        Aim(camera, EVec3(7.5f, -5.0f, 8.0f), EVec3(7.5f, 7.0f, 1.0f), 0.5f, 100.0f, 50.0f);
        ERC* rc = Open(camera);
        // The tests' draw calls take no context argument; they rely on this static, which TearDown
        // clears.
        InteractorModule::InteractorVisualizer::s_pERC = rc;
        return rc;
    }

    InteractorModule::InteractorVisualizer visualizer;
    std::unique_ptr<WallLot> lot;
    InteractorModule::FloorPainter floors;
    InteractorModule::WallPainter papers;
    std::vector<std::pair<EResourceManager*, EResource*>> held;
};

TEST_F(SurfacePreviewPicture, AFloorRectangleToTakeUp)
{
    BeginFrame(GXColor{170, 170, 160, 255});
    Hold({"CURSOR_FLOORPAINTER_BASE_ANCHORED", "CURSOR_FLOORPAINTER_POINTER_ANCHORED"}, {"TAVS_FLOOR_SELL"});
    lot = std::make_unique<WallLot>();
    ASSERT_TRUE(visualizer.CreateResources(floors));
    floors.SetCamera(&lot->camera);
    InteractorModule::FloorPainter::FloorPainterParams params;
    params.player = 0;
    floors.OnStart(&params);
    floors.OnCommandUpdate(29, -2000.0f);
    floors.SetPosition(EVec3(4.5f, 4.5f, 0.0f));
    floors.Update(_dt);
    // The press falls between the two positions, so (4.5, 4.5) becomes the anchored corner and
    // (9.5, 7.5) the moving one, 5 apart along x and 3 along y.
    floors.OnCommandPressed(0, 1.0f);
    floors.SetPosition(EVec3(9.5f, 7.5f, 0.0f));
    floors.Update(_dt);
    ASSERT_TRUE(floors.IsInAnchorState());

    E3DWindow camera;
    ERC* rc = OpenOverTheHouse(camera);
    ASSERT_NE(rc, nullptr);
    InteractorModule::DrawFloorTool(visualizer, floors);
    Execute(rc);
    ExpectGolden("floor-preview.png");
}

TEST_F(SurfacePreviewPicture, ThreeWallPiecesToStrip)
{
    BeginFrame(GXColor{170, 170, 160, 255});
    Hold({"CURSOR_WALLPAINTER_BASE_ANCHORED", "CURSOR_WALLPAINTER_POINTER_ANCHORED"},
         {"TAVS_WALL_PAPER_SELL", "SYSTEMDEPTH"});
    lot = std::make_unique<WallLot>();
    ASSERT_TRUE(visualizer.CreateResources(papers));
    papers.SetCamera(&lot->camera);
    InteractorModule::WallPainter::WallPainterParams params;
    params.player = 0;
    params.sellMode = true;
    papers.OnStart(&params);
    papers.OnCommandUpdate(29, -2000.0f);
    // Anchored directly, not by a press as in the floor test. Corners (3, 4) and (3, 7) are three
    // apart in one coordinate, hence the three pieces counted below.
    papers.AnchorAt(WallLot::Corner(3, 4));
    papers.SetPosition(WallLot::Corner(3, 7));
    papers.Update(_dt);

    E3DWindow camera;
    ERC* rc = OpenOverTheHouse(camera);
    ASSERT_NE(rc, nullptr);
    // The call draws as well as counts, so it has to stay ahead of Execute.
    ASSERT_EQ(InteractorModule::DrawWallpaperPreviewOnAffectedWalls(visualizer, papers), 3);
    Execute(rc);
    ExpectGolden("wallpaper-preview.png");
}

} // namespace
