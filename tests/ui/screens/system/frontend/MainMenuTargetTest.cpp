// The main menu against the recording host on synthesized save records:
// which save it selects, what new game and load game do with the saves
// there are, the credits' blocks, the save dates, the development list and
// the unlock sequence.
#include "ui/screens/system/frontend/MainMenuTarget.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/GameTextServices.h"
#include "game/flow/StateMachineFlow.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "tests/support/NandFolder.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using UI::MainMenuTarget;
using UI::SaveSlotKind;

// A save as the storage would summarise it: its kind and its date.
struct Slot
{
    SaveSlotKind kind = SaveSlotKind::kFree;
    int year = 0;
    int dayOfYear = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// The slots ReadSynthesized answers from, indexed by port.slot. The fixture's constructor frees
// them, so a test sets just the ones it needs.
Slot gSlots[UI::kSaveSlots];

// A free slot gives no record. A damaged one gives a record without a date, and a valid one gets
// its date from the slot.
SaveSlotKind ReadSynthesized(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record)
{
    const Slot& slot = gSlots[port.slot];
    record.reset();
    if (slot.kind == SaveSlotKind::kFree)
        return slot.kind;
    record = std::make_unique<OptionsRecon>();
    if (slot.kind == SaveSlotKind::kValid)
    {
        LoadGameData& data = record->loadGameData;
        data.year = static_cast<std::uint16_t>(slot.year);
        data.dayOfYear = static_cast<std::uint16_t>(slot.dayOfYear);
        // Day and month are the same for all valid saves, so which one counts as the most recent
        // rests on year, day of year and time.
        data.dayOfMonth = 1;
        data.month = 1;
        data.hour = static_cast<std::uint8_t>(slot.hour);
        data.minute = static_cast<std::uint8_t>(slot.minute);
        data.second = static_cast<std::uint8_t>(slot.second);
    }
    return slot.kind;
}

Slot Valid(int year, int dayOfYear = 1, int hour = 0, int minute = 0, int second = 0)
{
    return Slot{SaveSlotKind::kValid, year, dayOfYear, hour, minute, second};
}

// The credits' texts: a table of keys the test fills.
std::map<std::string, std::vector<unsigned short>> gTexts;
// The pointer goes into gTexts and holds only until that entry is changed or the table is cleared.
// An unknown key answers null, which is how the credits builder learns that a text does not exist.
const unsigned short* LookUpCredit(const char* key)
{
    const auto found = gTexts.find(key);
    return found == gTexts.end() ? nullptr : found->second.data();
}

// Scripted services for the menu. The tests set banner, shortage, failingSlot and pending
// beforehand and read made and stings afterwards; made keeps the order of the writes.
struct FakeGame : MainMenuTarget::Services
{
    void PlaySting(const char* name) override { stings.emplace_back(name); }
    void ReadKeys(UI::KeySequenceManager& keys) override
    {
        // Hands over one key per call, so a queue of six needs six reads. With nothing pending the
        // sequence is not touched at all.
        if (!pending.empty())
        {
            keys.Update(true, pending.front());
            pending.erase(pending.begin());
        }
    }
    const unsigned short* LookUp(const char* key) override { return LookUpCredit(key); }
    bool HasBannerFile() override { return banner; }
    bool IsBannerValid() override { return true; }
    int CreateBanner() override
    {
        made.push_back("banner");
        // The banner exists from now on, so a test that wants another first start has to clear the
        // flag again.
        banner = true;
        return 1;
    }
    int HasSpaceForSave(bool& ok, unsigned& reasons) override
    {
        ok = reasons == 0;
        reasons = shortage;
        ok = shortage == 0;
        return 1;
    }
    int CreateSaveFile(int slot) override
    {
        made.push_back("slot " + std::to_string(slot));
        // A negative result marks the failure. The default failingSlot of -1 matches no slot, so
        // all of them succeed.
        return slot == failingSlot ? -8 : 1;
    }
    int SaveOptions() override
    {
        made.push_back("options");
        return 1;
    }
    // Goes on to the saving window at once, without any memory being reserved.
    void ReserveMemory(MainMenuTarget& menu) override { menu.SpawnSavingGameDialog(); }

