/*
 * Looks up tav-making data and answers questions about the editing session without keeping state
 * of its own. Table queries start at GetDatabase, narrow to a species' row and then to a body
 * part's clothing sets, and come back as an empty row, 0 or "" when a step finds nothing. Species
 * numbers run 0 to 7, and the conversions here tie them to age and gender flag words and to
 * costume columns. The session helpers read the open screen and UI values to choose the inventory
 * being edited, and the texture helpers turn built names into resource ids.
 */
#include "appearance/record/MakUtils.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "simulation/town/household/InventoryItems.h"

#include <cstdlib>

namespace
{

// A clothing set's flag word has the bit of a dress set (or another flag
// number); numbers past the word have no bit.
bool HasFlagBit(unsigned int flags, int bit)
{
    // The range test has to come first, because shifting a 32-bit value by 32 or more, or by a
    // negative count, is undefined.
    return bit >= 0 && bit < 32 && (flags & (1u << bit)) != 0;
}

} // namespace

const EQTableSet* MakUtils::GetDatabase()
{
    // The game services' database wins; the resource manager is asked only when they have none.
    if (const EQTableSet* database = GetMakGameServices().GetCreateATavDatabase())
        return database;
    // Only a database some holder keeps loaded is used: a look-up that took
    // a reference of its own would have none to give back, and the rows it
    // hands out must outlive it.
    auto* loaded = static_cast<ERQuickdata*>(_quickdataman.GetRef(EResourceManager::CalcId(kDatabaseName, true)));
    // A resource that is present but not yet loaded counts as no database, so callers must be
    // ready for null.
    return loaded && loaded->IsLoaded() ? &loaded->GetTables() : nullptr;
}

Tav::BodyPartTypeInfoTableQLM6 MakUtils::GetBodyPartTypeInfoTable()
{
    const ERQCheckedTable<Tav::BodyPartTypeInfoTableQLM6> table(GetDatabase());
    if (!table || table.rowCount() == 0)
        return {};
    return table[0];
}

Tav::TavPartsQLM6 MakUtils::GetBodyData(int species)
{
    if (species < 0 || species >= Character::kNumSpecies)
        return {};
    const EQTableSet* database = GetDatabase();
    const ERQCheckedTable<Tav::TavPartsQLM6> table(database);
    if (!table)
        return {};
    // The row is found by the species' age group name, not by its number. The table check above
    // also covers a null database, which this line dereferences.
    const ERQRow row = database->getRow(ERQTable<>(table), MakTavDescriptionNS::s_ageGroupNames[species]);
    return Tav::TavPartsQLM6(row.Image(), row.Offset());
}

Tav::BodyPartGeometryQLM6 MakUtils::GetClothingSetData(int species, int bodyPart, unsigned int index)
{
    if (bodyPart < 0 || bodyPart > 24)
        return {};
    const Tav::TavPartsQLM6 body = GetBodyData(species);
    if (!body)
        return {};
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = body.clothingSets(GetBodyPartDBIndex(bodyPart));
    // An index past the end gives an empty row, so callers test the result instead of knowing the
    // set count.
    return index < sets.size() ? sets[index] : Tav::BodyPartGeometryQLM6();
}

Tav::CostumesQLM6 MakUtils::GetCostumeData(const char* name)
{
    const EQTableSet* database = GetDatabase();
    const ERQCheckedTable<Tav::CostumesQLM6> table(database);
    if (!table || !name)
        return {};
    const ERQRow row = database->getRow(ERQTable<>(table), name);
    return Tav::CostumesQLM6(row.Image(), row.Offset());
}

VECTOR<const char*> MakUtils::GetClothingSetNames(int species, const Tav::CostumesQLM6& costume)
{
    if (species < 0 || species >= Character::kNumSpecies || !costume)
        return {};
    // Costumes list the species female after male, stage by stage.
    const int position = (species % 4) * 2 + species / 4;
    return costume.names(static_cast<unsigned int>(position));
}

const char* MakUtils::GetBodyPartName(int bodyPart)
{
    const Tav::BodyPartTypeInfoTableQLM6 info = GetBodyPartTypeInfoTable();
    if (!info)
        return "";
    const char* name = info.bodyParts().VectorGetByIndex(bodyPart).name();
    return name ? name : "";
}

int MakUtils::GetBodyPartByName(const char* name)
{
    const Tav::BodyPartTypeInfoTableQLM6 info = GetBodyPartTypeInfoTable();
    if (!info || !name)
        return Character::kNoBodyPart;
    const VECTOR<Tav::BodyPartTypeInfoQLM6> parts = info.bodyParts();
    for (unsigned int i = 0; i < parts.size(); ++i)
    {
        const char* entry = parts[i].name();
        // Case is ignored, at most 64 characters count, and the first match wins. Entries without
        // a name are passed over.
        if (entry && QZ::StdC::Strnicmp(entry, name, 64) == 0)
            return static_cast<int>(i);
    }
    return Character::kNoBodyPart;
}

// The answer 0 means either that the first set matched or that nothing did; callers cannot tell
// the two apart.
unsigned char MakUtils::GetClothingSetIndexByName(int species, int bodyPart, const char* name)
{
    if (bodyPart < 0 || bodyPart > 24 || !name)
        return 0;
    const Tav::TavPartsQLM6 body = GetBodyData(species);
    if (!body)
        return 0;
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = body.clothingSets(GetBodyPartDBIndex(bodyPart));
    for (unsigned int i = 0; i < sets.size(); ++i)
    {
        const char* set = sets[i].name();
        if (set && QZ::StdC::Strnicmp(set, name, 128) == 0)
            return static_cast<unsigned char>(i);
    }
    return 0;
}

