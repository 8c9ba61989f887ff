// An R-tree of boxes with the quadratic split, boxes measured by the volume
// of their bounding sphere. The town keeps its waypoints in one so that the
// nearest and random waypoint queries look only at waypoints whose boxes meet
// the query box. Only insertion, search with a callback and removal of
// everything are needed.
#pragma once

#include "foundation/math/EMath.h"

// Data boxes sit in level 0 nodes. A node that overflows splits in two, and a split that reaches
// the root puts a new root above both halves, so the leaves all stay at the same depth.
// ELEMTYPEREAL must be a floating type: it defaults to ELEMTYPE, so a tree with integer
// coordinates has to name one, or the factor 0.5 in the volume would turn to zero and every volume
// with it.
template <class DATATYPE, class ELEMTYPE, int NUMDIMS, class ELEMTYPEREAL = ELEMTYPE, int TMAXNODES = 8,
          int TMINNODES = TMAXNODES / 2>
class RTree
{
    static_assert(NUMDIMS >= 1 && NUMDIMS <= 20, "the unit-sphere table holds 0 to 20 dimensions");
    // This also means a node holds at least two branches, so a new root has room for both halves
    // of the old one. With the default of 8 branches the minimum is 4, and the 9 branches of a
    // split end up as 5 and 4.
    static_assert(TMINNODES >= 1 && TMINNODES <= TMAXNODES / 2, "a split must be able to fill both halves");

public:
    static constexpr int MAXNODES = TMAXNODES;
    static constexpr int MINNODES = TMINNODES;

    // Both ends belong to the box, so a point is a box whose m_min equals its m_max. Its volume is
    // zero, yet it is stored and found like any other.
    struct Rect
    {
        ELEMTYPE m_min[NUMDIMS];
        ELEMTYPE m_max[NUMDIMS];
    };

    struct Node;

    // A child in an internal node, a data value in a leaf.
    struct Branch
    {
        // The box of the value itself in a leaf; in an internal node the box around everything
        // below m_child, which insertion refreshes on its way back up.
        Rect m_rect;
        // Null in a leaf. An internal node owns its children, and RemoveAllRec deletes them with
        // it.
        Node* m_child = nullptr;
        DATATYPE m_data{};
    };

    struct Node
    {
        // A fresh node at level -1 answers false both here and in IsLeaf, so its level has to be
        // set before it joins the tree.
        bool IsInternalNode() const { return m_level > 0; }
        bool IsLeaf() const { return m_level == 0; }

        // Only the first m_count branches are in use. The others may still hold old contents after
        // a split, since InitNode does not clear them.
        int m_count = 0;
        // 0 for a leaf, the height above the leaves otherwise; -1 while fresh.
        int m_level = -1;
        Branch m_branch[MAXNODES];
    };

    // The scratch of one split: the node's branches and the one that did
    // not fit.
    struct PartitionVars
    {
        // The group a branch went to, 0 or 1, or -1 while it has none.
        int m_partition[MAXNODES + 1];
        int m_total;
        int m_minFill;
        bool m_taken[MAXNODES + 1];
        int m_count[2];
        // The box around each group so far, meaningful once the group has its first branch. m_area
        // keeps its volume, so a group's growth takes one subtraction.
        Rect m_cover[2];
        ELEMTYPEREAL m_area[2];
        Branch m_branchBuf[MAXNODES + 1];
        int m_branchCount;
        Rect m_coverSplit;
        ELEMTYPEREAL m_coverSplitArea;
    };

