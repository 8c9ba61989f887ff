/*
 * Turns a person's head towards an object of interest and plays the animations that nearby passive
 * influences call for. Each frame AwarenessCheck first lets the influences deliver their effects
 * and pick a source, then works out target angles for the held object. HandleAwarenessAnimations
 * later installs or stops the look track and adjusts the influence track. While the controller
 * evaluates the pose, a static callback moves the current angles towards the target ones and
 * writes them to two bones. The steps share little but mAwareFlags and the two angle vectors, so
 * the order in which flags are set and cleared is what ties them together.
 */
#include "anim/person/look/AwarenessManager.h"

#include "anim/person/core/TavAnimators.h"
#include "engine/core/EEngine.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonServices.h"

#include <cmath>
#include <vector>

namespace
{

constexpr float kSecondsPerHour = 3600.0f;
constexpr float kAwarenessBlendTime = 0.4f;
constexpr float kBlendTolerance = 0.01f;
// An animation whose definition carries this flag is not looked away from.
constexpr std::uint32_t kDefNoLookAt = 0x200;
// The object data field that makes a steered person's idle a busy one.
constexpr int kObjectDataBusy = 2;
// The influence animation kinds the person plays from the misc table.
constexpr signed char kKindHunger = 4;

int CurrentTicks()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetTicks() : 0;
}

// Moves one angle towards its target by at most `step`, landing on it.
float Approach(float current, float target, float step)
{
    // The min and max make the last step land exactly on the target, which the equality test in
    // AwarenessAnimateHeadLeadsMotion needs. From 0.95 towards 1.0 with a step of 0.1 the result
    // is 1.0, not 1.05.
    if (current < target)
        return std::min(current + step, target);
    if (current > target)
        return std::max(current - step, target);
    return current;
}

// The limit is symmetric and must not be negative; a limit of 0 turns every value into 0.
float Clamp(float value, float limit)
{
    return std::max(-limit, std::min(limit, value));
}

// What Clamp cuts off, with its sign, so that for the same limit Clamp plus Excess gives back the
// value. With a limit of 1.2 the value 1.5 splits into 1.2 and 0.3, and -1.5 into -1.2 and -0.3.
float Excess(float value, float limit)
{
    if (value > limit)
        return value - limit;
    if (value < -limit)
        return value + limit;
    return 0.0f;
}

} // namespace

// The look track holds this manager's address as plain data, so it has to be detached before the
// memory goes, or the controller would call back into a destroyed object. The callback and the
// data are both compared first, because the track may by then carry another pose step or belong to
// another manager.
AwarenessManager::~AwarenessManager()
{
    StopPassiveInfluenceAnimation();
    if (!mController)
        return;
    EACTrack* look = mController->GetTrackFromFlag(kLookTrack);
    if (look && look->m_procPose == &AwarenessAnimateHeadLeadsMotion &&
        look->m_procData == reinterpret_cast<std::uintptr_t>(this))
    {
        mController->StopTrack(look);
        look->m_procPose = nullptr;
        look->m_procData = 0;
    }
}

// Binds the manager to an animator and starts with no held object and level angles. A null
// animator is accepted: the bones become -1, which the pose step skips, and the multipliers become
// 1. Apart from the killed mark, the flags keep their values.
void AwarenessManager::Init(SAnimator2* animator, EAnimController* controller)
{
    mAnimator = animator;
    mController = controller;
    mHeadBone = animator ? animator->GetBoneIndex(SAnimator2::kHead) : -1;
    mSecondBone = animator ? animator->GetBoneIndex(SAnimator2::kLookAt2) : -1;
    mTimeMultiplier = animator ? animator->GetTimeMultiplier() : 1.0f;
    mPauseMultiplier = animator ? animator->GetPauseMultiplier() : 1.0f;
    mPerson = animator ? animator->GetPerson() : nullptr;
    mCurrentAngles = EVec3();
    mTargetAngles = EVec3();
    mLookMode = 0;
    mAwareObject = nullptr;
    mAwareObjectId = 0;
    ReleaseInfluenceAnim();
    mInfluenceAnimTimer = 0.0f;
    mAwareFlags &= ~static_cast<unsigned int>(kObjectKilled);
    // From now, not from the start of the game: an animator made in a
    // running game would otherwise be owed every skill gain since then.
    mLastCheckTicks = CurrentTicks();
    // The person's id is mixed into the seed so that two persons with the same traits do not draw
    // the same sequence.
    mTraitDraw = 0x9E3779B9u ^ static_cast<std::uint32_t>(mPerson ? mPerson->GetID() : 0);
}

