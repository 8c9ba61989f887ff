// The level's frame draw: which pieces draw in which pass, the fade rule of
// game instances with the house's cut-aways, the mid-lot instances' fades
// and buildings, and the effects' colour.
#include "level/instances/ELightQueries.h"
#include "level/lights/WorldLighting.h"
#include "render/window/E3DWindow.h"
#include "tests/level/draw/DrawFixture.h"

using namespace leveldraw;

namespace
{

const EBound3 kTall{{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 2.0f}};

class Room0 : public ELightQueries
{
public:
    const ELightRoomData* GetRoomData(int room) override { return room == 0 ? &data : nullptr; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}
    ELightRoomData data;
};

class LevelDraw : public testing::Test
{
protected:
    LevelDraw() : mLevel(new ERLevel) { mWindow.Select(nullptr); }

    // A game instance (after the level's own): owned by the test.
    Piece* Game(const std::string& name, const EBound3& box = kTall, int visibility = 0)
    {
        mMade.push_back(std::make_unique<Piece>(name, mLog, box, visibility));
        EXPECT_TRUE(mLevel->InsertInstance(mMade.back().get()));
        return mMade.back().get();
    }

    void TearDown() override
    {
        for (auto& piece : mMade)
            mLevel->RemoveInstance(piece.get());
        for (auto& piece : mMidLot)
            mLevel->UnRegisterMidLotInstance(piece.get());
    }

    MidLotPiece* MidLot(const EBound3& box, float alpha)
    {
        mMidLot.push_back(std::make_unique<MidLotPiece>(box, alpha));
        mLevel->RegisterMidLotInstance(mMidLot.back().get());
        return mMidLot.back().get();
    }

