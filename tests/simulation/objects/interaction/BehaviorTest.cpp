// The behaviour of an object kind over the catalogue's namespaces: tree ids
// to files, the shared cache of recently used trees, cumulative versions and
// the namespaces' small data caches.
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/ResourceDisc.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/interaction/ObjectBehavior.h"
#include "tools/disc/gamedata/TreeAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

const char* const kGlobalTrees = R"(
tree 256 Idle version 2
  0: 9 true false
tree 4095 Last version 1
  0: 9 true false
tree 300 Sit version 9
  0: 9 true false
)";

// Main calls Sub, the semi-global tree and a global one; Sub calls Main and
// itself; Self calls only itself.
const char* const kChairTrees = R"(
tree 4096 Main version 7
  0: 4097 1 1
  1: 8192 2 2
  2: 256 true false
tree 4097 Sub version 3
  0: 4096 1 1
  1: 4097 true false
tree 4098 Self version 4
  0: 4098 true false
tree 4099 Loop
  0: 9 2 true
  1: 9 1 true
  2: 9 true false
tree 4100 Sit
  0: 9 true false
)";

const char* const kSharedTrees = R"(
tree 8192 Shared version 5
  0: 9 true false
tree 9000 Edge version 1
  0: 9 true false
)";

class BehaviorTrees : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOnTreeSets(
            {{"globaltrees", kGlobalTrees}, {"chairtrees", kChairTrees}, {"sharedtrees", kSharedTrees}}));
        SetObjectDataServices(&mServices);
        mCatalog = std::make_unique<cattest::Catalog>(R"({"objects": [
            {"name": "global", "treeSet": "globaltrees", "definitions": [{"id": 1, "guid": 1000}]},
            {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2}]},
            {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]},
            {"name": "shared", "treeSet": "sharedtrees"},
            {"name": "chair", "treeSet": "chairtrees", "semiGlobal": "shared",
             "definitions": [{"id": 128, "guid": 77}],
             "constants": [{"id": 5, "values": [1]}, {"id": 7, "values": [2]}, {"id": 9, "values": [3]},
                           {"id": 4096, "values": [40, 41]}]},
            {"name": "bare", "definitions": [{"id": 128, "guid": 78}]}]})");
        mChair = mCatalog->Guid(77);
        ASSERT_NE(mChair, nullptr);
        ASSERT_NE(mChair->mpBehavior, nullptr);
    }
    void TearDown() override
    {
        mCatalog.reset();
        SetObjectDataServices(nullptr);
        for (int i = 0; i < _orviktreesetman.GetIndexSize(); ++i)
            while (EResource* held = _orviktreesetman.GetRef(_orviktreesetman.GetKeyByIndex(i)))
            {
                if (held->GetNumRefs() <= 0)
                    break;
                _orviktreesetman.DelRef(held, kDelRefDefault);
            }
        ResourceDisc::TearDown();
    }
    Behavior& Chair() { return *mChair->mpBehavior; }
    unsigned int Global() const { return mCatalog->folder.GetGlobNamespaceID(); }

    ObjectClassDataServices mServices;
    std::unique_ptr<cattest::Catalog> mCatalog;
    ObjSelector* mChair = nullptr;
};