std::uint32_t AwarenessManager::NextTraitDraw()
{
    // xorshift32: never 0 once seeded non-zero.
    std::uint32_t x = mTraitDraw != 0 ? mTraitDraw : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mTraitDraw = x;
    return x;
}

// The influence animation is stopped first because that call reads the playing flag to fade its
// track, and the last line here wipes every flag except player control.
void AwarenessManager::Reset()
{
    StopPassiveInfluenceAnimation();
    mCurrentAngles = EVec3();
    mTargetAngles = EVec3();
    mLookMode = 0;
    mAwareObject = nullptr;
    mAwareObjectId = 0;
    ReleaseInfluenceAnim();
    mInfluenceAnimTimer = 0.0f;
    mAwareFlags &= kPlayerControl;
}

// The reference and the id go together, so an id of 0 means that no influence animation is held or
// wanted.
void AwarenessManager::ReleaseInfluenceAnim()
{
    mInfluenceAnim.Release();
    mInfluenceAnimId = 0;
}

// The kept pointer is only compared, not followed. Looking up the id also catches an id that has
// since been given to another object, because the pointer found then differs from the kept one.
cXObject* AwarenessManager::LiveAwareObject() const
{
    if (!mAwareObject)
        return nullptr;
    return cXObject::GetObjectFromID(mAwareObjectId) == mAwareObject ? mAwareObject : nullptr;
}

// The id is read now, while the object is surely alive; LiveAwareObject depends on it later, when
// the pointer may be stale.
void AwarenessManager::HoldObject(cXObject* object)
{
    mAwareObject = object;
    mAwareObjectId = object ? object->GetID() : 0;
}

// Does not end the look at once. The zero target makes the head turn back to the front, and
// kRemoveLook lets the pose step clear kLookActive when it gets there.
void AwarenessManager::ForgetObject()
{
    HoldObject(nullptr);
    mTargetAngles = EVec3();
    mAwareFlags |= kRemoveLook;
}

void AwarenessManager::SetPlayerControl(bool on)
{
    if (on)
        mAwareFlags |= kPlayerControl;
    else
        mAwareFlags &= ~static_cast<unsigned int>(kPlayerControl);
}

void AwarenessManager::SetIsRaining(bool raining)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(kGlobalRaining, raining ? 1 : 0);
}

// Player control is tested first and hides the rain rule. At a distance of 4.5 a controlled person
// runs, while an uncontrolled one walks even in the rain; in dry weather an uncontrolled person
// walks at any distance.
signed char AwarenessManager::AwarenessAutoRunCheck(float distance) const
{
    if (mAwareFlags & kPlayerControl)
        return distance >= 4.0f ? 1 : 0;
    const cSimulator* simulator = GetSimulator();
    if (simulator && simulator->GetGlobal(kGlobalRaining) != 0)
        return distance >= 5.0f ? 1 : 0;
    return 0;
}

// The first holder wins: false comes back if anything is held already, even this same object or an
// influence's source. kTreeObject records who took it, and ClearAwareOfObject lets go only when
// that flag is set.
bool AwarenessManager::SetAwareOfObject(cXObject* object)
{
    if (mAwareObject || !object)
        return false;
    HoldObject(object);
    mLookMode = 1;
    mAwareFlags |= kTreeObject;
    mAwareFlags &= ~static_cast<unsigned int>(kObjectKilled);
    return true;
}

// Only marks the object. The pointer and id stay held, and UpdateAwarenessAngle does not aim at it
// while the mark is set.
bool AwarenessManager::SetAwareOfObjectKilled(cXObject* object)
{
    if (!object || object != mAwareObject)
        return false;
    mAwareFlags |= kObjectKilled;
    return true;
}

// True means that the object was the held one, not that it was released. Without kTreeObject it is
// an influence's source and stays until StopPassiveInfluenceAnimation drops it.
bool AwarenessManager::ClearAwareOfObject(const cXObject* object)
{
    if (!object || object != mAwareObject)
        return false;
    if (mAwareFlags & kTreeObject)
    {
        ForgetObject();
        mAwareFlags &= ~static_cast<unsigned int>(kTreeObject);
    }
    return true;
}

