// The object's instruction set: every opcode reaches its handler or raises
// error 5, the tick of the machine, and the tree-call helpers.
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "tests/simulation/base/tree/TreeFixture.h"

#include <gtest/gtest.h>

namespace
{

// A cXObject that can be built on the stack. The destructor sets mReleased before the base
// destructor runs, so the base sees the object as released already. All sprite slots point at the
// one mDescriptor, which lives only as long as the object.
class Plain : public cXObject
{
public:
    explicit Plain(ObjSelector* kind = nullptr) : cXObject(kind) {}
    ~Plain() override { mReleased = true; }
    void AddSpriteSlot() { mSpriteSlots.emplace_back(&mDescriptor, this); }
    int dialogValues = 0;
    void ProcessDialogValue() override { ++dialogValues; }

private:
    SlotDescriptor mDescriptor{};
};

TEST(PrimitiveDispatch, UnassignedAndOutOfRangeOpcodesRaiseError5)
{
    // The gaps in the opcode numbering below 83. Opcode 83 and the negative values lie outside it,
    // with -32768 as the lowest a short can hold.
    const short unassigned[] = {3, 6, 17, 22, 27, 30, 33, 34, 37, 38, 45, 54, 62, 64, 71, 73, 80};
    XPrimParam block{};
    Plain object;
    for (short opcode : {short{83}, short{-1}, short{255}, short{-32768}})
    {
        // The global flag and the object's error are both reset before each call, so a 5 or a true
        // flag left by the previous opcode cannot make this one pass.
        g_bTreeAssert = false;
        object.ClearError();
        EXPECT_EQ(object.TryElement(nullptr, opcode, &block), TreeTav::kPrimError) << opcode;
        EXPECT_EQ(object.GetError(), 5) << opcode;
        EXPECT_TRUE(g_bTreeAssert) << opcode;
    }
    for (short opcode : unassigned)
    {
        object.ClearError();
        EXPECT_EQ(object.TryElement(nullptr, opcode, &block), TreeTav::kPrimError) << opcode;
        EXPECT_EQ(object.GetError(), 5) << opcode;
    }
    // No ClearError follows the last failing opcode, so its pending mark must still be set here.
    EXPECT_TRUE(object.GetMiscFlag(cXObject::kMiscTreeErrorPending));
    g_bTreeAssert = false;
}

TEST(PrimitiveDispatch, FourOpcodesSucceedOnAnyBlock)
{
    Plain object;
    XPrimParam zeros{};
    XPrimParam ones{};
    // Zeros, all bits set and no block at all: the same true result shows that the outcome does
    // not hang on the operands.
    std::fill(std::begin(ones.bytes), std::end(ones.bytes), 0xFF);
    for (short opcode : {26, 47, 56, 60})
        for (XPrimParam* block : {&zeros, &ones, static_cast<XPrimParam*>(nullptr)})
            EXPECT_EQ(object.TryElement(nullptr, opcode, block), TreeTav::kPrimTrue) << opcode;
    EXPECT_EQ(object.GetError(), 0);
}

TEST(PrimitiveDispatch, APlainObjectHasNoCommodityDelta)
{
    Plain object;
    XPrimParam block{};
    // Error 73, not 5, shows that opcode 29 has a handler and that the handler itself refuses.
    EXPECT_EQ(object.TryElement(nullptr, 29, &block), TreeTav::kPrimError);
    EXPECT_EQ(object.GetError(), 73);
    g_bTreeAssert = false;
}

TEST(PrimitiveDispatch, OnlyATickThatRanAdvancesTheCountdownAndTheSprites)
{
    Plain object;
    object.TreeTav::Initialize(4, object.GetTemps());
    object.AddSpriteSlot();
    object.AddSpriteSlot();
    object.GetSpriteSlot(0)->ActivateForTicks(5);
    object.GetSpriteSlot(1)->ActivateForTicks(5);
    object.SetData(kFieldCountdown, 3);

    // Nothing to run while a main tree is expected: the tick fails.
    EXPECT_EQ(object.Simulate(1), 0);
    // The failed tick leaves the countdown at 3 and the sprite at 5, yet the dialog value was
    // processed once, so that step does not depend on the tick's success.
    EXPECT_EQ(object.GetData(kFieldCountdown), 3);
    EXPECT_EQ(object.GetSpriteSlot(0)->GetRemainingTicks(), 5);
    EXPECT_EQ(object.dialogValues, 1);

    // With no main tree expected, an empty stack counts as a tick that ran: the countdown goes
    // from 3 to 2 and both sprites from 5 to 4.
    object.SetNoMainTreeTav(true);
    EXPECT_EQ(object.Simulate(1), 1);
    EXPECT_EQ(object.GetData(kFieldCountdown), 2);
    EXPECT_EQ(object.GetSpriteSlot(0)->GetRemainingTicks(), 4);
    EXPECT_EQ(object.GetSpriteSlot(1)->GetRemainingTicks(), 4);
    // Zero is the floor: a further successful tick must not take the countdown to -1.
    object.SetData(kFieldCountdown, 0);
    EXPECT_EQ(object.Simulate(1), 1);
    EXPECT_EQ(object.GetData(kFieldCountdown), 0);
    g_bTreeAssert = false;
}

// A behaviour of test trees that also answers names.
class NamedTrees : public treetest::TestBehavior
{
public:
    // The name must not be null, since a std::string is built from it. Zero stands for no such
    // tree.
    short GetTreeIDByName(const char* name) override { return std::string(name) == "Check" ? 4096 : 0; }
};

TEST(PrimitiveDispatch, TreeCallHelpers)
{
    NamedTrees behavior;
    treetest::TreeSpec check;
    // One node with opcode 26, which returns true on any block, so the tree ends true.
    check.nodes = {treetest::Node(26, treetest::T, treetest::F)};
    behavior.Add(4096, check);
    Plain object;
    object.SetID(4);
    object.TreeTav::Initialize(4, object.GetTemps());
    EXPECT_EQ(object.RunTree(&behavior, 4, "Check", nullptr), 1);
    EXPECT_EQ(object.RunTree(&behavior, 4, "Missing", nullptr), 0);
    EXPECT_EQ(object.GetStackSize(), 0);

    ObjSelector kind;
    kind.mpBehavior = &behavior;
    {
        Plain other(&kind);
        other.SetID(9);
        // This pushes a frame without running the tree, so the stack holds one element afterwards.
        // The assertions are fatal because the lines below read the current element.
        ASSERT_TRUE(object.GosubObjectTree(&other, nullptr, 4096, false, false));
        ASSERT_EQ(object.GetStackSize(), 1);
        EXPECT_EQ(object.GetCurElem()->stackObject, 9);
        EXPECT_EQ(object.GetCurElem()->GetTreeID(), 4096);
        // An unknown tree id and a null object are both refused, and neither may leave a half-made
        // frame behind.
        EXPECT_FALSE(object.GosubObjectTree(&other, nullptr, 4200, false, false));
        EXPECT_FALSE(object.GosubObjectTree(nullptr, nullptr, 4096, false, false));
        EXPECT_EQ(object.GetStackSize(), 1);
    }
    // The selector pointed at a local behaviour, so the pointer is cleared before kind is
    // destroyed, and after the object using it is gone.
    kind.mpBehavior = nullptr;
}

} // namespace
