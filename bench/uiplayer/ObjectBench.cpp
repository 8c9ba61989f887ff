// What script objects cost: a member read from a table of 64 names in mixed
// letter case, and one collection over a heap of objects whose half is
// garbage in cycles.
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

struct Objects
{
    // Each layer starts after the one it builds on and the destructor stops them in reverse. The
    // host, being a member, exists before this body runs and outlasts the destructor's.
    Objects()
    {
        host.logging = false;
        VurAllocatorInitialize();
        VurValueInitialize();
        VurObjectsInitialize();
    }
    ~Objects()
    {
        VurObjectsShutdown();
        VurValueShutdown();
        VurAllocatorShutdown();
    }
    RecordingVurHost host;
};

void BM_MemberLookup(benchmark::State& state)
{
    Objects objects;
    VurObject* object = VurObject::Create();
    // No script value refers to this object, so the root count is what marks it as in use.
    object->incGCRoot();
    std::vector<QZStringC> names;
    for (int k = 0; k < 64; ++k)
    {
        // Stored in lower case but asked for in upper case, so a hit depends on names matching
        // regardless of case.
        const std::string name = "member" + std::to_string(k);
        object->Hash().Set(name.c_str(), VurInteger::Create(k));
        names.emplace_back(("MEMBER" + std::to_string(k)).c_str());
    }
    VurReleaseQueuedValues();
    int k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object->Hash().Lookup(names[static_cast<std::size_t>(k)]));
        // The mask wraps 63 back to 0, which works because 64 is a power of two.
        k = (k + 1) & 63;
    }
}
BENCHMARK(BM_MemberLookup);

void BM_CollectHalfGarbage(benchmark::State& state)
{
    Objects objects;
    const int count = static_cast<int>(state.range(0));
    VurObject* root = VurObject::Create();
    root->incGCRoot();
    for (auto _ : state)
    {
        state.PauseTiming();
        // An argument of 1000 gives 500 rounds, leaving 500 objects reachable from the root and
        // 500 unreachable pairs.
        for (int k = 0; k < count / 2; ++k)
        {
            VurObject* kept = VurObject::Create();
            root->Hash().Set(("kept" + std::to_string(k)).c_str(), kept);
            VurObject* a = VurObject::Create();
            VurObject* b = VurObject::Create();
            // The two objects hold each other, so counting references alone cannot free them; the
            // collector has to find them unreachable.
            a->Hash().Set("other", b);
            b->Hash().Set("other", a);
        }
        VurReleaseQueuedValues();
        state.ResumeTiming();
        VurGC::CleanUnreachable();
        state.PauseTiming();
        // Emptying the root lets the second, untimed collection take the kept objects too, so the
        // next iteration starts from the root alone.
        root->Hash().ClearData();
        VurGC::CleanUnreachable();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectHalfGarbage)->Arg(1000);

} // namespace
