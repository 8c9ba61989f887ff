// The game run headless at the display's pace on the demo disc, its shown
// frames written as pictures: the logo movie, drawn by the processor from
// its three planes, matches its golden, the game's camera then shows the
// world, and the run reports the frame cycle's rate, at most 30 a second at
// 60 Hz. A game day of `tavs simulate` seen by the camera that follows the
// selected tav matches its goldens.
#include "foundation/io/EChecksum.h"
#include "game/save/OptionsBlock.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A rectangle of a picture, for a golden of the part that is the same from
// run to run; the caller keeps it inside the picture.
picture::Image Cut(const picture::Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
{
    picture::Image part;
    part.width = w;
    part.height = h;
    for (std::uint32_t row = y; row < y + h; ++row)
    {
        const auto from = image.rgb.begin() + static_cast<std::ptrdiff_t>(3 * (row * image.width + x));
        part.rgb.insert(part.rgb.end(), from, from + static_cast<std::ptrdiff_t>(3 * w));
    }
    return part;
}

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

// Each frame's picture of a run's folder of pictures against its golden.
// A run's picture of `frame` out of its --screens folder; false, with the
// reason, when it cannot be read.
bool ReadShot(const fs::path& shots, int frame, picture::Image& image, std::string& error)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    if (picture::ReadPng((shots / name).string(), image, error))
        return true;
    error = std::string(name) + ": " + error;
    return false;
}

void ExpectFramesMatchGoldens(const fs::path& shots, std::initializer_list<std::pair<int, const char*>> screens)
{
    for (const auto& [frame, golden] : screens)
    {
        picture::Image image;
        std::string error;
        if (!ReadShot(shots, frame, image, error))
        {
            ADD_FAILURE() << error;
            continue;
        }
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + golden, report))
            << golden << ": " << report;
    }
}

// Whether a picture is more than one flat colour: a tenth of its pixels
// differ from its first by more than the pictures' tolerance.
bool HasDetail(const picture::Image& image)
{
    if (image.rgb.size() < 3)
        return false;
    std::size_t differing = 0;
    for (std::size_t p = 0; p + 2 < image.rgb.size(); p += 3)
    {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c)
            differs = differs || std::abs(int{image.rgb[p + c]} - int{image.rgb[c]}) > picture::kTolerance;
        differing += differs ? 1 : 0;
    }
    return differing * 10 >= image.rgb.size() / 3;
}

// The player's road into the demo house (the demo-house script, which
// continues the demo save from the main menu): the frames on which its
// screens come up. The maker's logo plays from the first, the start screen
// from the second; the last is the first frame of live mode, the loading
// screen gone. The new game's road (the run's input script) is the same up
// to the main menu.
constexpr int kRoadLogoMovie = 138;
constexpr int kRoadStartScreen = 203;
constexpr int kRoadInLevel = 439;
constexpr int kRoadLiveMode = 482;
// Live mode once the start-up camera has come down into the house: the
// living room, its armchairs and sofa, and the selected tav under its
// plumb beside the other two.
constexpr int kRoadInTheHouse = kRoadLiveMode + 264;

// The demo-house script with `more` (lines of later frames) after it,
// written into `dir`.
fs::path DemoHouseScript(const fs::path& dir, const std::string& more)
{
    const fs::path path = dir / "road.txt";
    std::ofstream script(path);
    script << runtest::ReadFile(TAVS_DEMO_HOUSE_SCRIPT) << more;
    return path;
}

// In the demo house Ivy reads the paper, which offers her a job at 7:07
// (the offer's window comes up at frame 1616 and holds the game): a run
// that plays on past it declines the offer with the window's "Decline".
constexpr const char* kDeclineTheJobOffer = "1640 remote0 nunchuk 0 0 pointer 0.22 0.487\n"
                                            "1650 remote0 nunchuk 0 0 pointer 0.22 0.487 A\n"
                                            "1652 remote0 nunchuk 0 0 pointer 0.22 0.487\n"
                                            "1660 remote0 nunchuk 0 0\n";
// The second offer, whose window comes up at frame 1687 once the first is
// declined.
constexpr const char* kDeclineTheSecondJobOffer = "1710 remote0 nunchuk 0 0 pointer 0.22 0.487\n"
                                                  "1720 remote0 nunchuk 0 0 pointer 0.22 0.487 A\n"
                                                  "1722 remote0 nunchuk 0 0 pointer 0.22 0.487\n"
                                                  "1730 remote0 nunchuk 0 0\n";

// The flash folder `nand` made and given the demo save, the default
// neighbourhood as it starts, in slot 1: what the demo-house script loads.
// Empty when it was made, else why not.
std::string GiveDemoSave(const fs::path& disc, const fs::path& nand)
{
    fs::create_directories(nand);
    const runtest::Outcome saved = runtest::Spawn(
        {TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand", nand.string(), "--ticks", "0", "--save"},
        nand.parent_path());
    if (saved.status != 0)
        return "the demo save was not made: " + saved.out + saved.err;
    return {};
}

// The frame's upper left, where the clock and the action panel stand; an
// empty picture for a frame smaller than that.
picture::Image UpperLeft(const picture::Image& frame, std::uint32_t width, std::uint32_t height)
{
    picture::Image part;
    if (frame.width < width || frame.height < height)
        return part;
    part.width = width;
    part.height = height;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const auto row = frame.rgb.begin() + static_cast<std::ptrdiff_t>(y * frame.width * 3);
        part.rgb.insert(part.rgb.end(), row, row + width * 3);
    }
    return part;
}

TEST(RunPictures, TheLogoMovieMatchesItsGoldenAndTheGameFollowsItAtThirtyFramesASecond)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-run-pictures-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The road through the notices to the logo movie, at the display's pace.
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        TAVS_ROAD_SCRIPT, "--frames", "300", "--screens", (dir / "shots").string()},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("flow " + std::to_string(kRoadLogoMovie) + " TAVS 4 "), std::string::npos) << run.out;
    // Two retraces a frame at 60 Hz: the frame cycle never reports more than
    // 30 a second. How close to 30 a run comes depends on the host's load (a
    // sanitizer build on a busy machine shows fewer), so the rate is only
    // bounded here; a quiet run shows 30.
    std::smatch rate;
    ASSERT_TRUE(std::regex_search(run.out, rate, std::regex("tavs: 300 frames, .*frame rate (\\d+) a second")))
        << run.out;
    EXPECT_GE(std::stoi(rate[1].str()), 1) << run.out;
    EXPECT_LE(std::stoi(rate[1].str()), 30) << run.out;

    // The logo's sub-screen holds one picture for its two seconds. Which
    // shown frames fall in it depends on how fast the host runs the movie
    // (a sanitizer build is slower), so the frame of the run that is nearest
    // the logo's golden stands for the logo; frame 290 comes after it, when
    // the game shows its start screen.
    picture::Image logo;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/run-frame-000036.png", logo, error)) << error;
    picture::Image nearest;
    double best = -1.0;
    for (int frame = kRoadLogoMovie; frame < kRoadStartScreen; ++frame)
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
    // Frame 290 shows the start screen: not the logo, and not one flat
    // colour.
    picture::Image after;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-000290.png").string(), after, error)) << error;
    EXPECT_LT(SharedPixels(after, logo), 0.5);
    EXPECT_TRUE(HasDetail(after));
    fs::remove_all(dir);
}

// What a picture line says the view was: where the selected tav stood, and
// where the player camera looked and how far it had zoomed.
struct View
{
    std::string time;
    std::string file;
    bool tavInWorld = false;
    double tavX = 0.0;
    double tavY = 0.0;
    std::string mode;
    double zoom = 0.0;
    double minZoom = 0.0;
    double maxZoom = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    bool directorFree = false;
    bool tavInSight = false;
};

std::vector<View> PictureViews(const std::string& out)
{
    const std::regex line(
        "simulate: (\\d\\d:\\d\\d) picture (\\S+) of ([^\\n]*?)(?: at (-?[0-9.]+) (-?[0-9.]+))?"
        "(?: out of the world)?, camera (\\w+) zoom [-0-9.]+ actual (-?[0-9.]+) of (-?[0-9.]+) to "
        "(-?[0-9.]+) target (-?[0-9.]+) (-?[0-9.]+) -?[0-9.]+ eye [-0-9. ]+, director (free|in control), "
        "walls down in \\d+ of \\d+ runs, tav (in sight|hidden by walls)");
    std::vector<View> views;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        View view;
        view.time = m[1].str();
        view.file = m[2].str();
        view.tavInWorld = m[4].matched;
        if (view.tavInWorld)
        {
            view.tavX = std::stod(m[4].str());
            view.tavY = std::stod(m[5].str());
        }
        view.mode = m[6].str();
        view.zoom = std::stod(m[7].str());
        view.minZoom = std::stod(m[8].str());
        view.maxZoom = std::stod(m[9].str());
        view.targetX = std::stod(m[10].str());
        view.targetY = std::stod(m[11].str());
        view.directorFree = m[12].str() == "free";
        view.tavInSight = m[13].str() == "in sight";
        views.push_back(view);
    }
    return views;
}

// The mean of every channel of every pixel: how bright a picture is.
double MeanChannel(const picture::Image& image)
{
    if (image.rgb.empty())
        return 0.0;
    double sum = 0.0;
    for (std::uint8_t value : image.rgb)
        sum += value;
    return sum / static_cast<double>(image.rgb.size());
}

// A game day of the demo house drawn every 5,400 ticks (three game hours)
// through the player camera, which follows the selected tav: eight
// pictures, each named in the report with its game time, the tav and the
// camera; those of the morning, noon, the evening's rain and the night's
// lamps match their goldens, and drawing leaves the run's checksum as it is
// without pictures. Without a graphics context the run still ends well,
// drawing nothing.
TEST(RunPictures, TheHousesGameDaySeenByTheFollowingCameraMatchesItsGoldensAndKeepsTheChecksum)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-house-day-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto play = [&](const char* nand, const char* shots) {
        fs::create_directories(dir / nand);
        std::vector<std::string> args = {TAVS_PROGRAM_TAVS,     "simulate", "--disc", disc.string(),    "--nand",
                                         (dir / nand).string(), "--ticks",  "43200",  "--report-every", "0"};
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
    const std::vector<View> views = PictureViews(drawn.out);
    std::vector<std::string> times;
    int followed = 0;
    for (const View& view : views)
    {
        times.push_back(view.time);
        EXPECT_TRUE(fs::exists(dir / "shots" / view.file)) << view.file;
        // The camera follows the selected tav: its look-at within a tile
        // and a half of the tav on the ground (a dead zone of at most one
        // squared, a side shift of at most a half), its zoom within range.
        if (view.tavInWorld && view.directorFree)
        {
            ++followed;
            EXPECT_LE(std::hypot(view.targetX - view.tavX, view.targetY - view.tavY), 1.5) << view.time;
            EXPECT_GE(view.zoom, view.minZoom) << view.time;
            EXPECT_LE(view.zoom, view.maxZoom) << view.time;
            // No wall the camera looks through stands between it and her.
            EXPECT_TRUE(view.tavInSight) << view.time;
        }
    }
    const std::vector<std::string> kTimes = {"09:30", "12:30", "15:30", "18:30", "21:30", "00:30", "03:30", "06:30"};
    EXPECT_EQ(times, kTimes) << drawn.out;
    // The demo's tav is at home all day: a day where none of the pictures
    // was taken following her would check nothing above.
    EXPECT_GT(followed, 0) << drawn.out;
    // Eight pictures and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shots"), fs::directory_iterator()), 8) << drawn.out;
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
        // The day turns at midnight: half past midnight is the second day's.
        const std::string day = std::string(at) == "0030" ? "002-" : "001-";
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / (day + at + ".png")).string(), image, error)) << error;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/house-" + at + ".png", report))
            << at << ": " << report;
        // At half past midnight the lamps are lit: the room the camera
        // looks into is brighter than the house with its lamps out, whose
        // picture averaged 41 of 255 over its channels.
        if (std::string(at) == "0030")
        {
            EXPECT_GT(MeanChannel(image), 55.0) << at;
        }
    }
    fs::remove_all(dir);
}

// Moments of the demo morning, each drawn at one tick of `tavs simulate`:
// at 06:37 Ivy walks through the door between the two rooms (tile 15 20),
// the camera following her, the sleepers lying in their beds beyond; at
// 07:09 the first watcher switches the set on and the director takes the
// set's own shot, which at 07:10 holds the camera: the set in front, the
// household beyond it facing the screen.
TEST(RunPictures, TheMorningsMomentsMatchTheirGoldens)
{
    const struct
    {
        const char* golden;
        int tick;
        const char* time;
        bool directorFree;
        const char* traced;
    } kMoments[] = {
        {"house-door-walk", 230, "06:37", true, "of Ivy at 15.50 20.69,"},
        {"house-tv-shot", 1200, "07:10", false, "simulate: 01-01 07:09 camera easing to shot"},
    };
    const fs::path dir = fs::temp_directory_path() / ("tavs-moments-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    for (const auto& moment : kMoments)
    {
        SCOPED_TRACE(moment.golden);
        const fs::path nand = dir / moment.golden / "nand";
        const fs::path shots = dir / moment.golden / "shots";
        fs::create_directories(nand);
        const std::string tick = std::to_string(moment.tick);
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand", nand.string(), "--ticks",
                            std::to_string(moment.tick + 1), "--report-every", "0", "--screens", shots.string(),
                            "--screens-every", tick},
                           dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(moment.traced), std::string::npos) << run.out;
        if (picture::Skipped())
            continue;
        const std::vector<View> views = PictureViews(run.out);
        ASSERT_EQ(views.size(), 1u) << run.out;
        EXPECT_EQ(views[0].time, moment.time);
        EXPECT_EQ(views[0].directorFree, moment.directorFree);
        EXPECT_TRUE(views[0].tavInSight);
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((shots / views[0].file).string(), image, error)) << error;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + moment.golden + ".png", report))
            << report;
    }
    fs::remove_all(dir);
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
}

// The player's road from power-on into the demo house: the demo-house
// script's presses take the game through the health warning, the
// attachment screen, the logo movie, the start-up load, the start screen,
// the main menu's load and the menu's list of saves into the demo save,
// then into the level, where live mode plays once the loading screen is
// gone. States 3, 5 and 6 are left in their first update, so no frame ends
// in them. The warning, the start screen, the menu and a frame of live mode
// in the demo house match their goldens, and a second run takes the same
// road frame for frame, drawn or not.
TEST(RunPictures, TheScriptedRoadGoesThroughTheFrontEndIntoLiveModeFrameForFrame)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-road-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto play = [&](const char* name, bool drawn) {
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                         "--disc",
                                         disc.string(),
                                         "--nand",
                                         (dir / name / "nand").string(),
                                         "--input",
                                         TAVS_DEMO_HOUSE_SCRIPT,
                                         "--fast",
                                         "--frames",
                                         std::to_string(kRoadInTheHouse + 10),
                                         "--audio",
                                         "none"};
        if (drawn)
            args.insert(args.end(), {"--screens", (dir / name / "shots").string(), "--screens-every", "2"});
        const runtest::Outcome run = runtest::Spawn(args, dir / name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("flow ", 0) == 0)
                lines += line + "\n";
        return lines;
    };
    const std::string trace = play("first", true);
    std::vector<int> states;
    const std::regex line("flow (\\d+) TAVS (\\d+) [^,]*, loading screen (\\w+( \\w+)?)\n");
    std::string lastLoading;
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it)
    {
        const int state = std::stoi((*it)[2].str());
        if (states.empty() || states.back() != state)
            states.push_back(state);
        lastLoading = (*it)[3].str();
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 4, 7, 8, 9, 10, 11, 13, 14, 19, 14})) << trace;
    EXPECT_EQ(lastLoading, "down") << trace;
    EXPECT_NE(trace.find("flow " + std::to_string(kRoadLiveMode) + " TAVS 14 in level, loading screen down\n"),
              std::string::npos)
        << trace;
    // Undrawn, the same road on the same frames.
    EXPECT_EQ(play("second", false), trace);
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    // The warning's first page, the start screen with its press-start line
    // (up from its first 5 s, 155 frames, for 13 frames at a time), the UI's
    // main menu and the demo house in live mode.
    ExpectFramesMatchGoldens(dir / "first" / "shots", {{40, "road-health-warning.png"},
                                                       {kRoadStartScreen + 157, "road-start-screen.png"},
                                                       {410, "road-main-menu.png"},
                                                       {kRoadInTheHouse, "road-live-house.png"}});
    fs::remove_all(dir);
}

