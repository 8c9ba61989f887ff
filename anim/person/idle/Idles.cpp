// What a person plays when it has nothing else to play: a default idle,
// now and then a long idle, an impatient idle while it waits, optional
// idles that show a burning person or a critical motive, and the idles of
// its traits.
#include "anim/person/core/SAnimator2.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/math/EMath.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/traits/TraitManager.h"

#include <cstdlib>

namespace
{

// Chooses and starts what runs on the idle track. handleIdleAnimation advances the timers, copies
// the person's idle state and, once the track has finished or impatience sets in, gets a standard
// animation index, mostly from selectRandomIdle. StdAnim turns that index into an id, where 0
// counts as no animation. Optional, long, impatient and trait idles are requested first and played
// by a later call once loaded, so the bits in mFlags and the pending fields carry each request
// from call to call. SelectOptionalIdle can overrule the ordinary choice, and
// SelectAlgorithmicIdle makes the same choice without starting a track.
struct MiscTweakTool
{
    // The test uses this value less one: four picks give the default idle, the fifth requests a
    // long idle but still returns the default, and the sixth can play it if it is loaded by then.
    static constexpr int kReselectIdleCount = 5;
    static constexpr float kImpatientWaitTime = 3.0f;
    static constexpr float kIdleAnimWaitTime = 10.0f;
    // Scales the negative value the optional idle timer restarts from. A random factor of 0.5
    // restarts it at -2.5, so the next wait for 10 lasts 12.5.
    static constexpr float kIdleAnimWaitTimeDeviation = 5.0f;
    // Rolled once each time the optional idle timer runs out in the normal state, not every frame.
    static constexpr float kTraitIdleAnimChance = 0.2f;
};

struct BlendingTweakTool
{
    static constexpr float kBlendToDefaultIdle = 0.5f;
    static constexpr float kTurnToIdleBlendTime = 0.3f;
    static constexpr float kDefaultBlendTime = 0.2f;
    static constexpr float kFastRemoveBlendTime = 0.1f;
};

// Standard animation indexes of the idles.
constexpr int kDefaultIdle = 70;
constexpr int kLongIdles[3] = {67, 68, 69};
constexpr int kImpatientIdle = 65;
constexpr int kImpatientIdleLong = 66;
constexpr int kSwimIdle = 83;
constexpr int kBurningIdles[2] = {103, 104};
// The optional motion animations, by the motive that colours the motion.
constexpr int kMotionOfFirstMotive = 59;
constexpr int kMotionOfThirdMotive = 18;

// The person's idle states.
enum IdleState
{
    kIdleNormal = 0,
    kIdleSpecial1 = 1,
    kIdleSpecial2 = 2,
    kIdleWaiting = 3,
    kIdleNone = 4,
    kIdleSwimming = 5,
};

// The critical motives that show an idle of their own.
constexpr unsigned int kFirstMotive = 0x1000000;
constexpr unsigned int kSecondMotive = 0x1000001;
constexpr unsigned int kThirdMotive = 0x1000002;
// A trait whose holders do not mind burning.
constexpr int kTraitFireproof = 0x11000007;

// Resolves a standard index for this person. Callers test the result for 0 before they play it.
unsigned int StdAnim(cXPerson* person, int index)
{
    AnimRef anim;
    GetStdAnimRef(person, index, anim);
    return anim.id;
}

// Looks only at object slot 0; a null person or an empty slot counts as not carrying.
bool Carries(const cXPerson* person)
{
    const ObjectSlot* held = person ? person->GetObjectSlot(0) : nullptr;
    return held && held->occupant != 0;
}

} // namespace

