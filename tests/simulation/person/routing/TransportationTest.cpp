#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/GenericCallServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/primitives/PersonGenericCalls.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/person/RoutingFixture.h"
#include "tests/simulation/world/VehicleFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr unsigned int kPersonGuid = 5120;
constexpr unsigned int kParkingGuid = 0xC5EB9640u;
constexpr int kHomeLot = 7;

const char* kKinds = R"(,
    {"name": "car1", "definitions": [{"id": 1, "guid": 1139365874, "type": 12}]},
    {"name": "car2", "definitions": [{"id": 1, "guid": 654410226, "type": 12, "treeTable": 1}],
     "treeTables": [{"id": 1, "entries": [{"index": 4, "actionTree": 4098, "name": "Request Goto"},
                                          {"index": 7, "actionTree": 4100, "name": "Get In"},
                                          {"index": 8, "actionTree": 4100, "name": "Route And Get In"}]}]},
    {"name": "visitor", "definitions": [{"id": 1, "guid": 5120, "type": 2}]},
    {"name": "parking", "definitions": [{"id": 1, "guid": 3320550976, "slotResource": 5}],
     "slots": [{"id": 5, "slots": [{"type": "object"}]}]})";

// The home lot covers the town's corner below (50, 50).
class Grid : public WorldGrid
{
public:
    int GetLotIDAt(const EVec3& p) const override { return p.x < 50.0f && p.y < 50.0f ? kHomeLot : 0; }
};

class Shell : public PersonShellServices
{
public:
    int GetHouseholdLotID(const Neighbor*) override { return kHomeLot; }
};

// A town of one street from the off-screen place down to the home lot:
// (312, 352, 12) to (90, 0) to (30, 0) and (0, 0).
class Trips : public testing::Test
{
protected:
    Trips()
    {
        cXVehicle::InstallVehicleClass();
        cXPerson::InstallPersonClass();
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&ground);
        SetVehicleServices(&vehicles);
        SetTransportationServices(&services);
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SetPersonShellServices(&shell);
        SetWorldGrid(&grid);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(kHomeLot, 0.0f, 0.0f, 50.0f, 50.0f));
        SetLotsLayout(&layout);
        _dt = 1.0f / 60.0f;
        simulator.SetSpeedForMAKandCAP();
        tavsdisc::WaypointsDesc desc;
        const float points[][3] = {{312, 352, 12}, {90, 0, 0}, {30, 0, 0}, {0, 0, 0}};
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            tavsdisc::WaypointRecord record;
            record.name = i + 1;
            record.x = points[i][0];
            record.y = points[i][1];
            record.height = points[i][2];
            record.code = WayPoint::kStreet;
            if (i > 0)
                record.links.push_back(i);
            if (i < 3)
                record.links.push_back(i + 2);
            desc.records.push_back(record);
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
        WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()))->Init();
    }
    ~Trips() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cXVehicle::UninstallVehicleClass();
        cXPerson::UninstallPersonClass();
        cXPerson::DeleteCollisionGrid();
        WorldPathPlanner::DestroySingleton();
        SetWorldServices(nullptr);
        SetVehicleServices(nullptr);
        SetTransportationServices(nullptr);
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        SetPersonShellServices(nullptr);
        SetWorldGrid(nullptr);
        SetLotsLayout(nullptr);
        _dt = mSavedDt;
    }

    // A registered person of the household, standing at (x, y).
    cXPerson* Person(short recordId, FamilyImpl* family, float x = 10, float y = 10)
    {
        auto record = std::make_unique<Neighbor>(recordId, catalog.Guid(kPersonGuid));
        record->SetFamily(family);
        town.AddNeighbor(record.get());
        records.push_back(std::move(record));
        auto* person = dynamic_cast<cXPerson*>(registry.ConstructObject(catalog.Guid(kPersonGuid), nullptr));
        EXPECT_NE(person, nullptr);
        EXPECT_NE(registry.AddObject(person, 0), 0);
        person->SetPersonData(cXPerson::kRecordIdEntry, recordId);
        person->Initialize();
        person->SetLocation(FTilePt{static_cast<int>(x * 16), static_cast<int>(y * 16)});
        person->SetElevation(0.0f);
        return person;
    }
    cXObject* Add(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        EXPECT_NE(catalog.Guid(guid), nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // Frames of the display house: the car, then the trip.
    static void Frames(TransportationMgr& trip, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (cXVehicle* car = trip.GetVehicle())
                car->Update();
            trip.Update();
        }
    }
    void Minutes(int minutes) { simulator.SetGameTime(simulator.GetCurrentGameTime() + minutes * 60); }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    vehtest::FlatGround ground;
    VehicleServices vehicles;
    TransportationServices services;
    SpawnerManager spawner;
    PersonTownServices town;
    Shell shell;
    Grid grid;
    LotsLayout layout;
    cSimulator simulator;
    FamilyImpl home{1};
    FamilyImpl others{2};
    std::vector<std::unique_ptr<Neighbor>> records;

private:
    float mSavedDt = _dt;
};

