/*
 * Checks how TrafficManager creates, drives and destroys its cars, five models placed on the first
 * five of nine way-points. The cars live in the object registry while the manager lists a pointer
 * and an id for each, so the tests look at both sides, flushing the kill queue before they expect
 * an empty registry. Destinations come from the generator behind SeedRand and Rand, apart from the
 * simulator's own, which lets a test fix a seed and compare draws.
 */
#include "simulation/base/tree/SimRand.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "tests/simulation/world/VehicleFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The generator is shared by the whole program, so it is put back to seed 1 after each test; a
// seed set here would otherwise carry over into later ones.
class Traffic : public vehtest::Fixture
{
protected:
    ~Traffic() override { SeedRand(1); }
};

TEST_F(Traffic, EveryModelMakesACarAtTheWayPointOfItsIndex)
{
    TrafficManager traffic;
    traffic.CreateTraffic();
    ASSERT_EQ(traffic.GetVehicles().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        const cXVehicle* car = traffic.GetVehicles()[i].vehicle;
        EXPECT_EQ(car->GetGUID(), TrafficManager::kCarModelArray[i]);
        EXPECT_EQ(car->GetPosition(), TrafficManager::kWayPoints[i]);
        EXPECT_FALSE(car->GetPlaceOnGridAtDestination());
    }
    traffic.DestroyTraffic();
    EXPECT_TRUE(traffic.GetVehicles().empty());
    registry.KillQueueFlush();
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
    // The way-points stay, so a second start lists each twice.
    traffic.CreateTraffic();
    // Nine way-points listed twice; index 9 is where the second copy begins.
    EXPECT_EQ(traffic.GetWayPoints().size(), 18u);
    EXPECT_EQ(traffic.GetWayPoints()[9], TrafficManager::kWayPoints[0]);
    traffic.DestroyTraffic();
}

TEST_F(Traffic, AMissingModelGivesFewerCarsAndTheOthersKeepTheirOwnWayPoint)
{
    // Only models 0, 2 and 4 exist in this catalogue.
    cattest::Catalog few{cattest::Database(R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 1139365874, "type": 12}]},
        {"name": "c", "definitions": [{"id": 1, "guid": 2307826743, "type": 12}]},
        {"name": "e", "definitions": [{"id": 1, "guid": 821092833, "type": 12}]},
        {"name": "lamp", "definitions": [{"id": 1, "guid": 2980320648}]})")};
    TrafficManager traffic;
    traffic.CreateTraffic();
    // Model 3 is in the catalogue but no vehicle: skipped as well.
    ASSERT_EQ(traffic.GetVehicles().size(), 3u);
    // The place follows the model's index, not the car's position in the list: the second car is
    // model 2 and stands on way-point 2, not 1.
    EXPECT_EQ(traffic.GetVehicles()[0].vehicle->GetPosition(), TrafficManager::kWayPoints[0]);
    EXPECT_EQ(traffic.GetVehicles()[1].vehicle->GetPosition(), TrafficManager::kWayPoints[2]);
    EXPECT_EQ(traffic.GetVehicles()[2].vehicle->GetPosition(), TrafficManager::kWayPoints[4]);
    traffic.DestroyTraffic();
    // Nothing of this catalogue's kinds may outlive it.
    registry.KillAllObjects();
    // The fixture's folder is set again before the smaller catalogue goes out of scope.
    SetObjectFolder(&catalog.folder);
}

TEST_F(Traffic, AFailedRouteCountsAsArrivedAndIsGivenANewWayPointNextUpdate)
{
    // No town graph: every search fails.
    SeedRand(11);
    TrafficManager traffic;
    traffic.CreateTraffic();
    // Creating the traffic already sends the cars off, so the failed searches show before the
    // first update.
    for (const auto& reference : traffic.GetVehicles())
        EXPECT_TRUE(reference.vehicle->ReachedDestination());
    // Each arrived car draws one destination per update.
    SeedRand(3);
    traffic.Update();
    // This is the sixth number after seed 3 if Update drew five. The loop below draws five by hand
    // and compares the next, so one draw more or less would show up.
    const int afterUpdate = Rand();
    SeedRand(3);
    for (int i = 0; i < 5; ++i)
        Rand();
    EXPECT_EQ(afterUpdate, Rand());
    traffic.DestroyTraffic();
}

TEST_F(Traffic, ASeedRepeatsTheDestinationsWithoutTouchingTheSimulatorsGenerator)
{
    TrafficManager traffic;
    traffic.CreateTraffic();
    // Read after the cars are made, so that the comparison covers nothing but the draws.
    const unsigned int simulatorSeed = GetSRandSeed();
    auto draw = [&] {
        SeedRand(42);
        std::vector<EVec3> out;
        for (int i = 0; i < 12; ++i)
            out.push_back(traffic.GetRandomDestination());
        return out;
    };
    const std::vector<EVec3> first = draw();
    EXPECT_EQ(first, draw());
    EXPECT_EQ(GetSRandSeed(), simulatorSeed);
    traffic.DestroyTraffic();
}

TEST_F(Traffic, ACarTheRegistryLetGoIsNeitherDrivenNorKilledAgain)
{
    TrafficManager traffic;
    traffic.CreateTraffic();
    const short id = traffic.GetVehicles()[0].id;
    // The manager is not told of the removal here; its update and its clean-up both have to cope
    // with a car that is gone.
    registry.RemoveObject(registry.GetXObjectFromID(id));
    traffic.Update();
    traffic.DestroyTraffic();
    registry.KillQueueFlush();
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
}

} // namespace
