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

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 120;

class GeometryPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        SetUpFrame();
    }
    void TearDown() override
    {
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
            fmt(f, GX_VA_POS, GX_POS_XYZ, f == 6 ? GX_S16 : GX_F32, 0);
            fmt(f, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
            fmt(f, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
            const bool shortCoords = f == 3 || f == 6;
            fmt(f, GX_VA_TEX0, GX_TEX_ST, shortCoords ? GX_S16 : GX_F32, shortCoords ? 12 : 0);
            fmt(f, GX_VA_TEX1, GX_TEX_ST, shortCoords ? GX_S16 : GX_F32, shortCoords ? 12 : 0);
        }
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        C_MTXOrtho(ENgcRenderStateCache::projMtx, 0, static_cast<float>(kHeight), 0, static_cast<float>(kWidth), 0, 10);
        cache.projectionMode = ENgcRenderStateCache::kPerspective;
        cache.SetZMode(false, GX_ALWAYS, false);
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(GXColor{20, 20, 40, 255}, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        GXCopyDisp(mXfb.data(), true);
    }

    void Expect(const char* golden)
    {
        GXCopyDisp(mXfb.data(), true);
        GXDrawDone();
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

    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::vector<std::uint16_t> mXfb;
};

// A strip of two triangles: a band from x0 to x1, rows y0 to y1.
struct Band
{
    float x0, y0, x1, y1;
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
    const Band d{10, 100, 150, 115};
    for (int i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 3; ++c)
            spos[4 * i + c] = static_cast<short>(d.Pos(i, c));
    }
    MTXIdentity(mRenderer->GetRenderStateCache().modelMtx[0]);
    mRenderer->WeightedBlendInt(GX_TRIANGLESTRIP, 4, 4, spos, nullptr, nullptr, colours, blend, false);
    Expect("formats.png");
}

TEST_F(GeometryPicture, ASkinnedStripUnderTwoPalettes)
{
    ImproveMAKVisualsHack = 1;
    // The left end follows slot 0, the right end slot 1; the middle blends.
    short pos[24];
    unsigned char blend[24] = {};
    unsigned char colours[24];
    for (int i = 0; i < 6; ++i)
    {
        pos[4 * i] = static_cast<short>(20 + 24 * (i / 2));
        pos[4 * i + 1] = static_cast<short>(i % 2 == 0 ? 0 : 20);
        pos[4 * i + 2] = -1;
        pos[4 * i + 3] = 0;
        const int right = i / 2 * 127;
        blend[4 * i] = static_cast<unsigned char>(254 - right);
        blend[4 * i + 1] = static_cast<unsigned char>(right);
        colours[4 * i] = static_cast<unsigned char>(255 - right);
        colours[4 * i + 1] = 200;
        colours[4 * i + 2] = static_cast<unsigned char>(right);
        colours[4 * i + 3] = 255;
    }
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
    Expect("skinned.png");
}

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
    mRenderer->TriStripPacked(6, pos, nullptr, colours, nullptr,
                              reinterpret_cast<const unsigned char*>(std::uintptr_t{size}), compiled, false);
    Expect("list.png");
}

} // namespace
