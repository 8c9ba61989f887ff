// Wall and fence parts in a level that notes what they draw: which model a
// wall gets and when it draws nothing, face culling, the merged lights,
// the interactor's story, the shadow model, the display states and the
// fence set-ups.
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/WallRemap.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/walls/WallFixture.h"

#include "engine/resource/EResourceManager.h"
#include "level/resource/ERLevel.h"
#include "render/window/E3DWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace modelworld;
using namespace walltest;

namespace
{

// Two rooms side by side, A (tiles 1..3 by 1..3) and B (4..6 by 1..3),
// with the open ground south of them; a free-standing wall on the ground,
// and a door in A's north wall.
const char* const kTwoRooms = "lot 8 8\n"
                              "wall 1 1 1 7 1\nwall 1 1 4 7 4\nwall 1 1 1 1 4\nwall 1 4 1 4 4\nwall 1 7 1 7 4\n"
                              "wall 1 5 6 6 6\n"
                              "wall 1 2 1 3 1 3\n";

// The model's parts in an order of their own, so that the order table is
// what puts them in kWallShaderOrder.
const std::vector<std::string> kModelParts = {"WALL_BLACKLOW",    "NORTHE",  "WALL_BLACK_ANGLENE", "NORTHW",
                                              "WALL_BLACK",       "NORTHN",  "WALL_BLACK_ANGLENW", "NORTH",
                                              "WALL_BLACKLOWTOP", "NORTHLOW"};

class WallParts : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        InitWallPresentation();
        for (const char* name : kWallShaderOrderNames)
            AddShader(name, 0);
        AddShader("WALLPAPER_BLUE", 0);
        for (int row : {0, 1})
            for (int v = 0; v < kWallVariants; ++v)
                AddModel(WallModelName(row, v), Parts(kModelParts));
        AddModel("FENCE_WHITE_PICKET", Parts({"NORTH"}));
        AddModel("FENCE_WHITE_PICKET_45", Parts({"NORTH"}));
        lot = MakeLot(kTwoRooms);
        ASSERT_TRUE(lot);
        level.SetRoomCount(2);
        services.level = &level;
        services.activeLot = lot.get();
    }

    void TearDown() override
    {
        parts.clear();
        ERLevel::SetWallpaperIdFn(nullptr);
        ModelWorld::TearDown();
    }

    EIWallPart* Part(int x, int y, unsigned int segment, WallStyle style = 0)
    {
        TileWalls walls = lot->GetTileDataSet()->GetWallLayer().GetWallTile(CTilePt(x, y, 1));
        EXPECT_TRUE(walls.HasWall(segment)) << x << "," << y << " has no wall on " << segment;
        if (style != 0)
            walls.SetStyle(style, segment);
        parts.push_back(std::make_unique<EIWallPart>(walls, static_cast<TileWallsSegment>(segment), kSideNone,
                                                     CTilePt(x, y, 1), lot.get()));
        return parts.back().get();
    }

    // The first draw finishes the load; the second draws.
    std::vector<std::string> Draw(EIWallPart* part, bool finishLoad = true)
    {
        CallLog rc;
        level.GetDrawData().Setup(&rc, nullptr, EVec3(0.0f, 0.0f, -1.0f));
        if (finishLoad)
            part->Draw(level.GetDrawData());
        rc.calls.clear();
        part->Draw(level.GetDrawData());
        lastLights = rc.lightsSent;
        return rc.calls;
    }

    // The shader names of the lists a draw sent.
    static std::vector<std::string> Drawn(const std::vector<std::string>& calls)
    {
        std::vector<std::string> names;
        for (const std::string& call : calls)
            if (call.rfind("List ", 0) == 0)
                names.push_back(kModelParts[static_cast<size_t>(std::stoi(call.substr(5)))]);
        return names;
    }

    WallServicesScope scope;
    FakeWallServices& services = scope.services;
    std::unique_ptr<LogicalLot> lot;
    ERLevel level;
    std::vector<std::unique_ptr<EIWallPart>> parts;
    std::vector<ELights*> lastLights;
};

