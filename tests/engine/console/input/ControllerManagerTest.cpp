// The controller managers over the host pads and remotes, and rumble.
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "platform/dvd/DVD.h"
#include "platform/host/InputSource.h"
#include "platform/pad/PAD.h"
#include "platform/wpad/WPAD.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The number is free to choose; it just has to be the same in the mapping table and in the query.
constexpr std::uint32_t kCmdJump = 7;

// The managers over the host pads and remotes.
class Controllers : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The controllers and their status requests are static and outlive a test, so the poll
        // count has to start afresh for the test that counts frames.
        EWiiController::ResetWPADInfoRequests();
        // Rumble depends on the drive status, so each test starts with an idle drive.
        DVDHostSetDriveStatus(DVD_STATE_END);
        ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
        // Timed rumble counts down by this step, which lets the tests turn seconds into calls of
        // Update: 0.5 s is 30 frames.
        _dt = 1.0f / 60.0f;
        // Forget what earlier tests left in the controllers.
        for (int i = 0; i < 4; ++i)
        {
            WPADHostDisconnect(i);
            PADHostSetState(i, PADStatus{});
            _pCtrlMan->Update();
            _pCtrlMan->Update();
            EWiiControllerManager::_wiiCtrlPads[i]->StopVibration();
            ENgcControllerManager::_ngcCtrlPads[i]->StopVibration();
        }
        WPADHostReset();
        PADHostReset();
        // With no source installed, a test either calls Script or sets the host's states directly.
        InputHostSetSource(nullptr);
    }

    // Installs the script as the controllers' input.
    static bool Script(const char* text, std::string& error)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        // A script that does not parse is not installed; the caller finds the reason in error.
        if (!source->Parse(text, error))
            return false;
        InputHostSetSource(source);
        return true;
    }
};

TEST_F(Controllers, RemoteHeldAIsDownOneFrameAndHeldBRepeats)
{
    std::string error;
    // A script line holds until the next one for the same controller, so A and B are down in
    // frames 0 to 19, the whole loop.
    ASSERT_TRUE(Script("0 remote0 A B\n20 remote0\n", error)) << error;
    EController* remote = _pCtrlMan->GetController(0);
    std::vector<int> aDown;
    std::vector<int> bRepeats;
    for (int frame = 0; frame < 20; ++frame)
    {
        _pCtrlMan->Update();
        if (remote->GetBtnDownMask(kNoFilter) & kBtnA)
            aDown.push_back(frame);
        // Frame 0 is the press itself and is left out of the repeats.
        if (frame > 0 && (remote->GetBtnRepeatMask(kNoFilter) & kBtnYB))
            bRepeats.push_back(frame);
    }
    EXPECT_EQ(aDown, std::vector<int>{0});
    // The first repeat comes 10 frames after the press and the next ones every 3 frames.
    EXPECT_EQ(bRepeats, (std::vector<int>{10, 13, 16, 19}));
    EXPECT_TRUE(remote->IsStable());
}

// 2 and plus held for seconds: the button word shows them in their first
// frame only, the held word for as long as the script holds them, and
// neither once they are let go or the remote is gone.
TEST_F(Controllers, RemoteButtonsHeldStayHeldWhileTheButtonWordShowsOnlyTheirPress)
{
    std::string error;
    ASSERT_TRUE(Script("0 remote0\n1 remote0 2 PLUS B\n5 remote0 B\n6 remote0 2 PLUS\n8 remote0 off\n", error))
        << error;
    EController* remote = _pCtrlMan->GetController(0);
    constexpr std::uint32_t kTwoPlus = kBtn2 | kBtnStartPlus;
    std::string down;
    std::string held;
    for (int frame = 0; frame < 9; ++frame)
    {
        _pCtrlMan->Update();
        down += (remote->GetBtnDownMask(kNoFilter) & kTwoPlus) == kTwoPlus ? 'D' : '.';
        held += (remote->GetBtnHeldMask(kNoFilter) & kTwoPlus) == kTwoPlus ? 'H' : '.';
    }
    // Each character is one frame. The press shows at frames 1 and 6. The hold covers 1 to 4 and 6
    // to 7, because frame 5 has B alone and frame 8 switches the remote off; the release at frame
    // 5 is what makes frame 6 a new press.
    EXPECT_EQ(down, ".D....D..");
    EXPECT_EQ(held, ".HHHH.HH.");
    EXPECT_FALSE(remote->IsStable()) << "switched off at frame 8";
}

