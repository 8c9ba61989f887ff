// Logical controllers: edges, repeats, commands, filters, the readers'
// button words, the managers over the host pads and remotes, and rumble.
#include "engine/EEngine.h"
#include "engine/console/EControllerManager.h"
#include "platform/dvd/DVD.h"
#include "platform/pad/PAD.h"
#include "platform/wpad/InputScript.h"
#include "platform/wpad/WPAD.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One frame of a reader: the hardware sample, then the frame snapshot.
void Frame(EController& controller, std::uint32_t raw)
{
    // The order is fixed: clear the old sample, take in the new one, then let Update work out the
    // edges and repeats. `raw` is the whole word of held buttons, so a bit that is left out counts
    // as a release.
    controller.ResetControllerData(true);
    controller.UpdateButtonData(raw);
    controller.Update();
}

// The command with the higher id is listed first in the table below, so the sort has something to
// move.
constexpr std::uint32_t kCmdJump = 7;
constexpr std::uint32_t kCmdMenu = 3;

TEST(Controller, TwoButtonCommandIsTrueOnlyInTheFrameTheSecondGoesDown)
{
    EController pad;
    EBtnToCmdAssoc table[] = {{kCmdJump, kBtnA | kBtnYB}, {kCmdMenu, kBtnStartPlus}};
    // The caller's own array is reordered, so its rows must not be addressed by their old index
    // afterwards.
    pad.SetCommandMap(table, 2);
    EXPECT_EQ(table[0].command, kCmdMenu) << "sorted in place by command id";

    // The masks are fetched anew at each call, so the same lambda can be asked after each frame.
    // The command needs both buttons held and at least one of them newly down.
    auto jump = [&]
    { return pad.GetCmdResult(kCmdJump, pad.GetBtnPressedMask(kNoFilter), pad.GetBtnDownMask(kNoFilter), false); };
    Frame(pad, kBtnA);
    EXPECT_FALSE(jump()) << "first button alone";
    Frame(pad, kBtnA | kBtnYB);
    EXPECT_TRUE(jump()) << "second button goes down while the first is held";
    Frame(pad, kBtnA | kBtnYB);
    EXPECT_FALSE(jump()) << "both still held: no new edge";
    EXPECT_EQ(pad.GetCmdButtonMask(kCmdJump), kBtnA | kBtnYB);
}

TEST(Controller, OnlyTheFirstOneShotQueryOfAFrameAnswersTrue)
{
    EController pad;
    Frame(pad, kBtnA);
    // The mask is fetched once and used for three queries, so the second answer can only differ
    // because the controller remembers that the button was already reported.
    std::uint32_t pressed = pad.GetBtnPressedMask(kNoFilter);
    EXPECT_TRUE(pad.GetBtnResult(pressed, true, kBtnA));
    EXPECT_FALSE(pad.GetBtnResult(pressed, true, kBtnA));
    EXPECT_TRUE(pad.GetBtnResult(pressed, false, kBtnA)) << "not one-shot: unaffected";
    // A frame with the button up is needed before the next press; without it there would be no new
    // edge to ask about.
    Frame(pad, 0);
    Frame(pad, kBtnA);
    EXPECT_TRUE(pad.GetBtnResultAny(pad.GetBtnPressedMask(kNoFilter), true, kBtnA | kBtnX)) << "latch cleared";
}

TEST(Controller, HeldButtonRepeatsOnTheTenthFrameThenEveryThird)
{
    EController pad;
    std::vector<int> repeats;
    for (int frame = 0; frame <= 17; ++frame)
    {
        Frame(pad, kBtnYB);
        // Frame 0 is the press itself and is left out. The first repeat comes ten frames later,
        // then at 13 and 16; the next would be at 19, after the loop.
        if (frame > 0 && (pad.GetBtnRepeatMask(kNoFilter) & kBtnYB))
            repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{10, 13, 16}));
}

