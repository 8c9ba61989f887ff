/*
 * Checks how one person comes to know another's traits, partner, career and wealth, and what is
 * announced when that happens. Knows(x, y) gives the record of what x knows about y; the two
 * directions are separate records, which some calls update together. The tests cause the learning
 * directly, through a household repair or through a compiled social rule, then read the records
 * and the notices and events gathered in told. Learning from a rule also needs the actor to be the
 * selected person.
 */
#include "simulation/base/tree/SimRand.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "tests/simulation/social/LearningFixture.h"
#include "tests/simulation/social/SocialRuleTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace learntest
{
namespace
{

using Info = InformationLearnedAboutTav;

TEST_F(Learning, ATraitLearntTwiceIsListedOnceWithOneNotice)
{
    Neighbor* ada = Named("Ada", {kTrait + 1});
    Neighbor* ben = Named("Ben", {kTrait + 2});
    Select(ada);
    Info& info = Knows(ada, ben);
    info.LearnTrait(kTrait + 2, true, true);
    // The repeat must change nothing: the list stays at one entry and no second notice is sent.
    info.LearnTrait(kTrait + 2, true, true);
    EXPECT_EQ(info.GetLearnedTraits(), std::vector<int>{kTrait + 2});
    ASSERT_EQ(told.notices.size(), 1u);
    // A notice names the learner by GUID but the person learnt about by ID, so the two numbers are
    // not interchangeable.
    EXPECT_EQ(told.notices[0], (std::array<int, 5>{ada->GetGUID(), Info::kNoticeTraitLearned, ben->GetID(), 2, 0}));
}

TEST_F(Learning, ASharedTraitIsLearntBackWithoutASecondNotice)
{
    Neighbor* ada = Named("Ada", {kTrait + 3});
    Neighbor* ben = Named("Ben", {kTrait + 3});
    Select(ada);
    // Ada has the trait herself, so finding it in Ben also writes it into Ben's record of Ada.
    // That second write is silent, which leaves one notice for two learnt facts.
    Knows(ada, ben).LearnTrait(kTrait + 3, true, true);
    EXPECT_TRUE(Knows(ben, ada).KnowsTrait(kTrait + 3));
    EXPECT_TRUE(Relate(ada, ben)->IsTraitKnown(ada, kTrait + 3));
    EXPECT_EQ(told.CountNotices(Info::kNoticeTraitLearned), 1);
}

TEST_F(Learning, LearningFiveOfThreeLearnableTraitsLearnsThemAllAndObserves)
{
    Neighbor* ada = Named("Ada");
    // Four traits, of which kTrait + 8 cannot be learnt; that leaves the three expected below.
    Neighbor* ben = Named("Ben", {kTrait + 1, kTrait + 8, kTrait + 4, kTrait + 5});
    Info& info = Knows(ada, ben);
    // Asking for five must stop at the three there are, and knowing them all marks Ben as
    // observed.
    info.LearnXTraits(5);
    std::vector<int> learnt = info.GetLearnedTraits();
    // Sorted because the test does not depend on the order in which the traits are picked.
    std::sort(learnt.begin(), learnt.end());
    EXPECT_EQ(learnt, (std::vector<int>{kTrait + 1, kTrait + 4, kTrait + 5}));
    EXPECT_TRUE(info.HasBeenObserved());
}

// With nothing left to learn, one more trait draws no number.
TEST_F(Learning, OneTraitWithNothingLeftLearnsNothingAndDrawsNothing)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben", {kTrait + 8});
    SeedRand(5);
    // Remembers the first number after this seed. Seeding again and learning must leave the
    // generator at the same place, so the last Rand gives that number once more; one hidden draw
    // would shift it.
    const int next = Rand();
    SeedRand(5);
    Knows(ada, ben).LearnOneTrait();
    EXPECT_FALSE(Knows(ada, ben).HasLearnedTrait());
    EXPECT_EQ(Rand(), next);
}

TEST_F(Learning, RandomLearningKeepsToTheIntimacyLevel)
{
    Neighbor* ada = Named("Ada");
    // With a single trait the draw has no other choice, so the two results differ by level alone:
    // kTrait + 7 is out of reach at level 0 and within reach at 5.
    Neighbor* ben = Named("Ben", {kTrait + 7});
    EXPECT_FALSE(Knows(ada, ben).LearnRandomTrait(0, true, true));
    EXPECT_TRUE(Knows(ada, ben).LearnRandomTrait(5, true, true));
    EXPECT_TRUE(Knows(ada, ben).KnowsTrait(kTrait + 7));
}

TEST_F(Learning, FalseTeachesNoPartnerButForgetsACareer)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Info& info = Knows(ada, ben);
    // The partner starts out unknown, so this shows that passing false does not teach the fact.
    // The career below is first learnt and then forgotten by the same kind of call.
    info.SetPartnerKnown(false);
    EXPECT_FALSE(info.IsPartnerKnown());
    info.SetCareerKnown(true);
    EXPECT_TRUE(info.IsCareerKnown());
    info.SetCareerKnown(false);
    EXPECT_FALSE(info.IsCareerKnown());
}

