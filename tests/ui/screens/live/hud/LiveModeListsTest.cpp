// The heads-up display's lists: moodlets in front until sorted by the size
// of their effect, and wishes with a current position that survives the
// removal of other wishes and wraps at the end.
#include "ui/screens/live/hud/MoodletList.h"
#include "ui/screens/live/hud/WishList.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace
{

using UI::MoodletList;
using UI::MoodletNode;
using UI::WishList;
using UI::WishNode;

// Makes a node on the heap. A list that accepts it keeps it, while a refused one stays with the
// caller, who has to free it. The good flag follows the sign, so a value of 0 counts as bad.
MoodletNode* Moodlet(unsigned int id, int value)
{
    static const unsigned short kName[] = {'M', 0};
    return new MoodletNode(id, 100 + id, value, 0, kName, value > 0);
}

// Reads from front to back, so comparing the result checks the order as well as the contents.
std::vector<int> Values(const MoodletList& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.Size(); ++i)
        out.push_back(list.GetNthMoodlet(i)->GetValue());
    return out;
}

TEST(MoodletLists, TheNewestStaysInFrontUntilTheSort)
{
    struct Row
    {
        std::vector<int> added;
        std::vector<int> unsorted;
        std::vector<int> sorted;
    };
    // Sorting puts the larger effect first and, at equal size, the negative one first. Adding -30,
    // 20, 30 gives [-30], then [20, -30], then [30, -30, 20], and the last sort gives [-30, 30,
    // 20]. The INT_MIN row matters because its size, 2147483648, does not fit an int, so a plain
    // negation would overflow.
    const Row rows[] = {
        {{-30, 20, 30}, {30, -30, 20}, {-30, 30, 20}},
        {{30, -30}, {-30, 30}, {-30, 30}},
        {{5, -5, 40, -1}, {-1, 40, -5, 5}, {40, -5, 5, -1}},
        {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
    };
    for (const Row& row : rows)
    {
        MoodletList list;
        unsigned int id = 1;
        for (int value : row.added)
            ASSERT_TRUE(list.Add(Moodlet(id++, value)));
        EXPECT_EQ(Values(list), row.unsorted) << "each addition sorts what was there and goes in front";
        // The flag tells of an addition, not of the actual order: the second row already stands as
        // -30, 30 and still counts as unsorted.
        EXPECT_FALSE(list.IsSorted());
        list.Sort();
        EXPECT_EQ(Values(list), row.sorted);
    }
}

TEST(MoodletLists, IdsAreUniqueAndLookupsStayInRange)
{
    MoodletList list;
    ASSERT_TRUE(list.Add(Moodlet(7, 10)));
    // The same id with another value. The pointer keeps ownership, which is right only as long as
    // Add refuses the node.
    std::unique_ptr<MoodletNode> twin(Moodlet(7, -50));
    EXPECT_FALSE(list.Add(twin.get())) << "the caller keeps a refused node";
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(Values(list), std::vector<int>{10});
    EXPECT_EQ(list.GetNthMoodlet(-1), nullptr);
    EXPECT_EQ(list.GetNthMoodlet(1), nullptr);
    EXPECT_TRUE(list.IsMoodletExist(7));
    EXPECT_FALSE(list.Delete(8));
    EXPECT_TRUE(list.Delete(7));
    EXPECT_EQ(list.Size(), 0);

    // A name is cut to 127 units and always ends.
    const std::vector<unsigned short> name(200, 'a');
    // The constructor is given no length, so the text needs its closing zero to be read as a
    // string.
    std::vector<unsigned short> terminated = name;
    terminated.push_back(0);
    const MoodletNode node(1, 2, 3, 4, terminated.data(), true);
    EXPECT_EQ(node.GetName().size(), 127u);
    EXPECT_TRUE(MoodletNode(1, 2, 3, 4, nullptr, true).GetName().empty());
}

// Wishes are told apart by their tree and node, never by the node object.
struct WishLists : testing::Test
{
    static Wishes::NodeIdentifier Id(unsigned short tree)
    {
        Wishes::NodeIdentifier id;
        id.treeId = tree;
        return id;
    }
    WishNode* Wish(unsigned short tree) { return new WishNode(Id(tree), tree, 10u * tree, BString2()); }
    // 0 stands for no current wish, so the trees used in these tests start at 1.
    unsigned short Current() { return list.GetCurrent() ? list.GetCurrent()->GetIdentifier().treeId : 0; }
    std::vector<unsigned short> Trees()
    {
        std::vector<unsigned short> out;
        for (int i = 0; i < list.Size(); ++i)
            out.push_back(list.GetNthWish(i)->GetIdentifier().treeId);
        return out;
    }
    // Three pending wishes, 1 2 3 in order, the current one set.
    void Three(unsigned short current)
    {
        // Each wish goes in front, so adding 3, 2, 1 leaves 1 2 3. Adding in front also makes the
        // new wish current, which is why the wanted one is set only after the loop.
        for (unsigned short tree : {3, 2, 1})
            ASSERT_TRUE(list.Add2Front(Wish(tree)));
        list.SetCurrentIteratorTo(list.FindWish(Id(current)));
    }

    WishList list;
};

TEST_F(WishLists, NextWrapsAndAddsSetTheCurrentWish)
{
    Three(3);
    list.Next();
    EXPECT_EQ(Current(), 1) << "from the last to the first";
    list.Next();
    EXPECT_EQ(Current(), 2);
    ASSERT_TRUE(list.Add2Back(Wish(4)));
    EXPECT_EQ(list.GetCurrent(), nullptr) << "a wish added at the back leaves none current";
    // Next cannot leave the state without a current wish; it takes a reset or an addition in
    // front.
    list.Next();
    EXPECT_EQ(list.GetCurrent(), nullptr);
    list.ResetCurrentIterator();
    EXPECT_EQ(Current(), 1);
    ASSERT_TRUE(list.Add2Front(Wish(5)));
    EXPECT_EQ(Current(), 5);
    std::unique_ptr<WishNode> twin(Wish(2));
    EXPECT_FALSE(list.Add2Back(twin.get()));
    EXPECT_FALSE(list.Add2Front(twin.get()));
    // Wish 4 went to the back and 5 to the front of 1 2 3, and the refused twin of 2 changed
    // nothing at either end.
    EXPECT_EQ(Trees(), (std::vector<unsigned short>{5, 1, 2, 3, 4}));
    EXPECT_EQ(list.GetNthWish(-1), nullptr);
    EXPECT_EQ(list.GetNthWish(list.Size()), nullptr);
    EXPECT_EQ(list.GetWishFromIndex(4)->GetIdentifier().treeId, 4);
    EXPECT_EQ(list.GetWishFromIndex(5), nullptr);
    list.SetCurrentIteratorTo(list.End());
    EXPECT_EQ(Current(), 5) << "an invalid position given resets to the first";
}

TEST_F(WishLists, RemovingKeepsTheCurrentWishMeaningful)
{
    struct Row
    {
        unsigned short current;
        unsigned short removed;
        unsigned short after;
    };
    const Row rows[] = {
        {2, 2, 3}, // the one after it
        {3, 3, 1}, // the last wraps to the first
        {3, 1, 3}, // another: the same stays current
        {1, 3, 1},
    };
    for (const Row& row : rows)
    {
        list.Clear();
        Three(row.current);
        // The node is fetched before Remove, which only unlinks it, so the test frees it
        // afterwards. The position is looked up again for the call itself.
        WishNode* removed = *list.FindWish(Id(row.removed));
        ASSERT_TRUE(list.Remove(list.FindWish(Id(row.removed))));
        delete removed;
        EXPECT_EQ(Current(), row.after) << "current " << row.current << ", removed " << row.removed;
        EXPECT_EQ(list.Size(), 2);
    }

    // Without a current wish a removal leaves none.
    list.Clear();
    Three(1);
    list.SetCurrentIteratorInvalid();
    // From 1 2 3 this leaves 1 3. The second Delete finds nothing, DeleteAt ignores 5 and -1, and
    // DeleteAt(0) then takes 1 away, leaving 3.
    EXPECT_TRUE(list.Delete(Id(2)));
    EXPECT_FALSE(list.IsCurrentIteratorValid());
    EXPECT_FALSE(list.Delete(Id(2)));
    EXPECT_FALSE(list.Remove(list.End()));
    list.DeleteAt(5);
    list.DeleteAt(-1);
    EXPECT_EQ(list.Size(), 2);
    list.DeleteAt(0);
    EXPECT_EQ(Trees(), std::vector<unsigned short>{3});

    // Marking only stores the status on the node; the wish stays in the list until it is removed.
    EXPECT_TRUE(list.MarkToDelete(Id(3), 4));
    EXPECT_TRUE(list.GetNthWish(0)->IsMarkedToDelete());
    EXPECT_EQ(list.GetNthWish(0)->GetDeleteStatus(), 4u);
    EXPECT_FALSE(list.MarkToDelete(Id(9), 1));
    // The current position was made invalid above, so without this reset there would be no node to
    // take over. As with Remove, RemoveCurrent leaves freeing the node to the caller.
    list.ResetCurrentIterator();
    std::unique_ptr<WishNode> last(list.GetCurrent());
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_FALSE(list.RemoveCurrent());
}

} // namespace
