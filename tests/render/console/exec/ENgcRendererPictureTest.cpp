// The geometry commands drawn through the GL back end and compared with
// golden pictures: a strip of each vertex format the handlers send, a
// skinned strip under two palettes and a compiled command list.
#include "render/console/exec/ENgcRenderer.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 120;

// The fixture owns one software frame and one renderer per test. A test draws with the renderer or
// straight through GX, then ends with Expect, which turns the frame into an image and compares it
// with the golden file.
class GeometryPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so no back end or renderer exists then. GoogleTest still
        // calls TearDown, where resetting the two empty pointers does nothing.
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        // LP_NUM_THREADS sets how many threads Mesa's software rasteriser uses. It has to be in
        // the environment before the GL context is made, and the last argument 0 keeps a value the
        // caller has already set.
        setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        // The host gets a plain pointer while mBackend keeps ownership, which is why TearDown
        // resets the host before it frees the back end.
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        SetUpFrame();
    }
    void TearDown() override
    {
        // The flag is a global, so it is put back here rather than at the end of a test. A test
        // that leaves early through ASSERT would otherwise hand its setting to the next one.
        ImproveMAKVisualsHack = 0;
        mRenderer.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
    }

    // What the video set-up gives the processor: the vertex formats the
    // handlers name, a pixel-space projection and a cleared frame.
    void SetUpFrame()
    {
        auto fmt = [](int f, GXAttr attr, GXCompCnt count, GXCompType type, int frac) {
            GXSetVtxAttrFmt(static_cast<GXVtxFmt>(f), attr, count, type, static_cast<std::uint8_t>(frac));
        };
        for (int f : {2, 3, 6, 7})
        {
            // With no fraction bits a short position counts whole pixels, so format 6 takes the
            // same coordinates as the float formats.
            fmt(f, GX_VA_POS, GX_POS_XYZ, f == 6 ? GX_S16 : GX_F32, 0);
            // Six fraction bits make the signed byte 64 stand for a normal component of 1.0.
            fmt(f, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
            fmt(f, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
            // Short coordinates carry 12 fraction bits: 4096 is 1.0, and the range runs from -8 to
            // just under 8.
            const bool shortCoords = f == 3 || f == 6;
            fmt(f, GX_VA_TEX0, GX_TEX_ST, shortCoords ? GX_S16 : GX_F32, shortCoords ? 12 : 0);
            fmt(f, GX_VA_TEX1, GX_TEX_ST, shortCoords ? GX_S16 : GX_F32, shortCoords ? 12 : 0);
        }
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        // Top is 0 and bottom is the height, so y grows downwards and vertex positions are pixels.
        // Near 0 and far 10 keep eye depths from 0 to -10, which is why the tests place their
        // vertices at negative z.
        C_MTXOrtho(ENgcRenderStateCache::projMtx, 0, static_cast<float>(kHeight), 0, static_cast<float>(kWidth), 0, 10);
        // The matrix written above is orthographic whatever this mode is called. It is the mode
        // the DL_ProjectionMatrix command leaves behind as well, as the state tests check.
        cache.projectionMode = ENgcRenderStateCache::kPerspective;
        // With the depth test off and no depth writes, a later draw simply covers an earlier one.
        cache.SetZMode(false, GX_ALWAYS, false);
        // projMtx and projectionMode were assigned as plain fields, with no setter to note the
        // change. Invalidating makes the cache send its state again at the next Apply.
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(GXColor{20, 20, 40, 255}, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        // The external frame buffer takes one 16-bit value per pixel, with rows padded to a
        // multiple of 16 pixels. A width of 160 needs no padding, so this is 160 x 120 = 19200
        // values.
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        // GXCopyDisp clears the embedded frame buffer after copying it. This first copy is made
        // only for that clear; the next copy overwrites the pixels it delivers.
        GXCopyDisp(mXfb.data(), true);
    }

    // Ends the frame: the copy also clears the drawing surface, so anything drawn later belongs to
    // a new picture. A failed ASSERT leaves only this function and not the test, so the tests call
    // it last.
    void Expect(const char* golden)
    {
        GXCopyDisp(mXfb.data(), true);
        // The copy is only queued until the processor has caught up. Reading mXfb before this wait
        // could give an unfinished picture.
        GXDrawDone();
        // The process id keeps test processes that run side by side from writing the same file,
        // and the golden name separates the tests within one process.
        std::filesystem::path png = std::filesystem::temp_directory_path() /
                                    ("tavs-render-" + std::string(golden) + "-" + std::to_string(getpid()) + ".png");
        ASSERT_TRUE(VIHostWriteFramePNG(mXfb.data(), kWidth, kHeight, png.c_str()));
        picture::Image image;
        std::string error;
        ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
        std::filesystem::remove(png);
        std::string report;
        EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/" + golden, report)) << report;
    }

    // Members are destroyed in reverse order, so the renderer goes before the back end it draws
    // through even without TearDown.
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::vector<std::uint16_t> mXfb;
};

// A strip of two triangles: a band from x0 to x1, rows y0 to y1.
struct Band
{
    float x0, y0, x1, y1;
    // Gives component c of strip vertex i. The half i / 2 picks the side and i % 2 the row, so
    // vertices 0 to 3 are (x0, y0), (x0, y1), (x1, y0), (x1, y1), the zigzag a triangle strip
    // needs. The depth is -1, inside the projection's range.
    float Pos(int i, int c) const
    {
        if (c == 0)
            return i / 2 == 0 ? x0 : x1;
        if (c == 1)
            return i % 2 == 0 ? y0 : y1;
        return -1.0f;
    }
};

TEST_F(GeometryPicture, AStripOfEachVertexFormat)
{
    // Four bytes for each vertex, different at every corner, so swapped vertices or a wrong stride
    // would show in the picture. All four bands share them.
    const unsigned char colours[16] = {255, 0, 0, 255, 255, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};

    // Format 2: whole vertices.
    EGEVert verts[4] = {};
    const Band a{10, 10, 150, 30};
    for (int i = 0; i < 4; ++i)
    {
        verts[i].position = EVec4(a.Pos(i, 0), a.Pos(i, 1), a.Pos(i, 2), 1);
        for (int c = 0; c < 4; ++c)
            verts[i].colour[c] = colours[4 * i + c];
    }
    mRenderer->TriStrip(verts, 4);

    // Format 7: packed floats.
    float pos[16];
    const Band b{10, 40, 150, 60};
    for (int i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 3; ++c)
            pos[4 * i + c] = b.Pos(i, c);
        // Packed positions have a stride of four values. The fourth is where a skinned strip puts
        // its matrix index; this strip has none.
        pos[4 * i + 3] = 0;
    }
    mRenderer->TriStripPacked(4, pos, nullptr, colours, nullptr, nullptr, nullptr, false);

    // Format 6: packed shorts.
    short spos[16];
    const Band c6{10, 70, 150, 90};
    for (int i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 3; ++c)
            spos[4 * i + c] = static_cast<short>(c6.Pos(i, c));
        spos[4 * i + 3] = 0;
    }
    // DL_TriStripPackedInt takes five entries, so the End that stops Execute belongs at index 5.
    // Pointers are stored at byte offsets from the start of the record, eight bytes apart. Offsets
    // 28 and 36, which the skinned tests fill with weights and a compiled list, stay zero here.
    std::vector<EDLEntry> record(6);
    record[0].op = DL_TriStripPackedInt;
    record[0].SetShort(4);
    record[0].SetU32(8, 4);
    record[0].SetPtr(12, spos);
    record[0].SetPtr(20, colours);
    record[5].op = DL_End;
    mRenderer->Execute(record.data());

    // Format 3: shorts blended on the processor.
    const unsigned char blend[16] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    // The weights above give each vertex its full 255 in the first byte, so slot 0 alone decides
    // where this band lands.
    const Band d{10, 100, 150, 115};
    for (int i = 0; i < 4; ++i)
    {
        // Only three values of each vertex are rewritten; the fourth keeps the zero stored for the
        // band before.
        for (int c = 0; c < 3; ++c)
            spos[4 * i + c] = static_cast<short>(d.Pos(i, c));
    }
    // With the whole weight on this matrix, an identity leaves the pixel coordinates as they are.
    MTXIdentity(mRenderer->GetRenderStateCache().modelMtx[0]);
    mRenderer->WeightedBlendInt(GX_TRIANGLESTRIP, 4, 4, spos, nullptr, nullptr, colours, blend, false);
    Expect("formats.png");
}

