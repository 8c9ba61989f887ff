/*
 * Drives LoadGameTarget frame by frame over a fake storage device and fake dialogs, and checks
 * which dialogs show, in which order, and how the flow ends. The table rows prepare the device,
 * let Play give the answers in turn, then compare the recorded dialogs and the result. The single
 * tests step the frames themselves, to look at moments between two questions: the stay of the
 * checking notice, a medium pulled, a disc error. In both kinds the device is prepared before the
 * flow takes its first frame, because the checks decide from the slot's content which question
 * comes.
 */
#include "ui/screens/system/saveload/LoadGameTarget.h"

#include "engine/console/ENgcEngine.h"
#include "tests/ui/screens/system/saveload/SaveLoadFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using saveloadtest::FakeDevice;
using saveloadtest::FakeSlot;

// Names the slot the tests fill as device.slots[0]; the two have to agree, or the flow would check
// a slot without a save.
constexpr MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};
constexpr int kLoadMenuOptions = 7;

// A load flow as the menu starts it, the dialogs it showed and how it ended.
struct LoadRow
{
    // Also becomes the gtest case name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Runs on the fixture's device before the flow is built. An empty body leaves the slot without
    // a save.
    std::function<void(FakeDevice&)> setUp;
    // The player's answers, one a question.
    std::vector<int> answers;
    // Every dialog in the order shown: a notice is its text name alone, a question adds its
    // buttons in brackets and a number. The whole list is compared, so a dialog too many fails the
    // row as a missing one does.
    std::vector<std::string> trace;
    // May be kRunning: the answers are then used up while a last question is still open.
    int result;
};

// A failing row names itself, not its bytes.
void PrintTo(const LoadRow& row, std::ostream* out)
{
    *out << row.name;
}

class LoadFlow : public saveloadtest::FlowFixture, public testing::WithParamInterface<LoadRow>
{
};

using LoadFlowSteps = saveloadtest::FlowFixture;

// The trace is compared as well as the result, since different roads end alike: a missing save and
// a cancelled broken one both give kLeave.
TEST_P(LoadFlow, ShowsItsDialogsAndEnds)
{
    const LoadRow& row = GetParam();
    row.setUp(device);
    LoadGameTarget flow(nullptr, kSlot0, kLoadMenuOptions);
    Play(flow, row.answers);
    EXPECT_EQ(dialogs.trace, row.trace);
    EXPECT_EQ(flow.GetResult(), row.result);
}

const std::vector<std::string> kChecking = {"ngc_info_checkingdata_body"};

// An answer is the index of a button in the brackets of the question it meets: with [yes,no], 0 is
// yes and 1 is no. Notices take no answer, so a row can have more trace entries than answers.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoadFlow,
    testing::Values(LoadRow{"AValidSaveAsksAndLoads",
                            [](FakeDevice& d) {
                                // The first flag says that the slot holds a file, the second that
                                // the file is broken.
                                d.slots[0] = FakeSlot{true, false};
                            },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_yesno_loadgame_confirm_memcard_body [yes,no] 0",
                             "ngc_info_loadingdata_body"},
                            LoadGameTarget::kLoaded},
                    LoadRow{"NoSaveShowsTheNoticeAndLeaves",
                            [](FakeDevice&) {},
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_ok_nosavedgame_body [ok] 0"},
                            LoadGameTarget::kLeave},
                    LoadRow{"ABrokenSaveDeletedIsCheckedAgain",
                            [](FakeDevice& d) {
                                // The first 0 picks ngc_deletefile, which sends the flow back to
                                // its checks: the checking notice shows again and now finds no
                                // save. The second 0 is the ok of that message.
                                d.slots[0] = FakeSlot{true, true};
                            },
                            {0, 0},
                            {"ngc_info_checkingdata_body", "ngc_ok_wrongsavedgame_body [ngc_deletefile,cancel] 0",
                             "ngc_info_checkingdata_body", "ngc_ok_nosavedgame_body [ok] 0"},
                            LoadGameTarget::kLeave},
                    LoadRow{"ABrokenSaveCancelledLeaves",
                            [](FakeDevice& d) {
                                // Answer 1 is cancel, so there is no second round of checks and
                                // the flow leaves at once.
                                d.slots[0] = FakeSlot{true, true};
                            },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_ok_wrongsavedgame_body [ngc_deletefile,cancel] 0"},
                            LoadGameTarget::kLeave},
                    LoadRow{"ALoadTheDeviceRefusesShowsTheLoadFailedDialog",
                            [](FakeDevice& d) {
                                d.slots[0] = FakeSlot{true, false};
                                // The save itself is good and the refusal comes only at the load,
                                // so the confirmation and the loading notice still show first. The
                                // single answer goes to the confirmation; the load-failed question
                                // stays open, hence kRunning.
                                d.loadAnswer = -4;
                            },
                            {0},
                            {"ngc_info_checkingdata_body", "ngc_yesno_loadgame_confirm_memcard_body [yes,no] 0",
                             "ngc_info_loadingdata_body", "ngc_ok_loadfailed_body [ngc_deletefile,cancel] 0"},
                            LoadGameTarget::kRunning},
                    LoadRow{"NoAtTheConfirmationCancels",
                            [](FakeDevice& d) {
                                // Saying no to a good save ends in kCancelled, not in the kLeave
                                // of a missing or broken one.
                                d.slots[0] = FakeSlot{true, false};
                            },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_yesno_loadgame_confirm_memcard_body [yes,no] 0"},
                            LoadGameTarget::kCancelled},
                    LoadRow{"AMediumGoneDuringTheChecksIsAskedAbout",
                            [](FakeDevice& d) {
                                d.slots[0] = FakeSlot{true, false};
                                // The slot holds a good save, yet the medium goes during the
                                // checks. The flow must ask about the storage and not report a
                                // missing save; answer 1 is cancel.
                                d.goneAt = "exists";
                            },
                            {1},
                            {"ngc_info_checkingdata_body", "ngc_yesno_storagegone_body [retry,cancel] 0"},
                            LoadGameTarget::kCancelled}),
    [](const testing::TestParamInfo<LoadRow>& row) { return std::string(row.param.name); });

