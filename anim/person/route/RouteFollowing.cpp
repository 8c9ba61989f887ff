// Following a route: the person's routing hands the walk over with
// BeginFollow, polls it once a tick with FollowOneStep and ends it with
// EndFollow; in between the frame walks the route at the animations' pace
// (moveAnimation) and keeps the simulation object on the route.
#include "anim/person/core/TavAnimators.h"
#include "anim/person/route/SmoothRoute.h"

#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/rooms/RoomManager.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDefaultBlendTime = 0.2f;
// What the mode setters clear, and what a new route clears.
constexpr unsigned int kModeFlags = 0x5E;
// One bit wider than kModeFlags: 0x7E is 0x5E plus 0x20. The setters for the middle, the end and
// the done mode leave 0x20 alone, and endFollowDone clears it through kFollowDoneFlags.
constexpr unsigned int kFirstModeFlags = 0x7E;
constexpr unsigned int kFollowDoneFlags = 0x60;
// A route's finished placement may miss its point by a person's width.
constexpr int kPlaceSlackSq = 36;
constexpr float kCurveIdle = 0.0001f;
constexpr eTrackFlags kIdleOrSkillIdle = 0x21;

// Does no range check; the callers bound the index first.
FTilePt PointAt(const std::vector<FTilePt>& list, int index)
{
    return list[static_cast<std::size_t>(index)];
}

} // namespace

int SAnimator2::getPersonX() const
{
    return mPerson ? mPerson->GetLocation().x : 0;
}

int SAnimator2::getPersonY() const
{
    return mPerson ? mPerson->GetLocation().y : 0;
}

// The steps build on one another. The style has to be settled before the smoothing tests, which
// read mWalkRunStyle, and mShortRoute before SmoothRouteList, which starts from it. The last entry
// of mDestList is not a place to walk to: the walk ends on the entry before it, and the last one
// gives the direction of the final turn.
void SAnimator2::BeginFollow(float distance)
{
    if (PersonDisplay* display = GetDisplayTav())
        display->DrawTav(true);
    const int mode = determineFirstFollowMode(mDestList);
    mFacing = getPersonDirection();
    setFirstFollowMode(mode);
    determineWalkRunStyle(distance);
    SetPos(static_cast<float>(getPersonX()), static_cast<float>(getPersonY()));
    mRouteNodeIndex = 0;
    mShortRoute = 0;
    // Two equal points at the front make a first segment of no length. With mShortRoute at 1,
    // followMiddleUpdate passes node 1 without moving and the smoother starts at index 1.
    if (mDestList && mDestList->size() >= 2 && (*mDestList)[0].x == (*mDestList)[1].x &&
        (*mDestList)[0].y == (*mDestList)[1].y)
        mShortRoute = 1;
    // DisableSmoothRoute leaves a flag in mFlags, so smoothing stays off even if the style changes
    // again while that flag is set.
    if ((mWalkRunStyle == kStyleRun2 || mLocomotionState == kLocomotionSwim) && !(mFlags & kSmoothRouteDisabled))
        DisableSmoothRoute();
    mRouteSmoothed = IsSmoothRouteEnabled() && mSmoothRoute && mDestList;
    ++mRoutesBegun;
    if (mRouteSmoothed)
    {
        // The list is edited in place and may lose points, so no index or size taken before this
        // call may be used after it.
        mSmoothRoute->SmoothRouteList(mDestList);
        ++mRoutesSmoothed;
    }
}

// Asked anew at many steps of the walk, because the style and the locomotion state can change
// under way. mRouteSmoothed tells whether this list was smoothed; this tells whether to walk
// smoothly now.
bool SAnimator2::IsSmoothRouteEnabled() const
{
    if (mFlags & kSmoothRouteDisabled)
        return false;
    return mWalkRunStyle != kStyleRun2 && mLocomotionState != kLocomotionSwim;
}

