// The person's action queue: adding, running, cancelling and completing
// interactions, the stack of objects whose trees run for the current one,
// and the clean-up when an object the person uses goes away.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/rooms/cXPortal.h"

#include <algorithm>

// GetCurrentAction hands out a pointer to this object when nothing runs, so its callers get no
// null. All persons share it, so anything written through that pointer shows up for the others
// too.
Interaction cXPerson::s_emptyCurrentInteraction;
// Set only while RunImmediateAction runs a tree, and points at the caller's interaction without
// owning it. Being static, it allows one immediate action at a time across all persons.
Interaction* cXPerson::sImmediateAction = nullptr;
cXPerson* cXPerson::sImmediatePerson = nullptr;

namespace
{

// Person data the queue resets when the running interaction changes.
constexpr int kDressFlagsEntry = 11;
constexpr int kAnimRoutingEntry19 = 19;
constexpr int kAnimRoutingEntry20 = 20;
constexpr int kPutBackEntry = 0;
constexpr int kCleanupEntry27 = 27;
constexpr int kRoutingStateEntry = 32;
// The record's entries cleared with them.
constexpr int kRecordEntry55 = 55;
constexpr int kRecordEntry56 = 56;
// Object data cleared when the person is put back.
constexpr int kFieldCleared9 = 9;
// Commodities whose collapse interrupts whatever runs.
constexpr int kBladder = 0x01000000;
constexpr int kHunger = 0x01000001;
constexpr int kEnergy = 0x01000002;
constexpr int kAdBurning = 0x0100000C;
constexpr float kCollapsed = -99.0f;

// Default test: an interaction counts as available when it has a tree table entry. The person and
// the object play no part.
void MarkAvailableWithEntry(cXPerson*, cXObject*, Interaction* interaction)
{
    interaction->SetAvailable(interaction->GetEntry() != nullptr);
}

// Stays non-null because SetAvailabilityTest swaps a null argument for the default, so
// RunImmediateAction can call it unchecked.
cXPerson::AvailabilityTest s_availabilityTest = &MarkAvailableWithEntry;

// Moves the object's in-use count by delta and accepts null. GosubObjectTree adds one when it
// records an object, and StackJustPopped takes it away with the record.
void AddInUse(cXObject* object, int delta)
{
    if (object)
        object->SetData(kFieldInUse, static_cast<short>(object->GetData(kFieldInUse) + delta));
}

} // namespace

void cXPerson::SetAvailabilityTest(AvailabilityTest test)
{
    s_availabilityTest = test ? test : &MarkAvailableWithEntry;
}

cXPerson::AvailabilityTest cXPerson::GetAvailabilityTest()
{
    return s_availabilityTest;
}

bool cXPerson::IsFemale() const
{
    return mpNeighbor && !mpNeighbor->IsMale();
}