// A message window in the played game answered as a player answers it: the
// remote's batteries run low at the start screen, the window comes up over
// it, and a press with the pointer on its button takes it away.
// A new game's road from the main menu (the road's script, the player
// making the household): the menu's new game leads through the pre-game
// into create-a-family, whose screen the background step built over the
// default neighbourhood's first household; its windows are answered, the
// three tavs it holds deleted, "add a tav" and "create a new tav" open
// create-a-tav in its
// place, where the traits are seen, a lifetime wish chosen and the tav
// validated; create-a-family comes back with her, and "done" writes the
// household into the town and asks the flow for the game (request 10),
// which enters the level and live mode on the household's house, where the
// entry map opens; panned to the lots, it sells the household an empty lot,
// and live mode goes on with the tav there. The run prints each flow
// request and the screens the UI loads; the household's tutorial, a tav's
// menu, the delete window, create-a-tav's basics and wish list, the entry
// map and the tav on her new lot match their goldens.
TEST(RunPictures, ANewGameMakesItsHouseholdInCreateAFamilyAndGoesIntoTheGame)
{
    constexpr int kFrames = 2010;
    const fs::path dir = fs::temp_directory_path() / ("tavs-new-family-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     TAVS_ROAD_SCRIPT,
                                     "--fast",
                                     "--frames",
                                     std::to_string(kFrames),
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The first frame from `from` on of a line that matches; -1 for none.
    auto frameOf = [&](const std::string& what, int from = 0) {
        const std::regex line("\n(?:ui|flow|request) (\\d+) " + what + "\n");
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line); it != std::sregex_iterator(); ++it)
            if (const int frame = std::stoi((*it)[1].str()); frame >= from)
                return frame;
        return -1;
    };
    const std::string loadCF1 = "call cmdProc\\(\"LoadCustomScreen\", \"CF1\", \"0\"\\)";
    const int newGame = frameOf("code 30 posted");
    const int setUp = frameOf("code 6 accepted", newGame);
    const int family = frameOf("TAVS 12 create a family, loading screen down", setUp);
    const int shown = frameOf(loadCF1, setUp);
    const int left = frameOf("call cmdProc\\(\"RemoveScreen\", \"CF1\"\\)", shown);
    const int tav = frameOf("call cmdProc\\(\"LoadCustomScreen\", \"CS1\", \"0\"\\)", left);
    const int ready = frameOf("call hideAnimatedLoadingClock\\(\\)", tav);
    const int wish = frameOf("call Engine_updateSelectedLifeTimeWish_Flash\\(\\)", 1070);
    const int kept = frameOf("call cmdProc\\(\"RemoveScreen\", \"CS1\"\\)", tav);
    const int back = frameOf(loadCF1, kept);
    const int done = frameOf("code 10 posted", back);
    const int accepted = frameOf("code 10 accepted", done);
    const int level = frameOf("TAVS 13 pre-game setup, .*", accepted);
    const int live = frameOf("TAVS 19 live mode start, .*", level);
    const int entryMap = frameOf("call cmdProc\\(\"LoadCustomScreen\", \"TV1\", \"0\"\\)", live);
    const int flags = frameOf("call Engine_setFlag_Flash\\(\"4\"\\)", entryMap);
    const int lotWindow = frameOf("call Engine_showInformationWindow_Flash\\(\\)", entryMap);
    const int mapClosed = frameOf("call cmdProc\\(\"RemoveScreen\", \"TV1\"\\)", lotWindow);
    ASSERT_GT(newGame, 0) << run.out;
    EXPECT_GT(setUp, newGame) << run.out;
    EXPECT_GT(family, setUp) << run.out;
    EXPECT_GT(shown, setUp) << run.out;
    // Create-a-tav takes the household's place on "create a new tav" (the
    // press at 706 is let go at 708), and gives it back on "validate" (1110).
    EXPECT_GE(left, 706) << run.out;
    EXPECT_EQ(tav, left) << run.out;
    EXPECT_GT(ready, tav) << run.out;
    EXPECT_LT(ready, 985) << run.out;
    EXPECT_GE(wish, 1070) << run.out;
    EXPECT_LE(wish, 1073) << run.out;
    EXPECT_GE(kept, 1110) << run.out;
    EXPECT_EQ(back, kept) << run.out;
    // "Done" with the household of one adult goes straight to the game: the
    // flow takes the request at once and leaves create-a-family for the
    // level.
    EXPECT_GE(done, 1260) << run.out;
    EXPECT_LE(done, 1263) << run.out;
    EXPECT_EQ(accepted, done) << run.out;
    EXPECT_GT(level, accepted) << run.out;
    EXPECT_GT(live, level) << run.out;
    // The household plays its house, and the game opens the map its first
    // lot is bought on.
    EXPECT_GT(entryMap, live) << run.out;
    // A flag for the house lot and each of the four empty lots, the lot's
    // window on the press at 1781, and the map gone once the lot is bought
    // and saving declined (1871).
    EXPECT_GE(flags, entryMap) << run.out;
    EXPECT_LE(flags, entryMap + 2) << "the flags once the movie is ready\n" << run.out;
    EXPECT_GE(lotWindow, 1781) << run.out;
    EXPECT_LE(lotWindow, 1784) << run.out;
    EXPECT_GE(mapClosed, 1871) << run.out;
    EXPECT_LE(mapClosed, 1876) << run.out;
    EXPECT_NE(run.out.find(" plays house 1 of the default neighbourhood\n"), std::string::npos) << run.out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    const std::pair<int, const char*> screens[] = {
        {480, "new-family-tutorial.png"},      {520, "new-family-tav-menu.png"}, {540, "new-family-delete.png"},
        {1000, "new-family-create-a-tav.png"}, {1080, "new-family-wishes.png"},  {1770, "new-family-entry-map.png"},
        {2000, "new-family-new-lot.png"},
    };
    for (const auto& [frame, golden] : screens)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), image, error)) << name << error;
        // The map's banner names the household by its tav's last name, which
        // is drawn at random: its box is left out of the match.
        if (frame == 1770)
            for (std::uint32_t y = 8; y < 32 && y < image.height; ++y)
                for (std::uint32_t x = 12; x < 250 && x < image.width; ++x)
                    for (std::uint32_t c = 0; c < 3; ++c)
                        image.rgb[(y * image.width + x) * 3 + c] = 0;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + golden, report))
            << golden << ": " << report;
    }
    fs::remove_all(dir);
}

// The naming script: create-a-tav's information panel, where the player
// opens the keyboard on each of the tav's names, takes the random name back
// with the pointer on "back", types another on the keys and confirms it;
// the keyboard goes each time, so that the second name can open it again.
// Create-a-family shows the tav with both typed names. The random tav's own
// names show faintly behind the keyboard and its clothes keep the household's
// clock turning for a while, so those pictures are compared where neither
// shows.
TEST(RunPictures, NamesTypedOnTheKeyboardInCreateATavAreTheHouseholdsTavs)
{
    constexpr int kFrames = 1800;
    const fs::path dir = fs::temp_directory_path() / ("tavs-naming-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     TAVS_NAMING_SCRIPT,
                                     "--fast",
                                     "--frames",
                                     std::to_string(kFrames),
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto frameOf = [&](const std::string& what, int from = 0) {
        const std::regex line("\n(?:ui|flow|request) (\\d+) " + what + "\n");
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line); it != std::sregex_iterator(); ++it)
            if (const int frame = std::stoi((*it)[1].str()); frame >= from)
                return frame;
        return -1;
    };
    const std::string load = "call cmdProc\\(\"LoadCustomScreen\", \"K2Y\", \"0\"\\)";
    const std::string remove = "call cmdProc\\(\"RemoveScreen\", \"K2Y\"\\)";
    // The first name's row is pressed at 1029, the keyboard's done at 1229;
    // the last name's row at 1249, its done at 1449.
    const int first = frameOf(load);
    const int firstTaken = frameOf("call Engine_updateFirstName_Flash\\(\\)", first);
    const int firstGone = frameOf(remove, first);
    const int last = frameOf(load, firstGone);
    const int lastTaken = frameOf("call Engine_updateLastName_Flash\\(\\)", last);
    const int lastGone = frameOf(remove, last);
    const int done = frameOf("code 10 posted", lastGone);
    EXPECT_GE(first, 1029) << run.out;
    EXPECT_LE(first, 1032) << run.out;
    EXPECT_GE(firstTaken, 1229) << run.out;
    EXPECT_LE(firstTaken, 1232) << run.out;
    EXPECT_EQ(firstGone, firstTaken + 1) << "the keyboard goes the frame after its answer\n" << run.out;
    EXPECT_GE(last, 1249) << run.out;
    EXPECT_LE(last, 1252) << run.out;
    EXPECT_GE(lastTaken, 1449) << run.out;
    EXPECT_LE(lastTaken, 1452) << run.out;
    EXPECT_EQ(lastGone, lastTaken + 1) << run.out;
    EXPECT_GT(done, lastGone) << "the household goes into the game\n" << run.out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    struct Shot
    {
        int frame;
        const char* golden;
        std::uint32_t x, y, w, h;
    };
    const Shot shots[] = {
        // The keyboard with "VOSS" typed, from the entry's box down.
        {1440, "naming-keyboard.png", 0, 140, 640, 272},
        {1460, "naming-create-a-tav.png", 0, 0, 640, 448},
        // Create-a-family's column with the tav, above the clock.
        {1780, "naming-household.png", 0, 40, 320, 150},
    };
    for (const Shot& shot : shots)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", shot.frame);
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), image, error)) << name << error;
        ASSERT_GE(image.width, shot.x + shot.w) << name;
        ASSERT_GE(image.height, shot.y + shot.h) << name;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(Cut(image, shot.x, shot.y, shot.w, shot.h),
                                           std::string(TAVS_GOLDEN_DIR) + "/" + shot.golden, report))
            << shot.golden << ": " << report;
    }
    fs::remove_all(dir);
}

// The level's notification stack in the played game: a game saved at 05:50
// of the second day and continued off the flash; at 06:00 the household's
// carpools give their notice an hour before the car, each a work
// notification naming its tav. The first two come up on the stack, one a
// refresh, the third waits; the stack's corner matches its golden (title
// and both panels).
TEST(RunPictures, TheCarpoolsNoticesComeUpOnTheLevelsNotificationStack)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-notices-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // 06:30 of the first day and 23 hours 20 minutes, two seconds a tick.
    const runtest::Outcome prepared = runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                                      (dir / "nand").string(), "--ticks", "42000", "--save"},
                                                     dir);
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     TAVS_NOTIFICATION_SCRIPT,
                                     "--fast",
                                     "--frames",
                                     "720",
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("hud 481 clock 5:50 am\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("plays house 1 of the saved game\n"), std::string::npos) << run.out;
    // Work notifications are the movie's third kind (2).
    std::vector<int> added;
    const std::regex add("\nui (\\d+) call Engine_addMessage_Flash\\(\"(\\d)\"\\)\n");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), add); it != std::sregex_iterator(); ++it)
    {
        added.push_back(std::stoi((*it)[1].str()));
        EXPECT_EQ((*it)[2].str(), "2") << run.out;
    }
    ASSERT_EQ(added.size(), 2u) << "two shown, the third waits\n" << run.out;
    EXPECT_GT(added[1], added[0]) << run.out;
    EXPECT_EQ(run.out.find("Engine_deleteMessage_Flash"), std::string::npos) << "none timed out yet\n" << run.out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-000700.png").string(), image, error)) << error;
    // The stack's corner: the title at (400, 16), the panels at (400, 40)
    // and (400, 106), 230 wide and 60 high.
    constexpr std::uint32_t kX = 400;
    constexpr std::uint32_t kY = 16;
    constexpr std::uint32_t kW = 230;
    constexpr std::uint32_t kH = 150;
    ASSERT_GE(image.width, kX + kW);
    ASSERT_GE(image.height, kY + kH);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(Cut(image, kX, kY, kW, kH),
                                       std::string(TAVS_GOLDEN_DIR) + "/notifications-carpool.png", report))
        << report;
    fs::remove_all(dir);
}

TEST(RunPictures, TheLowBatteryWindowAtTheStartScreenIsAnsweredWithThePointer)
{
    constexpr int kPress = 860;
    constexpr int kShown = 850;
    const fs::path dir = fs::temp_directory_path() / ("tavs-battery-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     TAVS_LOW_BATTERY_SCRIPT,
                                     "--fast",
                                     "--frames",
                                     std::to_string(kPress + 20),
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto frameOf = [&](const std::string& what) {
        const std::regex line("ui (\\d+) " + what + "\n");
        std::smatch found;
        return std::regex_search(run.out, found, line) ? std::stoi(found[1].str()) : -1;
    };
    const int asked = frameOf("call cmdProc\\(\"LoadCustomScreen\", \"TRC\", \"0\"\\)");
    const int loaded = frameOf("load qlm7_trc: .*");
    const int removed = frameOf("call cmdProc\\(\"RemoveScreen\", \"TRC\"\\)");
    ASSERT_GT(asked, 0) << run.out;
    EXPECT_GE(loaded, asked) << run.out;
    EXPECT_LT(loaded, kShown) << run.out;
    // Gone on the press, and not before.
    EXPECT_GE(removed, kPress) << run.out;
    EXPECT_LE(removed, kPress + 3) << run.out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", kShown);
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), image, error)) << name << error;
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/road-low-battery.png", report))
        << report;
    fs::remove_all(dir);
}

// Fast forward in the played house: C on the nunchuk, the button the HUD
// reads, held from frame 1756 to 2056 runs the game fast while it is held
// and at its normal speed again once it is let go (the tav is awake, so
// nothing else keeps it fast). It is held once the paper's two job offers
// are declined: a window of one, come up sooner in fast game time, would
// bring the speed back to normal. The HUD's clock panel, refreshed every
// thirtieth frame, moves a minute a refresh at the normal speed and several
// while fast; the panel while fast matches its golden.
TEST(RunPictures, FastForwardHeldInTheHouseRunsTheHUDsClockFaster)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-fast-forward-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    constexpr int kShot = 1950;
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     DemoHouseScript(dir, std::string(kDeclineTheJobOffer) + kDeclineTheSecondJobOffer +
                                                              "1756 remote0 nunchuk 0 0 C\n2056 remote0 nunchuk 0 0\n")
                                         .string(),
                                     "--fast",
                                     "--frames",
                                     "2150",
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "50"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    std::vector<std::string> speeds;
    // Each clock refresh that changed the text: whether the game ran fast
    // then, and the minutes since the previous one.
    struct Step
    {
        bool fast;
        int minutes;
    };
    std::vector<Step> steps;
    int before = -1;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
    {
        int frame = 0;
        int hour = 0;
        int minute = 0;
        char word[16] = {};
        if (std::sscanf(line.c_str(), "hud %d speed %15s", &frame, word) == 2)
            speeds.emplace_back(word);
        else if (std::sscanf(line.c_str(), "hud %d clock %d:%d %15s", &frame, &hour, &minute, word) == 4)
        {
            const int now = (hour % 12 + (std::string(word) == "pm" ? 12 : 0)) * 60 + minute;
            if (before >= 0)
                steps.push_back({speeds.size() == 1, now - before});
            before = now;
        }
    }
    EXPECT_EQ(speeds, (std::vector<std::string>{"fast", "normal"})) << run.out;
    int normal = 0;
    int fast = 0;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        // The refresh that straddles a change of speed counts for neither.
        if (i > 0 && steps[i - 1].fast != steps[i].fast)
            continue;
        if (steps[i].fast)
        {
            EXPECT_GE(steps[i].minutes, 3) << "refresh " << i;
            ++fast;
        }
        else
        {
            EXPECT_EQ(steps[i].minutes, 1) << "refresh " << i;
            ++normal;
        }
    }
    EXPECT_GE(fast, 5);
    EXPECT_GE(normal, 10);
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    // The HUD's clock panel in the frame's upper left, the house behind it.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", kShot);
    picture::Image frame;
    std::string error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), frame, error)) << name << error;
    const picture::Image panel = UpperLeft(frame, 260, 100);
    ASSERT_EQ(panel.width, 260u) << "a frame of " << frame.width << " x " << frame.height;
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(panel, std::string(TAVS_GOLDEN_DIR) + "/road-hud-fast-forward.png", report))
        << report;
    fs::remove_all(dir);
}

