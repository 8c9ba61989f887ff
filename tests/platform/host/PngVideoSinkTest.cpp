#include "platform/host/VideoSink.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The picture's first pixel's red, or -1 when the file cannot be read.
int FirstRed(const fs::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return -1;
    return rgb[0];
}

// The sink writes on a thread of its own: what it writes is the frame as it
// was presented, even when the frame buffer is drawn over at once, and every
// frame kept is written by Finish, however many wait.
TEST(PngVideoSink, WritesEachKeptFrameAsPresentedOnceFinished)
{
    const fs::path dir = fs::temp_directory_path() / ("tavs-png-sink-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr std::uint32_t kWidth = 16;
    constexpr std::uint32_t kHeight = 2;
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    {
        PngVideoSink sink(dir.string(), 2);
        EXPECT_TRUE(sink.Keeps(0));
        EXPECT_FALSE(sink.Keeps(1));
        for (std::uint32_t frame = 0; frame < 20; ++frame)
        {
            // Even frames white, odd ones black; each drawn over black at once.
            std::fill(xfb.begin(), xfb.end(), frame % 4 == 0 ? std::uint16_t{0xEB80} : VI_XFB_BLACK);
            sink.Present(xfb.data(), kWidth, kHeight, frame);
            std::fill(xfb.begin(), xfb.end(), VI_XFB_BLACK);
        }
        sink.Finish();
        for (std::uint32_t frame = 0; frame < 20; ++frame)
        {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06u.png", frame);
            if (frame % 2 != 0)
            {
                EXPECT_FALSE(fs::exists(dir / name)) << name;
                continue;
            }
            EXPECT_EQ(FirstRed(dir / name), frame % 4 == 0 ? 255 : 0) << name;
        }
        // A frame that cannot be written is skipped; the sink goes on.
        sink.Present(nullptr, kWidth, kHeight, 20);
        sink.Present(xfb.data(), kWidth, kHeight, 22);
    }
    EXPECT_FALSE(fs::exists(dir / "frame-000020.png"));
    EXPECT_EQ(FirstRed(dir / "frame-000022.png"), 0) << "the sink finishes its pictures when it goes";
    fs::remove_all(dir);
}

} // namespace
