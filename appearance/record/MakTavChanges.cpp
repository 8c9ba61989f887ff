// The tav maker's edits on the record: stepping through a choice, applying
// an edit while keeping the outfits in step, and telling the screens which
// choices are worth offering.
#include "appearance/bodyparts/TavModeledBodyPart.h"
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "simulation/town/household/InventoryItem.h"

namespace
{

// Signed, so that a step below 0 and a choice without values (max -1)
// both land somewhere sane.
int Wrap(int value, int step, int max)
{
    // With max 3, a step forward from 3 gives 4 and comes back as 0, and a step back from 0 gives
    // -1 and comes back as 3. A value that overshoots lands on the far end itself, whatever the
    // overshoot, so step is meant to be 1 or -1.
    const int next = value + step;
    if (next < 0)
        return max;
    if (next > max)
        return 0;
    return next;
}

// Gives 0 both for an index outside the row and for an entry that holds 0, so callers can read 0
// as "no model here" without knowing how long the row is.
unsigned int ModelIdAt(const Tav::BodyPartGeometryQLM6& row, int index)
{
    const VECTOR<unsigned int> ids = row.modelIds();
    return index >= 0 && static_cast<unsigned int>(index) < ids.size() ? ids[static_cast<unsigned int>(index)] : 0;
}

// The current clothing-set row of a modelled part; invalid for any other.
Tav::BodyPartGeometryQLM6 CurrentRow(const TavBodyPart* part)
{
    // The cast yields null for a null part as well as for a part without models, so both end up
    // with an invalid row that callers can test with IsValid.
    const auto* modeled = dynamic_cast<const TavModeledBodyPart*>(part);
    return modeled ? modeled->GetCurrentClothingSet() : Tav::BodyPartGeometryQLM6();
}

// SetHairColor colours these three parts together. A texture edit on one of them must therefore go
// through it, and a change of clothing set must not put their texture back to 0, or the hair
// colour would be lost.
bool SharesHairColour(int bodyPart)
{
    return bodyPart == Character::kFacialFeature || bodyPart == Character::kHair || bodyPart == Character::kEyebrows;
}

} // namespace

// Works out the neighbouring value without changing the record. Colours, clothing sets and
// textures simply wrap round, while model codes and styles also pass over entries whose model id
// is 0. A missing part or an unhandled choice gives 0, which is also an ordinary first value, so
// callers cannot take 0 as a failure.
unsigned char MakTavDescription::GetAdjacentIndex(const MakEventChangeCharacter& event, bool forward) const
{
    const int step = forward ? 1 : -1;
    const int part = event.part;
    // The limits 3 and 5 are the highest skin colour and skin tone that Verify accepts, so a
    // change to one place has to be made in the other.
    if (part == MakEventChangeCharacter::kSkinColor)
        return static_cast<unsigned char>(Wrap(GetSkinColor(), step, 3));
    if (part == MakEventChangeCharacter::kSkinTone)
        return static_cast<unsigned char>(Wrap(GetSkinTone(), step, 5));
    const TavBodyPart* body = GetBodyPart(MakEventChangeCharacter::GetBodyPart(part));
    if (!body)
        return 0;
    if (part >= MakEventChangeCharacter::kFirstClothingSet && part <= MakEventChangeCharacter::kLastClothingSet)
        return static_cast<unsigned char>(
            Wrap(body->GetClothingSetIndex(), step, body->GetNumPossibleClothingSets() - 1));
    if (part >= MakEventChangeCharacter::kFirstTexture && part <= MakEventChangeCharacter::kLastTexture)
        return static_cast<unsigned char>(
            Wrap(body->GetTextureIndex(), step, body->GetNumPossibleTextureVariations() - 1));

    const Tav::BodyPartGeometryQLM6 row = CurrentRow(body);
    if (part == MakEventChangeCharacter::kHairModelCode)
    {
        const int max = body->GetNumPossibleModelCodes() - 1;
        const int current = body->GetModelCodeIndex();
        // With codes 0 to 4 and 2 current, a step forward tries 3, then 4, then 0, and takes the
        // first that has a model. Coming back to 2 ends the search and returns 2 unchanged. An
        // invalid row, or a current code of 1, skips the search altogether.
        int candidate = Wrap(current, step, max);
        // Each pass moves one value on, so max + 2 passes see every value;
        // a current code outside the list would otherwise loop for ever.
        for (int pass = 0; pass < max + 2 && row.IsValid() && candidate != current && current != 1; ++pass)
        {
            // Model code 1 is never offered in the tav maker.
            if (candidate != 1 &&
                ModelIdAt(row, body->CalculateModelIndexFromModelCodeIndexAndStyleIndex(
                                   static_cast<unsigned char>(candidate), body->GetStyleIndex())) != 0)
                return static_cast<unsigned char>(candidate);
            candidate = Wrap(candidate, step, max);
        }
        return static_cast<unsigned char>(current);
    }
    if (part == MakEventChangeCharacter::kLowerBodyStyle || part == MakEventChangeCharacter::kHairStyle ||
        part == MakEventChangeCharacter::kFacialFeatureStyle)
    {
        // The number of styles belongs to a model code, so it is asked for the current one. The
        // search then runs as for model codes, and the current style is the answer when no other
        // has a model.
        const int max = body->GetNumPossibleStyles(body->GetModelCodeIndex()) - 1;
        const int current = body->GetStyleIndex();
        int candidate = Wrap(current, step, max);
        for (int pass = 0; pass < max + 2 && row.IsValid() && candidate != current; ++pass)
        {
            if (ModelIdAt(row, candidate) != 0)
                return static_cast<unsigned char>(candidate);
            candidate = Wrap(candidate, step, max);
        }
        return static_cast<unsigned char>(current);
    }
    return 0;
}

