// The person's own primitives that are neither routing, autonomy nor
// commodity deltas: suits, idling for input, idle animations, animation,
// the social mode and the commodity lookup.
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/record/Neighbor.h"

namespace
{

// The idle-animate count while no counted idle animation runs.
constexpr short kIdleNotStarted = static_cast<short>(0x8000);
// The controller's track of the idle animation.
constexpr unsigned int kIdleTrack = 0x20000;
// A lookup value from 0 to 52 is a trait's place counted from the first trait; a larger one is
// taken as a full commodity kind.
constexpr int kLastTraitIndex = 52;

} // namespace

// The scope picks the source of the suit: 0 reads the global suit table, 1 only writes the outfit
// entry of the person data, 2 reads the table of the running behavior's namespace. Without an
// animator there is nothing to dress, and the primitive still answers true, except for a preload.
int cXPerson::TryChangeSuit(StackElem* frame, XPrimParam* operands)
{
    const int suit = operands->bytes[0];
    const int scope = operands->bytes[1];
    const int flags = operands->GetShort(1);
    constexpr int kTakeOff = 0x1;
    constexpr int kPreloadOnly = 0x2;
    if (scope > 2)
        return RaiseTreeError(kErrSuitScope);
    if (scope == 1)
    {
        // Nothing is preloaded for a person-data outfit, and a service NPC keeps the one it has;
        // both count as done.
        if ((flags & kPreloadOnly) != 0 || (mpNeighbor && mpNeighbor->IsServiceNPC()))
            return kPrimTrue;
        if (mPersonData[kOutfitEntry] != suit)
            mPersonData[kOutfitEntry] = static_cast<short>(suit);
        // The entry is written before the animator is asked, and the animator's answer becomes the
        // primitive's.
        return mpAnimator ? mpAnimator->TryChangeSuit() : kPrimTrue;
    }
    const Behavior* behavior = frame ? frame->behavior : nullptr;
    const unsigned int ns =
        scope == 0 ? Behavior::GetGlobNamespaceID() : (behavior ? behavior->GetNamespaceID() : kNoObjectFile);
    std::unique_ptr<PropTable> table = PropTable::CreateInstance();
    table->Load(ns, kSuitPropTable);
    const PropRef entry = table->GetEntry(suit);
    // The animator gets a pointer to this local entry, so it is good only until the primitive
    // returns.
    const PropRef* prop = &entry;
    if (!entry)
        return RaiseTreeError(kErrNoSuchSuit);
    // Taking off is tested first, so flags of 3 undress and the preload bit has no effect.
    if ((flags & kTakeOff) != 0)
    {
        if (mpAnimator)
            mpAnimator->Undress(prop);
        return kPrimTrue;
    }
    // A preload reports whether it worked, and without an animator it answers false.
    if ((flags & kPreloadOnly) != 0)
        return mpAnimator && mpAnimator->PreloadDress(prop) ? kPrimTrue : kPrimFalse;
    if (mpAnimator)
        mpAnimator->Dress(prop);
    return kPrimTrue;
}

// Waits out a counter kept in one of the frame's parameters, unless an interrupt hands over to the
// queue. A counter of 2 waits on two calls, reaching 0 on the second, and answers true on the
// third.
int cXPerson::TryIdleForInput(StackElem* frame, XPrimParam* operands)
{
    const bool interrupt = ShouldInterrupt();
    const short index = operands->GetShort(0);
    const bool allowInterrupt = operands->GetShort(1) != 0;
    if (!frame || index < 0 || index >= frame->GetNbParams() || !frame->params)
        return RaiseTreeError(kErrFrameIndex);
    short* counter = &frame->params[index];
    if (interrupt)
        return executeInterruptOnIdlePrimitve(frame, counter, allowInterrupt);
    if (*counter == 0)
    {
        SetFlag(kFieldFlags, kFlagIdlingForInput, false);
        return kPrimTrue;
    }
    --*counter;
    return kPrimWait;
}

