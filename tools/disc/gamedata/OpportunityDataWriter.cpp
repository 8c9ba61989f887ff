/*
 * Turns opportunity definitions into the JSON-like source text of five linked tables: the
 * definitions themselves, and the events, requirements, rewards and objects they refer to. Each
 * definition is walked once; its optional sub-records are appended to shared lists as named rows,
 * and the definition's own text keeps just those names, or null where a sub-record is absent. The
 * tables are put together after that walk, since the shared lists are complete only then. Each
 * table also carries its row size and the byte offset of its fields, taken from the constants in
 * the opportunityformat namespace.
 */
#include "tools/disc/gamedata/OpportunityDataWriter.h"

#include "simulation/life/opportunities/OpportunityFormat.h"

namespace tavsdisc
{

namespace
{

using namespace opportunityformat;

// One column of a table: its key in the row text, its storage type and its byte offset within the
// binary row. A type starting with "row:" marks a reference to a row of the table named after the
// colon.
struct FieldSpec
{
    // Owned text, because numbered names such as "requirement1" are built at run time; the type
    // can stay a bare pointer as it is given string literals.
    std::string name;
    const char* type;
    unsigned int offset;
};

std::string Fields(const std::vector<FieldSpec>& fields)
{
    std::string text = "[";
    // The separator goes before each item but the first, so an empty list gives "[]" and there is
    // no trailing comma.
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += std::string(i ? ", " : "") + "{\"name\": \"" + fields[i].name + "\", \"type\": \"" + fields[i].type +
                "\", \"offset\": " + std::to_string(fields[i].offset) + "}";
    return text + "]";
}

// Wraps finished row texts in a table header. Rows are inserted as they stand, so each must
// already be a complete braced object. With named set, the rows carry a "name" member that
// references elsewhere can use.
std::string Table(const char* name, bool named, unsigned int size, const std::vector<FieldSpec>& fields,
                  const std::vector<std::string>& rows)
{
    std::string text = std::string("{\"name\": \"") + name + "\", \"named\": " + (named ? "true" : "false") +
                       ", \"rowSize\": " + std::to_string(size) + ",\n \"fields\": " + Fields(fields) +
                       ",\n \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += std::string(i ? ",\n  " : "\n  ") + rows[i];
    return text + "]}";
}

// The leading comma means this can only follow a member already written. Taking long long lets
// unsigned 32-bit and negative values both print exactly, and makes byte-sized values print as
// numbers, not characters.
std::string Pair(const std::string& name, long long value)
{
    return ", \"" + name + "\": " + std::to_string(value);
}

// An empty row name stands for an absent sub-record and becomes an unquoted null; any other name
// is quoted. Like Pair, it starts with a comma.
std::string Ref(const std::string& name, const std::string& row)
{
    return ", \"" + name + "\": " + (row.empty() ? std::string("null") : "\"" + row + "\"");
}

// Each sub-record becomes a row named after its definition row and slot.
struct SubRows
{
    // These lists are shared by all definitions of one run. Equal sub-records are not merged, so
    // two definitions with the same event add two rows.
    std::vector<std::string> events, requirements, rewards, objects;

