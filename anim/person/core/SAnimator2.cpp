/*
 * Sets up, drives once a frame, resets and copies the animator of one person. Construction only
 * makes the controller and default values; Initialize must follow, because Update returns at once
 * without a person. Each Update settles the time multiplier first, then runs movement, notes,
 * carrying, animation state and outfit, in that order, so the later steps see this frame's speed
 * and follow status. The flag word, the skill's note cursor and the preload map are shared by
 * these steps and by Reset. Display and selected person are asked of the person animation
 * services, which may answer null.
 */
#include "anim/person/core/SAnimator2.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/TownServices.h"

#include "anim/person/look/AwarenessManager.h"
#include "anim/person/route/SmoothRoute.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"

#include <cmath>
#include <cstring>

namespace
{
// A person that is not spawned gets one update when this misc flag asks.
constexpr unsigned int kMiscForceAnimatorUpdate = 0x2000;
} // namespace

// Being noexcept, a null return makes the new expression yield null without running the
// constructor, so whoever creates an animator must check the result.
void* SAnimator2::operator new(std::size_t size) noexcept
{
    void* block = MainHeap()->MallocAligned(static_cast<unsigned long>(size), 16, 0, 0);
    if (!block)
        return nullptr;
    std::memset(block, 0, size);
    return block;
}

void SAnimator2::operator delete(void* pointer)
{
    if (pointer)
        MainHeap()->Free(pointer);
}

// 0.7 seconds stands in for every turn duration in both rows until another value is stored.
SAnimator2::SAnimator2()
    : mController(std::make_unique<EAnimController>()), mCurSkillAnimId(EResourceManager::CalcId("UNDEFINED"))
{
    for (auto& row : mTurnDurations)
        for (float& seconds : row)
            seconds = 0.7f;
    // -1 marks an unset slot and is also what GetBoneIndex answers for a slot out of range, so
    // callers need one test for both.
    for (int& node : mBoneIndex)
        node = -1;
    mLastRaycastPos = EVec2(0.0f, 0.0f);
}

// Everything that may still refer to the controller or the person is let go first, and the
// controller is shut down last. The unique_ptr frees the controller only after this body ends.
SAnimator2::~SAnimator2()
{
    // A model change still queued for the person's display would come back
    // to an animator that is gone.
    if (PersonDisplay* display = GetDisplayTav(); display && display->HasQueuedOperation())
    {
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
    }
    mController->UnsetAllTrackCleanup(1);
    // A carry whose animation is still on its way would keep it loaded for
    // good once nobody holds the request.
    ReleasePendingCarry();
    removeAllProps();
    cleanupParticlesImmediate(mBoneParticles);
    cleanupParticlesImmediate(mSkillBoneParticles);
    mFlags &= ~static_cast<unsigned int>(kImpatientPreload);
    UnloadPendingLongIdleAnim();
    UnloadSMOptionalMotionAnims();
    UnloadDCOptionalMotionAnims();
    mPendingOptionalAnim = 0;
    mFlags &= ~static_cast<unsigned int>(kPendingOptionalValid);
    mSmoothRoute.reset();
    // The look's procedure lives on the controller: it goes first.
    mAwareness.reset();
    // The own look kept aside while a costume is worn.
    delete mNonCostumedDescription;
    mNonCostumedDescription = nullptr;
    ClearPreloadedAnims();
    mController->Shutdown(this);
}

// Initialize hashes this name into the id the controller is set up with. As that happens after
// construction, a derived class's override takes effect.
const char* SAnimator2::GetRigName() const
{
    return "AURIG_CONSOLE";
}

