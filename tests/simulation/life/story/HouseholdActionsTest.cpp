/*
 * Runs the story actions that merge, split, create, move and emigrate households in a small town
 * with ten house lots and a park. An action picks its households or lot when it is constructed,
 * IsValid tells whether it may still go ahead, and Execute changes the town. Tests therefore build
 * the town first, construct the action next and read its choice before executing it. Tables of
 * cases share one fixture and call ClearTown after each case, because they reuse the same lots.
 */
#include "simulation/life/story/HouseholdActions.h"

#include "simulation/life/story/Demographic.h"

#include "simulation/base/common/StackString.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/services/PersonServices.h"
#include "tests/simulation/life/story/StoryHouses.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace
{

using namespace storytest;

// Adds shorthands to the shared story town. Of alternates the flag given to Member, so Of(3, 1)
// passes false, true, false.
class HouseholdStories : public StoryHouses
{
protected:
    // A household of `size` grown-ups on the lot.
    FamilyImpl* Of(int size, int lot)
    {
        FamilyImpl* household = Household(lot);
        for (int i = 0; i < size; ++i)
            Member(household, kAdultDays, i % 2 == 1);
        return household;
    }
    static int MembersCounted(FamilyImpl* household) { return household->CountMembersIncludingPregnancy(); }
    bool InTown(FamilyImpl* household) const
    {
        // Only compares pointers and never follows the one passed in, so it can be asked about a
        // household that an action has already removed.
        const auto& list = GetNeighborhood()->GetFamilyList();
        return std::find(list.begin(), list.end(), household) != list.end();
    }
};

// ---------------------------------------------------------------------------
// Merging

TEST_F(HouseholdStories, MergesStayWithinTheLimitAndKeepPregnanciesInTown)
{
    // The limit is six, with a baby on the way counted as a member: 3 + 2 + 1 = 6 merges, 4 + 2 +
    // 1 = 7 does not. The out-of-town pair with a pregnancy makes just 2 + 2 + 1 = 5, so it is the
    // lot that rules it out, not the size.
    const struct
    {
        const char* name;
        int primary;
        int primaryLot;
        int secondary;
        bool pregnantSecondary;
        bool merges;
    } kCases[] = {
        {"three and three make six", 3, 1, 3, false, true},
        {"four and three make seven", 4, 1, 3, false, false},
        {"a pregnancy counts: three and two with a baby on the way", 3, 1, 2, true, true},
        {"four and two with a baby on the way make seven", 4, 1, 2, true, false},
        {"out of town, a pregnancy stays away", 2, kOutOfTown, 2, true, false},
        {"out of town without a pregnancy", 2, kOutOfTown, 2, false, true},
    };
    for (const auto& c : kCases)
    {
        FamilyImpl* primary = Of(c.primary, c.primaryLot);
        FamilyImpl* secondary = Of(c.secondary, 2);
        if (c.pregnantSecondary)
            Pregnant(*GetNeighborhood()->FindNeighborByGUID(secondary->GetMembers().front().guid));
        // A fresh context is built around the primary each time. The primary itself must never
        // come up as its own secondary, or a household would be merged into itself.
        EXPECT_EQ(MergeHouseholds::SecondaryHouseholdSearchContext(primary).IsValid(secondary), c.merges) << c.name;
        EXPECT_FALSE(MergeHouseholds::SecondaryHouseholdSearchContext(primary).IsValid(primary)) << c.name;
        ClearTown();
    }
    // A full household takes no one in.
    EXPECT_FALSE(MergeHouseholds::PrimaryHouseholdSearchContext().IsValid(Of(6, 1)));
    // Five members leave one place, so such a household may still take someone in.
    EXPECT_TRUE(MergeHouseholds::PrimaryHouseholdSearchContext().IsValid(Of(5, 2)));
}

// Three and three fill a household exactly. The player's household is a third one that would fit
// by size, so the test also shows that it is passed over.
TEST_F(HouseholdStories, AMergeMovesEveryMemberAndFreesTheOtherLot)
{
    FamilyImpl* a = Of(3, 1);
    FamilyImpl* b = Of(3, 2);
    Neighbor& player = Member(Household(3), kAdultDays);
    Select(&player);
    // Fixes the random draws, so a failure can be repeated. Which of the two becomes the primary
    // is left open; the last check accepts either.
    SeedRand(4);
    auto merge = std::make_unique<MergeHouseholds>(Tuning(MergeHouseholds::kKey));
    ASSERT_TRUE(merge->IsValid());
    EXPECT_NE(merge->GetPrimary(), player.GetFamily());
    // Six can only be the two households of three: with the player's single tav it would be 3 + 1
    // = 4.
    EXPECT_EQ(merge->GetCombinedSpec().CountMembers(), 6);
    FamilyImpl* primary = merge->GetPrimary();
    FamilyImpl* secondary = merge->GetSecondary();
    // Read before Execute, since the secondary household is gone afterwards and must not be asked
    // for its lot.
    const int secondaryLot = secondary->GetHouseNumber();
    merge->Execute();
    EXPECT_EQ(primary->CountMembers(), 6);
    EXPECT_FALSE(InTown(secondary)) << "the emptied household is gone";
    EXPECT_EQ(GetNeighborhood()->GetFamilyInHouse(secondaryLot), nullptr) << "and its lot is free";
    for (Neighbor* tav : HouseholdTerms::Members(primary))
        EXPECT_EQ(tav->GetFamily(), primary);
    EXPECT_TRUE(a == primary || b == primary);
}

// ---------------------------------------------------------------------------
// Splitting

TEST_F(HouseholdStories, ATeenOrAnExMayLeaveButNoPregnantTav)
{
    const struct
    {
        const char* name;
        std::function<void(FamilyImpl*)> build;
        bool splits;
        int candidates;
    } kCases[] = {
        {"a pregnant mother and her child",
         [this](FamilyImpl* h) {
             Pregnant(Member(h, kAdultDays, true));
             Member(h, 3);
         },
         false, 0},
        {"two exes", [this](FamilyImpl* h) { Relate(Member(h, kAdultDays), Member(h, kAdultDays, true), LTR::kEx); },
         true, 2},
        {"two ex-spouses",
         [this](FamilyImpl* h) { Relate(Member(h, kElderDays), Member(h, kElderDays, true), LTR::kExSpouse); }, true,
         2},
        {"a mother and her teen",
         [this](FamilyImpl* h) {
             Member(h, kAdultDays, true);
             Member(h, kTeenDays);
         },
         true, 1},
        {"a pregnant teen and her mother",
         [this](FamilyImpl* h) {
             Member(h, kAdultDays, true);
             Pregnant(Member(h, kTeenDays, true));
         },
         false, 0},
        {"a lone teen", [this](FamilyImpl* h) { Member(h, kTeenDays); }, false, 1},
        {"friends", [this](FamilyImpl* h) { Relate(Member(h, kAdultDays), Member(h, kAdultDays), LTR::kFriend); },
         false, 0},
    };
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Household(1);
        c.build(household);
        // The two checks differ for the lone teen: one candidate, but no split, because the old
        // household would be left empty.
        EXPECT_EQ(SplitHousehold::HouseholdSearchContext().IsValid(household), c.splits) << c.name;
        EXPECT_EQ(static_cast<int>(SplitHousehold::Candidates(household).size()), c.candidates) << c.name;
        ClearTown();
    }
}

