/*
 * Tests the save layout tables, the packed sections stored in them and the thumbnail record coder.
 * Section tests gather entries in a NghSectionBuilder, whose Build writes a 28-byte header, entry
 * tables and data; NghPackSection turns that image into stored bytes, and NghUnpackSection reads
 * them back. The boolean passed to all three selects big-endian order and has to match along the
 * way. Malformed sections are prepared by small helpers and go through one parameterized test,
 * which expects a refusal with an error text and no entries.
 */
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EMagic.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/ThumbnailCompresser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

TEST(NghLayout, OffsetsAndTotalsOfBothVersions)
{
    // The last section runs to the end of the file: for version 17, 1337344 - 446464 = 890880,
    // which is also the largest subsection size. Eleven subsections come from six sections because
    // section 4 is divided into six.
    struct Row
    {
        const NghLayout* layout;
        unsigned offsets[6];
        unsigned total;
        unsigned largest;
    } rows[] = {
        {&s_nghLayout17, {0, 40960, 49152, 311296, 409600, 446464}, 1337344, 890880},
        {&s_nghLayout16, {0, 16384, 24576, 286720, 385024, 397312}, 1288192, 890880},
    };
    for (const Row& row : rows)
    {
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(row.layout->GetSectionOffset(i), row.offsets[i]) << row.layout->GetVersion() << " " << i;
        EXPECT_EQ(row.layout->GetTotalSize(), row.total);
        EXPECT_EQ(row.layout->GetLargestSubSectionSize(), row.largest);
        EXPECT_EQ(row.layout->GetNumSections(), 6u);
        EXPECT_EQ(row.layout->GetNumSubSections(), 11u);
    }
}

TEST(NghLayout, SectionAndSubSectionOfAnOffset)
{
    const NghLayout& l = s_nghLayout17;
    struct Row
    {
        // The rows probe both sides of a boundary. Section 4 starts at 409600 in steps of 6144, so
        // 409600 + 6143 is still subsection 4 and the next byte is 5. An offset equal to the total
        // size gives 6 and 11, one past the last valid numbers.
        unsigned offset, section, subsection;
    } rows[] = {{0, 0, 0},       {40959, 0, 0},         {40960, 1, 1},         {49152, 2, 2},
                {409600, 4, 4},  {409600 + 6143, 4, 4}, {409600 + 6144, 4, 5}, {446463, 4, 9},
                {446464, 5, 10}, {1337343, 5, 10},      {1337344, 6, 11}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(l.GetSectionNumberForOffset(row.offset), row.section) << row.offset;
        EXPECT_EQ(l.GetSubSectionNumberForOffset(row.offset), row.subsection) << row.offset;
    }
}

TEST(NghLayout, TheIteratorWalksEverySubSectionInOrder)
{
    std::vector<unsigned> offsets;
    // A current size of zero is the end condition, so the loop needs no count of its own.
    for (NghSubSectionIterator it(&s_nghLayout17); it.GetCurrSubSectionSize() != 0; it.Next())
        offsets.push_back(it.GetOffset());
    ASSERT_EQ(offsets.size(), 11u);
    EXPECT_EQ(offsets[5], 409600u + 6144u);
    EXPECT_EQ(offsets[10], 446464u);
}

