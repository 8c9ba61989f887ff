// The animate and idle-animate primitives of a person's trees. Each call is
// one tick: the first starts the animation, later ones hand the tree the
// animation's events and say whether it still plays.
#include "anim/person/core/TavAnimators.h"
#include "foundation/text/Sscanf.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/social/manager/PersonSocialManager.h"

#include <algorithm>

namespace
{

struct BlendingTweakTool
{
    // Blend time given to SetTrackAnim when a skill takes over from an idle; in other cases
    // startSkill passes -1.
    static constexpr float kIdleToSkillBlendTime = 0.3f;
};

// Raised when a parameter index from the tree lies outside the frame's parameters, or when there
// is no frame or parameter array at all.
constexpr short kErrFrameIndex = 8;
constexpr short kErrNoObject = 23;
// Person data entry the skill clears when it ends.
constexpr int kSkillPersonData = 3;

// An event note carries its value as text: a note reading "12" hands the tree 12.
int AtoINote(const EAnimNote& note)
{
    return AtoI(note.text.c_str());
}

int NoteCount(AnimRefId anim)
{
    const EAnimNoteList* notes = SAnimator2::NotesOfAnim(anim);
    return notes ? notes->GetSize() : 0;
}

// The notes a resumed skill has already passed at its cursor: those before
// it, or after it when it plays backwards. A load keeps the count of the
// skill's notes but not how many were handled; without this the notes
// before the cursor would reach the tree again when the skill ends.
int NotesPassed(AnimRefId anim, int cursor, bool backwards)
{
    const EAnimNoteList* notes = SAnimator2::NotesOfAnim(anim);
    int passed = 0;
    // A note exactly at the cursor does not count as passed. With notes at 100, 400 and 900 and
    // the cursor at 400, one note is passed forwards (100) and one backwards (900).
    for (int i = 0; notes && i < notes->GetSize(); ++i)
        passed += backwards ? (*notes)[i]->time > cursor : (*notes)[i]->time < cursor;
    return passed;
}

// The time of the animation's last note, milliseconds; -1 without notes.
int LastNoteTime(AnimRefId anim)
{
    const EAnimNoteList* notes = SAnimator2::NotesOfAnim(anim);
    return notes ? (*notes)[notes->GetSize() - 1]->time : -1;
}

} // namespace

// Turns the record's index into an animation id. Returns 1 when resolved, 0 when a social
// animation is not available, and -1 when the look-up finds it missing; a bad frame or a missing
// object returns what RaiseTreeError gives. A result of 1 can still come with id 0, which callers
// have to handle.
int SAnimator2::resolveSkillForPrimitive(StackElem* frame, const AnimateNewParam* param, AnimRef& anim)
{
    anim.id = 0;
    int index = param->GetAnimIndex();
    cXObject* object = nullptr;
    if (param->GetUsesStackVar())
    {
        if (!frame || !frame->params || index < 0 || index >= frame->GetNbParams())
            return mPerson->RaiseTreeError(kErrFrameIndex);
        // The record's index names a parameter whose value is the real index: with index 2 and
        // parameters 5, 0, 41 the animation index becomes 41. In this mode the object is the
        // frame's stack object, not the controlling one.
        index = frame->params[index];
        object = frame->stackObject != 0 ? cXObject::GetObjectFromID(frame->stackObject) : nullptr;
    }
    else
        object = mPerson->GetControllingObject();
    // Social animations come from the person's social manager, so the record's source and table
    // are not looked at. The 0 returned here passes through TryAnimate to the tree without
    // starting a skill.
    if (param->GetSocialization())
    {
        Simulation::Socializing::PersonSocialManager* social =
            Simulation::Socializing::GetPersonSocialManager(mPerson->GetNeighbor());
        unsigned int id = 0;
        if (!social || !social->GetSocialAnimRef(static_cast<short>(index), id) || id == 0)
            return 0;
        anim.id = id;
        return 1;
    }
    int result = 1;
    switch (param->GetSource())
    {
    case AnimateNewParam::kSourceObject:
        if (!object)
            return mPerson->RaiseTreeError(kErrNoObject);
        result = GetObjectAnimRef(object, mPerson, index, param->GetTableIndex() == AnimateNewParam::kSocialTableIndex,
                                  anim);
        break;
    case AnimateNewParam::kSourceGlobal:
        result = GetGlobalAnimRef(mPerson, index, anim);
        break;
    case AnimateNewParam::kSourcePersonStock:
        result = GetPersonStockAnimRef(mPerson, index, anim);
        break;
    case AnimateNewParam::kSourceMisc:
        result = GetMiscAnimRef(mPerson, index, anim);
        break;
    // An unknown source leaves the result at 1 and the id at 0; TryAnimate treats that as nothing
    // to play and ends the skill.
    default:
        break;
    }
    // The lookup has reported a missing animation itself.
    if (result == -1)
        g_bTreeAssert = true;
    return result == -1 ? -1 : 1;
}

