/*
 * Drives a render state cache against a recording GX back end and reads the calls back as text, so
 * the tests check what is sent and in which order. A typical test settles the cache with one full
 * Apply, changes wanted values, marks them with SetModified and applies again. Apply sends nothing
 * until something is marked. Once it runs, some groups go out because they differ from what was
 * last sent, others only under their own mark. The last tests cover the static state and viewport
 * stacks, which drop saves beyond their depth.
 */
#include "render/console/state/ENgcRenderStateCache.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Each test drives a cache on a fresh processor whose calls are kept as text.
class StateCache : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order counts: the host is reset before the recorder is installed, and the static
        // stacks are emptied before a cache is built on them. The 640 by 480 defaults are the
        // values the expected lines below refer to.
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mCache = std::make_unique<ENgcRenderStateCache>();
        mCache->InitToDefaults(640, 480);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the host is reset before it goes out of
        // existence.
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    std::vector<std::string> Lines()
    {
        // Draining the processor first makes sure that calls still queued have reached the
        // recorder. The drain records a line of its own, which is dropped again below. Taking the
        // lines also empties the recorder, so a second call returns only what came in between.
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        if (!lines.empty() && lines.back() == "GXDrawDone")
            lines.pop_back();
        return lines;
    }
    // The first word of every line: which calls went out.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> names;
        // A line such as "GXSetViewport left=0 top=0" is cut at its first space. A call without
        // arguments has no space, and substr then keeps the whole line.
        for (const std::string& line : Lines())
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    // A clean cache: everything sent once.
    void Settle()
    {
        // Tests call this after setting their starting values, so that those values count as
        // already sent and only later changes show up in Lines.
        mCache->Apply(false);
        Lines();
    }

    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderStateCache> mCache;
};

std::vector<std::string> Repeat(const std::string& call, int n)
{
    return std::vector<std::string>(static_cast<std::size_t>(n), call);
}

TEST_F(StateCache, AFreshCacheSendsEveryGroupOnItsFirstApply)
{
    EXPECT_TRUE(mCache->IsInvalid());
    mCache->Apply(false);
    // The list is built in sending order, and the comparison is exact: a group that moves, repeats
    // or goes missing fails the test. In all 98 calls are expected.
    std::vector<std::string> expected = {"GXClearVtxDesc"};
    for (const std::string& s : Repeat("GXSetVtxDesc", 10))
        expected.push_back(s);
    for (const char* call : {"GXSetViewport", "GXSetScissor", "GXSetCullMode", "GXSetBlendMode", "GXSetZMode",
                             "GXSetZCompLoc", "GXSetAlphaCompare", "GXLoadPosMtxImm", "GXLoadNrmMtxImm",
                             "GXSetCurrentMtx", "GXSetProjection", "GXSetNumTevStages"})
        expected.push_back(call);
    for (const std::string& s : Repeat("GXSetTevSwapMode", 9))
        expected.push_back(s);
    // The stages go out one after another, five calls each, rather than all orders first and then
    // all colour inputs. Nine stages give 45 calls.
    for (int i = 0; i < 9; ++i)
        for (const char* call :
             {"GXSetTevOrder", "GXSetTevColorIn", "GXSetTevAlphaIn", "GXSetTevColorOp", "GXSetTevAlphaOp"})
            expected.push_back(call);
    expected.push_back("GXSetChanAmbColor");
    expected.push_back("GXSetChanMatColor");
    for (const std::string& s : Repeat("GXLoadLightObjImm", 8))
        expected.push_back(s);
    for (const std::string& s : Repeat("GXSetChanCtrl", 4))
        expected.push_back(s);
    // The current matrix slot appears a second time here, after the one sent with the position and
    // normal matrices.
    for (const char* call : {"GXSetCurrentMtx", "GXSetNumTexGens", "GXSetTexCoordGen2", "GXLoadTexMtxImm",
                             "GXLoadTexMtxImm", "GXLoadTexMtxImm", "GXLoadTexMtxImm"})
        expected.push_back(call);
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(mCache->IsModified());
    // A second Apply has nothing to do.
    mCache->Apply(false);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(StateCache, NothingMarkedSendsNothingThoughAWantedValueDiffers)
{
    Settle();
    // Plain writes to the public fields leave no mark, so Apply returns without comparing them.
    // Code that writes a field directly has to call SetModified too, or the change waits until
    // something else is marked.
    mCache->viewport.width = 320;
    mCache->cullMode = GX_CULL_BACK;
    mCache->Apply(false);
    EXPECT_TRUE(Lines().empty());
    // Any mark lets the compared groups through.
    mCache->SetModified(ENgcRenderStateCache::kViewport);
    mCache->Apply(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"GXSetViewport left=0 top=0 width=320 height=480 near=0 far=1",
                                                 "GXSetCullMode mode=back"}));
}