// The influence check runs before the angle update so that a source picked in this frame is aimed
// at in the same frame. While the game is paused no influence is handed out, but the angles still
// follow the held object.
void AwarenessManager::AwarenessCheck(int state)
{
    if (!mPerson || !mAnimator)
        return;
    if (mPerson->IsTavBuddy() || mPerson->IsBaby())
        return;
    if (mPerson->IsInWorld())
    {
        const cSimulator* simulator = GetSimulator();
        const bool paused = !simulator || simulator->IsPausedAtAll() || simulator->GetSpeedMultiplier() == 0.0f;
        if (!paused)
            PassiveInfluenceAwarenessCheck(static_cast<unsigned int>(state));
        UpdateAwarenessAngle(state);
    }
    // Stored last, because the influence check measures its elapsed time against the old value. It
    // is also stored while paused or out of the world, so that such time is not paid out later as
    // skill gain.
    mLastCheckTicks = CurrentTicks();
}

// Starts, keeps up or breaks off the look. When the look is refused, an influence's source is
// forgotten, but an object held only for a tree stays and may be looked at again in a later frame.
void AwarenessManager::UpdateAwarenessAngle(int state)
{
    if (!mAwareObject)
    {
        mTargetAngles = EVec3();
        return;
    }
    // The order matters: the state tests come first, and a held object that has been deleted
    // arrives as null, which SetAwarenessTargetAngle refuses.
    if (!(mAwareFlags & kObjectKilled) && ShouldAwarenessBeActive(state) && SetAwarenessTargetAngle(LiveAwareObject()))
    {
        // Only the change from no look to a look asks for the track, so the track is not installed
        // again in every frame of a running look.
        if (!(mAwareFlags & kLookActive))
        {
            mAwareFlags |= kLookActive | kInstallLook;
            if (mAwareFlags & kInfluenceObject)
                ++mInfluenceLooksBegun;
        }
    }
    else
        StopPassiveInfluenceAnimation();
}

bool AwarenessManager::ShouldAwarenessBeActive(int state) const
{
    if (state == SAnimator2::kAnimStateTreeSkill || !mPerson)
        return false;
    if (GetAutonomyServices().IsHavingActiveConversation(mPerson))
        return false;
    // An interaction with an object blocks the look only while the person stands at it; on the way
    // there, by either routing test, looking around is still allowed.
    if (mPerson->GetCurrentInteractionStackObject() && !mPerson->IsRouting() && !mAnimator->IsRouting())
        return false;
    if (mPerson->GetPersonData(cXPerson::kWaterStateEntry) > 0)
        return false;
    // Without a controller or an executing track there is no look either, so null leads to the
    // same refusal as the flag.
    const EACTrack* executing = mController ? mController->GetExecutingTrack() : nullptr;
    if (!executing || (executing->m_def.flags & kDefNoLookAt))
        return false;
    return true;
}

// Sets both target angles, but only the yaw decides the result. An object at a yaw of 2.0 is past
// the limit of about 1.92 and is refused, whereas one that is merely too high or too low is
// accepted with a level head. Zeroing the target first is what leaves a rejected angle at 0.
bool AwarenessManager::SetAwarenessTargetAngle(cXObject* object)
{
    mTargetAngles = EVec3();
    if (!object || !object->IsInWorld() || !mPerson)
        return false;
    const float distance = mPerson->CalcShortDistance(object);
    // Written as a negated less-than, so a distance that is not a number is refused as well.
    if (!(distance < AwarenessTweakTool::kInfluenceTileDistance))
        return false;
    bool accepted = false;
    const float yaw = GetDeltaAngleToTargetObject(object);
    if (std::fabs(yaw) <= AwarenessTweakTool::kAwarenessMaxAllowableAngle)
    {
        mTargetAngles.z = yaw;
        accepted = true;
    }
    EVec3 point;
    bool havePoint = false;
    if (object->IsPerson())
    {
        const auto* other = static_cast<cXPerson*>(object);
        if (const auto* animator = dynamic_cast<const SAnimator2*>(other->GetAnimator()))
            havePoint = animator->GetBonePos(SAnimator2::kHead, point);
    }
    else
    {
        // Only the height of this corner is used below, so the look goes to the top of the object.
        point = object->GetObjectBoundingBox().max;
        havePoint = true;
    }
    if (havePoint)
    {
        // Up or down from the looker's own eyes: a point's height above the
        // ground would have a grown person look up at a table top below its
        // chin.
        const float from = mController && mHeadBone >= 0 ? mController->CalcNodePos(mHeadBone).z : 0.0f;
        // Negative is down. With eyes at 1.6, a top at 0.8 and a distance of 2 the pitch is about
        // -0.38, which is used. At a distance of 0.5 it would be about -1.01, past the limit of
        // 0.87, so the pitch stays 0.
        const float pitch = std::atan2(point.z - from, distance);
        if (std::fabs(pitch) <= AwarenessTweakTool::kAwarenessMaxAllowableLookupAngle)
            mTargetAngles.x = pitch;
    }
    return accepted;
}

