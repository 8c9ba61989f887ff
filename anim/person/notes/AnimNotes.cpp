// The notes of the animations a person plays: each fires once as the
// animation's time passes it, and acts by its kind.
#include "anim/person/core/SAnimator2.h"

#include "anim/data/ERNoteTracks.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "foundation/text/Sscanf.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// GetSurfaceType returns an index into this table, so the order here and the numbers in that
// switch have to change together.
const char* const SAnimator2::m_surfaceTypeTable[10] = {"cment",  "cpet",  "grass",  "gravel", "lino",
                                                        "marble", "metal", "puddle", "sand",   "wood"};
// playFootprint picks entries 2 and 4 by number, so these two must keep their places.
const char* const SAnimator2::m_shoeTypeTable[6] = {"leath", "rub", "slip", "sand", "bare", "heel"};

namespace
{

// The rumble window, shared by every person.
float s_rumbleEndTime = 0.0f;
float s_nextRumbleStartTime = 0.0f;

// Gives null for id 0, for a reference the manager does not have, and for a resource that is not
// an animation, so callers need only one test.
const ERAnim* AnimOf(AnimRefId id)
{
    if (id == 0)
        return nullptr;
    auto* anim = static_cast<ERAnim*>(_animman.GetRef(id));
    return anim && anim->IsDerivedFrom(&ERAnim::m_typeInfo) ? anim : nullptr;
}

// An empty list is reported as null. Callers rely on this when they read the last note without
// checking the size.
const EAnimNoteList* NotesOf(AnimRefId id)
{
    const ERAnim* anim = AnimOf(id);
    if (!anim)
        return nullptr;
    const EAnimNoteList& notes = anim->GetAnimNotes();
    return notes.GetSize() > 0 ? &notes : nullptr;
}

} // namespace

const ERAnim* SAnimator2::LoadedAnim(AnimRefId id)
{
    return AnimOf(id);
}

const EAnimNoteList* SAnimator2::NotesOfAnim(AnimRefId id)
{
    return NotesOf(id);
}

// Does not need the animation in memory: a size known to the resource manager is enough.
bool SAnimator2::IsKnownAnim(AnimRefId id)
{
    return id != 0 && (_animman.IsLoaded(id) || _animman.GetSize(id) != 0);
}

// Fires the notes that fall in the window from `start` up to but not including `start + range`; a
// negative range has no end. The open end lets callers pass joined windows without firing a note
// twice. With start 100 and range 33, notes due at 100 to 132 fire, and 133 belongs to the next
// call.
void SAnimator2::processEvents(AnimRefId anim, int start, int range, bool backwards, bool fxNotes)
{
    // procBoneParticleEvt reads this flag to choose between the two particle maps, so it is set
    // before any note is handled. It keeps its value after the call.
    if (fxNotes)
        mFlags |= kFxNotes;
    else
        mFlags &= ~static_cast<unsigned int>(kFxNotes);
    const EAnimNoteList* notes = NotesOf(anim);
    if (!notes)
        return;
    const int count = notes->GetSize();
    // A sound note fires early; one due before the animation's start fires
    // at its start, late by what it lost.
    auto due = [](const EAnimNote& note, int& lateness) {
        // If the lead were 100, a sound note at 40 would be due at -60: it fires at 0 with a
        // lateness of -60. One at 250 fires at 150 with lateness 0. Other kinds get no lead.
        const int t = note.kind == kNoteSound ? note.time - kSoundLead : note.time;
        lateness = t < 0 ? t : 0;
        return std::max(t, 0);
    };
    // Handling a note may load or free resources; the list itself is the
    // note track's and stays while the animation is held.
    if (!backwards)
    {
        for (int i = 0; i < count; ++i)
        {
            const EAnimNote& note = *(*notes)[i];
            int lateness = 0;
            const int e = due(note, lateness);
            if (e >= start && (range < 0 || e < start + range))
                eventHandler(note, i, lateness);
        }
        return;
    }
    // Played backwards, `start` counts from the last note down. With the last note at 500, start 0
    // and range 50, notes due after 450 and up to 500 fire, and start 50 takes the next 50 below.
    // The last entry is taken to be the latest, so the list has to be in time order.
    const int last = (*notes)[count - 1]->time;
    for (int i = count - 1; i >= 0; --i)
    {
        const EAnimNote& note = *(*notes)[i];
        int lateness = 0;
        const int e = due(note, lateness);
        if (last - start >= e && (range < 0 || last - start - range < e))
            eventHandler(note, i, lateness);
    }
}

