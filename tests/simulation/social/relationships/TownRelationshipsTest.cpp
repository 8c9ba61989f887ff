// The town's rules over the relationship store: the relationship
// primitive's answers, partners and family ties, mourners, and socialising
// while drinking alone, with the store installed as the game installs it.
#include "simulation/person/services/CommodityServices.h"
#include "simulation/social/relationships/TownRelationshipStore.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/TownSocialServices.h"
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace reltest;
using lifetest::kAdultStart;
using lifetest::kChildStart;

// The store's table with the rows only the town's rules reach: an ex on a
// flag nobody sets here, and the fiancé on flag 0x10000. Flirty (18) is on
// the amorous ladder.
const std::string kTownStates = std::string(kStates) + R"(,
    {"id": 12, "group": 8, "exes": 1, "flags": 1048576},
    {"id": 16, "group": 7, "romantic": 1, "flags": 65536, "partner": 1})";
// The leading comma joins this row to the fixture's rows. With a maximum of 100, a progress of 99
// is the highest that still selects Flirty.
const std::string kTownContexts = std::string(kContexts) + R"(,
    {"name": "Flirty", "commodity": "Amorous", "min": 1, "max": 100})";

// Runs the fixture on tables that hold the extra town rows, with the town store installed
// globally, so that calls on a person or on the services reach this manager.
class TownStore : public Store
{
protected:
    // The order matters here. The manager takes a pointer to the compiled tables, so they must be
    // compiled first, and the store takes the raw manager pointer, so it must be made after the
    // base fixture's manager has been replaced.
    TownStore()
    {
        EXPECT_TRUE(townTables.Compile(socialtest::Source(socialtest::LTRTable(kTownStates) + ", " +
                                                          socialtest::STCTable(kTownContexts) + ", " +
                                                          socialtest::CommodityDefTable(kCommodities))))
            << townTables.Error();
        manager = std::make_unique<RelationshipManager>(&townTables.Tables(), commodities.get(), &hooks);
        store = std::make_unique<TownRelationshipStore>(manager.get());
        SetTownRelationships(store.get());
    }
    // The global pointer is cleared in the destructor's body, which runs before the members are
    // destroyed, so it never points to a store that is gone.
    ~TownStore() override { SetTownRelationships(nullptr); }

    // Looks up without creating, so a null result means that the code under test made no
    // relationship for the pair.
    Relationship* Between(const Neighbor* a, const Neighbor* b)
    {
        return manager->GetRelationship(a->GetGUID(), b->GetGUID(), false);
    }

    tavsdisc::CompiledTableSet townTables;
    std::unique_ptr<TownRelationshipStore> store;
    TownSocialServices services;
};

TEST_F(TownStore, WithoutAStoreNothingIsKept)
{
    // The manager still exists but can no longer be reached through the town's calls. Naming a
    // sibling then runs without effect on it, and the state reads 0, the answer for no
    // relationship.
    SetTownRelationships(nullptr);
    Neighbor* a = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    EXPECT_FALSE(services.GetRelationship(a, b, true));
    a->SetSiblingTo(b);
    EXPECT_EQ(services.GetRelationshipState(a, b), 0);
    EXPECT_EQ(manager->GetTavRelationships(a), nullptr);
}

TEST_F(TownStore, RelationshipsAreMadeOnlyWhenAsked)
{
    Neighbor* a = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    EXPECT_FALSE(services.GetRelationship(a, b, false));
    // Changing the liking does not create a relationship either. It reports false, and a still has
    // no set afterwards.
    EXPECT_FALSE(services.UpdateLiking(a, b, 5.0f));
    EXPECT_EQ(services.GetRelationshipState(a, b), 0);
    EXPECT_EQ(manager->GetTavRelationships(a), nullptr);
    EXPECT_FALSE(services.GetRelationship(a, a, true)) << "nobody relates to itself";

    // The relationship is created from b's side and found from a's, because both directions share
    // one object. For the same reason the two changes below add up: 5.5 + 2 = 7.5.
    EXPECT_TRUE(services.GetRelationship(b, a, true));
    EXPECT_TRUE(services.GetRelationship(a, b, false));
    EXPECT_EQ(services.GetRelationshipState(a, b), LTR::kStranger);
    EXPECT_TRUE(services.UpdateLiking(a, b, 5.5f));
    EXPECT_TRUE(services.UpdateLiking(b, a, 2.0f));
    EXPECT_FLOAT_EQ(services.GetLiking(a, b), 7.5f);
    EXPECT_EQ(services.GetRelationshipState(b, a), LTR::kAcquaintance) << "a liking change means they met";
    // 7.5 + 500 would be 507.5, so the result shows the upper bound of 100.
    EXPECT_TRUE(services.UpdateLiking(a, b, 500.0f));
    EXPECT_FLOAT_EQ(services.GetLiking(a, b), 100.0f) << "held to the long-term bounds";
}

