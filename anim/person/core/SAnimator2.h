// The person animator: every simulated person owns one, of the class of its
// age and gender. It turns what the person's trees ask for into tracks on
// the person's animation controller and keeps, from frame to frame, what
// the person's animation needs: the skill and its note cursor, idle
// timers, props, bone effects, overlays and the outfit last applied.
// Behaviours whose turn has not come answer as the headless animator does.
#pragma once

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/data/TRPtr.h"
#include "anim/person/core/PersonAnimServices.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/person/presentation/HeadlessAnimator.h"

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class EAnimNote;
struct FTilePt;
class EPropItem;

using AnimRefId = unsigned int;

class SAnimator2 : public SAnimator
{
public:
    // Bone slots.
    enum BoneIdx
    {
        kRightHand = 0,
        kLeftHand = 1,
        kHead = 2,
        kBodyCentre = 3,
        kLookAt2 = 4,
        kBoneSlots = 12,
    };
    // Animator flags.
    enum Flags : unsigned int
    {
        kPlayerControl = 0x1,
        kFxNotes = 0x80,
        kSkillBackwards = 0x100,
        kFxBackwards = 0x200,
        kNoIdleOverlays = 0x2000,
        kCleanBoneParticles = 0x10000,
        kCleanSkillBoneParticles = 0x20000,
        kImpatientPreload = 0x40000,
        kPendingOptionalValid = 0x100000,
        kOptionalIdlePlaying = 0x8000000,
    };
    static constexpr int kOverlayTracks = 9;
    static constexpr float kNoFacing = -10000.0f;
    static constexpr float kUnknownHeight = 1600.0f;
    // Note kinds acted on.
    enum NoteKind
    {
        kNoteFootstep = 1,
        kNoteSound = 5,
        kNoteEvent = 6,
        kNoteRumble = 7,
        kNoteParticles = 10,
        kNoteParticlesKept = 16,
        kNoteAttach = 17,
        kNoteDetach = 18,
    };
    // Sound notes fire this early.
    static constexpr int kSoundLead = 400;

    // Zero-filled, 16-aligned, from the main heap; null when the heap is
    // full, and then no animator is made.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* pointer);

    SAnimator2();
    ~SAnimator2() override;

    // The rig the controller is set up with.
    virtual const char* GetRigName() const;

    cXPerson* GetPerson() const override { return mPerson; }
    EAnimController* GetAnimController() const override { return mController.get(); }
    bool Initialize(cXPerson* person) override;
    void Update() override;
    void Reset() override;
    void CopyFrom(const SAnimator& other) override;
    void CopyFrom(const SAnimator2& other);
    void SnapToGrid() override { mPosDirty = true; }

    bool GetPlayerControl() const override { return (mFlags & kPlayerControl) != 0; }
    void SetPlayerControl(bool on);
    void SetBoneIndex(int slot, int node);
    int GetBoneIndex(int slot) const;
    float GetTimeMultiplier() const { return mTimeMultiplier; }
    float GetPauseMultiplier() const { return mPauseMultiplier; }
    void SetLastCostume(int costume) { mLastCostume = costume; }
    int GetLastCostume() const { return mLastCostume; }
    void UpdateAnimationValidity();
    unsigned int GetFlags() const { return mFlags; }
    void SetFlags(unsigned int flags) { mFlags = flags; }
    float GetFacing() const { return mFacing; }