// The loudest sample of a 16-bit stereo WAV's frames [from, to) of the game
// (1/30 s each), as the frame clock writes it: the data after a 44-byte
// header, from the first frame on.
int PeakOfFrames(const std::string& wav, int from, int to)
{
    constexpr std::size_t kHeader = 44;
    constexpr std::size_t kBytesPerSecond = 32000 * 4;
    auto at = [&](int frame) {
        return std::min(wav.size(), kHeader + static_cast<std::size_t>(frame) * kBytesPerSecond / 30 / 4 * 4);
    };
    int peak = 0;
    for (std::size_t p = at(from); p + 1 < at(to); p += 2)
    {
        const auto sample =
            static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[p]) | (static_cast<std::uint8_t>(wav[p + 1]) << 8));
        peak = std::max(peak, std::abs(int{sample}));
    }
    return peak;
}

// The road heard: the theme plays in the main menu and has faded out 52
// frames after the loading screen comes up (the loading mode fades it at
// 20/1024 a frame, and the new game stops it), live mode sounds (the
// ambient score and the tavs' footsteps), the sound modes pass menus,
// loading and live in that order, and the WAV lasts the frames' time. A
// second run writes the same trace and the same sound.
TEST(RunPictures, TheScriptedRoadIsHeardFromTheMenusThemeIntoLiveMode)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-road-sound-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    const int frames = kRoadLiveMode + 300;
    auto play = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        return runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / name / "nand").string(),
                               "--input", TAVS_DEMO_HOUSE_SCRIPT, "--fast", "--frames", std::to_string(frames),
                               "--audio", "wav:" + (dir / name / "run.wav").string()},
                              dir / name);
    };
    const runtest::Outcome run = play("first");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::string trace;
    std::vector<int> modes;
    int loadingUp = -1;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
    {
        int frame = 0;
        int mode = 0;
        if (line.rfind("flow ", 0) == 0 || line.rfind("sound ", 0) == 0)
            trace += line + "\n";
        if (std::sscanf(line.c_str(), "sound %d mode %d", &frame, &mode) == 2 && mode > 0)
            modes.push_back(mode);
        if (loadingUp < 0 && line.find("TAVS 10 main menu, loading screen iris in") != std::string::npos)
            std::sscanf(line.c_str(), "flow %d", &loadingUp);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 1})) << trace;
    ASSERT_GT(loadingUp, 400) << trace;
    // The frames the game prints are the WAV's frames, live mode included:
    // the last frame's remote read is numbered as the run's last frame.
    const std::size_t lastRead = run.out.rfind("\ninput ");
    ASSERT_NE(lastRead, std::string::npos) << run.out;
    EXPECT_EQ(std::atoi(run.out.c_str() + lastRead + 7), frames - 1) << "the game's frames ran apart from the sound's";

    const std::string wav = runtest::ReadFile(dir / "first" / "run.wav");
    std::smatch length;
    ASSERT_TRUE(std::regex_search(run.out, length, std::regex("the WAV lasts ([0-9.]+) s"))) << run.out;
    EXPECT_NEAR(std::stod(length[1].str()), frames / 30.0, 0.01);
    EXPECT_GT(PeakOfFrames(wav, 400, loadingUp), 1000) << "the main menu's theme";
    EXPECT_EQ(PeakOfFrames(wav, loadingUp + 52, loadingUp + 60), 0) << "the theme faded out";
    // Live mode: the figures' footsteps come first, then the ambient score
    // starts; each is heard in its own stretch.
    std::smatch ambient;
    ASSERT_TRUE(std::regex_search(run.out, ambient,
                                  std::regex("ambient sound \\d+ kind \\d+ sample [0-9A-F]{8} "
                                             "started at frame (\\d+)")))
        << run.out;
    const int ambientFrom = std::stoi(ambient[1].str());
    ASSERT_GT(ambientFrom, kRoadLiveMode) << run.out;
    ASSERT_LT(ambientFrom, frames) << run.out;
    EXPECT_GT(PeakOfFrames(wav, kRoadLiveMode, ambientFrom), 0) << "live mode's object sounds";
    EXPECT_GT(PeakOfFrames(wav, ambientFrom, frames), 0) << "live mode's ambient score";
    std::smatch played;
    ASSERT_TRUE(std::regex_search(run.out, played, std::regex("sounds played (\\d+)"))) << run.out;
    EXPECT_GT(std::stoi(played[1].str()), 0) << run.out;

    const runtest::Outcome again = play("second");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    std::string againTrace;
    std::istringstream inAgain(again.out);
    for (std::string line; std::getline(inAgain, line);)
        if (line.rfind("flow ", 0) == 0 || line.rfind("sound ", 0) == 0)
            againTrace += line + "\n";
    EXPECT_EQ(againTrace, trace);
    EXPECT_TRUE(runtest::ReadFile(dir / "second" / "run.wav") == wav) << "the second run's sound differs";
    fs::remove_all(dir);
}

// Where a saved game is on the flash (here the one a headless day saves),
// the main menu's load game continues it (the demo-house script): the
// pointer on "Load Game", A opens the list on the most recent save and A
// again loads it; the pre-game and its set-up then go into the same house,
// live, as the save left it. The road's own choice, new game, goes through
// create-a-family, where the household is made, and the house starts from
// the default neighbourhood, the save left alone either way.
TEST(RunPictures, TheScriptedRoadContinuesTheSavedGameWhereThereIsOneAndANewGameLeavesIt)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-road-continue-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    struct Case
    {
        const char* name;
        fs::path script;
        int frames;
        std::vector<int> states;
        const char* house;
    };
    const Case cases[] = {
        {"continue",
         TAVS_DEMO_HOUSE_SCRIPT,
         kRoadLiveMode + 30,
         {1, 2, 4, 7, 8, 9, 10, 11, 13, 14, 19, 14},
         "house 1 of the saved game"},
        // Live mode comes at frame 1309 of the new game's road.
        {"new game",
         TAVS_ROAD_SCRIPT,
         1340,
         {1, 2, 4, 7, 8, 9, 10, 11, 13, 12, 13, 14, 19, 14},
         "house 1 of the default neighbourhood"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path nand = dir / c.name / "nand";
        fs::create_directories(nand);
        const runtest::Outcome saved = runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                                       nand.string(), "--ticks", "600", "--save"},
                                                      dir);
        ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
        const std::string save = runtest::ReadFile(nand / "title" / "00010000" / "74617673" / "data" / "SaveGame-0");
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", nand.string(), "--input",
                            c.script.string(), "--fast", "--frames", std::to_string(c.frames), "--audio", "none"},
                           dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::vector<int> states;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
        {
            int frame = 0;
            int state = 0;
            if (std::sscanf(line.c_str(), "flow %d TAVS %d", &frame, &state) == 2 &&
                (states.empty() || states.back() != state))
                states.push_back(state);
        }
        EXPECT_EQ(states, c.states) << run.out;
        EXPECT_NE(run.out.find(std::string("plays ") + c.house + "\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("TAVS 14 in level, loading screen down"), std::string::npos) << run.out;
        EXPECT_TRUE(runtest::ReadFile(nand / "title" / "00010000" / "74617673" / "data" / "SaveGame-0") == save)
            << "the run changed the save";
    }
    fs::remove_all(dir);
}

// The share of a picture's pixels that are pure black: nothing drawn there.
double BlackShare(const picture::Image& image)
{
    std::size_t black = 0;
    for (std::size_t p = 0; p + 2 < image.rgb.size(); p += 3)
        black += image.rgb[p] == 0 && image.rgb[p + 1] == 0 && image.rgb[p + 2] == 0 ? 1 : 0;
    return image.rgb.empty() ? 1.0 : static_cast<double>(black) / static_cast<double>(image.rgb.size() / 3);
}

// Down the player's road the game enters the demo house and plays it live:
// the start-up camera flies in toward the selected tav over the island. The
// run ends well with or without a graphics context; the pictures it writes
// in live mode are of the world, each from further along the flight, and
// every one of them shows sky wherever nothing nearer stands (the flight
// looks out to the horizon), and the tav the camera follows into the house
// is never hidden behind its walls for more than a second.
TEST(RunPictures, ThePlayedGameFliesInOverTheIslandToTheHouse)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-house-live-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    // Live mode from its first frame for 900 frames, a picture every 30th.
    const int frames = kRoadLiveMode + 900;
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        TAVS_DEMO_HOUSE_SCRIPT, "--fast", "--frames", std::to_string(frames), "--screens",
                        (dir / "shots").string(), "--screens-every", "30"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    auto shot = [](int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        return std::string(name);
    };
    // The first live pictures are of the world, the later from elsewhere
    // than the earlier.
    const int first = (kRoadLiveMode + 29) / 30 * 30;
    EXPECT_FALSE(fs::exists(dir / "shots" / shot(frames)));
    std::vector<picture::Image> shots;
    for (const int frame : {first + 270, first + 570})
    {
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / shot(frame)).string(), image, error)) << frame << ": " << error;
        EXPECT_TRUE(HasDetail(image)) << frame;
        shots.push_back(image);
    }
    EXPECT_LT(SharedPixels(shots[1], shots[0]), 0.95);

    // Behind the loading screen the house was black; once it is gone the
    // world shows.
    int pictures = 0;
    for (int frame = first; frame < frames; frame += 30)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / name).string(), image, error)) << name << ": " << error;
        EXPECT_LE(BlackShare(image), 0.01) << name;
        ++pictures;
    }
    EXPECT_EQ(pictures, 30);
    // At 30 frames a second, one second is 30 frames.
    std::smatch sight;
    ASSERT_TRUE(std::regex_search(
        run.out, sight,
        std::regex(
            "tavs: the selected tav shown in (\\d+) frames, hidden by walls in (\\d+), at most (\\d+) in a row")))
        << run.out;
    EXPECT_GT(std::stoi(sight[1].str()), 300) << run.out;
    EXPECT_LE(std::stoi(sight[3].str()), 30) << run.out;
    fs::remove_all(dir);
}

// A frame can run many ticks (thirty while the household is out or asleep):
// a picture falls due when a frame passes its tick, not only when a frame
// ends on it. From a day and a half, one picture an hour, named by the day
// of the run it was taken on: the first day's, then after midnight the
// second's, the second morning's while the house stands empty. The second
// morning's storm draws its lightning from the effects' random numbers,
// which a drawn frame must leave as an undrawn one does: the run keeps the
// checksum of one without pictures.
TEST(RunPictures, APictureIsWrittenForEveryDueTickThatAFrameOfManyTicksPasses)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-house-hours-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto play = [&](const char* nand, const char* shots) {
        fs::create_directories(dir / nand);
        std::vector<std::string> args = {TAVS_PROGRAM_TAVS,     "simulate", "--disc", disc.string(),    "--nand",
                                         (dir / nand).string(), "--ticks",  "52200",  "--report-every", "0"};
        if (shots)
            args.insert(args.end(), {"--screens", (dir / shots).string(), "--screens-every", "1800"});
        return runtest::Spawn(args, dir);
    };
    const runtest::Outcome run = play("drawn", "shots");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> want;
    for (int hour = 1; hour <= 29; ++hour)
    {
        char name[32];
        std::snprintf(name, sizeof name, "%03d-%02d30.png", 6 + hour < 24 ? 1 : 2, (6 + hour) % 24);
        want.push_back(name);
    }
    std::vector<std::string> got;
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
        got.push_back(entry.path().filename().string());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << run.out;

    const runtest::Outcome undrawn = play("undrawn", nullptr);
    ASSERT_EQ(undrawn.status, 0) << undrawn.out << undrawn.err;
    const std::regex checksum("simulate: checksum ([0-9A-F]{8})");
    std::smatch a;
    std::smatch b;
    ASSERT_TRUE(std::regex_search(run.out, a, checksum)) << run.out;
    ASSERT_TRUE(std::regex_search(undrawn.out, b, checksum)) << undrawn.out;
    EXPECT_EQ(a[1].str(), b[1].str());
    fs::remove_all(dir);
}

// Two runs of one seed write the same pictures, byte for byte, the household
// in them: with every tick drawn, and with a picture only every 900th tick
// (the frames between are drawn too, but only their last is read back).
TEST(RunPictures, ThePicturesOfOneSeedRepeatByteForByte)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-house-ticks-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    struct Row
    {
        const char* name;
        const char* ticks;
        const char* every;
        int pictures;
    };
    const Row rows[] = {{"every-tick", "180", nullptr, 5}, {"every-900th", "5400", "900", 6}};
    for (const Row& row : rows)
    {
        auto play = [&](const std::string& name) {
            const fs::path at = dir / row.name / name;
            fs::create_directories(at / "nand");
            std::vector<std::string> args = {
                TAVS_PROGRAM_TAVS, "simulate", "--disc",         disc.string(), "--nand",    (at / "nand").string(),
                "--ticks",         row.ticks,  "--report-every", "0",           "--screens", (at / "shots").string()};
            if (row.every)
            {
                args.push_back("--screens-every");
                args.push_back(row.every);
            }
            return runtest::Spawn(args, at);
        };
        const runtest::Outcome first = play("first");
        ASSERT_EQ(first.status, 0) << row.name << first.out << first.err;
        const runtest::Outcome second = play("second");
        ASSERT_EQ(second.status, 0) << row.name << second.out << second.err;
        int compared = 0;
        for (const auto& entry : fs::directory_iterator(dir / row.name / "first" / "shots"))
        {
            const std::string one = runtest::ReadFile(entry.path());
            const std::string two = runtest::ReadFile(dir / row.name / "second" / "shots" / entry.path().filename());
            EXPECT_TRUE(!one.empty() && one == two) << row.name << " " << entry.path().filename();
            ++compared;
        }
        EXPECT_GE(compared, row.pictures) << row.name;
    }
    fs::remove_all(dir);
}

// A scripted run's frames are one retrace of time each however fast the
// host runs them: two runs of one script print the same lines, write the
// same pictures and the same sound, byte for byte.
TEST(RunPictures, AScriptedFastRunRepeatsFrameForFrame)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-scripted-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto play = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        return runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / name / "nand").string(),
                               "--input", TAVS_INPUT_SCRIPT, "--fast", "--frames", "150", "--screens",
                               (dir / name / "shots").string(), "--audio", "wav:" + (dir / name / "run.wav").string()},
                              dir / name);
    };
    const runtest::Outcome first = play("first");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const runtest::Outcome second = play("second");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(first.out.find("input 34 pad1"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
    const std::string sound = runtest::ReadFile(dir / "first" / "run.wav");
    EXPECT_GT(sound.size(), 44u);
    EXPECT_TRUE(sound == runtest::ReadFile(dir / "second" / "run.wav")) << "the sound differs";
    int compared = 0;
    std::vector<std::string> differing;
    for (const auto& entry : fs::directory_iterator(dir / "first" / "shots"))
    {
        const std::string one = runtest::ReadFile(entry.path());
        if (one.empty() || one != runtest::ReadFile(dir / "second" / "shots" / entry.path().filename()))
            differing.push_back(entry.path().filename().string());
        ++compared;
    }
    EXPECT_EQ(compared, 150);
    EXPECT_TRUE(differing.empty()) << differing.size() << " pictures differ, the first "
                                   << (differing.empty() ? std::string() : differing.front());
    fs::remove_all(dir);
}

// The logo movie moves on by the frame clock: however busy the host, two
// runs of one script leave it, and reach each later flow state, on the same
// frames.
TEST(RunPictures, AScriptedFastRunEntersEachFlowStateOnTheSameFrame)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-scripted-flow-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto flow = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        const runtest::Outcome run = runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand",
                                                     (dir / name / "nand").string(), "--input", TAVS_DEMO_HOUSE_SCRIPT,
                                                     "--fast", "--frames", std::to_string(kRoadLiveMode + 30)},
                                                    dir / name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("flow ", 0) == 0)
                lines += line + "\n";
        return lines;
    };
    const std::string first = flow("first");
    EXPECT_NE(first.find(" TAVS 14 in level, loading screen down\n"), std::string::npos) << first;
    EXPECT_EQ(first, flow("second"));
    fs::remove_all(dir);
}

