/*
 * Drives the input manager with scripted remotes and compares the events that a recording
 * interactor gets. A script feeds the platform input, the controller manager samples it once a
 * frame, and the input manager then turns the commands of its open session into entries such as
 * P7(0.50), U7(0.50) or R7: press, update or release, with the interactor's command number and the
 * value. Controllers, command map, toggle latch and host are global, so the fixture sets them up
 * afresh before each test.
 */
#include "interactors/core/InteractorInputManager.h"

#include "interactors/core/InteractorManager.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "interactors/core/InteractorHost.h"
#include "platform/dvd/DVD.h"
#include "platform/host/InputSource.h"
#include "platform/pad/PAD.h"
#include "platform/wpad/WPAD.h"
#include "tests/interactors/core/TestInteractor.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using Input = InteractorInputManager;

namespace
{

// Controller commands of the fixture's command map.
constexpr std::uint32_t kCmdAction = 5;
constexpr std::uint32_t kCmdToggle = 79;
constexpr std::uint32_t kCmdPointer = 80;

// The pointer command has no row here, yet its axis still reaches a session that lists it.
EBtnToCmdAssoc gCommands[] = {{kCmdAction, kBtnA}, {kCmdToggle, kBtnYB}};

// Each row pairs a controller command with the number the interactor receives, so kCmdToggle shows
// up as P2 or R2.
const Input::ButtonSemantic kButtons[] = {{kCmdAction, 0}, {kCmdToggle, 2}, {kCmdPointer, 29}};
const Input::StickSemantic kSticks[] = {{0, 0, 7}};

} // namespace

// The remote of player 0 read from a script, a session open on it.
class InteractorInputTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DVDHostSetDriveStatus(DVD_STATE_END);
        ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
        _dt = 1.0f / 60.0f;
        for (int i = 0; i < 4; ++i)
        {
            WPADHostDisconnect(i);
            PADHostSetState(i, PADStatus{});
            _pCtrlMan->Update();
            _pCtrlMan->Update();
        }
        WPADHostReset();
        PADHostReset();
        _pCtrlMan->MapControllerCommands(gCommands, 2);
        // The latch is static: a toggle left held by an earlier test would swallow the first press
        // here.
        Input::ResetLatch();
        SetInteractorHost(&host);
    }
    void TearDown() override
    {
        SetInteractorHost(nullptr);
        InputHostSetSource(nullptr);
        EngineTest::TearDown();
    }

    void Script(const char* text)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        std::string error;
        ASSERT_TRUE(source->Parse(text, error)) << error;
        InputHostSetSource(source);
    }

    // Runs the frames and gives the events of the stick and the buttons.
    std::vector<std::string> Run(Input& input, int frames)
    {
        // The controllers are sampled before the input manager, so an event belongs to the script
        // frame of the same pass. The result holds the events since the list was last cleared, not
        // just those of this call.
        for (int frame = 0; frame < frames; ++frame)
        {
            _pCtrlMan->Update();
            input.Update(_dt);
        }
        return interactor.events;
    }

    bool Open(Input& input, int sticks = 1)
    {
        return input.OpenSession(0, &interactor, 3, kButtons, sticks, kSticks, "test", 10);
    }

    testsupport::RecordingInteractorHost host;
    testsupport::TestInteractor interactor;
};

