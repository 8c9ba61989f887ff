/*
 * Checks how a selector's picture is saved and loaded, and what the placeholder picture looks
 * like. Write and Read run a ThumbnailLoader over a byte vector, so tests can compare exact bytes
 * or send one selector's record into another. Version 133 stores the bare picture, whereas 134
 * puts a flag byte in front and ends there when there is no picture. Writing leaves palette alpha
 * as it is; adjustments to it are made while reading.
 */
#include "simulation/objects/catalog/ThumbnailLoader.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// 64 * 64 one-byte texels and 256 palette entries of four bytes: 4096 + 1024 = 5120.
constexpr int kPicture = SelectorThumbnail::kTexelBytes + SelectorThumbnail::kPaletteBytes;

std::vector<unsigned char> Write(ObjSelector& selector, int version)
{
    // The 16 spare bytes leave room for the flag, and the 0xEE filling keeps unwritten bytes from
    // passing for written zeros.
    std::vector<unsigned char> bytes(kPicture + 16, 0xEE);
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    ThumbnailLoader(&selector).DoStream(&stream, version);
    EXPECT_FALSE(stream.Failed());
    // Cut to the stream's position, so the vector's size is the number of bytes the record really
    // took.
    bytes.resize(static_cast<std::size_t>(stream.GetPosition()));
    return bytes;
}

// The bytes are taken by value because the buffer needs a pointer it may write through; the
// caller's record stays as it was.
bool Read(ObjSelector& selector, std::vector<unsigned char> bytes, int version)
{
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    ThumbnailLoader(&selector).DoStream(&stream, version);
    return !stream.Failed();
}

// Texel i holds i's low byte; palette byte i holds i's low byte too.
std::unique_ptr<SelectorThumbnail> Pattern()
{
    auto picture = std::make_unique<SelectorThumbnail>();
    // Seven times the index, cut to a byte: texel 64, the first of the second row, holds 448 - 256
    // = 192. Neighbours differ, so a shifted copy shows up.
    for (int i = 0; i < SelectorThumbnail::kTexelBytes; ++i)
        picture->texels[i] = static_cast<unsigned char>(i * 7);
    for (int i = 0; i < SelectorThumbnail::kPaletteBytes; ++i)
        picture->palette[i] = static_cast<unsigned char>(i);
    return picture;
}

} // namespace

TEST(ThumbnailRecord, WrittenBytes)
{
    ObjSelector selector;
    selector.mpThumbnail = Pattern();
    const std::vector<unsigned char> bytes = Write(selector, 134);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(1 + kPicture));
    // The flag, the texels row by row, then the palette entry by entry.
    const struct
    {
        // Texel i lies at 1 + i and palette byte i at 4097 + i, so offset 5119 holds palette byte
        // 1022, which is 0xFE. The last alpha is written as 0xFF, though reading would turn it
        // into 0.
        int offset;
        unsigned char value;
    } fixture[] = {
        {0, 0x01},    {1, 0x00},    {2, 0x07},    {3, 0x0E},    {4096, 0xF9}, // texel 4095: 4095 * 7
        {4097, 0x00}, {4098, 0x01}, {4100, 0x03}, {5119, 0xFE}, {5120, 0xFF},
    };
    for (const auto& f : fixture)
        EXPECT_EQ(bytes[static_cast<std::size_t>(f.offset)], f.value) << f.offset;
}

TEST(ThumbnailRecord, SizeByVersionAndPicture)
{
    const struct
    {
        // Version 133 has no way to say that a picture is absent, so it writes 5120 zeros in its
        // place; 134 writes a single zero flag.
        int version;
        bool picture;
        std::size_t size;
    } cases[] = {
        {133, true, kPicture},
        {133, false, kPicture},
        {134, true, 1 + kPicture},
        {134, false, 1},
    };
    for (const auto& c : cases)
    {
        ObjSelector selector;
        if (c.picture)
            selector.mpThumbnail = Pattern();
        const std::vector<unsigned char> bytes = Write(selector, c.version);
        EXPECT_EQ(bytes.size(), c.size) << c.version << c.picture;
        if (!c.picture)
        {
            const long zeros = std::count(bytes.begin(), bytes.end(), 0);
            EXPECT_EQ(zeros, static_cast<long>(c.size)) << c.version;
        }
    }
}