// The pointer on the played game: the paper's job offer declined, the arrow
// on the television lights it, a press queues her watching, and she starts
// it; a second run of the script prints the same lines.
TEST(RunPictures, APointedInteractionIsQueuedOnTheTavAndSheDoesIt)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-pointed-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto pointed = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        const runtest::Outcome run = runtest::Spawn({TAVS_PROGRAM_TAVS, "-pointer", "--disc", disc.string(), "--nand",
                                                     (dir / name / "nand").string(), "--input", TAVS_POINTER_SCRIPT,
                                                     "--fast", "--frames", "2060", "--audio", "none"},
                                                    dir / name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("pointed at ", 0) == 0 || line.find(" does '") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    const std::string first = pointed("first");
    EXPECT_EQ(first, "pointed at objects/television\n"
                     "pointed at objects/television, chose 'Watch TV', queued on Ivy\n"
                     "Ivy does 'Watch TV'\n");
    EXPECT_EQ(first, pointed("second"));
    fs::remove_all(dir);
}

// The stick on the played game: B empties the tav's queue and the stick
// held takes her once what she was doing has ended (the paper's job offer
// declined, and Ben and Ada gone by from the television); she runs along the kitchen to the north room's outer wall,
// walking wherever something stands in front of her, and stands when the
// stick is let go. The stick is held left, toward that wall as the camera
// behind her sees it on this road. Letting go before she has stood pressed
// into the corner for long keeps the run to the steering itself. A second
// run prints the same lines.
TEST(RunPictures, TheStickSteersTheSelectedTavAndASecondRunPrintsTheSameLines)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-steered-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto steered = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        const std::string more = std::string("1506 remote0 nunchuk 0 0 B\n"
                                             "1508 remote0 nunchuk 0 0\n") +
                                 kDeclineTheJobOffer +
                                 "2026 remote0 nunchuk -1 0\n"
                                 "2526 remote0 nunchuk 0 0\n";
        const runtest::Outcome run = runtest::Spawn(
            {TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / name / "nand").string(), "--input",
             DemoHouseScript(dir / name, more).string(), "--fast", "--frames", "3400", "--audio", "none"},
            dir / name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("direct: ", 0) == 0 || line.rfind("menu of ", 0) == 0 || line.rfind("pointed at ", 0) == 0)
                lines += line + "\n";
        return lines;
    };
    const std::string first = steered("first");
    EXPECT_EQ(first, "direct: Ivy stands at 17.5 13.5\n"
                     "direct: Ivy runs at 17.5 13.5\n"
                     "direct: Ivy walks at 16.4 12.7\n"
                     "direct: Ivy runs at 16.4 12.3\n"
                     "direct: Ivy walks at 16.4 11.8\n"
                     "direct: Ivy runs at 16.4 11.3\n"
                     "direct: Ivy walks at 16.4 10.8\n"
                     "direct: Ivy stands at 16.4 10.4\n");
    EXPECT_EQ(first, steered("second"));
    fs::remove_all(dir);
}

// The stick walks her from the front door to the fridge through the house's
// walls and doors: from the kitchen along the south room, walking wherever
// something stands in front of her, through the door between the rooms
// and across the north room to a stand a tile inside the front door (the
// north room's outer wall runs at x 10, the door's tile at y 20); the walk
// starts from there past the chair, and she ends in front of the fridge
// (its tile x 11, y 26), facing it, its menu shown. A second run prints the
// same lines.
TEST(RunPictures, TheStickWalksTheTavFromTheFrontDoorToTheFridgeAndASecondRunPrintsTheSameLines)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-walked-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto walked = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        EXPECT_EQ(GiveDemoSave(disc, dir / name / "nand"), "");
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / name / "nand").string(),
                            "--input", DemoHouseScript(dir / name, runtest::ReadFile(TAVS_WALK_SCRIPT)).string(),
                            "--fast", "--frames", "2440", "--audio", "none"},
                           dir / name);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("direct: ", 0) == 0 || line.rfind("menu of ", 0) == 0)
                lines += line + "\n";
        return lines;
    };
    const std::string first = walked("first");
    EXPECT_EQ(first, "direct: Ivy stands at 17.5 13.5\n"
                     "direct: Ivy runs at 17.5 13.5\n"
                     "direct: Ivy walks at 16.5 15.6\n"
                     "direct: Ivy runs at 16.4 15.9\n"
                     "direct: Ivy walks at 16.4 16.3\n"
                     "direct: Ivy runs at 16.4 16.8\n"
                     "direct: Ivy walks at 16.4 17.4\n"
                     "direct: Ivy runs at 16.4 17.8\n"
                     "direct: Ivy walks at 16.4 18.3\n"
                     "direct: Ivy runs at 16.4 18.8\n"
                     "direct: Ivy walks at 16.4 19.4\n"
                     "direct: Ivy runs at 16.4 19.8\n"
                     "direct: Ivy walks at 16.4 19.8\n"
                     "direct: Ivy runs at 16.4 20.0\n"
                     "direct: Ivy stands at 11.4 20.1\n"
                     "direct: Ivy walks at 11.4 20.1\n"
                     "menu of objects/chair shown to Ivy\n"
                     "menu of objects/fridge shown to Ivy\n"
                     "menu of objects/toilet shown to Ivy\n"
                     "menu of objects/fridge shown to Ivy\n"
                     "direct: Ivy stands at 12.3 27.4\n");
    EXPECT_EQ(first, walked("second"));
    fs::remove_all(dir);
}

// The saved game's options block (at the start of the save) with the
// direct-control idle limit set to `minutes`, its CRC made again. The
// setting follows the 12-byte header of the compacted record and the 48
// bytes of the settings before it; the default 10 must stand there.
bool SetDirectControlMinutes(const fs::path& save, int minutes, std::string& why)
{
    std::string bytes = runtest::ReadFile(save);
    constexpr std::size_t kSettingAt = OptionsBlock::kRecordAt + 12 + 48;
    if (bytes.size() < OptionsBlock::kSize || bytes[kSettingAt] != 10)
    {
        why = "the save holds " + std::to_string(bytes.size()) + " bytes, no block with the default setting at " +
              std::to_string(kSettingAt);
        return false;
    }
    bytes[kSettingAt] = static_cast<char>(minutes);
    const auto* block = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t crc = EChecksum::Compute(block + OptionsBlock::kRecordAt,
                                                 static_cast<int>(OptionsBlock::kSize - OptionsBlock::kRecordAt));
    for (int i = 0; i < 4; ++i)
        bytes[OptionsBlock::kCrcAt + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// A player who lets go of a steered tav sees her go back to her own life
// once the options' idle limit has passed. The flash holds a saved game
// whose options set the limit to one minute; the road continues it from the
// main menu. B takes Ivy (she finishes her book and, left alone a minute,
// goes back to her life); the stick steers her again from the hall into the
// kitchen corner (Ben, at his own business, stands in her way for a
// moment there), and is let go at 5360. Two job offers come up on the way and are
// declined with the pointer (their A counts as a touch); a minute of game
// time (1428 frames of 0.042 s) after the second, she goes back to her own
// life. A second run prints the same lines.
TEST(RunPictures, LetGoOfTheStickTheTavGoesBackToHerOwnLifeAfterTheOptionsIdleLimit)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-hand-back-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    std::string script = runtest::ReadFile(TAVS_ROAD_SCRIPT);
    const std::size_t menu = script.find("\n410 remote0 nunchuk 0 0 pointer");
    ASSERT_NE(menu, std::string::npos) << "the road points into the menu at frame 410";
    script.erase(menu + 1);
    script += "410 remote0 nunchuk 0 0 pointer 0 -0.14\n"
              "420 remote0 nunchuk 0 0 pointer 0 -0.14 A\n"
              "422 remote0 nunchuk 0 0 pointer 0 -0.14\n"
              "430 remote0 nunchuk 0 0 pointer 0 -0.14 A\n"
              "432 remote0 nunchuk 0 0 pointer 0 -0.14\n"
              "436 remote0 nunchuk 0 0\n";
    // B takes Ivy; the walk from the hall into the kitchen corner, as this
    // save's house has her standing.
    script += "1506 remote0 nunchuk 0 0 B\n"
              "1508 remote0 nunchuk 0 0\n"
              "5050 remote0 nunchuk 0 1\n"
              "5094 remote0 nunchuk -0.9 0.435\n"
              "5130 remote0 nunchuk 0 0\n"
              "5160 remote0 nunchuk 0.82 0.37\n"
              "5210 remote0 nunchuk 0.38 0.81\n"
              "5345 remote0 nunchuk -0.81 0.39\n"
              "5360 remote0 nunchuk 0 0\n";
    for (int offer : {5760, 6520})
        script += std::to_string(offer) + " remote0 nunchuk 0 0 pointer 0.22 0.48\n" + std::to_string(offer + 10) +
                  " remote0 nunchuk 0 0 pointer 0.22 0.48 A\n" + std::to_string(offer + 12) +
                  " remote0 nunchuk 0 0 pointer 0.22 0.48\n" + std::to_string(offer + 20) + " remote0 nunchuk 0 0\n";
    fs::create_directories(dir);
    std::ofstream(dir / "hand-back.txt") << script;
    auto played = [&](const char* name) {
        const fs::path nand = dir / name / "nand";
        fs::create_directories(nand);
        const runtest::Outcome saved = runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                                       nand.string(), "--ticks", "600", "--save"},
                                                      dir);
        EXPECT_EQ(saved.status, 0) << saved.out << saved.err;
        const fs::path save = nand / "title" / "00010000" / "74617673" / "data" / "SaveGame-0";
        std::string why;
        EXPECT_TRUE(SetDirectControlMinutes(save, 1, why)) << why;
        const runtest::Outcome dumped = runtest::Spawn({TAVS_PROGRAM_DUMP, "optionsblock", save.string()}, dir);
        EXPECT_NE(dumped.out.find("(right for 40,960 bytes)"), std::string::npos) << dumped.out << dumped.err;
        EXPECT_NE(dumped.out.find("direct control 1;"), std::string::npos) << dumped.out;
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", nand.string(), "--input",
                            (dir / "hand-back.txt").string(), "--fast", "--frames", "8100", "--audio", "none"},
                           dir);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("plays house 1 of the saved game\n"), std::string::npos) << run.out;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("direct: ", 0) == 0)
                lines += line + "\n";
        return lines;
    };
    const std::string first = played("first");
    EXPECT_EQ(first, "direct: Ivy stands at 18.6 12.3\n"
                     "direct: Ivy is idle at 17.5 11.5\n"
                     "direct: Ivy goes back to its own life at 17.5 11.5\n"
                     "direct: Ivy stands at 17.5 11.5\n"
                     "direct: Ivy is steered at 20.5 17.5\n"
                     "direct: Ivy runs at 20.5 17.5\n"
                     "direct: Ivy walks at 18.1 23.6\n"
                     "direct: Ivy runs at 18.0 23.6\n"
                     "direct: Ivy walks at 16.4 23.5\n"
                     "direct: Ivy stands at 16.4 23.5\n"
                     "direct: Ivy walks at 16.4 23.5\n"
                     "direct: Ivy stands at 17.0 29.6\n"
                     "direct: Ivy is idle at 17.0 29.6\n"
                     "direct: Ivy goes back to its own life at 17.0 29.6\n"
                     "direct: Ivy stands at 17.0 29.6\n");
    EXPECT_EQ(first, played("second"));
    fs::remove_all(dir);
}

// The menu direct control notes for what lies ahead of the tav opens as the
// pie menu on A: the ring shows the object's one entry for her, the pointer
// on its slot and A choose it, the choice is queued on her and she does it.
// The ring pauses the game while it is up. Where B left her in the kitchen,
// the stick right takes her to its chair; once she sits the upper-left
// panel shows the running action's picture. A second run prints the same
// lines.
TEST(RunPictures, AOnTheMenuDirectControlNotesOpensThePieMenuAndItsChoiceIsQueued)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-pie-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The ring's first slot stands at the top middle of the screen.
    const std::string stopped = "1506 remote0 nunchuk 0 0 B\n"
                                "1508 remote0 nunchuk 0 0\n";
    auto choose = [](int open, int pick) {
        return std::to_string(open) + " remote0 nunchuk 0 0 pointer 0 -0.46 A\n" + std::to_string(open + 2) +
               " remote0 nunchuk 0 0 pointer 0 -0.46\n" + std::to_string(pick) +
               " remote0 nunchuk 0 0 pointer 0 -0.46 A\n" + std::to_string(pick + 2) +
               " remote0 nunchuk 0 0 pointer 0 -0.46\n";
    };
    struct Case
    {
        const char* name;
        std::string more;
        int frames;
        std::string expected;
        // A frame whose upper-left panel is compared with a golden; 0 for none.
        int shot = 0;
        const char* golden = "";
    };
    const Case cases[] = {
        // The paper's job offer declined, the stick takes her (once Ben and
        // Ada have crossed the kitchen) to the front door and on to the
        // chair beside it, and is let go as the chair's menu is shown.
        {"chair",
         stopped + kDeclineTheJobOffer +
             "2026 remote0 nunchuk 0 1\n2098 remote0 nunchuk -0.9 0.435\n2134 remote0 nunchuk 0 0\n"
             "2164 remote0 nunchuk 0.82 0.37\n2188 remote0 nunchuk 0 0\n" +
             choose(2197, 2297),
         2317,
         "menu of objects/chair shown to Ivy\n"
         "menu of objects/chair opened for Ivy\n"
         "call Engine_ShowPieMenu_Flash(\"1\", \"315\", \"220\")\n"
         "call Engine_setShortActionVisibility_Flash(\"1\")\n"
         "call Engine_HidePieMenu_Flash()\n"
         "chose 'Sit' from the menu, queued on Ivy\n"
         "Ivy does 'Sit'\n",
         2300, "pie-sit-action.png"},
    };
    auto chosen = [&](const Case& c, const char* run, bool shots) {
        const fs::path at = dir / c.name / run;
        fs::create_directories(at / "nand");
        EXPECT_EQ(GiveDemoSave(disc, at / "nand"), "");
        std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                         "--disc",
                                         disc.string(),
                                         "--nand",
                                         (at / "nand").string(),
                                         "--input",
                                         DemoHouseScript(at, c.more).string(),
                                         "--fast",
                                         "--frames",
                                         std::to_string(c.frames),
                                         "--audio",
                                         "none"};
        if (shots)
            args.insert(args.end(), {"--screens", (at / "shots").string(), "--screens-every", "50"});
        const runtest::Outcome outcome = runtest::Spawn(args, at);
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        std::string lines;
        std::istringstream in(outcome.out);
        for (std::string line; std::getline(in, line);)
        {
            if (line.rfind("menu of ", 0) == 0 || line.rfind("chose ", 0) == 0 ||
                line.find(" does '") != std::string::npos)
                lines += line + "\n";
            else if (const std::size_t call = line.find("call Engine_");
                     call != std::string::npos && (line.find("PieMenu_Flash") != std::string::npos ||
                                                   line.find("ActionVisibility_Flash") != std::string::npos))
                lines += line.substr(call) + "\n";
        }
        return lines;
    };
    for (const Case& c : cases)
    {
        const bool shots = c.shot != 0 && !picture::Skipped();
        const std::string first = chosen(c, "first", shots);
        EXPECT_EQ(first, c.expected) << c.name;
        EXPECT_EQ(first, chosen(c, "second", false)) << c.name;
        if (!shots)
            continue;
        // The upper-left panel shows the running action's picture.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", c.shot);
        picture::Image frame;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / c.name / "first" / "shots" / name).string(), frame, error))
            << name << error;
        const picture::Image panel = UpperLeft(frame, 260, 140);
        ASSERT_EQ(panel.width, 260u) << "a frame of " << frame.width << " x " << frame.height;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(panel, std::string(TAVS_GOLDEN_DIR) + "/" + c.golden, report)) << report;
    }
    fs::remove_all(dir);
}

// The share of the pixels inside a rectangle whose channels lie within the
// pictures' tolerance; 0 for pictures of different sizes.
double SharedPixelsIn(const picture::Image& a, const picture::Image& b, std::uint32_t left, std::uint32_t top,
                      std::uint32_t right, std::uint32_t bottom)
{
    if (a.width != b.width || a.height != b.height || right > a.width || bottom > a.height || left >= right ||
        top >= bottom)
        return 0.0;
    std::size_t matching = 0;
    for (std::uint32_t y = top; y < bottom; ++y)
        for (std::uint32_t x = left; x < right; ++x)
        {
            const std::size_t p = (std::size_t{y} * a.width + x) * 3;
            bool within = true;
            for (std::size_t c = 0; c < 3; ++c)
                within = within && std::abs(int{a.rgb[p + c]} - int{b.rgb[p + c]}) <= picture::kTolerance;
            matching += within ? 1 : 0;
        }
    return static_cast<double>(matching) / static_cast<double>((right - left) * (bottom - top));
}