// Sends one note to the code for its kind. What the text means depends on the kind: a sound or
// effect name, a number for the event queue, or a rumble name. Unknown kinds are counted and
// otherwise ignored.
void SAnimator2::eventHandler(const EAnimNote& note, int, int lateness)
{
    ++mEventsHandled;
    const char* name = note.text.c_str();
    switch (note.kind)
    {
    case kNoteFootstep:
        ++mPlayCounts.footsteps;
        footstepEvent(name);
        break;
    case kNoteSound:
        ++mPlayCounts.sounds;
        PlayBySource(name, mPerson ? mPerson->GetID() : 0, lateness);
        break;
    case kNoteEvent:
        ++mPlayCounts.events;
        // Events are only queued here, as numbers and in firing order.
        mAnimEventQueue.push_back(AtoI(name));
        break;
    case kNoteRumble:
    {
        RumbleDataElement entry;
        // A name without a rumble entry is passed over silently.
        if (GetPersonAnimServices().GetRumbleByName(name, entry))
            playRumble(&entry);
        break;
    }
    case kNoteParticles:
    case kNoteParticlesKept:
    case kNoteAttach:
    case kNoteDetach:
        handleParticleNote(name, note.kind);
        break;
    case kNoteBloom:
    case kNoteMotionBlur:
    case kNoteDepthOfField:
        GetPersonAnimServices().HandleFrameEffectNote(note.kind, name);
        break;
    default:
        break;
    }
}

// Fires what is left when playback ends before the cursor has reached the end. With a duration of
// 1000 and the cursor at 900 the range is 101, which includes a note at 1000 itself. The cursor
// ends at 1001, so a second call does nothing.
void SAnimator2::MakeSureAllAnimEventsAreDone(AnimRefId anim, int& cursor, bool backwards, bool fxNotes)
{
    const ERAnim* held = AnimOf(anim);
    if (!held)
        return;
    const int duration = held->m_duration;
    if (duration >= cursor)
    {
        processEvents(anim, cursor, duration - cursor + 1, backwards, fxNotes);
        cursor = duration + 1;
    }
}

