/*
 * Keeps a modelled part's model, code, style, texture and degradation indices in step with the
 * current clothing-set row. IsValid requires bound clothing sets, then checks the model index and
 * then the base class's rules; a failed model check can repair itself through
 * SwitchToFirstAvailableStyle. Both switch methods take the first non-zero model id from
 * FirstAvailableModel, derive the code and style indices from it and end with OnIndicesChanged.
 * The queries read the row afresh through CurrentRow, so they follow whatever the indices say at
 * that moment.
 */
#include "appearance/bodyparts/TavModeledBodyPart.h"

#include "appearance/record/MakUtils.h"

namespace
{
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

// The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
// more is undefined.
bool HasBit(unsigned int flags, int bit)
{
    return bit >= 0 && bit < 32 && (flags & (1u << bit)) != 0;
}
} // namespace

void TavModeledBodyPart::DoStream(ReconBuffer* buffer, int version)
{
    // Data older than version 3 holds nothing for this part, so the buffer is not read or written
    // and the indices keep their values.
    if (version < 3)
        return;
    StreamIndices(buffer, true);
}

// Validation --------------------------------------------------------------

bool TavModeledBodyPart::IsValidModelIndex(bool fix, bool report)
{
    if (!IsValidClothingSetIndex(false, true))
        return false;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<unsigned int> models = row.modelIds();
    // An id of 0 marks an empty slot, which is acceptable only while IsModelRequired is false.
    // With ids {0, 7, 9}, index 0 passes for an optional part and fails for a required one, and
    // index 3 fails for both.
    if (m_modelIndex < models.size() && (!IsModelRequired() || models[m_modelIndex] != 0))
        return true;
    if (report)
        Report("Invalid model index %d in clothing set %s of %s model array, which only has %d models", m_modelIndex,
               OrEmpty(row.name()), TypeName(), static_cast<int>(m_clothingSets.size()));
    if (!fix)
        return false;
    SwitchToFirstAvailableStyle();
    // The second pass neither fixes nor reports, so the recursion ends after one level. If the set
    // has no model at all, the switch leaves the index alone and this pass still returns false.
    return IsValidModelIndex(false, false);
}

bool TavModeledBodyPart::IsValid(bool fix, bool report)
{
    if (!m_clothingSets.IsBound())
        return false;
    // The model index is settled first; the base check is skipped when that fails, even with fix
    // set.
    return IsValidModelIndex(fix, report) && TavBodyPart::IsValid(fix, report);
}

// Counts, names and ids ------------------------------------------------------

unsigned char TavModeledBodyPart::GetNumPossibleModels() const
{
    unsigned int sum = 0;
    for (unsigned char code = 0; code < GetNumPossibleModelCodes(); ++code)
        sum += GetNumPossibleStyles(code);
    return static_cast<unsigned char>(sum);
}

unsigned char TavModeledBodyPart::GetNumValidStyles(unsigned char code) const
{
    const unsigned char styles = GetNumPossibleStyles(code);
    // Starts from every possible style and takes away those without a model: 4 styles, one with id
    // 0 and one past the end of the ids, give 2. Without a row the result is 0.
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
    // Styles 1 to 5 each use the flag bit of their own number, so flags 0x24 make styles 2 and 5
    // generic. Style 0 is never generic, even if bit 0 is set.
    return m_styleIndex >= 1 && m_styleIndex <= 5 && HasBit(CurrentRow().flags(), m_styleIndex);
}

unsigned int TavModeledBodyPart::GetModelID() const
{
    return CurrentRow().modelIds().VectorGetByIndex(m_modelIndex);
}

EString TavModeledBodyPart::GetModelName() const
{
    char name[kNameLength];
    // The base must come first: the buffer starts uninitialised and the style step works on what
    // is there.
    CalculateNameBase(name);
    CalculateNameStyle(name);
    return EString(name);
}

void TavModeledBodyPart::GetRequiredDyesForTextureVariation(unsigned char variation, short dyes[kDyeCount]) const
{
    // Clearing first means each early return below reports no dyes at all.
    for (int i = 0; i < kDyeCount; ++i)
        dyes[i] = 0;
    const int part = GetBodyPart();
    // For the set GetNudeClothingSetIndex gives, only hair and facial features go on to look up
    // dyes.
    if (part != Character::kHair && part != Character::kFacialFeature &&
        m_clothingSetIndex == GetNudeClothingSetIndex(m_species))
        return;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow();
    const VECTOR<const char*> names = row.textureNames();
    if (!row || variation >= names.size())
        return;
    // Each known letter of the variation's name sets one slot to 1, so "gwp" sets slots 2, 7 and
    // 5. Repeats change nothing, other letters are skipped and slot 0 stays 0.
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
    // Stops at 256 because the index must fit the unsigned char result. Ids {0, 0, 5} give model
    // 2.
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
    // The indices are cleared before the set is checked, so an invalid set leaves zeros here,
    // whereas SwitchToFirstAvailableStyle leaves them untouched.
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
    // Texture and degradation state survive the switch where they still fit. A texture out of
    // range falls back to 0, a state to the last one: state 5 of 3 becomes 2.
    if (m_textureIndex >= row.textureNames().size())
        m_textureIndex = 0;
    const unsigned char states = GetNumPossibleDegradationStates();
    if (m_degradationState >= states)
        m_degradationState = states != 0 ? static_cast<unsigned char>(states - 1) : 0;
    OnIndicesChanged();
}

// Random and corresponding sets, tav-making lists ---------------------------

int TavModeledBodyPart::CorrespondingNameLength() const
{
    return 128;
}

int TavModeledBodyPart::GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag,
                                                   bool onePiece)
{
    return ListSets(list, flag, onePiece, true);
}
