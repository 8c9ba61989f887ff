/*
 * Builds a small lot from text, streams it into a world record as the simulation does and checks
 * how DescribeWorldRecord prints it. The refusals start from the same record and damage it at its
 * start, its end or its first lot, so each error can be traced to one change.
 */
#include "tools/dump/records/town/WorldDump.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/RecordWriter.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

namespace
{

std::vector<unsigned char> RecordOf(const char* lotText)
{
    std::string error;
    LotsLayout layout;
    // The lot measures 3 by 2, the same as the "lot 3 2" that opens the text.
    auto lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 3.0f, 2.0f);
    lot->SetTileDataSet(lottext::Build(lotText, error));
    EXPECT_NE(lot->GetTileDataSet(), nullptr) << error;
    // The count of lots goes first and the lot's own stream follows, the order in which the dumper
    // takes them.
    return recordtest::WriteRecord([&](ReconBuffer* buffer) {
        int count = 1;
        buffer->ReconInt(&count);
        lot->DoStream(buffer, 226);
    });
}

// The wall from corner (1, 0) to (1, 2) becomes the -x side of tiles (1, 0) and (1, 1). The fence
// lies on the lot's far edge y = 2, where no tile follows, so tile (0, 1) shows it as +y without a
// style.
const char* const kLot = "lot 3 2\n"
                         "floor 1 0 0 3 2 4\n"
                         "wall 1 1 0 1 2 7\n"
                         "fence 1 0 2 1 2\n"
                         "diagonal 1 2 0 up 1 5 6\n";

TEST(WorldDump, PrintsLotsLevelsLayersAndWalls)
{
    std::string out;
    std::string error;
    ASSERT_TRUE(worlddump::DescribeWorldRecord(RecordOf(kLot), out, error)) << error;
    EXPECT_EQ(out, "lots: 1\n"
                   "lot 0: 3 x 2, 1 level\n"
                   "  level 1:\n"
                   "    floor:\n"
                   "      04 04 04\n"
                   "      04 04 04\n"
                   "    room:\n"
                   "      00 00 00\n"
                   "      00 00 00\n"
                   "    flags:\n"
                   "      01 01 01\n"
                   "      01 01 01\n"
                   "    walls:\n"
                   "      (1, 0) -x style 7\n"
                   "      (2, 0) diagonal up style 1 floors 5 6\n"
                   "      (0, 1) +y\n"
                   "      (1, 1) -x style 7\n");
}

TEST(WorldDump, RefusesDamagedRecords)
{
    const std::vector<unsigned char> record = RecordOf(kLot);
    struct Case
    {
        std::vector<unsigned char> bytes;
        const char* error;
    };
    std::vector<unsigned char> trailing = record;
    trailing.push_back(0);
    std::vector<unsigned char> tooManyLevels = record;
    // The count fills bytes 0 to 3, so byte 4 is the first of the lot's stream. The count still
    // reads, and the error names lot 0.
    tooManyLevels[4] = 5;
    for (const Case& c :
         {Case{{}, "the record holds no lot count"},
          Case{std::vector<unsigned char>(record.begin(), record.end() - 3), "lot 0 does not read whole"},
          Case{tooManyLevels, "lot 0 does not read whole"}, Case{trailing, "1 bytes follow the record"}})
    {
        std::string out;
        std::string error;
        EXPECT_FALSE(worlddump::DescribeWorldRecord(c.bytes, out, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
