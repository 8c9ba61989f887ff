// The tree machine: its error table, tree calls and their arguments, value
// blocks and the pools behind them, check trees, waiting primitives, and the
// frames it keeps on its stack.
#include "tests/simulation/base/tree/TreeMachine.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTav.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace tavtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// Errors

struct ErrorCase
{
    const char* name;
    // Fills the behaviour with the trees of the case. Tree 4096 must be among them, since that is
    // the one the test starts.
    std::function<void(TestBehavior&)> trees;
    short expectedError;
    // What Simulate answers: 1 when the tick ends in a wait, 0 when the machine stopped, with or
    // without an error.
    int expectedResult;
};

class InterpreterError : public testing::TestWithParam<ErrorCase>
{
};

// Runs one tick of tree 4096 for each row and compares both the answer and the stored code. An
// error must also have been reported to the object exactly once.
TEST_P(InterpreterError, EndsTheTickWithTheCode)
{
    Machine m;
    GetParam().trees(m.behavior);
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), GetParam().expectedResult);
    EXPECT_EQ(m.object.GetError(), GetParam().expectedError);
    if (GetParam().expectedError != 0)
    {
        ASSERT_EQ(m.object.errors.size(), 1u) << "Error is told once";
        EXPECT_EQ(m.object.errors[0], GetParam().expectedError);
    }
}

// In each node the two values after the primitive are its targets on true and on false: a node
// number, or T and F to return that answer, or E for the error target. Target 251 ends with the
// same code as E. A target past the last node and a call of a missing tree share 1102, while a
// call that is refused gives 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, InterpreterError,
    testing::Values(
        ErrorCase{"ReturnFromTheBottomFrame", [](TestBehavior& b) { b.Add(4096, {{Node(kTrue, T, F)}}); }, 1001, 0},
        ErrorCase{"TransitionToTheErrorTarget", [](TestBehavior& b) { b.Add(4096, {{Node(kTrue, E, F)}}); }, 1100, 0},
        ErrorCase{"ReturnCode251", [](TestBehavior& b) { b.Add(4096, {{Node(kTrue, 251, F)}}); }, 1100, 0},
        ErrorCase{"TargetPastTheLastNode", [](TestBehavior& b) { b.Add(4096, {{Node(kTrue, 5, F)}}); }, 1102, 0},
        ErrorCase{"CallOfAMissingTree", [](TestBehavior& b) { b.Add(4096, {{Node(4200, T, F)}}); }, 1102, 0},
        ErrorCase{"CallOfATreeThatCannotBeEntered",
                  [](TestBehavior& b) {
                      // The first argument is the node at which a type-four tree starts, and no
                      // node has the number -3. The tree exists, so the code is 1000 and not the
                      // 1102 of a missing tree.
                      b.Add(4096, {{Node(4200, T, F, {-3, 0, 0, 0})}});
                      TreeSpec jump{{Node(kTrue, T, F), Node(kTrue, T, F)}, 1, 0, 4};
                      b.Add(4200, jump);
                  },
                  1000, 0},
        ErrorCase{"IterationLimit",
                  [](TestBehavior& b) {
                      // The true target of node 0 is node 0 itself, so the tree never leaves this
                      // node and only the iteration limit ends the tick.
                      b.Add(4096, {{Node(kAddLocal, 0, F, {0, 1})}, 0, 1});
                  },
                  1101, 0},
        ErrorCase{"PrimitiveError", [](TestBehavior& b) { b.Add(4096, {{Node(kRaiseError, T, F, {77})}}); }, 77, 0},
        ErrorCase{"PrimitiveStop", [](TestBehavior& b) { b.Add(4096, {{Node(kStop, T, F)}}); }, 0, 0},
        ErrorCase{"WaitIsNoError", [](TestBehavior& b) { b.Add(4096, {{Node(kWait, T, F, {3})}}); }, 0, 1}),
    [](const auto& row) { return std::string(row.param.name); });

