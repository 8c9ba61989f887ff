// The console texture: level geometry, the tiling of every format, the
// update protocol, palette slots, split palettes and external textures.
#include "render/console/texture/ENgcTexture.h"

#include "engine/console/ENgcEngine.h"
#include "engine/formats/graphics/ERTexture.h"
#include "foundation/io/ByteOrder.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/os/OSCache.h"
#include "render/ENgcGraphics.h"
#include "render/console/texture/ENgcTextureUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The defaults describe a texture of one level without a palette or flags. The palette flag is
// derived from the entry count, so the two can't disagree.
ETextureDef Def(std::uint8_t format, int width, int height, int bits, int levels = 1, int entries = 0,
                int entryBits = 0, std::uint32_t flags = 0)
{
    ETextureDef def;
    def.format = format;
    def.width = static_cast<std::uint16_t>(width);
    def.height = static_cast<std::uint16_t>(height);
    def.bitsPerPixel = static_cast<std::uint8_t>(bits);
    def.mipCount = static_cast<std::uint16_t>(levels);
    def.paletteSize = static_cast<std::uint16_t>(entries);
    def.paletteFlag = entries ? 1 : 0;
    def.bitsPerPaletteEntry = static_cast<std::uint8_t>(entryBits);
    def.flags = flags;
    return def;
}

std::vector<unsigned char> Pattern(std::size_t n, unsigned seed)
{
    std::vector<unsigned char> bytes(n);
    // The i >> 8 term is there because i * 7 repeats every 256 bytes. With seed 3, byte 0 is 93
    // and byte 256 is 94, so data that lands a whole 256 bytes off is noticed.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return bytes;
}

// Ranges flushed from the data cache, while a test listens.
std::vector<std::pair<const void*, std::uint32_t>> gFlushes;
void HearFlush(const void* start, std::uint32_t bytes)
{
    gFlushes.emplace_back(start, bytes);
}

// Each test starts with the palette slots rewound, which the slot numbers expected below depend
// on, and with a backend that records GX calls as text instead of drawing them.
class Textures : public testing::Test
{
protected:
    void SetUp() override
    {
        ENgcEngine::InitMemoryManager();
        ENgcTextureBase::ResetPaletteLocation();
        GXHostReset();
        GXHostSetBackend(&mRecording);
        gFlushes.clear();
        mPrevious = OSHostSetRangeChangedHook(&HearFlush);
    }
    void TearDown() override
    {
        // The hook that was there before goes back, so flushes in later tests don't land in this
        // list.
        OSHostSetRangeChangedHook(mPrevious);
        GXHostReset();
    }
    // Taking the lines empties the recording, and those that don't match are dropped too. A test
    // that wants two kinds of line from one Select can't ask twice; it has to select again. An
    // empty string matches every line, so Lines("") just clears the log.
    std::vector<std::string> Lines(const char* op)
    {
        GXDrawDone();
        std::vector<std::string> matching;
        for (std::string& line : mRecording.TakeLines())
            if (line.find(op) != std::string::npos)
                matching.push_back(std::move(line));
        return matching;
    }

    GXRecordingBackend mRecording;
    OSHostRangeChangedHook mPrevious = nullptr;
};

// Level geometry ------------------------------------------------------------------

struct SizeCase
{
    // The name becomes the end of the test's name, so it has to be unique in its suite and hold
    // only letters, digits and underscores.
    const char* name;
    ETextureDef def;
    // The list is one longer than the number of levels.
    std::vector<std::uint32_t> offsets; // of each level, then the total
    int paddedWidth;
    int paddedHeight;
};

class LevelSizes : public testing::TestWithParam<SizeCase>
{
};

