/*
 * Fills a paged in-memory write stream with known bytes and checks position, page count and
 * contents. Writes are aimed at the 4096-byte page boundary. The bytes are then taken back by
 * index, as one heap buffer, or as pieces sent to a ByteSink that records their lengths.
 */
#include "foundation/io/EMemoryStream.h"
#include "foundation/memory/QZHeap.h"
#include "tests/foundation/io/ByteSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Byte i is (i + seed) * 7 + 3 cut to eight bits, so seed 0 starts 3, 10, 17. As 7 is odd, 256
// values pass before one repeats, and a small shift shows up.
std::vector<unsigned char> Pattern(int size, int seed = 0)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>((i + seed) * 7 + 3);
    return bytes;
}

TEST(EMemoryWriteStream, TakesPagesOnlyWhenBytesNeedThem)
{
    EMemoryWriteStream stream;
    std::vector<unsigned char> page = Pattern(4096);
    EXPECT_EQ(stream.Write(page.data(), 4096), 4096);
    EXPECT_EQ(stream.GetPageCount(), 1);
    unsigned char one = 0x5A;
    EXPECT_EQ(stream.Write(&one, 1), 1);
    EXPECT_EQ(stream.GetPageCount(), 2);
    EXPECT_EQ(stream[4096], 0x5A);
    EXPECT_EQ(stream.Write(&one, 0), 0);
    EXPECT_EQ(stream.Write(nullptr, 3), 0);
    EXPECT_EQ(stream.GetPosition(), 4097);
}

TEST(EMemoryWriteStream, WritesStraddlingPagesLandInOrder)
{
    EMemoryWriteStream stream;
    std::vector<unsigned char> all = Pattern(4101);
    stream.Write(all.data(), 10);
    // 10 + 4090 = 4100, so this write puts 4086 bytes in the first page and 4 in the second.
    stream.Write(all.data() + 10, 4090);
    stream.Write(all.data() + 4100, 1);
    EXPECT_EQ(stream.GetPosition(), 4101);
    EXPECT_EQ(stream.GetPageCount(), 2);
    EXPECT_EQ(stream[4100], all[4100]);

    unsigned char* copy = stream.AllocAndCopyToBuffer();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(copy, copy + 4101), all);
    // The caller owns the buffer and must give it back to the main heap.
    MainHeap()->Free(copy);
}

TEST(EMemoryWriteStream, AnEmptyStreamCopiesToNothing)
{
    EMemoryWriteStream stream;
    EXPECT_EQ(stream.AllocAndCopyToBuffer(), nullptr);
}

TEST(EMemoryWriteStream, CopiesToAnotherStreamInPiecesEndingAtPageBoundaries)
{
    EMemoryWriteStream stream;
    std::vector<unsigned char> all = Pattern(9000, 1);
    stream.Write(all.data(), 9000);

    ByteSink sink;
    stream.WriteToStream(sink, 4000, 200);
    // The page ends at 4096, so 96 bytes come from it and the other 104 from the next.
    EXPECT_EQ(sink.pieces, (std::vector<int>{96, 104}));
    EXPECT_EQ(sink.bytes, std::vector<unsigned char>(all.begin() + 4000, all.begin() + 4200));

    ByteSink whole;
    stream.WriteToStream(whole, 0, 9000);
    EXPECT_EQ(whole.pieces, (std::vector<int>{4096, 4096, 808}));

    // Ranges beyond what was written are cut to it.
    ByteSink cut;
    stream.WriteToStream(cut, 8990, 100);
    stream.WriteToStream(cut, 9000, 5);
    stream.WriteToStream(cut, -5, 0);
    EXPECT_EQ(cut.pieces, (std::vector<int>{10}));
}

} // namespace
