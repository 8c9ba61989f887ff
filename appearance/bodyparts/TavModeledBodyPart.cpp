#include "appearance/bodyparts/TavModeledBodyPart.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "foundation/text/QZStdCString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

bool HasBit(unsigned int flags, int bit)
{
    return bit >= 0 && bit < 32 && (flags & (1u << bit)) != 0;
}
} // namespace

// Binding --------------------------------------------------------------------

VECTOR<Tav::BodyPartGeometryQLM6> TavModeledBodyPart::GetBodyPartData(int species) const
{
    const Tav::TavPartsQLM6 body = MakUtils::GetBodyData(species);
    return body ? body.clothingSets(GetBodyPartIndex()) : VECTOR<Tav::BodyPartGeometryQLM6>();
}

void TavModeledBodyPart::Bind(MakTavDescription* record, int species)
{
    m_owner = record;
    if (GetBodyPartIndex() != kNoDBIndex)
        m_clothingSets.Bind(GetBodyPartData(species), MakUtils::GetBodyData(species).IsValid());
    m_typeInfo = MakUtils::GetBodyPartTypeInfoTable().bodyParts().VectorGetByIndex(GetBodyPartIndex());
    m_species = species;
    SetClothingSetIndex(m_clothingSetIndex);
}

void TavModeledBodyPart::Init(MakTavDescription* record)
{
    // A part is always bound to a record that exists; the species overload
    // makes the parts without one.
    if (record)
        Bind(record, record->GetSpecies());
}

void TavModeledBodyPart::Init(int species)
{
    Bind(nullptr, species);
}

void TavModeledBodyPart::DoStream(ReconBuffer* buffer, int version)
{
    if (version < 3)
        return;
    unsigned int flags = m_clothingFlags.Value();
    buffer->Recon32(&flags);
    m_clothingFlags = flags;
    buffer->Recon8(&m_clothingSetIndex);
    buffer->Recon8(&m_modelCodeIndex);
    buffer->Recon8(&m_modelIndex);
    buffer->Recon8(&m_styleIndex);
    buffer->Recon8(&m_textureIndex);
    buffer->Recon8(&m_degradationState);
    if (buffer->IsReading() && m_clothingSets.IsBound())
        SetClothingSetIndex(m_clothingSetIndex);
}

void TavModeledBodyPart::SetClothingSetIndex(unsigned char index)
{
    if (index >= m_clothingSets.size())
        index = GetNudeClothingSetIndex(m_species);
    m_clothingSetIndex = index;
    m_clothingSet = m_clothingSets.Row(index);
    m_clothingFlags = m_clothingSet.flags();
}

// Validation --------------------------------------------------------------

bool TavModeledBodyPart::IsValidClothingSetIndex(bool fix, bool report)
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
    return IsValidClothingSetIndex(false, false);
}

bool TavModeledBodyPart::IsValidModelIndex(bool fix, bool report)
{
    if (!IsValidClothingSetIndex(false, true))
        return false;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<unsigned int> models = row.modelIds();
    if (m_modelIndex < models.size() && (!IsModelRequired() || models[m_modelIndex] != 0))
        return true;
    if (report)
        Report("Invalid model index %d in clothing set %s of %s model array, which only has %d models", m_modelIndex,
               OrEmpty(row.name()), TypeName(), static_cast<int>(m_clothingSets.size()));
    if (!fix)
        return false;
    SwitchToFirstAvailableStyle();
    return IsValidModelIndex(false, false);
}

bool TavModeledBodyPart::IsValidTextureIndex(bool fix, bool report)
{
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
    m_textureIndex = 0;
    return IsValidTextureIndex(false, false);
}

bool TavModeledBodyPart::IsValid(bool fix, bool report)
{
    if (!m_clothingSets.IsBound())
        return false;
    return IsValidModelIndex(fix, report) && TavBodyPart::IsValid(fix, report);
}

// Counts, names and ids ------------------------------------------------------

unsigned int TavModeledBodyPart::GetClothingFlags() const
{
    return CurrentRow().flags();
}

unsigned int TavModeledBodyPart::GetClothingFlags(unsigned char set) const
{
    return m_clothingSets.Row(set).flags();
}

unsigned char TavModeledBodyPart::GetNumPossibleClothingSets() const
{
    if (GetBodyPartIndex() == kNoDBIndex)
        return 0;
    return static_cast<unsigned char>(m_clothingSets.size());
}

unsigned char TavModeledBodyPart::GetNumPossibleModels() const
{
    unsigned int sum = 0;
    for (unsigned char code = 0; code < GetNumPossibleModelCodes(); ++code)
        sum += GetNumPossibleStyles(code);
    return static_cast<unsigned char>(sum);
}

