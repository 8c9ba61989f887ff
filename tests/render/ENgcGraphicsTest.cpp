/*
 * Exercises the graphics device together with a renderer and a scheduler, reading results back
 * from the device's getters and from the renderer's handler counts, textures and clear colour. The
 * fixture builds the renderer first, because the scheduler and the device both take its pointer.
 * The render state stacks and the GX host state outlive any one fixture, so they are reset before
 * and after each test. The screen is set to 640 by 448 while the render state cache starts at 640
 * by 480.
 */
#include "render/ENgcGraphics.h"

#include "engine/core/EScheduler.h"
#include "engine/core/EViewport.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/math/TRect.h"
#include "platform/gx/GXBackend.h"
#include "render/ENgcScheduler.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/EDL.h"
#include "render/context/ERC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

// Puts a texture straight into the layer table, so a test can choose what each stage holds without
// going through the renderer's own selection call.
class StageRenderer : public ENgcRenderer
{
public:
    void Select(ETexture* texture, int stage) { mLayerTextures[stage] = texture; }
};

// A list that says when it is freed.
class WatchedDL : public ENgcDL
{
public:
    explicit WatchedDL(bool& freed) : mFreed(freed) {}
    ~WatchedDL() override { mFreed = true; }

private:
    // A reference to the test's own flag, which must therefore outlive the list.
    bool& mFreed;
};

class Device : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<StageRenderer>();
        mRenderer->GetRenderStateCache().InitToDefaults(640, 480);
        mScheduler = std::make_unique<ENgcScheduler>(mRenderer.get());
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        mDevice->SetScreenSize(640, 448);
    }
    void TearDown() override
    {
        // The device and the scheduler hold on to a renderer they do not own, so they go before
        // it, and the GX host is reset only when all three are gone.
        mDevice.reset();
        mScheduler.reset();
        mRenderer.reset();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    std::unique_ptr<StageRenderer> mRenderer;
    std::unique_ptr<ENgcScheduler> mScheduler;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(Device, WidescreenSetsOffsetsAndAspectAndOffRestoresThem)
{
    mDevice->SetWiiWideScreen(true);
    EXPECT_TRUE(mDevice->GetWiiWideScreen());
    // The scaled offset is the plain one over the screen width: 100 / 640 = 0.15625. The aspect is
    // a fixed 16:9 or 4:3, since 640 / 448 would give neither.
    EXPECT_FLOAT_EQ(mDevice->GetWiiWideScreenXOffset(), 100.0f);
    EXPECT_FLOAT_EQ(mDevice->GetWiiWideScreenXOffsetScaled(), 0.15625f);
    EXPECT_FLOAT_EQ(mDevice->GetWiiWideScreenXScale(), 0.888889f);
    EXPECT_FLOAT_EQ(mDevice->GetScreenAspect(), 16.0f / 9.0f);
    EXPECT_EQ(GetWidescreenOffset(), 100);

    mDevice->SetWiiWideScreen(false);
    EXPECT_FLOAT_EQ(mDevice->GetScreenAspect(), 4.0f / 3.0f);
    EXPECT_EQ(mDevice->GetWiiWideScreenXOffset(), 0.0f);
    EXPECT_EQ(mDevice->GetWiiWideScreenXOffsetScaled(), 0.0f);
    EXPECT_EQ(mDevice->GetWiiWideScreenXScale(), 1.0f);
    EXPECT_EQ(GetWidescreenOffset(), 0);
}

TEST_F(Device, ComputeViewportMapsTheRectangleWithNearAtOneAndFarAtZero)
{
    EViewport vp;
    mDevice->ComputeViewport(vp, TRect<float>{0.0f, 0.0f, 640.0f, 480.0f});
    // Scale is half the rectangle's size and offset is its centre. Y is negated so that +1 lands
    // on the top edge: -240 * 1 + 240 = 0. Depth runs backwards: -1 gives 0.5 + 0.5 = 1 and +1
    // gives 0.
    EXPECT_EQ(vp.scale, EVec4(320.0f, -240.0f, -0.5f, 1.0f));
    EXPECT_EQ(vp.offset, EVec4(320.0f, 240.0f, 0.5f, 0.0f));
    mDevice->ComputeViewport(vp, TRect<float>{100.0f, 50.0f, 300.0f, 150.0f});
    // From 100 to 300 is a half width of 100 about 200, and from 50 to 150 a half height of 50
    // about 100.
    EXPECT_EQ(vp.scale, EVec4(100.0f, -50.0f, -0.5f, 1.0f));
    EXPECT_EQ(vp.offset, EVec4(200.0f, 100.0f, 0.5f, 0.0f));
}

TEST_F(Device, TheSeventeenthCensorRectIsDroppedAndDrawingEmptiesThem)
{
    for (int i = 0; i < 17; ++i)
        mDevice->SetCensorRect(EVec3(0.01f * i, 0.0f, 0.0f), EVec3(0.01f * i + 0.01f, 0.01f, 0.0f), false);
    EXPECT_EQ(mDevice->GetCensorRectCount(), 16);
    // The last slot still holds the rectangle of i = 15, so a full table refuses the newcomer and
    // does not overwrite an older entry.
    EXPECT_FLOAT_EQ(mDevice->GetCensorRect(15).min.x, 0.15f);
    mDevice->DrawCensorRects(nullptr);
    EXPECT_EQ(mDevice->GetCensorRectCount(), 0);
    // After drawing, the table takes rectangles again, even one whose corners coincide.
    mDevice->SetCensorRect(EVec3(), EVec3(), true);
    EXPECT_EQ(mDevice->GetCensorRectCount(), 1);
}

TEST_F(Device, ClosingTheImmediateContextRunsItAndForgetsIt)
{
    ERC* rc = mDevice->Open(RC_IMMEDIATE);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(mDevice->GetImmediateContext(), rc);
    rc->SaveState();
    // The count is taken before closing, so that the check sees just the one end command that
    // Close adds.
    std::uint64_t ends = mRenderer->GetHandlerRuns(DL_End);
    EXPECT_EQ(mDevice->Close(rc), nullptr);
    EXPECT_EQ(mDevice->GetImmediateContext(), nullptr);
    EXPECT_EQ(mRenderer->GetHandlerRuns(DL_End), ends + 1);
    EXPECT_EQ(mRenderer->GetHandlerRuns(DL_SaveState), 1u);
    // The one immediate context is reused.
    EXPECT_EQ(mDevice->Open(RC_IMMEDIATE), rc);
    mDevice->Close(rc);
    // The recorded save has no matching restore, so the stacks are emptied here.
    ENgcRenderStateCache::ResetStacks();
}

TEST_F(Device, ClosingARetainedContextAnswersItsListUnrun)
{
    ERC* rc = mDevice->Open(RC_RETAINED);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(mDevice->GetImmediateContext(), nullptr);
    // Closing a retained context hands its list to the caller, who has to destroy it; the
    // immediate context answers null because its list has already been run.
    EDL* list = mDevice->Close(rc);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mRenderer->GetHandlerRuns(DL_End), 0u);
    mDevice->Destroy(list);
    EXPECT_EQ(mDevice->Close(nullptr), nullptr);
}

