/*
 * Checks that relationship records are described as one relationship per pair, whichever person is
 * named first, and that damaged or overlong records do not pass. Most records come from the
 * writer, and the damage is done to their bytes afterwards. The pass flag can be left out when two
 * descriptions are merely compared.
 */
#include "tools/dump/records/people/RelationshipDump.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(RelationshipDump, AWrittenRecordReadsBackAsOneRelationshipPerPair)
{
    // The third entry is the first pair the other way round. It replaces the liking of 25 with 5
    // but leaves the flag 0x1 set, so three entries give two relationships.
    const std::vector<unsigned char> record =
        WriteRelationshipRecord({{101, 102, 25.0f, 0x1}, {103, 101, -40.0f, 0}, {102, 101, 5.0f, 0}}, 2, 230);
    bool passes = false;
    const std::string text = DescribeRelationshipRecord(record, 230, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "2 relationships, same-sex level 2")) << text;
    EXPECT_TRUE(Has(text, "101 and 102: state 1, liking 5, flags 0x1, context 12")) << text;
    EXPECT_TRUE(Has(text, "103 and 101: state 1, liking -40, flags 0x0")) << text;
    // The same pair written again reads back the same.
    EXPECT_EQ(DescribeRelationshipRecord(
                  WriteRelationshipRecord({{101, 102, 5.0f, 0x1}, {103, 101, -40.0f, 0}}, 2, 230), 230),
              DescribeRelationshipRecord(record, 230));
}

TEST(RelationshipDump, RefusedAndTrailingRecordsSayWhy)
{
    bool passes = true;
    const std::string refused = DescribeRelationshipRecord({0x03, 0, 0, 0, 1, 2}, 230, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(refused, "refused: ")) << refused;

    // A liking outside its bounds, or not a number, is damage.
    for (const unsigned char high : {0x7F, 0x43})
    {
        std::vector<unsigned char> damaged = WriteRelationshipRecord({{1, 2, 37.5f, 0}}, 0, 230);
        const std::vector<unsigned char> liking = {0x00, 0x00, 0x16, 0x42}; // 37.5
        // Finding the liking by its value keeps the test free of a fixed offset. 37.5 is
        // 0x42160000, stored low byte first, and the assertion makes sure it was found before it
        // is overwritten.
        auto at = std::search(damaged.begin(), damaged.end(), liking.begin(), liking.end());
        ASSERT_NE(at, damaged.end());
        // With the two low bytes still zero, the top bytes make 0x7FC00000, which is NaN, or
        // 0x43C00000, which is 384.
        at[2] = 0xC0;
        at[3] = high; // NaN, or 384
        const std::string text = DescribeRelationshipRecord(damaged, 230, &passes);
        EXPECT_FALSE(passes) << text;
        EXPECT_TRUE(Has(text, "refused: ")) << text;
        EXPECT_TRUE(Has(text, "relationship liking")) << text;
    }

    std::vector<unsigned char> record = WriteRelationshipRecord({}, 0, 230);
    record.push_back(7);
    const std::string trailing = DescribeRelationshipRecord(record, 230, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(trailing, "0 relationships")) << trailing;
    EXPECT_TRUE(Has(trailing, "1 bytes after the record")) << trailing;
}

} // namespace
