// The two kinds of behaviour the catalogue gives an object kind: one reads
// its trees from the tree-set resources of the kind's object files (the form
// the game runs), the other from the 'BHAV' chunks of its chunk files (the
// editing form).
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <map>

class EROrvikTreeSet;

class ResourceBehavior : public Behavior
{
public:
    ResourceBehavior() = default;
    ~ResourceBehavior() override;

    // Takes the namespaces from the selector and holds the private, the
    // semi-global and the global tree sets.
    void Init(Language* lang, ObjSelector* selector) override;
    short CountTrees(short treeClass) override;
    bool GetTreeByIndex(int index, short treeClass, ObjectDataBehaviorTree** out) override;
    short GetTreeIDByName(const char* name) override;

    EROrvikTreeSet* GetTreeSet(short treeClass) const;

private:
    EROrvikTreeSet* mpPrivateSet = nullptr;
    EROrvikTreeSet* mpSemiGlobalSet = nullptr;
    EROrvikTreeSet* mpGlobalSet = nullptr;
};

class IFFBehavior : public Behavior
{
public:
    static constexpr int kTreeResourceType = static_cast<int>(MakeMagic("BHAV"));

    // Only takes the namespaces from the selector before the common set-up.
    void Init(Language* lang, ObjSelector* selector) override;
    short CountTrees(short treeClass) override;
    bool GetTreeByIndex(int index, short treeClass, ObjectDataBehaviorTree** out) override;
    short GetTreeIDByName(const char* name) override;
    // Chunk-file trees are copies of their own: each tree a frame reads is
    // kept loaded while the behaviour lives, so its nodes stay where they
    // were handed out however many trees are read meanwhile.
    int GetNodeRef(short tree, short node, BehaviorNode** out) override;

private:
    unsigned int GetClassNamespace(short treeClass) const;
    std::map<short, ConsoleAutoRefCount<ObjectDataBehaviorTree>> mPinned;
};

// A new behaviour of the provider's kind (1 chunk files, 3 tree sets) with
// no reference; null for any other provider.
IConsoleUnknown* CreateObjectBehavior(int provider);