// Same look-up for the idle record, which has no social case. The stack is consulted under its own
// flag, GetUsesStackVarForAnimID, because TryIdleAnimate reads GetUsesStackVar as a request for an
// algorithmic idle.
int SAnimator2::resolveSkillForPrimitive(StackElem* frame, const IdleAnimateParam* param, AnimRef& anim)
{
    anim.id = 0;
    int index = param->GetAnimIndex();
    cXObject* object = nullptr;
    if (param->GetUsesStackVarForAnimID())
    {
        if (!frame || !frame->params || index < 0 || index >= frame->GetNbParams())
            return mPerson->RaiseTreeError(kErrFrameIndex);
        index = frame->params[index];
        object = frame->stackObject != 0 ? cXObject::GetObjectFromID(frame->stackObject) : nullptr;
    }
    else
        object = mPerson->GetControllingObject();
    int result = 1;
    switch (param->GetSource())
    {
    case AnimateNewParam::kSourceObject:
        if (!object)
            return mPerson->RaiseTreeError(kErrNoObject);
        result = GetObjectAnimRef(object, mPerson, index,
                                  param->GetAnimTableIndex() == AnimateNewParam::kSocialTableIndex, anim);
        break;
    case AnimateNewParam::kSourceGlobal:
        result = GetGlobalAnimRef(mPerson, index, anim);
        break;
    case AnimateNewParam::kSourcePersonStock:
        result = GetPersonStockAnimRef(mPerson, index, anim);
        break;
    case AnimateNewParam::kSourceMisc:
        result = GetMiscAnimRef(mPerson, index, anim);
        break;
    default:
        break;
    }
    if (result == -1)
        g_bTreeAssert = true;
    return result == -1 ? -1 : 1;
}

// Returns 1 when the animation can start, 2 while it is loading and -1 when it is unknown. Id 0
// also gives 1, since there is nothing to wait for. Callers repeat the call each tick until the
// answer is no longer 2.
int SAnimator2::loadSkillAnim(AnimRef anim)
{
    if (anim.id == 0)
        return 1;
    // An id the disc does not list would never arrive, and the tree would
    // wait for it for ever: it is a missing animation.
    if (!IsKnownAnim(anim.id))
    {
        ReportMissingAnimation(mPerson, "skill", 0);
        g_bTreeAssert = true;
        return -1;
    }
    PreloadEvents(anim.id);
    return PreloadAnim(anim.id) ? 1 : 2;
}

namespace
{

// Asks for a resource once; the pointer comes with the reference the
// request took, at once when the resource is in memory, or once it has
// arrived from the disc.
template <typename T>
void Arrive(EResourceManager& manager, unsigned int id, TRPtr<T>& slot)
{
    // A slot already filled is left alone, so repeated polling fetches the pointer once.
    if (!slot && manager.IsLoaded(id))
        slot = static_cast<T*>(manager.GetRef(id));
}

// An animation whose note track the disc does not hold plays without notes:
// waiting for the track would hold every timed skill of the person still.
bool HasNoteTrack(const ERAnim& anim)
{
    const unsigned int id = anim.m_noteTrackId;
    // The track counts as present when it is already in memory or when its size is not zero; id 0
    // means the animation names none.
    return id != 0 && (g_notetracksman.IsLoaded(id) || g_notetracksman.GetSize(id) != 0);
}

} // namespace

// Polled until it returns true. The first call requests the animation, a later one finds it and
// requests its note track, and a further one finds that. After each request at least one
// CheckAnimPreload has to pass before the result is looked at. An animation without a note track
// can be ready on the second call.
bool SAnimator2::PreloadAnim(unsigned int id)
{
    if (!IsKnownAnim(id))
        return false;
    // A new request is seen only after the frame that drains the loader,
    // even when the animation happened to be in memory already: when it is
    // there depends on the loader thread's speed.
    auto entry = mPreloadedAnims.find(id);
    if (entry == mPreloadedAnims.end())
    {
        TRPtr<ERAnim> held;
        held = static_cast<ERAnim*>(_animman.AddRefAsync(id));
        entry = mPreloadedAnims.emplace(id, held).first;
        mFreshPreloads.insert(id);
    }
    if (mFreshPreloads.count(id))
        return false;
    Arrive(_animman, id, entry->second);
    if (!entry->second)
        return false;
    const unsigned int notesId = entry->second->m_noteTrackId;
    if (!HasNoteTrack(*entry->second))
        return true;
    auto notes = mPreloadedNotes.find(id);
    // The track's id is stored in the animation, so it can be requested only after the animation
    // has arrived. Marking the id fresh again makes the notes wait a frame as well.
    if (notes == mPreloadedNotes.end())
    {
        TRPtr<ERNoteTracks> held;
        held = static_cast<ERNoteTracks*>(g_notetracksman.AddRefAsync(notesId));
        notes = mPreloadedNotes.emplace(id, held).first;
        mFreshPreloads.insert(id);
        return false;
    }
    Arrive(g_notetracksman, notesId, notes->second);
    return static_cast<bool>(notes->second);
}

// Moves every pending load one stage on, so that animations requested once still get their notes
// when nobody calls PreloadAnim for them again.
void SAnimator2::CheckAnimPreload()
{
    for (auto& [id, anim] : mPreloadedAnims)
    {
        if (mFreshPreloads.count(id))
            continue;
        Arrive(_animman, id, anim);
        // The notes are asked for once the animation names them.
        if (anim && HasNoteTrack(*anim) && !mPreloadedNotes.count(id))
            PreloadAnim(id);
    }
    // Note tracks requested in the loop above are still marked fresh and are passed over here;
    // they are looked at on the next call.
    for (auto& [id, notes] : mPreloadedNotes)
    {
        const auto anim = mPreloadedAnims.find(id);
        if (!mFreshPreloads.count(id) && anim != mPreloadedAnims.end() && anim->second)
            Arrive(g_notetracksman, anim->second->m_noteTrackId, notes);
    }
    // What was asked for up to here is served when this frame drains the
    // loader.
    mFreshPreloads.clear();
}