// Returns whether the interaction ran, if it is immediate, or whether the queue took it. An entry
// with a higher priority drops the lower ones waiting, while an urgent one goes in ahead of them
// and drops none.
bool cXPerson::AddAction(Interaction* interaction, bool resetCurrent)
{
    const ITreeTableEntry* entry = interaction ? interaction->GetEntry() : nullptr;
    if (!entry)
        return false;
    const bool female = IsFemale();
    interaction->RefreshName(female, false);
    if (entry->GetImmediate())
        return RunImmediateAction(interaction);
    // Only the last entry is compared, by icon object and entry index. A, B, A is accepted where
    // A, A is refused.
    if (!entry->GetAllowConsecutive() && mActionQueue.Count() > 0)
    {
        const Interaction& last = mActionQueue.Peek(mActionQueue.Count() - 1);
        if (last.GetIconObject() == interaction->GetIconObject() &&
            last.GetEntryIndex() == interaction->GetEntryIndex())
            return false;
    }
    const int priority = interaction->GetPriority();
    interaction->SetUniqueID();

    const bool urgent = interaction->GetContinuation() || interaction->GetPushToHead() || interaction->GetRunAsSub();
    // Puts the running priority and the no-interrupt hold back to the current action's starting
    // state before the urgent entry goes in.
    if (urgent && resetCurrent)
        ResetCurrentAction();
    if (interaction->GetContinuation() && interaction->GetCarryNameOver())
        interaction->SetName(GetCurrentAction()->GetName(female));

    const int visible = mActionQueue.CountVisible();
    bool full = visible >= ActionQueue::kMaxVisible;
    // Urgent entries skip this count, since they push nothing aside. At the limit they need the
    // must-run flag to get in.
    if (full && !urgent)
    {
        // Waiting entries this one would push aside make room.
        int yielding = 0;
        for (int i = GetPendingAction(); i < mActionQueue.Count(); ++i)
        {
            const Interaction& waiting = mActionQueue.Peek(i);
            if (waiting.GetPriority() < priority && !waiting.GetMustRun() && mActionQueue.IsVisibleAction(waiting))
                ++yielding;
        }
        // With the limit reached and one visible lower-priority entry waiting, the count falls to
        // one below the limit and the newcomer fits.
        full = visible - yielding >= ActionQueue::kMaxVisible;
    }
    if (full)
    {
        if (!interaction->GetMustRun())
            return false;
        // A must-run interaction is queued even when there is no room, but hidden so that it takes
        // no visible place.
        interaction->SetHidden(true);
    }

    bool inserted = false;
    // Position 0 is ahead of the running entry itself. ShouldInterrupt reports true for a
    // run-as-sub head, and CompleteCurrentAction later gives the running state back to the entry
    // behind it.
    if (interaction->GetRunAsSub())
        inserted = mActionQueue.Insert(*interaction, 0);
    else if (urgent)
        inserted = mActionQueue.Insert(*interaction, GetPendingAction());
    else
    {
        // ActionSkipped removes the entry and may run a tree that alters the queue, so the index
        // moves on only when the count is unchanged. With three entries and index 1 skipped, index
        // 1 next shows what was at 2.
        for (int i = GetPendingAction(); i < mActionQueue.Count();)
        {
            const Interaction& waiting = mActionQueue.Peek(i);
            const int before = mActionQueue.Count();
            if (waiting.GetPriority() < priority && !waiting.GetMustRun())
                ActionSkipped(waiting);
            if (mActionQueue.Count() == before)
                ++i;
        }
        // The tree of an immediate action is queueing a real one for the same person. Copying it
        // over the immediate interaction gives the caller's object the queued entry's ID.
        if (sImmediateAction && sImmediatePerson == this)
        {
            if (interaction->GetCarryNameOver())
                interaction->SetName(sImmediateAction->GetName(female));
            *sImmediateAction = *interaction;
        }
        inserted = mActionQueue.Enqueue(*interaction);
    }
    LookForIntermediateActions(interaction);
    return inserted;
}

// Runs the interaction's tree within this call, without queueing it. The running priority is
// borrowed for that time and put back afterwards.
bool cXPerson::RunImmediateAction(Interaction* interaction)
{
    cXObject* object = interaction ? interaction->GetObject() : nullptr;
    if (!object)
        return false;
    // The test answers through the interaction's available flag, which is why that flag is read
    // only after the call.
    s_availabilityTest(this, object, interaction);
    if (!interaction->GetAvailable() || sImmediateAction)
        return false;
    sImmediateAction = interaction;
    sImmediatePerson = this;
    const short saved = GetPersonData(kRunningPriorityEntry);
    SetPersonData(kRunningPriorityEntry, static_cast<short>(interaction->GetPriority()));
    // The tree works on a copy of the arguments, because AddAction may overwrite the interaction
    // while the tree is still running.
    short vars[Interaction::kStackArgs];
    std::copy(interaction->GetStackVars(), interaction->GetStackVars() + Interaction::kStackArgs, vars);
    RunOneTickTree(object->GetBehavior(), object->GetID(), interaction->GetActionTreeID(), vars);
    sImmediateAction = nullptr;
    sImmediatePerson = nullptr;
    // Cleanup leaves this marker when it ran during the immediate action. The saved priority then
    // belongs to an action that has ended, so 0 is stored instead.
    const bool cleanedUp = GetPersonData(kRunningPriorityEntry) == kImmediateRunningPriority;
    SetPersonData(kRunningPriorityEntry, cleanedUp ? 0 : saved);
    // An ID is already there if AddAction copied a queued interaction over this one, and it has to
    // be kept.
    if (!interaction->HasID())
        interaction->SetUniqueID();
    return true;
}

