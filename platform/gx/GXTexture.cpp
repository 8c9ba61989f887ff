/*
 * Converts texture images between tiled storage and plain rows, and decodes them to 8-bit RGBA.
 * Geometry supplies the tile shape of a format, and the size, tiling and decoding functions all
 * take their arithmetic from it. Tile and Untile only move data, without changing texel values;
 * CMPR goes through MoveBlocks and RGBA8 through a path of its own, because their tiles are not
 * simple runs of row bytes. DecodeRGBA untiles into a temporary buffer first and then expands each
 * texel, through a palette where the format holds indices. Buffer lengths are not passed in, so
 * callers size tiled data with LevelSize and linear data with LinearSize.
 */
#include "platform/gx/GXTexture.h"

#include "platform/gx/GX.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace GXTexture
{
namespace
{
// Rounds up, so a partly filled tile at the edge counts as a whole one: a side of 10 with tiles of
// 4 gives 13 / 4 = 3. A side of 0 gives 0.
std::uint32_t Tiles(std::uint32_t side, std::uint32_t tile)
{
    return (side + tile - 1) / tile;
}

// Puts the value together from bytes, so the result does not depend on the host's byte order or on
// alignment.
std::uint16_t Be16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// One copy of the high bits fills the gap only when bits is at least 4, which holds for the
// callers here. Five bits of 16 become 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
std::uint8_t Expand(std::uint32_t value, int bits)
{
    // Fills the low bits with the high ones so that full scale stays 255.
    std::uint32_t v = value << (8 - bits);
    return static_cast<std::uint8_t>(v | v >> bits);
}

// Copies 8-byte blocks of CMPR between the linear order and the tiles.
void MoveBlocks(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width, std::uint32_t height, bool toTiles)
{
    std::uint32_t blocksAcross = Tiles(width, 4);
    std::uint32_t blocksDown = Tiles(height, 4);
    std::uint32_t tilesAcross = Tiles(width, 8);
    std::uint32_t tilesDown = Tiles(height, 8);
    // Advances for every block slot, including those outside the image, because the tiled side
    // always stores four blocks a tile.
    std::size_t tiled = 0;
    for (std::uint32_t ty = 0; ty < tilesDown; ++ty)
        for (std::uint32_t tx = 0; tx < tilesAcross; ++tx)
            for (std::uint32_t b = 0; b < 4; ++b, tiled += 8)
            {
                // The four blocks of a tile run top left, top right, bottom left, bottom right. In
                // an image 16 texels wide, the first block of the second tile is at tiled offset
                // 32 but has bx = 2, by = 0, so its linear offset is 16.
                std::uint32_t bx = tx * 2 + (b & 1);
                std::uint32_t by = ty * 2 + (b >> 1);
                bool inside = bx < blocksAcross && by < blocksDown;
                std::size_t linear = (static_cast<std::size_t>(by) * blocksAcross + bx) * 8;
                if (toTiles)
                {
                    // A 4x4 image has one real block in its tile; the other three are written as
                    // zeros here and skipped on the way back.
                    if (inside)
                        std::memcpy(to + tiled, from + linear, 8);
                    else
                        std::memset(to + tiled, 0, 8);
                }
                else if (inside)
                    std::memcpy(to + linear, from + tiled, 8);
            }
}

// A whole 4x4 RGBA8 tile from or to four linear rows `stride` bytes apart:
// the tile holds the texels' alpha-red pairs, then their green-blue pairs.
#if defined(__SSE2__)
// Two rows at a time: as 16-bit units, the tile's halves interleaved give
// each texel as A R G B, one byte rotation from the rows' R G B A.
inline __m128i ArgbToRgba(__m128i v)
{
    // x86 is little-endian, so alpha, the first byte in memory, is the lowest of each 32-bit lane.
    // Shifting right by 8 moves R, G and B down one byte, and the left shift puts alpha on top,
    // last in memory.
    return _mm_or_si128(_mm_srli_epi32(v, 8), _mm_slli_epi32(v, 24));
}

inline __m128i RgbaToArgb(__m128i v)
{
    return _mm_or_si128(_mm_slli_epi32(v, 8), _mm_srli_epi32(v, 24));
}

// Reads 64 bytes and writes 16 bytes into each of four rows, so the caller must know that the
// whole tile lies inside the image. The unaligned loads and stores accept any buffer address.
inline void Rgba8TileToRows(const std::uint8_t* tile, std::uint8_t* rows, std::size_t stride)
{
    for (int half = 0; half < 2; ++half, tile += 16, rows += 2 * stride)
    {
        // Sixteen bytes hold the alpha-red pairs of eight texels, which is two rows; their
        // green-blue pairs lie 32 bytes further on. The low interleave gives texels 0 to 3 for the
        // first row, the high one texels 4 to 7 for the second.
        const __m128i ar = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile));
        const __m128i gb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + 32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows), ArgbToRgba(_mm_unpacklo_epi16(ar, gb)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + stride), ArgbToRgba(_mm_unpackhi_epi16(ar, gb)));
    }
}

