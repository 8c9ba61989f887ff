/*
 * Drives the application object through its command line, start-up, single frames and shutdown,
 * and compares what it leaves in the program's globals with expected values. The start-up cases
 * first put a disc in place and start the quick data manager, then call Init, look at the results
 * and call Shutdown. Recording classes and hooks stand in for the texts, the save section, the
 * viewer and the frame's services, and note the calls that reach them. Much of the state is global
 * or static, such as the held time of the reset command, the lot settings, the clock and the
 * installed hooks. The cases therefore set it before use and put values back, so that one case or
 * table row does not decide the next.
 */
#include "tests/support/ResourceDisc.h"

#include "platform/host/InputSource.h"
#include "platform/wpad/WPAD.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/storage/ENgcDvdError.h"
#include "engine/core/Background.h"
#include "engine/core/EClock.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "game/ETavsApp.h"
#include "game/GameTextServices.h"
#include "game/HeadlessRun.h"
#include "game/flow/StateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "game/globals/VurViewer.h"
#include "game/save/UIGameDataSection.h"
#include "platform/sc/SC.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/os/OS.h"
#include <string>
#include <vector>

namespace
{

// Adds nothing to ResourceDisc and only gives the start-up cases a suite name of their own.
class GameStart : public ResourceDisc
{
};

TEST_F(GameStart, InitLoadsTheTuningTablesOfTheDemoDiscAndShutdownReleasesThem)
{
    ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
    // The quick data manager has to run before Init, which takes the tuning tables from it.
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    ERQuickdata* tuning = app.GetTuning();
    ASSERT_NE(tuning, nullptr);
    ERQTable<> speeds = tuning->getTable("SimSpeeds");
    ERQRow fastest = tuning->getRow(speeds, "Fastest");
    EXPECT_FLOAT_EQ(fastest.F32(4), 30.0f);
    EXPECT_STREQ(fastest.String(8), "Fastest");
    app.Shutdown();
    EXPECT_EQ(app.GetTuning(), nullptr);
    EResource* cached = _quickdataman.GetRef("tuning");
    // Two outcomes count as released: the manager no longer finds the resource, or it still caches
    // it with no references left.
    EXPECT_TRUE(cached == nullptr || cached->GetNumRefs() == 0) << "the game's reference is given back";
}

// The demo's tuning tables hold the fixed sequences of cheats 0 to 17; the
// rest stay empty.
TEST_F(GameStart, InitTakesThePlayerCheatSequencesFromTheTuningTables)
{
    ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    for (int cheat = 0; cheat < EGlobal::kPlayerCheatCount; ++cheat)
    {
        const bool fixed = cheat < EGlobal::kFixedPlayerCheats;
        std::uint16_t mask = 0;
        for (int step = 0; step < EGlobal::kPlayerCheatSteps; ++step)
        {
            const std::uint16_t code = _globals.GetPlayerCheatsSequence(cheat, step);
            // A code of 0 at the step before means the sequence is over. Step 0 has no step before
            // it, so it can't count as ended.
            const bool ended = step > 0 && _globals.GetPlayerCheatsSequence(cheat, step - 1) == 0;
            // A fixed cheat must open with a single button, may go on with buttons or stop with 0,
            // and must stay 0 from there. Button, button, 0, 0 passes; button, 0, button fails at
            // step 2, because step 1 was 0. The other cheats must be 0 at each step.
            EXPECT_TRUE(fixed && step == 0 ? PlayerCheats::IsSingleButton(code)
                        : fixed && !ended  ? code == 0 || PlayerCheats::IsSingleButton(code)
                                           : code == 0)
                << cheat << " step " << step;
            // Collects the buttons of the whole sequence, which must equal the mask kept for this
            // cheat and be contained in the mask kept for all cheats together.
            mask = static_cast<std::uint16_t>(mask | code);
        }
        EXPECT_EQ(_globals.GetPlayerCheatsMask(cheat), mask) << cheat;
        EXPECT_EQ(_globals.GetAllPlayerCheatsMask() & mask, mask) << cheat;
    }
    app.Shutdown();
}

// The disc carries one unrelated resource, so the tuning isn't found. Init must get through
// without it, and Shutdown must cope with having no tuning to release.
TEST_F(GameStart, DiscWithoutTuningTablesStartsWithout)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    EXPECT_EQ(app.GetTuning(), nullptr);
    app.Shutdown();
}

// The texts the start-up reads, by language.
class RecordingTexts : public GameTextServices
{
public:
    // Keeps a list rather than the last value, so that a second load in the same start-up would
    // show.
    void LoadLanguage(int language) override { loaded.push_back(language); }
    std::vector<int> loaded;
};