TEST_F(Controllers, ASecondRemoteIsDisconnectedInTheFrameItsDataArrive)
{
    std::string error;
    ASSERT_TRUE(Script("0 remote0\n2 remote1 A\n", error)) << error;
    EController* second = _pCtrlMan->GetController(1);
    _pCtrlMan->Update();
    _pCtrlMan->Update();
    EXPECT_FALSE(second->IsStable());
    _pCtrlMan->Update(); // frame 2: its first data
    EXPECT_TRUE(second->IsStable());
    // Passes in two ways: if the host already has remote 1 disconnected, && stops there; otherwise
    // the comma expression runs one more Update, after which the controller must no longer be
    // stable.
    EXPECT_FALSE(WPADHostIsConnected(1) && (_pCtrlMan->Update(), second->IsStable()));
    EXPECT_TRUE(_pCtrlMan->GetController(0)->IsStable());
}

TEST_F(Controllers, CommandsAcrossControllersAndThePlayerMapping)
{
    std::string error;
    ASSERT_TRUE(Script("0 remote0\n", error)) << error;
    EBtnToCmdAssoc table[] = {{kCmdJump, kBtnA}};
    _pCtrlMan->MapControllerCommands(table, 1);
    EXPECT_FALSE(_pCtrlMan->GetPlayerMapped(0));
    EXPECT_EQ(_pCtrlMan->GetPlayerControllerIndex(2), 2) << "the indexes stay";
    _pCtrlMan->MapPlayerToController(0, 0);
    EXPECT_EQ(_pCtrlMan->GetPlayerController(0), _pCtrlMan->GetController(0));

    // The remote first reports with nothing held, so that A in the next sample is a fresh press
    // rather than part of the connection.
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    KPADStatus a;
    a.hold = WPAD_BUTTON_A;
    WPADHostSetState(0, a);
    _pCtrlMan->Update();
    int index = -1;
    // The two member pointers choose which button masks are queried, and index receives the
    // controller that gave the command.
    EXPECT_TRUE(_pCtrlMan->GetCmdResultAllCtrl(kCmdJump, &EController::GetBtnPressedMask, &EController::GetBtnDownMask,
                                               true, &index, kNoFilter));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(_pCtrlMan->FindActiveController(), 0);
    // The table is local to this test, so the mapping is removed before it goes out of scope.
    _pCtrlMan->MapControllerCommands(nullptr, 0);
}

TEST_F(Controllers, HomeIsSeenInTheNewestSampleAndCanBeCleared)
{
    KPADStatus home;
    home.hold = WPAD_BUTTON_HOME;
    WPADHostSetState(0, home);
    _pCtrlMan->Update();
    auto* manager = static_cast<EWiiControllerManager*>(_pCtrlMan);
    // The press on remote 0 is found with 4, one past the last controller index, and also with 0.
    // The first argument clears it: the second call still reports the press and then removes it,
    // so the third finds nothing.
    EXPECT_TRUE(manager->WasHomeButtonPressed(false, 4));
    EXPECT_TRUE(manager->WasHomeButtonPressed(true, 0));
    EXPECT_FALSE(manager->WasHomeButtonPressed(false, 0));
}