TEST_F(Device, DestroyingTheTextureOnStageOneDeselectsBothStages)
{
    auto* first = new ETexture;
    auto* second = new ETexture;
    mRenderer->Select(first, 0);
    mRenderer->Select(second, 1);
    // Destroy also frees the texture, which is why only the first one is deleted below. Stage 0 is
    // cleared too, although its own texture lives on.
    mDevice->Destroy(second);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), nullptr);
    EXPECT_EQ(mRenderer->GetCurrentTexture(1), nullptr);
    delete first;
}

TEST_F(Device, AListQueuedWithTheDeleteFlagHasRunAndIsFreedOnReturn)
{
    bool freed = false;
    auto* list = new WatchedDL(freed);
    // The smallest list that can run: one zeroed entry holding the end command. The block comes
    // from the list itself, so it is not freed separately.
    auto* block = static_cast<EDLEntry*>(list->AllocFlushable(kDLBlockBytes, kDLBlockAlignment));
    std::memset(block, 0, sizeof(EDLEntry));
    block->op = DL_End;
    list->SetStart(block);
    // The list may not be touched after this call, so the test looks only at the flag and the
    // renderer's count.
    mDevice->Execute(list, true);
    EXPECT_EQ(mRenderer->GetHandlerRuns(DL_End), 1u);
    EXPECT_TRUE(freed);
}

TEST_F(Device, AFreedSchedulerRecordReadsDDPastItsLink)
{
    ESchedCommand* command = mScheduler->AllocSchedCommand();
    ASSERT_NE(command, nullptr);
    // Gives the record contents other than the fill byte, so that the check below can tell that
    // freeing overwrote them.
    command->kind = 4;
    command->arg[0] = 0x1234;
    mScheduler->FreeSchedCommand(command);
    const auto* bytes = reinterpret_cast<const unsigned char*>(command);
    // The first pointer's worth of bytes is the link to the next free record, so the fill is
    // checked only from there on.
    for (std::size_t i = sizeof(void*); i < sizeof(ESchedCommand); ++i)
        EXPECT_EQ(bytes[i], 0xDD) << "byte " << i;
    mScheduler->FreeSchedCommand(nullptr);
}

TEST_F(Device, BackgroundColourReachesTheRendererAndTheClearRequest)
{
    mDevice->SetBackgroundColor(EVec3(1.0f, 0.0f, 0.0f), 255, false);
    EXPECT_FALSE(mDevice->FrameBufferClearRequestFlag());
    GXColor c = mRenderer->GetClearColor();
    EXPECT_EQ(c.r, 255);
    // The alpha passed in is halved and truncated, 255 to 127, while a red of 1.0 becomes the full
    // 255.
    EXPECT_EQ(c.a, 127);
    mScheduler->QueueSetupFrameBuffer(0);
    EXPECT_FALSE(mDevice->FrameBufferClearFlag());
}

TEST_F(Device, NormalMapMatrixTakesNormalsToTextureSpace)
{
    const EMat4& m = mDevice->GetNormalMapMatrix();
    // The translation sits in the last row: x and y become 0.5 * n + 0.5, so -1 goes to 0 and +1
    // to 1, while z drops out and leaves a constant 1.
    const float expected[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.5f, 1, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
}

} // namespace
