// Walking and running along the route: the style (walk, run, auto-run),
// the walk and run animations and their cross-fades, the speeds measured
// from those animations, the speed along each segment so that the person
// stops on its last point, the player's free walk and run, and the run stop.
#include "anim/data/EAnimDecomp.h"
#include "anim/person/core/TavAnimators.h"
#include "anim/person/look/AwarenessManager.h"
#include "anim/person/route/SmoothRoute.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"

#include <algorithm>
#include <cmath>

namespace
{

struct BlendingTweakTool
{
    static constexpr float kDefaultBlendTime = 0.2f;
    static constexpr float kWalkRunBlendTime = 0.1f;
};
struct DirectControlTweakTool
{
    // At zero the camera's zoom adds nothing to the speed of a free move.
    static constexpr float kCameraZoomVelocityFactor = 0.0f;
};
// In tiles: an animation that travels no farther leaves the stored velocity untouched.
constexpr float kMinWalkAnimDistance = 0.2f;
constexpr float kCurveIdle = 0.0001f;
// The two motives whose optional motion sets bring their own walks.
constexpr int kMotiveWalkA = 0x01000002;
constexpr int kMotiveWalkB = 0x01000000;
// Object data: 9 keeps some pace to the very end; 17 the walk-run style
// the tree (or the auto-run) asks for.
constexpr int kFieldKeepPace = 9;
constexpr int kFieldWalkRunStyle = 17;
// Standard animations of walking.
constexpr int kAnimWalk = 20;
constexpr int kAnimRun = 21;
constexpr int kAnimMotiveWalkA = 18;
constexpr int kAnimMotiveWalkB = 59;
constexpr int kAnimGhostWalk = 74;
constexpr int kAnimGhostRun = 73;
constexpr int kAnimCustomWalk = 96;
constexpr int kAnimStopFromWalk = 3;
constexpr int kAnimRunStopLeft = 49;
constexpr int kAnimRunStopRight = 50;
constexpr int kAnimSwimStop = 83;
constexpr int kAnimWalkCurve = 75;
constexpr int kAnimRunCurve = 76;
constexpr eTrackFlags kMirrorFlag = 0x20000000;
constexpr eTrackFlags kCurveKeepFlag = 0x40000;
constexpr eTrackFlags kCurveOverlayFlag = 0x4000000;
constexpr eTrackFlags kMonitoredKeep = 0x04000000;
// A free move is at most half a tile a frame.
constexpr float kMaxFreeMove = 8.0f;

bool IsRunStyle(int style)
{
    return style == SAnimator2::kStyleRun || style == SAnimator2::kStyleRun2 || style == SAnimator2::kStyleFreeRun;
}

// Held in memory since before this frame's requests: one asked for in this
// frame may or may not be there yet, by the loader thread's speed.
bool IsResident(unsigned int id)
{
    return id != 0 && _animman.IsServed(id) && _animman.GetRef(id) != nullptr;
}

} // namespace

// Chooses the style for a new route. A loaded optional motion set comes first, then the person's
// own field; auto-run is tried for a plain walk only, so it does not override another style. The
// optional sets are reloaded beforehand, because mOptionalMotionAnimsLoaded decides the first
// choice.
int SAnimator2::determineWalkRunStyle(float distance)
{
    UnloadDCOptionalMotionAnims();
    UnloadSMOptionalMotionAnims();
    LoadSMOptionalMotionAnims();
    int style = kStyleWalk;
    if (mOptionalMotionAnimsLoaded != 0)
    {
        if (mOptionalMotionAnimsLoaded == kMotiveWalkA)
            style = kStyleMotiveWalkA;
        else if (mOptionalMotionAnimsLoaded == kMotiveWalkB)
            style = kStyleMotiveWalkB;
    }
    else if (mPerson)
        style = mPerson->GetData(kFieldWalkRunStyle);
    if (style == kStyleWalk && StartAutoRun(distance))
        style = kStyleRun;
    if (style != mWalkRunStyle)
    {
        // The former style is kept on a real change only, so repeating the same style does not
        // lose it.
        mPrevWalkRunStyle = mWalkRunStyle;
        mWalkRunStyle = style;
    }
    return style;
}

// The run is also written into the person's field, because UpdateWalkRunAnimation takes the style
// asked for from there.
bool SAnimator2::StartAutoRun(float distance)
{
    const bool run = mAwareness && mAwareness->AwarenessAutoRunCheck(distance) == 1;
    mAutoRun = run ? 1 : 0;
    if (!run)
        return false;
    if (mPerson)
        mPerson->SetData(kFieldWalkRunStyle, 1);
    return true;
}