    // AllocNode leaves the level at -1, so the root is made a leaf here. An empty tree is a leaf
    // without branches, in which Search finds nothing.
    RTree() : m_root(AllocNode()), m_unitSphereVolume(UnitSphereVolume(NUMDIMS)) { m_root->m_level = 0; }
    virtual ~RTree() { RemoveAllRec(m_root); }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    // On each axis a_min must not exceed a_max. Inserting the same value twice gives two branches,
    // and Search then reports it twice.
    void Insert(const ELEMTYPE a_min[NUMDIMS], const ELEMTYPE a_max[NUMDIMS], const DATATYPE& a_dataId)
    {
        Rect rect;
        for (int axis = 0; axis < NUMDIMS; ++axis)
        {
            rect.m_min[axis] = a_min[axis];
            rect.m_max[axis] = a_max[axis];
        }
        InsertRect(rect, a_dataId, &m_root, 0);
    }

    // Calls the callback for every data box that meets the query box (boxes
    // that only touch meet), in the tree's order, until it answers false.
    // The number of boxes found, the one whose callback stopped included.
    int Search(const ELEMTYPE a_min[NUMDIMS], const ELEMTYPE a_max[NUMDIMS], bool (*a_resultCallback)(DATATYPE, void*),
               void* a_context) const
    {
        // The walk follows the nodes themselves, so the callback must not insert into this tree or
        // Reset it. A null callback accepts every box, which turns the call into a plain count.
        Rect rect;
        for (int axis = 0; axis < NUMDIMS; ++axis)
        {
            rect.m_min[axis] = a_min[axis];
            rect.m_max[axis] = a_max[axis];
        }
        int foundCount = 0;
        Search(m_root, &rect, foundCount, a_resultCallback, a_context);
        return foundCount;
    }

    // Frees every node and starts again with an empty leaf root.
    void Reset()
    {
        RemoveAllRec(m_root);
        m_root = AllocNode();
        m_root->m_level = 0;
    }

    // An insertion that splits the root replaces it and Reset deletes it, so the pointer must be
    // fetched again after either.
    const Node* GetRoot() const { return m_root; }
    ELEMTYPEREAL GetUnitSphereVolume() const { return m_unitSphereVolume; }
    ELEMTYPEREAL CalcRectVolume(const Rect* a_rect) const { return RectSphericalVolume(a_rect); }

private:
    static ELEMTYPEREAL UnitSphereVolume(int dims)
    {
        // Indexed by the number of dimensions: entry 2 is the area of the unit circle, entry 3 the
        // volume of the unit ball.
        static const float kUnitSphereVolumes[] = {
            0.000000f, 2.000000f, 3.141593f, 4.188790f, 4.934802f, 5.263789f, 5.167713f,
            4.724766f, 4.058712f, 3.298509f, 2.550164f, 1.884104f, 1.335263f, 0.910629f,
            0.599265f, 0.381443f, 0.235331f, 0.140981f, 0.082146f, 0.046622f, 0.025807f,
        };
        return static_cast<ELEMTYPEREAL>(kUnitSphereVolumes[dims]);
    }

    static Node* AllocNode()
    {
        Node* node = new Node;
        InitNode(node);
        return node;
    }

    static void InitNode(Node* a_node)
    {
        a_node->m_count = 0;
        a_node->m_level = -1;
    }

    static void InitRect(Rect* a_rect)
    {
        for (int axis = 0; axis < NUMDIMS; ++axis)
        {
            a_rect->m_min[axis] = ELEMTYPE{};
            a_rect->m_max[axis] = ELEMTYPE{};
        }
    }

    static void RemoveAllRec(Node* a_node)
    {
        // Only internal nodes have children to follow, and those must go before the node that
        // holds the pointers to them.
        if (a_node->IsInternalNode())
            for (int index = 0; index < a_node->m_count; ++index)
                RemoveAllRec(a_node->m_branch[index].m_child);
        delete a_node;
    }