// The yaw from where the person faces to the object, in radians. Missing pieces give 0, which the
// caller takes as straight ahead.
float AwarenessManager::GetDeltaAngleToTargetObject(cXObject* object) const
{
    if (!object || !mAnimator || !mPerson)
        return 0.0f;
    float delta = 0.0f;
    // An object the person itself contains is looked for at the right hand rather than at its own
    // location. If the hand bone gives no position, the yaw stays 0.
    if (object->IsContained() && object->GetContainerID() == mPerson->GetID())
    {
        EVec3 hand;
        // Zero is along positive y here, and a positive x gives a negative angle: a hand at x 0.3
        // and y 0.3 gives about -0.785.
        if (mAnimator->GetBonePos(SAnimator2::kRightHand, hand))
            delta = std::atan2(-hand.x, hand.y);
    }
    else
    {
        const FTilePt at = object->GetLocation();
        const EVec3& from = mAnimator->GetPos();
        const float dx = static_cast<float>(at.x) - from.x;
        const float dy = static_cast<float>(at.y) - from.y;
        delta = mAnimator->getDeltaDirFromDesiredDir(std::atan2(-dy, dx));
    }
    // Tiny angles become exactly 0, so that rounding noise does not give the head a new target.
    return std::fabs(delta) < kAwarenessSmallEpsilon ? 0.0f : delta;
}

void AwarenessManager::HandleAwarenessAnimations(int state)
{
    HandleAwarenessTurningAnimation();
    HandlePassiveInfluenceAnimation(state);
}

// Turns the pending flags into calls on the controller, each once. Removal waits until kLookActive
// is off, which during a look happens only after the head has turned back, so the track is not cut
// off in mid-turn.
void AwarenessManager::HandleAwarenessTurningAnimation()
{
    if (!mController)
        return;
    if ((mAwareFlags & kLookActive) && (mAwareFlags & kInstallLook))
    {
        mController->SetProceduralTrack(kLookTrack, nullptr, &AwarenessAnimateHeadLeadsMotion,
                                        reinterpret_cast<std::uintptr_t>(this));
        mAwareFlags &= ~static_cast<unsigned int>(kInstallLook);
    }
    if (!(mAwareFlags & kLookActive) && (mAwareFlags & kRemoveLook))
    {
        mController->StopTrack(kLookTrack);
        mAwareFlags &= ~static_cast<unsigned int>(kRemoveLook);
    }
}

// Advances the current angles by one step and returns the head's share. It must run once per pose
// step and before GetSecondNodeRotation, which reads the angles moved here. At a rate of pi a
// second, a step of 0.1 seconds turns at most about 0.314 radians.
EQuat AwarenessManager::GetFirstNodeRotation(float step, const EVec3& limits)
{
    const float turn = step * AwarenessTweakTool::kAwarenessAngleTurnRate;
    mCurrentAngles.x = Approach(mCurrentAngles.x, mTargetAngles.x, turn);
    mCurrentAngles.y = Approach(mCurrentAngles.y, mTargetAngles.y, turn);
    mCurrentAngles.z = Approach(mCurrentAngles.z, mTargetAngles.z, turn);
    // The limits apply to a copy. mCurrentAngles keeps the full angle, or nothing would be left
    // over for the second bone.
    const EVec3 applied(Clamp(mCurrentAngles.x, limits.x), Clamp(mCurrentAngles.y, limits.y),
                        Clamp(mCurrentAngles.z, limits.z));
    EQuat rotation;
    // The yaw is kept in z but goes in as the second argument, and y goes in negated as the third.
    // GetSecondNodeRotation uses the same order and has to change with this one.
    rotation.Set(applied.x, applied.z, -applied.y);
    return rotation;
}

