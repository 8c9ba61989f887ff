/*
 * Runs the animation tracks of one skeleton: which track plays, how replaced ones fade out, and
 * when decoders and animations are released. One array holds the main tracks first and the
 * overlays after them. A single main track executes at a time, and the ones it replaced fade in an
 * outgoing list, newest first. SetTrackAnim fills a track, and SetTrackIntensity then makes it
 * active or stops it through SetTrackActive, which builds or drops the bit-stream decoders.
 * Stopping goes through DeactivateTrack, which also undoes phase locks and list places. Init must
 * come before any track can be used, and Deallocate must be given the same owner.
 */
#include "anim/controller/EAnimController.h"

#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

float Clamp01(float v)
{
    // A value that is not >= 0 (NaN too) becomes 0.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

EMat4* AllocMatrices(int count)
{
    void* block = MainHeap()->MallocAligned(static_cast<unsigned long>(count) * sizeof(EMat4), 16, 0, 0);
    if (!block)
        return nullptr;
    auto* matrices = static_cast<EMat4*>(block);
    // The heap returns raw memory, so the matrices are constructed in place.
    for (int i = 0; i < count; ++i)
        new (&matrices[i]) EMat4();
    return matrices;
}

// No destructor is run for the matrices and node states that were built in place in these blocks.
void FreeBlock(void* block)
{
    if (block)
        MainHeap()->Free(block);
}

// Why a skeleton cannot be animated, or null.
bool SkeletonRefused(const ERCharacter& skeleton, char* why, unsigned long size)
{
    const int count = skeleton.GetNodeCount();
    if (count > kEACMaxNodes)
    {
        Snprintf(why, size, "%d nodes, at most %d", count, kEACMaxNodes);
        return true;
    }
    for (int i = 0; i < count; ++i)
    {
        const int parent = skeleton.GetNode(i)->GetParent();
        // Node 0 must be the root, and any later node needs a parent with a smaller index, so a
        // single pass upwards meets parents before their children. For node 3, parents 0 to 2
        // pass, while 3, 5 or -1 are refused.
        if (i == 0 ? parent != -1 : parent < 0 || parent >= i)
        {
            Snprintf(why, size, "node %d has parent %d, expected %s", i, parent, i == 0 ? "-1" : "an earlier node");
            return true;
        }
    }
    const auto& map = skeleton.GetMirrorMap();
    for (auto* it = map.Head(); it; it = map.Next(it))
    {
        // Both ends of a pair are used as node indices: with 40 nodes, 39 passes and 40 is
        // refused. A skeleton without nodes must therefore have an empty mirror map.
        if (it->mKey >= static_cast<unsigned int>(count) || it->mValue >= static_cast<unsigned int>(count))
        {
            Snprintf(why, size, "mirror pair (%u, %u) beyond %d nodes", it->mKey, it->mValue, count);
            return true;
        }
    }
    return false;
}

} // namespace

EAnimController::EAnimController() = default;

EAnimController::~EAnimController()
{
    // Passing the stored owner makes the owner check in Deallocate hold whoever initialised the
    // controller.
    Deallocate(m_owner);
}

// Zero stands for no skeleton: Init then allocates no matrices or node states, and SetTrackAnim
// turns away an animation that has nodes.
int EAnimController::GetNodeCount() const
{
    return m_character ? m_character->GetNodeCount() : 0;
}

// Sizes the tracks and buffers from the skeleton and the object type. A second call by the same
// owner changes nothing. When an allocation for the tracks fails, the controller ends up
// initialised with zero tracks, and the lookups return null.
void EAnimController::Init(void* owner, unsigned int characterId, eAnimatedObjectType type, unsigned int flags)
{
    if (m_owner && m_owner != owner)
    {
        OSPanic(__FILE__, __LINE__,
                "Current owner is [0x%X], now trying to initialize EAnimController with a different owner[0x%X]\n",
                static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(m_owner)),
                static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(owner)));
    }
    m_owner = owner;
    if (m_flags & kInitialised)
        return;
    m_character = static_cast<ERCharacter*>(_characterman.AddRef(characterId));
    // kEnabled is the one flag carried over from before. kInitialised is set ahead of the skeleton
    // check, so a refused skeleton is not loaded and reported again by the next Init.
    m_flags = flags | kInitialised | (m_flags & kEnabled);

    if (m_character)
    {
        char why[128];
        if (SkeletonRefused(*m_character, why, sizeof(why)))
        {
            Printf("EAnimController: skeleton 0x%08X refused: %s\n", characterId, why);
            m_character.Release();
            // Leaves before a track or buffer is allocated.
            return;
        }
    }

    const int nodes = GetNodeCount();
    if (nodes > 0)
    {
        for (EMat4*& buffer : m_matrixBuffers)
            buffer = AllocMatrices(nodes);
        m_matrices = m_matrixBuffers[0];
        // The serial goes up here and in FreeBuffers, the two places in this code where the
        // matrices are replaced or go away.
        ++m_poseSerial;
        void* block = MainHeap()->MallocAligned(static_cast<unsigned long>(nodes) * sizeof(EACNodeState), 16, 0, 0);
        m_states.nodes = static_cast<EACNodeState*>(block);
        if (m_states.nodes)
        {
            for (int i = 0; i < nodes; ++i)
                new (&m_states.nodes[i]) EACNodeState();
        }
    }
    m_states.morphPresent = 0;
    // The morph weights do not depend on the skeleton, so they are allocated even with zero nodes.
    m_states.morphWeights = static_cast<float*>(MainHeap()->MallocAligned(kEACMorphWeights * sizeof(float), 16, 0, 0));
    if (m_states.morphWeights)
        std::fill_n(m_states.morphWeights, kEACMorphWeights, 0.0f);

    // These counts hold for the types not named below. The portrait case, with one main track,
    // gets no outgoing list, so a new animation there replaces the old one without a fade.
    int mainCount = 6;
    int overlayCount = 9;
    switch (type)
    {
    case kAnimatedObject:
    case kAnimatedCamera:
    case kAnimatedEditedPerson:
    case kAnimatedUnused:
        mainCount = 3;
        overlayCount = 2;
        break;
    case kAnimatedPortrait:
        mainCount = 1;
        overlayCount = 0;
        break;
    case kAnimatedInstance:
        mainCount = 3;
        overlayCount = 1;
        break;
    default:
        break;
    }
    // Without node states or matrices no track could be shown.
    if (nodes > 0 && (!m_states.nodes || !m_matrixBuffers[0] || !m_matrixBuffers[1]))
        mainCount = overlayCount = 0;
    // Main and overlay tracks share one array, so a single index names either kind. With 3 main
    // and 2 overlay tracks, 0 to 2 are main and 3 to 4 are overlays.
    m_tracks = mainCount + overlayCount > 0 ? new (std::nothrow) EACTrack[mainCount + overlayCount] : nullptr;
    if (mainCount > 1 && m_tracks)
    {
        // One main track is the executing one, so at most the others can be fading: 6 main tracks
        // need 5 places. A place holds a track index, and 0xFF marks it empty, so 255 can't be
        // used as an index.
        m_outgoing = new (std::nothrow) unsigned char[mainCount - 1];
        if (m_outgoing)
            std::fill_n(m_outgoing, mainCount - 1, 0xFF);
        else
        {
            delete[] m_tracks;
            m_tracks = nullptr;
        }
    }
    // Tracks and the outgoing list stand or fall together. With the counts at zero the loops over
    // tracks do nothing, so callers need no separate failure state.
    if (!m_tracks)
    {
        delete[] m_outgoing;
        m_outgoing = nullptr;
        mainCount = overlayCount = 0;
    }
    m_mainTrackCount = mainCount;
    m_overlayTrackCount = overlayCount;
    m_trackCount = mainCount + overlayCount;
    m_outgoingCount = 0;
    for (int i = 0; i < m_trackCount; ++i)
    {
        m_tracks[i].m_index = i;
        // Overlay n carries bit n above kTrackOverlay0, the same mapping GetOverlayTrackFromFlag
        // reads back. With 3 main tracks, index 4 gets kTrackOverlay0 << 1.
        if (i >= mainCount)
            m_tracks[i].m_flags = kTrackOverlay0 << (i - mainCount);
    }
    UpdateEnableBoneTranslationFlag();
}

