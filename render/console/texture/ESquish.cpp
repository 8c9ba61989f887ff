#include "render/console/texture/ESquish.h"
#include "platform/os/OSHostParallel.h"

#include <squish.h>

#include <cstring>
#include <mutex>
#include <vector>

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

// Below this many rows of tiles a part, starting a thread costs more than
// it saves (a 256 x 256 skin in 8 x 8 tiles has 32 rows).
constexpr int kLeastTileRowsEach = 8;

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

// A person's skin is compressed again at every change of outfit, though
// most of its images come out of the compositor byte for byte as before.
// The last few large images are kept with their blocks and matched on
// every byte, flag and size, so a match gives what compressing would.
class RecentImages
{
public:
    static constexpr std::size_t kCapacity = 12;
    static constexpr long kMinTexels = 64 * 64;

    bool Find(const unsigned char* rgba, std::size_t bytes, int width, int height, int group, int flags,
              unsigned char* blocks, std::size_t blockBytes)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (Entry& entry : mEntries)
            if (entry.width == width && entry.height == height && entry.group == group && entry.flags == flags &&
                entry.rgba.size() == bytes && entry.blocks.size() == blockBytes &&
                std::memcmp(entry.rgba.data(), rgba, bytes) == 0)
            {
                std::memcpy(blocks, entry.blocks.data(), blockBytes);
                entry.used = ++mClock;
                return true;
            }
        return false;
    }

    void Store(const unsigned char* rgba, std::size_t bytes, int width, int height, int group, int flags,
               const unsigned char* blocks, std::size_t blockBytes)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Entry* slot = nullptr;
        if (mEntries.size() < kCapacity)
            slot = &mEntries.emplace_back();
        else
            for (Entry& entry : mEntries)
                if (!slot || entry.used < slot->used)
                    slot = &entry;
        slot->width = width;
        slot->height = height;
        slot->group = group;
        slot->flags = flags;
        slot->rgba.assign(rgba, rgba + bytes);
        slot->blocks.assign(blocks, blocks + blockBytes);
        slot->used = ++mClock;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.clear();
    }

private:
    struct Entry
    {
        int width = 0;
        int height = 0;
        int group = 0;
        int flags = 0;
        std::vector<unsigned char> rgba;
        std::vector<unsigned char> blocks;
        unsigned long long used = 0;
    };
    std::mutex mMutex;
    std::vector<Entry> mEntries;
    unsigned long long mClock = 0;
};

RecentImages& Recent()
{
    // Never destroyed: the loader thread may still compress while the
    // program's statics are torn down.
    static RecentImages* recent = new RecentImages;
    return *recent;
}

void CompressBlocks(const unsigned char* rgba, int width, int height, unsigned char* out, int group, int flags)
{
    int blocksAcross = BlocksOf(width);
    int blocksDown = BlocksOf(height);
    int tilesAcross = (blocksAcross + group - 1) / group;
    int tilesDown = (blocksDown + group - 1) / group;
    const std::size_t rowBytes = static_cast<std::size_t>(tilesAcross) * group * group * 8;
    // Each row of tiles has its own place in the output, so the rows can be
    // compressed side by side; a person's skins are made while the house
    // loads, and the load ends on the frame.
    OSHostParallelFor(tilesDown, kLeastTileRowsEach, [&](int firstRow, int lastRow) {
        unsigned char* at = out + rowBytes * static_cast<std::size_t>(firstRow);
        for (int ty = firstRow; ty < lastRow; ++ty)
            for (int tx = 0; tx < tilesAcross; ++tx)
                for (int b = 0; b < group * group; ++b, at += 8)
                {
                    int bx = tx * group + b % group;
                    int by = ty * group + b / group;
                    if (bx >= blocksAcross || by >= blocksDown)
                        std::memset(at, 0, 8);
                    else
                        CompressBlock(rgba, width, height, bx, by, at, flags);
                }
    });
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
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height < RecentImages::kMinTexels)
    {
        CompressBlocks(rgba, width, height, out, group, flags);
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const auto blockBytes = static_cast<std::size_t>(GetStorageRequirements(width, height, flags, group));
    if (Recent().Find(rgba, bytes, width, height, group, flags, out, blockBytes))
        return;
    CompressBlocks(rgba, width, height, out, group, flags);
    Recent().Store(rgba, bytes, width, height, group, flags, out, blockBytes);
}

void ForgetRecentImages()
{
    Recent().Clear();
}

} // namespace ESquish
