/*
 * Checks the conversion between plain rows of texels and the tiled layout, the buffer sizes, and
 * the decoding of tiled data to RGBA bytes. Tiled sizes round both sides up to whole tiles, while
 * linear buffers hold only the real texels. The round trips show that Untile reverses Tile, but a
 * mistake made alike in both would pass them, so further tests pin single bytes to their places.
 * The decoding tests pass their input through Tile first and so rely on it.
 */
#include "platform/gx/GXTexture.h"
#include "platform/gx/GX.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

struct RoundTrip
{
    const char* name;
    std::uint32_t format;
    std::uint32_t width;
    std::uint32_t height;
    // Written in the table as whole tiles times bytes per tile. C8 at 20 x 20 has tiles of 8 x 4,
    // so 3 across and 5 down, 3 * 5 * 32 = 480.
    std::uint32_t tiledSize;
};

class TiledRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

// Sides that are not whole tiles, so padding is written and skipped.
TEST_P(TiledRoundTrip, UntileGivesBackWhatWasTiled)
{
    RoundTrip c = GetParam();
    std::vector<std::uint8_t> linear(GXTexture::LinearSize(c.format, c.width, c.height));
    // As 7 is odd, any 256 bytes in a row all differ, so texels that swap places nearby are
    // noticed.
    for (std::size_t i = 0; i < linear.size(); ++i)
        linear[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> tiled(GXTexture::LevelSize(c.format, c.width, c.height), 0xAA);
    // Stops here on a wrong size, since Tile gets only a pointer and writes whole tiles behind it.
    ASSERT_EQ(tiled.size(), c.tiledSize);
    ASSERT_TRUE(GXTexture::Tile(c.format, linear.data(), c.width, c.height, tiled.data()));
    std::vector<std::uint8_t> back(linear.size(), 0);
    ASSERT_TRUE(GXTexture::Untile(c.format, tiled.data(), c.width, c.height, back.data()));
    EXPECT_EQ(back, linear);
}

// I4 at 8 x 8 fills its one tile exactly; the other rows leave part of a tile as padding.
INSTANTIATE_TEST_SUITE_P(
    Formats, TiledRoundTrip,
    testing::Values(RoundTrip{"RGBA8", GX_TF_RGBA8, 6, 5, 4 * 64}, RoundTrip{"RGB5A3", GX_TF_RGB5A3, 6, 5, 4 * 32},
                    RoundTrip{"RGB565", GX_TF_RGB565, 6, 5, 4 * 32}, RoundTrip{"IA8", GX_TF_IA8, 6, 5, 4 * 32},
                    RoundTrip{"C14X2", GX_TF_C14X2, 6, 5, 4 * 32}, RoundTrip{"C8", GX_TF_C8, 20, 20, 3 * 5 * 32},
                    RoundTrip{"I8", GX_TF_I8, 9, 3, 2 * 32}, RoundTrip{"C4", GX_TF_C4, 18, 9, 3 * 2 * 32},
                    RoundTrip{"I4", GX_TF_I4, 8, 8, 32}, RoundTrip{"CMPR", GX_TF_CMPR, 12, 4, 2 * 32}),
    [](const testing::TestParamInfo<RoundTrip>& row) { return row.param.name; });

TEST(GXTexture, UnknownFormatsHaveNoLayout)
{
    std::uint8_t byte = 0;
    // A size of 0 is how LevelSize reports a format it doesn't know, while Tile and Untile return
    // false.
    EXPECT_EQ(GXTexture::LevelSize(7, 8, 8), 0u);
    EXPECT_FALSE(GXTexture::Tile(7, &byte, 1, 1, &byte));
    EXPECT_FALSE(GXTexture::Untile(13, &byte, 1, 1, &byte));
}

TEST(GXTexture, BufferSizesCountWholeTilesOfEveryLevel)
{
    EXPECT_EQ(GXGetTexBufferSize(64, 64, GX_TF_RGBA8, false, 0), 16384u);
    // The last argument counts levels rather than naming the highest: 3 gives 64, 32 and 16 texels
    // a side, or 256, 64 and 16 tiles of 64 bytes.
    EXPECT_EQ(GXGetTexBufferSize(64, 64, GX_TF_RGBA8, true, 3), 16384u + 4096u + 1024u);
    EXPECT_EQ(GXGetTexBufferSize(20, 20, GX_TF_C8, false, 0), 480u);
    // A 1-texel level still takes a whole tile.
    EXPECT_EQ(GXGetTexBufferSize(2, 2, GX_TF_RGB565, true, 2), 64u);
}

// The bytes of one RGBA8 tile: alpha-red pairs, then green-blue pairs.
TEST(GXTexture, RGBA8TileSplitsAlphaRedFromGreenBlue)
{
    std::vector<std::uint8_t> linear(4 * 4 * 4);
    // The high digit tells the channel and the low digit the texel, so each tiled byte shows where
    // it came from.
    for (std::size_t t = 0; t < 16; ++t)
    {
        linear[4 * t + 0] = static_cast<std::uint8_t>(0x10 + t); // red
        linear[4 * t + 1] = static_cast<std::uint8_t>(0x20 + t); // green
        linear[4 * t + 2] = static_cast<std::uint8_t>(0x30 + t); // blue
        linear[4 * t + 3] = static_cast<std::uint8_t>(0x40 + t); // alpha
    }
    std::vector<std::uint8_t> tiled(64);
    ASSERT_TRUE(GXTexture::Tile(GX_TF_RGBA8, linear.data(), 4, 4, tiled.data()));
    const std::uint8_t expectedStart[] = {0x40, 0x10, 0x41, 0x11};
    const std::uint8_t expectedMiddle[] = {0x20, 0x30, 0x21, 0x31};
    EXPECT_EQ(std::vector<std::uint8_t>(tiled.begin(), tiled.begin() + 4),
              std::vector<std::uint8_t>(std::begin(expectedStart), std::end(expectedStart)));
    EXPECT_EQ(std::vector<std::uint8_t>(tiled.begin() + 32, tiled.begin() + 36),
              std::vector<std::uint8_t>(std::begin(expectedMiddle), std::end(expectedMiddle)));
    // Texel 15's alpha is at 2 * 15 = 30 in the first half, and its blue at 32 + 2 * 15 + 1 = 63
    // in the second.
    EXPECT_EQ(tiled[30], 0x4F);
    EXPECT_EQ(tiled[63], 0x3F);
}

// Several tiles across and down with a partial column and row of tiles:
// every texel sits in its own tile's alpha-red and green-blue halves, the
// padding is zero, and untiling puts each texel back on its row.
TEST(GXTexture, RGBA8TexelsLandInTheirTilesAcrossAWideTexture)
{
    constexpr std::uint32_t kWidth = 9;
    constexpr std::uint32_t kHeight = 6;
    std::vector<std::uint8_t> linear(kWidth * kHeight * 4);
    // Gives values from 1 to 251 and never 0, so a real texel can't be taken for zero padding.
    for (std::size_t i = 0; i < linear.size(); ++i)
        linear[i] = static_cast<std::uint8_t>(i % 251 + 1);
    // Filled with 0xAA so that padding Tile failed to clear would show up as non-zero.
    std::vector<std::uint8_t> tiled(GXTexture::LevelSize(GX_TF_RGBA8, kWidth, kHeight), 0xAA);
    ASSERT_EQ(tiled.size(), 3u * 2u * 64u);
    ASSERT_TRUE(GXTexture::Tile(GX_TF_RGBA8, linear.data(), kWidth, kHeight, tiled.data()));
    // Covers the whole 12 x 8 texels of the 3 x 2 tiles, beyond the 9 x 6 of the picture, to check
    // the padding too.
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 12; ++x)
        {
            // Texel (8, 5) is in tile 1 * 3 + 2 = 5, which starts at byte 320. Within the tile it
            // is texel 4, so its alpha is at 328.
            const std::uint8_t* tile = tiled.data() + ((y / 4) * 3 + x / 4) * 64;
            const std::uint32_t t = (y % 4) * 4 + x % 4;
            const bool inside = x < kWidth && y < kHeight;
            // Padding texels have no source, and indexing linear for them would read another row's
            // texel or run past the end.
            auto channel = [&](std::uint32_t c) { return inside ? linear[(y * kWidth + x) * 4 + c] : 0; };
            SCOPED_TRACE(testing::Message() << "texel " << x << "," << y);
            EXPECT_EQ(tile[2 * t], channel(3));
            EXPECT_EQ(tile[2 * t + 1], channel(0));
            EXPECT_EQ(tile[32 + 2 * t], channel(1));
            EXPECT_EQ(tile[33 + 2 * t], channel(2));
        }
    std::vector<std::uint8_t> back(linear.size(), 0);
    ASSERT_TRUE(GXTexture::Untile(GX_TF_RGBA8, tiled.data(), kWidth, kHeight, back.data()));
    EXPECT_EQ(back, linear);
}