TEST_F(Trips, NothingRunsWhileTheSelectedPersonIsOfAnotherHousehold)
{
    cXPerson* driver = Person(1, &home);
    cXPerson* stranger = Person(2, &others);
    TransportationMgr& trip = driver->GetTransportationMgr();
    trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel0);
    ASSERT_NE(trip.GetVehicle(), nullptr);
    std::vector<VehiclePassenger> nobody;
    trip.PickUpAndGoto(EVec3(30, 0, 0), nobody);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateWaitToGetIn);

    world.selected = stranger;
    Frames(trip, 3);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateWaitToGetIn);
    world.selected = nullptr;
    Frames(trip, 3);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateWaitToGetIn);

    world.selected = driver;
    Frames(trip, 1);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateGoto);
}

TEST_F(Trips, ACarpoolWaitingOverNinetyMinutesWithoutItsPassengerDrivesOffScreenAndIsDestroyed)
{
    cXPerson* worker = Person(1, &home);
    world.selected = worker;
    TransportationMgr carpool;
    carpool.SetNeighbor(worker->GetNeighbor());
    carpool.SetAsCarPool();
    carpool.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeHired, TransportationMgr::kCarModel0);
    cXVehicle* car = carpool.GetVehicle();
    ASSERT_NE(car, nullptr);
    const short carId = car->GetID();
    EXPECT_EQ(car->GetAttr(2), 1);
    EXPECT_EQ(car->GetAttr(4), worker->GetID());

    WayPoint from(EVec3(30, 0, 0), WayPoint::kMainEntrance | WayPoint::kEntrance, 100);
    WayPoint to(EVec3(90, 0, 0), WayPoint::kMainEntrance | WayPoint::kEntrance, 101);
    LogicalLot homeLot(1, 0, 0, 1, 1);
    LogicalLot work(2, 0, 0, 1, 1);
    homeLot.GetLotWaypointList().AddWayPoint(&from);
    work.GetLotWaypointList().AddWayPoint(&to);
    carpool.PickUpAndGoto(&homeLot, &work, *worker->GetNeighbor());
    EXPECT_TRUE(carpool.IsVehicleOnTheWay());

    Frames(carpool, 3000);
    ASSERT_TRUE(carpool.IsVehicleWaiting());
    EXPECT_EQ(services.Count("carpool arrived"), 1);
    EXPECT_EQ(vehicles.Count("force loading", carId), 1);
    Minutes(90);
    Frames(carpool, 1);
    EXPECT_TRUE(carpool.IsVehicleWaiting());
    Minutes(1);
    Frames(carpool, 1);
    EXPECT_EQ(carpool.GetState(), TransportationMgr::kStateGetOutOfFrustum);
    EXPECT_EQ(carpool.GetDestination(), TransportationMgr::GetOutOfFrustumPosition());

    // Where the car was on its last frame: off screen.
    EVec3 last;
    for (int i = 0; i < 6000 && carpool.GetVehicle(); ++i)
    {
        last = carpool.GetVehicle()->GetPosition();
        Frames(carpool, 1);
    }
    EXPECT_EQ(carpool.GetState(), TransportationMgr::kStateIdle);
    EXPECT_EQ(carpool.GetVehicle(), nullptr);
    const EVec3 offScreen = last - TransportationMgr::GetOutOfFrustumPosition();
    EXPECT_LE(offScreen * offScreen, 36.0f);
    registry.KillQueueFlush();
    EXPECT_EQ(registry.GetXObjectFromID(carId), nullptr);
    EXPECT_EQ(services.Count("carpool entered"), 0);
}

