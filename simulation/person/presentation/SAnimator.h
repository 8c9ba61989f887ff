// A person's animator as the person code sees it: the person's trees,
// routing and outfits talk to it, and it shows what they ask for. The
// animation layer gives each person the animator of its age and gender
// through the factory below; without one installed the person library
// makes its headless animator.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/person/presentation/AnimationRecords.h"

class EAnimController;
class ITavDescription;
class ReconBuffer;
class StackElem;
class cXObject;
class cXPerson;

class SAnimator
{
public:
    // FollowOneStep's answers.
    static constexpr int kStepMoved = 2;
    static constexpr int kStepArrived = 1;
    static constexpr int kStepFailed = 0;
    // The follow mode in the middle part of a walk.
    static constexpr int kFollowMiddle = 3;

    SAnimator() = default;
    virtual ~SAnimator() = default;
    SAnimator(const SAnimator&) = delete;
    SAnimator& operator=(const SAnimator&) = delete;

    virtual cXPerson* GetPerson() const = 0;
    // The controller the animator plays the person's tracks on; null for an
    // animator without pictures.
    virtual EAnimController* GetAnimController() const = 0;
    virtual bool Initialize(cXPerson* person) = 0;
    // Once a displayed frame.
    virtual void Update() = 0;
    virtual void Reset() = 0;
    virtual void SnapToGrid() = 0;
    // Takes on what the person's previous animator showed.
    virtual void CopyFrom(const SAnimator& other) = 0;

    // Tree primitives: 1 done, 2 still running, -1 error.
    virtual int TryAnimate(StackElem* frame, const AnimateNewParam* param) = 0;
    virtual int TryIdleAnimate(StackElem* frame, IdleAnimateParam* param) = 0;
    virtual int TryChangeSuit() = 0;
    // The oldest animation event waiting for the person's tree.
    virtual bool DequeueAnimEvent(int* event) = 0;
    virtual void ReconStream(ReconBuffer* buffer, int version) = 0;
    // False when the suit names no model for the person.
    virtual bool Dress(const PropRef* prop) = 0;
    // True when the suit is loaded.
    virtual bool PreloadDress(const PropRef* prop) = 0;
    virtual void Undress(const PropRef* prop) = 0;

    // Walking the person's path points.
    virtual void EnableSmoothRoute() = 0;
    virtual void BeginFollow(float distance) = 0;
    virtual int FollowOneStep() = 0;
    // True once the walk has wound down.
    virtual bool EndFollow() = 0;
    virtual bool IsFollowing() const = 0;
    // The index of the path point being walked to.
    virtual int GetCurDestNode() const = 0;
    virtual int GetFollowMode() const = 0;
    virtual void setFollowMiddle() = 0;
    virtual void SetWalkRunStyle(int style) = 0;
    // Moves the animator to a new x, y (sixteenths of a tile) on the ground;
    // false when no ground is found there.
    virtual bool UpdatePos(const EVec2& position) = 0;
    virtual bool IsSimulatorControlled() const = 0;
    virtual bool IsRouting() const = 0;
    virtual int GetPortalMode() const = 0;
    virtual void SetPortalMode(int mode) = 0;
    virtual bool IsKiteSurfing() const = 0;
    virtual bool IsInVehicle() const = 0;

    virtual void SetIdleInitialized(bool on) = 0;
    virtual void Teleport(const EVec3& position) = 0;
    virtual void ClearPreloadedAnims() = 0;
    // Every track of the person's animation controller.
    virtual void StopAllTracks() = 0;
    virtual bool GetPlayerControl() const = 0;
    virtual void setAnimationDirectionToPersonDirection() = 0;
    virtual void DetachMonitoredTrack() = 0;
    // Null when the person wears no costume; the description is the
    // person's, the animator only holds it while the costume is on.
    virtual ITavDescription* GetNonCostumedTavDescription() const = 0;
    // The heading of the person's model about the vertical axis, radians.
    virtual float GetZRotation() const = 0;
    // Blends a sudden jump of the person (sixteenths of a tile and facing
    // steps) into its animation instead of showing the jump.
    virtual void BlendPositionChange(float dx, float dy, float dfacing) = 0;

    // What the person looks at.
    virtual bool IsAwareOf(const cXObject* object) const = 0;
    virtual void ClearAwareOfObject(const cXObject* object) = 0;
    virtual void SetAwareOfObjectKilled(cXObject* object) = 0;
    // Before a save: what the person was aware of is not carried over.
    virtual void ResetAwarenessManager() = 0;

    // The effects of a named effects attachment on the person's bones.
    virtual void SpawnParticleEffect(const char* name) = 0;
    virtual void EndParticleEffect(const char* name) = 0;
};

// Makes a person's animator by type: 0 adult male, 1 adult female, 2 child,
// 3 baby; any other type gives none.
class SAnimatorFactory
{
public:
    enum Type
    {
        kAdultMale = 0,
        kAdultFemale = 1,
        kChild = 2,
        kBaby = 3,
    };
    virtual ~SAnimatorFactory() = default;
    // The default makes the headless animator.
    virtual SAnimator* CreateAnimator(int type);
    static SAnimatorFactory* Get();
    // Null restores the headless factory.
    static void Set(SAnimatorFactory* factory);
};
