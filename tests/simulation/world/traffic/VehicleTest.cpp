#include "engine/core/EEngine.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/traffic/cXVehicle.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/simulation/world/VehicleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using vehtest::Street;

class Vehicles : public vehtest::Fixture
{
};

TEST_F(Vehicles, AFourNodeRouteIsDrivenBesideTheStreetAndArrivesOnTheFrameItsSpeedGives)
{
    Street({0, 30, 60, 90});
    cXVehicle* car = Car();
    // 0.2 from the first route point: 0.25 a frame passes it at once.
    car->SetPosition(EVec3(0.0f, 3.3f, 0.0f));
    car->GoToPosition(EVec3(90.0f, 0.0f, 0.0f));
    ASSERT_EQ(car->GetRouteState(), cXVehicle::kRouteDriving);
    EXPECT_EQ(services.Count("veh_start_loop_sedan", car->GetID()), 1);
    EXPECT_EQ(car->GetData(cXVehicle::kFieldEngineRunning), 1);
    // Destination first, each point 3.5 to the left of the way the car goes.
    std::vector<EVec3> route;
    for (const auto& point : car->GetRoute())
        route.push_back(point->GetPosition());
    EXPECT_EQ(route, (std::vector<EVec3>{{90, 3.5f, 0}, {60, 3.5f, 0}, {30, 3.5f, 0}, {0, 3.5f, 0}}));
    EXPECT_EQ(car->GetArrivalDirection(), EVec3(1, 0, 0));

    car->Update();
    EXPECT_EQ(car->GetPosition(), EVec3(0, 3.5f, 0));
    EXPECT_EQ(car->GetRoute().size(), 3u);
    // Standing on its target the car keeps its heading.
    EXPECT_EQ(car->GetModelMatrix().GetRow(1), EVec3(0, 1, 0));
    EXPECT_FALSE(car->HasInteractions());

    // Each leg ends 2 short of its point: 112 frames to x 28, 120 to 58,
    // 120 to 88; the next frame finds the route used up.
    Frames(car, 112 + 120 + 120 - 1);
    EXPECT_EQ(car->GetRoute().size(), 1u);
    Frames(car, 1);
    EXPECT_EQ(car->GetRoute().size(), 0u);
    EXPECT_EQ(car->GetPosition(), EVec3(88, 3.5f, 0));
    EXPECT_EQ(car->GetRouteState(), cXVehicle::kRouteDriving);
    Frames(car, 1);
    EXPECT_TRUE(car->ReachedDestination());
    EXPECT_EQ(car->GetData(cXVehicle::kFieldEngineRunning), 0);
    EXPECT_EQ(services.Count("veh_stop_sedan", car->GetID()), 1);
    EXPECT_TRUE(cXVehicle::IsParked(car));
    // The heading turned towards +y.
    EXPECT_GT(car->GetModelMatrix().GetRow(1).x, 0.99f);
}

TEST_F(Vehicles, ACarStandingOnItsTargetKeepsItsHeadingEvenWhenItWouldTurnAllTheWay)
{
    Street({0, 30});
    cXVehicle* car = Car();
    car->SetPosition(EVec3(0, 3.5f, 0));
    car->SetDirection(EVec3(0, -1, 0));
    car->GoToPosition(EVec3(30, 0, 0));
    _dt = 0.1f; // a turn of the whole remaining angle in one frame
    car->Update();
    EXPECT_EQ(car->GetPosition(), EVec3(0, 3.5f, 0));
    EXPECT_EQ(car->GetModelMatrix().GetRow(1), EVec3(0, -1, 0));
    EXPECT_EQ(car->GetModelMatrix().GetRow(2), EVec3(0, 0, 1));
}

