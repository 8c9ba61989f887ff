// Sub-model instances: sky pieces, the terrain's flat lot parts over their
// lot (with and without a pool to keep visible), the sea drawn without fog,
// and which parts receive the shadow map.
#include "level/instances/EIStaticModel.h"
#include "level/instances/ELevelHooks.h"
#include "level/resource/ERLevel.h"
#include "render/model/ESubModelDraw.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/render/model/SubModelFixtures.h"

#include <algorithm>
#include <cmath>

using namespace modelworld;

namespace
{

// One lot under every point, with or without a shown pool; notes the
// points it was asked about.
class Lots : public ELevelLotQueries, public ELevelPoolMask
{
public:
    Lots() : mSaved(GetLevelLotQueries()) { SetLevelLotQueries(this); }
    ~Lots() override { SetLevelLotQueries(mSaved); }
    Lots(const Lots&) = delete;
    Lots& operator=(const Lots&) = delete;

    bool GetLogicalLotFromPosition(const EVec2& point, ELotUnder& out) override
    {
        asked.push_back(point);
        out.elevation = 3.0f;
        out.pool = withPool ? this : nullptr;
        return true;
    }
    const EBound3& GetBounds() const override { return poolBox; }
    void DrawMask(ELevelDrawData&) override { ++masks; }

    std::vector<EVec2> asked;
    bool withPool = false;
    EBound3 poolBox{EVec3(2, 2, 0), EVec3(4, 5, 1)};
    int masks = 0;

private:
    ELevelLotQueries* mSaved;
};

class StaticSubModel : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        mLevel.SetLightQueries(&mLighting);
        mLevel.GetDrawData().Setup(&mRC, nullptr, EVec3());
    }
    void TearDown() override
    {
        for (EIStaticSubModel* piece : mPieces)
        {
            mLevel.RemoveInstance(piece);
            delete piece;
        }
        for (ERModel* model : mModels)
            for (int s = 0; s < model->GetSubModelCount(); ++s)
                ESubModelDraw().ReleaseSubModel(model->GetSubModel(s));
        mLevel.FreeOrderTable();
        ModelWorld::TearDown();
    }

    EIStaticSubModel* Piece(const std::string& model, int sub = 0)
    {
        auto* piece = new EIStaticSubModel;
        piece->SetModelId(Id(model));
        piece->SetSubModelIndex(sub);
        piece->SetupModel();
        EXPECT_TRUE(mLevel.InsertInstance(piece));
        mPieces.push_back(piece);
        return piece;
    }

    // A terrain of 2 x 2 parts over (0, 0) to (16, 16) with quad trees;
    // the parts draw with the given shaders.
    ERModel* AddTerrain(const std::string& name, const std::vector<std::string>& shaders)
    {
        tavsdisc::ModelDesc desc = submodels::Ground(1, 16.0f);
        for (std::size_t i = 0; i < desc.subModels[0].parts.size(); ++i)
            desc.subModels[0].parts[i].shaderId = Id(shaders[i]);
        // One tree a shader id: the parts' own.
        desc.subModels[0].trees.clear();
        for (const std::string& shader : shaders)
        {
            tavsdisc::ModelTree tree{Id(shader), {0, 0, -10, 16, 16, 10}};
            if (std::none_of(desc.subModels[0].trees.begin(), desc.subModels[0].trees.end(),
                             [&](const tavsdisc::ModelTree& t) { return t.key == tree.key; }))
                desc.subModels[0].trees.push_back(tree);
        }
        ERModel* model = AddModel(name, desc);
        ESubModelDraw().CreateQuadTrees(model->GetSubModel(0));
        return model;
    }

    WorldLights mLighting;
    ERLevel mLevel;
    CallLog mRC;
    std::vector<EIStaticSubModel*> mPieces;
};

int Count(const std::vector<std::string>& calls, const std::string& what)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

TEST_F(StaticSubModel, ASkyPieceDrawsWithTheSkyLightsAtTheDistantPointWithoutFog)
{
    AddShader("sky", 0x200);
    AddShader("stars", 0x10000 | 0x800);
    AddModel("dome", Parts({"sky", "stars"}));
    EIStaticSubModel* dome = Piece("dome");
    FogLog fog(mRC.calls);
    dome->Draw(mLevel.GetDrawData());
    EXPECT_EQ(mRC.lightsSent.back(), &mLighting.sky);
    // The first piece at once, with fog off around both; the second sorted.
    const auto off = std::find(mRC.calls.begin(), mRC.calls.end(), "FogOff");
    ASSERT_NE(off, mRC.calls.end());
    EXPECT_EQ(std::vector<std::string>(off, mRC.calls.end()),
              (std::vector<std::string>{"FogOff", "Matrix 1", "List 0", "FogOn"}));
    EXPECT_EQ(mRC.matrices.back().GetRow(3), EVec3());
    ASSERT_EQ(mLevel.GetOrderTableCount(), 1);
    const EOrderTableData* entry = mLevel.GetOrderTableHead();
    EXPECT_EQ(*entry->position, EVec3(1000000.0f, 1000000.0f, 1000000.0f));
    EXPECT_EQ(entry->callback, &EIStaticSubModel::SkyOrderTableCallback);
    EXPECT_EQ(entry->lights, &mLighting.sky);
}

