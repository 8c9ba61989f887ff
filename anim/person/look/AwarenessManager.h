// What a person pays attention to: it turns the head (and, beyond the head's
// reach, the next bone down) towards an object of interest, and it ties the
// person to the passive influences of the objects around it, whose moodlets,
// topics and skill gains it hands to the person's managers and whose
// upper-body animation it plays while looking at their source.
#pragma once

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "anim/data/TRPtr.h"
#include "foundation/math/EQuat.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class SAnimator2;
class cXObject;
class cXPerson;
struct AnimRef;

struct AwarenessTweakTool
{
    // Radians a second.
    static constexpr float kAwarenessAngleTurnRate = 3.14159265f;
    // Tiles.
    static constexpr float kInfluenceTileDistance = 15.0f;
    // 110 degrees either side.
    static constexpr float kAwarenessMaxAllowableAngle = 1.9198622f;
    // 50 degrees up or down.
    static constexpr float kAwarenessMaxAllowableLookupAngle = 0.8726646f;
    static constexpr float kMaxLookupAngle = 0.6f;
    // Seconds.
    static constexpr float kTimeBetweenHungerAnims = 3.0f;
    // Per axis: pitch, none, yaw (70 degrees).
    static EVec3 kMaxHeadNodeAwarenessAngle() { return EVec3(0.6f, 0.0f, 1.2217305f); }
};

class AwarenessManager
{
public:
    enum Flags : unsigned int
    {
        kPlayerControl = 0x1,
        kLookActive = 0x2,
        kInstallLook = 0x4,
        kRemoveLook = 0x8,
        kTreeObject = 0x20,
        kInfluenceLoading = 0x40,
        kInfluenceObject = 0x80,
        kInfluencePlaying = 0x100,
        kObjectKilled = 0x800,
    };
    // The look-at's procedural track and the influence animation's.
    static constexpr eTrackFlags kLookTrack = 0x10000;
    static constexpr eTrackFlags kInfluenceTrack = 0x200;
    static constexpr float kAwarenessSmallEpsilon = 0.0001f;
    // The simulator global that says it rains.
    static constexpr int kGlobalRaining = 2;

    AwarenessManager() = default;
    virtual ~AwarenessManager();
    AwarenessManager(const AwarenessManager&) = delete;
    AwarenessManager& operator=(const AwarenessManager&) = delete;

    virtual void Init(SAnimator2* animator, EAnimController* controller);
    virtual EQuat GetFirstNodeRotation(float step, const EVec3& limits);
    virtual EQuat GetSecondNodeRotation(const EVec3& limits);
    virtual void HandleAwarenessTurningAnimation();
    virtual bool SetAwarenessTargetAngle(cXObject* object);
    virtual void PassiveInfluenceAwarenessCheck(unsigned int state);
    virtual bool StartPassiveInfluenceAnimation(unsigned int anim);

    // Once a frame, before the animator moves the person.
    void AwarenessCheck(int state);
    // Once a frame, after the animation state is chosen.
    void HandleAwarenessAnimations(int state);
    void SetPlayerControl(bool on);
    void SetTimeMultiplier(float multiplier) { mTimeMultiplier = multiplier; }
    void Reset();
    // 1: the route is run, 0: walked.
    signed char AwarenessAutoRunCheck(float distance) const;
    static void SetIsRaining(bool raining);

    bool SetAwareOfObject(cXObject* object);
    bool SetAwareOfObjectKilled(cXObject* object);
    bool ClearAwareOfObject(const cXObject* object);
    cXObject* GetAwareOfObject() const { return mAwareObject; }

    void UpdateAwarenessAngle(int state);
    bool ShouldAwarenessBeActive(int state) const;
    float GetDeltaAngleToTargetObject(cXObject* object) const;
    void StopPassiveInfluenceAnimation();
    static void GetPassiveInfluenceSkillID(cXPerson* person, signed char kind, AnimRef& out);
    void HandlePassiveInfluenceAnimation(int state);
    // The look-at's pose step, run by the controller while it evaluates
    // the pose; `data` is the manager.
    static void AwarenessAnimateHeadLeadsMotion(std::uintptr_t data, EACTrack* track, const EMat4& world,
                                                ERCharacter* skeleton, EACNodeState* nodes);

    unsigned int GetFlags() const { return mAwareFlags; }
    const EVec3& GetCurrentAngles() const { return mCurrentAngles; }
    const EVec3& GetTargetAngles() const { return mTargetAngles; }
    int GetLookMode() const { return mLookMode; }
    int GetLastCheckTicks() const { return mLastCheckTicks; }
    float GetInfluenceAnimTimer() const { return mInfluenceAnimTimer; }
    unsigned int GetInfluenceAnim() const { return mInfluenceAnimId; }
    // How often a look at an influence's source began (the report's).
    int GetInfluenceLooksBegun() const { return mInfluenceLooksBegun; }

private:
    void ReleaseInfluenceAnim();
    std::uint32_t NextTraitDraw();
    // The held object, or null once it has left the world's objects: a
    // deleted object is never read through the pointer kept for it.
    cXObject* LiveAwareObject() const;
    void HoldObject(cXObject* object);
    void ForgetObject();

    unsigned int mAwareFlags = 0;
    SAnimator2* mAnimator = nullptr;
    EAnimController* mController = nullptr;
    EVec3 mCurrentAngles;
    int mLookMode = 0;
    cXObject* mAwareObject = nullptr;
    short mAwareObjectId = 0;
    EVec3 mTargetAngles;
    int mHeadBone = -1;
    int mSecondBone = -1;
    float mTimeMultiplier = 1.0f;
    float mPauseMultiplier = 1.0f;
    cXPerson* mPerson = nullptr;
    float mInfluenceAnimTimer = 0.0f;
    unsigned int mInfluenceAnimId = 0;
    TRPtr<ERAnim> mInfluenceAnim;
    int mLastCheckTicks = 0;
    int mInfluenceLooksBegun = 0;
    // The generator of the influence animation's trait.
    std::uint32_t mTraitDraw = 0;
};
