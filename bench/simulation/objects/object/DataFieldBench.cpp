// Reading an object's data fields as a tick does, ten at a time: the fields
// of the inline slots, ten held in the object's own map and ten left to its
// category, beside the same reads from a plain array, which the inline slots
// stand in for.
#include "simulation/objects/object/OrvikVariableSet.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kInline[10] = {8, 25, 29, 34, 1, 0, 66, 39, 69, 72};
constexpr int kOwn[10] = {3, 4, 11, 13, 14, 27, 28, 40, 41, 42};
constexpr int kCategory[10] = {2, 5, 6, 7, 9, 10, 12, 23, 24, 49};

OrvikVariableSet& Fields()
{
    static OrvikVariableSet* set = [] {
        auto* made = new OrvikVariableSet;
        made->Initialize(1, 7, 2);
        return made;
    }();
    return *set;
}

void Sweep(benchmark::State& state, const int (&fields)[10])
{
    const OrvikVariableSet& set = Fields();
    for (auto _ : state)
    {
        int sum = 0;
        for (int field : fields)
        {
            int at = field;
            benchmark::DoNotOptimize(at);
            sum += set.Get(at);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

void BM_GetData_Inline(benchmark::State& state)
{
    Sweep(state, kInline);
}
void BM_GetData_OwnMap(benchmark::State& state)
{
    Sweep(state, kOwn);
}
void BM_GetData_Category(benchmark::State& state)
{
    Sweep(state, kCategory);
}

void BM_GetData_PlainArray(benchmark::State& state)
{
    static short plain[OrvikVariableSet::kFieldCount] = {};
    for (auto _ : state)
    {
        int sum = 0;
        for (int field : kInline)
        {
            int at = field;
            benchmark::DoNotOptimize(at);
            sum += plain[at];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

BENCHMARK(BM_GetData_Inline);
BENCHMARK(BM_GetData_OwnMap);
BENCHMARK(BM_GetData_Category);
BENCHMARK(BM_GetData_PlainArray);

} // namespace

BENCHMARK_MAIN();