// Can be called again on the same animator: the awareness manager is kept and initialised anew,
// while the smooth route interpolator is replaced.
bool SAnimator2::Initialize(cXPerson* person)
{
    mPerson = person;
    mFlags &= ~static_cast<unsigned int>(kPlayerControl);
    // Comes before the carry state is zeroed, since that word holds the bit saying a load is
    // pending.
    ReleasePendingCarry();
    mCarryAnimState = 0;
    // Points at the person's own list, so clearing it in Reset empties the person's route as well.
    mDestList = person ? &person->GetDestList() : nullptr;
    if (!mAwareness)
        mAwareness = std::make_unique<AwarenessManager>();
    mSmoothRoute = std::make_unique<SmoothRouteInterpolator>(this);
    mRequestedFacing = kNoFacing;
    mFacing = 0.0f;
    mTimeMultiplier = 1.0f;
    mPauseMultiplier = 1.0f;
    mWalkRunIntensity = 0.0f;
    mUseSpeed = 0.0f;
    mShuffleDir = 2;
    mIdleCount = 0;
    // Besides clearing the mark, this sets mFacing from the person's stored direction, replacing
    // the 0 assigned above. It needs mPerson to be set already.
    SetIdleInitialized(false);
    mCarriedObjectId = 0;
    mCurSkillAnimId = 0;
    mRestoreSkillAnimId = 0;
    mRestoreSkill = false;
    mOptionalMotionAnimsLoaded = 0;
    mOptionalIdleLoaded = 0;
    mPosDirty = false;
    ClearPreloadedAnims();
    // The controller is initialised before the awareness manager, which is handed a pointer to it.
    mController->Init(this, EResourceManager::CalcId(GetRigName()), kAnimatedPerson, 0);
    mAwareness->Init(this, mController.get());
    return true;
}

void SAnimator2::SetRootBones(int translation, int rotation)
{
    mController->SetRootTransBone(translation);
    mController->SetRootRotBone(rotation);
}

// Both values of the flag realign the facing with the person, so a call with false is not just a
// reset of the mark.
void SAnimator2::SetIdleInitialized(bool on)
{
    mIdleInitialized = on;
    mFacing = getPersonDirection();
}

// The setting is held in three places, the flag word, the controller and the awareness manager;
// changing the flag alone would leave the other two behind.
void SAnimator2::SetPlayerControl(bool on)
{
    if (on)
        mFlags |= kPlayerControl;
    else
        mFlags &= ~static_cast<unsigned int>(kPlayerControl);
    mController->SetPlayerControl(on);
    if (mAwareness)
        mAwareness->SetPlayerControl(on);
}

void SAnimator2::SetBoneIndex(int slot, int node)
{
    if (slot >= 0 && slot < kBoneSlots)
        mBoneIndex[slot] = node;
}

int SAnimator2::GetBoneIndex(int slot) const
{
    return slot >= 0 && slot < kBoneSlots ? mBoneIndex[slot] : -1;
}

void SAnimator2::StopAllTracks()
{
    mController->StopAllTracks();
}

bool SAnimator2::SetAwareOfObject(cXObject* object)
{
    return mAwareness && mAwareness->SetAwareOfObject(object);
}

cXObject* SAnimator2::GetAwareOfObject() const
{
    return mAwareness ? mAwareness->GetAwareOfObject() : nullptr;
}

void SAnimator2::ClearAwareOfObject(const cXObject* object)
{
    if (mAwareness)
        mAwareness->ClearAwareOfObject(object);
}

void SAnimator2::SetAwareOfObjectKilled(cXObject* object)
{
    if (mAwareness)
        mAwareness->SetAwareOfObjectKilled(object);
}

void SAnimator2::ResetAwarenessManager()
{
    if (mAwareness)
        mAwareness->Reset();
}

void SAnimator2::SetIsRaining(bool raining)
{
    AwarenessManager::SetIsRaining(raining);
}

// Events leave in the order they were queued. A null pointer still removes the front event, which
// is then dropped.
bool SAnimator2::DequeueAnimEvent(int* event)
{
    if (mAnimEventQueue.empty())
        return false;
    if (event)
        *event = mAnimEventQueue.front();
    mAnimEventQueue.erase(mAnimEventQueue.begin());
    return true;
}

// Id 0 means no animation. An id already in the map is not requested again, so repeated calls add
// no further reference.
void SAnimator2::AddPreloadedAnim(AnimRefId id)
{
    if (id == 0 || mPreloadedAnims.count(id))
        return;
    TRPtr<ERAnim> held;
    held = static_cast<ERAnim*>(_animman.AddRefAsync(id));
    mPreloadedAnims[id] = held;
}

bool SAnimator2::AnyPreloadStillLoading() const
{
    return IsAnyAnimPreloading();
}

