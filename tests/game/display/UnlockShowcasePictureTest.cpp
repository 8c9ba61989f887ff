// The unlock showcase drawn through the renderer: a chair from the demo disc,
// loaded by the showcase itself, framed by its radius inside a box of the
// screen, lit by a light that follows the view.
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/UnlockDisplay.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

namespace
{

class UnlockShowcasePicture : public PictureScene
{
protected:
    UnlockShowcasePicture() : PictureScene(320, 240, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
};

TEST_F(UnlockShowcasePicture, AChairFramedInItsBoxMatchesItsGolden)
{
    CUnlockDisplay display;
    auto* chair = new CUnlockDisplayObject(EResourceManager::CalcId("OBJ_CHAIR"), 0, 0);
    // Turned to show its side and front.
    chair->SetRot(EVec3(0.0f, 0.0f, 0.6f));
    display.AddObject(chair);
    display.SetMode(CUnlockDisplay::kFraming);
    display.SetViewDirection(EVec3(0.0f, -0.8f, 0.45f));
    display.SetLightCount(1);
    display.SetLight(0, true, EVec3(0.3f, 0.0f, 0.4f));
    display.GetLightSet().ambient.colour = EVec3(0.3f, 0.3f, 0.35f);
    display.GetLightSet().dirLights[0].colour = EVec3(0.8f, 0.75f, 0.7f);
    display.SetDisplayBox(0.25f, 0.15f, 0.75f, 0.85f);
    for (int frame = 0; frame < 20 && !display.IsVisible(); ++frame)
    {
        display.Update();
        _pResLoader->FlushCommandQueue();
    }
    ASSERT_TRUE(display.IsVisible());
    EXPECT_GT(chair->GetRadius(), 0.0f);

    BeginFrame(GXColor{30, 30, 50, 255});
    E3DWindow screen;
    Aim(screen, EVec3(0.0f, -5.0f, 1.0f), EVec3(0.0f, 0.0f, 1.0f));
    ERC* rc = Open(screen);
    ASSERT_NE(rc, nullptr);
    display.Draw(rc);
    Execute(rc);
    ExpectGolden("unlock-showcase.png");
}

} // namespace
