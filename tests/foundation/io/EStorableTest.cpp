/*
 * Writes small object graphs to memory, compares the bytes with a layout spelled out by hand, and
 * reads them back through the memory stream or the engine file reader. The test types count their
 * live instances, so a test can tell whether a failed read left objects behind. Objects read back
 * belong to the test, which deletes them one by one. Type records are static and keep the version
 * of the last read, so that state passes from one read, and one test, to the next.
 */
#include "tests/support/MemoryFile.h"

#include "foundation/io/EMemoryStream.h"
#include "foundation/io/EStorable.h"
#include "foundation/math/EBoundTreeNode.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Storable types of the tests. The keys are the CRC-32 of the names:
// "EStorable" 0xF76B628F, "TestValue" 0x061BAF47, "TestNode" 0xE82DE010,
// "TestDerivedValue" 0x47F356C9.

int gLiveObjects = 0;

// The constructor and destructor keep gLiveObjects in step, and TestDerivedValue is counted
// through them too. Objects on the stack count as well, so tests compare with a figure taken just
// before the read instead of with zero.
class TestValue : public EStorable
{
    ESTORABLE_DECLARE(TestValue)

public:
    TestValue() { ++gLiveObjects; }
    ~TestValue() override { --gLiveObjects; }
    void Write(EStream& stream) override
    {
        // The base part goes first here and in Read. The body carries no field names or lengths,
        // so both methods must keep the same order.
        EStorable::Write(stream);
        stream << value;
    }
    void Read(EStream& stream) override
    {
        EStorable::Read(stream);
        stream >> value;
    }
    // TestDerivedValue does not override this, so loading one from an engine file fills value and
    // leaves extra as it was.
    void Load(EFile& file) override { file >> value; }

    unsigned int value = 0;
};

class TestDerivedValue : public TestValue
{
    ESTORABLE_DECLARE(TestDerivedValue)

public:
    void Write(EStream& stream) override
    {
        TestValue::Write(stream);
        stream << extra;
    }
    void Read(EStream& stream) override
    {
        TestValue::Read(stream);
        // The field exists from version 2 on. The read version must already be set in the type
        // record when Read runs; with version 1 nothing is taken from the stream and extra keeps
        // its 0.
        if (m_typeInfo.GetReadVersion() >= 2)
            stream >> extra;
    }

    unsigned short extra = 0;
};

// The two references are plain pointers that the destructor does not follow. Deleting a node
// leaves its targets alive, so a test has to fetch and delete them before it deletes the node.
class TestNode : public EStorable
{
    ESTORABLE_DECLARE(TestNode)

public:
    TestNode() { ++gLiveObjects; }
    ~TestNode() override { --gLiveObjects; }
    void Write(EStream& stream) override
    {
        EStorable::Write(stream);
        // Inside a structure a reference goes out as a 32-bit number: 0 for null, otherwise the
        // target's file index plus one.
        stream << tag << a << b;
    }
    void Read(EStream& stream) override
    {
        EStorable::Read(stream);
        stream >> tag >> a >> b;
    }
    void Load(EFile& file) override { file >> tag >> a >> b; }

    unsigned int tag = 0;
    EStorable* a = nullptr;
    EStorable* b = nullptr;
};

// The last argument is the version written to the type's record. The expected bytes below and the
// version check in TestDerivedValue::Read depend on these numbers.
ESTORABLE_DEFINE(TestValue, EStorable, 1);
ESTORABLE_DEFINE(TestDerivedValue, TestValue, 2);
ESTORABLE_DEFINE(TestNode, EStorable, 3);

namespace
{

constexpr unsigned int kKeyStorable = 0xF76B628F;
constexpr unsigned int kKeyValue = 0x061BAF47;
constexpr unsigned int kKeyNode = 0xE82DE010;

std::vector<unsigned char> Written(EMemoryWriteStream& out)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(out.GetPosition()));
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = out[i];
    return bytes;
}

std::vector<unsigned char> StructureOf(EStorable* root)
{
    EMemoryWriteStream out;
    out << root;
    return Written(out);
}