// Returns false only when no entry has the ID. True means the request was taken, not that the
// entry is gone: a running or must-run entry is merely marked as cancelled.
bool cXPerson::RemoveAction(int uniqueId)
{
    int pos = 0;
    while (pos < mActionQueue.Count() && mActionQueue.Peek(pos).GetUniqueID() != static_cast<unsigned int>(uniqueId))
        ++pos;
    if (pos == mActionQueue.Count())
        return false;
    Interaction& found = mActionQueue.PeekNC(pos);
    if (pos == 0 && mHasCurrentAction)
    {
        found.SetCancelled(true);
        if (found.GetMustRun())
            return true;
        // At priority 0, a waiting entry with any positive priority can take over from the
        // cancelled one.
        SetPersonData(kRunningPriorityEntry, 0);
        // The entry is now cancelled and not must-run, so this is false only while the
        // no-interrupt entry is set.
        if (ShouldInterrupt())
            return true;
        // The running tree holds off interruptions: the person's own entry
        // winds it down instead.
        Interaction windDown(this, this, kCancelEntry, kCancelPriority);
        windDown.SetIconObject(nullptr);
        // Passing false keeps AddAction from calling ResetCurrentAction, which would restore the
        // cancelled action's priority and clear the no-interrupt hold.
        AddAction(&windDown, false);
        return true;
    }
    if (found.GetMustRun())
        found.SetCancelled(true);
    else
        ActionSkipped(found);
    return true;
}

bool cXPerson::CancelLastAction()
{
    const int count = mActionQueue.Count();
    if (count == 0)
        return false;
    // With a single entry this may be the running action, which RemoveAction then cancels in its
    // own way.
    const int candidate = count - 1;
    // A run-as-sub entry is still owed the one it preempted.
    if (CountActions(false) > 0 && candidate > 0 && mActionQueue.Peek(candidate - 1).GetRunAsSub())
        return false;
    return RemoveAction(static_cast<int>(mActionQueue.Peek(candidate).GetUniqueID()));
}

bool cXPerson::CancelAllActions()
{
    // Waiting entries go first because cancelling the running one may queue a wind-down entry,
    // which a later sweep would cancel as well.
    if (!CancelAllButLastActions())
        return false;
    const Interaction running = mHasCurrentAction && mActionQueue.Count() > 0 ? mActionQueue.Peek(0) : Interaction();
    return RemoveAction(static_cast<int>(running.GetUniqueID()));
}

bool cXPerson::CancelAllButLastActions()
{
    // Walking from the back keeps the remaining positions valid as entries are removed. With four
    // entries and the first waiting one at 1, it visits 3, 2, 1.
    for (int pos = mActionQueue.Count() - 1; pos >= GetPendingAction(); --pos)
    {
        // A skipped object's tree may have changed the queue under the walk.
        if (pos >= mActionQueue.Count())
            continue;
        if (!RemoveAction(static_cast<int>(mActionQueue.Peek(pos).GetUniqueID())))
            return false;
    }
    return true;
}

void cXPerson::CancelRoutingAndFurtherActions()
{
    // A person under way drops the running action too; otherwise that action may finish and only
    // the waiting ones are cancelled.
    if (IsRouting() || (mpAnimator && mpAnimator->IsRouting()))
        CancelAllActions();
    else
        CancelAllButLastActions();
}

int cXPerson::CountActions(bool includeRunning) const
{
    // Three entries with one of them running give 3 with includeRunning and 2 without.
    return mActionQueue.Count() - (!includeRunning && mHasCurrentAction ? 1 : 0);
}

Interaction* cXPerson::GetIndAction(int n, bool includeRunning)
{
    // Without includeRunning, n counts from the first waiting entry: 0 means queue position 1
    // while an action runs. Positions outside the queue give null.
    const int pos = n + (!includeRunning && mHasCurrentAction ? 1 : 0);
    return pos >= 0 && pos < mActionQueue.Count() ? &mActionQueue.PeekNC(pos) : nullptr;
}

Interaction* cXPerson::GetCurrentAction()
{
    return mHasCurrentAction && mActionQueue.Count() > 0 ? &mActionQueue.PeekNC(0) : &s_emptyCurrentInteraction;
}

cXObject* cXPerson::GetCurrentInteractionStackObject()
{
    return mHasCurrentAction && mActionQueue.Count() > 0 ? mActionQueue.Peek(0).GetObject() : nullptr;
}

