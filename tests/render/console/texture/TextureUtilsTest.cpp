// The CPU texture operations: packed-colour helpers, the copies between
// depths with their refusals, the half reduction, DXT1 compression in the
// processor's block order, flips, sepia and loading from a resource.
#include "render/console/texture/TextureUtils.h"

#include "engine/console/ENgcEngine.h"
#include "engine/formats/graphics/ERTexture.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Packed-colour helpers -----------------------------------------------------------

struct BlendCase
{
    unsigned int dst;
    unsigned int src;
    bool keepAlpha;
    unsigned int want;
};

TEST(TextureColours, BlendTakesTheSourceAlphaAsWeight)
{
    const BlendCase cases[] = {
        {0x10203040, 0xFFFFFF80, false, 0x878F97FF}, {0x10203040, 0xFFFFFF80, true, 0x878F9780},
        {0x10203040, 0xFFFFFF00, false, 0x10203040}, // alpha 0: the destination
        {0x10203040, 0x01020380, false, 0x081019FF}, // (128 s + 127 d) / 255, truncated
        {0x10203040, 0xABCDEFFF, true, 0xABCDEFFF},  // alpha 255: the source
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(TextureUtils::BlendPixels32(c.dst, c.src, c.keepAlpha), c.want) << std::hex << c.src;
}

TEST(TextureColours, AverageShiftsEachByteSum)
{
    EXPECT_EQ(TextureUtils::AveragePixels32(0x000000FF, 0x000000FF, 0x00000000, 0x00000001), 0x0000007Fu);
    EXPECT_EQ(TextureUtils::AveragePixels32(0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000), 0xFF000000u);
    EXPECT_EQ(TextureUtils::GetAlpha(0x12345678), 0x78);
}

TEST(TextureColours, SepiaOfGreysAndWhite)
{
    struct Case
    {
        unsigned char in[4];
        unsigned char want[4];
    };
    const Case cases[] = {
        {{100, 100, 100, 7}, {149, 86, 44, 7}},
        {{255, 255, 255, 0}, {255, 241, 199, 0}},
        {{128, 128, 128, 9}, {176, 113, 71, 9}}, // luminance 127.99... truncates
        {{10, 10, 10, 1}, {59, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        unsigned char out[4] = {};
        TextureUtils::ConvertColorArrayToSepia(c.in, out);
        EXPECT_EQ(Bytes(out, out + 4), Bytes(c.want, c.want + 4)) << int(c.in[0]);
    }
}

TEST(TextureColours, PackedFieldsRoundTripMostSignificantFirst)
{
    unsigned char bytes[4] = {};
    TextureUtils::ColorToArray8(0xB4, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{2, 3, 1, 0}));
    unsigned char packed8 = 0;
    TextureUtils::ArrayToColor8(bytes, &packed8);
    EXPECT_EQ(packed8, 0xB4);

    TextureUtils::ColorToArray16A(0xA5C3, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0xA, 0x5, 0xC, 0x3}));
    unsigned short packed16 = 0;
    TextureUtils::ArrayToColor16A(bytes, &packed16);
    EXPECT_EQ(packed16, 0xA5C3);

    TextureUtils::ColorToArray32(0x11223344, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
    unsigned int packed32 = 0;
    TextureUtils::ArrayToColor32(bytes, &packed32);
    EXPECT_EQ(packed32, 0x11223344u);

    // Packing keeps each field's low bits.
    const unsigned char wide[4] = {0xFF, 0x12, 0x07, 0x04};
    TextureUtils::ArrayToColor8(wide, &packed8);
    EXPECT_EQ(packed8, 0xEC);
}

// Textures ----------------------------------------------------------------------

constexpr std::uint32_t kHardware = ETextureDef::kFlagTiled;
constexpr std::uint32_t kKeep = ETextureDef::kFlagKeepLinear;

class TextureOps : public testing::Test
{
protected:
    void SetUp() override
    {
        ENgcEngine::InitMemoryManager();
        ENgcTextureBase::ResetPaletteLocation();
        GXHostReset();
    }
    void TearDown() override { GXHostReset(); }

    // A texture of the format, its level filled from linear bytes.
    std::unique_ptr<ENgcTexture> Make(std::uint8_t format, int width, int height, int bits, std::uint32_t flags,
                                      const Bytes& linear = {}, int paletteEntries = 0)
    {
        ETextureDef def;
        def.format = format;
        def.width = static_cast<std::uint16_t>(width);
        def.height = static_cast<std::uint16_t>(height);
        def.bitsPerPixel = static_cast<std::uint8_t>(bits);
        def.paletteSize = static_cast<std::uint16_t>(paletteEntries);
        def.paletteFlag = paletteEntries ? 1 : 0;
        def.bitsPerPaletteEntry = paletteEntries ? 32 : 0;
        def.flags = flags;
        auto texture = std::make_unique<ENgcTexture>();
        EXPECT_TRUE(texture->Create(def, false));
        if (!linear.empty())
            Fill(*texture, linear);
        return texture;
    }
    static void Fill(ENgcTexture& texture, const Bytes& linear)
    {
        const ETextureDef& def = texture.GetDef();
        ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
        int pitch = 0;
        int rows = 0;
        unsigned char* p = texture.UpdateMipLevel(0, pitch, rows);
        ASSERT_NE(p, nullptr);
        if (def.flags & kHardware)
            GXTexture::Tile(texture.GetGXTexFmt(), linear.data(), def.width, def.height, p);
        else
            std::memcpy(p, linear.data(), linear.size());
        texture.UpdateEnd();
    }
    static void FillPalette(ENgcTexture& texture, const std::vector<unsigned int>& words)
    {
        ASSERT_TRUE(texture.UpdateBegin(kTextureUpdatePalette));
        unsigned char* p = texture.UpdatePaletteDeswizzled();
        ASSERT_NE(p, nullptr);
        for (std::size_t i = 0; i < words.size(); ++i)
            TextureUtils::ColorToArray32(words[i], p + i * 4);
        texture.UpdateEnd();
    }
    static std::vector<unsigned int> ReadPalette(ENgcTexture& texture, int entries)
    {
        std::vector<unsigned int> words;
        texture.UpdateBegin(kTextureUpdatePalette);
        const unsigned char* p = texture.UpdatePaletteDeswizzled();
        for (int i = 0; p && i < entries; ++i)
        {
            unsigned int word = 0;
            TextureUtils::ArrayToColor32(p + i * 4, &word);
            words.push_back(word);
        }
        texture.UpdateEnd();
        return words;
    }
    // Level 0 as the processor holds it, back in linear form.
    static Bytes Read(const ENgcTexture& texture)
    {
        const ETextureDef& def = texture.GetDef();
        Bytes linear(GXTexture::LinearSize(texture.GetGXTexFmt(), def.width, def.height));
        GXTexture::Untile(texture.GetGXTexFmt(), texture.GetImpl()->GetHardwareBuffer(), def.width, def.height,
                          linear.data());
        return linear;
    }
    static Bytes Pattern(std::size_t n, unsigned seed)
    {
        Bytes bytes(n);
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<unsigned char>((i * 7 + seed * 31 + (i >> 5)) & 0xFF);
        return bytes;
    }
};

TEST_F(TextureOps, Copy32To32MovesRowsAndScalesWithReversedFactors)
{
    Bytes pixels = Pattern(4 * 4 * 4, 1);
    auto src = Make(kTexFormatRGBA32, 4, 4, 32, kHardware, pixels);
    // A wider destination: each source row lands on the row of its index.
    auto dst = Make(kTexFormatRGBA32, 8, 4, 32, kKeep, Bytes(8 * 4 * 4, 0xEE));
    ASSERT_TRUE(TextureUtils::CopyTexture32To32(src.get(), dst.get(), nullptr));
    Bytes out = Read(*dst);
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_EQ(Bytes(out.begin() + y * 32, out.begin() + y * 32 + 16),
                  Bytes(pixels.begin() + y * 16, pixels.begin() + y * 16 + 16))
            << y;
        EXPECT_EQ(out[static_cast<std::size_t>(y * 32 + 16)], 0xEE) << "the rest of the row stays";
    }
    // The source stays in the hardware layout.
    EXPECT_TRUE(src->GetDef().flags & kHardware);
    EXPECT_EQ(Read(*src), pixels);

    float scale[3] = {0.5f, 0.25f, 1.0f};
    auto scaled = Make(kTexFormatRGBA32, 4, 4, 32, kHardware);
    ASSERT_TRUE(TextureUtils::CopyTexture32To32(src.get(), scaled.get(), scale));
    out = Read(*scaled);
    for (std::size_t i = 0; i < out.size(); i += 4)
    {
        EXPECT_EQ(out[i], static_cast<unsigned char>(pixels[i] * 1.0f));
        EXPECT_EQ(out[i + 1], static_cast<unsigned char>(pixels[i + 1] * 0.25f));
        EXPECT_EQ(out[i + 2], static_cast<unsigned char>(pixels[i + 2] * 0.5f));
        EXPECT_EQ(out[i + 3], pixels[i + 3]);
    }
}