// The turn as the blend runs it every frame, towards a heading along +x; a
// car may stop blending once it stands on the pose the blend converges to,
// but what it shows must stay that pose, frame after frame.
TEST_F(Vehicles, ATurningCarShowsTheBlendsPoseEveryFrameAlsoOnceItHasSettled)
{
    // One leg long enough for every frame below: the frame that ends a leg
    // does not turn.
    Street({0, 120});
    cXVehicle* car = Car();
    car->SetPosition(EVec3(0, 3.5f, 0));
    car->GoToPosition(EVec3(120, 0, 0));
    car->Update(); // onto the lane's first point, where it keeps its pose
    EMat4 goal;
    goal.Id();
    goal.SetRow(0, {0, 1, 0}, 0.0f);
    goal.SetRow(1, {1, 0, 0}, 0.0f);
    goal.SetRow(2, {0, 0, 1}, 0.0f);
    // A simulator left by another test may run at another speed.
    const float t = cXVehicle::kTurnRate * _dt * (GetSimulator() ? GetSimulator()->GetSpeedMultiplier() : 1.0f);
    auto expectPose = [&](EMat4& expected, int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            car->Update();
            expected.Normalize();
            const EMat4 from = expected;
            expected.BlendEuler(t, from, goal);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(car->GetModelMatrix().m[r][c], expected.m[r][c], 1e-5f)
                        << "frame " << frame << " row " << r << " column " << c;
        }
    };
    // A quarter turn from its first pose, then long after the turn is done.
    EMat4 expected = car->GetModelMatrix();
    expectPose(expected, 100);
    // A pose set from outside starts the turn again.
    car->SetDirection(EVec3(0, -1, 0));
    expected = car->GetModelMatrix();
    expectPose(expected, 1);
    EXPECT_LT(car->GetModelMatrix().GetRow(1).x, 0.5f);
    expectPose(expected, 99);
}

TEST_F(Vehicles, AOneNodeRouteHasNoOffsetAndEqualPointsKeepTheArrivalDirection)
{
    cXVehicle* car = Car();
    PathNodeList one{std::make_shared<PathNode>(EVec3(5, 6, 0), false, true)};
    car->GenerateRoute(one);
    ASSERT_EQ(car->GetRoute().size(), 1u);
    EXPECT_EQ(car->GetRoute()[0]->GetPosition(), EVec3(5, 6, 0));
    EXPECT_EQ(car->GetArrivalDirection(), EVec3(1, 0, 0));

    PathNodeList same{std::make_shared<PathNode>(EVec3(5, 6, 0), false, true),
                      std::make_shared<PathNode>(EVec3(5, 6, 0), false, true)};
    car->GenerateRoute(same);
    ASSERT_EQ(car->GetRoute().size(), 2u);
    EXPECT_EQ(car->GetRoute()[0]->GetPosition(), EVec3(5, 6, 0));
    EXPECT_EQ(car->GetArrivalDirection(), EVec3(1, 0, 0));
    EXPECT_EQ(cXVehicle::ComputeRoadOffset(EVec3()), EVec3());
}

