/*
 * Checks the story actions that add tavs and change relationships, mostly through tables of cases
 * with the expected outcome beside each. A test puts households on lots, makes an action directly
 * or by name, reads its validity or score, and for relationships executes it and reads the pair's
 * new state. Loops that build households for each case end with ClearTown, so the next case finds
 * the same lots free. Where the outcome hangs on a random draw, SeedRand comes before the action
 * is made, since the draw may fall in its making as well as in Execute.
 */
#include "simulation/life/story/TavActions.h"

#include "simulation/base/common/StackString.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/services/CommodityServices.h"
#include "tests/simulation/life/story/StoryHouses.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace storytest;

class TavStories : public StoryHouses
{
protected:
    // Writes the partner GUID on both records and leaves the relationship state alone. That is
    // enough for the pregnancy and scoring cases; tests that read the state use At instead.
    static void Partners(Neighbor& a, Neighbor& b)
    {
        a.SetPartnerGUID(b.GetGUID());
        b.SetPartnerGUID(a.GetGUID());
    }
    static std::u16string LastName(Neighbor& tav) { return TavLastName(*GetSelectorTavDescription(tav.GetSelector())); }
    static void Name(Neighbor& tav, const std::u16string& last)
    {
        SetTavLastName(*GetSelectorTavDescription(tav.GetSelector()), last);
    }
    static void Name(FamilyImpl* household, const std::u16string& name)
    {
        StackString2<32> text;
        for (char16_t c : name)
            text.appendChar(static_cast<unsigned short>(c));
        household->SetName(&text);
    }
    // The pair at the state with the liking given.
    Simulation::Socializing::Relationship* At(Neighbor& a, Neighbor& b, LTR::Names state, float liking)
    {
        Simulation::Socializing::Relationship* pair = Relate(a, b, state);
        // UpdateLiking takes a change, not a value, so the difference is passed: a pair standing
        // at 20 and wanted at 50 gets 30. The liking is read after Relate, so whatever Relate left
        // there is made up for.
        pair->GetLTR().UpdateLiking(liking - pair->GetLTR().GetLiking());
        return pair;
    }
    // One tuning serves the romance and the decrease cases alike; the kind of change is given to
    // the constructor separately.
    const ActionTuning* tuning = Tuning(ChangeRelationship::Factory::kRomance);
};

// ---------------------------------------------------------------------------
// A new member

TEST_F(TavStories, WhoMayBecomeAParent)
{
    const struct
    {
        const char* name;
        int days;
        bool female;
        // Applied once the tav is already a member on lot 1, which is why the cases that need a
        // partner from elsewhere put him or her on lot 2.
        std::function<void(Neighbor&)> state;
        bool parent;
    } kCases[] = {
        {"a young adult woman", kYoungAdultDays, true, [](Neighbor&) {}, true},
        {"a pregnant woman", kAdultDays, true, [](Neighbor& t) { Pregnant(t); }, false},
        {"a teen girl", kTeenDays, true, [](Neighbor&) {}, false},
        {"an elder woman", kElderDays, true, [](Neighbor&) {}, false},
        {"an elder man", kElderDays, false, [](Neighbor&) {}, true},
        {"a teen boy", kTeenDays, false, [](Neighbor&) {}, false},
        {"a woman partnered to an elder man", kAdultDays, true,
         [this](Neighbor& t) { Partners(t, Member(Household(2), kElderDays)); }, true},
        {"a woman partnered to a pregnant woman", kAdultDays, true,
         [this](Neighbor& t) {
             // Each woman would pass alone; it is the partner's pregnancy that rules out the one
             // asked about.
             Neighbor& partner = Member(Household(2), kAdultDays, true);
             Pregnant(partner);
             Partners(t, partner);
         },
         false},
        {"a woman whose partner's household is full", kAdultDays, true,
         [this](Neighbor& t) {
             // The partner and five children make six, the most a household may hold. The woman's
             // own household has plenty of room, so the refusal comes from the partner's side.
             FamilyImpl* full = Household(2);
             Partners(t, Member(full, kAdultDays));
             for (int i = 0; i < 5; ++i)
                 Member(full, 3);
         },
         false},
        {"a woman of the player's household", kAdultDays, true, [this](Neighbor& t) { Select(&t); }, false},
    };
    for (const auto& c : kCases)
    {
        Neighbor& tav = Member(Household(1), c.days, c.female);
        c.state(tav);
        EXPECT_EQ(AddTav::CanParticipateInPregnancy(&tav, true), c.parent) << c.name;
        ClearTown();
    }
}

