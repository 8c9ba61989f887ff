/*
 * Runs the social callbacks by name on small casts of people and checks what they leave behind in
 * likings, interaction flags, last names, learned traits and notices. The registry maps a name to
 * a function; a case prepares the relationships, calls the name through the registry and then
 * reads the same relationships again. The people, the relationship manager and the record of
 * notices come from the shared learning fixture. Several callbacks depend on who is selected or on
 * ties already in place, so the setup order matters.
 */
#include "simulation/social/services/SocialCallbacks.h"

#include "simulation/base/tree/SimRand.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "tests/simulation/social/LearningFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace learntest
{
namespace
{

constexpr unsigned int kBestFriend = 0x8000;
constexpr int kCoward = 0x1100001E;

// Each test has a registry of its own, while the people and relationships come from the base
// fixture.
class Callbacks : public Learning
{
protected:
    void Run(const char* name, Neighbor* actor, Neighbor* target)
    {
        // Passes no topic. The gossip test needs one and therefore calls the registry directly.
        registry.ActionCallback(name, actor, target, nullptr);
    }
    bool Won(Neighbor* tav) { return Social(tav).GetHasWonFight(); }

    SocialCallbacks registry;
};

// Callbacks are compared as function pointers, so two names sharing one function count once in the
// set.
TEST_F(Callbacks, TheRegistryHoldsEveryNameOnceAndSharesTheEmptyCallback)
{
    const SocialCallbacks::Map& map = registry.GetMap();
    EXPECT_EQ(map.size(), 105u);
    std::set<SocialCallbacks::Callback> distinct;
    int nothing = 0;
    for (const auto& [key, callback] : map)
    {
        distinct.insert(callback);
        nothing += callback == SocialCallbacks::DoNothing();
    }
    // Of 105 names, 38 lead to the empty callback and 67 have an effect. The 67 distinct functions
    // include the empty one, leaving 66 for those 67 names, so exactly one function has two names:
    // the pair compared below.
    EXPECT_EQ(distinct.size(), 67u);
    EXPECT_EQ(nothing, 38);
    EXPECT_EQ(registry.Find("TargetAskedToLeave"), registry.Find("TargetGoHome"));
}

// Unknown names, an empty one and one in the wrong case are not called;
// the callbacks without effect leave the pair as it was.
TEST_F(Callbacks, UnknownAndEmptyCallbacksChangeNothing)
{
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    EXPECT_EQ(registry.Find(""), nullptr);
    EXPECT_EQ(registry.Find("onapologize"), nullptr);
    EXPECT_NE(registry.Find("OnApologize"), nullptr);
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Relationship* pair = Relate(ada, ben);
    // Liking and context are given values other than their starting ones, so that a callback
    // resetting them would show.
    pair->GetLTR().SetLiking(12.0f);
    pair->GetSTC().Update(ada, ben, Commodity::kInsulting, 30.0f);
    const int context = pair->GetSTC().GetCurrent();
    const float value = pair->GetSTC().GetCurrentValue();
    const unsigned int flags = pair->GetLTR().GetInteractionFlags();
    for (const char* name : {"", "onapologize", "AfterSlap", "Chatted", "Shoo"})
    {
        SCOPED_TRACE(name);
        Run(name, ada, ben);
        EXPECT_EQ(pair->GetLTR().GetLiking(), 12.0f);
        EXPECT_EQ(pair->GetLTR().GetInteractionFlags(), flags);
        EXPECT_EQ(pair->GetSTC().GetCurrent(), context);
        EXPECT_EQ(pair->GetSTC().GetCurrentValue(), value);
    }
    // Cleo has never met Ada. A callback without effect must not create a relationship either, and
    // looking it up with false does not make one.
    Neighbor* cleo = Named("Cleo");
    Run("Shoo", ada, cleo);
    EXPECT_EQ(relationships->GetRelationship(ada, cleo, false), nullptr);
    EXPECT_TRUE(told.notices.empty());
}

TEST_F(Callbacks, EqualFightersWinAboutHalfTheirFights)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    // A fixed seed makes the run repeatable, so the bounds below cannot fail by chance from one
    // run to the next.
    SeedRand(3);
    constexpr int kFights = 2000;
    int wins = 0;
    for (int i = 0; i < kFights; ++i)
    {
        Run("DecideWinnerOfFight", ada, ben);
        // Exactly one of the two wins each fight; a draw or a double win would fail here.
        EXPECT_NE(Won(ada), Won(ben));
        wins += Won(ada);
    }
    // The wins must lie between 900 and 1100 of 2000. With even odds the standard deviation is
    // about 22, so a fair draw stays well inside.
    EXPECT_GT(wins, kFights * 45 / 100);
    EXPECT_LT(wins, kFights * 55 / 100);
}

TEST_F(Callbacks, ACowardAlwaysLosesToOneWhoIsNot)
{
    Neighbor* ada = Named("Ada", {kCoward});
    Neighbor* ben = Named("Ben", {0x11000007});
    SeedRand(3);
    for (int i = 0; i < 200; ++i)
    {
        // The fight is run in both orders, to show that the trait decides and not who started it.
        Run("DecideWinnerOfFight", ada, ben);
        ASSERT_FALSE(Won(ada));
        Run("DecideWinnerOfFight", ben, ada);
        ASSERT_TRUE(Won(ben));
    }
}

TEST_F(Callbacks, ANewBestFriendEndsEachOnesOlderBestFriendship)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* cleo = Named("Cleo");
    Neighbor* dev = Named("Dev");
    Relationship* adaCleo = Relate(ada, cleo);
    Relationship* benDev = Relate(ben, dev);
    Relationship* adaBen = Relate(ada, ben);
    // The new pair carries the flag before the callback runs, so the test also shows that ending
    // the older friendships spares it.
    for (Relationship* pair : {adaCleo, benDev, adaBen})
    {
        pair->GetLTR().SetLiking(60.0f);
        pair->GetLTR().AddInteractionFlag(kBestFriend);
    }
    Run("OnBFFAccepted", ada, ben);
    for (Relationship* old : {adaCleo, benDev})
    {
        EXPECT_FALSE(old->GetLTR().HasInteractionFlag(kBestFriend));
        // Each older pair loses 20, from 60 to 40, while the new pair keeps its 60.
        EXPECT_FLOAT_EQ(old->GetLTR().GetLiking(), 40.0f);
        EXPECT_NE(old->GetSTC().GetCurrentValue(), 0.0f);
    }
    EXPECT_TRUE(adaBen->GetLTR().HasInteractionFlag(kBestFriend));
    EXPECT_FLOAT_EQ(adaBen->GetLTR().GetLiking(), 60.0f);
}

