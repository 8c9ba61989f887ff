// The trait catalogue's answers to the persons below it: the commodity
// manager's conflicts, visibility, trait count and random draws; the story
// progression's re-roll of the flip-flopper's traits; and the trait block
// older person records carry.
#pragma once

#include "simulation/person/services/PersonCommodityServices.h"

class Neighbor;
class ReconBuffer;

namespace Simulation
{

class CommodityManager;

// The trait kind whose holders story progression re-rolls.
inline constexpr unsigned int kFlipFlopperTrait = 0x1100000B;

class TraitCommodityServices : public PersonCommodityServices
{
public:
    // Whether the held trait lists the new one as a conflict.
    bool IsConflicting(CommodityKind held, CommodityKind kind) override;
    int GetAgeGroupVisible(CommodityKind kind) override;
    int GetMaxTraits(int ageType) override;
    CommodityKind GetRandomTraitFromDictionary() override;
};

// Every person the spawner knows that holds the flip-flopper trait gets as
// many traits as it had, drawn afresh beside that one.
void ShuffleTraitsForFlipFlopper();
// One person's re-roll: at least one draw, at most 1000.
void ShuffleTraitsForFlipFlopper(CommodityManager& commodities);

// The trait list of a person record of versions 141 to 144: read, then it
// replaces the record's traits. A refused list fails the stream and leaves
// the record's traits alone.
void ReadLegacyTraitBlock(Neighbor* record, ReconBuffer* stream, int version);

} // namespace Simulation
