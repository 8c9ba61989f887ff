/*
 * Applies each edit event to a working record and keeps a second, stored record to fall back on.
 * Init fills stored and then working, store copies working over stored, and reset copies stored
 * back over working. Change, morph, trait and wish events touch working alone, so they are lost on
 * a reset unless a store came first. After a reset or a next/previous step the result is posted
 * through the mediator, when there is one.
 */
#include "appearance/mak/MakTavState.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/household/InventoryItem.h"

#include <algorithm>

namespace
{
constexpr int kNameLength = 32;
// Morph events with a region outside 0 to 6 are dropped before the region is converted to a morph
// parameter.
constexpr int kLastMorphEventRegion = 6;
} // namespace

MakTavState::MakTavState()
    : working(std::make_unique<MakTavDescription>(Character::kAdultMale)),
      stored(std::make_unique<MakTavDescription>(Character::kAdultMale))
{
}

MakTavState::MakTavState(const MakTavDescription& record, int stateIndex)
    : working(std::make_unique<MakTavDescription>(record)), stored(std::make_unique<MakTavDescription>(record)),
      index(stateIndex)
{
}

MakTavState::~MakTavState() = default;

void MakTavState::HandleEventInitCharacter(const MakEventInitCharacter& event)
{
    // Several states can hear the same event, so one meant for another slot is ignored here.
    if (event.index != index || !event.description)
        return;
    stored->CopyFrom(*event.description);
    working->CopyFrom(*stored);
}

void MakTavState::HandleEventResetCharacter(const MakEventResetCharacter& event)
{
    if (!working || !stored)
        return;
    // Compared before anything is copied: once working has been overwritten from stored, the
    // change could no longer be seen.
    bool speciesChanged = event.species != working->GetSpecies();
    if (speciesChanged)
    {
        // ClearTav rebuilds the stored record for the new species, so both names are copied out
        // first and put back after it. All 32 units are copied, whatever the length of the name.
        unsigned short first[kNameLength];
        unsigned short last[kNameLength];
        std::copy_n(stored->GetFirstName(), kNameLength, first);
        std::copy_n(stored->GetLastName(), kNameLength, last);
        stored->ClearTav(MakUtils::ConvertSpeciesToAgeGenderFlags(event.species), false, true);
        stored->SetFirstName(first);
        stored->SetLastName(last);
    }
    if (!MakUtils::UseArchetype())
    {
        // The items the edit put on go back to the store; the stored look's
        // items belong to the tav again.
        short owner = MakUtils::GetMAKNeighborID();
        // Must run while the two records still differ, since it compares the items worn part by
        // part. A part missing from either record is skipped.
        for (int part = 0; part < Character::kNumBodyParts; ++part)
        {
            TavBodyPart* was = working->GetBodyPart(part);
            TavBodyPart* keep = stored->GetBodyPart(part);
            if (!was || !keep)
                continue;
            ClothingItem* wasItem = was->GetClothingItem();
            ClothingItem* keepItem = keep->GetClothingItem();
            if (wasItem != keepItem)
            {
                if (wasItem)
                    wasItem->SetNeighborID(0);
                if (keepItem)
                    keepItem->SetNeighborID(owner);
            }
            else if (keepItem)
            {
                // Items carry no reference count here: one worn by both
                // looks is the tav's.
                keepItem->SetNeighborID(owner);
            }
        }
    }
    // Working is brought up to date before the draw event goes out, so a listener that reads it
    // finds the reset look.
    working->CopyFrom(*stored);
    if (m_mediator)
        m_mediator->PostEvent(MakEventResetCharacterDraw(speciesChanged, true, 0, false));
}

void MakTavState::HandleEventStoreCharacter(const MakEventStoreCharacter&)
{
    stored->CopyFrom(*working);
}

void MakTavState::HandleEventChangeCharacter(const MakEventChangeCharacter& event)
{
    unsigned char before = 0;
    unsigned char after = 0;
    working->HandleEventChangeCharacter(event, before, after);
    // Only a relative step is answered, with a kSet naming the new and the old choice. A kSet is
    // not answered in turn, which keeps the exchange from running in a circle.
    if ((event.changeType == MakEventChangeCharacter::kNext ||
         event.changeType == MakEventChangeCharacter::kPrevious) &&
        m_mediator)
        m_mediator->PostEvent(MakEventChangeCharacter(event.part, MakEventChangeCharacter::kSet, after, before, false));
}

void MakTavState::HandleEventMorphCharacter(const MakEventMorphCharacter& event)
{
    if (!working || event.region < 0 || event.region > kLastMorphEventRegion)
        return;
    working->SetMorphTargetValue(MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(event.region),
                                 event.value);
}

void MakTavState::HandleEventSetTraits(const MakEventSetTraits& event)
{
    working->SetTraitManager(event.traits);
}

void MakTavState::HandleEventSetWishes(const MakEventSetWishes& event)
{
    if (event.wishes)
        working->GetWishesManager().GetLifeState() = event.wishes->GetLifeState();
}