// A call that cannot be entered asks the behaviour whether the tree exists;
// the reader that answers is released again, however often the call fails.
TEST(TreeTav, AFailedTreeCallReleasesTheReaderItAskedFor)
{
    Machine m;
    m.behavior.Add(4096, {{Node(4200, T, F, {-3, 0, 0, 0})}});
    m.behavior.Add(4200, TreeSpec{{Node(kTrue, T, F), Node(kTrue, T, F)}, 1, 0, 4});
    // Release answers the references left.
    ObjectDataBehaviorTree* called = nullptr;
    ASSERT_TRUE(m.behavior.GetTree(4200, &called, true));
    // Release answers the count that remains, so this is the count at rest. The pointer stays good
    // without a reference of the test's own because the behaviour keeps one.
    const unsigned int before = called->Release();
    for (int i = 0; i < 3; ++i)
    {
        m.Start(4096);
        EXPECT_EQ(m.object.Simulate(0), 0);
        EXPECT_EQ(m.object.GetError(), 1000);
    }
    // Adding a reference and releasing it again reads the count without changing it. A reader kept
    // by each failed call would make it 3 higher.
    called->AddRef();
    EXPECT_EQ(called->Release(), before);
}

TEST(TreeTav, IterationLimitStrikesOnThe25000thNode)
{
    Machine m;
    m.behavior.Add(4096, {{Node(kAddLocal, 0, F, {0, 1})}, 0, 1});
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), 0);
    EXPECT_EQ(m.object.GetIterationCount(), 25000);
    // The count is raised and tested before the node runs, so the tick ends at 25000 with 24999
    // additions done.
    EXPECT_EQ(m.object.GetCurElem()->locals[0], 24999) << "the 25000th node does not run";
    // The frame and its locals outlive the error, so the next tick goes on from 24999 and adds as
    // many again. The sum, 49998, does not fit a short, hence the cast in the comparison.
    m.object.ClearError();
    EXPECT_EQ(m.object.Simulate(0), 0) << "the count starts again each tick";
    EXPECT_EQ(m.object.GetCurElem()->locals[0], static_cast<short>(2 * 24999));
}

// With nothing on the stack a tick fails with 1102. Once the object is marked as having no main
// tree the same state counts as waiting, so the answer is 1 and no error is set.
TEST(TreeTav, EmptyMachineWaitsUnlessItHasAMainTree)
{
    Machine m;
    EXPECT_EQ(m.object.Simulate(0), 0);
    EXPECT_EQ(m.object.GetError(), 1102);
    m.object.ClearError();
    m.object.SetNoMainTreeTav(true);
    EXPECT_EQ(m.object.Simulate(0), 1);
    EXPECT_EQ(m.object.GetError(), 0);
}

// Popping an empty stack sets the same code as a return from the bottom frame.
TEST(TreeTav, EmptyStackPopIsAnUnderflow)
{
    Machine m;
    m.object.GetStack().Pop();
    EXPECT_EQ(m.object.GetError(), 1001);
}

// ---------------------------------------------------------------------------
// Tree calls

TEST(TreeTav, CalledTreeReturnsThroughTheCallersTargets)
{
    Machine m;
    // 4096: call 4200 then on true set local 0 to 1, on false to 2; wait.
    m.behavior.Add(4096, {{Node(4200, 1, 2, {0, 0, 0, 0}), Node(kSetLocal, 3, E, {0, 1}), Node(kSetLocal, 3, E, {0, 2}),
                           Node(kWait, 3, E, {100})},
                          0,
                          1});
    m.behavior.Add(4200, {{Node(kLocalLess, T, F, {0, 1})}, 0, 1}); // local 0 is 0: true
    // Local 0 of the callee is 0, and 0 < 1 is true, so 4200 returns true. The caller goes on at
    // node 1, stores 1 in its own local 0 and waits at node 3 with the callee's frame gone.
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), 1);
    EXPECT_EQ(m.object.GetStackSize(), 1);
    EXPECT_EQ(m.object.GetCurElem()->locals[0], 1);
    EXPECT_TRUE(m.object.GetLastResult());
}

