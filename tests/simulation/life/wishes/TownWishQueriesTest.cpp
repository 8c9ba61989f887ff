// The wish conditions' questions answered by the town: relationships from
// the relationship store, careers from the career manager, sight, lots and
// objects from the persons, and money from the household, over a small town.
#include "simulation/life/wishes/TownWishQueries.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace reltest;
using lifetest::kAdultStart;
using lifetest::kChildStart;
using Simulation::Careers::PersonCareerManager;

// The store's states with the spouse's and fiance's rows, and a hot
// context on the amorous ladder.
const std::string kTownContexts = std::string(kContexts) + R"(,
    {"name": "Hot", "commodity": "Amorous", "min": 1, "max": 100})";

// Records get a career manager; the live persons are those the test names.
struct Records : NeighborServices
{
    // The questions about jobs and lifetime wishes need managers that hold real state, so these
    // two kinds get the production classes. Other kinds fall through to the base services. Both
    // tests rely on the wishes branch when they cast a record's manager to
    // Simulation::WishesManager.
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kCareer)
            return new PersonCareerManager(record);
        if (kind == NeighborManager::kWishes)
            return new Simulation::WishesManager(record);
        return NeighborServices::CreateManager(kind, record);
    }
    // Replaces the contents of out instead of appending, so a caller's earlier entries are gone
    // afterwards.
    void GetLivePersonRecords(std::vector<Neighbor*>& out) override { out = live; }
    // The order matters: the wife stands before the friend and the flame, and the test expects her
    // as the first living tav seen.
    std::vector<Neighbor*> live;
};

