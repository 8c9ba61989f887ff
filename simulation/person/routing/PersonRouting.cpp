// The person's routing state machine: it asks the routing manager for the
// legs of a journey, searches the path of each leg in turn, walks it with
// the animator, passes doors, sits down and stands up, waits for a person
// in the way, plays the failure feedback of the target and ends with true
// (arrived) or false. Path searches are rationed: one start a tick for all
// persons, the others wait in the shared queue in arrival order.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/traffic/WayPoint.h"

#include <algorithm>
#include <cstdlib>

// Shared by all persons. Routing_FoundGoals and Routing_Trapped raise it, and from 1 on
// CanRouteThisFrame turns everybody away.
int cXPerson::s_nNumRoutedThisFrame = 0;

namespace
{

// Object data fields the machine reads and writes.
constexpr int kFieldRouteFlags = 8;
// Routing_Initial fails the leg of a person whose route flags lack this bit.
constexpr unsigned short kRouteFlagMayRoute = 0x8;
// While nonzero, Routing_Succeeded leaves the person's direction alone on arrival.
// CleanUpAfterFinishingRoute sets it back to 0, so it holds for one leg.
constexpr int kFieldFacingKept = 9;
// A nonzero value switches off the early success in GenerateRoute.
constexpr int kFieldPlainOwner = 17;
// The seats' entry points.
constexpr int kEntrySit = 26;
constexpr int kEntryStand = 27;
// More than half a tile, squared in sixteenths.
constexpr int kMovedSquared = 64;

Queue<cXPerson*, 24>& RoutingQueue()
{
    return PersonQueues::s_RoutingQueue;
}

bool IsSitting(const cXPerson* person)
{
    return person->GetPersonData(cXPerson::kIdleStateEntry) == cXPerson::kIdleSitting;
}

} // namespace

// ---------------------------------------------------------------- turns

bool cXPerson::IsRoutingQueueEmpty()
{
    return RoutingQueue().IsEmpty();
}

// Asking has a side effect: a person turned away joins the end of the queue. If A asks first with
// the queue empty, it gets its turn without queueing. B and C, asking after A has spent the tick's
// start, are queued in that order, and on the next tick only B, now the head, is let through.
bool cXPerson::CanRouteThisFrame()
{
    Queue<cXPerson*, 24>& queue = RoutingQueue();
    cXPerson* head = nullptr;
    if (s_nNumRoutedThisFrame < 1 && (queue.IsEmpty() || (queue.Peek(0, head) && head == this)))
        return true;
    // A person the full queue refuses is not marked, so that it asks again
    // on a later tick instead of waiting for the queue to empty.
    if (!mInRoutingQueue && queue.Enqueue(this))
        mInRoutingQueue = true;
    return false;
}

// Gives up one turn. An empty queue also answers true, because a person may have had its turn
// without ever being queued; false means that somebody else is at the head and nothing was
// removed.
bool cXPerson::PopFromRoutingQueue(cXPerson* person)
{
    Queue<cXPerson*, 24>& queue = RoutingQueue();
    cXPerson* head = nullptr;
    if (!queue.Peek(0, head))
        return true;
    if (head != person)
        return false;
    queue.Dequeue(head);
    // Only one entry was taken out. The mark is cleared only when no other entry of this person is
    // left, so that mInRoutingQueue keeps agreeing with the queue.
    bool still = false;
    for (unsigned i = 0; i < queue.Count(); ++i)
        still = still || *queue.Peek(i) == person;
    if (!still && person)
        person->mInRoutingQueue = false;
    return true;
}

// Unlike PopFromRoutingQueue this works from any place in the queue, so a person can give up while
// others are ahead of it.
void cXPerson::LeaveRoutingQueue()
{
    RemoveAllFromRoutingQueue(this);
    mInRoutingQueue = false;
}

// ----------------------------------------------------------- primitives

namespace
{

// The slot of a routing-slot or follow operand block: 2 with *slot set, or
// the error raised.
int ChooseSlot(cXPerson* person, StackElem* frame, const XPrimParam* operands, cXObject* target,
               const RoutingSlot** slot)
{
    const short number = operands->GetShort(0);
    const short source = operands->GetShort(1);
    int index = 0;
    // Source 0 takes the index from a tree parameter, sources 1 and 2 take the number itself. With
    // source 0, number 1 and params[1] equal to 3, slot 3 of the target is meant. Source 2 indexes
    // the registry's global slots, the others index the target's own.
    switch (source)
    {
    case 0:
        // The number comes from tree data, so it is checked against the frame's parameters before
        // it is used as an index.
        if (number < 0 || number >= frame->GetNbParams() || !frame->params)
            return person->RaiseTreeError(8);
        index = frame->params[number];
        break;
    case 1:
    case 2:
        index = number;
        break;
    default:
        return person->RaiseTreeError(37);
    }
    if (source == 2)
    {
        ObjectModule* registry = ObjectModule::Get();
        if (!registry || index < 0 || index >= static_cast<int>(registry->GetGlobalRoutingSlots().size()))
            return person->RaiseTreeError(37);
        *slot = &registry->GetGlobalRoutingSlots()[static_cast<std::size_t>(index)];
        return TreeTav::kPrimWait;
    }
    if (index < 0 || index >= target->GetNumRoutingSlots() || !target->GetRoutingSlot(index))
        return person->RaiseTreeError(37);
    *slot = target->GetRoutingSlot(index);
    return TreeTav::kPrimWait;
}

} // namespace

int cXPerson::FollowGetRoutingSlot(StackElem* frame, XPrimParam* operands, cXObject* target, const RoutingSlot** slot)
{
    return ChooseSlot(this, frame, operands, target, slot);
}

int cXPerson::TryGotoRoutingSlot(StackElem* frame, XPrimParam* operands)
{
    cXObject* target = GetStackObject();
    // A journey under way no longer needs the slot, which is read only when the journey starts, so
    // the operands are not decoded again.
    if (frame->primitiveState != 0)
        return GotoRoutingSlot(target, nullptr, frame->primitiveState);
    if (mpAnimator)
        mpAnimator->EnableSmoothRoute();
    if (!target)
        return RaiseTreeError(53);
    const RoutingSlot* slot = nullptr;
    const int chosen = ChooseSlot(this, frame, operands, target, &slot);
    // kPrimWait stands for a slot that was found; any other answer is an error already raised and
    // ends the primitive.
    if (chosen != kPrimWait)
        return chosen;
    // The bit forbids: set, it keeps the target's failure feedback tree from being run.
    const bool allowFailureTrees = (operands->bytes[4] & 0x1) == 0;
    return GotoRoutingSlot(target, slot, allowFailureTrees, frame->primitiveState);
}

