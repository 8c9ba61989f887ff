// The graphics processor's tiled texture layouts, defined once: the texture
// code tiles through them, the tools write through them and the processor
// stand-in reads them.
//
// An image is stored as whole tiles, row of tiles after row of tiles, each
// tile's texels row by row; an image whose sides are not whole tiles is
// padded with zero bytes. Tiles are 32 bytes (8 x 8 texels at 4 bits, 8 x 4
// at 8 bits, 4 x 4 at 16 bits) except RGBA8, whose 4 x 4 tile holds the 16
// alpha-red pairs and then the 16 green-blue pairs (64 bytes), and CMPR,
// whose 8 x 8 tile holds four 4 x 4 colour blocks of 8 bytes (top left, top
// right, bottom left, bottom right).
//
// The linear forms the conversions take: RGBA8 four bytes a texel (red,
// green, blue, alpha); the 16-bit formats (RGB565, RGB5A3, IA8, C14X2) two
// big-endian bytes; the 8-bit formats (I8, IA4, C8) one byte; the 4-bit
// formats (I4, C4) two texels a byte, the left one in the high half; CMPR its
// 8-byte blocks, row of blocks after row of blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace GXTexture
{

struct TileGeometry
{
    std::uint32_t width = 0;  // texels across a tile
    std::uint32_t height = 0; // texels down a tile
    std::uint32_t bytes = 0;  // bytes a tile
    std::uint32_t bitsPerTexel = 0;
};

// False for a format without a tiled layout.
bool Geometry(std::uint32_t format, TileGeometry& geometry);
// Bytes of one level of whole tiles; 0 for an unknown format or a side of 0.
std::uint32_t LevelSize(std::uint32_t format, std::uint32_t width, std::uint32_t height);
// Bytes of the linear form of one level.
std::uint32_t LinearSize(std::uint32_t format, std::uint32_t width, std::uint32_t height);

// Between the linear form and the tiles of one level; `tiled` holds
// LevelSize bytes and `linear` LinearSize bytes. False for an unknown format.
bool Tile(std::uint32_t format, const std::uint8_t* linear, std::uint32_t width, std::uint32_t height,
          std::uint8_t* tiled);
bool Untile(std::uint32_t format, const std::uint8_t* tiled, std::uint32_t width, std::uint32_t height,
            std::uint8_t* linear);

// One palette entry (two big-endian bytes) of a palette format (IA8 0,
// RGB565 1, RGB5A3 2) as red, green, blue, alpha.
void DecodePaletteEntry(std::uint32_t paletteFormat, const std::uint8_t* entry, std::uint8_t* rgba);
// One 16-bit texel of a direct colour format as red, green, blue, alpha.
void DecodeRGB565(std::uint16_t value, std::uint8_t* rgba);
void DecodeRGB5A3(std::uint16_t value, std::uint8_t* rgba);

// A level's texels as rows of red, green, blue and alpha bytes, read from
// its tiles; palette formats look each index up in `palette` (entries of
// `paletteFormat`, `paletteEntries` of them; an index past them reads
// transparent black). False for an unknown format.
bool DecodeRGBA(std::uint32_t format, const std::uint8_t* tiled, std::uint32_t width, std::uint32_t height,
                const std::uint8_t* palette, std::uint32_t paletteFormat, std::uint32_t paletteEntries,
                std::vector<std::uint8_t>& rgba);

} // namespace GXTexture
