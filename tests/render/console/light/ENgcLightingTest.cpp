// The executor's lighting, read as the graphics calls the render-state cache
// sends: light sets from the Lights command, the lighting equation's channel
// controls, colours and hardware lights, and the switches around them.
#include "render/console/exec/ENgcRenderer.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/light/DynamicLightmap.h"
#include "render/console/light/ELightColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Feeds the executor's renderer with small display lists and checks its lighting through the text
// lines of a recording backend. A typical test runs a Lights command through RunLights, sets the
// cache's geometry modes, then calls Equation, which rebuilds the lighting state, applies the
// cache and returns the resulting calls in order; Starting picks out those with a given prefix.
// SetUp uses up its own start-up calls, so a test sees what it caused itself. _UseHardwareLight
// and _gxDiffuseLightMultiplier are globals that tests change, so TearDown puts them back.
class Lighting : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        GXHostSetBackend(&mRecording);
        ENgcRenderStateCache::ResetStacks();
        mRenderer = std::make_unique<ENgcRenderer>();
        Cache().InitToDefaults(640, 480);
        EDLEntry view[2] = {};
        view[0].op = DL_ViewMatrix;
        view[0].SetPtr(4, &mView);
        view[1].op = DL_End;
        mRenderer->Execute(view);
        Cache().Apply(false);
        // Apply has just sent the default state. Taking the lines here and ignoring them keeps
        // those calls out of the first result a test reads.
        GXDrawDone();
        mRecording.TakeLines();
    }
    void TearDown() override
    {
        _UseHardwareLight = 1;
        _gxDiffuseLightMultiplier = 1.39f;
        mRenderer.reset();
        GXHostReset();
        ENgcRenderStateCache::ResetStacks();
    }

    ENgcRenderStateCache& Cache() { return mRenderer->GetRenderStateCache(); }
    // The counts are passed apart from the set, so a test can ask for more or fewer lights than
    // the set was built with. They travel in byte fields, so values from 0 to 255 arrive
    // unchanged. A null set is used together with two zero counts.
    void RunLights(int dirCount, int pointCount, ELights* lights)
    {
        EDLEntry list[2] = {};
        list[0].op = DL_Lights;
        list[0].b1 = static_cast<std::uint8_t>(dirCount);
        list[0].b2 = static_cast<std::uint8_t>(pointCount);
        list[0].SetPtr(4, lights);
        list[1].op = DL_End;
        mRenderer->Execute(list);
    }
    // The equation rebuilt and sent.
    std::vector<std::string> Equation()
    {
        mRenderer->UpdateLightingEquation();
        Cache().Apply(false);
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        std::erase_if(lines, [](const std::string& l) { return l == "GXDrawDone"; });
        return lines;
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    // Builds a set whose numbers are easy to find again in the calls: the ambient 0.2 shows up as
    // byte 51 (0x33), and a light's 0.5, scaled by 1.39, as 177. The loops stop at four lights of
    // each kind, while the counts are stored as given. A point light's value is its radius.
    static ELights Set(int dirs, int points)
    {
        ELights l;
        l.ambient.colour = EVec3(0.2f, 0.2f, 0.2f);
        for (int i = 0; i < dirs && i < 4; ++i)
        {
            l.dirLights[i].colour = EVec3(0.5f, 0.5f, 0.5f);
            l.dirLights[i].direction = EVec3(0.0f, 0.0f, -1.0f);
        }
        for (int i = 0; i < points && i < 4; ++i)
        {
            l.pointLights[i].colour = EVec3(0.5f, 0.5f, 0.5f);
            l.pointLights[i].value = 4.0f;
            l.pointLights[i].position = EVec3(1.0f, 2.0f, 3.0f);
        }
        l.numDirLights = dirs;
        l.numPointLights = points;
        return l;
    }

    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
    EMat4 mView;
};

