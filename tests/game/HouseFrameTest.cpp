#include "game/HouseFrame.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/TrafficManager.h"
#include "tests/simulation/world/VehicleFixture.h"

#include <gtest/gtest.h>

namespace
{

class HouseFrames : public vehtest::Fixture
{
protected:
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

} // namespace
