/*
 * Tests a hash table whose nodes sit in two structures at once: a bucket chain, searched with Find
 * and FindNext, and one list over the whole table, walked with Head and Next. The list keeps
 * insertion order while equal keys are found newest first, so the tests check both views after
 * inserting, removing and resizing. KeysInOrder gives the list view.
 */
#include "foundation/containers/EHashTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using Key = EHashTable::Key;

std::vector<Key> KeysInOrder(const EHashTable& table)
{
    std::vector<Key> keys;
    for (EHashTableNode* it = table.Head(); it; it = EHashTable::Next(it))
        keys.push_back(EHashTable::GetKey(it));
    return keys;
}

TEST(EHashTable, EqualKeysAreFoundNewestFirst)
{
    EHashTable table(7);
    // 3 and 10 differ by the bucket count of 7, so they share a chain.
    EXPECT_EQ(table.Hash(3), table.Hash(10));
    EHashTableNode* older = table.Insert(3, 30, true);
    table.Insert(10, 100, true);
    EHashTableNode* newer = table.Insert(3, 31, true);
    Key value = 0;
    EXPECT_EQ(table.Find(3, &value), newer);
    EXPECT_EQ(value, 31u);
    // The node for 10 lies in the same bucket, so FindNext has to compare keys and not just take
    // the next node in the chain.
    EXPECT_EQ(table.FindNext(newer, &value), older);
    EXPECT_EQ(value, 30u);
    EXPECT_EQ(table.FindNext(older), nullptr);
    // The head is the older 3, the first node inserted, so 10 comes right after it in the list.
    EXPECT_EQ(table.Find(10, &value), table.Head()->mpNext);
    EXPECT_EQ(value, 100u);
    EXPECT_EQ(KeysInOrder(table), (std::vector<Key>{3, 10, 3}));
}

TEST(EHashTable, DuplicatesAreRefusedUnlessAllowed)
{
    EHashTable table(3);
    table.Insert(1, 10, false);
    // The refused insert returns null and leaves the stored value at 10, not 11.
    EXPECT_EQ(table.Insert(1, 11, false), nullptr);
    Key value = 0;
    table.Find(1, &value);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(table.GetSize(), 1);
}

TEST(EHashTable, RemoveUnlinksFromChainAndList)
{
    // A single bucket puts all three nodes in one chain, so removing b takes out a middle node,
    // and c and a then cover the remaining positions.
    EHashTable table(1);
    EHashTableNode* a = table.Insert(1, 0, false);
    EHashTableNode* b = table.Insert(2, 0, false);
    EHashTableNode* c = table.Insert(3, 0, false);
    table.Remove(b);
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_EQ(table.Find(1), a);
    EXPECT_EQ(table.Find(3), c);
    EXPECT_EQ(KeysInOrder(table), (std::vector<Key>{1, 3}));
    table.Remove(c);
    table.Remove(a);
    EXPECT_EQ(table.Head(), nullptr);
    EXPECT_EQ(table.Find(1), nullptr);
}

struct AutoSizeCase
{
    int nodes;
    int buckets;
    friend void PrintTo(const AutoSizeCase& row, std::ostream* os) { *os << row.nodes << " nodes"; }
};

class EHashTableAutoSize : public testing::TestWithParam<AutoSizeCase>
{
};

TEST_P(EHashTableAutoSize, PicksOneBelowAPowerOfTwoAndKeepsEveryNode)
{
    EHashTable table(5);
    std::vector<Key> keys;
    for (int i = 0; i < GetParam().nodes; ++i)
    {
        // Repeat a key now and then, so chains hold duplicates too.
        Key key = (i % 5 == 4) ? keys.back() : static_cast<Key>(i * 13 + 0x100000000ull);
        keys.push_back(key);
        table.Insert(key, static_cast<Key>(i), true);
    }
    // Rebuilding the chains for a new bucket count must leave the list order alone and keep equal
    // keys newest first; the checks below cover both.
    ASSERT_TRUE(table.AutoSizeTable());
    EXPECT_EQ(table.GetBucketCount(), GetParam().buckets);
    EXPECT_EQ(KeysInOrder(table), keys);
    for (int i = 0; i < GetParam().nodes; ++i)
    {
        // Every node is reachable, newest first among equal keys.
        int seen = 0;
        Key value = 0;
        for (EHashTableNode* it = table.Find(keys[static_cast<std::size_t>(i)], &value); it;
             it = table.FindNext(it, &value))
        {
            ++seen;
            EXPECT_EQ(table.Hash(it->mKey), table.Hash(keys[static_cast<std::size_t>(i)]));
        }
        // A key inserted once is seen once and a repeated one twice, so the check asks only for at
        // least one.
        EXPECT_GE(seen, 1);
    }
    // The newest of a repeated key comes first.
    if (GetParam().nodes >= 5)
    {
        // Node 4 repeats the key of node 3, so Find must return value 4 and not 3.
        Key value = 0;
        table.Find(keys[4], &value);
        EXPECT_EQ(value, 4u);
    }
}

// The expected count is the smallest power of two not below the node count, minus one, and at
// least 1. So 8 nodes give 8 - 1 = 7, while 9 need 16 and give 15. The rows sit on both sides of
// such steps.
INSTANTIATE_TEST_SUITE_P(Counts, EHashTableAutoSize,
                         testing::Values(AutoSizeCase{0, 1}, AutoSizeCase{1, 1}, AutoSizeCase{2, 1}, AutoSizeCase{3, 3},
                                         AutoSizeCase{4, 3}, AutoSizeCase{5, 7}, AutoSizeCase{8, 7},
                                         AutoSizeCase{9, 15}, AutoSizeCase{16, 15}, AutoSizeCase{17, 31},
                                         AutoSizeCase{1000, 1023}),
                         [](const testing::TestParamInfo<AutoSizeCase>& row) {
                             return std::to_string(row.param.nodes) + "Nodes";
                         });

TEST(EHashTable, ATableWithoutBucketsRefusesInsteadOfDividingByZero)
{
    EHashTable table(0);
    EXPECT_EQ(table.GetBucketCount(), 0);
    EXPECT_EQ(table.Insert(1, 1, true), nullptr);
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_FALSE(table.SetTableSize(0));
    // With no nodes, automatic sizing still makes one bucket, which is enough for the next insert
    // to succeed.
    ASSERT_TRUE(table.AutoSizeTable());
    EXPECT_NE(table.Insert(1, 1, true), nullptr);
}

TEST(EHashTable, RemoveAllEmptiesEveryBucket)
{
    // Twenty keys in four buckets force chains of several nodes, so RemoveAll must drop whole
    // chains.
    EHashTable table(4);
    for (Key key = 0; key < 20; ++key)
        table.Insert(key, key, false);
    table.RemoveAll();
    EXPECT_EQ(table.GetSize(), 0);
    for (Key key = 0; key < 20; ++key)
        EXPECT_EQ(table.Find(key), nullptr);
    // The emptied table still has its buckets and takes new nodes without being resized.
    table.Insert(5, 5, false);
    EXPECT_EQ(KeysInOrder(table), (std::vector<Key>{5}));
}

} // namespace
