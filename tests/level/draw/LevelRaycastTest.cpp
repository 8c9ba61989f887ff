// The level's rays: which instances a level ray searches, the shells before
// the level, the ground query's cache, and the surface kind of a hit.
#include "level/instances/EIStaticModel.h"
#include "render/model/ESubModelDraw.h"
#include "render/model/RaycastLastHit.h"
#include "tests/level/draw/DrawFixture.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/render/model/SubModelFixtures.h"

using namespace modelworld;

namespace
{

// An 8 x 8 ground at height z.
tavsdisc::ModelDesc GroundAt(float z)
{
    tavsdisc::ModelDesc desc = submodels::Ground(1, 8.0f);
    for (tavsdisc::ModelPart& part : desc.subModels[0].parts)
        for (tavsdisc::ModelStrip& strip : part.strips)
            for (std::size_t i = 2; i < strip.positions.size(); i += 3)
                strip.positions[i] = z;
    tavsdisc::ComputeModelBounds(desc);
    return desc;
}

const EBound3 kGroundBox{{0.0f, 0.0f, -1.0f}, {8.0f, 8.0f, 6.0f}};

class LevelRaycast : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        SetSubModelRenderer(&mDraw);
        for (int z = 0; z <= 5; ++z)
            AddModel("ground" + std::to_string(z), GroundAt(static_cast<float>(z)));
        mScene.house = mLevel.get();
    }
    void TearDown() override
    {
        mLevel.reset();
        for (ERModel* model : mModels)
            for (int s = 0; s < model->GetSubModelCount(); ++s)
                mDraw.ReleaseSubModel(model->GetSubModel(s));
        SetSubModelRenderer(nullptr);
        ModelWorld::TearDown();
    }

    // A sub-model instance of the ground at height z, the level's own.
    EIStaticSubModel* Ground(int z)
    {
        auto* piece = new EIStaticSubModel;
        piece->SetModelId(Id("ground" + std::to_string(z)));
        piece->SetupModel();
        piece->StoreBounds(kGroundBox);
        return piece;
    }

    bool Down(const EVec3& at, float& height, RaycastLastHit* cache)
    {
        return mLevel->FindOuterLotIntersectionDown(at, 0.0f, height, cache, false);
    }

    ESubModelDraw mDraw;
    leveldraw::Scene mScene;
    leveldraw::LevelPtr mLevel{new ERLevel};
};

TEST_F(LevelRaycast, WithoutARaycastListTheOuterLotSubModelsAreSearched)
{
    std::vector<std::string> log;
    ASSERT_TRUE(mLevel->AppendInstance(Ground(5)));                                     // skydome
    ASSERT_TRUE(mLevel->AppendInstance(Ground(4)));                                     // special
    ASSERT_TRUE(mLevel->AppendInstance(new leveldraw::Piece("prop", log, kGroundBox))); // no sub-model
    ASSERT_TRUE(mLevel->AppendInstance(Ground(1)));
    mLevel->SetNumSkydomes(1);
    mLevel->SetNumSpecialInstances(1);
    mLevel->SetNumOuterLotInstances(4);
    EVec3 hit;
    float distance = 0.0f;
    RaycastLastHit last;
    ASSERT_TRUE(mLevel->RaycastLevelIntersection(EVec3(2.0f, 3.0f, 10.0f), EVec3(0.0f, 0.0f, -1.0f), hit, distance,
                                                 false, &last));
    EXPECT_FLOAT_EQ(hit.z, 1.0f);
    EXPECT_FLOAT_EQ(distance, 9.0f);
    EXPECT_EQ(last.m_instanceSlot, 3);
    EXPECT_EQ(last.m_modelId, static_cast<int>(Id("ground1")));
    EXPECT_EQ(last.m_subModelIndex, 0);

    // A raycast list replaces the slots: the nearest of its instances.
    ASSERT_TRUE(mLevel->AddRaycastInstance(Ground(2)));
    ASSERT_TRUE(mLevel->AddRaycastInstance(Ground(3)));
    ASSERT_TRUE(mLevel->RaycastLevelIntersection(EVec3(2.0f, 3.0f, 10.0f), EVec3(0.0f, 0.0f, -1.0f), hit, distance,
                                                 false, &last));
    EXPECT_FLOAT_EQ(hit.z, 3.0f);
    EXPECT_EQ(last.m_instanceSlot, 1);
    // Off the ground's box: no triangle is even tried.
    EXPECT_FALSE(mLevel->RaycastLevelIntersection(EVec3(20.0f, 3.0f, 10.0f), EVec3(0.0f, 0.0f, -1.0f), hit, distance,
                                                  false, &last));
}

