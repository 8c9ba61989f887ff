// The stage program of a shader's passes, as the processor receives it:
// stages, konstant colours, generators and the final blend.
#include "render/console/exec/NGCRendererTevImpl.h"

#include "engine/console/ENgcEngine.h"
#include "engine/formats/graphics/EShader.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/console/texture/ENgcTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// What the stages read, set up as the executor leaves it.
struct Scene
{
    int layers = 1;
    float alpha = 1.0f;
    // Packed as alpha, red, green, blue. The top byte doesn't supply the material's alpha; that
    // comes from the separate alpha field.
    unsigned int colour = 0xFFFFFFFFu;
    bool shadow = false;
    // The blend equation of each layer. Entries at or beyond the layer count are still written
    // into the passes.
    std::uint8_t blend[2] = {0x44, 0x44};
    std::uint16_t passFlags[2] = {8, 8};
    std::uint8_t coordMode[2] = {0, 0};
    // Texture format codes; 0 for no texture.
    std::uint8_t textures[2] = {0x01, 0};
    // Bit 0x40 is the blending switch; the default of 8 leaves it off.
    std::uint32_t rasterModes = 8;
    std::uint32_t geometryModes = 0;
    // Run passes this both as an argument and through the _EnableVertexBlend global.
    bool vertexBlend = false;
};

struct TevCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    Scene scene;
    std::vector<std::string> lines; // each must be sent
    std::vector<std::string> absent;
    // The factors the cache holds: with blending off they are not sent.
    GXBlendFactor source;
    GXBlendFactor destination;
    // Geometry modes the program turns on.
    std::uint32_t geometrySet = 0;
};

// Describes an 8 by 8 texture. Format 0x8A has 8-bit pixels and a palette of 256 entries of 32
// bits; other codes get 32 bits per pixel and no palette. The cases expect a 0x8A texture to
// occupy two texture maps.
ETextureDef TextureDef(std::uint8_t format)
{
    ETextureDef def;
    def.format = format;
    def.width = 8;
    def.height = 8;
    def.bitsPerPixel = format == 0x8A ? 8 : 32;
    def.paletteSize = format == 0x8A ? 256 : 0;
    def.bitsPerPaletteEntry = format == 0x8A ? 32 : 0;
    return def;
}

class TevStages : public testing::TestWithParam<TevCase>
{
protected:
    void SetUp() override
    {
        // The memory manager is started before Run creates its textures.
        ENgcEngine::InitMemoryManager();
        GXHostReset();
        GXHostSetBackend(&mRecording);
        mCache.InitToDefaults(640, 480);
        // The defaults are sent and then discarded, so the lines that Run returns belong to the
        // scene alone.
        mCache.Apply(false);
        GXDrawDone();
        mRecording.TakeLines();
    }
    void TearDown() override { GXHostReset(); }

    // Copies the scene into the arrays and cache that mTev was built on, builds the stages and
    // returns what GX received. It doesn't clear what an earlier call set up: a texture code of 0
    // leaves the slot as it was.
    std::vector<std::string> Run(const Scene& s)
    {
        for (int i = 0; i < 2; ++i)
        {
            mPasses[i].blendMode = s.blend[i];
            mPasses[i].passFlags = s.passFlags[i];
            mPasses[i].texCoordMode = s.coordMode[i];
            if (s.textures[i])
            {
                // mOwned keeps the texture alive, while mTextures holds the plain pointer that the
                // stage builder reads.
                mOwned[i] = std::make_unique<ENgcTexture>();
                EXPECT_TRUE(mOwned[i]->Create(TextureDef(s.textures[i]), false));
                mTextures[i] = mOwned[i].get();
            }
        }
        mCache.rasterModes = s.rasterModes;
        mCache.geometryModes = s.geometryModes;
        // The switch is a global, so its value is saved and put back for code that runs after this
        // test.
        const std::uint8_t blending = _EnableVertexBlend;
        _EnableVertexBlend = s.vertexBlend ? 1 : 0;
        mTev.UpdateTEVStages(s.layers, s.alpha, s.colour, s.shadow, s.vertexBlend);
        _EnableVertexBlend = blending;
        // State such as the final blend is held in the cache until it is applied, so this has to
        // come before the lines are taken.
        mCache.Apply(false);
        GXDrawDone();
        return mRecording.TakeLines();
    }

