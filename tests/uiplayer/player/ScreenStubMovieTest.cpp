// The shell's stand-in sub-screen, from its source in the content, run on
// the whole player: each screen it is told to stand for is reported ready
// under that screen's word, and its removal is reported to the screen
// manager under the same word on the frame after the one it goes on.
#include "tests/support/uiplayer/VurPlayerRun.h"
#include "uiplayer/player/VurPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string StubSource()
{
    std::ifstream in(std::filesystem::path(TAVS_CONTENT_DIR) / "flashes" / "qlm7_screen" / "qlm7_screen.vas");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ScreenStubMovie, ReportsEachScreenReadyAndRemovedUnderItsWord)
{
    const std::string source = StubSource();
    ASSERT_FALSE(source.empty());
    for (const char* word : {"HLM", "PA1", "H2D"})
    {
        SCOPED_TRACE(word);
        VurPlayerRun run;
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.Add("qlm7_screen", source)) << run.error;
        VurLoadAnimation("qlm7_screen", "_level0");
        VurUpdate(16, ~0u);
        run.calls.clear();

        VurCallFunction("ScreenShow", nullptr, nullptr, 1, word);
        VurUpdate(16, ~0u);
        VurCallFunction("ScreenRemove", nullptr, nullptr, 0);
        VurUpdate(16, ~0u);
        VurUpdate(16, ~0u);

        std::vector<std::string> externs;
        std::copy_if(run.calls.begin(), run.calls.end(), std::back_inserter(externs),
                     [](const std::string& call) { return call.rfind("setExternVariable ", 0) == 0; });
        EXPECT_EQ(externs, (std::vector<std::string>{"setExternVariable qlm7_" + std::string(word) + "_ready 1",
                                                     "setExternVariable USM_screen_unloaded " + std::string(word)}));
        EXPECT_EQ(run.Shutdown(), 0);
    }
}

} // namespace