void SAnimator2::SetIdleAnimPlaybackParameters(EACTrack* track)
{
    // Callers pass on the result of starting a track, which is null when there was no animation to
    // start.
    if (!track)
        return;
    mController->SetTrackSpeed(track, mTimeMultiplier);
    // Worked out on the first call and kept, as this runs for every idle that starts.
    static const unsigned int kIdleToSit = EResourceManager::CalcId("S_IDLE_TO_SIT");
    // The transition into sitting has to end, so it keeps its own end mode, while the other idles
    // repeat.
    if (track->m_animId != kIdleToSit)
        track->m_def.endMode = EAnimDef::kLoop;
}

// Holds a single request. Asking again for the same animation changes nothing, which lets callers
// repeat the request every frame; a different animation replaces the one that waits.
void SAnimator2::SetPendingOptionalAnim(AnimRef& anim)
{
    if (mFlags & kPendingOptionalValid)
    {
        if (mPendingOptionalAnim == anim.id || mPendingOptionalAnim == 0)
            return;
        ClearOptionalPendingAnim();
    }
    PreloadAnim(anim.id);
    mPendingOptionalAnim = anim.id;
    mFlags |= kPendingOptionalValid;
}

// Drops the request only. The chosen index in mOptionalIdleLoaded stays, so LoadOptionalIdleAnim
// can raise the same request again.
void SAnimator2::ClearOptionalPendingAnim()
{
    if ((mFlags & kPendingOptionalValid) && mPendingOptionalAnim != 0)
    {
        mPendingOptionalAnim = 0;
        mFlags &= ~static_cast<unsigned int>(kPendingOptionalValid);
    }
}

// Does not wait for the load: it renews the request and returns the id, and callers then ask
// IsPreloaded. The id is 0 when no optional idle is chosen.
AnimRef SAnimator2::LoadOptionalIdleAnim()
{
    AnimRef anim;
    if (mOptionalIdleLoaded == 0)
        return anim;
    anim.id = StdAnim(mPerson, mOptionalIdleLoaded);
    SetPendingOptionalAnim(anim);
    return anim;
}

// Forgets the choice as well as the request, so a later LoadOptionalIdleAnim returns nothing until
// a new optional idle is selected.
void SAnimator2::UnloadOptionalIdleAnim()
{
    if (mFlags & kPendingOptionalValid)
        ClearOptionalPendingAnim();
    mOptionalIdleLoaded = 0;
}

// The count restarts too, so a full run of default idles has to pass before another long idle is
// requested.
void SAnimator2::UnloadPendingLongIdleAnim()
{
    mIdleCount = 0;
    mLongIdlePending = 0;
    mFlags &= ~static_cast<unsigned int>(kLongIdlePreload);
}

// Writes index in every case, and returns true only when it differs from the default idle. It is
// not a pure query: it may bring up the thought balloon of the critical motive.
bool SAnimator2::SelectOptionalIdle(int& index)
{
    index = kDefaultIdle;
    if (!mPerson || mIdleState != kIdleNormal || mPerson->IsCarryingDCObject() || mLocomotionState == 1)
        return false;
    // A burning person skips the wait; for others a timer of exactly 10 still counts as waiting.
    if (mOptionalIdleTimer <= MiscTweakTool::kIdleAnimWaitTime && !mPerson->IsBurning())
        return false;
    if (mPerson->IsGhost())
        return false;
    const Neighbor* record = mPerson->GetNeighbor();
    // A burning person with the trait falls through to the critical motives below. A person
    // without a record is treated as lacking the trait.
    if (mPerson->IsBurning() && !(record && record->HasTrait(kTraitFireproof)))
        index = GetLocomotionAnimIndex(std::rand() % 2 == 0 ? kBurningIdles[0] : kBurningIdles[1]);
    else if (Simulation::CommodityManager* commodities = mPerson->GetCommodityManager())
    {
        commodities->ShowCurrentCriticalMotiveThoughtBalloon();
        const auto* pair = commodities->GetCurrentCriticalPair();
        // Without a critical pair the motive is 0, which matches none of the three, so the default
        // idle stands.
        const unsigned int motive = pair ? static_cast<unsigned int>(pair->motive) : 0;
        if (motive == kFirstMotive)
            index = GetLocomotionAnimIndex(58);
        else if (motive == kSecondMotive)
            index = GetLocomotionAnimIndex(62);
        else if (motive == kThirdMotive)
            index = GetLocomotionAnimIndex(60);
    }
    return index != kDefaultIdle;
}