// Resets the field only if an auto-run set it, so a run that was asked for in another way stays. A
// second call does nothing.
bool SAnimator2::EndAutoRun()
{
    if (mAutoRun != 1)
        return false;
    if (mPerson)
        mPerson->SetData(kFieldWalkRunStyle, 0);
    mAutoRun = 0;
    return true;
}

// Lets an auto-run go on outdoors, where the room number is 0, and brings it to a walk in a room.
// The result tells UpdateNPCAutoRun whether to set the animation again; the custom walk answers
// true in a room without any change of style.
bool SAnimator2::UpdateNPCAutoRunState()
{
    if (!mAutoRun || mOptionalMotionAnimsLoaded != 0 || !mPerson)
        return false;
    const bool outdoors = mPerson->GetData(kFieldRoom) == 0;
    if (outdoors)
    {
        if (mWalkRunStyle != kStyleRun && mWalkRunStyle != kStyleRun2)
        {
            mWalkRunStyle = kStyleRun;
            return true;
        }
        return false;
    }
    if (mWalkRunStyle == kStyleCustomWalk)
        return true;
    if (mWalkRunStyle != kStyleWalk)
    {
        mWalkRunStyle = kStyleWalk;
        return true;
    }
    return false;
}

// Swaps the animation in the middle of the walk, as when a leg passes a door. The velocity of the
// new style is measured before the person moves on with it.
void SAnimator2::UpdateNPCAutoRun()
{
    if (!UpdateNPCAutoRunState())
        return;
    setMovementVelocityFromAnimation();
    AnimRef anim;
    getWalkRunSkillID(anim);
    // Read before SetTrackAnim puts a new track in; the new one then starts at the same point of
    // the stride and the feet do not jump.
    const float position = mController->GetTrackPos(kTrackExecuting);
    EACTrack* track = anim.id != 0 ? mController->SetTrackAnim(kWalkRunTrack, anim.id, 2,
                                                               BlendingTweakTool::kWalkRunBlendTime, nullptr)
                                   : nullptr;
    if (track)
        mController->SetTrackPos(track, position, false);
    SetSkillName(anim);
}

// Switches between walking and running inside a segment. A change needs enough way behind the
// person, and then either enough way ahead to take up the style asked for, or a coming end or
// tight bend for which to slow to a walk.
void SAnimator2::UpdateWalkRunAnimation()
{
    if (!mDestList || mRouteNodeIndex < 1 || mPerson == nullptr)
        return;
    const std::vector<FTilePt>& list = *mDestList;
    const int n = static_cast<int>(list.size());
    if (mRouteNodeIndex >= n)
        return;
    const FTilePt& previous = list[static_cast<std::size_t>(mRouteNodeIndex - 1)];
    const FTilePt& target = list[static_cast<std::size_t>(mRouteNodeIndex)];
    const FTilePt here(static_cast<int>(mPos.x), static_cast<int>(mPos.y));
    const float from = std::sqrt(static_cast<float>(here.SquareDist(previous)));
    const float to = std::sqrt(static_cast<float>(here.SquareDist(target)));
    // Close behind a node no switch is made, so the turn at the node is over first.
    if (from <= GetWalkToRunDistance())
        return;
    if (to > GetRunToWalkDistance())
    {
        mController->SetTrackIntensity(kCurveTrack, kCurveIdle);
        const int asked = mPerson->GetData(kFieldWalkRunStyle);
        if (asked != mWalkRunStyle)
        {
            mWalkRunStyle = asked;
            // Clearing the started flag has initWalkRun set the animation again, and the restart
            // flag keeps it from choosing the style anew there.
            mFlags &= ~kWalkRunAnimStarted;
            mFlags |= kWalkRunRestart;
        }
    }
    // The node before the last is where the walk ends. Further back, slowing down is also due when
    // the next segment failed the smoother's walk or is too short for a run.
    bool nearEnd = mRouteNodeIndex >= n - 2;
    if (!nearEnd && mRouteNodeIndex + 1 < n)
    {
        const FTilePt& next = list[static_cast<std::size_t>(mRouteNodeIndex + 1)];
        // Segment k of the smoother runs from point k + 1 to k + 2, so the index less one names
        // the segment that leaves the target.
        nearEnd = (mSmoothRoute && !mSmoothRoute->SmoothThisSegment(mRouteNodeIndex - 1)) ||
                  std::sqrt(static_cast<float>(target.SquareDist(next))) < GetRunToWalkDistance();
    }
    // This distance test and the one that takes up the style exclude each other, so both changes
    // cannot happen in one call.
    if (nearEnd && to < GetRunToWalkDistance() && mWalkRunStyle != kStyleWalk && mWalkRunStyle != kStyleCustomWalk)
    {
        mWalkRunStyle = kStyleWalk;
        mFlags &= ~kWalkRunAnimStarted;
        mFlags |= kWalkRunRestart;
    }
}