TEST_F(TavStories, AFullHouseholdNeverGainsATav)
{
    const struct
    {
        const char* name;
        // Counts the tavs already born. A baby on the way takes a further place, so five with a
        // pregnancy is as full as six without.
        int members;
        bool pregnancy;
        bool gains;
    } kCases[] = {{"five", 5, false, true},
                  {"six", 6, false, false},
                  {"five with a baby on the way", 5, true, false},
                  {"four with a baby on the way", 4, true, true}};
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Household(1);
        Neighbor& mother = Member(household, kAdultDays, true);
        Partners(mother, Member(household, kAdultDays));
        // The couple are the first two, and a pregnancy case leaves one place for the expecting
        // tav added below. For five with a baby on the way, the loop adds two children, the
        // expecting tav is the fifth, and the baby fills the sixth place.
        for (int i = 2; i < c.members - (c.pregnancy ? 1 : 0); ++i)
            Member(household, 3);
        if (c.pregnancy)
            Pregnant(Member(household, kYoungAdultDays, true));
        // Neither action is executed, so the grown tav and the baby are both tried on the same
        // unchanged household.
        for (bool baby : {false, true})
        {
            AddTav add(baby, Tuning(AddTav::kHaveBabyKey));
            // The household is the only one in town, so a full one leaves the action without it
            // and therefore invalid.
            EXPECT_EQ(add.GetHousehold() == household, c.gains) << c.name;
            EXPECT_EQ(add.IsValid(), c.gains) << c.name;
            if (c.gains && baby)
            {
                EXPECT_EQ(add.GetSpec().ageType, TavCreationSpec::kAgeChild);
            }
            // A couple scores one and a half, a town of few tavs two and
            // a half more.
            if (c.gains)
            {
                EXPECT_FLOAT_EQ(add.GetMultiplier(), 1.5f * 2.5f) << c.name;
            }
        }
        ClearTown();
    }
}

// The trait table offers one trait only: a tav holding it can take no
// other.
struct OneTrait : Simulation::CommodityServices
{
    // The limit stays at five whatever the age, so with a single trait on offer it can never be
    // reached, and only the bound on draws can end the search.
    int GetMaxTraits(int) override { return 5; }
    Simulation::CommodityKind GetRandomTraitFromDictionary() override
    {
        ++draws;
        return static_cast<Simulation::CommodityKind>(0x11000001);
    }
    int draws = 0;
};

TEST_F(TavStories, ANewTavTakesAsManyTraitsAsItsAgeAllowsWithinABoundedDraw)
{
    Neighbor& tav = Member(Household(1), kAdultDays);
    EXPECT_EQ(AddTav::AddRandomTraits(&tav, TavCreationSpec::kAgeAdult), 5);
    EXPECT_EQ(AddTav::AddRandomTraits(nullptr, TavCreationSpec::kAgeAdult), 0);

    // Kept so that the services can be put back at the end. The replacement is a local of this
    // test, and leaving it installed would have later code call an object that is gone.
    Simulation::CommodityServices& saved = Simulation::GetCommodityServices();
    OneTrait one;
    Simulation::SetCommodityServices(&one);
    // A second tav is needed, as the first already holds its five traits. Here the first draw adds
    // the trait, every later one repeats it, and the count of draws ends at exactly
    // kMaxTraitDraws.
    Neighbor& other = Member(Household(2), kAdultDays);
    EXPECT_EQ(AddTav::AddRandomTraits(&other, TavCreationSpec::kAgeAdult), 1);
    EXPECT_EQ(one.draws, AddTav::kMaxTraitDraws) << "the draw gives up";
    Simulation::SetCommodityServices(&saved);
}

