// The pause menu against the recording host, a fake arbiter and a fake save
// device: what opens enabled, how a save asks, runs and reports, the volume
// slider and the quit to the main menu.
#include "ui/screens/system/frontend/PauseMenuTarget.h"

#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "tests/support/FakeInGameTarget.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/saveload/SaveLoadFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/dialogs/TRCTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using UI::PauseMenuTarget;
using UI::SaveSlotKind;

// Drives a PauseMenuTarget the way its movie does, by writing variables through the router, and
// checks the answers in the recording host, the window queue and the fakes. A save moves in steps:
// choosing a slot queues a window, that window's onShown starts the write, and the result window's
// onSelect runs the close callback. The tests call these callbacks by hand, so the state between
// two steps can be checked. The slot kinds and the read count are globals because the slot reader
// is a free function with no fixture to hold them; the fixture resets both before each test.
SaveSlotKind gKinds[UI::kSaveSlots];
// Counts the reader's calls, so a test can show that a step did not read the slots again.
int gReads = 0;

// Answers from gKinds by the port's slot, which has to be below UI::kSaveSlots because the index
// is not checked. A free slot leaves the record null, a valid one gets a record dated 2009, and a
// damaged one gets a record as constructed.
SaveSlotKind ReadPauseSlots(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record)
{
    ++gReads;
    // Dropped first, so a caller that passes the same pointer for several slots does not see the
    // previous slot's record beside a free one.
    record.reset();
    const SaveSlotKind kind = gKinds[port.slot];
    if (kind != SaveSlotKind::kFree)
    {
        record = std::make_unique<OptionsRecon>();
        if (kind == SaveSlotKind::kValid)
            record->loadGameData.year = 2009;
    }
    return kind;
}

// The menu reads a single volume but sets three, so the fake keeps them apart and a test can tell
// which were written.
struct FakePauseGame : PauseMenuTarget::Services
{
    void WorldPaused(bool on) override { paused.push_back(on); }
    int GetVoiceVolume() override { return voice; }
    void SetVolumes(int volume) override { voice = music = effects = volume; }
    bool StoreHouse() override
    {
        // Counted before the answer, so a refused store shows up as an attempt too.
        ++housesStored;
        return houseStored;
    }
    void GetCurrentFamily(BString2& name, int& funds) override
    {
        name = BString2(widetest::Wide("Berg").data());
        funds = 500;
    }
    std::vector<bool> paused;
    int voice = 70;
    int music = 70;
    int effects = 70;
    int housesStored = 0;
    bool houseStored = true;
};

// Every UI text reads as its key.
struct KeyTexts : GameTextServices
{
    // Makes the wide text on the first request and keeps it. The returned pointer stays good while
    // later keys are added, because a std::map does not move its nodes.
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, widetest::Wide(name)).first;
        return found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

// Installs every global service before a menu exists and takes them out after it is gone. Tests
// build the menu themselves through Open, as some change the slots or the arbiter first.
class PauseMenu : public testing::Test
{
protected:
    PauseMenu()
    {
        SetGameTextServices(&keyTexts);
        for (SaveSlotKind& kind : gKinds)
            kind = SaveSlotKind::kFree;
        gReads = 0;
        UI::SetSaveSlotReader(&ReadPauseSlots);
        SetSaveSlotDevice(&device);
        PauseMenuTarget::SetServices(&game);
        StateMachineFlow::ResetFlowRequest();
        _gd.SetInGameTarget(&arbiter);
    }
    ~PauseMenu() override
    {
        // The menu has to go first: its destructor resumes the world through the game services,
        // which are cleared below.
        menu.reset();
        _gd.SetInGameTarget(nullptr);
        // Empties the window queue, whose callbacks lead into the menu just destroyed, so the next
        // test starts with no windows.
        UI::NewTrcTarget::Shutdown();
        StateMachineFlow::ResetFlowRequest();
        PauseMenuTarget::SetServices(nullptr);
        SetSaveSlotDevice(nullptr);
        UI::SetSaveSlotReader(nullptr);
        SetGameTextServices(nullptr);
    }
    void Open(UI::ePauseMenuFlags mode)
    {
        // Destroys the old menu before the new one is built. Assignment alone would construct the
        // second while the first was still alive, and their pauses would overlap.
        menu.reset();
        menu = std::make_unique<PauseMenuTarget>(
            mode, makeFunctor(static_cast<CBFunctor0*>(nullptr), *this, &PauseMenu::OnClose));
        // Written on the movie's behalf, so each test starts from a menu that has had this signal.
        movie.Write("qlm7_pause_ready", "1");
    }
    void OnClose() { ++closed; }
    // The player moves to the save entry and picks a slot.
    void SaveTo(int slot)
    {
        // The order matters: highlight the entry, report it ready, then choose. SaveTo(2) ends by
        // writing "save_2".
        movie.Write("PA1_Highlight", "lvl0_2");
        movie.Write("PA1_2_ready", "1");
        movie.Write("PA1_Choice", ("save_" + std::to_string(slot)).c_str());
    }
    // Gives the live queue, not a copy, so an element's address should be taken after the step
    // that adds windows.
    const std::vector<UI::stTRCQueueElement>& Windows() { return UI::NewTrcTarget::GetSingleton().GetQueue(); }
    // KeyTexts returns keys as texts, so these are the keys of the queued windows. Comparing the
    // whole list also checks their number and order.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const UI::stTRCQueueElement& window : Windows())
            texts.push_back(widetest::Narrow(window.text));
        return texts;
    }
    // Finds the first window with this key, or null. The pointer leads into the queue and is good
    // only until the queue changes.
    const UI::stTRCQueueElement* Window(const char* text)
    {
        for (const UI::stTRCQueueElement& window : Windows())
            if (widetest::Narrow(window.text) == text)
                return &window;
        return nullptr;
    }
    // Searches by substring in everything recorded since the last clear, so a test that reopens
    // the menu has to clear host.calls first.
    bool Called(const std::string& what) const
    {
        const std::vector<std::string> lines = host.Calls();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(what) != std::string::npos; });
    }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    KeyTexts keyTexts;
    FakeInGameTarget arbiter;
    FakePauseGame game;
    saveloadtest::FakeDevice device;
    std::unique_ptr<PauseMenuTarget> menu;
    int closed = 0;
};

