// The software light map: the sphere of normals it warps through, the
// per-light indirect set-up and the rendering's calls.
#include "render/console/light/DynamicLightmap.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Calls the software light map's functions directly and checks the texture bytes they write, the
// light table they keep, or the graphics calls that a recording backend notes as text. The fixture
// starts each test from a reset host and the default light table, because s_lights outlives a test
// and may be edited by it. A test that looks at calls makes them first and then takes them, in
// order, through Lines(). The parameterised classes reuse the same fixture with a table of cases.
class LightMap : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        DynamicLightmapInit();
    }
    void TearDown() override
    {
        DynamicLightmapInit();
        GXHostReset();
    }
    std::vector<std::string> Lines()
    {
        // The draw-done call comes first so that pending work has reached the recording; its line
        // is then dropped, so that tests count and index only the light map's own calls.
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        std::erase_if(lines, [](const std::string& l) { return l == "GXDrawDone"; });
        return lines;
    }

    GXRecordingBackend mRecording;
};

TEST_F(LightMap, TheSphereOfNormalsStoresXInRedAndAlphaYInBlueZInGreen)
{
    alignas(32) unsigned char image[32 * 32 * 4];
    GenerateSphereBumpMap(image, 32, 32);
    std::vector<std::uint8_t> linear(32 * 32 * 4);
    // RGBA8 textures are stored in 4 x 4 tiles, so the image is turned into plain rows before
    // texels are picked by x and y.
    ASSERT_TRUE(GXTexture::Untile(GX_TF_RGBA8, image, 32, 32, linear.data()));
    // The expected bytes fit 128 + 128n, cut to a byte: -0.7071 gives 37, 0 gives 128, and 1 would
    // give 256 but stops at 255.
    auto texel = [&](int x, int y) {
        const std::uint8_t* t = &linear[static_cast<std::size_t>(y * 32 + x) * 4];
        return std::vector<int>{t[0], t[1], t[2], t[3]};
    };
    // The corner lies off the sphere: (-1, -1, 0) normalised.
    EXPECT_EQ(texel(0, 0), (std::vector<int>{37, 128, 37, 37}));
    // The centre faces the viewer; z saturates.
    EXPECT_EQ(texel(16, 16), (std::vector<int>{128, 255, 128, 128}));
    // Right of the centre x grows, below it y.
    EXPECT_GT(texel(24, 16)[0], 128);
    EXPECT_GT(texel(16, 24)[2], 128);
}

TEST_F(LightMap, TheDefaultsLightOnlyTheFirstLight)
{
    for (int i = 0; i < kLightmapLights; ++i)
        EXPECT_EQ((s_lights[i].flags & LightmapLight::kEnabled) != 0, i == 0) << i;
    EXPECT_EQ(s_lights[0].colour.r, 153);
    // Everything above the shift is compared, so no bit above the type may be set either.
    EXPECT_EQ(s_lights[0].flags >> LightmapLight::kTypeShift, 1u);
    EXPECT_FLOAT_EQ(s_lights[0].angles[1], -55.0f);
    EXPECT_EQ(s_lights[5].colour.a, 64);
    EXPECT_EQ(s_diffSpecMatColor.a, 127);
}

struct ScaleCase
{
    unsigned long size;
    // The cases follow log2(size / 64) rounded down: 32 gives -1, 128 gives 1, and 100 stays at 0.
    int exponent;
};

class IndirectScale : public LightMap, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(IndirectScale, FollowsTheRampSize)
{
    Vec d{0.0f, 0.0f, -1.0f};
    InitIndirectLight(&d, GetParam().size, GXColor{10, 20, 30, 40});
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("GXSetIndTexMtx matrix=1 exp=" + std::to_string(GetParam().exponent) + " ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "GXSetTevKColor id=0 color=0x0a141e28");
}

INSTANTIATE_TEST_SUITE_P(LightMap, IndirectScale,
                         testing::Values(ScaleCase{64, 0}, ScaleCase{32, -1}, ScaleCase{128, 1}, ScaleCase{100, 0}),
                         [](const testing::TestParamInfo<ScaleCase>& row) {
                             // Only the size goes into the name, as the exponent's minus sign is
                             // not allowed in a test name.
                             return "Size" + std::to_string(row.param.size);
                         });

TEST_F(LightMap, TheMatrixHoldsTheLightAndTheHalfVectorScaledByMinusAHalf)
{
    // From behind the viewer: the half vector is the light's direction.
    Vec d{0.0f, 0.0f, -1.0f};
    InitIndirectLight(&d, 64, GXColor{});
    // Towards the viewer: the half vector has no length and stays zero.
    Vec back{0.0f, 0.0f, 1.0f};
    InitIndirectLight(&back, 64, GXColor{});
    // Sideways: y is mirrored, as the map's rows run down.
    Vec side{0.0f, 1.0f, 0.0f};
    InitIndirectLight(&side, 64, GXColor{});
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "GXSetIndTexMtx matrix=1 exp=0 [0 0 0.5 0 0 0.5]");
    EXPECT_EQ(lines[2], "GXSetIndTexMtx matrix=1 exp=0 [0 0 -0.5 0 0 0]");
    // The light (0, 1, 0) times -0.5 has y = -0.5, mirrored to 0.5. The half vector (0, 0.7071,
    // -0.7071) gives 0.353553 in y after the mirror and 0.353553 in z.
    EXPECT_EQ(lines[4], "GXSetIndTexMtx matrix=1 exp=0 [0 0.5 0 0 0.353553 0.353553]");
}

struct DrawCase
{
    const char* name;
    std::vector<int> enabled;
    int draws;
    bool additive;
};

class LightDraws : public LightMap, public testing::WithParamInterface<DrawCase>
{
};

TEST_P(LightDraws, OnePassALightAddedFromTheSecondOn)
{
    // Light 0 is on by default, so all are switched off first and the case alone decides.
    for (LightmapLight& light : s_lights)
        light.flags &= ~LightmapLight::kEnabled;
    for (int i : GetParam().enabled)
        s_lights[i].flags |= LightmapLight::kEnabled;
    alignas(32) unsigned char target[32 * 32 * 4] = {};
    RenderLightMap_BumpMap(target, 32, 32, nullptr);
    std::vector<std::string> lines = Lines();
    int begins = 0;
    int additiveBeforeFirst = 0;
    int additive = 0;
    for (const std::string& l : lines)
    {
        if (l.rfind("GXBegin", 0) == 0)
            ++begins;
        if (l.rfind("GXSetBlendMode mode=blend src=one dst=one", 0) == 0)
        {
            ++additive;
            additiveBeforeFirst += begins == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(begins, GetParam().draws);
    // Additive blending is set once and holds for the later passes, so three lights give one such
    // line, not two.
    EXPECT_EQ(additive, GetParam().additive ? 1 : 0);
    EXPECT_EQ(additiveBeforeFirst, 0);
    // The square goes into the target, cleared behind it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GXCopyTex dst=set clear=1"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GXSetTexCopySrc left=0 top=0 width=32 height=32"), lines.end());
}

// With no light enabled nothing is drawn, yet the copy into the target is still expected.
INSTANTIATE_TEST_SUITE_P(LightMap, LightDraws,
                         testing::Values(DrawCase{"OnlyLightZero", {0}, 1, false},
                                         DrawCase{"ThreeLights", {0, 3, 15}, 3, true}, DrawCase{"None", {}, 0, false}),
                         [](const testing::TestParamInfo<DrawCase>& row) { return std::string(row.param.name); });

} // namespace