cXPerson* cXPerson::GetInteractionPerson()
{
    return PersonCast(GetCurrentInteractionStackObject());
}

void cXPerson::SetCurrentAction(const Interaction& interaction)
{
    mHasCurrentAction = true;
    // The insertion has to come before ResetCurrentAction, which takes the priority from the entry
    // at position 0.
    mActionQueue.Insert(interaction, 0);
    ResetCurrentAction();
    LookForIntermediateActions(&interaction);
}

// Sets the person's data up for whichever entry now heads the queue. Call it after the queue and
// mHasCurrentAction have changed, since it reads both.
void cXPerson::ResetCurrentAction()
{
    const Interaction current = mHasCurrentAction && mActionQueue.Count() > 0 ? mActionQueue.Peek(0) : Interaction();
    if (current.GetObject())
    {
        SetPersonData(kAnimRoutingEntry19, 0);
        SetPersonData(kAnimRoutingEntry20, 0);
    }
    SetPersonData(kRunningPriorityEntry, static_cast<short>(current.GetPriority()));
    const bool kiteSurfing = mpAnimator && mpAnimator->IsKiteSurfing();
    // A value of 2 in this entry carries the motive increments over into the next action, as does
    // kite surfing.
    if (!kiteSurfing && GetPersonData(kKeepMotiveIncsEntry) != 2)
        mMotiveIncs.clear();
    if (GetPersonData(kFootprintChangedEntry) != 0)
    {
        SetPersonData(kFootprintChangedEntry, 0);
        ComputeRect(GetLocation(), &mRect);
    }
    SetPersonData(kRoutingStateEntry, 0);
    SetPersonData(kNoInterruptEntry, 0);
    if (mpNeighbor)
    {
        mpNeighbor->SetNeighborPersonData(kRecordEntry55, 0);
        mpNeighbor->SetNeighborPersonData(kRecordEntry56, 0);
    }
}

void cXPerson::CompleteCurrentAction()
{
    if (!mHasCurrentAction)
        return;
    if (mActionQueue.Count() > 0)
    {
        // A run-as-sub interaction hands the running state back to the one
        // it preempted.
        mHasCurrentAction = mActionQueue.Peek(0).GetRunAsSub();
        mActionQueue.Remove(0);
    }
    // A run-as-sub entry may have been the only one, which leaves nothing to hand the running
    // state back to.
    if (mActionQueue.Count() == 0)
        mHasCurrentAction = false;
    ResetCurrentAction();
}

void cXPerson::DeleteTopAction()
{
    // Skips the first waiting entry and leaves the running one alone.
    if (mActionQueue.Count() > GetPendingAction())
        ActionSkipped(mActionQueue.Peek(GetPendingAction()));
}

void cXPerson::ActionSkipped(const Interaction& interaction)
{
    // The object is fetched first because removing the entry can invalidate the reference passed
    // in.
    cXObject* object = interaction.GetObject();
    // The entry is found by address, so callers must pass the reference they got from Peek. A copy
    // would match nothing and stay queued.
    for (int pos = 0; pos < mActionQueue.Count(); ++pos)
        if (&mActionQueue.Peek(pos) == &interaction)
        {
            mActionQueue.Remove(pos);
            break;
        }
    // The object's tree runs after the removal, so it sees the queue without the entry. It may
    // change the queue, and callers must not rely on earlier positions.
    if (object)
        object->RunTree(kEntryActionSkipped, GetID(), nullptr);
}

void cXPerson::LookForIntermediateActions(const Interaction* interaction)
{
    const cXObject* object = interaction ? interaction->GetObject() : nullptr;
    // A person on level 1 heading for an object on level 2 needs stairs queued; on the same level
    // nothing is added.
    if (object && object->GetLevel() != GetLevel())
        QueueStaircaseInteractions(GetLevel(), object->GetLevel());
}

void cXPerson::SetCurrentActionText(const BString2& text)
{
    mActionQueue.SetActionText(text, 0);
}

void cXPerson::UseCustomQueueIcon(unsigned int icon)
{
    if (mHasCurrentAction && mActionQueue.Count() > 0)
        mActionQueue.PeekNC(0).SetCustomQueueIcon(icon);
}

