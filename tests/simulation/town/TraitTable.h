// A "TraitData" table compiled by the disc's table compiler and read into
// the trait catalogue for the life of a test; the catalogue is emptied
// before and after.
#pragma once

#include "simulation/town/traits/TraitManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <string>

namespace towntest
{

class TraitTable
{
public:
    // The columns of a row, for tables that leave some out or make them short.
    static std::string Fields()
    {
        std::string fields = R"({"name": "kind", "type": "u32", "offset": 0},
            {"name": "nameKey", "type": "u32", "offset": 4}, {"name": "descriptionKey", "type": "u32", "offset": 8},
            {"name": "visible", "type": "u8", "offset": 12}, {"name": "conflicts", "type": "vector:u32", "offset": 16},
            {"name": "topic", "type": "i32", "offset": 52}, {"name": "learnable", "type": "u8", "offset": 69},
            {"name": "intimacy", "type": "i32", "offset": 72}, {"name": "icon", "type": "u32", "offset": 84},
            {"name": "smallIcon", "type": "u32", "offset": 88}, {"name": "increased", "type": "u16", "offset": 100},
            {"name": "decreased", "type": "u16", "offset": 102})";
        for (int n = 0; n < 8; ++n)
            fields += R"(, {"name": "resource)" + std::to_string(n) + R"(", "type": "string", "offset": )" +
                      std::to_string(20 + 4 * n) + "}";
        return fields;
    }

    // Each row a JSON object over the fields above.
    explicit TraitTable(const std::string& rows, int rowSize = 120)
    {
        Simulation::TraitManager::ClearDictionary();
        const std::string source = R"({"tables": [{"name": "TraitData", "named": false, "rowSize": )" +
                                   std::to_string(rowSize) + R"(, "fields": [)" + Fields() + R"(], "rows": [)" + rows +
                                   "]}]}";
        EXPECT_TRUE(compiled.Compile(source)) << compiled.Error();
        Simulation::TraitManager::InitData(&compiled.Tables());
    }
    ~TraitTable() { Simulation::TraitManager::ClearDictionary(); }
    TraitTable(const TraitTable&) = delete;
    TraitTable& operator=(const TraitTable&) = delete;

    // A row of a kind with its conflicts.
    static std::string Row(unsigned int kind, const std::string& conflicts = "[]", const std::string& extra = "")
    {
        return R"({"kind": )" + std::to_string(kind) + R"(, "conflicts": )" + conflicts + extra + "}";
    }

    tavsdisc::CompiledTableSet compiled;
};

} // namespace towntest
