/*
 * Plays small generated movies through the resource manager, the app's frame loop and the THP
 * player, and checks timing, drawing, sound, placement and the refusal of bad data. The tests
 * build their movies in memory, put them on a disc of their own and move time by hand with retrace
 * or audio steps, so results don't depend on the machine's speed. The renderer, the engine, the
 * player and the drive status are global, so the fixture's SetUp has to run before a movie starts.
 */
#include "engine/console/ENgcEngine.h"
#include "engine/console/ENgcMovie.h"
#include "engine/core/EApp.h"
#include "engine/core/EAudio.h"
#include "engine/core/EEngine.h"
#include "engine/core/EEvent.h"
#include "engine/core/EMovie.h"
#include "engine/core/ERenderServices.h"
#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/host/AudioSink.h"
#include "platform/thp/THPPlayer.h"
#include "tests/support/QuietRenderer.h"
#include "tests/support/ResourceDisc.h"
#include "tools/movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A renderer that draws nothing but the movie, into a frame buffer of its
// own, and gives every frame back at once.
class MovieRenderer : public QuietRenderer
{
public:
    // Logs the picture's number, or -1 when there is a movie but it yields no picture; without a
    // movie nothing is logged. FrameComplete follows, so the engine learns that the frame is over.
    void EndFrame() override
    {
        if (ENgcMovie* movie = ENgcGraphicsGetMovie())
            drew.push_back(movie->GetNextFrame() ? movie->GetLastFrame() : -1);
        if (_pEngine)
            _pEngine->FrameComplete();
    }
    void QueueCompletionEvent(EEvent& event) override { event.iRelease(); }
    const GXRenderModeObj* GetRenderMode() override { return &mode; }
    void* GetExternalFrameBuffer() override { return frameBuffer.data(); }
    int GetWidescreenOffset() override { return widescreen; }

    GXRenderModeObj mode;
    std::vector<std::uint16_t> frameBuffer = std::vector<std::uint16_t>(640 * 480, VI_XFB_BLACK);
    int widescreen = 0;
    std::vector<int> drew;
};

class CountingApp : public EApp
{
public:
    int stopped = 0;
    void MovieStopped() override { ++stopped; }
};

// A movie of `frames` pictures of width x height, each a flat grey that
// brightens frame by frame.
tavsdisc::Bytes MakeMovie(int frames, std::uint32_t width = 32, std::uint32_t height = 16, float rate = 30.0f,
                          bool sound = false)
{
    tavsmovie::MovieSource source;
    source.frameRate = rate;
    if (sound)
    {
        // A loud square wave at the output's own rate.
        source.hasSound = true;
        source.sound.sampleRate = AI_SAMPLE_RATE;
        // The length counts 30 pictures a second whatever rate was passed: 6 frames give a fifth
        // of a second. The sign flips every 40 samples, so one period is 80 samples.
        for (std::uint32_t i = 0; i < AI_SAMPLE_RATE * static_cast<std::uint32_t>(frames) / 30; ++i)
            source.sound.samples.push_back(static_cast<std::int16_t>((i / 40) % 2 ? 12000 : -12000));
    }
    for (int f = 0; f < frames; ++f)
    {
        tavsmovie::Picture picture;
        picture.width = width;
        picture.height = height;
        // Frame 0 has grey 40 and frame 7 has 180. The value is cut to 8 bits, so the brightening
        // holds up to frame 10 (240); frame 11 would wrap from 260 to 4.
        picture.rgb.assign(std::size_t{width} * height * 3, static_cast<std::uint8_t>(40 + 20 * f));
        source.frames.push_back(picture);
    }
    tavsmovie::Bytes movie;
    std::string error;
    EXPECT_TRUE(tavsmovie::BuildMovie(source, movie, error)) << error;
    return tavsdisc::Bytes(movie.begin(), movie.end());
}

