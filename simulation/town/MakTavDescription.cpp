/*
 * Keeps one morph value per region; a region outside 0 to kMorphRegionCount - 1 reads as 0 and
 * ignores writes.
 */
#include "simulation/town/MakTavDescription.h"

MakTavDescription::~MakTavDescription() = default;

float MakTavDescription::GetMorphTargetValue(int region) const
{
    return region >= 0 && region < kMorphRegionCount ? mMorphTargets[region] : 0.0f;
}

void MakTavDescription::SetMorphTargetValue(int region, float value)
{
    if (region >= 0 && region < kMorphRegionCount)
        mMorphTargets[region] = value;
}

// The two integers do not affect the result.
float MorphTargetParam::ConvertMorphValToScale(float value, int, int)
{
    return value;
}