TEST_F(LevelRaycast, ShellsBeforeTheLevel)
{
    ASSERT_TRUE(mLevel->AppendInstance(Ground(0)));
    mLevel->SetNumOuterLotInstances(1);
    std::unique_ptr<EIStaticSubModel> shell(Ground(4));
    EVec3 hit;
    float distance = 0.0f;
    const EVec3 down(0.0f, 0.0f, -1.0f);

    // Off every lot the vertical ray goes on to the level; the lot is asked
    // in world order (y first).
    ASSERT_TRUE(mLevel->FindOuterLotInteresection(EVec3(2.0f, 3.0f, 10.0f), down, hit, distance, nullptr, false));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    ASSERT_EQ(mScene.shellAsked.size(), 1u);
    EXPECT_FLOAT_EQ(mScene.shellAsked[0].x, 3.0f);

    mScene.shell = {shell.get(), true};
    ASSERT_TRUE(mLevel->FindOuterLotInteresection(EVec3(2.0f, 3.0f, 10.0f), down, hit, distance, nullptr, false));
    EXPECT_FLOAT_EQ(hit.z, 4.0f);
    // Skipped, or not at high detail: the level answers.
    ASSERT_TRUE(mLevel->FindOuterLotInteresection(EVec3(2.0f, 3.0f, 10.0f), down, hit, distance, nullptr, true));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    mScene.shell.highDetail = false;
    ASSERT_TRUE(mLevel->FindOuterLotInteresection(EVec3(2.0f, 3.0f, 10.0f), down, hit, distance, nullptr, false));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
}

TEST_F(LevelRaycast, TheGroundQueryCastsOncePerPlace)
{
    ASSERT_TRUE(mLevel->AppendInstance(Ground(2)));
    mLevel->SetNumOuterLotInstances(1);
    RaycastLastHit cache;
    float height = 0.0f;
    ASSERT_TRUE(Down(EVec3(2.0f, 3.0f, 10.0f), height, &cache));
    EXPECT_FLOAT_EQ(height, 2.0f);
    const std::size_t casts = mScene.shellAsked.size();
    height = -1.0f;
    ASSERT_TRUE(Down(EVec3(2.0f, 3.0f, 50.0f), height, &cache));
    EXPECT_FLOAT_EQ(height, 2.0f);
    EXPECT_EQ(mScene.shellAsked.size(), casts) << "the second query is the cache's";

    // A miss is remembered too.
    EXPECT_FALSE(Down(EVec3(20.0f, 3.0f, 10.0f), height, &cache));
    EXPECT_EQ(mScene.shellAsked.size(), casts + 1);
    EXPECT_FALSE(Down(EVec3(20.0f, 3.0f, 10.0f), height, &cache));
    EXPECT_EQ(mScene.shellAsked.size(), casts + 1);

    // Without a house presentation there is no ground at all.
    mScene.house = nullptr;
    RaycastLastHit fresh;
    EXPECT_FALSE(Down(EVec3(2.0f, 3.0f, 10.0f), height, &fresh));
}

TEST_F(LevelRaycast, AtTheOriginAFreshCacheCastsAndAMissIsKept)
{
    // Nothing under the origin.
    RaycastLastHit cache;
    float height = 0.0f;
    EXPECT_FALSE(Down(EVec3(0.0f, 0.0f, 10.0f), height, &cache));
    EXPECT_EQ(mScene.shellAsked.size(), 1u);
    EXPECT_FALSE(cache.m_valid);
    EXPECT_FALSE(Down(EVec3(0.0f, 0.0f, 10.0f), height, &cache));
    EXPECT_EQ(mScene.shellAsked.size(), 1u);
}

