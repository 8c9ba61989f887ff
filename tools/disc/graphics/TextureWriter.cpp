/*
 * Builds texture bytes for the disc from a TextureImage, which passes between two halves of the
 * code. One half fills it: from a PNG, from lines of painting statements, or from a coverage map.
 * The other half serialises it as a file payload, as the memory form or as the little-endian movie
 * layout. The format and depth chosen while filling decide later, through IsRawTextureLevel,
 * whether the payload's levels are run-length coded. The serialisers report no errors, so an image
 * has to be consistent before it reaches them.
 */
#include "tools/disc/graphics/TextureWriter.h"

#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "tools/disc/LineReader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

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

// A negative override means none was set, so 0 is a real override and is written as 0.
std::uint16_t MipCount(const TextureImage& image)
{
    return static_cast<std::uint16_t>(image.mipCountOverride >= 0 ? image.mipCountOverride : image.levels.size());
}

} // namespace

// Depths of 4 bits and less must stay raw whatever the format: MakeTexturePayload divides the
// depth by 8 to get the run coder's value size, and 4 / 8 gives 0, which EncodeRuns would divide
// by. Format 1 is the tiled one that CompileTextureText and TextureFromCoverage produce.
bool IsRawTextureLevel(int bitsPerPixel, int format)
{
    return bitsPerPixel <= 4 || format == 1 || format == 129 || format == 143;
}

// Each turn takes the longest run from i, writes its count and one copy of the value, then jumps
// past it. The one-byte values 7 7 7 9 become 3 7 1 9, and 300 equal ones split into counts of 255
// and 45. Data without repeats grows by a byte a value; empty input gives empty output.
Bytes EncodeRuns(const Bytes& values, int valueBytes)
{
    Bytes out;
    const std::size_t width = static_cast<std::size_t>(valueBytes);
    const std::size_t n = values.size() / width;
    const std::uint8_t* data = values.data();
    // Compared in place rather than through memcmp: a value is a few bytes,
    // and a call per texel dominated the disc's build.
    auto same = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < width; ++k)
            if (data[a * width + k] != data[b * width + k])
                return false;
        return true;
    };
    std::size_t i = 0;
    while (i < n)
    {
        std::size_t run = 1;
        // The bound on i + run comes first, so same never reads past the last value.
        while (i + run < n && run < 255 && same(i, i + run))
            ++run;
        out.push_back(static_cast<std::uint8_t>(run));
        out.insert(out.end(), data + i * width, data + (i + 1) * width);
        i += run;
    }
    return out;
}

// paletteFlag comes from the palette bytes but paletteSize from paletteEntries, so whoever fills
// the image has to keep the two in step.
Bytes MakeTextureDefinition(const TextureImage& image)
{
    // The reserved words stay 0, and so does the last word: the engine puts
    // the resource's name there.
    ETextureDef def;
    def.flags = image.flags;
    def.width = image.width;
    def.height = image.height;
    def.paletteSize = image.paletteEntries;
    def.mipCount = MipCount(image);
    def.format = image.format;
    def.paletteFlag = image.palette.empty() ? 0 : 1;
    def.bitsPerPixel = image.bitsPerPixel;
    def.bitsPerPaletteEntry = image.bitsPerPaletteEntry;
    Bytes out(ETextureDef::kSize);
    def.ToBytes(out.data());
    return out;
}

// A coded level is preceded by its length and a raw one is not, so a raw level's size has to
// follow from the definition.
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
        // Counts the coded bytes, not the texels, and is little-endian although the definition
        // before it is big-endian. Four equal 32-bit texels code to one run of 5 bytes, so the
        // length reads 05 00 00 00.
        PutLE(out, runs.size(), 4);
        out.insert(out.end(), runs.begin(), runs.end());
    }
    out.insert(out.end(), image.palette.begin(), image.palette.end());
    return out;
}

// Unlike the file payload, the levels go in uncoded and without lengths whatever the format is.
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

// Writes the definition's fields by hand because MakeTextureDefinition gives them big-endian. The
// image's own format, depth and mip count are ignored, as are levels after the first. A 64 x 64
// image takes 36 bytes of word and definition, 4096 of pixels, 1024 of palette and 8 of extras,
// 5164 in all.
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
    // The layout fixes the class too: 8-bit indices into 32-bit colours.
    out.push_back(kTexFormatIndex8b);
    out.push_back(1);
    out.push_back(8);
    out.push_back(32);
    PutLE(out, 0, 4);
    Bytes pixels = image.levels.empty() ? Bytes() : image.levels[0];
    // Cuts or zero-pads to one byte a pixel, since the palette's place follows from width and
    // height alone.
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