void SAnimator2::DisableSmoothRoute()
{
    mFlags |= kSmoothRouteDisabled;
    mFlags &= ~kWalkRunRestart;
    mRouteSmoothed = false;
    mController->SetTrackIntensity(kCurveTrack, 0.0001f);
    // A blend between walk and run that is still going on is cut short: the speed jumps to the
    // style's own velocity, and the track is then let go instead of being faded further.
    if (mMonitoredTrack && (mMonitoredTrack->m_flags & kWalkRunTrack))
    {
        if (mWalkRunStyle == kStyleRun || mWalkRunStyle == kStyleRun2)
        {
            mUseSpeed = GetMovementVelocityFromStyle(kStyleRun);
            mController->SetTrackIntensity(mMonitoredTrack, 0.0f, false);
        }
        else if (mWalkRunStyle == kStyleWalk || mWalkRunStyle == kStyleCustomWalk)
        {
            mUseSpeed = GetMovementVelocityFromStyle(kStyleWalk);
            mController->SetTrackIntensity(mMonitoredTrack, 1.0f, false);
        }
    }
    mMonitoredTrack = nullptr;
    // Object data 17 holds the style asked for. Clearing kWalkRunAnimStarted makes the next
    // handleWalkRunAnimation call initWalkRun, which picks the animation for the new style.
    if (mPerson && mPerson->GetData(17) != mWalkRunStyle)
    {
        mWalkRunStyle = mPerson->GetData(17);
        mFlags &= ~kWalkRunAnimStarted;
    }
}

// Every route starts with a turn on the spot, whatever the list holds. The call also brings
// mPortalState up to date, which moveAnimation reads to skip that turn behind a door.
int SAnimator2::determineFirstFollowMode(const std::vector<FTilePt>*)
{
    UpdatePortalMode();
    return kFollowStandToTurn;
}

// The status becomes 1, walking, in either case; a mode of 6 or above otherwise stays as it is,
// with its flags and its tracks.
void SAnimator2::setFirstFollowMode(int mode)
{
    mFollowStatus = 1;
    if (mFollowMode >= 6)
        return;
    mFollowMode = mode;
    mFlags &= ~kFirstModeFlags;
    mController->BlendAllOutgoingTracks(0.0f, 0.1f, true);
    mMonitoredTrack = nullptr;
}

// The velocity is measured here, before the first step is taken with it. Once the entry for the
// style is known the call returns at once.
void SAnimator2::setFollowMiddle()
{
    mFollowMode = kFollowMiddle;
    mFlags &= ~kModeFlags;
    setMovementVelocityFromAnimation();
}

// Ends the forward motion and notes the facing from which the final turn starts. The mode matters
// to getDesiredDir, which rounds the heading to an eighth of a circle in kFollowMoveToTurn, so a
// desired direction worked out earlier is stale after this call.
void SAnimator2::setFollowEnd()
{
    mTurnStartFacing = mFacing;
    mFollowMode = kFollowMoveToTurn;
    mFlags &= ~kModeFlags;
    mUseSpeed = 0.0f;
    if (mMonitoredTrack)
        DetachMonitoredTrack();
}

void SAnimator2::setFollowDone()
{
    mFollowMode = kFollowDone;
    mRotationDone = true;
    mUseSpeed = 0.0f;
    mFlags &= ~kModeFlags;
    // Set after the mode flags are cleared, so that the clearing cannot take it away.
    mFlags |= kFollowDoneMark;
    if (mMonitoredTrack)
        DetachMonitoredTrack();
}

