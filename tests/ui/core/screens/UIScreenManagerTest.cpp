/*
 * Runs the screen manager between a host that records its commands and a movie side that reports
 * removals back through the router. Loading claims a slot, may suspend other screens under a group
 * number and may take a focus number. Unloading sends the removal and wakes the group, but the
 * slot stays taken until the movie reports the screen gone. A screen asked for again in between
 * waits in a queue for an Update after that report. The group counter is static, so tests compare
 * it with a value read beforehand.
 */
#include "ui/core/screens/UIScreenManager.h"

#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The manager between the recording host and the movie's side of the
// router, as the movie reaches it.
struct ScreenManager : ::testing::Test
{
    // The root movie's commands only, without "call cmdProc (root) N".
    std::vector<std::string> Commands()
    {
        // Reading also empties the host's whole record, so each call returns only what was sent
        // since the last one. Calls of other types, such as cleanup, are lost with it and must be
        // checked first.
        std::vector<std::string> out;
        for (const std::string& line : host.Calls("call"))
        {
            const std::string head = "call cmdProc (root) ";
            // Two more characters are the argument count and its space, which holds for counts of
            // one digit.
            if (line.rfind(head, 0) == 0)
                out.push_back(line.substr(head.size() + 2));
        }
        host.calls.clear();
        return out;
    }
    // Plays the movie's part: the name it writes tells the manager which removal is done.
    void Unloaded(const char* name) { movie.Write(UIScreenManager::kUnloadedVariable, name); }
    // Answers -1 when no slot holds the screen, as a negative index must not reach GetSlot.
    int StateOf(int id) const
    {
        const int i = manager.FindRecordIndexByID(id);
        return i < 0 ? -1 : manager.GetSlot(i).state;
    }

    RecordingUIHost host;
    UIScreenManager manager;
    // Declared before the movie side, which is built from it.
    UIRouter router;
    MovieSide movie{router};
};

TEST_F(ScreenManager, AKindOneScreenSuspendsTheActiveScreensUnderOneGroupAndWakesThemWhenItGoes)
{
    ASSERT_TRUE(manager.LoadUIScreen(6));
    ASSERT_TRUE(manager.LoadUIScreen(9));
    // HLM is told to handle input and LAR is not. Loading LAR leaves HLM as the screen that is
    // blurred.
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{"LoadCustomScreen HLM 0", "SetHandlesInput HLM 1", "BlurScreen HLM",
                                        "LoadCustomScreen LAR 0", "SetHandlesInput LAR 0", "BlurScreen HLM"}));

    const int before = UIScreenManager::m_groupNumber;
    ASSERT_TRUE(manager.LoadUIScreen(26));
    // Every active screen is suspended and blurred before the new one is loaded.
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{"SuspendScreen HLM", "BlurScreen HLM", "SuspendScreen LAR", "BlurScreen LAR",
                                        "LoadCustomScreen PA1 0", "SetHandlesInput PA1 1", "BlurScreen HLM"}));
    const int group = before + 1;
    EXPECT_EQ(UIScreenManager::m_groupNumber, group);
    // The sleepers carry the number that the new screen holds as its own group. That link tells
    // the unload which screens to wake.
    for (int id : {6, 9})
    {
        const UIScreenManager::Slot& slot = manager.GetSlot(manager.FindRecordIndexByID(id));
        EXPECT_EQ(slot.state, UIScreenManager::kSuspended) << id;
        EXPECT_EQ(slot.suspendedBy, group) << id;
    }
    EXPECT_EQ(manager.GetSlot(manager.FindRecordIndexByID(26)).ownGroup, group);
    // The two plain screens took no focus number, so 26 gets number 1. Screen 6 still has number
    // 0, which only counts once the counter is back at 0.
    EXPECT_EQ(manager.GetFocusCounter(), 1);
    EXPECT_TRUE(manager.ScreenHasFocus(26));
    EXPECT_FALSE(manager.ScreenHasFocus(6));

    manager.UnloadUIScreen(26);
    // Checked before Commands(), which would empty the record.
    EXPECT_EQ(host.Calls("cleanup"), std::vector<std::string>{"cleanup 26"});
    // The sleepers are restored along with the removal command, without waiting for the movie's
    // report.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"SetHandlesInput PA1 0", "RemoveScreen PA1", "RestoreScreen HLM",
                                                    "FocusScreen HLM", "RestoreScreen LAR", "FocusScreen LAR"}));
    EXPECT_EQ(StateOf(6), UIScreenManager::kActive);
    EXPECT_EQ(StateOf(9), UIScreenManager::kActive);
    EXPECT_EQ(StateOf(26), UIScreenManager::kUnloading);
    EXPECT_TRUE(manager.IsUIScreenMarkedForUnloading(26));

    // The movie's report frees the slot, and the focus falls back to the
    // highest number still held.
    Unloaded("PA1");
    EXPECT_TRUE(manager.IsUIScreenUnloaded(26));
    EXPECT_EQ(manager.GetFocusCounter(), 0);
    EXPECT_TRUE(manager.ScreenHasFocus(6));
    // The report only updates the manager's own state and sends nothing.
    EXPECT_TRUE(Commands().empty());
}

