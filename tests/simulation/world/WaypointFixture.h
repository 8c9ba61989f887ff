// Waypoints as the disc writer takes them, for the tests of the waypoint
// graph and of the planner that walks it.
#pragma once

#include "tools/disc/gamedata/WaypointsWriter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace waytest
{

inline tavsdisc::WaypointRecord Point(std::uint32_t name, float x, float y, float h, std::uint8_t code,
                                      std::vector<std::uint32_t> links = {})
{
    return tavsdisc::WaypointRecord{name, x, y, h, code, std::move(links)};
}

} // namespace waytest
