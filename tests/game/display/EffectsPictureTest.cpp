// The demo emitter over the island: created through the effects manager at
// the demo lot, run for 30 frames of 1/30 s, the last of them through the
// displayed lot's level, where the game enters the emitter into the level's
// order table and its particles are drawn from there.
#include "engine/core/EEngine.h"
#include "engine/formats/effects/REffects.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameHouse.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

class EffectsPicture : public ResourceDisc
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        setenv("LP_NUM_THREADS", "2", 0);
        ResourceDisc::SetUp();
        StartOnContent(TAVS_CONTENT_DIR);
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_levelman, "levels");
        Start(g_effectsEmitterMan, "effectsEmitters");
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
        Effects::InitializeEffectsSystem();
    }
    void TearDown() override
    {
        // The manager frees what it deleted a few frames later: run those
        // frames, so that no emitter outlives the device it drew with.
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.DeleteAll();
        for (int frame = 0; frame < 16 && effects.GetDeletionCount() > 0; ++frame)
        {
            ++_framecount;
            effects.Update(0.0f);
        }
        if (mEmitter)
            g_effectsEmitterMan.DelRef(mEmitter, kDelRefDefault);
        GameHouse::Destroy();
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

    std::unique_ptr<GXGLBackend> mBackend;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
    REffectsEmitter* mEmitter = nullptr;
};

TEST_F(EffectsPicture, TheDemoSmokeOverTheIslandMatchesItsGolden)
{
    std::string why;
    ASSERT_NE(GameHouse::Create(1, std::make_unique<LotsLayout>(), why), nullptr) << why;
    GameHouse::Enter();
    ERLevel* level = GameHouse::GetLevel();
    ASSERT_NE(level, nullptr);
    mEmitter = static_cast<REffectsEmitter*>(g_effectsEmitterMan.AddRef("demo_smoke"));
    ASSERT_NE(mEmitter, nullptr);

    // On the demo lot, in front of the camera.
    Effects::Effect::ClientParams params;
    params.transform.SetRow(3, EVec3(20.0f, 14.0f, 2.0f), 1.0f);
    Effects::SetSeed2(7);
    Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
    auto* emitter = static_cast<Effects::FastParticleEmitter*>(effects.CreateEffect(*mEmitter, &params));
    ASSERT_NE(emitter, nullptr);
    _dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 29; ++frame)
    {
        ++_framecount;
        effects.Update(_dt);
    }
    ASSERT_GT(emitter->GetLiveCount(), 0);

    _UseHardwareLight = 1;
    ENgcRenderStateCache& cache = mRenderer->GetRenderStateCache();
    cache.InitToDefaults(kWidth, kHeight);
    mRenderer->InitGXVertexFormats();
    cache.Invalidate();
    GXSetNumChans(1);
    GXSetCopyClear(GXColor{40, 60, 90, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXCopyDisp(xfb.data(), true);

    E3DWindow camera;
    camera.SetProjection(50.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 4000.0f);
    camera.SetLookAt(EVec3(20.0f, 9.0f, 3.0f), EVec3(20.0f, 14.0f, 3.5f), EVec3(0.0f, 0.0f, 1.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    camera.Select(rc);
    rc->ZTest(true, 2, 0, 0);
    // The thirtieth frame: the level updates the effects and draws the
    // smoke from its order table.
    ++_framecount;
    const int emitted = emitter->GetEmitted();
    level->Draw(rc);
    EXPECT_GE(emitter->GetEmitted(), emitted);
    EXPECT_EQ(level->GetOrderTableCount(), 0);
    if (EDL* list = mDevice->Close(rc))
        mDevice->Execute(list, true);

    GXCopyDisp(xfb.data(), true);
    GXDrawDone();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-game-smoke-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, std::string(TAVS_GOLDEN_DIR) + "/smoke.png", report)) << report;
}

} // namespace