TEST_F(Lighting, TheLightsCommandTakesAtMostFourOfEachKind)
{
    ELights lights = Set(4, 4);
    RunLights(9, 7, &lights);
    EXPECT_EQ(mRenderer->GetDirLightCount(), 4);
    EXPECT_EQ(mRenderer->GetPointLightCount(), 4);
    EXPECT_TRUE(mRenderer->IsLightingDirty());
    // The set's colours scaled as they come in; a light past the counts is
    // copied as it was.
    EXPECT_FLOAT_EQ(mRenderer->GetLights().dirLights[0].colour.x, 0.5f * _gxDiffuseLightMultiplier);
    EXPECT_FLOAT_EQ(mRenderer->GetLights().ambient.colour.x, 0.2f * _gxAmbientLightMultiplier);

    ELights two = Set(2, 1);
    RunLights(1, 0, &two);
    // This light lies past the count of one, so its 0.5 is untouched; scaled it would read 0.695.
    EXPECT_FLOAT_EQ(mRenderer->GetLights().dirLights[1].colour.x, 0.5f);

    // A null set with zero counts turns the ambient colour black but leaves the light slots alone,
    // so the 0.5 from the command before is still there.
    RunLights(0, 0, nullptr);
    EXPECT_EQ(mRenderer->GetLights().ambient.colour, EVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mRenderer->GetLights().dirLights[1].colour.x, 0.5f);
}

TEST_F(Lighting, NineDirectionalLightsLightFourWithHardwareLights)
{
    ELights lights = Set(4, 0);
    RunLights(9, 0, &lights);
    Cache().geometryModes = ENgcRenderer::kGeomLighting;
    std::vector<std::string> lines = Equation();
    EXPECT_EQ(Starting(lines, "GXLoadLightObjImm").size(), 4u);
    // The lights field is a mask with one bit per hardware light: four lights give 1 + 2 + 4 + 8 =
    // 15.
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              "GXSetChanCtrl channel=0 enable=1 ambient=0 material=0 lights=15 diffuse=2 attenuation=1");
}

TEST_F(Lighting, TwoDirectionalAndThreePointLightsUseIndicesZeroToFour)
{
    // Radius 4 makes a point light's last three numbers 1 0 1, the distance attenuation 1 / (1 + d
    // x d), which is one half at d = 1.
    ELights lights = Set(2, 3);
    RunLights(2, 3, &lights);
    Cache().geometryModes = ENgcRenderer::kGeomLighting;
    std::vector<std::string> lines = Equation();
    std::vector<std::string> loads = Starting(lines, "GXLoadLightObjImm");
    ASSERT_EQ(loads.size(), 5u);
    // Directional lights come first, at bits 1 and 2, followed by the point lights at 4, 8 and 16;
    // together they make the mask 31 expected below.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(
            loads[static_cast<std::size_t>(k)].rfind("GXLoadLightObjImm light=" + std::to_string(1 << k) + " ", 0), 0u);
    // A directional light: colour D x colour, far along its reverse, the
    // negated direction; spot and distance attenuation off.
    EXPECT_EQ(loads[0], "GXLoadLightObjImm light=1 [177 177 177 255 0 0 3.40282e+06 0 0 1 1 0 0 1 0 0]");
    // A point light: attenuated to half at a quarter of its radius.
    EXPECT_EQ(loads[2], "GXLoadLightObjImm light=4 [177 177 177 255 1 2 3 0 0 0 1 0 0 1 0 1]");
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              "GXSetChanCtrl channel=0 enable=1 ambient=0 material=0 lights=31 diffuse=2 attenuation=1");
    // Channel 2 is the alpha half of the first channel. It is enabled with an empty mask, so the
    // lights change the colour and not the alpha.
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=2 ").at(0),
              "GXSetChanCtrl channel=2 enable=1 ambient=0 material=0 lights=0 diffuse=2 attenuation=1");
    // Ambient: the material's ambient times the set's (0.2 x 255 = 51).
    EXPECT_EQ(Starting(lines, "GXSetChanAmbColor").at(0), "GXSetChanAmbColor channel=4 color=0x333333ff");
}

struct PointCase
{
    const char* name;
    // A light is used from 0.01 upwards, the limit itself included; 0.005 is too small.
    float radius;
    // One bright component is enough to keep the light: 0.2 in green passes although red and blue
    // are 0.05, while 0.09 in all three is dark.
    EVec3 colour;
    bool used;
};

