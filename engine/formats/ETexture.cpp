/*
 * Holds a texture as tiled mip levels plus a palette, and converts between tiles, linear rows and
 * RGBA pixels. Create checks the definition and sizes the storage. An update then runs from
 * UpdateBegin, through writes into the linear buffers, to UpdateEnd, which tiles them. Reading
 * goes the other way: ReadLinear rebuilds rows from the tiles, and DecodeRGBA turns those rows
 * into colours. Retile does the copying in both directions.
 */
#include "engine/formats/ETexture.h"

#include "foundation/io/ByteOrder.h"

#include <algorithm>
#include <cstring>

// Reads a 32-byte big-endian header, so the caller must supply that many bytes. Nothing is checked
// here; Create decides whether the values are usable.
ETextureDef ETextureDef::FromBytes(const unsigned char* bytes)
{
    ETextureDef def;
    def.reserved0 = ReadU32BE(bytes);
    def.reserved1 = ReadU32BE(bytes + 4);
    def.flags = ReadU32BE(bytes + 8);
    def.reserved2 = ReadU32BE(bytes + 12);
    def.width = ReadU16BE(bytes + 16);
    def.height = ReadU16BE(bytes + 18);
    def.paletteSize = ReadU16BE(bytes + 20);
    def.mipCount = ReadU16BE(bytes + 22);
    def.format = bytes[24];
    def.paletteFlag = bytes[25];
    def.bitsPerPixel = bytes[26];
    def.bitsPerPaletteEntry = bytes[27];
    def.storedName = ReadU32BE(bytes + 28);
    return def;
}