// Describes the wanted place as a slot made from the operands, on the first call only. Later calls
// go straight on with the journey held in the frame's primitiveState.
int cXPerson::TryGotoRelative(StackElem* frame, XPrimParam* operands)
{
    cXObject* target = GetStackObject();
    if (frame->primitiveState != 0)
    {
        if (mpAnimator)
            mpAnimator->EnableSmoothRoute();
        return GotoRoutingSlot(target, nullptr, frame->primitiveState);
    }
    const signed char location = operands->GetSByte(2);
    const signed char facing = operands->GetSByte(3);
    const unsigned char flags = operands->bytes[6];
    RoutingSlot slot;
    slot.SetMultiplier(RoutingSlot::kVerticalLow, 1);
    slot.SetTileDistances(1.0f, 1.0f, 1.0f);
    slot.SetAllowFailureTrees((flags & 0x2) == 0);
    slot.SetAllowDifferentAlts((flags & 0x4) != 0);
    // Location -2 is on the object itself. Even numbers from 0 to 6 name one direction, odd ones
    // lie between two of them, and anything else accepts all four.
    if (location == -2)
        slot.SetIsOnTopOfObject();
    else if (location >= 0 && location <= 7 && location % 2 == 0)
        slot.AllowDirection(location);
    else if (location >= 0 && location <= 7)
    {
        // An odd location allows both neighbours: 3 gives 2 and 4, and 7 gives 6 and, wrapped
        // round by the remainder, 0.
        slot.AllowDirection(location - 1);
        slot.AllowDirection((location + 1) % 8);
    }
    else
    {
        for (int direction : {0, 2, 4, 6})
            slot.AllowDirection(direction);
        // With no side asked for, the second tile distance is widened from 1 to 2.
        slot.SetTileDistances(1.0f, 2.0f, 1.0f);
    }
    // Facings 0 to 7 are directions, -2 looks at the object and -1 leaves it open. Any other value
    // ends with false before a journey is begun.
    if (facing >= 0 && facing <= 7)
        slot.SetFacingDirection(facing);
    else if (facing == -2)
        slot.FaceTowardsObject();
    else if (facing == -1)
        slot.AllowAnyFacing();
    else
        return kPrimFalse;
    return GotoRoutingSlot(target, &slot, frame->primitiveState);
}

int cXPerson::TryGotoPosition(StackElem* frame, XPrimParam* operands)
{
    // Bits 0x2, 0x4 and 0x8 tell which of x, y and z have operands, and bit 0x1 forbids failure
    // trees. Flags 0x6 give x and y, while z is read with scope 0 and data 0.
    const unsigned char flags = operands->bytes[3];
    short values[3] = {};
    for (int axis = 0; axis < 3; ++axis)
    {
        const bool given = (flags & (2 << axis)) != 0;
        // The scopes are the first three bytes, the flags the fourth, and the data of the three
        // axes are shorts 2 to 4.
        const short scope = given ? operands->bytes[axis] : 0;
        const short data = given ? operands->GetShort(2 + axis) : 0;
        if (InterpValue(scope, data, nullptr, nullptr, &values[axis], nullptr) == -1)
            return kPrimError;
    }
    EVec3 position(static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]));
    return GotoRoutingSlot(&position, nullptr, (flags & 0x1) == 0, frame->primitiveState);
}

// -------------------------------------------------------------- machine

int cXPerson::GotoRoutingSlot(cXObject* target, const RoutingSlot* slot, int& state)
{
    // A null slot allows no failure trees.
    return GotoRoutingSlot(target, nullptr, slot, slot && slot->GetAllowFailureTrees(), state);
}

// Leaves state untouched unless the routing manager accepts the journey with 1 or 2. On success it
// still answers wait, so the search for legs begins with the next call.
int cXPerson::InitRoutingStateMachine(cXObject* target, EVec3* position, const RoutingSlot* slot,
                                      bool allowFailureTrees, int& state)
{
    if (target && !target->IsInWorld())
        return kPrimFalse;
    const int started = mRoutingManager.InitRoute(this, target, position, slot, allowFailureTrees);
    if (started != 1 && started != 2)
        return kPrimFalse;
    state = kRouteComputingRoute;
    return kPrimWait;
}

// Runs one tick of a journey. state belongs to the caller's frame and carries the machine from
// call to call. The first call starts the journey, the following ones wait in ComputeRoute for the
// legs, and from then on the handlers work on the current leg until one of them ends the tick.
int cXPerson::GotoRoutingSlot(cXObject* target, EVec3* position, const RoutingSlot* slot, bool allowFailureTrees,
                              int& state)
{
    int answer = kPrimFalse;
    if (state == kRouteStart || state == kRouteRestart)
        answer = InitRoutingStateMachine(target, position, slot, allowFailureTrees, state);
    else if (state == kRouteComputingRoute)
    {
        XRouteList routes;
        answer = ComputeRoute(routes, state);
    }
    else
    {
        std::shared_ptr<XRoute> route = GetCurrentRoute();
        if (!route)
            answer = kPrimFalse;
        else
        {
            cXObject* routeTarget = route->GetTargetObject();
            // Checked ahead of the handlers on each tick, so that they need not cope with a target
            // that has left the world. A walking person gets a state of its own because the
            // animator has to wind down first.
            if (routeTarget && !routeTarget->IsInWorld())
                state = state == kRouteWalking ? kRouteObjectDeletedWhileWalking : kRouteObjectDeleted;
            // InvalidateRoutes only marks the legs; the mark is acted on here once and then taken
            // back. A person waiting at a door forgets the door chosen, so a new one is sought. A
            // walking person stops and starts the leg again. A target found deleted just above has
            // already changed the walking state and so takes precedence.
            if (!route->GetValid())
            {
                if (state == kRouteWaitingForPortal)
                    route->SetPortal(nullptr);
                else if (state == kRouteWalking)
                    state = kRouteInvalidatedWhileWalking;
                route->SetValid(true);
            }
            int result = kPrimWait;
            bool done = false;
            // Handlers chain within one tick until one sets done: a last step can go from walking
            // through walking succeeded to succeeded in a single call, if the animator winds down
            // at once. A state number past the last known one becomes kRouteFailed, whose handler
            // always sets done, so the loop ends.
            while (!done)
                state = state > kRouteObjectDeletedWhileWalking ? kRouteFailed : RunRoutingState(state, done, result);
            // This holds for kPrimContinue as well, so the ignored object is also forgotten when a
            // handler has pushed a tree.
            if (result != kPrimWait)
                ClearIgnoringObject();
            answer = result;
        }
    }
    // A machine that ended gives up its place in the queue, whatever state
    // it ended in: a person kept at the head would hold every other
    // person's turn.
    if (answer != kPrimWait && answer != kPrimContinue)
        LeaveRoutingQueue();
    return answer;
}