TEST_P(LevelSizes, OffsetsAndPaddingFollowTheTiles)
{
    const SizeCase& c = GetParam();
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(c.def, false));
    ENgcTextureBase* impl = texture.GetImpl();
    // The loop also asks for the level after the last, whose offset is the sum of all sizes and so
    // has to equal the total.
    for (std::size_t level = 0; level < c.offsets.size(); ++level)
    {
        int w = 0;
        int h = 0;
        EXPECT_EQ(impl->ComputeMipLevelOffset(static_cast<int>(level), w, h), c.offsets[level]) << level;
    }
    EXPECT_EQ(impl->GetTotalSize(), c.offsets.back());
    int w = 0;
    int h = 0;
    impl->ComputeMipLevelOffset(0, w, h);
    EXPECT_EQ(w, c.paddedWidth);
    EXPECT_EQ(h, c.paddedHeight);
    int pitch = 0;
    int rows = 0;
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    ASSERT_NE(texture.UpdateMipLevel(0, pitch, rows), nullptr);
    texture.UpdateEnd();
    // The pitch is that of the padded width, rounded up to whole bytes. The 24-bit case gives 4 *
    // 24 / 8 = 12, although its size is counted at 32 bits.
    EXPECT_EQ(pitch, (c.paddedWidth * c.def.bitsPerPixel + 7) / 8);
    EXPECT_EQ(rows, c.paddedHeight);
}

// The offsets add up the padded level sizes. Three RGBA8 levels from 64 x 64 take 16384, 4096 and
// 1024 bytes, hence 21504. A 20 x 20 C8 image widens to 24 for tiles 8 across, giving 480. The C4
// levels of 8, 4 and 2 texels each fill one whole 8 x 8 tile of 32 bytes. The second CMPR level is
// 8 x 4 but takes a full 8 x 8 tile, so 64 is followed by 96.
INSTANTIATE_TEST_SUITE_P(
    Formats, LevelSizes,
    testing::Values(SizeCase{"RGBA8OneLevel", Def(0x01, 64, 64, 32), {0, 16384}, 64, 64},
                    SizeCase{"RGBA8ThreeLevels", Def(0x01, 64, 64, 32, 3), {0, 16384, 20480, 21504}, 64, 64},
                    SizeCase{"C8PadsToItsTiles", Def(0x84, 20, 20, 8, 1, 256, 16), {0, 480}, 24, 20},
                    // 24 bits count as 32 for the sizes; the pitch keeps 24.
                    SizeCase{"RGBA8At24Bits", Def(0x85, 4, 4, 24), {0, 64}, 4, 4},
                    SizeCase{"C4LevelsRoundTo32Bytes", Def(0x83, 8, 8, 4, 3, 16, 16), {0, 32, 64, 96}, 8, 8},
                    SizeCase{"CMPR", Def(0x81, 16, 8, 4, 2), {0, 64, 96}, 16, 8},
                    SizeCase{"RGB5A3", Def(0x82, 6, 6, 16), {0, 128}, 8, 8},
                    SizeCase{"RGB565", Def(0x8B, 4, 4, 16), {0, 32}, 4, 4}),
    [](const testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.name); });

// Tiling ----------------------------------------------------------------------------

using Convert = void (*)(const unsigned char*, int, int, unsigned char*);

// The image sides have to be whole multiples of the tile sides, because TiledIndex and the buffer
// sizes leave no room for padding.
struct TileCase
{
    const char* name;
    Convert to;
    Convert from;
    int bits;
    int tileWidth;
    int tileHeight;
    int width;
    int height;
};

// Where linear byte b of row y goes in the tiles: tiles of 32 bytes row by
// row, each tile row holding that image row's bytes.
std::size_t TiledIndex(const TileCase& c, int y, int b)
{
    // For C8 at 16 x 8, row 5 and byte 9 work out so: 8 bytes a tile row, 2 tiles across, tile 1 *
    // 2 + 1 = 3, and so index 3 * 32 + 1 * 8 + 1 = 105. Counting bytes instead of texels lets the
    // same sum serve C4, where a byte holds two texels.
    const int rowBytes = c.tileWidth * c.bits / 8;
    const int across = c.width / c.tileWidth;
    const int tile = (y / c.tileHeight) * across + b / rowBytes;
    return static_cast<std::size_t>(tile * 32 + (y % c.tileHeight) * rowBytes + b % rowBytes);
}

