// The requirements monitor over the host remotes, driven by scripted input
// one frame at a time: the controllers read, then the machines update.
#include "game/flow/TRCStateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/standins/TRCStandIns.h"

#include "engine/console/input/EControllerManager.h"
#include "platform/dvd/DVD.h"
#include "platform/host/InputSource.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Each test scripts the remotes, steps the machine frame by frame, then compares the states it
// passed through and the message windows it showed or hid with an expected list. The fixture keeps
// the trace of states, while the recording windows keep the messages. Both timeouts, the windows
// pointer and the hooks are statics of the machine's class, so the fixture sets them afresh before
// each test. Durations are counted in frames of a sixtieth of a second, so 15 s is 900 frames.
constexpr float kTRCFrame = 1.0f / 60.0f;

using TRC = TRCStateMachine;
using Windows = GameStandIns::RecordingTRCWindows;

class Monitor : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        EWiiController::ResetWPADInfoRequests();
        DVDHostSetDriveStatus(DVD_STATE_END);
        ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
        _dt = kTRCFrame;
        TRC::SetWindows(&mWindows);
        TRC::SetHooks({});
        // A static that the machine raises to 300 after a warning; without this reset, a test
        // following a battery test would start with the long interval.
        TRC::s_batteryTimeout = 15;
        TRC::s_delayTimeout = 0;
        StateMachineManager::Startup();
        mpMachine = new TRC;
        StateMachineManager::AddMachine(mpMachine);
    }
    void TearDown() override
    {
        // The fixture owns the machine and the manager only has a pointer to it, so both are shut
        // down before the delete.
        mpMachine->Shutdown();
        StateMachineManager::Shutdown();
        delete mpMachine;
        // The static pointer would otherwise outlive mWindows, which is destroyed with the
        // fixture.
        TRC::SetWindows(nullptr);
        // Some tests install hooks that capture their locals by reference; these must not be
        // called from a later test.
        TRC::SetHooks({});
        InputHostSetSource(nullptr);
        EngineTest::TearDown();
    }

    // The first number of each script line is the frame from which it applies. A failed assertion
    // here returns from this helper only: the failure is reported, but the test carries on without
    // the new source.
    void Script(const char* text)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        std::string error;
        ASSERT_TRUE(source->Parse(text, error)) << error;
        InputHostSetSource(source);
    }

    // One game frame; the state entered in it goes to the trace.
    void Frame()
    {
        _pCtrlMan->Update();
        StateMachineManager::UpdateMachines(kTRCFrame);
        const int state = mpMachine->GetCurStateId();
        // Only changes between the ends of frames are traced, so a state both entered and left
        // inside one update would not appear.
        if (state != mLastState)
            mTrace.push_back({mFrame, state});
        mLastState = state;
        ++mFrame;
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Frames until the machine is in `state`; -1 when it never gets there
    // within `limit` frames.
    int RunUntil(int state, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            // The frame runs before the check, so success is at least 1 even if the machine was
            // already in the state. Callers can therefore test for a result above 0.
            Frame();
            if (mpMachine->GetCurStateId() == state)
                return i + 1;
        }
        return -1;
    }
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (const auto& entry : mTrace)
            states.push_back(entry.second);
        return states;
    }
    // The frame the machine last entered `state`; -1 when never.
    int EnteredAt(int state) const
    {
        int frame = -1;
        for (const auto& entry : mTrace)
            if (entry.second == state)
                frame = entry.first;
        return frame;
    }
    // The window events in order, "+" before the key of a message shown and "-" before one taken
    // down.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> keys;
        for (const Windows::Event& event : mWindows.GetEvents())
            keys.push_back((event.shown ? "+" : "-") + event.key);
        return keys;
    }

    Windows mWindows;
    TRC* mpMachine = nullptr;
    std::vector<std::pair<int, int>> mTrace;
    int mLastState = -1;
    // The number of the next frame to run, so the last one run is mFrame - 1.
    int mFrame = 0;
};

