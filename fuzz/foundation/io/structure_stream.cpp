// Object graphs read from a typed stream (bound trees are the program's own
// storable structure). Whatever is read is walked and freed, as the level
// resource does with the trees it reads.
#include "foundation/io/EMemoryStream.h"
#include "foundation/math/EBoundTreeNode.h"

#include <cstdint>
#include <set>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EMemoryReadStream in(data, static_cast<int>(size));
    EBoundTreeNode* root = nullptr;
    in >> root;
    // The graph may share objects and hold cycles: free each object once.
    std::set<EStorable*> seen;
    std::vector<EStorable*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty())
    {
        EStorable* object = stack.back();
        stack.pop_back();
        if (!object || !seen.insert(object).second)
            continue;
        if (IsBoundTreeNode(object))
        {
            auto* node = static_cast<EBoundTreeNode*>(object);
            stack.push_back(node->m_pParent);
            stack.push_back(node->m_pChildren[0]);
            stack.push_back(node->m_pChildren[1]);
        }
    }
    for (EStorable* object : seen)
        EStorable::SafeDelete(object);
    return 0;
}