class Tiling : public testing::TestWithParam<TileCase>
{
};

// The tiled positions are checked against a separate calculation before the way back, since a
// round trip alone would also succeed if both directions shared the same mistake.
TEST_P(Tiling, BytesLandInTheirTileAndComeBack)
{
    const TileCase& c = GetParam();
    const std::size_t bytes = static_cast<std::size_t>(c.width) * c.height * c.bits / 8;
    std::vector<unsigned char> linear = Pattern(bytes, 3);
    std::vector<unsigned char> tiled(bytes, 0);
    c.to(linear.data(), c.width, c.height, tiled.data());
    const int rowBytes = c.width * c.bits / 8;
    for (int y = 0; y < c.height; ++y)
        for (int b = 0; b < rowBytes; ++b)
            ASSERT_EQ(tiled[TiledIndex(c, y, b)], linear[static_cast<std::size_t>(y * rowBytes + b)])
                << "row " << y << " byte " << b;
    std::vector<unsigned char> back(bytes, 0);
    c.from(tiled.data(), c.width, c.height, back.data());
    EXPECT_EQ(back, linear);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Tiling,
    testing::Values(TileCase{"RGB5A3", &ENgcTextureUtil::SwizzleToRGB5A3, &ENgcTextureUtil::SwizzleFromRGB5A3, 16, 4, 4,
                             8, 8},
                    TileCase{"C8", &ENgcTextureUtil::SwizzleToC8, &ENgcTextureUtil::SwizzleFromC8, 8, 8, 4, 16, 8},
                    TileCase{"C4", &ENgcTextureUtil::SwizzleToC4, &ENgcTextureUtil::SwizzleFromC4, 4, 8, 8, 16, 16}),
    [](const testing::TestParamInfo<TileCase>& row) { return std::string(row.param.name); });

TEST(TilingRGBA8, ATileHoldsAlphaRedPairsThenGreenBluePairs)
{
    const int width = 8;
    const int height = 4;
    std::vector<unsigned char> linear = Pattern(static_cast<std::size_t>(width) * height * 4, 5);
    std::vector<unsigned char> tiled(linear.size(), 0);
    ENgcTextureUtil::SwizzleToRGBA8(linear.data(), width, height, tiled.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* texel = &linear[static_cast<std::size_t>((y * width + x) * 4)];
            // The image is one tile high, so x alone picks the 64-byte tile. Texel (5, 2) is in
            // tile 1 at t = 9: alpha at byte 82, red at 83, green at 114 and blue at 115.
            const unsigned char* tile = &tiled[static_cast<std::size_t>((x / 4) * 64)];
            const int t = (y % 4) * 4 + x % 4;
            EXPECT_EQ(tile[2 * t], texel[3]);
            EXPECT_EQ(tile[2 * t + 1], texel[0]);
            EXPECT_EQ(tile[32 + 2 * t], texel[1]);
            EXPECT_EQ(tile[33 + 2 * t], texel[2]);
        }
    std::vector<unsigned char> back(linear.size(), 0);
    ENgcTextureUtil::SwizzleFromRGBA8(tiled.data(), width, height, back.data());
    EXPECT_EQ(back, linear);
}

// The update protocol --------------------------------------------------------------