TEST_F(TownStore, PredicatesAnswerFromTheStateRows)
{
    struct Case
    {
        const char* name;
        float liking;
        unsigned int flags;
        int predicate; // 1 enemies, 2 friends, 3 romantic, 4 exes
    };
    // Each row is built to satisfy exactly one of the predicates 1 to 4. The flag 0x100000 is
    // 1048576, the flag of the added row 12 whose exes field is set, so that case needs no liking.
    const Case cases[] = {
        {"enemy", -80.0f, 0, 1},
        {"friend", 40.0f, 0, 2},
        {"romantic interest", 30.0f, 0x10, 3},
        {"ex", 0.0f, 0x100000, 4},
    };
    for (const Case& c : cases)
    {
        Neighbor* a = Person(kAdultStart);
        Neighbor* b = Person(kAdultStart, true);
        // Before the pair has a relationship each predicate must be false, the family one
        // included. The same pair is then given its liking and flag and asked again.
        for (int predicate = 1; predicate <= 5; ++predicate)
            EXPECT_FALSE(services.TestRelationship(a, b, predicate)) << c.name << " without a relationship";
        services.GetRelationship(a, b, true);
        Between(a, b)->GetLTR().UpdateLiking(c.liking);
        if (c.flags)
            Between(a, b)->GetLTR().AddInteractionFlag(c.flags);
        for (int predicate = 1; predicate <= 4; ++predicate)
            EXPECT_EQ(services.TestRelationship(a, b, predicate), predicate == c.predicate)
                << c.name << " predicate " << predicate << " state " << services.GetRelationshipState(a, b);
        // Predicate 5 asks for family, which neither liking nor flags can make true. The mother
        // and son below satisfy it through their parent tie, while 0 and 10 lie outside the known
        // predicates and answer false.
        EXPECT_FALSE(services.TestRelationship(a, b, 5)) << c.name;
    }
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* son = Person(kChildStart);
    mother->SetParentTo(son);
    EXPECT_TRUE(services.TestRelationship(son, mother, 5));
    EXPECT_FALSE(services.TestRelationship(son, mother, 0));
    EXPECT_FALSE(services.TestRelationship(son, mother, 10));
}

TEST_F(TownStore, PartnersAreSetAndClearedOnBothSides)
{
    Neighbor* man = Person(kAdultStart);
    Neighbor* woman = Person(kAdultStart, true);
    Neighbor* other = Person(kAdultStart, true);
    man->SetPartner(woman);
    EXPECT_EQ(man->GetPartner(), woman);
    EXPECT_EQ(woman->GetPartner(), man);
    EXPECT_EQ(man->GetNeighborPersonData(Neighbor::kPrefersFemales), 3) << "a partner moves the preference";
    EXPECT_EQ(woman->GetNeighborPersonData(Neighbor::kPrefersMales), 3);
    ASSERT_NE(Between(man, woman), nullptr);
    EXPECT_TRUE(Between(man, woman)->GetInformationAbout(man)->IsPartnerKnown());
    EXPECT_TRUE(Between(man, woman)->GetInformationAbout(woman)->IsPartnerKnown());
    EXPECT_EQ(life.Calls("NotifyNewPartner").size(), 2u);

    // The call is made on the new partner, yet it must also undo the old couple. The man's former
    // partner is cleared first-hand in her own record, so no one is left pointing to a person who
    // has moved on.
    other->SetPartner(man);
    EXPECT_EQ(woman->GetPartnerGUID(), 0) << "the former partner is let go";
    EXPECT_EQ(man->GetPartner(), other);
    // Clearing from one side empties both records.
    man->SetPartner(nullptr);
    EXPECT_EQ(man->GetPartnerGUID(), 0);
    EXPECT_EQ(other->GetPartnerGUID(), 0);
    EXPECT_EQ(manager->GetSameSexPreferenceLevel(), 0);
    // The couples so far were of mixed sex, so the level is still 0. Two men raise it by one each,
    // to 2, which is not yet enough; the two women below take it past that.
    Neighbor* friendMan = Person(kAdultStart);
    friendMan->SetPartner(man);
    EXPECT_EQ(manager->GetSameSexPreferenceLevel(), 2) << "each side leans toward its own sex";
    EXPECT_FALSE(manager->AllowSameSexGenderPreferences());
    Person(kAdultStart, true)->SetPartner(Person(kAdultStart, true));
    EXPECT_TRUE(manager->AllowSameSexGenderPreferences()) << "from the third";
}