// While one gait replaces the other, the outgoing track is weighted by the present speed, not by
// time. Slowing to a walk, the old run fades with the ratio; speeding up to a run, the old walk
// fades with one minus the ratio.
void SAnimator2::UpdateWalkRunStyleForMovingTurns()
{
    if (mMonitoredTrack && (mMonitoredTrack->m_flags & kWalkRunTrack))
    {
        const float ratio = GetWalkRunIntensityRatio();
        if (mWalkRunStyle == kStyleWalk || mWalkRunStyle == kStyleCustomWalk)
            UpdateWalkRunMonitoredTrack(ratio);
        else if (mWalkRunStyle == kStyleRun)
            UpdateWalkRunMonitoredTrack(1.0f - ratio);
    }
    if (mWalkRunStyle == kStyleWalk || mWalkRunStyle == kStyleRun || mWalkRunStyle == kStyleCustomWalk)
        UpdateWalkRunAnimation();
}

// At a negligible weight the track is set to zero and forgotten, which ends the blend. A negative
// ratio takes the same way out.
void SAnimator2::UpdateWalkRunMonitoredTrack(float weight)
{
    if (!mMonitoredTrack)
        return;
    if (weight > kCurveIdle)
        mController->SetTrackIntensity(mMonitoredTrack, weight, false);
    else
    {
        mController->SetTrackIntensity(mMonitoredTrack, 0.0f, false);
        mMonitoredTrack = nullptr;
    }
}

// Where the present speed lies between walk and run: with 20 for the walk and 50 for the run, a
// speed of 35 gives 0.5. It can be negative, since a person setting off is slower than a walk.
// Equal speeds give 0 and avoid the division.
float SAnimator2::GetWalkRunIntensityRatio() const
{
    const float f = GetTrackScaleVelocityFactor();
    const float walk = GetMovementVelocityFromStyle(kStyleWalk) * f;
    const float run = GetMovementVelocityFromStyle(kStyleRun) * f;
    return run != walk ? (mUseSpeed - walk) / (run - walk) : 0.0f;
}

// Turns the style into an animation. An id of 0 tells the caller there is none to play, which is
// the answer without a person.
void SAnimator2::getWalkRunSkillID(AnimRef& out)
{
    out.id = 0;
    if (!mPerson)
        return;
    const bool ghost = mPerson->IsGhost();
    int index = kAnimWalk;
    switch (mWalkRunStyle)
    {
    case kStyleRun:
    case kStyleRun2:
    case kStyleFreeRun:
        index = ghost ? kAnimGhostRun : kAnimRun;
        break;
    case kStyleMotiveWalkA:
    case kStyleMotiveWalkB:
        if (ghost)
            index = kAnimGhostWalk;
        else
        {
            const int own = mWalkRunStyle == kStyleMotiveWalkA ? kAnimMotiveWalkA : kAnimMotiveWalkB;
            AnimRef motive;
            GetStdAnimRef(mPerson, GetLocomotionAnimIndex(own), motive);
            // A motive's own walk is used once it is in memory; until then the plain walk fills
            // in, so that the person is not left without an animation.
            index = IsResident(motive.id) ? own : kAnimWalk;
        }
        break;
    case kStyleCustomWalk:
        index = kAnimCustomWalk;
        break;
    default:
        index = ghost ? kAnimGhostWalk : kAnimWalk;
        break;
    }
    GetStdAnimRef(mPerson, GetLocomotionAnimIndex(index), out);
}

// Plain walk and plain run have a curve animation. For the other styles the id stays 0, and
// initWalkRun then plays the walk alone.
void SAnimator2::getMotionCurveSkillID(AnimRef& out)
{
    out.id = 0;
    if (!mPerson)
        return;
    if (mWalkRunStyle == kStyleWalk)
        GetStdAnimRef(mPerson, GetLocomotionAnimIndex(kAnimWalkCurve), out);
    else if (mWalkRunStyle == kStyleRun)
        GetStdAnimRef(mPerson, GetLocomotionAnimIndex(kAnimRunCurve), out);
}