void SAnimator2::UpdateProcessSkillEvents()
{
    if (mSkillAnim == 0 && mFXAnim == 0)
        return;
    const EACTrack* executing = mController->GetExecutingTrack();
    // The speed's sign is dropped because direction travels separately, as the backwards flags.
    // With no executing track the speed is 0 and no time passes for the notes.
    const float speed = executing ? std::fabs(executing->m_speed) : 0.0f;
    const float delta = 1000.0f * _dt * mPauseMultiplier * speed;
    if (mSkillAnim != 0)
    {
        // Notes are timed in whole milliseconds, and the remainder is carried over so that short
        // frames do not lose time. At 60 frames a second and normal speed a frame is about 16.67:
        // the first handles 16 and keeps 0.67, and the next comes to 17.33 and handles 17.
        const float x = mEventFraction + delta;
        const int n = static_cast<int>(x);
        mEventFraction = x - static_cast<float>(n);
        if (n != 0)
        {
            const bool backwards = (mFlags & kSkillBackwards) != 0;
            processEvents(mSkillAnim, mEventCursor, n, backwards, false);
            mEventCursor += n;
            const EAnimNoteList* notes = NotesOf(mSkillAnim);
            if (notes && mController->ExecutingTrackIsLooping() && !(mFlags & kOptionalIdlePlaying))
            {
                // A loop is counted from the last note, not from the animation's duration. With
                // the last note at 500 and the cursor at 510, the first 10 milliseconds of the new
                // pass are handled at once and the cursor becomes 10.
                const int last = (*notes)[notes->GetSize() - 1]->time;
                // The loop starts over: what the cursor went past the last
                // note is the new loop's time already, so it is carried into
                // the cursor, and the fraction starts afresh.
                if (mEventCursor > last)
                {
                    const int overshoot = mEventCursor - last;
                    mEventCursor = 0;
                    if (overshoot > 0)
                    {
                        processEvents(mSkillAnim, 0, overshoot, backwards, false);
                        mEventCursor = overshoot;
                    }
                    mEventFraction = 0.0f;
                }
            }
        }
    }
    if (mFXAnim != 0)
    {
        constexpr eTrackFlags kFxTrack = 0x8000;
        if (mController->IsTrackValid(kFxTrack))
        {
            const int n = static_cast<int>(delta);
            if (n != 0)
            {
                processEvents(mFXAnim, mFXEventCursor, n, (mFlags & kFxBackwards) != 0, true);
                mFXEventCursor += n;
            }
        }
        else
        {
            // The FX track is gone, so the notes it did not reach are fired first and the effects
            // are stopped second; the other way round, an effect started by a late note would be
            // left running. Clearing mFXAnim makes this happen once, and the cleanup flag is
            // dropped because its work is done.
            MakeSureAllAnimEventsAreDone(mFXAnim, mFXEventCursor, (mFlags & kFxBackwards) != 0, true);
            cleanupParticlesDelayed(mSkillBoneParticles);
            mFlags &= ~static_cast<unsigned int>(kCleanSkillBoneParticles);
            mFXAnim = 0;
        }
    }
}

// Each overlay track has a cursor and a fraction of its own, while all of them advance by the same
// delta, taken from the executing track's speed.
void SAnimator2::UpdateProcessOverlayEvents()
{
    const EACTrack* executing = mController->GetExecutingTrack();
    const float speed = executing ? std::fabs(executing->m_speed) : 0.0f;
    const float delta = 1000.0f * _dt * mPauseMultiplier * speed;
    for (int i = 0; i < kOverlayTracks; ++i)
    {
        const EACTrack* track = mController->GetOverlayTrack(i);
        if (!track || !track->IsActive())
            continue;
        const AnimRefId anim = track->m_animId;
        const ERAnim* held = AnimOf(anim);
        if (!held || !NotesOf(anim))
            continue;
        const float x = mOverlayEventFractions[i] + delta;
        const int n = static_cast<int>(x);
        mOverlayEventFractions[i] = x - static_cast<float>(n);
        // An overlay's notes fire once, however often it loops.
        if (n != 0 && mOverlayEventCursors[i] < held->m_duration)
        {
            processEvents(anim, mOverlayEventCursors[i], n, false, false);
            mOverlayEventCursors[i] += n;
            // Past the end the cursor is parked at the duration plus one, which keeps the test
            // above false on later frames. With a duration of 800, a cursor that reaches 810 is
            // set to 801.
            if (mOverlayEventCursors[i] > held->m_duration)
                mOverlayEventCursors[i] = held->m_duration + 1;
        }
    }
}

// Asks for the emitters ahead of time, so that they need not be fetched first when the note fires.
// Only the kinds that can start an effect count; a detach note starts none. Names without
// attachment data are skipped.
void SAnimator2::PreloadEvents(AnimRefId anim)
{
    const EAnimNoteList* notes = NotesOf(anim);
    if (!notes)
        return;
    PersonAnimServices& services = GetPersonAnimServices();
    for (int i = 0; i < notes->GetSize(); ++i)
    {
        const EAnimNote& note = *(*notes)[i];
        if (note.kind != kNoteParticles && note.kind != kNoteParticlesKept && note.kind != kNoteAttach)
            continue;
        std::vector<PersonAttachmentNode> nodes;
        if (!services.GetEffectsAttachment(EResourceManager::CalcId(note.text.c_str()), nodes))
            continue;
        for (const PersonAttachmentNode& node : nodes)
        {
            if (node.effect != 0)
                services.PreloadEmitter(node.effect);
        }
    }
}

