// Turning: the facing arithmetic, the turn animation chosen by angle, the
// turn durations measured from those animations, the turn rates and the
// per-frame rotation.
#include "anim/person/core/TavAnimators.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

// Tuning of turns.
struct BlendingTweakTool
{
    static constexpr float kTurnToTurnBlendTime = 0.2f;
    static constexpr float kOtherToTurnBlendTime = 0.1f;
};
// Radians per unit of step: GetTurnRate hands these out and rotateAnimation multiplies them by the
// step. 7.853982 is 2.5 pi and 3.9269909 is 1.25 pi, so a kite surfer turns at half the walking
// rate.
struct DirectControlTweakTool
{
    static constexpr float kFreeMoveKiteSurfTurnRate = 3.9269909f;
    static constexpr float kFreeMoveStandingTurnRate = 7.853982f;
    static constexpr float kFreeMoveMovingTurnRate = 7.853982f;
};
constexpr float kDefaultTurnRate = 6.9115043f;
// Effectively instant: the next route point is too close to curve towards.
constexpr float kInstantTurnRate = 628.31854f;
// The overlay's intensity while the walk does not curve: close to zero, but not zero.
constexpr float kCurveIdle = 0.0001f;
constexpr eTrackFlags kCurveOverlay = 0x4000;
constexpr eTrackFlags kMirrorFlag = 0x20000000;
constexpr eTrackFlags kTrackStartTurn = 0x4;
constexpr eTrackFlags kTrackEndTurn = 0x8;
constexpr eTrackFlags kWalkTrack = 0x2;

// Turn animations by |direction|: standing (before a route and steered)
// and arriving (the end of a route).
constexpr int kStandingTurns[6] = {0, 29, 29, 31, 33, 35};
// Both tables are indexed by the size of the direction, 1 to 5; entry 0 is a filler, since
// getTurnSkillID returns before it looks up direction 0. Standing directions 1 and 2 share one
// animation.
constexpr int kArrivalTurns[6] = {0, 14, 8, 6, 17, 4};

// Brings an angle into (-pi, pi], so that a stored facing has one value per heading: 3.5 becomes
// about -2.78, and -pi becomes pi.
float WrapOpen(float angle)
{
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle <= -kPi)
        angle += kTwoPi;
    return angle;
}

float Sign(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

} // namespace

// The signed shorter way from the current facing: facing -3.0 and desired 3.0 differ by 6.0, which
// wraps to about -0.28. Both -pi and pi can come out, unlike from WrapOpen. Differences under
// 0.0001 become exactly 0, which getShuffleDirFromDeltaDir tests for by equality.
float SAnimator2::getDeltaDirFromDesiredDir(float desired) const
{
    float delta = desired - mFacing;
    while (delta > kPi)
        delta -= kTwoPi;
    while (delta < -kPi)
        delta += kTwoPi;
    return std::fabs(delta) < 0.0001f ? 0.0f : delta;
}

// Expects a delta within -pi to pi and answers -5 to 5, with the sign opposite to delta's. The
// size is rounded up to the next animated angle. For delta 1.0, k is -1 and h is -2, so k becomes
// -2 and the answer is -3, the quarter turn.
int SAnimator2::getShuffleDirFromDeltaDir(float delta)
{
    int k = static_cast<int>(delta / (-kPi / 4.0f));
    // An exact half turn already gives 4 or -4; one more step makes it 5 or -5. The general path
    // below would add two and leave the range.
    if (k == 4 || k == -4)
        return delta < 0.0f ? k + 1 : k - 1;
    if (delta == 0.0f)
        return k;
    const int h = static_cast<int>(delta / (-kPi / 8.0f));
    if (h != 0)
        k += h > 0 ? 1 : -1;
    return delta >= 0.0f ? k - 1 : k + 1;
}

// The way back from a direction to the angle its animation covers: sizes 1 to 5 stand for pi/8,
// pi/4, pi/2, 3pi/4 and pi. The sign flips again, so direction -3 gives +pi/2.
float SAnimator2::GetAnimationTurnAngle(int direction)
{
    if (direction == 0)
        return 0.0f;
    if (direction == 1 || direction == -1)
        return static_cast<float>(-direction) * (kPi / 8.0f);
    if (direction > 0)
        return static_cast<float>(-(direction - 1)) * (kPi / 4.0f);
    return static_cast<float>(-(direction + 1)) * (kPi / 4.0f);
}

