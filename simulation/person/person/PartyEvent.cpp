#include "simulation/person/person/PartyEvent.h"

#include <algorithm>

namespace Simulation
{

float PartyEvent::GetCommodity(CommodityKind kind) const
{
    const auto found = mCommodities.find(kind);
    return found == mCommodities.end() ? 0.0f : found->second;
}

void PartyEvent::RemoveFromParty(const Neighbor* record)
{
    if (record && mOrganizer == record)
        mOrganizer = nullptr;
    const auto guest = std::find(mGuests.begin(), mGuests.end(), record);
    if (guest != mGuests.end())
        mGuests.erase(guest);
}

bool PartyEvent::IsTimeOver(const GameTime& now) const
{
    // Compared in 64 bits: a start near the end of the clock's range plus a
    // long party must not wrap into the past.
    const long long end =
        static_cast<long long>(mStartTime.GetSeconds()) + static_cast<long long>(mDuration) * GameTime::SecondsInAnHour;
    return static_cast<long long>(now.GetSeconds()) >= end;
}

} // namespace Simulation
