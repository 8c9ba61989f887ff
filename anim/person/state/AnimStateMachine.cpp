// Each frame the animator settles where the person moves (land, water, kite
// or vehicle), which of its animation states it is in, and lets that
// state's handler drive the controller.
#include "anim/person/core/TavAnimators.h"
#include "anim/person/look/AwarenessManager.h"

#include "engine/core/EEngine.h"
#include "simulation/base/common/SocialManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"

namespace
{

// Person data: the outfit cell that the surface forces to the swimsuit, and
// the locomotion state's mirror.
constexpr int kPersonDataOutfit = 2;
constexpr int kPersonDataLocomotion = cXPerson::kWaterStateEntry;
// Object data field 2: a player-steered person with it set is busy.
constexpr int kObjectDataBusy = 2;
// The person's outdoor surfaces that put it in its swimsuit.
constexpr int kSurfaceWater = 3;
// Leaving the water gives the person something to talk about.
constexpr int kTopicLeftWater = 76;
// A person whose record has this service type is put back on land as the last step of the
// locomotion choice, whatever the surface check decided.
constexpr int kServiceTypeOnLand = 3;
constexpr int kTraitFireproof = 0x11000007;
// The clothes-change spin, by state.
constexpr int kSwirlAnims[3] = {97, 98, 99};

unsigned int StdAnim(cXPerson* person, int index)
{
    AnimRef anim;
    GetStdAnimRef(person, index, anim);
    return anim.id;
}

} // namespace

// The frame time is scaled by both multipliers, so a zero in either one stops the turning that
// uses this step. With 0.5, 3 and 1 the step is 1.5.
float SAnimator2::FrameStep() const
{
    return _dt * mTimeMultiplier * mPauseMultiplier;
}

// Locomotion is settled first because the handlers pick their animations from it. After that a
// route wins over player steering: while mFollowStatus is 1 the function returns before any of the
// player branches, even when the player has control.
void SAnimator2::updateMovementState()
{
    UpdateLocomotionState(GetCurrentLocomotionState());
    if (mFollowStatus == 1)
    {
        // A missing list and an empty one both mean the route is over. Status, mode and node index
        // are reset together so the next route starts from the beginning. Player steering resumes
        // on the next frame, since this one returns here.
        if (!mDestList || mDestList->empty())
        {
            if (mDestList)
                mDestList->clear();
            mFollowStatus = 0;
            mFollowMode = 0;
            mRouteNodeIndex = 0;
            return;
        }
        if (mAnimState != kAnimStateNoHandler)
            moveAnimation();
        return;
    }
    if (!(mFlags & kPlayerControl))
        return;
    if (IsKiteSurfing())
        updateKiteSurfFreeMoveState();
    else if (UseSwirlingStates())
        updateSwirlState();
    else
        updateFreeMoveState();
}

