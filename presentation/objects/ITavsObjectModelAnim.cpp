// The object model's animation: the main track chosen by the graphic state
// or the tree, two overlays, and the notes that travel with each animation.
#include "presentation/objects/ITavsObjectModel.h"

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/person/core/SAnimator2.h"
#include "anim/person/notes/EParticleObj.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/EString.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/person/cXPerson.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// These are positions in the object's data, read with GetData and written with SetData. Overlay n
// uses 70 + n, and -1 there means that no overlay is wanted.
constexpr int kFieldGraphicState = 0;
constexpr int kFieldAnimTableIndex = 35;
constexpr int kFieldOverlay0 = 70;
// Sound notes are handled this many milliseconds ahead of their own time; processAnimEvents
// subtracts it from no other kind.
constexpr int kSoundLeadMs = 400;

} // namespace

// ---------------------------------------------------------------------------
// Lookups

ObjAnimDef ITavsObjectModel::GetAnimDef(int state, bool) const
{
    cXObject* object = GetXOb();
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    // Every object asks every frame: the checked record is read in place
    // rather than copied out definition by definition.
    if (!display.IsValid() || !display.CheckVector(ObjDefinitionExtension::Layout::kAnimDefsAt, ObjAnimDef::kSize,
                                                   "animation definitions", nullptr))
        return ObjAnimDef();
    const auto defs = display.AnimDefs();
    const int count = static_cast<int>(defs.size());
    if (count == 0)
        return ObjAnimDef();
    int position = state;
    // A first definition with state ID -1 marks a list addressed by position, so state 2 takes
    // defs[2]. Otherwise the IDs are searched and the first match wins: with IDs 10, 20 and 30,
    // state 20 gives position 1 and an unknown state gives 0.
    if (defs[0].GetStateID() != -1)
    {
        position = 0;
        for (int i = 0; i < count; ++i)
            if (defs[static_cast<unsigned int>(i)].GetStateID() == state)
            {
                position = i;
                break;
            }
    }
    if (position < 0 || position >= count)
        position = 0;
    return defs[static_cast<unsigned int>(position)];
}

// The object's own table goes first; the second one answers when the own table is too short or
// holds 0 at that index. With 3 own entries and 5 in the second, index 4 is read from the second.
// A result of 0 means no animation.
unsigned int ITavsObjectModel::GetAnimRefByIndex(short index, bool)
{
    cXObject* object = GetXOb();
    if (!object)
        return 0;
    ObjectModelServices& services = GetObjectModelServices();
    const int own = services.GetAnimTableCount(object, false);
    const int semi = services.GetAnimTableCount(object, true);
    const int count = std::max(own, semi);
    if (index < 0 || index >= count)
        return 0;
    const unsigned int entry = index < own ? services.GetAnimTableEntry(object, false, index) : 0;
    if (entry != 0)
        return entry;
    return index < semi ? services.GetAnimTableEntry(object, true, index) : 0;
}

unsigned int ITavsObjectModel::GetAnimRefByIndex(int index, bool warn)
{
    // The range is checked before narrowing, because 65536 cast to short would turn into 0 and
    // pick the first entry.
    if (index < -32768 || index > 32767)
        return 0;
    return GetAnimRefByIndex(static_cast<short>(index), warn);
}

unsigned int ITavsObjectModel::GetAnimDefAnimationID(int index)
{
    return GetAnimDef(index, _ISOM_bUpdateWarn != 0).GetAnimationID();
}

// The flag kAnimFromTable decides the source: when it is set, data field 35 indexes the animation
// tables and the definition is ignored.
unsigned int ITavsObjectModel::GetAnimationToCheck(const ObjAnimDef& definition)
{
    cXObject* object = GetXOb();
    if (object && object->GetObjAnimFlag(kAnimFromTable))
        return GetAnimRefByIndex(object->GetData(kFieldAnimTableIndex), _ISOM_bUpdateWarn != 0);
    return definition.GetAnimationID();
}

// The length is filled in before the size test, so an animation without notes returns null but
// still reports its duration.
const EAnimNoteList* ITavsObjectModel::GetAnimNotes(unsigned int anim, int& lengthMs)
{
    lengthMs = 0;
    auto* resource = anim ? static_cast<ERAnim*>(_animman.GetRef(anim)) : nullptr;
    if (!resource)
        return nullptr;
    const EAnimNoteList& notes = resource->GetAnimNotes();
    lengthMs = resource->m_duration;
    if (notes.GetSize() == 0)
        return nullptr;
    return &notes;
}

