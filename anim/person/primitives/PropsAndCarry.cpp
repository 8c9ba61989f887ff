// What a person wears and carries: props (models attached to the
// skeleton), the hand and bone positions object slots ask for, and the
// carry track, whose per-node factors keep the carry pose to the arms.
#include "anim/person/core/TavAnimators.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/base/chunk/PropRefRow.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"

#include <cmath>

namespace
{

// Times handed to SetTrackBlendSmooth: the longer one fades a carry in or out, the shorter one
// brings a carry back after an overriding animation.
struct BlendingTweakTool
{
    static constexpr float kCarryBlendTime = 0.6f;
    static constexpr float kDefaultBlendTime = 0.2f;
};

// The intensity an overriding animation leaves the carry track at.
constexpr float kCarryOverrideIntensity = 0.0001f;
constexpr int kStdCarry = 38;
// The carried object's kind (its definition's 16-bit entry 5) that has a
// carry animation of its own.
constexpr unsigned int kDefinitionKindOffset = 10;
constexpr short kKindFireExtinguisher = 108;
constexpr short kKindMetalDetector = 57;

// Object slot 0 decides what counts as held. A null person, a missing slot or an occupant of 0 all
// give null, so callers need only the one test.
cXObject* HeldObject(const cXPerson* person)
{
    const ObjectSlot* held = person ? person->GetObjectSlot(0) : nullptr;
    return held && held->occupant != 0 ? cXObject::GetObjectFromID(held->occupant) : nullptr;
}

unsigned int StdCarryAnim(cXPerson* person)
{
    AnimRef anim;
    GetStdAnimRef(person, kStdCarry, anim);
    return anim.id;
}

// Returns 0 when the object has no carry animation of its own, and the caller then leaves the
// track as it is.
unsigned int SpecialCarryAnim(const cXObject* object)
{
    // The offset counts bytes: entry 5 at two bytes each is 10. A null object yields 0, which
    // matches neither kind and falls to the default.
    switch (object ? object->GetDefField(kDefinitionKindOffset) : 0)
    {
    case kKindFireExtinguisher:
        return EResourceManager::CalcId("A_CARRY_RARM_FIRE_EXTINGUISHER_DC");
    case kKindMetalDetector:
        return EResourceManager::CalcId("A2O_METAL_DETECTOR_CARRY");
    default:
        return 0;
    }
}

// Both ends of a range are included, so {14, 18} sets the five nodes 14 to 18. Nothing here checks
// bounds: each last node must be below kCarryMaskNodes.
void FillMask(float (&mask)[SAnimator2::kCarryMaskNodes], std::initializer_list<std::pair<int, int>> ranges)
{
    for (float& factor : mask)
        factor = 0.0f;
    for (const auto& [first, last] : ranges)
        for (int node = first; node <= last; ++node)
            mask[node] = 1.0f;
}

} // namespace

// The list owns the new item, and the item stands for one loader reference that RemoveProp gives
// back. Duplicates are not looked for here; Dress takes care of that.
void SAnimator2::AddProp(unsigned int modelId, bool drawFlag)
{
    auto* item = new EPropItem;
    item->modelId = modelId;
    item->drawFlag = drawFlag ? 1 : 0;
    // The model arrives later; drawing looks it up until it has.
    item->model = static_cast<ERModel*>(_modelman.AddRefAsync(modelId));
    mProps.push_back(item);
}

// An index past the end is ignored. Later props move down by one, so indices obtained before the
// call may no longer fit.
void SAnimator2::RemoveProp(unsigned int index)
{
    if (index >= mProps.size())
        return;
    EPropItem* item = mProps[index];
    // The reference is released through the item's modelId, so this has to come before the delete.
    _modelman.DelRefAsync(item->modelId, kDelRefDefault);
    delete item;
    mProps.erase(mProps.begin() + static_cast<std::ptrdiff_t>(index));
}

void SAnimator2::removeAllProps()
{
    // Works from the back, so with three props it removes 2, 1, 0 and no remaining prop changes
    // its index.
    while (!mProps.empty())
        RemoveProp(static_cast<unsigned int>(mProps.size() - 1));
}

int SAnimator2::getIndexOfPropID(unsigned int modelId) const
{
    for (std::size_t i = 0; i < mProps.size(); ++i)
        if (mProps[i]->modelId == modelId)
            return static_cast<int>(i);
    return -1;
}

