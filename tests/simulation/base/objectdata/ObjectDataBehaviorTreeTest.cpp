/*
 * Checks two kinds of behaviour tree reader, one over tree sets held as resources and one over
 * chunks in a file, together with the assembler that makes their records from text. A record is a
 * 12-byte head followed by nodes of 20 bytes. The resource tests count the references on a set to
 * see who keeps it loaded. The chunk tests register a local fake file as number 99 and remove it
 * before it goes out of scope.
 */
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"
#include "tests/support/ResourceDisc.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "tools/disc/gamedata/TreeAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>

namespace
{

using objtest::ObjectDb;

// A node line gives its number, opcode, true target, false target and operands. A target is a node
// number or one of the words error, true and false, stored as 253, 254 and 255. The order of the
// trees matters, since LoadFromIndex counts them from 1.
const char* const kChairTrees = R"(
# the chair's trees
tree 4096 Main params 2 locals 1 version 5
  0: 9 1 false 7 -1
  1: 9 true error
tree 4097 Check type 4 struct -32768 params 7
  0: 9 true false
tree 4200 Sit
  0: 9 true false
)";

const char* const kLampTrees = R"(
tree 1 Glow
  0: 9 true false
)";

class ResourceTrees : public ResourceDisc
{
protected:
    void SetUp() override { StartOnTreeSets({{"chairtrees", kChairTrees}, {"lamptrees", kLampTrees}}); }
    // GetRef only looks the set up and adds no count, otherwise the exact numbers in the tests
    // would be one too high. A set that is not loaded counts as 0.
    static int Refs(const char* set)
    {
        EResource* resource = _orviktreesetman.GetRef(tavsdisc::ResourceId(set));
        return resource ? resource->GetNumRefs() : 0;
    }

    // Members are built before SetUp runs, so the database exists before the disc with the sets is
    // started. The object "bare" names a set that the disc does not have.
    ObjectDb mDb{R"({"objects": [{"name": "chair", "treeSet": "chairtrees"}, {"name": "lamp", "treeSet": "lamptrees"},
                                 {"name": "bare", "treeSet": "missing"}]})"};
    const unsigned int mChair = ObjectDb::Id("chair");
    const unsigned int mLamp = ObjectDb::Id("lamp");
};

TEST_F(ResourceTrees, OneSetReferenceWhileTheFileStaysTheSame)
{
    ConsoleAutoRefCount<ResourceBehaviorTree> tree;
    ASSERT_TRUE(GetSmartDataFactory()->CreateObject(kIID_BehaviorTree, mChair, tree.AsPPVoidParam()));
    ASSERT_TRUE(tree->LoadFromDataID(ObjectDataID{mChair, 4096}));
    EXPECT_EQ(Refs("chairtrees"), 1);
    EXPECT_EQ(tree->GetNumNodes(), 2);
    EXPECT_EQ(tree->GetNumParams(), 2);
    EXPECT_EQ(tree->GetNumLocals(), 1);
    EXPECT_EQ(tree->GetTreeVersion(), 5);
    EXPECT_EQ(tree->GetNode(0)->GetOpcode(), 9);
    EXPECT_EQ(tree->GetNode(0)->GetFalseTarget(), 255);
    EXPECT_EQ(tree->GetNode(0)->GetOperands()->GetShort(1), -1);
    EXPECT_EQ(tree->GetNode(1)->GetFalseTarget(), 253);

    // The second load comes from the same file, so the reader keeps the reference it has. A count
    // of 2 here would mean a set that is never let go.
    ASSERT_TRUE(tree->LoadFromDataID(ObjectDataID{mChair, 4097}));
    EXPECT_EQ(Refs("chairtrees"), 1);
    EXPECT_EQ(tree->GetType(), 4);
    EXPECT_EQ(tree->GetNumParams(), 4); // the oldest structure fixed the counts
    EXPECT_EQ(tree->GetNumLocals(), 0);
    // Index 1 is tree 4096, 2 is 4097 and 3 is 4200; index 4 is past the end and fails.
    ASSERT_TRUE(tree->LoadFromIndex(mChair, 3));
    EXPECT_EQ(tree->GetDataID(), (ObjectDataID{mChair, 4200}));
    EXPECT_FALSE(tree->LoadFromIndex(mChair, 4));
    // Tree 1 exists only in the lamp's set; a lookup under the chair does not search other sets.
    EXPECT_FALSE(tree->LoadFromDataID(ObjectDataID{mChair, 1}));

    // Another file's tree: the first set goes before the second is taken.
    ASSERT_TRUE(tree->LoadFromDataID(ObjectDataID{mLamp, 1}));
    EXPECT_EQ(Refs("chairtrees"), 0);
    EXPECT_EQ(Refs("lamptrees"), 1);
    // The set for "bare" cannot be found, but the lamp's set is given up all the same. After such
    // a failure the reader is empty, so a caller cannot fall back on the tree it had before.
    EXPECT_FALSE(tree->LoadFromDataID(ObjectDataID{ObjectDb::Id("bare"), 1}));
    EXPECT_EQ(Refs("lamptrees"), 0);
    EXPECT_FALSE(tree->HasTreeData());
}