// Calls the handler of one state and returns the state to go to next. A state without a handler
// fails the leg; the start and computing states are dealt with by GotoRoutingSlot before it comes
// here.
int cXPerson::RunRoutingState(int state, bool& done, int& result)
{
    switch (state)
    {
    case kRouteInitial:
        return Routing_Initial(done, result);
    case kRouteWaitingForPortal:
        return Routing_WaitingForPortal(done, result);
    case kRouteWalking:
        return Routing_Walking(done, result);
    case kRouteWaitingForSit:
        return Routing_WaitingForSit(done, result);
    case kRouteWaitingForStand:
        return Routing_WaitingForStand(done, result);
    case kRouteTrapped:
        return Routing_Trapped(done, result);
    case kRouteFailed:
        return Routing_Failed(done, result);
    case kRouteSucceeded:
        return Routing_Succeeded(done, result);
    case kRouteWalkingSucceeded:
        return Routing_WalkingSucceeded(done, result);
    case kRouteWalkingFailed:
        return Routing_WalkingFailed(done, result);
    case kRouteWalkTerminated:
        return Routing_WalkTerminated(done, result);
    case kRouteFoundPath:
        return Routing_FoundPath(done, result);
    case kRouteWaitingForPersonToMove:
        return Routing_WaitingForPersonToMove(done, result);
    case kRouteInvalidatedWhileWalking:
        return Routing_RouteInvalidatedWhileWalking(done, result);
    case kRouteNeedFailureFeedback:
        return Routing_NeedFailureFeedback(done, result);
    case kRouteWaitingForFailureFeedback:
        return Routing_WaitingForFailureFeedback(done, result);
    case kRouteFoundGoals:
        return Routing_FoundGoals(done, result);
    case kRouteObjectDeleted:
        return Routing_ObjectDeleted(done, result);
    case kRouteObjectDeletedWhileWalking:
        return Routing_ObjectDeletedWhileWalking(done, result);
    default:
        return kRouteFailed;
    }
}

int cXPerson::ComputeRoute(XRouteList& routes, int& state)
{
    if (ShouldInterrupt())
    {
        // This journey has no leg yet that could hold the result, so it is written directly into
        // the person's data.
        SetPersonData(kRouteResultEntry, kRouteResultInterrupted);
        return kPrimFalse;
    }
    // A refusal has queued the person. state is unchanged, so the next tick asks again from here.
    if (!CanRouteThisFrame())
        return kPrimWait;
    const int computed = mRoutingManager.ComputeRoute(routes);
    if (computed == RoutingManager::kSearching)
        return kPrimWait;
    if (computed != RoutingManager::kReady)
        return kPrimFalse;
    state = kRouteRouteComputed;
    return GenerateRoute(routes, state);
}

// Puts the legs on mRouteStack in list order. Finished legs are taken off the back, so the last of
// the list is walked first: legs A, B, C are walked as C, B, A. The front is the leg walked last
// of all, and its slot speaks for the whole journey.
int cXPerson::GenerateRoute(XRouteList& routes, int& state)
{
    if (routes.empty())
        return kPrimFalse;
    for (std::size_t i = 0; i < routes.size(); ++i)
    {
        const std::shared_ptr<XRoute>& leg = routes[i];
        if (!leg)
            return kPrimFalse;
        if (IsGhost())
            leg->SetIgnoreRooms(true);
        // A journey whose front leg forbids failure trees forbids them for the legs stacked after
        // it too, so that no intermediate leg plays feedback on its own.
        if (!mRouteStack.empty() && !mRouteStack.front()->GetSlot().GetAllowFailureTrees())
            leg->GetMutableSlot().SetAllowFailureTrees(false);
        // The last leg is held back so that an empty stack below still means a journey of one leg
        // with nothing stacked before it.
        if (i + 1 < routes.size())
            mRouteStack.push_back(leg);
    }
    const std::shared_ptr<XRoute>& last = routes.back();
    // A single leg whose owner is its own target, asked only to face that target, has nowhere to
    // go and succeeds without a search.
    if (mRouteStack.empty() && GetData(kFieldPlainOwner) == 0 && last->GetOwner() == last->GetTargetObject() &&
        last->GetSlot().IsFacingTowardsObject())
        return kPrimTrue;
    // Legs already on the stack may belong to a journey still under way, and then the animator's
    // portal mode is left as it is.
    if (mRouteStack.empty())
        ClearPortalMode();
    mRouteStack.push_back(last);

    // The selected person, going onto an object, is moved there at once if it is close enough.
    // Then only the front leg is kept, as the others would lead to a place already reached. The
    // goal list has to be built first because TryToPlaceOnDestination picks from it.
    if (GetObjectWorldServices().GetSelectedPerson() == this && mRouteStack.front()->GetSlot().IsOnTopOfObject())
    {
        const std::shared_ptr<XRoute> first = mRouteStack.front();
        first->BuildGoalList();
        if (TryToPlaceOnDestination(first))
            mRouteStack.resize(1);
    }
    state = kRouteInitial;
    return kPrimWait;
}