TEST_F(TextureOps, QuantisedCopyAndPaletteLookupGiveTheColoursBack)
{
    const unsigned int colours[3] = {0xC81E28FF, 0x14B43C80, 0x5A5ADC00};
    Bytes pixels;
    for (int i = 0; i < 8 * 4; ++i)
    {
        unsigned char bytes[4];
        TextureUtils::ColorToArray32(colours[i % 3], bytes);
        pixels.insert(pixels.end(), bytes, bytes + 4);
    }
    auto src = Make(kTexFormatRGBA32, 8, 4, 32, kHardware, pixels);
    auto indexed = Make(kTexFormatIndex8b, 8, 4, 8, kHardware | kKeep, Bytes(32, 0), 256);
    FillPalette(*indexed, std::vector<unsigned int>(256, 0xDEADBEEF));
    ASSERT_TRUE(TextureUtils::CopyTexture32To8(src.get(), indexed.get()));
    // Entries past the three stay as they were.
    std::vector<unsigned int> palette = ReadPalette(*indexed, 256);
    EXPECT_EQ(palette[3], 0xDEADBEEFu);
    EXPECT_EQ(palette[255], 0xDEADBEEFu);
    Bytes indices = Read(*indexed);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(i % 3)]) << i;

    auto back = Make(kTexFormatRGBA32, 8, 4, 32, kKeep);
    ASSERT_TRUE(TextureUtils::CopyTexture8To32(indexed.get(), back.get(), nullptr));
    Bytes out = Read(*back);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_LE(std::abs(out[i] - pixels[i]), 1) << i;

    // The palette copy scales red, green, blue in order.
    float scale[3] = {0.5f, 1.0f, 0.0f};
    ASSERT_TRUE(TextureUtils::CopyTexture8To32(indexed.get(), back.get(), scale));
    Bytes tinted = Read(*back);
    EXPECT_EQ(tinted[0], static_cast<unsigned char>(out[0] * 0.5f));
    EXPECT_EQ(tinted[1], out[1]);
    EXPECT_EQ(tinted[2], 0);
    EXPECT_EQ(tinted[3], out[3]);

    auto copy = Make(kTexFormatIndex8b, 8, 4, 8, kKeep, Bytes(32, 0), 256);
    ASSERT_TRUE(TextureUtils::CopyTexture8To8(indexed.get(), copy.get()));
    EXPECT_EQ(Read(*copy), indices);
    EXPECT_EQ(ReadPalette(*copy, 256), palette);
}

