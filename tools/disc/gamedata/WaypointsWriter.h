// The town's waypoint graph: written from a description, and compiled from a
// short text of streets, sidewalks and lot entrances. One statement a line;
// '#' starts a comment; names are unsigned numbers; positions are tiles (x,
// y) and a height.
//
//   point NAME X Y H KIND             one waypoint
//   row NAME X0 Y0 X1 Y1 H COUNT KIND COUNT waypoints evenly from (X0, Y0) to
//                                     (X1, Y1), named NAME, NAME + 1, ...,
//                                     each linked both ways with the next
//   link A B [C ...]                  both ways along the chain A, B, C ...
//   oneway A B                        from A to B only
//
// KIND is street, entrance, sidewalk, path, main (a lot's main entrance), or
// a stored kind code 0 to 255.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

struct WaypointRecord
{
    std::uint32_t name = 0;
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    std::uint8_t code = 0;
    // The waypoints it leads to, in order (at most 255).
    std::vector<std::uint32_t> links;
};

struct WaypointsDesc
{
    std::vector<WaypointRecord> records;
};

// The resource's bytes: the count, the records, then one link record per
// waypoint in record order. False when a waypoint has more than 255 links.
bool WriteWaypoints(const WaypointsDesc& desc, std::vector<std::uint8_t>& out, std::string& error);
// False with a message naming the line.
bool CompileWaypointsText(const std::string& text, WaypointsDesc& desc, std::string& error);

} // namespace tavsdisc
