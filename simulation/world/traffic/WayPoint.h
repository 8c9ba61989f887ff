// The waypoints that people and vehicles follow between lots: a position in
// tile space (tile x, tile y, height, in tiles), a set of kind bits, a unique
// name and one-way links. Each lot keeps the entrance waypoints that lead
// onto it.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class LogicalLot;

class WayPoint
{
public:
    enum Kind : unsigned char
    {
        // A boundary between a lot and the town: the route kind changes here.
        kEntrance = 0x01,
        // Vehicles use only streets; people never do.
        kStreet = 0x02,
        kKind04 = 0x04,
        kKind08 = 0x08,
        kKind10 = 0x10,
        kKind20 = 0x20,
        kKind40 = 0x40,
        // A lot's main entrance, always an entrance as well.
        kMainEntrance = 0x80,
    };

    WayPoint(const EVec3& position, unsigned char type, unsigned int name)
        : mPosition(position), mType(type), mName(name)
    {
    }
    ~WayPoint() = default;
    WayPoint(const WayPoint&) = delete;
    WayPoint& operator=(const WayPoint&) = delete;

    const EVec3& GetPosition() const { return mPosition; }
    EVec2 GetPosition2d() const { return {mPosition.x, mPosition.y}; }
    unsigned char GetType() const { return mType; }
    unsigned int GetName() const { return mName; }
    const std::vector<WayPoint*>& GetLinks() const { return mLinks; }

    // Links are one-way and never listed twice.
    void ConnectWayPoint(WayPoint* other);

    // The waypoints a person should avoid in its next town search: every
    // closest-waypoint choice penalises them and then empties the list.
    static void AddToWaypointExclusionList(const WayPoint* waypoint);
    static void ClearWaypointExclusionList();
    static bool IsInWaypointExclusionList(const WayPoint* waypoint);
    static const std::vector<const WayPoint*>& GetWaypointExclusionList();

private:
    EVec3 mPosition;
    unsigned char mType;
    unsigned int mName;
    std::vector<WayPoint*> mLinks;
};

// The entrance waypoints of one lot.
class LotWaypointList
{
public:
    // Appends an entrance not yet listed; a main entrance becomes the lot's
    // main entrance.
    void AddWayPoint(WayPoint* waypoint);
    bool HasEntrancePoints() const { return !mEntrances.empty(); }
    // The main entrance, else the first entrance, else null.
    WayPoint* GetMainEntrancePoint() const;
    WayPoint* GetClosestEntrancePoint(const EVec3& position) const;
    const std::vector<WayPoint*>& GetEntrances() const { return mEntrances; }
    // Forgets every entrance (their graph is going).
    void Clear()
    {
        mEntrances.clear();
        mMainEntrance = nullptr;
    }

private:
    std::vector<WayPoint*> mEntrances;
    WayPoint* mMainEntrance = nullptr;
};

// The box of a square of the given side around a centre, the given height
// tall.
void GenerateSquare3d(const EVec3& centre, float side, float height, float* min, float* max);

// Of the waypoints that share a kind bit (and stand on the lot, when one is
// given), the one nearest the position, heights counting five times; an
// excluded waypoint pays 4096 more. Empties the exclusion list, found or not.
WayPoint* GetClosestWayPointFromList(const std::vector<WayPoint*>& list, const EVec3& position, unsigned char kinds,
                                     const LogicalLot* lot);

// The foot of p on the segment from a to b; false when the segment has no
// length or the foot lies beyond either end.
bool GetClosestPointOnLine(const EVec3& a, const EVec3& b, const EVec3& p, EVec3& out);
