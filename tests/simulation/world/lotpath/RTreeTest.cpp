/*
 * Builds small trees through Insert and checks them from outside, both by what Search reports and
 * by the nodes reachable from GetRoot. Inserted ids come back through a callback whose untyped
 * context pointer is a result vector in most tests and a call counter in one. Structural checks
 * walk the nodes recursively, while result checks compare against hand-placed boxes or a linear
 * scan. Each test makes its own tree, so no state passes between them.
 */
#include "simulation/world/lotpath/RTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace
{

// The tree holds indices into a table of boxes, as the town holds pointers.
using Tree = RTree<int, float, 3, float, 8, 4>;

struct Box
{
    float min[3];
    float max[3];
};

// The context must point to a std::vector<int>, since the cast is unchecked. Returning true keeps
// the search going, and hits are appended, so each query needs a fresh vector.
bool Collect(int id, void* list)
{
    static_cast<std::vector<int>*>(list)->push_back(id);
    return true;
}

// The last argument is half the side: Cube(80, 0, 0, 1) spans 79 to 81 in x.
Box Cube(float x, float y, float z, float half)
{
    return {{x - half, y - half, z - half}, {x + half, y + half, z + half}};
}

// Every node but the root holds MINNODES to MAXNODES branches, every leaf is
// at level 0 and every child one level below its parent; the number of data
// entries reached.
int CheckNode(const Tree::Node* node, bool isRoot)
{
    if (!isRoot)
    {
        EXPECT_GE(node->m_count, Tree::MINNODES);
        EXPECT_LE(node->m_count, Tree::MAXNODES);
    }
    // A leaf's branches hold data rather than children, so the recursion must stop before m_child
    // is read.
    if (node->IsLeaf())
        return node->m_count;
    int entries = 0;
    for (int i = 0; i < node->m_count; ++i)
    {
        EXPECT_EQ(node->m_branch[i].m_child->m_level, node->m_level - 1);
        entries += CheckNode(node->m_branch[i].m_child, false);
    }
    return entries;
}

TEST(RTree, EmptyTreeFindsNothingAndNeverCalls)
{
    Tree tree;
    const Box everywhere{{-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}};
    std::vector<int> found;
    EXPECT_EQ(tree.Search(everywhere.min, everywhere.max, Collect, &found), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(tree.GetRoot()->m_level, 0);
}

TEST(RTree, MeasuresBoxesByTheirBoundingSphere)
{
    Tree tree;
    EXPECT_FLOAT_EQ(tree.GetUnitSphereVolume(), 4.18879f);
    // A cube of side 2 has the sphere of radius sqrt(3) around it; the
    // square root is the fast estimate, within a per cent once cubed.
    const Tree::Rect cube{{0, 0, 0}, {2, 2, 2}};
    // The half extents are 1, 1, 1, so the radius cubed is 3 * sqrt(3), about 5.196, and the
    // volume about 21.77. The tolerance is then about 0.22.
    const float exact = 4.18879f * 3.0f * 1.7320508f;
    EXPECT_NEAR(tree.CalcRectVolume(&cube), exact, exact * 0.01f);
}

TEST(RTree, NinthInsertionSplitsTheRootIntoTwoLegalHalves)
{
    Tree tree;
    for (int i = 0; i < 8; ++i)
    {
        const Box box = Cube(static_cast<float>(i * 10), 0, 0, 1);
        tree.Insert(box.min, box.max, i);
    }
    EXPECT_EQ(tree.GetRoot()->m_level, 0);
    EXPECT_EQ(tree.GetRoot()->m_count, 8);

    const Box ninth = Cube(80, 0, 0, 1);
    tree.Insert(ninth.min, ninth.max, 8);
    const Tree::Node* root = tree.GetRoot();
    ASSERT_EQ(root->m_level, 1);
    ASSERT_EQ(root->m_count, 2);
    const int a = root->m_branch[0].m_child->m_count;
    const int b = root->m_branch[1].m_child->m_count;
    EXPECT_EQ(a + b, 9);
    // With at least four entries per node, nine can only divide as 4 and 5. Which half gets the
    // fifth is left open.
    EXPECT_TRUE((a == 4 && b == 5) || (a == 5 && b == 4)) << a << " and " << b;
    // The split keeps the two ends of the row apart.
    std::vector<int> left;
    // This query spans -0.5 to 0.5 in x and meets only cube 0; the next cube starts at 9.
    const Box nearZero = Cube(0, 0, 0, 0.5f);
    tree.Search(nearZero.min, nearZero.max, Collect, &left);
    EXPECT_EQ(left, std::vector<int>{0});
}

TEST(RTree, ThousandSeededInsertionsKeepTheShapeAndMatchABruteForceScan)
{
    // The fixed seed makes a failure repeatable. Boxes and queries draw from the same generator,
    // so changing the number of boxes also changes the queries.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> place(-500.0f, 500.0f);
    std::uniform_real_distribution<float> size(0.0f, 20.0f);
    std::vector<Box> boxes;
    Tree tree;
    for (int i = 0; i < 1000; ++i)
    {
        Box box;
        for (int axis = 0; axis < 3; ++axis)
        {
            box.min[axis] = place(random);
            // Adding a size that is never negative keeps min <= max on every axis.
            box.max[axis] = box.min[axis] + size(random);
        }
        boxes.push_back(box);
        tree.Insert(box.min, box.max, i);
    }
    EXPECT_EQ(CheckNode(tree.GetRoot(), true), 1000);
    EXPECT_GE(tree.GetRoot()->m_count, 2);

    std::uniform_real_distribution<float> reach(0.0f, 200.0f);
    for (int q = 0; q < 200; ++q)
    {
        Box query;
        for (int axis = 0; axis < 3; ++axis)
        {
            query.min[axis] = place(random);
            query.max[axis] = query.min[axis] + reach(random);
        }
        std::vector<int> expected;
        for (int i = 0; i < 1000; ++i)
        {
            bool meets = true;
            // The strict comparisons make touching count as meeting: for 0..5 against 5..9,
            // neither 0 > 9 nor 5 > 5 holds.
            for (int axis = 0; axis < 3; ++axis)
                meets = meets && !(boxes[i].min[axis] > query.max[axis] || query.min[axis] > boxes[i].max[axis]);
            if (meets)
                expected.push_back(i);
        }
        std::vector<int> found;
        EXPECT_EQ(tree.Search(query.min, query.max, Collect, &found), static_cast<int>(expected.size()));
        // Search reports hits in an order set by the node layout, while the scan lists ids in
        // ascending order. Comparing whole vectors also catches an id reported twice.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "query " << q;
    }
}

TEST(RTree, BoxesThatOnlyTouchAreFound)
{
    Tree tree;
    const Box box = Cube(0, 0, 0, 1);
    tree.Insert(box.min, box.max, 7);
    const struct
    {
        const char* name;
        Box query;
        int found;
    } kCases[] = {
        {"face +x", {{1, -1, -1}, {3, 1, 1}}, 1},
        {"face -z", {{-1, -1, -3}, {1, 1, -1}}, 1},
        {"corner", {{1, 1, 1}, {2, 2, 2}}, 1},
        {"a hair apart", {{1.001f, -1, -1}, {3, 1, 1}}, 0},
    };
    for (const auto& c : kCases)
    {
        std::vector<int> found;
        EXPECT_EQ(tree.Search(c.query.min, c.query.max, Collect, &found), c.found) << c.name;
    }
}

TEST(RTree, CallbackThatStopsAtTheThirdHitEndsTheSearch)
{
    Tree tree;
    for (int i = 0; i < 40; ++i)
    {
        const Box box = Cube(static_cast<float>(i % 7), static_cast<float>(i / 7), 0, 0.5f);
        tree.Insert(box.min, box.max, i);
    }
    int calls = 0;
    // The counter rises before the comparison, so calls 1 and 2 return true and call 3 returns
    // false. The expected result of 3 shows that the stopping hit is counted too.
    const auto stopAtThird = [](int, void* context) { return ++*static_cast<int*>(context) < 3; };
    const Box everywhere{{-100, -100, -100}, {100, 100, 100}};
    EXPECT_EQ(tree.Search(everywhere.min, everywhere.max, stopAtThird, &calls), 3);
    EXPECT_EQ(calls, 3);
}

TEST(RTree, ResetEmptiesTheTree)
{
    Tree tree;
    for (int i = 0; i < 30; ++i)
    {
        const Box box = Cube(static_cast<float>(i), 0, 0, 0.5f);
        tree.Insert(box.min, box.max, i);
    }
    tree.Reset();
    const Box everywhere{{-100, -100, -100}, {100, 100, 100}};
    // Without a callback, the returned count alone shows that nothing is left. Thirty entries do
    // not fit in one node, so level 0 below means the taller tree is gone.
    EXPECT_EQ(tree.Search(everywhere.min, everywhere.max, nullptr, nullptr), 0);
    EXPECT_EQ(tree.GetRoot()->m_level, 0);
}

TEST(RTree, BoxesWithoutAnOrderStillLandInTheTree)
{
    // A NaN coordinate compares with nothing; every box must still be kept.
    Tree tree;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 50; ++i)
    {
        Box box = Cube(static_cast<float>(i), 0, 0, 0.5f);
        if (i % 3 == 0)
            box.min[0] = nan;
        tree.Insert(box.min, box.max, i);
    }
    // Counting by walking the nodes avoids overlap tests, whose outcome with NaN would not show
    // whether a box is stored.
    EXPECT_EQ(CheckNode(tree.GetRoot(), true), 50);
}

} // namespace
