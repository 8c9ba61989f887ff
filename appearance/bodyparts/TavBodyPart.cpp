/*
 * Holds the shared behaviour of a character's body parts: which clothing set, model, style,
 * texture and wear state a part shows, and what follows from those indices. A factory builds the
 * concrete part and runs its Init; the setters and copy methods then change the indices, and the
 * validators bring bad ones back into range. Names for textures, masks and icons are assembled
 * from the same indices, and resource ids are computed from those names. Damage flows from a
 * weather event through armour into the hit points of a linked clothing item, and from there into
 * the wear state. Where a part has an owner, the owner's species and flags take precedence over
 * the part's own.
 */
#include "appearance/bodyparts/TavBodyPart.h"

#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "foundation/text/Printf.h"
#include "simulation/town/household/InventoryItem.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace
{
// One maker is shared by all parts. While it is null, CreateIcon returns null.
TavBodyPartIconMaker gIconMaker = nullptr;

// Table lookups can yield null. The results are printed with %s and have their first character
// read, so null becomes an empty string here.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

TavBodyPart::~TavBodyPart() = default;

void TavBodyPart::SetIconMaker(TavBodyPartIconMaker maker)
{
    gIconMaker = maker;
}

// The result is allocated with new and handed over as a raw pointer, so the caller must dispose of
// it. A kind with no case gives null, which callers have to check for.
TavBodyPart* TavBodyPart::CreateInstance(int bodyPart, int species)
{
    TavBodyPart* part = nullptr;
    switch (bodyPart)
    {
    case Character::kHead:
        part = new TavBodyPartHead;
        break;
    case Character::kScalp:
        part = new TavBodyPartScalp;
        break;
    case Character::kFacialFeature:
        part = new TavBodyPartFacialFeature;
        break;
    case Character::kHair:
        part = new TavBodyPartHair;
        break;
    case Character::kTorso:
        part = new TavBodyPartTorso;
        break;
    case Character::kLowerBody:
        part = new TavBodyPartLowerBody;
        break;
    case Character::kShoes:
        part = new TavBodyPartShoes;
        break;
    case Character::kGlasses:
        part = new TavBodyPartGlasses;
        break;
    case Character::kEarring:
        part = new TavBodyPartEarring;
        break;
    case Character::kRing:
        part = new TavBodyPartRing;
        break;
    case Character::kBracelet:
        part = new TavBodyPartBracelet;
        break;
    case Character::kEyes:
        part = new TavBodyPartEyes;
        break;
    case Character::kEyebrows:
        part = new TavBodyPartEyebrows;
        break;
    case Character::kTattooBack:
        part = new TavBodyPartTattooBack;
        break;
    case Character::kTattooTorso:
        part = new TavBodyPartTattooTorso;
        break;
    case Character::kTattooLeftArm:
        part = new TavBodyPartTattooLeftArm;
        break;
    case Character::kTattooRightArm:
        part = new TavBodyPartTattooRightArm;
        break;
    case Character::kTattooLeftLeg:
        part = new TavBodyPartTattooLeftLeg;
        break;
    case Character::kTattooRightLeg:
        part = new TavBodyPartTattooRightLeg;
        break;
    case Character::kMakeUpEyes:
        part = new TavBodyPartMakeUpEyes;
        break;
    case Character::kMakeUpCheeks:
        part = new TavBodyPartMakeUpCheeks;
        break;
    case Character::kMakeUpMouth:
        part = new TavBodyPartMakeUpMouth;
        break;
    case Character::kMakeUpFace:
        part = new TavBodyPartMakeUpFace;
        break;
    case Character::kGloves:
        part = new TavBodyPartGloves;
        break;
    case Character::kStockings:
        part = new TavBodyPartStockings;
        break;
    default:
        return nullptr;
    }
    // Runs once the concrete constructor has finished, so a single call here serves each kind in
    // the switch. A new kind needs only its own case above.
    part->Init(species);
    return part;
}

// Record and reports ---------------------------------------------------------

int TavBodyPart::GetCurrentSpecies() const
{
    // The owner's species wins over m_species, so the stored value counts only while the part has
    // no owner.
    return m_owner ? m_owner->GetSpecies() : m_species;
}

bool TavBodyPart::GetCharacterFlag(int bit) const
{
    return m_owner ? m_owner->GetFlag(bit) : m_characterFlags.testFlag(bit);
}

const char* TavBodyPart::GetCharacterType() const
{
    // The record's type code is the same list's entry at its species.
    const Tav::BodyPartTypeInfoTableQLM6 info = MakUtils::GetBodyPartTypeInfoTable();
    if (!info)
        return "";
    return OrEmpty(info.typeCodes().VectorGetByIndex(GetCurrentSpecies()));
}

void TavBodyPart::AssertWithInfo(const char* message) const
{
    if (m_owner)
        m_owner->AssertWithInfo(message);
}

// Formats into a fixed 256-byte buffer, so long messages are cut short. Without an owner the
// finished text goes nowhere, because AssertWithInfo has nobody to pass it to.
void TavBodyPart::Report(const char* format, ...) const
{
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    Vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    AssertWithInfo(message);
}

const char* TavBodyPart::TypeName() const
{
    return OrEmpty(m_typeInfo.name());
}

// Neither index is range checked here. IsValidDegradationState, Degrade and Repair test the model
// code and style before they fetch a row, and new callers should do the same.
Tav::BodyPartStyleInfoQLM6 TavBodyPart::StyleRow(unsigned char code, unsigned char style) const
{
    return m_typeInfo.modelInfos().VectorGetByIndex(code).styles().VectorGetByIndex(style);
}

// Copies ------------------------------------------------------------------

void TavBodyPart::CopyFrom(const TavBodyPart* other)
{
    if (!other)
        return;
    m_clothingFlags = other->m_clothingFlags;
    // The set goes through its setter before the plain assignments, so the source's model, style
    // and texture values stand whatever the setter did to them.
    SetClothingSetIndex(other->m_clothingSetIndex);
    m_modelCodeIndex = other->m_modelCodeIndex;
    m_modelIndex = other->m_modelIndex;
    m_styleIndex = other->m_styleIndex;
    m_textureIndex = other->m_textureIndex;
    // Both parts refer to the same clothing item afterwards, so damage or hit points set through
    // one are seen through the other.
    m_clothingItem = other->m_clothingItem;
    // The wear state is the part's own.
    OnIndicesChanged();
}

// Takes over the item's indices without linking to the item: m_clothingItem is not assigned, so
// later damage calls still reach whichever item the part had before.
void TavBodyPart::CopyFromClothingItem(ClothingItem* item)
{
    if (!item)
        return;
    SetClothingSetIndex(static_cast<unsigned char>(item->GetClothingSetIndex()));
    m_styleIndex = static_cast<unsigned char>(item->GetStyleIndex());
    // The model code and model are not read from the item but derived in a chain: the style gives
    // the code, then code and style together give the model. The style must therefore be set
    // first.
    m_modelCodeIndex = CalculateModelCodeIndexFromStyleIndex(m_styleIndex);
    m_modelIndex = CalculateModelIndexFromModelCodeIndexAndStyleIndex(m_modelCodeIndex, m_styleIndex);
    m_textureIndex = static_cast<unsigned char>(item->GetTextureIndex());
    m_degradationState = static_cast<unsigned char>(item->GetWearState());
    m_species = item->GetSpecies();
    // Repairs whatever the item supplied out of range, without reporting it. It comes before
    // OnIndicesChanged so that the notification sees the final values.
    Validate();
    OnIndicesChanged();
}

// Validation ---------------------------------------------------------------

bool TavBodyPart::IsValidModelCodeIndex(bool fix, bool report)
{
    if (m_typeInfo && m_modelCodeIndex < GetNumPossibleModelCodes())
        return true;
    if (report)
        Report("Invalid model code index %d for body part %s", m_modelCodeIndex, TypeName());
    if (!fix)
        return false;
    SwitchToFirstAvailableStyle();
    // The second check runs with fix off, so the recursion ends after one step even if the switch
    // did not produce a valid index.
    return IsValidModelCodeIndex(false, false);
}

bool TavBodyPart::IsValidStyleIndex(bool fix, bool report)
{
    // The model code is tested first because it selects the list in which the styles are counted.
    // A bad code therefore makes the style invalid too, whatever its number.
    if (IsValidModelCodeIndex(false, false) && m_styleIndex < GetNumPossibleStyles(m_modelCodeIndex))
        return true;
    if (report)
        Report("Invalid style code index %d for body part %s", m_styleIndex, TypeName());
    if (!fix)
        return false;
    SwitchToFirstAvailableStyle();
    return IsValidStyleIndex(false, false);
}

bool TavBodyPart::IsValidDegradationState(bool fix, bool report)
{
    if (IsValidStyleIndex(false, false) &&
        m_degradationState < StyleRow(m_modelCodeIndex, m_styleIndex).numDegradationStates())
        return true;
    if (report)
        Report("Invalid degradation state %d for body part %s", m_degradationState, TypeName());
    if (!fix)
        return false;
    // State 0 is the fallback, but it does not guarantee success: the recheck still fails if the
    // style is invalid or its row has no degradation states.
    m_degradationState = 0;
    return IsValidDegradationState(false, false);
}

bool TavBodyPart::IsValid(bool fix, bool report)
{
    if (!m_typeInfo)
        return false;
    // The order matters when fixing: each test relies on indices settled by those before it, such
    // as the style on the model code and the wear state on the style. The chain stops at the first
    // index that stays invalid, leaving the later ones unchecked.
    return IsValidClothingSetIndex(fix, report) && IsValidModelCodeIndex(fix, report) &&
           IsValidStyleIndex(fix, report) && IsValidTextureIndex(fix, report) && IsValidDegradationState(fix, report);
}

void TavBodyPart::Validate()
{
    IsValid(true, false);
}

// Counts and codes ---------------------------------------------------------

unsigned char TavBodyPart::GetNumPossibleModelCodes() const
{
    return static_cast<unsigned char>(m_typeInfo.modelInfos().size());
}

unsigned char TavBodyPart::GetNumPossibleStyles(unsigned char code) const
{
    // Expects a valid code. IsValidStyleIndex checks the code before it asks for this count.
    return static_cast<unsigned char>(m_typeInfo.modelInfos().VectorGetByIndex(code).styles().size());
}

unsigned char TavBodyPart::GetNumPossibleDegradationStates() const
{
    return StyleRow(GetModelCodeIndex(), m_styleIndex).numDegradationStates();
}

const char* TavBodyPart::GetModelCode() const
{
    return OrEmpty(m_typeInfo.modelInfos().VectorGetByIndex(m_modelCodeIndex).code());
}

const char* TavBodyPart::GetStyleCode() const
{
    return OrEmpty(StyleRow(m_modelCodeIndex, m_styleIndex).code());
}

// Default, none, nude and random sets ---------------------------------------

const char* TavBodyPart::CostumeSetName(const char* costume, int species) const
{
    const Tav::CostumesQLM6 row = MakUtils::GetCostumeData(costume);
    if (!row)
        return nullptr;
    const char* name = MakUtils::GetClothingSetNames(species, row).VectorGetByIndex(GetBodyPartIndex());
    return name && name[0] != 0 ? name : nullptr;
}

unsigned char TavBodyPart::GetDefaultClothingSetIndex(int species) const
{
    // Here the name is also taken from the given species, unlike the none and nude lookups, which
    // read the name for the part's current species. With no name the result is 0.
    const char* name = CostumeSetName("default", species);
    return name ? MakUtils::GetClothingSetIndexByName(species, GetBodyPart(), name) : 0;
}

bool TavBodyPart::HasNoneSet() const
{
    return CostumeSetName("none", GetCurrentSpecies()) != nullptr;
}

unsigned char TavBodyPart::GetNoneClothingSetIndex(int species) const
{
    // The name is the part's own species'; the index is looked up for `species`.
    const char* name = CostumeSetName("none", GetCurrentSpecies());
    return name ? MakUtils::GetClothingSetIndexByName(species, GetBodyPart(), name) : 0;
}

bool TavBodyPart::HasNudeSet() const
{
    return CostumeSetName("naked", GetCurrentSpecies()) != nullptr;
}

unsigned char TavBodyPart::GetNudeClothingSetIndex(int species) const
{
    // The name comes from the part's current species, while the index is searched for in the given
    // one. The two species may differ.
    const char* name = CostumeSetName("naked", GetCurrentSpecies());
    return name ? MakUtils::GetClothingSetIndexByName(species, GetBodyPart(), name) : 0;
}

// Has no guard like those in SetToNone and SetToNude: if no default is named, the part falls back
// to set 0.
void TavBodyPart::SetToDefault()
{
    SetClothingSetIndex(GetDefaultClothingSetIndex(GetCurrentSpecies()));
    SwitchToFirstAvailableDegradationStage();
}

void TavBodyPart::SetToNone()
{
    // The index lookup answers 0 when no name exists, which looks the same as a real set 0. This
    // test keeps such a part in its present set instead.
    if (!HasNoneSet())
        return;
    SetClothingSetIndex(GetNoneClothingSetIndex(GetCurrentSpecies()));
    SwitchToFirstAvailableDegradationStage();
}

void TavBodyPart::SetToNude()
{
    // Same guard as for the none set: a part without a nude set stays unchanged.
    if (!HasNudeSet())
        return;
    SetClothingSetIndex(GetNudeClothingSetIndex(GetCurrentSpecies()));
    SwitchToFirstAvailableDegradationStage();
}

unsigned char TavBodyPart::GetRandomClothingSetIndex(int species, int flag) const
{
    return MakUtils::GetRandomClothingSetIndexByFlag(species, GetBodyPart(), flag);
}

unsigned char TavBodyPart::GetCorrespondingClothingSetIndex(int species, int flag) const
{
    // The current set is carried over by name, not by index, so the match does not depend on the
    // set holding the same position in the other species' list.
    return MakUtils::GetCorrespondingClothingSetIndexByName(species, GetBodyPart(), GetClothingSetName(), flag);
}

unsigned char TavBodyPart::GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const
{
    return MakUtils::GetCorrespondingClothingSetIndexByName(species, GetBodyPart(), GetClothingSetName(set), flag);
}

// Failing the probability test, or finding no set that suits the flag, gives the default set. A
// part with no sets at all is left untouched.
void TavBodyPart::SetToRandom(int probability, int flag)
{
    if (GetNumPossibleClothingSets() == 0)
        return;
    if (!MakUtils::PassesProbabilityTest(probability))
    {
        SetToDefault();
        return;
    }
    std::vector<Tav::ClothingSetIndexInfo> list;
    GetValidClothingSetIndexes(list, flag);
    if (list.empty())
    {
        SetToDefault();
        return;
    }
    const Tav::ClothingSetIndexInfo& entry = list[static_cast<std::size_t>(Appearance::LooksRand()) % list.size()];
    SetClothingSetIndex(entry.clothingSetIndex);
    SwitchToFirstAvailableDegradationStage();
    // Asked only after the new set is in place, so the count belongs to that set. With one
    // variation or none, no random number is drawn and the texture index is not written.
    const unsigned char variations = GetNumPossibleTextureVariations();
    if (variations > 1)
        m_textureIndex = static_cast<unsigned char>(Appearance::LooksRand() % variations);
}

// Picks at random among the sets that belong to the dress set and match the flag test. If none
// qualify, the present set stays.
void TavBodyPart::SetRandomClothingSetWithFlag(int dressSet, unsigned int flagMask, bool wanted)
{
    const Tav::TavPartsQLM6 body = MakUtils::GetBodyData(m_species);
    const VECTOR<Tav::BodyPartGeometryQLM6> sets =
        body ? body.clothingSets(GetBodyPartIndex()) : VECTOR<Tav::BodyPartGeometryQLM6>();
    std::vector<unsigned char> candidates;
    // The bound of 256 keeps each candidate index within the single byte it is stored in.
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        const unsigned int flags = sets[i].flags();
        // The dress set number is a bit position in the flags. Shifting a 32-bit value by a
        // negative amount or by 32 or more is undefined, so numbers outside 0 to 31 match nothing.
        const bool inDressSet = dressSet >= 0 && dressSet < 32 && (flags & (1u << dressSet)) != 0;
        // With wanted true, one bit of the mask is enough; with false, none of its bits may be
        // set. For flags 0x0A, dress set 3 matches through bit 0x08, and a mask of 0x06 overlaps
        // in 0x02, so the set is taken only if wanted is true.
        if (inDressSet && ((flags & flagMask) != 0) == wanted)
            candidates.push_back(static_cast<unsigned char>(i));
    }
    if (candidates.empty())
        return;
    SetClothingSetIndex(candidates[static_cast<std::size_t>(Appearance::LooksRand()) % candidates.size()]);
    // The old texture choice is kept across the change of set if the new set has that many
    // variations; otherwise it returns to the first.
    if (m_textureIndex >= GetNumPossibleTextureVariations())
        m_textureIndex = 0;
}