TEST(ThumbnailRecord, RoundTripKeepsThePicture)
{
    ObjSelector source;
    source.mpThumbnail = Pattern();
    // A palette with high alpha is read as it is, but for entry 255's.
    source.mpThumbnail->palette[3] = 200;
    for (int version : {133, 134})
    {
        ObjSelector target;
        ASSERT_TRUE(Read(target, Write(source, version), version));
        ASSERT_NE(target.mpThumbnail, nullptr);
        EXPECT_TRUE(std::equal(std::begin(source.mpThumbnail->texels), std::end(source.mpThumbnail->texels),
                               std::begin(target.mpThumbnail->texels)));
        // The last byte is the alpha of entry 255, which reads as 0 whatever was saved; here 255
        // was.
        for (int i = 0; i < SelectorThumbnail::kPaletteBytes - 1; ++i)
            EXPECT_EQ(target.mpThumbnail->palette[i], source.mpThumbnail->palette[i]) << i;
        EXPECT_EQ(target.mpThumbnail->palette[SelectorThumbnail::kPaletteBytes - 1], 0);
    }
}

TEST(ThumbnailRecord, HalfRangeAlphaIsWidened)
{
    ObjSelector source;
    source.mpThumbnail = std::make_unique<SelectorThumbnail>();
    const struct
    {
        int entry;
        // No alpha here is above 128, so the palette is taken as half range and stretched: 64 *
        // 255 / 128 is 127 in whole numbers, and 128 becomes 255. Entry 255 ends at 0 all the
        // same.
        unsigned char saved, read;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 64, 127}, {3, 128, 255}, {255, 128, 0}};
    for (const auto& c : cases)
        source.mpThumbnail->palette[c.entry * 4 + 3] = c.saved;
    ObjSelector target;
    ASSERT_TRUE(Read(target, Write(source, 134), 134));
    for (const auto& c : cases)
        EXPECT_EQ(target.mpThumbnail->palette[c.entry * 4 + 3], c.read) << c.entry;
}

TEST(ThumbnailRecord, AFalseFlagOrAShortRecordInstallsNothing)
{
    ObjSelector source;
    source.mpThumbnail = Pattern();
    std::vector<unsigned char> bytes = Write(source, 134);
    // One missing byte at the very end is enough to fail the whole record.
    bytes.resize(bytes.size() - 1);
    ObjSelector target;
    target.mpThumbnail = ThumbnailLoader::CreateEmptyThumbnail();
    // Comparing addresses shows that the target keeps the same picture object, not merely an equal
    // one.
    const SelectorThumbnail* kept = target.mpThumbnail.get();
    EXPECT_FALSE(Read(target, bytes, 134));
    EXPECT_EQ(target.mpThumbnail.get(), kept);
    // A lone zero flag is a complete record: the read succeeds, yet the picture already there
    // stays.
    EXPECT_TRUE(Read(target, {0}, 134));
    EXPECT_EQ(target.mpThumbnail.get(), kept);
}

TEST(ThumbnailRecord, EmptyThumbnailIsFourSquares)
{
    const auto picture = ThumbnailLoader::CreateEmptyThumbnail();
    const struct
    {
        // Each square is 32 by 32 texels. Those on one diagonal use entry 0 and those on the other
        // entry 255, and the cases test opposite corners of each.
        int row, column;
        unsigned char index;
    } cases[] = {{0, 0, 0},    {31, 31, 0},   {0, 32, 255}, {31, 63, 255},
                 {32, 0, 255}, {63, 31, 255}, {32, 32, 0},  {63, 63, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(picture->texels[c.row * 64 + c.column], c.index) << c.row << "," << c.column;
    const struct
    {
        // Offsets 4 and 1019 are the first and last bytes of entries 1 to 254; entry 255 starts at
        // 1020.
        int offset;
        unsigned char value;
    } palette[] = {{0, 0xFF}, {1, 0}, {3, 0}, {4, 0x55}, {1019, 0x55}, {1020, 0}, {1022, 0xFF}, {1023, 0}};
    for (const auto& p : palette)
        EXPECT_EQ(picture->palette[p.offset], p.value) << p.offset;
}