// True while a request is fresh or a slot is still empty. TryIdleAnimate holds back on this, so an
// idle waits for all of the person's preloads and not just its own.
bool SAnimator2::IsAnyAnimPreloading() const
{
    if (!mFreshPreloads.empty())
        return true;
    for (const auto& [id, anim] : mPreloadedAnims)
    {
        if (!anim)
            return true;
    }
    for (const auto& [id, notes] : mPreloadedNotes)
    {
        if (!notes)
            return true;
    }
    return false;
}

// Gives the same answer as PreloadAnim but requests nothing and changes no state, so it can be
// asked about an animation that somebody else is loading.
bool SAnimator2::IsPreloaded(unsigned int id) const
{
    if (mFreshPreloads.count(id))
        return false;
    const auto entry = mPreloadedAnims.find(id);
    if (entry == mPreloadedAnims.end() || !entry->second)
        return false;
    if (!HasNoteTrack(*entry->second))
        return true;
    const auto notes = mPreloadedNotes.find(id);
    return notes != mPreloadedNotes.end() && notes->second;
}

void SAnimator2::PreloadAnimations()
{
    // The animations every class of animator needs stay in memory: the
    // references taken here are never given back.
    auto hold = [](const unsigned int* ids, int count) {
        for (int i = 0; i < count; ++i)
            if (IsKnownAnim(ids[i]))
                _animman.AddRefAsync(ids[i]);
    };
    hold(AdultTavAnimator::s_lRequiredAnimations, AdultTavAnimator::kNumRequiredAnimations);
    hold(ChildAnimator::s_lRequiredAnimations, ChildAnimator::kNumRequiredAnimations);
    hold(BabyAnimator::s_lRequiredAnimations, BabyAnimator::kNumRequiredAnimations);
}

void SAnimator2::ClearPreloadedAnims()
{
    // The reference of a load still under way is given back once it has
    // arrived.
    for (auto& [id, notes] : mPreloadedNotes)
    {
        // The note track's id can be read only through the animation's entry, so the notes have to
        // be dealt with before mPreloadedAnims is emptied. An empty slot has no pointer to
        // release, which is why its reference is given back by id.
        const auto anim = mPreloadedAnims.find(id);
        if (!notes && anim != mPreloadedAnims.end() && anim->second)
            g_notetracksman.DelRefAsync(anim->second->m_noteTrackId, kDelRefDefault);
    }
    mPreloadedNotes.clear();
    mFreshPreloads.clear();
    for (auto& [id, anim] : mPreloadedAnims)
    {
        if (!anim)
            _animman.DelRefAsync(id, kDelRefDefault);
    }
    mPreloadedAnims.clear();
}

// Handles records that only ask for loading; when handled is false the return value means nothing
// and the caller carries on. A load under way gives 0 here, where loadSkillAnim gives 2, and a
// failed look-up gives 1. Nothing is started, so a skill already playing is left as it is.
int SAnimator2::PreloadOnly(bool& handled, const AnimateNewParam* param, AnimRef& anim, StackElem* frame)
{
    handled = param->GetPreloadOnly();
    if (!handled)
        return 1;
    const int resolved = resolveSkillForPrimitive(frame, param, anim);
    if (resolved == -1)
        return 1;
    if (resolved == 0)
        return 0;
    if (anim.id == 0)
        return 1;
    if (!IsKnownAnim(anim.id))
    {
        ReportMissingAnimation(mPerson, "skill", 0);
        g_bTreeAssert = true;
        return -1;
    }
    PreloadEvents(anim.id);
    return PreloadAnim(anim.id) ? 1 : 0;
}

// Prepares a resume: the next startSkill of this same animation begins at the cursor, in
// milliseconds, instead of at zero. Passing id 0 cancels it. Clearing mSkillAnim keeps a following
// stopCurAnim from running out the events of a skill that has not begun yet.
void SAnimator2::SetRestoreSkill(AnimRefId anim, int cursor)
{
    mRestoreSkill = anim != 0;
    mRestoreSkillAnimId = anim;
    mEventCursor = cursor;
    mEventFraction = 0.0f;
    mSkillAnim = 0;
}