PersonDisplay* SAnimator2::GetDisplayTav() const
{
    return mPerson ? GetPersonAnimServices().GetDisplayTav(mPerson) : nullptr;
}

bool SAnimator2::IsSelectedPerson() const
{
    return mPerson && GetPersonAnimServices().GetSelectedPerson() == mPerson;
}

// Starting a skill drops the skill state held from a save and rewinds the note cursor. Id 0 leaves
// nothing playing. With onInstance false, Update does not process the skill's notes.
void SAnimator2::SetSkill(AnimRefId anim, bool onInstance)
{
    mSkillAnim = anim;
    mLoadedSkill.held = false;
    mSkillOnInstance = onInstance;
    mEventCursor = 0;
    mEventFraction = 0.0f;
    mSkillPlaying = anim != 0;
}

// The note cursor belongs to the track index, not to the animation, so it is rewound whenever an
// index is assigned. The same animation mirrored and unmirrored makes two entries.
void SAnimator2::SetOverlayTrack(AnimRefId anim, bool mirrored, int index)
{
    if (index < 0 || index >= kOverlayTracks)
        return;
    mOverlayTracks[{anim, mirrored}] = index;
    mOverlayEventCursors[index] = 0;
    mOverlayEventFractions[index] = 0.0f;
}

void SAnimator2::Update()
{
    if (!mPerson)
        return;
    // 1. An unspawned person is left alone, unless it asked for one update.
    if (!GetSpawnerManager().IsTavSpawned(mPerson))
    {
        if (!mPerson->GetMiscFlag(kMiscForceAnimatorUpdate))
            return;
        // Cleared as soon as it is seen, so one request gives exactly one update.
        mPerson->SetMiscFlag(kMiscForceAnimatorUpdate, false);
    }
    // 2. Preloads that have arrived.
    CheckAnimPreload();
    // 3. After a load the changing curtain is not shown for the outfit the
    // person already wears.
    if (mCheckDrawCurtain)
    {
        mCheckDrawCurtain = false;
        PersonDisplay* display = GetDisplayTav();
        if (display && mPerson->GetPersonData(2) != 0)
            display->SetDontDrawCurtainWhenChangingSkin(true);
    }
    // 4. The animation's speed this frame.
    const cSimulator* simulator = GetSimulator();
    // Stays 0, which freezes the animation, when the simulator is absent, paused, stopped or
    // stalled. A preload still loading freezes it too, unless the person is routing: at simulator
    // speed 2 with a preload pending, follow status 0 gives 0 and follow status 1 gives 2.
    float multiplier = 0.0f;
    if (simulator && !simulator->IsPausedAtAll() && !simulator->IsStopped() && !simulator->IsStalled() &&
        !(IsAnyAnimPreloading() && mFollowStatus != 1))
        multiplier = simulator->GetSpeedMultiplier();
    mTimeMultiplier = multiplier;
    if (mAwareness)
        mAwareness->SetTimeMultiplier(mTimeMultiplier);
    // 5. The controller hears of a new speed only when it changes.
    if (mTimeMultiplier != mAppliedTimeMultiplier)
        mController->SetAllTrackSpeed(mTimeMultiplier);
    // The applied value starts at -1, so even a first frame with multiplier 0 counts as a change
    // and reaches the controller.
    mAppliedTimeMultiplier = mTimeMultiplier;
    // 6.
    if (mAwareness)
        mAwareness->AwarenessCheck(mAnimState);
    // 7.
    updateMovementState();
    // 8. Bone effects of a finished skill or FX animation.
    checkParticleCleanup();
    // 9. The notes of what plays.
    if (mSkillOnInstance)
        UpdateProcessSkillEvents();
    // Overlays keep their own cursors, so their notes are processed whether or not a skill is on
    // the instance.
    UpdateProcessOverlayEvents();
    // 10.
    if (mFollowStatus == 0)
        mWalkRunIntensity = 0.0f;
    // 11. Carrying.
    updateCarryAnimation();
    // 12.
    setAnimationState();
    updateRenderAnimation();
    // 13. The outfit of person data 2; 14. the censor.
    updateRenderModels();
    updateCensor();
    // 15.
    UpdateAnimationValidity();
}