// Inverse of Rgba8TileToRows, with the same need for a whole tile. After the rotation, the low 16
// bits of each lane hold alpha and red and the high 16 bits green and blue, so packing each half
// separately yields the two parts of the tile.
inline void RowsToRgba8Tile(const std::uint8_t* rows, std::size_t stride, std::uint8_t* tile)
{
    for (int half = 0; half < 2; ++half, tile += 16, rows += 2 * stride)
    {
        const __m128i first = RgbaToArgb(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows)));
        const __m128i second = RgbaToArgb(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + stride)));
        // Each 16-bit half sign-extended, so that the signed pack keeps it
        // exactly.
        const __m128i ar = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(first, 16), 16),
                                           _mm_srai_epi32(_mm_slli_epi32(second, 16), 16));
        // The high halves need one arithmetic shift, which moves them down and extends the sign
        // together. Without the extension, a half of 0xFF80 would count as 65408 and the pack
        // would clamp it to 32767.
        const __m128i gb = _mm_packs_epi32(_mm_srai_epi32(first, 16), _mm_srai_epi32(second, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tile), ar);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + 32), gb);
    }
}
#else
inline void Rgba8TileToRows(const std::uint8_t* tile, std::uint8_t* rows, std::size_t stride)
{
    for (int r = 0; r < 4; ++r, rows += stride)
        for (int c = 0; c < 4; ++c)
        {
            // For row 1, column 2, t is 6: alpha is at byte 12, red at 13, green at 44 and blue at
            // 45.
            const int t = 4 * r + c;
            rows[4 * c] = tile[2 * t + 1];
            rows[4 * c + 1] = tile[32 + 2 * t];
            rows[4 * c + 2] = tile[33 + 2 * t];
            rows[4 * c + 3] = tile[2 * t];
        }
}

inline void RowsToRgba8Tile(const std::uint8_t* rows, std::size_t stride, std::uint8_t* tile)
{
    for (int r = 0; r < 4; ++r, rows += stride)
        for (int c = 0; c < 4; ++c)
        {
            const int t = 4 * r + c;
            // The same positions as in Rgba8TileToRows, with source and destination exchanged.
            tile[2 * t] = rows[4 * c + 3];
            tile[2 * t + 1] = rows[4 * c];
            tile[32 + 2 * t] = rows[4 * c + 1];
            tile[33 + 2 * t] = rows[4 * c + 2];
        }
}
#endif