// One row: the scissor asked for and the line expected to reach the processor.
struct ScissorCase
{
    const char* name;
    ENgcRSScissor scissor;
    const char* line;
};

class ScissorLimit : public StateCache, public testing::WithParamInterface<ScissorCase>
{
};

// The right edge, left plus width, is held at 639 on the 640-wide screen by shortening the width.
// RightPart asks for 100 + 600 = 700, so the width becomes 639 - 100 = 539. Inside ends at 110 and
// passes unchanged.
TEST_P(ScissorLimit, NeverReachesTheLastColumn)
{
    // Settling on a tiny scissor first makes sure that each case differs from the last one sent.
    // Otherwise the whole-screen case could match the default and send nothing.
    mCache->scissor = ENgcRSScissor{1, 1, 1, 1};
    Settle();
    mCache->scissor = GetParam().scissor;
    mCache->SetModified(ENgcRenderStateCache::kScissor);
    mCache->Apply(false);
    EXPECT_EQ(Lines(), std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    StateCache, ScissorLimit,
    testing::Values(ScissorCase{"WholeScreen", {0, 0, 640, 480}, "GXSetScissor left=0 top=0 width=639 height=480"},
                    ScissorCase{"RightPart", {100, 0, 600, 480}, "GXSetScissor left=100 top=0 width=539 height=480"},
                    ScissorCase{"Inside", {10, 20, 100, 50}, "GXSetScissor left=10 top=20 width=100 height=50"}),
    [](const testing::TestParamInfo<ScissorCase>& row) { return row.param.name; });

TEST_F(StateCache, TheBlendingBitAloneResendsTheBlendMode)
{
    // The factors are stored while blending is off, so Settle sends mode none and the wanted
    // factors remain only in the cache.
    mCache->SetBlendMode(GX_BL_SRCALPHA, GX_BL_INVSRCALPHA);
    Settle();
    // Blending is off in the raster modes, so none went out; switching the
    // bit on sends the wanted mode without a mark for the pixel state.
    mCache->rasterModes |= ENgcRenderStateCache::kRasterBlend;
    // Called without a group, SetModified just lets the next Apply run; the comparison then finds
    // that the blend mode to send has changed.
    mCache->SetModified();
    mCache->Apply(false);
    EXPECT_EQ(Lines(), std::vector<std::string>{"GXSetBlendMode mode=blend src=srcalpha dst=invsrcalpha logic=0"});
    mCache->rasterModes &= ~ENgcRenderStateCache::kRasterBlend;
    mCache->SetModified();
    mCache->Apply(false);
    // With the bit off the factors go out as zero, although the cache still holds the wanted
    // source and destination.
    EXPECT_EQ(Lines(), std::vector<std::string>{"GXSetBlendMode mode=none src=zero dst=zero logic=0"});
}

TEST_F(StateCache, DitherFollowsItsRasterBit)
{
    Settle();
    // The raster bit alone is the switch here; the pixel mark makes Apply look at it.
    mCache->rasterModes |= ENgcRenderStateCache::kRasterDither;
    mCache->SetModified(ENgcRenderStateCache::kPixel);
    mCache->Apply(false);
    EXPECT_EQ(Lines(), std::vector<std::string>{"GXSetDither dither=1"});
}

TEST_F(StateCache, TheProjectionIsOrthographicWhenItsLastRowHasNoPerspective)
{
    Settle();
    // The projection matrix is static and shared by all caches, so it is cleared through the
    // class. With everything at zero, the single entry set next decides the type.
    for (auto& row : ENgcRenderStateCache::projMtx)
        for (float& v : row)
            v = 0.0f;
    ENgcRenderStateCache::projMtx[3][2] = 0.0f;
    mCache->SetModified(ENgcRenderStateCache::kProjection);
    mCache->Apply(false);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("type=orthographic"), std::string::npos) << lines[0];

    // A perspective matrix has -1 in this place, so that w becomes -z; an orthographic one has 0.
    // No other entry changes between the two applies, so the type can only come from this one.
    ENgcRenderStateCache::projMtx[3][2] = -1.0f;
    mCache->SetModified(ENgcRenderStateCache::kProjection);
    mCache->Apply(false);
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("type=perspective"), std::string::npos) << lines[0];
}

