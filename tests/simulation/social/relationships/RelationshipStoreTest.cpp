/*
 * Checks how the store keeps one relationship object for two people, and how its repair passes
 * fill in what the people's records already say. Each test makes bare records first, then asks the
 * manager for an object, a state or a repair and reads the result back through the same manager.
 * Lookups whose last argument is false return null for an unknown pair, so a test can look without
 * creating anything.
 */
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace reltest;

using StoreBasics = Store;

TEST_F(StoreBasics, OneObjectFromEitherSideAndNothingMadeForANullPerson)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    EXPECT_EQ(manager->GetRelationship(a, nullptr, true), nullptr);
    EXPECT_EQ(manager->GetTavRelationships(a), nullptr) << "no set made for a null other";
    EXPECT_EQ(manager->GetRelationship(a, a, true), nullptr);

    EXPECT_EQ(manager->GetCurrentLTR(a, b), LTR::kStranger);
    EXPECT_EQ(manager->GetCurrentSTC(a, b), STC::kOK);
    EXPECT_TRUE(manager->AreStrangers(a->GetGUID(), b->GetGUID()));
    EXPECT_EQ(manager->GetRelationship(a, b, false), nullptr);

    Relationship* made = manager->CreateNewRelationship(a, b);
    EXPECT_EQ(manager->GetRelationship(a, b, false), made);
    EXPECT_EQ(manager->GetRelationship(b, a, false), made);
    EXPECT_EQ(manager->GetRelationship(b->GetGUID(), a->GetGUID(), true), made);
    EXPECT_EQ(made->GetLTR().GetState(), LTR::kStranger) << "the table's state for a liking of 0";
    EXPECT_EQ(hooks.trees.size(), 0u) << "a first state runs no notice";
    EXPECT_EQ(made->GetOtherTav(a), b);
    EXPECT_EQ(made->GetOtherTav(b), a);

    // A liking of 25 is enough for the distant friend state. The search by state must work from
    // both people, since the one object is reachable from each of them.
    made->GetLTR().UpdateLiking(25.0f);
    EXPECT_EQ(manager->GetTavWithLTR(b, LTR::kDistantFriend), a);
    EXPECT_EQ(manager->GetTavWithLTR(a, LTR::kDistantFriend), b);

    // Deleting through one person must also take the pair out of the other person's set. That set
    // itself stays, so b ends with an empty map and not with null.
    manager->DeleteTavRelationships(a);
    EXPECT_EQ(manager->GetRelationship(b, a, false), nullptr);
    EXPECT_TRUE(manager->GetTavRelationships(b)->GetMap().empty());
}

TEST_F(StoreBasics, ConsistencyMakesCouplesAndKin)
{
    Neighbor* husband = YoungAdult();
    Neighbor* wife = YoungAdult(true);
    Neighbor* child = Person(lifetest::kChildStart + 1);
    // These ties are written only as GUIDs in the records. The long-term states and flags read
    // below therefore come from the consistency check and not from the setup.
    husband->SetPartnerGUID(wife->GetGUID());
    wife->SetPartnerGUID(husband->GetGUID());
    husband->AddChildGUID(child->GetGUID());
    // The teens hold the same mutual partner record as the adults, yet end as partners where the
    // adults end as spouses. Having no child, they also lack flag 0x80.
    Neighbor* boy = Teen();
    Neighbor* girl = Person(lifetest::kTeenStart + 1, true);
    boy->SetPartnerGUID(girl->GetGUID());
    girl->SetPartnerGUID(boy->GetGUID());

    manager->CheckConsistency({husband, wife, child, boy, girl}, {});

    const LongTermRelationship& couple = manager->GetRelationship(husband, wife, false)->GetLTR();
    EXPECT_EQ(couple.GetState(), LTR::kSpouse);
    EXPECT_TRUE(couple.HasInteractionFlag(0x2000));
    EXPECT_TRUE(couple.HasInteractionFlag(0x80)) << "the husband has a child";
    EXPECT_EQ(husband->GetPartnerGUID(), wife->GetGUID());

    const LongTermRelationship& teens = manager->GetRelationship(boy, girl, false)->GetLTR();
    EXPECT_EQ(teens.GetState(), LTR::kPartner);
    EXPECT_TRUE(teens.HasInteractionFlag(0x2000));
    EXPECT_FALSE(teens.HasInteractionFlag(0x80));

    const LongTermRelationship& kin = manager->GetRelationship(husband, child, false)->GetLTR();
    EXPECT_FLOAT_EQ(kin.GetLiking(), 30.0f) << "the friend row's forced minimum";
    // Learning the father's family, the child learns that his wife has a
    // partner, which makes them meet; no kin liking comes with it.
    Relationship* met = manager->GetRelationship(wife, child, false);
    ASSERT_NE(met, nullptr);
    EXPECT_FLOAT_EQ(met->GetLTR().GetLiking(), 0.0f) << "only the tie the records name";
    EXPECT_TRUE(met->GetInformationAbout(wife)->IsPartnerKnown());
    EXPECT_FALSE(manager->IsConsistencyPass());
    EXPECT_EQ(hooks.wishes.size(), 0u) << "no wishes during the repairs";
}

TEST_F(StoreBasics, HouseholdMembersWhoAreStrangersGetTheHouseholdLiking)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    Family* household = Household({a, b});
    manager->ForceFamilyConsistency(household, false);
    // Visited in both orders: the first addition already makes them
    // acquaintances, so the second finds them past strangers.
    EXPECT_FLOAT_EQ(manager->GetRelationship(a, b, false)->GetLTR().GetLiking(), 10.0f);
    EXPECT_EQ(manager->GetCurrentLTR(a, b), LTR::kAcquaintance);
}

} // namespace
