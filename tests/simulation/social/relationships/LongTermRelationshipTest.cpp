/*
 * Drives long-term relationships through liking, interaction flags, the clock and forced states,
 * and checks the state that results. A change of liking or flags picks the state again from the
 * table rows; after moving the clock the tests call UpdateLTR to have it picked again. Changes of
 * state have side effects, which are read from the flags, the partner GUIDs and the moodlets,
 * wishes and trees recorded in hooks. Those records build up during a test, so a list that is
 * compared as a whole is cleared between two transitions.
 */
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace reltest;

class LongTerm : public Store
{
protected:
    // No base SetUp is called, so the manager has to exist as soon as Store is constructed.
    void SetUp() override
    {
        a = YoungAdult();
        b = YoungAdult(true);
        pair = manager->CreateNewRelationship(a, b);
    }
    LongTermRelationship& Ltr() { return pair->GetLTR(); }

    Neighbor* a = nullptr;
    Neighbor* b = nullptr;
    Relationship* pair = nullptr;
};

// One row: an action on a fresh relationship, then the liking and the state it must end with.
struct StateCase
{
    const char* label;
    std::function<void(LongTermRelationship&)> act;
    float liking;
    int state;
};

TEST_F(LongTerm, StatesFollowTheTableRows)
{
    // UpdateLiking adds and SetLiking replaces. The sums 95 + 20 = 115 and -95 - 20 = -115 are
    // held to 100 and -100. A negative bound is a ceiling and a positive one a floor, both
    // included: -50 is Disliked and -49.9 is not, 40 is Friend and 39.9 is not.
    const StateCase cases[] = {
        {"LikingHeldToTheTop", [](LongTermRelationship& l) { l.UpdateLiking(95.0f), l.UpdateLiking(20.0f); }, 100.0f,
         LTR::kBestFriend},
        {"LikingHeldToTheBottom", [](LongTermRelationship& l) { l.UpdateLiking(-95.0f), l.UpdateLiking(-20.0f); },
         -100.0f, LTR::kEnemy},
        {"CeilingIncluded", [](LongTermRelationship& l) { l.SetLiking(-50.0f); }, -50.0f, LTR::kDisliked},
        {"AboveTheCeiling", [](LongTermRelationship& l) { l.SetLiking(-49.9f); }, -49.9f, LTR::kStranger},
        {"FloorIncluded", [](LongTermRelationship& l) { l.SetLiking(40.0f); }, 40.0f, LTR::kFriend},
        {"BelowTheFloor", [](LongTermRelationship& l) { l.SetLiking(39.9f); }, 39.9f, LTR::kStranger},
        {"FirstOfTwoFlags",
         [](LongTermRelationship& l) {
             // At 25 the pair is still a stranger's, as the last case shows; adding either one of
             // the two flags is enough, and the state follows without another call.
             l.SetLiking(25.0f);
             l.AddInteractionFlag(0x1);
         },
         25.0f, LTR::kDistantFriend},
        {"SecondOfTwoFlags",
         [](LongTermRelationship& l) {
             l.SetLiking(25.0f);
             l.AddInteractionFlag(0x2);
         },
         25.0f, LTR::kDistantFriend},
        {"NeitherFlag", [](LongTermRelationship& l) { l.SetLiking(25.0f); }, 25.0f, LTR::kStranger},
    };
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new pair for each case, so that no liking or flag carries over from the one before.
        Relationship* fresh = manager->CreateNewRelationship(YoungAdult(), YoungAdult(true));
        c.act(fresh->GetLTR());
        EXPECT_FLOAT_EQ(fresh->GetLTR().GetLiking(), c.liking);
        EXPECT_EQ(fresh->GetLTR().GetState(), c.state);
    }
}

TEST_F(LongTerm, MinimumDaysCountWholeDaysOfTheGroup)
{
    // Set before the liking changes, because the start of the friendship is taken from the clock
    // at that moment. Noon on day 1 to noon on day 4 makes three whole days; an hour less counts
    // as two.
    SetClock(1, 12, 0);
    Ltr().UpdateLiking(75.0f);
    ASSERT_EQ(Ltr().GetState(), LTR::kFriend);
    SetClock(4, 11, 0);
    Ltr().UpdateLTR();
    EXPECT_EQ(Ltr().GetState(), LTR::kFriend) << "2 days 23 hours";
    SetClock(4, 12, 0);
    Ltr().UpdateLTR();
    EXPECT_EQ(Ltr().GetState(), LTR::kOldFriend);
}

