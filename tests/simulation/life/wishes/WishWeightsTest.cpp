// The weight of a wish on offer: age, skills, relationship, mood and traits
// against a node's rules.
#include "simulation/life/wishes/WishWeights.h"
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{

// Answers come from plain members that a case can fill in; queries not overridden here keep the
// base class's answers.
struct Life : WishQueries
{
    std::map<int, int> skills;
    std::set<unsigned int> traits;
    bool hasMood = true;
    int mood = 0;

    // The count comes first because operator[] would insert a missing skill; an unknown one is
    // simply level 0.
    int GetSkillLevel(const Neighbor*, int skill) override { return skills.count(skill) ? skills[skill] : 0; }
    bool HasTrait(const Neighbor*, unsigned int kind) override { return traits.count(kind) != 0; }
    bool GetMood(const Neighbor*, int& out) override
    {
        // The value is handed out even when there is no mood, so code that ignored the false
        // result would show up as a wrong weight.
        out = mood;
        return hasMood;
    }
};

class WishWeightsTest : public testing::Test
{
protected:
    WishWeightsTest()
    {
        tav.SetID(1);
        // The age is stored in days, so the tav gets the first day of young adulthood; the age
        // masks below are tested against that stage.
        tav.SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeYoungAdult));
        SetWishQueries(&life);
    }
    ~WishWeightsTest() override { SetWishQueries(nullptr); }

    Life life;
    Neighbor tav;
};

