/*
 * Runs the save-slot menu M2MTarget with the tests playing its movie: they write the variables the
 * movie would write, then step the dialogs, the menu and the flow it starts, one frame at a time.
 * With the fake device they check the list, the box, the flow request posted and the slot touched.
 * The round-trip tests put the real storage wrapper over a host folder instead and compare file
 * bytes and snapshots of the game's data. A menu needs its source in UIDB before it is built and
 * the movie's loaded report before it shows its list.
 */
#include "ui/screens/system/saveload/M2MTarget.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "game/flow/StateMachineFlow.h"
#include "game/save/OptionsRecon.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/saveload/SaveLoadFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/saveload/LoadGameTarget.h"
#include "ui/screens/system/saveload/SaveGameTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using saveloadtest::FakeSlot;

// The menu on the recording host, its movie's side and the screen manager,
// over the fixture's device and dialogs.
class SaveSlotMenu : public saveloadtest::FlowFixture
{
protected:
    // The flow request is global, so one left by an earlier test would show up in Posted; it is
    // cleared before and after each test.
    void SetUp() override
    {
        FlowFixture::SetUp();
        StateMachineFlow::ResetFlowRequest();
    }
    void TearDown() override
    {
        // The menu has to go first, while the device, the dialogs and the UI objects it works with
        // are still there.
        menu.reset();
        StateMachineFlow::ResetFlowRequest();
        FlowFixture::TearDown();
    }

    // The source must be in UIDB before the constructor runs, since it decides what the menu is
    // opened for. The write to M2M_loaded then plays the sub-screen's report that it is there.
    void Open(int source)
    {
        UIDB::UIDBSetInt("MEM_source", source);
        menu = std::make_unique<M2MTarget>();
        movie.Write("M2M_loaded", "1");
    }
    // One frame of the menu and of the flow it runs.
    void MenuFrame()
    {
        // The shared clock moves before anything updates, so the dialogs, the menu and the flow
        // all see the same time in a frame.
        saveloadtest::gSeconds += 1.0 / 60.0;
        ++frames;
        dialogs.Frame();
        menu->Update();
        // The child is fetched after the menu's update: a flow started in this frame gets its
        // first step at once, and one just dropped is not touched. Without a child the cast gives
        // null and the step is skipped.
        if (auto* flow = dynamic_cast<UIObjectBase*>(menu->GetChild()))
            flow->Update();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            MenuFrame();
    }
    // Frames until a question waits or the menu has left.
    bool UntilAsked(int limit = 1000)
    {
        for (int i = 0; i < limit; ++i)
        {
            // A notice has no selections, so only a dialog that waits for an answer stops the
            // loop.
            if (dialogs.current && dialogs.current->number_of_selections > 0)
                return true;
            // The comparison relies on the order of the states: those from kUnloading on mean that
            // the menu is leaving or has left.
            if (menu->GetWidgetState() >= M2MTarget::kUnloading)
                return true;
            MenuFrame();
        }
        // The frames ran out with neither a question nor an exit; the default of 1000 is nearly 17
        // seconds of the shared clock.
        return false;
    }
    void Press(const char* button) { movie.Write(button, "1"); }
    // Zero means that nothing has been posted.
    int Posted() const { return static_cast<int>(StateMachineFlow::GetFlowRequest()); }
    std::string Item(int i) { return widetest::Narrow(menu->GetItemText(i).c_str()); }

    // The order of these members matters: movie is built on router, so router comes before it, and
    // menu comes last so that it is destroyed before the others.
    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    std::unique_ptr<M2MTarget> menu;
};

