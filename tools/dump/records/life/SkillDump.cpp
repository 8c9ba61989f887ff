/*
 * Describes the skills table row by row, using SkillManager's own test to tell which rows count.
 * The table is opened through a checked reader, and a refused or absent table ends the description
 * early with a line saying so. For the rest, each row is either skipped with a reason or printed
 * with its tuning.
 */
#include "tools/dump/records/life/SkillDump.h"

#include "simulation/person/motives/SkillManager.h"

#include <cstdio>
#include <set>

using Simulation::Skills::SkillManager;
using Simulation::Skills::SkillsDataRow;

namespace
{

std::string Hex(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Reads `count` bytes starting at offset `first` and lists the positions of the nonzero ones: the
// bytes 0, 1, 0, 1 give "1 3", and all zeros give "none".
std::string Flags(const SkillsDataRow& row, unsigned int first, int count)
{
    std::string text;
    for (int n = 0; n < count; ++n)
        if (row.U8(first + static_cast<unsigned int>(n)) != 0)
            text += (text.empty() ? "" : " ") + std::to_string(n);
    return text.empty() ? "none" : text;
}

} // namespace

std::string DescribeSkillTable(const EQTableSet& tables, bool* passes)
{
    EReadReason reason;
    const ERQCheckedTable<SkillsDataRow> table(&tables, &reason);
    if (passes)
        *passes = !table.Refused();
    // Refusal is tested before absence so that its reason gets printed.
    if (table.Refused())
        return std::string("table \"") + SkillsDataRow::kTableName + "\" refused: " + reason.GetText() +
               "\n  every skill without a row\n";
    if (!table)
        return std::string("no table \"") + SkillsDataRow::kTableName + "\": every skill without a row\n";
    std::string text = std::string("table \"") + SkillsDataRow::kTableName + "\": " + std::to_string(table.rowCount()) +
                       " rows of " + std::to_string(table.rowSize()) + " bytes\n";
    std::set<int> taken;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const SkillsDataRow row = table[i];
        text += "  row " + std::to_string(i) + " skill " + std::to_string(row.Id()) + ": ";
        // This test comes before the id is recorded, so a skipped row does not claim its skill and
        // a later valid row can still take it.
        if (const char* why = SkillManager::WhyRowIsSkipped(row))
        {
            text += std::string("skipped, ") + why + "\n";
            continue;
        }
        // The first usable row for a skill wins; insert reports false when the id is already in
        // the set.
        if (!taken.insert(row.Id()).second)
        {
            text += "skipped, an earlier row has the skill\n";
            continue;
        }
        text += "maximum " + std::to_string(row.MaxLevel()) + " (children " + std::to_string(row.ChildMaxLevel()) +
                "), points";
        // The points are 4-byte integers in a row, so level index 2 is read 8 bytes past the
        // offset. They print as "points 0/10/20".
        for (int n = 0; n < SkillsDataRow::kLevels; ++n)
            text += (n ? "/" : " ") +
                    std::to_string(row.I32(SkillsDataRow::kLevelPointsOffset + 4 * static_cast<unsigned int>(n)));
        text += ", categories " + Flags(row, SkillsDataRow::kCategoryOffset, SkillsDataRow::kCategories) +
                (row.U8(SkillsDataRow::kLogicBoostOffset) != 0 ? ", faster with Logic" : "") + ", ages " +
                Flags(row, SkillsDataRow::kAgeOffset, SkillsDataRow::kAgeGroups) + ", icon " + Hex(row.Icon()) +
                ", name key " + std::to_string(row.NameKey()) + ", description key " +
                std::to_string(row.DescriptionKey()) + "\n";
    }
    return text;
}