void EAnimController::FreeBuffers()
{
    if (m_matrixBuffers[0] || m_matrixBuffers[1] || m_frozenMatrices)
    {
        // Queued draw lists may still read the matrices.
        _pGfx->Flush();
    }
    for (EMat4*& buffer : m_matrixBuffers)
    {
        FreeBlock(buffer);
        buffer = nullptr;
    }
    FreeBlock(m_frozenMatrices);
    m_frozenMatrices = nullptr;
    m_matrices = nullptr;
    // Anyone who remembered the old serial can tell that the matrices are gone.
    ++m_poseSerial;
    FreeBlock(m_states.nodes);
    m_states.nodes = nullptr;
    FreeBlock(m_states.morphWeights);
    m_states.morphWeights = nullptr;
    m_states.morphPresent = 0;
}

void EAnimController::Deallocate(void* owner)
{
    if (m_owner && m_owner != owner)
    {
        OSPanic(__FILE__, __LINE__,
                "Current owner is [0x%X], now trying to deallocate EAnimController with a different owner[0x%X]\n",
                static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(m_owner)),
                static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(owner)));
    }
    m_owner = nullptr;
    // Stopping comes before the arrays are freed, because it runs the cleanup callbacks and walks
    // m_tracks and m_outgoing.
    StopAllTracks();
    FreeBuffers();
    delete[] m_tracks;
    m_tracks = nullptr;
    delete[] m_outgoing;
    m_outgoing = nullptr;
    m_outgoingCount = 0;
    m_executingTrack = -1;
    m_mainTrackCount = m_overlayTrackCount = m_trackCount = 0;
    m_lastMatrixFrame = -1;
    m_lastComputeFrame = -1;
    ResetInitFlags();
    m_character.Release();
}

// ---------------------------------------------------------------------------
// Finding tracks

EACTrack* EAnimController::GetTrackFromFlag(eTrackFlags flags) const
{
    if (!m_tracks)
        return nullptr;
    // A main flag means the executing track, and only if that track was started with one of the
    // main bits asked for. Outgoing main tracks can't be reached by flag, only through
    // GetOutgoingTrack.
    if (flags & kTrackMainMask)
    {
        EACTrack* executing = GetExecutingTrack();
        return executing && (executing->m_flags & flags & kTrackMainMask) ? executing : nullptr;
    }
    return GetOverlayTrackFromFlag(flags);
}

int EAnimController::GetTrackIndexFromFlag(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track ? track->m_index : -1;
}

EACTrack* EAnimController::GetOverlayTrackFromFlag(eTrackFlags flags) const
{
    if (!m_tracks || (flags & kTrackMainMask) || flags < kTrackOverlay0 || m_overlayTrackCount <= 0)
        return nullptr;
    // This compares the flags as a number: with 2 overlays, kTrackOverlay0 << 2 and anything
    // larger is refused, even if a lower overlay bit is set as well.
    if (m_overlayTrackCount < 24 && flags >= (kTrackOverlay0 << m_overlayTrackCount))
        return nullptr;
    // If several overlay bits are set, the lowest one decides.
    for (int n = 0; n < m_overlayTrackCount; ++n)
    {
        if (flags & (kTrackOverlay0 << n))
            return &m_tracks[m_mainTrackCount + n];
    }
    return nullptr;
}

int EAnimController::GetNonMainTrackIndexFromFlag(eTrackFlags flags) const
{
    EACTrack* track = GetOverlayTrackFromFlag(flags);
    return track ? track->m_index : -1;
}

eTrackFlags EAnimController::GetNonMainTrackFlagFromIndex(int index) const
{
    if (index < m_mainTrackCount || index >= m_trackCount)
        return 0;
    return kTrackOverlay0 << (index - m_mainTrackCount);
}