// Build/buy in the played game: the in-game build/buy button opens the
// level-0 bar over the paused house, its build tile the build catalogue,
// whose first entry asks for a wall and its second press starts the wall
// tool, whose camera looks at the house from the lawn past its south wall.
// The tool's entry is drawn into the house's frame through the
// interactors' visualizer: its pointer, a small white pyramid, stands
// where the remote points. Pointed into the house it is hidden behind the
// wall; pointed at the lawn it stands there in the same paused view. The
// frame with it matches its golden.
TEST(RunPictures, TheBuildCataloguesWallToolDrawsItsPointerIntoThePlayedFrame)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-wall-tool-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The pointer on a button and A, the pointer held there a little longer.
    auto press = [](int frame, const char* at) {
        return std::to_string(frame) + " remote0 nunchuk 0 0 pointer " + at + "\n" + std::to_string(frame + 10) +
               " remote0 nunchuk 0 0 pointer " + at + " A\n" + std::to_string(frame + 12) +
               " remote0 nunchuk 0 0 pointer " + at + "\n";
    };
    // The build/buy button, the bar's build tile, the catalogue's first
    // entry twice; Z held with the stick down takes the camera out from the
    // wall it starts at to the whole house (it has come to rest by 1290),
    // then the pointer goes down on the lawn beside it.
    const std::string more = press(1000, "0.72 0.875") + press(1040, "-0.375 0.875") + press(1080, "-0.506 0.275") +
                             press(1120, "-0.506 0.275") +
                             "1140 remote0 nunchuk 0 -1 Z\n1170 remote0 nunchuk 0 0\n"
                             "1330 remote0 nunchuk 0 0 pointer -0.8125 0.339\n";
    fs::create_directories(dir / "nand");
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        DemoHouseScript(dir, more).string(), "--fast", "--frames", "1410", "--screens",
                        (dir / "shots").string(), "--screens-every", "30", "--audio", "none"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ui 1132 call Engine_suspendCatalog_Flash()\n"), std::string::npos)
        << "the catalogue steps aside for its tool";
    picture::Image before;
    picture::Image with;
    std::string error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-001320.png").string(), before, error)) << error;
    ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-001380.png").string(), with, error)) << error;
    // The pyramid, small under the camera so far out, takes about a third of
    // this box on the lawn; the house's far side is the same paused house.
    EXPECT_LT(SharedPixelsIn(before, with, 76, 238, 96, 258), 0.85);
    EXPECT_GT(SharedPixelsIn(before, with, 420, 60, 640, 240), 0.999);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(with, std::string(TAVS_GOLDEN_DIR) + "/road-wall-tool.png", report)) << report;
    fs::remove_all(dir);
}

// Buying in the played game: the build/buy button, the bar's buy tile, "By
// Room", the living room, its sofas and the Two-Seat Sofa, at $350, start
// the placement tool with the sofa in hand; Z held with the stick down
// takes the camera out over the house, A with the pointer on the lawn puts
// it down, and the household pays for it: the bar's funds go from
// $20,000 to $19,650 on that frame, and not before. B puts the next copy
// back and the catalogue returns; the exit tile closes build/buy, and live
// mode goes on: its clock runs again and its HUD shows the funds left. A
// second run prints the same lines.
TEST(RunPictures, TheBuyCataloguesSofaIsPlacedOnTheLawnPaidForAndLiveModeGoesOn)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-buy-sofa-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto press = [](int frame, const char* at, const char* button = "A") {
        return std::to_string(frame) + " remote0 nunchuk 0 0 pointer " + at + "\n" + std::to_string(frame + 10) +
               " remote0 nunchuk 0 0 pointer " + at + " " + button + "\n" + std::to_string(frame + 12) +
               " remote0 nunchuk 0 0 pointer " + at + "\n";
    };
    const std::string more = press(1000, "0.72 0.875") + press(1040, "-0.2125 0.875") + press(1080, "-0.2125 0.4") +
                             press(1120, "-0.075 0.275") + press(1160, "0.35625 0.275") +
                             press(1200, "-0.50625 0.275") + "1220 remote0 nunchuk 0 -1 Z\n1250 remote0 nunchuk 0 0\n" +
                             press(1430, "-0.8125 0.339") + press(1470, "0 0", "B") + press(1510, "0.9 0.65");
    // The game's lines from the first press on, without the controller's.
    auto play = [&](const char* name, bool shots) {
        const fs::path at = dir / name;
        fs::create_directories(at / "nand");
        EXPECT_EQ(GiveDemoSave(disc, at / "nand"), "");
        std::vector<std::string> words = {TAVS_PROGRAM_TAVS,
                                          "--disc",
                                          disc.string(),
                                          "--nand",
                                          (at / "nand").string(),
                                          "--input",
                                          DemoHouseScript(at, more).string(),
                                          "--fast",
                                          "--frames",
                                          "1570",
                                          "--audio",
                                          "none"};
        if (shots)
            words.insert(words.end(), {"--screens", (at / "shots").string(), "--screens-every", "30"});
        const runtest::Outcome run = runtest::Spawn(words, at);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::string lines;
        std::istringstream in(run.out);
        for (std::string text; std::getline(in, text);)
        {
            const std::regex game(R"re((ui|flow) (\d+) .*)re");
            std::smatch match;
            if (std::regex_match(text, match, game) && std::stoi(match[2].str()) >= 1000)
                lines += text + "\n";
        }
        return lines;
    };
    const bool shots = !picture::Skipped();
    const std::string first = play("first", shots);
    EXPECT_NE(first.find("ui 1212 call Engine_suspendCatalog_Flash()\n"), std::string::npos)
        << "the catalogue steps aside for the placement tool";
    // Every funds line the bar is sent, with its frame.
    std::vector<std::string> funds;
    const std::regex line(R"re(ui (\d+) call Engine_setFunds_Flash\("([^"]*)"\))re");
    for (auto at = std::sregex_iterator(first.begin(), first.end(), line); at != std::sregex_iterator(); ++at)
        funds.push_back((*at)[1].str() + " " + (*at)[2].str());
    EXPECT_EQ(funds, (std::vector<std::string>{"1013 $20,000", "1441 $19,650"}));
    EXPECT_NE(first.find("ui 1481 call Engine_resumeCatalog_Flash()\n"), std::string::npos) << "B ends the tool";
    EXPECT_NE(first.find("ui 1523 call cmdProc(\"RemoveScreen\", \"BAB\")\n"), std::string::npos) << first;
    EXPECT_NE(first.find("ui 1533 call Engine_setTime_Flash(\"6:48 am\")\n"), std::string::npos)
        << "the clock runs again";
    EXPECT_EQ(first, play("second", false));
    if (shots)
        ExpectFramesMatchGoldens(dir / "first" / "shots", {{1560, "buy-sofa-back-in-live-mode.png"}});
    fs::remove_all(dir);
}

// Building in the played game: build/buy opens with the simulator paused,
// yet Z with the stick zooms the camera out over the roof and the stick
// pans the view while the wall tool is held; a wall drawn three tiles
// along a room's floor costs three times the plain wall's price
// and stands in the next frames, the displayed house rebuilt round it.
TEST(RunPictures, TheWallToolDrawsAThreeTileWallIndoorsFromAMovedCameraAndPaysForIt)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-build-wall-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    std::vector<std::string> words = {TAVS_PROGRAM_TAVS,
                                      "--disc",
                                      disc.string(),
                                      "--nand",
                                      (dir / "nand").string(),
                                      "--input",
                                      DemoHouseScript(dir, runtest::ReadFile(TAVS_BUILD_WALL_SCRIPT)).string(),
                                      "--fast",
                                      "--frames",
                                      "1360",
                                      "--audio",
                                      "none"};
    const bool shots = !picture::Skipped();
    if (shots)
        words.insert(words.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const runtest::Outcome run = runtest::Spawn(words, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> funds;
    const std::regex line(R"re(ui (\d+) call Engine_setFunds_Flash\("([^"]*)"\))re");
    for (auto at = std::sregex_iterator(run.out.begin(), run.out.end(), line); at != std::sregex_iterator(); ++at)
        funds.push_back((*at)[1].str() + " " + (*at)[2].str());
    EXPECT_EQ(funds, (std::vector<std::string>{"1013 $20,000", "1291 $19,997"})) << "three segments at $1";
    if (!shots)
    {
        fs::remove_all(dir);
        return;
    }
    auto frame = [&](int n) {
        picture::Image image;
        std::string error;
        EXPECT_TRUE(ReadShot(dir / "shots", n, image, error)) << error;
        return image;
    };
    // The view above the bar: the zoom and the pan each move all of it;
    // the wall changes the room it stands in, and only while it is built.
    const picture::Image opened = frame(1020);
    const picture::Image zoomed = frame(1200);
    const picture::Image panned = frame(1230);
    const picture::Image built = frame(1320);
    EXPECT_LT(SharedPixelsIn(opened, zoomed, 0, 100, 560, 380), 0.5) << "the zoom moved the camera";
    EXPECT_LT(SharedPixelsIn(zoomed, panned, 0, 100, 560, 380), 0.5) << "the pan moved the camera";
    EXPECT_LT(SharedPixelsIn(panned, built, 300, 120, 325, 180), 0.5) << "the wall stands in the room";
    EXPECT_GT(SharedPixelsIn(panned, built, 470, 140, 630, 330), 0.99) << "the lawn is as it was";
    ExpectFramesMatchGoldens(dir / "shots", {{1320, "build-wall-three-tiles.png"}});
    fs::remove_all(dir);
}

// The day's building kept: after the sofa and the wall the player leaves
// build/buy, whose closing gives live mode its interactor back, so the
// pause menu's save is allowed; the first slot, the loaded one, saves after
// its question. The save's dump holds the sofa's two parts at the tile it
// was put down on, the wall's three segments on the house's lot, and the
// household's funds down by the sofa's $350 and the wall's $3.
TEST(RunPictures, TheSofaAndTheWallBuiltInPlayAreInTheGameSavedFromThePauseMenu)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-buy-build-save-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        DemoHouseScript(dir, runtest::ReadFile(TAVS_BUY_BUILD_SAVE_SCRIPT)).string(), "--fast",
                        "--frames", "2040", "--audio", "none"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("request 1693 code 10 accepted\n"), std::string::npos) << "build/buy's close is answered";
    EXPECT_EQ(run.out.find("Engine_setLvl0Enable_Flash(\"2\", \"0\")"), std::string::npos) << "the save is allowed";
    EXPECT_NE(run.out.find("ui 1964 call Engine_refreshSaveMenuProperties_Flash()\n"), std::string::npos)
        << "the slot was saved";

    const fs::path slot = dir / "nand" / "title" / "00010000" / "74617673" / "data" / "SaveGame-0";
    const runtest::Outcome dump = runtest::Spawn({TAVS_PROGRAM_DUMP, "save", slot.string()}, dir);
    ASSERT_EQ(dump.status, 0) << dump.out << dump.err;
    for (const char* line : {"  house 1, creation order 1, funds 19647,",
                             // The sofa's kind and its two parts, the second
                             // a tile along from the first.
                             "    index    18  kind 10c4a022 ", "    object    43  kind index 18\n",
                             "    object    43: at (136, 168) level 1,", "    object    44: at (152, 168) level 1,",
                             // The house's lot, its ground story: the -y
                             // edges of three tiles in a row.
                             "    lot 0: 24 x 16, 2 levels\n",
                             "          (13, 11) -y style 1\n          (14, 11) -y style 1\n"
                             "          (15, 11) -y style 1\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    fs::remove_all(dir);
}

// HOME in live mode opens the home menu over the last game frame: the
// game stands still while the menu's frames show its three buttons, the
// pointer over "back to the game", until A chooses it; then the game goes
// on. The menu's buttons and pointer match the golden's; the frozen frame
// behind them is left out of the comparison, since a scripted run's frames
// do not yet repeat from run to run (the camera stands a little apart).
TEST(RunPictures, HomeInLiveModeShowsTheMenuOverTheFrozenGameAndBackGoesOn)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-home-menu-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    // Down the road into the level; 104 frames later HOME at the remote's
    // read, the pointer on the top button, A 30 reads on (the menu's frames
    // read the remote too).
    const int home = kRoadInLevel + 104;
    std::ostringstream more;
    more << home << " remote0 nunchuk 0 0 HOME\n"
         << home + 1 << " remote0 nunchuk 0 0 pointer 0 -0.35\n"
         << home + 30 << " remote0 nunchuk 0 0 pointer 0 -0.35 A\n"
         << home + 31 << " remote0 nunchuk 0 0\n";
    const int frames = home + 280;
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        DemoHouseScript(dir, more.str()).string(), "--fast", "--frames", std::to_string(frames),
                        "--screens", (dir / "shots").string()},
                       dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("flow " + std::to_string(kRoadInLevel) + " TAVS 14 "), std::string::npos) << run.out;

    // A menu frame has the pointed-at top button's lighter blue at (320, 120).
    std::vector<int> menuFrames;
    picture::Image lastMenu;
    picture::Image afterMenu;
    // A busy host shows more of the frames twice: the run goes on well past
    // the menu.
    for (int frame = home - 50; frame < frames; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        picture::Image image;
        std::string error;
        if (!picture::ReadPng((dir / "shots" / name).string(), image, error))
            continue;
        const std::size_t at = (120u * image.width + 320u) * 3u;
        const bool menu = image.rgb.size() > at + 2 && std::abs(int{image.rgb[at]} - 123) <= 8 &&
                          std::abs(int{image.rgb[at + 1]} - 165) <= 8 && std::abs(int{image.rgb[at + 2]} - 223) <= 8;
        if (menu)
        {
            menuFrames.push_back(frame);
            lastMenu = image;
        }
        else if (!menuFrames.empty() && afterMenu.rgb.empty())
            afterMenu = image;
    }
    // How many of the menu's thirty frames reach the screen depends on the
    // host's retraces, as for every frame of a fast run.
    ASSERT_GE(menuFrames.size(), 5u) << "the menu shows while the player points and chooses";
    ASSERT_FALSE(afterMenu.rgb.empty()) << "the game goes on after the menu";
    EXPECT_TRUE(HasDetail(afterMenu));
    EXPECT_LT(SharedPixels(afterMenu, lastMenu), 0.5);
    picture::Image golden;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/home-menu.png", golden, error)) << error;
    // The three buttons, a few pixels inside their edges: back to the game
    // (with the pointer), the console's menu, reset.
    const std::uint32_t buttons[][4] = {{134, 114, 506, 177}, {112, 242, 296, 304}, {344, 242, 528, 304}};
    for (const auto& b : buttons)
        EXPECT_GE(SharedPixelsIn(lastMenu, golden, b[0], b[1], b[2], b[3]), picture::kShare)
            << "the button at " << b[0] << ", " << b[1];
    fs::remove_all(dir);
}