TEST_F(LoadFlowSteps, TheCheckingDialogStaysASecondBeforeTheChecksRun)
{
    device.slots[0] = FakeSlot{true, false};
    LoadGameTarget flow(nullptr, kSlot0, kLoadMenuOptions);
    ASSERT_TRUE(RunUntilAsked(flow));
    // One frame shows the notice, one hands it its zero input; then the
    // second counts down in frames of 1/60.
    EXPECT_GE(static_cast<float>(frames) * kFrame, LoadGameTarget::kCheckingSeconds);
    // One second is 60 frames and the two frames before it make 62, so 64 leaves two to spare.
    EXPECT_LE(frames, 64);
    EXPECT_EQ(flow.GetState(), LoadGameTarget::kConfirm);
}

TEST_F(LoadFlowSteps, AMediumPulledWhileAQuestionShowsIsAskedAboutAndTheRetryChecksAgain)
{
    device.slots[0] = FakeSlot{true, false};
    LoadGameTarget flow(nullptr, kSlot0, kLoadMenuOptions);
    ASSERT_TRUE(RunUntilAsked(flow));
    ASSERT_EQ(dialogs.Last(), "ngc_yesno_loadgame_confirm_memcard_body");
    // The medium goes while the confirmation is open and unanswered. Two frames let the flow
    // notice it and put its own question in place of the open one.
    device.present = false;
    Frame(flow);
    Frame(flow);
    EXPECT_EQ(flow.GetState(), LoadGameTarget::kStorageGoneAsked);
    // The question carries a text, so it shows and can be answered.
    ASSERT_EQ(dialogs.trace.back(), "ngc_yesno_storagegone_body [retry,cancel] 0");
    // The medium has to be back before retry is answered, or the new checks would find it gone
    // again.
    device.present = true;
    ASSERT_TRUE(dialogs.Answer(0));
    ASSERT_TRUE(RunUntilAsked(flow));
    EXPECT_EQ(dialogs.Last(), "ngc_yesno_loadgame_confirm_memcard_body");
    ASSERT_TRUE(dialogs.Answer(0));
    // The return value is not asserted, because after this yes the flow should end without another
    // question.
    RunUntilAsked(flow);
    EXPECT_EQ(flow.GetResult(), LoadGameTarget::kLoaded);
}

TEST_F(LoadFlowSteps, ABrokenSaveIsNeverLoadedAndStaysUnlessDeleted)
{
    device.slots[0] = FakeSlot{true, true};
    LoadGameTarget flow(nullptr, kSlot0, kLoadMenuOptions);
    ASSERT_TRUE(RunUntilAsked(flow));
    ASSERT_TRUE(dialogs.Answer(1));
    RunUntilAsked(flow);
    EXPECT_EQ(flow.GetResult(), LoadGameTarget::kLeave);
    // The result alone would not show a load or a delete on the way, so the device's own records
    // are checked too.
    EXPECT_TRUE(device.loads.empty());
    EXPECT_EQ(device.deletes, 0);
    EXPECT_TRUE(device.slots[0].file);
}

TEST_F(LoadFlowSteps, ADiscErrorRestartsTheChecks)
{
    device.slots[0] = FakeSlot{true, false};
    LoadGameTarget flow(nullptr, kSlot0, kLoadMenuOptions);
    ASSERT_TRUE(RunUntilAsked(flow));
    // The flow watches this global counter, so raising it by one while the confirmation is open is
    // enough to send it back to kStart in the next frame.
    gNumDiskErrors.fetch_add(1);
    Frame(flow);
    EXPECT_EQ(flow.GetState(), LoadGameTarget::kStart);
    ASSERT_TRUE(RunUntilAsked(flow));
    // Two rounds of a checking notice and a confirmation make four entries; index 2 is the notice
    // that opens the second round.
    EXPECT_EQ(dialogs.trace.size(), 4u);
    EXPECT_EQ(dialogs.trace[2], "ngc_info_checkingdata_body");
}

} // namespace
