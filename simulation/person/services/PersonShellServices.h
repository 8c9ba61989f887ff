// What a person's queries, teleport, damage and idle animation ask of the
// subsystems above it (the player's direct interactor is the interactor
// manager's, beside autonomy's services): the game shell's
// globals and players, the displayed person and its animation controller,
// the camera, the appearance's damage and the conversations. The headless
// defaults answer as a game without a player, a camera or a display would,
// settable where a test needs another answer, and note the calls that act.
#pragma once

#include "simulation/person/services/PersonServices.h"

#include <string>

class ITavInstance;
class Neighbor;
class ObjectSlot;
class cXPerson;

namespace Weather
{
struct DamageEvent;
}

class PersonShellServices
{
public:
    virtual ~PersonShellServices();

    // The game-wide free-placement flag.
    virtual bool IsFreePlacement() { return mFreePlacement; }
    void SetFreePlacement(bool on) { mFreePlacement = on; }
    // The record id of the player's primary person; 0 without a player.
    virtual short GetPrimaryNeighborID(int /*player*/) { return mPrimary; }
    void SetPrimaryNeighborID(short id) { mPrimary = id; }
    // The household id of the game's active household; -1 when none.
    virtual int GetActiveHouseholdID() { return mActiveHousehold; }
    void SetActiveHouseholdID(int id) { mActiveHousehold = id; }
    // The household's id and lot; -1 and 0 without a household.
    virtual int GetHouseholdID(const Neighbor* record);
    virtual int GetHouseholdLotID(const Neighbor* record);
    // Whether the current house counts the person as its own.
    virtual bool IsNative(const cXPerson*) { return false; }
    // The lot layout's two out-of-town lots.
    virtual bool IsLotOutOfTown(int lot);

    // The displayed person and its animation controller. Without a display
    // the headless default has no controller either.
    virtual bool HasDisplayObject(const cXPerson*) { return mDisplay; }
    void SetDisplay(bool on) { mDisplay = on; }
    virtual bool IsTrackAnimComplete(cXPerson*, unsigned int /*track*/) { return true; }
    virtual void RestartTrack(cXPerson*, unsigned int /*track*/) { log.Note("RestartTrack"); }
    virtual void UpdateTavModel(cXPerson*) { log.Note("UpdateTavModel"); }
    // The rig the controller runs, 0 when it has no character.
    virtual unsigned int GetControllerRig(cXPerson*) { return mRig; }
    virtual void ShutdownController(cXPerson*)
    {
        mRig = 0;
        log.Note("ShutdownController");
    }
    virtual void InitController(cXPerson*, unsigned int rig)
    {
        mRig = rig;
        log.Note("InitController");
    }
    virtual void SetControllerSpeed(cXPerson*, float) { log.Note("SetControllerSpeed"); }
    // A held object's slot is all but free of drag.
    virtual void PhysicsSetDrag(cXPerson*, ObjectSlot*, float) { log.Note("PhysicsSetDrag"); }

    // The person's display instance and its shadow. Without a house whose
    // object manager and level are up there is no instance to make.
    virtual bool HasHouseLevel() { return false; }
    virtual ITavInstance* AllocTavInstance(cXPerson*, int /*levelOfDetail*/) { return nullptr; }
    virtual void AttachObject(ITavInstance*) { log.Note("AttachObject"); }
    virtual void InsertInstance(ITavInstance*) { log.Note("InsertInstance"); }
    virtual ITavInstance* GetShadow(ITavInstance*) { return nullptr; }
    virtual void AddInstanceFlags(ITavInstance*, unsigned int flags);
    // The display asks an instance's side and whether it is hidden through
    // these, with the context the person registered: its object id, which
    // also fits the display's 32-bit context where a pointer would not.
    using ThisSideFn = void (*)(unsigned int context, bool reset, short& location, short& group);
    using HiddenFn = bool (*)(unsigned int context);
    virtual void RegisterThisSideFn(ITavInstance*, unsigned int /*context*/, ThisSideFn)
    {
        log.Note("RegisterThisSideFn");
    }
    virtual void RegisterHiddenFn(ITavInstance*, unsigned int /*context*/, HiddenFn) { log.Note("RegisterHiddenFn"); }
    // What the two callbacks answer belongs to the presentation: here no
    // location and never hidden.
    virtual void ThisSide(cXPerson*, bool /*reset*/, short& location, short& group)
    {
        location = 0;
        group = 0;
    }
    virtual bool IsHidden(cXPerson*) { return false; }

    // The appearance takes weather damage; the flags say whether the model
    // changed (bits 0 and 1).
    virtual int ApplyDescriptionDamage(cXPerson*, short /*recordId*/, const Weather::DamageEvent&, short)
    {
        log.Note("ApplyDescriptionDamage");
        return mDamageFlags;
    }
    void SetDamageFlags(int flags) { mDamageFlags = flags; }

    // The camera centres on the selected person unless it is switching.
    virtual void CenterCameraOnSelected() { log.Note("CenterCameraOnSelected"); }
    // The record leaves the conversation it is in, through its social
    // manager when it has one.
    virtual void LeaveConversation(Neighbor* record);
    // The social manager forgets whether this step's socials were
    // effective; the steps are counted.
    virtual void ResetSocialEffectivenessUpdate(Neighbor* record);
    int CountSocialResets() const { return mSocialResets; }

    // The person's display instance draws it or stops; without a display
    // there is nothing to tell.
    virtual void DrawTav(cXPerson*, bool draw) { log.Note(draw ? "DrawTav on" : "DrawTav off"); }
    // The camera's letterbox bars while the selected person is in motive
    // failure; only changes are noted, the step asks every tick.
    virtual void LetterBox(bool on)
    {
        if (on != mLetterBox)
            log.Note(on ? "LetterBox on" : "LetterBox off");
        mLetterBox = on;
    }
    bool IsLetterBoxed() const { return mLetterBox; }
    // The tutorial window shows the UI text of a key: noted, and queued in
    // the message window with its continue button.
    virtual void ShowTutorialWindow(const char* key);

    CallLog log;

private:
    bool mFreePlacement = false;
    short mPrimary = 0;
    int mActiveHousehold = -1;
    bool mDisplay = false;
    unsigned int mRig = 0;
    int mDamageFlags = 0;
    int mSocialResets = 0;
    bool mLetterBox = false;
};

PersonShellServices& GetPersonShellServices();
// Null restores the default.
void SetPersonShellServices(PersonShellServices* services);
