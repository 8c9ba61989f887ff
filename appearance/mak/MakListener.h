// Anything that reacts to the tav maker's events: the scene, the edited
// tav's state and renderer, and the screens' views. The mediator hands
// each event to HandleEvent, which picks the handler of its type; every
// handler does nothing unless a listener overrides it.
#pragma once

#include "appearance/record/MakEvents.h"

class MakMediator;

class MakListener
{
public:
    MakListener() = default;
    virtual ~MakListener() = default;
    MakListener(const MakListener&) = delete;
    MakListener& operator=(const MakListener&) = delete;

    // A type beyond the known ones reaches no handler.
    virtual void HandleEvent(const MakEvent& event);
    virtual void SetMediator(MakMediator* mediator) { m_mediator = mediator; }
    virtual void HandleEventChangeFocus(const MakEventChangeFocus&) {}
    virtual void HandleEventChangeCharacter(const MakEventChangeCharacter&) {}
    virtual void HandleEventInitCharacter(const MakEventInitCharacter&) {}
    virtual void HandleEventResetCharacter(const MakEventResetCharacter&) {}
    virtual void HandleEventStoreCharacter(const MakEventStoreCharacter&) {}
    virtual void HandleEventMorphCharacter(const MakEventMorphCharacter&) {}
    virtual void HandleEventResetCharacterDraw(const MakEventResetCharacterDraw&) {}
    virtual void HandleEventSetMorphRegion(const MakEventSetMorphRegion&) {}
    virtual void HandleEventSetTraits(const MakEventSetTraits&) {}
    virtual void HandleEventSetWishes(const MakEventSetWishes&) {}
    virtual void HandleEventPlayAnim(const MakEventPlayAnim&) {}

    MakMediator* GetMediator() const { return m_mediator; }

protected:
    MakMediator* m_mediator = nullptr;
};