// The caller owns whatever objects come back and must delete each of them. The error flag is
// optional and is overwritten on success as well as on failure.
EStorable* ReadBack(const std::vector<unsigned char>& bytes, bool* error = nullptr)
{
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    EStorable* object = nullptr;
    in >> object;
    if (error)
        *error = in.HasError();
    return object;
}

// --- the registry ------------------------------------------------------------

TEST(ETypeInfo, RecordsAreFoundByTheCrcOfTheirName)
{
    EXPECT_EQ(ETypeInfo::CalcKey("EStorable"), kKeyStorable);
    EXPECT_EQ(ETypeInfo::Find(kKeyStorable), &EStorable::m_typeInfo);
    EXPECT_EQ(ETypeInfo::Find(kKeyNode), &TestNode::m_typeInfo);
    EXPECT_EQ(ETypeInfo::Find(ETypeInfo::CalcKey("EBoundTreeNode")), gpTypeInfo_EBoundTreeNode);
    EXPECT_EQ(ETypeInfo::Find(0x12345678), nullptr);
    EXPECT_STREQ(TestNode::m_typeInfo.GetName(), "TestNode");
    EXPECT_EQ(TestNode::m_typeInfo.GetVersion(), 3);
    EXPECT_EQ(EStorable::m_typeInfo.GetBase(), nullptr);
    EXPECT_EQ(gpTypeInfo_TestDerivedValue->GetBase(), &TestValue::m_typeInfo);
}

TEST(ETypeInfo, TheFirstRecordOfAKeyKeepsAnsweringLookups)
{
    // Records live for the whole run; a repeated test registers it again,
    // which refreshes it without linking it twice.
    static ETypeInfo impostor;
    // An empty name means the record has not been registered yet in this process. That decides
    // whether the count may rise by one or must stay as it was.
    bool first = *impostor.GetName() == 0;
    int before = ETypeInfo::m_count;
    impostor.Register(nullptr, nullptr, nullptr, 9, "TestNode", &EStorable::m_typeInfo);
    EXPECT_EQ(ETypeInfo::m_count, before + (first ? 1 : 0));
    if (first)
    {
        EXPECT_EQ(ETypeInfo::m_pListHead, &impostor);
    }
    // The impostor has the same name and so the same key, yet the lookup still answers with the
    // record that was there before.
    EXPECT_EQ(ETypeInfo::Find(kKeyNode), &TestNode::m_typeInfo);
    EXPECT_EQ(impostor.New(), nullptr);
}

TEST(EStorable, DynamicCastFollowsTheBaseChain)
{
    TestDerivedValue derived;
    TestNode node;
    EXPECT_EQ(derived.DynamicCast(&TestValue::m_typeInfo), &derived);
    EXPECT_EQ(derived.DynamicCast(&EStorable::m_typeInfo), &derived);
    EXPECT_EQ(derived.DynamicCast(&TestNode::m_typeInfo), nullptr);
    EXPECT_TRUE(derived.IsExactType(&TestDerivedValue::m_typeInfo));
    EXPECT_FALSE(derived.IsExactType(&TestValue::m_typeInfo));
    // The static forms accept a null object: the cast gives null and the type test gives false.
    EXPECT_EQ(EStorable::DynamicCast(nullptr, &EStorable::m_typeInfo), nullptr);
    EXPECT_FALSE(EStorable::IsDerivedFrom(nullptr, &EStorable::m_typeInfo));
    EXPECT_FALSE(IsBoundTreeNode(&node));
    EXPECT_STREQ(node.GetTypeName(), "TestNode");
    EXPECT_EQ(node.GetTypeKey(), kKeyNode);
    EXPECT_EQ(node.GetTypeVersion(), 3);
}

// --- writing structures ------------------------------------------------------

