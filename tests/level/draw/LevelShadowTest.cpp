// The level's shadow map: when it is drawn at all, which casters go into it,
// which receivers are drawn with it, and the sphere it is drawn around.
#include "level/lights/EILight.h"
#include "level/lights/LightingSequence.h"
#include "level/lights/WorldLighting.h"
#include "render/window/E3DWindow.h"
#include "tests/level/draw/DrawFixture.h"

#include <algorithm>

using namespace leveldraw;

namespace
{

const EVec3 kPersonAt{50.0f, 50.0f, 1.0f};

EBound3 Around(const EVec3& centre, float half)
{
    return {centre - EVec3(half, half, half), centre + EVec3(half, half, half)};
}

class LevelShadow : public testing::Test
{
protected:
    LevelShadow()
        : mLevel(new ERLevel), mPerson("person", mLog, Around(kPersonAt, 1.0f)),
          mShadow("person's shadow", mLog, Around(kPersonAt, 1.0f))
    {
        mCamera.SetProjection(60.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        mCamera.SetLookAt(EVec3(50.0f, 20.0f, 20.0f), kPersonAt, EVec3(0.0f, 0.0f, 1.0f));
        mLevel->GetDrawData().Setup(&mRC, &mCamera, EVec3(0.0f, 0.0f, -1.0f));
        mLevel->AddShadowCaster(&mShadow);
    }
    ~LevelShadow() override
    {
        mLevel->RemoveShadowCaster(&mShadow);
        for (Piece* receiver : mReceivers)
            mLevel->RemoveShadowReceiver(receiver);
    }

    void Everything()
    {
        mScene.camera = &mCamera;
        mScene.selected = &mPerson;
        mScene.shadow = &mShadow;
    }

    bool Logged(const std::string& what) const { return std::find(mLog.begin(), mLog.end(), what) != mLog.end(); }

    FrameState mFrame;
    Scene mScene;
    E3DWindow mCamera;
    Calls mRC;
    std::vector<std::string> mLog;
    LevelPtr mLevel;
    Piece mPerson;
    Piece mShadow;
    std::vector<Piece*> mReceivers;
};

TEST_F(LevelShadow, InactiveWithoutCameraPersonOrShadowCaster)
{
    Piece receiver("ground", mLog, Around(kPersonAt - EVec3(0.0f, 0.0f, 10.0f), 1.0f));
    mLevel->AddShadowReceiver(&receiver);
    mReceivers.push_back(&receiver);
    Piece stranger("stranger", mLog, Around(kPersonAt, 1.0f));
    struct Row
    {
        const char* name;
        bool camera;
        bool person;
        EBaseInstance* shadow;
    };
    const Row rows[] = {
        {"no camera", false, true, &mShadow},
        {"nobody selected", true, false, &mShadow},
        {"shadow not among the casters", true, true, &stranger},
    };
    for (const Row& row : rows)
    {
        mLog.clear();
        mRC.calls.clear();
        mScene.camera = row.camera ? &mCamera : nullptr;
        mScene.selected = row.person ? &mPerson : nullptr;
        mScene.shadow = row.shadow;
        mLevel->SetShadowMapActive(true);
        mLevel->DrawToShadowMap(&mRC);
        EXPECT_FALSE(mLevel->IsShadowMapActive()) << row.name;
        mLevel->Draw(&mRC);
        EXPECT_TRUE(mLog.empty()) << row.name;
        EXPECT_EQ(mRC.Count("Raster 80"), 0) << row.name;
        EXPECT_EQ(mScene.prepared, 0) << row.name;
    }
}

TEST_F(LevelShadow, CastersIntoTheMapAndReceiversBeyondTheEyesRange)
{
    Everything();
    Piece hidden("no texture", mLog, Around(kPersonAt, 1.0f));
    hidden.AddFlags(EInstance::kInstNoShadowTexture);
    mLevel->AddShadowCaster(&hidden);
    // The shadow eye stands 1000 above the person: a receiver below the
    // person is farther, one above nearer.
    Piece below("below", mLog, Around(kPersonAt - EVec3(0.0f, 0.0f, 10.0f), 1.0f));
    Piece above("above", mLog, Around(kPersonAt + EVec3(0.0f, 0.0f, 10.0f), 1.0f));
    for (Piece* receiver : {&below, &above})
    {
        mLevel->AddShadowReceiver(receiver);
        mReceivers.push_back(receiver);
    }

    mLevel->DrawToShadowMap(&mRC);
    EXPECT_TRUE(mLevel->IsShadowMapActive());
    EXPECT_EQ(mScene.prepared, 1);
    EXPECT_EQ(mScene.copied, 1);
    EXPECT_TRUE(Logged("shadow person's shadow"));
    EXPECT_FALSE(Logged("shadow no texture"));
    EXPECT_NEAR(mLevel->GetShadowEye().z, kPersonAt.z + 1000.0f, 1e-3f);

    // The caster pass draws without depth test into the frame buffer and
    // gives the geometry modes back.
    auto at = [&](const std::string& call) {
        return std::find(mRC.calls.begin(), mRC.calls.end(), call) - mRC.calls.begin();
    };
    EXPECT_LT(at("ZTest 020"), at("GeomOff 8"));
    EXPECT_LT(at("GeomOff 8"), at("GeomOn 16388"));
    EXPECT_LT(at("GeomOn 16388"), at("GeomOff 16388"));
    EXPECT_LT(at("GeomOff 16388"), at("GeomOn 8"));

    mRC.calls.clear();
    mLevel->Draw(&mRC);
    // The receivers' pass: depth tested, not written, then written again.
    EXPECT_LT(at("Raster 80"), at("ZTest 120"));
    EXPECT_EQ(mRC.Count("ZTest 121"), 2) << "the outer-lot and the receivers' passes";
    EXPECT_EQ(mRC.Count("ZTest 120"), 2);
    EXPECT_TRUE(Logged("receives below"));
    EXPECT_FALSE(Logged("receives above"));
    mLevel->RemoveShadowCaster(&hidden);
}

// The level's world lighting decides where the shadow falls and how dark
// it is: the eye stands back along its shadow light (lowered by 0.4), and
// the receivers draw with its shadow alpha, not the scene's defaults.
TEST_F(LevelShadow, TheWorldLightingsShadowLightPlacesTheEyeAndItsAlphaDarkensTheReceivers)
{
    Everything();
    Piece below("below", mLog, Around(kPersonAt - EVec3(0.0f, 0.0f, 10.0f), 1.0f));
    mLevel->AddShadowReceiver(&below);
    mReceivers.push_back(&below);

    mLevel->DrawToShadowMap(&mRC);
    mLevel->Draw(&mRC);
    ASSERT_TRUE(mLevel->IsShadowMapActive());
    EXPECT_FLOAT_EQ(below.shadowAlpha, 0.5f) << "no world lighting: the scene's alpha";

    WorldLighting lighting;
    // No day table: the entry's values go through as they stand.
    Level::LightingEntry entry;
    entry.shadowAlpha = 0.25f;
    lighting.OutsideLightsUpdate(10.0f, entry, false);
    lighting.GetShadowLight()->SetDir(EVec3(0.6f, 0.0f, -0.4f));
    mLevel->SetWorldLighting(&lighting);
    mLevel->DrawToShadowMap(&mRC);
    mLevel->Draw(&mRC);
    mLevel->SetWorldLighting(nullptr);
    ASSERT_TRUE(mLevel->IsShadowMapActive());
    // (0.6, 0, -0.8) normalised is (0.6, 0, -0.8): the eye 600 back in x,
    // 800 up.
    const EVec3 eye = mLevel->GetShadowEye();
    EXPECT_NEAR(eye.x, kPersonAt.x - 600.0f, 1e-2f);
    EXPECT_NEAR(eye.y, kPersonAt.y, 1e-2f);
    EXPECT_NEAR(eye.z, kPersonAt.z + 800.0f, 1e-2f);
    EXPECT_FLOAT_EQ(below.shadowAlpha, 0.25f);
}

TEST_F(LevelShadow, TheSphereGrowsWithTheZoom)
{
    Everything();
    EBoundSphere person;
    mPerson.GetBoundSphere(person);
    for (const auto& [zoom, times] : {std::pair{0.0f, 6.0f}, std::pair{1.0f, 24.0f}, std::pair{0.5f, 15.0f}})
    {
        mScene.zoom = zoom;
        mLevel->DrawToShadowMap(&mRC);
        ASSERT_TRUE(mLevel->IsShadowMapActive()) << zoom;
        EXPECT_FLOAT_EQ(mLevel->GetShadowTarget().radius, person.radius * times) << zoom;
    }
}

TEST_F(LevelShadow, NoMapAroundASphereWithoutRadiusOrHoldingTheEye)
{
    Everything();
    // A person of no size; and one so large that six times its sphere
    // holds the shadow eye 1000 away.
    for (const EBound3& box : {Around(kPersonAt, 0.0f), Around(kPersonAt, 100.0f)})
    {
        Piece person("odd", mLog, box);
        mScene.selected = &person;
        mScene.prepared = 0;
        mLevel->DrawToShadowMap(&mRC);
        EXPECT_FALSE(mLevel->IsShadowMapActive());
        EXPECT_EQ(mScene.prepared, 0);
    }
}

} // namespace