TEST_F(BehaviorTrees, TreeIdsNameTheirNamespace)
{
    Behavior& chair = Chair();
    const int own = static_cast<int>(mChair->mNamespace);
    const int shared = static_cast<int>(mChair->mSemiGlobalNamespace);
    ASSERT_NE(shared, -1);
    const struct
    {
        short id;
        int file;
        short treeClass;
    } cases[] = {{-1, -1, 0},
                 {255, -1, 0},
                 {256, static_cast<int>(Global()), 1},
                 {4095, static_cast<int>(Global()), 1},
                 {4096, own, 2},
                 {8191, own, 2},
                 {8192, shared, 3},
                 {9000, shared, 3},
                 {9001, -1, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(chair.GetResFileID(c.id), c.file) << c.id;
        EXPECT_EQ(Behavior::GetTreeClass(c.id), c.treeClass) << c.id;
    }
    EXPECT_EQ(Behavior::GetBaseID(0), 0);
    EXPECT_EQ(Behavior::GetBaseID(1), 256);
    EXPECT_EQ(Behavior::GetBaseID(2), 4096);
    EXPECT_EQ(Behavior::GetBaseID(3), 8192);
    EXPECT_EQ(Behavior::GetBaseID(4), 0);
}

TEST_F(BehaviorTrees, TheCatalogueMakesACountedResourceBehaviour)
{
    auto* resource = dynamic_cast<ResourceBehavior*>(&Chair());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Chair().GetRefCount(), 1);
    EXPECT_EQ(Chair().GetSelector(), mChair);
    void* out = nullptr;
    EXPECT_FALSE(Chair().QueryInterface(kIID_BehaviorTree, &out));
    EXPECT_FALSE(Chair().QueryInterface(kIID_Behavior, nullptr));
    for (unsigned int iid : {kIID_Behavior, kIID_IConsoleUnknown})
    {
        ASSERT_TRUE(Chair().QueryInterface(iid, &out));
        EXPECT_EQ(out, &Chair());
        EXPECT_EQ(Chair().Release(), 1u);
    }
    // Every selector of the catalogue shares the one tree cache.
    EXPECT_EQ(Behavior::GetCachedTrees().size(), 3u);
    EXPECT_EQ(Behavior::GetCacheTreesRefCount(), mCatalog->folder.CountSelectors());

    EXPECT_EQ(Chair().CountTrees(1), 3);
    EXPECT_EQ(Chair().CountTrees(2), 5);
    EXPECT_EQ(Chair().CountTrees(3), 2);
    EXPECT_EQ(Chair().CountTrees(0), 0);
    EXPECT_EQ(mCatalog->Guid(78)->mpBehavior->CountTrees(3), 0);

    // Private first, then semi-global, then global.
    EXPECT_EQ(Chair().GetTreeIDByName("sit"), 4100);
    EXPECT_EQ(Chair().GetTreeIDByName("Edge"), 9000);
    EXPECT_EQ(Chair().GetTreeIDByName("Idle"), 256);
    EXPECT_EQ(Chair().GetTreeIDByName("nothing"), 0);

    ConsoleAutoRefCount<ObjectDataBehaviorTree> tree;
    ASSERT_TRUE(Chair().GetTreeByIndex(2, 2, tree.AsPPTypeParam()));
    EXPECT_EQ(tree->GetDataID(), (ObjectDataID{mChair->mNamespace, 4097}));
    EXPECT_FALSE(Chair().GetTreeByIndex(6, 2, tree.AsPPTypeParam()));
}

TEST_F(BehaviorTrees, TheLastOfTheCachedTreesTakesAFifthLookup)
{
    const std::vector<ObjectDataBehaviorTree*>& cache = Behavior::GetCachedTrees();
    BehaviorNode* first = nullptr;
    ASSERT_TRUE(Chair().GetNodeRef(4096, 1, &first));
    BehaviorNode kept = *first;
    EXPECT_EQ(kept.GetTreeID(), 8192);
    ObjectDataBehaviorTree* holder = cache.front();

    BehaviorNode* node = nullptr;
    for (short tree : {4097, 4098, 8192})
        ASSERT_TRUE(Chair().GetNodeRef(tree, 0, &node)) << tree;
    // The main tree's reader was the least recently used and now holds the
    // semi-global tree; a node handed out before still reads as it did.
    EXPECT_EQ(cache.front(), holder);
    EXPECT_EQ(cache.front()->GetDataID().subId, 8192);
    EXPECT_EQ(std::memcmp(first, &kept, sizeof kept), 0);

    ObjectDataBehaviorTree* leastUsed = cache.back();
    ASSERT_TRUE(Chair().GetNodeRef(4096, 1, &node));
    EXPECT_EQ(cache.front(), leastUsed);
    EXPECT_EQ(node, first);
    // A hit only moves the tree to the front.
    ASSERT_TRUE(Chair().GetNodeRef(8192, 0, &node));
    EXPECT_EQ(cache.front(), holder);

    BehaviorNode copy{};
    EXPECT_TRUE(Chair().GetNode(4099, 2, &copy));
    EXPECT_EQ(copy.GetTrueTarget(), kTargetReturnTrue);
    for (auto [tree, index] : {std::pair<short, short>{4099, 3}, {4099, -1}, {4200, 0}, {100, 0}, {9001, 0}})
        EXPECT_FALSE(Chair().GetNodeRef(tree, index, &node)) << tree << " " << index;
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(Chair().GetNodeRef(4096, 0, nullptr));
}

