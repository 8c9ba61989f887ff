/*
 * Checks what happens when rewards are given to, bought by, saved for and loaded into person
 * records. The Rewards fixture builds on a career game and installs its own neighbor and commodity
 * services, so that a motive change made in a test passes through the record's lifetime rewards.
 * The tests then drive two paths: RewardManager::AssignReward for money, career meters and skills,
 * and the PersonLifetimeRewardManager of a record for age rules, prices, ownership and motive
 * modifiers. Ownership is a bit mask that DoStream writes and reads, and several tests follow it
 * from a purchase or a load to its effect on a motive.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/life/rewards/RewardManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/social/relationships/RelationshipHooks.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/person/SkillTable.h"
#include "tools/dump/records/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Simulation;
using Careers::PersonCareerManager;

namespace
{

constexpr int kOffice = 1;

// The shift runs from 9 for 8 hours on all seven days, and the part fields repeat the full ones,
// so neither the day nor the kind of shift makes a difference to a test.
lifetest::JobSpec NineToFive()
{
    lifetest::JobSpec job;
    job.start = 9;
    job.hours = 8;
    job.partStart = 9;
    job.partHours = 8;
    job.days = {1, 1, 1, 1, 1, 1, 1};
    job.partDays = job.days;
    return job;
}

// The game's rewards over records of the life services: the commodity
// services ask the records' lifetime rewards, as the game's do.
class Rewards : public lifetest::CareerGame
{
protected:
    class Commodities : public CommodityServices
    {
    public:
        float GetRewardModifier(const Neighbor* owner, CommodityKind kind, float delta) override
        {
            // The namespace qualifier is needed: an unqualified call would find this member first
            // and recurse without end.
            return Simulation::GetRewardModifier(owner, kind, delta);
        }
    };

    // The services are members of this class, so their addresses are registered in the body, once
    // they have been constructed.
    Rewards() : CareerGame({lifetest::Levels(kOffice, 10, NineToFive())})
    {
        SetNeighborServices(&rewardNeighbors);
        SetCommodityServices(&commodities);
    }
    ~Rewards() override
    {
        // The records belong to the base and would outlive this class's members. They are cleared
        // first, while the services they may call are still installed and alive.
        records.clear();
        SetCommodityServices(nullptr);
    }

    static PersonLifetimeRewardManager& Lifetime(Neighbor& record)
    {
        PersonLifetimeRewardManager* rewards = GetPersonLifetimeRewardManager(&record);
        // An ASSERT would not compile here, as it returns void from a function that must return a
        // reference. A null result is therefore reported just before it is dereferenced.
        EXPECT_NE(rewards, nullptr);
        return *rewards;
    }

    RewardNeighborServices rewardNeighbors;
    Commodities commodities;
    RewardManager rewards;
};

TEST_F(Rewards, MoneyNeverGoesBelowZero)
{
    Neighbor& tav = NewRecord();
    FamilyImpl family(3);
    tav.SetFamily(&family);
    family.SetFunds(300, nullptr);
    // 300 - 500 would be -200, but the funds stop at 0. The next reward counts from that 0 and
    // gives 250; a hidden debt would have left 50.
    rewards.AssignReward(RewardType::kMoney, &tav, -500, 0);
    EXPECT_EQ(family.GetFunds(), 0);
    rewards.AssignReward(RewardType::kMoney, &tav, 250, 0);
    EXPECT_EQ(family.GetFunds(), 250);
    // The family is a local and dies before the fixture's record, so the record must let go of it
    // first.
    tav.SetFamily(nullptr);
}

// One row: the promotion meter before the reward, the amount given, and the meter expected
// afterwards.
struct PerformanceCase
{
    const char* name;
    short start;
    short amount;
    short expected;
};

// Joins the fixture to the parameter interface, so the test body has both the reward helpers and
// GetParam.
class Performance : public Rewards, public ::testing::WithParamInterface<PerformanceCase>
{
};

TEST_P(Performance, IsClampedToTheMeter)
{
    Neighbor& tav = NewRecord();
    ASSERT_TRUE(Careers(tav).JoinCareer(kOffice, 2, false));
    tav.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, GetParam().start);
    // A start other than 0 shows that the amount is added to the daily meter and does not replace
    // it.
    tav.SetNeighborPersonData(PersonCareerManager::kDailyGoal, 5);
    // The promotion meter is held between -300 and 1000: 800 + 400 stops at 1000 and 800 - 2000
    // stops at -300. The same amounts take the daily meter to 405 and -1995.
    rewards.AssignReward(RewardType::kCareerPerformance, &tav, GetParam().amount, 0);
    EXPECT_EQ(tav.GetNeighborPersonData(PersonCareerManager::kPromotionMeter), GetParam().expected);
    // Outside school the daily meter is not clamped.
    EXPECT_EQ(tav.GetNeighborPersonData(PersonCareerManager::kDailyGoal), 5 + GetParam().amount);
}

// The row's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, so it must have no spaces.
INSTANTIATE_TEST_SUITE_P(Rewards, Performance,
                         ::testing::Values(PerformanceCase{"RaisedToTheTop", 800, 400, 1000},
                                           PerformanceCase{"LoweredToTheBottom", 800, -2000, -300},
                                           PerformanceCase{"InBetween", 100, 50, 150}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Rewards, WorkRewardsWaitForAJobAndTheEndOfTheShift)
{
    Neighbor& tav = NewRecord();
    tav.SetNeighborPersonData(PersonCareerManager::kPromotionMeter, 100);
    rewards.AssignReward(RewardType::kCareerPerformance, &tav, 50, 0);
    EXPECT_EQ(tav.GetNeighborPersonData(PersonCareerManager::kPromotionMeter), 100) << "no job";
    // Unlike performance, the boss and coworker meters change without a job. They are held between
    // -100 and 100, so 150 ends at 100 and -250 at -100.
    rewards.AssignReward(RewardType::kRelationshipWithBoss, &tav, 150, 0);
    EXPECT_EQ(tav.GetNeighborPersonData(PersonCareerManager::kBossMeter), 100);
    rewards.AssignReward(RewardType::kRelationshipWithCoworkers, &tav, -250, 0);
    EXPECT_EQ(tav.GetNeighborPersonData(PersonCareerManager::kCoworkerMeter), -100);
}

TEST_F(Rewards, SkillPercentageAddsAShareOfThePointsHeld)
{
    persontest::SkillTable skillTable(persontest::SkillTable::Row(Skills::kCooking, 10, 10, 1000));
    Neighbor& tav = NewRecord();
    tav.SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeAdult));
    Skills::SkillManager* skills = Skills::GetSkillManager(&tav);
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->GetSkill(Skills::kCooking), nullptr);
    // The percentage works on points already held, so the skill needs some first; a share of zero
    // would show nothing.
    skills->AddSkillPoints(Skills::kCooking, 250.0f, false, false);
    ASSERT_EQ(skills->GetSkill(Skills::kCooking)->GetPoints(), 250.0f);
    // 10 percent of 250 is 25, giving 275. The plain skill reward below adds its 25 as points,
    // giving 300, where 25 percent would have given more.
    rewards.AssignReward(RewardType::kSkillPercentage, &tav, 10, Skills::kCooking);
    EXPECT_EQ(skills->GetSkill(Skills::kCooking)->GetPoints(), 275.0f);
    rewards.AssignReward(RewardType::kSkill, &tav, 25, Skills::kCooking);
    EXPECT_EQ(skills->GetSkill(Skills::kCooking)->GetPoints(), 300.0f);
    // A skill the tav does not have gives nothing, without a fault.
    rewards.AssignReward(RewardType::kSkillPercentage, &tav, 10, 99);
}

TEST_F(Rewards, KindsWithoutAnOperationAndUnknownKindsChangeNothing)
{
    Neighbor& tav = NewRecord();
    FamilyImpl family(3);
    tav.SetFamily(&family);
    family.SetFunds(300, nullptr);
    // A copy of the first 100 values, since the array itself may be changed by the rewards. A
    // change beyond them would not be noticed.
    std::vector<short> before(tav.GetNeighborPersonDataArray(), tav.GetNeighborPersonDataArray() + 100);
    for (int kind : {0, 9, 15, -1, 1000})
        rewards.AssignReward(kind, &tav, 100, 1);
    // A null neighbor must be accepted and ignored.
    rewards.AssignReward(RewardType::kMoney, nullptr, 100, 0);
    EXPECT_EQ(family.GetFunds(), 300);
    EXPECT_EQ(std::vector<short>(tav.GetNeighborPersonDataArray(), tav.GetNeighborPersonDataArray() + 100), before);
    tav.SetFamily(nullptr);
}

struct AgeCase
{
    const char* name;
    int tavType;
    // Reward indices in ascending order: the test collects them from 0 upwards and vector equality
    // depends on order.
    std::vector<int> refused;
};

class Ages : public Rewards, public ::testing::WithParamInterface<AgeCase>
{
};

TEST_P(Ages, DecideWhichRewardsMayBeBought)
{
    Neighbor& tav = NewRecord();
    tav.SetTavType(GetParam().tavType);
    std::vector<int> refused;
    for (int reward = 0; reward < LifetimeReward::kCount; ++reward)
        if (!Lifetime(tav).IsRewardAgeSuitable(static_cast<unsigned short>(reward)))
            refused.push_back(reward);
    EXPECT_EQ(refused, GetParam().refused);
    // Index 16 is past the last reward and is refused at every tested age, even for teens and
    // elders, who are refused nothing else.
    EXPECT_FALSE(Lifetime(tav).IsRewardAgeSuitable(16));
}

INSTANTIATE_TEST_SUITE_P(Rewards, Ages,
                         ::testing::Values(AgeCase{"Child", Neighbor::kChild, {3, 4, 14, 15}},
                                           AgeCase{"Teen", Neighbor::kTeen, {}},
                                           AgeCase{"Elder", Neighbor::kElder, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Rewards, ATeenMayBuyHermitWisdomAndTheScoreMustExceedTheCost)
{
    Neighbor& teen = NewRecord();
    teen.SetTavType(Neighbor::kTeen);
    // Exactly the price, which is not enough: the score must be greater than the cost. The failed
    // purchase must also leave the score untouched.
    teen.SetLifetimeHappinessScore(5000.0f);
    EXPECT_FALSE(Lifetime(teen).IsRewardAvailable(LifetimeReward::LR_HERMIT_WISDOM));
    EXPECT_FALSE(Lifetime(teen).BuyLifetimeReward(LifetimeReward::LR_HERMIT_WISDOM));
    EXPECT_EQ(teen.GetLifetimeHappinessScore(), 5000.0f);
    teen.SetLifetimeHappinessScore(5000.5f);
    EXPECT_TRUE(Lifetime(teen).IsRewardAvailable(LifetimeReward::LR_HERMIT_WISDOM));
    EXPECT_TRUE(Lifetime(teen).BuyLifetimeReward(LifetimeReward::LR_HERMIT_WISDOM));
    // The price is taken from the score: 5000.5 - 5000 leaves 0.5.
    EXPECT_EQ(teen.GetLifetimeHappinessScore(), 0.5f);
    EXPECT_TRUE(Lifetime(teen).HasLifetimeReward(LifetimeReward::LR_HERMIT_WISDOM));
    // Well above the price, so that only the ownership can be the reason for the refusal.
    teen.SetLifetimeHappinessScore(9000.0f);
    EXPECT_FALSE(Lifetime(teen).BuyLifetimeReward(LifetimeReward::LR_HERMIT_WISDOM)) << "owned, not again";

    Neighbor& child = NewRecord();
    child.SetTavType(Neighbor::kChild);
    // The child could pay as well, so this refusal comes from the age rule.
    child.SetLifetimeHappinessScore(9000.0f);
    EXPECT_FALSE(Lifetime(child).BuyLifetimeReward(LifetimeReward::LR_HERMIT_WISDOM));
    EXPECT_EQ(Lifetime(child).GetLowestRewardCost(), 2500);
}

TEST_F(Rewards, SteelBladderStopsTheDecreaseButNotTheIncrease)
{
    Neighbor& tav = NewRecord();
    tav.SetTavType(Neighbor::kAdult);
    CommodityManager* motives = GetCommodityManager(&tav);
    ASSERT_NE(motives, nullptr);
    motives->AddCommodity(kMotiveBladder);
    motives->UpdateCommodity(kMotiveBladder, 60.0f, false);
    tav.SetLifetimeHappinessScore(6000.0f);
    ASSERT_TRUE(Lifetime(tav).BuyLifetimeReward(LifetimeReward::LR_STEEL_BLADDER));
    // The purchase applies the motive again from full, with no loss.
    EXPECT_EQ(motives->GetCommodity(kMotiveBladder), 100.0f);
    // UpdateCommodity takes the new level, not a difference. Going from 100 to 40 is a loss of 60,
    // which the reward multiplies by 0, so the motive stays at 100.
    motives->UpdateCommodity(kMotiveBladder, 40.0f, false);
    EXPECT_EQ(motives->GetCommodity(kMotiveBladder), 100.0f);
    // With the modifier withdrawn, the same update takes full effect.
    Lifetime(tav).ChangeCommodityModifiers(LifetimeReward::LR_STEEL_BLADDER, false);
    motives->UpdateCommodity(kMotiveBladder, 40.0f, false);
    EXPECT_EQ(motives->GetCommodity(kMotiveBladder), 40.0f);

    // A loaded owner keeps its low bladder, which may still rise.
    Neighbor& loaded = NewRecord();
    CommodityManager* loadedMotives = GetCommodityManager(&loaded);
    loadedMotives->AddCommodity(kMotiveBladder);
    loadedMotives->UpdateCommodity(kMotiveBladder, 40.0f, false);
    // A saved mask with only bit 0 set, which is the index of LR_STEEL_BLADDER.
    std::vector<unsigned char> bytes{0x01, 0x00, 0x00, 0x00};
    ReconBuffer stream(bytes.data(), 4, ReconBuffer::kRead);
    Lifetime(loaded).DoStream(&stream, 226);
    loadedMotives->UpdateCommodity(kMotiveBladder, 30.0f, false);
    EXPECT_EQ(loadedMotives->GetCommodity(kMotiveBladder), 40.0f);
    loadedMotives->UpdateCommodity(kMotiveBladder, 70.0f, false);
    EXPECT_EQ(loadedMotives->GetCommodity(kMotiveBladder), 70.0f) << "an increase counts";
    // The modifier depends on the sign of the change: 0 for a bladder loss, 1 for a gain. A motive
    // the reward does not cover keeps the neutral 1.
    EXPECT_EQ(Lifetime(loaded).GetCommodityModifier(kMotiveBladder, -1.0f), 0.0f);
    EXPECT_EQ(Lifetime(loaded).GetCommodityModifier(kMotiveBladder, 1.0f), 1.0f);
    EXPECT_EQ(Lifetime(loaded).GetCommodityModifier(kMotiveHunger, -1.0f), 1.0f);
}

// Returns the bytes DoStream writes for the given version. The same DoStream loads them when given
// a reading stream.
std::vector<unsigned char> Save(PersonLifetimeRewardManager& rewards, int version)
{
    return records::CountAndWrite([&](ReconBuffer* stream) { rewards.DoStream(stream, version); }).bytes;
}

TEST_F(Rewards, TheRecordKeepsTheOwnedMaskFromItsVersion)
{
    Neighbor& tav = NewRecord();
    Lifetime(tav).AddLifetimeReward(LifetimeReward::LR_HARDLY_HUNGRY);
    Lifetime(tav).AddLifetimeReward(LifetimeReward::LR_OFFICE_HERO);
    // The owned mask, little-endian: bits 2 and 15.
    EXPECT_EQ(Save(Lifetime(tav), 174), (std::vector<unsigned char>{0x04, 0x80, 0x00, 0x00}));
    // Version 174 writes the four bytes of the mask, while 173 writes none at all.
    EXPECT_TRUE(Save(Lifetime(tav), 173).empty());

    Neighbor& loaded = NewRecord();
    CommodityManager* motives = GetCommodityManager(&loaded);
    ASSERT_NE(motives, nullptr);
    motives->AddCommodity(kMotiveHunger);
    motives->UpdateCommodity(kMotiveHunger, 40.0f, false);
    std::vector<unsigned char> bytes = Save(Lifetime(tav), 226);
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Lifetime(loaded).DoStream(&stream, 226);
    ASSERT_FALSE(stream.Failed());
    EXPECT_EQ(Lifetime(loaded).GetOwnedMask(), 0x8004u);
    EXPECT_EQ(Lifetime(loaded).GetCommodityModifier(kMotiveHunger, -4.0f), 0.25f);
    // Loading leaves the saved motive as it was.
    EXPECT_EQ(motives->GetCommodity(kMotiveHunger), 40.0f);
    // The loss from 40 to 20 is 20, and a quarter of it counts: 40 - 5 = 35.
    motives->UpdateCommodity(kMotiveHunger, 20.0f, false);
    EXPECT_EQ(motives->GetCommodity(kMotiveHunger), 35.0f);

    // Three bytes are too few: the read fails and owns nothing new.
    Neighbor& cut = NewRecord();
    // Only the last byte is dropped, and it is zero. The three left already hold both owned bits,
    // so a mask of 0 below proves that a partial read is not applied.
    std::vector<unsigned char> short_(bytes.begin(), bytes.end() - 1);
    ReconBuffer partial(short_.data(), static_cast<int>(short_.size()), ReconBuffer::kRead);
    Lifetime(cut).DoStream(&partial, 226);
    EXPECT_TRUE(partial.Failed());
    EXPECT_EQ(Lifetime(cut).GetOwnedMask(), 0u);
}

TEST_F(Rewards, RelationshipsAskTheRecordsOwnRewards)
{
    Neighbor& tav = NewRecord();
    Socializing::RelationshipHooks relationships;
    // Asked before and after the reward is added, so the answer must follow the record's current
    // mask. A null neighbor owns nothing.
    EXPECT_FALSE(relationships.HasLifetimeReward(&tav, LifetimeReward::LR_ATTRACTIVE));
    Lifetime(tav).AddLifetimeReward(LifetimeReward::LR_ATTRACTIVE);
    EXPECT_TRUE(relationships.HasLifetimeReward(&tav, LifetimeReward::LR_ATTRACTIVE));
    EXPECT_FALSE(relationships.HasLifetimeReward(nullptr, LifetimeReward::LR_ATTRACTIVE));
    EXPECT_EQ(relationships.GetLifetimeRewardValue(LifetimeReward::LR_ATTRACTIVE), 25.0f);
    EXPECT_EQ(relationships.GetLifetimeRewardValue(16), 0.0f);
}

TEST_F(Rewards, TheTableNamesAndPricesTheSixteen)
{
    // Valid indices run from 0 to 15. Outside them each lookup has its own answer: a null name, a
    // cost of 0, and -1 for an unknown name.
    EXPECT_STREQ(LifetimeReward::GetName(15), "LR_OFFICE_HERO");
    EXPECT_EQ(LifetimeReward::FromName("LR_STEEL_BLADDER"), 0);
    EXPECT_EQ(LifetimeReward::FromName("LR_NOTHING"), -1);
    EXPECT_EQ(LifetimeReward::GetName(16), nullptr);
    EXPECT_EQ(PersonLifetimeRewardManager::GetRewardCost(2), 12500);
    EXPECT_EQ(PersonLifetimeRewardManager::GetRewardCustomValue(15), 1.5f);
    EXPECT_EQ(PersonLifetimeRewardManager::GetRewardCost(16), 0);
}

} // namespace
