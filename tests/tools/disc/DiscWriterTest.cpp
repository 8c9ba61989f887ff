/*
 * Pins down the exact bytes the disc writers produce: resource headers, folder index blocks, a
 * sound event, the index file and the save banner. Inputs are tiny, so whole results can be
 * compared or single words read back at fixed offsets as big-endian numbers. The refusals covered
 * are a repeated id, one folder too many and a folder name with the wrong case.
 */
#include "tools/disc/DiscWriter.h"
#include "foundation/io/ByteOrder.h"
#include "tools/disc/homemenu/HomeMenuWriter.h"
#include "tools/disc/media/SoundResourceWriter.h"

#include <gtest/gtest.h>

namespace
{

using tavsdisc::Bytes;

TEST(DiscWriter, DataHeaderLaysOutItsWordsBigEndian)
{
    // The last Bytes argument is stored ahead of the other one. The four words take 16 bytes, {1,
    // 2} sits at 16, the length of {9, 8, 7} at 18 and those bytes at 22. Nothing is padded, so
    // that length is not aligned to four bytes.
    Bytes header = tavsdisc::MakeDataHeader(12, 0x5458464Cu, Bytes{9, 8, 7}, Bytes{1, 2}, 0xAABBCCDDu);
    ASSERT_EQ(header.size(), 16u + 2 + 4 + 3);
    EXPECT_EQ(ReadU32BE(header.data()), 12u);
    EXPECT_EQ(std::string(header.begin() + 4, header.begin() + 8), "TXFL");
    EXPECT_EQ(ReadU32BE(header.data() + 8), 0xAABBCCDDu);
    EXPECT_EQ(ReadU32BE(header.data() + 12), 2u);
    EXPECT_EQ(ReadU32BE(header.data() + 18), 3u);
    EXPECT_EQ(header.back(), 7);
}

TEST(DiscWriter, FolderSortsIdsAndRefusesRepeats)
{
    tavsdisc::BuiltFolder built;
    std::string error;
    // The ids arrive as 9, 3 and must leave sorted, with their data moved along: id 3's byte 2
    // comes first in the archive, so id 9 starts at position 1.
    ASSERT_TRUE(tavsdisc::BuildFolder({"binaries", {{9, {1, 1}}, {3, {2}}}}, built, error));
    EXPECT_EQ(ReadU32BE(built.indexBlock.data()), 2u);
    EXPECT_EQ(ReadU32BE(built.indexBlock.data() + 4), 3u);
    EXPECT_EQ(ReadU32BE(built.indexBlock.data() + 8), 9u);
    EXPECT_EQ(ReadU32BE(built.indexBlock.data() + 20), 1u); // position of id 9
    EXPECT_EQ(built.archive, (Bytes{2, 1, 1}));
    EXPECT_FALSE(tavsdisc::BuildFolder({"binaries", {{9, {1}}, {9, {2}}}}, built, error));
    EXPECT_NE(error.find("00000009"), std::string::npos);
}

TEST(DiscWriter, FolderIndexBlockBytesInBothForms)
{
    tavsdisc::Folder folder{"binaries", {{9, {1, 1}}, {3, {2}}}};
    tavsdisc::BuiltFolder built;
    std::string error;
    ASSERT_TRUE(tavsdisc::BuildFolder(folder, built, error));
    // A count, the sorted ids, then one position and size pair per id: (0, 1) for id 3 and (1, 2)
    // for id 9.
    EXPECT_EQ(built.indexBlock,
              (Bytes{0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2}));
    folder.headerForm = true;
    ASSERT_TRUE(tavsdisc::BuildFolder(folder, built, error));
    // The header form puts five words in front of the ids, with the count in the second. From byte
    // 20 on, the two forms are the same.
    EXPECT_EQ(built.indexBlock, (Bytes{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2}));
}

TEST(DiscWriter, SoundEventPayloadBytes)
{
    tavsdisc::SoundEventSource event;
    event.eventType = 5;
    event.duckingPriority = 7;
    event.maxRange = 0x30;
    event.hitLists = {{{0x11, 0x22}}};
    event.soundTrackId = 0x01020304u;
    // From byte 15 the tail reads as words: 1, 1, 0x11, 0x22 and the track id. These words are not
    // aligned either, as the fields before them take 15 bytes.
    const Bytes expected = {5, 1, 0, 7, 0, 0, 0x04, 0x00, 100,  0, 0, 0, 0,    0, 0x30, 0, 0, 0,
                            1, 0, 0, 0, 1, 0, 0,    0,    0x11, 0, 0, 0, 0x22, 1, 2,    3, 4};
    EXPECT_EQ(tavsdisc::SoundEventPayload(event), expected);
}

TEST(DiscWriter, IndexFileHoldsAtMostThirtyOneFolders)
{
    std::vector<std::pair<std::string, Bytes>> folders(31,
                                                       {"f", Bytes{0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1}});
    Bytes index;
    std::string error;
    EXPECT_TRUE(tavsdisc::BuildIndexFile(folders, index, error));
    // The first word is twice the folder count, 31 * 2 = 62. Word 63, right after 62 further
    // words, holds the size of the whole file.
    EXPECT_EQ(ReadU32BE(index.data()), 62u);
    EXPECT_EQ(ReadU32BE(index.data() + 4 * 63), index.size());
    folders.push_back(folders.front());
    EXPECT_FALSE(tavsdisc::BuildIndexFile(folders, index, error));
}

TEST(DiscWriter, UnknownContentFolderIsRefused)
{
    // The lookup is case sensitive, so a capital letter makes the folder unknown.
    EXPECT_EQ(tavsdisc::FindTypeFormat("Textures"), nullptr);
    ASSERT_NE(tavsdisc::FindTypeFormat("textures"), nullptr);
    EXPECT_EQ(tavsdisc::FindTypeFormat("quickdatas")->hasHeader, false);
}

} // namespace

// The game compares the banner it wrote to the flash with the disc's byte for
// byte, and the console reads the two comment lines at their offsets.
TEST(DiscWriter, TheSaveBannerHasTheConsolesSizeAndItsCommentLinesHighByteFirst)
{
    const std::vector<std::uint8_t> banner = tavsdisc::SaveBanner();
    ASSERT_EQ(banner.size(), 61600u);
    // Ten bytes are five 16-bit characters, here the four letters and a zero that ends the line.
    const std::vector<std::uint8_t> first(banner.begin() + 0x20, banner.begin() + 0x2a);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{0x00, 't', 0x00, 'a', 0x00, 'v', 0x00, 's', 0x00, 0x00}));
    const std::vector<std::uint8_t> second(banner.begin() + 0x60, banner.begin() + 0x6a);
    EXPECT_EQ(second, (std::vector<std::uint8_t>{0x00, 'S', 0x00, 'a', 0x00, 'v', 0x00, 'e', 0x00, 'd'}));
    // The header before the comments and the frames after them are blank.
    for (std::size_t i : {std::size_t{0}, std::size_t{0x1f}, std::size_t{0xa0}, banner.size() - 1})
        EXPECT_EQ(banner[i], 0) << i;
}
