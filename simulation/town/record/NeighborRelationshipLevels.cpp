// Relationship levels: the ranges of behaviour-constants block 306 that
// classify a relationship value, and the counts of relationships by type.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <utility>

namespace
{
constexpr short kRelationshipConstantsBlock = 306;
} // namespace

// Indexed by level, so the gathered ranges sit in entries 1 to 9 and entry 0 stays zero. Both
// bounds are inclusive.
int Neighbor::sRelationshipLevelMin[10] = {};
int Neighbor::sRelationshipLevelMax[10] = {};
int Neighbor::sCrushMemoryThreshold = 0;
int Neighbor::sLoverMemoryThreshold = 0;
bool Neighbor::sRelationshipLevelsGathered = false;

// Every entry reads as 0 when the folder, the global selector or the block is absent. The gathered
// flag is set even then, so the block is consulted again only after
// ResetRelationshipLevelValues().
void Neighbor::GatherRelationshipLevelValues()
{
    ObjectDataFolder* folder = GetObjectDataFolder();
    NamespaceSelector* global = folder ? folder->GetNamespaceSelector(GlobalConstantsClient::fGlobalFileID) : nullptr;
    auto* constants =
        global ? static_cast<ObjectDataBehaviorConstants*>(global->GetBehaviorConstants(kRelationshipConstantsBlock))
               : nullptr;
    auto value = [constants](int i) { return constants ? static_cast<int>(constants->GetValue(i)) : 0; };
    // The block stores minimum and maximum side by side: level 1 takes entries 0 and 1, level 9
    // takes 16 and 17. The two memory thresholds follow at 18 and 19.
    for (int level = 1; level <= 9; ++level)
    {
        sRelationshipLevelMin[level] = value(2 * (level - 1));
        sRelationshipLevelMax[level] = value(2 * (level - 1) + 1);
    }
    sCrushMemoryThreshold = value(18);
    sLoverMemoryThreshold = value(19);
    // The block's seventh and eighth pairs are in the opposite order to the level numbers. After
    // the swap level 7 holds entries 14 and 15, and level 8 holds 12 and 13.
    std::swap(sRelationshipLevelMin[7], sRelationshipLevelMin[8]);
    std::swap(sRelationshipLevelMax[7], sRelationshipLevelMax[8]);
    sRelationshipLevelsGathered = true;
}

int Neighbor::CalculateRelationshipLevel(int value, int)
{
    if (!sRelationshipLevelsGathered)
        GatherRelationshipLevelValues();
    // Memories are not counted yet: every memory value counts none.
    constexpr int kMemoryCount = 0;
    auto within = [value](int level) {
        return sRelationshipLevelMin[level] <= value && value <= sRelationshipLevelMax[level];
    };
    // The first match wins, so where ranges overlap 9 is preferred to 8, and 8 to the levels in
    // the loop below.
    if (within(9) && kMemoryCount >= sLoverMemoryThreshold)
        return 9;
    if (within(8) && kMemoryCount >= sCrushMemoryThreshold)
        return 8;
    // Levels 1 and 5 are never returned. A value in none of the tested ranges gets 4, the level
    // also given to people with no relationship entry.
    for (int level : {2, 3, 4, 6, 7})
        if (within(level))
            return level;
    return 4;
}

int Neighbor::CalculateRelationshipLevel(const Neighbor* other) const
{
    if (!other || !mpRelMatrix)
        return 4;
    const int size = mpRelMatrix->GetArraySize(other->GetID());
    if (size <= 0)
        return 4;
    // Entry 2 exists only in arrays of three or more values, so a shorter one passes 0 as its
    // memory value.
    return CalculateRelationshipLevel(mpRelMatrix->GetValue(other->GetID(), 0),
                                      size >= 3 ? mpRelMatrix->GetValue(other->GetID(), 2) : 0);
}

// Types are groups of levels, not levels: level 8 counts for types 0, 6 and 8, and level 2 for
// types 0, 2 and 3. Types 1 and 5 match nothing.
bool Neighbor::RelCountsAsRel(int level, int type)
{
    switch (type)
    {
    case 0:
        return true;
    case 2:
        return level == 2;
    case 3:
        return level == 2 || level == 3;
    case 4:
        return level == 4;
    case 6:
        return level >= 6 && level <= 9;
    case 7:
    case 8:
    case 9:
        return level == type;
    default:
        return false;
    }
}

short Neighbor::CountRelationshipsOfType(int type, bool charactersOnly) const
{
    if (!mpRelMatrix)
        return 0;
    short count = 0;
    for (int i = 0; i < mpRelMatrix->CountKeys(); ++i)
    {
        const int id = mpRelMatrix->GetNthKey(i);
        const int size = mpRelMatrix->GetArraySize(id);
        if (size <= 0)
            continue;
        const int level =
            CalculateRelationshipLevel(mpRelMatrix->GetValue(id, 0), size >= 3 ? mpRelMatrix->GetValue(id, 2) : 0);
        if (!RelCountsAsRel(level, type))
            continue;
        // The person is looked up only once the level has matched. An id without a record in the
        // town is left out, so without a town this count is 0.
        if (charactersOnly)
        {
            Neighborhood* town = GetNeighborhood();
            const Neighbor* other = town ? town->FindNeighborByID(id) : nullptr;
            if (!other || !other->IsCharacter())
                continue;
        }
        ++count;
    }
    return count;
}

bool Neighbor::GetRelationshipById(int id, int& value) const
{
    // Cleared first, so a false return leaves 0 in the output; only the return value tells that
    // apart from a stored 0.
    value = 0;
    if (!mpRelMatrix || mpRelMatrix->GetArraySize(id) <= 0)
        return false;
    value = mpRelMatrix->GetValue(id, 0);
    return true;
}
