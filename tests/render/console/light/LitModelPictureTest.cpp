// The demo box drawn through the console path, placed by a camera and lit by
// a light set given with the Lights command: once with the hardware lights,
// once through the software light map; each picture matches its golden. The
// box of the graphics layer's first picture, drawn by the engine the whole
// way, at that picture's camera and lights, matches its golden.
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ESubModel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/light/DynamicLightmap.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

class LitModelPicture : public ResourceDisc
{
protected:
    LitModelPicture(std::uint32_t width = 160, std::uint32_t height = 120) : kWidth(width), kHeight(height) {}

    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        ResourceDisc::SetUp();
        StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content");
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        // Graphics start once the engine has booted.
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(kWidth, kHeight);
        mDevice->InitLightTextures();

        // The last shader selected belongs to an earlier device.
        EShader::DirtyShader();
        mModel = dynamic_cast<ERModel*>(_modelman.AddRef("demobox"));
        ASSERT_NE(mModel, nullptr);
    }
    void TearDown() override
    {
        _UseHardwareLight = 1;
        if (mModel != nullptr)
            _modelman.DelRef(mModel, kDelRefDefault);
        // The renderer keeps the light map's ramp for the program's life; a
        // test's renderer gives it back before the managers stop.
        if (auto* ramp = static_cast<ERTexture*>(mRenderer->GetLightMapTexture()))
            _textureman.DelRef(ramp, kDelRefDefault);
        mRenderer.reset();
        ResourceDisc::TearDown();
        mDevice.reset();
        GXHostReset();
        mBackend.reset();
        ENgcRenderStateCache::ResetStacks();
        SetSubModelRenderer(nullptr);
    }

    // The renderer's video start-up as far as drawing needs it, and a
    // cleared frame.
    void StartFrame(GXColor clear = GXColor{30, 30, 60, 255})
    {
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        mRenderer->InitGXVertexFormats();
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(clear, 0xFFFFFF);
        GXSetDispCopySrc(0, 0, kWidth, kHeight);
        GXSetDispCopyDst(kWidth, kHeight);
        mXfb.assign(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
        GXCopyDisp(mXfb.data(), true);
    }

    // A sun from the upper left front, a dim sky and a warm point light.
    static ELights Lights()
    {
        ELights lights;
        lights.ambient.colour = EVec3(0.15f, 0.15f, 0.2f);
        lights.dirLights[0].colour = EVec3(0.6f, 0.55f, 0.45f);
        lights.dirLights[0].direction = EVec3(0.5f, 0.7f, -0.6f);
        lights.numDirLights = 1;
        lights.pointLights[0].colour = EVec3(0.5f, 0.2f, 0.1f);
        lights.pointLights[0].value = 6.0f;
        lights.pointLights[0].position = EVec3(2.5f, -1.5f, 1.0f);
        lights.numPointLights = 1;
        return lights;
    }

    void DrawBox(ELights& lights, RCMode mode = RC_IMMEDIATE)
    {
        E3DWindow camera;
        camera.SetProjection(40.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        camera.SetLookAt(EVec3(4.0f, -5.0f, 3.5f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
        camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
        ERC* rc = mDevice->Open(mode);
        ASSERT_NE(rc, nullptr);
        if (!_UseHardwareLight && mode == RC_IMMEDIATE)
        {
            mRenderer->SetupSunMoon(&lights);
            mRenderer->RenderLightMap(rc);
        }
        camera.Select(rc);
        rc->ZTest(true, 2, 0, 0);
        rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        rc->Lights(&lights);
        mModel->Draw(rc);
        if (EDL* list = mDevice->Close(rc))
            mDevice->Execute(list, true);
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

    const std::uint32_t kWidth;
    const std::uint32_t kHeight;
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
    ERModel* mModel = nullptr;
    std::vector<std::uint16_t> mXfb;
};

TEST_F(LitModelPicture, WithHardwareLights)
{
    _UseHardwareLight = 1;
    StartFrame();
    ELights lights = Lights();
    DrawBox(lights);
    Expect("lit-box-hardware.png");
}

// The same frame kept as a retained list and run afterwards.
TEST_F(LitModelPicture, WithHardwareLightsFromARetainedList)
{
    _UseHardwareLight = 1;
    StartFrame();
    ELights lights = Lights();
    DrawBox(lights, RC_RETAINED);
    Expect("lit-box-hardware.png");
}

TEST_F(LitModelPicture, ThroughTheLightMap)
{
    _UseHardwareLight = 0;
    StartFrame();
    ELights lights = Lights();
    DrawBox(lights);
    Expect("lit-box-lightmap.png");
    // The light texture is brightest for normals that face the sun (its
    // reverse, (-0.5, -0.7, 0.6), at texel (8, 26) with the map's rows
    // running down) and dark for those that face away.
    std::vector<std::uint8_t> texels(32 * 32 * 4);
    ASSERT_TRUE(GXTexture::Untile(GX_TF_RGBA8, mDevice->GetLightTextureData(), 32, 32, texels.data()));
    auto red = [&](int x, int y) { return texels[static_cast<std::size_t>(y * 32 + x) * 4]; };
    EXPECT_GT(red(8, 26), 150);
    EXPECT_LT(red(24, 6), 20);
}

// The first picture's frame: 640 x 448, a 50-degree field of view from the
// origin down -z, the box turned about y and x five units ahead, a grey
// ambient and one white directional light from up, right and behind the eye.
// That picture chose nearest texels by hand where the engine's textures
// filter, so this frame has a golden of its own.
class FirstPictureThroughTheEngine : public LitModelPicture
{
protected:
    FirstPictureThroughTheEngine() : LitModelPicture(640, 448) {}
};

TEST_F(FirstPictureThroughTheEngine, MatchesItsGolden)
{
    _UseHardwareLight = 1;
    StartFrame(GXColor{40, 40, 60, 255});
    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    camera.SetLookAt(EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ELights lights;
    lights.ambient.colour = EVec3(60.0f / 255.0f, 60.0f / 255.0f, 60.0f / 255.0f);
    lights.dirLights[0].colour = EVec3(230.0f / 255.0f, 230.0f / 255.0f, 220.0f / 255.0f);
    lights.dirLights[0].direction = EVec3(-1.0f, -1.5f, -2.0f);
    lights.dirLights[0].direction.Normalize();
    lights.numDirLights = 1;
    // Turned by 0.6 about y, then 0.45 about x, in the row-vector order.
    const float cy = std::cos(0.6f), sy = std::sin(0.6f), cx = std::cos(0.45f), sx = std::sin(0.45f);
    const float turn[3][3] = {{cy, 0, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
    EMat4 model;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.m[c][r] = turn[r][c];
    model.m[3][2] = -5.0f;

    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    rc->Lights(&lights);
    rc->ModelMatrices(&model, 1);
    mModel->Draw(rc);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    Expect("first-picture-engine.png");
}

} // namespace