TEST_F(Textures, TwoLevelsWrittenLinearlyLandInTheirPlaces)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(Def(0x01, 8, 8, 32, 2), false));
    std::vector<unsigned char> level0 = Pattern(8 * 8 * 4, 1);
    std::vector<unsigned char> level1 = Pattern(4 * 4 * 4, 2);
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    int pitch = 0;
    int rows = 0;
    std::memcpy(texture.UpdateMipLevel(0, pitch, rows), level0.data(), level0.size());
    EXPECT_EQ(pitch, 32);
    std::memcpy(texture.UpdateMipLevel(1, pitch, rows), level1.data(), level1.size());
    EXPECT_EQ(pitch, 16);
    EXPECT_EQ(rows, 4);
    texture.UpdateEnd();

    const ENgcTextureBase* impl = texture.GetImpl();
    std::vector<unsigned char> expected(level1.size());
    ENgcTextureUtil::SwizzleToRGBA8(level1.data(), 4, 4, expected.data());
    EXPECT_EQ(0, std::memcmp(impl->GetHardwareBuffer() + 256, expected.data(), expected.size()));
    std::vector<unsigned char> expected0(level0.size());
    ENgcTextureUtil::SwizzleToRGBA8(level0.data(), 8, 8, expected0.data());
    EXPECT_EQ(0, std::memcmp(impl->GetHardwareBuffer(), expected0.data(), expected0.size()));
    // Without flag 0x800 the linear copy goes once it is tiled.
    EXPECT_EQ(impl->GetLinearBuffer(), nullptr);
    EXPECT_EQ(impl->GetWrapS(), GX_CLAMP);
}

TEST_F(Textures, AnUpdateAfterTheLinearCopyWentIsStagedAndTiledAgain)
{
    // Both update types have to take the same path once no linear copy is left, so each gets a new
    // texture.
    for (ETextureUpdateType type : {kTextureUpdateNone, kTextureUpdateLinear})
    {
        ENgcTexture texture;
        ASSERT_TRUE(texture.Create(Def(0x84, 16, 4, 8, 1, 256, 16, ETextureDef::kFlagRepeatS), false));
        // An empty update brings the texture to the state under test: it tiles the image and drops
        // the linear copy.
        ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
        texture.UpdateEnd();
        ASSERT_EQ(texture.GetImpl()->GetLinearBuffer(), nullptr);

        std::vector<unsigned char> image = Pattern(64, 9);
        ASSERT_TRUE(texture.UpdateBegin(type));
        int pitch = 0;
        int rows = 0;
        unsigned char* at = texture.UpdateMipLevel(0, pitch, rows);
        ASSERT_NE(at, nullptr);
        // The address handed out must not be the image itself, or linear rows would be written
        // over tiled data.
        EXPECT_NE(at, texture.GetImpl()->GetHardwareBuffer()) << type;
        std::memcpy(at, image.data(), image.size());
        texture.UpdateEnd();
        std::vector<unsigned char> expected(64);
        ENgcTextureUtil::SwizzleToC8(image.data(), 16, 4, expected.data());
        EXPECT_EQ(0, std::memcmp(texture.GetImpl()->GetHardwareBuffer(), expected.data(), 64)) << type;
        // Only the S flag was given, so T has to stay clamped.
        EXPECT_EQ(texture.GetImpl()->GetWrapS(), GX_REPEAT);
        EXPECT_EQ(texture.GetImpl()->GetWrapT(), GX_CLAMP);
    }
}

TEST_F(Textures, APaletteUpdateLeavesTheImageAndFlushesOnlyThePalette)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(Def(0x84, 8, 4, 8, 1, 16, 16, ETextureDef::kFlagKeepLinear), false));
    const ENgcTextureBase* impl = texture.GetImpl();
    std::vector<unsigned char> before(impl->GetHardwareBuffer(), impl->GetHardwareBuffer() + 32);
    // Creation may flush ranges of its own, which must not count below.
    gFlushes.clear();
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdatePalette));
    int pitch = 0;
    int rows = 0;
    // The image bytes are overwritten on purpose. This goes into the kept linear copy, and a
    // palette update must not tile it, so the hardware image has to stay as it was.
    std::memset(texture.UpdateMipLevel(0, pitch, rows), 0x5A, 32);
    unsigned char* palette = texture.UpdatePalette();
    ASSERT_NE(palette, nullptr);
    palette[0] = 0x80;
    texture.UpdateEnd();
    EXPECT_EQ(0, std::memcmp(impl->GetHardwareBuffer(), before.data(), 32));
    ASSERT_EQ(gFlushes.size(), 1u);
    EXPECT_EQ(gFlushes[0].first, impl->GetPaletteBuffer());
    // Sixteen entries of 2 bytes make 32. The image is also 32 bytes long, so it is the address
    // checked above that tells the two apart.
    EXPECT_EQ(gFlushes[0].second, 32u);
}