// The second bone's share is whatever exceeds the head's limits. A yaw of 1.5 gives the head about
// 1.22 and this bone about 0.28; within the limits this bone gets no turn. It moves nothing
// itself.
EQuat AwarenessManager::GetSecondNodeRotation(const EVec3& limits)
{
    const EVec3 rest(Excess(mCurrentAngles.x, limits.x), Excess(mCurrentAngles.y, limits.y),
                     Excess(mCurrentAngles.z, limits.z));
    EQuat rotation;
    rotation.Set(rest.x, rest.z, -rest.y);
    return rotation;
}

void AwarenessManager::AwarenessAnimateHeadLeadsMotion(std::uintptr_t data, EACTrack* track, const EMat4&, ERCharacter*,
                                                       EACNodeState* nodes)
{
    auto* self = reinterpret_cast<AwarenessManager*>(data);
    if (!self || !track || !(self->mAwareFlags & kLookActive))
        return;
    // If either multiplier is 0 the step is 0 and the look holds its present angles.
    const float step = _dt * self->mTimeMultiplier * self->mPauseMultiplier;
    const EVec3 limits(AwarenessTweakTool::kMaxLookupAngle, 0.0f, AwarenessTweakTool::kMaxHeadNodeAwarenessAngle().z);
    const EQuat head = self->GetFirstNodeRotation(step, limits);
    // Without a controller the count is 0 and no bone is written, though the angles have already
    // moved. Each bone index is checked against the count before the node array is touched.
    const int count = self->mController ? self->mController->GetNodeCount() : 0;
    if (nodes && self->mHeadBone >= 0 && self->mHeadBone < count)
    {
        // The head keeps where it sits; only its turn is the look's.
        EACNodeState state = nodes[self->mHeadBone];
        state.rotation = head;
        state.flags |= EACNodeState::kAnimated;
        EAnimController::Blend(1.0f, nodes[self->mHeadBone], state);
    }
    const EQuat rest = self->GetSecondNodeRotation(limits);
    if (nodes && self->mSecondBone >= 0 && self->mSecondBone < count)
    {
        EACNodeState state;
        state.rotation = rest;
        state.scale = EVec3(1.0f, 1.0f, 1.0f);
        state.translation = EVec3();
        EAnimController::Layer(1.0f, nodes[self->mSecondBone], state);
    }
    // Ends the look only once the head is back and removal has been asked for. The flag alone is
    // cleared here; HandleAwarenessTurningAnimation stops the track afterwards, outside the pose
    // evaluation.
    if (self->mCurrentAngles == self->mTargetAngles && (self->mAwareFlags & kRemoveLook))
        self->mAwareFlags &= ~static_cast<unsigned int>(kLookActive);
}

// Maps an influence kind to its entry in the misc table for the person's type. The id in `out` is
// 0 for any other kind or a missing table, and the caller reads 0 as no animation.
void AwarenessManager::GetPassiveInfluenceSkillID(cXPerson* person, signed char kind, AnimRef& out)
{
    out = AnimRef();
    int index = -1;
    switch (kind)
    {
    case 2:
        index = 321;
        break;
    case 3:
        index = 322;
        break;
    case kKindHunger:
        index = 320;
        break;
    default:
        return;
    }
    // Straight from the misc table: a missing entry means no animation, not
    // an error of the tree the person happens to run.
    if (AnimTable* table = GetMiscSkillTableForType(person ? person->GetTavType() : 0))
        out.id = table->GetEntry(index);
}