class MoviePlayback : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // Movies start the audio frame clock; a manual one runs no thread
        // that could outlive the test.
        AIHostSetManualClock(true);
        _pRenderServices = &mRenderer;
        _pEngine->GetFrameEvent().Release();
        THPHostSetManualTiming(true);
    }
    void StartOnMovies(std::vector<std::pair<std::string, tavsdisc::Bytes>> movies)
    {
        tavsdisc::Folder folder{"movies", {}};
        for (auto& [name, bytes] : movies)
            folder.resources.push_back(tavsdisc::Resource{tavsdisc::ResourceId(name), bytes});
        StartOn(tavsdisc::Disc{{folder}, {}});
        Start(_movieman, "movies");
    }

    MovieRenderer mRenderer;
};

TEST_F(MoviePlayback, AMoviePlaysThroughTheFrameLoopAndStopsOnTheFrameAfterItEnds)
{
    StartOnMovies({{"logo.thp", MakeMovie(5)}});
    CountingApp app;
    app.PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1);
    app.SystemUpdate();
    ASSERT_NE(app.GetCurrentMovie(), nullptr);
    ASSERT_NE(app.GetCurrentMovie()->GetPlayer(), nullptr);
    EXPECT_EQ(app.GetMovieState(), EApp::kMoviePlaying);
    EXPECT_TRUE(_resLoader.AreLoadsPaused());

    // A 30 Hz movie moves on every second retrace.
    int frames = 1;
    // The bound of 100 keeps a movie that doesn't end from hanging the test. Five pictures of two
    // retraces each explain the minimum of 10 checked at the end.
    while (app.GetMovieState() == EApp::kMoviePlaying && frames < 100)
    {
        THPHostStepRetraces(1);
        app.SystemUpdate();
        ++frames;
    }
    EXPECT_EQ(app.GetMovieState(), EApp::kMovieNone);
    ASSERT_NE(app.GetCurrentMovie(), nullptr) << "the finished movie is stopped on the next frame";
    EXPECT_EQ(app.stopped, 0);
    // Ending takes two updates: the one that finds the movie finished sets the state to none, and
    // this one drops the movie, calls MovieStopped and lets loads run again.
    app.SystemUpdate();
    EXPECT_EQ(app.GetCurrentMovie(), nullptr);
    EXPECT_EQ(app.stopped, 1);
    EXPECT_FALSE(_resLoader.AreLoadsPaused());
    EXPECT_FALSE(_movieman.IsLoaded("logo.thp"));
    EXPECT_EQ(ENgcGraphicsGetMovie(), nullptr);

    // Every picture was drawn, in order, each for two frames.
    std::vector<int> seen;
    // Repeats and -1 entries are folded away, so 0, 0, 1, 1 becomes 0, 1. A skipped or reordered
    // picture would still show in the result.
    for (int frame : mRenderer.drew)
    {
        if (frame >= 0 && (seen.empty() || seen.back() != frame))
            seen.push_back(frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_GE(frames, 10);
}

TEST_F(MoviePlayback, ADiscErrorPausesTheMovieAndItResumesAtTheSameFrame)
{
    StartOnMovies({{"intro.thp", MakeMovie(8)}});
    auto* resource = static_cast<ERMovie*>(_movieman.AddRef("intro.thp"));
    ASSERT_NE(resource, nullptr);
    auto* movie = static_cast<ENgcMovie*>(resource->GetPlayer());
    ASSERT_NE(movie, nullptr);
    resource->Start(-1, -1);
    for (int i = 0; i < 4; ++i)
    {
        THPHostStepRetraces(1);
        ASSERT_TRUE(movie->GetNextFrame());
    }
    int before = movie->GetLastFrame();
    EXPECT_EQ(before, 2);

    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN, false);
    // With the cover open there is no picture and the player is found paused, so the ten retraces
    // below don't move the current frame. The movie must not count as finished, or it could not
    // resume.
    EXPECT_FALSE(movie->GetNextFrame()) << "no picture while the disc is out";
    EXPECT_EQ(THPPlayerGetState(), THP_STATE_PAUSE);
    THPHostStepRetraces(10);
    EXPECT_FALSE(movie->GetNextFrame());
    EXPECT_FALSE(resource->IsFinished());
    EXPECT_EQ(THPHostGetCurrentFrame(), before);

    // A disc that comes back reads "cover closed" first.
    DVDHostSetDriveStatus(DVD_STATE_COVER_CLOSED, false);
    EXPECT_TRUE(movie->GetNextFrame());
    EXPECT_EQ(movie->GetLastFrame(), before);
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    EXPECT_EQ(THPPlayerGetState(), THP_STATE_PLAY);
    THPHostStepRetraces(2);
    EXPECT_TRUE(movie->GetNextFrame());
    EXPECT_EQ(movie->GetLastFrame(), before + 1);
    resource->Stop();
    resource->DelRef();
}