TEST(NghSection, EntriesLieAtMultiplesOfFourAfterTheTables)
{
    NghSectionBuilder builder;
    builder.Add(MakeMagic("NGBH"), 1, "aaaaa", 5);
    builder.Add(MakeMagic("NBRS"), 2, "bbbbbbbb", 8);
    builder.Add(MakeMagic("FAMI"), 3, "c", 1);
    // The size leaves out the header. Three entries need 3 * (4 + 4 + 4 + 2) = 42 bytes of types,
    // offsets, lengths and ids, which ends at 70 and rounds up to 72; the data then ends at 92,
    // and 92 - 28 = 64.
    ASSERT_EQ(builder.UnpackedSize(), 64u);
    Bytes unpacked(28 + 64);
    builder.Build(1, 17, unpacked.data(), true);
    // Stored offsets count from the start of the header. The first entry lies at 72, its 5 bytes
    // end at 77 and round up to 80, and 8 more bytes put the third at 88.
    EXPECT_EQ(ReadU32BE(&unpacked[28 + 12]), 72u);
    EXPECT_EQ(ReadU32BE(&unpacked[28 + 16]), 80u);
    EXPECT_EQ(ReadU32BE(&unpacked[28 + 20]), 88u);
    EXPECT_EQ(ReadU16BE(&unpacked[28 + 40]), 3u);

    Bytes stored(0x18000);
    std::uint32_t size =
        NghPackSection(unpacked.data(), stored.data(), static_cast<unsigned>(stored.size()), true, 6144);
    ASSERT_GT(size, 28u);
    NghUnpackedSection section;
    ASSERT_EQ(NghUnpackSection(stored.data(), stored.size(), true, section), kNghSectionOK);
    ASSERT_EQ(section.entries.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(section.Data(section.entries[1])), 8), "bbbbbbbb");
    EXPECT_EQ(section.entries[2].id, 3);
}

TEST(NghSection, AnEmptyThumbnailIsItsHeaderAlone)
{
    NghSectionBuilder none;
    Bytes unpacked(28);
    none.Build(NghResFileSectionHeader::kKindThumbnail, 17, unpacked.data(), true);
    // The 0xEE fill makes the last two checks meaningful: the packer has to clear the whole block
    // behind the 28 bytes it reports.
    Bytes stored(6144, 0xEE);
    ASSERT_EQ(NghPackSection(unpacked.data(), stored.data(), 6144, true, 6144), 28u);
    EXPECT_EQ(ReadU32BE(&stored[0]), 2u);
    EXPECT_EQ(ReadU32BE(&stored[8]), 0u);
    EXPECT_EQ(ReadU32BE(&stored[12]), 0u);
    EXPECT_EQ(ReadU32BE(&stored[24]), 0u);
    // The checksum covers the header with its own field at 16 set to zero, so the copy has to be
    // cleared there before computing.
    Bytes header(stored.begin(), stored.begin() + 28);
    WriteU32BE(&header[16], 0);
    EXPECT_EQ(ReadU32BE(&stored[16]), EChecksum::Compute(header.data(), 28));
    EXPECT_EQ(stored[28], 0);
    EXPECT_EQ(stored[6143], 0);
}

// A packed section with three entries, in the console's order.
Bytes GoodSection()
{
    NghSectionBuilder builder;
    builder.Add(MakeMagic("TATT"), 1, "tatt record", 11);
    builder.Add(MakeMagic("TAVI"), 1, "tavi record", 11);
    builder.Add(MakeMagic("HOUS"), 1, "hous record", 11);
    Bytes unpacked(28 + builder.UnpackedSize());
    builder.Build(0, 17, unpacked.data(), true);
    Bytes stored(4096);
    stored.resize(NghPackSection(unpacked.data(), stored.data(), 4096, true, 6144));
    return stored;
}

// Rewrites a header field and signs the section again, so that only the
// field's own check can refuse it.
Bytes WithField(unsigned offset, std::uint32_t value)
{
    Bytes stored = GoodSection();
    WriteU32BE(&stored[offset], value);
    // The packed size is read after the change because it may be the field just rewritten.
    // Clamping it to the bytes behind the header keeps the checksum inside the vector for a value
    // such as 0x7FFFFFF0.
    std::uint32_t packed = ReadU32BE(&stored[12]);
    WriteU32BE(&stored[16],
               NghSectionCrc(stored.data(), stored.data() + 28, std::min<std::size_t>(packed, stored.size() - 28)));
    return stored;
}

// One refusal case. A nonzero available announces fewer bytes than the vector holds, which
// imitates a section cut off in the middle.
struct Malformed
{
    const char* name;
    Bytes bytes;
    std::size_t available; // 0: the bytes' length
};

void PrintTo(const Malformed& row, std::ostream* out)
{
    *out << row.name;
}

