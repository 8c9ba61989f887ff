#include "anim/person/core/TavAnimators.h"

#include "anim/person/look/AwarenessManager.h"

#include "simulation/person/person/cXPerson.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979323846f;

float Wrap(float angle)
{
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle <= -kPi)
        angle += 2.0f * kPi;
    return angle;
}

// Tuning of the walk and run speeds, sixteenths of a tile a second.
struct MiscTweakTool
{
    static constexpr float kTavMoveRunVelocity = 60.8f;
    static constexpr float kTavMoveWalkVelocity = 28.8f;
};
struct DirectControlTweakTool
{
    static constexpr float kRoutingSidestepVelocity = 24.0f;
    static constexpr float kFreeMoveWalkVelocity = 32.0f;
    static constexpr float kFreeMoveRunVelocity = 92.16f;
};

// The skeleton nodes of the bone slots, by slot.
constexpr int kAdultBones[SAnimator2::kBoneSlots] = {56, 17, 27, 2, 12, -1, -1, -1, -1, -1, 5, 9};
constexpr int kBabyBones[SAnimator2::kBoneSlots] = {2, 3, 8, 6, 7, -1, -1, -1, -1, -1, 5, 4};

// The turn flags of the body rotation (the turn tracks are the animator's).
constexpr unsigned int kFlagWalkTurn = 0x4;
constexpr unsigned int kFlagTurnTrack = 0x10;
constexpr unsigned int kFlagShuffle = 0x10000000;

// The walk's and the run's travel is on the pelvis, where the walker's speed
// is measured; the route moves the person, so the walk-run track's forward
// travel must stay out of the pose up to that node, or the body would run
// ahead of its feet's place by up to a cycle's travel and jump back.
constexpr int kWalkerNode = 1;

} // namespace

bool AdultTavAnimator::Initialize(cXPerson* person)
{
    SAnimator2::Initialize(person);
    SetRootBones(kWalkerNode, 0);
    for (int slot = 0; slot < kBoneSlots; ++slot)
        SetBoneIndex(slot, kAdultBones[slot]);
    // Again, now that the bone slots are known.
    mAwareness->Init(this, mController.get());
    return true;
}

float AdultTavAnimator::GetMovementVelocityFromStyle(int style) const
{
    switch (style)
    {
    case 1:
    case 2:
        return MiscTweakTool::kTavMoveRunVelocity;
    case 3:
        return mMovementVelocities[5];
    case 4:
        return mMovementVelocities[6];
    case 5:
    case 7:
        return 0.0f;
    case 6:
        return DirectControlTweakTool::kRoutingSidestepVelocity;
    case 8:
        return DirectControlTweakTool::kFreeMoveWalkVelocity;
    case 9:
        return DirectControlTweakTool::kFreeMoveRunVelocity;
    default:
        return MiscTweakTool::kTavMoveWalkVelocity;
    }
}

int AdultMaleTavAnimator::s_BoneTranslationIds[6] = {};
EVec3 AdultMaleTavAnimator::s_BoneTranslationData[6];

void AdultMaleTavAnimator::CreateBoneTranslationTable()
{
    constexpr int kNodes[6] = {28, 33, 29, 34, 30, 35};
    for (int i = 0; i < 6; ++i)
    {
        s_BoneTranslationIds[i] = kNodes[i];
        s_BoneTranslationData[i] = EVec3(0.0f, 0.0f, 0.005f);
    }
}

const char* ChildAnimator::GetRigName() const
{
    return "CURIG_CONSOLE";
}

bool ChildAnimator::Initialize(cXPerson* person)
{
    SAnimator2::Initialize(person);
    SetRootBones(kWalkerNode, 0);
    for (int slot = 0; slot < kBoneSlots; ++slot)
        SetBoneIndex(slot, kAdultBones[slot]);
    // Again, now that the bone slots are known.
    mAwareness->Init(this, mController.get());
    return true;
}

float ChildAnimator::GetMovementVelocityFromStyle(int style) const
{
    switch (style)
    {
    case 1:
    case 2:
    case 9:
        return 72.0f;
    case 3:
        return mMovementVelocities[5];
    case 4:
        return mMovementVelocities[6];
    case 5:
    case 7:
        return 0.0f;
    case 6:
        return 24.0f;
    default:
        return 16.0f;
    }
}

float ChildAnimator::ComputeZRotation() const
{
    const EAnimController* controller = GetAnimController();
    if (mAnimState == 2 || mAnimState == 3)
    {
        const EACTrack* executing = controller->GetExecutingTrack();
        if ((controller->ExecutingFlags() & kTurnTracks) && executing)
            return mTurnStartFacing + executing->m_frame * (1.0f / 30.0f * mShuffleCorrectionRate);
        // The turn is over: its flag goes with it.
        const_cast<ChildAnimator*>(this)->mFlags &= ~kFlagTurnTrack;
        return mTurnStartFacing;
    }
    if (!(mFlags & kFlagWalkTurn) && !(mFlags & kFlagShuffle))
        return mFacing;
    float target = mTurnStartFacing;
    float weight = 0.0f;
    if (mFlags & kFlagShuffle)
    {
        const EACTrack* track = mMonitoredTrack;
        if (track && (track->m_flags & kTurnTracks))
        {
            weight = 1.0f - track->m_intensity;
            const int frames = track->LastFrame() + 1;
            if (frames > 0)
                target += mShuffleCorrectionRate * track->m_frame / static_cast<float>(frames);
        }
    }
    else
        weight = mWalkRunIntensity;
    float facing = mFacing;
    if (std::fabs(target - facing) > kPi)
        facing += target < 0.0f ? -2.0f * kPi : 2.0f * kPi;
    return Wrap(target * (1.0f - weight) + facing * weight);
}

float ChildAnimator::GetZRotation() const
{
    return Wrap(ComputeZRotation());
}

const char* BabyAnimator::GetRigName() const
{
    // The baby's own rig.
    return "BRIG_CONSOLE";
}

bool BabyAnimator::Initialize(cXPerson* person)
{
    SAnimator2::Initialize(person);
    SetRootBones(0, 1);
    for (int slot = 0; slot < kBoneSlots; ++slot)
        SetBoneIndex(slot, kBabyBones[slot]);
    // Again, now that the bone slots are known.
    mAwareness->Init(this, mController.get());
    return true;
}

void BabyAnimator::handleAnimState()
{
    if (!mPerson)
        return;
    if (PersonDisplay* display = GetDisplayTav())
        display->DrawTav(true);
    const int index = mPerson->GetPersonData(0);
    if (index < 0 || index >= kNumRequiredAnimations)
        return;
    const unsigned int anim = s_lRequiredAnimations[index];
    const EACTrack* executing = mController->GetExecutingTrack();
    if (executing && executing->m_animId == anim)
        return;
    if (!_animman.IsServed(anim))
        return;
    mController->SetTrackAnim(kTrackExecuting, anim, -1, -1.0f, nullptr);
}

AnimatorFactory* AnimatorFactory::GetSingleton()
{
    static AnimatorFactory factory;
    return &factory;
}

SAnimator* AnimatorFactory::CreateAnimator(int type)
{
    switch (type)
    {
    case kAdultMale:
        return new AdultMaleTavAnimator;
    case kAdultFemale:
        return new AdultFemaleTavAnimator;
    case kChild:
        return new ChildAnimator;
    case kBaby:
        return new BabyAnimator;
    default:
        return nullptr;
    }
}

void AnimatorFactory::Install()
{
    SAnimatorFactory::Set(GetSingleton());
}