void cXPerson::ShowActionSlidingBar(bool on)
{
    if (mHasCurrentAction && mActionQueue.Count() > 0)
        mActionQueue.PeekNC(0).SetShowSlidingBar(on);
}

void cXPerson::ShowActionIconProgress(bool on)
{
    if (!mHasCurrentAction || mActionQueue.Count() == 0)
        return;
    InGameActionScreens* inGame = GetInGameActionScreens();
    UI::UpperLeftView* screen = inGame ? inGame->GetAction() : nullptr;
    if (IsSelected() && screen)
        screen->ShowActionProgressBar(on);
    // The flag is stored in the entry even when the person is not selected and no screen was told.
    mActionQueue.PeekNC(0).SetShowIconProgress(on);
}

void cXPerson::AttachToHUD(bool attach)
{
    // Only attaching the selected person leaves the queue's HUD access as it is. Attaching anyone
    // else disables it, just as detaching does.
    if (attach && GetObjectWorldServices().GetSelectedPerson() == this)
        return;
    mActionQueue.DisableHUDAccess();
}

void cXPerson::SendActionQueueToTavSwitcher()
{
    mActionQueue.SendAllActionsToTavSwitcher();
}

bool cXPerson::GosubObjectTree(cXObject* object, short* params, short treeId, bool changeIcon, bool flag)
{
    if (!cXObject::GosubObjectTree(object, params, treeId, changeIcon, flag))
        return false;
    // The depth is taken after the base class has pushed the frame, so the object's tree has been
    // left once the stack size is down to depth - 1.
    mObjectStack.push_back(ObjectRecord{object, GetStackSize(), changeIcon});
    if (changeIcon && mHasCurrentAction)
        mActionQueue.SetIconObject(object, 0);
    AddInUse(object, 1);
    return true;
}

void cXPerson::StackJustPopped()
{
    if (mObjectStack.empty())
        return;
    const int depth = GetStackSize();
    const ObjectRecord record = mObjectStack.back();
    bool popped = false;
    // For a record of depth 3, a size of 3 or more means its tree still runs, 2 means its own
    // frame has just gone, and less means several frames went at once.
    if (depth == record.depth - 1)
    {
        AddInUse(record.object, -1);
        for (const ObjectRecord& each : mObjectStack)
            if (each.changeIcon && mHasCurrentAction)
                mActionQueue.SetIconObject(each.object, 0);
        mObjectStack.pop_back();
        popped = true;
    }
    else if (depth < record.depth - 1)
    {
        AddInUse(record.object, -1);
        mObjectStack.pop_back();
        popped = true;
    }
    // An action ends when the last object it entered has been left. A run-as-sub action ends as
    // soon as a record is popped, since records of the preempted action may lie beneath.
    if (mObjectStack.empty())
        CompleteCurrentAction();
    else if (popped && mActionQueue.Count() > 0 && mActionQueue.Peek(0).GetRunAsSub())
        CompleteCurrentAction();
}

void cXPerson::PrePop(const StackElem& element)
{
    if (element.entryPointInteraction && mpAnimator)
        mpAnimator->ClearPreloadedAnims();
}

// Tells whether the running tree should give way. The no-interrupt entry overrules every reason
// below, even a cancelled action or a dying person.
bool cXPerson::ShouldInterrupt()
{
    if (GetPersonData(kNoInterruptEntry) != 0)
        return false;
    const bool running = mHasCurrentAction && mActionQueue.Count() > 0;
    if (running && mActionQueue.Peek(0).GetCancelled() && !mActionQueue.Peek(0).GetMustRun())
        return true;
    if (GetPendingAction() < mActionQueue.Count())
    {
        const Interaction& next = mActionQueue.Peek(GetPendingAction());
        // The priority must be strictly higher: against a running 5, a waiting 5 stays put and a 6
        // interrupts. A continuation interrupts at any priority.
        if (next.GetPriority() > GetPersonData(kRunningPriorityEntry) || next.GetContinuation())
            return true;
    }
    if (IsBurning() && running)
    {
        const ITreeTableEntry* entry = mActionQueue.Peek(0).GetEntry();
        // A burning person may go on with an interaction that carries the burning ad; others are
        // interrupted.
        if (entry && !entry->ContainsAd(kAdBurning))
            return true;
    }
    // A motive at exactly -99 does not interrupt yet, and one the person lacks is passed over.
    for (int motive : {kHunger, kBladder, kEnergy})
        if (const float* value = GetCommodityRef(motive); value && *value < kCollapsed)
            return true;
    if (IsPersonDying())
        return true;
    return mActionQueue.Count() > 0 && mActionQueue.Peek(0).GetRunAsSub();
}

