// A "SkillsData" table compiled by the disc's table compiler and parsed into
// the shared skill rows for the life of a test.
#pragma once

#include "simulation/person/motives/SkillManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/SkillsDataWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace persontest
{

class SkillTable
{
public:
    // Each row a JSON object over the writer's field names.
    explicit SkillTable(const std::string& rows)
    {
        Simulation::Skills::SkillManager::DestroySkillTable();
        const std::string source = "{\"tables\": [" + tavsdisc::SkillsDataTableSource(rows) + "]}";
        EXPECT_TRUE(compiled.Compile(source)) << compiled.Error();
        Simulation::Skills::SkillManager::ParseSkillData(&compiled.Tables());
    }
    ~SkillTable() { Simulation::Skills::SkillManager::DestroySkillTable(); }
    SkillTable(const SkillTable&) = delete;
    SkillTable& operator=(const SkillTable&) = delete;

    // A row of ten levels of `step` points each, open to every age.
    static std::string Row(int id, int max, int childMax, int step, const std::string& extra = "")
    {
        std::string row = R"({"id": )" + std::to_string(id) + R"(, "max": )" + std::to_string(max) +
                          R"(, "childMax": )" + std::to_string(childMax);
        for (int n = 1; n <= 10; ++n)
            row += R"(, "level)" + std::to_string(n) + R"(": )" + std::to_string(step);
        if (extra.find("age") == std::string::npos)
            row += R"(, "age0": 1, "age1": 1, "age2": 1, "age3": 1, "age4": 1)";
        return row + extra + "}";
    }

    tavsdisc::CompiledTableSet compiled;
};

} // namespace persontest
