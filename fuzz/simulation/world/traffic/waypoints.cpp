// The town's waypoint graph read from any bytes. A graph that reads has
// links only to its own waypoints, answers the queries that searches make,
// and written back by the tools' writer reads to the same graph; one that
// does not read is empty.
#include "fuzz/FuzzOps.h"

#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WaypointsFormat.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

tavsdisc::WaypointsDesc Describe(const WorldSpacePartition& graph)
{
    tavsdisc::WaypointsDesc desc;
    for (const auto& [name, waypoint] : graph.GetWayPoints())
    {
        tavsdisc::WaypointRecord record;
        record.name = name;
        record.x = waypoint->GetPosition().x;
        record.y = waypoint->GetPosition().y;
        record.height = waypoint->GetPosition().z;
        // Each kind byte has a code that stands for it, but for 0x00 and the
        // main entrance only these.
        const unsigned char kind = waypoint->GetType();
        std::uint8_t code = 9;
        for (unsigned int c = 0; c <= 8; ++c)
            if (waypointsformat::KindFromCode(c) == kind)
                code = static_cast<std::uint8_t>(c);
        record.code = code;
        for (const WayPoint* link : waypoint->GetLinks())
            record.links.push_back(link->GetName());
        desc.records.push_back(record);
    }
    return desc;
}

float Cost(const WayPoint*, const WayPoint*)
{
    return 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const WorldSpacePartition graph(bytes, size);
    if (!graph.GetLoadError().empty())
    {
        Check(graph.GetWayPoints().empty(), "a refused graph is empty");
        return 0;
    }
    for (const auto& [name, waypoint] : graph.GetWayPoints())
    {
        Check(waypoint->GetName() == name, "a waypoint sits under its name");
        Check(waypoint->GetLinks().size() <= 255, "at most 255 links", waypoint->GetLinks().size());
        for (const WayPoint* link : waypoint->GetLinks())
            Check(graph.GetWayPointFromName(link->GetName()) == link, "a link leads into the graph");
    }
    if (!graph.GetWayPoints().empty())
    {
        const EVec3 at = graph.GetWayPoints().begin()->second->GetPosition();
        (void)graph.GetClosestWayPoint(at, true, 0xFF, 70.0f, nullptr, 25);
        EVec3 location;
        EVec3 direction;
        (void)graph.GetClosestLocationOnStreet(at, location, direction);
        // A short search from the first waypoint to the last.
        PathSearchContext context;
        context.SetCostFunction(Cost);
        AStarPathSearch search(graph);
        if (search.InitFindPath(context, at, graph.GetWayPoints().rbegin()->second->GetPosition()) == 2)
        {
            PathNodeList nodes;
            for (int slice = 0; slice < 4 && search.AdvanceFindPath(context, nodes) == 2; ++slice)
            {
            }
        }
    }
    std::vector<std::uint8_t> again;
    std::string error;
    Check(tavsdisc::WriteWaypoints(Describe(graph), again, error), "a read graph writes");
    const WorldSpacePartition copy(again.data(), again.size());
    Check(copy.GetLoadError().empty(), "a written graph reads");
    Check(copy.GetWayPoints().size() == graph.GetWayPoints().size(), "the same waypoints");
    for (const auto& [name, waypoint] : graph.GetWayPoints())
    {
        const WayPoint* other = copy.GetWayPointFromName(name);
        Check(other && other->GetType() == waypoint->GetType() &&
                  other->GetLinks().size() == waypoint->GetLinks().size(),
              "the same waypoint and links", name);
    }
    return 0;
}