// More than a getter: it writes the person's stored state and fires the side effects of a change.
// It returns the new state but leaves mLocomotionState at the stored one, so that
// UpdateLocomotionState, called right after with the result, can see the difference and unload
// animations.
int SAnimator2::GetCurrentLocomotionState()
{
    if (!mPerson)
        return mLocomotionState;
    // The change is judged against the stored state, which this frame's
    // answer replaces.
    const int previous = mPerson->GetPersonData(kPersonDataLocomotion);
    int state = previous;
    mLocomotionState = state;
    // Never placed yet: the stored state stands, whatever lies beneath.
    if (mPos == EVec3())
        return state;
    const bool selected = IsSelectedPerson();
    Neighbor* record = mPerson->GetNeighbor();
    PersonAnimServices& services = GetPersonAnimServices();
    // With surface checks off, or for a person not spawned, the surface is ignored and only the
    // kite and service type rules below can alter the stored state.
    if (services.AreSurfaceChecksEnabled() && GetSpawnerManager().IsTavSpawned(mPerson))
    {
        const int surface = services.GetSurfaceType(mPerson);
        if (!selected)
        {
            const bool outdoors = mPerson->GetData(kFieldRoom) == 0;
            if (outdoors && (surface == 2 || surface == 3 || surface == 8) &&
                mPerson->GetPersonData(kPersonDataOutfit) != 2)
            {
                mPerson->SetPersonData(kPersonDataOutfit, 2);
                mForcedSwimData = true;
            }
            else if (mForcedSwimData && mPerson->GetPersonData(kPersonDataOutfit) == 2)
            {
                mPerson->SetPersonData(kPersonDataOutfit, 0);
                mForcedSwimData = false;
            }
        }
        // Swimming and kiting both need surface 3. For example, a swimmer who reaches surface 2
        // goes to land, and a walker who reaches surface 3 starts swimming, while a kite rider on
        // surface 3 is left as is.
        if ((state == kLocomotionSwim || state == kLocomotionKiteSurf) && surface != kSurfaceWater)
            state = kLocomotionLand;
        else if (state == kLocomotionLand && surface == kSurfaceWater)
        {
            state = kLocomotionSwim;
            if (record)
                record->OnStartSwimming();
            // Going from land into the water puts out the fire.
            mPerson->SetIsBurning(false);
        }
    }
    // Only the selected person rides a kite.
    if (state == kLocomotionKiteSurf && !selected)
    {
        state = kLocomotionSwim;
        if (record)
            record->OnStartSwimming();
    }
    // This comes last so that it overrides both the surface and the kite rule.
    if (record && record->GetServiceNPCType() == kServiceTypeOnLand)
        state = kLocomotionLand;
    if (state != previous)
    {
        // The stored state must be written here, because the next frame reads it back as the
        // previous one. Without it the same change would be found again and its effects repeated
        // each frame.
        mPerson->SetPersonData(kPersonDataLocomotion, static_cast<short>(state));
        mVelocity = EVec3();
        mFlags &= ~static_cast<unsigned int>(kLocomotionFresh);
        if (state == kLocomotionKiteSurf)
            EnterKiteSurfingMode();
        if (previous == kLocomotionKiteSurf)
            LeaveKiteSurfingMode();
        // From swimming the rules above can only lead to land, so the topic is added only on
        // really leaving the water. Giving up the kite adds none.
        if (previous == kLocomotionSwim)
        {
            // The cast gives null when the manager is absent or of another type, and a person
            // without a record has none, so in those cases the topic is dropped.
            auto* social =
                record ? dynamic_cast<Simulation::Socializing::SocialManager*>(record->GetSocialManager()) : nullptr;
            if (social)
                social->AddTopic(kTopicLeftWater, nullptr);
        }
    }
    return state;
}

void SAnimator2::UpdateLocomotionState(int state)
{
    // An unchanged state must leave early, or the optional animations would be unloaded every
    // frame.
    if (state == mLocomotionState)
        return;
    UnloadDCOptionalMotionAnims();
    UnloadOptionalIdleAnim();
    UnloadPendingLongIdleAnim();
    mLocomotionState = state;
    if (mController->ExecutingFlags() & 0x2)
        mFlags &= ~static_cast<unsigned int>(kLocomotionFresh);
}