// Names and ids ----------------------------------------------------------------

void TavBodyPart::Append(char* buffer, const char* format, ...)
{
    const std::size_t used = std::strlen(buffer);
    if (used + 1 >= kNameLength)
        return;
    va_list arguments;
    va_start(arguments, format);
    Vsnprintf(buffer + used, kNameLength - used, format, arguments);
    va_end(arguments);
}

// Must be the first step of a name: it terminates the uninitialised buffer, which the later steps
// rely on when they append.
void TavBodyPart::CalculateNameBase(char* buffer) const
{
    buffer[0] = 0;
    Append(buffer, "%s%s%s", GetCharacterType(), GetModelCode(), GetClothingSetName());
}

void TavBodyPart::CalculateNameStyle(char* buffer) const
{
    const char* style = GetStyleCode();
    // The underscore is added only along with a style code, so a style without one leaves no stray
    // separator in the name.
    if (style[0] != 0)
        Append(buffer, "_%s", style);
}

void TavBodyPart::CalculateNameTextureVariation(char* buffer) const
{
    const char* variation = GetTextureVariationName();
    if (variation && variation[0] != 0)
        Append(buffer, "_%s", variation);
}

void TavBodyPart::CalculateNameDegradationState(char* buffer) const
{
    // Names count wear from 1 while the index counts from 0, so state 0 gives "_1".
    Append(buffer, "_%i", m_degradationState + 1);
}

