/*
 * Drives the generic dialog through its whole life without a viewer: the fixture plays the shell
 * movie's part by writing the variables a movie would write, and reads the dialog's commands back
 * from a recording host. A spawn goes through kSpawned, kFadingIn and kVisible, and a close
 * through kCloseRequested, kFadingOut and kUnloading back to kIdle. Some steps are moved by a
 * movie write and others by dialog.Update(), so the order of writes and updates in the helpers
 * matters. Answers arrive through callbacks on the asking record, which notes them for the tests
 * to compare. Time comes from the global _dt, which the timing tests change after showing their
 * dialog.
 */
#include "ui/screens/system/dialogs/G2DTarget.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "platform/os/OS.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using widetest::Narrow;

BString2 Text(const char* text)
{
    BString2 out;
    out.assignDebug(text);
    return out;
}

// A screen that asks through its own dialog record, its callbacks bound to
// its overrides, and notes what it heard.
struct Owner : UIDialog
{
    // The callbacks are bound to this very object, so a record has to outlive the dialog it asked
    // for. The functions named are virtual, so a derived record's override is the one that runs
    // even though Owner's is named here.
    Owner(const char* text, int count)
    {
        body = Text(text);
        number_of_selections = count;
        // A record without options gets 1 here, one with options 0; the test that expects a dialog
        // to wait for its owner sets it back to 0.
        continueType = count == 0 ? 1 : 0;
        for (int i = 0; i < count; ++i)
            options[i] = Text(("Option " + std::to_string(i)).c_str());
        selectionCallback = makeFunctor(&selectionCallback, *this, &Owner::SelectionCallback);
        zeroInputCallback = makeFunctor(&zeroInputCallback, *this, &Owner::ZeroInputCallback);
        dialogClosedCallback = makeFunctor(&dialogClosedCallback, *this, &Owner::DialogClosedCallback);
    }
    void SelectionCallback(int answer) override { answers.push_back(answer); }
    void ZeroInputCallback() override { ++zeroInputs; }
    void DialogClosedCallback() override { ++closed; }

    std::vector<int> answers;
    int zeroInputs = 0;
    int closed = 0;
};

// The dialog between the recording host, the screen manager and the
// movie's side of the router, as the shell movie drives it.
class GenericDialog : public testing::Test
{
protected:
    // Each dialog.Update() counts as a sixtieth of a second unless a test sets another step, so
    // tests that change _dt leave nothing behind for the next one.
    void SetUp() override { _dt = 1.0f / 60.0f; }
    void TearDown() override
    {
        // The option outlives the fixture, so it is switched off after every test, whether or not
        // the test switched it on.
        SetDebugOption("enable_modal_dialog_timeout", false);
        CURTarget::Shutdown();
    }

