// What a skill's gains and level-ups tell the rest of the game: the topics,
// the wishes, the tutorials, the fast learner's reward, and the skill data
// the trees read.
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "tests/simulation/person/SkillTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Simulation;
using namespace Simulation::Skills;

namespace
{

// The fast learner's reward, held by every record made while `held` is set.
struct Rewards : NeighborManager, LifetimeRewardManager
{
    explicit Rewards(bool isHeld) : NeighborManager(kLifetimeReward), held(isHeld) {}
    // The answer is fixed when the manager is made, so changing the services' flag later doesn't
    // affect records that already exist.
    bool HasLifetimeReward(unsigned short reward) const override { return held && reward == 5; }
    void DoStream(ReconBuffer*, int) override {}
    bool held;
};

struct Services : PersonNeighborServices
{
    // Replaces only the lifetime reward manager; the other kinds still come from the base class.
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kLifetimeReward)
            return new Rewards(fastLearner);
        return PersonNeighborServices::CreateManager(kind, record);
    }
    bool fastLearner = false;
};

struct Wishes : NeighborhoodServices
{
    int NotifyWishes(Neighbor*, const ::Wishes::Notification& notification) override
    {
        heard.push_back({notification.id, notification.param, notification.value});
        return 0;
    }
    struct Heard
    {
        int id;
        int param;
        int value;
        // Lets the tests compare whole vectors, so an extra, missing or reordered message fails.
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
};

class SkillLevelUps : public testing::Test
{
protected:
    SkillLevelUps()
    {
        // The services must be in place before Record() is called, because a record's managers are
        // created through them.
        SetNeighborServices(&services);
        SetNeighborhoodServices(&wishes);
        SetMoodServices(&mood);
        Events::CreateEventManager();
    }
    ~SkillLevelUps() override
    {
        // Records go first, while the event manager and the services are still there. Left to the
        // member destructors they would go after the pointers had been reset to null.
        records.clear();
        Events::DestroyEventManager();
        SetMoodServices(nullptr);
        SetNeighborhoodServices(nullptr);
        SetNeighborServices(nullptr);
    }
    Neighbor* Record()
    {
        auto record = std::make_unique<Neighbor>(static_cast<short>(950 + records.size()), nullptr);
        // The adult age is set before the managers are initialized, so they start out with a
        // record that already has its age.
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeAdult));
        record->InitializeManagers();
        records.push_back(std::move(record));
        // The vector owns the records through unique_ptr, so this pointer stays valid when a
        // further record makes the vector grow. Numbers start at 950 and go up by one, so they
        // don't repeat within a test.
        return records.back().get();
    }
    int Topics(int topic) const
    {
        int n = 0;
        // The leading space makes the whole last number count: topic 36 must not match a call that
        // ends in 136.
        for (const std::string& call : mood.socialCalls)
            n += call.ends_with(" " + std::to_string(topic));
        return n;
    }

    // Ten levels of 100 for both; Charisma's row shows no notice.
    persontest::SkillTable table{persontest::SkillTable::Row(kAthletic, 10, 5, 100) + "," +
                                 persontest::SkillTable::Row(kCharisma, 10, 5, 100, R"(, "category5": 1)") + "," +
                                 persontest::SkillTable::Row(kCooking, 10, 5, 100)};
    Services services;
    Wishes wishes;
    MoodServices mood;
    std::vector<std::unique_ptr<Neighbor>> records;
};

TEST_F(SkillLevelUps, FirstLevelTopicsComeOnceAndEveryLevelTopicsEachTime)
{
    SkillManager& skills = *GetSkillManager(Record());
    for (int level = 1; level <= 3; ++level)
    {
        skills.AddSkillPoints(kAthletic, 100.0f, false, false);
        skills.AddSkillPoints(kCharisma, 100.0f, false, false);
        EXPECT_EQ(Topics(36), 1) << "Athletic at " << level;
        EXPECT_EQ(Topics(190), level) << "Charisma at " << level;
    }
    skills.AddSkillPoints(kCooking, 200.0f, false, false);
    EXPECT_EQ(Topics(141), 1) << "two levels at once are one first level";
    // One call for Athletic, three for Charisma and one for Cooking.
    EXPECT_EQ(mood.socialCalls.size(), 5u);
}