// Hands out what the influences give, then decides on an animation, then takes the influence's
// source as the object to look at. The gains go out before the early returns, so a person with
// nothing to play still gets them.
void AwarenessManager::PassiveInfluenceAwarenessCheck(unsigned int)
{
    if (!Simulation::PassiveInfluenceSystem::s_passiveInfluenceSystem)
    {
        StopPassiveInfluenceAnimation();
        return;
    }
    // What the influences around the person give it, gathered anew each
    // frame for every person: the lists keep their room from one check to
    // the next instead of being made anew.
    static thread_local std::vector<Simulation::Moodlets::MoodletWithOrigin> moodlets;
    static thread_local std::vector<Simulation::ActiveTopicNumber> topics;
    static thread_local std::vector<Simulation::Skills::SkillIncrement> skills;
    // The lists are shared by all managers on the thread, so leftovers from the last person would
    // otherwise be given to this one.
    moodlets.clear();
    topics.clear();
    skills.clear();
    const FTilePt location = mPerson->GetLocation();
    PassiveInfluenceItem* chosen = Simulation::PassiveInfluenceMap::NotifySimulator(
        mPerson, location.x / 16, location.y / 16, moodlets, topics, skills);
    PersonTownServices& town = GetPersonTownServices();
    Neighbor* record = mPerson->GetNeighbor();
    town.HandlePassiveMoodlets(record, moodlets);
    town.HandlePassiveActiveTopics(record, topics);
    const int now = CurrentTicks();
    // A clock that has not moved on, or has gone back, yields 0 hours instead of a negative gain.
    // Skill gains scale with game time and so do not grow with the number of frames.
    const int elapsed = now > mLastCheckTicks ? now - mLastCheckTicks : 0;
    const float hours = static_cast<float>(elapsed) * static_cast<float>(cSimulator::kSecondsPerTick) / kSecondsPerHour;
    town.HandlePassiveSkillIncrements(record, skills, hours);

    // The cast gives null both when nothing was chosen and when the chosen item is of another
    // type; either way any running influence animation ends.
    const auto* influence = dynamic_cast<const PassiveInfluencePerson*>(chosen);
    if (!influence)
    {
        StopPassiveInfluenceAnimation();
        return;
    }
    // The trait only picks what the person shows, and this runs once a
    // displayed frame: it is drawn from the manager's own generator, so that
    // the simulation's draws (its seeded one, and the C library's that the
    // careers use) do not depend on the frame rate.
    Simulation::CommodityKind trait = Simulation::kNoCommodity;
    if (const Simulation::CommodityManager* commodities = mPerson->GetCommodityManager())
    {
        static thread_local std::vector<Simulation::CommodityKind> traits;
        commodities->GetTraits(traits);
        if (!traits.empty())
            trait = traits[NextTraitDraw() % traits.size()];
    }
    const signed char kind = influence->GetAnimation(trait);
    // An animation named by the influence itself comes first; the misc table is asked only when
    // this is 0, and the hunger pause applies only to animations from that table.
    unsigned int anim = influence->GetSkillAnimation();
    if (anim == 0)
    {
        AnimRef misc;
        GetPassiveInfluenceSkillID(mPerson, kind, misc);
        anim = misc.id;
        if (kind == kKindHunger && anim != 0)
        {
            const EACTrack* overlay = mController ? mController->GetTrackFromFlag(kInfluenceTrack) : nullptr;
            const bool playsThis = overlay && overlay->IsActive() && overlay->m_animId == anim;
            if (playsThis)
            {
                // The track was set to loop, so it does not end by itself; one full pass is
                // detected here and faded out.
                if (mController->IsTrackAnimComplete(kInfluenceTrack))
                {
                    StopPassiveInfluenceAnimation();
                    return;
                }
            }
            else if (mInfluenceAnimTimer < AwarenessTweakTool::kTimeBetweenHungerAnims)
            {
                // The wait runs whether the track plays another animation or
                // has let the last one go, so two of these never follow
                // each other sooner.
                mInfluenceAnimTimer += mAnimator->FrameStep();
                return;
            }
        }
    }
    int optional = 0;
    // Kinds 0 and 1 play nothing. SelectOptionalIdle stands last so that it is asked only when
    // none of the cheaper tests has settled the matter; only its answer counts, not the value it
    // fills in.
    if (kind == 0 || kind == 1 || mPerson->IsCarryingDCObject() || mAnimator->SelectOptionalIdle(optional))
        StopPassiveInfluenceAnimation();
    else if (mAwareFlags & kInfluenceLoading)
    {
        // The wanted animation can change while the first is still loading. A different id drops
        // the pending request, and a later check starts afresh; the same id is simply tried again.
        if (anim != mInfluenceAnimId)
            StopPassiveInfluenceAnimation();
        else
            StartPassiveInfluenceAnimation(anim);
    }
    else
    {
        mInfluenceAnimId = anim;
        StartPassiveInfluenceAnimation(anim);
    }
    // Reached even when the animation was just stopped, so a person can look at the source without
    // playing anything. The source also replaces an object held for a tree, and the killed mark is
    // cleared because it spoke of the old one.
    cXObject* source = influence->GetObject();
    if (source && (!mAwareObject || mAwareObject != source))
    {
        HoldObject(source);
        mLookMode = 1;
        mAwareFlags |= kInfluenceObject;
        mAwareFlags &= ~static_cast<unsigned int>(kObjectKilled);
    }
}