    // Inserts into the root; a split of the root grows the tree by a level.
    bool InsertRect(const Rect& a_rect, const DATATYPE& a_id, Node** a_root, int a_level)
    {
        Node* newNode = nullptr;
        if (!InsertRectRec(a_rect, a_id, *a_root, &newNode, a_level))
            return false;
        Node* newRoot = AllocNode();
        // A leaf root at level 0 that splits gets a root of level 1. The level has to be right,
        // because insertion and search tell leaves from internal nodes by it alone.
        newRoot->m_level = (*a_root)->m_level + 1;
        Branch branch;
        // The old root kept only its share of the branches, so its box is computed afresh.
        branch.m_rect = NodeCover(*a_root);
        branch.m_child = *a_root;
        AddBranch(&branch, newRoot, nullptr);
        branch.m_rect = NodeCover(newNode);
        branch.m_child = newNode;
        AddBranch(&branch, newRoot, nullptr);
        *a_root = newRoot;
        return true;
    }

    // True when a_node was split, with the other half in *a_newNode.
    bool InsertRectRec(const Rect& a_rect, const DATATYPE& a_id, Node* a_node, Node** a_newNode, int a_level)
    {
        // Descends until it meets a node of a_level. Insert passes 0, so data ends up in a leaf.
        if (a_node->m_level > a_level)
        {
            Node* otherNode = nullptr;
            const int index = PickBranch(&a_rect, a_node);
            if (!InsertRectRec(a_rect, a_id, a_node->m_branch[index].m_child, &otherNode, a_level))
            {
                // The child took the rectangle without splitting, so widening its box is enough.
                a_node->m_branch[index].m_rect = CombineRect(&a_rect, &a_node->m_branch[index].m_rect);
                return false;
            }
            // The child has given branches away to otherNode, so its box may have shrunk and is
            // rebuilt from what it kept. The other half then becomes a branch of this node, which
            // can split this node too and so pass the split upwards.
            a_node->m_branch[index].m_rect = NodeCover(a_node->m_branch[index].m_child);
            Branch branch;
            branch.m_child = otherNode;
            branch.m_rect = NodeCover(otherNode);
            return AddBranch(&branch, a_node, a_newNode);
        }
        Branch branch;
        branch.m_rect = a_rect;
        branch.m_data = a_id;
        return AddBranch(&branch, a_node, a_newNode);
    }

    // True when the node had to split.
    bool AddBranch(const Branch* a_branch, Node* a_node, Node** a_newNode)
    {
        // Callers pass a null a_newNode only where there is sure to be room: in a new root, or in
        // the two halves a split refills.
        if (a_node->m_count < MAXNODES)
        {
            a_node->m_branch[a_node->m_count] = *a_branch;
            ++a_node->m_count;
            return false;
        }
        SplitNode(a_node, a_branch, a_newNode);
        return true;
    }

    // The branch that grows least in volume to take the rectangle; on equal
    // growth the smaller, then the first.
    int PickBranch(const Rect* a_rect, Node* a_node) const
    {
        // In one dimension the volume is the box's length. To take [5,6], a branch [0,4] grows to
        // [0,6], by 2, and a branch [10,12] grows to [5,12], by 5, so the first is picked. Growing
        // the least keeps boxes tight, and a search then enters fewer subtrees.
        bool firstTime = true;
        ELEMTYPEREAL bestIncr{};
        ELEMTYPEREAL bestArea{};
        int best = 0;
        for (int index = 0; index < a_node->m_count; ++index)
        {
            const Rect* curRect = &a_node->m_branch[index].m_rect;
            const ELEMTYPEREAL area = CalcRectVolume(curRect);
            const Rect tempRect = CombineRect(a_rect, curRect);
            const ELEMTYPEREAL increase = CalcRectVolume(&tempRect) - area;
            if (firstTime || increase < bestIncr || (increase == bestIncr && area < bestArea))
            {
                best = index;
                bestArea = area;
                bestIncr = increase;
                firstTime = false;
            }
        }
        return best;
    }