// All three slots are empty, so confirming must do nothing and cancel is the way out.
TEST_F(SaveSlotMenu, WithNoSaveToLoadEveryItemIsDisabledAndCancelLeavesWith26)
{
    Open(M2MTarget::kSourceLoad);
    Frames(4);
    ASSERT_EQ(menu->GetWidgetState(), M2MTarget::kShown);
    EXPECT_EQ(menu->GetTask(), M2MTarget::kTaskLoading);
    EXPECT_EQ(menu->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(menu->IsItemEnabled(i)) << i;
    // With no item enabled the selection rests on the first one. Otherwise a load menu opens on
    // the first save that loads.
    EXPECT_EQ(menu->GetSelection(), 0);
    // Items count from 0 but their text names from 1, so item 0 shows the text ending in 1.
    EXPECT_EQ(Item(0), "ps2_info_gameselect_nosave1");
    // A confirm on a disabled item is ignored: the menu stays shown and no flow is started.
    Press("M2M_X_BUTTON");
    Frames(2);
    EXPECT_EQ(menu->GetWidgetState(), M2MTarget::kShown);
    EXPECT_EQ(menu->GetChild(), nullptr);
    Press("M2M_CANCEL_BUTTON");
    Frames(3);
    EXPECT_EQ(Posted(), 26);
    EXPECT_EQ(menu->GetWidgetState(), M2MTarget::kUnloading);
    // The menu waits in kUnloading until the screen manager hears that the sub-screen is gone.
    // This write is that report, and without it kFinished would not come.
    movie.Write(UIScreenManager::kUnloadedVariable, "M2M");
    Frames(1);
    EXPECT_EQ(menu->GetWidgetState(), M2MTarget::kFinished);
}

TEST_F(SaveSlotMenu, SavingListsEveryItemAndNamesTheEmptyOnes)
{
    device.slots[1] = FakeSlot{true, false};
    device.slots[2] = FakeSlot{true, true};
    // Any slot can be saved to, so an empty or damaged one is enabled here, while loading would
    // disable it. Only the text tells them apart.
    Open(M2MTarget::kSourceSave);
    Frames(3);
    ASSERT_EQ(menu->GetWidgetState(), M2MTarget::kShown);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(menu->IsItemEnabled(i)) << i;
    EXPECT_EQ(Item(0), "ps2_info_gameselect_nosave1");
    EXPECT_EQ(Item(1), "ps2_info_gameselect2");
    // A save that does not load is listed as none.
    EXPECT_EQ(Item(2), "ps2_info_gameselect_nosave3");
}

TEST_F(SaveSlotMenu, TheBoxIsSizedForTheThreeItems)
{
    Open(M2MTarget::kSourceSave);
    // The height is still 0 right after opening, so the 180 below must come from the frames in
    // between.
    EXPECT_EQ(movie.Read("M2M_swf_boxHeight1"), "0");
    Frames(3);
    // No body text: the list starts 22 below it, the frame holds 148 more.
    EXPECT_EQ(menu->GetListTop(), 22);
    EXPECT_EQ(menu->GetFrameHeight(), 148);
    EXPECT_EQ(movie.Read("M2M_swf_boxHeight1"), "180");
    EXPECT_EQ(movie.Read("M2M_swf_boxHeight3"), "22");
    EXPECT_EQ(movie.Read("M2M_swf_boxWidth"), "432");
    EXPECT_EQ(movie.Read("M2M_exists"), "loaded");
}

TEST_F(SaveSlotMenu, ALoadThatSucceedsPosts25OnceTheMenuHasLeft)
{
    // Only the middle slot holds a save, so both the opening selection and the slot loaded must be
    // 1.
    device.slots[1] = FakeSlot{true, false};
    Open(M2MTarget::kSourceLoad);
    Frames(4);
    // The list opens on the first save that loads.
    ASSERT_EQ(menu->GetSelection(), 1);
    Press("M2M_X_BUTTON");
    ASSERT_TRUE(UntilAsked());
    ASSERT_EQ(dialogs.Last(), "ngc_yesno_loadgame_confirm_memcard_body");
    ASSERT_TRUE(dialogs.Answer(0));
    // Until the flow reports, nothing is posted; the menu reads the result
    // in one update and leaves in the next ones.
    while (menu->GetChild() && menu->GetChild()->GetResult() == 0 && frames < 2000)
        MenuFrame();
    ASSERT_EQ(menu->GetChild()->GetResult(), LoadGameTarget::kLoaded);
    MenuFrame();
    EXPECT_EQ(menu->GetChild(), nullptr);
    // The frame that reads the result drops the flow but posts nothing yet; the request follows
    // while the menu leaves.
    EXPECT_EQ(Posted(), 0);
    Frames(2);
    EXPECT_EQ(Posted(), 25);
    EXPECT_TRUE(TavsMemCardWrap::s_loadedGame);
    EXPECT_EQ(device.loads, std::vector<int>{1});
    // This flag is static and outlives the test, so it is put back for the tests that follow.
    TavsMemCardWrap::s_loadedGame = false;
}

TEST_F(SaveSlotMenu, ASaveGoesOnlyToTheSlotThePlayerPicked)
{
    Open(M2MTarget::kSourceSave);
    Frames(3);
    Press("M2M_DPAD_DOWN");
    Press("M2M_DPAD_DOWN");
    // The presses act as soon as they are written, with no frame needed: two steps down from 0
    // reach 2.
    EXPECT_EQ(menu->GetSelection(), 2);
    Press("M2M_X_BUTTON");
    // UntilAsked is not needed, because an empty slot is saved without a question and the loop can
    // run until the menu leaves.
    for (int i = 0; i < 1000 && menu->GetWidgetState() < M2MTarget::kUnloading; ++i)
        MenuFrame();
    EXPECT_EQ(device.saves, std::vector<int>{2});
    EXPECT_EQ(UIDB::UIDBGetInt("MEM_result"), 1);
    // SelectedSaveGame holds the kind of device and not the slot number, which is 2 here.
    EXPECT_EQ(UIDB::UIDBGetInt("SelectedSaveGame"), static_cast<int>(kMemoryDeviceFlash));
    // Saving from inside the game goes nowhere afterwards.
    EXPECT_EQ(Posted(), 0);
}

// Quitting while the game cannot be saved asks whether to quit unsaved,
// "no" preselected: "yes" posts request 1, "no" closes and posts nothing.
class QuitQuestion : public SaveSlotMenu, public testing::WithParamInterface<int>
{
protected:
    // The question sits in the queue of a singleton that the fixture does not own. It is shut down
    // first, so that the next row again finds exactly one entry.
    void TearDown() override
    {
        UI::NewTrcTarget::Shutdown();
        SaveSlotMenu::TearDown();
    }
};

TEST_P(QuitQuestion, WhileSavingIsBlockedTheQuestionIsQuitWithoutSaving)
{
    cSimulator simulator;
    // With this global at 1 the menu opens on the task of leaving without saving. It has to be set
    // before Open, because the task is checked without a single frame in between.
    simulator.SetGlobal(24, 1);
    Open(M2MTarget::kSourceQuit);
    EXPECT_EQ(menu->GetTask(), M2MTarget::kTaskLeaveWithoutSaving);
    const auto& queue = UI::NewTrcTarget::GetSingleton().GetQueue();
    // This question goes to the NewTrcTarget queue and not to the fixture's dialogs, so UntilAsked
    // would not see it.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(widetest::Narrow(queue[0].text), "ngc_yesno_nosavebeforequit_body");
    EXPECT_EQ(queue[0].params.selectedButton, 1);
    EXPECT_EQ(queue[0].params.buttonCount, 2u);
    const int choice = GetParam();
    // Calls the callback directly as a pressed button would: 0 is yes, 1 is no.
    queue[0].params.onSelect(choice);
    Frames(2);
    // Both answers make the menu leave; they differ only in the request, 1 for yes and nothing for
    // no.
    EXPECT_EQ(Posted(), choice == 0 ? 1 : 0);
    EXPECT_EQ(menu->GetWidgetState(), M2MTarget::kUnloading);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& row) { return row.param == 0 ? "Yes" : "No"; });