    // The movie's side of a spawn: the screen is built, then faded in.
    void Load() { movie.Write("G2D_loaded", "1"); }
    // The variable's name is the one the dialog sent in the <cb> of its fade-in tween; writing it
    // reports that tween as finished.
    void FadedIn() { movie.Write("G2D_show_callback", "1"); }
    // Leaves the dialog in kVisible, provided nothing else was up: a request made over another
    // dialog is ignored or waits instead of spawning.
    void Show(UIDialog& record)
    {
        dialog.SpawnDialog(&record);
        Load();
        FadedIn();
    }
    // Close requested: the fade-out, its end, the screen's removal and the
    // frame that finds it gone.
    void Close()
    {
        // Expects kCloseRequested on entry. The first update starts the fade-out, so the hide
        // callback has a fade to end; the second update, after the screen's removal, delivers the
        // answer and may at once spawn a dialog that was waiting.
        dialog.Update();
        movie.Write("G2D_hide_callback", "1");
        movie.Write(UIScreenManager::kUnloadedVariable, "G2D");
        dialog.Update();
    }
    void Press(const char* button) { movie.Write(button, "1"); }
    // A localised text as the movie reads it.
    std::string Localised(const char* name)
    {
        // A name nobody answers gives "(none)", which keeps it apart from a text that is there but
        // empty. Each 16-bit unit is cut to a char, so this suits plain ASCII texts.
        std::optional<std::u16string> text = movie.Fetch((std::string("getloc:") + name).c_str());
        return text ? std::string(text->begin(), text->end()) : std::string("(none)");
    }
    // The root movie's commands of one kind, without "call cmdProc (root) N".
    std::vector<std::string> Commands(const std::string& kind)
    {
        // A recorded line reads "call cmdProc (root) N Kind payload". The head is 20 characters
        // and N is taken as one digit and a space, so the kind is looked for at exactly 22; for
        // "Tween" the payload then starts at 22 + 5 + 1 = 28.
        std::vector<std::string> out;
        for (const std::string& line : host.Calls("call"))
        {
            const std::string head = "call cmdProc (root) ";
            if (line.rfind(head, 0) == 0 && line.find(kind, head.size()) == head.size() + 2)
                out.push_back(line.substr(head.size() + 2 + kind.size() + 1));
        }
        // Drops the recorded calls of every kind, not just the one asked for: the next call sees
        // only what came since, and a test wanting two kinds from the same step has to keep that
        // in mind.
        host.calls.clear();
        return out;
    }

    // The order of these members counts: the movie's side is built over the router and so must
    // follow it, and the dialog, declared last, is destroyed before the objects it worked with.
    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    G2DTarget dialog;
};

// Walks one dialog through every state and checks at each what the rest of the game can see: the
// managed screen, the blocked input, the pending transition and the commands sent to the movie.
TEST_F(GenericDialog, ASpawnLoadsItsScreenPausesInputAndAnswersAfterTheFadeOut)
{
    Owner owner("Save the game?", 2);
    EXPECT_EQ(_globals.GetGenericDialog(), &dialog);
    owner.SpawnDialog();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kSpawned);
    EXPECT_TRUE(dialog.IsG2DSpawned());
    EXPECT_TRUE(manager.IsScreenManaged(G2DTarget::kScreen));
    EXPECT_TRUE(_gd.IsInteractorBlocked());
    // The record sets no time-out of its own, so this is the default, in seconds.
    EXPECT_FLOAT_EQ(dialog.GetFullTimeout(), 60.0f);
    EXPECT_EQ(movie.Read("G2D_exists"), "loaded");
    EXPECT_TRUE(dialog.IsG2DActive());

    Load();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kFadingIn);
    EXPECT_TRUE(dialog.HasPendingTransition());
    const std::vector<std::string> tweens = Commands("Tween");
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_EQ(tweens[0], "<tw><id>G2D</id><d>175</d><m>0</m><cb>G2D_show_callback</cb><a>100</a></tw>");
    FadedIn();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    EXPECT_FALSE(dialog.HasPendingTransition());
    EXPECT_EQ(Localised("G2D_body_text"), "Save the game?");

    // Down moves the selection from option 0 to option 1, so the answer expected at the end is 1
    // and cannot be mistaken for an untouched selection.
    Press("G2D_DPAD_DOWN");
    Press("G2D_X_BUTTON");
    EXPECT_EQ(dialog.GetState(), G2DTarget::kCloseRequested);
    dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kFadingOut);
    EXPECT_EQ(Commands("Tween").back(), "<tw><id>G2D</id><d>125</d><m>0</m><cb>G2D_hide_callback</cb><a>0</a></tw>");
    movie.Write("G2D_hide_callback", "1");
    EXPECT_EQ(dialog.GetState(), G2DTarget::kUnloading);
    // Input comes back as soon as the fade-out ends, before the screen is removed and before the
    // owner hears its answer.
    EXPECT_FALSE(_gd.IsInteractorBlocked());
    // No answer until the movie has taken the screen away.
    dialog.Update();
    EXPECT_TRUE(owner.answers.empty());
    movie.Write(UIScreenManager::kUnloadedVariable, "G2D");
    dialog.Update();
    EXPECT_EQ(owner.answers, std::vector<int>{1});
    EXPECT_EQ(dialog.GetState(), G2DTarget::kIdle);
    EXPECT_FALSE(dialog.IsG2DSpawned());
    EXPECT_FALSE(dialog.IsG2DActive());
    // The closed callback is not enabled: it is dropped, not run.
    EXPECT_EQ(owner.closed, 0);
    // The result tells whether a dialog is still in the way of shutting down; with the dialog idle
    // there is nothing to wait for.
    EXPECT_FALSE(dialog.ServiceG2DShutdown());
}

