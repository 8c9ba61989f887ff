/*
 * Raises controller messages through TRCTarget and checks what reaches the queue of the
 * NewTrcTarget singleton: window mode, text key, button count and first button. The tests either
 * compare the queue as flat strings or drive the window with Update and Unloaded to see when
 * IsShowing changes. The stress test flags and the window are global, so the fixture's destructor
 * resets them for the next test. The remaining tests read the older TRC_ names through the movie
 * side and write one variable to the end credits manager.
 */
#include "ui/screens/system/dialogs/TRCTarget.h"

#include "game/globals/EGlobal.h"
#include "tests/ui/screens/system/dialogs/MessageWindowFixture.h"
#include "ui/screens/system/dialogs/EndGameCreditsManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using systemtest::Narrow;

// The requirement messages go to the message window of the run, which goes
// with the test.
struct RequirementMessages : ::testing::Test, systemtest::MessageWindowWorld
{
    ~RequirementMessages() override
    {
        _globals.stress_test_app = false;
        _globals.stress_test_app_autonomy = false;
        UI::NewTrcTarget::Shutdown();
    }
    UI::NewTrcTarget& Window() { return UI::NewTrcTarget::GetSingleton(); }
    // Flattens an element to mode, text, button count and first button, so one comparison covers
    // four fields. A message without buttons ends in "0 " because its button text is empty.
    std::vector<std::string> Queued()
    {
        std::vector<std::string> out;
        for (const UI::stTRCQueueElement& element : Window().GetQueue())
            out.push_back(std::to_string(element.params.windowMode) + " " + Narrow(element.text) + " " +
                          std::to_string(element.params.buttonCount) + " " + Narrow(element.button0));
        return out;
    }

    TRCTarget trc;
};

TEST_F(RequirementMessages, OnlyTheStickAttachmentsDisconnectionIsASystemMessage)
{
    trc.ShowExtensionDialog(kPadDataConnection, 0);
    // The data connection queues nothing, so the three entries compared below come from the later
    // calls, in call order.
    EXPECT_TRUE(Queued().empty());
    trc.ShowExtensionDialog(kPadDataExtension, 0);
    trc.ShowCoreDialog(1);
    trc.ShowUnknownDialog(2);
    // Without the language tables a key is its own text.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"0 trc_nunchuck_disconnect 0 ", "0 trc_controller_disconnect 0 ",
                                                  "0 trc_unknown_extension 0 "}));
}

TEST_F(RequirementMessages, AStressTestHidesTheLowBattery)
{
    struct Case
    {
        bool app;
        bool autonomy;
        bool shown;
    };
    // Either flag alone is enough to hide the message; it shows when both are off.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}})
    {
        _globals.stress_test_app = c.app;
        _globals.stress_test_app_autonomy = c.autonomy;
        // Drops the previous case's message, so Queued sees this case alone.
        UI::NewTrcTarget::Shutdown();
        trc.ShowBatteryLowDialog(0);
        EXPECT_EQ(Queued(),
                  c.shown ? std::vector<std::string>{"0 trc_low_battery 1 DEF_ok"} : std::vector<std::string>{})
            << c.app << c.autonomy;
    }
}

TEST_F(RequirementMessages, ShowingMeansASystemMessageIsUp)
{
    Window().ShowDefaultTutorialWindow(systemtest::Wide("a tutorial"));
    Window().Update();
    EXPECT_TRUE(Window().IsShowing());
    // The tutorial keeps the shared window up, yet it is no system message, so the two answers
    // must differ here.
    EXPECT_FALSE(trc.IsShowing());

    trc.ShowCoreDialog(0);
    Window().Update();
    Unloaded();
    EXPECT_TRUE(trc.IsShowing());
    // The monitor takes it down when the remote is back.
    trc.RemoveDialog();
    EXPECT_TRUE(trc.IsShowing()) << "still unloading";
    Unloaded();
    EXPECT_FALSE(trc.IsShowing());
}

TEST_F(RequirementMessages, TheOlderScreensNamesAnswerZeroLayoutsAndTheDialogsTexts)
{
    EXPECT_EQ(movie.Read("TRC_swf_boxWidth"), "360");
    EXPECT_EQ(movie.Read("TRC_swf_Type"), "2");
    EXPECT_EQ(movie.Read("TRC_swf_boxHeight1"), "40");
    EXPECT_EQ(movie.Read("TRC_swf_boxHeight3"), "0");
    trc.body = BString2(systemtest::Wide("body"));
    trc.options[0] = BString2(systemtest::Wide("zero"));
    // The number in TRC_sel2 is the index into options itself, not a position counted from 1.
    trc.options[2] = BString2(systemtest::Wide("two"));
    EXPECT_EQ(movie.Fetch("getloc:TRC_body_text"), u"body");
    EXPECT_EQ(movie.Fetch("getloc:TRC_sel2"), u"two");
    EXPECT_EQ(movie.Fetch("getloc:TRC_sel0"), u"zero");

    // Forgets the calls made so far, so the count of three covers what TRC_loaded causes.
    host.calls.clear();
    movie.Write("TRC_loaded", "1");
    const std::vector<std::string> calls = host.Calls("call");
    ASSERT_EQ(calls.size(), 3u) << "the layout, the first alpha and the fade";
    EXPECT_NE(calls[2].find("175"), std::string::npos) << calls[2];
    EXPECT_NE(calls[2].find("TRC_show_callback"), std::string::npos) << calls[2];
}

TEST(EndGameCredits, TheCompletionIsKnownAndChangesNothing)
{
    EndGameCreditsManager credits;
    credits.SetVariable("CRD_Completed", "1");
    EXPECT_STREQ(credits.GetName(), "EndGameCreditsManager");
}

} // namespace