unsigned int Id(int row, int variant)
{
    return EResourceManager::CalcId(WallModelName(row, variant).c_str(), true);
}

TEST_F(WallParts, AWallBetweenTwoRoomsGetsItsModelAndDraws)
{
    // The wall between A and B, seen from A: joined at both ends.
    EIWallPart* part = Part(3, 2, 4);
    EXPECT_EQ(part->GetRoom(), 1);
    EXPECT_EQ(part->GetAdjacentRoom(), 2);
    EXPECT_EQ(part->GetWallModelId(), Id(0, 0));
    EXPECT_FALSE(part->IsCollisionWallOnly());
    EXPECT_EQ(part->GetLevel(), &level);
    EXPECT_EQ(Drawn(Draw(part)).size(), 10u) << "a new part draws every shader";
    EXPECT_EQ(part->GetAdjacentWall(), nullptr) << "no wall manager yet";
}

TEST_F(WallParts, AWallWithTheOutdoorsOnOneFaceIsForCollisionOnly)
{
    const struct
    {
        const char* name;
        bool shellExtDynWalls, authorMode, drawn;
    } cases[] = {
        {"plain", false, false, false},
        {"render_shell_ext_dyn_walls", true, false, true},
        {"author mode", false, true, true},
    };
    for (const auto& c : cases)
    {
        services.shellExtDynWalls = c.shellExtDynWalls;
        services.authorMode = c.authorMode;
        // A's south wall, seen from A.
        EIWallPart* part = Part(2, 3, 8);
        EXPECT_EQ(part->GetWallModelId() != 0, c.drawn) << c.name;
        EXPECT_EQ(part->IsCollisionWallOnly(), !c.drawn) << c.name;
        EXPECT_EQ(Drawn(Draw(part)).empty(), !c.drawn) << c.name;
    }
}

TEST_F(WallParts, AWallTheShellDrawsIsLeftToItUnderEitherKey)
{
    // The wall between A and B at (3, 2) edge 4 is (4, 2) edge 1 from B.
    for (const WallPosition& key : {WallPosition{3, 2, 1, 4}, WallPosition{4, 2, 1, 1}})
    {
        services.shellWalls = {key};
        EIWallPart* part = Part(3, 2, 4);
        EXPECT_EQ(part->GetWallModelId(), 0u) << key.x << "," << key.y;
        EXPECT_FALSE(part->IsCollisionWallOnly());
    }
}

// A wall a house shell turns out to draw gives its model up for good,
// whether it had taken it or its load was still in flight: the next draws
// do not load it back, and the model's count is what it was. It is still a
// wall with a model of its own, which is how the wall fade lowers it.
TEST_F(WallParts, AWallModelGivenUpIsNotLoadedAgainAndItsReferenceIsReturned)
{
    const unsigned int id = Id(0, 0);
    ERModel* held = static_cast<ERModel*>(_modelman.AddRef(id));
    ASSERT_NE(held, nullptr);
    const int refs = held->GetNumRefs();
    for (const bool taken : {true, false})
    {
        EIWallPart* part = Part(3, 2, 4);
        ASSERT_EQ(part->GetWallModelId(), id);
        if (taken)
        {
            Draw(part);
            ASSERT_NE(part->GetModel(), nullptr);
        }
        part->DeallocateWallModel();
        EXPECT_TRUE(Draw(part).empty()) << taken;
        EXPECT_EQ(part->GetModel(), nullptr) << taken;
        EXPECT_EQ(part->GetModelId(), 0u) << taken;
        EXPECT_EQ(part->GetShadowModelPtr(), nullptr) << taken;
        EXPECT_EQ(part->GetWallModelId(), id) << taken;
        EXPECT_EQ(held->GetNumRefs(), refs) << taken;
    }
    _modelman.DelRef(held, kDelRefDefault);
}

