// The social menu of one person toward another: which of the five shapes it
// takes, how a heading's entries spill under More, where trait actions go,
// and the single entry a visible person gets when nothing can be said.
#include "tests/simulation/social/manager/SocialGameFixture.h"

#include <algorithm>

namespace
{

using namespace socialgame;

using Menus = SocialGame;

TEST_F(Menus, ABabyOnEitherSideGetsNoSocialEntry)
{
    Neighbor* adult = Adult();
    Neighbor* baby = Baby();
    Live(adult);
    Live(baby, 176, 160);
    // The last pair is the adult toward the same adult, so besides the two baby cases the test
    // holds that a person gets no social entry toward themselves.
    for (auto [actor, target] : {std::pair{adult, baby}, std::pair{baby, adult}, std::pair{adult, adult}})
    {
        CandidateList out;
        Social(actor).GetAllInteractionsForPieMenu(target, out);
        EXPECT_TRUE(out.empty()) << actor->GetID() << " to " << target->GetID();
    }
}

// The first call runs before the test has made a relationship for the pair, the second after
// Relate has made one. Both the missing relationship and the stranger state must lead to the
// opening actions 194 and 198.
TEST_F(Menus, StrangersGetTheOpeningActionsAtTheTopLevel)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    CandidateList out;
    Social(a).GetAllInteractionsForPieMenu(b, out);
    EXPECT_EQ(ActionsOf(out), (std::vector<int>{194, 198}));
    for (const SocialActionCandidate& entry : out)
        EXPECT_EQ(Path(entry), "");

    // A relationship still in the stranger state gives the same.
    Relate(a, b);
    out.clear();
    Social(a).GetAllInteractionsForPieMenu(b, out);
    EXPECT_EQ(ActionsOf(out), (std::vector<int>{194, 198}));
}

// Hours since the pair's last exchange, and the menu each state then gets.
struct Apart
{
    const char* name;
    int hours;
    bool friends;
    bool housemates;
    std::vector<int> expected; // empty: the regular menu
};

class MenusApart : public SocialGame, public testing::WithParamInterface<Apart>
{
};

TEST_P(MenusApart, TimeApartPicksTheMenu)
{
    const Apart& row = GetParam();
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    if (row.housemates)
        Household({a, b});
    Relationship* relationship = Relate(a, b);
    relationship->MakeAcquaintances();
    // A liking of 45 lies above the friend state's bound of 40; the assertion below makes sure the
    // pair really is in the state the row is about.
    if (row.friends)
        relationship->GetLTR().SetLiking(45.0f);
    ASSERT_EQ(relationship->GetLTR().GetState(), row.friends ? LTR::kFriend : LTR::kAcquaintance);
    // Moves the last exchange back in game seconds, so 25 hours becomes 90000 seconds ago. It
    // comes after the state has been set up and checked, so nothing done there can replace the
    // row's time.
    relationship->SetLastSTCChangeTime(Now() - row.hours * 3600);
    CandidateList out;
    Social(a).GetAllInteractionsForPieMenu(b, out);
    if (!row.expected.empty())
    {
        EXPECT_EQ(ActionsOf(out), row.expected);
        return;
    }
    // The regular menu: the friendly heading's entries.
    ASSERT_FALSE(out.empty());
    // C5 is the name key of commodity 5. Just the first entry's heading is compared here; which
    // actions stand under it is left to the next test.
    EXPECT_EQ(Path(out.front()), "C5");
}

// At 24 hours the regular menu stays. At 25 an acquaintance, whose state has menu kind 2, is
// greeted with 191 and 202, and a friend, with menu kind 1, gets the openings 194 and 198. A
// shared household keeps the regular menu even after 168 hours.
INSTANTIATE_TEST_SUITE_P(Rows, MenusApart,
                         testing::Values(Apart{"AcquaintancesAfter24Hours", 24, false, false, {}},
                                         Apart{"AcquaintancesAfter25HoursAreGreeted", 25, false, false, {191, 202}},
                                         Apart{"FriendsOfMenuKind1After25HoursOpenAgain", 25, true, false, {194, 198}},
                                         Apart{"HousematesAfterAWeek", 24 * 7, false, true, {}}),
                         [](const testing::TestParamInfo<Apart>& row) { return std::string(row.param.name); });