TEST_F(Textures, ClearingTheSwizzleFlagUntilesIntoALinearCopy)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(Def(0x82, 4, 4, 16, 1, 0, 0, ETextureDef::kFlagTiled), false));
    EXPECT_EQ(texture.GetImpl()->GetLinearBuffer(), nullptr);
    std::vector<unsigned char> linear = Pattern(32, 4);
    std::vector<unsigned char> tiled(32);
    // The tiled form is made from known linear bytes, so untiling can be checked against those
    // same bytes.
    ENgcTextureUtil::SwizzleToRGB5A3(linear.data(), 4, 4, tiled.data());
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    int pitch = 0;
    int rows = 0;
    // Data in the hardware layout is written straight into the image.
    unsigned char* at = texture.UpdateMipLevel(0, pitch, rows);
    EXPECT_EQ(at, texture.GetImpl()->GetHardwareBuffer());
    std::memcpy(at, tiled.data(), tiled.size());
    texture.UpdateEnd();

    texture.ClearSwizzleFlag();
    // The texture and its implementation each hold a definition, and the flag has to change in
    // both.
    EXPECT_EQ(texture.GetDef().flags & ETextureDef::kFlagTiled, 0u);
    EXPECT_EQ(texture.GetImpl()->GetDef().flags & ETextureDef::kFlagTiled, 0u);
    ASSERT_NE(texture.GetImpl()->GetLinearBuffer(), nullptr);
    EXPECT_EQ(0, std::memcmp(texture.GetImpl()->GetLinearBuffer(), linear.data(), 32));
    texture.SetSwizzleFlag();
    EXPECT_NE(texture.GetImpl()->GetDef().flags & ETextureDef::kFlagTiled, 0u);
    texture.ClearTileFlags();
    EXPECT_EQ(texture.GetDef().flags & 3u, 0u);
}

// Creation ---------------------------------------------------------------------------

struct RefusedCase
{
    const char* name;
    ETextureDef def;
    bool external;
};

class Refused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(Refused, CreateFailsAndLeavesTheTextureEmpty)
{
    // This suite doesn't use the Textures fixture, so it has to set up the memory manager itself.
    ENgcEngine::InitMemoryManager();
    ENgcTexture texture;
    EXPECT_FALSE(texture.Create(GetParam().def, GetParam().external));
    // A refused texture has no implementation, so the calls after this check that each method
    // copes with that: the update calls return null and Select simply returns.
    EXPECT_EQ(texture.GetImpl(), nullptr);
    int pitch = 0;
    int rows = 0;
    EXPECT_EQ(texture.UpdateMipLevel(0, pitch, rows), nullptr);
    EXPECT_EQ(texture.UpdatePalette(), nullptr);
    texture.Select(0, 0);
}

