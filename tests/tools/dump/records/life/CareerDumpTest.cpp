#include "tools/dump/records/life/CareerDump.h"

#include <gtest/gtest.h>

namespace
{

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

CareerRecordSpec Employed()
{
    CareerRecordSpec spec;
    spec.left = {{4, 5, 3, false}, {CareerWorld::kOffice, 6, 1, false}, {CareerWorld::kShop, 2, 0, true}};
    spec.careerId = CareerWorld::kOffice;
    spec.level = 3;
    spec.partTimeCareerId = CareerWorld::kShop;
    spec.partTimeLevel = 1;
    spec.grades = {0, 4};
    spec.carpoolHours = {7};
    return spec;
}

TEST(CareerDump, AWrittenRecordReadsBackForThePersonItWasWrittenFor)
{
    const std::vector<unsigned char> record = WriteCareerRecord(Employed(), 226);
    bool passes = false;
    const std::string text = DescribeCareerRecord(record, 226, CareerWorld::kOffice, 3, CareerWorld::kShop, 1, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "job history (3 slots)")) << text;
    EXPECT_TRUE(Has(text, "career 1, level 6, fired (1), boss 00000000, main")) << text;
    EXPECT_TRUE(Has(text, "career 2, level 2, quit (0), boss 00000000, part-time")) << text;
    EXPECT_TRUE(Has(text, "school grades (2): 0 4")) << text;
    // Notified at 7 for the shift at 9.
    EXPECT_TRUE(Has(text, "main carpool: notified (1)")) << text;
    EXPECT_TRUE(Has(text, "part-time carpool: idle (0)")) << text;

    // For a person without the part-time job the last carpool is left over;
    // for one without any job both are.
    DescribeCareerRecord(record, 226, CareerWorld::kOffice, 3, 0, 0, &passes);
    EXPECT_FALSE(passes);
    const std::string none = DescribeCareerRecord(record, 226, 0, 0, 0, 0, &passes);
    EXPECT_FALSE(passes);
    EXPECT_TRUE(Has(none, "4 bytes after the record")) << none;
}

TEST(CareerDump, RecordsTheGameRefusesSayWhy)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::vector<unsigned char> truncated = WriteCareerRecord(Employed(), 226);
    truncated.pop_back();
    bool passes = true;
    const Case cases[] = {
        {"truncated career",
         DescribeCareerRecord(truncated, 226, CareerWorld::kOffice, 3, CareerWorld::kShop, 1, &passes), "refused: "},
        {"history count", DescribeJobHistoryRecord({0xFF, 0xFF, 0, 0}, 226, &passes), "refused: "},
        {"old map count", DescribeJobHistoryRecord({3, 0, 0, 0, 1, 0, 0, 0}, 177, &passes), "refused: "},
        {"carpool state", DescribeCarPoolRecord({4, 1}, 226, &passes), "carpool state 4 outside 0 to 3"},
        {"carpool cut", DescribeCarPoolRecord({1}, 226, &passes), "refused: "},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Has(c.text, c.reason)) << c.name << "\n" << c.text;
    EXPECT_FALSE(passes);
}

TEST(CareerDump, CarpoolsAndHistoryByVersion)
{
    bool passes = false;
    // A car on its way is read as notified.
    EXPECT_EQ(WriteCarPoolRecord(2, 3, 226), (std::vector<unsigned char>{1, 3}));
    EXPECT_TRUE(WriteCarPoolRecord(1, 3, 215).empty());
    EXPECT_TRUE(Has(DescribeCarPoolRecord({3, 4}, 226, &passes), "at work (3), car model 4"));
    EXPECT_TRUE(passes);
    EXPECT_TRUE(Has(DescribeCarPoolRecord({}, 215, &passes), "nothing saved before version 216"));
    EXPECT_TRUE(passes);

    const std::vector<JobHistorySample> left = {{CareerWorld::kOffice, 6, 1, false}, {CareerWorld::kShop, 2, 2, true}};
    // The list: count, then per slot its flag and the entry.
    EXPECT_EQ(WriteJobHistoryRecord(left, 226),
              (std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 6, 0, 1, 0, 0, 0,
                                          0, 0, 1, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 1}));
    // The older map: count, then per entry its flag, the career as 32
    // bits, the level, the leave type and (from 158) the boss.
    EXPECT_EQ(WriteJobHistoryRecord(left, 158),
              (std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 1, 0, 0,
                                          0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0}));
    const std::string map = DescribeJobHistoryRecord(WriteJobHistoryRecord(left, 150), 150, &passes);
    EXPECT_TRUE(passes) << map;
    EXPECT_TRUE(Has(map, "the older map (2 entries), which the game drops")) << map;
    EXPECT_TRUE(Has(map, "career 2, level 2, retired (2), boss 00000000, main")) << map;
}

// The lists: their count, then per list its flag, the career in the upper
// 16 bits of a 32-bit word, the workers' count and GUIDs.
TEST(CareerDump, WorkerListsByteForByte)
{
    const std::vector<unsigned char> record =
        WriteWorkerListsRecord({{4, {0x7003}}, {1, {0x7001, 0x7002, 0x7001}}}, 226);
    EXPECT_EQ(record, (std::vector<unsigned char>{2, 0,    0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0x70, 0, 0,
                                                  2, 0x70, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 1, 0, 0, 0, 3, 0x70, 0, 0}));
    bool passes = false;
    const std::string text = DescribeWorkerListsRecord(record, 226, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_TRUE(Has(text, "career 1 (2): 00007001 00007002")) << text;
    EXPECT_TRUE(Has(text, "career 4 (1): 00007003")) << text;
    // Two lists promised, bytes for less than one.
    DescribeWorkerListsRecord({2, 0, 0, 0, 1, 0, 0, 0}, 226, &passes);
    EXPECT_FALSE(passes);
}

} // namespace