// Seven actions go under the heading and the next seven under More, while 15 to 20 are dropped, so
// the commodity's count is 14 and not 20. The shared household keeps the pair on the regular menu.
TEST_F(Menus, TwentyFriendlyActionsShowSevenUnderTheHeadingAndSevenUnderMore)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Household({a, b});
    Relate(a, b)->MakeAcquaintances();
    CandidateList out;
    Social(a).GetAllInteractionsForPieMenu(b, out);
    std::vector<int> heading;
    std::vector<int> more;
    for (const SocialActionCandidate& entry : out)
    {
        if (Path(entry) == "C5")
            heading.push_back(entry.GetAction());
        else if (Path(entry) == "C5.../objectsdb/misc:Socialization.More.Name")
            more.push_back(entry.GetAction());
    }
    EXPECT_EQ(heading, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(more, (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(Social(a).GetCommodityMenuCount(5), 14);
}

TEST_F(Menus, AnActionATraitRequiresShowsOnlyUnderSpecialAndThatTrait)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Household({a, b});
    Relate(a, b)->MakeAcquaintances();
    CandidateList out;
    Social(a).GetAllInteractionsForPieMenu(b, out);
    const std::vector<int> without = ActionsOf(out);
    EXPECT_EQ(std::count(without.begin(), without.end(), kSpecialAction), 0);

    neighbors.traits[a] = {static_cast<int>(kRequiringTrait)};
    out.clear();
    Social(a).GetAllInteractionsForPieMenu(b, out);
    int shown = 0;
    for (const SocialActionCandidate& entry : out)
    {
        if (entry.GetAction() != kSpecialAction)
            continue;
        ++shown;
        // Finding the text at position 0 is a prefix test; the trait's own part of the path, after
        // the prefix, is left open.
        EXPECT_EQ(Path(entry).rfind("objectsdb/misc:Socialization.Special.Name.../", 0), 0u) << Path(entry);
        EXPECT_TRUE(entry.IsRequiredByTrait());
        EXPECT_EQ(entry.GetTrait(), kRequiringTrait);
    }
    // Action 30 also stands in the friendly list, so a count of one proves that it is not repeated
    // under C5.
    EXPECT_EQ(shown, 1);
}

TEST_F(Menus, WithNothingEligibleAVisibleTargetGetsTheCannotTalkEntryAndAHiddenOneNothing)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Live(a);
    cXObject* body = Live(b, 176, 160);
    // An actor asleep can socialise with nobody.
    a->SetNeighborPersonData(Neighbor::kStateFlags, static_cast<short>(a->GetNeighborPersonData(Neighbor::kStateFlags) |
                                                                       Neighbor::kFlagSleeping));
    EXPECT_EQ(Social(a).GenerateActionMenus(b), 1);
    ASSERT_EQ(menu.entries.size(), 1u);
    EXPECT_EQ(menu.entries[0].text, "objectsdb/misc:Socialization.Cannot_Talk_Now.Name");
    EXPECT_EQ(menu.entries[0].params[0], 0);

    menu.entries.clear();
    // Placing the body at tile point 0, 0 makes the target hidden. The actor is still asleep, so
    // this move alone turns the result from 1 with one entry into 0 with none.
    body->SetLocation(FTilePt{0, 0});
    EXPECT_EQ(Social(a).GenerateActionMenus(b), 0);
    EXPECT_TRUE(menu.entries.empty());
}

TEST_F(Menus, EntriesReachThePersonObjectWithTheirPathAndArguments)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Live(a);
    Live(b, 176, 160);
    // No relationship was made, so the two openings for strangers arrive, labelled with the
    // default names that ActionRow gives.
    EXPECT_EQ(Social(a).GenerateActionMenus(b), 1);
    ASSERT_EQ(menu.entries.size(), 2u);
    EXPECT_EQ(menu.entries[0].text, "act194");
    EXPECT_EQ(menu.entries[0].params[0], 194);
    EXPECT_EQ(menu.entries[1].text, "act198");

    // Outside a menu nothing is made, and the call still succeeds.
    menu.entries.clear();
    menu.open = false;
    EXPECT_EQ(Social(a).GenerateActionMenus(b), 1);
    EXPECT_TRUE(menu.entries.empty());
}

} // namespace