// Puts the walk or run on its track and decides what becomes of the track it displaces. On a
// smoothed route a curve animation runs beside it, ready for bends.
void SAnimator2::initWalkRun()
{
    const bool restart = (mFlags & kWalkRunRestart) != 0;
    // On a restart the style has just been chosen by UpdateWalkRunAnimation and must not be
    // changed here.
    if (!(mFlags & kPlayerControl) && !restart)
        UpdateNPCAutoRunState();
    const bool smoothed = IsSmoothRouteEnabled();
    // A smoothed walk sets off at a walk: this holds for node 1, or up to node 2 on a short route.
    // UpdateWalkRunAnimation changes to a run later, once there is way enough.
    if (smoothed && mRouteNodeIndex <= mShortRoute + 1 && !restart && mWalkRunStyle != kStyleCustomWalk)
        mWalkRunStyle = kStyleWalk;
    AnimRef walk;
    getWalkRunSkillID(walk);
    AnimRef curve;
    getMotionCurveSkillID(curve);
    EACTrack* displaced = nullptr;
    EACTrack* track = nullptr;
    if (walk.id == 0)
    {
        // No walk to show: the person glides, and the next frame asks again.
        SetSkillName(walk);
        return;
    }
    if (!smoothed)
        track = mController->SetTrackAnim(kWalkRunTrack, walk.id, 2, BlendingTweakTool::kDefaultBlendTime, &displaced);
    else if (curve.id != 0)
    {
        EACTrack* curveTrack =
            mController->SetTrackAnim(kCurveTrack, curve.id, 2, BlendingTweakTool::kDefaultBlendTime, nullptr);
        if (curveTrack)
        {
            curveTrack->SetTrackFlag(kCurveKeepFlag, false);
            curveTrack->SetTrackFlag(kCurveOverlayFlag, true);
        }
        track = mController->SetTrackAnim(kWalkRunTrack, walk.id, 4, BlendingTweakTool::kDefaultBlendTime, &displaced);
        // The curve starts turned down.
        mController->SetTrackIntensity(kCurveTrack, kCurveIdle);
        // Locked in phase, both animations step together, so blending the curve in does not mix
        // two different strides.
        if (curveTrack && track)
            mController->SetTrackPhaseLock(curveTrack, track, 0.0f);
    }
    else
        track = mController->SetTrackAnim(kWalkRunTrack, walk.id, 4, BlendingTweakTool::kDefaultBlendTime, &displaced);
    SetSkillName(walk);
    if (displaced)
    {
        // There is room for one monitored track, so the former one is let go before the displaced
        // one takes its place.
        if (mMonitoredTrack)
            DetachMonitoredTrack();
        mMonitoredTrack = displaced;
        // Carries the mirroring over, so that left and right do not swap in the middle of a
        // stride.
        if (track && (displaced->m_flags & kMirrorFlag))
            track->SetTrackFlag(kMirrorFlag, true);
        // A restart lines up the strides and leaves the fading to UpdateWalkRunMonitoredTrack. An
        // unsmoothed walk lets the old track go at once; otherwise handleWalkRunAnimation fades it
        // as the walk gains intensity.
        if (restart)
            SetupWalkRunCurveBlendTrack(track);
        else if (!smoothed)
            DetachMonitoredTrack();
        else
            mFlags |= kWalkCrossFade;
    }
    mFlags |= kWalkRunAnimStarted;
    mFlags &= ~kWalkRunRestart;
}

// Starts the new gait at the point of the stride the old one has reached, so that the blend does
// not show the feet out of step. A position of 0 needs no move.
void SAnimator2::SetupWalkRunCurveBlendTrack(EACTrack* track)
{
    if (!track || !mMonitoredTrack)
        return;
    const float position = mController->GetTrackPos(mMonitoredTrack);
    if (position > 0.0f)
        mController->SetTrackPos(track, position, false);
}

// Brings in the stopping animation under the walk. The walk track it displaces becomes the
// monitored one, which handleWalkRunAnimation then fades as the person slows down.
void SAnimator2::initWalkRunFadeOut()
{
    AnimRef stop;
    if (mPerson)
        GetStdAnimRef(mPerson, GetLocomotionAnimIndex(kAnimStopFromWalk), stop);
    EACTrack* displaced = nullptr;
    if (stop.id != 0)
        mController->SetTrackAnim(kIdleTrack, stop.id, 4, BlendingTweakTool::kDefaultBlendTime, &displaced);
    SetSkillName(stop);
    if (displaced)
        mMonitoredTrack = displaced;
}