void SAnimator2::initShuffleRotation(float delta)
{
    mFlags |= kShuffleInit;
    mShuffleDir = getShuffleDirFromDeltaDir(delta);
    const float duration = setRotationRateFromShuffleDir(mShuffleDir, delta);
    // The animation turns by a fixed angle, so the difference to the wanted one is spread over its
    // duration. With delta 1.0, direction -3 and one second, that is (1.0 - 1.571) / 1, about
    // -0.57.
    mShuffleCorrectionRate = duration > 0.0f ? (delta - GetAnimationTurnAngle(mShuffleDir)) / duration : 0.0f;
    // Without this, handleTurnAnimation would take the new turn for the one already running and
    // return early while a turn track still plays.
    mFlags &= ~static_cast<unsigned int>(kTurnStarted);
    mTurnStartFacing = mFacing;
}

// Sets mRotationRate and returns the animation's duration. The duration is measured at the first
// request for a row and direction and then kept in mTurnDurations.
float SAnimator2::setRotationRateFromShuffleDir(int direction, float delta)
{
    // The direction indexes the eleven columns from -5 to 5 below, so it must be clamped before
    // use.
    if (direction < -5 || direction > 5)
        direction = direction < 0 ? -5 : 5;
    int row = 1;
    if (mAnimState == kAnimStateWalkRun)
        row = 1;
    else if (mController->ExecutingFlags() & 0x23)
        row = 0;
    // A direction and its opposite play the same animation, one of them mirrored, so one
    // measurement fills both columns and marks both bits.
    const unsigned int bits = TurnKnownBit(row, direction) | TurnKnownBit(row, -direction);
    if ((static_cast<unsigned int>(mTurnDurationKnown) & TurnKnownBit(row, direction)) == 0)
    {
        AnimRef anim;
        bool mirrored = false;
        getTurnSkillID(anim, direction, mirrored);
        if (anim.id != 0)
        {
            if (const auto* loaded = static_cast<const ERAnim*>(_animman.AddRef(anim.id)))
            {
                const float fps = loaded->m_def.fps;
                // N frames span N - 1 intervals: 31 frames at 30 a second last one second.
                const float seconds = fps > 0.0f ? static_cast<float>(loaded->GetFrameCount() - 1) / fps : 0.0f;
                // An empty or one-frame animation leaves the default in place.
                if (seconds > 0.0f)
                {
                    mTurnDurations[row][direction + 5] = seconds;
                    mTurnDurations[row][-direction + 5] = seconds;
                }
                // Pairs with the AddRef above once the duration has been read; a failed load has
                // nothing to give back.
                _animman.DelRef(anim.id, kDelRefDefault);
            }
        }
        // Marked as known even when no animation was found or loaded, so the search is not
        // repeated and the default duration stays in use.
        mTurnDurationKnown = static_cast<int>(static_cast<unsigned int>(mTurnDurationKnown) | bits);
    }
    const float duration = mTurnDurations[row][direction + 5];
    float rate = duration > 0.0f ? std::fabs(delta) / duration : kPi / 8.0f;
    // Small angles would turn too slowly: 0.2 over one second is raised to pi/8, about 0.39. The
    // floor also keeps the rate above zero, as handleTurnAnimation divides by it.
    if (rate < kPi / 8.0f)
        rate = kPi / 8.0f;
    mRotationRate = rate;
    return duration;
}

// Leaves id 0 in out when there is no turn to play: direction 0, no person, or a size above 5. A
// negative direction uses the positive one's animation with mirrored set.
void SAnimator2::getTurnSkillID(AnimRef& out, int direction, bool& mirrored)
{
    mirrored = false;
    out.id = 0;
    if (direction == 0 || !mPerson)
        return;
    const int index = direction < 0 ? -direction : direction;
    if (index > 5)
        return;
    mirrored = direction < 0;
    const bool standing = mFollowMode == kFollowStartTurn || IsDirectControlEnabled();
    GetStdAnimRef(mPerson, GetLocomotionAnimIndex(standing ? kStandingTurns[index] : kArrivalTurns[index]), out);
}

