/*
 * Drives SaveGameTarget over a fake device and fake dialogs, and checks when it asks, when it
 * writes and how it ends. The table rows compare the dialogs, the result and whether a write was
 * tried at all. The single tests step the frames themselves to measure how long the saving notice
 * stays, to look at the game's state in the middle of a save, and to run the mode that only
 * checks. The flow works on slot 1 throughout, so a write to a wrong slot shows in the device's
 * list of saves.
 */
#include "ui/screens/system/saveload/SaveGameTarget.h"

#include "engine/console/ENgcEngine.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/ui/screens/system/saveload/SaveLoadFixture.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using saveloadtest::FakeDevice;
using saveloadtest::FakeSlot;

// The slot the rows fill as device.slots[1]; the index and the port have to stay the same.
constexpr MemoryDevicePort_t kSlot1{kMemoryDeviceFlash, 1};
constexpr int kSaveMenuOptions = 4;

// One run of the flow: the device it meets, the answers it gets, and the dialogs, result and write
// expected of it.
struct SaveRow
{
    // Used as the gtest case name too, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(FakeDevice&)> setUp;
    std::vector<int> answers;
    std::vector<std::string> trace;
    // Not enough by itself: kStopped stands for a refused question as well as for a failed write,
    // which is why the trace and the write are compared too.
    int result;
    // Whether the device was asked to write.
    bool wrote;
};

// A failing row names itself, not its bytes.
void PrintTo(const SaveRow& row, std::ostream* out)
{
    *out << row.name;
}

class SaveFlow : public saveloadtest::FlowFixture, public testing::WithParamInterface<SaveRow>
{
};
using SaveFlowSteps = saveloadtest::FlowFixture;

TEST_P(SaveFlow, ShowsItsDialogsAndEnds)
{
    const SaveRow& row = GetParam();
    row.setUp(device);
    SaveGameTarget flow(nullptr, kSlot1, kSaveMenuOptions);
    Play(flow, row.answers);
    EXPECT_EQ(dialogs.trace, row.trace);
    EXPECT_EQ(flow.GetResult(), row.result);
    // The device notes a write even when it refuses it, so the rows with a failing write expect
    // true here although nothing was saved.
    EXPECT_EQ(!device.saves.empty(), row.wrote);
}

// Answers are button indices, 0 being the first in the brackets. The two failing writes differ in
// the device's answer: 0 leads to a question with retry and ngc_continue, -1 to a message with ok
// alone. Both end in kStopped, and picking retry does not write again within this flow, as its
// trace ends with that question.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveFlow,
    testing::Values(SaveRow{"AnEmptySlotIsSavedWithoutAQuestion",
                            [](FakeDevice&) {},
                            {},
                            {"ngc_info_checkingdata_body", "ngc_info_savingdata_body"},
                            SaveGameTarget::kSaved,
                            true},
                    SaveRow{"AValidSaveIsReplacedOnlyAfterYes",
                            [](FakeDevice& d) {
                                // A valid save in the slot brings up the overwrite question, and
                                // the saving notice follows only after the yes.
                                d.slots[1] = FakeSlot{true, false};
                            },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_yesno_overwrite_body [yes,no] 1",
                             "ngc_info_savingdata_body"},
                            SaveGameTarget::kSaved,
                            true},
                    SaveRow{"NoKeepsAValidSave",
                            [](FakeDevice& d) {
                                // Answer 1 is no: the trace stops at the question and the device
                                // must not have been asked to write.
                                d.slots[1] = FakeSlot{true, false};
                            },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_yesno_overwrite_body [yes,no] 1"},
                            SaveGameTarget::kStopped,
                            false},
                    SaveRow{"ADamagedSaveIsAskedAboutToo",
                            [](FakeDevice& d) {
                                // A damaged file gets the same overwrite question as a valid one,
                                // so it is not replaced without a yes either.
                                d.slots[1] = FakeSlot{true, true};
                            },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_yesno_overwrite_body [yes,no] 1"},
                            SaveGameTarget::kStopped,
                            false},
                    SaveRow{"NoRoomOffersToContinueOrManageTheStorage",
                            [](FakeDevice& d) { d.space = false; },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_ok_nospace_body [ngc_continue,ngc_manage_memcard] 0"},
                            SaveGameTarget::kContinueWithout,
                            false},
                    SaveRow{"AWriteTheDeviceRefusesIsNeverASave",
                            [](FakeDevice& d) { d.saveAnswer = 0; },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_info_savingdata_body",
                             "option_generic_no_save [retry,ngc_continue] 0"},
                            SaveGameTarget::kStopped,
                            true},
                    SaveRow{"AWriteWithTheMediumGoneSaysTheSaveFailed",
                            [](FakeDevice& d) { d.saveAnswer = -1; },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_info_savingdata_body", "save_failed [ok] 0"},
                            SaveGameTarget::kStopped,
                            true},
                    SaveRow{"AMediumGoneDuringTheChecksIsAskedAbout",
                            [](FakeDevice& d) { d.goneAt = "exists"; },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_yesno_storagegone_body [retry,cancel] 0"},
                            SaveGameTarget::kStopped,
                            false}),
    [](const testing::TestParamInfo<SaveRow>& row) { return std::string(row.param.name); });

