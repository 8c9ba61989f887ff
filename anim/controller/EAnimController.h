// The track controller of one skeleton: main tracks carry the body's current
// animation and fade the former ones out, overlay tracks lie on top. Once a
// frame its owner advances it (Update, which hands back the root motion) and
// asks for the pose (Compute or Draw), which it keeps as one node state and
// one matrix per skeleton node.
#pragma once

#include "anim/data/EAnimDecomp.h"
#include "anim/data/ERAnim.h"
#include "anim/data/TRPtr.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "engine/formats/graphics/ERModel.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EQuat.h"
#include "foundation/math/EVector.h"
#include "foundation/thread/ESyncObject.h"

#include <cstdint>
#include <map>

class ERC;
class E3DWindow;
class EAnimController;

// Names a track and carries its state: main ids in bits 0 to 7, overlay n as
// 0x100 << n, the state bits above.
using eTrackFlags = unsigned int;

inline constexpr eTrackFlags kTrackMainIds = 0xFF;
inline constexpr eTrackFlags kTrackOverlay0 = 0x100;
inline constexpr eTrackFlags kTrackExecuting = 0x20000;
inline constexpr eTrackFlags kTrackMainMask = kTrackMainIds | kTrackExecuting;
inline constexpr eTrackFlags kTrackStartedThisFrame = 0x40000;
inline constexpr eTrackFlags kTrackOutgoing = 0x80000;
inline constexpr eTrackFlags kTrackMirrorOwnPose = 0x2000000;
inline constexpr eTrackFlags kTrackStaticBlend = 0x4000000;
inline constexpr eTrackFlags kTrackNegativeSpeed = 0x8000000;
inline constexpr eTrackFlags kTrackSuspended = 0x10000000;
inline constexpr eTrackFlags kTrackMirrored = 0x20000000;

// Fixes the number of main and overlay tracks.
enum eAnimatedObjectType : int
{
    kAnimatedPerson = 0,
    kAnimatedObject = 1,
    kAnimatedCamera = 2,
    kAnimatedEditedPerson = 3,
    kAnimatedUnused = 4,
    kAnimatedPortrait = 5,
    kAnimatedInstance = 6,
};

// Skeletons have at most this many nodes: the scratch poses are this big.
inline constexpr int kEACMaxNodes = 128;
inline constexpr int kEACMorphWeights = 24;
// Seconds; a blend time of -1.0 takes it.
inline constexpr float kEACDefaultBlendTime = 0.2f;

// The decoders of one node's packed channels, null where the channel is not
// packed.
struct EACTrackNodeStreams
{
    ERotDecomp* rotation = nullptr;
    ERotDecomp1Dof* axisRotation = nullptr;
    EVec3Decomp* translation = nullptr;
    EVec3Decomp* scale = nullptr;
    EVisInfoDecomp* visibility = nullptr;
    EVec3Decomp* colour = nullptr;
    ScalarDecomp* scalarA = nullptr;
    ScalarDecomp* scalarB = nullptr;
    ScalarDecomp* scalarC = nullptr;
};

struct EACFade
{
    enum Mode : int
    {
        kNone = 0,
        kHermite = 1,
        kSmooth = 2,
    };
    int mode = kNone;
    // The smooth fade's time, or the Hermite fade's duration, in seconds.
    float time = 0.0f;
    float epsilon = 0.0f;
    float progress = 0.0f;
    float start = 0.0f;
    float target = 0.0f;
    float tangent0 = 0.0f;
    float tangent1 = 0.0f;
};

// The current pose: a node state a skeleton node and the morph weights.
struct EACAttributeStates
{
    EACNodeState* nodes = nullptr;
    unsigned char morphPresent = 0;
    float* morphWeights = nullptr;
};

class EACTrack
{
public:
    // (data, track, skeleton, translation delta, rotation delta): a
    // procedural track's time step adds its own root motion.
    using UpdateFn = void (*)(std::uintptr_t, EACTrack*, ERCharacter*, EVec3&, EVec3&);
    // (data, track, world, skeleton, the controller's node states).
    using PoseFn = void (*)(std::uintptr_t, EACTrack*, const EMat4&, ERCharacter*, EACNodeState*);
    using CleanupFn = void (*)(std::uintptr_t, unsigned int);