TEST_F(TextureOps, HalfCopyAveragesFourPixelsAndReplacesTheNearlyClear)
{
    Bytes pixels(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            unsigned char* p = &pixels[static_cast<std::size_t>((y * 8 + x) * 4)];
            p[0] = static_cast<unsigned char>(x * 20);
            p[1] = static_cast<unsigned char>(y * 20);
            p[2] = 100;
            // The left half of the picture is nearly clear.
            p[3] = x < 4 ? 8 : 255;
        }
    auto src = Make(kTexFormatRGBA32, 8, 8, 32, kHardware, pixels);
    auto dst = Make(kTexFormatRGBA32, 4, 4, 32, kKeep);
    ASSERT_TRUE(TextureUtils::CopyTexture32To32Half(src.get(), dst.get(), 16, 0x11223344));
    Bytes out = Read(*dst);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            unsigned int got = 0;
            TextureUtils::ArrayToColor32(&out[static_cast<std::size_t>((y * 4 + x) * 4)], &got);
            unsigned int want =
                x < 2 ? 0x11223344u
                      : static_cast<unsigned int>((2 * x * 20 + 10) << 24 | (2 * y * 20 + 10) << 16 | 100 << 8 | 255);
            EXPECT_EQ(got, want) << x << "," << y;
        }
}