TEST_F(PauseMenu, WhenSavingIsForbiddenTheSaveEntryIsDisabledAndControlsSelected)
{
    struct Case
    {
        const char* name;
        bool arbiter;
        bool canSave;
        bool saveEnabled;
    };
    // The last case leaves saving allowed, so the missing arbiter alone must disable the entry.
    for (const Case c : {Case{"allowed", true, true, true}, Case{"forbidden", true, false, false},
                         Case{"no arbiter", false, true, false}})
    {
        SCOPED_TRACE(c.name);
        arbiter.allowActions = c.canSave;
        _gd.SetInGameTarget(c.arbiter ? &arbiter : nullptr);
        // Without this, the disabling call recorded for "forbidden" would still be found in a
        // later case.
        host.calls.clear();
        Open(UI::kPauseMenuFromHUD);
        EXPECT_EQ(menu->IsEntryEnabled(PauseMenuTarget::kSave), c.saveEnabled);
        // Entry 2 is the save entry; when it is disabled the selection falls to entry 1.
        EXPECT_EQ(movie.Read("PA1_lvl0_selected"), c.saveEnabled ? "2" : "1");
        EXPECT_EQ(Called("Engine_setLvl0Enable_Flash _root.PA1 2 2 0"), !c.saveEnabled);
    }
    EXPECT_EQ(arbiter.asked.front(), InGameTarget::eIGT_SaveGame);
}

TEST_F(PauseMenu, OpeningPausesTheWorldAndClosingResumesIt)
{
    Open(UI::kPauseMenuFromHUD);
    EXPECT_EQ(game.paused, std::vector<bool>{true});
    menu.reset();
    // The exact list shows one pause and one resume, with no repeats.
    EXPECT_EQ(game.paused, (std::vector<bool>{true, false}));
}

TEST_F(PauseMenu, FromTheTownMapItOpensOnSaveAndTheCallbackRunsAfterTheResult)
{
    Open(UI::kPauseMenuFromTownMap);
    EXPECT_EQ(menu->GetMenuType(), 1);
    EXPECT_TRUE(Called("Engine_openMenuType_Flash"));
    SaveTo(0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"ngc_info_savingdata_body"}) << "a free slot asks nothing";
    // The write starts once the saving window is up.
    EXPECT_TRUE(device.saves.empty());
    // Nothing in the test shows windows by itself, so the callback that starts the write is called
    // here.
    Windows()[0].params.onShown();
    EXPECT_EQ(device.saves, std::vector<int>{0});
    EXPECT_EQ(game.housesStored, 1);
    // Looked up only after the write, which is what queues the result window.
    const UI::stTRCQueueElement* result = Window("ngc_ok_savesuccess_body");
    ASSERT_NE(result, nullptr);
    // A finished write is not enough to close the menu; the player has to answer the result first.
    EXPECT_EQ(closed, 0);
    result->params.onSelect(0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->IsSaving());
}