TEST_F(TownStore, EngagementAndMarriageFollowTheLongTermState)
{
    Neighbor* a = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    Neighbor* stranger = Person(kAdultStart, true);
    Family* aHome = Household({a});
    Family* bHome = Household({b});
    a->SetPartner(b);
    // This reference stays in use through the whole test. Each flag added through it changes the
    // state that the engagement and marriage questions read.
    LongTermRelationship& ltr = Between(a, b)->GetLTR();
    EXPECT_FALSE(a->IsEngaged());
    EXPECT_TRUE(a->CanGetEngagedWith(b));
    EXPECT_FALSE(a->CanGetEngagedWith(stranger)) << "only the partner";
    // 0x10000 is 65536, the flag of the added row 16, so adding it moves the couple to the fiancé
    // state.
    ltr.AddInteractionFlag(0x10000);
    ASSERT_EQ(ltr.GetState(), LTR::kFiancee);
    EXPECT_TRUE(a->IsEngaged());
    EXPECT_TRUE(b->IsEngagedTo(a));
    EXPECT_FALSE(a->IsMarried());
    EXPECT_FALSE(a->CanGetMarriedWith(b, false)) << "apart, and neither is selected";
    // The couple live in separate homes, so marrying without a party depends on one of them being
    // the selected person. Selecting a is the only change between the refusal above and the
    // consent here.
    households.selected = a;
    EXPECT_TRUE(a->CanGetMarriedWith(b, false)) << "the partner can move in";
    EXPECT_FALSE(a->CanGetMarriedWith(b, true)) << "no wedding party";
    households.selected = nullptr;
    b->SetIsGhost(true);
    EXPECT_FALSE(a->CanGetEngagedWith(b)) << "a ghost away from the selected household";
    b->SetIsGhost(false);
    // The engagement flag is not taken away first. With both flags present the spouse state wins,
    // so the couple count as married and no longer as engaged.
    ltr.AddInteractionFlag(0x20000);
    ASSERT_EQ(ltr.GetState(), LTR::kSpouse);
    EXPECT_TRUE(a->IsMarried());
    EXPECT_TRUE(b->IsMarriedTo(a));
    EXPECT_FALSE(a->IsEngaged());
    EXPECT_FALSE(a->CanGetEngagedWith(b)) << "already married";
    UnlockManager::GetInstance()->RegisterFeature(Neighbor::kGhostUnlock);
    aHome->RemoveAllMembers();
    bHome->RemoveAllMembers();
}

