// The town's dealings with the subsystems above it: relationships, wishes,
// live persons, the house presentation, the dead and the save file's house
// summaries, each seen through fakes of the hooks.
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/TavCache.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Puts a real Neighborhood among fake service objects and checks both what the town asks of them
// and what it does with their answers. The fakes log calls or return values that a test has set.
// The TownHooks fixture registers them before a test body runs and withdraws them after unloading
// the town. Tests make persons and households through the fixture's helpers, set the fakes'
// answers, call the town and compare the logs, mostly as whole vectors, so the order of calls
// counts as well.
struct FakeUpstairs : NeighborhoodServices
{
    std::vector<std::pair<short, short>> relationshipsDropped; // (owner, id)
    std::vector<std::pair<short, short>> wishesCleaned;
    std::vector<short> allRelationshipsDropped;
    std::map<std::pair<short, short>, int> levels; // (owner, other) -> level
    std::map<short, int> wishAnswers;
    std::vector<short> notified;
    std::vector<std::pair<short, std::pair<short, int>>> purchases;
    std::vector<short> wishesInitialised;
    std::set<std::pair<short, short>> sightLines;
    std::vector<std::pair<cXObject*, Neighbor*>> linked;
    // The one id given for every live person, whichever is asked about.
    short personNeighborId = 0;
    bool presentation = false;
    bool lotKnown = true;
    struct Teleport
    {
        short id;
        float x;
        int house;
        bool player;
    };
    std::vector<Teleport> teleports;
    int storyChanges = 0;
    int thumbnailUnloads = 0;

    void RemoveRelationshipsTo(Neighbor* owner, short id) override
    {
        relationshipsDropped.emplace_back(owner->GetID(), id);
    }
    void RemoveAllRelationships(Neighbor* record) override { allRelationshipsDropped.push_back(record->GetID()); }
    int CalculateRelationshipLevel(Neighbor* owner, const Neighbor* other) override
    {
        // Levels go one way: the pair is looked up as (owner, other), and a pair the test left out
        // reads as 0.
        const auto at = levels.find({owner->GetID(), other->GetID()});
        return at != levels.end() ? at->second : 0;
    }
    // Only type 6 at level 6 or more counts, so a town that asked with another type would find no
    // friends at all.
    bool RelCountsAsRel(int level, int type) override { return type == 6 && level >= 6; }
    void InitWishes(Neighbor* record) override { wishesInitialised.push_back(record->GetID()); }
    void CleanUpWishesReferencingNeighbor(Neighbor* owner, short id) override
    {
        wishesCleaned.emplace_back(owner->GetID(), id);
    }
    int NotifyWishes(Neighbor* record, const Wishes::Notification& n) override
    {
        // The notification sent by the tests carries id 77, so this fails if the town passes on a
        // different one.
        EXPECT_EQ(n.id, 77);
        notified.push_back(record->GetID());
        return wishAnswers[record->GetID()];
    }
    void NotifyBuyObject(Neighbor* record, short objectId, int price) override
    {
        purchases.push_back({record->GetID(), {objectId, price}});
    }
    void SetPersonNeighbor(cXObject* person, Neighbor* record) override { linked.emplace_back(person, record); }
    short GetPersonNeighborID(cXObject*) override { return personNeighborId; }
    bool CanSeeTav(const Neighbor* viewer, const Neighbor* other) override
    {
        return sightLines.count({viewer->GetID(), other->GetID()}) != 0;
    }
    bool HasHousePresentation() override { return presentation; }
    // A fixed lot, so that a test can expect displaced occupants in house 80.
    int GetRandomOutOfTownLot() override { return 80; }
    bool GetLotEntrancePosition(int house, EVec3* position) override
    {
        *position = EVec3(10.0f * static_cast<float>(house), 2.0f, 0.0f);
        // The position is filled in even when the lot is unknown, so a caller has to go by the
        // result and not by the position. House 5 gives x = 50.
        return lotKnown;
    }
    void TeleportMemberHome(Neighbor* record, const EVec3& position, int house, bool player) override
    {
        teleports.push_back({record->GetID(), position.x, house, player});
    }
    void OnChangeStory() override { ++storyChanges; }
    void UnloadPlayerFamilyThumbnails() override { ++thumbnailUnloads; }
};

