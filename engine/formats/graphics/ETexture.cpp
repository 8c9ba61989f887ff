#include "engine/formats/graphics/ETexture.h"

#include "foundation/io/ByteOrder.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "platform/os/OSCache.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{

// The definition's fields in the file's order, each with its offset:
// reading and writing walk this one list. `Def` is ETextureDef, const for a
// walk that only looks.
template <typename Def, typename Field>
void ForEachDefField(Def& def, Field&& field)
{
    field(0u, def.reserved0);
    field(4u, def.reserved1);
    field(8u, def.flags);
    field(12u, def.reserved2);
    field(16u, def.width);
    field(18u, def.height);
    field(20u, def.paletteSize);
    field(22u, def.mipCount);
    field(24u, def.format);
    field(25u, def.paletteFlag);
    field(26u, def.bitsPerPixel);
    field(27u, def.bitsPerPaletteEntry);
    field(28u, def.storedName);
}

} // namespace

ETextureDef ETextureDef::FromBytes(const unsigned char* bytes)
{
    ETextureDef def;
    ForEachDefField(def, [bytes](unsigned int offset, auto& value) {
        value = ReadBE<std::remove_reference_t<decltype(value)>>(bytes + offset);
    });
    return def;
}

void ETextureDef::ToBytes(unsigned char* bytes) const
{
    ForEachDefField(*this, [bytes](unsigned int offset, const auto& value) { WriteBE(bytes + offset, value); });
}

