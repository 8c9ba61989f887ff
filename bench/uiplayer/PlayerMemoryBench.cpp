// What the player's memory costs: small blocks churned through the
// non-collected pool beside glibc malloc, and a movie's texts interned and
// given back.
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValueSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Player
{
    Player()
    {
        host.logging = false;
        VurAllocatorInitialize();
        VurValueInitialize();
    }
    ~Player()
    {
        VurValueShutdown();
        VurAllocatorShutdown();
    }
    RecordingVurHost host;
};

constexpr int kLive = 256;

// Sizes of texts, numbers and member slots, freed out of order.
std::uint32_t SizeAt(int k)
{
    return 4 + static_cast<std::uint32_t>((k * 37) % 15) * 4;
}

void BM_SmallChurn_ours(benchmark::State& state)
{
    Player player;
    std::vector<void*> live(kLive, nullptr);
    int k = 0;
    for (auto _ : state)
    {
        const int slot = (k * 101) % kLive;
        if (live[slot])
            gpNonGCPoolManager->Deallocate(live[slot], SizeAt(slot));
        live[slot] = gpNonGCPoolManager->Allocate(SizeAt(slot));
        benchmark::DoNotOptimize(live[slot]);
        ++k;
    }
    for (int slot = 0; slot < kLive; ++slot)
        gpNonGCPoolManager->Deallocate(live[slot], SizeAt(slot));
}
BENCHMARK(BM_SmallChurn_ours)->Name("BM_SmallChurn/ours");

void BM_SmallChurn_glibc(benchmark::State& state)
{
    std::vector<void*> live(kLive, nullptr);
    int k = 0;
    for (auto _ : state)
    {
        const int slot = (k * 101) % kLive;
        std::free(live[slot]);
        live[slot] = std::malloc(SizeAt(slot));
        benchmark::DoNotOptimize(live[slot]);
        ++k;
    }
    for (void* block : live)
        std::free(block);
}
BENCHMARK(BM_SmallChurn_glibc)->Name("BM_SmallChurn/glibc");

// A movie of `state.range(0)` texts, a quarter of them repeated, interned
// and given back as a load and an unload do.
void BM_InternTexts(benchmark::State& state)
{
    Player player;
    std::vector<std::string> texts;
    for (int k = 0; k < state.range(0); ++k)
        texts.push_back("member" + std::to_string(k % (state.range(0) * 3 / 4 + 1)));
    std::vector<VurString*> interned(texts.size());
    for (auto _ : state)
    {
        for (std::size_t k = 0; k < texts.size(); ++k)
            interned[k] = StringPool::GetFromPool(texts[k].c_str());
        for (VurString* string : interned)
            StringPool::RemoveFromPool(string);
        VurReleaseQueuedValues();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InternTexts)->Arg(64)->Arg(1024);

} // namespace