// Keeps the feet in time with the ground: starts the animation if needed, moves the fades along
// and sets the playing speed. mWalkRunIntensity, the share of full speed that
// moveTowardsDestination last used, drives both the fades and the pace.
void SAnimator2::handleWalkRunAnimation()
{
    if (mFollowMode != kFollowMiddle)
    {
        mWalkRunStarted = false;
        return;
    }
    // Another animation may have taken over the executing track; the flag is then stale and the
    // walk is started again.
    if (!(mController->ExecutingFlags() & kWalkRunTrack))
        mFlags &= ~kWalkRunAnimStarted;
    if (!(mFlags & kWalkRunAnimStarted))
        initWalkRun();
    // The monitored track fades with the walk's intensity; once it is gone
    // the fade's flag goes with it.
    const auto fadeMonitored = [this](float weight, unsigned int fadeFlag) {
        if (weight < kCurveIdle)
            weight = 0.0f;
        if (mMonitoredTrack)
            mController->SetTrackIntensity(mMonitoredTrack, weight, false);
        if (weight == 0.0f)
        {
            mMonitoredTrack = nullptr;
            mFlags &= ~fadeFlag;
        }
    };
    // Setting off, the old track gives way as the walk grows: at intensity 0.3 it keeps 0.7. When
    // stopping, the old track is the walk itself and falls with the intensity.
    if (mFlags & kWalkCrossFade)
        fadeMonitored(1.0f - mWalkRunIntensity, kWalkCrossFade);
    else if (mFlags & kWalkFadeOut)
    {
        if (!(mController->ExecutingFlags() & kIdleTrack))
            initWalkRunFadeOut();
        fadeMonitored(mWalkRunIntensity, kWalkFadeOut);
    }
    const float f = GetTrackScaleVelocityFactor();
    const bool ghost = mPerson && mPerson->IsGhost();
    const int style = mWalkRunStyle;
    // The playing speed is the ground speed over the speed measured from the animation. A style
    // velocity of 30 with a measured 24, at full intensity and factor 1, plays at 1.25 times the
    // normal pace.
    float speed = f;
    // While a walk or run is still fading out, the intensity is left out of the pace.
    if (mMonitoredTrack && (mMonitoredTrack->m_flags & kWalkRunTrack))
    {
        if (style == kStyleRun || style == kStyleRun2)
            speed = GetMovementVelocityFromStyle(style) / mMovementVelocities[1] * f;
    }
    else if (style == kStyleWalk || style == kStyleCustomWalk)
        speed = ghost ? mWalkRunIntensity * f
                      : mWalkRunIntensity * GetMovementVelocityFromStyle(style) / mMovementVelocities[0] * f;
    else if (style == kStyleRun || style == kStyleRun2)
        speed = ghost ? mWalkRunIntensity * GetMovementVelocityFromStyle(kStyleRun) /
                            GetMovementVelocityFromStyle(kStyleWalk) * f
                      : mWalkRunIntensity * GetMovementVelocityFromStyle(style) / mMovementVelocities[1] * f;
    else
        speed = mWalkRunIntensity * f;
    mController->SetTrackSpeed(kTrackExecuting, speed * mTimeMultiplier * mPauseMultiplier);
    mWalkRunStarted = true;
}

// Picks the slot in mMovementVelocities. On land each motive walk has a slot of its own; elsewhere
// just two are told apart, run and not run.
int SAnimator2::MovementVelocityEntry(int style) const
{
    if (mLocomotionState == kLocomotionLand)
    {
        if (style == kStyleMotiveWalkA)
            return 5;
        if (style == kStyleMotiveWalkB)
            return 6;
        return IsRunStyle(style) ? 1 : 0;
    }
    return IsRunStyle(style) ? 3 : 2;
}

// The bit in mTurnDurationKnown that says a slot has been measured. The bits do not follow the
// slot order, hence the table; a slot outside it gives 0.
unsigned int SAnimator2::MovementVelocityBit(int entry)
{
    static constexpr unsigned int kBits[7] = {0x1, 0x2, 0x08000000, 0x10000000, 0x10, 0x4, 0x8};
    return entry >= 0 && entry < 7 ? kBits[entry] : 0;
}

float SAnimator2::getAnimDuration(const ERAnim* anim)
{
    if (!anim || anim->m_def.fps <= 0.0f || anim->GetFrameCount() < 1)
        return 0.0f;
    // A number of frames spans one interval fewer: 31 frames at 30 a second last 1 second.
    return static_cast<float>(anim->GetFrameCount() - 1) / anim->m_def.fps;
}

