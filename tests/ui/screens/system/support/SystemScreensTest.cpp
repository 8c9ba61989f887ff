/*
 * Runs the system screens' start-up wiring against a recorded UI: simulation requests go through
 * the dialog services into the message window, notices go to the level's stack, and the
 * requirement monitor uses the same window. A request waits in the window's queue until Update
 * puts it up, and a chosen button then reaches the caller's functor. The tests share one window
 * singleton, so the fixture starts the wiring before a test and shuts it down after it.
 */
#include "ui/screens/system/support/SystemScreens.h"

#include "game/flow/TRCStateMachine.h"
#include "simulation/objects/services/DialogServices.h"
#include "tests/ui/screens/system/dialogs/MessageWindowFixture.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/screens/system/hud/TNSTarget.h"

#include <gtest/gtest.h>

namespace
{

using systemtest::Answers;
using systemtest::Narrow;
using systemtest::Wide;

// MessageWindowWorld is a base, so it stands before the start-up call and is still there during
// the shutdown.
struct SystemScreens : ::testing::Test, systemtest::MessageWindowWorld
{
    SystemScreens() { SystemScreensStartUp(); }
    ~SystemScreens() override { SystemScreensShutDown(); }
    UI::NewTrcTarget& Window() { return UI::NewTrcTarget::GetSingleton(); }

    Answers answers;
};

TEST_F(SystemScreens, ASimulationWindowWaitsForThePlayersAnswer)
{
    DialogServices& dialogs = GetDialogServices();
    const Wide text("Stay late at work?");
    UI::stTRCParams request;
    request.text = text;
    request.windowMode = UI::kTRCModeImportant;
    request.onSelect = answers.Functor();
    dialogs.SpawnDialog(request);
    EXPECT_TRUE(dialogs.IsMessageWindowShowing()) << "queued counts";
    // AnswerWindows must leave this request alone: the answer has to come from the button chosen
    // below, which gives 1.
    dialogs.AnswerWindows();
    EXPECT_TRUE(answers.got.empty()) << "no first button for the player";

    Window().Update();
    EXPECT_EQ(Title(), "Stay late at work?");
    Choose("lvl0_trc_1");
    EXPECT_EQ(answers.got, std::vector<int>{1});
    Unloaded();
    EXPECT_FALSE(dialogs.IsMessageWindowShowing());

    // A simulation's tutorial is a tutorial box with the continue button.
    dialogs.ShowTutorialWindow(Wide("Tutorial_LifeIsHard"), 1, CBFunctor1<int>());
    ASSERT_EQ(Window().GetQueue().size(), 1u);
    EXPECT_EQ(Window().GetQueue()[0].params.windowMode, UI::kTRCModeTutorial);
    EXPECT_EQ(Narrow(Window().GetQueue()[0].button0), "Continue");

    // Clearing the log leaves the clock's call as the one entry to compare.
    host.calls.clear();
    dialogs.ShowLoadingClock(true);
    EXPECT_EQ(host.Calls("call"), std::vector<std::string>{"call showAnimatedLoadingClock (root) 0"});
    EXPECT_TRUE(dialogs.IsLoadingClockShown());
}

TEST_F(SystemScreens, TheGamesNotificationsGoToTheLevelsStackBesideItsWindows)
{
    DialogServices& dialogs = GetDialogServices();
    UI::stTNSParams notice;
    notice.type = UI::kTNSWorkRelatedEvent;
    EXPECT_FALSE(dialogs.HasNotificationTarget()) << "outside a level";
    // The level owns its stack through a shared pointer; the test takes it out again at the end so
    // that the next test starts outside a level.
    auto stack = std::make_shared<UI::TNSTarget>();
    UI::SetNotificationStack(stack);
    EXPECT_TRUE(dialogs.HasNotificationTarget());
    dialogs.AddToQueue(notice);
    EXPECT_EQ(stack->GetQueuedCount(), 1u);
    EXPECT_TRUE(dialogs.shown.empty()) << "shown on the stack, not only written down";
    UI::SetNotificationStack(nullptr);
}

TEST_F(SystemScreens, AScreenThatGoesTakesItsQuestionsWithIt)
{
    ASSERT_TRUE(manager.LoadUIScreen(26));
    Window().ShowYesNoWindow(Wide("Quit?"), answers.Functor(), static_cast<UIScreenID>(26));
    // Update puts the first question up, so the second stays queued. Unloading screen 26 must then
    // close the shown one and drop the queued one, without calling either functor.
    Window().Update();
    Window().ShowYesNoWindow(Wide("Overwrite?"), answers.Functor(), static_cast<UIScreenID>(26));
    // This window was given no screen id, so it is the one left in the queue after the unload.
    GetUIScreenLinks()->ShowDefaultTutorialWindow(Wide("widget tutorial"));
    manager.UnloadUIScreen(26);
    EXPECT_TRUE(Window().IsUnloading());
    ASSERT_EQ(Window().GetQueue().size(), 1u);
    EXPECT_EQ(Narrow(Window().GetQueue()[0].text), "widget tutorial");
    EXPECT_TRUE(answers.got.empty());
}

TEST_F(SystemScreens, TheRequirementMonitorShowsThroughTheMessageWindowUntilTheReset)
{
    TRCStateMachine::GetWindows().ShowCoreDialog(0);
    Window().Update();
    EXPECT_TRUE(TRCStateMachine::GetWindows().IsShowing());

    SystemScreensShutDown();
    EXPECT_EQ(UI::NewTrcTarget::Existing(), nullptr);
    EXPECT_FALSE(TRCStateMachine::GetWindows().IsShowing()) << "the stand-in again";
    EXPECT_EQ(GetUIScreenLinks(), static_cast<UIScreenLinks*>(&host));
    // Starts the wiring again so that the fixture's destructor has something to shut down.
    SystemScreensStartUp();
}

} // namespace
