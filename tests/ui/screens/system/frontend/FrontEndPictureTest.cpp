// The main menu and the pause menu on the demo disc's shell: each opens its
// sub-screen, which reports ready and shows the entries, the highlight the
// menu answers and, for the pause menu, the three slots as the menu reads
// them.
#include "ui/screens/system/frontend/MainMenuTarget.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"
#include "ui/screens/system/frontend/QZLTarget.h"

#include "engine/formats/data/ERBinary.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/text/Localization.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using UI::SaveSlotKind;

// The kind each slot reports, indexed by port.slot. It is global because the reader is installed
// as a plain function, which cannot reach the fixture; SetUp frees all the slots before each test.
SaveSlotKind gShownKinds[UI::kSaveSlots];

// Answers for the save storage. A free slot leaves the record null, a damaged one gets a record
// with nothing filled in, and a valid one also gets a date, a household and funds.
SaveSlotKind ReadShownSlots(const MemoryDevicePort_t& port, std::unique_ptr<OptionsRecon>& record)
{
    record.reset();
    const SaveSlotKind kind = gShownKinds[port.slot];
    if (kind == SaveSlotKind::kFree)
        return kind;
    record = std::make_unique<OptionsRecon>();
    if (kind == SaveSlotKind::kValid)
    {
        LoadGameData& data = record->loadGameData;
        data.year = 2009;
        // The console calendar counts months from 0: March.
        data.month = 2;
        data.dayOfMonth = 14;
        data.hour = 9;
        data.minute = 30;
        // Counted from 1: 31 days of January and 28 of February make 59, and the 14th of March is
        // day 73. It has to agree with the month and day above.
        data.dayOfYear = 73;
        data.householdName = BString2(widetest::Wide("Lindqvist").data());
        data.funds = 12500;
    }
    return kind;
}

// Reports a banner that exists and is valid, so the main menu finds no first start and makes no
// save files. The null text for any credits key leaves the credits empty.
struct ShownStorage : UI::MainMenuTarget::Services
{
    bool HasBannerFile() override { return true; }
    bool IsBannerValid() override { return true; }
    const unsigned short* LookUp(const char*) override { return nullptr; }
};

// Swallows the pause and volume calls and reports fixed results, so the pause menu runs without a
// game behind it.
struct QuietWorld : UI::PauseMenuTarget::Services
{
    void WorldPaused(bool) override {}
    void SetVolumes(int) override {}
    int GetVoiceVolume() override { return 100; }
    bool StoreHouse() override { return true; }
};

// The month's name and the clock's format the save dates are written with.
struct DateTexts : ObjectShellServices
{
    BString2 GetNewUIString(const char* key, bool) override
    {
        const std::string name = key;
        // A key outside this short list comes back as its own text.
        const char* text = name == "month_March"      ? "March"
                           : name == "time format"    ? "<hours24><:><min>"
                           : name == "time seperator" ? ":"
                                                      : key;
        return BString2(widetest::Wide(text).data());
    }
};

