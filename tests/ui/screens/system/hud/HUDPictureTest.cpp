// The HUD's 2-D layer on the demo disc's shell: the HUD object made as a lot
// is entered loads the layer's widget screen, whose clock panel shows the
// clock the HUD keeps in the UIDB, and follows it as the game's time goes on.
#include "ui/screens/system/hud/H2DTarget.h"
#include "ui/screens/system/hud/HUDTarget.h"

#include "tests/ui/screens/system/ShellScene.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"
#include "ui/core/text/UIDB.h"

namespace
{

class HUDPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        SetHUDServices(&game);
        if (!UIDB::IsInitialized())
            UIDB::UIDBInit();
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        hud.reset();
        ShellScene::TearDown();
        SetHUDServices(nullptr);
    }
    void Frames(int count)
    {
        for (int frame = 1; frame <= count; ++frame)
        {
            hud->Update();
            hud->GetH2D()->Update();
            Frame(frame == count);
        }
    }

    hudtest::FakeHUDGame game;
    std::unique_ptr<HUDTarget> hud;
};

TEST_F(HUDPicture, TheClockPanelShowsTheGamesTimeAndFollowsIt)
{
    game.globals[0] = 21;
    game.globals[5] = 7;
    game.pointer = false;
    hud = std::make_unique<HUDTarget>();
    Frames(10);
    EXPECT_TRUE(Managed(H2DTarget::kScreen));
    ExpectGolden("hud-clock-9-07-pm.png");
    CopyAndClear();
    // The HUD refreshes the clock every thirtieth frame.
    game.globals[0] = 0;
    game.globals[5] = 30;
    Frames(31);
    ExpectGolden("hud-clock-12-30-am.png");
    hud.reset();
    Frame();
    Frame();
    EXPECT_FALSE(Managed(H2DTarget::kScreen)) << "the shell told the manager the layer is gone";
}

} // namespace