// Stands for who is being played. A null record and family -1 mean that nobody is selected, which
// is how each test starts.
struct FakeHouseholds : TownHouseholdServices
{
    Neighbor* selected = nullptr;
    int selectedFamily = -1;
    int wishesDone = -1;
    int opportunitiesDone = -1;
    bool lifetimeDone = false;
    Neighbor* GetSelectedRecord() override { return selected; }
    int GetSelectedFamilyNumber() override { return selectedFamily; }
    int GetCompletedWishesCount(Neighbor*) override { return wishesDone; }
    int GetCompletedOpportunityCount(Neighbor*) override { return opportunitiesDone; }
    bool IsLifetimeWishCompleted(Neighbor*) override { return lifetimeDone; }
};

struct FakeRecords : NeighborServices
{
    std::vector<Neighbor*> live;
    // Replaces the whole list, so the town sees exactly the persons the test named, in the test's
    // order.
    void GetLivePersonRecords(std::vector<Neighbor*>& out) override { out = live; }
};

// The town is declared last and so destroyed first, while the catalog and the fakes it works with
// still exist. Keep that order when adding members.
class TownHooks : public testing::Test
{
protected:
    TownHooks()
    {
        SetNeighborhoodServices(&upstairs);
        SetHouseholdServices(&households);
        SetNeighborServices(&records);
        SetNeighborhood(&town);
    }
    ~TownHooks() override
    {
        // Unloading calls back into the services, for one to unload the thumbnails, so it has to
        // run while the hooks are still set. They are cleared afterwards so that no global pointer
        // outlives the fakes.
        town.Unload();
        SetNeighborhood(nullptr);
        SetNeighborServices(nullptr);
        SetHouseholdServices(nullptr);
        SetNeighborhoodServices(nullptr);
    }

    // Kinds run from 1 to 6 and match guids 5001 to 5006 in the catalog below.
    ObjSelector* Kind(int i) { return catalog.folder.GetSelectorByGUID(5000 + i); }
    Neighbor* Person(int kind) { return town.AddNewNeighbor(Kind(kind)); }
    // Sets the house before any member joins, and each join must answer 0, its success value. An
    // empty list gives a household that owns a house but has nobody in it.
    Family* Household(int house, std::initializer_list<Neighbor*> members)
    {
        Family* family = town.MakeNewFamily();
        family->SetHouseNumber(house);
        for (Neighbor* member : members)
            EXPECT_EQ(town.AddToFamily(member, family), 0);
        return family;
    }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]},
        {"name": "b", "definitions": [{"id": 1, "guid": 5002, "type": 2}]},
        {"name": "c", "definitions": [{"id": 1, "guid": 5003, "type": 2}]},
        {"name": "d", "definitions": [{"id": 1, "guid": 5004, "type": 2}]},
        {"name": "e", "definitions": [{"id": 1, "guid": 5005, "type": 2}]},
        {"name": "f", "definitions": [{"id": 1, "guid": 5006, "type": 2}]})"};
    FakeUpstairs upstairs;
    FakeHouseholds households;
    FakeRecords records;
    Neighborhood town;
};

// Hears the town announce a record leaving, and whether its slot still held
// it at that moment.
class LeaveListener : public Commander
{
public:
    explicit LeaveListener(Neighborhood& town) : mTown(town) {}
    int DoCommand(short code, int argument) override
    {
        if (code == Neighborhood::kNeighborRemovedEvent)
        {
            heard.push_back(argument);
            // The lookup has to happen inside the command. By the time RemoveNeighbor returns the
            // slot is empty, and a check in the test body would come too late.
            stillListed = mTown.FindNeighborByID(argument) != nullptr;
        }
        return 0;
    }
    std::vector<int> heard;
    bool stillListed = false;

private:
    Neighborhood& mTown;
};