class NghSectionMalformed : public testing::TestWithParam<Malformed>
{
};

TEST_P(NghSectionMalformed, IsRefusedWithoutReadingOutside)
{
    const Malformed& row = GetParam();
    NghUnpackedSection section;
    std::string error;
    EXPECT_EQ(
        NghUnpackSection(row.bytes.data(), row.available ? row.available : row.bytes.size(), true, section, &error),
        kNghSectionBad);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(section.entries.empty());
}

// The checksum is not renewed here, so one changed bit in the CRC field or in the body is enough
// for a mismatch.
Bytes Flipped(std::size_t at, unsigned char bit)
{
    Bytes stored = GoodSection();
    stored[at] ^= bit;
    return stored;
}

// An entry table pointing outside the section: built unpacked, signed, then
// packed by hand so the CRC is right.
Bytes WithEntryOffset(std::uint32_t offset, std::uint32_t length)
{
    NghSectionBuilder builder;
    builder.Add(MakeMagic("TATT"), 1, "tatt", 4);
    Bytes unpacked(28 + builder.UnpackedSize());
    builder.Build(0, 17, unpacked.data(), true);
    // With a single entry the type is at 28, the offset at 32, the length at 36 and the id at 40.
    // The tables end at 42, so the entry's real data starts at 44.
    WriteU32BE(&unpacked[28 + 4], offset);
    WriteU32BE(&unpacked[28 + 8], length);
    Bytes stored(4096);
    stored.resize(NghPackSection(unpacked.data(), stored.data(), 4096, true, 6144));
    return stored;
}

// Several values aim at 32-bit arithmetic: 44 + 0xFFFFFFF0 wraps to 28, and 14 table bytes for
// each of 0x20000000 entries exceed 32 bits. The size 100 is merely wrong, since the good body has
// 80 bytes. Offset 28 with length 4 lies within the section but overlaps its tables.
INSTANTIATE_TEST_SUITE_P(Headers, NghSectionMalformed,
                         testing::Values(Malformed{"ShorterThanHeader", Bytes(27, 0), 0},
                                         Malformed{"CrcBitFlipped", Flipped(16, 1), 0},
                                         Malformed{"BodyBitFlipped", Flipped(30, 0x40), 0},
                                         Malformed{"Version18WithRightCrc", WithField(20, 18), 0},
                                         Malformed{"HeaderSize29", WithField(4, 29), 0},
                                         Malformed{"PackedSizeBeyondSection", WithField(12, 0x7FFFFFF0), 0},
                                         Malformed{"UnpackedSizeHuge", WithField(8, 0xFFFFFFF0), 0},
                                         Malformed{"UnpackedSizeWrong", WithField(8, 100), 0},
                                         Malformed{"CountBeyondBody", WithField(24, 0x20000000), 0},
                                         Malformed{"KindUnknown", WithField(0, 7), 0},
                                         Malformed{"SectionCutShort", GoodSection(), 40},
                                         Malformed{"EntryBeyondEnd", WithEntryOffset(44, 0xFFFFFFF0), 0},
                                         Malformed{"EntryInsideTables", WithEntryOffset(28, 4), 0}),
                         [](const testing::TestParamInfo<Malformed>& row) { return row.param.name; });

TEST(NghSection, LittleEndianSectionsOfDefaultFilesReadBack)
{
    NghSectionBuilder builder;
    builder.Add(MakeMagic("NGBH"), 0x1234, "ngbh", 4);
    Bytes unpacked(28 + builder.UnpackedSize());
    builder.Build(1, 16, unpacked.data(), false);
    Bytes stored(1024);
    ASSERT_GT(NghPackSection(unpacked.data(), stored.data(), 1024, false, 2048), 0u);
    EXPECT_EQ(ReadU32LE(&stored[20]), 16u);
    NghUnpackedSection section;
    ASSERT_EQ(NghUnpackSection(stored.data(), stored.size(), false, section), kNghSectionOK);
    EXPECT_EQ(section.entries.at(0).id, 0x1234);
    EXPECT_EQ(section.entries.at(0).type, MakeMagic("NGBH"));
    // The same bytes read in the other byte order have to be refused, even with a section object
    // that already holds a result.
    EXPECT_EQ(NghUnpackSection(stored.data(), stored.size(), true, section), kNghSectionBad);
}