// Puts the skill on the controller's track or, without an instance, on a timer, and sets the event
// cursor to match. It uses up the restore request, so callers that need to know whether this was a
// resume must test for it beforehand.
bool SAnimator2::startSkill(AnimRef anim, bool backwards, eTrackFlags trackFlags, float startTime, bool mirrored)
{
    mFlags |= kCleanBoneParticles;
    const bool resuming = mRestoreSkill && mRestoreSkillAnimId == anim.id;
    TRPtr<ERAnim> forced;
    const ERAnim* held = nullptr;
    if (resuming)
    {
        // A resume needs the duration to turn its cursor into a position, so it takes its own
        // reference to the animation and releases it once the position is known.
        forced = static_cast<ERAnim*>(_animman.AddRef(anim.id));
        held = forced.Get();
    }
    else
        held = LoadedAnim(anim.id);
    const int duration = held ? held->m_duration : 0;
    // The outgoing skill's remaining events have to be run before mSkillAnim and the cursor are
    // overwritten, since both say where it stopped.
    if (mSkillAnim != 0)
        MakeSureAllAnimEventsAreDone(mSkillAnim, mEventCursor, (mFlags & kSkillBackwards) != 0, false);
    mSkillAnim = anim.id;
    float startPosition = 0.0f;
    if (resuming)
    {
        // Track positions are fractions of the animation: a cursor of 1500 in an animation of 6000
        // ms starts at 0.25. A duration of 0 starts at the beginning.
        startPosition = duration > 0
                            ? std::clamp(static_cast<float>(mEventCursor) / static_cast<float>(duration), 0.0f, 1.0f)
                            : 0.0f;
        forced.Release();
    }
    else
    {
        mEventCursor = 0;
        mEventFraction = 0.0f;
    }
    mRestoreSkill = false;
    mRestoreSkillAnimId = 0;
    mCurSkillAnimId = anim.id;
    mLoadedSkill.held = false;
    mSkillOnInstance = true;
    if (!mPerson || !mPerson->GetITavInstance())
    {
        // Nobody sees the person: the skill runs on a timer to its last
        // note.
        mSkillOnInstance = false;
        mSkillEndTime = 0.0f;
        mSkillElapsed = 0.0f;
        const int last = LastNoteTime(anim.id);
        if (last >= 0)
        {
            // The timer runs from mSkillElapsed to mSkillEndTime. With the last note at 2400 ms a
            // forward skill goes from 0 to 2.4 seconds and a backward one from 2.4 down to 0.
            // Without notes both stay 0, and the skill ends once time has moved past that.
            if (backwards)
                mSkillElapsed = static_cast<float>(last) / 1000.0f;
            else
                mSkillEndTime = static_cast<float>(last) / 1000.0f;
        }
    }
    const bool fromIdle = (mController->ExecutingFlags() & (kIdleTrack | kIdleSkillTrack)) != 0;
    EACTrack* track = mController->SetTrackAnim(trackFlags, anim.id, 3,
                                                fromIdle ? BlendingTweakTool::kIdleToSkillBlendTime : -1.0f, nullptr);
    if (track && mirrored)
        track->m_flags |= kTrackMirrored;
    const float rate = mController->GetGlobalSpeed();
    if (!resuming && track && track->m_anim)
    {
        const float seconds = static_cast<float>(track->m_anim->m_duration) / 1000.0f;
        // The start time from the sync object is scaled by the global speed and made a fraction of
        // the length: 1.5 seconds at speed 1 in a 6 second animation gives 0.25.
        startPosition = seconds > 0.0f ? std::clamp(startTime * rate / seconds, 0.0f, 1.0f) : 0.0f;
    }
    if (track)
    {
        if (backwards)
        {
            mController->SetTrackSpeed(track, -mTimeMultiplier);
            MarkBackwards(track);
            // Position 1 is the animation's end, from which the negative speed runs it back.
            mController->SetTrackPos(track, 1.0f, false);
            if (EACTrack* executing = mController->GetExecutingTrack())
                executing->m_flags |= kTrackNegativeSpeed;
        }
        else
        {
            mController->SetTrackSpeed(track, mTimeMultiplier);
            mController->SetTrackPos(track, startPosition, false);
        }
    }
    if (backwards)
        mFlags |= kSkillBackwards;
    else
        mFlags &= ~static_cast<unsigned int>(kSkillBackwards);
    if (!resuming && startTime != 0.0f)
    {
        // A late start passes over part of the animation, so the events of that stretch are
        // processed at once: 1.5 seconds at speed 1 covers 0 to 1500 ms. Moving the cursor there
        // keeps them from being processed a second time.
        const int t = static_cast<int>(1000.0f * startTime * rate);
        processEvents(anim.id, 0, t, backwards, false);
        mEventCursor = t;
    }
    ClearOptionalPendingAnim();
    mFacing = getPersonDirection();
    return true;
}

// Switches a running skill from its track to the timer when the person loses its instance. Without
// this the skill would keep waiting for a track to complete. It does nothing for a skill already
// on the timer.
void SAnimator2::CheckForInstanceLoss(bool backwards)
{
    if (!mSkillOnInstance || (mPerson && mPerson->GetITavInstance()))
        return;
    mSkillOnInstance = false;
    // The cursor is in milliseconds and the timer in seconds, so a skill that had reached 1500
    // continues from 1.5.
    mSkillElapsed = static_cast<float>(mEventCursor) / 1000.0f;
    if (backwards)
    {
        mSkillEndTime = 0.0f;
        return;
    }
    const int last = LastNoteTime(mSkillAnim);
    if (last >= 0)
        mSkillEndTime = static_cast<float>(last) / 1000.0f;
    else
    {
        // An animation without notes runs to its full duration instead, or ends at 0 if it is not
        // loaded.
        const ERAnim* held = LoadedAnim(mSkillAnim);
        mSkillEndTime = held ? static_cast<float>(held->m_duration) / 1000.0f : 0.0f;
    }
}

bool SAnimator2::ShouldEndSkillTrack()
{
    if (mSkillOnInstance)
    {
        if (mController->IsTrackAnimComplete(kSkillTrack | kIdleSkillTrack))
            return true;
        // Under player control an idle skill gives way as soon as an action is waiting, even if
        // its track has not completed.
        return GetPlayerControl() && (mController->ExecutingFlags() & kIdleSkillTrack) && mPerson &&
               mPerson->CountActions(false) > 0;
    }
    const bool backwards = (mFlags & kSkillBackwards) != 0;
    const bool ends = backwards ? mSkillElapsed < mSkillEndTime : mSkillElapsed > mSkillEndTime;
    if (ends)
    {
        // With both times at zero the comparison fails the next time, so the timer reports the end
        // of a skill once.
        mSkillElapsed = 0.0f;
        mSkillEndTime = 0.0f;
    }
    return ends;
}

// Reports the end but leaves mSkillAnim set; stopCurAnim needs that id later to finish the skill's
// animation events.
bool SAnimator2::isAnimationDone()
{
    if (mSkillAnim == 0)
        return false;
    if (!ShouldEndSkillTrack())
        return false;
    mCurSkillAnimId = 0;
    return true;
}