// A dome far larger than the far plane, placed at the world's origin, is
// drawn around the eye wherever the camera is: wholly within the far plane,
// centred under the eye, its rim sunk below the horizon further than the
// far plane cuts the ground off, so that the ground meets sky.
TEST(SkyPlacement, TheDomeLiesAroundTheEyeWithinTheFarPlaneAndItsRimBelowTheGroundsEdge)
{
    const EBoundSphere dome(EVec3(0.0f, 0.0f, 0.0f), 1500.0f);
    const float far = 1024.0f;
    const EVec3 dirs[] = {EVec3(0, 0, 1), EVec3(1, 0, 0),  EVec3(-1, 0, 0),
                          EVec3(0, 1, 0), EVec3(0, -1, 0), EVec3(0.7071f, 0, 0.7071f)};
    for (const EVec3& eye : {EVec3(256.0f, 256.0f, 1.6f), EVec3(17.0f, 22.0f, 1.62f), EVec3(430.0f, 345.0f, 370.0f),
                             EVec3(-900.0f, 40.0f, 60.0f), EVec3(12.0f, 17.0f, -3.0f)})
    {
        const EMat4 m = EIStaticSubModel::SkyAroundEye(dome, eye, far);
        for (const EVec3& d : dirs)
        {
            const EVec3 q = dome.centre + d * dome.radius;
            EVec3 p = m.GetRow(3);
            for (int r = 0; r < 3; ++r)
                p = p + m.GetRow(r) * (r == 0 ? q.x : r == 1 ? q.y : q.z);
            const EVec3 v = p - eye;
            EXPECT_LE(std::sqrt(v * v), far) << eye.x << " " << eye.z;
            if (d.z != 0.0f)
                continue;
            // The rim: level around the eye, below the ground's edge.
            const float across = std::hypot(v.x, v.y);
            EXPECT_NEAR(p.x - eye.x, d.x * across, 0.01f);
            EXPECT_NEAR(p.y - eye.y, d.y * across, 0.01f);
            const float rimDrop = std::atan2(-v.z, across);
            const float groundEdge = std::asin(std::clamp((eye.z + 0.5f) / far, 0.0f, 1.0f));
            EXPECT_GT(rimDrop, groundEdge) << eye.x << " " << eye.z;
        }
    }
    // Nothing to place without a radius or a far plane.
    EXPECT_EQ(EIStaticSubModel::SkyAroundEye(EBoundSphere(), EVec3(1, 2, 3), far).GetRow(3), EVec3());
}

TEST_F(StaticSubModel, TheSeaDrawsWithoutFogAndTheGroundWithIt)
{
    AddShader("BL_OCEANWAVE", 0);
    AddShader("grass", 0);
    AddModel("shore", Parts({"grass", "BL_OCEANWAVE"}));
    EIStaticSubModel* shore = Piece("shore");
    FogLog fog(mRC.calls);
    shore->Draw(mLevel.GetDrawData());
    const auto sea = std::find(mRC.calls.begin(), mRC.calls.end(), "List 1");
    ASSERT_NE(sea, mRC.calls.end());
    EXPECT_EQ(*(sea - 1), "FogOff");
    EXPECT_EQ(*(sea + 1), "FogOn");
    EXPECT_EQ(Count(mRC.calls, "FogOff"), 1);
    EXPECT_EQ(mRC.lightsSent.front(), &mLighting.outer);
}

TEST_F(StaticSubModel, AFlatLotPartOverALotWithoutAPoolDrawsWithoutMasks)
{
    AddShader("lot", 0x40000000);
    AddShader("sand", 0);
    AddTerrain("island", {"sand", "lot", "sand", "sand"});
    EIStaticSubModel* ground = Piece("island");
    ASSERT_TRUE(ground->IsLevel());
    Lots lots;
    ground->Draw(mLevel.GetDrawData());
    // The lot piece covers x 8..16 and y 0..8: the lot is asked for by (y, x).
    ASSERT_EQ(lots.asked.size(), 1u);
    EXPECT_EQ(lots.asked[0], EVec2(4.0f, 12.0f));
    EXPECT_EQ(Count(mRC.calls, "TriStrip 4"), 0);
    EXPECT_EQ(lots.masks, 0);
    // The flat lot part first, then the rest in the order the trees list
    // them.
    std::vector<std::string> lists;
    for (const std::string& call : mRC.calls)
        if (call.rfind("List", 0) == 0)
            lists.push_back(call);
    EXPECT_EQ(lists, (std::vector<std::string>{"List 1", "List 2", "List 3", "List 0"}));
}

