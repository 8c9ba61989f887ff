/*
 * Builds headers in memory and checks that EDataHeader::Read either accepts one and leaves the
 * file on its payload, or refuses it and puts the file back where it stood. Build lays out four
 * words, the extra bytes, the payload size and the payload; the tests then vary the version, the
 * magic, the lengths or the point where the file ends. Since a refusal must restore the position,
 * those tests seek to kStart before they read.
 */
#include "foundation/io/EMagic.h"
#include "tests/support/MemoryFile.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"

#include <gtest/gtest.h>

namespace
{

constexpr unsigned int kTXFL = MakeMagic("TXFL");

struct HeaderCase
{
    const char* name;
    unsigned int version;
    unsigned int magic;
    std::vector<unsigned char> extra;
    bool payloadSizePresent;
    bool passes;
    friend void PrintTo(const HeaderCase& row, std::ostream* os) { *os << row.name; }
};

// The header sits at offset 5 of the file, after bytes of something else, so
// that a restored position is told apart from a rewind to the start.
constexpr unsigned int kStart = 5;

// The payload is `payload` bytes of 0x99, and the size word says so.
std::vector<unsigned char> Build(const HeaderCase& row, unsigned int payload = 3)
{
    std::vector<unsigned char> bytes(kStart, 0xEE);
    PushU32(bytes, row.version);
    PushU32(bytes, row.magic);
    PushU32(bytes, 0xCAFEF00D);
    // This fourth word closes the fixed 16 bytes; its value decides where the payload size is
    // found.
    PushU32(bytes, static_cast<unsigned int>(row.extra.size()));
    bytes.insert(bytes.end(), row.extra.begin(), row.extra.end());
    // Without the size word the payload still follows. Its default 3 bytes are too few for a
    // four-byte word, so reading the size fails.
    if (row.payloadSizePresent)
        PushU32(bytes, payload);
    bytes.insert(bytes.end(), payload, 0x99);
    return bytes;
}

class HeaderRead : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderRead, PassesOnlyTheRightMagicAndVersionRange)
{
    const HeaderCase& row = GetParam();
    MemoryFile file(Build(row));
    file.Seek(kStart, EFile::eSeekStart);
    EDataHeader header;
    // Both ends of the range 3 to 5 belong to it: the rows with 3 and 5 pass, those with 2 and 6
    // fail.
    ASSERT_EQ(header.Read(file, kTXFL, 3, 5), row.passes);
    if (!row.passes)
    {
        EXPECT_EQ(file.Tell(), kStart);
        EXPECT_EQ(header.GetVersion(), 0u);
        EXPECT_EQ(header.GetMagic(), 0u);
        EXPECT_EQ(header.GetPayloadSize(), 0u);
        // The third word's empty value is all ones, unlike the zeros of the other fields.
        EXPECT_EQ(header.GetThirdWord(), 0xFFFFFFFFu);
        EXPECT_EQ(header.GetExtraData(), nullptr);
        return;
    }
    EXPECT_EQ(header.GetVersion(), row.version);
    EXPECT_EQ(header.GetMagic(), kTXFL);
    EXPECT_EQ(header.GetThirdWord(), 0xCAFEF00Du);
    EXPECT_EQ(header.GetPayloadSize(), 3u);
    // The file stands on the payload, after the size word.
    EXPECT_EQ(file.Tell(), kStart + 16 + row.extra.size() + 4);
    // This must stop the test on a mismatch, because the row's size bounds the pointer range read
    // from the header below.
    ASSERT_EQ(header.GetExtraLength(), row.extra.size());
    if (row.extra.empty())
        EXPECT_EQ(header.GetExtraData(), nullptr);
    else
        EXPECT_EQ(std::vector<unsigned char>(header.GetExtraData(), header.GetExtraData() + row.extra.size()),
                  row.extra);
}

const std::vector<unsigned char> kEight = {1, 2, 3, 4, 5, 6, 7, 8};

INSTANTIATE_TEST_SUITE_P(Headers, HeaderRead,
                         testing::Values(HeaderCase{"MinimumVersion", 3, kTXFL, {}, true, true},
                                         HeaderCase{"MaximumVersion", 5, kTXFL, {}, true, true},
                                         HeaderCase{"BelowTheRange", 2, kTXFL, {}, true, false},
                                         HeaderCase{"AboveTheRange", 6, kTXFL, {}, true, false},
                                         HeaderCase{"WrongMagic", 4, 0x4D4F444C, {}, true, false},
                                         HeaderCase{"ExtraDataMovesThePayloadSize", 4, kTXFL, kEight, true, true},
                                         HeaderCase{"PayloadSizeMissing", 4, kTXFL, {}, false, false},
                                         HeaderCase{"PayloadSizeMissingAfterExtra", 4, kTXFL, kEight, false, false}),
                         [](const testing::TestParamInfo<HeaderCase>& row) { return row.param.name; });