TEST_F(StateCache, APaletteApplyReloadsTheFourMatricesAndLeavesTheCurrentOne)
{
    Settle();
    // The new slot is wanted but not sent: the palette Apply below loads four pairs of position
    // and normal matrices and makes no GXSetCurrentMtx call. The change is therefore still pending
    // at the single-matrix Apply further down.
    mCache->SetCurrentMtx(GX_PNMTX5);
    mCache->Apply(true);
    std::vector<std::string> calls = Calls();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"GXLoadPosMtxImm", "GXLoadNrmMtxImm", "GXLoadPosMtxImm", "GXLoadNrmMtxImm",
                                        "GXLoadPosMtxImm", "GXLoadNrmMtxImm", "GXLoadPosMtxImm", "GXLoadNrmMtxImm"}));
    // Back to single-matrix drawing: the combined matrix with the current
    // slot, and the slot again as it differs from the one last applied.
    mCache->SetModified();
    mCache->Apply(false);
    // Matrix slots are three rows apart, so GX_PNMTX4 is slot 12, where the combined matrix goes,
    // and GX_PNMTX5 is slot 15.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"GXLoadPosMtxImm slot=12 [1 0 0 0 0 1 0 0 0 0 1 0]",
                                                 "GXLoadNrmMtxImm slot=12 [1 0 0 0 1 0 0 0 1]",
                                                 "GXSetCurrentMtx slot=15", "GXSetCurrentMtx slot=15"}));
}

TEST_F(StateCache, TheCombinedMatrixIsViewTimesModelZero)
{
    Settle();
    mCache->viewMtx[0][3] = 10.0f;    // view: translate x by 10
    mCache->modelMtx[0][0][0] = 2.0f; // model: scale x by 2
    mCache->modelMtx[0][0][3] = 1.0f; // then translate x by 1
    mCache->SetModified(ENgcRenderStateCache::kModelMtx | ENgcRenderStateCache::kViewMtx);
    mCache->Apply(false);
    std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    // The first row is view times model: x is scaled to 2 and moved by 1 + 10 = 11. Multiplied the
    // other way round, the translation would be 2 * 10 + 1 = 21.
    EXPECT_EQ(lines[0], "GXLoadPosMtxImm slot=12 [2 0 0 11 0 1 0 0 0 0 1 0]");
}

TEST_F(StateCache, TevStagesGoOutOnlyWhereTheyChanged)
{
    Settle();
    // One changed input resends the whole stage, all five calls. Stage 3 is set to what it already
    // had and stays silent, so just one set of five is expected.
    mCache->SetTevColorIn(2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    mCache->SetTevColorIn(3, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC); // as it was
    mCache->SetNumTevStages(3);
    mCache->Apply(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GXSetNumTevStages", "GXSetTevOrder", "GXSetTevColorIn",
                                                 "GXSetTevAlphaIn", "GXSetTevColorOp", "GXSetTevAlphaOp"}));
}

TEST_F(StateCache, MatricesGoOutUnderTheirMarksAndGeneratorsWhenTheyDiffer)
{
    Settle();
    // Only matrix 1 and generator 0 are changed, one from each group, so the lines show which
    // group was let through.
    mCache->texMtx[1][0][3] = 0.5f;
    mCache->texGens[0].src = GX_TG_NRM;
    mCache->SetModified();
    mCache->Apply(false);
    // The generator is compared every time; the matrix waits for its mark.
    EXPECT_EQ(Calls(), std::vector<std::string>{"GXSetTexCoordGen2"});
    mCache->SetModified(ENgcRenderStateCache::kTexMtx);
    mCache->Apply(false);
    std::vector<std::string> lines = Lines();
    // One line and not four: the mark opens the matrix group, but matrices equal to what was last
    // sent are held back. Slot 33 is the second texture matrix, as they start at 30 and are three
    // apart.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("GXLoadTexMtxImm slot=33", 0), 0u) << lines[0];
}

