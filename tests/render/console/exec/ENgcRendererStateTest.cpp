/*
 * Runs single state commands through the renderer's executor and checks what they leave in the
 * render state cache, in the renderer's own fields or in the recorded GX calls. Most tests build
 * one entry, run it with an End behind it and read the cache back, so nothing is drawn. Commands
 * also raise dirty flags for lighting, texture stages and cache sections. A test that looks at
 * such a flag after earlier changes clears it first with Settle, or the answer would say nothing
 * about the command under test. Textures and shaders are set by direct calls where their return
 * values or pass settings matter.
 */
#include "render/console/exec/ENgcRenderer.h"

#include "engine/formats/graphics/EShader.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/context/ERenderTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

class StateCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        // The frame size given here is what a null scissor falls back to later.
        Cache().InitToDefaults(640, 480);
    }
    void TearDown() override
    {
        mRenderer.reset();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    ENgcRenderStateCache& Cache() { return mRenderer->GetRenderStateCache(); }
    // Builds an entry from plain integers. The opcode and the three small arguments are cut to a
    // byte, while the word keeps 64 bits and can hold either flags or a pointer.
    static EDLEntry Entry(int op, std::uint64_t word = 0, int b1 = 0, int b2 = 0, int b3 = 0)
    {
        EDLEntry e{};
        e.op = static_cast<std::uint8_t>(op);
        e.b1 = static_cast<std::uint8_t>(b1);
        e.b2 = static_cast<std::uint8_t>(b2);
        e.b3 = static_cast<std::uint8_t>(b3);
        e.word = word;
        return e;
    }
    // Runs one command through the executor's table.
    void Run(EDLEntry e)
    {
        // Execute runs until it meets an End, so the command must not stand alone. The End
        // directly behind it also means this helper suits commands whose record is a single entry.
        EDLEntry list[2] = {e, Entry(DL_End)};
        mRenderer->Execute(list);
    }
    static std::uint64_t Ptr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
    // The lighting and stage flags cleared, as after a draw.
    void Settle() { mRenderer->LightAndTevSetup(); }
    // Returns the GX calls made since the last time and empties the recorder, so a call whose
    // result is ignored discards what came before. GXDrawDone flushes first, and its own line is
    // taken off again.
    std::vector<std::string> GXLines()
    {
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        if (!lines.empty() && lines.back() == "GXDrawDone")
            lines.pop_back();
        return lines;
    }

    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
};

struct CullCase
{
    const char* name;
    int op;
    // The modes in force before the command runs.
    std::uint32_t start;
    std::uint32_t bits; // as the recorder stores them
    int cull;
};

class CullTable : public StateCommands, public testing::WithParamInterface<CullCase>
{
};

// The starting word is written straight into the cache, so the outcome depends only on the row and
// not on what the defaults are.
TEST_P(CullTable, TheNewWordsCullBitsChooseTheMode)
{
    const CullCase& c = GetParam();
    Cache().geometryModes = c.start;
    Run(Entry(c.op, c.bits));
    EXPECT_EQ(Cache().cullMode, c.cull);
    EXPECT_TRUE(Cache().IsModified());
    EXPECT_TRUE(mRenderer->IsTevDirty());
}