TEST_F(Monitor, ALostRemoteShowsItsMessageUntilItComesBack)
{
    Script("0 remote0 nunchuk 0 0\n100 remote0 off\n200 remote0 nunchuk 0 0\n");
    Run(300);
    // The first check finds the remote newly connected, as every start does.
    EXPECT_EQ(States(), (std::vector<int>{TRC::kStateReady, TRC::kStateDelay, TRC::kStateReady,
                                          TRC::kStateCoreDisconnect, TRC::kStateDelay, TRC::kStateReady}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+trc_controller_disconnect", "-trc_controller_disconnect"}));
    // The message went with the state, so Delay finds nothing showing on
    // its next update and Ready follows.
    EXPECT_LE(EnteredAt(TRC::kStateReady) - EnteredAt(TRC::kStateDelay), 2);
    EXPECT_TRUE(mpMachine->GetRecord(0).connected);
}

TEST_F(Monitor, AWindowShownFromElsewhereSendsReadyToDelayWhichRemovesItAfterTwoSeconds)
{
    Script("0 remote0 nunchuk 0 0\n");
    ASSERT_GT(RunUntil(TRC::kStateReady, 10), 0);
    Run(10);
    mWindows.ShowUnknownDialog(0);
    const int delay = RunUntil(TRC::kStateDelay, 3);
    ASSERT_GT(delay, 0);
    // Removed on the first update past 2 s; Ready is asked for on the next
    // and taken on the one after.
    Run(118);
    EXPECT_TRUE(mWindows.IsShowing());
    const int ready = RunUntil(TRC::kStateReady, 200);
    ASSERT_GT(ready, 0);
    EXPECT_FALSE(mWindows.IsShowing());
    EXPECT_LE(ready, 6);
}

TEST_F(Monitor, ALowBatteryIsWarnedAfterFifteenSecondsAndAgainEveryFiveMinutes)
{
    Script("0 remote0 nunchuk 0 0 battery 1\n");
    const int first = RunUntil(TRC::kStateBatteryLow, 1200);
    ASSERT_GT(first, 0);
    // The status is polled every few seconds: the first check past 15 s of
    // connection that knows the level warns.
    EXPECT_NEAR(first * kTRCFrame, 15.0f, 0.1f);
    EXPECT_EQ(mWindows.GetShowingKey(), "trc_low_battery");
    Run(30);
    EXPECT_EQ(mpMachine->GetCurStateId(), TRC::kStateBatteryLow) << "the message waits for the player";
    mWindows.Dismiss();
    EXPECT_GT(RunUntil(TRC::kStateReady, 5), 0);

    const int second = RunUntil(TRC::kStateBatteryLow, 300 * 60);
    ASSERT_GT(second, 0);
    // The interval runs from warning to warning: the 30 frames the message stood and about two for
    // the return to Ready are added to those counted since.
    EXPECT_NEAR((second + 30 + 2) * kTRCFrame, 300.0f, 0.1f);
    EXPECT_EQ(TRC::s_batteryTimeout, 300);
}

TEST_F(Monitor, ABatteryBackAboveOneRestoresTheFifteenSecondCheck)
{
    Script("0 remote0 nunchuk 0 0 battery 1\n2000 remote0 nunchuk 0 0 battery 3\n");
    ASSERT_GT(RunUntil(TRC::kStateBatteryLow, 1200), 0);
    mWindows.Dismiss();
    EXPECT_EQ(TRC::s_batteryTimeout, 300);
    // Runs up to frame 2500 whatever was used so far, leaving 500 frames, about 8 s, for a status
    // poll to notice the new level.
    Run(2000 + 500 - mFrame);
    EXPECT_EQ(TRC::s_batteryTimeout, 15);
    EXPECT_EQ(mpMachine->GetCurStateId(), TRC::kStateReady);
}

TEST_F(Monitor, AClassicControllerWhileReadyWaitsThreeSecondsThenAsksForTheStick)
{
    Script("0 remote0 classic\n400 remote0 nunchuk 0 0\n");
    const int missing = RunUntil(TRC::kStateNunchukDisconnect, 400);
    ASSERT_GT(missing, 0);
    EXPECT_NEAR(missing * kTRCFrame, 3.0f, 0.1f);
    // Stops 20 frames after the nunchuk returns at frame 400, enough to pass through the reconnect
    // and Delay.
    Run(400 - mFrame + 20);
    EXPECT_EQ(States(), (std::vector<int>{TRC::kStateReady, TRC::kStateDelay, TRC::kStateReady,
                                          TRC::kStateNunchukDisconnect, TRC::kStateUnsupportedExtension,
                                          TRC::kStateNunchukReconnect, TRC::kStateDelay, TRC::kStateReady}));
    // The first message is taken down before the second goes up, and the reconnect state shows
    // none of its own.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+trc_nunchuck_disconnect", "-trc_nunchuck_disconnect",
                                                 "+trc_unknown_extension", "-trc_unknown_extension"}));
    EXPECT_EQ(mpMachine->GetRecord(0).attachmentType, WPAD_DEV_NUNCHUK);
    EXPECT_TRUE(mpMachine->GetRecord(0).attachmentPresent);
}