// The console's language becomes the game's at start-up: the quick data
// and the platform take it, and the texts are read in it.
TEST_F(GameStart, InitTakesTheConsoleLanguageAndReadsTheTextsInIt)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    struct Case
    {
        std::uint8_t console;
        int game;
    };
    for (const Case c : {Case{SC_LANG_ENGLISH, 0}, Case{SC_LANG_FRENCH, 2}, Case{SC_LANG_SPANISH, 5}})
    {
        ASSERT_TRUE(SCHostSetLanguage(c.console));
        // Puts the selection back to -1 in each round, so that the language of the round before
        // can't pass for this one's result.
        SelectedLanguage = -1;
        RecordingTexts texts;
        SetGameTextServices(&texts);
        ETavsApp app;
        app.Init();
        // The expected list has one entry, so the texts must be read exactly once as well as in
        // the right language.
        EXPECT_EQ(texts.loaded, std::vector<int>{c.game}) << int{c.console};
        EXPECT_EQ(_quickdataman.GetCurrentLanguage(), c.game) << int{c.console};
        EXPECT_EQ(NGCGetLanguage(), c.game) << int{c.console};
        app.Shutdown();
        // The recorder lives only for this round, so the global pointer to it is cleared before it
        // goes out of scope.
        SetGameTextServices(nullptr);
    }
    // The language outlives the application object, so it is put back for the cases that run
    // later.
    SelectedLanguage = -1;
    _quickdataman.SetCurrentLanguage(0);
}

// The UI's section of the save file, recorded.
class RecordingUISection : public UIGameDataSection
{
public:
    // Notes only the section id and ignores the record, so a load can be driven with a record that
    // holds no data.
    void Load(NghResFile::SectionID id, const NghResFile::SaveRecord&) override { loads.push_back(id); }
    void AllocateLoadBuffers() override { ++allocations; }
    std::vector<NghResFile::SectionID> loads;
    int allocations = 0;
};

// The save file the start-up makes carries the UI's section, registered
// once; a start that finds the file (a game restarted inside the process)
// registers nothing again. Either way the section's load buffers are made.
TEST_F(GameStart, InitRegistersTheUISectionWithTheSaveFileItMakes)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    // An earlier case may have left a save file behind. It is deleted and the pointer cleared, so
    // that the first Init below has to make the file itself.
    delete GetNghResFile();
    SetNghResFile(nullptr);
    RecordingUISection section;
    SetUIGameDataSection(&section);
    {
        // The application is gone at the end of this block, while the save file it made must still
        // be there for the checks that follow.
        ETavsApp app;
        app.Init();
        app.Shutdown();
    }
    NghResFile* file = GetNghResFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(section.IsRegistered());
    NghResFile::RegistryNode node;
    ASSERT_TRUE(file->FindNodeInRegistry(0x55697878u, node)) << "'Uixx'";
    NghResFile::SaveRecord record;
    file->SectionSaveViaRegistry(UIGameDataSection::kRegistryId, 3, record);
    EXPECT_EQ(record.data, nullptr) << "the section writes nothing";
    // The record is still empty from the save above; the load must reach the section all the same,
    // with the id 3 passed through unchanged.
    file->SectionLoadViaRegistry(UIGameDataSection::kRegistryId, 3, record);
    EXPECT_EQ(section.loads, std::vector<NghResFile::SectionID>{3});
    EXPECT_EQ(section.allocations, 1);
    {
        ETavsApp app;
        app.Init();
        app.Shutdown();
    }
    // The same pointer shows that the second start kept the file. The count of 2 below shows that
    // the load buffers are nevertheless made at each start.
    EXPECT_EQ(GetNghResFile(), file);
    EXPECT_TRUE(section.IsRegistered());
    EXPECT_EQ(section.allocations, 2);
    // The section is a local that the file has registered, so the global pointer is cleared and
    // the file deleted while the section still exists.
    SetUIGameDataSection(nullptr);
    delete GetNghResFile();
    SetNghResFile(nullptr);
}

// The region manager is made with the application, when only the host's
// clock runs; a headless run then reads the streaming's timers off its own
// frames. Whatever the host's clock read then, the radius first grows two
// seconds of frames into the run, so that a run repeats on any machine.
TEST_F(GameStart, AHeadlessRunsStreamingRadiusGrowsOnTheRunsFramesWhateverTheHostClockRead)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    const EClock host = _sysclock;
    // Puts the clock back from its destructor, so that the case can't leave its 30 seconds behind
    // even when it is left by an exception.
    struct Restore
    {
        EClock saved;
        ~Restore() { _sysclock = saved; }
    } restore{host};
    _sysclock.Start();
    // Sets the host's clock far past the two seconds. A timer that took this reading as its start
    // would hold the radius back long after the run's own frames have reached two seconds.
    _sysclock.mSeconds = 30.0f;
    {
        ETavsApp app;
        HeadlessRun run(HeadlessRunOptions{}, nullptr, nullptr);
        // The run is handed over before Init, so that start-up already knows it is headless.
        app.SetHeadlessRun(&run);
        app.Init();
        ViewableRegionMgr& region = app.GetViewableRegionMgr();
        const float start = region.GetMemoryFactor();
        // The division is cut to whole frames. The loop runs that many without growth, and the
        // single frame after it must bring the first growth.
        const int twoSeconds = static_cast<int>(2.0 / GameStreamingServices::kFrameSeconds);
        for (int frame = 0; frame < twoSeconds; ++frame)
        {
            app.StreamingFrame();
            region.Update();
        }
        EXPECT_EQ(region.GetMemoryFactor(), start) << "not before two seconds of frames";
        app.StreamingFrame();
        region.Update();
        EXPECT_GT(region.GetMemoryFactor(), start) << "the host clock's 30 seconds are not waited out";
        // The run was declared after the application and is destroyed before it, so the
        // application must let go of the pointer first.
        app.SetHeadlessRun(nullptr);
        app.Shutdown();
    }
}