TEST_F(TownStore, ASingleParentHasAChildAtHomeAndNoPartner)
{
    Neighbor* parent = Person(kAdultStart, true);
    Neighbor* kid = Person(kChildStart);
    Neighbor* grandmother = Person(lifetest::kElderStart, true);
    Family* home = Household({parent, kid});
    // Sharing a home with a child is not enough: until the parent tie is set below, the answer is
    // false.
    EXPECT_FALSE(parent->IsSingleParent());
    parent->SetParentTo(kid);
    grandmother->SetParentTo(parent);
    EXPECT_TRUE(parent->IsSingleParent());
    EXPECT_FALSE(grandmother->IsSingleParent()) << "her child lives elsewhere";
    // Of those the person relates to, only its parents hear the topic.
    manager->GetRelationship(parent, Person(kAdultStart), true);
    parent->AddTopicToParent(55);
    // The whole list is compared, so it also shows that neither the child nor the unrelated adult
    // was told.
    EXPECT_EQ(life.Calls("AddTopic"),
              std::vector<std::string>{"AddTopic " + Id(grandmother) + " 55 about " + Id(parent)});
    // The new partner is not put into the household. Having a partner is enough to end single
    // parenthood, wherever that partner lives.
    parent->SetPartner(Person(kAdultStart));
    EXPECT_FALSE(parent->IsSingleParent());
    home->RemoveAllMembers();
}

TEST_F(TownStore, FamilyTiesBringTheFriendsLikingAndFamilyKnowledge)
{
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* child = Person(kChildStart);
    Neighbor* sister = Person(kChildStart + 1, true);
    mother->SetParentTo(child);
    child->SetSiblingTo(sister);
    // The parent tie and the sibling tie are held to the same results, since both must bring the
    // liking, the blood relation and the knowledge of each other.
    for (auto [a, b] : {std::pair{mother, child}, std::pair{child, sister}})
    {
        const Relationship* relationship = Between(a, b);
        ASSERT_NE(relationship, nullptr);
        EXPECT_FLOAT_EQ(relationship->GetLTR().GetLiking(), 30.0f) << "the friends' row's forced minimum";
        EXPECT_TRUE(relationship->GetLTR().AreBloodRelated());
        EXPECT_TRUE(Between(a, b)->GetInformationAbout(a)->IsCareerKnown());
        EXPECT_TRUE(Between(a, b)->GetInformationAbout(b)->IsHomeKnown());
    }
    EXPECT_FALSE(manager->IsConsistencyPass()) << "the quiet change ends with the tie";
}

TEST_F(TownStore, AForgottenPersonLeavesNoRelationship)
{
    Neighbor* a = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    a->SetSiblingTo(b);
    ASSERT_NE(Between(a, b), nullptr);
    // The call goes through the person services and not through the manager, which shows that they
    // reach the installed store. As with a direct deletion, b keeps an empty set.
    NeighborServices().DeleteTavRelationships(a);
    EXPECT_EQ(Between(a, b), nullptr);
    EXPECT_TRUE(manager->GetTavRelationships(b)->GetMap().empty());
}

class TownDeath : public TownStore
{
protected:
    // The unlock manager is one shared instance that outlives a single test, so the ghost feature
    // is registered again when each death test ends.
    ~TownDeath() override { UnlockManager::GetInstance()->RegisterFeature(UnlockManager::gUnlockMPGhost); }
};

TEST_F(TownDeath, FriendsAndRelativesMournAndOrphansAreLeftOrRemoved)
{
    Neighbor* parent = Person(kAdultStart, true);
    Neighbor* onLot = Person(kChildStart);
    Neighbor* offLot = Person(kChildStart + 1, true);
    Neighbor* friendOf = Person(kAdultStart);
    Neighbor* stranger = Person(kAdultStart);
    Family* home = Household({parent, onLot, offLot});
    // Only onLot is made a child of the parent; offLot merely shares the home. That difference
    // gives the moodlet counts below, two for the first and one for the second.
    parent->SetParentTo(onLot);
    manager->GetRelationship(parent, friendOf, true)->GetLTR().UpdateLiking(40.0f);
    // This relationship exists but stays in the stranger's state, so the missing moodlet below
    // shows that being on record is not enough to mourn.
    manager->GetRelationship(parent, stranger, true);
    Live(onLot);
    // The two children differ in where they are. The one on the lot gets a commodity change, and
    // the one marked off the lot goes to the kill queue.
    cXObject* away = Live(offLot);
    life.offLot.insert(away);
    parent->SetNeighborPersonData(Neighbor::kDying, 1);

    parent->OnDeath();
    EXPECT_EQ(life.Count("AddMoodlet " + Id(friendOf) + " 122 167"), 1);
    EXPECT_EQ(life.Count("AddMoodlet " + Id(stranger) + " 122 167"), 0);
    EXPECT_EQ(life.Count("AddMoodlet " + Id(onLot) + " 122 167"), 2) << "a child is family and a relative";
    EXPECT_EQ(life.Count("AddMoodlet " + Id(offLot) + " 122 167"), 1);
    EXPECT_EQ(life.Calls("SetCommodity"), std::vector<std::string>{"SetCommodity " + Id(onLot) + " 16777217 -100"});
    EXPECT_EQ(life.Calls("AddToKillQueue"),
              std::vector<std::string>{"AddToKillQueue " + std::to_string(away->GetID())});

    // The recorded calls are cleared before each further death, so that the checks see only what
    // that death caused.
    life.calls.clear();
    households.selected = onLot;
    parent->OnDeath();
    EXPECT_TRUE(life.Calls("SetCommodity").empty()) << "the selected person's household stays";
    home->RemoveAllMembers();
    life.calls.clear();
    parent->OnDeath();
    EXPECT_TRUE(life.Calls("AddToKillQueue").empty()) << "without a household";
}

