// The texture text of the content folder: what each statement paints, the
// tiled 32-bit image it makes, and the refusals with their line and numbers.
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The texel at (x, y) of the compiled image, back from its tiles.
unsigned int Texel(const tavsdisc::TextureImage& image, int x, int y)
{
    // Tiled data does not store a row's texels side by side, so the image is untiled into a
    // row-by-row buffer first. There the texel (x, y) starts at byte (y * width + x) * 4.
    tavsdisc::Bytes linear(GXTexture::LinearSize(GX_TF_RGBA8, image.width, image.height));
    GXTexture::Untile(GX_TF_RGBA8, image.levels.at(0).data(), image.width, image.height, linear.data());
    const unsigned char* p = &linear[(static_cast<std::size_t>(y) * image.width + x) * 4];
    // The red byte goes on top, so results read like the RRGGBBAA colours of the text. Each byte
    // is widened to unsigned before the shift, as shifting a promoted int by 24 could run into its
    // sign bit.
    return static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
           static_cast<unsigned int>(p[2]) << 8 | p[3];
}

TEST(TextureText, StatementsPaintInOrder)
{
    tavsdisc::TextureImage image;
    std::string error;
    // The rect gives two corners, the far one exclusive: it paints x 4 to 7 and y 0 to 1. It
    // replaces the colour without blending. The later alpha statement then sets 64 (0x40) over the
    // whole image, the rect's own 0x80 included.
    ASSERT_TRUE(tavsdisc::CompileTextureText("size 8 4   # a layer\n"
                                             "fill 102030FF\n"
                                             "rect 4 0 8 2 FF000080\n"
                                             "\n"
                                             "alpha 64\n",
                                             image, error))
        << error;
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.format, 1);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.flags, 0x80u);
    EXPECT_EQ(Texel(image, 0, 0), 0x10203040u);
    EXPECT_EQ(Texel(image, 4, 0), 0xFF000040u);
    EXPECT_EQ(Texel(image, 7, 1), 0xFF000040u);
    EXPECT_EQ(Texel(image, 7, 2), 0x10203040u);

    ASSERT_TRUE(tavsdisc::CompileTextureText("size 4 4\nchecker 2 000000FF FFFFFFFF\n", image, error)) << error;
    // With cells of 2 texels, (1, 1) is in cell (0, 0), (2, 1) in cell (1, 0) and (2, 2) in cell
    // (1, 1). The first colour fills the cells whose indices add up to an even number.
    EXPECT_EQ(Texel(image, 1, 1), 0x000000FFu);
    EXPECT_EQ(Texel(image, 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(image, 2, 2), 0x000000FFu);

    ASSERT_TRUE(tavsdisc::CompileTextureText("size 4 8\nramp y 00000000 70E0FF07\n", image, error)) << error;
    EXPECT_EQ(Texel(image, 3, 0), 0x00000000u);
    EXPECT_EQ(Texel(image, 0, 7), 0x70E0FF07u);
    // Row 1 of 8 is 1/7 of the way, as the last row must hit the end colour exactly. Each channel
    // runs on its own: 0x70 / 7 = 0x10, 0xE0 / 7 = 0x20, 255 / 7 = 36.4, stored as 36 (0x24), and
    // 7 / 7 = 1.
    EXPECT_EQ(Texel(image, 0, 1), 0x10202401u);
}

TEST(TextureText, RefusalsNameTheLineAndTheNumbers)
{
    struct Case
    {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"fill 000000FF\n", "line 1: \"fill\" before the size"},
        {"size 6 4\n", "line 1: size wants a width and a height, multiples of 4 from 4 to 1024, got 6 x 4"},
        {"size 4 2048\n", "got 4 x 2048"},
        {"size 4 4\nsize 8 8\n", "line 2: a second size"},
        {"size 4 4\nrect 0 0 5 4 000000FF\n", "line 2: rect 0 0 5 4 lies outside the 4 x 4 image"},
        {"size 4 4\nfill 00FF\n", "fill wants a colour RRGGBBAA"},
        {"size 4 4\nfill 0000XXFF\n", "fill wants a colour RRGGBBAA"},
        {"size 4 4\nalpha 300\n", "alpha wants a value from 0 to 255, got 300"},
        {"size 4 4\nchecker 0 000000FF 000000FF\n", "checker wants a cell size of at least 1"},
        {"size 4 4\nramp z 000000FF 000000FF\n", "ramp wants x or y"},
        {"size 4 4\nfill 000000FF extra\n", "line 2: unexpected \"extra\" after fill"},
        {"size 4 4\nblur 3\n", "line 2: unknown statement \"blur\""},
        {"# nothing\n", "no size"},
    };
    for (const Case& c : cases)
    {
        tavsdisc::TextureImage image;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompileTextureText(c.text, image, error)) << c.text;
        // A row may give just a piece of the message, so the line number is checked only where the
        // row spells it out.
        EXPECT_NE(error.find(c.want), std::string::npos) << c.text << " gave: " << error;
    }
}

} // namespace