    static Rect CombineRect(const Rect* a_rectA, const Rect* a_rectB)
    {
        Rect newRect;
        for (int axis = 0; axis < NUMDIMS; ++axis)
        {
            newRect.m_min[axis] =
                a_rectA->m_min[axis] < a_rectB->m_min[axis] ? a_rectA->m_min[axis] : a_rectB->m_min[axis];
            newRect.m_max[axis] =
                a_rectA->m_max[axis] > a_rectB->m_max[axis] ? a_rectA->m_max[axis] : a_rectB->m_max[axis];
        }
        return newRect;
    }

    static Rect NodeCover(Node* a_node)
    {
        // Reads branch 0 unconditionally, so the node must not be empty.
        Rect rect = a_node->m_branch[0].m_rect;
        for (int index = 1; index < a_node->m_count; ++index)
            rect = CombineRect(&rect, &a_node->m_branch[index].m_rect);
        return rect;
    }

    static bool Overlap(const Rect* a_rectA, const Rect* a_rectB)
    {
        // The boxes are apart as soon as one axis separates them. A NaN coordinate compares false
        // and therefore separates nothing.
        for (int axis = 0; axis < NUMDIMS; ++axis)
            if (a_rectA->m_min[axis] > a_rectB->m_max[axis] || a_rectB->m_min[axis] > a_rectA->m_max[axis])
                return false;
        return true;
    }

    ELEMTYPEREAL RectSphericalVolume(const Rect* a_rect) const
    {
        // The radius is half the box's diagonal. In two dimensions a box of 6 by 8 has half
        // extents 3 and 4, radius 5, and volume 25 * 3.141593, about 78.5. Unlike the product of
        // the sides, this stays above zero for a box that is flat on one axis, so such boxes can
        // still be compared.
        ELEMTYPEREAL sumOfSquares{};
        for (int axis = 0; axis < NUMDIMS; ++axis)
        {
            const ELEMTYPEREAL halfExtent =
                (static_cast<ELEMTYPEREAL>(a_rect->m_max[axis]) - static_cast<ELEMTYPEREAL>(a_rect->m_min[axis])) *
                static_cast<ELEMTYPEREAL>(0.5);
            sumOfSquares += halfExtent * halfExtent;
        }
        const ELEMTYPEREAL radius = static_cast<ELEMTYPEREAL>(FastSqrt(static_cast<float>(sumOfSquares)));
        ELEMTYPEREAL power = radius;
        for (int axis = 1; axis < NUMDIMS; ++axis)
            power *= radius;
        return power * m_unitSphereVolume;
    }

    // Splits the full node and the extra branch into two groups: the first
    // stays in a_node, the second goes to a new node of the same level.
    void SplitNode(Node* a_node, const Branch* a_branch, Node** a_newNode)
    {
        // The branches are copied out before the node is emptied, as it is refilled from that
        // copy. InitNode also resets the level to -1, hence the saved level.
        PartitionVars localVars;
        PartitionVars* parVars = &localVars;
        GetBranches(a_node, a_branch, parVars);
        ChoosePartition(parVars, MINNODES);
        Node* newNode = AllocNode();
        if (a_newNode)
            *a_newNode = newNode;
        newNode->m_level = a_node->m_level;
        const int level = a_node->m_level;
        InitNode(a_node);
        a_node->m_level = level;
        LoadNodes(a_node, newNode, parVars);
    }

    void GetBranches(Node* a_node, const Branch* a_branch, PartitionVars* a_parVars) const
    {
        // Copies all MAXNODES branches without looking at m_count, so it may only be called on a
        // full node.
        for (int index = 0; index < MAXNODES; ++index)
            a_parVars->m_branchBuf[index] = a_node->m_branch[index];
        a_parVars->m_branchBuf[MAXNODES] = *a_branch;
        a_parVars->m_branchCount = MAXNODES + 1;
        a_parVars->m_coverSplit = a_parVars->m_branchBuf[0].m_rect;
        for (int index = 1; index < MAXNODES + 1; ++index)
            a_parVars->m_coverSplit = CombineRect(&a_parVars->m_coverSplit, &a_parVars->m_branchBuf[index].m_rect);
        a_parVars->m_coverSplitArea = CalcRectVolume(&a_parVars->m_coverSplit);
    }