TEST_F(GenericDialog, TheGameStaysPausedFromTheSpawnUntilTheScreenHasGone)
{
    // Counts are compared with the one at the start, so the test holds whatever the simulator
    // begins with. Unlike the input block, the pause outlasts the fade-out and is released by the
    // update that finds the screen gone, exactly once.
    cSimulator simulator;
    const int pauses = simulator.GetPauseCount();
    Owner owner("Quit?", 2);
    owner.SpawnDialog();
    EXPECT_EQ(simulator.GetPauseCount(), pauses + 1);
    Load();
    FadedIn();
    Press("G2D_X_BUTTON");
    dialog.Update();
    movie.Write("G2D_hide_callback", "1");
    EXPECT_EQ(simulator.GetPauseCount(), pauses + 1);
    movie.Write(UIScreenManager::kUnloadedVariable, "G2D");
    dialog.Update();
    EXPECT_EQ(simulator.GetPauseCount(), pauses);
}

TEST_F(GenericDialog, TheSameDialogOrOneThatDiffersOnlyInItsTitleIsIgnoredWhileUp)
{
    // HasPending() tells the two outcomes apart: a repeated question leaves nothing waiting, while
    // a different body is kept to be shown later.
    Owner owner("Quit?", 2);
    Show(owner);
    dialog.SpawnDialog(&owner);
    EXPECT_FALSE(dialog.HasPending());
    owner.title = Text("Another heading");
    dialog.SpawnDialog(&owner);
    EXPECT_FALSE(dialog.HasPending());

    // Another body is another question: it waits.
    Owner other("Really quit?", 2);
    dialog.SpawnDialog(&other);
    EXPECT_TRUE(dialog.HasPending());
    EXPECT_TRUE(dialog.ServiceG2DShutdown());
}

TEST_F(GenericDialog, ADialogWithoutOptionsCallsItsZeroInputCallbackOnceAndWaitsForItsOwner)
{
    Owner owner("Saving...", 0);
    owner.continueType = 0;
    Show(owner);
    EXPECT_EQ(owner.zeroInputs, 1);
    // Buttons mean nothing to it, and it never answers by itself.
    Press("G2D_X_BUTTON");
    Press("G2D_CANCEL_BUTTON");
    // A second report of the fade-in must not run the zero-input callback again; the count below
    // stays at 1.
    movie.Write("G2D_show_callback", "1");
    for (int i = 0; i < 200; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    EXPECT_EQ(owner.zeroInputs, 1);

    owner.HideDialog();
    // Hiding through the record empties its body, and a dialog without a body is ignored, so a
    // record has to be given a new body before it can ask again.
    EXPECT_EQ(owner.body.length(), 0u);
    EXPECT_EQ(dialog.GetState(), G2DTarget::kCloseRequested);
    Close();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kIdle);
    EXPECT_TRUE(owner.answers.empty());
}

TEST_F(GenericDialog, ADialogWithoutOptionsStaysAtLeastItsHoldFrames)
{
    // The hide comes before any update has run, so the whole hold is still ahead: kHoldFrames
    // updates leave the dialog in kCloseRequested and one more moves it on. The bound of 100 turns
    // a dialog that never moves on into a failure instead of an endless loop.
    Owner owner("Saving...", 0);
    Show(owner);
    owner.HideDialog();
    int frames = 0;
    while (dialog.GetState() == G2DTarget::kCloseRequested && frames < 100)
    {
        dialog.Update();
        ++frames;
    }
    EXPECT_EQ(frames, G2DTarget::kHoldFrames + 1);
}