// Expands one 8-byte CMPR block into 16 RGBA texels, row by row. Two RGB565 end colours come
// first, then one byte for each row with 2-bit indices into a table of four colours.
void DecodeBlock(const std::uint8_t* block, std::uint8_t (*out)[4])
{
    std::uint16_t c0 = Be16(block);
    std::uint16_t c1 = Be16(block + 2);
    std::uint8_t colours[4][4];
    DecodeRGB565(c0, colours[0]);
    DecodeRGB565(c1, colours[1]);
    for (int k = 0; k < 3; ++k)
    {
        int a = colours[0][k];
        int b = colours[1][k];
        // The order of the packed end colours selects the mode. If c0 is greater, the other two
        // entries lie a third and two thirds of the way between them: ends of 0 and 255 give 85
        // and 170. Otherwise, equal ends included, entry 2 is the average and entry 3 is
        // transparent black.
        if (c0 > c1)
        {
            colours[2][k] = static_cast<std::uint8_t>((2 * a + b) / 3);
            colours[3][k] = static_cast<std::uint8_t>((a + 2 * b) / 3);
        }
        else
        {
            colours[2][k] = static_cast<std::uint8_t>((a + b) / 2);
            colours[3][k] = 0;
        }
    }
    colours[2][3] = 255;
    colours[3][3] = c0 > c1 ? 255 : 0;
    for (int i = 0; i < 16; ++i)
    {
        // The leftmost texel is in the top two bits of its row's byte. Texel 5 is row 1, column 1,
        // so it is read from block[5] shifted right by 4.
        int index = block[4 + i / 4] >> (6 - 2 * (i % 4)) & 3;
        std::memcpy(out[i], colours[index], 4);
    }
}
} // namespace

// In each entry the tile's width times height times bits per texel comes to its size in bytes, as
// in 8 * 4 * 8 / 8 = 32; Tile and Untile depend on this to step from tile to tile. An unknown
// format returns false and leaves geometry untouched.
bool Geometry(std::uint32_t format, TileGeometry& geometry)
{
    switch (format)
    {
    case GX_TF_I4:
    case GX_TF_C4:
        geometry = {8, 8, 32, 4};
        return true;
    case GX_TF_CMPR:
        geometry = {8, 8, 32, 4};
        return true;
    case GX_TF_I8:
    case GX_TF_IA4:
    case GX_TF_C8:
        geometry = {8, 4, 32, 8};
        return true;
    case GX_TF_IA8:
    case GX_TF_RGB565:
    case GX_TF_RGB5A3:
    case GX_TF_C14X2:
        geometry = {4, 4, 32, 16};
        return true;
    case GX_TF_RGBA8:
        geometry = {4, 4, 64, 32};
        return true;
    default:
        return false;
    }
}

// Edge tiles are stored whole, so this can exceed LinearSize: 10x10 in RGBA8 takes 3 * 3 * 64 =
// 576 bytes, against 400 in rows.
std::uint32_t LevelSize(std::uint32_t format, std::uint32_t width, std::uint32_t height)
{
    TileGeometry g;
    if (!Geometry(format, g) || width == 0 || height == 0)
        return 0;
    return Tiles(width, g.width) * Tiles(height, g.height) * g.bytes;
}

// Each row is rounded up to a whole byte, so 5 texels of GX_TF_I4 take 3 bytes. CMPR is counted in
// 4x4 blocks instead: 10x10 is 3 * 3 * 8 = 72 bytes.
std::uint32_t LinearSize(std::uint32_t format, std::uint32_t width, std::uint32_t height)
{
    TileGeometry g;
    if (!Geometry(format, g))
        return 0;
    if (format == GX_TF_CMPR)
        return Tiles(width, 4) * Tiles(height, 4) * 8;
    return (width * g.bitsPerTexel + 7) / 8 * height;
}

