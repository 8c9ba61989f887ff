// A restart inside the process, as the program sets it up: the game started
// from MainInit and StartMainThread restarts itself, and starts again with
// the restart's code, on a new engine and application object.
#include "tests/support/DiscFolder.h"

#include "engine/console/ENgcEngine.h"
#include "engine/core/EApp.h"
#include "platform/dvd/DVD.h"
#include "platform/nand/NAND.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace
{

int sStarts = 0;
bool sByButton = false;

// Each start says so with the code it finds; the first restarts on its
// third frame (itself, or by the reset button, which the console's event
// thread carries out), the second presses the power button, which the event
// thread carries out too.
class RestartingApp : public EApp
{
public:
    void Init() override
    {
        ++sStarts;
        std::fprintf(stderr, "start %d code %08X\n", sStarts, static_cast<unsigned>(OSGetResetCode()));
    }
    void Update() override
    {
        if (++mFrames != 3)
            return;
        if (sStarts > 1)
            OSHostPressPowerButton();
        else if (sByButton)
            OSHostPressResetButton();
        else
            OSRestart(0xC0000000);
    }

private:
    int mFrames = 0;
};

std::optional<RestartingApp> sApp;
std::optional<ENgcEngine> sEngine;

void MakeGame()
{
    sApp.emplace();
    sEngine.emplace();
}

void UnmakeGame()
{
    sEngine.reset();
    sApp.reset();
}

void PrintExitReason(OSHostExitReason reason)
{
    std::fprintf(stderr, "exit reason %d after %d starts\n", static_cast<int>(reason), sStarts);
}

TEST(RestartDeathTest, ARestartStartsTheGameAgainInTheProcessWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("tavs-restart-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "nand");
    DiscFolder::Write(base / "disc" / "data" / "index.ind", DiscFolder::Pattern(64));
    struct Case
    {
        const char* name;
        bool byButton;
        const char* expected;
    };
    const Case cases[] = {
        {"restarted by the game", false,
         "start 1 code 00000000\n(.|\n)*start 2 code C0000000\n(.|\n)*exit reason 0 after 2"},
        {"restarted by the reset button", true,
         "start 1 code 00000000\n(.|\n)*start 2 code 00000000\n(.|\n)*exit reason 0 after 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                sByButton = c.byButton;
                DVDHostSetRoot((base / "disc").c_str());
                NANDHostSetRoot((base / "nand").c_str());
                OSHostSetExitHandler(PrintExitReason);
                // The frames step the frame clock, so that no frame is still
                // waiting for a host-timed retrace when the restart comes.
                VIHostSetFrameClock(true, false);
                MakeGame();
                SetGameMaker(MakeGame, UnmakeGame);
                if (MainInit(0, nullptr) != 0)
                    std::fprintf(stderr, "no start\n");
                StartMainThread(0);
            },
            testing::ExitedWithCode(0), c.expected);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

} // namespace