eTrackFlags EAnimController::GetOverlayTrackFlag(int n) const
{
    return n >= 0 && n < m_overlayTrackCount ? kTrackOverlay0 << n : 0;
}

EACTrack* EAnimController::GetOverlayTrack(int n) const
{
    return n >= 0 && n < m_overlayTrackCount && m_tracks ? &m_tracks[m_mainTrackCount + n] : nullptr;
}

// Returns the array index of a free overlay, or 0 if there is none; 0 is unambiguous because it
// belongs to a main track. The flags are cleared, so the caller gets the overlay's flag from
// GetNonMainTrackFlagFromIndex.
int EAnimController::GetOpenOverlayTrackIndex()
{
    for (int n = 0; n < m_overlayTrackCount; ++n)
    {
        EACTrack* track = &m_tracks[m_mainTrackCount + n];
        // An overlay counts as free until it is active. One that SetTrackAnim has filled must be
        // given an intensity before another free overlay is asked for, or the same one is handed
        // out again.
        if (!track->m_active || !track->m_anim)
        {
            if (track->m_active)
                DeactivateTrack(track);
            track->m_flags = 0;
            return m_mainTrackCount + n;
        }
    }
    return 0;
}

eTrackFlags EAnimController::ExecutingFlags() const
{
    EACTrack* track = GetExecutingTrack();
    return track ? track->m_flags : 0;
}

bool EAnimController::ExecutingTrackIsLooping() const
{
    EACTrack* track = GetExecutingTrack();
    return track && track->m_def.endMode == EAnimDef::kLoop;
}

EACTrack* EAnimController::GetOutgoingTrack(int position) const
{
    // Null covers both a position outside the list and an empty place within it, so callers
    // looping over m_outgoingCount still have to test the result.
    if (position < 0 || position >= m_outgoingCount || !m_outgoing || m_outgoing[position] == 0xFF)
        return nullptr;
    return &m_tracks[m_outgoing[position]];
}

EACTrack* EAnimController::GetFirstOutgoingTrack() const
{
    return GetOutgoingTrack(0);
}

bool EAnimController::OutgoingBlendingInProcess() const
{
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        EACTrack* track = GetOutgoingTrack(p);
        // Tracks still listed but already at zero intensity do not count as blending.
        if (track && track->m_active && track->m_intensity > 0.0f)
            return true;
    }
    return false;
}

bool EAnimController::IsTrackValid(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track && track->m_active;
}

// ---------------------------------------------------------------------------
// Starting and stopping

EACTrack* EAnimController::SetTrackAnim(eTrackFlags flags, const char* name)
{
    // Kind -1 lands in the default case of SetUpTrackBlend, and the negative time is replaced
    // there by kEACDefaultBlendTime.
    return SetTrackAnim(flags, EResourceManager::CalcId(name), -1, -1.0f, nullptr);
}

EACTrack* EAnimController::SetTrackAnim(eTrackFlags flags, unsigned int animId, int blendKind, float blendTime,
                                        EACTrack** outgoing)
{
    // Cleared first, so the caller reads null on the early returns too.
    if (outgoing)
        *outgoing = nullptr;
    if (!m_tracks)
        return nullptr;
    // A main request works with or without an executing track; an overlay request needs an
    // existing overlay.
    const bool main = (flags & kTrackMainMask) != 0;
    EACTrack* track = main ? GetExecutingTrack() : GetOverlayTrackFromFlag(flags);
    if (!main && !track)
        return nullptr;
    // The same animation still running is left alone, frame and fade included, so the call can be
    // repeated safely each frame. A completed one falls through and starts over.
    if (track && track->m_active && track->m_anim && track->m_animId == animId && !track->m_complete)
        return track;

    // The new animation is fetched before the old track is touched, so a failed load leaves what
    // is playing as it was.
    auto* anim = static_cast<ERAnim*>(_animman.AddRef(animId, nullptr, 0));
    if (!anim)
        return nullptr;

    EACTrack* fading = nullptr;
    EACTrack* chosen = track;
    if (main)
    {
        if (track)
        {
            if (track->m_flags & kTrackStartedThisFrame)
            {
                // Its animation was never shown: the track is taken over.
                fading = GetFirstOutgoingTrack();
                DeactivateTrack(track);
            }
            else if (m_mainTrackCount == 1)
            {
                // No second main track to fade from: the animation is
                // replaced at once.
                DeactivateTrack(track);
            }
            else if (blendKind == 5)
            {
                // Kind 5 keeps the old track at its present intensity and outside the outgoing
                // list. If it is later phase locked to another track, DeactivateTrack stops it
                // along with that master.
                track->SetTrackFlag(kTrackExecuting, false);
                track->SetTrackFlag(kTrackStaticBlend, true);
                m_executingTrack = -1;
                chosen = GetOpenTrack();
            }
            else
            {
                // The executing flag must go before the blend is set up. Kind 0 sets the intensity
                // to zero at once, and SetTrackActive answers that on an executing track by
                // stopping all tracks, overlays included.
                track->SetTrackFlag(kTrackExecuting, false);
                m_executingTrack = -1;
                SetUpTrackBlend(track, animId, blendKind, blendTime, 0.0f);
                // An immediate cut has already deactivated the track, and then there is nothing to
                // list as fading.
                if (track->m_active)
                {
                    track->SetTrackFlag(kTrackOutgoing, true);
                    AddOutgoingTrack(track);
                }
                fading = track;
                chosen = GetOpenTrack();
            }
        }
        else
            chosen = GetOpenTrack();
    }
    if (!chosen)
    {
        // No track takes the animation, so the reference from AddRef is given back here.
        anim->DelRef();
        return nullptr;
    }

    // The decoders read the old animation's bits: they go before it does.
    DestroyStreams(chosen);
    Unlock(chosen);
    chosen->m_anim = anim;
    // SetTrackActive builds decoders only on a change from inactive to active, so a reused track
    // must be marked inactive for its new animation to get any.
    chosen->m_active = 0;
    chosen->m_flags = flags | kTrackStartedThisFrame;
    if (main)
    {
        chosen->m_flags |= kTrackExecuting;
        m_executingTrack = chosen->m_index;
    }
    // The track works on its own copy, so the change to endMode below does not reach the shared
    // animation.
    chosen->m_def = anim->m_def;
    chosen->m_procUpdate = nullptr;
    chosen->m_procPose = nullptr;
    chosen->m_frame = 0.0f;
    chosen->m_prevFrame = -1.0f;
    // Any value but the current frame count means no hold; SetTrackFrame and SetTrackPos store the
    // current count to ask for one.
    chosen->m_holdFrame = _framecount - 1;
    chosen->m_speed = 1.0f;
    chosen->m_master = -1;
    chosen->m_phaseOffset = 0.0f;
    chosen->m_complete = 0;
    chosen->m_fade = EACFade();
    // An overlay leaves this method inactive at zero intensity. The caller raises it with the
    // SetTrackIntensity overload that takes a track, since the one taking flags skips inactive
    // tracks.
    chosen->m_intensity = 0.0f;
    chosen->m_blendFactors = nullptr;
    chosen->m_blendFactorCount = 0;
    chosen->m_valueScale = 1.0f;
    chosen->m_animId = animId;
    // The comparison is exact: the value 2 with no other bit forces looping, whatever the
    // animation's own end mode is.
    if (flags == 2)
        chosen->m_def.endMode = EAnimDef::kLoop;

    // An animation may have fewer nodes than the skeleton but not more, because the decoder array
    // has one entry per skeleton node.
    if (anim->GetNodeCount() > GetNodeCount())
    {
        DeactivateTrack(chosen);
        return nullptr;
    }
    if (main)
        SetTrackIntensity(chosen, chosen->m_def.defaultIntensity, true);
    // GetOpenTrack may have stopped the fading track, or even handed it out again as the chosen
    // one. The caller gets it only if it is still a separate, active track.
    if (outgoing)
        *outgoing = fading && fading != chosen && fading->m_active ? fading : nullptr;
    return chosen;
}

