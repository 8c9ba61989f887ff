// The expression primitive on a registered object's temps and data fields,
// through the dispatch table as trees reach it.
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "tests/simulation/objects/OperandBlocks.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

// Scope codes for the operands of a block: each operand is a scope with an index or value, and the
// operator stands between the two.
constexpr signed char kTemp = 8;
constexpr signed char kLiteral = 7;
constexpr signed char kData = 3;

using operandtest::Block;

// Runs the primitive on a vase that has its own temps and one stack frame, with the vase itself as
// the stack object.
class Expression : public Registry
{
protected:
    Expression()
    {
        me = Add(kVase);
        me->TreeTav::Initialize(4, me->GetTemps());
        me->GetStack().GetNewFrame()->stackObject = me->GetID();
    }
    ~Expression() override
    {
        // Both flags are globals that the tests here raise, through a failed operand read or a
        // changed floor flag, and they would leak into the next test.
        g_bTreeAssert = false;
        g_bRebuildFloors = false;
    }
    // Temp 0 holds left; the right operand is a literal, or a data field,
    // which the operand reader answers rather than the frame cells' path.
    int Run(short left, signed char op, short right, bool rightInData = false)
    {
        me->SetTemp(0, left);
        // An earlier case may have left an error behind, and clearing it ties the code checked
        // afterwards to this run alone.
        me->ClearError();
        me->SetData(kFieldUserFlags, right);
        XPrimParam block =
            rightInData ? Block(kTemp, 0, op, kData, kFieldUserFlags) : Block(kTemp, 0, op, kLiteral, right);
        return me->TryElement(nullptr, 2, &block);
    }
    cXObject* me = nullptr;
};

TEST_F(Expression, OperatorsOnATemp)
{
    // Arithmetic wraps to 16 bits: 300 times 300 is 90000, stored as 24464. Division drops the
    // fraction, so -7 by 2 is -3, and a zero divisor gives error 38 with the temp unchanged. Bits
    // count from 1 to 16; 0 is a harmless no-op and 17 is error 13.
    const struct
    {
        short left;
        // Operators 11 and 17 step the left side by one, store it and then compare: 4 becomes 5,
        // and 5 < 5 is false, while 6 becomes 5, and 5 > 4 is true. Numbers outside the known
        // operators, here 19 and -1, give error 1.
        signed char op;
        short right;
        // 1 is true, 0 is false and -1 is an error. A plain assignment or calculation that
        // succeeds answers 1.
        int result;
        short written; // temp 0 afterwards
        short error;
    } cases[] = {
        {3, 0, 2, 1, 3, 0},          {-3, 0, 2, 0, -3, 0},  {2, 1, 3, 1, 2, 0},    {5, 2, 5, 1, 5, 0},
        {5, 14, 5, 1, 5, 0},         {4, 15, 5, 1, 4, 0},   {4, 16, 4, 0, 4, 0},   {7, 3, 9, 1, 16, 0},
        {32767, 3, 1, 1, -32768, 0}, {7, 4, 9, 1, -2, 0},   {7, 5, -9, 1, -9, 0},  {300, 6, 300, 1, 24464, 0},
        {-7, 7, 2, 1, -3, 0},        {7, 7, 0, -1, 7, 38},  {5, 8, 1, 1, 5, 0},    {4, 8, 1, 0, 4, 0},
        {-1, 8, 16, 1, -1, 0},       {-1, 8, 0, 0, -1, 0},  {1, 8, 17, -1, 1, 13}, {0, 9, 16, 1, -32768, 0},
        {0, 9, 0, 1, 0, 0},          {-1, 10, 1, 1, -2, 0}, {0, 9, 17, -1, 0, 13}, {4, 11, 5, 0, 5, 0},
        {3, 11, 5, 1, 4, 0},         {-7, 12, -3, 1, 1, 0}, {8, 12, 3, 1, 2, 0},   {8, 12, 0, -1, 8, 38},
        {6, 13, 3, 1, 2, 0},         {6, 18, 3, 1, 7, 0},   {6, 17, 4, 1, 5, 0},   {5, 17, 4, 0, 4, 0},
        {1, 19, 1, -1, 1, 1},        {1, -1, 1, -1, 1, 1},
    };
    // The whole table runs twice, since a literal and a data field reach the operator by different
    // paths and must agree.
    for (bool rightInData : {false, true})
        for (const auto& c : cases)
        {
            EXPECT_EQ(Run(c.left, c.op, c.right, rightInData), c.result)
                << c.left << " op " << int{c.op} << " " << c.right << " data " << rightInData;
            EXPECT_EQ(me->GetTemp(0), c.written)
                << c.left << " op " << int{c.op} << " " << c.right << " data " << rightInData;
            EXPECT_EQ(me->GetError(), c.error)
                << c.left << " op " << int{c.op} << " " << c.right << " data " << rightInData;
        }
}

