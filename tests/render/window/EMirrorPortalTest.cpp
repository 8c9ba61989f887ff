// The mirror portal: its reflection through the quad's plane whichever way
// the quad faces, the quad as a strip, the calls that mask and draw it, and
// the guards against unbalanced or degenerate use.
#include "render/window/EMirrorPortal.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// A context that notes the calls the portal makes.
class CallLog : public ERC
{
public:
    void Texture(ETexture*, int) override { calls.push_back("Texture"); }
    void SetGeometryModes(unsigned int bits) override { calls.push_back("SetGeometryModes " + std::to_string(bits)); }
    void SetRasterModes(unsigned int bits, int) override { calls.push_back("SetRasterModes " + std::to_string(bits)); }
    void SetBlendMode(int a, int b, int c, int d, float, int) override
    {
        calls.push_back("SetBlendMode " + std::to_string(a) + std::to_string(b) + std::to_string(c) +
                        std::to_string(d));
    }
    void ZTest(bool on, int compare, int noWrite, int) override
    {
        calls.push_back("ZTest " + std::to_string(on) + std::to_string(compare) + std::to_string(noWrite));
    }
    void AlphaTest(bool, int, float, int) override { calls.push_back("AlphaTest"); }
    void SetCombineMode(int, int) override { calls.push_back("SetCombineMode"); }
    void Rect(const EVec2&, const EVec2&, const EVec2&, const EVec2&, const EVec4&, float z) override
    {
        calls.push_back("Rect " + std::to_string(z));
    }
    void ProjectionMatrix(const EMat4* m) override
    {
        calls.push_back("ProjectionMatrix");
        projections.push_back(*m);
    }
    void ModelMatrixId() override { calls.push_back("ModelMatrixId"); }
    void TriStrip(const EGEVert* verts, int n) override
    {
        calls.push_back("TriStrip " + std::to_string(n));
        strip.assign(verts, verts + n);
    }
    void ZClear(float, float, float, float, float) override { calls.push_back("ZClear"); }
    void Viewport(EViewport*) override { calls.push_back("Viewport"); }
    void ViewMatrix(const EMat4*, int, float) override { calls.push_back("ViewMatrix"); }

    std::vector<std::string> calls;
    std::vector<EMat4> projections;
    std::vector<EGEVert> strip;
};

EVec3 Reflect(const EVec3& p, const EVec3& c0, EVec3 n)
{
    n.Normalize();
    return p - n * (2.0f * ((p - c0) * n));
}

struct MirrorCase
{
    const char* name;
    EVec3 corners[4];
};

class MirrorMatrix : public testing::TestWithParam<MirrorCase>
{
};

