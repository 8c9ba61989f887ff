// Behaviour tree records: their counts, their length and their nodes.
#include "tests/simulation/base/tree/TreeFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace treetest;

TEST(ObjectDataBehaviorTree, CountsFollowTheStructureVersion)
{
    struct Case
    {
        short version;
        std::uint8_t params, locals;
        int expectParams, expectLocals;
    };
    // The structure version is a signed short, so these formats sit at the bottom of its range.
    // Version -32768 ignores both stored counts (7 and 2 read back as 4 and 0), -32767 honours the
    // locals alone, and -32766 and 3 take both as stored.
    const Case cases[] = {{-32768, 7, 2, 4, 0}, {-32767, 7, 2, 4, 2}, {-32766, 7, 2, 7, 2}, {3, 200, 9, 200, 9}};
    for (const Case& c : cases)
    {
        TreeSpec spec{{Node(kTrue, T, F)}, c.params, c.locals, 0, c.version, 0x105};
        std::vector<std::uint8_t> data = BuildTree(spec);
        ObjectDataBehaviorTree tree;
        ASSERT_TRUE(tree.SetTreeData(data.data(), static_cast<int>(data.size()), false));
        EXPECT_EQ(tree.GetNumParams(), c.expectParams) << c.version;
        EXPECT_EQ(tree.GetNumLocals(), c.expectLocals) << c.version;
        // 0x105 goes in and 5 comes out, so just the low byte counts as the tree version.
        EXPECT_EQ(tree.GetTreeVersion(), 5);
    }
}

TEST(ObjectDataBehaviorTree, RefusesRecordsShorterThanTheirNodes)
{
    std::vector<std::uint8_t> data = BuildTree({{Node(kTrue, T, F), Node(kTrue, T, F)}});
    ObjectDataBehaviorTree tree;
    EXPECT_FALSE(tree.SetTreeData(data.data(), static_cast<int>(data.size()) - 1, false));
    EXPECT_FALSE(tree.SetTreeData(data.data(), 11, false));
    // The node count is a big-endian signed 16-bit value at offset 2. 0xFFFF reads as -1, which
    // would pass a check that merely compares the needed size with the given one.
    WriteU16BE(data.data() + 2, 0xFFFF);
    EXPECT_FALSE(tree.SetTreeData(data.data(), static_cast<int>(data.size()), false)) << "negative node count";
    EXPECT_FALSE(tree.HasTreeData());
}

TEST(ObjectDataBehaviorTree, NodesOutOfRangeAreNull)
{
    ObjectDataBehaviorTree tree;
    EXPECT_EQ(tree.GetNode(0), nullptr) << "no tree data";
    std::vector<std::uint8_t> data = BuildTree({{Node(kTrue, T, F), Node(4200, T, F)}});
    ASSERT_TRUE(tree.SetTreeData(data.data(), static_cast<int>(data.size()), false));
    ASSERT_NE(tree.GetNode(1), nullptr);
    EXPECT_EQ(tree.GetNode(1)->GetTreeID(), 4200);
    EXPECT_EQ(tree.GetNode(2), nullptr);
    // Taken as a signed index this is -1 and would slip under a lone upper bound check.
    EXPECT_EQ(tree.GetNode(0xFFFFFFFFu), nullptr);
}

} // namespace