// The rabbit hole's other guests.
struct Bar : lifetest::Upstairs
{
    std::vector<Neighbor*> guests;
    // Place and number are ignored, so each call hands back the guests that the test has listed.
    void GetTavsInRabbitHole(const EVec3&, int, std::vector<Neighbor*>& out) override { out = guests; }
};

// Traits by record, for the rules that read them.
struct Traits : NeighborServices
{
    std::map<const Neighbor*, std::set<int>> held;
    bool HasCommodity(const Neighbor* record, int kind) override
    {
        // The count is tested first because operator[] on a map would add an empty entry for a
        // person without traits.
        return held.count(record) != 0 && held[record].count(kind) != 0;
    }
};

TEST_F(TownStore, DrinkingAloneFindsAnAcquaintanceFirst)
{
    Bar bar;
    SetLifeServices(&bar);
    Neighbor* drinker = Person(kAdultStart);
    Neighbor* known = Person(kAdultStart, true);
    Neighbor* unknown = Person(kAdultStart, true);
    Live(drinker);
    cXObject* knownPerson = Live(known);
    Live(unknown);
    // The stranger is listed before the acquaintance, so picking the acquaintance cannot come from
    // the order of the guests. The drinker is on the list too and must be passed over.
    bar.guests = {drinker, unknown, known};
    manager->GetRelationship(drinker, known, true)->MakeAcquaintances();
    // Both results start at -1, a value that the checks do not expect, so a call that wrote
    // nothing would show.
    short kind = -1;
    short other = -1;
    drinker->SocializeWhileDrinkingAlone(&kind, &other);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(other, knownPerson->GetID());
    const float liking = Between(drinker, known)->GetLTR().GetLiking();
    EXPECT_GE(liking, 25.0f);
    EXPECT_LE(liking, 40.0f);
    EXPECT_EQ(Between(drinker, unknown), nullptr);

    // A relationship still in the stranger's state is no acquaintance.
    bar.guests = {unknown};
    manager->GetRelationship(drinker, unknown, true);
    int met = 0;
    // A meeting depends on a roll, so the call is repeated up to 40 times. The loop ends at the
    // first meeting, which keeps the liking to what a single meeting brings.
    for (int i = 0; i < 40 && met == 0; ++i)
    {
        drinker->SocializeWhileDrinkingAlone(&kind, &other);
        met = Between(drinker, unknown)->GetLTR().GetState() != LTR::kStranger ? 1 : 0;
    }
    EXPECT_EQ(met, 1) << "a stranger is met one time in ten";
    EXPECT_EQ(Between(drinker, unknown)->GetLTR().GetState(), LTR::kDistantFriend) << "met, and liked by 25 or more";
    // The bar is a local object, so the fixture's services must be put back before it goes out of
    // scope.
    SetLifeServices(&life);
}