// The real road: the flash folder, the game's save file and the storage
// wrapper under the menu.
class SaveSlotRoundTrip : public SaveSlotMenu
{
protected:
    void SetUp() override
    {
        SaveSlotMenu::SetUp();
        // Takes the fake device out again, so that the menu works on the real storage wrapper. It
        // has to come after the base SetUp, which sets up the fake.
        SetSaveSlotDevice(nullptr);
        EXPECT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
        // The game's file is a global pointer. The old one is kept for TearDown, because mFile
        // dies with the fixture and the pointer would be left dangling.
        mPrevious = GetNghResFile();
        FillNghResFile(*mFile, MakeSyntheticNgh(11));
        SetNghResFile(mFile.get());
        GetOptionsRecon().ResetToDefaults();
    }
    void TearDown() override
    {
        SetNghResFile(mPrevious);
        GetOptionsRecon().ResetToDefaults();
        _pMemoryCard = &_wiiMemoryCard;
        SaveSlotMenu::TearDown();
    }
    // Files are numbered from 0 like the slots, so the second item in the menu is SaveGame-1.
    std::filesystem::path SaveFile(int slot) const { return mNand.Home() / ("SaveGame-" + std::to_string(slot)); }
    // Frames until the menu has left, answering yes to every question.
    void UntilLeft()
    {
        // The limit of 3000 frames, 50 seconds of the shared clock, keeps a menu that never leaves
        // from hanging the test.
        for (int i = 0; i < 3000 && menu->GetWidgetState() < M2MTarget::kUnloading; ++i)
        {
            if (dialogs.current && dialogs.current->number_of_selections > 0)
                dialogs.Answer(0);
            MenuFrame();
        }
    }

