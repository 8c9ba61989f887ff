// The tree stack: its frames and its place in the save record.
#include "tests/simulation/base/tree/TreeMachine.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTav.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

using namespace tavtest;
using namespace treetest;

// The break mark belongs to the frame and not to the tree it names: moving from tree 4100 to 4200
// keeps it, and GetTreeID answers the plain ID whether or not the mark is set.
TEST(StackElem, BreakMarkRidesOnTheTreeWord)
{
    StackElem frame;
    frame.Clear();
    frame.SetTreeID(4100);
    frame.SetBreak(true);
    EXPECT_EQ(frame.GetTreeID(), 4100);
    EXPECT_TRUE(frame.GetBreak());
    frame.SetTreeID(4200);
    EXPECT_TRUE(frame.GetBreak()) << "kept";
    // A separator cannot carry the mark. Naming one drops the mark set earlier, and the
    // SetBreak(true) that follows changes neither the answer of GetBreak nor the ID, which must
    // still read -1.
    frame.SetTreeID(StackElem::kSeparator);
    frame.SetBreak(true);
    EXPECT_EQ(frame.GetTreeID(), -1);
    EXPECT_FALSE(frame.GetBreak());
}

// A new frame is taken in one copy of a prepared image: it must hold what the
// pool's hand-out pattern and a clear leave, padding and all, so a field the
// clear learns and the image does not shows here.
TEST(StackElem, ANewFrameIsTheHandOutPatternCleared)
{
    StackElem* expected = StackElem::PoolAlloc();
    StackElem* fresh = StackElem::PoolAllocCleared();
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(fresh, nullptr);
    expected->Clear();
    // The comparison takes in the padding, so both frames have to come from the pool: a frame on
    // the test's own stack would hold arbitrary bytes between its fields.
    EXPECT_EQ(std::memcmp(expected, fresh, sizeof(StackElem)), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(fresh);
    EXPECT_NE(std::count(bytes, bytes + sizeof(StackElem), StackElem::kFillHandedOut), 0)
        << "the pattern stays between the fields";
    StackElem::PoolFree(expected);
    StackElem::PoolFree(fresh);
}

// ---------------------------------------------------------------------------
// The stack in the save record

// Names behaviours by their index in a list.
class ListFinder : public BehaviorFinder
{
public:
    explicit ListFinder(std::vector<Behavior*> list) : mList(std::move(list)) {}
    // Writing stores the position of the behaviour in the list, or -1 for one that is not there.
    // Reading replaces the index with the stored one, and an index outside the list, -1 included,
    // gives a null behaviour.
    void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int) override
    {
        int index = -1;
        for (std::size_t i = 0; i < mList.size(); ++i)
            if (mList[i] == *behavior)
                index = static_cast<int>(i);
        buffer->Recon32(&index);
        if (buffer->IsReading())
            *behavior =
                index >= 0 && index < static_cast<int>(mList.size()) ? mList[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    std::vector<Behavior*> mList;
};

// ReconStream serves both directions, and the mode of the buffer decides which, so the tests write
// here and read back through the same call with a kRead buffer. Both sides must be given the same
// version.
std::vector<std::uint8_t> WriteStack(TreeStack& stack, int version, BehaviorFinder* finder)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { stack.ReconStream(buffer, version, finder); });
}

// The three versions differ in what a frame holds: 24 has the stack object but no locals, 25 has
// locals but no stack object, and 207 has both and the entry-point flag as well.
TEST(TreeStack, RoundTripsThroughTheSaveRecord)
{
    for (int version : {24, 25, 207})
    {
        SCOPED_TRACE(version);
        Machine m;
        m.behavior.Add(4096, {{Node(4200, T, F, {5, 6, 7, 8})}, 0, 0});
        m.behavior.Add(4200, {{Node(kWait, T, F, {9})}, 4, 3});
        m.Start(4096);
        // The tick enters 4200 from 4096 and stops in its wait, which leaves two frames. The top
        // one has four parameters, three locals and the state of a primitive that is still
        // waiting.
        ASSERT_EQ(m.object.Simulate(0), 1);
        // None of the values set here is a cleared frame's, so a field lost on the way cannot pass
        // for one that was restored.
        m.object.GetCurElem()->locals[2] = -5;
        m.object.GetCurElem()->stackObject = 44;
        m.object.GetCurElem()->SetEntryPointInteraction(true);
        // The same finder serves the reader, so index 0 leads back to the behaviour of m and not
        // to that of r. That is why the restored frame is compared with m.behavior.
        ListFinder finder({&m.behavior});
        std::vector<std::uint8_t> bytes = WriteStack(m.object.GetStack(), version, &finder);

        Machine r;
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        r.object.GetStack().ReconStream(&reader, version, &finder);
        ASSERT_FALSE(reader.Failed());
        ASSERT_EQ(r.object.GetStackSize(), 2);
        StackElem* top = r.object.GetCurElem();
        EXPECT_EQ(top->GetTreeID(), 4200);
        EXPECT_EQ(top->behavior, &m.behavior);
        EXPECT_EQ(top->params[3], 8);
        EXPECT_EQ(top->primitiveState, m.object.GetCurElem()->primitiveState);
        EXPECT_EQ(top->stackObject, version == 25 ? 0 : 44) << "not in the version-25 frame";
        EXPECT_EQ(top->numLocals, version >= 25 ? 3 : 0);
        // A version-24 frame comes back with a local count of 0, so there is no third local to
        // look at.
        if (version >= 25)
        {
            EXPECT_EQ(top->locals[2], -5);
        }
        EXPECT_EQ(top->entryPointInteraction, version >= 207);
    }
}