TEST(EDataHeader, ATruncatedHeaderFailsWhereItStood)
{
    // The sizes stand for no header at all, the version alone, and one byte short of the four
    // fixed words.
    for (std::size_t size : {0u, 4u, 15u})
    {
        std::vector<unsigned char> bytes = Build({"", 4, kTXFL, {}, true, true});
        bytes.resize(kStart + size);
        MemoryFile file(bytes);
        file.Seek(kStart, EFile::eSeekStart);
        EDataHeader header;
        EXPECT_FALSE(header.Read(file, kTXFL, 0, 10)) << size;
        EXPECT_EQ(file.Tell(), kStart) << size;
    }
}

TEST(EDataHeader, AnExtraLengthBeyondTheFileIsRefusedBeforeAllocating)
{
    // Were it allocated, a length near 4 GiB would be noticed by the heap
    // long before the short read.
    for (unsigned int length : {9u, 0x7FFFFFFFu, 0xFFFFFFF0u})
    {
        std::vector<unsigned char> bytes(kStart, 0);
        PushU32(bytes, 4);
        PushU32(bytes, kTXFL);
        PushU32(bytes, 0);
        // Added to the 16 fixed bytes in 32 bits, 0xFFFFFFF0 would wrap round to 0, so a bounds
        // check made by such a sum would let it through.
        PushU32(bytes, length);
        bytes.insert(bytes.end(), kEight.begin(), kEight.end());
        // With this word, 12 bytes follow the length. An extra length of 9 would leave 3 of them,
        // too few for the payload size, and is refused as well.
        PushU32(bytes, 77);
        MemoryFile file(bytes);
        file.Seek(kStart, EFile::eSeekStart);
        EDataHeader header;
        EXPECT_FALSE(header.Read(file, kTXFL, 0, 10)) << length;
        EXPECT_EQ(file.Tell(), kStart);
        EXPECT_EQ(header.GetExtraData(), nullptr);
    }
}

// The payload size is checked against what the file holds after the size
// word; a header of the right kind whose payload runs past the end is damaged.
TEST(EDataHeader, APayloadBeyondTheFileIsRefusedWhereItStood)
{
    struct Row
    {
        unsigned int claimed;
        unsigned int present;
        bool passes;
    };
    // Bytes left over after the payload are allowed (2 of 3), while a single missing byte is not
    // (4 of 3).
    for (Row row : {Row{3, 3, true}, Row{0, 0, true}, Row{2, 3, true}, Row{4, 3, false}, Row{0xFFFFFFFFu, 3, false},
                    Row{1, 0, false}})
    {
        std::vector<unsigned char> bytes = Build({"", 4, kTXFL, kEight, true, true}, row.present);
        // Overwrites the size word in place, at 5 + 16 + 8 = 29, so that the claim and the bytes
        // present can differ.
        WriteU32BE(bytes.data() + kStart + 16 + kEight.size(), row.claimed);
        MemoryFile file(bytes);
        file.Seek(kStart, EFile::eSeekStart);
        EDataHeader header;
        EXPECT_EQ(header.Read(file, kTXFL, 0, 10), row.passes) << row.claimed << " of " << row.present;
        // The flag tells a damaged file of the right kind from a file of another kind; Read
        // returns false for both.
        EXPECT_EQ(header.IsCutShort(), !row.passes);
        if (!row.passes)
        {
            EXPECT_EQ(file.Tell(), kStart);
            EXPECT_EQ(header.GetPayloadSize(), 0u);
            EXPECT_EQ(header.GetExtraData(), nullptr);
        }
    }
    // Another kind of file is not a damaged one.
    MemoryFile other(Build({"", 4, 0x4D4F444C, {}, true, true}));
    EDataHeader header;
    EXPECT_FALSE(header.Read(other, kTXFL, 0, 10));
    EXPECT_FALSE(header.IsCutShort());
}

TEST(EDataHeader, ASecondReadReplacesTheFirstExtraData)
{
    std::vector<unsigned char> bytes;
    for (unsigned int size : {8u, 3u})
    {
        // Dropping the filler and giving no payload makes the second header begin right where the
        // first Read stops, so no seek is needed between the two.
        std::vector<unsigned char> one = Build({"", 4, kTXFL, std::vector<unsigned char>(size, 0x42), true, true}, 0);
        bytes.insert(bytes.end(), one.begin() + kStart, one.end());
    }
    MemoryFile file(bytes);
    EDataHeader header;
    ASSERT_TRUE(header.Read(file, kTXFL, 4, 4));
    EXPECT_EQ(header.GetExtraLength(), 8u);
    ASSERT_TRUE(header.Read(file, kTXFL, 4, 4));
    EXPECT_EQ(header.GetExtraLength(), 3u);
    // Index 2 is the last byte of the shorter block.
    EXPECT_EQ(header.GetExtraData()[2], 0x42);
    header.Clear();
    EXPECT_EQ(header.GetExtraData(), nullptr);
}

} // namespace