// A first argument of 3 starts the callee at node 3. An argument of 40 is past the ten nodes and
// starts it at the last one, node 9.
TEST(TreeTav, TypeFourTreeStartsAtItsFirstParameterClampedToTheLastNode)
{
    for (short first : {short{3}, short{40}})
    {
        Machine m;
        std::vector<NodeSpec> nodes;
        for (int i = 0; i < 10; ++i)
            nodes.push_back(Node(kWait, T, F, {5}));
        m.behavior.Add(4200, {nodes, 1, 0, 4});
        m.behavior.Add(4096, {{Node(4200, T, F, {first, 0, 0, 0})}});
        m.Start(4096);
        EXPECT_EQ(m.object.Simulate(0), 1);
        ASSERT_EQ(m.object.GetStackSize(), 2);
        EXPECT_EQ(m.object.GetCurElem()->node, first == 3 ? 3 : 9);
    }
}

// A tree call passes its eight operand values as they stand, the machine's
// eight default values, or its four evaluated operands; a callee with more
// parameters than it is given gets zeros for the rest.
TEST(TreeTav, CallArgumentsAreLiteralDefaultOrEvaluated)
{
    // The callee has ten parameters, two more than the longest argument list, so the last two
    // cells of each row show that the rest is filled with zeros.
    struct Case
    {
        const char* name;
        NodeSpec call;
        short expected[10];
    };
    const Case cases[] = {
        // Bytes 8-15 of a literal call are its scope and flag bytes, read as
        // values like the rest; a flags byte of 0 keeps the call literal.
        {"Literal", Node(4200, T, F, {1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4, 5, 6, 7, 8, 0, 0}},
        {"Default", DefaultCall(4200, T, F), {7, 8, 9, 10, 11, 12, 13, 14, 0, 0}},
        {"Evaluated", EvaluatedCall(4200, T, F, {1, 2, 3, 4}, {0, 0, 0, 0}), {10, 20, 30, 40, 0, 0, 0, 0, 0, 0}},
    };
    // The defaults are the 7 to 14 of the Machine. The evaluated operands 1 to 4 come out as 10 to
    // 40, so they cannot be mistaken for literals that were passed through.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Machine m;
        m.behavior.Add(4200, {{Node(kWait, T, F, {5})}, 10, 0});
        m.behavior.Add(4096, {{c.call}});
        m.Start(4096);
        ASSERT_EQ(m.object.Simulate(0), 1);
        StackElem* callee = m.object.GetCurElem();
        ASSERT_EQ(callee->GetNbParams(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(callee->params[i], c.expected[i]) << i;
    }
}

// A count of 200 would be -56 in a signed byte; both counts stop at 127 instead. The parameters
// beyond the four given must then be zero and not whatever follows the array.
TEST(TreeTav, CountsNeverTurnNegative)
{
    Machine m;
    m.behavior.Add(4300, {{Node(kWait, T, F, {5})}, 200, 200}); // counts a signed byte would read as negative
    short args[4] = {1, 2, 3, 4};
    ASSERT_TRUE(m.object.Gosub(&m.behavior, args, 4300, false));
    EXPECT_EQ(m.object.GetCurElem()->GetNbParams(), 127);
    EXPECT_EQ(m.object.GetCurElem()->GetNbLocals(), 127);
    EXPECT_EQ(m.object.GetCurElem()->params[4], 0) << "not read past the four arguments given";
    EXPECT_NE(m.object.GetCurElem()->locals, nullptr);
}

// The primitive runs the called tree to its end within its own node and takes over the answer. The
// first call must be true and the second false, as any other answer leads to E; reaching node 2
// without an error therefore proves both.
TEST(TreeTav, PrimitiveThatCallsATreeReadsItsResult)
{
    Machine m;
    m.behavior.Add(4200, {{Node(kParamToLocal, 1, E, {0, 0}), Node(kLocalLess, T, F, {0, 5})}, 1, 1});
    // Calls 4200 with 3 (true: 3 < 5) then with 9 (false) and records both.
    m.behavior.Add(4096,
                   {{Node(kCallTree, 1, E, {4200, 3}), Node(kCallTree, E, 2, {4200, 9}), Node(kWait, T, F, {10})}});
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), 1);
    EXPECT_EQ(m.object.GetError(), 0);
    EXPECT_EQ(m.object.GetCurElem()->node, 2);
    EXPECT_EQ(m.object.GetStackSize(), 1);
}