    NandFolder mNand;
    std::unique_ptr<NghResFile> mFile = std::make_unique<NghResFile>();
    NghResFile* mPrevious = nullptr;
};

TEST_F(SaveSlotRoundTrip, ASaveFromTheMenuLoadsBackTheSameAndADamagedOneIsRefusedAndKept)
{
    // Taken before anything is written; every later comparison is made against this state.
    const NghSnapshot saved = SnapshotOf(*mFile);
    Open(M2MTarget::kSourceSave);
    Frames(3);
    // One step down picks slot 1, so a file for slot 0 would mean that the choice was ignored.
    Press("M2M_DPAD_DOWN");
    Press("M2M_X_BUTTON");
    UntilLeft();
    ASSERT_TRUE(std::filesystem::exists(SaveFile(1)));
    EXPECT_FALSE(std::filesystem::exists(SaveFile(0)));
    EXPECT_EQ(UIDB::UIDBGetInt("MEM_result"), 1);
    EXPECT_TRUE(saveloadtest::gReloadsOn);

    // The game's file forgets what it held; the load brings the save back.
    mFile->FlushAllData();
    // Makes sure that the flush really changed the data. Otherwise the comparison after the load
    // would pass even if nothing had been loaded.
    ASSERT_FALSE(SnapshotOf(*mFile) == saved);
    menu.reset();
    // Cleared so that the 25 checked below can only come from this load.
    StateMachineFlow::ResetFlowRequest();
    Open(M2MTarget::kSourceLoad);
    Frames(4);
    ASSERT_EQ(menu->GetSelection(), 1);
    Press("M2M_X_BUTTON");
    UntilLeft();
    EXPECT_EQ(Posted(), 25);
    // The flow that starts the loaded game reads the house in.
    ASSERT_EQ(mFile->LoadHouseContents(1, nullptr, true), 1);
    EXPECT_TRUE(SnapshotOf(*mFile) == saved);
    EXPECT_TRUE(saveloadtest::gReloadsOn);
    TavsMemCardWrap::s_loadedGame = false;

    // One byte flipped inside a checked section: the menu offers nothing to
    // load, the flow names the broken save, loads nothing and leaves the file.
    std::string bytes = NandFolder::ReadHost(SaveFile(1));
    // The offset goes 64 bytes past the start of the section, and the assertion below keeps it
    // inside the file.
    const std::size_t at = s_nghLayout17.GetSectionOffset(NghLayout::kBoth) + 64;
    ASSERT_LT(at, bytes.size());
    // XOR with a value other than zero always changes the byte: 0x00 becomes 0x5A, 0x5A becomes
    // 0x00.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    NandFolder::WriteHost(SaveFile(1), bytes);
    menu.reset();
    Open(M2MTarget::kSourceLoad);
    Frames(4);
    EXPECT_FALSE(menu->IsItemEnabled(1));
    menu.reset();
    dialogs.trace.clear();
    // The menu starts no flow for a disabled item, so the flow is run directly on slot 1 to see
    // what it says about the broken file.
    LoadGameTarget flow(nullptr, MemoryDevicePort_t{kMemoryDeviceFlash, 1}, 7);
    ASSERT_TRUE(RunUntilAsked(flow));
    EXPECT_EQ(dialogs.trace.back(), "ngc_ok_wrongsavedgame_body [ngc_deletefile,cancel] 0");
    ASSERT_TRUE(dialogs.Answer(1));
    RunUntilAsked(flow);
    EXPECT_EQ(flow.GetResult(), LoadGameTarget::kLeave);
    // The variable holds the damaged content by now, so equality means that the flow neither
    // deleted nor rewrote the file.
    EXPECT_TRUE(NandFolder::ReadHost(SaveFile(1)) == bytes);
    EXPECT_TRUE(saveloadtest::gReloadsOn);
}