TEST(Structure, ALeafAloneHasTheDocumentedLayout)
{
    // Each type record takes ten bytes: a 32-bit key, a 16-bit version and a 32-bit object count.
    // The whole leaf structure is 4 + 10 + 10 + 4 + 1 + 4 = 33 bytes.
    TestValue leaf;
    leaf.value = 0x11223344;
    std::vector<unsigned char> expected;
    PushU32(expected, 1); // objects
    PushU32(expected, kKeyStorable);
    PushU16(expected, 0);
    PushU32(expected, 0); // the base type, without objects of its own
    PushU32(expected, kKeyValue);
    PushU16(expected, 1);
    PushU32(expected, 1);
    PushU32(expected, 0x11223344); // the body
    expected.push_back(0xB7);
    // The root index counts from zero without the added one that references in bodies carry,
    // because a null root is already told by an object count of 0.
    PushU32(expected, 0); // the root's file index
    EXPECT_EQ(StructureOf(&leaf), expected);
}

TEST(Structure, ANullReferenceIsOneZeroWord)
{
    EXPECT_EQ(StructureOf(nullptr), (std::vector<unsigned char>{0, 0, 0, 0}));
    // Starts as true so that the check below proves the read cleared it.
    bool error = true;
    EXPECT_EQ(ReadBack({0, 0, 0, 0}, &error), nullptr);
    EXPECT_FALSE(error);
}

TEST(Structure, ARootOfALaterTypeIsNamedByItsIndex)
{
    TestNode root;
    TestValue leaf;
    root.tag = 7;
    root.a = &leaf;
    leaf.value = 5;
    std::vector<unsigned char> bytes = StructureOf(&root);

    std::vector<unsigned char> expected;
    PushU32(expected, 2);
    // The base record comes first although its key is the largest of the three. Of the two types
    // derived from it, the one with the smaller key follows.
    PushU32(expected, kKeyStorable);
    PushU16(expected, 0);
    PushU32(expected, 0);
    PushU32(expected, kKeyValue); // sorts before the node's key
    PushU16(expected, 1);
    PushU32(expected, 1);
    PushU32(expected, kKeyNode);
    PushU16(expected, 3);
    PushU32(expected, 1);
    // Bodies start after the last record, in the order of the records. All types and object counts
    // are therefore known before the first body, which lets a reference point to an object whose
    // body comes later.
    PushU32(expected, 5); // the leaf, file index 0
    expected.push_back(0xB7);
    PushU32(expected, 7); // the root: tag, a = file index 0 + 1, b = null
    PushU32(expected, 1);
    PushU32(expected, 0);
    expected.push_back(0xB7);
    PushU32(expected, 1);
    EXPECT_EQ(bytes, expected);

    EStorable* back = ReadBack(bytes);
    auto* node = static_cast<TestNode*>(EStorable::DynamicCast(back, &TestNode::m_typeInfo));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->tag, 7u);
    ASSERT_NE(node->a, nullptr);
    EXPECT_EQ(static_cast<TestValue*>(node->a)->value, 5u);
    EXPECT_EQ(node->b, nullptr);
    // The child is reached through the node, so it has to go first.
    node->a->SafeDelete();
    node->SafeDelete();
}

