// Textures and stage programs drawn through the GL back end and compared
// with golden pictures: a quad of each texture format, and the stage
// table's cases side by side.
#include "render/console/texture/ENgcTexture.h"

#include "engine/console/ENgcEngine.h"
#include "engine/formats/graphics/EShader.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EGEVert.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Both golden pictures have this size, and one unit of a quad is one pixel. The drawn quads stay
// inside it: the furthest right edge is 154 and the furthest lower edge 114.
constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 120;

// The side is fixed at 16 because Fill's loops, the block count and the palette cells count on it.
// As 16 is a multiple of the 4 and 8 texel tile sides, no padding is added to a row. A nonzero
// entry count is what marks a definition as palettised.
ETextureDef Def(std::uint8_t format, int bits, int entries = 0, int entryBits = 0)
{
    ETextureDef def;
    def.format = format;
    def.width = 16;
    def.height = 16;
    def.bitsPerPixel = static_cast<std::uint8_t>(bits);
    def.paletteSize = static_cast<std::uint16_t>(entries);
    def.paletteFlag = entries ? 1 : 0;
    def.bitsPerPaletteEntry = static_cast<std::uint8_t>(entryBits);
    return def;
}

// Texel (x, y) of a 16 x 16 picture: a colour ramp across, a second down,
// and a dark diagonal band so that orientation shows.
void Texel(int x, int y, unsigned char* rgba)
{
    // The band follows lines of equal x + y, so mirroring the picture in one axis turns its slope
    // round. Texels (0, 0), (1, 0) and (0, 1) are dark and (2, 0) is not.
    const bool band = (x + y) % 8 < 2;
    // The ramps stay within a byte for x and y up to 15: red and green end at 40 + 15 * 13 = 235,
    // and blue falls from 200 to 110.
    rgba[0] = static_cast<unsigned char>(band ? 30 : 40 + x * 13);
    rgba[1] = static_cast<unsigned char>(band ? 30 : 40 + y * 13);
    rgba[2] = static_cast<unsigned char>(band ? 30 : 200 - x * 6);
    // Four half transparent columns make RGB5A3 use its form with alpha, while the rest of the
    // picture uses its opaque form.
    rgba[3] = static_cast<unsigned char>(x < 4 ? 128 : 255);
}

