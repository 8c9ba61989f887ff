/*
 * Turns a waypoint graph's bytes into text, or hands back the load error of WorldSpacePartition,
 * which does the parsing. DescribeWaypoints walks the loaded graph and passes each waypoint's type
 * byte through KindNames.
 */
#include "tools/dump/data/WaypointsDump.h"

#include "simulation/world/lotpath/WorldSpacePartition.h"

#include <cstdio>

namespace waypointsdump
{

// The table has a row for each of the eight bits, so no set bit goes unshown. Names come out in
// table order, not bit order: 0x82 gives "main|street" and 0 gives "none".
std::string KindNames(unsigned char kinds)
{
    static const struct
    {
        unsigned char bit;
        const char* name;
    } kNames[] = {{0x80, "main"}, {0x01, "entrance"}, {0x02, "street"}, {0x04, "0x04"},
                  {0x08, "0x08"}, {0x10, "0x10"},     {0x20, "0x20"},   {0x40, "0x40"}};
    std::string out;
    for (const auto& k : kNames)
    {
        if (!(kinds & k.bit))
            continue;
        if (!out.empty())
            out += '|';
        out += k.name;
    }
    return out.empty() ? "none" : out;
}

bool DescribeWaypoints(const std::vector<unsigned char>& bytes, std::string& out, std::string& error)
{
    const WorldSpacePartition graph(bytes.data(), bytes.size());
    // A failed load leaves `out` as the caller passed it; its first assignment comes after this
    // check.
    if (!graph.GetLoadError().empty())
    {
        error = graph.GetLoadError();
        return false;
    }
    char line[160];
    std::snprintf(line, sizeof(line), "waypoints: %zu\n", graph.GetWayPoints().size());
    out = line;
    for (const auto& [name, waypoint] : graph.GetWayPoints())
    {
        const EVec3& p = waypoint->GetPosition();
        std::snprintf(line, sizeof(line), "%u (%g, %g, %g) %s", name, static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z), KindNames(waypoint->GetType()).c_str());
        out += line;
        if (!waypoint->GetLinks().empty())
        {
            out += " ->";
            for (const WayPoint* link : waypoint->GetLinks())
                out += " " + std::to_string(link->GetName());
        }
        out += '\n';
    }
    return true;
}

} // namespace waypointsdump
