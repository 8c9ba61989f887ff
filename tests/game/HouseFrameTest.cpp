/*
 * Drives the house's frame step, its building and its cleanup over a small street world, and
 * checks a car's position, the traffic and the lot's entrances. The traffic manager, the path
 * planner and the town layout are reached globally and outlive a test, so each test has to put
 * away what it set up.
 */
#include "game/HouseFrame.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tests/simulation/world/VehicleFixture.h"

#include <gtest/gtest.h>

namespace
{

class HouseFrames : public vehtest::Fixture
{
protected:
    // Runs even when an ASSERT ends a test early; after a full run it is a further call, so
    // Cleanup has to bear being repeated.
    ~HouseFrames() override { HouseFrame::Cleanup(); }
    cSimulator simulator;
};

TEST_F(HouseFrames, CarsDriveOnlyWhileTheSimulatorRunsAndTheTrafficGoesWithTheHouse)
{
    vehtest::Street({0, 30});
    cXVehicle* car = Car();
    car->SetPosition(EVec3(0, 3.5f, 0));
    car->GoToPosition(EVec3(30, 0, 0));
    car->Update(); // onto the lane's first point
    const EVec3 start = car->GetPosition();

    simulator.Pause();
    HouseFrame::Update(0.1f);
    EXPECT_EQ(car->GetPosition(), start);
    simulator.Resume();
    simulator.SetSpeedForMAKandCAP();
    HouseFrame::Update(0.1f);
    EXPECT_EQ(car->GetPosition(), start + EVec3(1.5f, 0, 0)) << "15 a second for a tenth of one";

    // The catalogue has all five models: the house's traffic is five cars.
    HouseFrame::BuildHouse();
    EXPECT_EQ(TrafficManager::GetInstance().GetVehicles().size(), 5u);
    HouseFrame::Cleanup();
    EXPECT_TRUE(TrafficManager::GetInstance().GetVehicles().empty());
}

// The house, once built, has the town's entrance onto its lot.
TEST_F(HouseFrames, BuildingTheHouseGivesItsLotTheTownsEntrances)
{
    tavsdisc::WaypointRecord entrance;
    entrance.name = 1;
    entrance.x = 5.0f;
    entrance.y = 2.0f;
    entrance.code = 8; // the main entrance
    vehtest::Planner({entrance});
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 10.0f, 4.0f));
    SetTownLayout(&layout);
    // The list is taken before the house is built and is the same one checked afterwards. The
    // planner already knows the entrance at (5, 2), but the lot gets it only from BuildHouse.
    const LotWaypointList& entrances = layout.GetLogicalLotFromID(1)->GetLotWaypointList();
    EXPECT_EQ(entrances.GetMainEntrancePoint(), nullptr);

    HouseFrame::BuildHouse();
    ASSERT_NE(entrances.GetMainEntrancePoint(), nullptr);
    EXPECT_EQ(entrances.GetMainEntrancePoint()->GetName(), 1u);
    HouseFrame::Cleanup();
    WorldPathPlanner::DestroySingleton();
    // The layout is a local, so the global pointer to it is cleared before it goes.
    SetTownLayout(nullptr);
}

} // namespace