// One row of the selection test: the options and the preselected one, the button pressed, and the
// selection expected after it. The name becomes part of the test's name, so googletest needs it
// unique and made of letters, digits or underscores.
struct MoveCase
{
    const char* name;
    int options;
    int preselected;
    const char* button;
    int selected;
};

class Moves : public GenericDialog, public testing::WithParamInterface<MoveCase>
{
};

// The selection is checked twice, on the dialog after the move and in the owner's answer after
// accepting, so the highlight and the reported choice cannot drift apart.
TEST_P(Moves, TheSelectionWrapsAroundTheOptions)
{
    const MoveCase& c = GetParam();
    Owner owner("Pick one", c.options);
    owner.preselected = c.preselected;
    Show(owner);
    Press(c.button);
    EXPECT_EQ(dialog.GetSelected(), c.selected);
    Press("G2D_X_BUTTON");
    Close();
    EXPECT_EQ(owner.answers, std::vector<int>{c.selected});
}

INSTANTIATE_TEST_SUITE_P(Buttons, Moves,
                         testing::Values(MoveCase{"DownOnTheLastWrapsToTheFirst", 3, 2, "G2D_DPAD_DOWN", 0},
                                         MoveCase{"UpOnTheFirstWrapsToTheLast", 3, 0, "G2D_DPAD_UP", 2},
                                         MoveCase{"DownMovesOne", 3, 0, "G2D_DPAD_DOWN", 1},
                                         MoveCase{"OneOptionStaysPut", 1, 0, "G2D_DPAD_DOWN", 0},
                                         MoveCase{"TwoOptionsUpWraps", 2, 0, "G2D_DPAD_UP", 1}),
                         [](const testing::TestParamInfo<MoveCase>& row) { return std::string(row.param.name); });

// With steps of 0.125 three updates make 0.375 seconds and the fourth reaches 0.5. The move after
// the third starts the count again, so three more still leave the dialog up; without the restart
// the first of those would have closed it. The steps are exact in binary, so no rounding blurs the
// limit.
TEST_F(GenericDialog, TheDebugTimeOutAnswersCancelHalfASecondAfterTheDialogAppears)
{
    ASSERT_TRUE(SetDebugOption("enable_modal_dialog_timeout", true));
    Owner owner("Continue?", 2);
    // The record forbids time-outs; the debug option overrides it.
    owner.mayTimeOut = 0;
    Show(owner);
    EXPECT_FLOAT_EQ(dialog.GetFullTimeout(), G2DTarget::kDebugTimeout);
    _dt = 0.125f;
    for (int i = 0; i < 3; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    // A move restarts the wait.
    Press("G2D_DPAD_DOWN");
    for (int i = 0; i < 3; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kCloseRequested);
    Close();
    // A time-out answers with the cancel value even though this record does not allow the cancel
    // button.
    EXPECT_EQ(owner.answers, std::vector<int>{UIDialog::kCancelAnswer});
}

TEST_F(GenericDialog, WithoutTheDebugOptionARecordThatMayNotTimeOutWaits)
{
    Owner owner("Continue?", 2);
    owner.mayTimeOut = 0;
    // The record's time-out is in thousandths of a second: 100 becomes the 0.1 checked below. The
    // update of a whole second is ten times that, and the first record still stays up because it
    // may not time out.
    owner.timeout = 100;
    Show(owner);
    _dt = 1.0f;
    dialog.Update();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);

    Owner timed("Continue?", 2);
    timed.timeout = 100;
    // The first dialog has to be gone before the timed one is shown, since a request made while
    // another is up does not spawn.
    dialog.HideDialogRunCallbacks();
    Close();
    Show(timed);
    EXPECT_FLOAT_EQ(dialog.GetFullTimeout(), 0.1f);
    dialog.Update();
    Close();
    EXPECT_EQ(timed.answers, std::vector<int>{UIDialog::kCancelAnswer});
}

