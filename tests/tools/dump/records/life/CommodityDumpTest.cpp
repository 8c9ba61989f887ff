/*
 * Checks two dumps: a person's stored commodities and the compiled tuning table. Records come from
 * the writer or are spelled out as bytes, while the tuning row is turned into source text,
 * compiled and then described from the compiled tables. A dropped entry or a skipped row is
 * reported in the text but still passes; a record whose count does not fit its bytes does not.
 */
#include "tools/dump/records/life/CommodityDump.h"

#include "tools/disc/gamedata/CommodityTuningWriter.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CommodityDump, AWrittenRecordReadsBackAndItsDropsAreNamed)
{
    const std::vector<unsigned char> record =
        WriteCommodityRecord({{0x11000002, 12.5f}, {0x10000003, -4.0f}, {0x01000001, -50.0f}}, 200);
    bool passes = false;
    const std::string text = DescribeCommodityRecord(record, 200, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "14 stored, 14 kept")) << text;
    EXPECT_TRUE(Has(text, "trait 2: 12.5")) << text;
    EXPECT_TRUE(Has(text, "skill 3: -4")) << text;
    EXPECT_TRUE(Has(text, "motive 1: -50")) << text;

    // A count of 2, then entries of a 32-bit kind and a float, both low byte first. The first kind
    // reads 0x11000010, which is trait 16, and the second 0x12345678; each carries 0x3F800000,
    // which is 1.
    const std::vector<unsigned char> odd = {0x02, 0,    0,    0,    0x10, 0,    0, 0x11, 0,    0,
                                            0x80, 0x3F, 0x78, 0x56, 0x34, 0x12, 0, 0,    0x80, 0x3F};
    const std::string dropped = DescribeCommodityRecord(odd, 200, &passes);
    EXPECT_TRUE(passes);
    EXPECT_TRUE(Has(dropped, "2 stored, 0 kept")) << dropped;
    EXPECT_TRUE(Has(dropped, "dropped trait 16: an unavailable trait")) << dropped;
    EXPECT_TRUE(Has(dropped, "dropped kind 0x12345678: no commodity")) << dropped;
}

TEST(CommodityDump, ARefusedRecordSaysWhy)
{
    bool passes = true;
    // The count says 3, but two bytes follow it. An entry takes 8, so there is room for 2 / 8 = 0.
    const std::string text = DescribeCommodityRecord({0x03, 0, 0, 0, 1, 2}, 200, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "refused: save: 3 entries of 8 bytes stored, room for 0")) << text;
    EXPECT_TRUE(Has(DescribeCommodityRecord({}, 141, &passes), "no commodities before version 142"));
    EXPECT_TRUE(passes);
}

TEST(CommodityDump, TheTuningTableRowByRow)
{
    tavsdisc::CommodityTuningSourceRow row;
    row.kind = 0x0100000B;
    row.stage = 8;
    row.weight = 7;
    row.decayHours = 36;
    // The curve is a flat list of pairs: these four numbers are the points (-100, 0) and (100, 1).
    row.desireCurve = {-100, 0, 100, 1};
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(tavsdisc::CommodityTuningSource({row}))) << compiled.Error();
    bool passes = false;
    const std::string text = DescribeCommodityTuning(compiled.Tables(), &passes);
    EXPECT_TRUE(passes);
    EXPECT_TRUE(Has(text, "motive 11 stage 8 (skipped): weight 7, 36 hours, desire (-100, 0)(100, 1), day none"))
        << text;
}

} // namespace