TEST_F(TownHooks, ALeavingRecordIsAnnouncedThenForgottenByEveryone)
{
    Neighbor* a = Person(1);
    Neighbor* b = Person(2);
    Neighbor* c = Person(3);
    LeaveListener listener(town);
    town.RemoveNeighbor(b);
    EXPECT_EQ(listener.heard, std::vector<int>{b->GetID()});
    EXPECT_TRUE(listener.stillListed) << "announced before its slot empties";
    EXPECT_EQ(town.FindNeighborByID(b->GetID()), nullptr);
    EXPECT_EQ(town.GetNeighborSelector(b->GetID()), nullptr);
    EXPECT_EQ(town.GetNeighborSelector(a->GetID()), Kind(1));
    // The owners are the records that remain, in the order they were added. The leaving record is
    // not among them; its own relationships go in the single call checked below.
    const std::vector<std::pair<short, short>> others = {{a->GetID(), b->GetID()}, {c->GetID(), b->GetID()}};
    EXPECT_EQ(upstairs.relationshipsDropped, others);
    EXPECT_EQ(upstairs.wishesCleaned, others);
    EXPECT_EQ(upstairs.allRelationshipsDropped, std::vector<short>{b->GetID()});
    // The record is still read after its removal, so RemoveNeighbor must leave it alive; it is
    // handed to DeleteNeighbor only once the checks are done.
    town.DeleteNeighbor(b);
}

TEST_F(TownHooks, FriendsAreOtherHouseholdsPersonsCountedOnceAndRecountedWhenStale)
{
    Neighbor* m1 = Person(1);
    Neighbor* m2 = Person(2);
    Neighbor* o1 = Person(3);
    Neighbor* o2 = Person(4);
    Neighbor* o3 = Person(5);
    Neighbor* loner = Person(6);
    Family* home = Household(0, {m1, m2});
    Household(0, {o1, o2, o3});
    upstairs.levels = {
        {{m1->GetID(), o1->GetID()}, 7},    // a friend
        {{m2->GetID(), o1->GetID()}, 6},    // the same friend again
        {{m2->GetID(), o2->GetID()}, 6},    // the second member's friend
        {{m1->GetID(), o3->GetID()}, 2},    // an acquaintance
        {{m1->GetID(), loner->GetID()}, 9}, // no household: not counted
        {{m1->GetID(), m2->GetID()}, 9},    // one of the household
    };
    // o1 is known to both members at 7 and 6 but counts once, and o2 at 6 is the other, which
    // makes 2.
    EXPECT_EQ(home->GetFriendCount(), 2);
    upstairs.levels[{m1->GetID(), o3->GetID()}] = 6;
    EXPECT_EQ(home->GetFriendCount(), 2) << "kept until stale";
    // A changed level does not reach the household by itself, so the count has to be marked stale.
    // The recount then takes in o3, now at 6, and gives 3.
    home->SetFriendCountStale(true);
    EXPECT_EQ(home->GetFriendCount(), 3);
    Neighborhood::FamilyInfo info;
    EXPECT_EQ(town.GetFamilyInfo(home->GetFamilyNumber(), &info), 1);
    EXPECT_EQ(info.friendCount, 3);
}

TEST_F(TownHooks, TheNextUnusedHouseholdNumberStaysWithinThePlayableOnes)
{
    struct Case
    {
        unsigned playable;
        std::vector<int> used;
        int expected;
    };
    // The limit is a static shared by the whole test program, so its value is kept here and put
    // back after the loop.
    const unsigned kept = NghResFile::s_nNumModifiableFamilies;
    // With 4 playable and 1, 2 and 4 used, the gap at 3 is the answer. With 3 playable and all of
    // them used it is -1, although 4 would be free. A used number above the limit, such as 9 with
    // 5 playable, does not stand in the way of 1.
    for (const Case& c : {Case{4, {1, 2, 4}, 3}, Case{3, {1, 2, 3}, -1}, Case{0, {}, -1}, Case{5, {2, 9}, 1}})
    {
        Neighborhood fresh;
        for (int number : c.used)
            fresh.BaseMakeNewFamily(false, number);
        NghResFile::s_nNumModifiableFamilies = c.playable;
        EXPECT_EQ(fresh.GetNextUnusedFamilyNum(), c.expected) << c.playable;
    }
    NghResFile::s_nNumModifiableFamilies = kept;
}

