/*
 * Checks the in-memory copy of a save that MemoryCardCache keeps between the game and the memory
 * card. Sections are put in and taken out by their offset in an NghLayout, which Init must supply
 * first, while the tests look at single buffers by subsection number. BothSection builds a minimal
 * big-endian header whose stated size the cache relies on when it copies or verifies. The
 * remaining cases cover calls made too early, saves that lack sections, and the packing of build
 * numbers.
 */
#include "tests/support/NandFolder.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};

// A both section claiming to occupy `occupied` bytes.
std::vector<char> BothSection(unsigned occupied)
{
    // The size must be at least 28, the header's length: the fields are written into this buffer,
    // and the unsigned subtraction below would wrap for less.
    std::vector<char> bytes(occupied, 0);
    auto* header = reinterpret_cast<unsigned char*>(bytes.data());
    WriteU32BE(header + 0, 1);
    WriteU32BE(header + 4, 28);
    // The payload length leaves out the header: for 1000 bytes it is 972, and 28 + 972 gives the
    // 1000 back.
    WriteU32BE(header + 12, occupied - 28);
    return bytes;
}

TEST(MemoryCardCache, PutSectionSizesBuffersInWholeBlocks)
{
    MemoryCardCache cache;
    ASSERT_TRUE(cache.Init(&s_nghLayout17));
    const unsigned both = s_nghLayout17.GetSectionOffset(NghLayout::kBoth);
    struct Row
    {
        // Buffers grow in steps of 8192: 20000 rounds up to 3 blocks, 24576 is exactly 3 and
        // stays, and 30000 needs 4.
        unsigned length, buffer;
    } rows[] = {{20000, 24576}, {24576, 24576}, {30000, 32768}};
    for (const Row& row : rows)
    {
        std::vector<char> section = BothSection(row.length);
        ASSERT_TRUE(cache.PutSection(&s_nghLayout17, section.data(), both, row.length));
        unsigned size = 0;
        EXPECT_NE(cache.GetSubSectionBuffer(3, size), nullptr);
        EXPECT_EQ(size, row.buffer) << row.length;
    }
    // The host section always takes its whole size.
    std::vector<char> host(100, 0);
    ASSERT_TRUE(cache.PutSection(&s_nghLayout17, host.data(), s_nghLayout17.GetSectionOffset(NghLayout::kHost), 100));
    unsigned size = 0;
    cache.GetSubSectionBuffer(2, size);
    EXPECT_EQ(size, 0x40000u);
    // Nothing larger than its subsection is taken.
    std::vector<char> huge(0x18001, 0);
    // The both subsection holds 0x18000 bytes, so this is one byte too many.
    EXPECT_FALSE(cache.PutSection(&s_nghLayout17, huge.data(), both, 0x18001));
}

TEST(MemoryCardCache, GetSectionCopiesWhatTheSectionOccupies)
{
    MemoryCardCache cache;
    // Filled with 'x' so that the zeros found later must have been written by GetSection.
    std::vector<char> out(0x18000, 'x');
    const unsigned both = s_nghLayout17.GetSectionOffset(NghLayout::kBoth);
    // Before Init the cache has no buffers, and the status tells this apart from a section that is
    // merely absent.
    EXPECT_FALSE(cache.GetSection(&s_nghLayout17, out.data(), both, 100));
    EXPECT_EQ(cache.GetStatus(), MemoryCardCache::kStatusNothing);

    ASSERT_TRUE(cache.Init(&s_nghLayout17));
    std::vector<char> section = BothSection(1000);
    // Marks the last occupied byte. Everything after it, up to the full size asked for, must come
    // back as zero.
    section[999] = 'e';
    ASSERT_TRUE(cache.PutSection(&s_nghLayout17, section.data(), both, 1000));
    ASSERT_TRUE(cache.GetSection(&s_nghLayout17, out.data(), both, 0x18000));
    EXPECT_EQ(out[999], 'e');
    EXPECT_EQ(out[1000], 0);
    EXPECT_EQ(out[0x17FFF], 0);
    EXPECT_FALSE(cache.GetSection(&s_nghLayout17, out.data(), s_nghLayout17.GetSectionOffset(NghLayout::kHouses), 10));
    EXPECT_EQ(cache.GetStatus(), MemoryCardCache::kStatusMissing);

    // A header claiming more than the buffer holds copies only the buffer.
    std::vector<char> lying = BothSection(1000);
    // With the 28 bytes of header this claims 0x8000000C bytes. The copy must be bounded by the
    // buffer held, or it would read far past its end.
    WriteU32BE(reinterpret_cast<unsigned char*>(lying.data()) + 12, 0x7FFFFFF0);
    ASSERT_TRUE(cache.PutSection(&s_nghLayout17, lying.data(), both, 1000));
    ASSERT_TRUE(cache.GetSection(&s_nghLayout17, out.data(), both, 0x18000));
    EXPECT_EQ(out[0x17FFF], 0);
}

