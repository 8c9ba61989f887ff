// What the player costs the game a frame: one update of 33 ms (a whole frame
// step of the pointer test movie, its queued input and the linker) and the
// render through the public interface, against the same update with the
// render skipped.
#include "tests/support/uiplayer/VurPlayerRun.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/player/VurPlayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace playerbench
{

void RunPlayer(benchmark::State& state, bool draw)
{
    std::ifstream in(std::filesystem::path(TAVS_MOVIES_DIR) / "pointer.vas", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VurPlayerRun run;
    if (!run.started || !run.Add("pointer", source))
    {
        state.SkipWithError(run.error.c_str());
        return;
    }
    // A host that draws and traces nothing, so that the player's own work
    // shows rather than the recording host's.
    gVurFuncs.trace = [](const char*, const char*) {};
    gVurFuncs.setVertexMatrix = [](const float*) {};
    gVurFuncs.setColourTransform = [](const float*) {};
    gVurFuncs.drawRenderingUnit = [](void*, int, int) {};
    VurLoadAnimation("pointer", "_level0");
    VurUpdate(0, ~0u);
    int x = 0;
    for (auto _ : state)
    {
        // The pointer crosses the button and back, rolling it over and out.
        x = (x + 7) % 300;
        VurSetMousePosition(x, 110, 0);
        VurUpdate(33, ~0u);
        if (draw)
            VurRender(~0u);
    }
}

void BM_PlayerUpdateAndRender(benchmark::State& state)
{
    RunPlayer(state, true);
}
BENCHMARK(BM_PlayerUpdateAndRender);

// The peer: the same update, rendering skipped.
void BM_PlayerUpdate(benchmark::State& state)
{
    RunPlayer(state, false);
}
BENCHMARK(BM_PlayerUpdate);

} // namespace playerbench
