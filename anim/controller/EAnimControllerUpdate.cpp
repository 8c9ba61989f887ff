// The frame update: time, ends of animations, phase locks, fades and root
// motion.
#include "anim/controller/EAnimController.h"

#include "engine/core/EEngine.h"

#include <algorithm>
#include <cmath>

// Cubic curve that runs from 0 at t = 0 to 1 at t = 1, with slope m0 at the start and m1 at the
// end. Zero slopes give 3t² - 2t³, so t = 0.25 returns 0.15625. Steep slopes can carry the curve
// outside 0 to 1, so BlendTrackIntensity clamps the result.
float EAnimController::HermiteBlend(float t, float m0, float m1)
{
    return (m0 + m1 - 2.0f) * t * t * t + (3.0f - 2.0f * m0 - m1) * t * t + m0 * t;
}

EVec3 EAnimController::RootAt(EACTrack* track, float frame)
{
    // GetAnimRootNodeTrans samples at the track's own m_frame, so the wanted frame is swapped in
    // for the call and then put back. UpdateTrack calls this halfway through a step and still
    // needs the old m_frame.
    const float saved = track->m_frame;
    track->m_frame = frame;
    const EVec3 root = GetAnimRootNodeTrans(track);
    track->m_frame = saved;
    return root;
}

EVec3 EAnimController::GetAnimRootNodeTrans(EACTrack* track)
{
    ERAnim* anim = track ? track->m_anim.Get() : nullptr;
    if (!anim || GetNodeCount() <= 0 || anim->GetNodeCount() <= 0)
        return EVec3();
    // The sign picks the source: 0 means no translation, a positive value indexes three
    // consecutive floats in m_constants, and a negative one samples stream 0 at the track's
    // current frame.
    const std::int32_t reference = anim->m_nodes[0].translation;
    if (reference == 0)
        return EVec3();
    if (reference > 0)
    {
        const auto& c = anim->m_constants;
        return reference + 2 < c.GetSize() ? EVec3(c[reference], c[reference + 1], c[reference + 2]) : EVec3();
    }
    if (!track->m_nodeStreams || !track->m_nodeStreams[0].translation)
        return EVec3();
    return track->m_nodeStreams[0].translation->GetFrame(track->m_frame);
}

float EAnimController::GetSlavePos(const EACTrack* slave, const EACTrack* master) const
{
    // Animations of one frame or none have no length to divide by: they
    // are at their start.
    const int masterLast = master->LastFrame();
    // The slave follows the master's fraction of its length, not its frame number. A master at 15
    // of 20 with an offset of 0.5 gives 1.25, which wraps to 0.25, so a slave whose last frame is
    // 40 lands on frame 10.
    float p = slave->m_phaseOffset + (masterLast > 0 ? master->m_frame / static_cast<float>(masterLast) : 0.0f);
    if (!std::isfinite(p))
        return 0.0f;
    // Exactly 1 is kept, so a slave can reach its last frame; 2.0 also comes down to 1, not 0.
    if (p > 1.0f)
        p -= std::ceil(p - 1.0f);
    return p * static_cast<float>(std::max(slave->LastFrame(), 0));
}

void EAnimController::BlendTrackIntensity(EACTrack* track)
{
    EACFade& fade = track->m_fade;
    float intensity = track->m_intensity;
    const float step = _dt * m_globalSpeed;
    // Progress is the share of the fade time already spent. A time of zero or less completes the
    // fade in this one step instead of dividing by it.
    auto advance = [&](float time) {
        fade.progress = time > 0.0f ? fade.progress + step / time : 1.0f;
        fade.progress = std::clamp(fade.progress, 0.0f, 1.0f);
    };
    switch (fade.mode)
    {
    case EACFade::kHermite:
    {
        advance(fade.time);
        const float h = std::clamp(HermiteBlend(fade.progress, fade.tangent0, fade.tangent1), 0.0f, 1.0f);
        intensity = fade.start + h * (fade.target - fade.start);
        break;
    }
    case EACFade::kSmooth:
        advance(fade.time);
        // This mode moves from the current intensity, not from fade.start, and covers a growing
        // share of what is left. That approach has no clean arrival, so a gap under epsilon snaps
        // to the target.
        intensity = std::clamp(intensity + fade.progress * (fade.target - intensity), 0.0f, 1.0f);
        if (std::fabs(fade.target - intensity) < fade.epsilon)
            intensity = fade.target;
        break;
    default:
        break;
    }
    if (intensity == fade.target)
    {
        // The fade is closed before SetTrackIntensity is called, so that call already finds the
        // mode at kNone.
        fade.mode = EACFade::kNone;
        fade.progress = 0.0f;
    }
    SetTrackIntensity(track, intensity, false);
}

