// The choice of a social by a person nobody directs, over the seeded
// generator: the pick among the best five, the relationship factor of the
// desire, the commodity a heated context asks for, and the pause after an
// approach of the selected person.
#include "tests/simulation/social/manager/SocialGameFixture.h"

#include <map>

namespace
{

using namespace socialgame;

// The weakest friendly level offers the first `count` friendly actions to
// autonomy, all of one score.
std::string AutonomySource(int count)
{
    std::string commodities;
    for (int id = 1; id <= 9; ++id)
        commodities += std::string(id > 1 ? ", " : "") + R"({"id": )" + std::to_string(id) + R"(, "shown": 1})";
    // The context row leaves "first" empty and puts the actions in "second". It names no states,
    // so it serves as a catch-all for every relationship state.
    const std::string list = ActionList(1, count);
    return socialtest::Source(socialtest::CommodityDefTable(commodities) + ", " + socialtest::ActionTable(Actions()) +
                              ", " + socialtest::STCActionTable(R"({"key": 13, "first": [], "second": )" + list + "}") +
                              ", " + socialtest::LTRTable(kStates) + ", " + socialtest::STCTable(kContexts));
}

class Choices : public SocialGame, public testing::WithParamInterface<int>
{
protected:
    // The parameter is set before the fixture is constructed and GetParam is static, so the count
    // can already shape the tables passed to the base class.
    Choices() : SocialGame(AutonomySource(GetParam())) {}
};

TEST_P(Choices, EqualScoresAreChosenEvenlyAmongTheFiveLowestActions)
{
    const int offered = GetParam();
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    CandidateList all;
    ASSERT_TRUE(Social(a).GetAllInteractionsForAutonomy(b, all));
    // The full list is not cut to five; only the final pick below is limited.
    ASSERT_EQ(static_cast<int>(all.size()), offered);
    const int draws = 3000;
    std::map<int, int> chosen;
    for (int i = 0; i < draws; ++i)
    {
        SocialActionCandidate out;
        ASSERT_TRUE(Social(a).GetHighestScoringInteractionForAutonomy(b, out));
        ++chosen[out.GetAction()];
    }
    // With 3 actions offered, each should come up about 1000 times, give or take 200. With 8
    // offered, only five can be chosen, each about 600 times, give or take 120.
    const int choosable = std::min(offered, 5);
    ASSERT_EQ(static_cast<int>(chosen.size()), choosable);
    for (const auto& [action, times] : chosen)
    {
        // The action ids start at 1, so this limit together with the number of distinct actions
        // proves that exactly the lowest ones were chosen.
        EXPECT_LE(action, choosable);
        EXPECT_NEAR(times, draws / choosable, draws / choosable / 5) << "action " << action;
    }
}

// One count below the limit of five and one above it.
INSTANTIATE_TEST_SUITE_P(Offered, Choices, testing::Values(3, 8));

struct Factor
{
    const char* name;
    int liking; // 0: no relationship
    // Whether the two are made acquaintances; a row with neither this nor a liking gets no
    // relationship at all.
    bool met;
    bool loner;
    bool children;
    float expected;
};

class Factors : public SocialGame, public testing::WithParamInterface<Factor>
{
};

TEST_P(Factors, TheRelationshipFactorOfTheDesire)
{
    const Factor& row = GetParam();
    Neighbor* a = row.children ? Child() : Adult();
    Neighbor* b = row.children ? Child() : Adult(true);
    // Strangers and the children who never met skip this block, so the factor is asked for with no
    // relationship between them.
    if (row.met || row.liking != 0)
    {
        Relationship* relationship = Relate(a, b);
        if (row.met)
            relationship->MakeAcquaintances();
        // Set after the acquaintance is made, so that the liking of the row is the last value
        // written.
        relationship->GetLTR().SetLiking(static_cast<float>(row.liking));
    }
    if (row.loner)
        neighbors.traits[a] = {0x1100001D};
    EXPECT_FLOAT_EQ(Social(a).GetSocialLTRMultiplier(b), row.expected);
    // The short-term desire counts whatever the factor.
    Social(a).AddShortTermDesireToSocializeWith(b, 7.0f);
    // Amounts for the same person add up: 7 + 3 = 10.
    Social(a).AddShortTermDesireToSocializeWith(b, 3.0f);
    EXPECT_FLOAT_EQ(Social(a).GetShortTermDesireToSocializeWith(b), 10.0f);
    // What remains of the desire without the short-term 10. Removing that part must bring the
    // total back to exactly this value, even in the rows whose factor is 0.
    const float missing = Social(a).CalculateDesireToSocializeWith(b) - 10.0f;
    Social(a).RemoveShortTermDesireToSocializeWith(b);
    EXPECT_FLOAT_EQ(Social(a).CalculateDesireToSocializeWith(b), missing);
}

// The rows work in pairs: at liking 0 an acquaintance counts 1.0 but for a loner 0.0, and without
// a relationship adults get 0.0 where children get 1.5.
INSTANTIATE_TEST_SUITE_P(Rows, Factors,
                         testing::Values(Factor{"Strangers", 0, false, false, false, 0.0f},
                                         Factor{"Acquaintances", 0, true, false, false, 1.0f},
                                         Factor{"LonerAndAcquaintance", 0, true, true, false, 0.0f},
                                         Factor{"LonerAndDisliked", -60, true, true, false, 0.0f},
                                         Factor{"LonerAndFriend", 45, true, true, false, 1.2f},
                                         Factor{"ChildrenWhoNeverMet", 0, false, false, true, 1.5f}),
                         [](const testing::TestParamInfo<Factor>& row) { return std::string(row.param.name); });

TEST_F(SocialGame, AHeatedContextDesiresAmorousWhateverTheState)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Relationship* relationship = Relate(a, b);
    relationship->MakeAcquaintances();
    EXPECT_EQ(Social(a).GetDesiredSocialCommodity(b), Commodity::kFunny);
    // Changes only the short-term context, so the different answer below comes from the context.
    // The assertion after it makes sure that the amount of 70 was enough to reach the seductive
    // one.
    relationship->UpdateSTCFromOutsideConversation(a, b, Commodity::kAmorous, 70.0f);
    ASSERT_EQ(relationships->GetCurrentSTC(a, b), STC::kSeductive);
    EXPECT_EQ(Social(a).GetDesiredSocialCommodity(b), Commodity::kAmorous);
    // Without a relationship the commodity is Friendly.
    EXPECT_EQ(Social(a).GetDesiredSocialCommodity(Adult()), Commodity::kFriendly);
}