TEST_F(Monitor, WithTheConnectionKindOffALostRemoteAndALowBatteryShowNothing)
{
    Script("0 remote0 nunchuk 0 0 battery 0\n100 remote0 off\n200 remote0 nunchuk 0 0 battery 0\n");
    mpMachine->DisableNotification(kPadDataConnection, 0);
    EXPECT_FALSE(mpMachine->GetNotificationEnabled(kPadDataConnection, 0));
    EXPECT_TRUE(mpMachine->GetNotificationEnabled(kPadDataExtension, 0));
    // 2000 frames are about 33 s, well beyond the 15 s after which a low battery would be warned
    // about.
    Run(2000);
    // Even the Delay that normally follows the first connection is absent.
    EXPECT_EQ(States(), std::vector<int>{TRC::kStateReady});
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Monitor, WhileDisabledNothingAdvancesButAnAnnouncedLoadSendsItToReady)
{
    Script("0 remote0 nunchuk 0 0\n");
    ASSERT_GT(RunUntil(TRC::kStateReady, 10), 0);
    mWindows.ShowCoreDialog(0);
    ASSERT_GT(RunUntil(TRC::kStateDelay, 3), 0);
    Run(10);
    TRC::Monitor(false, 0);
    const float inState = mpMachine->GetTimeInState();
    const float battery = mpMachine->GetBatteryTimer();
    // Five seconds, more than the two after which Delay would have removed the window. The timers
    // are compared exactly because they must not move at all.
    Run(300);
    EXPECT_EQ(mpMachine->GetCurStateId(), TRC::kStateDelay);
    EXPECT_EQ(mpMachine->GetTimeInState(), inState);
    EXPECT_EQ(mpMachine->GetBatteryTimer(), battery);
    EXPECT_TRUE(mWindows.IsShowing()) << "Delay's removal does not run either";

    bool loading = true;
    TRC::GetHooks().loadFadingIn = [&] { return loading; };
    Run(5);
    EXPECT_EQ(mpMachine->GetCurStateId(), TRC::kStateDelay) << "the jump waits for the next update that runs";
    // Cleared before monitoring resumes, so the jump to Ready can only come from the request noted
    // while disabled.
    loading = false;
    TRC::Monitor(true, 0);
    Frame();
    EXPECT_EQ(mTrace.back(), std::make_pair(mFrame - 1, static_cast<int>(TRC::kStateReady)));
}

TEST_F(Monitor, AMonitorDelayHoldsDelayThatLong)
{
    Script("0 remote0 nunchuk 0 0\n");
    ASSERT_GT(RunUntil(TRC::kStateReady, 10), 0);
    TRC::Monitor(true, 3);
    ASSERT_GT(RunUntil(TRC::kStateDelay, 2), 0);
    // Three seconds are 180 frames, give or take three for the state changes.
    EXPECT_NEAR(RunUntil(TRC::kStateReady, 400), 3.0f / kTRCFrame, 3);
    // The delay applies once: the static is back at 0 when Ready returns.
    EXPECT_EQ(TRC::s_delayTimeout, 0);
}

TEST_F(Monitor, ASaveShowsTheMenusNoticeUntilTheEngineHasSaved)
{
    Script("0 remote0 nunchuk 0 0\n");
    ASSERT_GT(RunUntil(TRC::kStateReady, 10), 0);
    bool saving = true;
    TRC::GetHooks().tryingToSave = [&] { return saving; };
    // Both states wait on the same hook and show the same notice, so one body covers them.
    for (int state : {static_cast<int>(TRC::kStateSavingGame), static_cast<int>(TRC::kStateReserveMemory)})
    {
        saving = true;
        mpMachine->SetNextState(state, 0.0f);
        Run(100);
        EXPECT_EQ(mpMachine->GetCurStateId(), state);
        saving = false;
        EXPECT_GT(RunUntil(TRC::kStateReady, 5), 0);
    }
    // One notice per round and no "-" entry: leaving these states records no hiding, unlike the
    // remote messages.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+ngc_info_savingdata_body", "+ngc_info_savingdata_body"}));
}

} // namespace
