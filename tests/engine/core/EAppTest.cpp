/*
 * Checks how EApp reads its command line, steps frames and carries a movie from request to
 * release. The argument tests feed an Args array to SetArgs and then query the app directly, with
 * no engine started. The frame tests call SystemUpdate by hand and compare CountingApp's counters
 * before and after. They run on fixtures that have started the engine and released one frame
 * token, without which the first frame would wait. Drive status has to be set before the frame it
 * is meant to affect.
 */
#include "engine/core/EApp.h"
#include "engine/console/ENgcEngine.h"
#include "engine/core/EEngine.h"
#include "platform/dvd/DVD.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class CountingApp : public EApp
{
public:
    int updates = 0;
    int stopped = 0;
    void Update() override { ++updates; }
    void MovieStopped() override { ++stopped; }
};

// Arguments live in writable storage, as argv does.
struct Args
{
    std::vector<std::string> text;
    std::vector<char*> pointers;
    explicit Args(std::vector<std::string> values) : text(std::move(values))
    {
        // The pointers aim into the strings held by text, so text must not change after this, and
        // a copied Args would still point at the source's strings.
        for (std::string& s : text)
            pointers.push_back(s.data());
        // As in a real argv, a null pointer follows the last argument; count() leaves it out.
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(text.size()); }
};

TEST(EApp, GetArgMatchesPrefixesIgnoringCase)
{
    CountingApp app;
    Args args({"/disc/tavs.elf", "-RP/x", "lotfoo-rp", "-nomovies"});
    app.SetArgs(args.count(), args.pointers.data());
    EXPECT_STREQ(app.GetArg(nullptr), "/disc/tavs.elf");
    EXPECT_STREQ(app.GetArg("-rp"), "/x");
    EXPECT_STREQ(app.GetArg("-nomovies"), "");
    EXPECT_EQ(app.GetArg("lot-rp"), nullptr) << "a prefix later in an argument does not match";
    EXPECT_EQ(app.GetArg("-test_NGC"), nullptr);
    app.SetupPaths();
    EXPECT_STREQ(app.GetRootDirectory(), "/x");
}

TEST(EApp, QuotesLeaveTheArgumentsButStayInTheCommandLine)
{
    CountingApp app;
    Args args({"tavs", "ngh\"My Town\"", "lot"});
    app.SetArgs(args.count(), args.pointers.data());
    // The quotes are gone from what GetArg returns, yet this line is compared after SetArgs and
    // still has them.
    EXPECT_STREQ(app.GetCommandLine(), "tavs ngh\"My Town\" lot");
    EXPECT_STREQ(app.GetArg("ngh"), "My Town");
}

TEST(EApp, MoreThanAHundredArgumentsCountAsNone)
{
    CountingApp app;
    Args args(std::vector<std::string>(101, "-rpX"));
    app.SetArgs(args.count(), args.pointers.data());
    EXPECT_EQ(app.GetArgCount(), 0);
    EXPECT_EQ(app.GetArg("-rp"), nullptr);
    EXPECT_STREQ(app.GetCommandLine(), "");
    app.SetupPaths();
    EXPECT_STREQ(app.GetRootDirectory(), "/");
}

TEST(EApp, CommandLineIsCutAt255Characters)
{
    CountingApp app;
    Args args({"tavs", std::string(400, 'a')});
    app.SetArgs(args.count(), args.pointers.data());
    // "tavs" and a space take 5 characters, so 250 of the 400 letters fit.
    EXPECT_EQ(std::string(app.GetCommandLine()).size(), 255u);
    // The prefix takes 3 of the 400 letters, which leaves 397.
    EXPECT_EQ(std::string(app.GetArg("aaa")).size(), 397u) << "the argument itself is whole";
}

TEST(EApp, MovieRequests)
{
    CountingApp app;
    // An id of 0 requests nothing. A non-zero id only marks the movie as starting; loading waits
    // for SystemUpdate.
    app.PlayMovie(0, 1, 2);
    EXPECT_EQ(app.GetMovieState(), EApp::kMovieNone);
    app.PlayMovie(42, 1, 2);
    EXPECT_TRUE(app.IsMovieStarting());
    EXPECT_FALSE(app.IsMoviePlaying());
    app.StopMovie();
    EXPECT_FALSE(app.IsMovieStarting());
}