TEST(MemoryCardCache, CachingChecksTheSection)
{
    MemoryCardCache cache;
    ASSERT_TRUE(cache.Init(&s_nghLayout17));
    const unsigned both = s_nghLayout17.GetSectionOffset(NghLayout::kBoth);
    std::vector<char> section = BothSection(100);
    auto* header = reinterpret_cast<unsigned char*>(section.data());
    // The checksum covers the header too, so it is set once the fields are final.
    EMemoryCard::SetChecksum(header, 100);
    EXPECT_TRUE(cache.CacheNghSection(&s_nghLayout17, section.data(), both, 0x18000, false));
    // The header claims 100 bytes; a limit of 99 cannot hold them, so the section is refused
    // although its checksum is right.
    EXPECT_FALSE(cache.CacheNghSection(&s_nghLayout17, section.data(), both, 99, false));
    section[50] ^= 1;
    EXPECT_FALSE(cache.CacheNghSection(&s_nghLayout17, section.data(), both, 0x18000, false));
    EXPECT_EQ(cache.GetStatus(), MemoryCardCache::kStatusBad);
    // An all-zero section has no valid header and is not cached either.
    std::vector<char> empty(0x18000, 0);
    EXPECT_FALSE(cache.CacheNghSection(&s_nghLayout17, empty.data(), both, 0x18000, false));
}

TEST(MemoryCardCache, NothingHappensWithoutWhatItNeeds)
{
    NandFolder nand;
    ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
    MemoryCardCache cache;
    std::vector<char> options(MemoryCardCache::kOptionsSize, 'o');
    EXPECT_FALSE(cache.PutConfig(options.data(), MemoryCardCache::kOptionsSize));
    EXPECT_EQ(cache.GetStatus(), MemoryCardCache::kStatusNothing);

    ASSERT_TRUE(cache.Init(&s_nghLayout17));
    std::vector<char> section = BothSection(100);
    ASSERT_TRUE(
        cache.PutSection(&s_nghLayout17, section.data(), s_nghLayout17.GetSectionOffset(NghLayout::kBoth), 100));
    // Just the both section has been put in, so the save is refused as a whole and no partial file
    // is left in the home folder.
    EXPECT_EQ(cache.SaveAllToMemoryCard(kSlot0), 0);
    EXPECT_EQ(cache.GetStatus(), MemoryCardCache::kStatusNothing);
    EXPECT_TRUE(std::filesystem::is_empty(nand.Home()));
}

TEST(MemoryCardCache, BuildNumbersKeepEightBitsEach)
{
    EXPECT_EQ(MemoryCardCache::GetCurrentBuildVerNum(0x42, 8, 9, 0), 0x42080900u);
    // Each part is cut to its low byte before it is placed: 0x142 becomes 0x42 and 0x108 becomes
    // 0x08, so an oversized part cannot spill into its neighbour.
    EXPECT_EQ(MemoryCardCache::GetCurrentBuildVerNum(0x142, 0x108, 9, 0), 0x42080900u);
}

} // namespace