// Finds a main track to start on: a free one if possible, else the faintest one, which is stopped.
// With track 0 executing, 1 at 0.4 and 2 at 0.1, track 2 is taken. Stopping a listed track also
// ends the older ones behind it. Null comes back if no main track but the executing one exists.
EACTrack* EAnimController::GetOpenTrack()
{
    EACTrack* best = nullptr;
    // Intensities are clamped to 0 to 1, so 2 lets the first busy track become the candidate.
    float bestIntensity = 2.0f;
    for (int i = 0; i < m_mainTrackCount; ++i)
    {
        if (i == m_executingTrack)
            continue;
        EACTrack* track = &m_tracks[i];
        if (track->m_outgoingPos < 0 && (!track->m_active || !track->m_anim))
        {
            if (track->m_active)
                DeactivateTrack(track);
            track->m_flags = 0;
            return track;
        }
        if (track->m_intensity < bestIntensity)
        {
            best = track;
            bestIntensity = track->m_intensity;
        }
    }
    if (best)
        DeactivateTrack(best);
    return best;
}

void EAnimController::SetUpTrackBlend(EACTrack* track, unsigned int animId, int kind, float time, float target)
{
    // Negative times other than -1.0 would never end a fade.
    if (!(time >= 0.0f))
        time = kEACDefaultBlendTime;
    // Kind 0 cuts, 1 and 2 fade over the given time, and 3 uses the blend settings stored with the
    // animation instead of the time.
    switch (kind)
    {
    case 0:
        SetTrackIntensity(track, target, true);
        break;
    case 1:
        SetTrackBlendHermite(track, target, time, 0.0f, 0.0f);
        break;
    case 2:
        SetTrackBlendSmooth(track, target, time, 0.01f);
        break;
    case 3:
        SetTrackBlend(track, target);
        break;
    // The intensity stays where it is. For kind 4 the track still joins the outgoing list, where
    // BlendAllOutgoingTracks can fade it later.
    case 4:
    case 5:
        break;
    default:
        // Without a chosen kind, a change to a different animation fades, while restarting the
        // same one, such as a completed animation, cuts at once.
        if (track->m_anim && track->m_animId != animId)
        {
            if (track->m_def.flags & EAnimDef::kOwnBlendMode)
                SetTrackBlend(track, target);
            else
                SetTrackBlendSmooth(track, target, time, 0.01f);
        }
        else
            SetTrackIntensity(track, target, true);
        break;
    }
}

// Puts callbacks on a track in place of an animation. It takes over the executing main track
// directly, without a fade, and starts at full intensity.
void EAnimController::SetProceduralTrack(eTrackFlags flags, EACTrack::UpdateFn update, EACTrack::PoseFn pose,
                                         std::uintptr_t data)
{
    EACTrack* track = nullptr;
    if (flags & kTrackMainMask)
    {
        track = GetExecutingTrack();
        if (!track && m_tracks)
        {
            track = GetOpenTrack();
            if (track)
                m_executingTrack = track->m_index;
        }
    }
    else
        track = GetOverlayTrackFromFlag(flags);
    if (!track)
        return;
    // Repeating the call with the same functions only passes new data, so frame, speed and
    // intensity are kept.
    if (track->m_procUpdate == update && track->m_procPose == pose)
    {
        track->m_procData = data;
        return;
    }
    DestroyStreams(track);
    Unlock(track);
    track->m_anim.Release();
    track->m_animId = 0;
    track->m_procUpdate = update;
    track->m_procPose = pose;
    track->m_procData = data;
    track->m_frame = 0.0f;
    track->m_prevFrame = -1.0f;
    track->m_speed = 1.0f;
    track->m_intensity = 1.0f;
    track->m_fade = EACFade();
    // The fade setters return early when the stored target equals the new one. Start and target
    // therefore have to match the intensity of 1, so that a later fade to 0 is accepted.
    track->m_fade.start = track->m_fade.target = 1.0f;
    track->m_blendFactors = nullptr;
    track->m_blendFactorCount = 0;
    track->m_complete = 0;
    track->m_flags = flags;
    if (flags & kTrackMainMask)
    {
        track->m_flags |= kTrackExecuting;
        m_executingTrack = track->m_index;
    }
    // Set directly instead of through SetTrackActive, as there is no animation to build decoders
    // from.
    track->m_active = 1;
}