TEST_F(SaveSlotRoundTrip, AWriteThatFailsIsNeverASaveAndThePreviousSaveStillLoads)
{
    const NghSnapshot first = SnapshotOf(*mFile);
    const MemoryDevicePort_t slot{kMemoryDeviceFlash, 0};
    {
        // The inner block ends the first flow before the second one starts on the same slot. The
        // slot is empty, so this save asks nothing.
        SaveGameTarget save(nullptr, slot, 4);
        RunUntilAsked(save);
        ASSERT_EQ(save.GetResult(), SaveGameTarget::kSaved);
    }
    // The bytes of the good save, kept to show that the failing write leaves them alone.
    const std::string before = NandFolder::ReadHost(SaveFile(0));
    mFile->FlushAllData();
    FillNghResFile(*mFile, MakeSyntheticNgh(13));
    // The fault is set only after the first save has succeeded and is cleared before the load, so
    // it hits the second save alone.
    NANDHostInjectFault(NANDHostFault::ShortWrite, -1);
    {
        SaveGameTarget save(nullptr, slot, 4);
        ASSERT_TRUE(RunUntilAsked(save));
        // The first question comes from the checks, which found the earlier save; the second,
        // after yes, comes from the write that failed.
        ASSERT_EQ(dialogs.Last(), "ngc_yesno_overwrite_body");
        ASSERT_TRUE(dialogs.Answer(0));
        ASSERT_TRUE(RunUntilAsked(save));
        EXPECT_NE(save.GetResult(), SaveGameTarget::kSaved);
        EXPECT_EQ(dialogs.Last(), "option_generic_no_save");
    }
    NANDHostInjectFault(NANDHostFault::None, 0);
    EXPECT_TRUE(NandFolder::ReadHost(SaveFile(0)) == before);
    LoadGameTarget load(nullptr, slot, 7);
    ASSERT_TRUE(RunUntilAsked(load));
    ASSERT_TRUE(dialogs.Answer(0));
    RunUntilAsked(load);
    EXPECT_EQ(load.GetResult(), LoadGameTarget::kLoaded);
    ASSERT_EQ(mFile->LoadHouseContents(1, nullptr, true), 1);
    // The memory was refilled before the failed save, so a match with the first snapshot shows
    // that the data came from the file.
    EXPECT_TRUE(SnapshotOf(*mFile) == first);
}

} // namespace
