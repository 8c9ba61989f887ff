// Reading an object's data fields: a field of an inline slot, one held in
// the object's own map and one left to its category, beside the plain array
// read the inline slots stand in for.
#include "simulation/objects/OrvikVariableSet.h"

#include <benchmark/benchmark.h>

namespace
{

OrvikVariableSet& Fields()
{
    static OrvikVariableSet* set = [] {
        auto* made = new OrvikVariableSet;
        made->Initialize(1, 7, 2);
        made->WriteVar(50, 9);
        return made;
    }();
    return *set;
}

void GetData(benchmark::State& state, int field)
{
    OrvikVariableSet& set = Fields();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(field);
        benchmark::DoNotOptimize(set.Get(field));
    }
}

void BM_GetData_Inline(benchmark::State& state) { GetData(state, 8); }
void BM_GetData_OwnMap(benchmark::State& state) { GetData(state, 50); }
void BM_GetData_Category(benchmark::State& state) { GetData(state, 49); }

void BM_GetData_PlainArray(benchmark::State& state)
{
    static short fields[OrvikVariableSet::kFieldCount] = {};
    int field = 8;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(field);
        benchmark::DoNotOptimize(fields[field]);
    }
}

BENCHMARK(BM_GetData_Inline);
BENCHMARK(BM_GetData_OwnMap);
BENCHMARK(BM_GetData_Category);
BENCHMARK(BM_GetData_PlainArray);

} // namespace

BENCHMARK_MAIN();
