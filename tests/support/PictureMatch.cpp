/*
 * Reads and writes PNGs as tightly packed 8-bit RGB through libpng's simplified interface, and
 * judges a picture against a golden pixel by pixel. The comparison first looks at the update
 * switch, then at whether the golden can be read, then at the sizes, and only then at the pixels.
 * Each failure is told through the report text, and failures to compare leave image files next to
 * the golden. No state is kept between calls; the switches are read from the environment each
 * time.
 */
#include "tests/support/PictureMatch.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace picture
{
namespace
{
// Only the exact value "1" turns a switch on; unset, empty, "0" and "true" all leave it off.
bool Flag(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Only the last extension is replaced: "goldens/room.png" with ".diff.png" becomes
// "goldens/room.diff.png".
std::string Beside(const std::string& golden, const char* suffix)
{
    std::filesystem::path path(golden);
    return (path.parent_path() / (path.stem().string() + suffix)).string();
}
} // namespace

bool ReadPng(const std::string& path, Image& image, std::string& error)
{
    png_image png;
    // libpng expects the structure zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
    {
        error = path + ": " + png.message;
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it. libpng
    // then converts whatever the file holds to three bytes a pixel, and the row stride of 0 below
    // means rows without padding.
    png.format = PNG_FORMAT_RGB;
    image.width = png.width;
    image.height = png.height;
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr))
    {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool MatchesGolden(const Image& actual, const std::string& goldenPath, std::string& report)
{
    if (Flag("TAVS_UPDATE_GOLDEN"))
    {
        if (!WritePng(goldenPath, actual))
        {
            report = "cannot write the golden " + goldenPath;
            return false;
        }
        report = "wrote the golden " + goldenPath;
        return true;
    }
    Image golden;
    std::string error;
    if (!ReadPng(goldenPath, golden, error))
    {
        WritePng(Beside(goldenPath, ".actual.png"), actual);
        report = "no golden: " + error + " (TAVS_UPDATE_GOLDEN=1 writes it)";
        return false;
    }
    // The loop below indexes both buffers with the actual picture's pixel count, so unequal sizes
    // must leave here.
    if (golden.width != actual.width || golden.height != actual.height)
    {
        WritePng(Beside(goldenPath, ".actual.png"), actual);
        report = "picture is " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", golden " +
                 std::to_string(golden.width) + " x " + std::to_string(golden.height);
        return false;
    }
    std::size_t pixels = static_cast<std::size_t>(actual.width) * actual.height;
    std::size_t matching = 0;
    int largest = 0;
    Image diff = actual;
    for (std::size_t p = 0; p < pixels; ++p)
    {
        // A pixel is judged by its worst channel. Channel differences of 2, 5 and 0 give 5, which
        // is over the tolerance of 4: the level is 40 and the difference pixel becomes 255, 40,
        // 40. From a difference of 32 on, the level stays at 255.
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int{actual.rgb[3 * p + static_cast<std::size_t>(c)]} -
                                             int{golden.rgb[3 * p + static_cast<std::size_t>(c)]}));
        largest = std::max(largest, worst);
        if (worst <= kTolerance)
            ++matching;
        // Differences as grey, those beyond the tolerance in red.
        auto level = static_cast<std::uint8_t>(std::min(255, worst * 8));
        diff.rgb[3 * p] = worst > kTolerance ? 255 : level;
        diff.rgb[3 * p + 1] = level;
        diff.rgb[3 * p + 2] = level;
    }
    // An empty picture counts as a full match, which avoids dividing by zero. With 10,000 pixels,
    // 9,990 must match, so ten may be off by any amount.
    double share = pixels == 0 ? 1.0 : static_cast<double>(matching) / static_cast<double>(pixels);
    if (share >= kShare)
        return true;
    std::string actualPath = Beside(goldenPath, ".actual.png");
    std::string diffPath = Beside(goldenPath, ".diff.png");
    WritePng(actualPath, actual);
    WritePng(diffPath, diff);
    char text[256];
    std::snprintf(text, sizeof text, "%.3f %% of the pixels within %d (%.1f %% needed), largest difference %d",
                  share * 100.0, kTolerance, kShare * 100.0, largest);
    report = std::string(text) + "; picture " + actualPath + ", difference " + diffPath;
    return false;
}

bool Skipped()
{
    return Flag("TAVS_NO_GL");
}

} // namespace picture
