// The records of the compiled object database, read in place through views
// over its big-endian image. Each object file of the database is one ResFile
// record; its counted vectors hold the object data of every kind, each vector
// sorted by its elements' ids. A view reads its fields by their offsets and
// answers zero for anything that does not lie inside the image, so a damaged
// database gives empty data, never a read outside it.
#pragma once

#include "engine/formats/ERQuickdata.h"

#include <cstdint>

// A localised text reference of the database: a pointer word to its key, an
// 8-bit text. The localisation service maps the key to the text of the
// current language; without a translation the key itself is the text.
struct ELocStringRef : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 4;
    const char* Key() const { return String(0); }
};

// An 8-bit string set (12 bytes).
struct AStringSet : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    VECTOR<const char*> Strings() const { return VECTOR<const char*>(*this, 0); }
    int Id() const { return I16(8); }
};

// A localised string set (12 bytes): text references instead of texts.
struct WStringSet : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    VECTOR<ELocStringRef> Strings() const { return VECTOR<ELocStringRef>(*this, 0); }
    int Id() const { return I16(8); }
};

// The extension record of a definition; its layout past the pool flag is
// read by the subsystems that use it.
struct ObjDefinitionExtension : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    bool IsSwimmingPool() const { return U8(8) != 0; }
};

// An object definition (196 bytes). Fields the catalogue and the object core
// read have names; every other even offset is a signed 16-bit attribute read
// by position.
struct ObjDefinition : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 196;
    enum FieldOffset : unsigned int
    {
        kStackSizeOffset = 4,
        kTreeTableIDOffset = 14,
        kLeadValueOffset = 16,
        kTypeOffset = 18,
        kGroupIDOffset = 20,
        kSubIndexOffset = 22,
        kGUIDOffset = 28,
        kSkipOffset = 32,
        kPriceOffset = 36,
        kSlotResIDOffset = 40,
        kStyleOffset = 42,
        kHeightOffset = 56,
        kSingletonOffset = 84,
        kSubTileKeyOffset = 112,
        kAttrCountOffset = 116,
        kStaticAttrCountOffset = 118,
        kLeadFlagOffset = 126,
        kArraySizeOffset = 130,
        kTileWidthOffset = 134,
        kBuildModeTypeOffset = 138,
        // A chair's directions to sit down from and stand up to: bit n is
        // compass direction n relative to the chair's facing.
        kChairDirectionsOffset = 148,
        kFootprintOffset = 154,
        kTypeAttrCountOffset = 180,
        kFlagsOffset = 182,
        kResIDOffset = 188,
        kExtensionOffset = 192,
    };
    // The sub index of a group's master.
    static constexpr short kMasterSubIndex = -1;

    short GetResID() const { return I16(kResIDOffset); }
    int Id() const { return GetResID(); }
    short Field(unsigned int offset) const { return I16(offset); }
    unsigned int GetGUID() const { return U32(kGUIDOffset); }
    short GetType() const { return I16(kTypeOffset); }
    short GetGroupID() const { return I16(kGroupIDOffset); }
    short GetSubIndexField() const { return I16(kSubIndexOffset); }
    bool IsSingleTile() const { return GetGroupID() == 0; }
    bool IsMasterObject() const { return !IsSingleTile() && GetSubIndexField() == kMasterSubIndex; }
    // x from the high byte (signed), y from the low byte (0 to 255).
    void GetMultiTileOffsets(int& x, int& y) const
    {
        const unsigned short packed = U16(kSubIndexOffset);
        x = static_cast<signed char>(packed >> 8);
        y = packed & 0xFF;
    }
    static short GetSubIndex(int x, int y) { return static_cast<short>((x << 8) | (y & 0xFF)); }
    ObjDefinitionExtension GetExtension() const { return Row<ObjDefinitionExtension>(kExtensionOffset); }
};

// One advertisement of a tree-table entry (12 bytes).
struct TreeTableAd : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    short GetPersonalityAd() const { return I16(0); }
    short GetMin() const { return I16(2); }
    short GetRange() const { return I16(4); }
    // The motive in the older numbering.
    int GetMotive() const { return I32(8); }
};

// One interaction of a tree table (36 bytes).
struct TreeTableEntry : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 36;
    short GetCheckTreeID() const { return I16(0); }
    short GetActionTreeID() const { return I16(2); }
    VECTOR<TreeTableAd> Ads() const { return VECTOR<TreeTableAd>(*this, 4); }
    float GetCustomAttenuationValue() const { return F32(8); }
    unsigned int GetAttenuationCode() const { return U32(12); }
    unsigned int GetFlags() const { return U32(16); }
    short GetIndex() const { return I16(20); }
    short GetAutonomyThreshold() const { return I16(22); }
    short GetJoinIndex() const { return I16(24); }
    short GetOrderIndex() const { return I16(26); }
    ELocStringRef GetName() const { return Inline<ELocStringRef>(28); }
    unsigned int GetActivation() const { return U32(32); }
    int Id() const { return GetIndex(); }
    // The attenuation of the record's whole code and custom value.
    float GetAttenuationValue(bool visitor) const;
};