// The next level: each pixel the mean of a 2 x 2 block, or, for indices,
// its top-left pixel.
Bytes HalveLevel(const Bytes& level, unsigned int width, unsigned int height, int bytesPerPixel, bool indices)
{
    // An odd last column or row is dropped, which also keeps 2 * x + 1 and 2 * y + 1 inside the
    // source level.
    unsigned int w = width / 2;
    unsigned int h = height / 2;
    Bytes out(static_cast<std::size_t>(w) * h * bytesPerPixel);
    for (unsigned int y = 0; y < h; ++y)
    {
        for (unsigned int x = 0; x < w; ++x)
        {
            for (int c = 0; c < bytesPerPixel; ++c)
            {
                auto at = [&](unsigned int xx, unsigned int yy) {
                    return level[(static_cast<std::size_t>(yy) * width + xx) * bytesPerPixel + c];
                };
                // Indices are picked, not averaged: the mean of entries 3 and 9 is entry 6, which
                // may be an unrelated colour. Adding 2 before dividing by 4 rounds to nearest, so
                // 1, 2, 2, 2 gives 9 / 4 = 2 rather than 1.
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

// The begin call reads the PNG's header; png.format is then set to the layout wanted and the
// finish call converts to it. A failure up to the size check leaves out as it was, a later one
// leaves it partly filled.
bool TextureFromPng(const std::filesystem::path& path, bool mips, TextureImage& out, std::string& error)
{
    // The simplified reader reports errors by return value, so no jump can
    // skip a destructor here.
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.string().c_str()))
    {
        error = path.string() + ": " + png.message;
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > 1024 || png.height > 1024)
    {
        // The read has begun, so the library's state has to be released on this early exit.
        png_image_free(&png);
        error = path.string() + ": textures are 1 to 1024 pixels a side";
        return false;
    }
    unsigned int width = png.width;
    unsigned int height = png.height;
    bool indexed = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    out = TextureImage{};
    out.width = static_cast<std::uint16_t>(width);
    out.height = static_cast<std::uint16_t>(height);
    Bytes pixels;
    int ok = 0;
    if (indexed)
    {
        png.format = PNG_FORMAT_RGBA_COLORMAP;
        pixels.resize(static_cast<std::size_t>(width) * height);
        out.palette.assign(1024, 0);
        ok = png_image_finish_read(&png, nullptr, pixels.data(), 0, out.palette.data());
        // The palette's entries are whole 32-bit colours: the 8-bit class
        // that splits them over two 16-bit palettes, not the plain one,
        // whose palette the processor reads as 16-bit colours.
        out.format = kTexFormatIndex8b;
        out.bitsPerPixel = 8;
        out.bitsPerPaletteEntry = 32;
        out.paletteEntries = 256;
    }
    else
    {
        // Set before PNG_IMAGE_SIZE, which works from this field: a 4 x 4 image then needs 64
        // bytes.
        png.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(png));
        ok = png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
        out.format = 133;
        out.bitsPerPixel = 32;
    }
    if (!ok)
    {
        error = path.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    int bytesPerPixel = out.bitsPerPixel / 8;
    out.levels.push_back(std::move(pixels));
    unsigned int w = width;
    unsigned int h = height;
    // Stops once either side is 1: 16 x 4 is followed by 8 x 2 and 4 x 1, three levels in all.
    while (mips && w >= 2 && h >= 2)
    {
        out.levels.push_back(HalveLevel(out.levels.back(), w, h, bytesPerPixel, indexed));
        w /= 2;
        h /= 2;
    }
    return true;
}

namespace
{

bool ParseColour(const std::string& word, std::uint32_t& colour)
{
    // Exactly eight hex digits, so stoul can neither throw nor overflow, and a prefix such as 0x
    // is refused.
    if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    colour = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
    return true;
}

unsigned char Channel(std::uint32_t colour, int shift)
{
    return static_cast<unsigned char>(colour >> shift);
}

} // namespace

// Paints on a row-by-row canvas of RRGGBBAA words, and only at the end unpacks it to bytes and
// tiles it. out is assigned after the last check, so a failed compile leaves it untouched.
bool CompileTextureText(const std::string& text, TextureImage& out, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFromHash);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> texels;
    auto paint = [&](int x, int y, std::uint32_t colour) { texels[static_cast<std::size_t>(y) * width + x] = colour; };
    while (lines.Next())
    {
        const std::string& what = lines.First();
        std::istringstream& words = lines.Words();
        if (what == "size")
        {
            // A width of 0 stands for no size seen yet, here and in the checks below.
            if (width != 0)
                return lines.Fail(error, "a second size");
            // Multiples of 4 because GX_TF_RGBA8 tiles are 4 x 4 texels; the minimum of 4 also
            // keeps the ramp's divisor above 0.
            if (!(words >> width >> height) || width < 4 || height < 4 || width > 1024 || height > 1024 ||
                width % 4 != 0 || height % 4 != 0)
                return lines.Fail(error, "size wants a width and a height, multiples of 4 from 4 to 1024, got " +
                                             std::to_string(width) + " x " + std::to_string(height));
            texels.assign(static_cast<std::size_t>(width) * height, 0);
            continue;
        }
        if (width == 0)
            return lines.Fail(error, "\"" + what + "\" before the size");
        std::string a;
        std::string b;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        if (what == "fill")
        {
            if (!(words >> a) || !ParseColour(a, first))
                return lines.Fail(error, "fill wants a colour RRGGBBAA");
            std::fill(texels.begin(), texels.end(), first);
        }
        else if (what == "rect")
        {
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            if (!(words >> x0 >> y0 >> x1 >> y1 >> a) || !ParseColour(a, first))
                return lines.Fail(error, "rect wants X0 Y0 X1 Y1 and a colour");
            // x1 and y1 are exclusive, so they may equal the image's size; x0 == x1 is accepted
            // and paints nothing.
            if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || x0 > x1 || y0 > y1)
                return lines.Fail(error, "rect " + std::to_string(x0) + " " + std::to_string(y0) + " " +
                                             std::to_string(x1) + " " + std::to_string(y1) + " lies outside the " +
                                             std::to_string(width) + " x " + std::to_string(height) + " image");
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    paint(x, y, first);
        }
        else if (what == "checker")
        {
            int cell = 0;
            if (!(words >> cell >> a >> b) || cell < 1 || !ParseColour(a, first) || !ParseColour(b, second))
                return lines.Fail(error, "checker wants a cell size of at least 1 and two colours");
            // With cells of 8, texel (9, 3) adds 1 + 0, which is odd, and takes the second colour;
            // (9, 9) adds 1 + 1 and takes the first.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    paint(x, y, ((x / cell + y / cell) % 2) ? second : first);
        }
        else if (what == "ramp")
        {
            std::string axis;
            if (!(words >> axis >> a >> b) || (axis != "x" && axis != "y") || !ParseColour(a, first) ||
                !ParseColour(b, second))
                return lines.Fail(error, "ramp wants x or y and two colours");
            // One less than the side, so that the last texel gets exactly the second colour.
            const int steps = (axis == "x" ? width : height) - 1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const int at = axis == "x" ? x : y;
                    std::uint32_t colour = 0;
                    for (int shift = 24; shift >= 0; shift -= 8)
                    {
                        // Signed, as a channel may fall: from 200 to 100 over 3 steps, texel 1
                        // gets 200 - 33 = 167.
                        const int from = Channel(first, shift);
                        const int to = Channel(second, shift);
                        colour |= static_cast<std::uint32_t>(from + (to - from) * at / steps) << shift;
                    }
                    paint(x, y, colour);
                }
        }
        else if (what == "alpha")
        {
            int alpha = -1;
            if (!(words >> alpha) || alpha < 0 || alpha > 255)
                return lines.Fail(error, "alpha wants a value from 0 to 255, got " + std::to_string(alpha));
            // Replaces the low byte of what is painted so far; later colours bring their own
            // alpha. 0x11223344 with alpha 128 becomes 0x11223380.
            for (std::uint32_t& texel : texels)
                texel = (texel & 0xFFFFFF00u) | static_cast<std::uint32_t>(alpha);
        }
        else
            return lines.Fail(error, "unknown statement \"" + what + "\"");
        std::string extra;
        if (words >> extra)
            return lines.Fail(error, "unexpected \"" + extra + "\" after " + what);
    }
    if (width == 0)
    {
        error = "no size";
        return false;
    }
    Bytes linear;
    linear.reserve(texels.size() * 4);
    for (std::uint32_t texel : texels)
        for (int shift = 24; shift >= 0; shift -= 8)
            linear.push_back(Channel(texel, shift));
    Bytes tiled(
        GXTexture::LevelSize(GX_TF_RGBA8, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
    GXTexture::Tile(GX_TF_RGBA8, linear.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    tiled.data());
    out = TextureImage();
    out.flags = 0x80;
    out.width = static_cast<std::uint16_t>(width);
    out.height = static_cast<std::uint16_t>(height);
    // Format 1 makes IsRawTextureLevel true, so the tiles reach the file uncoded.
    out.format = 1;
    out.bitsPerPixel = 32;
    out.levels.push_back(std::move(tiled));
    return true;
}

TextureImage TextureFromCoverage(int width, int height, const std::vector<std::uint8_t>& coverage)
{
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    Bytes linear(static_cast<std::size_t>(w) * h * 4, 0xFF);
    // Only the alpha byte changes: texel 2 has its alpha at byte 11. Texels beyond the end of a
    // short coverage stay opaque white, and surplus coverage is ignored.
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h && i < coverage.size(); ++i)
        linear[4 * i + 3] = coverage[i];
    Bytes tiled(GXTexture::LevelSize(GX_TF_RGBA8, w, h));
    GXTexture::Tile(GX_TF_RGBA8, linear.data(), w, h, tiled.data());
    TextureImage out;
    out.flags = 0x80;
    out.width = static_cast<std::uint16_t>(width);
    out.height = static_cast<std::uint16_t>(height);
    out.format = 1;
    out.bitsPerPixel = 32;
    out.levels.push_back(std::move(tiled));
    return out;
}

} // namespace tavsdisc