// Turns a land animation index into the one for the current locomotion. Index 18 stays 18 on land,
// becomes 100 when burning and 84 when swimming; on a kite it is unchanged. Pass only land
// indexes: a swim result fed back in while swimming, such as 84, falls to the default and comes
// out as 83.
int SAnimator2::GetLocomotionAnimIndex(int index) const
{
    if (mLocomotionState == kLocomotionLand)
    {
        const Neighbor* record = mPerson ? const_cast<cXPerson*>(mPerson)->GetNeighbor() : nullptr;
        // A person without a record cannot have the trait and so gets the burning animations.
        if (mPerson && mPerson->IsBurning() && !(record && record->HasTrait(kTraitFireproof)))
        {
            if (index == 18 || index == 20 || index == 59)
                return 100;
            if (index == 21)
                return 101;
        }
        return index;
    }
    if (mLocomotionState != kLocomotionSwim)
        return index;
    // Several land indexes share one swim animation, so the mapping cannot be reversed. An index
    // not listed gives 83 and is never passed through.
    switch (index)
    {
    case 14:
        return 78;
    case 8:
    case 29:
        return 79;
    case 6:
    case 31:
        return 80;
    case 17:
    case 33:
        return 81;
    case 4:
    case 35:
        return 82;
    case 18:
    case 20:
    case 59:
        return 84;
    case 21:
        return 85;
    case 49:
    case 50:
        return 86;
    default:
        return 83;
    }
}

// The pregnant walk is tested before the base class, so it also wins over burning: 18 gives 87,
// not 100. Index 21 is not replaced here and still becomes 101 when burning. Off land the base
// class decides alone.
int AdultFemaleTavAnimator::GetLocomotionAnimIndex(int index) const
{
    if (mLocomotionState == kLocomotionLand && mPerson)
    {
        const Neighbor* record = const_cast<cXPerson*>(mPerson)->GetNeighbor();
        if (record && record->ShouldUsePregnantWalk() && (index == 18 || index == 20 || index == 59))
            return 87;
    }
    return SAnimator2::GetLocomotionAnimIndex(index);
}

// Answers true in every case but one: the player has control, there is no route, and the person is
// present, not in motive failure, not a ghost and not in an interaction, with its skill track
// finished.
bool SAnimator2::IsSimulatorControlled() const
{
    if (!(mFlags & kPlayerControl) || IsRouting() || !mPerson)
        return true;
    const Neighbor* record = const_cast<cXPerson*>(mPerson)->GetNeighbor();
    if (record && record->IsInMotiveFailure())
        return true;
    if (mPerson->IsGhost() || mPerson->GetCurrentInteractionStackObject())
        return true;
    // A skill animation still playing out keeps the player from taking over until it completes.
    return !mController->IsTrackAnimComplete(kSkillTrack);
}

// The cases are tried in order of priority: a route, then the impatient idle, then player
// steering, then whatever the simulator's tracks are playing. The result is kept in a local until
// the end, so the old state is still known when the change is handled.
void SAnimator2::setAnimationState()
{
    int state = mAnimState;
    if (mFollowStatus == 1)
    {
        switch (mFollowMode)
        {
        case kFollowWalk:
            state = kAnimStateWalkRun;
            break;
        case kFollowStartTurn:
            state = kAnimStateStartTurn;
            break;
        case kFollowEndTurn:
            state = kAnimStateEndTurn;
            break;
        // At the end of the route a turn is needed only if the person's direction still differs
        // from mFacing; otherwise the state stays as it was.
        case kFollowFaceAtEnd:
            if (getPersonDirection() != mFacing)
                state = kAnimStateEndTurn;
            break;
        default:
            break;
        }
    }
    else if (mAnimState == kAnimStateImpatientIdle)
    {
        // Without a person the idle value is 0, so the branch below, which uses the person, is
        // entered only when there is one.
        const int idle = mPerson ? mPerson->GetIdleState() : 0;
        if (idle == 1 || idle == 2)
        {
            mDesiredAnimState = kAnimStatePlayerIdle;
            state = kAnimStatePlayerIdle;
            mPerson->SetIdlePlayerTavAutonomous();
        }
    }
    else if (!IsSimulatorControlled())
    {
        // Busy comes first. Otherwise only states ordered before the player idle are raised to it,
        // so a walk, run or turn chosen by updateFreeMoveState must stay after it in the
        // enumeration to survive this step.
        if (mPerson && mPerson->GetData(kObjectDataBusy) != 0)
            state = kAnimStatePlayerBusyIdle;
        else if (mAnimState < kAnimStatePlayerIdle)
            state = kAnimStatePlayerIdle;
    }
    else
    {
        const eTrackFlags executing = mController->ExecutingFlags();
        // Nothing executing counts as idle. The idle bit is tested before the skill idle bit, so
        // it wins when both are set.
        if (!(executing & kTrackExecuting) || (executing & kIdleTrack))
            state = kAnimStateTreeIdle;
        else if (executing & kIdleSkillTrack)
            state = kAnimStateTreeSkillIdle;
        else
            state = kAnimStateTreeSkill;
    }
    if (state != mAnimState)
    {
        // Must run before the assignment below, while mAnimState still holds the state being left.
        CheckOptionalMotionAnimStatusOnStateChange(state);
        mAnimState = state;
    }
}

