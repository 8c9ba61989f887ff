// A chunk file of behaviour trees kept whole in memory, indexed by tree id so
// that the tree interpreter finds a tree's code by id or by name.
#pragma once

#include "engine/formats/data/EChunkFileLayout.h"
#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceManager.h"

class EROrvikTreeSet : public EResource
{
    ESTORABLE_DECLARE(EROrvikTreeSet)

public:
    static constexpr unsigned int kMagic = EFormats::kOrvikTreeSets.magic;
    static constexpr unsigned int kVersion = EFormats::kOrvikTreeSets.maxVersion;
    static constexpr unsigned int kFileHeaderSize = EChunkFileLayout::kFileHeaderSize;
    static constexpr unsigned int kChunkHeaderSize = EChunkFileLayout::kChunkHeaderSize;
    static constexpr unsigned int kNameOffset = EChunkFileLayout::kNameAt;
    static constexpr unsigned int kTreeType = EChunkFileLayout::kTreeType;

    struct TreeRecord
    {
        int id;
        const char* name;
        const unsigned char* code;
        // Bytes of code in the chunk; the interpreter bounds its reads by it.
        unsigned int codeSize;
    };

    EROrvikTreeSet() = default;
    ~EROrvikTreeSet() override;

    // EResource's own Load stays callable beside this one.
    using EResource::Load;
    // Reads the data header and the chunks within `size` bytes. A chunk whose
    // size is below its header or runs past the payload refuses the set.
    bool Load(EFile* file, unsigned int size);
    void Deallocate();
    // A tree set cannot be streamed.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;

    const unsigned char* GetBehaviorTree(int id) const;
    const TreeRecord* GetTreeRecord(int id) const;
    // The id of the index-th tree in id order, from 1; 0 outside.
    int GetTreeIDByIndex(int index) const;
    // The first tree in id order named so, ignoring case; 0 for none.
    int GetTreeIDByName(const char* name) const;
    int GetTreeCount() const { return mTreeCount; }

private:
    unsigned char* mpData = nullptr;
    unsigned int mDataSize = 0;
    int mTreeCount = 0;
    TreeRecord* mpTrees = nullptr;
};

class EOrvikTreeSetMan : public EResourceManager
{
public:
    QZHeap* GetHeap() override;
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern EOrvikTreeSetMan _orviktreesetman;
extern ETypeInfo* gpTypeInfo_EROrvikTreeSet;