// The town: a young man (the tav) living on lot 5 with his wife, his friend
// and his flame beside him, a ghost nearby, his daughter, a dying neighbour
// far off on lot 6 and a loner who knows nobody.
class TownQueries : public Store
{
protected:
    // The order of the steps carries dependencies: Records is installed before the first person is
    // made, the tables are compiled before the manager takes a pointer to them, and the manager
    // exists before the queries and the relationships that use it.
    TownQueries()
    {
        SetNeighborServices(&records);
        SetObjectModule(&registry);
        registry.Init();
        // Lots 5 and 6 side by side where the town stands, 8 tiles each.
        std::vector<LotsLayout::LotRow> rows;
        // The first four rows take up lot numbers 1 to 4, so that the rows at x 8 and 16 become
        // lots 5 and 6. Lot 5 then spans tiles 8 to 16 and lot 6 tiles 16 to 24, both with y from
        // 8 to 16.
        for (unsigned x : {100u, 120u, 140u, 160u, 8u, 16u})
        {
            LotsLayout::LotRow row;
            row.kind = "LogicalLot";
            row.access = "Private";
            row.x1 = row.originX = x;
            row.y1 = row.originY = 8;
            row.x2 = x + 8;
            row.y2 = 16;
            rows.push_back(row);
        }
        EXPECT_TRUE(layout.InitializeLayout(nullptr, 512, 512, rows));
        SetLotsLayout(&layout);
        // Compiles kTownContexts in place of the store's plain contexts, because the flame's cases
        // need the Hot row.
        EXPECT_TRUE(tables.Compile(socialtest::Source(socialtest::LTRTable(kStates) + ", " +
                                                      socialtest::STCTable(kTownContexts) + ", " +
                                                      socialtest::CommodityDefTable(kCommodities))))
            << tables.Error();
        // Both objects keep to the fixture's own data: the manager is built on the tables compiled
        // above, and the queries ask this manager, not a global one.
        manager = std::make_unique<RelationshipManager>(&tables.Tables(), commodities.get(), &hooks);
        queries = std::make_unique<TownWishQueries>(manager.get());

        tav = YoungAdult();
        wife = YoungAdult(true);
        friendly = YoungAdult(true);
        flame = YoungAdult(true);
        ghost = Person(kAdultStart);
        ghost->SetIsGhost(true);
        daughter = Person(kChildStart + 1, true);
        // Both parents are recorded, which makes the daughter kin of the tav. Husband and wife
        // share a child but no blood, and the cases check that difference.
        daughter->SetMotherGUID(wife->GetGUID());
        daughter->GetFamilyRelationships().mFatherGUID = tav->GetGUID();
        dying = Person(kAdultStart);
        dying->SetNeighborPersonData(Neighbor::kDying, 1);
        loner = YoungAdult();
        // The loner, the friend, the flame, the ghost and the dying neighbour stay out of this
        // household. The loner's missing household is what the case without funds depends on.
        home = Household({tav, wife, daughter});
        // Ties the household to lot 5, the lot where the broken object is placed, so that the home
        // lot has something to own.
        home->SetHouseNumber(5);
        // Zero is chosen on purpose: GetFunds has to report it as a known amount, distinct from
        // the failure it reports for someone without a household.
        home->SetFunds(0, nullptr);

        // The marriage is forced as a state, while the next two relationships reach theirs through
        // scores. A liking of 45 makes a friend, and 10 on the amorous ladder falls in the Hot
        // range of 1 to 100.
        EXPECT_TRUE(manager->CreateNewRelationship(tav, wife)->TryForceChangeState(LTR::kSpouse));
        manager->CreateNewRelationship(tav, friendly)->GetLTR().UpdateLiking(45.0f);
        manager->CreateNewRelationship(tav, flame)->GetSTC().Update(tav, flame, Commodity::kAmorous, 10.0f);

        // Everyone alive stands within sight of the tav on lot 5 but the
        // dying neighbour, eight units off on lot 6.
        records.live = {tav, wife, friendly, flame, ghost, dying};
        // The daughter and the loner are not in this list and so get no live person. The
        // daughter's case of OnSameLot depends on that and expects 0.
        for (Neighbor* record : records.live)
        {
            const int lot = record == dying ? 6 : 5;
            // Positions are in fine units, 16 to a tile. The tav at 160 is on tile 10 of lot 5,
            // the others at 176 are one tile beside him, and the dying neighbour at 288 is on tile
            // 18 of lot 6.
            cXObject* person = Live(record, record == tav ? 160 : record == dying ? 160 + 128 : 160 + 16, 160);
            // The lot is recorded twice, in the fixture's life and in the person's own data field,
            // and the two have to agree.
            life.currentLot[person] = lot;
            person->SetData(kFieldLotID, static_cast<short>(lot));
        }
        // At 192 it is two tiles from the tav, near enough to be seen by him.
        broken = Add(5, 160 + 32);
        broken->SetData(kFieldBroken, 1);
        // The category cases ask for this 12 and expect a hit, then ask for 13, which no object
        // here carries.
        broken->SetData(59, 12);
        // Its lot field says 5, the same as the tav's, so the different lot cannot explain why he
        // misses it. The distance of 128 units is what the case tests.
        farDirty = Add(5, 160 + 128);
        farDirty->SetData(kFieldDirtiness, -80);
    }
    // The objects go before the registry that holds them, and the global pointers are cleared
    // last. This body runs before the members are destroyed, so the globals never point at a dead
    // layout, registry or records.
    ~TownQueries() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetLotsLayout(nullptr);
        SetObjectModule(nullptr);
        SetNeighborServices(nullptr);
    }

    // A plain object on a lot, at a fine tile position.
    cXObject* Add(short lot, int x)
    {
        // Each object is built from the same catalogue entry, so the broken and the dirty one
        // differ just in place and field values.
        cXObject* object = registry.ConstructObject(catalog.folder.GetSelectorByGUID(1000), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->GetVariables().Initialize(object);
        object->SetLocation(FTilePt{x, 160});
        object->SetData(kFieldLotID, lot);
        return object;
    }
    // Works on any record made while Records is installed, since its CreateManager supplies the
    // PersonCareerManager that this looks up.
    static PersonCareerManager& Careers(Neighbor* record)
    {
        PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        EXPECT_NE(careers, nullptr);
        return *careers;
    }

    Records records;
    ObjectModule registry;
    LotsLayout layout;
    tavsdisc::CompiledTableSet tables;
    std::unique_ptr<TownWishQueries> queries;
    Neighbor* tav = nullptr;
    Neighbor* wife = nullptr;
    Neighbor* friendly = nullptr;
    Neighbor* flame = nullptr;
    Neighbor* ghost = nullptr;
    Neighbor* daughter = nullptr;
    Neighbor* dying = nullptr;
    Neighbor* loner = nullptr;
    // Holds the tav, his wife and his daughter, with house number 5 and no money.
    Family* home = nullptr;
    cXObject* broken = nullptr;
    cXObject* farDirty = nullptr;
};