void SAnimator2::handleAnimState()
{
    switch (mAnimState)
    {
    case kAnimStateTreeIdle:
    case kAnimStatePlayerBusyIdle:
    case kAnimStatePlayerIdle:
        handleIdleAnimation();
        break;
    case kAnimStateWalkRun:
        handleWalkRunAnimation();
        break;
    case kAnimStateStartTurn:
    case kAnimStateEndTurn:
    case kAnimStateShuffleTurn:
        handleTurnAnimation();
        break;
    case kAnimStateTreeSkillIdle:
        handleSkillIdleAnimation();
        break;
    case kAnimStateImpatientIdle:
        handleImpatientIdleAnimation();
        break;
    case kAnimStateRunStop:
        handleRunStopAnimation();
        break;
    case kAnimStateFreeWalk:
    case kAnimStateFreeRun:
        handleFreeMoveWalkRunAnimation();
        break;
    default:
        // The skill plays by itself; the kite's carves are handled by the
        // kite; the rest are never entered.
        break;
    }
}

void SAnimator2::updateRenderAnimation()
{
    if (IsKiteSurfing())
    {
        updateKiteSurfOrientation();
        updateKiteSurfPosition();
        handleKiteSurfAnimation();
        UpdateKiteSurfingLoop();
    }
    else if (!IsInVehicle() && GetDisplayTav())
    {
        // The handlers drive what a display shows. Without one (the headless
        // game) nobody sees the person, and an idle chosen afresh every frame
        // would only take the name of the skill the tree is loading.
        if (UseSwirlingStates())
            handleSwirlAnimation();
        else
            handleAnimState();
    }
    if (!mPerson)
        return;
    // Held in another person's arms: the holder's hand places it.
    cXObject* container = mPerson->GetContainer();
    // A held person takes level and position from its holder's side and returns early, so the
    // awareness, placement and particle steps below are skipped for it.
    if (container && container->IsPerson() && mPerson->GetContainedSlotNum() == 0)
    {
        mPerson->SetLevel(container->GetLevel());
        const FTilePt at = mPerson->GetLocation();
        SetPos(static_cast<float>(at.x), static_cast<float>(at.y));
        PersonDisplay* display = GetDisplayTav();
        EAnimController* holder = container->GetAnimController();
        if (display && display->GetIsModelLoaded() && holder)
        {
            EMat4 orient;
            holder->CalcNodeOrient(56, orient);
            display->SetOrient(orient);
            mController->Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
        }
        return;
    }
    if (mPosDirty)
    {
        // Cleared before the teleport, so a request raised during it would last until the next
        // frame.
        mPosDirty = false;
        const FTilePt at = mPerson->GetLocation();
        Teleport(static_cast<float>(at.x), static_cast<float>(at.y), true);
    }
    if (mElevation == kUnknownHeight)
        UpdatePos(EVec2(mPos.x, mPos.y));
    // Comes after the height update so that zero has the last word for a container placed on the
    // water surface.
    if (container && container->WaterSurfacePlacement())
        mElevation = 0.0f;
    if (mAwareness)
        mAwareness->HandleAwarenessAnimations(mAnimState);
    PersonDisplay* display = GetDisplayTav();
    if (display && display->GetIsModelLoaded() && mController->IsEnabled())
        positionCharacter();
    updateParticles();
}