    void ChoosePartition(PartitionVars* a_parVars, int a_minFill) const
    {
        // After the seeds, each round places the free branch whose choice of group matters most,
        // the one with the largest difference between the two growths. It stops early once a group
        // holds so many that the other needs all the rest: with 9 branches and a minimum of 4,
        // that is at 5.
        InitParVars(a_parVars, a_parVars->m_branchCount, a_minFill);
        PickSeeds(a_parVars);
        while (a_parVars->m_count[0] + a_parVars->m_count[1] < a_parVars->m_total &&
               a_parVars->m_count[0] < a_parVars->m_total - a_parVars->m_minFill &&
               a_parVars->m_count[1] < a_parVars->m_total - a_parVars->m_minFill)
        {
            ELEMTYPEREAL biggestDiff = static_cast<ELEMTYPEREAL>(-1);
            // A box whose growths do not compare (a NaN coordinate) is still
            // placed: the first free branch stands until a better one shows.
            int chosen = -1;
            int betterGroup = 0;
            for (int index = 0; index < a_parVars->m_total; ++index)
            {
                if (a_parVars->m_taken[index])
                    continue;
                const Rect* curRect = &a_parVars->m_branchBuf[index].m_rect;
                const Rect rect0 = CombineRect(curRect, &a_parVars->m_cover[0]);
                const Rect rect1 = CombineRect(curRect, &a_parVars->m_cover[1]);
                const ELEMTYPEREAL growth0 = CalcRectVolume(&rect0) - a_parVars->m_area[0];
                const ELEMTYPEREAL growth1 = CalcRectVolume(&rect1) - a_parVars->m_area[1];
                // Growths of 3 for group 0 and 10 for group 1 give a difference of 7 in favour of
                // group 0. On equal differences the branch whose better group is smaller wins.
                ELEMTYPEREAL diff = growth1 - growth0;
                int group = 0;
                // Written as a negation so that a NaN difference lands here as well and still gets
                // a group.
                if (!(diff >= 0))
                {
                    diff = -diff;
                    group = 1;
                }
                if (chosen < 0 || diff > biggestDiff)
                {
                    biggestDiff = diff;
                    chosen = index;
                    betterGroup = group;
                }
                else if (diff == biggestDiff && a_parVars->m_count[group] < a_parVars->m_count[betterGroup])
                {
                    chosen = index;
                    betterGroup = group;
                }
            }
            Classify(chosen, betterGroup, a_parVars);
        }
        // The leftovers go to the group that is not yet at its limit, whatever they cost there, so
        // that it reaches the minimum fill.
        if (a_parVars->m_count[0] + a_parVars->m_count[1] < a_parVars->m_total)
        {
            const int group = a_parVars->m_count[0] >= a_parVars->m_total - a_parVars->m_minFill ? 1 : 0;
            for (int index = 0; index < a_parVars->m_total; ++index)
                if (!a_parVars->m_taken[index])
                    Classify(index, group, a_parVars);
        }
    }

    void LoadNodes(Node* a_nodeA, Node* a_nodeB, PartitionVars* a_parVars)
    {
        // Neither group can exceed MAXNODES, since the other holds at least the minimum, so these
        // additions never split again.
        for (int index = 0; index < a_parVars->m_total; ++index)
        {
            if (a_parVars->m_partition[index] == 0)
                AddBranch(&a_parVars->m_branchBuf[index], a_nodeA, nullptr);
            else if (a_parVars->m_partition[index] == 1)
                AddBranch(&a_parVars->m_branchBuf[index], a_nodeB, nullptr);
        }
    }