TEST_F(TownHooks, WishEventsReachTheirAudienceAndAnswerTheLargest)
{
    Neighbor* r1 = Person(1);
    Neighbor* r2 = Person(2);
    Neighbor* r3 = Person(3);
    Neighbor* r4 = Person(4);
    for (Neighbor* record : {r1, r2, r3, r4})
        record->InitializeManagers();
    Family* home = Household(5, {r1, r2});
    Household(6, {r3});
    upstairs.wishAnswers = {{r1->GetID(), 3}, {r2->GetID(), 7}, {r3->GetID(), 9}, {r4->GetID(), -2}};
    Wishes::Notification n{77, Wishes::kGenericParam, 4};
    struct Case
    {
        // A plain function pointer serves for send, so the lambdas capture nothing and get the
        // town, household and notification as arguments. The audience has two uses: it is the live
        // list for the case and the list of ids that must be notified.
        const char* name;
        int (*send)(Neighborhood&, Family*, Wishes::Notification&);
        Neighbor* selected;
        std::vector<Neighbor*> audience;
        int answer;
    };
    // Answers for r1 to r4 are 3, 7, 9 and -2, so telling all gives 9 and telling the first
    // household gives 7. The lone -2 must come back as -2: a maximum that started from 0 would
    // hide it. Zero is the answer only when nobody is told.
    const Case cases[] = {
        {"all",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyAllNeighbors(m); },
         nullptr,
         {r1, r2, r3, r4},
         9},
        {"household",
         [](Neighborhood& t, Family* f, Wishes::Notification& m) { return t.NotifyFamily(f, m); },
         nullptr,
         {r1, r2},
         7},
        {"no household",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyFamily(nullptr, m); },
         nullptr,
         {},
         0},
        {"residents",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyAllResidents(m); },
         r3,
         {r3},
         9},
        {"nobody selected",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyAllResidents(m); },
         nullptr,
         {},
         0},
        {"live persons",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyAllPersons(m); },
         nullptr,
         {r4, r2},
         7},
        {"one grumbler",
         [](Neighborhood& t, Family*, Wishes::Notification& m) { return t.NotifyAllPersons(m); },
         nullptr,
         {r4},
         -2},
    };
    for (const Case& c : cases)
    {
        // Live persons are handed out in the case's own order, so r4 is told before r2 there, and
        // the ids are compared in that order.
        records.live = c.audience;
        upstairs.notified.clear();
        households.selected = c.selected;
        EXPECT_EQ(c.send(town, home, n), c.answer) << c.name;
        std::vector<short> ids;
        for (Neighbor* record : c.audience)
            ids.push_back(record->GetID());
        EXPECT_EQ(upstairs.notified, ids) << c.name;
    }

    households.selected = nullptr;
    town.NotifyBuyObject(12, 300);
    EXPECT_TRUE(upstairs.purchases.empty()) << "nobody controlled";
    households.selected = r2;
    // Selecting r2 brings the purchase to the whole household: r1 hears of it too, with the same
    // object 12 and price 300.
    town.NotifyBuyObject(12, 300);
    using Purchase = std::pair<short, std::pair<short, int>>;
    EXPECT_EQ(upstairs.purchases, (std::vector<Purchase>{{r1->GetID(), {12, 300}}, {r2->GetID(), {12, 300}}}));
}

