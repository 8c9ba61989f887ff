/*
 * Round-trips textures through the disc writer and the engine loader, and checks what the loader
 * refuses. Image builds a description with generated pixels, TextureFile turns it into file bytes,
 * and LoadBytes runs those through an ERTexture and returns the outcome in a Loaded. The tests
 * then read the result either from a RecordingTexture or, once recording is switched off, from the
 * base device's own textures in processor layout. A GraphicsScope has to be alive before a load,
 * because the texture objects come from the graphics it installs. The run-length decoder, the
 * definition record and the tiling helper are also tested directly, without a load.
 */
#include "engine/formats/graphics/ERTexture.h"

#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/ByteOrder.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "platform/os/OSCache.h"
#include "tests/engine/formats/graphics/TestGraphics.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tavsdisc::Bytes;
using tavsdisc::TextureImage;

// Header and payload are made by the same helpers the corrupt cases call directly, so those can
// swap a single part, such as the magic, and leave the rest valid.
Bytes TextureFile(const TextureImage& image)
{
    return tavsdisc::MakeDataHeader(ERTexture::kVersion, ERTexture::kMagic, tavsdisc::MakeTexturePayload(image));
}

// Level i of a texture: distinct bytes with runs in them, so that both forms
// have something to code.
Bytes LevelBytes(unsigned int rowSize, unsigned int height, int seed)
{
    // The cast widens the product to size_t before it is taken, so large sides do not wrap in
    // unsigned int.
    Bytes out(static_cast<std::size_t>(rowSize) * height);
    // Each value lasts three bytes and the next is 7 higher: seed 1 gives 31, 31, 31, 38, 38, 38
    // and so on, cut to eight bits. Neighbouring runs therefore differ, and the seed sets levels
    // apart.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(seed * 31 + (i / 3) * 7);
    return out;
}

// Levels halve by shifting, with no lower bound of one: a side of 1 gives an empty level 1, so
// callers must ask only for as many levels as the sides allow. Palette fields, flags and the mip
// count override are left for the test to set afterwards.
TextureImage Image(int bitsPerPixel, int format, unsigned int width, unsigned int height, int levels)
{
    TextureImage image;
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    image.format = static_cast<std::uint8_t>(format);
    // A row is rounded up to whole bytes: 9 pixels of 4 bits are 36 bits, and (36 + 7) / 8 gives 5
    // bytes. The seed is i + 1, so a loader that mixed up two levels would be noticed.
    for (int i = 0; i < levels; ++i)
        image.levels.push_back(LevelBytes(((width >> i) * bitsPerPixel + 7) / 8, height >> i, i + 1));
    return image;
}

// Outcome of one load. It owns the texture, and its deleter goes through SafeDelete rather than
// plain delete, so a Loaded should end while the graphics it was loaded under are still in scope.
struct Loaded
{
    std::unique_ptr<ERTexture, void (*)(ERTexture*)> texture{nullptr, [](ERTexture* t) { t->SafeDelete(); }};
    bool ok = false;
    unsigned int position = 0;
    EReadCode why = EReadCode::kNone;
    // The cast is unchecked: it holds only for a successful load made while TestGraphics hands out
    // recording textures. Tests that set recording to false must use GetTexture instead.
    RecordingTexture* Recorded() const { return static_cast<RecordingTexture*>(texture->GetTexture()); }
};

// A failed load still returns its ERTexture, so callers can check that it holds no texture.
Loaded LoadBytes(const Bytes& bytes)
{
    Loaded out;
    out.texture.reset(new ERTexture);
    MemoryFile file(bytes);
    out.ok = out.texture->LoadSized(file, static_cast<unsigned int>(bytes.size()));
    // Position and reason are taken here because the file is a local and is gone once the function
    // returns.
    out.position = file.Tell();
    out.why = file.GetReason().GetCode();
    return out;
}

class TextureTest : public testing::Test
{
protected:
    // Declared before the scope that refers to it: members are built in this order and destroyed
    // in reverse, so the graphics outlive the scope.
    TestGraphics mGraphics;
    GraphicsScope mScope{mGraphics};
};

struct FormCase
{
    const char* name;
    int bitsPerPixel;
    int format;
    bool raw;
};

class TextureForm : public TextureTest, public testing::WithParamInterface<FormCase>
{
};

