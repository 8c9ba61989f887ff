/*
 * Builds JSON text for the table compiler by joining strings. The field list takes its offsets
 * from the game's row layout, and each row is written as an object whose keys match the names in
 * that list. The two halves meet in the overload that takes finished row text: the struct overload
 * only turns its rows into such text and hands it on. A name changed in the field list must
 * therefore change in the row loop as well.
 */
#include "tools/disc/gamedata/SkillsDataWriter.h"

#include "simulation/person/motives/SkillsDataRow.h"

namespace tavsdisc
{

namespace
{

using Row = Simulation::Skills::SkillsDataRow;

std::string SkillField(const std::string& name, const char* type, unsigned int offset)
{
    return "{\"name\": \"" + name + "\", \"type\": \"" + type + "\", \"offset\": " + std::to_string(offset) + "}";
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::string SkillsDataFieldsSource()
{
    // The order of the entries is free, because each one carries its own offset.
    std::string text = SkillField("id", "i8", Row::kIdOffset);
    for (int n = 0; n < Row::kCategories; ++n)
        text +=
            ", " + SkillField("category" + std::to_string(n), "u8", Row::kCategoryOffset + static_cast<unsigned>(n));
    text += ", " + SkillField("logic", "u8", Row::kLogicBoostOffset) + ", " +
            SkillField("max", "i8", Row::kMaxLevelOffset) + ", " +
            SkillField("childMax", "u8", Row::kChildMaxLevelOffset);
    // Names count from 1 but the index from 0, and each value takes four bytes: level1 sits at the
    // base offset, level3 at base + 8.
    for (int n = 0; n < Row::kLevels; ++n)
        text += ", " + SkillField("level" + std::to_string(n + 1), "i32",
                                  Row::kLevelPointsOffset + 4 * static_cast<unsigned>(n));
    for (int n = 0; n < Row::kAgeGroups; ++n)
        text += ", " + SkillField("age" + std::to_string(n), "u8", Row::kAgeOffset + static_cast<unsigned>(n));
    return text + ", " + SkillField("icon", "symbol", Row::kIconOffset) + ", " +
           SkillField("nameKey", "u32", Row::kNameKeyOffset) + ", " +
           SkillField("descriptionKey", "u32", Row::kDescriptionKeyOffset);
}

std::string SkillsDataTableSource(const std::string& rowsJson)
{
    return std::string("{\"name\": \"") + Row::kTableName +
           "\", \"named\": false, \"rowSize\": " + std::to_string(Row::kSize) + ",\n \"fields\": [" +
           SkillsDataFieldsSource() + "],\n \"rows\": [" + rowsJson + "]}";
}

std::string SkillsDataTableSource(const std::vector<SkillsDataSourceRow>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const SkillsDataSourceRow& row = rows[i];
        // The comma goes before each row but the first, so no trailing comma breaks the JSON; no
        // rows at all give an empty list.
        text += std::string(i ? ",\n  " : "\n  ") + "{\"id\": " + std::to_string(row.id);
        // The loop bounds come from the row layout and index the fixed arrays of
        // SkillsDataSourceRow, so the two sizes must agree.
        for (int n = 0; n < Row::kCategories; ++n)
            text += ", \"category" + std::to_string(n) + "\": " + Flag(row.categories[n]);
        text += ", \"logic\": " + Flag(row.logicBoost) + ", \"max\": " + std::to_string(row.maxLevel) +
                ", \"childMax\": " + std::to_string(row.childMaxLevel);
        for (int n = 0; n < Row::kLevels; ++n)
            text += ", \"level" + std::to_string(n + 1) + "\": " + std::to_string(row.levelPoints[n]);
        for (int n = 0; n < Row::kAgeGroups; ++n)
            text += ", \"age" + std::to_string(n) + "\": " + Flag(row.ages[n]);
        // Resource names are plain words; an empty one leaves the id 0.
        if (!row.icon.empty())
            text += ", \"icon\": \"" + row.icon + "\"";
        text += ", \"nameKey\": " + std::to_string(row.nameKey) +
                ", \"descriptionKey\": " + std::to_string(row.descriptionKey) + "}";
    }
    return SkillsDataTableSource(text);
}

std::string SkillsDataSource(const std::vector<SkillsDataSourceRow>& rows)
{
    return "{\"tables\": [" + SkillsDataTableSource(rows) + "]}";
}

} // namespace tavsdisc