void EAnimController::StopTrack(EACTrack* track)
{
    if (track)
        DeactivateTrack(track);
}

void EAnimController::StopAllTracks()
{
    for (int i = 0; i < m_trackCount; ++i)
        DeactivateTrack(&m_tracks[i]);
    // The list exists only with two or more main tracks, so the count here is at least 1.
    if (m_outgoing)
        std::fill_n(m_outgoing, m_mainTrackCount - 1, 0xFF);
    m_outgoingCount = 0;
}

void EAnimController::RestartTrack(eTrackFlags flags)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (!track || !track->m_active)
        return;
    track->m_frame = 0.0f;
    track->m_complete = 0;
    for (auto& [index, slave] : track->m_slaves)
    {
        (void)index;
        // Slave positions are worked out from the master, so its frame has to be reset first.
        slave->m_frame = GetSlavePos(slave, track);
    }
}

// Switches a track on or off and keeps its decoders in step: they are built just before it becomes
// active and dropped when it stops.
void EAnimController::SetTrackActive(EACTrack* track, bool on)
{
    if ((track->m_active != 0) != on)
    {
        if (on)
        {
            if (track->m_anim)
                CreateStreams(track);
            track->m_active = 1;
            return;
        }
        // Turning off an executing track that has outlived its first frame stops everything,
        // overlays too. One started this frame goes alone, so the tracks it was replacing can
        // carry on. The DeactivateTrack call after StopAllTracks finds nothing left to undo.
        if ((track->m_flags & kTrackExecuting) && !(track->m_flags & kTrackStartedThisFrame))
            StopAllTracks();
        DeactivateTrack(track);
        return;
    }
    // The track was already off, but it may still hold a list place or flags, for example right
    // after SetTrackAnim.
    if (!on)
    {
        if (track->m_outgoingPos >= 0)
            RemoveTrackFromOutgoingList(track->m_outgoingPos);
        track->m_flags = 0;
    }
}

void EAnimController::Unlock(EACTrack* slave)
{
    // The link is kept on both sides, in the master's m_slaves and the slave's m_master, and the
    // two have to change together.
    if (slave->m_master >= 0 && slave->m_master < m_trackCount)
        m_tracks[slave->m_master].m_slaves.erase(slave->m_index);
    slave->m_master = -1;
}

// Ends a track for good: cleanup callback, phase locks, list place, decoders, animation, executing
// state and flags, in that order. It can be called on an inactive track, and it may stop further
// tracks through the locks and the outgoing list.
void EAnimController::DeactivateTrack(EACTrack* track)
{
    if (track->m_cleanup)
    {
        // Once a setting: a track deactivated again (every track is, when
        // all stop) must not release its owner's things twice.
        EACTrack::CleanupFn cleanup = track->m_cleanup;
        // Cleared before the call, so a cleanup that itself stops this track does not run a second
        // time.
        track->m_cleanup = nullptr;
        cleanup(track->m_cleanupA, track->m_cleanupB);
    }
    if (!track->m_slaves.empty())
    {
        // The recursive stop waits until the loop is over and the map is empty, since Unlock
        // erases from this same map. Slaves without kTrackStaticBlend play on unlocked.
        EACTrack* staticBlend = nullptr;
        for (auto& [index, slave] : track->m_slaves)
        {
            (void)index;
            slave->m_master = -1;
            if (slave->m_flags & kTrackStaticBlend)
                staticBlend = slave;
        }
        track->m_slaves.clear();
        if (staticBlend)
            DeactivateTrack(staticBlend);
    }
    Unlock(track);
    // This also stops the tracks that started fading earlier than this one.
    if (track->m_outgoingPos >= 0)
        RemoveTrackFromOutgoingList(track->m_outgoingPos);
    if (track->m_active)
    {
        // The decoders read the animation's bits, so they go before its reference is released.
        DestroyStreams(track);
        track->m_animId = 0;
        track->m_anim.Release();
        track->m_active = 0;
    }
    if (m_executingTrack == track->m_index)
        m_executingTrack = -1;
    track->m_flags = 0;
}

// Puts a track at the front of the list and moves the others back. With 3 main tracks there are 2
// places: if the list is 1, 2 and track 0 arrives, track 2 is stopped and the list becomes 0, 1.
// That also frees track 2 for the GetOpenTrack call that follows in SetTrackAnim.
void EAnimController::AddOutgoingTrack(EACTrack* track)
{
    if (!m_outgoing)
        return;
    const int capacity = m_mainTrackCount - 1;
    // An entry without an animation ends the list; one playing the same
    // animation goes (and the older ones with it).
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        EACTrack* entry = GetOutgoingTrack(p);
        if (!entry || !entry->m_anim)
        {
            for (int q = p; q < m_outgoingCount; ++q)
            {
                if (EACTrack* cut = GetOutgoingTrack(q))
                    cut->m_outgoingPos = -1;
                m_outgoing[q] = 0xFF;
            }
            m_outgoingCount = p;
            break;
        }
        if (entry->m_animId == track->m_animId && entry != track)
        {
            // Deactivating the entry cuts the list off at this position, so there is nothing
            // further to look through.
            DeactivateTrack(entry);
            break;
        }
    }
    // The entries still fading, newest first.
    int kept[kEACMaxNodes];
    int keptCount = 0;
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        EACTrack* entry = GetOutgoingTrack(p);
        m_outgoing[p] = 0xFF;
        if (!entry)
            continue;
        // With its position gone, a track stopped below does not try to take itself off the list
        // while it is being rebuilt.
        entry->m_outgoingPos = -1;
        if (entry != track && entry->m_active && (entry->m_flags & kTrackOutgoing))
            kept[keptCount++] = entry->m_index;
    }
    m_outgoingCount = 0;
    // Those that would move past the last place stop.
    while (keptCount > capacity - 1 && keptCount > 0)
        DeactivateTrack(&m_tracks[kept[--keptCount]]);
    // Cannot overrun: at most capacity - 1 older entries are left to go behind the new one.
    m_outgoing[0] = static_cast<unsigned char>(track->m_index);
    track->m_outgoingPos = 0;
    for (int k = 0; k < keptCount; ++k)
    {
        m_outgoing[k + 1] = static_cast<unsigned char>(kept[k]);
        m_tracks[kept[k]].m_outgoingPos = k + 1;
    }
    m_outgoingCount = keptCount + 1;
}

