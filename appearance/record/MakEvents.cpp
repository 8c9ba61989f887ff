/*
 * Builds the events that carry their own copies of a record or life state, and maps a tav maker
 * choice to the body part it changes. The copies are destroyed with the event, so a listener must
 * not keep pointers to them.
 */
#include "appearance/record/MakEvents.h"

#include "appearance/record/MakTavDescription.h"
#include "simulation/life/wishes/WishesManager.h"

#include <new>

// The description is also null when its allocation fails, so a listener must allow for null even
// if a record was given.
MakEventInitCharacter::MakEventInitCharacter(const MakTavDescription* record, bool render, int slot, bool block)
    : MakEvent(kInitCharacter), description(record ? new (std::nothrow) MakTavDescription(*record) : nullptr),
      renderCharacter(render), index(slot), blockOnLoad(block)
{
}

MakEventInitCharacter::~MakEventInitCharacter()
{
    delete description;
}

MakEventSetWishes::MakEventSetWishes(const Simulation::WishesManager& manager)
    : MakEvent(kSetWishes), wishes(std::make_unique<Simulation::WishesManager>())
{
    // A manager is bound to its owner and cannot be copied whole; what a
    // record keeps of it is the life state.
    wishes->GetLifeState() = manager.GetLifeState();
}

// Defined here because deleting the wishes needs the full WishesManager type, which the header
// only declares.
MakEventSetWishes::~MakEventSetWishes() = default;

int MakEventChangeCharacter::GetBodyPart(int characterPart)
{
    using namespace Character;
    if (characterPart == 0)
        return kHead;
    // This range and the next both skip the scalp: choices 1 and 24 give 2, the facial feature,
    // and 23 and 46 give 24.
    if (characterPart >= 1 && characterPart <= 23)
        return characterPart + 1;
    if (characterPart >= 24 && characterPart <= 46)
        return characterPart - 22;
    switch (characterPart)
    {
    case 48:
        return kTorso;
    case 49:
    case 50:
        return kLowerBody;
    case 51:
        return kShoes;
    case 52:
    case 53:
    case 54:
        return kHair;
    case 55:
    case 56:
        return kFacialFeature;
    default:
        return kNoBodyPart;
    }
}