TEST_F(GeometryPicture, ASkinnedStripUnderTwoPalettes)
{
    // Selects the drawing path: with 1 the vertices are blended by their weights, with 0 the
    // palette test further down has each vertex take a single matrix.
    ImproveMAKVisualsHack = 1;
    // The left end follows slot 0, the right end slot 1; the middle blends.
    short pos[24];
    unsigned char blend[24] = {};
    unsigned char colours[24];
    for (int i = 0; i < 6; ++i)
    {
        // The strip has three columns of two vertices, at x = 20, 44 and 68 before the matrices
        // move them.
        pos[4 * i] = static_cast<short>(20 + 24 * (i / 2));
        pos[4 * i + 1] = static_cast<short>(i % 2 == 0 ? 0 : 20);
        pos[4 * i + 2] = -1;
        pos[4 * i + 3] = 0;
        // The right-hand weight is 0, 127 or 254 for the three columns and the left-hand one is
        // 254 less that, so the pair adds up to 254 everywhere. The colours use the same number,
        // which makes the weights visible: red falls from 255 through 128 to 1 as blue rises.
        const int right = i / 2 * 127;
        blend[4 * i] = static_cast<unsigned char>(254 - right);
        blend[4 * i + 1] = static_cast<unsigned char>(right);
        colours[4 * i] = static_cast<unsigned char>(255 - right);
        colours[4 * i + 1] = 200;
        colours[4 * i + 2] = static_cast<unsigned char>(right);
        colours[4 * i + 3] = 255;
    }
    // Zero bytes are no-operation commands to the processor. If this list were sent in place of
    // the blended vertices, the strip would be missing from the picture. Display list sizes are
    // multiples of 32 bytes.
    unsigned char list[32] = {};
    std::vector<EDLEntry> record(6);
    record[0].op = DL_TriStripPackedInt;
    record[0].SetShort(6);
    record[0].SetWord(32);
    record[0].b1 = 2;
    record[0].SetU32(8, 4);
    record[0].SetPtr(12, pos);
    record[0].SetPtr(20, colours);
    record[0].SetPtr(28, blend);
    record[0].SetPtr(36, list);
    record[5].op = DL_End;

    std::vector<EMat4> palette(2);
    // Each row places the left and right ends. In the first, the left column stays at x = 20 with
    // rows 20 to 40, the right one moves to 68 + 60 = 128 with rows 40 to 60, and the middle takes
    // half of both moves and lands near x = 74 with rows 30 to 50.
    const std::pair<EVec3, EVec3> placements[2] = {{EVec3(0, 20, 0), EVec3(60, 40, 0)},
                                                   {EVec3(0, 70, 0), EVec3(20, 90, 0)}};
    for (const auto& [left, right] : placements)
    {
        palette[0].Id().Translate(left);
        palette[1].Id().Translate(right);
        // The order matters: the table is filled, the slots pick their matrices from it, and only
        // then is the record drawn. The picks are repeated for each placement because the table
        // has new contents; the record itself never changes.
        mRenderer->ModelMatrices(palette.data(), 2);
        mRenderer->ModelMatrixIndex(0, 0);
        mRenderer->ModelMatrixIndex(1, 1);
        mRenderer->Execute(record.data());
    }
    Expect("skinned.png");
}