    EACTrack() = default;
    EACTrack(const EACTrack&) = delete;
    EACTrack& operator=(const EACTrack&) = delete;

    void SetTrackFlag(eTrackFlags flag, bool on)
    {
        if (on)
            m_flags |= flag;
        else
            m_flags &= ~flag;
    }
    bool IsActive() const { return m_active != 0; }
    // The last frame (frame count - 1), -1 without an animation.
    int LastFrame() const { return m_anim ? m_anim->GetFrameCount() - 1 : -1; }
    // The per-node weight factor: 1 without factors, 0 past their end.
    float Factor(int node) const
    {
        if (!m_blendFactors)
            return 1.0f;
        return node >= 0 && node < m_blendFactorCount ? m_blendFactors[node] : 0.0f;
    }

    EAnimDef m_def;
    UpdateFn m_procUpdate = nullptr;
    PoseFn m_procPose = nullptr;
    CleanupFn m_cleanup = nullptr;
    std::uintptr_t m_procData = 0;
    eTrackFlags m_flags = 0;
    std::uintptr_t m_cleanupA = 0;
    unsigned int m_cleanupB = 0;
    int m_index = 0;
    int m_holdFrame = -1;
    float m_frame = 0.0f;
    float m_prevFrame = -1.0f;
    float m_speed = 1.0f;
    float m_intensity = 0.0f;
    EACFade m_fade;
    int m_master = -1;
    float m_phaseOffset = 0.0f;
    TRPtr<ERAnim> m_anim;
    EVec3 m_rootStart;
    std::map<int, EACTrack*> m_slaves;
    EACTrackNodeStreams* m_nodeStreams = nullptr;
    int m_nodeStreamCount = 0;
    ScalarDecomp* m_morphStreams[kEACMorphWeights] = {};
    int m_morphStreamCount = 0;
    const float* m_blendFactors = nullptr;
    int m_blendFactorCount = 0;
    unsigned char m_complete = 0;
    unsigned char m_active = 0;
    unsigned int m_animId = 0;
    float m_valueScale = 1.0f;
    // Position in the controller's outgoing list, -1 when not in it.
    int m_outgoingPos = -1;
};

// What the controller needs of the renderer, filled in by it. Without them
// morph weights go nowhere and no sphere is seen.
struct EACRenderHooks
{
    void (*vertexMorphWeights)(ERC*, const float* weights, int count) = nullptr;
    bool (*sphereInWindow)(E3DWindow*, const EBoundSphere&) = nullptr;
};

class EAnimController
{
public:
    enum Flags : unsigned int
    {
        kPlayerControl = 0x1,
        kEnabled = 0x2,
        kBoneTranslations = 0x4,
        kInitialised = 0x8,
    };
    using PostComputeFn = void (*)(std::uintptr_t, const EMat4&, ERCharacter*, EMat4*);

    static void SetRenderHooks(const EACRenderHooks& hooks);

    EAnimController();
    ~EAnimController();
    EAnimController(const EAnimController&) = delete;
    EAnimController& operator=(const EAnimController&) = delete;

    // Takes the skeleton from the skeleton manager. A skeleton of more nodes
    // than the scratch poses hold, with a parent that does not come before
    // its child (or a root with one), or a mirror pair beyond its nodes is
    // refused: the controller then has no skeleton and no tracks.
    void Init(void* owner, unsigned int characterId, eAnimatedObjectType type, unsigned int flags);
    void Deallocate(void* owner);
    void Shutdown(void* owner) { Deallocate(owner); }
    void ResetInitFlags() { m_flags &= ~kInitialised; }
    int GetNodeCount() const;
    bool HasTracks() const { return m_tracks != nullptr; }
    ERCharacter* GetCharacter() const { return m_character.Get(); }
    unsigned int GetFlags() const { return m_flags; }
    int GetMainTrackCount() const { return m_mainTrackCount; }
    int GetOverlayTrackCount() const { return m_overlayTrackCount; }
    int GetTrackCount() const { return m_trackCount; }
    EACTrack* GetTrack(int index) const { return index >= 0 && index < m_trackCount ? &m_tracks[index] : nullptr; }