// Reports on the walk without moving it along; moveAnimation does the moving and leaves its result
// in mFollowStatus. An arrival is confirmed here by placing the person on the route.
int SAnimator2::FollowOneStep()
{
    PersonDisplay* display = GetDisplayTav();
    if (display)
    {
        display->DrawTav(true);
        // An outfit change holds the walk where it is.
        if (display->HasQueuedOperation())
            return kStepMoved;
    }
    // Status 0 is no walk, 1 is walking and 2 is set by endFollowDone on arrival. Status 3, set
    // when a move or a placing was refused, falls to the default and fails.
    switch (mFollowStatus)
    {
    case 0:
        return kStepFailed;
    case 1:
        return kStepMoved;
    case 2:
        break;
    default:
        return kStepFailed;
    }
    if (!mPerson)
        return kStepFailed;
    bool ok = true;
    const FTilePt cur(static_cast<int>(mPos.x), static_cast<int>(mPos.y));
    FTilePt near(static_cast<int>(mPos.x + 0.5f), static_cast<int>(mPos.y + 0.5f));
    FTilePt end = near;
    if (mDestList && mDestList->size() >= 2)
    {
        FindNearestPoint(*mDestList, &near, -1);
        // The second to last entry is where the walk ends; the last one only gives the final
        // direction.
        end = (*mDestList)[mDestList->size() - 2];
    }
    const int level = mPerson->GetLevel();
    if (mPerson->CanPlace(near, level, nullptr, 0))
        mPerson->Place(near, level, nullptr, 0);
    else
    {
        // Measured from the final point: the nearest point of the route is
        // always close to a walk that kept to it, however short it stopped.
        const int width = cXObject::GetPersonWidth();
        // Compared as squares, which saves the root. A person that cannot be placed still counts
        // as arrived when it stands less than a person's width from the end.
        if (cur.SquareDist(end) >= width * width)
            ok = false;
    }
    setPersonDirection(mFacing);
    return ok ? kStepArrived : kStepFailed;
}

// Returns false when the walk was still under way, that is, when it is broken off and not
// finished.
bool SAnimator2::EndFollow()
{
    mFollowEndRequest = 0;
    mPortalChecked = false;
    // A leg that ended at a door keeps saying so while a next leg follows
    // (the person still has a longer route on its stack): that leg walks on
    // through the door without turning in place first.
    if (!(mPortalState == 1 && mPerson && mPerson->GetRouteStackSize() >= 2))
        mPortalState = 0;
    // Starts the default idle when neither of the two idle bits is among the executing flags, so
    // the person has something to play once the walk track fades.
    if ((mController->ExecutingFlags() & kIdleOrSkillIdle) == 0)
        StartDefaultIdle();
    if (!(mFlags & kEndTurnTrack) && mMonitoredTrack)
        DetachMonitoredTrack();
    // Has to be read before mFollowStatus is reset below.
    const bool ended = mFollowStatus != 1;
    if (mFollowMode != kFollowDone)
        setFollowDone();
    mFollowStatus = 0;
    mController->BlendAllOutgoingTracks(0.0f, 0.1f, false);
    UnloadSMOptionalMotionAnims();
    EndAutoRun();
    return ended;
}

void SAnimator2::updateDesiredAndDeltaDir(float& desired, float& delta)
{
    desired = getDesiredDir();
    delta = getDeltaDirFromDesiredDir(desired);
}

