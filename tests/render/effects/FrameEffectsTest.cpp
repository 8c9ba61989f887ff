// The frame effects' fades: settings ramp from where they were toward the
// target or the "off" values, the state machine steps, and the previous
// frame's drawing leaves the render states as the game expects them.
#include "render/effects/FrameEffects.h"

#include "platform/gx/GX.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/state/ENgcRenderStateCache.h"

#include <gtest/gtest.h>

namespace
{

TEST(FrameEffects, BloomThresholdRampsOverTheFadeIn)
{
    BloomNGC bloom;
    BloomSettings target;
    target.bloomThreshold = 0.5f;
    target.bloomAmp = 0.3f;
    bloom.SetTargetSettings(target);
    bloom.SetFadeInTime(2.0f);
    bloom.Enable(true);
    EXPECT_EQ(bloom.GetEffectState(), kEffectFadingIn);
    bloom.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(bloom.GetCurrent().bloomThreshold, 0.745f);
    // The other fields jump to the target.
    EXPECT_EQ(bloom.GetCurrent().bloomAmp, 0.3f);
    EXPECT_EQ(bloom.GetEffectState(), kEffectFadingIn);
    bloom.Update(0.9995f, nullptr);
    EXPECT_EQ(bloom.GetCurrent().bloomThreshold, 0.5f);
    EXPECT_EQ(bloom.GetEffectState(), kEffectFadingIn);
    bloom.Update(0.001f, nullptr);
    EXPECT_EQ(bloom.GetEffectState(), kEffectOn);
}

TEST(FrameEffects, WithoutFadeTimesOneUpdateReachesTheTarget)
{
    MotionBlurNGC blur;
    MotionBlurSettings blurTarget;
    blurTarget.colorOffset = 0.5f;
    blurTarget.previousFrameBlendAmount = 0.25f;
    blurTarget.downSampleLevel = 2;
    blur.SetTargetSettings(blurTarget);
    DepthOfFieldNGC depth;
    DepthOfFieldSettings depthTarget;
    depthTarget.tintR = 0.1f;
    depthTarget.tintG = 0.2f;
    depthTarget.tintB = 0.3f;
    depthTarget.blurFactor = 4.0f;
    depthTarget.downSampleLevel = 1;
    depth.SetTargetSettings(depthTarget);
    for (FrameEffect* effect : {static_cast<FrameEffect*>(&blur), static_cast<FrameEffect*>(&depth)})
    {
        effect->Enable(true);
        effect->Update(1.0f / 30.0f, nullptr);
        EXPECT_EQ(effect->GetEffectState(), kEffectOn);
    }
    EXPECT_EQ(blur.GetCurrent().colorOffset, 0.5f);
    EXPECT_EQ(blur.GetCurrent().previousFrameBlendAmount, 0.25f);
    EXPECT_EQ(blur.GetCurrent().downSampleLevel, 2);
    EXPECT_EQ(depth.GetCurrent().tintR, 0.1f);
    EXPECT_EQ(depth.GetCurrent().tintB, 0.3f);
    EXPECT_EQ(depth.GetCurrent().blurFactor, 4.0f);

    // Off again at once: the "off" values.
    depth.Enable(false);
    depth.Update(1.0f / 30.0f, nullptr);
    EXPECT_EQ(depth.GetEffectState(), kEffectOff);
    EXPECT_EQ(depth.GetCurrent().tintG, 1.0f);
    EXPECT_EQ(depth.GetCurrent().blurFactor, 0.0f);
}

TEST(FrameEffects, SwitchingOffWhatIsOffStartsNoFade)
{
    BloomNGC bloom;
    bloom.Enable(false);
    EXPECT_EQ(bloom.GetEffectState(), kEffectOff);
    EXPECT_EQ(bloom.GetRampTime(), -1.0f);
    bloom.Update(0.5f, nullptr);
    bloom.Enable(false);
    EXPECT_EQ(bloom.GetRampTime(), -0.5f);
}

TEST(FrameEffects, FadingOutMotionBlurDropsItsDownSamplingAtOnce)
{
    MotionBlurNGC blur;
    MotionBlurSettings target;
    target.colorOffset = 0.4f;
    target.downSampleLevel = 3;
    blur.SetTargetSettings(target);
    blur.Enable(true);
    blur.Update(0.1f, nullptr);
    ASSERT_EQ(blur.GetCurrent().downSampleLevel, 3);
    blur.SetFadeOutTime(1.0f);
    blur.Enable(false);
    blur.Update(0.1f, nullptr);
    EXPECT_EQ(blur.GetEffectState(), kEffectFadingOut);
    EXPECT_EQ(blur.GetCurrent().downSampleLevel, 0);
    // A tenth of the way from 0.4 to 0.
    EXPECT_FLOAT_EQ(blur.GetCurrent().colorOffset, 0.36f);
    EXPECT_EQ(blur.GetStart().colorOffset, 0.4f);

    // Back on while fading out: a new fade-in from where it stands.
    blur.SetFadeInTime(1.0f);
    blur.Enable(true);
    EXPECT_FLOAT_EQ(blur.GetStart().colorOffset, 0.36f);
    blur.Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(blur.GetCurrent().colorOffset, 0.38f);
}

TEST(FrameEffects, TheManagerMakesAndFreesTheConsolesThree)
{
    FrameEffectsManager manager;
    EXPECT_EQ(manager.GetBloom(), nullptr);
    manager.Init();
    ASSERT_NE(manager.GetMotionBlur(), nullptr);
    ASSERT_NE(manager.GetBloom(), nullptr);
    ASSERT_NE(manager.GetDepthOfField(), nullptr);
    EXPECT_NE(dynamic_cast<BloomNGC*>(manager.GetBloom()), nullptr);
    manager.Shutdown();
    EXPECT_EQ(manager.GetDepthOfField(), nullptr);
}

TEST(FrameEffects, ThePreviousFrameLeavesPerspectiveAndMatrixTwelve)
{
    ENgcRenderStateCache::ResetStacks();
    ENgcRenderStateCache& cache = _ngcRenderer.GetRenderStateCache();
    cache.InitToDefaults(640, 480);
    cache.projectionMode = ENgcRenderStateCache::kScreenOrtho;
    cache.SetCurrentMtx(GX_PNMTX5);
    const ENgcRSViewport viewport = cache.viewport;
    for (bool withCopy : {false, true})
    {
        if (withCopy)
            _ngcRenderer.GetAA().Init();
        DrawPrevFrameBufferToScreen();
        EXPECT_EQ(cache.projectionMode, ENgcRenderStateCache::kPerspective) << withCopy;
        EXPECT_EQ(cache.GetCurrentMtx(), GX_PNMTX4) << withCopy;
        EXPECT_FALSE(cache.viewport != viewport) << withCopy;
        EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
        EXPECT_EQ(ENgcRenderStateCache::GetViewportStackPos(), 0);
    }
    ENgcRenderStateCache::ResetStacks();
}

} // namespace