namespace
{

// The depth a format stores its pixels at; 0 for a format the renderer does
// not draw. Palettised format 0 takes its depth from the definition.
bool DepthFits(const ETextureDef& def)
{
    // Format and depth must agree because tile sizes follow from the depth alone, while decoding
    // also picks its path by format.
    switch (def.format)
    {
    case kTexFormatPalettised:
        return def.bitsPerPixel == 4 || def.bitsPerPixel == 8;
    case kTexFormatRGBA32:
    case kTexFormatRGBA32b:
        return def.bitsPerPixel == 32;
    case kTexFormatCompressed:
    case kTexFormatIndex4:
    case kTexFormatIndex4b:
        return def.bitsPerPixel == 4;
    case kTexFormatIndex8:
    case kTexFormatIndex8b:
        return def.bitsPerPixel == 8;
    case kTexFormatRGB5A3:
    case kTexFormatRGB565:
        return def.bitsPerPixel == 16;
    default:
        return false;
    }
}

// True for formats whose pixels are palette indexes, which DecodeRGBA must look up instead of
// reading as colours.
bool IsPalettised(const ETextureDef& def)
{
    return def.format == kTexFormatPalettised || def.format == kTexFormatIndex4 || def.format == kTexFormatIndex4b ||
           def.format == kTexFormatIndex8 || def.format == kTexFormatIndex8b;
}

// Rounds up to a multiple of step, which must not be 0: 10 with step 8 gives 17 / 8 * 8 = 16.
unsigned int RoundUp(unsigned int value, unsigned int step)
{
    return (value + step - 1) / step * step;
}

// Copies between a linear image (rows of `rowSize` bytes) and its tiles,
// which cover whole tiles; the bytes of a tile beyond the image are zero.
void Retile(unsigned char* linear, unsigned char* tiled, unsigned int rowSize, unsigned int height,
            unsigned int tiledPitch, unsigned int tiledRows, int bitsPerPixel, bool toTiles)
{
    int tileWidth = 0;
    int tileHeight = 0;
    ETexture::TileSize(bitsPerPixel, tileWidth, tileHeight);
    // One pixel row of a tile: 4 bytes at 4 bits a pixel, 8 bytes at 8 or 16 bits, 16 bytes at 32
    // bits.
    unsigned int tileRowBytes = static_cast<unsigned int>(tileWidth * bitsPerPixel / 8);
    unsigned int tilesAcross = tiledPitch / tileRowBytes;
    unsigned char* out = tiled;
    // The tiled side is walked strictly in storage order, tile by tile and row by row within each,
    // while the linear position is computed from the tile's coordinates.
    for (unsigned int ty = 0; ty < tiledRows / static_cast<unsigned int>(tileHeight); ++ty)
    {
        for (unsigned int tx = 0; tx < tilesAcross; ++tx)
        {
            for (int r = 0; r < tileHeight; ++r)
            {
                unsigned int y = ty * static_cast<unsigned int>(tileHeight) + static_cast<unsigned int>(r);
                unsigned int x = tx * tileRowBytes;
                // Bytes of this tile row that lie inside the image. With rows of 10 bytes and
                // 8-byte tile rows, the second tile gets 2 bytes; rows below the image get 0.
                unsigned int count = y < height && x < rowSize ? std::min(tileRowBytes, rowSize - x) : 0;
                unsigned char* row = linear + static_cast<std::size_t>(y) * rowSize + x;
                if (toTiles)
                {
                    if (count)
                        std::memcpy(out, row, count);
                    std::memset(out + count, 0, tileRowBytes - count);
                }
                else if (count)
                    std::memcpy(row, out, count);
                // Padding advances the position too; otherwise every tile after a partly filled
                // one would be misplaced.
                out += tileRowBytes;
            }
        }
    }
}

void Put(unsigned char* out, unsigned r, unsigned g, unsigned b, unsigned a)
{
    out[0] = static_cast<unsigned char>(r);
    out[1] = static_cast<unsigned char>(g);
    out[2] = static_cast<unsigned char>(b);
    out[3] = static_cast<unsigned char>(a);
}

// 16-bit colour with alpha: top bit set, 5:5:5 opaque; clear, 3:4:4:4.
void PutRGB5A3(unsigned char* out, unsigned v)
{
    // The narrow channels are widened to 0-255: a 4-bit 15 becomes 15 * 17 = 255, and a 3-bit
    // alpha of 3 becomes 3 * 255 / 7 = 109.
    if (v & 0x8000)
        Put(out, ((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31, 255);
    else
        Put(out, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, ((v >> 12) & 7) * 255 / 7);
}

// Green has 6 bits and so its own divisor, which makes full green 255 like full red and blue. The
// result is opaque.
void PutRGB565(unsigned char* out, unsigned v)
{
    Put(out, ((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31, 255);
}

// One 4 x 4 block: two 16-bit end colours, then a 2-bit index a pixel, rows
// from the top and the leftmost pixel in the highest bits.
void DecodeBlock(const unsigned char* block, unsigned char* rgba, unsigned int width, unsigned int height,
                 unsigned int x0, unsigned int y0)
{
    unsigned c0 = ReadU16BE(block);
    unsigned c1 = ReadU16BE(block + 2);
    unsigned char colours[4][4];
    PutRGB565(colours[0], c0);
    PutRGB565(colours[1], c1);
    for (int k = 0; k < 3; ++k)
    {
        // The order of the raw end colours selects the mode: a larger first colour gives two
        // blends at thirds; otherwise there is one midpoint, and index 3 means transparent black.
        if (c0 > c1)
        {
            colours[2][k] = static_cast<unsigned char>((2 * colours[0][k] + colours[1][k]) / 3);
            colours[3][k] = static_cast<unsigned char>((colours[0][k] + 2 * colours[1][k]) / 3);
        }
        else
        {
            colours[2][k] = static_cast<unsigned char>((colours[0][k] + colours[1][k]) / 2);
            colours[3][k] = 0;
        }
    }
    colours[2][3] = 255;
    colours[3][3] = c0 > c1 ? 255 : 0;
    for (unsigned int y = 0; y < 4; ++y)
    {
        for (unsigned int x = 0; x < 4; ++x)
        {
            // Pixels past the right or bottom edge are skipped, since writing them would land in
            // the next row or beyond the buffer.
            if (x0 + x >= width || y0 + y >= height)
                continue;
            // The byte 0x1B is 00 01 10 11 in binary, so its four pixels take colours 0, 1, 2 and
            // 3 from left to right.
            unsigned index = (block[4 + y] >> (6 - 2 * x)) & 3;
            std::memcpy(rgba + 4 * (static_cast<std::size_t>(y0 + y) * width + x0 + x), colours[index], 4);
        }
    }
}

} // namespace

// Tile dimensions in pixels. Together with the depth they make a tile 32 bytes, or 64 at 32 bits a
// pixel.
void ETexture::TileSize(int bitsPerPixel, int& tileWidth, int& tileHeight)
{
    switch (bitsPerPixel)
    {
    case 4:
        tileWidth = 8;
        tileHeight = 8;
        break;
    case 8:
        tileWidth = 8;
        tileHeight = 4;
        break;
    default: // 16 and 32
        tileWidth = 4;
        tileHeight = 4;
        break;
    }
}

ETexture::~ETexture() = default;

// Replaces whatever the texture held. When the definition is refused, the levels and palette stay
// empty but mDef already holds the new definition, and UpdateBegin then fails.
bool ETexture::Create(const ETextureDef& def, bool)
{
    mLevels.clear();
    mPalette.clear();
    mUpdating = false;
    mDef = def;
    if (!DepthFits(def) || def.width > kMaxSide || def.height > kMaxSide)
        return false;
    int tileWidth = 0;
    int tileHeight = 0;
    TileSize(def.bitsPerPixel, tileWidth, tileHeight);
    // Levels below one pixel have nothing to hold, however many the
    // definition counts.
    int levels = std::min(def.LevelCount(), 16);
    mLevels.resize(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i)
    {
        Level& level = mLevels[static_cast<std::size_t>(i)];
        level.pitch = static_cast<int>(def.LevelRowSize(i));
        level.rows = static_cast<int>(def.LevelHeight(i));
        // Storage covers whole tiles: a level 10 pixels wide and 10 high at 8 bits gets a tiled
        // pitch of 16 and 12 rows, 192 bytes in all.
        unsigned int width = RoundUp(def.LevelWidth(i), static_cast<unsigned int>(tileWidth));
        level.tiledPitch = width * def.bitsPerPixel / 8;
        level.tiledRows = RoundUp(def.LevelHeight(i), static_cast<unsigned int>(tileHeight));
        level.tiled.assign(static_cast<std::size_t>(level.tiledPitch) * level.tiledRows, 0);
    }
    // Without the flag the palette stays empty, and UpdatePalette answers null.
    if (def.paletteFlag)
        mPalette.assign(def.PaletteBytes(), 0);
    return true;
}

bool ETexture::UpdateBegin(ETextureUpdateType type)
{
    if (type != kTextureUpdateLinear || mLevels.empty())
        return false;
    // The buffers start as zeros, not as the current picture, and UpdateEnd tiles every level. A
    // caller must therefore write all levels again, or those left out turn to zeros.
    for (Level& level : mLevels)
        level.linear.assign(static_cast<std::size_t>(level.pitch) * level.rows, 0);
    mUpdating = true;
    return true;
}

// Lends the level's linear buffer for writing, with its row size in bytes and its row count. The
// pointer must not be used after UpdateEnd, which may free the buffer. Outside an update or for a
// bad level it answers null with both sizes 0.
unsigned char* ETexture::UpdateMipLevel(int level, int& pitch, int& rows)
{
    pitch = 0;
    rows = 0;
    if (!mUpdating || level < 0 || level >= GetLevelCount())
        return nullptr;
    Level& l = mLevels[static_cast<std::size_t>(level)];
    pitch = l.pitch;
    rows = l.rows;
    return l.linear.data();
}

// Depends only on a palette being there, not on an update being open. Writes take effect directly,
// as the palette is never tiled.
unsigned char* ETexture::UpdatePalette()
{
    return mPalette.empty() ? nullptr : mPalette.data();
}

void ETexture::UpdateEnd()
{
    // Without an open update the linear buffers may be empty, and tiling from them would read past
    // their end.
    if (!mUpdating)
        return;
    mUpdating = false;
    for (Level& level : mLevels)
    {
        if (!level.tiled.empty())
            Retile(level.linear.data(), level.tiled.data(), static_cast<unsigned int>(level.pitch),
                   static_cast<unsigned int>(level.rows), level.tiledPitch, level.tiledRows, mDef.bitsPerPixel, true);
        // The tiles now hold the picture, so the linear copy goes unless the definition asks to
        // keep it. Clearing alone would leave the vector's capacity allocated.
        if (!(mDef.flags & ETextureDef::kFlagKeepLinear))
        {
            level.linear.clear();
            level.linear.shrink_to_fit();
        }
    }
}

// Works from the tiles, so it needs no kept linear copy; during an update it still gives the
// picture from before it.
bool ETexture::ReadLinear(int level, std::vector<unsigned char>& bytes) const
{
    if (level < 0 || level >= GetLevelCount())
        return false;
    const Level& l = mLevels[static_cast<std::size_t>(level)];
    bytes.assign(static_cast<std::size_t>(l.pitch) * l.rows, 0);
    // The const_cast is sound because Retile only reads the tiled side when toTiles is false.
    if (!l.tiled.empty())
        Retile(bytes.data(), const_cast<unsigned char*>(l.tiled.data()), static_cast<unsigned int>(l.pitch),
               static_cast<unsigned int>(l.rows), l.tiledPitch, l.tiledRows, mDef.bitsPerPixel, false);
    return true;
}

bool ETexture::DecodeRGBA(int level, std::vector<unsigned char>& rgba) const
{
    std::vector<unsigned char> bytes;
    if (!ReadLinear(level, bytes))
        return false;
    unsigned int width = mDef.LevelWidth(level);
    unsigned int height = mDef.LevelHeight(level);
    unsigned int rowSize = mDef.LevelRowSize(level);
    // Zero is transparent black, which is what any pixel skipped below keeps.
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (mDef.format == kTexFormatCompressed)
    {
        // Blocks of 4 x 4 pixels, 8 bytes each, a row of blocks at a time.
        unsigned int across = width / 4;
        for (unsigned int by = 0; by < height / 4; ++by)
        {
            for (unsigned int bx = 0; bx < across; ++bx)
                DecodeBlock(bytes.data() + (static_cast<std::size_t>(by) * across + bx) * 8, rgba.data(), width, height,
                            bx * 4, by * 4);
        }
        return true;
    }
    bool palettised = IsPalettised(mDef);
    for (unsigned int y = 0; y < height; ++y)
    {
        const unsigned char* row = bytes.data() + static_cast<std::size_t>(y) * rowSize;
        for (unsigned int x = 0; x < width; ++x)
        {
            unsigned char* out = rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x);
            if (palettised)
            {
                // At 4 bits the left pixel of each pair is in the high half: pixel 2 is the high
                // half of byte 1, pixel 3 its low half.
                unsigned int index =
                    mDef.bitsPerPixel == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15 : static_cast<unsigned>(row[x]);
                unsigned int entryBytes = mDef.bitsPerPaletteEntry / 8u;
                // The index must lie within both the declared entry count and the bytes actually
                // held; the palette is empty when the definition's flag is clear.
                if (index >= mDef.paletteSize || (index + 1) * entryBytes > mPalette.size())
                    continue; // no colour: transparent black
                const unsigned char* entry = mPalette.data() + index * entryBytes;
                // An entry size other than 32 or 16 bits matches neither branch and leaves the
                // pixel transparent black.
                if (mDef.bitsPerPaletteEntry == 32)
                    Put(out, entry[0], entry[1], entry[2], entry[3]);
                else if (mDef.bitsPerPaletteEntry == 16)
                    PutRGB5A3(out, ReadU16BE(entry));
                continue;
            }
            switch (mDef.bitsPerPixel)
            {
            case 32:
                std::memcpy(out, row + 4 * x, 4);
                break;
            case 16:
                if (mDef.format == kTexFormatRGB565)
                    PutRGB565(out, ReadU16BE(row + 2 * x));
                else
                    PutRGB5A3(out, ReadU16BE(row + 2 * x));
                break;
            default:
                break;
            }
        }
    }
    return true;
}

// Tiles an 8-bit image held by the caller. The destination gets width * height bytes with no
// padding, so the width must be a multiple of 8 and the height of 4: Retile's divisions drop
// partial tiles.
void ENgcTextureUtil::SwizzleToC8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    auto w = static_cast<unsigned int>(width);
    auto h = static_cast<unsigned int>(height);
    Retile(const_cast<unsigned char*>(source), destination, w, h, w, h, 8, true);
}