// A tree table (12 bytes): its entries sorted by their index.
struct TreeTable : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 12;
    VECTOR<TreeTableEntry> Entries() const { return VECTOR<TreeTableEntry>(*this, 0); }
    short GetID() const { return I16(6); }
    short GetPrefixCheckTreeID() const { return I16(8); }
    int Id() const { return GetID(); }

    // Record lookups by position; null or -1 when nothing matches.
    TreeTableEntry GetNthEntry(int n) const { return Entries().VectorGetByIndex(n); }
    int GetIndexOfResource(short index) const;
    int GetIndexByTreeID(short checkTree, short actionTree) const;
    int GetIndexOfNthOrderedEntry(int n) const;
};

// A slot descriptor as the database stores it (76 bytes).
struct SlotDescriptorRecord : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 76;
};

// A slot list (8 bytes).
struct SlotDescList : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    VECTOR<SlotDescriptorRecord> Slots() const { return VECTOR<SlotDescriptorRecord>(*this, 0); }
    int Id() const { return I32(4); }
};

// A function table (148 bytes): the tree and the check tree of each of the
// 36 entry points.
struct ObjFnData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 148;
    static constexpr int kEntryCount = 36;
    int Id() const { return I32(0); }
    short GetTreeID(int entry) const { return I16(4 + 2 * static_cast<unsigned int>(entry)); }
    short GetCheckTreeID(int entry) const { return I16(76 + 2 * static_cast<unsigned int>(entry)); }
};

// One behaviour constant (8 bytes): its value first.
struct BehaviorConstantValue : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    short GetValue() const { return I16(0); }
};

// A set of behaviour constants (16 bytes).
struct BehaviorConstants : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 16;
    int Id() const { return I32(0); }
    VECTOR<BehaviorConstantValue> Values() const { return VECTOR<BehaviorConstantValue>(*this, 4); }
};

// A property reference of the animation subsystem, which reads it.
struct PropRef : ERQRow
{
    using ERQRow::ERQRow;
};

// A property table (8 bytes): pointers to property references.
struct PropRefTable : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    VECTOR<ERQRef<PropRef>> Refs() const { return VECTOR<ERQRef<PropRef>>(*this, 0); }
    int Id() const { return I16(4); }
};

// A sound info (8 bytes).
struct SndInfo : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 8;
    int Id() const { return I32(0); }
    unsigned int GetSoundID() const { return U32(4); }
};

// One object file of the database (76 bytes).
struct ResFile : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 76;
    // The fields, which the database compiler writes at the same offsets.
    enum FieldOffset : unsigned int
    {
        kDefinitionsAt = 0,
        kAnimTablesAt = 4,
        kPropTablesAt = 8,
        kTreeSetAt = 12,
        kStringSetsAt = 16,
        kLocStringSetsAt = 20,
        kSoundsAt = 24,
        kCatalogAt = 28,
        kConstantsAt = 32,
        kTreeTablesAt = 36,
        kSlotListsAt = 40,
        kFnTablesAt = 44,
        kFloatConstantsAt = 48,
        kSemiGlobalAt = 52,
        kCharacterRowAt = 56,
        kNameAt = 72,
    };
    VECTOR<ObjDefinition> Definitions() const { return VECTOR<ObjDefinition>(*this, kDefinitionsAt); }
    VECTOR<PropRefTable> PropTables() const { return VECTOR<PropRefTable>(*this, kPropTablesAt); }
    unsigned int GetTreeSetID() const { return U32(kTreeSetAt); }
    VECTOR<AStringSet> StringSets() const { return VECTOR<AStringSet>(*this, kStringSetsAt); }
    VECTOR<WStringSet> LocStringSets() const { return VECTOR<WStringSet>(*this, kLocStringSetsAt); }
    VECTOR<SndInfo> SoundInfos() const { return VECTOR<SndInfo>(*this, kSoundsAt); }
    VECTOR<BehaviorConstants> Constants() const { return VECTOR<BehaviorConstants>(*this, kConstantsAt); }
    VECTOR<TreeTable> TreeTables() const { return VECTOR<TreeTable>(*this, kTreeTablesAt); }
    VECTOR<SlotDescList> SlotLists() const { return VECTOR<SlotDescList>(*this, kSlotListsAt); }
    VECTOR<ObjFnData> FnTables() const { return VECTOR<ObjFnData>(*this, kFnTablesAt); }
    // The file whose semi-global trees this one shares, or an invalid view.
    ResFile GetSemiGlobalFile() const { return Row<ResFile>(kSemiGlobalAt); }
    const char* GetCharacterRowName() const { return String(kCharacterRowAt); }
    const char* GetName() const { return String(kNameAt); }
};

// The identity of an object file: stable across loads, unlike the address of
// its name, so saved data and the catalogue can name the file by it. Never
// 0xFFFFFFFF, which names no file.
unsigned int ObjectFileIdentity(const ResFile& record);

// Binary search of a vector sorted by its elements' signed ids (Id()); an
// invalid element when none matches.
template <typename T> T FindRes(const VECTOR<T>& elements, int id)
{
    unsigned int first = 0;
    unsigned int end = elements.size();
    while (end > first)
    {
        const unsigned int count = end - first;
        if (count == 1)
        {
            T only = elements[first];
            return only.Id() == id ? only : T();
        }
        const unsigned int middle = first + count / 2;
        T candidate = elements[middle];
        if (candidate.Id() == id)
            return candidate;
        if (id < candidate.Id())
            end = middle;
        else
            first = middle + 1;
    }
    return T();
}

// Index access from 1: element i - 1, invalid outside 1..count.
template <typename T> T GetResByIndex(const VECTOR<T>& elements, int index)
{
    return index < 1 ? T() : elements.VectorGetByIndex(index - 1);
}
