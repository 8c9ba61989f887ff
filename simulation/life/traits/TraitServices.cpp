/*
 * Answers the person code's trait questions from the trait catalogue, and rewrites whole trait
 * lists in two cases. The flip-flopper re-roll walks the spawned people and rebuilds each holder's
 * list from random draws. The legacy reader loads an old block into a temporary TraitManager and
 * copies it to the record if the stream did not fail.
 */
#include "simulation/life/traits/TraitServices.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/traits/TraitManager.h"

namespace Simulation
{

namespace
{
constexpr int kMaxShuffleDraws = 1000;
} // namespace

bool TraitCommodityServices::IsConflicting(CommodityKind held, CommodityKind kind)
{
    return TraitManager::GetTrait(held).IsConflicting(TraitManager::GetTrait(kind));
}

int TraitCommodityServices::GetAgeGroupVisible(CommodityKind kind)
{
    return TraitManager::GetTrait(kind).GetAgeGroupVisible();
}

int TraitCommodityServices::GetMaxTraits(int ageType)
{
    return TraitManager::GetMaxTraits(static_cast<unsigned int>(ageType));
}

CommodityKind TraitCommodityServices::GetRandomTraitFromDictionary()
{
    return static_cast<CommodityKind>(TraitManager::GetRandomTraitKind());
}

void ShuffleTraitsForFlipFlopper(CommodityManager& commodities)
{
    const auto flipFlopper = static_cast<CommodityKind>(kFlipFlopperTrait);
    if (!commodities.HasCommodity(flipFlopper))
        return;
    // Must be taken before the removal, as it sets how many traits the draws try to restore.
    const int count = commodities.GetTraitCount();
    commodities.RemoveAllTraits();
    commodities.AddCommodity(flipFlopper);
    // The flip-flopper trait counts as the first: a person who had 5 traits needs four accepted
    // draws.
    int held = 1;
    for (int draw = 0; draw < kMaxShuffleDraws; ++draw)
    {
        const auto kind = static_cast<CommodityKind>(TraitKind(Rand() % kTraitCount));
        // A refused draw uses up a try without counting as held, so the cap ends the loop when too
        // few kinds fit.
        if (!IsTraitUnavailable(kind) && commodities.AddCommodity(kind))
            ++held;
        if (held >= count)
            break;
    }
}

void ShuffleTraitsForFlipFlopper()
{
    // A copy: re-rolling traits never changes who is spawned, but the list
    // is the spawner's own.
    const std::vector<cXObject*> people = GetSpawnerManager().GetSpawned();
    for (cXObject* person : people)
    {
        Neighbor* record = person ? person->GetNeighbor() : nullptr;
        if (CommodityManager* commodities = GetCommodityManager(record))
            ShuffleTraitsForFlipFlopper(*commodities);
    }
}

void ReadLegacyTraitBlock(Neighbor* record, ReconBuffer* stream, int version)
{
    // Read even when there is no record, so that the stream still moves past the block.
    TraitManager traits;
    traits.DoStream(stream, version);
    if (!record || stream->Failed())
        return;
    NeighborServices& services = GetNeighborServices();
    services.RemoveAllTraits(record);
    for (unsigned int kind : traits.GetTraits())
        services.AddCommodity(record, static_cast<int>(kind));
}

} // namespace Simulation