void TavBodyPart::CalculateNameLowRes(char* buffer)
{
    Append(buffer, "_GAME");
}

// The flag is ignored, so both resolutions get the same name here. With type "ab", model code "C",
// set "Shirt", style "x" and variation "red", the name is "abCShirt_x_red", or "abCShirt_red" if
// the part keeps styles out of texture names.
EString TavBodyPart::GetTextureName(bool) const
{
    char name[kNameLength];
    CalculateNameBase(name);
    if (IsStyleInTextureName())
        CalculateNameStyle(name);
    CalculateNameTextureVariation(name);
    return EString(name);
}

EString TavBodyPart::GetReflectionMaskName(bool lowRes) const
{
    if (m_clothingSetIndex == GetNudeClothingSetIndex(GetCurrentSpecies()))
        return EString("");
    char name[kNameLength];
    CalculateNameBase(name);
    if (IsStyleInTextureName())
        CalculateNameStyle(name);
    // The mask varies with wear, not with the texture variation. Type "ab", code "C", set "Shirt"
    // and style "x" at wear state 0 give "abCShirt_x_1_RFL", with "_GAME" added at the end for low
    // resolution.
    CalculateNameDegradationState(name);
    Append(name, "_RFL");
    if (lowRes)
        CalculateNameLowRes(name);
    return EString(name);
}

