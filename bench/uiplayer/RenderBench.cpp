// What drawing a menu costs: one frame step of a screen of eight buttons (a
// sprite of two shapes each, behind a clipping layer) and the walk that hands
// the host its drawing, against the same step with nothing drawn.
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/render/VurRenderTree.h"
#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurAnimationTarget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string Menu()
{
    std::string source = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 100 20
shape 2 bounds 0 0 100 20
shape 3 bounds 0 0 640 480
sprite 4
frame
place 1 1
place 2 2 matrix 1 0 0 1 4 4 cxform 0xffffffff 0x00101010
end
frame
place 1 3 clipdepth 20
)";
    for (int k = 0; k < 8; ++k)
        source += "place " + std::to_string(k + 2) + " 4 matrix 1 0 0 1 20 " + std::to_string(30 * k) + "\n";
    return source;
}

void Run(benchmark::State& state, bool draw)
{
    VurRenderInitialize();
    {
        VurClipTree tree;
        tree.run.host.logging = false;
        if (!tree.Load(Menu()))
        {
            state.SkipWithError(tree.error.c_str());
            return;
        }
        // A host that draws nothing, so that the player's own walk shows
        // rather than the recording host's logging.
        gVurFuncs.setVertexMatrix = [](const float*) {};
        gVurFuncs.setColourTransform = [](const float*) {};
        gVurFuncs.drawRenderingUnit = [](void*, int, int) {};
        for (auto _ : state)
        {
            tree.Tick();
            if (draw)
                VurDecoupleTreeTraversal(tree.Target().Levels().State()->First(), 0, *gpRenderingContext, 0, 0, ~0u,
                                         true);
        }
    }
    VurRenderShutdown();
}

void BM_MenuTickAndRender(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_MenuTickAndRender);

// The peer: the same step, rendering skipped.
void BM_MenuTick(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_MenuTick);

} // namespace