// Ends the current skill in a fixed order: its outstanding events are run while the cursor is
// still valid, then the state is cleared. A resume passes false so that startSkill still finds the
// saved cursor. The queue is emptied so that old events do not reach the tree as the next skill's.
void SAnimator2::stopCurAnim(bool resetCursor)
{
    if (mSkillAnim != 0)
        MakeSureAllAnimEventsAreDone(mSkillAnim, mEventCursor, (mFlags & kSkillBackwards) != 0, false);
    if (resetCursor)
    {
        mEventCursor = 0;
        mEventFraction = 0.0f;
    }
    mSkillAnim = 0;
    mFlags &= ~static_cast<unsigned int>(kSkillBackwards);
    mAnimEventQueue.clear();
}

// Makes an animation the current skill without touching any track; BackgroundBehavior sets the
// idle track itself.
void SAnimator2::SetSkillName(AnimRef anim)
{
    mEventCursor = 0;
    mEventFraction = 0.0f;
    mSkillAnim = anim.id;
    mFlags |= kCleanBoneParticles;
}

// Ends the skill at once and returns 1, the tree's sign that the primitive is finished. Clearing
// mSkillPlaying makes the next TryAnimate start afresh.
int SAnimator2::TurnOffAnim()
{
    mSkillPlaying = false;
    stopCurAnim(true);
    if (mPerson)
        mPerson->SetPersonData(kSkillPersonData, 0);
    clearSuspendedCarry();
    UpdateAnimationValidity();
    return 1;
}

namespace
{

// Where the tree reads an event: the record's local, or parameter 0.
int WriteEventValue(cXPerson* person, const AnimateNewParam* param, int value, StackElem* frame)
{
    constexpr short kErrFrameIndexHere = 8;
    // Returns 0 once the value is written, or the tree error when the frame lacks the local or
    // parameter. The value is narrowed to a short, as the tree's variables are.
    if (param->GetUseLocalForEvents())
    {
        const int local = param->GetEventLocal();
        if (!frame || !frame->locals || local >= frame->GetNbLocals())
            return person->RaiseTreeError(kErrFrameIndexHere);
        frame->locals[local] = static_cast<short>(value);
        return 0;
    }
    if (!frame || !frame->params || frame->GetNbParams() <= 0)
        return person->RaiseTreeError(kErrFrameIndexHere);
    frame->params[0] = static_cast<short>(value);
    return 0;
}

} // namespace

// Returns 0 to tell the tree that an event is waiting in its variable. The skill goes on and the
// next tick carries on from there.
int SAnimator2::ProcessDequeueEvent(const AnimateNewParam* param, int value, StackElem* frame)
{
    if (WriteEventValue(mPerson, param, value, frame) != 0)
        return -1;
    mDeliveredEvents.push_back(value);
    UpdateAnimationValidity();
    return 0;
}

// Runs when no event is queued. Returns 1 when the skill has ended, 2 while it plays and -1 when a
// note's value could not be written.
int SAnimator2::ProcessNoDequeueEvent(const AnimateNewParam* param, StackElem* frame)
{
    const bool backwards = (mFlags & kSkillBackwards) != 0;
    const EAnimNoteList* notes = NotesOfAnim(mSkillAnim);
    if (isAnimationDone())
    {
        // The notes the track passed without a frame to see them.
        if (notes && mSkillEventCount > mEventsHandled)
        {
            // The stored count may exceed the notes the animation has now, so the smaller of the
            // two bounds the access.
            const int count = std::min(notes->GetSize(), mSkillEventCount);
            if (backwards)
            {
                // Playing backwards meets the last note first. With 5 notes of which 2 are
                // handled, the remaining indices are 2, 1 and 0; a forward skill would go on with
                // 2, 3 and 4.
                for (int i = mSkillEventCount - mEventsHandled - 1; i >= 0; --i)
                {
                    ++mEventsHandled;
                    const EAnimNote& note = *(*notes)[std::min(i, count - 1)];
                    if (note.kind != kNoteEvent)
                        continue;
                    ++mPlayCounts.events;
                    if (WriteEventValue(mPerson, param, AtoINote(note), frame) != 0)
                        return -1;
                    mDeliveredEvents.push_back(AtoINote(note));
                }
            }
            else
            {
                for (int i = mEventsHandled; i < count; ++i)
                {
                    // Notes of every kind are counted, not just events, because mEventsHandled
                    // also serves as the position in the note list.
                    ++mEventsHandled;
                    const EAnimNote& note = *(*notes)[i];
                    if (note.kind != kNoteEvent)
                        continue;
                    ++mPlayCounts.events;
                    if (WriteEventValue(mPerson, param, AtoINote(note), frame) != 0)
                        return -1;
                    mDeliveredEvents.push_back(AtoINote(note));
                }
            }
        }
        ++mPlayCounts.skillsEnded;
        mPlayCounts.notesHeld += mSkillEventCount;
        mPlayCounts.notesHandled += mEventsHandled;
        mSkillPlaying = false;
        clearSuspendedCarry();
        if (mPerson)
            mPerson->SetPersonData(kSkillPersonData, 0);
        UpdateAnimationValidity();
        return 1;
    }
    const float delta = _dt * mTimeMultiplier * mPauseMultiplier;
    // On the timer no track raises events, so the notes falling within this tick are found here.
    // While paused the step is 0 and nothing is handled.
    if (!mSkillOnInstance && delta != 0.0f && notes)
    {
        const float from = 1000.0f * (backwards ? mSkillElapsed - delta : mSkillElapsed);
        const float to = 1000.0f * (backwards ? mSkillElapsed : mSkillElapsed + delta);
        const int count = notes->GetSize();
        for (int k = 0; k < count; ++k)
        {
            const EAnimNote& note = *(*notes)[backwards ? count - 1 - k : k];
            const float t = static_cast<float>(note.time);
            // The window includes its start and excludes its end. Going forward from 1.0 by 0.5
            // seconds it covers 1000 up to but not including 1500, and a note at exactly 1500
            // belongs to the next tick.
            if (t < from || t >= to)
                continue;
            ++mEventsHandled;
            if (note.kind != kNoteEvent)
                continue;
            ++mPlayCounts.events;
            if (WriteEventValue(mPerson, param, AtoINote(note), frame) != 0)
                return -1;
            mDeliveredEvents.push_back(AtoINote(note));
        }
    }
    // The timer also advances while a track plays the skill, but its value is not used then;
    // CheckForInstanceLoss sets it from the cursor when the timer takes over.
    mSkillElapsed += backwards ? -delta : delta;
    UpdateAnimationValidity();
    return 2;
}

