// The game run headless at the display's pace on the demo disc, its shown
// frames written as pictures: the logo movie, drawn by the processor from
// its three planes, and the island the game shows after it match their goldens, and
// the run reports the frame cycle's rate, at most 30 a second at 60 Hz.
#include "tests/support/PictureMatch.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The share of pixels whose channels all lie within the pictures' tolerance;
// 0 for pictures of different sizes.
double SharedPixels(const picture::Image& a, const picture::Image& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 0.0;
    std::size_t matching = 0;
    for (std::size_t p = 0; p + 2 < a.rgb.size(); p += 3)
    {
        bool within = true;
        for (std::size_t c = 0; c < 3; ++c)
            within = within && std::abs(int{a.rgb[p + c]} - int{b.rgb[p + c]}) <= picture::kTolerance;
        matching += within ? 1 : 0;
    }
    return static_cast<double>(matching) / static_cast<double>(a.rgb.size() / 3);
}

TEST(RunPictures, TheLogoMovieAndALaterFrameMatchTheirGoldensAtThirtyFramesASecond)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-run-pictures-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    const runtest::Outcome built = runtest::Spawn({TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, (dir / "disc").string()}, dir);
    ASSERT_EQ(built.status, 0) << built.err;
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", (dir / "disc").string(), "--nand", (dir / "nand").string(),
                        "--frames", "120", "--screens", (dir / "shots").string()},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Two retraces a frame at 60 Hz: the frame cycle never reports more than
    // 30 a second. How close to 30 a run comes depends on the host's load (a
    // sanitizer build on a busy machine shows fewer), so the rate is only
    // bounded here; a quiet run shows 30.
    std::smatch rate;
    ASSERT_TRUE(std::regex_search(run.out, rate, std::regex("tavs: 120 frames, .*frame rate (\\d+) a second")))
        << run.out;
    EXPECT_GE(std::stoi(rate[1].str()), 1) << run.out;
    EXPECT_LE(std::stoi(rate[1].str()), 30) << run.out;

    // The movie's last third holds one picture (movie frames 24 to 35 of 36
    // at 24 a second). Which shown frames fall in it depends on how fast the
    // host decodes (a sanitizer build is slower), so the frame of the run
    // that is nearest the logo's golden stands for the movie; frame 100
    // comes after the movie, when the game shows the island.
    picture::Image logo;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/run-frame-000036.png", logo, error)) << error;
    picture::Image nearest;
    double best = -1.0;
    for (int frame = 20; frame <= 90; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        picture::Image image;
        if (!picture::ReadPng((dir / "shots" / name).string(), image, error))
            continue;
        const double share = SharedPixels(image, logo);
        if (share > best)
        {
            best = share;
            nearest = image;
        }
    }
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(nearest, std::string(TAVS_GOLDEN_DIR) + "/run-frame-000036.png", report))
        << report;
    picture::Image after;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-000100.png").string(), after, error)) << error;
    EXPECT_TRUE(picture::MatchesGolden(after, std::string(TAVS_GOLDEN_DIR) + "/run-frame-000100.png", report))
        << report;
    fs::remove_all(dir);
}

// A game day of the demo island drawn every 5,400 ticks (three game hours):
// eight pictures, each named in the report with its game time; those of the
// morning, noon, the evening's rain and the night's lamps match their
// goldens, and drawing leaves the run's checksum as it is without pictures.
// Without a graphics context the run still ends well, drawing nothing.
TEST(RunPictures, TheIslandsGameDayMatchesItsGoldensAndDrawingKeepsTheChecksum)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-island-day-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const runtest::Outcome built = runtest::Spawn({TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, (dir / "disc").string()}, dir);
    ASSERT_EQ(built.status, 0) << built.err;
    auto play = [&](const char* nand, const char* shots) {
        fs::create_directories(dir / nand);
        std::vector<std::string> args = {TAVS_PROGRAM_TAVS,     "simulate", "--disc", (dir / "disc").string(), "--nand",
                                         (dir / nand).string(), "--ticks",  "43200",  "--report-every",        "0"};
        if (shots)
            args.insert(args.end(), {"--screens", (dir / shots).string(), "--screens-every", "5400"});
        return runtest::Spawn(args, dir);
    };
    const runtest::Outcome drawn = play("drawn", "shots");
    ASSERT_EQ(drawn.status, 0) << drawn.out << drawn.err;
    const runtest::Outcome undrawn = play("undrawn", nullptr);
    ASSERT_EQ(undrawn.status, 0) << undrawn.out << undrawn.err;
    const std::regex checksum("simulate: checksum ([0-9A-F]{8})");
    std::smatch a;
    std::smatch b;
    ASSERT_TRUE(std::regex_search(drawn.out, a, checksum)) << drawn.out;
    ASSERT_TRUE(std::regex_search(undrawn.out, b, checksum)) << undrawn.out;
    EXPECT_EQ(a[1].str(), b[1].str());
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    const std::regex named("simulate: (\\d\\d:\\d\\d) picture (\\S+)");
    std::vector<std::string> times;
    for (auto it = std::sregex_iterator(drawn.out.begin(), drawn.out.end(), named); it != std::sregex_iterator(); ++it)
    {
        times.push_back((*it)[1].str());
        EXPECT_TRUE(fs::exists(dir / "shots" / (*it)[2].str())) << (*it)[2].str();
    }
    const std::vector<std::string> kTimes = {"09:30", "12:30", "15:30", "18:30", "21:30", "00:30", "03:30", "06:30"};
    EXPECT_EQ(times, kTimes) << drawn.out;
    // The same seed draws the same pictures, byte for byte.
    const runtest::Outcome again = play("again", "again-shots");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
    {
        std::ifstream first(entry.path(), std::ios::binary);
        std::ifstream second(dir / "again-shots" / entry.path().filename(), std::ios::binary);
        const std::string one((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
        const std::string two((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(!one.empty() && one == two) << entry.path().filename();
    }
    for (const char* at : {"0930", "1230", "1830", "0030"})
    {
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / ("001-" + std::string(at) + ".png")).string(), image, error))
            << error;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/island-" + at + ".png", report))
            << at << ": " << report;
    }
    fs::remove_all(dir);
}

// Without the movie the game enters the demo house at once and plays it
// live, every frame drawn: the run ends well (with or without a graphics
// context) and the island's frame matches its golden.
TEST(RunPictures, ThePlayedGameShowsTheIsland)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-island-live-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    const runtest::Outcome built = runtest::Spawn({TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, (dir / "disc").string()}, dir);
    ASSERT_EQ(built.status, 0) << built.err;
    const runtest::Outcome run = runtest::Spawn({TAVS_PROGRAM_TAVS, "-nomovies", "--disc", (dir / "disc").string(),
                                                 "--nand", (dir / "nand").string(), "--frames", "60", "--screens",
                                                 (dir / "shots").string(), "--screens-every", "30"},
                                                dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-000030.png").string(), image, error)) << error;
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/run-island-000030.png", report))
        << report;
    fs::remove_all(dir);
}

} // namespace