// Writes every byte of the tiled level, with zeros wherever a tile reaches past the image. An
// unknown format returns false before anything is written.
bool Tile(std::uint32_t format, const std::uint8_t* linear, std::uint32_t width, std::uint32_t height,
          std::uint8_t* tiled)
{
    TileGeometry g;
    if (!Geometry(format, g))
        return false;
    if (format == GX_TF_CMPR)
    {
        MoveBlocks(linear, tiled, width, height, true);
        return true;
    }
    std::uint32_t tilesAcross = Tiles(width, g.width);
    std::uint32_t tilesDown = Tiles(height, g.height);
    std::uint8_t* out = tiled;
    if (format == GX_TF_RGBA8)
    {
        for (std::uint32_t ty = 0; ty < tilesDown; ++ty)
            for (std::uint32_t tx = 0; tx < tilesAcross; ++tx, out += 64)
            {
                // Skins and work textures are whole tiles: only the edge
                // of an odd side needs the texel-by-texel bounds checks.
                if (tx * 4 + 4 <= width && ty * 4 + 4 <= height)
                {
                    // The offset counts texels first and then multiplies by 4 bytes. At a width of
                    // 8, tile (1, 1) starts at (32 + 4) * 4 = 144.
                    RowsToRgba8Tile(linear + (static_cast<std::size_t>(ty) * 4 * width + tx * 4) * 4,
                                    static_cast<std::size_t>(width) * 4, out);
                    continue;
                }
                for (std::uint32_t t = 0; t < 16; ++t)
                {
                    std::uint32_t x = tx * 4 + t % 4;
                    std::uint32_t y = ty * 4 + t / 4;
                    // Starts as zeros, so texels beyond the edge are stored as transparent black
                    // and not read from outside the linear image.
                    std::uint8_t texel[4] = {};
                    if (x < width && y < height)
                        std::memcpy(texel, linear + (static_cast<std::size_t>(y) * width + x) * 4, 4);
                    out[2 * t] = texel[3];
                    out[2 * t + 1] = texel[0];
                    out[32 + 2 * t] = texel[1];
                    out[33 + 2 * t] = texel[2];
                }
            }
        return true;
    }
    // For the remaining formats a tile row is a straight run of bytes from a linear row, so whole
    // bytes are copied without looking at texels, even at 4 bits each.
    std::uint32_t rowBytes = (width * g.bitsPerTexel + 7) / 8;
    std::uint32_t tileRowBytes = g.width * g.bitsPerTexel / 8;
    for (std::uint32_t ty = 0; ty < tilesDown; ++ty)
        for (std::uint32_t tx = 0; tx < tilesAcross; ++tx)
            for (std::uint32_t r = 0; r < g.height; ++r, out += tileRowBytes)
            {
                std::uint32_t y = ty * g.height + r;
                std::uint32_t x = tx * tileRowBytes;
                // x is a byte offset. With GX_TF_I4 at a width of 10, rowBytes is 5 and
                // tileRowBytes 4, so the second tile copies 1 byte and fills 3 with zeros. The
                // comparisons come before the subtraction, which would otherwise wrap.
                std::uint32_t count = y < height && x < rowBytes ? std::min(tileRowBytes, rowBytes - x) : 0;
                if (count != 0)
                    std::memcpy(out, linear + static_cast<std::size_t>(y) * rowBytes + x, count);
                std::memset(out + count, 0, tileRowBytes - count);
            }
    return true;
}