TEST_P(TextureForm, LevelsAreStoredInTheFormTheDepthAndFormatDecideAndReadBack)
{
    const FormCase& c = GetParam();
    // The rule is checked twice: as the predicate states it, and below by the size of the file the
    // writer makes.
    EXPECT_EQ(ERTexture::IsRawLevel(c.bitsPerPixel, c.format), c.raw);
    TextureImage image = Image(c.bitsPerPixel, c.format, 8, 4, 2);
    Bytes file = TextureFile(image);
    // Header and definition alone, with no level behind them, give the base size to which the
    // level bytes are added.
    Bytes rawSize = tavsdisc::MakeDataHeader(12, ERTexture::kMagic, tavsdisc::MakeTextureDefinition(image));
    // With Index8 the levels are 32 and 8 bytes, 40 when raw. Coded, their 11 and 3 runs of two
    // bytes plus two length words make 26 + 10 = 36, so the sizes differ and the form shows.
    std::size_t levelBytes = image.levels[0].size() + image.levels[1].size();
    // Raw levels are exactly their bytes; coded ones carry a length word each.
    EXPECT_EQ(file.size() == rawSize.size() + levelBytes, c.raw);

    Loaded loaded = LoadBytes(file);
    ASSERT_TRUE(loaded.ok);
    // The loader must stop exactly at the end; a correct picture with bytes left over would still
    // fail.
    EXPECT_EQ(loaded.position, file.size());
    for (int level = 0; level < 2; ++level)
        EXPECT_EQ(loaded.Recorded()->Rows(level), image.levels[static_cast<std::size_t>(level)]) << level;
    EXPECT_EQ(mGraphics.GetTextureCount(), 1);
}

// Neither depth nor format decides alone: 8 bits is raw with format 1 but coded with 0 and 132,
// and 16 and 32 bits also appear on both sides. The two 4-bit rows are raw with different formats.
INSTANTIATE_TEST_SUITE_P(ByDepthAndFormat, TextureForm,
                         testing::Values(FormCase{"Index4", 4, 131, true}, FormCase{"FourBitsAnyFormat", 4, 133, true},
                                         FormCase{"EightBitsFormat1", 8, 1, true},
                                         FormCase{"SixteenBitsFormat129", 16, 129, true},
                                         FormCase{"ThirtyTwoBitsFormat143", 32, 143, true},
                                         FormCase{"EightBitsFormat0", 8, 0, false}, FormCase{"Index8", 8, 132, false},
                                         FormCase{"SixteenBitsRGB5A3", 16, 130, false},
                                         FormCase{"ThirtyTwoBitsFormat133", 32, 133, false}),
                         [](const testing::TestParamInfo<FormCase>& row) { return std::string(row.param.name); });

// The definition the disc writer makes, field by field at its offset, and
// what the engine reads back from it.
TEST(TextureDefinition, KeepsEachFieldAtItsOffset)
{
    // Sides of 320 x 240 need both bytes of a field or come close to filling one, so swapped bytes
    // or swapped sides would show in the expected array.
    TextureImage image = Image(8, kTexFormatPalettised, 0x0140, 0x00F0, 2);
    image.flags = 0x0A0B0C0D;
    image.palette = Bytes(512, 1);
    image.paletteEntries = 256;
    image.bitsPerPaletteEntry = 16;
    const Bytes bytes = tavsdisc::MakeTextureDefinition(image);
    // Multi-byte fields are big-endian. Flags start at offset 8, width at 16, height at 18,
    // palette entries at 20 (256 is 01 00) and the mip count at 22; single bytes follow from 24:
    // format, palette flag, depth and palette entry depth.
    const Bytes expected = {0,    0,    0,    0,    0,
                            0,    0,    0,    0x0A, 0x0B,
                            0x0C, 0x0D, 0,    0,    0,
                            0,    0x01, 0x40, 0x00, 0xF0,
                            0x01, 0,    0x00, 0x02, kTexFormatPalettised,
                            1,    8,    16,   0,    0,
                            0,    0};
    EXPECT_EQ(bytes, expected);
    const ETextureDef def = ETextureDef::FromBytes(bytes.data());
    EXPECT_EQ(def.flags, 0x0A0B0C0Du);
    EXPECT_EQ(def.width, 0x0140);
    EXPECT_EQ(def.height, 0x00F0);
    EXPECT_EQ(def.paletteSize, 256);
    EXPECT_EQ(def.mipCount, 2);
    EXPECT_EQ(def.format, kTexFormatPalettised);
    EXPECT_EQ(def.paletteFlag, 1);
    EXPECT_EQ(def.bitsPerPixel, 8);
    EXPECT_EQ(def.bitsPerPaletteEntry, 16);
    // Writing the definition back must give all 32 bytes again, including the ones that are zero.
    Bytes again(ETextureDef::kSize);
    def.ToBytes(again.data());
    EXPECT_EQ(again, bytes);
}