// Loaded means served at a frame's drain, never merely arrived: what the
// loader's thread finishes within a frame must not decide what the object
// does in it, or the same seed would play out differently.
bool ITavsObjectModel::IsAnimLoaded(unsigned int anim)
{
    return anim == 0 || _animman.IsServed(anim);
}

int ITavsObjectModel::GetAnimDurationMs(unsigned int anim)
{
    auto* resource = anim ? static_cast<ERAnim*>(_animman.GetRef(anim)) : nullptr;
    return resource ? resource->m_duration : 0;
}

bool ITavsObjectModel::IsModelLoaded(unsigned int model)
{
    return model == 0 || _modelman.IsServed(model);
}

// Track 1 is the main track; StartMainTrack puts its animation there under the same number.
unsigned int ITavsObjectModel::GetMainTrackAnimId()
{
    return m_pController ? m_pController->GetTrackAnimId(1) : 0;
}

// Without a controller the track counts as complete, so TryAnimateObject does not wait for it.
bool ITavsObjectModel::IsMainTrackComplete()
{
    return !m_pController || m_pController->IsTrackAnimComplete(1);
}

// -1 means there is no executing track, and ProcessPropertyEventTags then does nothing at the end
// of the notes. A track without an animation gives 0, which takes the wrap-around path there.
int ITavsObjectModel::GetMainTrackPlayMode()
{
    EACTrack* track = m_pController ? m_pController->GetExecutingTrack() : nullptr;
    if (!track)
        return -1;
    return track->m_anim ? track->m_anim->m_def.endMode : 0;
}

// ---------------------------------------------------------------------------
// Preloading

bool ITavsObjectModel::PreloadAnimation(unsigned int id)
{
    if (id == 0 || !_animman.IsValid(id))
        return true;
    // The map keeps at most one reference per animation, however often it is requested. A null
    // from AddRef is stored as false, and CheckAnimationPreload asks again for such entries.
    auto found = m_preloaded.find(id);
    if (found == m_preloaded.end())
        found = m_preloaded.emplace(id, _animman.AddRef(id) != nullptr).first;
    return found->second;
}

void ITavsObjectModel::ClearPreloadedAnims()
{
    for (const auto& [id, held] : m_preloaded)
        if (held)
            _animman.DelRefAsync(id, kDelRefDefault);
    m_preloaded.clear();
}

void ITavsObjectModel::CheckAnimationPreload()
{
    cXObject* object = GetXOb();
    // Once the object is neither in use nor occupied, all preloads are given back.
    if (!object || (object->GetData(kFieldInUse) <= 0 && !object->IsOccupied()))
    {
        ClearPreloadedAnims();
        return;
    }
    for (auto& [id, held] : m_preloaded)
        if (!held)
            held = _animman.AddRef(id) != nullptr;
}

void ITavsObjectModel::CheckModelPreload(const ObjAnimDef& definition)
{
    // The mark latches: once the model is loaded it is not polled again until SetPreloadedModel
    // switches to another one.
    if (!m_preloadedLoaded)
        m_preloadedLoaded = IsModelLoaded(definition.GetModelID()) ? 1 : 0;
}