// Carries the restart code out of the restart handler as an exception, which the frame loops below
// catch.
struct Restarted
{
    std::uint32_t code;
};

// Throwing leaves the game's reset call at once, so that nothing after the restart request runs
// and the test can go on in the same process.
void ThrowRestarted(std::uint32_t code)
{
    throw Restarted{code};
}

// Frames of the reset command, 'H' held and '.' let go, each half a second:
// the game restarts itself in the first frame that takes the held time past
// three seconds, and only then.
TEST(GameReset, TheResetCommandHeldOverThreeSecondsRestartsTheGameToTheMainMenu)
{
    struct Case
    {
        const char* name;
        const char* frames;
        int restartsAt; // -1: never
    };
    // Six held frames make 6 x 0.5 = 3.0 seconds, which is not over the limit; the seventh, index
    // 6, makes 3.5 and restarts. In the last row the frame let go at index 5 clears the count, and
    // the seven held frames from index 6 reach 3.5 at index 12. Halves add up exactly in floating
    // point, so the row of exactly three seconds is not at the mercy of rounding.
    const Case cases[] = {
        {"held exactly three seconds", "HHHHHH", -1},
        {"held past three seconds", "HHHHHHH", 6},
        {"a frame let go starts the count again", "HHHHH.HHHHHH", -1},
        {"and the count then runs its three seconds afresh", "HHHHH.HHHHHHH", 12},
    };
    const OSHostRestartHandler old = OSHostSetRestartHandler(ThrowRestarted);
    for (const Case& c : cases)
    {
        // The held time is static and survives from one row to the next; a frame with the command
        // let go sets it back to nothing.
        ETavsApp::UpdateReset(false, 0.5f);
        int restartedAt = -1;
        std::uint32_t code = 0;
        // Stops at the first restart, so that restartedAt names the first frame that asked for
        // one.
        for (int frame = 0; c.frames[frame] != 0 && restartedAt < 0; ++frame)
        {
            try
            {
                ETavsApp::UpdateReset(c.frames[frame] == 'H', 0.5f);
            }
            catch (const Restarted& restarted)
            {
                restartedAt = frame;
                code = restarted.code;
            }
        }
        EXPECT_EQ(restartedAt, c.restartsAt) << c.name;
        // A row without a restart must leave the code at the 0 it started with.
        EXPECT_EQ(code, c.restartsAt >= 0 ? ETavsApp::kSelfResetCode : 0u) << c.name;
    }
    OSHostSetRestartHandler(old);
    OSHostReset();
}

class GameResetFromTheRemote : public EngineTest
{
};

// The reset command is 2 and plus on the remote, which its button word
// shows only in the frame they go down: held in a script frame after frame,
// as a player holds them, they restart the game once three seconds of
// frames have passed; a frame with one of them let go starts again.
TEST_F(GameResetFromTheRemote, TwoAndPlusHeldOverThreeSecondsRestartTheGame)
{
    ASSERT_TRUE(_pCtrlMan && _pCtrlMan->Init());
    struct Case
    {
        const char* name;
        const char* script;
        int restartsAt; // -1: not within 12 frames
    };
    // A script line starts with the frame from which its buttons hold, until a later line replaces
    // them. In the last row frames 0 to 3 count 2.0 seconds, frame 4 has plus alone and clears
    // them, and frames 5 to 11 are seven held frames, 3.5 seconds, so the restart falls in frame
    // 11.
    const Case cases[] = {
        {"held", "0 remote0 2 PLUS\n", 6},
        {"held with the nunchuk's buttons too", "0 remote0 nunchuk 0 0 2 PLUS C Z\n", 6},
        {"plus alone", "0 remote0 PLUS\n", -1},
        {"2 let go for a frame", "0 remote0 2 PLUS\n4 remote0 PLUS\n5 remote0 2 PLUS\n", 11},
    };
    const OSHostRestartHandler old = OSHostSetRestartHandler(ThrowRestarted);
    ETavsApp app;
    _pCtrlMan->MapControllerCommands(g_tavsCtrlCommands, g_tavsCtrlNumCommands);
    // The overload without arguments takes no time step from the caller, so the frame's length is
    // set here in the global.
    _dt = 0.5f;
    for (const Case& c : cases)
    {
        auto source = std::make_shared<ScriptedInputSource>();
        std::string error;
        ASSERT_TRUE(source->Parse(c.script, error)) << error;
        InputHostSetSource(source);
        // Clears the static held time before the row, without adding any time.
        ETavsApp::UpdateReset(false, 0.0f);
        int restartedAt = -1;
        for (int frame = 0; frame < 12 && restartedAt < 0; ++frame)
        {
            // The controllers are read before the reset check, which would otherwise see the
            // buttons of the frame before.
            _pCtrlMan->Update();
            try
            {
                app.UpdateReset();
            }
            catch (const Restarted& restarted)
            {
                restartedAt = frame;
                EXPECT_EQ(restarted.code, ETavsApp::kSelfResetCode) << c.name;
            }
        }
        EXPECT_EQ(restartedAt, c.restartsAt) << c.name;
        WPADHostReset();
    }
    InputHostSetSource(nullptr);
    _pCtrlMan->MapControllerCommands(nullptr, 0);
    OSHostSetRestartHandler(old);
    OSHostReset();
}

} // namespace