void cXPerson::RemoveAllFromRoutingQueue(cXPerson* person)
{
    auto& queue = PersonQueues::s_RoutingQueue;
    // Removal moves the next element into this position, so the index advances only past entries
    // that stay.
    for (unsigned pos = 0; pos < queue.Count();)
    {
        if (*queue.Peek(pos) == person)
            queue.Remove(pos, 1);
        else
            ++pos;
    }
}

// Ends the person's dealings with an object that goes away. With null the person itself is cleaned
// up: the unwinding is unconditional and the whole queue is emptied.
void cXPerson::Cleanup(cXObject* object)
{
    // Unwinding cleans up other people and objects, which can lead back here. The flag makes such
    // a nested call do nothing.
    if (GetMiscFlag(kMiscCleaningUp))
        return;
    SetMiscFlag(kMiscCleaningUp, true);
    cXObject* concerned = object ? object : this;
    const bool cascade = !concerned->GetMiscFlag(kMiscKilledWithoutKeep);
    // The person is involved if the running action shows the object as its icon, its tree is on
    // the object stack, or a route leads to it. Otherwise only queue entries and routes are
    // adjusted below.
    bool involved =
        !object || (mHasCurrentAction && mActionQueue.Count() > 0 && mActionQueue.Peek(0).GetIconObject() == object);
    for (const ObjectRecord& record : mObjectStack)
        involved = involved || record.object == object;
    for (const std::shared_ptr<XRoute>& route : mRouteStack)
        involved = involved || (route && route->GetTargetObject() == object);

    if (involved)
    {
        // The portal the person was passing forgets how its attempts went.
        if (const short key = GetData(cXPortal::kFieldRouteKey); key != 0)
            cXPortal::ClearRouteScores(key);
        UnwindObjectStack(cascade);
        if (mpAnimator)
            mpAnimator->Reset();
        // Bit 0x2 is added for everyone and 0x4 for women: flags of 0x1 become 0x7 for a woman and
        // 0x3 for a man.
        if (GetPersonData(kOutfitEntry) == 1)
            SetPersonData(kDressFlagsEntry,
                          static_cast<short>(GetPersonData(kDressFlagsEntry) | (IsFemale() ? 0x4 : 0) | 0x2));
        if (!GetMiscFlag(kMiscKeepStateThroughCleanup))
        {
            if (mpAnimator)
                mpAnimator->StopAllTracks();
        }
        if (!mSpriteSlots.empty())
            mSpriteSlots.front().Deactivate();
        mRouteStack.clear();
        RemoveAllFromRoutingQueue(this);
        mInRoutingQueue = false;
        SetPersonData(kRoutingStateEntry, 0);
        SetPersonData(kNoInterruptEntry, 0);

        // Must come before the put-back entry is zeroed, because PutBack reads it to decide
        // whether the old spot may be used again.
        PutBack();

        SetPersonData(kPutBackEntry, 0);
        SetPersonData(kCleanupEntry27, 0);
        SetData(kFieldNoInteractions, 0);
        SetData(kFieldCleared9, 0);
        TreeTav::Reset(GetBehavior(), GetTreeID(static_cast<int>(kEntryMain)));
        // A person held in slot 0 is let go; any other object stays in the slot.
        if (ObjectSlot* held = GetObjectSlot(0); held && held->occupant != 0)
        {
            cXObject* holding = GetObjectFromID(held->occupant);
            if (holding && holding->IsPersonObject())
                held->occupant = 0;
        }
        RunTree(kEntryCleanup, 0, nullptr);
        CompleteCurrentAction();
        ForceLocation();
        // Has to follow CompleteCurrentAction, which writes this entry too. The marker tells
        // RunImmediateAction not to restore its saved priority.
        SetPersonData(kRunningPriorityEntry,
                      sImmediateAction && sImmediatePerson == this ? kImmediateRunningPriority : 0);
    }

    if (object)
    {
        int start = 0;
        if (mHasCurrentAction && mActionQueue.Count() > 0)
        {
            if (mActionQueue.Peek(0).GetObject() == object)
                CompleteCurrentAction();
            else if (mActionQueue.Peek(0).GetIconObject() == object)
            {
                // The running action only displays the object and works on another, so it loses
                // its icon but goes on. Starting at 1 spares it from the sweep below.
                mActionQueue.SetIconObject(nullptr, 0);
                start = 1;
            }
        }
        for (int pos = start; pos < mActionQueue.Count();)
        {
            const Interaction& entry = mActionQueue.Peek(pos);
            // Entries are removed directly rather than through ActionSkipped, so the departing
            // object does not get its skip tree run.
            if (entry.GetObject() == object || entry.GetIconObject() == object)
                mActionQueue.Remove(pos);
            else
                ++pos;
        }
        // A person that leaves no longer keeps anyone waiting for it.
        if (object->GetType() == kTypePerson)
            for (const std::shared_ptr<XRoute>& route : mRouteStack)
                if (route && route->GetMovingPerson() == object)
                {
                    route->SetMoveSuccess(true);
                    route->SetMovingPerson(nullptr, 0);
                }
    }
    else
    {
        // ActionSkipped takes the head off each time and lets its object know. Must-run entries
        // are dropped as well.
        while (mActionQueue.Count() > 0)
            ActionSkipped(mActionQueue.Peek(0));
        mHasCurrentAction = false;
    }
    SetMiscFlag(kMiscCleaningUp, false);
}

