// Texture files: the 32-byte definition, the levels (raw or run-length
// coded, as the format and depth decide) and the palette; the memory form the
// UI movies carry; and the compiler from PNG images.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

struct TextureImage
{
    std::uint32_t flags = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t format = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t bitsPerPaletteEntry = 0;
    // Counted in the definition even when fewer levels are given (a count of
    // 0 and of 1 both mean one level); by default the number of levels.
    int mipCountOverride = -1;
    // Each level's pixels as rows of (width * bits + 7) / 8 bytes.
    std::vector<Bytes> levels;
    // Entries of bitsPerPaletteEntry bits; none when empty.
    Bytes palette;
    std::uint16_t paletteEntries = 0;
};

// Whether such a texture's levels are stored raw rather than run-length
// coded.
bool IsRawTextureLevel(int bitsPerPixel, int format);
// Runs of (count, big-endian value) over values of `valueBytes` bytes (1, 2
// or 4), at most 255 to a run.
Bytes EncodeRuns(const Bytes& values, int valueBytes);
// The definition, big-endian.
Bytes MakeTextureDefinition(const TextureImage& image);
// The payload of a texture file (what follows its data header).
Bytes MakeTexturePayload(const TextureImage& image);
// The memory form: a word (not read), the definition and raw levels.
Bytes MakeTextureMemoryForm(const TextureImage& image, std::uint32_t word = 0);
// A UI movie's texture file: one level of 8-bit indices with a 256-entry
// 32-bit palette, its numbers little-endian, and two extra values.
Bytes MakeTgq(const TextureImage& image, std::uint32_t extraA, std::uint32_t extraB, std::uint32_t word = 0);

// Reads a PNG: a palettised image becomes 8-bit indices with a 32-bit
// palette (format 138), any other 32-bit colour (format 133). With `mips`,
// levels are added down to one pixel on the shorter side.
bool TextureFromPng(const std::filesystem::path& path, bool mips, TextureImage& out, std::string& error);

// The texture text of the content folder, for the many small layers of the
// person skins: one statement a line, '#' starts a comment, colours are
// RRGGBBAA in hex. The image is 32-bit (format 1), stored in the
// processor's tiles; statements paint in order.
//   size W H                          (first; multiples of 4, 4 to 1024)
//   fill COLOUR
//   rect X0 Y0 X1 Y1 COLOUR           (x0 <= x < x1, y0 <= y < y1)
//   checker CELL COLOUR COLOUR        (the first at the top left)
//   ramp x|y FROM TO                  (each channel from FROM to TO)
//   alpha A                           (every texel's alpha, 0 to 255)
bool CompileTextureText(const std::string& text, TextureImage& out, std::string& error);

// A texture of white texels whose alpha is the coverage given row by row (a
// font page's glyphs), 32-bit in the processor's tiles as the texture text
// makes them.
TextureImage TextureFromCoverage(int width, int height, const std::vector<std::uint8_t>& coverage);

} // namespace tavsdisc
