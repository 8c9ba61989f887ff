// What a script array costs: pushing a menu's worth of entries one by one,
// and the default sort of them (texts compared, slots copied and merged).
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

#include <benchmark/benchmark.h>

namespace
{

struct Builtins
{
    Builtins()
    {
        host.logging = false;
        VurAllocatorInitialize();
        VurValueInitialize();
        VurObjectsInitialize();
        VurBuiltinObjectsInitialize();
    }
    ~Builtins()
    {
        VurBuiltinObjectsShutdown();
        VurObjectsShutdown();
        VurValueShutdown();
        VurAllocatorShutdown();
    }
    RecordingVurHost host;
};

VurValue* Method(VurArray* array, const char* name)
{
    // The key is a local that lives only for this call; what comes back is the looked-up value,
    // which the sort benchmark casts to a native function.
    const QZStringC text(name);
    return array->objectMemberLookup(array, &text);
}

void BM_ArrayPush(benchmark::State& state)
{
    Builtins builtins;
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
    {
        VurArray* array = VurArray::Create();
        // This reference holds the array through the pushes. It is dropped before the queue is
        // drained, so each iteration clears up after itself inside the timed loop.
        array->AddRef();
        // Each write lands one past the current end, so the array grows by a single slot every
        // time.
        for (std::int32_t k = 0; k < n; ++k)
            array->set(array->Length(), VurInteger::Create(k));
        array->Release();
        VurReleaseQueuedValues();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayPush)->Arg(16)->Arg(1024);

void BM_ArrayDefaultSort(benchmark::State& state)
{
    Builtins builtins;
    const auto n = static_cast<std::int32_t>(state.range(0));
    VurArray* array = VurArray::Create();
    array->AddRef();
    auto* sort = static_cast<VurNativeFunction*>(Method(array, "sort"));
    for (auto _ : state)
    {
        state.PauseTiming();
        // Refilled untimed, because the previous sort left the array in order. Both sizes are
        // powers of two and 7919 is odd, so every value below n appears once: for n = 16 the slots
        // hold 0, 15, 14 and so on.
        for (std::int32_t k = 0; k < n; ++k)
            array->set(k, VurInteger::Create((k * 7919) % n));
        VurReleaseQueuedValues();
        state.ResumeTiming();
        // Called with no arguments, which selects the default order by text: 10 sorts before 2.
        sort->Function()(array, 0);
    }
    array->Release();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayDefaultSort)->Arg(16)->Arg(256);

} // namespace
