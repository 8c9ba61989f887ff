/*
 * Counts, finds and loads an object's behaviour trees by class: private, semi-global or global.
 * CreateObjectBehavior picks one of two sources, and in both Init takes the selector's namespaces
 * before the common set-up. ResourceBehavior then holds up to three counted tree sets until the
 * next Init or its destruction, while IFFBehavior looks up its chunk file again for each count or
 * search. Lookups by index only resolve a tree ID and leave the loading to GetTree.
 */
#include "simulation/objects/interaction/ObjectBehavior.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"

namespace
{

// Takes a counted reference that must be paired with DropSet. An empty record or a tree set ID of
// 0 yields null, so callers can pass whatever record they found.
EROrvikTreeSet* HoldSet(const ResFile& record)
{
    if (!record || record.GetTreeSetID() == 0)
        return nullptr;
    return static_cast<EROrvikTreeSet*>(_orviktreesetman.AddRef(record.GetTreeSetID()));
}

// Clears the caller's pointer as well, so a second drop does nothing and cannot release the same
// reference twice.
void DropSet(EROrvikTreeSet*& set)
{
    if (set)
        _orviktreesetman.DelRef(set, kDelRefDefault);
    set = nullptr;
}

// Without a selector the namespaces stay as they were.
void TakeNamespaces(Behavior& behavior, const ObjSelector* selector)
{
    if (selector)
        behavior.SetNamespaces(selector->mNamespace, selector->mSemiGlobalNamespace);
}

} // namespace

ResourceBehavior::~ResourceBehavior()
{
    DropSet(mpPrivateSet);
    DropSet(mpSemiGlobalSet);
    DropSet(mpGlobalSet);
}

void ResourceBehavior::Init(Language* lang, ObjSelector* selector)
{
    TakeNamespaces(*this, selector);
    Behavior::Init(lang, selector);
    // Sets held from an earlier Init go back first; overwriting the pointers would leak their
    // references. It also leaves the private and semi-global sets null when there is no selector.
    DropSet(mpPrivateSet);
    DropSet(mpSemiGlobalSet);
    DropSet(mpGlobalSet);
    if (selector)
    {
        mpPrivateSet = HoldSet(selector->mRecord);
        // The semi-global file is reached through the kind's own record, so an empty record means
        // no semi-global set either.
        if (selector->mRecord)
            mpSemiGlobalSet = HoldSet(selector->mRecord.GetSemiGlobalFile());
    }
    // The catalogue makes behaviours while it starts, before it is installed
    // as the game's: its own records come first.
    const ResFile* global =
        selector && selector->mpFolder ? selector->mpFolder->FindAResFileByNamespace(GetGlobNamespaceID()) : nullptr;
    // The global set does not depend on a selector: with none, or when its folder lacks the
    // record, the general lookup supplies it.
    mpGlobalSet = HoldSet(global ? *global : FindObjectFileRecord(GetGlobNamespaceID()));
}

EROrvikTreeSet* ResourceBehavior::GetTreeSet(short treeClass) const
{
    switch (treeClass)
    {
    case kGlobalClass:
        return mpGlobalSet;
    case kPrivateClass:
        return mpPrivateSet;
    case kSemiGlobalClass:
        return mpSemiGlobalSet;
    default:
        return nullptr;
    }
}

short ResourceBehavior::CountTrees(short treeClass)
{
    const EROrvikTreeSet* set = GetTreeSet(treeClass);
    return set ? static_cast<short>(set->GetTreeCount()) : 0;
}

bool ResourceBehavior::GetTreeByIndex(int index, short treeClass, ObjectDataBehaviorTree** out)
{
    const EROrvikTreeSet* set = GetTreeSet(treeClass);
    const int id = set ? set->GetTreeIDByIndex(index) : 0;
    // ID 0 means no tree, so GetTree is not called and out stays untouched.
    return id != 0 && GetTree(static_cast<short>(id), out, true) != 0;
}

short ResourceBehavior::GetTreeIDByName(const char* name)
{
    if (!name)
        return 0;
    // The order decides which tree wins: a private tree hides a semi-global or global one of the
    // same name.
    for (const EROrvikTreeSet* set : {mpPrivateSet, mpSemiGlobalSet, mpGlobalSet})
        if (set)
            if (const int id = set->GetTreeIDByName(name))
                return static_cast<short>(id);
    return 0;
}

