// The colour-id picker's codes and pixels without drawing: every candidate
// number has a colour of its own, the image's pixels decode by depth, and
// the arrow reads the pixel under it up to the image's edges.
#include "interactors/pointer/ColourIdPicker.h"

#include <gtest/gtest.h>

#include <cmath>

using InteractorModule::ColourIdPicker;

namespace
{

// A colour as the 8-bit image keeps it.
unsigned int Byte(float c)
{
    return static_cast<unsigned int>(std::lround(c * 255.0f));
}

TEST(ColourIdPickerTest, EveryCandidateNumberReadsBackAsItself)
{
    for (int n = 0; n < 40; ++n)
    {
        float green = 0.0f;
        float blue = 0.0f;
        ColourIdPicker::EncodeNumber(n, green, blue);
        EXPECT_EQ(ColourIdPicker::DecodeNumber(Byte(green), Byte(blue), 40), n) << n;
    }
    // The first 32 keep the greens 8, 16, ... with no blue; the 32nd's
    // green saturates.
    float green = 0.0f;
    float blue = 0.0f;
    ColourIdPicker::EncodeNumber(0, green, blue);
    EXPECT_EQ(Byte(green), 8u);
    EXPECT_EQ(blue, 0.0f);
    ColourIdPicker::EncodeNumber(31, green, blue);
    EXPECT_EQ(green, 1.0f);
    ColourIdPicker::EncodeNumber(32, green, blue);
    EXPECT_EQ(Byte(green), 8u);
    EXPECT_EQ(Byte(blue), 8u);
}

TEST(ColourIdPickerTest, APixelDecodesOnlyToANumberOfTheList)
{
    struct Row
    {
        unsigned int green;
        unsigned int blue;
        int count;
        int expected;
    };
    const Row rows[] = {
        {0, 0, 5, -1},    // the black background
        {8, 0, 5, 0},     // within 4 of the first entry
        {11, 0, 5, 0},    // still the first
        {12, 0, 5, 1},    // the second starts
        {48, 0, 5, -1},   // the sixth entry with only five candidates
        {255, 0, 32, 31}, // the saturated green
        {8, 8, 33, 32},   // the 33rd, apart from the 32nd
        {8, 8, 32, -1},   // a blue beyond the list
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColourIdPicker::DecodeNumber(row.green, row.blue, row.count), row.expected)
            << row.green << " " << row.blue << " of " << row.count;
}

TEST(ColourIdPickerTest, PixelsDecodeByTheImagesDepth)
{
    // Two 32-bit pixels a row, then two 16-bit ones: 5-5-5 with the top
    // bit, and 4-4-4-3 with alpha bits 7.
    const unsigned char wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char rgba[4] = {};
    ColourIdPicker::GetColorFromFrameBuffer(wide, 8, 32, 2, 1, 1, 0, rgba);
    EXPECT_EQ(rgba[0], 5);
    EXPECT_EQ(rgba[3], 8);
    ColourIdPicker::GetColorFromFrameBuffer(wide, 8, 32, 2, 1, 2, 0, rgba);
    EXPECT_EQ(rgba[1], 0) << "a column outside the image reads nothing";
    EXPECT_EQ(rgba[3], 0);
    ColourIdPicker::GetColorFromFrameBuffer(wide, 8, 32, 2, 1, 0, -1, rgba);
    EXPECT_EQ(rgba[0], 0);

    const unsigned int opaque = 0x8000u | 31u << 10 | 1u << 5 | 2u;
    const unsigned int alpha7 = 7u << 12 | 15u << 8 | 4u << 4 | 0u;
    const unsigned char narrow[4] = {static_cast<unsigned char>(opaque >> 8), static_cast<unsigned char>(opaque),
                                     static_cast<unsigned char>(alpha7 >> 8), static_cast<unsigned char>(alpha7)};
    ColourIdPicker::GetColorFromFrameBuffer(narrow, 4, 16, 2, 1, 0, 0, rgba);
    EXPECT_EQ(rgba[0], 31 * 255 >> 5);
    EXPECT_EQ(rgba[1], 255 >> 5);
    EXPECT_EQ(rgba[2], 2 * 255 >> 5);
    EXPECT_EQ(rgba[3], 255);
    ColourIdPicker::GetColorFromFrameBuffer(narrow, 4, 16, 2, 1, 1, 0, rgba);
    EXPECT_EQ(rgba[0], 255 * 15 >> 4);
    EXPECT_EQ(rgba[1], 4 * 255 >> 4);
    EXPECT_EQ(rgba[3], 223);
}

TEST(ColourIdPickerTest, TheArrowReadsThePixelUnderItUpToTheEdges)
{
    struct Row
    {
        int x;
        int y;
        int px;
        int py;
    };
    const Row rows[] = {
        {0, 0, 0, 0}, {3, 2, 1, 1}, {320, 224, 128, 128}, {639, 447, 255, 255}, {700, 500, 255, 255}, {-20, -5, 0, 0},
    };
    for (const Row& row : rows)
    {
        int px = -1;
        int py = -1;
        ColourIdPicker::ImagePixel(row.x, row.y, px, py);
        EXPECT_EQ(px, row.px) << row.x;
        EXPECT_EQ(py, row.py) << row.y;
    }
}

TEST(ColourIdPickerTest, WithoutAWindowNothingIsPicked)
{
    ColourIdPicker picker;
    std::vector<ITavInstance*> picked;
    picker.CreateImageMultiSampled({nullptr}, 320, 224, {}, picked);
    EXPECT_TRUE(picked.empty());
    float distance = -1.0f;
    std::vector<EInstance*> walls;
    EXPECT_EQ(picker.FindClosestArchitectureHit(nullptr, 320u, 224u, 1, distance, walls, true), nullptr);
    EXPECT_TRUE(walls.empty());
}

} // namespace