// Works out newValue from the kind of change, then finds the old value and applies the edit by
// part. For skin, textures, model codes and styles, next and previous only report the neighbour,
// and it takes a kSet to store it. Clothing sets and wear change at once on next and previous. An
// unknown change or part returns early, before Verify.
void MakTavDescription::HandleEventChangeCharacter(const MakEventChangeCharacter& event, unsigned char& oldValue,
                                                   unsigned char& newValue)
{
    oldValue = 0;
    newValue = 0;
    switch (event.changeType)
    {
    case MakEventChangeCharacter::kSet:
        newValue = static_cast<unsigned char>(event.value1);
        break;
    case MakEventChangeCharacter::kWearItem:
        break;
    case MakEventChangeCharacter::kNext:
        newValue = GetAdjacentIndex(event, true);
        break;
    case MakEventChangeCharacter::kPrevious:
        newValue = GetAdjacentIndex(event, false);
        break;
    default:
        return;
    }
    const int part = event.part;
    const bool set = event.changeType == MakEventChangeCharacter::kSet;
    if (part == MakEventChangeCharacter::kSkinColor || part == MakEventChangeCharacter::kSkinTone)
    {
        unsigned char& value = part == MakEventChangeCharacter::kSkinColor ? SkinColor() : SkinTone();
        oldValue = value;
        if (set)
            value = newValue;
        Verify();
        return;
    }
    const int bodyPart = MakEventChangeCharacter::GetBodyPart(part);
    TavBodyPart* body = GetBodyPart(bodyPart);
    if (part < 0 || part > MakEventChangeCharacter::kSkinTone || !body)
        return;
    const int i = GetBodyPartIndex(bodyPart);
    // An edit has to reach both the part and this stored outfit, because LoadCurrentDressSet fills
    // the parts from the stored indices again and would undo a change made to the part alone.
    Tav::DressSetInfo& dress = m_dressSets[m_currentDressSet];

    if (part <= MakEventChangeCharacter::kLastClothingSet)
    {
        oldValue = body->GetClothingSetIndex();
        const short instanceId = static_cast<short>(event.value1);
        // WearClothingItem is tried only for a wear event. When it succeeds, the part already has
        // its indices from the item and the whole block is skipped; plain set changes and failed
        // wears go through it.
        if (event.changeType != MakEventChangeCharacter::kWearItem ||
            !WearClothingItem(i, MakUtils::GetMAKNeighborID(), instanceId))
        {
            // A set chosen by index has no inventory item behind it. The old item is released with
            // neighbour id 0 before the part drops its pointer, since the item is reached through
            // that pointer.
            if (ClothingItem* item = body->GetClothingItem())
            {
                item->SetNeighborID(0);
                body->SetClothingItem(nullptr);
            }
            // A wear that failed leaves newValue at 0: the part takes set 0.
            body->SetClothingSetIndex(newValue);
            if (!SharesHairColour(bodyPart))
            {
                // The old texture number may not exist in the new set, so the part starts again at
                // texture 0.
                body->TextureIndex() = 0;
                body->SwitchToFirstAvailableDegradationStage();
            }
            // The indices are read back from the part rather than taken from newValue, so the
            // outfit stores what the part really ended up with. This must come before
            // MakeDressSetsConsistent, which copies from the stored outfit and not from the part.
            dress.clothingSet[i] = body->GetClothingSetIndex();
            dress.modelCode[i] = body->GetStoredModelCodeIndex();
            dress.model[i] = body->GetModelIndex();
            dress.style[i] = body->GetStyleIndex();
            dress.texture[i] = body->GetTextureIndex();
            TavBodyPart* torso = GetBodyPart(Character::kTorso);
            // Trousers cannot go under a one-piece outfit.
            if (bodyPart == Character::kLowerBody && torso && (torso->GetClothingFlags() & 0x40) != 0)
            {
                torso->SetRandomClothingSetWithFlag(static_cast<int>(m_currentDressSet), 0x40, false);
                dress.clothingSet[GetBodyPartIndex(Character::kTorso)] = torso->GetClothingSetIndex();
            }
            MakeDressSetsConsistent(i);
        }
    }
    else if (part <= MakEventChangeCharacter::kLastTexture)
    {
        oldValue = body->GetTextureIndex();
        if (set)
        {
            // SetHairColor updates the stored outfits itself, so this branch needs no store of its
            // own.
            if (SharesHairColour(bodyPart))
                SetHairColor(newValue);
            else
            {
                body->TextureIndex() = newValue;
                dress.texture[i] = newValue;
                MakeDressSetsConsistent(i);
            }
        }
    }
    else if (part == MakEventChangeCharacter::kTorsoWear || part == MakEventChangeCharacter::kLowerBodyWear ||
             part == MakEventChangeCharacter::kShoesWear || part == MakEventChangeCharacter::kHairWear ||
             part == MakEventChangeCharacter::kFacialFeatureWear)
    {
        // Here next means more worn and previous means repaired. Wear is no index to choose, so
        // both reported values stay 0.
        if (event.changeType == MakEventChangeCharacter::kNext)
            body->Degrade();
        else if (event.changeType == MakEventChangeCharacter::kPrevious)
            body->Repair();
        newValue = 0;
    }
    else if (part == MakEventChangeCharacter::kHairModelCode)
    {
        oldValue = body->GetModelCodeIndex();
        if (set)
        {
            body->ModelCodeIndex() = newValue;
            // The model follows from the model code and the style together, so it is worked out
            // again whenever the code changes; otherwise the part would keep showing the old
            // code's model.
            body->ModelIndex() =
                body->CalculateModelIndexFromModelCodeIndexAndStyleIndex(newValue, body->GetStyleIndex());
            dress.modelCode[i] = body->GetStoredModelCodeIndex();
            dress.model[i] = body->GetModelIndex();
            MakeDressSetsConsistent(i);
        }
    }
    else if (part == MakEventChangeCharacter::kLowerBodyStyle || part == MakEventChangeCharacter::kHairStyle ||
             part == MakEventChangeCharacter::kFacialFeatureStyle)
    {
        oldValue = body->GetStyleIndex();
        if (set && newValue != oldValue)
        {
            body->StyleIndex() = newValue;
            body->ModelIndex() =
                body->CalculateModelIndexFromModelCodeIndexAndStyleIndex(body->GetModelCodeIndex(), newValue);
            // The new style gives the model, and the model then gives the code. Deriving the code
            // last keeps the three indices in agreement before they are stored.
            body->ModelCodeIndex() = body->CalculateModelCodeIndexFromModelIndex(body->GetModelIndex());
            dress.style[i] = body->GetStyleIndex();
            dress.model[i] = body->GetModelIndex();
            dress.modelCode[i] = body->GetStoredModelCodeIndex();
            MakeDressSetsConsistent(i);
        }
    }
    else
        return;
    Verify();
}