TEST(ThumbnailCompresser, ARecordBelowTheThresholdIsStored)
{
    Bytes record(5133);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 31);
    Bytes packed(6144);
    // The stored form is a mode byte 0 followed by the record unchanged, hence 5133 + 1 = 5134
    // bytes.
    ASSERT_EQ(ThumbnailCompresser::Encode(record.data(), 5133, packed.data(), 6144, 6144), 5134);
    EXPECT_EQ(packed[0], 0);
    Bytes back(5133);
    ASSERT_EQ(ThumbnailCompresser::Decode(packed.data(), 5134, back.data(), 5133), 5133);
    EXPECT_EQ(back, record);
    EXPECT_EQ(ThumbnailCompresser::Encode(record.data(), 5133, packed.data(), 5133, 6144), 0); // no room
    // One byte too little room for the output gives 0, which differs from the -1 expected for a
    // block that can't be decoded.
    EXPECT_EQ(ThumbnailCompresser::Decode(packed.data(), 5134, back.data(), 5132), 0);
}

TEST(ThumbnailCompresser, ThePaletteFormKeepsThreeBytesAndAFlagAGroup)
{
    Bytes record(5133, 0);
    const unsigned char groups[][4] = {{0x80, 0x11, 0x22, 0x33}, {0x00, 0x11, 0x22, 0x33}};
    std::memcpy(&record[4108], groups[0], 4);
    std::memcpy(&record[4112], groups[1], 4);
    Bytes packed(4909);
    // The smaller last argument selects the palette form. Its size is 1 mode byte, 4108 bytes
    // copied, 256 groups of 3 bytes and 256 flag bits: 1 + 4108 + 768 + 32 = 4909, exactly the
    // room given.
    ASSERT_EQ(ThumbnailCompresser::Encode(record.data(), 5133, packed.data(), 4909, 2048), 4909);
    EXPECT_EQ(packed[0], 2);
    // The three kept bytes of a group are stored in reverse order. The flags start at 4109 + 768 =
    // 4877, with the first group in the lowest bit.
    EXPECT_EQ(Bytes(&packed[4109], &packed[4112]), Bytes({0x33, 0x22, 0x11}));
    EXPECT_EQ(packed[4877], 0x01);
    Bytes back(5133);
    ASSERT_EQ(ThumbnailCompresser::Decode(packed.data(), 4909, back.data(), 5133), 5133);
    // This form loses detail: a group's first byte survives only as a flag, so 0x80 comes back as
    // 0xFF while 0x00 stays 0x00.
    EXPECT_EQ(Bytes(&back[4108], &back[4112]), Bytes({0xFF, 0x11, 0x22, 0x33}));
    EXPECT_EQ(Bytes(&back[4112], &back[4116]), Bytes({0x00, 0x11, 0x22, 0x33}));
}

TEST(ThumbnailCompresser, UnknownModesAndShortBlocks)
{
    Bytes out(8000);
    const unsigned char mode1[] = {1, 2, 3};
    const unsigned char shortPalette[] = {2, 0, 0, 0};
    EXPECT_EQ(ThumbnailCompresser::Decode(mode1, 3, out.data(), 8000), -1);
    // An empty block returns 0 before its mode matters; the same bytes with length 3 are an error.
    EXPECT_EQ(ThumbnailCompresser::Decode(mode1, 0, out.data(), 8000), 0);
    // A palette block must be whole: reading it would run past its end.
    EXPECT_EQ(ThumbnailCompresser::Decode(shortPalette, 4, out.data(), 8000), -1);
    EXPECT_EQ(ThumbnailCompresser::Encode(out.data(), 0, out.data() + 100, 100, 6144), 0);
}

} // namespace