// The heading of the segment that leads to the current node, or of the first segment while the
// index is 0. On a smoothed walk it points from the person to the node instead, so that it
// corrects any drift. Without a usable direction the present facing is the answer, which makes the
// delta nothing to turn.
float SAnimator2::getDesiredDir()
{
    if (!mDestList || mDestList->size() < 2)
        return mFacing;
    const std::vector<FTilePt>& list = *mDestList;
    const int n = static_cast<int>(list.size());
    int i = mRouteNodeIndex;
    if (i >= n)
        i = n - 1;
    float vx;
    float vy;
    if (i <= 0)
    {
        vx = static_cast<float>(list[1].x - list[0].x);
        vy = static_cast<float>(list[1].y - list[0].y);
        // moveTowardsDestination reads this flag: with it the person moves straight at the node,
        // without it a smoothed walk moves where the person faces.
        mFlags |= kHeadingAlongSegment;
    }
    else
    {
        const FTilePt to = PointAt(list, i);
        const FTilePt from = PointAt(list, i - 1);
        vx = static_cast<float>(to.x - from.x);
        vy = static_cast<float>(to.y - from.y);
        if (IsSmoothRouteEnabled())
        {
            // On a short segment a small offset of the person would swing the aim widely, so the
            // segment's own direction serves. A step of (4, 3) has length 5 and keeps it; (4, 4)
            // has about 5.7 and aims from the person.
            if (std::sqrt(vx * vx + vy * vy) > 5.0f)
            {
                // Aim at the node from where the person is.
                vx = static_cast<float>(to.x) - mPos.x;
                vy = static_cast<float>(to.y) - mPos.y;
                mFlags &= ~kHeadingAlongSegment;
            }
            else
                mFlags |= kHeadingAlongSegment;
        }
    }
    // Two equal points have no direction, so the person keeps its facing.
    if (std::fabs(vx) < 0.001f && std::fabs(vy) < 0.001f)
        return mFacing;
    // y grows downwards on the map while angles grow counter-clockwise, hence the minus: a step of
    // (0, -16) gives a quarter turn, pi / 2.
    float angle = std::atan2(-vy, vx);
    // The final facing is one of eight. An angle of 0.5 gives (0.5 + 0.393) / 0.785 = 1.14,
    // rounded down to 1, so 0.785, an eighth of a circle.
    if (mFollowMode == kFollowMoveToTurn)
        angle = std::floor((angle + kPi / 8.0f) / (kPi / 4.0f)) * (kPi / 4.0f);
    return angle;
}

// Runs the walk as a chain of modes: turn on the spot, walk, turn at the end, done. A mode that
// finishes hands over to the next within the same frame; the loop stops when a mode needs more
// time or the status leaves 1. The person is placed once, after the loop.
void SAnimator2::moveAnimation()
{
    if (!mDestList)
        return;
    const float step = FrameStep();
    const int n = static_cast<int>(mDestList->size());
    // The list is then start, start, facing point. Index 2 makes getDesiredDir use the segment
    // from the start to the facing point, which is the final turn.
    if (mRouteNodeIndex == 0 && mShortRoute == 1 && mPortalState == 0 && n == 3)
    {
        // The only waypoint is the start: straight to the final turn.
        mRouteNodeIndex = 2;
        setFollowEnd();
    }
    float desired = 0.0f;
    float delta = 0.0f;
    updateDesiredAndDeltaDir(desired, delta);
    // Remembers that this frame's step has been spent on turning in place, so that the walking
    // mode does not turn the person a second time with it.
    bool turnedStanding = false;
    bool finished = true;
    while (finished && mFollowStatus == 1)
    {
        switch (mFollowMode)
        {
        case kFollowStandToTurn:
            UpdatePortalMode();
            // State 2 is a leg that carries on through a door: the person walks on without
            // stopping to turn.
            if (mPortalState == 2)
                finished = true;
            else if (delta == 0.0f)
            {
                mFacing = desired;
                finished = true;
            }
            else
            {
                finished = followStandToTurnUpdate(desired, delta, step);
                turnedStanding = true;
            }
            if (finished)
            {
                updateDesiredAndDeltaDir(desired, delta);
                setFollowMiddle();
            }
            break;
        case kFollowMiddle:
            // Lets the next UpdatePortalMode look again; until then its answer is kept.
            mPortalChecked = false;
            if (mPortalState == 2)
                mPortalState = 0;
            finished = followMiddleUpdate(desired, delta, step);
            if (!turnedStanding)
            {
                if (delta != 0.0f)
                    rotateAnimation(step, desired, delta);
                else
                    mFacing = desired;
                // The rotation has changed mFacing, and the walk may have moved on to another
                // node.
                updateDesiredAndDeltaDir(desired, delta);
            }
            else
                finished = false;
            // After a turn in place finished is false here, so the loop ends and a walk that is
            // already over goes to its end turn in the next frame.
            if (finished)
            {
                setFollowEnd();
                // Worked out after setFollowEnd, because the new mode rounds the heading to an
                // eighth of a circle.
                updateDesiredAndDeltaDir(desired, delta);
            }
            break;
        case kFollowMoveToTurn:
            if (delta == 0.0f)
            {
                mFacing = desired;
                finished = true;
            }
            else
                finished = followMoveToTurnUpdate(desired, delta, step);
            if (finished)
                setFollowDone();
            break;
        case kFollowDone:
            // From here the goal is the direction the simulation object holds, no longer the
            // route's.
            desired = getPersonDirection();
            delta = getDeltaDirFromDesiredDir(desired);
            if (delta == 0.0f)
            {
                mFacing = desired;
                finished = true;
            }
            else
                finished = followDoneUpdate(desired, delta, step);
            // endFollowDone sets the status to 2 and returns 0, and either of the two ends the
            // loop.
            if (finished)
                finished = endFollowDone() != 0;
            break;
        default:
            finished = false;
            break;
        }
    }
    endMoveAnimation();
}

