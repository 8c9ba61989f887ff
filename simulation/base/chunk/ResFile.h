// The records of the compiled object database, read in place through views
// over its big-endian image. Each object file of the database is one ResFile
// record; its counted vectors hold the object data of every kind, each vector
// sorted by its elements' ids. A view reads its fields by their offsets and
// answers zero for anything that does not lie inside the image, so a damaged
// database gives empty data, never a read outside it.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/chunk/ObjectDbLayout.h"

#include <cstdint>
#include <string>
#include <vector>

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
    static constexpr unsigned int kSize = AStringSetLayout::kSize;
    VECTOR<const char*> Strings() const { return VECTOR<const char*>(*this, AStringSetLayout::kStringsAt); }
    int Id() const { return I16(AStringSetLayout::kIdAt); }
};

// A localised string set (12 bytes): text references instead of texts.
struct WStringSet : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = WStringSetLayout::kSize;
    VECTOR<ELocStringRef> Strings() const { return VECTOR<ELocStringRef>(*this, WStringSetLayout::kStringsAt); }
    int Id() const { return I16(WStringSetLayout::kIdAt); }
};

// One object-animation definition of a display record.
struct ObjAnimDef : ERQRow
{
    using ERQRow::ERQRow;
    using Layout = ObjAnimDefLayout;
    static constexpr unsigned int kSize = Layout::kSize;
    unsigned int GetModelID() const { return U32(Layout::kModelAt); }
    unsigned int GetEffectID() const { return U32(Layout::kEffectAt); }
    unsigned int GetAnimationID() const { return U32(Layout::kAnimationAt); }
    unsigned int GetSearchShaderID() const { return U32(Layout::kSearchShaderAt); }
    unsigned int GetShaderID() const { return U32(Layout::kShaderAt); }
    unsigned int GetLight() const { return U32(Layout::kLightAt); }
    int GetStateID() const { return I32(Layout::kStateAt); }
};

// The display record of a definition.
struct ObjDefinitionExtension : ERQRow
{
    using ERQRow::ERQRow;
    using Layout = ObjDefinitionExtensionLayout;
    static constexpr unsigned int kSize = Layout::kSize;
    bool IsWallMounted() const { return U8(Layout::kWallMountedAt) != 0; }
    bool IsCounterTop() const { return U8(Layout::kCounterTopAt) != 0; }
    bool IsSink() const { return U8(Layout::kSinkAt) != 0; }
    bool IsSwimmingPool() const { return U8(Layout::kPoolAt) != 0; }
    bool SharesInstance() const { return U8(Layout::kSharedInstanceAt) != 0; }
    unsigned int GetShaderID() const { return U32(Layout::kShaderAt); }
    unsigned int GetCharacterID() const { return U32(Layout::kCharacterAt); }
    VECTOR<ObjAnimDef> AnimDefs() const { return VECTOR<ObjAnimDef>(*this, Layout::kAnimDefsAt); }
    VECTOR<float> LevelHeights() const { return VECTOR<float>(*this, Layout::kLevelHeightsAt); }
    // A counted vector of the record whose pointer and count both fit the
    // image: empty is fine; a pointer outside the image, or a count the
    // bytes after it cannot hold, is refused with the numbers in `error`.
    bool CheckVector(unsigned int field, unsigned int elementSize, const char* name, std::string* error) const;
    // The storey heights, checked; false (and out empty) when refused.
    bool GetLevelHeights(std::vector<float>& out, std::string* error) const;
    // The object-animation definitions, checked; false (and out empty) when
    // refused.
    bool GetAnimDefs(std::vector<ObjAnimDef>& out, std::string* error) const;
};

// An object definition (196 bytes). Fields the catalogue and the object core
// read have names; every other even offset is a signed 16-bit attribute read
// by position.
struct ObjDefinition : ERQRow, ObjDefinitionLayout
{
    using ERQRow::ERQRow;
    // The sub index of a group's master.
    static constexpr short kMasterSubIndex = -1;

    short GetResID() const { return I16(kResIDOffset); }
    int Id() const { return GetResID(); }
    short Field(unsigned int offset) const { return I16(offset); }
    unsigned int GetGUID() const { return U32(kGUIDOffset); }
    short GetType() const { return I16(kTypeOffset); }
    short GetCatalogType() const { return I16(kCatalogTypeOffset); }
    unsigned int GetColourParentGUID() const { return U32(kColourParentOffset); }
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
    static constexpr unsigned int kSize = TreeTableAdLayout::kSize;
    short GetPersonalityAd() const { return I16(TreeTableAdLayout::kPersonalityAt); }
    short GetMin() const { return I16(TreeTableAdLayout::kMinAt); }
    short GetRange() const { return I16(TreeTableAdLayout::kRangeAt); }
    // The motive in the older numbering.
    int GetMotive() const { return I32(TreeTableAdLayout::kMotiveAt); }
};