// A movie that reports the removal from inside the command that asks for it.
struct AnsweringHost : RecordingUIHost
{
    void NewCallFunction2(const char* function, char* result, const char* path, int count,
                          const char* const* arguments) override
    {
        // The command is recorded first, so the record keeps the order in which things happened.
        RecordingUIHost::NewCallFunction2(function, result, path, count, arguments);
        // The count is tested before the second argument is read, and that argument is the name of
        // the screen to report.
        if (movie && count >= 2 && std::strcmp(arguments[0], "RemoveScreen") == 0)
            movie->Write(UIScreenManager::kUnloadedVariable, arguments[1]);
    }
    // Set after construction, because the host is built before the movie side. While it is null
    // the host only records.
    MovieSide* movie = nullptr;
};

TEST(ScreenManagerAnsweredAtOnce, ARemovalReportedInsideTheCommandFreesTheSlotAndTheSleepersWake)
{
    AnsweringHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    host.movie = &movie;
    ASSERT_TRUE(manager.LoadUIScreen(6));
    ASSERT_TRUE(manager.LoadUIScreen(26));
    ASSERT_EQ(manager.GetSlot(manager.FindRecordIndexByID(6)).state, UIScreenManager::kSuspended);

    // The report arrives while this call is still running, so the slot is already free when the
    // removal command returns. The group must still be woken afterwards.
    manager.UnloadUIScreen(26);
    EXPECT_TRUE(manager.IsUIScreenUnloaded(26));
    EXPECT_EQ(manager.GetSlot(manager.FindRecordIndexByID(6)).state, UIScreenManager::kActive);
    EXPECT_TRUE(manager.ScreenHasFocus(6));
    // A state written after the command would mark the freed slot as unloading again, and no
    // further report would come to clear it.
    for (int i = 0; i < UIScreenManager::kSlots; ++i)
        EXPECT_NE(manager.GetSlot(i).state, UIScreenManager::kUnloading) << "slot " << i;
}

TEST_F(ScreenManager, EachKindSuspendsItsOwnListAndTakesAFocusNumberUnlessItIsKindTwo)
{
    struct Case
    {
        int id;
        int kind;
        // Which of 6, 9, 19, 24 and 20 it puts to sleep.
        std::vector<int> suspended;
    };
    // Kind 2 suspends nothing, kind 3 only 6 and 24, kind 4 only 6 and 9. Kinds 5 and 1 suspend
    // all four that can sleep here.
    const std::vector<Case> cases = {
        {29, 2, {}}, {30, 3, {6, 24}}, {22, 4, {6, 9}}, {7, 5, {6, 9, 19, 24}}, {26, 1, {6, 9, 19, 24}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("screen " + std::to_string(c.id));
        RecordingUIHost caseHost;
        // A new manager for each case, so that no sleeper or focus number carries over from the
        // one before.
        UIScreenManager fresh;
        for (int id : {6, 9, 19, 24, 20})
            ASSERT_TRUE(fresh.LoadUIScreen(id));
        // Ties the row to the screen table: if a screen changes its kind there, the test stops
        // here and not at a puzzling list.
        ASSERT_EQ(UIScreenManager::FindDataByID(c.id)->kind, c.kind);
        const int focus = fresh.GetFocusCounter();

        ASSERT_TRUE(fresh.LoadUIScreen(c.id));
        EXPECT_EQ(fresh.GetFocusCounter(), focus + (c.kind == 2 ? 0 : 1));
        std::vector<int> asleep;
        for (int id : {6, 9, 19, 24, 20})
            if (fresh.GetSlot(fresh.FindRecordIndexByID(id)).state == UIScreenManager::kSuspended)
                asleep.push_back(id);
        EXPECT_EQ(asleep, c.suspended);
        // The message window is never put to sleep.
        EXPECT_EQ(fresh.GetSlot(fresh.FindRecordIndexByID(20)).state, UIScreenManager::kActive);
        // A group number is given only when something was put to sleep, so screen 29 keeps 0.
        EXPECT_EQ(fresh.GetSlot(fresh.FindRecordIndexByID(c.id)).ownGroup != 0, !c.suspended.empty());
    }
}

TEST_F(ScreenManager, AScreenLoadedAgainBeforeTheMovieRemovedItWaitsForTheReport)
{
    ASSERT_TRUE(manager.LoadUIScreen(23));
    manager.UnloadUIScreen(23);
    Commands();

    // False here means not loaded now, but the request is queued. Asking twice adds one entry
    // only, and 0 marks the free place behind it.
    EXPECT_FALSE(manager.LoadUIScreen(23));
    EXPECT_FALSE(manager.LoadUIScreen(23));
    EXPECT_EQ(manager.GetQueued(0), 23);
    EXPECT_EQ(manager.GetQueued(1), 0);
    // An update before the report must keep the request, since the slot is still being removed.
    manager.Update();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(manager.GetQueued(0), 23);

    // The report alone loads nothing. The queue is worked off by the next Update.
    Unloaded("HPW");
    EXPECT_TRUE(Commands().empty());
    manager.Update();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"LoadCustomScreen HPW 0", "SetHandlesInput HPW 1"}));
    EXPECT_EQ(StateOf(23), UIScreenManager::kActive);
    EXPECT_EQ(manager.GetQueued(0), 0);
}