TEST(RunLengthDecoder, StopsWritingAtTheLimitButCountsEveryRun)
{
    // Pairs of count and value. The zero count in the middle produces nothing, but its value byte
    // still has to be skipped, or the next pair would be read out of step.
    const unsigned char runs[] = {3, 'a', 0, 'z', 3, 'b'};
    unsigned char out[6] = {};
    // Three a's and one b reach the limit of 4. The other two b's are dropped yet counted, so the
    // result is 3 + 0 + 3 = 6 and can exceed what was written.
    EXPECT_EQ(rle_decode<unsigned char>(out, runs, sizeof(runs), 4), 6u);
    // The explicit length keeps the two trailing zero bytes in the comparison, which shows that
    // nothing was written past the limit.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), std::string("aaab\0\0", 6));
}

TEST(RunLengthDecoder, WritesWideValuesBigEndianAndIgnoresACutRun)
{
    // Here a run is one count byte and a two-byte value: 1234 twice, ABCD once, then a count of 9
    // with only half a value.
    const unsigned char shorts[] = {2, 0x12, 0x34, 1, 0xAB, 0xCD, 9, 0xFF};
    unsigned char out[8] = {};
    // The last run lacks a byte of its value: it is neither written nor counted.
    EXPECT_EQ(rle_decode<unsigned short>(out, shorts, sizeof(shorts), 4), 3u);
    const unsigned char expected[] = {0x12, 0x34, 0x12, 0x34, 0xAB, 0xCD, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof(out)));

    const unsigned char words[] = {2, 1, 2, 3, 4};
    unsigned char wide[8] = {};
    // The limit counts values, not bytes. It is higher than the buffer could hold, so it is the
    // run's count of 2 that keeps the output to eight bytes.
    EXPECT_EQ(rle_decode<unsigned int>(wide, words, sizeof(words), 10), 2u);
    const unsigned char wideExpected[] = {1, 2, 3, 4, 1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(wide, wideExpected, sizeof(wide)));
}

TEST_F(TextureTest, CodedLevelLengthIsLittleEndianAndThePaletteFollowsTheLastLevel)
{
    // The generated level is replaced below, so that the coded length is a number that can be
    // worked out by hand.
    TextureImage image = Image(8, 132, 16, 2, 1);
    // Eight runs of two bytes: a length of 10 00 00 00.
    image.levels[0].clear();
    // Four equal bytes per run, eight runs: 32 bytes, exactly the 16 x 2 level.
    for (int run = 0; run < 8; ++run)
        image.levels[0].insert(image.levels[0].end(), 4, static_cast<std::uint8_t>(run));
    image.bitsPerPaletteEntry = 16;
    image.paletteEntries = 3;
    image.palette = {1, 2, 3, 4, 5, 6};
    Bytes payload = tavsdisc::MakeTexturePayload(image);
    // Byte 32 is the first after the definition. The length's low byte comes first, unlike the
    // big-endian fields of the definition before it.
    ASSERT_EQ(payload[32], 0x10);
    ASSERT_EQ(payload[33], 0);
    // Definition, length word, eight runs of two bytes, then three palette entries of two bytes:
    // 58 in all.
    ASSERT_EQ(payload.size(), 32u + 4 + 16 + 6);
    Loaded loaded = LoadBytes(TextureFile(image));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.Recorded()->Rows(0), image.levels[0]);
    EXPECT_EQ(loaded.Recorded()->Palette(), image.palette);
}

