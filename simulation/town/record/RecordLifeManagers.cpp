/*
 * Answers a record's opportunity questions from tables that the setters fill, so asking never
 * changes the state. A key nobody set reads as 0, and an opportunity counts as done just while its
 * number is in the done set.
 */
#include "simulation/town/record/RecordLifeManagers.h"

#include "simulation/objects/object/cXObject.h"

namespace Simulation
{
namespace Opportunities
{

namespace
{
// Searches with find because operator[] would add an entry for a key that is merely asked about. A
// missing key gives a value-initialised result, which is 0 for these maps.
template <class Map>
auto Lookup(const Map& map, const typename Map::key_type& key) -> typename Map::mapped_type
{
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}
} // namespace

short StoredOpportunityManager::HasOpportunityRequest(Neighbor* other)
{
    return Lookup(mRequests, other);
}

// The stored interaction is itself the answer, so one stored as 0 reads like none; the object
// plays no part.
short StoredOpportunityManager::HasOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*)
{
    return Lookup(mInteractions, {targetType, argument});
}

short StoredOpportunityManager::GetOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*,
                                                                unsigned char)
{
    return Lookup(mInteractions, {targetType, argument});
}

unsigned char StoredOpportunityManager::GetTargetInteractionTime(int opportunity)
{
    return Lookup(mTimes, opportunity);
}

void StoredOpportunityManager::SetTargetInteractionTime(int opportunity, unsigned char time)
{
    mTimes[opportunity] = time;
}

int StoredOpportunityManager::IsTargetInteractionDone(int opportunity)
{
    return mDone.count(opportunity) != 0 ? 1 : 0;
}

void StoredOpportunityManager::SetTargetInteractionDone(int opportunity, bool done)
{
    if (done)
        mDone.insert(opportunity);
    else
        mDone.erase(opportunity);
}

} // namespace Opportunities
} // namespace Simulation