// Returns a standard index and also updates the long and optional idle bookkeeping, so each call
// counts as one pick. An optional idle wins over a long one, and a long one over the default.
int SAnimator2::selectRandomIdle()
{
    const int idle = GetLocomotionAnimIndex(kDefaultIdle);
    int optional = kDefaultIdle;
    if (SelectOptionalIdle(optional))
    {
        // The optional idle displaces a long idle that was still waiting to load.
        mLongIdlePending = 0;
        mFlags &= ~static_cast<unsigned int>(kLongIdlePreload);
        // A changed choice must cancel the old request first, or the earlier animation would still
        // be the one waited for.
        if (mOptionalIdleLoaded != 0 && mOptionalIdleLoaded != optional)
            UnloadOptionalIdleAnim();
        mOptionalIdleLoaded = static_cast<unsigned char>(optional);
        return optional;
    }
    UnloadOptionalIdleAnim();
    mFlags &= ~static_cast<unsigned int>(kLongIdlePlaying | kOptionalIdlePlaying);
    // Long idles come up only out of a running idle. When neither idle track executes, the person
    // has just come from something else and gets the default first.
    if (!(mController->ExecutingFlags() & (kIdleTrack | kIdleSkillTrack)))
    {
        mLongIdlePending = 0;
        mFlags &= ~static_cast<unsigned int>(kLongIdlePreload);
        return idle;
    }
    if (mLongIdlePending != 0)
    {
        const unsigned int anim = StdAnim(mPerson, mLongIdlePending);
        // Until the long idle is served the default idle keeps returning, so the person never
        // stands without an animation during the load.
        if (anim != 0 && _animman.IsServed(anim))
        {
            const int chosen = mLongIdlePending;
            mLongIdlePending = 0;
            mIdleCount = 0;
            mFlags &= ~static_cast<unsigned int>(kLongIdlePreload);
            mFlags |= kLongIdlePlaying;
            return chosen;
        }
        // The flag keeps the preload to one request while later picks go on waiting.
        if (!(mFlags & kLongIdlePreload))
        {
            PreloadAnim(anim);
            mFlags |= kLongIdlePreload;
        }
    }
    else if (mIdleCount >= MiscTweakTool::kReselectIdleCount - 1)
    {
        // Takes the low byte and its remainder by 3: a random 261 gives 5, remainder 2, hence
        // index 69.
        const int r = (std::rand() & 0xFF) % 3;
        int chosen = r == 1 ? kLongIdles[1] : r == 2 ? kLongIdles[2] : kLongIdles[0];
        // A male who carries something always gets the middle long idle, whatever was drawn.
        if (mPerson && mPerson->IsMale() && (Carries(mPerson) || (mFlags & kCarryPlaying)))
            chosen = kLongIdles[1];
        mLongIdlePending = static_cast<unsigned char>(GetLocomotionAnimIndex(chosen));
        const unsigned int anim = StdAnim(mPerson, mLongIdlePending);
        // An animation already served needs no request; the next pick finds it and plays it.
        if (anim != 0 && !_animman.IsServed(anim))
        {
            PreloadAnim(anim);
            mFlags |= kLongIdlePreload;
        }
    }
    ++mIdleCount;
    return idle;
}

