// The cost of one expression node as a tree reaches it: dispatch on the
// opcode, both operands read, the result written back; beside the test
// object's add primitive, which does the same work without operands.
#include "foundation/io/ByteOrder.h"
#include "simulation/objects/object/cXObject.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/OperandBlocks.h"

#include <benchmark/benchmark.h>

namespace
{

class Bare : public cXObject
{
public:
    Bare() : cXObject(nullptr) {}
    ~Bare() override { mReleased = true; }
};

using operandtest::Block;

// local 0 += 1 through the expression primitive: locals on both sides would
// not compare with the add primitive, which takes a literal.
void BM_ExpressionAddLocal(benchmark::State& state)
{
    Bare object;
    object.TreeTav::Initialize(4, object.GetTemps());
    StackElem* frame = object.GetStack().GetNewFrame();
    frame->SetNbLocals(2);
    XPrimParam block = Block(25, 0, 3, 7, 1);
    for (auto _ : state)
    {
        int result = object.TryElement(frame, 2, &block);
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(frame->locals[0]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionAddLocal);

// A comparison of a temp with a parameter: two cell reads, no write.
void BM_ExpressionCompare(benchmark::State& state)
{
    Bare object;
    object.TreeTav::Initialize(4, object.GetTemps());
    StackElem* frame = object.GetStack().GetNewFrame();
    frame->SetNbParams(2);
    XPrimParam block = Block(8, 3, 1, 9, 1);
    for (auto _ : state)
    {
        int result = object.TryElement(frame, 2, &block);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionCompare);

void BM_TestObjectAddLocal(benchmark::State& state)
{
    treetest::TestBehavior behavior;
    treetest::TestObject object(1, &behavior);
    object.Initialize(4, nullptr);
    StackElem* frame = object.GetStack().GetNewFrame();
    frame->SetNbLocals(2);
    XPrimParam block{};
    WriteU16BE(block.bytes + 2, 1);
    for (auto _ : state)
    {
        int result = object.TryElement(frame, treetest::kAddLocal, &block);
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(frame->locals[0]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TestObjectAddLocal);

} // namespace
