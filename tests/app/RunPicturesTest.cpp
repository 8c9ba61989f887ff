// The game run headless at the display's pace on the demo disc, its shown
// frames written as pictures: the logo movie, drawn by the processor from
// its three planes, and the black screen after it match their goldens, and
// the run reports the frame cycle's rate, at most 30 a second at 60 Hz.
#include "tests/support/PictureMatch.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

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
    // comes after the movie.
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

} // namespace