    // Finding tracks.
    EACTrack* GetTrackFromFlag(eTrackFlags flags) const;
    int GetTrackIndexFromFlag(eTrackFlags flags) const;
    int GetNonMainTrackIndexFromFlag(eTrackFlags flags) const;
    eTrackFlags GetNonMainTrackFlagFromIndex(int index) const;
    eTrackFlags GetOverlayTrackFlag(int n) const;
    EACTrack* GetOverlayTrack(int n) const;
    EACTrack* GetOverlayTrackFromFlag(eTrackFlags flags) const;
    int GetOpenOverlayTrackIndex();
    EACTrack* GetExecutingTrack() const { return GetTrack(m_executingTrack); }
    eTrackFlags ExecutingFlags() const;
    bool ExecutingTrackIsLooping() const;
    EACTrack* GetFirstOutgoingTrack() const;
    bool OutgoingBlendingInProcess() const;
    bool IsTrackValid(eTrackFlags flags) const;
    int GetOutgoingCount() const { return m_outgoingCount; }
    // The track at a position of the outgoing list (0 the newest), or null.
    EACTrack* GetOutgoingTrack(int position) const;

    // Starting and stopping.
    EACTrack* SetTrackAnim(eTrackFlags flags, unsigned int animId, int blendKind, float blendTime, EACTrack** outgoing);
    EACTrack* SetTrackAnim(eTrackFlags flags, const char* name);
    void SetProceduralTrack(eTrackFlags flags, EACTrack::UpdateFn update, EACTrack::PoseFn pose, std::uintptr_t data);
    void StopTrack(EACTrack* track);
    void StopTrack(eTrackFlags flags) { StopTrack(GetTrackFromFlag(flags)); }
    void StopAllTracks();
    void RestartTrack(eTrackFlags flags);

    // Fades.
    void SetTrackIntensity(EACTrack* track, float value, bool immediate);
    void SetTrackIntensity(eTrackFlags flags, float value);
    void SetTrackBlendSmooth(EACTrack* track, float target, float time, float epsilon);
    void SetTrackBlendSmooth(eTrackFlags flags, float target, float time, float epsilon)
    {
        SetTrackBlendSmooth(GetTrackFromFlag(flags), target, time, epsilon);
    }
    void SetTrackBlendHermite(EACTrack* track, float target, float duration, float tangent0, float tangent1);
    void SetTrackBlend(EACTrack* track, float target);
    void BlendAllOutgoingTracks(float target, float time, bool);
    float GetTrackIntensity(eTrackFlags flags) const;
    float GetTrackSpeed(eTrackFlags flags) const;
    float GetTrackFrame(eTrackFlags flags) const;
    int GetTrackFrameCount(eTrackFlags flags) const;
    float GetTrackPos(eTrackFlags flags) const;
    float GetTrackPos(const EACTrack* track) const;
    unsigned int GetTrackAnimId(eTrackFlags flags) const;
    const EAnimDef* GetTrackAnimDef(eTrackFlags flags) const;
    bool IsTrackAnimComplete(eTrackFlags flags) const;

