#include "appearance/model/parts/MorphUtilities.h"

#include "appearance/record/MakUtils.h"

namespace MorphTargetParam
{

int ConvertEventRegionToMorphTargetParamRegion(int eventRegion)
{
    static constexpr int kRegions[] = {4, 5, 6, 0, 1, 2, 3};
    return eventRegion >= 0 && eventRegion < 7 ? kRegions[eventRegion] : Tav::kNoMorphRegion;
}

int GetNumMorphTargets(int species, int region)
{
    if (species < 0 || species >= Character::kNumSpecies)
        return 0;
    switch (region)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        // The end of a head region is its style count.
        return static_cast<int>(GetMorphValEnd(species, region));
    case 4:
        return 2;
    case 5:
    case 6:
        return 1;
    default:
    {
        const Tav::BodyPartTypeInfoTableQLM6 info = MakUtils::GetBodyPartTypeInfoTable();
        return info.IsValid() ? static_cast<int>(info.genericMorphValues().size()) : 0;
    }
    }
}

} // namespace MorphTargetParam

void MorphUtilities::GetMorphTargetIndicesAndWeights(float value, unsigned int normal, float& w1, int& i1, float& w2,
                                                     int& i2)
{
    i1 = i2 = -1;
    w1 = w2 = 0.0f;
    const int k = static_cast<int>(value);
    const int n = static_cast<int>(normal);
    if (k != n)
    {
        i1 = k < n ? k : k - 1;
        w1 = static_cast<float>(k + 1) - value;
    }
    if (k + 1 != n)
    {
        i2 = k + 1 < n ? k + 1 : k;
        w2 = value - static_cast<float>(k);
    }
}

void MorphUtilities::GetWeightedTargets(float value, unsigned int normal, float& w1, int& i1, float& w2, int& i2)
{
    GetMorphTargetIndicesAndWeights(value, normal, w1, i1, w2, i2);
    if (w1 == 0.0f)
        i1 = -1;
    if (w2 == 0.0f)
        i2 = -1;
}
