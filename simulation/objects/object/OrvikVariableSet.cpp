#include "simulation/objects/object/OrvikVariableSet.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/object/cXObject.h"

unsigned char OrvikVariableSet::s_serializing = 0;
short OrvikVariableSet::s_InvalidReference = 0;

// clang-format off
const signed char OrvikVariableSet::s_indexLookup[kFieldCount] = {
    5, 4, -1, -1, -1, -1, -1, -1, 0, -1,     // 0-9
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 10-19
    -1, -1, -1, -1, -1, 1, -1, -1, -1, 2,    // 20-29
    -1, -1, -1, -1, 3, -1, -1, -1, -1, 7,    // 30-39
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 40-49
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 50-59
    -1, -1, -1, -1, -1, -1, 6, -1, -1, 8,    // 60-69
    -1, -1, 9, -1,                           // 70-73
};
// clang-format on

const unsigned char OrvikVariableSet::s_inlineFields[kInlineCount] = {8, 25, 29, 34, 1, 0, 66, 39, 69, 72};

namespace
{
// Made on first use and kept for the run: objects of every later game share
// the defaults of their category.
OrvikVariableSet::CategoryMaps& CategoryMapSet()
{
    static auto* set = new OrvikVariableSet::CategoryMaps;
    return *set;
}

// Each category's map by number, for the read of a field that the object
// does not own (most reads of most fields): the set's own lookup counts
// bits. Set again whenever the set may have moved its maps.
OrvikVariableSet::FieldMap* sCategoryAt[OrvikVariableSet::kCategoryCount] = {};

void IndexCategoryMaps()
{
    OrvikVariableSet::CategoryMaps& set = CategoryMapSet();
    for (unsigned int category = 0; category < OrvikVariableSet::kCategoryCount; ++category)
        sCategoryAt[category] = set.find(category);
}

// Saving and loading hold the serialising flag for their whole length.
class Serializing
{
public:
    Serializing() { OrvikVariableSet::s_serializing = 1; }
    ~Serializing() { OrvikVariableSet::s_serializing = 0; }
    Serializing(const Serializing&) = delete;
    Serializing& operator=(const Serializing&) = delete;
};
} // namespace

// clang-format off
const unsigned char OrvikVariableSet::s_VariablesUsed[kFieldCount] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0-9
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 10-19
    1, 1, 0, 1, 1, 1, 1, 1, 1, 1,  // 20-29
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 30-39
    1, 1, 1, 1, 0, 1, 1, 1, 1, 1,  // 40-49
    1, 1, 1, 1, 1, 1, 1, 0, 1, 1,  // 50-59
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 60-69
    1, 1, 1, 1,  // 70-73
};

const unsigned char OrvikVariableSet::s_IsForcedInstanceVariable[kFieldCount] = {
    0, 1, 0, 1, 1, 0, 0, 0, 1, 0,  // 0-9
    0, 1, 0, 1, 1, 0, 0, 0, 0, 0,  // 10-19
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1,  // 20-29
    0, 0, 0, 0, 1, 0, 0, 0, 0, 0,  // 30-39
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0,  // 40-49
    0, 0, 0, 0, 0, 1, 0, 0, 0, 1,  // 50-59
    0, 0, 0, 1, 0, 0, 0, 0, 0, 1,  // 60-69
    0, 0, 1, 0,  // 70-73
};
// clang-format on

short* OrvikVariableSet::Invalid()
{
    // Callers may write through the cell; it must read 0 again for the next.
    s_InvalidReference = 0;
    return &s_InvalidReference;
}

OrvikVariableSet::FieldMap* OrvikVariableSet::GetCategoryVariableMap(unsigned short category)
{
    return category < kCategoryCount ? sCategoryAt[category] : nullptr;
}

OrvikVariableSet::FieldMap* OrvikVariableSet::CreateCategoryVariableMap(unsigned short category)
{
    CategoryMaps& set = CategoryMapSet();
    if (FieldMap* present = set.find(category))
        return present;
    FieldMap* made = set.insert(category, FieldMap());
    if (made)
        made->reserve(51);
    IndexCategoryMaps();
    return made;
}

void OrvikVariableSet::ShrinkToExactSize(FieldMap& map)
{
    FieldMap copy;
    copy.reserve(map.size());
    for (auto entry : map)
        copy.insert(entry.first, entry.second);
    map.swap(copy);
}

