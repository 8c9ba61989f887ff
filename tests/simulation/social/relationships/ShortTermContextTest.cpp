/*
 * Follows the short-term context of one pair: progress kept per commodity and per person, and the
 * context that the leading progress selects. Updates add to a floor of 1, so an untouched
 * commodity reads 1 and not 0. A new line of talk wipes the earlier ones, which makes the order of
 * the updates in each test part of what it checks. The last test moves a context from outside a
 * conversation and also checks the time stamp of the change.
 */
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace reltest;

// Gives each test a fresh pair and direct access to its context. The context lives inside the
// relationship that the manager holds, so the pointer is good only while that relationship exists.
class ShortTerm : public Store
{
protected:
    void SetUp() override
    {
        a = YoungAdult();
        b = YoungAdult(true);
        stc = &manager->CreateNewRelationship(a, b)->GetSTC();
    }

    Neighbor* a = nullptr;
    Neighbor* b = nullptr;
    ShortTermContext* stc = nullptr;
};

TEST_F(ShortTerm, ANewContextIsOKWithEveryProgressAtTheFloor)
{
    EXPECT_EQ(stc->GetCurrent(), STC::kOK);
    EXPECT_EQ(stc->GetCurrentCommodity(), Commodity::kFriendly);
    EXPECT_FLOAT_EQ(stc->GetCurrentValue(), 1.0f);
    for (Commodity::Names c : {Commodity::kBoring, Commodity::kFriendly, Commodity::kFunny, Commodity::kSteamed})
        for (Neighbor* tav : {a, b})
            EXPECT_FLOAT_EQ(stc->GetSTC(c, tav), 1.0f) << c;
}

TEST_F(ShortTerm, OnlyTheLastLinePushedSurvives)
{
    // Three steps of 10 on top of the floor give 1 + 30 = 31, which is inside the Friendly range.
    for (int i = 0; i < 3; ++i)
        stc->Update(a, b, Commodity::kFriendly, 10.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 31.0f);
    EXPECT_EQ(stc->GetCurrent(), STC::kFriendly);
    stc->Update(b, a, Commodity::kFriendly, 5.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 1.0f) << "the other's progress in the same commodity";

    // a climbs to 1 + 20 = 21, then b starts a Funny line and stands at 1 + 5 = 6. Both people's
    // Friendly progress falls back to 1, and b becomes the person the context belongs to.
    stc->Update(a, b, Commodity::kFriendly, 20.0f);
    stc->Update(b, a, Commodity::kFunny, 5.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 1.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, b), 1.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFunny, b), 6.0f);
    EXPECT_EQ(stc->GetCurrent(), STC::kAmusing);
    EXPECT_EQ(stc->GetCurrentTav(), b);
}

TEST_F(ShortTerm, NeutralHalvesPositiveProgressAndApologiesHalveFromAHundred)
{
    // The floor counts in the halving: 1 + 30 = 31, and half of that is 15.5. Adding 134.5 below
    // then brings it to exactly 150, which the apology halves to 75.
    stc->Update(a, b, Commodity::kFriendly, 30.0f);
    stc->Update(a, b, Commodity::kNeutral, 0.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 15.5f);
    EXPECT_FLOAT_EQ(stc->GetCurrentValue(), 15.5f);

    stc->Update(a, b, Commodity::kFriendly, 134.5f);
    ASSERT_FLOAT_EQ(stc->GetCurrentValue(), 150.0f);
    EXPECT_EQ(stc->GetCurrent(), STC::kVeryFriendly);
    stc->UpdateOnApologize(a, b);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 75.0f);

    // A shared commodity that is not positive: Neutral goes on in it, and
    // only the others are wiped.
    stc->Update(a, b, Commodity::kSteamed, 40.0f);
    EXPECT_EQ(stc->GetCurrentTav(), a) << "shared progress is the first person's without a selection";
    stc->Update(b, a, Commodity::kNeutral, 0.0f);
    // A null person reads the shared progress, here 1 + 40 = 41. It is unchanged although b, and
    // not a, made the Neutral update.
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kSteamed, nullptr), 41.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 1.0f);
}

TEST_F(ShortTerm, ProgressStaysWithinItsBounds)
{
    stc->SetSTC(Commodity::kFriendly, a, 0.2f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 1.0f);
    stc->SetSTC(Commodity::kFriendly, a, 20000.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 10000.0f);
}

TEST_F(ShortTerm, BoringTalkPassesOverTheImmune)
{
    stc->Update(a, b, Commodity::kFriendly, 30.0f);
    // The entry pairs b's GUID with reward 6. With it, b's boring update neither raises b's own
    // progress nor wipes the 31 that a has built up.
    hooks.rewards.insert({b->GetGUID(), 6});
    stc->Update(b, a, Commodity::kBoring, 30.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kFriendly, a), 31.0f);
    EXPECT_FLOAT_EQ(stc->GetSTC(Commodity::kBoring, b), 1.0f);
}

// Moving toward a context from outside a conversation lands in that
// context, at the top of its range: the range's maximum is where the next
// context of the commodity begins.
TEST_F(ShortTerm, OutsideMovesLandInTheContextAsked)
{
    // Each delta is the distance from the present progress to the target. From 1, the deltas 48,
    // 198 and 98 end at 49, 199 and 99; from 120, the delta of -71 ends at 49 again.
    const struct
    {
        const char* name;
        float friendlyBefore;
        STC::Names desired;
        Commodity::Names commodity;
        float delta;
    } cases[] = {
        {"up to the first of two", 1.0f, STC::kFriendly, Commodity::kFriendly, 48.0f},
        {"up to the second", 1.0f, STC::kVeryFriendly, Commodity::kFriendly, 198.0f},
        {"down from the second", 120.0f, STC::kFriendly, Commodity::kFriendly, -71.0f},
        {"another commodity", 1.0f, STC::kAmusing, Commodity::kFunny, 98.0f},
    };
    for (const auto& c : cases)
    {
        Neighbor* x = YoungAdult();
        Neighbor* y = YoungAdult(true);
        Relationship* pair = manager->CreateNewRelationship(x, y);
        ShortTermContext& context = pair->GetSTC();
        // Update adds to the floor of 1, so the wanted start is lowered by 1: for 120 the step is
        // 119.
        if (c.friendlyBefore > 1.0f)
            context.Update(x, y, Commodity::kFriendly, c.friendlyBefore - 1.0f);
        // The commodity is filled in by the call. Starting from kNone shows that the value
        // compared below was really written.
        Commodity::Names commodity = Commodity::kNone;
        SetClock(2, 8, 0);
        const float delta = context.GetDeltaForDesiredSTC(x, c.desired, commodity);
        EXPECT_EQ(commodity, c.commodity) << c.name;
        EXPECT_FLOAT_EQ(delta, c.delta) << c.name;
        pair->UpdateSTCFromOutsideConversation(x, y, commodity, delta);
        EXPECT_EQ(context.GetCurrent(), c.desired) << c.name;
        EXPECT_EQ(pair->GetLastSTCChangeTime(), GameTime(2010, 1, 2, 8, 0, 0).GetSeconds()) << c.name;
    }
}

} // namespace
