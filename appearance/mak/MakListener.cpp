/*
 * Turns an event's type tag into a call of one typed handler, passing on the sender's own object
 * by reference rather than a copy. The handlers are virtual, so a listener's overrides are reached
 * from here, while a listener that overrides HandleEvent itself replaces the whole switch.
 */
#include "appearance/mak/MakListener.h"

void MakListener::HandleEvent(const MakEvent& event)
{
    // The type names the class the sender built, so the casts are exact.
    switch (event.type)
    {
    // The static_cast checks nothing at run time: a case paired with the wrong class would compile
    // and read fields that are not there.
    case MakEvent::kInitCharacter:
        HandleEventInitCharacter(static_cast<const MakEventInitCharacter&>(event));
        break;
    case MakEvent::kResetCharacter:
        HandleEventResetCharacter(static_cast<const MakEventResetCharacter&>(event));
        break;
    case MakEvent::kChangeFocus:
        HandleEventChangeFocus(static_cast<const MakEventChangeFocus&>(event));
        break;
    case MakEvent::kStoreCharacter:
        HandleEventStoreCharacter(static_cast<const MakEventStoreCharacter&>(event));
        break;
    case MakEvent::kChangeCharacter:
        HandleEventChangeCharacter(static_cast<const MakEventChangeCharacter&>(event));
        break;
    case MakEvent::kMorphCharacter:
        HandleEventMorphCharacter(static_cast<const MakEventMorphCharacter&>(event));
        break;
    case MakEvent::kResetCharacterDraw:
        HandleEventResetCharacterDraw(static_cast<const MakEventResetCharacterDraw&>(event));
        break;
    case MakEvent::kSetMorphRegion:
        HandleEventSetMorphRegion(static_cast<const MakEventSetMorphRegion&>(event));
        break;
    case MakEvent::kSetTraits:
        HandleEventSetTraits(static_cast<const MakEventSetTraits&>(event));
        break;
    case MakEvent::kSetWishes:
        HandleEventSetWishes(static_cast<const MakEventSetWishes&>(event));
        break;
    case MakEvent::kPlayAnim:
        HandleEventPlayAnim(static_cast<const MakEventPlayAnim&>(event));
        break;
    // A new event type needs its own case above; without one it ends here silently.
    default:
        break;
    }
}