// Follows the same steps as GetTextureName and adds "_ICON", so a change to one naming scheme
// probably concerns the other.
EString TavBodyPart::GetIconTextureName() const
{
    char name[kNameLength];
    CalculateNameBase(name);
    if (IsStyleInTextureName())
        CalculateNameStyle(name);
    CalculateNameTextureVariation(name);
    Append(name, "_ICON");
    return EString(name);
}

unsigned int TavBodyPart::GetTextureID(bool lowRes) const
{
    return EResourceManager::CalcId(GetTextureName(lowRes).c_str(), true);
}

unsigned int TavBodyPart::GetReflectionMaskID(bool lowRes) const
{
    return EResourceManager::CalcId(GetReflectionMaskName(lowRes).c_str(), true);
}

unsigned int TavBodyPart::GetIconTextureID() const
{
    return EResourceManager::CalcId(GetIconTextureName().c_str(), true);
}

// Wear and damage --------------------------------------------------------------

bool TavBodyPart::GetIsDamaged() const
{
    return m_clothingItem && m_clothingItem->GetIsDamaged();
}

void TavBodyPart::SetIsDamaged(bool damaged)
{
    if (m_clothingItem)
        m_clothingItem->SetIsDamaged(damaged);
}

// Hit points live in the clothing item, not in the part. Without an item this reads 0 and the
// setter does nothing, so in ApplyDamage the first damage that gets through costs a wear state at
// once.
int TavBodyPart::GetCurrentHitPoints() const
{
    return m_clothingItem ? m_clothingItem->GetCurrentHitPoints() : 0;
}

