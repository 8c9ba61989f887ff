/*
 * Checks that a spawner record comes back as readable text: a sample goes through
 * WriteSpawnerRecord for a given version, and DescribeSpawnerRecord turns the bytes into a text
 * and a verdict in passes. The same sample is written for versions 196, 195 and 193, so the
 * results differ only by what a version keeps. A record made by hand covers the refusal.
 */
#include "tools/dump/records/people/SpawnerDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

SpawnerRecordSample Sample()
{
    SpawnerRecordSample sample;
    sample.tavs = {{5, -3, 600, 10.0f, 20.5f, 1.0f, 100, 1000, 6, 5}, {9, 120, 0, 496.0f, 16.0f, 0.0f, 0, 0, 0, 0}};
    sample.spawned = {};
    sample.reserved = {5};
    sample.limbo = {5, 9};
    return sample;
}

TEST(SpawnerDump, EachTavAndTheSetsAreTold)
{
    const std::vector<unsigned char> record = WriteSpawnerRecord(Sample(), 196);
    // A four-byte count and two tavs of 44 bytes, then the three sets, each a count and four bytes
    // an id: no id gives 4, one gives 8, two give 12.
    ASSERT_EQ(record.size(), 4u + 2u * 44u + 4u + 8u + 12u);
    bool passes = false;
    const std::string text = DescribeSpawnerRecord(record, 196, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "2 tavs known")) << text;
    EXPECT_TRUE(Has(text, "tav 5: score -3, teleported at 600, at (10, 20.5), last distance 1, from 100 to 1000, "
                          "priority 6, flags 0x5 (persistent) (restricted), lot 0"))
        << text;
    EXPECT_TRUE(Has(text, "spawned none")) << text;
    EXPECT_TRUE(Has(text, "reserved 5\n")) << text;
    EXPECT_TRUE(Has(text, "limbo 5 9\n")) << text;
}

TEST(SpawnerDump, OlderVersionsKeepLessAndDamagedRecordsDoNotPass)
{
    EXPECT_TRUE(WriteSpawnerRecord(Sample(), 193).empty());
    bool passes = false;
    std::string text = DescribeSpawnerRecord({}, 193, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "keeps no spawner record")) << text;

    const std::vector<unsigned char> v195 = WriteSpawnerRecord(Sample(), 195);
    // Version 195 spends 40 bytes on a tav, not 44, and the flags given as 5 read back as 0x0.
    EXPECT_EQ(v195.size(), 4u + 2u * 40u + 4u + 8u + 12u);
    text = DescribeSpawnerRecord(v195, 195, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "flags 0x0")) << text;

    // The count is little-endian, so FF FF 00 00 announces 65535 tavs. passes is still true from
    // the call before, so the refusal has to clear it.
    text = DescribeSpawnerRecord({0xFF, 0xFF, 0x00, 0x00, 1, 2, 3}, 196, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(text, "refused: ")) << text;
    EXPECT_TRUE(Has(text, "65535 records of 44 bytes announced, 3 bytes left")) << text;
}

} // namespace