// The transition is stored in the caller's frame, but the next node is the
// pushed tree's: the new top frame runs, not the rest of the caller.
TEST(TreeTav, PrimitiveThatPushesATreeAndAnswersHandsTheNextNodeToIt)
{
    Machine m;
    m.behavior.Add(4200, {{Node(kAddLocal, 1, E, {0, 7}), Node(kWait, T, E, {1})}, 0, 1});
    m.behavior.Add(4096,
                   {{Node(kPushTree, 1, E, {4200}), Node(kAddLocal, 2, E, {0, 1}), Node(kWait, T, E, {1})}, 0, 1});
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), 1);
    EXPECT_EQ(m.object.GetError(), 0);
    ASSERT_EQ(m.object.GetStackSize(), 2);
    const StackElem* top = m.object.GetCurElem();
    EXPECT_EQ(top->GetTreeID(), 4200);
    EXPECT_EQ(top->node, 1);
    EXPECT_EQ(top->locals[0], 7);
    // The three nodes are the push, the addition in 4200 and its wait. Had the caller gone on, its
    // own addition would have been counted too.
    EXPECT_EQ(m.object.GetIterationCount(), 3);
}

TEST(TreeTav, WaitingPrimitiveResumesOnTheSameNodeNextTick)
{
    Machine m;
    m.behavior.Add(4096, {{Node(kWait, 1, E, {2}), Node(kAddLocal, 0, E, {0, 1})}, 0, 1});
    m.Start(4096);
    for (int tick = 0; tick < 2; ++tick)
    {
        EXPECT_EQ(m.object.Simulate(tick), 1);
        EXPECT_EQ(m.object.GetCurElem()->node, 0);
        EXPECT_EQ(m.object.GetCurElem()->locals[0], 0);
    }
    // The wait of 2 holds the machine through ticks 0 and 1. On the third tick it ends, the
    // addition runs and control returns to node 0, where a new wait begins and ends the tick.
    EXPECT_EQ(m.object.Simulate(2), 1) << "third tick: the wait ends, the loop comes back to it";
    EXPECT_EQ(m.object.GetCurElem()->locals[0], 1);
}