TEST_F(LongTerm, BloodRelativesNeverBecomeOldFriends)
{
    Neighbor* parent = YoungAdult();
    Neighbor* child = Teen();
    // The liking of 75 is the one that made old friends of the pair above after three days; here
    // the parent link holds the state at Friend.
    parent->SetParentTo(child);
    Relationship* kin = manager->CreateNewRelationship(parent, child);
    kin->GetLTR().UpdateLiking(75.0f);
    SetClock(9, 12, 0);
    kin->GetLTR().UpdateLTR();
    EXPECT_EQ(kin->GetLTR().GetState(), LTR::kFriend);
}

TEST_F(LongTerm, TeenAndYoungAdultKeepARomanceButNeverEnterOne)
{
    Ltr().AddInteractionFlag(0x10);
    Ltr().SetLiking(35.0f);
    ASSERT_EQ(Ltr().GetState(), LTR::kRomanticInterest);
    // Ages one partner down to a teen after the romance has begun, which the pair could not begin
    // at this age.
    a->SetNeighborPersonData(Neighbor::kAgeInDays, lifetest::kTeenStart + 1);
    Ltr().UpdateLTR();
    EXPECT_EQ(Ltr().GetState(), LTR::kRomanticInterest) << "kept while the table supports it";

    // The same flag and liking as above, but the ages are mixed from the start: the pair stays
    // strangers, and forcing the state is refused too.
    Relationship* fresh = manager->CreateNewRelationship(Teen(), YoungAdult(true));
    fresh->GetLTR().AddInteractionFlag(0x10);
    fresh->GetLTR().SetLiking(35.0f);
    EXPECT_EQ(fresh->GetLTR().GetState(), LTR::kStranger);
    EXPECT_FALSE(fresh->TryForceChangeState(LTR::kRomanticInterest));
}

TEST_F(LongTerm, BestFriendsAndTheFriendshipLost)
{
    Ltr().UpdateLiking(95.0f);
    ASSERT_EQ(Ltr().GetState(), LTR::kBestFriend);
    EXPECT_TRUE(Ltr().HasInteractionFlag(0x40000));
    EXPECT_TRUE(Ltr().HasInteractionFlag(0x1000));
    // Each of the two gets the moodlet, with the other as its subject; the wishes below likewise
    // count one for each.
    EXPECT_EQ(hooks.added,
              (std::vector<Moodlet>{{a->GetGUID(), 127, b->GetGUID()}, {b->GetGUID(), 127, a->GetGUID()}}));
    EXPECT_EQ(hooks.CountWish(53691), 2);
    // The pair first meets and then goes straight to Best Friend; the friend states between are
    // not entered on the way.
    EXPECT_EQ(hooks.trees, (std::vector<int>{LTR::kAcquaintance, LTR::kBestFriend}));

    hooks.added.clear();
    // 95 - 200 = -105, held to -100, which takes the pair from Best Friend to Enemy in one step
    // and sets off the effects of both the loss and the enmity.
    Ltr().UpdateLiking(-200.0f);
    EXPECT_EQ(Ltr().GetState(), LTR::kEnemy);
    EXPECT_TRUE(Ltr().HasInteractionFlag(0x4000));
    EXPECT_EQ(hooks.added,
              (std::vector<Moodlet>{{a->GetGUID(), 113, b->GetGUID()}, {b->GetGUID(), 113, a->GetGUID()}}));
    EXPECT_EQ(hooks.CountWish(20670), 2) << "friends no more";
    EXPECT_EQ(hooks.CountWish(41648), 2) << "enemies";
}

TEST_F(LongTerm, AStateWithoutARowIsNeverReachedAndReadsFalse)
{
    // ChangeState accepts a state that has no row, so each question about it must cope with the
    // missing row and answer false or 0. The next UpdateLTR picks among the rows there are and
    // comes back to Stranger.
    Ltr().ChangeState(LTR::kBestFriendForever);
    EXPECT_FALSE(Ltr().AreFriends());
    EXPECT_FALSE(Ltr().AreRomantic());
    EXPECT_FALSE(Ltr().AreExes());
    EXPECT_EQ(Ltr().GetMoodThresholdForAcceptRequest(), 0);
    Ltr().UpdateLTR();
    EXPECT_EQ(Ltr().GetState(), LTR::kStranger);
}

