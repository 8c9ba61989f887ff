// The compressor keeps its recent large images with their blocks: an image
// that differs in a single texel, or that was changed where it lies, or the
// same texels under other flags must be compressed afresh.
#include "render/console/texture/ESquish.h"

#include <gtest/gtest.h>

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

} // namespace
