// The pose: tracks evaluated into node states, mixed in a fixed order, and
// the node matrices; the queries that read them.
#include "anim/controller/EAnimController.h"

#include "engine/core/EEngine.h"
#include "foundation/math/EQuatArc.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/memory/QZHeap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

// One set of hooks serves all controllers. SetRenderHooks replaces the whole structure, so a hook
// left null in the new set is switched off.
EACRenderHooks gRenderHooks;

// The poses of the tracks being mixed; one controller computes at a time, on
// the application thread.
EACNodeState tempNodeStates[3][kEACMaxNodes];
float tempMorphWeightStates[3][kEACMorphWeights];

// Hands out a view of shared memory, not a fresh pose: nodes and weights still hold what the last
// user left, so callers reset morphPresent and mix only after AnimateTrack returned true. Poses 0
// and 1 alternate in the outgoing chain, 2 holds a static blend, and the overlays reuse 0 once the
// chain has been mixed into m_states.
EACAttributeStates Scratch(int i)
{
    EACAttributeStates states;
    states.nodes = tempNodeStates[i];
    states.morphWeights = tempMorphWeightStates[i];
    return states;
}

// `ref` is the position of the first of three neighbouring floats in the animation's constants.
// All three must lie inside: with 10 constants, 7 is the last position accepted. Callers pass
// positive references only, as zero and negative ones have other meanings.
EVec3 Constant3(const ERAnim& anim, std::int32_t ref)
{
    const auto& c = anim.m_constants;
    return ref + 2 < c.GetSize() ? EVec3(c[ref], c[ref + 1], c[ref + 2]) : EVec3();
}

float Constant1(const ERAnim& anim, std::int32_t ref, float fallback)
{
    return ref < anim.m_constants.GetSize() ? anim.m_constants[ref] : fallback;
}

const EMat4 kIdentity;

// The matrices of a pose are built here without EMat4's calls: a node's local
// matrix and its product with the parent's are the bulk of a computation.
// Every entry is summed in the same order as EQuat::ToMat4 and
// EMat4::Mult4x4 sum it, so the figures are the same to the bit.
using Rows = float[4][4];