TEST_F(TownHooks, TheDeadKeepTheirNameAndThePlayersAlsoTheirScore)
{
    Neighbor* dead = nullptr;
    ASSERT_EQ(town.AddNewCharacter(&dead, false), 0);
    EXPECT_EQ(upstairs.wishesInitialised, std::vector<short>{dead->GetID()});
    EXPECT_EQ(upstairs.allRelationshipsDropped, std::vector<short>{dead->GetID()}) << "a new person starts unknown";
    dead->GetSelector()->mUserName = u"Ada";
    dead->GetSelector()->mUserLastName = u"Quill";
    Neighbor* mourner = Person(1);
    dead->InitializeManagers();
    Family* home = Household(3, {dead, mourner});

    // Null is accepted and leaves no entry, as the single entry counted further down shows.
    town.AddDeadNeighborInfo(nullptr);
    town.AddDeadNeighborInfo(dead);
    // The dead are found by the low 16 bits of their guid, held in a short. A guid ending in
    // 0x8001 would therefore have the negative key -32767, and guids that share their low half
    // share a key.
    const short key = static_cast<short>(dead->GetGUID() & 0xFFFF);
    const DeadNeighborInfo* info = town.GetDeadNeighbor(key);
    ASSERT_NE(info, nullptr);
    const std::u16string expected = u"Ada Quill";
    ASSERT_EQ(info->name.length(), expected.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(info->name[i], expected[i]);
    EXPECT_EQ(town.GetDeadNeighbor(static_cast<short>(key + 1)), nullptr);
    EXPECT_TRUE(town.GetPlayerDeadTavVector().empty()) << "no player's household selected";

    // The mourner lives in the dead person's household, so selecting the mourner turns this into a
    // death in the player's family, and a score summary is kept besides the name.
    households.selected = mourner;
    households.wishesDone = 4;
    households.lifetimeDone = true;
    // An empty last name must leave just "Ada", three letters with no space behind it.
    dead->GetSelector()->mUserLastName = u"";
    town.AddDeadNeighborInfo(dead);
    EXPECT_EQ(town.GetDeadNeighbors().size(), 1u) << "the newer name replaces the older";
    EXPECT_EQ(town.GetDeadNeighbor(key)->name.length(), 3u);
    ASSERT_EQ(town.GetPlayerDeadTavVector().size(), 1u);
    const PlayerDeadTavInfo& summary = town.GetPlayerDeadTavVector()[0];
    EXPECT_EQ(summary.lifetimeHappinessPoints, dead->GetLifetimeHappinessScore());
    // The fake would answer -1 here, so the 0 is the town's own value for a record without that
    // manager.
    EXPECT_EQ(summary.completedOpportunities, 0) << "no opportunity manager";
    EXPECT_EQ(summary.completedWishes, 4);
    EXPECT_TRUE(summary.lifetimeWishCompleted);
    // The addresses are compared: the household services must point at the town's own vector, not
    // at a copy of it.
    EXPECT_EQ(households.GetDeadPlayerInfos(), &town.GetPlayerDeadTavVector());
    home->RemoveAllMembers();
}

TEST_F(TownHooks, MovingInWithAHouseOnShowSendsTheOccupantsAwayAndEveryoneHome)
{
    Neighbor* a1 = Person(1);
    Neighbor* b1 = Person(2);
    Neighbor* b2 = Person(3);
    Family* occupants = Household(5, {a1});
    Family* movers = Household(0, {b1, b2});
    // Making the movers the selected household is what sets the player flag in their teleports,
    // while the occupants' stays false.
    households.selectedFamily = movers->GetFamilyNumber();

    ASSERT_EQ(town.MoveIn(movers, 4, false), 0);
    EXPECT_TRUE(upstairs.teleports.empty()) << "nothing to show";
    EXPECT_EQ(upstairs.storyChanges, 0);

    upstairs.presentation = true;
    // House 5 is taken, so a1 is first sent to lot 80 and then b1 and b2 are brought home, which
    // makes three teleports.
    ASSERT_EQ(town.MoveIn(movers, 5, true), 0);
    EXPECT_EQ(occupants->GetHouseNumber(), 80);
    EXPECT_EQ(movers->GetHouseNumber(), 5);
    ASSERT_EQ(upstairs.teleports.size(), 3u);
    EXPECT_EQ(upstairs.teleports[0].id, a1->GetID());
    EXPECT_EQ(upstairs.teleports[0].house, 80);
    EXPECT_FALSE(upstairs.teleports[0].player);
    for (int i : {1, 2})
    {
        EXPECT_EQ(upstairs.teleports[i].house, 5);
        EXPECT_TRUE(upstairs.teleports[i].player);
    }
    EXPECT_EQ(upstairs.teleports[1].id, b1->GetID());
    EXPECT_FLOAT_EQ(upstairs.teleports[1].x, 50.0f);
    // The entrance of house 5 is at x = 50, and the second member stands 0.5 further along.
    EXPECT_FLOAT_EQ(upstairs.teleports[2].x, 50.5f) << "side by side";
    // One story change for each household that moved, not for each of the three persons.
    EXPECT_EQ(upstairs.storyChanges, 2);

    upstairs.lotKnown = false;
    // The fake still supplies a position, so only its false result can hold back the teleports and
    // the story change.
    town.TeleportFamilyMemberToTheirHomeLot(movers);
    EXPECT_EQ(upstairs.teleports.size(), 3u) << "no lot, no move";
    EXPECT_EQ(upstairs.storyChanges, 2);
}

TEST_F(TownHooks, LivePersonsFindTheirRecordsAndSaveThem)
{
    cXObject& person = *new cXObject(Kind(2));
    Neighbor* made = town.LoadPersistentData(&person);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSelector(), Kind(2));
    // The record is looked up by the person's kind: the first load makes it, the second finds it,
    // and both link the person to it.
    Neighbor* again = town.LoadPersistentData(&person);
    EXPECT_EQ(again, made) << "the kind's record is reused";
    using Link = std::pair<cXObject*, Neighbor*>;
    EXPECT_EQ(upstairs.linked, (std::vector<Link>{{&person, made}, {&person, made}}));

    made->SetPersonDataVersion(3);
    // Saving goes by the id the services give for the person. 40 does not lead to this record, so
    // its version stays at 3; with the right id it moves to the current one.
    upstairs.personNeighborId = 40;
    town.SavePersistentData(&person);
    EXPECT_EQ(made->GetPersonDataVersion(), 3);
    upstairs.personNeighborId = made->GetID();
    town.SavePersistentData(&person);
    EXPECT_EQ(made->GetPersonDataVersion(), Neighborhood::kSavedPersonDataVersion);
    // The person was made with new and is ended through DestroyObject, with no delete here.
    person.DestroyObject();
}