// Leaves the trees of the objects the person was using, innermost first.
void cXPerson::UnwindObjectStack(bool cascade)
{
    ObjectModule* registry = ObjectModule::Get();
    while (!mObjectStack.empty())
    {
        // A copy is needed, as the record may leave the stack while its frames are being popped.
        const ObjectRecord record = mObjectStack.back();
        const std::size_t before = mObjectStack.size();
        bool poppedFrame = false;
        // Pops down to the size before the object's tree was entered: a record of depth 3 on a
        // stack of 5 leaves 2 frames. It stops early if the popping already took the record off.
        while (GetStackSize() > std::max(record.depth - 1, 0) && mObjectStack.size() == before)
        {
            PopStackElement();
            poppedFrame = true;
        }
        // Drops the record if the popping did not, so each pass shortens the stack and the outer
        // loop ends.
        if (!poppedFrame || mObjectStack.size() == before)
            mObjectStack.pop_back();
        if (cascade && record.object)
        {
            if (registry)
                registry->CleanupPeople(record.object);
            record.object->Cleanup(nullptr);
        }
    }
}

// Picks the person up and puts it down again where it may stand: where it
// was when nothing keeps it from there, else the nearest good tile.
void cXPerson::PutBack()
{
    // The spot is noted before the pickup, since everything below starts from where the person
    // stood.
    FTilePt location = GetLocation();
    const int level = GetLevel();
    Pickup();
    // With this flag set, the person stays picked up and is not placed again here.
    if (GetMiscFlag(kMiscKeepStateThroughCleanup))
        return;
    WorldGrid& world = GetWorldGrid();
    // A spot off the map becomes the centre of the middle tile. At 16 units a tile, a width of 64
    // gives 32 * 16 + 8 = 520.
    if (world.OutOfBounds(CTilePt(location, level)))
        location = FTilePt{(world.GetWidth() / 2) * 16 + 8, (world.GetHeight() / 2) * 16 + 8};
    const bool free = GetPersonData(kPutBackEntry) == 0 && GetPersonData(kKeepMotiveIncsEntry) == 0;
    if (!free || !CanPlace(location, level, nullptr, 0))
    {
        FindGoodLocationParams params;
        params.SetStartLocation(location, level);
        // The first search keeps to the room, and only if it fails does the second look beyond it.
        // If both fail, location still holds the starting spot.
        params.SetStayInRoom(true);
        params.SetPreferEmptyTiles(false);
        FTilePt found = location;
        if (FindGoodLocation(params, &found))
            location = found;
        else
        {
            params.SetStayInRoom(false);
            if (FindGoodLocation(params, &found))
                location = found;
        }
    }
    Place(location, level, nullptr, 0);
    ForceLocation();
}