bool SAnimator2::followStandToTurnUpdate(float& desired, float& delta, float step)
{
    if (delta == 0.0f)
        return true;
    if (!(mFlags & kShuffleInit))
        initShuffleRotation(delta);
    return rotateAnimation(step, desired, delta);
}

// Spends the frame's time along the route, over several nodes if it lasts. Nodes up to mShortRoute
// are passed without moving: node 0, and node 1 as well on a short route. True means the index has
// reached the last entry, so the last walkable point has been passed.
bool SAnimator2::followMiddleUpdate(float& desired, float& delta, float step)
{
    const int n = static_cast<int>(mDestList->size());
    float remaining = step;
    while (remaining > 0.0f && mRouteNodeIndex < n - 1)
    {
        if (mRouteNodeIndex > mShortRoute && !advanceAlongNode(remaining))
        {
            // A refused move ends the walk; FollowOneStep reports status 3 as a failure.
            mFollowStatus = 3;
            return false;
        }
        // Within an eighth of pi of the heading there is no bend worth showing, so the curve
        // animation is turned down.
        if (std::fabs(delta) < kPi / 8.0f)
            mController->SetTrackIntensity(kCurveTrack, kCurveIdle);
        // Time left over means the node was reached. With none left the person is still on its
        // way, and the index stays for the next frame.
        if (remaining > 0.0f)
        {
            ++mRouteNodeIndex;
            updateDesiredAndDeltaDir(desired, delta);
            SetMovingTurnRate(n, delta);
        }
    }
    return mRouteNodeIndex >= n - 1;
}

bool SAnimator2::followMoveToTurnUpdate(float& desired, float& delta, float step)
{
    if (!(mFlags & kShuffleInit))
    {
        initShuffleRotation(delta);
        // The end turn starts this very frame.
        if (std::fabs(delta) > 0.1f)
            setAnimationState();
    }
    return rotateAnimation(step, desired, delta);
}

bool SAnimator2::followDoneUpdate(float& desired, float& delta, float step)
{
    // Either way round a visible final turn is animated; a hair's breadth
    // is taken at once.
    if (std::fabs(delta) > 0.01f)
    {
        if (!(mFlags & kShuffleInit))
            initShuffleRotation(delta);
        return rotateAnimation(step, desired, delta);
    }
    mFacing = desired;
    return true;
}