TEST_F(ResourceTrees, TheNamespaceRecordKeepsTheSetForTheGame)
{
    {
        ResourceBehaviorTree& tree = *new ResourceBehaviorTree;
        ConsoleAutoRefCount<ResourceBehaviorTree> hold(&tree);
        // The test takes a reference of its own. The load brings the count to 2 without the reader
        // owning any, so the other one belongs to the namespace record and outlives both the
        // DelRef and the reader.
        _orviktreesetman.AddRef(tavsdisc::ResourceId("chairtrees"));
        ASSERT_TRUE(tree.GetFromDataID(ObjectDataID{mChair, 4200}));
        EXPECT_FALSE(tree.OwnsSetReference());
        EXPECT_EQ(Refs("chairtrees"), 2);
        _orviktreesetman.DelRef(tavsdisc::ResourceId("chairtrees"), kDelRefDefault);
    }
    EXPECT_EQ(Refs("chairtrees"), 1); // the namespace record's
    ResourceBehaviorTree again;
    ASSERT_TRUE(again.GetFromDataID(ObjectDataID{mChair, 4096}));
    EXPECT_EQ(again.GetTreeSet(), mDb.Database().GetNamespaceSelector(mChair)->GetTreeSetResource());
    // Clearing the record's set drops the last reference. The reader above borrowed the same
    // pointer without a count, so it must not be used for tree data from here on.
    mDb.Database().GetNamespaceSelector(mChair)->SetTreeSetResource(nullptr);
    EXPECT_EQ(Refs("chairtrees"), 0);
}

TEST(IFFBehaviorTree, SavesAndLoadsBhavChunks)
{
    ObjectDb db(R"({"objects": [{"name": "o"}]})");
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 5 T params 7 locals 2 struct -32767 version 3\n 0: 1 1 2\n 1: 2 2 true\n "
                                        "2: 3 false false 1 2 3 4 5 6 7 8\n",
                                        trees, error))
        << error;
    ObjectDataBehaviorTree source;
    ASSERT_TRUE(source.SetTreeData(trees[0].record.data(), static_cast<int>(trees[0].record.size()), false));
    // The text asks for 7 parameters, but under this structure number they read as 4, while the 2
    // locals are kept as given.
    EXPECT_EQ(source.GetNumParams(), 4);
    EXPECT_EQ(source.GetNumLocals(), 2);

    // Written through a chunk-file reader pointed at the same record.
    auto* block = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(trees[0].record.size()));
    std::memcpy(block->data, trees[0].record.data(), trees[0].record.size());
    StackString<64> none;
    chunks.Add(block, IFFBehaviorTree::kResourceType, 5, none, false);
    IFFBehaviorTree reader;
    ASSERT_TRUE(reader.LoadFromDataID(ObjectDataID{99, 5}));
    EXPECT_EQ(reader.GetTreeID(), 5);
    ASSERT_TRUE(reader.SaveDataByID(ObjectDataID{99, 6}));
    const Memory::HandleNode* saved = chunks.mEntries[{IFFBehaviorTree::kResourceType, short{6}}].handle;
    ASSERT_EQ(saved->size, 72);
    const auto* bytes = static_cast<const std::uint8_t*>(saved->data);
    // The version sits at offset 8 with its high byte first. Only the nodes, from byte 12 on, are
    // compared with the source byte for byte, because the saved head is written anew.
    EXPECT_EQ(ReadU32BE(bytes + 8), 3u);
    EXPECT_EQ(bytes[5], 4); // the counts as the accessors read them
    EXPECT_EQ(std::memcmp(bytes + 12, trees[0].record.data() + 12, 60), 0);

    // A chunk shorter than the nodes it counts is no tree.
    chunks.mEntries[{IFFBehaviorTree::kResourceType, short{6}}].handle->size = 60;
    // Three nodes need 12 + 3 * 20 = 72 bytes and the handle now claims 60. The refused load also
    // takes away the tree that the reader held from chunk 5.
    EXPECT_FALSE(reader.LoadFromDataID(ObjectDataID{99, 6}));
    EXPECT_FALSE(reader.HasTreeData());
    // The database was given the address of a local file that is destroyed before the database is,
    // so the entry has to go first.
    db.Database().RemoveFile(99);
}

