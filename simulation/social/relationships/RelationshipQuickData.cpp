/*
 * Copies the rows of the two relationship tables into ordered maps and answers lookups from them.
 * Every short-term question starts from the context's own row: its commodity, its range and its
 * liking bounds. The neighbours of a context are not stored anywhere. They are found by stepping
 * just outside the row's range and searching by value again, so they depend on how the ranges of a
 * commodity adjoin.
 */
#include "simulation/social/relationships/RelationshipQuickData.h"

#include <algorithm>

namespace Simulation::Socializing
{

LongTermRelationshipQuickData::LongTermRelationshipQuickData(const EQTableSet* tables)
{
    const ERQCheckedTable<SocialLTRData> table(tables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialLTRData row = table[i];
        // Numbers outside the known states are left out. emplace leaves an existing key alone,
        // unlike the insert_or_assign used for the contexts.
        if (row.Id() >= LTR::kFirst && row.Id() <= LTR::kLast)
            mMap.emplace(row.Id(), row);
    }
}

const SocialLTRData* LongTermRelationshipQuickData::GetLTRData(LTR::Names state) const
{
    const auto found = mMap.find(state);
    // The pointer leads into the map, which is not changed after construction, so it holds for as
    // long as this object lives.
    return found == mMap.end() ? nullptr : &found->second;
}

ShortTermContextQuickData::ShortTermContextQuickData(const EQTableSet* tables)
{
    const ERQCheckedTable<SocialSTCData> table(tables);
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SocialSTCData row = table[i];
        mMap.insert_or_assign(STC::ConvertNameToId(row.Name()), row);
    }
}

const SocialSTCData* ShortTermContextQuickData::GetSTCData(STC::Names context) const
{
    const auto found = mMap.find(context);
    return found == mMap.end() ? nullptr : &found->second;
}

Commodity::Names ShortTermContextQuickData::GetCommodity(STC::Names context) const
{
    const SocialSTCData* row = GetSTCData(context);
    return row ? static_cast<Commodity::Names>(Commodity::ConvertNameToId(row->CommodityName())) : Commodity::kNone;
}

STC::Names ShortTermContextQuickData::GetSTCForCommodity(Commodity::Names commodity, float value) const
{
    if (commodity == Commodity::kNone || commodity == Commodity::kNeutral)
        return STC::kOK;
    const float v = std::clamp(value, kfMinValue, kfMaxValue);
    for (const auto& [key, row] : mMap)
    {
        // Rows of unknown names are filed under 0: no context finds them.
        if (key == STC::kNone || Commodity::ConvertNameToId(row.CommodityName()) != commodity)
            continue;
        // The lower end belongs to the range and the upper does not: with rows 1 to 100 and 100 to
        // 500, a value of 100 selects the second.
        if (static_cast<float>(row.RangeMin()) <= v && v < static_cast<float>(row.RangeMax()))
            return static_cast<STC::Names>(key);
    }
    return STC::kOK;
}

STC::Names ShortTermContextQuickData::GetPreviousSTC(STC::Names context) const
{
    const SocialSTCData* row = GetSTCData(context);
    if (!row)
        return STC::kNone;
    // One below the minimum lands in the range beneath: a row starting at 100 asks for 99. A row
    // starting at 1 gives 0, which is under the progress bound, so there is nothing below it.
    const float v = static_cast<float>(row->RangeMin()) - 1.0f;
    if (v < kfMinValue)
        return STC::kNone;
    return GetSTCForCommodity(GetCommodity(context), v);
}

STC::Names ShortTermContextQuickData::GetNextSTC(STC::Names context) const
{
    const SocialSTCData* row = GetSTCData(context);
    if (!row)
        return STC::kNone;
    // The mirror step: a row ending at 100 asks for 101, and one ending at 10000 gives 10001 and
    // has no successor. The bound must be tested here, because the search would clamp the value
    // back into range.
    const float v = static_cast<float>(row->RangeMax()) + 1.0f;
    if (v > kfMaxValue)
        return STC::kNone;
    return GetSTCForCommodity(GetCommodity(context), v);
}

float ShortTermContextQuickData::GetLikingChange(STC::Names context, float liking) const
{
    const SocialSTCData* row = GetSTCData(context);
    if (!row)
        return 0.0f;
    // The bounds are tried in ascending order and a liking equal to a bound falls in the band
    // above it. With bounds -20 and 30, a liking of -20 gets the middle change and 30 the high
    // one.
    if (liking < static_cast<float>(row->LikingBoundLow()))
        return row->LikingChangeLow();
    if (liking < static_cast<float>(row->LikingBoundMid()))
        return row->LikingChangeMid();
    return row->LikingChangeHigh();
}

} // namespace Simulation::Socializing
