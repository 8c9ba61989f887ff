// What the action queue shows the player through the screens above the
// simulation: the in-game screen with its heads-up display and upper-left
// screen, and the icon of a queue entry. Those screens install their
// implementation when live mode comes up. The headless default has no
// screens at all; a test installs a stand-in that notes what it is told.
#pragma once

#include "simulation/person/services/PersonServices.h"

class ERShader;
class cXObject;
class Interaction;
class Neighbor;

namespace UI
{

// The screen that shows the selected person's running action and, while it
// socialises, the relationship with the other person.
class UpperLeftView
{
public:
    virtual ~UpperLeftView();
    virtual void ActionStart(unsigned int icon, bool slidingBar, bool iconProgress) = 0;
    virtual void ActionEnd() = 0;
    virtual void ShowRelation(bool show, Neighbor* record, bool delayed) = 0;
    // The relationship shown changed.
    virtual void NotifyRelationChanged() = 0;
    virtual void ShowActionProgressBar(bool show) = 0;
    // The running action's icon, once a tree has named it.
    virtual void SetActionShaderId(unsigned int shader) = 0;
    // A person being deleted is no longer shown.
    virtual void NotifyTavDeletion(cXObject* person) = 0;
};

} // namespace UI

class InGameActionScreens
{
public:
    virtual ~InGameActionScreens();
    // The upper-left screen; null when it is not up.
    virtual UI::UpperLeftView* GetAction() { return mpAction; }
    void SetAction(UI::UpperLeftView* screen) { mpAction = screen; }
    // Whether the heads-up display is up.
    virtual bool HasHUD() { return mHUD; }
    void SetHUD(bool up) { mHUD = up; }

private:
    UI::UpperLeftView* mpAction = nullptr;
    bool mHUD = false;
};

// Null while no in-game screen exists.
InGameActionScreens* GetInGameActionScreens();
void SetInGameActionScreens(InGameActionScreens* target);

// The icon id of a queue entry, as the screens draw it; the UI installs the
// source of its icons. Without one (headless) it is the custom queue icon
// when the entry uses one, else its icon object's GUID (0 without one). The
// shader handed out is the caller's to release; there is none here.
using QueueIconSource = unsigned int (*)(const Interaction* interaction, ERShader** shader);
// Null restores the headless answer.
void SetQueueIconSource(QueueIconSource source);
unsigned int GetQueueEntryIcon(const Interaction* interaction, ERShader** shader);