void SAnimator2::handleTurnAnimation()
{
    const eTrackFlags executing = mController->ExecutingFlags();
    // With no turn track running, the last turn is over or never got a track, so the way is open
    // for a new one.
    if ((executing & kTurnTracks) == 0)
        mFlags &= ~static_cast<unsigned int>(kTurnStarted);
    if ((mFlags & kTurnStarted) || mPortalState == 2 || (mPortalState == 1 && mAnimState == kAnimStateEndTurn))
        return;
    AnimRef anim;
    bool mirrored = false;
    getTurnSkillID(anim, mShuffleDir, mirrored);
    eTrackFlags trackFlag = kTrackStartTurn;
    if (mAnimState == kAnimStateEndTurn)
    {
        trackFlag = kTrackEndTurn;
        mFlags |= kEndTurnTrack;
    }
    else if (mAnimState != kAnimStateStartTurn)
        trackFlag = (executing & kWalkTrack) ? kTrackEndTurn : kTrackStartTurn;
    // A turn that replaces another on the same track blends for longer than one that starts from
    // something else.
    const float blend =
        (executing & trackFlag) ? BlendingTweakTool::kTurnToTurnBlendTime : BlendingTweakTool::kOtherToTurnBlendTime;
    SetSkillName(anim);
    EACTrack* track = mController->SetTrackAnim(trackFlag, anim.id, -1, blend, nullptr);
    if (track)
    {
        // Category 1: the value the clean-up reads as its reason to end the
        // turn, and the one the destructor unsets, so that a track that
        // outlives the animator never calls back into it.
        if (mFlags & kEndTurnTrack)
            mController->SetTrackCleanup(track, &SAnimator2::TrackCleanup, reinterpret_cast<std::uintptr_t>(this), 1);
        mController->SetTrackPos(track, 0.0f, false);
        if (mirrored)
            track->SetTrackFlag(kMirrorFlag, true);
        track->m_def.endMode = EAnimDef::kHold;
    }
    mFlags |= kTurnStarted;
    const float rate =
        mAnimState == kAnimStateShuffleTurn ? DirectControlTweakTool::kFreeMoveStandingTurnRate : kDefaultTurnRate;
    // Scales playback by the rate the turn should have over the rate the animation gives: 6.91
    // over a measured 1.0 plays it about 6.9 times as fast, before the time and pause multipliers.
    if (track && mRotationRate > 0.0f)
        mController->SetTrackSpeed(track, rate / mRotationRate * mTimeMultiplier * mPauseMultiplier);
}

void SAnimator2::TrackCleanup(std::uintptr_t animator, unsigned int reason)
{
    if ((reason & 0x1) && animator)
        reinterpret_cast<SAnimator2*>(animator)->WalkToTurnTrackEnd();
}

// The order of the tests is the priority: kite surfing beats route walking, which beats the
// animation state. On a smoothed route the rate is the one SetMovingTurnRate worked out last.
float SAnimator2::GetTurnRate() const
{
    if (IsKiteSurfing())
        return DirectControlTweakTool::kFreeMoveKiteSurfTurnRate;
    if (mFollowMode == kFollowWalk || mPortalState == 2)
        return mRouteSmoothed ? mMovingTurnRate : kTwoPi;
    if (mAnimState == kAnimStateShuffleTurn)
        return DirectControlTweakTool::kFreeMoveStandingTurnRate;
    // A range test over the enumeration: a state inserted between these two gets this rate too.
    if (mAnimState >= kAnimStateFreeWalk && mAnimState <= kAnimStateKiteCarveCwEnd)
        return DirectControlTweakTool::kFreeMoveMovingTurnRate;
    return kDefaultTurnRate;
}

// Answers true while a turn animation carries the turn, and then the caller must not rotate by
// rate as well. The facing stays as it was until the animation completes, then jumps to the
// desired one and done is set. On false, done is untouched.
bool SAnimator2::followTurnAnimation(float desired, bool& done)
{
    if ((mAnimState != kAnimStateStartTurn && mAnimState != kAnimStateEndTurn) || mPortalState != 0 ||
        !(mController->ExecutingFlags() & kTurnTracks))
        return false;
    if (mController->IsTrackAnimComplete(kTurnTracks))
    {
        done = true;
        mFacing = desired;
        if (mAnimState == kAnimStateEndTurn)
            setPersonDirection(desired);
    }
    mRotationDone = true;
    return true;
}

// Answers true once the desired facing is reached. delta must be the signed shorter way to
// desired, since its sign picks the side to turn to.
bool SAnimator2::rotateAnimation(float step, float desired, float delta)
{
    bool done = false;
    switch (mLocomotionState)
    {
    case kLocomotionLand:
    case kLocomotionKiteSurf:
    {
        const float r = step * GetTurnRate();
        // The last step would overshoot, so it lands exactly on the desired facing. A delta of 0
        // ends here at once.
        if (r >= std::fabs(delta))
        {
            mFacing = desired;
            setPersonDirection(desired);
            done = true;
        }
        else
            mFacing = WrapOpen(mFacing + Sign(delta) * r);
        break;
    }
    case kLocomotionSwim:
        if (!followTurnAnimation(desired, done))
        {
            // By rate, with the person's direction left until the turn ends.
            const float r = step * GetTurnRate();
            if (r >= std::fabs(delta))
            {
                mFacing = desired;
                done = true;
            }
            else
                mFacing = WrapOpen(mFacing + Sign(delta) * r);
        }
        break;
    default:
        // In a vehicle the person does not turn.
        return false;
    }
    // At double speed or more the turn is not played out but finished at once, even if an
    // animation was carrying it.
    if (mTimeMultiplier * mPauseMultiplier >= 2.0f)
    {
        mFacing = desired;
        setPersonDirection(desired);
        done = true;
    }
    return done;
}