TEST_F(TextureTest, WithoutThePaletteFlagNoPaletteIsRead)
{
    TextureImage image = Image(4, 131, 8, 8, 1);
    image.paletteEntries = 16; // a size, but no palette behind the level
    Bytes file = TextureFile(image);
    // LoadSized is given a size that includes this byte, so surplus data must be left alone and
    // must not make the load fail.
    file.push_back(0x77); // a byte of whatever follows in the archive
    Loaded loaded = LoadBytes(file);
    ASSERT_TRUE(loaded.ok);
    // One short of the end: the extra byte is unread, though the entry count of 16 alone would
    // suggest that a palette follows.
    EXPECT_EQ(loaded.position, file.size() - 1);
    EXPECT_TRUE(loaded.Recorded()->Palette().empty());
}

TEST_F(TextureTest, MipCountZeroLoadsOneLevel)
{
    TextureImage image = Image(32, 133, 4, 4, 1);
    // The override changes only the count in the definition; the payload still holds one level,
    // which the loader must read despite the zero.
    image.mipCountOverride = 0;
    Loaded loaded = LoadBytes(TextureFile(image));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.Recorded()->Rows(0), image.levels[0]);
}

TEST_F(TextureTest, PaddedPitchIsFilledRowByRowAndCodedLevelsContiguously)
{
    // Set before loading, since the row pitch is fixed when the texture is made. Rows of 8 bytes
    // then sit 11 apart.
    mGraphics.padding = 3;
    TextureImage raw = Image(8, 1, 8, 2, 1);
    Loaded rawLoaded = LoadBytes(TextureFile(raw));
    ASSERT_TRUE(rawLoaded.ok);
    EXPECT_EQ(rawLoaded.Recorded()->Rows(0), raw.levels[0]);
    // Offset 8 is the first padding byte after row 0; a raw level read in one piece would have put
    // the first byte of row 1 here.
    EXPECT_EQ(rawLoaded.Recorded()->Memory(0)[8], 0xEE); // the padding is untouched

    TextureImage coded = Image(8, 132, 8, 2, 1);
    Loaded codedLoaded = LoadBytes(TextureFile(coded));
    ASSERT_TRUE(codedLoaded.ok);
    // Compared as plain memory, not through Rows: a coded level runs on without gaps, so row 1
    // starts at offset 8 even though the pitch is 11.
    const std::vector<unsigned char>& memory = codedLoaded.Recorded()->Memory(0);
    EXPECT_TRUE(std::equal(coded.levels[0].begin(), coded.levels[0].end(), memory.begin()));
}

TEST_F(TextureTest, DefinitionReachesTheRendererWithBit11ClearedAndTheNameSet)
{
    TextureImage image = Image(8, 132, 8, 4, 1);
    // 0x883 is bit 11 (0x800) plus 0x083; the low bits have to survive the clearing.
    image.flags = 0x883;
    Loaded loaded = LoadBytes(TextureFile(image));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.Recorded()->Def().flags, 0x083u);
    ASSERT_NE(loaded.Recorded()->Def().name, nullptr);
    // Level 0 and no palette: 8 x 4 bytes.
    EXPECT_EQ(loaded.texture->GetResSize(), 32u);
}

TEST_F(TextureTest, MemoryFormSkipsItsWordKeepsBit11AndCopiesLevelsAndPalette)
{
    TextureImage image = Image(8, 132, 8, 4, 2);
    image.flags = 0x800;
    image.bitsPerPaletteEntry = 32;
    image.paletteEntries = 2;
    image.palette = {1, 2, 3, 4, 5, 6, 7, 8};
    // The leading word has a conspicuous value, so that reading it as part of the definition would
    // upset the fields checked below.
    Bytes memory = tavsdisc::MakeTextureMemoryForm(image, 0xDEADBEEF);
    ERTexture texture;
    ASSERT_TRUE(texture.Load(memory.data(), static_cast<unsigned int>(memory.size())));
    // Valid only until the next Load on this texture: the failing one below destroys the object it
    // points to.
    auto* recorded = static_cast<RecordingTexture*>(texture.GetTexture());
    EXPECT_EQ(recorded->Def().flags, 0x800u);
    EXPECT_EQ(recorded->Rows(0), image.levels[0]);
    EXPECT_EQ(recorded->Rows(1), image.levels[1]);
    EXPECT_EQ(recorded->Palette(), image.palette);
    // One byte short of the palette: refused, nothing kept.
    EXPECT_FALSE(texture.Load(memory.data(), static_cast<unsigned int>(memory.size() - 1)));
    // The refused load also drops the texture that the earlier, successful load had made, as the
    // count of 0 confirms.
    EXPECT_EQ(texture.GetTexture(), nullptr);
    EXPECT_EQ(mGraphics.GetTextureCount(), 0);
}

