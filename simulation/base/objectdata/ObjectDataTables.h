// The smaller kinds of object data: function tables (the tree of each entry
// point), behaviour constants, property tables, string sets and sound infos,
// each a read-only view of the object database, and behaviour constants also
// in their chunk-file form; and the zeroed attribute blocks of object types.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/objectdata/ObjectData.h"

#include <memory>
#include <vector>

// The 36 entry points of an object kind.
inline constexpr int kObjEntryPointCount = 36;
// Tree numbers are shorts throughout, here and in the getters and setters of ObjFnTable.
inline constexpr short kGlobalInitTreeID = 271;
inline constexpr short kGlobalMainTreeID = 391;

// Interface for the two tree numbers of an entry point: the tree itself and its check tree. By
// default it is read-only. Saving and naming answer false, while the two setters return nothing,
// so a caller cannot tell that a value was dropped unless the concrete class overrides them.
class ObjFnTable : public IObjectDataResource
{
public:
    // Negative, so it can be told from the 0 that Load returns on success.
    static constexpr int kNotFound = -98;

    ~ObjFnTable() override = default;
    bool SaveDataByID(const ObjectDataID&) override { return false; }
    bool GetResourceName(StringBuffer&) const override { return false; }
    bool SetResourceName(const StringBuffer&) override { return false; }

    // The definition is not read: the built table runs the global trees.
    virtual void BuildFromOldEntries(const ObjDefinition* definition) = 0;
    // 0 for an entry point outside 0..35 or without a tree.
    virtual short GetTreeID(int entry) const = 0;
    virtual short GetCheckTreeID(int entry) const = 0;
    virtual void SetTreeID(int, short) {}
    virtual void SetCheckTreeID(int, short) {}
    // 0 when the record was found and kept, kNotFound otherwise.
    virtual int Load(unsigned int fileId, short id) = 0;
};

// Has room for two sources: a record kept from the database in mLoaded, and a table made by
// BuildFromOldEntries in mBuilt. mBuilt stays null until a table is built.
class ObjFnTableQuickData : public ConsoleObject<ObjFnTable, kIID_ObjFnTable>
{
public:
    static ObjFnTableQuickData* CreateInstance() { return new ObjFnTableQuickData; }

    ObjectDataID GetDataID() const override { return mDataID; }
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    int GetSourceKind() const override { return kSourceQuickData; }
    void BuildFromOldEntries(const ObjDefinition* definition) override;
    short GetTreeID(int entry) const override;
    short GetCheckTreeID(int entry) const override;
    int Load(unsigned int fileId, short id) override;
    // The pointer overloads are not part of ObjFnTable, so they are reached through this class
    // only. A bare 0 as first argument is ambiguous between the file id and the pointers, and must
    // be given a type first.
    int Load(iResFile* file, short id);
    // From a file's record the caller holds.
    int Load(const ResFile* record, short id);

private:
    // kNoObjectFile is the identity for which ObjectDatabase finds no file, so an unloaded table
    // names nothing.
    ObjectDataID mDataID{kNoObjectFile, 0};
    ObjFnData mLoaded;
    // The built table: trees, then check trees.
    std::unique_ptr<short[]> mBuilt;
};

// Shared base of the database and chunk-file readers. Count and tuning flag live together in one
// 16-bit word: the low 15 bits count the values and the top bit is the flag. A word of 0x8005
// means five values with the flag set, and 0x0005 the same five without it.
class ObjectDataBehaviorConstants : public IObjectDataResource
{
public:
    static constexpr int kResourceType = static_cast<int>(MakeMagic("BCON"));
    // Also the largest count the word can hold, 32767.
    static constexpr int kCountMask = 0x7FFF;
    static constexpr int kTuningBit = 0x8000;

    ~ObjectDataBehaviorConstants() override = default;
    ObjectDataID GetDataID() const override { return mDataID; }
    bool GetResourceName(StringBuffer& out) const override
    {
        // An empty name is still reported as success here. A reader that keeps real names
        // overrides this, as IFFBehaviorConstants does.
        out.erase();
        return true;
    }
    bool SetResourceName(const StringBuffer&) override { return false; }

    virtual int CountValues() const { return mCountAndFlag & kCountMask; }
    virtual void SetValueCount(int count);
    virtual bool IsTuning() const { return (mCountAndFlag & kTuningBit) != 0; }
    virtual void SetIsTuning(bool tuning);
    virtual const char* GetValueName(int i) const;
    virtual void SetValue(int i, short value);
    virtual void SetValueName(int i, const char* name);
    virtual short GetValue(int i) const;

protected:
    // The upper bound comes from the virtual CountValues, so the check follows the header word and
    // not the arrays. With five values 0 to 4 pass, and with none every index fails.
    bool InRange(int i) const { return i >= 0 && i < CountValues(); }