// A chunk file whose blocks come from the system allocator, so that the
// sanitizers see a read of a block that the file has freed.
class SystemBlockFile : public FakeResFile
{
public:
    ~SystemBlockFile() override
    {
        for (auto& [key, entry] : mEntries)
            Release(entry.handle);
    }
    void Put(int type, short id, const std::vector<std::uint8_t>& bytes)
    {
        // The handle is made with no data and then pointed at a malloc block of exactly the
        // chunk's size, so a read one byte past the end is noticed. The block is noted in mBlocks,
        // which marks it as one to free here.
        Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 0);
        handle->data = std::malloc(bytes.size());
        handle->size = static_cast<int>(bytes.size());
        std::memcpy(handle->data, bytes.data(), bytes.size());
        mBlocks.insert(handle->data);
        StackString<64> none;
        FakeResFile::Add(handle, type, id, none, false);
    }
    // The replaced chunk is released before the base class stores the new one. When the same
    // handle is added again it is left alone, since freeing it would destroy the data being
    // stored.
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) override
    {
        const auto at = mEntries.find({type, id});
        if (at != mEntries.end() && at->second.handle != handle)
            Release(at->second.handle);
        FakeResFile::Add(handle, type, id, name, littleEndian);
    }

private:
    // Only blocks listed in mBlocks are freed here; handles that a save allocated from the main
    // heap are left to the base class. Clearing the pointer keeps a freed block from being
    // released or read again through the handle, and a second call then does nothing.
    void Release(Memory::HandleNode* handle)
    {
        if (handle && mBlocks.erase(handle->data))
        {
            std::free(handle->data);
            handle->data = nullptr;
        }
    }
    std::set<void*> mBlocks;
};

// Saving over the chunk a reader was loaded from replaces (and frees) that
// chunk; the reader must still hold its tree afterwards.
TEST(IFFBehaviorTree, StaysValidAcrossASaveOverItsOwnChunk)
{
    ObjectDb db(R"({"objects": [{"name": "o"}]})");
    SystemBlockFile chunks;
    db.Database().AddFile(99, &chunks);
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 5 T\n 0: 1 1 2\n 1: 2 2 true\n 2: 3 false false\n", trees, error))
        << error;
    const std::vector<std::uint8_t>& record = trees[0].record;
    chunks.Put(IFFBehaviorTree::kResourceType, 5, record);

    IFFBehaviorTree reader;
    ASSERT_TRUE(reader.LoadFromDataID(ObjectDataID{99, 5}));
    ASSERT_TRUE(reader.SaveDataByID(ObjectDataID{99, 5}));
    // Whatever takes the freed block next must not show through.
    void* other = std::memset(std::malloc(record.size()), 0x7F, record.size());
    // The new block has the size of the replaced chunk and may land in the same place. A reader
    // still pointing there would see bytes of 0x7F and not its 3 nodes.
    ASSERT_TRUE(reader.HasTreeData());
    EXPECT_EQ(reader.GetNumNodes(), 3);
    EXPECT_EQ(std::memcmp(reader.GetNode(0), record.data() + 12, 60), 0);
    std::free(other);
    // And again, now over the block the save made.
    ASSERT_TRUE(reader.SaveDataByID(ObjectDataID{99, 5}));
    const Memory::HandleNode* saved = chunks.mEntries[{IFFBehaviorTree::kResourceType, short{5}}].handle;
    ASSERT_EQ(saved->size, 72);
    EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(saved->data) + 12, record.data() + 12, 60), 0);
    db.Database().RemoveFile(99);
}