TEST(Controller, LaterFilterOfEqualPriorityHidesFromTheEarlierOne)
{
    EController pad;
    // A reader passes its filter's handle and no longer sees the buttons held by filters above it.
    // Order goes by priority, and among equals the later one is on top: second, first, low. So
    // `first` loses X, and `low` loses both A and X.
    std::uint32_t first = pad.AddFilter(kBtnA, "first", 5);
    std::uint32_t second = pad.AddFilter(kBtnX, "second", 5);
    std::uint32_t low = pad.AddFilter(kBtnYB, "low", 1);
    ASSERT_NE(first, 0u);
    Frame(pad, kBtnA | kBtnX | kBtnYB);
    EXPECT_EQ(pad.GetBtnDownMask(first), kBtnA | kBtnYB) << "the later filter hides X";
    EXPECT_EQ(pad.GetBtnDownMask(second), kBtnA | kBtnX | kBtnYB) << "nothing sits above it";
    EXPECT_EQ(pad.GetBtnDownMask(low), kBtnYB) << "both priority-5 filters sit above";
    EXPECT_EQ(pad.GetBtnDownMask(0), 0u) << "0 hides what every filter holds";
    EXPECT_EQ(pad.GetBtnDownMask(kNoFilter), kBtnA | kBtnX | kBtnYB);

    pad.RemoveFilter(second);
    EXPECT_EQ(pad.GetBtnDownMask(kNoFilter), 0u) << "a filter change clears the frame's data";
    // The frame has to be fed in again because the removal wiped it. With the filter on X gone,
    // `first` is on top and sees all three buttons.
    Frame(pad, kBtnA | kBtnX | kBtnYB);
    EXPECT_EQ(pad.GetBtnDownMask(first), kBtnA | kBtnX | kBtnYB);
    EXPECT_EQ(pad.GetFilterIndex(second), -1);
}

TEST(Controller, AThirtyThirdFilterIsRefusedAndChangesOnlyTheFrameData)
{
    EController pad;
    // The priorities rise with i and the handles are all non-zero, since 0 is the answer to a
    // refusal.
    for (int i = 0; i < EController::kMaxFilters; ++i)
        ASSERT_NE(pad.AddFilter(kBtnA, "f", static_cast<std::uint32_t>(i)), 0u);
    Frame(pad, kBtnX);
    // A refused filter still wipes the frame's data, so X reads as up afterwards. The 0 returned
    // is also a valid argument to the mask getters, where it hides what every filter holds, so a
    // caller should not go on using it as its handle.
    EXPECT_EQ(pad.AddFilter(kBtnX, "one too many", 99), 0u);
    EXPECT_EQ(pad.GetFilterCount(), EController::kMaxFilters);
    EXPECT_EQ(pad.GetBtnDownMask(kNoFilter), 0u);
}

TEST(Controller, StickFilterHidesTheWholeStick)
{
    EController pad;
    pad.ResetControllerData(true);
    pad.UpdateStickData(0, 0, 0.5f);
    pad.UpdateStickData(1, 1, -0.25f);
    pad.Update();
    // Holding one direction bit of stick 0 is enough to hide its other axis as well; stick 1 is
    // not touched. The second filter holds nothing and only gives a reader a place below the
    // first.
    std::uint32_t hideStick0 = pad.AddFilter(kBtnStickUp, "stick", 1);
    std::uint32_t below = pad.AddFilter(0, "below", 0);
    // Adding the filters cleared the frame, so the same stick values are sampled again before
    // anything is read.
    pad.ResetControllerData(true);
    pad.UpdateStickData(0, 0, 0.5f);
    pad.UpdateStickData(1, 1, -0.25f);
    pad.Update();
    EXPECT_EQ(pad.GetStick(0, 0, below), 0.0f);
    EXPECT_EQ(pad.GetStick(1, 1, below), -0.25f);
    EXPECT_EQ(pad.GetStick(0, 0, hideStick0), 0.5f);
    // The modifier acts when the stick is read: -0.25 becomes 0.25 without a new sample.
    pad.SetDirectionModifier(1, 1, -1);
    EXPECT_EQ(pad.GetStick(1, 1, kNoFilter), 0.25f);
}

struct NunchukCase
{
    // It becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    float x;
    float y;
    std::uint32_t bits;
};

class NunchukDirection : public ::testing::TestWithParam<NunchukCase>
{
};