// Takes one track off the list and stops the older ones behind it. Removing position 1 from 4, 2,
// 1 detaches track 2, deactivates track 1 and leaves 4. The detached track itself is not stopped
// here; that is up to the caller.
void EAnimController::RemoveTrackFromOutgoingList(int position)
{
    if (!m_outgoing || position < 0 || position >= m_outgoingCount)
        return;
    if (m_outgoing[position] != 0xFF)
        m_tracks[m_outgoing[position]].m_outgoingPos = -1;
    // Position and place are cleared before the next call, so the recursion through
    // DeactivateTrack moves one place further each time and ends at the end of the list.
    m_outgoing[position] = 0xFF;
    // The older entries go with it.
    if (EACTrack* older = GetOutgoingTrack(position + 1))
        DeactivateTrack(older);
    // The recursion normally has shortened the list already; this detaches whatever remains, such
    // as entries behind an empty place.
    for (int q = position; q < m_outgoingCount; ++q)
    {
        if (m_outgoing[q] != 0xFF)
            m_tracks[m_outgoing[q]].m_outgoingPos = -1;
        m_outgoing[q] = 0xFF;
    }
    m_outgoingCount = position;
}

// Closes gaps without changing the order: 3, 0xFF, 1 becomes 3, 1 with a count of 2. The stored
// positions must follow, as removal relies on them.
void EAnimController::CleanupOutgoingTracks()
{
    int to = 0;
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        if (m_outgoing[p] == 0xFF)
            continue;
        m_outgoing[to] = m_outgoing[p];
        m_tracks[m_outgoing[to]].m_outgoingPos = to;
        ++to;
    }
    for (int p = to; p < m_outgoingCount; ++p)
        m_outgoing[p] = 0xFF;
    m_outgoingCount = to;
}

// Builds a decoder for each channel the animation has data for, then samples the root at frame 0.
// Old decoders are dropped first, so calling it again does not leak them.
void EAnimController::CreateStreams(EACTrack* track)
{
    DestroyStreams(track);
    ERAnim* anim = track->m_anim.Get();
    if (!anim)
        return;
    {
        // Held while the decoders are made and let go at the end of this block, before the root is
        // sampled. DestroyStreams takes the same mutex.
        EAutoMutex lock(m_mutex);
        const int nodes = GetNodeCount();
        track->m_nodeStreams = nodes > 0 ? new (std::nothrow) EACTrackNodeStreams[nodes] : nullptr;
        if (!track->m_nodeStreams)
            return;
        track->m_nodeStreamCount = nodes;
        EBitArray* bits = &anim->m_bits;
        // With 60 skeleton nodes and 45 in the animation, nodes 0 to 44 can get decoders and the
        // rest have none.
        const int count = std::min(nodes, anim->GetNodeCount());
        for (int i = 0; i < count; ++i)
        {
            const EAnimNodeDataPos& ref = anim->m_nodes[i];
            EACTrackNodeStreams& s = track->m_nodeStreams[i];
            auto make = [&](auto*& out, std::int32_t reference, int offset) {
                using T = std::remove_reference_t<decltype(*out)>;
                // A negative reference is the negated bit position of the channel's data; zero or
                // more means no stream, and the pointer is left alone.
                if (reference >= 0)
                    return;
                auto* decoder = new T;
                decoder->Init(bits, -reference + offset);
                out = decoder;
            };
            // One bit in front of the rotation data tells which of the two decoders it needs. A
            // reference of -120 reads bit 120 and starts decoding at 121, while a translation at
            // -300 starts at bit 300 itself.
            if (ref.rotation < 0)
            {
                if (bits->Get(-ref.rotation))
                    make(s.axisRotation, ref.rotation, 1);
                else
                    make(s.rotation, ref.rotation, 1);
            }
            make(s.translation, ref.translation, 0);
            make(s.scale, ref.scale, 0);
            make(s.visibility, ref.visibility, 0);
            make(s.colour, ref.colour, 0);
            make(s.scalarA, ref.scalarA, 0);
            make(s.scalarB, ref.scalarB, 0);
            make(s.scalarC, ref.scalarC, 0);
        }
        // Channels beyond the fixed size of the track's decoder array are ignored.
        const int morphs = std::min(anim->m_morphChannels.GetSize(), kEACMorphWeights);
        track->m_morphStreamCount = morphs;
        for (int j = 0; j < morphs; ++j)
        {
            const std::int32_t reference = anim->m_morphChannels[j].weight;
            // A channel without data leaves its slot empty, so slot j still belongs to channel j.
            if (reference >= 0)
                continue;
            auto* decoder = new ScalarDecomp;
            decoder->Init(bits, -reference);
            track->m_morphStreams[j] = decoder;
        }
    }
    // The frame is set to 0 for a moment because GetAnimRootNodeTrans works from the track. The
    // decoders have to exist by now, and the real frame is put back afterwards.
    const float frame = track->m_frame;
    track->m_frame = 0.0f;
    track->m_rootStart = GetAnimRootNodeTrans(track);
    track->m_frame = frame;
}

