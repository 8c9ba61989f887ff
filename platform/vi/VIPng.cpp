/*
 * Turns a YUV 4:2:2 frame buffer into an RGB PNG on disk. The whole picture is converted in memory
 * before the output file is opened, then written row by row through libpng. A failure after the
 * file is opened ends with the file removed.
 */
#include "platform/vi/VI.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <png.h>

namespace
{

unsigned char ClampByte(double value)
{
    // Adding 0.5 makes the truncating cast round to nearest; clamping first matters because
    // casting an out-of-range double is undefined.
    return static_cast<unsigned char>(std::clamp(value + 0.5, 0.0, 255.0));
}

// Studio-range BT.601, as a television decodes the signal.
void YuvToRgb(int y, int cb, int cr, unsigned char* rgb)
{
    // Black, 0x1080, has luma 16 and chroma 128, so every term is zero and the pixel is 0, 0, 0.
    double luma = 1.164 * (y - 16);
    rgb[0] = ClampByte(luma + 1.596 * (cr - 128));
    rgb[1] = ClampByte(luma - 0.392 * (cb - 128) - 0.813 * (cr - 128));
    rgb[2] = ClampByte(luma + 2.017 * (cb - 128));
}

// Kept apart so that nothing of the caller lives across the library's
// long jump.
bool WritePng(std::FILE* file, const unsigned char* rgb, std::uint32_t width, std::uint32_t height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors from the calls below by jumping back here with a non-zero value; `png`
    // and `info` are set before this point and not changed after it, so they are still valid to
    // destroy.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, rgb + static_cast<std::size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool VIHostWriteFramePNG(const void* frameBuffer, std::uint32_t width, std::uint32_t height, const char* path)
{
    if (!frameBuffer || !path || width == 0 || height == 0 || width > 4096 || height > 4096)
        return false;
    const auto* units = static_cast<const std::uint16_t*>(frameBuffer);
    // Source rows are padded but output rows are not: width 100 steps 112 units in and 300 bytes
    // out.
    std::uint32_t stride = VIPadFrameBufferWidth(width);

    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const std::uint16_t* line = units + static_cast<std::size_t>(y) * stride;
        unsigned char* out = rows.data() + static_cast<std::size_t>(y) * width * 3;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // Both pixels of a pair share one chroma sample: x = 5 takes Cb from unit 4 and Cr
            // from unit 5.
            std::uint32_t pair = x & ~1u;
            int cb = line[pair] & 0xFF;
            int cr = pair + 1 < stride ? line[pair + 1] & 0xFF : 128;
            YuvToRgb(line[x] >> 8, cb, cr, out + x * 3);
        }
    }

    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = WritePng(file, rows.data(), width, height);
    // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}