TEST_F(Controllers, ClassicPadStickAndConnectionFromTheScript)
{
    std::string error;
    ASSERT_TRUE(Script("0 pad1 A stick 14 14\n1 pad1 off\n", error)) << error;
    _pCtrlMan->Update();
    ENgcController* pad = ENgcControllerManager::_ngcCtrlPads[1];
    EXPECT_TRUE(pad->IsStable());
    EXPECT_EQ(pad->GetBtnDownMask(kNoFilter) & kBtnA, kBtnA);
    // The script's 14 comes out as 3/40, or 0.075, after the pad's scaling.
    EXPECT_FLOAT_EQ(pad->GetStick(0, 0, kNoFilter), 3.0f / 40.0f);
    _pCtrlMan->Update();
    // In frame 1 the pad is off, and the button held in frame 0 must not linger in its masks.
    EXPECT_EQ(pad->GetStatusFlags(), 0u);
    EXPECT_EQ(pad->GetBtnDownMask(kNoFilter), 0u);
}

TEST_F(Controllers, RemoteStatusIsPolledEvery400Frames)
{
    WPADInfo info;
    info.battery = 1;
    info.lowBat = 1;
    WPADHostSetInfo(0, info);
    WPADHostSetState(0, KPADStatus{});
    auto* manager = static_cast<EWiiControllerManager*>(_pCtrlMan);
    // One poll sends the request and the next, 400 frames later, takes the answer. After 402
    // frames the battery still reads 4, its value before an answer; after 803 in all the second
    // poll has passed and it reads 1.
    for (int frame = 0; frame < 402; ++frame)
        _pCtrlMan->Update();
    EXPECT_EQ(manager->GetWPADInfo(0)->battery, 4u) << "the answer is taken at the next due poll";
    for (int frame = 0; frame < 401; ++frame)
        _pCtrlMan->Update();
    EXPECT_EQ(manager->GetWPADInfo(0)->battery, 1u);
    EXPECT_EQ(manager->GetWPADInfo(0)->lowBat, 1u);
}

TEST_F(Controllers, TimedRumbleOnARemoteStopsByItself)
{
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    EController* remote = _pCtrlMan->GetController(0);
    ASSERT_TRUE(remote->VibrateMotorOne(1.0f, 0.5f));
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    // 0.5 s at 1/60 s a frame is 30 frames: the motor must still run after 29 and be off after the
    // next.
    for (int frame = 0; frame < 29; ++frame)
        _pCtrlMan->Update();
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    _pCtrlMan->Update();
    EXPECT_FALSE(WPADHostIsMotorOn(0)) << "stopped after 30 frames of 1/60 s";
}

TEST_F(Controllers, RemoteRumblesWhileEitherMotorRuns)
{
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    EController* remote = _pCtrlMan->GetController(0);
    ASSERT_TRUE(remote->VibrateMotorOne(0.5f));
    // Read after the first motor has started, so that a command sent for the second would show as
    // a higher count.
    std::uint32_t commands = WPADHostGetMotorCommands(0);
    ASSERT_TRUE(remote->VibrateMotorTwo(0.5f));
    EXPECT_EQ(WPADHostGetMotorCommands(0), commands) << "already rumbling: nothing new is sent";
    // The remote has one physical motor for two logical ones, so stopping the first must leave it
    // on while the second is active.
    remote->StopMotorOne();
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    remote->StopMotorTwo();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
}

TEST_F(Controllers, ClassicPadRumblesOnlyWithBothMotors)
{
    PADStatus connected;
    // The error field has to be set by hand for the pad to count as connected.
    connected.err = PAD_ERR_NONE;
    PADHostSetState(2, connected);
    _pCtrlMan->Update();
    ENgcController* pad = ENgcControllerManager::_ngcCtrlPads[2];
    // Unlike the remote, one motor is accepted here but does not rumble; the call returns true all
    // the same.
    ASSERT_TRUE(pad->VibrateMotorOne(1.0f));
    EXPECT_FALSE(PADHostIsMotorOn(2));
    ASSERT_TRUE(pad->VibrateMotorTwo(1.0f));
    EXPECT_TRUE(PADHostIsMotorOn(2));
    pad->StopVibration();
    EXPECT_FALSE(PADHostIsMotorOn(2));
}