void EAnimController::Update(EVec3* translation, EVec3* rotation, const EVec3& scale)
{
    m_lastUpdateFrame = _framecount;
    if (!(m_flags & kEnabled))
        return;
    m_nodeFlagsSeen = 0;
    EVec3 delta;
    EVec3 turn;
    bool anyLocked = false;
    // Tracks without a master move first. A track locked to one of them then reads the master's
    // new m_frame in the second loop; in a single pass it could trail by one update, depending on
    // its index.
    for (int i = 0; i < m_trackCount; ++i)
    {
        EACTrack* track = &m_tracks[i];
        if (!track->m_active)
            continue;
        if (track->m_master >= 0)
            anyLocked = true;
        else
            UpdateTrack(track, delta, turn);
    }
    if (anyLocked)
    {
        for (int i = 0; i < m_trackCount; ++i)
        {
            EACTrack* track = &m_tracks[i];
            if (track->m_active && track->m_master >= 0)
                UpdateTrack(track, delta, turn);
        }
    }
    if (translation)
    {
        delta = EVec3(delta.x * scale.x, delta.y * scale.y, delta.z * scale.z);
        if (rotation)
        {
            // The step is turned by the heading halfway through this update's turn: a rotation of
            // 1.0 with a turn of 0.2 uses 1.1. The turn itself must be added to *rotation after
            // this, or it would count one and a half times.
            const EVec3 heading = *rotation + turn * 0.5f;
            EMat4 turnBy;
            if (heading.x != 0.0f)
                delta = delta * turnBy.RotateX(heading.x);
            if (heading.y != 0.0f)
                delta = delta * turnBy.RotateY(heading.y);
            if (heading.z != 0.0f)
                delta = delta * turnBy.RotateZ(heading.z);
        }
        *translation += delta;
    }
    if (rotation)
        *rotation += turn;
}

