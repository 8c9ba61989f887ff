/*
 * Builds the table compiler's JSON source by plain string concatenation, taking the field list
 * from the row layout's constants and the row values from the caller's structs. Field names and
 * row keys must be spelled alike, because the compiler looks values up by field name and leaves
 * zero where a row lacks the key.
 */
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"

#include "simulation/person/influence/PassiveInfluenceRow.h"

namespace tavsdisc
{

namespace
{

using Row = Simulation::PassiveInfluenceData;

// An empty list gives "[]", which the compiler stores as a null vector pointer.
std::string List(const std::vector<unsigned int>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

std::string Field(const char* name, const char* type, unsigned int offset)
{
    return std::string("{\"name\": \"") + name + "\", \"type\": \"" + type +
           "\", \"offset\": " + std::to_string(offset) + "}";
}

} // namespace

std::string PassiveInfluenceTableSource(const std::vector<PassiveInfluenceSourceRow>& rows)
{
    // The table is declared unnamed, so its rows need no "name" and keep the order of `rows`.
    std::string text = std::string("{\"name\": \"") + Row::kTableName +
                       "\", \"named\": false, \"rowSize\": " + std::to_string(Row::kSize) + ",\n \"fields\": [" +
                       Field("id", "u16", Row::kIdOffset) + ", " + Field("animation", "u8", Row::kAnimationOffset) +
                       ", " + Field("moodlets", "vector:u8", Row::kMoodletsOffset) + ", " +
                       Field("topics", "vector:u16", Row::kTopicsOffset) + ", " +
                       Field("trait", "u32", Row::kTraitOffset) + ", " + Field("skill", "u8", Row::kSkillOffset) +
                       ", " + Field("points", "u16", Row::kPointsOffset) + "],\n \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const PassiveInfluenceSourceRow& row = rows[i];
        // Values go out uncut: an animation of 256 is written as 256 and then refused by the
        // compiler's u8 range check.
        text += std::string(i ? ",\n  " : "\n  ") + "{\"id\": " + std::to_string(row.id) +
                ", \"animation\": " + std::to_string(row.animation) + ", \"moodlets\": " + List(row.moodlets) +
                ", \"topics\": " + List(row.topics) + ", \"trait\": " + std::to_string(row.trait) +
                ", \"skill\": " + std::to_string(row.skill) + ", \"points\": " + std::to_string(row.points) + "}";
    }
    return text + "]}";
}

std::string PassiveInfluenceSource(const std::vector<PassiveInfluenceSourceRow>& rows)
{
    return "{\"tables\": [" + PassiveInfluenceTableSource(rows) + "]}";
}

} // namespace tavsdisc