// Walks the three kinds of couple through a split: a spouse turns into an ex-spouse, a fiancée or
// partner into an ex. The household holds three tavs, so two remain and one leaves.
TEST_F(HouseholdStories, LeavingAPartnerBehindBreaksTheCoupleUp)
{
    const struct
    {
        const char* name;
        LTR::Names couple;
        LTR::Names after;
    } kCases[] = {{"a spouse", LTR::kSpouse, LTR::kExSpouse},
                  {"a fiancée", LTR::kFiancee, LTR::kEx},
                  {"a partner", LTR::kPartner, LTR::kEx}};
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Household(1);
        Neighbor& leaving = Member(household, kAdultDays);
        Neighbor& stays = Member(household, kAdultDays, true);
        Neighbor& ex = Member(household, kAdultDays, true);
        // The ex makes the leaving tav one who may go; pregnant, the ex
        // stays.
        Relate(leaving, ex, LTR::kEx);
        Pregnant(ex);
        Relate(leaving, stays, c.couple);
        ASSERT_EQ(leaving.GetPartnerGUID(), stays.GetGUID()) << c.name;
        // A name set by hand lets the check further down show that the new household is called
        // after the tav who left.
        SetTavLastName(*GetSelectorTavDescription(leaving.GetSelector()), u"Okafor");

        SplitHousehold split(Tuning(SplitHousehold::kKey));
        ASSERT_TRUE(split.IsValid()) << c.name;
        // No seed is needed, as there is one candidate: `stays` has no ex here and `ex` is
        // pregnant.
        ASSERT_EQ(split.GetLeavingTav(), &leaving) << c.name;
        // Leaving a partner behind cuts the score to a fifth, which makes such a split less likely
        // to win but not impossible.
        EXPECT_FLOAT_EQ(split.GetMultiplier(), 0.2f) << c.name;
        // The specs foretell the outcome, 3 - 1 = 2 and 1, before anyone has moved; the household
        // itself is checked after Execute.
        EXPECT_EQ(split.GetRemainingSpec().CountMembers(), 2);
        EXPECT_EQ(split.GetNewSpec().CountMembers(), 1);
        split.Execute();
        EXPECT_EQ(StateOf(leaving, stays), c.after) << c.name;
        FamilyImpl* created = split.GetCreated();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(leaving.GetFamily(), created);
        EXPECT_EQ(household->CountMembers(), 2);
        EXPECT_TRUE(LotsLayout::IsLotOutOfTown(created->GetHouseNumber()))
            << "a household made without a house lives out of town";
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(created->GetName())), u"Okafor");
        ClearTown();
    }

    // Without the partner in the household the score stays whole.
    FamilyImpl* household = Household(1);
    Relate(Member(household, kAdultDays), Member(household, kAdultDays, true), LTR::kEx);
    // Either ex may be the one leaving; neither has a partner here, so the multiplier is 1
    // whichever is drawn.
    SplitHousehold split(Tuning(SplitHousehold::kKey));
    ASSERT_TRUE(split.IsValid());
    EXPECT_FLOAT_EQ(split.GetMultiplier(), 1.0f);
}