// The version-207 record of a one-frame stack, byte by byte: numbers least
// significant byte first, counts in single bytes.
TEST(TreeStack, SavedRecordBytes)
{
    Machine m;
    m.behavior.Add(4200, {{Node(kWait, T, F, {9})}, 2, 1});
    short args[2] = {5, -6};
    // Two arguments are given for the two parameters of the tree. The true passed before their
    // count shows up as the last byte of the record, since nothing else in the test sets that
    // flag.
    ASSERT_TRUE(m.object.Gosub(&m.behavior, args, 4200, true, 2));
    StackElem* frame = m.object.GetCurElem();
    // The bytes of 0x0203 and of 0x01020304 all differ, so a swapped byte order changes the
    // record. The same goes for 4200, which is 0x1068 and is stored as 68 10.
    frame->stackObject = 0x0203;
    frame->node = 0;
    frame->locals[0] = -1;
    frame->primitiveState = 0x01020304;
    ListFinder finder({&m.behavior});
    const std::vector<std::uint8_t> expected = {
        0x01, 0x00, 0x00, 0x00, // frames
        0x00, 0x00, 0x00, 0x00, // reserved
        0x03, 0x02,             // stack object
        0x68, 0x10,             // tree 4200
        0x00, 0x00,             // node
        0x01,                   // locals
        0x02,                   // parameters
        0x05, 0x00, 0xFA, 0xFF, // parameters 5, -6
        0xFF, 0xFF,             // local -1
        0x04, 0x03, 0x02, 0x01, // primitive state
        0x00, 0x00, 0x00, 0x00, // behaviour: the finder's index 0
        0x01,                   // entered as an entry point's interaction
    };
    EXPECT_EQ(WriteStack(m.object.GetStack(), 207, &finder), expected);

    // The reader is fed the bytes written out by hand and not the writer's output, so a mistake
    // made alike in writing and reading cannot cancel itself out.
    Machine r;
    std::vector<std::uint8_t> bytes = expected;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    r.object.GetStack().ReconStream(&reader, 207, &finder);
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(r.object.GetStackSize(), 1);
    const StackElem* read = r.object.GetCurElem();
    EXPECT_EQ(read->stackObject, 0x0203);
    EXPECT_EQ(read->GetTreeID(), 4200);
    EXPECT_EQ(read->params[1], -6);
    EXPECT_EQ(read->locals[0], -1);
    EXPECT_EQ(read->primitiveState, 0x01020304);
    EXPECT_TRUE(read->entryPointInteraction);
}

// A record that fails part way must leave neither the frames read so far nor those the stack had
// before.
TEST(TreeStack, DamagedRecordLeavesAnEmptyStack)
{
    Machine m;
    m.behavior.Add(4096, {{Node(kWait, T, F, {9})}, 2, 2});
    m.Start(4096);
    ListFinder finder({&m.behavior});
    std::vector<std::uint8_t> good = WriteStack(m.object.GetStack(), 207, &finder);

    struct Case
    {
        const char* name;
        // Each case changes a fresh copy of the good record. Byte 14 is the local count of the
        // first frame, where 0x80 is -128 as a signed byte; byte 3 is the top byte of the frame
        // count, where 0x7F turns 1 into 2130706433.
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Frame layout from byte 8: stack object, tree, node, then the counts.
    const Case cases[] = {
        {"Truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
        {"NegativeLocalsCount", [](std::vector<std::uint8_t>& b) { b[14] = 0x80; }},
        {"HugeFrameCount", [](std::vector<std::uint8_t>& b) { b[3] = 0x7F; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        Machine r;
        r.behavior.Add(4096, {{Node(kWait, T, F, {9})}});
        // The target stack starts with a frame of its own, so the test can tell an emptied stack
        // from one that was never filled.
        r.Start(4096);
        int framesBefore = gStackElemPool.GetUsedBlocks();
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        r.object.GetStack().ReconStream(&reader, 207, &finder);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(r.object.GetStackSize(), 0);
        // One frame fewer is in use than before the read: the one Start pushed went back to the
        // pool, and no frame taken while reading was kept. The frame of m counts on both sides.
        EXPECT_EQ(gStackElemPool.GetUsedBlocks(), framesBefore - 1);
    }
}

} // namespace