    // Must agree with the room in mNames and mValues wherever those are used, because a unique_ptr
    // to an array carries no length of its own.
    unsigned short mCountAndFlag = 0;
    ObjectDataID mDataID{kNoObjectFile, 0};
    std::unique_ptr<BString[]> mNames;
    std::unique_ptr<short[]> mValues;
};

// Reader over a database record. The setters for the count, values and names do nothing and report
// nothing, so edits are lost silently. SetIsTuning is not overridden and stays the base version.
// Every value has the empty string as its name.
class QuickDataBehaviorConstants : public ConsoleObject<ObjectDataBehaviorConstants, kIID_BehaviorConstants>
{
public:
    // From the "QdBcon" pool of 50 readers, then the main heap.
    static constexpr int kPoolBlocks = 50;
    // These replace the global operators for this class. Deleting through a base pointer still
    // reaches the matching operator delete, because the base destructor is virtual.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static int GetPoolUsedBlocks();

    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    int GetSourceKind() const override { return kSourceQuickData; }
    void SetValueCount(int) override {}
    const char* GetValueName(int) const override { return ""; }
    void SetValue(int, short) override {}
    void SetValueName(int, const char*) override {}
    short GetValue(int i) const override;

private:
    void Keep(const BehaviorConstants& record);

    // Holds the record view, so GetValue need not go through the arrays of the base class.
    BehaviorConstants mRecord;
};

// The editable form, read from a chunk file. It keeps the base setters that
// QuickDataBehaviorConstants turns off, and adds saving and a resource name of its own.
class IFFBehaviorConstants : public ConsoleObject<ObjectDataBehaviorConstants, kIID_BehaviorConstants>
{
public:
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    bool SaveDataByID(const ObjectDataID& id) override;
    int GetSourceKind() const override { return kSourceIFF; }
    bool GetResourceName(StringBuffer& out) const override;
    bool SetResourceName(const StringBuffer& name) override;

private:
    // Refuses a block shorter than the values its header counts.
    bool Read(iResFile* file, Memory::HandleNode* handle);

    StackString<64> mResourceName;
};

// The four operations on a raw 'BCON' header word.
namespace OrvikBehaviorConstants
{
inline int CountValues(unsigned short header)
{
    return header & ObjectDataBehaviorConstants::kCountMask;
}
inline bool IsTuning(unsigned short header)
{
    return (header & ObjectDataBehaviorConstants::kTuningBit) != 0;
}
// Replaces the low 15 bits and keeps the flag: 0x8003 with a count of 5 becomes 0x8005. A count
// above 32767 is cut to its low 15 bits and cannot spill into the flag, so 0x8001 is stored as 1.
inline void SetValueCount(unsigned short& header, int count)
{
    header = static_cast<unsigned short>((header & ObjectDataBehaviorConstants::kTuningBit) |
                                         (count & ObjectDataBehaviorConstants::kCountMask));
}
// Touches the top bit only, so the count survives: 0x0005 becomes 0x8005 and back. The arithmetic
// is done in int, hence the cast back to 16 bits.
inline void SetIsTuning(unsigned short& header, bool tuning)
{
    header = static_cast<unsigned short>(tuning ? header | ObjectDataBehaviorConstants::kTuningBit
                                                : header & ~ObjectDataBehaviorConstants::kTuningBit);
}
} // namespace OrvikBehaviorConstants

// Unlike the other kinds here this is no IObjectDataResource. CreateInstance hands over sole
// ownership in a unique_ptr, and no reference count is involved.
class PropTable
{
public:
    static constexpr int kNotFound = -1;
    static std::unique_ptr<PropTable> CreateInstance();

    virtual ~PropTable() = default;
    virtual int Load(unsigned int fileId, short id) = 0;
    virtual short GetID() const = 0;
    // Invalid when i is not below the count.
    virtual PropRef GetEntry(int i) const = 0;
    virtual int Query() const { return 0; }
    virtual int CountEntries() const = 0;
};

class PropTableImpl : public PropTable
{
public:
    int Load(unsigned int fileId, short id) override;
    // The cast keeps 16 bits and reads them as signed, so an id of 40000 is returned as -25536.
    short GetID() const override { return static_cast<short>(mRecord.Id()); }
    PropRef GetEntry(int i) const override { return mRecord.Refs().VectorGetByIndex(i); }
    int CountEntries() const override { return static_cast<int>(mRecord.Refs().size()); }

private:
    PropRefTable mRecord;
};

// Strings come in two forms, narrow through GetString and 16-bit through GetLocString, each with
// its own setter and loader. Both forms number strings from 1, so a loop runs from 1 to the count
// inclusive.
class StringSet : public IObjectDataResource
{
public:
    static constexpr int kTypeSTR = static_cast<int>(MakeMagic("STR#"));
    static constexpr int kTypeCST = static_cast<int>(MakeMagic("CST"));