// Reverses Tile for the part inside the image. Padding in the edge tiles is dropped, so tiling the
// result again gives zeros there whatever was stored before.
bool Untile(std::uint32_t format, const std::uint8_t* tiled, std::uint32_t width, std::uint32_t height,
            std::uint8_t* linear)
{
    TileGeometry g;
    if (!Geometry(format, g))
        return false;
    if (format == GX_TF_CMPR)
    {
        MoveBlocks(tiled, linear, width, height, false);
        return true;
    }
    std::uint32_t tilesAcross = Tiles(width, g.width);
    std::uint32_t tilesDown = Tiles(height, g.height);
    const std::uint8_t* in = tiled;
    if (format == GX_TF_RGBA8)
    {
        for (std::uint32_t ty = 0; ty < tilesDown; ++ty)
            for (std::uint32_t tx = 0; tx < tilesAcross; ++tx, in += 64)
            {
                // Only tiles completely inside the image may use the four-row copy; at an edge it
                // would write into the following row or past the end of the buffer.
                if (tx * 4 + 4 <= width && ty * 4 + 4 <= height)
                {
                    Rgba8TileToRows(in, linear + (static_cast<std::size_t>(ty) * 4 * width + tx * 4) * 4,
                                    static_cast<std::size_t>(width) * 4);
                    continue;
                }
                for (std::uint32_t t = 0; t < 16; ++t)
                {
                    std::uint32_t x = tx * 4 + t % 4;
                    std::uint32_t y = ty * 4 + t / 4;
                    if (x >= width || y >= height)
                        continue;
                    std::uint8_t* texel = linear + (static_cast<std::size_t>(y) * width + x) * 4;
                    texel[0] = in[2 * t + 1];
                    texel[1] = in[32 + 2 * t];
                    texel[2] = in[33 + 2 * t];
                    texel[3] = in[2 * t];
                }
            }
        return true;
    }
    std::uint32_t rowBytes = (width * g.bitsPerTexel + 7) / 8;
    std::uint32_t tileRowBytes = g.width * g.bitsPerTexel / 8;
    for (std::uint32_t ty = 0; ty < tilesDown; ++ty)
        for (std::uint32_t tx = 0; tx < tilesAcross; ++tx)
            for (std::uint32_t r = 0; r < g.height; ++r, in += tileRowBytes)
            {
                std::uint32_t y = ty * g.height + r;
                std::uint32_t x = tx * tileRowBytes;
                // Rows of a tile below the image are skipped, while in still moves on so that the
                // next tile is read from the right place.
                if (y < height && x < rowBytes)
                    std::memcpy(linear + static_cast<std::size_t>(y) * rowBytes + x, in,
                                std::min(tileRowBytes, rowBytes - x));
            }
    return true;
}

// Green has six bits and the other two have five, hence the different widths given to Expand.
// 0xF800 decodes to 255, 0, 0, 255.
void DecodeRGB565(std::uint16_t value, std::uint8_t* rgba)
{
    rgba[0] = Expand(value >> 11 & 31, 5);
    rgba[1] = Expand(value >> 5 & 63, 6);
    rgba[2] = Expand(value & 31, 5);
    rgba[3] = 255;
}

// The top bit chooses the layout: set means opaque with five bits a colour, clear means three bits
// of alpha and four bits a colour. 0x3F00 has the bit clear, alpha 3 and red 15, so it gives red
// 255 and alpha 3 * 255 / 7 = 109.
void DecodeRGB5A3(std::uint16_t value, std::uint8_t* rgba)
{
    if (value & 0x8000)
    {
        rgba[0] = Expand(value >> 10 & 31, 5);
        rgba[1] = Expand(value >> 5 & 31, 5);
        rgba[2] = Expand(value & 31, 5);
        rgba[3] = 255;
    }
    else
    {
        rgba[0] = Expand(value >> 8 & 15, 4);
        rgba[1] = Expand(value >> 4 & 15, 4);
        rgba[2] = Expand(value & 15, 4);
        // Three bits of alpha: 7 is 255.
        rgba[3] = static_cast<std::uint8_t>((value >> 12 & 7) * 255 / 7);
    }
}

// Reads one two-byte entry. In GX_TL_IA8 the alpha byte comes before the intensity. Any format
// other than the two named is decoded as RGB5A3.
void DecodePaletteEntry(std::uint32_t paletteFormat, const std::uint8_t* entry, std::uint8_t* rgba)
{
    switch (paletteFormat)
    {
    case GX_TL_IA8:
        rgba[0] = rgba[1] = rgba[2] = entry[1];
        rgba[3] = entry[0];
        break;
    case GX_TL_RGB565:
        DecodeRGB565(Be16(entry), rgba);
        break;
    default:
        DecodeRGB5A3(Be16(entry), rgba);
        break;
    }
}

