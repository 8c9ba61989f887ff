// The animator classes by age and gender: adults (male and female),
// children and babies.
#pragma once

#include "anim/person/core/SAnimator2.h"

class AdultTavAnimator : public SAnimator2
{
public:
    bool Initialize(cXPerson* person) override;
    float GetMovementVelocityFromStyle(int style) const override;
    void DrawCensor(ERC* rc) override;
    void startCarry() override;
    int CarryBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame) override;
    void lockHandsUpCarryNodes() override;
    void SetFXNodeArrayBlendFactor(EACTrack* track) override;
    // Fills the carry masks once, before the first animator.
    static void InitStaticAnimationElements();

    static constexpr int kNumRequiredAnimations = 1;
    static unsigned int s_lRequiredAnimations[kNumRequiredAnimations];
    static float s_RightArmCarryIndexArray[kCarryMaskNodes];
    static float s_LeftArmCarryIndexArray[kCarryMaskNodes];
    static float s_DualArmCarryIndexArray[kCarryMaskNodes];
    static float s_HeadIndexArray[kCarryMaskNodes];
    static float s_FXNodeIndexArray[kCarryMaskNodes];
    static float s_UpperBodyIndexArray[kCarryMaskNodes];
};

class AdultMaleTavAnimator : public AdultTavAnimator
{
public:
    // The small head offsets of the male rig: six nodes, each moved up.
    static void CreateBoneTranslationTable();
    static int s_BoneTranslationIds[6];
    static EVec3 s_BoneTranslationData[6];
};

class AdultFemaleTavAnimator : public AdultTavAnimator
{
public:
    int GetLocomotionAnimIndex(int index) const override;
};

class ChildAnimator : public SAnimator2
{
public:
    const char* GetRigName() const override;
    bool Initialize(cXPerson* person) override;
    float GetMovementVelocityFromStyle(int style) const override;
    void DrawCensor(ERC* rc) override;
    float GetWalkToRunDistance() const override { return 8.0f; }
    float GetRunToWalkDistance() const override { return 64.0f; }
    bool IsSmoothRouteEnabled() const override { return false; }
    float GetZRotation() const override;
    float ComputeZRotation() const;
    // A child turns by its turn animations in the turn states, on land too.
    bool rotateAnimation(float step, float desired, float delta) override;
    float GetMinWalkTurnRadius() const override { return 0.12125f; }

    // A child never starts the carry track itself, but plays carry
    // animations through its carry behaviour.
    int CarryBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame) override;

    static constexpr int kNumRequiredAnimations = 6;
    static unsigned int s_lRequiredAnimations[kNumRequiredAnimations];
    static float s_RightArmCarryIndexArray[kCarryMaskNodes];
};

class BabyAnimator : public SAnimator2
{
public:
    const char* GetRigName() const override;
    bool Initialize(cXPerson* person) override;
    float GetMovementVelocityFromStyle(int) const override { return 0.0f; }
    // A baby is never censored.
    void DrawCensor(ERC*) override {}
    float GetZRotation() const override { return mFacing; }
    // Plays the baby's animation of its person data 0 on the executing
    // track once it is loaded.
    void handleAnimState() override;
    // A baby is never steered.
    void updateFreeMoveState() override {}

    static constexpr int kNumRequiredAnimations = 26;
    static unsigned int s_lRequiredAnimations[kNumRequiredAnimations];
};

// Makes the animator of a person type: 0 adult male, 1 adult female, 2
// child, 3 baby.
class AnimatorFactory : public SAnimatorFactory
{
public:
    static AnimatorFactory* GetSingleton();
    SAnimator* CreateAnimator(int type) override;
    // The person library makes its persons' animators here from now on.
    static void Install();
};
