/*
 * Builds the compiler source of the demographic tables as JSON text. DemographicTuningSource puts
 * the action table first and the measurement tables after it in the order given, and the two table
 * functions below it can also be used alone for one entry of the list. A measurement table's kind
 * decides both its leading columns and the keys its rows print, so the switch over the kind and
 * the row loop have to change together. The columns after those are shared by the three kinds.
 */
#include "tools/disc/gamedata/DemographicTuningWriter.h"

#include <cstdio>

namespace tavsdisc
{

namespace
{

using namespace Simulation::StoryProgression;

std::string Number(double value)
{
    // With nine significant digits a float reads back unchanged: 0.1f prints as 0.100000001.
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        // A quote or backslash inside the text would end or distort the JSON string, so it gets a
        // backslash in front: a"b becomes "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Field(const char* name, const char* type, unsigned int offset)
{
    return std::string("{\"name\": \"") + name + "\", \"type\": \"" + type +
           "\", \"offset\": " + std::to_string(offset) + "}";
}

std::string TailFields()
{
    // These columns follow the kind's own ones in a measurement table; the names must match the
    // keys that Texts and the row loop print.
    return Field("weight", "f32", DemographicRowTail::kWeightOffset) + ", " +
           Field("increase", "string", DemographicRowTail::kIncreaseOffset) + ", " +
           Field("decrease", "string", DemographicRowTail::kDecreaseOffset);
}

std::string Texts(const DemographicSourceRow& row)
{
    std::string text;
    // The leading comma is part of the piece, so leaving a text out leaves no gap. With increase
    // "A", an empty decrease and emptyTexts false, the result is just the increase key; with
    // emptyTexts true, "decrease": "" follows it.
    if (!row.increase.empty() || row.emptyTexts)
        text += ", \"increase\": " + Quoted(row.increase);
    if (!row.decrease.empty() || row.emptyTexts)
        text += ", \"decrease\": " + Quoted(row.decrease);
    return text;
}

} // namespace

std::string DemographicActionsTableSource(const std::vector<DemographicActionSourceRow>& rows)
{
    using Row = DemographicActionRow;
    std::string text = std::string("{\"name\": \"") + Row::kTableName +
                       "\", \"rowSize\": " + std::to_string(Row::kSize) + ",\n \"fields\": [" +
                       Field("weight", "f32", Row::kWeightOffset) + ", " +
                       Field("delayGroup", "u8", Row::kDelayGroupOffset) + ", " +
                       Field("minimumDelay", "f32", Row::kMinimumDelayOffset) + ", " +
                       Field("maximumDelay", "f32", Row::kMaximumDelayOffset) + "],\n \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const DemographicActionSourceRow& row = rows[i];
        // The row's name is printed although the field list does not declare it as a column.
        text += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + Quoted(row.name) +
                ", \"weight\": " + Number(row.weight) + ", \"delayGroup\": " + std::to_string(row.delayGroup) +
                ", \"minimumDelay\": " + Number(row.minimumDelay) + ", \"maximumDelay\": " + Number(row.maximumDelay) +
                "}";
    }
    return text + "]}";
}

std::string DemographicTableSourceText(const DemographicTableSource& table)
{
    std::string fields;
    switch (table.kind)
    {
    case DemographicRowKind::kDensity:
        fields = Field("value", "f32", DemographicLotDensity::kValueOffset) + ", " +
                 Field("desirability", "f32", DemographicLotDensity::kDesirabilityOffset);
        break;
    case DemographicRowKind::kCareerLevel:
        fields = Field("lower", "u8", DemographicCareerLevel::kLowerOffset) + ", " +
                 Field("upper", "u8", DemographicCareerLevel::kUpperOffset) + ", " +
                 Field("share", "f32", DemographicCareerLevel::kShareOffset);
        break;
    case DemographicRowKind::kRelationship:
        fields = Field("lower", "i16", DemographicRelationshipLiking::kLowerOffset) + ", " +
                 Field("upper", "i16", DemographicRelationshipLiking::kUpperOffset) + ", " +
                 Field("share", "f32", DemographicRelationshipLiking::kShareOffset);
        break;
    }
    std::string text = "{\"name\": " + Quoted(table.table) +
                       ", \"rowSize\": " + std::to_string(DemographicRowTail::kSize) + ",\n \"fields\": [" + fields +
                       ", " + TailFields() + "],\n \"rows\": [";
    for (std::size_t i = 0; i < table.rows.size(); ++i)
    {
        const DemographicSourceRow& row = table.rows[i];
        // Rows are named by position, counted from 1: Row1, Row2 and so on. Reordering the source
        // rows therefore moves the names to other values.
        text += std::string(i ? ",\n  " : "\n  ") + "{\"name\": \"Row" + std::to_string(i + 1) + "\"";
        // A density row prints lower as its value and leaves upper unused. The bucket kinds have
        // integer columns, so their bounds are cut toward zero: 2.9 prints as 2 and -0.5 as 0.
        if (table.kind == DemographicRowKind::kDensity)
            text += ", \"value\": " + Number(row.lower) + ", \"desirability\": " + Number(row.y);
        else
            text += ", \"lower\": " + std::to_string(static_cast<int>(row.lower)) +
                    ", \"upper\": " + std::to_string(static_cast<int>(row.upper)) + ", \"share\": " + Number(row.y);
        text += ", \"weight\": " + Number(row.weight) + Texts(row) + "}";
    }
    return text + "]}";
}

std::string DemographicTuningSource(const std::vector<DemographicActionSourceRow>& actions,
                                    const std::vector<DemographicTableSource>& tables)
{
    std::string text = "{\"tables\": [" + DemographicActionsTableSource(actions);
    for (const DemographicTableSource& table : tables)
        text += ",\n" + DemographicTableSourceText(table);
    return text + "]}";
}

} // namespace tavsdisc
