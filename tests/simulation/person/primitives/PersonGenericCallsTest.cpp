// The generic call's households as the town keeps them.
#include "simulation/person/primitives/PersonGenericCalls.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/person/ServiceNpcHook.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/simulation/person/SkillTable.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/simulation/world/VehicleFixture.h"
#include "tests/support/RecordingUpperLeft.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace
{

class TownHouseholds : public testing::Test
{
protected:
    TownHouseholds() { SetNeighborhood(&town); }
    ~TownHouseholds() override { SetNeighborhood(nullptr); }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]})"};
    Neighborhood town;
    PersonGenericCalls calls;
};

// A record taken out of its household without deleting the household still
// names it; putting it back (as a failed move does) must work all the same.
TEST_F(TownHouseholds, ARecordGoesBackIntoTheHouseholdItLeft)
{
    Neighbor* record = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5001));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(calls.FamilyExists(3));
    ASSERT_TRUE(calls.MakeNewFreePlayFamily(3));
    EXPECT_EQ(calls.AddToFamily(record, 3), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 1);
    EXPECT_EQ(calls.RemoveFromFamily(record, false), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 0);
    EXPECT_EQ(calls.AddToFamily(record, 3), 0);
    EXPECT_EQ(calls.CountFamilyMembers(3), 1);
    EXPECT_NE(calls.AddToFamily(record, 3), 0) << "already a member";
    EXPECT_NE(calls.AddToFamily(record, 99), 0) << "no such household";
}

// Records name their kind for the registry that makes their persons.
// Books and compositions live on the record the generic call names.
TEST_F(TownHouseholds, BooksAndCompositionsAreTheRecords)
{
    Neighbor* record = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5001));
    ASSERT_NE(record, nullptr);
    calls.SetBookProgress(record, 3, 40);
    EXPECT_EQ(calls.GetBookProgress(record, 3), 40);
    EXPECT_EQ(record->GetBookProgress(3), 40);
    EXPECT_FALSE(calls.HasReadOnce(record, 3));
    calls.SetReadOnce(record, 3);
    EXPECT_TRUE(record->HasReadOnce(3));
    calls.AddComposition(record, 2);
    EXPECT_TRUE(calls.KnowsComposition(record, 2));
    EXPECT_FALSE(calls.KnowsComposition(record, 5));
    // Without a record nothing is read or kept.
    EXPECT_EQ(calls.GetBookProgress(nullptr, 3), 0);
    EXPECT_FALSE(calls.KnowsComposition(nullptr, 2));
    // A kind that is no book, and a book id without a row.
    EXPECT_FALSE(calls.IsABook(5001));
    unsigned char row[5] = {};
    EXPECT_FALSE(calls.GetBookData(-1, row));
}

struct RecordKinds : ObjectTownServices
{
    ObjSelector* GetRecordSelector(Neighbor* record) override { return record ? record->GetSelector() : nullptr; }
    int GetRecordServiceType(Neighbor* record) override { return record ? record->GetServiceNPCType() : 0; }
};

// The life library's maker stands above these tests: a service person here
// is a plain record of the caller's kind with its live person.
cXPerson* MakeServicePerson(int type, Neighbor* caller)
{
    Neighborhood* town = GetNeighborhood();
    ObjectModule* registry = ObjectModule::Get();
    Neighbor* record = caller ? town->AddNewNeighbor(caller->GetSelector()) : nullptr;
    if (!record)
        return nullptr;
    record->SetServiceNPCType(static_cast<short>(type));
    auto* person = dynamic_cast<cXPerson*>(registry->CreateNeighbor(record));
    if (!person)
        return nullptr;
    person->SetPersonData(cXPerson::kRecordIdEntry, record->GetID());
    person->SetNeighbor(record);
    record->SetPerson(person);
    return person;
}

