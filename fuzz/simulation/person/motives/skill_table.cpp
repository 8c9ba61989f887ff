// The skills' table from any compact table image: the parse must refuse
// rows that do not fit and keep only rows it can read whole, and the dump
// must describe whatever the image holds.
#include "fuzz/TableImage.h"
#include "simulation/person/motives/SkillManager.h"
#include "tools/dump/records/life/SkillDump.h"

#include <cstdint>

using Simulation::Skills::SkillManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzztables::WithTableImage(data, size, [](EQTableSet& tables) {
        SkillManager::DestroySkillTable();
        SkillManager::ParseSkillData(&tables);
        volatile unsigned int sink = 0;
        for (int skill = -1; skill <= Simulation::Skills::kSkillCount; ++skill)
            if (const Simulation::Skills::SkillData* row = SkillManager::GetSkillQData(skill))
                sink = sink + row->icon + row->nameKey + row->descriptionKey +
                       static_cast<unsigned int>(row->levelPoints[9]) + static_cast<unsigned int>(row->maxLevel);
        sink = sink + static_cast<unsigned int>(DescribeSkillTable(tables).size());
        SkillManager::DestroySkillTable();
    });
    return 0;
}
