// The demo disc's overhead pieces drawn headless: the marker's gem over the
// selected tav's head, a half-filled skill meter over another tav's and a
// two-digit number over an object; the picture matches its golden.
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/Glimmet.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "tests/presentation/overhead/OverheadFixture.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace overheadtest;

namespace
{

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

class OverheadPicture : public ResourceDisc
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
        EShader::DirtyShader();
    }
    void TearDown() override
    {
        Glimmet::ShutdownAll();
        for (ERShader* shader : mShaders)
            _shaderman.DelRef(shader, kDelRefDefault);
        _UseHardwareLight = 1;
        if (mRenderer)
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

    // Loaded now, so that the sprites find them held.
    void Preload(const char* shader)
    {
        auto* loaded = static_cast<ERShader*>(_shaderman.AddRef(shader));
        ASSERT_NE(loaded, nullptr) << shader;
        mShaders.push_back(loaded);
    }

    Services services;
    std::vector<ERShader*> mShaders;
    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(OverheadPicture, MarkerOverTheSelectedTavAHalfFilledMeterAndANumberMatchTheirGolden)
{
    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{70, 90, 120, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    Preload("SEVEN_SEGMENT_4");
    Preload("SEVEN_SEGMENT_2");
    E3DWindow camera;
    camera.SetProjection(40.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 100.0f);
    services.eye = EVec3(3.0f, 1.2f, 2.0f);
    services.target = EVec3(3.0f, 3.0f, 1.7f);
    camera.SetLookAt(services.eye, services.target, EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});

    // The selected tav on the left under the marker.
    Thing selected(true);
    FakeTav selectedTav;
    services.tavs[&selected] = &selectedTav;
    services.selected = &selected;
    Glimmet::StartupAll();
    selectedTav.GrabGlimmet();
    Glimmet* marker = Glimmet::GetGlimmet();
    ASSERT_NE(marker->GetModel()->GetModel(), nullptr) << "the gem did not load";
    const EVec3 head(2.3f, 3.0f, 1.1f);
    marker->SetTargetPos(&head);
    marker->Update(0);

    // Another tav on the right learning: its meter half full, shown.
    Thing learner(true);
    FakeTav learnerTav;
    services.tavs[&learner] = &learnerTav;
    ESpriteRender meter(&learner);
    meter.SetSkillmeterValue(0.5f);
    meter.SetSkillMeterState(10);
    meter.SetSkillMeterState(0);
    meter.SetSkillMeterState(1);
    ASSERT_NE(meter.GetMeterModel(), nullptr) << "the meter did not load";
    services.dt = 0.35f;
    meter.UpdateSkillMeter();
    ASSERT_EQ(meter.GetMeterState(), ESpriteRender::kSkillShown);

    // A number over an object between them.
    EHouse house(EVec2(), 0, false);
    SetCurHouse(&house);
    Thing lamp;
    lamp.Slot().SetSprite(1042, 1, false);
    lamp.Slot().ActivateForever();
    services.instanceCentre = EVec3(3.0f, 3.0f, 0.0f);
    lamp.Slot().z = 1.3f;
    ESpriteRender number(&lamp);
    number.SetSprite();

    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
    marker->Draw(rc);
    services.overheadPoint = EVec3(3.7f, 3.0f, 1.4f);
    meter.DrawSkillMeter(rc);
    rc->DisableGeometryModes(ENgcRenderer::kGeomLighting);
    number.DrawDirectly(rc);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);
    SetCurHouse(nullptr);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-overhead-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/overhead.png", report)) << report;
}

} // namespace