class PointLights : public Lighting, public testing::WithParamInterface<PointCase>
{
};

TEST_P(PointLights, AreSkippedWhenSmallOrDark)
{
    const PointCase& c = GetParam();
    // The limits apply to the colour as the equation sees it, after the
    // Lights command's scaling.
    _gxDiffuseLightMultiplier = 1.0f;
    // With the usual 1.39 the dark case's 0.09 would reach the equation as 0.125, so the
    // multiplier has to be changed before RunLights.
    ELights lights = Set(0, 1);
    lights.pointLights[0].value = c.radius;
    lights.pointLights[0].colour = c.colour;
    RunLights(0, 1, &lights);
    // This bit alone, without kGeomLighting, is enough for hardware lights to be loaded.
    Cache().geometryModes = ENgcRenderer::kGeomHardwareLights;
    std::vector<std::string> lines = Equation();
    EXPECT_EQ(Starting(lines, "GXLoadLightObjImm").size(), c.used ? 1u : 0u);
    // A skipped light leaves the mask, but the channel stays enabled and still gives the ambient
    // term.
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              std::string("GXSetChanCtrl channel=0 enable=1 ambient=0 material=0 lights=") + (c.used ? "1" : "0") +
                  " diffuse=2 attenuation=1");
}

INSTANTIATE_TEST_SUITE_P(Lighting, PointLights,
                         testing::Values(PointCase{"TinyRadius", 0.005f, EVec3(1.0f, 1.0f, 1.0f), false},
                                         PointCase{"OneBrightComponent", 4.0f, EVec3(0.05f, 0.2f, 0.05f), true},
                                         PointCase{"AllDark", 4.0f, EVec3(0.09f, 0.09f, 0.09f), false},
                                         PointCase{"RadiusAtTheLimit", 0.01f, EVec3(1.0f, 1.0f, 1.0f), true}),
                         [](const testing::TestParamInfo<PointCase>& row) { return std::string(row.param.name); });

struct U8Case
{
    const char* name;
    EVec4 m;
    EVec3 v;
    unsigned char expected[3];
};

// Needs neither renderer nor recording, as the function is judged by its output bytes alone.
class ColourBytes : public testing::TestWithParam<U8Case>
{
};

TEST_P(ColourBytes, AreClampedAndTruncated)
{
    const U8Case& c = GetParam();
    unsigned char out[4] = {1, 2, 3, 99};
    // Each byte is m x v x 255, clamped and then cut rather than rounded: 0.5 x 1 gives 127.5 and
    // so 127, while 0.5 x 3 gives 382.5 and so 255.
    MultAndTranslateToU8(c.m, out, c.v);
    EXPECT_EQ(out[0], c.expected[0]);
    EXPECT_EQ(out[1], c.expected[1]);
    EXPECT_EQ(out[2], c.expected[2]);
    EXPECT_EQ(out[3], 99) << "the alpha byte is the caller's";
}

INSTANTIATE_TEST_SUITE_P(
    Lighting, ColourBytes,
    testing::Values(U8Case{"Clamped", EVec4(0.5f, 0.5f, 0.5f, 1.0f), EVec3(3.0f, 3.0f, 3.0f), {255, 255, 255}},
                    U8Case{"Truncated", EVec4(0.5f, 0.5f, 0.5f, 1.0f), EVec3(1.0f, 1.0f, 1.0f), {127, 127, 127}},
                    U8Case{"NegativeIsZero", EVec4(1.0f, 1.0f, 1.0f, 1.0f), EVec3(-1.0f, 0.0f, 1.0f), {0, 0, 255}}),
    [](const testing::TestParamInfo<U8Case>& row) { return std::string(row.param.name); });