// Measures a style's velocity from its animation: the distance travelled over the time taken, in
// sixteenths of a tile per second. It is done once for each slot; where nothing can be measured,
// the velocity already stored stays in use.
void SAnimator2::setMovementVelocityFromAnimation()
{
    const int entry = MovementVelocityEntry(mWalkRunStyle);
    const unsigned int bit = MovementVelocityBit(entry);
    auto known = static_cast<unsigned int>(mTurnDurationKnown);
    if (known & bit)
        return;
    AnimRef anim;
    getWalkRunSkillID(anim);
    if (anim.id != 0)
    {
        if (auto* loaded = static_cast<ERAnim*>(_animman.AddRef(anim.id)))
        {
            const int frames = loaded->GetFrameCount();
            const float duration = getAnimDuration(loaded);
            // The time of the last frame but one, the frame the distance is read at below. With 31
            // frames over 1 second that is 29 / 30, about 0.967 seconds.
            const float t =
                frames > 1 ? duration * static_cast<float>(frames - 2) / static_cast<float>(frames - 1) : 0.0f;
            // The root's walker is node 1: how far it travels forward over
            // the animation is the walk's own speed.
            if (t != 0.0f && loaded->GetNodeCount() > 1)
            {
                // A positive reference is an index into the constants and a negative one a
                // position in the bit stream; 0 leaves the distance as it was made and reads
                // nothing.
                const std::int32_t reference = loaded->m_nodes[1].translation;
                EVec3 travelled;
                if (reference > 0)
                {
                    const auto& c = loaded->m_constants;
                    // Three values are read from the index on, so the last of them has to lie
                    // inside the table.
                    if (reference + 2 < c.GetSize())
                        travelled = EVec3(c[reference], c[reference + 1], c[reference + 2]);
                }
                else if (reference < 0)
                {
                    EVec3Decomp stream;
                    stream.Init(&loaded->m_bits, -reference);
                    travelled = stream.GetFrame(static_cast<float>(frames - 2));
                }
                // Tiles become sixteenths here: 1.45 tiles in 0.967 seconds make a velocity of 24.
                if (travelled.y > kMinWalkAnimDistance)
                    mMovementVelocities[entry] = travelled.y * 16.0f / t;
            }
            // Gives back the reference AddRef took; it has to stay the last use of the loaded
            // animation.
            _animman.DelRef(anim.id, kDelRefDefault);
        }
    }
    // Set even when no animation was found, so the attempt is not repeated in every walk.
    mTurnDurationKnown = static_cast<int>(known | bit);
}

// Moves the person towards the current node. True lets followMiddleUpdate go on, and whatever is
// left in remaining is spent on the next node; false means the move was refused.
bool SAnimator2::advanceAlongNode(float& remaining)
{
    if (!mDestList || mRouteNodeIndex < 1 || mRouteNodeIndex >= static_cast<int>(mDestList->size()))
        return true;
    const FTilePt& previous = (*mDestList)[static_cast<std::size_t>(mRouteNodeIndex - 1)];
    const FTilePt& target = (*mDestList)[static_cast<std::size_t>(mRouteNodeIndex)];
    // A point closer than two sixteenths is passed without moving.
    if (previous.SquareDist(target) < 4)
        return true;
    // The style is settled before the move, which takes its velocity from it.
    if (IsSmoothRouteEnabled())
        UpdateWalkRunStyleForMovingTurns();
    return moveTowardsDestination(remaining, EVec2(static_cast<float>(target.x), static_cast<float>(target.y)));
}

// Makes one move and takes the time it used off remaining. It also leaves the speed in mUseSpeed
// for the next frame's acceleration, and the share of full speed in mWalkRunIntensity for the
// animation.
bool SAnimator2::moveTowardsDestination(float& remaining, const EVec2& target)
{
    const float v = GetMovementVelocityFromStyle(mWalkRunStyle) * GetTrackScaleVelocityFactor();
    const float dx = target.x - mPos.x;
    const float dy = target.y - mPos.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Already on the node: there is no direction to divide out, and the time stays whole for the
    // next one.
    if (dist < 0.0001f)
    {
        if (mMonitoredTrack)
            DetachMonitoredTrack();
        mFlags &= ~kWalkFadeOut;
        mWalkRunIntensity = 0.0f;
        return true;
    }
    const EVec2 dir(dx / dist, dy / dist);
    // Seconds to reach full speed. A plain run takes the longest, so it also brakes over the
    // longest way.
    float accel = mWalkRunStyle == kStyleRun ? 1.0f : (mWalkRunStyle == kStyleRun2 ? 0.3f : 0.1f);
    float fade = 0.1f;
    const float rate = mTimeMultiplier * mPauseMultiplier;
    // A stopped clock would divide by zero. The huge time takes its place and makes the change of
    // speed practically nothing.
    if (mTimeMultiplier == 0.0f || rate == 0.0f)
        accel = fade = 1.0e12f;
    else
    {
        accel /= rate;
        fade /= rate;
    }
    // Reads the old mUseSpeed, so it has to come before the assignment below.
    const float use = getUseSpeed(v, accel, dist, remaining);
    EnableWalkFade(mFlags, dist, v, fade);
    mUseSpeed = use;
    const float stepLen = use * remaining;
    bool ok;
    if (stepLen > dist && stepLen > 0.0f)
    {
        if (UpdatePos(target))
        {
            // Returns the time not needed: with 0.1 seconds, a step of 4 and a distance of 1,
            // 0.075 seconds are left.
            remaining = remaining * (stepLen - dist) / stepLen;
            ok = true;
        }
        else
        {
            // Refused: half way, and that move's answer is the step's.
            ok = UpdatePos(EVec2(mPos.x + dir.x * dist / 2.0f, mPos.y + dir.y * dist / 2.0f));
            remaining = remaining * (stepLen - dist / 2.0f) / stepLen;
        }
    }
    else
    {
        remaining = 0.0f;
        EVec2 move(dir.x * stepLen, dir.y * stepLen);
        // On a smoothed walk the person moves where it faces and turns bit by bit, which draws a
        // curve. Straight at the node it goes on short segments, or when smoothing is off.
        if (IsSmoothRouteEnabled() && !(mFlags & kHeadingAlongSegment))
            move = EVec2(std::cos(mFacing) * stepLen, -std::sin(mFacing) * stepLen);
        ok = UpdatePos(EVec2(mPos.x + move.x, mPos.y + move.y));
    }
    mWalkRunIntensity = mFollowMode == kFollowMiddle && v > 0.0f ? use / v : 0.0f;
    return ok;
}

