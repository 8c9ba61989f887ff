// The object-data reader of object definitions: it finds a definition by
// (object file, resource id) in the object database or in a chunk file, or
// wraps one the caller has, and can save one into a chunk file. A definition
// in a chunk file is a copy of the database record, 196 bytes.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/objectdata/ObjectData.h"

#include <cstdint>
#include <string>

// A definition held in memory of its own (a caller's, or a copy of a chunk):
// the record's bytes behind a view.
class ObjDefinitionBlock
{
public:
    ObjDefinitionBlock();
    // A copy of a definition; zeroes where the source holds nothing.
    explicit ObjDefinitionBlock(const ObjDefinition& source);
    ObjDefinitionBlock(const ObjDefinitionBlock&) = delete;
    ObjDefinitionBlock& operator=(const ObjDefinitionBlock&) = delete;
    ObjDefinition View() const { return ObjDefinition(&mImage, kLead); }
    std::uint8_t* Bytes() { return mBytes + kLead; }

private:
    // Views treat offset 0 as null, so the record starts a word in.
    static constexpr unsigned int kLead = 4;
    std::uint8_t mBytes[kLead + ObjDefinition::kSize] = {};
    EQImage mImage;
};

// Copies the record's bytes, zero where the image holds none.
void CopyObjDefinition(const ObjDefinition& source, std::uint8_t* out);

class ObjectDataObjDefinition : public ConsoleObject<ObjectDataInterface, kIID_ObjDefinition>
{
public:
    static constexpr int kResourceType = static_cast<int>(MakeMagic("OBJD"));

    ObjectDataObjDefinition() = default;
    ObjectDataObjDefinition(const ObjectDataObjDefinition&) = delete;
    ObjectDataObjDefinition& operator=(const ObjectDataObjDefinition&) = delete;
    ~ObjectDataObjDefinition() override;

    // False when the name is empty.
    virtual bool GetResourceName(StringBuffer* out) const;
    virtual unsigned int GetResourceType() const { return kResourceType; }
    virtual bool LoadFromQDataByID(unsigned int fileId, short id);
    // Refuses a chunk that is not one whole definition.
    virtual bool LoadFromIFFByID(unsigned int fileId, short id);
    virtual bool SaveToIFFFile(unsigned int fileId, short id, StringBuffer& name);
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }

    void Reset();
    // The definition outlives the reader.
    void Detach() { mOwnsDefinition = false; }
    ObjectDataObjDefinition& operator=(const ObjDefinition& definition);
    // Points at the block, owning it when asked and the block is not null.
    void SetObjDefinition(ObjDefinitionBlock* definition, bool own);
    void SetResourceName(const StringBuffer* name) { mResourceName = name ? name->c_str() : ""; }
    void SetResID(short id) { mResID = id; }

    short GetResID() const { return mResID; }
    bool OwnsDefinition() const { return mOwnsDefinition; }
    // The definition, invalid when the reader is empty.
    const ObjDefinition& GetDefinition() const { return mDefinition; }

private:
    std::string mResourceName;
    short mResID = 0;
    bool mOwnsDefinition = false;
    ObjDefinition mDefinition;
    // The block behind mDefinition when it is one; the chunk copy is the
    // reader's own whatever the owning flag says.
    ObjDefinitionBlock* mpBlock = nullptr;
    bool mOwnsChunkCopy = false;
};