// Starts an idle for the person to stand in, marks the walk as arrived and puts the position
// exactly on the last walkable point. No idle is started while a portal state is set, since
// another leg is to follow.
int SAnimator2::endFollowDone()
{
    if (mPortalState == 0 && !mController->IsTrackValid(kIdleTrack))
    {
        mIdleCount = 0;
        const int index = selectRandomIdle();
        if (mOptionalIdleLoaded)
            LoadOptionalIdleAnim();
        if (!(mFlags & kPendingOptionalValid) && mPerson)
        {
            AnimRef anim;
            GetStdAnimRef(mPerson, index, anim);
            const bool swimming = mLocomotionState == kLocomotionSwim;
            EACTrack* displaced = nullptr;
            EACTrack* track = anim.id != 0 ? mController->SetTrackAnim(kIdleTrack, anim.id, -1,
                                                                       swimming ? 0.0f : kDefaultBlendTime, &displaced)
                                           : nullptr;
            if (swimming)
                mFlags &= ~static_cast<unsigned int>(kEndTurnTrack);
            if (displaced)
            {
                // The track watched so far is let go first; otherwise its pointer would be
                // overwritten and nothing here could fade it any more.
                if (mMonitoredTrack)
                    DetachMonitoredTrack();
                mMonitoredTrack = displaced;
            }
            if (track)
            {
                SetSkillName(anim);
                SetIdleAnimPlaybackParameters(track);
            }
        }
    }
    mFollowStatus = 2;
    mFlags &= ~kFollowDoneFlags;
    if (mDestList && mDestList->size() >= 2)
    {
        const FTilePt end = PointAt(*mDestList, static_cast<int>(mDestList->size()) - 2);
        SetPos(static_cast<float>(end.x), static_cast<float>(end.y));
    }
    else
        SetPos(static_cast<float>(getPersonX()), static_cast<float>(getPersonY()));
    return 0;
}

// Brings the simulation object to where the animation is. The position is rounded and pulled onto
// the route, or is the last walkable point once the index is at the end. A refused placing sets
// status 3.
void SAnimator2::endMoveAnimation()
{
    if (!mPerson || !mDestList || mDestList->empty())
        return;
    const std::vector<FTilePt>& list = *mDestList;
    const int n = static_cast<int>(list.size());
    const bool done = mRouteNodeIndex >= n - 1;
    FTilePt pt;
    if (done && n >= 2)
        pt = PointAt(list, n - 2);
    else
    {
        pt = FTilePt(static_cast<int>(std::lround(mPos.x)), static_cast<int>(std::lround(mPos.y)));
        if (n >= 2)
            FindNearestPoint(list, &pt, -1);
    }
    const LotsLayout* layout = GetTownLayout();
    const bool onLot = layout && layout->GetLogicalLotPtrFromPosition(EVec2(
                                     static_cast<float>(pt.x) / 16.0f, static_cast<float>(pt.y) / 16.0f)) != nullptr;
    const int level = mPerson->GetLevel();
    bool ok = true;
    // Within 6 units of the route's first point (6 * 6 = 36) the person is placed without asking,
    // so it can leave a spot where it could not be placed anew. An unfinished walk off any lot is
    // not asked about either.
    if (pt.SquareDist(list[0]) > kPlaceSlackSq && (done || onLot))
        ok = mPerson->CanPlace(pt, level, nullptr, 0);
    if (ok)
        mPerson->Place(pt, level, nullptr, 0);
    else
        mFollowStatus = 3;
    setPersonDirection(mFacing);
}

// mPortalState goes 1 when a leg ends outside the person's room, 2 when the following leg sets
// off, and then back to 0. The answer is worked out once and kept until mPortalChecked is cleared,
// so asking twice does not advance the state twice.
void SAnimator2::UpdatePortalMode()
{
    if (mPortalChecked)
        return;
    auto advance = [this]() {
        if (mPortalState == 1)
        {
            mPortalState = 2;
            if (!(mFlags & kPlayerControl))
                UpdateNPCAutoRun();
        }
        else if (mPortalState == 2)
            mPortalState = 0;
    };
    const int n = mDestList ? static_cast<int>(mDestList->size()) : 0;
    if (mPerson && mPerson->GetRouteStackSize() >= 2 && n > 2)
    {
        const FTilePt end = PointAt(*mDestList, n - 2);
        const cFixedWorld* world = GetFixedWorld();
        const auto roomId = static_cast<unsigned char>(mPerson->GetData(kFieldRoom) & 0xFF);
        // Without a room the state stays as it is, yet the check still counts as made.
        const Room* room = world ? world->GetRoomFromPosition(end, roomId) : nullptr;
        if (room)
        {
            if (!room->IsTileInRoom(CTilePt(end, mPerson->GetLevel())))
                mPortalState = 1;
            else
                advance();
        }
    }
    else
        advance();
    mPortalChecked = true;
}