// Outside the tav maker the same kind of strip, compiled with its matrix
// indices, is drawn by the processor through the palette: each vertex takes
// the matrix its fourth position value names, the left pair slot 0 and the
// others slot 1, with no blending.
TEST_F(GeometryPicture, ASkinnedStripThroughTheHardwarePalette)
{
    ImproveMAKVisualsHack = 0;
    short pos[24];
    unsigned char blend[24] = {};
    unsigned char colours[24];
    for (int i = 0; i < 6; ++i)
    {
        pos[4 * i] = static_cast<short>(20 + 24 * (i / 2));
        pos[4 * i + 1] = static_cast<short>(i % 2 == 0 ? 0 : 20);
        pos[4 * i + 2] = -1;
        // This value is what moves the vertex here. Slot 1 takes the middle column whole, so in
        // the first placement it lands at x = 44 + 60 = 104 and not near 74 as in the blended
        // test.
        pos[4 * i + 3] = static_cast<short>(i / 2 == 0 ? 0 : 1);
        // The full weight sits in the first byte for every vertex, including those that name slot
        // 1. Drawing by weights would therefore pull the whole strip to slot 0 and fail the
        // comparison.
        blend[4 * i] = 255;
        colours[4 * i] = static_cast<unsigned char>(i / 2 == 0 ? 255 : 0);
        colours[4 * i + 1] = 200;
        colours[4 * i + 2] = static_cast<unsigned char>(i / 2 == 0 ? 0 : 255);
        colours[4 * i + 3] = 255;
    }
    // The list is compiled for this EDL, which stays in scope until the record that points at the
    // list has been drawn.
    EDL owner;
    unsigned int size = 0;
    unsigned char* list = ENgcRenderer::CreateGXDisplayList(&owner, GX_TRIANGLESTRIP, 6, pos, nullptr, colours, nullptr,
                                                            size, false, true);
    ASSERT_NE(list, nullptr);
    std::vector<EDLEntry> record(6);
    record[0].op = DL_TriStripPackedInt;
    record[0].SetShort(6);
    // The compiled size comes back through the reference argument and must travel with the list
    // pointer at offset 36.
    record[0].SetWord(size);
    record[0].b1 = 2;
    record[0].SetU32(8, 4);
    record[0].SetPtr(12, pos);
    record[0].SetPtr(20, colours);
    record[0].SetPtr(28, blend);
    record[0].SetPtr(36, list);
    record[5].op = DL_End;

    std::vector<EMat4> palette(2);
    // The same placements as in the blended test, so the outer columns agree in both pictures and
    // only the middle one differs.
    const std::pair<EVec3, EVec3> placements[2] = {{EVec3(0, 20, 0), EVec3(60, 40, 0)},
                                                   {EVec3(0, 70, 0), EVec3(20, 90, 0)}};
    for (const auto& [left, right] : placements)
    {
        palette[0].Id().Translate(left);
        palette[1].Id().Translate(right);
        mRenderer->ModelMatrices(palette.data(), 2);
        mRenderer->ModelMatrixIndex(0, 0);
        mRenderer->ModelMatrixIndex(1, 1);
        mRenderer->Execute(record.data());
    }
    Expect("skinned-palette.png");
}