void OrvikVariableSet::Initialize(cXObject* object)
{
    Initialize(object ? object->GetType() : 0, object ? object->GetID() : 0, object ? object->GetObjectSlotCount() : 0);
}

void OrvikVariableSet::Initialize(int category, short objectId, int objectSlotCount)
{
    Serializing serializing;
    CategoryMaps& set = CategoryMapSet();
    if (set.capacity() < kCategoryCount)
    {
        set.reserve(kCategoryCount);
        IndexCategoryMaps();
    }
    mCategory = static_cast<std::uint8_t>(category);
    // A category beyond the table's gets no shared defaults: its fields then
    // hold only what the object owns.
    FieldMap* categoryMap = CreateCategoryVariableMap(mCategory);
    mOwn.reserve(20);
    for (int field = 0; field < kFieldCount; ++field)
    {
        if (!IsUsed(field))
            continue;
        short value = 0;
        bool own = IsForced(field);
        switch (field)
        {
        case 3:
        case 14:
            value = -1;
            own = true;
            break;
        case 11:
            value = objectId;
            own = true;
            break;
        case 29:
        case 59:
        case 69:
            own = true;
            break;
        case 67:
            value = static_cast<short>(objectSlotCount - 1);
            own = true;
            break;
        case 23:
            value = 2;
            own = false;
            break;
        case 24:
            value = GameTime::GameStartHour;
            own = false;
            break;
        case 45:
            value = GameTime::GameStartYear;
            own = false;
            break;
        case 46:
            value = GameTime::GameStartMonth;
            own = false;
            break;
        case 47:
            value = GameTime::GameStartDay;
            own = false;
            break;
        case 49:
            value = 50;
            own = false;
            break;
        case 70:
        case 71:
            value = -1;
            own = false;
            break;
        default:
            break;
        }
        // Inserts change nothing where the field is already held.
        if (own)
            mOwn.insert(static_cast<unsigned int>(field), value);
        else if (categoryMap)
            categoryMap->insert(static_cast<unsigned int>(field), value);
    }
    LoadInlineSlots();
}

void OrvikVariableSet::LoadInlineSlots()
{
    const unsigned char saved = s_serializing;
    s_serializing = 1;
    for (int slot = 0; slot < kInlineCount; ++slot)
        mInline[slot] = *(*this)[s_inlineFields[slot]];
    s_serializing = saved;
}

short* OrvikVariableSet::operator[](int field) const
{
    if (field < 0 || field >= kFieldCount)
        return Invalid();
    if (!s_serializing)
    {
        const int slot = s_indexLookup[field];
        if (slot >= 0)
            return const_cast<short*>(&mInline[slot]);
    }
    if (const short* own = mOwn.find(static_cast<unsigned int>(field)))
        return const_cast<short*>(own);
    if (FieldMap* category = CategoryMap())
    {
        if (short* shared = category->find(static_cast<unsigned int>(field)))
            return shared;
    }
    return Invalid();
}

// Two builds of the read: the maps' lookups count bits, which the processors
// that have a bit count instruction do in one, and the rest in software. The
// loader picks the one the processor runs. Clang makes no second build of a
// function the header's inline read has called before it is defined here.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define TAVS_BIT_COUNT_BUILDS __attribute__((target_clones("popcnt", "default")))
#else
#define TAVS_BIT_COUNT_BUILDS
#endif
TAVS_BIT_COUNT_BUILDS short OrvikVariableSet::ReadStored(int field) const
{
    // Get has looked at the inline slot already.
    if (field < 0 || field >= kFieldCount)
        return *Invalid();
    const unsigned int key = static_cast<unsigned int>(field);
    if (mOwn.contains(key))
        return mOwn.present(key);
    if (mCategory < kCategoryCount)
    {
        const FieldMap* category = sCategoryAt[mCategory];
        if (category && category->contains(key))
            return category->present(key);
    }
    return *Invalid();
}

short* OrvikVariableSet::WriteVar(int field, short value)
{
    if (field < 0 || field >= kFieldCount)
        return Invalid();
    const unsigned int key = static_cast<unsigned int>(field);
    if (!s_serializing)
    {
        const int slot = s_indexLookup[field];
        if (slot >= 0)
        {
            mInline[slot] = value;
            return &mInline[slot];
        }
    }
    if (IsForced(field))
    {
        short* own = mOwn.find(key);
        if (!own)
            return Invalid();
        if (*own != value)
            *own = value;
        return own;
    }
    FieldMap* category = CategoryMap();
    short* shared = IsUsed(field) && category ? category->find(key) : nullptr;
    if (!shared)
        return Invalid();
    if (*shared == value)
    {
        mOwn.erase(key);
        return shared;
    }
    short* own = mOwn.insert(key, value);
    *own = value;
    return own;
}

