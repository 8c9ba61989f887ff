// A person's action queue: the running interaction at the head while one
// runs, then those waiting, twelve at most. The entries the player may see
// (an icon object and not hidden) are mirrored on the upper-left screen while
// the person is the selected one and the heads-up display has been up.
#pragma once

#include "simulation/base/common/Queue.h"
#include "simulation/objects/interaction/Interaction.h"

class BString2;
class cXObject;

class ActionQueue : public Queue<Interaction, 12>
{
public:
    // Room for icons on the heads-up display.
    static constexpr int kMaxVisible = 8;

    ActionQueue() = default;

    // Positions must name an entry; callers check.
    const Interaction& Peek(int pos) const { return *Queue::Peek(static_cast<unsigned>(pos)); }
    Interaction& PeekNC(int pos) { return *Queue::Peek(static_cast<unsigned>(pos)); }
    int Count() const { return static_cast<int>(Queue::Count()); }

    // An icon object and not hidden; a continuation shows only at the head.
    bool IsVisibleAction(const Interaction& interaction) const;
    // Visible entries, the consecutive pieces of one interaction (one unique
    // id) counted once.
    int CountVisible() const;

    // Each answers false, changing nothing, for a position outside the queue.
    bool Insert(const Interaction& item, int pos);
    bool Enqueue(const Interaction& item) { return Insert(item, Count()); }
    bool Remove(int pos);
    bool SetActionText(const BString2& text, int pos);
    bool SetIconObject(cXObject* object, int pos);
    bool UpdateAction(int pos);

    void SendAllActionsToTavSwitcher();
    void DisableHUDAccess() { mHUDAccessDisabled = true; }
    bool IsHUDAccessDisabled() const { return mHUDAccessDisabled; }
    void AddActionToHUD(int pos);
    void RemoveActionFromHUD(int pos);

private:
    bool Inside(int pos) const { return pos >= 0 && pos < Count(); }

    // Until the heads-up display has been seen up.
    bool mHUDAccessDisabled = true;
};