// Returns false, with nothing changed, for a null prop, a missing person or a row that has no
// model id for this person's age.
bool SAnimator2::Dress(const PropRef* prop)
{
    if (!prop || !mPerson)
        return false;
    const PropRefRow row(*prop);
    const unsigned int id = row.GetCorrectID(mPerson->IsAdult());
    if (id == 0)
        return false;
    // Taking off the same model first keeps it from being listed twice; the prop ends up last in
    // the list with the row's current flag.
    Undress(prop);
    AddProp(id, row.GetFlags() != 0);
    return true;
}

// Finds the prop by the id the row gives for the person's age, the same lookup Dress makes. A prop
// that is not worn is left alone.
void SAnimator2::Undress(const PropRef* prop)
{
    if (!prop || !mPerson)
        return;
    const int index = getIndexOfPropID(PropRefRow(*prop).GetCorrectID(mPerson->IsAdult()));
    if (index >= 0)
        RemoveProp(static_cast<unsigned int>(index));
}

// Answers true in every case, so the result does not tell whether a model was requested. Nothing
// is added to mProps.
bool SAnimator2::PreloadDress(const PropRef* prop)
{
    if (!prop || !mPerson)
        return true;
    const unsigned int id = PropRefRow(*prop).GetCorrectID(mPerson->IsAdult());
    if (id != 0)
        _modelman.PreloadResource(id);
    return true;
}

void SAnimator2::DrawProps(ERC* rc, bool onlyFlagged, EShader*)
{
    PersonDisplay* display = GetDisplayTav();
    if (display && display->HasQueuedOperation())
        return;
    PersonAnimServices& services = GetPersonAnimServices();
    for (EPropItem* item : mProps)
    {
        // The lookup is repeated on each draw until it yields a model, which is then kept in the
        // item.
        if (!item->model)
            item->model = static_cast<ERModel*>(_modelman.GetRef(item->modelId));
        if (item->model && (!onlyFlagged || item->drawFlag))
            services.DrawProp(rc, item->model, item->drawFlag, false);
    }
}

void SAnimator2::DrawPropsShadow(ERC* rc)
{
    PersonDisplay* display = GetDisplayTav();
    if (display && display->HasQueuedOperation())
        return;
    PersonAnimServices& services = GetPersonAnimServices();
    for (EPropItem* item : mProps)
    {
        if (!item->model)
            item->model = static_cast<ERModel*>(_modelman.GetRef(item->modelId));
        // Only flagged props cast a shadow, whereas DrawProps leaves that choice to its caller.
        if (item->model && item->drawFlag)
            services.DrawProp(rc, item->model, item->drawFlag, true);
    }
}

// Looks only at models already stored in their items. A prop whose model is still null does not
// count, so the answer can change once a draw has filled it in.
bool SAnimator2::PropsHaveAlpha() const
{
    PersonAnimServices& services = GetPersonAnimServices();
    for (const EPropItem* item : mProps)
        if (item->model && services.ModelHasAlpha(item->model))
            return true;
    return false;
}

// Slots 0 and 1 go through mBoneIndex, slot 2 uses node 0. When the result is false, orient has
// not been written, so callers must test it.
bool SAnimator2::GetSlotOrient(EMat4& orient, unsigned int slot) const
{
    const int nodes = mController->GetNodeCount();
    auto valid = [nodes](int node) { return node >= 0 && node < nodes; };
    switch (slot)
    {
    case 0:
    case 1:
        if (!valid(mBoneIndex[slot]))
            return false;
        mController->CalcNodeOrient(mBoneIndex[slot], orient);
        return true;
    case 2:
        if (!valid(0))
            return false;
        mController->CalcNodeOrient(0, orient);
        // Minus a quarter turn about X, -90 degrees in radians.
        orient.PostRotateX(-1.5707964f);
        return true;
    default:
        return false;
    }
}

// Numbers 0 and 1 are nodes from mBoneIndex, while 2 and 3 return stored positions and need no
// node. On false, position keeps its old value.
bool SAnimator2::GetBonePos(int bone, EVec3& position) const
{
    switch (bone)
    {
    case 0:
    case 1:
        if (mBoneIndex[bone] < 0 || mBoneIndex[bone] >= mController->GetNodeCount())
            return false;
        position = mController->CalcNodePos(mBoneIndex[bone]);
        return true;
    case 2:
        position = mRootOffset;
        return true;
    case 3:
        position = mAnimSphereCenter;
        return true;
    default:
        return false;
    }
}