TEST(TreeAssembler, RefusesWhatIsNoTree)
{
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    // The cases are, in order: a node before any tree, an id that is no number, numbering that
    // does not start at 0, a target without a node, an unknown target word, a ninth operand, a
    // repeated id, a count above a byte, an unknown attribute, an operand beyond 16 bits, a quote
    // left open and an empty name.
    for (const char* text :
         {"  0: 1 true false\n", "tree x Name\n", "tree 1 A\n 1: 1 true false\n", "tree 1 A\n 0: 1 true 4\n",
          "tree 1 A\n 0: 1 maybe false\n", "tree 1 A\n 0: 1 true false 1 2 3 4 5 6 7 8 9\n", "tree 1 A\ntree 1 B\n",
          "tree 1 A params 300\n", "tree 1 A colour 2\n", "tree 1 A\n 0: 1 true false 70000\n",
          "tree 1 \"Open name params 2\n", "tree 1 \"\n"})
        EXPECT_FALSE(tavsdisc::AssembleTrees(text, trees, error)) << text;
    // Negative ids are allowed, and both the comment and the blank line are skipped.
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree -3 A # comment\n\n 0: 1 true false\n", trees, error)) << error;
    EXPECT_EQ(trees[0].id, -3);
    // A name with spaces in double quotes, the attributes after it.
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 7 \"Job - Pay Pension\" params 2\n 0: 1 true false\n", trees, error))
        << error;
    EXPECT_EQ(trees[0].name, "Job - Pay Pension");
    EXPECT_EQ(trees[0].record[5], 2);
    // The same two bad names as above, now with a valid node below them, so that the refusal
    // cannot be due to a tree without nodes.
    for (const char* text : {"tree 1 \"Job - Pay\n 0: 1 true false\n", "tree 1 \"\"\n 0: 1 true false\n"})
        EXPECT_FALSE(tavsdisc::AssembleTrees(text, trees, error)) << text;
    // The first tree is now "One", so a call replaces the contents of the list and does not append
    // to it.
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 7 \"One\"\n 0: 1 true false\n", trees, error)) << error;
    EXPECT_EQ(trees[0].name, "One");
    // A byte operand ends at 255, and eight words already fill the 16 operand bytes, so one more
    // byte is too many. The other lines have an unknown operator, an operand without an index, an
    // unknown operand kind and no false target.
    for (const char* text :
         {"tree 1 A\n 0: 1 true false b=256\n", "tree 1 A\n 0: 1 true false 1 2 3 4 5 6 7 8 b=1\n",
          "tree 1 A\n 0: expr temp:0 ?? literal:1 true false\n", "tree 1 A\n 0: expr temp ++< literal:1 true false\n",
          "tree 1 A\n 0: expr nowhere:1 = literal:1 true false\n", "tree 1 A\n 0: expr temp:0 = literal:1 true\n"})
        EXPECT_FALSE(tavsdisc::AssembleTrees(text, trees, error)) << text;
}

TEST(TreeAssembler, BytesAndExpressions)
{
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 4096 A\n"
                                        " 0: 1 true false b=3 b=-1 300 b=255\n"
                                        " 1: expr temp:2 ++< literal:-100 1 true\n"
                                        " 2: expr 40:7 |= local:1 false error\n",
                                        trees, error))
        << error;
    // The nodes start behind the 12-byte head and are 20 bytes apart, hence the offsets 20 and 40
    // below.
    const std::uint8_t* node = trees[0].record.data() + 12;
    // Opcode 1 takes two bytes, then come the targets 254 and 255. A "b=" operand fills one byte,
    // so -1 and 255 both give 0xFF, while the plain 300 takes two as 0x01, 0x2C. Unused operand
    // bytes are zero.
    const std::uint8_t bytes[] = {0x00, 0x01, 0xFE, 0xFF, 3, 0xFF, 0x01, 0x2C, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), node));
    // An expression becomes opcode 2. Its operands are the left index 2, the right value -100 as
    // 0xFF9C, a zero byte, the operator 11 and then the kinds of the left and right side, 8 for
    // temp and 7 for literal. The true target 1 leads back to the node itself.
    const std::uint8_t loop[] = {0x00, 0x02, 1, 0xFE, 0x00, 0x02, 0xFF, 0x9C, 0, 11, 8, 7};
    EXPECT_TRUE(std::equal(std::begin(loop), std::end(loop), node + 20));
    // The left kind may be given as a number: "40:7" puts 7 in the index and 40 in the kind byte.
    // The local on the right gets kind 25.
    const std::uint8_t flags[] = {0x00, 0x02, 0xFF, 0xFD, 0x00, 0x07, 0x00, 0x01, 0, 18, 40, 25};
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), node + 40));
}

} // namespace

namespace
{

// Readers that come and go in numbers take pool blocks first, then the heap;
// each goes back where it came from.
TEST(ReaderPools, BlocksFirstThenTheMainHeap)
{
    // Taken first because readers that are still alive elsewhere may already hold blocks.
    const int before = ResourceBehaviorTree::GetPoolUsedBlocks();
    std::vector<ResourceBehaviorTree*> trees;
    for (int i = 0; i < ResourceBehaviorTree::kPoolBlocks + 2; ++i)
        trees.push_back(new ResourceBehaviorTree);
    EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), ResourceBehaviorTree::kPoolBlocks);
    for (ResourceBehaviorTree* tree : trees)
        delete tree;
    // Two of the readers did not fit in the pool. Had their deletion been counted against it, the
    // number would now be below the one at the start.
    EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), before);

    ConsoleAutoRefCount<ObjectDataBehaviorConstants> constants;
    ASSERT_TRUE(GetSmartDataFactory()->CreateObject(kIID_BehaviorConstants, 1u, constants.AsPPVoidParam()));
    EXPECT_EQ(QuickDataBehaviorConstants::GetPoolUsedBlocks(), 1);
    // Assigning null drops the only reference, which destroys the reader and returns its block at
    // once.
    constants = nullptr;
    EXPECT_EQ(QuickDataBehaviorConstants::GetPoolUsedBlocks(), 0);
}

} // namespace
