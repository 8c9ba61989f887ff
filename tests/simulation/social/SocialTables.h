// The six social tables as text for the disc's table compiler, their field
// offsets taken from the row layouts: tests compile the rows they need, the
// fuzz seeds a set of each.
#pragma once

#include "simulation/social/data/SocialDataRows.h"

#include <string>

namespace socialtest
{

// Describes one column as a JSON object: "id", "u8" and 4 give {"name": "id", "type": "u8",
// "offset": 4}. The offset counts bytes from the start of the row. Name and type are pasted in
// unescaped, so neither may hold a quote or a backslash.
inline std::string Field(const char* name, const char* type, unsigned int offset)
{
    return std::string(R"({"name": ")") + name + R"(", "type": ")" + type + R"(", "offset": )" +
           std::to_string(offset) + "}";
}

// Puts the ready-made field and row lists between brackets just as they come. Callers join the
// entries with commas themselves and leave none at the end, or the JSON breaks; an empty rows
// string gives an empty list, which is still valid.
inline std::string Table(const char* name, unsigned int rowSize, const std::string& fields, const std::string& rows)
{
    return std::string(R"({"name": ")") + name + R"(", "named": false, "rowSize": )" + std::to_string(rowSize) +
           R"(, "fields": [)" + fields + R"(], "rows": [)" + rows + "]}";
}

// Rows: {"id", "nameKey", "positive", "context", "shown"}.
inline std::string CommodityDefTable(const std::string& rows)
{
    using Row = Simulation::Socializing::CommodityDefDataRow;
    // A row need not give every column: the relationship fixture writes id and positive, adds
    // context for one commodity, and leaves out nameKey and shown.
    return Table(Row::kTableName, Row::kSize,
                 Field("id", "u8", Row::kIdOffset) + ", " + Field("nameKey", "string", Row::kNameKeyOffset) + ", " +
                     Field("positive", "u8", Row::kPositiveOffset) + ", " +
                     Field("context", "u8", Row::kContextFlagOffset) + ", " + Field("shown", "u8", Row::kShownOffset),
                 rows);
}

// Rows: {"name", "s1" ... "s10"}.
inline std::string CommodityTabTable(const std::string& rows)
{
    using Row = Simulation::Socializing::CommodityTabDataRow;
    std::string fields = Field("name", "string", Row::kNameOffset);
    // Columns are named from 1 but stored from 0, as floats of four bytes side by side: s1 sits at
    // the first score's offset and s3 eight bytes after it. The name has no comma before it, so
    // each score brings its own.
    for (int column = 1; column <= Row::kColumns; ++column)
        fields += ", " + Field(("s" + std::to_string(column)).c_str(), "f32",
                               Row::kFirstScoreOffset + 4 * static_cast<unsigned int>(column - 1));
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

inline std::string ActionTable(const std::string& rows)
{
    using Row = Simulation::Socializing::SocialActionDataRow;
    // The type tells how a row writes the value: a bare number for u8, u16, i16 and u32, quoted
    // text for string, and a bracketed list for vector:u32. So the ages are text while the traits
    // are lists of numbers. Rows find a column by its name, so renaming one here means changing
    // the rows that use it.
    const std::string fields =
        Field("id", "u16", Row::kIdOffset) + ", " + Field("nameKey", "string", Row::kNameKeyOffset) + ", " +
        Field("ruleGroup", "u8", Row::kRuleGroupOffset) + ", " + Field("actorAges", "string", Row::kActorAgesOffset) +
        ", " + Field("targetAges", "string", Row::kTargetAgesOffset) + ", " +
        Field("householdAutonomy", "u8", Row::kHouseholdAutonomyOffset) + ", " +
        Field("neverAutonomous", "u8", Row::kNeverAutonomousOffset) + ", " +
        Field("commodity", "u8", Row::kCommodityOffset) + ", " +
        Field("requiredTraits", "vector:u32", Row::kRequiredTraitsOffset) + ", " +
        Field("forbiddingTraits", "vector:u32", Row::kForbiddingTraitsOffset) + ", " +
        Field("autonomyForbiddingTraits", "vector:u32", Row::kAutonomyForbiddingTraitsOffset) + ", " +
        Field("encouragingTraits", "vector:u32", Row::kEncouragingTraitsOffset) + ", " +
        Field("knownTargetTraits", "vector:u32", Row::kKnownTargetTraitsOffset) + ", " +
        Field("notWhilePregnant", "u8", Row::kNotWhilePregnantOffset) + ", " +
        Field("notWhileCarryingBaby", "u8", Row::kNotWhileCarryingBabyOffset) + ", " +
        Field("test", "string", Row::kTestNameOffset) + ", " + Field("coolDown", "u8", Row::kCoolDownDaysOffset) +
        ", " + Field("lowestLiking", "i16", Row::kLowestLikingOffset) + ", " +
        Field("highestLiking", "i16", Row::kHighestLikingOffset) + ", " +
        Field("lowestLoops", "u8", Row::kLowestLoopsOffset) + ", " +
        Field("highestLoops", "u8", Row::kHighestLoopsOffset) + ", " + Field("chances", "u8", Row::kChancesOffset) +
        ", " + Field("recharges", "u8", Row::kRechargesOffset) + ", " +
        Field("leaveAfter", "u8", Row::kLeaveAfterOffset) + ", " + Field("jealousy", "u8", Row::kJealousyOffset) +
        ", " + Field("contextOnRequest", "u8", Row::kContextOnRequestOffset) + ", " +
        Field("repeatable", "u8", Row::kRepeatableOffset) + ", " + Field("topLevel", "u8", Row::kTopLevelOffset) +
        ", " + Field("balloon", "u32", Row::kBalloonOffset);
    return Table(Row::kTableName, Row::kSize, fields, rows);
}

inline std::string ActiveTopicTable(const std::string& rows)
{
    using Row = Simulation::Socializing::ActiveTopicDataRow;
    // The topic id is two bytes wide, the same width as the key of the topic's listed actions in
    // ATActionTable, so one number can be written in both tables.
    return Table(Row::kTableName, Row::kSize,
                 Field("id", "u16", Row::kIdOffset) + ", " + Field("shareable", "u8", Row::kShareableOffset) + ", " +
                     Field("maxAgeHours", "u32", Row::kMaxAgeHoursOffset) + ", " +
                     Field("importance", "u32", Row::kImportanceOffset) + ", " +
                     Field("limitedEvent", "u8", Row::kLimitedEventOffset) + ", " +
                     Field("test", "string", Row::kTestNameOffset) + ", " +
                     Field("strangers", "u8", Row::kOfferedToStrangersOffset) + ", " +
                     Field("once", "u8", Row::kOncePerConversationOffset),
                 rows);
}

// Rows: {"key", "states", "first", "second"}.
template <class Row>
std::string ListedActionsTable(const char* keyType, const std::string& rows)
{
    // One body serves two tables whose rows differ only in the width of the key. Row must supply
    // the table name, the size and the four offsets used here; the key type is passed as text, so
    // the caller has to keep it in step with that row's layout.
    return Table(Row::kTableName, Row::kSize,
                 Field("key", keyType, Row::kKeyOffset) + ", " + Field("states", "vector:u8", Row::kStatesOffset) +
                     ", " + Field("first", "vector:u16", Row::kFirstActionsOffset) + ", " +
                     Field("second", "vector:u16", Row::kSecondActionsOffset),
                 rows);
}

inline std::string ATActionTable(const std::string& rows)
{
    // Keyed by a two-byte number, so keys above 255 fit here.
    return ListedActionsTable<Simulation::Socializing::ATActionDataRow>("u16", rows);
}

inline std::string STCActionTable(const std::string& rows)
{
    // Keyed by a single byte, so a key must stay within 0 to 255.
    return ListedActionsTable<Simulation::Socializing::STCActionDataRow>("u8", rows);
}

// The compiler's source over the given tables, comma separated.
inline std::string Source(const std::string& tables)
{
    // The outermost wrapper, applied once around all tables of a compilation. Several tables are
    // joined by the caller, as the relationship fixture does with its states, contexts and
    // commodities, separated by ", ".
    return R"({"tables": [)" + tables + "]}";
}

} // namespace socialtest