// The Tav menu from the in-game buttons: the pointer on its button and A
// open it over the house, the game's clock stands while it is open (its
// simulation is paused, and the run waits with it), its categories and the
// selected tav's needs show, and its close tile takes it down, after which
// the clock moves again.
TEST(RunPictures, TheTavMenuHoldsTheClockWhileOpenAndItsCloseTileGivesTheGameBack)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-tav-menu-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    // In the remote's reads: the pointer on the second in-game button, A;
    // over the needs tile; on the close tile, A.
    const int open = kRoadInLevel + 467;
    const int close = open + 650;
    std::ostringstream more;
    more << open - 50 << " remote0 nunchuk 0 0 pointer 0.406 0.875\n"
         << open << " remote0 nunchuk 0 0 pointer 0.406 0.875 A\n"
         << open + 2 << " remote0 nunchuk 0 0 pointer 0.406 0.875\n"
         << open + 100 << " remote0 nunchuk 0 0 pointer -0.69 -0.75\n"
         << close - 50 << " remote0 nunchuk 0 0 pointer -0.86 0.704\n"
         << close << " remote0 nunchuk 0 0 pointer -0.86 0.704 A\n"
         << close + 2 << " remote0 nunchuk 0 0 pointer -0.86 0.704\n";
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS,
                                     "--disc",
                                     disc.string(),
                                     "--nand",
                                     (dir / "nand").string(),
                                     "--input",
                                     DemoHouseScript(dir, more.str()).string(),
                                     "--fast",
                                     "--frames",
                                     "2900",
                                     "--audio",
                                     "none"};
    if (!picture::Skipped())
        args.insert(args.end(), {"--screens", (dir / "shots").string(), "--screens-every", "100"});
    const runtest::Outcome run = runtest::Spawn(args, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("stopped ticking"), std::string::npos) << run.out;

    int opened = -1;
    int closed = -1;
    std::vector<std::pair<int, int>> clocks;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
    {
        int frame = 0;
        int hour = 0;
        int minute = 0;
        char word[16] = {};
        if (std::sscanf(line.c_str(), "hud %d clock %d:%d %15s", &frame, &hour, &minute, word) == 4)
            clocks.emplace_back(frame, hour * 60 + minute);
        else if (std::sscanf(line.c_str(), "ui %d call ", &frame) == 1)
        {
            // The first load of the menu's screen and its removal.
            if (opened < 0 && line.find("cmdProc(\"LoadCustomScreen\", \"SM1\"") != std::string::npos)
                opened = frame;
            else if (line.find("cmdProc(\"RemoveScreen\", \"SM1\")") != std::string::npos)
                closed = frame;
        }
    }
    ASSERT_GT(opened, 0) << run.out;
    ASSERT_GT(closed, opened) << run.out;
    // The clock's refreshes (every 60 frames, printed when the text
    // changes): none moves on from the first one after the menu is up.
    std::set<int> whileOpen;
    int after = -1;
    for (const auto& [frame, minutes] : clocks)
    {
        if (frame > opened + 60 && frame <= closed)
            whileOpen.insert(minutes);
        else if (frame > closed && after < 0)
            after = minutes;
    }
    EXPECT_LE(whileOpen.size(), 1u) << run.out;
    int before = -1;
    for (const auto& [frame, minutes] : clocks)
        if (frame <= closed)
            before = minutes;
    EXPECT_GT(after, before) << "the clock moves again once the menu is gone";
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    // The last picture with the menu up (its close tile's red at (45, 382)):
    // its ten category tiles and their names lie opaque over the house.
    picture::Image last;
    int menuPictures = 0;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
        shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    for (const fs::path& shot : shots)
    {
        picture::Image image;
        std::string error;
        if (!picture::ReadPng(shot.string(), image, error))
            continue;
        const std::size_t at = (382u * image.width + 45u) * 3u;
        if (image.rgb.size() > at + 2 && std::abs(int{image.rgb[at]} - 0x8c) <= 8 &&
            std::abs(int{image.rgb[at + 1]} - 0x2d) <= 8 && std::abs(int{image.rgb[at + 2]} - 0x2d) <= 8)
        {
            ++menuPictures;
            last = image;
        }
    }
    ASSERT_GE(menuPictures, 3) << "the menu shows while it is open";
    picture::Image golden;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/road-tav-menu.png", golden, error)) << error;
    EXPECT_GE(SharedPixelsIn(last, golden, 32, 100, 178, 330), picture::kShare) << "the category tiles";
    fs::remove_all(dir);
}

// HOME on the start screen, where the home menu is allowed but no house
// plays: the game draws one more frame of its own for the menu to lie over,
// the menu waits for the player, and "back to the game" goes on down the
// road. Left open, the menu keeps the run to its frame count all the same.
TEST(RunPictures, HomeOnTheStartScreenWaitsForThePlayerAndBackGoesOnDownTheRoad)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-home-start-" + std::to_string(getpid()));
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    // The start screen is up from its frame until the script's start press.
    const int home = kRoadStartScreen + 60;
    const std::string press = std::to_string(home) + " remote0 nunchuk 0 0 HOME\n";
    const std::string back = std::to_string(home + 1) + " remote0 nunchuk 0 0 pointer 0 -0.35\n" +
                             std::to_string(home + 30) + " remote0 nunchuk 0 0 pointer 0 -0.35 A\n" +
                             std::to_string(home + 31) + " remote0 nunchuk 0 0\n";
    std::string road = runtest::ReadFile(TAVS_DEMO_HOUSE_SCRIPT);
    std::string before;
    std::string after;
    {
        std::istringstream in(road);
        for (std::string line; std::getline(in, line);)
        {
            int frame = 0;
            if (std::sscanf(line.c_str(), "%d", &frame) == 1)
                (frame < home ? before : after) += line + "\n";
        }
    }
    struct Case
    {
        const char* name;
        std::string script;
        bool reachesTheLevel;
    };
    const Case cases[] = {{"left open", before + press, false},
                          {"back to the game", before + press + back + after, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
        {
            std::ofstream script(dir / "script.txt");
            script << c.script;
        }
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                            (dir / "script.txt").string(), "--fast", "--frames", std::to_string(kRoadLiveMode + 30),
                            "--audio", "none"},
                           dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find(" TAVS 9 ") == std::string::npos, !c.reachesTheLevel) << run.out;
        EXPECT_EQ(run.out.find(" TAVS 14 in level, loading screen down") != std::string::npos, c.reachesTheLevel)
            << run.out;
    }
    fs::remove_all(dir);
}

// A scripted run restarts the game inside the process and goes on to its
// frame count: 2 and plus held over three seconds restart it where a game
// restarted by itself begins, at the loading before the start screen; the
// home menu's reset restarts it from the beginning, as the console's reset
// button does. The trace's frames count from 1 again with the new start,
// while the script's frames go on counting the remote's reads.
TEST(RunPictures, AScriptedRunRestartsTheGameInTheProcessAndGoesOnToItsFrameCount)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-restart-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    std::string road;
    {
        std::ifstream in(TAVS_DEMO_HOUSE_SCRIPT);
        road.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // After the restart the player presses A every second, pointing where
    // the main menu has its new game: each screen takes the first press it
    // allows, down to create-a-family.
    auto pressesFrom = [](int first, int last) {
        std::string lines;
        for (int frame = first; frame < last; frame += 30)
            lines += std::to_string(frame) + " remote0 nunchuk 0 0 pointer 0 -0.41 A\n" + std::to_string(frame + 2) +
                     " remote0 nunchuk 0 0 pointer 0 -0.41\n";
        return lines;
    };
    struct Case
    {
        const char* name;
        std::string script;
        int frames;
        std::vector<int> restartedStates; // the flow states from the restart on
    };
    const int home = kRoadInLevel + 104;
    const Case cases[] = {
        {"reset command",
         road + std::to_string(kRoadLiveMode + 60) + " remote0 nunchuk 0 0 2 PLUS\n" +
             std::to_string(kRoadLiveMode + 180) + " remote0 nunchuk 0 0\n" +
             pressesFrom(kRoadLiveMode + 210, kRoadLiveMode + 510),
         kRoadLiveMode + 600,
         {7, 9, 10, 11, 13, 12}},
        {"home menu's reset",
         road + std::to_string(home) + " remote0 nunchuk 0 0 HOME\n" + std::to_string(home + 1) +
             " remote0 nunchuk 0 0 pointer 0.36 0.22\n" + std::to_string(home + 30) +
             " remote0 nunchuk 0 0 pointer 0.36 0.22 A\n" + std::to_string(home + 31) + " remote0 nunchuk 0 0\n" +
             pressesFrom(home + 60, home + 1000),
         home + 1100,
         {1, 2, 4, 7, 8, 9, 10, 11, 13, 12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
        {
            std::ofstream script(dir / "script.txt");
            script << c.script;
        }
        const std::string frames = std::to_string(c.frames);
        const runtest::Outcome run =
            runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                            (dir / "script.txt").string(), "--fast", "--frames", frames},
                           dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The states each start entered, in order, read from the trace's
        // lines ("flow FRAME TAVS ID name, loading screen ..."); a frame
        // lower than the line before begins the restarted game.
        std::vector<std::vector<int>> starts(1);
        std::string flow;
        std::istringstream in(run.out);
        int lastFrame = 0;
        for (std::string line; std::getline(in, line);)
        {
            int frame = 0;
            int state = 0;
            if (std::sscanf(line.c_str(), "flow %d TAVS %d", &frame, &state) != 2)
                continue;
            flow += line + "\n";
            if (frame < lastFrame)
                starts.emplace_back();
            lastFrame = frame;
            if (starts.back().empty() || starts.back().back() != state)
                starts.back().push_back(state);
        }
        ASSERT_EQ(starts.size(), 2u) << flow;
        ASSERT_FALSE(starts[0].empty()) << flow;
        EXPECT_EQ(starts[0].back(), 14) << flow;
        EXPECT_EQ(starts[1], c.restartedStates) << flow;
        EXPECT_NE(flow.rfind(" TAVS 14 in level, loading screen down\n"), std::string::npos) << flow;
        EXPECT_NE(run.out.find("tavs: " + frames + " frames,"), std::string::npos) << run.out;
    }
    fs::remove_all(dir);
}

// A fast run's retrace comes every millisecond: its frame rate is the
// frames' own pace, not a television's 60 over the retraces a frame took
// (which read 0). Without an OpenGL context (EGL finds no vendor library)
// the frames are the clear colour only, and none is written.
TEST(RunPictures, AFastRunReportsItsFrameRateAndWithoutOpenGLWritesNoPictures)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    const fs::path dir = fs::temp_directory_path() / ("tavs-fast-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    auto play = [&](const char* name) {
        fs::create_directories(dir / name / "nand");
        return runtest::Spawn({TAVS_PROGRAM_TAVS, "-nomovies", "--disc", disc.string(), "--nand",
                               (dir / name / "nand").string(), "--frames", "30", "--fast", "--screens",
                               (dir / name / "shots").string()},
                              dir / name);
    };
    auto pictures = [&](const char* name) {
        std::error_code missing;
        return std::distance(fs::directory_iterator(dir / name / "shots", missing), fs::directory_iterator());
    };
    const std::regex rate("tavs: 30 frames, .*frame rate (\\d+) a second");
    std::smatch got;

    const runtest::Outcome drawn = play("drawn");
    ASSERT_EQ(drawn.status, 0) << drawn.out << drawn.err;
    ASSERT_TRUE(std::regex_search(drawn.out, got, rate)) << drawn.out;
    EXPECT_GE(std::stoi(got[1].str()), 1) << drawn.out;
    EXPECT_EQ(pictures("drawn"), 30);

    const char* vendors = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    const std::string before = vendors ? vendors : "";
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", (dir / "no-such-vendor.json").c_str(), 1);
    const runtest::Outcome undrawn = play("undrawn");
    if (vendors)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", before.c_str(), 1);
    else
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    ASSERT_EQ(undrawn.status, 0) << undrawn.out << undrawn.err;
    if (undrawn.out.find("no OpenGL") == std::string::npos)
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "this machine's EGL does not take its vendor list from the environment";
    }
    EXPECT_NE(undrawn.out.find("--screens writes no pictures"), std::string::npos) << undrawn.out;
    EXPECT_EQ(pictures("undrawn"), 0);
    ASSERT_TRUE(std::regex_search(undrawn.out, got, rate)) << undrawn.out;
    EXPECT_GE(std::stoi(got[1].str()), 1) << undrawn.out;
    fs::remove_all(dir);
}

// On a machine with neither an OpenGL context (EGL finds no vendor library)
// nor a sound device (an audio driver SDL does not have) the road still
// goes through the front end into live mode and ends well, saying once that
// nothing is drawn and once that nothing is heard, and writing no picture.
TEST(RunPictures, WithoutOpenGLOrASoundDeviceTheRoadStillReachesLiveMode)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-road-unseen-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    ASSERT_EQ(GiveDemoSave(disc, dir / "nand"), "");
    const std::pair<const char*, std::string> changed[] = {
        {"__EGL_VENDOR_LIBRARY_FILENAMES", (dir / "no-such-vendor.json").string()},
        {"SDL_AUDIODRIVER", "no-such-driver"}};
    std::vector<std::pair<std::string, const char*>> before;
    for (const auto& [name, value] : changed)
    {
        const char* old = std::getenv(name);
        before.emplace_back(old ? old : "", old);
        setenv(name, value.c_str(), 1);
    }
    const runtest::Outcome run =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        TAVS_DEMO_HOUSE_SCRIPT, "--fast", "--frames", std::to_string(kRoadLiveMode + 30), "--audio",
                        "device", "--screens", (dir / "shots").string()},
                       dir);
    for (std::size_t i = 0; i < std::size(changed); ++i)
        if (before[i].second)
            setenv(changed[i].first, before[i].first.c_str(), 1);
        else
            unsetenv(changed[i].first);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    if (run.out.find("no OpenGL") == std::string::npos)
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "this machine's EGL does not take its vendor list from the environment";
    }
    auto count = [&](const std::string& words) {
        int found = 0;
        for (std::size_t at = run.out.find(words); at != std::string::npos; at = run.out.find(words, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("no OpenGL"), 1) << run.out;
    EXPECT_EQ(count("no sound device"), 1) << run.out;
    EXPECT_NE(run.out.find("flow " + std::to_string(kRoadLiveMode) + " TAVS 14 in level, loading screen down\n"),
              std::string::npos)
        << run.out;
    std::error_code missing;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shots", missing), fs::directory_iterator()), 0);
    fs::remove_all(dir);
}

// Whether a picture's pixel at (x, y) is the colour `rgb`, within 8 a channel.
bool PixelIs(const picture::Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t rgb)
{
    const std::size_t at = (std::size_t{y} * image.width + x) * 3u;
    if (image.rgb.size() < at + 3)
        return false;
    const int want[3] = {int((rgb >> 16) & 0xffu), int((rgb >> 8) & 0xffu), int(rgb & 0xffu)};
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(int{image.rgb[at + c]} - want[c]) > 8)
            return false;
    return true;
}

// The pause menu's script played from a flash that holds one saved game
// (`tavs simulate --save` writes slot 1): its run, the slot's file and what
// it held before; an error when the flash or the run could not be made.
struct PauseSaveRun
{
    runtest::Outcome run;
    fs::path slot;
    std::string before;
    std::string error;
};

PauseSaveRun PlayPauseSaveScript(const fs::path& dir, int frames, int screensEvery,
                                 const char* script = TAVS_PAUSE_SAVE_SCRIPT)
{
    PauseSaveRun played;
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, played.error);
    if (disc.empty())
        return played;
    const runtest::Outcome prepared = runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                                      (dir / "nand").string(), "--ticks", "600", "--save"},
                                                     dir);
    if (prepared.status != 0)
    {
        played.error = "the flash was not prepared: " + prepared.out + prepared.err;
        return played;
    }
    played.slot = dir / "nand" / "title" / "00010000" / "74617673" / "data" / "SaveGame-0";
    played.before = runtest::ReadFile(played.slot);
    if (played.before.empty())
    {
        played.error = "no save in slot 1";
        return played;
    }
    std::vector<std::string> args = {TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand",   (dir / "nand").string(),
                                     "--input",         script,   "--fast",      "--frames", std::to_string(frames),
                                     "--audio",         "none"};
    if (!picture::Skipped())
        args.insert(args.end(),
                    {"--screens", (dir / "shots").string(), "--screens-every", std::to_string(screensEvery)});
    played.run = runtest::Spawn(args, dir);
    if (played.run.status != 0)
        played.error = "the run failed: " + played.run.out + played.run.err;
    return played;
}