void SAnimator2::GetBonePosAndDirForParticle(unsigned int bone, EMat4& out) const
{
    // The identity is set first, so a missing controller or a bone out of range still leaves a
    // usable matrix. A negative number passed as unsigned becomes huge and fails the range test.
    out.Id();
    if (mController && bone < static_cast<unsigned int>(mController->GetNodeCount()))
        mController->CalcNodeOrient(static_cast<int>(bone), out);
}

// The pending bit stands for one loader reference not yet handed on. The id is kept beside it so
// that ReleasePendingCarry returns the very one requested, without working it out again.
void SAnimator2::LoadCarryAsync()
{
    const unsigned int id = StdCarryAnim(mPerson);
    // A carry animation the disc does not hold would never arrive.
    if (!IsKnownAnim(id))
        return;
    mCarryAnimState |= kCarryLoadPending;
    mPendingCarryAnimId = id;
    _animman.AddRefAsync(id);
}

void SAnimator2::ReleasePendingCarry()
{
    if (!(mCarryAnimState & kCarryLoadPending))
        return;
    const unsigned int id = mPendingCarryAnimId;
    // Whether the loader has got to the request in this frame depends on
    // its thread's speed; only a served load is let go of at once.
    if (_animman.IsServed(id))
        _animman.DelRef(id, kDelRefDefault);
    else
        _animman.DelRefAsync(id, kDelRefDefault);
    mCarryAnimState &= ~kCarryLoadPending;
    mPendingCarryAnimId = 0;
}

// True once the standard carry animation is served. It clears the pending state but does not drop
// the load's reference, so the caller must note beforehand whether a load was pending and release
// it.
bool SAnimator2::CheckPendingCarryAnimation(AnimRef& anim)
{
    anim.id = StdCarryAnim(mPerson);
    if (anim.id == 0 || !_animman.IsServed(anim.id))
        return false;
    mCarryAnimState &= ~kCarryLoadPending;
    mPendingCarryAnimId = 0;
    return true;
}

// The mask must hold kCarryMaskNodes factors. A null track is ignored, which lets the overload
// below pass on whatever the flag lookup finds.
void SAnimator2::lockCarryArmNodes(const float* mask, EACTrack* track)
{
    if (track)
        mController->SetTrackBlendFactors(track, mask, kCarryMaskNodes);
}

void SAnimator2::lockCarryArmNodes(const float* mask, int trackFlags)
{
    lockCarryArmNodes(mask, mController->GetTrackFromFlag(static_cast<eTrackFlags>(trackFlags)));
}

// Ends the carry in one of three ways: a load still pending is given up, a suspended track is
// silenced at once, and a running one fades out over 0.6.
void SAnimator2::stopCarry()
{
    PersonAnimServices& services = GetPersonAnimServices();
    if (mCarriedObjectId != 0)
    {
        // Only the id was kept, so the object may be gone by now and the lookup has to be tested.
        if (cXObject* object = cXObject::GetObjectFromID(mCarriedObjectId))
            services.SetInterestFade(object, true);
        mCarriedObjectId = 0;
    }
    if (mCarryAnimState & kCarryLoadPending)
    {
        // startCarry has not put the awaited animation on the track yet, so there is nothing of it
        // to fade.
        ReleasePendingCarry();
        return;
    }
    if (mFlags & kCarrySuspended)
    {
        // The intensity drops to zero before the track resumes; the other way round, the old pose
        // could show again.
        mController->SetTrackIntensity(mController->GetTrackFromFlag(kCarryTrack), 0.0f, true);
        // The carry is over: it is not blended back in as a resumed one is.
        mFlags &= ~static_cast<unsigned int>(kCarrySuspended);
        mController->ResumeTrack(kCarryTrack);
    }
    else
        mController->SetTrackBlendSmooth(kCarryTrack, 0.0f, BlendingTweakTool::kCarryBlendTime, 0.01f);
    clearSuspendedCarry();
    mFlags &= ~static_cast<unsigned int>(kCarryPlaying);
}

// Undoes ProcessOverrideCarry: the track runs again and then rises to full intensity. Without a
// suspended carry it does nothing.
void SAnimator2::clearSuspendedCarry()
{
    if (!(mFlags & kCarrySuspended))
        return;
    mFlags &= ~static_cast<unsigned int>(kCarrySuspended);
    mController->ResumeTrack(kCarryTrack);
    mController->SetTrackBlendSmooth(kCarryTrack, 1.0f, BlendingTweakTool::kDefaultBlendTime, 0.01f);
}