TEST_F(Expression, ALiteralComparesButTakesNoWrite)
{
    XPrimParam compare = Block(kLiteral, 4, 0, kLiteral, 3);
    EXPECT_EQ(me->TryElement(nullptr, 2, &compare), 1);
    // Operator 11 belongs here although it also compares, because it has to store the stepped
    // value first.
    for (signed char op : {3, 4, 5, 9, 12, 13, 18, 11})
    {
        me->ClearError();
        XPrimParam assign = Block(kLiteral, 4, op, kLiteral, 3);
        EXPECT_EQ(me->TryElement(nullptr, 2, &assign), -1) << int{op};
        EXPECT_EQ(me->GetError(), 19) << int{op};
    }
}

TEST_F(Expression, TheRightOperandIsReadFirst)
{
    XPrimParam bad = Block(kTemp, 9, 2, kTemp, 8);
    me->SetTemp(0, 1);
    EXPECT_EQ(me->TryElement(nullptr, 2, &bad), -1);
    EXPECT_EQ(me->GetError(), 2);
    EXPECT_TRUE(g_bTreeAssert);
}

TEST_F(Expression, TheFloorFlagAsksForARebuildOnlyWhenItChanges)
{
    const short before = me->GetData(kFieldFlags);
    // Flags count from 1, so flag 14 is bit 13, or 0x2000.
    XPrimParam set = Block(kData, 8, 9, kLiteral, 14);
    EXPECT_EQ(me->TryElement(nullptr, 2, &set), 1);
    EXPECT_EQ(me->GetData(kFieldFlags), before | 0x2000);
    EXPECT_TRUE(g_bRebuildFloors);
    // Lowered by hand, so that the repeated set, which finds the bit already up, can be seen to
    // ask for nothing.
    g_bRebuildFloors = false;
    EXPECT_EQ(me->TryElement(nullptr, 2, &set), 1);
    EXPECT_FALSE(g_bRebuildFloors);
    // Another flag of the field changes nothing for the floors.
    XPrimParam other = Block(kData, 8, 9, kLiteral, 3);
    EXPECT_EQ(me->TryElement(nullptr, 2, &other), 1);
    EXPECT_FALSE(g_bRebuildFloors);
    XPrimParam clear = Block(kData, 8, 10, kLiteral, 14);
    EXPECT_EQ(me->TryElement(nullptr, 2, &clear), 1);
    EXPECT_TRUE(g_bRebuildFloors);
}

// A person with one motive, hunger (old number 7), for the float forms.
class Hungry : public cXObject
{
public:
    using cXObject::cXObject;
    // The returned pointer leads straight to the member, so a write by the primitive shows in
    // hunger. Other kinds have no motive here.
    float* GetCommodityRef(int kind) override { return kind == 0x01000001 ? &hunger : nullptr; }
    float hunger = 0.0f;
};

TEST_F(Expression, MotivesTakeTheFloatFormsAndStayWithinAHundred)
{
    auto* person = new Hungry(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    person->TreeTav::Initialize(4, person->GetTemps());
    person->GetStack().GetNewFrame();
    // Results are held between -100 and 100, and 10 by 4 keeps its fraction as 2.5. The step
    // operators store the float but compare a rounded value: 1.5 becomes 2.5, which counts as 3,
    // so 3 < 3 is false, while 0.5 becomes 1.5, counts as 2 and is true.
    const struct
    {
        float before;
        signed char op;
        short right;
        int result;
        float after;
    } cases[] = {{0.0f, 3, 150, 1, 100.0f}, {0.0f, 4, 150, 1, -100.0f}, {10.0f, 5, 20, 1, 20.0f},
                 {10.0f, 6, 3, 1, 30.0f},   {10.0f, 7, 4, 1, 2.5f},     {1.5f, 11, 3, 0, 2.5f},
                 {0.5f, 11, 3, 1, 1.5f},    {2.5f, 11, 3, 0, 3.5f},     {99.5f, 11, 200, 1, 100.0f},
                 {-5.0f, 17, -7, 1, -6.0f}};
    for (const auto& c : cases)
    {
        person->hunger = c.before;
        XPrimParam block = Block(14, 7, c.op, kLiteral, c.right);
        EXPECT_EQ(person->TryElement(nullptr, 2, &block), c.result) << c.before << " op " << int{c.op};
        EXPECT_FLOAT_EQ(person->hunger, c.after) << c.before << " op " << int{c.op};
    }
    // The flag and bit operators need a cell.
    for (signed char op : {9, 10, 12, 13, 18})
    {
        person->ClearError();
        XPrimParam block = Block(14, 7, op, kLiteral, 1);
        EXPECT_EQ(person->TryElement(nullptr, 2, &block), -1) << int{op};
        EXPECT_EQ(person->GetError(), 19) << int{op};
    }
}

TEST_F(Expression, AFailedWriteStillAnswersItsResult)
{
    // Control cannot go to a vase: the write raises 28, the primitive
    // answers as the operator does.
    cSimulator simulator;
    XPrimParam select = Block(6, 3, 5, kLiteral, me->GetID());
    EXPECT_EQ(me->TryElement(nullptr, 2, &select), 1);
    EXPECT_EQ(me->GetError(), 28);
    // The return value of 1 hides the failure, so only the error code and this pending flag tell
    // of it.
    EXPECT_TRUE(me->GetMiscFlag(cXObject::kMiscTreeErrorPending));
}

} // namespace