// The pause menu in the played game, from a game continued off the flash:
// the first in-game button opens it on its save entry, the loaded slot is
// pressed and, being in use, asks whether to replace its game with "No"
// framed; "Yes" saves over it and the saved window's OK closes the window;
// quit asks again and "Yes" takes the player to the main menu. The slot's
// file is written, the screens come and go in that order, and the menu's
// entries and slots and the question match their goldens (the house seen
// through the menu's panel is left out).
TEST(RunPictures, ThePauseMenuSavesOverTheLoadedSlotAfterItsQuestionAndQuitsToTheMainMenu)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-pause-save-" + std::to_string(getpid()));
    const PauseSaveRun played = PlayPauseSaveScript(dir, 1300, 2);
    ASSERT_TRUE(played.error.empty()) << played.error;
    const runtest::Outcome& run = played.run;
    const fs::path& slot = played.slot;
    const std::string& before = played.before;
    EXPECT_NE(run.out.find("plays house 1 of the saved game\n"), std::string::npos) << run.out;

    // The screens the shell is asked to load and remove, in order, and the
    // flow's states once in the level.
    std::vector<std::string> screens;
    std::vector<int> states;
    std::istringstream in(run.out);
    const std::regex call("cmdProc\\(\"(LoadCustomScreen|RemoveScreen)\", \"(PA1|TRC|AMM)\"");
    for (std::string line; std::getline(in, line);)
    {
        int frame = 0;
        int state = 0;
        std::smatch m;
        if (std::sscanf(line.c_str(), "flow %d TAVS %d", &frame, &state) == 2 &&
            (states.empty() || states.back() != state) && (!states.empty() || state == 14))
            states.push_back(state);
        else if (line.rfind("ui ", 0) == 0 && std::regex_search(line, m, call))
            screens.push_back(m[1].str().substr(0, 4) + " " + m[2].str());
    }
    // The menu of the start with its first-start window, the pause menu,
    // the question, the saving window and the saved one, the quit question,
    // and the menu again.
    const std::vector<std::string> expected = {"Load AMM", "Load TRC", "Remo TRC", "Remo AMM", "Load PA1",
                                               "Load TRC", "Remo TRC", "Load TRC", "Remo TRC", "Load TRC",
                                               "Remo TRC", "Load TRC", "Remo TRC", "Remo PA1", "Load AMM"};
    EXPECT_EQ(screens, expected) << run.out;
    ASSERT_FALSE(states.empty()) << run.out;
    EXPECT_EQ(states.back(), 10) << "the main menu after quitting\n" << run.out;
    const std::string after = runtest::ReadFile(slot);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_FALSE(after == before) << "the slot was saved over";
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }

    // The last picture of the menu alone (its save entry framed amber, no
    // window's panel) and the first of a question with "No" framed: the
    // save's (the quit question comes later, the saved window has one
    // button).
    picture::Image menu;
    picture::Image question;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
        shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    for (const fs::path& shot : shots)
    {
        picture::Image image;
        std::string error;
        if (!picture::ReadPng(shot.string(), image, error))
            continue;
        const bool window = PixelIs(image, 320, 200, 0xdde4ee);
        if (!window && PixelIs(image, 39, 218, 0xf2b233))
            menu = image;
        else if (window && question.rgb.empty() && PixelIs(image, 410, 290, 0x3b78c0) &&
                 PixelIs(image, 328, 290, 0xf2b233))
            question = image;
    }
    ASSERT_FALSE(menu.rgb.empty()) << "the pause menu shows";
    ASSERT_FALSE(question.rgb.empty()) << "the question shows";
    // The faces are compared one by one below, so the goldens are written
    // here when asked for.
    if (const char* update = std::getenv("TAVS_UPDATE_GOLDEN"); update && std::string(update) == "1")
    {
        picture::WritePng(std::string(TAVS_GOLDEN_DIR) + "/pause-menu.png", menu);
        picture::WritePng(std::string(TAVS_GOLDEN_DIR) + "/pause-save-question.png", question);
    }
    picture::Image golden;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/pause-menu.png", golden, error)) << error;
    // The six entries and the three slots, each a little inside its face.
    const std::uint32_t faces[][4] = {{42, 105, 238, 138},  {42, 153, 238, 187},  {36, 196, 244, 240},
                                      {42, 250, 238, 284},  {42, 298, 238, 332},  {42, 347, 238, 381},
                                      {262, 105, 598, 175}, {262, 194, 598, 264}, {262, 284, 598, 354}};
    for (const auto& f : faces)
        EXPECT_GE(SharedPixelsIn(menu, golden, f[0], f[1], f[2], f[3]), picture::kShare)
            << "the face at " << f[0] << ", " << f[1];
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/pause-save-question.png", golden, error)) << error;
    EXPECT_GE(SharedPixelsIn(question, golden, 102, 133, 538, 314), picture::kShare) << "the question's panel";
    fs::remove_all(dir);
}

// The main menu's list of saves goes back to its entries: "Back" under the
// rows takes the list away, load game brings it again, and its first row
// loads the save.
TEST(RunPictures, TheListOfSavesGoesBackToTheEntriesAndLoadGameBringsItAgain)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-load-list-" + std::to_string(getpid()));
    const PauseSaveRun played = PlayPauseSaveScript(dir, 560, 10, TAVS_LOAD_LIST_SCRIPT);
    ASSERT_TRUE(played.error.empty()) << played.error;
    const std::string& out = played.run.out;
    const auto at = [&](const std::string& line, std::size_t from) { return out.find(line, from); };
    const std::size_t list = at("call Engine_playMenuTransition_Flash()\n", 0);
    ASSERT_NE(list, std::string::npos) << out;
    const std::size_t back = at("call Engine_backFirstMenu_Flash()\n", list);
    ASSERT_NE(back, std::string::npos) << "Back takes the list away\n" << out;
    const std::size_t again = at("call Engine_playMenuTransition_Flash()\n", back);
    ASSERT_NE(again, std::string::npos) << out;
    EXPECT_NE(at(" code 25 posted\n", again), std::string::npos) << "the first row loads the save\n" << out;
    EXPECT_EQ(at(" code 25 posted\n", 0), at(" code 25 posted\n", again)) << "nothing loads before\n" << out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }
    ExpectFramesMatchGoldens(dir / "shots", {{440, "main-menu-slot-list.png"}, {470, "main-menu-back-from-list.png"}});
    fs::remove_all(dir);
}

// Quitting to the main menu leaves nothing of the game: the lot goes behind
// the loading screen, the in-game screens and the HUD are taken off, and the
// menu stands alone. Loading the save again from the menu's list of slots
// plays the house as the pause menu saved it: its clock goes on from the
// minute it was saved, not from the minute the first load began.
TEST(RunPictures, AfterTheQuitTheSaveLoadsAgainFromTheSlotListAndItsHousePlays)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-reload-" + std::to_string(getpid()));
    const PauseSaveRun played = PlayPauseSaveScript(dir, 1900, 4);
    ASSERT_TRUE(played.error.empty()) << played.error;
    const std::string& out = played.run.out;

    // The house plays twice; the clock of the second starts where the
    // first was saved (the clock shows as the reloaded house comes up).
    std::vector<int> plays;
    std::vector<std::pair<int, std::string>> clocks;
    int quitAt = 0;
    bool removedBeforeMenu = false;
    std::vector<std::string> removed;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
    {
        int frame = 0;
        char clock[16] = {};
        std::smatch m;
        static const std::regex remove("cmdProc\\(\"RemoveScreen\", \"(IGO|HLM|H2D|LAR|PM1|TNS)\"");
        static const std::regex menu("cmdProc\\(\"LoadCustomScreen\", \"AMM\"");
        if (std::sscanf(line.c_str(), "house %d plays house 1 of the saved game", &frame) == 1)
            plays.push_back(frame);
        else if (std::sscanf(line.c_str(), "hud %d clock %15[^\n]", &frame, clock) == 2)
            clocks.emplace_back(frame, clock);
        else if (std::sscanf(line.c_str(), "request %d code 1 accepted", &frame) == 1 && plays.size() == 1)
            quitAt = frame;
        else if (quitAt != 0 && !removedBeforeMenu && std::regex_search(line, m, remove))
            removed.push_back(m[1].str());
        else if (quitAt != 0 && std::regex_search(line, menu))
            removedBeforeMenu = true;
    }
    ASSERT_EQ(plays.size(), 2u) << out;
    ASSERT_NE(quitAt, 0) << out;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"H2D", "HLM", "IGO", "LAR", "PM1", "TNS"}))
        << "the game's screens go before the menu comes back\n"
        << out;
    std::string lastBeforeQuit;
    std::string firstAfterReload;
    for (const auto& [frame, clock] : clocks)
    {
        if (frame < quitAt)
            lastBeforeQuit = clock;
        else if (firstAfterReload.empty())
            firstAfterReload = clock;
    }
    EXPECT_FALSE(lastBeforeQuit.empty()) << out;
    EXPECT_EQ(firstAfterReload, lastBeforeQuit) << "the reloaded house goes on from its save\n" << out;
    EXPECT_NE(out.find("flow " + std::to_string(plays[1] + 2) + " TAVS 14 in level, loading screen down\n"),
              std::string::npos)
        << out;
    if (picture::Skipped())
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "TAVS_NO_GL=1";
    }

    // The slot list on the first load (the undated save of slot 1 framed),
    // the main menu back after the quit, the reloaded house with its HUD.
    ExpectFramesMatchGoldens(
        dir / "shots",
        {{428, "main-menu-slot-list.png"}, {1300, "main-menu-after-quit.png"}, {1892, "reloaded-house.png"}});
    fs::remove_all(dir);
}

// The whole game as one script plays it (tests/app/whole-game.input) on the
// flash at `at`/nand, which holds the demo save: its run's options, kept in
// one place, with its sound going to `audio` and its pictures, when asked,
// to `at`.
std::vector<std::string> WholeGameRun(const fs::path& disc, const fs::path& at, int frames, bool shots,
                                      const std::string& audio = "none")
{
    std::vector<std::string> words = {TAVS_PROGRAM_TAVS,
                                      "--disc",
                                      disc.string(),
                                      "--nand",
                                      (at / "nand").string(),
                                      "--input",
                                      TAVS_WHOLE_GAME_SCRIPT,
                                      "--fast",
                                      "--frames",
                                      std::to_string(frames),
                                      "--audio",
                                      audio};
    if (shots)
        words.insert(words.end(), {"--screens", (at / "shots").string(), "--screens-every", "10"});
    return words;
}

// The loudest sample of a 16-bit WAV file's frames [from, to) of a run, a
// frame being 1/30 s; -1 when the file is not such a WAV or ends before.
int WavPeak(const std::string& wav, int from, int to)
{
    auto word = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(wav[at + static_cast<std::size_t>(i)]);
        return value;
    };
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        return -1;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    for (std::size_t at = 12; at + 8 <= wav.size();)
    {
        const std::uint32_t size = word(at + 4, 4);
        if (size > wav.size() - at - 8)
            return -1;
        if (wav.compare(at, 4, "fmt ") == 0 && size >= 16 && word(at + 8, 2) == 1 && word(at + 22, 2) == 16)
        {
            channels = word(at + 10, 2);
            rate = word(at + 12, 4);
        }
        else if (wav.compare(at, 4, "data") == 0 && channels != 0)
        {
            const std::size_t first = std::size_t{rate} * static_cast<std::size_t>(from) / 30 * channels;
            const std::size_t last = std::size_t{rate} * static_cast<std::size_t>(to) / 30 * channels;
            if (last * 2 > size)
                return -1;
            int peak = 0;
            for (std::size_t sample = first; sample < last; ++sample)
                peak = std::max(peak, std::abs(int{static_cast<std::int16_t>(word(at + 8 + 2 * sample, 2))}));
            return peak;
        }
        at += 8 + size + (size & 1u);
    }
    return -1;
}

// Each marked frame of two runs' pictures (dir/first/shots and
// dir/second/shots): the two within the pictures' tolerance of each other,
// and the first against its golden.
void ExpectTwoRunsMatchTheirGoldens(const fs::path& dir, std::initializer_list<std::pair<int, const char*>> marked)
{
    for (const auto& [frame, golden] : marked)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        picture::Image one;
        picture::Image two;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "first" / "shots" / name).string(), one, error)) << name << error;
        ASSERT_TRUE(picture::ReadPng((dir / "second" / "shots" / name).string(), two, error)) << name << error;
        EXPECT_GE(SharedPixels(one, two), picture::kShare) << name << ": the two runs drew apart";
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(one, std::string(TAVS_GOLDEN_DIR) + "/" + golden, report))
            << golden << ": " << report;
    }
}

// The first line two logs part at, with its number; empty when they agree.
std::string FirstLinesApart(const std::string& one, const std::string& two)
{
    std::istringstream first(one);
    std::istringstream second(two);
    std::string a;
    std::string b;
    int line = 1;
    for (;; ++line)
    {
        const bool moreA = static_cast<bool>(std::getline(first, a));
        const bool moreB = static_cast<bool>(std::getline(second, b));
        if (!moreA && !moreB)
            return std::string();
        if (!moreA || !moreB || a != b)
            return "line " + std::to_string(line) + ":\n" + (moreA ? a : "(the end)") + "\n" +
                   (moreB ? b : "(the end)");
    }
}

// The lines a run's screens and flow print: what the shell was asked to load
// and take away, the flow's requests and states, the houses played.
std::string ScreensAndFlow(const std::string& out)
{
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("flow ", 0) == 0 || line.rfind("request ", 0) == 0 || line.rfind("house ", 0) == 0 ||
            (line.rfind("ui ", 0) == 0 && line.find("call cmdProc(") != std::string::npos))
            lines += line + "\n";
    return lines;
}

// The sofa's two tiles in a `tavs-dump save` listing of a house: where
// each object of the sofa's kinds stands, "(x, y)" in the lot's units,
// sorted; the lead tile's kind first.
std::vector<std::string> SofaTilesInDump(const std::string& dump)
{
    std::vector<std::string> at;
    for (const char* kind : {"10c4a022", "10c4a023"})
    {
        std::smatch index;
        if (!std::regex_search(dump, index, std::regex(std::string("index +(\\d+)  kind ") + kind + " ")))
            continue;
        std::vector<std::string> places;
        const std::regex object("object +(\\d+)  kind index " + index[1].str() + "\n");
        for (auto it = std::sregex_iterator(dump.begin(), dump.end(), object); it != std::sregex_iterator(); ++it)
        {
            std::smatch place;
            if (std::regex_search(dump, place,
                                  std::regex("object +" + (*it)[1].str() + ": at (\\([-0-9]+, [-0-9]+\\))")))
                places.push_back(place[1].str());
        }
        std::sort(places.begin(), places.end());
        at.push_back(std::string(kind) + ":");
        at.insert(at.end(), places.begin(), places.end());
    }
    return at;
}

// The whole game's run, to the reloaded house.
constexpr int kWholeGameFrames = 4020;
// The whole game's marked frames up to the save: the main menu, the pie over
// the TV, Ivy gone to watch (the action panel's TV), the catalogue's sofa,
// the funds after the sofa, the wall drawn, live mode after build/buy.
constexpr std::initializer_list<std::pair<int, const char*>> kWholeGameMarked = {
    {410, "whole-main-menu.png"},
    {2130, "whole-pie-over-the-tv.png"},
    {2250, "whole-watching-tv.png"},
    {2700, "whole-catalogue-sofa.png"},
    {2810, "whole-sofa-placed.png"},
    {3120, "whole-wall-built.png"},
    {3260, "whole-live-after-build-buy.png"}};