TEST_F(ScreenManager, TheFocusCounterFallsToTheHighestNumberStillHeldOnlyWhenItsHolderGoes)
{
    // The three screens take the focus numbers 1, 2 and 3 in this order.
    ASSERT_TRUE(manager.LoadUIScreen(26));
    ASSERT_TRUE(manager.LoadUIScreen(13));
    ASSERT_TRUE(manager.LoadUIScreen(22));
    ASSERT_EQ(manager.GetFocusCounter(), 3);

    manager.UnloadUIScreen(13);
    Unloaded("SHP");
    EXPECT_EQ(manager.GetFocusCounter(), 3) << "the screen that went did not hold the focus";
    EXPECT_EQ(StateOf(26), UIScreenManager::kActive);

    // Number 3 goes and number 2 went before it, so the counter drops straight to 1. Counting down
    // by one would leave the focus on a number nobody holds.
    manager.UnloadUIScreen(22);
    Unloaded("KO1");
    EXPECT_EQ(manager.GetFocusCounter(), 1);
    EXPECT_TRUE(manager.ScreenHasFocus(26));
}

TEST_F(ScreenManager, UnloadingAScreenThatOnlyWaitsTakesItOutOfTheQueueWithoutACommand)
{
    // Load, unload and load again leaves each screen both unloading and queued, with 23 ahead of
    // 21.
    for (int id : {23, 21})
    {
        ASSERT_TRUE(manager.LoadUIScreen(id));
        manager.UnloadUIScreen(id);
        EXPECT_FALSE(manager.LoadUIScreen(id));
    }
    // While the screen is still being removed, its unload leaves it be.
    manager.UnloadUIScreen(23);
    EXPECT_EQ(manager.GetQueued(0), 23);
    // Removed, but not loaded again yet: only the queue holds it.
    Unloaded("HPW");
    Unloaded("YNP");
    host.calls.clear();

    // With no slot left to unload, the call drops the queue entry instead, and 21 moves up to the
    // front.
    manager.UnloadUIScreen(23);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(manager.GetQueued(0), 21);
    EXPECT_EQ(manager.GetQueued(1), 0);
    manager.Update();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"LoadCustomScreen YNP 0", "SetHandlesInput YNP 1"}));
    EXPECT_TRUE(manager.IsUIScreenUnloaded(23));
}

TEST_F(ScreenManager, TheTwentyFifthScreenIsRefusedAndNothingIsLoaded)
{
    // Fills every slot, with the ids 1 to 24.
    for (int id = 1; id <= UIScreenManager::kSlots; ++id)
        ASSERT_TRUE(manager.LoadUIScreen(id)) << id;
    Commands();
    const int focus = manager.GetFocusCounter();
    const int groups = UIScreenManager::m_groupNumber;

    // A kind-1 screen: it would have put every screen to sleep.
    EXPECT_FALSE(manager.LoadUIScreen(25));
    EXPECT_TRUE(Commands().empty());
    // The refused screen must leave no trace: no slot, no focus number and no new group.
    EXPECT_TRUE(manager.IsUIScreenUnloaded(25));
    EXPECT_EQ(manager.GetFocusCounter(), focus);
    EXPECT_EQ(UIScreenManager::m_groupNumber, groups);
    EXPECT_EQ(StateOf(6), UIScreenManager::kSuspended);

    // Once a slot is free again the screen loads.
    manager.UnloadUIScreen(24);
    // It is this report that frees the slot; the unload before it only marks it.
    Unloaded("PM1");
    Commands();
    EXPECT_TRUE(manager.LoadUIScreen(25));
    EXPECT_TRUE(manager.IsScreenManaged(25));
}