TEST_F(WishWeightsTest, TheRamp)
{
    // The ramp is (value - from) / (to - from), held at 0 below the range. With the ends exchanged
    // it falls instead: (2 - 10) / (0 - 10) = 0.8. Equal ends give 0 and no division by zero.
    EXPECT_FLOAT_EQ(WishWeights::CalcAdMultiplier(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(WishWeights::CalcAdMultiplier(-1, 0, 10), 0.0f);
    EXPECT_FLOAT_EQ(WishWeights::CalcAdMultiplier(10, 0, 10), 1.0f);
    EXPECT_FLOAT_EQ(WishWeights::CalcAdMultiplier(2, 10, 0), 0.8f) << "reversed";
    EXPECT_FLOAT_EQ(WishWeights::CalcAdMultiplier(3, 3, 3), 0.0f) << "an empty range";
}

TEST_F(WishWeightsTest, WeightsByRule)
{
    struct Case
    {
        const char* name;
        std::function<void(Wishes::AdData&, Life&)> set;
        short target;
        unsigned int expected;
    };
    // The parts are added to weightMin and 1 is added at the end, so a node with no weights at all
    // can still be drawn: 4 becomes 5, and 0 becomes 1. An excluded age skips that last step and
    // gives a true 0. A part weight of 127 is the full share, so it yields the whole of weightMax
    // when its ramp is at 1.
    const Case cases[] = {
        {"all weights 0 still draw", [](Wishes::AdData&, Life&) {}, 0, 1},
        {"an age the node allows",
         [](Wishes::AdData& ad, Life&) {
             ad.ageMask = 8 | 16;
             ad.weightMin = 4;
         },
         0, 5},
        {"an excluded age", [](Wishes::AdData& ad, Life&) { ad.ageMask = 1 | 2 | 4; }, 0, 0},
        {"the first skill in its level range",
         [](Wishes::AdData& ad, Life& l) {
             // Skill 2 at level 1 is below the range of 2 to 5 and is passed over. Skill 3 at
             // level 5 is at the top, where the ramp is 1, which gives 50 + 1 = 51.
             ad.skillMask = 1u << 2 | 1u << 3;
             ad.skillLevelMin = 2;
             ad.skillLevelMax = 5;
             ad.skillWeight = 127;
             ad.weightMax = 50;
             l.skills[2] = 1;
             l.skills[3] = 5;
         },
         0, 51},
        {"a skill bit beyond skill 9 counts not",
         [](Wishes::AdData& ad, Life& l) {
             ad.skillMask = 1u << 10;
             ad.skillWeight = 127;
             ad.weightMax = 50;
             l.skills[10] = 0;
         },
         0, 1},
        {"a reversed mood range favours low moods",
         [](Wishes::AdData& ad, Life& l) {
             // With the range running from 100 down to -100, a mood of -100 gives (-100 - 100) /
             // (-100 - 100) = 1, so all of weightMax is added.
             ad.moodMin = 100;
             ad.moodMax = -100;
             ad.moodWeight = 127;
             ad.weightMax = 100;
             l.mood = -100;
         },
         0, 101},
        {"the same range at a high mood",
         [](Wishes::AdData& ad, Life& l) {
             ad.moodMin = 100;
             ad.moodMax = -100;
             ad.moodWeight = 127;
             ad.weightMax = 100;
             l.mood = 100;
         },
         0, 1},
        {"no mood manager, no mood part",
         [](Wishes::AdData& ad, Life& l) {
             // The mood of 10 would reach the top of its range, so the result of 1 shows that the
             // false answer was respected.
             ad.moodMax = 10;
             ad.moodWeight = 127;
             ad.weightMax = 100;
             l.mood = 10;
             l.hasMood = false;
         },
         0, 1},
        {"a matching trait adds its weight",
         [](Wishes::AdData& ad, Life& l) {
             // The second mask begins with trait 31 on bit 0, which puts trait 33 on bit 2.
             ad.traitMaskB = 1u << 2; // trait 33
             ad.traitWeight = 127;
             ad.weightMax = 20;
             l.traits.insert(0x11000000 + 33);
         },
         0, 21},
        {"trait 24 is on bit 25",
         [](Wishes::AdData& ad, Life& l) {
             ad.traitMaskA = 1u << 25;
             ad.traitWeight = 127;
             ad.weightMax = 20;
             l.traits.insert(0x11000000 + 24);
         },
         0, 21},
        {"a required trait missing gives the least weight alone",
         [](Wishes::AdData& ad, Life&) {
             // A trait weight of 100 makes the trait a condition and no longer a bonus. The tav
             // lacks it, so weightMin is returned as it is, 7 and not 7 + 1.
             ad.traitMaskA = 1u << 3;
             ad.traitWeight = 100;
             ad.weightMin = 7;
             ad.weightMax = 20;
         },
         0, 7},
        {"a negative least weight on that path is 0",
         [](Wishes::AdData& ad, Life&) {
             ad.traitWeight = 110;
             ad.weightMin = -5;
         },
         0, 0},
        {"a negative sum truncates to 0 plus 1",
         [](Wishes::AdData& ad, Life&) {
             ad.skillMask = 1;
             ad.skillWeight = -127;
             ad.weightMin = 0;
             ad.weightMax = 40;
         },
         0, 1},
        {"the relationship at its maximum gives its full weight",
         [](Wishes::AdData& ad, Life&) {
             ad.relationshipMin = 0;
             ad.relationshipMax = 80;
             ad.relationshipWeight = 127;
             ad.weightMax = 100;
         },
         7, 101},
        {"the relationship's bit 7 gives nothing",
         [](Wishes::AdData& ad, Life&) {
             // 0xFF is 127 with bit 7 set as well. The same relationship that earned 101 in the
             // case before now adds nothing.
             ad.relationshipMax = 80;
             ad.relationshipWeight = 0xFF;
             ad.weightMax = 100;
         },
         7, 1},
        {"a relationship value outside the range",
         [](Wishes::AdData& ad, Life&) {
             // The stored value is 80 and the range ends at 50; a value above it is left out
             // entirely and not capped at the full share.
             ad.relationshipMax = 50;
             ad.relationshipWeight = 127;
             ad.weightMax = 100;
         },
         7, 1},
        {"nobody known by that id",
         [](Wishes::AdData& ad, Life&) {
             ad.relationshipMax = 80;
             ad.relationshipWeight = 127;
             ad.weightMax = 100;
         },
         9, 1},
    };
    // Only id 7 gets an entry, with 80 as its value 0. Target 9 has none and stands for somebody
    // the tav doesn't know.
    tav.GetRelMatrix()->SetArraySize(7, 1);
    tav.GetRelMatrix()->SetValue(7, 0, 80);
    for (const Case& c : cases)
    {
        Wishes::AdData ad;
        // Each case starts from default rules and an empty life, so nothing set by an earlier row
        // carries over. Assigning to the member keeps its address, and the pointer registered in
        // the constructor stays good.
        life = Life();
        c.set(ad, life);
        EXPECT_EQ(WishWeights::CalculateWishesAd(&tav, ad, c.target), c.expected) << c.name;
    }
}

} // namespace
