// A "SkillsData" table compiled by the disc's table compiler and parsed into
// the shared skill rows for the life of a test.
#pragma once

#include "simulation/person/motives/SkillManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <string>

namespace persontest
{

class SkillTable
{
public:
    // Each row a JSON object over the fields below.
    explicit SkillTable(const std::string& rows)
    {
        Simulation::Skills::SkillManager::DestroySkillTable();
        std::string fields = R"({"name": "id", "type": "i8", "offset": 0},
            {"name": "logic", "type": "u8", "offset": 15}, {"name": "max", "type": "i8", "offset": 16},
            {"name": "childMax", "type": "u8", "offset": 17})";
        for (int n = 0; n < 7; ++n)
            fields += R"(, {"name": "category)" + std::to_string(n) + R"(", "type": "u8", "offset": )" +
                      std::to_string(8 + n) + "}";
        for (int n = 0; n < 10; ++n)
            fields += R"(, {"name": "level)" + std::to_string(n + 1) + R"(", "type": "i32", "offset": )" +
                      std::to_string(20 + 4 * n) + "}";
        for (int n = 0; n < 5; ++n)
            fields += R"(, {"name": "age)" + std::to_string(n) + R"(", "type": "u8", "offset": )" +
                      std::to_string(60 + n) + "}";
        const std::string source = R"({"tables": [{"name": "SkillsData", "named": false, "rowSize": 80, "fields": [)" +
                                   fields + R"(], "rows": [)" + rows + "]}]}";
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