class ServicePersons : public persontest::Persons
{
protected:
    ServicePersons()
    {
        SetNeighborhood(&hood);
        SetObjectTownServices(&kinds);
        Simulation::SetServiceNpcMaker(&MakeServicePerson);
    }
    ~ServicePersons() override
    {
        registry.KillAllObjects();
        Simulation::SetServiceNpcMaker(nullptr);
        SetObjectTownServices(nullptr);
        SetNeighborhood(nullptr);
    }

    Neighborhood hood;
    RecordKinds kinds;
    PersonGenericCalls calls;
};

// A service person is made once for its type and lot, placed where it was
// called and kept to the lot; calling again finds it in the world.
TEST_F(ServicePersons, AServicePersonIsMadeOnceAndReused)
{
    Neighbor* callerRecord = hood.AddNewNeighbor(Kind(regtest::kVisitor));
    cXPerson* caller = AddPerson(90);
    caller->SetLocation(FTilePt{5 * 16 + 8, 6 * 16 + 8});
    const int before = static_cast<int>(spawner.GetSpawned().size());

    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 2, 0), TreeTav::kPrimTrue);
    ASSERT_EQ(static_cast<int>(spawner.GetSpawned().size()), before + 1);
    cXObject* service = spawner.GetSpawned().back();
    const Neighbor* record = service->GetNeighbor();
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, callerRecord);
    EXPECT_EQ(record->GetServiceNPCType(), 2);
    EXPECT_EQ(record->GetServiceNPCAssignedLotID(), 0);
    EXPECT_EQ(record->GetRestrictedLotStatus(), 1);
    EXPECT_EQ(service->GetLocation(), (FTilePt{5 * 16 + 8, 6 * 16 + 8}));

    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 2, 0), TreeTav::kPrimTrue);
    EXPECT_EQ(static_cast<int>(spawner.GetSpawned().size()), before + 1);
    // Another type is another person.
    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 4, 0), TreeTav::kPrimTrue);
    EXPECT_EQ(static_cast<int>(spawner.GetSpawned().size()), before + 2);
}

// A game's population manager keeps its persons in a list of its own: the
// service person it holds is found there and not made twice.
TEST_F(ServicePersons, TheGamesSpawnerFindsTheServicePersonAgain)
{
    class OwnList : public SpawnerManager
    {
    public:
        void RegisterTav(cXObject* person, bool) override
        {
            if (!IsTavSpawned(person))
                ids.push_back(person->GetID());
        }
        bool IsTavSpawned(const cXObject* person) override
        {
            return std::find(ids.begin(), ids.end(), person->GetID()) != ids.end();
        }
        short GetNextSpawnedTavID(short previous) override
        {
            auto at = previous == 0 ? ids.begin() : std::find(ids.begin(), ids.end(), previous);
            if (previous != 0 && at != ids.end())
                ++at;
            return at == ids.end() ? short{0} : *at;
        }
        std::vector<short> ids;
    } own;
    SetSpawnerManager(&own);
    Neighbor* callerRecord = hood.AddNewNeighbor(Kind(regtest::kVisitor));
    cXPerson* caller = AddPerson(90);
    caller->SetLocation(FTilePt{5 * 16 + 8, 6 * 16 + 8});
    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 2, 0), TreeTav::kPrimTrue);
    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 2, 0), TreeTav::kPrimTrue);
    EXPECT_EQ(own.ids.size(), 1u);
    const auto services =
        std::count_if(hood.GetNeighbors().begin(), hood.GetNeighbors().end(),
                      [](const Neighbor* record) { return record && record->GetServiceNPCType() == 2; });
    EXPECT_EQ(services, 1) << "made once";
    EXPECT_TRUE(own.GetSpawned().empty()) << "the default's list is not the game's";
    SetSpawnerManager(&spawner);
}

