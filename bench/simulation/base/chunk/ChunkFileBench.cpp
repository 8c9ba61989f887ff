// Opening a chunk file of many resources from its saved directory beside
// opening it by walking its blocks, and adding resources one by one.
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EMagic.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFResFile2.h"
#include "simulation/base/save/PVNFileManager.h"
#include "tests/support/MemoryFileManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using Files = MemoryFileManager;

// A file of `count` resources of 200 bytes over four types, with its saved
// directory.
void Build(Files&, int count)
{
    IFFResFile2 file;
    const StackString<1024> name("bench.iff");
    file.Create(name);
    file.Open(name);
    const int types[] = {static_cast<int>(MakeMagic("OBJD")), static_cast<int>(MakeMagic("STR#")),
                         static_cast<int>(MakeMagic("SLOT")), static_cast<int>(MakeMagic("GLOB"))};
    for (int i = 0; i < count; ++i)
    {
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 200);
        // Only the low byte of i is stored, so the fill pattern repeats after 256 resources.
        std::memset(handle->data, i, 200);
        StackString<64> resource("resource ");
        resource.appendNum(i);
        // The type changes with every resource and the number with every fourth, so no pair of the
        // two repeats: resource 5 is the second type with number 1. At 4000 resources the numbers
        // run from 0 to 999, well within a short.
        file.Add(handle, types[i % 4], static_cast<short>(i / 4), resource, false);
    }
    file.Close();
}

// The file is built once, outside the timing. Without savedMap, the 32-bit word at offset 60 of
// the stored bytes is zeroed, and opening then has to walk the blocks.
void BM_OpenChunkFile(benchmark::State& state, bool savedMap)
{
    Files files;
    Build(files, static_cast<int>(state.range(0)));
    if (!savedMap)
        WriteS32BE(files.mFiles["bench.iff"].data() + 60, 0);
    const StackString<1024> name("bench.iff");
    for (auto _ : state)
    {
        IFFResFile2 file;
        if (file.Open(name) != 0)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(file.Count(static_cast<int>(MakeMagic("OBJD"))));
        file.Close();
    }
    // Counts resources, not opens, so the rates for 100 and 4000 can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddAndClose(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new file manager for each pass means that every build starts with no file present;
        // making and destroying it is part of the measured time.
        Files files;
        Build(files, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(files.mFiles["bench.iff"].size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(BM_OpenChunkFile, saved_map, true)->Arg(100)->Arg(4000);
BENCHMARK_CAPTURE(BM_OpenChunkFile, walked, false)->Arg(100)->Arg(4000);
BENCHMARK(BM_AddAndClose)->Arg(100)->Arg(4000);