TEST_P(NunchukDirection, StickBecomesDirectionBits)
{
    KPADStatus status;
    status.devType = WPAD_DEV_NUNCHUK;
    status.stickX = GetParam().x;
    status.stickY = GetParam().y;
    // The mask keeps the four stick direction bits, so other buttons in the word cannot affect the
    // comparison.
    EXPECT_EQ(EWiiController::GetButtons(status) & 0xF0000u, GetParam().bits);
}

// Positive y is up and positive x is right. An axis at 0.4 beside 0.6 adds its direction, one at
// 0.3 beside 0.7 or 0.8 does not, and 0.2 on both gives none.
INSTANTIATE_TEST_SUITE_P(Remote, NunchukDirection,
                         ::testing::Values(NunchukCase{"MostlyUpIsUp", 0.3f, 0.7f, kBtnStickUp},
                                           NunchukCase{"DiagonalIsBoth", 0.5f, 0.5f, kBtnStickUp | kBtnStickRight},
                                           NunchukCase{"InsideTheDeadZone", 0.2f, -0.2f, 0},
                                           NunchukCase{"MostlyLeftIsLeft", -0.8f, 0.3f, kBtnStickLeft},
                                           NunchukCase{"DownAndLeft", -0.4f, -0.6f, kBtnStickDown | kBtnStickLeft}),
                         [](const ::testing::TestParamInfo<NunchukCase>& row) { return std::string(row.param.name); });

TEST(RemoteButtons, FaceButtonsCountOnlyInTheFrameTheyGoDown)
{
    KPADStatus status;
    status.hold = WPAD_BUTTON_A | WPAD_BUTTON_B | WPAD_BUTTON_C | WPAD_BUTTON_UP;
    // A is taken from the newly pressed buttons and the others here from the held ones. With
    // `trig` cleared, A disappears from the word although `hold` still has it.
    status.trig = WPAD_BUTTON_A;
    EXPECT_EQ(EWiiController::GetButtons(status), kBtnA | kBtnYB | kBtnC | kBtnPadUp);
    status.trig = 0;
    EXPECT_EQ(EWiiController::GetButtons(status), kBtnYB | kBtnC | kBtnPadUp);
    status.devType = WPAD_DEV_CORE;
    status.stickY = 1.0f;
    EXPECT_EQ(EWiiController::GetButtons(status) & 0xF0000u, 0u) << "no nunchuk, no stick";
}

TEST(ClassicPad, DeadZonesOfSticksAndTriggers)
{
    PADStatus pads[PAD_MAX_CONTROLLERS];
    // The clamp works on the whole array of PAD_MAX_CONTROLLERS records, so a single record would
    // not be enough.
    pads[0].err = PAD_ERR_NONE;
    pads[0].stickX = 14;
    pads[0].stickY = 14;
    pads[0].substickX = 10;
    pads[0].substickY = -10;
    pads[0].triggerLeft = 30;
    pads[0].triggerRight = 200;
    pads[1].err = PAD_ERR_NO_CONTROLLER;
    pads[1].stickX = 14;
    PADClampCircle(pads);
    // The stick is clamped by its length, not per axis: (14, 14) is 19.8 long, a dead zone of 15
    // leaves 4.8, and 14 * 4.8 / 19.8 = 3.4 is cut to 3. Clamped per axis, 14 would have given 0.
    EXPECT_EQ(pads[0].stickX, 3);
    EXPECT_EQ(pads[0].stickY, 3);
    EXPECT_EQ(pads[0].substickX, 0) << "length 14.1 is inside the dead zone";
    EXPECT_EQ(pads[0].triggerLeft, 0);
    // The trigger loses its first 30 counts and is capped as well, since 200 - 30 alone would be
    // 170.
    EXPECT_EQ(pads[0].triggerRight, 150);
    EXPECT_EQ(pads[1].stickX, 14) << "a pad in error is left alone";
}

TEST(ClassicPad, ButtonWordFromPadRecord)
{
    PADStatus status;
    status.err = PAD_ERR_NONE;
    status.button = PAD_BUTTON_A | PAD_BUTTON_START | PAD_BUTTON_LEFT;
    // The analog value alone sets kBtnR; the digital button is not in the record. No clamp runs
    // here, so the values stand for already clamped ones.
    status.triggerRight = 11;
    status.substickY = 20; // 20 / 28 = 0.71
    status.stickX = 40;    // 1.0 right
    EXPECT_EQ(ENgcController::GetButtons(status),
              kBtnA | kBtnStartPlus | kBtnPadLeft | kBtnR | kBtnCStickUp | kBtnStickRight);
}

