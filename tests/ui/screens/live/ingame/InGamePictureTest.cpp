// The in-game buttons and the upper-left panel on the demo disc's shell: the
// five buttons along the bottom, a press reaching the arbiter, and the panel
// showing a relationship whose liking crosses zero, the movie reporting each
// step of the meter's animation; the pie menu's ring over an object, drawn
// once the movie asks for it, and a press on a slot choosing its entry.
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

using namespace ingametest;

class InGamePicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UI::InGameArbiter::SetServices(&game);
        UI::UpperLeftTarget::SetServices(&panel);
        UI::PieMenu::SetServices(&pie);
        panel.selected = &selected;
        panel.dt = 1.0f / 30.0f;
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        arbiter.reset();
        ShellScene::TearDown();
        UI::InGameArbiter::GetFactories() = {};
        UI::PieMenu::SetServices(nullptr);
        UI::UpperLeftTarget::SetServices(nullptr);
        UI::InGameArbiter::SetServices(nullptr);
    }

    // A press and release of the pointer's button at a point.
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

    FakeGame game;
    QuietPanel panel;
    PieGame pie;
    Neighbor selected;
    ObjSelector otherSelector;
    Neighbor other{2, &otherSelector};
    Lines made;
    std::unique_ptr<UI::InGameArbiter> arbiter;
};

TEST_F(InGamePicture, ButtonsAndARelationshipCrossingZero)
{
    otherSelector.SetUserName(u"Mira Castell");
    panel.typeState = 5;
    panel.texts["ltr_male"] = "Good Friend";
    UI::InGameArbiter::GetFactories().pauseMenu = [this](UI::ePauseMenuFlags, CBFunctor0) {
        return std::make_shared<PlainScreen>(made, "pause menu");
    };
    arbiter = std::make_unique<UI::InGameArbiter>();
    beforeFrame = [this] {
        if (arbiter)
            arbiter->Update();
    };
    Until([this] {
        return arbiter->IsFlashReady() && arbiter->GetUpperLeft() && arbiter->GetUpperLeft()->IsFlashReady();
    });

    // The pause button reaches the arbiter, which opens the pause menu.
    Press(400, 450);
    EXPECT_EQ(made, Lines{"made pause menu"});

    arbiter->DestoryTarget(UI::InGameArbiter::eIGT_PauseMenu);

    // A relationship at -0.3 moving to +0.2.
    std::shared_ptr<UI::UpperLeftTarget> upperLeft = arbiter->GetUpperLeft();
    panel.liking = -30.0f;
    upperLeft->ShowRelation(true, &other, true);
    Until([&] { return !upperLeft->IsRelationMeterInitiallyShowing(); }, 90);
    panel.liking = 20.0f;
    upperLeft->NotifyRelationChanged();
    // The movie reports the meter ready, then the end of each half's
    // animation, and the meter closes.
    Until([&] { return !upperLeft->GetRelationStatus().meterShown; }, 30);
    EXPECT_TRUE(WasTold("call Engine_setNegativeMeter_Flash(\"0.00\", \"1\")"));
    EXPECT_TRUE(WasTold("call Engine_setPositiveMeter_Flash(\"0.20\", \"1\")"));
    EXPECT_EQ(upperLeft->GetRelationStatus().step, 2u);
    // Shown again, unchanged, with the meter open at +0.2.
    upperLeft->NotifyRelationChanged();
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("ingame-buttons-relationship.png");
}

TEST_F(InGamePicture, ThePieMenuOverAnObjectAndAChoice)
{
    UI::InGameArbiter::GetFactories().pieMenu = [] { return std::make_shared<UI::PieMenu>(); };
    arbiter = std::make_unique<UI::InGameArbiter>();
    beforeFrame = [this] {
        if (arbiter)
            arbiter->Update();
    };
    Until([this] {
        const auto* menu = dynamic_cast<UI::PieMenu*>(arbiter->GetPieMenu().get());
        return menu && menu->IsFlashReady();
    });
    auto* menu = static_cast<UI::PieMenu*>(arbiter->GetPieMenu().get());
    EXPECT_EQ(UI::GetInGamePieMenu(), menu);

    char tv = 0;
    cXObject* object = reinterpret_cast<cXObject*>(&tv);
    for (const char* name : {"Play/Watch TV", "Play/Play Video Games", "Turn Off", "Clean", "Repair"})
        AddPieEntry(*menu, object, name);
    menu->Set2LineMoreEnable(true);
    ASSERT_TRUE(menu->ShowMenu(false));
    EXPECT_FALSE(menu->IsMenuVisible()) << "drawn when the movie asks";
    Until([&] { return menu->IsMenuVisible(); }, 10);
    EXPECT_TRUE(WasTold("call Engine_ShowPieMenu_Flash(\"6\", \"315\", \"220\")"));
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("ingame-pie-menu.png");

    // A press on the top slot chooses "Watch TV" and the ring goes.
    Press(320, 120);
    ASSERT_FALSE(pie.chosen.empty());
    EXPECT_EQ(pie.chosen.front(), object);
    EXPECT_FALSE(menu->IsMenuActive());
}

} // namespace
