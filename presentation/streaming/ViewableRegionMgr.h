// Streams the level's mid-lot objects: an object near the viewer is shown
// by its high-detail instance, one farther away by its low-detail one. Near
// means within the object's streaming radius (the default radius when it
// gives none) times the manager's multiplier, and never under 8 units.
#pragma once

#include "foundation/math/EVector.h"

#include <set>

class ERLevel;
class MidLotObject;

class ViewableRegionMgr
{
public:
    static constexpr float kMinStreamingRadius = 8.0f;
    // Objects whose record gives no radius.
    static constexpr float kDefaultStreamingRadius = 60.0f;

    void SetMultiplier(float multiplier) { mMultiplier = multiplier; }
    float GetMultiplier() const { return mMultiplier; }
    // The radius within which the object's high-detail instance is shown.
    float StreamingRadius(const MidLotObject& object) const;

    // Swaps instances across the radius and redoes the objects queued for
    // a reload; the new instance replaces the old in the level and sets up
    // its lights.
    void UpdateMidLotObjects(ERLevel& level, const EVec3& viewer);
    // Queues a reload of the object (its progression level changed).
    void ForceUpdateMidLotObject(MidLotObject* object);
    bool IsHighDetail(const MidLotObject* object) const { return mHigh.count(object) != 0; }
    // Forgets every object (the level goes).
    void Reset()
    {
        mHigh.clear();
        mQueued.clear();
    }
    // The game's.
    static ViewableRegionMgr& GetInstance();

private:
    void Replace(ERLevel& level, MidLotObject& object, bool high);

    float mMultiplier = 1.0f;
    std::set<const MidLotObject*> mHigh;
    std::set<MidLotObject*> mQueued;
};
