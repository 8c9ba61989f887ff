// The pointer's ground square drawn headless from the demo disc: once at
// full size and once a quarter of a second into a pulsing fade, side by
// side over a grass-green frame; the picture matches its golden.
#include "interactors/pointer/FadeSquare.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/ERC.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

namespace
{

class FadeSquarePicture : public PictureScene
{
protected:
    FadeSquarePicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        if (mModel)
            _modelman.DelRef(mModel, kDelRefDefault);
        PictureScene::TearDown();
    }

    EResource* mModel = nullptr;
};

TEST_F(FadeSquarePicture, AFullSquareAndAPulsingOneMatchTheirGolden)
{
    BeginFrame(GXColor{60, 110, 60, 255});
    // Held, so that the squares find it loaded when they are made.
    mModel = _modelman.AddRef("CURSOR_SQUARE");
    ASSERT_NE(mModel, nullptr) << "the square did not load";
    InteractorModule::FadeSquare full;
    InteractorModule::FadeSquare pulsing;
    ASSERT_TRUE(full.HasModel());
    full.StartDraw(EVec3(-0.8f, 0.0f, 0.0f), false);
    pulsing.StartDraw(EVec3(0.9f, 0.0f, 0.0f), true);
    pulsing.StartFade();
    pulsing.Update(0.25f);
    ASSERT_TRUE(full.ShouldDraw());
    ASSERT_TRUE(pulsing.ShouldDraw());

    E3DWindow camera;
    Aim(camera, EVec3(0.0f, -3.0f, 3.0f), EVec3(0.0f, 0.0f, 0.0f), 0.5f, 100.0f, 50.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    full.Draw(rc, EVec3(1.0f, 0.9f, 0.5f));
    pulsing.Draw(rc, EVec3(1.0f, 0.9f, 0.5f));
    Execute(rc);
    ExpectGolden("fade-square.png");
}

// Every model and shader a tool loads when it is made is on the disc.
TEST_F(FadeSquarePicture, EveryToolsModelsAndShadersLoad)
{
    for (InteractorModule::InteractorType slot = 0; slot < 14; ++slot)
    {
        const InteractorModule::ToolResources* list = InteractorModule::GetToolResources(slot);
        if (!list)
            continue;
        for (const char* name : list->models)
        {
            EResource* model = _modelman.AddRef(name);
            EXPECT_NE(model, nullptr) << slot << " " << name;
            if (model)
                _modelman.DelRef(model, kDelRefDefault);
        }
        for (const char* name : list->shaders)
        {
            EResource* shader = _shaderman.AddRef(name);
            EXPECT_NE(shader, nullptr) << slot << " " << name;
            if (shader)
                _shaderman.DelRef(shader, kDelRefDefault);
        }
    }
    EResource* green = _shaderman.AddRef("BUILD_WALL_GREEN");
    EXPECT_NE(green, nullptr);
    if (green)
        _shaderman.DelRef(green, kDelRefDefault);
}

} // namespace
