/*
 * Checks a table that maps dataset ids to a 32-bit mask of lots, and the record that
 * LotManager_DoStream writes and reads. New ids wait in a queue and are sorted into the table
 * later, so the tests compare GetTotal with GetQueued to tell the two states apart. The saving
 * tests compare exact bytes and read them back, and the last ones feed in stored counts and
 * lengths that differ from what a write produces.
 */
#include "simulation/objects/registry/LotHelper.h"

#include "simulation/base/save/ReconBuffer.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The record as written, sized by a counting pass first.
template <typename Stream>
std::vector<unsigned char> Write(Stream stream, int version = 226)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { stream(buffer, version); });
}

TEST(LotHelper, OneDatasetOnTwoLotsIsOneEntryFoundBeforeItIsSortedIn)
{
    auto table = std::make_unique<LotHelper>();
    // Lot n owns bit n - 1, so lots 3 and 5 give 0x04 | 0x10 = 0x14. Clearing lot 3 further down
    // leaves 0x10.
    ASSERT_TRUE(table->FlagDatasetForLot(0xABCDu, 3, true));
    ASSERT_TRUE(table->FlagDatasetForLot(0xABCDu, 5, true));
    EXPECT_EQ(table->GetTotal(), 0);
    EXPECT_EQ(table->GetQueued(), 1);
    EXPECT_EQ(table->findResFileObjectIndex(0xABCDu), 0);
    EXPECT_EQ(table->GetLotMask(0), 0x14u);
    EXPECT_EQ(table->GetQueued(), 1) << "finding it again adds nothing";
    table->FlagDatasetForLot(0xABCDu, 3, false);
    EXPECT_EQ(table->GetLotMask(0), 0x10u);
}

TEST(LotHelper, LotsOutsideOneToThirtyTwoSetNoBit)
{
    auto table = std::make_unique<LotHelper>();
    for (int lot : {0, 33, -1})
    {
        SCOPED_TRACE(lot);
        // The call still succeeds and the id still gets an entry; the lot number just maps to no
        // bit. Lot 32 below is the highest valid one and takes bit 31.
        EXPECT_TRUE(table->FlagDatasetForLot(7u, lot, true));
        EXPECT_EQ(table->GetLotMask(table->findResFileObjectIndex(7u)), 0u);
    }
    table->FlagDatasetForLot(7u, 32, true);
    EXPECT_EQ(table->GetLotMask(0), 0x80000000u);
}

TEST(LotHelper, ResettingALotLeavesQueuedEntriesAlone)
{
    auto table = std::make_unique<LotHelper>();
    table->FlagDatasetForLot(10u, 4, true);
    table->FinalizeQueuedResFileAdds();
    // Added after the finalize, so id 20 is still queued when the lot is reset and keeps its bit,
    // while the sorted id 10 loses it.
    table->FlagDatasetForLot(20u, 4, true);
    table->ResetFlagsForLot(4);
    EXPECT_EQ(table->GetLotMask(table->findResFileObjectIndex(10u)), 0u);
    EXPECT_EQ(table->GetLotMask(table->findResFileObjectIndex(20u)), LotHelper::LotBit(4));
}

TEST(LotHelper, SavedIdsAscendUnsignedAndTheBytesAreExact)
{
    auto table = std::make_unique<LotHelper>();
    // The larger id goes in first, and a signed sort would also put 0x80000000 ahead, so the
    // expected bytes need an unsigned one. No finalize is called here: DoStream has to bring in
    // the queue itself.
    table->FlagDatasetForLot(0x80000000u, 1, true);
    table->FlagDatasetForLot(0x7FFFFFFFu, 2, true);
    const std::vector<unsigned char> bytes =
        Write([&](ReconBuffer* buffer, int version) { table->DoStream(buffer, version); });
    const std::vector<unsigned char> expected = {
        0x02, 0x00,                                     // total
        0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00, // 0x7FFFFFFF on lot 2
        0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, // 0x80000000 on lot 1
    };
    EXPECT_EQ(bytes, expected);

    auto loaded = std::make_unique<LotHelper>();
    loaded->FlagDatasetForLot(99u, 9, true); // emptied by the read
    std::vector<unsigned char> copy = bytes;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    loaded->DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(loaded->GetTotal(), 2);
    EXPECT_EQ(loaded->GetQueued(), 0);
    EXPECT_EQ(loaded->GetDatasetId(1), 0x80000000u);
    EXPECT_EQ(loaded->findResFileObjectIndex(0x7FFFFFFFu), 0);
    EXPECT_EQ(loaded->GetLotMask(0), 0x2u);
}