std::uint16_t RGB5A3(const unsigned char* c)
{
    // The top bit tells the two forms apart: set, it means opaque with 5 bits a colour; clear, it
    // leaves 3 bits of alpha and 4 bits a colour. Texel (0, 2) is 40, 66, 200, 128 and packs to
    // 0x424C.
    if (c[3] == 255)
        return static_cast<std::uint16_t>(0x8000 | (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
    return static_cast<std::uint16_t>((c[3] >> 5) << 12 | (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | c[2] >> 4);
}

std::uint16_t RGB565(const unsigned char* c)
{
    // Green keeps 6 bits and the others 5, so the dark band's 30, 30, 30 packs to 0x18E3.
    return static_cast<std::uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3);
}

// Fills the texture through the update protocol with the picture in the
// format's own linear form; palettes hold 16 colours, index = x / 4 + 4 (y / 8).
void Fill(ENgcTexture& texture)
{
    const ETextureDef& def = texture.GetDef();
    // A fatal assertion leaves only the function it stands in and needs a void return type, which
    // is why Fill returns nothing and Texture carries on after a failure here.
    ASSERT_TRUE(texture.UpdateBegin(kTextureUpdateLinear));
    int pitch = 0;
    int rows = 0;
    unsigned char* at = texture.UpdateMipLevel(0, pitch, rows);
    ASSERT_NE(at, nullptr);
    const bool palettised = def.paletteSize != 0;
    // Compressed blocks are written below, a block at a time.
    for (int y = 0; y < 16 && def.format != 0x81; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            unsigned char c[4];
            Texel(x, y, c);
            unsigned char* row = at + y * pitch;
            // With y / 8 at most 1, the indices run from 0 to 7. Texel (13, 9) gives 3 + 4 = 7.
            const int index = x / 4 + 4 * (y / 8);
            // Two texels share a byte, the left one in the high half. The even texel overwrites
            // the whole byte and the odd one adds its low half, so x has to run upwards.
            if (palettised && def.bitsPerPixel == 4)
                row[x / 2] = static_cast<unsigned char>(x % 2 ? (row[x / 2] & 0xF0) | index : index << 4);
            else if (palettised)
                row[x] = static_cast<unsigned char>(index);
            else if (def.format == 0x01)
                std::memcpy(row + 4 * x, c, 4);
            else
            {
                // The 16-bit value is stored high byte first, whatever the byte order of the host.
                const std::uint16_t v = def.format == 0x8B ? RGB565(c) : RGB5A3(c);
                row[2 * x] = static_cast<unsigned char>(v >> 8);
                row[2 * x + 1] = static_cast<unsigned char>(v);
            }
        }
    }
    // Tiling writes to the same memory that the loop filled, so it reads from a copy; in place, it
    // would overwrite rows it has yet to read.
    if (def.format == 0x8B)
    {
        // This format is written in the processor's layout.
        std::vector<unsigned char> linear(at, at + 16 * pitch);
        GXTexture::Tile(GX_TF_RGB565, linear.data(), 16, 16, at);
    }
    if (def.format == 0x81)
    {
        // Blocks in the processor's order: 8 x 8 tiles of four 4 x 4 blocks,
        // each two end colours and every texel between them by its column.
        for (int block = 0; block < 16; ++block)
        {
            unsigned char* b = at + 8 * block;
            // Blocks are counted within a tile first and then across tiles. Block 6 is the third
            // block of tile 1, so its corner is at x = 8 + 0 and y = 0 + 4.
            const int tile = block / 4;
            const int tx = (tile % 2) * 8 + (block % 4 % 2) * 4;
            const int ty = (tile / 2) * 8 + (block % 4 / 2) * 4;
            unsigned char c0[4];
            unsigned char c1[4];
            Texel(tx, ty, c0);
            Texel(tx + 3, ty + 3, c1);
            // The lowest red bit is set in the first end and cleared in the second, so the two
            // values can never be equal: 0x18E3 for both would become 0x18E3 and 0x10E3.
            const std::uint16_t e0 = RGB565(c0) | 0x0800;
            const std::uint16_t e1 = RGB565(c1) & 0xF7FF;
            b[0] = static_cast<unsigned char>(e0 >> 8);
            b[1] = static_cast<unsigned char>(e0);
            b[2] = static_cast<unsigned char>(e1 >> 8);
            b[3] = static_cast<unsigned char>(e1);
            for (int r = 0; r < 4; ++r)
                b[4 + r] = 0x1B; // columns 0, 2, 3, 1: end, third, two thirds, end
        }
    }
    if (palettised)
    {
        unsigned char* palette = texture.UpdatePalette();
        ASSERT_NE(palette, nullptr);
        for (int i = 0; i < 16; ++i)
        {
            unsigned char c[4];
            // Each entry takes its colour from a texel inside its own cell: entry 5 samples (5,
            // 11), whose index is 1 + 4 = 5. Entries 1, 3, 5 and 7 land on the dark band, so
            // palettised quads show dark columns. Entries 8 to 15 sample rows past the picture,
            // but no index reaches them.
            Texel((i % 4) * 4 + 1, (i / 4) * 8 + 3, c);
            if (def.bitsPerPaletteEntry == 32)
                std::memcpy(palette + 4 * i, c, 4);
            else
            {
                const std::uint16_t v = RGB5A3(c);
                palette[2 * i] = static_cast<unsigned char>(v >> 8);
                palette[2 * i + 1] = static_cast<unsigned char>(v);
            }
        }
    }
    texture.UpdateEnd();
}

// The renderer is handed bare pointers to the shader and textures, and GX one to the backend. The
// fixture owns them all, so they live until TearDown lets them go in order.
class TexturePicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs, so it has to cope with
        // a renderer and backend that were never made.
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        // This has to precede the making of the GL context, as Mesa's software rasteriser reads it
        // at start-up. The last argument keeps a value already set by the user.
        setenv("LP_NUM_THREADS", "2", 0);
        ENgcEngine::InitMemoryManager();
        ENgcTextureBase::ResetPaletteLocation();
        EShader::DirtyShader();
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        GXSetVtxAttrFmt(static_cast<GXVtxFmt>(2), GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        // Six fraction bits in a signed byte make 64 stand for 1.0.
        GXSetVtxAttrFmt(static_cast<GXVtxFmt>(2), GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
        GXSetVtxAttrFmt(static_cast<GXVtxFmt>(2), GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetVtxAttrFmt(static_cast<GXVtxFmt>(2), GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
        // The swap tables the renderer's start-up sets for split palettes.
        GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(1), GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
        GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(2), GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        // The projection maps one unit to one pixel with the origin at the top left and y
        // downwards. Quads lie at z = -1, between the near plane 0 and the far plane 10.
        C_MTXOrtho(ENgcRenderStateCache::projMtx, 0, static_cast<float>(kHeight), 0, static_cast<float>(kWidth), 0, 10);
        cache.projectionMode = ENgcRenderStateCache::kPerspective;
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(GXColor{60, 60, 90, 255}, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        // This first copy is made for its clear: it fills the frame with the copy clear colour,
        // the background of the pictures, before anything is drawn.
        GXCopyDisp(mXfb.data(), true);
    }
    void TearDown() override
    {
        // The renderer lets go of its textures first.
        mRenderer.reset();
        mShader.reset();
        mTextures.clear();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        EShader::DirtyShader();
    }

    // The pointer stays valid as the vector grows, because only the owning pointers move. The
    // checks are non-fatal, since a function that returns a value can't hold a fatal one.
    ENgcTexture* Texture(const ETextureDef& def)
    {
        auto texture = std::make_unique<ENgcTexture>();
        EXPECT_TRUE(texture->Create(def, false));
        Fill(*texture);
        mTextures.push_back(std::move(texture));
        return mTextures.back().get();
    }

    // Selects a shader of `layers` passes with the given blends.
    void Shade(int layers, std::uint8_t blend0, std::uint8_t blend1, std::uint16_t flags0, std::uint16_t flags1)
    {
        EShaderDef def;
        def.passCount = static_cast<std::uint8_t>(layers);
        // Two passes are filled in even for one layer; passCount alone tells how many are meant.
        def.passes.resize(2);
        def.word2 = 0;
        def.passes[0].blendMode = blend0;
        def.passes[1].blendMode = blend1;
        def.passes[0].passFlags = flags0;
        def.passes[1].passFlags = flags1;
        for (EShaderRenderPassDef& pass : def.passes)
            pass.option = 0;
        mShader = std::make_unique<MadeShader>(def);
        mRenderer->SetShader(mShader.get(), 0);
    }

    // A quad from (x0, y0) to (x1, y1), the whole texture across it.
    void Quad(float x0, float y0, float x1, float y1)
    {
        EGEVert verts[4] = {};
        for (int i = 0; i < 4; ++i)
        {
            // The corners come out as top left, bottom left, top right, bottom right, the order in
            // which a strip of four makes two triangles that cover the rectangle.
            const bool right = i / 2 == 1;
            const bool bottom = i % 2 == 1;
            verts[i].position = EVec4(right ? x1 : x0, bottom ? y1 : y0, -1, 1);
            verts[i].uv = EVec4(right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f, 0, 0);
            for (int c = 0; c < 4; ++c)
                verts[i].colour[c] = 255;
        }
        mRenderer->TriStrip(verts, 4);
    }

    void Expect(const char* golden)
    {
        GXCopyDisp(mXfb.data(), true);
        // The copy has to be finished before mXfb is read on the next lines.
        GXDrawDone();
        // The process number keeps test processes that run side by side from overwriting each
        // other's picture.
        std::filesystem::path png = std::filesystem::temp_directory_path() /
                                    ("tavs-texture-" + std::string(golden) + "-" + std::to_string(getpid()) + ".png");
        ASSERT_TRUE(VIHostWriteFramePNG(mXfb.data(), kWidth, kHeight, png.c_str()));
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
        std::filesystem::remove(png);
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + golden, report)) << report;
    }

    struct MadeShader : EShader
    {
        explicit MadeShader(EShaderDef def) { Create(def); }
    };

    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<MadeShader> mShader;
    std::vector<std::unique_ptr<ENgcTexture>> mTextures;
    std::vector<std::uint16_t> mXfb;
};

TEST_F(TexturePicture, AQuadOfEachFormat)
{
    const ETextureDef defs[] = {Def(0x01, 32),        Def(0x81, 4),  Def(0x82, 16),        Def(0x83, 4, 16, 16),
                                Def(0x84, 8, 16, 16), Def(0x8B, 16), Def(0x89, 4, 16, 32), Def(0x8A, 8, 16, 32)};
    Shade(1, 0x00, 0x00, 0, 0);
    for (int i = 0; i < 8; ++i)
    {
        mRenderer->SetTexture(Texture(defs[i]), 0);
        // Four quads go in a row, so number 5 starts at (46, 62) and ends at (78, 102).
        const float x = 8.0f + static_cast<float>(i % 4) * 38.0f;
        const float y = 10.0f + static_cast<float>(i / 4) * 52.0f;
        Quad(x, y, x + 32, y + 32 * 1.25f);
    }
    Expect("texture-formats.png");
}

TEST_F(TexturePicture, TheStageTablesCases)
{
    ENgcTexture* plain = Texture(Def(0x01, 32));
    ENgcTexture* split = Texture(Def(0x8A, 8, 16, 32));
    ENgcTexture* second = Texture(Def(0x84, 8, 16, 16));

    // One opaque layer.
    Shade(1, 0x44, 0x44, 8, 8);
    mRenderer->SetTexture(plain, 0);
    Quad(6, 6, 50, 56);
    // Half transparent: the background shows through.
    mRenderer->SetAlpha(0.5f);
    Quad(56, 6, 100, 56);
    mRenderer->SetAlpha(1.0f);
    // A red material colour.
    mRenderer->LightAndTevSetup();
    mRenderer->UpdateTEVStages(1, 1.0f, 0x00FF0000u, false, false);
    Quad(106, 6, 150, 56);
    // Keep the frame under an additive second layer.
    Shade(2, 0x6A, 0x68, 0x48, 0x48);
    mRenderer->SetTexture(plain, 0);
    mRenderer->SetTexture(second, 1);
    Quad(6, 64, 50, 114);
    // A split palette drawn with two maps.
    mRenderer->SetTexture(nullptr, 1);
    Shade(1, 0x00, 0x00, 8, 8);
    mRenderer->SetTexture(split, 0);
    Quad(56, 64, 100, 114);
    // The shadow pass subtracts the texture through texture matrix 0.
    Shade(1, 0x00, 0x00, 0x48, 0x48);
    mRenderer->SetTexture(plain, 0);
    mRenderer->UseShadowTexture(true);
    mRenderer->SetTevDirty();
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    const float s = 1.0f / 44.0f;
    const float t = 1.0f / 50.0f;
    // The matrix turns the quad's pixel positions into texture coordinates from 0 to 1. Its centre
    // (128, 89) gives 22 / 44 = 0.5 and 25 / 50 = 0.5, and the last row holds the divisor at 1. It
    // has to follow the quad's corners if those move.
    Mtx m = {{s, 0, 0, -106 * s}, {0, t, 0, -64 * t}, {0, 0, 0, 1}};
    std::memcpy(cache.texMtx[0], m, sizeof(Mtx));
    // The matrix was copied straight into the cache's array, so the cache has to be told of the
    // change.
    cache.SetModified(ENgcRenderStateCache::kTexMtx);
    Quad(106, 64, 150, 114);
    mRenderer->UseShadowTexture(false);
    Expect("tev-table.png");
}

} // namespace