TEST_F(LevelRaycast, ARotatedInstanceIsCastAlongTheSameWorldRay)
{
    // The ground stood up as a wall: its plane z = 0 turned to x = 0.
    auto* wall = new EIStaticModel;
    wall->SetModel(Id("ground0"), false, nullptr, nullptr);
    EMat4 orient;
    orient.RotateY(1.5707963f);
    orient.SetRow(3, EVec3(5.0f, 0.0f, 0.0f), 1.0f);
    wall->SetOrient(orient);
    wall->StoreBounds({{4.0f, -1.0f, -9.0f}, {6.0f, 9.0f, 9.0f}});
    ASSERT_TRUE(mLevel->AddRaycastInstance(wall));
    // A level without instances answers no ray at all.
    ASSERT_TRUE(mLevel->AppendInstance(Ground(0)));
    // Whichever way the turn goes, a ray along x through the middle of the
    // turned square meets it at x = 5 (from within the ground's tree box,
    // which reaches 10 either side of the plane).
    const EVec3 corner = EVec3(0.0f, 0.0f, 0.0f) * orient;
    const EVec3 inSquare = EVec3(4.0f, 4.0f, 0.0f) * orient;
    EVec3 hit;
    float distance = 0.0f;
    const EVec3 from(-3.0f, inSquare.y, inSquare.z);
    bool any = mLevel->RaycastLevelIntersection(from, EVec3(1.0f, 0.0f, 0.0f), hit, distance, false, nullptr) ||
               mLevel->RaycastLevelIntersection(EVec3(13.0f, inSquare.y, inSquare.z), EVec3(-1.0f, 0.0f, 0.0f), hit,
                                                distance, false, nullptr);
    ASSERT_TRUE(any);
    EXPECT_NEAR(hit.x, corner.x, 1e-4f);
    EXPECT_NEAR(hit.y, inSquare.y, 1e-4f);
    EXPECT_NEAR(hit.z, inSquare.z, 1e-4f);
}

// A cast takes an instance into model space by the inverse of its matrix
// as it stands at the cast: raised between two casts, the ground is met at
// its new height, and put back, at the old.
TEST_F(LevelRaycast, AnInstanceMovedBetweenCastsIsMetWhereItNowStands)
{
    auto* ground = new EIStaticModel;
    ground->SetModel(Id("ground0"), false, nullptr, nullptr);
    ground->StoreBounds({{0.0f, 0.0f, -1.0f}, {8.0f, 8.0f, 9.0f}});
    ASSERT_TRUE(mLevel->AddRaycastInstance(ground));
    ASSERT_TRUE(mLevel->AppendInstance(Ground(0)));
    for (const float lift : {0.0f, 3.0f, 0.0f})
    {
        EMat4 orient;
        orient.SetRow(3, EVec3(0.0f, 0.0f, lift), 1.0f);
        ground->SetOrient(orient);
        EVec3 hit;
        float distance = 0.0f;
        ASSERT_TRUE(mLevel->RaycastLevelIntersection(EVec3(2.0f, 2.0f, 8.0f), EVec3(0.0f, 0.0f, -1.0f), hit, distance,
                                                     false, nullptr))
            << lift;
        EXPECT_FLOAT_EQ(hit.z, lift);
    }
}

TEST_F(LevelRaycast, SurfaceKindsOfTheHitPart)
{
    tavsdisc::ModelDesc desc = submodels::Ground(1, 8.0f);
    const char* shaders[] = {"GL_WaterOcean", "BL_SANDWETA", "GL_BEACHSAND01", "GL_GRASSA"};
    for (int i = 0; i < 4; ++i)
        desc.subModels[0].parts[static_cast<std::size_t>(i)].shaderId = Id(shaders[i]);
    AddModel("beach", desc);
    RaycastLastHit hit;
    hit.m_modelId = static_cast<int>(Id("beach"));
    hit.m_subModelIndex = 0;
    const int kinds[] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i)
    {
        hit.m_partIndex = i;
        EXPECT_EQ(GetRaycastSurfaceType(hit), kinds[i]) << shaders[i];
    }
    // A part or sub-model the model does not have, or a model not loaded.
    hit.m_partIndex = 4;
    EXPECT_EQ(GetRaycastSurfaceType(hit), 0);
    hit.m_partIndex = 0;
    hit.m_subModelIndex = 1;
    EXPECT_EQ(GetRaycastSurfaceType(hit), 0);
    hit.m_subModelIndex = 0;
    hit.m_modelId = static_cast<int>(Id("nowhere"));
    EXPECT_EQ(GetRaycastSurfaceType(hit), 0);
    EXPECT_TRUE(IsWaterShader(Id("bl_Ocean")));
    EXPECT_FALSE(IsWaterShader(0));
}

} // namespace
