// Registered objects ticking through the simulator on trees of the real
// instruction set.
#include "simulation/base/tree/cSimulator.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

// An expression node: scopes and the operator packed as the block stores
// them (left index, right index, operator, left and right scope).
treetest::NodeSpec Expression(short leftScope, short left, short op, short rightScope, short right, int t, int f)
{
    return treetest::Node(2, t, f, {left, right, op, static_cast<short>((leftScope << 8) | rightScope)});
}

TEST_F(Registry, ACountingLoopStopsAtItsFigureAndAnErrorIsResetByTheErrorPass)
{
    cSimulator simulator;
    simulator.Init();
    simulator.ReleasePause();
    treetest::TestBehavior behavior;
    treetest::TreeSpec main;
    // temp 0 counts to 5; then temp 1 = 9; then an unassigned opcode.
    main.nodes = {Expression(8, 0, 11, 7, 5, 0, 1), Expression(8, 1, 5, 7, 9, 2, 2),
                  treetest::Node(3, treetest::T, treetest::F)};
    behavior.Add(4096, main);
    ObjSelector* ticker = Kind(kTicker);
    ticker->mpBehavior = &behavior;

    cXObject* object = Add(kTicker);
    object->Reset(false);
    const short id = object->GetID();
    registry.SetTavFlag(id, ObjectModule::kSimulated, true);
    simulator.SimulateOneTick();
    EXPECT_EQ(object->GetTemp(0), 5);
    EXPECT_EQ(object->GetTemp(1), 9);
    // The tree error marks the object and leaves it where it failed.
    EXPECT_TRUE(object->GetMiscFlag(cXObject::kMiscTreeErrorPending));
    EXPECT_EQ(object->GetError(), 5);
    EXPECT_EQ(object->GetCurElem()->node, 2);
    // The next pass handles the error: the object is cleaned up and starts
    // its main tree over at once, which counts on from where temp 0 stands
    // and fails again at the same node.
    object->SetData(kFieldInUse, 1);
    object->SetTemp(0, 2);
    object->SetTemp(1, 0);
    simulator.SimulateOneTick();
    EXPECT_EQ(object->GetData(kFieldInUse), 0);
    EXPECT_EQ(object->GetTemp(0), 5);
    EXPECT_EQ(object->GetTemp(1), 9);
    ASSERT_GT(object->GetStackSize(), 0);
    EXPECT_EQ(object->GetCurElem()->GetTreeID(), 4096);
    EXPECT_EQ(object->GetCurElem()->node, 2);
    EXPECT_TRUE(g_bTreeAssert);
    g_bTreeAssert = false;
    registry.KillObject(id);
    ticker->mpBehavior = nullptr;
}

} // namespace
