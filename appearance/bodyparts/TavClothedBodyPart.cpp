/*
 * Ties a body part to the clothing sets of its species and answers questions about the chosen set.
 * Bind fetches the sets and then selects the current index again, so the cached row and flags
 * match the new list; loading a save does the same once the sets are bound. Most getters read the
 * row at the current index, and the validators bring a bad index back into range. The random and
 * corresponding lookups read the sets of whichever species they are given, while the tav-making
 * list walks the bound sets on a scratch part.
 */
#include "appearance/bodyparts/TavClothedBodyPart.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "foundation/text/QZStdCString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"

#include <climits>
#include <memory>

namespace
{
// Lets names go straight into reports and string comparisons, which need a real string.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

bool HasBit(unsigned int flags, int bit)
{
    // The range is tested before the shift, because shifting a 32-bit value by a negative count or
    // by 32 or more is undefined. Bit 3 tests 0x8, and bit 40 simply answers false.
    return bit >= 0 && bit < 32 && (flags & (1u << bit)) != 0;
}

// The first set with that name, ignoring case over `length` characters;
// false when none.
bool FindByName(const VECTOR<Tav::BodyPartGeometryQLM6>& sets, const char* name, int length, unsigned char& found)
{
    // Stops at 256 because the index is handed back as an unsigned char.
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        const char* set = sets[i].name();
        // Sets without a name are skipped. With length 4, "hat_red" finds "HAT_blue", as just the
        // first four characters count.
        if (set && QZ::StdC::Strnicmp(set, name, length) == 0)
        {
            found = static_cast<unsigned char>(i);
            return true;
        }
    }
    return false;
}
} // namespace

// Binding --------------------------------------------------------------------

VECTOR<Tav::BodyPartGeometryQLM6> TavClothedBodyPart::GetBodyPartData(int species) const
{
    // A species without body data yields an empty list.
    const Tav::TavPartsQLM6 body = MakUtils::GetBodyData(species);
    // The body data lists the sets by body part: the textured parts' lists
    // follow the eleven modelled ones.
    return body ? body.clothingSets(GetBodyPartIndex()) : VECTOR<Tav::BodyPartGeometryQLM6>();
}

void TavClothedBodyPart::Bind(MakTavDescription* record, int species)
{
    m_owner = record;
    if (GetBodyPartIndex() != kNoDBIndex)
        m_clothingSets.Bind(GetBodyPartData(species), MakUtils::GetBodyData(species).IsValid());
    m_typeInfo = MakUtils::GetBodyPartTypeInfoTable().bodyParts().VectorGetByIndex(GetBodyPartIndex());
    // Has to be set before the next call, which uses m_species to find the nude set when the old
    // index does not fit the new list.
    m_species = species;
    // Selects the same index again on purpose: the row and flags still belong to the previous list
    // until this runs.
    SetClothingSetIndex(m_clothingSetIndex);
}

// With a null record the part keeps its present owner and sets.
void TavClothedBodyPart::Init(MakTavDescription* record)
{
    // A part is always bound to a record that exists; the species overload
    // makes the parts without one.
    if (record)
        Bind(record, record->GetSpecies());
}

void TavClothedBodyPart::Init(int species)
{
    Bind(nullptr, species);
}

// The same calls read and write, so their order is the save format. `models` has to be the same
// when loading as when saving, or the texture and degradation bytes are read from the wrong place.
void TavClothedBodyPart::StreamIndices(ReconBuffer* buffer, bool models)
{
    // The flags go through a local because Recon32 needs an address. When writing, the same value
    // is stored back.
    unsigned int flags = m_clothingFlags.Value();
    buffer->Recon32(&flags);
    m_clothingFlags = flags;
    buffer->Recon8(&m_clothingSetIndex);
    if (models)
    {
        buffer->Recon8(&m_modelCodeIndex);
        buffer->Recon8(&m_modelIndex);
        buffer->Recon8(&m_styleIndex);
    }
    buffer->Recon8(&m_textureIndex);
    buffer->Recon8(&m_degradationState);
    // Rebuilds the row and replaces the loaded flags with those of the set. An unbound part keeps
    // the raw index until Bind selects it.
    if (buffer->IsReading() && m_clothingSets.IsBound())
        SetClothingSetIndex(m_clothingSetIndex);
}

void TavClothedBodyPart::SetClothingSetIndex(unsigned char index)
{
    // With 10 sets, index 12 becomes the species' nude set. The replacement is not checked again,
    // so with an empty list the index can still lie outside it; IsValidClothingSetIndex reports
    // that.
    if (index >= m_clothingSets.size())
        index = GetNudeClothingSetIndex(m_species);
    // Index, row and flags change together here. Code that writes the index directly has to call
    // this afterwards.
    m_clothingSetIndex = index;
    m_clothingSet = m_clothingSets.Row(index);
    m_clothingFlags = m_clothingSet.flags();
}

// Validation --------------------------------------------------------------

