// Three person-only primitives: timed commodity changes, turning to look
// at the camera or an object, and following a moving object while it moves.
#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"

#include <cmath>

namespace
{

constexpr int kMaxMotiveIncs = 16;
constexpr int kOldCommodityCount = 16;
constexpr int kFieldFacingKept = 9;
// The distance the camera look walks its zero-length path towards.
constexpr float kLookDistance = 100.0f;
constexpr float kPi = 3.14159265358979f;

} // namespace

// The flags in byte 3 are tested in order: 0x2 or 0x4 hands the whole call to the base class, 0x80
// changes the person acted on, and 0x1 empties that person's list of increments instead of adding
// to it.
int cXPerson::TrySetCommodityDelta(StackElem* frame, XPrimParam* operands)
{
    const unsigned char flags = operands->bytes[3];
    if ((flags & 0x6) != 0)
        return cXObject::TrySetCommodityDelta(frame, operands);
    cXPerson* receiver = this;
    if ((flags & 0x80) != 0)
    {
        receiver = PersonCast(GetStackObject());
        if (!receiver)
            return RaiseTreeError(28);
    }
    if ((flags & 0x1) != 0)
    {
        receiver->mMotiveIncs.clear();
        return kPrimTrue;
    }
    // When the big-endian kind is no valid commodity, byte 2 is taken as an old index from 0 to
    // 15. An old index that maps to kind 0 ends the call with true and no change.
    auto kind = static_cast<Simulation::CommodityKind>(ReadU32BE(operands->bytes + 8));
    if (!Simulation::IsValidCommodity(kind))
    {
        const int old = operands->bytes[2];
        if (old >= kOldCommodityCount)
            return RaiseTreeError(26);
        kind = Simulation::GetCommodityKindFromOldIndex(old);
        if (kind == 0)
            return kPrimTrue;
    }
    short rate = 0;
    short limit = 0;
    if (InterpValue(operands->bytes[0], operands->GetShort(2), nullptr, nullptr, &rate, nullptr) == -1)
        return kPrimError;
    if (InterpValue(operands->bytes[1], operands->GetShort(3), nullptr, nullptr, &limit, nullptr) == -1)
        return kPrimError;
    // A full list drops the request but still answers true, so the calling tree can't tell the
    // difference.
    if (static_cast<int>(receiver->mMotiveIncs.size()) >= kMaxMotiveIncs)
        return kPrimTrue;
    MotiveInc increment;
    increment.commodity = static_cast<int>(kind);
    // A rate of 1800 becomes 1800 / 60 / 30 = 1.0 and a rate of 60 about 0.033. The cast comes
    // first because whole-number division would turn small rates into 0.
    increment.delta = static_cast<float>(rate) / 60.0f / 30.0f;
    increment.limit = static_cast<float>(limit);
    receiver->mMotiveIncs.push_back(increment);
    return kPrimTrue;
}

// Turns the person on the spot by following a path that goes nowhere. Mode 1 looks at the camera,
// 2 at the stack object, 3 directly away from it, and 0 does nothing. The first call builds the
// path; later calls only step along it.
int cXPerson::TryLookTowards(StackElem* frame, XPrimParam* operands)
{
    const short mode = operands->GetShort(0);
    if (mode == 0)
        return kPrimTrue;
    if (mode < 0 || mode > 3)
        return RaiseTreeError(39);
    if (!mpAnimator)
        return kPrimFalse;
    if (frame->primitiveState == 0)
    {
        // Idling is required only to start; once the turn has begun it is not tested again.
        if (!IsIdling())
            return kPrimFalse;
        cXObject* object = GetStackObject();
        if ((mode == 2 || mode == 3) && !object)
            return RaiseTreeError(21);
        const FTilePt a = GetLocation();
        // For mode 3 the object is mirrored through the person: a person at (160, 160) and an
        // object at (176, 160) give the point (144, 160).
        FTilePt b = a;
        if (mode == 1)
        {
            // With the camera at 45 degrees theta is 90, so b lies 100 units towards -x; at 0
            // degrees the offset is (-70, -70) after truncation.
            const float theta = (GetPersonTownServices().GetCameraRotationDegrees() + 45.0f) * kPi / 180.0f;
            b.x += static_cast<int>(-kLookDistance * std::sin(theta));
            b.y += static_cast<int>(-kLookDistance * std::cos(theta));
        }
        else if (mode == 2)
            b = object->GetLocation();
        else
            b = FTilePt{2 * a.x - object->GetLocation().x, 2 * a.y - object->GetLocation().y};
        // The last point only gives the final facing, so the person's own place comes twice: the
        // walk ends where it began and then turns from a towards b.
        mDestList.assign({a, a, b});
        SetData(kFieldFacingKept, 0);
        mpAnimator->BeginFollow(0.0f);
        frame->primitiveState = 1;
    }
    // The step's answer doubles as the primitive's: 2 keeps the tree running and 1 finishes it.
    const int step = mpAnimator->FollowOneStep();
    if (step == SAnimator::kStepMoved)
        return step;
    // The state stays at 1 while the walk winds down, so the next call steps and asks again.
    if (!mpAnimator->EndFollow())
        return kPrimWait;
    return step;
}

