// The pointer test movie run end to end as the game's UI host will run the
// shell: its archive is written to a test disc through the movie manifest,
// the host reads it back through the movie resource manager and hands its
// two blocks over, and the movie is driven by updates of 16 ms, a command
// call and scripted pointer input on the recording host.
#include "engine/formats/data/ERFlash.h"
#include "tests/support/ResourceDisc.h"
#include "tests/support/uiplayer/VurPlayerRun.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/player/VurPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kMovies = std::filesystem::path(TAVS_MOVIES_DIR);

class PointerScenario : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        std::ifstream in(kMovies / "pointer.flash", std::ios::binary);
        const std::string manifest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tavsdisc::Bytes archive;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileFlashManifest(manifest, kMovies, archive, error)) << error;
        tavsdisc::Disc disc;
        disc.folders.push_back(
            tavsdisc::Folder{"flashes", {tavsdisc::Resource{tavsdisc::ResourceId("pointer"), archive}}});
        StartOn(disc);
        Start(_flashman, "flashes");
    }
};

// What the host reads of a movie: the archive of that name from the disc,
// its image and constants, the archive held until the player lets it go.
bool FetchFromDisc(const std::string& name, VurPlayerRun::Blocks& out, void*& handle)
{
    auto* movie = static_cast<ERFlash*>(_flashman.AddRef(name.c_str()));
    if (!movie)
        return false;
    const FlashBigFile* big = movie->PeekFlashBigData();
    unsigned int imageSize = 0;
    unsigned int constantsSize = 0;
    const unsigned char* image = big ? big->GetDataSection((name + ".vur").c_str(), &imageSize) : nullptr;
    const unsigned char* constants = big ? big->GetDataSection((name + ".const").c_str(), &constantsSize) : nullptr;
    if (!image || !constants)
    {
        movie->DelRef();
        return false;
    }
    out.image.assign(image, image + imageSize);
    out.constants.assign(constants, constants + constantsSize);
    handle = movie;
    return true;
}

void ReleaseToDisc(void* handle)
{
    static_cast<ERFlash*>(handle)->DelRef();
}

constexpr std::uint8_t kPointer = 1;
constexpr std::uint8_t kDown = 0;
constexpr std::uint8_t kUp = 1;

TEST_F(PointerScenario, TheMovieLoadsFromTheDiscAnswersCommandsAndTurnsPointerInputIntoButtonEvents)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.started);
    run.fetch = FetchFromDisc;
    run.release = ReleaseToDisc;
    VurLoadAnimation("pointer", "_level0");

    // The script of the run, by update: the command, then controller 0
    // presses and releases over the button, then presses over it and lets
    // go elsewhere; then controllers 1 and 2 both come over it.
    std::map<int, std::function<void()>> script = {
        {5, [] { VurCallFunction("cmdProc", nullptr, nullptr, 3, "LoadCustomScreen", "menu", "0"); }},
        {8, [] { VurSetMousePosition(110, 110, 0); }},
        {10, [] { VurAddToInputQueue(0, kDown, kPointer, 0); }},
        {12, [] { VurAddToInputQueue(0, kUp, kPointer, 0); }},
        {14, [] { VurAddToInputQueue(0, kDown, kPointer, 0); }},
        {16, [] { VurSetMousePosition(400, 400, 0); }},
        {18, [] { VurAddToInputQueue(0, kUp, kPointer, 0); }},
        {24, [] { VurSetMousePosition(105, 105, 1); }},
        {26, [] { VurSetMousePosition(115, 115, 2); }},
    };
    int overFrame = -1;
    for (int update = 0; update < 60; ++update)
    {
        if (auto step = script.find(update); step != script.end())
            step->second();
        VurUpdate(16, ~0u);
        VurRender(~0u);
        if (update == 30)
        {
            VurCIH* level = VurGetAnimationAtLevel(0);
            VurCIH* button = level ? level->GetFirstChild() : nullptr;
            overFrame = button ? button->CurrentFrame() : -2;
        }
    }

    EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "setExternVariable pointer_ready 1"), 1);
    EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "loadAnimation pointer"), 1);
    std::vector<std::string> traced;
    for (const std::string& line : run.traces)
        traced.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "cmdProc LoadCustomScreen menu 0",
                          "roll over",
                          "press",
                          "release",
                          "press",
                          // Leaving while pressed is a drag out (the
                          // button has no handler for it), not a roll out.
                          "release outside",
                          // Two pointers over one button roll it over once.
                          "roll over",
                      }));
    // Rolled over, the button shows its "over" frame, which the render hands
    // the host as the square's rendering unit.
    EXPECT_EQ(overFrame, 1);
    run.host.calls.clear();
    run.host.logging = true;
    VurRender(~0u);
    run.host.logging = false;
    const auto drawn = std::count_if(run.host.calls.begin(), run.host.calls.end(), [](const std::string& call) {
        return call.find("drawRenderingUnit #1 ") != std::string::npos;
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(run.Shutdown(), 0);
    // The archive went back to its manager with the movie.
    EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "freeAnimation"), 1);
    EXPECT_FALSE(_flashman.IsLoaded("pointer"));
}

} // namespace
