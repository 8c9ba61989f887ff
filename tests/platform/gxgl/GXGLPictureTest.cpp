/*
 * Draws small scenes through GX calls and checks what comes out, mostly as pixels rendered by a GL
 * backend. The fixture creates one backend per test and installs it in GX, so the tests issue
 * plain GX calls and read results from a display copy, a peek into the embedded frame buffer or
 * the backend's texture counter. One test installs a recording backend instead and compares lines
 * of text, so it needs no GL. The later tests share a pass-through state in which a vertex's
 * position and colour reach the frame buffer unchanged, which makes expected pixels easy to work
 * out by hand.
 */
#include "platform/gx/GD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/os/OS.h"
#include "platform/os/OSCache.h"
#include "platform/vi/VI.h"
#include "tests/support/GXBoxScene.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{

using gxscene::Box;
using gxscene::DrawFrame;
using gxscene::kHeight;
using gxscene::kWidth;

// Both kinds of expected result, the picture box.png and the recording box.txt, are found through
// this one folder.
std::string Golden(const char* name)
{
    return std::string(TAVS_GOLDEN_DIR) + "/" + name;
}

// The fixture owns the backend and lends GX a bare pointer to it, so GX has to be reset before the
// backend is destroyed.
class GXGLPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and the test body does not run, but TearDown still does,
        // with mBackend null.
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        // Tests run side by side; llvmpipe would take every core.
        setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        // The thread limit above goes into the environment before the backend is created, so that
        // a driver starting up here can see it. The 0 passed to setenv keeps a value the caller
        // has already set.
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        // GX state is global to the process, so whatever an earlier test left is cleared before
        // the new backend goes in.
        GXHostReset();
        GXHostSetBackend(mBackend.get());
    }
    void TearDown() override
    {
        // Keep this order: the backend must still exist while GX is being reset.
        GXHostReset();
        mBackend.reset();
    }

    std::unique_ptr<GXGLBackend> mBackend;
};

// Follows a frame along the whole output path: drawn, copied to a 16-bit display buffer, written
// as PNG, read back and compared with the stored picture.
TEST_F(GXGLPicture, TexturedLitBoxThroughTheDisplayCopyAndThePngSink)
{
    Box box;
    // Rows are stored at the padded width, so the buffer has to be sized by that and not by kWidth
    // alone. It starts black, so a copy that wrote nothing would show up as a black picture.
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    DrawFrame(box, xfb.data());
    // The process id keeps test processes running side by side from writing the same file.
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-gx-box-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, Golden("box.png"), report)) << report;
}

// A changed range throws away exactly the converted textures it touches;
// the next frame converts those again and finds the rest.
TEST_F(GXGLPicture, AChangedRangeConvertsAgainOnlyTheTexturesItTouches)
{
    struct Row
    {
        const char* name;
        std::intptr_t from; // bytes from the image's start
        std::uint32_t bytes;
        bool convertedAgain;
    };
    // The image takes 512 bytes, so it covers offsets 0 to 511. A flushed range covers from up to,
    // but not including, from + bytes: -64 with 65 bytes ends on byte 0 and touches the image,
    // while -64 with 64 bytes stops just short of it.
    constexpr std::intptr_t kImage = 16 * 16 * 2;
    const Row rows[] = {
        {"ends where the image begins", -64, 64, false},
        {"reaches its first byte", -64, 65, true},
        {"lies inside it", 100, 4, true},
        {"begins in its last byte", kImage - 1, 1, true},
        {"begins at its end", kImage, 64, false},
        {"covers it whole", -4096, 8192, true},
    };
    Box box;
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    // This first frame converts the texture, so each row below starts with it already converted
    // and counts only what its own flush causes.
    DrawFrame(box, xfb.data());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The counter runs on from frame to frame, so only the difference across one draw means
        // anything.
        const std::uint64_t before = mBackend->GetFigures().textures;
        // The texels are not altered; the flush alone announces a change. The address is computed
        // as an integer because several rows begin outside the array, where pointer arithmetic
        // would be undefined.
        DCFlushRange(reinterpret_cast<const void*>(reinterpret_cast<std::intptr_t>(box.texture) + row.from), row.bytes);
        DrawFrame(box, xfb.data());
        EXPECT_EQ(mBackend->GetFigures().textures - before, row.convertedAgain ? 1u : 0u);
    }
}