// The opcode matters as much as the bits. Enable turns 0x4 into front and 0x2 into back, while Set
// and Disable turn the same bits into the opposite face. Disable receives a mask of the bits to
// keep: 0x6 with ~0x2 leaves 0x4, which gives back. With both bits left, Enable and Set cull
// everything but Disable culls nothing.
INSTANTIATE_TEST_SUITE_P(
    StateCommands, CullTable,
    testing::Values(CullCase{"EnableFrontOnly", DL_EnableGeometryModes, 0, 0x4, GX_CULL_FRONT},
                    CullCase{"EnableBackOnly", DL_EnableGeometryModes, 0, 0x2, GX_CULL_BACK},
                    CullCase{"EnableBoth", DL_EnableGeometryModes, 0x2, 0x4, GX_CULL_ALL},
                    CullCase{"SetFrontOnly", DL_SetGeometryModes, 0x2, 0x4, GX_CULL_BACK},
                    CullCase{"SetBackOnly", DL_SetGeometryModes, 0, 0x2, GX_CULL_FRONT},
                    CullCase{"SetBoth", DL_SetGeometryModes, 0, 0x6, GX_CULL_ALL},
                    CullCase{"DisableLeavingBoth", DL_DisableGeometryModes, 0x7, ~0x1u, GX_CULL_NONE},
                    CullCase{"DisableLeavingFront", DL_DisableGeometryModes, 0x6, ~0x2u, GX_CULL_BACK},
                    CullCase{"DisableLeavingBack", DL_DisableGeometryModes, 0x6, ~0x4u, GX_CULL_FRONT},
                    CullCase{"SetNeither", DL_SetGeometryModes, 0x6, 0x8, GX_CULL_NONE}),
    [](const testing::TestParamInfo<CullCase>& row) { return std::string(row.param.name); });

TEST_F(StateCommands, OnlyAChangeOfTheLightingBitsDirtiesTheLighting)
{
    Settle();
    Run(Entry(DL_SetGeometryModes, 0x8));
    EXPECT_TRUE(mRenderer->IsLightingDirty());

    // Starting from 0x4008, the next command changes only bit 0x1, so the lighting has no reason
    // to be rebuilt although the stored word does change.
    Cache().geometryModes = 0x4008;
    Settle();
    Run(Entry(DL_SetGeometryModes, 0x4008 | 0x1));
    EXPECT_FALSE(mRenderer->IsLightingDirty());
    EXPECT_EQ(Cache().geometryModes, 0x4009u);
}

// Set replaces the word, Enable ors into it and Disable ands with its mask: 0x41, then 0x841, then
// 0x840.
TEST_F(StateCommands, RasterModesCombineWithTheWord)
{
    Run(Entry(DL_SetRasterModes, 0x41));
    Run(Entry(DL_EnableRasterModes, 0x800));
    Run(Entry(DL_DisableRasterModes, ~0x1u));
    EXPECT_EQ(Cache().rasterModes, 0x840u);
    EXPECT_TRUE(Cache().GetDirty() & ENgcRenderStateCache::kPixel);
}

// The sides are stored as left, top, right, bottom. The width is 110 - 10 + 2 = 102 and the height
// 70 - 20 + 2 = 52.
TEST_F(StateCommands, TheScissorKeepsTwoPixelsMoreThanItsRectangle)
{
    TRect<float> r;
    r[0] = 10;
    r[1] = 20;
    r[2] = 110;
    r[3] = 70;
    Run(Entry(DL_Scissor, Ptr(&r)));
    const ENgcRSScissor& s = Cache().scissor;
    EXPECT_EQ(s.left, 10u);
    EXPECT_EQ(s.top, 20u);
    EXPECT_EQ(s.width, 102u);
    EXPECT_EQ(s.height, 52u);
    EXPECT_TRUE(Cache().GetDirty() & ENgcRenderStateCache::kScissor);

    // Inverted sides give nothing rather than a huge unsigned width.
    r[2] = 0;
    // The right side is now 0 and the left still 10, so the width would be -10 + 2 = -8. It has to
    // be held at zero before it becomes unsigned.
    Run(Entry(DL_Scissor, Ptr(&r)));
    EXPECT_EQ(Cache().scissor.width, 0u);
}

TEST_F(StateCommands, ANullScissorMeansTheWholeFrameBuffer)
{
    // An odd rectangle goes in first, so the full frame found afterwards must have come from the
    // command.
    Cache().scissor = ENgcRSScissor{5, 5, 5, 5};
    Run(Entry(DL_Scissor, 0));
    const ENgcRSScissor& s = Cache().scissor;
    EXPECT_EQ(s.left, 0u);
    EXPECT_EQ(s.top, 0u);
    EXPECT_EQ(s.width, 640u);
    EXPECT_EQ(s.height, 480u);
}