TEST(Structure, SharedObjectsAndCyclesKeepTheirIdentity)
{
    // root -> x, y; x -> shared, y; y -> shared, root (a cycle back to the root).
    TestNode root, x, y;
    TestValue shared;
    root.a = &x;
    root.b = &y;
    x.a = &shared;
    x.b = &y;
    y.a = &shared;
    y.b = &root;
    root.tag = 1;
    x.tag = 2;
    y.tag = 3;
    shared.value = 99;
    std::vector<unsigned char> bytes = StructureOf(&root);
    // The count is stored with its highest byte first, so byte 3 is its lowest. Six references in
    // this graph lead to only four objects.
    EXPECT_EQ(bytes[3], 4) << "each object is written once";

    int live = gLiveObjects;
    auto* back = static_cast<TestNode*>(ReadBack(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(gLiveObjects, live + 4);
    auto* backX = static_cast<TestNode*>(back->a);
    auto* backY = static_cast<TestNode*>(back->b);
    EXPECT_EQ(back->tag, 1u);
    EXPECT_EQ(backX->tag, 2u);
    EXPECT_EQ(backY->tag, 3u);
    // Equal pointers show that both references led to one object, not to two copies with the same
    // value.
    EXPECT_EQ(backX->a, backY->a);
    EXPECT_EQ(backX->b, backY);
    EXPECT_EQ(backY->b, back);
    EXPECT_EQ(static_cast<TestValue*>(backX->a)->value, 99u);
    // The shared object is deleted through backX alone, since backY->a is the same pointer. The
    // cycle does no harm because the destructors follow no references.
    backX->a->SafeDelete();
    backX->SafeDelete();
    backY->SafeDelete();
    back->SafeDelete();
    EXPECT_EQ(gLiveObjects, live);
}

TEST(Structure, BaseVersionsAreReadBeforeDerivedFields)
{
    TestDerivedValue derived;
    derived.value = 10;
    derived.extra = 0xBEEF;
    EStorable* back = ReadBack(StructureOf(&derived));
    auto* copy = static_cast<TestDerivedValue*>(EStorable::DynamicCast(back, &TestDerivedValue::m_typeInfo));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 10u);
    EXPECT_EQ(copy->extra, 0xBEEF);
    // The read versions stay in the static records after the read has ended, which is why they can
    // still be checked here.
    EXPECT_EQ(TestDerivedValue::m_typeInfo.GetReadVersion(), 2);
    EXPECT_EQ(TestValue::m_typeInfo.GetReadVersion(), 1) << "set by the empty base record";
    copy->SafeDelete();
}

TEST(Structure, CreateCopyIsDeep)
{
    TestNode root;
    TestValue leaf;
    root.a = &leaf;
    root.b = &root;
    leaf.value = 3;
    EStorable* copy = root.CreateCopy();
    auto* node = static_cast<TestNode*>(EStorable::DynamicCast(copy, &TestNode::m_typeInfo));
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node, &root);
    EXPECT_NE(node->a, &leaf);
    // A reference back to the root must lead to the copied root. If it still pointed to the
    // original, the copy would depend on an object it does not own.
    EXPECT_EQ(node->b, node);
    EXPECT_EQ(static_cast<TestValue*>(node->a)->value, 3u);
    node->a->SafeDelete();
    node->SafeDelete();
}

// --- damaged structures ------------------------------------------------------

std::vector<unsigned char> TwoObjectStructure()
{
    // Both references lead to the same leaf, so the structure holds two objects and the damage
    // cases can rely on fixed offsets.
    TestNode root;
    TestValue leaf;
    root.a = &leaf;
    root.b = &leaf;
    return StructureOf(&root);
}

// The function edits the bytes in place and may also shorten or replace them. PrintTo makes a
// failing case show its name.
struct DamageCase
{
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
    friend void PrintTo(const DamageCase& row, std::ostream* os) { *os << row.name; }
};

class DamagedStructure : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedStructure, FailsWithNothingLeftBehind)
{
    std::vector<unsigned char> bytes = TwoObjectStructure();
    // Numbers are stored highest byte first, so the cases change the last byte of a field for a
    // small value. Setting b[46] to 9 makes the node's first reference point to index 8, and b[55]
    // = 2 names root 2, while only 0 and 1 exist. Setting b[23] to 3 claims three leaves in a
    // structure of two objects.
    GetParam().damage(bytes);
    // The fixture's own objects are gone by now, so any rise after this point comes from the read.
    int live = gLiveObjects;
    bool error = false;
    EXPECT_EQ(ReadBack(bytes, &error), nullptr);
    EXPECT_TRUE(error);
    EXPECT_EQ(gLiveObjects, live);

    // The engine file reader takes the same bytes and fails the same way.
    MemoryFile file(bytes);
    EStorable* object = nullptr;
    file >> object;
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(file.HasReadError());
    // A failure part way must also take the file out of its structure-reading state.
    EXPECT_FALSE(file.IsReadingStructure());
    EXPECT_EQ(gLiveObjects, live);
}

