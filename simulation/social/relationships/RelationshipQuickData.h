// The indexes of the two relationship tables, built once with the
// relationship manager: the long-term states by number (the first row of a
// number wins) and the short-term contexts by their name's number (a later
// row of a name replaces an earlier one). A missing or refused table leaves
// its index empty.
#pragma once

#include "simulation/social/relationships/RelationshipDataRows.h"
#include "simulation/social/vocabulary/SocialNames.h"

#include <map>

namespace Simulation::Socializing
{

class LongTermRelationshipQuickData
{
public:
    explicit LongTermRelationshipQuickData(const EQTableSet* tables);

    // Null for a state without a row.
    const SocialLTRData* GetLTRData(LTR::Names state) const;

private:
    std::map<int, SocialLTRData> mMap;
};

class ShortTermContextQuickData
{
public:
    using Map = std::map<int, SocialSTCData>;
    // Progress never leaves [kfMinValue, kfMaxValue].
    static constexpr float kfMinValue = 1.0f;
    static constexpr float kfMaxValue = 10000.0f;

    explicit ShortTermContextQuickData(const EQTableSet* tables);

    // Null for a context without a row.
    const SocialSTCData* GetSTCData(STC::Names context) const;
    // The commodity a context's row names; 0 without a row.
    Commodity::Names GetCommodity(STC::Names context) const;
    // The first context, in ascending number, of the commodity whose range
    // holds the value (held to the progress bounds first); OK for Neutral,
    // for no commodity and where no range holds it.
    STC::Names GetSTCForCommodity(Commodity::Names commodity, float value) const;
    // The context below or above on the commodity's ladder; 0 past its
    // ends and for a context without a row.
    STC::Names GetPreviousSTC(STC::Names context) const;
    STC::Names GetNextSTC(STC::Names context) const;
    // The liking change of the context at a liking, by the row's two
    // bounds; 0.0 without a row.
    float GetLikingChange(STC::Names context, float liking) const;
    Map::const_iterator STCDataMapBegin() const { return mMap.begin(); }
    Map::const_iterator STCDataMapEnd() const { return mMap.end(); }

private:
    Map mMap;
};

} // namespace Simulation::Socializing