// The managers over the host pads and remotes.
class Controllers : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        EWiiController::ResetWPADInfoRequests();
        DVDHostSetDriveStatus(DVD_STATE_END);
        // The managers and their controllers are global and outlive a test, which is why the state
        // is put back by hand below.
        ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
        // Timed rumble counts down by this step, so the frame counts in the tests hold only at
        // 1/60 s.
        _dt = 1.0f / 60.0f;
        // Forget what earlier tests left in the controllers.
        for (int i = 0; i < 4; ++i)
        {
            // The disconnect comes before the updates so that the controllers notice the loss and
            // drop their buttons.
            WPADHostDisconnect(i);
            PADHostSetState(i, PADStatus{});
            _pCtrlMan->Update();
            _pCtrlMan->Update();
            EWiiControllerManager::_wiiCtrlPads[i]->StopVibration();
            ENgcControllerManager::_ngcCtrlPads[i]->StopVibration();
        }
        // The host side is reset last, after the stops above have gone out to it.
        WPADHostReset();
        PADHostReset();
    }
};

TEST_F(Controllers, RemoteHeldAIsDownOneFrameAndHeldBRepeats)
{
    std::string error;
    // A script line holds until the next one for the same controller, so A and B stay down for
    // frames 0 to 19. One Update() consumes one script frame.
    ASSERT_TRUE(InputHostParseScript("0 remote0 A B\n20 remote0\n", error)) << error;
    EController* remote = _pCtrlMan->GetController(0);
    std::vector<int> aDown;
    std::vector<int> bRepeats;
    for (int frame = 0; frame < 20; ++frame)
    {
        _pCtrlMan->Update();
        if (remote->GetBtnDownMask(kNoFilter) & kBtnA)
            aDown.push_back(frame);
        if (frame > 0 && (remote->GetBtnRepeatMask(kNoFilter) & kBtnYB))
            bRepeats.push_back(frame);
    }
    // A shows in frame 0 only, because the remote reader reports it just when it goes down. B
    // stays in the word while held and can therefore repeat.
    EXPECT_EQ(aDown, std::vector<int>{0});
    EXPECT_EQ(bRepeats, (std::vector<int>{10, 13, 16, 19}));
    EXPECT_TRUE(remote->IsStable());
}

TEST_F(Controllers, ASecondRemoteIsDisconnectedInTheFrameItsDataArrive)
{
    std::string error;
    ASSERT_TRUE(InputHostParseScript("0 remote0\n2 remote1 A\n", error)) << error;
    EController* second = _pCtrlMan->GetController(1);
    // These two updates are frames 0 and 1, in which the second remote has no data yet.
    _pCtrlMan->Update();
    _pCtrlMan->Update();
    EXPECT_FALSE(second->IsStable());
    _pCtrlMan->Update(); // frame 2: its first data
    EXPECT_TRUE(second->IsStable());
    // If the host already reports the remote as gone, the && ends there and the check passes.
    // Otherwise one more update runs, before IsStable() is asked, and the remote must have dropped
    // out by then.
    EXPECT_FALSE(WPADHostIsConnected(1) && (_pCtrlMan->Update(), second->IsStable()));
    EXPECT_TRUE(_pCtrlMan->GetController(0)->IsStable());
}