// Called to a lot with a main entrance, the service person comes in on the
// entrance's tile; the waypoint holds the tile x first.
TEST_F(ServicePersons, AServicePersonComesInAtTheLotsMainEntrance)
{
    LotsLayout lots;
    lots.AddLogicalLot(std::make_unique<LogicalLot>(3, 2.0f, 8.0f, 8.0f, 14.0f));
    WayPoint entrance(EVec3(4.5f, 9.5f, 0.0f), WayPoint::kEntrance | WayPoint::kMainEntrance, 1);
    lots.GetLogicalLotFromID(3)->GetLotWaypointList().AddWayPoint(&entrance);
    SetLotsLayout(&lots);
    Neighbor* callerRecord = hood.AddNewNeighbor(Kind(regtest::kVisitor));
    cXPerson* caller = AddPerson(90);
    caller->SetLocation(FTilePt{5 * 16 + 8, 6 * 16 + 8});

    EXPECT_EQ(calls.CallServiceNPC(caller, callerRecord, 2, 3), TreeTav::kPrimTrue);
    cXObject* service = spawner.GetSpawned().back();
    EXPECT_EQ(service->GetNeighbor()->GetServiceNPCAssignedLotID(), 3);
    EXPECT_EQ(service->GetLocation(), (FTilePt{4 * 16 + 8, 9 * 16 + 8}));
    SetLotsLayout(nullptr);
}

// A visitor not in the world yet comes in at a waypoint of the town far
// enough from the host, on that waypoint's tile.
TEST_F(ServicePersons, AVisitorComesInAtAWaypointAwayFromTheHost)
{
    tavsdisc::WaypointRecord sidewalk;
    sidewalk.name = 7;
    sidewalk.x = 4.5f;
    sidewalk.y = 80.5f;
    sidewalk.code = 3;
    vehtest::Planner({sidewalk});

    cXPerson* host = AddPerson(90);
    host->SetLocation(FTilePt{4 * 16 + 8, 4 * 16 + 8});
    records.push_back(std::make_unique<Neighbor>(static_cast<short>(91), Kind(regtest::kVisitor)));
    town.AddNeighbor(records.back().get());
    auto* guest = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(registry.AddObject(guest, 0), 0);
    guest->SetPersonData(cXPerson::kRecordIdEntry, 91);
    guest->Initialize();
    spawner.UnregisterTav(guest);

    EXPECT_EQ(calls.InviteTavOver(host, guest, true), TreeTav::kPrimTrue);
    EXPECT_EQ(guest->GetLocation(), (FTilePt{4 * 16 + 8, 80 * 16 + 8}));
    WorldPathPlanner::DestroySingleton();
}

// A visitor is kept to the host's lot, and one not in the world yet comes
// in where the host is (the stand-in town has no waypoints).
TEST_F(ServicePersons, AVisitorIsKeptToTheHostsLotAndComesIn)
{
    cXPerson* host = AddPerson(90);
    host->SetLocation(FTilePt{4 * 16 + 8, 4 * 16 + 8});
    records.push_back(std::make_unique<Neighbor>(static_cast<short>(91), Kind(regtest::kVisitor)));
    Neighbor* record = records.back().get();
    town.AddNeighbor(record);
    auto* guest = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(registry.AddObject(guest, 0), 0);
    guest->SetPersonData(cXPerson::kRecordIdEntry, 91);
    guest->Initialize();
    ASSERT_EQ(guest->GetNeighbor(), record);
    spawner.UnregisterTav(guest);

    EXPECT_EQ(calls.InviteTavOver(host, guest, true), TreeTav::kPrimTrue);
    EXPECT_EQ(record->GetRestrictedLotStatus(), 3);
    EXPECT_TRUE(spawner.IsTavSpawned(guest));
    EXPECT_EQ(guest->GetLocation(), (FTilePt{4 * 16 + 8, 4 * 16 + 8}));
}

// The host's home lot, and a lot that takes an invitation marker or not.
class HostHome : public LifeServices
{
public:
    int GetHomeLot(const cXObject*) override { return 1; }
};
class InvitationLots : public AutonomyServices
{
public:
    bool AddInvitationObject(AbstractLot* lot) override
    {
        asked.push_back(lot ? lot->GetLogicalLotID() : -1);
        return accepts;
    }
    bool accepts = true;
    std::vector<int> asked;
};