// What hides a tav is what is drawn: a part with its own model standing up,
// not a collision-only part that neither a model nor a shell piece draws.
TEST_F(WallParts, OnlyADrawnWallHidesWhatIsBehindIt)
{
    const struct
    {
        int x, y;
        unsigned int segment;
        bool hides;
    } cases[] = {{3, 2, 4, true}, {2, 3, 8, false}};
    for (const auto& c : cases)
    {
        EIWallPart* part = Part(c.x, c.y, c.segment);
        Draw(part);
        EVec3 n;
        part->GetNormal(n);
        const EVec3 middle = (part->GetEndA() + part->GetEndB()) * 0.5f + EVec3(0.0f, 0.0f, 1.0f);
        const EVec3 eye = middle + n * 2.0f;
        const EVec3 behind = middle - n * 2.0f;
        EXPECT_EQ(part->BlocksSight(eye, behind), c.hides) << c.x << "," << c.y;
        part->SetWallState(EIWallPart::kWallDown);
        EXPECT_FALSE(part->BlocksSight(eye, behind)) << c.x << "," << c.y << " cut down";
    }
}

TEST_F(WallParts, TheEyeOnThePlaneIsNotCulledAndBehindItIs)
{
    // Seen from B the wall turns by 0: its plane is the tile's edge at world
    // y = 4 (tile x 4), facing +y.
    EIWallPart* part = Part(4, 2, 1);
    ASSERT_FLOAT_EQ(part->GetPlaneDist(), 4.0f);
    E3DWindow window;
    window.SetLookAt(EVec3(2.0f, 4.0f, 10.0f), EVec3(2.0f, 4.0f, 0.0f), EVec3(1.0f, 0.0f, 0.0f));
    part->VisibilityTest(window);
    EXPECT_FALSE(part->IsFaceCulled());
    window.SetLookAt(EVec3(2.0f, 3.9f, 10.0f), EVec3(2.0f, 3.9f, 0.0f), EVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(part->VisibilityTest(window), 1);
    EXPECT_TRUE(part->IsFaceCulled());
    EXPECT_FALSE(part->GetVisible(0));
}

// A still camera's answer is kept with the part: moving the part's box or
// turning the part must still be answered afresh.
TEST_F(WallParts, AStillCameraSeesAMovedOrTurnedPartAfresh)
{
    EIWallPart* part = Part(4, 2, 1);
    E3DWindow window;
    window.SetProjection(60.0f, 1.0f, 0.5f, 100.0f);
    window.SetLookAt(EVec3(2.0f, 8.0f, 10.0f), EVec3(2.0f, 4.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    window.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_NE(part->VisibilityTest(window), 1);
    const EBound3 kept = part->GetBounds();
    EBound3 far = kept;
    far.min.x += 1000.0f;
    far.max.x += 1000.0f;
    part->SetBounds(far);
    EXPECT_EQ(part->VisibilityTest(window), 1);
    part->SetBounds(kept);
    EXPECT_NE(part->VisibilityTest(window), 1);
    EXPECT_FALSE(part->IsFaceCulled());
    // Half a turn about the wall's own line faces it away from the eye.
    EVec3 normal;
    part->GetNormal(normal);
    EMat4 turned = part->GetDrawMatrix();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            turned.m[r][c] = -turned.m[r][c];
    part->SetOrient(turned);
    part->SetBounds(kept);
    EVec3 away;
    part->GetNormal(away);
    ASSERT_LT(away.y * normal.y, 0.0f);
    const EVec3& eye = window.GetLookPos();
    const bool behind = eye.x * away.x + eye.y * away.y - part->GetPlaneDist() < 0.0f;
    EXPECT_EQ(part->VisibilityTest(window) == 1 && part->IsFaceCulled(), behind);
    EXPECT_EQ(part->IsFaceCulled(), behind);
}

EPointLight Light(float x, float r, float value = 1.0f)
{
    EPointLight light;
    light.position = EVec3(x, 0.0f, 0.0f);
    light.colour = EVec3(r, 0.0f, 0.0f);
    light.value = value;
    return light;
}

TEST_F(WallParts, PointLightsOfBothSetsMergeToFourWithoutRepeats)
{
    services.first.numPointLights = 4;
    services.first.pointLights[0] = Light(1, 1.0f);
    services.first.pointLights[1] = Light(2, 0.001f);      // too dark
    services.first.pointLights[2] = Light(3, 1.0f, 0.01f); // too weak
    services.first.pointLights[3] = Light(4, 1.0f);
    services.first.numDirLights = 1;
    services.first.dirLights[0].colour = EVec3(0.5f, 0.5f, 0.5f);
    services.first.ambient.colour = EVec3(0.25f, 0.25f, 0.25f);
    services.second.numPointLights = 4;
    services.second.pointLights[0] = Light(4, 0.5f); // the same light again
    services.second.pointLights[1] = Light(5, 1.0f);
    services.second.pointLights[2] = Light(6, 1.0f);
    services.second.pointLights[3] = Light(7, 1.0f); // the fifth
    services.second.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    EIWallPart* part = Part(3, 2, 4);
    Draw(part);
    const ELights& lights = part->GetPartLights();
    ASSERT_EQ(lights.numPointLights, 4);
    const float xs[] = {1, 4, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lights.pointLights[i].position.x, xs[i]) << i;
    EXPECT_EQ(lights.pointLights[1].colour.x, 1.0f) << "the first set's copy is the one taken";
    EXPECT_EQ(lights.numDirLights, 1);
    EXPECT_EQ(lights.ambient.colour.x, 0.25f);
    ASSERT_FALSE(lastLights.empty());
    EXPECT_EQ(lastLights.front(), &lights);
    EXPECT_NE(lastLights.back(), &lights) << "the black fills draw with their own lights";
    EXPECT_EQ(lastLights.back()->numDirLights, 0);
    EXPECT_EQ(lastLights.back()->pointLights[0].colour.x, 0.0f);
}

TEST_F(WallParts, WithTheInteractorOnAnotherStoryTheWallIsNotDrawn)
{
    EIWallPart* part = Part(3, 2, 4);
    services.interactorStory = 2;
    EXPECT_TRUE(Draw(part).empty());
    services.interactorStory = 1;
    EXPECT_EQ(Drawn(Draw(part, false)).size(), 10u);
}

TEST_F(WallParts, TheShadowFollowsTheRoomsOnBothFaces)
{
    services.shellExtDynWalls = true;
    // On the open ground: both rooms 0, the part's own model.
    EIWallPart* free = Part(5, 5, 8);
    // A's north wall seen from outside, a door there: the plain wall.
    services.objects[{2, 0}] = {WallTileObject{true, 0, &services}};
    EIWallPart* door = Part(2, 0, 8, 3);
    // The same wall seen from A: its own room is not 0, none.
    EIWallPart* inside = Part(2, 1, 2);
    for (EIWallPart* part : {free, door, inside})
        Draw(part);
    ASSERT_NE(free->GetShadowModelPtr(), nullptr);
    EXPECT_EQ(free->GetShadowModelPtr()->GetResId(), free->GetWallModelId());
    ASSERT_TRUE(door->IsDoor());
    ASSERT_NE(door->GetShadowModelPtr(), nullptr);
    EXPECT_EQ(door->GetShadowModelPtr()->GetResId(), RemapWallShadowId(door->GetWallModelId()));
    EXPECT_NE(door->GetShadowModelPtr()->GetResId(), door->GetWallModelId());
    EXPECT_EQ(inside->GetShadowModelPtr(), nullptr);
}

TEST_F(WallParts, UpAndDownDrawTheirShaders)
{
    EIWallPart* part = Part(3, 2, 4);
    part->SetWallState(EIWallPart::kWallUp);
    std::vector<std::string> up = Drawn(Draw(part));
    EXPECT_EQ(up, (std::vector<std::string>{"NORTHLOW", "NORTH", "NORTHN", "NORTHW", "NORTHE", "WALL_BLACK",
                                            "WALL_BLACKLOW"}));
    EXPECT_FALSE(part->IsDown());
    EXPECT_TRUE(part->IsOpaque());
    part->SetWallState(EIWallPart::kWallDown);
    EXPECT_EQ(Drawn(Draw(part, false)), (std::vector<std::string>{"NORTHLOW", "WALL_BLACKLOWTOP", "WALL_BLACKLOW"}));
    EXPECT_TRUE(part->IsDown());
    EXPECT_FALSE(part->IsOpaque());
}

TEST_F(WallParts, TheWallSetsPaperIsAppliedOnLoadAndAnUnknownPaperIsRefused)
{
    services.hasWallSet = true;
    services.wallSet = {Id(-1, 0) /* no such shader */};
    EIWallPart* part = Part(3, 2, 4);
    Draw(part);
    EXPECT_NE(part->GetWallpaperShader(), nullptr) << "an unknown wallpaper keeps the model's own paper";
    const unsigned int paper = EResourceManager::CalcId("WALLPAPER_BLUE", true);
    part->ChangeWallpaper(paper);
    ASSERT_NE(part->GetWallpaperShader(), nullptr);
    EXPECT_EQ(part->GetWallpaperShader()->GetResId(), paper);

    services.wallSet = {paper};
    EIWallPart* other = Part(4, 2, 1);
    Draw(other);
    ASSERT_NE(other->GetWallpaperShader(), nullptr);
    EXPECT_EQ(other->GetWallpaperShader()->GetResId(), paper);
}

TEST_F(WallParts, EachFenceSetUpPlacesItsModel)
{
    const float quarter = std::numbers::pi_v<float> / 2;
    const struct
    {
        unsigned int segment;
        float x, y, turn;
    } cases[] = {
        {8, 2.5f, 3.0f, 0.0f}, {2, 2.0f, 2.5f, quarter},  {4, 2.0f, 3.5f, quarter},
        {1, 1.5f, 3.0f, 0.0f}, {32, 2.0f, 3.0f, quarter}, {16, 2.0f, 3.0f, 0.0f},
    };
    const int before = EIFenceWall::m_nInstances;
    for (const auto& c : cases)
    {
        TileWallsSegment segment = static_cast<TileWallsSegment>(c.segment);
        CTilePt tile(3, 2, 1);
        EIFenceWall fence(segment, tile, 2, lot.get(), kSideNone);
        EXPECT_EQ(EIFenceWall::m_nInstances, before + 1);
        const bool diagonal = (c.segment & 0x30) != 0;
        EXPECT_EQ(fence.GetModelId(),
                  EResourceManager::CalcId(diagonal ? "FENCE_WHITE_PICKET_45" : "FENCE_WHITE_PICKET", true));
        ASSERT_NE(fence.GetModel(), nullptr) << "a fence loads at once";
        const EMat4& m = fence.GetDrawMatrix();
        EXPECT_FLOAT_EQ(m.m[3][0], c.x) << c.segment;
        EXPECT_FLOAT_EQ(m.m[3][1], c.y) << c.segment;
        // Columns exchanged: row 0 is (sin, cos) of the turn.
        EXPECT_NEAR(m.m[0][0], std::sin(c.turn), 1e-6f) << c.segment;
        EXPECT_NEAR(m.m[0][1], std::cos(c.turn), 1e-6f) << c.segment;
        EXPECT_FALSE(fence.IsOpaque());
    }
    EXPECT_EQ(EIFenceWall::m_nInstances, before);

    TileWallsSegment segment = kWallSouth;
    CTilePt tile(3, 2, 1);
    EIFenceWall unlisted(segment, tile, 7, lot.get(), kSideNone);
    EXPECT_EQ(unlisted.GetModelId(), 0u) << "a style without fence models shows nothing";
    EXPECT_EQ(unlisted.GetModel(), nullptr);
}

} // namespace