bool TavClothedBodyPart::IsValidClothingSetIndex(bool fix, bool report)
{
    const unsigned int count = m_clothingSets.size();
    if (m_clothingSetIndex < count)
        return true;
    if (report)
        Report("Invalid index %d into %s model array, which only has %d models", m_clothingSetIndex, TypeName(),
               static_cast<int>(count));
    if (!fix)
        return false;
    SetClothingSetIndex(GetDefaultClothingSetIndex(m_species));
    // Checks once more with fixing and reporting off, so it cannot recurse further and answers
    // false if even the default does not fit.
    return IsValidClothingSetIndex(false, false);
}

bool TavClothedBodyPart::IsValidTextureIndex(bool fix, bool report)
{
    // The texture count comes from the set, so a bad set fails here and is not repaired even when
    // `fix` is true. Repair the set first.
    if (!IsValidClothingSetIndex(false, true))
        return false;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const unsigned int count = row.textureNames().size();
    if (m_textureIndex < count)
        return true;
    if (report)
        Report("Invalid texture index %d into clothing-set %s of the %s array, which only has %d textures",
               m_textureIndex, OrEmpty(row.name()), TypeName(), static_cast<int>(count));
    if (!fix)
        return false;
    // Texture 5 of a set with 3 becomes 0 and passes. A set without textures still fails, since 0
    // is not below 0.
    m_textureIndex = 0;
    return IsValidTextureIndex(false, false);
}

// Counts, names and ids ------------------------------------------------------

unsigned int TavClothedBodyPart::GetClothingFlags() const
{
    return CurrentRow().flags();
}

unsigned int TavClothedBodyPart::GetClothingFlags(unsigned char set) const
{
    return m_clothingSets.Row(set).flags();
}

unsigned char TavClothedBodyPart::GetNumPossibleClothingSets() const
{
    if (GetBodyPartIndex() == kNoDBIndex)
        return 0;
    return static_cast<unsigned char>(m_clothingSets.size());
}

unsigned char TavClothedBodyPart::GetNumPossibleTextureVariations() const
{
    return static_cast<unsigned char>(CurrentRow().textureNames().size());
}

const char* TavClothedBodyPart::GetClothingSetName() const
{
    return OrEmpty(CurrentRow().name());
}

const char* TavClothedBodyPart::GetClothingSetName(unsigned char set) const
{
    return OrEmpty(m_clothingSets.Row(set).name());
}

const char* TavClothedBodyPart::GetTextureVariationName() const
{
    return OrEmpty(CurrentRow().textureNames().VectorGetByIndex(m_textureIndex));
}

// Ignores resolution and location and gives the same id as GetTextureID.
unsigned int TavClothedBodyPart::GetCompositedTextureID(bool, int) const
{
    return CurrentRow().compositedTextureIds().VectorGetByIndex(m_textureIndex);
}

unsigned int TavClothedBodyPart::GetTextureID(bool) const
{
    return CurrentRow().compositedTextureIds().VectorGetByIndex(m_textureIndex);
}

// The first icon stands for the whole set, whichever texture is chosen.
unsigned int TavClothedBodyPart::GetIconTextureID() const
{
    // A set without icons shows none.
    return CurrentRow().iconTextureIds().VectorGetByIndex(0);
}

unsigned int TavClothedBodyPart::GetNoneIconTextureID() const
{
    return MakUtils::GetNoneIconTextureID();
}

unsigned int TavClothedBodyPart::GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const
{
    const Tav::BodyPartGeometryQLM6 row = m_clothingSets.Row(set);
    // Counts textures, not icons, so the appended ids line up with the texture indices. Ids
    // already in the vector are kept.
    const unsigned int count = row.textureNames().size();
    const VECTOR<unsigned int> icons = row.iconTextureIds();
    for (unsigned int i = 0; i < count; ++i)
        ids.push_back(icons.VectorGetByIndex(static_cast<int>(i)));
    return count;
}

unsigned char TavClothedBodyPart::GetArmorValue(int type) const
{
    // The check is non-const because it can repair. With `fix` false it changes nothing here, so
    // the cast leaves the part as it was. An invalid set answers 255, an unknown armour type 0.
    if (!const_cast<TavClothedBodyPart*>(this)->IsValidClothingSetIndex(false, true))
        return 255;
    if (type < 0 || type >= 3)
        return 0;
    return CurrentRow().armor().VectorGetByIndex(type);
}

int TavClothedBodyPart::GetHitPointsPerDegradationState() const
{
    if (!const_cast<TavClothedBodyPart*>(this)->IsValidClothingSetIndex(false, true))
        return 0;
    return CurrentRow().hitPoints();
}

// Random and corresponding sets ------------------------------------------

unsigned char TavClothedBodyPart::GetRandomClothingSetIndex(int species, int flag) const
{
    // Flag 0 returns the first set without drawing, so the random sequence does not advance.
    if (flag == 0)
        return 0;
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = GetBodyPartData(species);
    std::vector<unsigned char> candidates;
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        if (HasBit(sets[i].flags(), flag))
            candidates.push_back(static_cast<unsigned char>(i));
    }
    if (candidates.empty())
        return 0;
    // The draw picks a place among the candidates, which hold set indices. A draw of 17 over
    // candidates 2, 4, 7, 8, 9 gives place 2, set 7.
    return candidates[static_cast<std::size_t>(Appearance::LooksRand()) % candidates.size()];
}