unsigned char TavModeledBodyPart::GetNumPossibleTextureVariations() const
{
    return static_cast<unsigned char>(CurrentRow().textureNames().size());
}

unsigned char TavModeledBodyPart::GetNumValidStyles(unsigned char code) const
{
    const unsigned char styles = GetNumPossibleStyles(code);
    int valid = styles;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<unsigned int> models = row.modelIds();
    for (unsigned char style = 0; style < styles; ++style)
    {
        const unsigned char model = CalculateModelIndexFromModelCodeIndexAndStyleIndex(code, style);
        if (!row || model >= models.size() || models[model] == 0)
            --valid;
    }
    return static_cast<unsigned char>(valid);
}

bool TavModeledBodyPart::IsGeneric() const
{
    if (m_clothingSetIndex >= m_clothingSets.size())
        return false;
    return m_styleIndex >= 1 && m_styleIndex <= 5 && HasBit(CurrentRow().flags(), m_styleIndex);
}

const char* TavModeledBodyPart::GetClothingSetName() const
{
    return OrEmpty(CurrentRow().name());
}

const char* TavModeledBodyPart::GetClothingSetName(unsigned char set) const
{
    return OrEmpty(m_clothingSets.Row(set).name());
}

const char* TavModeledBodyPart::GetTextureVariationName() const
{
    return OrEmpty(CurrentRow().textureNames().VectorGetByIndex(m_textureIndex));
}

unsigned int TavModeledBodyPart::GetCompositedTextureID(bool, int) const
{
    return CurrentRow().compositedTextureIds().VectorGetByIndex(m_textureIndex);
}

unsigned int TavModeledBodyPart::GetTextureID(bool) const
{
    return CurrentRow().compositedTextureIds().VectorGetByIndex(m_textureIndex);
}

unsigned int TavModeledBodyPart::GetIconTextureID() const
{
    // A set without icons shows none.
    return CurrentRow().iconTextureIds().VectorGetByIndex(0);
}

unsigned int TavModeledBodyPart::GetNoneIconTextureID() const
{
    return MakUtils::GetNoneIconTextureID();
}

unsigned int TavModeledBodyPart::GetModelID() const
{
    return CurrentRow().modelIds().VectorGetByIndex(m_modelIndex);
}

EString TavModeledBodyPart::GetModelName() const
{
    char name[kNameLength];
    CalculateNameBase(name);
    CalculateNameStyle(name);
    return EString(name);
}

unsigned int TavModeledBodyPart::GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const
{
    const Tav::BodyPartGeometryQLM6 row = m_clothingSets.Row(set);
    const unsigned int count = row.textureNames().size();
    const VECTOR<unsigned int> icons = row.iconTextureIds();
    for (unsigned int i = 0; i < count; ++i)
        ids.push_back(icons.VectorGetByIndex(static_cast<int>(i)));
    return count;
}

unsigned char TavModeledBodyPart::GetArmorValue(int type) const
{
    if (!const_cast<TavModeledBodyPart*>(this)->IsValidClothingSetIndex(false, true))
        return 255;
    if (type < 0 || type >= 3)
        return 0;
    return CurrentRow().armor().VectorGetByIndex(type);
}

int TavModeledBodyPart::GetHitPointsPerDegradationState() const
{
    if (!const_cast<TavModeledBodyPart*>(this)->IsValidClothingSetIndex(false, true))
        return 0;
    return CurrentRow().hitPoints();
}

void TavModeledBodyPart::GetRequiredDyesForTextureVariation(unsigned char variation, short dyes[kDyeCount]) const
{
    for (int i = 0; i < kDyeCount; ++i)
        dyes[i] = 0;
    const int part = GetBodyPart();
    if (part != Character::kHair && part != Character::kFacialFeature &&
        m_clothingSetIndex == GetNudeClothingSetIndex(m_species))
        return;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<const char*> names = row.textureNames();
    if (!row || variation >= names.size())
        return;
    for (const char* c = OrEmpty(names[variation]); *c; ++c)
    {
        switch (*c)
        {
        case 'b':
            dyes[1] = 1;
            break;
        case 'g':
            dyes[2] = 1;
            break;
        case 'l':
            dyes[3] = 1;
            break;
        case 'o':
            dyes[4] = 1;
            break;
        case 'p':
            dyes[5] = 1;
            break;
        case 'r':
            dyes[6] = 1;
            break;
        case 'w':
            dyes[7] = 1;
            break;
        case 'y':
            dyes[8] = 1;
            break;
        default:
            break;
        }
    }
}

// Models -------------------------------------------------------------------

bool TavModeledBodyPart::FirstAvailableModel(unsigned char& model) const
{
    const VECTOR<unsigned int> models = CurrentRow().modelIds();
    for (unsigned int m = 0; m < models.size() && m < 256; ++m)
    {
        if (models[m] != 0)
        {
            model = static_cast<unsigned char>(m);
            return true;
        }
    }
    return false;
}

