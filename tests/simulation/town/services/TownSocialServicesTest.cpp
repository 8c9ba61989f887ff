// What the town answers the relationship, socialising and wish primitives:
// relationships of the town's store, family ties and babies in care, the
// records' stand-in social and wishes managers, and wish events sent to
// the town's records.
#include "simulation/town/services/TownSocialServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/SocialStandIns.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

namespace
{

using lifetest::kAdultStart;
using lifetest::kChildStart;

class TownSocial : public lifetest::Life
{
protected:
    TownSocialServices services;
};

TEST_F(TownSocial, FamilyTiesAndBabies)
{
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* son = Person(kChildStart);
    Neighbor* daughter = Person(kChildStart, true);
    Neighbor* baby = Person(0);
    mother->SetParentTo(son);
    son->SetSiblingTo(daughter);
    mother->AddBabyUnderCare(baby);

    // 7: the first is a parent of the second; 8 is the same with the
    // targets swapped.
    EXPECT_TRUE(services.TestRelationship(mother, son, 7));
    EXPECT_FALSE(services.TestRelationship(son, mother, 7));
    EXPECT_TRUE(services.TestRelationship(son, mother, 8));
    EXPECT_FALSE(services.TestRelationship(mother, son, 8));
    EXPECT_TRUE(services.TestRelationship(son, daughter, 9));
    EXPECT_TRUE(services.TestRelationship(mother, baby, 6));
    EXPECT_FALSE(services.TestRelationship(baby, mother, 6));
    EXPECT_FALSE(services.TestRelationship(mother, son, 6));
}

TEST_F(TownSocial, StandInManagersOfANewRecord)
{
    Neighbor* a = Person(kAdultStart);
    Simulation::Socializing::SocialManager* social = services.GetSocialManager(a);
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->GetConversation(), nullptr);
    EXPECT_EQ(social->GenerateActionMenus(a), 0);
    social->AddTopic(12, a);
    auto* standIn = dynamic_cast<Simulation::Socializing::SocialManagerStandIn*>(a->GetSocialManager());
    ASSERT_NE(standIn, nullptr);
    ASSERT_EQ(standIn->GetTopics().size(), 1u);
    EXPECT_EQ(standIn->GetTopics()[0].topic, 12);
    EXPECT_EQ(services.ChangeWishesTree(a), 0);
    EXPECT_EQ(services.GetSocialManager(nullptr), nullptr);
}

TEST_F(TownSocial, WishEventsReachTheirAudience)
{
    Neighbor* a = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    Neighbor* c = Person(kChildStart);
    int answer = -1;
    Wishes::ObjectNotification sent{40, 7, 900};
    EXPECT_TRUE(services.NotifyWishes(ObjectSocialServices::kAllNeighbors, sent, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(wishes.Who(40), (std::vector<short>{a->GetID(), b->GetID(), c->GetID()}));
    EXPECT_EQ(wishes.heard.back().param, 7);
    EXPECT_EQ(wishes.heard.back().value, 900);

    wishes.heard.clear();
    EXPECT_TRUE(services.NotifyWishes(b->GetID(), sent, &answer));
    EXPECT_EQ(wishes.Who(40), (std::vector<short>{b->GetID()}));
    EXPECT_FALSE(services.NotifyWishes(999, sent, &answer));
    EXPECT_EQ(wishes.heard.size(), 1u);
    // Nobody is selected: the residents are nobody.
    EXPECT_TRUE(services.NotifyWishes(ObjectSocialServices::kAllResidents, sent, &answer));
    EXPECT_EQ(wishes.heard.size(), 1u);
}

TEST_F(TownSocial, StandInWishesRecordWhatTheyHear)
{
    SetNeighborhoodServices(nullptr);
    Neighbor* a = Person(kAdultStart);
    int answer = -1;
    EXPECT_TRUE(services.NotifyWishes(a->GetID(), Wishes::ObjectNotification{41, 0, 3}, &answer));
    EXPECT_EQ(answer, 0);
    auto* standIn = dynamic_cast<Simulation::WishesManagerStandIn*>(a->GetWishesManager());
    ASSERT_NE(standIn, nullptr);
    ASSERT_EQ(standIn->GetHeard().size(), 1u);
    EXPECT_EQ(standIn->GetHeard()[0].id, 41);
    EXPECT_EQ(standIn->GetHeard()[0].value, 3);
    EXPECT_EQ(standIn->GetHeardCount(), 1);

    // A month of events: the stand-in keeps only the latest ones, the newest
    // last, and still counts them all; the life rules' log of calls keeps
    // only its latest calls too.
    const int events = static_cast<int>(3 * Simulation::kStandInKept);
    LifeServices rules;
    for (int i = 1; i <= events; ++i)
    {
        services.NotifyWishes(a->GetID(), Wishes::ObjectNotification{41, 0, i}, &answer);
        rules.Note("call " + std::to_string(i));
    }
    EXPECT_EQ(standIn->GetHeardCount(), events + 1);
    EXPECT_LE(standIn->GetHeard().size(), Simulation::kStandInKept);
    ASSERT_FALSE(standIn->GetHeard().empty());
    EXPECT_EQ(standIn->GetHeard().back().value, static_cast<short>(events));
    EXPECT_LE(rules.calls.size(), LifeServices::kKeptCalls);
    ASSERT_FALSE(rules.calls.empty());
    EXPECT_EQ(rules.calls.back(), "call " + std::to_string(events));
}

} // namespace
