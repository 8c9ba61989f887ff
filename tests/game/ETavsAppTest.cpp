#include "tests/support/ResourceDisc.h"

#include "engine/core/EClock.h"
#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "platform/os/OS.h"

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

struct Restarted
{
    std::uint32_t code;
};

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
    const Case cases[] = {
        {"held exactly three seconds", "HHHHHH", -1},
        {"held past three seconds", "HHHHHHH", 6},
        {"a frame let go starts the count again", "HHHHH.HHHHHH", -1},
        {"and the count then runs its three seconds afresh", "HHHHH.HHHHHHH", 12},
    };
    const OSHostRestartHandler old = OSHostSetRestartHandler(ThrowRestarted);
    for (const Case& c : cases)
    {
        ETavsApp::UpdateReset(false, 0.5f);
        int restartedAt = -1;
        std::uint32_t code = 0;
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
        EXPECT_EQ(code, c.restartsAt >= 0 ? ETavsApp::kSelfRestartCode : 0u) << c.name;
    }
    OSHostSetRestartHandler(old);
    OSHostReset();
}

} // namespace