    // Playback controls.
    void SetTrackSpeed(EACTrack* track, float speed);
    void SetTrackSpeed(eTrackFlags flags, float speed) { SetTrackSpeed(GetTrackFromFlag(flags), speed); }
    void SetAllTrackSpeed(float speed);
    void SetTrackFrame(eTrackFlags flags, float frame, bool hold);
    void SetTrackPos(EACTrack* track, float pos, bool hold);
    void SetTrackPos(eTrackFlags flags, float pos, bool hold) { SetTrackPos(GetTrackFromFlag(flags), pos, hold); }
    void SetTrackPhaseLock(EACTrack* slave, EACTrack* master, float offset);
    void UpdateTrackPhaseLockOffset(eTrackFlags flags, float offset);
    // The factors stay the caller's; a node at or past `count` takes 0.
    void SetTrackBlendFactors(EACTrack* track, const float* factors, int count);
    void SetTrackBlendFactors(eTrackFlags flags, const float* factors, int count)
    {
        SetTrackBlendFactors(GetTrackFromFlag(flags), factors, count);
    }
    void SuspendTrack(EACTrack* track);
    void SuspendTrack(eTrackFlags flags) { SuspendTrack(GetTrackFromFlag(flags)); }
    void ResumeTrack(eTrackFlags flags);
    void UpdateMirrorForTrack(eTrackFlags flags, bool on);
    void SetTrackCleanup(EACTrack* track, EACTrack::CleanupFn fn, std::uintptr_t a, unsigned int b);
    void UnsetAllTrackCleanup(unsigned int mask);

    void SetPlayerControl(bool on);
    void SetGlobalSpeed(float speed) { m_globalSpeed = speed; }
    float GetGlobalSpeed() const { return m_globalSpeed; }
    void SetModelScaler(float scale) { m_modelScale = scale; }
    void SetRootTransBone(int node) { m_rootTransBone = node; }
    void SetRootRotBone(int node) { m_rootRotBone = node; }
    int GetRootRotBone() const { return m_rootRotBone; }
    void SetUpdateMatrixesAtAll(bool on) { m_updateMatrices = on ? 1 : 0; }
    void SetDrawOverrideFlag(bool on) { m_drawOverride = on ? 1 : 0; }
    void SetPostComputeCallback(PostComputeFn fn, std::uintptr_t data)
    {
        m_postCompute = fn;
        m_postComputeData = data;
    }
    void ClearLastComputeFrame() { m_lastComputeFrame = -1; }
    bool AnyNodesHidden() const { return (m_nodeFlagsSeen & EACNodeState::kHidden) != 0; }
    // Whether the last pose hides the node (what draws outside the level
    // pass skips); a node beyond the skeleton is not hidden.
    bool IsNodeHidden(int node) const
    {
        return node >= 0 && node < GetNodeCount() && m_states.nodes &&
               (m_states.nodes[node].flags & EACNodeState::kHidden) != 0;
    }

    // Run-time bone translations: a node's entries of both maps move it after
    // its animation.
    void SetBoneTranslationA(int node, const EVec3& offset);
    void SetBoneTranslationB(int node, const EVec3& offset);
    void ClearBoneTranslations();
    void UpdateEnableBoneTranslationFlag();

    // Frame update.
    void Update(EVec3* translation, EVec3* rotation, const EVec3& scale);
    EVec3 GetAnimRootNodeTrans(EACTrack* track);
    float GetSlavePos(const EACTrack* slave, const EACTrack* master) const;
    void BlendTrackIntensity(EACTrack* track);
    static float HermiteBlend(float t, float m0, float m1);

    // The pose.
    void Compute(const EMat4& world);
    void Compute(const EMat4& world, int frame);
    void IgnoreComputeThisFrame();
    void Draw(ERC* rc, ERModel* model, const EMat4& world);
    void SetVertexMorphWeights(ERC* rc) const;
    void Enable(bool on, const EMat4& world);
    bool IsEnabled() const { return (m_flags & kEnabled) != 0; }
    const EMat4& GetNodeMatrix(int i) const;
    void CalcNodeMatrix(int i, EMat4& out) const;
    EVec3 CalcNodePos(int i) const;
    void CalcNodeOrient(int i, EMat4& out) const;
    void CalcTightBoundBox(const EMat4& world, EBound3& box, const bool* mask);
    void CalcVisibilitySphere(const EMat4& world, EBoundSphere& out);
    bool VisibilityTestNoCompute(const EBoundSphere& sphere, E3DWindow* window) const;
    static void CalcOrientMatrix(const EVec3& position, const EVec3& angles, const EVec3& scale, EMat4& out);