TEST_F(InteractorInputTest, StickPressesUpdatesAndReleasesAcrossTheDeadZone)
{
    // One event is expected for each frame, so the length of the list also sets the number of
    // frames. In the first case 0.5 at frame 1 presses, frame 2 still holds it and updates, and
    // 0.05 at frame 3 is within the dead zone and releases. In the second, 0.06 still counts as
    // rest, while 0.12 gives an update with no press before it.
    const struct
    {
        const char* name;
        const char* script;
        std::vector<std::string> events;
    } cases[] = {
        {"rest, push, hold, let go",
         "0 remote0 nunchuk 0 0\n1 remote0 nunchuk 0.5 0\n3 remote0 nunchuk 0.05 0\n",
         {"R7", "P7(0.50)", "U7(0.50)", "R7"}},
        {"slow drift never presses",
         "0 remote0 nunchuk 0 0\n1 remote0 nunchuk 0.06 0\n2 remote0 nunchuk 0.12 0\n3 remote0 nunchuk 0.18 0\n"
         "4 remote0 nunchuk 0.24 0\n5 remote0 nunchuk 0.3 0\n",
         {"R7", "R7", "U7(0.12)", "U7(0.18)", "U7(0.24)", "U7(0.30)"}},
        {"nunchuk Z holds the stick off", "0 remote0 nunchuk 0 0\n1 remote0 Z nunchuk 0.5 0\n", {"R7", "R7", "R7"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        interactor.events.clear();
        Script(c.script);
        Input input(1);
        ASSERT_TRUE(input.OpenSession(0, &interactor, 0, nullptr, 1, kSticks, "test", 10));
        const auto events = Run(input, static_cast<int>(c.events.size()));
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(InteractorInputTest, ButtonsPressRepeatAndReleaseAndTheToggleWaitsForItsButtonUp)
{
    // Frame 1 presses both, frame 2 lifts A (R0) and sends nothing for the held toggle, frame 3
    // lifts the toggle (R2), and frame 4 presses it again.
    Script("0 remote0\n1 remote0 A B\n2 remote0 B\n3 remote0\n4 remote0 B\n");
    Input input(1);
    ASSERT_TRUE(input.OpenSession(0, &interactor, 2, kButtons, 0, nullptr, "test", 10));
    EXPECT_EQ(Run(input, 5), (std::vector<std::string>{"P0(1.00)", "P2(1.00)", "R0", "R2", "P2(1.00)"}));
}

// The toggle's latch is shared by every session: a press seen by a session
// that closed before its release (a tool swapped by that very press) keeps
// the next session from seeing a press until the button has been up again.
TEST_F(InteractorInputTest, AToggleHeldPastItsSessionIsPressedAgainOnlyAfterItsRelease)
{
    Script("0 remote0\n1 remote0 B\n2 remote0\n3 remote0 B\n4 remote0\n5 remote0 B\n");
    const Input::ButtonSemantic toggle[] = {{kCmdToggle, 2}};
    Input input(1);
    ASSERT_TRUE(input.OpenSession(0, &interactor, 1, toggle, 0, nullptr, "first", 10));
    EXPECT_EQ(Run(input, 2), (std::vector<std::string>{"P2(1.00)"}));
    input.CloseSession(0);
    interactor.events.clear();
    // The release falls between the sessions.
    _pCtrlMan->Update();
    // Frame 2 has passed without an input update, so this session runs frames 3 to 5: the press at
    // 3 is withheld, the release at 4 gives R2 and frees the latch, and the press at 5 arrives as
    // P2.
    ASSERT_TRUE(input.OpenSession(0, &interactor, 1, toggle, 0, nullptr, "second", 10));
    EXPECT_EQ(Run(input, 3), (std::vector<std::string>{"R2", "P2(1.00)"}));
}

// The module opens a second player's session only outside author mode,
// with the second-player option on and remote 1 connected.
TEST_F(InteractorInputTest, ASecondPlayerNeedsItsOptionItsRemoteAndNoAuthorMode)
{
    // The first row meets all three conditions and each later row breaks exactly one.
    const struct
    {
        bool author;
        bool option;
        bool remote;
        int sessions;
    } rows[] = {
        {false, true, true, 2},
        {true, true, true, 1},
        {false, false, true, 1},
        {false, true, false, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.author) + std::to_string(row.option) + std::to_string(row.remote));
        Script(row.remote ? "0 remote0\n0 remote1\n" : "0 remote0\n");
        // The connection has to be sampled before the module starts, since the number of sessions
        // is settled there.
        _pCtrlMan->Update();
        host.authorMode = row.author;
        host.secondPlayer = row.option;
        InitializeInteractorModule();
        ASSERT_NE(InteractorManager::GetInputManager(), nullptr);
        EXPECT_EQ(InteractorManager::GetInputManager()->GetSessionCount(), row.sessions);
        EXPECT_EQ(InteractorManager::Instance()->IsValidPlayerId(1), row.sessions == 2);
        ShutdownInteractorModule();
        InteractorManager::DestroySingleton();
        // Remote 1 would otherwise stay connected into the row that needs it absent.
        WPADHostDisconnect(1);
        _pCtrlMan->Update();
    }
}

TEST_F(InteractorInputTest, PointerAxisIsSentEveryFrameAndItsReleaseKeepsTheOtherAxis)
{
    Script("0 remote0 pointer 0.25 -0.5\n");
    Input input(1);
    ASSERT_TRUE(Open(input, 0));
    // No row of kButtons sends command 30, so the other axis is set by hand, and the list is
    // cleared of that call before the frames run.
    interactor.OnCommandUpdate(30, -0.5f);
    interactor.events.clear();
    const auto events = Run(input, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 3), "U29");
    EXPECT_NE(interactor.GetPointerX(), 0.0f);
    interactor.OnCommandReleased(29);
    EXPECT_EQ(interactor.GetPointerX(), 0.0f);
    EXPECT_EQ(interactor.GetPointerY(), -0.5f);
}

TEST_F(InteractorInputTest, ASessionOpensOnceAndKeepsItsFirstRowForACommand)
{
    Input input(1);
    // Both rows ask for interactor command 0. The first one wins, so the map holds one button and
    // one stick, and the flag in each entry tells the stick from the button.
    const Input::ButtonSemantic twice[] = {{kCmdAction, 0}, {kCmdToggle, 0}};
    ASSERT_TRUE(input.OpenSession(0, &interactor, 2, twice, 1, kSticks, nullptr, 10));
    const std::uint32_t filter = input.GetSessionData(0)->GetFilterId();
    EXPECT_FALSE(Open(input));
    const auto& map = input.GetSessionData(0)->GetMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].first, 0);
    EXPECT_EQ(map[0].second, std::make_pair(false, kCmdAction));
    EXPECT_EQ(map[1].second, std::make_pair(true, Input::PackStickCommand(0, 0)));
    EXPECT_EQ(input.GetSessionData(0)->GetFilterId(), filter);
    EXPECT_EQ(input.GetSessionData(1), nullptr);
}

