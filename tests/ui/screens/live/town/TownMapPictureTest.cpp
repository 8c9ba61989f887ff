// The town map and its lot window on the demo disc's shell: the entry map's
// banner and flags placed where the game projects them, a press on a flag
// opening the window with the lot's name and prices, and its cancel.
#include "tests/ui/screens/live/town/TownMapFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

using namespace towntest;

// The fake game, but the screens are loaded and focused by the shell's own
// screen manager.
struct ShellGame : FakeGame
{
    void SetScreenFocus(int screen, bool focus) override { UI::TownViewServices::SetScreenFocus(screen, focus); }
    void LoadScreen(int screen) override { UI::TownViewServices::LoadScreen(screen); }
    void UnloadScreen(int screen) override { UI::TownViewServices::UnloadScreen(screen); }
};

class TownMapPicture : public systemscreens::ShellScene, public TownFixture
{
protected:
    void SetUp() override
    {
        UI::SetTownViewServices(&game);
        tav.SetFamily(&family);
        game.tav = &tav;
        family.SetFunds(20000, nullptr);
        Add({1, 100, 140, 140, 180})->SetName("Bay Road 1");
        lots[0]->SetTerrainPrice(5000);
        Add({2, 200, 300, 240, 340})->SetName("Bay Road 2");
        Add({3, 260, 60, 300, 100})->SetName("Hill Lane");
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        view.reset();
        ShellScene::TearDown();
        UI::SetTownViewServices(nullptr);
        UI::TownViewTable::DestroySingleton();
    }
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        ASSERT_TRUE(done());
    }
    void Press(int x, int y)
    {
        constexpr std::uint8_t kPointerButton = 1;
        VurSetMousePosition(x, y, 0);
        Frame();
        VurAddToInputQueue(0, 0, kPointerButton, 0);
        Frame();
        VurAddToInputQueue(0, 1, kPointerButton, 0);
        Frame();
    }

    ShellGame game;
    CountingFamily family;
    Neighbor tav;
    std::unique_ptr<UI::TownViewTarget> view;
};

TEST_F(TownMapPicture, TheEntryMapsFlagsAndALotWindow)
{
    view = std::make_unique<UI::TownViewTarget>(UI::eTVM_EntryMap, 4u, static_cast<short>(0));
    beforeFrame = [this] {
        if (view)
            view->Update();
    };
    Until([this] { return view->IsFlashReady() && view->GetWindow().IsFlashReady(); });
    EXPECT_TRUE(WasTold("call Engine_showTopBanner_Flash(\"1\")"));
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-entry-flags.png");

    // Bay Road 1 stands at world (160, 120): its flag at (224, 104). The
    // pointer over it shows what it stands for.
    ASSERT_EQ(view->GetList().GetNodeByLotID(1)->screenPos.x, 224.0f);
    VurSetMousePosition(227, 96, 0);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-flag-tooltip.png");
    Press(227, 96);
    ASSERT_EQ(view->GetStatus().state, UI::eTVS_LotWindow);
    EXPECT_EQ(view->GetWindow().GetSelectedLotID(), 1);
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("townmap-lot-window.png");

    // The cancel closes the window back to the map.
    Press(430, 332);
    EXPECT_EQ(view->GetWindow().GetCurrentState(), UI::eTVWS_Closed);
    Frame();
    EXPECT_EQ(view->GetStatus().state, UI::eTVS_ChoosingFlag);
}

} // namespace