    const EACAttributeStates& GetStates() const { return m_states; }
    const EMat4* GetMatrices() const { return m_matrices; }
    // Whether a pose was ever computed: until then the matrices are the
    // identities Init left, which stand a figure at the origin.
    bool HasPose() const { return m_lastMatrixFrame != -1; }
    // The frame whose pose the matrices hold (-1 before the first).
    int GetLastMatrixFrame() const { return m_lastMatrixFrame; }
    int GetLastComputeFrame() const { return m_lastComputeFrame; }

    // Node mixing, exposed for the owners that build their own poses.
    static void Blend(float t, EACNodeState& dst, const EACNodeState& src);
    static void Layer(float t, EACNodeState& dst, const EACNodeState& src);
    void MirrorBones(EACNodeState* states) const;

private:
    EACTrack* GetOpenTrack();
    void SetUpTrackBlend(EACTrack* track, unsigned int animId, int kind, float time, float target);
    void SetTrackActive(EACTrack* track, bool on);
    void DeactivateTrack(EACTrack* track);
    void AddOutgoingTrack(EACTrack* track);
    void RemoveTrackFromOutgoingList(int position);
    void CleanupOutgoingTracks();
    void CreateStreams(EACTrack* track);
    void DestroyStreams(EACTrack* track);
    void Unlock(EACTrack* slave);
    void FreeBuffers();

    void UpdateTrack(EACTrack* track, EVec3& delta, EVec3& rotation);
    EVec3 RootAt(EACTrack* track, float frame);

    EACTrack* GetLeadingTrack() const;
    EACTrack* FindStaticBlend(const EACTrack* track) const;
    bool AnimateTrack(EACTrack* track, EACAttributeStates& states, const EMat4& world);
    void Animate(EACTrack* track, EACAttributeStates& states);
    void AnimateMorphChannels(EACTrack* track, EACAttributeStates& states);
    void BlendTrackAttributes(const EACTrack* track, const EACAttributeStates& src, EACAttributeStates& dst) const;
    void BlendOverlayTrackAttributes(const EACTrack* track, const EACAttributeStates& src,
                                     EACAttributeStates& dst) const;
    void ComputeBlendOutgoingTracks(const EMat4& world);
    void ComputeMatrices(const EMat4& world, int frame);
    int FirstBlendedNode() const;

    unsigned int m_flags = kEnabled;
    unsigned int m_nodeFlagsSeen = 0;
    int m_executingTrack = -1;
    EACAttributeStates m_states;
    EMat4* m_matrices = nullptr;
    EMat4* m_frozenMatrices = nullptr;
    EMat4* m_matrixBuffers[2] = {};
    TRPtr<ERCharacter> m_character;
    int m_lastUpdateFrame = -1;
    int m_lastMatrixFrame = -1;
    int m_lastComputeFrame = -1;
    int m_mainTrackCount = 0;
    int m_overlayTrackCount = 0;
    int m_trackCount = 0;
    EACTrack* m_tracks = nullptr;
    float m_globalSpeed = 1.0f;
    float m_modelScale = 1.0f;
    unsigned char m_nonUniformScale = 0;
    unsigned char m_updateMatrices = 1;
    unsigned char m_drawOverride = 0;
    PostComputeFn m_postCompute = nullptr;
    std::uintptr_t m_postComputeData = 0;
    int m_outgoingCount = 0;
    unsigned char* m_outgoing = nullptr;
    std::map<int, EVec3> m_boneTranslationsA;
    std::map<int, EVec3> m_boneTranslationsB;
    int m_rootTransBone = -1;
    int m_rootRotBone = -1;
    EMutex m_mutex;
    void* m_owner = nullptr;
    // Moves on whenever the matrices may hold another pose (a compute, its
    // post-compute hook, a freeze, new buffers), so that what is measured
    // from them can be kept until then.
    unsigned int m_poseSerial = 0;
    // The tight box of the pose last measured without a mask: the cull asks
    // for it every frame, and a figure out of view keeps its pose for many.
    struct PoseBox
    {
        const EMat4* matrices = nullptr;
        unsigned int serial = 0;
        float scale = 0.0f;
        int count = 0;
        EBound3 box;
    };
    PoseBox m_poseBox;
};