// One interaction of a tree table (36 bytes).
struct TreeTableEntry : ERQRow
{
    using ERQRow::ERQRow;
    using Layout = TreeTableEntryLayout;
    static constexpr unsigned int kSize = TreeTableEntryLayout::kSize;
    short GetCheckTreeID() const { return I16(Layout::kCheckTreeAt); }
    short GetActionTreeID() const { return I16(Layout::kActionTreeAt); }
    VECTOR<TreeTableAd> Ads() const { return VECTOR<TreeTableAd>(*this, Layout::kAdsAt); }
    float GetCustomAttenuationValue() const { return F32(Layout::kCustomAttenuationAt); }
    unsigned int GetAttenuationCode() const { return U32(Layout::kAttenuationAt); }
    unsigned int GetFlags() const { return U32(Layout::kFlagsAt); }
    short GetIndex() const { return I16(Layout::kIndexAt); }
    short GetAutonomyThreshold() const { return I16(Layout::kAutonomyThresholdAt); }
    short GetJoinIndex() const { return I16(Layout::kJoinIndexAt); }
    short GetOrderIndex() const { return I16(Layout::kOrderIndexAt); }
    ELocStringRef GetName() const { return Inline<ELocStringRef>(Layout::kNameAt); }
    unsigned int GetActivation() const { return U32(Layout::kActivationAt); }
    int Id() const { return GetIndex(); }
    // The attenuation of the record's whole code and custom value.
    float GetAttenuationValue(bool visitor) const;
};

// A tree table (12 bytes): its entries sorted by their index.
struct TreeTable : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = TreeTableLayout::kSize;
    VECTOR<TreeTableEntry> Entries() const { return VECTOR<TreeTableEntry>(*this, TreeTableLayout::kEntriesAt); }
    short GetID() const { return I16(TreeTableLayout::kIdAt); }
    short GetPrefixCheckTreeID() const { return I16(TreeTableLayout::kPrefixCheckTreeAt); }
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
    static constexpr unsigned int kSize = SlotDescriptorLayout::kSize;
};

// A slot list (8 bytes).
struct SlotDescList : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = SlotDescListLayout::kSize;
    VECTOR<SlotDescriptorRecord> Slots() const
    {
        return VECTOR<SlotDescriptorRecord>(*this, SlotDescListLayout::kSlotsAt);
    }
    int Id() const { return I32(SlotDescListLayout::kIdAt); }
};

// A function table (148 bytes): the tree and the check tree of each of the
// 36 entry points.
struct ObjFnData : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = ObjFnDataLayout::kSize;
    static constexpr int kEntryCount = static_cast<int>(ObjFnDataLayout::kEntryCount);
    int Id() const { return I32(ObjFnDataLayout::kIdAt); }
    short GetTreeID(int entry) const { return I16(ObjFnDataLayout::TreeAt(static_cast<unsigned int>(entry))); }
    short GetCheckTreeID(int entry) const
    {
        return I16(ObjFnDataLayout::CheckTreeAt(static_cast<unsigned int>(entry)));
    }
};

// One behaviour constant (8 bytes): its value first.
struct BehaviorConstantValue : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = BehaviorConstantValueLayout::kSize;
    short GetValue() const { return I16(BehaviorConstantValueLayout::kValueAt); }
};

// A set of behaviour constants (16 bytes).
struct BehaviorConstants : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = BehaviorConstantsLayout::kSize;
    int Id() const { return I32(BehaviorConstantsLayout::kIdAt); }
    VECTOR<BehaviorConstantValue> Values() const
    {
        return VECTOR<BehaviorConstantValue>(*this, BehaviorConstantsLayout::kValuesAt);
    }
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
    static constexpr unsigned int kSize = PropRefTableLayout::kSize;
    VECTOR<ERQRef<PropRef>> Refs() const { return VECTOR<ERQRef<PropRef>>(*this, PropRefTableLayout::kPropsAt); }
    int Id() const { return I16(PropRefTableLayout::kIdAt); }
};

// A sound info (8 bytes).
struct SndInfo : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = SndInfoLayout::kSize;
    int Id() const { return I32(SndInfoLayout::kIdAt); }
    unsigned int GetSoundID() const { return U32(SndInfoLayout::kSoundAt); }
};

// One object file of the database (76 bytes).
struct ResFile : ERQRow, ResFileLayout
{
    using ERQRow::ERQRow;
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
template <typename T>
T FindRes(const VECTOR<T>& elements, int id)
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
template <typename T>
T GetResByIndex(const VECTOR<T>& elements, int index)
{
    return index < 1 ? T() : elements.VectorGetByIndex(index - 1);
}
