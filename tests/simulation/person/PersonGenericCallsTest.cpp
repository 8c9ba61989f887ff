// The generic call's households as the town keeps them.
#include "simulation/person/PersonGenericCalls.h"
#include "simulation/objects/ObjectTownServices.h"
#include "simulation/person/PersonServices.h"
#include "simulation/town/Family.h"
#include "simulation/town/Neighbor.h"
#include "simulation/town/Neighborhood.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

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

class ServicePersons : public persontest::Persons
{
protected:
    ServicePersons()
    {
        SetNeighborhood(&hood);
        SetObjectTownServices(&kinds);
    }
    ~ServicePersons() override
    {
        registry.KillAllObjects();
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

} // namespace
