/*
 * Checks the record of lifetime rewards, which is one 32-bit word with a bit per owned reward. The
 * describer names each set bit with its cost and value, and lists what the rewards do to the
 * motives' loss.
 */
#include "tools/dump/records/life/RewardDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(RewardDump, TheOwnedRewardsAndTheirMultipliersAreNamed)
{
    // 0x8005 is 32768 + 4 + 1, so bits 15, 2 and 0 are set, and the dump owns rewards 0, 2 and 15.
    // The word is stored low byte first.
    const std::vector<unsigned char> record = WriteLifetimeRewardRecord(0x8005, 226);
    EXPECT_EQ(record, (std::vector<unsigned char>{0x05, 0x80, 0x00, 0x00}));
    bool passes = false;
    const std::string text = DescribeLifetimeRewardRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "owns  0 LR_STEEL_BLADDER (cost 5000, value 0)")) << text;
    EXPECT_TRUE(Has(text, "owns  2 LR_HARDLY_HUNGRY (cost 12500, value 0.25)")) << text;
    EXPECT_TRUE(Has(text, "owns 15 LR_OFFICE_HERO (cost 2500, value 1.5)")) << text;
    EXPECT_TRUE(Has(text, "motive 0x01000001 loses at 0.25 times its rate")) << text;
    EXPECT_TRUE(Has(text, "motive 0x01000000 loses at 0 times its rate")) << text;
}

TEST(RewardDump, OlderVersionsKeepNothingAndShortOrLongRecordsDoNotPass)
{
    EXPECT_TRUE(WriteLifetimeRewardRecord(0x8005, 173).empty());
    bool passes = false;
    std::string text = DescribeLifetimeRewardRecord({}, 173, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "keeps no rewards")) << text;

    text = DescribeLifetimeRewardRecord({1, 0, 0}, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "refused")) << text;

    // The first four bytes make 0x00010000, bit 16, which belongs to no reward; the 9 is left
    // over. Both findings are expected in the same text, so the first must not end the
    // description.
    text = DescribeLifetimeRewardRecord({0, 0, 1, 0, 9}, 226, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "bits no reward has: 0x00010000")) << text;
    EXPECT_TRUE(Has(text, "1 bytes after the record")) << text;
}

} // namespace
