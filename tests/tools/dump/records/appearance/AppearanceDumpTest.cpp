/*
 * Builds appearance records with the dumper's own writer, then checks the text and the pass flag
 * that the describer gives back for them. Whole, overlong, foreign and too new records take the
 * same path: bytes in, text out, verdict through the pointer. The checks print the whole text when
 * they fail.
 */
#include "tools/dump/records/appearance/AppearanceDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(AppearanceDump, AWrittenRecordReadsWhole)
{
    const std::vector<unsigned char> record = WriteAppearanceRecord(4);
    ASSERT_EQ(record.size(), 798u);
    bool passes = false;
    const std::string text = DescribeAppearanceRecord(record, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "version 12, named \"default_player1_first_name\" \"default_player1_last_name\"")) << text;
    EXPECT_TRUE(Has(text, "age/gender 2008, species 4 \"adult female\"")) << text;
    EXPECT_TRUE(Has(text, "family slot -1, skin colour 0, tone 2, eyes 0, hair 0")) << text;
    EXPECT_TRUE(Has(text, "morphs 0 0 0 0 1 0 0\n")) << text;
    EXPECT_TRUE(Has(text, "  swim:")) << text;

    std::vector<unsigned char> longer = record;
    longer.push_back(0);
    DescribeAppearanceRecord(longer, &passes);
    EXPECT_FALSE(passes);
}

TEST(AppearanceDump, WhatIsNoRecordSaysSo)
{
    bool passes = true;
    EXPECT_TRUE(Has(DescribeAppearanceRecord({0x34, 0x12, 12}, &passes), "marker 1234: no record follows"));
    EXPECT_FALSE(passes);
    std::vector<unsigned char> later = WriteAppearanceRecord(0);
    // Byte 2, right behind the two marker bytes, holds the version. The writer puts 12 there, so
    // 13 is the first version to be refused.
    later[2] = 13;
    const std::string text = DescribeAppearanceRecord(later, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "refused: appearance record: version 13, at most 12 is known")) << text;
}

} // namespace