// C8 tiles are 8 x 4; the second tile of the first row starts at column 8.
TEST(GXTexture, C8TilesAreEightByFour)
{
    std::vector<std::uint8_t> linear(16 * 4);
    // Each value is its own place in the rows, y * 16 + x, so an expected value names the texel:
    // 16 is the start of row 1, and 8 is column 8 of row 0.
    for (std::size_t i = 0; i < linear.size(); ++i)
        linear[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> tiled(64);
    ASSERT_TRUE(GXTexture::Tile(GX_TF_C8, linear.data(), 16, 4, tiled.data()));
    EXPECT_EQ(tiled[8], 16);  // row 1 of tile 0
    EXPECT_EQ(tiled[32], 8);  // row 0 of tile 1
    EXPECT_EQ(tiled[63], 63); // last texel
}

struct Decode
{
    const char* name;
    std::uint32_t format;
    // Only the leading bytes; the test fills the rest of the tile with zeros.
    std::vector<std::uint8_t> linear;
    std::uint32_t paletteFormat;
    std::vector<std::uint8_t> palette;
    std::uint8_t rgba[4]; // of the first texel
};

class DecodeTable : public testing::TestWithParam<Decode>
{
};

TEST_P(DecodeTable, FirstTexel)
{
    const Decode& c = GetParam();
    // The texture is made exactly one tile large, whatever the format, so no padding is involved.
    GXTexture::TileGeometry g;
    ASSERT_TRUE(GXTexture::Geometry(c.format, g));
    std::vector<std::uint8_t> linear(GXTexture::LinearSize(c.format, g.width, g.height), 0);
    // Copies without a bounds check, so a row's bytes must fit in one tile of its format.
    std::copy(c.linear.begin(), c.linear.end(), linear.begin());
    std::vector<std::uint8_t> tiled(GXTexture::LevelSize(c.format, g.width, g.height));
    ASSERT_TRUE(GXTexture::Tile(c.format, linear.data(), g.width, g.height, tiled.data()));
    std::vector<std::uint8_t> rgba;
    // Palette entries are two bytes each, hence the halved size. Formats without a palette pass a
    // count of 0 and a pointer that may be null.
    ASSERT_TRUE(GXTexture::DecodeRGBA(c.format, tiled.data(), g.width, g.height, c.palette.data(), c.paletteFormat,
                                      static_cast<std::uint32_t>(c.palette.size() / 2), rgba));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4),
              std::vector<std::uint8_t>(std::begin(c.rgba), std::end(c.rgba)));
}

