#include "appearance/model/parts/MorphUtilities.h"

#include "appearance/record/MakUtils.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ESubModel.h"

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

// The morphed positions become the model's own before its morph strips go:
// the display list drawn from the morph strips is recorded again from the
// model's strips then, and would otherwise draw the unmorphed body. The
// model is the part's private copy, so no other person's shape changes.
void MorphUtilities::KeepMorphedShape(ERModel& model)
{
    // Stale morph strips hold the deltas of a final pass, whose targets are
    // gone, or nothing yet beside the targets still registered.
    if (model.IsMorphDirty())
    {
        model.ApplyMorphTargetsToStripsMorph();
        model.BuildDisplayListStripsMorph();
    }
    model.ForgetStripPlans();
    for (int s = 0; s < model.GetSubModelCount(); ++s)
    {
        ESubModel& sub = model.GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            if (part.GetMorphStripCount() != part.GetStripCount())
                continue;
            for (int i = 0; i < part.GetStripCount(); ++i)
            {
                ESMSStrip& strip = part.GetStrip(i);
                const ESMSStrip& morphed = part.GetMorphStrip(i);
                if (morphed.positionsF.GetSize() == strip.positionsF.GetSize())
                    for (int k = 0; k < strip.positionsF.GetSize(); ++k)
                        strip.positionsF[k] = morphed.positionsF[k];
                if (morphed.positions16.GetSize() == strip.positions16.GetSize())
                    for (int k = 0; k < strip.positions16.GetSize(); ++k)
                        strip.positions16[k] = morphed.positions16[k];
            }
        }
    }
}