TEST_F(Lighting, ShadowGeometryIsFlatGreyWhateverTheLights)
{
    ELights lights = Set(2, 2);
    RunLights(2, 2, &lights);
    mRenderer->SetShadowAlpha(32);
    // Both lighting bits are set beside the shadow bit to show that the shadow bit wins.
    Cache().geometryModes = ENgcRenderer::kGeomShadow | ENgcRenderer::kGeomLighting | ENgcRenderer::kGeomHardwareLights;
    std::vector<std::string> lines = Equation();
    // The shadow alpha 32 is 0x20. It lands in red, green and blue of both the ambient and the
    // material colour, while their alpha byte is full.
    EXPECT_EQ(Starting(lines, "GXSetChanAmbColor"),
              std::vector<std::string>{"GXSetChanAmbColor channel=4 color=0x202020ff"});
    EXPECT_EQ(Starting(lines, "GXSetChanMatColor"),
              std::vector<std::string>{"GXSetChanMatColor channel=4 color=0x202020ff"});
    EXPECT_TRUE(Starting(lines, "GXLoadLightObjImm").empty());
    // A disabled channel passes on its material colour, here from the register, so neither the
    // ambient colour nor the four lights can affect the grey.
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              "GXSetChanCtrl channel=0 enable=0 ambient=0 material=0 lights=0 diffuse=2 attenuation=2");
    // The test never asks for blending; rebuilding the equation for shadow geometry sets this bit
    // in the cache.
    EXPECT_TRUE(Cache().rasterModes & ENgcRenderStateCache::kRasterBlend);
}

TEST_F(Lighting, WithoutHardwareLightsTheChannelGivesOnlyTheAmbientTerm)
{
    _UseHardwareLight = 0;
    ELights lights = Set(1, 0);
    RunLights(1, 0, &lights);
    Cache().geometryModes = ENgcRenderer::kGeomLighting;
    std::vector<std::string> lines = Equation();
    EXPECT_TRUE(Starting(lines, "GXLoadLightObjImm").empty());
    EXPECT_EQ(Starting(lines, "GXSetChanAmbColor").at(0), "GXSetChanAmbColor channel=4 color=0x333333ff");
    // The channel is enabled with an empty mask and neither diffuse nor attenuation function, so
    // the directional light adds nothing here; the flag checked next shows that the light texture
    // is in use instead.
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              "GXSetChanCtrl channel=0 enable=1 ambient=0 material=0 lights=0 diffuse=0 attenuation=2");
    EXPECT_EQ(Cache().lightTextureFlag, 1);

    // Unlit geometry takes the vertex colour.
    Cache().geometryModes = 0;
    lines = Equation();
    EXPECT_EQ(Starting(lines, "GXSetChanCtrl channel=0 ").at(0),
              "GXSetChanCtrl channel=0 enable=0 ambient=0 material=1 lights=0 diffuse=2 attenuation=2");
    EXPECT_EQ(Starting(lines, "GXSetChanAmbColor").at(0), "GXSetChanAmbColor channel=4 color=0xffffffff");
}

TEST_F(Lighting, SwitchingLightingOnOrOffDirtiesOnlyOnAChange)
{
    mRenderer->SetLightingOn();
    EXPECT_TRUE(mRenderer->IsLightingDirty());
    // LightAndTevSetup clears the dirty flag, so the check after the repeated call shows whether
    // that call raised it again.
    mRenderer->LightAndTevSetup();
    mRenderer->SetLightingOn();
    EXPECT_FALSE(mRenderer->IsLightingDirty());
    mRenderer->SetLightingOff();
    EXPECT_TRUE(mRenderer->IsLightingDirty());
    mRenderer->LightAndTevSetup();
    mRenderer->SetLightingOff();
    EXPECT_FALSE(mRenderer->IsLightingDirty());
}

TEST_F(Lighting, VertexBlendingStaysOffUnderTheShadowFlag)
{
    mRenderer->UseShadowTexture(true);
    mRenderer->EnableVertexBlend(true);
    // A request made under the shadow flag is dropped, not kept for later: the same request after
    // the flag is lifted counts as a change and forces an update.
    EXPECT_FALSE(mRenderer->IsVertexBlendOn());
    EXPECT_FALSE(mRenderer->IsForceUpdate());

    mRenderer->UseShadowTexture(false);
    mRenderer->EnableVertexBlend(true);
    EXPECT_TRUE(mRenderer->IsVertexBlendOn());
    EXPECT_TRUE(mRenderer->IsForceUpdate());
    // Already on: no forced update.
    mRenderer->EnableVertexBlend(true);
    // The flag was true after the call before, so a repeated request has to clear it and not
    // merely leave it as it is.
    EXPECT_FALSE(mRenderer->IsForceUpdate());
}