TEST_F(StateCache, MarkedLightsAndChannelsGoOutUncompared)
{
    Settle();
    GXLightObj light;
    // Lights are named by a bit, so index 3 goes out as light 1 << 3 = 8.
    mCache->LoadLightObjImm(light, 3);
    mCache->SetChanCtrl(1, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_NONE); // as it was
    mCache->SetChanAmbColor(GXColor{0, 0, 0, 0});                                      // as it was
    mCache->SetTevSwapMode(4, GX_TEV_SWAP3, GX_TEV_SWAP0);
    mCache->Apply(false);
    std::vector<std::string> lines = Lines();
    // The channel control is sent although its values are unchanged, because setting it marks it.
    // The ambient colour, also unchanged, sends nothing. With the swap mode and the light that
    // makes three lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("GXSetTevSwapMode stage=4", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("GXLoadLightObjImm", 0), 0u) << lines[1];
    // The space after the 8 keeps a longer number such as 80 from matching.
    EXPECT_NE(lines[1].find("light=8 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("GXSetChanCtrl channel=1", 0), 0u) << lines[2];
}

TEST_F(StateCache, RestoreStateBringsBackTheZCompareLocationWithTheAlphaCompare)
{
    Settle();
    // Saves the settled values, so the restore below has known defaults to return to.
    mCache->SaveState();
    mCache->SetAlphaCompare(GX_GREATER, 10, GX_AOP_AND, GX_LESS, 200);
    mCache->SetZCompLoc(0);
    mCache->SetZMode(0, GX_ALWAYS, 0);
    mCache->Apply(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GXSetZMode", "GXSetZCompLoc", "GXSetAlphaCompare"}));
    mCache->RestoreState();
    // The depth compare location is kept in the alpha compare record, so restoring that record has
    // to bring it back too. Otherwise the late depth test set above would stay on for later
    // drawing.
    EXPECT_EQ(mCache->GetAlphaCompare().zCompLoc, 1);
    EXPECT_EQ(mCache->GetAlphaCompare().comp0, GX_ALWAYS);
    // No SetModified is needed here: the restore has marked what it changed, so this Apply sends
    // it.
    mCache->Apply(false);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"GXSetZMode compare=1 function=lequal update=1", "GXSetZCompLoc before=1",
                                        "GXSetAlphaCompare comp0=always ref0=0 op=1 comp1=always ref1=0"}));
}

TEST_F(StateCache, ASaveBeyondTheStackDepthIsNotStored)
{
    for (int i = 0; i < ENgcRenderStateCache::kStateStackDepth; ++i)
    {
        // Each save carries its own number, so a restore shows which entry it came from.
        mCache->geometryModes = static_cast<std::uint32_t>(i);
        mCache->SaveState();
    }
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 9);
    mCache->geometryModes = 100;
    mCache->SaveState(); // the tenth in a row
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 9);
    // The tenth save was dropped without a sign, so this restore brings back 8, the ninth save,
    // and not 100. After an overflow, saves and restores no longer pair up, so callers must stay
    // within the depth.
    mCache->RestoreState();
    EXPECT_EQ(mCache->geometryModes, 8u);
    for (int i = 0; i < 8; ++i)
        mCache->RestoreState();
    EXPECT_EQ(mCache->geometryModes, 0u);
    // An empty stack restores nothing.
    mCache->geometryModes = 55;
    // The position stays at 0 instead of going negative, and the current values are left alone.
    mCache->RestoreState();
    EXPECT_EQ(mCache->geometryModes, 55u);
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
}

TEST_F(StateCache, TheViewportStackHoldsFive)
{
    // Six saves are tried with left edges 0 to 5. The sixth finds the stack full, so the first
    // restore gives 4.
    for (int i = 0; i < 6; ++i)
    {
        mCache->viewport.left = static_cast<float>(i);
        mCache->SaveViewportState();
    }
    EXPECT_EQ(ENgcRenderStateCache::GetViewportStackPos(), 5);
    mCache->RestoreViewportState();
    EXPECT_EQ(mCache->viewport.left, 4.0f);
    // Restoring must also leave its marks, since Apply sends nothing for unmarked state; both bits
    // of 0x600 are required.
    EXPECT_EQ(mCache->GetDirty() & 0x600u, 0x600u);
}

} // namespace