TEST_F(Trips, AnEmptyHouseholdCarReachingItsHomeLotVanishesIntoAFreeSpotOrStays)
{
    for (bool withSpot : {true, false})
    {
        SCOPED_TRACE(withSpot ? "a free spot" : "no spot");
        cXPerson* driver = Person(static_cast<short>(withSpot ? 1 : 2), &home);
        world.selected = driver;
        cXObject* spot = nullptr;
        if (withSpot)
        {
            spot = Add(kParkingGuid);
            spot->SetLocation(FTilePt::Tile(20, 20));
        }
        TransportationMgr& trip = driver->GetTransportationMgr();
        trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel0);
        cXVehicle* car = trip.GetVehicle();
        ASSERT_NE(car, nullptr);
        std::vector<VehiclePassenger> nobody;
        trip.PickUpAndGoto(EVec3(30, 0, 0), nobody);
        Frames(trip, 6000);
        EXPECT_EQ(trip.GetState(), TransportationMgr::kStateIdle);
        EXPECT_EQ(trip.GetVehicle(), nullptr);
        // The car is kept either way: parked in the spot, or where it stopped.
        EXPECT_TRUE(registry.IsValidObject(car));
        EXPECT_EQ(car->IsOnParkingLot(), withSpot);
        if (!withSpot)
        {
            EXPECT_NEAR(car->GetPosition().x, 30.0f, 3.0f);
        }
        registry.RemoveObject(car);
        if (spot)
            registry.RemoveObject(spot);
        registry.RemoveObject(driver);
    }
}

TEST_F(Trips, DestroyVehicleKeepsAHandedInCar)
{
    cXPerson* driver = Person(1, &home);
    TransportationMgr& trip = driver->GetTransportationMgr();
    auto* mine = dynamic_cast<cXVehicle*>(Add(vehtest::kCarGuid));
    ASSERT_NE(mine, nullptr);
    trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, mine);
    EXPECT_FALSE(trip.OwnsVehicle());
    trip.DestroyVehicle();
    EXPECT_EQ(trip.GetVehicle(), mine);
    // Asking for a new car keeps the handed-in one too.
    trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel1);
    EXPECT_EQ(trip.GetVehicle(), mine);
    registry.KillQueueFlush();
    EXPECT_TRUE(registry.IsValidObject(mine));

    // An owned car goes with its manager.
    TransportationMgr other;
    other.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel0);
    const short id = other.GetVehicle()->GetID();
    other.DestroyVehicle();
    EXPECT_EQ(other.GetVehicle(), nullptr);
    registry.KillQueueFlush();
    EXPECT_EQ(registry.GetXObjectFromID(id), nullptr);
}