    FrameState mFrame;
    Scene mScene;
    E3DWindow mWindow;
    Calls mRC;
    std::vector<std::string> mLog;
    LevelPtr mLevel;
    std::vector<std::unique_ptr<Piece>> mMade;
    std::vector<std::unique_ptr<MidLotPiece>> mMidLot;
};

TEST_F(LevelDraw, PassesInOrder)
{
    // The level's own: a skydome, then the world outside the lots (one of
    // them out of view), then the game instances.
    ASSERT_TRUE(mLevel->AppendInstance(new Piece("sky", mLog, kTall)));
    ASSERT_TRUE(mLevel->AppendInstance(new Piece("terrain", mLog, kTall)));
    ASSERT_TRUE(mLevel->AppendInstance(new Piece("rock", mLog, kTall, EBaseInstance::kNotVisible)));
    mLevel->SetNumSkydomes(1);
    mLevel->SetNumOuterLotInstances(3);
    Game("chair");
    Game("hidden", kTall, EBaseInstance::kNotVisible);
    Piece* gone = Game("faded out");
    gone->SetInstAlpha(0.0f);
    gone->ShouldFrontPlaneFade(false);
    mLevel->Draw(&mRC);
    EXPECT_EQ(mLog, (std::vector<std::string>{"sky", "terrain", "chair"}));
    EXPECT_EQ(mLevel->GetNumVisibleInstances(), 2u) << "the faded-out one is visible, only not drawn";
    EXPECT_FALSE(ERLevel::m_fillingOrderTable);
    EXPECT_FALSE(mLevel->IsShadowMapActive());
}

TEST_F(LevelDraw, GameInstanceFades)
{
    struct Row
    {
        const char* name;
        bool frontPlaneFade;
        int visibility;
        EBound3 box;
        float alpha;
        float expected;
    };
    const float dt = 1.0f / 60.0f;
    const Row rows[] = {
        {"fading out loses 4 frame times", true, EBaseInstance::kFadeOut, kTall, 1.0f, 1.0f - 4.0f * dt},
        {"to the minimum of 0", true, EBaseInstance::kFadeToMinimum, kTall, 0.5f, 0.5f - 2.0f * dt},
        {"coming back gains 3", true, 0, kTall, 0.5f, 0.5f + 3.0f * dt},
        {"a flat box never fades", true, EBaseInstance::kFadeOut, {{0, 0, 0}, {1, 0.5f, 1}}, 0.5f, 0.5f + 3.0f * dt},
        {"no front-plane fade keeps its alpha", false, EBaseInstance::kFadeOut, kTall, 0.6f, 0.6f},
    };
    for (const Row& row : rows)
    {
        Piece* piece = Game(row.name, row.box, row.visibility);
        piece->ShouldFrontPlaneFade(row.frontPlaneFade);
        piece->SetInstAlpha(row.alpha);
        mLevel->Draw(&mRC);
        EXPECT_NEAR(piece->GetInstAlpha(), row.expected, 1e-5f) << row.name;
        mLevel->RemoveInstance(piece);
    }
}

// A piece that shows another's alpha, as what a person holds fades with
// the person; it counts the times the cull saw it.
class HeldPiece : public Piece
{
public:
    HeldPiece(std::vector<std::string>& log, const EBaseInstance& holder) : Piece("held", log, kTall), mHolder(holder)
    {
    }
    float GetInstAlpha() const override { return mHolder.GetInstAlpha(); }
    const EBaseInstance* GetAlphaSource() const override { return mHolder.GetAlphaSource(); }
    void Seen() override { ++seen; }
    int seen = 0;

private:
    const EBaseInstance& mHolder;
};

TEST_F(LevelDraw, AHeldPieceFadesFromItsHoldersAlphaAndIsSeenByIt)
{
    for (const float holderAlpha : {0.5f, 0.0f})
    {
        Piece* holder = Game("holder");
        holder->ShouldFrontPlaneFade(false);
        holder->SetInstAlpha(holderAlpha);
        // One held piece fades, the other keeps its own alpha of 1.
        HeldPiece fading(mLog, *holder);
        HeldPiece fixed(mLog, *holder);
        fixed.ShouldFrontPlaneFade(false);
        ASSERT_TRUE(mLevel->InsertInstance(&fading));
        ASSERT_TRUE(mLevel->InsertInstance(&fixed));
        mLevel->Draw(&mRC);
        // The fade steps from the holder's alpha and then takes the
        // holder's again.
        EXPECT_FLOAT_EQ(fading.GetOwnAlpha(), holderAlpha) << holderAlpha;
        EXPECT_FLOAT_EQ(fixed.GetOwnAlpha(), 1.0f);
        const int seen = holderAlpha != 0.0f ? 1 : 0;
        EXPECT_EQ(fading.seen, seen) << holderAlpha;
        EXPECT_EQ(fixed.seen, seen) << "seen by the holder's alpha, not its own";
        mLevel->RemoveInstance(&fading);
        mLevel->RemoveInstance(&fixed);
    }
}

TEST_F(LevelDraw, CutAwayHalvesOnlyFadingInstances)
{
    // The player looks from a room at an object in a room, standing outside.
    mScene.hasInteractor = true;
    mScene.hasWallFade = true;
    mScene.wallFade.eyeRoom = 2;
    ELevelOwnerView owner;
    owner.room = 3;
    Piece* fading = Game("fading");
    fading->AddFlags(EInstance::kInstDisplayOwned);
    Piece* fixed = Game("fixed");
    fixed->AddFlags(EInstance::kInstDisplayOwned);
    fixed->ShouldFrontPlaneFade(false);
    fixed->SetInstAlpha(0.8f);
    mScene.owners = {{fading, owner}, {fixed, owner}};
    mLevel->Draw(&mRC);
    EXPECT_FLOAT_EQ(fading->GetInstAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(fixed->GetInstAlpha(), 0.8f);
}

TEST_F(LevelDraw, CutAwayRulesHideByStoryRoofsAndStructures)
{
    struct Row
    {
        const char* name;
        ELevelOwnerView owner;
        bool hasInteractor;
        ELevelInteractorView interactor;
        int wallMode;
        bool drawn;
    };
    ELevelOwnerView upstairs;
    upstairs.story = 2;
    ELevelInteractorView inRoom;
    inRoom.room = 4;
    ELevelOwnerView roof;
    roof.roof = true;
    ELevelOwnerView wall;
    wall.structure = true;
    ELevelOwnerView counterUp = upstairs;
    counterUp.counter = true;
    ELevelInteractorView building;
    building.buildBuy = true;
    building.type = 3;
    const Row rows[] = {
        {"upstairs, player in a room", upstairs, true, inRoom, 0, false},
        {"upstairs, no interactor", upstairs, false, {}, 0, true},
        {"counter upstairs in build mode", counterUp, true, building, 0, false},
        {"roof with walls cut", roof, false, {}, 1, false},
        {"roof with walls up", roof, false, {}, 0, true},
        {"wall with walls down", wall, false, {}, 2, false},
        {"wall with walls cut", wall, false, {}, 1, true},
    };
    for (const Row& row : rows)
    {
        mLog.clear();
        Piece* piece = Game(row.name);
        piece->AddFlags(EInstance::kInstDisplayOwned);
        mScene.owners = {{piece, row.owner}};
        mScene.hasInteractor = row.hasInteractor;
        mScene.interactor = row.interactor;
        mScene.wallMode = row.wallMode;
        mLevel->Draw(&mRC);
        EXPECT_EQ(!mLog.empty(), row.drawn) << row.name;
        mLevel->RemoveInstance(piece);
    }
}

TEST_F(LevelDraw, APersonLosesItsFades)
{
    ELevelOwnerView person;
    person.person = true;
    Piece* piece = Game("person");
    piece->AddFlags(EInstance::kInstDisplayOwned);
    mScene.owners = {{piece, person}};
    mLevel->Draw(&mRC);
    EXPECT_FALSE(piece->ShouldFrontPlaneFade());
    EXPECT_FALSE(piece->ShouldInterestFade());
}

TEST_F(LevelDraw, MidLotFadesAndBuildings)
{
    // A pyramid that holds everything: every piece tested is inside it.
    PyramidFade all;
    all.SetInterestFade(PyramidFade::kInterestFadeOn);
    all.SetPointTest(false);
    all.SetAlphaMin(0.3f);
    all.SetMinFadeHeight(-100.0f);
    const float dt = 1.0f / 60.0f;

    // Without front-plane fade the rate is 10: at the minimum at once.
    g_pyramidFade = all;
    MidLotPiece* faded = MidLot({{0, 0, 0}, {1, 1, 1}}, 1.0f);
    faded->ShouldFrontPlaneFade(false);
    MidLotPiece* slow = MidLot({{0, 0, 0}, {1, 1, 1}}, 1.0f);
    mLevel->Draw(&mRC);
    EXPECT_FLOAT_EQ(faded->GetInstAlpha(), 0.3f);
    EXPECT_NEAR(slow->GetInstAlpha(), 1.0f - 2.0f * dt, 1e-6f);
    EXPECT_EQ(faded->draws, 1);
    EXPECT_EQ(mLevel->GetDrawnMidLotInstances().size(), 2u);
}

TEST_F(LevelDraw, AVolumeOf750IsNoBuilding)
{
    // Off the pyramid, without front-plane fade: a building with the eye
    // outside comes back at once; anything else keeps its alpha.
    g_pyramidFade = PyramidFade();
    struct Row
    {
        float depth;
        float expected;
    };
    for (const Row& row : {Row{7.5f, 0.5f}, Row{7.6f, 1.0f}})
    {
        MidLotPiece* piece = MidLot({{0, 0, 0}, {10.0f, row.depth, 10.0f}}, 0.5f);
        piece->ShouldFrontPlaneFade(false);
        mLevel->Draw(&mRC);
        EXPECT_FLOAT_EQ(piece->GetInstAlpha(), row.expected) << row.depth;
        mLevel->UnRegisterMidLotInstance(piece);
    }
}

TEST_F(LevelDraw, ABuildingAroundTheEyeFadesWhenTheInterestLiesOutside)
{
    g_pyramidFade = PyramidFade();
    mScene.hasWallFade = true;
    mScene.wallFade.eye = EVec3(10.0f, 10.0f, 2.0f);
    mScene.wallFade.interest = EVec3(1.0f, 10.0f, 2.0f);
    MidLotPiece* building = MidLot({{0, 0, 0}, {20.0f, 20.0f, 5.0f}}, 1.0f);
    building->ShouldFrontPlaneFade(false);
    building->ShouldInterestFade(false);
    mLevel->Draw(&mRC);
    // Within 1.5 of the wall: outside the shrunk box, so faded at once.
    EXPECT_FLOAT_EQ(building->GetInstAlpha(), 0.0f);
    EXPECT_EQ(building->draws, 0);
}

TEST_F(LevelDraw, EffectsColourFromTheAmbient)
{
    Room0 lights;
    mLevel->SetLightQueries(&lights);
    lights.data.ambient = EVec3(0.2f, 0.4f, 0.1f);
    mLevel->Draw(&mRC);
    // No ambient light at all: white, not a division by 0.
    lights.data.ambient = EVec3(0.0f, 0.0f, 0.0f);
    mLevel->Draw(&mRC);
    mLevel->SetLightQueries(nullptr);
    ASSERT_EQ(mScene.effectsColour.size(), 2u);
    EXPECT_FLOAT_EQ(mScene.effectsColour[0].x, 0.5f);
    EXPECT_FLOAT_EQ(mScene.effectsColour[0].y, 1.0f);
    EXPECT_FLOAT_EQ(mScene.effectsColour[0].z, 0.25f);
    EXPECT_EQ(mScene.effectsColour[1], EVec3(1.0f, 1.0f, 1.0f));
}

} // namespace

// Only drawn mid-lot instances are updated (and so lit): one coming into
// view is lit before its first draw, and not again while it stays in view.
TEST_F(LevelDraw, AMidLotInstanceComingIntoViewIsLitBeforeItDraws)
{
    g_pyramidFade = PyramidFade();
    WorldLighting lighting;
    mLevel->SetWorldLighting(&lighting);
    // Lit, it has the outdoors' directional lights (the sun's and the moon's).
    lighting.GetLightGrid().Update(lighting.GetLights(), 1);
    const int outdoors = lighting.GetLightGrid().GetRoomData(0).dirCount;
    ASSERT_GT(outdoors, 0);
    MidLotPiece* piece = MidLot({{0, 0, 0}, {1, 1, 1}}, 1.0f);
    mLevel->Draw(&mRC);
    EXPECT_EQ(piece->GetInstanceData()->objectLights.numDirLights, outdoors) << "from its first draw";
    piece->GetInstanceData()->objectLights = ELights();
    mLevel->Draw(&mRC);
    EXPECT_EQ(piece->GetInstanceData()->objectLights.numDirLights, 0) << "still in view: its update lights it";
    piece->ShouldFrontPlaneFade(false);
    piece->SetInstAlpha(0.0f);
    mLevel->Draw(&mRC);
    piece->SetInstAlpha(1.0f);
    mLevel->Draw(&mRC);
    EXPECT_EQ(piece->GetInstanceData()->objectLights.numDirLights, outdoors) << "back in view";
    mLevel->SetWorldLighting(nullptr);
}
