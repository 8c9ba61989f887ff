// The demo emitter over the island: created through the effects manager at
// the demo lot, run for 30 frames of 1/30 s, the last of them through the
// displayed lot's level, where the game enters the emitter into the level's
// order table and its particles are drawn from there.
#include "engine/core/EEngine.h"
#include "engine/formats/effects/REffects.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameHouse.h"
#include "game/globals/EGlobal.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class EffectsPicture : public PictureScene
{
protected:
    EffectsPicture() : PictureScene(320, 240, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(_levelman, "levels");
        Start(g_effectsEmitterMan, "effectsEmitters");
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
        GameHouse::ReleaseLot();
        PictureScene::TearDown();
    }

    REffectsEmitter* mEmitter = nullptr;
};

TEST_F(EffectsPicture, TheDemoSmokeOverTheIslandMatchesItsGolden)
{
    std::string why;
    ASSERT_NE(GameHouse::MakeLot(1, std::make_unique<LotsLayout>(), why), nullptr) << why;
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

    BeginFrame(GXColor{40, 60, 90, 255});
    E3DWindow camera;
    Aim(camera, EVec3(20.0f, 9.0f, 3.0f), EVec3(20.0f, 14.0f, 3.5f));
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
    Execute(rc);

    ExpectGolden("smoke.png");
}

} // namespace
