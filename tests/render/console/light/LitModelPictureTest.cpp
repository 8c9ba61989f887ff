// The demo box drawn through the console path, placed by a camera and lit by
// a light set given with the Lights command: once with the hardware lights,
// once through the software light map; each picture matches its golden.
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

class LitModelPicture : public ResourceDisc
{
protected:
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

        mModel = dynamic_cast<ERModel*>(_modelman.AddRef("demobox"));
        ASSERT_NE(mModel, nullptr);
    }
    void TearDown() override
    {
        _UseHardwareLight = 1;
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

    // The renderer's video start-up as far as drawing needs it, and a
    // cleared frame.
    void StartFrame()
    {
        ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
        cache.InitToDefaults(kWidth, kHeight);
        mRenderer->InitGXVertexFormats();
        cache.Invalidate();
        GXSetNumChans(1);
        GXSetCopyClear(GXColor{30, 30, 60, 255}, 0xFFFFFF);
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
        // The console shader does not select its passes' textures yet: the
        // grass goes on stage 0 by hand.
        const ESubModelShader& part = mModel->GetSubModel(0).GetPart(0);
        auto* shader = static_cast<ERShader*>(part.GetShader());
        ASSERT_NE(shader, nullptr);
        ASSERT_NE(shader->GetTexture(0), nullptr);
        rc->Texture(shader->GetTexture(0)->GetTexture(), 0);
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

} // namespace
