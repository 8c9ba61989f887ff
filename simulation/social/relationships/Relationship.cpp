/*
 * Ties together the parts of one pair's relationship: short-term context, long-term state, two
 * records of learned facts and a one-step undo snapshot. Most methods pick the right part or the
 * right side of the pair and forward the call, so the rules on liking and state stay in those
 * parts. An object is either built whole from two persons or built as a shell and filled by
 * DoStream. What one person knows is kept in the record about the other, so every learning method
 * has to cross sides. UndoRelationship relies on an earlier BackUpRelationshipAttributes.
 */
#include "simulation/social/relationships/Relationship.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/rules/SocialRuleRows.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <bit>

namespace Simulation::Socializing
{

namespace
{

// Maps an empty slot to 0, so 0 can never be taken as identifying a person; the guid lookup and
// DoStream both depend on that.
int GuidOf(const Neighbor* tav)
{
    return tav ? tav->GetGUID() : 0;
}

// The reward that starts a relationship with a liking for the preferred sex.
constexpr int kAttractionReward = 8;

} // namespace

// Leaves the context, the long-term part and both knowledge records null. Most methods dereference
// them unchecked, so a shell must go through a reading DoStream before other use.
Relationship::Relationship(RelationshipManager* manager) : mpManager(manager) {}

// Each knowledge record is handed the person on the other side: the one about a gets b, the one
// about b gets a.
Relationship::Relationship(RelationshipManager* manager, Neighbor* a, Neighbor* b)
    : mpManager(manager), mpTav1(a), mpTav2(b), mpSTC(std::make_unique<ShortTermContext>(manager, a, b)),
      mpLTR(std::make_unique<LongTermRelationship>(this)),
      mpInfoAboutTav1(std::make_unique<InformationLearnedAboutTav>(this, b)),
      mpInfoAboutTav2(std::make_unique<InformationLearnedAboutTav>(this, a))
{
    // Runs in the body because by now every member is set, so code that follows the pointer back
    // to this object finds it whole.
    mpLTR->UpdateLTR();
    RelationshipHooks& hooks = manager->GetHooks();
    if (a && b && (hooks.HasLifetimeReward(a, kAttractionReward) || hooks.HasLifetimeReward(b, kAttractionReward)))
    {
        const float value = hooks.GetLifetimeRewardValue(kAttractionReward);
        // The value counts once for each person whose preference fits, whichever of them holds the
        // reward. With a value of 30, one match gives a liking of 30, two give 60 and none gives
        // 0.
        float liking = 0.0f;
        if (a->IsPreferedGender(b->IsMale()))
            liking += value;
        if (b->IsPreferedGender(a->IsMale()))
            liking += value;
        mpLTR->SetLiking(liking);
    }
}

Relationship::~Relationship() = default;

// Tests the first person only, so a guid that belongs to neither yields mpTav1. Callers should
// pass a member of the pair.
Neighbor* Relationship::GetOtherTav(int guid) const
{
    return guid == GuidOf(mpTav1) ? mpTav2 : mpTav1;
}

Neighbor* Relationship::GetOtherTav(const Neighbor* tav) const
{
    return tav ? GetOtherTav(tav->GetGUID()) : mpTav1;
}

InformationLearnedAboutTav* Relationship::GetInformationAbout(const Neighbor* tav)
{
    if (!tav)
        return nullptr;
    if (tav == mpTav1)
        return mpInfoAboutTav1.get();
    return tav == mpTav2 ? mpInfoAboutTav2.get() : nullptr;
}

InformationLearnedAboutTav* Relationship::GetInformationAbout(int guid)
{
    // The test against 0 keeps an empty slot, whose guid also reads as 0, from matching.
    if (guid != 0 && guid == GuidOf(mpTav1))
        return mpInfoAboutTav1.get();
    return guid != 0 && guid == GuidOf(mpTav2) ? mpInfoAboutTav2.get() : nullptr;
}

// Works one way: true marks both records, while false is ignored and erases nothing.
void Relationship::SetPartnerKnown(bool known)
{
    if (!known)
        return;
    mpInfoAboutTav1->SetPartnerKnown(true);
    mpInfoAboutTav2->SetPartnerKnown(true);
}

// The learner's knowledge lies in the record about the other person, hence the crossed indexes.
// Unlike the overload for both, this one passes false on, and a learner outside the pair changes
// nothing.
void Relationship::SetPartnerKnown(Neighbor* learner, bool known)
{
    if (learner && learner == mpTav1)
        mpInfoAboutTav2->SetPartnerKnown(known);
    else if (learner && learner == mpTav2)
        mpInfoAboutTav1->SetPartnerKnown(known);
}

void Relationship::LearnFamilyInformation()
{
    mpInfoAboutTav1->LearnFamilyInformation();
    mpInfoAboutTav2->LearnFamilyInformation();
}

bool Relationship::IsTraitKnown(const Neighbor* tav, int trait)
{
    const InformationLearnedAboutTav* info = GetInformationAbout(tav);
    return info && info->KnowsTrait(trait);
}

// Tries the pair in both directions, and for each the two values of the career flag. One hit is
// enough to mark the career known on both sides.
void Relationship::UpdateLearnedInfoForBoss()
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    auto employed = [&hooks](Neighbor* tav) {
        return tav && (hooks.GetCareer(tav, false) != 0 || hooks.GetCareer(tav, true) != 0);
    };
    auto bossOf = [&hooks](Neighbor* boss, Neighbor* worker) {
        return hooks.IsBossOf(boss, worker, false) || hooks.IsBossOf(boss, worker, true);
    };
    if ((employed(mpTav1) && bossOf(mpTav2, mpTav1)) || (employed(mpTav2) && bossOf(mpTav1, mpTav2)))
    {
        mpInfoAboutTav1->SetCareerKnown(true);
        mpInfoAboutTav2->SetCareerKnown(true);
    }
}