TEST_F(Controllers, PausedMotorsResumeWithTheirStrengthsAndTheTimeTheyHadLeft)
{
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    EController* remote = _pCtrlMan->GetController(0);
    // The arguments are the two strengths, then the two times: motor one runs at 1.0 for 0.5 s,
    // motor two at 0.25 with a time of 0, which means no limit.
    ASSERT_TRUE(remote->VibrateAll(1.0f, 0.25f, 0.5f, 0.0f));
    for (int frame = 0; frame < 12; ++frame)
        _pCtrlMan->Update();
    const float left = remote->GetMotorOneTime();
    // 12 frames take 0.2 s from 0.5 s. The tolerance covers the rounding of repeated subtraction.
    EXPECT_NEAR(left, 0.3f, 1e-4f);

    remote->PauseMotors();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
    EXPECT_FALSE(remote->IsMotorOneActive());
    EXPECT_FALSE(remote->IsMotorTwoActive());
    EXPECT_EQ(remote->GetMotorOneTime(), 0.0f);
    // One second, far more than the 0.3 s left, so a countdown that went on during the pause would
    // have used it up.
    for (int frame = 0; frame < 60; ++frame)
        _pCtrlMan->Update();
    EXPECT_FALSE(WPADHostIsMotorOn(0)) << "a paused motor does not count down";

    remote->ResumeMotors();
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    EXPECT_EQ(remote->GetMotorOneStrength(), 1.0f);
    EXPECT_EQ(remote->GetMotorTwoStrength(), 0.25f);
    // Compared exactly, since the resume must give back the saved value and not work it out again.
    EXPECT_EQ(remote->GetMotorOneTime(), left);
    EXPECT_EQ(remote->GetMotorTwoTime(), 0.0f);
    // 0.3 s is 18 frames. The checks after 16 and 20 leave two frames on each side, so that
    // rounding cannot decide the result.
    for (int frame = 0; frame < 16; ++frame)
        _pCtrlMan->Update();
    EXPECT_TRUE(remote->IsMotorOneActive());
    for (int frame = 0; frame < 4; ++frame)
        _pCtrlMan->Update();
    EXPECT_FALSE(remote->IsMotorOneActive()) << "0.3 s after the resume";
    EXPECT_TRUE(remote->IsMotorTwoActive()) << "no time limit";
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    remote->StopVibration();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
}

TEST_F(Controllers, NoRumbleWhileTheDiscIsInErrorOrWithoutData)
{
    EController* remote = _pCtrlMan->GetController(0);
    EXPECT_FALSE(remote->VibrateMotorOne(1.0f)) << "no remote, no data";
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    // The request succeeds although the motor stays off, so a true result does not prove that the
    // remote rumbles.
    EXPECT_TRUE(remote->VibrateMotorOne(1.0f));
    EXPECT_FALSE(WPADHostIsMotorOn(0));
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    // Stopping first makes the next call a new start; a motor already counted as running would
    // send nothing. No Update runs between the changes of drive status, so these calls on the
    // remote are what meets each status.
    remote->StopMotorOne();
    EXPECT_TRUE(remote->VibrateMotorOne(1.0f));
    EXPECT_FALSE(WPADHostIsMotorOn(0)) << "idle keeps the error: the disc may still be out";
    remote->StopMotorOne();
    // The closed cover of a disc that is back clears it.
    DVDHostSetDriveStatus(DVD_STATE_COVER_CLOSED);
    remote->StopMotorOne();
    DVDHostSetDriveStatus(DVD_STATE_END);
    EXPECT_TRUE(remote->VibrateMotorOne(1.0f));
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    remote->StopMotorOne();
}

} // namespace