// On an unknown format LinearSize gives 0 and Untile fails, so the function returns before rgba is
// touched. The palette arguments matter only to the indexed formats; palette may be null, in which
// case their texels come out as transparent black.
bool DecodeRGBA(std::uint32_t format, const std::uint8_t* tiled, std::uint32_t width, std::uint32_t height,
                const std::uint8_t* palette, std::uint32_t paletteFormat, std::uint32_t paletteEntries,
                std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> linear(LinearSize(format, width, height));
    if (!Untile(format, tiled, width, height, linear.data()))
        return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (format == GX_TF_RGBA8)
    {
        // Untile already leaves RGBA8 in R, G, B, A order, so no conversion is needed.
        rgba = linear;
        return true;
    }
    if (format == GX_TF_CMPR)
    {
        std::uint32_t blocksAcross = Tiles(width, 4);
        for (std::uint32_t by = 0; by < Tiles(height, 4); ++by)
            for (std::uint32_t bx = 0; bx < blocksAcross; ++bx)
            {
                std::uint8_t texels[16][4];
                DecodeBlock(linear.data() + (static_cast<std::size_t>(by) * blocksAcross + bx) * 8, texels);
                for (std::uint32_t i = 0; i < 16; ++i)
                {
                    std::uint32_t x = bx * 4 + i % 4;
                    std::uint32_t y = by * 4 + i / 4;
                    // Blocks are decoded whole, and the texels of an edge block that fall outside
                    // the image are discarded here.
                    if (x < width && y < height)
                        std::memcpy(&rgba[(static_cast<std::size_t>(y) * width + x) * 4], texels[i], 4);
                }
            }
        return true;
    }
    TileGeometry g;
    // The result can be ignored because Untile has already accepted this format.
    Geometry(format, g);
    std::uint32_t rowBytes = (width * g.bitsPerTexel + 7) / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint8_t* row = linear.data() + static_cast<std::size_t>(y) * rowBytes;
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            std::uint32_t index = 0;
            // Formats that hold colour write the texel and continue with the next x. Those that
            // hold an index break out to the palette lookup below.
            switch (format)
            {
            case GX_TF_I4:
            {
                // Two texels share a byte, the even one in the high four bits: texel 5 is the low
                // half of row[2]. Intensity is also used as alpha, as in GX_TF_I8.
                std::uint8_t i = Expand((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15, 4);
                out[0] = out[1] = out[2] = out[3] = i;
                continue;
            }
            case GX_TF_I8:
                out[0] = out[1] = out[2] = out[3] = row[x];
                continue;
            case GX_TF_IA4:
                out[0] = out[1] = out[2] = Expand(row[x] & 15, 4);
                out[3] = Expand(row[x] >> 4, 4);
                continue;
            case GX_TF_IA8:
                out[0] = out[1] = out[2] = row[2 * x + 1];
                out[3] = row[2 * x];
                continue;
            case GX_TF_RGB565:
                DecodeRGB565(Be16(row + 2 * x), out);
                continue;
            case GX_TF_RGB5A3:
                DecodeRGB5A3(Be16(row + 2 * x), out);
                continue;
            case GX_TF_C4:
                index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
                break;
            case GX_TF_C8:
                index = row[x];
                break;
            case GX_TF_C14X2:
                // Only the low 14 bits are the index; the top two are dropped.
                index = Be16(row + 2 * x) & 0x3FFFu;
                break;
            default:
                return false;
            }
            // Entries are two bytes each. An index past the palette gives transparent black and
            // does not fail the whole decode.
            if (palette != nullptr && index < paletteEntries)
                DecodePaletteEntry(paletteFormat, palette + 2 * index, out);
            else
                std::memset(out, 0, 4);
        }
    return true;
}

} // namespace GXTexture