// Offsets in the two-object structure: count 0, records 4 / 14 / 24, leaf
// body 34, separator 38, node body 39 (tag, a, b), separator 51, root 52.
INSTANTIATE_TEST_SUITE_P(
    Structures, DamagedStructure,
    testing::Values(DamageCase{"UnknownTypeKey", [](auto& b) { b[4] ^= 0xFF; }},
                    DamageCase{"UnknownTypeKeyAfterObjectsWereMade", [](auto& b) { b[24] ^= 0xFF; }},
                    DamageCase{"TruncatedBody", [](auto& b) { b.resize(45); }},
                    DamageCase{"TruncatedBeforeTheRootIndex", [](auto& b) { b.resize(54); }},
                    DamageCase{"RecordClaimsMoreObjectsThanTheStructure", [](auto& b) { b[23] = 3; }},
                    DamageCase{"ReferenceOutsideTheStructure", [](auto& b) { b[46] = 9; }},
                    DamageCase{"RootIndexOutsideTheStructure", [](auto& b) { b[55] = 2; }},
                    DamageCase{"CountLargerThanTheBytes", [](auto& b) { b[0] = 0x10; }},
                    DamageCase{"CountOfZeroObjectsIsNotAReference",
                               [](auto& b) {
                                   // This is a count of one with nothing behind it, so the type
                                   // record that must follow is missing. Four zero bytes would
                                   // read as a null reference without an error.
                                   b.assign({0, 0, 0, 1});
                               }}),
    [](const testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

TEST(Structure, TheUndamagedFixtureReadsBack)
{
    std::vector<unsigned char> bytes = TwoObjectStructure();
    // 4 bytes of count, 30 of records, 5 for the leaf with its separator, 13 for the node with its
    // own and 4 of root index make 56. If the layout changes, the offsets in the damage cases must
    // change with it.
    ASSERT_EQ(bytes.size(), 56u);
    auto* node = static_cast<TestNode*>(ReadBack(bytes));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->a, node->b);
    node->a->SafeDelete();
    node->SafeDelete();
}

// --- engine files ------------------------------------------------------------

TEST(Structure, AnEngineFileLoadsTheSameBytes)
{
    TestNode root;
    TestValue leaf;
    root.a = &leaf;
    root.b = &root;
    root.tag = 4;
    leaf.value = 8;
    std::vector<unsigned char> bytes = StructureOf(&root);
    bytes.push_back(0x42); // what follows the structure in the file
    MemoryFile file(bytes);
    EStorable* object = nullptr;
    file >> object;
    auto* node = static_cast<TestNode*>(EStorable::DynamicCast(object, &TestNode::m_typeInfo));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(file.HasReadError());
    // The reader must stop right behind the root index and leave the extra byte for whatever reads
    // the file next.
    EXPECT_EQ(file.Tell(), bytes.size() - 1);
    EXPECT_EQ(node->b, node);
    EXPECT_EQ(static_cast<TestValue*>(node->a)->value, 8u);
    node->a->SafeDelete();
    node->SafeDelete();
}

TEST(EFile, ReadingAnObjectTakesAVersionPerTypeOfItsChain)
{
    // An object read directly, not through a reference, has no count, keys or root index. Its
    // versions come first, from the most derived type down to the base, and then the data that
    // Load takes.
    std::vector<unsigned char> bytes;
    PushU16(bytes, 6); // TestDerivedValue
    PushU16(bytes, 5); // TestValue
    PushU16(bytes, 4); // EStorable
    PushU32(bytes, 77);
    MemoryFile file(bytes);
    TestDerivedValue object;
    file >> object;
    EXPECT_EQ(object.value, 77u);
    EXPECT_EQ(TestDerivedValue::m_typeInfo.GetReadVersion(), 6);
    EXPECT_EQ(TestValue::m_typeInfo.GetReadVersion(), 5);
    EXPECT_EQ(EStorable::m_typeInfo.GetReadVersion(), 4);
    EXPECT_FALSE(file.HasReadError());
}

// --- bound trees -------------------------------------------------------------

TEST(EBoundTreeNode, ATreeWithLeavesRoundTrips)
{
    EBoundTreeNode root, left;
    TestValue leafA, leafB;
    leafA.value = 1;
    leafB.value = 2;
    root.m_bound = EBound3({-1, -2, -3}, {4, 5, 6});
    left.m_bound = EBound3({0, 0, 0}, {1, 1, 1});
    left.m_pParent = &root;
    left.m_pChildren[0] = &leafA;
    root.m_pChildren[0] = &left;
    root.m_pChildren[1] = &leafB;

    EMemoryWriteStream out;
    out << &root;
    std::vector<unsigned char> bytes = Written(out);
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    EBoundTreeNode* back = nullptr;
    in >> back;
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(back->m_bound.max, EVec3(4, 5, 6));
    EXPECT_EQ(back->m_pParent, nullptr);
    ASSERT_TRUE(IsBoundTreeNode(back->m_pChildren[0]));
    auto* backLeft = static_cast<EBoundTreeNode*>(back->m_pChildren[0]);
    // The parent link has to lead to the new root, not to the one on the stack that was written.
    EXPECT_EQ(backLeft->m_pParent, back);
    EXPECT_EQ(static_cast<TestValue*>(backLeft->m_pChildren[0])->value, 1u);
    EXPECT_EQ(backLeft->m_pChildren[1], nullptr);
    EXPECT_EQ(static_cast<TestValue*>(back->m_pChildren[1])->value, 2u);

    // The level resource's walk: first child, second child, then the node.
    std::vector<EStorable*> stack = {back};
    // Children are pushed before their node is deleted, because the node's pointers are gone
    // afterwards. Here the order of deletion is root, leafB, left, leafA. Parent links are not
    // followed, and an object with two parents would be pushed twice, so this suits trees only.
    while (!stack.empty())
    {
        EStorable* object = stack.back();
        stack.pop_back();
        if (IsBoundTreeNode(object))
        {
            auto* node = static_cast<EBoundTreeNode*>(object);
            for (EStorable* child : node->m_pChildren)
            {
                if (child)
                    stack.push_back(child);
            }
        }
        object->SafeDelete();
    }
}

TEST(EBoundTreeNode, ANodeReferenceToAnotherTypeIsRefused)
{
    TestValue leaf;
    std::vector<unsigned char> bytes = StructureOf(&leaf);
    int live = gLiveObjects;
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    EBoundTreeNode* node = nullptr;
    in >> node;
    EXPECT_EQ(node, nullptr);
    EXPECT_TRUE(in.HasError());
    // The structure itself is sound, so a TestValue can be made before its type is refused. It
    // must be freed again.
    EXPECT_EQ(gLiveObjects, live);
}

TEST(EBoundTreeNode, OnlyReadVersionZeroHasFields)
{
    EBoundTreeNode node;
    const unsigned char bytes[40] = {0x3F, 0x80};
    EMemoryReadStream in(bytes, sizeof(bytes));
    EBoundTreeNode::m_typeInfo.SetReadVersion(1);
    node.Read(in);
    EXPECT_EQ(in.GetPosition(), 0);
    // The version lives in the shared type record, so it is put back for later reads.
    EBoundTreeNode::m_typeInfo.SetReadVersion(0);
}

TEST(EBoundTreeNode, ATreeReadWhereAnotherRootTypeIsAskedIsRefusedWhole)
{
    EBoundTreeNode root;
    TestValue leaf;
    // With a child below the refused root, freeing the root alone would not be enough.
    root.m_pChildren[0] = &leaf;
    EMemoryWriteStream out;
    out << &root;
    std::vector<unsigned char> bytes = Written(out);
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    TestValue* value = nullptr;
    ReadReference(in, value);
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(in.HasError());
    // The leaf made while reading must not outlive the refusal: the
    // sanitizer build reports it if it does.
}

} // namespace