// A frame holds its tree's reader from entry to exit; a frame repointed at
// another tree or behaviour (as a loaded frame or a primitive may) runs the
// nodes of what it now names, not of the reader it held.
TEST(TreeTav, AFrameHoldsItsReaderUntilItEndsAndFollowsWhatItNames)
{
    Machine m;
    TestBehavior other;
    m.behavior.Add(4096, {{Node(kWait, T, F, {5})}});
    m.behavior.Add(4097, {{Node(kAddLocal, 1, E, {0, 1}), Node(kWait, T, F, {5})}, 0, 1});
    other.Add(4096, {{Node(kSetLocal, 1, E, {0, 3}), Node(kWait, T, F, {5})}, 0, 1});
    // The references on tree 4096 besides the behaviour's own.
    auto held = [&] {
        ObjectDataBehaviorTree* tree = nullptr;
        EXPECT_TRUE(m.behavior.GetTree(4096, &tree, true));
        return static_cast<int>(tree->Release()) - 1;
    };
    EXPECT_EQ(held(), 0);
    m.Start(4096);
    EXPECT_EQ(held(), 1) << "entered";
    EXPECT_EQ(m.object.GetCurrentPrimitive(), kWait);

    StackElem* frame = m.object.GetCurElem();
    frame->SetTreeID(4097);
    // The frame was built for a tree without locals, and the first node of 4097 adds to local 0,
    // so the cell must exist before that tree runs.
    frame->SetNbLocals(1);
    EXPECT_EQ(held(), 1) << "not looked up yet";
    // Asking for the current primitive is what makes the machine look the tree up again. Only then
    // does the frame let go of the reader of 4096 and take that of 4097.
    EXPECT_EQ(m.object.GetCurrentPrimitive(), kAddLocal);
    EXPECT_EQ(held(), 0) << "the reader follows the tree id";
    EXPECT_EQ(m.object.Simulate(0), 1);
    EXPECT_EQ(frame->locals[0], 1);

    frame->behavior = &other;
    frame->SetTreeID(4096);
    // The last tick left the frame at node 1, which is the wait in the other behaviour's tree as
    // well. Without going back to node 0 the SetLocal that tells the trees apart would not run.
    frame->node = 0;
    EXPECT_EQ(m.object.Simulate(1), 1);
    EXPECT_EQ(frame->locals[0], 3) << "the other behaviour's tree ran";

    // Only the behaviour changes here while the ID stays 4096, so comparing IDs alone would keep
    // the reader of the wrong behaviour.
    frame->behavior = &m.behavior;
    frame->node = 0;
    EXPECT_EQ(m.object.Simulate(2), 1);
    EXPECT_EQ(held(), 1);

    // A break mark names the same tree: the same reader, the same nodes.
    frame->SetBreak(true);
    EXPECT_EQ(m.object.GetCurrentPrimitive(), kWait);
    EXPECT_EQ(m.object.Simulate(3), 1);
    EXPECT_EQ(held(), 1);
    // Tree 4096 has a single node, so node 1 does not exist and the answer is -1 instead of a
    // primitive.
    frame->node = 1;
    EXPECT_EQ(m.object.GetCurrentPrimitive(), -1) << "a node past the tree's last";
    m.object.GetStack().Reset();
    EXPECT_EQ(held(), 0) << "given back when the frame ends";
}

// ---------------------------------------------------------------------------
// Value blocks and pools

TEST(TreeTav, BlocksOfUpToEightValuesComeFromChunksLargerFromTheHeap)
{
    Machine m;
    m.behavior.Add(4096, {{Node(kWait, T, F, {5})}, 0, 8});
    m.behavior.Add(4097, {{Node(kWait, T, F, {5})}, 0, 9});
    int before = gStdPrmChunkPool.GetUsedBlocks();
    m.Start(4096);
    // Eight locals fit one chunk, and a tree without parameters takes no second one.
    EXPECT_EQ(gStdPrmChunkPool.GetUsedBlocks(), before + 1);
    m.Start(4097);
    // The new start gives the chunk of the first tree back, and the nine locals do not take
    // another, so the count returns to where it was.
    EXPECT_EQ(gStdPrmChunkPool.GetUsedBlocks(), before);
    EXPECT_EQ(m.object.GetCurElem()->numLocals, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.object.GetCurElem()->locals[i], 0);
}

// Every call uses one node and one frame, so the pool of 10500 frames runs dry well before the
// limit of 25000 nodes. The call that finds no frame fails with 1000, and the frames already
// pushed stay on the stack.
TEST(TreeTav, RunningOutOfFramesRefusesTheCallAndLeaksNothing)
{
    int framesBefore = gStackElemPool.GetUsedBlocks();
    {
        Machine m;
        // Each frame calls the tree again: only the frame pool ends this.
        m.behavior.Add(4096, {{Node(4096, T, F, {0, 0, 0, 0})}});
        m.Start(4096);
        EXPECT_EQ(m.object.Simulate(0), 0);
        EXPECT_EQ(m.object.GetError(), 1000);
        EXPECT_EQ(gStackElemPool.GetFreeBlocks(), 0);
        EXPECT_EQ(m.object.GetStackSize(), 10500 - framesBefore);
    }
    // Checked after the inner block, when the Machine is gone: its destruction has to give back
    // every frame that the failed run left on the stack.
    EXPECT_EQ(gStackElemPool.GetUsedBlocks(), framesBefore);
}

