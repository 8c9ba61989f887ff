// Cars on a registry of test kinds (the five street-traffic models and the
// trip models, each a vehicle kind), over a town graph of the test's own:
// a straight street along y = 0. Frames run at 1/60 of a second; the world
// is flat ground at height 0; sounds and camera calls are logged.
#pragma once

#include "engine/core/EEngine.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "simulation/world/traffic/cXVehicle.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vehtest
{

// The car kinds: the traffic's five models and the trips' sixth.
inline const char* kCarKinds = R"(,
    {"name": "car1", "definitions": [{"id": 1, "guid": 1139365874, "type": 12}]},
    {"name": "car2", "definitions": [{"id": 1, "guid": 654410226, "type": 12}]},
    {"name": "car3", "definitions": [{"id": 1, "guid": 2307826743, "type": 12}]},
    {"name": "car4", "definitions": [{"id": 1, "guid": 2980320648, "type": 12}]},
    {"name": "car5", "definitions": [{"id": 1, "guid": 821092833, "type": 12}]},
    {"name": "car6", "definitions": [{"id": 1, "guid": 939933069, "type": 12}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 4352}]})";

constexpr unsigned int kCarGuid = 0x270181F2;

// Flat ground at height 0 under any ray that starts above it within reach.
class FlatGround : public WorldServices
{
public:
    bool FindOuterLotIntersectionDown(const EVec3& from, float distance, float& height) const override
    {
        if (from.z < 0.0f || from.z > distance)
            return false;
        height = 0.0f;
        return true;
    }
};

// The planner over a town graph of these waypoints, held in memory; the
// lots have not taken their entrances yet.
inline WorldPathPlanner* Planner(const std::vector<tavsdisc::WaypointRecord>& records)
{
    tavsdisc::WaypointsDesc desc;
    desc.records = records;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
    return WorldPathPlanner::CreateSingleton(std::make_unique<WorldSpacePartition>(bytes.data(), bytes.size()));
}

// A street of linked waypoints at the given x along y = 0, both ways.
inline void Street(const std::vector<float>& xs)
{
    tavsdisc::WaypointsDesc desc;
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        tavsdisc::WaypointRecord record;
        record.name = static_cast<std::uint32_t>(i + 1);
        record.x = xs[i];
        record.y = 0.0f;
        record.height = 0.0f;
        record.code = WayPoint::kStreet;
        if (i > 0)
            record.links.push_back(static_cast<std::uint32_t>(i));
        if (i + 1 < xs.size())
            record.links.push_back(static_cast<std::uint32_t>(i + 2));
        desc.records.push_back(record);
    }
    Planner(desc.records)->Init();
}

class Fixture : public testing::Test
{
protected:
    Fixture()
    {
        cXVehicle::InstallVehicleClass();
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&ground);
        SetVehicleServices(&services);
        _dt = 1.0f / 60.0f;
    }
    ~Fixture() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cXVehicle::UninstallVehicleClass();
        WorldPathPlanner::DestroySingleton();
        SetWorldServices(nullptr);
        SetVehicleServices(nullptr);
        _dt = mSavedDt;
    }

    // A registered car of a kind, out of the world.
    cXVehicle* Car(unsigned int guid = kCarGuid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        auto* car = dynamic_cast<cXVehicle*>(object);
        EXPECT_NE(car, nullptr);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return car;
    }
    // Out of the registry, which hands it on to be destroyed.
    void Remove(cXObject* object) { registry.RemoveObject(object); }
    // Frames of driving; with untilArrived, stops early at arrival.
    static void Frames(cXVehicle* car, int count, bool untilArrived = false)
    {
        for (int i = 0; i < count && !(untilArrived && car->ReachedDestination()); ++i)
            car->Update();
    }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kCarKinds)};
    ObjectModule registry;
    FlatGround ground;
    VehicleServices services;

private:
    float mSavedDt = _dt;
};

} // namespace vehtest
