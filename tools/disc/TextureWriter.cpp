/*
 * Turns images into the byte layouts of texture resources, and PNG files into the images those
 * layouts start from. TextureFromPng fills a TextureImage with full-size pixels, an optional
 * palette and halved levels. MakeTexturePayload then writes the big-endian definition, the levels,
 * run-coded or raw, and the palette; MakeTextureMemoryForm puts a word in front and leaves the
 * levels uncoded. MakeTgq shares none of this and writes its own little-endian header, one level
 * and a fixed-size palette. The makers keep no state between calls.
 */
#include "tools/disc/TextureWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavsdisc
{

namespace
{

void PutBE(Bytes& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutLE(Bytes& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An override of zero or more is written as it stands, even when it differs from the number of
// levels that follow; only a negative one means "count the levels".
std::uint16_t MipCount(const TextureImage& image)
{
    return static_cast<std::uint16_t>(image.mipCountOverride >= 0 ? image.mipCountOverride : image.levels.size());
}

} // namespace

// Decides for MakeTexturePayload whether a level is copied or run-coded. Pixels of 4 bits or fewer
// must be raw, because the run coder works on whole bytes and bitsPerPixel / 8 would give it a
// value size of 0.
bool IsRawTextureLevel(int bitsPerPixel, int format)
{
    return bitsPerPixel <= 4 || format == 1 || format == 129 || format == 143;
}

// Writes pairs of a count byte and one value. With one-byte values, 5 5 5 7 becomes 3 5 1 7.
// Values are compared whole, so 32-bit pixels repeat only when all four bytes match. Without
// repeats the output grows by one byte per value. Bytes at the end that don't fill a value are
// dropped by the division.
Bytes EncodeRuns(const Bytes& values, int valueBytes)
{
    Bytes out;
    std::size_t n = values.size() / static_cast<std::size_t>(valueBytes);
    std::size_t i = 0;
    while (i < n)
    {
        std::size_t run = 1;
        // The count has to fit one byte, so 300 equal values become a run of 255 and one of 45.
        while (i + run < n && run < 255 &&
               std::memcmp(&values[i * valueBytes], &values[(i + run) * valueBytes], valueBytes) == 0)
            ++run;
        out.push_back(static_cast<std::uint8_t>(run));
        out.insert(out.end(), values.begin() + static_cast<std::ptrdiff_t>(i * valueBytes),
                   values.begin() + static_cast<std::ptrdiff_t>((i + 1) * valueBytes));
        i += run;
    }
    return out;
}

// Always 32 bytes: four 4-byte words, four 2-byte numbers, four single bytes and a last word. The
// pixel data follows directly, so a change of size here shifts everything behind it.
Bytes MakeTextureDefinition(const TextureImage& image)
{
    Bytes out;
    PutBE(out, 0, 4);
    PutBE(out, 0, 4);
    PutBE(out, image.flags, 4);
    PutBE(out, 0, 4);
    PutBE(out, image.width, 2);
    PutBE(out, image.height, 2);
    PutBE(out, image.paletteEntries, 2);
    PutBE(out, MipCount(image), 2);
    out.push_back(image.format);
    out.push_back(image.palette.empty() ? 0 : 1);
    out.push_back(image.bitsPerPixel);
    out.push_back(image.bitsPerPaletteEntry);
    PutBE(out, 0, 4); // the engine puts the name here
    return out;
}

Bytes MakeTexturePayload(const TextureImage& image)
{
    Bytes out = MakeTextureDefinition(image);
    bool raw = IsRawTextureLevel(image.bitsPerPixel, image.format);
    for (const Bytes& level : image.levels)
    {
        if (raw)
        {
            out.insert(out.end(), level.begin(), level.end());
            continue;
        }
        Bytes runs = EncodeRuns(level, image.bitsPerPixel / 8);
        // The coded length precedes each run-coded level, little-endian although the definition is
        // big-endian. Raw levels carry no length, so their size has to follow from the dimensions
        // and bits per pixel.
        PutLE(out, runs.size(), 4);
        out.insert(out.end(), runs.begin(), runs.end());
    }
    out.insert(out.end(), image.palette.begin(), image.palette.end());
    return out;
}

Bytes MakeTextureMemoryForm(const TextureImage& image, std::uint32_t word)
{
    Bytes out;
    PutBE(out, word, 4);
    Bytes def = MakeTextureDefinition(image);
    out.insert(out.end(), def.begin(), def.end());
    for (const Bytes& level : image.levels)
        out.insert(out.end(), level.begin(), level.end());
    out.insert(out.end(), image.palette.begin(), image.palette.end());
    return out;
}

// After the leading word come the fields of MakeTextureDefinition in the same order, but
// little-endian and with palette size, level count and depths fixed: 256 entries of 32 bits, one
// level, 8 bits per pixel. The image's own values for these are ignored, except its format.
Bytes MakeTgq(const TextureImage& image, std::uint32_t extraA, std::uint32_t extraB, std::uint32_t word)
{
    Bytes out;
    PutLE(out, word, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    PutLE(out, image.flags, 4);
    PutLE(out, 0, 4);
    PutLE(out, image.width, 2);
    PutLE(out, image.height, 2);
    PutLE(out, 256, 2);
    PutLE(out, 1, 2);
    out.push_back(image.format);
    out.push_back(1);
    out.push_back(8);
    out.push_back(32);
    PutLE(out, 0, 4);
    Bytes pixels = image.levels.empty() ? Bytes() : image.levels[0];
    // Pixels and palette are cut or zero-filled to the sizes the header promises, so the two extra
    // words land at the offset the dimensions imply even for an image without levels.
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    out.insert(out.end(), pixels.begin(), pixels.end());
    Bytes palette = image.palette;
    palette.resize(1024);
    out.insert(out.end(), palette.begin(), palette.end());
    PutLE(out, extraA, 4);
    PutLE(out, extraB, 4);
    return out;
}

namespace
{

struct PngReader
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The next level: each pixel the mean of a 2 x 2 block, or, for indices,
// its top-left pixel.
Bytes HalveLevel(const Bytes& level, unsigned int width, unsigned int height, int bytesPerPixel, bool indices)
{
    // An odd last column or row is dropped: a width of 5 gives 2, read from columns 0 to 3.
    // Indices aren't averaged, since the mean of two palette positions names an unrelated colour.
    // The 2 added before dividing rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2, not 1.
    unsigned int w = width / 2;
    unsigned int h = height / 2;
    Bytes out(static_cast<std::size_t>(w) * h * bytesPerPixel);
    for (unsigned int y = 0; y < h; ++y)
    {
        for (unsigned int x = 0; x < w; ++x)
        {
            for (int c = 0; c < bytesPerPixel; ++c)
            {
                auto at = [&](unsigned int xx, unsigned int yy)
                { return level[(static_cast<std::size_t>(yy) * width + xx) * bytesPerPixel + c]; };
                unsigned int value = indices ? at(2 * x, 2 * y)
                                             : (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                                at(2 * x + 1, 2 * y + 1) + 2) /
                                                   4;
                out[(static_cast<std::size_t>(y) * w + x) * bytesPerPixel + c] = static_cast<std::uint8_t>(value);
            }
        }
    }
    return out;
}

} // namespace

bool TextureFromPng(const std::filesystem::path& path, bool mips, TextureImage& out, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.string().c_str(), "rb"), &std::fclose);
    if (!file)
    {
        error = "cannot open " + path.string();
        return false;
    }
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reader.png)
        reader.info = png_create_info_struct(reader.png);
    // One test covers both allocations, as info stays null when the read struct could not be made.
    if (!reader.info)
    {
        error = "no memory to read " + path.string();
        return false;
    }
    Bytes pixels;
    std::vector<png_bytep> rows;
    // libpng reports errors by jumping back here; nothing below owns memory
    // that the jump would skip freeing except the reader, which the guard holds.
    if (setjmp(png_jmpbuf(reader.png)))
    {
        error = path.string() + " is not a PNG image libpng can read";
        return false;
    }
    png_init_io(reader.png, file.get());
    png_read_info(reader.png, reader.info);
    png_uint_32 width = png_get_image_width(reader.png, reader.info);
    png_uint_32 height = png_get_image_height(reader.png, reader.info);
    int colourType = png_get_color_type(reader.png, reader.info);
    int depth = png_get_bit_depth(reader.png, reader.info);
    // The upper limit also keeps both sides within the 16-bit fields they are cast to below.
    if (width == 0 || height == 0 || width > 1024 || height > 1024)
    {
        error = path.string() + ": textures are 1 to 1024 pixels a side";
        return false;
    }
    bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    // From here on a failure leaves a partly filled image in out; earlier failures leave the
    // caller's image untouched.
    out = TextureImage{};
    out.width = static_cast<std::uint16_t>(width);
    out.height = static_cast<std::uint16_t>(height);
    if (indexed)
    {
        // Packed indices of 1, 2 or 4 bits are spread to one byte each, without changing their
        // values.
        if (depth < 8)
            png_set_packing(reader.png);
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(reader.png, reader.info, &colours, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(reader.png, reader.info, &alphas, &alphaCount, nullptr);
        out.format = 132;
        out.bitsPerPixel = 8;
        out.bitsPerPaletteEntry = 32;
        out.paletteEntries = 256;
        out.palette.assign(1024, 0);
        // Entries the file lacks stay zero. The transparency list may be shorter than the palette,
        // and colours past its end are opaque.
        for (int i = 0; i < count && i < 256; ++i)
        {
            out.palette[4 * i] = colours[i].red;
            out.palette[4 * i + 1] = colours[i].green;
            out.palette[4 * i + 2] = colours[i].blue;
            out.palette[4 * i + 3] = i < alphaCount ? alphas[i] : 255;
        }
    }
    else
    {
        // Whatever the file's colour type, these transforms add up to 8-bit RGBA. The filler
        // supplies an opaque alpha only where the image has none by then.
        if (depth == 16)
            png_set_strip_16(reader.png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(reader.png);
        if (png_get_valid(reader.png, reader.info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(reader.png);
        if (depth < 8 && colourType == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(reader.png);
        png_set_filler(reader.png, 0xFF, PNG_FILLER_AFTER);
        out.format = 133;
        out.bitsPerPixel = 32;
    }
    // Must follow all the transform calls and precede the row size query, which otherwise reports
    // the file's layout instead of the converted one.
    png_read_update_info(reader.png, reader.info);
    std::size_t rowBytes = png_get_rowbytes(reader.png, reader.info);
    int bytesPerPixel = out.bitsPerPixel / 8;
    // HalveLevel finds pixels by width times bytesPerPixel, so rows of any other length would be
    // misread.
    if (rowBytes != static_cast<std::size_t>(width) * bytesPerPixel)
    {
        error = path.string() + ": unexpected row layout";
        return false;
    }
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    png_read_image(reader.png, rows.data());
    png_read_end(reader.png, nullptr);

    out.levels.push_back(std::move(pixels));
    unsigned int w = width;
    unsigned int h = height;
    // Stops once either side is 1: an 8 x 2 image gets a single further level of 4 x 1.
    while (mips && w >= 2 && h >= 2)
    {
        out.levels.push_back(HalveLevel(out.levels.back(), w, h, bytesPerPixel, indexed));
        w /= 2;
        h /= 2;
    }
    return true;
}

} // namespace tavsdisc