TEST(TreeTav, RunningOutOfChunksRefusesTheCallAndLeaksNothing)
{
    int chunksBefore = gStdPrmChunkPool.GetUsedBlocks();
    {
        Machine m;
        // One parameter and one local: two chunks a frame.
        m.behavior.Add(4096, {{Node(4096, T, F, {0, 0, 0, 0})}, 1, 1});
        m.Start(4096);
        EXPECT_EQ(m.object.Simulate(0), 0);
        EXPECT_EQ(m.object.GetError(), 1000);
        // With no chunks in use beforehand this is 8000 / 2 = 4000 frames, far below the frame
        // limit, so here the chunks run out first. The division rounds down: with an odd number
        // left, the last call gets one block but not the other and must be refused whole.
        EXPECT_EQ(m.object.GetStackSize(), (8000 - chunksBefore) / 2);
        // No frame on the stack may have just one of its two blocks, since nodes use parameters
        // and locals without asking.
        for (int i = 0; i < m.object.GetStackSize(); ++i)
        {
            StackElem* frame = m.object.GetNthElem(static_cast<short>(i));
            ASSERT_NE(frame->locals, nullptr);
            ASSERT_NE(frame->params, nullptr);
        }
    }
    EXPECT_EQ(gStdPrmChunkPool.GetUsedBlocks(), chunksBefore);
}

// ---------------------------------------------------------------------------
// Check trees

struct CheckCase
{
    const char* name;
    TreeSpec tree;
    bool answer;
    short error;
};

class CheckTree : public testing::TestWithParam<CheckCase>
{
};

// The machine is left waiting in 4096, so the check tree runs on top of a live stack. Afterwards
// that very frame must be on top again and the main-tree mark back to true.
TEST_P(CheckTree, AnswersAndLeavesTheStackAsItWas)
{
    Machine m;
    m.behavior.Add(4096, {{Node(kWait, T, F, {50})}, 0, 1});
    m.behavior.Add(4300, {{Node(kTrue, T, F)}});
    m.behavior.Add(4500, GetParam().tree);
    m.Start(4096);
    ASSERT_EQ(m.object.Simulate(0), 1);
    StackElem* main = m.object.GetCurElem();
    // The tree under test is always 4500; 4300, which returns true, is there for the cases that
    // call a subtree.
    EXPECT_EQ(m.object.RunCheckTree(&m.behavior, 33, 4500, nullptr), GetParam().answer);
    EXPECT_EQ(m.object.GetError(), GetParam().error);
    EXPECT_TRUE(TreeTav::sInMainTav) << "restored";
    // The stack is looked at only for runs without an error; for the others the test says nothing
    // about what stays on it.
    if (GetParam().error == 0)
    {
        EXPECT_EQ(m.object.GetStackSize(), 1);
        EXPECT_EQ(m.object.GetCurElem(), main);
    }
}

// What counts is the answer of the root and not that of the last tree run: a subtree may return
// true while the root turns that into false. A check tree has to finish within the call, so a wait
// in it is the error 1103.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckTree,
    testing::Values(CheckCase{"RootReturnsFalse", {{Node(kTrue, F, T)}}, false, 0},
                    CheckCase{"EndsThroughTrue", {{Node(kTrue, 1, F), Node(kTrue, T, F)}}, true, 0},
                    CheckCase{"EndsThroughASubtreeReturningTrue", {{Node(4300, T, F, {0, 0, 0, 0})}}, true, 0},
                    CheckCase{"SubtreeTrueButRootFalse", {{Node(4300, F, T, {0, 0, 0, 0})}}, false, 0},
                    CheckCase{"Waits", {{Node(kWait, T, F, {5})}}, false, 1103},
                    CheckCase{"Fails", {{Node(kRaiseError, T, F, {55})}}, false, 55}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TreeTav, CheckTreeRunsOutsideTheMainTreeWithItsOwnStackObject)
{
    Machine m;
    m.behavior.Add(4500, {{Node(kRecordInMain, T, F)}});
    EXPECT_TRUE(TreeTav::IsExecutingInMainTav());
    EXPECT_TRUE(m.object.RunCheckTree(&m.behavior, 12, 4500, nullptr));
    ASSERT_EQ(m.object.inMainSeen.size(), 1u);
    // The value is recorded by a node while the check tree runs, so it shows the mark during the
    // call and not just before and after it.
    EXPECT_FALSE(m.object.inMainSeen[0]);
    EXPECT_TRUE(TreeTav::IsExecutingInMainTav()) << "restored";
    EXPECT_EQ(m.object.GetStackSize(), 0);

    // SetError only stores the code, unlike an error met in a tick, which is also reported to the
    // object. A stored code is enough to refuse a check tree: the recording node does not run
    // again.
    m.object.SetError(5);
    EXPECT_TRUE(m.object.errors.empty()) << "storing a code tells no one";
    EXPECT_FALSE(m.object.RunCheckTree(&m.behavior, 12, 4500, nullptr)) << "refused while an error is set";
    EXPECT_EQ(m.object.inMainSeen.size(), 1u);
    m.object.ClearError();
    // A tree that does not exist is refused after the separator is already on the stack, so the
    // separator has to be taken off again on this path as well.
    EXPECT_FALSE(m.object.RunCheckTree(&m.behavior, 12, 4999, nullptr)) << "missing tree";
    EXPECT_EQ(m.object.GetStackSize(), 0) << "the separator went with the refused call";
}