TEST_F(PauseMenu, OverTheTownMapWithoutAnArbiterItStillOpensOnSaveAndSaves)
{
    // From the HUD a missing arbiter disables the save entry, while the town map's menu opens on
    // it regardless.
    _gd.SetInGameTarget(nullptr);
    Open(UI::kPauseMenuFromTownMap);
    EXPECT_EQ(menu->GetSelectedEntry(), PauseMenuTarget::kSave);
    movie.Write("PA1_2_ready", "1");
    movie.Write("PA1_Choice", "save_1");
    ASSERT_EQ(Texts(), std::vector<std::string>{"ngc_info_savingdata_body"});
    Windows()[0].params.onShown();
    EXPECT_EQ(device.saves, std::vector<int>{1});
}

TEST_F(PauseMenu, TheRequirementMachinesSavingStateBringsTheMenusOwnSavingWindow)
{
    Open(UI::kPauseMenuFromHUD);
    movie.Write("PA1_Highlight", "lvl0_2");
    movie.Write("PA1_2_ready", "1");
    // As the saving state does: the requirement windows' saving notice.
    TRCTarget requirements;
    // No slot is chosen in this test. With all slots free the menu has the first one selected, so
    // the write below goes to slot 0.
    requirements.SpawnPauseMenuSavingDialog();
    ASSERT_EQ(Texts(), std::vector<std::string>{"ngc_info_savingdata_body"});
    EXPECT_TRUE(UI::IsTryingToSave());
    Windows()[0].params.onShown();
    EXPECT_EQ(device.saves, std::vector<int>{0});
    // The flag covers the time from the request to the end of the write, and has to drop once the
    // write is done.
    EXPECT_FALSE(UI::IsTryingToSave());
}

TEST_F(PauseMenu, AUsedOrCorruptedSlotAsksWithNoHighlighted)
{
    for (const SaveSlotKind kind : {SaveSlotKind::kValid, SaveSlotKind::kDamaged})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        // Clears the question left by the previous round; otherwise the second round would find
        // two windows where it expects one.
        UI::NewTrcTarget::Shutdown();
        gKinds[1] = kind;
        Open(UI::kPauseMenuFromHUD);
        movie.Write("PA1_Highlight", "lvl0_2");
        movie.Write("PA1_2_ready", "1");
        // Only slot 1 is taken, so the selection lands on slot 0.
        EXPECT_EQ(movie.Read("PA1_save_selected"), "0") << "the first free slot";
        std::optional<std::u16string> label = movie.Fetch("getloc:PA1_saveLabel_1");
        ASSERT_TRUE(label);
        if (kind == SaveSlotKind::kDamaged)
        {
            EXPECT_EQ(*label, u"corrupted");
        }
        movie.Write("PA1_Choice", "save_1");
        ASSERT_EQ(Texts(), std::vector<std::string>{"ngc_yesno_overwrite_body"});
        // Button 1 is "no", so a hasty confirmation does not overwrite a game.
        EXPECT_EQ(Windows()[0].params.selectedButton, 1);
        // "no" gives the menu back and saves nothing.
        Windows()[0].params.onSelect(1);
        EXPECT_FALSE(menu->IsSaving());
        EXPECT_TRUE(device.saves.empty());
    }
}

TEST_F(PauseMenu, ASecondSaveRequestWhileOneRunsIsIgnored)
{
    Open(UI::kPauseMenuFromHUD);
    SaveTo(0);
    // Slot 2 is free as well, so only the save already running can hold this request back.
    movie.Write("PA1_Choice", "save_2");
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(menu->GetPort().slot, 0);
    Windows()[0].params.onShown();
    EXPECT_EQ(device.saves, std::vector<int>{0});
}

TEST_F(PauseMenu, AFailedWriteShowsTheFailureOnlyAndKeepsTheSlotList)
{
    Open(UI::kPauseMenuFromTownMap);
    device.saveAnswer = -8;
    SaveTo(2);
    // Taken after the slot is chosen, since opening the menu may read the slots too; the later
    // comparison then covers the result step alone.
    const int reads = gReads;
    Windows()[0].params.onShown();
    EXPECT_EQ(Window("ngc_ok_savesuccess_body"), nullptr);
    const UI::stTRCQueueElement* failure = Window("save_failed");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->params.windowMode, static_cast<unsigned int>(UI::kTRCModeStorage));
    EXPECT_EQ(gReads, reads) << "the slots are not read again";
    EXPECT_FALSE(Called("Engine_refreshSaveMenuProperties_Flash"));
    failure->params.onSelect(0);
    // A failure closes the menu in the same way as a success, once its window is answered.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->IsSaving());
}