unsigned char MakUtils::GetRandomClothingSetIndexByFlag(int species, int bodyPart, int flagBit)
{
    // Drawing the casual dress set always gives the first set.
    if (flagBit == 0 || bodyPart < 0 || bodyPart > 24)
        return 0;
    const Tav::TavPartsQLM6 body = GetBodyData(species);
    if (!body)
        return 0;
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = body.clothingSets(GetBodyPartDBIndex(bodyPart));
    // Holds set indices, not rows, so the draw below yields a usable index directly: with sets 2,
    // 5 and 9 flagged, a draw of 7 gives 7 % 3 = 1, which is set 5.
    std::vector<unsigned char> candidates;
    for (unsigned int i = 0; i < sets.size(); ++i)
    {
        if (HasFlagBit(sets[i].flags(), flagBit))
            candidates.push_back(static_cast<unsigned char>(i));
    }
    // Returning here also avoids a remainder by zero below, and no random number is used up.
    if (candidates.empty())
        return 0;
    return candidates[static_cast<std::size_t>(Appearance::LooksRand()) % candidates.size()];
}

// Carries an outfit piece over to another species: a set of the same name is taken whatever its
// flags, and only without one is a flagged set drawn. A null name skips the search and goes
// straight to the draw, which gives 0 for flag bit 0.
unsigned char MakUtils::GetCorrespondingClothingSetIndexByName(int species, int bodyPart, const char* name, int flagBit)
{
    if (bodyPart < 0 || bodyPart > 24 || !GetBodyData(species))
        return 0;
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = GetBodyData(species).clothingSets(GetBodyPartDBIndex(bodyPart));
    for (unsigned int i = 0; name && i < sets.size(); ++i)
    {
        const char* set = sets[i].name();
        if (set && QZ::StdC::Strnicmp(set, name, 128) == 0)
            return static_cast<unsigned char>(i);
    }
    return GetRandomClothingSetIndexByFlag(species, bodyPart, flagBit);
}

unsigned int MakUtils::ConvertSpeciesToAgeGenderFlags(int species)
{
    static constexpr unsigned int kFlags[Character::kNumSpecies] = {0x1008, 0x1002, 0x1004, 0x1020,
                                                                    0x2008, 0x2002, 0x2004, 0x2020};
    return species >= 0 && species < Character::kNumSpecies ? kFlags[species] : 0;
}

// Needs an exact word with one age bit and one gender bit; combined ages give kNoSpecies. Two ages
// can share a species, so a round trip may change the word: 0x1010 becomes species 0, which
// converts back to 0x1008.
int MakUtils::ConvertAgeGenderFlagsToSpecies(unsigned int flags)
{
    static constexpr struct
    {
        unsigned int flags;
        int species;
    } kWords[] = {{0x1001, 1}, {0x1002, 1}, {0x1004, 2}, {0x1008, 0}, {0x1010, 0}, {0x1020, 3},
                  {0x2001, 5}, {0x2002, 5}, {0x2004, 6}, {0x2008, 4}, {0x2010, 4}, {0x2020, 7}};
    for (const auto& word : kWords)
    {
        if (word.flags == flags)
            return word.species;
    }
    return Character::kNoSpecies;
}

bool MakUtils::PassesProbabilityTest(int percent)
{
    // With 30 percent a remainder of 29 passes and 30 fails; 100 or more always passes.
    return Appearance::LooksRand() % 100 < percent;
}

unsigned int MakUtils::GetNoneIconTextureID()
{
    char name[128];
    Snprintf(name, sizeof name, "%s%s%s", "MAK_", "none", "_ICON");
    return EResourceManager::CalcId(name, true);
}

bool MakUtils::UseArchetype()
{
    MakGameServices& services = GetMakGameServices();
    if (!services.GetCreateAFamilyScreen() && !services.GetCreateATavScreen())
        return false;
    // The mode is read only while one of the two screens is open, so a value left from an earlier
    // session has no effect.
    const int mode = services.UIDBGetInt("MAK_mode");
    return mode == 0 || mode == 5 || mode == 6 || mode == 7;
}

short MakUtils::GetMAKNeighborID()
{
    MakGameServices& services = GetMakGameServices();
    if (!services.GetCreateATavScreen())
        return 0;
    return static_cast<short>(services.UIDBGetInt("MAK_neighborID"));
}

// Archetype modes use the initial family inventory, and so does a neighbor id that has no
// inventory yet. The result is null when no neighbor is being edited: with only the family screen
// open and mode 3, the id is 0.
InventoryItems* MakUtils::GetMAKInventory()
{
    if (UseArchetype())
        return InventoryItems::GetInitialFamilyInventory();
    const short id = GetMAKNeighborID();
    if (id <= 0)
        return nullptr;
    InventoryItems* inventory = InventoryItems::GetInventoryByNeighborID(id);
    return inventory ? inventory : InventoryItems::GetInitialFamilyInventory();
}

unsigned int MakUtils::GetGameStateTextureID(const char* name, bool game)
{
    // Either the debug option or the caller's flag selects the game variant, whose id comes from
    // the name with the suffix added: "abc" is looked up as "abc_GAME".
    if (GetMakRecordServices().IsDebugOptionOn("display_game_assets_in_mak") || game)
    {
        char text[256];
        Snprintf(text, sizeof text, "%s%s", name ? name : "", "_GAME");
        return EResourceManager::CalcId(text, true);
    }
    return EResourceManager::CalcId(name, true);
}