    // Behaviours of later stages: answers as the headless animator gives.
    int TryAnimate(StackElem*, const AnimateNewParam*) override { return 1; }
    int TryIdleAnimate(StackElem*, IdleAnimateParam*) override { return 1; }
    int TryChangeSuit() override { return 1; }
    void Dress(const PropRef*) override {}
    bool PreloadDress(const PropRef*) override { return true; }
    void Undress(const PropRef*) override {}
    void ReconStream(ReconBuffer*, int) override {}
    void EnableSmoothRoute() override {}
    void BeginFollow(float distance) override;
    int FollowOneStep() override { return mWalk.Step(mPerson); }
    bool EndFollow() override;
    bool IsFollowing() const override { return mWalk.following; }
    int GetCurDestNode() const override { return mWalk.curDestNode; }
    int GetFollowMode() const override { return mWalk.followMode; }
    void setFollowMiddle() override { mWalk.followMode = kFollowMiddle; }
    void SetWalkRunStyle(int style) override { mWalkRunStyle = style; }
    bool UpdatePos() override { return true; }
    bool IsSimulatorControlled() const override { return !GetPlayerControl(); }
    bool IsRouting() const override { return false; }
    int GetPortalMode() const override { return mPortalState; }
    void SetPortalMode(int mode) override { mPortalState = static_cast<signed char>(mode); }
    bool IsKiteSurfing() const override { return mLocomotionState == 2; }
    bool IsInVehicle() const override { return HeadlessWalk::InVehicle(mPerson); }
    void SetIdleInitialized(bool on) override;
    void Teleport(const EVec3& position) override;
    void ClearPreloadedAnims() override;
    void StopAllTracks() override;
    void setAnimationDirectionToPersonDirection() override;
    void DetachMonitoredTrack() override { mMonitoredTrack = nullptr; }
    TownTavDescription* GetNonCostumedTavDescription() const override { return mNonCostumedDescription; }
    float GetZRotation() const override;
    void BlendPositionChange(float, float, float) override {}
    bool IsAwareOf(const cXObject* object) const override { return object && object == mAwareOf; }
    void SetAwareOfObject(const cXObject* object) { mAwareOf = object; }
    const cXObject* GetAwareOfObject() const { return mAwareOf; }
    void ClearAwareOfObject(const cXObject* object) override;
    void SetAwareOfObjectKilled(cXObject* object) override { ClearAwareOfObject(object); }
    void ResetAwarenessManager() override { mAwareOf = nullptr; }
    bool DequeueAnimEvent(int* event) override;
    void QueueAnimEvent(int event) { mAnimEventQueue.push_back(event); }

    // The person's stored facing as radians.
    float getPersonDirection() const { return HeadlessWalk::PersonDirection(mPerson); }

    // Animations held loaded; a frame whose preloads are still loading
    // freezes the person unless it routes.
    void AddPreloadedAnim(AnimRefId id);
    bool AnyPreloadStillLoading() const;

    // Notes.
    void processEvents(AnimRefId anim, int start, int range, bool backwards, bool fxNotes);
    virtual void eventHandler(const EAnimNote& note, int index, int lateness);
    void UpdateProcessSkillEvents();
    void UpdateProcessOverlayEvents();
    // Fires the notes of the animation from the cursor to its end.
    void MakeSureAllAnimEventsAreDone(AnimRefId anim, int& cursor, bool backwards, bool fxNotes);
    void PreloadEvents(AnimRefId anim);
    virtual void PlayBySource(const char* name, short source, int lateness);
    void footstepEvent(const char* name) { playFootprint(name); }
    void playFootprint(const char* name);
    int GetSurfaceType() const;
    void playRumble(const RumbleDataElement* entry);
    static void ResetRumbleWindow();
    virtual void AttachParticleEffect(unsigned int bone, unsigned int effect, int flags);
    virtual void DetachParticleEffect(unsigned int bone, unsigned int effect, int flags);
    void SpawnParticleEffect(const char* name) override;
    void EndParticleEffect(const char* name) override;
    void updateParticles();
    void checkParticleCleanup();
    using BoneParticleMap = std::map<int, std::map<unsigned int, std::unique_ptr<EBoneParticle>>>;
    static void cleanupParticles(BoneParticleMap& particles);
    static void cleanupParticlesDelayed(BoneParticleMap& particles);
    static void cleanupParticlesImmediate(BoneParticleMap& particles);
    const BoneParticleMap& GetBoneParticles() const { return mBoneParticles; }
    const BoneParticleMap& GetSkillBoneParticles() const { return mSkillBoneParticles; }
    int GetEventsHandled() const { return mEventsHandled; }

    // The skill animation as the animate primitive sets it (tests and the
    // primitives' own issue).
    void SetSkill(AnimRefId anim, bool onInstance);
    void SetFXAnim(AnimRefId anim) { mFXAnim = anim; }
    int GetEventCursor() const { return mEventCursor; }
    float GetEventFraction() const { return mEventFraction; }
    void SetOverlayTrack(AnimRefId anim, bool mirrored, int index);

    static const char* const m_surfaceTypeTable[10];
    static const char* const m_shoeTypeTable[6];

protected:
    virtual float GetMovementVelocityFromStyle(int style) const = 0;
    virtual void DrawCensor() = 0;
    // Frame-update steps.
    void procBoneParticleEvt(const AnimParticleData& data, int kind);
    void _handleParticleEvent(const std::vector<PersonAttachmentNode>& nodes, int kind);
    void handleParticleNote(const char* name, int kind);
    bool IsSelectedPerson() const;
    ETav* GetDisplayTav() const;
    void SetRootBones(int translation, int rotation);

