// Checks every rule of a red-black tree from its public nodes, and that the
// key-ordered list agrees with the tree. Answers "" when all hold.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Stops at the first broken rule and returns its description. The steps build on each other: the
// walk relies on a sound sentinel, and the list is compared with the node order the walk
// collected.
template <typename Tree, typename Less>
std::string CheckTree(const Tree& tree, Less less)
{
    using Node = std::remove_pointer_t<decltype(tree.Head())>;
    Node* const nil = &Tree::m_sentinel;
    std::ostringstream error;

    // Missing children point to this one static node, so it must stay black and linked to itself.
    // Textbook deletion sets its parent for a while, which would show up here.
    if (nil->mpLeft != nil || nil->mpRight != nil || nil->mpParent != nullptr || nil->mColour != 0 ||
        nil->mpPrev != nullptr || nil->mpNext != nullptr)
        return "the sentinel was written";

    Node* root = tree.Head();
    if (!root)
        return tree.Tail() ? "tail without head" : "";
    // Head is the smallest node, not the root, so the root is reached by climbing.
    while (root->mpParent)
        root = root->mpParent;
    if (root->mColour != 0)
        return "red root";

    std::vector<Node*> inOrder;
    int blackHeight = -1;
    struct Frame
    {
        Node* node;
        int blacks;
    };
    // In-order walk without recursion, checking colours and parent links.
    std::vector<Frame> stack;
    Node* node = root;
    int blacks = 0;
    while (node != nil || !stack.empty())
    {
        while (node != nil)
        {
            // Black nodes from the root down to this one, itself included.
            int here = blacks + (node->mColour == 0 ? 1 : 0);
            if (node->mColour == 1 && (node->mpLeft->mColour == 1 || node->mpRight->mColour == 1))
                return "red node with a red child";
            for (Node* child : {node->mpLeft, node->mpRight})
            {
                if (child != nil && child->mpParent != node)
                    return "broken parent link";
                if (child == nil)
                {
                    if (blackHeight < 0)
                        blackHeight = here;
                    else if (blackHeight != here)
                        return "unequal black heights";
                }
            }
            stack.push_back({node, here});
            node = node->mpLeft;
            blacks = here;
        }
        Frame top = stack.back();
        stack.pop_back();
        inOrder.push_back(top.node);
        node = top.node->mpRight;
        // The right subtree continues from the popped node's count, not from the leftmost path
        // just walked.
        blacks = top.blacks;
    }

    for (std::size_t i = 1; i < inOrder.size(); ++i)
    {
        // Only a reversed pair fails, so equal keys may be neighbours.
        if (less(inOrder[i]->mKey, inOrder[i - 1]->mKey))
            return "keys out of order";
    }
    Node* listed = tree.Head();
    for (std::size_t i = 0; i < inOrder.size(); ++i, listed = Tree::Next(listed))
    {
        // A list that is too short gives null here and returns before Last or Next receives it.
        if (listed != inOrder[i])
        {
            error << "list differs from the tree at " << i;
            return error.str();
        }
        if (Tree::Last(listed) != (i ? inOrder[i - 1] : nullptr))
            return "broken previous link";
    }
    if (listed != nullptr || tree.Tail() != inOrder.back())
        return "list longer than the tree";
    return "";
}