TEST_F(Lighting, WithHardwareLightsSunMoonAndTheLightMapDoNothing)
{
    _UseHardwareLight = 1;
    // Clears the dirty flag first; without this the check below could not tell whether
    // SetupSunMoon had raised it.
    mRenderer->LightAndTevSetup();
    ELights lights = Set(2, 0);
    mRenderer->SetupSunMoon(&lights);
    mRenderer->RenderLightMap(nullptr);
    EXPECT_EQ(mRenderer->GetDirLightCount(), 0);
    EXPECT_FALSE(mRenderer->IsLightingDirty());
    EXPECT_EQ(mRenderer->GetLightMapTexture(), nullptr);
    GXDrawDone();
    std::vector<std::string> lines = mRecording.TakeLines();
    std::erase_if(lines, [](const std::string& l) { return l == "GXDrawDone"; });
    EXPECT_TRUE(lines.empty());
}

TEST_F(Lighting, SunAndMoonFillTheSoftwareLights)
{
    _UseHardwareLight = 0;
    DynamicLightmapInit();
    ELights lights = Set(2, 0);
    lights.dirLights[1].direction = EVec3(0.0f, 3.0f, 4.0f);
    mRenderer->SetupSunMoon(&lights);
    EXPECT_EQ(mRenderer->GetDirLightCount(), 2);
    // The two directional lights fill slots 0 and 1 in order, and every other slot has to be off.
    for (int i = 0; i < kLightmapLights; ++i)
        EXPECT_EQ((DynamicLightmapGetLight(i)->flags & LightmapLight::kEnabled) != 0, i < 2) << i;
    const LightmapLight* moon = DynamicLightmapGetLight(1);
    EXPECT_EQ(moon->colour.r, 177);
    EXPECT_EQ(moon->colour.a, 255);
    // The direction (0, 3, 4) has length 5, so it is stored normalised as (0, 0.6, 0.8), with its
    // sign kept.
    EXPECT_FLOAT_EQ(moon->direction.y, 0.6f);
    EXPECT_FLOAT_EQ(moon->direction.z, 0.8f);
    // Index 16 lies past the table, and the lookup answers with null.
    EXPECT_EQ(DynamicLightmapGetLight(16), nullptr);
}

// The light map serves the whole frame: what the last frame drew last
// (here a dark red material) does not colour it.
TEST_F(Lighting, TheSoftwareLightsDoNotTakeTheMaterialTheLastFrameEndedWith)
{
    _UseHardwareLight = 0;
    DynamicLightmapInit();
    ELights lights = Set(2, 0);
    mRenderer->SetupSunMoon(&lights);
    // Copied by value, because the second SetupSunMoon writes to the same slot that the pointer
    // refers to.
    const LightmapLight fresh = *DynamicLightmapGetLight(0);
    EMaterial last;
    for (float& c : last.colour0)
        c = 0.25f;
    last.colour0[0] = 0.5f;
    EDLEntry list[2] = {};
    list[0].op = DL_Material;
    list[0].SetPtr(4, &last);
    list[1].op = DL_End;
    mRenderer->Execute(list);
    // Makes sure the material really became the current one; otherwise the comparisons below would
    // pass without testing anything.
    ASSERT_FLOAT_EQ(mRenderer->GetMaterial().colour0[0], 0.5f);
    mRenderer->SetupSunMoon(&lights);
    const LightmapLight& sun = *DynamicLightmapGetLight(0);
    EXPECT_EQ(sun.colour.r, fresh.colour.r);
    EXPECT_EQ(sun.colour.g, fresh.colour.g);
    EXPECT_EQ(sun.colour.b, fresh.colour.b);
    // Pins the value itself, as two equally wrong results would also match each other. Red
    // multiplied by the material's 0.5 would be 88, and a set scaled twice by 1.39 would give 246.
    EXPECT_EQ(sun.colour.r, 177);
}

} // namespace
