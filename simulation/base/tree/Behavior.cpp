/*
 * Turns tree ids into trees, nodes and constants. The class of an id picks a namespace through
 * GetResFileID, and GetTree points a reader at that tree there. GetNodeRef, which GetNode copies
 * from, goes through a small cache of readers that the initialised behaviours share, so Init has
 * to run before nodes are asked for. The two tree walks further down use readers of their own and
 * leave the cache's order alone.
 */
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <algorithm>

std::vector<ObjectDataBehaviorTree*> Behavior::s_cachedTrees;
int Behavior::s_cacheTreesRefCount = 0;

Behavior::~Behavior()
{
    if (!mInitialised)
        return;
    // Only the last initialised behaviour to go releases the readers. The cache must end up empty,
    // since that is what makes a later Init fill it again.
    if (--s_cacheTreesRefCount <= 0)
    {
        for (ObjectDataBehaviorTree* tree : s_cachedTrees)
            if (tree)
                tree->Release();
        std::vector<ObjectDataBehaviorTree*>().swap(s_cachedTrees);
        s_cacheTreesRefCount = 0;
    }
}

int Behavior::QueryInterface(unsigned int iid, void** out)
{
    if (!out || (iid != kIID_Behavior && iid != kIID_IConsoleUnknown))
        return 0;
    AddRef();
    *out = this;
    return 1;
}

unsigned int Behavior::Release()
{
    // The count starts at zero, so a Release with no AddRef before it deletes the object too.
    if (--mRefCount <= 0)
    {
        delete this;
        return 0;
    }
    return static_cast<unsigned int>(mRefCount);
}

void Behavior::Init(Language* lang, ObjSelector* selector)
{
    mpLanguage = lang;
    mpSelector = selector;
    // The object language has no value of its own to give.
    mLanguageValue = 0;
    // A repeated Init replaces the language and the selector but takes no second share, because
    // the destructor gives back just one.
    if (mInitialised)
        return;
    if (s_cachedTrees.empty())
    {
        for (int i = 0; i < kCachedTreeCount; ++i)
        {
            auto* tree = new ResourceBehaviorTree;
            tree->AddRef();
            s_cachedTrees.push_back(tree);
        }
    }
    mInitialised = true;
    ++s_cacheTreesRefCount;
}

unsigned int Behavior::GetGlobNamespaceID()
{
    return GlobalConstantsClient::fGlobalFileID;
}

short Behavior::GetBaseID(short treeClass)
{
    switch (treeClass)
    {
    case kGlobalClass:
        return kFirstGlobalTree;
    case kPrivateClass:
        return kFirstPrivateTree;
    case kSemiGlobalClass:
        return kFirstSemiGlobalTree;
    default:
        return 0;
    }
}

int Behavior::GetTree(short id, ObjectDataBehaviorTree** tree, bool load)
{
    const int file = GetResFileID(id);
    // Ids below 256 or above 9000 belong to no namespace and are refused here, before a reader is
    // made.
    if (file == -1 || !tree)
        return 0;
    const ObjectDataID dataId{static_cast<unsigned int>(file), static_cast<std::uint16_t>(id)};
    if (!*tree)
        GetSmartDataFactory()->CreateObject(kIID_BehaviorTree, dataId, reinterpret_cast<void**>(tree));
    if (!*tree)
        return 0;
    if (load)
        return (*tree)->LoadFromDataID(dataId) ? 1 : 0;
    if (auto* resource = dynamic_cast<ResourceBehaviorTree*>(*tree))
        return resource->GetFromDataID(dataId) ? 1 : 0;
    // A reader that keeps no namespace set reads the tree itself.
    return (*tree)->LoadFromDataID(dataId) ? 1 : 0;
}

int Behavior::GetNode(short tree, short node, BehaviorNode* out)
{
    BehaviorNode* ref = nullptr;
    // The caller gets its own copy of the 20 bytes, which does not depend on the tree staying
    // loaded.
    if (!out || !GetNodeRef(tree, node, &ref) || !ref)
        return 0;
    *out = *ref;
    return 1;
}