TEST_F(BehaviorTrees, CumulativeVersionsVisitEachCalledTreeOnce)
{
    EXPECT_EQ(Chair().GetCumulativeTreeVersion(4096), (7 << 16) + 7 + 3 + 5 + 2);
    EXPECT_EQ(Chair().GetCumulativeTreeVersion(4097), (3 << 16) + 3 + 7 + 5 + 2);
    EXPECT_EQ(Chair().GetCumulativeTreeVersion(4098), (4 << 16) + 4);
    EXPECT_EQ(Chair().GetCumulativeTreeVersion(4300), 0);
}

TEST_F(BehaviorTrees, ANodeOnlyItselfPointsToIsUnreachable)
{
    EXPECT_FALSE(Chair().IsNodeReachable(4099, 0));
    EXPECT_FALSE(Chair().IsNodeReachable(4099, 1));
    EXPECT_TRUE(Chair().IsNodeReachable(4099, 2));
    EXPECT_FALSE(Chair().IsNodeReachable(4099, 3));
    EXPECT_FALSE(Chair().IsNodeReachable(4300, 0));
}

TEST_F(BehaviorTrees, ConstantsComeThroughTheNamespaceCache)
{
    ObjectDataBehaviorConstants* constants = nullptr;
    ASSERT_TRUE(Chair().GetConstants(4096, &constants));
    NamespaceSelector* ns = mCatalog->folder.GetNamespaceSelector(mChair->mNamespace);
    IObjectDataResource* cached = ns->GetBehaviorConstants(4096);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(static_cast<void*>(constants), static_cast<void*>(cached));
    EXPECT_EQ(cached->GetDataID(), (ObjectDataID{mChair->mNamespace, 4096}));
    // The caller's reference comes on top of the cache's.
    EXPECT_EQ(cached->Release(), 1u);
    EXPECT_FALSE(Chair().GetConstants(4097, &constants));
    EXPECT_EQ(constants, nullptr);
    EXPECT_FALSE(Chair().GetConstants(12, &constants));
}

TEST_F(BehaviorTrees, AFullCacheReplacesItsLeastUsedEntry)
{
    NamespaceSelector* ns = mCatalog->folder.GetNamespaceSelector(mChair->mNamespace);
    ASSERT_NE(ns, nullptr);
    std::vector<NamespaceSelector::DataCache> cache;
    auto get = [&](short id) { return ns->GetCacheItem(id, cache, kIID_BehaviorConstants, 2); };
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(get(5), nullptr);
    IObjectDataResource* seven = get(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(get(9), seven); // the entry of 7 takes 9 with its reader
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache[0].id, 5);
    EXPECT_EQ(cache[0].useCount, 3);
    EXPECT_EQ(cache[1].id, 9);
    EXPECT_EQ(cache[1].useCount, 1);
    // A miss that does not load leaves the least used entry answering nothing.
    EXPECT_EQ(get(11), nullptr);
    EXPECT_EQ(cache[1].id, 0);
    EXPECT_EQ(cache[1].useCount, 0);
    EXPECT_EQ(cache[0].id, 5);

    // The kind's own constants cache holds three.
    for (short id : {5, 7, 9, 4096})
        EXPECT_NE(ns->GetBehaviorConstants(id), nullptr) << id;
    EXPECT_EQ(ns->GetConstantsCache().size(), 3u);
}

