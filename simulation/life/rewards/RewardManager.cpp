/*
 * Pays out a reward by type: AssignReward picks a member function from a table built by the
 * constructor and calls it with the tav, an amount and a data value whose meaning depends on the
 * type, such as a skill, a GUID or a rabbit hole. The functions change the tav's own data, its
 * family's funds, its managers or its relationships, and the table is the only state used here.
 * Where a manager they need is absent, they do nothing.
 */
#include "simulation/life/rewards/RewardManager.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <vector>

namespace Simulation
{

namespace
{

using Careers::CareerDataManager;
using Careers::PersonCareerManager;

// Callers add in int and the result is narrowed only after clamping, so a large sum cannot wrap as
// a short. Clamp(120, -100, 100) gives 100.
short Clamp(int value, int low, int high)
{
    return static_cast<short>(std::clamp(value, low, high));
}

// The career a reward of work applies to: none while the tav is at work or
// without a job.
PersonCareerManager* CareerOutsideWork(Neighbor* tav)
{
    PersonCareerManager* careers = Careers::GetPersonCareerManager(tav);
    if (!careers || careers->IsAtWork() || !careers->GetCurrentJob(false).IsValid())
        return nullptr;
    return careers;
}

void UpdateLiking(Neighbor* tav, Neighbor* other, short amount)
{
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    // A tav on its own worker list is skipped, and so is a GUID for which no record was found.
    if (!relationships || !other || other == tav)
        return;
    if (Socializing::Relationship* relationship = relationships->GetRelationship(tav, other, true))
        relationship->GetLTR().UpdateLiking(static_cast<float>(amount));
}

} // namespace

RewardManager::RewardManager()
{
    // Clearing must come first: it fills every slot with GiveNothing, so a type that
    // InitRewardFunctions leaves out does nothing instead of calling through an unset pointer.
    ClearRewardFunctions();
    InitRewardFunctions();
}

RewardManager::~RewardManager() = default;

void RewardManager::ClearRewardFunctions()
{
    std::fill(std::begin(mFunctions), std::end(mFunctions), &RewardManager::GiveNothing);
}

void RewardManager::InitRewardFunctions()
{
    mFunctions[RewardType::kMoney] = &RewardManager::GiveMoneyReward;
    mFunctions[RewardType::kCareerPerformance] = &RewardManager::GiveCareerPerformanceReward;
    mFunctions[RewardType::kRelationshipWithBoss] = &RewardManager::GiveRelationshipWithBossReward;
    mFunctions[RewardType::kRelationshipWithCoworkers] = &RewardManager::GiveRelationshipWithCoworkersReward;
    mFunctions[RewardType::kSkillPercentage] = &RewardManager::GiveSkillPercentageReward;
    mFunctions[RewardType::kCareerRaise] = &RewardManager::GiveCareerRaiseReward;
    mFunctions[RewardType::kBuff] = &RewardManager::GiveBuffReward;
    mFunctions[RewardType::kRelationshipWithTarget] = &RewardManager::GiveRelationshipWithTargetReward;
    mFunctions[RewardType::kRelationshipWithRabbitHoleWorkers] =
        &RewardManager::GiveRelationshipWithRabbitHoleWorkersReward;
    mFunctions[RewardType::kPaintingValueBoost] = &RewardManager::GivePaintingValueBoostReward;
    mFunctions[RewardType::kUnlearnedComposition] = &RewardManager::GiveUnlearnedCompositionReward;
    mFunctions[RewardType::kSkill] = &RewardManager::GiveSkillReward;
    mFunctions[RewardType::kMood] = &RewardManager::GiveMoodReward;
}

void RewardManager::AssignReward(int type, Neighbor* tav, short amount, int data)
{
    // The type indexes the table directly, so anything outside 0 to kCount - 1 is dropped here.
    // The reward functions rely on this test for a tav that is not null.
    if (!tav || type < 0 || type >= RewardType::kCount)
        return;
    (this->*mFunctions[type])(tav, amount, data);
}

void RewardManager::GiveNothing(Neighbor*, short, int) {}

void RewardManager::GiveMoneyReward(Neighbor* tav, short amount, int)
{
    // Funds stop at zero: with 50 in hand, an amount of -80 leaves 0. A tav without a family gets
    // nothing.
    if (Family* family = tav->GetFamily())
        family->SetFunds(std::max(0, family->GetFunds() + amount), nullptr);
}

void RewardManager::GiveCareerPerformanceReward(Neighbor* tav, short amount, int)
{
    PersonCareerManager* careers = CareerOutsideWork(tav);
    if (!careers)
        return;
    const bool school =
        tav->GetNeighborPersonData(PersonCareerManager::kCareerID) == CareerDataManager::cSchoolCareerID;
    const short performance =
        Clamp(tav->GetNeighborPersonData(PersonCareerManager::kPromotionMeter) + amount,
              CareerDataManager::cMinimumPromotionMeter, CareerDataManager::cMaximumPromotionMeter);
    tav->SetNeighborPersonData(PersonCareerManager::kPromotionMeter, performance);
    // School has a second record of the meter, which is given the same clamped value.
    if (school)
        tav->SetNeighborPersonData(PersonCareerManager::kRecordedSchoolMeter, performance);
    // The daily goal moves by the full amount even when the meter above was clamped. For school it
    // has the promotion meter's limits; for a job it is only narrowed to short.
    const int daily = tav->GetNeighborPersonData(PersonCareerManager::kDailyGoal) + amount;
    tav->SetNeighborPersonData(
        PersonCareerManager::kDailyGoal,
        school ? Clamp(daily, CareerDataManager::cMinimumPromotionMeter, CareerDataManager::cMaximumPromotionMeter)
               : static_cast<short>(daily));
}

// Unlike the performance reward, this one does not ask whether the tav is at work or has a job,
// and neither does the coworkers' reward below.
void RewardManager::GiveRelationshipWithBossReward(Neighbor* tav, short amount, int)
{
    tav->SetNeighborPersonData(PersonCareerManager::kBossMeter,
                               Clamp(tav->GetNeighborPersonData(PersonCareerManager::kBossMeter) + amount,
                                     CareerDataManager::cMinimumBossCoworkerMeter,
                                     CareerDataManager::cMaximumBossCoworkerMeter));
}

void RewardManager::GiveRelationshipWithCoworkersReward(Neighbor* tav, short amount, int)
{
    tav->SetNeighborPersonData(PersonCareerManager::kCoworkerMeter,
                               Clamp(tav->GetNeighborPersonData(PersonCareerManager::kCoworkerMeter) + amount,
                                     CareerDataManager::cMinimumBossCoworkerMeter,
                                     CareerDataManager::cMaximumBossCoworkerMeter));
}

void RewardManager::GiveSkillPercentageReward(Neighbor* tav, short amount, int skill)
{
    Skills::SkillManager* skills = Skills::GetSkillManager(tav);
    const Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    // The percentage is of the points already held: 10 on 200 points adds about 20. A skill the
    // tav does not hold has no base and gains nothing.
    if (held)
        skills->AddSkillPoints(skill, 0.01f * static_cast<float>(amount) * held->GetPoints(), false, true);
}

// Adds the amount as plain points, without first looking for a held skill as the percentage reward
// does.
void RewardManager::GiveSkillReward(Neighbor* tav, short amount, int skill)
{
    if (Skills::SkillManager* skills = Skills::GetSkillManager(tav))
        skills->AddSkillPoints(skill, static_cast<float>(amount), false, true);
}

void RewardManager::GiveCareerRaiseReward(Neighbor* tav, short amount, int)
{
    PersonCareerManager* careers = CareerOutsideWork(tav);
    if (!careers)
        return;
    const int salary = careers->GetTotalHourlySalary(false);
    // The cast drops the fraction: 10 percent of 45 is 4.5, a raise of 4. The salary is not
    // written here; the job controller's tree receives the raise and the old salary in slots 1 and
    // 2.
    const int raise = static_cast<int>(static_cast<float>(salary) * (0.01f * static_cast<float>(amount)));
    short arguments[4] = {0, static_cast<short>(raise), static_cast<short>(salary), 0};
    careers->CallJobControllerTree(CareerDataManager::cRaiseTreeName, arguments);
}

// Here the amount carries the moodlet's origin, not a strength.
void RewardManager::GiveBuffReward(Neighbor* tav, short amount, int moodlet)
{
    if (Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(tav))
        moodlets->AddElement(static_cast<Moodlets::MoodletNames>(moodlet), static_cast<Moodlets::Origin>(amount));
}

void RewardManager::GiveRelationshipWithTargetReward(Neighbor* tav, short amount, int guid)
{
    UpdateLiking(tav, GUIDToNeighbor(guid), amount);
}

void RewardManager::GiveRelationshipWithRabbitHoleWorkersReward(Neighbor* tav, short amount, int rabbitHole)
{
    const CareerDataManager* data = GetCareerDataManager();
    if (!data)
        return;
    std::vector<int> workers;
    data->GetCareerWorkerList(static_cast<short>(rabbitHole), workers);
    // Each listed worker gets the full amount; it is not divided among them.
    for (int guid : workers)
        UpdateLiking(tav, GUIDToNeighbor(guid), amount);
}

void RewardManager::GivePaintingValueBoostReward(Neighbor* tav, short amount, int data)
{
    const Skills::SkillManager* skills = Skills::GetSkillManager(tav);
    if (!skills || skills->GetCurrentLevel(Skills::kPainting) == 0)
        return;
    // Boosts do not add up; the larger one stays. With 5 stored and a new value of 3, it remains
    // 5.
    tav->SetNeighborPersonData(Neighbor::kPaintingBoost,
                               static_cast<short>(std::max<int>(tav->GetNeighborPersonData(Neighbor::kPaintingBoost),
                                                                static_cast<short>(data))));
    // A negative second boost is left alone, whatever the amount.
    if (tav->GetNeighborPersonData(Neighbor::kPaintingBoost2) >= 0)
        tav->SetNeighborPersonData(Neighbor::kPaintingBoost2,
                                   std::max(tav->GetNeighborPersonData(Neighbor::kPaintingBoost2), amount));
}

void RewardManager::GiveUnlearnedCompositionReward(Neighbor* tav, short, int)
{
    // A negative result means there is nothing to add, while 0 counts as a composition.
    const int composition = GetUnlearnedComposition(tav);
    if (composition >= 0)
        tav->AddComposition(static_cast<short>(composition));
}

// The amount is handed over as the mood value itself, not as a change to add to the present one.
void RewardManager::GiveMoodReward(Neighbor* tav, short amount, int)
{
    if (Mood::MoodManager* mood = Mood::GetMoodManager(tav))
        mood->SetMoodValue(amount);
}

} // namespace Simulation
