// Logical controllers: edges, repeats, commands, filters and the readers'
// button words.
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "platform/dvd/DVD.h"
#include "platform/pad/PAD.h"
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
    // Pressed edges and repeats depend on the frames before, so each call passes the full set of
    // buttons held. A bit left out counts as a release, which is how a test lets go of a button
    // with a raw word of 0.
    controller.ResetControllerData(true);
    controller.UpdateButtonData(raw);
    controller.Update();
}

// Jump has the higher id but comes first in the table below, so the sort has something to move.
constexpr std::uint32_t kCmdJump = 7;
constexpr std::uint32_t kCmdMenu = 3;

TEST(Controller, TwoButtonCommandIsTrueOnlyInTheFrameTheSecondGoesDown)
{
    EController pad;
    // The array has to be writable, because SetCommandMap reorders it: the menu entry (3) moves to
    // index 0 and jump (7) to index 1.
    EBtnToCmdAssoc table[] = {{kCmdJump, kBtnA | kBtnYB}, {kCmdMenu, kBtnStartPlus}};
    pad.SetCommandMap(table, 2);
    EXPECT_EQ(table[0].command, kCmdMenu) << "sorted in place by command id";

    auto jump = [&] {
        // Both masks are fetched anew on each call. In the second frame the pressed mask holds
        // only YB and the down mask holds A and YB, which makes the command true. In the third the
        // pressed mask is empty, so the same held buttons give false.
        return pad.GetCmdResult(kCmdJump, pad.GetBtnPressedMask(kNoFilter), pad.GetBtnDownMask(kNoFilter), false);
    };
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
    std::uint32_t pressed = pad.GetBtnPressedMask(kNoFilter);
    // The one-shot query leaves a latch in the controller, not in the mask: the next line passes
    // the same mask and gets false.
    EXPECT_TRUE(pad.GetBtnResult(pressed, true, kBtnA));
    EXPECT_FALSE(pad.GetBtnResult(pressed, true, kBtnA));
    EXPECT_TRUE(pad.GetBtnResult(pressed, false, kBtnA)) << "not one-shot: unaffected";
    // A must be released for one frame. If it stayed held, the next frame would have no pressed
    // edge, and the last query would fail whether or not the latch was cleared.
    Frame(pad, 0);
    Frame(pad, kBtnA);
    // One button of the set is enough here: X is never down, and A alone answers true.
    EXPECT_TRUE(pad.GetBtnResultAny(pad.GetBtnPressedMask(kNoFilter), true, kBtnA | kBtnX)) << "latch cleared";
}

TEST(Controller, HeldButtonRepeatsOnTheTenthFrameThenEveryThird)
{
    EController pad;
    std::vector<int> repeats;
    for (int frame = 0; frame <= 17; ++frame)
    {
        Frame(pad, kBtnYB);
        // Frame 0 is the press itself and is left out, so nothing is claimed about the repeat mask
        // then. Counting from it, the first repeat comes at 10 and the next at 13 and 16; 19 would
        // lie past the loop.
        if (frame > 0 && (pad.GetBtnRepeatMask(kNoFilter) & kBtnYB))
            repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{10, 13, 16}));
}

TEST(Controller, LaterFilterOfEqualPriorityHidesFromTheEarlierOne)
{
    EController pad;
    std::uint32_t first = pad.AddFilter(kBtnA, "first", 5);
    std::uint32_t second = pad.AddFilter(kBtnX, "second", 5);
    std::uint32_t low = pad.AddFilter(kBtnYB, "low", 1);
    // 0 is what a refused add returns, and as a filter id it has a meaning of its own in the
    // queries below, so the test stops here if the add failed.
    ASSERT_NE(first, 0u);
    Frame(pad, kBtnA | kBtnX | kBtnYB);
    // A filter's id sees the buttons that are down, less those held by filters above it. Its own
    // buttons stay visible, so "first" keeps A and loses only X.
    EXPECT_EQ(pad.GetBtnDownMask(first), kBtnA | kBtnYB) << "the later filter hides X";
    EXPECT_EQ(pad.GetBtnDownMask(second), kBtnA | kBtnX | kBtnYB) << "nothing sits above it";
    EXPECT_EQ(pad.GetBtnDownMask(low), kBtnYB) << "both priority-5 filters sit above";
    EXPECT_EQ(pad.GetBtnDownMask(0), 0u) << "0 hides what every filter holds";
    EXPECT_EQ(pad.GetBtnDownMask(kNoFilter), kBtnA | kBtnX | kBtnYB);

    pad.RemoveFilter(second);
    EXPECT_EQ(pad.GetBtnDownMask(kNoFilter), 0u) << "a filter change clears the frame's data";
    // The removal emptied the masks, so a new sample is needed before they can be compared. With
    // "second" gone nothing ranks above "first", and X is visible to it again.
    Frame(pad, kBtnA | kBtnX | kBtnYB);
    EXPECT_EQ(pad.GetBtnDownMask(first), kBtnA | kBtnX | kBtnYB);
    EXPECT_EQ(pad.GetFilterIndex(second), -1);
}

