// The passive influence table from any compact table image: the loader must
// refuse lists that do not lie in the image, and what it keeps must be
// readable through the lookups the influences use.
#include "fuzz/TableImage.h"
#include "simulation/person/influence/PassiveInfluenceTuning.h"

#include <cstdint>

using namespace Simulation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        PassiveInfluenceTuning tuning;
        tuning.Initialize(&tables);
        volatile unsigned int sink = 0;
        for (unsigned int id = 0; id < 16; ++id)
        {
            const PassiveInfluenceEntry* entry = tuning.GetPassiveInfluenceEntry(static_cast<unsigned short>(id));
            if (!entry)
                continue;
            for (CommodityKind kind : {kNoCommodity, static_cast<CommodityKind>(0x11000004)})
            {
                if (const PassiveInfluenceEffect* effect = entry->GetEffect(kind))
                {
                    for (const auto& moodlet : effect->mMoodlets)
                        sink = sink + moodlet.mName + moodlet.mOrigin;
                    for (unsigned int topic : effect->mActiveTopics)
                        sink = sink + topic;
                    sink = sink + effect->mSkillIncrement.mSkill;
                }
            }
        }
    });
    return 0;
}