    static void InitParVars(PartitionVars* a_parVars, int a_maxRects, int a_minFill)
    {
        a_parVars->m_count[0] = a_parVars->m_count[1] = 0;
        a_parVars->m_area[0] = a_parVars->m_area[1] = ELEMTYPEREAL{};
        a_parVars->m_total = a_maxRects;
        a_parVars->m_minFill = a_minFill;
        for (int index = 0; index < a_maxRects; ++index)
        {
            a_parVars->m_taken[index] = false;
            a_parVars->m_partition[index] = -1;
        }
        // Placeholders only: Classify replaces a group's cover with its first branch instead of
        // merging with it, so the zero box never pulls a group towards the origin.
        InitRect(&a_parVars->m_cover[0]);
        InitRect(&a_parVars->m_cover[1]);
    }

    // The two branches that would waste the most volume together.
    void PickSeeds(PartitionVars* a_parVars) const
    {
        int seed0 = 0;
        int seed1 = 1;
        ELEMTYPEREAL area[MAXNODES + 1];
        for (int index = 0; index < a_parVars->m_total; ++index)
            area[index] = CalcRectVolume(&a_parVars->m_branchBuf[index].m_rect);
        // The waste of a pair can be negative: two identical boxes of volume 5 give 5 - 5 - 5 =
        // -5. It does not fall below minus the volume of the common cover, so starting one lower
        // lets the first pair win. If nothing compares, branches 0 and 1 remain the seeds.
        ELEMTYPEREAL worst = -a_parVars->m_coverSplitArea - 1;
        for (int indexA = 0; indexA < a_parVars->m_total - 1; ++indexA)
        {
            for (int indexB = indexA + 1; indexB < a_parVars->m_total; ++indexB)
            {
                const Rect oneRect =
                    CombineRect(&a_parVars->m_branchBuf[indexA].m_rect, &a_parVars->m_branchBuf[indexB].m_rect);
                const ELEMTYPEREAL waste = CalcRectVolume(&oneRect) - area[indexA] - area[indexB];
                if (waste > worst)
                {
                    worst = waste;
                    seed0 = indexA;
                    seed1 = indexB;
                }
            }
        }
        // The two seeds always differ, so each group starts with one branch and a real cover.
        Classify(seed0, 0, a_parVars);
        Classify(seed1, 1, a_parVars);
    }

    void Classify(int a_index, int a_group, PartitionVars* a_parVars) const
    {
        a_parVars->m_partition[a_index] = a_group;
        a_parVars->m_taken[a_index] = true;
        if (a_parVars->m_count[a_group] == 0)
            a_parVars->m_cover[a_group] = a_parVars->m_branchBuf[a_index].m_rect;
        else
            a_parVars->m_cover[a_group] =
                CombineRect(&a_parVars->m_branchBuf[a_index].m_rect, &a_parVars->m_cover[a_group]);
        a_parVars->m_area[a_group] = CalcRectVolume(&a_parVars->m_cover[a_group]);
        ++a_parVars->m_count[a_group];
    }

    // False when the callback stopped the search.
    static bool Search(const Node* a_node, const Rect* a_rect, int& a_foundCount,
                       bool (*a_resultCallback)(DATATYPE, void*), void* a_context)
    {
        if (a_node->IsInternalNode())
        {
            // A false from below is passed straight up, which ends the walk at every level at
            // once.
            for (int index = 0; index < a_node->m_count; ++index)
                if (Overlap(a_rect, &a_node->m_branch[index].m_rect) &&
                    !Search(a_node->m_branch[index].m_child, a_rect, a_foundCount, a_resultCallback, a_context))
                    return false;
            return true;
        }
        for (int index = 0; index < a_node->m_count; ++index)
        {
            if (!Overlap(a_rect, &a_node->m_branch[index].m_rect))
                continue;
            // Counted before the callback is asked, so the box that stops the search is included.
            ++a_foundCount;
            if (a_resultCallback && !a_resultCallback(a_node->m_branch[index].m_data, a_context))
                return false;
        }
        return true;
    }

    Node* m_root;
    ELEMTYPEREAL m_unitSphereVolume;
};