// Matrix updates are switched off while no active track is executing.
void SAnimator2::UpdateAnimationValidity()
{
    mController->SetUpdateMatrixesAtAll(mController->GetExecutingTrack() != nullptr &&
                                        mController->GetExecutingTrack()->IsActive());
}

// Returns the animator to rest but keeps its person, controller and player control, so Initialize
// need not be called again.
void SAnimator2::Reset()
{
    UnloadSMOptionalMotionAnims();
    UnloadDCOptionalMotionAnims();
    UnloadOptionalIdleAnim();
    UnloadPendingLongIdleAnim();
    removeAllProps();
    mFlags &= ~static_cast<unsigned int>(kImpatientPreload);
    if (mDestList)
        mDestList->clear();
    mFollowStatus = 0;
    mFollowMode = 0;
    mRouteNodeIndex = 0;
    mSkillPlaying = false;
    // Emptied before the skill's remaining notes are completed below, so any event those notes
    // queue is still there for the trees.
    mAnimEventQueue.clear();
    mFXEventCursor = 0;
    // The skill's notes are completed from where its cursor stood, so that
    // none fires twice.
    if (mSkillAnim != 0)
        MakeSureAllAnimEventsAreDone(mSkillAnim, mEventCursor, (mFlags & kSkillBackwards) != 0, false);
    else
        mEventCursor = 0;
    mSkillAnim = 0;
    mFXAnim = 0;
    // Keeps the player control bit and drops all others: 0x101 becomes 0x1. It has to follow the
    // note completion above, which still reads the backwards bit.
    mFlags &= kPlayerControl;
    mFacing = 0.0f;
    mCameraZoomRatio = 0.0f;
    ClearPreloadedAnims();
    if (mAwareness)
        mAwareness->Reset();
}

// An animator of another class shares only the player control setting with this one.
void SAnimator2::CopyFrom(const SAnimator& other)
{
    if (const auto* animator = dynamic_cast<const SAnimator2*>(&other))
        CopyFrom(*animator);
    else
        SetPlayerControl(other.GetPlayerControl());
}

// Takes over placement, ground heights, props and the skill's resume state. The controller, the
// person and the preloads stay this animator's own.
void SAnimator2::CopyFrom(const SAnimator2& other)
{
    mWorldMatrix = other.mWorldMatrix;
    mPos = other.mPos;
    mPosDirty = other.mPosDirty;
    mFacing = other.mFacing;
    mTurnStartFacing = other.mTurnStartFacing;
    mShuffleCorrectionRate = other.mShuffleCorrectionRate;
    mElevation = other.mElevation;
    mVelocity = other.mVelocity;
    mCensor = other.mCensor;
    std::memcpy(mRaycastElevations, other.mRaycastElevations, sizeof(mRaycastElevations));
    mLastElevation = other.mLastElevation;
    mLastRaycastPos = other.mLastRaycastPos;
    mLastRaycastFacing = other.mLastRaycastFacing;
    mLocomotionState = other.mLocomotionState;
    mDrawPosition = other.mDrawPosition;
    // Goes through the setter so that the controller and the awareness manager follow; the rest of
    // the other animator's flag word is not copied.
    SetPlayerControl(other.GetPlayerControl());
    // What a save gave the animator a load replaces by the one of the
    // person's age and gender: the props, the skill to resume and the own
    // look go with the person.
    for (const EPropItem* item : other.mProps)
        AddProp(item->modelId, item->drawFlag != 0);
    mRestoreSkill = other.mRestoreSkill;
    mRestoreSkillAnimId = other.mRestoreSkillAnimId;
    mEventCursor = other.mEventCursor;
    mEventFraction = other.mEventFraction;
    mSkillEventCount = other.mSkillEventCount;
    mLoadedSkill = other.mLoadedSkill;
    mCheckDrawCurtain = other.mCheckDrawCurtain;
    if (other.mNonCostumedDescription)
    {
        delete mNonCostumedDescription;
        // The destructor deletes this pointer, so sharing the other animator's would free it
        // twice. When the other has none, the look held here stays.
        mNonCostumedDescription = CopyTavDescription(other.mNonCostumedDescription);
    }
}