    GXRecordingBackend mRecording;
    ENgcRenderStateCache mCache;
    EShaderRenderPassDef mPasses[2];
    ETexture* mTextures[2] = {};
    std::unique_ptr<ENgcTexture> mOwned[2];
    EMat4 mMatrices[2];
    bool mFirst = true;
    bool mSecond = false;
    // Declared last because members are built in declaration order and this one is handed the
    // cache, the arrays and the two flags above.
    NGCRendererTevImpl mTev{mCache, mPasses, mTextures, mMatrices, mFirst, mSecond};
};

TEST_P(TevStages, SendTheProgramOfTheTable)
{
    std::vector<std::string> lines = Run(GetParam().scene);
    // The whole recording in one string, to be shown when a line is missing or unexpected.
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    // Lines are compared whole, but their order isn't checked. A case lists just the lines that
    // matter to it.
    for (const std::string& expected : GetParam().lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\nin\n" << all;
    for (const std::string& unexpected : GetParam().absent)
        EXPECT_EQ(std::find(lines.begin(), lines.end(), unexpected), lines.end()) << unexpected << "\nin\n" << all;
    EXPECT_EQ(mCache.GetBlendMode().src, GetParam().source);
    EXPECT_EQ(mCache.GetBlendMode().dst, GetParam().destination);
    // The cached mode stays at blend even for scenes whose sent line says mode=none: whether
    // blending is on is kept apart from the equation.
    EXPECT_EQ(mCache.GetBlendMode().mode, GetParam().scene.shadow ? GX_BM_SUBTRACT : GX_BM_BLEND);
    // With the default of zero this compares zero with zero, so it tests something only where a
    // case names bits.
    EXPECT_EQ(mCache.geometryModes & GetParam().geometrySet, GetParam().geometrySet);
}

// Full alpha and a white colour need no material stage, so two stages are enough. Stage 1 computes
// previous * texture, and blending is sent as none although the cache holds the factors one and
// zero.
Scene Opaque()
{
    Scene s;
    s.geometryModes = NGCRendererTevImpl::kGeomHardwareLights;
    return s;
}

// 0.5 * 255 = 127.5, cut to 127, gives the 7f in constant 3. Stage 2 multiplies the previous
// result by that constant, and blending is turned on although rasterModes starts without bit 0x40.
Scene HalfAlpha()
{
    Scene s;
    s.alpha = 0.5f;
    return s;
}

// 0x00FF0000 becomes ff0000ff in constant 3: red moves to the front, and the alpha byte comes from
// alpha = 1.0, not from the zero top byte. The colour alone adds the material stage, but blending
// stays off.
Scene Red()
{
    Scene s;
    s.colour = 0x00FF0000u;
    return s;
}

// Layer 0 keeps the destination, so stage 1 writes zero to a register. Stage 3 then computes
// previous * constant + that register; the constant is the blue of 0x0000ffff, which is 1, so
// layer 1 comes through unchanged. The blend of one and one adds it to what is on the screen.
Scene KeepThenAdd()
{
    Scene s;
    s.layers = 2;
    s.blend[0] = 0x6A;
    s.blend[1] = 0x68;
    s.passFlags[0] = 0x48;
    s.passFlags[1] = 0x48;
    s.textures[1] = 0x01;
    s.rasterModes = 0x48;
    return s;
}

// Stages 1 and 2 read maps 0 and 1 through different swap tables. Constant 1, ffff0000, passes red
// and green, and constant 2, 0000ffff, passes blue and alpha. Stage 2 adds its masked map to
// register 2, and stage 3 multiplies the previous result by the sum.
Scene TwoMaps()
{
    Scene s;
    s.textures[0] = 0x8A;
    return s;
}

// After stage 0, layer 0 takes stages 1 to 3 and layer 1 takes stages 4 to 6; stage 7 brings the
// count to 8. Stage 3 writes to a register of its own so that layer 1 doesn't overwrite the first
// result. Layer 1's maps start at 2, after the two of layer 0.
Scene TwoLayersOfTwoMaps()
{
    Scene s;
    s.layers = 2;
    s.textures[0] = 0x8A;
    s.textures[1] = 0x8A;
    return s;
}

// Coordinate 1 is generated from the second texture coordinate set, source 5. The first matrix is
// the identity, 60, and the layer's own matrix is applied afterwards as post matrix 67. The case
// also expects the texture matrix bit of layer 1 in the geometry modes.
Scene SecondSetThroughAMatrix()
{
    Scene s;
    s.layers = 2;
    s.textures[1] = 0x01;
    s.coordMode[1] = 6;
    return s;
}

// The coordinates come from the vertex position through a 3 by 4 matrix, and stage 1 passes the
// texture on unmodified. GX subtracts the source from the destination in this mode without using
// the factors, so both are zero.
Scene Shadow()
{
    Scene s;
    s.shadow = true;
    return s;
}

// Stage 0 puts four times the vertex alpha, clamped, into register 0; call it w. Stage 1 stores
// first * w and stage 2 stores second * (1 - w). Stage 3 averages the two and doubles the result,
// which is their sum. A vertex alpha of 0.25 therefore already shows the first texture alone.
Scene VertexBlend()
{
    Scene s;
    s.layers = 2;
    s.textures[1] = 0x01;
    s.geometryModes = NGCRendererTevImpl::kGeomHardwareLights;
    s.vertexBlend = true;
    return s;
}

// The scene still has a texture in slot 0, but the geometry flag takes precedence: stage 1 hands
// on the previous colour, and the case requires that no stage 1 order naming map 0 is sent.
Scene Untextured()
{
    Scene s;
    s.geometryModes = NGCRendererTevImpl::kGeomUntextured;
    return s;
}

// A stage computes d + (1 - c) * a + c * b. Among the colour inputs, 0 is the previous result, 2,
// 4 and 6 are registers 0 to 2, 8 is the texture, 11 the vertex alpha, 13 one half, 14 the
// constant and 15 zero. Alpha inputs are numbered differently: 0 to 3 are the previous result and
// the registers, 4 the texture, 5 the vertex, 6 the constant and 7 zero. An out of 0 is the
// previous result, and 1 to 3 are registers 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TevStages,
    testing::Values(
        TevCase{"OneOpaqueLayer",
                Opaque(),
                {"GXSetNumTevStages count=2", "GXSetTevOrder stage=1 coord=0 map=0 channel=255",
                 "GXSetTevColorIn stage=1 a=15 b=0 c=8 d=15", "GXSetTevAlphaIn stage=1 a=7 b=0 c=4 d=7",
                 "GXSetBlendMode mode=none src=zero dst=zero logic=0"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO},
        TevCase{"HalfAlphaAddsAMaterialStageAndBlends",
                HalfAlpha(),
                {"GXSetNumTevStages count=3", "GXSetTevKColor id=3 color=0xffffff7f",
                 "GXSetTevKColorSel stage=2 select=15", "GXSetTevKAlphaSel stage=2 select=31",
                 "GXSetTevColorIn stage=2 a=15 b=14 c=0 d=15", "GXSetTevAlphaIn stage=2 a=7 b=6 c=0 d=7",
                 "GXSetBlendMode mode=blend src=srcalpha dst=invsrcalpha logic=0"},
                {},
                GX_BL_SRCALPHA,
                GX_BL_INVSRCALPHA},
        TevCase{"AMaterialColourIsK3",
                Red(),
                {"GXSetNumTevStages count=3", "GXSetTevKColor id=3 color=0xff0000ff",
                 "GXSetTevColorIn stage=2 a=15 b=14 c=0 d=15"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO},
        TevCase{"KeepingTheDestinationUnderAnAdditiveLayer",
                KeepThenAdd(),
                {"GXSetTevColorIn stage=1 a=15 b=15 c=15 d=15",
                 "GXSetTevColorOp stage=1 op=0 bias=0 scale=0 clamp=1 out=2",
                 "GXSetTevOrder stage=2 coord=1 map=1 channel=255", "GXSetTevColorIn stage=3 a=15 b=0 c=14 d=4",
                 "GXSetTevKColorSel stage=3 select=24", "GXSetTevKColor id=0 color=0x0000ffff",
                 "GXSetNumTevStages count=4", "GXSetBlendMode mode=blend src=one dst=one logic=0"},
                {},
                GX_BL_ONE,
                GX_BL_ONE},
        TevCase{"ATwoMapTextureTakesThreeStages",
                TwoMaps(),
                {"GXSetNumTevStages count=4", "GXSetTevOrder stage=1 coord=0 map=0 channel=255",
                 "GXSetTevOrder stage=2 coord=0 map=1 channel=255",
                 "GXSetTevOrder stage=3 coord=255 map=255 channel=255", "GXSetTevSwapMode stage=1 raster=0 texture=1",
                 "GXSetTevSwapMode stage=2 raster=0 texture=2", "GXSetTevKColor id=1 color=0xffff0000",
                 "GXSetTevKColor id=2 color=0x0000ffff", "GXSetTevColorIn stage=2 a=15 b=8 c=14 d=6",
                 "GXSetTevColorIn stage=3 a=15 b=0 c=6 d=15"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO},
        TevCase{"TwoLayersOfTwoMapsUseFourMaps",
                TwoLayersOfTwoMaps(),
                {"GXSetNumTevStages count=8", "GXSetTevOrder stage=4 coord=1 map=2 channel=255",
                 "GXSetTevOrder stage=5 coord=1 map=3 channel=255",
                 "GXSetTevColorOp stage=3 op=0 bias=0 scale=0 clamp=1 out=2"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO},
        TevCase{"CoordinateModeSixReadsTheSecondSetThroughItsMatrix",
                SecondSetThroughAMatrix(),
                {"GXSetNumTexGens count=2", "GXSetTexCoordGen2 dst=1 type=1 src=5 matrix=60 normalise=0 post=67"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO,
                NGCRendererTevImpl::kGeomTexMtx0 << 1},
        TevCase{"VertexBlendMixesTheTwoTexturesByTheVertexAlpha",
                VertexBlend(),
                {"GXSetNumTevStages count=4", "GXSetTevOrder stage=0 coord=255 map=255 channel=4",
                 "GXSetTevColorIn stage=0 a=15 b=15 c=15 d=11", "GXSetTevAlphaIn stage=0 a=7 b=7 c=7 d=5",
                 "GXSetTevColorOp stage=0 op=0 bias=0 scale=2 clamp=1 out=1",
                 "GXSetTevOrder stage=1 coord=0 map=0 channel=255", "GXSetTevColorIn stage=1 a=15 b=8 c=2 d=15",
                 "GXSetTevColorOp stage=1 op=0 bias=0 scale=0 clamp=1 out=2",
                 "GXSetTevOrder stage=2 coord=1 map=1 channel=255", "GXSetTevColorIn stage=2 a=8 b=15 c=2 d=15",
                 "GXSetTevColorOp stage=2 op=0 bias=0 scale=0 clamp=1 out=3",
                 "GXSetTevOrder stage=3 coord=255 map=255 channel=255", "GXSetTevColorIn stage=3 a=4 b=6 c=13 d=15",
                 "GXSetTevAlphaIn stage=3 a=2 b=7 c=7 d=3", "GXSetTevColorOp stage=3 op=0 bias=0 scale=1 clamp=1 out=0",
                 "GXSetNumTexGens count=2"},
                {},
                GX_BL_ONE,
                GX_BL_ZERO},
        TevCase{"TheShadowPassSubtracts",
                Shadow(),
                {"GXSetNumTevStages count=2", "GXSetTevColorIn stage=1 a=15 b=15 c=15 d=8",
                 "GXSetTexCoordGen2 dst=0 type=0 src=0 matrix=30 normalise=1 post=125"},
                {},
                GX_BL_ZERO,
                GX_BL_ZERO},
        TevCase{"UntexturedPassesTheColourOn",
                Untextured(),
                {"GXSetNumTevStages count=2", "GXSetTevColorIn stage=1 a=15 b=15 c=15 d=0",
                 "GXSetBlendMode mode=none src=zero dst=zero logic=0"},
                {"GXSetTevOrder stage=1 coord=0 map=0 channel=255"},
                GX_BL_ONE,
                GX_BL_ZERO}),
    [](const testing::TestParamInfo<TevCase>& row) { return std::string(row.param.name); });

// The final blend of each equation: factors, blending and the extra stage.
struct BlendCase
{
    const char* name;
    int equation;
    int layers;
    // Matters for more than the material: 0x48 over two layers gets different factors at 1.0 and
    // at 0.5.
    float alpha;
    GXBlendFactor source;
    GXBlendFactor destination;
    // Whether bit 0x40 of rasterModes is set after the call.
    bool blends;
    int stagesAdded;
};

class FinalBlend : public testing::TestWithParam<BlendCase>
{
};

TEST_P(FinalBlend, GivesTheTablesFactors)
{
    const BlendCase& c = GetParam();
    GXHostReset();
    ENgcRenderStateCache cache;
    cache.InitToDefaults(640, 480);
    // Cleared so that the blending bit can come only from the call under test.
    cache.rasterModes = 0;
    EShaderRenderPassDef passes[2];
    ETexture* textures[2] = {};
    EMat4 matrices[2];
    bool first = false;
    bool second = false;
    NGCRendererTevImpl tev(cache, passes, textures, matrices, first, second);
    // The count goes in by reference and grows when the equation needs a stage of its own, so the
    // test starts at 2 and checks the difference.
    int stage = 2;
    tev.SetupFinalBlendMode(c.equation, stage, c.layers, c.alpha, 0);
    // The factors are read from the cache, so nothing has to be applied or recorded here.
    EXPECT_EQ(cache.GetBlendMode().src, c.source);
    EXPECT_EQ(cache.GetBlendMode().dst, c.destination);
    EXPECT_EQ((cache.rasterModes & 0x40) != 0, c.blends);
    EXPECT_EQ(stage, 2 + c.stagesAdded);
}

// Over two layers, 0x44 adds a stage and changes the source factor from source alpha to one: the
// colour is multiplied by alpha in that stage instead of in the blend. 0x48 does the same at full
// alpha, but at 0.5 it keeps its additive factors and adds nothing. An equation outside the table,
// such as 0x33, ends like 0x6A: factors zero and one, with blending left off.
INSTANTIATE_TEST_SUITE_P(
    Equations, FinalBlend,
    testing::Values(BlendCase{"Opaque", 0x2A, 1, 1.0f, GX_BL_ONE, GX_BL_ZERO, false, 0},
                    BlendCase{"InverseAlpha", 0x01, 1, 1.0f, GX_BL_INVSRCALPHA, GX_BL_SRCALPHA, true, 0},
                    BlendCase{"Alpha", 0x44, 1, 1.0f, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true, 0},
                    BlendCase{"AlphaOverTwoLayersPremultiplies", 0x44, 2, 1.0f, GX_BL_ONE, GX_BL_INVSRCALPHA, true, 1},
                    BlendCase{"AddByAlpha", 0x48, 1, 1.0f, GX_BL_SRCALPHA, GX_BL_ONE, true, 0},
                    // The table's factors for several layers: those of 0x44.
                    BlendCase{"AddByAlphaOverTwoLayers", 0x48, 2, 1.0f, GX_BL_ONE, GX_BL_INVSRCALPHA, true, 1},
                    BlendCase{"AddByAlphaTranslucent", 0x48, 2, 0.5f, GX_BL_SRCALPHA, GX_BL_ONE, true, 0},
                    BlendCase{"DestinationAlpha", 0x54, 1, 1.0f, GX_BL_DSTALPHA, GX_BL_INVDSTALPHA, true, 0},
                    BlendCase{"AddByDestinationAlpha", 0x58, 1, 1.0f, GX_BL_DSTALPHA, GX_BL_ONE, true, 0},
                    BlendCase{"FixedLerp", 0x64, 1, 1.0f, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true, 0},
                    BlendCase{"AddFixed", 0x68, 1, 1.0f, GX_BL_SRCALPHA, GX_BL_ONE, true, 0},
                    // The table's additive factors, the subtraction on alpha.
                    BlendCase{"SubtractFixed", 0x62, 1, 1.0f, GX_BL_SRCALPHA, GX_BL_ONE, true, 0},
                    BlendCase{"Additive", 0x100, 1, 1.0f, GX_BL_ONE, GX_BL_ONE, true, 0},
                    BlendCase{"Darken", 0x46, 1, 1.0f, GX_BL_ZERO, GX_BL_INVSRCALPHA, true, 0},
                    BlendCase{"DarkenOverTwoLayers", 0x29, 2, 1.0f, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, true, 0},
                    BlendCase{"KeepDestination", 0x6A, 1, 1.0f, GX_BL_ZERO, GX_BL_ONE, false, 0},
                    BlendCase{"Unknown", 0x33, 1, 1.0f, GX_BL_ZERO, GX_BL_ONE, false, 0}),
    [](const testing::TestParamInfo<BlendCase>& row) { return std::string(row.param.name); });

TEST_F(TevStages, APrecompiledLayerEndsWithADirectStageAndItsOwnBlend)
{
    Scene s;
    s.layers = 2;
    s.textures[1] = 0x8A;
    s.blend[1] = 0x44;
    s.passFlags[1] = 0x48;
    s.rasterModes = 0x48;
    // Run is used here to fill the passes and create both textures; its lines are dropped.
    Run(s);
    // The blend and raster modes are written again so that the second build starts from known
    // values, whatever the first one left in them.
    mPasses[1].blendMode = 0x44;
    mCache.rasterModes = 0x48;
    mTev.UpdateTEVStagesSimple(2, 1, 0.5f, false);
    mCache.Apply(false);
    GXDrawDone();
    std::vector<std::string> lines = mRecording.TakeLines();
    // An exact match against the whole recording, wherever the line stands in it.
    auto has = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Layer 1 reads coordinate 1 on maps after the one map of layer 0; its
    // two maps take three stages, then the material stage, then the
    // direct stage.
    EXPECT_TRUE(has("GXSetTevOrder stage=1 coord=1 map=1 channel=255"));
    EXPECT_TRUE(has("GXSetTevOrder stage=2 coord=1 map=2 channel=255"));
    EXPECT_TRUE(has("GXSetTevKColor id=3 color=0xffffff7f"));
    // Maps are numbered on across the layers: 0 for layer 0, then 1 and 2 for layer 1, which
    // leaves 3 for the direct stage.
    EXPECT_TRUE(has("GXSetTevOrder stage=5 coord=1 map=3 channel=255"));
    // Stages 1 to 3 are the texture, 4 the material and 5 the direct one. The count is the last
    // index plus one.
    EXPECT_TRUE(has("GXSetNumTevStages count=6"));
    // These are the factors of equation 0x44 for a single layer, although two layers are passed
    // in.
    EXPECT_EQ(mCache.GetBlendMode().src, GX_BL_SRCALPHA);
    EXPECT_EQ(mCache.GetBlendMode().dst, GX_BL_INVSRCALPHA);
}

} // namespace