// The speed for this step: slowing down before the last walkable point, otherwise moving towards v
// and not beyond it. The braking way is that of an even slowdown from v to rest, v * accelTime /
// 2.
float SAnimator2::getUseSpeed(float v, float accelTime, float distance, float t) const
{
    const float a = -v / accelTime;
    const float brake = v * accelTime / 2.0f;
    const float cur = mUseSpeed;
    const int n = mDestList ? static_cast<int>(mDestList->size()) : 0;
    float use;
    if (distance < brake && mRouteNodeIndex >= n - 2)
    {
        // The root comes to v * sqrt(distance / brake). With v 20 and 1 second the braking way is
        // 10; at a distance of 2.5 the speed is half, 10, before the small factor.
        if (!mPerson || mPerson->GetData(kFieldKeepPace) == 0)
            use = std::sqrt(std::max(v * v + 2.0f * a * (brake - distance), 0.0f)) * 1.001f;
        else if (mPortalState == 1)
            use = v;
        else
            use = std::max(std::sqrt(distance / brake), 0.3f) * v;
    }
    else if (cur <= v)
        use = cur - a * t;
    else
        use = std::max(cur + a * t / 2.0f, v);
    return std::min(use, v);
}

// Decides when the stopping animation may come in: on the last walkable segment, within the way a
// fade from this speed takes. Elsewhere on the route the flag is cleared, so a fade begun too
// early is called off.
void SAnimator2::EnableWalkFade(unsigned int& flags, float distance, float speed, float fadeTime) const
{
    const int n = mDestList ? static_cast<int>(mDestList->size()) : 0;
    const bool smoothed = IsSmoothRouteEnabled();
    if (mRouteNodeIndex < n - 2)
        flags &= ~kWalkFadeOut;
    else if (mRouteNodeIndex > n - 2)
    {
        // No fade at a door, where the walk goes on, and none on an unsmoothed route.
        if (mPortalState != 1 && smoothed)
            flags |= kWalkFadeOut;
    }
    else
    {
        // With speed 20 and a fade of 0.1 seconds the span is 1, a sixteenth of a tile.
        const float span = speed * fadeTime / 2.0f;
        const float ratio = span > 0.0f ? distance / span : 1.0f;
        if (ratio < 1.0f)
        {
            if (mPortalState != 1 && smoothed)
                flags |= kWalkFadeOut;
        }
        else
            flags &= ~kWalkFadeOut;
    }
}