TEST_F(TextureOps, CompressedCopyWritesBlocksInTileOrderThatDecodeToThePicture)
{
    // Two tiles across; each of the eight 4 x 4 blocks one flat colour.
    const unsigned char flat[8][3] = {{255, 0, 0}, {0, 255, 0},   {0, 0, 255},   {255, 255, 255},
                                      {0, 0, 0},   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    Bytes pixels(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const unsigned char* c = flat[(y / 4) * 4 + x / 4];
            unsigned char* p = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = (x == 0 && y == 0) ? 0 : 255;
        }
    auto src = Make(kTexFormatRGBA32, 16, 8, 32, kHardware, pixels);
    auto plain = Make(kTexFormatCompressed, 16, 8, 4, kHardware);
    EXPECT_FALSE(TextureUtils::CopyTexture32ToDxt1(src.get(), plain.get(), false));

    for (bool keepAlpha : {false, true})
    {
        SCOPED_TRACE(keepAlpha ? "keep alpha" : "opaque");
        auto dst = Make(kTexFormatCompressed, 16, 8, 4, kHardware | TextureUtils::kFlagCompressTarget);
        ASSERT_TRUE(TextureUtils::CopyTexture32ToDxt1(src.get(), dst.get(), keepAlpha));
        std::vector<std::uint8_t> decoded;
        ASSERT_TRUE(
            GXTexture::DecodeRGBA(GX_TF_CMPR, dst->GetImpl()->GetHardwareBuffer(), 16, 8, nullptr, 0, 0, decoded));
        for (std::size_t i = 4; i < decoded.size(); ++i)
            EXPECT_EQ(decoded[i], pixels[i]) << i;
        EXPECT_EQ(decoded[3], keepAlpha ? 0 : 255);
    }
}

TEST_F(TextureOps, CopiesRefuseMismatchesAndLeaveTheDestinationAlone)
{
    auto src32 = Make(kTexFormatRGBA32, 8, 8, 32, kKeep, Pattern(256, 2));
    auto small32 = Make(kTexFormatRGBA32, 4, 4, 32, kKeep, Bytes(64, 0x55));
    auto same32 = Make(kTexFormatRGBA32, 8, 8, 32, kKeep, Bytes(256, 0x55));
    auto src8 = Make(kTexFormatIndex8b, 8, 4, 8, kKeep, Pattern(32, 3), 256);
    auto dst8 = Make(kTexFormatIndex8b, 8, 8, 8, kKeep, Bytes(64, 0x55), 256);
    auto dst16 = Make(kTexFormatRGB5A3, 8, 8, 16, kKeep, Bytes(128, 0x55));
    auto dxt = Make(kTexFormatCompressed, 16, 8, 4, kKeep | TextureUtils::kFlagCompressTarget, Pattern(64, 4));
    auto smallDxt = Make(kTexFormatCompressed, 8, 8, 4, kKeep, Bytes(32, 0x55));

    struct Case
    {
        const char* name;
        bool (*copy)(ETexture*, ETexture*);
        ETexture* src;
        ENgcTexture* dst;
    };
    const Case cases[] = {
        {"32 into a smaller 32",
         [](ETexture* s, ETexture* d) { return TextureUtils::CopyTexture32To32(s, d, nullptr); }, src32.get(),
         small32.get()},
        {"8 into 16", [](ETexture* s, ETexture* d) { return TextureUtils::CopyTexture8To32(s, d, nullptr); },
         src8.get(), dst16.get()},
        {"32 into 8 of another size", &TextureUtils::CopyTexture32To8, src32.get(), src8.get()},
        {"half of the same size",
         [](ETexture* s, ETexture* d) { return TextureUtils::CopyTexture32To32Half(s, d, 0, 0); }, src32.get(),
         same32.get()},
        {"DXT1 into a smaller DXT1", &TextureUtils::CopyTextureDxt1ToDxt1, dxt.get(), smallDxt.get()},
        {"32 into DXT1 of another size",
         [](ETexture* s, ETexture* d) { return TextureUtils::CopyTexture32ToDxt1(s, d, true); }, src32.get(),
         dxt.get()},
        {"null source", &TextureUtils::CopyTexture8To8, nullptr, dst8.get()},
    };
    for (const Case& c : cases)
    {
        Bytes before = Read(*c.dst);
        EXPECT_FALSE(c.copy(c.src, c.dst)) << c.name;
        EXPECT_EQ(Read(*c.dst), before) << c.name;
    }
}

TEST_F(TextureOps, FlipAndSepiaKeepAHardwareTextureInItsLayout)
{
    Bytes pixels(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 16; ++i)
            pixels[static_cast<std::size_t>(y * 16 + i)] = static_cast<unsigned char>(y * 10 + (i % 4 == 3 ? 7 : 100));
    auto texture = Make(kTexFormatRGBA32, 4, 4, 32, kHardware, pixels);
    TextureUtils::VerticalFlip(texture.get());
    EXPECT_TRUE(texture->GetDef().flags & kHardware);
    Bytes flipped = Read(*texture);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Bytes(flipped.begin() + y * 16, flipped.begin() + y * 16 + 16),
                  Bytes(pixels.begin() + (3 - y) * 16, pixels.begin() + (3 - y) * 16 + 16));

    // The bottom row was (100, 100, 100, 7) before the flip, now the top.
    TextureUtils::MakeTextureSepiaTone(texture.get());
    EXPECT_TRUE(texture->GetDef().flags & kHardware);
    Bytes sepia = Read(*texture);
    EXPECT_EQ(Bytes(sepia.begin() + 48, sepia.begin() + 52), (Bytes{149, 86, 44, 7}));
}

