// The routing slots of every kind, shared by all its objects: loaded once,
// by the first object of the kind, and kept for the run.
#pragma once

#include "simulation/base/objectdata/SlotDescriptor.h"

#include <map>
#include <tuple>
#include <vector>

struct SlotsCacheKey
{
    unsigned int ns = 0;
    unsigned int semiGlobalNs = 0;
    short slotId = 0;

    bool operator<(const SlotsCacheKey& other) const
    {
        return std::tie(ns, semiGlobalNs, slotId) < std::tie(other.ns, other.semiGlobalNs, other.slotId);
    }
};

class RoutingSlotsCache
{
public:
    static RoutingSlotsCache& Instance();

    // The first list loaded for a key stays.
    void AddRoutingSlots(unsigned int ns, unsigned int semiGlobalNs, short slotId,
                         const std::vector<RoutingSlot>& slots);
    bool AlreadyExistsInCache(unsigned int ns, unsigned int semiGlobalNs, short slotId) const;
    // Null when the cache holds no list for the key.
    const std::vector<RoutingSlot>* GetRoutingSlots(unsigned int ns, unsigned int semiGlobalNs, short slotId) const;
    int GetNumRoutingSlots(unsigned int ns, unsigned int semiGlobalNs, short slotId) const;
    const RoutingSlot* GetRoutingSlot(unsigned int ns, unsigned int semiGlobalNs, short slotId, int index) const;
    void Clear() { mSlots.clear(); }

private:
    std::map<SlotsCacheKey, std::vector<RoutingSlot>> mSlots;
};