// The walk without a route, in the direction the person faces. Animation, speed and collision are
// handled in one go, and a place the person cannot take puts it back where the frame began.
void SAnimator2::handleFreeMoveWalkRunAnimation()
{
    if (!mPerson)
        return;
    const EVec3 start = mPos;
    const float step = FrameStep();
    int style = kStyleFreeWalk;
    if (mAnimState == kAnimStateFreeRun)
    {
        style = kStyleFreeRun;
        if (mOptionalMotionAnimsLoaded == kMotiveWalkA || mOptionalMotionAnimsLoaded == kMotiveWalkB)
        {
            AnimRef own;
            GetStdAnimRef(mPerson,
                          GetLocomotionAnimIndex(mOptionalMotionAnimsLoaded == kMotiveWalkA ? kAnimMotiveWalkA
                                                                                            : kAnimMotiveWalkB),
                          own);
            // A motive's own walk in memory has no run to go with it here, so the free run falls
            // back to the walking style.
            if (IsResident(own.id))
                style = kStyleFreeWalk;
        }
    }
    if (style != mWalkRunStyle)
    {
        mPrevWalkRunStyle = mWalkRunStyle;
        mWalkRunStyle = style;
    }
    AnimRef anim;
    getWalkRunSkillID(anim);
    const EACTrack* executing = mController->GetExecutingTrack();
    // Set on a change of animation only; otherwise the stride would start over every frame.
    if (anim.id != 0 && !(executing && executing->m_animId == anim.id))
    {
        if (mMonitoredTrack && !(mMonitoredTrack->m_flags & kMonitoredKeep))
            DetachMonitoredTrack();
        setMovementVelocityFromAnimation();
        EACTrack* displaced = nullptr;
        EACTrack* track =
            mController->SetTrackAnim(kWalkRunTrack, anim.id, 2, BlendingTweakTool::kWalkRunBlendTime, &displaced);
        SetSkillName(anim);
        if (track && displaced && (displaced->m_flags & kMirrorFlag))
            track->SetTrackFlag(kMirrorFlag, true);
    }
    const float f = GetTrackScaleVelocityFactor();
    auto zoomed = [this, f](int which) {
        const float base = GetMovementVelocityFromStyle(which);
        return (base + DirectControlTweakTool::kCameraZoomVelocityFactor * base * mCameraZoomRatio) * f;
    };
    float v = zoomed(style);
    const float measured = style == kStyleFreeRun ? mMovementVelocities[1] : mMovementVelocities[0];
    // Plays the animation at the pace of the ground speed; without a measured velocity the track
    // keeps its speed.
    if (measured > 0.0f)
        mController->SetTrackSpeed(kTrackExecuting, mTimeMultiplier * v / measured);
    mWalkRunIntensity = 0.0f;
    if (const EACTrack* outgoing = mController->GetFirstOutgoingTrack())
    {
        mWalkRunIntensity = 1.0f - outgoing->m_intensity;
        // While the old animation fades, the speed is blended along with it. With 0.25 of an old
        // walk at 10 left and a new run at 30, the speed is 10 + 0.75 * 20 = 25. An animation that
        // is not a walk or run counts as standing.
        const float old = (outgoing->m_flags & kWalkRunTrack) ? zoomed(mPrevWalkRunStyle) : 0.0f;
        v = old + mWalkRunIntensity * (v - old);
    }
    EVec2 move(std::cos(mFacing) * step * v, -std::sin(mFacing) * step * v);
    const float lengthSq = move.x * move.x + move.y * move.y;
    if (lengthSq > kMaxFreeMove * kMaxFreeMove)
    {
        // Shortens the move and keeps its direction: a move of 10 is scaled by 0.8.
        const float scale = kMaxFreeMove / std::sqrt(lengthSq);
        move = EVec2(move.x * scale, move.y * scale);
    }
    EVec3 from = start;
    EVec3 end(start.x + move.x, start.y + move.y, start.z);
    // After a hit the person goes nine tenths of the way to the end point, so it does not stop
    // right against the obstacle.
    if (CheckCollision(from, end))
        end = EVec3(start.x + (end.x - start.x) * 0.9f, start.y + (end.y - start.y) * 0.9f, end.z);
    UpdatePos(EVec2(end.x, end.y));
    // Direct control is on just for the placing and is switched off again on either outcome.
    mPerson->SetDirectControl(true);
    const FTilePt tile(static_cast<int>(std::lround(mPos.x)), static_cast<int>(std::lround(mPos.y)));
    const int level = mPerson->GetLevel();
    if (mPerson->CanPlace(tile, level, nullptr, 0))
        mPerson->Place(tile, level, nullptr, 0);
    else
    {
        // The position was moved before the test, so it is set back, or the animation and the
        // simulation object would part.
        SetPos(start.x, start.y);
        mFollowStatus = 3;
    }
    mPerson->SetDirectControl(false);
}

// Judged by the position in the stride: the first and the last quarter count as the left foot up,
// the middle half as the right.
bool SAnimator2::getIsLeftFootUp() const
{
    const float position = mController->GetTrackPos(kTrackExecuting);
    return position < 0.25f || position >= 0.75f;
}

// Chooses the stopping animation once for each stop. The foot that is up picks the left or the
// right version, so the stop carries on from the running stride; a swimmer has a single one.
void SAnimator2::handleRunStopAnimation()
{
    if (mFlags & kRunStopChosen)
        return;
    int index = kAnimSwimStop;
    if (mLocomotionState != kLocomotionSwim)
        index = getIsLeftFootUp() ? kAnimRunStopLeft : kAnimRunStopRight;
    AnimRef stop;
    if (mPerson)
        GetStdAnimRef(mPerson, GetLocomotionAnimIndex(index), stop);
    SetSkillName(stop);
    // The stop plays on the idle track, so the state ends when it has.
    if (stop.id != 0)
        mController->SetTrackAnim(kIdleTrack, stop.id, -1, BlendingTweakTool::kDefaultBlendTime, nullptr);
    // Set even if no animation was found, so the choice is not made again with the feet in another
    // position.
    mFlags |= kRunStopChosen;
}
