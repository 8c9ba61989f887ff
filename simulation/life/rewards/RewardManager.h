// The game-wide giver of rewards: one numbered kind of reward (money, career
// performance, liking, skill points, a moodlet, a mood) given to a tav. The
// opportunities hand their rewards and penalties to it.
#pragma once

class Neighbor;

namespace Simulation
{

namespace RewardType
{
enum Names
{
    kNone = 0,
    kMoney = 1,
    kCareerPerformance = 2,
    kRelationshipWithBoss = 3,
    kRelationshipWithCoworkers = 4,
    kSkillPercentage = 5,
    kCareerRaise = 6,
    kBuff = 7,
    kRelationshipWithTarget = 8,
    kUnused = 9,
    kRelationshipWithRabbitHoleWorkers = 10,
    kPaintingValueBoost = 11,
    kUnlearnedComposition = 12,
    kSkill = 13,
    kMood = 14,
    kCount = 15,
};
} // namespace RewardType

class RewardManager
{
public:
    using RewardFunction = void (RewardManager::*)(Neighbor* tav, short amount, int data);

    RewardManager();
    virtual ~RewardManager();

    // Nothing for a null tav or a kind outside 0 to 14.
    // A kind outside 0 to 14 (a reward row's byte) does nothing.
    void AssignReward(int type, Neighbor* tav, short amount, int data);

    void ClearRewardFunctions();
    void InitRewardFunctions();

    void GiveNothing(Neighbor* tav, short amount, int data);
    void GiveMoneyReward(Neighbor* tav, short amount, int data);
    void GiveCareerPerformanceReward(Neighbor* tav, short amount, int data);
    void GiveRelationshipWithBossReward(Neighbor* tav, short amount, int data);
    void GiveRelationshipWithCoworkersReward(Neighbor* tav, short amount, int data);
    void GiveSkillPercentageReward(Neighbor* tav, short amount, int skill);
    void GiveCareerRaiseReward(Neighbor* tav, short amount, int data);
    void GiveBuffReward(Neighbor* tav, short amount, int moodlet);
    void GiveRelationshipWithTargetReward(Neighbor* tav, short amount, int guid);
    void GiveRelationshipWithRabbitHoleWorkersReward(Neighbor* tav, short amount, int rabbitHole);
    void GivePaintingValueBoostReward(Neighbor* tav, short amount, int data);
    void GiveUnlearnedCompositionReward(Neighbor* tav, short amount, int data);
    void GiveSkillReward(Neighbor* tav, short amount, int skill);
    void GiveMoodReward(Neighbor* tav, short amount, int data);

private:
    RewardFunction mFunctions[RewardType::kCount];
};

} // namespace Simulation