// RGB5A3 with the top bit clear has three bits of alpha and four per colour: 0x4F00 is alpha 4 of
// 7, 4 * 255 / 7 = 145 in whole numbers, and full red. IA8 has alpha before intensity. C4 takes
// the high half of a byte first, so 0x10 starts with index 1. CMPR reads its two-bit indices from
// the top bits down, so 0xC0 starts with index 3.
INSTANTIATE_TEST_SUITE_P(
    Texels, DecodeTable,
    testing::Values(
        Decode{"RGB565White", GX_TF_RGB565, {0xFF, 0xFF}, 0, {}, {255, 255, 255, 255}},
        Decode{"RGB565Red", GX_TF_RGB565, {0xF8, 0x00}, 0, {}, {255, 0, 0, 255}},
        Decode{"RGB5A3Opaque", GX_TF_RGB5A3, {0xFC, 0x00}, 0, {}, {255, 0, 0, 255}},
        Decode{"RGB5A3Translucent", GX_TF_RGB5A3, {0x4F, 0x00}, 0, {}, {255, 0, 0, 145}},
        Decode{"IA8", GX_TF_IA8, {0x80, 0x40}, 0, {}, {0x40, 0x40, 0x40, 0x80}},
        Decode{"C8PaletteIA8", GX_TF_C8, {1}, GX_TL_IA8, {0, 0, 0x7F, 0x33}, {0x33, 0x33, 0x33, 0x7F}},
        Decode{"C4PaletteRGB565", GX_TF_C4, {0x10}, GX_TL_RGB565, {0, 0, 0x07, 0xE0}, {0, 255, 0, 255}},
        Decode{"C8PaletteRGB5A3", GX_TF_C8, {0}, GX_TL_RGB5A3, {0x80, 0x1F}, {0, 0, 255, 255}},
        // An index past the palette reads transparent black.
        Decode{"C8PastPalette", GX_TF_C8, {5}, GX_TL_RGB5A3, {0x80, 0x1F}, {0, 0, 0, 0}},
        // Colour 0 above colour 1: four opaque colours; index 0 first.
        Decode{"CMPRFourColours", GX_TF_CMPR, {0xF8, 0x00, 0x00, 0x1F, 0, 0, 0, 0}, 0, {}, {255, 0, 0, 255}},
        // Colour 0 not above colour 1: index 3 is transparent.
        Decode{"CMPRTransparent", GX_TF_CMPR, {0x00, 0x1F, 0xF8, 0x00, 0xC0, 0, 0, 0}, 0, {}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<Decode>& row) { return row.param.name; });

} // namespace
