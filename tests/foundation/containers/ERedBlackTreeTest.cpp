/*
 * Tests an ordered tree of pointer-sized keys and values, whose nodes also form a list in key
 * order, and the typed wrapper over it. Most tests edit a tree, read its contents with Keys, which
 * walks that list, and run Check, which answers an empty string when the structure is sound. Some
 * keep the node pointers that Insert returns across later edits, to show that removing one node
 * leaves the others usable.
 */
#include "foundation/containers/ERedBlackTree.h"

#include "tests/foundation/containers/TreeChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace
{

using Key = std::uintptr_t;
using Node = ERedBlackTree::RBIteratorPtrType;

std::string Check(const ERedBlackTree& tree)
{
    // Keys are compared as unsigned integers, the same order the tree has to keep.
    return CheckTree(tree, [](Key a, Key b) { return a < b; });
}

std::vector<Key> Keys(const ERedBlackTree& tree)
{
    std::vector<Key> keys;
    for (Node* it = tree.Head(); it; it = ERedBlackTree::Next(it))
        keys.push_back(ERedBlackTree::GetKey(it));
    return keys;
}

struct OrderCase
{
    const char* name;
    std::vector<Key> inserted;
    std::vector<Key> expected;
    friend void PrintTo(const OrderCase& row, std::ostream* os) { *os << row.name; }
};

class ERedBlackTreeOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(ERedBlackTreeOrder, ListsKeysInUnsignedOrder)
{
    ERedBlackTree tree;
    for (Key key : GetParam().inserted)
        ASSERT_NE(tree.Insert(key, key + 1, true), nullptr);
    EXPECT_EQ(Keys(tree), GetParam().expected);
    EXPECT_EQ(Check(tree), "");
}

// In HighBitSortsLast, 0x80000000 and 0xFFFFFFFF would be negative if a 32-bit host read them as
// signed, and would then sort before 1. Ascending and Descending would each build a single long
// chain without rebalancing, which the black-height rule in Check would reject.
INSTANTIATE_TEST_SUITE_P(Cases, ERedBlackTreeOrder,
                         testing::Values(OrderCase{"ThreeKeys", {5, 1, 9}, {1, 5, 9}},
                                         OrderCase{"HighBitSortsLast",
                                                   {0x80000000u, 1, 0xFFFFFFFFu, 0x7FFFFFFF},
                                                   {1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu}},
                                         OrderCase{"Ascending", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
                                         OrderCase{"Descending", {7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7}},
                                         OrderCase{"Duplicates", {2, 1, 2, 2, 1}, {1, 1, 2, 2, 2}}),
                         [](const testing::TestParamInfo<OrderCase>& row) { return row.param.name; });

TEST(ERedBlackTree, DuplicatesAreRefusedUnlessAllowedAndFollowTheFirst)
{
    ERedBlackTree tree;
    tree.Insert(5, 50, false);
    tree.Insert(1, 10, false);
    tree.Insert(9, 90, false);
    // A refused insert must leave the stored value alone too: 50 is found below, not 51.
    EXPECT_EQ(tree.Insert(5, 51, false), nullptr);
    Key value = 0;
    ASSERT_NE(tree.Find(5, &value), nullptr);
    EXPECT_EQ(value, 50u);

    Node* second = tree.Insert(5, 52, true);
    ASSERT_NE(second, nullptr);
    // An allowed duplicate goes after its equals, so the order is now 1, 5 (value 50), 5 (value
    // 52), 9. Stepping back from the new node therefore reaches the older 5.
    Node* first = ERedBlackTree::Last(second);
    EXPECT_EQ(ERedBlackTree::GetKey(first), 5u);
    EXPECT_EQ(ERedBlackTree::GetValue(first), 50u);
    EXPECT_EQ(ERedBlackTree::GetKey(ERedBlackTree::Next(second)), 9u);
    EXPECT_EQ(Check(tree), "");
}

TEST(ERedBlackTree, IndexingAMissingKeyInsertsZero)
{
    ERedBlackTree tree;
    EXPECT_EQ(tree[7], 0u);
    EXPECT_EQ(tree.GetSize(), 1);
    tree[7] = 70;
    // Key 3 is missing, so the compound assignment starts from the freshly inserted zero.
    tree[3] += 30;
    EXPECT_EQ(tree.GetSize(), 2);
    Key value = 0;
    tree.Find(7, &value);
    EXPECT_EQ(value, 70u);
    EXPECT_EQ(Keys(tree), (std::vector<Key>{3, 7}));
}

TEST(ERedBlackTree, SetValueReplacesOrInserts)
{
    ERedBlackTree tree;
    tree.SetValue(4, 40);
    tree.SetValue(4, 41);
    EXPECT_EQ(tree.GetSize(), 1);
    EXPECT_EQ(ERedBlackTree::GetValue(tree.Find(4)), 41u);
    EXPECT_EQ(tree.Find(5), nullptr);
    EXPECT_FALSE(tree.Remove(5));
}

TEST(ERedBlackTree, RemovingTheRootKeepsTheOtherIterators)
{
    ERedBlackTree tree;
    Node* one = tree.Insert(1, 10, false);
    Node* two = tree.Insert(2, 20, false);
    Node* three = tree.Insert(3, 30, false);
    // Ascending inserts force a rotation that lifts 2 above 1 and 3, so the removal below hits a
    // node with two children. Copying a neighbour's key into that node and freeing the neighbour
    // would leave one of the kept pointers dangling.
    ASSERT_EQ(two->mpParent, nullptr) << "2 should be the root after balancing";
    EXPECT_TRUE(tree.Remove(2));
    EXPECT_EQ(Keys(tree), (std::vector<Key>{1, 3}));
    EXPECT_EQ(ERedBlackTree::GetValue(one), 10u);
    EXPECT_EQ(ERedBlackTree::GetValue(three), 30u);
    EXPECT_EQ(ERedBlackTree::Next(one), three);
    EXPECT_EQ(Check(tree), "");
}

TEST(ERedBlackTree, RandomChurnKeepsEveryRuleAndEveryOtherIterator)
{
    std::mt19937 random(1234);
    ERedBlackTree tree;
    // Mirrors the tree by node address. The iteration order follows those addresses, so the
    // victims picked can differ between runs although the seed is fixed.
    std::map<Node*, std::pair<Key, Key>> live;
    for (int round = 0; round < 3000; ++round)
    {
        // Three rounds in five insert, so the tree gains about one node every five rounds and ends
        // near 600.
        bool insert = live.empty() || random() % 5 < 3;
        if (insert)
        {
            // Only 200 different keys exist, so duplicates become common as the tree grows.
            Key key = random() % 200;
            Key value = random();
            Node* node = tree.Insert(key, value, true);
            ASSERT_NE(node, nullptr);
            live[node] = {key, value};
        }
        else
        {
            auto victim = std::next(live.begin(), static_cast<long>(random() % live.size()));
            // Removes by node, not by key: with duplicates, a removal by key could take another
            // node and leave the map out of step.
            tree.Remove(victim->first);
            live.erase(victim);
        }
        // The check visits the whole tree and every live node, so it runs at rounds 0, 97, 194 and
        // so on up to 2910, 31 times in all.
        if (round % 97 == 0)
        {
            ASSERT_EQ(Check(tree), "") << "round " << round;
            for (const auto& [node, content] : live)
            {
                ASSERT_EQ(ERedBlackTree::GetKey(node), content.first);
                ASSERT_EQ(ERedBlackTree::GetValue(node), content.second);
            }
        }
    }
    EXPECT_EQ(tree.GetSize(), static_cast<int>(live.size()));
    EXPECT_EQ(Check(tree), "");
    tree.RemoveAll();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(Check(tree), "");
}

TEST(ERedBlackTree, RemoveByKeyTakesTheNodeFindAnswers)
{
    ERedBlackTree tree;
    // This order builds a full tree of three levels with 4 at the top. The removals then take the
    // root, the head of the list and its tail.
    for (Key key : {4, 2, 6, 1, 3, 5, 7})
        tree.Insert(key, key * 10, false);
    for (Key key : {4, 1, 7})
    {
        EXPECT_TRUE(tree.Remove(key));
        EXPECT_EQ(tree.Find(key), nullptr);
    }
    EXPECT_EQ(Keys(tree), (std::vector<Key>{2, 3, 5, 6}));
    EXPECT_EQ(Check(tree), "");
}

TEST(ERedBlackTree, AssignmentCopiesEveryNodeIncludingDuplicates)
{
    ERedBlackTree source;
    for (Key key : {3, 1, 3, 2})
        source.Insert(key, key, true);
    ERedBlackTree copy;
    // This key must be gone after the assignment, which replaces the contents and does not merge
    // them.
    copy.Insert(99, 99, false);
    copy = source;
    EXPECT_EQ(Keys(copy), (std::vector<Key>{1, 2, 3, 3}));
    const ERedBlackTree& same = copy; // as aliasing code would reach it
    // Clearing the destination before reading the source would lose everything, as both are the
    // same tree.
    copy = same;
    EXPECT_EQ(Keys(copy), (std::vector<Key>{1, 2, 3, 3}));

    ERedBlackTree merged;
    merged.Insert(3, 0, false);
    // With duplicates refused, both 3s of the source are turned away by the 3 already present, and
    // only 1 and 2 are added.
    merged.SetValues(source, false);
    EXPECT_EQ(Keys(merged), (std::vector<Key>{1, 2, 3}));
    EXPECT_EQ(Check(merged), "");
}

TEST(ERedBlackTree, FindParentDescendsToALeafPosition)
{
    ERedBlackTree tree;
    EXPECT_EQ(tree.FindParent(1), nullptr);
    EXPECT_EQ(tree.FindKeyOrParent(1), nullptr);
    Node* five = tree.Insert(5, 0, false);
    Node* three = tree.Insert(3, 0, false);
    EXPECT_EQ(tree.FindKeyOrParent(5), five);
    // Looking for 4 goes left at 5 and right at 3, where the path ends, so 3 is the node a new 4
    // would hang from.
    EXPECT_EQ(tree.FindKeyOrParent(4), three);
    // FindParent does not stop at an equal key but continues to its right, where a duplicate
    // belongs. Nothing lies to the right of 5, so 5 itself is the answer; going left would have
    // ended at 3.
    EXPECT_EQ(tree.FindParent(5), five);
    EXPECT_EQ(tree.FindParent(3), three);
}

struct Object
{
    int id;
};

TEST(TRedBlackTree, KeysWholeHostAddresses)
{
    std::vector<Object> objects(64);
    TRedBlackTree<Object*, int> index;
    // Elements of a vector lie at rising addresses, so inserting from 63 down to 0 must still list
    // them as 0 to 63. The condition tests i before lowering it, which keeps the unsigned index
    // from wrapping inside the body.
    for (std::size_t i = objects.size(); i-- > 0;)
        index.Insert(&objects[i], static_cast<int>(i), false);
    int expected = 0;
    for (auto* it = index.Head(); it; it = index.Next(it))
    {
        EXPECT_EQ(index.GetKey(it), &objects[static_cast<std::size_t>(expected)]);
        EXPECT_EQ(index.GetValue(it), expected);
        ++expected;
    }
    int value = -1;
    ASSERT_NE(index.Find(&objects[40], &value), nullptr);
    EXPECT_EQ(value, 40);
    index[&objects[40]] = -40;
    index.Find(&objects[40], &value);
    EXPECT_EQ(value, -40);
}

// Trees of one type share their sentinel. Each thread here changes its own
// tree only, as the trees' users do; the trees must stay sound.
TEST(ERedBlackTree, DifferentTreesMayChangeOnDifferentThreadsAtOnce)
{
    constexpr int kThreads = 8;
    std::vector<std::string> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The number t is captured by value because the loop goes on changing it. Each thread
        // writes only its own slot of results, which is sized beforehand and never resized, so no
        // lock is needed.
        threads.emplace_back([t, &results] {
            std::mt19937 random(static_cast<unsigned>(t));
            ERedBlackTree tree;
            std::multimap<Key, Key> model;
            for (int round = 0; round < 20000; ++round)
            {
                Key key = random() % 500;
                if (random() % 2)
                {
                    tree.Insert(key, key, true);
                    model.emplace(key, key);
                }
                else if (tree.Remove(key))
                {
                    // Erasing through an iterator drops one entry, as the tree does; erasing by
                    // key would drop all duplicates at once.
                    model.erase(model.find(key));
                }
            }
            std::string error = Check(tree);
            if (error.empty() && tree.GetSize() != static_cast<int>(model.size()))
                error = "sizes differ";
            std::vector<Key> expected;
            for (const auto& entry : model)
                expected.push_back(entry.first);
            if (error.empty() && Keys(tree) != expected)
                error = "contents differ";
            results[static_cast<std::size_t>(t)] = error;
        });
    }
    // Every thread is joined before any slot is read, so the reads below cannot race with the
    // writes.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(results[static_cast<std::size_t>(t)], "") << "thread " << t;
    // Even for an empty tree the checker looks at the sentinel first, so this shows that no thread
    // left it changed.
    ERedBlackTree empty;
    EXPECT_EQ(Check(empty), "");
}

} // namespace
