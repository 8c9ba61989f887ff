// The town's waypoint graph: every waypoint by name, and in an R-tree of
// boxes (15 tiles square, 3 tall, around each) for the nearest and random
// waypoint queries and the street positions beside them. Read once from the
// disc and shared read-only by every search.
#pragma once

#include "simulation/world/lotpath/RTree.h"
#include "simulation/world/traffic/WayPoint.h"

#include <cstddef>
#include <map>
#include <string>

class ERC;
class LogicalLot;

class WorldSpacePartition
{
public:
    using WayPointTree = RTree<WayPoint*, float, 3, float, 8, 4>;

    // The side of the default query square, in tiles.
    static constexpr float kRTREE_QUERY_SQUARE_LENGTH = 70.0f;
    // Each waypoint's box in the tree.
    static constexpr float kWayPointBoxSide = 15.0f;
    static constexpr float kWayPointBoxHeight = 3.0f;
    static constexpr float kExclusionPenalty = 4096.0f;
    static constexpr float kHeightWeight = 5.0f;
    // How far beside the street line a street location stands, in tiles.
    static constexpr float kStreetOffset = 3.5f;

    // Reads the graph from the disc's resource; without it, or when it does
    // not read whole, the graph stays empty.
    WorldSpacePartition();
    // Reads the graph from the resource's bytes.
    WorldSpacePartition(const unsigned char* bytes, std::size_t size);
    ~WorldSpacePartition();
    WorldSpacePartition(const WorldSpacePartition&) = delete;
    WorldSpacePartition& operator=(const WorldSpacePartition&) = delete;

    // Replaces the graph by the one the bytes hold. A count, a record or a
    // link list that the remaining bytes cannot hold refuses the whole graph
    // (it stays empty) with the reason in GetLoadError. A link to or from a
    // name that no record has is skipped.
    bool Read(const unsigned char* bytes, std::size_t size);
    const std::string& GetLoadError() const { return mLoadError; }

    // False (nothing stored) when the name is already known.
    bool AddWayPointInternal(WayPoint* waypoint);
    WayPoint* GetWayPointFromName(unsigned int name) const;
    const std::map<unsigned int, WayPoint*>& GetWayPoints() const { return mWayPoints; }
    const WayPointTree& GetTree() const { return mTree; }

    WayPoint* GetClosestWayPoint(const EVec3& position, bool use3d, unsigned char kinds, float square,
                                 const LogicalLot* lot, unsigned int maxCount) const;
    WayPoint* GetRandomWayPoint(const EVec3& position, bool use3d, unsigned char kinds, float minDistance,
                                float maxDistance, const LogicalLot* lot, unsigned int maxCount) const;
    // A place beside the nearest street, on the asker's side, and the
    // direction of that lane.
    bool GetClosestLocationOnStreet(const EVec3& position, EVec3& location, EVec3& direction) const;
    // The foot of the position on the first street segment from the waypoint
    // that has one, else the first linked waypoint; false without links.
    static bool GetClosestLocationOnStreet(const WayPoint* waypoint, const EVec3& position, EVec3& point);

    // Gives every lot its entrance waypoints (the lot under each entrance, or
    // else the nearest lot of the current house's layout).
    void RegisterEntrancePoints();
    void DebugDraw(ERC* rc, bool drawEntranceNodeOnly, bool drawConnection, float zOffset) const;

    // The search callback of the queries: gathers waypoints of the kinds
    // asked for until the list holds as many as asked for.
    static bool resultCallback(WayPoint* waypoint, void* list);

private:
    void Clear();
    void Gather(const EVec3& position, float side, bool use3d, unsigned char kinds, unsigned int maxCount,
                std::vector<WayPoint*>& list) const;

    WayPointTree mTree;
    std::map<unsigned int, WayPoint*> mWayPoints;
    std::string mLoadError;

    static unsigned char mSearchWPType;
    static unsigned int mMaxWaypointsToQuery;
};