// Unlike the base version, this does not look at the locomotion state, and a turn by rate also
// sets the person's direction when it ends.
bool ChildAnimator::rotateAnimation(float step, float desired, float delta)
{
    bool done = false;
    // A turn whose animation never started (nobody shows the person, or it
    // has no turn animation) turns by rate, or the walk would wait forever.
    if (!followTurnAnimation(desired, done))
    {
        const float r = step * GetTurnRate();
        if (std::fabs(delta) <= r)
        {
            mFacing = desired;
            setPersonDirection(desired);
            done = true;
        }
        else
            mFacing = WrapOpen(mFacing + Sign(delta) * r);
    }
    if (mTimeMultiplier * mPauseMultiplier >= 2.0f)
    {
        mFacing = desired;
        setPersonDirection(desired);
        done = true;
    }
    return done;
}

void SAnimator2::SetMovingTurnRate(int, float delta)
{
    // Nearly on course: the rate and the overlay stay as the last call left them.
    if (std::fabs(delta) < 0.05f)
        return;
    EVec2 v;
    if (mDestList && mRouteNodeIndex >= 0 && static_cast<std::size_t>(mRouteNodeIndex) < mDestList->size())
    {
        const FTilePt& point = (*mDestList)[static_cast<std::size_t>(mRouteNodeIndex)];
        v = EVec2(static_cast<float>(point.x) - mPos.x, static_cast<float>(point.y) - mPos.y);
    }
    const float lengthSq = v * v;
    // Squared distance, so this means closer than 2 units.
    if (lengthSq < 4.0f)
    {
        mMovingTurnRate = kInstantTurnRate;
        mController->SetTrackIntensity(kCurveOverlay, kCurveIdle);
        return;
    }
    // This equals 2 sin²(delta), near zero when the point lies almost straight ahead or straight
    // behind. The arc's radius would then be huge, so a plain rate is used.
    const float c = 1.0f - std::cos(2.0f * delta);
    if (c <= 0.01f)
    {
        mController->SetTrackIntensity(kCurveOverlay, kCurveIdle);
        mMovingTurnRate = kTwoPi;
        return;
    }
    const float length = std::sqrt(lengthSq);
    // The circle that leaves along the current facing and passes through the point: length / (2
    // |sin delta|). With length 4 and delta pi/6, c is 0.5 and the radius is 4.
    const float radius = length / std::sqrt(2.0f * c);
    const bool mirrored = delta > 0.0f;
    mController->UpdateMirrorForTrack(kCurveOverlay, mirrored);
    const bool mainMirrored = (mController->ExecutingFlags() & kMirrorFlag) != 0;
    // When the overlay and the main animation are mirrored differently, their steps are half a
    // cycle apart, so the phase lock is shifted by half.
    mController->UpdateTrackPhaseLockOffset(kCurveOverlay, mirrored != mainMirrored ? 0.5f : 0.0f);
    const float styleSpeed = GetMovementVelocityFromStyle(mWalkRunStyle);
    const float omega = std::max(mUseSpeed, styleSpeed) / radius * GetTrackScaleVelocityFactor();
    // omega is the turn rate the arc itself needs. Above 2 pi the turn becomes practically
    // instant; below pi it gets a fixed 1.25 pi; between them, omega 4 gives about 11.1, well
    // ahead of the arc.
    if (omega > kTwoPi)
        mMovingTurnRate = 100.0f * omega;
    else if (omega < kPi)
        mMovingTurnRate = 1.25f * kPi;
    else
        mMovingTurnRate = kPi + 2.0f * omega;
    const float r = styleSpeed / mMovingTurnRate;
    // The tighter the arc, the stronger the overlay. A style speed of 0 makes r 0, and the test
    // avoids dividing by it.
    if (r > 0.0f)
        mController->SetTrackIntensity(kCurveOverlay, 16.0f * GetMinWalkTurnRadius() / (kTwoPi * r));
}
