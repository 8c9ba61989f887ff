// A mirror standing behind the demo box, drawn through the console path:
// the box reflected inside the mirror's quad (masked by depth, so the
// mirror's left edge cuts the reflection), then the box itself; the picture
// matches its golden.
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ESubModel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "render/window/EMirrorPortal.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// The back end, the device, the display copy and the PNG all take their size from this pair, so
// changing either number changes the picture held against the golden.
constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 120;

// Holds what one picture needs, from the content managers to the GL back end and the device. A
// test calls StartFrame, draws, then calls Expect. TearDown also runs after a skip or a failed
// assertion in SetUp, so it must cope with members that were never filled.
class MirrorPicture : public ResourceDisc
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        // The last argument 0 keeps a thread count already set in the environment. The variable
        // has to be in place before the GL back end is created below.
        setenv("LP_NUM_THREADS", "2", 0);
        ResourceDisc::SetUp();
        StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        // The host gets a raw pointer while mBackend keeps ownership, so the back end has to live
        // until the GXHostReset in TearDown.
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(kWidth, kHeight);
        mDevice->InitLightTextures();
        mModel = dynamic_cast<ERModel*>(_modelman.AddRef("demobox"));
        ASSERT_NE(mModel, nullptr);
    }
    void TearDown() override
    {
        // The reference taken by AddRef is given back while the model manager is still running.
        // The pointer is null when SetUp was skipped or stopped early.
        if (mModel != nullptr)
            _modelman.DelRef(mModel, kDelRefDefault);
        mRenderer.reset();
        ResourceDisc::TearDown();
        mDevice.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        SetSubModelRenderer(nullptr);
    }

    // The video start-up as far as drawing needs it, screen rectangles
    // included, and a cleared frame.
    void StartFrame()
    {
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        mRenderer->InitGXVertexFormats();
        Mtx identity;
        MTXIdentity(identity);
        GXLoadPosMtxImm(identity, GX_PNMTX5);
        GXLoadNrmMtxImm(identity, GX_PNMTX5);
        // Screen rectangles use a unit square with y growing downwards: top 0, bottom 1, left 0,
        // right 1. With near 0 and far -1.001 the depth becomes about 0.999 * z - 1, so z = 0
        // lands on -1 and z = 1 on about -0.001, just inside GX's clip range of -1 to 0.
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        // The matrix loads above went straight to GX. Invalidating makes the first Apply send its
        // groups again instead of relying on what the cache believes was sent.
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(GXColor{30, 30, 60, 255}, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        // The picture copied here is of no interest: the second argument asks the copy to clear
        // the frame to the colour and depth set above.
        GXCopyDisp(mXfb.data(), true);
    }

    // Draws the model once with lighting and the texture of its first part on stage 0. The mirror
    // test calls it both inside and outside the portal, so both boxes come from the same commands.
    // A failed assertion here leaves only this helper, not the calling test.
    void Box(ERC* rc, ELights& lights)
    {
        rc->ZTest(true, 2, 0, 0);
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        rc->Lights(&lights);
        const ESubModelShader& part = mModel->GetSubModel(0).GetPart(0);
        auto* shader = static_cast<ERShader*>(part.GetShader());
        ASSERT_NE(shader, nullptr);
        ASSERT_NE(shader->GetTexture(0), nullptr);
        rc->Texture(shader->GetTexture(0)->GetTexture(), 0);
        mModel->Draw(rc);
    }

    void Expect(const char* golden)
    {
        GXCopyDisp(mXfb.data(), true);
        // The copy is only queued until GXDrawDone returns, so mXfb must not be read before it.
        GXDrawDone();
        // The process id keeps parallel runs from overwriting each other's file: "mirror-box.png"
        // in process 1234 becomes tavs-render-mirror-box.png-1234.png.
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
    std::unique_ptr<ENgcGraphics> mDevice;
    // A counted reference from the model manager, not owned outright; null until SetUp has come to
    // its end.
    ERModel* mModel = nullptr;
    std::vector<std::uint16_t> mXfb;
};

TEST_F(MirrorPicture, AMirrorBehindTheBoxShowsItsBackInsideTheQuadOnly)
{
    StartFrame();
    ELights lights;
    lights.ambient.colour = EVec3(0.3f, 0.3f, 0.35f);
    lights.dirLights[0].colour = EVec3(0.6f, 0.55f, 0.45f);
    lights.dirLights[0].direction = EVec3(0.5f, 0.7f, -0.6f);
    lights.numDirLights = 1;

    E3DWindow camera;
    camera.SetProjection(40.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
    camera.SetLookAt(EVec3(4.0f, -5.0f, 3.5f), EVec3(0.0f, 0.0f, 0.5f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});

    // A vertical mirror in the plane y = 2 whose left edge cuts the
    // reflection in two.
    EMirrorPortal mirror;
    // The camera's target (0, 0, 0.5) is reflected to (0, 4, 0.5). The sight line from the eye at
    // (4, -5, 3.5) meets the plane y = 2 after 7/9 of its length, at x = 4 - 4 * 7/9, about 0.89.
    // The edge at x = 0.9 therefore runs almost through the middle of the reflection.
    const EVec3 corners[4] = {{0.9f, 2.0f, -1.0f}, {4.0f, 2.0f, -1.0f}, {4.0f, 2.0f, 2.5f}, {0.9f, 2.0f, 2.5f}};
    for (int i = 0; i < 4; ++i)
        mirror.SetCorner(i, corners[i]);
    // The mask projection as the camera's: its field of view is scaled by
    // the screen's height over its width, and the quad lies within its far
    // distance.
    mirror.SetProjectionParams(40.0f * kWidth / kHeight, 0.001f, 20.0f);

    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    mirror.StartRendering(camera, rc);
    // Without this check a mirror that declined to start would only show up as a picture mismatch,
    // since the box would be drawn unreflected.
    ASSERT_TRUE(mirror.IsRendering());
    Box(rc, lights);
    mirror.StopRendering(camera, rc);
    Box(rc, lights);
    // Close may return no list, in which case there is nothing left to run before the picture is
    // checked.
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    Expect("mirror-box.png");
}

} // namespace