// ---------------------------------------------------------------------------
// Moving in and out

TEST_F(HouseholdStories, OnlyAFreeHouseLotBecomesAHome)
{
    Of(1, 1);
    const struct
    {
        const char* name;
        int lot;
        bool home;
    } kCases[] = {{"a free house lot", 2, true},      {"a taken house lot", 1, false},
                  {"the park", kPark, false},         {"lot 0", 0, false},
                  {"out of town", kOutOfTown, false}, {"past the last lot", kPark + 1, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(MoveInHousehold::LotSearchContext(0).IsValid(c.lot), c.home) << c.name;
}

TEST_F(HouseholdStories, AHouseholdFromOutOfTownMovesOntoAFreeHouseLotWithNothing)
{
    // Half of the ten house lots are taken, which leaves enough free for move-ins to be allowed
    // and five to choose from.
    for (int lot = 1; lot <= 5; ++lot)
        Of(1, lot);
    FamilyImpl* arriving = Of(2, kOutOfTown);
    // Money to lose: without it the zero funds checked after the move would prove nothing.
    arriving->SetFunds(5000, nullptr);
    Count();
    std::set<int> targets;
    // Constructing the action draws the lot but does not move anyone, so forty actions can be made
    // for the same household. The seeds are fixed, so the set of lots comes out the same on every
    // run.
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SeedRand(seed);
        MoveInHousehold moveIn(Tuning(MoveInHousehold::kMoveInHousehold), true);
        ASSERT_EQ(moveIn.GetHousehold(), arriving);
        ASSERT_TRUE(moveIn.IsValid());
        targets.insert(moveIn.GetTargetLot());
    }
    EXPECT_EQ(targets, (std::set<int>{6, 7, 8, 9, 10})) << "the free house lots, never the park";

    MoveInHousehold moveIn(Tuning(MoveInHousehold::kMoveInHousehold), true);
    const int target = moveIn.GetTargetLot();
    // Predicted on its new lot, the household fills one more house lot.
    std::unique_ptr<Demographic> density(manager->GetDemographics().GetLotDensity()->Clone());
    // The list borrows the clone, which `density` keeps owning. UpdateDemographics changes the
    // copy, not the town's own count: five filled lots become six.
    std::vector<Demographic*> measured = {density.get()};
    moveIn.UpdateDemographics(measured);
    EXPECT_EQ(dynamic_cast<LotDensity&>(*density).GetSecondCounter(), 6u);
    EXPECT_EQ(moveIn.GetSpec().lot, target);
    moveIn.Execute();
    EXPECT_EQ(arriving->GetHouseNumber(), target);
    EXPECT_EQ(arriving->GetFunds(), 0);
    EXPECT_TRUE(arriving->GetJustMovedIn());
    // Masked, so other flags of the household do not matter here.
    EXPECT_EQ(arriving->GetFlags() & 4u, 4u);

    // A lot taken after the choice is not taken again.
    FamilyImpl* second = Of(1, kOutOfTown);
    Count();
    MoveInHousehold late(Tuning(MoveInHousehold::kMoveInHousehold), true);
    ASSERT_EQ(late.GetHousehold(), second);
    // IsValid looks at the lot anew on each call: the same action is valid here and no longer so
    // once another household sits on its target.
    EXPECT_TRUE(late.IsValid());
    Of(1, late.GetTargetLot());
    EXPECT_FALSE(late.IsValid());
}

TEST_F(HouseholdStories, MoveInsStopWhenTheTownIsFull)
{
    // Seven of ten taken: three free lots are too few.
    for (int lot = 1; lot <= 7; ++lot)
        Of(1, lot);
    Of(2, kOutOfTown);
    Count();
    // A household is waiting, so it is the density that refuses. The rule goes by free lots, not
    // by the ratio: 7 / 10 is turned down here, while 16 / 20 with four free lots passes in the
    // demographics tests.
    MoveInHousehold moveIn(Tuning(MoveInHousehold::kMoveInHousehold), true);
    ASSERT_NE(moveIn.GetHousehold(), nullptr);
    EXPECT_FALSE(moveIn.IsValid());

    // With every house lot taken the choice is lot 0, never a home.
    for (int lot = 8; lot <= kHouseLots; ++lot)
        Of(1, lot);
    MoveInHousehold none(Tuning(MoveInHousehold::kMoveInHousehold), true);
    EXPECT_EQ(none.GetTargetLot(), 0);
    EXPECT_FALSE(none.IsValid());
    // Executing an action that is not valid must leave the household where it was, not put it on
    // lot 0.
    none.Execute();
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(none.GetHousehold()->GetHouseNumber()));
}