TEST_F(Trips, WithNoStreetPlaceWhereTheCarFitsItStaysWhereItWas)
{
    cXPerson* driver = Person(1, &home, 30, 10);
    TransportationMgr& trip = driver->GetTransportationMgr();
    auto* mine = dynamic_cast<cXVehicle*>(Add(vehtest::kCarGuid));
    ASSERT_NE(mine, nullptr);
    mine->SetPosition(EVec3(5, 5, 0));
    mine->SetData(cXVehicle::kFieldHeightMask, 0);
    // This world's grid takes no object anywhere.
    trip.SpawnVehicle(TransportationMgr::kSpawnOnStreet, mine);
    EXPECT_EQ(mine->GetPosition(), EVec3(5, 5, 0));
    EXPECT_EQ(mine->GetData(cXVehicle::kFieldHeightMask), 1);
    EVec3 position;
    EVec3 direction;
    EXPECT_FALSE(trip.GetPositionOnStreet(driver->GetLocationVec(), position, direction));
    // Stopped where it stands, and parked.
    EXPECT_TRUE(cXVehicle::IsParked(mine));
}

TEST_F(Trips, AnOrderedTripPutsEachPassengerIntoTheCarThroughItsGetInEntry)
{
    cXPerson* driver = Person(1, &home);
    cXPerson* friendOf = Person(2, &home);
    world.selected = driver;
    TransportationMgr& trip = driver->GetTransportationMgr();
    trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel0);
    cXVehicle* car = trip.GetVehicle();
    ASSERT_NE(car, nullptr);
    catalog.folder.GetTreeTable(car->GetSelector());
    std::vector<VehiclePassenger> passengers{VehiclePassenger(friendOf->GetNeighbor())};
    trip.PickUpAndGoto(EVec3(30, 0, 0), passengers);
    EXPECT_TRUE(trip.IsVehicleWaiting());
    EXPECT_TRUE(trip.IsPassengerOnBoard(friendOf));
    EXPECT_FALSE(trip.AreAllPassengersOnBoard());
    ASSERT_EQ(friendOf->GetActionQueue()->Count(), 1);
    EXPECT_EQ(friendOf->GetActionQueue()->Peek(0)->GetObject(), car);
    EXPECT_EQ(vehicles.Count("force loading", car->GetID()), 1);

    Interaction walk;
    ASSERT_TRUE(trip.GetRouteAndGetInInteraction(friendOf, walk));
    EXPECT_EQ(walk.GetObject(), car);
    // Nobody gets in while the person is not in the car.
    Frames(trip, 5);
    EXPECT_TRUE(trip.IsVehicleWaiting());
}

// The person takes up its queued action as its main loop would: the
// action's tree of the object's entry is pushed and becomes the current one.
// Beneath it a loop that rests stands in for the person's own main loop.
void TakeUpQueuedAction(cXPerson* person, short restingLoop)
{
    ASSERT_GT(person->GetQueue().Count(), 0);
    const Interaction head = person->GetQueue().Peek(0);
    person->GetQueue().Remove(0);
    cXObject* object = head.GetObject();
    ASSERT_NE(object, nullptr);
    const ITreeTableEntry* entry = object->GetTreeTab()->GetEntryByIndex(head.GetEntryIndex());
    ASSERT_NE(entry, nullptr);
    short zeros[Interaction::kStackArgs] = {};
    ASSERT_TRUE(person->GosubObjectTree(object, zeros, restingLoop, false, true));
    ASSERT_TRUE(person->GosubObjectTree(object, zeros, static_cast<short>(entry->GetActionTreeID()), false, true));
    person->SetCurrentAction(head);
}

