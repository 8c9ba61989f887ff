/*
 * Checks that calls made through the shell and screen services arrive, with their arguments and
 * results, at the game data object installed at the time, and have no effect when none is
 * installed.
 */
#include "game/GameDataServices.h"

#include "game/CareerTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct RecordingGameData : GameDataServices
{
    void SetSelectedNeighborID(int id) override { calls.push_back("selected " + std::to_string(id)); }
    bool CustomUiMode(int kind) override
    {
        calls.push_back("custom " + std::to_string(kind));
        return true;
    }
    bool GotoXamMode(int mode, int lot, int unused) override
    {
        calls.push_back("xam " + std::to_string(mode) + " " + std::to_string(lot) + " " + std::to_string(unused));
        // Refuses mode 99 alone, so that the test can tell a result passed back from a constant
        // true.
        return mode != 99;
    }
    std::vector<std::string> calls;
};

TEST(GameDataServices, TheSimulationsHooksReachTheInstalledGameDataAndNothingWithoutIt)
{
    CareerShellServices shell;
    GameScreenServices screens;
    EXPECT_FALSE(screens.CustomUiMode(2));
    EXPECT_FALSE(screens.GotoXamMode(11, 3, 0));
    shell.SetGameDataSelectedNeighborID(7);

    RecordingGameData data;
    SetGameDataServices(&data);
    shell.SetGameDataSelectedNeighborID(7);
    EXPECT_TRUE(screens.CustomUiMode(5));
    EXPECT_TRUE(screens.GotoXamMode(11, 3, 4));
    EXPECT_FALSE(screens.GotoXamMode(99, 0, 0));
    SetGameDataServices(nullptr);
    // The shell's call before the installation must be absent, so "selected 7" appears only once.
    EXPECT_EQ(data.calls, (std::vector<std::string>{"selected 7", "custom 5", "xam 11 3 4", "xam 99 0 0"}));
}

} // namespace
