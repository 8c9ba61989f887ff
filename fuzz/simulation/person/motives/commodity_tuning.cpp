// The commodity tuning table from any compact table image: the loader must
// refuse rows that do not fit, and the curves it builds must evaluate
// without reading outside their points.
#include "fuzz/TableImage.h"
#include "simulation/person/motives/CommodityTuning.h"

#include <cstdint>

using namespace Simulation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        CommodityTuning::Initialize(&tables);
        volatile float sink = 0.0f;
        for (const CommodityTuning::EntryMap& map : CommodityTuning::smCommodityTuningEntries)
        {
            for (const auto& [kind, entry] : map)
            {
                for (float x : {-150.0f, -100.0f, 0.0f, 12.0f, 100.0f})
                {
                    sink = sink + entry.mDesireCurve.GetYFromX(x) + entry.mDesireCurve.GetDYFromDX(x, 25.0f) +
                           entry.mTimeOfDayCurve.GetYFromX(x);
                }
            }
        }
        CommodityTuning::Clear();
    });
    return 0;
}