// Made to be called again on later frames. A resident animation starts and returns true; otherwise
// a preload is requested once, false comes back, and a later call finds it loaded. The track must
// also be free, so a fading animation finishes before the next begins.
bool AwarenessManager::StartPassiveInfluenceAnimation(unsigned int anim)
{
    if ((mAwareFlags & kInfluencePlaying) || anim == 0 || !mController || mController->IsTrackValid(kInfluenceTrack))
        return false;
    if (const ERAnim* resident = SAnimator2::LoadedAnim(anim))
    {
        EACTrack* track = mController->SetTrackAnim(kInfluenceTrack, anim, -1, -1.0f, nullptr);
        if (!track)
            return false;
        track->m_def.endMode = EAnimDef::kLoop;
        // Starting almost invisible and blending to 1 over 0.4 seconds avoids a jump in the pose.
        mController->SetTrackIntensity(track, 0.0001f, true);
        mController->SetTrackBlendSmooth(track, 1.0f, kAwarenessBlendTime, kBlendTolerance);
        mController->SetTrackBlendFactors(track, AdultTavAnimator::s_UpperBodyIndexArray, SAnimator2::kCarryMaskNodes);
        mInfluenceAnim = const_cast<ERAnim*>(resident);
        mInfluenceAnim->AddRef();
        mInfluenceAnimId = anim;
        mAwareFlags &= ~static_cast<unsigned int>(kInfluenceLoading);
        mAwareFlags |= kInfluencePlaying;
        mInfluenceAnimTimer = 0.0f;
        return true;
    }
    if (!(mAwareFlags & kInfluenceLoading))
    {
        if (mAnimator)
            mAnimator->PreloadAnim(anim);
        mAwareFlags |= kInfluenceLoading;
    }
    return false;
}

// May be called when nothing plays, and is called so in many frames. It cancels a pending load,
// fades the track, drops the reference and forgets the object if an influence supplied it.
void AwarenessManager::StopPassiveInfluenceAnimation()
{
    mAwareFlags &= ~static_cast<unsigned int>(kInfluenceLoading);
    // Tested before the flag is cleared below, and tied to that flag so that a track this manager
    // did not start is left alone.
    if ((mAwareFlags & kInfluencePlaying) && mController && mController->IsTrackValid(kInfluenceTrack))
        mController->SetTrackBlendSmooth(kInfluenceTrack, 0.0f, kAwarenessBlendTime, kBlendTolerance);
    mAwareFlags &= ~static_cast<unsigned int>(kInfluencePlaying);
    ReleaseInfluenceAnim();
    if (mAwareFlags & kInfluenceObject)
    {
        ForgetObject();
        mAwareFlags &= ~static_cast<unsigned int>(kInfluenceObject);
    }
}

// Fits the running influence animation to the animation state: some states give it the whole body,
// some only the upper body, and some end it. States not listed leave it as it is.
void AwarenessManager::HandlePassiveInfluenceAnimation(int state)
{
    if (!(mAwareFlags & kInfluencePlaying) || !mController)
        return;
    const auto upperBody = [this] {
        mController->SetTrackBlendFactors(kInfluenceTrack, AdultTavAnimator::s_UpperBodyIndexArray,
                                          SAnimator2::kCarryMaskNodes);
        mController->SetTrackBlendSmooth(kInfluenceTrack, 1.0f, kAwarenessBlendTime, kBlendTolerance);
    };
    switch (state)
    {
    case 0:
    case 7:
    case 8:
    case 9:
        // In these states a person whose busy field is 0 plays without the upper-body mask. A busy
        // one keeps the mask if its idle state is 0; otherwise the animation stops, as it also
        // does without a person.
        if (mPerson && mPerson->GetData(kObjectDataBusy) == 0)
        {
            mController->SetTrackBlendFactors(kInfluenceTrack, nullptr, 0);
            mController->SetTrackBlendSmooth(kInfluenceTrack, 1.0f, kAwarenessBlendTime, kBlendTolerance);
        }
        else if (mPerson && mPerson->GetIdleState() == 0)
            upperBody();
        else
            StopPassiveInfluenceAnimation();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
    case 13:
    case 14:
    case 21:
    case 23:
        upperBody();
        break;
    case 5:
    case 6:
    case 10:
    case 22:
        StopPassiveInfluenceAnimation();
        break;
    default:
        break;
    }
}