// Ada (selected) marries Ben: Ben and his unmarried daughter at home take
// Ada's name; his married son and his son living elsewhere keep theirs.
TEST_F(Callbacks, MarryingTheSelectedPersonGivesItsNameToTheSpousesChildrenAtHome)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* daughter = Named("Dot");
    Neighbor* married = Named("Ed");
    Neighbor* wife = Named("Flo");
    Neighbor* away = Named("Gil");
    // Sharing a household is what counts as living at home; Gil is put in one of his own.
    Household({ada, ben, daughter, married, wife});
    Household({away});
    for (Neighbor* child : {daughter, married, away})
    {
        ben->AddChildGUID(child->GetGUID());
        child->GetSelector()->SetUserLastName(u"Okafor");
    }
    ben->GetSelector()->SetUserLastName(u"Okafor");
    ada->GetSelector()->SetUserLastName(u"Marlowe-Featherstonehaugh-Cholmondeley");
    // The son counts as married only with both halves in place: partner GUIDs on each side and the
    // spouse state on their relationship.
    married->SetPartnerGUID(wife->GetGUID());
    wife->SetPartnerGUID(married->GetGUID());
    ASSERT_TRUE(Relate(married, wife)->TryForceChangeState(LTR::kSpouse));
    // Must come before the callback, as the selected person's name is the one handed on.
    Select(ada);
    Run("OnMarried", ada, ben);
    // The name handed on is cut to 32 characters: the full one has 38, and the last six are lost.
    // Ada's own name is not rewritten and keeps all 38.
    const std::u16string kept = u"Marlowe-Featherstonehaugh-Cholmo";
    ASSERT_EQ(kept.size(), 32u);
    EXPECT_EQ(ben->GetSelector()->GetUserLastName(), kept);
    EXPECT_EQ(daughter->GetSelector()->GetUserLastName(), kept);
    EXPECT_EQ(married->GetSelector()->GetUserLastName(), u"Okafor");
    EXPECT_EQ(away->GetSelector()->GetUserLastName(), u"Okafor");
    EXPECT_EQ(ada->GetSelector()->GetUserLastName(), u"Marlowe-Featherstonehaugh-Cholmondeley");
    EXPECT_TRUE(Relate(ada, ben)->GetLTR().HasInteractionFlag(16));
}

// A damaged save whose parent and child list each other: the name goes one
// generation down and stops.
TEST_F(Callbacks, ALastNameStopsOnAFamilyWhoseTiesLoop)
{
    Neighbor* ben = Named("Ben");
    Neighbor* dot = Named("Dot");
    Household({ben, dot});
    ben->AddChildGUID(dot->GetGUID());
    dot->AddChildGUID(ben->GetGUID());
    // Ben passes the name to Dot, whose child is Ben again. Going down through children without a
    // stop would never return.
    ChangeLastName(ben, u"Marlowe");
    EXPECT_EQ(ben->GetSelector()->GetUserLastName(), u"Marlowe");
    EXPECT_EQ(dot->GetSelector()->GetUserLastName(), u"Marlowe");
}

