// The font format's writer, and the compiler of the font description the
// content folder holds: a face of a Debian font package rasterised with
// FreeType at the sizes asked, its glyphs packed into texture pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

struct FontGlyph
{
    std::uint32_t code = 0;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::uint16_t row = 0;
    std::uint16_t page = 0;
};

struct FontPageDesc
{
    std::uint32_t shaderId = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct FontSizeDesc
{
    std::int32_t nominal = 0;
    std::int32_t cellHeight = 0;
    std::int32_t mode = 1;
    std::vector<FontGlyph> glyphs;
    std::vector<FontPageDesc> pages;
};

struct FontDesc
{
    std::vector<FontSizeDesc> sizes;
    // Height top, height bottom, metric C, default spacing, line spacing,
    // metric D.
    std::array<std::int32_t, 6> metrics{};
    std::vector<std::pair<std::uint32_t, std::int32_t>> kerning;
};

// One rasterised page: 8-bit coverage, row by row.
struct FontPageImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace tavsdisc

class EFontData;

namespace tavsdisc
{

// The font objects of a description (the data emptied first).
void BuildFontData(const FontDesc& desc, EFontData& data);
// The stored font data object, written by its own Write: the versions of
// its type chain, then the data.
Bytes WriteStoredFontData(EFontData& data);
Bytes WriteFontData(const FontDesc& desc);
Bytes WriteFont(const FontDesc& desc);
Bytes WriteFontOldForm(const FontDesc& desc, const std::string& prefix);

// The pair key of two characters in the kerning table.
inline std::uint32_t FontPairKey(std::uint32_t c1, std::uint32_t c2)
{
    return (c1 << 16) | (c2 & 0xFFFF);
}

// The font description, one statement a line ('#' starts a comment):
//   face FILE          a font file of /usr/share/fonts (a plain file name)
//   sizes N...         pixel sizes to rasterise
//   chars A-B|C...     character codes (16-bit)
//   page N             page width and height in pixels (default 256)
// Metrics are in thousandths of an em (metric C is 1000). Page p of size n
// draws with the shader named "<name>_<n>_<p>".
bool CompileFontText(const std::string& text, const std::string& name, FontDesc& desc,
                     std::vector<FontPageImage>& pages, std::string& error);

// What the pages draw with: for each page of the compiled description a
// texture named "<shader>_PAGE" (white, its alpha the glyphs' coverage)
// and the blended shader the font names, which shows it.
struct FontPageResource
{
    std::string folder;
    std::uint32_t id = 0;
    Bytes data;
};
bool MakeFontPageResources(const FontDesc& desc, const std::string& name, const std::vector<FontPageImage>& pages,
                           std::vector<FontPageResource>& out, std::string& error);
// The names of page `page` of size `nominal`: its shader, and its texture.
std::string FontPageShaderName(const std::string& name, int nominal, std::size_t page);
std::string FontPageTextureName(const std::string& shader);

} // namespace tavsdisc