TEST_F(TownStore, DrinkingAloneWithTraitsThatMakeEveryRollSucceed)
{
    constexpr int kLoner = 0x1100001D;
    constexpr int kSocial = 0x1100002B;
    constexpr int kFlirty = 0x1100000C;
    Traits traits;
    SetNeighborServices(&traits);
    Bar bar;
    SetLifeServices(&bar);
    // One evening and its expected end. The kinds seen here are 0 for drinking alone, 2 for a
    // spark and 3 for a chat; the test above covers 1, an acquaintance.
    struct Case
    {
        const char* name;
        std::set<int> drinker;
        bool strangerPartnered;
        short kind;
        Commodity::Names commodity;
        float progress;
    };
    const std::vector<Case> cases = {
        {"a spark", {kSocial, kFlirty}, false, 2, Commodity::kAmorous, 99.0f},
        {"a partner stops the spark, a chat follows", {kSocial, kFlirty}, true, 3, Commodity::kFriendly, 49.0f},
        {"a loner drinks alone", {kLoner, kSocial, kFlirty}, false, 0, Commodity::kNone, 0.0f},
    };
    for (const Case& c : cases)
    {
        // New people in each round keep relationships and traits of earlier cases out of this one.
        Neighbor* drinker = Person(kAdultStart);
        Neighbor* stranger = Person(kAdultStart, true);
        Live(drinker);
        cXObject* seen = Live(stranger);
        if (c.strangerPartnered)
            stranger->SetPartnerGUID(12345);
        traits.held[drinker] = c.drinker;
        bar.guests = {stranger};
        short kind = -1;
        short other = 0;
        drinker->SocializeWhileDrinkingAlone(&kind, &other);
        EXPECT_EQ(kind, c.kind) << c.name;
        // A loner finds nobody, so the expected id is 0 and no relationship may appear. In the
        // other cases the id is that of the stranger's live object.
        EXPECT_EQ(other, c.kind != 0 ? seen->GetID() : 0) << c.name;
        Relationship* relationship = Between(drinker, stranger);
        EXPECT_EQ(relationship != nullptr, c.kind != 0) << c.name;
        if (relationship)
        {
            // The drinker's progress reaches the top that still selects the
            // context: one below Flirty's maximum (100) or Friendly's (50),
            // where the next context begins.
            EXPECT_FLOAT_EQ(relationship->GetSTC().GetSTC(c.commodity, drinker), c.progress) << c.name;
            // Only the drinker makes progress. The stranger stays at the floor of 1 in the same
            // commodity.
            EXPECT_FLOAT_EQ(relationship->GetSTC().GetSTC(c.commodity, stranger), 1.0f) << c.name;
            EXPECT_NE(relationship->GetLTR().GetState(), LTR::kStranger) << c.name;
        }
    }
    // Both replacements are locals of this test, so the global pointers are moved off them before
    // they are destroyed.
    SetLifeServices(&life);
    SetNeighborServices(nullptr);
}

} // namespace

namespace
{

// A trait re-rolled away is forgotten by everyone who knew it of the owner;
// what the owner knows of others stays.
TEST_F(TownStore, ARerolledTraitIsForgottenByEveryoneWhoKnewIt)
{
    constexpr int kTrait = 0x11000004;
    Neighbor* owner = Person(kAdultStart);
    Neighbor* b = Person(kAdultStart, true);
    Neighbor* c = Person(kAdultStart);
    // Within each pair both sides learn the same trait of each other, so the two checks at the end
    // differ only in whose trait it is.
    for (Neighbor* other : {b, c})
    {
        Relationship* pair = manager->GetRelationship(owner, other, true);
        pair->GetInformationAbout(owner)->LearnTrait(kTrait, true, false);
        pair->GetInformationAbout(other)->LearnTrait(kTrait, true, false);
    }
    // One call names only the owner, yet it must reach the owner's relationships with both b and
    // c.
    Simulation::GetCommodityServices().ForgetTrait(owner, static_cast<Simulation::CommodityKind>(kTrait));
    for (Neighbor* other : {b, c})
    {
        EXPECT_FALSE(Between(owner, other)->IsTraitKnown(owner, kTrait));
        EXPECT_TRUE(Between(owner, other)->IsTraitKnown(other, kTrait));
    }
}

} // namespace