// The go-with generic call sends the selected person off with a companion in
// the car the town view spawned for it: both take the car's get-in entry, whose
// tree (the demo car's own) puts them into it; the car drives the street to
// the destination, lets them out there on arrival and, being the household's,
// stays where it stopped on the home lot.
TEST_F(Trips, TheGoWithCallSendsTheSelectedPersonAndACompanionOffAndTheCarArrives)
{
    routetest::RecordBehavior carTrees("car.trees");
    catalog.Guid(vehtest::kCarGuid)->mpBehavior = &carTrees;
    InstallPersonGenericCalls();
    simulator.Init();
    simulator.ReleasePause();
    cXPerson* driver = Person(1, &home, 20, 20);
    cXPerson* companion = Person(2, &home, 22, 20);
    world.selected = driver;
    TransportationMgr& trip = driver->GetTransportationMgr();
    trip.SpawnVehicle(TransportationMgr::kSpawnOffScreen, cXVehicle::kCarTypeOwn, TransportationMgr::kCarModel0);
    cXVehicle* car = trip.GetVehicle();
    ASSERT_NE(car, nullptr);
    catalog.folder.GetTreeTable(car->GetSelector());

    // One companion, by its object id; the town view left no destination,
    // so the trip ends at the street's end on the home lot.
    driver->SetTemp(0, 1);
    driver->SetTemp(1, companion->GetID());
    EXPECT_EQ(driver->TryGenericTavCallGotoWith(nullptr, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(driver->GetError(), 0);
    ASSERT_TRUE(trip.IsVehicleWaiting());
    ASSERT_EQ(trip.GetPassengers().size(), 2u);
    EXPECT_EQ(trip.GetPassengers()[0].neighbor, driver->GetNeighbor());
    EXPECT_EQ(trip.GetPassengers()[1].neighbor, companion->GetNeighbor());

    // Each takes up the get-in entry and sits in the car.
    int tick = 0;
    for (cXPerson* person : {driver, companion})
    {
        TakeUpQueuedAction(person, 4097);
        person->cXObject::Simulate(tick);
        EXPECT_EQ(person->GetError(), 0);
        EXPECT_TRUE(person->IsInVehicle());
        EXPECT_EQ(person->GetCurrentInteractionStackObject(), car);
    }
    Frames(trip, 1);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateGoto);
    EXPECT_TRUE(trip.AreAllPassengersOnBoard());
    EXPECT_FALSE(trip.IsCarEmpty()) << "the selected person rides along";

    // Driving to the destination: nobody gets out on the way.
    int frames = 0;
    while (trip.GetState() == TransportationMgr::kStateGoto && frames < 6000)
    {
        Frames(trip, 1);
        ++frames;
        ++tick;
        for (cXPerson* person : {driver, companion})
            person->cXObject::Simulate(tick);
        if (trip.GetState() == TransportationMgr::kStateGoto)
        {
            ASSERT_TRUE(driver->IsInVehicle()) << frames;
        }
    }
    ASSERT_EQ(trip.GetState(), TransportationMgr::kStateWaitToGetOut) << frames;
    EXPECT_GT(frames, 60);
    // At the street's end, on the side of the road.
    const EVec3 arrived = car->GetPosition();
    EXPECT_LE(arrived * arrived, 25.0f) << arrived.x << " " << arrived.y;
    Frames(trip, 1);
    EXPECT_TRUE(trip.IsCarEmpty());
    for (cXPerson* person : {driver, companion})
    {
        EXPECT_FALSE(person->IsInVehicle());
        person->cXObject::Simulate(++tick);
        EXPECT_EQ(person->GetError(), 0);
        ASSERT_NE(person->GetCurElem(), nullptr);
        EXPECT_EQ(person->GetCurElem()->GetTreeID(), 4097) << "the get-in tree ends once out of the car";
        // Its action done, the person goes where the trip ended (this
        // world's grid takes nobody, so the move waits).
        person->GetQueue().Remove(0);
        ASSERT_TRUE(person->GetTeleportData().pending);
        const EVec3 to = person->GetTeleportData().position;
        EXPECT_LE(to * to, 9.0f) << to.x << " " << to.y;
    }
    // Three game minutes later the household's car stays on its home lot.
    Minutes(4);
    Frames(trip, 1);
    EXPECT_EQ(trip.GetState(), TransportationMgr::kStateIdle);
    EXPECT_EQ(trip.GetVehicle(), nullptr);
    EXPECT_TRUE(registry.IsValidObject(car));
    SetGenericCallServices(nullptr);
    catalog.Guid(vehtest::kCarGuid)->mpBehavior = nullptr;
}

} // namespace