TEST_F(StaticSubModel, AFlatLotPartOverALotWithAPoolDrawsTheLotAndPoolMasksFirst)
{
    AddShader("lot", 0x40000000);
    AddShader("sand", 0);
    AddTerrain("island", {"sand", "lot", "sand", "sand"});
    EIStaticSubModel* ground = Piece("island");
    Lots lots;
    lots.withPool = true;
    ground->Draw(mLevel.GetDrawData());
    EXPECT_EQ(lots.masks, 1);
    const auto lotMask = std::find(mRC.calls.begin(), mRC.calls.end(), "TriStrip 4");
    const auto poolMask = std::find(mRC.calls.begin(), mRC.calls.end(), "TriStrip 10");
    const auto part = std::find(mRC.calls.begin(), mRC.calls.end(), "List 1");
    ASSERT_NE(part, mRC.calls.end());
    EXPECT_LT(lotMask, poolMask);
    EXPECT_LT(poolMask, part);
    // The ring between the lot and the pool shrunk by 0.6, at the lot's
    // ground just below the terrain.
    ASSERT_EQ(mRC.strip.size(), 10u);
    EXPECT_FLOAT_EQ(mRC.strip[1].position.x, 2.6f);
    EXPECT_FLOAT_EQ(mRC.strip[1].position.y, 2.6f);
    EXPECT_FLOAT_EQ(mRC.strip[4].position.x, 16.0f);
    EXPECT_FLOAT_EQ(mRC.strip[5].position.y, 4.4f);
    EXPECT_FLOAT_EQ(mRC.strip[0].position.z, 3.0f - 0.005f);
    EXPECT_EQ(mRC.strip[0].colour[0], 0xFF);
}

TEST_F(StaticSubModel, FullAlphaAndSkyPartsDoNotReceiveTheShadowMap)
{
    AddShader("GL_FULLALPHA", 0);
    AddShader("haze", 0x200);
    AddShader("rock", 0);
    AddModel("cliff", Parts({"rock", "GL_FULLALPHA", "haze", "rock"}));
    EIStaticSubModel* cliff = Piece("cliff");
    EMat4 shadow;
    cliff->DrawWithShadow(mLevel.GetDrawData(), shadow, nullptr, 0.5f);
    std::vector<std::string> lists;
    for (const std::string& call : mRC.calls)
        if (call.rfind("List", 0) == 0)
            lists.push_back(call);
    EXPECT_EQ(lists, (std::vector<std::string>{"List 0", "List 3"}));
    EXPECT_EQ(Count(mRC.calls, "TexMatrix"), 1);
}

TEST_F(StaticSubModel, TheTerrainReceivesTheShadowOnlyWhereItWasSeen)
{
    AddShader("sand", 0);
    AddTerrain("island", {"sand", "sand", "sand", "sand"});
    EIStaticSubModel* ground = Piece("island");
    // Nothing drawn yet: nothing was seen.
    EMat4 shadow;
    ground->DrawWithShadow(mLevel.GetDrawData(), shadow, nullptr, 0.5f);
    EXPECT_EQ(Count(mRC.calls, "List 0"), 0);
    ground->Draw(mLevel.GetDrawData());
    mRC.calls.clear();
    ground->DrawWithShadow(mLevel.GetDrawData(), shadow, nullptr, 0.5f);
    EXPECT_EQ(Count(mRC.calls, "List 0") + Count(mRC.calls, "List 3"), 2);
}

TEST_F(StaticSubModel, APieceWithoutItsModelDrawsNothing)
{
    EIStaticSubModel* lost = Piece("missing");
    EInstance::InstType type{};
    EXPECT_STREQ(lost->GetInstName(type), "Unnamed Model");
    EXPECT_EQ(static_cast<int>(type), 4);
    EMat4 shadow;
    lost->Draw(mLevel.GetDrawData());
    lost->DrawWithShadow(mLevel.GetDrawData(), shadow, nullptr, 0.5f);
    EXPECT_TRUE(mRC.calls.empty());
    // An index the model does not have builds no digests.
    AddShader("sand", 0);
    AddModel("one", Parts({"sand"}));
    EIStaticSubModel* beyond = Piece("one", 3);
    EXPECT_EQ(beyond->GetInstanceData()->digestCount, 0);
}

} // namespace