// Indexed images that read one palette: a changed range over the palette
// converts every one of them again, whatever their addresses.
TEST_F(GXGLPicture, AChangedPaletteConvertsAgainEveryImageThatReadsIt)
{
    Box box;
    // Aligned to 32 bytes, the cache line size that flushes and GX texture data go by.
    alignas(32) static std::uint16_t palette[16] = {};
    alignas(32) static std::uint8_t images[3][16 * 16] = {};
    // Entries run from 0x0000 to 0xFFFF, since 15 * 0x1111 still fits in 16 bits.
    for (int i = 0; i < 16; ++i)
        palette[i] = static_cast<std::uint16_t>(0x1111 * i);
    // One byte per texel, and i % 16 keeps each index within the 16 palette entries.
    for (auto& image : images)
        for (std::size_t i = 0; i < sizeof image; ++i)
            image[i] = static_cast<std::uint8_t>(i % 16);
    DCFlushRange(palette, sizeof palette);
    DCFlushRange(images, sizeof images);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    // Draws one frame per image. The meshes differ only in their texture address and share the
    // palette, so the images can be told apart by address alone.
    auto drawAll = [&] {
        for (const auto& image : images)
        {
            gxscene::Mesh mesh = gxscene::BoxMesh(box);
            mesh.texture = image;
            mesh.textureFormat = GX_TF_C8;
            mesh.palette = palette;
            mesh.paletteEntries = 16;
            DrawFrame(mesh, xfb.data());
        }
    };
    drawAll();
    const std::uint64_t first = mBackend->GetFigures().textures;
    // Nothing was flushed since the first round, so the counter must stand still.
    drawAll();
    EXPECT_EQ(mBackend->GetFigures().textures, first) << "each image is found converted";
    // Only the palette's range is flushed. The images lie elsewhere, so their reconversion has to
    // come from the link between an image and the palette it was drawn with.
    DCFlushRange(palette, sizeof palette);
    drawAll();
    EXPECT_EQ(mBackend->GetFigures().textures - first, std::size(images));
}

// Checks the commands of the box frame as text and not as pixels. It stands outside the fixture,
// so TAVS_NO_GL does not skip it.
TEST(GXRecordedFrame, TheBoxFrameRecordsAsExpected)
{
    GXRecordingBackend recording;
    GXHostReset();
    GXHostSetBackend(&recording);
    Box box;
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    DrawFrame(box, xfb.data());
    // GX is reset while the recording backend, a local, is still alive; the lines are collected
    // afterwards.
    GXHostReset();
    std::ostringstream text;
    for (const std::string& line : recording.TakeLines())
        text << line << '\n';
    std::string path = Golden("box.txt");
    // Only the exact value 1 rewrites the golden file. Such a run returns before the comparison,
    // so it passes without checking anything.
    if (const char* update = std::getenv("TAVS_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        std::ofstream(path) << text.str();
        return;
    }
    // If the file cannot be opened, expected stays empty and any recorded line makes the
    // comparison fail.
    std::ifstream file(path);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text.str(), expected.str());
}

} // namespace

namespace
{

// Flat colours: positions and vertex colours passed straight through one
// stage, identity matrices, no depth test, no culling.
void FlatState()
{
    // Attributes left enabled by an earlier draw would change the size of a vertex and misplace
    // the data that follows, so the description starts from nothing.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    Mtx identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    // With identity matrices the positions written are clip coordinates: -1 to 1 spans the
    // viewport in x and y, with y pointing up.
    Mtx44 projection = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, kWidth, kHeight, 0, 1);
    GXSetScissor(0, 0, kWidth, kHeight);
    GXSetCullMode(GX_CULL_NONE);
    GXSetZMode(false, GX_ALWAYS, false);
    GXSetNumChans(1);
    // With lighting off and the material taken from the vertex, the channel passes the vertex
    // colour on as it is.
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // A stage computes d plus a mix of a and b by c. With the first three inputs zero only d is
    // left, here the rasterised colour; the alpha inputs work the same way.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    // Both tests pass whatever the alpha is, so pixels with low alpha are written too.
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
}