bool MakTavDescription::ChangeEventTypeHasMoreThanOneOption(int characterPart) const
{
    switch (characterPart)
    {
    case MakEventChangeCharacter::kHairStyle:
    case MakEventChangeCharacter::kSkinColor:
    case MakEventChangeCharacter::kSkinTone:
        return true;
    default:
        break;
    }
    const TavBodyPart* body = GetBodyPart(MakEventChangeCharacter::GetBodyPart(characterPart));
    if (!body)
        return false;
    if (characterPart >= MakEventChangeCharacter::kFirstClothingSet &&
        characterPart <= MakEventChangeCharacter::kLastClothingSet)
        return body->GetNumPossibleClothingSets() >= 2;
    if (characterPart >= MakEventChangeCharacter::kFirstTexture &&
        characterPart <= MakEventChangeCharacter::kLastTexture)
        return body->GetNumPossibleTextureVariations() >= 2;
    const Tav::BodyPartGeometryQLM6 row = CurrentRow(body);
    if (characterPart == MakEventChangeCharacter::kHairModelCode)
    {
        if (GetGender() == Character::kMale)
            return false;
        // The current code counts even without a model of its own, unless it is 1. With codes 0 to
        // 3, 0 current and a model only for 2, the count is 2 and the choice is offered. With an
        // invalid row no code can be ruled out, so all but 1 count.
        const int current = body->GetModelCodeIndex();
        int options = 0;
        for (int code = 0; code < body->GetNumPossibleModelCodes(); ++code)
        {
            if (code == 1)
                continue;
            if (code != current && row.IsValid() &&
                ModelIdAt(row, body->CalculateModelIndexFromModelCodeIndexAndStyleIndex(
                                   static_cast<unsigned char>(code), body->GetStyleIndex())) == 0)
                continue;
            ++options;
        }
        return options >= 2;
    }
    if (characterPart == MakEventChangeCharacter::kFacialFeatureStyle)
    {
        // Without this test the current style would still be counted, although there is no model
        // to show for it.
        if (row.modelIds().empty())
            return false;
        const int current = body->GetStyleIndex();
        int options = 0;
        for (int style = 0; style < body->GetNumPossibleStyles(body->GetModelCodeIndex()); ++style)
            if (style == current || ModelIdAt(row, style) != 0)
                ++options;
        return options >= 2;
    }
    return false;
}