int Behavior::GetNodeRef(short treeId, short node, BehaviorNode** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (s_cachedTrees.empty())
        return 0;
    const int file = GetResFileID(treeId);
    const ObjectDataID dataId{static_cast<unsigned int>(file), static_cast<std::uint16_t>(treeId)};
    // The namespace is compared along with the id, because two objects can each have a private
    // tree 4096.
    auto found = std::find_if(s_cachedTrees.begin(), s_cachedTrees.end(), [&](ObjectDataBehaviorTree* tree) {
        return tree && tree->HasTreeData() && tree->GetDataID() == dataId;
    });
    if (found == s_cachedTrees.end())
    {
        // On a miss the last reader, the least recently used, is repointed in its slot. When that
        // fails the order stays as it was.
        found = s_cachedTrees.end() - 1;
        if (!GetTree(treeId, &*found, false))
            return 0;
    }
    // Moves the reader found to the front and shifts those before it back by one: A B C with C
    // found becomes C A B. This comes before the node check, so a bad node index still counts as a
    // use of the tree.
    std::rotate(s_cachedTrees.begin(), found, found + 1);
    ObjectDataBehaviorTree* tree = s_cachedTrees.front();
    if (node < 0 || node >= tree->GetNumNodes())
        return 0;
    const BehaviorNode* ref = tree->GetNode(static_cast<unsigned int>(node));
    if (!ref)
        return 0;
    // The node lies in the tree set the namespace holds, never in the
    // reader, so the next miss that repoints the reader leaves it intact.
    *out = const_cast<BehaviorNode*>(ref);
    return 1;
}

// Looks for one direct jump from another node and does not walk the tree from its start. A node
// that only targets itself answers false, as does a start node that nothing jumps back to.
bool Behavior::IsNodeReachable(short treeId, int node)
{
    ConsoleAutoRefCount<ObjectDataBehaviorTree> tree;
    if (!GetTree(treeId, tree.AsPPTypeParam(), true) || !tree->HasTreeData())
        return false;
    const int count = tree->GetNumNodes();
    if (node < 0 || node >= count)
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (i == node)
            continue;
        const BehaviorNode* other = tree->GetNode(static_cast<unsigned int>(i));
        if (other && (other->GetTrueTarget() == node || other->GetFalseTarget() == node))
            return true;
    }
    return false;
}

// Walks the tree and those it calls, directly or through others, and packs the root's version
// above bit 16 with the sum of all versions below. A root of version 3 calling trees of versions 2
// and 5 gives (3 << 16) + 10 = 196618.
int Behavior::GetCumulativeTreeVersion(short treeId)
{
    // One reader, repointed at each tree in turn.
    ObjectDataBehaviorTree* tree = nullptr;
    std::vector<short> stack{treeId};
    std::vector<short> visited;
    int root = 0;
    int sum = 0;
    while (!stack.empty())
    {
        const short id = stack.back();
        stack.pop_back();
        if (std::find(visited.begin(), visited.end(), id) != visited.end())
            continue;
        // Marked before loading, so trees that call each other end the walk, a tree called twice
        // counts once, and a missing one is tried once and adds nothing.
        visited.push_back(id);
        if (!GetTree(id, &tree, true) || !tree->HasTreeData())
            continue;
        const int version = tree->GetTreeVersion() & 0xFF;
        if (id == treeId)
            root = version;
        sum += version;
        for (int i = 0; i < tree->GetNumNodes(); ++i)
        {
            const BehaviorNode* node = tree->GetNode(static_cast<unsigned int>(i));
            // Smaller ids are primitives and have no tree. Only ids go on the stack, so repointing
            // the reader later does no harm to what is pending.
            if (node && node->GetTreeID() >= kFirstGlobalTree)
                stack.push_back(node->GetTreeID());
        }
    }
    if (tree)
        tree->Release();
    return (root << 16) + sum;
}

bool Behavior::GetConstants(short id, ObjectDataBehaviorConstants** out)
{
    if (!out)
        return false;
    *out = nullptr;
    const int file = GetResFileID(id);
    ObjectDataFolder* folder = GetObjectDataFolder();
    NamespaceSelector* selector =
        file == -1 || !folder ? nullptr : folder->GetNamespaceSelector(static_cast<unsigned int>(file));
    IObjectDataResource* constants = selector ? selector->GetBehaviorConstants(id) : nullptr;
    if (!constants)
        return false;
    // The caller receives a reference of its own and has to release it.
    constants->AddRef();
    *out = static_cast<ObjectDataBehaviorConstants*>(constants);
    return true;
}