void SAnimator2::PlayBySource(const char* name, short source, int lateness)
{
    GetObjectSoundPlayer().PlayBySource(name, source, lateness, false);
}

// Only the low four bits of the code choose the surface: 0x25 counts as 5 and gives index 4,
// "lino". Codes 8 and 11 to 13 share "puddle". Codes not listed, and a missing person, fall back
// to index 2, "grass".
int SAnimator2::GetSurfaceType() const
{
    const int code = mPerson ? (GetPersonAnimServices().GetSurfaceType(mPerson) & 0xF) : 0;
    switch (code)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
    case 11:
    case 12:
    case 13:
        return 7;
    case 9:
        return 8;
    case 10:
        return 9;
    default:
        return 2;
    }
}

// Builds a sound name from step, surface and shoe, and plays it only for the selected person while
// it is displayed. Locomotion state 1 makes no footstep.
void SAnimator2::playFootprint(const char* name)
{
    if (!mPerson || !name || mLocomotionState == 1 || !IsSelectedPerson() || !GetDisplayTav())
        return;
    const int surface = GetSurfaceType();
    const char* step = name;
    // These four names share the plain step sound; any other name goes into the sound name as it
    // is. A "drag" on wood with bare feet becomes "foot_step_wood_bare".
    if (!std::strcmp(name, "drag") || !std::strcmp(name, "slide") || !std::strcmp(name, "stomp") ||
        !std::strcmp(name, "turn"))
        step = "step";
    // A service person slips; anyone else is barefoot where the record's
    // shoes are its nude set, and a person without a record has no feet to
    // hear.
    int shoe = 2;
    if (!GetServiceNPC(mPerson->GetSelector()))
    {
        const ITavDescription* description = GetSelectorTavDescription(mPerson->GetSelector());
        if (!description)
            return;
        shoe = description->AreFeetBare() ? 4 : 2;
    }
    // The name comes from an animation's note, which is file data: one that
    // does not fit plays nothing rather than a cut name.
    char sound[64];
    const int length =
        Snprintf(sound, sizeof(sound), "foot_%s_%s_%s", step, m_surfaceTypeTable[surface], m_shoeTypeTable[shoe]);
    // A length of 64 is already too long, since the buffer also has to hold the terminating zero;
    // 63 characters are the most that fit.
    if (length < 0 || static_cast<unsigned int>(length) >= sizeof(sound))
        return;
    ++mPlayCounts.footprints;
    // processEvents gives its lead to sound notes only. A footstep gets none, so the whole lead is
    // passed on as lateness, negative as it is for any late sound.
    GetObjectSoundPlayer().PlayBySource(sound, mPerson->GetID(), -kSoundLead, true);
}

// With both times at 0, the next rumble opens a new window at any real time above 0.
void SAnimator2::ResetRumbleWindow()
{
    s_rumbleEndTime = 0.0f;
    s_nextRumbleStartTime = 0.0f;
}