// Starts an idle at once, without waiting for the idle track to finish. The optional idle is
// decided a second time after the general pick, and this second decision is the one that counts.
void SAnimator2::StartDefaultIdle()
{
    int chosen = selectRandomIdle();
    mOptionalIdleLoaded = 0;
    int optional = kDefaultIdle;
    if (SelectOptionalIdle(optional))
    {
        UnloadOptionalIdleAnim();
        mOptionalIdleLoaded = static_cast<unsigned char>(optional);
        chosen = optional;
    }
    else
        mFlags &= ~static_cast<unsigned int>(kOptionalIdlePlaying);
    if (mOptionalIdleLoaded != 0)
    {
        mLongIdlePending = 0;
        mFlags &= ~static_cast<unsigned int>(kLongIdlePreload);
        const AnimRef pending = LoadOptionalIdleAnim();
        // Nothing is started yet. The request stays set, and handleIdleAnimation plays the
        // animation when it has loaded.
        if ((mFlags & kPendingOptionalValid) && !IsPreloaded(pending.id))
            return;
    }
    AnimRef anim;
    anim.id = StdAnim(mPerson, chosen);
    EACTrack* track = anim.id != 0 ? mController->SetTrackAnim(kIdleTrack, anim.id, -1,
                                                               BlendingTweakTool::kBlendToDefaultIdle, nullptr)
                                   : nullptr;
    // Getting here with the request set means its animation has loaded, so it is marked as playing
    // and the request is closed.
    if (mFlags & kPendingOptionalValid)
    {
        if (mPendingOptionalAnim == anim.id)
            mFlags |= kOptionalIdlePlaying;
        ClearOptionalPendingAnim();
    }
    SetIdleAnimPlaybackParameters(track);
    SetSkillName(anim);
    IdleOverlayHook();
}