// Does no harm on a track without decoders, so callers use it without checking.
void EAnimController::DestroyStreams(EACTrack* track)
{
    EAutoMutex lock(m_mutex);
    if (track->m_nodeStreams)
    {
        // Uses the count stored with the array, which matches its allocation whatever the skeleton
        // is now.
        for (int i = 0; i < track->m_nodeStreamCount; ++i)
        {
            EACTrackNodeStreams& s = track->m_nodeStreams[i];
            delete s.rotation;
            delete s.axisRotation;
            delete s.translation;
            delete s.scale;
            delete s.visibility;
            delete s.colour;
            delete s.scalarA;
            delete s.scalarB;
            delete s.scalarC;
        }
        delete[] track->m_nodeStreams;
        track->m_nodeStreams = nullptr;
    }
    track->m_nodeStreamCount = 0;
    for (ScalarDecomp*& decoder : track->m_morphStreams)
    {
        delete decoder;
        decoder = nullptr;
    }
    track->m_morphStreamCount = 0;
}

// ---------------------------------------------------------------------------
// Fades and playback controls

void EAnimController::SetTrackIntensity(EACTrack* track, float value, bool immediate)
{
    if (!track)
        return;
    value = Clamp01(value);
    // An immediate change also ends a running fade; otherwise the fade's mode and target stay as
    // they are.
    if (immediate)
    {
        track->m_fade.mode = EACFade::kNone;
        track->m_fade.start = track->m_fade.target = value;
    }
    track->m_intensity = value;
    // Zero does more than silence a track: it deactivates it, and on the executing track it can
    // stop all the others.
    SetTrackActive(track, value != 0.0f);
}

void EAnimController::SetTrackIntensity(eTrackFlags flags, float value)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (track && track->m_active)
        SetTrackIntensity(track, Clamp01(value), true);
}

void EAnimController::SetTrackBlendSmooth(EACTrack* track, float target, float time, float epsilon)
{
    // Asking again for the target already set does nothing, so a repeated call does not restart
    // the fade.
    if (!track || !track->m_active || track->m_fade.target == target)
        return;
    track->m_fade.mode = EACFade::kSmooth;
    track->m_fade.target = target;
    track->m_fade.time = time;
    track->m_fade.epsilon = epsilon;
    track->m_fade.progress = 0.0f;
    if (target != 0.0f)
        SetTrackActive(track, true);
}

void EAnimController::SetTrackBlendHermite(EACTrack* track, float target, float duration, float tangent0,
                                           float tangent1)
{
    if (!track || !track->m_active || track->m_fade.target == target)
        return;
    EACFade& fade = track->m_fade;
    fade.mode = EACFade::kHermite;
    fade.start = track->m_intensity;
    fade.target = target;
    fade.tangent0 = tangent0;
    fade.tangent1 = tangent1;
    fade.progress = 0.0f;
    // The duration is meant for a full change from 0 to 1 and shrinks with the distance. A
    // duration of 0.5 from intensity 0.25 down to 0 takes 0.125.
    fade.time = duration * std::fabs(fade.start - target);
    // No distance or no duration leaves nothing to interpolate, so the target is set at once.
    if (fade.time == 0.0f)
        SetTrackIntensity(track, target, true);
    else if (target != 0.0f)
        SetTrackActive(track, true);
}

// Fades with the rate and epsilon from the track's own definition. Mode 0 cuts, and modes other
// than 0 to 2 leave the intensity unchanged.
void EAnimController::SetTrackBlend(EACTrack* track, float target)
{
    if (!track || !track->m_active)
        return;
    switch (track->m_def.blendMode)
    {
    case 1:
    case 2:
        SetTrackBlendSmooth(track, target, track->m_def.blendRate, track->m_def.blendEpsilon);
        break;
    case 0:
        SetTrackIntensity(track, target, true);
        break;
    default:
        break;
    }
}

void EAnimController::BlendAllOutgoingTracks(float target, float time, bool)
{
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        EACTrack* track = GetOutgoingTrack(p);
        // Tracks with a fade already running keep it; this picks up the ones left standing, such
        // as those from blend kind 4.
        if (track && track->m_active && track->m_intensity > 0.0f && track->m_fade.mode == EACFade::kNone)
            SetTrackBlendSmooth(track, target, time, 0.01f);
    }
}

// Unlike GetTrackFrame, this does not ask whether the track is active and reports the stored
// value.
float EAnimController::GetTrackIntensity(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track ? track->m_intensity : 0.0f;
}

float EAnimController::GetTrackSpeed(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track ? track->m_speed : 0.0f;
}

float EAnimController::GetTrackFrame(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track && track->m_active ? track->m_frame : 0.0f;
}

int EAnimController::GetTrackFrameCount(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track && track->m_anim ? track->m_anim->GetFrameCount() : 0;
}

float EAnimController::GetTrackPos(const EACTrack* track) const
{
    if (!track || !track->m_active)
        return 0.0f;
    // One frame or none: there is nowhere to be but the start.
    const int last = track->LastFrame();
    // Position runs from 0 at the first frame to 1 at the last: frame 15 with last frame 30 gives
    // 0.5.
    return last > 0 ? track->m_frame / static_cast<float>(last) : 0.0f;
}

float EAnimController::GetTrackPos(eTrackFlags flags) const
{
    return GetTrackPos(GetTrackFromFlag(flags));
}

unsigned int EAnimController::GetTrackAnimId(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track && track->m_active && track->m_anim ? track->m_animId : 0;
}

const EAnimDef* EAnimController::GetTrackAnimDef(eTrackFlags flags) const
{
    EACTrack* track = GetTrackFromFlag(flags);
    return track ? &track->m_def : nullptr;
}

bool EAnimController::IsTrackAnimComplete(eTrackFlags flags) const
{
    EACTrack* track = (flags & kTrackMainMask) ? GetExecutingTrack() : GetOverlayTrackFromFlag(flags);
    // A missing or stopped track counts as complete, so code waiting for the end of an animation
    // is not left waiting.
    if (!track || !track->m_active)
        return true;
    // The executing track was started under another main flag, so the one asked about is over.
    if ((flags & kTrackMainMask) && !(track->m_flags & flags & kTrackMainMask))
        return true;
    return track->m_complete != 0;
}