// An invited guest is drawn to the marker at the host's lot with its wish
// for the invitation at the bottom, when the lot takes a marker; without
// one it only wants to stay. Either way it wants to stay to the full.
TEST_F(ServicePersons, AnInvitedGuestWantsTheInvitationWhenTheLotTakesAMarker)
{
    HostHome home;
    InvitationLots lots;
    SetLifeServices(&home);
    SetAutonomyServices(&lots);
    Simulation::InstallPersonNeighborServices();
    cXPerson* host = AddPerson(90);
    host->SetLocation(FTilePt{4 * 16 + 8, 4 * 16 + 8});
    for (const bool accepts : {true, false})
    {
        lots.accepts = accepts;
        lots.asked.clear();
        cXPerson* guest = AddPerson(static_cast<short>(accepts ? 91 : 92));
        guest->GetNeighbor()->InitializeManagers();
        Simulation::CommodityManager* commodities = guest->GetCommodityManager();
        ASSERT_NE(commodities, nullptr);
        commodities->RemoveCommodity(Simulation::kMotiveInvitation);

        EXPECT_EQ(calls.InviteTavOver(host, guest, true), TreeTav::kPrimTrue);
        EXPECT_EQ(lots.asked, std::vector<int>{1}) << "the host's home lot is asked for a marker";
        EXPECT_EQ(guest->GetNeighbor()->GetRestrictedLotID(), 1);
        EXPECT_EQ(commodities->HasCommodity(Simulation::kMotiveInvitation), accepts);
        if (accepts)
        {
            EXPECT_EQ(commodities->GetCommodity(Simulation::kMotiveInvitation), -100.0f);
        }
        EXPECT_EQ(commodities->GetCommodity(Simulation::kMotiveVisit), 100.0f);
    }
    SetNeighborServices(nullptr);
    SetAutonomyServices(nullptr);
    SetLifeServices(nullptr);
}

} // namespace

namespace
{

// Skill points and classes go to the record's own skill manager.
TEST(PersonGenericCallSkills, PointsAndClassesReachTheRecordsSkills)
{
    Simulation::InstallPersonNeighborServices();
    persontest::SkillTable table{persontest::SkillTable::Row(13, 10, 10, 100) + "," +
                                 persontest::SkillTable::Row(2, 10, 10, 100, R"(, "age3": 1, "age4": 1)")};
    Neighbor record(900, nullptr);
    record.SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeChild));
    record.InitializeManagers();
    Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(&record);
    ASSERT_NE(skills, nullptr);
    skills->ChangeSkillMultiplier(13, 1.0f);

    PersonGenericCalls calls;
    calls.AddSkillPoints(&record, 13, 150.0f, false, false);
    calls.AddSkillPoints(&record, 13, 25.0f, true, false);
    EXPECT_EQ(skills->GetSkill(13)->GetPoints(), 200.0f);
    EXPECT_EQ(skills->GetCurrentLevel(13), 2);
    EXPECT_TRUE(calls.CanTakeClass(&record, 13));
    EXPECT_FALSE(calls.CanTakeClass(&record, 2)) << "cooking is for young adults and older here";
    calls.AddSkillPoints(nullptr, 13, 10.0f, false, false);
    EXPECT_FALSE(calls.CanTakeClass(nullptr, 13));
    SetNeighborServices(nullptr);
}

class Appearances : public persontest::Persons
{
protected:
    Appearances()
    {
        SetNeighborhood(&hood);
        SetPersonShellServices(&shell);
    }
    ~Appearances() override
    {
        registry.KillAllObjects();
        SetPersonShellServices(nullptr);
        SetNeighborhood(nullptr);
    }

    Neighborhood hood;
    PersonShellServices shell;
    PersonGenericCalls calls;
};