// Searches the path of one leg into mDestList. The answer is 0 for no usable path, 1 for a person
// already in the goal's chair, 2 for a path or a search still going on, and 3 when the chair's sit
// tree was pushed. Routing_FoundGoals turns these into the next state.
int cXPerson::InitRoute(const std::shared_ptr<XRoute>& route)
{
    if (!route)
        return 0;
    bool found = false;
    // A search spread over several ticks goes on with the mDestList it has; only a new search
    // clears the list.
    if (route->ShallContinueFindingPath())
        found = route->ContinueFindingPath(mDestList, true);
    else
    {
        // A person standing in no room its manager knows could not be matched to the rooms of a
        // path, so this leg ignores them.
        RoomManager* rooms = GetAssociatedRoomManager();
        if (!rooms || !rooms->GetRoom(static_cast<unsigned char>(GetData(kFieldRoom) & 0xFF)))
            route->SetIgnoreRooms(true);
        mDestList.clear();
        found = route->FindPath(mDestList, kPathBudget, true);
    }
    // A search that goes on in later ticks keeps its goals.
    if (!found && route->ShallContinueFindingPath())
        return 2;
    int result = 0;
    if (found)
    {
        result = 2;
        const RouteGoal* goal = route->GetCurrentGoal();
        SetPersonData(kGoalFacingEntry, goal ? goal->facingBits : 0);
        if (goal && goal->seatObjectID != 0)
        {
            cXObject* seat = GetObjectFromID(goal->seatObjectID);
            // Starts from failure: a seat that is gone, is no chair, has no sit tree or refuses
            // the tree ends as kRouteResultSeatUnusable. Only the person's own chair (1) or a
            // pushed tree (3) gets past that.
            result = 0;
            if (seat && seat->IsChair())
            {
                const short tree = seat->GetTreeID(kEntrySit);
                if (GetContainer() == seat)
                    result = 1;
                else if (tree != 0 && GosubObjectTree(seat, nullptr, tree, false, false))
                    result = 3;
            }
            if (result == 0)
                route->SetRouteResult(kRouteResultSeatUnusable);
        }
    }
    // One point is no walk; at least a start and an end are needed.
    if (result == 2 && mDestList.size() < 2)
        result = 0;
    if (result != 2)
    {
        // Without a path to walk, the goals are reset so that a later try does not continue from a
        // used one.
        route->ResetGoals();
        return result;
    }
    const FTilePt last = mDestList.back();
    // One more point is put after the end, not to be reached but to show the facing:
    // Routing_Succeeded turns the person along the last two points. If both were the same there
    // would be no direction, so the search counts as failed.
    const FTilePt final = GetFinalDestination(route, last);
    if (final == last)
        return 0;
    mDestList.push_back(final);
    return 2;
}

// Finds a point that lies from last in the direction the person should face on arrival. The slot
// decides, from the least strict rule to a fixed facing.
FTilePt cXPerson::GetFinalDestination(const std::shared_ptr<XRoute>& route, const FTilePt& last)
{
    const RoutingSlot& slot = route->GetSlot();
    cXObject* target = route->GetTargetObject();
    FTilePt dest = route->GetDestLocation();
    if (slot.GetUseAverageObjectLocation() && target && target->IsMultiTile())
        dest = target->GetAverageLocation();
    auto step = [&last](int direction) {
        FTilePt out = last;
        out += FTilePt(direction);
        return out;
    };
    if (slot.IsAnyFacingAllowed())
    {
        FTilePt delta{};
        // Any facing keeps the direction of the walk: from (32, 48) to (48, 48) the next point is
        // (64, 48). With no earlier point, or two equal ones, the person's present direction is
        // used.
        if (mDestList.size() >= 2)
        {
            const FTilePt& before = mDestList[mDestList.size() - 2];
            delta = FTilePt{last.x - before.x, last.y - before.y};
        }
        if (delta == FTilePt{})
            return step(GetDirection());
        return FTilePt{last.x + delta.x, last.y + delta.y};
    }
    if (slot.IsFacingAwayFromObject() || slot.IsFacingTowardsObject())
    {
        // Four of the eight directions are half a turn, so direction 1 towards the object becomes
        // 5 away from it.
        const int turn = slot.IsFacingAwayFromObject() ? 4 : 0;
        if (slot.IsOnTopOfObject())
        {
            int direction = last.GetApproximateDirection(dest);
            // Standing exactly on the destination gives no direction towards it, so the object's
            // own one stands in.
            if (last == dest && target)
                direction = target->GetDirection();
            return step((direction + turn) % 8);
        }
        if (slot.IsAnyRotationAllowed())
            return dest;
        return step((last.GetApproximateDirection(dest) + turn) % 8);
    }
    const int objectFacing = target ? target->GetDirection() : 0;
    // The slot's facing is relative to the object: facing 6 on an object turned to 4 gives 10,
    // which wraps to 2.
    return step((slot.GetFacingDirection() + objectFacing) % 8);
}

// Shifts the person onto the last goal without a walk. It changes nothing on the person until the
// goal has passed the tests of distance, room to stand, room ID and animator.
bool cXPerson::TryToPlaceOnDestination(const std::shared_ptr<XRoute>& route)
{
    if (!route || route->CountGoals() == 0 || route->GetOwner() != this)
        return false;
    const int lastGoal = route->CountGoals() - 1;
    const FTilePt point = route->GetNthGoal(lastGoal)->point;
    const int distance = point.SquareDist(GetLocation());
    const int width = GetPersonWidth();
    // A distance of 0 means that it is already there. Both sides are squares: with a width of 8,
    // squared distances from 1 to 63 are close enough.
    if (distance <= 0 || distance >= width * width)
        return false;
    const int level = GetLevel();
    if (!CanPlace(point, level, nullptr, 0))
        return false;
    // A near spot can still be on the other side of a wall; a different room is not entered by
    // shifting.
    if (GetWorldGrid().ResolveRoomID(point, level) != GetData(kFieldRoom))
        return false;
    // Comes after the other tests, so a goal they refuse never moves the animator.
    if (mpAnimator && !mpAnimator->UpdatePos(EVec2(static_cast<float>(point.x), static_cast<float>(point.y))))
        return false;
    Place(point, level, nullptr, 0);
    route->SetCurrentGoal(lastGoal);
    SetData(kFieldDirection, static_cast<short>(point.GetApproximateDirection(GetFinalDestination(route, point))));
    if (mpAnimator)
        mpAnimator->setAnimationDirectionToPersonDirection();
    ForceLocation();
    return true;
}

// Ends the current leg: gives its result to the person's data, answers those who wait for this
// person, withdraws its own request to others and takes the leg off the stack. The removal comes
// last because the steps before it still need the leg.
void cXPerson::CleanUpAfterFinishingRoute(RoutingState state)
{
    if (mpAnimator && mpAnimator->IsFollowing())
        mpAnimator->EndFollow();
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    SetPersonData(kRouteResultEntry, static_cast<short>(route ? route->GetRouteResult() : 0));
    // Done only for the last leg on the stack, since legs still to be walked may need the door
    // scores kept under this key.
    if (mRouteStack.size() == 1 && GetPersonData(kRouteEntry19) == 0)
    {
        if (const short key = GetData(cXPortal::kFieldRouteKey); key != 0)
            cXPortal::ClearRouteScores(key);
        SetPersonData(kRouteEntry20, 1);
    }
    SetData(kFieldFacingKept, 0);
    // Askers waiting for this person to step aside learn how it went.
    const unsigned int action = GetCurrentAction() ? GetCurrentAction()->GetUniqueID() : 0;
    // An asker remembers both the person and the ID of the action it gave. Comparing the two keeps
    // a journey made for another reason from answering it; 0 means no action, and then nobody is
    // told.
    if (action != 0)
    {
        SpawnerManager& spawner = GetSpawnerManager();
        // The walk starts and ends at ID 0.
        for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
        {
            auto* other = PersonCast(GetObjectFromID(id));
            if (!other || other == this)
                continue;
            const std::shared_ptr<XRoute> theirs = other->GetCurrentRoute();
            if (theirs && theirs->GetMovingPerson() == this &&
                static_cast<unsigned int>(theirs->GetMovingPersonValue()) == action)
            {
                // Clearing the moving person is what Routing_WaitingForPersonToMove looks for, so
                // a failure has to be reported in this way too, or the asker would wait out its
                // time.
                theirs->SetMoveSuccess(state == kRouteSucceeded);
                theirs->SetMovingPerson(nullptr, 0);
            }
        }
    }
    // The other way round: if this person had asked somebody to move, that action is no longer
    // wanted.
    if (route && route->GetMovingPerson())
        route->GetMovingPerson()->RemoveAction(route->GetMovingPersonValue());
    if (!mRouteStack.empty())
        mRouteStack.pop_back();
}

