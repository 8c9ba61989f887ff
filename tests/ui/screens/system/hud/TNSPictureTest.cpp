// The notification stack's sub-screen of the demo disc's shell: two
// notifications queued, each shown after the movie reports the one before it
// slid in; the pointer over one holds the game's buttons.
#include "ui/screens/system/hud/TNSTarget.h"

#include "tests/ui/screens/system/ShellScene.h"
#include "uiplayer/player/VurPlayer.h"

namespace
{

// Never paused, with a thirtieth of a second per frame. The 20 frames of the test come to about
// 0.67 s, too short for a notification to time out.
struct RunningGame : UI::TNSTarget::Services
{
    bool IsSimulationPaused() override { return false; }
    float FrameSeconds() override { return 1.0f / 30.0f; }
    void PlaySound(const char*) override {}
};

// The stack is made in the test body, once the shell is up, and is released before the shell goes.
class NotificationPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UI::TNSTarget::SetServices(&game);
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        // Covers a test that stopped early. After a full run the pointer is already empty and this
        // does nothing.
        stack.reset();
        ShellScene::TearDown();
        UI::TNSTarget::SetServices(nullptr);
    }

    RunningGame game;
    std::unique_ptr<UI::TNSTarget> stack;
};

TEST_F(NotificationPicture, TwoNotificationsSlideInOneAfterTheOther)
{
    texts.Set("TNS_curfew", "Curfew");
    stack = std::make_unique<UI::TNSTarget>();
    beforeFrame = [this] {
        // The hook goes on running in the frames after the stack has been released at the end of
        // the test, hence the check.
        if (stack)
            stack->Refresh();
    };
    for (int frame = 0; frame < 30 && !stack->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(stack->IsFlashReady());

    const std::vector<unsigned short> first = widetest::Wide("The car pool is here.");
    const std::vector<unsigned short> second = widetest::Wide("Curfew: the teens must be home by 22:00.");
    UI::stTNSParams params;
    params.type = UI::kTNSWorkRelatedEvent;
    params.message = first.data();
    stack->AddToQueue(params);
    params.type = UI::kTNSCurfew;
    params.message = second.data();
    stack->AddToQueue(params);
    // Both slides must finish within these frames, because the second notification waits for the
    // movie's report on the first.
    constexpr int kFrames = 20;
    for (int frame = 1; frame <= kFrames; ++frame)
        Frame(frame == kFrames);
    EXPECT_EQ(stack->GetDisplayed().size(), 2u);
    EXPECT_FALSE(stack->IsAnimationPlaying()) << "the movie reported both slides done";
    // The argument is the class of the type: 2 for the work event and 3 for the curfew.
    EXPECT_TRUE(WasTold("call Engine_addMessage_Flash(\"2\")"));
    EXPECT_TRUE(WasTold("call Engine_addMessage_Flash(\"3\")"));
    ExpectGolden("tns-two-notifications.png");
    CopyAndClear();
    // The pointer over a panel takes the buttons, and leaving gives them
    // back.
    VurSetMousePosition(500, 60, 0);
    Frame();
    Frame();
    EXPECT_NE(stack->GetControlKind(), UIObjectBase::kControlNone);
    VurSetMousePosition(200, 300, 0);
    Frame();
    Frame();
    EXPECT_EQ(stack->GetControlKind(), UIObjectBase::kControlNone);
    stack.reset();
    // Releasing the object does not remove the sub-screen at once. The manager still holds it here
    // and lets it go during the next frames.
    EXPECT_TRUE(Managed(UI::TNSTarget::kScreen));
    Frame();
    Frame();
    EXPECT_FALSE(Managed(UI::TNSTarget::kScreen)) << "the sub-screen told the manager it is gone";
}

} // namespace
