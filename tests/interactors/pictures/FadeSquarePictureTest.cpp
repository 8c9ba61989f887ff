// The pointer's ground square drawn headless from the demo disc: once at
// full size and once a quarter of a second into a pulsing fade, side by
// side over a grass-green frame; the picture matches its golden.
#include "interactors/pointer/FadeSquare.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceTypes.h"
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

} // namespace