// Compares the kind of the legs and not the lots themselves: true when they are all lot routes or
// all not, and also for an empty stack.
bool cXPerson::IsRouteOnSameLot() const
{
    if (mRouteStack.empty())
        return true;
    const bool lot = mRouteStack.back()->IsLotRoute();
    return std::all_of(mRouteStack.begin(), mRouteStack.end(),
                       [lot](const std::shared_ptr<XRoute>& r) { return r->IsLotRoute() == lot; });
}

void cXPerson::CleanupRoutingStructures()
{
    if (const std::shared_ptr<XRoute> route = GetCurrentRoute())
        route->CleanupRoutingStructures();
}

void cXPerson::ClearPortalMode()
{
    if (mpAnimator)
        mpAnimator->SetPortalMode(0);
}

// ------------------------------------------------------------- handlers

int cXPerson::Routing_Initial(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
        return kRouteFailed;
    // Tested on each return to this state, so taking the bit away also stops a journey that starts
    // its leg again.
    if ((GetData(kFieldRouteFlags) & kRouteFlagMayRoute) == 0)
        return kRouteFailed;
    // A goal in another room is first a matter of doors. A ghost goes straight on, as
    // GenerateRoute made its legs ignore rooms. Room numbers are compared as bytes.
    if (!IsGhost() && route->GetDestinationRoom() != static_cast<unsigned char>(GetData(kFieldRoom) & 0xFF))
    {
        cXObject* target = route->GetTargetObject();
        // A leg to a door that needs that very door to get there could never end, so it fails if
        // any leg on the stack already uses the door.
        if (target && target->IsPortal())
            for (const std::shared_ptr<XRoute>& leg : mRouteStack)
                if (leg->GetPortal() == target)
                    return kRouteFailed;
        return kRouteWaitingForPortal;
    }
    if (ShouldInterrupt())
    {
        route->SetRouteResult(kRouteResultInterrupted);
        return kRouteFailed;
    }
    route->BuildGoalList();
    if (!IsSitting(this))
    {
        // result is left as it was, normally wait, so the path search begins on the next tick.
        done = true;
        return kRouteFoundGoals;
    }
    // Already in the chair that is wanted, so there is no need to stand up and sit down again.
    if (route->IsPersonSittingOnChairGoal(this))
        return kRouteSucceeded;
    cXObject* chair = GetContainer();
    if (chair && chair->IsChair())
    {
        const short tree = chair->GetTreeID(kEntryStand);
        short params[4] = {static_cast<short>(route->GetExitDirFlag()), 0, 0, 0};
        // The chair's own tree makes the person stand up; it gets the exit direction as its first
        // parameter. kPrimContinue lets the pushed tree run, and the machine comes back in
        // kRouteWaitingForStand.
        if (tree != 0 && GosubObjectTree(chair, params, tree, false, false))
        {
            SetPersonData(kGoalFacingEntry, static_cast<short>(route->GetExitDirFlag()));
            // Cleared for the time of the tree; Routing_WaitingForStand puts the leg's mask back.
            SetPersonData(kWalkFootprintEntry, 0);
            result = kPrimContinue;
            done = true;
            return kRouteWaitingForStand;
        }
        return kRouteFailed;
    }
    // Sitting without a chair as container leaves no tree to stand up with, so this is an error of
    // the tree.
    RaiseTreeError(53);
    result = kPrimError;
    done = true;
    return kRouteFailed;
}

int cXPerson::Routing_FoundGoals(bool& done, int& result)
{
    // Having to wait keeps the state and the goals, so the search begins as soon as the turn
    // comes.
    if (!CanRouteThisFrame())
    {
        result = kPrimWait;
        done = true;
        return kRouteFoundGoals;
    }
    // Each further tick of a long search counts as a start as well, so nobody else searches in
    // that tick.
    ++s_nNumRoutedThisFrame;
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    const int found = InitRoute(route);
    // Has to be tested before found, because InitRoute answers 2 for an unfinished search too.
    // Returning before the pop keeps any place the person has in the queue.
    if (route && route->ShallContinueFindingPath())
    {
        result = kPrimWait;
        done = true;
        return kRouteFoundGoals;
    }
    PopFromRoutingQueue(this);
    switch (found)
    {
    case 2:
        return kRouteFoundPath;
    case 3:
        SetPersonData(kWalkFootprintEntry, 0);
        result = kPrimContinue;
        done = true;
        return kRouteWaitingForSit;
    // No path is not yet a failure: Routing_Trapped may ask others to move or try again.
    case 0:
        return kRouteTrapped;
    case 1:
        return kRouteSucceeded;
    default:
        return kRouteFailed;
    }
}

int cXPerson::Routing_FoundPath(bool& done, int&)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (mpAnimator && route)
    {
        const FTilePt dest = route->GetDestLocation();
        mpAnimator->BeginFollow(CalcShortDistance(&dest));
    }
    // Ends the tick here; the first step is taken on the next one.
    done = true;
    return kRouteWalking;
}

int cXPerson::Routing_Walking(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (ShouldInterrupt())
    {
        if (route)
            route->SetRouteResult(kRouteResultInterrupted);
        // Goes through the walk's own end instead of failing directly, so that the animator can
        // finish its movement.
        return kRouteWalkTerminated;
    }
    if (!route || mDestList.empty() || !mpAnimator)
        return kRouteWalkTerminated;
    const int step = mpAnimator->FollowOneStep();
    // The animator's code is the tick's answer while the person keeps moving. For any other code
    // the handlers that follow set the result.
    result = step;
    if (step == SAnimator::kStepMoved)
    {
        done = true;
        return kRouteWalking;
    }
    return step == SAnimator::kStepArrived ? kRouteWalkingSucceeded : kRouteWalkingFailed;
}