// Creating and moving in are one action made of two. The lot is drawn at construction, when the
// household does not exist yet, and has to survive until Execute creates it.
TEST_F(HouseholdStories, ANewHouseholdMovesOntoTheLotChosenWhenTheActionWasMade)
{
    for (unsigned seed = 1; seed <= 5; ++seed)
    {
        Of(1, 1);
        Count();
        SeedRand(seed);
        std::unique_ptr<StoryAction> action = Make(CreateAndMoveIn::kKey);
        auto* both = dynamic_cast<CreateAndMoveIn*>(action.get());
        ASSERT_NE(both, nullptr);
        ASSERT_TRUE(both->IsValid());
        // With lot 1 taken, the draw must fall between 2 and 10. It is kept here to be compared
        // with where the household ends up.
        const int lot = both->GetMoveIn()->GetTargetLot();
        EXPECT_GE(lot, 2);
        EXPECT_LE(lot, kHouseLots);
        // The prediction already carries the lot, so the town can be scored before the household
        // is made.
        EXPECT_EQ(both->GetMoveIn()->GetSpec().lot, lot);
        both->Execute();
        FamilyImpl* created = both->GetCreate()->GetCreated();
        ASSERT_NE(created, nullptr) << seed;
        EXPECT_EQ(created->GetHouseNumber(), lot) << seed;
        EXPECT_EQ(GetNeighborhood()->GetFamilyInHouse(lot), created);
        EXPECT_GT(created->CountMembers(), 0);
        EXPECT_TRUE(created->GetJustMovedIn());
        EXPECT_EQ(created->GetFunds(), 0);
        ClearTown();
    }
    // Made alone, a household lives out of town until it moves in.
    std::unique_ptr<StoryAction> create = Make(CreateHousehold::kKey);
    ASSERT_TRUE(create && create->IsValid());
    create->Execute();
    FamilyImpl* made = dynamic_cast<CreateHousehold&>(*create).GetCreated();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(made->GetHouseNumber()));
}