TEST_F(Learning, AMarriedTavsPartnerStatusQuietlyTeachesTheSpouses)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* cleo = Named("Cleo");
    // The couple is linked from both sides; learning Ben's status then leads on to his partner
    // Cleo.
    ben->SetPartnerGUID(cleo->GetGUID());
    cleo->SetPartnerGUID(ben->GetGUID());
    Select(ada);
    Knows(ada, ben).SetPartnerKnown(true);
    EXPECT_TRUE(Knows(ada, ben).IsPartnerKnown());
    EXPECT_TRUE(Knows(ada, cleo).IsPartnerKnown());
    // One notice, about Ben; the flag is down again afterwards.
    ASSERT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.notices[0][2], ben->GetID());
    // The flag is static and shared by all records, so leaving it raised would carry over into
    // later learning.
    EXPECT_FALSE(Info::sSuppressTNS);
}

TEST_F(Learning, AHousematesWealthIsKnownWithoutNoticeOrEvent)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* cleo = Named("Cleo");
    // Ada and Ben share a household and a house number, while Cleo has her own, so the same setter
    // is tried inside and outside the home.
    Family* home = Household({ada, ben});
    home->SetHouseNumber(1);
    Household({cleo})->SetHouseNumber(2);
    Select(ada);
    Knows(ada, ben).SetIsRichKnown(true);
    EXPECT_TRUE(Knows(ada, ben).IsRichKnown());
    EXPECT_TRUE(told.notices.empty());
    EXPECT_TRUE(told.events.empty());
    // Another house's wealth is news: a notice and event 173.
    Knows(ada, cleo).SetIsRichKnown(true);
    EXPECT_EQ(told.notices.size(), 1u);
    EXPECT_EQ(told.events, (std::vector<std::pair<int, int>>{{Info::kEventWealthLearned, ada->GetGUID()}}));
}

TEST_F(Learning, ACareerLearntPostsItsEvent)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    // The test selects nobody, yet the event is posted, under the GUID of the one who learns.
    Knows(ada, ben).SetCareerKnown(true);
    EXPECT_EQ(told.events, (std::vector<std::pair<int, int>>{{Info::kEventCareerLearned, ada->GetGUID()}}));
}

TEST_F(Learning, FamilyRepairsTeachAHouseholdOneTraitEachWay)
{
    Neighbor* ada = Named("Ada", {kTrait + 1, kTrait + 2});
    Neighbor* ben = Named("Ben", {kTrait + 3});
    Family* home = Household({ada, ben});
    relationships->ForceFamilyConsistency(home, true);
    EXPECT_EQ(Knows(ada, ben).GetLearnedTraits(), std::vector<int>{kTrait + 3});
    // Ada has two traits and either may be the one learnt, so only the number is checked. Ben has
    // one, which is why his can be named above.
    EXPECT_EQ(Knows(ben, ada).GetLearnedTraits().size(), 1u);
}

// Learning from a rule: the left-hand row asks for a trait of the target,
// the right-hand row reveals one of each.
class RuleLearning : public Learning
{
protected:
    // Compiles the two tables and takes the rule from the first left-hand row. The check on
    // Compile is an EXPECT because fatal assertions return from the function and cannot be used in
    // a constructor.
    RuleLearning()
    {
        const std::string source = socialtest::Source(
            socialtest::LHSTable(
                socialtest::LHSRow(5, 5, 1.0, 5, 0, R"(, "targetTraits": [)" + std::to_string(kTrait + 2) + "]")) +
            ", " +
            socialtest::RHSTable(socialtest::RHSRow(5, 5,
                                                    R"(, "targetLearns": [)" + std::to_string(kTrait + 5) +
                                                        R"(], "actorLearns": [)" + std::to_string(kTrait + 6) + "]")));
        EXPECT_TRUE(rules.Compile(source)) << rules.Error();
        // Fills data held by the class, not by an object, so the destructor has to drop it before
        // another test parses its own.
        SocialRuleManager::ParseRHSData(&rules.Tables());
        const ERQCheckedTable<SocialLHSDataRow> table(&rules.Tables());
        rule = SocialRule(static_cast<Action::Names>(5), table[0]);
    }
    ~RuleLearning() override { SocialRuleManager::DestroyDataStructures(); }

    tavsdisc::CompiledTableSet rules;
    SocialRule rule;
};

TEST_F(RuleLearning, OnlyTheSelectedActorLearnsFromARule)
{
    Neighbor* ada = Named("Ada", {kTrait + 5});
    // Ben has the trait the left-hand row asks for, 2, and the one the actor learns, 6; Ada has
    // the one the target learns, 5.
    Neighbor* ben = Named("Ben", {kTrait + 2, kTrait + 6});
    Relationship* pair = Relate(ada, ben);
    // Nobody is selected yet, so neither direction learns anything, although the rule fits the
    // pair.
    pair->ConsiderLearningAboutTargetTav(ada, ben, rule);
    EXPECT_FALSE(Knows(ada, ben).HasLearnedTrait());
    EXPECT_FALSE(Knows(ben, ada).HasLearnedTrait());

    Select(ada);
    pair->ConsiderLearningAboutTargetTav(ada, ben, rule);
    // The order counts here: the trait the rule asked for comes first, then the one its right-hand
    // row reveals.
    EXPECT_EQ(Knows(ada, ben).GetLearnedTraits(), (std::vector<int>{kTrait + 2, kTrait + 6}));
    EXPECT_EQ(Knows(ben, ada).GetLearnedTraits(), std::vector<int>{kTrait + 5});
}

} // namespace
} // namespace learntest