// Sets no state of its own, so the caller must have run FlatState, and a cull mode chosen after
// that still holds here.
void FlatPrimitive(GXPrimitive primitive, const float (*corners)[2], int count, GXColor colour)
{
    GXBegin(primitive, GX_VTXFMT0, static_cast<std::uint16_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // GX clips depth to the range -1 to 0, so -0.5 lies well inside it.
        GXWritePosition3f(corners[i][0], corners[i][1], -0.5f);
        GXWriteColor4u8(colour.r, colour.g, colour.b, colour.a);
    }
    GXEnd();
}

// A quad over the whole frame buffer in one colour.
void FlatScreen(GXColor colour)
{
    // This resets culling and the depth mode but leaves blending, the update flags and destination
    // alpha alone, so callers can set those before the call and need to set a cull mode after it.
    FlatState();
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& corner : corners)
    {
        GXWritePosition3f(corner[0], corner[1], -0.5f);
        GXWriteColor4u8(colour.r, colour.g, colour.b, colour.a);
    }
    GXEnd();
}

// One case draws two full-screen quads, a background and then the quad under test, and gives the
// pixel expected at the centre.
struct DstAlphaCase
{
    const char* name;
    bool backgroundConstant; // the background written with destination alpha 64
    bool constant;           // the quad written with destination alpha 64
    // Applies to the second quad only; the background is drawn with alpha update on.
    bool alphaUpdate;
    GXBlendMode blend;
    // Without blending, GX_BM_NONE, these factors have no effect.
    GXBlendFactor src, dst;
    GXColor quad;
    std::uint64_t argb; // expected; alpha 0x100 and above: not checked
};

// The background is (0, 0, 200) with alpha 40, or 64 from the constant.
const DstAlphaCase kDstAlphaCases[] = {
    {"the constant replaces the written alpha",
     false,
     true,
     true,
     GX_BM_NONE,
     GX_BL_ONE,
     GX_BL_ZERO,
     {200, 100, 0, 180},
     0x40C86400},
    {"without it the pixel's alpha is written",
     false,
     false,
     true,
     GX_BM_NONE,
     GX_BL_ONE,
     GX_BL_ZERO,
     {200, 100, 0, 180},
     0xB4C86400},
    {"without alpha update the old alpha stays",
     false,
     true,
     false,
     GX_BM_NONE,
     GX_BL_ONE,
     GX_BL_ZERO,
     {200, 100, 0, 180},
     0x28C86400},
    {"the colour still blends by the pixel's alpha",
     false,
     true,
     true,
     GX_BM_BLEND,
     GX_BL_SRCALPHA,
     GX_BL_INVSRCALPHA,
     {200, 100, 0, 128},
     0x40643264},
    {"a later blend by destination alpha reads the constant",
     true,
     false,
     true,
     GX_BM_BLEND,
     GX_BL_DSTALPHA,
     GX_BL_INVDSTALPHA,
     {255, 255, 255, 255},
     0x1004040D6},
};