// One pregnant member keeps the whole household in place, and one already out of town has nowhere
// to move out from. With just those two, the first action finds nobody.
TEST_F(HouseholdStories, AHouseholdMovesOutUnlessAMemberIsPregnant)
{
    FamilyImpl* expecting = Of(2, 1);
    Pregnant(*GetNeighborhood()->FindNeighborByGUID(expecting->GetMembers().back().guid));
    Of(1, kOutOfTown);
    MoveOutHousehold none(Tuning(MoveOutHousehold::kKey));
    EXPECT_FALSE(none.IsValid());

    // Now the one household that can go, so the choice is certain without a seed.
    FamilyImpl* leaving = Of(2, 2);
    MoveOutHousehold moveOut(Tuning(MoveOutHousehold::kKey));
    ASSERT_EQ(moveOut.GetHousehold(), leaving);
    moveOut.Execute();
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(leaving->GetHouseNumber()));
    EXPECT_EQ(GetNeighborhood()->GetFamilyInHouse(2), nullptr);
}

// ---------------------------------------------------------------------------
// Emigrating

TEST_F(HouseholdStories, BossesCoworkersAndSpawnedTavsKeepTheirHouseholdInTown)
{
    const struct
    {
        const char* name;
        std::function<void(Neighbor&)> hold;
        bool emigrates;
    } kCases[] = {
        {"nobody holds it", [](Neighbor&) {}, true},
        {"a boss", [](Neighbor& t) { Careers(t).SetBossOf(0x7777, true, false); }, false},
        {"a coworker", [](Neighbor& t) { Careers(t).SetCoworkerOf(0x7777, true, true); }, false},
        {"a spawned tav", [this](Neighbor& t) { GetSpawnerManager().RegisterTav(Live(t), false); }, false},
        {"a tav with a person the spawner does not hold", [this](Neighbor& t) { Live(t); }, true},
    };
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Of(2, 3);
        // Only the last of the two members is held; the first is free to go in each case.
        c.hold(*GetNeighborhood()->FindNeighborByGUID(household->GetMembers().back().guid));
        // Stands by as a wrong choice: when the household on lot 3 is held, the action must stay
        // invalid and not fall back on this one.
        Of(1, kOutOfTown);
        EmigrateHousehold emigrate(Tuning(EmigrateHousehold::kKey));
        EXPECT_EQ(emigrate.GetHousehold() == household, c.emigrates) << c.name;
        EXPECT_EQ(emigrate.IsValid(), c.emigrates) << c.name;
        if (c.emigrates)
        {
            emigrate.Execute();
            // The pointer is compared, not followed, as the household has left the neighborhood.
            EXPECT_FALSE(InTown(household)) << c.name;
            EXPECT_EQ(GetNeighborhood()->GetFamilyInHouse(3), nullptr) << c.name;
        }
        ClearTown();
    }
}

// ---------------------------------------------------------------------------
// The careers' last resort

TEST_F(HouseholdStories, InAnEmptyTownAColleagueIsHiredFromAHouseholdMadeForIt)
{
    FamilyImpl* home = Household(1);
    Neighbor& worker = Member(home, kAdultDays);
    Select(&worker);
    storyHouseholds.active = home->GetFamilyNumber();
    Careers(worker).SetCareerID(false, 1);
    Careers(worker).SetJobLevel(false, 2);
    // Fixes the starting point, so that the two households counted below can only mean that one
    // was made.
    ASSERT_EQ(GetNeighborhood()->GetNumFamilies(), 1);
    SeedRand(7);
    Careers(worker).ChooseCoworker(1, false);
    ASSERT_EQ(GetNeighborhood()->GetNumFamilies(), 2) << "a household was made";
    ASSERT_EQ(Careers(worker).GetCoworkers(false).size(), 1u);
    Neighbor* hired = GetNeighborhood()->FindNeighborByGUID(Careers(worker).GetCoworkers(false).front());
    ASSERT_NE(hired, nullptr);
    EXPECT_NE(hired->GetFamily(), home);
    EXPECT_TRUE(hired->IsYoungAdultOrAbove());
    // The hired tav must have been given the worker's career, 1, and not merely be listed as a
    // colleague.
    EXPECT_EQ(Careers(*hired).GetCareerID(false), 1);
    EXPECT_TRUE(LotsLayout::IsLotOutOfTown(hired->GetFamily()->GetHouseNumber()));
}

} // namespace