TEST_P(MirrorMatrix, ReflectsThroughTheQuadsPlane)
{
    const MirrorCase& c = GetParam();
    EMirrorPortal portal;
    for (int i = 0; i < 4; ++i)
        portal.SetCorner(i, c.corners[i]);
    ASSERT_TRUE(portal.CalcMirrorMatrix());
    EVec3 n = (c.corners[1] - c.corners[0]) / (c.corners[2] - c.corners[1]);
    const EVec3 probes[] = {EVec3(0.0f, 0.0f, 0.0f), EVec3(3.0f, -2.0f, 5.0f), EVec3(-1.5f, 4.0f, 0.25f), c.corners[2]};
    for (const EVec3& p : probes)
    {
        EVec3 got = p * portal.GetMirrorMatrix();
        EVec3 want = Reflect(p, c.corners[0], n);
        EXPECT_NEAR(got.x, want.x, 1e-4f) << c.name;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << c.name;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Facings, MirrorMatrix,
                         testing::Values(
                             // Normal along +x: turned onto z by a quarter turn.
                             MirrorCase{"Vertical", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
                             // Facing +z: no rotation at all, z negated about c0.
                             MirrorCase{"FacingUp", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}},
                             // Facing almost straight down (beyond 175 degrees): y is the turned axis.
                             MirrorCase{"NearlyDown", {{0, 0, 1}, {0, 1, 1.05f}, {1, 1, 1.05f}, {1, 0, 1}}},
                             MirrorCase{"Tilted", {{0.5f, 0, 0}, {0, 1, 0.5f}, {-0.5f, 1, 1.5f}, {0, 0, 1}}}),
                         [](const testing::TestParamInfo<MirrorCase>& row) { return std::string(row.param.name); });

TEST(MirrorPortal, TheNearlyDownCaseIsPastTheFlipAngle)
{
    EVec3 n = (EVec3(0, 1, 1.05f) - EVec3(0, 0, 1)) / (EVec3(1, 1, 1.05f) - EVec3(0, 1, 1.05f));
    n.Normalize();
    EXPECT_GT(std::acos(n.z) * 180.0f / 3.14159265f, EMirrorPortal::kFlipAngleDegrees);
}

class Portal : public testing::Test
{
protected:
    void SetUp() override
    {
        mWidth = _pGfx->GetScreenWidth();
        mHeight = _pGfx->GetScreenHeight();
        _pGfx->SetScreenSize(640, 448);
        const EVec3 corners[4] = {{1, -1, 0}, {1, 1, 0}, {1, 1, 2}, {1, -1, 2}};
        for (int i = 0; i < 4; ++i)
            mPortal.SetCorner(i, corners[i]);
        mWindow.SetLookAt(EVec3(-4, 0, 1), EVec3(1, 0, 1), EVec3(0, 0, 1));
    }
    void TearDown() override { _pGfx->SetScreenSize(mWidth, mHeight); }

    int mWidth = 0;
    int mHeight = 0;
    EMirrorPortal mPortal;
    E3DWindow mWindow;
    CallLog mRC;
};

TEST_F(Portal, CornersInRingOrderDrawAsAStripWithTheirTextureCorners)
{
    mPortal.StartRendering(mWindow, &mRC);
    ASSERT_EQ(mRC.strip.size(), 4u);
    const int corner[4] = {0, 1, 3, 2};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const EVec3 corners[4] = {{1, -1, 0}, {1, 1, 0}, {1, 1, 2}, {1, -1, 2}};
    for (int i = 0; i < 4; ++i)
    {
        const EGEVert& v = mRC.strip[static_cast<std::size_t>(i)];
        const EVec3& c = corners[corner[i]];
        EXPECT_EQ(v.position.x, c.x);
        EXPECT_EQ(v.position.y, c.y);
        EXPECT_EQ(v.position.z, c.z);
        EXPECT_EQ(v.position.w, 1.0f);
        EXPECT_EQ(v.uv.x, uv[i][0]);
        EXPECT_EQ(v.uv.y, uv[i][1]);
        EXPECT_EQ(v.colour[3], 255);
        EXPECT_EQ(v.colour[0], 0);
    }
}

TEST_F(Portal, StartMasksTheQuadUnderTheMaskProjectionThenSelectsTheReflectedView)
{
    EMat4 view = mWindow.GetLookAt();
    mPortal.StartRendering(mWindow, &mRC);
    EXPECT_TRUE(mPortal.IsRendering());
    EXPECT_FLOAT_EQ(mPortal.GetMaskFov(), 31.5f);
    const std::vector<std::string> mask = {
        "Texture",        "SetGeometryModes 0", "SetRasterModes 72", "SetBlendMode 2221", "ZTest 110", "AlphaTest",
        "SetCombineMode", "Rect 0.000000",      "ProjectionMatrix",  "ModelMatrixId",     "TriStrip 4"};
    ASSERT_GE(mRC.calls.size(), mask.size());
    EXPECT_EQ(std::vector<std::string>(mRC.calls.begin(), mRC.calls.begin() + 11), mask);
    EMat4 want;
    want.Projection(31.5f, _pGfx->GetScreenAspect(), 0.0001f, 1000.0f);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(mRC.projections[0].m[r][k], want.m[r][k]);
    // The window's view is the reflected one until Stop.
    EMat4 reflected = mPortal.GetMirrorMatrix() * view;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(mWindow.GetLookAt().m[r][k], reflected.m[r][k]);
}

TEST_F(Portal, UnbalancedCallsDoNothingAndStopRestoresTheView)
{
    EMat4 view = mWindow.GetLookAt();
    mPortal.StartRendering(mWindow, &mRC);
    mRC.calls.clear();
    mPortal.StartRendering(mWindow, &mRC);
    EXPECT_TRUE(mRC.calls.empty());
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(mPortal.GetSavedLookAt().m[r][k], view.m[r][k]);

    mPortal.StopRendering(mWindow, &mRC);
    EXPECT_FALSE(mPortal.IsRendering());
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(mWindow.GetLookAt().m[r][k], view.m[r][k]);
    // No shader: depth is reset and no surface drawn.
    EXPECT_NE(std::find(mRC.calls.begin(), mRC.calls.end(), "ZClear"), mRC.calls.end());
    EXPECT_EQ(std::find(mRC.calls.begin(), mRC.calls.end(), "TriStrip 4"), mRC.calls.end());
    mRC.calls.clear();
    mPortal.StopRendering(mWindow, &mRC);
    EXPECT_TRUE(mRC.calls.empty());
}

TEST_F(Portal, WithAShaderStopDrawsTheSurfaceOverTheQuadAndTheReferenceIsGivenBack)
{
    const unsigned int kId = 0x3141u;
    _shaderman.Init("shaders");
    auto* shader = new ERShader;
    ASSERT_EQ(_shaderman.AddResource(shader, kId, true), shader);
    const int refs = shader->GetNumRefs();
    {
        EMirrorPortal portal;
        const EVec3 corners[4] = {{1, -1, 0}, {1, 1, 0}, {1, 1, 2}, {1, -1, 2}};
        for (int i = 0; i < 4; ++i)
            portal.SetCorner(i, corners[i]);
        portal.SetMirrorShader(kId);
        ASSERT_EQ(portal.GetMirrorShader(), shader);
        EXPECT_EQ(shader->GetNumRefs(), refs + 1);
        portal.StartRendering(mWindow, &mRC);
        mRC.calls.clear();
        portal.StopRendering(mWindow, &mRC);
        auto clear = std::find(mRC.calls.begin(), mRC.calls.end(), "ZClear");
        ASSERT_NE(clear, mRC.calls.end());
        EXPECT_EQ(std::vector<std::string>(clear + 1, mRC.calls.end()),
                  (std::vector<std::string>{"ZTest 120", "ModelMatrixId", "TriStrip 4"}));
    }
    EXPECT_EQ(shader->GetNumRefs(), refs);
    _shaderman.Detach(shader);
    delete shader;
    _shaderman.Shutdown();
}

TEST_F(Portal, CollinearCornersAreRefusedAndDrawNothing)
{
    EMirrorPortal portal;
    const EVec3 line[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i)
        portal.SetCorner(i, line[i]);
    EXPECT_FALSE(portal.CalcMirrorMatrix());
    EMat4 view = mWindow.GetLookAt();
    portal.StartRendering(mWindow, &mRC);
    EXPECT_FALSE(portal.IsRendering());
    EXPECT_TRUE(mRC.calls.empty());
    EXPECT_EQ(mWindow.GetLookAt().m[3][0], view.m[3][0]);
}

} // namespace