// Each case breaks one condition. Code 0x00 picks the format by depth, and 256 entries at 8 bits
// are accepted with 32-bit entries in the split palette tests but refused here with 16-bit ones.
// The external case needs 512 * 256 * 4 = 524288 bytes, while the 16 x 16 external texture further
// down is accepted.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Refused,
    testing::Values(RefusedCase{"PalettisedAt8BitsWith16BitEntries", Def(0x00, 8, 8, 8, 1, 256, 16), false},
                    RefusedCase{"PalettisedAt16Bits", Def(0x00, 8, 8, 16, 1, 256, 32), false},
                    RefusedCase{"UnknownCode", Def(0x8F, 8, 8, 32), false},
                    RefusedCase{"DepthBelowTheFormats", Def(0x01, 8, 8, 16), false},
                    RefusedCase{"SplitPaletteOf16BitEntries", Def(0x8A, 8, 8, 8, 1, 256, 16), false},
                    RefusedCase{"SideBeyondTheProcessor", Def(0x84, 2048, 4, 8, 1, 256, 16), false},
                    RefusedCase{"ExternalBeyondTheWorkBuffer", Def(0x01, 512, 256, 32), true}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

TEST_F(Textures, CountersFollowLiveTextures)
{
    // The counters are global and other textures may be alive, so the test compares with their
    // starting values rather than with 0.
    const int count = _ngcTexCount;
    const std::uint32_t memory = _ngcTexMem;
    {
        // The inner scope destroys the texture before the last two checks.
        ENgcTexture texture;
        ASSERT_TRUE(texture.Create(Def(0x01, 64, 64, 32, 3), false));
        EXPECT_EQ(_ngcTexCount, count + 1);
        EXPECT_EQ(_ngcTexMem, memory + 21504u);
        // Made again: counted once.
        ASSERT_TRUE(texture.Create(Def(0x01, 64, 64, 32), false));
        EXPECT_EQ(_ngcTexCount, count + 1);
        EXPECT_EQ(_ngcTexMem, memory + 16384u);
    }
    EXPECT_EQ(_ngcTexCount, count);
    EXPECT_EQ(_ngcTexMem, memory);
}

TEST_F(Textures, ExternalTexturesLiveInTheWorkBuffers)
{
    // It is held by pointer so that it can be destroyed in mid-test, before the buffer is looked
    // at again.
    auto texture = std::make_unique<ENgcTexture>();
    ASSERT_TRUE(texture->Create(Def(0x01, 16, 16, 32), true));
    EXPECT_EQ(texture->GetImpl()->GetHardwareBuffer(), ENgcEngine::mpTextureWorkBuffer);
    EXPECT_EQ(texture->GetImpl()->GetLinearBuffer(), ENgcEngine::mpSwizzledTextureWorkBuffer);
    std::vector<unsigned char> image = Pattern(16 * 16 * 4, 6);
    ASSERT_TRUE(texture->UpdateBegin(kTextureUpdateLinear));
    int pitch = 0;
    int rows = 0;
    std::memcpy(texture->UpdateMipLevel(0, pitch, rows), image.data(), image.size());
    texture->UpdateEnd();
    std::vector<unsigned char> expected(image.size());
    ENgcTextureUtil::SwizzleToRGBA8(image.data(), 16, 16, expected.data());
    EXPECT_EQ(0, std::memcmp(ENgcEngine::mpTextureWorkBuffer, expected.data(), expected.size()));
    // The shared buffers are not the texture's to free.
    texture.reset();
    // The first tiled byte was the alpha of texel 0, 3 * 7 + 6 * 31 = 207. Reading 0 now shows
    // that the buffer is still there after the texture went and has been cleared since.
    EXPECT_EQ(static_cast<unsigned char*>(ENgcEngine::GetTextureWorkBuffer())[0], 0);
}

TEST_F(Textures, TheDevicesTexturesTakeAResourcesRowsAtTheirPaddedPitch)
{
    // The device has to exist before the resource loads, as it is what makes the resource's
    // texture an ENgcTexture.
    ENgcGraphics device;
    // A 20 x 20 image of 8-bit indices with 16 palette entries of 16 bits.
    std::vector<unsigned char> file(32 + 400 + 32, 0);
    // The header's 16-bit fields are big-endian: width, height, palette entries and level count,
    // followed by single bytes.
    WriteU16BE(&file[16], 20);
    WriteU16BE(&file[18], 20);
    WriteU16BE(&file[20], 16);
    WriteU16BE(&file[22], 1);
    file[24] = 0x84;
    file[25] = 1;
    file[26] = 8;
    file[27] = 16;
    for (int i = 0; i < 400 + 32; ++i)
        file[32 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
    auto* resource = new ERTexture;
    ASSERT_TRUE(resource->LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())));
    auto* texture = dynamic_cast<ENgcTexture*>(resource->GetTexture());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetImpl(), nullptr);
    EXPECT_EQ(texture->GetImpl()->GetTotalSize(), 480u);
    std::vector<unsigned char> linear(480);
    ENgcTextureUtil::SwizzleFromC8(texture->GetImpl()->GetHardwareBuffer(), 24, 20, linear.data());
    // A row is 20 bytes in the file but 24 in the texture, so row 1 is read from byte 20 and found
    // at byte 24. The four padding bytes at the end of each row are not compared.
    for (int y = 0; y < 20; ++y)
        ASSERT_EQ(
            0, std::memcmp(&linear[static_cast<std::size_t>(y) * 24], &file[32 + static_cast<std::size_t>(y) * 20], 20))
            << "row " << y;
    EXPECT_EQ(0, std::memcmp(texture->GetImpl()->GetPaletteBuffer(), &file[432], 32));
    delete resource;
}