TEST_F(TownHooks, SeeingAnotherPersonOfAGhostState)
{
    Neighbor* viewer = Person(1);
    Neighbor* plain = Person(2);
    Neighbor* ghost = Person(3);
    ghost->SetIsGhost(true);
    records.live = {viewer, plain, ghost};
    struct Case
    {
        std::vector<Neighbor*> seen;
        bool ghosts;
        bool expected;
    };
    // What is seen must match the flag exactly: a ghost does not count when living persons are
    // asked for, nor a living one when ghosts are. The viewer is no ghost and would match false,
    // so that case shows that seeing oneself is left out.
    const Case cases[] = {{{plain}, false, true}, {{ghost}, false, false},  {{ghost}, true, true},
                          {{plain}, true, false}, {{viewer}, false, false}, {{}, false, false}};
    for (const Case& c : cases)
    {
        upstairs.sightLines.clear();
        for (Neighbor* seen : c.seen)
            upstairs.sightLines.insert({viewer->GetID(), seen->GetID()});
        EXPECT_EQ(town.CanNeighborSeeOtherNeighbor(viewer, c.ghosts), c.expected)
            << (c.seen.empty() ? 0 : c.seen[0]->GetID()) << " ghosts " << c.ghosts;
    }
}

TEST_F(TownHooks, UnloadingTakesTheUserMadeKindsAndThumbnailsAlong)
{
    Neighbor* made = nullptr;
    ASSERT_EQ(town.AddNewCharacter(&made, false), 0);
    // Copied out before Unload, since the lookups afterwards cannot go through a record the town
    // no longer lists.
    const int guid = made->GetGUID();
    ASSERT_NE(catalog.folder.GetSelectorByGUID(guid), nullptr);
    // The fixture's destructor unloads once more, so Unload has to cope with a town that is
    // already empty.
    town.Unload();
    EXPECT_EQ(upstairs.thumbnailUnloads, 1);
    EXPECT_EQ(town.FindNeighborByGUID(guid), nullptr);
    EXPECT_EQ(catalog.folder.GetSelectorByGUID(guid), nullptr);
}