// Tries to start the queue's first interaction from the idling frame. True ends the idling, wait
// leaves it to try again on a later call, and continue means that the interaction's tree is now on
// the stack.
int cXPerson::executeInterruptOnIdlePrimitve(StackElem* frame, short* counter, bool allowInterrupt)
{
    SetFlag(kFieldFlags, kFlagIdlingForInput, true);
    if (mActionQueue.Count() == 0)
        return kPrimTrue;
    Interaction& head = mActionQueue.PeekNC(0);
    // A mark of 1 says this frame has already started an interaction. From then on it starts only
    // a continuation; anything else at the head ends the idle.
    if (frame->interactionMark == 1 && !head.GetContinuation())
        return kPrimTrue;
    // An action run as a sub passes both tests below, so it may start while another action is
    // current.
    if (!head.GetRunAsSub())
    {
        if (!allowInterrupt)
            return kPrimTrue;
        if (mHasCurrentAction)
            return RaiseTreeError(kErrIdleInterruptWhileRunning);
    }
    cXObject* object = head.GetObject();
    // The target is gone, so the entry is dropped and the next call looks at the one behind it.
    if (!object)
    {
        mActionQueue.Remove(0);
        return kPrimWait;
    }
    // Taken before the availability test and the gosub, so that the check after them can tell
    // whether the action has only now become visible.
    const bool wasVisible = mActionQueue.IsVisibleAction(head);
    GetAvailabilityTest()(this, object, &head);
    if (!head.GetAvailable() || head.GetActionTreeID() == 0)
    {
        ActionSkipped(head);
        return kPrimWait;
    }
    // The gosub works from a copy, because the queue entry holding the originals may go while it
    // runs.
    short vars[Interaction::kStackArgs];
    std::copy(head.GetStackVars(), head.GetStackVars() + Interaction::kStackArgs, vars);
    if (!GosubObjectTree(object, vars, head.GetActionTreeID(), false, true))
    {
        // The gosub may have let go of the queue's head meanwhile.
        if (mActionQueue.Count() > 0)
            ActionSkipped(mActionQueue.Peek(0));
        return kPrimWait;
    }
    // Looked up again, since the earlier reference to the head may no longer hold after the gosub.
    Interaction& started = mActionQueue.PeekNC(0);
    if (!started.GetContinuation() && !wasVisible && mActionQueue.IsVisibleAction(started))
        mActionQueue.UpdateAction(0);
    // Any answer but true goes straight back, before the action is marked as current.
    const int completion = started.WishAndOpportunityCompletion();
    if (completion != kPrimTrue)
        return completion;
    mHasCurrentAction = true;
    ResetCurrentAction();
    *counter = 0;
    // With the counter at 0 and this mark set, the idle ends when control comes back to this
    // frame, unless a continuation can start.
    frame->interactionMark = 1;
    if (StackElem* current = GetCurElem())
        current->stackObject = object->GetID();
    SetFlag(kFieldFlags, kFlagIdlingForInput, true);
    return kPrimContinue;
}

// Matches the stack object against the whole object stack, not just its top.
int cXPerson::TryTestInteractingWith(StackElem* frame, XPrimParam*)
{
    const short id = frame ? frame->stackObject : 0;
    for (const ObjectRecord& record : mObjectStack)
        if (record.object && record.object->GetID() == id)
            return kPrimTrue;
    return kPrimFalse;
}

// Animations of this object or the stack object run as for a plain object; the other behaviours
// need the animator.
int cXPerson::TryAnimate(StackElem* frame, XPrimParam* operands)
{
    const AnimateNewParam animate(*operands);
    const int behaviour = animate.GetBehavior();
    if (behaviour == AnimateNewParam::kBehaviorThisObject || behaviour == AnimateNewParam::kBehaviorStackObject)
        return cXObject::TryAnimate(frame, operands);
    return mpAnimator ? mpAnimator->TryAnimate(frame, &animate) : kPrimTrue;
}

int cXPerson::TrySocialMode(StackElem*, XPrimParam*)
{
    return RaiseTreeError(kErrSocialMode);
}

