#include "tests/support/ResourceDisc.h"

#include "engine/core/EClock.h"
#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "simulation/base/save/NghResFile.h"

#include <string>
#include <vector>

namespace
{

class GameStart : public ResourceDisc
{
};

TEST_F(GameStart, InitLoadsTheTuningTablesOfTheDemoDiscAndShutdownReleasesThem)
{
    ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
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
            const bool ended = step > 0 && _globals.GetPlayerCheatsSequence(cheat, step - 1) == 0;
            EXPECT_TRUE(fixed && step == 0 ? PlayerCheats::IsSingleButton(code)
                        : fixed && !ended  ? code == 0 || PlayerCheats::IsSingleButton(code)
                                           : code == 0)
                << cheat << " step " << step;
            mask = static_cast<std::uint16_t>(mask | code);
        }
        EXPECT_EQ(_globals.GetPlayerCheatsMask(cheat), mask) << cheat;
        EXPECT_EQ(_globals.GetAllPlayerCheatsMask() & mask, mask) << cheat;
    }
    app.Shutdown();
}

TEST_F(GameStart, DiscWithoutTuningTablesStartsWithout)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    EXPECT_EQ(app.GetTuning(), nullptr);
    app.Shutdown();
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
    struct Restore
    {
        EClock saved;
        ~Restore() { _sysclock = saved; }
    } restore{host};
    _sysclock.Start();
    _sysclock.mSeconds = 30.0f;
    {
        ETavsApp app;
        HeadlessRun run(HeadlessRunOptions{}, nullptr, nullptr);
        app.SetHeadlessRun(&run);
        app.Init();
        ViewableRegionMgr& region = app.GetViewableRegionMgr();
        const float start = region.GetMemoryFactor();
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
        app.SetHeadlessRun(nullptr);
        app.Shutdown();
    }
}

} // namespace

namespace
{

// The command line as the engine hands it over: a program path and the
// game's switches, in arguments the engine may rewrite in place.
class CommandLine
{
public:
    explicit CommandLine(std::vector<std::string> arguments) : mTexts(std::move(arguments))
    {
        for (std::string& text : mTexts)
            mPointers.push_back(text.data());
    }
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
    const CommandLineCase cases[] = {
        {"lot after a space", {"tavs", "-lot 2"}, 3, 2, "DEFAULT.NGH", 0, false},
        {"lot in the next argument", {"tavs", "-lot", "2"}, 3, 2, "DEFAULT.NGH", 0, false},
        {"only house 1 before a neighbourhood", {"tavs", "-lot 2"}, 1, 1, "DEFAULT.NGH", 0, false},
        {"the next argument is the value, not a switch", {"tavs", "-lot", "-c"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot 0", {"tavs", "-lot 0"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot as the last argument", {"tavs", "-lot"}, 3, 1, "DEFAULT.NGH", 0, false},
        {"lot past the houses", {"tavs", "-LOT", "4"}, 3, 1, "DEFAULT.NGH", 0, false},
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
        ETavsApp::ResetCommandLineSettings();
        _globals.add_cheat_item_to_inventory = false;
        _globals.SetNeighborhoodVariant(0);
        NghResFile::s_nNumHouses = c.houses;
        CommandLine line(c.arguments);
        ETavsApp app;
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
    ETavsApp::CheckRequestedLot();
    EXPECT_EQ(ETavsApp::GetStartLot(), 1) << "a neighbourhood of two houses has no house 3";
    NghResFile::s_nNumHouses = 5;
    ETavsApp::CheckRequestedLot();
    EXPECT_EQ(ETavsApp::GetStartLot(), 3);
    EXPECT_EQ(ETavsApp::GetRequestedLot(), 0);
}

TEST_F(CommandLineSettings, NoArgumentsOrAPathOnlyKeepTheDefaults)
{
    {
        ETavsApp app;
        app.PreEngineInit();
        EXPECT_STREQ(rebootName, "");
    }
    CommandLine line({"/disc/tavs.elf"});
    ETavsApp app;
    app.SetArgs(line.Count(), line.Vector());
    app.PreEngineInit();
    EXPECT_STREQ(rebootName, "/disc/tavs.elf");
    EXPECT_EQ(ETavsApp::GetStartLot(), 1);
    EXPECT_STREQ(ETavsApp::GetNghName(), "DEFAULT.NGH");
}

} // namespace
