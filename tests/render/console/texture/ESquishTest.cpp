// The compressor keeps its recent large images with their blocks: an image
// that differs in a single texel, or that was changed where it lies, or the
// same texels under other flags must be compressed afresh.
#include "render/console/texture/ESquish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

constexpr int kSide = 64;
constexpr int kFlags = ESquish::kDxt1 | ESquish::kColourRangeFit | ESquish::kConsoleByteOrder;

Bytes Compress(const Bytes& rgba, int flags)
{
    Bytes blocks(static_cast<std::size_t>(ESquish::GetStorageRequirements(kSide, kSide, flags, 2)), 0xAA);
    ESquish::CompressImage(rgba.data(), kSide, kSide, blocks.data(), 2, flags);
    return blocks;
}

TEST(ESquish, ARecompressedImageMatchesOnEveryTexelAndFlag)
{
    Bytes a(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i)
    {
        a[4 * i] = static_cast<unsigned char>(i * 3);
        a[4 * i + 1] = static_cast<unsigned char>(i / kSide * 4);
        a[4 * i + 2] = 0x40;
        a[4 * i + 3] = (i % 7 == 1) ? 0x10 : 0xFF;
    }
    // Only the last texel differs: the last block alone tells them apart.
    Bytes b = a;
    b[b.size() - 4] = static_cast<unsigned char>(~b[b.size() - 4]);
    b[b.size() - 3] = static_cast<unsigned char>(~b[b.size() - 3]);

    ESquish::ForgetRecentImages();
    const Bytes firstB = Compress(b, kFlags);
    const Bytes firstA = Compress(a, kFlags);
    EXPECT_NE(firstA, firstB);
    EXPECT_EQ(Compress(b, kFlags), firstB);
    EXPECT_EQ(Compress(a, kFlags), firstA);

    // The texels with little alpha take the transparent colour only
    // without the opaque flag.
    EXPECT_NE(Compress(a, kFlags | ESquish::kOpaque), firstA);
    EXPECT_EQ(Compress(a, kFlags), firstA);

    // The same buffer written over after it was compressed.
    a[0] = static_cast<unsigned char>(~a[0]);
    a[1] = static_cast<unsigned char>(~a[1]);
    const Bytes changed = Compress(a, kFlags);
    EXPECT_NE(changed, firstA);

    // What was kept is what compressing gives.
    ESquish::ForgetRecentImages();
    EXPECT_EQ(Compress(a, kFlags), changed);
    EXPECT_EQ(Compress(b, kFlags), firstB);
}

// A large image is compressed a few rows of tiles at a time side by side:
// whatever way it is shared out, each tile's blocks are those the tile
// gives alone, in their place, and the padding past the image is zero.
TEST(ESquish, ALargeImageGivesTheBlocksOfEachOfItsTilesInTheirPlace)
{
    struct Row
    {
        int width;
        int height;
    };
    // 17 and 33 rows of tiles share unevenly; 300 wide ends inside a tile.
    const Row rows[] = {{256, 256}, {128, 136}, {300, 264}};
    constexpr int kTile = 8; // two blocks a side
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        Bytes image(static_cast<std::size_t>(row.width) * row.height * 4);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
        Bytes blocks(static_cast<std::size_t>(ESquish::GetStorageRequirements(row.width, row.height, kFlags, 2)), 0xAA);
        ESquish::ForgetRecentImages();
        ESquish::CompressImage(image.data(), row.width, row.height, blocks.data(), 2, kFlags);
        const int tilesAcross = (row.width + kTile - 1) / kTile;
        const int tilesDown = (row.height + kTile - 1) / kTile;
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(tilesAcross) * tilesDown * 32);
        for (int ty = 0; ty < tilesDown; ++ty)
            for (int tx = 0; tx < tilesAcross; ++tx)
            {
                const int w = std::min(kTile, row.width - tx * kTile);
                const int h = std::min(kTile, row.height - ty * kTile);
                Bytes tile(static_cast<std::size_t>(w) * h * 4);
                for (int y = 0; y < h; ++y)
                    std::copy_n(image.begin() + ((static_cast<long>(ty) * kTile + y) * row.width + tx * kTile) * 4,
                                w * 4, tile.begin() + static_cast<long>(y) * w * 4);
                Bytes alone(static_cast<std::size_t>(ESquish::GetStorageRequirements(w, h, kFlags, 2)), 0xAA);
                ESquish::CompressImage(tile.data(), w, h, alone.data(), 2, kFlags);
                const auto at = blocks.begin() + (static_cast<long>(ty) * tilesAcross + tx) * 32;
                ASSERT_TRUE(std::equal(alone.begin(), alone.end(), at)) << "tile " << tx << ", " << ty;
            }
    }
}

} // namespace