// Shared by the five states that end a walk. Each names itself, to be run again while the animator
// is winding down, and the state that comes after. With no animator it moves on at once.
bool cXPerson::EndWalk(int state, int next, bool& done, int& result, int& out)
{
    if (mpAnimator && !mpAnimator->EndFollow())
    {
        // Still winding down: run again next tick.
        done = true;
        result = kPrimWait;
        out = state;
        return false;
    }
    out = next;
    return true;
}

int cXPerson::Routing_WalkingSucceeded(bool& done, int& result)
{
    int next = kRouteSucceeded;
    EndWalk(kRouteWalkingSucceeded, kRouteSucceeded, done, result, next);
    return next;
}

// A step that failed means something is in the way, so the leg goes to Routing_Trapped and not
// straight to failure.
int cXPerson::Routing_WalkingFailed(bool& done, int& result)
{
    int next = kRouteTrapped;
    EndWalk(kRouteWalkingFailed, kRouteTrapped, done, result, next);
    return next;
}

int cXPerson::Routing_WalkTerminated(bool& done, int& result)
{
    int next = kRouteFailed;
    EndWalk(kRouteWalkTerminated, kRouteFailed, done, result, next);
    return next;
}

// Starts the same leg anew, with the rooms checked and the goals built again from where the person
// stopped.
int cXPerson::Routing_RouteInvalidatedWhileWalking(bool& done, int& result)
{
    int next = kRouteInitial;
    EndWalk(kRouteInvalidatedWhileWalking, kRouteInitial, done, result, next);
    return next;
}

int cXPerson::Routing_ObjectDeletedWhileWalking(bool& done, int& result)
{
    int next = kRouteObjectDeleted;
    EndWalk(kRouteObjectDeletedWhileWalking, kRouteObjectDeleted, done, result, next);
    return next;
}

// Leaves done alone, so Routing_Failed finishes the leg in the same tick.
int cXPerson::Routing_ObjectDeleted(bool&, int&)
{
    ClearPortalMode();
    return kRouteFailed;
}

// Entered both before the first door and after each door's tree has run. Crossing several rooms
// repeats it: through one door, back here, through the next, until the person is in the
// destination room.
int cXPerson::Routing_WaitingForPortal(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
    {
        result = kPrimError;
        return kRouteFailed;
    }
    if (ShouldInterrupt())
    {
        route->SetRouteResult(kRouteResultInterrupted);
        return kRouteFailed;
    }
    if (route->GetDestinationRoom() == static_cast<unsigned char>(GetData(kFieldRoom) & 0xFF))
    {
        // The mask was set to 0 when the door's tree was pushed; the walk needs the leg's own
        // again.
        SetPersonData(kWalkFootprintEntry, route->GetFootprintMask());
        return kRouteInitial;
    }
    // A door chosen earlier whose tree ended with false is reported first, before TryRoomRouting
    // looks for the best door again.
    if (route->GetPortal() && !GetLastTransition())
        cXPortal::FailedPortalTree(ObjectModule::Get(), this, route->GetPortal());
    if (TryRoomRouting(route))
    {
        SetPersonData(kWalkFootprintEntry, 0);
        result = kPrimContinue;
        done = true;
        return kRouteWaitingForPortal;
    }
    // Only when no door can be used is the leg given up, with feedback from its target.
    route->SetRouteResult(kRouteResultNoDoor);
    return kRouteNeedFailureFeedback;
}

int cXPerson::Routing_WaitingForSit(bool&, int&)
{
    if (GetLastTransition())
        return kRouteSucceeded;
    if (const std::shared_ptr<XRoute> route = GetCurrentRoute())
    {
        // The sit tree may have left a reason of its own in the person's data; that one is kept,
        // and the general one is used only for 0.
        const short given = GetPersonData(kRouteResultEntry);
        route->SetRouteResult(given != 0 ? given : kRouteResultSeatUnusable);
    }
    return kRouteNeedFailureFeedback;
}

int cXPerson::Routing_WaitingForStand(bool&, int&)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (route)
        SetPersonData(kWalkFootprintEntry, route->GetFootprintMask());
    // A successful tree is not enough: the person must also be idling before a walk can begin. The
    // leg then starts over from its first state, now standing.
    if (GetLastTransition() && IsIdling())
        return kRouteInitial;
    if (route)
        route->SetRouteResult(kRouteResultStandFailed);
    return kRouteNeedFailureFeedback;
}

// Decides what a person without a way does, going by the leg's trap count: compare the distance
// made, ask others to move, search once more, give up. It takes a turn like a search, so blocked
// persons do not use up more than their share.
int cXPerson::Routing_Trapped(bool& done, int& result)
{
    if (!CanRouteThisFrame())
    {
        result = kPrimWait;
        done = true;
        return kRouteTrapped;
    }
    ++s_nNumRoutedThisFrame;
    PopFromRoutingQueue(this);
    result = kPrimWait;
    ClearPortalMode();
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
        return kRouteFailed;
    switch (route->GetTrapCount())
    {
    case 0:
    {
        const int moved = GetLocation().SquareDist(route->GetLastLocation());
        route->SetLastLocation(GetLocation());
        // Both numbers are squares in sixteenths of a tile: 9 along one axis gives 81 and counts
        // as progress, 8 gives just 64 and does not. After progress the count starts again from 0.
        if (moved > kMovedSquared)
        {
            route->SetTrapCount(0);
            return kRouteInitial;
        }
        // The loop calls this handler again at once, but the tick's start is spent, so the person
        // is queued and count 1 is dealt with on a later turn.
        route->SetTrapCount(1);
        return kRouteTrapped;
    }
    case 1:
        // Raised before asking, so that coming back here after the wait leads to the next step and
        // not to a second request.
        route->SetTrapCount(2);
        if (!route->GetMovingPerson() && AskOthersToMove(route))
            return kRouteWaitingForPersonToMove;
        return kRouteNeedFailureFeedback;
    // One more search, in case the way has become free in the meantime.
    case 2:
        route->SetTrapCount(3);
        return kRouteInitial;
    case 3:
        return kRouteNeedFailureFeedback;
    default:
        return kRouteFailed;
    }
}