void Relationship::ConsiderLearningAboutTargetTav(Neighbor* actor, Neighbor* target, const SocialRule& rule)
{
    RelationshipHooks& hooks = mpManager->GetHooks();
    if (!actor || !target || hooks.GetSelectedTav() != actor)
        return;
    // From here info is what the actor knows of the target, and otherInfo is what the target knows
    // of the actor.
    InformationLearnedAboutTav* info = GetInformationAbout(target);
    InformationLearnedAboutTav* otherInfo = GetInformationAbout(actor);
    if (!info || !otherInfo)
        return;
    constexpr int kRewardObserver = 9;
    if (hooks.HasLifetimeReward(actor, kRewardObserver))
        info->LearnXTraits(5);

    const SocialLHSDataRow& lhs = rule.GetLHS();
    const SocialRHSDataRow& rhs = rule.GetRHS();
    SocialRuleHooks& ruleHooks = SocialRuleManager::GetHooks();
    auto learnEveryTrait = [target, info]() {
        std::vector<int> traits;
        target->GetTraits(traits);
        for (int trait : traits)
            info->LearnTrait(trait, true, true);
    };
    const VECTOR<int> targetTraits = lhs.IsValid() ? lhs.TargetTraits() : VECTOR<int>();
    // Only the first branch that applies runs. A rule that lists target traits therefore never
    // reaches the later branches, even when the list teaches nothing new.
    if (lhs.IsValid() && lhs.Committed() == 1)
        info->SetPartnerKnown(true);
    else if (targetTraits.size() > 0)
    {
        // Teaches one trait per exchange: the first listed one that the target has and the actor
        // does not yet know. With a list of 3, 7, 9, a target having 7 and 9 and an actor who
        // knows 7, only 9 is learned.
        for (unsigned int i = 0; i < targetTraits.size(); ++i)
        {
            const int trait = targetTraits[i];
            if (trait > 0 && target->HasTrait(trait) && !info->KnowsTrait(trait))
            {
                info->LearnTrait(trait, true, true);
                break;
            }
        }
    }
    else if (lhs.IsValid() && lhs.TargetIncreased() &&
             ruleHooks.HasIncreasedEffectiveness(target, lhs.TargetIncreased()))
        learnEveryTrait();
    else if (lhs.IsValid() && lhs.TargetDecreased() &&
             ruleHooks.HasDecreasedEffectiveness(target, lhs.TargetDecreased()))
        learnEveryTrait();
    else if (rhs.IsValid() && rhs.Learn())
    {
        // A random trait is tried only if the wealth attempt returns false, with the same chance
        // passed to both.
        const auto chance = static_cast<unsigned int>(rhs.LearnChance());
        if (!info->ConsiderLearningWhetherTavIsRich(chance))
            info->ConsiderLearningRandomTrait(chance);
    }

    if (!rhs.IsValid())
        return;
    // These lists apply whichever branch ran above, and they work in both directions. A listed
    // trait that its person lacks is skipped, so nothing untrue is learned.
    const VECTOR<unsigned int> actorRevealed = rhs.TraitsTargetLearns();
    for (unsigned int i = 0; i < actorRevealed.size(); ++i)
        if (actor->HasTrait(static_cast<int>(actorRevealed[i])))
            otherInfo->LearnTrait(static_cast<int>(actorRevealed[i]), true, true);
    const VECTOR<unsigned int> targetRevealed = rhs.TraitsActorLearns();
    for (unsigned int i = 0; i < targetRevealed.size(); ++i)
        if (target->HasTrait(static_cast<int>(targetRevealed[i])))
            info->LearnTrait(static_cast<int>(targetRevealed[i]), true, true);
}

bool Relationship::EitherTavIsPlayerTav() const
{
    const Neighbor* selected = mpManager->GetHooks().GetSelectedTav();
    // Without the null test, having nobody selected would match an empty slot.
    return selected && (selected == mpTav1 || selected == mpTav2);
}

void Relationship::MakeAcquaintances()
{
    if (!mpLTR->HasInteractionFlag(LongTermRelationship::kFlagMet))
        mpLTR->AddInteractionFlag(LongTermRelationship::kFlagMet);
}