TEST_F(TextureTest, RefreshFlushesAroundARebuildOnlyWhenATextureExists)
{
    Bytes file = TextureFile(Image(8, 132, 8, 4, 1));
    ERTexture texture;
    // Without a file, and with nothing loaded yet, the call has to be harmless.
    texture.Refresh(nullptr);
    MemoryFile first(file);
    texture.Refresh(&first);
    ASSERT_NE(texture.GetTexture(), nullptr);
    EXPECT_EQ(mGraphics.flushes, 0);
    ETexture* object = texture.GetTexture();
    // A fresh file is needed because the first one has been read to its end.
    MemoryFile second(file);
    texture.Refresh(&second);
    EXPECT_EQ(texture.GetTexture(), object); // rebuilt in place
    EXPECT_EQ(static_cast<RecordingTexture*>(object)->Creates(), 2);
    // Both flushes belong to the second refresh, since the count was still 0 after the first.
    EXPECT_EQ(mGraphics.flushes, 2);
}

TEST_F(TextureTest, TextureSelectedInStageZeroOrOneIsNotSafeToDelete)
{
    Loaded loaded = LoadBytes(TextureFile(Image(8, 132, 8, 4, 1)));
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.texture->IsSafeToDelete()); // no renderer
    // Declared after the loaded texture, so at the end of the test the inner scope goes first,
    // then the renderer, and the texture last.
    TestRenderer renderer;
    GraphicsScope withRenderer(mGraphics, &renderer);
    EXPECT_TRUE(loaded.texture->IsSafeToDelete());
    for (int stage : {0, 1})
    {
        renderer.stages[stage] = loaded.texture->GetTexture();
        EXPECT_FALSE(loaded.texture->IsSafeToDelete()) << stage;
        // Cleared on each turn, so that stage 1 is tested on its own and not because stage 0 still
        // holds the texture.
        renderer.stages[stage] = nullptr;
    }
    // Destroying a selected texture takes it out of its stage first.
    renderer.stages[1] = loaded.texture->GetTexture();
    loaded.texture->Deallocate();
    EXPECT_EQ(renderer.stages[1], nullptr);
}

struct CorruptCase
{
    const char* name;
    Bytes bytes;
    EReadCode why;
};

// The bytes come in by value, so the caller's file stays whole. The header is not adjusted and
// still announces the full payload. The drop must not exceed the size, or the subtraction wraps.
Bytes Cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

Bytes WithPayloadSize(Bytes bytes, std::uint32_t size)
{
    // The payload size sits at offset 16 of the header, big-endian.
    WriteU32BE(bytes.data() + 16, size);
    return bytes;
}

