// The person animator: every simulated person owns one, of the class of its
// age and gender. It turns what the person's trees ask for into tracks on
// the person's animation controller and keeps, from frame to frame, what
// the person's animation needs: the skill and its note cursor, idle
// timers, props, bone effects, overlays and the outfit last applied.
// Behaviours whose turn has not come answer as the headless animator does.
#pragma once

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "anim/data/TRPtr.h"
#include "anim/person/core/PersonAnimServices.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/person/presentation/HeadlessAnimator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class EAnimNote;
class E3DWindow;
class SmoothRouteInterpolator;
class AwarenessManager;
class ERC;
class ERModel;
class EShader;
struct FTilePt;

// A prop the person wears: a model attached to the skeleton, drawn with the
// person. The model stays null until it has loaded.
struct EPropItem
{
    unsigned int modelId = 0;
    unsigned char drawFlag = 0;
    ERModel* model = nullptr;
};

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
        kLocomotionFresh = 0x2,
        kWalkTurn = 0x4,
        kTurnStarted = 0x10,
        kShuffleInit = 0x40,
        kFxNotes = 0x80,
        kSkillBackwards = 0x100,
        kFxBackwards = 0x200,
        kCarrySuspended = 0x400,
        kCarryPlaying = 0x800,
        kCarryBehaviourOn = 0x4000,
        kCarryBehaviourEnded = 0x8000,
        kNoIdleOverlays = 0x2000,
        kCleanBoneParticles = 0x10000,
        kCleanSkillBoneParticles = 0x20000,
        kImpatientPreload = 0x40000,
        kLongIdlePreload = 0x80000,
        kPendingOptionalValid = 0x100000,
        kNoNewIdleAnim = 0x200000,
        kDCOptionalMotion = 0x400000,
        kRunStopChosen = 0x800000,
        kImpatientPlaying = 0x1000000,
        kSMOptionalMotion = 0x2000000,
        kLongIdlePlaying = 0x4000000,
        kOptionalIdlePlaying = 0x8000000,
        kEndTurnTrack = 0x10000000,
    };
    // The animation states; the handler of each is in the state machine.
    enum eAnimState : int
    {
        kAnimStateTreeIdle = 0,
        kAnimStateWalkRun = 1,
        kAnimStateStartTurn = 2,
        kAnimStateEndTurn = 3,
        kAnimStateTreeSkill = 5,
        kAnimStateTreeSkillIdle = 7,
        kAnimStatePlayerBusyIdle = 8,
        kAnimStatePlayerIdle = 9,
        kAnimStateImpatientIdle = 10,
        kAnimStateRunStop = 11,
        kAnimStateShuffleTurn = 12,
        kAnimStateFreeWalk = 13,
        kAnimStateFreeRun = 14,
        kAnimStateKiteCarveCcwStart = 15,
        kAnimStateKiteCarveCwEnd = 20,
        kAnimStateNoHandler = 24,
        kAnimStateSwirlStart = 25,
        kAnimStateSwirlLoop = 26,
        kAnimStateSwirlEnd = 27,
    };
    enum eLocomotionState : int
    {
        kLocomotionLand = 0,
        kLocomotionSwim = 1,
        kLocomotionKiteSurf = 2,
        kLocomotionVehicle = 3,
    };
    // The follow modes the state machine reads (the route's own come with
    // route following).
    enum eFollowMode : int
    {
        kFollowNone = 0,
        kFollowStandToTurn = 1,
        kFollowMiddle = 3,
        kFollowMoveToTurn = 4,
        kFollowDone = 5,
        // The names the state machine and turning read them by.
        kFollowStartTurn = kFollowStandToTurn,
        kFollowWalk = kFollowMiddle,
        kFollowEndTurn = kFollowMoveToTurn,
        kFollowFaceAtEnd = kFollowDone,
    };
    enum eWalkRunStyle : int
    {
        kStyleWalk = 0,
        kStyleRun = 1,
        kStyleRun2 = 2,
        kStyleMotiveWalkA = 3,
        kStyleMotiveWalkB = 4,
        kStyleFreeWalk = 8,
        kStyleFreeRun = 9,
        kStyleCustomWalk = 10,
    };
    // Walking flags (in the animator flags).
    static constexpr unsigned int kWalkRunAnimStarted = 0x2;
    static constexpr unsigned int kWalkCrossFade = 0x4;
    static constexpr unsigned int kWalkFadeOut = 0x8;
    static constexpr unsigned int kFollowDoneMark = 0x20;
    static constexpr unsigned int kHeadingAlongSegment = 0x20000000;
    static constexpr unsigned int kWalkRunRestart = 0x40000000;
    static constexpr unsigned int kSmoothRouteDisabled = 0x80000000;
    // The walk's own tracks.
    static constexpr eTrackFlags kWalkRunTrack = 0x2;
    static constexpr eTrackFlags kCurveTrack = 0x4000;
    // mCarryAnimState: a carry animation load is pending.
    static constexpr unsigned int kCarryLoadPending = 0x2;
    static constexpr int kOverlayTracks = 9;
    // The carry masks: a blend factor per skeleton node.
    static constexpr int kCarryMaskNodes = 65;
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
        kNoteBloom = 13,
        kNoteMotionBlur = 14,
        kNoteDepthOfField = 15,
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

    // The tracks the animator plays on.
    static constexpr eTrackFlags kIdleTrack = 0x1;
    static constexpr eTrackFlags kTurnTracks = 0x4 | 0x8;
    static constexpr eTrackFlags kSkillTrack = 0x10;
    static constexpr eTrackFlags kIdleSkillTrack = 0x20;
    static constexpr eTrackFlags kCarryTrack = 0x800;
    static constexpr eTrackFlags kFXTrack = 0x8000;

    // The animate and idle-animate primitives, one tick each: 1 true, 0 an
    // event for the tree, 2 run again next tick, -1 a tree error.
    int TryAnimate(StackElem* frame, const AnimateNewParam* param) override;
    int TryIdleAnimate(StackElem* frame, IdleAnimateParam* param) override;
    virtual int TryAnimateOverlay(StackElem* frame, const AnimateNewParam* param);
    // 1 found, 0 no social animation, -1 a tree error.
    int resolveSkillForPrimitive(StackElem* frame, const AnimateNewParam* param, AnimRef& anim);
    int resolveSkillForPrimitive(StackElem* frame, const IdleAnimateParam* param, AnimRef& anim);
    // 1 loaded, 2 still loading, -1 an animation nobody can load.
    int loadSkillAnim(AnimRef anim);
    // The preload-only tick: `handled` says whether the record asked for it.
    int PreloadOnly(bool& handled, const AnimateNewParam* param, AnimRef& anim, StackElem* frame);
    bool startSkill(AnimRef anim, bool backwards, eTrackFlags trackFlags, float startTime, bool mirrored);
    void stopCurAnim(bool resetCursor);
    bool isAnimationDone();
    bool ShouldEndSkillTrack();
    void CheckForInstanceLoss(bool backwards);
    int TurnOffAnim();
    void SetSkillName(AnimRef anim);
    int ProcessDequeueEvent(const AnimateNewParam* param, int value, StackElem* frame);
    int ProcessNoDequeueEvent(const AnimateNewParam* param, StackElem* frame);
    int BackgroundBehavior(const AnimateNewParam* param, short value, AnimRef& anim);
    int FXAnimationBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame);
    // Called while the person idles and asks for idle overlays; no overlay
    // is played over idles.
    virtual void IdleOverlayHook() {}

    // Preloads: an id maps to its animation once it has arrived.
    bool PreloadAnim(unsigned int id);
    void CheckAnimPreload();
    bool IsAnyAnimPreloading() const;
    void PreloadAnimations();
    bool IsPreloaded(unsigned int id) const;

    // Overlays, by (animation, mirrored).
    bool StartOverlay(unsigned int id, const AnimateNewParam* param);
    bool StopOverlay(unsigned int id, bool mirrored);
    bool OverlayAnimPlaying(unsigned int id, bool mirrored) const;
    int GetOverlayTrackindex(unsigned int id, bool mirrored) const;
    void AddOverlayAnim(unsigned int id, bool mirrored, int index);
    void RemoveOveralyAnim(unsigned int id, bool mirrored);

    // Idles.
    virtual void StartDefaultIdle();
    virtual int selectRandomIdle();
    bool SelectOptionalIdle(int& index);
    int SelectAlgorithmicIdle(AnimRef& anim);
    void handleIdleAnimation();
    void handleSkillIdleAnimation();
    void handleImpatientIdleAnimation();
    void clearImpatientIdleAnimation();
    void SetIdleAnimPlaybackParameters(EACTrack* track);
    void SetPendingOptionalAnim(AnimRef& anim);
    void ClearOptionalPendingAnim();
    AnimRef LoadOptionalIdleAnim();
    void UnloadOptionalIdleAnim();
    void UnloadPendingLongIdleAnim();
    void LoadSMOptionalMotionAnims();
    void LoadDCOptionalMotionAnims();
    void UnloadSMOptionalMotionAnims();
    void UnloadDCOptionalMotionAnims();
    void CheckOptionalMotionAnimStatusOnStateChange(int newState);
    // The standard animation index a walk, run, turn or stop plays in the
    // locomotion state; the female adult's pregnant walk maps its own.
    virtual int GetLocomotionAnimIndex(int index) const;
    int GetIdleCount() const { return mIdleCount; }
    int GetLongIdlePending() const { return mLongIdlePending; }
    int GetIdleState() const { return mIdleState; }
    bool GetIdleInitialized() const { return mIdleInitialized; }
    float GetIdleTimer() const { return mIdleTimer; }
    float GetOptionalIdleTimer() const { return mOptionalIdleTimer; }
    void SetOptionalIdleTimer(float seconds) { mOptionalIdleTimer = seconds; }
    bool GetTraitIdlePending() const { return mTraitIdlePending; }
    void SetLocomotionState(int state) { mLocomotionState = state; }
    int GetOptionalIdleLoaded() const { return mOptionalIdleLoaded; }

    // Props.
    void AddProp(unsigned int modelId, bool drawFlag);
    void RemoveProp(unsigned int index);
    int getIndexOfPropID(unsigned int modelId) const;
    void removeAllProps();
    bool Dress(const PropRef* prop) override;
    bool PreloadDress(const PropRef* prop) override;
    void Undress(const PropRef* prop) override;
    void DrawProps(ERC* rc, bool onlyFlagged, EShader* shader);
    void DrawPropsShadow(ERC* rc);
    bool PropsHaveAlpha() const;
    const std::vector<EPropItem*>& GetProps() const { return mProps; }
    bool GetSlotOrient(EMat4& orient, unsigned int slot) const;
    bool GetBonePos(int bone, EVec3& position) const;
    // A bone's current world matrix for the effects riding on it; the
    // identity for a bone beyond the skeleton or before any pose.
    void GetBonePosAndDirForParticle(unsigned int bone, EMat4& out) const;

    // Carrying.
    virtual void startCarry() {}
    void stopCarry();
    void clearSuspendedCarry();
    void updateCarryAnimation();
    void ProcessOverrideCarry(bool override);
    void LoadCarryAsync();
    bool CheckPendingCarryAnimation(AnimRef& anim);
    // Gives back the reference a carry load still waiting holds.
    void ReleasePendingCarry();
    virtual int CarryBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame);
    virtual void lockHandsUpCarryNodes() {}
    virtual void lockCarryArmNodes(const float* mask, EACTrack* track);
    virtual void lockCarryArmNodes(const float* mask, int trackFlags);
    virtual void SetFXNodeArrayBlendFactor(EACTrack*) {}
    unsigned int GetCarryAnimState() const { return mCarryAnimState; }
    short GetCarriedObjectId() const { return mCarriedObjectId; }

    // The skill's state, as the primitives leave it.
    bool GetSkillPlaying() const { return mSkillPlaying; }
    bool GetSkillOnInstance() const { return mSkillOnInstance; }
    AnimRefId GetSkillAnim() const { return mSkillAnim; }
    AnimRefId GetFXAnim() const { return mFXAnim; }
    unsigned int GetCurSkillAnimId() const { return mCurSkillAnimId; }
    float GetSkillElapsed() const { return mSkillElapsed; }
    float GetSkillEndTime() const { return mSkillEndTime; }
    // A load asks the primitive to resume this animation from the cursor.
    void SetRestoreSkill(AnimRefId anim, int cursor);
    // Every animation event the trees received, in order (the report's).
    const std::vector<int>& GetDeliveredEvents() const { return mDeliveredEvents; }
    // What this animator played since it was made, as the delivered events
    // count from then (the report's): skills begun and ended, the notes the
    // ended ones held and those handled on their way, each kind of note
    // fired, and the footprints heard.
    struct PlayCounts
    {
        int skillsStarted = 0;
        int skillsEnded = 0;
        int notesHeld = 0;
        int notesHandled = 0;
        int events = 0;
        int sounds = 0;
        int footsteps = 0;
        int footprints = 0;
        std::set<AnimRefId> skills;
    };
    const PlayCounts& GetPlayCounts() const { return mPlayCounts; }
    void ClearDeliveredEvents() { mDeliveredEvents.clear(); }

    int TryChangeSuit() override;
    void ReconStream(ReconBuffer* buffer, int version) override;

    // ---- Outfits: the values of person data 2.
    enum Outfit
    {
        kOutfitNormal = 0,
        kOutfitNaked = 1,
        kOutfitSwim = 2,
        kOutfitJob = 3,
        kOutfitFormal = 4,
        kOutfitSleep = 5,
        kOutfitAthletic = 6,
        kOutfitSciFi = 7,
        kOutfitYeti = 8,
        kOutfitPanda = 9,
        kOutfitRobot = 10,
        kOutfitOtherJob = 11,
    };
    // The costume an outfit names, or null (a swimsuit is drawn at random).
    static const char* GetCostumeName(int outfit);
    void updateRenderModels();
    bool wearNormal(int outfit);
    bool setNewModel(const char* costume, bool, bool);
    bool setJobModel(bool other);
    void updateCensor();
    bool GetCensor() const { return mCensor; }
    virtual void DrawCensor(ERC* rc) = 0;
    // Whether a prop read from a save is kept: its model must be known.
    virtual bool AcceptLoadedProp(unsigned int model, bool draw);
    static constexpr float s_censor_rect_Z_offset = -0.5f;
    void EnableSmoothRoute() override { mFlags &= ~kSmoothRouteDisabled; }
    void DisableSmoothRoute();
    SmoothRouteInterpolator* GetSmoothRouteInterpolator() const { return mSmoothRoute.get(); }
    bool GetRouteSmoothed() const { return mRouteSmoothed; }
    // Routes begun and those of them smoothed (the report's).
    int GetRoutesBegun() const { return mRoutesBegun; }
    int GetRoutesSmoothed() const { return mRoutesSmoothed; }
    void BeginFollow(float distance) override;
    int FollowOneStep() override;
    bool EndFollow() override;
    bool IsFollowing() const override { return mFollowStatus != 0; }
    int GetCurDestNode() const override { return mRouteNodeIndex; }
    int GetFollowMode() const override { return mFollowMode; }
    void setFollowMiddle() override;
    void SetWalkRunStyle(int style) override { mWalkRunStyle = style; }
    int GetWalkRunStyle() const { return mWalkRunStyle; }
    // The speed of a walk-run style, for those outside the animator.
    float MovementVelocityOfStyle(int style) const { return GetMovementVelocityFromStyle(style); }
    bool UpdatePos(const EVec2& position) override;
    bool IsSimulatorControlled() const override;
    bool IsRouting() const override { return mFollowStatus == 1; }
    int GetPortalMode() const override { return mPortalState; }
    void SetPortalMode(int mode) override { mPortalState = static_cast<signed char>(mode); }
    bool IsKiteSurfing() const override { return mLocomotionState == 2; }
    bool IsInVehicle() const override { return HeadlessWalk::InVehicle(mPerson); }
    void SetIdleInitialized(bool on) override;
    void Teleport(const EVec3& position) override;
    void Teleport(float x, float y, bool unknownHeight);
    void ClearPreloadedAnims() override;
    void StopAllTracks() override;
    void setAnimationDirectionToPersonDirection() override;
    void DetachMonitoredTrack() override { mMonitoredTrack = nullptr; }
    ITavDescription* GetNonCostumedTavDescription() const override { return mNonCostumedDescription; }
    float GetZRotation() const override;
    void BlendPositionChange(float, float, float) override {}
    // What the person looks at, through its awareness manager.
    bool IsAwareOf(const cXObject* object) const override { return object && object == GetAwareOfObject(); }
    bool SetAwareOfObject(cXObject* object);
    cXObject* GetAwareOfObject() const;
    void ClearAwareOfObject(const cXObject* object) override;
    void SetAwareOfObjectKilled(cXObject* object) override;
    void ResetAwarenessManager() override;
    AwarenessManager* GetAwarenessManager() const { return mAwareness.get(); }
    static void SetIsRaining(bool raining);
    bool DequeueAnimEvent(int* event) override;
    void QueueAnimEvent(int event) { mAnimEventQueue.push_back(event); }

    // ---- The state machine, once a frame.
    void updateMovementState();
    int GetCurrentLocomotionState();
    virtual void UpdateLocomotionState(int state);
    int GetLocomotionState() const { return mLocomotionState; }
    void setAnimationState();
    void updateRenderAnimation();
    virtual void handleAnimState();
    virtual void updateFreeMoveState();
    void SetNextStateFromCompletedTurn();
    bool IsChangingClothes() const;
    virtual bool UseSwirlingStates() const;
    virtual void updateSwirlState();
    void handleSwirlAnimation();
    bool IsDirectControlEnabled() const { return mAnimState >= 9 && mAnimState <= 20; }
    // The direct-control interactor's wishes, every frame.
    void SetDesiredAnimState(int state) { mDesiredAnimState = state; }
    void SetDesiredFacing(float facing) { mDesiredFacing = facing; }
    int GetAnimState() const { return mAnimState; }
    void SetAnimState(int state) { mAnimState = state; }
    int GetDesiredAnimState() const { return mDesiredAnimState; }
    float GetDesiredFacing() const { return mDesiredFacing; }
    // How far the steering camera is zoomed out (0 nearest, 1 farthest),
    // which may scale the free-move speeds.
    void SetCameraZoomRatio(float ratio) { mCameraZoomRatio = ratio; }
    float GetCameraZoomRatio() const { return mCameraZoomRatio; }
    int GetFollowStatus() const { return mFollowStatus; }
    // ---- Following a route.
    int determineFirstFollowMode(const std::vector<FTilePt>* list);
    void setFirstFollowMode(int mode);
    void setFollowEnd();
    void setFollowDone();
    int endFollowDone();
    void moveAnimation();
    bool followStandToTurnUpdate(float& desired, float& delta, float step);
    bool followMiddleUpdate(float& desired, float& delta, float step);
    bool followMoveToTurnUpdate(float& desired, float& delta, float step);
    bool followDoneUpdate(float& desired, float& delta, float step);
    void updateDesiredAndDeltaDir(float& desired, float& delta);
    float getDesiredDir();
    void endMoveAnimation();
    void UpdatePortalMode();
    int getPersonX() const;
    int getPersonY() const;
    // Adults on land smooth their routes unless smoothing was disabled for
    // this route, they follow in the second run style or they swim.
    virtual bool IsSmoothRouteEnabled() const;
    int GetRouteNodeIndex() const { return mRouteNodeIndex; }
    void SetRouteNodeIndex(int index) { mRouteNodeIndex = index; }
    int GetShortRoute() const { return mShortRoute; }
    bool GetPortalChecked() const { return mPortalChecked; }
    float GetUseSpeed() const { return mUseSpeed; }
    void SetUseSpeed(float speed) { mUseSpeed = speed; }
    float GetWalkRunIntensity() const { return mWalkRunIntensity; }
    int GetAutoRun() const { return mAutoRun; }
    float GetMovementVelocity(int entry) const { return entry >= 0 && entry < 7 ? mMovementVelocities[entry] : 0.0f; }
    void SetMovementVelocity(int entry, float speed)
    {
        if (entry >= 0 && entry < 7)
            mMovementVelocities[entry] = speed;
    }
    EACTrack* GetMonitoredTrack() const { return mMonitoredTrack; }

    // ---- Walking and running.
    int determineWalkRunStyle(float distance);
    bool StartAutoRun(float distance);
    bool EndAutoRun();
    bool UpdateNPCAutoRunState();
    void UpdateNPCAutoRun();
    void UpdateWalkRunAnimation();
    void UpdateWalkRunStyleForMovingTurns();
    void UpdateWalkRunMonitoredTrack(float weight);
    float GetWalkRunIntensityRatio() const;
    void getWalkRunSkillID(AnimRef& out);
    void getMotionCurveSkillID(AnimRef& out);
    void initWalkRun();
    void initWalkRunFadeOut();
    void handleWalkRunAnimation();
    void SetupWalkRunCurveBlendTrack(EACTrack* track);
    virtual void setMovementVelocityFromAnimation();
    static float getAnimDuration(const ERAnim* anim);
    bool advanceAlongNode(float& remaining);
    bool moveTowardsDestination(float& remaining, const EVec2& target);
    float getUseSpeed(float speed, float accelTime, float distance, float remaining) const;
    void EnableWalkFade(unsigned int& flags, float distance, float speed, float fadeTime) const;
    void handleFreeMoveWalkRunAnimation();
    void handleRunStopAnimation();
    bool getIsLeftFootUp() const;
    virtual float GetWalkToRunDistance() const { return 16.0f; }
    virtual float GetRunToWalkDistance() const { return 32.0f; }
    // The measured-speed entry of a style in the present locomotion state,
    // and its bit among the known measurements.
    int MovementVelocityEntry(int style) const;
    static unsigned int MovementVelocityBit(int entry);
    // ---- Kite surfing.
    virtual void updateKiteSurfFreeMoveState();
    virtual void EnterKiteSurfingMode();
    virtual void LeaveKiteSurfingMode();
    virtual void updateKiteSurfOrientation();
    virtual void updateKiteSurfPosition();
    virtual void handleKiteSurfAnimation();
    virtual void UpdateKiteSurfingLoop();
    // What the direct-control interactor asks for while the person kite
    // surfs: the stick's camera-relative angle (kNoFacing at rest), how far
    // it is deflected (0 to 1) and whether a wall is near.
    int GetKiteSurfDesiredState(float stickAngle, float deflection, bool nearWall) const;
    // The kite the person holds in object slot 2, looked up afresh.
    cXObject* GetKiteObject() const;
    // Queues the kite's interaction of a tree-table entry when its check
    // tree lets it.
    void QueueKiteInteraction(int entry, short firstStackVar);
    int GetKiteSurfState() const { return mKiteSurfState; }
    const EVec3& GetVelocity() const { return mVelocity; }
    void SetVelocity(const EVec3& velocity) { mVelocity = velocity; }

    // ---- Turning.
    float getDeltaDirFromDesiredDir(float desired) const;
    static int getShuffleDirFromDeltaDir(float delta);
    static float GetAnimationTurnAngle(int direction);
    void initShuffleRotation(float delta);
    float setRotationRateFromShuffleDir(int direction, float delta);
    void getTurnSkillID(AnimRef& out, int direction, bool& mirrored);
    void handleTurnAnimation();
    float GetTurnRate() const;
    virtual bool rotateAnimation(float step, float desired, float delta);
    // A start or end turn whose turn animation plays follows it: the facing
    // reaches the wanted one when the animation completes. False when no
    // such animation plays, and the turn goes by rate.
    bool followTurnAnimation(float desired, bool& done);
    void SetMovingTurnRate(int count, float delta);
    virtual float GetMinWalkTurnRadius() const { return 0.001f; }
    virtual float GetTrackScaleVelocityFactor() const { return 1.0f; }
    static void TrackCleanup(std::uintptr_t animator, unsigned int reason);
    void WalkToTurnTrackEnd() { mFlags &= ~static_cast<unsigned int>(kEndTurnTrack); }
    // The frame's time step: the engine's frame time at the animator's speed.
    float FrameStep() const;
    int GetShuffleDir() const { return mShuffleDir; }
    float GetShuffleCorrectionRate() const { return mShuffleCorrectionRate; }
    float GetRotationRate() const { return mRotationRate; }
    float GetMovingTurnRate() const { return mMovingTurnRate; }
    float GetTurnDuration(int row, int direction) const { return mTurnDurations[row][direction + 5]; }
    int GetTurnDurationKnown() const { return mTurnDurationKnown; }
    float GetTurnStartFacing() const { return mTurnStartFacing; }

    // ---- Placing the person.
    void SetPos(const EVec3& position) { mPos = position; }
    void SetPos(float x, float y)
    {
        mPos.x = x;
        mPos.y = y;
    }
    const EVec3& GetPos() const { return mPos; }
    EVec3 GetEngineFormatPos() const;
    static void convertAnimationFormatToEngineFormat(const EVec3& in, EVec3& out);
    void UpdateRaycastElevations(const EVec2& position);
    // The person's stored facing as radians.
    float getPersonDirection() const;
    void setPersonDirection(float angle);
    virtual void UpdateTavDirection(float angle);
    void positionCharacter();
    void GetCurrentTavSphere(EBoundSphere& sphere) const;
    void GetAnimTavSphere(EBoundSphere& sphere) const;
    bool IsTavOccluded(E3DWindow* window, EVec3& centre) const;
    AnimVisInstance* FindClosestWall(const EVec3& dir, float& t, E3DWindow* window, float maxDistSq) const;
    bool CheckCollision(EVec3& start, EVec3& end);
    static void InitStaticAnimationElements();
    static void DeallocateStaticAnimationElements();
    static void SetWallArrayDirty() { s_bwallArrayDirty = true; }
    static bool ShouldUpdateWallArray() { return s_bwallArrayDirty; }
    virtual float GetFrontBackMulFactorForRaycast() const { return 10.0f; }
    float ComputeOffset() const { return std::min(mRaycastElevations[1], mRaycastElevations[3]); }
    float GetElevation() const { return mElevation; }
    float GetLastElevation() const { return mLastElevation; }
    const EVec2& GetLastRaycastPos() const { return mLastRaycastPos; }
    float GetRaycastElevation() const { return mRaycastElevations[0]; }
    const EMat4& GetWorldMatrix() const { return mWorldMatrix; }
    void SetRotationDone(bool on) { mRotationDone = on; }
    void SetFacing(float facing) { mFacing = facing; }
    void SetFollow(int status, int mode)
    {
        mFollowStatus = status;
        mFollowMode = mode;
    }
    void SetTimeMultiplier(float multiplier) { mTimeMultiplier = multiplier; }
    const PersonGroundHit& GetGroundHit() const { return mGroundHit; }

    static std::vector<AnimVisInstance*> s_wallPartArray;
    static bool s_bwallArrayDirty;

    // Animations held loaded; a frame whose preloads are still loading
    // freezes the person unless it routes.
    void AddPreloadedAnim(AnimRefId id);
    bool AnyPreloadStillLoading() const;

    // The animation when it is loaded, and its notes when it has any.
    static const ERAnim* LoadedAnim(AnimRefId id);
    static const EAnimNoteList* NotesOfAnim(AnimRefId id);
    // Whether the animation manager lists the id at all.
    static bool IsKnownAnim(AnimRefId id);
    // A track played backwards keeps its direction itself: started while the
    // animator's time stands still (the tick its animation arrived), its
    // speed is 0, and the next change of speed would turn it forwards.
    static void MarkBackwards(EACTrack* track)
    {
        if (track)
            track->m_flags |= kTrackNegativeSpeed;
    }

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
    using BoneParticleMap = std::map<int, std::map<unsigned int, std::unique_ptr<PersonBoneParticle>>>;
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
    // The carry behaviour of the classes that carry, with their arm mask.
    int PlayCarryBehaviour(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame,
                           const float* mask, bool handsUpMask);
    // What one frame's censor rectangles are placed by.
    struct CensorFrame
    {
        EVec3 eye;
        EVec3 chest;
        EVec3 pelvis;
        float scale = 0.0f;
        int bits = 0;
        bool night = false;
    };
    bool BeginCensor(CensorFrame& frame) const;
    void CensorRect(const CensorFrame& frame, const EVec3& point, float halfWidth, float halfHeight) const;
    void CensorNodes(const CensorFrame& frame) const;
    void EndCensor(ERC* rc) const;
    // Pregnancy clothes, or the display rebuilds the model.
    void FollowOwnLook();
    // Frame-update steps.
    void procBoneParticleEvt(const AnimParticleData& data, int kind);
    void _handleParticleEvent(const std::vector<PersonAttachmentNode>& nodes, int kind);
    void handleParticleNote(const char* name, int kind);
    bool IsSelectedPerson() const;
    // The row of a direction's measured turn duration in the known bits.
    static unsigned int TurnKnownBit(int row, int direction) { return 1u << (8 + direction + 11 * row); }
    PersonDisplay* GetDisplayTav() const;
    void SetRootBones(int translation, int rotation);

    // Owner and controller.
    std::unique_ptr<EAnimController> mController;
    cXPerson* mPerson = nullptr;
    std::vector<FTilePt>* mDestList = nullptr;
    std::unique_ptr<AwarenessManager> mAwareness;

    EMat4 mDisplayMatrix;
    EMat4 mWorldMatrix;
    int mFollowStatus = 0;
    int mRouteNodeIndex = 0;
    int mFollowMode = 0;
    EVec3 mPos;
    bool mPosDirty = false;
    std::map<AnimRefId, TRPtr<ERAnim>> mPreloadedAnims;
    // The note tracks of preloaded animations, by animation: an animation
    // counts as loaded once its notes have arrived too, so that its events
    // reach the tree. An entry without a pointer is still on its way.
    std::map<AnimRefId, TRPtr<ERNoteTracks>> mPreloadedNotes;
    // Preloads asked for since the last frame update: the loader serves
    // them when the frame drains it, so they are not looked at before, and
    // a fast loader thread changes nothing the simulation sees.
    std::set<AnimRefId> mFreshPreloads;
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
    std::vector<int> mDeliveredEvents;
    bool mSkillPlaying = false;
    int mSkillEventCount = 0;
    int mEventsHandled = 0;
    PlayCounts mPlayCounts;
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
    // The skill's part of the save record as a load read it, held until the
    // next skill starts.
    struct LoadedSkill
    {
        bool held = false;
        bool playing = false;
        unsigned int fractionBits = 0;
        int cursor = 0;
        unsigned int skill = 0;
        int events = 0;
    } mLoadedSkill;
    bool mCheckDrawCurtain = false;
    signed char mPortalState = 0;
    int mOptionalMotionAnimsLoaded = 0;
    unsigned char mOptionalIdleLoaded = 0;
    unsigned char mLongIdlePending = 0;
    bool mPortalChecked = false;
    signed char mAutoRun = 0;
    int mKiteSurfState = 0;
    ITavDescription* mNonCostumedDescription = nullptr;
    float mRequestedFacing = kNoFacing;
    int mBoneIndex[kBoneSlots];
    unsigned int mFlags = 0;
    unsigned int mCarryAnimState = 0;
    // The animation the pending carry load asked for: the person may be
    // gone by the time the request is given back.
    unsigned int mPendingCarryAnimId = 0;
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
    // The route is walked along a smoothed curve (route smoothing sets it).
    bool mRouteSmoothed = false;
    int mRoutesBegun = 0;
    int mRoutesSmoothed = 0;
    std::unique_ptr<SmoothRouteInterpolator> mSmoothRoute;
    // The last ground hit the person accepted.
    PersonGroundHit mGroundHit;
};
