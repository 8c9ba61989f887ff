/*
 * Builds the commodity table's compiler source as JSON text by plain string concatenation.
 * CommodityTuningTableSource first declares the columns, with offsets taken from the row layout,
 * then prints the rows in the order given, and CommodityTuningSource wraps that one table in a
 * "tables" list. Values are tied to columns by name, so a column renamed in the field list has to
 * be renamed in the row text too.
 */
#include "tools/disc/gamedata/CommodityTuningWriter.h"

#include "simulation/person/motives/CommodityTuningRow.h"

#include <cstdio>

namespace tavsdisc
{

namespace
{

using Row = Simulation::CommodityTuningRow;

std::string Number(double value)
{
    // Nine significant digits are enough for a float to read back as the same value; the longest
    // such text, like -1.17549435e-38, takes 15 of the 40 characters.
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string List(const std::vector<float>& values)
{
    std::string text = "[";
    // The comma goes before an element unless it is the first, so {0, 1} gives "[0, 1]" and an
    // empty curve gives "[]".
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + Number(values[i]);
    return text + "]";
}

std::string Field(const char* name, const char* type, unsigned int offset)
{
    return std::string("{\"name\": \"") + name + "\", \"type\": \"" + type +
           "\", \"offset\": " + std::to_string(offset) + "}";
}

} // namespace

std::string CommodityTuningTableSource(const std::vector<CommodityTuningSourceRow>& rows)
{
    std::string text =
        std::string("{\"name\": \"") + Row::kTableName +
        "\", \"named\": false, \"rowSize\": " + std::to_string(Row::kSize) + ",\n \"fields\": [" +
        Field("kind", "u32", Row::kKindOffset) + ", " + Field("stage", "u8", Row::kStageOffset) + ", " +
        Field("weight", "u16", Row::kWeightOffset) + ", " + Field("decayHours", "f32", Row::kDecayTimeOffset) + ", " +
        Field("spare0", "f32", Row::kFirstSpareOffset) + ", " + Field("spare1", "f32", Row::kSecondSpareOffset) + ", " +
        Field("desireCurve", "vector:f32", Row::kDesireCurveOffset) + ", " +
        Field("timeOfDayCurve", "vector:f32", Row::kTimeOfDayCurveOffset) + "],\n \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const CommodityTuningSourceRow& row = rows[i];
        text += std::string(i ? ",\n  " : "\n  ") + "{\"kind\": " + std::to_string(row.kind) +
                ", \"stage\": " + std::to_string(row.stage) + ", \"weight\": " + std::to_string(row.weight) +
                ", \"decayHours\": " + Number(row.decayHours) + ", \"spare0\": " + Number(row.spare[0]) +
                ", \"spare1\": " + Number(row.spare[1]) + ", \"desireCurve\": " + List(row.desireCurve) +
                ", \"timeOfDayCurve\": " + List(row.timeOfDayCurve) + "}";
    }
    return text + "]}";
}

std::string CommodityTuningSource(const std::vector<CommodityTuningSourceRow>& rows)
{
    return "{\"tables\": [" + CommodityTuningTableSource(rows) + "]}";
}

} // namespace tavsdisc