class FrontEndPicture : public systemscreens::ShellScene
{
protected:
    // The slot reader and the services are in place before the base builds the scene. The base can
    // skip or fail the test, but that only returns from its own SetUp, so the state is checked
    // here before the language strings are loaded.
    void SetUp() override
    {
        for (SaveSlotKind& kind : gShownKinds)
            kind = SaveSlotKind::kFree;
        UI::SetSaveSlotReader(&ReadShownSlots);
        UI::MainMenuTarget::SetServices(&storage);
        UI::PauseMenuTarget::SetServices(&world);
        SetObjectShellServices(&dates);
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The movies' own labels are the disc's English texts.
        Start(_binaryman, "binaries");
        ASSERT_TRUE(localization::LoadLanguageStrings(0)) << localization::GetLoadReason();
        // The game's own texts as the scene answers them.
        texts.Set("AMM_newGame", "New Game");
    }
    // The menus go first, while the strings, the scene and the services they were opened with
    // still stand. The service pointers are cleared afterwards because they point at members of
    // this fixture, which is about to be destroyed.
    void TearDown() override
    {
        mainMenu.reset();
        pauseMenu.reset();
        localization::UnloadLanguageStrings();
        ShellScene::TearDown();
        UI::PauseMenuTarget::SetServices(nullptr);
        UI::MainMenuTarget::SetServices(nullptr);
        UI::SetSaveSlotReader(nullptr);
        SetObjectShellServices(nullptr);
    }
    // Looks for a told line that begins with "load", the movie's name and a colon. Searching
    // backwards from position 0 can match only at the start of the line, and the colon keeps a
    // longer movie name from matching.
    bool Loaded(const char* movie)
    {
        const std::string start = std::string("load ") + movie + ":";
        return std::any_of(systemscreens::Told().begin(), systemscreens::Told().end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    DateTexts dates;
    ShownStorage storage;
    QuietWorld world;
    std::unique_ptr<UI::MainMenuTarget> mainMenu;
    std::unique_ptr<UI::PauseMenuTarget> pauseMenu;
};

TEST_F(FrontEndPicture, TheMainMenuShowsItsThreeEntriesWithNewGameHighlighted)
{
    gShownKinds[1] = SaveSlotKind::kValid;
    mainMenu = std::make_unique<UI::MainMenuTarget>();
    // Runs until the sub-screen reports ready, 30 frames at most. Running out of frames is not an
    // error here; the assertion on IsFlashReady below catches it.
    for (int frame = 0; frame < 30 && !mainMenu->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(Loaded("qlm7_amm"));
    ASSERT_TRUE(mainMenu->IsFlashReady()) << "the sub-screen reported ready";
    // Three more frames pass before the comparison, and only the last is run with true.
    for (int frame = 0; frame < 3; ++frame)
        Frame(frame == 2);
    ExpectGolden("amm-main-menu.png");
    mainMenu.reset();
    // The screen is given two frames after the menu's destruction before it must be gone from the
    // manager.
    Frame();
    Frame();
    EXPECT_FALSE(Managed(UI::MainMenuTarget::kScreen));
}

TEST_F(FrontEndPicture, ThePauseMenuShowsTheSaveEntryWithAUsedACorruptedAndAFreeSlot)
{
    // Slot 2 keeps the free kind from SetUp, so the three slots show one of each kind.
    gShownKinds[0] = SaveSlotKind::kValid;
    gShownKinds[1] = SaveSlotKind::kDamaged;
    texts.Set("PA1_free", "Free slot");
    texts.Set("corrupted", "Damaged save");
    pauseMenu = std::make_unique<UI::PauseMenuTarget>(UI::kPauseMenuFromTownMap, CBFunctor0());
    for (int frame = 0; frame < 30 && !pauseMenu->IsFlashReady(); ++frame)
        Frame();
    ASSERT_TRUE(Loaded("qlm7_pa1"));
    ASSERT_TRUE(pauseMenu->IsFlashReady());
    for (int frame = 0; frame < 3; ++frame)
        Frame(frame == 2);
    // A record for slot 0 exists only if the menu has called the reader, since the reader is what
    // makes it.
    ASSERT_NE(pauseMenu->GetSlotRecord(0), nullptr) << "the save entry's panel read the slots";
    ExpectGolden("pa1-pause-menu-save.png");
}

// The sound ids the logo asked for. They are kept outside the test so that the player lambda needs
// no capture.
std::vector<unsigned int> gLogoSounds;

TEST_F(FrontEndPicture, TheMakersLogoStartsOnceAndEndsOnItsOwnAfterTwoSeconds)
{
    gLogoSounds.clear();
    QZLTarget::SetSoundPlayer([](unsigned int id) { gLogoSounds.push_back(id); });
    auto logo = std::make_unique<QZLTarget>();
    int frames = 0;
    // Stops at the first frame on which the logo is done; 200 is the bound that keeps a logo that
    // never ends from hanging the test. The lower limit of 55 frames below catches one that ends
    // at once.
    for (; frames < 200 && !logo->IsDone(); ++frames)
        Frame();
    ASSERT_TRUE(Loaded("qlm7_qzl"));
    EXPECT_TRUE(logo->IsDone());
    EXPECT_GE(frames, 55) << "the logo shows for about two seconds";
    EXPECT_EQ(gLogoSounds.size(), 1u);
    logo.reset();
    Frame();
    Frame();
    EXPECT_FALSE(Managed(QZLTarget::kScreen));
    // The player is static and would stay installed for later tests.
    QZLTarget::SetSoundPlayer(nullptr);
}

// Each screen's movie takes its pictures off the stage when the screen goes
// (the logo stood over the start screen and the game before): the stage is
// bare afterwards, the same for all three.
TEST_F(FrontEndPicture, EachScreenLeavesTheStageBareWhenItGoes)
{
    QZLTarget::SetSoundPlayer([](unsigned int) {});
    // One way to open and close screens of different types: open makes the screen and returns the
    // function that destroys it, so the loop below treats the three alike.
    struct Case
    {
        const char* name;
        const char* movie;
        std::function<std::function<void()>()> open;
    };
    const Case cases[] = {
        {"logo", "qlm7_qzl",
         [] {
             // std::function needs a callable that can be copied, which rules out capturing a
             // unique_ptr. The shared pointer held by the returned function keeps the logo alive
             // until close resets it.
             auto logo = std::make_shared<QZLTarget>();
             return std::function<void()>([logo]() mutable { logo.reset(); });
         }},
        {"main menu", "qlm7_amm",
         [this] {
             mainMenu = std::make_unique<UI::MainMenuTarget>();
             return std::function<void()>([this] { mainMenu.reset(); });
         }},
        {"pause menu", "qlm7_pa1",
         [this] {
             pauseMenu = std::make_unique<UI::PauseMenuTarget>(UI::kPauseMenuFromTownMap, CBFunctor0());
             return std::function<void()>([this] { pauseMenu.reset(); });
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::function<void()> close = c.open();
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        // Proves that the movie was really loaded; otherwise a bare stage afterwards would show
        // nothing.
        ASSERT_TRUE(Loaded(c.movie));
        close();
        for (int frame = 0; frame < 3; ++frame)
            Frame(frame == 2);
        ExpectGolden("front-end-screen-gone.png");
    }
    QZLTarget::SetSoundPlayer(nullptr);
}

} // namespace