TEST(Controller, AThirtyThirdFilterIsRefusedAndChangesOnlyTheFrameData)
{
    EController pad;
    for (int i = 0; i < EController::kMaxFilters; ++i)
        ASSERT_NE(pad.AddFilter(kBtnA, "f", static_cast<std::uint32_t>(i)), 0u);
    // The filters hold only A, and kNoFilter hides nothing, so X would still read as down at the
    // end if the refused add had not cleared the frame.
    Frame(pad, kBtnX);
    // A high priority does not push out an existing filter: the call returns 0 and the count stays
    // at the maximum.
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
    // The filter names a single direction, yet it hides both axes of stick 0: the horizontal value
    // reads as 0 from below.
    std::uint32_t hideStick0 = pad.AddFilter(kBtnStickUp, "stick", 1);
    std::uint32_t below = pad.AddFilter(0, "below", 0);
    // Adding filters clears the frame's data, so the same samples are fed again.
    pad.ResetControllerData(true);
    pad.UpdateStickData(0, 0, 0.5f);
    pad.UpdateStickData(1, 1, -0.25f);
    pad.Update();
    EXPECT_EQ(pad.GetStick(0, 0, below), 0.0f);
    EXPECT_EQ(pad.GetStick(1, 1, below), -0.25f);
    EXPECT_EQ(pad.GetStick(0, 0, hideStick0), 0.5f);
    // The modifier acts on the sample already taken, without another Update: -0.25 times -1 reads
    // as 0.25.
    pad.SetDirectionModifier(1, 1, -1);
    EXPECT_EQ(pad.GetStick(1, 1, kNoFilter), 0.25f);
}

struct NunchukCase
{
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
    // The mask keeps only the four stick directions, so other buttons in the word cannot affect
    // the comparison.
    EXPECT_EQ(EWiiController::GetButtons(status) & 0xF0000u, GetParam().bits);
}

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
    status.trig = WPAD_BUTTON_A;
    EXPECT_EQ(EWiiController::GetButtons(status), kBtnA | kBtnYB | kBtnC | kBtnPadUp);
    // A is still in hold, so its loss shows that it is read from trig, while B, C and the pad are
    // read from hold.
    status.trig = 0;
    EXPECT_EQ(EWiiController::GetButtons(status), kBtnYB | kBtnC | kBtnPadUp);
    status.devType = WPAD_DEV_CORE;
    status.stickY = 1.0f;
    EXPECT_EQ(EWiiController::GetButtons(status) & 0xF0000u, 0u) << "no nunchuk, no stick";
}

TEST(ClassicPad, DeadZonesOfSticksAndTriggers)
{
    PADStatus pads[PAD_MAX_CONTROLLERS];
    pads[0].err = PAD_ERR_NONE;
    // The length of (14, 14) is about 19.8, which is past the dead zone. Both axes are scaled down
    // alike, so the direction is kept and each ends at 3.
    pads[0].stickX = 14;
    pads[0].stickY = 14;
    pads[0].substickX = 10;
    pads[0].substickY = -10;
    pads[0].triggerLeft = 30;
    pads[0].triggerRight = 200;
    pads[1].err = PAD_ERR_NO_CONTROLLER;
    pads[1].stickX = 14;
    PADClampCircle(pads);
    EXPECT_EQ(pads[0].stickX, 3);
    EXPECT_EQ(pads[0].stickY, 3);
    EXPECT_EQ(pads[0].substickX, 0) << "length 14.1 is inside the dead zone";
    EXPECT_EQ(pads[0].triggerLeft, 0);
    // Taking off the 30 of the dead zone alone would leave 170. The value is also capped at 180
    // first, which gives 150.
    EXPECT_EQ(pads[0].triggerRight, 150);
    EXPECT_EQ(pads[1].stickX, 14) << "a pad in error is left alone";
}

TEST(ClassicPad, ButtonWordFromPadRecord)
{
    PADStatus status;
    status.err = PAD_ERR_NONE;
    status.button = PAD_BUTTON_A | PAD_BUTTON_START | PAD_BUTTON_LEFT;
    // No trigger bit is set in the button word, so R comes from this analogue value alone.
    status.triggerRight = 11;
    status.substickY = 20; // 20 / 28 = 0.71
    status.stickX = 40;    // 1.0 right
    EXPECT_EQ(ENgcController::GetButtons(status),
              kBtnA | kBtnStartPlus | kBtnPadLeft | kBtnR | kBtnCStickUp | kBtnStickRight);
}

} // namespace
