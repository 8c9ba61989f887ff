/*
 * Draws the host's TrueType font into a caller's buffer and copies single characters from there
 * into texture images. OSLoadFont clears the buffer, has Rasterise fill it and then publishes its
 * address in gLoadedFont, which OSGetFontTexel reads for each character. The buffer stays the
 * caller's, so it must outlive its use or be withdrawn with OSHostForgetFont. Glyph cells and
 * target images share one tiled layout of four bits per texel, reached through GetTexel and
 * PutTexel.
 */
#include "platform/os/OS.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{

// Layout of a loaded font (the host's own): one advance byte for each of the
// 256 codes, then one 288-byte glyph cell for each code from 0x20 up.
constexpr int kFirstCode = 0x20;
constexpr int kCodeCount = 256 - kFirstCode;
constexpr int kCellBytes = OS_FONT_CELL * OS_FONT_CELL / 2;
constexpr std::size_t kWidthsOffset = 0;
constexpr std::size_t kCellsOffset = 256;
static_assert(kCellsOffset + std::size_t{kCodeCount} * kCellBytes <= OS_FONT_SIZE_ANSI);

// Pixel size and baseline row chosen so that accented capitals and
// descenders both stay inside the 24-pixel cell.
constexpr int kPixelSize = 19;
constexpr int kBaseline = 19;

// Windows-1252 codes 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Outside 0x80 to 0x9F the code page agrees with Unicode, so 0xE9 is U+00E9. A result of 0 means
// there is no character to draw.
std::uint32_t CodeToUnicode(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return kCp1252High[code - 0x80];
    return static_cast<std::uint32_t>(code);
}

// Held while Rasterise opens the named file and while OSHostSetFontFile replaces the name.
std::mutex gFontMutex;
std::string gFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::atomic<const unsigned char*> gLoadedFont{nullptr};

// Sets texel (x, y) of a tiled four-bit image `widthTexels` wide.
void PutTexel(unsigned char* image, int widthTexels, int x, int y, unsigned value)
{
    // A tile is 8 by 8 texels in 32 bytes, four bytes a row, with the even x in the high half of a
    // byte. In an image 24 wide, texel (9, 10) lies in tile 1 * 3 + 1 = 4, at byte 4 * 32 + 2 * 4
    // + 0 = 136, in the low half. The value must be 0 to 15, since a larger one would spill into
    // the neighbouring texel.
    int tilesAcross = widthTexels / 8;
    std::size_t tile = static_cast<std::size_t>((y / 8) * tilesAcross + x / 8);
    std::size_t byte = tile * 32 + static_cast<std::size_t>((y % 8) * 4 + (x % 8) / 2);
    if (x % 2 == 0)
        image[byte] = static_cast<unsigned char>((image[byte] & 0x0F) | (value << 4));
    else
        image[byte] = static_cast<unsigned char>((image[byte] & 0xF0) | value);
}

unsigned GetTexel(const unsigned char* image, int widthTexels, int x, int y)
{
    int tilesAcross = widthTexels / 8;
    std::size_t tile = static_cast<std::size_t>((y / 8) * tilesAcross + x / 8);
    std::size_t byte = tile * 32 + static_cast<std::size_t>((y % 8) * 4 + (x % 8) / 2);
    return x % 2 == 0 ? image[byte] >> 4 : image[byte] & 0x0F;
}