TEST_F(Vehicles, AParkedCarAtTheDestinationSendsTheArrivingCarToTheFirstFreeSpotBack)
{
    struct Case
    {
        const char* name;
        std::vector<float> parkedAt; // x of cars parked on the lane
        bool free;
        float spotX;
    };
    const Case cases[] = {
        {"the spot 4 back is free", {90}, true, 86},
        {"4 and 8 taken, 12 free", {90, 86, 82}, true, 78},
        {"all four taken: drives on", {90, 86, 82, 78, 74}, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        services.ClearEvents();
        Street({0, 30, 60, 90});
        std::vector<cXVehicle*> parked;
        for (float x : c.parkedAt)
        {
            cXVehicle* other = Car();
            other->SetPosition(EVec3(x, 3.5f, 0));
            cXVehicle::AddParkedVehicle(other);
            parked.push_back(other);
        }
        cXVehicle* car = Car();
        car->SetPosition(EVec3(0, 3.5f, 0));
        car->GoToPosition(EVec3(90, 0, 0));
        EVec3 spot;
        EXPECT_EQ(car->FindEmptyParkingSpace(spot), c.free);
        if (c.free)
        {
            EXPECT_EQ(spot, EVec3(c.spotX, 3.5f, 0));
        }

        // Until the route is used up; the frame after parks the car.
        for (int i = 0; i < 2000 && !car->GetRoute().empty(); ++i)
            car->Update();
        // A rerouted car starts its engine a second time and stops short.
        EXPECT_EQ(services.Count("veh_start_loop_sedan", car->GetID()), c.free ? 2 : 1);
        if (c.free)
        {
            EXPECT_LT(car->GetPosition().x, 88.0f);
        }
        else
        {
            EXPECT_EQ(car->GetPosition(), EVec3(88, 3.5f, 0));
        }
        car->Update();
        EXPECT_TRUE(car->ReachedDestination());
        for (cXVehicle* other : parked)
            Remove(other);
        Remove(car);
    }
}

TEST_F(Vehicles, ParkedCarsInRangeAndTheFreeSpaceSearch)
{
    cXVehicle* a = Car();
    cXVehicle* b = Car();
    a->SetPosition(EVec3(10, 0, 0));
    b->SetPosition(EVec3(13, 0, 0));
    cXVehicle::AddParkedVehicle(a);
    cXVehicle::AddParkedVehicle(b);
    cXVehicle::AddParkedVehicle(a);
    std::vector<cXVehicle*> near;
    cXVehicle::GetParkedVehiclesInRange(near, EVec3(10, 0, 0), 9.0f);
    EXPECT_EQ(near.size(), 2u);
    cXVehicle::GetParkedVehiclesInRange(near, EVec3(9.9f, 0, 0), 9.0f);
    EXPECT_EQ(near, std::vector<cXVehicle*>{a});
    cXVehicle::RemoveParkedVehicle(a);
    EXPECT_FALSE(cXVehicle::IsParked(a));
    // Without a route a car has no destination to look back from.
    EVec3 spot;
    EXPECT_FALSE(a->FindEmptyParkingSpace(spot));
}

TEST_F(Vehicles, OpcodeFortyFiveAnswersAnErrorWhateverItStarts)
{
    Street({0, 30});
    cXVehicle* car = Car();
    car->SetPosition(EVec3(0, 3.5f, 0));
    XPrimParam params{};
    params.bytes[4] = 0x12; // object 0x1234, which does not exist
    params.bytes[5] = 0x34;
    EXPECT_EQ(car->TryElement(nullptr, 45, &params), -1);
    EXPECT_EQ(car->GetRouteState(), cXVehicle::kRouteNone);
    EXPECT_EQ(services.Count("veh_start_loop_sedan"), 0);

    cXVehicle* target = Car();
    target->SetLocation(FTilePt::Tile(30, 0));
    target->SetElevation(0.0f);
    params.bytes[4] = static_cast<std::uint8_t>(target->GetID() >> 8);
    params.bytes[5] = static_cast<std::uint8_t>(target->GetID() & 0xFF);
    EXPECT_EQ(car->TryElement(nullptr, 45, &params), -1);
    EXPECT_EQ(car->GetRouteState(), cXVehicle::kRouteDriving);
    for (short opcode : {3, 17, 27})
        EXPECT_EQ(car->TryElement(nullptr, opcode, &params), -1);
}

TEST_F(Vehicles, AFailedSearchCountsAsArrivedAndTheCostPrefersStreets)
{
    cXVehicle* car = Car();
    car->SetPosition(EVec3(0, 0, 0));
    car->GoToPosition(EVec3(50, 0, 0)); // no graph at all
    EXPECT_TRUE(car->ReachedDestination());
    EXPECT_EQ(car->GetPosition(), EVec3(0, 0, 0));

    WayPoint street(EVec3(0, 0, 0), WayPoint::kStreet, 1);
    WayPoint path(EVec3(0, 0, 0), WayPoint::kEntrance, 2);
    WayPoint far(EVec3(3, 4, 0), WayPoint::kStreet, 3);
    EXPECT_EQ(cXVehicle::PathSearchCostFunction(&street, &far), 25.0f);
    EXPECT_EQ(cXVehicle::PathSearchCostFunction(&path, &far), 2500.0f);
}

} // namespace