bool Relationship::TryForceChangeState(LTR::Names state)
{
    // The pair counts as met before the change is tried, and this method does not take the flag
    // back if the attempt returns false.
    MakeAcquaintances();
    return mpLTR->TryForceChangeState(state);
}

const SocialLTRData* Relationship::GetCurrentLTRData() const
{
    return mpLTR->GetRow(mpLTR->GetState());
}

void Relationship::UpdateSTCFromOutsideConversation(Neighbor* actor, Neighbor* other, Commodity::Names commodity,
                                                    float delta)
{
    mpSTC->Update(actor, other, commodity, delta);
    mLastSTCChangeTime = mpManager->GetHooks().Now();
}

void Relationship::UpdateOnJealousy(Neighbor* actor, Neighbor* other, Commodity::Names commodity, float stcDelta,
                                    float likingDelta, bool betrayed)
{
    mpSTC->Update(actor, other, commodity, stcDelta);
    mpLTR->UpdateLiking(likingDelta);
    if (betrayed)
        mpLTR->OnHaveBeenBetrayed(other);
}

// Adds the threshold of the current short-term context to that of the long-term state; 20 and 15
// give 35. A context without a row adds 0, and the person passed in has no influence.
float Relationship::GetMoodThresholdToAcceptRequest(Neighbor*) const
{
    const SocialSTCData* context = mpManager->GetShortTermContextQuickData().GetSTCData(mpSTC->GetCurrent());
    const int fromContext = context ? context->AcceptMoodThreshold() : 0;
    return 0.0f + static_cast<float>(fromContext) + static_cast<float>(mpLTR->GetMoodThresholdForAcceptRequest());
}

// Holds a single step: each call overwrites the snapshot before it. Call it ahead of the
// interaction that may have to be undone.
void Relationship::BackUpRelationshipAttributes()
{
    mPrevious.stc = mpSTC->GetCurrent();
    mPrevious.stcValue = mpSTC->GetCurrentValue();
    mPrevious.liking = mpLTR->GetLiking();
    mPrevious.interactionFlags = mpLTR->GetInteractionFlags();
}

// Puts back both parts from the snapshot, which stays in place, so a second call returns to the
// same values. With no backup taken, the defaults would be restored, a liking of 0 and no flags
// among them.
void Relationship::UndoRelationship(Neighbor* actor)
{
    mpSTC->UndoCurrentSTC(static_cast<STC::Names>(mPrevious.stc), actor, mPrevious.stcValue);
    mpLTR->UndoCurrentLTR(mPrevious.interactionFlags, mPrevious.liking);
    mPrevious.wasPositive = true;
}

// Reading and writing share this one sequence, so the order of the calls is the saved layout;
// moving one makes existing data load into the wrong fields.
void Relationship::DoStream(ReconBuffer* buffer, int version)
{
    const bool reading = buffer->IsReading();
    int guids[2] = {GuidOf(mpTav1), GuidOf(mpTav2)};
    buffer->Recon32(guids, 2);
    if (reading)
    {
        // The persons must be found first, since the knowledge records built below take them as
        // arguments. The long-term part is created without an owner and is given this object in
        // its own DoStream call.
        mpTav1 = mpManager->GetHooks().FindTav(guids[0]);
        mpTav2 = mpManager->GetHooks().FindTav(guids[1]);
        mpSTC = std::make_unique<ShortTermContext>(mpManager);
        mpLTR = std::make_unique<LongTermRelationship>();
        mpInfoAboutTav1 = std::make_unique<InformationLearnedAboutTav>(this, mpTav2);
        mpInfoAboutTav2 = std::make_unique<InformationLearnedAboutTav>(this, mpTav1);
    }
    mpSTC->DoStream(buffer, version);
    mpLTR->DoStream(buffer, version, this);
    buffer->Recon32(&mStamp1);
    buffer->Recon32(&mLastSTCChangeTime);
    buffer->Recon32(&mStamp3);
    mpInfoAboutTav1->DoStream(buffer, version, this);
    mpInfoAboutTav2->DoStream(buffer, version, this);
    buffer->ReconBool(&mPrevious.wasPositive);
    // The floats travel as their 32-bit patterns, which keeps them exact: 1.0 is stored as
    // 0x3F800000. When reading, these locals are overwritten by the buffer and turned back into
    // floats at the end.
    unsigned int stcValue = std::bit_cast<unsigned int>(mPrevious.stcValue);
    unsigned int liking = std::bit_cast<unsigned int>(mPrevious.liking);
    buffer->Recon32(&mPrevious.stc);
    buffer->Recon32(&stcValue);
    buffer->Recon32(&liking);
    buffer->Recon32(&mPrevious.interactionFlags);
    if (reading)
    {
        mPrevious.stcValue = std::bit_cast<float>(stcValue);
        mPrevious.liking = std::bit_cast<float>(liking);
    }
}

} // namespace Simulation::Socializing