// Fails only if the library, the face or the pixel size cannot be set up. A character the face
// lacks, or cannot render, is skipped and keeps the zeros OSLoadFont put there: no width and a
// blank cell.
bool Rasterise(unsigned char* font)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, gFontFile.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, kPixelSize) == 0;
    for (int code = kFirstCode; ok && code < 256; ++code)
    {
        std::uint32_t unicode = CodeToUnicode(code);
        if (unicode == 0)
            continue;
        FT_UInt index = FT_Get_Char_Index(face, unicode);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        // The advance is in 64ths of a pixel, and adding 32 rounds to the nearest: 864 (13.5
        // pixels) becomes 896 >> 6 = 14.
        long advance = (slot->advance.x + 32) >> 6;
        font[kWidthsOffset + static_cast<std::size_t>(code)] =
            static_cast<unsigned char>(advance < 0              ? 0
                                       : advance > OS_FONT_CELL ? OS_FONT_CELL
                                                                : advance);
        unsigned char* cell = font + kCellsOffset + static_cast<std::size_t>(code - kFirstCode) * kCellBytes;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        for (unsigned row = 0; row < bitmap.rows; ++row)
        {
            // bitmap_top is the height of the glyph's top row above the baseline, so a glyph 14
            // high there starts at row 19 - 14 = 5. Rows and columns outside the cell are dropped,
            // as they would land in other texels or other glyphs.
            int y = kBaseline - slot->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= OS_FONT_CELL)
                continue;
            // Rows are pitch bytes apart, which may differ from the width; the cast keeps the
            // product signed.
            const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                int x = slot->bitmap_left + static_cast<int>(column);
                if (x < 0 || x >= OS_FONT_CELL)
                    continue;
                // Reduces 8-bit coverage to four bits: 200 becomes 12.
                PutTexel(cell, OS_FONT_CELL, x, y, source[column] >> 4);
            }
        }
    }
    // The face belongs to the library and has to go first. It is still null if opening it failed.
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

} // namespace

std::uint16_t OSGetFontEncode()
{
    return OS_FONT_ENCODE_ANSI;
}

bool OSLoadFont(void* fontData, void*)
{
    if (!fontData)
        return false;
    auto* font = static_cast<unsigned char*>(fontData);
    std::memset(font, 0, OS_FONT_SIZE_ANSI);
    bool ok;
    {
        std::lock_guard<std::mutex> lock(gFontMutex);
        ok = Rasterise(font);
    }
    if (!ok)
        OSReport("OSLoadFont: cannot read the host font '%s'\n", gFontFile.c_str());
    // Published after the drawing is done. This happens on failure too; the buffer is then all
    // zeros, so characters come out blank with width 0.
    gLoadedFont.store(font);
    return ok;
}

const char* OSGetFontTexel(const char* string, void* image, std::int32_t pos, std::int32_t stride, std::int32_t* width)
{
    if (width)
        *width = 0;
    // At the end of the text the pointer comes back unmoved, so a caller's loop must test for the
    // terminator itself.
    if (!string || !*string)
        return string;
    int code = static_cast<unsigned char>(*string);
    const unsigned char* font = gLoadedFont.load();
    // One unit of stride stands for four texels, so a stride of 16 means an image 64 wide.
    int widthTexels = stride * 4;
    // The image must be whole tiles wide, the glyph must start on a tile column and its cell must
    // fit: at width 64 the last valid pos is 40. A refused character is still stepped over, with
    // width 0, so that a loop over the text moves on.
    if (!font || !image || code < kFirstCode || pos < 0 || pos % 8 != 0 || widthTexels % 8 != 0 ||
        pos + OS_FONT_CELL > widthTexels)
        return string + 1;
    if (width)
        *width = font[kWidthsOffset + static_cast<std::size_t>(code)];
    const unsigned char* cell = font + kCellsOffset + static_cast<std::size_t>(code - kFirstCode) * kCellBytes;
    auto* out = static_cast<unsigned char*>(image);
    for (int y = 0; y < OS_FONT_CELL; ++y)
    {
        for (int x = 0; x < OS_FONT_CELL; ++x)
        {
            unsigned texel = GetTexel(cell, OS_FONT_CELL, x, y);
            // Empty texels are not written, so whatever the image already holds shows around the
            // glyph.
            if (texel != 0)
                PutTexel(out, widthTexels, pos + x, y, texel);
        }
    }
    return string + 1;
}

void OSHostForgetFont(const void* fontData)
{
    const unsigned char* expected = static_cast<const unsigned char*>(fontData);
    // Clears the pointer only if this buffer is still the loaded one; a font loaded since then
    // stays in use.
    gLoadedFont.compare_exchange_strong(expected, nullptr);
}

void OSHostSetFontFile(const char* path)
{
    std::lock_guard<std::mutex> lock(gFontMutex);
    // Takes effect at the next OSLoadFont. Null is replaced because a std::string cannot be
    // assigned from it.
    gFontFile = path ? path : "";
}