TEST(TownState, StartsWithItsWordsClearAndTheCacheEmpty)
{
    Neighborhood town;
    EXPECT_TRUE(town.ShouldCheckRelationshipConsistency());
    EXPECT_EQ(town.GetSavedWord(0), 0);
    EXPECT_EQ(town.GetSavedWord(1), 0);
    EXPECT_EQ(town.GetLoadedVar35(), 0);
    EXPECT_EQ(town.GetLastTransitionSimulatorTime(), GameTime());
    town.SetNeighborhoodVar(35, 9);
    EXPECT_EQ(town.GetLoadedVar35(), 0) << "play does not reach the loaded value";
    TavCache& cache = town.GetTavCache();
    // A null model is refused and leaves no entry. Clearing a guid that was never cached, or the
    // whole empty cache, is allowed.
    EXPECT_FALSE(cache.OfferModel(2000, nullptr));
    EXPECT_EQ(cache.GetNumEntries(), 0);
    EXPECT_EQ(cache.GetModelFromCacheByGUID(2000), nullptr);
    cache.ClearOneTavFromCache(2000);
    cache.ClearTavCache();
}

TEST_F(TownHooks, HouseSummariesComeFromTheSaveFile)
{
    cSimulator simulator;
    Globs::pSimulator = &simulator;
    NghResFile file;
    simulator.SetGlobal(22, 1);
    simulator.SetObjectsValue(2500);
    constexpr int kTavi = static_cast<int>(MakeMagic("TAVI"));
    // The current house decides where the record is filed, so the summary can be found under house
    // 1 and not under 4.
    file.SetCurrentHouse(1);
    ASSERT_EQ(ReconSaveObject(&simulator, &file, kTavi, Neighborhood::kSimulatorResourceID, 224), 0);
    // Taken while the simulator still holds the saved values, to compare with the price that comes
    // back from the file.
    const int price = Neighborhood::GetHousePrice(&simulator);
    // The running simulator is changed after the save, so a summary that read from it and not from
    // the file would show other flags and another price.
    simulator.SetGlobal(22, 0);
    simulator.SetGlobal(26, 1);
    simulator.SetObjectsValue(0);

    Neighborhood::HouseInfo info;
    // 4 is a valid house number the file does not hold: its summary is not
    // the current house's.
    for (int house : {0, 76, 4})
        EXPECT_FALSE(town.GetHouseInfo(&file, house, &info)) << house;
    ASSERT_TRUE(town.GetHouseInfo(&file, 1, &info));
    EXPECT_TRUE(info.flagB);
    EXPECT_FALSE(info.flagA);
    EXPECT_TRUE(info.flagC);
    EXPECT_EQ(info.price, price);
    // No household has house 1 yet, which gives -1. Once one is made, the same file yields its
    // number, so this part comes from the town and not from the save.
    EXPECT_EQ(info.familyNumber, -1);
    EXPECT_EQ(info.houseNumber, 1);

    Family* family = Household(1, {});
    ASSERT_TRUE(town.GetHouseInfo(&file, 1, &info));
    EXPECT_EQ(info.familyNumber, family->GetFamilyNumber());
    EXPECT_EQ(info.familyInfo.houseNumber, 1);
    // A summary is read into a scratch simulator: it needs no running one.
    Globs::pSimulator = nullptr;
    EXPECT_TRUE(town.GetHouseInfo(&file, 1, &info));
    // With the simulator back in place, the next refusal can only be due to the empty file.
    Globs::pSimulator = &simulator;
    NghResFile empty;
    EXPECT_FALSE(town.GetHouseInfo(&empty, 1, &info)) << "no simulator record";
    // The simulator is local to this test and ends before the fixture unloads the town, so the
    // global must not go on pointing at it.
    Globs::pSimulator = nullptr;
}

} // namespace