TEST(TreeTav, CheckTreeInsideATickKeepsTheTicksIterationCount)
{
    Machine m;
    m.behavior.Add(4500, {{Node(kTrue, 1, F), Node(kTrue, T, F)}});
    m.behavior.Add(4096, {{Node(kTrue, 1, E), Node(kRunCheckTree, 2, E, {4500}), Node(kWait, T, F, {9})}});
    m.Start(4096);
    EXPECT_EQ(m.object.Simulate(0), 1);
    // The count covers the three nodes of 4096. The two nodes of the check tree are left out; with
    // them it would be 5.
    EXPECT_EQ(m.object.GetIterationCount(), 3);
}

// ---------------------------------------------------------------------------
// Stack inspection

TEST(TreeTav, MainElementAndHighLevelAction)
{
    Machine m;
    TestBehavior other;
    m.behavior.Add(4096, {{Node(kWait, T, F, {5})}});
    other.Add(4096, {{Node(kWait, T, F, {5})}});
    short zeros[4] = {};
    ASSERT_TRUE(m.object.Gosub(&m.behavior, zeros, 4096, false));
    ASSERT_TRUE(m.object.Gosub(&m.behavior, zeros, 4096, false));
    ASSERT_TRUE(m.object.Gosub(&other, zeros, 4096, false));
    EXPECT_EQ(m.object.GetMainTavElem(), m.object.GetNthElem(2)) << "no separator: the top";
    // The search goes down from the top and stops where the behaviour changes. With frames of m, m
    // and other that is frame 2, and it stays frame 2 when another frame of the same behaviour is
    // pushed on top.
    EXPECT_EQ(m.object.GetHighLevelAction(), m.object.GetNthElem(2)) << "first frame of the top's behaviour";
    ASSERT_TRUE(m.object.Gosub(&other, zeros, 4096, false));
    EXPECT_EQ(m.object.GetHighLevelAction(), m.object.GetNthElem(2));
    EXPECT_EQ(m.object.GetNthElem(9), nullptr);
    EXPECT_EQ(m.object.GetNthElem(-1), nullptr);

    Machine s;
    s.behavior.Add(4096, {{Node(kWait, T, F, {5})}});
    StackElem separator;
    separator.Clear();
    separator.SetTreeID(StackElem::kSeparator);
    // The separator is pushed by hand, without arguments, to get a stack that has one at the
    // bottom. The main element is then sought below the separator, where there is no frame, so the
    // answer is null.
    ASSERT_TRUE(s.object.GetStack().Push(&separator, nullptr, 0));
    ASSERT_TRUE(s.object.Gosub(&s.behavior, zeros, 4096, false));
    EXPECT_EQ(s.object.GetMainTavElem(), nullptr) << "separator at the bottom";
    // The current primitive is taken from the top frame, so the separator beneath it makes no
    // difference.
    EXPECT_EQ(s.object.GetCurrentPrimitive(), kWait);
}

} // namespace