// Expects a unit quaternion. The rows are the images of the axes, as points are row vectors
// multiplied from the left: a quarter turn about z (z = w = 0.7071) gives row 0 as (0, 1, 0), so x
// turns into y. Row 3 is left without a translation for the caller to fill in.
void RotationRows(const EQuat& q, Rows& out)
{
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    out[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out[0][1] = 2.0f * x * y + 2.0f * z * w;
    out[0][2] = 2.0f * x * z - 2.0f * y * w;
    out[0][3] = 0.0f;
    out[1][0] = 2.0f * x * y - 2.0f * z * w;
    out[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out[1][2] = 2.0f * y * z + 2.0f * x * w;
    out[1][3] = 0.0f;
    out[2][0] = 2.0f * x * z + 2.0f * y * w;
    out[2][1] = 2.0f * y * z - 2.0f * x * w;
    out[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    out[2][3] = 0.0f;
    out[3][0] = 0.0f;
    out[3][1] = 0.0f;
    out[3][2] = 0.0f;
    out[3][3] = 1.0f;
}

// Four floats added and multiplied lane by lane: each lane is the scalar
// sum, term by term in the same order.
using Lanes = float __attribute__((vector_size(16)));

// Copying the bytes asks no alignment of the row, which a cast to the vector type would.
Lanes LoadRow(const float* row)
{
    Lanes lanes;
    std::memcpy(&lanes, row, sizeof(lanes));
    return lanes;
}

// out = a x b, row r being a[r][0] b0 + a[r][1] b1 + a[r][2] b2 + a[r][3] b3.
// The product is gathered apart, so out may be b.
void Product(const Rows& a, const EMat4& b, EMat4& out)
{
    // A local matrix has 0 in the last column of its first three rows and 1 in the last row, so
    // the parent's translation b3 enters the child's translation row only and not its axes.
    const Lanes b0 = LoadRow(b.m[0]);
    const Lanes b1 = LoadRow(b.m[1]);
    const Lanes b2 = LoadRow(b.m[2]);
    const Lanes b3 = LoadRow(b.m[3]);
    Lanes product[4];
    for (int r = 0; r < 4; ++r)
        product[r] = a[r][0] * b0 + a[r][1] * b1 + a[r][2] * b2 + a[r][3] * b3;
    std::memcpy(out.m, product, sizeof(product));
}

} // namespace

// ---------------------------------------------------------------------------
// Node mixing

void EAnimController::Blend(float t, EACNodeState& dst, const EACNodeState& src)
{
    // `t` is the share of src: a translation of 2 blended with 6 at 0.25 gives 3. Flags are united
    // whatever the weight, so a node hidden on either side comes out hidden. Colour and the three
    // scalars stay those of dst.
    dst.flags |= src.flags;
    EQuatArc::Slerp(dst.rotation, t, dst.rotation, src.rotation);
    dst.translation += (src.translation - dst.translation) * t;
    dst.scale += (src.scale - dst.scale) * t;
}

// Takes src as an offset on top of dst, where Blend pulls dst towards src. A src without turn,
// translation or scaling therefore changes nothing at any weight. Scale goes `t` of the way to the
// product: 2 layered with 1.5 at 0.5 heads for 3 and ends at 2.5.
void EAnimController::Layer(float t, EACNodeState& dst, const EACNodeState& src)
{
    dst.flags |= src.flags;
    EQuat scaled;
    scaled.Scale(t, src.rotation);
    dst.rotation = dst.rotation * scaled;
    dst.translation += src.translation * t;
    const EVec3 product(dst.scale.x * src.scale.x, dst.scale.y * src.scale.y, dst.scale.z * src.scale.z);
    dst.scale += (product - dst.scale) * t;
}

// Works in place through the skeleton's mirror map. The map has to name a left and right pair
// once: an entry for each direction would swap and negate twice and so undo itself. A node on the
// middle line needs an entry pairing it with itself, since nodes the map does not name are left as
// they are.
void EAnimController::MirrorBones(EACNodeState* states) const
{
    if (!m_character || !states)
        return;
    const int axis = std::clamp(m_character->GetMirrorAxis(), 0, 2);
    const int count = GetNodeCount();
    // A reflection flips the translation along the mirror axis and the quaternion parts of the two
    // other axes, and leaves w. With axis 0, translation (1, 2, 3) becomes (-1, 2, 3) and rotation
    // (x, y, z, w) becomes (x, -y, -z, w).
    auto negate = [axis](EACNodeState& state) {
        state.translation[axis] = -state.translation[axis];
        for (int c = 0; c < 3; ++c)
        {
            if (c != axis)
                state.rotation[c] = -state.rotation[c];
        }
    };
    const auto& map = m_character->GetMirrorMap();
    for (auto* it = map.Head(); it; it = map.Next(it))
    {
        const int i = static_cast<int>(it->mKey);
        const int j = static_cast<int>(it->mValue);
        if (i < 0 || j < 0 || i >= count || j >= count)
            continue;
        // Whole states change places, so flags, scale and colour go to the other side along with
        // the movement.
        if (i != j)
            std::swap(states[i], states[j]);
        negate(states[i]);
        if (i != j)
            negate(states[j]);
    }
}

// Nodes up to the higher of the two root bones stay out of the mixing and keep the state already
// in the destination pose. With root bones 0 and 1 the mixing starts at node 2; with both at -1 it
// starts at node 0.
int EAnimController::FirstBlendedNode() const
{
    return std::max(m_rootTransBone, m_rootRotBone) + 1;
}

// Mixes src over dst in place, weighted by the intensity of the track src belongs to. A layered
// animation is added on top; another kind replaces dst by that share.
void EAnimController::BlendTrackAttributes(const EACTrack* track, const EACAttributeStates& src,
                                           EACAttributeStates& dst) const
{
    const int count = GetNodeCount();
    const bool layered = (track->m_def.flags & EAnimDef::kLayered) != 0;
    for (int i = std::max(FirstBlendedNode(), 0); i < count; ++i)
    {
        const float w = track->m_intensity * track->Factor(i);
        // More than a shortcut: Blend and Layer unite the flags even at weight 0, so a node the
        // track has no say in could otherwise be hidden by it.
        if (w == 0.0f)
            continue;
        if (layered)
            Layer(w, dst.nodes[i], src.nodes[i]);
        else if (w == 1.0f)
            dst.nodes[i] = src.nodes[i];
        else
            Blend(w, dst.nodes[i], src.nodes[i]);
    }
    if (!src.morphPresent)
        return;
    // The destination's weights may be leftovers while morphPresent is 0, so there is nothing to
    // mix with. The source's weights are taken over as they are, without the intensity.
    if (!dst.morphPresent)
    {
        std::copy_n(src.morphWeights, kEACMorphWeights, dst.morphWeights);
        dst.morphPresent = src.morphPresent;
        return;
    }
    // Morph channels belong to no node, so the per-node factors do not apply to them.
    const float w = track->m_intensity;
    if (w == 0.0f)
        return;
    // With 0.2 in dst, 0.6 in src and a weight of 0.5, a layered track gives 0.5 and a blended one
    // 0.4.
    for (int j = 0; j < kEACMorphWeights; ++j)
    {
        if (layered)
            dst.morphWeights[j] += w * src.morphWeights[j];
        else if (w == 1.0f)
            dst.morphWeights[j] = src.morphWeights[j];
        else
            dst.morphWeights[j] += w * (src.morphWeights[j] - dst.morphWeights[j]);
    }
}

// Differs from BlendTrackAttributes in two ways: morph weights are not touched, and without blend
// factors the overlay's own pose decides which nodes it takes part in.
void EAnimController::BlendOverlayTrackAttributes(const EACTrack* track, const EACAttributeStates& src,
                                                  EACAttributeStates& dst) const
{
    const int count = GetNodeCount();
    const bool layered = (track->m_def.flags & EAnimDef::kLayered) != 0;
    for (int i = std::max(FirstBlendedNode(), 0); i < count; ++i)
    {
        const EACNodeState& s = src.nodes[i];
        float l = track->m_intensity;
        // Without factors, a node with no turn and a translation shorter than about 0.003 is
        // passed over, so an overlay that moves one arm does not pull the other nodes back to
        // rest. Scale and visibility do not count in this test. With factors the test is dropped,
        // and a still node with a factor above 0 does hold the pose back.
        if (track->m_blendFactors)
            l *= track->Factor(i);
        else if (s.translation * s.translation < 0.00001f && s.rotation == EQuat())
            l = 0.0f; // a node the overlay does not move
        if (l == 0.0f)
            continue;
        if (layered)
            Layer(l, dst.nodes[i], s);
        else if (l == 1.0f)
            dst.nodes[i] = s;
        else
            Blend(l, dst.nodes[i], s);
    }
}

// ---------------------------------------------------------------------------
// Evaluating a track

bool EAnimController::AnimateTrack(EACTrack* track, EACAttributeStates& states, const EMat4& world)
{
    // True means `states` was filled and may be mixed; after false the caller must leave it alone,
    // as it can hold another track's pose.
    if (track->m_flags & kTrackSuspended)
        return false;
    if (track->m_active && track->m_anim && track->m_intensity > 0.0f)
    {
        Animate(track, states);
        if (track->m_flags & kTrackMirrorOwnPose)
            MirrorBones(states.nodes);
        return true;
    }
    // A procedural pose is written straight into the controller's node states, not into `states`.
    // It thus acts on what has been mixed so far, and the false returned below keeps the caller
    // from mixing a buffer nobody filled.
    if (track->m_procPose)
        track->m_procPose(track->m_procData, track, world, m_character.Get(), m_states.nodes);
    return false;
}

// Each channel reference of a node has three cases: negative means packed, read through the
// track's decoder; positive is a position in the animation's constants; zero means the channel is
// absent and takes its default. The values are written at full strength: the intensity decides
// only whether a node is evaluated, and the mixing applies it afterwards.
void EAnimController::Animate(EACTrack* track, EACAttributeStates& states)
{
    const ERAnim& anim = *track->m_anim;
    const int count = std::min(GetNodeCount(), anim.GetNodeCount());
    const float frame = track->m_frame;
    const unsigned int mainId = track->m_flags & kTrackMainIds;
    // Rotations on plain segments are blended after the walk, all in one
    // loop: each is a chain of divisions and roots that, node by node, would
    // hold up the rest of the walk; side by side they overlap.
    struct Plain
    {
        EQuat* rotation;
        float u;
        const EQuat* q0;
        const EQuat* q1;
    };
    // A node adds at most one entry, and Init refuses skeletons of more than kEACMaxNodes nodes,
    // so the array cannot overflow.
    Plain plain[kEACMaxNodes];
    int plainCount = 0;
    for (int i = 0; i < count; ++i)
    {
        EACNodeState& dst = states.nodes[i];
        // The same product is the node's weight in BlendTrackAttributes, which skips it at 0 too,
        // so the stale state left here is not read by that mixing. For the leading track, Compute
        // has cleared the nodes beforehand whenever factors are in use.
        const float g = track->m_intensity * track->Factor(i);
        if (g == 0.0f)
            continue;
        const EAnimNodeDataPos& ref = anim.m_nodes[i];
        const EACTrackNodeStreams* streams =
            track->m_nodeStreams && i < track->m_nodeStreamCount ? &track->m_nodeStreams[i] : nullptr;
        // Written in place: every field is set below, and only the flags of
        // the state it replaces are read.
        const unsigned int before = dst.flags;
        EACNodeState& state = dst;
        // `before` has to be taken first, since `state` is the same object. A locked node carries
        // over its lock and its hidden bit; the other bits start from 0 and are earned again
        // below.
        state.flags = (before & EACNodeState::kVisibilityLocked)
                          ? before & (EACNodeState::kHidden | EACNodeState::kVisibilityLocked)
                          : 0;
        state.rotation = EQuat();

        if (ref.rotation < 0)
        {
            if (streams && streams->rotation)
            {
                // The slot is filled on trial and counted only when the decoder reports a plain
                // segment; otherwise the next node overwrites it. Until the loop after the walk,
                // such a node's rotation is still the identity, so nothing in the walk may rely on
                // it.
                Plain& next = plain[plainCount];
                if (streams->rotation->GetPlainSegment(frame, next.u, next.q0, next.q1))
                {
                    next.rotation = &state.rotation;
                    ++plainCount;
                }
                else
                    state.rotation = streams->rotation->GetFrame(frame);
                state.flags |= EACNodeState::kAnimated;
            }
            else if (streams && streams->axisRotation)
            {
                state.rotation = streams->axisRotation->GetFrame(frame);
                state.flags |= EACNodeState::kAnimated;
            }
        }
        else if (ref.rotation > 0)
        {
            // A rotation takes four constants. If they run past the end, the identity set above
            // stays, but the node still counts as animated.
            const auto& c = anim.m_constants;
            if (ref.rotation + 3 < c.GetSize())
                state.rotation = EQuat(c[ref.rotation], c[ref.rotation + 1], c[ref.rotation + 2], c[ref.rotation + 3]);
            state.flags |= EACNodeState::kAnimated;
        }

        state.translation = EVec3();
        if (ref.translation < 0)
        {
            if (streams && streams->translation)
            {
                state.translation = streams->translation->GetFrame(frame);
                state.flags |= EACNodeState::kAnimated;
            }
        }
        else if (ref.translation > 0)
        {
            state.translation = Constant3(anim, ref.translation);
            state.flags |= EACNodeState::kAnimated;
        }
        // Only translations and morph weights are scaled. It comes before the root is pinned
        // below, so m_rootStart goes in as it is stored.
        if (track->m_valueScale != 1.0f)
            state.translation *= track->m_valueScale;
        // For these two main ids one sideways or vertical component is dropped from the nodes down
        // to the root translation bone. With that bone at -1 no node qualifies.
        if (i <= m_rootTransBone)
        {
            if (mainId == 2)
                state.translation.y = 0.0f;
            else if (mainId == 0x40)
                state.translation.x = 0.0f;
        }

        state.scale = EVec3(1.0f, 1.0f, 1.0f);
        bool scaleGiven = false;
        if (ref.scale < 0)
        {
            if (streams && streams->scale)
            {
                state.scale = streams->scale->GetFrame(frame);
                scaleGiven = true;
            }
        }
        else if (ref.scale > 0)
        {
            state.scale = Constant3(anim, ref.scale);
            scaleGiven = true;
        }
        // The flag is raised only when a scale was really read. A packed scale without its decoder
        // leaves 1, 1, 1 unflagged, and ComputeMatrices then skips the scaling.
        if (scaleGiven)
            state.flags |= EACNodeState::kAnimated | EACNodeState::kScaled;
        // The node's flag picks out the node, while the controller-wide one lets ComputeMatrices
        // dismiss the longer matrix path quickly. Compute resets the latter before the leading
        // track, and any track evaluated later may raise it again.
        if (ref.scale != 0 && (state.scale.y != state.scale.x || state.scale.z != state.scale.x))
        {
            state.flags |= EACNodeState::kNonUniformScale;
            m_nonUniformScale = 1;
        }

        if (ref.visibility || ref.colour || ref.scalarA || ref.scalarB || ref.scalarC)
        {
            // The animation may not change a locked node. Otherwise a missing decoder or a
            // constant out of range counts as visible, so damaged or partial data does not make a
            // body part vanish.
            if (!(before & EACNodeState::kVisibilityLocked) && ref.visibility)
            {
                bool visible = true;
                if (ref.visibility < 0)
                    visible = !streams || !streams->visibility || streams->visibility->GetFrame(frame);
                else
                    visible = Constant1(anim, ref.visibility, 1.0f) != 0.0f;
                if (visible)
                    state.flags &= ~EACNodeState::kHidden;
                else
                    state.flags |= EACNodeState::kHidden;
            }
            EVec3 colour(1.0f, 1.0f, 1.0f);
            if (ref.colour < 0 && streams && streams->colour)
            {
                colour = streams->colour->GetFrame(frame);
                state.flags |= EACNodeState::kColourSet;
            }
            else if (ref.colour > 0)
            {
                colour = Constant3(anim, ref.colour);
                state.flags |= EACNodeState::kColourSet;
            }
            for (int c = 0; c < 3; ++c)
            {
                // The clamp keeps the conversion defined, since a float outside the range of
                // unsigned short has no defined result. The fraction is cut off: 0.5 gives 32767.5
                // and is stored as 32767.
                const float v = std::clamp(colour[c], 0.0f, 1.0f) * 65535.0f;
                state.colour[c] = static_cast<unsigned short>(v);
            }
            // The flag tells a value the animation supplies from the fallback. A packed reference
            // without a decoder gives the fallback and raises no flag.
            auto scalar = [&](std::int32_t reference, ScalarDecomp* decoder, float fallback, unsigned int flag) {
                if (reference < 0 && decoder)
                {
                    state.flags |= flag;
                    return decoder->GetFrame(frame);
                }
                if (reference > 0)
                {
                    state.flags |= flag;
                    return Constant1(anim, reference, fallback);
                }
                return fallback;
            };
            state.scalarA = scalar(ref.scalarA, streams ? streams->scalarA : nullptr, 1.0f, EACNodeState::kScalarASet);
            state.scalarB = scalar(ref.scalarB, streams ? streams->scalarB : nullptr, 10.0f, EACNodeState::kScalarBSet);
            state.scalarC = scalar(ref.scalarC, streams ? streams->scalarC : nullptr, 0.0f, EACNodeState::kScalarCSet);
        }
        else
        {
            // The same values the branch above falls back to, so a node without these channels
            // reads the same whichever branch it took.
            state.colour[0] = state.colour[1] = state.colour[2] = 65535;
            state.scalarA = 1.0f;
            state.scalarB = 10.0f;
            state.scalarC = 0.0f;
        }

        if (i == 0)
        {
            // The root stays where it started on the root-motion axes: that
            // movement goes to the owner.
            const unsigned int axes = track->m_def.flags & EAnimDef::kRootMotionAxes;
            // Bit c stands for component c: axes of binary 101 pin x and z and leave y to the
            // animation.
            for (int c = 0; c < 3; ++c)
            {
                if (axes & (1u << c))
                    state.translation[c] = track->m_rootStart[c];
            }
        }
        // Bits are only added here, over all nodes and tracks. AnyNodesHidden can therefore still
        // be true when no node of the current pose is hidden; IsNodeHidden answers for the pose
        // itself.
        m_nodeFlagsSeen |= state.flags;
    }
    // Has to finish before returning, because AnimateTrack may mirror the pose straight away and
    // the mixing reads the rotations next.
    for (int k = 0; k < plainCount; ++k)
        plain[k].rotation->LinearBlend(plain[k].u, *plain[k].q0, *plain[k].q1);
    AnimateMorphChannels(track, states);
}

void EAnimController::AnimateMorphChannels(EACTrack* track, EACAttributeStates& states)
{
    if (!states.morphWeights)
        return;
    const ERAnim& anim = *track->m_anim;
    bool decoders = false;
    for (int j = 0; j < track->m_morphStreamCount; ++j)
        decoders = decoders || track->m_morphStreams[j];
    if (decoders)
        states.morphPresent = 1;
    // Channels beyond the 24 weights a pose holds are ignored.
    const int count = std::min(anim.m_morphChannels.GetSize(), kEACMorphWeights);
    for (int j = 0; j < count; ++j)
    {
        const std::int32_t reference = anim.m_morphChannels[j].weight;
        float value = 0.0f;
        if (reference < 0)
            value = j < track->m_morphStreamCount && track->m_morphStreams[j]
                        ? track->m_morphStreams[j]->GetFrame(track->m_frame)
                        : 0.0f;
        else if (reference > 0)
            value = Constant1(anim, reference, 0.0f);
        if (track->m_valueScale != 1.0f)
            value *= track->m_valueScale;
        // The stored weight is twice the channel's value, after the track's scaling: 0.3 at a
        // scale of 1 becomes 0.6.
        states.morphWeights[j] = 2.0f * value;
    }
}

// ---------------------------------------------------------------------------
// Compute

EACTrack* EAnimController::GetLeadingTrack() const
{
    // The base of the pose is the executing track if it has an animation, else the newest active
    // outgoing one that has. An outgoing track chosen here stays in its list, so
    // ComputeBlendOutgoingTracks evaluates it again and mixes it over the base.
    EACTrack* executing = GetExecutingTrack();
    if (executing && executing->m_anim)
        return executing;
    for (int p = 0; p < m_outgoingCount; ++p)
    {
        EACTrack* track = GetOutgoingTrack(p);
        if (track && track->m_active && track->m_anim)
            return track;
    }
    return nullptr;
}

EACTrack* EAnimController::FindStaticBlend(const EACTrack* track) const
{
    // Gives the flagged slave with the lowest key; further ones are ignored. Such a slave is mixed
    // into its master's pose directly, which is why the overlay loop in Compute passes over tracks
    // with this flag.
    for (const auto& [index, slave] : track->m_slaves)
    {
        (void)index;
        if (slave->m_flags & kTrackStaticBlend)
            return slave;
    }
    return nullptr;
}

void EAnimController::Compute(const EMat4& world)
{
    Compute(world, _framecount);
}

// The order is fixed: leading track as the base, outgoing tracks over it, mirroring of the main
// mix, overlays by rising index, then the matrices. Each step works on m_states in place, so
// moving one changes what the later ones act on.
void EAnimController::Compute(const EMat4& world, int frame)
{
    if (frame == m_lastComputeFrame && !m_drawOverride)
        return;
    // Set before the checks below, so a call that finds the controller disabled uses up the frame
    // too. After Enable(true) in that same frame, another Compute returns at once unless the draw
    // override is on or ClearLastComputeFrame was called.
    m_lastComputeFrame = frame;
    if (!(m_flags & kEnabled) || !m_updateMatrices || !m_states.nodes)
        return;
    bool anyActive = false;
    for (int i = 0; i < m_trackCount && !anyActive; ++i)
        anyActive = m_tracks[i].m_active != 0;
    // With no active track the former node states and matrices stay as they were, even if `world`
    // has moved.
    if (!anyActive)
        return;
    const int count = GetNodeCount();
    if (m_states.morphWeights)
        std::fill_n(m_states.morphWeights, kEACMorphWeights, 0.0f);

    EACTrack* leading = GetLeadingTrack();
    if (leading)
    {
        // A leading animation at full weight overwrites every node it holds;
        // nodes past its last would keep last frame's state, whose
        // translation is by then a world position, and feed it back as a
        // local one frame after frame.
        if (!(leading->m_anim && leading->m_intensity == 1.0f && !leading->m_blendFactors &&
              leading->m_anim->GetNodeCount() >= count))
        {
            for (int i = 0; i < count; ++i)
                m_states.nodes[i].Clear();
        }
        m_nonUniformScale = 0;
        AnimateTrack(leading, m_states, world);
        if (EACTrack* under = FindStaticBlend(leading))
        {
            EACAttributeStates scratch = Scratch(2);
            scratch.morphPresent = 0;
            if (AnimateTrack(under, scratch, world))
            {
                // The main mix is normally mirrored as a whole further down. An unmirrored blend
                // under a mirrored track is flipped here so that the later flip turns it back; a
                // mirrored one under an unmirrored track gets its only flip here.
                if ((under->m_flags & kTrackMirrored) != (leading->m_flags & kTrackMirrored))
                    MirrorBones(scratch.nodes);
                BlendTrackAttributes(under, scratch, m_states);
            }
        }
    }
    ComputeBlendOutgoingTracks(world);

    bool mirrored = false;
    // One mirrored main track is enough to flip the whole mix, even one that is only fading out.
    // An executing track with id bit 0x10 or 0x20 and no mirror flag prevents that.
    for (int i = 0; i < m_mainTrackCount && !mirrored; ++i)
        mirrored = m_tracks[i].m_active && (m_tracks[i].m_flags & kTrackMirrored);
    if (mirrored)
    {
        const EACTrack* executing = GetExecutingTrack();
        const bool exempt = executing && (executing->m_flags & (0x10 | 0x20)) && !(executing->m_flags & kTrackMirrored);
        if (!exempt)
            MirrorBones(m_states.nodes);
    }

    // Overlays come after the main flip and are mirrored one by one, so the body's side does not
    // affect theirs. A higher overlay is mixed over the result of the lower ones.
    for (int i = m_mainTrackCount; i < m_trackCount; ++i)
    {
        EACTrack* overlay = &m_tracks[i];
        if (!overlay->m_active || (overlay->m_flags & kTrackStaticBlend))
            continue;
        EACAttributeStates scratch = Scratch(0);
        scratch.morphPresent = 0;
        if (!AnimateTrack(overlay, scratch, world))
            continue;
        if (overlay->m_flags & kTrackMirrored)
            MirrorBones(scratch.nodes);
        BlendOverlayTrackAttributes(overlay, scratch, m_states);
    }

    ComputeMatrices(world, frame);
    if (m_postCompute)
    {
        m_postCompute(m_postComputeData, world, m_character.Get(), m_matrices);
        // The hook may have changed the matrices, so a box measured while it ran must not pass for
        // the finished pose. The node states' translations are not read back from the matrices
        // after it.
        ++m_poseSerial;
    }
}

void EAnimController::ComputeBlendOutgoingTracks(const EMat4& world)
{
    EACAttributeStates mix;
    EACTrack* older = nullptr;
    int buffer = 0;
    for (int p = m_outgoingCount - 1; p >= 0; --p)
    {
        // An entry of 0xFF names no track. Cleaning the list can shift positions and change the
        // count, so the walk starts again from the oldest, and what was mixed so far is dropped to
        // keep a track from counting twice.
        if (m_outgoing[p] == 0xFF)
        {
            CleanupOutgoingTracks();
            p = m_outgoingCount;
            mix = EACAttributeStates();
            older = nullptr;
            buffer = 0;
            continue;
        }
        EACTrack* track = &m_tracks[m_outgoing[p]];
        EACAttributeStates own = Scratch(buffer);
        own.morphPresent = 0;
        // A track that gives nothing leaves its buffer as the last one left
        // it; like the mix below, it is then only carried along.
        if (AnimateTrack(track, own, world))
        {
            if (EACTrack* under = FindStaticBlend(track))
            {
                EACAttributeStates scratch = Scratch(2);
                scratch.morphPresent = 0;
                if (AnimateTrack(under, scratch, world))
                {
                    if ((under->m_flags & kTrackMirrored) != (track->m_flags & kTrackMirrored))
                        MirrorBones(scratch.nodes);
                    BlendTrackAttributes(under, scratch, own);
                }
            }
            if (older && mix.nodes)
                BlendTrackAttributes(older, mix, own);
        }
        mix = own;
        older = track;
        // The mix lies in the buffer just used, so the next track must be evaluated into the other
        // one or it would overwrite what it is to be mixed with.
        buffer ^= 1;
    }
    if (older && mix.nodes)
        BlendTrackAttributes(older, mix, m_states);
}

void EAnimController::ComputeMatrices(const EMat4& world, int frame)
{
    const int count = GetNodeCount();
    if (count <= 0 || !m_character)
        return;
    ++m_poseSerial;
    // A second computation under the same frame number writes into the same buffer again. A new
    // number picks the buffer by the low bit of _evenodd, so while that bit alternates, the pose
    // of the frame before stays whole in the other one.
    if (frame != m_lastMatrixFrame || !m_matrices)
    {
        m_lastMatrixFrame = frame;
        EMat4* buffer = m_matrixBuffers[_evenodd & 1];
        if (!buffer)
        {
            buffer = static_cast<EMat4*>(_frag.Alloc(count * static_cast<int>(sizeof(EMat4)), 16));
            if (!buffer)
                return;
        }
        m_matrices = buffer;
    }
    const bool boneTranslations = (m_flags & kBoneTranslations) != 0;
    for (int i = 0; i < count; ++i)
    {
        const ECharacterNode* node = m_character->GetNode(i);
        EACNodeState& state = m_states.nodes[i];
        // Reads the parent's finished matrix in the same pass. This works only because Init
        // refuses a skeleton in which a parent does not come before its child.
        const EMat4& parent = i == 0 ? world : m_matrices[node->GetParent()];
        EVec3 runtime;
        bool hasRuntime = false;
        if (boneTranslations)
        {
            for (const auto* map : {&m_boneTranslationsA, &m_boneTranslationsB})
            {
                auto found = map->find(i);
                if (found != map->end())
                {
                    runtime += found->second;
                    hasRuntime = true;
                }
            }
        }
        EMat4& out = m_matrices[i];
        if (state.flags & EACNodeState::kAnimated)
        {
            const EVec3& pivot = node->GetBindPosition();
            Rows local;
            const bool scaled = (state.flags & EACNodeState::kScaled) != 0;
            // Equal scaling is the same along any axes, so the short form below covers it. Only
            // unequal scaling needs the node's scale axes and bind rotation.
            if (m_nonUniformScale && scaled && (state.flags & EACNodeState::kNonUniformScale) &&
                !node->IsPureTranslation())
            {
                EMat4 full;
                EMat4 part;
                full.Translate(-pivot);
                full = full * node->GetScaleAxes();
                full = full * part.Scale(state.scale);
                (node->GetBindRotation() * state.rotation).ToMat4(part);
                full = full * part;
                std::memcpy(local, full.m, sizeof(local));
            }
            else
            {
                // (-pivot) S R (T + pivot) written out: S scales R's rows and
                // the pivot's turn lands in the translation row.
                RotationRows(state.rotation, local);
                if (scaled)
                {
                    for (int r = 0; r < 3; ++r)
                    {
                        for (int c = 0; c < 3; ++c)
                            local[r][c] *= state.scale[r];
                    }
                }
                // Together with the pivot added back below, this keeps the joint in place while
                // the node turns. For pivot (0, 2, 0) and a quarter turn about z, row 1 is (-1, 0,
                // 0), so this gives (2, 0, 0) and the row ends as (2, 2, 0); the pivot then maps
                // to (-2, 0, 0) + (2, 2, 0), which is itself.
                for (int c = 0; c < 3; ++c)
                    local[3][c] = -(pivot.x * local[0][c] + pivot.y * local[1][c] + pivot.z * local[2][c]);
            }
            const EVec3 move = state.translation + pivot;
            for (int c = 0; c < 3; ++c)
                local[3][c] += move[c];
            // Added after the node's own scale and turn, so the offset is measured along the
            // parent's axes.
            if (hasRuntime)
            {
                for (int c = 0; c < 3; ++c)
                    local[3][c] += runtime[c];
            }
            Product(local, parent, out);
        }
        else if (hasRuntime)
        {
            EMat4 moved;
            moved.Translate(runtime);
            out.Mult4x4(moved, parent);
        }
        else
            out = parent;
        // Row 3 is where the matrix sends the origin, not the joint. For the joint the bind
        // position has to go through the matrix, as CalcNodePos does.
        state.translation = out.GetRow(3);
    }
    if (m_modelScale != 1.0f)
    {
        // EMat4::PreScale written out: every node of every scaled figure
        // takes it every frame, and the call cost more than the products.
        const float s = m_modelScale;
        // A separate pass, because children are built from their parent's matrix: scaling inside
        // the loop above would compound, so a factor of 2 would be 8 at the third node of a chain.
        // Row 3 is left alone, so the matrices suit points already divided by the scale.
        for (int i = 0; i < count; ++i)
        {
            auto& m = m_matrices[i].m;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r][c] *= s;
            m_states.nodes[i].translation = m_matrices[i].GetRow(3);
        }
    }
}

// Marks the frame as computed so that the next Compute returns early and the old pose is kept;
// with the draw override on, Compute runs all the same.
void EAnimController::IgnoreComputeThisFrame()
{
    // Skipping reuses the last pose; before the first there is none, and the
    // matrices would stand the figure at the origin at its full model size.
    if (m_lastMatrixFrame == -1)
        return;
    EACTrack* leading = GetLeadingTrack();
    if (!leading)
    {
        m_lastComputeFrame = _framecount;
        return;
    }
    // The step is in animation frames: 1/30 second at normal speeds and 30 frames a second makes
    // 1. A track that is still fading, or has not gone further than one step, is not skipped, so a
    // new or just looped animation shows its first pose.
    const float step = _dt * m_globalSpeed * leading->m_speed * leading->m_def.fps;
    if (leading->m_intensity == 1.0f && (leading->m_complete || leading->m_frame > step))
        m_lastComputeFrame = _framecount;
}

void EAnimController::Draw(ERC* rc, ERModel* model, const EMat4& world)
{
    if (!m_updateMatrices)
        return;
    Compute(world);
    if (model)
        model->DrawHierarchical(rc, m_matrices, m_states.nodes, GetNodeCount());
}

void EAnimController::SetRenderHooks(const EACRenderHooks& hooks)
{
    gRenderHooks = hooks;
}

void EAnimController::SetVertexMorphWeights(ERC* rc) const
{
    if (m_states.morphWeights && gRenderHooks.vertexMorphWeights)
        gRenderHooks.vertexMorphWeights(rc, m_states.morphWeights, kEACMorphWeights);
}

void EAnimController::Enable(bool on, const EMat4& world)
{
    if (on)
    {
        // The reset below makes HasPose false until a pose is computed, which also stops
        // IgnoreComputeThisFrame from skipping that computation. Without it, a computation under
        // the same frame number would write into the frozen block.
        m_flags |= kEnabled;
        // The next computation goes back to the frame buffers.
        m_lastMatrixFrame = -1;
        return;
    }
    if (!(m_flags & kEnabled))
        return;
    // Takes one last pose even if this frame already had one. It must come before the enabled flag
    // is cleared, since Compute does nothing for a disabled controller.
    ClearLastComputeFrame();
    Compute(world);
    const int count = GetNodeCount();
    // The pose gets a block of its own because the frame buffers are for poses still being
    // computed. The block is kept for the next time; if it cannot be had, m_matrices stays on the
    // buffer it was on.
    if (count > 0 && !m_frozenMatrices)
    {
        void* block = MainHeap()->MallocAligned(static_cast<unsigned long>(count) * sizeof(EMat4), 16, 0, 0);
        if (block)
        {
            m_frozenMatrices = static_cast<EMat4*>(block);
            for (int i = 0; i < count; ++i)
                new (&m_frozenMatrices[i]) EMat4();
        }
    }
    if (m_frozenMatrices && m_matrices && m_matrices != m_frozenMatrices)
        std::copy_n(m_matrices, count, m_frozenMatrices);
    if (m_frozenMatrices)
        m_matrices = m_frozenMatrices;
    ++m_poseSerial;
    m_flags &= ~kEnabled;
}

// ---------------------------------------------------------------------------
// Queries

const EMat4& EAnimController::GetNodeMatrix(int i) const
{
    if (!m_matrices || i < 0 || i >= GetNodeCount())
        return kIdentity;
    return m_matrices[i];
}

void EAnimController::CalcNodeMatrix(int i, EMat4& out) const
{
    if (!m_matrices || i < 0 || i >= GetNodeCount())
    {
        out.Id();
        return;
    }
    // Takes the model scale out again and gives the node's placement alone. A scale of 0 has no
    // inverse, so that matrix is returned as it is.
    out = m_matrices[i];
    if (m_modelScale != 1.0f && m_modelScale != 0.0f)
        out.PreScale(1.0f / m_modelScale);
}

EVec3 EAnimController::CalcNodePos(int i) const
{
    if (i < 0 || i >= GetNodeCount())
        return EVec3();
    // The matrix's axes carry the model scale, so the bind position is divided by it first: at a
    // scale of 2, a height of 4 goes in as 2 and comes out as 4 again. A scale of 0 is treated as
    // 1 to avoid the division.
    const float scale = m_modelScale != 0.0f ? m_modelScale : 1.0f;
    return (m_character->GetNode(i)->GetBindPosition() * (1.0f / scale)) * GetNodeMatrix(i);
}

// Puts the node's bind placement before its matrix, which gives the bone's own frame in the world
// without the model scale.
void EAnimController::CalcNodeOrient(int i, EMat4& out) const
{
    if (i < 0 || i >= GetNodeCount())
    {
        out.Id();
        return;
    }
    EMat4 matrix;
    CalcNodeMatrix(i, matrix);
    out.Mult4x4(m_character->GetNode(i)->BindPlacement(), matrix);
}

void EAnimController::CalcTightBoundBox(const EMat4& world, EBound3& box, const bool* mask)
{
    // Comes before the kept box is looked up, as a new pose moves m_poseSerial on. `world` is not
    // compared for that reason: it reaches the matrices only through a computation.
    Compute(world);
    // CalcNodePos and the box's growth written out, as every person on
    // screen takes them for every node every frame; the sums are the same
    // ones in the same order.
    const int count = GetNodeCount();
    const float scale = 1.0f / (m_modelScale != 0.0f ? m_modelScale : 1.0f);
    PoseBox& kept = m_poseBox;
    // A masked box is neither kept nor served from the kept one, because the mask is not part of
    // what is compared.
    const bool keep = !mask && count > 0 && m_matrices;
    if (keep && kept.matrices == m_matrices && kept.serial == m_poseSerial && kept.scale == scale &&
        kept.count == count)
    {
        box = kept.box;
        return;
    }
    // The box grows in locals: written through `box` every node, the
    // compiler must store it each time in case a matrix lies under it.
    EVec3 low;
    EVec3 high;
    bool first = true;
    for (int i = 0; i < count; ++i)
    {
        if (mask && !mask[i])
            continue;
        // The box encloses the joints, not the skin around them.
        const EVec3 v = m_character->GetNode(i)->GetBindPosition() * scale;
        const auto& m = (m_matrices ? m_matrices[i] : kIdentity).m;
        const EVec3 p{v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
                      v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
                      v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]};
        if (first)
            low = high = p;
        else
            for (int k = 0; k < 3; ++k)
            {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        first = false;
    }
    // No node was counted, either because there are none or because the mask excludes all of them;
    // `box` then keeps what the caller had in it.
    if (first)
        return;
    box.min = low;
    box.max = high;
    if (keep)
        kept = PoseBox{m_matrices, m_poseSerial, scale, count, box};
}

// Estimates the sphere without computing a pose. It starts from the skeleton's own sphere and
// moves towards each animated track's sphere by that track's intensity, in index order: a radius
// of 10 with a track of 20 at 0.5 becomes 15, and a later track at 1 replaces it entirely.
void EAnimController::CalcVisibilitySphere(const EMat4& world, EBoundSphere& out)
{
    if (!m_character)
        return;
    const EBoundSphere& bound = m_character->GetBoundSphere();
    EVec3 centre = bound.centre;
    float radius = bound.radius;
    for (int i = 0; i < m_trackCount; ++i)
    {
        EACTrack* track = &m_tracks[i];
        if (!track->m_anim)
            continue;
        const float w = std::clamp(track->m_intensity, 0.0f, 1.0f);
        if (w == 0.0f)
            continue;
        EVec3 c = GetAnimRootNodeTrans(track);
        const unsigned int axes = track->m_def.flags & EAnimDef::kRootMotionAxes;
        // Pins the root-motion axes as Animate does; the owner's `world` already carries that
        // movement, which would otherwise count twice.
        for (int a = 0; a < 3; ++a)
        {
            if (axes & (1u << a))
                c[a] = track->m_rootStart[a];
        }
        float r = track->m_anim->m_radius;
        // A layered animation moves the figure from a pose it does not know, so its own sphere is
        // widened to take in the skeleton's as well.
        if (track->m_def.flags & EAnimDef::kLayered)
        {
            // The smallest sphere holding both.
            const float d = (c - bound.centre).Mag();
            if (d + bound.radius > r)
            {
                if (d + r <= bound.radius)
                {
                    c = bound.centre;
                    r = bound.radius;
                }
                else
                {
                    // With r = 2, a bound radius of 4 and centres 6 apart, the new radius is 6.
                    // The centre moves 4 towards the bound, so the sphere reaches from -2 to 10
                    // along that line and touches both far ends.
                    const float grown = 0.5f * (d + r + bound.radius);
                    if (d > 0.0f)
                        c = c + (bound.centre - c) * ((grown - r) / d);
                    r = grown;
                }
            }
        }
        centre += (c - centre) * w;
        radius += (r - radius) * w;
    }
    centre += m_character->GetNode(0) ? m_character->GetNode(0)->GetBindPosition() : EVec3();
    out.centre = centre * world;
    // The largest stretch of `world` is used, so the sphere still covers the figure when the axes
    // are scaled unequally.
    out.radius = radius * world.GetMaxScale();
}

bool EAnimController::VisibilityTestNoCompute(const EBoundSphere& sphere, E3DWindow* window) const
{
    return window && gRenderHooks.sphereInWindow && gRenderHooks.sphereInWindow(window, sphere);
}

void EAnimController::CalcOrientMatrix(const EVec3& position, const EVec3& angles, const EVec3& scale, EMat4& out)
{
    // Scale first, then the turns about x, y and z, and the position last, so that it is neither
    // scaled nor turned. Changing the order gives another matrix.
    out.Scale(scale);
    if (angles.x != 0.0f)
        out.PostRotateX(angles.x);
    if (angles.y != 0.0f)
        out.PostRotateY(angles.y);
    if (angles.z != 0.0f)
        out.PostRotateZ(angles.z);
    out.PostTranslate(position);
}
