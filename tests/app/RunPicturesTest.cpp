// The game run headless at the display's pace on the demo disc, its shown
// frames written as pictures: the logo movie, drawn by the processor from
// its three planes, and the black screen after it match their goldens, and
// the run reports the frame cycle's 30 frames a second at 60 Hz.
#include "tests/support/PictureMatch.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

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
    EXPECT_TRUE(std::regex_search(run.out, std::regex("tavs: 120 frames, .*frame rate 30 a second"))) << run.out;

    // Frame 36 falls in the movie's last third, where its picture is held
    // (movie frames 24 to 35 of 36 at 24 a second), so a frame shown a few
    // retraces early or late still shows the same picture; frame 100 comes
    // after the movie.
    for (const char* name : {"frame-000036.png", "frame-000100.png"})
    {
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), image, error)) << error;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/run-" + name, report)) << report;
    }
    fs::remove_all(dir);
}

} // namespace
