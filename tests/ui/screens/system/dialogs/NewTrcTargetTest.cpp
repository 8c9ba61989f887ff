/*
 * Drives the message window from both ends, the game's calls and the movie's variables, and checks
 * which window shows, what waits behind it and which answers come back. A request goes into the
 * queue through Queue or a Show call and comes up in a later window.Update. The movie's side then
 * answers by writing TRC_Choice, and Unloaded reports the old screen gone so that the manager can
 * load a waiting one. Replacing a window therefore takes an update and then Unloaded, while a
 * plain close needs one more update to bring the next. The tests that change the globals _gd and
 * _globals put them back.
 */
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include "game/globals/EGlobal.h"
#include "tests/support/FakeInGameTarget.h"
#include "tests/ui/screens/system/dialogs/MessageWindowFixture.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/GameData.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using systemtest::Answers;
using systemtest::Narrow;
using systemtest::Wide;

// The world is a base and the window a member, so the texts, host, manager and router are built
// before the window and destroyed after it.
struct MessageWindow : ::testing::Test, systemtest::MessageWindowWorld
{
    // A window of the mode with one button, queued now.
    void Queue(unsigned int mode, const std::string& text, UIScreenID caller = kScreenNone)
    {
        // The request only points at this buffer, which dies when Queue returns. Showing reads the
        // text later, so the tests rely on the window holding its own copy.
        const Wide wide(text);
        UI::stTRCParams request;
        request.text = wide;
        request.windowMode = mode;
        request.buttonCount = 1;
        request.callerScreen = caller;
        request.onSelect = answers.Functor();
        window.SpawnDialog(request);
    }
    std::string Showing() const
    {
        // GetCurrent is read only while a window shows; the fixed word otherwise lets an empty
        // screen be compared like any other text.
        return window.IsShowing() ? Narrow(window.GetCurrent().text) : std::string("(none)");
    }
    // The showing window goes: answered with its first button, or taken
    // down when it has none; the movie reports it gone and the next update
    // brings the next.
    void Close()
    {
        // The button count is read before anything is sent, because a window without buttons has
        // no choice to report and has to be removed from the game's side.
        if (window.GetCurrent().params.buttonCount > 0)
            Choose("lvl0_trc_0");
        else
            window.RemoveDialog();
        // Unloaded has to come before the update: the screen's slot must be free before the next
        // window can load into it.
        Unloaded();
        window.Update();
    }

    UI::NewTrcTarget window;
    Answers answers;
};

TEST_F(MessageWindow, AMoreUrgentWindowTakesTheTutorialDownAndTheTutorialComesBackBeforeLaterOnes)
{
    window.ShowTutorialWindow(Wide("first tutorial"), 1, answers.Functor());
    window.ShowTutorialWindow(Wide("second tutorial"), 1, answers.Functor());
    EXPECT_EQ(Showing(), "(none)") << "nothing shows before the update";
    window.Update();
    EXPECT_EQ(Showing(), "first tutorial");
    EXPECT_EQ(Title(), "first tutorial");
    EXPECT_EQ(WindowCommands(), (std::vector<std::string>{"LoadCustomScreen TRC 0", "SetHandlesInput TRC 1"}));

    // A system message has the smallest mode, so the next update starts taking the tutorial down
    // although nobody has answered it.
    window.ShowTRCWindow(Wide("controller lost"));
    window.Update();
    EXPECT_TRUE(window.IsUnloading()) << "the tutorial is taken down";
    // The new window waits for the screen's slot, and loads once the movie
    // has let the old one go.
    EXPECT_EQ(WindowCommands(), (std::vector<std::string>{"SetHandlesInput TRC 0", "RemoveScreen TRC"}));
    Unloaded();
    EXPECT_EQ(WindowCommands(), (std::vector<std::string>{"LoadCustomScreen TRC 0", "SetHandlesInput TRC 1"}));
    EXPECT_EQ(Showing(), "controller lost");
    EXPECT_TRUE(window.IsShowing(UI::kTRCModeSystem));
    // The two are the interrupted tutorial, put back ahead of the other, and the second tutorial,
    // which has not shown yet.
    ASSERT_EQ(window.GetQueue().size(), 2u);

    Close();
    EXPECT_EQ(Showing(), "first tutorial");
    Close();
    EXPECT_EQ(Showing(), "second tutorial");
    Close();
    EXPECT_EQ(Showing(), "(none)");
    // Three windows were closed but only two answers came. The first tutorial answered once, at
    // its second showing, because being taken down by the system message is not an answer.
    EXPECT_EQ(answers.got, (std::vector<int>{0, 0})) << "the system message has no callback";
    EXPECT_EQ(window.GetControlKind(), UIObjectBase::kControlNone) << "control goes back with the last window";
}