// Decides whether the target has moved enough since mFollowTarget was recorded to make a new path
// worthwhile. A change of room counts at any distance.
bool cXPerson::FollowIsPathUpdated(cXObject* target)
{
    if (GetWorldGrid().ResolveRoomID(mFollowTarget, 1) != target->GetData(kFieldRoom))
        return true;
    const int toPerson = target->GetLocation().SquareDist(GetLocation());
    const int moved = mFollowTarget.SquareDist(target->GetLocation());
    // The further away the target, the more it must have moved: the band of
    // the distance alone names the move that counts. (Any row at all would
    // let a move of a sixteenth count at every distance above a tile.)
    static constexpr int kRows[][2] = {{16384, 2304}, {9216, 1024}, {4096, 256}, {1024, 128}, {256, 0}};
    // Both columns are squared sixteenths of a tile. A target 5 tiles away gives 80 * 80 = 6400,
    // which picks the 4096 row, so it must have moved more than one tile (256). At one tile or
    // nearer no move counts.
    for (const auto& row : kRows)
        if (toPerson > row[0])
            return moved > row[1];
    return false;
}

// Runs once per tree call until the check tree answers false, which sets stop; reaching the target
// only leads to more waiting. Routing progress is kept in the frame's primitiveState, the rest in
// mFollowState.
int cXPerson::TryFollowTavs(StackElem* frame, XPrimParam* operands)
{
    if (mpAnimator)
        mpAnimator->SetWalkRunStyle(2);
    if (frame->primitiveState == 0)
    {
        mFollowState = FollowState{};
        SetTemp(0, 0);
    }
    ++mFollowState.runCount;
    // One period is 25 calls, and the check tree runs on calls 8 to 15, 24 and 25 of it.
    if ((mFollowState.runCount & 8) != 0)
    {
        // The rest of the walk, in whole tiles.
        float remaining = 0.0f;
        if (GetCurrentRoute() && mpAnimator)
        {
            FTilePt from = GetLocation();
            // The loop leaves out the last point, which gives a facing and is not walked to.
            for (int i = std::max(mpAnimator->GetCurDestNode(), 0); i + 1 < static_cast<int>(mDestList.size()); ++i)
            {
                const FTilePt& to = mDestList[static_cast<std::size_t>(i)];
                remaining += std::sqrt(static_cast<float>(from.SquareDist(to))) / 16.0f;
                from = to;
            }
        }
        short params[4] = {static_cast<short>(remaining), mFollowState.periodCount, 0, 0};
        // Temp 0 holds the waiting count used below, so it is put back after the check tree has
        // had the chance to change it.
        const short temp = GetTemp(0);
        if (!RunCheckTree(frame->behavior, frame->stackObject, operands->GetShort(3), params))
            mFollowState.stop = 1;
        SetTemp(0, temp);
    }
    if (mFollowState.runCount > 24)
    {
        ++mFollowState.periodCount;
        mFollowState.runCount = 0;
    }
    cXObject* target = GetStackObject();
    if (!target)
        return RaiseTreeError(53);
    int& state = frame->primitiveState;
    if (state == kRouteStart || state == kRouteRestart)
    {
        if (mFollowState.stop)
            return kPrimTrue;
        const short waited = static_cast<short>(GetTemp(0) + 1);
        SetTemp(0, waited);
        const int distance = target->GetLocation().SquareDist(GetLocation());
        // Within one tile the person waits 15 calls and sets off on the 16th; within two tiles it
        // sets off on the 8th. From two tiles on it starts at once.
        if ((distance < 1024 && waited < 8) || (distance < 256 && waited < 16))
        {
            state = kRouteRestart;
            return kPrimWait;
        }
        SetTemp(0, 0);
        mFollowTarget = target->GetLocation();
        const RoutingSlot* slot = nullptr;
        if (FollowGetRoutingSlot(frame, operands, target, &slot) == kPrimError)
            return kPrimError;
        const int answer = GotoRoutingSlot(target, slot, (operands->bytes[4] & 0x1) == 0, state);
        return answer == kPrimTrue ? kPrimWait : answer;
    }
    const int node = mpAnimator ? std::max(mpAnimator->GetCurDestNode(), 0) : 0;
    const bool middle = mpAnimator && mpAnimator->GetFollowMode() == SAnimator::kFollowMiddle;
    if (!mFollowState.stop)
    {
        const std::shared_ptr<XRoute> route = GetCurrentRoute();
        // A machine still computing its legs has no route yet; restarting
        // it then would never let it get further.
        const bool computing = state == kRouteComputingRoute || state == kRouteRouteComputed;
        if (!route && !computing)
        {
            mFollowTarget = target->GetLocation();
            state = kRouteRestart;
            return kPrimWait;
        }
        if (route && middle && FollowIsPathUpdated(target))
        {
            // Points before the current one are kept in every rewrite of the path, so that the
            // animator's index still names the right place.
            const std::size_t keep = std::min(static_cast<std::size_t>(node), mDestList.size());
            if (target->GetLocation().SquareDist(GetLocation()) < 384)
            {
                // Already close: the walk ends at the person's own place, and the target's place
                // only gives the facing.
                mDestList.resize(keep);
                mDestList.push_back(GetLocation());
                mDestList.push_back(target->GetLocation());
            }
            else
            {
                route->BuildGoalList();
                const FTilePt here = GetLocation();
                FTilePt start = here;
                // The new path starts at the point being walked to if that is within a tile,
                // otherwise one tile along the way there. From (0, 0) towards (48, 64) the length
                // is 80, so the start is (9, 12).
                if (keep < mDestList.size())
                {
                    const FTilePt p = mDestList[keep];
                    if (p.SquareDist(here) <= 256)
                        start = p;
                    else
                    {
                        const float dx = static_cast<float>(p.x - here.x);
                        const float dy = static_cast<float>(p.y - here.y);
                        const float length = std::sqrt(dx * dx + dy * dy);
                        start = FTilePt{here.x + static_cast<int>(dx / length * 16.0f),
                                        here.y + static_cast<int>(dy / length * 16.0f)};
                    }
                }
                route->SetStartPt(start);
                mFollowPath.clear();
                // If no path is found the old one stays in use, and mFollowTarget is unchanged, so
                // a later call can try again.
                if (route->FindPath(mFollowPath, kPathBudget, false))
                {
                    mFollowPath.push_back(target->GetLocation());
                    mDestList.resize(keep);
                    mDestList.insert(mDestList.end(), mFollowPath.begin(), mFollowPath.end());
                    mFollowPath.clear();
                    mFollowTarget = target->GetLocation();
                }
            }
        }
    }
    else if (middle)
    {
        if (static_cast<std::size_t>(node) < mDestList.size())
        {
            // Stopping in mid-walk cuts the path at the person's own place and keeps the next
            // point as the facing, so it ends looking the way it was going.
            const FTilePt next = mDestList[static_cast<std::size_t>(node)];
            mDestList.resize(static_cast<std::size_t>(node));
            mDestList.push_back(GetLocation());
            mDestList.push_back(next);
        }
    }
    else if (!GetCurrentRoute())
        return kPrimTrue;
    const int answer = GotoRoutingSlot(target, nullptr, state);
    // Only after a stop may a finished route end the primitive; before that, true is turned into a
    // wait so that the following goes on.
    if (mFollowState.stop)
        return answer;
    return answer == kPrimTrue ? kPrimWait : answer;
}
