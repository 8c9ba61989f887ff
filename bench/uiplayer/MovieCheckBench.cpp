// What a movie's check and resolve cost at load: a movie of many frames,
// each with an action stream pushing a run of constants, so that the walk
// over instructions and item lists is what is measured.
#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/format/VurMovie.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

tavsdisc::AssembledMovie ManyFrames(int frames, int constants)
{
    std::string source;
    for (int f = 0; f < frames; ++f)
    {
        source += "frame\naction {\n  push";
        for (int c = 0; c < constants; ++c)
            source += (c ? ", \"" : " \"") + std::to_string(f * constants + c) + "\"";
        source += "\n  definefunction2 \"f\" (r1 a, b) {\n    push r:1, 1\n    add2\n  }\n  stop\n}\n";
    }
    tavsdisc::AssembledMovie movie;
    std::string error;
    tavsdisc::AssembleMovie(source, movie, error);
    return movie;
}

void BM_ResolveMovie(benchmark::State& state)
{
    const tavsdisc::AssembledMovie movie = ManyFrames(static_cast<int>(state.range(0)), 16);
    vurformat::ResolvedMovie resolved;
    std::string why;
    for (auto _ : state)
    {
        if (!resolved.Resolve(movie.image, movie.constants, why))
            state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(resolved.Counter());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(movie.image.size()));
}
BENCHMARK(BM_ResolveMovie)->Arg(10)->Arg(200);

} // namespace
