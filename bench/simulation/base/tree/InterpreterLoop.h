// The interpreter's bare loop, shared by the tree machine's benchmarks and
// the simulation's, so that a node in the game is measured beside a node of
// the loop in the same run.
#pragma once

#include "tests/simulation/base/tree/TreeFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace benchtree
{

// A counting loop of `count` passes of three nodes, then a wait: one
// Simulate a pass of the whole loop.
inline void AddLoopTree(treetest::TestBehavior& behavior, short id, short count)
{
    using namespace treetest;
    behavior.Add(id, {{Node(kAddLocal, 1, E, {0, 1}), Node(kLocalLess, 0, 2, {0, count}), Node(kSetLocal, 3, E, {0, 0}),
                       Node(kWait, 0, E, {1})},
                      0,
                      1});
}

// Runs the object's tree a pass per iteration; counts the nodes it runs and
// reports their cost.
inline void RunTree(benchmark::State& state, treetest::TestBehavior& behavior, short tree)
{
    treetest::TestObject object(1, &behavior);
    object.Initialize(8, nullptr);
    object.Reset(&behavior, tree);
    std::int64_t nodes = 0;
    for (auto _ : state)
    {
        int result = object.Simulate(0);
        benchmark::DoNotOptimize(result);
        nodes += object.GetIterationCount();
    }
    state.SetItemsProcessed(nodes);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    // Seconds a node: the reporter prints them scaled (ns, us).
    state.counters["s/node"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Two thousand nodes a pass.
inline void InterpreterLoop(benchmark::State& state)
{
    treetest::TestBehavior behavior;
    AddLoopTree(behavior, 4096, 1000);
    RunTree(state, behavior, 4096);
}

} // namespace benchtree