// Left is 320 - 320 = 0 and the width 2 x 320 = 640. The vertical scale is negative, so its size
// counts: top is 224 - 224 = 0 and the height 2 x 224 = 448.
TEST_F(StateCommands, TheViewportComesFromHalfSizeAndCentre)
{
    EViewport v;
    v.scale = EVec4(320, -224, 0, 0);
    v.offset = EVec4(320, 224, 0, 0);
    Run(Entry(DL_Viewport, Ptr(&v)));
    const ENgcRSViewport& r = Cache().viewport;
    EXPECT_FLOAT_EQ(r.left, 0);
    EXPECT_FLOAT_EQ(r.top, 0);
    EXPECT_FLOAT_EQ(r.width, 640);
    EXPECT_FLOAT_EQ(r.height, 448);
    EXPECT_FLOAT_EQ(r.nearZ, 0);
    EXPECT_FLOAT_EQ(r.farZ, 1);
    EXPECT_TRUE(Cache().GetDirty() & ENgcRenderStateCache::kViewport);
}

struct CompareCase
{
    int op;
    int byte2;
    GXCompare expected;
};

class CompareMaps : public StateCommands, public testing::WithParamInterface<CompareCase>
{
};

// The same byte means different things to the two commands: 2 is less-or-equal for the depth test
// but less for the alpha test, and 3 is the reverse. One shared table would break one of them.
TEST_P(CompareMaps, TheRecordedByteSelectsTheCompare)
{
    const CompareCase& c = GetParam();
    Run(Entry(c.op, 0, 1, c.byte2, 0));
    if (c.op == DL_ZTest)
        EXPECT_EQ(Cache().GetZMode().function, c.expected);
    else
        EXPECT_EQ(Cache().GetAlphaCompare().comp0, c.expected);
}

INSTANTIATE_TEST_SUITE_P(StateCommands, CompareMaps,
                         testing::Values(CompareCase{DL_ZTest, 2, GX_LEQUAL}, CompareCase{DL_ZTest, 3, GX_LESS},
                                         CompareCase{DL_ZTest, 6, GX_GREATER}, CompareCase{DL_AlphaTest, 2, GX_LESS},
                                         CompareCase{DL_AlphaTest, 3, GX_LEQUAL},
                                         CompareCase{DL_AlphaTest, 7, GX_NEQUAL}));

TEST_F(StateCommands, ZTestWritesUnlessItsThirdByteIsSet)
{
    // The third byte switches depth writes off, so the last field of the expected mode is its
    // inverse. GetDepthTest still returns the byte as it was recorded.
    Run(Entry(DL_ZTest, 0, 1, 5, 1));
    EXPECT_EQ(Cache().GetZMode(), (ENgcRSZMode{1, GX_GEQUAL, 0}));
    EXPECT_EQ(mRenderer->GetDepthTest()[2], 1);
    Run(Entry(DL_ZTest, 0, 0, 2, 0));
    EXPECT_EQ(Cache().GetZMode(), (ENgcRSZMode{0, GX_LEQUAL, 1}));
}

// A pixel's alpha is known only after texturing. While the test is on, the depth compare must wait
// until then, or rejected pixels would already have written their depth. With the test off every
// pixel passes, and the compare can move back in front of texturing.
TEST_F(StateCommands, AlphaTestMovesTheDepthCompareAroundTexturing)
{
    Run(Entry(DL_AlphaTest, 0, 1, 5, 128));
    EXPECT_EQ(Cache().GetAlphaCompare().ref0, 128);
    EXPECT_EQ(Cache().GetAlphaCompare().op, GX_AOP_AND);
    EXPECT_EQ(Cache().GetAlphaCompare().zCompLoc, 0);
    Run(Entry(DL_AlphaTest, 0, 0, 5, 128));
    EXPECT_EQ(Cache().GetAlphaCompare().comp0, GX_ALWAYS);
    EXPECT_EQ(Cache().GetAlphaCompare().ref0, 0);
    EXPECT_EQ(Cache().GetAlphaCompare().zCompLoc, 1);
}

