/*
 * Edits a person's queue of interactions and mirrors it on the upper-left screen. Entries are
 * changed through the base Queue, while AddActionToHUD and RemoveActionFromHUD pass them on to the
 * screen, which ScreenFor finds only for a selected person. Both do nothing while
 * mHUDAccessDisabled is set. AddActionToHUD clears that flag once it sees the display up, so
 * SendAllActionsToTavSwitcher can then show entries queued earlier.
 */
#include "simulation/person/person/ActionQueue.h"

#include "engine/formats/graphics/ERShader.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/person/cXPerson.h"

namespace
{

// The upper-left screen when it shows this entry's person: the person is the
// selected one and the screen is up.
UI::UpperLeftView* ScreenFor(const Interaction& interaction)
{
    const auto* person = PersonCast(interaction.GetPerson());
    if (!person || !person->IsSelected())
        return nullptr;
    InGameActionScreens* inGame = GetInGameActionScreens();
    return inGame ? inGame->GetAction() : nullptr;
}

} // namespace

bool ActionQueue::IsVisibleAction(const Interaction& interaction) const
{
    if (!interaction.GetIconObject() || interaction.GetHidden())
        return false;
    // Addresses are compared, so the argument must be the queue's own entry: a copy of a
    // continuation at the head counts as not visible.
    if (interaction.GetContinuation())
        return Count() > 0 && &Peek(0) == &interaction;
    return true;
}

int ActionQueue::CountVisible() const
{
    int visible = 0;
    unsigned int lastId = 0;
    for (int i = 0; i < Count(); ++i)
    {
        const Interaction& entry = Peek(i);
        // lastId changes only on a counted entry, so visible ids 7, 7, 9 give 2, while 7, 9, 7
        // give 3.
        if (IsVisibleAction(entry) && entry.GetUniqueID() != lastId)
        {
            ++visible;
            lastId = entry.GetUniqueID();
        }
    }
    return visible;
}

bool ActionQueue::Insert(const Interaction& item, int pos)
{
    // A negative position is refused before the cast, which would turn -1 into a huge index.
    if (pos < 0 || !Queue::Insert(item, static_cast<unsigned>(pos)))
        return false;
    Interaction& stored = PeekNC(pos);
    // An entry that arrives with an id keeps it, so pieces sharing one id still count once in
    // CountVisible.
    if (!stored.HasID())
        stored.SetUniqueID();
    AddActionToHUD(pos);
    return true;
}

bool ActionQueue::Remove(int pos)
{
    if (!Inside(pos))
        return false;
    // This call and the visibility test below read the entry at pos, so both must run before
    // Queue::Remove takes it out.
    RemoveActionFromHUD(pos);
    const bool wasVisible = IsVisibleAction(Peek(pos));
    Queue::Remove(static_cast<unsigned>(pos), 1);
    // A continuation that moves up to the head takes over the display from a visible predecessor;
    // after a hidden one it stays as it was.
    if (pos == 0 && Count() > 0 && PeekNC(0).GetContinuation() && wasVisible)
    {
        PeekNC(0).SetHidden(false);
        AddActionToHUD(0);
    }
    return true;
}

bool ActionQueue::SetActionText(const BString2& text, int pos)
{
    if (!Inside(pos))
        return false;
    PeekNC(pos).SetName(text);
    return true;
}

bool ActionQueue::SetIconObject(cXObject* object, int pos)
{
    if (!Inside(pos))
        return false;
    Interaction& entry = PeekNC(pos);
    if (entry.GetIconObject() != object)
    {
        entry.SetIconObject(object);
        if (IsVisibleAction(entry))
            AddActionToHUD(pos);
        else
            RemoveActionFromHUD(pos);
    }
    return true;
}

bool ActionQueue::UpdateAction(int pos)
{
    if (!Inside(pos))
        return false;
    if (IsVisibleAction(Peek(pos)))
        AddActionToHUD(pos);
    else
        RemoveActionFromHUD(pos);
    return true;
}

void ActionQueue::SendAllActionsToTavSwitcher()
{
    for (int i = 0; i < Count(); ++i)
        AddActionToHUD(i);
}

void ActionQueue::AddActionToHUD(int pos)
{
    if (InGameActionScreens* inGame = GetInGameActionScreens(); inGame && inGame->HasHUD())
        mHUDAccessDisabled = false;
    if (mHUDAccessDisabled || !Inside(pos))
        return;
    const Interaction& entry = Peek(pos);
    if (!IsVisibleAction(entry))
        return;
    ERShader* shader = nullptr;
    const unsigned int icon = GetQueueEntryIcon(&entry, &shader);
    UI::UpperLeftView* screen = ScreenFor(entry);
    // An icon of 0 still starts the action when the entry wants a sliding bar or icon progress.
    if (screen && (icon != 0 || entry.GetShowSlidingBar() || entry.GetShowIconProgress()))
        screen->ActionStart(icon, entry.GetShowSlidingBar(), entry.GetShowIconProgress());
    // The reference is dropped even when no screen took the icon.
    if (shader)
        shader->DelRef();
}

void ActionQueue::RemoveActionFromHUD(int pos)
{
    if (mHUDAccessDisabled || !Inside(pos))
        return;
    if (UI::UpperLeftView* screen = ScreenFor(Peek(pos)))
    {
        screen->ShowRelation(false, nullptr, true);
        screen->ActionEnd();
    }
}