void IFFBehavior::Init(Language* lang, ObjSelector* selector)
{
    TakeNamespaces(*this, selector);
    Behavior::Init(lang, selector);
}

unsigned int IFFBehavior::GetClassNamespace(short treeClass) const
{
    switch (treeClass)
    {
    case kGlobalClass:
        return GetGlobNamespaceID();
    case kPrivateClass:
        return GetNamespaceID();
    case kSemiGlobalClass:
        return GetSemiGlobalNamespaceID();
    default:
        return kNoObjectFile;
    }
}

short IFFBehavior::CountTrees(short treeClass)
{
    const unsigned int ns = GetClassNamespace(treeClass);
    iResFile* file = ns == kNoObjectFile ? nullptr : FindObjectFile(ns);
    return file ? file->Count(kTreeResourceType) : 0;
}

bool IFFBehavior::GetTreeByIndex(int index, short treeClass, ObjectDataBehaviorTree** out)
{
    const unsigned int ns = GetClassNamespace(treeClass);
    iResFile* file = ns == kNoObjectFile ? nullptr : FindObjectFile(ns);
    // The file takes a short index. Without the range test 65536 would narrow to 0 and fetch an
    // unrelated chunk.
    if (!file || index < -32768 || index > 32767)
        return false;
    Memory::HandleNode* handle = file->GetByIndex(kTreeResourceType, static_cast<short>(index), nullptr);
    if (!handle)
        return false;
    short id = 0;
    file->GetID(handle, &id);
    return GetTree(id, out, true) != 0;
}

short IFFBehavior::GetTreeIDByName(const char* name)
{
    if (!name)
        return 0;
    const StackString<64> key(name);
    // Searches from the most specific class to the most general, as ResourceBehavior does; a class
    // without a file is skipped, not treated as a failure.
    for (short treeClass : {kPrivateClass, kSemiGlobalClass, kGlobalClass})
    {
        const int ns = GetResFileID(GetBaseID(treeClass));
        iResFile* file = ns == -1 ? nullptr : FindObjectFile(static_cast<unsigned int>(ns));
        if (!file)
            continue;
        if (Memory::HandleNode* handle = file->GetByName(kTreeResourceType, key, nullptr))
        {
            short id = 0;
            file->GetID(handle, &id);
            return id;
        }
    }
    return 0;
}

int IFFBehavior::GetNodeRef(short tree, short node, BehaviorNode** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    // Indexing creates an empty entry for a tree not seen before. References into a std::map
    // survive later insertions, so this one stays good even if loading adds other entries.
    ConsoleAutoRefCount<ObjectDataBehaviorTree>& pinned = mPinned[tree];
    if (!pinned || !pinned->HasTreeData())
    {
        ObjectDataBehaviorTree* reader = nullptr;
        const bool loaded = GetTree(tree, &reader, true) != 0 && reader && reader->HasTreeData();
        // The reader comes with the one reference the holder takes over.
        pinned = reader;
        if (reader)
            reader->Release();
        if (!loaded)
        {
            // Removes the entry made above, so a failed load leaves no empty pin and the next call
            // tries again. The reference pinned is dead from here on.
            mPinned.erase(tree);
            return 0;
        }
    }
    // A bad node number fails the call but keeps the tree pinned. With 5 nodes, 0 to 4 are
    // accepted.
    if (node < 0 || node >= pinned->GetNumNodes())
        return 0;
    const BehaviorNode* found = pinned->GetNode(static_cast<unsigned int>(node));
    if (!found)
        return 0;
    *out = const_cast<BehaviorNode*>(found);
    return 1;
}

// The new behaviour has no namespaces or tree sets from a selector until Init runs.
IConsoleUnknown* CreateObjectBehavior(int provider)
{
    if (provider == ISmartDataFactory::kResource)
        return new ResourceBehavior;
    if (provider == ISmartDataFactory::kIFF)
        return new IFFBehavior;
    return nullptr;
}