// A waiting request takes over the box in place: the dialog stays in kVisible and sends a reflow
// instead of fading out and in. The swap waits for the fade-in to end and then for an update.
TEST_F(GenericDialog, ARequestDuringTheFadeInReplacesTheFirstOnceVisible)
{
    Owner first("First", 2);
    Owner second("Second question", 3);
    dialog.SpawnDialog(&first);
    Load();
    dialog.SpawnDialog(&second);
    EXPECT_TRUE(dialog.HasPending());
    EXPECT_EQ(Narrow(dialog.GetBody().c_str()), "First");
    FadedIn();
    // Forgets the commands of the first layout, so the reflows read below come from the swap
    // alone.
    host.calls.clear();
    dialog.Update();
    EXPECT_FALSE(dialog.HasPending());
    EXPECT_EQ(Narrow(dialog.GetBody().c_str()), "Second question");
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    const std::vector<std::string> reflows = Commands("Reflow");
    ASSERT_FALSE(reflows.empty());
    EXPECT_EQ(reflows.back(), "<re><id>G2D_swf</id><sa>a0</sa></re>");

    // Up from the first option wraps to 2, an index that exists only in the second question, which
    // shows that its three options have replaced the first's two.
    Press("G2D_DPAD_UP");
    Press("G2D_X_BUTTON");
    Close();
    // The answer goes to the record that is showing; the first hears
    // nothing.
    EXPECT_EQ(second.answers, std::vector<int>{2});
    EXPECT_TRUE(first.answers.empty());
}

// Once the first has been answered, a new request no longer replaces it. The last update in
// Close() does both things: it gives the first its answer and spawns the second, which is why the
// state ends in kSpawned and not kIdle.
TEST_F(GenericDialog, ARequestWhileClosingShowsAfterTheFirstHasAnswered)
{
    Owner first("First", 1);
    Owner second("Second", 1);
    Show(first);
    Press("G2D_X_BUTTON");
    dialog.SpawnDialog(&second);
    Close();
    EXPECT_EQ(first.answers, std::vector<int>{0});
    EXPECT_EQ(dialog.GetState(), G2DTarget::kSpawned);
    EXPECT_EQ(Narrow(dialog.GetBody().c_str()), "Second");
}

// Asks its second question from the answer to its first, as the save and
// load flows do.
struct Chained : Owner
{
    // With the closed callback enabled, the test can see whether closing the first question
    // reports the record as closed while it is already asking the second.
    Chained() : Owner("First", 2) { closedCallbackEnabled = 1; }
    void SelectionCallback(int answer) override
    {
        // Noting the answer first makes the size 1 exactly for the first question, so the second
        // answer does not spawn a third.
        Owner::SelectionCallback(answer);
        if (answers.size() == 1)
        {
            body = Text("Second");
            SpawnDialog();
        }
    }
};

// The record is shown twice but hears one closed callback: none when its first question goes,
// because the same record has spawned again from inside the answer, and one after the second.
TEST_F(GenericDialog, AnAnswerThatAsksTheNextQuestionKeepsThatDialogsClosedCallback)
{
    Chained owner;
    Show(owner);
    Press("G2D_X_BUTTON");
    Close();
    EXPECT_EQ(owner.answers, std::vector<int>{0});
    EXPECT_EQ(dialog.GetState(), G2DTarget::kSpawned);
    EXPECT_EQ(owner.closed, 0);

    Load();
    FadedIn();
    EXPECT_EQ(Narrow(dialog.GetBody().c_str()), "Second");
    Press("G2D_DPAD_DOWN");
    Press("G2D_X_BUTTON");
    Close();
    EXPECT_EQ(owner.answers, (std::vector<int>{0, 1}));
    EXPECT_EQ(owner.closed, 1);
}

// One row of the hiding test: whether the record enables its closed callback, and how many times
// that callback is then expected to run.
struct HideCase
{
    const char* name;
    bool closedEnabled;
    int closed;
};