TEST(LotHelper, TheTableNeverGrowsPastItsEnd)
{
    auto table = std::make_unique<LotHelper>();
    // Nothing is finalized during the fill, so entries that are still queued must count towards
    // the limit.
    for (unsigned int id = 1; id <= LotHelper::kMaxEntries; ++id)
        ASSERT_TRUE(table->FlagDatasetForLot(id, 1, true));
    EXPECT_FALSE(table->FlagDatasetForLot(0xFFFFu, 1, true));
    EXPECT_EQ(table->findResFileObjectIndex(0xFFFFu), -1);
    EXPECT_TRUE(table->FlagDatasetForLot(LotHelper::kMaxEntries, 2, true)) << "a known dataset is still found";
    table->FinalizeQueuedResFileAdds();
    EXPECT_EQ(table->GetTotal(), LotHelper::kMaxEntries);
}

TEST(LotHelper, AStoredTotalAboveTheTableFailsTheRecord)
{
    struct Case
    {
        const char* name;
        short total;
    };
    for (const Case& c : {Case{"1,025", 1025}, Case{"negative", -1}})
    {
        SCOPED_TRACE(c.name);
        // Room for 1,025 whole entries of 8 bytes, so the read fails on the count and not for want
        // of data.
        std::vector<unsigned char> bytes(2 + 1025 * 8, 0);
        // Low byte first: 1025 is 0x0401 and gives 0x01, 0x04, while -1 gives 0xFF, 0xFF.
        bytes[0] = static_cast<unsigned char>(c.total & 0xFF);
        bytes[1] = static_cast<unsigned char>((c.total >> 8) & 0xFF);
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        auto table = std::make_unique<LotHelper>();
        table->DoStream(&reader, 226);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(reader.GetReason().GetCode(), EReadCode::kBadCount);
        EXPECT_EQ(table->GetTotal(), 0);
    }
}

TEST(LotManagerRecord, IsWrittenAsBeforeAndReadWholeWhateverItsBlockLength)
{
    const std::vector<unsigned char> bytes = Write(LotManager_DoStream, 209);
    // A count of 1, eight zero bytes for one pair, then the block length 0x48 = 72 and that many
    // zeros: 84 bytes in all.
    std::vector<unsigned char> expected = {0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x48, 0x00};
    expected.resize(expected.size() + 72, 0);
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(Write(LotManager_DoStream, 210).empty());

    struct Case
    {
        const char* name;
        short count;
        short length;
    };
    for (const Case& c :
         {Case{"short block", 1, 8}, Case{"block of 100 bytes", 1, 100}, Case{"count 3 reads one pair", 3, 80}})
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> stored = {static_cast<unsigned char>(c.count), 0, 1, 2, 3, 4, 5, 6, 7, 8};
        stored.push_back(static_cast<unsigned char>(c.length));
        stored.push_back(0);
        stored.resize(stored.size() + static_cast<std::size_t>(c.length), 0xEE);
        stored.push_back(0x5A); // the next record's first byte
        ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
        // The reader must skip by the stored length but take one pair whatever the count says. For
        // the short block that is 2 + 8 + 2 + 8 = 20 bytes, which leaves the position on the 0x5A
        // at index 20.
        LotManager_DoStream(&reader, 150);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(reader.GetPosition(), static_cast<int>(stored.size()) - 1);
    }
}

} // namespace
