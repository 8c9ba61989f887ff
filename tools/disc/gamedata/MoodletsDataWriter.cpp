/*
 * Builds the moodlet table's compiler source as JSON text. MoodletsDataTableSource declares the
 * columns at the offsets of the row layout and then prints one object per row in the order given;
 * MoodletsDataSource wraps the result as a whole document. Field list and row text are written
 * separately and meet by column name, so a new column has to be added to both.
 */
#include "tools/disc/gamedata/MoodletsDataWriter.h"

#include "simulation/person/mood/MoodletsDataRow.h"

namespace tavsdisc
{

namespace
{

using Row = Simulation::Moodlets::MoodletsDataRow;

std::string Field(const char* name, const char* type, unsigned int offset)
{
    return std::string("{\"name\": \"") + name + "\", \"type\": \"" + type +
           "\", \"offset\": " + std::to_string(offset) + "}";
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        // Without the backslash a quote in the text would close the JSON string early: say "hi" is
        // written as "say \"hi\"". An empty text gives a pair of quotes, not a missing value.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string MoodletsDataTableSource(const std::vector<MoodletsDataSourceRow>& rows)
{
    // Here name is a declared u8 column holding a number, and the table says "named": false. The
    // type in a Field call sets the column's width, while the source row keeps the numbers as int
    // or unsigned int without a range check.
    std::string text =
        std::string("{\"name\": \"") + Row::kTableName +
        "\", \"named\": false, \"rowSize\": " + std::to_string(Row::kSize) + ",\n \"fields\": [" +
        Field("name", "u8", Row::kNameOffset) + ", " + Field("nameKey", "u32", Row::kNameKeyOffset) + ", " +
        Field("descriptionKey", "u32", Row::kDescriptionKeyOffset) + ", " +
        Field("helpTextKey", "u32", Row::kHelpTextKeyOffset) + ", " +
        Field("firstPersonKey", "u32", Row::kFirstPersonKeyOffset) + ", " +
        Field("category", "u8", Row::kCategoryOffset) + ", " + Field("permanent", "u8", Row::kPermanentOffset) + ", " +
        Field("axis", "u8", Row::kAxisOffset) + ", " + Field("polarity", "u8", Row::kPolarityOffset) + ", " +
        Field("effect", "i32", Row::kEffectOffset) + ", " + Field("delay", "i32", Row::kDelayOffset) + ", " +
        Field("timeout", "i32", Row::kTimeoutOffset) + ", " + Field("autoSolve", "u8", Row::kAutoSolveOffset) + ", " +
        Field("solveTime", "i32", Row::kSolveTimeOffset) + ", " + Field("extreme", "u8", Row::kExtremeOffset) + ", " +
        Field("facialIdle", "string", Row::kFacialIdleOffset) + ", " +
        Field("increased", "u16", Row::kIncreasedOffset) + ", " + Field("reduced", "u16", Row::kReducedOffset) + ", " +
        Field("shader", "u32", Row::kShaderOffset) + ", " + Field("topic", "i32", Row::kTopicOffset) + ", " +
        Field("balloon", "u8", Row::kBalloonOffset) + "],\n \"rows\": [";
    // The separator is put before a row, so no comma trails after the last one, which JSON would
    // reject. No rows at all give an empty list.
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const MoodletsDataSourceRow& row = rows[i];
        // The minute members print under shorter keys: delayMinutes becomes delay and
        // timeoutMinutes becomes timeout, the names the field list uses. The default timeout of -1
        // is printed like other values, which the signed i32 column allows.
        text += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + std::to_string(row.name) +
                ", \"nameKey\": " + std::to_string(row.nameKey) +
                ", \"descriptionKey\": " + std::to_string(row.descriptionKey) +
                ", \"helpTextKey\": " + std::to_string(row.helpTextKey) +
                ", \"firstPersonKey\": " + std::to_string(row.firstPersonKey) +
                ", \"category\": " + std::to_string(row.category) +
                ", \"permanent\": " + std::to_string(row.permanent) + ", \"axis\": " + std::to_string(row.axis) +
                ", \"polarity\": " + std::to_string(row.polarity) + ", \"effect\": " + std::to_string(row.effect) +
                ", \"delay\": " + std::to_string(row.delayMinutes) +
                ", \"timeout\": " + std::to_string(row.timeoutMinutes) +
                ", \"autoSolve\": " + std::to_string(row.autoSolve) +
                ", \"solveTime\": " + std::to_string(row.solveTime) + ", \"extreme\": " + std::to_string(row.extreme) +
                ", \"facialIdle\": " + Quoted(row.facialIdle) + ", \"increased\": " + std::to_string(row.increased) +
                ", \"reduced\": " + std::to_string(row.reduced) + ", \"shader\": " + std::to_string(row.shader) +
                ", \"topic\": " + std::to_string(row.topic) + ", \"balloon\": " + std::to_string(row.balloon) + "}";
    }
    return text + "]}";
}

std::string MoodletsDataSource(const std::vector<MoodletsDataSourceRow>& rows)
{
    return "{\"tables\": [" + MoodletsDataTableSource(rows) + "]}";
}

} // namespace tavsdisc