// Runs while the parameterised tests are being registered, outside the scope each test opens, so
// it only builds bytes and loads nothing. Each case spoils one thing and keeps the rest valid, so
// the reason reported can be pinned to it.
std::vector<CorruptCase> CorruptTextures()
{
    TextureImage coded = Image(32, 133, 8, 8, 2);
    TextureImage raw = Image(8, 1, 8, 8, 1);
    TextureImage palettised = Image(8, 132, 4, 4, 1);
    palettised.bitsPerPaletteEntry = 32;
    palettised.paletteEntries = 4;
    palettised.palette = Bytes(16, 9);
    Bytes payload = tavsdisc::MakeTexturePayload(coded);
    Bytes longRun = payload;
    // Offset 32 is the length word of level 0, directly behind the definition; the runs themselves
    // are left intact.
    WriteU32LE(longRun.data() + 32, 0x7FFFFFFF); // a coded length far beyond the data
    TextureImage manyLevels = Image(32, 133, 4, 4, 1);
    // Promises 65535 levels where the payload holds one, so the loader runs out of data instead of
    // finding an end.
    manyLevels.mipCountOverride = 0xFFFF;
    TextureImage huge = Image(8, 1, 8, 8, 1);
    // The data still fits 8 x 8 only. The expected reason is a bad value, not truncation, so the
    // width has to be refused before the missing pixels are noticed.
    huge.width = 0xFFFF;
    return {
        {"WrongMagic", tavsdisc::MakeDataHeader(12, MakeMagic("TXFX"), payload), EReadCode::kBadMagic},
        {"WrongVersion", tavsdisc::MakeDataHeader(11, ERTexture::kMagic, payload), EReadCode::kBadVersion},
        {"PayloadBeyondTheFile", WithPayloadSize(TextureFile(coded), 1u << 30), EReadCode::kTruncated},
        {"DefinitionCut", tavsdisc::MakeDataHeader(12, ERTexture::kMagic, Bytes(payload.begin(), payload.begin() + 31)),
         EReadCode::kTruncated},
        {"RawLevelCut", Cut(TextureFile(raw), 1), EReadCode::kTruncated},
        {"CodedRunsCut", Cut(TextureFile(coded), 1), EReadCode::kTruncated},
        {"CodedLengthBeyondTheData", tavsdisc::MakeDataHeader(12, ERTexture::kMagic, longRun), EReadCode::kTruncated},
        {"PaletteCut", Cut(TextureFile(palettised), 1), EReadCode::kTruncated},
        {"LevelsBeyondTheData", TextureFile(manyLevels), EReadCode::kTruncated},
        {"TooWideForTheRenderer", TextureFile(huge), EReadCode::kBadValue},
    };
}

class CorruptTexture : public testing::TestWithParam<CorruptCase>
{
};

TEST_P(CorruptTexture, IsRefusedAndLeavesNoTexture)
{
    // The base device: real textures, which refuse what the renderer cannot hold.
    TestGraphics graphics;
    // Must be set before the load, as it decides which kind of texture the graphics create.
    graphics.recording = false;
    GraphicsScope scope(graphics);
    Loaded loaded = LoadBytes(GetParam().bytes);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.why, GetParam().why);
    EXPECT_EQ(loaded.texture->GetTexture(), nullptr);
    EXPECT_EQ(graphics.GetTextureCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptTexture, testing::ValuesIn(CorruptTextures()),
                         [](const testing::TestParamInfo<CorruptCase>& row) { return std::string(row.param.name); });

// --- The memory texture of the base device ---------------------------------

TEST(MemoryTexture, EightBitImagesAreTiledInEightByFourTiles)
{
    // Each byte equals its own index in the 16 x 4 image, so a tiled byte tells where it came
    // from.
    std::vector<unsigned char> image(16 * 4);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i);
    std::vector<unsigned char> tiled(image.size());
    ENgcTextureUtil::SwizzleToC8(image.data(), 16, 4, tiled.data());
    // The first tile is the left 8 pixels of the four rows, then the next tile.
    EXPECT_EQ(tiled[0], 0);
    // Byte 8 opens the second row of the first tile, which is pixel 16 of the image. A tile takes
    // 8 x 4 = 32 bytes, so byte 32 is pixel 8, the start of the right-hand tile.
    EXPECT_EQ(tiled[8], 16);
    EXPECT_EQ(tiled[24], 48);
    EXPECT_EQ(tiled[32], 8);
    EXPECT_EQ(tiled[63], 63);
}