TEST_F(SocialGame, AfterOneApproachNoOtherPersonMayApproachTheSelectedOneFor900Seconds)
{
    Neighbor* player = Adult();
    Neighbor* first = Adult(true);
    Neighbor* second = Adult();
    Live(player);
    Live(first, 176, 160);
    Live(second, 160, 176);
    hooks.selected = player;
    // This static is shared by all persons, so the test sets it instead of relying on what an
    // earlier test left. Exactly 900 seconds ago already counts as long enough.
    PersonSocialManager::smWhenSomeoneAttemptedSocialWithPlayer = GameTime(Now() - 900);
    ASSERT_TRUE(Social(first).AllowSocialAttemptWithPlayer());
    // Records first as the last to approach and starts the pause that holds second back.
    Social(first).UpdateSocialAttemptWithPlayer();
    EXPECT_EQ(PersonSocialManager::smGuidOfTavAttemptedSocialWithPlayer, first->GetGUID());
    EXPECT_FALSE(Social(second).AllowSocialAttemptWithPlayer());
    // The approached person is left alone by autonomy for 600 seconds.
    EXPECT_FALSE(Social(second).CanSocializeWith(first, true));
    // With false in place of true the rest period does not apply, and the same pair is allowed at
    // the same moment.
    EXPECT_TRUE(Social(second).CanSocializeWith(first, false));
    // 12:10 ends the rest of 600 seconds but not the pause of 900, which shows that the two run
    // separately; 12:15 ends the pause too.
    SetClock(1, 12, 10, 0);
    EXPECT_TRUE(Social(second).CanSocializeWith(first, true));
    EXPECT_FALSE(Social(second).AllowSocialAttemptWithPlayer());
    SetClock(1, 12, 15, 0);
    EXPECT_TRUE(Social(second).AllowSocialAttemptWithPlayer());
}

} // namespace