// The saving notice's shortest stay is counted on the frames' clock: a
// write of half a second leaves it up 2.5 s more, and frames go on meanwhile.
TEST_F(SaveFlowSteps, AHalfSecondSaveKeepsTheNoticeUpThreeSecondsWhileFramesRun)
{
    // Makes the fake write take half a second, which counts towards the three seconds of the
    // notice.
    device.saveMilliseconds = 500;
    SaveGameTarget flow(nullptr, kSlot1, kSaveMenuOptions);
    int savedAt = -1;
    for (int i = 0; i < 1000 && flow.GetResult() == 0; ++i)
    {
        Frame(flow);
        // Remembers the first frame after which the device had noted the write; -1 means not yet.
        if (savedAt < 0 && !device.saves.empty())
            savedAt = frames;
    }
    ASSERT_EQ(flow.GetResult(), SaveGameTarget::kSaved);
    ASSERT_GE(savedAt, 0);
    EXPECT_GE(flow.GetSavingTime(), SaveGameTarget::kSavingSeconds);
    // The upper bound allows a tenth of a second, six frames, beyond the shortest stay.
    EXPECT_LT(flow.GetSavingTime(), SaveGameTarget::kSavingSeconds + 0.1f);
    // The rest of the three seconds runs in frames after the write: the
    // half second and the few frames before it are already gone.
    EXPECT_GE(static_cast<float>(frames - savedAt) * kFrame, 2.3f);
    // Holds the kind of device, not the slot number.
    EXPECT_EQ(UIDB::UIDBGetInt("SelectedSaveGame"), static_cast<int>(kMemoryDeviceFlash));
    EXPECT_EQ(device.saves, std::vector<int>{1}) << "only the slot asked for is written";
}

TEST_F(SaveFlowSteps, TheSavePausesTheGameAndTheLoaderAndGivesBothBack)
{
    // The simulator has to exist before the flow runs, so that there is a game to pause.
    cSimulator simulator;
    SaveGameTarget flow(nullptr, kSlot1, kSaveMenuOptions);
    bool pausedDuringWrite = false;
    bool reloadsOffDuringWrite = false;
    for (int i = 0; i < 1000 && flow.GetResult() == 0; ++i)
    {
        Frame(flow);
        // The state is looked at only in this phase of the save. Should the phase never be seen,
        // both flags stay false and the checks after the loop fail.
        if (flow.GetSavePhase() == 7)
        {
            pausedDuringWrite = simulator.IsPaused();
            reloadsOffDuringWrite = !saveloadtest::gReloadsOn;
            EXPECT_EQ(gAudioEnabled.load(), 0);
        }
    }
    EXPECT_EQ(flow.GetResult(), SaveGameTarget::kSaved);
    EXPECT_TRUE(pausedDuringWrite);
    EXPECT_TRUE(reloadsOffDuringWrite);
    // Everything held back during the write has to be given back once the flow has ended: the
    // simulator, the reloads and the audio, and the background-save flag must be down.
    EXPECT_FALSE(simulator.IsPaused());
    EXPECT_TRUE(saveloadtest::gReloadsOn);
    EXPECT_EQ(gAudioEnabled.load(), 1);
    EXPECT_FALSE(g_backgroundSaveInProgress.load());
}

// In this mode kSaved means that the slot holds a valid save, not that one was written. The same
// slot with the menu's options would bring up the overwrite question.
TEST_F(SaveFlowSteps, CheckingOnlyPassesAValidSaveWithoutWriting)
{
    device.slots[1] = FakeSlot{true, false};
    SaveGameTarget flow(nullptr, kSlot1, SaveGameTarget::kOptionCheckOnly);
    RunUntilAsked(flow);
    EXPECT_EQ(flow.GetResult(), SaveGameTarget::kSaved);
    EXPECT_TRUE(device.saves.empty());
}

} // namespace