TEST_F(BehaviorTrees, AMissingStringSetIsNotAskedForAgainUntilAFlush)
{
    NamespaceSelector* ns = mCatalog->folder.GetNamespaceSelector(mChair->mNamespace);
    ASSERT_NE(ns, nullptr);
    // No reader can be made for this one.
    const ObjectDataID key{mChair->mNamespace, 3};
    GetSmartDataFactory()->SetDataProvider(kIID_StringSet, key, ISmartDataFactory::kIFF);
    EXPECT_EQ(ns->GetStringSet(3), nullptr);
    GetSmartDataFactory()->SetDataProvider(kIID_StringSet, key, ISmartDataFactory::kUnregistered);
    EXPECT_EQ(ns->GetStringSet(3), nullptr);
    EXPECT_EQ(ns->GetMissingStringSetCount(3), 1);
    EXPECT_NE(ns->GetStringSet(4), nullptr);
    ns->FlushAllCaches();
    EXPECT_NE(ns->GetStringSet(3), nullptr);
    EXPECT_EQ(ns->GetTreeSetResource(), nullptr);
}

// A frame entering a tree of the chair takes a reader; with a stash open the
// reader a frame gives up is kept, one a tree, and every later frame
// entering that tree reads through it, with no reference taken on the tree
// set meanwhile. Closing the stash keeps them for the next pass; without one
// open a frame's reader goes with it.
TEST_F(BehaviorTrees, AStashSharesAGivenUpReaderWithTheFramesOfItsTree)
{
    auto enter = [&](short tree) {
        StackElem* frame = StackElem::PoolAlloc();
        frame->Clear();
        frame->behavior = &Chair();
        frame->treeWord = static_cast<unsigned short>(tree);
        return frame;
    };
    // The node as the shared cache answers it; the namespace then holds the
    // set too.
    BehaviorNode* direct = nullptr;
    ASSERT_TRUE(Chair().GetNodeRef(4097, 0, &direct));
    const int pooled = ResourceBehaviorTree::GetPoolUsedBlocks();
    StackElem* first = enter(4097);
    ASSERT_NE(first->GetNode(), nullptr);
    ObjectDataBehaviorTree* reader = first->reader;
    auto* set = static_cast<ResourceBehaviorTree*>(reader)->GetTreeSet();
    ASSERT_NE(set, nullptr);
    // Held here so that it stays while its count is watched.
    _orviktreesetman.AddRef(set);
    const int setRefs = set->GetNumRefs() - 1;
    StackElem::PoolFree(first);
    EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled);
    EXPECT_EQ(set->GetNumRefs(), setRefs);
    {
        const TreeReaderStash stash;
        StackElem* frame = enter(4097);
        ASSERT_NE(frame->GetNode(), nullptr);
        reader = frame->reader;
        StackElem::PoolFree(frame);
        EXPECT_EQ(set->GetNumRefs(), setRefs + 1);
        {
            // Nested: the inner close keeps what the outer one holds.
            const TreeReaderStash inner;
        }
        EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled + 1);

        StackElem* other = enter(4098);
        StackElem* again = enter(4097);
        ASSERT_NE(other->GetNode(), nullptr);
        EXPECT_NE(other->reader, reader);
        const BehaviorNode* node = again->GetNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(again->reader, reader);
        EXPECT_EQ(node->GetTreeID(), 4096);
        EXPECT_EQ(std::memcmp(node, direct, sizeof *node), 0);
        // Frames in one tree at once share its kept reader, each with a
        // reference of its own; the stash keeps its own throughout.
        StackElem* beside = enter(4097);
        ASSERT_NE(beside->GetNode(), nullptr);
        EXPECT_EQ(beside->reader, reader);
        StackElem* copy = StackElem::PoolAlloc();
        ASSERT_TRUE(copy->Setup(again, nullptr, 0));
        EXPECT_EQ(reader->GetRefCount(), 4u);
        StackElem::PoolFree(again);
        StackElem::PoolFree(beside);
        EXPECT_EQ(copy->reader->GetRefCount(), 2u);
        StackElem::PoolFree(copy);
        EXPECT_EQ(reader->GetRefCount(), 1u);
        StackElem::PoolFree(other);
        EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled + 2);
        // A tree's second reader, freed while the first is kept, is let go.
        StackElem* fresh = enter(4097);
        fresh->DropReader();
        ObjectDataBehaviorTree* second = nullptr;
        ASSERT_TRUE(Chair().GetTree(4097, &second, true));
        ASSERT_NE(second, reader);
        fresh->reader = second;
        StackElem::PoolFree(fresh);
        EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled + 2);
    }
    EXPECT_EQ(TreeReaderStash::CountKept(), 2);
    EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled + 2);
    EXPECT_EQ(set->GetNumRefs(), setRefs + 2);
    // Between passes a frame entering a kept tree reads through its reader,
    // which stays kept when the frame is done.
    StackElem* later = enter(4097);
    ASSERT_NE(later->GetNode(), nullptr);
    EXPECT_EQ(later->reader, reader);
    StackElem::PoolFree(later);
    EXPECT_EQ(reader->GetRefCount(), 1u);
    EXPECT_EQ(TreeReaderStash::CountKept(), 2);
    EXPECT_EQ(set->GetNumRefs(), setRefs + 2);
    TreeReaderStash::GiveBackAll();
    EXPECT_EQ(TreeReaderStash::CountKept(), 0);
    EXPECT_EQ(ResourceBehaviorTree::GetPoolUsedBlocks(), pooled);
    EXPECT_EQ(set->GetNumRefs(), setRefs);
    _orviktreesetman.DelRef(set, kDelRefDefault);
}