// A picture reaches the screen through the processor: its luma plane on map
// 0 at the movie's size and its chroma planes on maps 1 and 2 at half of it,
// as 8-bit intensity textures, under one quad of format 0 the movie's size.
TEST_F(MoviePlayback, APictureIsDrawnAsThreeIntensityTexturesUnderOneQuad)
{
    StartOnMovies({{"intro.thp", MakeMovie(4)}});
    auto* resource = static_cast<ERMovie*>(_movieman.AddRef("intro.thp"));
    ASSERT_NE(resource, nullptr);
    auto* movie = static_cast<ENgcMovie*>(resource->GetPlayer());
    ASSERT_NE(movie, nullptr);
    resource->Start(10, 20);
    // The recording backend keeps the drawing commands as text lines. GXDrawDone comes before
    // TakeLines so that the picture's commands are complete, and the earlier backend returns once
    // the lines are taken, because this one is a local.
    GXRecordingBackend recording;
    GXBackend* previous = GXHostSetBackend(&recording);
    THPHostStepRetraces(1);
    ASSERT_TRUE(movie->GetNextFrame());
    GXDrawDone();
    const std::vector<std::string> lines = recording.TakeLines();
    GXHostSetBackend(previous);
    auto has = [&](std::initializer_list<const char*> parts) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const char* part) { return line.find(part) != std::string::npos; });
        });
    };
    EXPECT_TRUE(has({"GXLoadTexObj map=0 ", " width=32 height=16 format=I8"}));
    EXPECT_TRUE(has({"GXLoadTexObj map=1 ", " width=16 height=8 format=I8"}));
    EXPECT_TRUE(has({"GXLoadTexObj map=2 ", " width=16 height=8 format=I8"}));
    EXPECT_TRUE(has({"GXBegin primitive=quads format=0 vertices=4"}));
    resource->Stop();
    resource->DelRef();
}

TEST_F(MoviePlayback, AMovieWithABadHeaderIsRefusedAndTheProgramGoesOn)
{
    tavsdisc::Bytes bad = MakeMovie(3);
    bad[7] ^= 0x01; // the version
    StartOnMovies({{"bad.thp", bad}, {"good.thp", MakeMovie(2)}});
    CountingApp app;
    app.PlayMovie(EResourceManager::CalcId("bad.thp"), -1, -1);
    app.SystemUpdate();
    // A refused movie still becomes the current one, but without a player and already finished.
    // The next update then clears it just as it does a movie that played out.
    ERMovie* refused = app.GetCurrentMovie();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetPlayer(), nullptr);
    EXPECT_TRUE(refused->IsFinished());
    EXPECT_EQ(app.GetMovieState(), EApp::kMovieNone);
    app.SystemUpdate();
    EXPECT_EQ(app.GetCurrentMovie(), nullptr);

    // The player is free for the next movie.
    app.PlayMovie(EResourceManager::CalcId("good.thp"), -1, -1);
    app.SystemUpdate();
    ASSERT_NE(app.GetCurrentMovie(), nullptr);
    EXPECT_NE(app.GetCurrentMovie()->GetPlayer(), nullptr);
    EXPECT_EQ(app.GetMovieState(), EApp::kMoviePlaying);
    app.StopMovie();
    app.SystemUpdate();
    EXPECT_EQ(app.GetCurrentMovie(), nullptr);
}

