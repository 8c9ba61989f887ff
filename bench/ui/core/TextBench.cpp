// What the live values cost a frame: a UIDB read by name (a scan of the 56
// records, the first and the last), a movie's "uidb:" read through the
// router, and the tag substitution of a HUD text with four tags and of a
// long text holding none.
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIDBTarget.h"
#include "ui/core/text/UIQDTarget.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

struct Store
{
    Store() { UIDB::UIDBInit(); }
    ~Store() { UIDB::UIDBShutdown(); }
};

void BM_UIDBGetInt(benchmark::State& state, const char* name)
{
    Store store;
    for (auto _ : state)
        benchmark::DoNotOptimize(UIDB::UIDBGetInt(name));
}

BENCHMARK_CAPTURE(BM_UIDBGetInt, first, "hours");
BENCHMARK_CAPTURE(BM_UIDBGetInt, last, "ObjectsIntoInventory");

void BM_MovieReadsUIDB(benchmark::State& state)
{
    Store store;
    UIRouter router;
    UIDBTarget target;
    for (auto _ : state)
    {
        char* answer = router.GetVariable("uidb:s:tavoleons");
        benchmark::DoNotOptimize(answer);
        TavsVurFreeFunc(answer);
    }
}

BENCHMARK(BM_MovieReadsUIDB);

void BM_Substitution(benchmark::State& state, bool tags)
{
    Store store;
    const std::string source = tags ? "<hour>:<minutes> <meridian>, <money> coins" : std::string(2000, 'x') + "<";
    std::vector<unsigned short> text(UIQDTarget::kScratchUnits);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i <= source.size(); ++i)
            text[i] = static_cast<unsigned char>(source.c_str()[i]);
        benchmark::DoNotOptimize(
            UIQDTarget::UIQDSubstitutionStrings(text.data(), static_cast<int>(text.size()), nullptr, nullptr));
    }
}

BENCHMARK_CAPTURE(BM_Substitution, hud_clock, true);
BENCHMARK_CAPTURE(BM_Substitution, long_untagged, false);

} // namespace