// Passes a rumble on for the selected, displayed person if rumble is switched on. Durations of
// 0.001 or less are ignored, and such a call does not open a window.
void SAnimator2::playRumble(const RumbleDataElement* entry)
{
    PersonAnimServices& services = GetPersonAnimServices();
    if (!entry || !mPerson || !IsSelectedPerson())
        return;
    const PersonDisplay* display = GetDisplayTav();
    if (!display)
        return;
    const unsigned int controller = services.GetPlayerControllerIndex(0);
    if (!services.IsRumbleOn() || entry->duration <= 0.001f)
        return;
    const float now = services.RealTime();
    // Rumbles come in bursts. One that opens the window at time 10 lets others through until 12;
    // from then on they are refused up to and including 15, and the first after that opens a new
    // window. Because the times are shared, a change of selected person does not start a new
    // burst.
    if (now >= s_rumbleEndTime)
    {
        if (now <= s_nextRumbleStartTime)
            return;
        s_rumbleEndTime = now + 2.0f;
        s_nextRumbleStartTime = now + 5.0f;
    }
    // The table value is scaled from 0 to 255 down to 0 to 1, so 128 gives about 0.5. Both
    // strengths passed on are the same.
    const float strength = static_cast<float>(entry->value) / 255.0f;
    services.VibrateAll(controller, strength, strength, entry->duration, entry->duration);
}

void SAnimator2::handleParticleNote(const char* name, int kind)
{
    std::vector<PersonAttachmentNode> nodes;
    if (!GetPersonAnimServices().GetEffectsAttachment(EResourceManager::CalcId(name), nodes) || nodes.empty())
        return;
    _handleParticleEvent(nodes, kind);
}

// Nodes without a bone are skipped here, unlike in SpawnParticleEffect, which puts them on bone 0.
void SAnimator2::_handleParticleEvent(const std::vector<PersonAttachmentNode>& nodes, int kind)
{
    const unsigned int foreground = IsSelectedPerson() ? PersonAttachmentNode::kSendEmitterPosToForeground : 0;
    for (const PersonAttachmentNode& node : nodes)
    {
        if (node.effect == 0 || !node.HasBone())
            continue;
        procBoneParticleEvt({node.bone, node.effect, node.flags | foreground, static_cast<short>(node.third)}, kind);
    }
}

// Starts, restarts or ends one effect on one bone. At most one particle exists for each pair of
// bone and effect in a map, and the map owns it. The map is chosen by the kFxNotes flag as
// processEvents last left it, so an effect has to be ended under the same flag value that it was
// started with.
void SAnimator2::procBoneParticleEvt(const AnimParticleData& data, int kind)
{
    BoneParticleMap& particles = (mFlags & kFxNotes) ? mSkillBoneParticles : mBoneParticles;
    auto bone = particles.find(data.bone);
    if (bone != particles.end())
    {
        auto effect = bone->second.find(data.effect);
        if (effect != bone->second.end())
        {
            // Attaching an effect that already runs starts it over instead of adding a second one.
            if (kind == kNoteAttach)
            {
                effect->second->RestartEffect();
                return;
            }
            // A second note for a running effect ends it: kinds 10 and 16
            // toggle.
            std::unique_ptr<PersonBoneParticle> ending = std::move(effect->second);
            // Ownership was moved out first, so the erase does not destroy the particle. It is
            // told not to stop abruptly and is then destroyed when the function returns.
            bone->second.erase(effect);
            ending->SetStopImmediate(false);
            return;
        }
    }
    // Nothing matching runs, so there is nothing to detach; without this return a detach note
    // would go on to create the effect.
    if (kind == kNoteDetach)
        return;
    std::unique_ptr<PersonBoneParticle> particle(
        GetPersonAnimServices().NewBoneParticle(mPerson, data, kind != kNoteParticles));
    if (!particle)
        return;
    particle->SetForeground(IsSelectedPerson());
    // The pair is known to be absent at this point, so no running particle is replaced.
    particles[data.bone][data.effect] = std::move(particle);
}

void SAnimator2::AttachParticleEffect(unsigned int bone, unsigned int effect, int flags)
{
    if (effect == 0)
        return;
    const unsigned int foreground = IsSelectedPerson() ? PersonAttachmentNode::kSendEmitterPosToForeground : 0;
    procBoneParticleEvt({static_cast<int>(bone), effect, static_cast<unsigned int>(flags) | foreground}, kNoteAttach);
}

