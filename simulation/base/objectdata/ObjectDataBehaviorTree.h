// The readers of behaviour trees: from the object file's tree-set resource
// (the form the game uses) and from 'BHAV' chunks of a chunk file (the
// editing form, which can also save).
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/tree/BehaviorTree.h"

class EROrvikTreeSet;

class ResourceBehaviorTree : public ObjectDataBehaviorTree
{
public:
    // From the "ResBehavTree" pool of 5 readers, then the main heap.
    static constexpr int kPoolBlocks = 5;
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static int GetPoolUsedBlocks();

    ResourceBehaviorTree() = default;
    ~ResourceBehaviorTree() override;

    // Consecutive loads of one object file reuse the held set: one search,
    // no reference traffic.
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    // Through the file's namespace record, which keeps the set for the game;
    // the reader then borrows the reference.
    bool GetFromDataID(const ObjectDataID& id);
    int GetSourceKind() const override { return kSourceResource; }

    EROrvikTreeSet* GetTreeSet() const { return mpSet; }
    bool OwnsSetReference() const { return mOwnsSet; }

private:
    void DropSet();
    bool TakeTree(int treeId);

    EROrvikTreeSet* mpSet = nullptr;
    bool mOwnsSet = false;
};

class IFFBehaviorTree : public ObjectDataBehaviorTree
{
public:
    static constexpr int kResourceType = static_cast<int>(MakeMagic("BHAV"));

    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    // Writes the tree as a new block under the id's sub id.
    bool SaveDataByID(const ObjectDataID& id) override;
    int GetSourceKind() const override { return kSourceIFF; }

private:
    bool Take(iResFile* file, Memory::HandleNode* handle);
};
