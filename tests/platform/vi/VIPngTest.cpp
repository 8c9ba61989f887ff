// Frame buffers written as PNG files: YUV 4:2:2 in, RGB out.
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files.
std::string TempPath(const char* name)
{
    return "/tmp/tavs-vi-" + std::to_string(getpid()) + "-" + name;
}

TEST(VIPng, BlackAndWhiteAndAColourSurviveTheRoundTrip)
{
    // 16 wide (one padded row), 2 high: black, white, then a pure red pair.
    std::vector<std::uint16_t> xfb(16 * 2, VI_XFB_BLACK);
    // The high byte is luma and the low byte chroma: 0xEB is 235, white in studio range, and 0x80
    // is neutral chroma.
    xfb[2] = 0xEB80;
    xfb[3] = 0xEB80;
    // Red in studio range: Y 81, Cb 90, Cr 240.
    xfb[16 + 4] = static_cast<std::uint16_t>(81 << 8 | 90);
    // Two neighbours share one colour, so the even pixel carries Cb and the odd one Cr.
    xfb[16 + 5] = static_cast<std::uint16_t>(81 << 8 | 240);
    std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), 16, 2, path.c_str()));

    // libpng's simplified reader needs a zeroed struct with its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    std::remove(path.c_str());
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 2u);
    // Rows are packed at three bytes a pixel, so pixel (4, 1) starts at byte (16 + 4) * 3 = 60.
    auto pixel = [&](int x, int y, int channel) { return rgb[static_cast<std::size_t>((y * 16 + x) * 3 + channel)]; };
    EXPECT_EQ(pixel(0, 0, 0), 0);
    EXPECT_EQ(pixel(2, 0, 1), 255);
    // Red comes to about 1.164 * (81 - 16) + 1.596 * (240 - 128) = 254, so the limits leave room
    // for rounding.
    EXPECT_GE(pixel(4, 1, 0), 250);
    EXPECT_LE(pixel(4, 1, 1), 5);
    EXPECT_LE(pixel(4, 1, 2), 5);
}

TEST(VIPng, AnUnwritablePathOrBadSizeFails)
{
    std::vector<std::uint16_t> xfb(16, VI_XFB_BLACK);
    EXPECT_FALSE(VIHostWriteFramePNG(xfb.data(), 16, 1, "/nonexistent-folder/frame.png"));
    EXPECT_FALSE(VIHostWriteFramePNG(xfb.data(), 0, 1, TempPath("empty.png").c_str()));
    EXPECT_FALSE(VIHostWriteFramePNG(nullptr, 16, 1, TempPath("null.png").c_str()));
}

TEST(VIPng, ConfiguredModeIsKept)
{
    GXRenderModeObj mode;
    mode.fbWidth = 608;
    mode.xfbHeight = 456;
    VIConfigure(&mode);
    // A null mode must leave the one configured before in place.
    VIConfigure(nullptr);
    EXPECT_EQ(VIGetConfiguredMode().fbWidth, 608);
    EXPECT_EQ(VIGetConfiguredMode().xfbHeight, 456);
    // 601 rounds up to the next multiple of 16, 38 * 16 = 608.
    EXPECT_EQ(VIPadFrameBufferWidth(601), 608u);
}

} // namespace
