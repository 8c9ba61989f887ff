// The counter-model table read from an objects database: its rows as
// resource ids, and the tables it refuses.
#include "presentation/objects/CounterModelTable.h"

#include "foundation/io/EReadReason.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each row is four fields of 4 bytes, 16 in all. The symbols are written as names and read back as
// the ids that ResourceId computes from the same names.
TEST(CounterModelTable, ReadsItsRowsAsResourceIds)
{
    CheckedTables tables(R"({"tables": [{"name": "ECntrMdlLkupTable", "named": false, "rowSize": 16,
        "fields": [{"name": "counter", "type": "symbol", "offset": 0}, {"name": "sink", "type": "symbol", "offset": 4},
                   {"name": "counterWithSink", "type": "symbol", "offset": 8}, {"name": "unused", "type": "u32", "offset": 12}],
        "rows": [{"counter": "c0", "sink": "s0", "counterWithSink": "cs0", "unused": 0},
                 {"counter": "c1", "sink": "s1", "counterWithSink": "cs1", "unused": 7}]}]})");
    std::vector<ECntrMdlLkupNode> rows;
    EReadReason reason;
    ASSERT_TRUE(ReadCounterModelTable(&tables.Tables(), rows, &reason)) << reason.GetText();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].counterModel, tavsdisc::ResourceId("c0"));
    EXPECT_EQ(rows[0].sinkModel, tavsdisc::ResourceId("s0"));
    EXPECT_EQ(rows[0].counterWithSinkModel, tavsdisc::ResourceId("cs0"));
    EXPECT_EQ(rows[1].counterModel, tavsdisc::ResourceId("c1"));
    // The fourth field is carried through unchanged. The 7 differs from the first row's 0, so a
    // reader that took the wrong row would show here.
    EXPECT_EQ(rows[1].unused, 7u);
}

// A table is refused when its name is not found and when its rows are 12 bytes long, too short for
// the fourth field at offset 12.
TEST(CounterModelTable, RefusesAMissingTableAndShortRows)
{
    struct Case
    {
        const char* name;
        const char* source;
    };
    const Case cases[] = {
        {"no table",
         R"({"tables": [{"name": "Other", "named": false, "fields": [{"name": "a", "type": "u32", "offset": 0}],
                          "rows": [{"a": 1}]}]})"},
        {"rows of 12 bytes", R"({"tables": [{"name": "ECntrMdlLkupTable", "named": false, "rowSize": 12,
                          "fields": [{"name": "a", "type": "u32", "offset": 0}], "rows": [{"a": 1}]}]})"},
    };
    for (const Case& c : cases)
    {
        CheckedTables tables(c.source);
        // The vector starts with one row, so finding it empty proves that a failed read clears old
        // rows instead of leaving them.
        std::vector<ECntrMdlLkupNode> rows{ECntrMdlLkupNode{}};
        EReadReason reason;
        EXPECT_FALSE(ReadCounterModelTable(&tables.Tables(), rows, &reason)) << c.name;
        EXPECT_TRUE(rows.empty()) << c.name;
        EXPECT_NE(std::string(reason.GetText()), "") << c.name;
    }
    std::vector<ECntrMdlLkupNode> rows;
    // Without any tables the read fails as well, and the reason may be null when the caller does
    // not want the text.
    EXPECT_FALSE(ReadCounterModelTable(nullptr, rows, nullptr));
}

} // namespace
