/*
 * Prints the story progression tables in two views: first the rows as stored, then the actions,
 * delay groups and tunings that DemographicTuningTable builds from the same table set. The table
 * object is constructed before anything is printed, but its load reason is looked at only after
 * the rows. A refused set therefore still shows its rows, which is where the cause can be found.
 */
#include "tools/dump/data/DemographicTuningDump.h"

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/life/story/DemographicTuningFormat.h"
#include "simulation/life/story/DemographicTuningTable.h"

#include <cstdio>
#include <type_traits>

namespace demographicsdump
{

namespace
{

using namespace Simulation::StoryProgression;

// Uses %g, which drops trailing zeros and keeps six significant digits: 0.5 prints as 0.5, where
// std::to_string would give 0.500000.
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Tells three cases apart: null prints none without quotes, an empty string prints as bare quotes,
// and a non-empty name that IsValidAction rejects is marked as unknown.
std::string Text(const char* text)
{
    if (!text)
        return "none";
    std::string out = "\"" + std::string(text) + "\"";
    if (*text && !DemographicTuningTable::IsValidAction(text))
        out += " (unknown)";
    return out;
}

// The separator depends on whether text is still empty, so the first name gets no comma and an
// empty list becomes none.
std::string List(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text.empty() ? "none" : text;
}

// Views an untyped table as rows of type Row. Nothing here checks that the type fits, so the
// caller must choose it by the table's kind and check the row size first.
template <typename Row>
void DescribeRows(const ERQTable<>& table, std::string& out)
{
    const ERQTable<Row> rows(table);
    for (unsigned int i = 0; i < rows.rowCount(); ++i)
    {
        const Row row = rows[i];
        const char* name = rows.RowName(i);
        out += std::string("  ") + (name ? name : "(unnamed)") + ": ";
        float y = 0.0f;
        // This has to be if constexpr: density rows offer Value and Desirability, the others
        // Lower, Upper and Share, and the branch not taken would not compile for the type in hand.
        if constexpr (std::is_same_v<Row, DemographicLotDensity>)
        {
            y = row.Desirability();
            out += "value " + Number(row.Value()) + ", desirability " + Number(y);
        }
        else
        {
            y = row.Share();
            out += "bucket [" + Number(row.Lower()) + ", " + Number(row.Upper()) + "), share " + Number(y);
        }
        // Row 0 alone goes without the "not read" mark on its weight. A share or desirability of 0
        // still counts as a curve point, while -1 gets the "no point" mark.
        out += ", weight " + Number(row.Weight()) + (i == 0 ? "" : " (not read)") + ", raises " + Text(row.Increase()) +
               ", lowers " + Text(row.Decrease()) + (y >= 0.0f ? "" : " (no point: negative)") + "\n";
    }
}

} // namespace

bool DescribeDemographicTuning(const EQTableSet& tables, std::string& out)
{
    const DemographicTuningTable tuning(&tables);
    const ERQTable<DemographicActionRow> actions(tables.getTable(DemographicActionRow::kTableName));
    if (!actions)
        out += std::string("no table \"") + DemographicActionRow::kTableName + "\": no story action is known\n";
    else
    {
        out += std::string("table \"") + DemographicActionRow::kTableName +
               "\": " + std::to_string(actions.rowCount()) + " rows of " + std::to_string(actions.rowSize()) +
               " bytes\n";
        // Rows shorter than the structure are not decoded, as its fields would reach past the row;
        // the count and size printed above still show the mismatch.
        if (actions.rowSize() >= DemographicActionRow::kSize)
        {
            for (unsigned int i = 0; i < actions.rowCount(); ++i)
            {
                const DemographicActionRow row = actions[i];
                const char* name = actions.RowName(i);
                out += "  " + Text(name) + ": weight " + Number(row.Weight()) + ", group " +
                       std::to_string(row.DelayGroup()) + ", delay " + Number(row.MinimumDelay()) + " to " +
                       Number(row.MaximumDelay()) + " days" +
                       (DemographicTuningTable::IsValidAction(name) ? "" : " (ignored)") + "\n";
            }
        }
    }
    // Each info entry ties a table name to the tuning key it feeds and to the row layout it uses.
    // A missing table is reported and the loop goes on with the next.
    for (const DemographicTableInfo& info : kDemographicTables)
    {
        const ERQTable<> table = tables.getTable(info.table);
        if (!table)
        {
            out += std::string("no table \"") + info.table + "\": no tuning \"" + info.key + "\"\n";
            continue;
        }
        out += std::string("table \"") + info.table + "\": " + std::to_string(table.rowCount()) + " rows of " +
               std::to_string(table.rowSize()) + " bytes, tuning \"" + info.key + "\"\n";
        // A table whose rows cannot hold even the tail is listed by count and size alone.
        if (table.rowSize() < DemographicRowTail::kSize)
            continue;
        switch (info.kind)
        {
        case DemographicRowKind::kDensity:
            DescribeRows<DemographicLotDensity>(table, out);
            break;
        case DemographicRowKind::kCareerLevel:
            DescribeRows<DemographicCareerLevel>(table, out);
            break;
        case DemographicRowKind::kRelationship:
            DescribeRows<DemographicRelationshipLiking>(table, out);
            break;
        }
    }
    // The outcome of the construction at the top. On refusal the lists below are left out, and the
    // rows already printed stay in the text.
    if (tuning.GetLoadReason().IsSet())
    {
        out += std::string("refused: ") + tuning.GetLoadReason().GetText() + "\n";
        return false;
    }
    out += "actions:\n";
    for (const auto& [name, action] : tuning.GetActionTunings())
        out += "  \"" + name + "\": weight " + Number(action->GetWeight()) + ", group " +
               std::to_string(action->GetDelayGroup()) + "\n";
    out += "delay groups:\n";
    for (const auto& [group, delay] : tuning.GetDelayTunings())
        out += "  " + std::to_string(group) + ": " + Number(delay->minimumDelay) + " to " +
               Number(delay->maximumDelay) + " days\n";
    out += "tunings:\n";
    for (const auto& [key, entry] : tuning.GetDemographicTunings())
    {
        out += "  \"" + key + "\": weight " + Number(entry->GetWeight()) + ", area " + Number(entry->GetArea()) +
               ", curve ";
        // Collected apart from out so that a curve without points can be told from one with some
        // and printed as none.
        std::string curve;
        for (const EVec2& point : entry->GetCurve()->GetPoints())
            curve += "(" + Number(point.x) + ", " + Number(point.y) + ")";
        out += (curve.empty() ? "none" : curve);
        if (!entry->GetBuckets().empty())
        {
            out += ", buckets ";
            // Buckets print as half-open ranges, x being the lower bound and y the upper one,
            // which is not included.
            for (const EVec2& bucket : entry->GetBuckets())
                out += "[" + Number(bucket.x) + ", " + Number(bucket.y) + ")";
        }
        out += ", raised by " + List(entry->GetIncreaseActions()) + ", lowered by " +
               List(entry->GetDecreaseActions()) + "\n";
    }
    return true;
}

} // namespace demographicsdump