// The joining person takes the name giver's last name on its kind and, when
// it has one, on its appearance (32 characters at most).
TEST_F(Appearances, TheLastNameGoesToTheKindAndTheAppearance)
{
    struct Case
    {
        const char* what;
        std::u16string name;
        bool appearance;
        std::u16string appearanceName;
    };
    const std::u16string longName = u"Abcdefghijklmnopqrstuvwxyz0123456789";
    const Case cases[] = {
        {"with an appearance", u"Lindqvist", true, u"Lindqvist"},
        // The appearance keeps 31 units and its terminator.
        {"a long name", longName, true, longName.substr(0, 31)},
        {"without an appearance", u"Oyelaran", false, u"Old"},
        {"an empty name", u"", true, u""},
    };
    cXPerson* person = AddPerson(91);
    Neighbor* joining = person->GetNeighbor();
    ASSERT_NE(joining, nullptr);
    ObjSelector* giverKind = Kind(regtest::kLamp);
    Neighbor giver(92, giverKind);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<persontest::Described> described;
        if (c.appearance)
            described = std::make_unique<persontest::Described>(person);
        TownTavDescription untouched;
        SetTavLastName(untouched, u"Old");
        TownTavDescription& appearance = described ? described->description : untouched;
        SetTavLastName(appearance, u"Old");
        giverKind->SetUserLastName(c.name);
        calls.CopyUserLastName(&giver, joining, person);
        EXPECT_EQ(joining->GetSelector()->GetUserLastName(), c.name);
        EXPECT_EQ(TavLastName(appearance), c.appearanceName);
    }
    giverKind->SetUserLastName(u"");
    joining->GetSelector()->SetUserLastName(u"");
    // A giver without a kind passes nothing on.
    Neighbor nameless(93, nullptr);
    calls.CopyUserLastName(&nameless, joining, person);
    EXPECT_EQ(joining->GetSelector()->GetUserLastName(), u"");
}

// After a birth the belly goes, the current outfit is put on again and a
// displayed person's model is rebuilt; without an appearance nothing changes.
TEST_F(Appearances, ThePostPartumLookIsReset)
{
    cXPerson* person = AddPerson(91);
    // What making the person told the shell is not the reset's.
    shell.log.Clear();
    calls.ResetPregnancyLook(person);
    EXPECT_TRUE(shell.log.Calls().empty()) << "no appearance";

    struct Case
    {
        const char* what;
        bool display;
        bool rebuilt;
    };
    for (const Case c : {Case{"displayed", true, true}, Case{"headless", false, false}})
    {
        SCOPED_TRACE(c.what);
        persontest::Described described(person);
        described.description.SetMorphTargetValue(6, 0.8f);
        described.description.SetMorphTargetValue(4, 0.3f);
        described.description.SetCurrentDressSet(2);
        person->SetPersonData(cXPerson::kOutfitEntry, 0);
        shell.SetDisplay(c.display);
        shell.log.Clear();
        calls.ResetPregnancyLook(person);
        EXPECT_EQ(described.description.GetMorphTargetValue(6), 0.0f);
        EXPECT_EQ(described.description.GetMorphTargetValue(4), 0.3f);
        EXPECT_EQ(person->GetPersonData(cXPerson::kOutfitEntry), cXPerson::OutfitForDressSet(2));
        EXPECT_EQ(shell.log.Count("UpdateTavModel") > 0, c.rebuilt);
    }
    calls.ResetPregnancyLook(nullptr);
}

} // namespace

namespace
{

// A tree naming the running action's icon reaches the upper-left panel while
// the in-game screens are up, and nothing without them.
TEST(PersonGenericCallPanel, TheActionIconGoesToTheUpperLeftPanel)
{
    PersonGenericCalls calls;
    EXPECT_FALSE(calls.HasActionPanel());
    calls.SetActionShaderId(7);
    InGameActionScreens screens;
    RecordingUpperLeft panel;
    SetInGameActionScreens(&screens);
    EXPECT_FALSE(calls.HasActionPanel()) << "the screens are up, the panel not yet";
    screens.SetAction(&panel);
    EXPECT_TRUE(calls.HasActionPanel());
    calls.SetActionShaderId(42);
    EXPECT_EQ(panel.log.Calls(), std::vector<std::string>{"SetActionShaderId 42"});
    SetInGameActionScreens(nullptr);
}

} // namespace