int cXPerson::TryIdleAnimate(StackElem* frame, XPrimParam* operands)
{
    PersonShellServices& shell = GetPersonShellServices();
    const InteractorModule::PersonControl* direct = InteractorModule::PlayerDirectInteractor();
    // The selected person under direct control in this state does not idle, so the tree goes on at
    // once.
    if (mpAnimator && mpAnimator->GetPlayerControl() && GetObjectWorldServices().GetSelectedPerson() == this &&
        direct && direct->GetControlState() == 1)
        return kPrimTrue;
    IdleAnimateParam idle(*operands);
    const int answer = mpAnimator ? mpAnimator->TryIdleAnimate(frame, &idle) : kPrimTrue;
    if (answer == kPrimWait || answer == kPrimError)
        return answer;
    const int behaviour = idle.GetBehaviour();
    if (behaviour == IdleAnimateParam::kPlayOnce)
        return kPrimTrue;
    // The first call loads the count and later calls use it up. Counting calls from 2, the first
    // leaves 1 and the second 0, both waiting; the third sees 0 and answers true.
    if (mIdleLoopCount == kIdleNotStarted)
    {
        if ((idle.GetFlags() & IdleAnimateParam::kFlagLiteralLoopCount) != 0)
            mIdleLoopCount = static_cast<short>(idle.GetLiteralLoopCount());
        else
        {
            // With the animation in a stack variable parameter 0 holds it,
            // not the count.
            const int lowest = (idle.GetFlags() & IdleAnimateParam::kFlagAnimFromStackVar) != 0 ? 1 : 0;
            const int index = idle.GetLoopParam();
            if (!frame || index < lowest || index >= frame->GetNbParams() || !frame->params)
                return RaiseTreeError(kErrFrameIndex);
            mIdleLoopCount = frame->params[index];
        }
    }
    if (mIdleLoopCount == 0)
    {
        SetFlag(kFieldFlags, kFlagIdlingForInput, false);
        // Back to the marker, or the next idle animation would find 0 and end without loading its
        // own count.
        mIdleLoopCount = kIdleNotStarted;
        return kPrimTrue;
    }
    if (behaviour == IdleAnimateParam::kCountCalls)
        --mIdleLoopCount;
    else if (behaviour == IdleAnimateParam::kCountRuns && shell.HasDisplayObject(this) &&
             shell.IsTrackAnimComplete(this, kIdleTrack))
    {
        --mIdleLoopCount;
        shell.RestartTrack(this, kIdleTrack);
    }
    return kPrimWait;
}

int cXPerson::TryCommodityLookup(StackElem*, XPrimParam* operands)
{
    // The shorts are signed, so each is masked first; otherwise a low half of 0x8000 or more would
    // spill ones into the high half. Shorts 0x1234 and 0x5678 give 0x12345678.
    unsigned int value = static_cast<unsigned int>(operands->GetShort(0) & 0xFFFF) << 16 |
                         static_cast<unsigned int>(operands->GetShort(1) & 0xFFFF);
    if (value <= kLastTraitIndex)
        value += Simulation::kFirstTrait;
    const auto kind = static_cast<Simulation::CommodityKind>(value);
    if (!Simulation::IsValidCommodity(kind))
        return RaiseTreeError(kErrInvalidCommodity);
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(mpNeighbor);
    const bool present = commodities && commodities->HasCommodity(kind);
    switch (operands->bytes[4])
    {
    case 0:
        return present ? kPrimTrue : kPrimFalse;
    // Adding what is already there is an error, not a silent success. A trait must also fit under
    // the limit: with a limit of 5, a fifth is added and a sixth refused.
    case 1:
        if (present)
            return RaiseTreeError(kErrCommodityPresent);
        if (Simulation::IsTrait(kind) && commodities &&
            commodities->GetTraitCount() >=
                Simulation::GetCommodityServices().GetMaxTraits(mpNeighbor ? mpNeighbor->GetAgeType() : 0))
            return RaiseTreeError(kErrTooManyTraits);
        // Without a record there is nothing to add the commodity to.
        if (!commodities)
            return kPrimFalse;
        commodities->AddCommodity(kind);
        return kPrimTrue;
    case 2:
        // Present implies a manager, so the removal below needs no null test of its own.
        if (!present)
            return RaiseTreeError(kErrCommodityMissing);
        commodities->RemoveCommodity(kind);
        return kPrimTrue;
    default:
        return RaiseTreeError(kErrCommodityLookupMode);
    }
}