void ITavsObjectModel::SetPreloadedModel(unsigned int id)
{
    if (id == m_preloadedModel)
        return;
    if (m_preloadedModel)
        _modelman.DelRefAsync(m_preloadedModel, kDelRefDefault);
    m_preloadedModel = id;
    // The comparison and the "or" bind tighter than the question mark, so the mark becomes 1 for
    // id 0 or for a non-null AddRef. If AddRef gave nothing, the model manager is asked whether
    // the model is served.
    m_preloadedLoaded = id == 0 || _modelman.AddRef(id) != nullptr ? 1 : 0;
    if (m_preloadedLoaded == 0)
        m_preloadedLoaded = IsModelLoaded(id) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Main track

void ITavsObjectModel::StartNewAnimTrack(const ObjAnimDef& definition, bool restart)
{
    cXObject* object = GetXOb();
    unsigned int anim = object && object->GetObjAnimFlag(kAnimFromTable)
                            ? GetAnimRefByIndex(object->GetData(kFieldAnimTableIndex), _ISOM_bUpdateWarn != 0)
                            : definition.GetAnimationID();
    anim = GetTreeAnimationId(GetTreeType(), anim);
    // An unchanged animation ends here, so this can be called on every update and acts only on a
    // change or a forced restart. Without a controller that has a character nothing is recorded,
    // and the next call tries again.
    if ((anim == m_curAnimDef.GetAnimationID() && !restart) || !m_pController || !m_pController->GetCharacter())
        return;
    // The notes of the new animation are read from time 0 with sounds on. Events of the previous
    // one that were not picked up are dropped.
    m_eventRemainder = 0.0f;
    m_eventCursor = 0;
    m_clampAtEnd = 1;
    m_eventsMuted = 0;
    m_pendingEvents.clear();
    float start = 0.0f;
    // The sync object can hold the start back. Because this returns before m_curAnimDef is
    // updated, the next call sees a change again and retries. The start time it reports is passed
    // on to the track.
    if (anim != 0 && object && object->GetSyncObject() && !object->SyncObjectIsReady(&start))
    {
        object->TagGraphicsField();
        return;
    }
    m_pController->Enable(true, GetDrawMatrix());
    m_modelFlags &= ~kEnableDeferred;
    m_timeInAnim = 0.0f;
    // A forced restart skips the blend. The first test that fits wins; if none does, the tracks
    // stay as they are, yet the animation is still recorded as current.
    if (ShouldAnimStartBlendIn(anim) && !restart)
        AnimStartBlendIn(anim, start);
    else if (ShouldAnimStartImmediate(anim))
        AnimStartImmediate(anim, start);
    else if (ShouldKillAllAnimTracks(anim))
        KillAllAnimTracks();
    m_curAnimDef.SetAnimationID(anim);
    if (anim != 0)
        m_startedAnims.push_back(anim);
}

namespace
{

// Starts an animation on the main track and converts the start time to a fraction of its length.
// At global speed 1, 1.5 seconds into a 3000 ms animation gives 0.5. A start past the end is
// clamped to 1, and a zero duration begins at 0 rather than being divided by.
void StartMainTrack(EAnimController& controller, cXObject* object, unsigned int anim, int blend, float blendTime,
                    float startSeconds)
{
    EACTrack* track = controller.SetTrackAnim(1, anim, blend, blendTime, nullptr);
    if (!track || !track->m_anim)
        return;
    track->SetTrackFlag(kTrackMirrored, object && object->GetObjAnimFlag(ITavsObjectModel::kAnimMirror));
    const float duration = static_cast<float>(track->m_anim->m_duration) / 1000.0f;
    float position = duration > 0.0f ? startSeconds * controller.GetGlobalSpeed() / duration : 0.0f;
    position = std::clamp(position, 0.0f, 1.0f);
    controller.SetTrackPos(track, position, true);
}

} // namespace

void ITavsObjectModel::AnimStartImmediate(unsigned int anim, float startSeconds)
{
    if (m_pController)
        StartMainTrack(*m_pController, GetXOb(), anim, 0, 0.0f, startSeconds);
    m_trackState = kStartedImmediate;
}

// Unlike after an immediate start, UpdateTracks first waits for the outgoing blend to end and only
// then moves the state on to kStartedImmediate.
void ITavsObjectModel::AnimStartBlendIn(unsigned int anim, float startSeconds)
{
    if (m_pController)
        StartMainTrack(*m_pController, GetXOb(), anim, 3, -1.0f, startSeconds);
    m_trackState = kBlendingIn;
}

// In the state kNoTrack, UpdateTracks no longer updates the controller, so the tracks have to be
// stopped here.
void ITavsObjectModel::KillAllAnimTracks()
{
    if (m_pController)
        m_pController->StopAllTracks();
    m_trackState = kNoTrack;
    ClearPreloadedAnims();
}

void ITavsObjectModel::UpdateAnimTrack(const ObjAnimDef& definition, bool restart)
{
    // While an event handed out by TryAnimateObject waits for pickup, the speed is 0. This freezes
    // notes and tracks together, so the animation cannot run on past the event.
    const float speed = m_waitingForPickup ? 0.0f : GetObjectModelServices().GetSimSpeed();
    // The start comes first because it resets the note cursor and m_timeInAnim. The notes are then
    // read for the right animation, and the tracks move last, at this frame's speed.
    StartNewAnimTrack(definition, restart);
    ProcessPropertyEventTags(definition, speed);
    // This clock is not scaled by the speed, so the 0.24 second limit in UpdateTracks is the same
    // at any simulation speed.
    m_timeInAnim += GetObjectModelServices().GetFrameTime();
    if (m_pController)
        m_pController->SetGlobalSpeed(speed);
    UpdateTracks();
}

void ITavsObjectModel::UpdateTracks()
{
    if (!m_pController)
        return;
    if (m_trackState == kStartedImmediate)
    {
        EACTrack* track = m_pController->GetExecutingTrack();
        const EAnimDef* def = track && track->m_anim ? &track->m_anim->m_def : nullptr;
        // For the first 0.24 seconds, or as long as the blend mode is 0, the controller is enabled
        // at the current matrix before the update. Afterwards kEnableDeferred is raised for the
        // update call alone and taken down right behind it.
        if (m_timeInAnim < 0.24f || (def && def->blendMode == 0))
        {
            m_pController->Enable(true, GetDrawMatrix());
            m_modelFlags &= ~kEnableDeferred;
        }
        else
            m_modelFlags |= kEnableDeferred;
        UpdateAnimController();
        m_modelFlags &= ~kEnableDeferred;
    }
    else if (m_trackState == kBlendingIn)
    {
        UpdateAnimController();
        if (!m_pController->OutgoingBlendingInProcess())
            m_trackState = kStartedImmediate;
    }
}

void ITavsObjectModel::UpdateAnimController()
{
    if (m_pController)
        m_pController->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
}

// ---------------------------------------------------------------------------
// Notes

void ITavsObjectModel::ProcessPropertyEventTags(const ObjAnimDef& definition, float speed)
{
    cXObject* object = GetXOb();
    const unsigned int anim = object && object->GetObjAnimFlag(kAnimFromTable)
                                  ? GetAnimRefByIndex(object->GetData(kFieldAnimTableIndex), _ISOM_bUpdateWarn != 0)
                                  : definition.GetAnimationID();
    int length = 0;
    const EAnimNoteList* notes = GetAnimNotes(anim, length);
    if (!notes)
        return;
    // The cursor moves in whole milliseconds and the fraction is carried over. At speed 1 a frame
    // of 16.6 ms steps 16 and keeps 0.6, so the next one reaches 17.2 and steps 17. Dropping the
    // fraction would let the notes fall behind the track.
    m_eventRemainder += 1000.0f * GetObjectModelServices().GetFrameTime() * speed;
    const int step = static_cast<int>(m_eventRemainder);
    m_eventRemainder -= static_cast<float>(step);
    // Time standing still fires nothing.
    if (step == 0)
        return;
    const int stop = processAnimEvents(*notes, m_eventCursor, step, false);
    // With an event pending, the cursor goes to one past the note that raised it. From 100 with
    // step 50 and an event at 120 it becomes 121, so the next window leaves that note out.
    m_eventCursor = m_pendingEvents.empty() ? m_eventCursor + step : stop + 1;
    // Without a duration, the time of the last note serves as the length.
    if (length == 0 && notes->GetSize() > 0)
        length = (*notes)[notes->GetSize() - 1]->time;
    const int mode = GetMainTrackPlayMode();
    if (!m_clampAtEnd || m_eventCursor <= length || mode < 0)
        return;
    m_pendingEvents.clear();
    // Modes 1 and 2 end here without wrapping: the forward target is released and sounds are muted
    // until a new start or a call of TryAnimateObject. Mode 1 also pins the cursor to the length.
    if (mode == 1 || mode == 2)
    {
        if (mode == 1)
            m_eventCursor = length;
        if (object)
            object->SetAnimForwardTarget(0);
        m_eventsMuted = 1;
        return;
    }
    // The other modes wrap. With length 1000 and cursor 1010 the cursor becomes 10, and the notes
    // from 0 up to but not including 10 are handled at once, since the next window begins at 10.
    m_eventCursor -= length;
    processAnimEvents(*notes, 0, m_eventCursor, false);
}

// Run forwards, this handles the notes in the half-open window from "from" to "from + count"; a
// negative count removes the upper limit. For other counts the result is the time of the earliest
// note the handler accepted, or the window's end if it accepted none.
int ITavsObjectModel::processAnimEvents(const EAnimNoteList& notes, int from, int count, bool backwards)
{
    int stop = from + count;
    const int size = notes.GetSize();
    if (backwards)
    {
        // The window counts back from the last note's time.
        const int last = size > 0 ? notes[size - 1]->time : 0;
        for (int i = size - 1; i >= 0; --i)
        {
            const EAnimNote& note = *notes[i];
            const int back = last - note.time;
            if (back >= from && (count < 0 || back < from + count) && animEventHandler(note, i, 0) && back < stop)
                stop = note.time;
        }
        return stop;
    }
    for (int i = 0; i < size; ++i)
    {
        const EAnimNote& note = *notes[i];
        // A sound note at 1000 is due at 600. One at 150 would be due at -250, so it is clamped to
        // 0 to fall into the first window, and -250 goes to the sound player as the delay.
        const int effective = note.time - (note.kind == kNoteSound ? kSoundLeadMs : 0);
        const int clamped = std::max(effective, 0);
        if (clamped < from || (count >= 0 && clamped >= from + count))
            continue;
        const int delay = effective < 0 ? effective : 0;
        if (animEventHandler(note, i, delay) && clamped < stop)
            stop = note.time;
    }
    return stop;
}

// Returns true for event notes only, so they alone can set the stopping point in
// processAnimEvents. Sounds and effects are dealt with on the spot.
bool ITavsObjectModel::animEventHandler(const EAnimNote& note, int, int delay)
{
    cXObject* object = GetXOb();
    switch (note.kind)
    {
    case kNoteSound:
        // Muting concerns sounds alone; event and effect notes still go through.
        if (!m_eventsMuted)
            GetObjectSoundPlayer().PlayBySource(note.text.c_str(), object ? object->GetID() : 0, delay, false);
        return false;
    case kNoteEvent:
    {
        const int n = std::atoi(note.text.c_str());
        // An event goes straight to the animator of the person the object forwards to, if there is
        // one. Otherwise it is queued for TryAnimateObject, and only this queue holds the note
        // cursor back.
        auto* person = object ? dynamic_cast<cXPerson*>(object->GetAnimForwardPerson()) : nullptr;
        auto* animator = person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
        if (animator)
            animator->QueueAnimEvent(n);
        else
            m_pendingEvents.push_back(n);
        return true;
    }
    case kNoteEffectToggle:
    case kNoteEffectContinual:
    case kNoteEffectStart:
    case kNoteEffectStop:
    {
        const unsigned int id = EResourceManager::CalcId(note.text.c_str(), true);
        const int running = FindEffect(id);
        // A running effect is left alone by a start note and removed by the other three kinds, so
        // a second toggle or continual note switches it off. If it is not running, a stop note
        // does nothing and the others create it.
        if (running >= 0)
        {
            if (note.kind == kNoteEffectStart)
                return false;
            m_modelFlags |= kEffectsHidden;
            m_effects.erase(m_effects.begin() + running);
            return false;
        }
        if (note.kind == kNoteEffectStop)
            return false;
        m_modelFlags &= ~kEffectsHidden;
        m_curAnimDef.SetEffectID(id);
        CreateEffect(id, note.kind == kNoteEffectContinual);
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Overlays

void ITavsObjectModel::UpdateAnimOverlayTracks()
{
    cXObject* object = GetXOb();
    EACTrack* main = m_pController ? m_pController->GetExecutingTrack() : nullptr;
    // Overlays need an active main track. Until there is one, requests stay in the data fields for
    // a later call.
    if (!object || !main || !main->IsActive())
        return;
    for (int n = 0; n < 2; ++n)
    {
        const short index = object->GetData(kFieldOverlay0 + n);
        EACTrack* track = m_pController->GetOverlayTrack(n);
        const bool active = track && track->IsActive();
        // An index of -1 asks for a stop. Both flags are cleared along with the track, so the next
        // overlay in this slot does not inherit them.
        if (active && index == -1)
        {
            m_pController->StopTrack(track);
            SetOverlayAnimRunning(static_cast<unsigned int>(n), false);
            SetOverlayAnimMirrored(static_cast<unsigned int>(n), false);
            continue;
        }
        const unsigned int anim = index == -1 ? 0 : GetAnimRefByIndex(index, _ISOM_bUpdateWarn != 0);
        // Nothing is done when the slot already plays the wanted animation, or is idle and should
        // be. What remains is a changed index, or a wanted overlay whose track is not active;
        // either starts the animation and reads its notes from 0.
        if ((active && track->m_anim && track->m_anim->GetResId() == anim) || (!active && index == -1))
            continue;
        EACTrack* set = m_pController->SetTrackAnim(m_pController->GetOverlayTrackFlag(n), anim, -1, -1.0f, nullptr);
        SetOverlayAnimRunning(static_cast<unsigned int>(n), true);
        if (set)
        {
            set->SetTrackFlag(kTrackMirrored, GetOverlayAnimMirrored(static_cast<unsigned int>(n)));
            m_pController->SetTrackIntensity(set, 1.0f, true);
        }
        m_overlayCursor[n] = 0;
        m_overlayRemainder[n] = 0.0f;
    }
    ProcessOverlayEventTags();
}

void ITavsObjectModel::ProcessOverlayEventTags()
{
    if (!m_pController)
        return;
    const float speed = m_waitingForPickup ? 0.0f : GetObjectModelServices().GetSimSpeed();
    for (int n = 0; n < 2; ++n)
    {
        EACTrack* track = m_pController->GetOverlayTrack(n);
        if (!track || !track->IsActive() || !track->m_anim)
            continue;
        int length = 0;
        const EAnimNoteList* notes = GetAnimNotes(track->m_anim->GetResId(), length);
        if (!notes)
            continue;
        ProcessOverlayNotes(n, *notes, length, speed);
    }
}

void ITavsObjectModel::ProcessOverlayNotes(int n, const EAnimNoteList& notes, int lengthMs, float speed)
{
    if (n < 0 || n > 1)
        return;
    m_overlayRemainder[n] += 1000.0f * GetObjectModelServices().GetFrameTime() * speed;
    const int step = static_cast<int>(m_overlayRemainder[n]);
    m_overlayRemainder[n] -= static_cast<float>(step);
    // Standing time (a paused game, an event waiting for pickup) would loop
    // for ever on the same window.
    if (step == 0)
        return;
    while (m_overlayCursor[n] < lengthMs)
    {
        const int stop = processAnimEvents(notes, m_overlayCursor[n], step, false);
        m_overlayCursor[n] = m_pendingEvents.empty() ? m_overlayCursor[n] + step : stop + 1;
    }
    // Past the end the cursor is parked one beyond the length. The loop above then stays idle, and
    // the notes are not read again until UpdateAnimOverlayTracks starts an overlay and resets the
    // cursor.
    if (m_overlayCursor[n] > lengthMs)
        m_overlayCursor[n] = lengthMs + 1;
}

// This only writes the request into the object's data and flags; UpdateAnimOverlayTracks acts on
// it. The result is false in a single case: a stop request that matched neither slot.
bool ITavsObjectModel::TryAnimateObjectOverlay(const AnimateObjectParam* param)
{
    cXObject* object = GetXOb();
    if (!param || !object)
        return true;
    short index = param->index;
    // Index 0 means that the real index is in the object's temp 0.
    if (index == 0)
        index = object->GetTemp(0);
    if (param->GetPlayOverlay())
    {
        if (GetAnimRefByIndex(index, _ISOM_bUpdateWarn != 0) == 0)
            return true;
        // The same overlay is not put into a second slot, but its mirrored and plain forms count
        // as different.
        for (unsigned int n = 0; n < 2; ++n)
            if (object->GetData(kFieldOverlay0 + static_cast<int>(n)) == index &&
                GetOverlayAnimMirrored(n) == param->GetMirrored())
                return true;
        int slot = -1;
        for (int n = 0; n < 2 && slot < 0; ++n)
            if (object->GetData(kFieldOverlay0 + n) == -1)
                slot = n;
        // With both slots taken, the one not filled last is overwritten: a last slot of 0 gives 1,
        // anything else gives 0.
        if (slot < 0)
            slot = m_lastOverlay == 0 ? 1 : 0;
        object->SetData(kFieldOverlay0 + slot, index);
        SetOverlayAnimMirrored(static_cast<unsigned int>(slot), param->GetMirrored());
        m_lastOverlay = slot;
        return true;
    }
    if (param->GetStopOverlay())
    {
        bool stopped = false;
        for (unsigned int n = 0; n < 2; ++n)
            if (object->GetData(kFieldOverlay0 + static_cast<int>(n)) == index &&
                GetOverlayAnimMirrored(n) == param->GetMirrored())
            {
                object->SetData(kFieldOverlay0 + static_cast<int>(n), -1);
                stopped = true;
            }
        return stopped;
    }
    return true;
}

void ITavsObjectModel::SetOverlayAnimRunning(unsigned int n, bool on)
{
    // Bits 32 and 64 mark overlays 0 and 1 as running, while 128 and 256 mark them as mirrored.
    // The limit on n keeps the two groups from overlapping.
    if (cXObject* object = GetXOb(); object && n < 2)
        object->SetObjAnimFlag(static_cast<unsigned short>(32u << n), on);
}

bool ITavsObjectModel::GetOverlayAnimMirrored(unsigned int n)
{
    cXObject* object = GetXOb();
    return object && n < 2 && object->GetObjAnimFlag(static_cast<unsigned short>(128u << n));
}

void ITavsObjectModel::SetOverlayAnimMirrored(unsigned int n, bool on)
{
    if (cXObject* object = GetXOb(); object && n < 2)
        object->SetObjAnimFlag(static_cast<unsigned short>(128u << n), on);
}

// ---------------------------------------------------------------------------
// The tree's side

int ITavsObjectModel::TryAnimateObject(short index, short* event, short forwardTarget)
{
    // The result is 0 when an event was put into the caller's variable, 1 when the animation is
    // finished or there is nothing to play, and 2 when it is still loading or running and the call
    // must be repeated.
    cXObject* object = GetXOb();
    if (!object)
        return 1;
    const ObjAnimDef definition = GetAnimDef(index, _ISOM_bUpdateWarn != 0);
    if (forwardTarget != 0)
        object->SetAnimForwardTarget(forwardTarget);
    const unsigned int anim = object->GetObjAnimFlag(kAnimFromTable)
                                  ? GetAnimRefByIndex(object->GetData(kFieldAnimTableIndex), _ISOM_bUpdateWarn != 0)
                                  : definition.GetAnimationID();
    const unsigned int current = GetMainTrackAnimId();
    // A repeated call for a main track still running ends here, before the note state is touched.
    // A different animation clears m_started, so that the graphic state is written anew below.
    if (anim != 0 && anim == current)
    {
        if (!IsMainTrackComplete())
            return 2;
    }
    else if (anim != current)
        m_started = 0;
    // With this cleared, ProcessPropertyEventTags lets the cursor grow past the length instead of
    // wrapping it, and the duration test further down depends on that.
    m_clampAtEnd = 0;
    m_eventsMuted = 0;
    if (!m_started)
    {
        if (!object->GetObjAnimFlag(kAnimFromTable))
            object->SetData(kFieldGraphicState, index);
        m_started = 1;
        m_eventCursor = 0;
    }
    if (event)
    {
        // One event is handed out per call, oldest first and cut to its low 16 bits. Time then
        // stands still until a later call gets past this block; -1 tells the caller that there was
        // no event.
        if (!m_pendingEvents.empty())
        {
            *event = static_cast<short>(m_pendingEvents.front() & 0xFFFF);
            m_pendingEvents.erase(m_pendingEvents.begin());
            m_waitingForPickup = 1;
            object->SetObjAnimFlag(kAnimInProgress, false);
            return 0;
        }
        *event = -1;
    }
    else if (!m_pendingEvents.empty())
        m_pendingEvents.erase(m_pendingEvents.begin());
    m_waitingForPickup = 0;
    if (object->GetObjAnimFlag(kAnimRestartEveryFrame))
        StartNewAnimTrack(definition, true);
    else if (anim != 0)
    {
        // Loading is checked before the duration, because GetAnimDurationMs answers 0 for an
        // animation it cannot get, and any cursor would then count as past the end.
        if (!IsAnimLoaded(anim))
        {
            PreloadAnimation(anim);
            return 2;
        }
        if (m_eventCursor < GetAnimDurationMs(anim))
            return 2;
    }
    m_started = 0;
    object->SetObjAnimFlag(kAnimInProgress, false);
    return 1;
}

int ITavsObjectModel::TryAnimateObject(unsigned int anim, short* events, short tagTarget)
{
    return TryAnimateObject(static_cast<short>(anim), events, tagTarget);
}

int ITavsObjectModel::TryAnimateObjectOverlay(const XPrimParam& param)
{
    AnimateObjectParam request;
    request.index = param.GetShort(2);
    // The low three bits of byte 7 are copied unchanged and the rest dropped: 0x0B becomes 0x3.
    request.flags = static_cast<unsigned char>(((param.bytes[7] & 0x1) ? 0x1 : 0) | ((param.bytes[7] & 0x2) ? 0x2 : 0) |
                                               ((param.bytes[7] & 0x4) ? 0x4 : 0));
    return TryAnimateObjectOverlay(&request) ? 1 : 0;
}
