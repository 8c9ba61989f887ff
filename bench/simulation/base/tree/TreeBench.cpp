// The speed of the simulation's heart: nodes a second through the tree
// machine, and ticks a second of a lot full of objects running small trees.
#include "bench/simulation/base/tree/InterpreterLoop.h"

#include "simulation/base/tree/cSimulator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace treetest;
using benchtree::AddLoopTree;
using benchtree::RunTree;

void BM_InterpreterLoop(benchmark::State& state)
{
    benchtree::InterpreterLoop(state);
}
BENCHMARK(BM_InterpreterLoop);

// A tree call and a return per pass, for the cost of frames and blocks.
void BM_InterpreterCalls(benchmark::State& state)
{
    TestBehavior behavior;
    behavior.Add(4200, {{Node(kAddLocal, T, E, {0, 1})}, 2, 2});
    behavior.Add(4096, {{Node(4200, 1, E, {1, 2, 3, 4}), Node(kAddLocal, 2, E, {0, 1}),
                         Node(kLocalLess, 0, 3, {0, 500}), Node(kSetLocal, 4, E, {0, 0}), Node(kWait, 0, E, {1})},
                        0,
                        1});
    RunTree(state, behavior, 4096);
}
BENCHMARK(BM_InterpreterCalls);

// One tick of a lot whose objects each run a small tree: a few nodes and a
// wait, as most objects do most of the time.
void BM_TickObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TestBehavior behavior;
    AddLoopTree(behavior, 4096, 3);
    TestModule module;
    std::vector<std::unique_ptr<TestObject>> objects;
    for (int i = 0; i < count; ++i)
    {
        objects.push_back(std::make_unique<TestObject>(static_cast<short>(i + 1), &behavior));
        objects.back()->Initialize(8, nullptr);
        objects.back()->Reset(&behavior, 4096);
        module.Add(objects.back().get());
    }
    ScopedObjectModule installed(&module);
    cSimulator sim;
    sim.Init();
    sim.ReleasePause();
    for (auto _ : state)
    {
        int result = sim.SimulateOneTick();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickObjects)->Arg(1000);

} // namespace