TEST_F(TownQueries, AnswersOverTheTown)
{
    // The flag true picks the part-time slot. The tav has no full-time career, so HasJob,
    // IsInCareer and GetCareerJobLevel must all look at the part-time one as well. The wife gets a
    // full-time career instead.
    Careers(tav).SetCareerID(true, 4);
    Careers(tav).SetJobLevel(true, 3);
    Careers(wife).SetCareerID(false, 7);
    wife->SetNeighborPersonData(PersonCareerManager::kAtWork, 1);
    tav->AddRecipe(11);
    // Selects whose home counts. AlreadyOwnsDesiredObject is asked below about the loner, who has
    // no household, and still finds the broken object, because the answer comes from the selected
    // tav's home lot.
    households.selected = tav;
    wishtest::InstalledWishes data{wishtest::Bytes(3, "event 1 0 0 0\nlifetime 58412\n")};
    auto* own = dynamic_cast<Simulation::WishesManager*>(tav->GetWishesManager());
    ASSERT_NE(own, nullptr);
    // Written straight into the life state, without going through the steps of choosing and
    // fulfilling a wish, since just the reading side is under test here.
    own->GetLifeState().lifetimeWish = Wishes::LifetimeWish(data.Get().GetLifetimeWish(58412));
    own->GetLifeState().lifetimeWishCompleted = true;

    // Goes through the interface, the same way that the wish conditions reach the town.
    WishQueries& q = *queries;
    // Answers come back as bool, short or enum values. Wrapping each question in a function
    // returning int lets one table hold them all, with the name printed when a case fails.
    struct Case
    {
        const char* name;
        std::function<int()> ask;
        int expected;
    };
    // The lambdas capture by reference and run in the loop below, not while the table is built, so
    // the town must keep its state until then. Note the two kinds of missing relationship: GetLTR
    // from the tav to the loner gives kStranger, because the tav has a set without that entry,
    // while the loner, who has no set at all, gives -1. The marriage and the flame do not raise
    // the friend count, which stays at 1.
    const Case cases[] = {
        {"a tav with relationships has a set", [&] { return q.HasRelationshipSet(tav); }, 1},
        {"a loner has none", [&] { return q.HasRelationshipSet(loner); }, 0},
        {"married", [&] { return q.GetLTR(tav, wife); }, LTR::kSpouse},
        {"friends from both sides", [&] { return q.GetLTR(friendly, tav); }, LTR::kFriend},
        {"a stranger to the tav's set", [&] { return q.GetLTR(tav, loner); }, LTR::kStranger},
        {"no set, no state", [&] { return q.GetLTR(loner, tav); }, -1},
        {"hot with the flame", [&] { return q.GetSTC(tav, flame); }, STC::kHot},
        {"no set, no context", [&] { return q.GetSTC(loner, tav); }, -1},
        {"the spouse found", [&] { return q.FindTavWithLTR(tav, LTR::kSpouse); }, wife->GetID()},
        {"the friend found", [&] { return q.FindTavWithLTR(tav, LTR::kFriend); }, friendly->GetID()},
        {"no best friend", [&] { return q.FindTavWithLTR(tav, LTR::kBestFriend); }, 0},
        {"the flame found", [&] { return q.FindTavWithSTC(tav, STC::kHot); }, flame->GetID()},
        {"nobody hot for a loner", [&] { return q.FindTavWithSTC(loner, STC::kHot); }, 0},
        {"a husband is in a romance", [&] { return q.IsInRomanticRelationship(tav); }, 1},
        {"a friend is not", [&] { return q.IsInRomanticRelationship(friendly); }, 0},
        {"the friend is the one friend", [&] { return q.CountFriends(tav); }, 1},
        {"a loner counts none", [&] { return q.CountFriends(loner); }, 0},
        {"romance between young adults", [&] { return q.CanHaveRomance(tav, flame); }, 1},
        {"no romance with a daughter", [&] { return q.CanHaveRomance(tav, daughter); }, 0},
        {"father and daughter are kin", [&] { return q.IsBloodRelated(tav, daughter); }, 1},
        {"husband and wife are not", [&] { return q.IsBloodRelated(tav, wife); }, 0},
        {"a woman who prefers men", [&] { return q.PrefersGenderOf(wife, tav); }, 1},
        {"a man who prefers women", [&] { return q.PrefersGenderOf(tav, loner); }, 0},

        {"the flame in sight", [&] { return q.CanSee(tav, flame); }, 1},
        {"the dying neighbour out of sight", [&] { return q.CanSee(tav, dying); }, 0},
        {"the first living tav seen", [&] { return q.FindVisibleTav(tav, false); }, wife->GetID()},
        {"the ghost seen", [&] { return q.FindVisibleTav(tav, true); }, ghost->GetID()},
        {"the ghost sees no ghost", [&] { return q.FindVisibleTav(ghost, true); }, 0},
        {"a ghost", [&] { return q.IsGhost(ghost); }, 1},
        {"dying", [&] { return q.IsDying(dying); }, 1},
        {"not dying", [&] { return q.IsDying(tav); }, 0},
        {"on one lot", [&] { return q.OnSameLot(tav, flame); }, 1},
        {"on another lot", [&] { return q.OnSameLot(tav, dying); }, 0},
        {"without a live person", [&] { return q.OnSameLot(tav, daughter); }, 0},
        {"the broken object in sight", [&] { return q.FindVisibleObject(tav, WishQueries::kBroken); }, broken->GetID()},
        {"the dirty one too far", [&] { return q.FindVisibleObject(tav, WishQueries::kDirty); }, 0},
        {"no trash", [&] { return q.FindVisibleObject(tav, WishQueries::kTrashPile); }, 0},
        {"nothing broken seen from lot 6", [&] { return q.FindVisibleObject(dying, WishQueries::kBroken); }, 0},
        {"a category on the lot", [&] { return q.PossessesCategory(tav, 12); }, 1},
        {"another category", [&] { return q.PossessesCategory(tav, 13); }, 0},
        {"the selected tav has a home", [&] { return q.SelectedPersonHasHome(); }, 1},
        {"the home lot holds an object of the group",
         [&] { return q.AlreadyOwnsDesiredObject(loner, broken->GetDef().GetGroupID()); }, 1},
        {"nothing of another group", [&] { return q.AlreadyOwnsDesiredObject(loner, 3); }, 0},

        {"funds of 0 are known",
         [&] {
             // Starts at -1, so a result of 0 proves that GetFunds both succeeded and wrote the
             // amount.
             int funds = -1;
             return q.GetFunds(tav, funds) ? funds : -1;
         },
         0},
        {"no household, no funds",
         [&] {
             // Here the returned flag itself is the answer, and the amount is ignored.
             int funds = 0;
             return q.GetFunds(loner, funds);
         },
         0},

        {"a part-time job is a job", [&] { return q.HasJob(tav); }, 1},
        {"a loner is jobless", [&] { return q.HasJob(loner); }, 0},
        {"the part-time career", [&] { return q.IsInCareer(tav, 4); }, 1},
        {"unemployment is no career", [&] { return q.IsInCareer(loner, 0); }, 0},
        {"the level in the part-time career", [&] { return q.GetCareerJobLevel(tav, 4); }, 3},
        {"no level in another career", [&] { return q.GetCareerJobLevel(tav, 7); }, 0},
        {"at work", [&] { return q.IsAtWork(wife); }, 1},
        {"not at work", [&] { return q.IsAtWork(tav); }, 0},

        {"a recipe learned", [&] { return q.KnowsRecipe(tav, 11); }, 1},
        {"one not learned", [&] { return q.KnowsRecipe(tav, 12); }, 0},
        {"no lifetime wish chosen", [&] { return q.GetLifetimeWishId(loner); }, 0},
        {"the lifetime wish chosen", [&] { return q.GetLifetimeWishId(tav); }, 58412},
        {"and completed", [&] { return q.IsLifetimeWishComplete(tav); }, 1},
        {"not completed", [&] { return q.IsLifetimeWishComplete(loner); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ask(), c.expected) << c.name;

    // Has to wait until the loop is done, as the cases about the home lot need a selected tav.
    households.selected = nullptr;
    EXPECT_FALSE(q.SelectedPersonHasHome()) << "nobody selected";
}

// The conditions that find someone find the town's tavs and name them in
// the target.
TEST_F(TownQueries, ConditionsFindTheTownsTavs)
{
    // Each tree has one node with the tree's own number. Nodes marked inherit-target can take a
    // found tav as their target, while the others keep the default of 0.
    const char kSource[] = R"(
event 3 3 4 0
event 4 4 4 0
event 80 80 4 0
event 82 82 4 0
event 83 83 4 0
event 85 85 4 0
event 87 87 0 0
event 99 99 0 0
event 100 100 0 0
lifetime 58412
tree 3
node 3 inherit-target
tree 4
node 4 inherit-target
tree 80
node 80 inherit-target
tree 82
node 82 inherit-target
tree 83
node 83 inherit-target
tree 85
node 85 inherit-target
tree 87
node 87
tree 99
node 99
tree 100
node 100
)";
    wishtest::InstalledWishes data{wishtest::Bytes(3, kSource)};
    auto* own = dynamic_cast<Simulation::WishesManager*>(tav->GetWishesManager());
    ASSERT_NE(own, nullptr);
    own->GetLifeState().lifetimeWish = Wishes::LifetimeWish(data.Get().GetLifetimeWish(58412));
    own->GetLifeState().lifetimeWishCompleted = true;
    // IsConditionSatisfied receives nothing but a record, so the bookmarks reach this town through
    // the globally installed queries.
    SetWishQueries(queries.get());
    // Holds both outcomes of a condition: whether it is satisfied, and the target the bookmark
    // carries afterwards.
    struct Case
    {
        unsigned short tree;
        const Neighbor* who;
        bool holds;
        short target;
    };
    // Trees 3 and 4 name the same tavs that FindVisibleTav gave above for the living and for
    // ghosts. Tree 85 finds nobody and must leave the target at 0. Tree 87 holds without naming
    // anyone, but fails for the loner, who has no relationship set.
    const Case cases[] = {
        {3, tav, true, wife->GetID()},
        {4, tav, true, ghost->GetID()},
        {80, tav, true, flame->GetID()},
        {82, tav, true, wife->GetID()},
        {83, tav, true, friendly->GetID()},
        {85, tav, false, 0},
        {87, tav, true, 0},
        {87, loner, false, 0},
        {82, loner, false, 0},
    };
    for (const Case& c : cases)
    {
        const Wishes::Tree* tree = data.Get().GetTree(c.tree);
        // Stops the test before the missing tree's root would be read.
        ASSERT_NE(tree, nullptr) << c.tree;
        // The bookmark starts with target 0, so any other target afterwards was written by the
        // condition.
        Wishes::Bookmark bookmark(c.tree, 0, 0, 0, tree->GetRoot(), false, GameTime());
        EXPECT_EQ(bookmark.IsConditionSatisfied(c.who), c.holds) << c.tree << " for " << c.who->GetID();
        EXPECT_EQ(bookmark.GetTarget(), c.target) << c.tree << " for " << c.who->GetID();
    }
    // The queries belong to the fixture and die with it, so the global must let go of them here.
    SetWishQueries(nullptr);
}

} // namespace