// Bone and effect alone find the particle to end; the flags play no part in that.
void SAnimator2::DetachParticleEffect(unsigned int bone, unsigned int effect, int flags)
{
    if (effect == 0)
        return;
    const unsigned int foreground = IsSelectedPerson() ? PersonAttachmentNode::kSendEmitterPosToForeground : 0;
    procBoneParticleEvt({static_cast<int>(bone), effect, static_cast<unsigned int>(flags) | foreground}, kNoteDetach);
}

// Starts every effect listed under the name, and restarts those already running. Nodes without a
// bone go to bone 0, and EndParticleEffect has to map them the same way to find them again.
void SAnimator2::SpawnParticleEffect(const char* name)
{
    std::vector<PersonAttachmentNode> nodes;
    if (!name || !GetPersonAnimServices().GetEffectsAttachment(EResourceManager::CalcId(name), nodes))
        return;
    for (const PersonAttachmentNode& node : nodes)
        AttachParticleEffect(node.HasBone() ? static_cast<unsigned int>(node.bone) : 0u, node.effect, node.flags);
}

void SAnimator2::EndParticleEffect(const char* name)
{
    std::vector<PersonAttachmentNode> nodes;
    if (!name || !GetPersonAnimServices().GetEffectsAttachment(EResourceManager::CalcId(name), nodes))
        return;
    for (const PersonAttachmentNode& node : nodes)
        DetachParticleEffect(node.HasBone() ? static_cast<unsigned int>(node.bone) : 0u, node.effect, node.flags);
}

void SAnimator2::updateParticles()
{
    for (BoneParticleMap* particles : {&mBoneParticles, &mSkillBoneParticles})
        for (auto& [bone, effects] : *particles)
            for (auto& [effect, particle] : effects)
                particle->Update();
}

// Carries out cleanups that were only asked for through a flag; each flag is cleared afterwards,
// so one request is served once.
void SAnimator2::checkParticleCleanup()
{
    if (mFlags & kCleanBoneParticles)
    {
        cleanupParticlesDelayed(mBoneParticles);
        mFlags &= ~static_cast<unsigned int>(kCleanBoneParticles);
    }
    if (mFlags & kCleanSkillBoneParticles)
    {
        cleanupParticlesDelayed(mSkillBoneParticles);
        mFlags &= ~static_cast<unsigned int>(kCleanSkillBoneParticles);
    }
}

// Destroys effects bone by bone, sparing those meant to outlive the start of a skill. If a bone
// has one such effect and one ordinary one, both stay, while a bone with only ordinary effects is
// emptied. The emptied bone entries themselves go only when no bone has anything to keep.
void SAnimator2::cleanupParticles(BoneParticleMap& particles)
{
    bool anyContinues = false;
    for (auto& [bone, effects] : particles)
    {
        bool continues = false;
        for (auto& [effect, particle] : effects)
            continues = continues || particle->GetShouldContinueOnSkillStart();
        anyContinues = anyContinues || continues;
        // A bone with one continuing effect keeps all of its effects.
        if (!continues)
            effects.clear();
    }
    if (!anyContinues)
        particles.clear();
}

// The stop mode is set before the cleanup because the cleanup may destroy the particle. Effects
// marked to continue also get the mode, but they stay in the map.
void SAnimator2::cleanupParticlesDelayed(BoneParticleMap& particles)
{
    for (auto& [bone, effects] : particles)
        for (auto& [effect, particle] : effects)
            particle->SetStopImmediate(false);
    cleanupParticles(particles);
}

// Taking away the continue mark as well is what makes the cleanup spare nothing, so the whole map
// ends up empty.
void SAnimator2::cleanupParticlesImmediate(BoneParticleMap& particles)
{
    for (auto& [bone, effects] : particles)
        for (auto& [effect, particle] : effects)
        {
            particle->SetStopImmediate(true);
            particle->SetShouldContinueOnSkillStart(false);
        }
    cleanupParticles(particles);
}
