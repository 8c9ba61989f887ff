// One passenger of a vehicle trip: the person's record (not owned) and a
// flag the trip keeps for it.
#pragma once

class Neighbor;

struct VehiclePassenger
{
    explicit VehiclePassenger(const Neighbor* record) : neighbor(record) {}

    const Neighbor* neighbor = nullptr;
    bool flag = false;
};