// One tick of the animate primitive. It returns 0 when an event was written for the tree, 1 when
// the skill is over, 2 while it has to be called again and -1 on failure. Overlays and pure
// preloads are handled first, since they do not touch the running skill.
int SAnimator2::TryAnimate(StackElem* frame, const AnimateNewParam* param)
{
    if (!mPerson || !param)
        return 1;
    if (param->GetPlayOverlay() || param->GetStopOverlay())
        return TryAnimateOverlay(frame, param);
    AnimRef anim;
    bool preloadOnly = false;
    const int preloaded = PreloadOnly(preloadOnly, param, anim, frame);
    if (preloadOnly)
        return preloaded;
    PersonDisplay* display = GetDisplayTav();
    // Waits while the display still has an operation queued. The preload request above has been
    // dealt with by then, so it is not held up.
    if (display && display->HasQueuedOperation())
    {
        UpdateAnimationValidity();
        return 2;
    }
    mFlags &= ~static_cast<unsigned int>(kNoIdleOverlays);
    short value = param->GetAnimIndex();
    // The value tested below is parameter 0 when the animation comes from
    // the stack; a frame without parameters keeps the index, so the look-up
    // reports the bad frame.
    if (param->GetUsesStackVar() && frame && frame->params && frame->GetNbParams() > 0)
        value = frame->params[0];
    if (display)
        display->DrawTav(true);
    const int behaviour = param->GetBehavior();
    bool overrideCarry = false;
    // Background idles, carries and effects run beside the main skill and return from here;
    // overriding a carry goes on as an ordinary skill with the flag set.
    switch (behaviour)
    {
    case AnimateNewParam::kBehaviorBackgroundIdle:
        return BackgroundBehavior(param, value, anim);
    case AnimateNewParam::kBehaviorCarry:
    case AnimateNewParam::kBehaviorCarryBlended:
        return CarryBehavior(param, value, anim, frame);
    case AnimateNewParam::kBehaviorFX:
        return FXAnimationBehavior(param, value, anim, frame);
    case AnimateNewParam::kBehaviorOverrideCarry:
        overrideCarry = true;
        break;
    default:
        break;
    }
    // Index 0 means stop the skill. A social record is exempt because its index is looked up by
    // the social manager.
    if (!param->GetSocialization() && value == 0)
        return TurnOffAnim();
    mFollowEndRequest = 1;
    const unsigned char combo = param->GetOwnerCombo();
    const bool mirrored = param->GetMirrored() || (combo != 0 && mPerson->GetValueFromShortOwnerCombo(combo) != 0);
    // This block runs on the tick that starts the skill. If it returns early because something is
    // still loading or not in sync, mSkillPlaying stays false and the next tick tries the whole
    // start again.
    if (!mSkillPlaying)
    {
        int result = 1;
        if (behaviour == AnimateNewParam::kBehaviorAlgorithmicIdle)
            result = SelectAlgorithmicIdle(anim);
        else
        {
            result = resolveSkillForPrimitive(frame, param, anim);
            if (result == 1)
                result = loadSkillAnim(anim);
        }
        if (result != 1)
        {
            UpdateAnimationValidity();
            return result;
        }
        // Nothing to play (a source the look-ups do not know): the skill
        // would never end, so it is over at once.
        if (anim.id == 0)
            return TurnOffAnim();
        float startTime = 0.0f;
        if (param->GetSyncObject() != 0)
        {
            // The sync object decides when to begin and fills in how far into the animation to
            // start; any answer but 1 goes straight back to the tree.
            const int ready = mPerson->SyncObjectIsReady(param->GetSyncObject(), &startTime);
            if (ready != 1)
                return ready;
        }
        // Has to be worked out before startSkill, which clears the restore request. It decides
        // whether the cursor survives stopCurAnim and how the note counts are set below.
        const bool resuming = mRestoreSkill && mRestoreSkillAnimId == anim.id;
        stopCurAnim(!resuming);
        eTrackFlags track = kSkillTrack;
        if (behaviour == AnimateNewParam::kBehaviorAlgorithmicIdle)
        {
            mFlags &= ~static_cast<unsigned int>(kNoNewIdleAnim);
            track = kIdleSkillTrack;
        }
        startSkill(anim, param->GetBackwards(), track, startTime, mirrored);
        ProcessOverrideCarry(overrideCarry);
        mSkillPlaying = true;
        ++mPlayCounts.skillsStarted;
        mPlayCounts.skills.insert(anim.id);
        if (!resuming)
        {
            // A fresh skill starts with none of its notes handled. A resumed one keeps its saved
            // note count and has the handled number worked out again from the cursor.
            mSkillEventCount = NoteCount(anim.id);
            mEventsHandled = 0;
        }
        else
            mEventsHandled = NotesPassed(anim.id, mEventCursor, (mFlags & kSkillBackwards) != 0);
    }
    CheckForInstanceLoss(param->GetBackwards());
    int event = 0;
    // Queued events go first, one per tick, and the skill's end is looked for only when the queue
    // is empty. That way the tree receives the queued events before it hears that the skill is
    // over.
    if (DequeueAnimEvent(&event))
        return ProcessDequeueEvent(param, event, frame);
    return ProcessNoDequeueEvent(param, frame);
}

