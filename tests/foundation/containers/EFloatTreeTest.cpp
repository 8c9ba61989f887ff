/*
 * Tests a tree sorted by float keys, with NaN keys placed after all numbers, and the choice of
 * memory its nodes come from. Check validates a tree's structure and Keys lists it in iteration
 * order, so a test can look at both after a change. For the pool tests a thread-local role stands
 * behind two callbacks, which tell the tree whether the calling thread should draw on the
 * background pool, the resloader pool or the main heap.
 */
#include "foundation/containers/EFloatTree.h"

#include "tests/foundation/containers/TreeChecker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{

using Node = EFloatTree::FTIteratorPtrType;

// An empty string means the tree is sound. The order comes from EFloatKeyOrder because plain < is
// false for any comparison with NaN and could not place such keys.
std::string Check(const EFloatTree& tree)
{
    return CheckTree(tree, [](float a, float b) { return EFloatKeyOrder::Less(a, b); });
}

std::vector<float> Keys(const EFloatTree& tree)
{
    std::vector<float> keys;
    for (Node* it = tree.Head(); it; it = EFloatTree::Next(it))
        keys.push_back(EFloatTree::GetKey(it));
    return keys;
}

TEST(EFloatTree, IteratesInKeyOrder)
{
    EFloatTree tree;
    for (float key : {2.25f, -1.5f, 0.0f})
        tree.Insert(key, 0, false);
    EXPECT_EQ(Keys(tree), (std::vector<float>{-1.5f, 0.0f, 2.25f}));
    EXPECT_EQ(Check(tree), "");
}

TEST(EFloatTree, NaNKeysGoLastAndNeverHideOtherKeys)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EFloatTree tree;
    std::vector<float> numbers;
    for (int i = 0; i < 40; ++i)
    {
        // 37 and 41 share no factor, so 40 steps give 40 different remainders: whole keys between
        // -20 and 20 in scattered order, without duplicates.
        float key = static_cast<float>((i * 37) % 41) - 20.0f;
        numbers.push_back(key);
        tree.Insert(key, 1, true);
        // True for 10 of the 40 steps, which is the 10 added to the expected size below.
        if (i % 4 == 0)
        {
            ASSERT_NE(tree.Insert(nan, 2, false), nullptr) << "a NaN is never a duplicate";
        }
    }
    EXPECT_EQ(Check(tree), "");
    for (float key : numbers)
        EXPECT_NE(tree.Find(key), nullptr) << key;
    // NaN equals nothing, itself included, so a lookup or removal by key cannot match one.
    EXPECT_EQ(tree.Find(nan), nullptr);
    EXPECT_FALSE(tree.Remove(nan));

    std::vector<float> keys = Keys(tree);
    ASSERT_EQ(keys.size(), numbers.size() + 10);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_FALSE(std::isnan(keys[i])) << i;
    for (std::size_t i = numbers.size(); i < keys.size(); ++i)
        EXPECT_TRUE(std::isnan(keys[i])) << i;

    // A NaN node goes by its iterator.
    tree.Remove(tree.Tail());
    EXPECT_EQ(tree.GetSize(), static_cast<int>(numbers.size()) + 9);
    EXPECT_EQ(Check(tree), "");
}

// Which pool thread the calling thread plays, for the pool tests.
thread_local int t_role = 0;
bool PlaysBackground()
{
    return t_role == 1;
}
bool PlaysResLoader()
{
    return t_role == 2;
}

class EFloatTreePools : public testing::Test
{
protected:
    // The callbacks are shared by all trees, so TearDown resets them to null to keep the roles out
    // of other tests.
    void SetUp() override { EFloatTreeSetPoolThreads(&PlaysBackground, &PlaysResLoader); }
    void TearDown() override { EFloatTreeSetPoolThreads(nullptr, nullptr); }

    // Runs body on a new thread playing role.
    template <typename Body>
    static void OnThread(int role, Body body)
    {
        // Capturing body by reference is sound because join below returns only after the thread
        // has finished with it. The role is set inside the thread, as each thread has its own
        // t_role.
        std::thread thread([role, &body] {
            t_role = role;
            body();
        });
        thread.join();
    }
};

TEST_F(EFloatTreePools, EachWorkerThreadDrawsOnItsOwnPool)
{
    EFloatTree onMain;
    // This thread keeps role 0, so both callbacks return false and neither pool may own the node.
    Node* mainNode = onMain.Insert(1.0f, 0, false);
    EXPECT_FALSE(g_EFloatTreeObjectsBackground.BlockIsInPool(mainNode));
    EXPECT_FALSE(g_EFloatTreeObjectsResloader.BlockIsInPool(mainNode));

    OnThread(1, [] {
        EFloatTree tree;
        int before = g_EFloatTreeObjectsBackground.GetFreeBlocks();
        Node* node = tree.Insert(2.0f, 0, false);
        EXPECT_TRUE(g_EFloatTreeObjectsBackground.BlockIsInPool(node));
        EXPECT_EQ(g_EFloatTreeObjectsBackground.GetFreeBlocks(), before - 1);
        tree.RemoveAll();
        EXPECT_EQ(g_EFloatTreeObjectsBackground.GetFreeBlocks(), before);
    });
    OnThread(2, [] {
        EFloatTree tree;
        Node* node = tree.Insert(3.0f, 0, false);
        EXPECT_TRUE(g_EFloatTreeObjectsResloader.BlockIsInPool(node));
        EXPECT_FALSE(g_EFloatTreeObjectsBackground.BlockIsInPool(node));
    });
    // The second thread's tree was never emptied by hand, so a full pool here shows that its
    // destructor gave the block back.
    EXPECT_EQ(g_EFloatTreeObjectsResloader.GetFreeBlocks(), EFloatTreeNodePool::kBlockCount);
}

TEST_F(EFloatTreePools, AnEmptyPoolFallsBackToTheMainHeap)
{
    OnThread(1, [] {
        EFloatTree tree;
        int free = g_EFloatTreeObjectsBackground.GetFreeBlocks();
        // Takes every free block; the keys 0 to free - 1 differ, so no insert is refused as a
        // duplicate.
        for (int i = 0; i < free; ++i)
            ASSERT_TRUE(g_EFloatTreeObjectsBackground.BlockIsInPool(tree.Insert(static_cast<float>(i), 0, false)));
        // -1 is not among the keys used so far, so this insert needs a new node while the pool has
        // none left.
        Node* spill = tree.Insert(-1.0f, 0, false);
        ASSERT_NE(spill, nullptr);
        EXPECT_FALSE(g_EFloatTreeObjectsBackground.BlockIsInPool(spill));
        EXPECT_EQ(g_EFloatTreeObjectsBackground.GetFreeBlocks(), 0);
        // The main-heap node goes back to the main heap, not into the pool.
        tree.Remove(spill);
        EXPECT_EQ(g_EFloatTreeObjectsBackground.GetFreeBlocks(), 0);
        EXPECT_EQ(Check(tree), "");
        tree.RemoveAll();
        EXPECT_EQ(g_EFloatTreeObjectsBackground.GetFreeBlocks(), free);
    });
}

TEST(TFloatTree, HoldsTypedValues)
{
    int a = 1;
    int b = 2;
    TFloatTree<int*> tree;
    tree.Insert(0.5f, &b, false);
    tree.Insert(-0.5f, &a, false);
    EXPECT_EQ(*tree.GetValue(tree.Head()), 1);
    EXPECT_EQ(*tree.GetValue(tree.Tail()), 2);
    EXPECT_EQ(tree[0.5f], &b);
}

} // namespace
