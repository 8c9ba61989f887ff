/*
 * Checks the conversion from RGB to luma and chroma, then the drawing of single pixels into a
 * 16-bit display buffer. Each unit has luma in its high byte and one chroma value in its low byte,
 * so two neighbouring pixels share a colour. The drawing code keeps the buffer's address and size
 * between calls, so a Buffer must be alive while pixels are drawn.
 */
#include "render/console/XFONT.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

struct Conversion
{
    const char* name;
    unsigned char rgb[3];
    // A percentage applied to luma alone: white at 50 gives 235 * 0.5 = 117.5, truncated to 117,
    // and its chroma stays at 128.
    int brightness;
    unsigned long y, cb, cr;
};

class RGBtoYUVTable : public testing::TestWithParam<Conversion>
{
};

TEST_P(RGBtoYUVTable, ConvertsToStudioRange)
{
    Conversion c = GetParam();
    unsigned long yuv[3] = {};
    RGBtoYUV(c.rgb, yuv, c.brightness);
    EXPECT_EQ(yuv[0], c.y);
    EXPECT_EQ(yuv[1], c.cb);
    EXPECT_EQ(yuv[2], c.cr);
}

INSTANTIATE_TEST_SUITE_P(Colours, RGBtoYUVTable,
                         testing::Values(Conversion{"White", {255, 255, 255}, 100, 235, 128, 128},
                                         Conversion{"Black", {0, 0, 0}, 100, 16, 128, 128},
                                         // Cr is 239.9998, truncated.
                                         Conversion{"Red", {255, 0, 0}, 100, 81, 90, 239},
                                         Conversion{"WhiteAtHalfBrightness", {255, 255, 255}, 50, 117, 128, 128},
                                         // Luma scaled above 255 is held at 255.
                                         Conversion{"WhiteAtDoubleBrightness", {255, 255, 255}, 200, 255, 128, 128}),
                         [](const testing::TestParamInfo<Conversion>& row) { return row.param.name; });

// A small display buffer with a guard unit after it.
struct Buffer
{
    static constexpr int kWidth = 4;
    static constexpr int kRows = 2;
    std::vector<std::uint16_t> units = std::vector<std::uint16_t>(kWidth * kRows + 1, 0xBEEF);

    Buffer()
    {
        // The size is given in bytes, two for each unit, and leaves out the guard.
        XFONTInit(kWidth, kWidth * kRows * 2);
        XFONTSetFrameBuffer(units.data());
    }
    // Withdraws the address before the vector frees its storage.
    ~Buffer() { XFONTSetFrameBuffer(nullptr); }
};

TEST(XFONT, EvenPixelsCarryBlueDifferenceAndOddPixelsRed)
{
    Buffer buffer;
    unsigned char red[3] = {255, 0, 0};
    XFONTDrawRGBPixel(red, 2, 1, 0, 0);
    XFONTDrawRGBPixel(red, 2, 1, 1, 0);
    // Origin (2, 1) in rows of four units is unit 1 * 4 + 2 = 6, and the next pixel is unit 7.
    EXPECT_EQ(buffer.units[Buffer::kWidth + 2], (81u << 8) | 90u);
    EXPECT_EQ(buffer.units[Buffer::kWidth + 3], (81u << 8) | 239u);
    EXPECT_EQ(buffer.units[0], 0xBEEF);
}

TEST(XFONT, ParityFollowsXAloneNotTheOrigin)
{
    Buffer buffer;
    unsigned char red[3] = {255, 0, 0};
    // Lands on unit 1, an odd one, yet carries the blue difference because x itself is 0.
    XFONTDrawRGBPixel(red, 1, 0, 0, 0);
    EXPECT_EQ(buffer.units[1], (81u << 8) | 90u);
}

TEST(XFONT, PixelsBeyondTheBufferSizeAreSkipped)
{
    Buffer buffer;
    unsigned char white[3] = {255, 255, 255};
    XFONTDrawRGBPixel(white, 0, Buffer::kRows, 0, 0); // first unit past the end
    XFONTDrawRGBPixel(white, 0, 0, -1, 0);            // before the start
    // Row 1 << 29 times four units is 2^31, one more than a 32-bit int can hold.
    XFONTDrawRGBPixel(white, 0, 0, 0, 1 << 29);       // far past, without overflow
    for (std::uint16_t unit : buffer.units)
        EXPECT_EQ(unit, 0xBEEF);
    // An x of 7 runs past the four-unit row and is still drawn: the limit is the whole buffer, not
    // the row.
    XFONTDrawRGBPixel(white, 0, 0, Buffer::kWidth * Buffer::kRows - 1, 0); // the last unit
    EXPECT_EQ(buffer.units[Buffer::kWidth * Buffer::kRows - 1], (235u << 8) | 128u);
}

} // namespace