TEST_F(GXGLPicture, DestinationAlphaWritesItsConstantAndBlendsReadIt)
{
    for (const DstAlphaCase& c : kDstAlphaCases)
    {
        SCOPED_TRACE(c.name);
        // The case before may have left alpha update off or blending on, so the background sets
        // them all again.
        GXSetAlphaUpdate(true);
        GXSetColorUpdate(true);
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
        GXSetDstAlpha(c.backgroundConstant, 64);
        FlatScreen(GXColor{0, 0, 200, 40});
        GXSetAlphaUpdate(c.alphaUpdate);
        GXSetBlendMode(c.blend, c.src, c.dst, GX_LO_CLEAR);
        GXSetDstAlpha(c.constant, 64);
        FlatScreen(c.quad);
        std::uint32_t argb = 0;
        // A peek reads the embedded frame buffer directly, so no display copy is needed.
        GXPeekARGB(kWidth / 2, kHeight / 2, &argb);
        for (int shift : {0, 8, 16, 24})
        {
            // Alpha gets nine bits so that it can hold the "not checked" mark: 0x1004040D6 shifted
            // by 24 gives 0x100, which the next line skips.
            std::uint64_t expected = c.argb >> shift & (shift == 24 ? 0x1FF : 0xFF);
            if (expected > 0xFF)
                continue;
            // Blending rounds, hence the tolerance of 1. For the source alpha case, red is 200 *
            // 128 / 255 = 100.4, stored as 0x64. For the destination alpha case, blue is 255 * 64
            // / 255 + 200 * 191 / 255 = 213.8, expected as 0xD6.
            EXPECT_NEAR(static_cast<double>(argb >> shift & 0xFF), static_cast<double>(expected), 1.0)
                << "byte at bit " << shift << " of 0x" << std::hex << argb;
        }
    }
    GXSetDstAlpha(false, 0);
}

// Strips and fans are drawn as separate triangles gathered with the rest:
// every triangle of one must keep the facing of the first, whichever way
// round the first is given.
TEST_F(GXGLPicture, EveryTriangleOfAStripOrFanFacesLikeTheFirst)
{
    struct Row
    {
        const char* name;
        GXPrimitive primitive;
        float corners[4][2];
        int first[2]; // a pixel inside the first triangle
        int second[2];
    };
    // Corners have y up and pixels have y down. The strip's first triangle fills the lower left
    // half, so its probe a quarter across and three quarters down sits at (-0.5, -0.5). The fan's
    // first triangle fills the upper left half, so its probe is a quarter down.
    const Row rows[] = {
        {"strip",
         GX_TRIANGLESTRIP,
         {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}},
         {kWidth / 4, 3 * kHeight / 4},
         {3 * kWidth / 4, kHeight / 4}},
        {"fan",
         GX_TRIANGLEFAN,
         {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}},
         {kWidth / 4, kHeight / 4},
         {3 * kWidth / 4, 3 * kHeight / 4}},
    };
    // Only a white pixel counts as drawn; alpha is masked off.
    auto drawn = [](const int(&at)[2]) {
        std::uint32_t argb = 0;
        GXPeekARGB(static_cast<std::uint16_t>(at[0]), static_cast<std::uint16_t>(at[1]), &argb);
        return (argb & 0xFFFFFF) == 0xFFFFFF;
    };
    for (const Row& row : rows)
    {
        int firstDrawn = 0;
        for (bool reversed : {false, true})
        {
            SCOPED_TRACE(std::string(row.name) + (reversed ? " reversed" : ""));
            float corners[4][2];
            for (int i = 0; i < 4; ++i)
            {
                // A mirror turns every triangle the other way round.
                corners[i][0] = reversed ? -row.corners[i][0] : row.corners[i][0];
                corners[i][1] = row.corners[i][1];
            }
            // Pixel columns run from 0 to kWidth - 1, so the mirror image of column x is kWidth -
            // 1 - x.
            int first[2] = {reversed ? kWidth - 1 - row.first[0] : row.first[0], row.first[1]};
            int second[2] = {reversed ? kWidth - 1 - row.second[0] : row.second[0], row.second[1]};
            // The black screen comes first because it sets culling to none; back-face culling has
            // to follow it.
            FlatScreen(GXColor{0, 0, 0, 255});
            GXSetCullMode(GX_CULL_BACK);
            FlatPrimitive(row.primitive, corners, 4, GXColor{255, 255, 255, 255});
            // Which way round is culled is left open here; the two triangles only have to agree.
            EXPECT_EQ(drawn(first), drawn(second));
            firstDrawn += drawn(first) ? 1 : 0;
        }
        // A count of 2 would mean that nothing was culled, and 0 that nothing was drawn, and in
        // both cases the comparison above would prove nothing.
        EXPECT_EQ(firstDrawn, 1) << row.name << ": one way round is culled, the other drawn";
    }
}

