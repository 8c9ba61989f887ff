// Morph values and targets: a region's value walks through the integer
// points 0, 1, 2, ..., the point `normal` being the unmorphed model and
// every other point one target; a value between two points blends the two.
#pragma once

#include "appearance/record/MakTavDescription.h"

class ERModel;

namespace MorphTargetParam
{
// The tav-making slider regions in the model's order: body 0 to 2
// become 4 to 6, face 3 to 6 become 0 to 3; anything else none (12).
int ConvertEventRegionToMorphTargetParamRegion(int eventRegion);
// How many targets the region has for the species (0 above species 7).
int GetNumMorphTargets(int species, int region);
} // namespace MorphTargetParam

class MorphUtilities
{
public:
    // The two targets a value blends and their weights; an index is -1
    // where the point is the normal model.
    static void GetMorphTargetIndicesAndWeights(float value, unsigned int normal, float& w1, int& i1, float& w2,
                                                int& i2);
    // The same with an index whose weight is exactly 0 dropped, as the
    // morph of one region registers them.
    static void GetWeightedTargets(float value, unsigned int normal, float& w1, int& i1, float& w2, int& i2);
    // Makes the model's blended shape its own: its strips take the morphed
    // positions (blended first when they are stale), so that the shape
    // outlives the morph data. Only for a model private to one person.
    static void KeepMorphedShape(ERModel& model);
};