void OrvikVariableSet::Insert(std::pair<unsigned long, short> entry)
{
    if (entry.first >= static_cast<unsigned long>(kFieldCount))
        return;
    const int field = static_cast<int>(entry.first);
    const unsigned int key = static_cast<unsigned int>(field);
    if (!IsUsed(field))
        return;
    FieldMap* category = CategoryMap();
    const short* shared = category ? category->find(key) : nullptr;
    if (IsForced(field) || !shared)
    {
        *mOwn.insert(key, entry.second) = entry.second;
        return;
    }
    if (*shared == entry.second)
        mOwn.erase(key);
    else
        *mOwn.insert(key, entry.second) = entry.second;
}

void OrvikVariableSet::RemoveInstanceVariable(unsigned char field)
{
    if (mOwn.erase(field))
        ShrinkToExactSize(mOwn);
}

bool OrvikVariableSet::Contains(int field) const
{
    if (field < 0 || field >= kFieldCount)
        return false;
    const unsigned int key = static_cast<unsigned int>(field);
    if (mOwn.contains(key))
        return true;
    const FieldMap* category = CategoryMap();
    return category && category->contains(key);
}

void OrvikVariableSet::Reset()
{
    for (auto entry : mOwn)
        entry.second = 0;
}

int OrvikVariableSet::ReconKeyBitSet(ReconBuffer* buffer, int version, std::uint32_t keys[3])
{
    unsigned int word0 = keys[0];
    unsigned int word1 = keys[1];
    buffer->Recon32(&word0);
    buffer->Recon32(&word1);
    unsigned int word2 = 0;
    if (version >= kWideKeysVersion)
    {
        unsigned short low = static_cast<unsigned short>(keys[2] & 0xFFFF);
        buffer->Recon16(&low);
        word2 = low;
    }
    else
    {
        unsigned char low = static_cast<unsigned char>(keys[2] & 0xFF);
        buffer->Recon8(&low);
        word2 = low;
    }
    keys[0] = word0;
    keys[1] = word1;
    keys[2] = word2;
    return static_cast<int>(tavstd::detail::CountBits(word0) + tavstd::detail::CountBits(word1) +
                            tavstd::detail::CountBits(word2));
}

void OrvikVariableSet::ReconStream(ReconBuffer* buffer, int version)
{
    Serializing serializing;
    // The inline slots hold the live values; they go back to the maps first
    // in both directions, or a load that does not carry a field (an older
    // record never carries 72 and 73) would reload the slot from a stale map.
    for (int slot = 0; slot < kInlineCount; ++slot)
        WriteVar(s_inlineFields[slot], mInline[slot]);
    if (!buffer->IsReading())
    {
        std::uint32_t keys[3] = {mOwn.word(0), mOwn.word(1), mOwn.word(2)};
        // An older record has room for fields 64 to 71 only; the values
        // follow the keys it names, so nothing else may be written.
        if (version < kWideKeysVersion)
            keys[2] &= 0xFF;
        ReconKeyBitSet(buffer, version, keys);
        for (unsigned int key = 0; key < static_cast<unsigned int>(kFieldCount); ++key)
        {
            if ((keys[key / 32] >> (key % 32) & 1) == 0)
                continue;
            short value = *mOwn.find(key);
            buffer->Recon16(&value);
        }
        return;
    }
    std::uint32_t keys[3] = {};
    ReconKeyBitSet(buffer, version, keys);
    // Keys past the last field (74 to 79 fit in the third word) are read so
    // the values stay in step, and then dropped like unused fields.
    for (unsigned int key = 0; key < static_cast<unsigned int>(kStoredKeyCount); ++key)
    {
        if ((keys[key / 32] >> (key % 32) & 1) == 0)
            continue;
        short value = 0;
        buffer->Recon16(&value);
        if (buffer->Failed())
            break;
        if (key < static_cast<unsigned int>(kFieldCount))
            Insert({key, value});
    }
    ShrinkToExactSize(mOwn);
    LoadInlineSlots();
}
