/*
 * Checks the trait record, a count in one byte followed by 32-bit kinds. The writer is given more
 * than the list accepts, and the describer is also fed raw bytes that the writer would not
 * produce.
 */
#include "tools/dump/records/life/TraitDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(TraitDump, AWrittenRecordReadsBackAndLeavesOutWhatTheListRefuses)
{
    // A repeat, an unavailable trait and a skill are not kept by the list.
    const std::vector<unsigned char> record =
        WriteTraitRecord({0x11000002, 0x11000022, 0x11000002, 0x11000010, 0x10000001}, 226);
    // One byte for the count and 2 * 4 for the two kept kinds.
    EXPECT_EQ(record.size(), 9u);
    bool passes = false;
    const std::string text = DescribeTraitRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "2 traits")) << text;
    EXPECT_TRUE(Has(text, "0x11000002 trait 2\n")) << text;
    EXPECT_TRUE(Has(text, "0x11000022 trait 34\n")) << text;

    // One entry, 0x12345678 with its low byte first, then 0xAA as a leftover byte.
    const std::string odd = DescribeTraitRecord({0x01, 0x78, 0x56, 0x34, 0x12, 0xAA}, 226, &passes);
    EXPECT_FALSE(passes) << "a byte after the record";
    EXPECT_TRUE(Has(odd, "0x12345678 not a trait")) << odd;
    EXPECT_TRUE(Has(odd, "1 bytes after the record")) << odd;
}

TEST(TraitDump, ARefusedRecordSaysWhy)
{
    bool passes = true;
    // The count byte is signed: 0xFE reads as -2. Four bytes follow, which is room for one entry.
    const std::string text = DescribeTraitRecord({0xFE, 0, 0, 0, 0}, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "refused: save: -2 entries of 4 bytes stored, room for 1")) << text;
}

} // namespace