namespace
{

// The depth a format stores its pixels at; 0 for a format the renderer does
// not draw. Palettised format 0 takes its depth from the definition.
bool DepthFits(const ETextureDef& def)
{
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

bool IsPalettised(const ETextureDef& def)
{
    return def.format == kTexFormatPalettised || def.format == kTexFormatIndex4 || def.format == kTexFormatIndex4b ||
           def.format == kTexFormatIndex8 || def.format == kTexFormatIndex8b;
}

// The processor's format that holds the pixels: its tiles are the
// texture's layout in memory. Checked by DepthFits first.
std::uint32_t ProcessorFormat(const ETextureDef& def)
{
    switch (def.format)
    {
    case kTexFormatRGBA32:
    case kTexFormatRGBA32b:
        return GX_TF_RGBA8;
    case kTexFormatCompressed:
        return GX_TF_CMPR;
    case kTexFormatRGB5A3:
        return GX_TF_RGB5A3;
    case kTexFormatRGB565:
        return GX_TF_RGB565;
    case kTexFormatIndex4:
    case kTexFormatIndex4b:
        return GX_TF_C4;
    case kTexFormatIndex8:
    case kTexFormatIndex8b:
        return GX_TF_C8;
    default: // palettised by the definition's depth
        return def.bitsPerPixel == 4 ? GX_TF_C4 : GX_TF_C8;
    }
}

// Between a level's linear rows and its tiles. The linear rows of a
// compressed level hold its blocks a row of blocks at a time, but a side
// that is not a whole block leaves them short of the blocks the tiles hold,
// so the move goes through a copy of the size the tiles expect.
void MoveLevel(std::uint32_t format, unsigned char* linear, std::size_t linearBytes, unsigned char* tiled,
               unsigned int width, unsigned int height, bool toTiles)
{
    std::size_t expected = GXTexture::LinearSize(format, width, height);
    if (expected == linearBytes)
    {
        if (toTiles)
            GXTexture::Tile(format, linear, width, height, tiled);
        else
            GXTexture::Untile(format, tiled, width, height, linear);
        return;
    }
    std::vector<unsigned char> staging(expected, 0);
    if (toTiles)
    {
        std::memcpy(staging.data(), linear, std::min(expected, linearBytes));
        GXTexture::Tile(format, staging.data(), width, height, tiled);
    }
    else
    {
        GXTexture::Untile(format, tiled, width, height, staging.data());
        std::memcpy(linear, staging.data(), std::min(expected, linearBytes));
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
    if (v & 0x8000)
        Put(out, ((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31, 255);
    else
        Put(out, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, ((v >> 12) & 7) * 255 / 7);
}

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
            if (x0 + x >= width || y0 + y >= height)
                continue;
            unsigned index = (block[4 + y] >> (6 - 2 * x)) & 3;
            std::memcpy(rgba + 4 * (static_cast<std::size_t>(y0 + y) * width + x0 + x), colours[index], 4);
        }
    }
}

} // namespace

ETexture::~ETexture()
{
    // A volatile store: the compiler may not drop it as a store to an object
    // whose life is ending.
    *static_cast<volatile std::uint32_t*>(&mValidity) = kDestroyedMarker;
}

bool ETexture::Create(const ETextureDef& def, bool)
{
    mLevels.clear();
    mPalette.clear();
    mUpdating = false;
    mDef = def;
    if (!DepthFits(def) || def.width > kMaxSide || def.height > kMaxSide)
        return false;
    const std::uint32_t format = ProcessorFormat(def);
    // Levels below one pixel have nothing to hold, however many the
    // definition counts.
    int levels = std::min(def.LevelCount(), 16);
    mLevels.resize(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i)
    {
        Level& level = mLevels[static_cast<std::size_t>(i)];
        level.pitch = static_cast<int>(def.LevelRowSize(i));
        level.rows = static_cast<int>(def.LevelHeight(i));
        level.tiled.assign(GXTexture::LevelSize(format, def.LevelWidth(i), def.LevelHeight(i)), 0);
    }
    if (def.paletteFlag)
        mPalette.assign(def.PaletteBytes(), 0);
    return true;
}

bool ETexture::UpdateBegin(ETextureUpdateType type)
{
    if (type != kTextureUpdateLinear || mLevels.empty())
        return false;
    for (Level& level : mLevels)
        level.linear.assign(static_cast<std::size_t>(level.pitch) * level.rows, 0);
    mUpdating = true;
    return true;
}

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

unsigned char* ETexture::UpdatePalette()
{
    return mPalette.empty() ? nullptr : mPalette.data();
}

void ETexture::UpdateEnd()
{
    if (!mUpdating)
        return;
    mUpdating = false;
    for (int index = 0; index < GetLevelCount(); ++index)
    {
        Level& level = mLevels[static_cast<std::size_t>(index)];
        if (!level.tiled.empty())
        {
            MoveLevel(ProcessorFormat(mDef), level.linear.data(), level.linear.size(), level.tiled.data(),
                      mDef.LevelWidth(index), mDef.LevelHeight(index), true);
            // The processor keeps what it converted of the old pixels.
            DCFlushRange(level.tiled.data(), static_cast<std::uint32_t>(level.tiled.size()));
        }
        if (!(mDef.flags & ETextureDef::kFlagKeepLinear))
        {
            level.linear.clear();
            level.linear.shrink_to_fit();
        }
    }
    if (!mPalette.empty())
        DCFlushRange(mPalette.data(), static_cast<std::uint32_t>(mPalette.size()));
}

bool ETexture::ReadLinear(int level, std::vector<unsigned char>& bytes) const
{
    if (level < 0 || level >= GetLevelCount())
        return false;
    const Level& l = mLevels[static_cast<std::size_t>(level)];
    bytes.assign(static_cast<std::size_t>(l.pitch) * l.rows, 0);
    if (!l.tiled.empty())
        MoveLevel(ProcessorFormat(mDef), bytes.data(), bytes.size(), const_cast<unsigned char*>(l.tiled.data()),
                  mDef.LevelWidth(level), mDef.LevelHeight(level), false);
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
                unsigned int index =
                    mDef.bitsPerPixel == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15 : static_cast<unsigned>(row[x]);
                unsigned int entryBytes = mDef.bitsPerPaletteEntry / 8u;
                if (index >= mDef.paletteSize || (index + 1) * entryBytes > mPalette.size())
                    continue; // no colour: transparent black
                const unsigned char* entry = mPalette.data() + index * entryBytes;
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

void ENgcTextureUtil::SwizzleToC8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    GXTexture::Tile(GX_TF_C8, source, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    destination);
}