TEST_F(LongTerm, ForcingAStateDrawsItsLikingAndAddsItsFlags)
{
    ASSERT_TRUE(pair->TryForceChangeState(LTR::kSpouse));
    EXPECT_EQ(Ltr().GetState(), LTR::kSpouse);
    // Nothing set a liking before, so the 80 comes from forcing the state.
    EXPECT_FLOAT_EQ(Ltr().GetLiking(), 80.0f);
    EXPECT_TRUE(Ltr().HasInteractionFlag(0x20000));
    EXPECT_TRUE(Ltr().HasInteractionFlag(0x1)) << "kept across the force";
    EXPECT_EQ(a->GetPartnerGUID(), b->GetGUID());
    EXPECT_EQ(b->GetPartnerGUID(), a->GetGUID());
    EXPECT_TRUE(pair->GetInformationAbout(a)->IsCareerKnown()) << "spouses know each other's family facts";
}

// A couple the town recorded keeps its partners while the relationship
// moves among states that make no partners, as a household's repair after a
// load moves its strangers; only leaving a partner state parts them.
TEST_F(LongTerm, OnlyLeavingAPartnerStatePartsACouple)
{
    // The action gets both people as well as the relationship, since the household case needs
    // them; partners tells whether the two are still linked afterwards.
    const struct
    {
        const char* name;
        std::function<void(Relationship&, Neighbor*, Neighbor*)> act;
        LTR::Names state;
        bool partners;
    } cases[] = {
        {"they meet", [](Relationship& r, Neighbor*, Neighbor*) { r.GetLTR().UpdateLiking(5.0f); }, LTR::kAcquaintance,
         true},
        {"they become friends", [](Relationship& r, Neighbor*, Neighbor*) { r.GetLTR().SetLiking(45.0f); },
         LTR::kFriend, true},
        {"their household is repaired after a load",
         [this](Relationship&, Neighbor* x, Neighbor* y) {
             manager->ForceFamilyConsistency(Household({x, y}), false);
         },
         LTR::kAcquaintance, true},
        {"spouses fall to friends",
         [](Relationship& r, Neighbor*, Neighbor*) {
             // A failed assertion leaves only this lambda; the checks in the loop still run and
             // report the case.
             ASSERT_TRUE(r.TryForceChangeState(LTR::kSpouse));
             // 131072 is 0x20000, the flag that forcing Spouse adds. Without it the pair no longer
             // counts as spouses, and its liking makes it Friend.
             r.GetLTR().RemoveInteractionFlag(131072);
         },
         LTR::kFriend, false},
        {"partners become enemies",
         [](Relationship& r, Neighbor*, Neighbor*) {
             ASSERT_TRUE(r.TryForceChangeState(LTR::kPartner));
             // The flag has to go as well as the liking, so that the romance is over and the low
             // liking decides the state.
             r.GetLTR().RemoveInteractionFlag(0x2000);
             r.GetLTR().SetLiking(-90.0f);
         },
         LTR::kEnemy, false},
    };
    for (const auto& c : cases)
    {
        Neighbor* x = YoungAdult();
        Neighbor* y = YoungAdult(true);
        // Links the two people directly, while their relationship still starts at Stranger, as the
        // assertion below makes sure.
        x->SetPartner(y);
        Relationship* couple = manager->CreateNewRelationship(x, y);
        ASSERT_EQ(couple->GetLTR().GetState(), LTR::kStranger) << c.name;
        c.act(*couple, x, y);
        EXPECT_EQ(couple->GetLTR().GetState(), c.state) << c.name;
        // A GUID of 0 stands for having no partner, and both sides must agree.
        EXPECT_EQ(x->GetPartnerGUID(), c.partners ? y->GetGUID() : 0) << c.name;
        EXPECT_EQ(y->GetPartnerGUID(), c.partners ? x->GetGUID() : 0) << c.name;
    }
}

} // namespace