// A pending turn is handled first and ends the frame. Then come the impatient idle and the run
// stop, each of which can hold the state for several frames, and only after them is the desired
// state taken over.
void SAnimator2::updateFreeMoveState()
{
    const float step = FrameStep();
    if (mDesiredFacing != kNoFacing)
    {
        const float delta = getDeltaDirFromDesiredDir(mDesiredFacing);
        if (delta == 0.0f)
            SetNextStateFromCompletedTurn();
        else
        {
            if (mRequestedFacing == kNoFacing)
                mRequestedFacing = mFacing;
            if (mAnimState == kAnimStatePlayerIdle && mPerson)
                GetObjectSoundPlayer().QuietBySourceID(mPerson->GetID());
            // Only a person standing or stopping shuffles round. One already walking or running
            // keeps its state and turns while moving.
            if (mAnimState == kAnimStatePlayerIdle || mAnimState == kAnimStateRunStop)
            {
                initShuffleRotation(delta);
                LoadDCOptionalMotionAnims();
                UnloadOptionalIdleAnim();
                UnloadPendingLongIdleAnim();
                mAnimState = kAnimStateShuffleTurn;
                if (mLocomotionState == kLocomotionSwim)
                    mTurnStartFacing = mFacing;
            }
            // Once the turn reports it is finished, both facings are cleared so that the next
            // frame gets past this block.
            if (rotateAnimation(step, mDesiredFacing, delta))
            {
                mDesiredFacing = kNoFacing;
                mRequestedFacing = kNoFacing;
                SetNextStateFromCompletedTurn();
            }
        }
        setPersonDirection(mFacing);
        return;
    }
    if (mAnimState == kAnimStateImpatientIdle)
    {
        if (mDesiredAnimState == kAnimStateImpatientIdle)
        {
            // The track's completion counts only once the playing flag is set, so an idle that
            // finished earlier does not end the impatient one.
            if ((mFlags & kImpatientPlaying) && mController->IsTrackAnimComplete(kIdleTrack))
            {
                mDesiredAnimState = kAnimStatePlayerIdle;
                mAnimState = kAnimStatePlayerIdle;
                mFlags &= ~static_cast<unsigned int>(kImpatientPlaying);
                UnloadDCOptionalMotionAnims();
                UnloadOptionalIdleAnim();
                UnloadPendingLongIdleAnim();
                if (mPerson)
                    mPerson->SetIdlePlayerTavAutonomous();
            }
            return;
        }
        mFlags &= ~static_cast<unsigned int>(kImpatientPlaying);
        clearImpatientIdleAnimation();
    }
    if (mDesiredAnimState == kAnimStatePlayerIdle)
    {
        // A run does not drop straight to idle but passes through the run stop, as does a walk
        // whose outgoing track carries the 0x2 flag.
        const EACTrack* outgoing = mController->GetFirstOutgoingTrack();
        if (mAnimState == kAnimStateFreeRun ||
            (mAnimState == kAnimStateFreeWalk && outgoing && (outgoing->m_flags & 0x2)))
        {
            mFlags &= ~static_cast<unsigned int>(kRunStopChosen);
            mAnimState = kAnimStateRunStop;
            UnloadDCOptionalMotionAnims();
            return;
        }
        if (mAnimState == kAnimStateRunStop)
        {
            // The stop holds until its track completes, but only while idle is still desired. If
            // the player asks to walk meanwhile, this block is skipped and the walk starts at
            // once.
            if (mController->IsTrackAnimComplete(kIdleTrack))
            {
                mFlags &= ~static_cast<unsigned int>(kRunStopChosen);
                mAnimState = kAnimStatePlayerIdle;
                UnloadDCOptionalMotionAnims();
            }
            return;
        }
    }
    // A carrier walks instead of running. The desired state stays at run, so the run begins once
    // the object is put down.
    if (mDesiredAnimState == kAnimStateFreeRun && mPerson && mPerson->IsCarryingDCObject())
    {
        LoadDCOptionalMotionAnims();
        mAnimState = kAnimStateFreeWalk;
        return;
    }
    if (mDesiredAnimState != mAnimState)
    {
        CheckOptionalMotionAnimStatusOnStateChange(mDesiredAnimState);
        mAnimState = mDesiredAnimState;
    }
}

