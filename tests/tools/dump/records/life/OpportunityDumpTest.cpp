/*
 * Covers the dumps of a single opportunity status and of the manager record that holds several.
 * Both start from a spec struct, which the writer turns into bytes for a given save version and
 * the describer turns back into text under the same version. The manager's test reuses the status
 * built for the first one, so a change to its values shows up in both.
 */
#include "tools/dump/records/life/OpportunityDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

OpportunityStatusSpec Counted()
{
    OpportunityStatusSpec status;
    status.name = 11;
    status.partnerGUID = 77;
    status.targetId = 5;
    status.deadline = 90000;
    status.alarms = {3};
    // In the dump this reads as event 24/3 with count type 1 and 2 to go, so the last number is
    // what remains to be counted. The status field is left at its default, which is described as
    // active.
    status.events = {{24, 3, 1, 2}};
    return status;
}

TEST(OpportunityDump, AStatusRecordReadsBackWithItsEvents)
{
    const std::vector<unsigned char> record = WriteOpportunityStatusRecord(Counted(), 226);
    bool passes = false;
    const std::string text = DescribeOpportunityStatusRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "opportunity 11: active, partner 77, since 0 s, deadline 90000 s, target 5 (aimed)")) << text;
    EXPECT_TRUE(Has(text, "event 24/3: 2 to go, count type 1")) << text;
    // Before 205 the target is not written.
    EXPECT_EQ(WriteOpportunityStatusRecord(Counted(), 200).size(), record.size() - 5);
}

TEST(OpportunityDump, AManagerRecordListsEachRole)
{
    OpportunityManagerSpec spec;
    spec.active = {Counted()};
    OpportunityStatusSpec done;
    done.name = 4;
    done.status = 5;
    OpportunityStatusSpec offered;
    offered.name = 9;
    // Status 0 is described as offered and 5 as completed. The word in front of the name comes
    // from the list the status is in: active gives "taken", requests gives "offered as a giver".
    offered.status = 0;
    spec.completed = {done};
    spec.requests = {offered};
    spec.lastRefresh = 21600;
    bool passes = false;
    const std::string text = DescribeOpportunityManagerRecord(WriteOpportunityManagerRecord(spec, 226), 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "taken 11: active")) << text;
    EXPECT_TRUE(Has(text, "completed 4: completed")) << text;
    EXPECT_TRUE(Has(text, "offered as a giver 9: offered")) << text;
    EXPECT_TRUE(Has(text, "last refresh at 21600 s")) << text;
}

TEST(OpportunityDump, RefusedAndTrailingRecordsSayWhy)
{
    bool passes = true;
    // The first four bytes read 65535, low byte first, with just four more bytes behind them.
    const std::string refused = DescribeOpportunityManagerRecord({0xFF, 0xFF, 0, 0, 1, 0, 0, 0}, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(refused, "refused: ")) << refused;
    std::vector<unsigned char> record = WriteOpportunityManagerRecord({}, 226);
    record.push_back(0);
    const std::string trailing = DescribeOpportunityManagerRecord(record, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(trailing, "1 bytes after the record")) << trailing;
}

} // namespace