// Only starts the fade and sets the flag; updateCarryAnimation suspends the track later. Passing
// false does not bring the carry back, which is the work of clearSuspendedCarry.
void SAnimator2::ProcessOverrideCarry(bool override)
{
    if (!override)
        return;
    mFlags |= kCarrySuspended;
    const EACTrack* outgoing = mController->GetFirstOutgoingTrack();
    // Twice the outgoing track's fade time: a fade of 0.3 gives 0.6. With no outgoing track the
    // blend time is 0.
    const float blend = outgoing ? 2.0f * outgoing->m_fade.time : 0.0f;
    mController->SetTrackBlendSmooth(kCarryTrack, kCarryOverrideIntensity, blend, 0.01f);
}

void SAnimator2::updateCarryAnimation()
{
    // The track is suspended only when the fade has arrived, as suspending it sooner could freeze
    // it half way. The exact comparison relies on the fade ending on the same constant it was
    // given as target.
    if ((mFlags & kCarrySuspended) && mController->IsTrackValid(kCarryTrack) &&
        mController->GetTrackIntensity(kCarryTrack) == kCarryOverrideIntensity)
        mController->SuspendTrack(kCarryTrack);
    if (!(mFlags & kCarryPlaying) || !mPerson)
        return;
    // kCarryBehaviourOn makes this a one-time step. It is set even when the object has no special
    // animation, so the kind is not looked up on every update.
    if (GetPlayerControl() && !(mFlags & kCarryBehaviourOn) && mPerson->IsCarryingDCObject())
    {
        const unsigned int special = SpecialCarryAnim(HeldObject(mPerson));
        if (special != 0)
            mController->SetTrackAnim(kCarryTrack, special, 0, -1.0f, nullptr);
        mFlags |= kCarryBehaviourOn;
    }
    // An empty slot 0 is what ends a standard carry, for instance after the object was put down.
    if (!HeldObject(mPerson))
        stopCarry();
}

// Does nothing and reports 1, the value PlayCarryBehaviour returns when it is done; the adult and
// child versions supply their arm masks.
int SAnimator2::CarryBehavior(const AnimateNewParam*, short, AnimRef&, StackElem*)
{
    return 1;
}

// A nonzero value starts a carry animation chosen by the primitive, zero ends it. The param is
// read at once and must not be null.
int SAnimator2::PlayCarryBehaviour(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame,
                                   const float* mask, bool handsUpMask)
{
    const float blend =
        param->GetBehavior() == AnimateNewParam::kBehaviorCarryBlended ? BlendingTweakTool::kCarryBlendTime : 0.0f;
    if (value != 0)
    {
        int result = resolveSkillForPrimitive(frame, param, anim);
        if (result == 1)
            result = loadSkillAnim(anim);
        // Any result but 1 goes back to the caller before the carry track or the carry flags are
        // touched.
        if (result != 1)
        {
            UpdateAnimationValidity();
            return result;
        }
        EACTrack* track = anim.id != 0 ? mController->SetTrackAnim(kCarryTrack, anim.id, -1, -1.0f, nullptr) : nullptr;
        if (track)
        {
            mController->SetTrackIntensity(track, kCarryOverrideIntensity, true);
            mController->SetTrackBlendSmooth(track, 1.0f, blend, 0.01f);
            static const unsigned int kHandsUp = EResourceManager::CalcId("A_BOTHARMS_HANDSUP");
            // Hands-up needs both arms, so the wider mask replaces the one passed in. That call
            // finds the track by its flag, which works only after SetTrackAnim has set it up.
            if (handsUpMask && anim.id == kHandsUp)
                lockHandsUpCarryNodes();
            else
                lockCarryArmNodes(mask, track);
            if (param->GetBackwards())
            {
                // Backwards play needs both the negative speed and a start at position 1.0, from
                // where it runs down towards 0.
                mController->SetTrackSpeed(track, -mTimeMultiplier);
                MarkBackwards(track);
                mController->SetTrackPos(track, 1.0f, false);
            }
            else
                mController->SetTrackSpeed(track, mTimeMultiplier);
        }
        // With kCarryPlaying cleared, updateCarryAnimation leaves this track alone and does not
        // stop it for want of a held object.
        mFlags &= ~static_cast<unsigned int>(kCarryPlaying);
        mFlags |= kCarryBehaviourOn;
        return 1;
    }
    if (mController->IsTrackValid(kCarryTrack))
        mController->SetTrackBlendSmooth(kCarryTrack, 0.0f, blend, 0.01f);
    // If a standard carry was marked as playing, its end is recorded and kCarryBehaviourOn stays
    // set; otherwise only that flag is cleared.
    if (mFlags & kCarryPlaying)
    {
        mFlags &= ~static_cast<unsigned int>(kCarryPlaying);
        mFlags |= kCarryBehaviourEnded;
    }
    else
        mFlags &= ~static_cast<unsigned int>(kCarryBehaviourOn);
    return 1;
}