// Runs once a frame. Most frames only advance the timers and leave early; a new animation is
// chosen when the track completes, when the wait turns impatient, or when a requested optional
// idle has loaded.
void SAnimator2::handleIdleAnimation()
{
    if (!mPerson)
        return;
    // Counts in every idle state, before the state is looked at; several states below set it back
    // to 0.
    mOptionalIdleTimer += _dt;
    const int state = mPerson->GetIdleState();
    if (PersonDisplay* display = GetDisplayTav())
        display->DrawTav(true);
    mFlags &= ~static_cast<unsigned int>(kNoIdleOverlays);
    if (!mIdleInitialized || mIdleState != state)
        SetIdleInitialized(true);
    mIdleState = state;
    const bool done = mController->IsTrackAnimComplete(kIdleTrack | kIdleSkillTrack);
    bool impatient = false;
    if (state == kIdleWaiting)
    {
        // True only in the frame that crosses the limit: 2.98 plus a step of 0.03 gives 3.01 and
        // interrupts the current idle, while the next frame already starts above 3 and waits for
        // the track to end.
        const bool before = mIdleTimer > MiscTweakTool::kImpatientWaitTime;
        mIdleTimer += _dt;
        impatient = !before && mIdleTimer > MiscTweakTool::kImpatientWaitTime;
    }
    const bool turning = (mController->ExecutingFlags() & kTurnTracks) != 0;
    // With monitor set, the track monitored so far is faded out and detached before the new one
    // takes its place, so that two of them do not stay blended in.
    auto playOnIdleTrack = [&](unsigned int anim, float blend, bool monitor) {
        EACTrack* track = nullptr;
        if (monitor)
        {
            if (mMonitoredTrack)
                mController->SetTrackBlendSmooth(mMonitoredTrack, 0.0f, BlendingTweakTool::kFastRemoveBlendTime, 0.01f);
            DetachMonitoredTrack();
            track = mController->SetTrackAnim(kIdleTrack, anim, -1, blend, nullptr);
            mMonitoredTrack = track;
        }
        else
            track = mController->SetTrackAnim(kIdleTrack, anim, -1, blend, nullptr);
        return track;
    };
    // An open request holds back every other choice. The running idle goes on until the optional
    // one has loaded, and then gives way to it without waiting for its own end.
    if (mFlags & kPendingOptionalValid)
    {
        const AnimRef pending = LoadOptionalIdleAnim();
        if (pending.id != 0 && IsPreloaded(pending.id))
        {
            mFlags |= kOptionalIdlePlaying;
            SetSkillName(pending);
            // During a turn the idle blends in over 0.3 and becomes the monitored track.
            EACTrack* track = turning ? playOnIdleTrack(pending.id, BlendingTweakTool::kTurnToIdleBlendTime, true)
                                      : playOnIdleTrack(pending.id, -1.0f, false);
            SetIdleAnimPlaybackParameters(track);
            ClearOptionalPendingAnim();
        }
        return;
    }
    if (!done && !impatient)
        return;
    int index = -1;
    switch (state)
    {
    case kIdleNormal:
        // Must come before the timer is reset below, because SelectOptionalIdle needs to see the
        // timer above 10 to offer anything.
        index = selectRandomIdle();
        mIdleTimer = 0.0f;
        if (mOptionalIdleTimer > MiscTweakTool::kIdleAnimWaitTime)
        {
            Simulation::CommodityManager* commodities = mPerson->GetCommodityManager();
            // A trait idle is only noted here. It is left out while an optional idle plays or when
            // the person has no traits.
            if (!(mFlags & kOptionalIdlePlaying) && commodities && commodities->GetTraitCount() > 0 &&
                Rndf() < MiscTweakTool::kTraitIdleAnimChance)
                mTraitIdlePending = true;
            mOptionalIdleTimer = -MiscTweakTool::kIdleAnimWaitTimeDeviation * Rndf();
        }
        break;
    case kIdleSpecial1:
    case kIdleSpecial2:
        // These two states serve directly as standard indexes 1 and 2.
        index = state;
        mIdleTimer = 0.0f;
        mOptionalIdleTimer = 0.0f;
        break;
    case kIdleWaiting:
        // The wait timer is not reset in this state, so once past 3 each following pick is the
        // long impatient idle until another state clears the timer.
        if (mIdleTimer > MiscTweakTool::kImpatientWaitTime)
            index = kImpatientIdleLong;
        else if (done)
            index = selectRandomIdle();
        break;
    case kIdleNone:
        // The index stays -1, so no new animation starts; the track that runs is left alone.
        UnloadOptionalIdleAnim();
        mIdleTimer = 0.0f;
        mOptionalIdleTimer = 0.0f;
        break;
    case kIdleSwimming:
        index = kSwimIdle;
        mIdleTimer = 0.0f;
        mOptionalIdleTimer = 0.0f;
        break;
    default:
        break;
    }
    if (index < 0)
        return;
    // An optional idle that has not loaded ends the call here, and the open request is picked up
    // by the earlier branch in the next frames.
    if (mOptionalIdleLoaded != 0)
    {
        const AnimRef pending = LoadOptionalIdleAnim();
        if ((mFlags & kPendingOptionalValid) && !IsPreloaded(pending.id))
            return;
    }
    AnimRef anim;
    anim.id = StdAnim(mPerson, index);
    // An idle state without an animation of its own (a sitter's, where the
    // tables give none) plays nothing. Naming nothing would also unname the
    // skill the tree still plays, which then never ends.
    if (anim.id == 0)
        return;
    SetSkillName(anim);
    EACTrack* track = nullptr;
    // A turn takes precedence, and a trait idle that is pending keeps waiting until the turn is
    // over.
    if (turning)
        track = playOnIdleTrack(anim.id, BlendingTweakTool::kTurnToIdleBlendTime, true);
    else if (mTraitIdlePending && !mTraitIdleLoading)
    {
        // A trait idle goes through three stages over several calls: draw a trait and request its
        // animation, play the ordinary idle while that loads, then play the trait's own.
        mTraitIdleAnimId = 0;
        if (Simulation::CommodityManager* commodities = mPerson->GetCommodityManager())
        {
            const unsigned int trait = static_cast<unsigned int>(commodities->GetRandomTrait());
            const int species = mPerson->GetSpecies();
            // The species picks the trait's animation, so only 0 to 7 are let through; otherwise
            // the id stays 0.
            if (trait != 0 && species >= 0 && species < 8)
                mTraitIdleAnimId = Simulation::TraitManager::GetTrait(trait).GetResourceId(species);
        }
        PreloadAnim(mTraitIdleAnimId);
        mTraitIdleLoading = true;
        selectRandomIdle();
        SetIdleAnimPlaybackParameters(playOnIdleTrack(anim.id, BlendingTweakTool::kBlendToDefaultIdle, false));
        return;
    }
    else if (mTraitIdlePending && !IsPreloaded(mTraitIdleAnimId))
    {
        // A trait idle the disc does not hold never loads: it is given up.
        if (!IsKnownAnim(mTraitIdleAnimId))
            mTraitIdlePending = mTraitIdleLoading = false;
        selectRandomIdle();
        SetIdleAnimPlaybackParameters(playOnIdleTrack(anim.id, BlendingTweakTool::kBlendToDefaultIdle, false));
        return;
    }
    else if (mTraitIdlePending)
    {
        // Both flags are cleared together, which allows a new trait to be drawn later.
        mTraitIdlePending = false;
        mTraitIdleLoading = false;
        track = playOnIdleTrack(mTraitIdleAnimId, -1.0f, false);
    }
    else
        track = playOnIdleTrack(anim.id, -1.0f, false);
    SetIdleAnimPlaybackParameters(track);
    if (mFlags & kPendingOptionalValid)
    {
        if (mPendingOptionalAnim == anim.id)
            mFlags |= kOptionalIdlePlaying;
        ClearOptionalPendingAnim();
    }
}