// A tav made in play is what a load of it gives back: its record is of its
// look's gender, with the preference that goes with it, and a household's
// members hold as many traits as their age allows, which a load would top
// up.
TEST_F(TavStories, AMadeTavAgreesWithItsLookAndHoldsItsTraits)
{
    for (bool male : {true, false})
    {
        TavCreationSpec spec;
        spec.ageType = TavCreationSpec::kAgeAdult;
        spec.isMale = male;
        Neighbor* tav = spec.Instantiate();
        ASSERT_NE(tav, nullptr);
        EXPECT_EQ(tav->IsMale(), male);
        // Exactly one of the two preferences is set: a man's record holds 1 for females and 0 for
        // males, a woman's the reverse.
        EXPECT_EQ(tav->GetNeighborPersonData(Neighbor::kPrefersFemales), male ? 1 : 0);
        EXPECT_EQ(tav->GetNeighborPersonData(Neighbor::kPrefersMales), male ? 0 : 1);
    }
    ClearTown();

    HouseholdCreationSpec spec;
    // Three members with nothing specified, so each record's gender is compared with its own look
    // below, there being no requested gender to hold it against.
    spec.members.resize(3);
    SeedRand(4);
    FamilyImpl* household = spec.Instantiate();
    ASSERT_NE(household, nullptr);
    ASSERT_EQ(household->CountMembers(), 3);
    for (const FamilyMember& member : household->GetMembers())
    {
        Neighbor* tav = GetNeighborhood()->FindNeighborByGUID(member.guid);
        ASSERT_NE(tav, nullptr);
        const ITavDescription* look = GetSelectorTavDescription(tav->GetSelector());
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(tav->IsMale(), look->GetGender() == ITavDescription::kGenderMale);
        const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(tav);
        ASSERT_NE(commodities, nullptr);
        EXPECT_EQ(commodities->GetTraitCount(), Simulation::GetCommodityServices().GetMaxTraits(tav->GetAgeType()));
    }
    ClearTown();
}

// ---------------------------------------------------------------------------
// Relationships

TEST_F(TavStories, TheRomanceLadder)
{
    // kNone as a result means there is no step that way. Upwards the chain runs from acquaintance
    // or friend through romantic interest, partner and fiancée to spouse. Downwards it does not
    // retrace those steps: a fiancée becomes an ex, not a partner, and an ex can climb again from
    // romantic interest.
    const struct
    {
        LTR::Names state;
        LTR::Names up;
        LTR::Names down;
    } kCases[] = {
        {LTR::kNone, LTR::kNone, LTR::kNone},
        {LTR::kStranger, LTR::kNone, LTR::kNone},
        {LTR::kAcquaintance, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kDisliked, LTR::kNone, LTR::kNone},
        {LTR::kDistantFriend, LTR::kNone, LTR::kNone},
        {LTR::kFriend, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kGoodFriend, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kBestFriend, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kOldFriend, LTR::kNone, LTR::kNone},
        {LTR::kBestFriendForever, LTR::kNone, LTR::kNone},
        {LTR::kRomanticInterest, LTR::kPartner, LTR::kAcquaintance},
        {LTR::kExSpouse, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kEx, LTR::kRomanticInterest, LTR::kNone},
        {LTR::kEnemy, LTR::kNone, LTR::kNone},
        {LTR::kOldEnemies, LTR::kNone, LTR::kNone},
        {LTR::kPartner, LTR::kFiancee, LTR::kEx},
        {LTR::kFiancee, LTR::kSpouse, LTR::kEx},
        {LTR::kSpouse, LTR::kNone, LTR::kExSpouse},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(ChangeRelationship::NextPositiveRomanceState(c.state), c.up) << c.state;
        EXPECT_EQ(ChangeRelationship::NextNegativeRomanceState(c.state), c.down) << c.state;
    }
}