// Runs again after each animation tree it pushes, so the wait is made of one asking animation and
// then waiting animations until the other person answers or the time is up.
int cXPerson::Routing_WaitingForPersonToMove(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
        return kRouteFailed;
    if (ShouldInterrupt())
    {
        route->SetRouteResult(kRouteResultInterrupted);
        return kRouteFailed;
    }
    ClearPortalMode();
    // The person asked has finished, as CleanUpAfterFinishingRoute cleared it here. Success resets
    // the trap count, so that a new obstacle gets the full treatment; after a failure the count
    // stays and the next search is closer to giving up.
    if (!route->GetMovingPerson())
    {
        route->SetWaitStartTicks(0);
        if (route->GetMoveSuccess())
            route->SetTrapCount(0);
        return kRouteInitial;
    }
    const cSimulator* simulator = GetSimulator();
    const int now = simulator ? simulator->GetTicks() : 0;
    Behavior* behavior = GetBehavior();
    const char* name = nullptr;
    // A start of 0 means that nobody was asked yet. Once the time has run out no name is chosen,
    // so no tree is pushed and the wait ends below.
    if (route->GetWaitStartTicks() == 0)
        name = "sg_route ask to move animation";
    else if (now - route->GetWaitStartTicks() < kMoveWaitTicks)
        name = "sg_route waiting animation";
    const short tree = name && behavior ? behavior->GetTreeIDByName(name) : 0;
    if (tree != 0 && GosubObjectTree(this, nullptr, tree, false, false))
    {
        // The tree was pushed as the person's own, so its stack object is set to the person in the
        // way for the animation to refer to.
        if (StackElem* pushed = GetCurElem())
            pushed->stackObject = route->GetMovingPerson()->GetID();
        if (route->GetWaitStartTicks() == 0)
            // A wait that starts at tick 0 still counts as started.
            route->SetWaitStartTicks(now != 0 ? now : 1);
        result = kPrimContinue;
        done = true;
        return kRouteWaitingForPersonToMove;
    }
    // Out of time or without a tree: the clock is cleared for a later request, and the trap count
    // decides how to go on.
    route->SetWaitStartTicks(0);
    return kRouteTrapped;
}

// Lets the target play its reaction to the failure. The result goes into the person's data before
// the tree is pushed, so the tree can already read it there.
int cXPerson::Routing_NeedFailureFeedback(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
        return kRouteFailed;
    if (route->GetRouteResult() == 0)
        route->SetRouteResult(kRouteResultFailed);
    SetPersonData(kRouteResultEntry, static_cast<short>(route->GetRouteResult()));
    cXObject* target = route->GetTargetObject();
    // Without leave for failure trees, or without a target, there is nothing to play; then the
    // walk is wound down instead, staying in this state until the animator is done.
    if (route->GetSlot().GetAllowFailureTrees() && target)
    {
        Behavior* behavior = target->GetBehavior();
        // The first name is preferred; the second is looked up only where the target's behavior
        // lacks it.
        short tree = behavior ? behavior->GetTreeIDByName("ct_route failure feedback") : 0;
        if (tree == 0 && behavior)
            tree = behavior->GetTreeIDByName("gl_route failure feedback");
        // The tree learns the reason and the ID of the object in the way.
        short params[4] = {static_cast<short>(route->GetRouteResult()), route->GetBlockingObjectID(), 0, 0};
        if (tree != 0 && GosubObjectTree(target, params, tree, false, false))
        {
            SetPersonData(kWalkFootprintEntry, 0);
            result = kPrimContinue;
            done = true;
            return kRouteWaitingForFailureFeedback;
        }
    }
    else if (mpAnimator && !mpAnimator->EndFollow())
    {
        result = kPrimWait;
        done = true;
        return kRouteNeedFailureFeedback;
    }
    ClearPortalMode();
    return kRouteFailed;
}

int cXPerson::Routing_WaitingForFailureFeedback(bool&, int&)
{
    // Written again because the feedback tree ran in between and may have changed the entry.
    if (const std::shared_ptr<XRoute> route = GetCurrentRoute())
        SetPersonData(kRouteResultEntry, static_cast<short>(route->GetRouteResult()));
    ClearPortalMode();
    return kRouteFailed;
}

// Where a failing journey ends. It always sets done, so other handlers can return kRouteFailed
// without ending the tick themselves.
int cXPerson::Routing_Failed(bool& done, int& result)
{
    if (const std::shared_ptr<XRoute> route = GetCurrentRoute())
    {
        if (route->GetRouteResult() == 0)
            route->SetRouteResult(kRouteResultFailed);
        CleanUpAfterFinishingRoute(kRouteFailed);
        // Looks at what is left after the failed leg was taken off. If lot routes and others are
        // mixed there, the whole stack is dropped; otherwise the remaining legs stay.
        if (!IsRouteOnSameLot())
            ClearRouteStack();
    }
    result = kPrimFalse;
    done = true;
    return kRouteFailed;
}

int cXPerson::Routing_Succeeded(bool& done, int& result)
{
    const std::shared_ptr<XRoute> route = GetCurrentRoute();
    if (!route)
    {
        result = kPrimError;
        return kRouteFailed;
    }
    const FTilePt location = GetLocation();
    const int level = GetLevel();
    bool placeable = false;
    // The mask of the walk is tried out as the person's footprint, since CanPlace must judge the
    // spot with it; if the person does not fit, the trial is undone.
    if (const short mask = GetPersonData(kWalkFootprintEntry); mask != 0)
    {
        SetPersonData(kFootprintChangedEntry, mask);
        placeable = CanPlace(location, level, nullptr, 0);
        if (!placeable)
            SetPersonData(kFootprintChangedEntry, 0);
    }
    else
        placeable = CanPlace(location, level, nullptr, 0);
    if (placeable)
    {
        Place(location, level, nullptr, 0);
        // The last two points give the facing, the very last being the one InitRoute added for
        // this purpose.
        const std::size_t n = mDestList.size();
        if (n >= 2 && GetData(kFieldFacingKept) == 0)
            SetData(kFieldDirection, static_cast<short>(mDestList[n - 2].GetApproximateDirection(mDestList[n - 1])));
        SetPersonData(kArrivalEntry, 0);
        route->SetRouteResult(0);
        result = kPrimTrue;
        done = true;
    }
    else if (GetPersonData(kIdleStateEntry) == 0)
        route->SetRouteResult(kRouteResultFailed);
    else
    {
        // A person in an idle state other than 0 counts as arrived even where it cannot be placed.
        route->SetRouteResult(0);
        result = kPrimTrue;
        done = true;
    }
    cXObject* target = route->GetTargetObject();
    // Lot and other legs mixed on the stack form one journey: the finished leg is dropped and the
    // next begins in the same tick, which is why done is taken back. A leg that led to a door ends
    // with true instead, so the tree that asked for it can go on.
    if (mRouteStack.size() > 1 && !IsRouteOnSameLot() && !(target && target->IsPortal()))
    {
        mRouteStack.pop_back();
        done = false;
        result = kPrimWait;
        return kRouteInitial;
    }
    CleanUpAfterFinishingRoute(kRouteSucceeded);
    return kRouteSucceeded;
}