TEST_F(PauseMenu, AHouseThatCannotBeWrittenIsNotSavedAndShowsTheFailure)
{
    Open(UI::kPauseMenuFromTownMap);
    // The house is stored before the device is written, so a refusal here must stop the save
    // before it reaches the slot.
    game.houseStored = false;
    SaveTo(2);
    Windows()[0].params.onShown();
    EXPECT_TRUE(device.saves.empty()) << "the slot keeps its game";
    EXPECT_EQ(Window("ngc_ok_savesuccess_body"), nullptr);
    EXPECT_NE(Window("save_failed"), nullptr);
}

TEST_F(PauseMenu, TheVolumeSliderIsClampedIntoAllThreeVolumes)
{
    Open(UI::kPauseMenuFromHUD);
    struct Case
    {
        const char* value;
        int stored;
    };
    // From the initial 70 the stored values go 100, 0, 40. Each differs from the one before, so a
    // write that was lost would show.
    for (const Case c : {Case{"150", 100}, Case{"-5", 0}, Case{"40", 40}})
    {
        movie.Write("PA1_audio_value_0", c.value);
        EXPECT_EQ(game.voice, c.stored) << c.value;
        EXPECT_EQ(game.music, c.stored) << c.value;
        EXPECT_EQ(game.effects, c.stored) << c.value;
        // The movie reads back the clamped value, so after "150" the slider shows 100.
        EXPECT_EQ(movie.Read("PA1_audio_value_0"), std::to_string(c.stored));
    }
}

TEST_F(PauseMenu, QuitRequestsTheMainMenuAndSuspendsTheScreenBeforeItUnloads)
{
    Open(UI::kPauseMenuFromHUD);
    movie.Write("PA1_Highlight", "lvl0_0");
    movie.Write("PA1_Choice", "quit");
    ASSERT_EQ(Texts(), std::vector<std::string>{"PA1_Quit_Continue"});
    EXPECT_EQ(Windows()[0].params.selectedButton, 1);
    // Button 0 is "yes". It only files the request and marks the menu for exit; the test destroys
    // the menu itself.
    Windows()[0].params.onSelect(0);
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), PauseMenuTarget::kFlowRequestMainMenu);
    EXPECT_TRUE(menu->ToExit());
    // Leaves only the calls made by the destructor, whose order is checked below.
    host.calls.clear();
    menu.reset();
    const std::vector<std::string> lines = host.Calls();
    const auto suspend = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.find("SuspendScreen") != std::string::npos; });
    const auto remove = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.find("RemoveScreen") != std::string::npos; });
    // Both calls must be present before their positions are compared, as a missing one would give
    // the end iterator.
    ASSERT_NE(suspend, lines.end());
    ASSERT_NE(remove, lines.end());
    EXPECT_LT(suspend, remove);
}

TEST_F(PauseMenu, TheQuitEntryNamesTheHouseholdPlayedInEverySlotAndTheSaveEntryTheSaves)
{
    gKinds[1] = SaveSlotKind::kValid;
    Open(UI::kPauseMenuFromHUD);
    movie.Write("PA1_Highlight", "lvl0_2");
    movie.Write("PA1_2_ready", "1");
    // With the save entry highlighted the name comes from the slot, and slot 0 holds no game.
    EXPECT_EQ(movie.Fetch("getloc:PA1_familyName_0"), std::u16string()) << "a free slot";
    movie.Write("PA1_Highlight", "lvl0_0");
    // With the quit entry highlighted the same variables give the current family from the game
    // services, even for the free slot 0.
    for (const char* slot : {"getloc:PA1_familyName_0", "getloc:PA1_familyName_1"})
        EXPECT_EQ(movie.Fetch(slot), std::u16string(u"Berg")) << slot;
}

TEST_F(PauseMenu, ChoicesPastTheirRangesAreIgnored)
{
    Open(UI::kPauseMenuFromHUD);
    movie.Write("PA1_Highlight", "lvl0_9");
    // There is no entry 9, so the selection stays on save, where the menu opened.
    EXPECT_EQ(menu->GetSelectedEntry(), PauseMenuTarget::kSave);
    movie.Write("PA1_Highlight", "lvl0_3");
    movie.Write("PA1_Choice", "camera_2");
    EXPECT_EQ(menu->GetCameraChoice(), 0);
    // The accepted choice shows that camera_2 was refused for its range and not because the entry
    // takes no choices.
    movie.Write("PA1_Choice", "camera_1");
    EXPECT_EQ(menu->GetCameraChoice(), 1);
    movie.Write("PA1_Highlight", "lvl0_5");
    movie.Write("PA1_Choice", "lifespan_3");
    const int before = menu->GetLifespanChoice();
    EXPECT_EQ(menu->GetLifespanChoice(), before);
    EXPECT_FALSE(movie.Read("PA1_save_isEnable_3")) << "no such slot";
}

} // namespace