class CountingTexture : public ENgcTexture
{
public:
    explicit CountingTexture(int maps) : mMaps(maps) {}
    int GetTEXCount() const override { return mMaps; }
    bool Lock() override
    {
        ++locks;
        return true;
    }
    void Unlock() override { --locks; }
    void Select(int stage, int base) override
    {
        selectedStage = stage;
        selectedBase = base;
    }
    int locks = 0;
    int selectedStage = -1;
    int selectedBase = -1;

private:
    int mMaps;
};

TEST_F(StateCommands, ANullTextureAnswersMinusOneAndCountsDownOnlyAFilledStage)
{
    // Clearing a stage that is already empty must not push the count of filled stages below zero.
    EXPECT_EQ(mRenderer->SetTexture(nullptr, 0), -1);
    EXPECT_EQ(mRenderer->GetStagesWithTexture(), 0);

    CountingTexture t(1);
    // The answer for a real texture is its first coordinate index, which is 0 on the lowest stage,
    // so -1 is free to mean no texture.
    EXPECT_EQ(mRenderer->SetTexture(&t, 0), 0);
    EXPECT_EQ(mRenderer->GetStagesWithTexture(), 1);
    EXPECT_EQ(t.locks, 1);
    EXPECT_EQ(mRenderer->SetTexture(nullptr, 0), -1);
    EXPECT_EQ(mRenderer->GetStagesWithTexture(), 0);
    EXPECT_EQ(t.locks, 0);
    EXPECT_EQ(mRenderer->GetCurrentTexture(0), nullptr);
}

TEST_F(StateCommands, AStageReadsCoordinatesAfterThoseOfTheStagesBelow)
{
    // The first texture uses two maps and takes coordinates 0 and 1, so the one on stage 1 starts
    // at 2.
    CountingTexture twoMaps(2);
    CountingTexture second(1);
    Run(Entry(DL_Texture, Ptr(&twoMaps), 0));
    Run(Entry(DL_Texture, Ptr(&second), 1));
    EXPECT_EQ(second.selectedStage, 1);
    EXPECT_EQ(second.selectedBase, 2);
    // Setting a texture again on a stage that is already filled returns the same base and does not
    // count the stage twice.
    EXPECT_EQ(mRenderer->SetTexture(&second, 1), 2);
    EXPECT_EQ(mRenderer->GetStagesWithTexture(), 2);
}

TEST_F(StateCommands, ModelMatricesFillTheTableAndPaletteIndicesPickFromIt)
{
    // Each matrix moves x by its own index, so the translation found in a slot tells which matrix
    // was picked.
    std::vector<EMat4> m(255);
    for (int i = 0; i < 255; ++i)
        m[static_cast<std::size_t>(i)].Translate(EVec3(static_cast<float>(i), 1, 2));
    // The count byte reaches 255, the table only 248.
    Run(Entry(DL_ModelMatrices, Ptr(m.data()), 255));
    EXPECT_EQ(mRenderer->GetModelMatrixCount(), ENgcRenderer::kMaxModelMatrices);

    EDLEntry palette = Entry(DL_ModelMatrixIndices);
    // Indices 7 and 247 lie inside the table, 247 being its last entry. Indices 254 and 250 lie
    // past the 248 stored matrices, and the checks below show that such a slot gets an identity.
    palette.SetWordBytes(7, 254, 247, 250);
    // Filling the table has already run, so the flags are cleared here to show that picking the
    // indices raises them by itself.
    Settle();
    Run(palette);
    // The translation lands in the fourth column.
    EXPECT_FLOAT_EQ(Cache().modelMtx[0][0][3], 7);
    EXPECT_FLOAT_EQ(Cache().modelMtx[0][1][3], 1);
    EXPECT_FLOAT_EQ(Cache().modelMtx[1][0][3], 0);
    EXPECT_FLOAT_EQ(Cache().modelMtx[1][0][0], 1);
    EXPECT_FLOAT_EQ(Cache().modelMtx[2][0][3], 247);
    EXPECT_TRUE(Cache().GetDirty() & ENgcRenderStateCache::kModelMtx);
    EXPECT_TRUE(mRenderer->IsTevDirty());
}