TEST_F(TavStories, AntagonizingOnlyLowersAndBreaksUpOnlyCouplesBelowTheirLiking)
{
    const struct
    {
        const char* name;
        LTR::Names state;
        // Whether the state given to At must also have made the two each other's partners. It is
        // asserted before the change, so a couple case cannot pass on a pair that was never a
        // couple.
        bool partners;
        float liking;
        // Added to the starting liking. The two spouse cases differ in that start alone: from 30
        // they end at 0 and become ex-spouses, from 40 they end at 10 and stay married.
        float change;
        LTR::Names after;
    } kCases[] = {
        {"partners still fond of each other", LTR::kPartner, true, 50.0f, -30.0f, LTR::kPartner},
        {"partners fallen out", LTR::kPartner, true, 20.0f, -40.0f, LTR::kEx},
        {"fiancés fallen out", LTR::kFiancee, true, 30.0f, -40.0f, LTR::kEx},
        {"spouses fallen out", LTR::kSpouse, true, 30.0f, -30.0f, LTR::kExSpouse},
        {"spouses at their threshold", LTR::kSpouse, true, 40.0f, -30.0f, LTR::kSpouse},
        {"friends are no couple", LTR::kFriend, false, 40.0f, -50.0f, LTR::kFriend},
    };
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Household(1);
        Neighbor& a = Member(household, kAdultDays);
        Neighbor& b = Member(household, kAdultDays, true);
        Simulation::Socializing::Relationship* pair = At(a, b, c.state, c.liking);
        ASSERT_EQ(a.GetPartnerGUID() == b.GetGUID(), c.partners) << c.name;
        ChangeRelationship change(tuning, ChangeRelationship::kDecrease, &a, &b, c.change);
        ASSERT_TRUE(change.IsValid()) << c.name;
        change.Execute();
        EXPECT_EQ(pair->GetLTR().GetState(), c.after) << c.name;
        // The exact liking is checked only where the state held, such as 50 - 30 = 20 for the fond
        // partners. After a break-up the test makes no claim about the number.
        if (c.after == c.state)
        {
            EXPECT_FLOAT_EQ(pair->GetLTR().GetLiking(), c.liking + c.change) << c.name;
        }
        ClearTown();
    }

    // Made by name, the change lies between -50 and 0.
    FamilyImpl* household = Household(1);
    // These two are the only tavs in town, so the action made by name has no other pair to choose.
    Neighbor& a = Member(household, kAdultDays);
    Neighbor& b = Member(household, kAdultDays);
    At(a, b, LTR::kFriend, 40.0f);
    // The actions are made but not executed, so the pair stays at 40 for all 30 seeds and each
    // target must lie between 40 - 50 = -10 and 40.
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        SeedRand(seed);
        std::unique_ptr<StoryAction> action = Make(ChangeRelationship::Factory::kDecreaseRelationship);
        const auto& antagonize = dynamic_cast<ChangeRelationship&>(*action);
        ASSERT_TRUE(antagonize.IsValid());
        EXPECT_LE(antagonize.GetTarget().GetLiking(), 40.0f);
        EXPECT_GE(antagonize.GetTarget().GetLiking(), -10.0f);
        EXPECT_EQ(antagonize.GetTarget().GetInteractionFlags() & 1u, 1u);
    }
}