TEST_F(InteractorInputTest, ClosingASessionTakesTheFilterOffItsOwnController)
{
    testsupport::TestInteractor second;
    second.SetPlayerId(1);
    Input input(2);
    EController* zero = _pCtrlMan->GetController(0);
    EController* one = _pCtrlMan->GetController(1);
    const int zeroFilters = zero->GetFilterCount();
    const int oneFilters = one->GetFilterCount();
    // Player 1 opens first, so the order of opening differs from the player numbers, and closing
    // by the wrong one would show in the filter counts.
    ASSERT_TRUE(input.OpenSession(1, &second, 1, kButtons, 0, nullptr, "second", 10));
    ASSERT_TRUE(input.OpenSession(0, &interactor, 1, kButtons, 0, nullptr, "first", 10));
    const std::uint32_t firstFilter = input.GetSessionData(0)->GetFilterId();
    input.CloseSession(1);
    EXPECT_EQ(one->GetFilterCount(), oneFilters);
    EXPECT_EQ(zero->GetFilterCount(), zeroFilters + 1);
    EXPECT_GE(zero->GetFilterIndex(firstFilter), 0);
    EXPECT_EQ(input.GetSessionData(1)->GetFilterId(), Input::kNoFilterId);
    input.CloseSession(0);
    EXPECT_EQ(zero->GetFilterCount(), zeroFilters);
}

TEST_F(InteractorInputTest, IdleTimeResetsOnTouchUnlessLotsAreSequenced)
{
    for (bool sequenced : {false, true})
    {
        SCOPED_TRACE(sequenced);
        host.sequenceLots = sequenced;
        Script("0 remote0 A\n");
        Input input(1);
        ASSERT_TRUE(Open(input));
        interactor.AddIdleTime(5.0f);
        Run(input, 1);
        // When the touch is ignored the frame still adds its own time, which gives 5 + 1/60.
        // Otherwise the touch brings the idle time to 0.
        EXPECT_FLOAT_EQ(interactor.GetIdleTime(), sequenced ? 5.0f + _dt : 0.0f);
        input.CloseSession(0);
        interactor.ResetIdleTime();
    }
}

TEST_F(InteractorInputTest, ADisabledManagerSendsNothing)
{
    Script("0 remote0 A\n");
    Input input(1);
    ASSERT_TRUE(Open(input));
    // The session stays open; the held A would give P0 if the manager were enabled.
    input.SetEnable(false);
    EXPECT_TRUE(Run(input, 2).empty());
}