// The peak of the samples a WAV file of the audio output holds.
int WavPeak(const std::string& path)
{
    // The -1 for a file that can't be opened fails both later checks, above 8000 and exactly 0, so
    // a missing file doesn't pass as silence.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    // Skips a 44-byte header and reads 16-bit little-endian samples after it. Bytes 0x20 0xD1 make
    // 0xD120, which is -12000 and counts as a peak of 12000.
    std::fseek(file, 44, SEEK_SET);
    int peak = 0;
    unsigned char pair[2];
    while (std::fread(pair, 1, 2, file) == 2)
    {
        int sample = static_cast<std::int16_t>(pair[0] | (pair[1] << 8));
        peak = std::max(peak, std::abs(sample));
    }
    std::fclose(file);
    return peak;
}

TEST_F(MoviePlayback, ItsSoundIsMixedAfterTheVoicesAndDroppedWhilePaused)
{
    StartOnMovies({{"loud.thp", MakeMovie(6, 32, 16, 30.0f, true)}});
    auto* resource = static_cast<ERMovie*>(_movieman.AddRef("loud.thp"));
    ASSERT_NE(resource, nullptr);
    ASSERT_NE(resource->GetPlayer(), nullptr);
    resource->Start(-1, -1);
    ASSERT_TRUE(THPHostWaitForSound());
    std::string path = (mFolder.Disc().parent_path() / "movie-sound.wav").string();
    std::string error;

    ASSERT_TRUE(HostSetAudioOutput("wav:" + path, error)) << error;
    AIHostStepFrames(20);
    // The output is closed before WavPeak opens the same file. The threshold of 8000 leaves room
    // below the wave's 12000 for what compression changes.
    HostCloseAudioOutput();
    EXPECT_GT(WavPeak(path), 8000) << "the movie is heard";

    // PauseSound returns the setting it replaces: false here, because the sound was running, and
    // true at the release below.
    EXPECT_FALSE(ENgcMovie::PauseSound(true));
    ASSERT_TRUE(HostSetAudioOutput("wav:" + path, error)) << error;
    AIHostStepFrames(20);
    HostCloseAudioOutput();
    EXPECT_EQ(WavPeak(path), 0) << "paused sound adds nothing";
    EXPECT_TRUE(ENgcMovie::PauseSound(false));

    resource->Stop();
    resource->DelRef();
}

struct PlacementCase
{
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    int widescreen;
    int x;
    int y;
    int expectedX;
    int expectedY;
};

class MoviePlacement : public MoviePlayback, public testing::WithParamInterface<PlacementCase>
{
};

TEST_P(MoviePlacement, StartCentresWithTheWidescreenOffset)
{
    const PlacementCase& c = GetParam();
    StartOnMovies({{"m.thp", MakeMovie(1, c.width, c.height)}});
    mRenderer.widescreen = c.widescreen;
    auto* resource = static_cast<ERMovie*>(_movieman.AddRef("m.thp"));
    ASSERT_NE(resource, nullptr);
    ASSERT_NE(resource->GetPlayer(), nullptr);
    resource->Start(c.x, c.y);
    EXPECT_EQ(resource->GetPlayer()->GetX(), c.expectedX);
    EXPECT_EQ(resource->GetPlayer()->GetY(), c.expectedY);
    resource->Stop();
    resource->DelRef();
}

// The rows fit a 640 by 480 screen on which the offset widens the picture on both sides. Width 320
// with offset 10 becomes 340, so (640 - 340) / 2 = 150, less 10 gives 140. Width 600 with offset
// 40 becomes 680, which is too wide, so the start is held at 0, less 40 gives -40. Heights take no
// offset: (480 - 448) / 2 = 16, and 500 is held at 0.
INSTANTIATE_TEST_SUITE_P(Movies, MoviePlacement,
                         testing::Values(PlacementCase{"FullWidthOn480Lines", 640, 448, 0, -1, -1, 0, 16},
                                         PlacementCase{"NarrowWithWidescreen", 320, 240, 10, -1, -1, 140, 120},
                                         PlacementCase{"WiderThanTheScreenOnceWidened", 600, 400, 40, -1, -1, -40, 40},
                                         PlacementCase{"TallerThanTheScreen", 64, 500, 0, -1, -1, 288, 0},
                                         PlacementCase{"GivenPlaceKept", 64, 32, 40, 7, 9, 7, 9}),
                         [](const testing::TestParamInfo<PlacementCase>& row) { return row.param.name; });

} // namespace