namespace
{

// The command line as the engine hands it over: a program path and the
// game's switches, in arguments the engine may rewrite in place.
class CommandLine
{
public:
    // The pointers are taken once the texts sit in mTexts, which doesn't grow afterwards. Growing
    // it could move the characters, and a copy of this object would still point at the texts of
    // the one it was copied from.
    explicit CommandLine(std::vector<std::string> arguments) : mTexts(std::move(arguments))
    {
        for (std::string& text : mTexts)
            mPointers.push_back(text.data());
    }
    // The pointer list has no null entry at its end, so whoever reads the arguments must go by
    // this count.
    int Count() const { return static_cast<int>(mPointers.size()); }
    char** Vector() { return mPointers.data(); }

private:
    std::vector<std::string> mTexts;
    std::vector<char*> mPointers;
};

// The neighbourhood's house count as a loaded neighbourhood would set it,
// and the command line's settings, put back after each case.
class CommandLineSettings : public testing::Test
{
protected:
    // Keeps the present values before changing them, then starts each test from no cheat item,
    // variant 0 and cleared command line settings.
    void SetUp() override
    {
        mHouses = NghResFile::s_nNumHouses;
        mCheat = _globals.add_cheat_item_to_inventory;
        mVariant = _globals.GetNeighborhoodVariant();
        ETavsApp::ResetCommandLineSettings();
        _globals.add_cheat_item_to_inventory = false;
        _globals.SetNeighborhoodVariant(0);
    }
    void TearDown() override
    {
        NghResFile::s_nNumHouses = mHouses;
        _globals.add_cheat_item_to_inventory = mCheat;
        _globals.SetNeighborhoodVariant(mVariant);
        ETavsApp::ResetCommandLineSettings();
    }

private:
    unsigned mHouses = 1;
    bool mCheat = false;
    std::int32_t mVariant = 0;
};

// The house count is set before the arguments are read; the fields after it are the values
// expected once they have been read.
struct CommandLineCase
{
    const char* what;
    std::vector<std::string> arguments;
    unsigned houses;
    int startLot;
    const char* ngh;
    int variant;
    bool cheat;
};

TEST_F(CommandLineSettings, TheSwitchesSetTheStartLotTheNeighbourhoodAndTheCheatItem)
{
    // A lot counts only from 1 to the number of houses: with three houses, 2 is taken, while 0, 4,
    // a word or a number too large all leave lot 1. Switch letters match in either case, and a
    // switch's value follows a space or is the next argument, even one that begins with a minus. A
    // neighbourhood name needs more than the four characters of its extension, and one of 16
    // characters keeps the first 15. Island02 gives variant 10 and Island03 gives 20, whatever
    // their case; other names give 0.
    const CommandLineCase cases[] = {
        {"lot after a space", {"tavs", "-lot 2"}, 3, 2, "DEFAULT.NGH", 0, false},
        {"lot in the next argument", {"tavs", "-lot", "2"}, 3, 2, "DEFAULT.NGH", 0, false},
        {"only house 1 before a neighbourhood", {"tavs", "-lot 2"}, 1, 1, "DEFAULT.NGH", 0, false},
        {"the next argument is the value, not a switch", {"tavs", "-lot", "-c"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot 0", {"tavs", "-lot 0"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot as the last argument", {"tavs", "-lot"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot past the houses", {"tavs", "-LOT", "4"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot past any number", {"tavs", "-lot 99999999999999999999"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot not a number", {"tavs", "-lot two"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"a word after the value", {"tavs", "-lot 3 9"}, 3, 3, "DEFAULT.NGH", 0, false},
        {"a switch word only beginning with lot", {"tavs", "-lottery 2"}, 3, 2, "DEFAULT.NGH", 0, false},
        {"l without lot", {"tavs", "-l 2"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"ngh in upper case", {"tavs", "-NGH Island03.ngh"}, 3, 1, "Island03.ngh", 20, false},
        {"ngh in the next argument", {"tavs", "-ngh", "island02.NGH"}, 3, 1, "island02.NGH", 10, false},
        {"ngh without the extension", {"tavs", "-ngh", "Island03"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"ngh of four characters", {"tavs", "-ngh .ngh"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"ngh of 16 characters", {"tavs", "-ngh ABCDEFGHIJKL.ngh"}, 3, 1, "ABCDEFGHIJKL.ng", 0, false},
        {"another town", {"tavs", "-ngh Town.ngh"}, 3, 1, "Town.ngh", 0, false},
        {"C consumes nothing", {"tavs", "-C", "-lot 2"}, 3, 2, "DEFAULT.NGH", 0, true},
        {"an argument without a minus", {"tavs", "lot", "2", "c"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"an unknown letter", {"tavs", "-x 2", "-nomovies"}, 3, 1, "DEFAULT.NGH", 0, false},
    };
    for (const CommandLineCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so the static settings are cleared again here;
        // otherwise a lot or a name accepted in one row would stay for the next.
        ETavsApp::ResetCommandLineSettings();
        _globals.add_cheat_item_to_inventory = false;
        _globals.SetNeighborhoodVariant(0);
        NghResFile::s_nNumHouses = c.houses;
        CommandLine line(c.arguments);
        ETavsApp app;
        // The arguments must be handed over before PreEngineInit, which reads the switches from
        // them.
        app.SetArgs(line.Count(), line.Vector());
        app.PreEngineInit();
        EXPECT_EQ(ETavsApp::GetStartLot(), c.startLot);
        EXPECT_STREQ(ETavsApp::GetNghName(), c.ngh);
        EXPECT_EQ(_globals.GetNeighborhoodVariant(), c.variant);
        EXPECT_EQ(_globals.add_cheat_item_to_inventory, c.cheat);
        EXPECT_STREQ(rebootName, "tavs");
    }
}

// At start-up only house 1 is known; the lot asked for is taken once the
// neighbourhood save file knows its houses, and only when it has it.
TEST_F(CommandLineSettings, ALotBeyondTheFirstHouseIsTakenOnceTheNeighbourhoodHasIt)
{
    NghResFile::s_nNumHouses = 1;
    CommandLine line({"tavs", "-lot", "3"});
    ETavsApp app;
    app.SetArgs(line.Count(), line.Vector());
    app.PreEngineInit();
    EXPECT_EQ(ETavsApp::GetStartLot(), 1);
    EXPECT_EQ(ETavsApp::GetRequestedLot(), 3);
    NghResFile::s_nNumHouses = 2;
    // Two houses are still too few for lot 3. The request isn't dropped, which is why the next
    // check, with five houses, can take it.
    ETavsApp::CheckRequestedLot();
    EXPECT_EQ(ETavsApp::GetStartLot(), 1) << "a neighbourhood of two houses has no house 3";
    NghResFile::s_nNumHouses = 5;
    ETavsApp::CheckRequestedLot();
    EXPECT_EQ(ETavsApp::GetStartLot(), 3);
    // Once the lot is taken the request goes back to 0, so a later check has nothing left to
    // apply.
    EXPECT_EQ(ETavsApp::GetRequestedLot(), 0);
}

TEST_F(CommandLineSettings, NoArgumentsOrAPathOnlyKeepTheDefaults)
{
    {
        ETavsApp app;
        app.PreEngineInit();
        EXPECT_STREQ(rebootName, "");
    }
    // With only a program path there is no switch to read: the path is kept whole as the reboot
    // name, and the lot and the neighbourhood stay at their defaults.
    CommandLine line({"/disc/tavs.elf"});
    ETavsApp app;
    app.SetArgs(line.Count(), line.Vector());
    app.PreEngineInit();
    EXPECT_STREQ(rebootName, "/disc/tavs.elf");
    EXPECT_EQ(ETavsApp::GetStartLot(), 1);
    EXPECT_STREQ(ETavsApp::GetNghName(), "DEFAULT.NGH");
}

} // namespace

namespace
{

// One list shared by the recorders and hooks below, so that the order between different services
// can be seen, not only that each was called.
std::vector<std::string> gFrameTrace;
// A graphics device with no contexts, whose frame buffer a case may keep.
EGraphics gKeptFrame;

// A machine after the game's four: where the machines' update, draw and
// topmost draw fall in the frame.
class RecordingMachine : public StateMachine
{
public:
    static constexpr int kMachineId = 0x52454344; // 'RECD'
    RecordingMachine() : StateMachine(0, kMachineId) {}
    void Update(float) override { gFrameTrace.push_back("machines update"); }
    void Draw(ERC*) override { gFrameTrace.push_back("machines draw"); }
    void DrawTopmost(ERC*) override { gFrameTrace.push_back("machines topmost"); }
};

class RecordingViewer : public GameVurViewer
{
public:
    void NewReadController(int, bool, int, bool) override { gFrameTrace.push_back("viewer read"); }
    void UpdateAll() override { gFrameTrace.push_back("viewer update"); }
    void Draw(ERC*) override { gFrameTrace.push_back("viewer draw"); }
};

// The game started on a disc with nothing the flow's stand-ins would play,
// the frame's services recorded.
class GameFrameOrder : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
        Start(_quickdataman, "quickdatas");
        // What the base set-up and an earlier case recorded is dropped before the viewer goes in.
        gFrameTrace.clear();
        _globals.SetVurViewer(&mViewer);
        // The start-up loading sends its steps to the background thread,
        // which an engine shut down by an earlier case has taken away: one
        // that takes none of them stands in.
        mKeptBackground = _pBackground;
        mBackground.emplace();
    }
    void TearDown() override
    {
        mBackground.reset();
        _pBackground = mKeptBackground;
        _globals.SetVurViewer(nullptr);
        // The flags and the reset code source are global; a case that changed them would otherwise
        // decide how the next one runs.
        EGlobal::SetUIUpdateEnable(true);
        g_backgroundSaveInProgress = false;
        ETavsApp::SetResetCodeSource(nullptr);
        ResourceDisc::TearDown();
    }
    // Init, then the flow's stand-ins without their movie or demo house.
    void StartGame(ETavsApp& app)
    {
        app.Init();
        // Replaces the whole set of hooks after Init, with only the skip filled in. The hook holds
        // the application by reference, so the application must outlive the flow's use of it.
        TheTavsStateMachine::Hooks hooks;
        hooks.skipToMainMenu = [&app] { return app.SkipToMainMenu(); };
        TheTavsStateMachine::SetHooks(std::move(hooks));
    }
    void RecordFrames(ETavsApp& app, bool driveReady)
    {
        ETavsApp::FrameHooks hooks;
        hooks.updateLegalNotice = [](float) { gFrameTrace.push_back("legal notice update"); };
        hooks.drawLegalNotice = [](ERC*) { gFrameTrace.push_back("legal notice draw"); };
        hooks.updateUISound = [] { gFrameTrace.push_back("UI sound"); };
        hooks.updateUIAmbience = [] { gFrameTrace.push_back("UI ambience"); };
        hooks.updateSoundFrontEnd = [] { gFrameTrace.push_back("sound front end"); };
        hooks.drawHomeButton = [](ERC*, bool) { gFrameTrace.push_back("home button draw"); };
        // Captured by value, because the hook is called long after this function's argument is
        // gone.
        hooks.driveReady = [driveReady] { return driveReady; };
        app.SetFrameHooks(std::move(hooks));
        // Comes after the game's own machines, so this must follow StartGame, which has them made.
        StateMachineManager::AddMachine(&mMachine);
    }

    RecordingViewer mViewer;
    RecordingMachine mMachine;
    BackgroundImpl* mKeptBackground = nullptr;
    std::optional<BackgroundImpl> mBackground;
};

TEST_F(GameFrameOrder, TheFlowsMachinesStartInTheirOrderWithTheRequirementsMonitorDisabled)
{
    ETavsApp app;
    StartGame(app);
    struct Expected
    {
        int machineId;
        int stateId;
        bool enabled;
    };
    // The rows stand in the order in which the machines were added. The last is the one that
    // starts disabled, and it is in state 8 rather than 0.
    const Expected expected[] = {
        {0x54415653, 0, true},  // 'TAVS'
        {0x4D555354, 0, true},  // 'MUST'
        {0x4C645363, 0, true},  // 'LdSc'
        {0x54524353, 8, false}, // 'TRCS'
    };
    // Stops the test on a wrong count, so that the loop doesn't ask for machines that aren't
    // there.
    ASSERT_EQ(StateMachineManager::GetMachineCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const StateMachine* machine = StateMachineManager::GetMachine(i);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->GetMachineId(), expected[i].machineId) << i;
        EXPECT_EQ(machine->GetId(), expected[i].stateId) << i;
        EXPECT_EQ(machine->IsEnabled(), expected[i].enabled) << i;
    }
    app.Update();
    const TheTavsStateMachine* tavs = TheTavsStateMachine::Find();
    EXPECT_EQ(tavs->GetCurStateId(), TheTavsStateMachine::kHealthWarning) << "the game begins at its first notice";
    EXPECT_EQ(StateMachineManager::FindMachineById(0x4C645363)->GetCurStateId(), 0) << "no load shown";
    EXPECT_FALSE(app.SkipToMainMenu());
    app.Shutdown();
    EXPECT_EQ(StateMachineManager::GetManager(), nullptr);
    EXPECT_EQ(app.GetMainWindow(), nullptr);
}

// Restarted by itself, the game skips the screens before the start-up
// loading, with the loading screen already up.
TEST_F(GameFrameOrder, AGameThatRestartedItselfBeginsAtTheLoadingBeforeTheStartScreen)
{
    // Set before the game starts, so that start-up already finds the code of a self-made reset;
    // TearDown takes it away again.
    ETavsApp::SetResetCodeSource([] { return ETavsApp::kSelfResetCode; });
    ETavsApp app;
    StartGame(app);
    EXPECT_TRUE(app.SkipToMainMenu());
    app.Update();
    const TheTavsStateMachine* tavs = TheTavsStateMachine::Find();
    EXPECT_EQ(tavs->GetCurStateId(), TheTavsStateMachine::kPreStartScreenLoading);
    EXPECT_EQ(tavs->GetPrevState(), nullptr) << "no state before it";
    // The machine that shows loading is in state 1 here, where a normal start leaves it in state
    // 0.
    EXPECT_EQ(StateMachineManager::FindMachineById(0x4C645363)->GetCurStateId(), 1);
    app.Shutdown();
}

// The before step runs when the game has started and the recorders are in place, just ahead of the
// one frame whose trace must equal steps.
struct FrameCase
{
    const char* what;
    std::function<void(ETavsApp&)> before;
    bool driveReady;
    std::vector<std::string> steps;
};

TEST_F(GameFrameOrder, AFramesStepsRunInTheGamesOrder)
{
    // The full order of one frame: reading and updating first, then sound, then drawing, with the
    // topmost layers last. The rows below are this list with steps taken out, so a condition may
    // drop a step but never reorder the others.
    const std::vector<std::string> whole = {
        "viewer read",     "viewer update",    "machines update",   "legal notice update",
        "sound front end", "UI sound",         "UI ambience",       "machines draw",
        "viewer draw",     "machines topmost", "legal notice draw", "home button draw",
    };
    // Builds a shortened copy and leaves the full list alone. The search compares texts, not
    // pointers, because each step is a std::string.
    auto without = [&whole](std::initializer_list<const char*> gone) {
        std::vector<std::string> steps;
        for (const std::string& step : whole)
            if (std::find(gone.begin(), gone.end(), step) == gone.end())
                steps.push_back(step);
        return steps;
    };
    // Each condition takes away only its own steps. With the picture kept, for instance, the
    // machines' ordinary draw is left out, while the viewer, the topmost draw and the notices are
    // still drawn.
    const FrameCase cases[] = {
        {"a plain frame", [](ETavsApp&) {}, true, whole},
        {"a movie asked for", [](ETavsApp& app) { app.PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1); }, true,
         without({"sound front end"})},
        {"the UI's updates off", [](ETavsApp&) { EGlobal::SetUIUpdateEnable(false); }, true,
         without({"viewer read", "viewer update"})},
        {"a save on the background thread", [](ETavsApp&) { g_backgroundSaveInProgress = true; }, true,
         without({"machines update"})},
        {"the drive not ready", [](ETavsApp&) {}, false, without({"viewer draw"})},
        {"a frame that keeps the last one's picture", [](ETavsApp&) { gKeptFrame.SetFrameBufferClearFlag(false); },
         true, without({"machines draw"})},
    };
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A level's load earlier in the program may have left the UI's
        // updates off.
        EGlobal::SetUIUpdateEnable(true);
        EGraphics* const graphics = _pGfx;
        gKeptFrame.SetFrameBufferClearFlag(true);
        // The test's own device goes in before the application is made, so that the row about the
        // kept picture can change its clear flag.
        _pGfx = &gKeptFrame;
        ETavsApp app;
        StartGame(app);
        RecordFrames(app, c.driveReady);
        c.before(app);
        // Start-up may have recorded steps of its own; clearing here leaves exactly one frame in
        // the trace.
        gFrameTrace.clear();
        const int frames = aProfile;
        app.Update();
        EXPECT_EQ(gFrameTrace, c.steps);
        // The counter must rise by one for the single Update, also in the rows where steps are
        // left out.
        EXPECT_EQ(aProfile, frames + 1);
        // Shut down while the test's device is still in place; only then do the flags and the
        // former device return for the next row.
        app.Shutdown();
        EGlobal::SetUIUpdateEnable(true);
        g_backgroundSaveInProgress = false;
        _pGfx = graphics;
    }
}

// The renderer improves the looks of the person being made while the flow
// has accepted create-a-family or create-a-person, and only then.
TEST_F(GameFrameOrder, TheMakeOverLooksFollowTheAcceptedFlowCode)
{
    ETavsApp app;
    StartGame(app);
    const auto before = StateMachineFlow::GetCurrentState();
    // The codes that turn the looks on come first, so that 10, 1 and 0 also show the flag going
    // off again and not merely staying off.
    for (const int code : {6, 8, 10, 1, 0})
    {
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code));
        // A request alone is not the accepted state, so each code is both requested and accepted
        // before the frame. The former state is put back below by the same two calls.
        StateMachineFlow::AcceptFlowRequest();
        app.Update();
        EXPECT_EQ(ImproveMAKVisualsHack != 0, code == 6 || code == 8) << code;
    }
    StateMachineFlow::SetFlowRequest(before);
    StateMachineFlow::AcceptFlowRequest();
    app.Shutdown();
}

TEST(GameControllerCommands, TheMapHoldsEightyRowsAndItsTerminator)
{
    ASSERT_EQ(g_tavsCtrlNumCommands, 81);
    EXPECT_EQ(g_tavsCtrlCommands[80].command, 0x7FFFFFFFu);
    EXPECT_EQ(g_tavsCtrlCommands[80].buttons, 0u);
    // Gathers the button words by command in table order, because a command may have several rows;
    // command 15 has four, and their order is checked too.
    std::map<std::uint32_t, std::vector<std::uint32_t>> rows;
    for (int i = 0; i < g_tavsCtrlNumCommands - 1; ++i)
        rows[g_tavsCtrlCommands[i].command].push_back(g_tavsCtrlCommands[i].buttons);
    // One row with two bits, 0x800 and 0x100, so the command needs both buttons together; two rows
    // would let either of them do.
    EXPECT_EQ(rows[ETavsApp::kResetCommand], std::vector<std::uint32_t>{0x900});
    EXPECT_EQ(rows[15], (std::vector<std::uint32_t>{0x100000, 0x400000, 0x800000, 0x200000}));
    EXPECT_EQ(rows[19], std::vector<std::uint32_t>{0x2000000});
    // Of the 79 numbers six are unused, which leaves 73 commands for the 80 rows. The lookups
    // above would add a missing command as an empty entry, but their own comparisons would fail
    // first.
    EXPECT_EQ(rows.size(), 73u) << "every command from 1 to 79 but 14, 34, 35, 49, 61 and 62";
}

} // namespace

namespace
{

// The given field is the step passed in, where 0 stands for the frame's own time; step is the one
// expected back.
struct ShaderStepCase
{
    const char* what;
    bool simulator;
    int mode;
    int speed;
    bool paused;
    float given;
    float step;
};

// Without a displayed lot or a storm the shaders keep the clock at 0
// o'clock in clear weather; only the step follows the game.
TEST(GameShaderTime, TheShadersStepWithTheFrameAndLiveModesSpeed)
{
    const float frame = _dt;
    // Also clears the simulator pointer, so that an early exit can't leave it aimed at a simulator
    // that no longer exists.
    struct Restore
    {
        float dt;
        ~Restore()
        {
            _dt = dt;
            Globs::pSimulator = nullptr;
        }
    } restore{frame};
    _dt = 0.05f;
    // With a frame of 0.05 a given 0 yields 0.05, while a given 0.2 is used as it is. In live mode
    // the slow speed halves 0.1 to 0.05 and a pause makes it 0; outside live mode even the fast
    // speed leaves 0.05 alone.
    const ShaderStepCase cases[] = {
        {"no simulator, the frame's time", false, 0, 0, false, 0.0f, 0.05f},
        {"no simulator, a given step", false, 0, 0, false, 0.2f, 0.2f},
        {"not live mode: the speed does not count", true, 2, cSimulator::kSpeedFast, false, 0.0f, 0.05f},
        {"live at normal speed", true, cSimulator::kModeLive, cSimulator::kSpeedNormal, false, 0.1f, 0.1f},
        {"live at the slow speed", true, cSimulator::kModeLive, cSimulator::kSpeedSlow, false, 0.1f, 0.05f},
        {"live and paused", true, cSimulator::kModeLive, cSimulator::kSpeedNormal, true, 0.1f, 0.0f},
    };
    for (const ShaderStepCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cSimulator simulator;
        Globs::pSimulator = c.simulator ? &simulator : nullptr;
        simulator.SetFastForwardEnable(true);
        simulator.SetMode(c.mode);
        simulator.SetSpeed(c.speed);
        if (c.paused)
            simulator.Pause();
        const ETavsApp::ShaderTime time = ETavsApp::FindShaderTime(c.given);
        EXPECT_FLOAT_EQ(time.step, c.step);
        EXPECT_EQ(time.hour, 0);
        EXPECT_EQ(time.minute, 0);
        EXPECT_EQ(time.weather, 0);
        // The simulator belongs to this round, so the global pointer is cleared before it is
        // destroyed.
        Globs::pSimulator = nullptr;
    }
}

} // namespace