TEST_F(TavStories, ARomanceAcrossHouseholdsNeverReachesSpouse)
{
    // The ladder's next step from fiancée is spouse, but the two live on different lots, so the
    // state must stay put. Ten seeds keep one lucky draw from passing the test.
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        Neighbor& a = Member(Household(1), kAdultDays);
        Neighbor& b = Member(Household(2), kAdultDays, true);
        Simulation::Socializing::Relationship* pair = At(a, b, LTR::kFiancee, 90.0f);
        SeedRand(seed);
        ChangeRelationship romance(tuning, ChangeRelationship::kRomance, &a, &b, 10.0f);
        romance.Execute();
        EXPECT_EQ(pair->GetLTR().GetState(), LTR::kFiancee) << seed;
        ClearTown();
    }
    // Friends who may romance climb one or two steps at once.
    bool two = false;
    // Collected over all 20 seeds. Each seed must end at romantic interest (one step) or partner
    // (two), and both ends must turn up at least once.
    bool one = false;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        Neighbor& a = Member(Household(1), kAdultDays);
        Neighbor& b = Member(Household(2), kAdultDays, true);
        Simulation::Socializing::Relationship* pair = At(a, b, LTR::kFriend, 10.0f);
        SeedRand(seed);
        ChangeRelationship romance(tuning, ChangeRelationship::kRomance, &a, &b, 10.0f);
        romance.Execute();
        const LTR::Names state = pair->GetLTR().GetState();
        EXPECT_TRUE(state == LTR::kRomanticInterest || state == LTR::kPartner) << state;
        one = one || state == LTR::kRomanticInterest;
        two = two || state == LTR::kPartner;
        ClearTown();
    }
    EXPECT_TRUE(one && two);
}

TEST_F(TavStories, AfterAStoryWeddingTheFamilyCarriesOneLastName)
{
    const struct
    {
        const char* name;
        // A household name that matches either spouse decides, even against the man's name, as the
        // Brandt case shows. Only when it matches neither does the man's name win, whichever of
        // the two he is.
        const char16_t* household;
        bool firstMale;
        const char16_t* chosen;
    } kCases[] = {
        {"the household is the first's", u"Adeyemi", true, u"Adeyemi"},
        {"the household is the second's", u"Brandt", true, u"Brandt"},
        {"neither: the man's", u"Castellano", true, u"Adeyemi"},
        {"neither: the first is a woman", u"Castellano", false, u"Brandt"},
    };
    for (const auto& c : kCases)
    {
        FamilyImpl* household = Household(1);
        Name(household, c.household);
        // The last argument of Member is true for a woman, so the two lines take opposite values
        // and the couple is always a man and a woman.
        Neighbor& first = Member(household, kAdultDays, !c.firstMale);
        Neighbor& second = Member(household, kAdultDays, c.firstMale);
        Neighbor& teen = Member(household, kTeenDays);
        Neighbor& grown = Member(household, kYoungAdultDays);
        for (Neighbor* tav : {&first, &second, &teen, &grown})
            Live(*tav);
        Name(first, u"Adeyemi");
        Name(second, u"Brandt");
        // Both start with a name that belongs to neither spouse nor the household, so a changed
        // name shows who was renamed: the teen must follow the couple and the young adult must
        // not.
        Name(teen, u"Doe");
        Name(grown, u"Doe");
        // Both spouses share a household here, which lets the romance take the last step to spouse
        // that is refused across households.
        At(first, second, LTR::kFiancee, 90.0f);
        SeedRand(1);
        ChangeRelationship romance(tuning, ChangeRelationship::kRomance, &first, &second, 5.0f);
        romance.Execute();
        // Asserted first, because the names below mean something only once the wedding has taken
        // place.
        ASSERT_EQ(StateOf(first, second), LTR::kSpouse) << c.name;
        EXPECT_EQ(LastName(first), c.chosen) << c.name;
        EXPECT_EQ(LastName(second), c.chosen) << c.name;
        EXPECT_EQ(LastName(teen), c.chosen) << c.name;
        EXPECT_EQ(LastName(grown), u"Doe") << c.name << ": a young adult keeps its name";
        // Each record lets go of the person Live gave it before the town is cleared.
        for (Neighbor* tav : {&first, &second, &teen, &grown})
            tav->SetPerson(nullptr);
        ClearTown();
    }
}

} // namespace
