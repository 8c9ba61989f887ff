/*
 * Holds the body-part behaviour that departs from the rules shared by modelled and textured parts:
 * the head's model numbering and face icons, hit points kept on facial features and hair, hair's
 * bottom form and scalp layers, the torso's one-piece case, and a few icon choices. Most methods
 * read the part's index bytes (set, model code, model, style, texture, wear) and look up the
 * current clothing-set row with them. Model code, model and style describe one choice in two ways,
 * so code that changes one has to keep the others in step. Icon, texture and mask names are built
 * piece by piece in a local buffer, and the order of the pieces is part of the name.
 */
#include "appearance/bodyparts/TavBodyParts.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "foundation/text/QZStdCString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <cstdlib>
#include <memory>

namespace
{
// Table lookups can give a null name; turning it into an empty string lets callers format or
// compare the result without a test.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

unsigned int NoneIcon(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

// The person-data field the unlock levels of facial features and hair are
// held against.
constexpr int kUnlockPersonData = 14;
} // namespace

// Head ---------------------------------------------------------------------

unsigned char TavBodyPartHead::CalculateModelIndexFromModelCodeIndexAndStyleIndex(unsigned char code,
                                                                                  unsigned char style) const
{
    // Models are numbered code after code, so a model's index is the styles of all earlier codes
    // plus its own style. With 5, 3 and 4 styles, code 1 style 1 is model 5 + 1 = 6.
    unsigned int sum = 0;
    for (unsigned char c = 0; c < code; ++c)
        sum += GetNumPossibleStyles(c);
    return static_cast<unsigned char>(sum + style);
}

// Inverse of the sum above: the first code whose running total exceeds the model owns it. With 5,
// 3 and 4 styles the totals are 5, 8 and 12, so model 6 belongs to code 1. A model past the last
// total falls back to code 0.
unsigned char TavBodyPartHead::CalculateModelCodeIndexFromModelIndex(unsigned char model) const
{
    unsigned char sum = 0;
    for (unsigned char code = 0; code < kNumFaceCodes; ++code)
    {
        sum = static_cast<unsigned char>(sum + GetNumPossibleStyles(code));
        if (model < sum)
            return code;
    }
    return 0;
}

// Walks the same totals but keeps the one before the current code, which is that code's first
// model. With 5, 3 and 4 styles, model 6 gives 6 - 5 = style 1. It must use the same code order as
// the two methods above, or the three indices stop agreeing.
unsigned char TavBodyPartHead::CalculateStyleIndexFromModelIndex(unsigned char model) const
{
    unsigned char before = 0;
    for (unsigned char code = 0; code < kNumFaceCodes; ++code)
    {
        const auto sum = static_cast<unsigned char>(before + GetNumPossibleStyles(code));
        if (model < sum)
            return static_cast<unsigned char>(model - before);
        before = sum;
    }
    return 0;
}

// Pairs with ConvertMorphRegionToModelCode; a change to one table needs the same change in the
// other. Code 0 and codes above 4 share region 7, which converts back to code 0.
int TavBodyPartHead::ConvertModelCodeToMorphRegion(unsigned char code) const
{
    switch (code)
    {
    case 1:
        return 6;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
        return 4;
    default:
        return 7;
    }
}

unsigned char TavBodyPartHead::ConvertMorphRegionToModelCode(int region) const
{
    switch (region)
    {
    case 6:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

unsigned char TavBodyPartHead::CalculateStartingIconIndexFromModelCodeIndex(unsigned char code) const
{
    // Each code from 1 on shows one icon more than it has styles.
    unsigned int start = 0;
    // Code 0 adds nothing to the offset, so the icons of code 1 start at 0. If codes 1 and 2 have
    // 4 and 3 styles, code 3 starts at (4 + 1) + (3 + 1) = 9.
    for (unsigned char c = 1; c < code; ++c)
        start += GetNumPossibleStyles(c) + 1u;
    return static_cast<unsigned char>(start);
}

unsigned int TavBodyPartHead::GetIconTextureID(unsigned char index) const
{
    return CurrentRow().iconTextureIds().VectorGetByIndex(index);
}

void TavBodyPartHead::GetFacePresetShaderIds(int region, std::vector<unsigned int>& ids) const
{
    const unsigned char code = ConvertMorphRegionToModelCode(region);
    const unsigned char styles = GetNumPossibleStyles(code);
    const unsigned char start = CalculateStartingIconIndexFromModelCodeIndex(code);
    // The bound is inclusive because of the extra icon per code: 4 styles add 5 ids. Ids are
    // appended, so whatever the caller's list already holds stays in front.
    for (unsigned int i = 0; i <= styles; ++i)
        ids.push_back(GetIconTextureID(static_cast<unsigned char>(start + i)));
}

EString TavBodyPartHead::GetSpecialIconTextureName(unsigned char n) const
{
    char name[kNameLength];
    CalculateNameBase(name);
    CalculateNameStyle(name);
    CalculateNameTextureVariation(name);
    Append(name, "_%d", n);
    Append(name, "_ICON");
    return EString(name);
}

void TavBodyPartHead::Validate()
{
    // The head's shape lives in the record's morph values: its indices stay 0.
    if (!IsValid(true, false))
        return;
    // These five indices must all be zero; the clothing set is not part of this test.
    if (m_modelCodeIndex == 0 && m_modelIndex == 0 && m_styleIndex == 0 && m_textureIndex == 0 &&
        m_degradationState == 0)
        return;
    AssertWithInfo("Head has invalid model or model code index of non-zero.  Resetting.");
    SetToDefault();
}

// Facial feature and hair -------------------------------------------------------

template <int Part>
void TavOwnHitPointsBodyPart<Part>::DoStream(ReconBuffer* buffer, int version)
{
    // The base part's data comes first in the stream, then the hit points, then the damage flag.
    // Reading and writing share this order, so moving a line would break existing data. Below
    // version 7 the two fields are absent and keep the values they had.
    TavModeledBodyPart::DoStream(buffer, version);
    if (version < 7)
        return;
    buffer->Recon32(&m_hitPoints);
    buffer->ReconBool(&m_isDamaged);
}

template <int Part>
void TavOwnHitPointsBodyPart<Part>::SwitchToFirstAvailableDegradationStage()
{
    // The base switch runs first; then the part starts undamaged, with the full hit points of its
    // current row.
    TavModeledBodyPart::SwitchToFirstAvailableDegradationStage();
    m_hitPoints = this->CurrentRow().hitPoints();
    m_isDamaged = false;
}

template <int Part>
unsigned char TavOwnHitPointsBodyPart<Part>::GetArmorValue(int type) const
{
    // The check is not const because it can repair the index. With fix off it is only asked for a
    // verdict, which is why the cast is acceptable here. An invalid set answers 255, as the damage
    // types that do not wear the part do.
    if (!const_cast<TavOwnHitPointsBodyPart*>(this)->IsValidClothingSetIndex(false, true))
        return 255;
    // Only damage type 2 wears these parts.
    if (type == 0 || type == 1 || type == 3)
        return 255;
    if (type == 2)
        return this->CurrentRow().armor().VectorGetByIndex(2);
    return 0;
}

template <int Part>
unsigned int TavOwnHitPointsBodyPart<Part>::GetIconTextureID() const
{
    const Tav::BodyPartGeometryQLM6 row = this->CurrentRow();
    // A row with six or more textures is shown by its sixth icon, any shorter row by its first: 6
    // textures give index 5, 5 textures give index 0.
    return row.iconTextureIds().VectorGetByIndex(row.textureNames().size() > 5 ? 5 : 0);
}

template <int Part>
void TavOwnHitPointsBodyPart<Part>::CopyFrom(const TavModeledBodyPart* other)
{
    if (!other)
        return;
    this->m_clothingFlags = other->GetClothingFlagsWord();
    // The set goes in before the other indices, so the source's values stand whatever the set call
    // does to them.
    this->SetClothingSetIndex(other->GetClothingSetIndex());
    this->m_modelCodeIndex = other->GetStoredModelCodeIndex();
    this->m_modelIndex = other->GetModelIndex();
    this->m_styleIndex = other->GetStyleIndex();
    this->m_textureIndex = other->GetTextureIndex();
    this->m_degradationState = other->GetDegradationState();
    this->m_clothingItem = other->GetClothingItem();
    if (other->GetBodyPart() == Character::kFacialFeature)
    {
        m_hitPoints = other->GetCurrentHitPoints();
        m_isDamaged = other->GetIsDamaged();
    }
    // Called last, so that overrides see the complete new set of indices.
    this->OnIndicesChanged();
}

// Finds the place of the worn set in the list the player is offered, by counting the sets that
// pass the same filters. A set that is filtered out, or not found, answers 0.
template <int Part>
int TavOwnHitPointsBodyPart<Part>::GetClothingSetUIIndex() const
{
    constexpr bool kFacial = Part == Character::kFacialFeature;
    const int species = this->m_species;
    // A throwaway part tries on each set, so this part's own indices are not disturbed while
    // counting.
    std::unique_ptr<TavBodyPart> scratch(TavBodyPart::CreateInstance(this->GetBodyPart(), species));
    const unsigned int count = this->GetNumPossibleClothingSets();
    const unsigned char nude = this->GetNudeClothingSetIndex(species);
    if (!scratch || (kFacial && this->m_clothingSetIndex == nude))
        return 0;
    const bool archetype = MakUtils::UseArchetype();
    // Without a matching town or person the level stays 0, so only sets with an unlock value of 0
    // pass. In archetype mode neither the unlock test nor the style test applies.
    short level = 0;
    if (!archetype)
    {
        const int id = GetMakGameServices().UIDBGetInt("MAK_neighborID");
        if (const Neighborhood* town = GetNeighborhood())
        {
            if (const Neighbor* person = town->FindNeighborByID(id))
                level = person->GetNeighborPersonData(kUnlockPersonData);
        }
    }
    // For facial features place 0 belongs to the nude set, so the others count from 1 and the loop
    // skips the nude one.
    int position = kFacial ? 1 : 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const auto set = static_cast<unsigned char>(i);
        if (kFacial && set == nude)
            continue;
        // The limit of 10 reaches past the end of "generic", so the whole name must match; a
        // longer name that merely starts with it is still counted.
        if (QZ::StdC::Strncmp(this->GetClothingSetName(set), "generic", 10) == 0)
            continue;
        // Bits 8 to 11 of the flags hold the unlock step in hundreds: flags of 0x300 give 3 * 100
        // = 300, which a level of 250 does not reach. The largest value, 1500, fits a short.
        const auto unlock = static_cast<short>(((this->GetClothingFlags(set) >> 8) & 0xF) * 100);
        if (!archetype && unlock > level)
            continue;
        scratch->SetClothingSetIndex(set);
        scratch->SwitchToFirstAvailableDegradationStage();
        // After the switch the scratch part stands on the first style this set offers; a set whose
        // first style lies above the current style is not counted.
        if (!archetype && this->m_styleIndex < scratch->GetStyleIndex())
            continue;
        if (set == this->m_clothingSetIndex)
            return position;
        ++position;
    }
    return 0;
}

// The template's methods are defined in this source file, so each part that uses them needs an
// instantiation here, or the program will not link.
template class TavOwnHitPointsBodyPart<Character::kFacialFeature>;
template class TavOwnHitPointsBodyPart<Character::kHair>;

bool TavBodyPartFacialFeature::IsValidTextureIndex(bool fix, bool report)
{
    // Checked without repair even when fix is set: the name and the colours below are read from
    // the set, so an invalid one ends the check at once.
    if (!IsValidClothingSetIndex(false, true))
        return false;
    // A face without a feature has no colour to check.
    if (QZ::StdC::Stricmp(GetClothingSetName(), "none") == 0)
        return true;
    return TavModeledBodyPart::IsValidTextureIndex(fix, report);
}

EString TavBodyPartFacialFeature::GetTextureName(bool lowRes) const
{
    char name[kNameLength];
    CalculateNameBase(name);
    if (IsStyleInTextureName())
        CalculateNameStyle(name);
    CalculateNameTextureVariation(name);
    CalculateNameDegradationState(name);
    if (lowRes)
        CalculateNameLowRes(name);
    return EString(name);
}

void TavBodyPartHair::Validate()
{
    if (!IsValid(true, false))
        return;
    // Both the stored code and the code derived from the model index are tested, since either one
    // alone could select the bottom form.
    if (m_modelCodeIndex != kBottomModelCode && CalculateModelCodeIndexFromModelIndex(m_modelIndex) != kBottomModelCode)
        return;
    AssertWithInfo("Hair cannot be set to Hair-Bottom ModelCode - this is controlled only by the "
                   "MakTavDescription::kHairBottomDisplayed flag.  Resetting to HH");
    m_modelCodeIndex = 0;
    // Under code 0 the model index equals the style index, so the reset keeps the chosen style.
    m_modelIndex = m_styleIndex;
}

// The flag swaps in the bottom code only for the answer; the stored index is left alone, so
// clearing the flag brings the old code back.
const char* TavBodyPartHair::GetModelCode() const
{
    const unsigned char code =
        GetCharacterFlag(MakTavDescription::kHairBottomDisplayed) ? kBottomModelCode : m_modelCodeIndex;
    return OrEmpty(m_typeInfo.modelInfos().VectorGetByIndex(code).code());
}

// Ignores both the flag and the stored code, so the reflection mask keeps one name whichever form
// of the hair is displayed.
const char* TavBodyPartHair::GetModelCodeForTexture() const
{
    return OrEmpty(m_typeInfo.modelInfos().VectorGetByIndex(0).code());
}

unsigned int TavBodyPartHair::GetModelID() const
{
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<unsigned int> models = row.modelIds();
    if (!row || m_modelIndex >= models.size())
        return 0;
    // With the flag set, the model is worked out afresh from the bottom code and the current
    // style, so style changes carry over to the bottom form.
    const unsigned char model = GetCharacterFlag(MakTavDescription::kHairBottomDisplayed)
                                    ? CalculateModelIndexFromModelCodeIndexAndStyleIndex(kBottomModelCode, m_styleIndex)
                                    : m_modelIndex;
    return models.VectorGetByIndex(model);
}

EString TavBodyPartHair::GetReflectionMaskName(bool lowRes) const
{
    if (m_clothingSetIndex == GetNudeClothingSetIndex(m_species))
        return EString("");
    char name[kNameLength];
    // Append adds to the end of the text in the buffer, so the buffer has to start as an empty
    // string.
    name[0] = 0;
    Append(name, "%s_%s_%s", GetCharacterType(), GetModelCodeForTexture(), GetClothingSetName());
    if (IsStyleInTextureName())
        CalculateNameStyle(name);
    CalculateNameDegradationState(name);
    Append(name, "_RFL");
    if (lowRes)
        CalculateNameLowRes(name);
    return EString(name);
}

unsigned int TavBodyPartHair::GetCompositedTextureID(bool, int location) const
{
    const unsigned char variations = GetNumPossibleTextureVariations();
    if (location != Tav::kMapScalp || (GetClothingFlags() & Tav::kHasScalpLayers) == 0 || variations == 0)
        return 0;
    // The scalp layers follow the hair's own textures.
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    if (!row || m_textureIndex >= row.textureNames().size())
        return 0;
    // With 6 variations, texture 2 finds its scalp layer at entry 2 + 6 = 8.
    return row.compositedTextureIds().VectorGetByIndex(m_textureIndex + variations);
}

// Looks for a set of the same name, ignoring case, in the other species' list and takes the first
// match whatever its dress sets. Only if there is none does it draw at random from the sets of
// dress set `flag` with the same curly bit. Both loops stop at 256 because the answer is a single
// byte.
unsigned char TavBodyPartHair::Corresponding(int species, int flag, const char* name, unsigned int flags) const
{
    const VECTOR<Tav::BodyPartGeometryQLM6> sets = GetBodyPartData(species);
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        const char* set = sets[i].name();
        if (set && QZ::StdC::Strnicmp(set, name, 128) == 0)
            return static_cast<unsigned char>(i);
    }
    // Curly hair stays curly.
    std::vector<unsigned char> candidates;
    for (unsigned int i = 0; i < sets.size() && i < 256; ++i)
    {
        const unsigned int other = sets[i].flags();
        // The range test comes before the shift, because shifting a 32-bit value by a negative
        // count or by 32 or more is undefined. Such a flag leaves no candidates, and the result is
        // 0.
        const bool inDressSet = flag >= 0 && flag < 32 && (other & (1u << flag)) != 0;
        if (inDressSet && (other & Tav::kCurlyHair) == (flags & Tav::kCurlyHair))
            candidates.push_back(static_cast<unsigned char>(i));
    }
    if (candidates.empty())
        return 0;
    return candidates[static_cast<std::size_t>(Appearance::LooksRand()) % candidates.size()];
}

unsigned char TavBodyPartHair::GetCorrespondingClothingSetIndex(int species, int flag) const
{
    // The name and flags come from this part's own set, while the search runs over the list of the
    // species passed in.
    return Corresponding(species, flag, GetClothingSetName(), GetClothingFlags());
}

unsigned char TavBodyPartHair::GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const
{
    return Corresponding(species, flag, GetClothingSetName(set), GetClothingFlags(set));
}

// Torso ----------------------------------------------------------------------

void TavBodyPartTorso::Validate()
{
    if (!IsValid(true, false))
        return;
    // Only the styles of model code 0 count as torso models: with 4 styles the valid model indices
    // are 0 to 3.
    const unsigned char styles = GetNumPossibleStyles(0);
    if (m_modelIndex < styles)
        return;
    Report("Torso Model Index %d is invalid.  Must be in the range [0,%d]", m_modelIndex, styles - 1);
    SwitchToFirstAvailableDegradationStage();
}

const char* TavBodyPartTorso::GetModelCode() const
{
    if (m_modelCodeIndex >= GetNumPossibleModelCodes())
        return "";
    // A one-piece garment answers "Body" in place of the table's code, but only after the code
    // index has passed the range check.
    if ((GetClothingFlags() & Tav::kOnePiece) != 0)
        return "Body";
    return OrEmpty(m_typeInfo.modelInfos().VectorGetByIndex(m_modelCodeIndex).code());
}

TavPartChanges TavBodyPartTorso::Degrade()
{
    const TavPartChanges changes = TavModeledBodyPart::Degrade();
    // Runs after the base class has settled the new wear state, and even when nothing changed, so
    // overrides must tolerate repeated calls.
    OnIndicesChanged();
    return changes;
}

TavPartChanges TavBodyPartTorso::Repair()
{
    const TavPartChanges changes = TavModeledBodyPart::Repair();
    OnIndicesChanged();
    return changes;
}

// Icons of the "none" sets and the eyebrows ---------------------------------

unsigned int TavBodyPartGlasses::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_glasses");
}

unsigned int TavBodyPartEarring::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_earring");
}

unsigned int TavBodyPartRing::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_ring");
}

unsigned int TavBodyPartBracelet::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_bracelet");
}

unsigned int TavBodyPartGloves::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_gloves");
}

unsigned int TavBodyPartStockings::GetNoneIconTextureID() const
{
    return NoneIcon("mak_none_icon_stockings");
}

// Same choice of sixth or first icon as for hair and facial features, but read from a texture row,
// since eyebrows are a skin layer and not a model.
unsigned int TavBodyPartEyebrows::GetIconTextureID() const
{
    const Tav::BodyPartTextureQLM6 row = CurrentRow();
    return row.iconTextureIds().VectorGetByIndex(row.textureNames().size() > 5 ? 5 : 0);
}
