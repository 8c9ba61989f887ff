// The globals' text and table look-ups.
#include "game/globals/EGlobal.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/GameTextServices.h"
#include "presentation/objects/CounterModelTable.h"
#include "presentation/overhead/OverheadServices.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/SubstitutionTokens.h"

namespace
{

constexpr const char* kWorldDataTable = "WorldData";
constexpr const char* kLightingTable = "LevelLightingSequence";
constexpr const char* kDefaultLighting = "Default";
// A level data entry: the row of its lighting sequence first.
struct LevelDataEntry : ERQRow
{
    static constexpr unsigned int kSize = 32;
    using ERQRow::ERQRow;
};
// Counts the characters kept after the leading '#', which is itself not counted.
constexpr unsigned int kFamilyNameMax = 64;
constexpr const char* kWantCategoryTable = "WantCategory";
constexpr const char* kRelationshipTable = "RelationshipTable";

// A wish item of a category's list: its id, then its text's string id.
struct WishItemEntry : ERQRow
{
    static constexpr unsigned int kSize = 12;
    using ERQRow::ERQRow;
};

// 16-bit characters with a closing zero. The array is static, so a handle may point straight into
// it for as long as the program runs.
const unsigned short kHouseName[] = {'D', 'u', 'd', 'a', 'd', ' ', 'E', 'r', 'a', 'z', 'a', 0};

// Stores the pointer as it is, null included, and sets no key: a null text gives a handle that
// carries nothing.
ELocString Resolved(const unsigned short* text)
{
    ELocString handle;
    handle.text = text;
    return handle;
}

} // namespace

// Looks the key up in the UI texts or the general ones, as `ui` says; a miss in one does not try
// the other. The last parameter is ignored.
ELocString EGlobal::GetNewUIString(const char* key, bool ui, const char*) const
{
    if (!key)
        return ELocString();
    GameTextServices& texts = GetGameTextServices();
    if (const unsigned short* text = ui ? texts.GetUIString(key) : texts.GetString(key))
        return Resolved(text);
    // A text that was not found still answers a handle with the key in it, so it differs from the
    // empty handle a null key gets.
    ELocString handle;
    handle.SetPtrKey(key);
    return handle;
}

// Id 0 stands for no text. Unlike the look-up by key, a miss here leaves nothing in the handle to
// tell which text was wanted.
ELocString EGlobal::GetNewUIString(int id) const
{
    if (id == 0)
        return ELocString();
    return Resolved(GetGameTextServices().GetString(static_cast<unsigned int>(id), false));
}

// The key is only tested for null; its characters are not read, so every key gives the same name.
ELocString EGlobal::HouseNameText(const char* key) const
{
    return key ? Resolved(kHouseName) : ELocString();
}

// Strips the '#' that marks a family name and cuts the rest to the limit, in place. A name without
// the mark stays untouched, however long.
void EGlobal::GetNghFamilyName(BString2& name) const
{
    if (name.length() == 0 || name[0] != '#')
        return;
    // The empty name has already returned, so length minus one cannot wrap. "#Abcde" keeps 5
    // characters from index 1; 70 characters after the mark are cut to 64.
    const std::uint32_t kept = name.length() - 1 < kFamilyNameMax ? name.length() - 1 : kFamilyNameMax;
    name = BString2(name, 1, kept);
}

bool EGlobal::ConvertSpriteIdToResId(unsigned int spriteId, SpriteTableRow& out) const
{
    const ObjectFolder* folder = GetObjectFolder();
    return SpriteTable::Find(folder ? folder->GetObjectsDatabase() : nullptr, static_cast<int>(spriteId), out);
}

ERQTable<ERQRow> EGlobal::GetCounterModelTable() const
{
    const ObjectFolder* folder = GetObjectFolder();
    const EQTableSet* objects = folder ? folder->GetObjectsDatabase() : nullptr;
    return objects ? objects->getTable(CounterModelRow::kTableName) : ERQTable<>();
}

// The leading `::` picks the free function; without it the method would call itself without end.
void EGlobal::SetupSubstitutionStrings()
{
    ::SetupSubstitutionStrings();
}

// Each category row holds its number at byte 0 and its item list at byte 4. The item's string id
// goes through the look-up by id, so an id of 0 gives an empty handle.
ELocString EGlobal::GetWishesCategoryString(const EQTableSet* ui, int category, int item) const
{
    const ERQTable<> table = ui ? ui->getTable(kWantCategoryTable) : ERQTable<>();
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        if (row.I32(0) != category)
            continue;
        // Only the first row of the category is searched.
        const VECTOR<WishItemEntry> items(row, 4);
        // Item ids are 16 bits wide, so only the low half of `item` counts: 0x10005 finds item 5.
        for (unsigned int n = 0; n < items.size(); ++n)
            if (items[n].U16(0) == static_cast<unsigned short>(item))
                return GetNewUIString(items[n].I32(4));
        return ELocString();
    }
    return ELocString();
}

// Key 0 is answered with an empty row before any table is read. Otherwise the first row with the
// key wins, should there be duplicates.
ERQRow EGlobal::GetRelationshipTableRow(const EQTableSet* ui, unsigned int key)
{
    const ERQTable<> table = ui && key != 0 ? ui->getTable(kRelationshipTable) : ERQTable<>();
    for (unsigned int i = 0; i < table.rowCount(); ++i)
        if (table[i].U32(0) == key)
            return table[i];
    return ERQRow();
}

ERQRow EGlobal::GetWorldData(const EQTableSet* world)
{
    const ERQTable<> table = world ? world->getTable(kWorldDataTable) : ERQTable<>();
    return table.rowCount() != 0 ? table[0] : ERQRow();
}

// Houses count from 1 and the list from 0, so house 3 reads index 2. A null world or an empty
// table both arrive here as an empty row, which the one test covers.
ERQRow EGlobal::GetLevelData(const EQTableSet* world, int house)
{
    const ERQRow data = GetWorldData(world);
    if (!data || house < 1)
        return ERQRow();
    // The row begins with the list of level data, house 1 first.
    const VECTOR<LevelDataEntry> levels(data, 0);
    return levels.VectorGetByIndex(house - 1);
}

ERQRow EGlobal::GetDefaultLightingSequence(const EQTableSet* world)
{
    const ERQTable<> table = world ? world->getTable(kLightingTable) : ERQTable<>();
    return table ? world->getRow(table, kDefaultLighting) : ERQRow();
}

// The default sequence steps in only when the house has no level entry; a house below 1 therefore
// gets the default too.
ERQRow EGlobal::GetHouseLightingSequence(const EQTableSet* world, int house)
{
    const ERQRow level = GetLevelData(world, house);
    return level ? level.Row(0) : GetDefaultLightingSequence(world);
}