TEST_F(ScreenManager, TheMessageWindowsNameFreesItsSlotAndNeverTheWidgetScreensOfTheSameName)
{
    ASSERT_TRUE(manager.LoadUIScreen(20));
    ASSERT_TRUE(manager.LoadUIScreen(32));
    // Both are unloading when the shared name arrives, so the state cannot tell them apart. The
    // report goes to 20, and 32 goes on waiting.
    manager.UnloadUIScreen(20);
    manager.UnloadUIScreen(32);
    Unloaded("TRC");
    EXPECT_TRUE(manager.IsUIScreenUnloaded(20));
    EXPECT_TRUE(manager.IsUIScreenMarkedForUnloading(32));
    // A report that names no screen changes nothing.
    Unloaded("XYZ");
    EXPECT_TRUE(manager.IsUIScreenMarkedForUnloading(32));
}

TEST_F(ScreenManager, AWidgetScreenIsSentItsLayoutAndNamedByIt)
{
    ASSERT_TRUE(manager.LoadUIScreen(33));
    const std::vector<std::string> commands = Commands();
    // Stops the test before the two entries are indexed.
    ASSERT_EQ(commands.size(), 2u);
    // Only the two ends of the layout are compared: the screen id at its head, and the closing
    // tags with the trailing 0.
    EXPECT_EQ(commands[0].rfind("LoadWidget <scr><scid>H2D</scid><c>", 0), 0u) << commands[0];
    EXPECT_TRUE(commands[0].ends_with("</c></scr> 0")) << commands[0];
    EXPECT_EQ(commands[1], "SetHandlesInput H2D 1");
}

TEST(ScreenNames, ANameIsTheMovieOrTheLayoutsScreenIdCutToTheBuffer)
{
    struct Case
    {
        int id;
        int size;
        bool answer;
        std::string written;
    };
    // The size includes the terminator, so 3 leaves room for "H2", and a cut name still counts as
    // success. The ids 0 and 34 have no name and leave the buffer as it was.
    const std::vector<Case> cases = {
        {6, 32, true, "HLM"}, {30, 32, true, "G2D"}, {33, 32, true, "H2D"},
        {33, 3, true, "H2"},  {0, 32, false, "?"},   {34, 32, false, "?"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand so that an untouched buffer can be recognised.
        char buffer[32] = "?";
        EXPECT_EQ(UIScreenManager::GetScreenFlashName(buffer, c.size, c.id), c.answer) << c.id;
        EXPECT_EQ(std::string(buffer), c.written) << c.id;
    }
    // 33 rows before the end row, each with a name.
    int rows = 0;
    for (const UIScreenData* row = UIScreenManager::UIScreenDataTable; row->id != kScreenEnd; ++row, ++rows)
    {
        char buffer[UIScreenManager::kNameSize];
        EXPECT_TRUE(UIScreenManager::GetScreenFlashName(buffer, sizeof(buffer), row->id)) << row->id;
        // The ids run from 1 without gaps in row order, so row 0 is screen 1.
        EXPECT_EQ(row->id, rows + 1);
    }
    EXPECT_EQ(rows, 33);
}

TEST_F(ScreenManager, FocusAndInputCallsNameTheScreenAndAreRememberedOnlyWhenAsked)
{
    // Id 0 stands for no screen: both calls send nothing.
    EXPECT_FALSE(manager.SetHandlesInput(0, true));
    manager.SetScreenFocus(0, true, true);
    EXPECT_TRUE(Commands().empty());

    manager.SetScreenFocus(27, true, true);
    EXPECT_EQ(manager.GetFocusedScreen(), 27);
    // The last argument decides whether the manager remembers the change. Without it the blur is
    // sent, but 27 stays the focused screen.
    manager.SetScreenFocus(27, false, false);
    EXPECT_EQ(manager.GetFocusedScreen(), 27);
    manager.SetScreenFocus(27, false, true);
    EXPECT_EQ(manager.GetFocusedScreen(), 0);
    // Input of a screen not managed is sent, but not kept.
    EXPECT_TRUE(manager.SetHandlesInput(27, true));
    EXPECT_FALSE(manager.GetHandleInputStatus(27));
    // Both blurs are here, the remembered one and the other, so the movie sees no difference
    // between them.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"FocusScreen AMM", "BlurScreen AMM", "BlurScreen AMM",
                                                    "SetHandlesInput AMM 1"}));
}

} // namespace
