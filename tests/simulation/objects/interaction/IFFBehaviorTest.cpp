// A behaviour over the 'BHAV' chunks of an object's chunk file: its trees
// are copies, and a node handed out stays valid however many other trees
// are read after it.
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/objects/interaction/ObjectBehavior.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"
#include "tools/disc/gamedata/TreeAssembler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(IFFBehavior, NodesStayWhereTheyWereHandedOut)
{
    objtest::ObjectDb db(R"({"objects": [{"name": "o"}]})");
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    // The factory is shared beyond this test, so the entry for file 99 is taken out again at the
    // end.
    GetSmartDataFactory()->SetDataProvider(kIID_AnyData, ObjectDataID{99, 0}, ISmartDataFactory::kIFF);
    std::vector<tavsdisc::AssembledTree> trees;
    std::string error;
    ASSERT_TRUE(tavsdisc::AssembleTrees("tree 4096 A\n 0: 26 1 false\n 1: expr temp:0 = literal:3 true false\n"
                                        "tree 4097 B\n 0: 26 true false\ntree 4098 C\n 0: 26 true false\n"
                                        "tree 4099 D\n 0: 26 true false\ntree 4100 E\n 0: 26 true false\n",
                                        trees, error))
        << error;
    StackString<64> none;
    for (const tavsdisc::AssembledTree& tree : trees)
    {
        auto* block = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(tree.record.size()));
        std::memcpy(block->data, tree.record.data(), tree.record.size());
        chunks.Add(block, IFFBehaviorTree::kResourceType, tree.id, none, false);
    }
    {
        // The inner scope destroys the behaviour while its provider and file are still registered;
        // both are removed only after it.
        IFFBehavior behavior;
        behavior.SetNamespaces(99, kNoObjectFile);
        behavior.Init(nullptr, nullptr);
        BehaviorNode* first = nullptr;
        ASSERT_TRUE(behavior.GetNodeRef(4096, 1, &first));
        // The copy is taken by value so that a later read overwriting the node's memory would show
        // up in the comparison.
        const BehaviorNode kept = *first;
        BehaviorNode* node = nullptr;
        // Four further trees are more than the three the shared cache holds, so tree 4096 is
        // pushed out before its node is looked at again.
        for (short tree : {4097, 4098, 4099, 4100})
            ASSERT_TRUE(behavior.GetNodeRef(tree, 0, &node)) << tree;
        EXPECT_EQ(std::memcmp(first, &kept, sizeof kept), 0);
        ASSERT_TRUE(behavior.GetNodeRef(4096, 1, &node));
        // Equal bytes are not enough: asking again must give the same address, so callers may keep
        // the pointer while other trees are read.
        EXPECT_EQ(node, first);
        EXPECT_EQ(node->GetOpcode(), 2);
        // Tree 4096 has nodes 0 and 1 only, so index 2 fails, as does 4101, one past the last tree
        // added.
        EXPECT_FALSE(behavior.GetNodeRef(4096, 2, &node));
        EXPECT_FALSE(behavior.GetNodeRef(4101, 0, &node));
        // Class 2 covers ids 4096 to 8191, which takes in all five trees.
        EXPECT_EQ(behavior.CountTrees(2), 5);
    }
    GetSmartDataFactory()->SetDataProvider(kIID_AnyData, ObjectDataID{99, 0}, ISmartDataFactory::kUnregistered);
    db.Database().RemoveFile(99);
}

} // namespace
