/*
 * Carries a person's data between its Neighbor record and the detached character. SaveToCharacter
 * fills the character from a record and its selector, and CopyToNeighborData writes the stored
 * values back. CopyDataFromTavDescription feeds a record from an appearance record instead:
 * traits, lifetime wish, ages and weight. Index ranges include both ends, and a range that leaves
 * the person data is refused whole, not trimmed.
 */
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

ENeighborhoodCustomChar::ENeighborhoodCustomChar() : mpDescription(CreateTavDescription(0)) {}

ENeighborhoodCustomChar::~ENeighborhoodCustomChar()
{
    delete mpDescription;
}

void ENeighborhoodCustomChar::SetCustomTavDescription(ITavDescription* description)
{
    // Setting the record already held must not delete it, or the character would keep a dangling
    // pointer. Null is accepted and leaves the character without a record.
    if (description != mpDescription)
        delete mpDescription;
    mpDescription = description;
}

bool ENeighborhoodCustomChar::InBounds(int first, int last)
{
    return first >= 0 && last < Neighbor::kPersonDataCount;
}

void ENeighborhoodCustomChar::CopyFromNeighborData(const Neighbor* record, int first, int last)
{
    if (!record || !InBounds(first, last))
        return;
    for (int i = first; i <= last; ++i)
        mPersonData[i] = record->GetNeighborPersonData(i);
}

void ENeighborhoodCustomChar::CopyToNeighborData(Neighbor* record, int first, int last) const
{
    if (!record || !InBounds(first, last))
        return;
    for (int i = first; i <= last; ++i)
    {
        const auto found = mPersonData.find(i);
        record->SetNeighborPersonData(i, found != mPersonData.end() ? found->second : 0);
    }
}

// The person record's side of custom characters and appearance records.

void Neighbor::SaveToCharacter(ENeighborhoodCustomChar& character) const
{
    // Inclusive index pairs: {8, 17} copies ten values and {37, 37} copies one. Values outside
    // these pairs stay as the character had them.
    static constexpr int kSaved[][2] = {{0, 2}, {4, 6}, {8, 17}, {32, 35}, {37, 37}, {48, 48}};
    for (const auto& range : kSaved)
        character.CopyFromNeighborData(this, range[0], range[1]);
    ITavDescription* target = character.GetCustomTavDescription();
    if (mpSelector)
    {
        // The appearance first: its copy would otherwise replace the names
        // the character takes from the selector.
        const ITavDescription* source = GetSelectorTavDescription(mpSelector);
        if (target && source)
            target->CopyFrom(*source);
        if (target)
        {
            SetTavFirstName(*target, mpSelector->mUserName);
            SetTavLastName(*target, mpSelector->mUserLastName);
        }
        character.SetThumbnail(GetNeighborServices().TakeThumbnailTexture(mpSelector));
    }
}

void Neighbor::CopyDataFromTavDescription(ITavDescription* description)
{
    if (!description)
        return;
    const std::vector<unsigned int>& traits = description->GetTraitManager().GetTraits();
    CopyTraitsFromTraitList(std::vector<int>(traits.begin(), traits.end()));
    GetNeighborServices().SetLifetimeWish(this, description->GetLifetimeWishId());
    SetNeighborPersonData(kAgeInDays, description->GetAgeFromDescription(false));
    SetNeighborPersonData(kMaximumAge, static_cast<short>(LifeSpan::GetSingleton().GetMaximumAge()));
    CopyWeightMorphData(description);
}

void Neighbor::CopyWeightMorphData(ITavDescription* description)
{
    if (!description)
        return;
    const float scale = description->ConvertMorphValToScale(
        description->GetMorphTargetValue(ITavDescription::kWeightRegion), ITavDescription::kWeightRegion);
    // Clamped before the conversion, so a scale far out of range (or not a
    // number) converts to a bound instead of an undefined integer.
    float scaled = 200.0f * scale;
    // Written as a negated test because comparisons with a NaN are false: a plain "scaled < 0"
    // would let it through to the integer conversion.
    if (!(scaled >= 0.0f))
        scaled = 0.0f;
    if (scaled > 200.0f)
        scaled = 200.0f;
    // Maps a scale of 0 to 1 onto -100 to 100: 0.5 gives 100 - 100 = 0, and 0.75 gives 150 - 100 =
    // 50.
    SetNeighborPersonData(kWeight, static_cast<short>(static_cast<int>(scaled) - 100));
}