// The four formats no geometry handler names, as the video start-up sets
// them: short pixel positions with whole-texture coordinates (0, under a
// white texture), float positions with coordinates (1 and 5, the same
// texture) and float positions with colours (4).
TEST_F(GeometryPicture, AStripOfEachOtherVertexFormat)
{
    mRenderer->InitGXVertexFormats();
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    // GX wants texture data aligned to 32 bytes and reads it through the pointer kept in the
    // texture object. An 8 x 4 picture of 8-bit intensities is one tile of 32 bytes, so only the
    // first quarter of the buffer is used.
    alignas(32) static std::uint8_t white[32 * 4];
    // Every texel is equal, so the bands come out in one flat shade wherever the coordinates land.
    std::fill(std::begin(white), std::end(white), 200);
    GXTexObj texture;
    GXInitTexObj(&texture, white, 8, 4, GX_TF_I8, GX_REPEAT, GX_REPEAT, false);
    GXInitTexObjLOD(&texture, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
    GXLoadTexObj(&texture, GX_TEXMAP0);

    // Texture only: one stage that shows the texture.
    auto textured = [&] {
        cache.texGenCount = 1;
        cache.texGens[0] = ENgcRSTexCoordGen{};
        cache.SetNumTevStages(1);
        cache.SetTevOrder(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
        // A stage computes d plus a blend of a and b by c. With the first three inputs zero the
        // result is the last one, here the texture colour; the alpha inputs below work the same
        // way.
        cache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
        cache.SetTevAlphaIn(0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        cache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        cache.SetTevAlphaOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        // The processor reads exactly the attributes that are described, in a fixed order. One
        // left over from an earlier draw would shift every value written after GXBegin.
        cache.ClearVtxDesc();
        cache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
        cache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        // State must reach the processor before GXBegin, since nothing but vertex data may follow
        // until GXEnd.
        cache.Apply(false);
    };
    textured();
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; ++i)
    {
        GXWritePosition3s16(static_cast<std::int16_t>(i / 2 == 0 ? 10 : 150),
                            static_cast<std::int16_t>(i % 2 == 0 ? 10 : 30), -1);
        GXWriteTexCoord2u16(static_cast<std::uint16_t>(i / 2), static_cast<std::uint16_t>(i % 2));
    }
    GXEnd();
    for (int format : {1, 5})
    {
        const float y0 = format == 1 ? 40.0f : 70.0f;
        GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(format), 4);
        for (int i = 0; i < 4; ++i)
        {
            // The right edge depends on the format, 80 + 7 = 87 for format 1 and 80 + 35 = 115 for
            // format 5, so the two bands can be told apart.
            GXWritePosition3f(i / 2 == 0 ? 10.0f : 80.0f + 35.0f * format / 5.0f, i % 2 == 0 ? y0 : y0 + 20.0f, -1);
            GXWriteTexCoord2f(static_cast<float>(i / 2), static_cast<float>(i % 2));
        }
        GXEnd();
    }

    // Colour only: the rasterised colour.
    cache.texGenCount = 0;
    cache.SetNumTevStages(1);
    cache.SetTevOrder(0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    cache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    cache.SetTevAlphaIn(0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    // Lighting is off and the material comes from the vertex, so the channel passes the vertex
    // colour on unchanged.
    cache.SetChanCtrl(0, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    cache.SetChanCtrl(1, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    cache.ClearVtxDesc();
    cache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    cache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    cache.Apply(false);
    GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(4), 4);
    for (int i = 0; i < 4; ++i)
    {
        GXWritePosition3f(i / 2 == 0 ? 10.0f : 150.0f, i % 2 == 0 ? 100.0f : 115.0f, -1);
        // Red runs 0, 80, 160, 240 and blue 255, 175, 95, 15, so both stay within a byte.
        GXWriteColor4u8(static_cast<std::uint8_t>(i * 80), 40, static_cast<std::uint8_t>(255 - i * 80), 255);
    }
    GXEnd();
    Expect("formats-other.png");
}

// Linear fog from 0 to 10 eye units towards white: three red bands at eye
// distances 1, 5 and 9 take a tenth, a half and nine tenths of the fog
// colour; exponential fog on the last band makes it whiter still.
TEST_F(GeometryPicture, FogBlendsTowardsItsColourByEyeDistance)
{
    // Draws a red band 20 rows high at the given eye depth. The projection is orthographic, so z
    // changes the fog but not the band's place or size. Green and blue start at zero, so whatever
    // they show comes from the fog.
    auto band = [&](float y0, float z) {
        EGEVert verts[4] = {};
        const Band b{10, y0, 150, y0 + 20};
        for (int i = 0; i < 4; ++i)
        {
            verts[i].position = EVec4(b.Pos(i, 0), b.Pos(i, 1), z, 1);
            verts[i].colour[0] = 255;
            verts[i].colour[3] = 255;
        }
        mRenderer->TriStrip(verts, 4);
    };
    GXSetFog(GX_FOG_LIN, 0.0f, 10.0f, 0.1f, 10.0f, GXColor{255, 255, 255, 255});
    band(10, -1);
    // The fog share is (5 - 0) / (10 - 0) = 0.5, which leaves red full and lifts green and blue to
    // about 128.
    band(35, -5);
    band(60, -9);
    // Exponential fog takes 1 - 2^(-8x) of the fog colour. At the same depth of 5, x is 0.5 and
    // the share about 0.94, against 0.5 on the linear curve.
    GXSetFog(GX_FOG_EXP, 0.0f, 10.0f, 0.1f, 10.0f, GXColor{255, 255, 255, 255});
    band(85, -5);
    // The fog was set directly through GX and not through the state cache, so it is switched off
    // the same way.
    GXSetFog(GX_FOG_NONE, 0.0f, 10.0f, 0.1f, 10.0f, GXColor{255, 255, 255, 255});
    Expect("fog.png");
}

// Compiles a strip of four triangles and draws it from the compiled form. The columns stand at x =
// 20, 80 and 140, and the colour step of 40 reaches 200 at most, so no byte wraps.
TEST_F(GeometryPicture, ACompiledList)
{
    EDL list;
    float pos[24];
    unsigned char colours[24];
    for (int i = 0; i < 6; ++i)
    {
        pos[4 * i] = static_cast<float>(20 + 60 * (i / 2));
        pos[4 * i + 1] = i % 2 == 0 ? 20.0f : 100.0f;
        pos[4 * i + 2] = -1;
        pos[4 * i + 3] = 0;
        colours[4 * i] = static_cast<unsigned char>(i * 40);
        colours[4 * i + 1] = static_cast<unsigned char>(255 - i * 40);
        colours[4 * i + 2] = 128;
        colours[4 * i + 3] = 255;
    }
    unsigned int size = 0;
    unsigned char* compiled =
        ENgcRenderer::CreateGXDisplayList(&list, GX_TRIANGLESTRIP, 6, pos, nullptr, colours, nullptr, size, false);
    ASSERT_NE(compiled, nullptr);
    // The list's size travels in a pointer parameter. Widening it to uintptr_t first makes the
    // cast an exact carrier for the number; the value must never be followed as an address.
    mRenderer->TriStripPacked(6, pos, nullptr, colours, nullptr,
                              reinterpret_cast<const unsigned char*>(std::uintptr_t{size}), compiled, false);
    Expect("list.png");
}

} // namespace
