/*
 * Keeps lists of routing slots in one ordered map under a three-part key and hands out pointers
 * into it rather than copies. The count and single-slot lookups both go through GetRoutingSlots,
 * so a key that was not added reaches them as null.
 */
#include "simulation/objects/placement/RoutingSlotsCache.h"

RoutingSlotsCache& RoutingSlotsCache::Instance()
{
    // Never destroyed: a catalogue that outlives main (a static of a tool)
    // still clears it when it goes.
    static RoutingSlotsCache* const cache = new RoutingSlotsCache;
    return *cache;
}

void RoutingSlotsCache::AddRoutingSlots(unsigned int ns, unsigned int semiGlobalNs, short slotId,
                                        const std::vector<RoutingSlot>& slots)
{
    mSlots.emplace(SlotsCacheKey{ns, semiGlobalNs, slotId}, slots);
}

bool RoutingSlotsCache::AlreadyExistsInCache(unsigned int ns, unsigned int semiGlobalNs, short slotId) const
{
    return mSlots.count(SlotsCacheKey{ns, semiGlobalNs, slotId}) != 0;
}

const std::vector<RoutingSlot>* RoutingSlotsCache::GetRoutingSlots(unsigned int ns, unsigned int semiGlobalNs,
                                                                   short slotId) const
{
    auto found = mSlots.find(SlotsCacheKey{ns, semiGlobalNs, slotId});
    // The pointer stays good while other keys are added, since map entries do not move; Clear ends
    // it.
    return found == mSlots.end() ? nullptr : &found->second;
}

int RoutingSlotsCache::GetNumRoutingSlots(unsigned int ns, unsigned int semiGlobalNs, short slotId) const
{
    const std::vector<RoutingSlot>* slots = GetRoutingSlots(ns, semiGlobalNs, slotId);
    // An empty list and an absent one both count 0; AlreadyExistsInCache tells them apart.
    return slots ? static_cast<int>(slots->size()) : 0;
}

const RoutingSlot* RoutingSlotsCache::GetRoutingSlot(unsigned int ns, unsigned int semiGlobalNs, short slotId,
                                                     int index) const
{
    const std::vector<RoutingSlot>* slots = GetRoutingSlots(ns, semiGlobalNs, slotId);
    if (!slots || index < 0 || static_cast<std::size_t>(index) >= slots->size())
        return nullptr;
    return &(*slots)[static_cast<std::size_t>(index)];
}