    // Owner and controller.
    std::unique_ptr<EAnimController> mController;
    cXPerson* mPerson = nullptr;
    std::vector<FTilePt>* mDestList = nullptr;
    HeadlessWalk mWalk;
    const cXObject* mAwareOf = nullptr;

    EMat4 mDisplayMatrix;
    EMat4 mWorldMatrix;
    int mFollowStatus = 0;
    int mRouteNodeIndex = 0;
    int mFollowMode = 0;
    EVec3 mPos;
    bool mPosDirty = false;
    std::map<AnimRefId, TRPtr<ERAnim>> mPreloadedAnims;
    unsigned int mPendingOptionalAnim = 0;
    int mAnimState = 0;
    float mFacing = 0.0f;
    float mTurnStartFacing = 0.0f;
    float mShuffleCorrectionRate = 0.0f;
    float mElevation = kUnknownHeight;
    int mTurnDurationKnown = 0;
    float mTurnDurations[2][11];
    float mRotationRate = 6.2831855f;
    EVec3 mVelocity;
    float mMovementVelocities[7] = {22.88f, 74.88f, 19.84f, 32.0f, 24.0f, 9.92f, 9.92f};
    int mDesiredAnimState = 9;
    float mDesiredFacing = kNoFacing;
    float mCameraZoomRatio = 0.0f;
    int mEventCursor = 0;
    int mFXEventCursor = 0;
    float mEventFraction = 0.0f;
    AnimRefId mSkillAnim = 0;
    AnimRefId mFXAnim = 0;
    std::vector<int> mAnimEventQueue;
    bool mSkillPlaying = false;
    int mSkillEventCount = 0;
    int mEventsHandled = 0;
    float mTimeMultiplier = 0.0f;
    float mAppliedTimeMultiplier = -1.0f;
    float mPauseMultiplier = 0.0f;
    int mWalkRunStyle = 0;
    int mPrevWalkRunStyle = 0;
    float mWalkRunIntensity = 0.0f;
    float mUseSpeed = -1.0f;
    int mShuffleDir = 0;
    int mIdleCount = 0;
    bool mIdleInitialized = false;
    int mIdleState = 0;
    float mIdleTimer = 0.0f;
    float mOptionalIdleTimer = 0.0f;
    int mLastCostume = 0;
    bool mForcedSwimData = false;
    EVec3 mRootOffset;
    EVec3 mAnimSphereCenter;
    short mCarriedObjectId = 0;
    std::vector<EPropItem*> mProps;
    bool mCensor = false;
    bool mWalkRunStarted = false;
    int mShortRoute = 0;
    int mFollowEndRequest = 0;
    BoneParticleMap mBoneParticles;
    BoneParticleMap mSkillBoneParticles;
    unsigned int mCurSkillAnimId;
    unsigned int mRestoreSkillAnimId = 0;
    float mSkillEndTime = 0.0f;
    float mSkillElapsed = 0.0f;
    bool mRestoreSkill = false;
    bool mCheckDrawCurtain = false;
    signed char mPortalState = 0;
    int mOptionalMotionAnimsLoaded = 0;
    unsigned char mOptionalIdleLoaded = 0;
    unsigned char mLongIdlePending = 0;
    bool mPortalChecked = false;
    signed char mAutoRun = 0;
    int mKiteSurfState = 0;
    TownTavDescription* mNonCostumedDescription = nullptr;
    float mRequestedFacing = kNoFacing;
    int mBoneIndex[kBoneSlots];
    unsigned int mFlags = 0;
    unsigned int mCarryAnimState = 0;
    EACTrack* mMonitoredTrack = nullptr;
    float mMovingTurnRate = 6.2831855f;
    bool mRotationDone = true;
    bool mSkillOnInstance = false;
    float mRaycastElevations[4] = {kUnknownHeight, kUnknownHeight, kUnknownHeight, kUnknownHeight};
    float mLastElevation = kUnknownHeight;
    EVec2 mLastRaycastPos;
    float mLastRaycastFacing = 0.0f;
    std::map<std::pair<AnimRefId, bool>, int> mOverlayTracks;
    int mOverlayEventCursors[kOverlayTracks] = {};
    float mOverlayEventFractions[kOverlayTracks] = {};
    int mLocomotionState = 0;
    bool mTraitIdlePending = false;
    bool mTraitIdleLoading = false;
    unsigned int mTraitIdleAnimId = 0;
    bool mDrawPosition = true;
};