void TavBodyPart::SetCurrentHitPoints(int points)
{
    if (m_clothingItem)
        m_clothingItem->SetCurrentHitPoints(points);
}

// Adds up what gets past the armour, then spends it on hit points, moving to the next wear state
// each time they run out. The result tells the caller what changed; a hit that only lowers hit
// points returns no changes.
TavPartChanges TavBodyPart::ApplyDamage(const Weather::DamageEvent& event, short multiplier)
{
    TavPartChanges result;
    if ((m_typeInfo.flags() & Tav::BodyPartTypeInfoQLM6::kCanDegrade) == 0)
        return result;
    short damage = 0;
    for (int type = 0; type < 3; ++type)
    {
        const auto armor = static_cast<short>(multiplier * GetArmorValue(type));
        // An armour value of 255 blocks its damage type completely, however large the amount.
        // Below that, armour is subtracted: multiplier 2 and armour 30 make 60, so an amount of
        // 100 lets 40 through. The amount itself is not multiplied.
        if (armor < multiplier * 255)
        {
            const auto dealt = static_cast<short>(event.amounts[type] - armor);
            // Armour stronger than the blow adds nothing, so surplus protection against one type
            // does not offset damage from another.
            if (dealt > 0)
                damage = static_cast<short>(damage + dealt);
        }
    }
    // One pass per wear state used up. With 10 points left, 20 per state and damage 35, the first
    // pass leaves 25 and refills to 20, the second leaves 5 and ends at 15 points, two states
    // further on.
    while (damage > 0)
    {
        SetIsDamaged(true);
        const int points = GetCurrentHitPoints();
        // Damage exactly equal to the remaining points does not leave the part at zero: it uses up
        // the state, and the next one starts with full points.
        if (points - damage > 0)
        {
            SetCurrentHitPoints(points - damage);
            damage = 0;
            continue;
        }
        damage = static_cast<short>(damage - points);
        // Read before Degrade, while the part is still in the state being left.
        const int perState = GetHitPointsPerDegradationState();
        const TavPartChanges changes = Degrade();
        if (changes.Value() == 0)
        {
            // Worn out: the hit points stay as they are.
            damage = 0;
            continue;
        }
        result.setMask(changes.Value());
        // The item is brought up to date after each step, so its wear state follows the part's
        // even when one hit passes through several states.
        if (m_clothingItem)
        {
            ClothingBodyPart indices;
            indices.kind = GetBodyPart();
            indices.setIndex = m_clothingSetIndex;
            indices.styleIndex = m_styleIndex;
            indices.textureIndex = m_textureIndex;
            indices.wearState = m_degradationState;
            m_clothingItem->CopyFromTavBodyPart(&indices);
        }
        if (perState - damage > 0)
        {
            SetCurrentHitPoints(perState - damage);
            damage = 0;
        }
        else
            SetCurrentHitPoints(perState);
    }
    return result;
}