// One factor per node, 1 for nodes the track may move and 0 for the rest. Static storage starts as
// zeros, so InitStaticAnimationElements must run before a mask is used.
float AdultTavAnimator::s_RightArmCarryIndexArray[kCarryMaskNodes];
float AdultTavAnimator::s_LeftArmCarryIndexArray[kCarryMaskNodes];
float AdultTavAnimator::s_DualArmCarryIndexArray[kCarryMaskNodes];
float AdultTavAnimator::s_HeadIndexArray[kCarryMaskNodes];
float AdultTavAnimator::s_FXNodeIndexArray[kCarryMaskNodes];
float AdultTavAnimator::s_UpperBodyIndexArray[kCarryMaskNodes];
float ChildAnimator::s_RightArmCarryIndexArray[kCarryMaskNodes];

void AdultTavAnimator::InitStaticAnimationElements()
{
    FillMask(s_RightArmCarryIndexArray, {{53, 57}});
    FillMask(s_LeftArmCarryIndexArray, {{14, 18}});
    // The union of the two single-arm masks, ten nodes in all.
    FillMask(s_DualArmCarryIndexArray, {{14, 18}, {53, 57}});
    FillMask(s_HeadIndexArray, {{27, 27}});
    FillMask(s_FXNodeIndexArray, {{57, 57}});
    FillMask(s_UpperBodyIndexArray, {{11, 18}, {26, 27}, {53, 57}});
    // The child's mask is filled here too, so children also depend on this adult call.
    FillMask(ChildAnimator::s_RightArmCarryIndexArray, {{53, 57}});
}

// Can be called again while the animation loads: each call refreshes the carried object, and the
// track starts on the first one that finds the animation served.
void AdultTavAnimator::startCarry()
{
    if (!mPerson)
        return;
    cXObject* object = HeldObject(mPerson);
    mCarriedObjectId = object ? object->GetID() : 0;
    if (object && object->GetITavInstance())
        GetPersonAnimServices().SetInterestFade(object, false);
    // A valid track means a carry animation is already in place, so it is not restarted.
    if (mController->IsTrackValid(kCarryTrack))
        return;
    if (!(mCarryAnimState & kCarryLoadPending))
        LoadCarryAsync();
    AnimRef anim;
    // Has to be read before CheckPendingCarryAnimation, which clears the bit; otherwise the load's
    // reference would never be released.
    const bool pending = (mCarryAnimState & kCarryLoadPending) != 0;
    if (!CheckPendingCarryAnimation(anim))
        return;
    mFlags |= kCarryPlaying;
    EACTrack* track = mController->SetTrackAnim(kCarryTrack, anim.id, -1, -1.0f, nullptr);
    // The track holds the animation now; the load's own reference goes.
    if (pending)
        _animman.DelRef(anim.id, kDelRefDefault);
    if (!track)
        return;
    mController->SetTrackIntensity(track, 1.0f, true);
    mController->SetTrackSpeed(track, mTimeMultiplier);
    lockCarryArmNodes(s_RightArmCarryIndexArray, track);
    // An override may have begun while the animation was loading. The track then starts out
    // suspended, ready for clearSuspendedCarry to resume.
    if (mFlags & kCarrySuspended)
        mController->SuspendTrack(track);
}

int AdultTavAnimator::CarryBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame)
{
    return PlayCarryBehaviour(param, value, anim, frame, s_RightArmCarryIndexArray, true);
}

void AdultTavAnimator::lockHandsUpCarryNodes()
{
    lockCarryArmNodes(s_DualArmCarryIndexArray, static_cast<int>(kCarryTrack));
}

void AdultTavAnimator::SetFXNodeArrayBlendFactor(EACTrack* track)
{
    lockCarryArmNodes(s_FXNodeIndexArray, track);
}

// Uses the child's own mask, and passing false keeps the hands-up animation on that mask as well.
int ChildAnimator::CarryBehavior(const AnimateNewParam* param, short value, AnimRef& anim, StackElem* frame)
{
    return PlayCarryBehaviour(param, value, anim, frame, s_RightArmCarryIndexArray, false);
}