TEST(MemoryTexture, PalettedAndColourFormatsDecodeToRGBA)
{
    TestGraphics graphics;
    graphics.recording = false;
    GraphicsScope scope(graphics);

    TextureImage indexed = Image(8, 132, 3, 2, 1); // a width that is not a whole tile
    // The last index, 7, lies beyond the three palette entries and must decode to four zeros
    // rather than read past the palette.
    indexed.levels[0] = {0, 1, 2, 1, 0, 7};
    indexed.bitsPerPaletteEntry = 32;
    indexed.paletteEntries = 3;
    indexed.palette = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    Loaded loaded = LoadBytes(TextureFile(indexed));
    ASSERT_TRUE(loaded.ok);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(loaded.texture->GetTexture()->DecodeRGBA(0, rgba));
    const std::vector<unsigned char> expected = {255, 0,   0, 255, 0,   255, 0, 128, 0, 0, 255, 0,
                                                 0,   255, 0, 128, 255, 0,   0, 255, 0, 0, 0,   0}; // 7: no entry
    EXPECT_EQ(rgba, expected);

    // One pixel per case, high byte first. Format 130 chooses its layout by the top bit: 0xFC00
    // has it set and reads as 5:5:5, while 0x700F has it clear and reads as three bits of alpha
    // (7, so 255) and four each of red, green and blue (0, 0, 15).
    struct ColourCase
    {
        int format;
        unsigned char hi, lo;
        std::vector<unsigned char> rgba;
    };
    const ColourCase colours[] = {
        {139, 0xF8, 0x00, {255, 0, 0, 255}}, // 5:6:5 red
        {139, 0x07, 0xE0, {0, 255, 0, 255}}, // 5:6:5 green
        {130, 0xFC, 0x00, {255, 0, 0, 255}}, // opaque 5:5:5 red
        {130, 0x70, 0x0F, {0, 0, 255, 255}}, // 3:4:4:4 blue, full alpha
        {130, 0x00, 0xF0, {0, 255, 0, 0}},   // 3:4:4:4 green, no alpha
    };
    for (const ColourCase& c : colours)
    {
        TextureImage image = Image(16, c.format, 1, 1, 1);
        image.levels[0] = {c.hi, c.lo};
        Loaded one = LoadBytes(TextureFile(image));
        ASSERT_TRUE(one.ok) << c.format;
        // The vector still holds the previous picture. The whole of it is compared, so decoding
        // must replace the contents and not append.
        ASSERT_TRUE(one.texture->GetTexture()->DecodeRGBA(0, rgba));
        EXPECT_EQ(rgba, c.rgba) << c.format << " " << int(c.hi) << " " << int(c.lo);
    }
}

TEST(MemoryTexture, CompressedBlocksDecode)
{
    TestGraphics graphics;
    graphics.recording = false;
    GraphicsScope scope(graphics);
    // One 4 x 4 block: white and black ends, rows of indices 0, 1, 2, 3.
    TextureImage image = Image(4, 129, 4, 4, 1);
    // Two 5:6:5 colours, then one byte per row with two bits per pixel: 0x55 is index 1 four
    // times. The first colour is the greater, which selects the four-colour mode; the other order
    // would leave index 3 without its blend of 85.
    image.levels[0] = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    Loaded loaded = LoadBytes(TextureFile(image));
    ASSERT_TRUE(loaded.ok);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(loaded.texture->GetTexture()->DecodeRGBA(0, rgba));
    EXPECT_EQ(rgba[0], 255);     // row 0: white
    EXPECT_EQ(rgba[4 * 4], 0);   // row 1: black
    EXPECT_EQ(rgba[8 * 4], 170); // row 2: two thirds white
    EXPECT_EQ(rgba[12 * 4], 85); // row 3: one third white
    // Asked after DecodeRGBA, so decoding must not have left a linear copy behind.
    EXPECT_EQ(loaded.texture->GetTexture()->HasLinearCopy(), false);
}

// The memory texture lays its pixels out as the graphics processor reads
// them: alpha-red and green-blue halves for 32-bit colour, compressed blocks
// in their 8 x 8 tiles, whatever the sides. Each level read back is the
// level written.
struct ProcessorLayoutCase
{
    const char* name;
    int bitsPerPixel;
    int format;
    // The processor format that the file's depth and format are expected to map to; several file
    // formats may share one, as 1 and 133 do at 32 bits.
    std::uint32_t gxFormat;
    unsigned int width, height;
};

class ProcessorLayout : public testing::TestWithParam<ProcessorLayoutCase>
{
};

