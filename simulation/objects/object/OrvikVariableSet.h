// The 74 numbered 16-bit data fields of a simulated object. Most objects keep
// most fields at a value that depends only on their category, so a field
// lives in one of three places: an inline slot (the ten fields read on every
// tick), the object's own sparse map (values that differ from the category's,
// and the fields every object must own), or the one shared map of defaults of
// its category.
#pragma once

#include "simulation/objects/object/byte_key_map.h"

#include <cstdint>

class ReconBuffer;
class cXObject;

class OrvikVariableSet
{
public:
    static constexpr int kFieldCount = 74;
    static constexpr int kCategoryCount = 19;
    static constexpr int kInlineCount = 10;
    // A stored key set can name keys up to this many (its third word has 16
    // bits from the version below on).
    static constexpr int kStoredKeyCount = 80;
    static constexpr int kWideKeysVersion = 149;

    using FieldMap = tavstd::byte_key_map<kFieldCount, short>;
    using CategoryMaps = tavstd::byte_key_map<kCategoryCount, FieldMap>;

    OrvikVariableSet() = default;
    OrvikVariableSet(const OrvikVariableSet&) = default;
    OrvikVariableSet& operator=(const OrvikVariableSet&) = default;

    // Sets the defaults for an object of its category, its id and its slots.
    void Initialize(cXObject* object);
    void Initialize(int category, short objectId, int objectSlotCount);

    // The cell of a field: its inline slot, else the own value, else the
    // category value, else the invalid cell (which holds 0).
    short* operator[](int field) const;
    // The read of every tick: an inline field costs a table lookup.
    short Get(int field) const
    {
        if (!s_serializing && static_cast<unsigned int>(field) < static_cast<unsigned int>(kFieldCount))
        {
            const int slot = s_indexLookup[field];
            if (slot >= 0)
                return mInline[slot];
        }
        return ReadStored(field);
    }
    // Stores a value and answers the cell that holds it; the invalid cell
    // when the value could not be stored.
    short* WriteVar(int field, short value);
    // The loading form of a write.
    void Insert(std::pair<unsigned long, short> entry);
    void RemoveInstanceVariable(unsigned char field);
    bool Contains(int field) const;
    static bool IsUsed(int field) { return field >= 0 && field < kFieldCount && s_VariablesUsed[field] != 0; }
    static bool IsForced(int field)
    {
        return field >= 0 && field < kFieldCount && s_IsForcedInstanceVariable[field] != 0;
    }
    // Zeroes every own value; the keys stay.
    void Reset();

    static FieldMap* GetCategoryVariableMap(unsigned short category);
    static FieldMap* CreateCategoryVariableMap(unsigned short category);
    static void ShrinkToExactSize(FieldMap& map);

    void ReconStream(ReconBuffer* buffer, int version);
    // Streams the key set of the own map (or reads one into `keys`); the
    // number of keys. `keys` holds up to kStoredKeyCount keys as three words.
    static int ReconKeyBitSet(ReconBuffer* buffer, int version, std::uint32_t keys[3]);

    int GetCategory() const { return mCategory; }
    const FieldMap& GetOwnMap() const { return mOwn; }
    // The inline slot of a field, or -1.
    static int InlineSlot(int field) { return field >= 0 && field < kFieldCount ? s_indexLookup[field] : -1; }
    static const short* InvalidReference() { return &s_InvalidReference; }

    // While set, every access bypasses the inline slots (initialisation and
    // the save stream).
    static unsigned char s_serializing;

    static const signed char s_indexLookup[kFieldCount];
    static const unsigned char s_VariablesUsed[kFieldCount];
    static const unsigned char s_IsForcedInstanceVariable[kFieldCount];
    // The fields of the inline slots, in slot order.
    static const unsigned char s_inlineFields[kInlineCount];

private:
    FieldMap* CategoryMap() const { return GetCategoryVariableMap(mCategory); }
    void LoadInlineSlots();
    // The value of operator[]'s cell, without asking again what Get asked.
    short ReadStored(int field) const;
    static short* Invalid();

    FieldMap mOwn;
    std::uint8_t mCategory = 0;
    short mInline[kInlineCount] = {};

    static short s_InvalidReference;
};