// A queued window takes a showing one down only when its mode is smaller.
struct PreemptionCase
{
    // Becomes part of the generated test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    // Modes as plain numbers, smaller being more urgent: 0 system, 1 storage, 2 important, 3
    // tutorial.
    unsigned int showing;
    unsigned int queued;
    bool preempts;
};

// MessageWindow is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base. Each row gets a fresh window and an empty queue.
class Preemption : public MessageWindow, public ::testing::WithParamInterface<PreemptionCase>
{
};

TEST_P(Preemption, OnlyASmallerModeTakesTheWindowDown)
{
    const PreemptionCase& c = GetParam();
    Queue(c.showing, "up");
    window.Update();
    Queue(c.queued, "waiting");
    // Asked before the update, while the second request is only queued. A storage message over an
    // important one gives 1 < 2, true; two important ones give 2 < 2, false, so an equal mode
    // waits.
    EXPECT_EQ(window.HasHigherPriorityMessageInQueue(), c.preempts);
    window.Update();
    EXPECT_EQ(window.IsUnloading(), c.preempts);
    // Only a window being taken down has a screen to report gone; in the other rows the first
    // window is still up and must stay so.
    if (c.preempts)
        Unloaded();
    EXPECT_EQ(Showing(), c.preempts ? "waiting" : "up");
}