// Starts an idle and returns 1 straight away instead of staying until it ends, so the tree moves
// on while the idle plays. A 2 means something is still loading.
int SAnimator2::TryIdleAnimate(StackElem* frame, IdleAnimateParam* param)
{
    if (!mPerson || !param)
        return 1;
    if (IsAnyAnimPreloading())
        return 2;
    int result = 1;
    const bool algorithmic = param->GetUsesStackVar();
    if (param->GetAnimIndex() != 0 || param->GetUsesStackVarForAnimID() || algorithmic)
    {
        mFlags &= ~static_cast<unsigned int>(kNoNewIdleAnim);
        AnimRef anim;
        if (algorithmic)
        {
            const EACTrack* executing = mController->GetExecutingTrack();
            // An algorithmic idle is not replaced while the executing track is still running; a
            // new one is chosen after it completes.
            if (executing && executing->IsActive() && !executing->m_complete)
                return 1;
            result = SelectAlgorithmicIdle(anim);
        }
        else
        {
            result = resolveSkillForPrimitive(frame, param, anim);
            if (result == 1)
            {
                const EACTrack* executing = mController->GetExecutingTrack();
                // The requested animation is already playing, so it is left to continue instead of
                // jumping back to its beginning.
                if (executing && executing->IsActive() && anim.id != 0 && executing->m_animId == anim.id)
                    return 1;
                result = loadSkillAnim(anim);
            }
        }
        if (result != 1)
            return result;
        float startTime = 0.0f;
        if (param->GetSyncObject() != 0)
        {
            const int ready = mPerson->SyncObjectIsReady(param->GetSyncObject(), &startTime);
            if (ready != 1)
                return ready;
        }
        const bool resumed = mRestoreSkill && mRestoreSkillAnimId == anim.id;
        stopCurAnim(true);
        startSkill(anim, param->GetBackwards(), kIdleSkillTrack, startTime, false);
        const int behaviour = param->GetBehaviour();
        if (behaviour == 0 || behaviour == 2)
        {
            // These two behaviours loop the animation; with the others the track keeps the end
            // mode it already has.
            if (EACTrack* executing = mController->GetExecutingTrack())
                executing->m_def.endMode = EAnimDef::kLoop;
        }
        if (!resumed)
        {
            mSkillEventCount = NoteCount(anim.id);
            mEventsHandled = 0;
        }
        else
            mEventsHandled = NotesPassed(anim.id, mEventCursor, (mFlags & kSkillBackwards) != 0);
    }
    else
    {
        // The tree keeps what plays and calls it the idle skill's.
        if (EACTrack* executing = mController->GetExecutingTrack())
            executing->m_flags = (executing->m_flags & ~kTrackMainIds) | kIdleSkillTrack | kTrackExecuting;
        // Marks that no new idle was chosen; the branch above clears the flag again when one is.
        mFlags |= kNoNewIdleAnim;
        result = 1;
    }
    if (result == 1)
    {
        // Overlays need both the record's consent and a person who is idling; otherwise the flag
        // blocks them until a later call clears it.
        if (param->GetUseIdleOverlays() && mPerson->IsIdling())
        {
            mFlags &= ~static_cast<unsigned int>(kNoIdleOverlays);
            IdleOverlayHook();
        }
        else
            mFlags |= kNoIdleOverlays;
    }
    return result;
}

// Keeps a background idle going. Index 0 gives it up; any other index leaves a running track alone
// and picks a random idle once nothing plays. The index itself does not choose the animation.
int SAnimator2::BackgroundBehavior(const AnimateNewParam*, short value, AnimRef& anim)
{
    if (value == 0)
    {
        if (mController->IsTrackValid(kIdleTrack))
            SetIdleInitialized(false);
        UpdateAnimationValidity();
        return 1;
    }
    const EACTrack* executing = mController->GetExecutingTrack();
    if (!executing || !executing->IsActive() || executing->m_complete)
    {
        const int index = selectRandomIdle();
        AnimRef idle;
        GetStdAnimRef(mPerson, index, idle);
        if (mOptionalIdleLoaded != 0)
        {
            idle = LoadOptionalIdleAnim();
            // The optional idle is still loading, so the tree is asked to call again instead of
            // starting an animation that is not there.
            if ((mFlags & kPendingOptionalValid) && !IsPreloaded(idle.id))
                return 2;
        }
        else
        {
            const int loaded = loadSkillAnim(idle);
            if (loaded != 1)
                return loaded;
        }
        anim = idle;
        SetSkillName(idle);
        if (idle.id != 0)
            SetIdleAnimPlaybackParameters(mController->SetTrackAnim(kIdleTrack, idle.id, -1, -1.0f, nullptr));
    }
    UpdateAnimationValidity();
    return 1;
}