class Hides : public GenericDialog, public testing::WithParamInterface<HideCase>
{
};

TEST_P(Hides, HidingThroughTheRecordGivesNoAnswerAndTheClosedCallbackOnlyWhenEnabled)
{
    Owner owner("Question", 2);
    owner.closedCallbackEnabled = GetParam().closedEnabled;
    Show(owner);
    // HideDialog() on the record closes without an answer; HideDialogRunCallbacks(), used in other
    // tests, closes and answers with the current selection.
    owner.HideDialog();
    Close();
    EXPECT_TRUE(owner.answers.empty());
    EXPECT_EQ(owner.closed, GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(Closed, Hides, testing::Values(HideCase{"Disabled", false, 0}, HideCase{"Enabled", true, 1}),
                         [](const testing::TestParamInfo<HideCase>& row) { return std::string(row.param.name); });

// Three records in turn: one with neither permission, where both buttons leave the dialog up, then
// one allowing cancel and one letting select accept. Each is closed completely before the next is
// shown.
TEST_F(GenericDialog, CancelAnswersThreeOnlyWhenAllowedAndSelectOnlyWhenItAccepts)
{
    Owner owner("Question", 2);
    Show(owner);
    Press("G2D_CANCEL_BUTTON");
    Press("G2D_SELECT_BUTTON");
    EXPECT_EQ(dialog.GetState(), G2DTarget::kVisible);
    dialog.HideDialogRunCallbacks();
    Close();
    EXPECT_EQ(owner.answers, std::vector<int>{0});

    Owner cancellable("Question", 2);
    cancellable.cancelAllowed = 1;
    Show(cancellable);
    Press("G2D_CANCEL_BUTTON");
    Close();
    EXPECT_EQ(cancellable.answers, std::vector<int>{UIDialog::kCancelAnswer});

    Owner selecting("Question", 2);
    selecting.selectButtonAccepts = 1;
    // Preselecting the second option makes the expected answer 1, which differs from the 0 an
    // ignored preselection would give.
    selecting.preselected = 1;
    Show(selecting);
    Press("G2D_SELECT_BUTTON");
    Close();
    EXPECT_EQ(selecting.answers, std::vector<int>{1});
}

TEST_F(GenericDialog, ButtonsBeforeTheDialogIsVisibleAreIgnoredAndHidesInTheWrongStateToo)
{
    Owner owner("Question", 2);
    dialog.SpawnDialog(&owner);
    Load();
    Press("G2D_X_BUTTON");
    Press("G2D_DPAD_DOWN");
    dialog.HideDialog();
    dialog.HideDialogRunCallbacks();
    EXPECT_EQ(dialog.GetState(), G2DTarget::kFadingIn);
    // The down press during the fade-in was dropped, not kept for later; otherwise the selection
    // would be 1.
    EXPECT_EQ(dialog.GetSelected(), 0);
    // Shutting down waits for the dialog to show before it closes it.
    EXPECT_TRUE(dialog.ServiceG2DShutdown());
    FadedIn();
    // The request made during the fade-in changed no state, so a caller has to ask again once the
    // dialog shows. The close it then starts runs the callbacks, and the owner hears the current
    // selection, 0.
    EXPECT_TRUE(dialog.ServiceG2DShutdown());
    EXPECT_EQ(dialog.GetState(), G2DTarget::kCloseRequested);
    Close();
    EXPECT_FALSE(dialog.ServiceG2DShutdown());
    EXPECT_EQ(owner.answers, std::vector<int>{0});
}

TEST_F(GenericDialog, ADialogWithoutABodyIsIgnoredAndLoggedWithItsTitle)
{
    Owner owner("", 2);
    owner.title = Text("Storage gone");
    // Reporting is a setting that outlives the test, so it is saved, forced on for the captured
    // spawn and put back before the checks.
    const bool reports = OSHostReportEnabled();
    OSHostSetReportEnabled(true);
    testing::internal::CaptureStderr();
    owner.SpawnDialog();
    const std::string log = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(reports);
    EXPECT_EQ(dialog.GetState(), G2DTarget::kIdle);
    EXPECT_FALSE(manager.IsScreenManaged(G2DTarget::kScreen));
    EXPECT_NE(log.find("ignored a dialog without a body {Storage gone}"), std::string::npos) << log;

    // Nor does it wait to take the place of a dialog that shows.
    Owner showing("Question", 2);
    Show(showing);
    dialog.SpawnDialog(&owner);
    EXPECT_FALSE(dialog.HasPending());
}

TEST_F(GenericDialog, ThreeOptionsWithATitleLayTheBoxOutOnTheStage)
{
    Owner owner("Body", 3);
    owner.title = Text("Title");
    dialog.SpawnDialog(&owner);
    // No font here: every text measures nothing, so the box is made of the
    // margins, the title's and the options' rows.
    EXPECT_EQ(dialog.GetTitleHeight(), 24);
    // 24 + 28 + 22 + 90 = 164, the 90 being three option rows of 30. The movie is told 40 more,
    // 204, in the variable checked below.
    EXPECT_EQ(dialog.GetBoxHeight1(), 24u + 28u + 22u + 90u);
    EXPECT_EQ(dialog.GetBoxHeight3(), 24);
    EXPECT_EQ(dialog.GetOptionWidth(), 96);
    EXPECT_EQ(movie.Read("G2D_swf_boxHeight1"), std::to_string(24 + 28 + 22 + 90 + 40));
    EXPECT_EQ(movie.Read("G2D_swf_boxWidth"), "360");
    EXPECT_EQ(movie.Read("G2D_swf_Type"), "2");
    // The sizes above are known from the spawn on, but the placing is sent when the movie reports
    // the screen loaded; clearing here leaves just those commands.
    host.calls.clear();
    Load();
    const std::vector<std::string> reflows = Commands("Reflow");
    ASSERT_GE(reflows.size(), 2u);
    // top = 224 - 164 / 2 + 12 = 154; the body below the title at 182; the
    // options 16 below the body.
    EXPECT_NE(reflows[0].find("<id>G2D_swf_container</id><x>140</x><y>122</y>"), std::string::npos) << reflows[0];
    EXPECT_NE(reflows[0].find("<id>G2D_title</id><x>212</x><y>154</y><w>256</w>"), std::string::npos);
    EXPECT_NE(reflows[0].find("<id>G2D_body</id><x>180</x><y>182</y><w>280</w>"), std::string::npos);
    EXPECT_NE(reflows[0].find("<id>G2D_options</id><x>156</x><y>198</y>"), std::string::npos);
    EXPECT_NE(reflows[0].find("<id>G2D_button0</id><ga>Select</ga><w>96</w><x>116</x>"), std::string::npos);
    EXPECT_NE(reflows[0].find("<id>G2D_button2</id><ga>Unselect</ga><w>96</w><x>116</x>"), std::string::npos);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    dialog.GetOptionsBox(left, top, right, bottom);
    // The option buttons are placed relative to their group: 156 + 116 = 272 on the stage, and 272
    // + 96 = 368 for the right edge.
    EXPECT_EQ(left, 272);
    EXPECT_EQ(top, 198);
    EXPECT_EQ(right, 368);
    EXPECT_EQ(bottom, 198 + 90 + 12);
    EXPECT_EQ(Localised("G2D_sel2"), "Option 2");
}

// Player 0's remote, pointing.
class PointedDialog : public GenericDialog
{
protected:
    // Puts this fixture's own manager and remote into the global slots, keeping what was there.
    void SetUp() override
    {
        GenericDialog::SetUp();
        mSavedManager = _pCtrlMan;
        _pCtrlMan = &controllers;
        mSaved = EControllerManager::_ctrlPads[0];
        EControllerManager::_ctrlPads[0] = &remote;
        remote.ResetControllerData(true);
    }
    void TearDown() override
    {
        // The slots must be restored here: the manager and the remote are members, and the globals
        // would point at destroyed objects once the fixture is gone.
        EControllerManager::_ctrlPads[0] = mSaved;
        _pCtrlMan = mSavedManager;
        GenericDialog::TearDown();
    }
    // A stage pixel in the pointer's units, from the stage's centre.
    void PointAt(int x, int y)
    {
        // Maps the 640 by 448 stage to -1 to 1 on both axes, with the centre (320, 224) at zero; x
        // = 0 gives -1 and x = 640 gives 1.
        remote.UpdateCursorData((static_cast<float>(x) - 320.0f) / 320.0f, (static_cast<float>(y) - 224.0f) / 224.0f);
        remote.Update();
    }

    EControllerManager controllers;
    EController remote;
    EController* mSaved = nullptr;
    EControllerManager* mSavedManager = nullptr;
};

TEST_F(PointedDialog, ThePointerOverAnOptionSelectsItAndOutsideTheBoxChangesNothing)
{
    Owner owner("Pick one", 3);
    Show(owner);
    // The options' box, without a title, from 272 to 368 across and 184 to
    // 286 down, in three bands.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    dialog.GetOptionsBox(left, top, right, bottom);
    // Without a title the box is 28 shorter, 136, so the body starts at 224 - 68 + 12 = 168 and
    // the options 16 below it, at 184. Three rows of 30 and 12 more end at 286.
    EXPECT_EQ(top, 184);
    EXPECT_EQ(bottom, 286);
    const int band = (bottom - top) / 3;
    // Bands are 102 / 3 = 34 high, so this points at (320, 269), the middle of the third; the next
    // move, to 235, is the middle of the second.
    PointAt((left + right) / 2, top + 2 * band + band / 2);
    host.calls.clear();
    dialog.Update();
    EXPECT_EQ(dialog.GetSelected(), 2);
    // A change of selection sends two commands, the old option's unselect first and then the new
    // one's select; the third option is left alone.
    EXPECT_EQ(Commands("Reflow"), (std::vector<std::string>{"<re><id>G2D_button0</id><ga>Unselect</ga></re>",
                                                            "<re><id>G2D_button2</id><ga>Select</ga></re>"}));
    PointAt((left + right) / 2, top + band + band / 2);
    dialog.Update();
    EXPECT_EQ(dialog.GetSelected(), 1);
    PointAt(100, 100);
    dialog.Update();
    EXPECT_EQ(dialog.GetSelected(), 1);
    Press("G2D_X_BUTTON");
    Close();
    EXPECT_EQ(owner.answers, std::vector<int>{1});
}

TEST_F(PointedDialog, ThePointerRestingOnAnotherOptionThanThePreselectedOneSelectsIt)
{
    Owner owner("Pick one", 3);
    owner.preselected = 2;
    Show(owner);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    dialog.GetOptionsBox(left, top, right, bottom);
    // Four pixels below the top, at 188, is inside the first band of 184 to 218, so one update
    // moves the selection from the preselected 2 to 0.
    PointAt((left + right) / 2, top + 4);
    dialog.Update();
    EXPECT_EQ(dialog.GetSelected(), 0);
}

TEST_F(GenericDialog, TheMovieReadsTheSelectionTextsAndABadNumberGetsTheFirst)
{
    Owner owner("Body", 2);
    Show(owner);
    EXPECT_EQ(Localised("G2D_sel1"), "Option 1");
    // The movie knows only the three names; another reaches the object only
    // when asked by hand.
    unsigned short* bad = dialog.GetLocalizable("G2D_sel7");
    EXPECT_EQ(Narrow(bad), "Option 0");
    // The text handed out here is the caller's to release, through the UI heap's own free
    // function, after the comparison has read it.
    TavsVurFreeFunc(bad);
    // A record without a title still answers the movie, with an empty text and not with "(none)".
    EXPECT_EQ(Localised("G2D_title_text"), "");
}

} // namespace