void TavModeledBodyPart::SwitchToFirstAvailableDegradationStage()
{
    m_modelCodeIndex = 0;
    m_modelIndex = 0;
    m_styleIndex = 0;
    m_textureIndex = 0;
    m_degradationState = 0;
    m_clothingFlags = 0;
    if (!IsValidClothingSetIndex(false, true))
        return;
    m_clothingFlags = CurrentRow().flags();
    unsigned char model = 0;
    if (FirstAvailableModel(model))
    {
        m_modelIndex = model;
        m_modelCodeIndex = CalculateModelCodeIndexFromModelIndex(model);
        m_styleIndex = CalculateStyleIndexFromModelIndex(model);
    }
    OnIndicesChanged();
}

void TavModeledBodyPart::SwitchToFirstAvailableStyle()
{
    if (!IsValidClothingSetIndex(false, true))
        return;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    m_clothingFlags = row.flags();
    unsigned char model = 0;
    if (FirstAvailableModel(model))
    {
        m_modelIndex = model;
        m_modelCodeIndex = CalculateModelCodeIndexFromModelIndex(model);
        m_styleIndex = CalculateStyleIndexFromModelIndex(model);
    }
    if (m_textureIndex >= row.textureNames().size())
        m_textureIndex = 0;
    const unsigned char states = GetNumPossibleDegradationStates();
    if (m_degradationState >= states)
        m_degradationState = states != 0 ? static_cast<unsigned char>(states - 1) : 0;
    OnIndicesChanged();
}

// Random and corresponding sets ------------------------------------------

unsigned char TavModeledBodyPart::GetRandomClothingSetIndex(int species, int flag) const
{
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
    return candidates[static_cast<std::size_t>(Appearance::LooksRand()) % candidates.size()];
}

namespace
{
// The first set with that name, ignoring case; false when none.
bool FindByName(const VECTOR<Tav::BodyPartGeometryQLM6>& sets, const char* name, unsigned char& found)
{
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        const char* set = sets[i].name();
        if (set && QZ::StdC::Strnicmp(set, name, 128) == 0)
        {
            found = static_cast<unsigned char>(i);
            return true;
        }
    }
    return false;
}
} // namespace

unsigned char TavModeledBodyPart::GetCorrespondingClothingSetIndex(int species, int flag) const
{
    unsigned char found = 0;
    if (FindByName(GetBodyPartData(species), GetClothingSetName(), found))
        return found;
    return GetRandomClothingSetIndex(species, flag);
}

unsigned char TavModeledBodyPart::GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const
{
    unsigned char found = 0;
    if (FindByName(GetBodyPartData(species), GetClothingSetName(set), found))
        return found;
    return GetRandomClothingSetIndex(species, flag);
}

// Tav-making lists -------------------------------------------------------

int TavModeledBodyPart::ListSets(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece,
                                 bool onePieceTest)
{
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
        return !torsoTest || CanAddClothingToList(onePiece, (flags & Tav::kOnePiece) != 0);
    };
    int added = 0;
    if (hasNone && none < count && qualifies(none))
    {
        scratch->SetClothingSetIndex(none);
        scratch->SwitchToFirstAvailableDegradationStage();
        list.push_back({scratch->GetNoneIconTextureID(), 0, none, static_cast<unsigned char>(GetClothingFlags(none))});
        ++added;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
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

int TavModeledBodyPart::GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag,
                                                   bool onePiece)
{
    return ListSets(list, flag, onePiece, true);
}

int TavModeledBodyPart::GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag)
{
    return ListSets(list, flag, false, false);
}

int TavModeledBodyPart::GetClothingSetUIIndex() const
{
    const unsigned char nude = GetNudeClothingSetIndex(m_species);
    if (m_clothingSetIndex == nude)
        return 0;
    if (MakUtils::UseArchetype() || GetMakGameServices().IsAllClothingCheatOn())
    {
        int position = 1;
        for (unsigned int i = 0; i < m_clothingSets.size() && i < 256; ++i)
        {
            if (i == nude || QZ::StdC::Strncmp(GetClothingSetName(static_cast<unsigned char>(i)), "generic", 10) == 0)
                continue;
            if (i == m_clothingSetIndex)
                return position;
            ++position;
        }
        return 0;
    }
    const short id = MakUtils::GetMAKNeighborID();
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
        const bool match = wearing ? items[i]->GetInstanceID() == m_clothingItem->GetInstanceID()
                                   : items[i]->GetClothingSetIndex() == m_clothingSetIndex;
        if (match)
            return static_cast<int>(i) + 1;
    }
    return 0;
}