TEST_F(Controllers, CommandsAcrossControllersAndThePlayerMapping)
{
    std::string error;
    ASSERT_TRUE(InputHostParseScript("0 remote0\n", error)) << error;
    EBtnToCmdAssoc table[] = {{kCmdJump, kBtnA}};
    _pCtrlMan->MapControllerCommands(table, 1);
    // Setting a command map also ends the player mapping, so players have to be mapped after the
    // commands. The stored indexes survive but do not count as mapped.
    EXPECT_FALSE(_pCtrlMan->GetPlayerMapped(0));
    EXPECT_EQ(_pCtrlMan->GetPlayerControllerIndex(2), 2) << "the indexes stay";
    _pCtrlMan->MapPlayerToController(0, 0);
    EXPECT_EQ(_pCtrlMan->GetPlayerController(0), _pCtrlMan->GetController(0));

    // A frame with nothing held comes first, so that A goes down as a new edge in the next one.
    WPADHostSetState(0, KPADStatus{});
    _pCtrlMan->Update();
    KPADStatus a;
    a.hold = WPAD_BUTTON_A;
    WPADHostSetState(0, a);
    _pCtrlMan->Update();
    int index = -1;
    // The mask getters are passed as member pointers because each controller has to be asked for
    // its own masks. The index of the one that matched comes back through the pointer.
    EXPECT_TRUE(_pCtrlMan->GetCmdResultAllCtrl(kCmdJump, &EController::GetBtnPressedMask, &EController::GetBtnDownMask,
                                               true, &index, kNoFilter));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(_pCtrlMan->FindActiveController(), 0);
    // The manager outlives this test and its local table, so the map is taken out before the table
    // goes.
    _pCtrlMan->MapControllerCommands(nullptr, 0);
}

TEST_F(Controllers, HomeIsSeenInTheNewestSampleAndCanBeCleared)
{
    KPADStatus home;
    home.hold = WPAD_BUTTON_HOME;
    WPADHostSetState(0, home);
    _pCtrlMan->Update();
    auto* manager = static_cast<EWiiControllerManager*>(_pCtrlMan);
    // The first argument says whether to clear the press after answering. The first query leaves
    // it, the second takes it, and the third then answers false although no Update() has run
    // between them.
    EXPECT_TRUE(manager->WasHomeButtonPressed(false, 4));
    EXPECT_TRUE(manager->WasHomeButtonPressed(true, 0));
    EXPECT_FALSE(manager->WasHomeButtonPressed(false, 0));
}

TEST_F(Controllers, ClassicPadStickAndConnectionFromTheScript)
{
    std::string error;
    ASSERT_TRUE(InputHostParseScript("0 pad1 A stick 14 14\n1 pad1 off\n", error)) << error;
    // The script's 14 14 goes through the clamp to 3, and the reader divides by 40, hence 3 / 40
    // below.
    _pCtrlMan->Update();
    ENgcController* pad = ENgcControllerManager::_ngcCtrlPads[1];
    EXPECT_TRUE(pad->IsStable());
    EXPECT_EQ(pad->GetBtnDownMask(kNoFilter) & kBtnA, kBtnA);
    EXPECT_FLOAT_EQ(pad->GetStick(0, 0, kNoFilter), 3.0f / 40.0f);
    // Frame 1 takes the pad away: its status and buttons must be cleared and not keep the last
    // sample.
    _pCtrlMan->Update();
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
    // The answer to one poll is picked up only when the next is due, so after 402 frames the old
    // battery value still shows. Another 401 frames bring the next poll and with it the new
    // values. What a reader sees can thus be a full interval old.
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
    // The second argument is the time in seconds; 0.5 s is 30 steps of 1/60 s. After 29 updates
    // the motor still runs, and the 30th stops it.
    ASSERT_TRUE(remote->VibrateMotorOne(1.0f, 0.5f));
    EXPECT_TRUE(WPADHostIsMotorOn(0));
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
    // The remote has a single real motor behind two logical ones. It starts with the first and
    // stops only when both are off, so the command count does not change when the second one joins
    // in.
    ASSERT_TRUE(remote->VibrateMotorOne(0.5f));
    std::uint32_t commands = WPADHostGetMotorCommands(0);
    ASSERT_TRUE(remote->VibrateMotorTwo(0.5f));
    EXPECT_EQ(WPADHostGetMotorCommands(0), commands) << "already rumbling: nothing new is sent";
    remote->StopMotorOne();
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    remote->StopMotorTwo();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
}