INSTANTIATE_TEST_SUITE_P(Modes, Preemption,
                         ::testing::Values(PreemptionCase{"ImportantOverImportant", 2, 2, false},
                                           PreemptionCase{"ImportantOverStorage", 1, 2, false},
                                           PreemptionCase{"ImportantOverSystem", 0, 2, false},
                                           PreemptionCase{"ImportantOverTutorial", 3, 2, true},
                                           PreemptionCase{"StorageOverImportant", 2, 1, true},
                                           PreemptionCase{"SystemOverSystem", 0, 0, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MessageWindow, YesNoOpensOnNoAndYesAnswersZero)
{
    window.ShowYesNoWindow(Wide("Really quit?"), answers.Functor(), static_cast<UIScreenID>(26));
    window.Update();
    // Buttons count from zero, "yes" being 0 and "no" 1, so this says that "no" is selected on
    // opening.
    EXPECT_EQ(movie.Read("TRC_lvl0_selected"), "1");
    EXPECT_EQ(movie.Read("TRC_nbButtons"), "2");
    EXPECT_EQ(movie.Read("TRC_exists"), "loaded");
    EXPECT_EQ(Narrow(movie.Fetch("getloc:TRC_btn0").value_or(u"")), "Yes");
    EXPECT_EQ(Narrow(movie.Fetch("getloc:TRC_btn1").value_or(u"")), "No");

    // The pointer moves over "yes" and selects it.
    movie.Write("TRC_mouseOver", "lvl0_trc_0");
    Choose("lvl0_trc_0");
    EXPECT_EQ(answers.got, std::vector<int>{0});
    // The answer is given at once, while the window's screen is still on its way out; that gap is
    // where a repeated choice could arrive.
    EXPECT_TRUE(window.IsUnloading());
    // A movie that repeats its choice does not answer twice.
    Choose("lvl0_trc_0");
    EXPECT_EQ(answers.got, std::vector<int>{0});
}

TEST_F(MessageWindow, TheHighlightedButtonIsTheAnswerAndBackAnswersItsNumber)
{
    window.ShowYesNoWindow(Wide("Sell it?"), answers.Functor(), kScreenNone);
    window.Update();
    movie.Write("TRC_Highlight", "lvl0_trc_0");
    movie.Write("TRC_Highlight", "nothing we know");
    // The question opened on 1, the highlight moved it to 0 and the unknown name left it there. A
    // choice that names no button falls back on that highlight, so the answer is 0.
    Choose("not a button");
    EXPECT_EQ(answers.got, std::vector<int>{0});

    Unloaded();
    window.ShowYesNoWindow(Wide("Sell the other?"), answers.Functor(), kScreenNone);
    window.Update();
    // A number is passed through as the answer itself, whatever is highlighted: this question
    // opened on "no", yet the caller gets -1 and not 1.
    Choose("-1");
    EXPECT_EQ(answers.got, (std::vector<int>{0, -1}));
}

TEST_F(MessageWindow, AWindowAnsweredWhileAMoreUrgentOneArrivesIsNotShownAgain)
{
    Queue(UI::kTRCModeImportant, "question");
    window.Update();
    Choose("lvl0_trc_0");
    // The question is already answered but its screen has not gone yet. Unlike an unanswered
    // tutorial, it must not return to the queue, or the player would be asked again.
    Queue(UI::kTRCModeSystem, "battery low");
    window.Update();
    Unloaded();
    window.Update();
    EXPECT_EQ(Showing(), "battery low");
    EXPECT_TRUE(window.GetQueue().empty());
    EXPECT_EQ(answers.got, std::vector<int>{0});
}

// In play the in-game arbiter says whether a window of a mode may come up
// (its entries 15 to 18); a refused one waits in the queue and is asked
// about again each update.
TEST_F(MessageWindow, InPlayAWindowComesUpOnlyWhenTheArbiterAllowsItsMode)
{
    FakeInGameTarget arbiter;
    arbiter.refused = {InGameTarget::eIGT_TutorialMessage};
    _gd.SetInGameTarget(&arbiter);
    // _gd keeps a pointer to the local arbiter. The guard is declared after it and so destroyed
    // first, which clears the pointer while the arbiter still exists and before the fixture's
    // window goes.
    struct Restore
    {
        ~Restore() { _gd.SetInGameTarget(nullptr); }
    } restore;

    Queue(UI::kTRCModeTutorial, "tutorial");
    window.Update();
    window.Update();
    EXPECT_EQ(Showing(), "(none)");
    EXPECT_EQ(window.GetQueue().size(), 1u);
    // The arbiter records refused requests too, so two updates leave two entries for the one
    // waiting window.
    EXPECT_EQ(arbiter.created,
              (std::vector<int>{InGameTarget::eIGT_TutorialMessage, InGameTarget::eIGT_TutorialMessage}));

    arbiter.refused.clear();
    window.Update();
    EXPECT_EQ(Showing(), "tutorial");
    Close();

    // Emptied so that the first entry below belongs to the system message and not to the
    // tutorial's earlier requests.
    arbiter.created.clear();
    Queue(UI::kTRCModeSystem, "controller lost");
    window.Update();
    EXPECT_EQ(Showing(), "controller lost");
    EXPECT_EQ(arbiter.created.front(), InGameTarget::eIGT_SystemMessage);
}

TEST_F(MessageWindow, AWindowWaitingForTheScreensSlotIsNotReplacedBeforeItLoads)
{
    Queue(UI::kTRCModeTutorial, "tutorial");
    window.Update();
    Queue(UI::kTRCModeSystem, "controller lost");
    window.Update();
    Queue(UI::kTRCModeImportant, "question");
    // The movie lets the tutorial's screen go; the window updates before
    // the manager has loaded the waiting screen.
    movie.Write(UIScreenManager::kUnloadedVariable, "TRC");
    // Unloaded would run the manager straight after the movie's report, so the variable is written
    // by hand to fit a window update in between. At that moment the system message has been picked
    // but its screen is not loaded.
    window.Update();
    manager.Update();
    EXPECT_EQ(Showing(), "controller lost");
    // The tutorial that was taken down and the question that arrived last.
    EXPECT_EQ(window.GetQueue().size(), 2u);
}

TEST_F(MessageWindow, TheSameTutorialQueuedTwiceIsOneWindowUntilItShows)
{
    window.ShowDefaultTutorialWindow(Wide("welcome"));
    window.ShowDefaultTutorialWindow(Wide("welcome"));
    // The second request matched the text still waiting in the queue and added nothing.
    EXPECT_EQ(window.GetQueue().size(), 1u);
    window.Update();
    EXPECT_EQ(Showing(), "welcome");
    // The showing window is not compared.
    window.ShowDefaultTutorialWindow(Wide("welcome"));
    EXPECT_EQ(window.GetQueue().size(), 1u);
    // Nor is a request that does not ask for it.
    Queue(UI::kTRCModeTutorial, "welcome");
    EXPECT_EQ(window.GetQueue().size(), 2u);
}

TEST_F(MessageWindow, AScreensCleanUpDropsItsQuestionsSilentlyAndKeepsSystemMessages)
{
    Queue(UI::kTRCModeImportant, "pause question", static_cast<UIScreenID>(26));
    window.Update();
    window.ShowYesNoWindow(Wide("overwrite?"), answers.Functor(), static_cast<UIScreenID>(26));
    window.ShowYesNoWindow(Wide("someone else's"), answers.Functor(), static_cast<UIScreenID>(13));
    Queue(UI::kTRCModeStorage, "save failed", static_cast<UIScreenID>(26));
    window.ShowTRCWindow(Wide("controller lost"));

    // Both the caller and the kind of window count: "overwrite?" goes, while "save failed" stays
    // although it names the same screen 26.
    window.CleanupCallerScreenWindows(static_cast<UIScreenID>(26));
    EXPECT_TRUE(window.IsUnloading()) << "the showing question of the screen goes";
    std::vector<std::string> left;
    for (const UI::stTRCQueueElement& element : window.GetQueue())
        left.push_back(Narrow(element.text));
    EXPECT_EQ(left, (std::vector<std::string>{"someone else's", "save failed", "controller lost"}));

    Unloaded();
    window.Update();
    // The mode decides before the order of arrival: this message was queued last but comes up
    // ahead of the two before it.
    EXPECT_EQ(Showing(), "controller lost");
    EXPECT_TRUE(answers.got.empty()) << "no callback of a dropped window";

    window.CleanupWindowsExcept(static_cast<UIScreenID>(13));
    EXPECT_EQ(window.GetQueue().size(), 2u) << "the question of screen 13 and the storage message stay";
    window.ResetWindow();
    EXPECT_TRUE(window.IsShowing(UI::kTRCModeSystem)) << "a reset leaves the system message up";
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_EQ(window.GetQueue().size(), 1u);
    EXPECT_EQ(Narrow(window.GetQueue()[0].text), "save failed");
}

TEST_F(MessageWindow, SkippedTutorialsQueueNothingButQuestionsStillDo)
{
    _globals.skip_tutorial_boxes = true;
    window.ShowTRCWindow(Wide("a"));
    window.ShowDefaultTutorialWindow(Wide("b"));
    window.ShowTutorialWindow(Wide("c"), 2, answers.Functor());
    window.ShowDefaultImportantTextWindow(Wide("d"), kScreenNone);
    window.ShowYesNoWindow(Wide("e"), answers.Functor(), kScreenNone);
    // Restored before the check because the global outlives this test. The count still holds
    // afterwards, so the flag acts when a window is requested, not when the queue is read.
    _globals.skip_tutorial_boxes = false;
    EXPECT_EQ(window.GetQueue().size(), 2u);
}

// The layout the movie draws: wide for two long labels, else by kind.
struct LayoutCase
{
    const char* name;
    unsigned int buttons;
    // Label lengths in characters. The limit lies between 20 and 21, and one label over it is
    // enough: 0 and 21 give the wide layout 2 even in mode 0, which with one button gives 0.
    int label0;
    int label1;
    unsigned int mode;
    int layout;
};

class Layout : public MessageWindow, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(Layout, TwoButtonsWithALongLabelAreWide)
{
    const LayoutCase& c = GetParam();
    const Wide text("text");
    // The request holds bare pointers, so the labels are named locals that outlive SpawnDialog. A
    // length of 0 makes an empty text, not a null one.
    const Wide label0(std::string(static_cast<std::size_t>(c.label0), 'a'));
    const Wide label1(std::string(static_cast<std::size_t>(c.label1), 'b'));
    UI::stTRCParams request;
    request.text = text;
    request.button0Text = label0;
    request.button1Text = label1;
    request.buttonCount = c.buttons;
    request.windowMode = c.mode;
    window.SpawnDialog(request);
    window.Update();
    // Despite its name the variable carries the layout and not the request's mode: two labels of
    // twenty in mode 3 read "1" here.
    EXPECT_EQ(movie.Read("TRC_windowMode"), std::to_string(c.layout));
}

INSTANTIATE_TEST_SUITE_P(Labels, Layout,
                         ::testing::Values(LayoutCase{"TwoLongLabels", 2, 21, 21, 3, 2},
                                           LayoutCase{"TwoButtonsOneLong", 2, 0, 21, 0, 2},
                                           LayoutCase{"TwoLabelsOfTwenty", 2, 20, 20, 3, 1},
                                           LayoutCase{"OneButtonSystem", 1, 21, 21, 0, 0},
                                           LayoutCase{"OneButtonStorage", 1, 21, 21, 1, 0},
                                           LayoutCase{"OneButtonTutorial", 1, 21, 21, 3, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MessageWindow, TextsAreCutAtTheirBuffersAndANullTextIsEmpty)
{
    const Wide longText(std::string(5000, 'x'));
    UI::stTRCParams request;
    request.text = longText;
    request.button0Text = nullptr;
    window.SpawnDialog(request);
    window.Update();
    // Of the 5000 characters 4095 are left, which with a closing zero make 4096 units.
    EXPECT_EQ(Title().size(), 4095u);
    // Fetch gives an optional, and one without a value never equals a text, so the null label must
    // reach the movie as a text that is present and empty.
    EXPECT_EQ(movie.Fetch("getloc:TRC_btn0"), u"");
    char* unknown = window.GetVariable("TRC_unknown");
    EXPECT_STREQ(unknown, "");
    // The caller owns the returned string, even an empty one for an unknown name, and gives it
    // back through this function.
    TavsVurFreeFunc(unknown);
}

TEST_F(MessageWindow, TheFocusedScreenLosesItsFocusAndInputWhileTheWindowShows)
{
    ASSERT_TRUE(manager.LoadUIScreen(kScreenLiveHUD));
    manager.SetScreenFocus(kScreenLiveHUD, true, true);
    ASSERT_TRUE(manager.GetHandleInputStatus(kScreenLiveHUD));
    Queue(UI::kTRCModeImportant, "question");
    window.Update();
    EXPECT_FALSE(manager.GetHandleInputStatus(kScreenLiveHUD));
    EXPECT_EQ(window.GetControlKind(), UIObjectBase::kControlAll) << "no simulator: nothing to pause";

    // A screen that comes up under the window hands its focus over too,
    // and the window is drawn above it.
    ASSERT_TRUE(manager.LoadUIScreen(kScreenUpperLeft));
    manager.SetHandlesInput(kScreenUpperLeft, true);
    host.calls.clear();
    window.ScreenToTopIfShowing(kScreenUpperLeft);
    EXPECT_FALSE(manager.GetHandleInputStatus(kScreenUpperLeft));
    // Fatal if nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(host.Calls("call").empty());
    EXPECT_EQ(host.Calls("call").back(), "call Engine_setScreenToTop_Flash _root.TRC 0");

    Choose("lvl0_trc_0");
    // Both screens get their input back with the answer itself; no Unloaded is needed first.
    EXPECT_TRUE(manager.GetHandleInputStatus(kScreenLiveHUD));
    EXPECT_TRUE(manager.GetHandleInputStatus(kScreenUpperLeft));
    EXPECT_EQ(window.GetControlKind(), UIObjectBase::kControlNone);

    // Going, the window no longer puts itself on top.
    host.calls.clear();
    window.ScreenToTopIfShowing(kScreenUpperLeft);
    for (const std::string& call : host.Calls("call"))
        EXPECT_EQ(call.find("Engine_setScreenToTop_Flash"), std::string::npos) << call;
}

TEST_F(MessageWindow, TheMoviesReadyInitialisesItAndTheShownReportReachesTheCaller)
{
    struct Shown
    {
        void Note() { ++count; }
        int count = 0;
    } shown;
    UI::stTRCParams request;
    request.windowMode = UI::kTRCModeSystem;
    request.buttonCount = 0;
    // The null pointer serves only by its type, which selects the functor to build. The functor
    // calls back into the local object, which therefore has to outlive the window's reports.
    request.onShown = makeFunctor(static_cast<CBFunctor0*>(nullptr), shown, &Shown::Note);
    window.SpawnDialog(request);
    window.Update();
    // Drops the calls made while loading, so the exact comparison below sees only what the ready
    // report causes.
    host.calls.clear();
    movie.Write("qlm7_trc_window_ready", "1");
    EXPECT_EQ(host.Calls("call"), std::vector<std::string>{"call Engine_init_flash _root.TRC 0"});
    movie.Write("TRC_showTRC", "1");
    EXPECT_EQ(shown.count, 1);
}

} // namespace