TEST_F(StateCommands, TheProjectionGivesTheFogItsPlanesAndPerspective)
{
    EMat4 p;
    p.Projection(60, 4.0f / 3.0f, 1.0f, 100.0f);
    // Another mode is set first, so that the command is seen to change it.
    Cache().projectionMode = ENgcRenderStateCache::kRectOrtho;
    Run(Entry(DL_ProjectionMatrix, Ptr(&p)));
    EXPECT_EQ(Cache().projectionMode, ENgcRenderStateCache::kPerspective);
    // EMat4 keeps its translation in the fourth row and GX in the fourth column, so the matrix is
    // transposed on the way. Both planes are then worked out from the two depth terms alone.
    EXPECT_FLOAT_EQ(ENgcRenderStateCache::projMtx[2][3], p.m[3][2]);
    EXPECT_FLOAT_EQ(mRenderer->GetProjNear(), p.m[3][2] / (p.m[2][2] - 1.0f));
    EXPECT_FLOAT_EQ(mRenderer->GetProjFar(), p.m[3][2] / p.m[2][2]);
}

// GX lighting works in eye space, so a new view matrix makes the lights already set up out of date
// even when none of them has changed.
TEST_F(StateCommands, TheViewMatrixDirtiesTheLighting)
{
    EMat4 v;
    v.Translate(EVec3(1, 2, 3));
    Settle();
    Run(Entry(DL_ViewMatrix, Ptr(&v)));
    EXPECT_FLOAT_EQ(Cache().viewMtx[2][3], 3);
    EXPECT_TRUE(mRenderer->IsLightingDirty());
    EXPECT_TRUE(Cache().GetDirty() & ENgcRenderStateCache::kViewMtx);
}

TEST_F(StateCommands, CombineAndBlendBytesGoToTheirPasses)
{
    Settle();
    // The third small argument chooses the pass and the word holds the mode. Repeating the same
    // mode further down must leave the stages clean, so no set-up is repeated for nothing.
    Run(Entry(DL_SetCombineMode, 3, 0, 0, 1));
    EXPECT_EQ(mRenderer->GetPassDef(1).byteA, 3);
    EXPECT_TRUE(mRenderer->IsTevDirty());
    Settle();
    Run(Entry(DL_SetCombineMode, 3, 0, 0, 1));
    EXPECT_FALSE(mRenderer->IsTevDirty());

    // The low byte 0x44 is the blend mode and the byte above it, 0x7F, the alpha level. The pass
    // argument is left at 0.
    Run(Entry(DL_SetBlendMode, 0x7F44));
    EXPECT_EQ(mRenderer->GetPassDef(0).blendMode, 0x44);
    EXPECT_EQ(mRenderer->GetPassDef(0).alphaLevel, 0x7F);
}

TEST_F(StateCommands, StencilMasksWritesAndChoosesDestinationAlphaFactors)
{
    // Throws away the calls made during set-up, so the lines searched below come from the stencil
    // command.
    GXLines();
    Run(Entry(DL_Stencil, 0, 1, 2, 1));
    std::vector<std::string> lines = GXLines();
    // The alpha update and destination alpha go straight to GX and appear in the recorder, while
    // the blend factors wait in the cache and are read from there.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GXSetAlphaUpdate update=0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GXSetDstAlpha enable=1 alpha=64"), lines.end());
    EXPECT_EQ(Cache().GetBlendMode().src, GX_BL_DSTALPHA);
    EXPECT_EQ(Cache().GetBlendMode().dst, GX_BL_INVDSTALPHA);
}

