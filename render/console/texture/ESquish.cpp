#include "render/console/texture/ESquish.h"

#include <squish.h>

#include <cstring>

namespace ESquish
{

namespace
{

int BlocksOf(int side)
{
    return side > 0 ? (side + 3) / 4 : 0;
}

int StockFlags(int flags)
{
    return squish::kDxt1 | ((flags & kColourRangeFit) ? squish::kColourRangeFit : squish::kColourClusterFit);
}

// The stock block keeps its colour words little-endian and the first pixel
// of each row in the low two bits.
void ToConsoleOrder(unsigned char* block)
{
    unsigned char swapped[4] = {block[1], block[0], block[3], block[2]};
    std::memcpy(block, swapped, 4);
    for (int row = 4; row < 8; ++row)
    {
        unsigned int b = block[row];
        block[row] = static_cast<unsigned char>((b & 3) << 6 | (b >> 2 & 3) << 4 | (b >> 4 & 3) << 2 | (b >> 6 & 3));
    }
}

void CompressBlock(const unsigned char* rgba, int width, int height, int bx, int by, unsigned char* out, int flags)
{
    unsigned char pixels[16 * 4] = {};
    int mask = 0;
    if (bx * 4 + 4 <= width && by * 4 + 4 <= height)
    {
        // A whole block: four rows of four texels.
        for (int y = 0; y < 4; ++y)
            std::memcpy(pixels + y * 16, rgba + (static_cast<long>(by * 4 + y) * width + bx * 4) * 4, 16);
        if (flags & kOpaque)
            for (int i = 0; i < 16; ++i)
                pixels[i * 4 + 3] = 255;
        mask = 0xFFFF;
    }
    else
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                int sx = bx * 4 + x;
                int sy = by * 4 + y;
                if (sx >= width || sy >= height)
                    continue;
                int i = y * 4 + x;
                std::memcpy(pixels + i * 4, rgba + (static_cast<long>(sy) * width + sx) * 4, 4);
                if (flags & kOpaque)
                    pixels[i * 4 + 3] = 255;
                mask |= 1 << i;
            }
        }
    squish::CompressMasked(pixels, mask, out, StockFlags(flags));
    if (flags & kConsoleByteOrder)
        ToConsoleOrder(out);
}

} // namespace

int GetStorageRequirements(int width, int height, int /*flags*/, int groupBlocks)
{
    int group = groupBlocks > 1 ? groupBlocks : 1;
    int across = (BlocksOf(width) + group - 1) / group * group;
    int down = (BlocksOf(height) + group - 1) / group * group;
    return across * down * 8;
}

void CompressImage(const unsigned char* rgba, int width, int height, void* blocks, int groupBlocks, int flags)
{
    auto* out = static_cast<unsigned char*>(blocks);
    int group = groupBlocks > 1 ? groupBlocks : 1;
    int blocksAcross = BlocksOf(width);
    int blocksDown = BlocksOf(height);
    int tilesAcross = (blocksAcross + group - 1) / group;
    int tilesDown = (blocksDown + group - 1) / group;
    for (int ty = 0; ty < tilesDown; ++ty)
        for (int tx = 0; tx < tilesAcross; ++tx)
            for (int b = 0; b < group * group; ++b, out += 8)
            {
                int bx = tx * group + b % group;
                int by = ty * group + b / group;
                if (bx >= blocksAcross || by >= blocksDown)
                    std::memset(out, 0, 8);
                else
                    CompressBlock(rgba, width, height, bx, by, out, flags);
            }
}

} // namespace ESquish
