// The create-a-Tav screen on the demo disc's shell: its sub-screen comes up
// in its own slot, shows the whole tav's five sections and the basics'
// entries with the lifetime wish dimmed for a teen, and a press on the
// "hair" tab reaches the screen.
#include "tests/ui/screens/family/tav/CreateATavFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/screens/UIScreenManager.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

using namespace tavtest;

// The game's side, with the real screen manager loading the sub-screen;
// the titles are their keys in angle brackets.
struct ShellGame : FakeGame
{
    void LoadScreen(int id) override
    {
        FakeGame::LoadScreen(id);
        UIScreenManager::Existing()->LoadUIScreen(id);
    }
    void UnloadScreen(int id) override
    {
        FakeGame::UnloadScreen(id);
        if (UIScreenManager* screens = UIScreenManager::Existing())
            screens->UnloadUIScreen(id);
    }
};

class CreateATavPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UI::SetCSServices(&game);
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UIDB::UIDBInit();
        UIDB::UIDBSetInt("MAK_mode", 6);
    }
    void TearDown() override
    {
        screen.reset();
        ShellScene::TearDown();
        UI::SetCSServices(nullptr);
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
    std::unique_ptr<UI::CreateATavTarget> screen;
};

TEST_F(CreateATavPicture, TheSectionsAndATeensBasics)
{
    screen = std::make_unique<UI::CreateATavTarget>(0, std::make_unique<FakeView>(Character::kTeenMale));
    beforeFrame = [this] {
        if (screen)
            screen->Update();
    };
    screen->LoadScreen();
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(screen->IsFlashReady());
    EXPECT_TRUE(WasTold("call Engine_setLvl1Enable_Flash(\"3\", \"0\")"));

    // The hair tab: its four entries, the beard dimmed for a teen.
    Press(200, 36);
    EXPECT_EQ(screen->GetLevel0Selected(), 1u);
    EXPECT_TRUE(WasTold("call Engine_setLvl1Enable_Flash(\"2\", \"0\")"));
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
    ExpectGolden("create-a-tav-hair.png");
}

TEST_F(CreateATavPicture, TheMoviesButtonsAskToLeaveAndValidateUnderDone)
{
    game.played.insert(UI::kTutorialTraitsAndWishes);
    screen = std::make_unique<UI::CreateATavTarget>(0, std::make_unique<FakeView>(Character::kTeenFemale));
    beforeFrame = [this] {
        if (screen)
            screen->Update();
    };
    screen->LoadScreen();
    for (int frame = 0; frame < 30 && !screen->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(screen->IsFlashReady());
    // "back" asks first.
    Press(80, 435);
    EXPECT_EQ(game.windows, (Lines{"tutorial Tutorial_MAKEntry", "yes/no 3 MAK_quitConfirm"}));
    EXPECT_FALSE(screen->ToExit());
    // "validate" shows only under "done", and lets a teen leave.
    Press(550, 435);
    EXPECT_FALSE(screen->ToExit());
    Press(560, 36);
    EXPECT_EQ(screen->GetLevel0Selected(), 4u);
    Press(550, 435);
    // The screen acts on the panel's request in its next update.
    Frame();
    EXPECT_TRUE(screen->ToExit());
    EXPECT_TRUE(screen->ToSave());
}

} // namespace