// Plays an effect animation on its own track beside the skill and returns 1 as soon as it has
// started. Index 0 stops the effect. The effect has its own id, cursor and direction flag,
// separate from the skill's.
int SAnimator2::FXAnimationBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame)
{
    if (value != 0)
    {
        int result = resolveSkillForPrimitive(frame, param, anim);
        if (result == 1)
            result = loadSkillAnim(anim);
        if (result != 1)
            return result;
        // The effect being replaced has its remaining events run first, using the cursor and
        // direction it was played with; both are overwritten further down.
        if (mFXAnim != 0)
        {
            mFlags |= kCleanSkillBoneParticles;
            MakeSureAllAnimEventsAreDone(mFXAnim, mFXEventCursor, (mFlags & kFxBackwards) != 0, true);
        }
        EACTrack* track = mController->SetTrackAnim(kFXTrack, anim.id, 0, -1.0f, nullptr);
        if (track)
        {
            mController->SetTrackIntensity(track, 1.0f, true);
            SetFXNodeArrayBlendFactor(track);
        }
        if (param->GetBackwards())
        {
            mFlags |= kFxBackwards;
            mController->SetTrackSpeed(track, -mTimeMultiplier);
            MarkBackwards(track);
            mController->SetTrackPos(track, 1.0f, false);
            if (EACTrack* executing = mController->GetExecutingTrack())
                executing->m_flags |= kTrackNegativeSpeed;
        }
        else
        {
            mFlags &= ~static_cast<unsigned int>(kFxBackwards);
            mController->SetTrackSpeed(track, mTimeMultiplier);
        }
        mFXAnim = anim.id;
        mFXEventCursor = 0;
        return 1;
    }
    if (mController->IsTrackValid(kFXTrack))
    {
        // The track is silenced by taking its intensity to 0. The remaining events are run
        // afterwards and mFXAnim is cleared last, because running them needs the id.
        mController->SetTrackIntensity(kFXTrack, 0.0f);
        mFlags |= kCleanSkillBoneParticles;
    }
    if (mFXAnim != 0)
        MakeSureAllAnimEventsAreDone(mFXAnim, mFXEventCursor, (mFlags & kFxBackwards) != 0, true);
    mFXAnim = 0;
    return 1;
}

// An overlay that could not be started or stopped does not turn into an error: the tree gets the
// look-up's own result, which is 1 for a resolved animation.
int SAnimator2::TryAnimateOverlay(StackElem* frame, const AnimateNewParam* param)
{
    AnimRef anim;
    const int result = resolveSkillForPrimitive(frame, param, anim);
    if (result == -1)
        return -1;
    bool done = false;
    if (param->GetPlayOverlay())
        done = StartOverlay(anim.id, param);
    else if (param->GetStopOverlay())
        done = StopOverlay(anim.id, param->GetMirrored());
    return done ? 1 : result;
}

bool SAnimator2::OverlayAnimPlaying(unsigned int id, bool mirrored) const
{
    // Overlays are keyed by id and mirroring together, so an animation and its mirrored form can
    // play at the same time on separate tracks.
    return mOverlayTracks.count({id, mirrored}) != 0;
}

int SAnimator2::GetOverlayTrackindex(unsigned int id, bool mirrored) const
{
    const auto found = mOverlayTracks.find({id, mirrored});
    return found == mOverlayTracks.end() ? -1 : found->second;
}

void SAnimator2::AddOverlayAnim(unsigned int id, bool mirrored, int index)
{
    SetOverlayTrack(id, mirrored, index);
}

void SAnimator2::RemoveOveralyAnim(unsigned int id, bool mirrored)
{
    mOverlayTracks.erase({id, mirrored});
}

// Starting an overlay that already plays succeeds without restarting it. False means there was no
// free track or the controller gave none.
bool SAnimator2::StartOverlay(unsigned int id, const AnimateNewParam* param)
{
    const bool mirrored = param && param->GetMirrored();
    if (OverlayAnimPlaying(id, mirrored))
        return true;
    const int trackIndex = mController->GetOpenOverlayTrackIndex();
    // Every overlay track busy: taking the first from what plays there
    // would leave that animation mapped to a track it lost.
    if (trackIndex < mController->GetMainTrackCount())
        return false;
    // The map stores overlay numbers counted from zero, while the controller numbers its main
    // tracks first: with 4 main tracks, open track 6 is overlay 2. StopOverlay passes the same
    // overlay number to GetOverlayTrack.
    const int overlay = trackIndex - mController->GetMainTrackCount();
    if (overlay >= kOverlayTracks)
        return false;
    const eTrackFlags flag = mController->GetOverlayTrackFlag(overlay);
    EACTrack* track = mController->SetTrackAnim(flag, id, -1, -1.0f, nullptr);
    if (!track)
        return false;
    track->SetTrackFlag(kTrackMirrored, mirrored);
    mController->SetTrackIntensity(track, 1.0f, true);
    // Recorded only after the track has been obtained, so the map does not list an overlay that
    // failed to start.
    AddOverlayAnim(id, mirrored, overlay);
    return true;
}

bool SAnimator2::StopOverlay(unsigned int id, bool mirrored)
{
    const int overlay = GetOverlayTrackindex(id, mirrored);
    // Stopping an overlay that is not playing counts as done, so a tree may ask for it twice.
    if (overlay < 0)
        return true;
    EACTrack* track = mController->GetOverlayTrack(overlay);
    if (!track)
        return false;
    mController->StopTrack(track);
    RemoveOveralyAnim(id, mirrored);
    return true;
}