// Selection ------------------------------------------------------------------------------

TEST_F(Textures, PaletteSlotsRotateThroughSixteen)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(Def(0x84, 8, 4, 8, 1, 256, 16), false));
    texture.Select(0, 0);
    std::vector<std::string> first = Lines("GXLoadTlut");
    ASSERT_EQ(first.size(), 1u);
    // The object was built with slot 0; the palette goes into slot 1.
    EXPECT_NE(first[0].find("tlut=1"), std::string::npos) << first[0];
    std::vector<std::string> objects = Lines("GXLoadTexObj");
    // The count goes on from slot 1 and wraps after 15, so the last round expects 16 % 16 = 0. The
    // space after the number makes the match exact.
    for (int expected = 2; expected <= 16; ++expected)
    {
        texture.Select(0, 0);
        std::vector<std::string> lines = Lines("GXLoadTlut");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("tlut=" + std::to_string(expected % 16) + " "), std::string::npos) << lines[0];
    }
}

TEST_F(Textures, ADirectColourTextureLoadsOneMapWithItsFilters)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(Def(0x01, 8, 8, 32, 3, 0, 0, ETextureDef::kFlagMipmapped), false));
    texture.Select(0, 2);
    // This call also drops the recorded GXLoadTexObj line, which is why the texture is selected
    // once more below.
    EXPECT_TRUE(Lines("GXLoadTlut").empty());
    const GXTexObj& object = texture.GetImpl()->GetTexObj();
    EXPECT_TRUE(object.mipmap);
    EXPECT_EQ(object.minFilter, GX_LIN_MIP_LIN);
    // The highest level of detail is the level count less one, here 3 - 1 = 2.
    EXPECT_EQ(object.maxLod, 2.0f);
    EXPECT_EQ(object.lodBias, -1.0f);
    EXPECT_EQ(object.anisotropy, GX_ANISO_4);
    texture.Select(0, 2);
    std::vector<std::string> loads = Lines("GXLoadTexObj");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find("map=2"), std::string::npos) << loads[0];
}

struct SplitCase
{
    const char* name;
    ETextureDef def;
};

// The parameter comes through WithParamInterface because Textures already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class SplitPalettes : public Textures, public testing::WithParamInterface<SplitCase>
{
};