TEST_F(Controllers, ClassicPadRumblesOnlyWithBothMotors)
{
    PADStatus connected;
    connected.err = PAD_ERR_NONE;
    PADHostSetState(2, connected);
    _pCtrlMan->Update();
    ENgcController* pad = ENgcControllerManager::_ngcCtrlPads[2];
    // True means that the request was taken, not that the motor runs: this pad turns only once
    // both logical motors are active.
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
    // The arguments are the two strengths, then the two times; a time of 0 means no limit.
    ASSERT_TRUE(remote->VibrateAll(1.0f, 0.25f, 0.5f, 0.0f));
    // 12 frames take 0.2 s off the 0.5 s and leave 0.3 s. The value is kept so that it can be
    // compared exactly after the resume.
    for (int frame = 0; frame < 12; ++frame)
        _pCtrlMan->Update();
    const float left = remote->GetMotorOneTime();
    EXPECT_NEAR(left, 0.3f, 1e-4f);

    remote->PauseMotors();
    EXPECT_FALSE(WPADHostIsMotorOn(0));
    EXPECT_FALSE(remote->IsMotorOneActive());
    EXPECT_FALSE(remote->IsMotorTwoActive());
    // While paused, the getters show a stopped motor; the strengths and the time left are put
    // aside until the resume.
    EXPECT_EQ(remote->GetMotorOneTime(), 0.0f);
    // One second is longer than the 0.3 s left, so a countdown that went on during the pause would
    // have used it up.
    for (int frame = 0; frame < 60; ++frame)
        _pCtrlMan->Update();
    EXPECT_FALSE(WPADHostIsMotorOn(0)) << "a paused motor does not count down";

    remote->ResumeMotors();
    EXPECT_TRUE(WPADHostIsMotorOn(0));
    EXPECT_EQ(remote->GetMotorOneStrength(), 1.0f);
    EXPECT_EQ(remote->GetMotorTwoStrength(), 0.25f);
    EXPECT_EQ(remote->GetMotorOneTime(), left);
    EXPECT_EQ(remote->GetMotorTwoTime(), 0.0f);
    // 0.3 s is 18 frames. The checks come after 16 and after 20, two frames to either side, so
    // rounding of the float countdown cannot decide the result.
    for (int frame = 0; frame < 16; ++frame)
        _pCtrlMan->Update();
    EXPECT_TRUE(remote->IsMotorOneActive());
    for (int frame = 0; frame < 4; ++frame)
        _pCtrlMan->Update();
    EXPECT_FALSE(remote->IsMotorOneActive()) << "0.3 s after the resume";
    EXPECT_TRUE(remote->IsMotorTwoActive()) << "no time limit";
    // Motor two has no time limit and keeps the remote's one real motor running after motor one
    // has ended.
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
    // The request is accepted during the disc error and the motor counts as active, but no rumble
    // goes out. Only a remote without data makes the call return false.
    EXPECT_TRUE(remote->VibrateMotorOne(1.0f));
    EXPECT_FALSE(WPADHostIsMotorOn(0));
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    // The logical motor was marked active by the last call, so it is stopped before the next try
    // to make that a new start.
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

struct ScriptErrorCase
{
    const char* name;
    const char* script;
    // It only has to occur somewhere in the error text, so a row can leave out the line number, as
    // most of them do.
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<ScriptErrorCase>
{
};

TEST_P(InputScriptErrors, NameTheLineAndTheFault)
{
    std::string error;
    EXPECT_FALSE(InputHostParseScript(GetParam().script, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The second row shows that an equal frame number is refused too, not just a lower one. In the
// third, 2 is a valid number but out of range, and it gets the same message as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Host, InputScriptErrors,
    ::testing::Values(ScriptErrorCase{"UnknownItem", "0 remote0 A\n1 remote0 JUMP\n",
                                      "line 2: unknown remote item 'JUMP'"},
                      ScriptErrorCase{"FramesMustRise", "5 pad0 A\n5 pad0 B\n", "does not follow"},
                      ScriptErrorCase{"StickOutOfRange", "0 remote0 nunchuk 2 0\n", "'nunchuk' needs two numbers"},
                      ScriptErrorCase{"PadStickNotANumber", "0 pad0 stick x 1\n", "'stick' needs two whole numbers"},
                      ScriptErrorCase{"UnknownController", "0 remote7 A\n", "unknown controller 'remote7'"},
                      ScriptErrorCase{"BadFrame", "-1 remote0 A\n", "is not a frame number"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& row) { return std::string(row.param.name); });

} // namespace