    std::string Event(const std::optional<OpportunityEventSource>& e, const std::string& name)
    {
        // An absent record adds no row and returns an empty name, which Ref turns into null. The
        // other three methods follow the same convention.
        if (!e)
            return {};
        events.push_back("{\"name\": \"" + name + "\"" + Pair("id", e->id) + Pair("subId", e->subId) +
                         Pair("countType", e->countType) + Pair("count", e->count) + "}");
        return name;
    }
    std::string Requirement(const std::optional<OpportunityRequirementSource>& r, const std::string& name)
    {
        if (!r)
            return {};
        requirements.push_back("{\"name\": \"" + name + "\"" + Pair("kind", r->kind) + Pair("value", r->value) +
                               Pair("minimum", r->minimum) + Pair("maximum", r->maximum) + "}");
        return name;
    }
    std::string Reward(const std::optional<OpportunityRewardSource>& r, const std::string& name)
    {
        if (!r)
            return {};
        rewards.push_back("{\"name\": \"" + name + "\"" + Pair("type", r->type) + Pair("data", r->data) +
                          Pair("amount", r->amount) + "}");
        return name;
    }
    std::string Object(const std::optional<OpportunityObjectSource>& o, const std::string& name)
    {
        if (!o)
            return {};
        objects.push_back("{\"name\": \"" + name + "\"" + Pair("kind", o->kind) + Pair("value", o->value) +
                          Pair("extra", o->extra) + "}");
        return name;
    }
};

// The order matters: the position here is also the index into a definition's textKeys.
const char* const kTextNames[8] = {"titleKey",      "descriptionKey",          "hintKey",
                                   "completionKey", "secondaryCompletionKey",  "failureKey",
                                   "progressKey",   "targetInteractionNameKey"};

std::vector<FieldSpec> DefinitionFields()
{
    std::vector<FieldSpec> fields = {{"opportunity", "u32", kNameAt}};
    // The first seven text keys lie side by side, four bytes each, so the last of them is at
    // kTextKeysAt + 24. The eighth has an offset of its own and is added in the list below.
    for (unsigned int i = 0; i < 7; ++i)
        fields.push_back({kTextNames[i], "u32", kTextKeysAt + 4 * i});
    std::vector<FieldSpec> more = {
        {"careerId", "u8", kCareerIdAt},
        {"icon", "u32", kIconAt},
        {"flag40", "u8", kFlag40At},
        {"ordered", "u8", kIsOrderedAt},
        {"timingKind", "u8", kTimingKindAt},
        {"timeoutDays", "u8", kTimeoutDaysAt},
        {"timeoutTimeOfDay", "i32", kTimeoutTimeOfDayAt},
        {"event1", "row:OpportunityEventData", kEventRefsAt},
        {"event2", "row:OpportunityEventData", kEventRefsAt + 4},
        {"event3", "row:OpportunityEventData", kEventRefsAt + 8},
        {"completion", "row:OpportunityEventData", kCompletionEventAt},
        {"category", "u8", kCategoryAt},
        {"targetType", "u8", kTargetTypeAt},
        {"targetData", "u8", kTargetDataAt},
        {kTextNames[7], "u32", kTargetInteractionNameAt},
        {"byte84", "u8", kByte84At},
        {"targetLength", "u8", kTargetLengthAt},
        {"targetDays", "u8", kTargetDaysAt},
        {"targetStartTime", "i32", kTargetStartTimeAt},
        {"targetEndTime", "i32", kTargetEndTimeAt},
        {"targetObject", "row:OpportunityObjectData", kTargetObjectAt},
        {"targetItemsRequired", "u8", kTargetItemsRequiredAt},
        {"targetItemsDeleted", "u8", kTargetItemsDeletedAt},
        {"startObject", "row:OpportunityObjectData", kStartObjectAt},
        {"startObjectState", "u8", kStartObjectStateAt},
        {"objectRequired", "u8", kObjectRequiredAt},
        {"startObjectCounted", "u8", kStartObjectCountedAt},
        {"byte140", "u8", kByte140At},
        {"byte208", "u8", kByte208At},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    for (unsigned int i = 0; i < 4; ++i)
        fields.push_back(
            {"requirement" + std::to_string(i + 1), "row:OpportunityRequirementData", kRequirementRefsAt + 4 * i});
    // Rewards and failure rewards alternate in this list but fill two separate runs of offsets, so
    // the order of the fields here does not set their place in the row.
    for (unsigned int i = 0; i < 3; ++i)
    {
        fields.push_back({"reward" + std::to_string(i + 1), "row:OpportunityRewardData", kRewardRefsAt + 4 * i});
        fields.push_back(
            {"failureReward" + std::to_string(i + 1), "row:OpportunityRewardData", kFailureRewardRefsAt + 4 * i});
    }
    return fields;
}

} // namespace

// Returns the five tables separated by commas, without an enclosing list, so they can be placed
// among other tables. With no input rows, each table is still written, with an empty row list.
std::string OpportunityTablesSource(const std::vector<OpportunityDataSourceRow>& rows)
{
    SubRows sub;
    std::vector<std::string> definitions;
    for (std::size_t n = 0; n < rows.size(); ++n)
    {
        const OpportunityDataSourceRow& row = rows[n];
        // The definition's index keeps sub-row names unique even if two definitions share the same
        // name value: the first event of rows[2] becomes "o2_event1".
        const std::string prefix = "o" + std::to_string(n) + "_";
        std::string text = "{\"opportunity\": " + std::to_string(row.name);
        // All eight keys are written here, the eighth included, as values are matched to fields by
        // name.
        for (int i = 0; i < 8; ++i)
            text += Pair(kTextNames[i], row.textKeys[i]);
        text += Pair("careerId", row.careerId) + Pair("icon", row.icon) + Pair("flag40", row.flag40) +
                Pair("ordered", row.ordered) + Pair("timingKind", row.timingKind) +
                Pair("timeoutDays", row.timeoutDays) + Pair("timeoutTimeOfDay", row.timeoutTimeOfDay);
        for (int i = 0; i < 3; ++i)
        {
            const std::string slot = "event" + std::to_string(i + 1);
            text += Ref(slot, sub.Event(row.events[i], prefix + slot));
        }
        text += Ref("completion", sub.Event(row.completion, prefix + "completion"));
        // C++ does not fix which of the two Object calls below runs first, so the target and start
        // rows may be appended in either order. The references hold names, not positions, and are
        // unaffected.
        text +=
            Pair("category", row.category) + Pair("targetType", row.targetType) + Pair("targetData", row.targetData) +
            Pair("byte84", row.byte84) + Pair("targetLength", row.targetLength) + Pair("targetDays", row.targetDays) +
            Pair("targetStartTime", row.targetStartTime) + Pair("targetEndTime", row.targetEndTime) +
            Ref("targetObject", sub.Object(row.targetObject, prefix + "target")) +
            Pair("targetItemsRequired", row.targetItemsRequired) + Pair("targetItemsDeleted", row.targetItemsDeleted) +
            Ref("startObject", sub.Object(row.startObject, prefix + "start")) +
            Pair("startObjectState", row.startObjectState) + Pair("objectRequired", row.objectRequired) +
            Pair("startObjectCounted", row.startObjectCounted) + Pair("byte140", row.byte140) +
            Pair("byte208", row.byte208);
        for (int i = 0; i < 4; ++i)
        {
            const std::string slot = "requirement" + std::to_string(i + 1);
            text += Ref(slot, sub.Requirement(row.requirements[i], prefix + slot));
        }
        for (int i = 0; i < 3; ++i)
        {
            const std::string slot = "reward" + std::to_string(i + 1);
            const std::string failure = "failureReward" + std::to_string(i + 1);
            text += Ref(slot, sub.Reward(row.rewards[i], prefix + slot));
            text += Ref(failure, sub.Reward(row.failureRewards[i], prefix + failure));
        }
        definitions.push_back(text + "}");
    }
    // Definition rows have no "name" member, hence false here; the four tables that are referred
    // to pass true.
    return Table(kTableName, false, kRowSize, DefinitionFields(), definitions) + ",\n" +
           Table(kEventTableName, true, kEventSize,
                 {{"id", "u32", kEventIdAt},
                  {"subId", "i32", kEventSubIdAt},
                  {"countType", "u8", kEventCountTypeAt},
                  {"count", "i16", kEventCountAt}},
                 sub.events) +
           ",\n" +
           Table(kRequirementTableName, true, kRequirementSize,
                 {{"kind", "u8", kRequirementKindAt},
                  {"value", "i32", kRequirementValueAt},
                  {"minimum", "u8", kRequirementMinimumAt},
                  {"maximum", "u8", kRequirementMaximumAt}},
                 sub.requirements) +
           ",\n" +
           Table(kRewardTableName, true, kRewardSize,
                 {{"type", "u8", kRewardTypeAt}, {"data", "u8", kRewardDataAt}, {"amount", "i16", kRewardAmountAt}},
                 sub.rewards) +
           ",\n" +
           Table(kObjectTableName, true, kObjectSize,
                 {{"kind", "u8", kObjectKindAt}, {"value", "i32", kObjectValueAt}, {"extra", "i32", kObjectExtraAt}},
                 sub.objects);
}

std::string OpportunityDataSource(const std::vector<OpportunityDataSourceRow>& rows)
{
    // Adds the outer object that makes the table list a complete source by itself.
    return "{\"tables\": [" + OpportunityTablesSource(rows) + "]}";
}

} // namespace tavsdisc
