// The last game picture behind the home menu: a frame is drawn, the renderer
// keeps its half-size copy as the frame ends, the screen is cleared to
// another colour, and the copy stretched back over the whole screen must
// show the game's picture again.
#include "render/effects/FrameEffects.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/state/ENgcRenderStateCache.h"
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

// The renderer's own mode: the copy is half of it.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

class PreviousFramePicture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        ASSERT_EQ(_ngcRenderer.GetCurrentRenderMode().fbWidth, kWidth);
        ASSERT_EQ(_ngcRenderer.GetCurrentRenderMode().efbHeight, kHeight);
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    }
    void TearDown() override
    {
        _ngcRenderer.GetAA().EnablePrevFrameCopy(false);
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
    }

    // A game frame in pixel space: three bands of colour and a diagonal
    // strip, so that both the placement and the orientation show.
    static void DrawGameFrame()
    {
        ENgcRenderStateCache& cache = _ngcRenderer.GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        _ngcRenderer.InitGXVertexFormats();
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        C_MTXOrtho(ENgcRenderStateCache::projMtx, 0, static_cast<float>(kHeight), 0, static_cast<float>(kWidth), 0, 10);
        cache.projectionMode = ENgcRenderStateCache::kPerspective;
        cache.SetZMode(false, GX_ALWAYS, false);
        cache.Invalidate();
        // The renderer is the program's one, and its cache was just set back
        // to the defaults under it: its lighting and colour stages must go
        // in again, as at a frame's start, or a second run in one process
        // draws with the cache's black material register.
        _ngcRenderer.SetLightingDirty();
        _ngcRenderer.SetTevDirty();
        GXSetNumChans(1);
        struct Quad
        {
            float x0, y0, x1, y1, x2, y2, x3, y3;
            unsigned char r, g, b;
        };
        const Quad quads[] = {
            {0, 0, 0, 160, 640, 0, 640, 160, 200, 40, 40},
            {0, 160, 0, 320, 640, 160, 640, 320, 40, 180, 60},
            {0, 320, 0, 480, 640, 320, 640, 480, 40, 60, 200},
            {40, 40, 560, 440, 80, 40, 600, 440, 250, 230, 60},
        };
        for (const Quad& q : quads)
        {
            EGEVert verts[4] = {};
            const float xy[8] = {q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3};
            for (int i = 0; i < 4; ++i)
            {
                verts[i].position = EVec4(xy[2 * i], xy[2 * i + 1], -1.0f, 1.0f);
                verts[i].colour[0] = q.r;
                verts[i].colour[1] = q.g;
                verts[i].colour[2] = q.b;
                verts[i].colour[3] = 255;
            }
            _ngcRenderer.TriStrip(verts, 4);
        }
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
    std::vector<std::uint16_t> mXfb;
};

TEST_F(PreviousFramePicture, TheLastGamePictureComesBackOverTheWholeScreen)
{
    NGCRendererAAImpl& aa = _ngcRenderer.GetAA();
    aa.Init();
    ASSERT_NE(aa.GetPreviousFrameBuffer(nullptr, nullptr), nullptr);
    aa.EnablePrevFrameCopy(true);

    DrawGameFrame();
    // The frame ends: the half-size copy is taken as the picture goes out.
    aa.CheckForPrevFrameCopy();
    GXSetCopyClear(GXColor{128, 128, 128, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    GXCopyDisp(mXfb.data(), true);

    // The menu's frame starts grey; the copy covers it.
    DrawPrevFrameBufferToScreen();
    EXPECT_EQ(_ngcRenderer.GetRenderStateCache().projectionMode, ENgcRenderStateCache::kPerspective);
    Expect("previous_frame.png");
}

} // namespace