TEST_P(ProcessorLayout, TilesAreTheProcessorsAndReadBack)
{
    const ProcessorLayoutCase& c = GetParam();
    TestGraphics graphics;
    graphics.recording = false;
    GraphicsScope scope(graphics);
    TextureImage image = Image(c.bitsPerPixel, c.format, c.width, c.height, 1);
    Loaded loaded = LoadBytes(TextureFile(image));
    ASSERT_TRUE(loaded.ok);
    const ETexture& texture = *loaded.texture->GetTexture();
    const TexturePixels& tiled = texture.GetTiledLevel(0);
    // Tiled levels take whole tiles, so they can be larger than the picture: 5 x 3 in RGBA8 needs
    // two 64-byte tiles, 128 bytes, for 60 bytes of pixels.
    ASSERT_EQ(tiled.size(), GXTexture::LevelSize(c.gxFormat, c.width, c.height));
    // The level may be shorter than the linear size, so the copy below stops at the lesser of the
    // two and the rest stays zero. At 12 x 6 compressed, the level is 6 rows of 6 bytes, 36, while
    // two rows of three whole blocks take 48.
    Bytes linear(GXTexture::LinearSize(c.gxFormat, c.width, c.height), 0);
    std::copy_n(image.levels[0].begin(), std::min(linear.size(), image.levels[0].size()), linear.begin());
    Bytes expected(tiled.size());
    ASSERT_TRUE(GXTexture::Tile(c.gxFormat, linear.data(), c.width, c.height, expected.data()));
    EXPECT_EQ(Bytes(tiled.begin(), tiled.end()), expected);
    std::vector<unsigned char> back;
    ASSERT_TRUE(texture.ReadLinear(0, back));
    // Reading back must give the level at its original length, without the bytes that fill up the
    // tiles.
    EXPECT_EQ(back, image.levels[0]);
}

INSTANTIATE_TEST_SUITE_P(Formats, ProcessorLayout,
                         testing::Values(ProcessorLayoutCase{"RGBA32", 32, 1, GX_TF_RGBA8, 8, 4},
                                         ProcessorLayoutCase{"RGBA32b", 32, 133, GX_TF_RGBA8, 5, 3},
                                         ProcessorLayoutCase{"Compressed", 4, 129, GX_TF_CMPR, 16, 8},
                                         // Rows of blocks shorter than the tiles: no read past them.
                                         ProcessorLayoutCase{"CompressedPartBlock", 4, 129, GX_TF_CMPR, 12, 6},
                                         ProcessorLayoutCase{"RGB5A3", 16, 130, GX_TF_RGB5A3, 6, 5},
                                         ProcessorLayoutCase{"Index4", 4, 131, GX_TF_C4, 10, 9},
                                         ProcessorLayoutCase{"Palettised8", 8, 0, GX_TF_C8, 9, 5}),
                         [](const testing::TestParamInfo<ProcessorLayoutCase>& row) {
                             return std::string(row.param.name);
                         });

// An update ends by telling the processor which memory changed, every level
// and the palette, so that it drops what it converted of the old pixels.
std::vector<std::pair<const void*, std::uint32_t>> gChangedRanges;

TEST(MemoryTexture, AnUpdateTellsTheProcessorOfEveryLevelAndThePalette)
{
    TestGraphics graphics;
    graphics.recording = false;
    GraphicsScope scope(graphics);
    TextureImage image = Image(8, 132, 16, 8, 2);
    image.bitsPerPaletteEntry = 32;
    image.paletteEntries = 4;
    image.palette.assign(16, 0x80);
    // The list outlives the test, so ranges from an earlier run in the same process are removed
    // first.
    gChangedRanges.clear();
    // The lambda captures nothing and reports through the namespace-level list. The former hook is
    // kept so that it can be put back.
    OSHostRangeChangedHook old = OSHostSetRangeChangedHook(
        [](const void* start, std::uint32_t bytes) { gChangedRanges.emplace_back(start, bytes); });
    Loaded loaded = LoadBytes(TextureFile(image));
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave this hook installed for later ones.
    OSHostSetRangeChangedHook(old);
    ASSERT_TRUE(loaded.ok);
    const ETexture& texture = *loaded.texture->GetTexture();
    ASSERT_EQ(texture.GetLevelCount(), 2);
    // Address and size must both match one reported range exactly; a single range spanning several
    // levels would not count.
    auto told = [&](const TexturePixels& pixels) {
        return std::find(gChangedRanges.begin(), gChangedRanges.end(),
                         std::make_pair(static_cast<const void*>(pixels.data()),
                                        static_cast<std::uint32_t>(pixels.size()))) != gChangedRanges.end();
    };
    EXPECT_TRUE(told(texture.GetTiledLevel(0)));
    EXPECT_TRUE(told(texture.GetTiledLevel(1)));
    EXPECT_TRUE(told(texture.GetPalette()));
}

} // namespace