// Advances wear by one state. With three states the index goes 0, 1, 2 and then stays; the empty
// result at that point is what ends the loop in ApplyDamage.
TavPartChanges TavBodyPart::Degrade()
{
    TavPartChanges result;
    // Bad indices are reported but not fixed, so a failed check leaves the part exactly as it was.
    if (!IsValidModelCodeIndex(false, true) || !IsValidStyleIndex(false, true))
        return result;
    if ((m_typeInfo.flags() & Tav::BodyPartTypeInfoQLM6::kCanDegrade) == 0)
        return result;
    if (m_degradationState + 1 < GetNumPossibleDegradationStates())
    {
        ++m_degradationState;
        result.setFlag(kDegradationChanged, true);
    }
    // At the last state the damaged style is not switched to: the piece
    // keeps its model.
    return result;
}

// Works in two stages, one per call. A worn part at style 3 and wear state 2 first returns to
// state 0; only another call, finding no wear, moves it to the repaired style. The flag in the
// result tells which stage took place.
TavPartChanges TavBodyPart::Repair()
{
    TavPartChanges result;
    if (!IsValidModelCodeIndex(false, true) || !IsValidStyleIndex(false, true))
        return result;
    if ((m_typeInfo.flags() & Tav::BodyPartTypeInfoQLM6::kCanDegrade) == 0)
        return result;
    const Tav::BodyPartStyleInfoQLM6 style = StyleRow(GetModelCodeIndex(), m_styleIndex);
    if (m_degradationState != 0)
    {
        m_degradationState = 0;
        result.setFlag(kDegradationChanged, true);
        return result;
    }
    const unsigned char target = style.repairedStyle();
    // Nothing is left to repair if the style names itself as its repaired form, or if the part is
    // already at style 0.
    if (target == m_styleIndex || m_styleIndex == 0)
        return result;
    const unsigned char old = m_styleIndex;
    m_styleIndex = target;
    // The target comes from the style table, so it is tried out first and the old style is put
    // back if it proves invalid. The model index is recalculated only after that, so a rejected
    // target changes nothing.
    if (!IsValidModelCodeIndex(false, true) || !IsValidStyleIndex(false, true))
    {
        m_styleIndex = old;
        return result;
    }
    m_modelIndex = CalculateModelIndexFromModelCodeIndexAndStyleIndex(m_modelCodeIndex, m_styleIndex);
    result.setFlag(kModelChanged, true);
    return result;
}

// Gathers the part's camera defaults, model set type and pose into a request for the installed
// maker. Either camera pointer may be null on its own, in which case the part's default is used
// for that one. The unnamed argument is ignored.
ETexture* TavBodyPart::CreateIcon(TavModelQLM6* model, EVec3* cameraPos, EVec3* cameraTarget, float fieldOfView,
                                  unsigned int backgroundTextureId, unsigned int, int width, int height, int depth,
                                  bool useShadowMap)
{
    if (!model || !gIconMaker)
        return nullptr;
    TavBodyPartIconRequest request;
    request.model = model;
    request.cameraPosition = cameraPos ? *cameraPos : GetDefaultCameraPos();
    request.cameraTarget = cameraTarget ? *cameraTarget : GetDefaultCameraTarget();
    request.fieldOfView = fieldOfView;
    request.backgroundTextureId = backgroundTextureId;
    request.width = width;
    request.height = height;
    request.depth = depth;
    request.useShadowMap = useShadowMap;
    request.imageModelSetType = GetImageModelSetType();
    request.pose = GetIconPoseID();
    return gIconMaker(request);
}