// ------------------------------------------------------------ doors

bool cXPerson::TryRoomRouting(const std::shared_ptr<XRoute>& route)
{
    // Chooses a door towards the leg's room and pushes its tree. False means that no door could be
    // used now, and Routing_WaitingForPortal then ends the leg.
    if (!route)
        return false;
    ObjectModule* registry = ObjectModule::Get();
    // The door search is set up only while the leg has no door yet; after the first one the search
    // goes on with what was set up then.
    if (!route->GetPortal() && cXPortal::InitPortalRoute(registry, this) == 0)
        return false;
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return false;
    cXObject* target = route->GetTargetObject();
    // The lot is the one the target stands on; without a target it is the person's own.
    const EVec3 at = target ? target->GetLocationVec() : GetLocationVec();
    LogicalLot* lot = layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
    if (!lot)
        return false;
    cXPortal* portal = target ? lot->FindBestPortal(this, target)
                              : lot->FindBestPortal(this, route->GetDestLocation(), route->GetDestinationRoom());
    if (!portal)
        return false;
    const short tree = portal->GetTreeID(cXPortal::kPortalEntry);
    if (tree == 0)
        return false;
    // A door may have a check tree. It is run to its end before the door is used, and a refusal is
    // reported like a failed passage.
    if (const short check = portal->GetSelector() ? portal->GetSelector()->GetCheckTreeID(cXPortal::kPortalEntry) : 0;
        check != 0)
    {
        short params[4] = {portal->GetID(), 0, 0, 0};
        if (!RunCheckTree(portal->GetBehavior(), portal->GetID(), check, params))
        {
            cXPortal::FailedPortalTree(registry, this, portal);
            return false;
        }
    }
    if (!GosubObjectTree(portal, nullptr, tree, false, false))
        return false;
    cXPortal::BeginningPortalTree(registry, this, portal);
    // Remembered only once the tree is pushed. Routing_WaitingForPortal needs it to report a
    // failed passage, and Routing_Initial to notice a leg that leads to a door already in use.
    route->SetPortal(portal);
    return true;
}

// ------------------------------------------------------- staircases

cXObject* cXPerson::GetStaircaseObjectOnLevel(int level)
{
    const LotsLayout* layout = GetTownLayout();
    ObjectModule* registry = ObjectModule::Get();
    if (!layout || !registry)
        return nullptr;
    const EVec3 at = GetLocationVec();
    const LogicalLot* lot = layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
    if (!lot)
        return nullptr;
    // Takes the first match in the registry's order, so of several on one level of the lot the
    // same one is found as long as that order stays.
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
    {
        if (!object->IsInWorld() || object->GetLevel() != level)
            continue;
        const EVec3 where = object->GetLocationVec();
        if (layout->GetLogicalLotPtrFromPosition(EVec2(where.x, where.y)) != lot)
            continue;
        const short kind = object->GetDefField(ObjDefinition::kBuildModeTypeOffset);
        if (kind == 13 || kind == 14)
            return object;
    }
    return nullptr;
}

int cXPerson::GetStaircaseList(int from, int to, std::vector<cXObject*>& list)
{
    // A staircase is looked for on the lower of the two levels it joins. From 1 to 3 the levels
    // are 1 and 2, from 3 to 1 they are 2 and 1, each time in the order they are climbed.
    if (from < to)
    {
        for (int level = from; level < to; ++level)
            if (cXObject* stairs = GetStaircaseObjectOnLevel(level))
                list.push_back(stairs);
    }
    else
    {
        for (int level = from - 1; level >= to; --level)
            if (cXObject* stairs = GetStaircaseObjectOnLevel(level))
                list.push_back(stairs);
    }
    // A level without a staircase is passed over, so the caller notices a gap by a count that is
    // too small.
    return static_cast<int>(list.size());
}

cXObject* cXPerson::QueueStaircaseInteractions(int from, int to)
{
    std::vector<cXObject*> list;
    // One staircase is needed for each level of difference; with one missing nothing is queued, as
    // the person would be stranded halfway. Equal levels give an empty list and null.
    if (GetStaircaseList(from, to, list) != std::abs(from - to) || list.empty())
        return nullptr;
    cXObject* last = nullptr;
    // Each climb goes to the front of the action queue, so the list is taken from its end. From 1
    // to 3 the staircase of level 2 goes in first and that of level 1 in front of it. The one
    // returned is thus the first to be climbed.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        Interaction climb(this, *it, 0, 50);
        mActionQueue.Insert(climb, 0);
        last = *it;
    }
    return last;
}

// ------------------------------------------------------ town memory

void cXPerson::AddKnownWaypoint(const WayPoint* waypoint, unsigned int minutes)
{
    // Keeps the moment of forgetting, not the length: 5 minutes are stored as 300 seconds from
    // now.
    mKnownWaypoints.push_back(RoutingMemory{waypoint, GetPersonTownServices().NowSeconds() + minutes * 60u});
}

void cXPerson::UpdateWaypointExclusionList()
{
    // The exclusion list is shared and not kept per person, so it is emptied and filled again with
    // the memories of this person alone.
    WayPoint::ClearWaypointExclusionList();
    const unsigned int now = GetPersonTownServices().NowSeconds();
    // A memory still holds in the very second of its end and goes only after it.
    std::erase_if(mKnownWaypoints, [now](const RoutingMemory& memory) { return now > memory.forgetAt; });
    for (const RoutingMemory& memory : mKnownWaypoints)
        WayPoint::AddToWaypointExclusionList(memory.waypoint);
}

bool cXPerson::IsLocationRoutable(const FTilePt& loc, int level)
{
    // Only level 1 is tested against the ground.
    if (level != 1)
        return true;
    float distance = 0.0f;
    unsigned int surface = 0;
    // In the frame of GetLocationVec, as the elevation ray is.
    const EVec3 from{static_cast<float>(loc.x) / 16.0f, static_cast<float>(loc.y) / 16.0f, 0.0f};
    // No ground found within the distance of 100 means that the place cannot be routed to.
    if (!GetWorldGrid().FindOuterLotIntersectionDown(from, 100.0f, distance, surface, false))
        return false;
    // Ground whose surface value has bit 0x10 set is refused.
    return (surface & 0x10) == 0;
}

// Only marks the legs. GotoRoutingSlot acts on the mark when a leg is the current one, so legs
// deeper in the stack find it when their turn comes.
void cXPerson::InvalidateRoutes()
{
    for (const std::shared_ptr<XRoute>& route : mRouteStack)
        if (route)
            route->SetValid(false);
}