// Chooses nothing itself: it only plays an optional idle that was requested elsewhere, on the idle
// skill track. While new idles are barred the request stays open.
void SAnimator2::handleSkillIdleAnimation()
{
    if (PersonDisplay* display = GetDisplayTav())
        display->DrawTav(true);
    if ((mFlags & kNoNewIdleAnim) || !(mFlags & kPendingOptionalValid))
        return;
    const AnimRef pending = LoadOptionalIdleAnim();
    if (pending.id == 0 || !IsPreloaded(pending.id))
        return;
    mFlags |= kOptionalIdlePlaying;
    EACTrack* track = mController->SetTrackAnim(kIdleSkillTrack, pending.id, -1, -1.0f, nullptr);
    SetSkillName(pending);
    SetIdleAnimPlaybackParameters(track);
    ClearOptionalPendingAnim();
}

// Can be called every frame: the playing flag stops a restart and the preload flag a second
// request. An optional idle still waiting is dropped on each call.
void SAnimator2::handleImpatientIdleAnimation()
{
    if (!(mFlags & kImpatientPlaying))
    {
        const unsigned int anim = StdAnim(mPerson, GetLocomotionAnimIndex(kImpatientIdle));
        if (anim != 0 && _animman.IsServed(anim))
        {
            // Sets the position to the start, so the gesture is seen from its beginning.
            if (EACTrack* track =
                    mController->SetTrackAnim(kIdleTrack, anim, -1, BlendingTweakTool::kDefaultBlendTime, nullptr))
                mController->SetTrackPos(track, 0.0f, false);
            mFlags |= kImpatientPlaying;
            mFlags &= ~static_cast<unsigned int>(kImpatientPreload);
        }
        else if (anim != 0 && !(mFlags & kImpatientPreload))
        {
            PreloadAnim(anim);
            mFlags |= kImpatientPreload;
        }
    }
    ClearOptionalPendingAnim();
}

// Only allows the animation to be requested again; the flag that marks it as playing is left as it
// is.
void SAnimator2::clearImpatientIdleAnimation()
{
    mFlags &= ~static_cast<unsigned int>(kImpatientPreload);
}