class FrameLoop : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no frame runs without an
        // engine.
        ASSERT_NE(_pEngine, nullptr);
        // No renderer: each frame gives its token back at once, so one
        // token keeps the frames coming.
        _pEngine->GetFrameEvent().Release();
    }
    void TearDown() override { EngineTest::TearDown(); }
};

TEST_F(FrameLoop, DriveErrorsSkipFramesUntilAClearingStatus)
{
    CountingApp app;
    struct Step
    {
        std::int32_t status;
        bool runs;
    };
    // 5 sets the flag; 0 keeps it; 1 clears it; 8 keeps the cleared flag.
    const Step steps[] = {{DVD_STATE_END, true},         {DVD_STATE_COVER_OPEN, false}, {DVD_STATE_END, false},
                          {DVD_STATE_BUSY, true},        {DVD_STATE_PAUSING, true},     {DVD_STATE_RETRY, false},
                          {DVD_STATE_COVER_CLOSED, true}};
    // One app takes all the steps, so their order matters: DVD_STATE_END runs a frame in the first
    // step but not in the third, where the open cover's flag still holds.
    for (const Step& step : steps)
    {
        DVDHostSetDriveStatus(step.status, false);
        int before = app.updates;
        app.SystemUpdate();
        EXPECT_EQ(app.updates - before, step.runs ? 1 : 0) << "status " << step.status;
    }
}

TEST_F(FrameLoop, SaveHidesDiscErrorsExceptAnOpenCover)
{
    CountingApp app;
    // Disallowing reset is what hides the missing disc: it reads as DVD_STATE_PAUSING, which does
    // not hold back the frame.
    _pEngine->SetResetAllowed(false);
    DVDHostSetDriveStatus(DVD_STATE_NO_DISK);
    EXPECT_EQ(ENgcEngine::NgcDvdGetDriveStatus(), DVD_STATE_PAUSING);
    app.SystemUpdate();
    EXPECT_EQ(app.updates, 1);
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    EXPECT_EQ(ENgcEngine::NgcDvdGetDriveStatus(), DVD_STATE_COVER_OPEN);
    _pEngine->SetResetAllowed(true);
    DVDHostSetDriveStatus(DVD_STATE_WRONG_DISK);
    EXPECT_EQ(ENgcEngine::NgcDvdGetDriveStatus(), DVD_STATE_WRONG_DISK);
}

TEST_F(FrameLoop, AMovieThatCannotLoadLeavesNoMovie)
{
    CountingApp app;
    // No resource with id 7 can be loaded here; the request is dropped within the frame and Update
    // still runs.
    app.PlayMovie(7, 0, 0);
    app.SystemUpdate();
    EXPECT_EQ(app.GetMovieState(), EApp::kMovieNone);
    EXPECT_EQ(app.GetCurrentMovie(), nullptr);
    EXPECT_EQ(app.updates, 1);
}

class MovieFrames : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        ASSERT_NE(_pEngine, nullptr);
        _pEngine->GetFrameEvent().Release();
    }
};

TEST_F(MovieFrames, AMovieLoadsThroughTheMovieManagerAndIsReleasedWhenItStops)
{
    // The payload is just 64 filler bytes, enough because only loading and release are checked.
    tavsdisc::Disc disc{{tavsdisc::Folder{"movies", {MakeResource("movies", "logo.thp", std::string(64, 'v'))}}}, {}};
    StartOn(disc);
    Start(_movieman, "movies");
    CountingApp app;
    app.PlayMovie(EResourceManager::CalcId("logo.thp"), 1, 2);
    app.SystemUpdate();
    ASSERT_NE(app.GetCurrentMovie(), nullptr);
    EXPECT_TRUE(app.IsMoviePlaying());
    EXPECT_TRUE(_resLoader.AreLoadsPaused());
    // Nothing decodes movies yet, so it is finished after its first frame
    // and stopped at the start of the next.
    EXPECT_EQ(app.GetMovieState(), EApp::kMovieNone);
    app.SystemUpdate();
    EXPECT_EQ(app.GetCurrentMovie(), nullptr);
    EXPECT_EQ(app.stopped, 1);
    EXPECT_FALSE(_resLoader.AreLoadsPaused());
    EXPECT_FALSE(_movieman.IsLoaded("logo.thp"));
    EXPECT_EQ(app.updates, 2);
}

} // namespace