TEST_F(SkillLevelUps, LevelUpsAndGainsTellTheWishes)
{
    SkillManager& skills = *GetSkillManager(Record());
    // Half of the 100 points a level takes, so the skill stays at level 0; the second half below
    // brings level 1.
    skills.AddSkillPoints(kCharisma, 50.0f, false, false);
    EXPECT_TRUE(wishes.heard.empty()) << "gains at level 0 tell nothing";
    skills.AddSkillPoints(kCharisma, 50.0f, false, false);
    EXPECT_EQ(wishes.heard, (std::vector<Wishes::Heard>{{23847, 2, 0}, {62317, 2, 1}}));
    wishes.heard.clear();
    skills.AddSkillPoints(kCharisma, 100.0f, false, false);
    // Starting from level 1, the gain itself is now told as well, ahead of the message for the
    // level-up.
    EXPECT_EQ(wishes.heard, (std::vector<Wishes::Heard>{{35230, 2, 0}, {45135, 2, 0}, {62317, 2, 2}}));
    wishes.heard.clear();
    skills.AddSkillPoints(kAthletic, 5000.0f, false, false);
    // 5000 points are far more than ten levels of 100 need. The jump sends one 62317 message with
    // the level reached, 10, and not one for each level passed.
    EXPECT_EQ(wishes.heard, (std::vector<Wishes::Heard>{{23847, 1, 0}, {62317, 1, 10}, {24784, 1, 0}}));
}

TEST_F(SkillLevelUps, TheFastLearnerAddsAQuarterToEveryMultiplier)
{
    SkillManager& plain = *GetSkillManager(Record());
    // Set between the two records, as the flag is read while a record's managers are created:
    // plain keeps its multiplier and fast gets the extra quarter.
    services.fastLearner = true;
    SkillManager& fast = *GetSkillManager(Record());
    EXPECT_FLOAT_EQ(fast.GetSkill(kAthletic)->ComputeMultiplier(),
                    plain.GetSkill(kAthletic)->ComputeMultiplier() + 0.25f);
    // The first flag turns the multiplier on: 40 * 1.25 = 50. The other tests pass false, so their
    // points count as given.
    fast.AddSkillPoints(kAthletic, 40.0f, true, false);
    EXPECT_FLOAT_EQ(fast.GetSkill(kAthletic)->GetPoints(), 50.0f);
}

TEST_F(SkillLevelUps, TreesReadFiveKindsOfSkillData)
{
    SkillManager& skills = *GetSkillManager(Record());
    // Two levels of 100 with 50 left over, which is what kinds 1 and 2 report.
    skills.AddSkillPoints(kCharisma, 250.0f, false, false);
    const struct
    {
        short kind;
        bool known;
        short value;
    } cases[] = {{0, true, 0x3E},   {1, true, 2},  {2, true, 50}, {3, true, 10},
                 {4, true, 1 << 5}, {5, false, 0}, {-1, false, 0}};
    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so the unknown kinds 5 and -1 are seen to write 0 and
        // not to leave the output alone.
        short out = 77;
        EXPECT_EQ(skills.GetSkillData(kCharisma, c.kind, &out), c.known) << c.kind;
        EXPECT_EQ(out, c.value) << c.kind;
        // The output pointer may be null; the answer whether the kind is known stays the same.
        EXPECT_EQ(skills.GetSkillData(kCharisma, c.kind, nullptr), c.known) << c.kind;
    }
    short out = 77;
    EXPECT_TRUE(skills.GetSkillData(99, 3, &out));
    EXPECT_EQ(out, 10) << "an invalid skill's maximum";
}

} // namespace