// Whatever may change the trees a file id names, or let their sets go,
// gives the kept readers back: the next frame reads the tree afresh.
TEST_F(BehaviorTrees, WhatMayChangeAFilesTreesGivesTheKeptReadersBack)
{
    auto* factory = static_cast<SmartDataFactory*>(GetSmartDataFactory());
    const ObjectDataID key{mChair->mNamespace, 4097};
    const struct
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"the namespace records flushed", [&] { mCatalog->folder.ClearAllCaches(); }},
        {"the chair's namespace record flushed",
         [&] { mCatalog->folder.GetNamespaceSelector(mChair->mNamespace)->FlushAllCaches(); }},
        {"a tree reader kind registered",
         [&] { factory->SetDataProvider(kIID_BehaviorTree, key, factory->GetDataProvider(kIID_BehaviorTree, key)); }},
        {"the folder of object files replaced",
         [&] {
             SetObjectFolder(nullptr);
             SetObjectFolder(&mCatalog->folder);
         }},
    };
    for (const auto& c : cases)
    {
        {
            const TreeReaderStash pass;
            StackElem* frame = StackElem::PoolAlloc();
            frame->Clear();
            frame->behavior = &Chair();
            frame->treeWord = 4097;
            ASSERT_NE(frame->GetNode(), nullptr) << c.name;
            StackElem::PoolFree(frame);
        }
        auto* set = static_cast<EROrvikTreeSet*>(_orviktreesetman.GetRef(
            static_cast<unsigned int>(FindObjectFileRecord(mChair->mNamespace).GetTreeSetID())));
        ASSERT_NE(set, nullptr) << c.name;
        const int kept = set->GetNumRefs();
        ASSERT_EQ(TreeReaderStash::CountKept(), 1) << c.name;
        c.change();
        EXPECT_EQ(TreeReaderStash::CountKept(), 0) << c.name;
        EXPECT_EQ(set->GetNumRefs(), kept - 1) << c.name;
    }
}

TEST(BehaviorCache, TheLastBehaviourTakesTheCacheWithIt)
{
    ASSERT_EQ(Behavior::GetCacheTreesRefCount(), 0);
    {
        auto* a = new ResourceBehavior;
        a->AddRef();
        IFFBehavior b;
        a->Init(nullptr, nullptr);
        b.Init(nullptr, nullptr);
        EXPECT_EQ(Behavior::GetCachedTrees().size(), 3u);
        EXPECT_EQ(Behavior::GetCacheTreesRefCount(), 2);
        EXPECT_EQ(a->Release(), 0u);
        EXPECT_EQ(Behavior::GetCacheTreesRefCount(), 1);
    }
    EXPECT_EQ(Behavior::GetCacheTreesRefCount(), 0);
    EXPECT_TRUE(Behavior::GetCachedTrees().empty());
    EXPECT_EQ(CreateObjectBehavior(2), nullptr);
}

} // namespace
