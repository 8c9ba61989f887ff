// A few cars that drive around the town for show: five fixed car models,
// each started at one of nine fixed way-points and, whenever it arrives,
// sent to another picked at random. The display house creates the traffic
// when it builds the house, updates it every frame and destroys it when it
// cleans up. One instance for the whole program.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class cXVehicle;

class TrafficManager
{
public:
    struct VehicleReference
    {
        cXVehicle* vehicle = nullptr;
        // Taken when the reference is made, to find out later whether the
        // registry still holds the car.
        short id = 0;
    };

    static constexpr unsigned int kCarModelArray[5] = {0x43E957F2, 0x270181F2, 0x898EA437, 0xB1A41588, 0x30F0E1E1};
    static const EVec3 kWayPoints[9];

    static TrafficManager& GetInstance();

    TrafficManager() = default;
    ~TrafficManager() = default;
    TrafficManager(const TrafficManager&) = delete;
    TrafficManager& operator=(const TrafficManager&) = delete;

    void CreateTraffic();
    void Update();
    void DestroyTraffic();
    EVec3 GetRandomDestination() const;

    const std::vector<EVec3>& GetWayPoints() const { return mWayPoints; }
    const std::vector<VehicleReference>& GetVehicles() const { return mVehicles; }

private:
    std::vector<EVec3> mWayPoints;
    std::vector<VehicleReference> mVehicles;
};