int TavClothedBodyPart::CorrespondingNameLength() const
{
    // In effect compares whole names. An override with a smaller number matches on a prefix.
    return INT_MAX;
}

unsigned char TavClothedBodyPart::GetCorrespondingClothingSetIndex(int species, int flag) const
{
    unsigned char found = 0;
    // The name comes from the bound sets and is looked up in those of `species`. Without a match,
    // a random set of the dress set is taken.
    if (FindByName(GetBodyPartData(species), GetClothingSetName(), CorrespondingNameLength(), found))
        return found;
    return GetRandomClothingSetIndex(species, flag);
}

unsigned char TavClothedBodyPart::GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const
{
    unsigned char found = 0;
    if (FindByName(GetBodyPartData(species), GetClothingSetName(set), CorrespondingNameLength(), found))
        return found;
    return GetRandomClothingSetIndex(species, flag);
}

// Tav-making lists -------------------------------------------------------

int TavClothedBodyPart::ListSets(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece,
                                 bool onePieceTest)
{
    // Sets are tried on a separate part, so listing does not disturb this one's clothing or
    // degradation.
    std::unique_ptr<TavBodyPart> scratch(CreateInstance(GetBodyPart(), m_species));
    if (!scratch)
        return 0;
    const unsigned int count = GetNumPossibleClothingSets();
    const bool hasNone = HasNoneSet();
    const unsigned char none = GetNoneClothingSetIndex(m_species);
    const bool torsoTest = onePieceTest && GetBodyPartIndex() == Character::kTorso;
    auto qualifies = [&](unsigned int set) {
        const unsigned int flags = GetClothingFlags(static_cast<unsigned char>(set));
        if (!HasBit(flags, flag))
            return false;
        // Outside the torso test the flag alone decides. Within it, `onePiece` true keeps
        // one-piece outfits and false keeps the rest.
        return !torsoTest || CanAddClothingToList(onePiece, (flags & Tav::kOnePiece) != 0);
    };
    int added = 0;
    if (hasNone && none < count && qualifies(none))
    {
        scratch->SetClothingSetIndex(none);
        // The stage is switched after the set is chosen and before the icon is read, so the icon
        // belongs to a stage the set has.
        scratch->SwitchToFirstAvailableDegradationStage();
        list.push_back({scratch->GetNoneIconTextureID(), 0, none, static_cast<unsigned char>(GetClothingFlags(none))});
        ++added;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        // The "none" set was handled above, so it is not listed twice.
        if ((hasNone && i == none) || !qualifies(i))
            continue;
        const auto set = static_cast<unsigned char>(i);
        scratch->SetClothingSetIndex(set);
        scratch->SwitchToFirstAvailableDegradationStage();
        list.push_back({scratch->GetIconTextureID(), 0, set, static_cast<unsigned char>(GetClothingFlags(set))});
        ++added;
    }
    return added;
}

int TavClothedBodyPart::GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag)
{
    return ListSets(list, flag, false, false);
}

int TavClothedBodyPart::GetClothingSetUIIndex() const
{
    const unsigned char nude = GetNudeClothingSetIndex(m_species);
    if (m_clothingSetIndex == nude)
        return 0;
    if (MakUtils::UseArchetype() || GetMakGameServices().IsAllClothingCheatOn())
    {
        int position = 1;
        for (unsigned int i = 0; i < m_clothingSets.size() && i < 256; ++i)
        {
            // Ten characters reach past the end of "generic", so just that exact name is skipped,
            // not "generic_hat". With nude at 0 and "generic" at 1, set 3 gets position 2.
            if (i == nude || QZ::StdC::Strncmp(GetClothingSetName(static_cast<unsigned char>(i)), "generic", 10) == 0)
                continue;
            if (i == m_clothingSetIndex)
                return position;
            ++position;
        }
        return 0;
    }
    const short id = MakUtils::GetMAKNeighborID();
    // Zero also means nude or not found, so a real position starts at 1.
    if (id <= 0)
        return 0;
    InventoryItems* inventory = InventoryItems::GetInventoryByNeighborID(id);
    if (!inventory)
        inventory = InventoryItems::GetInitialFamilyInventory();
    if (!inventory)
        return 0;
    std::vector<ClothingItem*> items;
    inventory->GetChooseableClothingItems(items, GetBodyPart(), m_species, id);
    const bool wearing = m_clothingItem && m_clothingItem->GetInstanceID() > 0;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Several items can share a clothing set, so a worn item is found by its instance.
        // Otherwise the first item with the current set counts.
        const bool match = wearing ? items[i]->GetInstanceID() == m_clothingItem->GetInstanceID()
                                   : items[i]->GetClothingSetIndex() == m_clothingSetIndex;
        if (match)
            return static_cast<int>(i) + 1;
    }
    return 0;
}