    static StringSet* CreateInstance();
    static void DestroyInstance(StringSet* set);

    ~StringSet() override = default;
    virtual int Count(char language) const = 0;
    // Counts for language 0 only; another language may need its own call to Count.
    int size() const { return Count(0); }
    // From 1; null without a set or outside 1..count.
    virtual const char* GetString(int n, char language) const = 0;
    // From 1; "MissingStrSetImpl" without a localised set or outside 1..count.
    virtual const unsigned short* GetLocString(int n, bool gendered) const = 0;
    virtual void GetName(StringBuffer* out) const = 0;
    virtual void SetInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language) = 0;
    virtual void SetLocInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language) = 0;
    virtual int LoadRes(unsigned int fileId, short id) = 0;
    virtual int LoadLocRes(unsigned int fileId, short id) = 0;
    virtual int Save(unsigned int, short) { return 0; }
    virtual int GetLoadStatus() const { return 0; }
    virtual int Query2() const { return 0; }
    virtual short GetID() const = 0;
};

// Keeps the narrow and the localised set side by side, as two separate members.
class QuickStringSet : public ConsoleObject<StringSet, kIID_StringSet>
{
public:
    // The identity is not remembered, whatever was loaded. GetID still gives the number of the
    // set.
    ObjectDataID GetDataID() const override { return ObjectDataID{kNoObjectFile, 0}; }
    // LoadRes returns 0 for success, which becomes true here. The unsigned sub-id is passed on as
    // a signed 16-bit id with the same bits.
    bool LoadFromDataID(const ObjectDataID& id) override { return LoadRes(id.id, static_cast<short>(id.subId)) == 0; }
    bool LoadFromIndex(unsigned int fileId, int index) override;
    bool GetResourceName(StringBuffer&) const override { return false; }
    bool SetResourceName(const StringBuffer&) override { return false; }
    int GetSourceKind() const override { return kSourceQuickData; }

    int Count(char language) const override;
    const char* GetString(int n, char language) const override;
    const unsigned short* GetLocString(int n, bool gendered) const override;
    void GetName(StringBuffer* out) const override
    {
        // A null buffer is accepted and left alone.
        if (out)
            out->erase();
    }
    void SetInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language) override;
    void SetLocInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language) override;
    // The same with the object file itself.
    void SetInfo(iResFile* file, short id, unsigned int type, bool flag, char language);
    void SetLocInfo(iResFile* file, short id, unsigned int type, bool flag, char language);
    int LoadRes(unsigned int fileId, short id) override;
    int LoadLocRes(unsigned int fileId, short id) override;
    // Taken from the narrow set, not from mLocSet.
    short GetID() const override { return static_cast<short>(mSet.Id()); }

private:
    WStringSet mLocSet;
    AStringSet mSet;
};

class SoundInfo : public IObjectDataResource
{
public:
    ~SoundInfo() override = default;
    virtual unsigned int GetSoundID() const = 0;
};

// Copies the name and sound number into members of its own.
class QuickDataSoundInfo : public ConsoleObject<SoundInfo, kIID_SoundInfo>
{
public:
    ObjectDataID GetDataID() const override { return mDataID; }
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    bool GetResourceName(StringBuffer& out) const override
    {
        out.copy(mResourceName);
        return true;
    }
    bool SetResourceName(const StringBuffer& name) override
    {
        // Changes the name held by this object only; the database record is not written.
        mResourceName.copy(name);
        return true;
    }
    int GetSourceKind() const override { return kSourceQuickData; }
    unsigned int GetSoundID() const override { return mSoundID; }

private:
    StackString<64> mResourceName;
    unsigned int mSoundID = 0;
    ObjectDataID mDataID{kNoObjectFile, 0};
};

// Zeroed 16-bit attributes shared by every object of one type.
class ObjectTypeAttrBlock
{
public:
    // Fits a signed 16-bit value, whose top is 32767.
    static constexpr int kMaxCount = 32000;

    ObjectTypeAttrBlock(int type, int count);
    void Clear();
    // Zeroes the block and widens it to at least count values, for a saved
    // block written when the type had more; false (block unchanged) when
    // count is out of range.
    bool ResetTo(int count);
    int GetType() const { return mType; }
    int GetCount() const { return mCount; }
    // Points into the vector, so fetch it again after ResetTo, which may move the storage when it
    // widens the block.
    short* GetAttributes() { return mAttributes.data(); }
    // Gives out the vector itself. Its size must not be changed through this reference, because
    // mCount is a separate field and would not follow.
    std::vector<short>& GetValues() { return mAttributes; }

private:
    int mType;
    int mCount;
    std::vector<short> mAttributes;
};