// A begin that promises more vertices than it writes draws only its whole
// ones: the left quad, with two-component positions (z defaults to 0),
// and not the right one, whose last vertex has a position but no colour.
TEST_F(GXGLPicture, ABeginCutShortDrawsOnlyItsWholeQuads)
{
    // Besides clearing to black, this leaves the vertex description with a direct position and
    // colour, which the second format relies on.
    FlatScreen(GXColor{0, 0, 0, 255});
    const auto kXY = static_cast<GXVtxFmt>(1);
    // No call writes two position values: the host's writer gives them.
    auto position = [](float x, float y) {
        const float xy[2] = {x, y};
        GXHostWriteVertexData(xy, 2);
    };
    GXSetVtxAttrFmt(kXY, GX_VA_POS, GX_POS_XY, GX_F32, 0);
    GXSetVtxAttrFmt(kXY, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    const float left[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    const float right[4][2] = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    // A vertex here is 8 bytes of position and 4 of colour, so 8 vertices promise 96 bytes. Seven
    // whole ones and a lone position give 92, enough for one whole quad but not for two.
    GXBegin(GX_QUADS, kXY, 8);
    for (const auto& corner : left)
    {
        position(corner[0], corner[1]);
        GXWriteColor4u8(255, 255, 255, 255);
    }
    for (int i = 0; i < 3; ++i)
    {
        position(right[i][0], right[i][1]);
        GXWriteColor4u8(255, 255, 255, 255);
    }
    position(right[3][0], right[3][1]);
    GXEnd();
    std::uint32_t argb = 0;
    // A quarter across is the middle of the left quad, and three quarters across the middle of the
    // right one.
    GXPeekARGB(kWidth / 4, kHeight / 2, &argb);
    EXPECT_EQ(argb & 0xFFFFFF, 0xFFFFFFu) << "the whole quad is drawn";
    GXPeekARGB(3 * kWidth / 4, kHeight / 2, &argb);
    EXPECT_EQ(argb & 0xFFFFFF, 0u) << "the cut quad is not";
}

TEST_F(GXGLPicture, PokesWriteOnePixelInsideTheFrameBufferAndNothingOutside)
{
    GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    // The copy is made for its side effect: the true argument clears the frame buffer to the
    // colour and depth set above, giving the pokes a known background.
    GXCopyDisp(xfb.data(), true);

    GXPokeARGB(3, 2, 0xFF102030);
    GXPokeZ(3, 2, 0x123456);
    // The last valid column is kWidth - 1 and the last row kHeight - 1, so both of these are just
    // one step outside.
    GXPokeARGB(kWidth, 0, 0xFFFFFFFF);
    GXPokeZ(0, kHeight, 0);
    std::uint32_t colour = 0;
    std::uint32_t depth = 0;
    GXPeekARGB(3, 2, &colour);
    GXPeekZ(3, 2, &depth);
    EXPECT_EQ(colour, 0xFF102030u);
    // Depth may be rounded on its way through the GL depth buffer, so a difference of 2 is
    // accepted; colour must match exactly.
    EXPECT_NEAR(static_cast<double>(depth), static_cast<double>(0x123456), 2.0);
    GXPeekARGB(4, 2, &colour);
    EXPECT_EQ(colour, 0u);
    // This pixel lies directly above the outside depth poke, and would show it if the row were
    // clamped to the edge.
    GXPeekZ(0, static_cast<std::uint16_t>(kHeight - 1), &depth);
    EXPECT_EQ(depth, 0xFFFFFFu);
    // Outside the embedded frame buffer a peek reads 0.
    GXPeekARGB(static_cast<std::uint16_t>(kWidth), 0, &colour);
    GXPeekZ(0, static_cast<std::uint16_t>(kHeight), &depth);
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(depth, 0u);
}

} // namespace