// Hands the chosen animation to the caller. It returns 0 when there is nothing to play, 2 when an
// optional idle is still loading and 1 when that is ready; for an ordinary idle the result is that
// of loadSkillAnim.
int SAnimator2::SelectAlgorithmicIdle(AnimRef& anim)
{
    anim.id = 0;
    if (!mPerson)
        return 0;
    mIdleState = mPerson->GetIdleState();
    int index = -1;
    switch (mIdleState)
    {
    case kIdleNormal:
    case kIdleWaiting:
        index = selectRandomIdle();
        mIdleTimer = 0.0f;
        break;
    case kIdleSpecial1:
    case kIdleSpecial2:
        index = GetLocomotionAnimIndex(mIdleState);
        mIdleTimer = 0.0f;
        break;
    case kIdleSwimming:
        index = kSwimIdle;
        mIdleTimer = 0.0f;
        break;
    case kIdleNone:
        UnloadOptionalIdleAnim();
        mIdleTimer = 0.0f;
        break;
    default:
        break;
    }
    if (index < 0)
        return 0;
    // A chosen optional idle takes the place of the index found above.
    if (mOptionalIdleLoaded == 0)
    {
        anim.id = StdAnim(mPerson, index);
        return loadSkillAnim(anim);
    }
    anim = LoadOptionalIdleAnim();
    return (mFlags & kPendingOptionalValid) && !IsPreloaded(anim.id) ? 2 : 1;
}

namespace
{

// Which motive colours a person's motion: none in this game, so no set of
// optional motion animations is ever loaded.
unsigned int MotiveForOptionalMotion()
{
    return 0;
}

} // namespace

void SAnimator2::LoadSMOptionalMotionAnims()
{
    // The two sets share mOptionalMotionAnimsLoaded, so the other set must be unloaded before this
    // one is recorded; afterwards it would wipe the new value.
    UnloadDCOptionalMotionAnims();
    const unsigned int motive = MotiveForOptionalMotion();
    if (motive == 0)
        return;
    mOptionalMotionAnimsLoaded = static_cast<int>(motive);
    mFlags |= kSMOptionalMotion;
    PreloadAnim(
        StdAnim(mPerson, GetLocomotionAnimIndex(motive == kThirdMotive ? kMotionOfThirdMotive : kMotionOfFirstMotive)));
}

// The counterpart for the other set. With a motive of 0 its whole effect is to unload both the
// flag and the record of the first set.
void SAnimator2::LoadDCOptionalMotionAnims()
{
    UnloadSMOptionalMotionAnims();
    const unsigned int motive = MotiveForOptionalMotion();
    if (motive == 0)
        return;
    mOptionalMotionAnimsLoaded = static_cast<int>(motive);
    mFlags |= kDCOptionalMotion;
    PreloadAnim(
        StdAnim(mPerson, GetLocomotionAnimIndex(motive == kThirdMotive ? kMotionOfThirdMotive : kMotionOfFirstMotive)));
}

void SAnimator2::UnloadSMOptionalMotionAnims()
{
    mFlags &= ~static_cast<unsigned int>(kSMOptionalMotion);
    mOptionalMotionAnimsLoaded = 0;
}

void SAnimator2::UnloadDCOptionalMotionAnims()
{
    mFlags &= ~static_cast<unsigned int>(kDCOptionalMotion);
    mOptionalMotionAnimsLoaded = 0;
}

// States 12 to 20 ask for the second motion set and all others drop it. The optional idle survives
// only a change to state 9: going from 0 to 9 keeps it, while going from 9 to 0 or from 0 to 13
// drops it.
void SAnimator2::CheckOptionalMotionAnimStatusOnStateChange(int newState)
{
    if (newState >= 12 && newState <= 20)
        LoadDCOptionalMotionAnims();
    else
        UnloadDCOptionalMotionAnims();
    if ((mAnimState == 0 || mAnimState == 9) && newState != 9)
        UnloadOptionalIdleAnim();
}