// The whole game played from one script: the front end's load game
// continues the demo save in the demo house, the stick walks Ivy to the
// TV, its pie and "Watch TV", build/buy's catalogue and the sofa placed and
// paid for, a wall three tiles long drawn in a room and paid for,
// live mode again, the pause menu's save over the loaded slot, quit, the
// main menu and the save loaded again. Two runs
// print the same screens and flow and draw matching pictures, the marked
// frames match their goldens, and the save (drawn or not) holds the sofa
// where it was put, the wall and the funds less their prices.
TEST(WholeGame, TheScriptPlaysTheDemoHouseTheTVBuildBuyAndThePauseMenuAndRepeats)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-whole-game-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    constexpr int kFrames = kWholeGameFrames;
    const bool shots = !picture::Skipped();
    for (const char* run : {"first", "second", "unseen"})
        ASSERT_EQ(GiveDemoSave(disc, dir / run / "nand"), "");
    // Three runs side by side, each most of a minute: the first heard, the
    // second to repeat it, the third without OpenGL (its drivers' list
    // pointed at nothing), asked for pictures it cannot draw.
    auto second = std::async(std::launch::async, [&] {
        return runtest::Spawn(WholeGameRun(disc, dir / "second", kFrames, shots), dir / "second");
    });
    auto unseen = std::async(std::launch::async, [&] {
        std::vector<std::string> words = WholeGameRun(disc, dir / "unseen", kFrames, true);
        words.insert(words.begin(),
                     {"/usr/bin/env", "__EGL_VENDOR_LIBRARY_FILENAMES=" + (dir / "no-such-vendor.json").string()});
        return runtest::Spawn(words, dir / "unseen");
    });
    const fs::path wav = dir / "first" / "run.wav";
    const runtest::Outcome first =
        runtest::Spawn(WholeGameRun(disc, dir / "first", kFrames, shots, "wav:" + wav.string()), dir / "first");
    const runtest::Outcome again = second.get();
    const runtest::Outcome blind = unseen.get();
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    ASSERT_EQ(blind.status, 0) << blind.out << blind.err;
    const std::string log = ScreensAndFlow(first.out);
    EXPECT_EQ(FirstLinesApart(log, ScreensAndFlow(again.out)), "") << "the same script, the same screens and flow";
    // Without OpenGL the run says so once, writes no picture and plays the
    // same game (where this machine's EGL takes its drivers' list from the
    // environment).
    if (blind.out.find("no OpenGL") != std::string::npos)
    {
        EXPECT_EQ(blind.out.find("no OpenGL"), blind.out.rfind("no OpenGL")) << blind.out;
        EXPECT_EQ(FirstLinesApart(log, ScreensAndFlow(blind.out)), "") << "drawn or not, the same game";
        std::error_code missing;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "unseen" / "shots", missing), fs::directory_iterator()),
                  0);
    }
    // The sound is heard in the main menu (its theme), in live mode and in
    // build/buy.
    const std::string sound = runtest::ReadFile(wav);
    const std::pair<const char*, std::pair<int, int>> heard[] = {
        {"the main menu", {400, 420}}, {"live mode", {1000, 1500}}, {"build/buy", {2513, 3193}}};
    for (const auto& [where, frames] : heard)
        EXPECT_GT(WavPeak(sound, frames.first, frames.second), 100) << where;

    const auto has = [&](const std::string& line) { return first.out.find(line) != std::string::npos; };
    EXPECT_TRUE(has("house 480 plays house 1 of the saved game\n")) << first.out;
    EXPECT_TRUE(has("menu of objects/television opened for Ivy\n")) << first.out;
    EXPECT_TRUE(has("chose 'Watch TV' from the menu, queued on Ivy\nIvy does 'Watch TV'\n")) << first.out;
    EXPECT_TRUE(has("ui 2512 call cmdProc(\"LoadCustomScreen\", \"BAB\", \"0\")\n")) << "build/buy opens";
    EXPECT_TRUE(has("ui 2712 call Engine_suspendCatalog_Flash()\n")) << "the sofa in hand";
    EXPECT_TRUE(has("ui 2791 call Engine_setFunds_Flash(\"$19,650\")\n")) << "the sofa paid for";
    EXPECT_TRUE(has("ui 3101 call Engine_setFunds_Flash(\"$19,647\")\n")) << "the wall paid for";
    EXPECT_TRUE(has("ui 3193 call cmdProc(\"RemoveScreen\", \"BAB\")\n")) << "build/buy closes";
    EXPECT_TRUE(has("ui 3282 call cmdProc(\"LoadCustomScreen\", \"PA1\", \"0\")\n")) << "the pause menu opens";
    EXPECT_TRUE(has("request 3523 code 1 accepted\n")) << "quit";
    EXPECT_TRUE(has("flow 3536 TAVS 10 main menu, loading screen down\n")) << first.out;

    if (shots)
    {
        ExpectTwoRunsMatchTheirGoldens(dir, kWholeGameMarked);
    }
    // The pause menu's save over the first slot, the quit, and the main
    // menu's load of that slot: the same house with the funds it was left
    // with.
    EXPECT_TRUE(has("save 3404 slot 1 saved\n")) << first.out;
    EXPECT_TRUE(has("house 3742 plays house 1 of the saved game\n")) << "the save loads again\n" << first.out;
    EXPECT_TRUE(has("ui 3743 call Engine_setMoney_Flash(\"19,647\")\n")) << first.out;
    // The slot as saved, by the heard run and by the one without OpenGL:
    // the demo house's own sofa where it stood, the bought one on the two
    // tiles it was put on, the wall's three segments on the house's lot (its
    // ground story, the -y edges of three tiles in a row) and the
    // household's $20,000 less the sofa's $350 and the wall's $3.
    for (const char* run : {"first", "unseen"})
    {
        const fs::path save = dir / run / "nand" / "title" / "00010000" / "74617673" / "data" / "SaveGame-0";
        const runtest::Outcome dump = runtest::Spawn({TAVS_PROGRAM_DUMP, "save", save.string()}, dir);
        ASSERT_EQ(dump.status, 0) << run << dump.out << dump.err;
        EXPECT_EQ(SofaTilesInDump(dump.out), (std::vector<std::string>{"10c4a022:", "(136, 152)", "(216, 296)",
                                                                       "10c4a023:", "(152, 152)", "(232, 296)"}))
            << run << "\n"
            << dump.out;
        EXPECT_NE(dump.out.find("  house 1, creation order 1, funds 19647,"), std::string::npos) << run << dump.out;
        const std::size_t lot = dump.out.find("    lot 0: 24 x 16, 2 levels\n      level 1:\n");
        ASSERT_NE(lot, std::string::npos) << run << dump.out;
        const std::size_t story = dump.out.find("      level 2:", lot);
        for (const char* segment :
             {"          (10, 10) -y style 1\n", "          (11, 10) -y style 1\n", "          (12, 10) -y style 1\n"})
            EXPECT_LT(dump.out.find(segment, lot), story) << run << segment << dump.out;
    }
    if (shots)
    {
        // The reloaded house as its camera comes down on Ivy, the HUD's
        // funds at 19,647.
        ExpectTwoRunsMatchTheirGoldens(dir, {{4010, "whole-reloaded-house.png"}});
    }
    fs::remove_all(dir);
}

// The whole game's script typed into a window as a player's keyboard and
// mouse, on SDL's offscreen driver: each frame's change of the remote becomes
// the window's own events (mouse moves, its buttons for A and B, Shift for Z,
// W A S D for the stick) and the game reads the window's remote. Played side
// by side with the script read directly, it prints the same lines frame for
// frame, and its marked pictures match the headless ones and their goldens.
TEST(WholeGame, TheScriptTypedIntoTheWindowPlaysTheSameGameAsHeadless)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-whole-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    const bool shots = !picture::Skipped();
    for (const char* run : {"first", "second"})
        ASSERT_EQ(GiveDemoSave(disc, dir / run / "nand"), "");
    auto headless = std::async(std::launch::async, [&] {
        return runtest::Spawn(WholeGameRun(disc, dir / "second", kWholeGameFrames, shots), dir / "second");
    });
    std::vector<std::string> words = WholeGameRun(disc, dir / "first", kWholeGameFrames, shots);
    words.insert(words.begin(), {"/usr/bin/env", "SDL_VIDEODRIVER=offscreen"});
    words.insert(words.end(), {"--window", "--window-events"});
    const runtest::Outcome window = runtest::Spawn(words, dir / "first");
    const runtest::Outcome plain = headless.get();
    ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
    if (window.status == 2 && window.err.find("tavs: --window: no ") != std::string::npos)
    {
        fs::remove_all(dir);
        GTEST_SKIP() << "SDL has no offscreen window here: " << window.err;
    }
    ASSERT_EQ(window.status, 0) << window.out << window.err;
    // The controllers' words of every frame too: a press typed a frame late
    // would show there first.
    auto played = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("input ", 0) == 0)
                lines += line + "\n";
        return ScreensAndFlow(out) + lines;
    };
    EXPECT_EQ(FirstLinesApart(played(plain.out), played(window.out)), "") << "typed or read, the same game";
    for (const char* line : {"ui 3101 call Engine_setFunds_Flash(\"$19,647\")\n", "save 3404 slot 1 saved\n",
                             "house 3742 plays house 1 of the saved game\n"})
        EXPECT_NE(window.out.find(line), std::string::npos) << line << window.out;
    if (shots)
    {
        ExpectTwoRunsMatchTheirGoldens(dir, kWholeGameMarked);
        ExpectTwoRunsMatchTheirGoldens(dir, {{4010, "whole-reloaded-house.png"}});
    }
    fs::remove_all(dir);
}

// A flash whose save folder cannot be written: the pause menu's save over
// the slot fails, its window says so, the run's log says the slot was not
// saved and the run ends with exit code 1. The folder is made read-only by
// its mode, or for a user whom modes do not stop by a read-only mount of it
// in a mount namespace of the run's own; where neither holds the case
// skips.
TEST(RunPictures, AFlashThatCannotBeWrittenFailsThePauseMenusSaveAndTheRunsExitCode)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-unwritable-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "nand");
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    const runtest::Outcome prepared = runtest::Spawn({TAVS_PROGRAM_TAVS, "simulate", "--disc", disc.string(), "--nand",
                                                      (dir / "nand").string(), "--ticks", "600", "--save"},
                                                     dir);
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    // The game lists the flash's saves only beside its banner, which it
    // writes itself by the main menu: a first run up to there, so that the
    // read-only flash's save can be loaded.
    const runtest::Outcome bannered =
        runtest::Spawn({TAVS_PROGRAM_TAVS, "--disc", disc.string(), "--nand", (dir / "nand").string(), "--input",
                        TAVS_PAUSE_SAVE_SCRIPT, "--fast", "--frames", "405", "--audio", "none"},
                       dir);
    ASSERT_EQ(bannered.status, 0) << bannered.out << bannered.err;
    const fs::path data = dir / "nand" / "title" / "00010000" / "74617673" / "data";
    ASSERT_TRUE(fs::exists(data / "SaveGame-0"));
    ASSERT_TRUE(fs::exists(data / "banner.bin"));
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::vector<std::string> words = {TAVS_PROGRAM_TAVS,
                                      "--disc",
                                      disc.string(),
                                      "--nand",
                                      (dir / "nand").string(),
                                      "--input",
                                      TAVS_PAUSE_SAVE_SCRIPT,
                                      "--fast",
                                      "--frames",
                                      "1100",
                                      "--audio",
                                      "none"};
    if (!picture::Skipped())
        words.insert(words.end(), {"--screens", (dir / "shots").string(), "--screens-every", "10"});
    const bool modeHolds = !std::ofstream(data / "probe");
    if (!modeHolds)
    {
        fs::remove(data / "probe");
        const std::string mount = "mount --bind '" + data.string() + "' '" + data.string() +
                                  "' && mount -o remount,bind,ro '" + data.string() + "' '" + data.string() + "'";
        const runtest::Outcome probe =
            runtest::Spawn({"/usr/bin/unshare", "-m", "sh", "-c",
                            mount + " && ! touch '" + (data / "probe").string() + "' 2>/dev/null"},
                           dir);
        if (probe.status != 0)
        {
            fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(dir);
            GTEST_SKIP() << "no folder can be made read-only here";
        }
        std::string command = mount + " && exec";
        for (const std::string& word : words)
            command += " '" + word + "'";
        words = {"/usr/bin/unshare", "-m", "sh", "-c", command};
    }
    const runtest::Outcome run = runtest::Spawn(words, dir);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("save 1044 slot 1 not saved (status 0)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tavs: a save failed: the game was not saved\n"), std::string::npos) << run.out;
    for (const char* made : {" slot 1 saved\n", " slot 2 saved\n", " slot 3 saved\n"})
        EXPECT_EQ(run.out.find(made), std::string::npos) << "no save is told as made\n" << run.out;
    if (!picture::Skipped())
    {
        // The window over the pause menu: "Saving failed. The game saved
        // before is kept." and its OK.
        picture::Image frame;
        std::string error;
        ASSERT_TRUE(picture::ReadPng((dir / "shots" / "frame-001060.png").string(), frame, error)) << error;
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(Cut(frame, 100, 138, 440, 178),
                                           std::string(TAVS_GOLDEN_DIR) + "/save-failed-window.png", report))
            << report;
    }
    fs::remove_all(dir);
}

// A new game's household made by the player from one script
// (tests/app/new-family.input): two adults named on the keyboard, partners in
// the relations editor, a lot bought on the entry map, the game saved and
// moved in. The saved neighbourhood holds the household: its two tavs by the
// names typed, each the other's partner, and the lot it bought. Two runs
// print the same screens and flow and draw matching pictures.
TEST(WholeGame, ANewFamilyOfTwoPartnersBuysALotSavesAndMovesIn)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-new-family-whole-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string discError;
    const fs::path disc = runtest::DemoDisc(TAVS_PROGRAM_DISC, TAVS_CONTENT_DIR, discError);
    ASSERT_FALSE(disc.empty()) << discError;
    const bool shots = !picture::Skipped();
    auto play = [&](const char* name) {
        const fs::path at = dir / name;
        fs::create_directories(at / "nand");
        std::vector<std::string> words = {TAVS_PROGRAM_TAVS,
                                          "--disc",
                                          disc.string(),
                                          "--nand",
                                          (at / "nand").string(),
                                          "--input",
                                          TAVS_NEW_FAMILY_WHOLE_SCRIPT,
                                          "--fast",
                                          "--frames",
                                          "3820",
                                          "--audio",
                                          "none"};
        if (shots)
            words.insert(words.end(), {"--screens", (at / "shots").string(), "--screens-every", "10"});
        return runtest::Spawn(words, at);
    };
    auto second = std::async(std::launch::async, [&] { return play("second"); });
    const runtest::Outcome first = play("first");
    const runtest::Outcome again = second.get();
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(FirstLinesApart(ScreensAndFlow(first.out), ScreensAndFlow(again.out)), "")
        << "the same script, the same screens and flow";
    EXPECT_NE(first.out.find("ui 2828 call cmdProc(\"LoadCustomScreen\", \"RSC\", \"0\")\n"), std::string::npos)
        << "the relations editor\n"
        << first.out;
    EXPECT_NE(first.out.find("ui 3376 call cmdProc(\"LoadCustomScreen\", \"TV1\", \"0\")\n"), std::string::npos)
        << "the entry map\n"
        << first.out;
    EXPECT_NE(first.out.find("save 3589 slot 1 saved\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("ui 3649 call cmdProc(\"RemoveScreen\", \"TV1\")\n"), std::string::npos) << "moved in\n"
                                                                                                      << first.out;

    // The saved neighbourhood: the two tavs by their names, partners, each
    // with an adult's five traits and the lifetime wish chosen for it (the
    // list's first, read by the disc's wishes), and the player's household
    // of them, by their family name, on the lot it bought.
    const fs::path save = dir / "first" / "nand" / "title" / "00010000" / "74617673" / "data" / "SaveGame-0";
    const runtest::Outcome dump = runtest::Spawn({TAVS_PROGRAM_DUMP, "save", save.string(), disc.string()}, dir);
    ASSERT_EQ(dump.status, 0) << dump.out << dump.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(dump.out, found, std::regex("kind (\\w+)\n  named \"MIRA\" \"VOSS\""))) << dump.out;
    const std::string mira = found[1].str();
    ASSERT_TRUE(std::regex_search(dump.out, found, std::regex("kind (\\w+)\n  named \"NOAH\" \"VOSS\""))) << dump.out;
    const std::string noah = found[1].str();
    for (const auto& [tav, partner] : {std::pair{mira, noah}, std::pair{noah, mira}})
        EXPECT_TRUE(std::regex_search(dump.out, std::regex("GUID " + tav + ", stage 3, age 16, partner " + partner +
                                                           ", 0 children\n    lifetime points [^\n]*\n"
                                                           "    5 traits:\n(      0x110000[0-9A-F]{2} trait \\d+\n){5}"
                                                           "    lifetime wish 38523\n")))
            << tav << "\n"
            << dump.out;
    ASSERT_TRUE(std::regex_search(dump.out, found,
                                  std::regex("\\(the player's\\), version \\d+, \\d+ bytes\n  house (\\d+), [^\n]*\n"
                                             "  name \"VOSS\", 2 members: " +
                                             mira + " " + noah + "\n")))
        << dump.out;
    EXPECT_NE(found[1].str(), "0") << "the household owns the lot it bought";
    // A new household's funds are the disc's 18,500; the harbour lot's
    // terrain price, 900 in the table's tens, is 9,000, and that is all the
    // bare lot costs.
    EXPECT_NE(found[0].str().find(", funds 9500,"), std::string::npos) << found[0].str();

    if (shots)
    {
        // The second tav's basics in create-a-tav, create-a-family with both,
        // the relations editor with NOAH her partner, the entry map's flags,
        // the first live frame on the new lot, whose HUD describes the
        // lifetime wish chosen in create-a-tav ("Chess Legend") as the list
        // described it.
        const std::initializer_list<std::pair<int, const char*>> marked = {{1900, "new-family-whole-create-a-tav.png"},
                                                                           {2700, "new-family-whole-household.png"},
                                                                           {2920, "new-family-whole-relations.png"},
                                                                           {3450, "new-family-whole-entry-map.png"},
                                                                           {3800, "new-family-whole-new-lot.png"}};
        ExpectTwoRunsMatchTheirGoldens(dir, marked);
    }
    fs::remove_all(dir);
}

} // namespace