TEST_P(SplitPalettes, AnEntryBecomesTwoIntensityAlphaHalvesDrawnWithTwoMaps)
{
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(GetParam().def, false));
    EXPECT_EQ(texture.GetTEVStageCount(), 2);
    EXPECT_EQ(texture.GetTEXCount(), 2);
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    unsigned char* palette = texture.UpdatePalette();
    ASSERT_NE(palette, nullptr);
    const unsigned char entry[4] = {10, 20, 30, 40};
    // Entry 1 is written rather than entry 0, so that a half with the wrong stride is noticed: 4
    // bytes an entry here become 2 in each half.
    std::memcpy(palette + 4, entry, 4);
    texture.UpdateEnd();
    const unsigned char* first = nullptr;
    const unsigned char* second = nullptr;
    if (auto* c4 = dynamic_cast<ENgcTextureC4_32*>(texture.GetImpl()))
    {
        first = c4->GetPaletteHalf(0);
        second = c4->GetPaletteHalf(1);
    }
    else if (auto* c8 = dynamic_cast<ENgcTextureC8_32*>(texture.GetImpl()))
    {
        first = c8->GetPaletteHalf(0);
        second = c8->GetPaletteHalf(1);
        // The halves read back as the entry.
        ASSERT_TRUE(texture.UpdateBegin(kTextureUpdatePalette));
        const unsigned char* whole = texture.UpdatePaletteDeswizzled();
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(0, std::memcmp(whole + 4, entry, 4));
        texture.UpdateEnd();
    }
    ASSERT_NE(first, nullptr);
    // Each half stores an alpha byte and then an intensity byte. The first half carries green as
    // alpha and red as intensity, the second alpha as alpha and blue as intensity, so 10, 20, 30,
    // 40 becomes 20, 10 and 40, 30.
    EXPECT_EQ(first[2], 20);
    EXPECT_EQ(first[3], 10);
    EXPECT_EQ(second[2], 40);
    EXPECT_EQ(second[3], 30);

    // What creation and the updates recorded is thrown away, so that only the lines from Select
    // are counted.
    Lines("");
    texture.Select(0, 1);
    std::vector<std::string> tluts = Lines("GXLoadTlut");
    ASSERT_EQ(tluts.size(), 2u);
    // As for one palette, the objects are built with the first two slots and
    // the palettes go into the next two.
    EXPECT_NE(tluts[0].find("tlut=2 "), std::string::npos) << tluts[0];
    EXPECT_NE(tluts[0].find("format=0"), std::string::npos) << tluts[0];
    EXPECT_NE(tluts[1].find("tlut=3 "), std::string::npos) << tluts[1];
    texture.Select(0, 1);
    tluts = Lines("GXLoadTlut");
    ASSERT_EQ(tluts.size(), 2u);
    EXPECT_NE(tluts[0].find("tlut=4 "), std::string::npos) << tluts[0];
    EXPECT_NE(tluts[1].find("tlut=5 "), std::string::npos) << tluts[1];
}

TEST_P(SplitPalettes, TheTiledFormKeepsItsHalvesInThePalette)
{
    ETextureDef def = GetParam().def;
    def.flags |= ETextureDef::kFlagTiled;
    ENgcTexture texture;
    ASSERT_TRUE(texture.Create(def, false));
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    unsigned char* palette = texture.UpdatePalette();
    palette[0] = 0x11;
    // In the tiled form the palette already consists of two halves of 2 bytes an entry, one after
    // the other. The second starts at byte 32 for 16 entries and at byte 512 for 256.
    palette[2u * def.paletteSize] = 0x22;
    texture.UpdateEnd();
    const ENgcTextureBase* impl = texture.GetImpl();
    const unsigned char* first = nullptr;
    const unsigned char* second = nullptr;
    if (auto* c4 = dynamic_cast<const ENgcTextureC4_32*>(impl))
    {
        first = c4->GetPaletteHalf(0);
        second = c4->GetPaletteHalf(1);
    }
    else if (auto* c8 = dynamic_cast<const ENgcTextureC8_32*>(impl))
    {
        first = c8->GetPaletteHalf(0);
        second = c8->GetPaletteHalf(1);
    }
    // The first half is the palette buffer itself, so nothing was split or copied elsewhere.
    EXPECT_EQ(first, impl->GetPaletteBuffer());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[0], 0x22);
    EXPECT_EQ(first[0], 0x11);
}

// Each format is reached in two ways, by its own code and by code 0x00 with the depth deciding,
// and both have to end in the same class of implementation.
INSTANTIATE_TEST_SUITE_P(Formats, SplitPalettes,
                         testing::Values(SplitCase{"C4Code", Def(0x89, 8, 8, 4, 1, 16, 32)},
                                         SplitCase{"C4ByDepth", Def(0x00, 8, 8, 4, 1, 16, 32)},
                                         SplitCase{"C8Code", Def(0x8A, 8, 4, 8, 1, 256, 32)},
                                         SplitCase{"C8ByDepth", Def(0x00, 8, 4, 8, 1, 256, 32)}),
                         [](const testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

} // namespace