void EAnimController::SetTrackSpeed(EACTrack* track, float speed)
{
    if (!track || !track->m_active)
        return;
    track->m_speed = speed;
    // The direction is remembered in a flag as well, because SetAllTrackSpeed needs it after the
    // speed itself has been overwritten.
    track->SetTrackFlag(kTrackNegativeSpeed, speed < 0.0f);
}

void EAnimController::SetAllTrackSpeed(float speed)
{
    // Only the size of the value counts; each track keeps its direction. A value of 2 turns a
    // track at -1 into -2, and a backward track set to 0 here runs backwards again at the next
    // non-zero value.
    const float s = std::fabs(speed);
    for (int i = 0; i < m_trackCount; ++i)
        m_tracks[i].m_speed = (m_tracks[i].m_flags & kTrackNegativeSpeed) ? -s : s;
}

void EAnimController::SetTrackFrame(eTrackFlags flags, float frame, bool hold)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (!track || !track->m_active)
        return;
    // Frames are limited to the animation's range, and NaN becomes 0. A procedural track has no
    // last frame to go by, so its value is taken as given.
    if (track->m_anim)
    {
        const float last = static_cast<float>(std::max(track->LastFrame(), 0));
        frame = frame >= 0.0f ? std::min(frame, last) : 0.0f;
    }
    track->m_frame = frame;
    // Marks the hold for the current frame count only, so it has to be asked for again in the next
    // frame.
    if (hold)
        track->m_holdFrame = _framecount;
}

void EAnimController::SetTrackPos(EACTrack* track, float pos, bool hold)
{
    if (!track || !track->m_active)
        return;
    pos = Clamp01(pos);
    // The inverse of GetTrackPos: 0.25 with last frame 40 gives frame 10.
    track->m_frame = pos * static_cast<float>(std::max(track->LastFrame(), 0));
    if (hold)
        track->m_holdFrame = _framecount;
}

// Ties the slave's position to the master's. A null master just releases the lock, and the slave
// keeps playing on its own.
void EAnimController::SetTrackPhaseLock(EACTrack* slave, EACTrack* master, float offset)
{
    if (!slave || !slave->m_active || slave == master)
        return;
    // The old master must forget the slave first, or it would still move it in RestartTrack.
    Unlock(slave);
    if (master)
    {
        master->m_slaves[slave->m_index] = slave;
        slave->m_master = master->m_index;
    }
    slave->m_phaseOffset = offset;
}

void EAnimController::UpdateTrackPhaseLockOffset(eTrackFlags flags, float offset)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (track && track->m_active)
        track->m_phaseOffset = offset;
}

void EAnimController::SetTrackBlendFactors(EACTrack* track, const float* factors, int count)
{
    if (!track || !track->m_active)
        return;
    // Only the pointer is kept, so the caller's array has to stay alive until it is replaced,
    // cleared with null, or the track is given another animation.
    track->m_blendFactors = factors;
    track->m_blendFactorCount = factors ? std::max(count, 0) : 0;
}

void EAnimController::SuspendTrack(EACTrack* track)
{
    if (track && track->m_active)
        track->SetTrackFlag(kTrackSuspended, true);
}

void EAnimController::ResumeTrack(eTrackFlags flags)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (track && track->m_active)
        track->SetTrackFlag(kTrackSuspended, false);
}

void EAnimController::UpdateMirrorForTrack(eTrackFlags flags, bool on)
{
    EACTrack* track = GetTrackFromFlag(flags);
    if (track && track->m_active)
        track->SetTrackFlag(kTrackMirrored, on);
}

// The callback runs once, when the track is deactivated. Setting another one replaces it without
// calling the first.
void EAnimController::SetTrackCleanup(EACTrack* track, EACTrack::CleanupFn fn, std::uintptr_t a, unsigned int b)
{
    if (!track)
        return;
    track->m_cleanup = fn;
    track->m_cleanupA = a;
    track->m_cleanupB = b;
}

void EAnimController::UnsetAllTrackCleanup(unsigned int mask)
{
    for (int i = 0; i < m_trackCount; ++i)
    {
        // The second cleanup value doubles as a set of bits to select by, and one shared bit is
        // enough. The callbacks are dropped without being run.
        if (m_tracks[i].m_cleanupB & mask)
            m_tracks[i].m_cleanup = nullptr;
    }
}

void EAnimController::SetPlayerControl(bool on)
{
    if (on)
        m_flags |= kPlayerControl;
    else
        m_flags &= ~kPlayerControl;
}

// Setting a zero offset keeps the entry in the map, but it no longer counts towards the flag.
void EAnimController::SetBoneTranslationA(int node, const EVec3& offset)
{
    m_boneTranslationsA[node] = offset;
    UpdateEnableBoneTranslationFlag();
}

void EAnimController::SetBoneTranslationB(int node, const EVec3& offset)
{
    m_boneTranslationsB[node] = offset;
    UpdateEnableBoneTranslationFlag();
}

void EAnimController::ClearBoneTranslations()
{
    m_boneTranslationsA.clear();
    m_boneTranslationsB.clear();
    UpdateEnableBoneTranslationFlag();
}

// Has to run after any change to either map, since kBoneTranslations is derived from both. Node 3
// at zero in one map and node 5 at (0, 0.1, 0) in the other sets it; entries that are all zero
// clear it.
void EAnimController::UpdateEnableBoneTranslationFlag()
{
    bool any = false;
    for (const auto* map : {&m_boneTranslationsA, &m_boneTranslationsB})
    {
        for (const auto& [node, offset] : *map)
        {
            (void)node;
            any = any || offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f;
        }
    }
    if (any)
        m_flags |= kBoneTranslations;
    else
        m_flags &= ~kBoneTranslations;
}