    bool banner = true;
    unsigned shortage = 0;
    int failingSlot = -1;
    std::vector<std::string> made;
    std::vector<std::string> stings;
    std::vector<std::uint32_t> pending;
};

// Every UI text reads as its key unless the test gives it one.
struct MenuKeyTexts : GameTextServices
{
    // Adds a missing key with itself as the text. Map nodes do not move when others are added, so
    // pointers handed out earlier stay good.
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, widetest::Wide(name)).first;
        return found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

class MainMenu : public testing::Test
{
protected:
    // Services, reader, flow request and _gd are shared by the process, so they are set to a known
    // state before any menu is made.
    MainMenu()
    {
        SetGameTextServices(&keyTexts);
        for (Slot& slot : gSlots)
            slot = Slot();
        gTexts.clear();
        UI::SetSaveSlotReader(&ReadSynthesized);
        MainMenuTarget::SetServices(&game);
        StateMachineFlow::ResetFlowRequest();
        _gd.newGame = false;
        _gd.SetStorageShortage(0);
    }
    ~MainMenu() override
    {
        // The menu has to go while its services, reader and texts are still installed; they are
        // cleared below because they point at members of this fixture or at this file's reader.
        menu.reset();
        UI::NewTrcTarget::Shutdown();
        StateMachineFlow::ResetFlowRequest();
        MainMenuTarget::SetServices(nullptr);
        UI::SetSaveSlotReader(nullptr);
        _quickdataman.SetCurrentLanguage(0);
        _gd.SetStorageShortage(0);
        SetGameTextServices(nullptr);
    }
    void Open()
    {
        // The old menu's names go before the new one's come.
        menu.reset();
        menu = std::make_unique<MainMenuTarget>();
        // Plays the movie's part: the menu is told that its sub-screen is ready, with no movie
        // running.
        movie.Write("qlm7_animated_main_menu_ready", "1");
    }
    int Posted() const { return static_cast<int>(StateMachineFlow::GetFlowRequest()); }
    // The live queue, not a copy. An answered window stays in it as long as no update runs, which
    // is why the tests count on to a second window.
    const std::vector<UI::stTRCQueueElement>& Windows() { return UI::NewTrcTarget::GetSingleton().GetQueue(); }
    void Choose(const char* entry)
    {
        // Highlight first, then choice, as the player would move to an entry before pressing it.
        movie.Write("AMM_Highlight", entry);
        movie.Write("AMM_Choice", entry);
    }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    MenuKeyTexts keyTexts;
    FakeGame game;
    std::unique_ptr<MainMenuTarget> menu;
};

TEST_F(MainMenu, NewGameAsksOnlyWhenAllThreeSlotsHoldSavesAndASecondPressIsIgnored)
{
    struct Case
    {
        const char* name;
        bool full;
    };
    for (const Case c : {Case{"a free slot", false}, Case{"three saves", true}})
    {
        SCOPED_TRACE(c.name);
        gSlots[0] = Valid(2001);
        gSlots[1] = Valid(2002);
        // The third slot alone decides between the two cases.
        gSlots[2] = c.full ? Valid(2003) : Slot();
        StateMachineFlow::ResetFlowRequest();
        UI::NewTrcTarget::Shutdown();
        Open();
        Choose("mainMenu_0");
        // The second press comes with no update between, so the menu itself has to remember that
        // the first is still being dealt with.
        Choose("mainMenu_0");
        if (!c.full)
        {
            EXPECT_EQ(Posted(), MainMenuTarget::kRequestNewGame);
            EXPECT_TRUE(_gd.newGame);
            EXPECT_TRUE(Windows().empty());
            continue;
        }
        // While the question is open nothing may be posted yet.
        EXPECT_EQ(Posted(), 0);
        ASSERT_EQ(Windows().size(), 1u) << "the second press asks nothing more";
        EXPECT_EQ(widetest::Narrow(Windows()[0].text), "ngc_newgame_body");
        // "no" lets the player choose again; "yes" starts.
        Windows()[0].params.onSelect(1);
        EXPECT_FALSE(menu->IsNewGameStarted());
        EXPECT_EQ(Posted(), 0);
        Choose("mainMenu_0");
        // The first question is still in the queue, so the new one is at index 1.
        ASSERT_EQ(Windows().size(), 2u);
        Windows()[1].params.onSelect(0);
        EXPECT_EQ(Posted(), MainMenuTarget::kRequestNewGame);
    }
}

TEST_F(MainMenu, WithNoSaveLoadGameIsDisabledAndDoesNothing)
{
    Open();
    EXPECT_EQ(movie.Read("AMM_grid1Enable_1"), "0");
    EXPECT_EQ(movie.Read("AMM_grid1Enable_0"), "1");
    host.calls.clear();
    // The choice is sent although the entry is disabled, so the menu must refuse it by itself and
    // not rely on the movie to hold it back.
    Choose("mainMenu_1");
    EXPECT_FALSE(menu->IsInLoadList());
    for (const std::string& call : host.Calls("call"))
        EXPECT_EQ(call.find("Engine_playMenuTransition_Flash"), std::string::npos) << call;
    EXPECT_EQ(Posted(), 0);
}

TEST_F(MainMenu, TheMostRecentSaveIsSelected)
{
    struct Case
    {
        const char* name;
        Slot slots[3];
        int selected;
    };
    // Each case decides on one step of the comparison. In the second, day 11 at 0 hours beats day
    // 10 at 23 hours, so comparing the hour before the day would wrongly give slot 0. A damaged
    // save counts only when there is no valid one, and even a save from year 1 beats it.
    const Case cases[] = {
        {"the later year", {Valid(2005, 300), Valid(2006, 1), Slot()}, 1},
        {"same year, later day", {Valid(2005, 10, 23), Valid(2005, 11, 0), Slot()}, 1},
        {"same day, later second", {Slot(), Valid(2005, 10, 5, 6, 8), Valid(2005, 10, 5, 6, 7)}, 1},
        {"a tie keeps the lower slot", {Slot(), Valid(2005, 10, 5), Valid(2005, 10, 5)}, 1},
        {"a damaged save only", {Slot(), Slot(), Slot{SaveSlotKind::kDamaged}}, 2},
        {"a valid save beats a damaged one", {Slot{SaveSlotKind::kDamaged}, Slot(), Valid(1)}, 2},
        {"nothing", {Slot(), Slot(), Slot()}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three slots are overwritten, so nothing is left from the case before.
        for (int i = 0; i < 3; ++i)
            gSlots[i] = c.slots[i];
        Open();
        EXPECT_EQ(menu->GetSelectedSave(), c.selected);
    }
}

TEST_F(MainMenu, LoadGameEntersTheListOnTheSelectedSaveAndBackLeavesIt)
{
    gSlots[2] = Valid(2007);
    Open();
    Choose("mainMenu_1");
    ASSERT_TRUE(menu->IsInLoadList());
    EXPECT_EQ(movie.Read("AMM_mainMenu_selected"), "2");
    // In the list the enable names speak of the slots: slot 0 is free and slot 2 holds the save.
    // On the top level the same AMM_grid1Enable_0 stood for new game.
    EXPECT_EQ(movie.Read("AMM_grid1Enable_0"), "0");
    EXPECT_EQ(movie.Read("AMM_grid1Enable_2"), "1");
    movie.Write("AMM_Back", "mainMenu_1");
    EXPECT_FALSE(menu->IsInLoadList());
    // Back returns to the load entry from which the list was entered, not to the first entry.
    EXPECT_EQ(menu->GetCurrentEntry(), MainMenuTarget::kLoadGame);
}

// Lines of names under one heading, as the text tables hold them.
void Credits(int names, int nameLength = 4)
{
    // Starts from an empty table; names left from a longer list would otherwise be read on.
    gTexts.clear();
    gTexts["credits:header01"] = widetest::Wide("Team");
    for (int n = 1; n <= names; ++n)
    {
        char key[64];
        // Two digits are a minimum, so the keys run name01 to name99 and then name100, which the
        // test with 119 names reaches.
        std::snprintf(key, sizeof key, "credits:header01subheader00name%02d", n);
        gTexts[key] = widetest::Wide(std::string(static_cast<std::size_t>(nameLength), 'a').c_str());
    }
}

// One more than the line breaks, so a block without a break counts as one line. The closing zero
// is not counted.
int Lines(const UI::CreditsBlock& block)
{
    int lines = 1;
    for (unsigned short c : block)
        lines += c == '\n';
    return lines;
}

TEST_F(MainMenu, CreditsFillBlocksOfFiftyLines)
{
    Credits(119); // and the heading: 120 lines
    const std::vector<UI::CreditsBlock> blocks = UI::BuildCreditsBlocks(&LookUpCredit);
    // 120 lines make two full blocks of 50 and a last one of 20.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(Lines(blocks[0]), 50);
    EXPECT_EQ(Lines(blocks[1]), 50);
    EXPECT_EQ(Lines(blocks[2]), 20);
    gTexts.clear();
    EXPECT_TRUE(UI::BuildCreditsBlocks(&LookUpCredit).empty()) << "no heading, no credits";
}

TEST_F(MainMenu, ALongCreditsLineStartsTheNextBlockAndOneLongerThanABlockIsCut)
{
    // Ten names of 1000 units: four fit beside the heading, four in the
    // next block, two in the last.
    Credits(10, 1000);
    std::vector<UI::CreditsBlock> blocks = UI::BuildCreditsBlocks(&LookUpCredit);
    ASSERT_EQ(blocks.size(), 3u);
    for (const UI::CreditsBlock& block : blocks)
    {
        EXPECT_LE(block.size(), static_cast<std::size_t>(UI::kCreditsBlockUnits));
        // The closing zero is part of the block's size, so the limit checked above includes it.
        EXPECT_EQ(block.back(), 0);
    }
    // The heading and ten names make 11 lines, shared out as 5, 4 and 2; a name that no longer
    // fits moves whole to the next block.
    EXPECT_EQ(Lines(blocks[0]), 5);
    EXPECT_EQ(Lines(blocks[1]), 4);
    EXPECT_EQ(Lines(blocks[2]), 2);
    Credits(1, 9000);
    blocks = UI::BuildCreditsBlocks(&LookUpCredit);
    ASSERT_EQ(blocks.size(), 2u);
    // The name of 9000 units does not fit beside the heading, so it opens the second block and is
    // cut there to exactly the limit.
    EXPECT_EQ(blocks[1].size(), static_cast<std::size_t>(UI::kCreditsBlockUnits));
}

TEST_F(MainMenu, TheMenuNamesOneTextPerCreditsBlock)
{
    Credits(119);
    Open();
    EXPECT_EQ(movie.Read("AMM_creditsNumBlocks"), "3");
    // The texts are numbered from 0, so 2 is the last of three.
    const std::optional<std::u16string> last = movie.Fetch("getloc:AMM_credits_2");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->substr(0, 4), u"aaaa");
}

TEST_F(MainMenu, ASaveOfTheFirstReadsFirstInFrench)
{
    LoadGameData data;
    data.dayOfMonth = 1;
    data.month = 3;
    data.year = 2008;
    data.hour = 14;
    struct Case
    {
        int language;
        int day;
        const char* start;
    };
    // In language 2 the first of the month gets "er" and the second does not. Language 3 puts a
    // full stop after the day, and language 5 puts "de" after it.
    for (const Case c : {Case{2, 1, "1er "}, Case{2, 2, "2 "}, Case{3, 2, "2. "}, Case{5, 2, "2 de "}})
    {
        _quickdataman.SetCurrentLanguage(c.language);
        data.dayOfMonth = static_cast<std::uint8_t>(c.day);
        BString2 text;
        UI::GetLocalizedSaveDateTime(data, text);
        const std::string narrow = widetest::Narrow(text.c_str());
        EXPECT_EQ(narrow.rfind(c.start, 0), 0u) << narrow;
        EXPECT_NE(narrow.find("2008\n"), std::string::npos) << narrow;
    }
    _quickdataman.SetCurrentLanguage(0);
    BString2 text;
    UI::GetLocalizedSaveDateTime(data, text);
    // The last case above left the day at 2, hence " 2, 2008". In language 0 the day follows the
    // month and the year ends the line.
    EXPECT_NE(widetest::Narrow(text.c_str()).find(" 2, 2008\n"), std::string::npos);
}

// The console calendar counts its months from 0: a save made in January
// reads "January", one made in December "December".
TEST_F(MainMenu, ASavesMonthIsNamedFromTheCalendarsCount)
{
    struct Months : ObjectShellServices
    {
        BString2 GetNewUIString(const char* key, bool ui) override
        {
            const std::string k = key;
            // Answers a month key with the part after its six-letter prefix, so "month_January"
            // reads "January" and the output shows which key was asked for. Other keys go to the
            // base.
            if (k.rfind("month_", 0) == 0)
                return WidenText(k.substr(6).c_str());
            return ObjectShellServices::GetNewUIString(key, ui);
        }
    } months;
    SetObjectShellServices(&months);
    LoadGameData data;
    data.dayOfMonth = 30;
    data.year = 2026;
    for (const auto& [month, name] : {std::pair{0, "January"}, std::pair{11, "December"}})
    {
        data.month = static_cast<std::uint8_t>(month);
        BString2 text;
        UI::GetLocalizedSaveDateTime(data, text);
        // Position 0 ties the match to the start of the text, so the month's name must come first.
        EXPECT_EQ(widetest::Narrow(text.c_str()).rfind(std::string(name) + " 30, 2026\n", 0), 0u)
            << widetest::Narrow(text.c_str());
    }
    // The services are a local of this test and must be taken out before it ends.
    SetObjectShellServices(nullptr);
}

TEST_F(MainMenu, AWrongButtonMidSequenceRestartsTheMatch)
{
    // A sequence of its own, fed directly; no menu is opened here.
    UI::KeySequenceManager keys;
    for (std::uint32_t mask : MainMenuTarget::kUnlockSequence)
        keys.AddKey(mask);
    keys.Update(true, MainMenuTarget::kUnlockSequence[0]);
    keys.Update(true, MainMenuTarget::kUnlockSequence[1]);
    EXPECT_EQ(keys.GetMatched(), 2);
    keys.Update(false, 0);
    EXPECT_EQ(keys.GetMatched(), 2) << "a frame without a new press changes nothing";
    // Not the mask expected third. The match falls from 2 back to 0, and the whole sequence
    // entered afterwards must still complete.
    keys.Update(true, 0x0040);
    EXPECT_EQ(keys.GetMatched(), 0);
    for (std::uint32_t mask : MainMenuTarget::kUnlockSequence)
        keys.Update(true, mask);
    EXPECT_TRUE(keys.Completed());
}

TEST_F(MainMenu, TheSequenceUnlocksOnceAndIsNotReadWhileTheCreditsShow)
{
    UnlockManager& unlocks = *UnlockManager::GetInstance();
    // Registering also locks the feature, so the test does not depend on what ran before it.
    unlocks.RegisterFeature(MainMenuTarget::kUnlockFeature);
    Credits(3);
    Open();
    movie.Write("AMM_Credits", "1");
    game.pending.assign(std::begin(MainMenuTarget::kUnlockSequence), std::end(MainMenuTarget::kUnlockSequence));
    for (int i = 0; i < 10; ++i)
        menu->Update();
    // Ten updates with the credits up have read none of the six keys.
    EXPECT_EQ(game.pending.size(), 6u);
    movie.Write("AMM_Credits", "0");
    // Six of the ten updates read a key and the other four find none; the single sting below shows
    // that they do not unlock a second time.
    for (int i = 0; i < 10; ++i)
        menu->Update();
    EXPECT_TRUE(unlocks.IsFeatureUnlocked(MainMenuTarget::kUnlockFeature));
    EXPECT_EQ(game.stings, std::vector<std::string>{"mu_sting_karma_power"});
    // Locked again for whatever runs next.
    unlocks.RegisterFeature(MainMenuTarget::kUnlockFeature);
}

TEST_F(MainMenu, ANeighbourhoodIndexOutsideTheTableChangesNothing)
{
    Open();
    // The table's last index is 15, so 16 is the first one past it. The refused values come before
    // the good one because they are checked against the untouched zeros.
    for (const char* bad : {"-1", "16", "1000000"})
    {
        movie.Write("MMU_NGH_INDEX", bad);
        EXPECT_EQ(menu->GetDevListMode(), 0) << bad;
        EXPECT_EQ(menu->GetChosenNeighborhood(), 0) << bad;
    }
    // An accepted index changes both the list mode and the chosen neighbourhood.
    movie.Write("MMU_NGH_INDEX", "15");
    EXPECT_EQ(menu->GetDevListMode(), 2);
    EXPECT_EQ(menu->GetChosenNeighborhood(), 15);
    EXPECT_STREQ(UI::NghFileNames[15], "Island03.ngh");
}

TEST_F(MainMenu, AtTheFirstStartTheThreeSaveFilesAreMadeWhileTheSavingWindowShows)
{
    struct Case
    {
        const char* name;
        int failingSlot;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"all made", -1, {"slot 0", "slot 1", "slot 2", "options", "banner"}},
        // A slot that fails stops the rest: no options, no banner.
        {"slot 1 fails", 1, {"slot 0", "slot 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UI::NewTrcTarget::Shutdown();
        // Needed in each case, since the first one ends by making the banner and the menu would no
        // longer see a first start.
        game.banner = false;
        game.made.clear();
        game.failingSlot = c.failingSlot;
        Open();
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(widetest::Narrow(Windows()[0].text), "ngc_info_savingdata_body");
        EXPECT_TRUE(game.made.empty()) << "nothing is written before the window shows";
        EXPECT_TRUE(UI::IsTryingToSave());
        // The writing hangs on this callback: nothing is made until the window reports that it
        // shows. The saving state lasts from the opening to the end of the writes and is also
        // cleared when a slot fails.
        Windows()[0].params.onShown();
        EXPECT_EQ(game.made, c.made);
        EXPECT_FALSE(UI::IsTryingToSave());
    }
}

TEST_F(MainMenu, WithoutRoomAtTheFirstStartTheShortageIsKeptAndTold)
{
    // Rounds up to whole blocks of 131072 bytes: 131072 bytes give 1 block, 131073 give 2.
    const std::string blocks = std::to_string((TavsMemCardWrap::GetSpaceRequiredForSave() + 131071) / 131072);
    // The placeholder stands twice to show that both places are filled in.
    keyTexts.texts["not_enough_space"] = widetest::Wide("$SIZE blocks are needed ($SIZE)");
    struct Case
    {
        unsigned reasons;
        std::string text;
    };
    // The second text has no entry in the table, so it reads as its key.
    for (const Case& c : {Case{TavsMemCardWrap::kReasonSpace, blocks + " blocks are needed (" + blocks + ")"},
                          Case{TavsMemCardWrap::kReasonFiles, "not_enough_files"}})
    {
        SCOPED_TRACE(c.text);
        UI::NewTrcTarget::Shutdown();
        _gd.SetStorageShortage(0);
        game.made.clear();
        game.banner = false;
        game.shortage = c.reasons;
        // A valid save is there on purpose: the count of 0 below then comes from the shortage and
        // not from empty slots.
        gSlots[0] = Valid(2001);
        Open();
        EXPECT_EQ(_gd.GetStorageShortage(), c.reasons);
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(widetest::Narrow(Windows()[0].text), c.text);
        EXPECT_EQ(Windows()[0].params.selectedButton, 0);
        EXPECT_TRUE(game.made.empty());
        menu->CheckSaveGames(true);
        EXPECT_EQ(menu->GetValidSaves(), 0) << "no save is listed while the storage is short";
    }
}

// The first start makes the three save files; a flash that holds a save but
// no banner comes there too, and the save must survive it: a slot's file
// already there is kept as it is, a missing one is made.
TEST(MainMenuStorage, TheFirstStartsFilesKeepASaveAlreadyThere)
{
    NandFolder nand;
    const std::string save = "a saved game";
    NandFolder::WriteHost(nand.Home() / "SaveGame-0", save);
    // The menu's own services, not the fake ones, so real files are written into the test's
    // folder.
    MainMenuTarget::Services storage;
    // Keeping a file and making one both answer 1, so the contents have to be read back to tell
    // them apart.
    EXPECT_EQ(storage.CreateSaveFile(0), 1);
    EXPECT_EQ(storage.CreateSaveFile(1), 1);
    EXPECT_EQ(NandFolder::ReadHost(nand.Home() / "SaveGame-0"), save);
    // The new file must be longer than the 12 characters of the text above, so an empty file would
    // not pass.
    EXPECT_GT(NandFolder::ReadHost(nand.Home() / "SaveGame-1").size(), save.size()) << "the free slot's file is made";
}

} // namespace