// The flags a couple starts with and the flag that must remain after the break-up. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct BreakUpCase
{
    const char* name;
    unsigned int coupleFlags;
    unsigned int exFlag;
};

class BreakUp : public Callbacks, public testing::WithParamInterface<BreakUpCase>
{
};

// The actor talks Ben out of his couple with Cleo.
TEST_P(BreakUp, ASuccessfulRequestEndsTheCoupleAndLeavesThePartnerBetrayed)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* cleo = Named("Cleo");
    Relationship* couple = Relate(ben, cleo);
    couple->GetLTR().SetLiking(70.0f);
    couple->GetLTR().AddInteractionFlag(GetParam().coupleFlags);
    // The tables here have no couple's state, so the tie is made after the
    // flags, which would otherwise undo it.
    ben->SetPartnerGUID(cleo->GetGUID());
    cleo->SetPartnerGUID(ben->GetGUID());
    Select(ada);
    Run("BreakUpRequestSucceded", ada, ben);
    // All three are checked in every case, including those the couple never had, so the callback
    // must not add one either.
    for (unsigned int gone : {8u, 256u, 16u})
        EXPECT_FALSE(couple->GetLTR().HasInteractionFlag(gone)) << gone;
    EXPECT_TRUE(couple->GetLTR().HasInteractionFlag(GetParam().exFlag));
    // Just one of the two flags may be set: where 64 is expected 32 must be missing, and the other
    // way round.
    EXPECT_FALSE(couple->GetLTR().HasInteractionFlag(GetParam().exFlag == 64 ? 32 : 64));
    EXPECT_FLOAT_EQ(couple->GetLTR().GetLiking(), 50.0f);
    // The betrayal is recorded between the actor and the abandoned partner, not within the couple.
    // The couple itself only drops by 20, from 70 to 50.
    const Relationship* betrayed = Relate(ada, cleo);
    EXPECT_FLOAT_EQ(betrayed->GetLTR().GetLiking(), -100.0f);
    EXPECT_TRUE(betrayed->GetLTR().HasInteractionFlag(2048));
    EXPECT_NE(betrayed->GetLTR().GetBetrayedTime(cleo), 0);
    EXPECT_EQ(told.CountNotices(20), 1);
    // Names stay as they were.
    EXPECT_EQ(ben->GetSelector()->GetUserLastName(), cleo->GetSelector()->GetUserLastName());
}

// Flag 16 tells the cases apart: only the couple having it is left with 64, the other two with 32.
INSTANTIATE_TEST_SUITE_P(Couples, BreakUp,
                         testing::Values(BreakUpCase{"Married", 8 | 256 | 16, 64}, BreakUpCase{"Dating", 8, 32},
                                         BreakUpCase{"Engaged", 8 | 256, 32}),
                         [](const testing::TestParamInfo<BreakUpCase>& param) {
                             return std::string(param.param.name);
                         });

// Gossip passes on the first trait the actor knows of the other that the
// target does not.
TEST_F(Callbacks, GossipTeachesTheTargetWhatTheActorKnows)
{
    Neighbor* ada = Named("Ada");
    Neighbor* ben = Named("Ben");
    Neighbor* cleo = Named("Cleo", {kTrait + 1, kTrait + 2});
    Knows(ada, cleo).LearnTrait(kTrait + 1, true, true);
    Knows(ada, cleo).LearnTrait(kTrait + 2, true, true);
    // Ben already knows the first of Ada's two traits, so the gossip has to pass over it and teach
    // him the second.
    Knows(ben, cleo).LearnTrait(kTrait + 1, true, true);
    Relationship* benCleo = relationships->GetRelationship(ben, cleo, false);
    auto topic = std::make_shared<ActiveTopic>(static_cast<ActiveTopics::Names>(9), cleo->GetGUID(), ada->GetGUID());
    registry.ActionCallback("OnGossipAboutOther", ada, ben, topic);
    EXPECT_EQ(benCleo->GetInformationAbout(cleo)->GetLearnedTraits(), (std::vector<int>{kTrait + 1, kTrait + 2}));
    // The target who never met the other meets it through the gossip.
    Neighbor* dev = Named("Dev");
    registry.ActionCallback("OnGossipAboutOther", ada, dev, topic);
    // The same topic teaches Dev only the first trait, since he knew nothing and one call passes
    // on one trait.
    EXPECT_EQ(Knows(dev, cleo).GetLearnedTraits(), std::vector<int>{kTrait + 1});
}

} // namespace
} // namespace learntest