// The argument called passFlags fills the pass's option field. The field that is itself called
// passFlags gets a fixed 0x40, which comes back as the raster modes in the threshold test.
EShaderDef PassDef(std::uint8_t passFlags, float threshold)
{
    EShaderDef def;
    def.passes[0].option = passFlags;
    def.passes[0].alphaThreshold = threshold;
    def.passes[0].passFlags = 0x40;
    return def;
}

// A shader made from a definition, as the device makes one.
struct MadeShader : EShader
{
    explicit MadeShader(EShaderDef def) { Create(def); }
};

TEST_F(StateCommands, ASmallAlphaThresholdStillRejectsClearPixels)
{
    // 0.001 x 255 is about 0.26 and would cut down to 0, which lets every pixel pass a
    // greater-or-equal test. The reference is raised to 1, so an alpha of 0 still fails.
    MadeShader shader(PassDef(0x04 | 0x08, 0.001f));
    mRenderer->SetShader(&shader, 0);
    EXPECT_EQ(Cache().GetAlphaCompare().comp0, GX_GEQUAL);
    EXPECT_EQ(Cache().GetAlphaCompare().ref0, 1);
    EXPECT_EQ(Cache().GetZMode(), (ENgcRSZMode{1, GX_LEQUAL, 0}));
    EXPECT_EQ(Cache().rasterModes, 0x40u);

    // 0.5 x 255 = 127.5 is cut down and not rounded, hence 127.
    MadeShader half(PassDef(0x04, 0.5f));
    mRenderer->SetShader(&half, 0);
    EXPECT_EQ(Cache().GetAlphaCompare().ref0, 127);
}

TEST_F(StateCommands, CoPlanarPassesCompareEqualUnlessTheMaskIsDrawn)
{
    MadeShader shader(PassDef(0x18, 0.5f));
    // The mode must be on before the shader is set, because the depth compare is chosen when a
    // pass is set up. For the same reason the pass is set again once the mask has begun.
    mRenderer->SetCoPlanarMode(true);
    mRenderer->SetShader(&shader, 0);
    EXPECT_EQ(Cache().GetZMode().function, GX_EQUAL);
    mRenderer->BeginDrawCoPlanarMask();
    mRenderer->SetShaderPass(0);
    EXPECT_EQ(Cache().GetZMode().function, GX_LEQUAL);
}

// Adding rows 0, 1 and 3 of a column multiplies the point (1, 1) by the matrix. The other order,
// offset before scale, would give (1 + 0.25) x 2 = 2.5 and (1 + 0.5) x 3 = 4.5, so the test tells
// the two apart.
TEST_F(StateCommands, ALayersTextureMatrixScalesThenOffsets)
{
    EShaderDef def = PassDef(0x08, 0.5f);
    def.passes[0].vectorB[0] = 2;
    def.passes[0].vectorB[1] = 3;
    def.passes[0].vectorC[0] = 0.25f;
    def.passes[0].vectorC[1] = 0.5f;
    MadeShader shader(def);
    mRenderer->SetShader(&shader, 0);
    EXPECT_EQ(mRenderer->GetLayerCount(), 1);
    const EMat4& t = mRenderer->GetLayerTextureMatrix(0);
    // (1, 1) becomes (1 x 2 + 0.25, 1 x 3 + 0.5).
    EXPECT_FLOAT_EQ(t.m[0][0] + t.m[1][0] + t.m[3][0], 2.25f);
    EXPECT_FLOAT_EQ(t.m[0][1] + t.m[1][1] + t.m[3][1], 3.5f);
}

} // namespace