TEST_F(TextureOps, SepiaOfSixteenBitPixelsWorksOnTheirFourBitFields)
{
    // Fields (7, 11, 13, 14): luminance 10, so (59, 0, 0, 14), packed to
    // each field's low four bits.
    Bytes pixels(4 * 4 * 2);
    for (std::size_t i = 0; i < pixels.size(); i += 2)
    {
        pixels[i] = 0x7B;
        pixels[i + 1] = 0xDE;
    }
    auto texture = Make(kTexFormatRGB5A3, 4, 4, 16, kHardware, pixels);
    TextureUtils::MakeTextureSepiaTone(texture.get());
    Bytes out = Read(*texture);
    EXPECT_EQ(out[0], 0xB0);
    EXPECT_EQ(out[1], 0x0E);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 2), Bytes(out.end() - 2, out.end()));
}

TEST_F(TextureOps, LoadTextureRefusesTheResourcesOwnTextureAndReleasesItsReference)
{
    const unsigned int kId = 0x7E57u;
    _textureman.Init("textures");
    auto* resource = new ERTexture;
    ENgcTexture* own = Make(kTexFormatRGBA32, 4, 4, 32, kKeep, Pattern(64, 5)).release();
    resource->Attach(own);
    ASSERT_EQ(_textureman.AddResource(resource, kId, true), resource);
    int refs = resource->GetNumRefs();

    EXPECT_FALSE(TextureUtils::LoadTexture(kId, own, nullptr));
    EXPECT_EQ(resource->GetNumRefs(), refs);
    EXPECT_FALSE(TextureUtils::LoadTexture(0, own, nullptr));
    EXPECT_FALSE(TextureUtils::LoadTexture(kId + 1, own, nullptr));

    auto other = Make(kTexFormatRGBA32, 4, 4, 32, kKeep);
    EXPECT_TRUE(TextureUtils::LoadTexture(kId, other.get(), nullptr));
    EXPECT_EQ(resource->GetNumRefs(), refs);
    EXPECT_EQ(Read(*other), Pattern(64, 5));
    // A pair of depths no copy serves.
    auto indexed = Make(kTexFormatIndex4b, 8, 8, 4, kKeep, {}, 16);
    EXPECT_FALSE(TextureUtils::LoadTexture(kId, indexed.get(), nullptr));

    _textureman.Detach(resource);
    delete resource;
    _textureman.Shutdown();
}

TEST_F(TextureOps, CreateTexture8MakesAHardwareTextureWithItsPalette)
{
    ENgcRenderer renderer;
    ENgcGraphics device(&renderer);
    std::vector<unsigned int> palette(256);
    for (unsigned int i = 0; i < 256; ++i)
        palette[i] = i * 0x01010101u;
    ETexture* texture = TextureUtils::CreateTexture8("portrait", 4, 8, palette.data());
    ASSERT_NE(texture, nullptr);
    auto* console = dynamic_cast<ENgcTexture*>(texture);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(texture->GetDef().format, 0x8A);
    EXPECT_EQ(texture->GetDef().flags & 0x883u, 0x880u);
    EXPECT_EQ(texture->GetDef().width, 8);
    EXPECT_EQ(texture->GetDef().height, 4);
    EXPECT_EQ(ReadPalette(*console, 256), palette);
    device.Destroy(texture);
    // Without a palette the texture is made and its palette left as it is.
    ETexture* bare = TextureUtils::CreateTexture8("bare", 8, 8, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetDef().paletteSize, 256);
    device.Destroy(bare);
}

} // namespace