// A finished turn cannot stay a shuffle, so a desired shuffle ends as the player idle. The
// carrying rule matches the one in updateFreeMoveState.
void SAnimator2::SetNextStateFromCompletedTurn()
{
    mTurnStartFacing = mFacing;
    if (mDesiredAnimState == kAnimStateShuffleTurn || mDesiredAnimState == kAnimStatePlayerIdle)
    {
        UnloadDCOptionalMotionAnims();
        mAnimState = kAnimStatePlayerIdle;
    }
    else if (mDesiredAnimState == kAnimStateFreeRun && mPerson && mPerson->IsCarryingDCObject())
    {
        LoadDCOptionalMotionAnims();
        mAnimState = kAnimStateFreeWalk;
    }
    else if (mDesiredAnimState != mAnimState)
    {
        CheckOptionalMotionAnimStatusOnStateChange(mDesiredAnimState);
        mAnimState = mDesiredAnimState;
    }
}

bool SAnimator2::IsChangingClothes() const
{
    const PersonDisplay* display = GetDisplayTav();
    return display && display->GetIsChangingOutfit();
}

// The states are tested as well as the outfit change, so the closing spin can play out after the
// change itself is done.
bool SAnimator2::UseSwirlingStates() const
{
    return IsChangingClothes() || mAnimState == kAnimStateSwirlStart || mAnimState == kAnimStateSwirlLoop ||
           mAnimState == kAnimStateSwirlEnd;
}

// Steps from start to loop to end and back to the player idle. A change that finishes during the
// start still passes through the loop, and one that begins during the end waits for the idle
// before starting a new spin.
void SAnimator2::updateSwirlState()
{
    const EACTrack* executing = mController->GetExecutingTrack();
    // No executing track counts as done, otherwise the start or end state could wait forever.
    const bool done = !executing || mController->IsTrackAnimComplete(kTrackExecuting);
    switch (mAnimState)
    {
    case kAnimStateSwirlStart:
        if (done)
            mAnimState = kAnimStateSwirlLoop;
        break;
    case kAnimStateSwirlEnd:
        if (done)
            mAnimState = kAnimStatePlayerIdle;
        break;
    case kAnimStateSwirlLoop:
        if (!IsChangingClothes())
            mAnimState = kAnimStateSwirlEnd;
        break;
    default:
        if (IsChangingClothes())
            mAnimState = kAnimStateSwirlStart;
        break;
    }
}

void SAnimator2::handleSwirlAnimation()
{
    // Clothes can be changing before updateSwirlState has entered a swirl state, and then nothing
    // is played. The check also keeps the index below within 0 to 2, which relies on start, loop
    // and end being consecutive: the end state gives 2 and so animation 99.
    if (mAnimState < kAnimStateSwirlStart || mAnimState > kAnimStateSwirlEnd || !mPerson)
        return;
    const unsigned int anim = StdAnim(mPerson, kSwirlAnims[mAnimState - kAnimStateSwirlStart]);
    if (anim == 0)
        return;
    // This runs every frame, and setting the same animation again would replace the track already
    // playing it.
    const EACTrack* executing = mController->GetExecutingTrack();
    if (executing && executing->m_animId == anim)
        return;
    mController->SetTrackAnim(kTrackExecuting, anim, -1, -1.0f, nullptr);
}