void EAnimController::UpdateTrack(EACTrack* track, EVec3& delta, EVec3& turn)
{
    if (!track->m_active)
        return;
    track->SetTrackFlag(kTrackStartedThisFrame, false);
    if (!track->m_anim)
    {
        // A track without an animation hands the whole step to its callback, which may change
        // delta and turn directly. No other path in this method touches turn.
        if (track->m_procUpdate)
            track->m_procUpdate(track->m_procData, track, m_character.Get(), delta, turn);
        return;
    }
    if (track->m_fade.mode != EACFade::kNone)
    {
        BlendTrackIntensity(track);
        if (!track->m_active)
            return;
    }
    // The executing track counts in full, whatever its intensity.
    float weight = track->m_index == m_executingTrack ? 1.0f : track->m_intensity;
    const unsigned int axes = track->m_def.flags & EAnimDef::kRootMotionAxes;
    const bool layered = (track->m_def.flags & EAnimDef::kLayered) != 0;
    EVec3 own;
    // -1 marks a track with no previous frame yet. Starting from the current one keeps a held
    // first update from measuring motion out of nowhere.
    if (track->m_prevFrame == -1.0f)
        track->m_prevFrame = track->m_frame;

    const bool locked = track->m_master >= 0;
    const bool held = !locked && track->m_holdFrame == _framecount;
    float target = 0.0f;
    if (held)
    {
        // On a held update m_frame is already the destination, so time does not advance. The track
        // goes back to m_prevFrame so that the root motion between the two is still collected; the
        // start sample below has to come after this.
        target = track->m_frame;
        track->m_frame = track->m_prevFrame;
    }
    EVec3 start = axes ? GetAnimRootNodeTrans(track) : EVec3();
    const int lastFrame = track->LastFrame();
    const float last = static_cast<float>(lastFrame);
    const float f0 = track->m_frame;
    bool stops = false;

    if (lastFrame <= 0)
    {
        // One frame or none: nowhere to go but the start, and the first
        // advance passes the end.
        track->m_frame = 0.0f;
        if (!held && !locked)
        {
            track->m_complete = 1;
            stops = track->m_def.endMode == EAnimDef::kStop;
        }
    }
    else if (!held && !locked)
    {
        float frame = f0 + _dt * m_globalSpeed * track->m_speed * track->m_def.fps;
        if (!std::isfinite(frame))
            frame = f0;
        // Landing exactly on the last frame does not complete the track; the next advance past it
        // does.
        if (frame > last)
        {
            track->m_complete = 1;
            switch (track->m_def.endMode)
            {
            case EAnimDef::kLoop:
                if (axes)
                {
                    // Root motion over the seam is summed in two parts. With a last frame of 30, a
                    // step from 28 to 33 wraps to 3: this adds 28 to 30, start moves to frame 0,
                    // and the final sum adds 0 to 3. A plain difference would jump back by a whole
                    // lap.
                    own += RootAt(track, last) - start;
                    start = RootAt(track, 0.0f);
                }
                // The last and first frames are one pose: a lap is L.
                if (frame > last)
                    frame -= std::ceil((frame - last) / last) * last;
                if (frame < 0.0f)
                    frame = 0.0f;
                break;
            case EAnimDef::kHold:
                frame = last;
                break;
            case EAnimDef::kStop:
                frame = last;
                stops = true;
                break;
            default:
                frame = f0;
                break;
            }
        }
        else if (frame < 0.0f)
        {
            track->m_complete = 1;
            switch (track->m_def.endMode)
            {
            case EAnimDef::kLoop:
                if (axes)
                {
                    // The same split, running backward: with a last frame of 30, a step from 2 to
                    // -3 ends on 27, adding 2 to 0 here and 30 to 27 at the end.
                    own += RootAt(track, 0.0f) - start;
                    start = RootAt(track, last);
                }
                if (frame < 0.0f)
                    frame += std::ceil(-frame / last) * last;
                if (frame >= last)
                    frame = last;
                break;
            case EAnimDef::kHold:
            case EAnimDef::kStop:
                frame = 0.0f;
                break;
            default:
                frame = f0;
                break;
            }
        }
        track->m_frame = frame;
    }
    else
    {
        if (locked)
            target = track->m_master < m_trackCount ? GetSlavePos(track, &m_tracks[track->m_master]) : 0.0f;
        target = std::clamp(target, 0.0f, last);
        if (target != f0)
        {
            // A jump to a target takes the shorter way round the loop. From 28 to 2 with a last
            // frame of 30, forward is 4 and backward 26, so the root motion crosses the end. A tie
            // counts as backward.
            const float forward = target > f0 ? target - f0 : target + (last - f0);
            const float backward = target > f0 ? f0 + (last - target) : f0 - target;
            if (forward < backward)
            {
                if (target < f0 && axes)
                {
                    own += RootAt(track, last) - start;
                    start = RootAt(track, 0.0f);
                }
            }
            else if (target > f0 && axes)
            {
                own += RootAt(track, 0.0f) - start;
                start = RootAt(track, last);
            }
            track->m_frame = target;
        }
    }

    // A stopping track leaves here, before its weight reaches delta and before m_prevFrame is
    // updated.
    if (stops)
    {
        DeactivateTrack(track);
        return;
    }
    track->m_prevFrame = track->m_frame;
    if (track->m_blendFactors)
        weight *= track->Factor(0);
    // Without root motion axes, a track that is not layered still covers the earlier ones: it
    // fades their motion out by its weight.
    if (!axes)
    {
        if (!layered)
            delta *= 1.0f - weight;
        return;
    }
    own += GetAnimRootNodeTrans(track) - start;
    for (int i = 0; i < 3; ++i)
    {
        if (axes & (1u << i))
        {
            // Layered tracks add to the motion, others blend over it, so the track order matters.
            // With delta 2, own 4 and weight 0.25, a layered track gives 3 and an ordinary one
            // 2.5.
            if (layered)
                delta[i] += weight * own[i];
            else
                delta[i] += weight * (own[i] - delta[i]);
        }
        else if (!layered)
            delta[i] *= 1.0f - weight;
    }
}
